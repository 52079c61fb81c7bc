// SPDX-License-Identifier: MIT
// model_fake.h -- the rules' outward calls recorded in order, and a fresh model for every test
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/scripted.h"

namespace ModelFake {

// One call the rules made outside the model. GameOver and EndProcess end the process
// as the real ones do, by throwing ProcessEnd (status 0 for GameOver).
struct Call {
    std::string name;
    std::vector<int32_t> numbers = {};  // the whole-number arguments, in order
    std::string text = {};              // the sound's file name, or the reported message
    std::vector<std::array<int16_t, 4>> particles = {};  // x, y, ballColour, speed of 1..n
    bool operator==(const Call&) const = default;
};
void PrintTo(const Call& call, std::ostream* out);

// Every call since the test began, in the order made.
const std::vector<Call>& Calls();
// Runs at every call once it is recorded: a test looks at the state the rules left at
// that moment, or throws to make the call fail.
void SetCallHook(std::function<void(const Call&)> hook);

// Game state zero, no calls, no hook, the generator on its own seeded source.
void FreshModel();

// A fixture that gives each test a fresh model.
class ModelTest : public ::testing::Test {
  protected:
    void SetUp() override { FreshModel(); }
    void TearDown() override;
};

}  // namespace ModelFake
