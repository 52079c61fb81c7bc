// SPDX-License-Identifier: MIT
// dinput.h -- our DirectInput: the system mouse as relative motion and button levels
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

struct DIMOUSESTATE {
    int32_t lX;  // motion since the previous read, in device counts
    int32_t lY;
    int32_t lZ;
    uint8_t buttons[4];  // non-zero while down: 0 left, 1 right, 2 middle
};

// The game's cursor (its top left, the arrow's tip) moves two pixels a motion count and stays
// within 0..600, 0..440, so that its 40 x 40 arrow stays on the 640 x 480 picture. The game's
// main loop moves it so, and the window back end counts by the same rule the motion that brings
// it where the player points.
inline constexpr int32_t CursorStep = 2;
inline constexpr int32_t CursorMaxX = 600;
inline constexpr int32_t CursorMaxY = 440;
// The cursor at (x, y) after a read's motion (dx, dy): nothing at all without motion, else both
// axes moved and clamped, worked in 64 bits so that no motion count can overflow.
constexpr void MoveCursorBy(int32_t& x, int32_t& y, int32_t dx, int32_t dy) {
    if (dx == 0 && dy == 0) return;
    x = static_cast<int32_t>(std::clamp<int64_t>(x + int64_t{CursorStep} * dx, 0, CursorMaxX));
    y = static_cast<int32_t>(std::clamp<int64_t>(y + int64_t{CursorStep} * dy, 0, CursorMaxY));
}

inline constexpr int32_t DIFORMAT_MOUSE = 2;
inline constexpr int32_t DISCL_EXCLUSIVE = 1;
inline constexpr int32_t DISCL_FOREGROUND = 4;

class DirectInputDevice8 {
  public:
    void SetCommonDataFormat(int32_t format);
    void SetCooperativeLevel(int32_t windowHandle, int32_t flags);
    void Acquire();
    void Unacquire();
    // Motion since the last read and the buttons held now. A button that went
    // down and up again since the last read, within the frame before this read,
    // reads as down once, so no click between two frames is lost; a click made
    // while nothing read the mouse for longer is gone, as a level would be. A
    // quit request from the window system reads as the right button.
    // Raises PelloranError when the device is not acquired.
    void GetDeviceStateMouse(DIMOUSESTATE& state);

  private:
    int32_t format_ = 0;
    bool acquired_ = false;
};

class DirectInput8 {
  public:
    // Only "GUID_SysMouse" exists.
    std::unique_ptr<DirectInputDevice8> CreateDevice(const std::string& guid);
};

std::unique_ptr<DirectInput8> DirectInputCreate();

// The board the arrow keys and the pad step the game's cursor over, in the picture's pixels: its
// first cell's top left, its side in cells and a cell's size. The game hands its own once its
// window is made; until then the keys and the pad's directions move nothing.
struct BoardPlace {
    int32_t left = 0, top = 0, side = 0, cellSize = 0;
};
void SetBoardPlace(const BoardPlace& board);

// Sees every read GetDeviceStateMouse hands the game, on either back end; nullptr for none.
void SetMouseReadHook(std::function<void(const DIMOUSESTATE& read)> hook);
// The window back end hands out these reads first, one per read, and the player's mouse only
// once they are used up (or the window is closed). The headless back end's script is the same.
void PlayMouseReads(std::deque<DIMOUSESTATE> reads);
