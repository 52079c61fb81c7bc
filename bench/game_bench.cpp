// SPDX-License-Identifier: MIT
// game_bench.cpp -- the failing path search, clearing two groups, and start-up to the first frame
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <string>

#include "app/main.h"
#include "bench/setup.h"
#include "model/mainm.h"
#include "model/match.h"
#include "model/path.h"
#include "model/random.h"
#include "platform/testing/testing.h"

extern char** environ;

using namespace MainM;

namespace {

int16_t At(int32_t column, int32_t row) {
    return static_cast<int16_t>(row * BoardSide + column);
}

void EmptyBoard() {
    ResetGameState();
    for (BoardCell& cell : Board) cell.colour = 1;
}

void RunFindPath(benchmark::State& state, int16_t from, int16_t to) {
    for (auto _ : state) {
        FindPath(from, to);
        benchmark::DoNotOptimize(PathGrid);
    }
    if (pathFound == True) state.SkipWithError("the start was reached");
}

// The start walled off in one corner, everything else empty: the wave floods all 78 other
// cells from the far corner, sweep by sweep, until a sweep marks nothing.
void FindPathUnreachable(benchmark::State& state) {
    EmptyBoard();
    Board[At(0, 0)].ball = 1;
    Board[At(1, 0)].ball = 2;
    Board[At(0, 1)].ball = 3;
    RunFindPath(state, At(0, 0), At(8, 8));
}

// The most sweeps a failing search can take: the empty cells form one long corridor (rows
// 0, 2, 4, 6, 8 joined at alternate ends), with the start shut off at its far end.
void FindPathUnreachableSerpentine(benchmark::State& state) {
    EmptyBoard();
    for (int32_t row = 1; row < BoardSide; row += 2)
        for (int32_t column = 0; column < BoardSide; ++column)
            if (column != (row % 4 == 1 ? 8 : 0)) Board[At(column, row)].ball = 1;
    Board[At(7, 8)].ball = 2;
    Board[At(8, 8)].ball = 3;
    RunFindPath(state, At(8, 8), At(0, 0));
}

// Two colours of five balls each on their own cells, among thirty balls that match nothing:
// ClearMatches scores and recolours both groups and runs both clearing animations, every
// frame of which composes a still scene and flips (headless), as in the game.
void ClearMatchesTwoGroups(benchmark::State& state) {
    Bench::FreshGame();
    InitBoardColours();
    int32_t placed[8] = {};
    int32_t others = 0;
    for (int32_t i = 0; i < BoardCells; ++i) {
        BoardCell& cell = Board[i];
        if ((cell.colour == 2 || cell.colour == 5) && placed[cell.colour] < 5) {
            cell.ball = cell.colour;
            ++placed[cell.colour];
        } else if (others < 30 && i % 2 == 0) {
            cell.ball = static_cast<uint8_t>(cell.colour % 7 + 1);
            ++others;
        }
    }
    if (placed[2] < 5 || placed[5] < 5) {
        state.SkipWithError("the board has too few cells of a colour");
        return;
    }
    ballCount = static_cast<int16_t>(10 + others);
    const auto board = Board;
    const int16_t balls = ballCount;
    uint64_t flips = 0;
    for (auto _ : state) {
        // Putting the 162 bytes of the board back is part of the timing; it is lost in the
        // frames of the animations.
        Board = board;
        ballCount = balls;
        score = 0;
        SeedRandom(777.0);
        const uint64_t before = Testing::FlipCount();
        ClearMatches();
        flips = Testing::FlipCount() - before;
    }
    state.counters["frames"] = static_cast<double>(flips);
    Bench::EndGame();
}

// From process start to the first presented frame: the benchmark program starts itself again
// in data/ as a probe that runs the game's start-up headless and reports its first flip.
void StartUpToFirstFrame(benchmark::State& state) {
    if (chdir(Bench::DataDir().c_str()) != 0) {
        state.SkipWithError("cannot enter data/");
        return;
    }
    const std::string self = "/proc/self/exe";
    for (auto _ : state) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The write end crosses into the probe; every other descriptor closes on exec.
        posix_spawn_file_actions_adddup2(&actions, ends[1], 3);
        std::array<char*, 4> args{const_cast<char*>(self.c_str()),
                                  const_cast<char*>(Bench::FirstFrameProbe), const_cast<char*>("3"),
                                  nullptr};
        const auto start = std::chrono::steady_clock::now();
        pid_t child = 0;
        const int spawned =
            posix_spawn(&child, self.c_str(), &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        char mark = 0;
        const ssize_t got = spawned == 0 ? read(ends[0], &mark, 1) : -1;
        const auto end = std::chrono::steady_clock::now();
        close(ends[0]);
        int status = 0;
        if (spawned == 0) waitpid(child, &status, 0);
        if (got != 1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the probe did not present a frame");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

}  // namespace

BENCHMARK(FindPathUnreachable)->Unit(benchmark::kMicrosecond);
BENCHMARK(FindPathUnreachableSerpentine)->Unit(benchmark::kMicrosecond);
BENCHMARK(ClearMatchesTwoGroups)->Unit(benchmark::kMillisecond);
BENCHMARK(StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(0.5);
