// SPDX-License-Identifier: MIT
// pads.cpp -- SDL's game-controller layer started and stopped for the window back end
#include "platform/window/pads.h"

#include <SDL.h>

namespace Platform {

void Pads::Start(bool on) {
    if (on == started_) return;
    if (on) {
#ifndef __EMSCRIPTEN__
        // Left to itself SDL looks for new pads at every pump of events, a system call each
        // time on Linux (its device monitor polled) and a wait that polls every millisecond:
        // the events look for them at their own pace (Events::UpdatePads).
        SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
#endif
        started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        SDL_ClearError();
    } else {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        started_ = false;
    }
}

Pads::~Pads() {
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace Platform
