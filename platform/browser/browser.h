// SPDX-License-Identifier: MIT
// browser.h -- the window back end's parts that differ in a web page: the canvas sized to the
// page, the page's full screen, the pointer's place turned into the game's motion counts
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/screen/screen.h"

namespace Platform::Browser {

// The window (the page's canvas) takes the size the page gives the canvas, in the screen's own
// pixels, so that the picture is fitted as on a desktop and is sharp; true when it changed.
bool FitWindowToPage(SDL_Window* window);

// The page's full screen, on or off (Alt+Enter).
void ToggleFullScreen();

// The pointer's place in the window, through the letterbox the picture (width x height) is
// shown in.
void PointerAt(int32_t windowX, int32_t windowY, const PictureArea& area, int32_t width,
               int32_t height);

// The motion counts of one read of the mouse: those that bring the game's cursor (two pixels
// a count, kept on the screen) to the pointer's place; the cursor is taken to follow them.
void TakeMotion(int32_t& countsX, int32_t& countsY);

// Forgets the pointer and takes the cursor to be at the top left again, as a new game has it.
void ResetPointer();

}  // namespace Platform::Browser
