// SPDX-License-Identifier: MIT
// geometry.h -- the screen, the board on it and every cell's squares: one place for all rooms
#pragma once

#include <cstdint>

namespace MainM {

// The display mode every frame is composed for.
inline constexpr int32_t ScreenWidth = 640;
inline constexpr int32_t ScreenHeight = 480;

// The board: 9 x 9 cells of 40 x 40 pixels, cell 0's grid square at (140, 60).
inline constexpr int16_t BoardSide = 9;
inline constexpr int16_t BoardCells = BoardSide * BoardSide;
inline constexpr int32_t CellSize = 40;
inline constexpr int32_t BoardLeft = 140;
inline constexpr int32_t BoardTop = 60;
inline constexpr int32_t BoardRight = BoardLeft + BoardSide * CellSize;  // exclusive
inline constexpr int32_t BoardBottom = BoardTop + BoardSide * CellSize;  // exclusive
// A ball or marker sprite sits this far right of and below its cell's grid square.
inline constexpr int32_t SpriteInset = 4;

// Cell geometry, for board index i (column i mod 9, row i div 9).
constexpr int32_t CellColumn(int32_t i) {
    return i % BoardSide;
}
constexpr int32_t CellRow(int32_t i) {
    return i / BoardSide;
}
constexpr int32_t GridSquareLeft(int32_t i) {
    return BoardLeft + CellSize * CellColumn(i);
}
constexpr int32_t GridSquareTop(int32_t i) {
    return BoardTop + CellSize * CellRow(i);
}
constexpr int32_t SpriteX(int32_t i) {
    return GridSquareLeft(i) + SpriteInset;
}
constexpr int32_t SpriteY(int32_t i) {
    return GridSquareTop(i) + SpriteInset;
}
// The highlight box reaches one pixel past the grid square on every side.
constexpr int32_t HighlightLeft(int32_t i) {
    return GridSquareLeft(i) - 1;
}
constexpr int32_t HighlightTop(int32_t i) {
    return GridSquareTop(i) - 1;
}
constexpr int32_t HighlightRight(int32_t i) {
    return GridSquareLeft(i) + CellSize;
}
constexpr int32_t HighlightBottom(int32_t i) {
    return GridSquareTop(i) + CellSize;
}
// The cell's place in the path grid, inside its border ring.
constexpr int32_t PathX(int32_t i) {
    return CellColumn(i) + 1;
}
constexpr int32_t PathY(int32_t i) {
    return CellRow(i) + 1;
}

}  // namespace MainM
