// SPDX-License-Identifier: MIT
// recipe.h -- frames drawn again: what a surface remembers of the calls that made its pixels, so
// that a frame drawn by the very calls of the one before runs none of them
//
// Words used here (and in recipe.cpp):
//   making    the list of drawing calls, in order, that produced a surface's pixels as they are
//   counted   a call that repeats the making's call in its place, so it is noted but not run
//   behind    a surface with counted calls not yet run: its pixels show the whole earlier frame
//   catch up  run the counted calls from the first, so the pixels are what they leave
//   reader    a surface whose counted calls copy from this one: it catches up before this changes
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class DirectDrawSurface7;

namespace Platform {

// One drawing call, as much of it as decides the pixels it leaves: a copy (its source's
// version, both rectangles, the key) or a box (its corners and colours as pixel values). Every
// call writes only inside its destination rectangle, and each pixel it writes depends only on
// that pixel before it and on the source.
struct DrawCall {
    enum class Kind : uint8_t { Copy, Box };
    Kind kind = Kind::Copy;
    bool keyed = false;
    uint16_t fill = 0, fore = 0;
    DirectDrawSurface7* source = nullptr;  // never the destination itself
    uint64_t sourceVersion = 0;
    int32_t sourceLeft = 0, sourceTop = 0, sourceRight = 0, sourceBottom = 0;
    int64_t left = 0, top = 0, right = 0, bottom = 0;  // the destination, before clipping
    bool operator==(const DrawCall&) const = default;
};

// The calls that made a picture, run in order, the first of which wrote every pixel; not known
// when something else wrote it. The screen keeps the making of the picture it shows.
struct Making {
    bool known = false;
    std::vector<DrawCall> calls;
};

// What a surface remembers of how its pixels came about, and its version.
//
// An idle game draws the same frame sixty times a second: the backdrop over the whole back
// buffer, then the same sprites in the same places. When a frame starts with the first call of
// the surface's making and goes on call for call as before, the calls are only counted: the back
// buffer still holds the frame before the last, which after a flip is that same picture again.
// While some but not all of them have come, the pixels are behind (they show the whole frame,
// not its first calls); they catch up, the counted calls run from the first, as soon as
// anything reads or changes them or a call differs. The surfaces that counted calls read must
// stay as they were meanwhile: each knows the recipes behind on it and lets them catch up before
// it changes or goes away.
class Recipe {
  public:
    explicit Recipe(DirectDrawSurface7& surface);
    // The surface lets whoever is behind on it catch up (Changing) while its pixels are still
    // there; the recipe then leaves the surfaces it was reading.
    ~Recipe();
    Recipe(const Recipe&) = delete;
    Recipe& operator=(const Recipe&) = delete;

    // A new number whenever the surface's pixels or its key may have changed, never the same
    // for two versions of any two surfaces: what a copy finds out about a source holds while
    // its version stays.
    uint64_t Version() const { return version_; }
    // The making of the pixels; call only when they are up to date.
    const Making& Made() const { return making_; }

    // Before the pixels or the key change: the recipes behind on this surface catch up, and
    // the surface takes a new version. (Inline: every drawing call asks, and mostly nobody is
    // behind.)
    void Changing() {
        if (!readersBehind_.empty()) ReadersCatchUp();
        version_ = ++lastVersion_;
    }
    // Before a drawing call onto the surface (checked, not wholly off it; coversAll says it
    // writes every pixel): true when it repeats the frame before and is only counted; false
    // when the caller is to run it now, the pixels up to date and the call recorded.
    bool Repeats(const DrawCall& call, bool coversAll);
    // The counted calls run, so that the pixels are what the calls so far leave.
    void CatchUp() {
        if (repeated_ != 0 || !sourcesRead_.empty()) RunCountedCalls();
    }
    // The pixels change in a way no call records.
    void Forget();
    // At a flip, the pixels of two surfaces change places and so do their makings: both catch
    // up first, and whoever is behind on either.
    void Exchange(Recipe& other);

  private:
    // Surfaces take their versions from one count, so no two versions share a number.
    inline static uint64_t lastVersion_ = 0;

    bool Behind() const;
    void ReadersCatchUp();
    void RunCountedCalls();
    // Counts a call that repeats the frame before.
    bool Count(const DrawCall& call);
    void ReadsWhileBehind(Recipe& source);
    void StopBeingBehind();

    DirectDrawSurface7& surface_;
    uint64_t version_ = 0;
    Making making_;
    size_t repeated_ = 0;                 // calls of this frame that matched and have not run
    std::vector<Recipe*> readersBehind_;  // recipes whose counted calls read this surface
    std::vector<Recipe*> sourcesRead_;    // the surfaces that this recipe's counted calls read
};

// Which of height rows of a picture made by `now` can differ from one made by `before`: the
// rows of the calls that differ between the two, place by place, and of those one has beyond
// the other. False when either making is not known.
bool RowsThatMayDiffer(const Making& now, const Making& before, int32_t height,
                       std::vector<uint8_t>& rows);

// Runs a recorded copy (copy.cpp) or box (surface.cpp) onto dst.
void RunCopy(DirectDrawSurface7& dst, const DrawCall& call);
void RunBox(DirectDrawSurface7& dst, const DrawCall& call);

}  // namespace Platform
