// display.cpp -- our DirectDraw object: the display mode, full screen or a window, new surfaces
#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/ddraw.h"
#include "platform/error.h"
#include "platform/internal.h"
#include "platform/system.h"

namespace Platform {

namespace {

// The single record behind Window(): the DirectDraw7 methods below and the platform functions both
// read and change it, so a change made in one is seen at once by the other.
WindowState window;

// The window's display, for its bounds; the first one when SDL cannot tell.
int DisplayOfWindow() {
    // SDL reports failure as a negative index, which the maximum turns into display 0.
    return std::max(SDL_GetWindowDisplayIndex(window.window.get()), 0);
}

}  // namespace

WindowState& Window() {
    return window;
}

// SetDisplayMode and AfterEvents both come through here. The mode's width and height are divisors
// below, so they must be set and positive before the call.
void ApplyWindowMode() {
    SDL_Window* w = window.window.get();
    const int display = DisplayOfWindow();
    SDL_Rect bounds{};
    if (window.windowed) {
        if (SDL_SetWindowFullscreen(w, 0) != 0)
            SdlFailure("SetDisplayMode", "SDL_SetWindowFullscreen");
        // The usable bounds leave out the desktop's bars and docks. If neither query works, the
        // mode's own size stands in, which makes the factor 1.
        if (SDL_GetDisplayUsableBounds(display, &bounds) != 0 &&
            SDL_GetDisplayBounds(display, &bounds) != 0)
            bounds = SDL_Rect{0, 0, window.modeWidth, window.modeHeight};
        // Integer division gives the whole multiples that fit, and the smaller one wins: a 640 x
        // 480 mode on 1920 x 1040 usable pixels gives min(3, 2) = 2, so a 1280 x 960 window. A
        // desktop smaller than the mode gives 0, raised to 1.
        const int32_t factor =
            std::max(1, std::min(bounds.w / window.modeWidth, bounds.h / window.modeHeight));
        SDL_SetWindowResizable(w, SDL_TRUE);
        SDL_SetWindowMinimumSize(w, window.modeWidth, window.modeHeight);
        SDL_SetWindowSize(w, window.modeWidth * factor, window.modeHeight * factor);
        SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                              SDL_WINDOWPOS_CENTERED_DISPLAY(display));
        return;
    }
    // Without a window manager nobody makes the window full screen: sized and placed over
    // the whole display first, it covers the desktop all the same.
    if (SDL_GetDisplayBounds(display, &bounds) != 0)
        SdlFailure("SetDisplayMode", "SDL_GetDisplayBounds");
    SDL_SetWindowResizable(w, SDL_FALSE);
    // Lifts the minimum that windowed mode set, which would otherwise keep the window from
    // shrinking to a display smaller than the mode. SDL accepts only positive minimums, hence 1
    // and not 0.
    SDL_SetWindowMinimumSize(w, 1, 1);
    SDL_SetWindowSize(w, bounds.w, bounds.h);
    SDL_SetWindowPosition(w, bounds.x, bounds.y);
    if (SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        SdlFailure("SetDisplayMode", "SDL_SetWindowFullscreen");
}

void AfterEvents() {
    if (!window.displayUp || CurrentBackend() != Backend::Window) return;
    if (window.switchPending) {
        // Cleared before ApplyWindowMode, which can throw, so that one key press is never acted on
        // twice.
        window.switchPending = false;
        window.windowed = !window.windowed;
        ApplyWindowMode();
        ScreenNeedsRepaint();
    }
    if (RepaintIsPending() && !RepaintScreen()) SdlFailure("DoEvents", "presenting");
}

void ShutdownWindow() {
    // Destroying an SDL renderer frees its textures too, so the texture has to go first, and all
    // three before the video subsystem shuts down.
    window.texture.reset();
    window.renderer.reset();
    window.window.reset();
    if (window.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // Wipes videoStarted as well, so it has to come after the test above. With handle back at 0,
    // SetDisplayMode refuses until there is a window again.
    window = WindowState{};
    ResetScreen();
}

}  // namespace Platform

using Platform::Window;

DirectDraw7::DirectDraw7() = default;
DirectDraw7::~DirectDraw7() = default;

void DirectDraw7::SetCooperativeLevel(int32_t windowHandle, int32_t flags) {
    Platform::CheckFault("SetCooperativeLevel", nullptr);
    // Before a window exists the stored handle is 0 too, so a 0 argument would match it; hence the
    // separate test.
    if (windowHandle == 0 || windowHandle != Window().handle)
        throw PelloranError("SetCooperativeLevel: no such window " + std::to_string(windowHandle));
    // DDSCL_NORMAL passes with any other flags; without it, full screen and exclusive must both be
    // set. The level is only checked, not kept.
    if (!(flags & DDSCL_NORMAL) &&
        (flags & (DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE)) != (DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE))
        throw PelloranError("SetCooperativeLevel: unsupported level " + std::to_string(flags));
}

void DirectDraw7::SetDisplayMode(int32_t width, int32_t height, int32_t bpp, int32_t refresh,
                                 int32_t flags) {
    (void)refresh;  // the display's own rate; flips pace themselves
    (void)flags;
    Platform::CheckFault("SetDisplayMode", nullptr);
    auto& w = Window();
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096 || bpp != 16)
        throw PelloranError("SetDisplayMode: unsupported mode " + std::to_string(width) + " x " +
                            std::to_string(height) + " x " + std::to_string(bpp));
    if (w.handle == 0) throw PelloranError("SetDisplayMode: no window");
    // Stored ahead of ApplyWindowMode, which works out the window's size from them.
    w.modeWidth = width;
    w.modeHeight = height;
    if (CurrentBackend() == Backend::Window) {
        Platform::StartScreen(width, height);
        Platform::ApplyWindowMode();
        SDL_ShowWindow(w.window.get());
        SDL_RaiseWindow(w.window.get());
        // Without relative mode the motion still arrives, only stopped at the screen's
        // edges, so the game stays playable: say so once and go on.
        if (SDL_SetRelativeMouseMode(SDL_TRUE) != 0)
            std::fprintf(stderr, "Pelloran: no relative mouse mode: %s\n", SDL_GetError());
    }
    // Not reached if a step above throws, so after a failed first call AfterEvents stays idle and
    // CreateSurface still refuses a primary surface.
    w.displayUp = true;
    if (CurrentBackend() == Backend::Window && !Platform::RepaintScreen())
        Platform::SdlFailure("SetDisplayMode", "presenting");
}

// The window, its handle and the mode's size are kept, so SetDisplayMode can be called again
// afterwards.
void DirectDraw7::RestoreDisplayMode() {
    Platform::CheckFault("RestoreDisplayMode", nullptr);
    auto& w = Window();
    if (CurrentBackend() == Backend::Window && w.window) {
        Platform::StopScreen();
        SDL_SetRelativeMouseMode(SDL_FALSE);
        if (SDL_SetWindowFullscreen(w.window.get(), 0) != 0)
            Platform::SdlFailure("RestoreDisplayMode", "SDL_SetWindowFullscreen");
        SDL_HideWindow(w.window.get());
    }
    w.displayUp = false;
}

SurfacePtr DirectDraw7::CreateSurface(const DDSURFACEDESC2& desc) {
    Platform::CheckFault("CreateSurface", nullptr);
    if (!(desc.lFlags & DDSD_CAPS)) throw PelloranError("CreateSurface: no caps given");
    const int32_t caps = desc.ddsCaps.lCaps;
    if (caps & DDSCAPS_PRIMARYSURFACE) {
        // Both chain flags and a count of exactly one are required. The size comes from the
        // display mode, and any width or height in desc is ignored.
        const int32_t chain = DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        if ((caps & chain) != chain || !(desc.lFlags & DDSD_BACKBUFFERCOUNT) ||
            desc.lBackBufferCount != 1)
            throw PelloranError(
                "CreateSurface: a primary surface needs a flip chain with one "
                "back buffer");
        const auto& w = Window();
        if (!w.displayUp)
            throw PelloranError("CreateSurface: primary surface before SetDisplayMode");
        return std::make_unique<DirectDrawSurface7>(w.modeWidth, w.modeHeight, true);
    }
    if ((desc.lFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT))
        throw PelloranError("CreateSurface: an off-screen surface needs a width and height");
    if (desc.lWidth <= 0 || desc.lHeight <= 0 || desc.lWidth > 16384 || desc.lHeight > 16384)
        throw PelloranError("CreateSurface: bad size " + std::to_string(desc.lWidth) + " x " +
                            std::to_string(desc.lHeight));
    return std::make_unique<DirectDrawSurface7>(desc.lWidth, desc.lHeight, false);
}

DirectDrawPtr DirectDrawCreate(const std::string& driver) {
    Platform::CheckFault("DirectDrawCreate", nullptr);
    if (!driver.empty()) throw PelloranError("DirectDrawCreate: unknown driver \"" + driver + "\"");
    // The methods work on the shared window record, so two of these objects would act on the same
    // display.
    return std::make_unique<DirectDraw7>();
}
