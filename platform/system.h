// SPDX-License-Identifier: MIT
// system.h -- the window, event processing, file names and the time of day
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The back end is the one the program links: the game's is the window's, the tests', the
// benchmarks' and the replay runner's the headless one (platform/headless.h).

// The game's one window MF. Created hidden; taking the display over shows it.
// Returns its handle (never 0).
int32_t CreateGameWindow(const std::string& caption);
void HideGameWindow();
bool DisplayIsUp();
// How the window back end shows the display mode: full screen on the desktop (the default)
// or a window. Chosen before the display is taken over; Alt+Enter switches at any moment.
void SetWindowed(bool windowed);
// How the window back end brings the picture to the screen or the window: enlarged by the
// whole factor and then filtered to fill the 4:3 letterbox (the default), or enlarged by the
// largest whole factor alone, square pixels centred.
enum class Scaling { Fit, Whole };
void SetScaling(Scaling scaling);
// The window's inside as the player last left it (width 0: the largest whole multiple of the
// picture that fits), and its place on the desktop when placed. Kept across the switches to
// full screen and back; a size or place the desktop cannot hold is brought within it.
void SetWindowGeometry(int32_t width, int32_t height, bool placed, int32_t x, int32_t y);
// How the window back end takes the mouse: the system's pointer is the game's, its place in
// the picture handed to the game as the motion that brings the cursor there, and never held in
// the window (the game's choice), or raw relative motion with the pointer held (the default
// of the platform).
enum class MouseMode { Desktop, Relative };
void SetMouseMode(MouseMode mode);

// A notice over the picture (never in the game's frames) for lasting milliseconds, once the
// notices showing or waiting have had their time. HideNotice ends it early while it shows.
// The headless back end only records the texts.
void ShowNotice(const std::string& text, uint32_t lasting);
void HideNotice(const std::string& text);

// Processes pending window events. Runs no game code.
void DoEvents();
// Frames flipped onto the screen since start-up, on either back end.
uint64_t FramesFlipped();
// Sees every flip, on either back end, once its frame is on its way to the screen, with
// FramesFlipped() counting it; nullptr for none. Unset, a flip pays one test for it.
void SetFrameHook(std::function<void(uint64_t frame)> hook);
// Sleeps until the window system has an event for the game, one frame at most, and takes it
// in; what was drawn onto the screen is shown first. Returns at once on the headless back end.
void WaitForEvent();

// The local time of day in seconds since midnight, with their fraction.
double SecondsSinceMidnight();

// The program's command line as the game reads it, argv-shaped, every argument in UTF-8 whatever
// the system's own code page; made first thing in main, which also makes stdout and stderr
// write every byte as it is given.
class ProgramArguments {
  public:
    ProgramArguments(int argc, char** argv);
    int Count() const { return static_cast<int>(texts_.size()); }
    char** Values() { return values_.data(); }

  private:
    std::vector<std::string> texts_;
    std::vector<char*> values_;
};
