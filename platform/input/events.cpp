// SPDX-License-Identifier: MIT
// events.cpp -- the window's events taken in: the pointer's place or summed relative motion,
// latched buttons, keys, the screen's own events
#include <algorithm>
#include <deque>
#include <functional>
#include <limits>
#include <utility>

#include "platform/backend.h"
#include "platform/dinput.h"
#include "platform/error.h"
#include "platform/input/commands.h"
#include "platform/input/input.h"
#include "platform/input/pointer.h"
#include "platform/screen/notice.h"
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

// How the player's hands reach the game's cursor, beyond one read's worth.
struct Hands {
    MouseMode mode = MouseMode::Relative;
    Platform::Aim aim;
    Platform::EndQuestion endQuestion;
};

MouseIntake intake;
Hands hands;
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

// A button of the mouse, or a key or pad button standing for one, went down or up.
void Press(int b, bool down, uint32_t timestamp) {
    if (down) {
        intake.pressed[b] = true;
        intake.pressedAt[b] = timestamp;
    } else if (intake.held[b] && intake.pressed[b]) {
        intake.clicked[b] = true;
        intake.clickedAt[b] = intake.pressedAt[b];
    }
    intake.held[b] = down;
}

// The pointer at the window's point (x, y): the game's cursor is to go there. The system's
// pointer is hidden over the picture, where the game draws its own arrow.
void PointAt(double x, double y) {
    const Platform::Letterbox box = Platform::ShownLetterbox();
    Platform::Spot spot;
    if (!Platform::PictureSpot(box, x, y, spot)) return;
    hands.aim.Ask(spot);
    SDL_ShowCursor(Platform::OnPicture(box, x, y) ? SDL_DISABLE : SDL_ENABLE);
}

void Act(Platform::Command command, bool down, bool repeat, uint32_t timestamp) {
    using Platform::Command;
    using Platform::Step;
    if (command == Command::Click) {
        if (!repeat) Press(0, down, timestamp);
        return;
    }
    if (!down) return;
    switch (command) {
        case Command::Left:
            hands.aim.Take(Step::Left);
            break;
        case Command::Right:
            hands.aim.Take(Step::Right);
            break;
        case Command::Up:
            hands.aim.Take(Step::Up);
            break;
        case Command::Down:
            hands.aim.Take(Step::Down);
            break;
        case Command::FullScreen:
            if (!repeat) Platform::AskWindowSwitch();
            break;
        case Command::End:
            if (repeat) break;
            if (hands.endQuestion.Ask(Platform::EventClock()))
                intake.quit = true;
            else
                Platform::ShowNotice("Escape again to end the game", Platform::EventClock());
            break;
        default:
            break;
    }
}

DIMOUSESTATE TakeWindowRead() {
    Platform::FinishVisibleDrawing("GetDeviceStateMouse");
    Platform::PumpEvents();
    const uint32_t now = Platform::EventClock();
    DIMOUSESTATE state{};
    state.lX = Saturate(intake.x);
    state.lY = Saturate(intake.y);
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
#ifndef __EMSCRIPTEN__
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
#endif  // in a page, the mouse SDL makes of a finger is the player's tap
            if (hands.mode == MouseMode::Desktop) {
                PointAt(event.motion.x, event.motion.y);
                break;
            }
            intake.x += event.motion.xrel;
            intake.y += event.motion.yrel;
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
#ifndef __EMSCRIPTEN__
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
#endif
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // A tablet's or a remote desktop's click may come without a motion before it.
            if (down && hands.mode == MouseMode::Desktop) PointAt(event.button.x, event.button.y);
            Press(b, down, event.button.timestamp);
            break;
        }
        case SDL_QUIT:
            intake.quit = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            Act(KeyCommand(event.key.keysym.sym, event.key.keysym.mod), event.type == SDL_KEYDOWN,
                event.key.repeat != 0, event.key.timestamp);
            break;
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
    hands = Hands{};
    testClock = nullptr;
}

void MouseAcquired() {
    hands.aim.Restart();
}

void ChangeMouseMode(MouseMode mode) {
    hands.mode = mode;
}

bool RelativeMouseWanted() {
    return hands.mode == MouseMode::Relative;
}

void ReadMouse(DIMOUSESTATE& state) {
    state = TakeWindowRead();
    std::deque<DIMOUSESTATE>& script = MouseScript();
    // While a replay plays, the player's mouse is not heard; closing the window still is, and
    // ends the replay there.
    if (intake.quit) script.clear();
    const bool fromPlayer = script.empty();
    if (!fromPlayer) {
        state = script.front();
        script.pop_front();
    }
    hands.aim.Hand(state, fromPlayer);
}

std::function<uint32_t()>& EventClockHook() {
    return testClock;
}

}  // namespace Platform
