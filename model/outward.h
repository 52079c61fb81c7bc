// SPDX-License-Identifier: MIT
// outward.h -- what the rules call outside the model: a table of procedures the game hands them
#pragma once

#include <cstdint>
#include <string>

#include "model/edge.h"  // PelloranError, ProcessEnd and the sounds' flags
#include "model/mainm.h"

namespace MainM {

// The drawing, sound, game-over and error procedures the rules call. The game fills the table
// with its own (render/, app/, platform/) and hands it over at start-up; the model's own tests
// hand a recording fake. The model itself links nothing above it. Each call is direct and
// synchronous, made where the rules make it.
struct OutwardCalls {
    // The new ball v grows in on the visible surface at cell i.
    void (*GrowInBall)(int32_t i, int32_t v);
    // Records 1..n of the list swell, then fly off the top.
    void (*AnimateClearing)(ParticleList& particles, int16_t n);
    // The three red lines a failed spawn leaves on the visible surface.
    void (*WriteSpawnDiagnostics)(int32_t r, int32_t i);
    // The end of the game. It does not return: it ends the process (throws ProcessEnd).
    void (*GameOver)();
    // Returns once the left or right button is down.
    void (*WaitForClick)();
    // Starts one of the game's sounds and returns at once.
    int32_t (*sndPlaySoundA)(const char* fileName, int32_t flags);
    // A failed spawn's message on stderr.
    void (*ReportError)(const std::string& message);
    // Ends the process with the status (throws ProcessEnd); does not return.
    void (*EndProcess)(int status);
};

// The rules call this table (a copy) from now on. Every entry must be filled.
void GiveOutwardCalls(const OutwardCalls& calls);
// The table handed over; PelloranError when none has been.
const OutwardCalls& Outward();

}  // namespace MainM
