// model_spawn_test.cpp -- where a new ball lands, its two draws, the 81st ball, a failed spawn
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "model/mainm.h"
#include "model/random.h"
#include "model/spawn.h"
#include "platform/ddraw.h"
#include "platform/error.h"
#include "platform/testing.h"
#include "render/directx.h"
#include "tests/harness.h"

using namespace MainM;
using Harness::Mouse;
using Harness::Pick;

namespace {

class SpawnTest : public Harness::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        Harness::InitDisplay();
        // Count the copies that land on the visible surface (the grow-in's).
        Headless::SetFaultHook([this](const char* operation, const DirectDrawSurface7* surface) {
            if (std::strcmp(operation, "Blt") == 0 && surface == primarySurface.get()) {
                ++primaryBlts;
                if (failPrimaryBlt) throw PelloranError("Blt: the surface was lost");
            }
        });
    }
    void Fill(const std::set<int>& cells) {
        for (int i : cells) Board[i].ball = 3;
        ballCount = static_cast<int16_t>(cells.size());
    }
    // Red pixels that the diagnostic lines leave on the visible surface.
    int RedPixelsOnPrimary() const {
        const uint16_t red = MapColour(0x0000FF);
        int n = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 320; ++x) n += primarySurface->GetPixel(x, y) == red;
        return n;
    }
    int primaryBlts = 0;
    bool failPrimaryBlt = false;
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
        ResetGameState();
        Headless::ClearSounds();
        primaryBlts = 0;
        Fill(c.occupied);
        int32_t n = 81 - ballCount;
        Harness::ScriptRandom({Pick(c.r - 1, n), Pick(c.v - 1, 8)});
        ResetRandom();
        SpawnBall();
        EXPECT_EQ(Board[c.cell].ball, c.v);
        EXPECT_EQ(ballCount, c.occupied.size() + 1);
        int occupied = 0;
        for (const BoardCell& cell : Board) occupied += cell.ball != 0;
        EXPECT_EQ(occupied, ballCount);
        EXPECT_EQ(RandomDrawCount(), 2u);
        EXPECT_EQ(Headless::Sounds(), std::vector<std::string>{"wavs\\Appear.wav"});
        EXPECT_EQ(primaryBlts, 11) << "the grow-in copies";
    }
}

TEST_F(SpawnTest, TheEightyFirstBallEndsTheGameWithoutSoundOrGrowIn) {
    std::set<int> all;
    for (int i = 0; i < 81; ++i)
        if (i != 57) all.insert(i);
    Fill(all);
    score = 12;
    Harness::ScriptRandom({Pick(0, 1), Pick(5, 8)});
    Headless::SetMouseScript({Mouse(0, 0, true)});
    EXPECT_EQ(Harness::EndStatus(SpawnBall), 0);
    EXPECT_EQ(Board[57].ball, 6);
    EXPECT_EQ(ballCount, 81);
    EXPECT_EQ(Headless::Sounds(), std::vector<std::string>{"wavs\\gameover.wav"});
    EXPECT_EQ(primaryBlts, 0);
    std::ifstream file("hdat.dat");
    std::string text((std::istreambuf_iterator<char>(file)), {});
    EXPECT_EQ(text, "12\n");
}

// A spawn that fails leaves its diagnostic lines on the screen, waits for a
// click and ends the game as failed. What was done before the error stays done.
TEST_F(SpawnTest, AFailureDuringTheGrowInShowsTheDiagnosticsAndEndsTheGame) {
    Fill({0, 1});
    failPrimaryBlt = true;
    Harness::ScriptRandom({Pick(2, 79), Pick(3, 8)});
    Headless::SetMouseScript({Mouse(0, 0), Mouse(0, 0, false, true)});
    EXPECT_EQ(Harness::EndStatus(SpawnBall, "play went on after a failed spawn"), 1);
    EXPECT_EQ(Board[4].ball, 4);
    EXPECT_EQ(ballCount, 3);
    EXPECT_EQ(Headless::MouseReadsLeft(), 0u) << "it waited for a button";
    EXPECT_GT(RedPixelsOnPrimary(), 0);
}

TEST_F(SpawnTest, AScanThatRunsOffTheBoardIsACaughtErrorNotAWildWrite) {
    // A count that disagrees with the board: no empty cell is found, i ends at 81.
    std::set<int> all;
    for (int i = 0; i < 81; ++i) all.insert(i);
    Fill(all);
    ballCount = 0;
    const auto before = Board;
    Harness::ScriptRandom({Pick(0, 81), Pick(0, 8)});
    Headless::SetMouseScript({Mouse(0, 0, true)});
    EXPECT_EQ(Harness::EndStatus(SpawnBall, "play went on after a failed spawn"), 1);
    for (int i = 0; i < 81; ++i) EXPECT_EQ(Board[i].ball, before[i].ball);
    EXPECT_EQ(ballCount, 0);
    EXPECT_TRUE(Headless::Sounds().empty());
    EXPECT_GT(RedPixelsOnPrimary(), 0);
}

TEST_F(SpawnTest, AFailingGameOverStartedByASpawnIsTheSpawnsError) {
    std::set<int> all;
    for (int i = 1; i < 81; ++i) all.insert(i);
    Fill(all);
    Headless::SetFaultHook([](const char* operation, const DirectDrawSurface7*) {
        if (std::strcmp(operation, "Flip") == 0) throw PelloranError("Flip: the display was lost");
    });
    Harness::ScriptRandom({Pick(0, 1), Pick(0, 8)});
    Headless::SetMouseScript({Mouse(0, 0, true)});
    EXPECT_EQ(Harness::EndStatus(SpawnBall, "play went on after a failed spawn"), 1);
    EXPECT_FALSE(std::filesystem::exists("hdat.dat")) << "the slide failed before the write";
    EXPECT_GT(RedPixelsOnPrimary(), 0);
}

}  // namespace
