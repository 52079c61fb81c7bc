// model_path_test.cpp -- the wave search, the lowest neighbour and the travelling ball
#include <cstdint>
#include <string>
#include <vector>

#include "app/main.h"
#include "model/mainm.h"
#include "model/path.h"
#include "model/random.h"
#include "platform/error.h"
#include "platform/testing.h"
#include "render/directx.h"
#include "tests/harness.h"

using namespace MainM;
using Harness::Mouse;
using Harness::Pick;

namespace {

// Nine rows top to bottom: '.' empty, '#' a ball, 'S' the travelling ball, 'T' its target.
struct Layout {
    int16_t start = -1, target = -1;
};

Layout PlaceBoard(const std::vector<std::string>& rows) {
    Layout layout;
    ballCount = 0;
    for (int i = 0; i < BoardCells; ++i) {
        char c = rows[i / 9][i % 9];
        // Balls of colour 2 on cells of colour 1: nothing ever matches.
        Board[i] = {static_cast<uint8_t>(c == '#' || c == 'S' ? 2 : 0), 1};
        ballCount += Board[i].ball != 0;
        if (c == 'S') layout.start = static_cast<int16_t>(i);
        if (c == 'T') layout.target = static_cast<int16_t>(i);
    }
    return layout;
}

int16_t WalkCell() {
    return static_cast<int16_t>((walkY - 1) * 9 + walkX - 1);
}

// Starts the travel as the main loop does and takes steps until the ball stands
// on the target; returns the cells it passed through.
std::vector<int16_t> Travel(const Layout& layout) {
    selected = True;
    selectedIndex = layout.start;
    walkX = static_cast<int16_t>(PathX(layout.start));
    walkY = static_cast<int16_t>(PathY(layout.start));
    std::vector<int16_t> cells;
    const auto colours = Board;
    while (Path(walkX, walkY) != 0 && cells.size() < 100) {
        TravelStep();
        EXPECT_TRUE(walkX >= 1 && walkX <= 9 && walkY >= 1 && walkY <= 9) << "off the board";
        cells.push_back(WalkCell());
        int occupied = 0;
        for (const BoardCell& cell : Board) occupied += cell.ball != 0;
        EXPECT_EQ(occupied, ballCount);
        EXPECT_EQ(Board[WalkCell()].ball, 2);
    }
    for (int i = 0; i < BoardCells; ++i) EXPECT_EQ(Board[i].colour, colours[i].colour);
    return cells;
}

const std::vector<std::string> Longest51 = {"S.#...#T.", "#.#.#..#.", "..#.##.#.",
                                            ".#..#..#.", "...##.#..", "###...#.#",
                                            "....###..", ".###...#.", ".....#..."};
const std::vector<std::string> Longest52 = {"..S#.....", ".##..###.", ".#..#....",
                                            ".#.#..###", "...#.#...", "###..#.#.",
                                            "....#..#.", ".###..##.", ".....#T.."};

class PathTest : public Harness::GameTest {};

TEST_F(PathTest, SearchAndTravelFollowAShortestPathWithItsTieBreaks) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        bool found;
        size_t steps;
        std::vector<int16_t> route;  // checked when given
    };
    const std::vector<Case> cases = {
        {"target directly left",
         {".........", ".........", ".........", ".........", "...TS....", ".........", ".........",
          ".........", "........."},
         true,
         1,
         {39}},
        {"left comes before up",
         {"T........", ".S.......", ".........", ".........", ".........", ".........", ".........",
          ".........", "........."},
         true,
         2,
         {9, 0}},
        {"shut in by balls and the border",
         {"S#.......", "#........", ".........", ".........", ".........", ".........", ".........",
          ".........", "........T"},
         false,
         0,
         {}},
        {"target walled off",
         {"S........", ".........", ".........", ".........", ".........", ".........", ".........",
          "........#", ".......#T"},
         false,
         0,
         {}},
        {"down the left edge",
         {"S#.......", ".#.......", ".#.......", ".#.......", ".#.......", ".#.......", ".#.......",
          ".#.......", "T#......."},
         true,
         8,
         {9, 18, 27, 36, 45, 54, 63, 72}},
        {"down the right edge",
         {".......#S", ".......#.", ".......#.", ".......#.", ".......#.", ".......#.", ".......#.",
          ".......#.", ".......#T"},
         true,
         8,
         {17, 26, 35, 44, 53, 62, 71, 80}},
        {"along the top edge",
         {"T.......S", "#########", ".........", ".........", ".........", ".........", ".........",
          ".........", "........."},
         true,
         8,
         {7, 6, 5, 4, 3, 2, 1, 0}},
        {"along the bottom edge",
         {".........", ".........", ".........", ".........", ".........", ".........", ".........",
          "#########", "S.......T"},
         true,
         8,
         {73, 74, 75, 76, 77, 78, 79, 80}},
        {"51 steps, the longest the old limit allowed", Longest51, true, 51, {}},
        {"52 steps, beyond the old limit", Longest52, true, 52, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetGameState();
        Layout layout = PlaceBoard(c.rows);
        pathFound = True;
        FindPath(layout.start, layout.target);
        for (const auto& column : PathGrid)
            for (int16_t v : column) EXPECT_TRUE(v >= 0 && v <= 255);
        EXPECT_EQ(pathFound, c.found ? True : False);
        EXPECT_EQ(moving, c.found ? True : False);
        if (!c.found) continue;
        std::vector<int16_t> route = Travel(layout);
        EXPECT_EQ(route.size(), c.steps);
        if (!c.route.empty()) {
            EXPECT_EQ(route, c.route);
        }
        EXPECT_EQ(route.back(), layout.target);
        EXPECT_EQ(moving, True) << "the arrival comes with the next step";
    }
}

TEST_F(PathTest, AFailedSearchLeavesTheTravelFlagAlone) {
    PlaceBoard({"S#.......", "#........", ".........", ".........", ".........", ".........",
                ".........", ".........", "........T"});
    moving = True;
    FindPath(0, 80);
    EXPECT_EQ(pathFound, False);
    EXPECT_EQ(moving, True);
}

TEST_F(PathTest, SearchIndexesOutsideTheBoardAreErrors) {
    EXPECT_THROW(FindPath(-1, 3), PelloranError);
    EXPECT_THROW(FindPath(3, 81), PelloranError);
}

TEST_F(PathTest, LowestNeighbourTakesTheFirstStrictlySmallest) {
    struct Case {
        uint8_t values[5];
        int16_t expected;
    };
    const Case cases[] = {
        {{0, 7, 7, 7, 7}, 1},     {{0, 9, 3, 8, 3}, 2},         {{0, 9, 8, 7, 6}, 4},
        {{0, 255, 255, 0, 1}, 3}, {{0, 253, 255, 254, 255}, 1}, {{0, 255, 5, 255, 5}, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(LowestNeighbour(c.values, 4), c.expected);
}

// The same long boards played through the main loop: one cell per presented
// frame, clicks ignored while the ball travels, and the arrival a frame later.
class TravelTest : public Harness::GameTest,
                   public ::testing::WithParamInterface<std::pair<int, size_t>> {};

void PointAt(int16_t cell) {
    cursorX = GridSquareLeft(cell) + 20;
    cursorY = GridSquareTop(cell) + 20;
}

TEST_P(TravelTest, TheBallTakesOneFramePerStepAndIgnoresClicksOnTheWay) {
    const auto [board, steps] = GetParam();
    Harness::InitDisplay();
    Layout layout = PlaceBoard(board == 51 ? Longest51 : Longest52);
    int16_t wall = 0;
    while (Board[wall].ball == 0 || wall == layout.start) ++wall;
    const int16_t count = ballCount;
    Harness::ScriptRandom({Pick(0, 81 - count), Pick(1, 8), Pick(0, 80 - count), Pick(1, 8)});

    PointAt(layout.start);
    Headless::SetMouseScript({Mouse(0, 0, true)});
    MainLoopStep();
    ASSERT_EQ(selected, True);
    PointAt(layout.target);
    Headless::SetMouseScript({Mouse(0, 0, true)});
    MainLoopStep();
    ASSERT_EQ(moving, True);
    PointAt(wall);
    size_t frames = 1;
    while (Board[layout.target].ball == 0 && frames < 100) {
        Headless::SetMouseScript({Mouse(0, 0, true)});
        MainLoopStep();
        ++frames;
        EXPECT_EQ(selected, True);
        EXPECT_EQ(selectedIndex, layout.start);
    }
    EXPECT_EQ(frames, steps);
    EXPECT_EQ(moving, True);
    EXPECT_EQ(ballCount, count);
    EXPECT_TRUE(Headless::Sounds().empty());

    Headless::SetMouseScript({Mouse(0, 0, true)});
    MainLoopStep();
    EXPECT_EQ(moving, False);
    EXPECT_EQ(selected, False);
    EXPECT_EQ(ballCount, count + 2);
    EXPECT_EQ(RandomDrawCount(), 4u);
    EXPECT_EQ(Headless::Sounds(),
              (std::vector<std::string>{"wavs\\Appear.wav", "wavs\\Appear.wav"}));

    // The held button acts again as soon as nothing travels.
    Headless::SetMouseScript({Mouse(0, 0, true)});
    MainLoopStep();
    EXPECT_EQ(selected, True);
    EXPECT_EQ(selectedIndex, wall);
}

INSTANTIATE_TEST_SUITE_P(LongestPaths, TravelTest,
                         ::testing::Values(std::pair{51, size_t{51}}, std::pair{52, size_t{52}}));

TEST_F(PathTest, AnArrivalThatFillsTheBoardEndsTheGameBeforeTheSecondSpawn) {
    Harness::InitDisplay();
    for (int i = 0; i < BoardCells; ++i) Board[i] = {2, 1};
    // A ready group of five that the colour check would clear.
    for (int i = 2; i <= 6; ++i) Board[i] = {3, 3};
    Board[1].ball = 0;
    ballCount = 80;
    FindPath(0, 1);
    ASSERT_EQ(moving, True);
    selected = True;
    selectedIndex = 0;
    walkX = 1;
    walkY = 1;
    TravelStep();
    EXPECT_EQ(Board[1].ball, 2);
    Harness::ScriptRandom({Pick(0, 1), Pick(0, 8)});
    Headless::SetMouseScript({Mouse(0, 0, true)});
    EXPECT_EQ(Harness::EndStatus(TravelStep), 0);
    EXPECT_EQ(RandomDrawCount(), 2u) << "no second spawn";
    EXPECT_EQ(Board[0].ball, 1);
    for (int i = 2; i <= 6; ++i) EXPECT_EQ(Board[i].ball, 3) << "no colour check";
    EXPECT_EQ(score, 0);
    EXPECT_EQ(Headless::Sounds(), std::vector<std::string>{"wavs\\gameover.wav"});
}

}  // namespace
