// SPDX-License-Identifier: MIT
// reference.cpp -- for the benchmarks: a frame drawn with plain SDL calls, and SDL's linear fitting
#include "bench/reference.h"

#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/common/draw/draw.h"
#include "platform/common/failure.h"
#include "platform/common/sdl_ptr.h"
#include "platform/error.h"
#include "platform/testing/testing.h"
#include "platform/window/screen/fit.h"
#include "platform/window/screen/scale.h"

namespace BenchSupport {

namespace {

using WindowHandle = std::unique_ptr<SDL_Window, Platform::SdlDeleter<SDL_DestroyWindow>>;
using RendererHandle = std::unique_ptr<SDL_Renderer, Platform::SdlDeleter<SDL_DestroyRenderer>>;
using TextureHandle = std::unique_ptr<SDL_Texture, Platform::SdlDeleter<SDL_DestroyTexture>>;

// Both handles start empty, and an empty atlas is how ComposeReferenceSdl knows that nothing has
// been prepared.
struct Reference {
    Platform::SurfaceHandle atlas;
    Platform::SurfaceHandle backdrop;
};

// The order of the members matters on destruction: they go in reverse, so the texture goes before
// its renderer and the renderer before its window.
struct LinearFit {
    // True only once this code's own SDL_InitSubSystem has succeeded, so that StopLinearFit gives
    // back exactly one start of the video subsystem.
    bool videoStarted = false;
    WindowHandle window;
    RendererHandle renderer;
    TextureHandle texture;
    SDL_Rect letterbox{};
    std::vector<uint32_t> scratch;
};

Reference reference;
LinearFit fit;

// RECT's right and bottom are exclusive, so a plain difference gives the size: left 10, right 50
// becomes x 10, w 40.
SDL_Rect SdlRect(const RECT& r) {
    return SDL_Rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// The copy has pixels of its own, so the colour key set on it later leaves the game's surface as
// it was.
Platform::SurfaceHandle Duplicate(DirectDrawSurface7& surface) {
    // SDL's duplicate only reads its source, though it takes a writable pointer.
    Platform::SurfaceHandle copy{
        SDL_DuplicateSurface(const_cast<SDL_Surface*>(&Platform::SurfaceAccess::Read(surface)))};
    if (!copy) Platform::SdlFailure("PrepareReferenceSdl", "SDL_DuplicateSurface");
    return copy;
}

}  // namespace

void PrepareReferenceSdl(DirectDrawSurface7& atlas, DirectDrawSurface7& backdrop) {
    ReleaseReferenceSdl();
    reference.atlas = Duplicate(atlas);
    reference.backdrop = Duplicate(backdrop);
    // The key belongs to the surface, so it acts on every copy from the atlas; op.keyed is not
    // consulted when composing.
    if (SDL_SetColorKey(reference.atlas.get(), SDL_TRUE, 0) != 0)
        Platform::SdlFailure("PrepareReferenceSdl", "SDL_SetColorKey");
}

// The ops run in their given order, since later ones cover earlier ones. Throws when
// PrepareReferenceSdl has not run or its copies were released.
void ComposeReferenceSdl(DirectDrawSurface7& target, const std::vector<DrawOp>& ops) {
    if (!reference.atlas) throw PelloranError("ComposeReferenceSdl: nothing prepared");
    SDL_Surface* out = &Platform::SurfaceAccess::Write(target);
    const Uint32 black = SDL_MapRGB(out->format, 0, 0, 0);
    for (const DrawOp& op : ops) {
        // A local copy, because SDL's blits write the clipped rectangle back into the one they are
        // given.
        SDL_Rect dest = SdlRect(op.dest);
        if (op.kind == DrawOp::Box) {
            // Red is in the lowest byte: 0x00FF8000 gives red 0, green 0x80, blue 0xFF.
            const uint32_t c = static_cast<uint32_t>(op.fill);
            SDL_FillRect(out, &dest, black);
            // The black fill stays visible as a one-pixel outline: a 20 x 10 box gets an 18 x 8
            // inside.
            SDL_Rect inside{dest.x + 1, dest.y + 1, dest.w - 2, dest.h - 2};
            SDL_FillRect(out, &inside,
                         SDL_MapRGB(out->format, c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
            continue;
        }
        SDL_Surface* from = (op.fromBackdrop ? reference.backdrop : reference.atlas).get();
        SDL_Rect src = SdlRect(op.src);
        if (src.w == dest.w && src.h == dest.h)
            SDL_BlitSurface(from, &src, out, &dest);
        else
            SDL_BlitScaled(from, &src, out, &dest);
    }
}

void ReleaseReferenceSdl() {
    reference = Reference{};
}

void StartLinearFit(int32_t windowWidth, int32_t windowHeight, int32_t frameWidth,
                    int32_t frameHeight) {
    // Starting twice is allowed: the earlier set-up goes first. If a later step throws, what was
    // already made stays in fit until the next StopLinearFit.
    StopLinearFit();
    // SDL chooses its video driver while initialising, so the hint has to come first.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        Platform::SdlFailure("StartLinearFit", "SDL_InitSubSystem");
    fit.videoStarted = true;
    fit.window.reset(SDL_CreateWindow("", 0, 0, windowWidth, windowHeight, SDL_WINDOW_HIDDEN));
    if (!fit.window) Platform::SdlFailure("StartLinearFit", "SDL_CreateWindow");
    fit.renderer.reset(SDL_CreateRenderer(fit.window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!fit.renderer) Platform::SdlFailure("StartLinearFit", "SDL_CreateRenderer");
    fit.texture.reset(SDL_CreateTexture(fit.renderer.get(), SDL_PIXELFORMAT_RGB888,
                                        SDL_TEXTUREACCESS_STREAMING, frameWidth, frameHeight));
    if (!fit.texture || SDL_SetTextureBlendMode(fit.texture.get(), SDL_BLENDMODE_NONE) != 0 ||
        SDL_SetTextureScaleMode(fit.texture.get(), SDL_ScaleModeLinear) != 0)
        Platform::SdlFailure("StartLinearFit", "SDL_CreateTexture");
    // Worked out once here, as the window and frame sizes stay fixed until the next start.
    const Testing::ScreenProbe::PictureArea area =
        Testing::ScreenProbe::FitPicture(windowWidth, windowHeight, frameWidth, frameHeight, false);
    fit.letterbox = SDL_Rect{area.x, area.y, area.width, area.height};
}

// The frame must have the size given to StartLinearFit, since its full width and height are
// written into the texture.
void LinearFitFrame(DirectDrawSurface7& frame) {
    if (!fit.texture) throw PelloranError("LinearFitFrame: not started");
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(fit.texture.get(), nullptr, &texels, &pitch) != 0)
        Platform::SdlFailure("LinearFitFrame", "SDL_LockTexture");
    // SDL gives the pitch in bytes and ScaleRect takes it in 32-bit pixels, hence the division:
    // 2560 bytes are 640 pixels. Factor 1 converts without enlarging.
    Platform::ScaleRect(static_cast<uint32_t*>(texels), pitch / 4, frame.ReadPixels(),
                        frame.PitchPixels(), frame.Width(), frame.Height(), 1, fit.scratch);
    SDL_UnlockTexture(fit.texture.get());
    // The clear paints black whatever part of the window the letterbox leaves uncovered.
    if (SDL_SetRenderDrawColor(fit.renderer.get(), 0, 0, 0, 255) != 0 ||
        SDL_RenderClear(fit.renderer.get()) != 0 ||
        SDL_RenderCopy(fit.renderer.get(), fit.texture.get(), nullptr, &fit.letterbox) != 0)
        Platform::SdlFailure("LinearFitFrame", "rendering");
    // SDL may queue render commands until now, so presenting makes sure the stretch is really
    // carried out within the measured call.
    SDL_RenderPresent(fit.renderer.get());
}

// Does no harm when nothing was started, or only part of it.
void StopLinearFit() {
    fit.texture.reset();
    fit.renderer.reset();
    fit.window.reset();
    if (fit.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The handles are already empty here. Assigning alone would replace the window first, while
    // its renderer and texture still existed.
    fit = LinearFit{};
}

}  // namespace BenchSupport
