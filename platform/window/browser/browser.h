// SPDX-License-Identifier: MIT
// browser.h -- the window back end's parts that differ in a web page: the canvas sized to the
// page, the page's own full screen
#pragma once

#include <SDL.h>

namespace Platform::Browser {

// The window (the page's canvas) takes the size the page gives the canvas, in the screen's own
// pixels, so that the picture is fitted as on a desktop and is sharp; true when it changed.
bool FitWindowToPage(SDL_Window* window);

// The page's full screen, on or off (Alt+Enter, F11).
void ToggleFullScreen();

// Whether the player has asked the page to listen for a gamepad (its "Gamepad" button).
bool PadsWanted();

// At rest the game wakes once for this many frames (see Pacing::RestInBatches); a game that
// listens for gamepads reads them every frame.
constexpr int32_t RestBatchFrames = 4;

// The page's own buttons ask the game through SDL's queue: an event of this type, its code
// one of these. The end of the game is the right button's click; another game, Enter's.
constexpr Uint32 PageRequest = SDL_USEREVENT;
enum PageCode : int32_t { EndTheGame = 1, PlayAgain = 2 };

// The page shows its "Play again" button while another game is offered.
void SayAnotherGameOffered(bool offered);

}  // namespace Platform::Browser
