// SPDX-License-Identifier: MIT
// browser.cpp -- the window back end's parts that differ in a web page: the canvas sized to the
// page, the page's own full screen
#include "platform/window/browser/browser.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace Platform::Browser {

bool FitWindowToPage(SDL_Window* window) {
    // Asked of the page only when it says its size may have changed (a resize, full screen, a
    // zoom), so that a game at rest costs the page no layout.
    const bool changed = EM_ASM_INT({
                             var changed = Module['pageResized'] ? 1 : 0;
                             Module['pageResized'] = 0;
                             return changed;
                         }) != 0;
    if (!changed) return false;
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

void SayAnotherGameOffered(bool offered) {
    EM_ASM(
        {
            if (Module['anotherGameOffered']) Module['anotherGameOffered']($0 != 0);
        },
        offered ? 1 : 0);
}

bool PadsWanted() {
    return EM_ASM_INT({ return Module['gamepadWanted'] ? 1 : 0; }) != 0;
}

void ToggleFullScreen() {
    EM_ASM({
        if (Module['toggleFullScreen']) Module['toggleFullScreen']();
    });
}

}  // namespace Platform::Browser

// The page's buttons call this (Module._PelloranPageAsks) with one of the page's codes.
extern "C" EMSCRIPTEN_KEEPALIVE void PelloranPageAsks(int32_t code) {
    SDL_Event event{};
    event.type = Platform::Browser::PageRequest;
    event.user.code = code;
    SDL_PushEvent(&event);
}
