// display.cpp -- our DirectDraw object: the display mode, new surfaces, and showing frames
#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/ddraw.h"
#include "platform/error.h"
#include "platform/internal.h"
#include "platform/system.h"

namespace Platform {

namespace {

// The one window state of the process. SetDisplayMode fills it, the present calls read it,
// RestoreDisplayMode takes it down and ShutdownWindow resets it. Its displayUp flag decides
// whether a frame reaches SDL at all.
WindowState window;

// The two pitches differ in unit: texPitch counts bytes, so the target row is found through a byte
// pointer, while inPitch counts 16-bit pixels. The caller must keep width and height within both
// the surface and the texture.
void ConvertFrame(const DirectDrawSurface7& surface, void* texels, int texPitch, int width,
                  int height) {
    const uint16_t* in = surface.Pixels();
    const int64_t inPitch = surface.PitchPixels();
    for (int y = 0; y < height; ++y)
        ConvertRow(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(texels) +
                                               static_cast<int64_t>(y) * texPitch),
                   in + y * inPitch, width);
}

// The window shows the display mode's picture, letterboxed into the desktop. SDL's software
// renderer, drawing into the window through the X server's shared memory rather than through
// an OpenGL texture, is the default: on a machine without a graphics card Mesa's software
// OpenGL takes more processor time and some 80 MB more memory. SDL_RENDER_DRIVER and
// SDL_FRAMEBUFFER_ACCELERATION in the environment still choose otherwise.
void StartRenderer(int32_t width, int32_t height) {
    if (!window.renderer) {
        // Both hints must stand before SDL_CreateRenderer, which reads them. At default priority
        // they give way to the environment.
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
        window.renderer = SDL_CreateRenderer(window.window, -1, 0);
        if (!window.renderer) SdlFailure("SetDisplayMode", "SDL_CreateRenderer");
    }
    // The logical size makes SDL scale and centre the picture, so PresentSurface can copy to the
    // whole target without working out a rectangle.
    if (SDL_RenderSetLogicalSize(window.renderer, width, height) != 0)
        SdlFailure("SetDisplayMode", "SDL_RenderSetLogicalSize");
    // The renderer outlives a mode change, but the texture has the mode's size and is made anew
    // each time. If that fails, window.texture is left null rather than pointing at the destroyed
    // one.
    if (window.texture) SDL_DestroyTexture(window.texture);
    window.texture = CreateFrameTexture(window.renderer, width, height);
    if (!window.texture) SdlFailure("SetDisplayMode", "SDL_CreateTexture");
}

}  // namespace

// Hands out the object itself, not a copy. ShutdownWindow assigns over it in place, so a reference
// stays valid but then sees the reset values.
WindowState& Window() {
    return window;
}

// Null on any failure, with nothing left to free. The format takes 32 bits a pixel, matching the
// uint32_t rows ConvertFrame writes.
SDL_Texture* CreateFrameTexture(SDL_Renderer* renderer, int32_t width, int32_t height) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                             SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture && SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

bool UploadFrame(SDL_Texture* texture, const DirectDrawSurface7& surface, int32_t width,
                 int32_t height) {
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &texels, &pitch) != 0) return false;
    // The smaller of each size is taken, so a surface larger than the texture is cropped and a
    // smaller one is never read past its end.
    ConvertFrame(surface, texels, pitch, std::min(surface.Width(), width),
                 std::min(surface.Height(), height));
    SDL_UnlockTexture(texture);
    return true;
}

bool PresentSurface(const DirectDrawSurface7& surface) {
    // True, since callers turn false into an SDL error and here SDL has not failed.
    if (!window.renderer || !window.texture) return true;  // nothing on screen to update
    if (!UploadFrame(window.texture, surface, window.modeWidth, window.modeHeight)) return false;
    // The clear also blackens the bars beside the letterboxed picture, which the copy does not
    // touch.
    if (SDL_SetRenderDrawColor(window.renderer, 0, 0, 0, 255) != 0 ||
        SDL_RenderClear(window.renderer) != 0 ||
        SDL_RenderCopy(window.renderer, window.texture, nullptr, nullptr) != 0)
        return false;
    SDL_RenderPresent(window.renderer);
    return true;
}

// Drawing straight onto the primary surface shows at once and unpaced, unlike a flip. With
// throwOnFail false a failed present is dropped.
void PresentIfPrimary(const DirectDrawSurface7& surface, const char* operation, bool throwOnFail) {
    if (!surface.IsPrimary() || CurrentBackend() != Backend::Window || !window.displayUp) return;
    if (!PresentSurface(surface) && throwOnFail) SdlFailure(operation, "presenting");
    StampPendingEvents();
}

// Holds the caller until a sixtieth of a second after the last flip. The new mark is the time the
// wait really ended, so a late frame is not made up by shorter ones after it.
void PaceFrame() {
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    // Rounded up: a counter of 1,000,000,000 ticks a second gives 16,666,667 a frame.
    const uint64_t frame = (frequency + 59) / 60;
    if (window.lastFlip != 0) {
        const uint64_t due = window.lastFlip + frame;
        for (uint64_t now = SDL_GetPerformanceCounter(); now < due;
             now = SDL_GetPerformanceCounter()) {
            // Whole milliseconds, rounded down: with 5.4 ms left this is 5, so it sleeps 4 and
            // looks at the clock again.
            const uint64_t leftMs = (due - now) * 1000 / frequency;
            // Sleep while there is time to spare, then wait out the last millisecond.
            SDL_Delay(leftMs > 1 ? static_cast<uint32_t>(leftMs - 1) : 0);
        }
    }
    window.lastFlip = SDL_GetPerformanceCounter();
}

// The picture goes out before the wait, so pacing delays the game's next frame and not this one.
// NoteFlip is told of every flip, whichever back end runs.
void ShowFlippedFrame(const DirectDrawSurface7& front) {
    if (CurrentBackend() == Backend::Window && window.displayUp) {
        if (!PresentSurface(front)) SdlFailure("Flip", "presenting");
        PaceFrame();
        StampPendingEvents();
    }
    NoteFlip(front);
}

void ShutdownWindow() {
    // The texture goes before its renderer, because destroying a renderer frees its textures too,
    // and the renderer before its window.
    if (window.texture) SDL_DestroyTexture(window.texture);
    if (window.renderer) SDL_DestroyRenderer(window.renderer);
    if (window.window) SDL_DestroyWindow(window.window);
    if (window.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    window = WindowState{};
}

}  // namespace Platform

using Platform::Window;

DirectDraw7::DirectDraw7() = default;
DirectDraw7::~DirectDraw7() = default;

// Accepts the normal level, or full screen and exclusive together; one of those two alone is
// refused. The level is only checked, not kept.
void DirectDraw7::SetCooperativeLevel(int32_t windowHandle, int32_t flags) {
    Platform::CheckFault("SetCooperativeLevel", nullptr);
    if (windowHandle == 0 || windowHandle != Window().handle)
        throw PelloranError("SetCooperativeLevel: no such window " + std::to_string(windowHandle));
    if (!(flags & DDSCL_NORMAL) &&
        (flags & (DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE)) != (DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE))
        throw PelloranError("SetCooperativeLevel: unsupported level " + std::to_string(flags));
}

void DirectDraw7::SetDisplayMode(int32_t width, int32_t height, int32_t bpp, int32_t refresh,
                                 int32_t flags) {
    (void)refresh;  // the window's own rate; flips pace themselves
    (void)flags;
    Platform::CheckFault("SetDisplayMode", nullptr);
    auto& w = Window();
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096 || bpp != 16)
        throw PelloranError("SetDisplayMode: unsupported mode " + std::to_string(width) + " x " +
                            std::to_string(height) + " x " + std::to_string(bpp));
    if (w.handle == 0) throw PelloranError("SetDisplayMode: no window");
    if (CurrentBackend() == Backend::Window) {
        Platform::StartRenderer(width, height);
        if (SDL_SetWindowFullscreen(w.window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            Platform::SdlFailure("SetDisplayMode", "SDL_SetWindowFullscreen");
        SDL_ShowWindow(w.window);
        SDL_RaiseWindow(w.window);
        // Without relative mode the motion still arrives, only stopped at the screen's
        // edges, so the game stays playable: say so once and go on.
        if (SDL_SetRelativeMouseMode(SDL_TRUE) != 0)
            std::fprintf(stderr, "Pelloran: no relative mouse mode: %s\n", SDL_GetError());
        SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
        SDL_RenderClear(w.renderer);
        SDL_RenderPresent(w.renderer);
    }
    // Reached only once the SDL steps that can throw have passed. The headless back end skips
    // those and just records the mode.
    w.modeWidth = width;
    w.modeHeight = height;
    w.displayUp = true;
    // Zero means no flip yet, so the first one in this mode does not wait.
    w.lastFlip = 0;
}

void DirectDraw7::RestoreDisplayMode() {
    Platform::CheckFault("RestoreDisplayMode", nullptr);
    auto& w = Window();
    if (CurrentBackend() == Backend::Window && w.window) {
        SDL_SetRelativeMouseMode(SDL_FALSE);
        if (SDL_SetWindowFullscreen(w.window, 0) != 0)
            Platform::SdlFailure("RestoreDisplayMode", "SDL_SetWindowFullscreen");
        SDL_HideWindow(w.window);
    }
    // Presents stop from here, but renderer and texture stay for a later SetDisplayMode or
    // ShutdownWindow.
    w.displayUp = false;
}

SurfacePtr DirectDraw7::CreateSurface(const DDSURFACEDESC2& desc) {
    Platform::CheckFault("CreateSurface", nullptr);
    if (!(desc.lFlags & DDSD_CAPS)) throw PelloranError("CreateSurface: no caps given");
    const int32_t caps = desc.ddsCaps.lCaps;
    if (caps & DDSCAPS_PRIMARYSURFACE) {
        // Compared with the whole mask, as a plain non-zero test would let through a surface with
        // just one of the two bits.
        const int32_t chain = DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        if ((caps & chain) != chain || !(desc.lFlags & DDSD_BACKBUFFERCOUNT) ||
            desc.lBackBufferCount != 1)
            throw PelloranError(
                "CreateSurface: a primary surface needs a flip chain with one "
                "back buffer");
        const auto& w = Window();
        if (!w.displayUp)
            throw PelloranError("CreateSurface: primary surface before SetDisplayMode");
        // The size is the display mode's; any width or height in desc is ignored.
        return std::make_unique<DirectDrawSurface7>(w.modeWidth, w.modeHeight, true);
    }
    if ((desc.lFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT))
        throw PelloranError("CreateSurface: an off-screen surface needs a width and height");
    // Wider limits than the display mode's 4096, so an off-screen surface may be larger than the
    // screen.
    if (desc.lWidth <= 0 || desc.lHeight <= 0 || desc.lWidth > 16384 || desc.lHeight > 16384)
        throw PelloranError("CreateSurface: bad size " + std::to_string(desc.lWidth) + " x " +
                            std::to_string(desc.lHeight));
    return std::make_unique<DirectDrawSurface7>(desc.lWidth, desc.lHeight, false);
}

DirectDrawPtr DirectDrawCreate(const std::string& driver) {
    Platform::CheckFault("DirectDrawCreate", nullptr);
    if (!driver.empty()) throw PelloranError("DirectDrawCreate: unknown driver \"" + driver + "\"");
    return std::make_unique<DirectDraw7>();
}
