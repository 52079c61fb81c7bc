// SPDX-License-Identifier: MIT
// model_state_test.cpp -- checked access to the board and grid, geometry, the starting colours
#include <vector>

#include "model/mainm.h"
#include "model/random.h"
#include "platform/error.h"
#include "tests/model_fake.h"

using namespace MainM;

namespace {

// Checks the model's stored state and the arithmetic on cell numbers: bounds-checked access to
// Board and PathGrid, the screen and grid position of a cell, the first colouring, and the reset.
// The tests write the globals directly and then read them back after the call.
class StateTest : public ModelFake::ModelTest {};

TEST_F(StateTest, CheckedAccessRaisesOutsideTheBoardAndGrid) {
    // Comparing addresses shows that the checked access returns the stored element itself, so
    // writes through it reach the board.
    EXPECT_EQ(&Cell(0), &Board[0]);
    EXPECT_EQ(&Cell(80), &Board[80]);
    EXPECT_THROW(Cell(-1), PelloranError);
    EXPECT_THROW(Cell(81), PelloranError);
    EXPECT_EQ(&Path(0, 0), &PathGrid[0][0]);
    EXPECT_EQ(&Path(10, 3), &PathGrid[10][3]);
    // The grid takes 0 to 10 on both axes, one more on each side than the 1 to 9 that board cells
    // use.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {11, 0}, {0, 11}})
        EXPECT_THROW(Path(x, y), PelloranError) << x << ", " << y;
}

TEST_F(StateTest, CornerCellsHaveTheirScreenAndGridPlaces) {
    struct Case {
        int32_t i, grid[2], sprite[2], box[4], path[2];
    };
    // Cells are 40 pixels apart, with column i % 9 and row i / 9. Cell 8 is column 8, row 0: left
    // 140 + 8 * 40 = 460, top 60. The sprite sits 4 pixels further in, and the box runs from 1
    // pixel before the square to 40 after its origin. Cells 8 and 72 would expose swapped axes.
    const Case cases[] = {
        {0, {140, 60}, {144, 64}, {139, 59, 180, 100}, {1, 1}},
        {8, {460, 60}, {464, 64}, {459, 59, 500, 100}, {9, 1}},
        {72, {140, 380}, {144, 384}, {139, 379, 180, 420}, {1, 9}},
        {80, {460, 380}, {464, 384}, {459, 379, 500, 420}, {9, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.i);
        EXPECT_EQ(GridSquareLeft(c.i), c.grid[0]);
        EXPECT_EQ(GridSquareTop(c.i), c.grid[1]);
        EXPECT_EQ(SpriteX(c.i), c.sprite[0]);
        EXPECT_EQ(SpriteY(c.i), c.sprite[1]);
        EXPECT_EQ(HighlightLeft(c.i), c.box[0]);
        EXPECT_EQ(HighlightTop(c.i), c.box[1]);
        EXPECT_EQ(HighlightRight(c.i), c.box[2]);
        EXPECT_EQ(HighlightBottom(c.i), c.box[3]);
        EXPECT_EQ(PathX(c.i), c.path[0]);
        EXPECT_EQ(PathY(c.i), c.path[1]);
    }
}

TEST_F(StateTest, InitBoardColoursDrawsOncePerCellInIndexOrder) {
    std::vector<double> values;
    // Neighbouring cells get different values, so a skipped or shifted draw shows up. Cell 10
    // draws (30 + 1) % 7 = 3 and so gets colour 4.
    for (int i = 0; i < BoardCells; ++i) values.push_back(Harness::Pick((i * 3 + i / 9) % 7, 7));
    Harness::ScriptRandom(values);
    Board[5].ball = 4;
    InitBoardColours();
    EXPECT_EQ(RandomDrawCount(), 81u);
    for (int i = 0; i < BoardCells; ++i)
        EXPECT_EQ(Board[i].colour, (i * 3 + i / 9) % 7 + 1) << "cell " << i;
    EXPECT_EQ(Board[5].ball, 4) << "the balls are not touched";
}

TEST_F(StateTest, ResetGameStatePutsEverythingBackToZero) {
    Board[3] = {9, 2};
    PathGrid[4][5] = 17;
    ballCount = selected = selectedIndex = moving = pathFound = walkX = walkY = flickerCounter = 7;
    // 70000 does not fit in 16 bits, so a reset that cleared only the low half of these would be
    // noticed.
    score = hiScore = cursorX = cursorY = 70000;
    ResetGameState();
    for (const BoardCell& cell : Board) EXPECT_EQ(cell.ball + cell.colour, 0);
    for (const auto& column : PathGrid)
        for (int16_t v : column) EXPECT_EQ(v, 0);
    // The narrower fields are widened because a braced list in a loop needs a single element type.
    for (int32_t v : {int32_t{ballCount}, int32_t{selected}, int32_t{selectedIndex},
                      int32_t{moving}, int32_t{pathFound}, int32_t{walkX}, int32_t{walkY},
                      int32_t{flickerCounter}, score, hiScore, cursorX, cursorY})
        EXPECT_EQ(v, 0);
}

}  // namespace
