// main.cpp -- the benchmark program: headless SDL, then Google Benchmark's own command line
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace Bench {
bool RunFirstFrameProbe(int argc, char** argv);
}

int main(int argc, char** argv) {
    if (Bench::RunFirstFrameProbe(argc, argv)) return 0;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
