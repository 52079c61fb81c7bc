// SPDX-License-Identifier: MIT
// screen.cpp -- the player's screen: what it shows, the changes sent to it, drawing onto it, the
// flip
#include "platform/window/screen/screen.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/common/draw/draw.h"
#include "platform/common/failure.h"
#include "platform/ddraw.h"
#include "platform/error.h"
#include "platform/window/screen/convert.h"
#include "platform/window/screen/notice.h"
#include "platform/window/screen/scale.h"

namespace Platform {

namespace {

// A browser's canvas holds its bytes as red, green, blue, alpha: the same words with red and
// blue changed over, once the frame's part is in place.
bool RedBlueSwapped(const SDL_Surface* s) {
    return s->format->format == SDL_PIXELFORMAT_BGR888;
}

bool ThirtyTwoBit(const SDL_Surface* s) {
    return s->format->format == SDL_PIXELFORMAT_RGB888 ||
           s->format->format == SDL_PIXELFORMAT_ARGB8888 || RedBlueSwapped(s);
}

}  // namespace

// The picture's place on an output of this size; a new one is painted whole.
void Screen::Relayout(int32_t outWidth, int32_t outHeight, bool fitsByHand) {
    if (outWidth == outWidth_ && outHeight == outHeight_) return;
    outWidth_ = outWidth;
    outHeight_ = outHeight;
    area_ = FitPicture(outWidth, outHeight, width_, height_, scaling_ == Scaling::Whole);
    const PictureArea& a = area_;
    fitted_ = fitsByHand && a.factor >= 1 &&
              (a.width != width_ * a.factor || a.height != height_ * a.factor);
    if (fitted_) fit_ = MakeFitPlan(width_, height_, a.factor, a.width, a.height);
    whole_ = false;
}

// The output as it is now, before anything is chosen to be sent: a window resized since the
// last picture is painted whole.
bool Screen::LayOut() {
    GameWindow& w = window_;
    if (w.renderer) {
        int outWidth = 0, outHeight = 0;
        if (SDL_GetRendererOutputSize(w.renderer.get(), &outWidth, &outHeight) != 0) return false;
        Relayout(outWidth, outHeight, false);
        return true;
    }
    SDL_Surface* out = SDL_GetWindowSurface(w.Sdl());
    if (!out) return false;
    Relayout(out->w, out->h, ThirtyTwoBit(out));
    return true;
}

// Part r of the picture, enlarged, into out: where its top left goes.
void Screen::Scale(uint32_t* out, int64_t pitchPixels, const PictureRect& r) {
    ScaleRect(out, pitchPixels, shown_.data() + static_cast<int64_t>(r.top) * width_ + r.left,
              width_, r.right - r.left, r.bottom - r.top, area_.factor, scratch_);
}

// Any other pixel format, or a picture shrunk to fit: SDL's own copy, whole.
bool Screen::SendWholeThroughSdl(SDL_Surface* out) {
    SurfaceHandle view(SDL_CreateRGBSurfaceWithFormatFrom(shown_.data(), width_, height_, 16,
                                                          width_ * 2, SDL_PIXELFORMAT_RGB565));
    SDL_Rect to{area_.x, area_.y, area_.width, area_.height};
    SDL_Rect notice{};
    return view && SDL_BlitScaled(view.get(), nullptr, out, &to) == 0 &&
           notice_.DrawOnto(out, area_, height_, NoticeNow(), notice) &&
           SDL_UpdateWindowSurface(window_.Sdl()) == 0;
}

// Part r of the picture fitted: the part of the letterbox it reaches, filter's neighbours and
// all, into the window's pixels; returns that part's place in the window.
SDL_Rect Screen::Fit(uint32_t* pixels, int64_t pitch, const PictureRect& r) {
    const PictureRect reach = FitReach(fit_, r);
    FitRect(fit_, pixels + area_.y * pitch + area_.x, pitch, shown_.data(), width_, reach,
            fitScratch_);
    return SDL_Rect{area_.x + reach.left, area_.y + reach.top, reach.right - reach.left,
                    reach.bottom - reach.top};
}

bool Screen::SendToWindowPixels() {
    SDL_Window* window = window_.Sdl();
    SDL_Surface* out = SDL_GetWindowSurface(window);
    if (!out) {
        if (!*SDL_GetError())
            SDL_SetError("the window has no pixels of its own on SDL's %s driver",
                         SDL_GetCurrentVideoDriver());
        return false;
    }
    if (area_.width <= 0) return true;  // nothing of the window to be seen
    const bool all = !whole_;
    if (all && SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 0, 0, 0)) != 0) return false;
    if (!ThirtyTwoBit(out) || area_.factor < 1) return SendWholeThroughSdl(out);
    if (SDL_MUSTLOCK(out) && SDL_LockSurface(out) != 0) return false;
    const int32_t k = area_.factor;
    const int64_t pitch = out->pitch / 4;
    auto* pixels = static_cast<uint32_t*>(out->pixels);
    rects_.clear();
    // The notice is blended over the picture: the picture under it is drawn again first.
    const SDL_Rect noticeArea = notice_.Area(area_, height_, NoticeNow());
    if (!all && noticeArea.w > 0)
        changes_.push_back(PictureUnder(area_, width_, height_, noticeArea));
    for (const PictureRect& r : changes_) {
        if (fitted_) {
            rects_.push_back(Fit(pixels, pitch, r));
            continue;
        }
        const SDL_Rect to{area_.x + r.left * k, area_.y + r.top * k, (r.right - r.left) * k,
                          (r.bottom - r.top) * k};
        Scale(pixels + to.y * pitch + to.x, pitch, r);
        rects_.push_back(to);
    }
    if (RedBlueSwapped(out))
        for (const SDL_Rect& r : rects_)
            SwapRedBlue(pixels + static_cast<int64_t>(r.y) * pitch + r.x, pitch, r.w, r.h);
    if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
    SDL_Rect notice{};
    if (!notice_.DrawOnto(out, area_, height_, NoticeNow(), notice)) return false;
    if (notice.w > 0) rects_.push_back(notice);
    if (all) return SDL_UpdateWindowSurface(window) == 0;
    return SDL_UpdateWindowSurfaceRects(window, rects_.data(), static_cast<int>(rects_.size())) ==
           0;
}

// The texture holds the picture enlarged by the whole factor; the card fits it to the
// letterbox with linear filtering.
bool Screen::SendToRenderer() {
    GameWindow& w = window_;
    if (area_.width <= 0) return true;
    // A picture shrunk to fit a small window is shrunk by the card from its own size.
    const int32_t k = std::max(area_.factor, 1);
    int textureWidth = 0, textureHeight = 0;
    if (w.texture &&
        SDL_QueryTexture(w.texture.get(), nullptr, nullptr, &textureWidth, &textureHeight) != 0)
        return false;
    if (!w.texture || textureWidth != width_ * k || textureHeight != height_ * k) {
        w.texture.reset(SDL_CreateTexture(w.renderer.get(), SDL_PIXELFORMAT_RGB888,
                                          SDL_TEXTUREACCESS_STREAMING, width_ * k, height_ * k));
        if (!w.texture || SDL_SetTextureBlendMode(w.texture.get(), SDL_BLENDMODE_NONE) != 0 ||
            SDL_SetTextureScaleMode(w.texture.get(), SDL_ScaleModeLinear) != 0)
            return false;
        whole_ = false;
    }
    if (!whole_) changes_.assign(1, PictureRect{0, 0, width_, height_});
    for (const PictureRect& r : changes_) {
        SDL_Rect part{r.left * k, r.top * k, (r.right - r.left) * k, (r.bottom - r.top) * k};
        void* texels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(w.texture.get(), &part, &texels, &pitch) != 0) return false;
        Scale(static_cast<uint32_t*>(texels), pitch / 4, r);
        SDL_UnlockTexture(w.texture.get());
    }
    const SDL_Rect to{area_.x, area_.y, area_.width, area_.height};
    if (SDL_SetRenderDrawColor(w.renderer.get(), 0, 0, 0, 255) != 0 ||
        SDL_RenderClear(w.renderer.get()) != 0 ||
        SDL_RenderCopy(w.renderer.get(), w.texture.get(), nullptr, &to) != 0 ||
        !notice_.DrawWith(w.renderer.get(), area_, height_, NoticeNow()))
        return false;
    SDL_RenderPresent(w.renderer.get());
    return true;
}

// changes_ (in the picture, already in `shown`) reach the screen: all of it when the
// screen does not show the whole picture. A picture shown again (after an exposure, say) is
// no new one to space from the others.
bool Screen::SendChanges() {
    if (unseen_) return true;
    SDL_ClearError();
    if (!LayOut()) return false;
    if (!whole_) changes_.assign(1, PictureRect{0, 0, width_, height_});
    const bool ok = Accelerated() ? SendToRenderer() : SendToWindowPixels();
    whole_ = ok;
    if (ok) ++sent_;
    return ok;
}

// The picture's changes reach the screen; sent says whether anything changed.
bool Screen::SendPicture(DirectDrawSurface7& picture, bool& sent) {
    sent = false;
    // Nobody sees it: not even compared with the one shown, which stays as it is, with how it
    // was drawn, until the window is seen again.
    if (unseen_) {
        if (primary_ == &picture) drawingPending_ = false;
        missed_ = true;
        return true;
    }
    missed_ = false;
    // Drawn by the same calls as what the screen shows, a row can differ only where the calls
    // that differ drew.
    const Making& made = SurfaceAccess::MakingOf(picture);
    const bool onlySome = RowsThatMayDiffer(made, shownMaking_, height_, rowsToCompare_);
    rowsCompared_ += static_cast<uint64_t>(
        FindChanges(picture, shown_, changes_, onlySome ? &rowsToCompare_ : nullptr));
    shownMaking_ = made;
    const bool drawing = primary_ == &picture && drawingPending_;
    if (drawing) drawingPending_ = false;
    if (!LayOut()) return false;
    if (whole_ && changes_.empty()) return true;
    sent = true;
    if (!SendChanges()) return false;
    pacing_.NotePicture(drawing);
    return true;
}

void Screen::Start(int32_t width, int32_t height) {
    GameWindow& w = window_;
    up_ = true;
    width_ = width;
    height_ = height;
    shown_.assign(static_cast<size_t>(width) * height, 0);
    shownMaking_ = Making{};
    whole_ = false;
    outWidth_ = outHeight_ = 0;
    drawingPending_ = repaintPending_ = false;
    unseen_ = missed_ = false;
    if (!w.renderer) w.renderer = MakeRenderer(w.Sdl(), vsync_);
    w.texture.reset();
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(w.Sdl());
    const int32_t hertz =
        display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
    pacing_.Start(vsync_, hertz);
}

void Screen::Stop() {
    up_ = false;
    drawingPending_ = repaintPending_ = false;
}

void Screen::ForgetPrimary(const DirectDrawSurface7& surface) {
    if (primary_ == &surface) {
        primary_ = nullptr;
        drawingPending_ = false;
    }
}

bool Screen::Repaint() {
    if (!up_) return true;
    repaintPending_ = false;
    if (unseen_) return true;
    whole_ = false;
    // Pictures went unsent while the window was out of sight: the latest one, whole.
    if (missed_ && primary_) {
        missed_ = false;
        bool sent = false;
        return SendPicture(*primary_, sent);
    }
    return SendChanges();
}

void Screen::ChangeSight(bool seen) {
    if (seen == !unseen_) return;
    unseen_ = !seen;
    // What the window showed may be gone: it is painted whole.
    if (seen) {
        whole_ = false;
        repaintPending_ = true;
    }
}

void Screen::PresentIfPrimary(DirectDrawSurface7& surface, const char* operation,
                              bool throwOnFail) {
    if (window_.ConnectionLost()) throw ::DisplayLost("the display went away");
    if (!surface.IsPrimary() || !up_) return;
    StampPendingEvents();
    primary_ = &surface;
    drawingPending_ = true;
    if (!pacing_.MayPresentNow())
        return;  // it goes with the next picture, before the game next waits
    bool sent = false;
    if (!SendPicture(surface, sent) && throwOnFail) SdlFailure(operation, "presenting");
}

void Screen::FinishVisibleDrawing(const char* operation) {
    if (!drawingPending_ || !primary_ || !up_) return;
    if (unseen_) {
        drawingPending_ = false;
        missed_ = true;
        return;
    }
    pacing_.WaitForPictureGap();
    bool sent = false;
    if (!SendPicture(*primary_, sent)) SdlFailure(operation, "presenting");
}

void Screen::Flip(DirectDrawSurface7& front) {
    if (window_.ConnectionLost()) throw ::DisplayLost("the display went away");
    if (up_) {
        flipBeganAt_ = NoticeNow();
        ++flipsBegun_;
        pacing_.SleepUntil(pacing_.FlipShowTime());
        primary_ = &front;
        bool sent = false;
        if (!SendPicture(front, sent)) SdlFailure("Flip", "presenting");
        pacing_.FlipShown(sent);
        StampPendingEvents();
        // A rest waits for the player: one who acted while the flip waited is heard first.
        if (!window_.VideoStarted() || !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
            pacing_.RestIfQuiet();
    }
}

void Screen::SetScaling(Scaling scaling) {
    if (scaling_ == scaling) return;
    scaling_ = scaling;
    outWidth_ = outHeight_ = 0;  // laid out afresh with the next picture
    if (!Repaint()) SdlFailure("SetScaling", "presenting");
}

Letterbox Screen::ShownLetterbox() const {
    Letterbox box;
    if (!up_ || !window_.Sdl()) return box;
    box.area = area_;
    box.pictureWidth = width_;
    box.pictureHeight = height_;
    box.outWidth = outWidth_;
    box.outHeight = outHeight_;
    SDL_GetWindowSize(window_.Sdl(), &box.windowWidth, &box.windowHeight);
    return box;
}

uint32_t Screen::NoticeNow() {
    return pacing_.TheClock().EventMilliseconds();
}

// Done at every picture shown, so that a click made during an animation, which reads no mouse,
// carries its own time; the events stay in SDL's queue for the next read.
void Screen::StampPendingEvents() {
    if (window_.VideoStarted()) SDL_PumpEvents();
}

}  // namespace Platform
