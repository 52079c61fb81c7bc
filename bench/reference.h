// reference.h -- for the benchmarks: a frame drawn with plain SDL calls, and a headless texture
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ddraw.h"

namespace BenchSupport {

// One drawing call of a frame, in the form the game makes it: a copy from the atlas or the
// backdrop (stretched when the sizes differ, keyed or not), or a box with an outline.
struct DrawOp {
    enum Kind : uint8_t { Copy, Box } kind = Copy;
    bool fromBackdrop = false;  // the source: backdrop, else atlas
    bool keyed = false;
    RECT dest{};
    RECT src{};
    int32_t fill = 0;  // Box: fill colour, 0x00BBGGRR; the outline is black
};

// Takes copies of the atlas and the backdrop as plain SDL surfaces, the atlas with SDL's
// colour key on black, as the obvious port of the game would hold them.
void PrepareReferenceSdl(const DirectDrawSurface7& atlas, const DirectDrawSurface7& backdrop);
// Draws ops onto target the obvious way: SDL_BlitScaled for stretched copies, SDL_BlitSurface
// for the others, SDL_FillRect for boxes.
void ComposeReferenceSdl(DirectDrawSurface7& target, const std::vector<DrawOp>& ops);
void ReleaseReferenceSdl();

// A hidden window on SDL's dummy video driver with the software renderer and the streaming
// texture of the given size that the window back end shows frames from. Raises PelloranError.
void StartUploadTarget(int32_t width, int32_t height);
// What every flip does before the renderer draws: the frame converted into the texture.
void UploadFrame(const DirectDrawSurface7& frame);
// The rest of a flip on that renderer: clear, copy the texture, present.
void RenderUploadedFrame();
void StopUploadTarget();

}  // namespace BenchSupport
