// SPDX-License-Identifier: MIT
// screen_bench.cpp -- showing frames at desktop sizes: changed, unchanged, SDL's linear fit, memcpy
#include <benchmark/benchmark.h>

#include "bench/reference.h"
#include "bench/setup.h"
#include "model/mainm.h"
#include "platform/ddraw.h"
#include "platform/system.h"
#include "platform/testing/testing.h"
#include "render/directx.h"

using namespace MainM;

namespace {

// The game on the window back end over SDL's dummy video driver: a window of the given size
// showing the picture as the software renderer does, on a fake clock (flips do not wait).
void FreshWindowGame(int32_t width, int32_t height) {
    Bench::FreshGame([] {
        Testing::ScreenProbe::UseFakeClock(0);
        SetWindowed(true);
    });
    Testing::WindowProbe::ResizeWindow(width, height);
    DoEvents();
}

enum class Change { Everywhere, Cursor, None };

// A flip chain whose two frames are the full-board frame and, changed everywhere, its every
// pixel inverted: each flip then shows a picture that differs from the one before everywhere.
// With the cursor moved, the second frame has it 60 pixels to the right and 40 down, as a
// player moving the mouse over the board makes it. Unchanged, both frames are drawn by the
// same calls, as the game draws an idle frame.
void PrepareChain(Change change) {
    Bench::SetUpFullBoard();
    Bench::ComposeLiveFrame();
    primarySurface->Flip(nullptr, DDFLIP_WAIT);
    if (change == Change::Cursor) {
        cursorX += 60;
        cursorY += 40;
    }
    Bench::ComposeLiveFrame();
    if (change == Change::Everywhere) {
        uint16_t* pixels = backSurface->Pixels();
        const size_t count =
            static_cast<size_t>(backSurface->PitchPixels()) * backSurface->Height();
        for (size_t i = 0; i < count; ++i) pixels[i] = static_cast<uint16_t>(~pixels[i]);
    }
    primarySurface->Flip(nullptr, DDFLIP_WAIT);
}

void ShowFrames(benchmark::State& state, Change change) {
    const auto width = static_cast<int32_t>(state.range(0));
    const auto height = static_cast<int32_t>(state.range(1));
    FreshWindowGame(width, height);
    PrepareChain(change);
    const bool changed = change != Change::None;
    const Testing::ScreenProbe::PictureArea area = Testing::ScreenProbe::CurrentPictureArea();
    const uint64_t sentBefore = Testing::ScreenProbe::PicturesSent();
    for (auto _ : state) primarySurface->Flip(nullptr, DDFLIP_WAIT);
    const uint64_t sent = Testing::ScreenProbe::PicturesSent() - sentBefore;
    if (sent != (changed ? static_cast<uint64_t>(state.iterations()) : 0u))
        state.SkipWithError("the screen did not get the pictures it should have");
    state.counters["factor"] = area.factor;
    Bench::EndGame();
}

// A flip whose picture differs everywhere from the one on the screen: found, widened to 32
// bits, enlarged by the whole factor and fitted to the letterbox in the window's pixels, sent.
void PresentChanged(benchmark::State& state) {
    ShowFrames(state, Change::Everywhere);
}

// A flip where only the cursor moved: its rows compared, the part of the letterbox they reach
// fitted and sent.
void PresentCursorMoved(benchmark::State& state) {
    ShowFrames(state, Change::Cursor);
}

// A flip whose picture is the one the screen already shows: found the same, nothing sent.
void PresentUnchanged(benchmark::State& state) {
    ShowFrames(state, Change::None);
}

// What fitting the same changed picture to the letterbox with linear filtering costs on SDL's
// software renderer (its own stretch, without even the enlargement by the whole factor).
void LinearFitSdl(benchmark::State& state) {
    const auto width = static_cast<int32_t>(state.range(0));
    const auto height = static_cast<int32_t>(state.range(1));
    Bench::FreshGame();
    Bench::SetUpFullBoard();
    Bench::ComposeLiveFrame();
    BenchSupport::StartLinearFit(width, height, ScreenWidth, ScreenHeight);
    for (auto _ : state) BenchSupport::LinearFitFrame(*backSurface);
    BenchSupport::StopLinearFit();
    Bench::EndGame();
}

// The yardstick at each size: memcpy of as many bytes as the window's pixels hold.
void WindowMemcpy(benchmark::State& state) {
    Bench::MemcpyLoop(state, static_cast<size_t>(state.range(0)) * state.range(1) * 4);
}

void DesktopSizes(benchmark::internal::Benchmark* b) {
    b->Args({1366, 768})->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(PresentChanged)->Apply(DesktopSizes);
BENCHMARK(PresentCursorMoved)->Apply(DesktopSizes);
BENCHMARK(PresentUnchanged)->Apply(DesktopSizes);
BENCHMARK(LinearFitSdl)->Apply(DesktopSizes);
BENCHMARK(WindowMemcpy)->Apply(DesktopSizes);
