// SPDX-License-Identifier: MIT
// pointer.h -- the player's hot spot: a place on the window mapped through the letterbox into the
// picture, the cell steps of the keys and the pad, and the motion counts that bring the game's
// cursor there under its own rule
#pragma once

#include <cstdint>

#include "platform/dinput.h"
#include "platform/window/screen/fit.h"

namespace Platform {

// A place in the 640 x 480 picture's pixels: the cursor's top left, which is its hot spot.
struct Spot {
    int32_t x = 0, y = 0;
    bool operator==(const Spot&) const = default;
};

// Where the window's point (x, y), in the window's coordinates, falls in the picture the screen
// shows in box. Outside the picture the spot lies past its edges. False while nothing is shown.
bool PictureSpot(const Letterbox& box, double x, double y, Spot& spot);
// Whether the window's point (x, y) lies on the picture itself, not on the black around it.
bool OnPicture(const Letterbox& box, double x, double y);

// The motion counts that bring the cursor from `from` as near to `to` as the rule lets it: onto
// it, or onto the even place just before it, or onto the limit it is clamped to.
Spot CountsToward(Spot from, Spot to);
// The cursor after a read of (dx, dy) counts, as the game moves it (MoveCursorBy).
Spot MovedBy(Spot from, int32_t dx, int32_t dy);

// The arrow keys' and the pad's directions.
enum class Step { Left, Right, Up, Down };
// The keys' spot of the next cell of the board from `from` in that direction (30 pixels right of
// and below its top left, clear of its symbol), staying on the board at its edges; from off the
// board, that of the middle cell (row 4, column 4 of the game's). Without a board (or with cells
// too small for the spot) it stays at `from`.
Spot NextCell(Spot from, Step step, const BoardPlace& board);

// The game's cursor as the reads handed to the game have moved it, and the place the player
// last asked for with the pointer, a finger, the keys or the pad. Each read brings the cursor
// there, as far as the rule lets it, on top of any relative motion it carries.
class Aim {
  public:
    // The game has put its cursor at (0, 0): a new mouse device.
    void Restart() { *this = Aim{}; }
    void Ask(Spot spot);
    // From the place asked for, when one is still on its way, else from the cursor.
    void Take(Step step, const BoardPlace& board);
    // The read handed to the game: the counts toward the place asked for added in (when the
    // read comes from the player), and the cursor moved as the game will move it.
    void Hand(DIMOUSESTATE& read, bool fromPlayer);
    Spot Cursor() const { return cursor_; }

  private:
    Spot cursor_;
    Spot asked_;
    bool pending_ = false;
};

}  // namespace Platform
