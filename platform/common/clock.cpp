// SPDX-License-Identifier: MIT
// clock.cpp -- the system's clock: CLOCK_MONOTONIC, an absolute sleep, SDL's event stamps
#include "platform/common/clock.h"

#include <SDL.h>
#include <time.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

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
#ifdef __EMSCRIPTEN__
    // In a browser the page runs between the game's frames: the wait gives the browser its
    // turn (the game's stack kept aside meanwhile), where the system's sleep would only spin.
    const int64_t left = std::max<int64_t>(when - Now(), 0);
    emscripten_sleep(static_cast<unsigned>((left + 999'999) / 1'000'000));
    return;
#endif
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
