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
#include "platform/window/backend.h"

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

Platform::WindowBackend& Window() {
    auto* window = dynamic_cast<Platform::WindowBackend*>(Current().backend);
    if (!window) throw PelloranError("the tests' back end is not the window's");
    return *window;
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
    std::unique_ptr<Platform::Backend> backend = MakeBackend();
    fresh->backend = backend.get();
    if (auto* window = dynamic_cast<Platform::WindowBackend*>(fresh->backend))
        window->UseClock(fresh->clock);
    fresh->session =
        std::make_unique<Platform::Session>(std::move(backend), &fresh->hooks, &fresh->hooks);
    running = std::move(fresh);
}

void SetFlipHook(std::function<void(const DirectDrawSurface7& front)> hook) {
    Current().hooks.flip = std::move(hook);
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
}

void SetFailHook(std::function<bool(const char* operation)> hook) {
    Current().hooks.fail = std::move(hook);
}

void AddMouseRead(const DIMOUSESTATE& read) {
    Common().mouse.script.push_back(read);
}

size_t MouseReadsLeft() {
    return Common().mouse.script.size();
}

const std::vector<std::string>& Sounds() {
    return Headless().sounds;
}

void ClearSounds() {
    Headless().sounds.clear();
}

}  // namespace Testing
