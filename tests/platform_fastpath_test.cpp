// platform_fastpath_test.cpp -- the quick copies and the frame conversion against a plain model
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
#include "platform/testing.h"
#include "tests/harness.h"

namespace {

using Surface = DirectDrawSurface7;

constexpr uint16_t Key = 0;

std::vector<uint16_t> Dump(Surface& s) {
    std::vector<uint16_t> out;
    for (int32_t y = 0; y < s.Height(); ++y)
        for (int32_t x = 0; x < s.Width(); ++x) out.push_back(s.GetPixel(x, y));
    return out;
}

// The copy rules pixel by pixel: nearest neighbour from the unclipped rectangles, the
// source's key skipped, the destination clipped to its surface. pixelAt(x, y) reads the source.
template <typename Read>
void ModelCopyWith(std::vector<uint16_t>& dst, int32_t dstW, int32_t dstH, Read pixelAt,
                   uint16_t key, const RECT& d, const RECT& s, bool keyed) {
    const int64_t dw = d.right - d.left, dh = d.bottom - d.top;
    const int64_t sw = s.right - s.left, sh = s.bottom - s.top;
    for (int64_t y = std::max<int64_t>(d.top, 0); y < std::min<int64_t>(d.bottom, dstH); ++y)
        for (int64_t x = std::max<int64_t>(d.left, 0); x < std::min<int64_t>(d.right, dstW); ++x) {
            const int64_t sx = s.left + (x - d.left) * sw / dw;
            const int64_t sy = s.top + (y - d.top) * sh / dh;
            const uint16_t p = pixelAt(static_cast<int32_t>(sx), static_cast<int32_t>(sy));
            if (!keyed || p != key) dst[static_cast<size_t>(y * dstW + x)] = p;
        }
}

void ModelCopy(std::vector<uint16_t>& dst, int32_t dstW, int32_t dstH, Surface& src, const RECT& d,
               const RECT& s, bool keyed) {
    ModelCopyWith(
        dst, dstW, dstH, [&](int32_t x, int32_t y) { return src.GetPixel(x, y); }, src.ColorKey(),
        d, s, keyed);
}

// A box pixel by pixel: the fore colour on its outermost ring, the fill inside, clipped.
void ModelBox(std::vector<uint16_t>& dst, int32_t dstW, int32_t dstH, const RECT& r, uint16_t fill,
              uint16_t fore) {
    for (int32_t y = std::max(r.top, 0); y < std::min(r.bottom, dstH); ++y)
        for (int32_t x = std::max(r.left, 0); x < std::min(r.right, dstW); ++x) {
            const bool ring = y == r.top || y == r.bottom - 1 || x == r.left || x == r.right - 1;
            dst[static_cast<size_t>(y * dstW + x)] = ring ? fore : fill;
        }
}

// Sprites as the game's look: runs of colour and of key on every row, some rows all key,
// some all colour.
void Paint(Surface& s, std::mt19937& rng) {
    std::uniform_int_distribution<int> kind(0, 5), run(1, 12), colour(1, 0xFFFF);
    for (int32_t y = 0; y < s.Height(); ++y) {
        const int k = kind(rng);
        for (int32_t x = 0; x < s.Width();) {
            const int32_t n = run(rng);
            const bool visible = k == 0 ? false : k == 1 ? true : (rng() & 1) != 0;
            for (int32_t i = 0; i < n && x < s.Width(); ++i, ++x)
                s.SetPixel(x, y, visible ? static_cast<uint16_t>(colour(rng)) : Key);
        }
    }
}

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

// What a frame draws after its backdrop, in order: a sprite of the atlas (stretched when its
// destination has another size), a box, or a part of the layer, itself drawn frame by frame.
struct Item {
    enum class Kind { Sprite, Box, FromLayer } kind;
    RECT dest, src;
    int32_t fill;
};

constexpr int32_t AtlasW = 160, AtlasH = 90, LayerW = 48, LayerH = 36, ScreenW = 96, ScreenH = 72;
constexpr int32_t Fore = 0x203040;

Item RandomItem(std::mt19937& rng, bool fromLayerToo, int32_t width, int32_t height) {
    const auto in = [&](int32_t lo, int32_t hi) {
        return lo + static_cast<int32_t>(rng() % (hi - lo + 1));
    };
    const int kind = in(0, fromLayerToo ? 2 : 1);
    const int32_t sourceW = kind == 2 ? LayerW : AtlasW, sourceH = kind == 2 ? LayerH : AtlasH;
    const int32_t w = in(1, 30), h = in(1, 20), x = in(-10, width), y = in(-10, height);
    const int32_t sx = in(0, sourceW - w), sy = in(0, sourceH - h);
    const bool stretched = in(0, 3) == 0;
    const int32_t dw = stretched ? in(1, 40) : w, dh = stretched ? in(1, 40) : h;
    return Item{static_cast<Item::Kind>(kind), RECT{x, y, x + dw, y + dh},
                RECT{sx, sy, sx + w, sy + h}, static_cast<int32_t>(rng() & 0xFFFFFF)};
}

// Mostly the same frame again; now and then one thing drawn differently, added or left out.
void Vary(std::vector<Item>& items, std::mt19937& rng, bool fromLayerToo, int32_t w, int32_t h) {
    if (rng() % 5 != 0) return;
    const size_t at = items.empty() ? 0 : rng() % items.size();
    switch (rng() % 3) {
        case 0:
            if (!items.empty()) items[at] = RandomItem(rng, fromLayerToo, w, h);
            break;
        case 1:
            items.insert(items.begin() + static_cast<std::ptrdiff_t>(at),
                         RandomItem(rng, fromLayerToo, w, h));
            break;
        default:
            if (!items.empty()) items.erase(items.begin() + static_cast<std::ptrdiff_t>(at));
    }
}

TEST_F(FastPathTest, FramesDrawnAgainMatchThePlainModel) {
    std::mt19937 rng(20261220);
    Surface atlas(AtlasW, AtlasH, false), backdrop(50, 40, false), primary(ScreenW, ScreenH, true);
    atlas.SetColorKey(DDCKEY_SRCBLT, DDCOLORKEY{Key, Key});
    Paint(atlas, rng);
    Paint(backdrop, rng);
    auto layer = std::make_unique<Surface>(LayerW, LayerH, false);
    Surface& back = *primary.GetAttachedSurface(DDSCAPS2{DDSCAPS_BACKBUFFER});
    std::vector<uint16_t> layerModel(LayerW * LayerH, 0), front(ScreenW * ScreenH, 0),
        backModel = front;
    std::vector<Item> layerItems, backItems;
    for (int i = 0; i < 6; ++i) layerItems.push_back(RandomItem(rng, false, LayerW, LayerH));
    for (int i = 0; i < 12; ++i) backItems.push_back(RandomItem(rng, true, ScreenW, ScreenH));

    const uint64_t runBefore = Headless::DrawingCallsRun();
    uint64_t made = 0;
    // Now and then, between two calls: a pixel read back, the atlas changed, a pixel written.
    const auto disturb = [&](Surface& target, std::vector<uint16_t>& model, int32_t w, int32_t h) {
        const int32_t x = static_cast<int32_t>(rng() % w), y = static_cast<int32_t>(rng() % h);
        const auto v = static_cast<uint16_t>(rng());
        switch (rng() % 150) {
            case 0:
                ASSERT_EQ(target.GetPixel(x, y), model[static_cast<size_t>(y * w + x)]);
                break;
            case 1:
                atlas.SetPixel(x, y, v);
                break;
            case 2:
                target.SetPixel(x, y, v);
                model[static_cast<size_t>(y * w + x)] = v;
                break;
            default:
                break;
        }
    };
    // One call of a frame onto target: its backdrop first, then its items.
    const auto drawStep = [&](Surface& target, std::vector<uint16_t>& model, int32_t w, int32_t h,
                              const std::vector<Item>& items, size_t step) {
        ++made;
        if (step == 0) {
            const RECT all{0, 0, w, h}, whole{0, 0, 50, 40};
            target.Blt(all, &backdrop, whole, DDBLT_WAIT);
            ModelCopy(model, w, h, backdrop, all, whole, false);
            return;
        }
        disturb(target, model, w, h);
        const Item& item = items[step - 1];
        const RECT& d = item.dest;
        const bool sameSize = d.right - d.left == item.src.right - item.src.left &&
                              d.bottom - d.top == item.src.bottom - item.src.top;
        switch (item.kind) {
            case Item::Kind::Sprite:
                if (sameSize)
                    target.BltFast(d.left, d.top, &atlas, item.src, DDBLTFAST_SRCCOLORKEY);
                else
                    target.Blt(d, &atlas, item.src, DDBLT_KEYSRC);
                ModelCopy(model, w, h, atlas, d, item.src, true);
                break;
            case Item::Kind::Box:
                target.SetFillColor(item.fill);
                target.SetForeColor(Fore);
                target.DrawBox(d.left, d.top, d.right, d.bottom);
                ModelBox(model, w, h, d, MapColour(item.fill), MapColour(Fore));
                break;
            case Item::Kind::FromLayer:
                target.Blt(d, layer.get(), item.src, 0);
                ModelCopyWith(
                    model, w, h,
                    [&](int32_t x, int32_t y) {
                        return layerModel[static_cast<size_t>(y * LayerW + x)];
                    },
                    Key, d, item.src, false);
                break;
        }
    };

    for (int frame = 0; frame < 480; ++frame) {
        // The layer is drawn now and then, before the back buffer, after it or call by call
        // between the back buffer's calls. Drawing it, even the same again, gives it a new
        // version, and the copies from it are new calls.
        const int layerTurn = frame % 12 == 0 ? 1 + frame / 12 % 3 : 0;
        if (layerTurn) Vary(layerItems, rng, false, LayerW, LayerH);
        Vary(backItems, rng, true, ScreenW, ScreenH);
        const size_t layerSteps = layerTurn ? layerItems.size() + 1 : 0;
        const size_t backSteps = backItems.size() + 1;
        const auto layerStep = [&](size_t i) {
            drawStep(*layer, layerModel, LayerW, LayerH, layerItems, i);
        };
        const auto backStep = [&](size_t i) {
            drawStep(back, backModel, ScreenW, ScreenH, backItems, i);
        };
        if (layerTurn == 1)
            for (size_t i = 0; i < layerSteps; ++i) layerStep(i);
        // Now and then the layer goes away while the back buffer has yet to read it.
        const size_t replaceAt = rng() % 30 == 0 ? rng() % backSteps : backSteps;
        for (size_t i = 0; i < backSteps; ++i) {
            backStep(i);
            if (layerTurn == 2 && i < layerSteps) layerStep(i);
            if (i == replaceAt) {
                layer.reset();
                layer = std::make_unique<Surface>(LayerW, LayerH, false);
                std::fill(layerModel.begin(), layerModel.end(), 0);
            }
        }
        if (layerTurn == 2)
            for (size_t i = backSteps; i < layerSteps; ++i) layerStep(i);
        if (layerTurn == 3)
            for (size_t i = 0; i < layerSteps; ++i) layerStep(i);
        primary.Flip(nullptr, DDFLIP_WAIT);
        std::swap(front, backModel);
        ASSERT_EQ(Dump(primary), front) << "frame " << frame;
        if (rng() % 10 == 0) {
            ASSERT_EQ(Dump(back), backModel) << "frame " << frame;
        }
    }
    // Many calls were not run: the frames drawn again were recognised.
    EXPECT_LT(Headless::DrawingCallsRun() - runBefore, made * 2 / 3);
}

TEST_F(FastPathTest, FrameConversionMatchesThePixelFormula) {
    EXPECT_TRUE(FrameConversionIsExact());
}

}  // namespace
