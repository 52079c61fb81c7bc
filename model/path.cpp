// SPDX-License-Identifier: MIT
// path.cpp -- wave search and the travelling ball
#include "model/path.h"

#include <string>

#include "model/edge.h"
#include "model/mainm.h"
#include "model/match.h"
#include "model/spawn.h"

namespace MainM {

namespace {

// Board index of a board position of the path grid; the border is no cell.
int32_t BoardIndexAt(int32_t x, int32_t y) {
    if (x < 1 || x > BoardSide || y < 1 || y > BoardSide)
        throw PelloranError("the travelling ball left the board at (" + std::to_string(x) + ", " +
                            std::to_string(y) + ")");
    return (y - 1) * BoardSide + (x - 1);
}

// One cell nearer the target. The border reads 255 like a ball, so the ball never steps onto it.
void StepTowardsTarget() {
    const int16_t stepX[5] = {0, -1, 1, 0, 0};
    const int16_t stepY[5] = {0, 0, 0, -1, 1};
    uint8_t values[5] = {};
    for (int16_t d = 1; d <= 4; ++d)
        values[d] = static_cast<uint8_t>(Path(walkX + stepX[d], walkY + stepY[d]));
    int16_t d = LowestNeighbour(values, 4);
    int16_t newX = static_cast<int16_t>(walkX + stepX[d]);
    int16_t newY = static_cast<int16_t>(walkY + stepY[d]);
    BoardCell& here = Cell(BoardIndexAt(walkX, walkY));
    BoardCell& there = Cell(BoardIndexAt(newX, newY));
    uint8_t ball = here.ball;
    here.ball = 0;
    there.ball = ball;
    walkX = newX;
    walkY = newY;
}

// The ball stands on its target: the move is over, two new balls come, groups are cleared.
void Arrive() {
    moving = False;
    selected = False;
    SpawnBall();
    SpawnBall();
    ClearMatches();
}

}  // namespace

void FindPath(int16_t from, int16_t to) {
    Cell(from);
    Cell(to);
    for (auto& column : PathGrid) column.fill(PathBlocked);
    for (int32_t i = 0; i < BoardCells; ++i)
        PathGrid[PathX(i)][PathY(i)] = Board[i].ball == 0 ? PathOpen : PathBlocked;
    PathGrid[PathX(from)][PathY(from)] = PathStart;
    PathGrid[PathX(to)][PathY(to)] = 0;

    // Each sweep marks the cells one step farther from the target. The search
    // ends when the start is touched or a sweep marks nothing: then no empty
    // cell is left to reach, and the start lies beyond them all.
    for (int16_t wave = 0;; ++wave) {
        bool marked = false;
        for (int32_t y = 1; y <= BoardSide; ++y) {
            for (int32_t x = 1; x <= BoardSide; ++x) {
                if (PathGrid[x][y] != wave) continue;
                const int32_t neighbours[4][3] = {
                    {x - 1, y, x > 1},
                    {x + 1, y, x < BoardSide},
                    {x, y - 1, y > 1},
                    {x, y + 1, y < BoardSide},
                };
                for (const auto& n : neighbours) {
                    if (!n[2]) continue;
                    int16_t& value = PathGrid[n[0]][n[1]];
                    if (value == PathStart) {
                        pathFound = True;
                        moving = True;
                        return;
                    }
                    if (value == PathOpen) {
                        value = static_cast<int16_t>(wave + 1);
                        marked = true;
                    }
                }
            }
        }
        if (!marked) {
            pathFound = False;
            return;
        }
    }
}

int16_t LowestNeighbour(const uint8_t* values, int16_t count) {
    int16_t best = 1;
    for (int16_t i = 2; i <= count; ++i)
        if (values[i] < values[best]) best = i;
    return best;
}

void TravelStep() {
    if (moving == True) {
        if (Path(walkX, walkY) != 0) {
            StepTowardsTarget();
        } else {
            Arrive();
        }
    }
}

}  // namespace MainM
