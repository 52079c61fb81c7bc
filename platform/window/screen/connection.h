// SPDX-License-Identifier: MIT
// connection.h -- the X server's connection watched for the window back end, and an error box's
// process ended with the game
#pragma once

namespace Platform {

// On X11: a connection to the X server that breaks is said in the game's own words, not Xlib's.
void WatchConnections();
// A process forked from here on (SDL's error box) is killed when the game ends.
void BoxGoesWithTheGame();

}  // namespace Platform
