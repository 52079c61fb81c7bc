// render_animate_test.cpp -- the grow-in, the clearing and game-over animations, the diagnostics
#include <algorithm>
#include <string>
#include <vector>

#include "model/mainm.h"
#include "model/random.h"
#include "platform/error.h"
#include "platform/testing.h"
#include "render/animate.h"
#include "render/directx.h"
#include "tests/harness.h"
#include "tests/render_pattern.h"

using namespace MainM;
using namespace RenderPattern;

namespace {

constexpr int32_t BallBand = 1, BannerBand = 5;

// One flipped frame as the test sees it.
struct Frame {
    std::vector<uint16_t> pixels;
    int32_t pitch;
    uint64_t draws;   // random numbers drawn before this flip
    uint64_t events;  // DoEvents calls before this flip
    uint16_t At(int32_t x, int32_t y) const { return pixels[y * pitch + x]; }
    int32_t Band(int32_t x, int32_t y) const { return Decode(At(x, y)).band; }
    int32_t SourceX(int32_t x, int32_t y) const { return Decode(At(x, y)).x; }
};

// The box around every pixel of the frame from the given band: left, top, right, bottom inclusive.
struct Box {
    int32_t left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
Box BandBox(const DirectDrawSurface7& s, int32_t band) {
    Box b;
    for (int32_t y = 0; y < s.Height(); ++y)
        for (int32_t x = 0; x < s.Width(); ++x)
            if (BandAt(s, x, y) == band) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

class AnimateTest : public Harness::GameTest {
  protected:
    void SetUp() override {
        Harness::GameTest::SetUp();
        Harness::InitDisplay();
        FillAtlasAndBackdrop();
        eventsBefore = Headless::EventCount();  // the display's own start-up processing
        Headless::SetFlipHook([this](const DirectDrawSurface7& front) {
            frames.push_back(
                Frame{{front.Pixels(), front.Pixels() + front.PitchPixels() * front.Height()},
                      front.PitchPixels(),
                      RandomDrawCount(),
                      Events()});
        });
    }
    uint64_t Events() const { return Headless::EventCount() - eventsBefore; }
    // A random value for each of count fly-away draws; jitter 0 (value 5 of 10).
    static void ScriptJitters(size_t count) {
        Harness::ScriptRandom(std::vector<double>(count, Harness::Pick(5, 10)));
    }
    std::vector<Frame> frames;
    uint64_t eventsBefore = 0;
};

Particle At(int32_t cell, int16_t ballColour, int16_t speed) {
    return Particle{static_cast<int16_t>(SpriteX(cell)), static_cast<int16_t>(SpriteY(cell)),
                    ballColour, speed};
}

TEST_F(AnimateTest, FiveParticlesFromRowZeroTakeSixAndSixFrames) {
    ParticleList list{};
    for (int16_t p = 0; p < 5; ++p) list[p] = At(2 + p, static_cast<int16_t>(p + 1), 11);
    ScriptJitters(30);
    AnimateClearing(list, 5);

    ASSERT_EQ(frames.size(), 12u);
    for (size_t f = 0; f < 12; ++f) {
        const uint64_t fly = f < 6 ? 0 : f - 6;  // fly-away frames flipped before this one
        EXPECT_EQ(frames[f].events, fly) << "frame " << f;
        EXPECT_EQ(frames[f].draws, f < 6 ? 0 : 5 * (fly + 1)) << "frame " << f;
    }
    EXPECT_EQ(Events(), 6u);
    for (int16_t p = 0; p < 5; ++p) EXPECT_EQ(list[p].y, 0) << "particle " << p;
}

TEST_F(AnimateTest, GrowFramesSwellByOnePixelFromTheBallsOwnPlace) {
    ParticleList list{};
    list[0] = At(40, 3, 8);
    list[1] = At(60, 8, 8);  // a wildcard flies as BallRow tile 8
    Harness::ScriptRandom(std::vector<double>(80, Harness::Pick(5, 10)));
    AnimateClearing(list, 2);

    const int32_t x = SpriteX(40), y = SpriteY(40);
    for (int32_t s = 0; s < 6; ++s) {
        const Frame& f = frames[s];
        EXPECT_EQ(f.Band(x - s, y - s), BallBand) << "s = " << s;
        EXPECT_EQ(f.SourceX(x - s, y - s), 80) << "s = " << s;
        EXPECT_EQ(f.Band(x + 38 + s, y + 38 + s), BallBand) << "s = " << s;
        EXPECT_EQ(f.SourceX(x + 38 + s, y + 38 + s), 80 + 38) << "s = " << s;
        EXPECT_NE(f.Band(x - s - 1, y + 20), BallBand) << "s = " << s;
        EXPECT_NE(f.Band(x + 39 + s, y + 20), BallBand) << "s = " << s;
        EXPECT_NE(f.Band(x + 20, y + 39 + s), BallBand) << "s = " << s;
    }
    // At s = 0 the copy is unscaled.
    for (int32_t d = 0; d < 39; ++d) EXPECT_EQ(frames[0].SourceX(x + d, y + 10), 80 + d);
    EXPECT_EQ(frames[0].SourceX(SpriteX(60), SpriteY(60)), 280);
}

TEST_F(AnimateTest, SlowestParticleKeepsTheFlyAwayGoingForFortyEightFrames) {
    ParticleList list{};
    list[0] = At(0, 1, 11);  // height 64: 6 frames
    list[1] = At(76, 2, 8);  // row 8, height 384: 48 frames
    list[2] = At(8, 3, 10);  // height 64: 7 frames, the last at height 4
    ScriptJitters(6 + 48 + 7);
    AnimateClearing(list, 3);

    EXPECT_EQ(frames.size(), 6u + 48u);
    EXPECT_EQ(RandomDrawCount(), 6u + 48u + 7u);
    EXPECT_EQ(Events(), 48u);
    // The fast ones are drawn in their first frames only, then no more.
    EXPECT_EQ(frames[6 + 5].draws, 3u * 6);
    EXPECT_EQ(frames[6 + 7].draws, 3u * 6 + 2 + 1);
    for (int16_t p = 0; p < 3; ++p) EXPECT_EQ(list[p].y, 0) << "particle " << p;
}

TEST_F(AnimateTest, FlyAwayDrawsAtEachHeightWithItsJitterAndEndsAtZero) {
    ParticleList list{};
    list[0] = At(4, 6, 8);  // height 64, speed 8: drawn at 64, 56, ..., 8
    std::vector<double> jitters;
    for (int32_t k = 0; k < 8; ++k) jitters.push_back(Harness::Pick(k % 2 == 0 ? 0 : 9, 10));
    Harness::ScriptRandom(jitters);
    AnimateClearing(list, 1);

    ASSERT_EQ(frames.size(), 6u + 8u);
    const int32_t x = SpriteX(4);
    for (int32_t k = 0; k < 8; ++k) {
        const Frame& f = frames[6 + k];
        const int32_t top = 64 - 8 * k - 5;
        const int32_t left = x - 5 + (k % 2 == 0 ? -5 : 4);
        EXPECT_EQ(f.Band(left, top), BallBand) << "frame " << k;
        EXPECT_EQ(f.Band(left + 43, top + 43), BallBand) << "frame " << k;
        EXPECT_NE(f.Band(left - 1, top + 20), BallBand) << "frame " << k;
        EXPECT_NE(f.Band(left + 44, top + 20), BallBand) << "frame " << k;
        if (top > 0) {
            EXPECT_NE(f.Band(left + 20, top - 1), BallBand) << "frame " << k;
        }
    }
    EXPECT_EQ(list[0].y, 0);
}

TEST_F(AnimateTest, ParticleCountOutsideTheListIsARunTimeError) {
    ParticleList list{};
    EXPECT_THROW(AnimateClearing(list, MaxParticles + 1), PelloranError);
    EXPECT_THROW(AnimateClearing(list, -1), PelloranError);
    EXPECT_TRUE(frames.empty());
    // No particle at all: the grow frames and one fly-away frame that finds none up.
    AnimateClearing(list, 0);
    EXPECT_EQ(frames.size(), 7u);
}

TEST_F(AnimateTest, GameOverSlideTakesTwentySixFramesAndEndsAtRest) {
    AnimateGameOver();
    ASSERT_EQ(frames.size(), 26u);
    EXPECT_EQ(Events(), 0u);

    const Frame& first = frames[0];
    EXPECT_EQ(first.SourceX(202, 0), 0);
    EXPECT_EQ(first.Band(202, 0), BannerBand);
    EXPECT_EQ(first.SourceX(209 + 222, 479), 240 + 222);

    const Frame& last = frames[25];
    EXPECT_EQ(last.SourceX(202, 250), 0);
    EXPECT_EQ(last.SourceX(202 + 236, 289), 236);
    EXPECT_NE(last.Band(202 + 237, 270), BannerBand);
    EXPECT_NE(last.Band(300, 290), BannerBand);
    EXPECT_EQ(last.SourceX(209, 190), 240);
    EXPECT_EQ(last.SourceX(209 + 222, 229), 240 + 222);
    EXPECT_NE(last.Band(208, 200), BannerBand);
    EXPECT_NE(last.Band(300, 189), BannerBand);

    // Where they overlap the title lies on top: at i = 220 both stand at 220.
    for (int32_t k : {21, 22, 23}) EXPECT_EQ(frames[k].SourceX(300, 240), 240 + 91) << k;
    EXPECT_EQ(frames[20].SourceX(300, 205), 98);  // i = 200: the title is still below
}

TEST_F(AnimateTest, GrowInIsElevenCenteredCopiesOntoThePrimaryOnly) {
    std::vector<Box> before;
    std::vector<const DirectDrawSurface7*> targets;
    Headless::SetFaultHook([&](const char* operation, const DirectDrawSurface7* surface) {
        if (std::string(operation) != "Blt") return;
        targets.push_back(surface);
        before.push_back(BandBox(*surface, BallBand));
    });
    const int32_t i = 30, x = SpriteX(i), y = SpriteY(i);
    GrowInBall(i, 8);
    Headless::SetFaultHook(nullptr);

    ASSERT_EQ(targets.size(), 11u);
    for (const DirectDrawSurface7* t : targets) EXPECT_EQ(t, primarySurface.get());
    // Copy k covers all earlier ones, so what lies on the screen before copy k + 1
    // is copy k: 9 x 9, 11 x 11, ..., and 29 x 29 after the last, all centred.
    before.push_back(BandBox(*primarySurface, BallBand));
    for (int32_t k = 15; k >= 5; --k) {
        const Box& b = before[16 - k];
        EXPECT_EQ(b.left, x + k) << "k = " << k;
        EXPECT_EQ(b.top, y + k) << "k = " << k;
        EXPECT_EQ(b.right, x + 38 - k) << "k = " << k;
        EXPECT_EQ(b.bottom, y + 38 - k) << "k = " << k;
    }
    EXPECT_EQ(SourceXAt(*primarySurface, x + 5, y + 5), 280);
    EXPECT_EQ(Headless::FlipCount(), 0u);
    EXPECT_EQ(Events(), 0u);
    EXPECT_TRUE(BlockIs(*backSurface, 0, 0, 640, 480, 0));
}

TEST(DiagnosticNumberTest, ASpaceStandsWhereThePlusWould) {
    EXPECT_EQ(DiagnosticNumber(5), " 5");
    EXPECT_EQ(DiagnosticNumber(81), " 81");
    EXPECT_EQ(DiagnosticNumber(0), " 0");
    EXPECT_EQ(DiagnosticNumber(-5), "-5");
}

TEST_F(AnimateTest, SpawnDiagnosticsAreThreeRedLinesOnThePrimary) {
    std::vector<std::string> operations;
    Headless::SetFaultHook([&](const char* operation, const DirectDrawSurface7* surface) {
        EXPECT_EQ(surface, primarySurface.get()) << operation;
        operations.push_back(operation);
    });
    WriteSpawnDiagnostics(5, 81);
    Headless::SetFaultHook(nullptr);
    EXPECT_EQ(operations,
              (std::vector<std::string>{"SetForeColor", "DrawText", "DrawText", "DrawText"}));
    // Red ink in each line's band, and nowhere below the first line's.
    const uint16_t red = MapColour(0x0000FF);
    auto inkIn = [&](int32_t top, int32_t bottom) {
        int32_t n = 0;
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = 0; x < 640; ++x) n += primarySurface->GetPixel(x, y) == red;
        return n;
    };
    EXPECT_GT(inkIn(20, 40), 0);
    EXPECT_GT(inkIn(40, 60), 0);
    EXPECT_GT(inkIn(60, 80), 0);
    EXPECT_EQ(inkIn(100, 480), 0);
    EXPECT_TRUE(BlockIs(*backSurface, 0, 0, 640, 480, 0));
}

}  // namespace
