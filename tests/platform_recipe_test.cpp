// SPDX-License-Identifier: MIT
// platform_recipe_test.cpp -- frames drawn again: counted calls against the plain model, a copy
// within one surface in the middle of one, and the end of the process in the middle of one
#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/ddraw.h"
#include "platform/error.h"
#include "platform/testing/testing.h"
#include "render/scene.h"
#include "tests/copy_model.h"
#include "tests/harness.h"

namespace {

using namespace CopyModel;

class RecipeTest : public Harness::GameTest {};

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

TEST_F(RecipeTest, FramesDrawnAgainMatchThePlainModel) {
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

    const uint64_t runBefore = Testing::DrawingCallsRun();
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
    EXPECT_LT(Testing::DrawingCallsRun() - runBefore, made * 2 / 3);
}

// The second frame's backdrop is only counted, so the surface still shows the first frame's
// sprite; the copy within the surface must read the backdrop that the calls so far left there.
TEST_F(RecipeTest, ACopyWithinOneSurfaceInAFrameDrawnAgainReadsTheCallsSoFar) {
    Surface backdrop(4, 4, false), sprite(2, 2, false), target(4, 4, false);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) backdrop.SetPixel(x, y, 0x1111);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 2; ++x) sprite.SetPixel(x, y, 0x2222);
    const auto frameStart = [&] {
        target.Blt(RECT{0, 0, 4, 4}, &backdrop, RECT{0, 0, 4, 4}, 0);
        target.BltFast(0, 0, &sprite, RECT{0, 0, 2, 2}, 0);
    };
    frameStart();
    const uint64_t run = Testing::DrawingCallsRun();
    frameStart();
    EXPECT_EQ(Testing::DrawingCallsRun(), run) << "the frame was not drawn again";
    target.Blt(RECT{0, 0, 4, 4}, &backdrop, RECT{0, 0, 4, 4}, 0);
    target.BltFast(2, 2, &target, RECT{0, 0, 2, 2}, 0);
    EXPECT_EQ(target.GetPixel(0, 0), 0x1111);
    EXPECT_EQ(target.GetPixel(3, 3), 0x1111);
}

// A run-time error in the middle of a frame drawn again leaves the back buffer behind its calls,
// reading the atlas and the backdrop. The process then ends as it does when such an error leaves
// Main: the report, and everything of ours with a lifetime of its own ending before the game's
// surfaces, whose ends must read nothing that has gone.
TEST(RecipeEndTest, ARunTimeErrorInAFrameDrawnAgainEndsTheProcessCleanly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Harness::FreshProcess();
            Harness::InitDisplayAndGraphics();
            MainM::PresentFrame();
            MainM::PresentFrame();
            const uint64_t run = Testing::DrawingCallsRun();
            int32_t copies = 0;
            Testing::SetFaultHook([&copies](const char* operation, const DirectDrawSurface7*) {
                if (std::string(operation) == "Blt" && ++copies == 100)
                    throw PelloranError("Blt: the display went away");
            });
            try {
                MainM::PresentFrame();
            } catch (const std::exception& e) {
                if (Testing::DrawingCallsRun() == run) ReportFatalError(e.what());
            }
            std::exit(1);
        },
        testing::ExitedWithCode(1), "^pelloran: Blt: the display went away\n$");
}

}  // namespace
