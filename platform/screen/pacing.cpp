// SPDX-License-Identifier: MIT
// pacing.cpp -- the clock, the fixed 60 Hz schedule of flips and the spacing of pictures on the
// screen
#include <time.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>

#include "platform/screen/screen.h"

namespace Platform {

namespace {

constexpr int64_t Second = 1'000'000'000;
constexpr int64_t FramesPerSecond = 60;
constexpr int64_t Frame = Second / FramesPerSecond;
// A flip this many frames late starts the schedule afresh; a shorter delay is caught up.
constexpr int64_t StallFrames = 4;
// Flips locked to a display's refresh that keep coming faster than this share of a frame
// mean the display does not wait for its refresh after all.
constexpr double FastShare = 0.97;
constexpr int32_t FastFlipsToGiveUp = 8;
constexpr int64_t Never = std::numeric_limits<int64_t>::min() / 2;

struct Pacing {
    bool anchored = false;
    int64_t anchor = 0;  // the schedule's frame 0
    int64_t frames = 0;  // the next flip is due this many frames after the anchor
    // Locked to the display: its refresh shows every picture, and n of its refreshes make
    // one frame of the game.
    bool locked = false;
    int64_t refresh = 0;
    int64_t group = 0;
    int32_t fastFlips = 0;
    int64_t lastLockedFlip = Never;
    int64_t lastPicture = Never;
    int64_t pictureBefore = Never;
    int64_t lastDrawing = Never;  // the last picture that carried drawing onto the screen
};

Pacing pacing;

int64_t Due() {
    return pacing.anchor + pacing.frames * Second / FramesPerSecond;
}

// Two pictures never come closer together than this; three never within one frame.
int64_t PictureGap() {
    return pacing.locked ? pacing.group : Frame;
}

}  // namespace

ClockHooks clockHooks;

void FollowDisplay(bool vsync, double hertz) {
    pacing.locked = false;
    pacing.refresh = pacing.group = 0;
    pacing.fastFlips = 0;
    if (!vsync || hertz <= 0) return;
    // 60, 120, 180 Hz (59.94 too) show every n-th refresh; any other rate, 144 Hz say, keeps
    // the game's own schedule and the display merely holds each picture to its next refresh.
    const double n = std::round(hertz / FramesPerSecond);
    if (n < 1 || std::fabs(hertz / FramesPerSecond - n) > 0.02 * n) return;
    pacing.locked = true;
    pacing.refresh = static_cast<int64_t>(Second / hertz);
    pacing.group = pacing.refresh * static_cast<int64_t>(n);
}

bool LockedToRefresh() {
    return pacing.locked;
}

int64_t Now() {
    if (clockHooks.now) return clockHooks.now();
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * Second + ts.tv_nsec;
}

// Always asked of the system, also for a time already past, so that every flip is one wait.
void SleepUntil(int64_t when) {
    if (clockHooks.sleepUntil) {
        clockHooks.sleepUntil(when);
        return;
    }
#ifdef __EMSCRIPTEN__
    // In the browser the page runs between the game's frames: the wait gives the browser its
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

void StartPacing(bool vsync, int32_t refreshHertz) {
    const bool fake = clockHooks.displayHertz > 0;
    FollowDisplay(fake ? clockHooks.displayVsync : vsync,
                  fake ? clockHooks.displayHertz : refreshHertz);
    pacing.anchored = false;
    pacing.lastLockedFlip = pacing.lastPicture = pacing.pictureBefore = pacing.lastDrawing = Never;
}

int64_t FlipShowTime() {
    if (!pacing.anchored) return Now();
    // Locked, the flip goes out half a refresh early and the display holds it to the refresh.
    const int64_t due = Due() - (pacing.locked ? pacing.refresh / 2 : 0);
    return std::max(due, pacing.pictureBefore + PictureGap());
}

void FlipShown(bool presented) {
    const int64_t now = Now();
    if (!pacing.anchored) {
        pacing.anchored = true;
        pacing.anchor = now;
        pacing.frames = 1;
        return;
    }
    if (pacing.locked && presented) {
        // The refresh that took the picture is the clock from now on.
        const bool fast = now - pacing.lastLockedFlip < static_cast<int64_t>(FastShare * Frame);
        pacing.fastFlips = fast ? pacing.fastFlips + 1 : 0;
        pacing.lastLockedFlip = now;
        pacing.anchor = now;
        pacing.frames = 1;
        if (pacing.fastFlips >= FastFlipsToGiveUp) pacing.locked = false;
        return;
    }
    if (now - Due() > StallFrames * Frame) {
        pacing.anchor = now;
        pacing.frames = 1;
        return;
    }
    ++pacing.frames;
}

bool MayPresentNow() {
    return Now() >= pacing.lastPicture + PictureGap();
}

void WaitForPictureGap() {
    const int64_t earliest = std::max(pacing.pictureBefore, pacing.lastDrawing) + PictureGap();
    if (Now() < earliest) SleepUntil(earliest);
}

void NotePicture(bool drawing) {
    if (clockHooks.presenting) clockHooks.presenting();
    pacing.pictureBefore = pacing.lastPicture;
    pacing.lastPicture = Now();
    if (drawing) pacing.lastDrawing = pacing.lastPicture;
    if (clockHooks.presented) clockHooks.presented(pacing.lastPicture);
}

void ResetPacing() {
    pacing = Pacing{};
    clockHooks = ClockHooks{};
}

}  // namespace Platform
