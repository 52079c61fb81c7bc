// SPDX-License-Identifier: MIT
// outward.h -- everything the rules call outside the model, each defined where it lives
#pragma once

#include <cstdint>

#include "model/mainm.h"
#include "platform/error.h"  // PelloranError; EndProcess, the end of the process; ReportError,
                             // a failed spawn's message on stderr
#include "platform/sound.h"  // sndPlaySoundA: the game's sounds

// The game links the real procedures (render/, app/, platform/); the model's own tests link
// a recording fake in their place. Each call is direct and synchronous, where the rules make it.
namespace MainM {

// render/animate.cpp: the new ball grows in on the visible surface.
void GrowInBall(int32_t i, int32_t v);
// render/animate.cpp: records 1..n swell, then fly off the top.
void AnimateClearing(ParticleList& particles, int16_t n);
// render/animate.cpp: the three red lines a failed spawn leaves on the visible surface.
void WriteSpawnDiagnostics(int32_t r, int32_t i);
// app/gameover.cpp: the end of the game; never returns.
[[noreturn]] void GameOver();
// app/gameover.cpp: returns once the left or right button is down.
void WaitForClick();

}  // namespace MainM
