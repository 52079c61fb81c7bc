// SPDX-License-Identifier: MIT
// mainm.h -- the game module's state: the board, counters, flags and the path grid
#pragma once

#include <array>
#include <cstdint>

#include "model/geometry.h"

namespace MainM {

struct BoardCell {
    uint8_t ball;    // 0 empty, 1..7 a ball of that colour, 8..15 a wildcard (frame ball - 8)
    uint8_t colour;  // the cell's own colour 1..7 (0 until InitBoardColours)
};

inline constexpr int16_t GridSide = BoardSide + 2;  // the path grid: the board and a border ring

// Path grid codes.
inline constexpr int16_t PathBlocked = 255;
inline constexpr int16_t PathOpen = 254;
inline constexpr int16_t PathStart = 253;

inline constexpr int16_t True = -1;
inline constexpr int16_t False = 0;

// One cleared ball on its way off the board.
struct Particle {
    int16_t x;
    int16_t y;
    int16_t ballColour;  // BallRow tile 1..8
    int16_t speed;       // pixels risen per frame
};

// Records 1..n of a group live at [0..n-1]. Seven is the largest group there can be.
inline constexpr int16_t MaxParticles = 7;
using ParticleList = std::array<Particle, MaxParticles>;

// Module-level game state, zero at program start.
extern std::array<BoardCell, BoardCells> Board;
extern std::array<std::array<int16_t, GridSide>, GridSide> PathGrid;  // PathGrid[x][y]
extern int16_t ballCount;
extern int16_t selected;
extern int16_t selectedIndex;
extern int16_t moving;
extern int16_t pathFound;
extern int16_t walkX;
extern int16_t walkY;
extern int16_t flickerCounter;
extern int32_t score;
extern int32_t hiScore;
extern int32_t cursorX;
extern int32_t cursorY;

// Checked access: an index outside the board or grid raises PelloranError.
BoardCell& Cell(int32_t i);
int16_t& Path(int32_t x, int32_t y);

// Puts every piece of game state back to its program-start zero (tests).
void ResetGameState();

// Gives every cell a random colour 1..7: 81 draws in index order.
void InitBoardColours();

}  // namespace MainM
