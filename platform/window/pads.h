// SPDX-License-Identifier: MIT
// pads.h -- SDL's game-controller layer for the window back end: started with the window (in a
// page only when the player asks for it), stopped with the back end
#pragma once

namespace Platform {

// Gamepads are a way to play, not a need: without them the game goes on as it is. The pads
// opened (Events) are closed before this goes.
class Pads {
  public:
    Pads() = default;
    ~Pads();
    Pads(const Pads&) = delete;
    Pads& operator=(const Pads&) = delete;

    // Started or stopped; a machine whose layer will not start plays without pads.
    void Start(bool on);
    bool Started() const { return started_; }

  private:
    bool started_ = false;
};

}  // namespace Platform
