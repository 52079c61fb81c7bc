// screen.h -- the screen of the window back end, as its files share it and the input asks it:
// starting and stopping it, repaints, conversion of the picture, pacing, the switch of modes
#pragma once

#include <cstdint>
#include <vector>

class DirectDrawSurface7;

namespace Platform {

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

// An RGB565 pixel as ARGB8888, the low bits of each channel filled from its high ones so that
// white stays white.
uint32_t ArgbOf565(uint16_t pixel);
// A row of width pixels through ArgbOf565, with SIMD where the processor has it.
void ConvertRow(uint32_t* out, const uint16_t* in, int64_t width);
// Where picture differs from shown, as bands of rows: copies those parts into shown. Only the
// rows marked in onlyRows are looked at, when given; the others are known to be the same.
// Returns how many rows it compared.
int32_t FindChanges(const DirectDrawSurface7& picture, std::vector<uint16_t>& shown,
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
// Sleeps, if need be, so that a picture going out now is no third one within a frame.
void WaitForPictureGap();
// A picture went out (after the renderer returned).
void NotePicture();
void ResetPacing();

}  // namespace Platform
