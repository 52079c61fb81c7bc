// SPDX-License-Identifier: MIT
// screen_requests.cpp -- the window moved, resized, hidden or shown, as the screen is to
// answer it
#include "platform/window/input/screen_requests.h"

namespace Platform {

// Folds each window event into the flags of asked, which this function sets but does not clear, so
// events arriving between two looks add up. Only sight is overwritten: minimised then restored
// leaves Shown, with geometry and repaint set as well.
void TakeWindowEvent(const SDL_WindowEvent& event, ScreenRequests& asked) {
    switch (event.event) {
        case SDL_WINDOWEVENT_MOVED:
            asked.geometry = true;
            break;
        // SDL sends this for every change of size, the program's own included, so
        // SDL_WINDOWEVENT_RESIZED can fall to the default.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            asked.geometry = true;
            asked.repaint = true;
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            asked.geometry = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            asked.sight = ScreenRequests::Sight::Hidden;
            break;
        case SDL_WINDOWEVENT_RESTORED:
            asked.geometry = true;
            asked.repaint = true;
            asked.sight = ScreenRequests::Sight::Shown;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
            asked.repaint = true;
            asked.sight = ScreenRequests::Sight::Shown;
            break;
        default:
            break;
    }
}

}  // namespace Platform
