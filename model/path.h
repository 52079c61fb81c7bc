// SPDX-License-Identifier: MIT
// path.h -- the wave search and the travelling ball
#pragma once

#include <cstdint>

namespace MainM {

// Wave search from the target over empty cells until the start is reached or
// nothing more is reachable. Success: pathFound = moving = -1.
void FindPath(int16_t from, int16_t to);
// Index (1..count) of the first strictly smallest of values[1..count]; values[0] unused.
int16_t LowestNeighbour(const uint8_t* values, int16_t count);
// One cell per live frame while moving; on the target, the arrival actions.
void TravelStep();

}  // namespace MainM
