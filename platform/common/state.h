// SPDX-License-Identifier: MIT
// state.h -- what the platform's common parts keep while a session runs: its back end and the
// objects it hands, the display, the mouse's script, the counts and the tests' hooks
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "platform/backend.h"
#include "platform/common/hooks.h"
#include "platform/dinput.h"
#include "platform/paths.h"
#include "platform/system.h"

namespace Platform {

struct DisplayState {
    int32_t handle = 0;  // MF's handle; 0 before the window
    bool up = false;     // SetDisplayMode done and not yet restored (nor ended by an error box)
    int32_t modeWidth = 0;
    int32_t modeHeight = 0;
};

struct MouseState {
    // On the headless back end, every read; on the window back end, the reads of a replay,
    // played before the player's mouse takes over.
    std::deque<DIMOUSESTATE> script;
    std::function<void(const DIMOUSESTATE&)> readHook;
};

struct Counts {
    uint64_t flips = 0;
    uint64_t events = 0;        // calls of DoEvents
    uint64_t drawingCalls = 0;  // copies and boxes that ran (a frame drawn again runs none)
};

struct CommonState {
    std::unique_ptr<Backend> backend;
    // The back end's objects that the faces call directly, as it hands them (backend.h).
    ScreenDevice* screen = nullptr;
    SoundDevice* sound = nullptr;
    MouseDevice* mouse = nullptr;
    WindowDevice* window = nullptr;
    PlayerDevice* player = nullptr;  // none on the headless back end
    DisplayState display;
    MouseState reads;
    Counts counts;
    GameFolders folders;  // the paths module's (platform/common/files/paths.cpp)
    // Handed in by whoever made the session (the tests); none for the game.
    FaultInjector* faults = nullptr;
    FlipWatcher* flipWatcher = nullptr;
    // The game's own watcher of the frames (its status lines), apart from the tests' hooks.
    std::function<void(uint64_t frame)> frameHook;
};

// The running session's state, set while a Session lives (platform/common/system.cpp); asked
// at every drawing call, so it is read in place.
extern CommonState* runningSession;
// The running session; nullptr when none is.
inline CommonState* RunningSession() {
    return runningSession;
}
// The running session, for a call that needs its back end: PelloranError "<operation>: the
// platform is not started" without one.
CommonState& Running(const char* operation);

}  // namespace Platform
