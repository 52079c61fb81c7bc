// SPDX-License-Identifier: MIT
// random.cpp -- the game's one random generator and its scripted stand-in
#include "model/random.h"

#include <cmath>
#include <random>
#include <string>
#include <utility>

#include "model/edge.h"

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
        value = UnitFromBits(engine());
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

void SeedRandom(double seed) {
    // Every bit of the seed counts, so two clock readings a microsecond apart
    // start different games. (The compiler's own bit cast: the browser build's C++ library
    // has no std::bit_cast.)
    const auto bits = __builtin_bit_cast(uint64_t, seed);
    std::seed_seq sequence{static_cast<uint32_t>(bits), static_cast<uint32_t>(bits >> 32)};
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
