// SPDX-License-Identifier: MIT
// system.cpp -- the running session asked for, the game window's face, event processing, the
// frames counted, the fault points
#include "platform/system.h"

#include <chrono>
#include <ctime>
#include <string>
#include <utility>

#include "platform/backend.h"
#include "platform/common/failure.h"
#include "platform/common/os.h"
#include "platform/common/state.h"
#include "platform/ddraw.h"
#include "platform/error.h"

namespace Platform {

// Free functions that pass each request on to a part of the one running session, reached through
// this global pointer. Most go through Running, which throws when no session exists; the frame
// count and the fault query accept a null session and answer 0 or false instead.
CommonState* runningSession = nullptr;

namespace {

// A short name within this file.
CommonState*& running = runningSession;

}  // namespace

// The operation name opens the error text, as in "DoEvents: the platform is not started".
CommonState& Running(const char* operation) {
    if (!running) throw PelloranError(std::string(operation) + ": the platform is not started");
    return *running;
}

// Without a session (a fuzzer, a test of one file) nothing is made to fail.
bool AskFaultInjector(const char* operation, const DirectDrawSurface7* surface) {
    FaultInjector* faults = running ? running->faults : nullptr;
    if (!faults) return false;
    // Before is called ahead of Fails, so the injector hears of an operation even when it then
    // lets it succeed.
    faults->Before(operation, surface);
    return faults->Fails(operation);
}

void CheckFault(const char* operation, const DirectDrawSurface7* surface) {
    if (FaultDue(operation, surface)) throw PelloranError(std::string(operation) + ": failed");
}

}  // namespace Platform

void HideGameWindow() {
    Platform::Running("HideGameWindow").window->HideGameWindow();
}

void SetWindowed(bool windowed) {
    Platform::Running("SetWindowed").backend->SetWindowed(windowed);
}

void SetScaling(Scaling scaling) {
    Platform::Running("SetScaling").screen->SetScaling(scaling);
}

void SetWindowGeometry(int32_t width, int32_t height, bool placed, int32_t x, int32_t y) {
    Platform::Running("SetWindowGeometry").window->SetWindowGeometry(width, height, placed, x, y);
}

void SetMouseMode(MouseMode mode) {
    Platform::Running("SetMouseMode").mouse->SetMouseMode(mode);
}

void DoEvents() {
    Platform::CommonState& session = Platform::Running("DoEvents");
    // Checked before the count is raised, so a call made to fail is neither counted nor reaches
    // the back end.
    Platform::CheckFault("DoEvents", nullptr);
    ++session.counts.events;
    session.backend->DoEvents();
}

uint64_t FramesFlipped() {
    const Platform::CommonState* session = Platform::RunningSession();
    // 0 means either no flips yet or no session; callers cannot tell the two apart.
    return session ? session->counts.flips : 0;
}

void SetFrameHook(std::function<void(uint64_t frame)> hook) {
    Platform::Running("SetFrameHook").frameHook = std::move(hook);
}

void ShowNotice(const std::string& text, uint32_t lasting) {
    Platform::Running("ShowNotice").backend->ShowNotice(text, lasting);
}

void HideNotice(const std::string& text) {
    Platform::Running("HideNotice").backend->HideNotice(text);
}

void WaitForEvent() {
    Platform::Running("WaitForEvent").backend->WaitForEvent();
}

// Local wall-clock time, so the value falls back at midnight and jumps when the clock is set.
double SecondsSinceMidnight() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    const std::tm local = Os::LocalTime(t);
    // The part of a second that t cannot hold, taken from the same reading of the clock:
    // 01:02:03.25 gives 3600 + 120 + 3 + 0.25 = 3723.25.
    const double fraction = duration<double>(now - system_clock::from_time_t(t)).count();
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

ProgramArguments::ProgramArguments(int argc, char** argv) : texts_(Os::StartProgram(argc, argv)) {
    // The pointers lead into the strings of texts_, hence the loop by reference; changing or
    // resizing texts_ later would leave them dangling.
    for (std::string& text : texts_) values_.push_back(text.data());
    // The closing null that argv has by convention, so values_ holds one entry more than there are
    // arguments.
    values_.push_back(nullptr);
}
