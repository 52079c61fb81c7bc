// SPDX-License-Identifier: MIT
// render_golden_test.cpp -- one fixed frame from the committed pictures, compared pixel for pixel
//
// PELLORAN_UPDATE_GOLDEN=1 rewrites tests/golden/live_scene.png from the current
// code and pictures, and docs/screenshot.png for the README. Do that whenever the
// artwork changes, and look at both pictures before committing them.
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "model/mainm.h"
#include "model/random.h"
#include "platform/system.h"
#include "platform/testing/testing.h"
#include "render/directx.h"
#include "render/scene.h"
#include "tests/harness.h"

using namespace MainM;

namespace {

namespace fs = std::filesystem;

// The Windows build reads no PNG: it compares with a BMP of the same pixels made from it.
#ifdef PELLORAN_GOLDEN_FRAME
const std::string GoldenPath = PELLORAN_GOLDEN_FRAME;
#else
const std::string GoldenPath = std::string(PELLORAN_SOURCE_DIR) + "/tests/golden/live_scene.png";
#endif
const std::string ScreenshotPath = std::string(PELLORAN_SOURCE_DIR) + "/docs/screenshot.png";

bool Updating() {
    const char* v = std::getenv("PELLORAN_UPDATE_GOLDEN");
    return v && std::string(v) == "1";
}

void Save(DirectDrawSurface7& frame, const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    Testing::SavePicturePng(frame, path);
}

struct Placed {
    int16_t cell;
    uint8_t ball;
};

// A hand-made board: every kind of cell the scene draws, wildcards flickering on
// this frame, a selected ball, a five-digit best score and the cursor over a ball.
void SetUpGoldenBoard() {
    for (int32_t i = 0; i < BoardCells; ++i)
        Board[i].colour = static_cast<uint8_t>((5 * i + 3 * (i / 9)) % 7 + 1);
    const Placed balls[] = {{0, 0},  {4, 3},  {10, 8},  {12, 12}, {20, 5}, {22, 0},
                            {30, 1}, {31, 2}, {40, 15}, {41, 7},  {44, 0}, {52, 6},
                            {60, 4}, {66, 9}, {70, 0},  {76, 3},  {80, 2}};
    for (const Placed& p : balls)
        Board[p.cell].ball = p.ball ? p.ball : Board[p.cell].colour;  // 0: on its own colour
    ballCount = static_cast<int16_t>(std::size(balls));
    selected = True;
    selectedIndex = 31;
    score = 105;
    hiScore = 98765;
    cursorX = 300;
    cursorY = 190;
    // The next live scene is a flicker frame: wildcards at 10, 12, 40 and 66 draw
    // in that order; 10 and 66 change their frame.
    flickerCounter = 10;
    Harness::ScriptRandom({Harness::Pick(1, 5), Harness::Pick(5, 8), Harness::Pick(0, 5),
                           Harness::Pick(4, 5), Harness::Pick(1, 5), Harness::Pick(2, 8)});
}

// A game some moves in, for the README: random colours from a fixed seed, two dozen
// balls with a wildcard among them, one selected with the pointer on it.
void SetUpScreenshotBoard() {
    ResetGameState();
    SetRandomSource(nullptr);
    SeedRandom(20240611.0);
    InitBoardColours();
    for (int32_t placed = 0; placed < 24;) {
        const int32_t i = RndBelow(BoardCells);
        if (Board[i].ball != 0) continue;
        Board[i].ball = static_cast<uint8_t>(RndBelow(7) + 1);
        ++placed;
    }
    Board[39].ball = 8;
    Board[58].ball = Board[58].colour;
    Board[23].ball = Board[23].colour;
    Board[50].ball = 5;
    selected = True;
    selectedIndex = 50;
    score = 87;
    hiScore = 312;
    cursorX = SpriteX(50) + 22;
    cursorY = SpriteY(50) + 24;
    flickerCounter = 0;
}

class GoldenTest : public Harness::GameTest {};

TEST_F(GoldenTest, LiveSceneMatchesTheCommittedFrame) {
    Harness::InitDisplayAndGraphics();
    SetUpGoldenBoard();
    PresentFrame();
    DirectDrawSurface7& frame = *primarySurface;
    // A fresh golden is read back below, which also proves the PNG round trip exact.
    if (Updating()) Save(frame, GoldenPath);

    ASSERT_TRUE(fs::exists(GoldenPath))
        << GoldenPath << " is missing; run with PELLORAN_UPDATE_GOLDEN=1 to make it";
    SurfacePtr golden = Testing::LoadPictureSurface(GoldenPath);
    ASSERT_EQ(golden->Width(), frame.Width());
    ASSERT_EQ(golden->Height(), frame.Height());
    int32_t differing = 0, firstX = -1, firstY = -1;
    for (int32_t y = 0; y < frame.Height(); ++y)
        for (int32_t x = 0; x < frame.Width(); ++x)
            if (golden->GetPixel(x, y) != frame.GetPixel(x, y)) {
                if (differing++ == 0) firstX = x, firstY = y;
            }
    EXPECT_EQ(differing, 0) << "first difference at (" << firstX << ", " << firstY
                            << "); if the artwork changed on purpose, regenerate with "
                               "PELLORAN_UPDATE_GOLDEN=1";

    if (Updating()) {
        SetUpScreenshotBoard();
        PresentFrame();
        Save(*primarySurface, ScreenshotPath);
    }
}

}  // namespace
