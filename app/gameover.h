// SPDX-License-Identifier: MIT
// gameover.h -- the end of the game and the wait for the closing click
#pragma once

namespace MainM {

// Best score up, sound, banner slide, file written, wait for a click, display given back,
// window hidden, process ended with status 0. Also one of the rules' outward calls. When the
// player asks for another game during the wait instead, it throws AnotherGame, the display
// kept, for Main to start one.
[[noreturn]] void GameOver();
struct AnotherGame {};
// Returns once the left or right button is down, or the player asked for another game
// (AnotherGameAsked). Also one of the rules' outward calls.
void WaitForClick();

}  // namespace MainM
