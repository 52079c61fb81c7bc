// SPDX-License-Identifier: MIT
// gameover.h -- the end of the game and the wait for the closing click
#pragma once

namespace MainM {

// Best score up, sound, banner slide, file written, wait for a click, display given back,
// window hidden, process ended with status 0. Also one of the rules' outward calls.
[[noreturn]] void GameOver();
// Returns once the left or right button is down. Also one of the rules' outward calls.
void WaitForClick();

}  // namespace MainM
