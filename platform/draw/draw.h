// draw.h -- what the drawing files share and the screen reads: a surface's SDL pixels, and the
// drawing calls a surface remembers so that a frame drawn again runs none of them
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

class DirectDrawSurface7;

namespace Platform {

struct Recipe;

// What only the platform may do with a surface: reach its SDL surface, and hand its pixels
// to its flip partner. Writable access moves the change counter first, so no copy cache can
// keep what the pixels were.
struct SurfaceAccess {
    static const SDL_Surface& Read(const DirectDrawSurface7& surface);
    static SDL_Surface& Write(DirectDrawSurface7& surface);
    // The surface's change counter: what a copy remembers about it holds while this stays.
    static uint64_t Generation(const DirectDrawSurface7& surface);
    // Only the pixels (and how they came about) change hands: key and colours stay with the
    // surface objects.
    static void SwapPixels(DirectDrawSurface7& a, DirectDrawSurface7& b);
    // Pixels for running a recorded drawing call: a new generation, the recipe kept.
    static uint16_t* DrawingPixels(DirectDrawSurface7& surface);
    static void NewGeneration(DirectDrawSurface7& surface);
    static Recipe& RecipeOf(const DirectDrawSurface7& surface);
};

// One drawing call, as much of it as decides the pixels it leaves: a copy (its source's
// version, both rectangles, the key) or a box (its corners and colours as pixel values). Every
// call writes only inside its destination rectangle, and each pixel it writes depends only on
// that pixel before it and on the source.
struct DrawCall {
    enum class Kind : uint8_t { Copy, Box };
    Kind kind = Kind::Copy;
    bool keyed = false;
    uint16_t fill = 0, fore = 0;
    const DirectDrawSurface7* source = nullptr;
    uint64_t sourceGeneration = 0;
    int32_t sourceLeft = 0, sourceTop = 0, sourceRight = 0, sourceBottom = 0;
    int64_t left = 0, top = 0, right = 0, bottom = 0;  // the destination, before clipping
    bool operator==(const DrawCall&) const = default;
};

// How a surface's pixels came about. While `known`, they are exactly what `calls` leave when
// run in order, the first of which wrote every pixel. A frame drawn again with the very calls
// of the one before runs none of them: `repeated` counts the calls so far that matched and
// have not run. The pixels catch up as soon as anything reads or changes them, or a call
// differs; a frame repeated to its end needs nothing run at all.
struct Recipe {
    bool known = false;
    std::vector<DrawCall> calls;
    size_t repeated = 0;
};

// Before a drawing call onto dst runs (checked, and not wholly off the surface; coversAll
// says it writes every pixel): records it, and says whether it may be skipped because it
// repeats the frame before. False when the caller must run it now.
bool SkipRepeatedCall(DirectDrawSurface7& dst, const DrawCall& call, bool coversAll);
// Runs a recorded copy (copy.cpp) or box (surface.cpp) onto dst.
void RunCopy(DirectDrawSurface7& dst, const DrawCall& call);
void RunBox(DirectDrawSurface7& dst, const DrawCall& call);
// Brings the surface's pixels up to date with the calls it skipped.
void CatchUp(const DirectDrawSurface7& surface);
// Every other surface that skipped calls catches up: it may be waiting to read this one.
void CatchUpOthers(const DirectDrawSurface7* except);
// The surface is going away.
void ForgetRecipe(const DirectDrawSurface7& surface);
// Which of height rows of a picture made by calls `now` can differ from one made by `before`:
// the rows of the calls that differ between the two, place by place, and of those one has
// beyond the other. False when either way of making is not known.
bool RowsThatMayDiffer(const Recipe& now, bool beforeKnown, const std::vector<DrawCall>& before,
                       int32_t height, std::vector<uint8_t>& rows);
void ResetRecipes();

}  // namespace Platform
