// SPDX-License-Identifier: MIT
// recipe.cpp -- frames drawn again exactly as before: their drawing calls counted, not run
#include "platform/common/draw/recipe.h"

// The words "making", "counted", "behind", "catch up" and "reader" are explained atop recipe.h.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/common/draw/draw.h"
#include "platform/common/state.h"
#include "platform/ddraw.h"

namespace Platform {

namespace {

// A frame of the game makes a few hundred calls; a surface drawn on without end stops
// remembering rather than grow.
constexpr size_t MostCalls = size_t{1} << 14;

// Counted for the tests, in the running session.
void CountCall() {
    if (CommonState* session = RunningSession()) ++session->counts.drawingCalls;
}

void Run(DirectDrawSurface7& dst, const DrawCall& call) {
    CountCall();
    if (call.kind == DrawCall::Kind::Copy)
        RunCopy(dst, call);
    else
        RunBox(dst, call);
}

void Erase(std::vector<Recipe*>& list, const Recipe* recipe) {
    list.erase(std::remove(list.begin(), list.end(), recipe), list.end());
}

}  // namespace

Recipe::Recipe(DirectDrawSurface7& surface) : surface_(surface), version_(++lastVersion_) {}

Recipe::~Recipe() {
    StopBeingBehind();
}

bool Recipe::Behind() const {
    return repeated_ > 0 && repeated_ < making_.calls.size();
}

void Recipe::ReadersCatchUp() {
    // Each catches up and so leaves the list.
    while (!readersBehind_.empty()) readersBehind_.back()->CatchUp();
}

bool Recipe::Repeats(const DrawCall& call, bool coversAll) {
    Changing();
    // What is drawn onto the screen's own surface goes out at once, so it always runs.
    if (!surface_.IsPrimary()) {
        if (coversAll && making_.known && making_.calls.front() == call) {
            StopBeingBehind();
            repeated_ = 0;
            return Count(call);
        }
        if (Behind() && making_.calls[repeated_] == call) return Count(call);
    }
    if (coversAll) {
        // Whatever the pixels were, this call writes every one of them.
        StopBeingBehind();
        repeated_ = 0;
        making_.known = true;
        making_.calls.assign(1, call);
    } else {
        CatchUp();
        if (making_.known && making_.calls.size() < MostCalls) {
            making_.calls.push_back(call);
        } else {
            making_.known = false;
            making_.calls.clear();
        }
    }
    CountCall();  // the caller runs it
    return false;
}

bool Recipe::Count(const DrawCall& call) {
    ++repeated_;
    if (call.source) ReadsWhileBehind(SurfaceAccess::RecipeOf(*call.source));
    // Repeated to the end: the pixels are those calls' already.
    if (!Behind()) StopBeingBehind();
    return true;
}

// A counted call read source at the version it has now, which it keeps until this recipe
// catches up: a source that changes lets it catch up first.
void Recipe::ReadsWhileBehind(Recipe& source) {
    if (std::find(sourcesRead_.begin(), sourcesRead_.end(), &source) != sourcesRead_.end()) return;
    sourcesRead_.push_back(&source);
    source.readersBehind_.push_back(this);
}

void Recipe::StopBeingBehind() {
    for (Recipe* source : sourcesRead_) Erase(source->readersBehind_, this);
    sourcesRead_.clear();
}

void Recipe::RunCountedCalls() {
    StopBeingBehind();
    if (repeated_ == 0) return;
    const size_t done = repeated_;
    repeated_ = 0;
    if (done == making_.calls.size()) return;
    making_.calls.resize(done);
    for (const DrawCall& call : making_.calls) Run(surface_, call);
}

void Recipe::Forget() {
    CatchUp();
    Changing();
    making_.known = false;
    making_.calls.clear();
}

void Recipe::Exchange(Recipe& other) {
    CatchUp();
    other.CatchUp();
    Changing();
    other.Changing();
    std::swap(making_, other.making_);
}

bool RowsThatMayDiffer(const Making& now, const Making& before, int32_t height,
                       std::vector<uint8_t>& rows) {
    if (!now.known || !before.known) return false;
    rows.assign(static_cast<size_t>(height), 0);
    const auto mark = [&](const DrawCall& c) {
        const int64_t top = std::max<int64_t>(c.top, 0);
        const int64_t bottom = std::min<int64_t>(c.bottom, height);
        if (top < bottom)
            std::fill(rows.begin() + top, rows.begin() + bottom, static_cast<uint8_t>(1));
    };
    const size_t common = std::min(now.calls.size(), before.calls.size());
    for (size_t i = 0; i < common; ++i) {
        if (now.calls[i] == before.calls[i]) continue;
        mark(now.calls[i]);
        mark(before.calls[i]);
    }
    for (size_t i = common; i < now.calls.size(); ++i) mark(now.calls[i]);
    for (size_t i = common; i < before.calls.size(); ++i) mark(before.calls[i]);
    return true;
}

}  // namespace Platform
