// SPDX-License-Identifier: MIT
// pacing.h -- the fixed 60 Hz schedule of flips and the spacing of pictures on the screen, on the
// clock the window back end is handed
#pragma once

#include <cstdint>
#include <limits>

#include "platform/common/clock.h"

namespace Platform {

class Pacing {
  public:
    explicit Pacing(Clock& clock) : clock_(&clock) {}
    void UseClock(Clock& clock) { clock_ = &clock; }
    Clock& TheClock() { return *clock_; }

    int64_t Now() { return clock_->Now(); }
    void SleepUntil(int64_t when) { clock_->SleepUntil(when); }
    // A new display: the schedule starts again at the next flip. With vsync on a display whose
    // refresh is a multiple of 60 Hz, flips follow the refresh.
    void Start(bool vsync, int32_t refreshHertz);
    // When the coming flip shows its frame.
    int64_t FlipShowTime();
    // After the flip; presented says whether it sent a picture.
    void FlipShown(bool presented);
    // Whether a picture may go out now: none did within the last refresh interval.
    bool MayPresentNow();
    // Sleeps, if need be, so that a picture going out now is no third one within a frame, and
    // carries drawing onto the screen no second time within a refresh interval.
    void WaitForPictureGap();
    // A picture went out (after the renderer returned); drawing says it carried drawing onto
    // the screen.
    void NotePicture(bool drawing);
    // A display refreshing at hertz, with vsync or not, followed from now on.
    void FollowDisplay(bool vsync, double hertz);
    // Flips follow the display's refresh.
    bool LockedToRefresh() const { return locked_; }
    // A game at rest wakes once for this many frames (1: every frame, as on a desktop). In a web
    // page every wake-up costs the browser far more than a desktop's sleep.
    void RestInBatches(int32_t frames) { restBatch_ = frames > 1 ? frames : 1; }
    int32_t RestBatch() const { return restBatch_; }
    // After a flip: once the pictures have stayed the same for a while, sleeps on until the last
    // frame of the batch is due, or until the player does something. The frames in between
    // then run back to back, each as it would have, only later.
    void RestIfQuiet();

  private:
    static constexpr int64_t Never = std::numeric_limits<int64_t>::min() / 2;

    int64_t Due() const;
    int64_t PictureGap() const;

    Clock* clock_;
    bool anchored_ = false;
    int64_t anchor_ = 0;  // the schedule's frame 0
    int64_t frames_ = 0;  // the next flip is due this many frames after the anchor
    // Locked to the display: its refresh shows every picture, and n of its refreshes make
    // one frame of the game.
    bool locked_ = false;
    int64_t refresh_ = 0;
    int64_t group_ = 0;
    int32_t fastFlips_ = 0;
    int64_t lastLockedFlip_ = Never;
    int64_t lastPicture_ = Never;
    int64_t pictureBefore_ = Never;
    int64_t lastDrawing_ = Never;  // the last picture that carried drawing onto the screen
    int32_t restBatch_ = 1;
    int32_t quietFlips_ = 0;  // flips in a row that sent no picture
};

}  // namespace Platform
