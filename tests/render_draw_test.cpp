// SPDX-License-Identifier: MIT
// render_draw_test.cpp -- sprites, words, numbers, highlight colours and boxes against a pattern
// atlas
#include <vector>

#include "model/mainm.h"
#include "render/atlas.h"
#include "render/directx.h"
#include "render/draw.h"
#include "tests/harness.h"
#include "tests/render_pattern.h"

using namespace MainM;
using namespace RenderPattern;

namespace {

// These tests fill the atlas and backdrop with a known pattern and the back buffer with this one
// value, draw, then check both what was copied and what was left alone. The value is nonzero so
// that a black outline or a copied black pixel can be told apart from a pixel nobody wrote.
constexpr uint16_t Untouched = 0x1234;

// Each test starts from a fresh back buffer. InitDisplay has to run before the fills, which write
// through the surfaces.
class DrawTest : public Harness::GameTest {
  protected:
    void SetUp() override {
        Harness::GameTest::SetUp();
        Harness::InitDisplay();
        FillAtlasAndBackdrop();
        Fill(*backSurface, Untouched);
    }
};

// The left edge is 22.25 * n rounded to the nearest integer, ties to even: n = 6 gives 133.5 and
// so 134, while n = 10 gives 222.5 and so 222.
TEST(LetterLeftTest, RoundsQuarterStepsHalfToEven) {
    struct Case {
        int32_t n, left;
    };
    // Ties fall on n = 2 (44.5), 6 (133.5), 10 (222.5), ...; letters below 'a'
    // give negative lefts, which round the same way.
    const Case cases[] = {{0, 0},    {1, 22},   {2, 44},   {3, 67},   {4, 89},    {6, 134},
                          {7, 156},  {8, 178},  {10, 222}, {14, 312}, {17, 378},  {18, 400},
                          {22, 490}, {25, 556}, {-1, -22}, {-2, -44}, {-6, -134}, {-44, -979}};
    for (const Case& c : cases) EXPECT_EQ(LetterLeft(c.n), c.left) << "n = " << c.n;
}

TEST_F(DrawTest, ScoreCopiesItsGlyphsAtPenSteps) {
    DrawWord(*backSurface, 0, 0, "score");
    // The letters' offsets from 'a' are 18, 2, 14, 17 and 4; 's', for example, starts at 18 *
    // 22.25 = 400.5, which rounds to 400.
    const int32_t lefts[] = {400, 44, 312, 378, 89};
    for (int32_t j = 0; j < 5; ++j) {
        EXPECT_TRUE(BlockFrom(*backSurface, 23 * j, 0, lefts[j], 240, 22, 39)) << "glyph " << j;
        // 22 wide and 39 high: the pen's 23rd column and the 40th row stay as they were.
        EXPECT_TRUE(BlockIs(*backSurface, 23 * j + 22, 0, 1, 40, Untouched)) << "glyph " << j;
        EXPECT_TRUE(BlockIs(*backSurface, 23 * j, 39, 22, 1, Untouched)) << "glyph " << j;
    }
}

TEST_F(DrawTest, HiscoreEndsAt638AndUpperCaseDrawsTheSameGlyphs) {
    const int32_t lefts[] = {156, 178, 400, 44, 312, 378, 89};
    for (const char* text : {"hiscore", "HiScORE"}) {
        // Without this refill, glyphs left by the first spelling would let the second pass even if
        // it drew nothing.
        Fill(*backSurface, Untouched);
        DrawWord(*backSurface, 478, 0, text);
        for (int32_t j = 0; j < 7; ++j)
            EXPECT_TRUE(BlockFrom(*backSurface, 478 + 23 * j, 0, lefts[j], 240, 22, 39))
                << text << " glyph " << j;
        // The seventh glyph starts at 478 + 6 * 23 = 616 and covers columns 616 to 637, so 638 is
        // the first column left alone.
        EXPECT_TRUE(BlockIs(*backSurface, 638, 0, 2, 40, Untouched)) << text;
    }
}

TEST_F(DrawTest, NumbersUseTheirStripAndFullWidthDigits) {
    DrawNumber(*backSurface, 0, 40, "105", 280);
    // Digit d starts at 24 * d in the strip whose top is the last argument, so '1' comes from 24.
    // Pen step and glyph width are both 24, which leaves no gap between digits.
    EXPECT_TRUE(BlockFrom(*backSurface, 0, 40, 24, 280, 24, 39));
    EXPECT_TRUE(BlockFrom(*backSurface, 24, 40, 0, 280, 24, 39));
    EXPECT_TRUE(BlockFrom(*backSurface, 48, 40, 120, 280, 24, 39));
    EXPECT_TRUE(BlockIs(*backSurface, 72, 40, 1, 40, Untouched));
    EXPECT_TRUE(BlockIs(*backSurface, 0, 79, 72, 1, Untouched));

    DrawNumber(*backSurface, 500, 40, "9", 320);
    EXPECT_TRUE(BlockFrom(*backSurface, 500, 40, 216, 320, 24, 39));
}

TEST_F(DrawTest, SpacesDrawNothingButAdvance) {
    DrawWord(*backSurface, 0, 0, "a b");
    EXPECT_TRUE(BlockFrom(*backSurface, 0, 0, 0, 240, 22, 39));
    // Column 22 is the gap after 'a' and 23 to 45 are the space's own step, 24 columns in all.
    EXPECT_TRUE(BlockIs(*backSurface, 22, 0, 24, 40, Untouched));
    EXPECT_TRUE(BlockFrom(*backSurface, 46, 0, 22, 240, 22, 39));

    DrawNumber(*backSurface, 0, 100, " 7", 280);
    EXPECT_TRUE(BlockIs(*backSurface, 0, 100, 24, 40, Untouched));
    EXPECT_TRUE(BlockFrom(*backSurface, 24, 100, 168, 280, 24, 39));
}

TEST_F(DrawTest, RectanglesOutsideTheAtlasDrawNothing) {
    // A digit or minus in a word, and a minus or '~' in a number, fall outside the
    // atlas; '{' falls just inside the letter strip and draws what lies there.
    DrawWord(*backSurface, 0, 0, "5-");
    DrawNumber(*backSurface, 0, 100, "-~", 280);
    DrawSprite(*backSurface, 0, 200, -40, 80, 40, 40);
    // Columns 980 to 1019 only partly leave the 1000-pixel atlas, yet the whole sprite is dropped
    // rather than clipped.
    DrawSprite(*backSurface, 100, 200, 980, 0, 40, 40);
    EXPECT_TRUE(BlockIs(*backSurface, 0, 0, 640, 480, Untouched));

    // '{' is n = 26: 578.5 rounds to 578, and 22 more columns end exactly at 600.
    DrawWord(*backSurface, 0, 0, "{");
    EXPECT_TRUE(BlockFrom(*backSurface, 0, 0, 578, 240, 22, 39));
}

TEST_F(DrawTest, SpriteIsKeyedAndBackdropOverwritesEverything) {
    // Black atlas pixels are skipped by a sprite but copied by the backdrop.
    atlasSurface->SetPixel(5, 45, 0);
    DrawSprite(*backSurface, 300, 300, 0, 40, 40, 40);
    EXPECT_EQ(backSurface->GetPixel(305, 305), Untouched);
    // Only the five columns left of the black pixel are compared, since the keyed one would not
    // match its source.
    EXPECT_TRUE(BlockFrom(*backSurface, 300, 300, 0, 40, 5, 40));

    backdropSurface->SetPixel(0, 0, 0);
    DrawBackdrop(*backSurface);
    EXPECT_EQ(backSurface->GetPixel(0, 0), 0);
    // Starting at column 1 leaves out the pixel just set to black.
    EXPECT_TRUE(BlockIs(*backSurface, 1, 0, 639, 480, BackdropPixel));
}

TEST(HighlightColourTest, PaletteEntriesNineToFifteen) {
    const int32_t expected[] = {0,        0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF,
                                0xFF00FF, 0x00FFFF, 0xFFFFFF, 0};
    for (int32_t colour = 0; colour <= 8; ++colour)
        EXPECT_EQ(HighlightColour(colour), expected[colour]) << "colour " << colour;
    // Values past the table also give black, up to the largest a byte can hold.
    EXPECT_EQ(HighlightColour(255), 0);
}

TEST_F(DrawTest, HighlightBoxOfACellIsFilledAndOutlinedBlack) {
    Board[10].colour = 4;  // column 1, row 1: corners (179, 99) and (220, 140)
    DrawHighlightBox(10);
    // The fill begins one pixel inside the corner, at (180, 100); column 179 and row 99 belong to
    // the outline, and 178 and 98 lie outside the box.
    EXPECT_EQ(backSurface->GetPixel(200, 120), MapColour(0x0000FF));
    EXPECT_EQ(backSurface->GetPixel(180, 100), MapColour(0x0000FF));
    EXPECT_EQ(backSurface->GetPixel(179, 120), 0);
    EXPECT_EQ(backSurface->GetPixel(200, 99), 0);
    EXPECT_EQ(backSurface->GetPixel(178, 120), Untouched);
    EXPECT_EQ(backSurface->GetPixel(200, 98), Untouched);
}

}  // namespace
