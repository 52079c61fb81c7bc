// SPDX-License-Identifier: MIT
// screen.cpp -- the player's screen: what it shows, the changes sent to it, drawing onto it, the
// flip
#include "platform/screen/screen.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/ddraw.h"
#include "platform/draw/draw.h"
#include "platform/failure.h"
#include "platform/input/input.h"
#include "platform/screen/fit.h"
#include "platform/screen/notice.h"
#include "platform/screen/window.h"
#include "platform/system.h"

namespace Platform {

namespace {

struct Screen {
    bool up = false;  // between StartScreen and StopScreen
    Scaling scaling = Scaling::Fit;
    bool vsync = false;
    int32_t width = 0, height = 0;  // the display mode's picture
    std::vector<uint16_t> shown;    // what the screen shows
    Making shownMaking;             // how it was drawn, for the next picture
    std::vector<uint8_t> rowsToCompare;
    bool whole = false;                   // the screen shows all of it, and black around it
    int32_t outWidth = 0, outHeight = 0;  // the output the picture's place was worked out for
    PictureArea area;
    bool fitted = false;  // the window's pixels filtered to the area, not a whole factor
    FitPlan fit;
    FitScratch fitScratch;
    DirectDrawSurface7* primary = nullptr;
    bool drawingPending = false;  // drawn onto the primary and not yet on the screen
    bool repaintPending = false;
    std::vector<PictureRect> changes;
    std::vector<uint32_t> scratch;
    std::vector<SDL_Rect> rects;
    uint64_t sent = 0;
    uint64_t rowsCompared = 0;
};

Screen screen;

bool Accelerated() {
    return Window().renderer != nullptr;
}

bool DisplayShowing() {
    return screen.up && DisplayIsUp();
}

// A browser's canvas holds its bytes as red, green, blue, alpha: the same words with red and
// blue changed over, once the frame's part is in place.
bool RedBlueSwapped(const SDL_Surface* s) {
    return s->format->format == SDL_PIXELFORMAT_BGR888;
}

bool ThirtyTwoBit(const SDL_Surface* s) {
    return s->format->format == SDL_PIXELFORMAT_RGB888 ||
           s->format->format == SDL_PIXELFORMAT_ARGB8888 || RedBlueSwapped(s);
}

// The picture's place on an output of this size; a new one is painted whole.
void Relayout(int32_t outWidth, int32_t outHeight, bool fitsByHand) {
    if (outWidth == screen.outWidth && outHeight == screen.outHeight) return;
    screen.outWidth = outWidth;
    screen.outHeight = outHeight;
    screen.area = FitPicture(outWidth, outHeight, screen.width, screen.height,
                             screen.scaling == Scaling::Whole);
    const PictureArea& a = screen.area;
    screen.fitted = fitsByHand && a.factor >= 1 &&
                    (a.width != screen.width * a.factor || a.height != screen.height * a.factor);
    if (screen.fitted)
        screen.fit = MakeFitPlan(screen.width, screen.height, a.factor, a.width, a.height);
    screen.whole = false;
}

// The output as it is now, before anything is chosen to be sent: a window resized since the
// last picture is painted whole.
bool LayOut() {
    auto& w = Window();
    if (w.renderer) {
        int outWidth = 0, outHeight = 0;
        if (SDL_GetRendererOutputSize(w.renderer.get(), &outWidth, &outHeight) != 0) return false;
        Relayout(outWidth, outHeight, false);
        return true;
    }
    SDL_Surface* out = SDL_GetWindowSurface(w.window.get());
    if (!out) return false;
    Relayout(out->w, out->h, ThirtyTwoBit(out));
    return true;
}

// Part r of the picture, enlarged, into out: where its top left goes.
void Scale(uint32_t* out, int64_t pitchPixels, const PictureRect& r) {
    ScaleRect(out, pitchPixels,
              screen.shown.data() + static_cast<int64_t>(r.top) * screen.width + r.left,
              screen.width, r.right - r.left, r.bottom - r.top, screen.area.factor, screen.scratch);
}

// Any other pixel format, or a picture shrunk to fit: SDL's own copy, whole.
bool SendWholeThroughSdl(SDL_Surface* out) {
    SurfaceHandle view(SDL_CreateRGBSurfaceWithFormatFrom(screen.shown.data(), screen.width,
                                                          screen.height, 16, screen.width * 2,
                                                          SDL_PIXELFORMAT_RGB565));
    SDL_Rect to{screen.area.x, screen.area.y, screen.area.width, screen.area.height};
    SDL_Rect notice{};
    return view && SDL_BlitScaled(view.get(), nullptr, out, &to) == 0 &&
           DrawNoticeOnto(out, screen.area, screen.height, notice) &&
           SDL_UpdateWindowSurface(Window().window.get()) == 0;
}

// Part r of the picture fitted: the part of the letterbox it reaches, filter's neighbours and
// all, into the window's pixels; returns that part's place in the window.
SDL_Rect Fit(uint32_t* pixels, int64_t pitch, const PictureRect& r) {
    const PictureRect reach = FitReach(screen.fit, r);
    FitRect(screen.fit, pixels + screen.area.y * pitch + screen.area.x, pitch, screen.shown.data(),
            screen.width, reach, screen.fitScratch);
    return SDL_Rect{screen.area.x + reach.left, screen.area.y + reach.top, reach.right - reach.left,
                    reach.bottom - reach.top};
}

bool SendToWindowPixels() {
    SDL_Window* window = Window().window.get();
    SDL_Surface* out = SDL_GetWindowSurface(window);
    if (!out) {
        if (!*SDL_GetError())
            SDL_SetError("the window has no pixels of its own on SDL's %s driver",
                         SDL_GetCurrentVideoDriver());
        return false;
    }
    if (screen.area.width <= 0) return true;  // nothing of the window to be seen
    const bool all = !screen.whole;
    if (all && SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 0, 0, 0)) != 0) return false;
    if (!ThirtyTwoBit(out) || screen.area.factor < 1) return SendWholeThroughSdl(out);
    if (SDL_MUSTLOCK(out) && SDL_LockSurface(out) != 0) return false;
    const int32_t k = screen.area.factor;
    const int64_t pitch = out->pitch / 4;
    auto* pixels = static_cast<uint32_t*>(out->pixels);
    screen.rects.clear();
    // The notice is blended over the picture: the picture under it is drawn again first.
    const SDL_Rect noticeArea = NoticeArea(screen.area, screen.height);
    if (!all && noticeArea.w > 0)
        screen.changes.push_back(
            PictureUnder(screen.area, screen.width, screen.height, noticeArea));
    for (const PictureRect& r : screen.changes) {
        if (screen.fitted) {
            screen.rects.push_back(Fit(pixels, pitch, r));
            continue;
        }
        const SDL_Rect to{screen.area.x + r.left * k, screen.area.y + r.top * k,
                          (r.right - r.left) * k, (r.bottom - r.top) * k};
        Scale(pixels + to.y * pitch + to.x, pitch, r);
        screen.rects.push_back(to);
    }
    if (RedBlueSwapped(out))
        for (const SDL_Rect& r : screen.rects)
            SwapRedBlue(pixels + static_cast<int64_t>(r.y) * pitch + r.x, pitch, r.w, r.h);
    if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
    SDL_Rect notice{};
    if (!DrawNoticeOnto(out, screen.area, screen.height, notice)) return false;
    if (notice.w > 0) screen.rects.push_back(notice);
    if (all) return SDL_UpdateWindowSurface(window) == 0;
    return SDL_UpdateWindowSurfaceRects(window, screen.rects.data(),
                                        static_cast<int>(screen.rects.size())) == 0;
}

// The texture holds the picture enlarged by the whole factor; the card fits it to the
// letterbox with linear filtering.
bool SendToRenderer() {
    auto& w = Window();
    if (screen.area.width <= 0) return true;
    // A picture shrunk to fit a small window is shrunk by the card from its own size.
    const int32_t k = std::max(screen.area.factor, 1);
    int textureWidth = 0, textureHeight = 0;
    if (w.texture &&
        SDL_QueryTexture(w.texture.get(), nullptr, nullptr, &textureWidth, &textureHeight) != 0)
        return false;
    if (!w.texture || textureWidth != screen.width * k || textureHeight != screen.height * k) {
        w.texture.reset(SDL_CreateTexture(w.renderer.get(), SDL_PIXELFORMAT_RGB888,
                                          SDL_TEXTUREACCESS_STREAMING, screen.width * k,
                                          screen.height * k));
        if (!w.texture || SDL_SetTextureBlendMode(w.texture.get(), SDL_BLENDMODE_NONE) != 0 ||
            SDL_SetTextureScaleMode(w.texture.get(), SDL_ScaleModeLinear) != 0)
            return false;
        screen.whole = false;
    }
    if (!screen.whole) screen.changes.assign(1, PictureRect{0, 0, screen.width, screen.height});
    for (const PictureRect& r : screen.changes) {
        SDL_Rect part{r.left * k, r.top * k, (r.right - r.left) * k, (r.bottom - r.top) * k};
        void* texels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(w.texture.get(), &part, &texels, &pitch) != 0) return false;
        Scale(static_cast<uint32_t*>(texels), pitch / 4, r);
        SDL_UnlockTexture(w.texture.get());
    }
    const SDL_Rect to{screen.area.x, screen.area.y, screen.area.width, screen.area.height};
    if (SDL_SetRenderDrawColor(w.renderer.get(), 0, 0, 0, 255) != 0 ||
        SDL_RenderClear(w.renderer.get()) != 0 ||
        SDL_RenderCopy(w.renderer.get(), w.texture.get(), nullptr, &to) != 0 ||
        !DrawNoticeWith(w.renderer.get(), screen.area, screen.height))
        return false;
    SDL_RenderPresent(w.renderer.get());
    return true;
}

// screen.changes (in the picture, already in `shown`) reach the screen: all of it when the
// screen does not show the whole picture. A picture shown again (after an exposure, say) is
// no new one to space from the others.
bool SendChanges() {
    SDL_ClearError();
    if (!LayOut()) return false;
    if (!screen.whole) screen.changes.assign(1, PictureRect{0, 0, screen.width, screen.height});
    const bool ok = Accelerated() ? SendToRenderer() : SendToWindowPixels();
    screen.whole = ok;
    if (ok) ++screen.sent;
    return ok;
}

// The picture's changes reach the screen; sent says whether anything changed.
bool SendPicture(DirectDrawSurface7& picture, bool& sent) {
    sent = false;
    // Drawn by the same calls as what the screen shows, a row can differ only where the calls
    // that differ drew.
    const Making& made = SurfaceAccess::MakingOf(picture);
    const bool onlySome =
        RowsThatMayDiffer(made, screen.shownMaking, screen.height, screen.rowsToCompare);
    screen.rowsCompared += static_cast<uint64_t>(FindChanges(
        picture, screen.shown, screen.changes, onlySome ? &screen.rowsToCompare : nullptr));
    screen.shownMaking = made;
    const bool drawing = screen.primary == &picture && screen.drawingPending;
    if (drawing) screen.drawingPending = false;
    if (!LayOut()) return false;
    if (screen.whole && screen.changes.empty()) return true;
    sent = true;
    if (!SendChanges()) return false;
    NotePicture(drawing);
    return true;
}

}  // namespace

void StartScreen(int32_t width, int32_t height) {
    auto& w = Window();
    screen.up = true;
    screen.width = width;
    screen.height = height;
    screen.shown.assign(static_cast<size_t>(width) * height, 0);
    screen.shownMaking = Making{};
    screen.whole = false;
    screen.outWidth = screen.outHeight = 0;
    screen.drawingPending = screen.repaintPending = false;
    if (!w.renderer) w.renderer = MakeRenderer(w.window.get(), screen.vsync);
    w.texture.reset();
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(w.window.get());
    const int32_t hertz =
        display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
    StartPacing(screen.vsync, hertz);
}

void StopScreen() {
    screen.up = false;
    screen.drawingPending = screen.repaintPending = false;
}

void ResetScreen() {
    screen = Screen{};
}

void ForgetPrimary(const DirectDrawSurface7& surface) {
    if (screen.primary == &surface) {
        screen.primary = nullptr;
        screen.drawingPending = false;
    }
}

bool RepaintScreen() {
    if (!DisplayShowing()) return true;
    screen.repaintPending = false;
    screen.whole = false;
    return SendChanges();
}

void ScreenNeedsRepaint() {
    screen.repaintPending = true;
}

bool RepaintIsPending() {
    return screen.repaintPending;
}

void PresentIfPrimary(DirectDrawSurface7& surface, const char* operation, bool throwOnFail) {
    if (!surface.IsPrimary() || !DisplayShowing()) return;
    StampPendingEvents();
    screen.primary = &surface;
    screen.drawingPending = true;
    if (!MayPresentNow()) return;  // it goes with the next picture, before the game next waits
    bool sent = false;
    if (!SendPicture(surface, sent) && throwOnFail) SdlFailure(operation, "presenting");
}

void FinishVisibleDrawing(const char* operation) {
    if (!screen.drawingPending || !screen.primary || !DisplayShowing()) return;
    WaitForPictureGap();
    bool sent = false;
    if (!SendPicture(*screen.primary, sent)) SdlFailure(operation, "presenting");
}

void ShowFlippedFrame(DirectDrawSurface7& front) {
    if (DisplayShowing()) {
        SleepUntil(FlipShowTime());
        screen.primary = &front;
        bool sent = false;
        if (!SendPicture(front, sent)) SdlFailure("Flip", "presenting");
        FlipShown(sent);
        StampPendingEvents();
    }
    NoteFlip(front);
}

Letterbox ShownLetterbox() {
    Letterbox box;
    if (!screen.up || !Window().window) return box;
    box.area = screen.area;
    box.pictureWidth = screen.width;
    box.pictureHeight = screen.height;
    box.outWidth = screen.outWidth;
    box.outHeight = screen.outHeight;
    SDL_GetWindowSize(Window().window.get(), &box.windowWidth, &box.windowHeight);
    return box;
}

PictureArea ShownPictureArea() {
    return screen.area;
}

uint64_t PicturesSentSoFar() {
    return screen.sent;
}

uint64_t RowsComparedSoFar() {
    return screen.rowsCompared;
}

void ChangeScaling(Scaling scaling) {
    if (screen.scaling == scaling) return;
    screen.scaling = scaling;
    screen.outWidth = screen.outHeight = 0;  // laid out afresh with the next picture
    if (!RepaintScreen()) SdlFailure("SetScaling", "presenting");
}

}  // namespace Platform
