// SPDX-License-Identifier: MIT
// window.cpp -- the game window of the window back end: made, shown full screen or as a window,
// switched, taken down, a fatal error's box over it
#include "platform/window/screen/window.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#ifdef __EMSCRIPTEN__
#include "platform/window/browser/browser.h"
#endif
#include "platform/common/failure.h"
#include "platform/error.h"

namespace Platform {

namespace {

// The height kept free for a panel and a title bar where the window system tells neither.
constexpr int32_t UnknownFrameHeight = 64;

// The game's one window, as MF's handle names it: SDL's own number for it comes only with the
// display mode.
constexpr int32_t GameWindowId = 1;

bool OnWayland() {
    return std::string(SDL_GetCurrentVideoDriver()) == "wayland";
}

// The whole display, for full screen.
SDL_Rect DisplayBounds(int display) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(display, &bounds) != 0)
        SdlFailure("SetDisplayMode", "SDL_GetDisplayBounds");
    return bounds;
}

// What a display variable named, for the message that no display answered.
std::string Tried(const char* variable, const char* server) {
    const char* value = std::getenv(variable);
    if (!value || !*value) return std::string(variable) + " is not set";
    return std::string("no ") + server + " answers at " + variable + "=\"" + value + "\"";
}

}  // namespace

// SDL falls back to drivers that show nothing when no X server or Wayland compositor answers:
// the game would run where nobody can see or end it. Named in SDL_VIDEODRIVER they are the
// player's (or a test's) own choice.
void GameWindow::RefuseInvisibleDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return;
    const std::string name = driver;
    if (name != "offscreen" && name != "dummy") return;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (asked && std::string(asked).find(name) != std::string::npos) return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    videoStarted_ = false;
    throw PelloranError("no display found: " + Tried("DISPLAY", "X server") + ", " +
                        Tried("WAYLAND_DISPLAY", "Wayland compositor"));
}

// The window's display, for its bounds; the first one before the window, or when SDL cannot
// tell.
int GameWindow::DisplayOfWindow() const {
    if (!window_) return 0;
    return std::max(SDL_GetWindowDisplayIndex(window_.get()), 0);
}

// The size of a window: the largest whole multiple of the display mode that fits the desktop
// with room for the window manager's frame, as far as SDL knows it (nothing before the window
// is made), and at least one row: a window exactly as tall as the desktop would have its title
// bar off the screen. A Wayland compositor tells neither its panels nor the frame: room for a
// panel and a title bar, or a window twice the picture runs off a 1600 x 1000 desktop.
SDL_Rect GameWindow::WindowedSize(int display, int32_t modeWidth, int32_t modeHeight) const {
    SDL_Rect bounds{};
    if (SDL_GetDisplayUsableBounds(display, &bounds) != 0 &&
        SDL_GetDisplayBounds(display, &bounds) != 0)
        bounds = SDL_Rect{0, 0, modeWidth, modeHeight};
    int top = 0, left = 0, bottom = 0, right = 0;
    int32_t frameHeight = UnknownFrameHeight;
    if (window_ && SDL_GetWindowBordersSize(window_.get(), &top, &left, &bottom, &right) == 0)
        frameHeight = std::max(top + bottom, 1);
    else
        left = right = 0;
    SDL_ClearError();
    const int32_t roomWidth = bounds.w - left - right;
    const int32_t roomHeight = bounds.h - frameHeight;
    const int32_t factor = std::max(1, std::min(roomWidth / modeWidth, roomHeight / modeHeight));
    // The player's own size, as far as the desktop holds it.
    if (kept_.w > 0 && kept_.h > 0)
        return SDL_Rect{0, 0,
                        std::clamp<int32_t>(kept_.w, modeWidth, std::max(roomWidth, modeWidth)),
                        std::clamp<int32_t>(kept_.h, modeHeight, std::max(roomHeight, modeHeight))};
    return SDL_Rect{0, 0, modeWidth * factor, modeHeight * factor};
}

// The window, hidden, at its size as a window, full screen or not: a Wayland compositor keeps the
// first size it sees as the window's own, for the return from full screen (sway centres it on
// the output at that size). High-DPI: on an output the desktop scales, the window's pixels are
// the output's own, not the desktop's units enlarged.
void GameWindow::Make(int32_t modeWidth, int32_t modeHeight) {
    const int display = DisplayOfWindow();
    const SDL_Rect place = WindowedSize(display, modeWidth, modeHeight);
    window_.reset(
        SDL_CreateWindow(caption_.c_str(), SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                         SDL_WINDOWPOS_CENTERED_DISPLAY(display), place.w, place.h,
                         SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) SdlFailure("SetDisplayMode", "SDL_CreateWindow");
}

void GameWindow::MakeResizable(int32_t modeWidth, int32_t modeHeight) {
    SDL_SetWindowResizable(window_.get(), SDL_TRUE);
    SDL_SetWindowMinimumSize(window_.get(), modeWidth, modeHeight);
}

int32_t GameWindow::Open(const std::string& caption) {
    // A kill ends the game at once, as for any program: the best-score file is
    // replaced by a rename, so it is never left half written.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // One device count is one count, whatever the scale of the desktop.
    SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_SCALING, "0");
#ifndef __EMSCRIPTEN__
    // Fingers are taken as they are, mapped through the letterbox: no mouse made of them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        SdlFailure("CreateGameWindow", "SDL_Init");
#ifndef __EMSCRIPTEN__
    // In a page only when the player asks for it (Browser::PadsWanted): a page that listens
    // for gamepads makes the browser look for them sixty times a second.
    StartPads(true);
#endif
    videoStarted_ = true;
    RefuseInvisibleDriver();
    // On X11 the window's own pixels go to the server through shared memory; left to itself
    // SDL would route them through an OpenGL texture, which on a machine without a graphics
    // card costs more processor time and some 80 MB. Other drivers (Wayland) have no pixels
    // of their own to give, only that texture. The environment still chooses otherwise.
    if (std::string(SDL_GetCurrentVideoDriver()) == "x11")
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    // The window itself waits for the display mode, to be made at its size as a window (see
    // Make).
    caption_ = caption;
    return GameWindowId;
}

void GameWindow::Hide() {
    if (window_) SDL_HideWindow(window_.get());
}

void GameWindow::Ready(int32_t modeWidth, int32_t modeHeight) {
    if (!window_) Make(modeWidth, modeHeight);
}

bool GameWindow::PixelsAfterShowing() const {
    return OnWayland();
}

void GameWindow::Show(int32_t modeWidth, int32_t modeHeight, bool relativeMouse) {
    takenDown_ = false;
    // A Wayland compositor places a window where it first shows as one, and puts it back there
    // when it leaves full screen: a window first shown full screen comes back where nobody
    // placed it (at the top left, under GNOME's top bar, or KWin's). There it shows as a window
    // first, for its first picture alone, and goes full screen after it (AfterPicture).
    const bool placeFirst = !shownBefore_ && !windowed && OnWayland();
    shownBefore_ = true;
    Ready(modeWidth, modeHeight);
    windowed = windowed || placeFirst;
    ApplyMode(modeWidth, modeHeight);
    SDL_ShowWindow(window_.get());
    // sway tiles a window that can be resized when its first picture comes, and floats one of
    // one size in the middle of the output: on Wayland a window first shows at its own size
    // alone and can be resized once it is up (AfterPicture).
    if (windowed && OnWayland()) {
        SDL_SetWindowResizable(window_.get(), SDL_FALSE);
        resizablePending_ = true;
    }
    if (placeFirst) {
        windowed = false;
        fullScreenPending_ = placing_ = true;
        placingUntil_ = 0;
    }
    SDL_RaiseWindow(window_.get());
    // A Wayland compositor lends the pointer only to a window that has it: asked again once
    // the window has the focus. The desktop's pointer is never held: it leaves the window
    // freely, and is hidden only while it is over the picture (the input's own doing).
    if (relativeMouse) relativePending_ = SDL_SetRelativeMouseMode(SDL_TRUE) != 0;
    SDL_ClearError();
}

// Without relative mode the motion still arrives, only stopped at the screen's edges, so the
// game stays playable: said once, when the window has the focus and is still refused.
void GameWindow::RetryRelativeMouse() {
    if (!relativePending_ ||
        !(SDL_GetWindowFlags(window_.get()) & (SDL_WINDOW_INPUT_FOCUS | SDL_WINDOW_MOUSE_FOCUS)))
        return;
    relativePending_ = false;
    if (SDL_SetRelativeMouseMode(SDL_TRUE) != 0) {
        ReportError(std::string("no relative mouse mode: ") + SDL_GetError());
        SDL_ClearError();
    }
}

bool GameWindow::AfterPicture(int32_t modeWidth, int32_t modeHeight) {
    if (fullScreenPending_) {
        // Placed once the desktop hands it the keyboard (GNOME's mutter, asked for full screen
        // sooner, now and then leaves it in the top left corner), or a second after its first
        // picture where it does not.
        const uint64_t now = SDL_GetTicks64();
        if (placingUntil_ == 0) placingUntil_ = now + 1000;
        if (!(SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_INPUT_FOCUS) && now < placingUntil_)
            return false;
        SDL_GetWindowSize(window_.get(), &placedWidth_, &placedHeight_);
        ApplyMode(modeWidth, modeHeight);
        // Placed, until the desktop has made it full screen: what it said of the pointer over
        // the window before comes in up to then. A second is more than any desktop takes.
        placing_ = true;
        placingUntil_ = SDL_GetTicks64() + 1000;
        return true;
    }
    if (placing_) {
        int width = 0, height = 0;
        SDL_GetWindowSize(window_.get(), &width, &height);
        placing_ =
            width == placedWidth_ && height == placedHeight_ && SDL_GetTicks64() < placingUntil_;
    }
    if (resizablePending_) {
        resizablePending_ = false;
        MakeResizable(modeWidth, modeHeight);
    }
    return false;
}

void GameWindow::TakeDown() {
    takenDown_ = true;
    if (SDL_SetRelativeMouseMode(SDL_FALSE) != 0)
        SdlFailure("RestoreDisplayMode", "SDL_SetRelativeMouseMode");
    SDL_ShowCursor(SDL_ENABLE);
    if (SDL_SetWindowFullscreen(window_.get(), 0) != 0)
        SdlFailure("RestoreDisplayMode", "SDL_SetWindowFullscreen");
    SDL_HideWindow(window_.get());
}

void GameWindow::KeepGeometry(const SDL_Rect& inside, bool placed) {
    kept_ = SDL_Rect{inside.x, inside.y, std::max(inside.w, 0), std::max(inside.h, 0)};
    keptPlace_ = placed;
}

bool GameWindow::GeometryChanged(int32_t modeWidth, int32_t modeHeight, SDL_Rect& inside) {
    SDL_Window* w = window_.get();
    if (!w || !windowed || takenDown_ ||
        (SDL_GetWindowFlags(w) &
         (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) != 0)
        return false;
    SDL_GetWindowSize(w, &inside.w, &inside.h);
    SDL_GetWindowPosition(w, &inside.x, &inside.y);
    // The full screen's size can still arrive just after the switch to a window.
    if (inside.w < modeWidth || inside.h < modeHeight) return false;
    KeepGeometry(inside, true);
    return true;
}

void GameWindow::ApplyMode(int32_t modeWidth, int32_t modeHeight) {
    SDL_Window* w = window_.get();
#ifdef __EMSCRIPTEN__
    // A page has no desktop to fill: the canvas takes what the page gives it, and full screen
    // is the page's own.
    (void)modeWidth, (void)modeHeight;
    Browser::FitWindowToPage(w);
    return;
#endif
    const int display = DisplayOfWindow();
    resizablePending_ = fullScreenPending_ = placing_ = false;
    if (windowed) {
        if (SDL_SetWindowFullscreen(w, 0) != 0)
            SdlFailure("SetDisplayMode", "SDL_SetWindowFullscreen");
        const SDL_Rect size = WindowedSize(display, modeWidth, modeHeight);
        SDL_SetWindowBordered(w, SDL_TRUE);
        MakeResizable(modeWidth, modeHeight);
        SDL_SetWindowSize(w, size.w, size.h);
        // The player's own place too, when the whole window lies on the desktop there.
        SDL_Rect bounds{};
        const SDL_Rect inside{kept_.x, kept_.y, size.w, size.h};
        SDL_Rect overlap{};
        if (keptPlace_ && SDL_GetDisplayUsableBounds(display, &bounds) == 0 &&
            SDL_IntersectRect(&inside, &bounds, &overlap) && overlap.w == size.w &&
            overlap.h == size.h)
            SDL_SetWindowPosition(w, inside.x, inside.y);
        else
            SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                                  SDL_WINDOWPOS_CENTERED_DISPLAY(display));
        SDL_ClearError();
        return;
    }
    // Of one size, sway floats the window over its tiles: back from full screen it is a
    // window of its own size again, in the middle of the output.
    SDL_SetWindowResizable(w, SDL_FALSE);
    SDL_SetWindowMinimumSize(w, 1, 1);
    // Without a window manager nobody makes the window full screen: sized and placed over the
    // whole display first, it covers the desktop all the same. A window that had a frame keeps
    // some of it in full screen: fluxbox leaves its own title bar's height above the window.
    // Without its frame first, it comes back as it started. A Wayland compositor always makes
    // the window full screen itself and keeps the size the window had as its own, for the
    // return from full screen; and it answers a frame taken away with a smaller window (sway's
    // is four pixels narrower and 26 shorter than asked): there the window is left as it is.
    if (!OnWayland()) {
        const SDL_Rect bounds = DisplayBounds(display);
        SDL_SetWindowSize(w, bounds.w, bounds.h);
        SDL_SetWindowPosition(w, bounds.x, bounds.y);
        SDL_SetWindowBordered(w, SDL_FALSE);
    }
    if (SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        SdlFailure("SetDisplayMode", "SDL_SetWindowFullscreen");
}

// A full-screen player cannot see stderr, so the message also goes into a box; the game's
// window leaves full screen first, or the box would open behind it. The error is reported
// already (on stderr): what fails here is left as it is, since nothing is left to tell. The
// box is as wide as its longest line, so the text is wrapped to the desktop's width: SDL's
// box on X draws some 7 pixels a character, and 8 leaves room for wide letters and its margins.
void GameWindow::ShowErrorBox(const std::string& message) {
    if (!window_) return;
#ifdef __EMSCRIPTEN__
    (void)message;
    return;  // the page shows the message in its own words, over the picture
#endif
    (void)SDL_SetRelativeMouseMode(SDL_FALSE);
    (void)SDL_SetWindowFullscreen(window_.get(), 0);
    SDL_HideWindow(window_.get());
    constexpr int CharacterWidth = 8, Margins = 80, FewestColumns = 24, MostColumns = 100;
    SDL_DisplayMode desktop{};
    const int width = SDL_GetDesktopDisplayMode(0, &desktop) == 0 ? desktop.w : 640;
    const int columns = std::clamp((width - Margins) / CharacterWidth, FewestColumns, MostColumns);
    const std::string text = BoxText(message, static_cast<size_t>(columns));
    (void)SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Pelloran", text.c_str(), nullptr);
}

// Gamepads are a way to play, not a need: without them the game goes on as it is.
void GameWindow::StartPads(bool on) {
    if (on == padsStarted_) return;
    if (on) {
        padsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        SDL_ClearError();
    } else {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        padsStarted_ = false;
    }
}

GameWindow::~GameWindow() {
    texture.reset();
    renderer.reset();
    window_.reset();
    if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

}  // namespace Platform
