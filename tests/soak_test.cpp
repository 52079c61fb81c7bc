// SPDX-License-Identifier: MIT
// soak_test.cpp -- whole games from fixed seeds with a random player, every frame checked
//
// The player clicks as a person might: it picks balls and cells, often a cell of
// the ball's own colour, sometimes a cell the ball cannot reach, clicks during
// travel, holds buttons, flings the mouse against the screen's edges, and in
// some games quits with the right button. After every main-loop step the board
// is checked against the rules and against what the click should have done.
//
// PELLORAN_SOAK_GAMES and PELLORAN_SOAK_FIRST_SEED replace a shard's own range
// (scripts/soak runs many games that way).
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/gameover.h"
#include "app/hiscore.h"
#include "app/main.h"
#include "model/mainm.h"
#include "model/random.h"
#include "platform/error.h"
#include "platform/testing/testing.h"
#include "tests/harness.h"

namespace {

using namespace MainM;

// Plays whole games from numbered seeds and checks the game's global state after each step against
// a separate model of the rules. For each seed a Game starts the program afresh; its Step takes a
// mouse read from Player, predicts the cursor and the clicked cell, queues the read, runs
// MainLoopStep and compares board, selection, score and sounds with a snapshot taken before. The
// first breach sets failed_ and ends that game. The best score one game leaves is the file the
// next one starts with, so the games of a shard depend on their order.
constexpr int32_t Shards = 8;
constexpr int32_t GamesPerShard = 25;  // 200 games in all
constexpr int32_t MoveCap = 250;       // a player who never fills the board quits here
constexpr int64_t StepCap = 40000;     // a game this long is stuck
constexpr int32_t Unreachable = -1;

// Sums over the games of one shard, which share it by reference. groups counts steps that cleared
// balls, so two colours cleared in one step add one.
struct Totals {
    int64_t games = 0;
    int64_t moves = 0;
    int64_t refusals = 0;
    int64_t groups = 0;
    int64_t ballsCleared = 0;
    int64_t frames = 0;
    int64_t steps = 0;
    int64_t boardFullEnds = 0;
    int64_t buttonEnds = 0;
    int64_t violations = 0;
};

// Values from 8 up are one wildcard in different flicker frames. The frame can change in any step,
// so comparisons fold them into 8.
int32_t Normalised(uint8_t ball) {
    return ball >= 8 ? 8 : ball;
}

// A wildcard matches whatever colour its cell has.
bool Matches(const BoardCell& c) {
    return c.ball != 0 && (c.ball == c.colour || c.ball >= 8);
}

int32_t Occupied() {
    int32_t n = 0;
    for (const BoardCell& c : Board) n += c.ball != 0;
    return n;
}

// Shortest distances to target over empty cells, as a person counts them; the
// start (the ball's own cell) is passable.
std::array<int32_t, 81> Distances(const std::array<BoardCell, BoardCells>& board, int32_t target,
                                  int32_t start) {
    // The search runs outward from the target, so one pass gives the steps from any cell to it.
    // Cells it cannot reach keep Unreachable.
    std::array<int32_t, 81> dist;
    dist.fill(Unreachable);
    std::deque<int32_t> queue{target};
    dist[target] = 0;
    while (!queue.empty()) {
        int32_t i = queue.front();
        queue.pop_front();
        int32_t c = i % 9, r = i / 9;
        // The column and row guards stop a step from wrapping round an edge: cell 8 ends the first
        // row, and without the guard its right neighbour would be cell 9, the start of the second.
        const int32_t next[4] = {c > 0 ? i - 1 : -1, c < 8 ? i + 1 : -1, r > 0 ? i - 9 : -1,
                                 r < 8 ? i + 9 : -1};
        for (int32_t n : next) {
            if (n < 0 || dist[n] != Unreachable) continue;
            if (board[n].ball != 0 && n != start) continue;
            dist[n] = dist[i] + 1;
            // The start gets its distance but is not searched further, so no route runs through
            // the ball's own cell.
            if (n != start) queue.push_back(n);
        }
    }
    return dist;
}

// The cell a travelling ball on `from` goes to: the first of left, right, up,
// down that is one step nearer the target.
int32_t NextCell(int32_t from, const std::array<int32_t, 81>& dist) {
    int32_t c = from % 9, r = from / 9;
    const int32_t next[4] = {c > 0 ? from - 1 : -1, c < 8 ? from + 1 : -1, r > 0 ? from - 9 : -1,
                             r < 8 ? from + 9 : -1};
    // The distance at from must be at least 1. On the target it is 0, and 0 - 1 equals
    // Unreachable, so a blocked neighbour would pass for the next cell; Travel tests for arrival
    // first.
    for (int32_t n : next)
        if (n >= 0 && dist[n] == dist[from] - 1) return n;
    return -1;
}

// The board covers x 140..499 and y 60..419 in squares of 40 pixels. Point (185, 100) is column 1,
// row 1, so cell 10; a point outside gives -1.
int32_t CellAt(int32_t x, int32_t y) {
    if (x < 140 || x > 499 || y < 60 || y > 419) return -1;
    return (y - 60) / 40 * 9 + (x - 140) / 40;
}

// A random player that looks at the screen (the game state) before each read.
class Player {
  public:
    // Three players in ten quit after 0 to 60 moves. The number and order of draws here and below
    // fix what a seed plays: one draw more or less changes the rest of its game.
    explicit Player(uint64_t seed) : rng_(seed) {
        if (Chance(0.3)) quitAfter_ = Below(61);
        bothButtons_ = Chance(0.3);
    }

    // One goal lasts over several reads: Choose sets it, up to three reads carry the cursor there,
    // and the reads after that press the button until holdReads_ is used up. The caller must hand
    // each read to the game before asking for the next, as the way left is worked out from the
    // live cursor.
    DIMOUSESTATE Next(int64_t movesSoFar) {
        if (!goal_) Choose(movesSoFar);
        DIMOUSESTATE read{};
        if (Chance(0.04)) read.buttons[2] = 0x80;  // the middle button is never read
        if (fling_) {
            fling_ = false;
            goal_ = false;
            // 700 counts are 1400 pixels, more than the cursor's whole range, so many flings end
            // against an edge.
            read.lX = Between(-700, 700);
            read.lY = Between(-700, 700);
            return read;
        }
        // Halved because the game moves the cursor two pixels a count: 200 pixels to go are 100
        // counts.
        int32_t dx = (goalX_ - cursorX) / 2, dy = (goalY_ - cursorY) / 2;
        if ((dx != 0 || dy != 0) && stepsLeft_ > 0) {
            // The last step covers all that is left. An earlier one covers between 0.5 and 1.5
            // parts in stepsLeft_: with three steps left, from a sixth to half of the way.
            if (stepsLeft_ > 1) {
                // Part of the way, sometimes too far: a hand is not exact.
                double share = (0.5 + Uniform()) / stepsLeft_;
                dx = static_cast<int32_t>(dx * share);
                dy = static_cast<int32_t>(dy * share);
            }
            --stepsLeft_;
            read.lX = dx;
            read.lY = dy;
            // A press on the last step goes out in the same read as the movement, so the game has
            // to move the cursor before it looks up the clicked cell.
            bool clickNow = stepsLeft_ == 0 && Chance(0.3);
            if (!clickNow && !Chance(0.03)) return read;  // now and then a click on the way
        }
        // With both buttons down the right one must still win, since Step expects the game to end.
        if (button_ == Button::Quit) {
            read.buttons[1] = 0x80;
            if (bothButtons_) read.buttons[0] = 0x80;
        } else if (button_ == Button::Left) {
            read.buttons[0] = 0x80;
        }
        // Also counts presses made on the way, so a goal with one held read can end before the
        // cursor arrives.
        if (--holdReads_ <= 0) goal_ = false;
        return read;
    }

  private:
    enum class Button { None, Left, Quit };

    bool Chance(double p) { return Uniform() < p; }
    double Uniform() { return UnitFromBits(rng_()); }
    // n must be above 0, as it is the divisor.
    int32_t Below(int32_t n) { return static_cast<int32_t>(rng_() % static_cast<uint64_t>(n)); }
    // Both ends are included: Between(-700, 700) picks from 1401 values.
    int32_t Between(int32_t lo, int32_t hi) { return lo + Below(hi - lo + 1); }

    void Aim(int32_t x, int32_t y, Button button) {
        goal_ = true;
        goalX_ = x;
        goalY_ = y;
        button_ = button;
        // One to three movement steps, then one read of pressing in three cases of four, otherwise
        // two to five.
        stepsLeft_ = 1 + Below(3);
        holdReads_ = Chance(0.75) ? 1 : 2 + Below(4);
    }
    // A point inside the cell, where the cursor can stand (it moves in steps of two).
    void AimAtCell(int32_t i) {
        // The offsets are even, 0 to 38, so the point stays in its square: cell 10 gives x
        // 180..218 and y 100..138.
        Aim(140 + 40 * (i % 9) + 2 * Below(20), 60 + 40 * (i / 9) + 2 * Below(20), Button::Left);
    }
    void AimOffBoard() {
        int32_t x, y;
        // Draws over the cursor's whole range, 0..600 by 0..440, until the point misses the board.
        do {
            x = 2 * Below(301);
            y = 2 * Below(221);
        } while (CellAt(x, y) >= 0);
        Aim(x, y, Button::Left);
    }
    int32_t RandomOf(const std::vector<int32_t>& cells) {
        // The list must not be empty; callers test it or know that a ball is on the board.
        return cells[Below(static_cast<int32_t>(cells.size()))];
    }

    void Choose(int64_t movesSoFar) {
        // Quitting comes before any other choice, so the move cap holds in every state. A negative
        // quitAfter_ leaves only the cap.
        if ((quitAfter_ >= 0 && movesSoFar >= quitAfter_) || movesSoFar >= MoveCap) {
            Aim(2 * Below(301), 2 * Below(221), Button::Quit);
            return;
        }
        // Marks a goal without aiming; Next sees fling_, sends one large movement and clears both
        // flags.
        if (Chance(0.03)) {
            goal_ = true;
            fling_ = true;
            return;
        }
        std::vector<int32_t> balls, empties;
        for (int32_t i = 0; i < BoardCells; ++i) (Board[i].ball ? balls : empties).push_back(i);
        if (moving == True) {
            if (Chance(0.4)) {
                Aim(2 * Below(301), 2 * Below(221), Button::Left);  // impatient clicks
            } else {
                // Aiming at the cursor's own place with no button gives reads that neither move
                // nor click, which let the ball travel on.
                Aim(cursorX, cursorY, Button::None);
            }
            return;
        }
        if (selected != True) {
            double p = Uniform();
            // About 92 in 100 clicks pick a ball, 4 an empty cell and 4 miss the board.
            if (p < 0.92 && !balls.empty()) {
                AimAtCell(RandomOf(balls));
            } else if (p < 0.96 && !empties.empty()) {
                AimAtCell(RandomOf(empties));
            } else {
                AimOffBoard();
            }
            return;
        }
        // Runs a full search for each candidate cell, with the selected ball's own cell as the
        // passable start.
        auto dist = [&](int32_t target) {
            return Distances(Board, target, selectedIndex)[selectedIndex];
        };
        std::vector<int32_t> reachable, unreachable, ownColour;
        int32_t ball = Board[selectedIndex].ball;
        for (int32_t i : empties) {
            bool canReach = dist(i) != Unreachable;
            (canReach ? reachable : unreachable).push_back(i);
            if (canReach && (ball >= 8 || Board[i].colour == ball)) ownColour.push_back(i);
        }
        // A ball that cannot go anywhere is mostly given up for another one.
        double p = Uniform();
        // One draw serves the whole chain, so the bounds are running totals: 10% another ball, 6%
        // an unreachable cell, 44% the ball's own colour, 37% any reachable cell, 3% off the
        // board. A band whose list is empty falls to a later branch: with no cell of its own
        // colour in reach, the ball goes to any reachable one.
        if (p < 0.1 || (reachable.empty() && p < 0.8)) {
            AimAtCell(RandomOf(balls));
        } else if (p < 0.16 && !unreachable.empty()) {
            AimAtCell(RandomOf(unreachable));
        } else if (p < 0.6 && !ownColour.empty()) {
            AimAtCell(RandomOf(ownColour));
        } else if (p < 0.97 && !reachable.empty()) {
            AimAtCell(RandomOf(reachable));
        } else if (p < 0.97) {
            // Comes up only when no cell can be reached, so this click should be refused.
            AimAtCell(RandomOf(empties));
        } else {
            AimOffBoard();
        }
    }

    std::mt19937_64 rng_;
    // Moves before quitting; -1 for a player who does not plan to.
    int32_t quitAfter_ = -1;
    bool bothButtons_ = false;
    // True while the current goal still has reads to give; Next chooses a new one once it is
    // false.
    bool goal_ = false;
    bool fling_ = false;
    int32_t goalX_ = 0, goalY_ = 0;
    int32_t stepsLeft_ = 0;
    int32_t holdReads_ = 0;
    Button button_ = Button::None;
};

// One whole game from one seed.
class Game {
  public:
    // The game and the player draw from separate generators with different seeds, so a choice by
    // the player does not use up a number meant for the game.
    Game(uint64_t seed, int32_t carriedBest, Totals& totals)
        : seed_(seed),
          carriedBest_(carriedBest),
          totals_(totals),
          engine_(seed),
          player_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

    // Returns the best score the game left in the file.
    int32_t Play() {
        Harness::FreshProcess();
        // Must be written before StartUp reads it. With nothing carried over no file is made, and
        // Run checks that start-up makes none either.
        if (carriedBest_ > 0) std::ofstream(BestScoreFile) << carriedBest_ << "\n";
        SetRandomSource([this] { return UnitFromBits(engine_()); });
        // Serves as a notice of mouse reads and injects no fault itself. closingGiven_ lets it
        // refill the queue once, so a game that wants still more reads runs dry and is reported.
        Testing::SetFaultHook([this](const char* operation, const DirectDrawSurface7*) {
            // Every main-loop read has its one read queued; a read finding none is
            // game over waiting for its closing click: an idle read, the middle
            // button (which must not end the wait), then the click.
            if (std::string_view(operation) != "GetDeviceStateMouse" ||
                Testing::MouseReadsLeft() > 0 || closingGiven_)
                return;
            closingGiven_ = true;
            DIMOUSESTATE middle{};
            middle.buttons[2] = 0x80;
            Testing::AddMouseRead(Harness::Mouse(0, 0));
            Testing::AddMouseRead(middle);
            // Even seeds close with one button and odd seeds with the other, so both are tried.
            Testing::AddMouseRead(Harness::Mouse(0, 0, seed_ % 2 == 0, seed_ % 2 == 1));
        });
        Run();
        // Both callbacks hold this, and the Game is a temporary that dies after Play, so they are
        // removed first.
        Testing::SetFaultHook(nullptr);
        SetRandomSource(nullptr);
        ++totals_.games;
        totals_.moves += moves_;
        totals_.refusals += refusals_;
        totals_.steps += step_;
        totals_.frames += static_cast<int64_t>(Testing::FlipCount());
        // Still 0 if a check failed before the end of the game; the next game then starts without
        // a file.
        return fileBest_;
    }

  private:
    void Violation(const std::string& what) {
        // Only the first breach of a game counts, as later ones mostly follow from it. The total
        // keeps rising after ten reports, so the final check on violations still fails.
        if (failed_) return;
        failed_ = true;
        if (++totals_.violations <= 10)
            ADD_FAILURE() << "seed " << seed_ << ", step " << step_ << ": " << what;
    }
// Builds the message only on failure and then returns from the enclosing method, which must
// therefore return void. It leaves that method alone: a caller that goes on after a nested check
// has to test failed_ itself.
#define SOAK_CHECK(condition, what)      \
    do {                                 \
        if (!(condition)) {              \
            std::ostringstream message_; \
            message_ << what;            \
            Violation(message_.str());   \
            return;                      \
        }                                \
    } while (0)

    void CheckAlways() {
        SOAK_CHECK(ballCount == Occupied(),
                   "ballCount " << ballCount << " but " << Occupied() << " balls");
        for (int32_t i = 0; i < BoardCells; ++i) {
            SOAK_CHECK(Board[i].colour >= 1 && Board[i].colour <= 7,
                       "cell " << i << " colour " << +Board[i].colour);
            SOAK_CHECK(Board[i].ball <= 15, "cell " << i << " ball " << +Board[i].ball);
        }
        for (const auto& column : PathGrid)
            for (int16_t v : column) SOAK_CHECK(v >= 0 && v <= 255, "path value " << v);
        SOAK_CHECK(cursorX >= 0 && cursorX <= 600 && cursorY >= 0 && cursorY <= 440,
                   "cursor at (" << cursorX << ", " << cursorY << ")");
        // A ball travels only while it is selected.
        if (moving == True) SOAK_CHECK(selected == True, "travelling without a selection");
    }

    void CheckNoGroup() {
        // A group is five matching balls of one colour anywhere on the board; they need not touch.
        // Colours index this array directly, so CheckAlways must have confirmed 1..7 first; entry
        // 0 stays unused.
        std::array<int32_t, 8> count{};
        for (const BoardCell& c : Board)
            if (Matches(c)) ++count[c.colour];
        for (int32_t k = 1; k <= 7; ++k)
            SOAK_CHECK(count[k] < 5,
                       "colour " << k << " has " << count[k] << " matching balls after the check");
    }

    int64_t SoundsNamed(std::string_view name) {
        int64_t n = 0;
        for (const std::string& s : Testing::Sounds()) n += s == name;
        return n;
    }

    void Run() {
        try {
            // Reads the best score, colours the board and places three balls, all without a mouse
            // read.
            StartUp();
        } catch (const std::exception& e) {
            return Violation(std::string("start-up failed: ") + e.what());
        } catch (...) {
            return Violation("start-up ended abnormally");
        }
        SOAK_CHECK(ballCount == 3 && score == 0,
                   "start-up left " << ballCount << " balls, score " << score);
        SOAK_CHECK(hiScore == carriedBest_,
                   "start-up read best " << hiScore << ", file held " << carriedBest_);
        SOAK_CHECK(carriedBest_ > 0 || !std::filesystem::exists(BestScoreFile),
                   "start-up left an empty best-score file");
        CheckAlways();
        if (failed_) return;
        // Step reports through failed_ and ended_, so the loop needs no result from it.
        while (!failed_ && !ended_) {
            SOAK_CHECK(++step_ <= StepCap, "the game never ended");
            Step();
        }
    }

    void Step() {
        // A copy, not a reference: the later checks need the board as it was before the step.
        const auto before = Board;
        const int16_t wasSelected = selected, wasIndex = selectedIndex, wasMoving = moving;
        const int32_t occupiedBefore = Occupied();
        DIMOUSESTATE read = player_.Next(moves_);
        int32_t x = cursorX, y = cursorY;
        if (read.lX != 0 || read.lY != 0) {
            // The model's own cursor: two pixels a count, then held to 0..600 and 0..440. From x
            // 500, 100 counts give 700, held to 600.
            x += 2 * read.lX;
            y += 2 * read.lY;
            if (x < 0) x = 0;
            if (y < 0) y = 0;
            if (x > 600) x = 600;
            if (y > 440) y = 440;
        }
        const bool right = read.buttons[1] != 0, left = read.buttons[0] != 0;
        // The cell is taken where the cursor stands after this read's movement. Clicks during
        // travel count as no click, because the game must ignore them.
        const int32_t k = left && wasMoving == False ? CellAt(x, y) : -1;

        // Cleared before the step so that the counts below belong to this step alone.
        Testing::ClearSounds();
        Testing::AddMouseRead(read);
        bool gameOver = false;
        // ProcessEnd with status 0 is the expected way out at game over. The last handler takes
        // whatever does not derive from std::exception.
        try {
            MainLoopStep();
        } catch (const ProcessEnd& end) {
            SOAK_CHECK(end.status == 0, "the process ended with status " << end.status);
            gameOver = true;
        } catch (const std::exception& e) {
            return Violation(std::string("run-time error during play: ") + e.what());
        } catch (...) {
            return Violation("the step ended abnormally (reads ran out?)");
        }
        CheckAlways();
        if (failed_) return;
        SOAK_CHECK(cursorX == x && cursorY == y, "cursor at (" << cursorX << ", " << cursorY
                                                               << "), expected (" << x << ", " << y
                                                               << ")");

        // Balls that left the board other than by travel were cleared.
        int64_t spawns = SoundsNamed("wavs\\Appear.wav");
        if (gameOver && ballCount == BoardCells) ++spawns;  // the 81st ball has no sound
        // Balls are conserved apart from spawns and clears: 30 before, 2 spawned and 27 now means
        // 5 were cleared. A travelling ball changes nothing here.
        int64_t clearedNow = occupiedBefore + spawns - Occupied();
        SOAK_CHECK(clearedNow == 0 || clearedNow >= 5, clearedNow << " balls left the board");
        cleared_ += clearedNow;
        // Three points a ball and nothing else: one group of five gives 15.
        SOAK_CHECK(score == 3 * cleared_,
                   "score " << score << " after " << cleared_ << " balls cleared");
        if (clearedNow > 0) {
            ++totals_.groups;
            totals_.ballsCleared += clearedNow;
        }
        // A cell may take a new colour only when its ball was cleared in this step, so it must be
        // empty now.
        for (int32_t i = 0; i < BoardCells; ++i)
            if (Board[i].colour != before[i].colour)
                SOAK_CHECK(clearedNow > 0 && Board[i].ball == 0,
                           "cell " << i << " changed colour without a clear");

        // Game over goes first, since the selection and travel rules below describe a game that
        // goes on. The second argument tells whether the ball already stood on its target before
        // this step.
        if (gameOver) return EndOfGame(right, wasMoving == True && travelCell_ == travelTarget_);
        SOAK_CHECK(!right, "the right button did not end the game");
        // Not checked in mid-travel, when the ball may match a cell it is only passing over.
        if (moving == False) CheckNoGroup();

        if (wasMoving == True) return Travel(before, wasIndex, left);
        if (k < 0) {
            SOAK_CHECK(Same(before) && selected == wasSelected && selectedIndex == wasIndex &&
                           moving == False,
                       "a step without a click on the board changed the game");
            return;
        }
        if (before[k].ball != 0) {
            // Holds with or without an earlier selection: clicking another ball moves the
            // selection, and clicking the same one keeps it.
            SOAK_CHECK(selected == True && selectedIndex == k && moving == False && Same(before),
                       "a click on the ball in cell " << k << " did not select it");
            return;
        }
        if (wasSelected != True) {
            SOAK_CHECK(selected == False && Same(before) && Testing::Sounds().empty(),
                       "a click on empty cell " << k << " with nothing selected changed the game");
            return;
        }
        // Worked out on the board before the click, as the game may have moved the ball already.
        auto dist = Distances(before, k, wasIndex);
        if (dist[wasIndex] == Unreachable) {
            ++refusals_;
            SOAK_CHECK(
                moving == False && selected == True && selectedIndex == wasIndex && Same(before),
                "a refused move from " << wasIndex << " to " << k << " changed the game");
            SOAK_CHECK(SoundsNamed("wavs\\NoWay.wav") == 1, "a refused move played no refusal");
            return;
        }
        SOAK_CHECK(moving == True && pathFound == True,
                   "no move from " << wasIndex << " to " << k << " although " << dist[wasIndex]
                                   << " steps lead there");
        SOAK_CHECK(selected == True && selectedIndex == wasIndex, "the move dropped its selection");
        ++moves_;
        // These describe the move until it arrives. The distances stay valid because no other ball
        // moves meanwhile.
        dist_ = dist;
        travelCell_ = wasIndex;
        travelTarget_ = k;
        travelFrames_ = 0;
        // The click's own step already carries the ball one cell.
        TravelledOne(before);
    }

    bool Same(const std::array<BoardCell, BoardCells>& before) {
        // A wildcard that went from frame 9 to 12 counts as unchanged.
        for (int32_t i = 0; i < BoardCells; ++i)
            if (Normalised(Board[i].ball) != Normalised(before[i].ball) ||
                Board[i].colour != before[i].colour)
                return false;
        return true;
    }

    // The ball must have gone one cell nearer its target, first of left, right, up, down.
    void TravelledOne(const std::array<BoardCell, BoardCells>& before) {
        int32_t to = NextCell(travelCell_, dist_);
        SOAK_CHECK(to >= 0, "no cell nearer the target next to " << travelCell_);
        auto expected = before;
        // Moves the ball on a copy of the old board and asks for exactly that result, so a change
        // in any other cell is caught too.
        expected[to].ball = expected[travelCell_].ball;
        expected[travelCell_].ball = 0;
        SOAK_CHECK(Same(expected), "the ball on " << travelCell_ << " did not travel to " << to);
        travelCell_ = to;
        ++travelFrames_;
    }

    void Travel(const std::array<BoardCell, BoardCells>& before, int16_t wasIndex, bool left) {
        // While the ball is short of its target each step must move it one cell. The step after it
        // lands is the arrival, where the selection drops and new balls appear.
        if (travelCell_ != travelTarget_) {
            SOAK_CHECK(moving == True && selected == True && selectedIndex == wasIndex,
                       (left ? "a click during travel" : "travel") << " changed the selection");
            return TravelledOne(before);
        }
        // A move of 4 steps takes 4 frames, the first in the click's own step; the arrival step
        // adds none.
        SOAK_CHECK(travelFrames_ == dist_[wasIndex],
                   "a move of " << dist_[wasIndex] << " steps took " << travelFrames_ << " frames");
        SOAK_CHECK(moving == False && selected == False,
                   "the arrival kept moving or the selection");
        SOAK_CHECK(SoundsNamed("wavs\\Appear.wav") == 2,
                   "an arrival that did not fill the board spawned "
                       << SoundsNamed("wavs\\Appear.wav") << " balls");
    }

    void EndOfGame(bool right, bool arrival) {
        // Set before the checks, so the loop in Run stops whatever they find.
        ended_ = true;
        if (right) {
            ++totals_.buttonEnds;
        } else {
            SOAK_CHECK(arrival && ballCount == BoardCells,
                       "game over with " << ballCount << " balls and no right button");
            ++totals_.boardFullEnds;
        }
        // An empty queue proves that the idle read and the middle button did not end the wait and
        // the last click did.
        SOAK_CHECK(closingGiven_ && Testing::MouseReadsLeft() == 0,
                   "game over did not wait for its click (or ended on the middle button)");
        SOAK_CHECK(SoundsNamed("wavs\\gameover.wav") == 1, "game over played no game-over sound");
        int32_t best = carriedBest_ > score ? carriedBest_ : score;
        SOAK_CHECK(hiScore == best, "best score " << hiScore << ", expected " << best);
        std::ifstream in(BestScoreFile);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        char* end = nullptr;
        long stored = std::strtol(text.c_str(), &end, 10);
        // strtol leaves end at the start of the text when it finds no number, so a missing or
        // empty file is not taken for a best score of 0.
        SOAK_CHECK(end != text.c_str() && stored == best,
                   "the best-score file holds \"" << text << "\", not " << best);
        // Nothing but the best-score file, the two data folders and the folder lock may remain, so
        // a leftover temporary file shows up here.
        for (const auto& entry : std::filesystem::directory_iterator("."))
            SOAK_CHECK(entry.path().filename() == BestScoreFile ||
                           entry.path().filename() == "images" ||
                           entry.path().filename() == "wavs" ||
                           Harness::IsFolderLock(entry.path().filename().string()),
                       "game over left " << entry.path().filename() << " in the folder");
        // Set last, so a game hands on its best score only when the checks above held.
        fileBest_ = best;
    }
#undef SOAK_CHECK

    uint64_t seed_;
    int32_t carriedBest_;
    Totals& totals_;
    std::mt19937_64 engine_;
    Player player_;
    int64_t step_ = 0;
    int64_t moves_ = 0;
    int64_t refusals_ = 0;
    int64_t cleared_ = 0;
    bool closingGiven_ = false;
    bool failed_ = false;
    bool ended_ = false;
    int32_t fileBest_ = 0;
    std::array<int32_t, 81> dist_{};
    // Where the model says the ball is now; TravelledOne moves it on.
    int32_t travelCell_ = -1;
    int32_t travelTarget_ = -1;
    int32_t travelFrames_ = 0;
};

int64_t FromEnvironment(const char* name, int64_t fallback) {
    const char* value = std::getenv(name);
    // Unset and empty both give the fallback; text that is not a number gives 0.
    return value && *value ? std::strtoll(value, nullptr, 10) : fallback;
}

class WholeGames : public Harness::GameTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(WholeGames, FromFixedSeeds) {
    const int64_t games = FromEnvironment("PELLORAN_SOAK_GAMES", GamesPerShard);
    // Shard 0 plays seeds 1 to 25 and shard 7 seeds 176 to 200. A first seed from the environment
    // is the same for each shard that runs.
    const int64_t first =
        FromEnvironment("PELLORAN_SOAK_FIRST_SEED", 1 + GetParam() * GamesPerShard);
    Totals totals;
    int32_t best = 0;
    for (int64_t seed = first; seed < first + games; ++seed)
        best = Game(static_cast<uint64_t>(seed), best, totals).Play();
    std::printf(
        "soak: seeds %lld..%lld games %lld moves %lld refusals %lld groups %lld balls-cleared %lld "
        "frames %lld steps %lld board-full %lld right-button %lld best %d violations %lld\n",
        static_cast<long long>(first), static_cast<long long>(first + games - 1),
        static_cast<long long>(totals.games), static_cast<long long>(totals.moves),
        static_cast<long long>(totals.refusals), static_cast<long long>(totals.groups),
        static_cast<long long>(totals.ballsCleared), static_cast<long long>(totals.frames),
        static_cast<long long>(totals.steps), static_cast<long long>(totals.boardFullEnds),
        static_cast<long long>(totals.buttonEnds), best, static_cast<long long>(totals.violations));
    std::fflush(stdout);
    EXPECT_EQ(totals.games, games);
    EXPECT_EQ(totals.violations, 0);
    // These guard against an idle pass: games that never moved, cleared or refused anything would
    // break no rule either.
    EXPECT_GT(totals.moves, games);
    EXPECT_GT(totals.groups, 0);
    EXPECT_GT(totals.refusals, 0);
}

// The range excludes its end, giving shards 0 to 7.
INSTANTIATE_TEST_SUITE_P(Soak, WholeGames, ::testing::Range(0, Shards));

}  // namespace
