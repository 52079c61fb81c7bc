// SPDX-License-Identifier: MIT
// browser.cpp -- the window back end's parts that differ in a web page: the canvas sized to the
// page, the page's full screen, the pointer's place turned into the game's motion counts
#include "platform/browser/browser.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace Platform::Browser {

namespace {

// The game moves its cursor two pixels a count and keeps the cursor's 40-pixel sprite wholly
// on the picture.
constexpr int32_t PixelsPerCount = 2;
constexpr int32_t CursorSprite = 40;

struct Pointer {
    bool known = false;
    int32_t x = 0, y = 0;  // where the pointer is on the picture, kept to the cursor's room
    int32_t cursorX = 0, cursorY = 0;  // where the game's cursor is after the reads so far
};

Pointer pointer;

int32_t Towards(int32_t from, int32_t to) {
    return (to - from) / PixelsPerCount;
}

}  // namespace

bool FitWindowToPage(SDL_Window* window) {
    double cssWidth = 0, cssHeight = 0;
    if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) !=
        EMSCRIPTEN_RESULT_SUCCESS)
        return false;
    const double ratio = emscripten_get_device_pixel_ratio();
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    int now = 0, nowHeight = 0;
    SDL_GetWindowSize(window, &now, &nowHeight);
    if (now == width && nowHeight == height) return false;
    // The canvas keeps the size the page's style gives it; its pixels are the screen's.
    SDL_SetWindowSize(window, width, height);
    return true;
}

void ToggleFullScreen() {
    EM_ASM({
        if (Module['toggleFullScreen']) Module['toggleFullScreen']();
    });
}

void PointerAt(int32_t windowX, int32_t windowY, const PictureArea& area, int32_t width,
               int32_t height) {
    if (area.width <= 0 || area.height <= 0) return;
    const int64_t x = (static_cast<int64_t>(windowX) - area.x) * width / area.width;
    const int64_t y = (static_cast<int64_t>(windowY) - area.y) * height / area.height;
    pointer.known = true;
    pointer.x = static_cast<int32_t>(std::clamp<int64_t>(x, 0, width - CursorSprite));
    pointer.y = static_cast<int32_t>(std::clamp<int64_t>(y, 0, height - CursorSprite));
}

void TakeMotion(int32_t& countsX, int32_t& countsY) {
    countsX = countsY = 0;
    if (!pointer.known) return;
    countsX = Towards(pointer.cursorX, pointer.x);
    countsY = Towards(pointer.cursorY, pointer.y);
    pointer.cursorX += countsX * PixelsPerCount;
    pointer.cursorY += countsY * PixelsPerCount;
}

void ResetPointer() {
    pointer = Pointer{};
}

}  // namespace Platform::Browser
