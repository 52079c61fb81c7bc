// SPDX-License-Identifier: MIT
// render_animate_test.cpp -- the grow-in, the clearing and game-over animations, the diagnostics
#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "model/mainm.h"
#include "model/match.h"
#include "model/random.h"
#include "model/spawn.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/testing/testing.h"
#include "render/animate.h"
#include "render/directx.h"
#include "tests/harness.h"
#include "tests/render_pattern.h"

using namespace MainM;
using namespace RenderPattern;

namespace {

// A band tells which picture of the patterned atlas a pixel was copied from, as Decode reads it
// back from the pixel's value.
constexpr int32_t BallBand = 1, BannerBand = 5;

// One flipped frame as the test sees it.
struct Frame {
    // A copy of the front surface, taken because later flips change what that surface holds. Rows
    // lie pitch pixels apart, which need not be the width, so At multiplies by pitch. At checks no
    // bounds: x and y must lie on the frame.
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
    // The start values form an empty box: the first matching pixel replaces all four, and a band
    // that is absent leaves right at -1, below left.
    int32_t left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
Box BandBox(DirectDrawSurface7& s, int32_t band) {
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
    // The order matters: the surfaces must exist before the pattern is drawn on them, the event
    // count is taken once the display is up, and the hook comes last so that frames holds nothing
    // from the set-up.
    void SetUp() override {
        Harness::GameTest::SetUp();
        Harness::InitDisplay();
        FillAtlasAndBackdrop();
        eventsBefore = Testing::EventCount();  // the display's own start-up processing
        // Runs at each flip and stores the picture together with both counters as they stand at
        // that moment. Work done after a flip therefore shows up in the next frame's numbers, not
        // in its own.
        Testing::SetFlipHook([this](const DirectDrawSurface7& front) {
            frames.push_back(Frame{
                {front.ReadPixels(), front.ReadPixels() + front.PitchPixels() * front.Height()},
                front.PitchPixels(),
                RandomDrawCount(),
                Events()});
        });
    }
    uint64_t Events() const { return Testing::EventCount() - eventsBefore; }
    // A random value for each of count fly-away draws; jitter 0 (value 5 of 10).
    static void ScriptJitters(size_t count) {
        // One value is used for each particle in each fly-away frame it is drawn in, so count is
        // the sum of the particles' frame counts.
        Harness::ScriptRandom(std::vector<double>(count, Harness::Pick(5, 10)));
    }
    std::vector<Frame> frames;
    uint64_t eventsBefore = 0;
};

// The particle starts at the top left corner of the cell's sprite. Its y is also the height it
// still has to climb, so y and speed together fix how many frames it flies.
Particle At(int32_t cell, int16_t ballColour, int16_t speed) {
    return Particle{static_cast<int16_t>(SpriteX(cell)), static_cast<int16_t>(SpriteY(cell)),
                    ballColour, speed};
}

TEST_F(AnimateTest, FiveParticlesFromRowZeroTakeSixAndSixFrames) {
    ParticleList list{};
    // Row 0 stands at height 64. At speed 11 a particle is drawn at 64, 53, 42, 31, 20 and 9,
    // which makes six frames, and five particles use 5 * 6 = 30 random values.
    for (int16_t p = 0; p < 5; ++p) list[p] = At(2 + p, static_cast<int16_t>(p + 1), 11);
    ScriptJitters(30);
    AnimateClearing(list, 5);

    ASSERT_EQ(frames.size(), 12u);
    for (size_t f = 0; f < 12; ++f) {
        const uint64_t fly = f < 6 ? 0 : f - 6;  // fly-away frames flipped before this one
        EXPECT_EQ(frames[f].events, fly) << "frame " << f;
        // The draws of a fly-away frame come before its flip and its DoEvents comes after. Frame 8
        // is the third of them: it sees 15 draws but only 2 event calls.
        EXPECT_EQ(frames[f].draws, f < 6 ? 0 : 5 * (fly + 1)) << "frame " << f;
    }
    // The last frame saw 5 event calls; the sixth follows its flip.
    EXPECT_EQ(Events(), 6u);
    for (int16_t p = 0; p < 5; ++p) EXPECT_EQ(list[p].y, 0) << "particle " << p;
}

TEST_F(AnimateTest, GrowFramesSwellByOnePixelFromTheBallsOwnPlace) {
    ParticleList list{};
    list[0] = At(40, 3, 8);
    list[1] = At(60, 8, 8);  // a wildcard flies as BallRow tile 8
    // Cell 40 starts at height 224 and cell 60 at 304, so at speed 8 they fly for 28 and 38
    // frames. The 80 values cover the 66 draws.
    Harness::ScriptRandom(std::vector<double>(80, Harness::Pick(5, 10)));
    AnimateClearing(list, 2);

    const int32_t x = SpriteX(40), y = SpriteY(40);
    for (int32_t s = 0; s < 6; ++s) {
        const Frame& f = frames[s];
        // At step s the 39 x 39 ball covers x - s to x + 38 + s, so s = 2 gives 43 pixels a side.
        // Opposite corners must still show source columns 80 and 118: the whole tile is stretched,
        // not cut. Column 80 is the tile of colour 3, (3 - 1) * 40.
        EXPECT_EQ(f.Band(x - s, y - s), BallBand) << "s = " << s;
        EXPECT_EQ(f.SourceX(x - s, y - s), 80) << "s = " << s;
        EXPECT_EQ(f.Band(x + 38 + s, y + 38 + s), BallBand) << "s = " << s;
        EXPECT_EQ(f.SourceX(x + 38 + s, y + 38 + s), 80 + 38) << "s = " << s;
        // One pixel beyond the left, right and bottom edges there must be no ball, which pins the
        // size exactly.
        EXPECT_NE(f.Band(x - s - 1, y + 20), BallBand) << "s = " << s;
        EXPECT_NE(f.Band(x + 39 + s, y + 20), BallBand) << "s = " << s;
        EXPECT_NE(f.Band(x + 20, y + 39 + s), BallBand) << "s = " << s;
    }
    // At s = 0 the copy is unscaled.
    for (int32_t d = 0; d < 39; ++d) EXPECT_EQ(frames[0].SourceX(x + d, y + 10), 80 + d);
    // Tile 8 starts at column 7 * 40 = 280.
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
    // This is the eighth fly-away frame. The first six drew all three particles, 18 values; the
    // seventh drew the two slower ones, and the eighth only the slowest, which makes 21.
    EXPECT_EQ(frames[6 + 7].draws, 3u * 6 + 2 + 1);
    for (int16_t p = 0; p < 3; ++p) EXPECT_EQ(list[p].y, 0) << "particle " << p;
}

TEST_F(AnimateTest, FlyAwayDrawsAtEachHeightWithItsJitterAndEndsAtZero) {
    ParticleList list{};
    list[0] = At(4, 6, 8);  // height 64, speed 8: drawn at 64, 56, ..., 8
    std::vector<double> jitters;
    // The picks alternate between the lowest and the highest of ten values, which shift the copy
    // by -5 and +4 pixels, so both ends of the jitter range are seen.
    for (int32_t k = 0; k < 8; ++k) jitters.push_back(Harness::Pick(k % 2 == 0 ? 0 : 9, 10));
    Harness::ScriptRandom(jitters);
    AnimateClearing(list, 1);

    ASSERT_EQ(frames.size(), 6u + 8u);
    const int32_t x = SpriteX(4);
    for (int32_t k = 0; k < 8; ++k) {
        const Frame& f = frames[6 + k];
        // A flying ball is 44 x 44 and starts 5 pixels above and left of the particle's place,
        // before jitter. For k = 0 the top is 59 and the left x - 10; for k = 7 the height is 8
        // and the top is 3.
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
    // Both bad counts must be refused before the first flip, which is why frames is still empty
    // after them.
    EXPECT_THROW(AnimateClearing(list, MaxParticles + 1), PelloranError);
    EXPECT_THROW(AnimateClearing(list, -1), PelloranError);
    EXPECT_TRUE(frames.empty());
    // No particle at all: the grow frames and one fly-away frame that finds none up.
    AnimateClearing(list, 0);
    // The fly-away looks for remaining particles only after it has shown a frame, so an empty list
    // costs 6 + 1 frames and uses no random values.
    EXPECT_EQ(frames.size(), 7u);
}

TEST_F(AnimateTest, GameOverSlideTakesTwentySixFramesAndEndsAtRest) {
    AnimateGameOver();
    // Frame k belongs to i = 10 * k, from 0 to 250. The game-over banner has its top at i and the
    // title has its top at 440 - i, so they pass each other on the way.
    ASSERT_EQ(frames.size(), 26u);
    EXPECT_EQ(Events(), 0u);

    const Frame& first = frames[0];
    EXPECT_EQ(first.SourceX(202, 0), 0);
    EXPECT_EQ(first.Band(202, 0), BannerBand);
    // The title starts with its last row on the last line of the screen: top 440, 40 rows high.
    // Its 223 columns begin at atlas column 240.
    EXPECT_EQ(first.SourceX(209 + 222, 479), 240 + 222);

    const Frame& last = frames[25];
    // At i = 250 the banner covers columns 202 to 438 and rows 250 to 289, and the title columns
    // 209 to 431 and rows 190 to 229. The checks take corners of each and points just outside.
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
    // The hook runs before the copy is carried out, so each box shows what the previous copy left.
    // The first box is the screen before any copy.
    Testing::SetFaultHook([&](const char* operation, const DirectDrawSurface7* surface) {
        if (std::string(operation) != "Blt") return;
        targets.push_back(surface);
        // Reading pixels may bring them up to date, which the hook's view does not allow.
        if (surface == primarySurface.get()) before.push_back(BandBox(*primarySurface, BallBand));
    });
    const int32_t i = 30, x = SpriteX(i), y = SpriteY(i);
    GrowInBall(i, 8);
    // The hook refers to locals of this test, so it is taken off before they go out of scope, and
    // before the surface is read again below.
    Testing::SetFaultHook(nullptr);

    ASSERT_EQ(targets.size(), 11u);
    for (const DirectDrawSurface7* t : targets) EXPECT_EQ(t, primarySurface.get());
    // Copy k covers all earlier ones, so what lies on the screen before copy k + 1
    // is copy k: 9 x 9, 11 x 11, ..., and 29 x 29 after the last, all centred.
    before.push_back(BandBox(*primarySurface, BallBand));
    for (int32_t k = 15; k >= 5; --k) {
        // The inset k falls from 15 to 5, one step per copy. Box 0 predates the first copy, so
        // inset 15 is found at index 1 and inset 5 at index 11, the box added after the last copy.
        const Box& b = before[16 - k];
        EXPECT_EQ(b.left, x + k) << "k = " << k;
        EXPECT_EQ(b.top, y + k) << "k = " << k;
        EXPECT_EQ(b.right, x + 38 - k) << "k = " << k;
        EXPECT_EQ(b.bottom, y + 38 - k) << "k = " << k;
    }
    EXPECT_EQ(SourceXAt(*primarySurface, x + 5, y + 5), 280);
    EXPECT_EQ(Testing::FlipCount(), 0u);
    EXPECT_EQ(Events(), 0u);
    // The grown ball is on the visible surface alone: the back surface keeps its zeros, so a later
    // scene must draw the ball from the board.
    EXPECT_TRUE(BlockIs(*backSurface, 0, 0, 640, 480, 0));
}

TEST(DiagnosticNumberTest, ASpaceStandsWhereThePlusWould) {
    EXPECT_EQ(DiagnosticNumber(5), " 5");
    EXPECT_EQ(DiagnosticNumber(81), " 81");
    // Zero counts as not negative and gets the space too.
    EXPECT_EQ(DiagnosticNumber(0), " 0");
    EXPECT_EQ(DiagnosticNumber(-5), "-5");
}

TEST_F(AnimateTest, SpawnDiagnosticsAreThreeRedLinesOnThePrimary) {
    std::vector<std::string> operations;
    Testing::SetFaultHook([&](const char* operation, const DirectDrawSurface7* surface) {
        EXPECT_EQ(surface, primarySurface.get()) << operation;
        operations.push_back(operation);
    });
    WriteSpawnDiagnostics(5, 81);
    Testing::SetFaultHook(nullptr);
    // The order is part of the check: the colour is set once, before the first line of text, and
    // holds for all three.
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

// A spawn on the real screen: its sound, then eleven copies onto the visible surface only.
TEST_F(AnimateTest, ASpawnSoundsAndGrowsInOnThePrimary) {
    struct Case {
        int32_t r, v, cell;
    };
    for (const Case& c : {Case{41, 7, 40}, Case{81, 8, 80}}) {
        SCOPED_TRACE(c.cell);
        // The board is emptied for each case, so that the first draw again picks among 81 free
        // cells.
        ResetGameState();
        Testing::ClearSounds();
        std::vector<const DirectDrawSurface7*> targets;
        Testing::SetFaultHook([&](const char* operation, const DirectDrawSurface7* surface) {
            if (std::strcmp(operation, "Blt") == 0) targets.push_back(surface);
        });
        // A spawn uses two values, first the place among the free cells and then the ball. On an
        // empty board r = 41 is the 41st free cell, index 40, and v = 7 is the seventh of eight
        // balls.
        Harness::ScriptRandom({Harness::Pick(c.r - 1, 81), Harness::Pick(c.v - 1, 8)});
        SpawnBall();
        Testing::SetFaultHook(nullptr);
        EXPECT_EQ(Board[c.cell].ball, c.v);
        EXPECT_EQ(Testing::Sounds(), std::vector<std::string>{"wavs\\Appear.wav"});
        EXPECT_EQ(targets, std::vector<const DirectDrawSurface7*>(11, primarySurface.get()));
        // The middle of the sprite shows the middle of the tile, so dividing its source column by
        // the tile width of 40 gives the tile's index: ball 7 comes from columns 240 to 279, index
        // 6.
        EXPECT_EQ(SourceXAt(*primarySurface, SpriteX(c.cell) + 19, SpriteY(c.cell) + 19) / 40,
                  c.v - 1)
            << "ball v's own tile";
    }
    EXPECT_TRUE(frames.empty());
}

// A spawn that fails on the real screen: the message on stderr, the red lines on the
// visible surface, a wait for a button, and the end as failed.
struct FailedSpawn {
    const char* name;  // also the test's name
    int32_t balls;     // cells 0..balls - 1 hold a ball
    int32_t counted;   // ballCount: a wrong count sends the scan off the board
    // The surface operation at which raise is called. A name that matches no operation, such as
    // "none", leaves the failure to the board itself.
    const char* failing;
    std::function<void()> raise;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const FailedSpawn& c, std::ostream* os) {
    *os << c.name;
}

class FailedSpawnTest : public AnimateTest, public ::testing::WithParamInterface<FailedSpawn> {};

TEST_P(FailedSpawnTest, LeavesTheRedLinesWaitsForAButtonAndEndsAsFailed) {
    const FailedSpawn& c = GetParam();
    SCOPED_TRACE(c.name);
    for (int32_t i = 0; i < BoardCells; ++i)
        Board[i] = {static_cast<uint8_t>(i < c.balls ? 2 : 0), 1};
    ballCount = static_cast<int16_t>(c.counted);
    // The first pick must be made from as many free cells as SpawnBall believes there are, which
    // follows ballCount and not the real board: 79, 1 and 81 in the cases below.
    Harness::ScriptRandom({Harness::Pick(0, 81 - ballCount), Harness::Pick(3, 8)});
    // The exception leaves from inside the hook, so it travels up through the drawing code as if
    // the operation itself had failed.
    Testing::SetFaultHook([&](const char* operation, const DirectDrawSurface7*) {
        if (std::strcmp(operation, c.failing) == 0) c.raise();
    });
    // The first read has no button down and the second has one, so the wait must pass over the
    // first and end at the second.
    PlayMouseReads({Harness::Mouse(0, 0), Harness::Mouse(0, 0, false, true)});
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Harness::EndStatus(SpawnBall, "play went on after a failed spawn"), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              std::string("pelloran: ") + c.message + "\n");
    Testing::SetFaultHook(nullptr);
    EXPECT_EQ(Testing::MouseReadsLeft(), 0u) << "it waited for a button";
    const uint16_t red = MapColour(0x0000FF);
    int32_t ink = 0;
    // These rows hold the three diagnostic lines. Red ink here shows that they were written even
    // though the spawn failed.
    for (int32_t y = 20; y < 80; ++y)
        for (int32_t x = 0; x < 320; ++x) ink += primarySurface->GetPixel(x, y) == red;
    EXPECT_GT(ink, 0);
    EXPECT_FALSE(std::filesystem::exists(BestScoreFile)) << "no best score was written";
}

// With 80 balls the spawn fills the last cell and ends the game, so the failure comes at a flip of
// the slide. With 81 balls counted as 0, the scan looks for a free cell that does not exist and
// stops at index 81, one past the last cell.
INSTANTIATE_TEST_SUITE_P(
    Failures, FailedSpawnTest,
    ::testing::Values(FailedSpawn{"LostSurfaceInTheGrowIn", 2, 2, "Blt",
                                  [] { throw PelloranError("Blt: the surface was lost"); },
                                  "Blt: the surface was lost"},
                      FailedSpawn{"AllocationFailureInTheGrowIn", 2, 2, "Blt",
                                  [] { throw std::bad_alloc(); }, "std::bad_alloc"},
                      FailedSpawn{"LostDisplayInTheSlideOfTheGameItEnds", 80, 80, "Flip",
                                  [] { throw PelloranError("Flip: the display was lost"); },
                                  "Flip: the display was lost"},
                      FailedSpawn{"ScanThatRunsOffTheBoard", 81, 0, "none", [] {},
                                  "board index 81 is out of range"}),
    [](const ::testing::TestParamInfo<FailedSpawn>& info) { return std::string(info.param.name); });

// Colour groups cleared on the real screen: each animated in turn, the first while the
// second group's balls still stand on the board behind its particles.
TEST_F(AnimateTest, ClearedGroupsAreAnimatedInTurnOverTheBoardLeftBehind) {
    auto speedOf = [](int32_t cell) { return 8 + cell % 4; };
    // The height divided by the speed, rounded up. Cell 72 has height 384 and speed 8, so 48
    // frames; cell 71 has height 344 and speed 11, so 32.
    auto flyFrames = [&](int32_t cell) {
        return (SpriteY(cell) + speedOf(cell) - 1) / speedOf(cell);
    };
    for (BoardCell& cell : Board) cell = {0, 7};
    // Colour 2 comes first although its cells have the higher numbers: the groups are cleared in
    // order of colour, not of place on the board.
    const std::vector<std::vector<int32_t>> groups = {{70, 71, 72, 73, 74}, {0, 1, 2, 3, 4}};
    for (int32_t j : groups[0]) Board[j] = {2, 2};
    // A wildcard among the balls of colour 2. It must be cleared with them, and is drawn with tile
    // 8.
    Board[72].ball = 10;
    for (int32_t j : groups[1]) Board[j] = {6, 6};
    ballCount = 10;
    // ClearMatches empties the cells, so the balls are remembered here for the tile checks at the
    // end.
    const auto before = Board;
    std::vector<double> draws;
    for (const auto& group : groups) {
        // The script follows the order of use: for each group two values per ball, the first
        // giving its speed, and then the jitters of the whole flight. A mix-up would change the
        // speeds and with them the frame counts.
        for (int32_t j : group)
            draws.insert(draws.end(), {Harness::Pick(speedOf(j) - 8, 4), Harness::Pick(0, 7)});
        for (int32_t j : group) draws.insert(draws.end(), flyFrames(j), Harness::Pick(5, 10));
    }
    Harness::ScriptRandom(draws);
    struct Seen {
        int32_t score;
        std::array<uint8_t, 81> balls;
        std::array<int32_t, 81> centre;  // atlas column behind the middle of each cell's sprite
    };
    std::vector<Seen> seen;
    // Replaces the hook of the fixture. This one also notes the score and the board at each flip,
    // to compare the model with the picture.
    Testing::SetFlipHook([&](const DirectDrawSurface7& front) {
        Seen f{score, {}, {}};
        for (int32_t i = 0; i < 81; ++i) {
            f.balls[i] = Board[i].ball;
            f.centre[i] = SourceXAt(front, SpriteX(i) + 20, SpriteY(i) + 20);
        }
        seen.push_back(f);
    });

    ClearMatches();

    EXPECT_EQ(RandomDrawCount(), draws.size());
    size_t first = 0;
    for (size_t g = 0; g < groups.size(); ++g) {
        SCOPED_TRACE("group " + std::to_string(g));
        ASSERT_LT(first, seen.size());
        const Seen& opening = seen[first];
        // The points are added before the group's first frame: 15 at the opening of the first
        // group and 30 at that of the second.
        EXPECT_EQ(opening.score, 15 * static_cast<int32_t>(g + 1));
        for (int32_t j : groups[g]) {
            EXPECT_EQ(opening.balls[j], 0) << "cell " << j;
            // The first grow frame is unscaled, so the middle of the sprite is 20 columns into its
            // tile. A ball 2 gives 60; the wildcard 10 is limited to 8 and gives 300.
            EXPECT_EQ(opening.centre[j], 40 * (std::min<int32_t>(before[j].ball, 8) - 1) + 20)
                << "particle of cell " << j;
        }
        if (g == 0)
            for (int32_t j : groups[1]) {
                // While the first group flies, the second must still be on the board and on the
                // screen, which shows that groups are not removed all at once.
                EXPECT_EQ(opening.balls[j], 6) << "cell " << j;
                EXPECT_EQ(opening.centre[j], 40 * 5 + 20) << "ball of cell " << j;
            }
        int32_t fly = 0;
        for (int32_t j : groups[g]) fly = std::max(fly, flyFrames(j));
        // A group takes 6 grow frames and then as many as its slowest ball needs. The first takes
        // 6 + 48, so the second opens at frame 54; it needs 6 + 8, and 68 frames are expected in
        // all.
        first += 6 + static_cast<size_t>(fly);
    }
    EXPECT_EQ(seen.size(), first);
    EXPECT_EQ(ballCount, 0);
}

}  // namespace
