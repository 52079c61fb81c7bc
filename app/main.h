// SPDX-License-Identifier: MIT
// main.h -- the entry procedure: start-up and the main loop
#pragma once

#include <cstdint>

#include "model/outward.h"

namespace MainM {

// What the rules call outside the model, as the game does it (render/, app/ and the platform).
// StartUp hands it to them.
extern const OutwardCalls GameOutward;

// Never returns: the game ends in GameOver (or a run-time error). Another game asked for
// after the banners starts in the same window (StartAnotherGame).
[[noreturn]] void Main();
// A new game after the banners: the recording ended (it holds one game), the board, score and
// cursor fresh, the best score kept, a new seed from the clock (or SeedEveryGame's), the three
// balls of a start.
void StartAnotherGame();
// Every game of the run starts from this seed (--seed).
void SeedEveryGame(uint64_t seed);
// One iteration of the main loop (Main runs it for ever).
void MainLoopStep();
// The start-up sequence, steps 1 to 12, and then the player greeted (GreetPlayer).
void StartUp();
// The best score as the game over keeps it, the score's if higher, when the display went away:
// nothing once start-up has read it from its file (nothing to keep before then).
void KeepBestScore();
// Turns of the main loop begun since start-up: each reads the mouse once, so the turn of a
// replay's last read is the number of its reads.
uint64_t TurnsTaken();

}  // namespace MainM
