// SPDX-License-Identifier: MIT
// screen_requests.h -- the window's own events (window back end) as what they ask of the screen
#pragma once

#include <SDL.h>

namespace Platform {

// What the window's events asked of the screen since it last looked.
struct ScreenRequests {
    bool switchWindowed = false;  // Alt+Enter: between full screen and a window
    bool repaint = false;         // exposed, resized, shown or restored
    bool geometry = false;        // the window moved or resized
    // Minimised or hidden (Hidden), or shown, restored or exposed again (Shown), the last said.
    enum class Sight { Unchanged, Hidden, Shown } sight = Sight::Unchanged;
    bool soundLost = false;  // the sound device went away (its server ended, say)
};

// One window event (SDL_WINDOWEVENT) noted in asked; its close is the mouse's (Mouse::Close).
void TakeWindowEvent(const SDL_WindowEvent& event, ScreenRequests& asked);

}  // namespace Platform
