// internal.h -- what the files of the platform layer share: the window, the screen, pacing, event
// intake
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/draw/recipe.h"
#include "platform/sdl_ptr.h"

class DirectDrawSurface7;

namespace Platform {

struct CopyCache;

// Runs the fault hook, if any, then asks the fail hook whether this call is to fail. Every
// surface, display and mouse operation asks at its start, and so do every file call of the
// best-score read and write, every sound and every picture load; each fails as its real
// counterpart can (a copy with a result code, a sound by staying silent, a file call with EIO).
bool FaultDue(const char* operation, const DirectDrawSurface7* surface);
// FaultDue for the operations whose failure is a run-time error: "<operation>: failed".
void CheckFault(const char* operation, const DirectDrawSurface7* surface);

// What only the platform may do with a surface. Reading its pixels brings them up to date with
// a frame drawn again (draw/recipe.h); writing them in any way gives it a new version first.
struct SurfaceAccess {
    static const SDL_Surface& Read(DirectDrawSurface7& surface);
    // Pixels written in a way no drawing call records.
    static SDL_Surface& Write(DirectDrawSurface7& surface);
    static uint64_t Version(const DirectDrawSurface7& surface);
    // Only the pixels (and how they came about) change hands: key and colours stay with the
    // surface objects.
    static void SwapPixels(DirectDrawSurface7& a, DirectDrawSurface7& b);
    // Pixels for running a drawing call onto the surface, its recipe told first.
    static uint16_t* DrawingPixels(DirectDrawSurface7& surface);
    static Recipe& RecipeOf(DirectDrawSurface7& surface);
    // How the pixels came about, brought up to date.
    static const Making& MakingOf(DirectDrawSurface7& surface);
    static CopyCache& CopiesOf(DirectDrawSurface7& surface);
};

// The one game window on the window back end, and what it shows frames with. The texture
// and the renderer go before the window they belong to.
struct WindowState {
    WindowHandle window;
    RendererHandle renderer;     // a graphics card's renderer; none when the window's pixels serve
    TextureHandle texture;       // the renderer's copy of the picture
    int32_t handle = 0;          // MF's handle on either back end; 0 before the window
    bool videoStarted = false;   // SDL's video subsystem is ours to shut down
    bool displayUp = false;      // SetDisplayMode done and not yet restored
    bool windowed = false;       // a window rather than full screen on the desktop
    bool switchPending = false;  // Alt+Enter asked to switch between the two
    int32_t modeWidth = 0;
    int32_t modeHeight = 0;
};

WindowState& Window();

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
int32_t FindChanges(DirectDrawSurface7& picture, std::vector<uint16_t>& shown,
                    std::vector<PictureRect>& changes, const std::vector<uint8_t>* onlyRows);
// A width x height part of an RGB565 picture through ArgbOf565, each pixel made a square of
// factor x factor; out is where the part's top left goes, pitches in pixels.
void ScaleRect(uint32_t* out, int64_t outPitch, const uint16_t* in, int64_t inPitch, int32_t width,
               int32_t height, int32_t factor, std::vector<uint32_t>& scratch);

// The renderer the window shows frames with, when a graphics card's is to be used; vsync
// says whether its presents wait for the display's refresh.
RendererHandle MakeRenderer(SDL_Window* window, bool& vsync);

// The screen of the window back end. StartScreen (at SetDisplayMode) chooses the renderer
// and starts with a black screen; StopScreen (at RestoreDisplayMode) stops showing.
void StartScreen(int32_t width, int32_t height);
void StopScreen();
void ResetScreen();
// The primary surface is going away.
void ForgetPrimary(const DirectDrawSurface7& surface);
// The whole picture again, after the window was exposed, resized or switched. False (with
// SDL's error set) when the screen cannot be updated.
bool RepaintScreen();
void ScreenNeedsRepaint();
bool RepaintIsPending();
// A drawing call onto the primary surface: on the screen at once unless a picture went out
// within the last refresh interval, else with the next one and before the game next waits.
// Throws PelloranError naming operation when asked to and the screen cannot be updated.
void PresentIfPrimary(DirectDrawSurface7& surface, const char* operation, bool throwOnFail);
// Before the game waits (a flip, a mouse read, an event wait): what was drawn onto the primary
// reaches the screen.
void FinishVisibleDrawing(const char* operation);
// After the chain has swapped: the window waits for the frame's due time and then shows the
// new front; on either back end the flip is counted and the flip hook sees the front.
void ShowFlippedFrame(DirectDrawSurface7& front);
// Counts the flip and hands the front to the flip hook.
void NoteFlip(DirectDrawSurface7& front);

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

// Switches between full screen and a window when Alt+Enter asked, and repaints after window
// events; runs after every intake of events.
void AfterEvents();
// Full screen over the window's display, or the largest whole multiple of the display mode
// that fits its desktop, from the window's `windowed`.
void ApplyWindowMode();
// Drops the renderer, texture and window; leaves SDL's video subsystem if we started it.
void ShutdownWindow();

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
void ResetInput();

// Opens the audio device once; a machine without one stays silent.
void StartAudio();
void ResetSound();

// Throws PelloranError "<operation>: <what>: <SDL_GetError()>".
[[noreturn]] void SdlFailure(const char* operation, const char* what);

}  // namespace Platform
