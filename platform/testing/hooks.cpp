// SPDX-License-Identifier: MIT
// hooks.cpp -- the tests' hooks on either back end: a fresh process, faults, flips and counts, the
// scripted reads and the sounds heard
#include <functional>
#include <memory>
#include <utility>

#include "platform/common/state.h"
#include "platform/error.h"
#include "platform/headless.h"
#include "platform/session.h"
#include "platform/testing/session.h"
#include "platform/testing/testing.h"

namespace Testing {

namespace {

std::unique_ptr<TestSession> running;

}  // namespace

TestSession& Current() {
    if (!running) Reset();
    return *running;
}

Platform::CommonState& Common() {
    Current();
    return *Platform::RunningSession();
}

Platform::HeadlessBackend& Headless() {
    auto* headless = dynamic_cast<Platform::HeadlessBackend*>(Current().backend);
    if (!headless) throw PelloranError("the tests' back end is not the headless one");
    return *headless;
}

void Reset() {
    // The old session goes first: there is one at a time.
    running.reset();
    auto fresh = std::make_unique<TestSession>();
    std::unique_ptr<Platform::Backend> backend = MakeBackend(fresh->clock);
    fresh->backend = backend.get();
    fresh->session = std::make_unique<Platform::Session>(std::move(backend));
    running = std::move(fresh);
}

namespace {

// The session is handed the hooks only while one is set, so that the benchmarks, which set
// none, time the platform as the game runs it.
void HandHooks() {
    TestHooks& hooks = Current().hooks;
    Common().faults = hooks.fault || hooks.fail ? &hooks : nullptr;
    Common().flipWatcher = hooks.flip ? &hooks : nullptr;
}

}  // namespace

void SetFlipHook(std::function<void(const DirectDrawSurface7& front)> hook) {
    Current().hooks.flip = std::move(hook);
    HandHooks();
}

uint64_t FlipCount() {
    return Common().counts.flips;
}

uint64_t EventCount() {
    return Common().counts.events;
}

uint64_t DrawingCallsRun() {
    return Common().counts.drawingCalls;
}

void SetFaultHook(
    std::function<void(const char* operation, const DirectDrawSurface7* surface)> hook) {
    Current().hooks.fault = std::move(hook);
    HandHooks();
}

void SetFailHook(std::function<bool(const char* operation)> hook) {
    Current().hooks.fail = std::move(hook);
    HandHooks();
}

void AddMouseRead(const DIMOUSESTATE& read) {
    Common().reads.script.push_back(read);
}

size_t MouseReadsLeft() {
    return Common().reads.script.size();
}

const std::vector<std::string>& Sounds() {
    return Headless().sounds;
}

void ClearSounds() {
    Headless().sounds.clear();
}

const std::vector<std::string>& Notices() {
    return Headless().notices;
}

void ClearNotices() {
    Headless().notices.clear();
}

}  // namespace Testing
