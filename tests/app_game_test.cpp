// SPDX-License-Identifier: MIT
// app_game_test.cpp -- one whole scripted game through start-up and the main loop
#include <fstream>
#include <string>
#include <vector>

#include "app/main.h"
#include "model/mainm.h"
#include "model/random.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/testing/testing.h"
#include "tests/harness.h"

using namespace MainM;
using Harness::Mouse;
using Harness::Pick;

namespace {

class WholeGameTest : public Harness::GameTest {
  protected:
    // One main-loop iteration whose read moves the hot spot to the middle of
    // the cell (nowhere when cell is -1) with the buttons given.
    void Frame(int cell, bool left = false, bool right = false) {
        Testing::AddMouseRead(Harness::MouseToCell(cell, left, right));
        MainLoopStep();
    }
    std::vector<std::string> TakeSounds() {
        std::vector<std::string> s = Testing::Sounds();
        Testing::ClearSounds();
        return s;
    }
    void ExpectBalls(const std::vector<std::pair<int, int>>& balls) {
        std::vector<int> expected(81, 0);
        for (auto [cell, ball] : balls) expected[cell] = ball;
        for (int i = 0; i < 81; ++i) EXPECT_EQ(Board[i].ball, expected[i]) << "cell " << i;
        EXPECT_EQ(ballCount, static_cast<int16_t>(balls.size()));
    }
};

const std::string Appear = "wavs\\Appear.wav";

TEST_F(WholeGameTest, MovesARefusalAClearAndTheEnd) {
    std::vector<double> draws;
    // Row 0 is colour 1, the rest colour 5.
    for (int i = 0; i < 81; ++i) draws.push_back(Pick(i < 9 ? 0 : 4, 7));
    // Start: balls of colour 1 at cells 0, 1 and 40.
    draws.insert(draws.end(),
                 {Pick(0, 81), Pick(0, 8), Pick(0, 80), Pick(0, 8), Pick(38, 79), Pick(0, 8)});
    // First move's spawns: colour 2 at cells 71 and 79, which shut cell 80 in.
    draws.insert(draws.end(), {Pick(68, 78), Pick(1, 8), Pick(75, 77), Pick(1, 8)});
    // Second move's spawns: colour 1 at cells 3 and 4, completing row 0's five.
    draws.insert(draws.end(), {Pick(0, 76), Pick(0, 8), Pick(0, 75), Pick(0, 8)});
    // The clear: speed 11 and new colours 2..6 for cells 0..4, then 6 fly-away
    // frames of five jitters each.
    for (int j = 0; j < 5; ++j) draws.insert(draws.end(), {Pick(3, 4), Pick(j + 1, 7)});
    draws.insert(draws.end(), 30, Pick(5, 10));
    Harness::ScriptRandom(draws);
    { std::ofstream(BestScoreFile) << "12\n"; }

    StartUp();
    ExpectBalls({{0, 1}, {1, 1}, {40, 1}});
    EXPECT_EQ(hiScore, 12);
    EXPECT_EQ(TakeSounds(), std::vector<std::string>(3, Appear));

    // First move, 40 to 3: five steps, one per frame; a click on the way is ignored.
    Frame(40, true);
    EXPECT_EQ(selected, True);
    Frame(3, true);
    EXPECT_EQ(moving, True);
    Frame(0, true);
    Frame(-1);
    Frame(-1);
    EXPECT_EQ(Board[3].ball, 0);
    Frame(-1);
    ExpectBalls({{0, 1}, {1, 1}, {3, 1}});
    EXPECT_EQ(selectedIndex, 40);
    Frame(-1);
    ExpectBalls({{0, 1}, {1, 1}, {3, 1}, {71, 2}, {79, 2}});
    EXPECT_EQ(selected, False);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(TakeSounds(), std::vector<std::string>(2, Appear));

    // A refusal: cell 80 is shut in.
    Frame(3, true);
    Frame(80, true);
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"wavs\\NoWay.wav"});
    EXPECT_EQ(selected, True);
    EXPECT_EQ(selectedIndex, 3);
    EXPECT_EQ(moving, False);

    // Second move, 3 to 2, and the clear of row 0's five.
    Frame(2, true);
    ExpectBalls({{0, 1}, {1, 1}, {2, 1}, {71, 2}, {79, 2}});
    Frame(-1);
    ExpectBalls({{71, 2}, {79, 2}});
    for (int j = 0; j < 5; ++j) EXPECT_EQ(Board[j].colour, j + 2);
    EXPECT_EQ(score, 15);
    EXPECT_EQ(TakeSounds(), std::vector<std::string>(2, Appear));
    EXPECT_EQ(RandomDrawCount(), draws.size());

    // The right button, the slide, and the closing click.
    Testing::AddMouseRead(Mouse(0, 0, false, true));
    Testing::AddMouseRead(Mouse(0, 0));
    Testing::AddMouseRead(Mouse(0, 0, true));
    EXPECT_EQ(Harness::EndStatus(MainLoopStep), 0);
    EXPECT_EQ(hiScore, 15);
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"wavs\\gameover.wav"});
    std::ifstream file(BestScoreFile);
    std::string text((std::istreambuf_iterator<char>(file)), {});
    EXPECT_EQ(text, "15\n");
    EXPECT_EQ(Testing::MouseReadsLeft(), 0u);
    EXPECT_FALSE(DisplayIsUp());
}

}  // namespace
