// SPDX-License-Identifier: MIT
// path_boards.h -- boards drawn as text for the path tests, and the two longest paths
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/mainm.h"

namespace PathBoards {

// Where the travel of a drawn board starts and ends.
struct Layout {
    int16_t start = -1, target = -1;
};

// Nine rows top to bottom: '.' empty, '#' a ball, 'S' the travelling ball, 'T' its target.
// Balls of colour 2 on cells of colour 1: nothing ever matches.
inline Layout PlaceBoard(const std::vector<std::string>& rows) {
    using namespace MainM;
    Layout layout;
    ballCount = 0;
    for (int i = 0; i < BoardCells; ++i) {
        char c = rows[i / 9][i % 9];
        Board[i] = {static_cast<uint8_t>(c == '#' || c == 'S' ? 2 : 0), 1};
        ballCount += Board[i].ball != 0;
        if (c == 'S') layout.start = static_cast<int16_t>(i);
        if (c == 'T') layout.target = static_cast<int16_t>(i);
    }
    return layout;
}

inline const std::vector<std::string> Longest51 = {"S.#...#T.", "#.#.#..#.", "..#.##.#.",
                                                   ".#..#..#.", "...##.#..", "###...#.#",
                                                   "....###..", ".###...#.", ".....#..."};
inline const std::vector<std::string> Longest52 = {"..S#.....", ".##..###.", ".#..#....",
                                                   ".#.#..###", "...#.#...", "###..#.#.",
                                                   "....#..#.", ".###..##.", ".....#T.."};

}  // namespace PathBoards
