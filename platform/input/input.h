// SPDX-License-Identifier: MIT
// input.h -- the window's events as the mouse and the screen take them in (window back end)
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>

namespace Platform {

// Feeds one window event to the mouse (motion, buttons, wheel, quit) and the screen (exposed,
// resized, Alt+Enter).
void HandleEvent(const SDL_Event& event);
// Takes every pending window event in.
void PumpEvents();
// Moves what the window system has for us into SDL's queue, which stamps each event with the
// event clock's time; the events stay there for the next read. Done at every picture shown,
// so that a click made during an animation, which reads no mouse, carries its own time.
void StampPendingEvents();
// Milliseconds, as SDL stamps events (SDL_GetTicks), or the test's clock.
uint32_t EventClock();
// The test's clock, set by the tests' library (platform/testing/); none in the game.
std::function<uint32_t()>& EventClockHook();
void ResetInput();
// The mouse is taken as raw relative motion (SetMouseMode), with the pointer held in the window.
bool RelativeMouseWanted();

}  // namespace Platform
