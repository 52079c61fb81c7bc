// SPDX-License-Identifier: MIT
// clock.cpp -- the window back end's clock for tests: a fake one that runs only when told, a fake
// display with a refresh of its own, the times of the pictures sent
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "platform/screen/screen.h"
#include "platform/testing.h"

namespace {

constexpr int64_t Second = 1'000'000'000;

struct FakeTime {
    bool on = false;
    int64_t now = 0;
    double hertz = 0;    // the fake display's refresh; 0: the real display's
    bool waits = false;  // a picture sent waits for the next refresh
    std::vector<int64_t> presents;
    std::function<void(int64_t)> pictureHook;
};

FakeTime fake;

// The screen's clock hooks, set at the first use after a reset, which dropped them and with
// them what was recorded.
void Install() {
    auto& hooks = Platform::clockHooks;
    if (hooks.presented) return;
    fake = FakeTime{};
    hooks.presenting = [] {
        if (!fake.on || fake.hertz <= 0 || !fake.waits) return;
        const auto refresh = static_cast<int64_t>(Second / fake.hertz);
        fake.now = (fake.now / refresh + 1) * refresh;
    };
    hooks.presented = [](int64_t time) {
        fake.presents.push_back(time);
        if (fake.pictureHook) fake.pictureHook(time);
    };
}

}  // namespace

namespace ScreenProbe {

void UseFakeClock(int64_t start) {
    Install();
    fake.on = true;
    fake.now = start;
    Platform::clockHooks.now = [] { return fake.now; };
    Platform::clockHooks.sleepUntil = [](int64_t when) { fake.now = std::max(fake.now, when); };
}

void AdvanceClock(int64_t nanoseconds) {
    fake.now += nanoseconds;
}

int64_t Now() {
    return Platform::Now();
}

void FakeDisplay(double hertz, bool vsync, bool waitsForRefresh) {
    Install();
    fake.hertz = hertz;
    fake.waits = waitsForRefresh;
    Platform::clockHooks.displayHertz = hertz;
    Platform::clockHooks.displayVsync = vsync;
    Platform::FollowDisplay(vsync, hertz);
}

bool LockedToDisplay() {
    return Platform::LockedToRefresh();
}

void SetPictureHook(std::function<void(int64_t time)> hook) {
    Install();
    fake.pictureHook = std::move(hook);
}

std::vector<int64_t> TakePresentTimes() {
    Install();
    std::vector<int64_t> times;
    times.swap(fake.presents);
    return times;
}

}  // namespace ScreenProbe
