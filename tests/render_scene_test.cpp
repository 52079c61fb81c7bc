// SPDX-License-Identifier: MIT
// render_scene_test.cpp -- live and still scenes and the presented frame against a pattern atlas
#include <vector>

#include "model/mainm.h"
#include "model/random.h"
#include "platform/testing/testing.h"
#include "render/directx.h"
#include "render/draw.h"
#include "render/scene.h"
#include "tests/harness.h"
#include "tests/render_pattern.h"

using namespace MainM;
using namespace RenderPattern;

namespace {

constexpr int32_t BallBand = 1, MarkerBand = 2, FlickerBand = 3;

class SceneTest : public Harness::GameTest {
  protected:
    void SetUp() override {
        Harness::GameTest::SetUp();
        Harness::InitDisplay();
        FillAtlasAndBackdrop();
    }
    // Colours 1..7 in turn, no ball on its own colour unless a test puts one there.
    static void ColourBoard() {
        for (int32_t i = 0; i < BoardCells; ++i) Board[i].colour = static_cast<uint8_t>(i % 7 + 1);
    }
};

TEST_F(SceneTest, WildcardsFlickerOnEveryEleventhLiveScene) {
    ColourBoard();
    Board[3].ball = 8;
    Board[40].ball = 9;
    Board[77].ball = 15;
    // Cell 3 draws 1 and changes to frame 3; cell 40 draws 0 and keeps its frame;
    // cell 77 draws 1 and changes to frame 0. Nothing else may draw.
    Harness::ScriptRandom({Harness::Pick(1, 5), Harness::Pick(3, 8), Harness::Pick(0, 5),
                           Harness::Pick(1, 5), Harness::Pick(0, 8)});
    for (int32_t scene = 1; scene <= 10; ++scene) {
        DrawLiveScene();
        ASSERT_EQ(RandomDrawCount(), 0u) << "scene " << scene;
    }
    EXPECT_EQ(flickerCounter, 10);

    DrawLiveScene();
    EXPECT_EQ(RandomDrawCount(), 5u);
    EXPECT_EQ(flickerCounter, 0);
    EXPECT_EQ(Board[3].ball, 11);
    EXPECT_EQ(Board[40].ball, 9);
    EXPECT_EQ(Board[77].ball, 8);
    // Each wildcard is drawn from its flicker frame, after the change.
    EXPECT_TRUE(BlockFrom(*backSurface, SpriteX(3), SpriteY(3), 120, 120, 30, 30));
    EXPECT_TRUE(BlockFrom(*backSurface, SpriteX(40), SpriteY(40), 40, 120, 30, 30));
    EXPECT_TRUE(BlockFrom(*backSurface, SpriteX(77), SpriteY(77), 0, 120, 30, 30));

    // The script is spent: the next ten scenes must not draw, the 22nd must.
    for (int32_t scene = 12; scene <= 21; ++scene) ASSERT_NO_THROW(DrawLiveScene()) << scene;
    EXPECT_THROW(DrawLiveScene(), Harness::RandomExhausted);
}

TEST_F(SceneTest, SelectedBallIsStretchedFrom39To43Pixels) {
    struct Case {
        uint8_t ball;
        int32_t srcX, band;
    };
    // Cell 80 is drawn last, so nothing covers the enlarged ball's edges.
    const int32_t x = SpriteX(80), y = SpriteY(80);
    for (const Case& c : {Case{5, 160, BallBand}, Case{13, 200, FlickerBand}}) {
        ResetGameState();
        ColourBoard();
        Board[80].ball = c.ball;
        selected = True;
        selectedIndex = 80;
        DrawLiveScene();
        EXPECT_EQ(BandAt(*backSurface, x - 2, y - 2), c.band) << int(c.ball);
        EXPECT_EQ(SourceXAt(*backSurface, x - 2, y - 2), c.srcX) << int(c.ball);
        EXPECT_EQ(BandAt(*backSurface, x + 40, y + 40), c.band) << int(c.ball);
        EXPECT_EQ(SourceXAt(*backSurface, x + 40, y + 40), c.srcX + 38) << int(c.ball);
        EXPECT_NE(BandAt(*backSurface, x - 3, y + 20), c.band) << int(c.ball);
        EXPECT_NE(BandAt(*backSurface, x + 41, y + 20), c.band) << int(c.ball);
        EXPECT_NE(BandAt(*backSurface, x + 20, y - 3), c.band) << int(c.ball);
        EXPECT_NE(BandAt(*backSurface, x + 20, y + 41), c.band) << int(c.ball);

        // The still scene has no selection: the same ball at normal size.
        DrawStillScene();
        EXPECT_TRUE(BlockFrom(*backSurface, x, y, 40 * (c.ball > 8 ? 7 : c.ball - 1), 40, 40, 40));
        EXPECT_NE(BandAt(*backSurface, x - 1, y + 20), BallBand);
    }
}

TEST_F(SceneTest, StillSceneShowsEveryWildcardAsTileEightAndDrawsNoNumber) {
    ColourBoard();
    const int32_t cells[] = {0, 20, 44};
    const uint8_t balls[] = {8, 11, 15};
    for (int32_t k = 0; k < 3; ++k) Board[cells[k]].ball = balls[k];
    Board[60].ball = 2;
    flickerCounter = 10;
    Harness::ScriptRandom({});
    DrawStillScene();
    EXPECT_EQ(flickerCounter, 10);
    for (int32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(Board[cells[k]].ball, balls[k]);
        EXPECT_TRUE(BlockFrom(*backSurface, SpriteX(cells[k]), SpriteY(cells[k]), 280, 40, 30, 30))
            << "cell " << cells[k];
    }
    EXPECT_TRUE(BlockFrom(*backSurface, SpriteX(60), SpriteY(60), 40, 40, 30, 30));
    // An empty cell shows its marker over its grid square.
    EXPECT_TRUE(BlockFrom(*backSurface, SpriteX(1), SpriteY(1), 40, 80, 30, 30));
    EXPECT_TRUE(BlockFrom(*backSurface, GridSquareLeft(1), GridSquareTop(1), 0, 0, 4, 4));
}

TEST_F(SceneTest, UncolouredBoardDrawsNoMarkerNoBallAndBlackBoxes) {
    DrawLiveScene();
    EXPECT_EQ(CountBand(*backSurface, MarkerBand), 0);
    EXPECT_EQ(CountBand(*backSurface, BallBand), 0);
    EXPECT_EQ(CountBand(*backSurface, FlickerBand), 0);
    for (int32_t i = 0; i < BoardCells; ++i)
        ASSERT_EQ(backSurface->GetPixel(SpriteX(i) + 16, SpriteY(i) + 16), 0) << "cell " << i;
    EXPECT_EQ(flickerCounter, 1);
}

TEST_F(SceneTest, MatchingCellShowsMarkerBoxBallInThatOrder) {
    ColourBoard();
    Board[10].colour = 3;
    Board[10].ball = 3;
    DrawLiveScene();
    // The box lies over the marker and the grid, the ball over the box.
    EXPECT_EQ(backSurface->GetPixel(GridSquareLeft(10) + 1, GridSquareTop(10) + 1),
              MapColour(HighlightColour(3)));
    EXPECT_EQ(backSurface->GetPixel(HighlightLeft(10), GridSquareTop(10) + 20), 0);
    EXPECT_TRUE(BlockFrom(*backSurface, SpriteX(10), SpriteY(10), 80, 40, 30, 30));
    // A neighbour with no match keeps its marker and has no box.
    EXPECT_TRUE(BlockFrom(*backSurface, SpriteX(11), SpriteY(11), 40 * 4, 80, 30, 30));
}

TEST_F(SceneTest, ScoreLineAndCursorOnTheFlippedFrame) {
    ColourBoard();
    score = 105;
    hiScore = 0;
    Board[0].ball = 4;
    cursorX = SpriteX(0) + 10;
    cursorY = SpriteY(0) + 10;
    std::vector<uint16_t> front;
    Testing::SetFlipHook([&front](const DirectDrawSurface7& f) {
        front.assign(f.ReadPixels(), f.ReadPixels() + f.PitchPixels() * f.Height());
    });
    PresentFrame();
    EXPECT_EQ(Testing::FlipCount(), 1u);
    ASSERT_FALSE(front.empty());

    DirectDrawSurface7& shown = *primarySurface;
    EXPECT_TRUE(BlockFrom(shown, 0, 0, 400, 240, 22, 39));    // s
    EXPECT_TRUE(BlockFrom(shown, 478, 0, 156, 240, 22, 39));  // h
    EXPECT_TRUE(BlockFrom(shown, 0, 40, 24, 280, 24, 39));    // 1
    EXPECT_TRUE(BlockFrom(shown, 48, 40, 120, 280, 24, 39));  // 5
    EXPECT_TRUE(BlockFrom(shown, 500, 40, 0, 320, 24, 39));   // the best score 0
    EXPECT_EQ(BandAt(shown, 524, 50), 63);                    // one digit only
    // The cursor lies on top of the ball, the ball shows around it.
    EXPECT_TRUE(BlockFrom(shown, cursorX, cursorY, 40, 0, 40, 40));
    EXPECT_TRUE(BlockFrom(shown, SpriteX(0), SpriteY(0), 120, 40, 10, 10));
    EXPECT_EQ(front[0], shown.GetPixel(0, 0));
}

}  // namespace
