// SPDX-License-Identifier: MIT
// app_gameover_test.cpp -- the game-over steps and the closing click
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/gameover.h"
#include "app/hiscore.h"
#include "model/mainm.h"
#include "platform/ddraw.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/testing/testing.h"
#include "render/directx.h"
#include "tests/harness.h"

using namespace MainM;
using Harness::Mouse;
namespace fs = std::filesystem;
using Harness::FileText;
using Harness::WriteFile;

namespace {

// Plays the closing steps of a game and checks their order: raise the best score, sound and
// present the picture, save the file, then wait for a click and end by throwing ProcessEnd. The
// tests set the shared score and hiScore directly, script the mouse with PlayMouseReads, and watch
// through hooks and recorded sounds and notices. SetUp brings the display up first, because
// GameOver presents frames on it. MouseReadsLeft tells how far the wait got.
class GameOverTest : public Harness::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        Harness::InitDisplay();
    }
};

TEST_F(GameOverTest, TheBestScoreIsRaisedShownSavedAndThenTheGameEnds) {
    struct Case {
        int32_t score, hiScore;
        std::optional<std::string> fileBefore;
        int32_t hiScoreAfter;
    };
    // Both rows with " 25 \r\n" leave the best at 25, yet the file must end as "25\n": the save
    // rewrites the text even when the best is not raised.
    const Case cases[] = {
        {0, 0, std::nullopt, 0},
        {40, 25, "25\n", 40},
        {10, 25, " 25 \r\n", 25},
        {25, 25, " 25 \r\n", 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.score) + " against " + std::to_string(c.hiScore));
        fs::remove(BestScoreFile);
        if (c.fileBefore) WriteFile(BestScoreFile, *c.fileBefore);
        // GameOver takes the display down, so each round builds it again and starts with empty
        // recordings.
        ReleaseDirectX();
        Testing::Reset();
        Harness::InitDisplay();
        score = c.score;
        hiScore = c.hiScore;

        // What each step finds when it starts shows the order of the steps.
        std::vector<std::string> seen;
        Testing::SetFlipHook([&](const DirectDrawSurface7&) {
            seen.push_back("flip hi=" + std::to_string(hiScore) +
                           " sounds=" + std::to_string(Testing::Sounds().size()) +
                           " file=" + FileText(BestScoreFile).value_or("none"));
        });
        // This hook only records. It marks the mouse reads and the two teardown calls among the
        // flips in one list.
        Testing::SetFaultHook([&](const char* operation, const DirectDrawSurface7*) {
            std::string op = operation;
            if (op == "GetDeviceStateMouse")
                seen.push_back("read file=" + FileText(BestScoreFile).value_or("none"));
            if (op == "Unacquire" || op == "RestoreDisplayMode") seen.push_back(op);
        });
        // The second read carries the click, so the third must stay unread; the count of one read
        // left below checks that.
        PlayMouseReads({Mouse(0, 0), Mouse(0, 0, true), Mouse(0, 0)});
        try {
            GameOver();
        } catch (const ProcessEnd& end) {
            EXPECT_EQ(end.status, 0);
        }
        const std::string saved = std::to_string(c.hiScoreAfter) + "\n";
        // For 40 against 25, all 26 frames must see hi=40, one sound and the old "25\n". So the
        // raise and the sound come before the first frame, and the save after the last.
        std::vector<std::string> expected(26,
                                          "flip hi=" + std::to_string(c.hiScoreAfter) +
                                              " sounds=1 file=" + c.fileBefore.value_or("none"));
        // Both reads of the wait already find the new text, so the score is stored before the
        // player can leave.
        expected.push_back("read file=" + saved);
        expected.push_back("read file=" + saved);
        expected.push_back("Unacquire");
        expected.push_back("RestoreDisplayMode");
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(hiScore, c.hiScoreAfter);
        EXPECT_EQ(FileText(BestScoreFile), saved);
        EXPECT_EQ(Testing::Sounds(), std::vector<std::string>{"wavs\\gameover.wav"});
        // Only a score above the old best is a new best, and said so over the picture; then
        // the offer of another game.
        std::vector<std::string> said;
        if (c.score > c.hiScore) said.push_back("New best score: " + std::to_string(c.score));
        said.push_back(AnotherGameNotice);
        EXPECT_EQ(Testing::Notices(), said);
        EXPECT_EQ(Testing::MouseReadsLeft(), 1u);
        EXPECT_FALSE(DisplayIsUp());
        // The hooks hold references to this round's locals, so they must go before the round ends.
        Testing::SetFlipHook(nullptr);
        Testing::SetFaultHook(nullptr);
    }
}

// Another game of the player's ended with 15 while this one played on the 0 it read at start:
// this game's 0 leaves the 15, the game ends as it always does, and another game would show 15.
TEST_F(GameOverTest, AHigherBestStoredByAnotherGameMeanwhileStays) {
    WriteFile(BestScoreFile, "15\n");
    score = 0;
    hiScore = 0;
    PlayMouseReads({Mouse(0, 0, true)});
    try {
        GameOver();
        ADD_FAILURE() << "the game did not end";
    } catch (const ProcessEnd& end) {
        EXPECT_EQ(end.status, 0);
    }
    EXPECT_EQ(FileText(BestScoreFile), "15\n");
    EXPECT_EQ(hiScore, 15);
}

TEST_F(GameOverTest, AFailedWriteStopsGameOverBeforeTheWait) {
    WriteFile(BestScoreFile, "77\n");
    // The new file cannot be made.
    Testing::SetFailHook([](const char* call) { return std::string(call) == "mkstemp"; });
    score = 90;
    // A click is ready, so a wait that was reached would use it up. It must still be there after
    // the error.
    PlayMouseReads({Mouse(0, 0, true)});
    EXPECT_THROW(GameOver(), PelloranError);
    Testing::SetFailHook(nullptr);
    EXPECT_EQ(Testing::MouseReadsLeft(), 1u);
    EXPECT_EQ(FileText(BestScoreFile), "77\n");
    EXPECT_TRUE(DisplayIsUp());
}

TEST_F(GameOverTest, TheWaitEndsOnTheLeftOrRightButtonOnly) {
    struct Case {
        const char* name;
        std::vector<DIMOUSESTATE> reads;
        size_t readsTaken;
    };
    DIMOUSESTATE middle = Mouse(0, 0);
    // 0x80 in a button's byte means pressed, as DirectInput reports it.
    middle.buttons[2] = 0x80;
    DIMOUSESTATE fourth = Mouse(0, 0);
    fourth.buttons[3] = 0x80;
    const Case cases[] = {
        {"left held already", {Mouse(0, 0, true), Mouse(0, 0)}, 1},
        {"right held already", {Mouse(0, 0, false, true), Mouse(0, 0)}, 1},
        {"moves, then left", {Mouse(5, 0), Mouse(0, -3), Mouse(0, 0, true)}, 3},
        {"middle and fourth do not count", {middle, fourth, Mouse(0, 0, false, true)}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayMouseReads({c.reads.begin(), c.reads.end()});
        uint64_t events = Testing::EventCount();
        WaitForClick();
        EXPECT_EQ(Testing::MouseReadsLeft(), c.reads.size() - c.readsTaken);
        // Events are handled between reads, not after the last: "moves, then left" takes three
        // reads and two rounds of events, a button held already takes one read and none.
        EXPECT_EQ(Testing::EventCount(), events + c.readsTaken - 1);
    }
    PlayMouseReads({middle, middle});
    // Neither read ends the wait, so it asks for a third and the script runs out.
    EXPECT_THROW(WaitForClick(), ReadsExhausted);
}

}  // namespace
