// SPDX-License-Identifier: MIT
// app_options_test.cpp -- the command lines of the game and the replay runner, parsed and run
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/version.h"
#include "platform/paths.h"
#include "tests/harness.h"

using namespace MainM;

namespace {

// An argv as main is given one.
struct Argv {
    std::vector<std::string> words;
    // Each pointer aims into the buffer of a string in words, so words must not grow or be
    // reassigned once this is filled. It holds one entry more than words, for the closing null.
    std::vector<char*> pointers;
    // The words are moved into place before their addresses are taken; short strings keep their
    // text inside the string object, so pointers taken from w would be left dangling. The final
    // null gives argv[argc] == nullptr, as main is promised, and argc() does not count it.
    explicit Argv(std::vector<std::string> w) : words(std::move(w)) {
        for (auto& word : words) pointers.push_back(word.data());
        pointers.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(words.size()); }
    char** argv() { return pointers.data(); }
};

// Puts a program name in slot 0, so the callers list only what follows it on a command line. The
// Argv is gone when this returns, so the tests read the result with the argument strings already
// destroyed.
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

// What one finished program left behind: status is its exit code, or -1 when the shell could not
// be started or did not exit normally, and out holds its standard output, then the marker line,
// then its standard error.
struct ProgramRun {
    int status;
    std::string out;
};

// Runs a program of the build with its standard error on its own line of the output, after
// "--- stderr"; env is put before the program (NAME=VALUE ...).
ProgramRun RunProgram(const std::string& program, const std::string& args,
                      const std::string& env = "") {
    // The cd comes first so that relative names such as old.txt and stderr.txt fall in the work
    // folder. The exit code is saved at once because echo and cat would replace $?. Standard error
    // waits in a file until the program has ended, so it cannot mix with standard output. The
    // arguments go unquoted through the shell, which is how "--seed x" becomes two words.
    const std::string command =
        "cd " + Harness::WorkDir() + " && " + env + " " + PELLORAN_BINARY_DIR "/" + program + " " +
        args + " 2>stderr.txt; status=$?; " + "echo '--- stderr'; cat stderr.txt; exit $status";
    ProgramRun run{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    // Reads to the end of the stream before pclose, since a program with much to print would
    // otherwise be cut off. The count n is passed on because fread does not end the buffer with a
    // null.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
    const int status = pclose(pipe);
    // pclose returns a wait status, not an exit code, so it is unpacked here. A program killed by
    // a signal still shows as a shell exit code above 128; -1 is left for the shell itself ending
    // abnormally.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace

// One row of the table: the words after the program name, the outcome they must give and, for
// Usage, a piece of the message that must be found in it.
struct GameCase {
    std::vector<std::string> args;
    Outcome outcome;
    std::string errorPart;  // with Usage
};

class GameOptionsTable : public ::testing::TestWithParam<GameCase> {};

// The casts let a failure print the outcomes as numbers. An outcome other than Usage must also
// leave the error empty, so a stray message beside a good parse fails the row.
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
    ::testing::Values(
        GameCase{{}, Outcome::Run, ""}, GameCase{{"--window"}, Outcome::Run, ""},
        GameCase{{"--help"}, Outcome::Help, ""}, GameCase{{"-h"}, Outcome::Help, ""},
        GameCase{{"--version"}, Outcome::Version, ""}, GameCase{{"--paths"}, Outcome::Paths, ""},
        GameCase{{"--paths", "--version"}, Outcome::Version, ""},
        GameCase{{"--paths", "--help"}, Outcome::Help, ""},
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
        GameCase{{"--seed", "18446744073709551616"},
                 Outcome::Usage,
                 "from 0 to 18446744073709551615: 18446744073709551616 is too "
                 "large"},
        GameCase{{"--seed", "99999999999999999999"},
                 Outcome::Usage,
                 "99999999999999999999 is too large"},
        GameCase{{"--seed", "-5"},
                 Outcome::Usage,
                 "from 0 to 18446744073709551615, not the negative -5"},
        GameCase{{"--seed=-1"}, Outcome::Usage, "not the negative -1"},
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
        GameCase{{"--", "--window"}, Outcome::Usage, "unexpected argument '--window'"},
        GameCase{{"-hx"}, Outcome::Usage, "unknown option '-x'"},
        GameCase{{"-"}, Outcome::Usage, "unexpected argument '-'"},
        GameCase{{"--scale=\x1b[2J\x1b]0;x\x07"}, Outcome::Usage, "not '\\x1b[2J\\x1b]0;x\\x07'"},
        GameCase{{"--bogus" + std::string(200, 'a')},
                 Outcome::Usage,
                 "unknown option '--bogus" + std::string(73, 'a') + "...'"}));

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
    // The word after --data is its value whatever it looks like, so --window here names a folder
    // and the next check finds the window option not set.
    EXPECT_EQ(Game({"--data", "--window"}).dataFolder, "--window");
    EXPECT_FALSE(Game({"--data", "--window"}).windowed);
    // Only the first equals sign parts the name from the value; later ones belong to the value.
    EXPECT_EQ(Game({"--data=a=b"}).dataFolder, "a=b");
    EXPECT_EQ(Game({"-h", "-h"}).outcome, Outcome::Help);
    // After "--" nothing is read as an option, so "--data" becomes the script's name and does not
    // ask for a value.
    EXPECT_EQ(Runner({"--", "--data"}).scriptFile, "--data");
}

TEST(GameOptions, SeedsCoverTheWholeSixtyFourBits) {
    EXPECT_EQ(*Game({"--seed", "0"}).seed, 0u);
    EXPECT_EQ(*Game({"--seed", "18446744073709551615"}).seed, 18446744073709551615u);
    EXPECT_EQ(*Game({"--seed", "+7"}).seed, 7u);
    EXPECT_EQ(Game({"--seed", "-"}).outcome, Outcome::Usage);
    EXPECT_EQ(Game({"--seed", " 5"}).outcome, Outcome::Usage);
}

TEST(ReplayOptions, TakeOneScriptAndAFolder) {
    ReplayOptions o = Runner({"--data", "/srv/pictures", "game.txt"});
    ASSERT_EQ(o.outcome, Outcome::Run) << o.error;
    EXPECT_EQ(o.dataFolder, "/srv/pictures");
    EXPECT_EQ(o.scriptFile, "game.txt");
    // The script may stand before the options as well as after them.
    EXPECT_EQ(Runner({"game.txt", "--data=d"}).dataFolder, "d");
    EXPECT_EQ(Runner({"--help"}).outcome, Outcome::Help);
    EXPECT_EQ(Runner({"--version"}).outcome, Outcome::Version);
    // The runner needs exactly one script: none is an error, and so is a second, which the message
    // names. The game's own --window is unknown to it.
    EXPECT_NE(Runner({}).error.find("no script named"), std::string::npos);
    EXPECT_NE(Runner({"a", "b"}).error.find("unexpected 'b'"), std::string::npos);
    EXPECT_NE(Runner({"--window", "a"}).error.find("unknown option '--window'"), std::string::npos);
    EXPECT_NE(Runner({"a", "--data"}).error.find("--data needs a value"), std::string::npos);
}

// Groups the tests that start the built programs as child processes, apart from those above that
// call the parsers directly.
class OptionsRunTest : public Harness::GameTest {};

// The programs themselves: what they print, where, and their exit status. None of these opens
// a window, so they run without a display.
TEST_F(OptionsRunTest, HelpVersionAndUsageErrors) {
    ProgramRun help = RunProgram("pelloran", "--help");
    EXPECT_EQ(help.status, 0);
    for (const char* option :
         {"--window", "--fullscreen", "--scale fit|whole", "--data DIR", "--seed N",
          "--record FILE", "--replay FILE", "--help", "--version", "--paths"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    EXPECT_NE(help.out.find(Paths::ShownSaveFolder(Paths::ThisSystem())), std::string::npos)
        << "the help names the player's folder";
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

// --paths says where the game started so keeps the player's files, and makes none of them.
TEST_F(OptionsRunTest, PathsTellWhereThePlayersFilesAreAndMakeNothing) {
    const std::string work = Harness::WorkDir();
    const std::string source = PELLORAN_SOURCE_DIR;
    const ProgramRun run = RunProgram(
        "pelloran", "--data " + source + "/data --paths",
        "env -u XDG_DATA_HOME HOME=" + work + "/home XDG_CONFIG_HOME=" + work + "/config");
    EXPECT_EQ(run.status, 0) << run.out;
    const auto environment = [&work](const char* name) -> std::optional<std::string> {
        if (std::string(name) == "HOME") return work + "/home";
        if (std::string(name) == "XDG_CONFIG_HOME") return work + "/config";
        return std::nullopt;
    };
    std::string whyNone;
    EXPECT_EQ(run.out, "pictures and sounds: " + source + "/data\nbest score: " +
                           Paths::PlayersSaveFolder(Paths::System::Linux, environment, whyNone) +
                           "/" + BestScoreFile + "\nsettings: " +
                           Paths::SettingsFileUnder(Paths::System::Linux, environment) +
                           "\n--- stderr\n");
    EXPECT_FALSE(std::filesystem::exists(work + "/home")) << "a folder was made";
    EXPECT_FALSE(std::filesystem::exists(work + "/config")) << "a folder was made";

    const ProgramRun none = RunProgram("pelloran", "--data " + source + "/data --paths",
                                       "env -u XDG_DATA_HOME -u HOME");
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out,
              "--- stderr\npelloran: cannot make the folder for the best score: neither "
              "XDG_DATA_HOME nor HOME names an absolute folder\n");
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
    // The name old.txt is relative and is found because RunProgram first changes to the work
    // folder. HOME points there too, so a lookup through HOME stays out of the user's own folder.
    ProgramRun record = RunProgram("pelloran", data + " --record old.txt", "HOME=" + work);
    EXPECT_EQ(record.status, 1);
    EXPECT_EQ(record.out,
              "--- stderr\npelloran: the recording old.txt is there already: give "
              "--force to write over it\n");
    // The file is read back because an exit status and a message alone would not show whether the
    // old recording had been emptied first.
    std::FILE* kept = std::fopen((work + "/old.txt").c_str(), "r");
    ASSERT_NE(kept, nullptr);
    // Zeroed so that the comparison below has a terminated string even if fgets reads nothing.
    char line[32] = {};
    EXPECT_NE(std::fgets(line, sizeof line, kept), nullptr);
    std::fclose(kept);
    EXPECT_STREQ(line, "seed 9\n");

    // What cannot be read or written ends both programs with status 1, a script and a data
    // folder alike; writing over a folder is never offered.
    const std::string none = work + "/none";
    // The folder that exists is the work folder itself, and none is a name that is not created.
    // The last two rows differ only in --force, which must not change the answer for a folder.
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
        // Compares the whole output, so it also proves that standard output stayed empty, the
        // program's name came once and no usage text followed.
        EXPECT_EQ(run.out, "--- stderr\n" + c.program + ": " + c.message + "\n")
            << c.program << " " << c.args;
    }
}

namespace {

namespace fs = std::filesystem;

std::string StderrOf(const ProgramRun& run) {
    const size_t at = run.out.find("--- stderr\n");
    return at == std::string::npos ? "" : run.out.substr(at + 11);
}

// The first picture the game loads, written as bytes of our own, in a copy of the data folder.
void DataWithFirstPicture(const std::function<void(const std::string& picture)>& make) {
    fs::create_directories("data/images");
    for (const auto& entry :
         fs::directory_iterator(std::string(PELLORAN_SOURCE_DIR "/data/images")))
        fs::copy(entry.path(), "data/images/" + entry.path().filename().string());
    fs::create_directory_symlink(PELLORAN_SOURCE_DIR "/data/wavs", "data/wavs");
    fs::remove("data/images/alltiles.bmp");
    make("data/images/alltiles.bmp");
}

}  // namespace

// A file is the same file however its name is spelt: the status lines may neither empty the
// script about to be played nor mix with the recording, and the refusal comes before anything
// is opened.
TEST_F(OptionsRunTest, OneFileUnderTwoNamesIsRefused) {
    Harness::WriteFile("keep.txt", "seed 9\n");
    fs::create_directory("sub");
    fs::create_symlink("keep.txt", "link.txt");
    fs::create_hard_link("keep.txt", "hard.txt");
    const struct {
        std::vector<std::string> args;
        std::string error;  // "" when the names are two files
    } cases[] = {
        {{"--replay", "keep.txt", "--status", "keep.txt"}, "--status cannot write the script"},
        {{"--replay", "keep.txt", "--status", "./keep.txt"}, "--status cannot write the script"},
        {{"--replay", "./sub/../keep.txt", "--status", "keep.txt"}, "cannot write the script"},
        {{"--replay", "keep.txt", "--status", "link.txt"}, "--status cannot write the script"},
        {{"--replay", "keep.txt", "--status", "hard.txt"}, "--status cannot write the script"},
        {{"--replay", "keep.txt", "--status", Harness::WorkDir() + "/keep.txt"},
         "--status cannot write the script"},
        {{"--record", "a.txt", "--status", "./a.txt"}, "cannot write the same file"},
        {{"--record", "sub/../a.txt", "--status", "a.txt"}, "cannot write the same file"},
        {{"--record", "a.txt", "--status", "sub/a.txt"}, ""},
        {{"--replay", "keep.txt", "--status", "keep2.txt"}, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back("--force");
        const GameOptions o = Game(args);
        const std::string line = args[0] + " " + args[1] + " " + args[2] + " " + args[3];
        if (c.error.empty()) {
            EXPECT_EQ(o.outcome, Outcome::Run) << line << ": " << o.error;
        } else {
            EXPECT_EQ(o.outcome, Outcome::Usage) << line;
            EXPECT_NE(o.error.find(c.error), std::string::npos) << line << ": " << o.error;
        }
    }

    // The programs themselves, where the status lines used to empty the script before it was
    // read and to write the recording's file.
    const std::string data = std::string("--data ") + PELLORAN_SOURCE_DIR "/data";
    for (const char* args : {"--replay keep.txt --status ./keep.txt --force",
                             "--replay keep.txt --status link.txt --force",
                             "--record a.txt --status ./a.txt --force"}) {
        const ProgramRun run =
            RunProgram("pelloran", data + " " + args, "HOME=" + Harness::WorkDir() + " timeout 20");
        EXPECT_EQ(run.status, 2) << args << "\n" << run.out;
        EXPECT_EQ(Harness::FileText("keep.txt"), "seed 9\n") << args;
        EXPECT_FALSE(fs::exists("a.txt")) << args;
    }
}

// --force writes over a plain file only. A symbolic link is never followed, wherever it points
// (another player's file, a folder the player cannot see into), and a pipe or a device is never
// opened for writing, where the open would wait for a reader before any window. Without
// --force the same things are refused for what they are.
TEST_F(OptionsRunTest, ForceWritesOverAPlainFileOnly) {
    const std::string work = Harness::WorkDir();
    Harness::WriteFile("theirs.txt", "their own\n");
    fs::create_symlink("theirs.txt", "link.txt");
    fs::create_directory("elsewhere");
    fs::create_symlink("elsewhere/made.txt", "dangling.txt");
    ASSERT_EQ(mkfifo("pipe", 0644), 0);
    const std::string data = std::string("--data ") + PELLORAN_SOURCE_DIR "/data";
    const struct {
        std::string args, message;
    } cases[] = {
        {"--record link.txt --force",
         "cannot write link.txt: it is a symbolic link, not a plain file"},
        {"--status link.txt --force",
         "cannot write link.txt: it is a symbolic link, not a plain file"},
        {"--record dangling.txt --force",
         "cannot write dangling.txt: it is a symbolic link, not a plain file"},
        {"--status dangling.txt",
         "cannot write dangling.txt: it is a symbolic link, not a plain file"},
        {"--record pipe --force", "cannot write pipe: it is a pipe, not a plain file"},
        {"--status pipe --force", "cannot write pipe: it is a pipe, not a plain file"},
        {"--record pipe", "cannot write pipe: it is a pipe, not a plain file"},
        {"--status /dev/null --force", "cannot write /dev/null: it is a device, not a plain file"},
    };
    for (const auto& c : cases) {
        // A run that hangs in its open is cut short by timeout, whose status is 124.
        const ProgramRun run =
            RunProgram("pelloran", data + " " + c.args, "HOME=" + work + " timeout 20");
        EXPECT_EQ(run.status, 1) << c.args << (run.status == 124 ? ": it hung" : "");
        EXPECT_EQ(run.out, "--- stderr\npelloran: " + c.message + "\n") << c.args;
        EXPECT_EQ(Harness::FileText("theirs.txt"), "their own\n") << c.args;
        EXPECT_TRUE(fs::is_symlink("link.txt")) << c.args;
        EXPECT_FALSE(fs::exists("elsewhere/made.txt")) << c.args;
    }
    // A plain file is written over.
    Harness::WriteFile("old.txt", "seed 1\n");
    const ProgramRun run =
        RunProgram("pelloran", data + " --record old.txt --force --replay none.txt",
                   "HOME=" + work + " timeout 20");
    EXPECT_EQ(run.status, 2) << run.out;  // --record and --replay: nothing opened
    EXPECT_EQ(Harness::FileText("old.txt"), "seed 1\n");
}

// The replay runner fails as every program does when the game cannot start: status 1 and the
// message on stderr, its last state line saying the same.
TEST_F(OptionsRunTest, TheReplayRunnerEndsWithStatusOneWhenAPictureIsDamaged) {
    DataWithFirstPicture(
        [](const std::string& picture) { Harness::WriteFile(picture, "BM not a picture at all"); });
    Harness::WriteFile("game.txt", "seed 7\nmouse 0 0 0 1\n");
    const ProgramRun run = RunProgram("pelloran-replay", "--data data game.txt");
    EXPECT_EQ(run.status, 1);
    const std::string tried = Harness::WorkDir() + "/data/images/alltiles.bmp";
    EXPECT_EQ(StderrOf(run).rfind("pelloran-replay: cannot load " + tried + ": ", 0), 0u)
        << run.out;
    EXPECT_EQ(run.out.rfind("{\"end\": \"error\", \"message\": \"cannot load " + tried, 0), 0u)
        << run.out;
}

// Messages that name the file or folder and say in words what is wrong.
TEST_F(OptionsRunTest, MessagesSayWhatIsWrongInWords) {
    const std::string work = Harness::WorkDir();
    const std::string picture = work + "/data/images/alltiles.bmp";
    const std::string settings = Paths::SettingsFileUnder(
        Paths::System::Linux, [&work](const char* name) -> std::optional<std::string> {
            if (std::string(name) == "XDG_CONFIG_HOME") return work + "/config";
            return std::nullopt;
        });
    const std::string source = PELLORAN_SOURCE_DIR;
    // A BMP header that claims -2147483648 x 1 pixels.
    std::string hugeBmp = std::string("BM") + std::string(12, '\0') + std::string("\x28\0\0\0", 4) +
                          std::string("\0\0\0\x80", 4) + std::string("\x01\0\0\0", 4) +
                          std::string(40, '\0');
    const struct {
        const char* name;
        std::function<void()> make;
        std::string program, args;
        int status;
        std::string message;  // the start of stderr's first line
    } cases[] = {
        {"a pipe as the settings file",
         [&] {
             fs::create_directories(fs::path(settings).parent_path());
             mkfifo(settings.c_str(), 0644);
         },
         "pelloran", "--data " + source + "/data --replay none.txt", 1,
         "pelloran: cannot open " + settings + ": it is a pipe, not a plain file; "},
        {"a device as the settings file",
         [&] {
             fs::create_directories(fs::path(settings).parent_path());
             fs::create_symlink("/dev/zero", settings);
         },
         "pelloran", "--data " + source + "/data --replay none.txt", 1,
         "pelloran: cannot open " + settings + ": it is a device, not a plain file; "},
        {"a folder as a picture",
         [] { DataWithFirstPicture([](const std::string& p) { fs::create_directory(p); }); },
         "pelloran-replay", "--data data game.txt", 1,
         "pelloran-replay: cannot load " + picture + ": it is a folder\n"},
        {"a pipe as a picture",
         [] { DataWithFirstPicture([](const std::string& p) { mkfifo(p.c_str(), 0644); }); },
         "pelloran-replay", "--data data game.txt", 1,
         "pelloran-replay: cannot load " + picture + ": it is a pipe, not a plain file\n"},
        {"a BMP width of -2147483648",
         [&] {
             DataWithFirstPicture([&](const std::string& p) { Harness::WriteFile(p, hugeBmp); });
         },
         "pelloran-replay", "--data data game.txt", 1,
         "pelloran-replay: cannot load " + picture +
             ": the picture claims -2147483648 x 1 pixels\n"},
        {"an empty script", [] { Harness::WriteFile("empty.txt", ""); }, "pelloran-replay",
         "empty.txt", 2,
         "pelloran-replay: empty.txt: the script is empty: it needs a seed or random line\n"},
        // With no runtime folder the Wayland library would have its say first.
        {"no display and no XDG_RUNTIME_DIR", [] {}, "pelloran", "--data " + source + "/data", 1,
         "pelloran: no display found: DISPLAY is not set, WAYLAND_DISPLAY is not set\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness::FreshProcess(false);
        c.make();
        Harness::WriteFile("game.txt", "seed 7\nmouse 0 0 0 1\n");
        const ProgramRun run =
            RunProgram(c.program, c.args,
                       "env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u XDG_RUNTIME_DIR "
                       "-u SDL_VIDEODRIVER -u XDG_DATA_HOME HOME=" +
                           Harness::WorkDir() + " XDG_CONFIG_HOME=" + Harness::WorkDir() +
                           "/config timeout 20");
        EXPECT_EQ(run.status, c.status) << run.out;
        EXPECT_EQ(StderrOf(run).rfind(c.message, 0), 0u) << run.out;
    }
}
