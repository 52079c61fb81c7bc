// SPDX-License-Identifier: MIT
// pacing.cpp -- the fixed 60 Hz schedule of flips and the spacing of pictures on the screen
#include "platform/window/screen/pacing.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

constexpr int64_t Second = 1'000'000'000;
constexpr int64_t FramesPerSecond = 60;
constexpr int64_t Frame = Second / FramesPerSecond;
// A flip this many frames late starts the schedule afresh; a shorter delay is made up.
constexpr int64_t StallFrames = 4;
// Flips locked to a display's refresh that keep coming faster than this share of a frame
// mean the display does not wait for its refresh after all.
constexpr double FastShare = 0.97;
constexpr int32_t FastFlipsToGiveUp = 8;
// Resting in batches begins after this many flips without a picture: half a second, so that an
// animation's short pauses never rest.
constexpr int32_t QuietFlipsBeforeRest = 30;

}  // namespace

int64_t Pacing::Due() const {
    return anchor_ + frames_ * Second / FramesPerSecond;
}

// Two pictures never come closer together than this; three never within one frame.
int64_t Pacing::PictureGap() const {
    return locked_ ? group_ : Frame;
}

void Pacing::FollowDisplay(bool vsync, double hertz) {
    locked_ = false;
    refresh_ = group_ = 0;
    fastFlips_ = 0;
    if (!vsync || hertz <= 0) return;
    // 60, 120, 180 Hz (59.94 too) show every n-th refresh; any other rate, 144 Hz say, keeps
    // the game's own schedule and the display merely holds each picture to its next refresh.
    const double n = std::round(hertz / FramesPerSecond);
    if (n < 1 || std::fabs(hertz / FramesPerSecond - n) > 0.02 * n) return;
    locked_ = true;
    refresh_ = static_cast<int64_t>(Second / hertz);
    group_ = refresh_ * static_cast<int64_t>(n);
}

void Pacing::Start(bool vsync, int32_t refreshHertz) {
    double hertz = refreshHertz;
    if (!clock_->DisplayRefresh(hertz, vsync)) hertz = refreshHertz;
    FollowDisplay(vsync, hertz);
    anchored_ = false;
    lastLockedFlip_ = lastPicture_ = pictureBefore_ = lastDrawing_ = Never;
}

int64_t Pacing::FlipShowTime() {
    if (!anchored_) return Now();
    // Locked, the flip goes out half a refresh early and the display holds it to the refresh.
    const int64_t due = Due() - (locked_ ? refresh_ / 2 : 0);
    return std::max(due, pictureBefore_ + PictureGap());
}

void Pacing::FlipShown(bool presented) {
    const int64_t now = Now();
    quietFlips_ = presented ? 0 : std::min(quietFlips_ + 1, QuietFlipsBeforeRest);
    if (!anchored_) {
        anchored_ = true;
        anchor_ = now;
        frames_ = 1;
        return;
    }
    if (locked_ && presented) {
        // The refresh that took the picture is the clock from now on.
        const bool fast = now - lastLockedFlip_ < static_cast<int64_t>(FastShare * Frame);
        fastFlips_ = fast ? fastFlips_ + 1 : 0;
        lastLockedFlip_ = now;
        anchor_ = now;
        frames_ = 1;
        if (fastFlips_ >= FastFlipsToGiveUp) locked_ = false;
        return;
    }
    if (now - Due() > StallFrames * Frame) {
        anchor_ = now;
        frames_ = 1;
        return;
    }
    ++frames_;
}

void Pacing::RestIfQuiet() {
    if (restBatch_ <= 1 || !anchored_ || quietFlips_ < QuietFlipsBeforeRest) return;
    // Frames still owed from the last rest run at once; the batch's last one was on time.
    const int64_t next = Due();
    if (next - Now() < Frame / 2) return;
    // Never so long that the late frames count as a stall and restart the schedule.
    const int64_t frames = std::min<int64_t>(restBatch_, StallFrames);
    clock_->RestUntil(anchor_ + (frames_ + frames - 1) * Second / FramesPerSecond);
}

bool Pacing::MayPresentNow() {
    return Now() >= lastPicture_ + PictureGap();
}

void Pacing::WaitForPictureGap() {
    const int64_t earliest = std::max(pictureBefore_, lastDrawing_) + PictureGap();
    if (Now() < earliest) SleepUntil(earliest);
}

void Pacing::NotePicture(bool drawing) {
    clock_->Presenting();
    pictureBefore_ = lastPicture_;
    lastPicture_ = Now();
    if (drawing) lastDrawing_ = lastPicture_;
    clock_->Presented(lastPicture_);
}

}  // namespace Platform
