// SPDX-License-Identifier: MIT
// app_options_test.cpp -- the command lines of the game and the replay runner, parsed and run
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/version.h"
#include "tests/harness.h"

using namespace MainM;

namespace {

// An argv as main is given one.
struct Argv {
    std::vector<std::string> words;
    std::vector<char*> pointers;
    explicit Argv(std::vector<std::string> w) : words(std::move(w)) {
        for (auto& word : words) pointers.push_back(word.data());
        pointers.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(words.size()); }
    char** argv() { return pointers.data(); }
};

GameOptions Game(std::vector<std::string> args) {
    args.insert(args.begin(), "pelloran");
    Argv a(std::move(args));
    return ParseGameOptions(a.argc(), a.argv());
}

ReplayOptions Runner(std::vector<std::string> args) {
    args.insert(args.begin(), "pelloran-replay");
    Argv a(std::move(args));
    return ParseReplayOptions(a.argc(), a.argv());
}

struct ProgramRun {
    int status;
    std::string out;
};

// Runs a program of the build with its standard error on its own line of the output, after
// "--- stderr"; env is put before the program (NAME=VALUE ...).
ProgramRun RunProgram(const std::string& program, const std::string& args,
                      const std::string& env = "") {
    const std::string command =
        "cd " + Harness::WorkDir() + " && " + env + " " + PELLORAN_BINARY_DIR "/" + program + " " +
        args + " 2>stderr.txt; status=$?; " + "echo '--- stderr'; cat stderr.txt; exit $status";
    ProgramRun run{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace

struct GameCase {
    std::vector<std::string> args;
    Outcome outcome;
    std::string errorPart;  // with Usage
};

class GameOptionsTable : public ::testing::TestWithParam<GameCase> {};

TEST_P(GameOptionsTable, GivesItsOutcome) {
    const GameCase& c = GetParam();
    const GameOptions o = Game(c.args);
    EXPECT_EQ(static_cast<int>(o.outcome), static_cast<int>(c.outcome)) << o.error;
    if (c.outcome == Outcome::Usage) {
        EXPECT_NE(o.error.find(c.errorPart), std::string::npos) << o.error;
    } else {
        EXPECT_EQ(o.error, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameOptionsTable,
    ::testing::Values(GameCase{{}, Outcome::Run, ""}, GameCase{{"--window"}, Outcome::Run, ""},
                      GameCase{{"--help"}, Outcome::Help, ""}, GameCase{{"-h"}, Outcome::Help, ""},
                      GameCase{{"--version"}, Outcome::Version, ""},
                      GameCase{{"--window", "--help"}, Outcome::Help, ""},
                      GameCase{{"--bogus"}, Outcome::Usage, "unknown option '--bogus'"},
                      GameCase{{"-x"}, Outcome::Usage, "unknown option '-x'"},
                      GameCase{{"--record"}, Outcome::Usage, "option --record needs a value"},
                      GameCase{{"--seed"}, Outcome::Usage, "option --seed needs a value"},
                      GameCase{{"--data"}, Outcome::Usage, "option --data needs a value"},
                      GameCase{{"--replay="}, Outcome::Usage, "--replay needs a file name"},
                      GameCase{{"--data="}, Outcome::Usage, "--data needs a folder"},
                      GameCase{{"--window=yes"}, Outcome::Usage, "--window takes no value"},
                      GameCase{{"--scale"}, Outcome::Usage, "option --scale needs a value"},
                      GameCase{{"--scale", "2"}, Outcome::Usage, "fit or whole, not '2'"},
                      GameCase{{"--help=1"}, Outcome::Usage, "--help takes no value"},
                      GameCase{{"--seed", "12x"}, Outcome::Usage, "whole number, not '12x'"},
                      GameCase{{"--seed", "18446744073709551616"}, Outcome::Usage, "whole number"},
                      GameCase{{"game.txt"}, Outcome::Usage, "unexpected argument 'game.txt'"},
                      GameCase{{"--replay", "a", "--seed", "1"}, Outcome::Usage, "both choose"},
                      GameCase{{"--replay", "a", "--record", "b"}, Outcome::Usage, "cannot go"},
                      GameCase{{"--bogus", "--help"}, Outcome::Usage, "unknown option"},
                      GameCase{{"--re", "a"}, Outcome::Usage, "unknown option '--re'"},
                      GameCase{{"--force"}, Outcome::Usage, "--force goes with --record"},
                      GameCase{{"--record", "a", "--force"}, Outcome::Run, ""},
                      GameCase{{"--status", "s", "--force"}, Outcome::Run, ""},
                      GameCase{{"--status"}, Outcome::Usage, "option --status needs a value"},
                      GameCase{{"--status="}, Outcome::Usage, "--status needs a file name"},
                      GameCase{{"--record", "a", "--status", "a"}, Outcome::Usage, "same file"},
                      GameCase{
                          {"--", "--window"}, Outcome::Usage, "unexpected argument '--window'"},
                      GameCase{{"-hx"}, Outcome::Usage, "unknown option '-x'"},
                      GameCase{{"-"}, Outcome::Usage, "unexpected argument '-'"}));

TEST(GameOptions, EachOptionSetsItsField) {
    GameOptions o =
        Game({"--window", "--data", "/srv/pictures", "--seed", "42", "--record", "game.txt"});
    ASSERT_EQ(o.outcome, Outcome::Run) << o.error;
    EXPECT_TRUE(o.windowed);
    EXPECT_EQ(o.dataFolder, "/srv/pictures");
    ASSERT_TRUE(o.seed.has_value());
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_EQ(o.recordFile, "game.txt");
    EXPECT_EQ(o.replayFile, "");
    EXPECT_EQ(o.statusFile, "");

    o = Game({"--replay=old.txt", "--fullscreen", "--sta", "frames.txt"});
    ASSERT_EQ(o.outcome, Outcome::Run) << o.error;
    EXPECT_EQ(o.replayFile, "old.txt");
    EXPECT_EQ(o.statusFile, "frames.txt");
    EXPECT_FALSE(o.windowed);
    EXPECT_FALSE(o.seed.has_value());
    // --window and --fullscreen contradict each other: refused by name, whatever their order;
    // either one given twice says the same thing twice.
    for (const auto& both : {std::vector<std::string>{"--fullscreen", "--window"},
                             std::vector<std::string>{"--window", "--fullscreen"}}) {
        const GameOptions refused = Game(both);
        EXPECT_EQ(refused.outcome, Outcome::Usage);
        EXPECT_EQ(refused.error, "--window and --fullscreen cannot go together: choose one");
    }
    EXPECT_TRUE(Game({"--window", "--window"}).windowed);
    // The picture fills the letterbox unless whole factors alone are asked for.
    EXPECT_FALSE(Game({}).wholeScale);
    EXPECT_TRUE(Game({"--scale", "whole"}).wholeScale);
    EXPECT_FALSE(Game({"--scale=whole", "--scale=fit"}).wholeScale);
}

// Read as GNU's long options are: names cut short while unambiguous, a value taken as it
// stands even when it starts with a dash, and the last word of a line may not want a value.
TEST(GameOptions, ReadAsLongOptionsAre) {
    EXPECT_TRUE(Game({"--win"}).windowed);
    EXPECT_EQ(Game({"--rec", "a.txt", "--forc"}).recordFile, "a.txt");
    EXPECT_TRUE(Game({"--rec", "a.txt", "--forc"}).force);
    EXPECT_FALSE(Game({"--record", "a.txt"}).force);
    EXPECT_EQ(Game({"--data", "--window"}).dataFolder, "--window");
    EXPECT_FALSE(Game({"--data", "--window"}).windowed);
    EXPECT_EQ(Game({"--data=a=b"}).dataFolder, "a=b");
    EXPECT_EQ(Game({"-h", "-h"}).outcome, Outcome::Help);
    EXPECT_EQ(Runner({"--", "--data"}).scriptFile, "--data");
}

TEST(GameOptions, SeedsCoverTheWholeSixtyFourBits) {
    EXPECT_EQ(*Game({"--seed", "0"}).seed, 0u);
    EXPECT_EQ(*Game({"--seed", "18446744073709551615"}).seed, 18446744073709551615u);
    // As older scripts wrote them: a negative seed counts modulo 2^64.
    EXPECT_EQ(*Game({"--seed=-1"}).seed, 18446744073709551615u);
    EXPECT_EQ(Game({"--seed", "-"}).outcome, Outcome::Usage);
    EXPECT_EQ(Game({"--seed", " 5"}).outcome, Outcome::Usage);
}

TEST(ReplayOptions, TakeOneScriptAndAFolder) {
    ReplayOptions o = Runner({"--data", "/srv/pictures", "game.txt"});
    ASSERT_EQ(o.outcome, Outcome::Run) << o.error;
    EXPECT_EQ(o.dataFolder, "/srv/pictures");
    EXPECT_EQ(o.scriptFile, "game.txt");
    EXPECT_EQ(Runner({"game.txt", "--data=d"}).dataFolder, "d");
    EXPECT_EQ(Runner({"--help"}).outcome, Outcome::Help);
    EXPECT_EQ(Runner({"--version"}).outcome, Outcome::Version);
    EXPECT_NE(Runner({}).error.find("no script named"), std::string::npos);
    EXPECT_NE(Runner({"a", "b"}).error.find("unexpected 'b'"), std::string::npos);
    EXPECT_NE(Runner({"--window", "a"}).error.find("unknown option '--window'"), std::string::npos);
    EXPECT_NE(Runner({"a", "--data"}).error.find("--data needs a value"), std::string::npos);
}

class OptionsRunTest : public Harness::GameTest {};

// The programs themselves: what they print, where, and their exit status. None of these opens
// a window, so they run without a display.
TEST_F(OptionsRunTest, HelpVersionAndUsageErrors) {
    ProgramRun help = RunProgram("pelloran", "--help");
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--window", "--fullscreen", "--scale fit|whole", "--data DIR",
                               "--seed N", "--record FILE", "--replay FILE", "--help", "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    EXPECT_EQ(help.out.find("Usage:"), 0u) << "the usage goes to stdout";
    // One screen of an 80 x 24 terminal, the prompt included, no line broken by the terminal;
    // the keys a player needs are there.
    size_t lines = 0;
    for (size_t at = 0, end; (end = help.out.find('\n', at)) != std::string::npos; at = end + 1) {
        ++lines;
        EXPECT_LT(end - at, 80u) << help.out.substr(at, end - at);
    }
    EXPECT_LE(lines, 22u) << help.out;
    for (const char* key : {"F1", " M ", "minus", "plus", "N or F2", "Escape", "Enter"})
        EXPECT_NE(help.out.find(key), std::string::npos) << key;

    ProgramRun version = RunProgram("pelloran", "--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.find(std::string("pelloran ") + VersionText() + "\n"), 0u);

    for (const char* bad : {"--bogus", "--seed", "--seed x", "stray"}) {
        ProgramRun run = RunProgram("pelloran", bad);
        EXPECT_EQ(run.status, 2) << bad;
        const size_t err = run.out.find("--- stderr\n");
        ASSERT_EQ(err, 0u) << bad << ": nothing may go to stdout\n" << run.out;
        // Its one line, and where to read more: the help is not printed again.
        const std::string said = run.out.substr(err + std::string("--- stderr\n").size());
        EXPECT_TRUE(said.starts_with("pelloran: ")) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
        EXPECT_TRUE(said.ends_with("\nTry 'pelloran --help'.\n")) << said;
    }
    ProgramRun both = RunProgram("pelloran", "--window --fullscreen");
    EXPECT_EQ(both.status, 2);
    EXPECT_EQ(both.out,
              "--- stderr\npelloran: --window and --fullscreen cannot go together: choose one\n"
              "Try 'pelloran --help'.\n");

    ProgramRun runnerHelp = RunProgram("pelloran-replay", "--help");
    EXPECT_EQ(runnerHelp.status, 0);
    EXPECT_EQ(runnerHelp.out.find("Usage: pelloran-replay"), 0u);
    ProgramRun runnerBad = RunProgram("pelloran-replay", "");
    EXPECT_EQ(runnerBad.status, 2);
    EXPECT_EQ(runnerBad.out,
              "--- stderr\npelloran-replay: no script named\nTry 'pelloran-replay --help'.\n");
}

// Every message starts with the program's name, once; a recording over an old one is refused
// before any window opens, and a folder where a file should be is named as one.
TEST_F(OptionsRunTest, RefusalsNameWhatTheyRefuse) {
    const std::string work = Harness::WorkDir();
    {
        std::FILE* old = std::fopen((work + "/old.txt").c_str(), "w");
        ASSERT_NE(old, nullptr);
        std::fputs("seed 9\n", old);
        std::fclose(old);
    }
    const std::string data = std::string("--data ") + PELLORAN_SOURCE_DIR "/data";
    ProgramRun record = RunProgram("pelloran", data + " --record old.txt", "HOME=" + work);
    EXPECT_EQ(record.status, 1);
    EXPECT_EQ(record.out,
              "--- stderr\npelloran: the recording old.txt is there already: give "
              "--force to write over it\n");
    std::FILE* kept = std::fopen((work + "/old.txt").c_str(), "r");
    ASSERT_NE(kept, nullptr);
    char line[32] = {};
    EXPECT_NE(std::fgets(line, sizeof line, kept), nullptr);
    std::fclose(kept);
    EXPECT_STREQ(line, "seed 9\n");

    // What cannot be read or written ends both programs with status 1, a script and a data
    // folder alike; writing over a folder is never offered.
    const std::string none = work + "/none";
    const struct {
        std::string program, args, message;
    } cases[] = {
        {"pelloran", "--replay " + work, "cannot read " + work + ": it is a folder"},
        {"pelloran-replay", work, "cannot read " + work + ": it is a folder"},
        {"pelloran", "--replay " + none, "cannot read " + none + ": No such file or directory"},
        {"pelloran-replay", none, "cannot read " + none + ": No such file or directory"},
        {"pelloran", "--data " + none,
         "cannot read the data folder " + none + ": No such file or directory"},
        {"pelloran-replay", "--data " + none + " old.txt",
         "cannot read the data folder " + none + ": No such file or directory"},
        {"pelloran", data + " --record " + work, "cannot write " + work + ": it is a folder"},
        {"pelloran", data + " --record " + work + " --force",
         "cannot write " + work + ": it is a folder"},
    };
    for (const auto& c : cases) {
        ProgramRun run = RunProgram(c.program, c.args, "HOME=" + work);
        EXPECT_EQ(run.status, 1) << c.program << " " << c.args;
        EXPECT_EQ(run.out, "--- stderr\n" + c.program + ": " + c.message + "\n")
            << c.program << " " << c.args;
    }
}
