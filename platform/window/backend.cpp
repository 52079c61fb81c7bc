// SPDX-License-Identifier: MIT
// backend.cpp -- the window back end: the window, its screen, its events and the sound device as
// the platform's common parts ask for them, and the order they work in together
#include "platform/window/backend.h"

#include <memory>

#include "platform/common/failure.h"
#include "platform/session.h"
#include "platform/window/screen/notice.h"

namespace Platform {

namespace {

// The longest wait for an event: one frame, so that a waiting game looks at the mouse at
// least as often as a playing one.
constexpr int32_t EventWaitMilliseconds = 1000 / 60;

// While the window shows as a window only for the desktop to place it, the pointer over it means
// nothing to the game: its motion is dropped, or the arrow would take its place from a window
// about to go full screen.
bool PlacingMotion(const GameWindow& window, const SDL_Event& event) {
    return window.Placing() && event.type == SDL_MOUSEMOTION;
}

}  // namespace

WindowBackend::WindowBackend()
    : pacing_(systemClock_), screen_(window_, pacing_), events_(systemClock_, screen_) {}

// The notice's textures go before the renderer they belong to.
WindowBackend::~WindowBackend() {
    ResetNotice();
}

void WindowBackend::UseClock(Clock& clock) {
    pacing_.UseClock(clock);
    events_.UseClock(clock);
}

// The sound device opens with the window, so that the first sound is not late.
int32_t WindowBackend::OpenWindow(const std::string& caption) {
    const int32_t handle = window_.Open(caption);
    mixer_.Start();
    return handle;
}

void WindowBackend::HideWindow() {
    window_.Hide();
}

void WindowBackend::ChangeWindowed(bool windowed) {
    if (window_.windowed == windowed) return;
    window_.windowed = windowed;
    if (!screen_.Showing()) return;
    window_.ApplyMode(screen_.Width(), screen_.Height());
    if (!screen_.Repaint()) SdlFailure("SetWindowed", "presenting");
}

void WindowBackend::ChangeScaling(Scaling scaling) {
    screen_.ChangeScaling(scaling);
}

void WindowBackend::ChangeMouseMode(MouseMode mode) {
    events_.ChangeMouseMode(mode);
}

// The window's pixels are made at the size the window is shown at: KWin takes a first picture
// of another size for a window leaving full screen.
void WindowBackend::ShowDisplay(int32_t width, int32_t height) {
    window_.Show(width, height, events_.Mode() == MouseMode::Relative);
    screen_.Start(width, height);
}

// The sound's closing fade begins while the window goes.
void WindowBackend::HideDisplay() {
    if (!window_.Sdl()) return;
    mixer_.FadeOut();
    screen_.Stop();
    window_.TakeDown();
}

bool WindowBackend::RepaintScreen() {
    return screen_.Repaint();
}

void WindowBackend::PresentIfPrimary(DirectDrawSurface7& surface, const char* operation,
                                     bool throwOnFail) {
    screen_.PresentIfPrimary(surface, operation, throwOnFail);
}

void WindowBackend::FinishVisibleDrawing(const char* operation) {
    screen_.FinishVisibleDrawing(operation);
}

void WindowBackend::ShowFlippedFrame(DirectDrawSurface7& front) {
    screen_.ShowFlippedFrame(front);
}

void WindowBackend::ForgetPrimary(const DirectDrawSurface7& surface) {
    screen_.ForgetPrimary(surface);
}

void WindowBackend::PumpEvents() {
    if (!window_.VideoStarted()) return;
    if (window_.Placing()) {
        SDL_PumpEvents();
        SDL_FlushEvent(SDL_MOUSEMOTION);
    }
    events_.TakePending();
    AfterEvents();
}

void WindowBackend::AfterEvents() {
    const ScreenRequests asked = events_.TakeScreenRequests();
    if (asked.repaint) screen_.NeedsRepaint();
    if (!screen_.Showing()) return;
    window_.RetryRelativeMouse();
    if (screen_.PicturesSent() > 0 && window_.AfterPicture(screen_.Width(), screen_.Height()))
        screen_.NeedsRepaint();
    if (NoticeEnded(events_.Milliseconds())) screen_.NeedsRepaint();
    if (asked.switchWindowed) {
        window_.windowed = !window_.windowed;
        window_.ApplyMode(screen_.Width(), screen_.Height());
        screen_.NeedsRepaint();
    }
    if (screen_.RepaintIsPending() && !screen_.Repaint()) SdlFailure("DoEvents", "presenting");
}

void WindowBackend::TakeEvents() {
    if (!window_.TakenDown()) PumpEvents();
}

void WindowBackend::AwaitEvent() {
    if (!window_.VideoStarted() || window_.TakenDown()) return;
    screen_.FinishVisibleDrawing("WaitForEvent");
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, EventWaitMilliseconds) && !PlacingMotion(window_, event))
        events_.Handle(event);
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
