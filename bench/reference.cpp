// reference.cpp -- for the benchmarks: a frame drawn with plain SDL calls, and a headless texture
#include "bench/reference.h"

#include <SDL.h>

#include "platform/error.h"
#include "platform/internal.h"

namespace BenchSupport {

namespace {

struct Reference {
    Platform::SurfaceHandle atlas;
    Platform::SurfaceHandle backdrop;
};

struct UploadTarget {
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};

Reference reference;
UploadTarget upload;

SDL_Rect SdlRect(const RECT& r) {
    return SDL_Rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

Platform::SurfaceHandle Duplicate(const DirectDrawSurface7& surface) {
    // SDL's duplicate only reads its source, though it takes a writable pointer.
    Platform::SurfaceHandle copy{SDL_DuplicateSurface(
        const_cast<SDL_Surface*>(&Platform::SurfaceAccess::Read(surface)))};
    if (!copy) Platform::SdlFailure("PrepareReferenceSdl", "SDL_DuplicateSurface");
    return copy;
}

}  // namespace

void PrepareReferenceSdl(const DirectDrawSurface7& atlas, const DirectDrawSurface7& backdrop) {
    ReleaseReferenceSdl();
    reference.atlas = Duplicate(atlas);
    reference.backdrop = Duplicate(backdrop);
    if (SDL_SetColorKey(reference.atlas.get(), SDL_TRUE, 0) != 0)
        Platform::SdlFailure("PrepareReferenceSdl", "SDL_SetColorKey");
}

void ComposeReferenceSdl(DirectDrawSurface7& target, const std::vector<DrawOp>& ops) {
    if (!reference.atlas) throw PelloranError("ComposeReferenceSdl: nothing prepared");
    SDL_Surface* out = &Platform::SurfaceAccess::Write(target);
    const Uint32 black = SDL_MapRGB(out->format, 0, 0, 0);
    for (const DrawOp& op : ops) {
        SDL_Rect dest = SdlRect(op.dest);
        if (op.kind == DrawOp::Box) {
            const uint32_t c = static_cast<uint32_t>(op.fill);
            SDL_FillRect(out, &dest, black);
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

void StartUploadTarget(int32_t width, int32_t height) {
    StopUploadTarget();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        Platform::SdlFailure("StartUploadTarget", "SDL_InitSubSystem");
    upload.videoStarted = true;
    upload.window = SDL_CreateWindow("", 0, 0, width, height, SDL_WINDOW_HIDDEN);
    if (!upload.window) Platform::SdlFailure("StartUploadTarget", "SDL_CreateWindow");
    upload.renderer = SDL_CreateRenderer(upload.window, -1, SDL_RENDERER_SOFTWARE);
    if (!upload.renderer) Platform::SdlFailure("StartUploadTarget", "SDL_CreateRenderer");
    upload.texture = Platform::CreateFrameTexture(upload.renderer, width, height);
    if (!upload.texture) Platform::SdlFailure("StartUploadTarget", "SDL_CreateTexture");
    upload.width = width;
    upload.height = height;
}

void UploadFrame(const DirectDrawSurface7& frame) {
    if (!upload.texture) throw PelloranError("UploadFrame: no upload target");
    if (!Platform::UploadFrame(upload.texture, frame, upload.width, upload.height))
        Platform::SdlFailure("UploadFrame", "SDL_LockTexture");
}

void RenderUploadedFrame() {
    if (!upload.renderer) throw PelloranError("RenderUploadedFrame: no upload target");
    if (SDL_SetRenderDrawColor(upload.renderer, 0, 0, 0, 255) != 0 ||
        SDL_RenderClear(upload.renderer) != 0 ||
        SDL_RenderCopy(upload.renderer, upload.texture, nullptr, nullptr) != 0)
        Platform::SdlFailure("RenderUploadedFrame", "rendering");
    SDL_RenderPresent(upload.renderer);
}

void StopUploadTarget() {
    if (upload.texture) SDL_DestroyTexture(upload.texture);
    if (upload.renderer) SDL_DestroyRenderer(upload.renderer);
    if (upload.window) SDL_DestroyWindow(upload.window);
    if (upload.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    upload = UploadTarget{};
}

}  // namespace BenchSupport
