// SPDX-License-Identifier: MIT
// reference.h -- for the benchmarks: a frame drawn with plain SDL calls, and SDL's linear fitting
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
void PrepareReferenceSdl(DirectDrawSurface7& atlas, DirectDrawSurface7& backdrop);
// Draws ops onto target the obvious way: SDL_BlitScaled for stretched copies, SDL_BlitSurface
// for the others, SDL_FillRect for boxes.
void ComposeReferenceSdl(DirectDrawSurface7& target, const std::vector<DrawOp>& ops);
void ReleaseReferenceSdl();

// What fitting the picture to the letterbox with linear filtering costs on SDL's software
// renderer: a hidden window of the given size on the dummy video driver, and a 32-bit
// streaming texture of the frame's size that SDL stretches linearly. Raises PelloranError.
void StartLinearFit(int32_t windowWidth, int32_t windowHeight, int32_t frameWidth,
                    int32_t frameHeight);
// One changed frame that way: converted into the texture, stretched into the letterbox,
// presented.
void LinearFitFrame(DirectDrawSurface7& frame);
void StopLinearFit();

}  // namespace BenchSupport
