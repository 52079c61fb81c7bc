// SPDX-License-Identifier: MIT
// scripted.h -- what every test scripts: the generator's values and runs that must end the process
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace Harness {

// Thrown by a scripted generator whose values ran out.
struct RandomExhausted {};

// The generator returns exactly these values, then throws RandomExhausted.
void ScriptRandom(std::vector<double> values);
// A value that floor(value x n) maps to k (0 <= k < n).
double Pick(int32_t k, int32_t n);

// Runs what should end the process and gives the status it ended with; a run that
// returns instead is a test failure (described by `wentOn`) and gives -1.
int EndStatus(const std::function<void()>& run, const char* wentOn = "the game went on");

}  // namespace Harness
