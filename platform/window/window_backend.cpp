// SPDX-License-Identifier: MIT
// window_backend.cpp -- the window back end: its window, screen, events and sound device made
// and handed to the session, and what they do together in the order they do it
#include "platform/window/window_backend.h"

#include <memory>

#ifdef __EMSCRIPTEN__
#include "platform/window/browser/browser.h"
#endif
#include "platform/common/failure.h"
#include "platform/error.h"
#include "platform/session.h"
#include "platform/window/screen/error_box.h"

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
    : pacing(systemClock), screen(window, pacing, notice), events(systemClock, screen, notice) {
#ifdef __EMSCRIPTEN__
    pacing.RestInBatches(Browser::RestBatchFrames);
#endif
}

WindowBackend::~WindowBackend() = default;

void WindowBackend::UseClock(Clock& clock) {
    pacing.UseClock(clock);
    events.UseClock(clock);
}

// The sound device opens with the window, so that the first sound is not late. In a page it
// opens with the first sound after the player's first click or key (a browser allows sound no
// earlier), and the first frame does not wait for it.
int32_t WindowBackend::CreateGameWindow(const std::string& caption) {
    const int32_t handle = window.Open(caption);
#ifndef __EMSCRIPTEN__
    // In a page only when the player asks for it (Browser::PadsWanted): a page that listens
    // for gamepads makes the browser look for them sixty times a second.
    pads.Start(true);
    mixer.Start();
#endif
    return handle;
}

void WindowBackend::SetWindowed(bool windowed) {
    if (window.windowed == windowed) return;
    ThrowIfDisplayLost();
    window.windowed = windowed;
    if (!screen.Showing()) return;
    ApplyMode();
    if (!screen.Repaint()) SdlFailure("SetWindowed", "presenting");
}

void WindowBackend::SetDisplayMode(int32_t width, int32_t height) {
    ThrowIfDisplayLost();
    window.Ready(width, height);
    const bool pixelsAfter = window.PixelsAfterShowing();
    if (!pixelsAfter) screen.Start(width, height);
    window.Show(width, height, events.Mode() == MouseMode::Relative);
    if (pixelsAfter) screen.Start(width, height);
    events.PictureShown();
    followPending_ = true;
    appliedAt_ = events.Milliseconds();
}

void WindowBackend::ApplyMode() {
    window.ApplyMode(screen.Width(), screen.Height());
    FreePointerAfterSwitch();
    appliedAt_ = events.Milliseconds();
}

// The sound's closing fade begins while the window goes.
void WindowBackend::RestoreDisplayMode() {
    if (!window.Sdl()) return;
    ThrowIfDisplayLost();
    settings.WriteNow();
    mixer.FadeOut();
    screen.Stop();
    window.TakeDown();
}

void WindowBackend::ThrowIfDisplayLost() const {
    if (window.ConnectionLost()) throw ::DisplayLost("the display went away");
}

void WindowBackend::PumpEvents() {
    if (!window.VideoStarted()) return;
    ThrowIfDisplayLost();
    if (window.Placing()) {
        SDL_PumpEvents();
        SDL_FlushEvent(SDL_MOUSEMOTION);
    }
    events.TakePending();
    AfterEvents();
}

void WindowBackend::AfterEvents() {
    const ScreenRequests asked = events.TakeScreenRequests();
    if (asked.sight != ScreenRequests::Sight::Unchanged)
        screen.ChangeSight(asked.sight == ScreenRequests::Sight::Shown);
    if (asked.soundLost) mixer.DeviceLost();
    if (asked.repaint) screen.NeedsRepaint();
    if (!screen.Showing()) return;
    window.RetryRelativeMouse();
    window.SettlePlace();
    if (screen.PicturesSent() > 0 && window.AfterPicture(screen.Width(), screen.Height())) {
        FreePointerAfterSwitch();
        appliedAt_ = events.Milliseconds();
        screen.NeedsRepaint();
    }
    if (notice.Ended(events.Milliseconds())) screen.NeedsRepaint();
#ifdef __EMSCRIPTEN__
    // In a page, Alt+Enter and F11 are the page's own full screen, and the canvas follows the
    // page's size.
    if (asked.switchWindowed) Browser::ToggleFullScreen();
    if (Browser::FitWindowToPage(window.Sdl())) screen.NeedsRepaint();
    if (const bool wanted = Browser::PadsWanted(); wanted != pads.Started()) {
        if (!wanted) events.ClosePads();
        pads.Start(wanted);
        pacing.RestInBatches(pads.Started() ? 1 : Browser::RestBatchFrames);
    }
    mixer.RestIfSilent();
#endif
    if (asked.switchWindowed) {
        window.windowed = !window.windowed;
        ApplyMode();
        screen.NeedsRepaint();
        const bool windowed = window.windowed;
        settings.Note([windowed](Settings& s) { s.windowed = windowed; }, events.Milliseconds(), 0);
    }
    TakeChanges(asked);
    if (screen.RepaintIsPending() && !screen.Repaint()) SdlFailure("DoEvents", "presenting");
    FollowPointer();
}

// Looked at after the picture is sent, so that the letterbox is the one now on the screen; while
// the window is only being placed, the pointer over it is about to lie elsewhere on the picture.
void WindowBackend::FollowPointer() {
    if (!screen.Showing() || window.Placing() || screen.PicturesSent() == 0) return;
    const Letterbox box = screen.ShownLetterbox();
    SDL_Point place{};
    SDL_GetWindowPosition(window.Sdl(), &place.x, &place.y);
    if (!followPending_ && box == followedBox_ && place.x == followedPlace_.x &&
        place.y == followedPlace_.y)
        return;
    followPending_ = false;
    followedBox_ = box;
    followedPlace_ = place;
    events.FollowPointer(window.Sdl());
}

void WindowBackend::TakeChanges(const ScreenRequests& asked) {
    const uint32_t now = events.Milliseconds();
    SDL_Rect inside{};
    // Asked first, so that the window manager's own placing is not taken for the player's.
    const bool settled = now - appliedAt_ >= PlacingMs;
    if (asked.geometry && settled &&
        window.GeometryChanged(screen.Width(), screen.Height(), inside))
        settings.Note(
            [inside](Settings& s) {
                s.windowWidth = inside.w;
                s.windowHeight = inside.h;
                s.placed = true;
                s.windowX = inside.x;
                s.windowY = inside.y;
            },
            now, GeometryRestMs);
    bool maximised = false;
    if (asked.geometry && settled && window.MaximisedChanged(maximised))
        settings.Note([maximised](Settings& s) { s.maximised = maximised; }, now, GeometryRestMs);
    settings.WriteWhenDue(now);
}

void WindowBackend::ShowNotice(const std::string& text, uint32_t lasting) {
    notice.Follow(text, events.Milliseconds(), lasting);
    screen.NeedsRepaint();
}

void WindowBackend::HideNotice(const std::string& text) {
    notice.Hide(text, events.Milliseconds());
    screen.NeedsRepaint();
}

void WindowBackend::ChangeKeptSettings(const std::function<void(Settings&)>& change) {
    settings.Note(change, events.Milliseconds(), 0);
}

void WindowBackend::KeepSettings(const std::string& path, const Settings& kept) {
    settings.Keep(path, kept);
    window.KeepMaximised(kept.maximised);
    events.UseBindings(Bindings(kept.bindings));
}

void WindowBackend::DoEvents() {
    if (!window.TakenDown()) PumpEvents();
}

void WindowBackend::WaitForEvent() {
    if (!window.VideoStarted() || window.TakenDown()) return;
    ThrowIfDisplayLost();
    events.Awaited();
    screen.FinishVisibleDrawing("WaitForEvent");
    SDL_Event event;
#ifdef __EMSCRIPTEN__
    // SDL's own wait looks again every millisecond in a page; the page's rest ends with the
    // player's event instead, and lasts as long as a rest between frames.
    bool got = SDL_PollEvent(&event) != 0;
    if (!got) {
        Clock& clock = pacing.TheClock();
        clock.RestUntil(clock.Now() + pacing.RestBatch() * int64_t{1'000'000'000} / 60);
        got = SDL_PollEvent(&event) != 0;
    }
#else
    events.UpdatePads();
    const bool got = SDL_WaitEventTimeout(&event, EventWaitMilliseconds) != 0;
#endif
    if (got && !PlacingMotion(window, event)) events.Handle(event);
    AfterEvents();
}

bool WindowBackend::GetDeviceStateMouse(DIMOUSESTATE& state, bool& closing) {
    screen.FinishVisibleDrawing("GetDeviceStateMouse");
    PumpEvents();
    state = events.TakeRead();
    closing = events.Closing();
    return true;
}

void WindowBackend::Acquire() {
    events.Acquire();
    followPending_ = true;
}

void WindowBackend::ShowErrorBox(const std::string& message) {
    screen.Stop();
    if (window.Sdl() && !window.ConnectionLost()) Platform::ShowErrorBox(window.Sdl(), message);
}

std::unique_ptr<Backend> MakeWindowBackend() {
    return std::make_unique<WindowBackend>();
}

}  // namespace Platform
