// SPDX-License-Identifier: MIT
// gamepads.h -- the gamepads (window back end): opened as they are plugged in, before or during
// play, and closed as they go; the left stick as a direction held, which repeats
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/player.h"

namespace Platform {

// The left stick, as a direction held: nothing within its middle. An axis value is -32768..32767.
Command StickCommand(int32_t x, int32_t y);
// How long a direction is held before it repeats, and how often it then does.
inline constexpr uint32_t StickFirstRepeatMs = 400;
inline constexpr uint32_t StickRepeatMs = 150;

class Gamepads {
  public:
    Gamepads() = default;
    // The pads opened go before SDL's video, which the window lets go of after this.
    ~Gamepads() { Close(); }
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;
    // Every pad opened closed, before SDL's game-controller layer stops.
    void Close();
    // A gamepad connected is opened, one taken away closed.
    void Added(int32_t deviceIndex);
    void Removed(SDL_JoystickID id);
    // The pads read, and looked for: an open pad at every call, so that its buttons come at
    // once; none open, twice a second, so that one plugged in is noticed within a second.
    void Update(uint32_t now);
    // The left stick moved: a direction newly held, to be taken at once (Nothing: nothing new).
    Command StickMoved(const SDL_ControllerAxisEvent& axis, uint32_t now);
    // The direction held, when it is due again (Nothing: nothing due).
    Command Repeat(uint32_t now);

  private:
    std::vector<SDL_GameController*> pads_;
    int32_t stickX_ = 0, stickY_ = 0;
    Command stickHeld_ = Command::Nothing;
    uint32_t stickRepeatAt_ = 0;
    bool looked_ = false;    // the pads looked for once at least
    uint32_t lookedAt_ = 0;  // and when, last
};

}  // namespace Platform
