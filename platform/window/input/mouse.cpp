// SPDX-License-Identifier: MIT
// mouse.cpp -- the pointer's place or summed relative motion, the buttons latched between reads
#include "platform/window/input/mouse.h"

#include <SDL.h>

#include <algorithm>
#include <limits>
#include <string>

namespace Platform {

namespace {

constexpr uint8_t Down = 0x80;
constexpr int32_t WheelStep = 120;  // device counts per wheel notch, as Windows counts them
// A click that went down and up between two reads counts at the second read only when it
// began at most one 60 Hz frame (16.7 ms, in the event clock's whole milliseconds) before
// it: one made while the game read no mouse, during an animation, is over by the time it
// reads, as it would be for a mouse read as levels. One made while the game waited for the
// player between two reads counts whatever the wait: a press and a release that come together
// (a touchpad's tap, a remote desktop's click) may be taken in before a wait of a whole frame.
// So does one made while the last frame before the read was being shown: the banners' last
// frame is followed by the write of the best score before the closing wait's first read.
#ifdef __EMSCRIPTEN__
// A page's timers wake the game several milliseconds late, more so while the browser is busy
// with the player's input: there the click may have begun up to two frames before the read.
constexpr uint32_t LatchMs = 33;
#else
constexpr uint32_t LatchMs = 16;
#endif

int ButtonByte(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        default:
            return -1;
    }
}

bool FullScreen(SDL_Window* window) {
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

void Mouse::Press(int b, bool down, uint32_t timestamp) {
    if (down) {
        pressed_[b] = true;
        pressedAt_[b] = timestamp;
    } else if (held_[b] && pressed_[b]) {
        clicked_[b] = true;
        clickedAt_[b] = pressedAt_[b];
    }
    held_[b] = down;
}

void Mouse::Release(int b) {
    held_[b] = pressed_[b] = clicked_[b] = false;
}

// The system's pointer is hidden over the picture, where the game draws its own arrow.
void Mouse::PointAt(double x, double y, const Letterbox& box) {
    Spot spot;
    if (!PictureSpot(box, x, y, spot)) return;
    aim_.Ask(spot);
    pointer_ = spot;
    pointerKnown_ = true;
    SDL_ShowCursor(OnPicture(box, x, y) ? SDL_DISABLE : SDL_ENABLE);
}

void Mouse::Moved(const SDL_MouseMotionEvent& motion, const Letterbox& box) {
    if (mode_ == MouseMode::Desktop) {
        heardFullScreen_ = FullScreen(SDL_GetWindowFromID(motion.windowID));
        PointAt(motion.x, motion.y, box);
        return;
    }
    x_ += motion.xrel;
    y_ += motion.yrel;
}

void Mouse::Wheel(const SDL_MouseWheelEvent& wheel) {
    const int64_t notches =
        wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -static_cast<int64_t>(wheel.y) : wheel.y;
    z_ += notches * WheelStep;
}

void Mouse::Button(const SDL_MouseButtonEvent& button, const Letterbox& box) {
    const int b = ButtonByte(button.button);
    if (b < 0) return;
    const bool down = button.type == SDL_MOUSEBUTTONDOWN;
    // A tablet's or a remote desktop's click may come without a motion before it.
    if (down && mode_ == MouseMode::Desktop) PointAt(button.x, button.y, box);
    Press(b, down, button.timestamp);
}

void Mouse::PictureShown() {
    if (mode_ == MouseMode::Desktop) SDL_ShowCursor(SDL_DISABLE);
}

void Mouse::FollowPointer(SDL_Window* window, const Letterbox& box) {
    if (mode_ != MouseMode::Desktop || !window || SDL_GetMouseFocus() != window) return;
    int x = 0, y = 0;
    (void)SDL_GetMouseState(&x, &y);
    // An X server answers where its pointer is now; SDL's own place is that of the last event,
    // which a window moved or resized under a still pointer does not bring (no crossing while
    // the pointer stays over it). The window's place is the one its last configure gave, taken
    // when that configure has come (the letterbox or the place changed). A Wayland compositor
    // answers no such question: the last place it told holds while the window keeps its
    // corner, as a window resized does, but not across a switch to or from full screen, which
    // moves the window (KWin and mutter tell nothing of it until the pointer moves; sway tells
    // at once).
    if (std::string(SDL_GetCurrentVideoDriver()) != "x11") {
        if (FullScreen(window) != heardFullScreen_) return;
    } else {
        int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
        (void)SDL_GetGlobalMouseState(&rootX, &rootY);
        SDL_GetWindowPosition(window, &windowX, &windowY);
        x = rootX - windowX;
        y = rootY - windowY;
    }
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    PointAt(x, y, box);
}

DIMOUSESTATE Mouse::TakeRead(uint32_t now, uint64_t flipsBegun, uint32_t flipBeganAt) {
    DIMOUSESTATE state{};
    const bool flippedSinceRead = flipsBegun != flipsAtRead_;
    state.lX = Saturate(x_);
    state.lY = Saturate(y_);
    state.lZ = Saturate(z_);
    for (int b = 0; b < ButtonBytes; ++b) {
        const uint32_t at = clickedAt_[b];
        const bool sinceRead = awaitedSinceRead_ && at - readAt_ <= now - readAt_;
        const bool sinceFrame = flippedSinceRead && at - flipBeganAt <= now - flipBeganAt;
        const bool recentClick = clicked_[b] && (now - at <= LatchMs || sinceRead || sinceFrame);
        state.buttons[b] = (held_[b] || recentClick) ? Down : 0;
        pressed_[b] = false;
        clicked_[b] = false;
    }
    if (quit_) state.buttons[1] = Down;
    x_ = y_ = z_ = 0;
    readAt_ = now;
    awaitedSinceRead_ = false;
    flipsAtRead_ = flipsBegun;
    return state;
}

}  // namespace Platform
