// SPDX-License-Identifier: MIT
// assets_test.cpp -- the committed pictures and sounds, as the game's own loader sees them
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing/testing.h"
#include "render/atlas.h"
#include "render/directx.h"
#include "tests/harness.h"

using namespace MainM;

namespace {

struct Colour {
    double r, g, b;
};

// Widens a 5-6-5 pixel to 0..255 a channel: 0xF800 has red 31 and the rest 0, so it gives {255, 0,
// 0}. The values stay doubles so that the means taken over many pixels are not rounded.
Colour Expand(uint16_t v) {
    return {((v >> 11) & 31) * 255.0 / 31, ((v >> 5) & 63) * 255.0 / 63, (v & 31) * 255.0 / 31};
}

// Opaque pixels of an atlas rectangle, with their mean colour and ink centre.
struct Ink {
    int32_t count = 0;
    Colour mean{0, 0, 0};
    // Counted from the rectangle's left edge, not the atlas's: a 40-wide tile inked all over gives
    // 19.5.
    double centreX = 0;
};

// Pixels of value 0 are transparent and left out. Until both loops are done mean and centreX hold
// sums; the division at the end makes them averages, and a rectangle without ink keeps its zeros
// instead of dividing by zero.
Ink InkIn(int32_t left, int32_t top, int32_t w, int32_t h) {
    Ink ink;
    for (int32_t y = top; y < top + h; ++y)
        for (int32_t x = left; x < left + w; ++x) {
            uint16_t v = atlasSurface->GetPixel(x, y);
            if (v == 0) continue;
            Colour c = Expand(v);
            ink.mean = {ink.mean.r + c.r, ink.mean.g + c.g, ink.mean.b + c.b};
            ink.centreX += x - left;
            ++ink.count;
        }
    if (ink.count > 0) {
        ink.mean = {ink.mean.r / ink.count, ink.mean.g / ink.count, ink.mean.b / ink.count};
        ink.centreX /= ink.count;
    }
    return ink;
}

// Straight-line distance in RGB, brightness included: black to white is about 442, the largest it
// can be.
double Distance(Colour a, Colour b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                     (a.b - b.b) * (a.b - b.b));
}

// How closely two colours point the same way, whatever their brightness (1 = same hue mix).
double Likeness(Colour a, Colour b) {
    // The cosine of the angle between the two colours: (200, 100, 0) and (100, 50, 0) give 25000 /
    // 25000 = 1. A black colour has length 0 and gives NaN, which fails every greater-than check,
    // so both pictures need ink.
    double dot = a.r * b.r + a.g * b.g + a.b * b.b;
    return dot / (std::sqrt(a.r * a.r + a.g * a.g + a.b * a.b) *
                  std::sqrt(b.r * b.r + b.g * b.g + b.b * b.b));
}

class AssetsTest : public Harness::GameTest {
  protected:
    // The base set-up comes first; the display and graphics follow, so that each test finds the
    // atlas and backdrop surfaces ready to read.
    void SetUp() override {
        Harness::GameTest::SetUp();
        Harness::InitDisplayAndGraphics();
    }
};

TEST_F(AssetsTest, EveryTileHasInkAndTransparentCorners) {
    struct Row {
        const char* name;
        int32_t top, tiles;
    };
    for (Row row :
         {Row{"ball", BallRowY, 8}, Row{"marker", MarkerRowY, 7}, Row{"flicker", FlickerRowY, 8}})
        for (int32_t k = 0; k < row.tiles; ++k) {
            SCOPED_TRACE(std::string(row.name) + " tile " + std::to_string(k));
            const int32_t left = 40 * k;
            // 500 of a tile's 1600 pixels, a little under a third: an empty cell or a sliver of a
            // picture fails.
            EXPECT_GT(InkIn(left, row.top, 40, 40).count, 500);
            constexpr std::array<std::pair<int32_t, int32_t>, 4> corners{
                {{0, 0}, {39, 0}, {0, 39}, {39, 39}}};
            for (auto [cx, cy] : corners)
                EXPECT_EQ(atlasSurface->GetPixel(left + cx, row.top + cy), 0);
        }
    // All 1600 pixels of the 40 by 40 square must be opaque, since a single zero pixel lowers the
    // count.
    EXPECT_EQ(InkIn(GridSquareX, GridSquareY, 40, 40).count, 1600) << "grid square has holes";
    EXPECT_NE(atlasSurface->GetPixel(CursorAtlasX, CursorAtlasY), 0) << "cursor hot spot not drawn";
    EXPECT_GT(InkIn(CursorAtlasX, CursorAtlasY, 40, 40).count, 150);
}

TEST_F(AssetsTest, BallsAreDistinctAndMarkersShowTheirOwnColour) {
    // Slot 0 stays unused so that colours 1 to 7 index directly. The atlas has no such gap: colour
    // 3 is the third tile, from x = 80.
    std::array<Colour, 8> ball{}, marker{};
    for (int32_t k = 1; k <= 7; ++k) {
        ball[k] = InkIn(40 * (k - 1), BallRowY, 40, 40).mean;
        marker[k] = InkIn(40 * (k - 1), MarkerRowY, 40, 40).mean;
    }
    // b starts above a, so each of the 21 pairs is compared once and no ball with itself.
    for (int32_t a = 1; a <= 7; ++a)
        for (int32_t b = a + 1; b <= 7; ++b)
            EXPECT_GT(Distance(ball[a], ball[b]), 60.0) << "balls " << a << " and " << b;
    for (int32_t k = 1; k <= 7; ++k)
        for (int32_t other = 1; other <= 7; ++other) {
            if (other == k) continue;
            // Likeness and not Distance, because a marker may be darker or paler than its ball and
            // still show the same colour. A tie fails too.
            EXPECT_GT(Likeness(marker[k], ball[k]), Likeness(marker[k], ball[other]))
                << "marker " << k << " looks more like ball " << other;
        }
}

TEST_F(AssetsTest, WildcardFramesDifferFromEachOther) {
    for (int32_t f = 0; f < 8; ++f) {
        // The remainder makes frame 7 compare with frame 0, so the step where the animation starts
        // again is checked as well.
        int32_t next = (f + 1) % 8, changed = 0;
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 40; ++x)
                changed += atlasSurface->GetPixel(40 * f + x, FlickerRowY + y) !=
                           atlasSurface->GetPixel(40 * next + x, FlickerRowY + y);
        EXPECT_GT(changed, 150) << "frames " << f << " and " << next;
    }
}

// Each glyph is inked and centred in its own box, so a picture read from the
// wrong column shows at once; its visible pixels are never the near-black
// specks a coarse JPEG leaves round lettering.
TEST_F(AssetsTest, GlyphsSitInTheirBoxesWithoutDarkFringe) {
    struct Glyph {
        std::string name;
        int32_t left, top, w;
    };
    std::vector<Glyph> glyphs;
    // Letters take their left edge from LetterLeft and are measured 22 wide; digits stand 24
    // apart, so digit 3 starts at x = 72.
    for (int32_t n = 0; n < 26; ++n)
        glyphs.push_back({std::string("letter ") + char('a' + n), LetterLeft(n), LetterStripY, 22});
    for (int32_t d = 0; d < 10; ++d) {
        glyphs.push_back({"digit " + std::to_string(d), 24 * d, ScoreDigitsY, 24});
        glyphs.push_back({"best digit " + std::to_string(d), 24 * d, HiScoreDigitsY, 24});
    }
    for (const Glyph& g : glyphs) {
        SCOPED_TRACE(g.name);
        Ink ink = InkIn(g.left, g.top, g.w, 39);
        EXPECT_GT(ink.count, 60);
        // (w - 1) / 2 is the middle column of the box: 10.5 for a letter, 11.5 for a digit.
        EXPECT_NEAR(ink.centreX, (g.w - 1) / 2.0, 3.0);
        for (int32_t y = g.top; y < g.top + 39; ++y)
            for (int32_t x = g.left; x < g.left + g.w; ++x) {
                uint16_t v = atlasSurface->GetPixel(x, y);
                if (v == 0) continue;
                Colour c = Expand(v);
                // The three channels are added up: 0x0841 comes to about 24.5 and is a speck. An
                // ASSERT stops at the first one, where an EXPECT would report each bad pixel.
                ASSERT_GE(c.r + c.g + c.b, 40.0) << "speck at " << x << ", " << y;
            }
    }
    // Ten digits of 24 columns make the 240, so each mean is taken over its whole strip.
    Colour score = InkIn(0, ScoreDigitsY, 240, 39).mean,
           best = InkIn(0, HiScoreDigitsY, 240, 39).mean;
    EXPECT_GT(Distance(score, best), 40.0) << "best-score digits need a colour of their own";
}

TEST_F(AssetsTest, PicturesHaveTheSizesTheLoadsRead) {
    struct Size {
        const char* file;
        int32_t w, h;
    };
    for (Size s : {Size{"images/alltiles.bmp", 400, 200}, Size{"images/gameover.bmp", 237, 40},
                   Size{"images/pelloranDX.bmp", 223, 40}, Size{"images/abc.jpg", 611, 40},
                   Size{"images/123.jpg", 244, 40}, Size{"images/123b.jpg", 244, 40},
                   Size{"images/back.jpg", 800, 600}}) {
        SurfacePtr picture = Testing::LoadPictureSurface(s.file);
        EXPECT_EQ(picture->Width(), s.w) << s.file;
        EXPECT_EQ(picture->Height(), s.h) << s.file;
    }
    // The banners are inked out to their last column.
    EXPECT_GT(InkIn(GameOverBannerX + GameOverBannerW - 1, GameOverBannerY, 1, 40).count, 0);
    EXPECT_GT(InkIn(TitleBannerX + TitleBannerW - 1, TitleBannerY, 1, 40).count, 0);
    // The three columns right of the game-over banner must be empty, so a width constant that is
    // too small shows here.
    EXPECT_EQ(InkIn(GameOverBannerX + GameOverBannerW, GameOverBannerY, 3, 40).count, 0);
}

TEST_F(AssetsTest, BackdropHasNoBlackPixel) {
    // The backdrop surface starts black and the loader skips black, so a zero
    // here is a backdrop pixel that the game would show as a hole.
    for (int32_t y = 0; y < 600; ++y)
        for (int32_t x = 0; x < 800; ++x)
            ASSERT_NE(backdropSurface->GetPixel(x, y), 0) << x << ", " << y;
}

// Reads n bytes as a little-endian number, starting from the highest: 44 AC 00 00 gives 0xAC44 =
// 44100. The result holds at most four bytes, and at() throws when the range passes the end.
uint32_t Le(const std::vector<uint8_t>& bytes, size_t at, int32_t n) {
    uint32_t v = 0;
    for (int32_t i = n - 1; i >= 0; --i) v = (v << 8) | bytes.at(at + size_t(i));
    return v;
}

// The fixed offsets hold only for a plain 44-byte header, with the data chunk straight after a
// 16-byte format chunk. A file with another chunk between them fails the check for "data".
TEST(Sounds, AreShortSixteenBitMonoPcm) {
    for (const char* name : {"Appear.wav", "NoWay.wav", "gameover.wav"}) {
        SCOPED_TRACE(name);
        std::ifstream in(Harness::DataDir() + "/wavs/" + name, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        // Must stop the test: the iterator ranges below reach byte 40 unchecked. A file that
        // cannot be opened leaves the vector empty and ends here too.
        ASSERT_GT(bytes.size(), 44u);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
        EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(Le(bytes, 20, 2), 1u);  // PCM
        EXPECT_EQ(Le(bytes, 22, 2), 1u);  // mono
        uint32_t rate = Le(bytes, 24, 4);
        EXPECT_TRUE(rate == 22050 || rate == 44100) << rate;
        EXPECT_EQ(Le(bytes, 34, 2), 16u);  // bits
        EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
        uint32_t data = Le(bytes, 40, 4);
        // The samples must run exactly to the end of the file, so neither a cut-off file nor a
        // trailing chunk passes.
        EXPECT_EQ(data + 44, bytes.size());
        // Two bytes a sample and one channel: 44100 bytes at 22050 Hz last one second.
        double seconds = data / 2.0 / rate;
        EXPECT_GT(seconds, 0.05);
        EXPECT_LT(seconds, 2.0);
    }
}

}  // namespace
