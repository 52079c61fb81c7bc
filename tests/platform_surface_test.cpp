// SPDX-License-Identifier: MIT
// platform_surface_test.cpp -- copies, keys, stretching, clipping, boxes, text and the flip
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/ddraw.h"
#include "platform/error.h"
#include "platform/testing/testing.h"
#include "tests/harness.h"

namespace {

// Checks copying, stretching, clipping, drawing and flipping one pixel at a time. A test builds
// small surfaces, paints them with a known pattern, makes a call and compares what the surface
// then holds with values worked out separately. The background colour shows which pixels a call
// left alone, and numbered source pixels show where each copied pixel came from. Return codes are
// checked for copies the surface refuses, exceptions for misuse and for faults injected through
// the testing hooks.
constexpr uint16_t Paper = 0x1111;  // what a destination holds before a copy

using Surface = DirectDrawSurface7;

// Writes through SetPixel, so laying the background does not rely on the copies and boxes being
// tested.
void Fill(Surface& s, uint16_t value) {
    for (int32_t y = 0; y < s.Height(); ++y)
        for (int32_t x = 0; x < s.Width(); ++x) s.SetPixel(x, y, value);
}

// Every pixel distinct and non-black: 100 + 10 y + x.
void Number(Surface& s) {
    // The value names a position only while the surface is at most ten wide: in an eleventh
    // column, (10, 0) would give 110, the same as (0, 1). The largest surface numbered here is 7 x
    // 6, ending at 156.
    for (int32_t y = 0; y < s.Height(); ++y)
        for (int32_t x = 0; x < s.Width(); ++x)
            s.SetPixel(x, y, static_cast<uint16_t>(100 + 10 * y + x));
}

// Rows follow each other from the top, so pixel (x, y) is element y * Width() + x. The expected
// lists in the tests are written in that order.
std::vector<uint16_t> Dump(const Surface& s) {
    std::vector<uint16_t> out;
    for (int32_t y = 0; y < s.Height(); ++y)
        for (int32_t x = 0; x < s.Width(); ++x) out.push_back(s.GetPixel(x, y));
    return out;
}

// Both ends of the key are 0, so exactly one colour is transparent. A key spanning several colours
// is refused, as the last test here shows.
void KeyBlack(Surface& s) {
    s.SetColorKey(DDCKEY_SRCBLT, DDCOLORKEY{0, 0});
}

class SurfaceTest : public Harness::GameTest {};

// Column 5 and row 3 are the first ones past the edge. In a flat array five wide, a write to (5,
// 0) would land on (0, 1), so the whole surface is read again after the stray writes.
TEST_F(SurfaceTest, NewSurfaceIsBlackAndOutsideReadsAreHarmless) {
    Surface s(5, 3, false);
    for (uint16_t p : Dump(s)) EXPECT_EQ(p, 0);
    s.SetPixel(-1, 0, 7);
    s.SetPixel(5, 0, 7);
    s.SetPixel(0, 3, 7);
    EXPECT_EQ(s.GetPixel(-1, 0), 0);
    EXPECT_EQ(s.GetPixel(0, 3), 0);
    for (uint16_t p : Dump(s)) EXPECT_EQ(p, 0);
}

TEST_F(SurfaceTest, MapColourTakesGdiRedInTheLowByte) {
    struct Case {
        int32_t bgr;
        uint16_t rgb565;
    };
    // Red comes from the low byte and keeps 5 bits, green keeps 6 and blue 5; the low bits are cut
    // off, not rounded. 0x08040C has red 12, green 4 and blue 8, which become 1, 1 and 1, hence
    // 0x0821. In 0x070307 every part falls below one step and gives black. The last case shows
    // that the top byte is ignored.
    const Case cases[] = {
        {0x000000, 0x0000}, {0x0000FF, 0xF800}, {0x00FF00, 0x07E0},
        {0xFF0000, 0x001F}, {0xFFFFFF, 0xFFFF}, {0x808080, 0x8410},
        {0x070307, 0x0000}, {0x08040C, 0x0821}, {static_cast<int32_t>(0xFF000000), 0x0000},
    };
    for (const Case& c : cases) EXPECT_EQ(MapColour(c.bgr), c.rgb565) << std::hex << c.bgr;
}

TEST_F(SurfaceTest, KeyedCopiesSkipBlackAndPlainCopiesDoNot) {
    Surface src(2, 2, false);
    src.SetPixel(0, 0, 0xF800);
    src.SetPixel(1, 1, 0x07E0);  // (1, 0) and (0, 1) stay black
    KeyBlack(src);
    const std::vector<uint16_t> keyed = {0xF800, Paper, Paper, 0x07E0};
    const std::vector<uint16_t> plain = {0xF800, 0, 0, 0x07E0};
    Surface dst(2, 2, false);

    // The background is laid again before each copy, because a keyed copy leaves holes through
    // which the previous result would show.
    Fill(dst, Paper);
    EXPECT_EQ(dst.Blt(RECT{0, 0, 2, 2}, &src, RECT{0, 0, 2, 2}, DDBLT_KEYSRC), DD_OK);
    EXPECT_EQ(Dump(dst), keyed);
    Fill(dst, Paper);
    EXPECT_EQ(dst.BltFast(0, 0, &src, RECT{0, 0, 2, 2}, DDBLTFAST_SRCCOLORKEY), DD_OK);
    EXPECT_EQ(Dump(dst), keyed);
    // The source still has its key here. The key acts only when the call's flags ask for it, so
    // the black pixels are copied like the others.
    Fill(dst, Paper);
    EXPECT_EQ(dst.Blt(RECT{0, 0, 2, 2}, &src, RECT{0, 0, 2, 2}, DDBLT_WAIT), DD_OK);
    EXPECT_EQ(Dump(dst), plain);
    Fill(dst, Paper);
    EXPECT_EQ(dst.BltFast(0, 0, &src, RECT{0, 0, 2, 2}, 0), DD_OK);
    EXPECT_EQ(Dump(dst), plain);
}

// Asking for a key that was never set is an error and must not fall back to a plain copy. No
// numbered pixel equals the background, so even one copied pixel would show.
TEST_F(SurfaceTest, KeyedCopyFromASurfaceWithoutAKeyDrawsNothing) {
    Surface src(2, 2, false), dst(2, 2, false);
    Number(src);
    Fill(dst, Paper);
    EXPECT_EQ(dst.Blt(RECT{0, 0, 2, 2}, &src, RECT{0, 0, 2, 2}, DDBLT_KEYSRC), DDERR_NOCOLORKEY);
    for (uint16_t p : Dump(dst)) EXPECT_EQ(p, Paper);
}

// Stretching picks source column floor(dx * srcW / dstW): worked out by hand here.
TEST_F(SurfaceTest, StretchPicksNearestSourcePixels) {
    Surface src(3, 2, false);
    Number(src);  // row 0: 100 101 102, row 1: 110 111 112
    Surface dst(7, 3, false);
    // Column 3 takes source column 3 * 3 / 7 = 1 and column 5 takes 5 * 3 / 7 = 2. Row 2 takes
    // source row 2 * 2 / 3 = 1.
    EXPECT_EQ(dst.Blt(RECT{0, 0, 7, 3}, &src, RECT{0, 0, 3, 2}, 0), DD_OK);
    // columns: 0 0 0 1 1 2 2; rows: 0 0 1
    const std::vector<uint16_t> grown = {100, 100, 100, 101, 101, 102, 102, 100, 100, 100, 101,
                                         101, 102, 102, 110, 110, 110, 111, 111, 112, 112};
    EXPECT_EQ(Dump(dst), grown);

    Surface wide(5, 1, false);
    Number(wide);  // 100..104
    Surface small(2, 1, false);
    // Column 1 takes 1 * 5 / 2 = 2, hence 102. Sampling at pixel centres would give 101 and 103
    // instead, so this also pins down the rounding.
    EXPECT_EQ(small.Blt(RECT{0, 0, 2, 1}, &wide, RECT{0, 0, 5, 1}, 0), DD_OK);
    EXPECT_EQ(Dump(small), (std::vector<uint16_t>{100, 102}));
    // A source rectangle not at the origin is offset, not re-based.
    EXPECT_EQ(small.Blt(RECT{0, 0, 2, 1}, &wide, RECT{1, 0, 4, 1}, 0), DD_OK);
    // The source is three wide and starts at column 1: column 1 of the result takes 1 + 1 * 3 / 2
    // = 2.
    EXPECT_EQ(Dump(small), (std::vector<uint16_t>{101, 102}));
}

TEST_F(SurfaceTest, StretchedKeyedCopyHonoursTheKey) {
    Surface src(2, 2, false);
    src.SetPixel(0, 0, 0xF800);
    src.SetPixel(1, 0, 0x001F);
    src.SetPixel(1, 1, 0x07E0);  // (0, 1) black
    KeyBlack(src);
    Surface dst(4, 4, false);
    Fill(dst, Paper);
    // The key is tested on the source pixel that was picked, so the one black pixel at (0, 1)
    // leaves a 2 x 2 hole in columns 0 and 1 of rows 2 and 3.
    EXPECT_EQ(dst.Blt(RECT{0, 0, 4, 4}, &src, RECT{0, 0, 2, 2}, DDBLT_KEYSRC), DD_OK);
    const std::vector<uint16_t> expected = {0xF800, 0xF800, 0x001F, 0x001F, 0xF800, 0xF800,
                                            0x001F, 0x001F, Paper,  Paper,  0x07E0, 0x07E0,
                                            Paper,  Paper,  0x07E0, 0x07E0};
    EXPECT_EQ(Dump(dst), expected);

    // The grow-in's shrinking copy: 39 x 39 into 9 x 9, keyed.
    Surface ball(39, 39, false);
    // A white 19 x 19 square in the middle of a black sprite: the black border must vanish through
    // the key.
    for (int32_t y = 10; y < 29; ++y)
        for (int32_t x = 10; x < 29; ++x) ball.SetPixel(x, y, 0xFFFF);
    KeyBlack(ball);
    Surface screen(20, 20, false);
    Fill(screen, Paper);
    EXPECT_EQ(screen.Blt(RECT{5, 5, 14, 14}, &ball, RECT{0, 0, 39, 39}, DDBLT_KEYSRC), DD_OK);
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 20; ++x) {
            const bool inside = x >= 5 && x < 14 && y >= 5 && y < 14;
            // The nine columns pick source columns 0, 4, 8, 13, 17, 21, 26, 30 and 34. Only the
            // fourth to seventh fall in the white part, so white shows at 8 to 11 in both
            // directions. Outside the target rectangle these numbers mean nothing, and the inside
            // test discards them.
            const int32_t sx = (x - 5) * 39 / 9, sy = (y - 5) * 39 / 9;
            const bool white = inside && sx >= 10 && sx < 29 && sy >= 10 && sy < 29;
            EXPECT_EQ(screen.GetPixel(x, y), white ? 0xFFFF : Paper) << x << "," << y;
        }
}

TEST_F(SurfaceTest, BadSourceRectangleDrawsNothingAndReturnsAnError) {
    Surface src(4, 4, false), dst(6, 6, false);
    Number(src);
    KeyBlack(src);
    // Unlike a destination, a source rectangle is never clipped: reaching one pixel past the 4 x 4
    // source refuses the whole copy. In the last entry the width is 2^32 - 1, which wraps to -1 in
    // 32 bits.
    const RECT bad[] = {
        {-1, 0, 2, 2},
        {0, -1, 2, 2},
        {0, 0, 5, 2},
        {0, 0, 2, 5},  // partly outside
        {10, 10, 12, 12},
        {-8, -8, -4, -4},  // wholly outside
        {2, 2, 2, 3},
        {2, 2, 3, 2},
        {3, 1, 1, 2},
        {1, 3, 2, 1},  // empty, negative
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
    };
    // One background serves all the calls below, since none of them may draw. The single
    // comparison at the end therefore covers every one of them.
    Fill(dst, Paper);
    for (const RECT& r : bad) {
        SCOPED_TRACE(std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                     std::to_string(r.right) + "," + std::to_string(r.bottom));
        EXPECT_NE(dst.Blt(RECT{0, 0, 2, 2}, &src, r, 0), DD_OK);
        EXPECT_NE(dst.Blt(RECT{0, 0, 6, 6}, &src, r, DDBLT_KEYSRC), DD_OK);
        EXPECT_NE(dst.BltFast(1, 1, &src, r, 0), DD_OK);
        EXPECT_NE(dst.BltFast(0, 0, &src, r, DDBLTFAST_SRCCOLORKEY), DD_OK);
    }
    EXPECT_EQ(dst.Blt(RECT{0, 0, 2, 2}, nullptr, RECT{0, 0, 2, 2}, 0), DDERR_INVALIDPARAMS);
    EXPECT_EQ(dst.BltFast(0, 0, nullptr, RECT{0, 0, 2, 2}, 0), DDERR_INVALIDPARAMS);
    EXPECT_NE(dst.Blt(RECT{3, 3, 3, 5}, &src, RECT{0, 0, 2, 2}, 0), DD_OK);  // empty destination
    // The right edge lies left of the left edge; corners are not swapped for copies, as they are
    // for DrawBox.
    EXPECT_NE(dst.Blt(RECT{3, 3, 1, 5}, &src, RECT{0, 0, 2, 2}, 0), DD_OK);
    for (uint16_t p : Dump(dst)) EXPECT_EQ(p, Paper);
}

TEST_F(SurfaceTest, DestinationIsClippedAtEveryEdge) {
    Surface src(3, 3, false), dst(5, 4, false);
    Number(src);
    struct Case {
        const char* edge;
        int32_t x, y;
    };
    // At "top-left" the source pixel (1, 1), numbered 111, must land on (0, 0). The two "off"
    // cases and the "far" cases leave nothing visible.
    const Case cases[] = {
        {"left", -2, 1},
        {"top", 1, -2},
        {"right", 4, 0},
        {"bottom", 0, 3},
        {"top-left", -1, -1},
        {"bottom-right", 3, 2},
        {"all round", -1, -1},
        {"off left", -3, 0},
        {"off below", 0, 4},
        {"far away", INT_MAX, INT_MAX},
        {"far before", INT_MIN, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        const bool allRound = std::string(c.edge) == "all round";
        // The 7 x 6 source placed at (-1, -1) sticks out of the 5 x 4 destination by one pixel on
        // each side, so all four edges clip in a single copy.
        const int32_t w = allRound ? 7 : 3, h = allRound ? 6 : 3;
        Surface big(7, 6, false);
        Number(big);
        Surface& from = allRound ? big : src;
        // The first pass uses BltFast and the second an unscaled Blt of the same size. Both must
        // give the same pixels.
        for (int pass = 0; pass < 2; ++pass) {
            Fill(dst, Paper);
            // The far corner is added up in 64 bits because INT_MAX + 3 would overflow a signed
            // int.
            const int32_t result =
                pass == 0
                    ? dst.BltFast(c.x, c.y, &from, RECT{0, 0, w, h}, 0)
                    : dst.Blt(RECT{c.x, c.y, static_cast<int32_t>(static_cast<int64_t>(c.x) + w),
                                   static_cast<int32_t>(static_cast<int64_t>(c.y) + h)},
                              &from, RECT{0, 0, w, h}, 0);
            if (c.x > INT_MAX - w || c.y > INT_MAX - h) continue;  // no such Blt rectangle
            // A copy clipped away completely still succeeds; only a bad rectangle or source is an
            // error.
            EXPECT_EQ(result, DD_OK);
            for (int32_t y = 0; y < dst.Height(); ++y)
                for (int32_t x = 0; x < dst.Width(); ++x) {
                    // With the position at INT_MIN the difference is 2^31 or more, which does not
                    // fit in 32 bits.
                    const int64_t sx = static_cast<int64_t>(x) - c.x,
                                  sy = static_cast<int64_t>(y) - c.y;
                    const bool inside = sx >= 0 && sx < w && sy >= 0 && sy < h;
                    const uint16_t want =
                        inside ? from.GetPixel(static_cast<int32_t>(sx), static_cast<int32_t>(sy))
                               : Paper;
                    EXPECT_EQ(dst.GetPixel(x, y), want)
                        << "pass " << pass << " at " << x << "," << y;
                }
        }
    }
}

// A clipped stretch shows exactly what the unclipped stretch shows on the same pixels.
TEST_F(SurfaceTest, ClippedStretchMatchesTheUnclippedCopy) {
    Surface src(5, 4, false);
    Number(src);
    KeyBlack(src);
    // Numbered pixels are never black, so this one is the only pixel the key can remove. It is
    // drawn as black without the key flag and left as background with it.
    src.SetPixel(2, 1, 0);
    const RECT rects[] = {{-7, -3, 6, 9}, {2, 3, 17, 11}, {-20, 4, 9, 7}, {-1, -1, 3, 2}};
    for (const RECT& r : rects) {
        for (int32_t flags : {0, DDBLT_KEYSRC}) {
            Surface whole(60, 60, false), clipped(8, 8, false);
            Fill(whole, Paper);
            Fill(clipped, Paper);
            // The leftmost rectangle starts at -20 and the widest reach to the right is 17.
            // Shifted by 25 they span 5 to 42, inside the 60 wide surface, so the reference copy
            // is not clipped.
            const int32_t o = 25;  // where the clipped surface's origin sits on the whole one
            ASSERT_EQ(whole.Blt(RECT{r.left + o, r.top + o, r.right + o, r.bottom + o}, &src,
                                RECT{0, 0, 5, 4}, flags),
                      DD_OK);
            // Clipping must not change the scale. For the rectangle starting at -7 and 13 wide,
            // visible column 0 is offset 7 and takes source column 7 * 5 / 13 = 2; scaling from
            // the clipped edge would start again at column 0.
            ASSERT_EQ(clipped.Blt(r, &src, RECT{0, 0, 5, 4}, flags), DD_OK);
            for (int32_t y = 0; y < 8; ++y)
                for (int32_t x = 0; x < 8; ++x)
                    EXPECT_EQ(clipped.GetPixel(x, y), whole.GetPixel(x + o, y + o))
                        << r.left << "," << r.top << " flags " << flags << " at " << x << "," << y;
        }
    }
}

TEST_F(SurfaceTest, HugeStretchedDestinationStaysInsideTheSurface) {
    Surface src(2, 2, false), dst(4, 4, false);
    Number(src);
    // Width and products need 64 bits: the offset 2^31 times the source width 2 is already 2^32,
    // and dividing by 2^32 - 1 gives 1.
    EXPECT_EQ(dst.Blt(RECT{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, &src, RECT{0, 0, 2, 2}, 0), DD_OK);
    // Offset 2^31 of a 2^32 - 1 wide rectangle lies just past its middle: column 1, row 1.
    for (uint16_t p : Dump(dst)) EXPECT_EQ(p, 111);
    // This rectangle is 2^31 wide and the visible offsets are only 1 to 4, so each one divides
    // down to source column 0 and row 0.
    EXPECT_EQ(dst.Blt(RECT{-1, -1, INT_MAX, INT_MAX}, &src, RECT{0, 0, 2, 2}, 0), DD_OK);
    for (uint16_t p : Dump(dst)) EXPECT_EQ(p, 100);
}

TEST_F(SurfaceTest, OverlappingCopyWithinOneSurfaceUsesThePixelsBeforeTheCopy) {
    Surface s(4, 1, false);
    Number(s);  // 100 101 102 103
    // Copying in place from left to right would read pixels already overwritten and smear 100 over
    // the whole row.
    EXPECT_EQ(s.BltFast(1, 0, &s, RECT{0, 0, 3, 1}, 0), DD_OK);
    EXPECT_EQ(Dump(s), (std::vector<uint16_t>{100, 100, 101, 102}));
    Number(s);
    // Source columns 1 and 2 are doubled onto the row they come from: the offsets give 0, 0, 1, 1.
    EXPECT_EQ(s.Blt(RECT{0, 0, 4, 1}, &s, RECT{1, 0, 3, 1}, 0), DD_OK);
    EXPECT_EQ(Dump(s), (std::vector<uint16_t>{101, 101, 102, 102}));
}

TEST_F(SurfaceTest, FlipExchangesFrontAndBack) {
    Surface primary(3, 2, true);
    DirectDrawSurface7* back = primary.GetAttachedSurface(DDSCAPS2{DDSCAPS_BACKBUFFER});
    ASSERT_NE(back, nullptr);
    // Only the back buffer gets a key, so the checks after the flip can tell whether the key moves
    // with the pixels or stays with the surface.
    KeyBlack(*back);
    Fill(primary, 0x0AAA);
    Fill(*back, 0x0BBB);
    std::vector<uint16_t> shown;
    Testing::SetFlipHook([&](const DirectDrawSurface7& front) { shown = Dump(front); });

    primary.Flip(nullptr, DDFLIP_WAIT);
    EXPECT_EQ(Testing::FlipCount(), 1u);
    EXPECT_EQ(shown, std::vector<uint16_t>(6, 0x0BBB));
    for (uint16_t p : Dump(primary)) EXPECT_EQ(p, 0x0BBB);
    for (uint16_t p : Dump(*back)) EXPECT_EQ(p, 0x0AAA);  // the older frame
    // The pixels change places but the surface objects do not, so a pointer to the back buffer
    // stays good across flips.
    EXPECT_EQ(primary.GetAttachedSurface(DDSCAPS2{DDSCAPS_BACKBUFFER}), back);
    EXPECT_TRUE(back->HasColorKey());  // the key stays with the back buffer
    EXPECT_FALSE(primary.HasColorKey());

    // Naming the back buffer does the same as passing null. The second flip brings the first
    // picture to the front again.
    primary.Flip(back, DDFLIP_WAIT);
    EXPECT_EQ(Testing::FlipCount(), 2u);
    EXPECT_EQ(shown, std::vector<uint16_t>(6, 0x0AAA));

    Surface plain(3, 2, false);
    EXPECT_THROW(plain.Flip(nullptr, DDFLIP_WAIT), PelloranError);
    EXPECT_THROW(plain.GetAttachedSurface(DDSCAPS2{DDSCAPS_BACKBUFFER}), PelloranError);
    // A surface that is not the primary's own back buffer is refused as a flip target.
    EXPECT_THROW(primary.Flip(&plain, DDFLIP_WAIT), PelloranError);
}

TEST_F(SurfaceTest, DrawBoxFillsAndOutlinesWithExclusiveFarCorner) {
    struct Case {
        const char* name;
        int32_t x1, y1, x2, y2;
        int32_t fore;
    };
    const Case cases[] = {
        {"in order, default outline", 2, 3, 7, 8, -1},
        {"corners swapped", 7, 8, 2, 3, -1},
        {"blue outline", 2, 3, 7, 8, 0xFF0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface box(10, 10, false);
        Fill(box, Paper);
        box.SetFillColor(0x0000FF);
        // A negative colour in the table means the outline colour is left unset, and a new surface
        // then outlines in black.
        if (c.fore >= 0) box.SetForeColor(c.fore);
        box.DrawBox(c.x1, c.y1, c.x2, c.y2);
        const uint16_t outline = c.fore >= 0 ? MapColour(c.fore) : 0;
        for (int32_t y = 0; y < 10; ++y)
            for (int32_t x = 0; x < 10; ++x) {
                uint16_t want = Paper;
                // Corners 2 and 7 paint columns 2 to 6: the far corner is left out, and the
                // outline lies inside the box on its first and last rows and columns.
                if (x >= 2 && x < 7 && y >= 3 && y < 8)
                    want = (x == 2 || x == 6 || y == 3 || y == 7) ? outline : 0xF800;
                EXPECT_EQ(box.GetPixel(x, y), want) << x << "," << y;
            }
    }

    // Clipped at the top-left: only the far edges of the outline are on the surface.
    Surface clipped(4, 4, false);
    Fill(clipped, Paper);
    clipped.SetFillColor(0x00FF00);
    // The box covers -3 to 2. Its left and top outline are off the surface, its right and bottom
    // outline lie at 2, and row and column 3 stay untouched.
    clipped.DrawBox(-3, -3, 3, 3);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) {
            const uint16_t want = (x == 3 || y == 3) ? Paper : (x == 2 || y == 2) ? 0 : 0x07E0;
            EXPECT_EQ(clipped.GetPixel(x, y), want) << x << "," << y;
        }
    clipped.DrawBox(INT_MIN, INT_MIN, INT_MAX, INT_MAX);  // everything visible is interior
    for (uint16_t p : Dump(clipped)) EXPECT_EQ(p, 0x07E0);
    clipped.DrawBox(2, 2, 2, 2);  // empty
    for (uint16_t p : Dump(clipped)) EXPECT_EQ(p, 0x07E0);
}

TEST_F(SurfaceTest, DrawTextWritesOnlyTheForeColourBelowRightOfItsCorner) {
    Surface s(200, 40, false);
    Fill(s, Paper);
    s.SetForeColor(0x0000FF);
    s.DrawText(5, 7, "ABC 123", false);
    // The glyph shapes are not compared, only their colour, their bounds and a minimum amount of
    // ink. Without that minimum, text that drew nothing would pass the loop.
    int32_t ink = 0;
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 200; ++x) {
            const uint16_t p = s.GetPixel(x, y);
            if (p == Paper) continue;
            EXPECT_EQ(p, 0xF800) << x << "," << y;
            EXPECT_GE(x, 5);
            EXPECT_GE(y, 7);
            EXPECT_LT(y, 7 + 24);
            ++ink;
        }
    EXPECT_GT(ink, 40);

    Surface edge(20, 10, false);
    edge.SetForeColor(0xFFFFFF);
    edge.DrawText(-6, -8, "Wide text past every edge", false);
    // Starting two below INT_MAX, adding a glyph's width in 32 bits would overflow.
    edge.DrawText(INT_MAX - 2, INT_MIN, "far", false);
    edge.DrawText(3, 3, "", false);
    for (uint16_t p : Dump(edge)) EXPECT_TRUE(p == 0 || p == 0xFFFF);
}

TEST_F(SurfaceTest, FaultHookSeesEveryOperationAndCanFailIt) {
    Surface a(4, 4, false), b(4, 4, false);
    std::vector<std::string> seen;
    // The name is recorded before the throw, so a refused operation is listed too. For a copy the
    // hook receives the destination: the first Blt only reads from a and goes through, the second
    // writes to a and fails.
    Testing::SetFaultHook([&](const char* op, const DirectDrawSurface7* s) {
        seen.push_back(op);
        if (std::string(op) == "Blt" && s == &a) throw PelloranError("Blt: display lost");
    });
    EXPECT_EQ(b.Blt(RECT{0, 0, 4, 4}, &a, RECT{0, 0, 4, 4}, 0), DD_OK);
    EXPECT_THROW(a.Blt(RECT{0, 0, 4, 4}, &b, RECT{0, 0, 4, 4}, 0), PelloranError);
    b.BltFast(0, 0, &a, RECT{0, 0, 4, 4}, 0);
    KeyBlack(b);
    b.SetFillColor(0);
    b.DrawBox(0, 0, 2, 2);
    b.SetForeColor(0);
    b.DrawText(0, 0, "x", false);
    // Each call is reported once under its own name; BltFast and DrawBox do not show up as a Blt
    // as well.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"Blt", "Blt", "BltFast", "SetColorKey", "SetFillColor",
                                        "DrawBox", "SetForeColor", "DrawText"}));
}

TEST_F(SurfaceTest, UnsupportedKeysAndSizesAreRunTimeErrors) {
    Surface s(2, 2, false);
    EXPECT_THROW(s.SetColorKey(DDCKEY_SRCBLT, DDCOLORKEY{0, 5}), PelloranError);
    EXPECT_THROW(s.SetColorKey(0, DDCOLORKEY{0, 0}), PelloranError);
    // A refused key leaves the surface without one, not with part of it set.
    EXPECT_FALSE(s.HasColorKey());
    EXPECT_THROW(Surface(0, 4, false), PelloranError);
    EXPECT_THROW(Surface(4, -1, false), PelloranError);
}

}  // namespace
