// SPDX-License-Identifier: MIT
// platform_clock_test.cpp -- the system clock's wait, on the real clock: it waits at least what is
// asked (a wait that returns at once makes the pacing spin through thousands of frames a second)
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "platform/common/clock.h"

namespace {

constexpr int64_t Millisecond = 1'000'000;

int64_t SteadyNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Both the clock's own reading and one of its own say the time asked has passed: a wait that
// does not wait fails on either.
TEST(SystemClockTest, SleepAndRestWaitAtLeastTheTimeAsked) {
    Platform::SystemClock clock;
    for (const int64_t asked :
         {1 * Millisecond, 4 * Millisecond, 17 * Millisecond, 40 * Millisecond}) {
        for (const bool rest : {false, true}) {
            const int64_t steadyStart = SteadyNow();
            const int64_t start = clock.Now();
            if (rest)
                clock.RestUntil(start + asked);
            else
                clock.SleepUntil(start + asked);
            const int64_t passed = clock.Now() - start;
            const int64_t steadyPassed = SteadyNow() - steadyStart;
            EXPECT_GE(passed, asked) << (rest ? "RestUntil" : "SleepUntil") << " of " << asked;
            // The steady clock started before the game's and may tick more coarsely: a tenth of
            // a millisecond is left to it.
            EXPECT_GE(steadyPassed, asked - Millisecond / 10)
                << (rest ? "RestUntil" : "SleepUntil") << " of " << asked;
        }
    }
}

// A time already past is no wait, and a wait of 60 frames is one second, not a spin.
TEST(SystemClockTest, ATimePastReturnsAtOnceAndFramesAddUp) {
    Platform::SystemClock clock;
    const int64_t start = clock.Now();
    clock.SleepUntil(start - 1000 * Millisecond);
    clock.SleepUntil(0);
    EXPECT_LT(clock.Now() - start, 500 * Millisecond);

    constexpr int64_t Frame = 1'000'000'000 / 60;
    const int64_t first = clock.Now();
    int64_t due = first;
    for (int frame = 0; frame < 30; ++frame) {
        due += Frame;
        clock.SleepUntil(due);
    }
    EXPECT_GE(clock.Now() - first, 30 * Frame);
}

}  // namespace
