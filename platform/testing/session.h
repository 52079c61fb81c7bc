// SPDX-License-Identifier: MIT
// session.h -- the tests' own session: the platform a test runs on, made afresh by Testing::Reset,
// and the clock it hands the window back end
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/backend.h"
#include "platform/common/clock.h"
#include "platform/common/hooks.h"
#include "platform/common/state.h"
#include "platform/session.h"

namespace Platform {
class WindowBackend;
class HeadlessBackend;
}  // namespace Platform

namespace Testing {

// The back end of this program's tests, on the tests' clock: linked in, one of
// platform/testing/on_headless.cpp and on_window.cpp.
class TestClock;
std::unique_ptr<Platform::Backend> MakeBackend(TestClock& clock);

// The system's clock until a test makes it a fake one, with a fake display and the times of the
// pictures sent.
class TestClock final : public Platform::Clock {
  public:
    int64_t Now() override;
    void SleepUntil(int64_t when) override;
    void RestUntil(int64_t when) override;
    uint32_t EventMilliseconds() override;
    void Presenting() override;
    void Presented(int64_t time) override;
    bool DisplayRefresh(double& hertz, bool& vsync) override;

    bool fake = false;
    int64_t now = 0;
    double hertz = 0;    // the fake display's refresh; 0: the real display's
    bool vsync = false;  // the fake display claims vsync
    bool waits = false;  // a picture sent waits for the next refresh
    std::vector<int64_t> presents;
    std::vector<int64_t> rests;  // the times each rest was to end
    int64_t playerActsAt = -1;   // a rest on the fake clock ends then, if before its own end
    std::function<void(int64_t)> pictureHook;
    std::function<uint32_t()> eventClock;

  private:
    Platform::SystemClock system_;
};

// The tests' hooks as the session's fault injector and flip watcher.
class TestHooks final : public Platform::FaultInjector, public Platform::FlipWatcher {
  public:
    void Before(const char* operation, const DirectDrawSurface7* surface) override {
        if (fault) fault(operation, surface);
    }
    bool Fails(const char* operation) override { return fail && fail(operation); }
    void Flipped(const DirectDrawSurface7& front) override {
        if (flip) flip(front);
    }

    std::function<void(const char* operation, const DirectDrawSurface7* surface)> fault;
    std::function<bool(const char* operation)> fail;
    std::function<void(const DirectDrawSurface7& front)> flip;
};

struct TestSession {
    // Both outlive the session that uses them.
    TestClock clock;
    TestHooks hooks;
    Platform::Backend* backend = nullptr;
    std::unique_ptr<Platform::Session> session;
};

// The running one, made when there is none.
TestSession& Current();
Platform::CommonState& Common();
// The window back end, or PelloranError when the program's is the headless one (the window's
// probes alone ask, so that a program of headless tests links nothing of the window's).
Platform::WindowBackend& Window();
// The headless back end, or PelloranError when the program's is the window's.
Platform::HeadlessBackend& Headless();

}  // namespace Testing
