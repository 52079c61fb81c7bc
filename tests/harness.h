// harness.h -- a fresh headless game for every test: state, platform, generator, working folder
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/dinput.h"

namespace Harness {

// Thrown by a scripted generator whose values ran out.
struct RandomExhausted {};

// The committed data folder (images/ and wavs/).
std::string DataDir();

// Game state zero, platform reset to a fresh headless process, the generator
// back to its own source, and a new empty working folder entered. withData
// links images/ and wavs/ from the committed data into it.
void FreshProcess(bool withData = true);
// The working folder of the current test.
const std::string& WorkDir();

// The generator returns exactly these values, then throws RandomExhausted.
void ScriptRandom(std::vector<double> values);
// A value that floor(value x n) maps to k (0 <= k < n).
double Pick(int32_t k, int32_t n);

// InitDirectX (headless) and the atlas key, as start-up steps 3 and 4 do.
void InitDisplay();
// InitDisplay then LoadGraphics from the committed pictures.
void InitDisplayAndGraphics();

// Runs what should end the process and gives the status it ended with; a run that
// returns instead is a test failure (described by `wentOn`) and gives -1.
int EndStatus(const std::function<void()>& run, const char* wentOn = "the game went on");

DIMOUSESTATE Mouse(int32_t dx, int32_t dy, bool left = false, bool right = false);

// A fixture that gives each test a fresh process.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override { FreshProcess(); }
    void TearDown() override;
};

}  // namespace Harness
