// system.h -- the window, event processing, file names, the clock and the choice of back end
#pragma once

#include <cstdint>
#include <string>

enum class Backend { Window, Headless };

// Chosen once, before the window is created. Headless is the default, so tests
// and benchmarks never open a window by accident; the game's entry picks Window.
void SelectBackend(Backend backend);
Backend CurrentBackend();

// The game's one window MF. Created hidden; taking the display over shows it.
// Returns its handle (never 0).
int32_t CreateGameWindow(const std::string& caption);
void HideGameWindow();
bool DisplayIsUp();
// How the window back end shows the display mode: full screen on the desktop (the default)
// or a window. Chosen before the display is taken over; Alt+Enter switches at any moment.
void SetWindowed(bool windowed);

// Processes pending window events. Runs no game code.
void DoEvents();
// Sleeps until the window system has an event for the game, one frame at most, and takes it
// in; what was drawn onto the screen is shown first. Returns at once on the headless back end.
void WaitForEvent();

// The game's file names use '\'; this gives the path to open.
std::string HostPath(const std::string& gameFileName);

// The local time of day in seconds since midnight, with their fraction.
double SecondsSinceMidnight();
