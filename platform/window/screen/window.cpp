// SPDX-License-Identifier: MIT
// window.cpp -- the game window of the window back end: made, shown full screen or as a window,
// switched, taken down
#include "platform/window/screen/window.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#ifdef __EMSCRIPTEN__
#include "platform/window/browser/browser.h"
#endif
#include "platform/common/failure.h"
#include "platform/error.h"
#include "platform/window/screen/connection.h"

namespace Platform {

namespace {

// The height kept free for a panel and a title bar where the window system tells neither.
constexpr int32_t UnknownFrameHeight = 64;

// The frame the window manager has drawn around the window, where SDL knows one.
bool DrawnFrame(SDL_Window* w, FrameSize& frame) {
    if (SDL_GetWindowBordersSize(w, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0) {
        SDL_ClearError();
        return false;
    }
    return frame.top != 0 || frame.left != 0 || frame.bottom != 0 || frame.right != 0;
}

// A window placed by the game is looked at this long for the frame the window manager puts
// around it, and moved again at most this many times.
constexpr uint64_t SettleMs = 2000;
constexpr int32_t MostCorrections = 3;

// The game's one window, as MF's handle names it: SDL's own number for it comes only with the
// display mode.
constexpr int32_t GameWindowId = 1;

bool OnWayland() {
    return std::string(SDL_GetCurrentVideoDriver()) == "wayland";
}

// A KDE Plasma session, as its session says.
bool OnKde() {
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    return desktop && std::string(desktop).find("KDE") != std::string::npos;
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

PelloranError NoDisplayFound() {
    return PelloranError("no display found: " + Tried("DISPLAY", "X server") + ", " +
                         Tried("WAYLAND_DISPLAY", "Wayland compositor"));
}

#ifndef __EMSCRIPTEN__
// Whether a Wayland client could look for a compositor at all: without a socket handed down or
// named by its whole path it needs an absolute XDG_RUNTIME_DIR to look in.
bool WaylandCanBeFound() {
    if (std::getenv("WAYLAND_SOCKET")) return true;
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (display && display[0] == '/') return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && runtime[0] == '/';
}
#endif

// Where no Wayland compositor can be found, SDL would still try its Wayland driver once the X
// server has not answered, and the Wayland library would say on stderr, in its own words, that
// XDG_RUNTIME_DIR is not set, before the game can say that no display was found. The drivers
// SDL tries are then the ones before its invisible ones, Wayland left out, unless the player
// (or a test) has named drivers. True when the list was narrowed so.
bool LeaveOutUnfindableWayland() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    if (WaylandCanBeFound() || SDL_GetHint(SDL_HINT_VIDEODRIVER)) return false;
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string name = SDL_GetVideoDriver(i);
        if (name == "offscreen" || name == "dummy") break;
        if (name != "wayland") drivers += (drivers.empty() ? "" : ",") + name;
    }
    if (drivers.empty()) throw NoDisplayFound();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    return true;
#endif
}

}  // namespace

WindowPlan PlanWindow(const SDL_Rect& usable, const FrameSize& frame, int32_t modeWidth,
                      int32_t modeHeight, const SDL_Rect& kept, bool keptPlace) {
    const int32_t mw = std::max(modeWidth, 1), mh = std::max(modeHeight, 1);
    const int32_t roomWidth = std::max(usable.w - frame.left - frame.right, 1);
    const int32_t roomHeight = std::max(usable.h - frame.top - frame.bottom, 1);
    const int32_t factor = std::min(roomWidth / mw, roomHeight / mh);
    WindowPlan plan;
    int32_t w = mw * factor, h = mh * factor;
    if (factor >= 1) {
        plan.minWidth = mw;
        plan.minHeight = mh;
    } else {
        if (int64_t{roomWidth} * mh >= int64_t{roomHeight} * mw) {
            h = roomHeight;
            w = std::max<int32_t>(static_cast<int32_t>(int64_t{roomHeight} * mw / mh), 1);
        } else {
            w = roomWidth;
            h = std::max<int32_t>(static_cast<int32_t>(int64_t{roomWidth} * mh / mw), 1);
        }
        plan.minWidth = w;
        plan.minHeight = h;
    }
    if (kept.w > 0 && kept.h > 0 && kept.w <= roomWidth && kept.h <= roomHeight) {
        w = std::max(kept.w, plan.minWidth);
        h = std::max(kept.h, plan.minHeight);
    }
    const int32_t outerWidth = w + frame.left + frame.right;
    const int32_t outerHeight = h + frame.top + frame.bottom;
    // Unplaced, the frame in the middle of the area.
    plan.inside = SDL_Rect{usable.x + (usable.w - outerWidth) / 2 + frame.left,
                           usable.y + (usable.h - outerHeight) / 2 + frame.top, w, h};
    if (!keptPlace) return plan;
    plan.placed = true;
    const int32_t left =
        std::max(usable.x, std::min(kept.x - frame.left, usable.x + usable.w - outerWidth));
    const int32_t top =
        std::max(usable.y, std::min(kept.y - frame.top, usable.y + usable.h - outerHeight));
    plan.inside.x = left + frame.left;
    plan.inside.y = top + frame.top;
    return plan;
}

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
    throw NoDisplayFound();
}

// The window's display, for its bounds; the first one before the window, or when SDL cannot
// tell.
int GameWindow::DisplayOfWindow() const {
    if (!window_) return 0;
    return std::max(SDL_GetWindowDisplayIndex(window_.get()), 0);
}

// The window manager's frame as far as it is known: the one it drew around this window; on X11
// before it drew one, what SDL says (nothing: without a window manager there is none, and with
// one the window is fitted again once it is drawn, SettlePlace); on a Wayland compositor, which
// never tells, and before the window is made, room for a panel and a title bar, or a window
// twice the picture runs off a 1600 x 1000 desktop.
WindowPlan GameWindow::Plan(int display, int32_t modeWidth, int32_t modeHeight) const {
    SDL_Rect bounds{};
    if (SDL_GetDisplayUsableBounds(display, &bounds) != 0 &&
        SDL_GetDisplayBounds(display, &bounds) != 0)
        bounds = SDL_Rect{0, 0, modeWidth, modeHeight};
    SDL_ClearError();
    FrameSize frame = frame_;
    if (!frameKnown_ &&
        (!window_ || SDL_GetWindowBordersSize(window_.get(), &frame.top, &frame.left, &frame.bottom,
                                              &frame.right) != 0)) {
        SDL_ClearError();
        frame = FrameSize{UnknownFrameHeight, 0, 0, 0};
    }
    return PlanWindow(bounds, frame, modeWidth, modeHeight, kept_, keptPlace_);
}

// The window, hidden, at its size as a window, full screen or not: a Wayland compositor keeps the
// first size it sees as the window's own, for the return from full screen (sway centres it on
// the output at that size). High-DPI: on an output the desktop scales, the window's pixels are
// the output's own, not the desktop's units enlarged.
void GameWindow::Make(int32_t modeWidth, int32_t modeHeight) {
#ifdef __EMSCRIPTEN__
    // A page's canvas is sized in the screen's own pixels by the page itself
    // (Browser::FitWindowToPage): SDL's high-DPI would enlarge it once more.
    constexpr Uint32 HighDpi = 0;
#else
    constexpr Uint32 HighDpi = SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    const int display = DisplayOfWindow();
    const SDL_Rect place = Plan(display, modeWidth, modeHeight).inside;
    window_.reset(SDL_CreateWindow(caption_.c_str(), SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                                   SDL_WINDOWPOS_CENTERED_DISPLAY(display), place.w, place.h,
                                   SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | HighDpi));
    if (!window_) SdlFailure("SetDisplayMode", "SDL_CreateWindow");
    WatchConnection();
}

void GameWindow::MakeResizable() {
    SDL_SetWindowResizable(window_.get(), SDL_TRUE);
    if (minWidth_ > 0 && minHeight_ > 0)
        SDL_SetWindowMinimumSize(window_.get(), minWidth_, minHeight_);
}

int32_t GameWindow::Open(const std::string& caption) {
    // A kill ends the game at once, as for any program: the best-score file is
    // replaced by a rename, so it is never left half written.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // One device count is one count, whatever the scale of the desktop.
    SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_SCALING, "0");
    // The click that brings the window to the front is the player's click too: on X11 SDL
    // drops a click that comes with the focus (openbox gives the focus on the click).
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
#ifndef __EMSCRIPTEN__
    // Fingers are taken as they are, mapped through the letterbox: no mouse made of them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
#endif
    WatchConnections();
    const bool narrowed = LeaveOutUnfindableWayland();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        // None of the drivers left answered: no X server, and no compositor to be found.
        if (narrowed) throw NoDisplayFound();
        SdlFailure("CreateGameWindow", "SDL_Init");
    }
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

void GameWindow::HideGameWindow() {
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
    // alone and can be resized once it is up (AfterPicture). Not on KDE's KWin, which never
    // tiles: its title bar keeps the buttons of the window's first state, and a window of one
    // size made resizable then shows its maximise button where the close button was.
    if (windowed && OnWayland() && !OnKde()) {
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
        MakeResizable();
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

void GameWindow::SetWindowGeometry(int32_t width, int32_t height, bool placed, int32_t x,
                                   int32_t y) {
    kept_ = SDL_Rect{x, y, std::max(width, 0), std::max(height, 0)};
    keptPlace_ = placed;
}

bool GameWindow::GeometryChanged(int32_t modeWidth, int32_t modeHeight, SDL_Rect& inside) {
    SDL_Window* w = window_.get();
    if (!w || !windowed || takenDown_ ||
        (SDL_GetWindowFlags(w) &
         (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) != 0)
        return false;
    LearnFrame();
    SDL_GetWindowSize(w, &inside.w, &inside.h);
    SDL_GetWindowPosition(w, &inside.x, &inside.y);
    // The full screen's size can still arrive just after the switch to a window.
    if (inside.w < modeWidth || inside.h < modeHeight) return false;
    SetWindowGeometry(inside.w, inside.h, true, inside.x, inside.y);
    return true;
}

bool GameWindow::MaximisedChanged(bool& maximised) {
    SDL_Window* w = window_.get();
    if (!w || !windowed || takenDown_ ||
        (SDL_GetWindowFlags(w) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED)) != 0)
        return false;
    maximised = (SDL_GetWindowFlags(w) & SDL_WINDOW_MAXIMIZED) != 0;
    if (maximised == maximised_) return false;
    maximised_ = maximised;
    return true;
}

// Only a frame drawn around the window as a window counts: fluxbox leaves some of its title bar
// over a full-screen one.
void GameWindow::LearnFrame() {
    SDL_Window* w = window_.get();
    if (!w || (SDL_GetWindowFlags(w) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_BORDERLESS |
                                        SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0)
        return;
    FrameSize now;
    if (!DrawnFrame(w, now)) return;
    frame_ = now;
    frameKnown_ = true;
}

// SDL moves the frame by the borders it knows at that moment: none for a window that had no
// frame in full screen a moment ago, or that was never shown. The frame seen before is counted
// in; a frame still unknown is counted once the window manager has drawn it (SettlePlace).
void GameWindow::PlaceInside(int32_t x, int32_t y) {
    SDL_Window* w = window_.get();
    FrameSize now;
    if (SDL_GetWindowBordersSize(w, &now.top, &now.left, &now.bottom, &now.right) != 0)
        now = FrameSize{};
    const int32_t dx = frameKnown_ ? frame_.left - now.left : 0;
    const int32_t dy = frameKnown_ ? frame_.top - now.top : 0;
    SDL_SetWindowPosition(w, x - dx, y - dy);
    wanted_ = SDL_Point{x, y};
}

void GameWindow::SettlePlace() {
    if (!settling_) return;
    SDL_Window* w = window_.get();
    if (!w || !windowed || takenDown_ || SDL_GetTicks64() >= settleUntil_ ||
        (SDL_GetWindowFlags(w) &
         (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) != 0) {
        settling_ = false;
        return;
    }
    // Only once SDL knows the frame does its move put the inside where it is asked.
    FrameSize now;
    if (!DrawnFrame(w, now)) return;
    frame_ = now;
    frameKnown_ = true;
    // Made before the frame was known, the window may need a little more room: its size and
    // place are worked out again with the real one.
    if (!settledWithFrame_) {
        settledWithFrame_ = true;
        const WindowPlan plan = Plan(DisplayOfWindow(), modeWidth_, modeHeight_);
        if (plan.inside.w != planned_.w || plan.inside.h != planned_.h) {
            planned_ = plan.inside;
            minWidth_ = plan.minWidth;
            minHeight_ = plan.minHeight;
            MakeResizable();
            SDL_SetWindowSize(w, plan.inside.w, plan.inside.h);
            placedByGame_ = true;  // in the middle, its frame counted
        }
        if (placedByGame_) wanted_ = SDL_Point{plan.inside.x, plan.inside.y};
    }
    if (!placedByGame_) return;
    int x = 0, y = 0;
    SDL_GetWindowPosition(w, &x, &y);
    if ((x == wanted_.x && y == wanted_.y) || corrections_ >= MostCorrections) return;
    ++corrections_;
    SDL_SetWindowPosition(w, wanted_.x, wanted_.y);
    SDL_ClearError();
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
    LearnFrame();
    resizablePending_ = fullScreenPending_ = placing_ = false;
    settling_ = false;
    if (windowed) {
        if (SDL_SetWindowFullscreen(w, 0) != 0)
            SdlFailure("SetDisplayMode", "SDL_SetWindowFullscreen");
        const WindowPlan plan = Plan(display, modeWidth, modeHeight);
        modeWidth_ = modeWidth;
        modeHeight_ = modeHeight;
        minWidth_ = plan.minWidth;
        minHeight_ = plan.minHeight;
        SDL_SetWindowBordered(w, SDL_TRUE);
        MakeResizable();
        SDL_SetWindowSize(w, plan.inside.w, plan.inside.h);
        planned_ = plan.inside;
        // In the middle by the game's own reckoning once the frame is known: SDL's centres the
        // inside on the whole display.
        placedByGame_ = plan.placed || frameKnown_;
        settledWithFrame_ = frameKnown_;
        settling_ = true;
        settleUntil_ = SDL_GetTicks64() + SettleMs;
        corrections_ = 0;
        if (placedByGame_)
            PlaceInside(plan.inside.x, plan.inside.y);
        else
            SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                                  SDL_WINDOWPOS_CENTERED_DISPLAY(display));
        if (maximised_) SDL_MaximizeWindow(w);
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

GameWindow::~GameWindow() {
    // A broken connection is left as it is: SDL would wait on it for ever for the window's
    // last events.
    if (ConnectionLost()) {
        (void)texture.release();
        (void)renderer.release();
        (void)window_.release();
        videoStarted_ = false;
    }
    texture.reset();
    renderer.reset();
    window_.reset();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

}  // namespace Platform
