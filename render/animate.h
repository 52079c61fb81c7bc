// SPDX-License-Identifier: MIT
// animate.h -- the grow-in of a new ball, the clearing and game-over animations, diagnostics
#pragma once

#include <cstdint>
#include <string>

#include "model/mainm.h"

namespace MainM {

// The first three are the rules' own outward calls (model/outward.h), handed to them by the game.
// Eleven keyed, growing copies of ball v straight onto primarySurface at cell i.
void GrowInBall(int32_t i, int32_t v);
// Records 1..n of the list swell, then fly off the top, every y ending at 0.
void AnimateClearing(ParticleList& particles, int16_t n);
// A failed spawn's three red lines on primarySurface: a fixed text, r and i.
void WriteSpawnDiagnostics(int32_t r, int32_t i);

// 26 frames of the two banners sliding past each other.
void AnimateGameOver();
// Which animation flips the frames now: the clearing of a group, the banners of game over,
// or neither (the frames are the main loop's own).
enum class Animation { None, Clearing, Banners };
Animation AnimationPlaying();
// A number as the diagnostics write it: a space where a plus sign would stand ("N= 5").
std::string DiagnosticNumber(int32_t value);

}  // namespace MainM
