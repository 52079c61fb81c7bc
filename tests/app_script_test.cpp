// SPDX-License-Identifier: MIT
// app_script_test.cpp -- replay scripts: reading them, recording a session, replaying it exactly
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/hiscore.h"
#include "app/main.h"
#include "app/script.h"
#include "model/mainm.h"
#include "model/random.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/testing/testing.h"
#include "tests/harness.h"

using namespace MainM;
using Harness::Mouse;
namespace fs = std::filesystem;

namespace {

// Gives the file's bytes unchanged, since binary mode keeps its line ends as they are. A file that
// cannot be opened gives "" just as an empty one does, so a test that cares about the difference
// asks fs::exists.
std::string Text(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The stream is a temporary, closed at the end of the statement, so the text is in the file before
// the next line runs. What the file held before is dropped.
void Write(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
}

// getline drops the newline, and a newline at the very end adds no empty line: "a\nb\n" gives two
// lines. So back() is the last line written.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Overwrites s.txt, which is why the expected messages start with that name. "" means the script
// was read. Exceptions other than ScriptError pass through and fail the calling test.
std::string ScriptErrorOf(const std::string& text) {
    Write("s.txt", text);
    try {
        ReadScript("s.txt");
    } catch (const ScriptError& e) {
        return e.what();
    }
    return "";
}

// The state the replay runner prints for the board and the two scores, built from the game's.
std::string StateNow() {
    // The spacing and order here must match the runner's output character for character, because
    // the session test looks for this text inside a line the runner printed.
    std::string line = "\"ball\": [";
    for (int i = 0; i < BoardCells; ++i) line += (i ? ", " : "") + std::to_string(Board[i].ball);
    line += "], \"colour\": [";
    for (int i = 0; i < BoardCells; ++i) line += (i ? ", " : "") + std::to_string(Board[i].colour);
    line += "], \"ballCount\": " + std::to_string(ballCount) +
            ", \"score\": " + std::to_string(score) + ", \"hiScore\": " + std::to_string(hiScore);
    return line;
}

// Runs in the current folder, so script may be a relative name, and the shell sees it unquoted.
// Standard error is mixed into the result. If the pipe cannot be opened status is left untouched,
// so callers set it to -1 first.
std::string RunReplay(const std::string& script, int& status) {
    const std::string command =
        std::string(PELLORAN_BINARY_DIR) + "/pelloran-replay " + script + " 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int raw = pclose(pipe);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

// The cursor's way to the middle of cell k from (x, y), in motion counts (two pixels each).
DIMOUSESTATE MoveTo(int32_t k, int32_t& x, int32_t& y, bool left) {
    // The remainder of k is its column and the quotient its row; half a cell more reaches the
    // middle.
    const int32_t tx = BoardLeft + CellSize * (k % BoardSide) + CellSize / 2;
    const int32_t ty = BoardTop + CellSize * (k / BoardSide) + CellSize / 2;
    // The motion has to be worked out before x and y are overwritten with the target. Halving
    // drops an odd pixel, so the cursor can stop one pixel short on an axis while x and y say it
    // arrived.
    DIMOUSESTATE read = Mouse((tx - x) / 2, (ty - y) / 2, left);
    x = tx;
    y = ty;
    return read;
}

class ScriptTest : public Harness::GameTest {
  protected:
    // Runs even when an ASSERT has cut the test short, so no recording stays open into the next
    // test. It is stopped before the base class does its own tidying.
    void TearDown() override {
        StopRecording();
        GameTest::TearDown();
    }
};

TEST_F(ScriptTest, TheBestScoreLineIsReadOnceBeforeTheMouse) {
    Write("s.txt", "# a game\nseed 3\nhiscore 1234\nmouse 1 2 1 0\n");
    const Script script = ReadScript("s.txt");
    EXPECT_TRUE(script.seeded);
    EXPECT_EQ(script.seed, 3u);
    EXPECT_EQ(script.hiScore, 1234);
    ASSERT_EQ(script.reads.size(), 1u);
    EXPECT_EQ(script.reads[0].lX, 1);
    // The script writes a held button as 1; the read carries it as 0x80, the high bit DirectInput
    // sets for a button that is down.
    EXPECT_EQ(script.reads[0].buttons[0], 0x80);
    Write("s.txt", "seed 3\n");
    EXPECT_EQ(ReadScript("s.txt").hiScore, 0) << "no hiscore line: 0";
    // The largest value each line takes: 64 bits unsigned for the seed, 31 bits for the best
    // score. The table below refuses both numbers plus one.
    Write("s.txt", "seed 18446744073709551615\nhiscore 2147483647\n");
    EXPECT_EQ(ReadScript("s.txt").seed, 18446744073709551615u);
    EXPECT_EQ(ReadScript("s.txt").hiScore, 2147483647);

    const std::pair<const char*, const char*> bad[] = {
        {"seed 1\nmouse 0 0 0 0\nhiscore 5\n", "s.txt:3: hiscore comes once"},
        {"seed 1\nhiscore 5\nhiscore 5\n", "s.txt:3: hiscore comes once"},
        {"seed 1\nhiscore -1\n", "s.txt:2: hiscore takes a best score"},
        {"seed 1\nhiscore 2147483648\n", "s.txt:2: hiscore takes a best score"},
        {"seed 1\nhiscore\n", "s.txt:2: hiscore takes a best score"},
        {"seed 1\nhiscore 5 6\n", "s.txt:2: unexpected '6'"},
        {"seed 18446744073709551616\n", "s.txt:1: seed takes a whole number"},
        {"seed 1x\n", "s.txt:1: seed takes a whole number"},
    };
    // rfind from position 0 can match only at the very start, so the file, the line number and the
    // first words are fixed while the rest of the message may change.
    for (const auto& [text, error] : bad)
        EXPECT_EQ(ScriptErrorOf(text).rfind(error, 0), 0u)
            << text << " gave " << ScriptErrorOf(text);
}

// One rule for a best score: a script's hiscore word reads as the same word does in the
// best-score file. Only the file's own layout (blanks, a comma after the number) is the file's.
TEST_F(ScriptTest, TheBestScoreLineReadsItsWordAsTheBestScoreFileDoes) {
    // No value marks a word that both readers must refuse. 4294967296 is 2 to the 32nd and would
    // wrap to 0 in 32 bits, while thirty zeros before 17 show that the value sets the limit, not
    // the length.
    const std::pair<std::string, std::optional<int32_t>> words[] = {
        {"+7", 7},
        {"0042", 42},
        {std::string(30, '0') + "17", 17},
        {"0", 0},
        {"1.5", std::nullopt},
        {"4294967296", std::nullopt},
        {"-0", std::nullopt},
        {"+", std::nullopt},
        {"12abc", std::nullopt},
    };
    for (const auto& [word, value] : words) {
        SCOPED_TRACE(word);
        EXPECT_EQ(ParseHiScore(word + "\r\n"), value) << "the file";
        if (value) {
            Write("s.txt", "seed 1\nhiscore " + word + "\n");
            EXPECT_EQ(ReadScript("s.txt").hiScore, *value);
        } else {
            EXPECT_EQ(ScriptErrorOf("seed 1\nhiscore " + word + "\n")
                          .rfind("s.txt:2: hiscore takes a best score", 0),
                      0u);
        }
    }
    EXPECT_EQ(ParseHiScore("5,6"), 5) << "the file's comma ends its number";
    EXPECT_EQ(ScriptErrorOf("seed 1\nhiscore 5,6\n").rfind("s.txt:2: hiscore takes", 0), 0u)
        << "a script's word is the number whole";
}

TEST_F(ScriptTest, ABestScoreKeptInMemoryNeverTouchesTheFile) {
    Write(BestScoreFile, "900\n");
    KeepHiScoreInMemory(15);
    EXPECT_EQ(ReadHiScore(), 15);
    WriteHiScore(40);
    EXPECT_EQ(ReadHiScore(), 40);
    EXPECT_EQ(Text(BestScoreFile), "900\n");
    // With the file gone, a write that reached the disk would show as a new file, even if it
    // carried the right number.
    fs::remove(BestScoreFile);
    WriteHiScore(41);
    EXPECT_FALSE(fs::exists(BestScoreFile));
    // Passing no value goes back to the file. Without this the read below would still give 41.
    KeepHiScoreInMemory(std::nullopt);
    EXPECT_EQ(ReadHiScore(), 0) << "the file again: none there";
}

TEST_F(ScriptTest, TheSameSeedGivesTheSameGameAsAReplaysSeedLine) {
    UseSeed(77);
    std::vector<double> first;
    for (int i = 0; i < 5; ++i) first.push_back(Rnd());
    UseSeed(77);
    // The doubles are compared exactly, as a replay needs the same draws to the last bit, not
    // merely close ones.
    for (double v : first) EXPECT_EQ(Rnd(), v);
    UseSeed(78);
    EXPECT_NE(Rnd(), first[0]);
}

TEST_F(ScriptTest, ScriptValuesRunOutIntoTheClockOrAnEnd) {
    Script script;
    script.values = {0.25, 0.5};
    // With false, the draw after the last value throws; with true, below, drawing goes on from a
    // source whose values cannot be foretold, so only the range [0, 1) is checked.
    UseScriptRandom(script, false);
    EXPECT_EQ(Rnd(), 0.25);
    EXPECT_EQ(Rnd(), 0.5);
    EXPECT_THROW(Rnd(), ValuesExhausted);
    // Starts the list over, so the two unchecked draws that follow use up 0.25 and 0.5 again.
    UseScriptRandom(script, true);
    Rnd();
    Rnd();
    const double after = Rnd();
    EXPECT_TRUE(after >= 0.0 && after < 1.0);
}

// A whole session played headless with a recording: two moves tried (one refused), game over
// and the closing click. The recording, replayed by pelloran-replay, ends in the same state.
TEST_F(ScriptTest, ARecordedSessionReplaysToTheSameEndState) {
    Write(BestScoreFile, "5\n");
    // The seed and the recording both come before StartUp, so that draws made while starting are
    // covered too. The number given to RecordSession must be the one seeded here, since the replay
    // knows only what the file says.
    UseSeed(2024);
    RecordSession("game.txt", 2024, false);
    StartUp();
    // A ball and an empty cell next to it, and an empty corner it cannot reach (if any).
    int32_t from = -1, to = -1;
    for (int32_t k = 0; k < BoardCells && from < 0; ++k) {
        if (Board[k].ball == 0) continue;
        // k - 1 and k + 1 can step into another row, so a neighbour must share k's column or row.
        // Were the side 9, cell 9 (row 1, column 0) would have 8 (row 0, column 8) as its left
        // neighbour, and it is dropped.
        for (int32_t n : {k - 1, k + 1, k - BoardSide, k + BoardSide})
            if (n >= 0 && n < BoardCells &&
                (n % BoardSide == k % BoardSide || n / BoardSide == k / BoardSide) &&
                Board[n].ball == 0) {
                from = k;
                to = n;
                break;
            }
    }
    ASSERT_GE(from, 0);
    int32_t x = 0, y = 0;
    // A braced list is evaluated left to right, so the second MoveTo starts from where the first
    // left x and y. Its read also has the button up, which makes the read after it a fresh press.
    std::deque<DIMOUSESTATE> reads = {MoveTo(from, x, y, false), Mouse(0, 0, true),
                                      MoveTo(to, x, y, false), Mouse(0, 0, true)};
    for (int i = 0; i < 12; ++i) reads.push_back(Mouse(0, 0));
    // The right button ends the game; the empty read lets go of it, and the left press is the
    // closing click.
    reads.push_back(Mouse(0, 0, false, true));
    reads.push_back(Mouse(0, 0));
    reads.push_back(Mouse(0, 0, true));
    PlayMouseReads(reads);
    std::string before;
    // The loop has no exit of its own: the step that ends the game does not come back. The state
    // is therefore taken ahead of each step, and the last one taken is what the replay must reach.
    const int status = Harness::EndStatus([&] {
        for (;;) {
            before = StateNow();
            MainLoopStep();
        }
    });
    ASSERT_EQ(status, 0);
    const std::vector<std::string> recorded = Lines(Text("game.txt"));
    // Three heading lines, then one for each read: 4 + 12 + 3 reads make 22 lines.
    ASSERT_EQ(recorded.size(), 3 + reads.size());
    EXPECT_EQ(recorded[0].rfind("# Pelloran ", 0), 0u);
    EXPECT_EQ(recorded[1], "seed 2024");
    EXPECT_EQ(recorded[2], "hiscore 5");
    EXPECT_EQ(recorded[4], "mouse 0 0 1 0");
    EXPECT_EQ(recorded.back(), "mouse 0 0 1 0");

    int replayStatus = -1;
    const std::vector<std::string> replayed = Lines(RunReplay("game.txt", replayStatus));
    ASSERT_EQ(replayStatus, 0);
    ASSERT_GE(replayed.size(), 2u);
    EXPECT_EQ(replayed.back(), "{\"end\": \"game over\", \"message\": \"\"}");
    // The end line comes last, so the final state is on the line before it.
    const std::string& last = replayed[replayed.size() - 2];
    EXPECT_NE(last.find(before), std::string::npos) << last << "\nexpected\n" << before;
    // The file holds 5 unless the session beat it: a score of 3 leaves "5", a score of 12 gives
    // "12".
    EXPECT_EQ(Text(BestScoreFile), std::to_string(std::max(5, score)) + "\n");
}

TEST_F(ScriptTest, EveryLineIsInTheFileAsSoonAsItIsRead) {
    UseSeed(1);
    RecordSession("game.txt", 1, false);
    StartUp();
    PlayMouseReads({Mouse(3, 4), Mouse(-1, 0, true)});
    MainLoopStep();
    // The recording is still open here, so the line can be seen only if it was flushed as it was
    // written.
    EXPECT_EQ(Lines(Text("game.txt")).back(), "mouse 3 4 0 0");
    MainLoopStep();
    EXPECT_EQ(Lines(Text("game.txt")).back(), "mouse -1 0 1 0");
    // Reads beyond what a script may hold are cut to a motion that ends at the same edge.
    PlayMouseReads({Mouse(2000000, -2000000)});
    MainLoopStep();
    EXPECT_EQ(Lines(Text("game.txt")).back(), "mouse 100000 -100000 0 0");
    // Even the shortened motion, at two pixels a count, runs far past the screen, so the cursor
    // stops at the same right and top edges as with the full one.
    EXPECT_EQ(cursorX, 600);
    EXPECT_EQ(cursorY, 0);
}

TEST_F(ScriptTest, TheWaitForTheClosingClickKeepsOnlyItsFirstReadAndTheClick) {
    UseSeed(5);
    RecordSession("game.txt", 5, false);
    StartUp();
    PlayMouseReads({Mouse(0, 0, false, true), Mouse(0, 0), Mouse(4, 4), Mouse(0, 0),
                    Mouse(0, 0, false, true)});
    // One step takes all five reads, because the wait for the click happens inside it. Of these
    // the file keeps the right press that ended the game, the first read of the wait and the
    // closing press.
    EXPECT_EQ(Harness::EndStatus([] { MainLoopStep(); }), 0);
    const std::vector<std::string> lines = Lines(Text("game.txt"));
    const std::vector<std::string> reads(lines.begin() + 3, lines.end());
    EXPECT_EQ(reads, (std::vector<std::string>{"mouse 0 0 0 1", "mouse 0 0 0 0", "mouse 0 0 0 1"}));
    int status = -1;
    const std::vector<std::string> replayed = Lines(RunReplay("game.txt", status));
    ASSERT_EQ(replayed.size(), 2u);
    EXPECT_EQ(replayed[1], "{\"end\": \"game over\", \"message\": \"\"}");
}

TEST_F(ScriptTest, ARecordingThatCannotBeMadeIsAnError) {
    EXPECT_THROW(RecordSession(Harness::WorkDir() + "/no/such/folder/game.txt", 1, false),
                 PelloranError);
}

// A player lost an earlier recording to a new one: a file already there is refused, left as
// it was, unless the player says to write over it.
TEST_F(ScriptTest, ARecordingRefusesAFileThatIsThereUnlessToldToWriteOverIt) {
    Write("game.txt", "seed 9\n");
    try {
        RecordSession("game.txt", 1, false);
        ADD_FAILURE() << "the old recording was replaced";
    } catch (const PelloranError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "the recording game.txt is there already: give --force to write over it");
    }
    EXPECT_EQ(Text("game.txt"), "seed 9\n");
    RecordSession("game.txt", 1, true);
    EXPECT_EQ(Lines(Text("game.txt")).at(1), "seed 1");

    // Closes the recording made just above before others are tried.
    StopRecording();
    // A folder is named as one, and writing over it is never offered.
    fs::create_directory("folder");
    // The text is the same for both values, so the message without force does not suggest --force.
    for (const bool force : {false, true}) {
        try {
            RecordSession("folder", 1, force);
            ADD_FAILURE() << "a folder taken for a recording";
        } catch (const PelloranError& e) {
            EXPECT_EQ(std::string(e.what()), "cannot write folder: it is a folder") << force;
        }
    }
}

// What a script that cannot be read says, as a file error rather than a script the game does
// not understand: a folder as a folder, else the system's reason. A bad line is shown with its
// control characters escaped, never raw to the terminal.
TEST_F(ScriptTest, AnUnreadableScriptSaysWhyAndABadLineIsShownEscaped) {
    fs::create_directory("folder");
    Write("s.txt", "seed 1\n");
    const std::pair<const char*, const char*> cases[] = {
        {"folder", "cannot read folder: it is a folder"},
        {"none.txt", "cannot read none.txt: No such file or directory"},
        {"s.txt/inside", "cannot read s.txt/inside: Not a directory"},
    };
    // ScriptError has its own handler, placed first, so that a file that cannot be opened is not
    // passed off as a script with a bad line.
    for (const auto& [file, error] : cases) {
        try {
            ReadScript(file);
            ADD_FAILURE() << file << " was read";
        } catch (const ScriptError& e) {
            ADD_FAILURE() << file << " taken for a bad script: " << e.what();
        } catch (const PelloranError& e) {
            EXPECT_EQ(std::string(e.what()), error);
        }
    }
    // Only the first word is quoted, so the 5 after the space does not appear.
    EXPECT_EQ(ScriptErrorOf("seed 1\n\x1b[2J\x1b]0;owned\x07 5\n"),
              "s.txt:2: unknown line '\\x1b[2J\\x1b]0;owned\\x07'");
    EXPECT_EQ(ScriptErrorOf("seed 1\nmouse 1 2 0 0 \x7f\x01\n"),
              "s.txt:2: unexpected '\\x7f\\x01'");
    // 0.5 alone would be in range; the escape character stuck to it spoils the word.
    EXPECT_EQ(ScriptErrorOf("random 0.5\x1b\n"), "s.txt:1: random values lie in [0, 1): 0.5\\x1b");
    // Of the 5000 letters 80 are shown, then three dots.
    EXPECT_EQ(ScriptErrorOf("seed 1\n" + std::string(5000, 'x') + "\n"),
              "s.txt:2: unknown line '" + std::string(80, 'x') + "...'")
        << "a long word is cut";
}

}  // namespace
