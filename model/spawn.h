// SPDX-License-Identifier: MIT
// spawn.h -- a new ball on a random empty cell
#pragma once

namespace MainM {

// Draws r (rank of the empty cell) then v (1..8, 8 a wildcard); the 81st ball
// starts game over. Catches every run-time error raised while it runs, reports its
// message and shows the diagnostic lines; play does not go on after that.
void SpawnBall();

}  // namespace MainM
