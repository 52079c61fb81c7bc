// SPDX-License-Identifier: MIT
// app_main_test.cpp -- the main loop's cursor, hit test and click rules, and the start-up order
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/main.h"
#include "app/notices.h"
#include "model/mainm.h"
#include "model/path.h"
#include "model/random.h"
#include "model/spawn.h"
#include "platform/ddraw.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/sound.h"
#include "platform/testing/testing.h"
#include "render/directx.h"
#include "tests/harness.h"
#include "tests/path_boards.h"

using namespace MainM;
using Harness::Mouse;
using Harness::Pick;

namespace {

// Drives the game frame by frame through MainLoopStep, which takes a mouse read, moves the cursor,
// acts on the buttons, advances a travelling ball and presents the frame. Tests write the model's
// globals directly and script both the mouse reads and the random draws, so each outcome is exact.
// A click selects a ball or asks for a path, an arrival spawns new balls, and the right button or
// a full board leads into the real end sequence, which leaves by throwing ProcessEnd. The last
// tests cover StartUp and the keeping of the best score.
class LoopTest : public Harness::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        Harness::InitDisplay();
        // StartUp, which draws the colours, is not run here, so the cells get one by hand.
        for (BoardCell& cell : Board) cell.colour = 1;
    }
    // Supplies exactly the one read that a frame takes while the game goes on. A step that ends
    // the game needs a further read for the closing wait and is scripted in full by its test.
    void Step(const DIMOUSESTATE& read) {
        PlayMouseReads({read});
        MainLoopStep();
    }
    // ballCount is kept apart from the board, so whoever fills cells by hand must set it to match.
    void FillBoard() {
        for (BoardCell& cell : Board) cell.ball = 2;
        ballCount = 81;
    }
};

TEST_F(LoopTest, TheCursorMovesTwicePerCountAndStopsAtTheEdges) {
    struct Case {
        int32_t x, y;
        std::vector<std::pair<int32_t, int32_t>> motions;
        int32_t endX, endY;
    };
    // Motion is doubled, then held within 0 to 600 and 0 to 440: from 100, 100 a motion of 3, -2
    // gives 106, 96. What goes past an edge is forgotten: from 5, 5 a motion of -100 stops at 0,
    // and the next count of 1 gives 2. The last row would overflow if doubled in 32 bits. Its
    // smallest value is written as a subtraction because 2147483648 does not fit an int.
    const Case cases[] = {
        {100, 100, {{3, -2}}, 106, 96},
        {10, 10, {{-20, 0}}, 0, 10},
        {10, 10, {{0, -20}}, 10, 0},
        {590, 10, {{20, 0}}, 600, 10},
        {10, 430, {{0, 20}}, 10, 440},
        {5, 5, {{-100, -100}, {1, 1}}, 2, 2},
        {595, 435, {{100, 100}, {-1, -1}}, 598, 438},
        {300, 200, {{0, 0}}, 300, 200},
        {300, 200, {{2147483647, -2147483647 - 1}}, 600, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        cursorX = c.x;
        cursorY = c.y;
        for (auto [dx, dy] : c.motions) {
            uint64_t flips = Testing::FlipCount(), events = Testing::EventCount();
            Step(Mouse(dx, dy));
            // Each step presents one frame and handles events once, even when the mouse did not
            // move.
            EXPECT_EQ(Testing::FlipCount(), flips + 1);
            EXPECT_EQ(Testing::EventCount(), events + 1);
        }
        EXPECT_EQ(cursorX, c.endX);
        EXPECT_EQ(cursorY, c.endY);
    }
}

TEST_F(LoopTest, ALeftClickHitsTheCellUnderTheHotSpot) {
    struct Case {
        int32_t x, y, cell;  // -1: outside the board
    };
    // The board is 9 by 9 cells of 40 pixels from 140, 60, so its last pixel is 499, 419. For 320,
    // 240 the column is (320 - 140) / 40 = 4 and the row (240 - 60) / 40 = 4, which is cell 4 * 9
    // + 4 = 40.
    const Case cases[] = {
        {139, 60, -1}, {500, 60, -1}, {140, 59, -1}, {140, 420, -1}, {140, 60, 0},
        {179, 99, 0},  {180, 60, 1},  {140, 100, 9}, {499, 419, 80}, {320, 240, 40},
    };
    // With a ball in every cell, a hit shows as a selection and only a miss leaves nothing
    // selected.
    FillBoard();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        // The index is cleared as well, so a miss must leave 0. Only the selected flag tells that
        // from a hit on cell 0.
        selected = False;
        selectedIndex = 0;
        cursorX = c.x;
        cursorY = c.y;
        Step(Mouse(0, 0, true));
        EXPECT_EQ(selected, c.cell >= 0 ? True : False);
        EXPECT_EQ(selectedIndex, c.cell >= 0 ? c.cell : 0);
    }
}

// Aims at the middle of a cell; a following read without motion leaves the cursor there.
void PointAt(int16_t cell) {
    cursorX = Harness::CellMiddleX(cell);
    cursorY = Harness::CellMiddleY(cell);
}

TEST_F(LoopTest, ClicksSelectBallsAndAskForMoves) {
    struct Case {
        const char* name;
        int16_t selectedBefore;  // -1: none
        int16_t clicked;
        int frames;             // the button held for this many reads
        int16_t selectedAfter;  // -1: none
        int noWaySounds;
        bool travels;
    };
    // Balls at 0, 1, 9 (shutting 0 in), 30 and a wildcard at 31; the rest empty.
    const Case cases[] = {
        {"no selection, an empty cell", -1, 50, 1, -1, 0, false},
        {"no selection, a ball", -1, 30, 1, 30, 0, false},
        {"another ball, a wildcard", 30, 31, 1, 31, 0, false},
        {"the selected ball again", 30, 30, 2, 30, 0, false},
        {"an unreachable cell, held", 0, 50, 3, 0, 3, false},
        {"a reachable cell", 30, 50, 1, 30, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rounds share the model's globals, so a selection or path of the round before must
        // not carry over.
        ResetGameState();
        for (BoardCell& cell : Board) cell = {0, 1};
        for (int i : {0, 1, 9, 30}) Board[i].ball = 2;
        Board[31].ball = 12;
        ballCount = 5;
        Testing::ClearSounds();
        selected = c.selectedBefore >= 0 ? True : False;
        selectedIndex = c.selectedBefore >= 0 ? c.selectedBefore : 0;
        PointAt(c.clicked);
        // A held button acts in every frame: three frames on the unreachable cell give three
        // sounds, and two on the selected ball keep it selected rather than switching it off.
        for (int f = 0; f < c.frames; ++f) Step(Mouse(0, 0, true));
        EXPECT_EQ(selected, c.selectedAfter >= 0 ? True : False);
        if (c.selectedAfter >= 0) {
            EXPECT_EQ(selectedIndex, c.selectedAfter);
        }
        EXPECT_EQ(Testing::Sounds(), std::vector<std::string>(c.noWaySounds, "wavs\\NoWay.wav"));
        EXPECT_EQ(moving, c.travels ? True : False);
        if (c.travels) {
            // The frame of the click already took the first step, towards the target.
            EXPECT_EQ(pathFound, True);
            // Cell 39 is 30 + 9, straight below the start. The ball is moved on the board itself
            // at each step, so cell 30 is already empty while selectedIndex still says 30.
            EXPECT_EQ(Board[30].ball, 0);
            EXPECT_EQ(walkX, PathX(39));
            EXPECT_EQ(walkY, PathY(39));
            EXPECT_EQ(Board[39].ball, 2);
        } else {
            EXPECT_EQ(Board[30].ball, 2);
        }
    }
}

TEST_F(LoopTest, TheRightButtonEndsTheGameAndWinsOverTheLeft) {
    FillBoard();
    PointAt(40);
    score = 6;
    // The loop takes the first read with both buttons down; the second ends the wait inside
    // GameOver.
    PlayMouseReads({Mouse(0, 0, true, true), Mouse(0, 0, true)});
    EXPECT_EQ(Harness::EndStatus(MainLoopStep), 0);
    // The cursor is on a ball, so acting on the left button would have selected cell 40.
    EXPECT_EQ(selected, False);
    EXPECT_EQ(hiScore, 6);
    EXPECT_EQ(Testing::Sounds(), std::vector<std::string>{"wavs\\gameover.wav"});
}

TEST_F(LoopTest, TheRightButtonEndsTheGameDuringATravel) {
    Board[0].ball = 2;
    ballCount = 1;
    selected = True;
    selectedIndex = 0;
    FindPath(0, 80);
    ASSERT_EQ(moving, True);
    // The ball starts from cell 0, so its walk position is set to that corner by hand.
    walkX = walkY = 1;
    // The right button also ends the closing wait, so the same read serves twice.
    PlayMouseReads({Mouse(0, 0, false, true), Mouse(0, 0, false, true)});
    EXPECT_THROW(MainLoopStep(), ProcessEnd);
    EXPECT_EQ(Board[0].ball, 2) << "no step was taken";
}

// The long boards played through the main loop: one cell per presented frame, clicks
// ignored while the ball travels, and the arrival a frame later.
class TravelTest : public Harness::GameTest,
                   public ::testing::WithParamInterface<std::pair<int, size_t>> {};

TEST_P(TravelTest, TheBallTakesOneFramePerStepAndIgnoresClicksOnTheWay) {
    const auto [board, steps] = GetParam();
    Harness::InitDisplay();
    PathBoards::Layout layout =
        PathBoards::PlaceBoard(board == 51 ? PathBoards::Longest51 : PathBoards::Longest52);
    // Finds a ball other than the travelling one. Clicking it would change the selection, so it
    // shows whether clicks are ignored on the way.
    int16_t wall = 0;
    while (Board[wall].ball == 0 || wall == layout.start) ++wall;
    const int16_t count = ballCount;
    // The arrival spawns two balls, each with two draws: a place among the empty cells, then one
    // of 8 balls. The first ball fills a cell, so the second chooses from 80 - count places.
    Harness::ScriptRandom({Pick(0, 81 - count), Pick(1, 8), Pick(0, 80 - count), Pick(1, 8)});

    PointAt(layout.start);
    PlayMouseReads({Mouse(0, 0, true)});
    MainLoopStep();
    ASSERT_EQ(selected, True);
    PointAt(layout.target);
    PlayMouseReads({Mouse(0, 0, true)});
    MainLoopStep();
    ASSERT_EQ(moving, True);
    PointAt(wall);
    // The frame of the second click already took the first step, so counting starts at 1.
    size_t frames = 1;
    // The limit of 100 ends the loop should the ball never arrive.
    while (Board[layout.target].ball == 0 && frames < 100) {
        PlayMouseReads({Mouse(0, 0, true)});
        MainLoopStep();
        ++frames;
        EXPECT_EQ(selected, True);
        EXPECT_EQ(selectedIndex, layout.start);
    }
    EXPECT_EQ(frames, steps);
    // The ball lies in the target cell, but the travel is not over: no ball has been spawned and
    // no sound played until the next frame.
    EXPECT_EQ(moving, True);
    EXPECT_EQ(ballCount, count);
    EXPECT_TRUE(Testing::Sounds().empty());

    // This frame closes the travel and spawns the two balls. The button is still held over the
    // other ball, yet nothing may be selected until the frame after.
    PlayMouseReads({Mouse(0, 0, true)});
    MainLoopStep();
    EXPECT_EQ(moving, False);
    EXPECT_EQ(selected, False);
    EXPECT_EQ(ballCount, count + 2);
    EXPECT_EQ(RandomDrawCount(), 4u);
    EXPECT_EQ(Testing::Sounds(),
              (std::vector<std::string>{"wavs\\Appear.wav", "wavs\\Appear.wav"}));

    // The held button acts again as soon as nothing travels.
    PlayMouseReads({Mouse(0, 0, true)});
    MainLoopStep();
    EXPECT_EQ(selected, True);
    EXPECT_EQ(selectedIndex, wall);
}

INSTANTIATE_TEST_SUITE_P(LongestPaths, TravelTest,
                         ::testing::Values(std::pair{51, size_t{51}}, std::pair{52, size_t{52}}));

// A spawn's game over, with the real end sequence behind it.
class SpawnEndTest : public Harness::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        Harness::InitDisplay();
        // Count the copies that land on the visible surface (a grow-in's).
        Testing::SetFaultHook([this](const char* operation, const DirectDrawSurface7* surface) {
            if (std::strcmp(operation, "Blt") == 0 && surface == primarySurface.get())
                ++primaryBlts;
        });
    }
    // Leaves a single gap, so the next spawn has one place to go and fills the board. The cast is
    // needed because the conditional gives an int, which braces would not narrow to a byte.
    void FillAllBut(int empty) {
        for (int i = 0; i < BoardCells; ++i)
            Board[i] = {static_cast<uint8_t>(i == empty ? 0 : 2), 1};
        ballCount = 80;
    }
    int primaryBlts = 0;
};

TEST_F(SpawnEndTest, TheEightyFirstBallPlaysTheEndAndSavesTheScore) {
    FillAllBut(57);
    score = 12;
    // One cell is empty, so the place is pick 0 of 1; the second draw chooses the ball.
    Harness::ScriptRandom({Pick(0, 1), Pick(5, 8)});
    // SpawnBall itself runs into the end sequence, whose wait needs this click.
    PlayMouseReads({Mouse(0, 0, true)});
    EXPECT_EQ(Harness::EndStatus(SpawnBall), 0);
    EXPECT_EQ(Testing::Sounds(), std::vector<std::string>{"wavs\\gameover.wav"});
    EXPECT_EQ(primaryBlts, 0) << "no grow-in";
    std::ifstream file(BestScoreFile);
    std::string text((std::istreambuf_iterator<char>(file)), {});
    EXPECT_EQ(text, "12\n");
}

TEST_F(SpawnEndTest, AnArrivalThatFillsTheBoardPlaysTheEnd) {
    FillAllBut(1);
    FindPath(0, 1);
    ASSERT_EQ(moving, True);
    selected = True;
    walkX = walkY = 1;
    // The first step carries the ball from cell 0 into cell 1, the only gap, which empties cell 0.
    // The second step, below, is the arrival.
    TravelStep();
    // Draws for one spawn are enough: it fills cell 0 and the game ends before a second ball is
    // drawn.
    Harness::ScriptRandom({Pick(0, 1), Pick(0, 8)});
    PlayMouseReads({Mouse(0, 0, true)});
    EXPECT_EQ(Harness::EndStatus(TravelStep), 0);
    EXPECT_EQ(Testing::Sounds(), std::vector<std::string>{"wavs\\gameover.wav"});
    EXPECT_FALSE(DisplayIsUp());
}

class StartUpTest : public Harness::GameTest {};

TEST_F(StartUpTest, ColoursComeFirstThenThreeBallsThenTheBestScore) {
    std::vector<double> draws;
    // Spreads the picks over 0 to 6, and a colour is the pick plus 1. For i = 10 that is (50 + 1)
    // % 7 = 2, so colour 3.
    for (int i = 0; i < 81; ++i) draws.push_back(Pick((i * 5 + i / 9) % 7, 7));
    // Three spawns: r then v each. On an empty board rank r is cell r - 1.
    draws.insert(draws.end(),
                 {Pick(40, 81), Pick(0, 8), Pick(0, 80), Pick(6, 8), Pick(78, 79), Pick(4, 8)});
    // Pick 40 of 81 is cell 40 and pick 0 of 80 is cell 0. With those two taken, pick 78 of 79 is
    // the last empty cell, 80. The ball is its pick plus 1: 0, 6 and 4 give 1, 7 and 5.
    Harness::ScriptRandom(draws);
    { std::ofstream(BestScoreFile) << "321\n"; }
    // Leftovers of an earlier game, which StartUp must clear.
    cursorX = 50;
    cursorY = 70;
    score = 9;

    StartUp();

    // Equal counts show that no draw was made besides the 81 colours and the three spawns.
    EXPECT_EQ(RandomDrawCount(), draws.size());
    for (int i = 0; i < 81; ++i) EXPECT_EQ(Board[i].colour, (i * 5 + i / 9) % 7 + 1) << i;
    EXPECT_EQ(Board[40].ball, 1);
    EXPECT_EQ(Board[0].ball, 7);
    EXPECT_EQ(Board[80].ball, 5);
    EXPECT_EQ(ballCount, 3);
    EXPECT_EQ(Testing::Sounds(), std::vector<std::string>(3, "wavs\\Appear.wav"));
    EXPECT_EQ(Testing::FlipCount(), 2u);
    EXPECT_EQ(cursorX, 0);
    EXPECT_EQ(cursorY, 0);
    EXPECT_EQ(hiScore, 321);
    EXPECT_EQ(score, 0);
    EXPECT_TRUE(DisplayIsUp());
}

// The start says what a player needs first: the sound being off, then, until a first move,
// how to play.
TEST_F(StartUpTest, TheSoundOffAndTheGreetingAreSaidAtTheStart) {
    struct Case {
        bool soundOn, played;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {true, false, {GreetingNotice}},
        {false, false, {SoundOffNotice, GreetingNotice}},
        {false, true, {SoundOffNotice}},
        {true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.soundOn) + std::to_string(c.played));
        // StartUp brings the display up itself, so each round hands it a released one and empty
        // recordings.
        ReleaseDirectX();
        Testing::Reset();
        Settings kept;
        kept.played = c.played;
        KeepSettings("", kept);
        SetSoundLevel(SoundLevel{c.soundOn, 100});
        StartUp();
        EXPECT_EQ(Testing::Notices(), c.said);
    }
}

// A display that goes away mid-game leaves the best score as a game over would: a new best
// written over the stored one, a lower score leaving it.
TEST_F(StartUpTest, TheBestScoreIsKeptWhenTheDisplayGoesAway) {
    { std::ofstream(BestScoreFile) << " 5 \r\n"; }
    StartUp();
    score = 15;
    // Unlike GameOver this returns, so it can be called again with the lower score below.
    KeepBestScore();
    EXPECT_EQ(Harness::FileText(BestScoreFile).value_or("none"), "15\n");
    score = 3;
    KeepBestScore();
    EXPECT_EQ(Harness::FileText(BestScoreFile).value_or("none"), "15\n");
}

}  // namespace
