// screen_bench.cpp -- showing frames at desktop sizes: changed, unchanged, SDL's linear fit, memcpy
#include <benchmark/benchmark.h>

#include "bench/reference.h"
#include "bench/setup.h"
#include "platform/ddraw.h"
#include "platform/system.h"
#include "platform/testing.h"
#include "render/directx.h"

using namespace MainM;

namespace {

// The game on the window back end over SDL's dummy video driver: a window of the given size
// showing the picture as the software renderer does, on a fake clock (flips do not wait).
void FreshWindowGame(int32_t width, int32_t height) {
    Bench::FreshGame([] {
        ScreenProbe::UseFakeClock(0);
        SetWindowed(true);
    });
    WindowProbe::ResizeWindow(width, height);
    DoEvents();
}

// A flip chain whose two frames are the full-board frame and, when changed, its every pixel
// inverted: each flip then shows a picture that differs from the one before everywhere.
// Unchanged, both frames are drawn by the same calls, as the game draws an idle frame.
void PrepareChain(bool changed) {
    Bench::SetUpFullBoard();
    Bench::ComposeLiveFrame();
    primarySurface->Flip(nullptr, DDFLIP_WAIT);
    Bench::ComposeLiveFrame();
    if (changed) {
        uint16_t* pixels = backSurface->Pixels();
        const size_t count =
            static_cast<size_t>(backSurface->PitchPixels()) * backSurface->Height();
        for (size_t i = 0; i < count; ++i) pixels[i] = static_cast<uint16_t>(~pixels[i]);
    }
    primarySurface->Flip(nullptr, DDFLIP_WAIT);
}

void ShowFrames(benchmark::State& state, bool changed) {
    const auto width = static_cast<int32_t>(state.range(0));
    const auto height = static_cast<int32_t>(state.range(1));
    FreshWindowGame(width, height);
    PrepareChain(changed);
    const ScreenProbe::PictureArea area = ScreenProbe::CurrentPictureArea();
    const uint64_t sentBefore = ScreenProbe::PicturesSent();
    for (auto _ : state) primarySurface->Flip(nullptr, DDFLIP_WAIT);
    const uint64_t sent = ScreenProbe::PicturesSent() - sentBefore;
    if (sent != (changed ? static_cast<uint64_t>(state.iterations()) : 0u))
        state.SkipWithError("the screen did not get the pictures it should have");
    state.counters["factor"] = area.factor;
    Bench::EndGame();
}

// A flip whose picture differs everywhere from the one on the screen: found, widened to 32
// bits, enlarged by the whole factor into the window's pixels and sent.
void PresentChanged(benchmark::State& state) {
    ShowFrames(state, true);
}

// A flip whose picture is the one the screen already shows: found the same, nothing sent.
void PresentUnchanged(benchmark::State& state) {
    ShowFrames(state, false);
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
    b->Args({1280, 720})->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(PresentChanged)->Apply(DesktopSizes);
BENCHMARK(PresentUnchanged)->Apply(DesktopSizes);
BENCHMARK(LinearFitSdl)->Apply(DesktopSizes);
BENCHMARK(WindowMemcpy)->Apply(DesktopSizes);
