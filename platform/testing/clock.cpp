// SPDX-License-Identifier: MIT
// clock.cpp -- the window back end's clock for tests: a fake one that runs only when told, a fake
// display with a refresh of its own, the times of the pictures sent (set through ScreenProbe)
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "platform/testing/session.h"
#include "platform/testing/testing.h"

namespace Testing {

namespace {

constexpr int64_t Second = 1'000'000'000;

}  // namespace

int64_t TestClock::Now() {
    return fake ? now : system_.Now();
}

void TestClock::SleepUntil(int64_t when) {
    if (fake)
        now = std::max(now, when);
    else
        system_.SleepUntil(when);
}

void TestClock::RestUntil(int64_t when) {
    rests.push_back(when);
    if (fake && playerActsAt >= now && playerActsAt < when)
        now = playerActsAt;
    else
        SleepUntil(when);
}

uint32_t TestClock::EventMilliseconds() {
    return eventClock ? eventClock() : system_.EventMilliseconds();
}

void TestClock::Presenting() {
    if (!fake || hertz <= 0 || !waits) return;
    const auto refresh = static_cast<int64_t>(Second / hertz);
    now = (now / refresh + 1) * refresh;
}

void TestClock::Presented(int64_t time) {
    presents.push_back(time);
    if (pictureHook) pictureHook(time);
}

bool TestClock::DisplayRefresh(double& displayHertz, bool& displayVsync) {
    if (hertz <= 0) return false;
    displayHertz = hertz;
    displayVsync = vsync;
    return true;
}

}  // namespace Testing
