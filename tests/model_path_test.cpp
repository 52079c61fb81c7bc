// SPDX-License-Identifier: MIT
// model_path_test.cpp -- the wave search, the lowest neighbour, the travelling ball and its arrival
#include <cstdint>
#include <string>
#include <vector>

#include "model/mainm.h"
#include "model/path.h"
#include "model/random.h"
#include "platform/error.h"
#include "platform/sound.h"
#include "tests/model_fake.h"
#include "tests/path_boards.h"

using namespace MainM;
using Harness::Pick;
using ModelFake::Call;
using ModelFake::Calls;
using namespace PathBoards;

namespace {

// Follows a ball's move from the search to the arrival. FindPath numbers the grid so that the
// target reads 0, and TravelStep then moves the ball one cell per call until it stands there; one
// further TravelStep carries out the arrival with its spawns and the clearing. The tests set and
// read the model's shared globals directly, so a search has to run before a travel. Walk positions
// count from 1 and cells from 0: position (3, 2) is cell 1 * 9 + 3 - 1 = 11.
int16_t WalkCell() {
    return static_cast<int16_t>((walkY - 1) * 9 + walkX - 1);
}

// Starts the travel as the main loop does and takes steps until the ball stands
// on the target; returns the cells it passed through.
std::vector<int16_t> Travel(const Layout& layout) {
    // The grid must already hold a successful search, since the loop below ends where the grid
    // reads 0.
    selected = True;
    selectedIndex = layout.start;
    walkX = static_cast<int16_t>(PathX(layout.start));
    walkY = static_cast<int16_t>(PathY(layout.start));
    std::vector<int16_t> cells;
    const auto colours = Board;
    // The cap of 100 ends the loop if the ball ever circles; the longest route in the table takes
    // 52 steps.
    while (Path(walkX, walkY) != 0 && cells.size() < 100) {
        TravelStep();
        EXPECT_TRUE(walkX >= 1 && walkX <= 9 && walkY >= 1 && walkY <= 9) << "off the board";
        cells.push_back(WalkCell());
        int occupied = 0;
        // Recounting the board catches a step that leaves a second ball behind or loses one, as a
        // move must not change ballCount.
        for (const BoardCell& cell : Board) occupied += cell.ball != 0;
        EXPECT_EQ(occupied, ballCount);
        EXPECT_EQ(Board[WalkCell()].ball, 2);
    }
    for (int i = 0; i < BoardCells; ++i) EXPECT_EQ(Board[i].colour, colours[i].colour);
    return cells;
}

class PathTest : public ModelFake::ModelTest {};

TEST_F(PathTest, SearchAndTravelFollowAShortestPathWithItsTieBreaks) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        bool found;
        size_t steps;
        std::vector<int16_t> route;  // checked when given
    };
    // Cells are numbered row by row. In the second case S is cell 10 and T is cell 0, so cells 9
    // and 1 are equally near the target; the expected route through 9 settles the tie.
    const std::vector<Case> cases = {
        {"target directly left",
         {".........", ".........", ".........", ".........", "...TS....", ".........", ".........",
          ".........", "........."},
         true,
         1,
         {39}},
        {"left comes before up",
         {"T........", ".S.......", ".........", ".........", ".........", ".........", ".........",
          ".........", "........."},
         true,
         2,
         {9, 0}},
        {"shut in by balls and the border",
         {"S#.......", "#........", ".........", ".........", ".........", ".........", ".........",
          ".........", "........T"},
         false,
         0,
         {}},
        {"target walled off",
         {"S........", ".........", ".........", ".........", ".........", ".........", ".........",
          "........#", ".......#T"},
         false,
         0,
         {}},
        {"down the left edge",
         {"S#.......", ".#.......", ".#.......", ".#.......", ".#.......", ".#.......", ".#.......",
          ".#.......", "T#......."},
         true,
         8,
         {9, 18, 27, 36, 45, 54, 63, 72}},
        {"down the right edge",
         {".......#S", ".......#.", ".......#.", ".......#.", ".......#.", ".......#.", ".......#.",
          ".......#.", ".......#T"},
         true,
         8,
         {17, 26, 35, 44, 53, 62, 71, 80}},
        {"along the top edge",
         {"T.......S", "#########", ".........", ".........", ".........", ".........", ".........",
          ".........", "........."},
         true,
         8,
         {7, 6, 5, 4, 3, 2, 1, 0}},
        {"along the bottom edge",
         {".........", ".........", ".........", ".........", ".........", ".........", ".........",
          "#########", "S.......T"},
         true,
         8,
         {73, 74, 75, 76, 77, 78, 79, 80}},
        {"51 steps, the longest the old limit allowed", Longest51, true, 51, {}},
        {"52 steps, beyond the old limit", Longest52, true, 52, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelFake::FreshModel();
        Layout layout = PlaceBoard(c.rows);
        // Set to the opposite of a failure, so that a failed search has to write False itself to
        // pass.
        pathFound = True;
        FindPath(layout.start, layout.target);
        // LowestNeighbour takes its values as bytes, so a number above 255 in the grid would be
        // cut short when compared.
        for (const auto& column : PathGrid)
            for (int16_t v : column) EXPECT_TRUE(v >= 0 && v <= 255);
        EXPECT_EQ(pathFound, c.found ? True : False);
        EXPECT_EQ(moving, c.found ? True : False);
        if (!c.found) continue;
        std::vector<int16_t> route = Travel(layout);
        EXPECT_EQ(route.size(), c.steps);
        // An empty route means that only the length is checked, which leaves ties on the two long
        // boards open.
        if (!c.route.empty()) {
            EXPECT_EQ(route, c.route);
        }
        EXPECT_EQ(route.back(), layout.target);
        EXPECT_EQ(moving, True) << "the arrival comes with the next step";
        EXPECT_TRUE(Calls().empty());
    }
}

TEST_F(PathTest, AFailedSearchLeavesTheTravelFlagAlone) {
    PlaceBoard({"S#.......", "#........", ".........", ".........", ".........", ".........",
                ".........", ".........", "........T"});
    // FreshModel's value could hide a write here. With True set first, a failed search that
    // cleared the flag would show.
    moving = True;
    FindPath(0, 80);
    EXPECT_EQ(pathFound, False);
    EXPECT_EQ(moving, True);
}

TEST_F(PathTest, SearchIndexesOutsideTheBoardAreErrors) {
    // Cells run from 0 to 80. One call breaks the lower bound with the start, the other the upper
    // bound with the target.
    EXPECT_THROW(FindPath(-1, 3), PelloranError);
    EXPECT_THROW(FindPath(3, 81), PelloranError);
}

TEST_F(PathTest, LowestNeighbourTakesTheFirstStrictlySmallest) {
    struct Case {
        uint8_t values[5];
        int16_t expected;
    };
    // Slot 0 is no candidate: it holds 0 in each row and is never the answer. In {9, 3, 8, 3} the
    // 3 in slot 2 wins over the equal one in slot 4, because a later value must be strictly
    // smaller to replace it.
    const Case cases[] = {
        {{0, 7, 7, 7, 7}, 1},     {{0, 9, 3, 8, 3}, 2},         {{0, 9, 8, 7, 6}, 4},
        {{0, 255, 255, 0, 1}, 3}, {{0, 253, 255, 254, 255}, 1}, {{0, 255, 5, 255, 5}, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(LowestNeighbour(c.values, 4), c.expected);
}

const Call Appear{"sndPlaySoundA", {SND_ASYNC | SND_NODEFAULT}, "wavs\\Appear.wav"};

// Puts the ball of cell 0 on its target, cell 1, as the travel leaves it.
void TravelOntoCellOne() {
    // An ASSERT in a helper returns from the helper alone, so the calling test carries on after a
    // failure here.
    FindPath(0, 1);
    ASSERT_EQ(moving, True);
    selected = True;
    selectedIndex = 0;
    walkX = 1;
    walkY = 1;
    TravelStep();
    ASSERT_EQ(Board[1].ball, 2);
}

// The step after the one onto the target drops the move and the selection, spawns two
// balls and then clears the groups, in that order.
TEST_F(PathTest, TheArrivalDropsTheMoveThenSpawnsTwiceThenClears) {
    // The moving ball and the four others leave 76 empty cells for the first spawn and 75 for the
    // second. Once cell 0 is filled, the empty cells run 2, 3, 4, 9, 10 and on, so Pick(14, 75),
    // the fifteenth, lands on cell 20.
    for (int i = 0; i < BoardCells; ++i) Board[i] = {0, 1};
    Board[0].ball = 2;
    // Four of colour 3; the second new ball makes them five.
    for (int i = 5; i <= 8; ++i) Board[i] = {3, 3};
    Board[20].colour = 3;
    ballCount = 5;
    TravelOntoCellOne();
    EXPECT_TRUE(Calls().empty());
    // The hook runs during every outward call, so it proves that both flags were already down when
    // the first sound was asked for, which a check after the step could not.
    ModelFake::SetCallHook([](const Call& call) {
        EXPECT_EQ(moving, False) << call.name;
        EXPECT_EQ(selected, False) << call.name;
    });
    // First ball: the first empty cell, colour 4; second: cell 20, colour 3. Then the group.
    std::vector<double> draws = {Pick(0, 76), Pick(3, 8), Pick(14, 75), Pick(2, 8)};
    // Clearing takes two draws for each of the five balls, which makes 4 + 10 = 14 draws in the
    // step.
    for (int j = 0; j < 5; ++j) draws.insert(draws.end(), {Pick(0, 4), Pick(0, 7)});
    Harness::ScriptRandom(draws);
    TravelStep();
    EXPECT_EQ(RandomDrawCount(), draws.size());
    ASSERT_EQ(Calls().size(), 5u);
    EXPECT_EQ(Calls()[0], Appear);
    EXPECT_EQ(Calls()[1], (Call{"GrowInBall", {0, 4}}));
    EXPECT_EQ(Calls()[2], Appear);
    EXPECT_EQ(Calls()[3], (Call{"GrowInBall", {20, 3}}));
    EXPECT_EQ(Calls()[4].name, "AnimateClearing");
    EXPECT_EQ(Calls()[4].numbers, std::vector<int32_t>{5});
    // Five balls plus two new ones less the five cleared leaves the travelled ball and the new one
    // in cell 0.
    EXPECT_EQ(ballCount, 2);
    EXPECT_EQ(score, 15);
}

TEST_F(PathTest, AnArrivalThatFillsTheBoardEndsTheGameBeforeTheSecondSpawn) {
    for (int i = 0; i < BoardCells; ++i) Board[i] = {2, 1};
    // A ready group of five that the colour check would clear.
    for (int i = 2; i <= 6; ++i) Board[i] = {3, 3};
    // Cell 1 is the only gap. The travel fills it and frees cell 0, so the first spawn has one
    // cell to choose from and brings the count to 81.
    Board[1].ball = 0;
    ballCount = 80;
    TravelOntoCellOne();
    Harness::ScriptRandom({Pick(0, 1), Pick(0, 8)});
    EXPECT_EQ(Harness::EndStatus(TravelStep), 0);
    EXPECT_EQ(Calls(), (std::vector<Call>{{"GameOver"}}));
    EXPECT_EQ(RandomDrawCount(), 2u) << "no second spawn";
    EXPECT_EQ(Board[0].ball, 1);
    for (int i = 2; i <= 6; ++i) EXPECT_EQ(Board[i].ball, 3) << "no colour check";
    EXPECT_EQ(score, 0);
}

}  // namespace
