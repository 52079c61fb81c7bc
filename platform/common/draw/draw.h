// SPDX-License-Identifier: MIT
// draw.h -- what the drawing files share and the screen reads: a surface's SDL pixels, and how
// they came about (recipe.h)
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/common/draw/recipe.h"

class DirectDrawSurface7;

namespace Platform {

struct CopyCache;

// What only the platform may do with a surface. Reading its pixels brings them up to date with
// a frame drawn again (draw/recipe.h); writing them in any way gives it a new version first.
struct SurfaceAccess {
    static const SDL_Surface& Read(const DirectDrawSurface7& surface);
    // Pixels written in a way no drawing call records.
    static SDL_Surface& Write(DirectDrawSurface7& surface);
    static uint64_t Version(const DirectDrawSurface7& surface);
    // Only the pixels (and how they came about) change hands: key and colours stay with the
    // surface objects.
    static void SwapPixels(DirectDrawSurface7& a, DirectDrawSurface7& b);
    // Pixels for running a drawing call onto the surface, its recipe told first.
    static uint16_t* DrawingPixels(DirectDrawSurface7& surface);
    static Recipe& RecipeOf(DirectDrawSurface7& surface);
    // How the pixels came about, brought up to date.
    static const Making& MakingOf(const DirectDrawSurface7& surface);
    static CopyCache& CopiesOf(DirectDrawSurface7& surface);
};

}  // namespace Platform
