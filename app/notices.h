// SPDX-License-Identifier: MIT
// notices.h -- what the game says to the player over the picture: the greeting of a first start,
// the sound being off, a new best score (the commands' own notices: app/commands.h)
#pragma once

#include <cstdint>
#include <string>

namespace MainM {

// The greeting at a start until the player has made a move: how to play and where the help is.
extern const char* const GreetingNotice;
extern const char* const SoundOffNotice;
std::string NewBestNotice(int32_t best);

// At start-up, the display up: the sound off said and, until the player has made a move, the
// greeting.
void GreetPlayer();
// A move was made (a path found): the greeting goes, and the settings remember it once.
void PlayerMoved();
// At game over, before the best score is raised: a score above it is said.
void SayNewBest(int32_t newScore, int32_t oldBest);

}  // namespace MainM
