// SPDX-License-Identifier: MIT
// frame_bench.cpp -- composing a full-board frame, the plain-SDL anchor, the memory floors,
// conversion
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/reference.h"
#include "bench/setup.h"
#include "model/mainm.h"
#include "platform/ddraw.h"
#include "platform/testing/testing.h"
#include "platform/window/screen/convert.h"
#include "platform/window/screen/scale.h"
#include "render/directx.h"

using namespace MainM;

namespace {

constexpr size_t FrameBytes = static_cast<size_t>(ScreenWidth) * ScreenHeight * sizeof(uint16_t);

// Every call run: a pixel written into the back buffer first makes the frame no repeat of
// the one before.
void ComposeLiveScene(benchmark::State& state) {
    Bench::FreshGame();
    Bench::SetUpFullBoard();
    for (auto _ : state) {
        backSurface->SetPixel(0, 0, 0);
        Bench::ComposeLiveFrame();
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = static_cast<double>(Bench::BytesWritten(Bench::LiveFrameOps()));
    Bench::EndGame();
}

// The same frame drawn again, as in idle play: its calls are recognised, none is run.
void ComposeRepeatedFrame(benchmark::State& state) {
    Bench::FreshGame();
    Bench::SetUpFullBoard();
    Bench::ComposeLiveFrame();
    const uint64_t run = Testing::DrawingCallsRun();
    for (auto _ : state) {
        Bench::ComposeLiveFrame();
        benchmark::ClobberMemory();
    }
    if (Testing::DrawingCallsRun() != run) state.SkipWithError("the repeated frame ran calls");
    Bench::EndGame();
}

// The same frame but for the cursor, one pixel further each time, as while the mouse moves:
// every call but the last is counted, then the cursor differs and the counted calls run.
void ComposeMovedCursor(benchmark::State& state) {
    Bench::FreshGame();
    Bench::SetUpFullBoard();
    const int32_t x = cursorX;
    for (auto _ : state) {
        cursorX = cursorX == x ? x + 1 : x;
        Bench::ComposeLiveFrame();
        benchmark::ClobberMemory();
    }
    Bench::EndGame();
}

// The same frame drawn the obvious way. Its pixels are compared with ours once and the count
// of those that differ is shown: SDL's own stretches of the backdrop and of the selected ball
// pick other source pixels; every other pixel is the same.
void ComposeReferenceSdl(benchmark::State& state) {
    Bench::FreshGame();
    Bench::SetUpFullBoard();
    const auto ops = Bench::LiveFrameOps();
    BenchSupport::PrepareReferenceSdl(*atlasSurface, *backdropSurface);
    DirectDrawSurface7 target(ScreenWidth, ScreenHeight, false);
    for (auto _ : state) {
        BenchSupport::ComposeReferenceSdl(target, ops);
        benchmark::ClobberMemory();
    }
    Bench::ComposeLiveFrame();
    int64_t differ = 0, differOutsideBackdrop = 0;
    for (int32_t y = 0; y < ScreenHeight; ++y)
        for (int32_t x = 0; x < ScreenWidth; ++x) {
            const uint16_t ours = backSurface->GetPixel(x, y);
            if (ours == target.GetPixel(x, y)) continue;
            ++differ;
            if (ours != backdropSurface->GetPixel(x * 800 / ScreenWidth, y * 600 / ScreenHeight))
                ++differOutsideBackdrop;
        }
    state.counters["pixelsDiffer"] = static_cast<double>(differ);
    state.counters["pixelsDifferNotBackdrop"] = static_cast<double>(differOutsideBackdrop);
    BenchSupport::ReleaseReferenceSdl();
    Bench::EndGame();
}

void CopyFrameMemcpy(benchmark::State& state) {
    Bench::MemcpyLoop(state, FrameBytes);
}

// The memory floor of a composed frame: memcpy of as many bytes as the frame stores.
void ComposeFloorMemcpy(benchmark::State& state) {
    Bench::FreshGame();
    Bench::SetUpFullBoard();
    const uint64_t bytes = Bench::BytesWritten(Bench::LiveFrameOps());
    Bench::EndGame();
    Bench::MemcpyLoop(state, bytes);
}

// The way ConvertRow takes gives every RGB565 value as the pixel formula does (its tests check
// every way in full).
bool ConversionIsExact() {
    std::vector<uint16_t> all(65536);
    for (size_t p = 0; p < all.size(); ++p) all[p] = static_cast<uint16_t>(p);
    std::vector<uint32_t> wide(all.size());
    Platform::ConvertRow(wide.data(), all.data(), static_cast<int64_t>(all.size()));
    for (size_t p = 0; p < all.size(); ++p)
        if (wide[p] != Platform::ArgbOf565(all[p])) return false;
    return true;
}

// What every changed frame costs at the least: RGB565 widened to 32 bits, 640 x 480 pixels
// into a buffer of their own.
void ConvertFrame(benchmark::State& state) {
    if (!ConversionIsExact()) {
        state.SkipWithError("the conversion differs from ArgbOf565");
        return;
    }
    Bench::FreshGame();
    Bench::SetUpFullBoard();
    Bench::ComposeLiveFrame();
    DirectDrawSurface7& frame = *backSurface;
    std::vector<uint32_t> out(static_cast<size_t>(ScreenWidth) * ScreenHeight), scratch;
    for (auto _ : state) {
        Platform::ScaleRect(out.data(), ScreenWidth, frame.ReadPixels(), frame.PitchPixels(),
                            ScreenWidth, ScreenHeight, 1, scratch);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FrameBytes));
    Bench::EndGame();
}

// The memory floor of the conversion: its 1.2 MB written from the 614 KB frame by memcpy, the
// frame copied into each half of a buffer as large as the converted frame. When the
// conversion costs about this much it waits on memory, not on its arithmetic.
void WidenFrameFloorMemcpy(benchmark::State& state) {
    std::vector<uint8_t> from(FrameBytes, 0x5A), to(2 * FrameBytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), FrameBytes);
        std::memcpy(to.data() + FrameBytes, from.data(), FrameBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FrameBytes));
}

}  // namespace

BENCHMARK(ComposeLiveScene)->Unit(benchmark::kMicrosecond);
BENCHMARK(ComposeRepeatedFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(ComposeMovedCursor)->Unit(benchmark::kMicrosecond);
BENCHMARK(ComposeReferenceSdl)->Unit(benchmark::kMicrosecond);
BENCHMARK(CopyFrameMemcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(ComposeFloorMemcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(ConvertFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(WidenFrameFloorMemcpy)->Unit(benchmark::kMicrosecond);
