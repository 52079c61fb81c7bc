// SPDX-License-Identifier: MIT
// error_box.h -- a fatal error's message in a box over the desktop, for a full-screen player
#pragma once

#include <SDL.h>

#include <string>

namespace Platform {

// The game's window (shown) leaves full screen and hides, and the box opens; nothing in a page,
// which says the message in its own words.
void ShowErrorBox(SDL_Window* window, const std::string& message);

}  // namespace Platform
