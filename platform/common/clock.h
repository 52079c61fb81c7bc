// SPDX-License-Identifier: MIT
// clock.h -- the clock a back end is handed: the time, sleeping until a time, the events' stamps;
// the system's own, or a test's that runs only when told
#pragma once

#include <cstdint>

namespace Platform {

class Clock {
  public:
    virtual ~Clock() = default;
    // Nanoseconds on a clock that never goes back.
    virtual int64_t Now() = 0;
    // Always asked of the system, also for a time already past, so that every flip is one wait.
    virtual void SleepUntil(int64_t when) = 0;
    // Sleeps until then or until the player does something, whichever comes first. A clock
    // that cannot tell only sleeps.
    virtual void RestUntil(int64_t when) { SleepUntil(when); }
    // Milliseconds, as SDL stamps the window's events (SDL_GetTicks).
    virtual uint32_t EventMilliseconds() = 0;
    // A picture goes out now; and it went out at time (the clock's). A display that waits for its
    // refresh holds the picture there.
    virtual void Presenting() {}
    virtual void Presented(int64_t time) { (void)time; }
    // The display's refresh when the clock stands in for the display too; false: ask the display.
    virtual bool DisplayRefresh(double& hertz, bool& vsync) {
        (void)hertz;
        (void)vsync;
        return false;
    }
};

// The system's monotonic clock and SDL's event stamps.
class SystemClock final : public Clock {
  public:
    int64_t Now() override;
    void SleepUntil(int64_t when) override;
    void RestUntil(int64_t when) override;
    uint32_t EventMilliseconds() override;

#ifdef __EMSCRIPTEN__
  private:
    int64_t lastTurn_ = 0;  // when the page last had its turn
#endif
};

}  // namespace Platform
