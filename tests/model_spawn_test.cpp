// SPDX-License-Identifier: MIT
// model_spawn_test.cpp -- where a new ball lands, its two draws and calls, the 81st ball, a failed
// spawn
#include <functional>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/mainm.h"
#include "model/outward.h"
#include "model/random.h"
#include "model/spawn.h"
#include "platform/error.h"
#include "platform/sound.h"
#include "tests/model_fake.h"

using namespace MainM;
using Harness::Pick;
using ModelFake::Call;
using ModelFake::Calls;

namespace {

const Call Appear{"sndPlaySoundA", {SND_ASYNC | SND_NODEFAULT}, "wavs\\Appear.wav"};

// What a failed spawn does once the error is caught, in this order.
std::vector<Call> Diagnostics(const std::string& message, int32_t r, int32_t i) {
    return {{"ReportError", {}, message},
            {"WriteSpawnDiagnostics", {r, i}},
            {"WaitForClick"},
            {"EndProcess", {1}}};
}

// Fails the named outward call by running raise.
void FailCall(const std::string& name, std::function<void()> raise) {
    ModelFake::SetCallHook([name, raise](const Call& call) {
        if (call.name == name) raise();
    });
}

class SpawnTest : public ModelFake::ModelTest {
  protected:
    void Fill(const std::set<int>& cells) {
        for (int i : cells) Board[i].ball = 3;
        ballCount = static_cast<int16_t>(cells.size());
    }
    void FillAllBut(int empty) {
        std::set<int> all;
        for (int i = 0; i < BoardCells; ++i)
            if (i != empty) all.insert(i);
        Fill(all);
    }
};

TEST_F(SpawnTest, TheRankPicksTheRthEmptyCellInIndexOrder) {
    struct Case {
        std::set<int> occupied;
        int32_t r, v, cell;
    };
    const Case cases[] = {
        {{}, 1, 1, 0},
        {{}, 2, 5, 1},
        {{}, 41, 7, 40},
        {{}, 81, 8, 80},
        {{0, 5, 40, 80}, 1, 2, 1},
        {{0, 5, 40, 80}, 5, 3, 6},
        {{0, 5, 40, 80}, 77, 8, 79},
        {{1, 2, 3}, 1, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("r = " + std::to_string(c.r) + ", cell " + std::to_string(c.cell));
        ModelFake::FreshModel();
        Fill(c.occupied);
        int32_t n = 81 - ballCount;
        Harness::ScriptRandom({Pick(c.r - 1, n), Pick(c.v - 1, 8)});
        SpawnBall();
        EXPECT_EQ(Board[c.cell].ball, c.v);
        EXPECT_EQ(ballCount, c.occupied.size() + 1);
        int occupied = 0;
        for (const BoardCell& cell : Board) occupied += cell.ball != 0;
        EXPECT_EQ(occupied, ballCount);
        EXPECT_EQ(RandomDrawCount(), 2u);
        EXPECT_EQ(Calls(), (std::vector<Call>{Appear, {"GrowInBall", {c.cell, c.v}}}));
    }
}

TEST_F(SpawnTest, TheEightyFirstBallEndsTheGameWithoutSoundOrGrowIn) {
    FillAllBut(57);
    ModelFake::SetCallHook([](const Call&) {
        EXPECT_EQ(Board[57].ball, 6) << "stored before the game ends";
        EXPECT_EQ(ballCount, 81) << "counted before the game ends";
    });
    Harness::ScriptRandom({Pick(0, 1), Pick(5, 8)});
    EXPECT_EQ(Harness::EndStatus(SpawnBall), 0);
    EXPECT_EQ(Calls(), (std::vector<Call>{{"GameOver"}}));
    EXPECT_EQ(RandomDrawCount(), 2u);
}

// Any run-time error raised while a spawn runs, the game's own or the standard library's,
// is reported, leaves the red lines, waits for a click and ends the game as failed. What
// was done before the error stays done.
TEST_F(SpawnTest, ARunTimeErrorInsideASpawnEndsInTheDiagnostics) {
    struct Case {
        const char* name;
        int empty;                    // the one empty cell, or -1 for cells 0 and 1 taken
        std::function<void()> raise;  // run by the last call of `before`
        std::string message;
        std::vector<Call> before;  // the calls up to the failing one
    };
    const std::vector<Case> cases = {
        {"a lost surface in the grow-in",
         -1,
         [] { throw PelloranError("Blt: the surface was lost"); },
         "Blt: the surface was lost",
         {Appear, {"GrowInBall", {4, 4}}}},
        {"a standard library error in the grow-in",
         -1,
         [] { throw std::runtime_error("a surface went away"); },
         "a surface went away",
         {Appear, {"GrowInBall", {4, 4}}}},
        {"an allocation failure in the sound",
         -1,
         [] { throw std::bad_alloc(); },
         std::bad_alloc().what(),
         {Appear}},
        {"a length error in the sound",
         -1,
         [] { throw std::length_error("basic_string::_M_create"); },
         "basic_string::_M_create",
         {Appear}},
        {"a failing game over started by the spawn",
         40,
         [] { throw PelloranError("Flip: the display was lost"); },
         "Flip: the display was lost",
         {{"GameOver"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelFake::FreshModel();
        if (c.empty >= 0) {
            FillAllBut(c.empty);
            Harness::ScriptRandom({Pick(0, 1), Pick(3, 8)});
        } else {
            Fill({0, 1});
            Harness::ScriptRandom({Pick(2, 79), Pick(3, 8)});
        }
        const int cell = c.empty >= 0 ? c.empty : 4;
        FailCall(c.before.back().name, c.raise);
        EXPECT_EQ(Harness::EndStatus(SpawnBall, "play went on after a failed spawn"), 1);
        std::vector<Call> expected = c.before;
        for (const Call& call : Diagnostics(c.message, c.empty >= 0 ? 1 : 3, cell))
            expected.push_back(call);
        EXPECT_EQ(Calls(), expected);
        EXPECT_EQ(Board[cell].ball, 4);
        EXPECT_EQ(ballCount, c.empty >= 0 ? 81 : 3);
    }
}

TEST_F(SpawnTest, AScanThatRunsOffTheBoardIsACaughtErrorNotAWildWrite) {
    // A count that disagrees with the board: no empty cell is found, i ends at 81.
    FillAllBut(-1);
    ballCount = 0;
    const auto before = Board;
    Harness::ScriptRandom({Pick(0, 81), Pick(0, 8)});
    EXPECT_EQ(Harness::EndStatus(SpawnBall, "play went on after a failed spawn"), 1);
    EXPECT_EQ(Calls(), Diagnostics("board index 81 is out of range", 1, 81));
    for (int i = 0; i < 81; ++i) EXPECT_EQ(Board[i].ball, before[i].ball);
    EXPECT_EQ(ballCount, 0);
}

// The end of the process, spent mouse reads and a spent script are no run-time errors:
// they leave the spawn as they came, with no diagnostics.
TEST_F(SpawnTest, WhatIsNoErrorPassesThroughTheSpawn) {
    Fill({0, 1});
    Harness::ScriptRandom({Pick(2, 79), Pick(3, 8)});
    FailCall("GrowInBall", [] { throw ProcessEnd{3}; });
    EXPECT_EQ(Harness::EndStatus(SpawnBall), 3);
    EXPECT_EQ(Calls(), (std::vector<Call>{Appear, {"GrowInBall", {4, 4}}}));

    ModelFake::FreshModel();
    Harness::ScriptRandom({Pick(2, 79), Pick(3, 8)});
    FailCall("sndPlaySoundA", [] { throw ReadsExhausted{}; });
    EXPECT_THROW(SpawnBall(), ReadsExhausted);
    EXPECT_EQ(Calls(), std::vector<Call>{Appear});

    ModelFake::FreshModel();
    Harness::ScriptRandom({Pick(2, 79)});
    EXPECT_THROW(SpawnBall(), Harness::RandomExhausted);
    EXPECT_TRUE(Calls().empty());
}

// Should the red lines fail as well, that error ends the game, and the first one's
// message has already gone out.
TEST_F(SpawnTest, AFailureOfTheRedLinesComesAfterTheReport) {
    Harness::ScriptRandom({Pick(0, 81), Pick(0, 8)});
    ModelFake::SetCallHook([](const Call& call) {
        if (call.name == "GrowInBall") throw PelloranError("Blt: the surface was lost");
        if (call.name == "WriteSpawnDiagnostics") throw PelloranError("DrawText: lost too");
    });
    EXPECT_THROW(SpawnBall(), PelloranError);
    EXPECT_EQ(Calls(), (std::vector<Call>{Appear,
                                          {"GrowInBall", {0, 1}},
                                          {"ReportError", {}, "Blt: the surface was lost"},
                                          {"WriteSpawnDiagnostics", {1, 0}}}));
}

// A table with a gap would send a rule through an empty pointer: it is refused whole, and the
// rules keep calling the one they had.
TEST_F(SpawnTest, AnOutwardTableWithAGapIsRefusedAndTheOldOneStays) {
    const OutwardCalls recording = Outward();
    OutwardCalls gaps[8] = {recording, recording, recording, recording,
                            recording, recording, recording, recording};
    gaps[0].GrowInBall = nullptr;
    gaps[1].AnimateClearing = nullptr;
    gaps[2].WriteSpawnDiagnostics = nullptr;
    gaps[3].GameOver = nullptr;
    gaps[4].WaitForClick = nullptr;
    gaps[5].sndPlaySoundA = nullptr;
    gaps[6].ReportError = nullptr;
    gaps[7].EndProcess = nullptr;
    for (const OutwardCalls& gap : gaps) EXPECT_THROW(GiveOutwardCalls(gap), PelloranError);
    Harness::ScriptRandom({Pick(0, 81), Pick(2, 8)});
    SpawnBall();
    EXPECT_EQ(Calls(), (std::vector<Call>{Appear, {"GrowInBall", {0, 3}}}));
}

}  // namespace
