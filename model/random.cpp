// random.cpp -- the game's one random generator, seeded from the time of day
#include "model/random.h"

#include <bit>
#include <chrono>
#include <cmath>
#include <ctime>
#include <random>
#include <string>
#include <utility>

#include "platform/error.h"

namespace MainM {

namespace {
std::mt19937_64 engine;
std::function<double()> source;
uint64_t drawCount = 0;
}  // namespace

double Rnd() {
    double value;
    if (source) {
        value = source();
    } else {
        // The top 53 bits make every double in [0, 1) on the 2^-53 grid equally likely.
        value = static_cast<double>(engine() >> 11) * 0x1.0p-53;
    }
    ++drawCount;
    return value;
}

int32_t RndBelow(int32_t n) {
    if (n <= 0)
        throw PelloranError("a random whole number below " + std::to_string(n) + " was asked for");
    // A scripted source may hand out 1.0 (or worse); the result stays within 0..n-1.
    double scaled = std::floor(Rnd() * n);
    if (!(scaled >= 0.0)) return 0;
    if (scaled >= n) return n - 1;
    return static_cast<int32_t>(scaled);
}

void SeedRandomFromClock() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    double fraction = duration<double>(now - system_clock::from_time_t(t)).count();
    double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
    SeedRandom(seconds);
}

void SeedRandom(double seed) {
    // Every bit of the seed counts, so two clock readings a microsecond apart
    // start different games.
    std::seed_seq sequence{static_cast<uint32_t>(std::bit_cast<uint64_t>(seed)),
                           static_cast<uint32_t>(std::bit_cast<uint64_t>(seed) >> 32)};
    engine.seed(sequence);
}

void SetRandomSource(std::function<double()> newSource) {
    source = std::move(newSource);
}

uint64_t RandomDrawCount() {
    return drawCount;
}

void ResetRandom() {
    drawCount = 0;
}

}  // namespace MainM
