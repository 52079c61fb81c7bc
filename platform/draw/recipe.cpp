// recipe.cpp -- frames drawn again exactly as before: their drawing calls recognised and not run
//
// An idle game draws the same frame sixty times a second: the backdrop over the whole back
// buffer, then the same sprites in the same places. Each surface remembers the calls that made
// its pixels; when a new frame starts with the same whole-surface call and goes on call for
// call as the one before, the calls are only counted. The back buffer still holds the frame
// before the last, which after a flip is the same picture again, so an unchanged frame costs
// neither the copies nor, at the screen, the comparison of its pixels.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/backend.h"
#include "platform/ddraw.h"
#include "platform/draw/draw.h"
#include "platform/failure.h"
#include "platform/testing.h"

namespace Platform {

namespace {

// A frame of the game makes a few hundred calls; a surface drawn on without end stops
// remembering rather than grow.
constexpr size_t MostCalls = size_t{1} << 14;

// The surfaces whose pixels are behind their calls.
std::vector<const DirectDrawSurface7*> waiting;
uint64_t callsRun = 0;

void StopWaiting(const DirectDrawSurface7& surface) {
    waiting.erase(std::remove(waiting.begin(), waiting.end(), &surface), waiting.end());
}

void Run(DirectDrawSurface7& dst, const DrawCall& call) {
    ++callsRun;
    if (call.kind == DrawCall::Kind::Copy)
        RunCopy(dst, call);
    else
        RunBox(dst, call);
}

void Append(Recipe& r, const DrawCall& call) {
    if (!r.known) return;
    if (r.calls.size() >= MostCalls) {
        r.known = false;
        r.calls.clear();
        return;
    }
    r.calls.push_back(call);
}

}  // namespace

bool SkipRepeatedCall(DirectDrawSurface7& dst, const DrawCall& call, bool coversAll) {
    // First, so that whatever waits to read dst reads it as it is now. (A call that matches
    // reads a source unchanged since that source was last read, and reading brings a surface
    // up to date: so no skipped call ever reads a surface that has calls to catch up on.)
    SurfaceAccess::NewGeneration(dst);
    Recipe& r = SurfaceAccess::RecipeOf(dst);
    // What is drawn onto the screen's own surface goes out at once, so it always runs.
    if (!dst.IsPrimary()) {
        if (coversAll && r.known && !r.calls.empty() && r.calls.front() == call) {
            if (r.repeated == 0) waiting.push_back(&dst);
            r.repeated = 1;
            return true;
        }
        if (r.repeated > 0 && r.repeated < r.calls.size() && r.calls[r.repeated] == call) {
            ++r.repeated;
            return true;
        }
    }
    if (coversAll) {
        // Whatever the pixels were, this call writes every one of them.
        if (r.repeated > 0) StopWaiting(dst);
        r.repeated = 0;
        r.known = true;
        r.calls.assign(1, call);
    } else {
        CatchUp(dst);
        Append(r, call);
    }
    ++callsRun;  // the caller runs it
    return false;
}

void CatchUp(const DirectDrawSurface7& surface) {
    Recipe& r = SurfaceAccess::RecipeOf(surface);
    if (r.repeated == 0) return;
    const size_t done = r.repeated;
    r.repeated = 0;
    StopWaiting(surface);
    // Repeated to the end: the pixels are those calls' already.
    if (done == r.calls.size()) return;
    r.calls.resize(done);
    // Reading a surface may bring it up to date; its pixels are the surface's own, never
    // const, whatever the reader holds.
    auto& dst = const_cast<DirectDrawSurface7&>(surface);
    for (const DrawCall& call : r.calls) Run(dst, call);
}

void CatchUpOthers(const DirectDrawSurface7* except) {
    for (size_t i = 0; i < waiting.size();) {
        if (waiting[i] == except) {
            ++i;
            continue;
        }
        CatchUp(*waiting[i]);  // leaves the list, and may take others with it
        i = 0;
    }
}

void ForgetRecipe(const DirectDrawSurface7& surface) {
    CatchUpOthers(&surface);
    StopWaiting(surface);
}

bool RowsThatMayDiffer(const Recipe& now, bool beforeKnown, const std::vector<DrawCall>& before,
                       int32_t height, std::vector<uint8_t>& rows) {
    if (!now.known || !beforeKnown || now.repeated != 0) return false;
    rows.assign(static_cast<size_t>(height), 0);
    const auto mark = [&](const DrawCall& c) {
        const int64_t top = std::max<int64_t>(c.top, 0);
        const int64_t bottom = std::min<int64_t>(c.bottom, height);
        if (top < bottom)
            std::fill(rows.begin() + top, rows.begin() + bottom, static_cast<uint8_t>(1));
    };
    const size_t common = std::min(now.calls.size(), before.size());
    for (size_t i = 0; i < common; ++i) {
        if (now.calls[i] == before[i]) continue;
        mark(now.calls[i]);
        mark(before[i]);
    }
    for (size_t i = common; i < now.calls.size(); ++i) mark(now.calls[i]);
    for (size_t i = common; i < before.size(); ++i) mark(before[i]);
    return true;
}

void ResetRecipes() {
    callsRun = 0;
}

}  // namespace Platform

namespace Headless {

uint64_t DrawingCallsRun() {
    return Platform::callsRun;
}

}  // namespace Headless
