// SPDX-License-Identifier: MIT
// screen.h -- the screen of the window back end, as its files share it and the input asks it:
// starting and stopping it, repaints, conversion of the picture, pacing, the switch of modes
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class DirectDrawSurface7;

namespace Platform {

// What the choice of renderer goes by: SDL_RENDER_DRIVER from the environment (empty when
// unset) and whether the machine has a graphics card's device node.
struct RendererFacts {
    std::string driverHint;
    bool graphicsDevice = false;
};
// A renderer as made: its name, whether SDL calls it accelerated and gave it vsync, and the
// rasteriser its OpenGL names (empty when it is not OpenGL).
struct RendererDescription {
    bool made = false;
    std::string name;
    bool accelerated = false;
    bool vsync = false;
    std::string rasteriser;
};
enum class ScreenKind { WindowPixels, Accelerated };
bool ShouldTryAccelerated(const RendererFacts& facts);
ScreenKind ChooseScreen(const RendererFacts& facts, const RendererDescription& made);

// Where a width x height picture goes on an output: enlarged by factor (0: shrunk to fit),
// then, unless wholeFactor, fitted to the largest area of its shape; centred.
struct PictureArea {
    int32_t factor = 0;
    int32_t x = 0, y = 0, width = 0, height = 0;
};
PictureArea FitPicture(int32_t outWidth, int32_t outHeight, int32_t width, int32_t height,
                       bool wholeFactor);
// How the screen shows the picture: its pictureWidth x pictureHeight pixels in area of an output
// of outWidth x outHeight pixels, for a window of windowWidth x windowHeight coordinates (more
// pixels than coordinates on a desktop that scales).
struct Letterbox {
    PictureArea area;
    int32_t pictureWidth = 0, pictureHeight = 0;
    int32_t windowWidth = 0, windowHeight = 0;
    int32_t outWidth = 0, outHeight = 0;
};
Letterbox ShownLetterbox();
// What the screen shows the picture in, the pictures sent and the rows of them compared, since
// the start or ResetScreen.
PictureArea ShownPictureArea();
uint64_t PicturesSentSoFar();
uint64_t RowsComparedSoFar();

// StartScreen (at SetDisplayMode) chooses the renderer and starts with a black screen;
// StopScreen (at RestoreDisplayMode) stops showing.
void StartScreen(int32_t width, int32_t height);
void StopScreen();
void ResetScreen();
void ScreenNeedsRepaint();
bool RepaintIsPending();

// Whether SDL's video subsystem is up: the window's events can be taken in.
bool VideoStarted();
// Alt+Enter: the window switches between full screen and a window after this intake of events.
void AskWindowSwitch();
// Switches between full screen and a window when Alt+Enter asked, and repaints after window
// events; runs after every intake of events.
void AfterEvents();
// Full screen over the window's display, or the largest whole multiple of the display mode
// that fits its desktop, from the window's `windowed`.
void ApplyWindowMode();
// Drops the renderer, texture and window; leaves SDL's video subsystem if we started it.
void ShutdownWindow();

// A part of a picture: left, top, right, bottom, right and bottom exclusive.
struct PictureRect {
    int32_t left, top, right, bottom;
};

// The rectangle's ARGB8888 pixels (pitch in pixels) as ABGR8888, red and blue changed over.
void SwapRedBlue(uint32_t* pixels, int64_t pitch, int32_t width, int32_t height);
// An RGB565 pixel as ARGB8888, the low bits of each channel filled from its high ones so that
// white stays white.
uint32_t ArgbOf565(uint16_t pixel);
// A row of width pixels through ArgbOf565, with SIMD where the processor has it.
void ConvertRow(uint32_t* out, const uint16_t* in, int64_t width);
// Where picture differs from shown, as bands of rows: copies those parts into shown. Only the
// rows marked in onlyRows are looked at, when given; the others are known to be the same.
// Returns how many rows it compared.
int32_t FindChanges(DirectDrawSurface7& picture, std::vector<uint16_t>& shown,
                    std::vector<PictureRect>& changes, const std::vector<uint8_t>* onlyRows);
// A width x height part of an RGB565 picture through ArgbOf565, each pixel made a square of
// factor x factor; out is where the part's top left goes, pitches in pixels.
void ScaleRect(uint32_t* out, int64_t outPitch, const uint16_t* in, int64_t inPitch, int32_t width,
               int32_t height, int32_t factor, std::vector<uint32_t>& scratch);

// The clock, in nanoseconds, and sleeping until a time on it.
int64_t Now();
void SleepUntil(int64_t when);
// A new display: the schedule starts again at the next flip. With vsync on a display whose
// refresh is a multiple of 60 Hz, flips follow the refresh.
void StartPacing(bool vsync, int32_t refreshHertz);
// When the coming flip shows its frame.
int64_t FlipShowTime();
// After the flip; presented says whether it sent a picture.
void FlipShown(bool presented);
// Whether a picture may go out now: none did within the last refresh interval.
bool MayPresentNow();
// Sleeps, if need be, so that a picture going out now is no third one within a frame, and
// carries drawing onto the screen no second time within a refresh interval.
void WaitForPictureGap();
// A picture went out (after the renderer returned); drawing says it carried drawing onto the
// screen.
void NotePicture(bool drawing);
void ResetPacing();
// A display refreshing at hertz, with vsync or not, followed from now on.
void FollowDisplay(bool vsync, double hertz);
// Flips follow the display's refresh.
bool LockedToRefresh();

// What the tests' library (platform/testing/) may stand in for: the clock, and the display's
// refresh; the game sets none of them. ResetPacing drops them all.
struct ClockHooks {
    std::function<int64_t()> now;
    std::function<void(int64_t when)> sleepUntil;
    std::function<void()> presenting;             // a picture goes out now
    std::function<void(int64_t time)> presented;  // and went out at time
    double displayHertz = 0;                      // a display of the test's own; 0: none
    bool displayVsync = false;
};
extern ClockHooks clockHooks;

}  // namespace Platform
