// SPDX-License-Identifier: MIT
// model_match_test.cpp -- colour groups: what is cleared, scored, recoloured and handed to the
// animation
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "model/mainm.h"
#include "model/match.h"
#include "model/random.h"
#include "platform/error.h"
#include "tests/model_fake.h"

using namespace MainM;
using Harness::Pick;
using ModelFake::Call;
using ModelFake::Calls;

namespace {

// One cell of a test board. A ball of 0 leaves the cell empty, a ball equal to the colour matches
// it, and a ball of 8 or more is a wildcard that matches whatever colour its cell has.
struct Placement {
    int cell;
    uint8_t colour;
    uint8_t ball;
};

// The speed scripted for a cell's particle, 8 to 11: cell 17 gets 8 + 1 = 9. Neighbouring cells
// differ, so draws handed to the wrong cell show up.
int16_t SpeedOf(int cell) {
    return static_cast<int16_t>(8 + cell % 4);
}
// The colour scripted for a cleared cell, 1 to 7: cell 17 gets 3 + 1 = 4.
uint8_t NewColourOf(int cell) {
    return static_cast<uint8_t>(cell % 7 + 1);
}

// The board and score at each AnimateClearing call.
struct Seen {
    int32_t score;
    std::array<BoardCell, 81> board;
};

class MatchTest : public ModelFake::ModelTest {
  protected:
    // Stands in for the base SetUp, whose FreshModel call is made inside Fresh.
    void SetUp() override { Fresh(); }
    // Run again before each case in a loop. The hook is set last because FreshModel clears it, and
    // it copies the score and board while the rules are still in the middle of a clearing.
    void Fresh() {
        ModelFake::FreshModel();
        seen.clear();
        ModelFake::SetCallHook([this](const Call&) { seen.push_back({score, Board}); });
    }
    // Cells not listed become empty with colour 7. A placement gives the colour first but a board
    // cell holds the ball first, so the two are swapped here: {30, 2, 13} puts wildcard 13 on cell
    // 30 of colour 2. The ball count is taken from the finished board, so the rules start from a
    // consistent state.
    void Place(const std::vector<Placement>& placements) {
        for (BoardCell& cell : Board) cell = {0, 7};
        for (const Placement& p : placements) Board[p.cell] = {p.ball, p.colour};
        ballCount = 0;
        for (const BoardCell& cell : Board) ballCount += cell.ball != 0;
    }
    // The draws a clearing of these groups makes: per cell the speed, then the new colour.
    static std::vector<double> DrawsFor(const std::vector<std::vector<int>>& groups) {
        // Pick takes a choice counted from zero and the number of choices. For cell 17, speed 9
        // becomes Pick(1, 4) and colour 4 becomes Pick(3, 7), so a group of five needs ten values
        // in this order.
        std::vector<double> values;
        for (const auto& group : groups)
            for (int j : group)
                values.insert(values.end(), {Pick(SpeedOf(j) - 8, 4), Pick(NewColourOf(j) - 1, 7)});
        return values;
    }
    std::vector<Seen> seen;
};

// Each case is placed on a fresh board and cleared once, then checked twice: the final state
// against all the groups together, and the state seen at each animation against the groups cleared
// up to then.
TEST_F(MatchTest, ColoursWithFiveOrMoreMatchingBallsAreClearedInOrder) {
    struct Case {
        const char* name;
        std::vector<Placement> board;
        std::vector<std::vector<int>> groups;  // expected, in the order they are cleared
    };
    // Cells within a group are listed in ascending order, since draws and particles are expected
    // in that order. An empty list of groups means no draw, no call and an unchanged board.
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
        Fresh();
        Place(c.board);
        // Starting above zero shows that points are added to the score and do not replace it.
        score = 30;
        const auto before = Board;
        const int16_t countBefore = ballCount;
        const std::vector<double> draws = DrawsFor(c.groups);
        Harness::ScriptRandom(draws);

        ClearMatches();

        // As many draws as scripted, no more and no fewer: two for each cleared cell, and none
        // when nothing matches.
        EXPECT_EQ(RandomDrawCount(), draws.size());
        std::vector<int> cleared;
        for (const auto& group : c.groups)
            cleared.insert(cleared.end(), group.begin(), group.end());
        auto gone = [](const std::vector<int>& cells, int i) {
            return std::find(cells.begin(), cells.end(), i) != cells.end();
        };
        // Cells outside the groups must keep both ball and colour, even those that share a cleared
        // group's colour.
        for (int i = 0; i < 81; ++i) {
            EXPECT_EQ(Board[i].ball, gone(cleared, i) ? 0 : before[i].ball) << "cell " << i;
            EXPECT_EQ(Board[i].colour, gone(cleared, i) ? NewColourOf(i) : before[i].colour)
                << "cell " << i;
        }
        // Three points a ball, so the case with two groups of five ends at 30 + 30 = 60.
        EXPECT_EQ(score, 30 + 3 * static_cast<int32_t>(cleared.size()));
        EXPECT_EQ(ballCount, countBefore - static_cast<int16_t>(cleared.size()));
        // Counting the board again ties the ball count to the cells themselves, not just to the
        // expected difference.
        int occupied = 0;
        for (const BoardCell& cell : Board) occupied += cell.ball != 0;
        EXPECT_EQ(occupied, ballCount);

        // One animation per group, its particles in ascending board order, each started
        // once its own group alone is gone, recoloured and scored.
        std::vector<Call> expected;
        for (const auto& group : c.groups) {
            Call call{"AnimateClearing", {static_cast<int32_t>(group.size())}};
            // Built from the board as it was before the clearing, because the balls are gone by
            // the time the animation starts. Wildcards of every frame share ball colour 8: ball 13
            // gives 8, while ball 2 stays 2.
            for (int j : group)
                call.particles.push_back(
                    {static_cast<int16_t>(SpriteX(j)), static_cast<int16_t>(SpriteY(j)),
                     static_cast<int16_t>(std::min<int>(before[j].ball, 8)), SpeedOf(j)});
            expected.push_back(call);
        }
        // Compares the whole list, so a sound or any other outward call from the rules would fail
        // here too.
        EXPECT_EQ(Calls(), expected);
        // Must stop the test on a mismatch, since the loop below indexes seen by group.
        ASSERT_EQ(seen.size(), c.groups.size());
        int32_t scoreSoFar = 30;
        std::vector<int> goneSoFar;
        // In the case with two colours, the first animation must see score 45 with cells 70 to 74
        // cleared and cells 0 to 4 still holding their balls; the second sees 60 with both groups
        // gone.
        for (size_t g = 0; g < c.groups.size(); ++g) {
            SCOPED_TRACE("group " + std::to_string(g));
            scoreSoFar += 3 * static_cast<int32_t>(c.groups[g].size());
            goneSoFar.insert(goneSoFar.end(), c.groups[g].begin(), c.groups[g].end());
            EXPECT_EQ(seen[g].score, scoreSoFar);
            for (int i = 0; i < 81; ++i) {
                EXPECT_EQ(seen[g].board[i].ball, gone(goneSoFar, i) ? 0 : before[i].ball)
                    << "cell " << i;
                EXPECT_EQ(seen[g].board[i].colour,
                          gone(goneSoFar, i) ? NewColourOf(i) : before[i].colour)
                    << "cell " << i;
            }
        }
    }
}

// A group the particle list cannot hold, or points the score cannot hold, are refused
// before anything is written: no ball, colour, point or count changes and nothing is drawn.
TEST_F(MatchTest, AClearingThatCannotBeMadeChangesNothing) {
    struct Case {
        const char* name;
        std::vector<Placement> board;
        int32_t score;
    };
    std::vector<Placement> eight, fiveThenEight;
    // Cells 0, 10, up to 70, one more ball than the largest group that can be cleared.
    for (int i = 0; i < 8; ++i) eight.push_back({i * 10, 5, 5});
    for (int i = 0; i < 5; ++i) fiveThenEight.push_back({i, 1, 1});
    // Colour 1 is cleared before colour 5, so the valid five would already be gone if the group of
    // eight were refused only when its turn came. These eight are all wildcards, which count
    // towards the limit like other balls.
    for (int i = 0; i < 8; ++i) fiveThenEight.push_back({40 + i, 5, 13});
    std::vector<Placement> five(fiveThenEight.begin(), fiveThenEight.begin() + 5);
    const int32_t largest = std::numeric_limits<int32_t>::max();
    const Case cases[] = {
        {"eight of one colour", eight, 30},
        {"a group of five before a group of eight", fiveThenEight, 30},
        {"points past the largest score", five, largest - 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Place(c.board);
        score = c.score;
        const auto before = Board;
        const int16_t countBefore = ballCount;
        // More values than any case could use, the most being 26 for thirteen cells, so a draw
        // made by mistake shows in the count below and does not run the script dry.
        Harness::ScriptRandom(std::vector<double>(30, Pick(0, 4)));
        // The exception alone is not enough: the checks after it compare the state with the copy
        // taken before the call.
        EXPECT_THROW(ClearMatches(), PelloranError);
        for (int i = 0; i < 81; ++i) {
            EXPECT_EQ(Board[i].ball, before[i].ball) << "cell " << i;
            EXPECT_EQ(Board[i].colour, before[i].colour) << "cell " << i;
        }
        EXPECT_EQ(score, c.score);
        EXPECT_EQ(ballCount, countBefore);
        EXPECT_EQ(RandomDrawCount(), 0u);
        EXPECT_TRUE(Calls().empty());
    }
    // Exactly up to the largest score is still a clearing.
    Fresh();
    Place(five);
    // Leaves room for exactly the 15 points of five balls, one point less than the refused case.
    score = largest - 15;
    // Two draws for each of the five cells.
    Harness::ScriptRandom(std::vector<double>(10, Pick(0, 4)));
    ClearMatches();
    EXPECT_EQ(score, largest);
    // The five were the only balls on the board, so none remain.
    EXPECT_EQ(ballCount, 0);
}

}  // namespace
