// SPDX-License-Identifier: MIT
// system.cpp -- the game window's face, event processing, flips counted, the fault points
#include "platform/system.h"

#include <chrono>
#include <ctime>
#include <string>
#include <utility>

#include "platform/backend.h"
#include "platform/ddraw.h"
#include "platform/error.h"
#include "platform/failure.h"
#include "platform/hooks.h"

namespace {

// Counts flips and DoEvents calls, runs the hooks that watch or fail platform operations, and
// forwards the game's window calls to the back end. NoteFlip and DoEvents advance the shared
// counters, which ResetCounts zeroes without touching any hook. FaultDue reports a forced failure
// as a result, CheckFault turns it into an exception.
struct Counts {
    uint64_t flips = 0;
    uint64_t events = 0;
};

Counts counts;
// The game's own watcher of the frames (its status lines), apart from the tests' hooks.
std::function<void(uint64_t frame)> frameHook;

}  // namespace

namespace Platform {

Hooks hooks;

// The count rises before either hook runs, so the first flip hands frameHook 1 and FramesFlipped()
// called from a hook already includes this frame.
void NoteFlip(DirectDrawSurface7& front) {
    ++counts.flips;
    if (hooks.flip) hooks.flip(front);
    if (frameHook) frameHook(counts.flips);
}

uint64_t EventsTaken() {
    return counts.events;
}

void ResetCounts() {
    counts = Counts{};
}

// The fault hook may throw, and then fail is never asked; with neither set the answer is false.
bool FaultDue(const char* operation, const DirectDrawSurface7* surface) {
    if (hooks.fault) hooks.fault(operation, surface);
    return hooks.fail && hooks.fail(operation);
}

void CheckFault(const char* operation, const DirectDrawSurface7* surface) {
    if (FaultDue(operation, surface)) throw PelloranError(std::string(operation) + ": failed");
}

}  // namespace Platform

void HideGameWindow() {
    Platform::HideWindow();
}

void SetWindowed(bool windowed) {
    Platform::ChangeWindowed(windowed);
}

void SetScaling(Scaling scaling) {
    Platform::ChangeScaling(scaling);
}

void SetMouseMode(MouseMode mode) {
    Platform::ChangeMouseMode(mode);
}

void DoEvents() {
    // Comes before the count, so a call made to fail is not counted and takes no events.
    Platform::CheckFault("DoEvents", nullptr);
    ++counts.events;
    Platform::TakeEvents();
}

uint64_t FramesFlipped() {
    return counts.flips;
}

void SetFrameHook(std::function<void(uint64_t frame)> hook) {
    frameHook = std::move(hook);
}

void WaitForEvent() {
    Platform::AwaitEvent();
}

double SecondsSinceMidnight() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // The broken-down time holds whole seconds only, so the rest comes from the clock: 01:02:03.25
    // gives 3600 + 120 + 3 + 0.25 = 3723.25.
    const double fraction = duration<double>(now - system_clock::from_time_t(t)).count();
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}
