// SPDX-License-Identifier: MIT
// backend.h -- what a back end (the window's, platform/window/, or the headless one,
// platform/headless.h) gives the session: the objects that do the game's calls, each reached by
// the face the game calls with the face's own name. A back end never calls back into the
// session's state.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/dinput.h"
#include "platform/player.h"
#include "platform/sound.h"
#include "platform/system.h"

class DirectDrawSurface7;
// Only named here: the back ends that keep the settings include platform/settings.h.
struct Settings;

namespace Platform {

// The player's screen: drawing onto the primary surface and the flip (platform/ddraw.h).
class ScreenDevice {
  public:
    virtual ~ScreenDevice() = default;
    // A drawing call onto the primary surface: on the screen at once unless a picture went out
    // within the last refresh interval, else with the next one and before the game next waits.
    // Throws PelloranError naming operation when asked to and the screen cannot be updated.
    virtual void PresentIfPrimary(DirectDrawSurface7& surface, const char* operation,
                                  bool throwOnFail) = 0;
    // Before the game waits (a flip, a mouse read, an event wait): what was drawn onto the
    // primary reaches the screen.
    virtual void FinishVisibleDrawing(const char* operation) = 0;
    // After the chain has swapped: waits for the frame's due time and then shows the new front.
    virtual void Flip(DirectDrawSurface7& front) = 0;
    // The primary surface is going away.
    virtual void ForgetPrimary(const DirectDrawSurface7& surface) = 0;
    // The whole picture again (SetDisplayMode, a window exposed, resized or switched). False
    // (with SDL's error set) when the screen cannot be updated.
    virtual bool Repaint() = 0;
    virtual void SetScaling(Scaling scaling) = 0;
};

// The sound device (platform/sound.h).
class SoundDevice {
  public:
    virtual ~SoundDevice() = default;
    // sndPlaySoundA: starts the sound (the game's own file name) and returns at once; null
    // stops every sound. False when nothing plays.
    virtual bool PlaySound(const char* gameFileName) = 0;
    virtual void SetSoundLevel(const SoundLevel& level) = 0;
    virtual SoundLevel CurrentSoundLevel() const = 0;
};

// The mouse's own state (platform/dinput.h): how it is taken, the board the keys step over, the
// reads handed to the game.
class MouseDevice {
  public:
    virtual ~MouseDevice() = default;
    virtual void SetMouseMode(MouseMode mode) = 0;
    virtual void SetBoardPlace(const BoardPlace& board) = 0;
    // The read GetDeviceStateMouse hands the game, the player's (fromPlayer) or a script's: a
    // back end that places the game's cursor itself adds its motion to the player's and follows
    // the cursor.
    virtual void HandRead(DIMOUSESTATE& read, bool fromPlayer) = 0;
};

// The game's window itself (platform/system.h): hidden, and the inside and place it comes back
// to as a window.
class WindowDevice {
  public:
    virtual ~WindowDevice() = default;
    virtual void HideGameWindow() = 0;
    virtual void SetWindowGeometry(int32_t width, int32_t height, bool placed, int32_t x,
                                   int32_t y) = 0;
};

// The player's keys, pad and fingers (platform/player.h): the commands they gave, the keys as
// buttons or not, the close, the switch of the screen, a notice at once and the card.
class PlayerDevice {
  public:
    virtual ~PlayerDevice() = default;
    virtual bool TakePlayerCommand(PlayerCommand& command) = 0;
    virtual void KeysPressButtons(bool press) = 0;
    virtual void CloseGameWindow() = 0;
    virtual void SwitchFullScreen() = 0;
    virtual void ShowNoticeNow(const std::string& text, uint32_t lasting) = 0;
    virtual void ShowCard(const std::string& text) = 0;
};

// The objects a back end hands the session, each living as long as the back end; a back end
// without a player (the headless one) has no player device.
struct BackendDevices {
    ScreenDevice* screen = nullptr;
    SoundDevice* sound = nullptr;
    MouseDevice* mouse = nullptr;
    WindowDevice* window = nullptr;
    PlayerDevice* player = nullptr;
};

// The display mode and the window's events, the notices over the picture and the kept settings:
// what needs the back end's objects together (platform/system.h, settings.h, dinput.h).
class Backend {
  public:
    virtual ~Backend() = default;

    // The objects the session calls directly, asked once.
    virtual BackendDevices Devices() = 0;

    // A new game window, hidden; returns its handle (never 0).
    virtual int32_t CreateGameWindow(const std::string& caption) = 0;
    // Full screen on the desktop or a window, also while the display is up.
    virtual void SetWindowed(bool windowed) = 0;
    // The window shows width x height from now on, until RestoreDisplayMode.
    virtual void SetDisplayMode(int32_t width, int32_t height) = 0;
    virtual void RestoreDisplayMode() = 0;

    // Every pending window event taken in.
    virtual void DoEvents() = 0;
    // Sleeps until the window system has an event, one frame at most.
    virtual void WaitForEvent() = 0;
    // GetDeviceStateMouse: the player's mouse since the previous read, and whether the window
    // was asked to close. False when there is no player (the headless back end): only scripted
    // reads exist.
    virtual bool GetDeviceStateMouse(DIMOUSESTATE& state, bool& closing) = 0;
    // A new mouse, whose reads move a cursor the game has put at (0, 0).
    virtual void Acquire() = 0;

    // The game's words over the picture.
    virtual void ShowNotice(const std::string& text, uint32_t lasting) = 0;
    virtual void HideNotice(const std::string& text) = 0;

    // The settings file the player's changes in play go to, and a change the game makes to it,
    // written at once.
    virtual void KeepSettings(const std::string& path, const Settings& kept) = 0;
    virtual Settings KeptSettings() const = 0;
    virtual void ChangeKeptSettings(const std::function<void(Settings&)>& change) = 0;

    // A fatal error's message where a full-screen player sees it, the display up until now.
    virtual void ShowErrorBox(const std::string& message) = 0;
    // The display went away under the game; nothing can be shown any more.
    virtual bool DisplayLost() const { return false; }
};

}  // namespace Platform
