// SPDX-License-Identifier: MIT
// random.h -- the game's one random generator: uniform values in [0, 1)
#pragma once

#include <cstdint>
#include <functional>

namespace MainM {

// The next value in [0, 1). Every draw of the game goes through here.
double Rnd();
// floor(Rnd() x n): a whole number 0..n-1.
int32_t RndBelow(int32_t n);

// Start-up seeds with the time of day (seconds since midnight, with their fraction).
void SeedRandom(double seed);

// 64 random bits as a value in [0, 1): the top 53 bits make every double on the 2^-53 grid
// equally likely. The generator, the replay runner and the tests' own sources all use it.
constexpr double UnitFromBits(uint64_t bits) {
    return static_cast<double>(bits >> 11) * 0x1.0p-53;
}

// Tests replace the source with a scripted sequence; nullptr restores the generator.
void SetRandomSource(std::function<double()> source);
// Draws made since start-up (or the last ResetRandom).
uint64_t RandomDrawCount();
void ResetRandom();

}  // namespace MainM
