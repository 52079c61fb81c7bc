// SPDX-License-Identifier: MIT
// gamepads.cpp -- gamepads plugged in and taken away, and the left stick's repeat
#include "platform/window/input/gamepads.h"

#include <cstdlib>

namespace Platform {

namespace {

// A third of the stick's travel: a stick at rest never reads as held.
constexpr int32_t StickDeadZone = 32768 / 3;
// With no pad open, SDL looks for new ones this often.
constexpr uint32_t PadLookMs = 500;

}  // namespace

Command StickCommand(int32_t x, int32_t y) {
    if (std::abs(x) < StickDeadZone && std::abs(y) < StickDeadZone) return Command::Nothing;
    if (std::abs(x) >= std::abs(y)) return x < 0 ? Command::Left : Command::Right;
    return y < 0 ? Command::Up : Command::Down;
}

void Gamepads::Close() {
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
}

void Gamepads::Added(int32_t deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* pad : pads_)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) pads_.push_back(pad);
    SDL_ClearError();
}

void Gamepads::Removed(SDL_JoystickID id) {
    for (auto it = pads_.begin(); it != pads_.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) != id) continue;
        SDL_GameControllerClose(*it);
        pads_.erase(it);
        return;
    }
}

void Gamepads::Update(uint32_t now) {
#ifndef __EMSCRIPTEN__
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    if (pads_.empty() && looked_ && now - lookedAt_ < PadLookMs) return;
    looked_ = true;
    lookedAt_ = now;
    SDL_GameControllerUpdate();
#else
    (void)now;
#endif
}

Command Gamepads::StickMoved(const SDL_ControllerAxisEvent& axis, uint32_t now) {
    if (axis.axis == SDL_CONTROLLER_AXIS_LEFTX) stickX_ = axis.value;
    if (axis.axis == SDL_CONTROLLER_AXIS_LEFTY) stickY_ = axis.value;
    const Command held = StickCommand(stickX_, stickY_);
    if (held == stickHeld_) return Command::Nothing;
    stickHeld_ = held;
    stickRepeatAt_ = now + StickFirstRepeatMs;
    return held;
}

Command Gamepads::Repeat(uint32_t now) {
    if (stickHeld_ == Command::Nothing) return Command::Nothing;
    if (now - stickRepeatAt_ >= 0x80000000u)
        return Command::Nothing;  // not yet: the clock may wrap
    stickRepeatAt_ = now + StickRepeatMs;
    return stickHeld_;
}

}  // namespace Platform
