// window.cpp -- the game window on the window back end: made, shown full screen or as a window,
// switched by Alt+Enter, its events waited for, a fatal error's box over it
#include "platform/screen/window.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/error.h"
#include "platform/failure.h"
#include "platform/input/input.h"
#include "platform/screen/screen.h"
#include "platform/sound/mixer.h"
#include "platform/system.h"
#include "platform/testing.h"

namespace Platform {

namespace {

constexpr int32_t HeadlessHandle = 1;
// The longest wait for an event: one frame, so that a waiting game looks at the mouse at
// least as often as a playing one.
constexpr int32_t EventWaitMilliseconds = 1000 / 60;

WindowState window;

// The window's display, for its bounds; the first one when SDL cannot tell.
int DisplayOfWindow() {
    return std::max(SDL_GetWindowDisplayIndex(window.window.get()), 0);
}

}  // namespace

WindowState& Window() {
    return window;
}

bool VideoStarted() {
    return window.videoStarted;
}

void AskWindowSwitch() {
    window.switchPending = true;
}

int32_t OpenWindow(const std::string& caption) {
    if (CurrentBackend() == Backend::Headless) return HeadlessHandle;
    // A kill ends the game at once, as for any program: the best-score file is
    // replaced by a rename, so it is never left half written.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // One device count is one count, whatever the scale of the desktop.
    SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_SCALING, "0");
    // The window's own pixels go to the X server through shared memory; left to itself SDL
    // would route them through an OpenGL texture, which on a machine without a graphics card
    // costs more processor time and some 80 MB. The environment still chooses otherwise.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        SdlFailure("CreateGameWindow", "SDL_Init");
    window.videoStarted = true;
    // Hidden and as small as can be: taking the display over gives it its size.
    window.window.reset(SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED,
                                         SDL_WINDOWPOS_CENTERED, 1, 1, SDL_WINDOW_HIDDEN));
    if (!window.window) SdlFailure("CreateGameWindow", "SDL_CreateWindow");
    const auto handle = static_cast<int32_t>(SDL_GetWindowID(window.window.get()));
    if (handle == 0) SdlFailure("CreateGameWindow", "SDL_GetWindowID");
    StartAudio();
    return handle;
}

void HideWindow() {
    if (window.window) SDL_HideWindow(window.window.get());
}

void ChangeWindowed(bool windowed) {
    if (window.windowed == windowed) return;
    window.windowed = windowed;
    if (CurrentBackend() != Backend::Window || !DisplayIsUp()) return;
    ApplyWindowMode();
    if (!RepaintScreen()) SdlFailure("SetWindowed", "presenting");
}

void ShowDisplay(int32_t width, int32_t height) {
    if (CurrentBackend() != Backend::Window) return;
    StartScreen(width, height);
    ApplyWindowMode();
    SDL_ShowWindow(window.window.get());
    SDL_RaiseWindow(window.window.get());
    // Without relative mode the motion still arrives, only stopped at the screen's edges, so
    // the game stays playable: say so once and go on.
    if (SDL_SetRelativeMouseMode(SDL_TRUE) != 0)
        std::fprintf(stderr, "Pelloran: no relative mouse mode: %s\n", SDL_GetError());
}

void HideDisplay() {
    if (CurrentBackend() != Backend::Window || !window.window) return;
    StopScreen();
    SDL_SetRelativeMouseMode(SDL_FALSE);
    if (SDL_SetWindowFullscreen(window.window.get(), 0) != 0)
        SdlFailure("RestoreDisplayMode", "SDL_SetWindowFullscreen");
    SDL_HideWindow(window.window.get());
}

void ApplyWindowMode() {
    SDL_Window* w = window.window.get();
    const int display = DisplayOfWindow();
    const int32_t modeWidth = ModeWidth(), modeHeight = ModeHeight();
    SDL_Rect bounds{};
    if (window.windowed) {
        if (SDL_SetWindowFullscreen(w, 0) != 0)
            SdlFailure("SetDisplayMode", "SDL_SetWindowFullscreen");
        if (SDL_GetDisplayUsableBounds(display, &bounds) != 0 &&
            SDL_GetDisplayBounds(display, &bounds) != 0)
            bounds = SDL_Rect{0, 0, modeWidth, modeHeight};
        const int32_t factor = std::max(1, std::min(bounds.w / modeWidth, bounds.h / modeHeight));
        SDL_SetWindowResizable(w, SDL_TRUE);
        SDL_SetWindowMinimumSize(w, modeWidth, modeHeight);
        SDL_SetWindowSize(w, modeWidth * factor, modeHeight * factor);
        SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                              SDL_WINDOWPOS_CENTERED_DISPLAY(display));
        return;
    }
    // Without a window manager nobody makes the window full screen: sized and placed over
    // the whole display first, it covers the desktop all the same.
    if (SDL_GetDisplayBounds(display, &bounds) != 0)
        SdlFailure("SetDisplayMode", "SDL_GetDisplayBounds");
    SDL_SetWindowResizable(w, SDL_FALSE);
    SDL_SetWindowMinimumSize(w, 1, 1);
    SDL_SetWindowSize(w, bounds.w, bounds.h);
    SDL_SetWindowPosition(w, bounds.x, bounds.y);
    if (SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        SdlFailure("SetDisplayMode", "SDL_SetWindowFullscreen");
}

void AfterEvents() {
    if (!DisplayIsUp() || CurrentBackend() != Backend::Window) return;
    if (window.switchPending) {
        window.switchPending = false;
        window.windowed = !window.windowed;
        ApplyWindowMode();
        ScreenNeedsRepaint();
    }
    if (RepaintIsPending() && !RepaintScreen()) SdlFailure("DoEvents", "presenting");
}

void TakeEvents() {
    if (CurrentBackend() == Backend::Window) PumpEvents();
}

void AwaitEvent() {
    if (CurrentBackend() != Backend::Window || !window.videoStarted) return;
    FinishVisibleDrawing("WaitForEvent");
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, EventWaitMilliseconds)) HandleEvent(event);
    AfterEvents();
}

// A full-screen player cannot see stderr, so the message also goes into a box; the game's
// window leaves full screen first, or the box would open behind it.
void ShowErrorBox(const std::string& message) {
    if (CurrentBackend() != Backend::Window || !DisplayIsUp() || !window.window) return;
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_SetWindowFullscreen(window.window.get(), 0);
    SDL_HideWindow(window.window.get());
    DisplayGone();
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Pelloran", message.c_str(), nullptr);
}

void ShutdownWindow() {
    window.texture.reset();
    window.renderer.reset();
    window.window.reset();
    if (window.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    window = WindowState{};
    ResetScreen();
}

void ResetBackend() {
    ResetSound();
    ShutdownWindow();
    ResetInput();
    ResetPacing();
}

}  // namespace Platform
