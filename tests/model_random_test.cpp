// SPDX-License-Identifier: MIT
// model_random_test.cpp -- the one generator: seeding, scripted sources, draw counting, ranges
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "model/random.h"
#include "platform/error.h"
#include "tests/model_fake.h"

using namespace MainM;

namespace {

// Pins down the random numbers the rules draw on: Rnd gives a value and RndBelow scales it to a
// whole number, both from one current source. That source is the seeded generator or a script put
// in its place, and the draw count runs on across a change of source until ResetRandom.
class RandomTest : public ModelFake::ModelTest {};

std::vector<double> Draw(int n) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(Rnd());
    return v;
}

TEST_F(RandomTest, ASeedGivesOneSequenceOfValuesInTheUnitInterval) {
    SeedRandom(4711.25);
    std::vector<double> first = Draw(1000);
    SeedRandom(4711.25);
    EXPECT_EQ(Draw(1000), first);
    SeedRandom(4711.250001);
    EXPECT_NE(Draw(1000), first) << "seeds a microsecond apart start different games";
    for (double v : first) {
        EXPECT_GE(v, 0.0);
        EXPECT_LT(v, 1.0);
    }
}

TEST_F(RandomTest, WholeNumbersBelowNAreEvenlySpread) {
    SeedRandom(1.5);
    std::array<int, 7> counts{};
    // 70000 draws over 7 values should give about 10000 each. The seed is fixed, so the outcome is
    // the same on every run.
    for (int i = 0; i < 70000; ++i) ++counts[RndBelow(7)];
    for (int c : counts) EXPECT_NEAR(c, 10000, 500);
}

TEST_F(RandomTest, ScriptedDrawsAreCountedAndTheGeneratorComesBack) {
    SeedRandom(99.0);
    std::vector<double> own = Draw(3);
    SeedRandom(99.0);
    // Clears the three draws above from the count but must keep the new seed, since the generator
    // is later expected to repeat them.
    ResetRandom();
    Harness::ScriptRandom({0.25, 0.5});
    EXPECT_EQ(Rnd(), 0.25);
    EXPECT_EQ(RndBelow(10), 5);
    EXPECT_EQ(RandomDrawCount(), 2u);
    EXPECT_THROW(Rnd(), Harness::RandomExhausted);
    SetRandomSource(nullptr);
    EXPECT_EQ(Draw(3), own) << "the scripted draws did not advance the generator";
    // Two scripted draws and three generated ones make five; the draw that threw was not counted.
    EXPECT_EQ(RandomDrawCount(), 5u);
    ResetRandom();
    EXPECT_EQ(RandomDrawCount(), 0u);
}

TEST_F(RandomTest, SeedingLeavesAScriptedSourceInCharge) {
    Harness::ScriptRandom({0.125});
    SeedRandom(45296.5);
    EXPECT_EQ(Rnd(), 0.125);
}

TEST_F(RandomTest, RndBelowStaysInRangeWhateverTheSourceGives) {
    struct Case {
        double value;
        int32_t n, expected;
    };
    // The result is held to 0 through n - 1: 1.0 x 7 would be 7 and becomes 6, and -0.5 becomes 0.
    // Converting NaN or 1e300 straight to an integer is undefined in C++, so these rows need the
    // limits applied first.
    const Case cases[] = {
        {0.0, 7, 0},
        {Harness::Pick(6, 7), 7, 6},
        {1.0, 7, 6},
        {std::nextafter(1.0, 0.0), 81, 80},
        {1e300, 4, 3},
        {-0.5, 4, 0},
        {std::numeric_limits<double>::quiet_NaN(), 8, 0},
        {0.999, 1, 0},
    };
    for (const Case& c : cases) {
        Harness::ScriptRandom({c.value});
        EXPECT_EQ(RndBelow(c.n), c.expected) << c.value << " x " << c.n;
    }
    // Two values are scripted so that a draw made before the range check could not fail with
    // RandomExhausted instead.
    Harness::ScriptRandom({0.5, 0.5});
    EXPECT_THROW(RndBelow(0), PelloranError);
    EXPECT_THROW(RndBelow(-3), PelloranError);
}

}  // namespace
