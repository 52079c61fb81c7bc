// SPDX-License-Identifier: MIT
// clock.cpp -- the system's clock: CLOCK_MONOTONIC, an absolute sleep, SDL's event stamps
#include "platform/common/clock.h"

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <cerrno>

namespace Platform {

namespace {

constexpr int64_t Second = 1'000'000'000;

}  // namespace

int64_t SystemClock::Now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * Second + ts.tv_nsec;
}

void SystemClock::SleepUntil(int64_t when) {
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(std::max<int64_t>(when, 0) / Second);
    ts.tv_nsec = static_cast<long>(std::max<int64_t>(when, 0) % Second);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

uint32_t SystemClock::EventMilliseconds() {
    return SDL_GetTicks();
}

}  // namespace Platform
