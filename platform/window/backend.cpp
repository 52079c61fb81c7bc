// SPDX-License-Identifier: MIT
// backend.cpp -- the window back end: the window, its screen, its events and the sound device as
// the platform's common parts ask for them, and the order they work in together
#include "platform/window/backend.h"

#include <memory>

#ifdef __EMSCRIPTEN__
#include "platform/window/browser/browser.h"
#endif
#include "platform/common/failure.h"
#include "platform/error.h"
#include "platform/session.h"

namespace Platform {

namespace {

#ifndef __EMSCRIPTEN__
// The longest wait for an event: one frame, so that a waiting game looks at the mouse at
// least as often as a playing one.
constexpr int32_t EventWaitMilliseconds = 1000 / 60;
#endif
// A window dragged or resized is written to the settings once it has rested this long.
constexpr uint32_t GeometryRestMs = 500;
// For this long after the window is made full screen or a window, the window manager places
// and sizes it: that is no change of the player's.
constexpr uint32_t PlacingMs = 1000;

// While the window shows as a window only for the desktop to place it, the pointer over it means
// nothing to the game: its motion is dropped, or the arrow would take its place from a window
// about to go full screen.
bool PlacingMotion(const GameWindow& window, const SDL_Event& event) {
    return window.Placing() && event.type == SDL_MOUSEMOTION;
}

// After a switch between full screen and a window, SDL puts the pointer back where it was; on
// Wayland, with the desktop's pointer hidden over the picture, it does so by locking the pointer
// in the window (KWin, GNOME), and the player could not get out with the mouse. SDL lets go of
// that lock when the pointer is shown: shown for a moment after the switch, it is left free.
// (Kept from locking at all, with SDL's warp emulation off or the pointer shown through the
// switch, GNOME 43's mutter left the window a window where it was asked for full screen, in
// every run of a third start on one desktop.)
void FreePointerAfterSwitch() {
    if (SDL_ShowCursor(SDL_QUERY) != SDL_DISABLE) return;
    SDL_ShowCursor(SDL_ENABLE);
    SDL_ShowCursor(SDL_DISABLE);
}

}  // namespace

WindowBackend::WindowBackend()
    : pacing_(systemClock_),
      screen_(window_, pacing_),
      events_(systemClock_, screen_, screen_.TheNotice()) {
#ifdef __EMSCRIPTEN__
    pacing_.RestInBatches(Browser::RestBatchFrames);
#endif
}

WindowBackend::~WindowBackend() = default;

void WindowBackend::UseClock(Clock& clock) {
    pacing_.UseClock(clock);
    events_.UseClock(clock);
}

// The sound device opens with the window, so that the first sound is not late. In a page it
// opens with the first sound after the player's first click or key (a browser allows sound no
// earlier), and the first frame does not wait for it.
int32_t WindowBackend::OpenWindow(const std::string& caption) {
    const int32_t handle = window_.Open(caption);
#ifndef __EMSCRIPTEN__
    mixer_.Start();
#endif
    return handle;
}

void WindowBackend::HideWindow() {
    window_.Hide();
}

void WindowBackend::ChangeWindowed(bool windowed) {
    if (window_.windowed == windowed) return;
    ThrowIfDisplayLost();
    window_.windowed = windowed;
    if (!screen_.Showing()) return;
    ApplyMode();
    if (!screen_.Repaint()) SdlFailure("SetWindowed", "presenting");
}

void WindowBackend::ChangeScaling(Scaling scaling) {
    screen_.ChangeScaling(scaling);
}

void WindowBackend::ChangeMouseMode(MouseMode mode) {
    events_.ChangeMouseMode(mode);
}

void WindowBackend::ChangeWindowGeometry(int32_t width, int32_t height, bool placed, int32_t x,
                                         int32_t y) {
    window_.KeepGeometry(SDL_Rect{x, y, width, height}, placed);
}

void WindowBackend::ShowDisplay(int32_t width, int32_t height) {
    ThrowIfDisplayLost();
    window_.Ready(width, height);
    const bool pixelsAfter = window_.PixelsAfterShowing();
    if (!pixelsAfter) screen_.Start(width, height);
    window_.Show(width, height, events_.Mode() == MouseMode::Relative);
    if (pixelsAfter) screen_.Start(width, height);
    events_.PictureShown();
    followPending_ = true;
    appliedAt_ = events_.Milliseconds();
}

void WindowBackend::ApplyMode() {
    window_.ApplyMode(screen_.Width(), screen_.Height());
    FreePointerAfterSwitch();
    appliedAt_ = events_.Milliseconds();
}

// The sound's closing fade begins while the window goes.
void WindowBackend::HideDisplay() {
    if (!window_.Sdl()) return;
    ThrowIfDisplayLost();
    settings_.WriteNow();
    mixer_.FadeOut();
    screen_.Stop();
    window_.TakeDown();
}

bool WindowBackend::RepaintScreen() {
    return screen_.Repaint();
}

void WindowBackend::ThrowIfDisplayLost() const {
    if (window_.ConnectionLost()) throw ::DisplayLost("the display went away");
}

void WindowBackend::PresentIfPrimary(DirectDrawSurface7& surface, const char* operation,
                                     bool throwOnFail) {
    ThrowIfDisplayLost();
    screen_.PresentIfPrimary(surface, operation, throwOnFail);
}

void WindowBackend::FinishVisibleDrawing(const char* operation) {
    screen_.FinishVisibleDrawing(operation);
}

void WindowBackend::ShowFlippedFrame(DirectDrawSurface7& front) {
    ThrowIfDisplayLost();
    if (screen_.Showing()) events_.Flipping();
    screen_.ShowFlippedFrame(front);
}

void WindowBackend::ForgetPrimary(const DirectDrawSurface7& surface) {
    screen_.ForgetPrimary(surface);
}

void WindowBackend::PumpEvents() {
    if (!window_.VideoStarted()) return;
    ThrowIfDisplayLost();
    if (window_.Placing()) {
        SDL_PumpEvents();
        SDL_FlushEvent(SDL_MOUSEMOTION);
    }
    events_.TakePending();
    AfterEvents();
}

void WindowBackend::AfterEvents() {
    const ScreenRequests asked = events_.TakeScreenRequests();
    if (asked.sight != ScreenRequests::Sight::Unchanged)
        screen_.ChangeSight(asked.sight == ScreenRequests::Sight::Shown);
    if (asked.soundLost) mixer_.DeviceLost();
    if (asked.repaint) screen_.NeedsRepaint();
    if (!screen_.Showing()) return;
    window_.RetryRelativeMouse();
    window_.SettlePlace();
    if (screen_.PicturesSent() > 0 && window_.AfterPicture(screen_.Width(), screen_.Height())) {
        FreePointerAfterSwitch();
        appliedAt_ = events_.Milliseconds();
        screen_.NeedsRepaint();
    }
    if (screen_.TheNotice().Ended(events_.Milliseconds())) screen_.NeedsRepaint();
#ifdef __EMSCRIPTEN__
    // In a page, Alt+Enter and F11 are the page's own full screen, and the canvas follows the
    // page's size.
    if (asked.switchWindowed) Browser::ToggleFullScreen();
    if (Browser::FitWindowToPage(window_.Sdl())) screen_.NeedsRepaint();
    if (const bool pads = Browser::PadsWanted(); pads != window_.PadsStarted()) {
        if (!pads) events_.ClosePads();
        window_.StartPads(pads);
        pacing_.RestInBatches(window_.PadsStarted() ? 1 : Browser::RestBatchFrames);
    }
    mixer_.RestIfSilent();
#endif
    if (asked.switchWindowed) {
        window_.windowed = !window_.windowed;
        ApplyMode();
        screen_.NeedsRepaint();
        const bool windowed = window_.windowed;
        settings_.Note([windowed](Settings& s) { s.windowed = windowed; }, events_.Milliseconds(),
                       0);
    }
    TakeChanges(asked);
    if (screen_.RepaintIsPending() && !screen_.Repaint()) SdlFailure("DoEvents", "presenting");
    FollowPointer();
}

// Looked at after the picture is sent, so that the letterbox is the one now on the screen; while
// the window is only being placed, the pointer over it is about to lie elsewhere on the picture.
void WindowBackend::FollowPointer() {
    if (!screen_.Showing() || window_.Placing() || screen_.PicturesSent() == 0) return;
    const Letterbox box = screen_.ShownLetterbox();
    SDL_Point place{};
    SDL_GetWindowPosition(window_.Sdl(), &place.x, &place.y);
    if (!followPending_ && box == followedBox_ && place.x == followedPlace_.x &&
        place.y == followedPlace_.y)
        return;
    followPending_ = false;
    followedBox_ = box;
    followedPlace_ = place;
    events_.FollowPointer(window_.Sdl());
}

void WindowBackend::TakeChanges(const ScreenRequests& asked) {
    const uint32_t now = events_.Milliseconds();
    SDL_Rect inside{};
    // Asked first, so that the window manager's own placing is not taken for the player's.
    const bool settled = now - appliedAt_ >= PlacingMs;
    if (asked.geometry && settled &&
        window_.GeometryChanged(screen_.Width(), screen_.Height(), inside))
        settings_.Note(
            [inside](Settings& s) {
                s.windowWidth = inside.w;
                s.windowHeight = inside.h;
                s.placed = true;
                s.windowX = inside.x;
                s.windowY = inside.y;
            },
            now, GeometryRestMs);
    bool maximised = false;
    if (asked.geometry && settled && window_.MaximisedChanged(maximised))
        settings_.Note([maximised](Settings& s) { s.maximised = maximised; }, now, GeometryRestMs);
    settings_.WriteWhenDue(now);
}

void WindowBackend::FollowNotice(const std::string& text, uint32_t lasting) {
    screen_.TheNotice().Follow(text, events_.Milliseconds(), lasting);
    screen_.NeedsRepaint();
}

void WindowBackend::EndNotice(const std::string& text) {
    screen_.TheNotice().Hide(text, events_.Milliseconds());
    screen_.NeedsRepaint();
}

void WindowBackend::ChangeKept(const std::function<void(Settings&)>& change) {
    settings_.Note(change, events_.Milliseconds(), 0);
}

void WindowBackend::ChangeSoundLevel(const SoundLevel& level) {
    mixer_.SetLevel(level);
}

SoundLevel WindowBackend::SoundLevelNow() const {
    return mixer_.Level();
}

void WindowBackend::KeepSettings(const std::string& path, const Settings& kept) {
    settings_.Keep(path, kept);
    window_.KeepMaximised(kept.maximised);
    events_.UseBindings(Bindings(kept.bindings));
}

Settings WindowBackend::KeptSettings() const {
    return settings_.Kept();
}

void WindowBackend::TakeEvents() {
    if (!window_.TakenDown()) PumpEvents();
}

void WindowBackend::AwaitEvent() {
    if (!window_.VideoStarted() || window_.TakenDown()) return;
    ThrowIfDisplayLost();
    events_.Awaited();
    screen_.FinishVisibleDrawing("WaitForEvent");
    SDL_Event event;
#ifdef __EMSCRIPTEN__
    // SDL's own wait looks again every millisecond in a page; the page's rest ends with the
    // player's event instead, and lasts as long as a rest between frames.
    bool got = SDL_PollEvent(&event) != 0;
    if (!got) {
        Clock& clock = pacing_.TheClock();
        clock.RestUntil(clock.Now() + pacing_.RestBatch() * int64_t{1'000'000'000} / 60);
        got = SDL_PollEvent(&event) != 0;
    }
#else
    events_.UpdatePads();
    const bool got = SDL_WaitEventTimeout(&event, EventWaitMilliseconds) != 0;
#endif
    if (got && !PlacingMotion(window_, event)) events_.Handle(event);
    AfterEvents();
}

bool WindowBackend::ReadPlayerMouse(DIMOUSESTATE& state, bool& closing) {
    screen_.FinishVisibleDrawing("GetDeviceStateMouse");
    PumpEvents();
    state = events_.TakeRead();
    closing = events_.Closing();
    return true;
}

void WindowBackend::HandRead(DIMOUSESTATE& read, bool fromPlayer) {
    events_.Hand(read, fromPlayer);
}

void WindowBackend::MouseAcquired() {
    events_.MouseAcquired();
    followPending_ = true;
}

bool WindowBackend::PlaySound(const char* gameFileName) {
    return mixer_.Play(gameFileName);
}

void WindowBackend::ShowErrorBox(const std::string& message) {
    screen_.Stop();
    window_.ShowErrorBox(message);
}

std::unique_ptr<Backend> MakeWindowBackend() {
    return std::make_unique<WindowBackend>();
}

}  // namespace Platform
