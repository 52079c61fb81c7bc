// SPDX-License-Identifier: MIT
// platform_fastpath_test.cpp -- the quick copies against a plain model
//
// Copies remember what they found out about a source (its visible runs, its stretched image)
// for as long as the source is unchanged. These tests draw random sprites of every row length
// in every position and compare each result with a copy made pixel by pixel, and change the
// source in every way a surface can change between two copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/ddraw.h"
#include "platform/testing/testing.h"
#include "tests/copy_model.h"
#include "tests/harness.h"

namespace {

using namespace CopyModel;

class FastPathTest : public Harness::GameTest {};

TEST_F(FastPathTest, CopiesOfEverySizeAndPlaceMatchThePlainModel) {
    std::mt19937 rng(20240611);
    Surface atlas(160, 90, false), screen(96, 72, false);
    atlas.SetColorKey(DDCKEY_SRCBLT, DDCOLORKEY{Key, Key});
    Paint(atlas, rng);
    Paint(screen, rng);
    std::vector<uint16_t> model = Dump(screen);
    std::uniform_int_distribution<int32_t> size(1, 70), place(-40, 100), stretch(0, 3);
    for (int32_t i = 0; i < 3000; ++i) {
        const int32_t w = size(rng), h = size(rng) % 40 + 1;
        const RECT s{static_cast<int32_t>(rng() % (160 - w + 1)),
                     static_cast<int32_t>(rng() % (90 - h + 1)), 0, 0};
        const RECT src{s.left, s.top, s.left + w, s.top + h};
        const int32_t x = place(rng), y = place(rng);
        // Every fourth copy stretches, to sizes smaller and larger than the source.
        const int32_t dw = stretch(rng) == 0 ? size(rng) : w, dh = dw == w ? h : size(rng);
        const RECT dest{x, y, x + dw, y + dh};
        const bool keyed = (rng() & 3) != 0;
        ASSERT_EQ(screen.Blt(dest, &atlas, src, keyed ? DDBLT_KEYSRC : 0), DD_OK);
        ModelCopy(model, 96, 72, atlas, dest, src, keyed);
        ASSERT_EQ(Dump(screen), model)
            << "copy " << i << ": " << w << " x " << h << " from (" << src.left << ", " << src.top
            << ") to " << dw << " x " << dh << " at (" << x << ", " << y << ")"
            << (keyed ? " keyed" : "");
    }
}

// Between two identical copies the source changes; the second copy must show the change.
struct Change {
    const char* name;
    void (*apply)(Surface& source, Surface& other);
};

const Change Changes[] = {
    {"SetPixel", [](Surface& s, Surface&) { s.SetPixel(3, 2, 0x07E0); }},
    {"writing through Pixels()",
     [](Surface& s, Surface&) { s.Pixels()[2 * s.PitchPixels() + 3] = 0x07E0; }},
    {"a copy onto it",
     [](Surface& s, Surface& other) {
         other.SetPixel(0, 0, 0x07E0);
         s.BltFast(3, 2, &other, RECT{0, 0, 1, 1}, 0);
     }},
    {"a box on it",
     [](Surface& s, Surface&) {
         s.SetFillColor(0x00FF00);
         s.DrawBox(0, 0, 8, 6);
     }},
    {"another key",
     [](Surface& s, Surface&) {
         s.SetColorKey(DDCKEY_SRCBLT, {0x1234, 0x1234});
     }},
};

TEST_F(FastPathTest, ACopyAfterTheSourceChangedShowsTheChange) {
    for (const Change& change : Changes)
        for (const bool stretched : {false, true})
            for (const int32_t flags : {DDBLT_KEYSRC, 0}) {
                std::mt19937 rng(7);
                Surface source(8, 6, false), other(4, 4, false), screen(40, 30, false);
                source.SetColorKey(DDCKEY_SRCBLT, DDCOLORKEY{Key, Key});
                Paint(source, rng);
                source.SetPixel(3, 2, 0x1234);
                const RECT dest = stretched ? RECT{5, 5, 21, 17} : RECT{5, 5, 13, 11};
                const RECT src{0, 0, 8, 6};
                screen.Blt(dest, &source, src, flags);  // what it found out is kept now
                change.apply(source, other);
                screen.SetFillColor(0x808080);
                screen.DrawBox(-1, -1, 41, 31);
                std::vector<uint16_t> model = Dump(screen);
                ModelCopy(model, 40, 30, source, dest, src, flags != 0);
                screen.Blt(dest, &source, src, flags);
                EXPECT_EQ(Dump(screen), model)
                    << change.name << (stretched ? ", stretched" : "") << ", flags " << flags;
            }
}

TEST_F(FastPathTest, AFlipChangesWhatACopyFromEitherSurfaceReads) {
    Surface primary(8, 8, true);
    DirectDrawSurface7* back = primary.GetAttachedSurface(DDSCAPS2{DDSCAPS_BACKBUFFER});
    Surface screen(8, 8, false);
    primary.SetPixel(1, 1, 0xAAAA);
    back->SetPixel(1, 1, 0x5555);
    screen.Blt(RECT{0, 0, 16, 16}, back, RECT{0, 0, 8, 8}, 0);
    EXPECT_EQ(screen.GetPixel(2, 2), 0x5555);
    primary.Flip(nullptr, DDFLIP_WAIT);
    screen.Blt(RECT{0, 0, 16, 16}, back, RECT{0, 0, 8, 8}, 0);
    EXPECT_EQ(screen.GetPixel(2, 2), 0xAAAA);
}

TEST_F(FastPathTest, ASurfaceMadeWhereAnOldOneWasIsReadAfresh) {
    Surface screen(4, 4, false);
    for (const uint16_t colour : {0x1111, 0x2222, 0x3333}) {
        auto sprite = std::make_unique<Surface>(4, 4, false);
        sprite->SetColorKey(DDCKEY_SRCBLT, DDCOLORKEY{Key, Key});
        sprite->SetPixel(1, 1, colour);
        screen.BltFast(0, 0, sprite.get(), RECT{0, 0, 4, 4}, DDBLTFAST_SRCCOLORKEY);
        EXPECT_EQ(screen.GetPixel(1, 1), colour);
    }
}

}  // namespace
