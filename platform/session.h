// SPDX-License-Identifier: MIT
// session.h -- the platform while a program runs: made by the program, with its back end, before
// the game's first call; the window, the mouse and the sound device are let go of with it
#pragma once

#include <memory>

#include "platform/backend.h"

namespace Platform {

struct CommonState;
class FaultInjector;
class FlipWatcher;

// One at a time. The game's calls (platform/ddraw.h, dinput.h, sound.h, system.h) reach the
// back end's objects of the session that is running: each call the one that does it.
class Session {
  public:
    // The fault injector and the flip watcher (platform/common/hooks.h: the tests' own) must
    // outlive the session; the game hands none.
    explicit Session(std::unique_ptr<Backend> backend, FaultInjector* faults = nullptr,
                     FlipWatcher* flips = nullptr);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

  private:
    std::unique_ptr<CommonState> state_;
};

// The game's back end (the library pelloran_window): an SDL window, its screen, its events and
// SDL2_mixer's sound. Nothing is opened until the game makes its window.
std::unique_ptr<Backend> MakeWindowBackend();

}  // namespace Platform
