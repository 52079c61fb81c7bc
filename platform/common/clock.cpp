// SPDX-License-Identifier: MIT
// clock.cpp -- the system's clock: CLOCK_MONOTONIC, a sleep until a time on it, SDL's event stamps
#include "platform/common/clock.h"

#include <SDL.h>
#include <time.h>

#include "platform/common/os.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>

namespace Platform {

namespace {

constexpr int64_t Second = 1'000'000'000;
constexpr int64_t Frame = Second / 60;

}  // namespace

#ifdef __EMSCRIPTEN__
// The page's rest: a timer, cut short by the player's next key, click, touch or move, or by the
// page changing size or being hidden. The page's own handlers (the game's among them) take the
// event first; the game wakes after them. It wakes as from emscripten_sleep (kept alive while
// asleep, woken as a callback of the page's), so that a game ending on that event ends whole.
// clang-format off
EM_JS(void, PelloranPageRest, (int milliseconds), {
    if (!Module['restListening']) {
        Module['restListening'] = true;
        var event = function() {
            if (Module['wakeFromRest']) Module['wakeFromRest']();
        };
        ['keydown', 'keyup', 'mousedown', 'mouseup', 'mousemove', 'wheel', 'touchstart',
         'touchmove', 'touchend', 'touchcancel', 'resize', 'blur', 'focus', 'fullscreenchange',
         'visibilitychange'].forEach(function(type) {
            window.addEventListener(type, event, {capture: true, passive: true});
        });
    }
    Asyncify.handleSleep(function(wakeUp) {
        var timer = 0;
        var wake = function() {
            Module['wakeFromRest'] = null;
            runtimeKeepaliveCounter -= 1;
            callUserCallback(wakeUp);
        };
        runtimeKeepaliveCounter += 1;
        timer = setTimeout(wake, milliseconds);
        Module['wakeFromRest'] = function() {
            Module['wakeFromRest'] = null;
            clearTimeout(timer);
            timer = setTimeout(wake, 0);
        };
    });
});
// clang-format on
#endif

int64_t SystemClock::Now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * Second + ts.tv_nsec;
}

void SystemClock::SleepUntil(int64_t when) {
#ifdef __EMSCRIPTEN__
    // In a browser the page runs between the game's frames: the wait gives the browser its
    // turn (the game's stack kept aside meanwhile), where the system's sleep would only spin.
    // A time already past, within a frame of the browser's last turn, is no wait at all: the
    // frames owed after a rest run back to back.
    const int64_t now = Now();
    if (when <= now && now - lastTurn_ < Frame) return;
    const int64_t left = std::max<int64_t>(when - now, 0);
    emscripten_sleep(static_cast<unsigned>((left + 999'999) / 1'000'000));
    lastTurn_ = Now();
    return;
#endif
    Os::SleepUntil(std::max<int64_t>(when, 0));
}

void SystemClock::RestUntil(int64_t when) {
#ifdef __EMSCRIPTEN__
    const int64_t left = when - Now();
    if (left <= 0) return;
    PelloranPageRest(static_cast<int>((left + 999'999) / 1'000'000));
    lastTurn_ = Now();
#else
    SleepUntil(when);
#endif
}

uint32_t SystemClock::EventMilliseconds() {
    return SDL_GetTicks();
}

}  // namespace Platform
