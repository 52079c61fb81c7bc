// SPDX-License-Identifier: MIT
// testing.h -- what tests and benchmarks drive and observe, all in the namespace Testing: a fresh
// platform, the hooks, the headless back end's script and sounds, the window's probes
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ddraw.h"
#include "platform/dinput.h"
#include "platform/system.h"
#include "platform/window/screen/fit.h"
#include "platform/window/screen/renderer.h"

class DirectDrawSurface7;

// The library pelloran_testing, linked into tests and benchmarks only; the game's program
// holds none of it (scripts/check-game-symbols).
namespace Testing {

// A new session on the program's back end (the headless one, or the window's for the window
// back end's own tests and benchmarks): every piece of platform state (window, display,
// mouse, sounds, counters, hooks) as a fresh process has it. Made at the first use too.
void Reset();
// Called after every Flip with the surface now visible.
void SetFlipHook(std::function<void(const DirectDrawSurface7& front)> hook);
uint64_t FlipCount();
uint64_t EventCount();  // calls of DoEvents
// Drawing calls (copies and boxes) that ran: a frame drawn again exactly as the one before
// runs none.
uint64_t DrawingCallsRun();
// Called at the start of every surface, display and mouse operation with its
// name ("Blt", "Flip", "CreateSurface", ...); a hook that throws PelloranError
// simulates a failing display (a lost device).
void SetFaultHook(
    std::function<void(const char* operation, const DirectDrawSurface7* surface)> hook);
// Asked after the fault hook, and also at every file call of the best-score read and write
// ("open", "read", "write", "fsync", "rename", ...), every sound ("sndPlaySoundA") and every
// picture load ("LoadPicture"). True makes that one call fail as the real one can: a run-time
// error "<operation>: failed" for a display, mouse or window operation, DDERR_SURFACELOST for
// a copy, silence for a sound, EIO for a file call, "cannot load" for a picture.
void SetFailHook(std::function<bool(const char* operation)> hook);

// The scripted reads still to come (PlayMouseReads fills them): one more at the end, and how
// many are left. On the headless back end a read past the last throws ReadsExhausted.
void AddMouseRead(const DIMOUSESTATE& read);
size_t MouseReadsLeft();
// The headless back end's sounds: the file names started, in order (the game's own names).
const std::vector<std::string>& Sounds();
void ClearSounds();
// The headless back end's notices the game asked for, in order.
const std::vector<std::string>& Notices();
void ClearNotices();

// Window back end (its tests and benchmarks only): what they look at and feed in. The pushed
// events go into the window system's queue, to be taken in by DoEvents or the next mouse read.
namespace WindowProbe {
bool WindowSize(int32_t& width, int32_t& height);  // false without a window
bool IsFullScreenDesktop();
bool IsShown();
bool RelativeMouseMode();
std::string Caption();
void PushMotion(int32_t dx, int32_t dy);
// The desktop's pointer moved to the window's point (x, y).
void PushPointer(int32_t x, int32_t y);
void PushButton(int32_t button, bool down);  // 0 left, 1 right, 2 middle, 3 first extra
void PushWheel(int32_t notches);
void PushQuit();  // as closing the window does
enum class Key { Escape, Enter, AltEnter, M };
void PushKey(Key key);
// Any key (an SDL_Keycode, with SDL_Keymod modifiers) going down or up, and text typed (as
// Shift and '/' type "?" on most keyboards).
void PushKeyCode(int32_t key, uint16_t modifiers, bool down);
void PushText(const std::string& text);
// What shows over the picture now: the help card while it is open, else the notice ("" none).
std::string NoticeShowing();
void PushExposed();  // as the window system says when a covered window is uncovered
void PushMinimised();
void PushRestored();
// A finger on a touchscreen at (x, y), in fractions of the window's width and height.
enum class Finger { Down, Move, Up };
void PushFinger(Finger what, double x, double y);
// A gamepad of SDL's own virtual kind, connected as a player plugs one in (false when SDL has
// none to give); its buttons (SDL_GameControllerButton) and left stick (-32768..32767) then
// move as the player's thumbs do; DetachPad takes it away, before the window goes.
bool AttachPad();
void PadButton(int32_t button, bool down);
void PadStick(int32_t x, int32_t y);
void DetachPad();
void ResizeWindow(int32_t width, int32_t height);  // as the player drags the window's edge
// The clock that stamps pushed events and times each read, in milliseconds; nullptr gives
// SDL's own back, and so does Reset.
void SetEventClock(std::function<uint32_t()> clock);
}  // namespace WindowProbe

// The screen of the window back end: how it is chosen, where the picture goes, and what the
// tests read of it. The clock can be made a fake one that runs only when told (sleeping moves
// it to the time slept until), and the display a fake one with a refresh of its own.
namespace ScreenProbe {

using Platform::ChooseScreen;
using Platform::FitPicture;
using Platform::PictureArea;
using Platform::RendererDescription;
using Platform::RendererFacts;
using Platform::ScreenKind;
using Platform::ShouldTryAccelerated;

PictureArea CurrentPictureArea();

void UseFakeClock(int64_t start);  // nanoseconds
void AdvanceClock(int64_t nanoseconds);
int64_t Now();
// A display refreshing at hertz; with vsync claimed, and waiting for its refresh or not.
void FakeDisplay(double hertz, bool vsync, bool waitsForRefresh);
bool LockedToDisplay();
// A game at rest wakes once for that many frames, as in a web page; the ends of its rests since
// the previous call; the player acts at that time of the fake clock, ending a rest then.
void RestInBatches(int32_t frames);
std::vector<int64_t> TakeRests();
void PlayerActsAt(int64_t time);
// The clock's times of the pictures sent to the screen since the previous call (from the first
// call, or the fake clock, on).
std::vector<int64_t> TakePresentTimes();
uint64_t PicturesSent();
// Rows of pictures compared with what the screen shows, since Reset.
uint64_t RowsCompared();
// Called with the clock's time after every picture sent to the screen.
void SetPictureHook(std::function<void(int64_t time)> hook);
// The window's own pixel at (x, y) as 0xRRGGBB; false when the screen is not the window's pixels.
bool ScreenPixel(int32_t x, int32_t y, uint32_t& rgb);
// Paints the window's pixels magenta behind the screen's back, as a covering window would.
void SpoilScreen();

}  // namespace ScreenProbe

// Frames as pictures, for the golden frame and the asset checks.
// Writes the surface as a 24-bit PNG. RGB565 widens to 24 bits without loss, so
// LoadPictureSurface gives back exactly the same pixels. Raises PelloranError.
void SavePicturePng(const DirectDrawSurface7& surface, const std::string& hostPath);

// The whole picture at hostPath as a new RGB565 surface of its size. Raises
// PelloranError "cannot load <hostPath>: <reason>".
SurfacePtr LoadPictureSurface(const std::string& hostPath);

}  // namespace Testing
