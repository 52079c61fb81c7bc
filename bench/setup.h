// SPDX-License-Identifier: MIT
// setup.h -- what the benchmarks share: a game with the committed pictures, a full board
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bench/reference.h"

namespace Bench {

// The committed data folder, the game's working directory.
std::string DataDir();

// A fresh game in data/ on the program's back end: state zero, a fixed seed, the display taken
// over, the atlas keyed and the pictures loaded (LoadGraphics composes one scene; no file is
// written). beforeDisplay, when given, runs after the reset and before the display is taken.
void FreshGame(const std::function<void()>& beforeDisplay = nullptr);
// Releases what FreshGame took.
void EndGame();

// Coloured board with all 81 cells holding a ball, five of them wildcards, several on their
// own colour (so their highlight boxes are drawn), one selected, two long scores, the cursor
// over the board. No ball travels.
void SetUpFullBoard();

// DrawLiveScene and the cursor exactly as PresentFrame composes them, without the flip. The
// flicker count is held back so that every call composes the same frame.
void ComposeLiveFrame();

// The drawing calls of that frame, in order, for the plain-SDL reference.
std::vector<BenchSupport::DrawOp> LiveFrameOps();
// How many bytes the ops store into the frame: every pixel of the backdrop, every pixel of a
// box, and the pixels of each keyed copy that are not the key.
uint64_t BytesWritten(const std::vector<BenchSupport::DrawOp>& ops);

constexpr const char* FirstFrameProbe = "--first-frame-probe";
// When the arguments make the benchmark program the probe of StartUpToFirstFrame: runs the
// game's start-up and ends the process at its first flip. Otherwise returns at once.
void RunFirstFrameProbeIfAsked(int argc, char** argv);

// memcpy of that many bytes from one buffer to another in the benchmark's loop: the yardstick
// of the speed goals.
void MemcpyLoop(benchmark::State& state, size_t bytes);

}  // namespace Bench
