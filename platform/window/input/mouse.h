// SPDX-License-Identifier: MIT
// mouse.h -- the pointer and the click latch (window back end): what the window's events say
// about the mouse since the previous read, the desktop's pointer mapped through the letterbox,
// and the read handed to the game
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/dinput.h"
#include "platform/system.h"
#include "platform/window/input/pointer.h"
#include "platform/window/screen/screen.h"

namespace Platform {

inline constexpr int ButtonBytes = 4;

class Mouse {
  public:
    // A button of the mouse, or a key, pad button or finger standing for one, went down or up
    // (b: 0 left, 1 right, 2 middle, 3 the first extra one).
    void Press(int b, bool down, uint32_t timestamp);
    // A held button let go of without a click: it leaves nothing in the next read (Release), or
    // nothing but a click already made (LetGo).
    void Release(int b);
    void LetGo(int b) { held_[b] = pressed_[b] = false; }
    // The mouse's own motion, wheel and buttons, the pointer mapped through box.
    void Moved(const SDL_MouseMotionEvent& motion, const Letterbox& box);
    void Wheel(const SDL_MouseWheelEvent& wheel);
    void Button(const SDL_MouseButtonEvent& button, const Letterbox& box);
    // The window was asked to close (its button, Escape, the window system's quit): every later
    // read shows the right button.
    void Close() { quit_ = true; }
    bool Closing() const { return quit_; }

    // The read of the mouse since the previous one (see DirectInputDevice8::GetDeviceStateMouse),
    // at now on the event clock, the screen having begun flipsBegun flips, the last at
    // flipBeganAt: a frame begun to be shown since the previous read lets a click from its start
    // count (the game over writes the best score after its last frame).
    DIMOUSESTATE TakeRead(uint32_t now, uint64_t flipsBegun, uint32_t flipBeganAt);
    // The game waits for the player (WaitForEvent) before its next read: every click from the
    // previous read on counts in it, however long the wait.
    void Awaited() { awaitedSinceRead_ = true; }

    // SetMouseMode: the desktop's pointer or raw relative motion, before the display is up.
    void ChangeMouseMode(MouseMode mode) { mode_ = mode; }
    MouseMode Mode() const { return mode_; }
    // Acquire: a new mouse, whose reads move a cursor the game has put at (0, 0).
    // The desktop's pointer already over the picture brings the new cursor to it at once.
    void Acquired() {
        aim_.Restart();
        if (pointerKnown_) aim_.Ask(pointer_);
    }
    // The picture shown in a window: the desktop's pointer is hidden over it, where the game
    // draws its own arrow, until the pointer is known to be off it.
    void PictureShown();
    // The picture moved or was resized under the pointer, or the game's cursor started afresh:
    // the desktop is asked where its pointer is, and the cursor goes there when it is over the
    // window. A desktop tells nothing of a window moving under a still pointer.
    void FollowPointer(SDL_Window* window, const Letterbox& box);
    // The read handed to the game, the player's or a script's: the counts toward the place the
    // player asked for added to the player's, the cursor followed.
    void Hand(DIMOUSESTATE& read, bool fromPlayer) { aim_.Hand(read, fromPlayer); }
    // The hot spot asked to a place (a finger) or a cell's step away (the keys and the pad).
    void Ask(Spot spot) { aim_.Ask(spot); }
    void Take(Step step) { aim_.Take(step, board_); }
    // The board the keys and the pad step the cursor over, as the game hands it.
    void UseBoardPlace(const BoardPlace& board) { board_ = board; }

  private:
    // The pointer at the window's point (x, y): the game's cursor is to go there.
    void PointAt(double x, double y, const Letterbox& box);

    // Motion is summed in 64 bits and saturated into the 32-bit read, so no flood of events can
    // overflow it. Times are the event clock's milliseconds, compared by unsigned difference so
    // that the clock may wrap.
    int64_t x_ = 0, y_ = 0, z_ = 0;
    bool held_[ButtonBytes] = {};
    bool pressed_[ButtonBytes] = {};  // went down since the previous read
    uint32_t pressedAt_[ButtonBytes] = {};
    bool clicked_[ButtonBytes] = {};  // and up again since: a click the level alone would miss
    uint32_t clickedAt_[ButtonBytes] = {};  // when that click went down
    bool quit_ = false;                     // stays set
    uint32_t readAt_ = 0;                   // the previous read, on the event clock
    bool awaitedSinceRead_ = false;         // the game has waited for the player since then
    uint64_t flipsAtRead_ = 0;              // the screen's flips begun by the previous read
    // How the player's hands reach the game's cursor, beyond one read's worth.
    MouseMode mode_ = MouseMode::Relative;
    Aim aim_;
    BoardPlace board_;
    Spot pointer_;  // where the desktop's pointer last was in the picture
    bool pointerKnown_ = false;
    bool heardFullScreen_ = false;  // the window was full screen when its pointer last moved
};

}  // namespace Platform
