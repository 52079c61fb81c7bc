// SPDX-License-Identifier: MIT
// gameover.h -- the end of the game and the wait for the closing click
#pragma once

// Defined in gameover.cpp and declared for the rules in model/outward.h:
// GameOver: best score up, sound, banner slide, file written, wait for a click, display
// given back, window hidden, process ended with status 0.
// WaitForClick: returns once the left or right button is down.
#include "model/outward.h"
