// animate.h -- the grow-in of a new ball, the clearing and game-over animations, diagnostics
#pragma once

#include <cstdint>
#include <string>

#include "model/mainm.h"

namespace MainM {

// Eleven keyed, shrinking-to-growing copies of ball v straight onto primarySurface at cell i.
void GrowInBall(int32_t i, int32_t v);
// Records 1..n of the list swell, then fly off the top; every y ends at 0.
void AnimateClearing(ParticleList& particles, int16_t n);
// 26 frames of the two banners sliding past each other.
void AnimateGameOver();
// The three red lines a failed spawn leaves on primarySurface.
void WriteSpawnDiagnostics(int32_t r, int32_t i);
// A number as the diagnostics write it: a space where a plus sign would stand ("N= 5").
std::string DiagnosticNumber(int32_t value);

}  // namespace MainM
