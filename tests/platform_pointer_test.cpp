// SPDX-License-Identifier: MIT
// platform_pointer_test.cpp -- the player's hot spot: the window's point through the letterbox,
// the counts that bring the game's cursor there under its rule, the cell steps, the aim; the
// window fitted to the desktop
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>

#include "model/geometry.h"
#include "platform/window/input/gamepads.h"
#include "platform/window/input/pointer.h"
#include "platform/window/screen/window.h"

namespace Platform {
// Tables of hand-worked cases drive the pointer, command and sound-level code, with no window
// opened. A window point becomes a picture pixel, the pixel becomes mouse counts, and GameMoves
// below, a separate statement of the game's rule, turns the counts into a cursor that must match
// the table and the platform's own MovedBy. Aim and EndQuestion keep state between calls, so the
// order of calls in their tests is part of what is tested. This printer sits in the type's own
// namespace because GoogleTest finds it by argument-dependent lookup when a comparison of spots
// fails.
void PrintTo(const Spot& spot, std::ostream* out) {
    *out << "(" << spot.x << ", " << spot.y << ")";
}
}  // namespace Platform

namespace {

using namespace MainM;
using Platform::Aim;
using Platform::Letterbox;
using Platform::Spot;
using Platform::Step;

// The board as the game hands it to the keys.
constexpr BoardPlace GameBoard{BoardLeft, BoardTop, BoardSide, CellSize};

// The picture as the screen lays it out on an output of this size, the window as large in its
// own coordinates unless told otherwise.
Letterbox Shown(int32_t outWidth, int32_t outHeight, bool whole = false, int32_t windowWidth = 0,
                int32_t windowHeight = 0) {
    Letterbox box;
    // The same fit decides where the picture lies and how its points are mapped back, so a case
    // only has to give sizes.
    box.area = Platform::FitPicture(outWidth, outHeight, 640, 480, whole);
    box.pictureWidth = 640;
    box.pictureHeight = 480;
    box.outWidth = outWidth;
    box.outHeight = outHeight;
    // Zero means that window and output sizes agree. They differ on a scaled desktop: with a 960 x
    // 540 window on a 1920 x 1080 output, the window's point (480, 270) is the output's (960,
    // 540), the middle of the picture.
    box.windowWidth = windowWidth ? windowWidth : outWidth;
    box.windowHeight = windowHeight ? windowHeight : outHeight;
    return box;
}

// The cursor after a read, moved by the rule the game's main loop moves it by (its own tests
// hold the rule to 2 pixels a count within 0..600, 0..440).
Spot GameMoves(Spot cursor, const DIMOUSESTATE& read) {
    MoveCursorBy(cursor.x, cursor.y, read.lX, read.lY);
    return cursor;
}

TEST(PointerThroughTheLetterbox, EveryScaleAndShapeMapsToThePictureAndTheCursorFollowsExactly) {
    struct Case {
        const char* name;
        Letterbox box;
        double x, y;
        Spot spot;    // the picture's pixel under the point
        Spot cursor;  // where the game's cursor goes from (0, 0)
    };
    // The fitted numbers follow from the smaller of the two scales. At 1366 x 768 it is 768 / 480
    // = 1.6, so the picture is 1024 wide and starts at (1366 - 1024) / 2 = 171. The point 170.5 is
    // then -0.5 / 1.6 = -0.31, which must round down to -1; rounding toward zero would take the
    // black border for column 0.
    const Case cases[] = {
        {"640 x 480 whole: the top left", Shown(640, 480, true), 0, 0, {0, 0}, {0, 0}},
        {"640 x 480 whole: an odd pixel goes to the even one before it",
         Shown(640, 480, true),
         141,
         61,
         {141, 61},
         {140, 60}},
        {"640 x 480 whole: the bottom right, clamped",
         Shown(640, 480, true),
         639,
         479,
         {639, 479},
         {600, 440}},
        {"1366 x 768 fitted: the picture's left edge", Shown(1366, 768), 171, 0, {0, 0}, {0, 0}},
        {"1366 x 768 fitted: on the black just left of it",
         Shown(1366, 768),
         170.5,
         10,
         {-1, 6},
         {0, 6}},
        {"1366 x 768 fitted: cell 0's corner",
         Shown(1366, 768),
         171 + 1.6 * 140,
         1.6 * 60,
         {140, 60},
         {140, 60}},
        {"1366 x 768 fitted: the window's far corner",
         Shown(1366, 768),
         1365,
         767,
         {746, 479},
         {600, 440}},
        {"1366 x 768 whole: centred on black",
         Shown(1366, 768, true),
         363 + 320,
         144 + 240,
         {320, 240},
         {320, 240}},
        {"1920 x 1080 fitted: the middle", Shown(1920, 1080), 960, 540, {320, 240}, {320, 240}},
        {"1920 x 1080 fitted: above the picture's right edge",
         Shown(1920, 1080),
         1679,
         -40,
         {639, -18},
         {600, 0}},
        {"1920 x 1080 on a desktop scaled twice",
         Shown(1920, 1080, false, 960, 540),
         480,
         270,
         {320, 240},
         {320, 240}},
        {"a window dragged to 777 x 555: the last board pixel",
         Shown(777, 555),
         594,
         460,
         {498, 397},
         {498, 396}},
        {"777 x 555: left of the picture", Shown(777, 555), 17.9, 0, {-1, 0}, {0, 0}},
        {"777 x 555: cell 0's corner",
         Shown(777, 555),
         18 + 1.15625 * 140,
         1.15625 * 60,
         {140, 60},
         {140, 60}},
        {"1000 x 900: black above and below", Shown(1000, 900), 999, 899, {639, 527}, {600, 440}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Spot spot;
        // An assertion, since the checks after it mean nothing without a spot.
        ASSERT_TRUE(Platform::PictureSpot(c.box, c.x, c.y, spot));
        EXPECT_EQ(spot, c.spot);
        const Spot counts = Platform::CountsToward(Spot{0, 0}, spot);
        DIMOUSESTATE read{};
        read.lX = counts.x;
        read.lY = counts.y;
        EXPECT_EQ(GameMoves(Spot{0, 0}, read), c.cursor);
        // MovedBy is the platform's copy of the game's rule. If the two drifted apart, later
        // counts would start from the wrong place.
        EXPECT_EQ(Platform::MovedBy(Spot{0, 0}, read.lX, read.lY), c.cursor);
        const bool inside = spot.x >= 0 && spot.x < 640 && spot.y >= 0 && spot.y < 480;
        // A point on the black still steers the cursor, but does not count as on the picture: (-1,
        // 6) sends the cursor to (0, 6) while OnPicture is false.
        EXPECT_EQ(Platform::OnPicture(c.box, c.x, c.y), inside);
    }
    Spot spot;
    EXPECT_FALSE(Platform::PictureSpot(Letterbox{}, 10, 10, spot)) << "nothing shown yet";
    // Converting 1e300 straight to an integer would be undefined, so the result has to be limited
    // first. The limits seen here lie one picture size outside: 640 + 640 = 1280 and -480.
    EXPECT_TRUE(Platform::PictureSpot(Shown(640, 480), 1e300, -1e300, spot));
    EXPECT_EQ(spot, (Spot{1280, -480})) << "a wild point stays near the picture";
}

TEST(PointerThroughTheLetterbox, CountsReachTheSpotFromAnywhereAndTheClampHolds) {
    struct Case {
        Spot from, to, cursor;
    };
    // Odd targets go to the even pixel before them in both directions. From 300 to 301 no count is
    // needed; from 600 to 599 one count back gives 598, where a division rounding toward zero
    // would leave the cursor at 600.
    const Case cases[] = {
        {{0, 0}, {320, 240}, {320, 240}},     {{600, 440}, {0, 0}, {0, 0}},
        {{300, 200}, {301, 201}, {300, 200}}, {{300, 200}, {-50, 900}, {0, 440}},
        {{0, 0}, {5000, -5000}, {600, 0}},    {{600, 0}, {599, 1}, {598, 0}},
        {{140, 60}, {140, 60}, {140, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y);
        const Spot counts = Platform::CountsToward(c.from, c.to);
        DIMOUSESTATE read{};
        read.lX = counts.x;
        read.lY = counts.y;
        EXPECT_EQ(GameMoves(c.from, read), c.cursor);
    }
    // Motion that would carry the cursor far past an edge stops there, without overflow.
    constexpr int32_t Most = std::numeric_limits<int32_t>::max();
    // The second count is the smallest 32-bit value, written this way because its magnitude alone
    // does not fit the type. Doubling either count in 32 bits would overflow.
    EXPECT_EQ(Platform::MovedBy(Spot{10, 10}, Most, -Most - 1), (Spot{600, 0}));
    EXPECT_EQ(Platform::MovedBy(Spot{10, 10}, 0, 0), (Spot{10, 10}));
}

TEST(CellSteps, ArrowsGoFromCellToCellAndStartInTheMiddle) {
    struct Case {
        const char* name;
        Spot from;
        Step step;
        Spot to;
    };
    // Each cell's keys' spot is 30 pixels right of and below its top left.
    const Case cases[] = {
        {"off the board: the middle cell", {0, 0}, Step::Left, {330, 250}},
        {"just left of the board", {139, 240}, Step::Right, {330, 250}},
        {"just below it", {320, 420}, Step::Up, {330, 250}},
        {"the middle, left", {330, 250}, Step::Left, {290, 250}},
        {"the middle, down", {320, 240}, Step::Down, {330, 290}},
        {"cell 0's corner, right", {140, 60}, Step::Right, {210, 90}},
        {"cell 0, left stays", {170, 90}, Step::Left, {170, 90}},
        {"cell 0, up stays", {160, 80}, Step::Up, {170, 90}},
        {"cell 80's last pixel, right stays in it", {499, 419}, Step::Right, {490, 410}},
        {"cell 80, down stays", {490, 410}, Step::Down, {490, 410}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Platform::NextCell(c.from, c.step, GameBoard), c.to);
    }
    // Before the game hands its board, or with one the cursor cannot reach, the keys stay put.
    const BoardPlace unusable[] = {
        {}, {140, 60, 9, 20}, {-40, 60, 9, 40}, {400, 60, 9, 40}, {0, 0, 2147483647, 2147483647}};
    for (const BoardPlace& board : unusable)
        EXPECT_EQ(Platform::NextCell(Spot{0, 0}, Step::Right, board), (Spot{0, 0}))
            << board.left << ", " << board.top << ": " << board.side << " of " << board.cellSize;
}

// With the keys the arrow (its tip the hot spot, its body 17 x 27 pixels below and right of it,
// outline included) lies inside the cell it selects and covers no cell's colour symbol (drawn
// 13 to 27 pixels in, around the cell's centre): the player sees which colour the cell is.
TEST(CellSteps, TheKeysSpotIsInsideItsCellAndTheArrowLeavesEverySymbolClear) {
    constexpr int32_t ArrowWidth = 17, ArrowHeight = 27, SymbolFrom = 13, SymbolTo = 28;
    for (int32_t cell = 0; cell < BoardCells; ++cell) {
        SCOPED_TRACE(cell);
        const int32_t left = GridSquareLeft(cell), top = GridSquareTop(cell);
        // Reached by a step from the cell beside it (or from itself at the board's edge).
        const Spot beside{CellColumn(cell) > 0 ? left - 20 : left, top};
        const Spot spot =
            Platform::NextCell(beside, CellColumn(cell) > 0 ? Step::Right : Step::Left, GameBoard);
        ASSERT_EQ((spot.x - BoardLeft) / CellSize + BoardSide * ((spot.y - BoardTop) / CellSize),
                  cell)
            << "the hit test at the spot is this cell";
        EXPECT_EQ(spot.x % 2 + spot.y % 2, 0) << "the cursor reaches it exactly";
        for (int32_t other = 0; other < BoardCells; ++other) {
            const int32_t sx = GridSquareLeft(other) + SymbolFrom;
            const int32_t sy = GridSquareTop(other) + SymbolFrom;
            const int32_t size = SymbolTo - SymbolFrom;
            const bool overlaps = spot.x < sx + size && sx < spot.x + ArrowWidth &&
                                  spot.y < sy + size && sy < spot.y + ArrowHeight;
            EXPECT_FALSE(overlaps) << "the arrow covers the symbol of cell " << other;
        }
    }
}

TEST(PlayerAim, EachReadBringsTheCursorWhereThePlayerAskedAndScriptedReadsMoveItToo) {
    Aim aim;
    DIMOUSESTATE read{};
    aim.Hand(read, true);
    EXPECT_EQ(aim.Cursor(), (Spot{0, 0})) << "nothing asked: no motion";

    aim.Ask(Spot{333, 121});
    aim.Hand(read, true);
    EXPECT_EQ(read.lX, 166);
    EXPECT_EQ(read.lY, 60);
    EXPECT_EQ(aim.Cursor(), (Spot{332, 120}));
    read = DIMOUSESTATE{};
    aim.Hand(read, true);
    EXPECT_EQ(read.lX, 0) << "asked once, reached once";

    // Two arrow presses before one read go two cells; the read brings the cursor there.
    aim.Take(Step::Right, GameBoard);
    aim.Take(Step::Right, GameBoard);
    aim.Hand(read, true);
    EXPECT_EQ(aim.Cursor(), (Spot{410, 130}));

    // A replay's read moves the cursor as the game moves it, and drops what the player asked
    // for meanwhile, so that the pointer takes over from where the replay left the cursor.
    aim.Ask(Spot{0, 0});
    DIMOUSESTATE scripted{};
    scripted.lX = 500;
    scripted.lY = -3;
    aim.Hand(scripted, false);
    EXPECT_EQ(scripted.lX, 500);
    EXPECT_EQ(aim.Cursor(), (Spot{600, 124}));
    read = DIMOUSESTATE{};
    aim.Hand(read, true);
    EXPECT_EQ(read.lX, 0);

    aim.Restart();
    EXPECT_EQ(aim.Cursor(), (Spot{0, 0}));
}

TEST(PadStick, TheLeftStickIsADirectionHeldOutsideItsMiddle) {
    EXPECT_EQ(Platform::StickCommand(0, 0), Command::Nothing);
    EXPECT_EQ(Platform::StickCommand(10000, -9000), Command::Nothing) << "within the dead zone";
    EXPECT_EQ(Platform::StickCommand(-32768, 100), Command::Left);
    EXPECT_EQ(Platform::StickCommand(20000, 30000), Command::Down);
    EXPECT_EQ(Platform::StickCommand(-5000, -32768), Command::Up);
}

// The window's inside on a desktop's usable area, its frame around it: the player's size and
// place where they fit, else the largest whole factor that fits, else the largest of the
// picture's shape; a place moved onto the area only as far as it must, or the middle.
TEST(WindowPlanTest, AKeptWindowThatNoLongerFitsIsFittedIntoTheUsableArea) {
    struct Case {
        const char* what;
        SDL_Rect usable;
        SDL_Rect kept;
        bool keptPlace;
        SDL_Rect inside;
        bool placed;
        int32_t minWidth, minHeight;
    };
    const Platform::FrameSize frame{22, 1, 4, 1};  // openbox's title bar and border
    // clang-format off
    const Case cases[] = {
        {"nothing kept: the largest whole factor, in the middle",
         {0, 0, 1920, 1080}, {0, 0, 0, 0}, false, {320, 69, 1280, 960}, false, 640, 480},
        {"kept size and place that fit",
         {0, 0, 1920, 1080}, {164, 266, 1000, 800}, true, {164, 266, 1000, 800}, true, 640, 480},
        {"larger than the screen: the largest whole factor",
         {0, 0, 1366, 768}, {10, 10, 4000, 3000}, false, {363, 153, 640, 480}, false, 640, 480},
        {"off the bottom right: moved back on",
         {0, 0, 1366, 768}, {1000, 700, 640, 480}, true, {725, 284, 640, 480}, true, 640, 480},
        {"off the top left, under a panel: moved back on",
         {0, 30, 1366, 738}, {-300, -40, 640, 480}, true, {1, 52, 640, 480}, true, 640, 480},
        {"not even the picture fits: the largest of its shape",
         {0, 0, 640, 480}, {0, 0, 640, 480}, false, {17, 22, 605, 454}, false, 605, 454},
        {"smaller than the picture: made as large",
         {0, 0, 1920, 1080}, {50, 60, 300, 200}, true, {50, 60, 640, 480}, true, 640, 480},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Platform::WindowPlan plan =
            Platform::PlanWindow(c.usable, frame, 640, 480, c.kept, c.keptPlace);
        EXPECT_EQ(plan.inside.w, c.inside.w);
        EXPECT_EQ(plan.inside.h, c.inside.h);
        EXPECT_EQ(plan.placed, c.placed);
        EXPECT_EQ(plan.inside.x, c.inside.x);
        EXPECT_EQ(plan.inside.y, c.inside.y);
        EXPECT_EQ(plan.minWidth, c.minWidth);
        EXPECT_EQ(plan.minHeight, c.minHeight);
    }
}

}  // namespace
