// SPDX-License-Identifier: MIT
// animate.h -- the grow-in of a new ball, the clearing and game-over animations, diagnostics
#pragma once

#include <cstdint>
#include <string>

#include "model/outward.h"

namespace MainM {

// Also defined here, for the rules (model/outward.h): GrowInBall, eleven keyed, growing
// copies of ball v straight onto primarySurface at cell i; AnimateClearing, records 1..n of
// the list swell, then fly off the top, every y ending at 0; WriteSpawnDiagnostics.

// 26 frames of the two banners sliding past each other.
void AnimateGameOver();
// Which animation flips the frames now: the clearing of a group, the banners of game over,
// or neither (the frames are the main loop's own).
enum class Animation { None, Clearing, Banners };
Animation AnimationPlaying();
// A number as the diagnostics write it: a space where a plus sign would stand ("N= 5").
std::string DiagnosticNumber(int32_t value);

}  // namespace MainM
