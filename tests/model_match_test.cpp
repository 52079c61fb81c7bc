// model_match_test.cpp -- colour groups: what is cleared, scored, recoloured, drawn and animated
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/mainm.h"
#include "model/match.h"
#include "model/random.h"
#include "platform/ddraw.h"
#include "platform/error.h"
#include "platform/testing.h"
#include "render/directx.h"
#include "tests/harness.h"

using namespace MainM;
using Harness::Pick;

namespace {

struct Placement {
    int cell;
    uint8_t colour;
    uint8_t ball;
};

// Every BallRow tile painted in a solid colour of its own, so a frame shows
// which tile each particle was drawn from.
uint16_t TileColour(int k) {
    return static_cast<uint16_t>(0x0841 * k);
}

struct FlipRecord {
    int32_t score;
    std::array<uint8_t, 81> balls;
    std::array<uint16_t, 81> centre;  // pixel at the middle of each cell's sprite
};

int32_t SpeedOf(int cell) {
    return 8 + cell % 4;
}
uint8_t NewColourOf(int cell) {
    return static_cast<uint8_t>(cell % 7 + 1);
}
int32_t FlyFrames(int cell) {
    return (SpriteY(cell) + SpeedOf(cell) - 1) / SpeedOf(cell);
}

class MatchTest : public Harness::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        Harness::InitDisplay();
        for (int k = 1; k <= 8; ++k)
            for (int y = 40; y < 80; ++y)
                for (int x = 40 * (k - 1); x < 40 * k; ++x)
                    atlasSurface->SetPixel(x, y, TileColour(k));
        Headless::SetFlipHook([this](const DirectDrawSurface7& front) {
            FlipRecord r{score, {}, {}};
            for (int i = 0; i < 81; ++i) {
                r.balls[i] = Board[i].ball;
                r.centre[i] = front.GetPixel(SpriteX(i) + 20, SpriteY(i) + 20);
            }
            flips.push_back(r);
        });
    }
    void Place(const std::vector<Placement>& placements) {
        for (BoardCell& cell : Board) cell = {0, 7};
        for (const Placement& p : placements) Board[p.cell] = {p.ball, p.colour};
        ballCount = 0;
        for (const BoardCell& cell : Board) ballCount += cell.ball != 0;
    }
    // The draws a clearing of these groups makes: per cell the speed, then the
    // new colour; then one jitter per particle for every fly-away frame it is drawn.
    static std::vector<double> DrawsFor(const std::vector<std::vector<int>>& groups) {
        std::vector<double> values;
        for (const auto& group : groups) {
            for (int j : group) {
                values.push_back(Pick(SpeedOf(j) - 8, 4));
                values.push_back(Pick(NewColourOf(j) - 1, 7));
            }
            for (int j : group)
                for (int f = 0; f < FlyFrames(j); ++f) values.push_back(Pick(5, 10));
        }
        return values;
    }
    std::vector<FlipRecord> flips;
};

TEST_F(MatchTest, ColoursWithFiveOrMoreMatchingBallsAreClearedInOrder) {
    struct Case {
        const char* name;
        std::vector<Placement> board;
        std::vector<std::vector<int>> groups;  // expected, in the order they are cleared
    };
    const std::vector<Case> cases = {
        {"no colour reaches five",
         {{0, 3, 3}, {10, 3, 3}, {20, 3, 3}, {30, 3, 3}, {31, 4, 9}, {40, 1, 6}},
         {}},
        {"five of colour 3 anywhere on the board",
         {{0, 3, 3}, {17, 3, 3}, {40, 3, 3}, {62, 3, 3}, {80, 3, 3}, {41, 3, 0}},
         {{0, 17, 40, 62, 80}}},
        {"four and a wildcard of any frame",
         {{9, 2, 2}, {11, 2, 2}, {13, 2, 2}, {15, 2, 2}, {30, 2, 13}},
         {{9, 11, 13, 15, 30}}},
        {"a wildcard counts only for its own cell's colour",
         {{1, 2, 2},
          {2, 2, 2},
          {3, 2, 2},
          {4, 2, 2},
          {5, 4, 8},
          {50, 4, 4},
          {51, 4, 4},
          {52, 4, 4},
          {53, 4, 4}},
         {{5, 50, 51, 52, 53}}},
        {"balls on cells of other colours never count",
         {{0, 1, 5},
          {1, 2, 5},
          {2, 3, 5},
          {3, 4, 5},
          {4, 6, 5},
          {5, 7, 5},
          {6, 1, 5},
          {7, 2, 5},
          {8, 3, 5},
          {9, 4, 5}},
         {}},
        {"two colours in one call: the lower colour first",
         {{0, 6, 6},
          {1, 6, 6},
          {2, 6, 6},
          {3, 6, 6},
          {4, 6, 6},
          {70, 2, 2},
          {71, 2, 2},
          {72, 2, 10},
          {73, 2, 2},
          {74, 2, 2}},
         {{70, 71, 72, 73, 74}, {0, 1, 2, 3, 4}}},
        {"four matching among many cells of the colour are left alone",
         {{0, 3, 3},
          {1, 3, 3},
          {2, 3, 3},
          {3, 3, 3},
          {4, 3, 0},
          {5, 3, 0},
          {6, 3, 1},
          {7, 3, 2},
          {8, 3, 0},
          {9, 3, 0},
          {10, 3, 0}},
         {}},
        {"seven, the largest group there can be",
         {{72, 1, 1}, {73, 1, 1}, {74, 1, 1}, {75, 1, 1}, {76, 1, 1}, {77, 1, 1}, {78, 1, 15}},
         {{72, 73, 74, 75, 76, 77, 78}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetGameState();
        flips.clear();
        Place(c.board);
        score = 30;
        const auto before = Board;
        const int16_t countBefore = ballCount;
        const std::vector<double> draws = DrawsFor(c.groups);
        Harness::ScriptRandom(draws);
        ResetRandom();

        ClearMatches();

        EXPECT_EQ(RandomDrawCount(), draws.size());
        std::vector<int> cleared;
        for (const auto& group : c.groups)
            cleared.insert(cleared.end(), group.begin(), group.end());
        for (int i = 0; i < 81; ++i) {
            bool gone = std::find(cleared.begin(), cleared.end(), i) != cleared.end();
            EXPECT_EQ(Board[i].ball, gone ? 0 : before[i].ball) << "cell " << i;
            EXPECT_EQ(Board[i].colour, gone ? NewColourOf(i) : before[i].colour) << "cell " << i;
        }
        EXPECT_EQ(score, 30 + 3 * static_cast<int32_t>(cleared.size()));
        EXPECT_EQ(ballCount, countBefore - static_cast<int16_t>(cleared.size()));
        int occupied = 0;
        for (const BoardCell& cell : Board) occupied += cell.ball != 0;
        EXPECT_EQ(occupied, ballCount);

        // One animation per group, each started once its group alone is gone
        // and scored: six swelling frames, then as many as its slowest particle needs.
        size_t first = 0;
        int32_t scoreSoFar = 30;
        std::vector<int> goneSoFar;
        for (const auto& group : c.groups) {
            scoreSoFar += 3 * static_cast<int32_t>(group.size());
            goneSoFar.insert(goneSoFar.end(), group.begin(), group.end());
            ASSERT_LT(first, flips.size());
            const FlipRecord& opening = flips[first];
            EXPECT_EQ(opening.score, scoreSoFar);
            for (int i = 0; i < 81; ++i) {
                bool gone = std::find(goneSoFar.begin(), goneSoFar.end(), i) != goneSoFar.end();
                EXPECT_EQ(opening.balls[i], gone ? 0 : before[i].ball) << "cell " << i;
            }
            for (int j : group)
                EXPECT_EQ(opening.centre[j], TileColour(std::min<int>(before[j].ball, 8)))
                    << "particle of cell " << j;
            int32_t fly = 0;
            for (int j : group) fly = std::max(fly, FlyFrames(j));
            first += 6 + static_cast<size_t>(fly);
        }
        EXPECT_EQ(flips.size(), first);
    }
}

TEST_F(MatchTest, AGroupLargerThanTheParticleListIsAnErrorNotAnOverrun) {
    std::vector<Placement> eight;
    for (int i = 0; i < 8; ++i) eight.push_back({i * 10, 5, 5});
    Place(eight);
    std::vector<double> draws;
    for (int i = 0; i < 7; ++i) draws.insert(draws.end(), {Pick(0, 4), Pick(0, 7)});
    Harness::ScriptRandom(draws);
    EXPECT_THROW(ClearMatches(), PelloranError);
    EXPECT_TRUE(flips.empty());
}

}  // namespace
