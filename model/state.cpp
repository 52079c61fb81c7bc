// SPDX-License-Identifier: MIT
// state.cpp -- the game module's state, its checked access and the starting colours
#include <string>

#include "model/edge.h"
#include "model/mainm.h"
#include "model/random.h"

namespace MainM {

// Cell() is the checked way in; indexing this array directly skips the range test.
std::array<BoardCell, BoardCells> Board{};
// The first index is x and the second y, the order Path() takes them in.
std::array<std::array<int16_t, GridSide>, GridSide> PathGrid{};
int16_t ballCount = 0;
int16_t selected = 0;
int16_t selectedIndex = 0;
int16_t moving = 0;
int16_t pathFound = 0;
int16_t walkX = 0;
int16_t walkY = 0;
int16_t flickerCounter = 0;
int32_t score = 0;
int32_t hiScore = 0;
int32_t cursorX = 0;
int32_t cursorY = 0;

// Returns a reference, so callers also write through it. Valid indexes run from 0 to BoardCells -
// 1.
BoardCell& Cell(int32_t i) {
    if (i < 0 || i >= BoardCells)
        throw PelloranError("board index " + std::to_string(i) + " is out of range");
    return Board[i];
}

int16_t& Path(int32_t x, int32_t y) {
    if (x < 0 || x >= GridSide || y < 0 || y >= GridSide)
        throw PelloranError("path grid position (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") is out of range");
    return PathGrid[x][y];
}

// Repeats the starting values of the definitions above, so a variable added there needs a line
// here too. The high score goes as well.
void ResetGameState() {
    Board = {};
    PathGrid = {};
    ballCount = 0;
    selected = False;
    selectedIndex = 0;
    moving = False;
    pathFound = False;
    walkX = 0;
    walkY = 0;
    flickerCounter = 0;
    score = 0;
    hiScore = 0;
    cursorX = 0;
    cursorY = 0;
}

void InitBoardColours() {
    // The + 1 keeps colour 0 out: a draw of 0 is stored as 1.
    for (int32_t i = 0; i < BoardCells; ++i) Cell(i).colour = static_cast<uint8_t>(RndBelow(7) + 1);
}

}  // namespace MainM
