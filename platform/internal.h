// internal.h -- what the files of the platform layer share: the window, presenting, event intake
#pragma once

#include <SDL.h>

#include <cstdint>

class DirectDrawSurface7;

namespace Platform {

// Runs the fault hook, if any, then asks the fail hook whether this call is to fail. Every
// surface, display and mouse operation asks at its start, and so do every file call of the
// best-score read and write, every sound and every picture load; each fails as its real
// counterpart can (a copy with a result code, a sound by staying silent, a file call with EIO).
bool FaultDue(const char* operation, const DirectDrawSurface7* surface);
// FaultDue for the operations whose failure is a run-time error: "<operation>: failed".
void CheckFault(const char* operation, const DirectDrawSurface7* surface);

// What only the platform may do with a surface: reach its SDL surface, and hand its pixels
// to its flip partner. Writable access moves the change counter first, so no copy cache can
// keep what the pixels were.
struct SurfaceAccess {
    static const SDL_Surface& Read(const DirectDrawSurface7& surface);
    static SDL_Surface& Write(DirectDrawSurface7& surface);
    // The surface's change counter: what a copy remembers about it holds while this stays.
    static uint64_t Generation(const DirectDrawSurface7& surface);
    // Only the pixels change hands: key and colours stay with the surface objects.
    static void SwapPixels(DirectDrawSurface7& a, DirectDrawSurface7& b);
};

// The one game window on the window back end, and what it shows.
struct WindowState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int32_t handle = 0;         // MF's handle on either back end; 0 before the window
    bool videoStarted = false;  // SDL's video subsystem is ours to shut down
    bool displayUp = false;     // SetDisplayMode done and not yet restored
    bool windowed = false;      // a window rather than full screen on the desktop
    int32_t modeWidth = 0;
    int32_t modeHeight = 0;
    uint64_t lastFlip = 0;  // performance counter when the previous flip returned
};

WindowState& Window();

// Shows the surface's pixels on the window now; false (with SDL's error set) on failure.
bool PresentSurface(const DirectDrawSurface7& surface);
// An RGB565 pixel as ARGB8888, the low bits of each channel filled from its high ones so that
// white stays white.
uint32_t ArgbOf565(uint16_t pixel);
// A row of width pixels through ArgbOf565, with SIMD where the processor has it.
void ConvertRow(uint32_t* out, const uint16_t* in, int64_t width);
// The streaming texture a frame is shown from: 32-bit with the alpha byte unused (as the
// window's own pixels are, so the software renderer copies it without converting), never
// blended. nullptr, with SDL's error set, when it cannot be made.
SDL_Texture* CreateFrameTexture(SDL_Renderer* renderer, int32_t width, int32_t height);
// The top-left width x height of the surface converted into that texture; false (with SDL's
// error set) when the texture cannot be locked.
bool UploadFrame(SDL_Texture* texture, const DirectDrawSurface7& surface, int32_t width,
                 int32_t height);
// A drawing call onto the primary surface reaches the screen at once on the window back end.
// Throws PelloranError naming operation when asked to and the screen cannot be updated.
void PresentIfPrimary(const DirectDrawSurface7& surface, const char* operation, bool throwOnFail);
// After the chain has swapped: the window shows the new front and paces the frame; on
// either back end the flip is counted and the flip hook sees the front.
void ShowFlippedFrame(const DirectDrawSurface7& front);
// Counts the flip and hands the front to the flip hook.
void NoteFlip(const DirectDrawSurface7& front);
// Waits so that a flip never returns sooner than one 60 Hz frame after the previous one.
void PaceFrame();
// Drops the renderer, texture and window; leaves SDL's video subsystem if we started it.
void ShutdownWindow();

// Feeds one window event to the mouse (motion, buttons, wheel, quit).
void HandleEvent(const SDL_Event& event);
// Takes every pending window event into the mouse.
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
