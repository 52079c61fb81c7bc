// SPDX-License-Identifier: MIT
// pointer.cpp -- the player's hot spot: the window's point in the picture, cell steps, and the
// motion counts that bring the game's cursor there
#include "platform/window/input/pointer.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

// The picture's pixel a window coordinate falls on, in output pixels first. Kept within a
// picture's width of the picture, so that no place far off it can overflow.
int32_t PicturePixel(double at, int32_t windowSize, int32_t outSize, int32_t areaStart,
                     int32_t areaSize, int32_t pictureSize) {
    const double out = at * outSize / windowSize;
    const double pixel = std::floor((out - areaStart) * pictureSize / areaSize);
    return static_cast<int32_t>(std::clamp<double>(pixel, -pictureSize, 2.0 * pictureSize));
}

bool Shown(const Letterbox& box) {
    return box.area.width > 0 && box.area.height > 0 && box.pictureWidth > 0 &&
           box.pictureHeight > 0 && box.windowWidth > 0 && box.windowHeight > 0 &&
           box.outWidth > 0 && box.outHeight > 0;
}

int32_t CountsOnAxis(int32_t from, int32_t to, int32_t limit) {
    const int32_t reach = std::clamp(to, 0, limit);
    return (reach - reach % CursorStep - from) / CursorStep;
}

// The keys' hot spot in a cell: the arrow's tip below and right of the colour's symbol (drawn
// around the cell's centre, 13 to 27 pixels in), so that the arrow, whose body lies below and
// right of its tip (17 x 27 pixels), covers neither that symbol nor those of the cells right of
// and below. Even, as the cursor moves two pixels a count.
constexpr int32_t KeySpotInCell = 30;
static_assert(KeySpotInCell % CursorStep == 0);

constexpr int32_t KeySpotOf(int32_t start, int32_t index, const BoardPlace& board) {
    return start + index * board.cellSize + KeySpotInCell;
}

}  // namespace

bool PictureSpot(const Letterbox& box, double x, double y, Spot& spot) {
    if (!Shown(box) || !std::isfinite(x) || !std::isfinite(y)) return false;
    spot.x = PicturePixel(x, box.windowWidth, box.outWidth, box.area.x, box.area.width,
                          box.pictureWidth);
    spot.y = PicturePixel(y, box.windowHeight, box.outHeight, box.area.y, box.area.height,
                          box.pictureHeight);
    return true;
}

bool OnPicture(const Letterbox& box, double x, double y) {
    Spot spot;
    return PictureSpot(box, x, y, spot) && spot.x >= 0 && spot.x < box.pictureWidth &&
           spot.y >= 0 && spot.y < box.pictureHeight;
}

Spot CountsToward(Spot from, Spot to) {
    return Spot{CountsOnAxis(from.x, to.x, CursorMaxX), CountsOnAxis(from.y, to.y, CursorMaxY)};
}

Spot MovedBy(Spot from, int32_t dx, int32_t dy) {
    MoveCursorBy(from.x, from.y, dx, dy);
    return from;
}

Spot NextCell(Spot from, Step step, const BoardPlace& board) {
    if (board.side <= 0 || board.cellSize <= KeySpotInCell) return from;
    // A board past the cursor's reach moves nothing (worked in 64 bits, so that no board
    // handed can overflow).
    const int64_t right = board.left + int64_t{board.side} * board.cellSize;
    const int64_t bottom = board.top + int64_t{board.side} * board.cellSize;
    if (board.left < 0 || board.top < 0 || right > CursorMaxX + int64_t{board.cellSize} ||
        bottom > CursorMaxY + int64_t{board.cellSize})
        return from;
    if (from.x < board.left || from.x >= right || from.y < board.top || from.y >= bottom)
        return Spot{KeySpotOf(board.left, board.side / 2, board),
                    KeySpotOf(board.top, board.side / 2, board)};
    int32_t column = (from.x - board.left) / board.cellSize;
    int32_t row = (from.y - board.top) / board.cellSize;
    switch (step) {
        case Step::Left:
            column = std::max(column - 1, 0);
            break;
        case Step::Right:
            column = std::min(column + 1, board.side - 1);
            break;
        case Step::Up:
            row = std::max(row - 1, 0);
            break;
        case Step::Down:
            row = std::min(row + 1, board.side - 1);
            break;
    }
    return Spot{KeySpotOf(board.left, column, board), KeySpotOf(board.top, row, board)};
}

void Aim::Ask(Spot spot) {
    asked_ = spot;
    pending_ = true;
}

void Aim::Take(Step step, const BoardPlace& board) {
    Ask(NextCell(pending_ ? asked_ : cursor_, step, board));
}

void Aim::Hand(DIMOUSESTATE& read, bool fromPlayer) {
    if (fromPlayer && pending_) {
        const Spot counts = CountsToward(cursor_, asked_);
        read.lX = counts.x;
        read.lY = counts.y;
    }
    pending_ = false;
    cursor_ = MovedBy(cursor_, read.lX, read.lY);
}

}  // namespace Platform
