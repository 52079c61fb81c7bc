// SPDX-License-Identifier: MIT
// main.cpp -- the benchmark program: headless SDL, then Google Benchmark's own command line
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/setup.h"

int main(int argc, char** argv) {
    Bench::RunFirstFrameProbeIfAsked(argc, argv);
#ifdef _WIN32
    _putenv_s("SDL_VIDEODRIVER", "dummy");
    _putenv_s("SDL_AUDIODRIVER", "dummy");
#else
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
