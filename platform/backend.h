// SPDX-License-Identifier: MIT
// backend.h -- the seam between the platform's common parts and the back end the program links:
// the window's (screen, input and sound over SDL's video and mixer) or the headless one
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "platform/dinput.h"
#include "platform/system.h"

class DirectDrawSurface7;

namespace Platform {

// What the back end does for the common parts.

// A new game window, hidden; returns its handle (never 0).
int32_t OpenWindow(const std::string& caption);
void HideWindow();
// SetWindowed: full screen on the desktop or a window, also while the display is up.
void ChangeWindowed(bool windowed);
// SetScaling: how the window fits the picture, also while the display is up.
void ChangeScaling(Scaling scaling);
// SetMouseMode: how the mouse is taken, before the display is up.
void ChangeMouseMode(MouseMode mode);
// SetDisplayMode, before the display counts as up: the window shows width x height.
void ShowDisplay(int32_t width, int32_t height);
// RestoreDisplayMode, before the display counts as down.
void HideDisplay();
// The whole picture again, after the window was exposed, resized or switched. False (with
// SDL's error set) when the screen cannot be updated.
bool RepaintScreen();

// A drawing call onto the primary surface: on the screen at once unless a picture went out
// within the last refresh interval, else with the next one and before the game next waits.
// Throws PelloranError naming operation when asked to and the screen cannot be updated.
void PresentIfPrimary(DirectDrawSurface7& surface, const char* operation, bool throwOnFail);
// Before the game waits (a flip, a mouse read, an event wait): what was drawn onto the primary
// reaches the screen.
void FinishVisibleDrawing(const char* operation);
// After the chain has swapped: the window waits for the frame's due time and then shows the
// new front; on either back end the flip is counted (NoteFlip).
void ShowFlippedFrame(DirectDrawSurface7& front);
// The primary surface is going away.
void ForgetPrimary(const DirectDrawSurface7& surface);

// DoEvents: every pending window event taken in.
void TakeEvents();
// WaitForEvent: sleeps until the window system has an event, one frame at most.
void AwaitEvent();
// One read of the mouse: the player's, or the next of the script (MouseScript).
void ReadMouse(DIMOUSESTATE& state);
// Acquire: a new mouse, whose reads move a cursor the game has put at (0, 0).
void MouseAcquired();

// A fatal error's message where a full-screen player sees it.
void ShowErrorBox(const std::string& message);
// The back end's state as a fresh process has it (the window gone, sound closed), for tests.
void ResetBackend();

// What the common parts do for the back end.

// The game window's handle; 0 before the window.
int32_t GameWindowHandle();
// The display mode SetDisplayMode recorded.
int32_t ModeWidth();
int32_t ModeHeight();
// The display stops counting as up without RestoreDisplayMode: a fatal error's box shows.
void DisplayGone();
// A fatal error's message as its box shows it: lines of at most columns characters, every
// path (a word with a '/') on a line of its own and broken after a '/' where it is wider.
std::string BoxText(const std::string& message, size_t columns);
// Counts the flip and hands the front to the flip hook.
void NoteFlip(DirectDrawSurface7& front);
// The mouse reads still to be played (PlayMouseReads): every read on the headless back end,
// a replay's on the window's.
std::deque<DIMOUSESTATE>& MouseScript();

// A fresh process, for tests: the display's state, the mouse's script and hooks.
void ResetDisplay();
void ResetMouse();

}  // namespace Platform
