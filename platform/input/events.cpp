// SPDX-License-Identifier: MIT
// events.cpp -- the window's events taken in: summed relative motion, latched buttons, keys, the
// screen's own events
#include <algorithm>
#include <deque>
#include <functional>
#include <limits>
#include <utility>

#include "platform/backend.h"
#ifdef __EMSCRIPTEN__
#include "platform/browser/browser.h"
#endif
#include "platform/dinput.h"
#include "platform/error.h"
#include "platform/input/input.h"
#include "platform/screen/screen.h"
#include "platform/system.h"

namespace {

constexpr int ButtonBytes = 4;
constexpr uint8_t Down = 0x80;
constexpr int32_t WheelStep = 120;  // device counts per wheel notch, as Windows counts them
// A click that went down and up between two reads counts at the second read only when it
// began at most one 60 Hz frame (16.7 ms, in the event clock's whole milliseconds) before
// it: one made while the game read no mouse, during an animation, is over by the time it
// reads, as it would be for a mouse read as levels.
constexpr uint32_t LatchMs = 16;

// What the window's events say about the mouse since the previous read. Motion is summed
// in 64 bits and saturated into the 32-bit read, so no flood of events can overflow it.
// Times are the event clock's milliseconds, compared by unsigned difference so that the
// clock may wrap.
struct MouseIntake {
    int64_t x = 0, y = 0, z = 0;
    bool held[ButtonBytes] = {};
    bool pressed[ButtonBytes] = {};  // went down since the previous read
    uint32_t pressedAt[ButtonBytes] = {};
    bool clicked[ButtonBytes] = {};        // and up again since: a click the level alone would miss
    uint32_t clickedAt[ButtonBytes] = {};  // when that click went down
    bool quit = false;                     // stays set: every later read shows the right button
};

MouseIntake intake;
std::function<uint32_t()> testClock;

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

int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

DIMOUSESTATE TakeWindowRead() {
    Platform::FinishVisibleDrawing("GetDeviceStateMouse");
    Platform::PumpEvents();
    const uint32_t now = Platform::EventClock();
    DIMOUSESTATE state{};
    state.lX = Saturate(intake.x);
    state.lY = Saturate(intake.y);
#ifdef __EMSCRIPTEN__
    Platform::Browser::TakeMotion(state.lX, state.lY);
#endif
    state.lZ = Saturate(intake.z);
    for (int b = 0; b < ButtonBytes; ++b) {
        const bool recentClick = intake.clicked[b] && now - intake.clickedAt[b] <= LatchMs;
        state.buttons[b] = (intake.held[b] || recentClick) ? Down : 0;
        intake.pressed[b] = false;
        intake.clicked[b] = false;
    }
    if (intake.quit) state.buttons[1] = Down;
    intake.x = intake.y = intake.z = 0;
    return state;
}

}  // namespace

namespace Platform {

void HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
#ifdef __EMSCRIPTEN__
            // A page's pointer (mouse, pen or finger) is where it is: the cursor goes there.
            Browser::PointerAt(event.motion.x, event.motion.y, ShownPictureArea(), ModeWidth(),
                               ModeHeight());
#else
            intake.x += event.motion.xrel;
            intake.y += event.motion.yrel;
#endif
            break;
        case SDL_MOUSEWHEEL: {
            const int64_t notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED
                                        ? -static_cast<int64_t>(event.wheel.y)
                                        : event.wheel.y;
            intake.z += notches * WheelStep;
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int b = ButtonByte(event.button.button);
            if (b < 0) break;
#ifdef __EMSCRIPTEN__
            Browser::PointerAt(event.button.x, event.button.y, ShownPictureArea(), ModeWidth(),
                               ModeHeight());
#endif
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            if (down) {
                intake.pressed[b] = true;
                intake.pressedAt[b] = event.button.timestamp;
            } else if (intake.held[b] && intake.pressed[b]) {
                intake.clicked[b] = true;
                intake.clickedAt[b] = intake.pressedAt[b];
            }
            intake.held[b] = down;
            break;
        }
        case SDL_QUIT:
            intake.quit = true;
            break;
        case SDL_KEYDOWN: {
            const SDL_Keycode key = event.key.keysym.sym;
            // Escape closes the game as the window's close button does.
            if (key == SDLK_ESCAPE) intake.quit = true;
            if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT) &&
                !event.key.repeat)
                AskWindowSwitch();
            break;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    intake.quit = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                    ScreenNeedsRepaint();
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

void PumpEvents() {
    if (!VideoStarted()) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
    AfterEvents();
}

void StampPendingEvents() {
    if (VideoStarted()) SDL_PumpEvents();
}

uint32_t EventClock() {
    return testClock ? testClock() : SDL_GetTicks();
}

void ResetInput() {
    intake = MouseIntake{};
#ifdef __EMSCRIPTEN__
    Browser::ResetPointer();
#endif
    testClock = nullptr;
}

void ReadMouse(DIMOUSESTATE& state) {
    state = TakeWindowRead();
    std::deque<DIMOUSESTATE>& script = MouseScript();
    // While a replay plays, the player's mouse is not heard; closing the window still is, and
    // ends the replay there.
    if (intake.quit) script.clear();
    if (!script.empty()) {
        state = script.front();
        script.pop_front();
    }
}

std::function<uint32_t()>& EventClockHook() {
    return testClock;
}

}  // namespace Platform
