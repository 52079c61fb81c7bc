// SPDX-License-Identifier: MIT
// backend.h -- the one seam between the platform's common parts and a back end: what they ask of
// the window system, the screen, the mouse and the sound device (platform/window/ or
// platform/headless/ answers). A back end never calls back into the common parts' state.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/dinput.h"
#include "platform/settings.h"
#include "platform/sound.h"
#include "platform/system.h"

class DirectDrawSurface7;

namespace Platform {

class PlayerDevice;

class Backend {
  public:
    virtual ~Backend() = default;

    // A new game window, hidden; returns its handle (never 0).
    virtual int32_t OpenWindow(const std::string& caption) = 0;
    virtual void HideWindow() = 0;
    // SetWindowed: full screen on the desktop or a window, also while the display is up.
    virtual void ChangeWindowed(bool windowed) = 0;
    // SetScaling: how the window fits the picture, also while the display is up.
    virtual void ChangeScaling(Scaling scaling) = 0;
    // SetMouseMode: how the mouse is taken, before the display is up.
    virtual void ChangeMouseMode(MouseMode mode) = 0;
    // SetWindowGeometry: the window's inside to come back to, and its place when placed.
    virtual void ChangeWindowGeometry(int32_t width, int32_t height, bool placed, int32_t x,
                                      int32_t y) = 0;
    // SetDisplayMode: the window shows width x height from now on.
    virtual void ShowDisplay(int32_t width, int32_t height) = 0;
    // RestoreDisplayMode: the window stops showing.
    virtual void HideDisplay() = 0;
    // The whole picture again, after the window was exposed, resized or switched. False (with
    // SDL's error set) when the screen cannot be updated.
    virtual bool RepaintScreen() = 0;

    // A drawing call onto the primary surface: on the screen at once unless a picture went out
    // within the last refresh interval, else with the next one and before the game next waits.
    // Throws PelloranError naming operation when asked to and the screen cannot be updated.
    virtual void PresentIfPrimary(DirectDrawSurface7& surface, const char* operation,
                                  bool throwOnFail) = 0;
    // Before the game waits (a flip, a mouse read, an event wait): what was drawn onto the
    // primary reaches the screen.
    virtual void FinishVisibleDrawing(const char* operation) = 0;
    // After the chain has swapped: the window waits for the frame's due time and then shows the
    // new front.
    virtual void ShowFlippedFrame(DirectDrawSurface7& front) = 0;
    // The primary surface is going away.
    virtual void ForgetPrimary(const DirectDrawSurface7& surface) = 0;

    // DoEvents: every pending window event taken in.
    virtual void TakeEvents() = 0;
    // WaitForEvent: sleeps until the window system has an event, one frame at most.
    virtual void AwaitEvent() = 0;
    // The player's mouse since the previous read, and whether the window was asked to close.
    // False when there is no player (the headless back end): only scripted reads exist.
    virtual bool ReadPlayerMouse(DIMOUSESTATE& state, bool& closing) = 0;
    // The read handed to the game, the player's (fromPlayer) or a script's: a back end that
    // places the game's cursor itself adds its motion to the player's and follows the cursor.
    virtual void HandRead(DIMOUSESTATE& read, bool fromPlayer) = 0;
    // Acquire: a new mouse, whose reads move a cursor the game has put at (0, 0).
    virtual void MouseAcquired() = 0;
    // SetBoardPlace: the board the keys and the pad step the cursor over.
    virtual void UseBoardPlace(const BoardPlace& board) = 0;

    // Starts the sound (the game's own file name) and returns at once; null stops every sound.
    // False when nothing plays.
    virtual bool PlaySound(const char* gameFileName) = 0;

    // SetSoundLevel and CurrentSoundLevel: how loud the sound device plays, whose level the
    // player's keys change in play.
    virtual void ChangeSoundLevel(const SoundLevel& level) = 0;
    virtual SoundLevel SoundLevelNow() const = 0;
    // KeepSettings and KeptSettings: the settings file the player's changes in play go to.
    virtual void KeepSettings(const std::string& path, const Settings& kept) = 0;
    virtual Settings KeptSettings() const = 0;

    // The player's keys, pad and fingers (platform/commands.h); nullptr where there is no player.
    virtual PlayerDevice* Player() { return nullptr; }
    // ShowNotice and HideNotice: the game's words over the picture.
    virtual void FollowNotice(const std::string& text, uint32_t lasting) = 0;
    virtual void EndNotice(const std::string& text) = 0;
    // ChangeKeptSettings: a change the game makes to the kept settings, written at once.
    virtual void ChangeKept(const std::function<void(Settings&)>& change) = 0;

    // A fatal error's message where a full-screen player sees it, the display up until now.
    virtual void ShowErrorBox(const std::string& message) = 0;
    // The display went away under the game; nothing can be shown any more.
    virtual bool DisplayLost() const { return false; }
};

}  // namespace Platform
