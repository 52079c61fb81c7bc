// SPDX-License-Identifier: MIT
// screen.h -- the player's screen on the window back end: what it shows, the changes sent to it,
// drawing onto it, the flip, repaints
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/backend.h"
#include "platform/common/draw/recipe.h"
#include "platform/system.h"
#include "platform/window/screen/fit.h"
#include "platform/window/screen/notice.h"
#include "platform/window/screen/pacing.h"
#include "platform/window/screen/window.h"

class DirectDrawSurface7;

namespace Platform {

// The session's screen device: the game's drawing and flips come here straight from its surfaces.
class Screen final : public ScreenDevice {
  public:
    // The notice is drawn over every picture sent.
    Screen(GameWindow& window, Pacing& pacing, Notice& notice)
        : window_(window), pacing_(pacing), notice_(notice) {}

    // Start (at SetDisplayMode) chooses the renderer and starts with a black screen; Stop (at
    // RestoreDisplayMode, or a fatal error's box) stops showing.
    void Start(int32_t width, int32_t height);
    void Stop();
    // Between Start and Stop.
    bool Showing() const { return up_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }

    // The whole picture again; false (with SDL's error set) when the screen cannot be updated.
    bool Repaint() override;
    void NeedsRepaint() { repaintPending_ = true; }
    bool RepaintIsPending() const { return repaintPending_; }
    void SetScaling(Scaling scaling) override;
    // Minimised or hidden, nothing is made of the game's pictures nor sent (its frames run on,
    // on their schedule); seen again, the latest is painted whole.
    void ChangeSight(bool seen);
    bool Unseen() const { return unseen_; }

    // The game's drawing and flips (platform/backend.h). A flip or a drawing call raises
    // DisplayLost once the display went away.
    void PresentIfPrimary(DirectDrawSurface7& surface, const char* operation,
                          bool throwOnFail) override;
    void FinishVisibleDrawing(const char* operation) override;
    void Flip(DirectDrawSurface7& front) override;
    void ForgetPrimary(const DirectDrawSurface7& surface) override;
    // The flips begun while showing, and the event clock's time the last began: a click from
    // then on counts at the next read of the mouse, however long the game takes to read.
    uint64_t FlipsBegun() const { return flipsBegun_; }
    uint32_t FlipBeganAt() const { return flipBeganAt_; }

    // What the screen shows the picture in, the pictures sent and the rows of them compared.
    PictureArea ShownPictureArea() const { return area_; }
    uint64_t PicturesSent() const { return sent_; }
    uint64_t RowsCompared() const { return rowsCompared_; }
    // Where the picture is in the window, for the pointer's place in it.
    Letterbox ShownLetterbox() const;

  private:
    bool Accelerated() const { return window_.renderer != nullptr; }
    void Relayout(int32_t outWidth, int32_t outHeight, bool fitsByHand);
    bool LayOut();
    void Scale(uint32_t* out, int64_t pitchPixels, const PictureRect& r);
    bool SendWholeThroughSdl(SDL_Surface* out);
    SDL_Rect Fit(uint32_t* pixels, int64_t pitch, const PictureRect& r);
    bool SendToWindowPixels();
    bool SendToRenderer();
    bool SendChanges();
    bool SendPicture(DirectDrawSurface7& picture, bool& sent);
    // What the window system has for us moves into SDL's queue, stamped with the time now.
    void StampPendingEvents();
    // The event clock's time, for the notice drawn over the picture.
    uint32_t NoticeNow();

    GameWindow& window_;
    Pacing& pacing_;
    Notice& notice_;
    bool up_ = false;
    Scaling scaling_ = Scaling::Fit;
    bool vsync_ = false;
    int32_t width_ = 0, height_ = 0;  // the display mode's picture
    std::vector<uint16_t> shown_;     // what the screen shows
    Making shownMaking_;              // how it was drawn, for the next picture
    std::vector<uint8_t> rowsToCompare_;
    bool whole_ = false;                    // the screen shows all of it, and black around it
    int32_t outWidth_ = 0, outHeight_ = 0;  // the output the picture's place was worked out for
    PictureArea area_;
    bool fitted_ = false;  // the window's pixels filtered to the area, not a whole factor
    FitPlan fit_;
    FitScratch fitScratch_;
    DirectDrawSurface7* primary_ = nullptr;
    bool drawingPending_ = false;  // drawn onto the primary and not yet on the screen
    bool repaintPending_ = false;
    bool unseen_ = false;  // minimised or hidden
    bool missed_ = false;  // and a picture was not sent since
    std::vector<PictureRect> changes_;
    std::vector<uint32_t> scratch_;
    std::vector<SDL_Rect> rects_;
    uint64_t sent_ = 0;
    uint64_t rowsCompared_ = 0;
    uint64_t flipsBegun_ = 0;
    uint32_t flipBeganAt_ = 0;
};

}  // namespace Platform
