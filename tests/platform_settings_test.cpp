// SPDX-License-Identifier: MIT
// platform_settings_test.cpp -- the settings file: its lines read and written, bad lines named,
// the changes made in play written once, and a folder that cannot be written said once
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/common/files/kept.h"
#include "platform/settings.h"
#include "platform/testing/testing.h"
#include "tests/harness.h"

namespace {

namespace fs = std::filesystem;

// Checks the settings code at two levels: text turned into a Settings value and back, and a
// SettingsFile that holds the kept settings and decides when to write them. The text tests compare
// whole Settings values and look at the warnings collected on the way. The file tests work under
// the harness's work folder and pass the clock in as plain numbers, so a delay is tested without
// waiting. In them Keep comes first, giving the path and starting values; Note then changes the
// kept values, and the write follows at once or when WriteWhenDue is called late enough.
Settings Sample() {
    Settings s;
    s.windowed = true;
    s.windowWidth = 1283;
    s.windowHeight = 961;
    s.placed = true;
    s.windowX = -5;
    s.windowY = 20;
    s.scaling = Scaling::Whole;
    s.mouse = MouseMode::Relative;
    s.sound = SoundLevel{false, 30};
    return s;
}

TEST(SettingsText, WhatIsWrittenReadsBackTheSame) {
    Settings unplaced = Sample();
    unplaced.placed = false;
    unplaced.windowX = unplaced.windowY = 0;
    Settings maximised = Sample();
    maximised.maximised = true;
    for (const Settings& s : {Settings{}, Sample(), unplaced, maximised}) {
        std::vector<std::string> warnings;
        EXPECT_EQ(ParseSettings(FormatSettings(s), "f", warnings), s) << FormatSettings(s);
        EXPECT_TRUE(warnings.empty());
    }
    std::vector<std::string> warnings;
    const Settings spaced = ParseSettings(
        "\n  # a comment\nscreen = window\r\nwindow=1283x961\nplace=-5,20\nscale=whole\n"
        "mouse=relative\nvolume=30\nsound=off",
        "f", warnings);
    EXPECT_EQ(spaced, Sample()) << "blanks, CR LF and no last line end are fine";
    EXPECT_TRUE(warnings.empty());
}

TEST(SettingsText, ABadLineIsNamedAndLeftOutAndTheRestStillCounts) {
    struct Case {
        const char* line;
        const char* why;
    };
    const Case cases[] = {
        {"volume", "'volume' is not a key=value line"},
        {"volume=loud", "volume is a whole number from 0 to 100"},
        {"maximised=1", "maximised is yes or no"},
        {"volume=101", "volume is a whole number from 0 to 100"},
        {"volume=-1", "volume is a whole number from 0 to 100"},
        {"volume=99999999999", "volume is a whole number from 0 to 100"},
        {"screen=big", "screen is fullscreen or window"},
        {"window=1280*960", "window is WIDTHxHEIGHT"},
        {"window=0x960", "window is WIDTHxHEIGHT"},
        {"window=1280x", "window is WIDTHxHEIGHT"},
        {"place=3", "place is X,Y"},
        {"scale=2", "scale is fit or whole"},
        {"mouse=grab", "mouse is desktop or relative"},
        {"sound=yes", "sound is on or off"},
        {"colour=red", "no setting is called 'colour'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> warnings;
        const Settings s =
            ParseSettings(std::string("screen=window\n# note\n") + c.line + "\nvolume=40\n",
                          "/c/p.conf", warnings);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].rfind("/c/p.conf:3: '" + std::string(c.line) + "'", 0), 0u)
            << warnings[0];
        EXPECT_NE(warnings[0].find(c.why), std::string::npos) << warnings[0];
        EXPECT_TRUE(s.windowed);
        EXPECT_EQ(s.sound.volume, 40);
    }
}

// A bad line is quoted so that it cannot command the player's terminal, whole up to a NUL and
// past it, and cut when it is long.
TEST(SettingsText, ABadLineIsQuotedSafely) {
    struct Case {
        std::string line;
        std::string said;
    };
    const Case cases[] = {
        {"\x1b[2J\x1b]0;owned\x07volume=1\r\x1b[K",
         "f:1: '\\x1b[2J\\x1b]0;owned\\x07volume=1\\x0d\\x1b[K': no setting is called "
         "'\\x1b[2J\\x1b]0;owned\\x07volume'"},
        {std::string("vol\0ume=5", 9), "f:1: 'vol\\x00ume=5': no setting is called 'vol\\x00ume'"},
        {"volume=" + std::string(200, '9'),
         "f:1: 'volume=" + std::string(73, '9') + "...': volume is a whole number from 0 to 100"},
        {"sound=\xc2\x9b"
         "2J",
         "f:1: 'sound=\\xc2\\x9b"
         "2J': sound is on or off"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> warnings;
        ParseSettings(c.line + "\n", "f", warnings);
        EXPECT_EQ(warnings, std::vector<std::string>{c.said});
    }
}

class SettingsFileTest : public Harness::GameTest {
  protected:
    std::string Path() const { return Harness::WorkDir() + "/config/pelloran/pelloran.conf"; }
};

TEST_F(SettingsFileTest, AChangeInPlayIsWrittenOnceAndWhatTheCommandLineChoseIsNot) {
    // The file says full screen; this run is in a window from the command line: kept is the
    // file's, and nothing is written while the player changes nothing.
    Platform::SettingsFile file;
    file.Keep(Path(), Settings{});
    // The delay is 0, so a real change would be written inside this call; the empty one must leave
    // no file.
    file.Note([](Settings&) {}, 1000, 0);
    EXPECT_FALSE(fs::exists(Path()));

    // Dragged: written once the window has rested, not before.
    file.Note([](Settings& s) { s.windowWidth = 700, s.windowHeight = 500; }, 1000, 500);
    // The change at 1000 with a delay of 500 is due at 1500, so 1499 is one tick early.
    file.WriteWhenDue(1499);
    EXPECT_FALSE(fs::exists(Path()));
    file.Note([](Settings& s) { s.windowWidth = 720, s.windowHeight = 540; }, 1400, 500);
    // The second change moved the due time to 1400 + 500 = 1900. At 1899 the first due time, 1500,
    // is long past, so a file here would mean the delay had not restarted.
    file.WriteWhenDue(1899);
    EXPECT_FALSE(fs::exists(Path())) << "still being dragged";
    file.WriteWhenDue(1900);
    std::vector<std::string> warnings;
    // Starts from the same defaults that Keep was given, so any value in the file beyond the two
    // noted sizes fails the comparison.
    Settings expected;
    expected.windowWidth = 720;
    expected.windowHeight = 540;
    EXPECT_EQ(ParseSettings(Harness::FileText(Path()).value_or(""), "", warnings), expected);

    // M: at once.
    file.Note([](Settings& s) { s.sound.on = false; }, 2000, 0);
    expected.sound.on = false;
    EXPECT_EQ(ReadSettings(Path()), expected);
    EXPECT_EQ(file.Kept(), expected);
}

TEST_F(SettingsFileTest, ABadFileIsNamedOnceALineAndLeftAsItIs) {
    fs::create_directories(fs::path(Path()).parent_path());
    const std::string text = "screen=window\nvolume=loud\nsound=off\n";
    Harness::WriteFile(Path(), text);
    testing::internal::CaptureStderr();
    const Settings s = ReadSettings(Path());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "pelloran: " + Path() +
                        ":2: 'volume=loud': volume is a whole number from 0 to 100; left out\n");
    EXPECT_TRUE(s.windowed);
    EXPECT_FALSE(s.sound.on);
    EXPECT_EQ(s.sound.volume, 100);
    EXPECT_EQ(Harness::FileText(Path()), text);

    // A folder in the file's place cannot be read: one warning, the game's own settings.
    const std::string folder = Harness::WorkDir() + "/odd/pelloran.conf";
    fs::create_directories(folder);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ReadSettings(folder), Settings{});
    const std::string odd = testing::internal::GetCapturedStderr();
    EXPECT_NE(odd.find(Harness::Shown(folder)), std::string::npos) << odd;
    EXPECT_EQ(std::count(odd.begin(), odd.end(), '\n'), 1) << odd;
    EXPECT_EQ(ReadSettings(Harness::WorkDir() + "/none/pelloran.conf"), Settings{})
        << "no file: the defaults, nothing said";
}

// Every line of a file of any real size counts, the last one too; a file past 64 KiB is read
// up to its last whole line within that, and said once.
TEST_F(SettingsFileTest, EveryLineCountsAndALongFileIsCutAtALineEndWithAWord) {
    fs::create_directories(fs::path(Path()).parent_path());
    const std::string filler = "# " + std::string(97, '.') + "\n";  // 100 bytes a line
    struct Case {
        const char* name;
        std::string text;
        int32_t volume;
        bool on;
        std::string said;
    };
    const Case cases[] = {
        {"4,098 bytes", std::string(4088, '\n') + "volume=100", 100, true, ""},
        {"5 KB",
         "volume=35\n" +
             [&] {
                 std::string t;
                 for (int i = 0; i < 50; ++i) t += filler;
                 return t;
             }() +
             "sound=off\n",
         35, false, ""},
        {"a line across the 64 KiB mark",
         [&] {
             std::string t = "sound=off\n";
             while (t.size() < 65536 - 5) t += "\n";
             return t + "volume=35\nsound=on\n";
         }(),
         100, false,
         "pelloran: " + Path() +
             ": it is longer than 65536 bytes; the lines past 65531 bytes are ignored\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness::WriteFile(Path(), c.text);
        testing::internal::CaptureStderr();
        const Settings s = ReadSettings(Path());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
        EXPECT_EQ(s.sound.volume, c.volume);
        EXPECT_EQ(s.sound.on, c.on);
    }
}

// Two games of one player change one setting each: the second write keeps the first's.
TEST_F(SettingsFileTest, TwoGamesChangingSettingsKeepBoth) {
    Platform::SettingsFile first, second;
    first.Keep(Path(), ReadSettings(Path()));
    second.Keep(Path(), ReadSettings(Path()));
    first.Note([](Settings& s) { s.sound.volume = 30; }, 10, 0);
    second.Note([](Settings& s) { s.windowed = true; }, 10, 0);
    second.Note([](Settings& s) { s.windowWidth = 700, s.windowHeight = 500; }, 20, 100);
    first.Note([](Settings& s) { s.sound.on = false; }, 30, 0);
    second.WriteNow();
    Settings both;
    both.sound = SoundLevel{false, 30};
    both.windowed = true;
    both.windowWidth = 700;
    both.windowHeight = 500;
    testing::internal::CaptureStderr();
    EXPECT_EQ(ReadSettings(Path()), both);
    EXPECT_EQ(second.Kept(), both) << "what the file says now";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(fs::directory_iterator(fs::path(Path()).parent_path())->path(), Path())
        << "only the file is in its folder";
}

// A file that gives warnings is copied beside it, as it was, before the game first rewrites
// it; a sound one never is.
TEST_F(SettingsFileTest, AFileWithWarningsIsKeptBesideItBeforeItIsRewritten) {
    fs::create_directories(fs::path(Path()).parent_path());
    const std::string text = "screen=window\nvolume=loud\nsound=off\n";
    Harness::WriteFile(Path(), text);
    testing::internal::CaptureStderr();
    Platform::SettingsFile file;
    file.Keep(Path(), ReadSettings(Path()));
    file.Note([](Settings& s) { s.sound.volume = 20; }, 10, 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Harness::FileText(Path() + ".damaged"), text);
    Settings expected;
    expected.windowed = true;
    expected.sound = SoundLevel{false, 20};
    EXPECT_EQ(ReadSettings(Path()), expected) << "the good lines and the change";
    fs::remove(Path() + ".damaged");
    file.Note([](Settings& s) { s.sound.volume = 25; }, 20, 0);
    EXPECT_FALSE(fs::exists(Path() + ".damaged"));
}

TEST_F(SettingsFileTest, AFileThatCannotBeWrittenIsSaidOnceAndThePlayGoesOn) {
    // As a read-only folder or a full disk fails the replace: every file call that makes it.
    int tries = 0;
    Testing::SetFailHook([&tries](const char* operation) {
        const std::string op = operation;
        if (op == "open" || op == "write" || op == "fsync" || op == "rename") ++tries;
        return op == "open" || op == "write" || op == "rename";
    });
    Platform::SettingsFile file;
    file.Keep(Path(), Settings{});
    testing::internal::CaptureStderr();
    file.Note([](Settings& s) { s.windowed = true; }, 10, 0);
    const int triesAtFirst = tries;
    file.Note([](Settings& s) { s.sound.volume = 50; }, 20, 0);
    file.WriteNow();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_GT(triesAtFirst, 0);
    EXPECT_EQ(tries, triesAtFirst) << "after one failure no more writes are tried";
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(Harness::Shown(Path())), std::string::npos) << said;
    EXPECT_NE(said.find("the settings are not kept"), std::string::npos) << said;
    EXPECT_TRUE(file.Kept().windowed) << "the run still follows the player's changes";
    EXPECT_FALSE(fs::exists(Path()));
}

// A pipe or a device in the file's place is said to be one when it is read and when a change
// would be written, and stays as it is: the game neither waits on it nor writes over it.
TEST_F(SettingsFileTest, APipeOrADeviceInTheFilesPlaceIsSaidToBeOne) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows keeps no pipes or devices among a folder's files";
#else
    fs::create_directories(fs::path(Path()).parent_path());
    for (const bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "a pipe" : "a device");
        fs::remove(Path());
        if (pipe) {
            ASSERT_EQ(mkfifo(Path().c_str(), 0644), 0);
        } else {
            fs::create_symlink("/dev/null", Path());
        }
        const std::string kind =
            pipe ? "it is a pipe, not a plain file" : "it is a device, not a plain file";
        testing::internal::CaptureStderr();
        EXPECT_EQ(ReadSettings(Path()), Settings{});
        Platform::SettingsFile file;
        file.Keep(Path(), Settings{});
        file.Note([](Settings& s) { s.windowed = true; }, 10, 0);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, "pelloran: cannot open " + Path() + ": " + kind +
                            "; the settings are the game's own\npelloran: cannot write " + Path() +
                            ": " + kind + "; the settings are not kept\n");
        EXPECT_EQ(fs::symlink_status(Path()).type(),
                  pipe ? fs::file_type::fifo : fs::file_type::symlink);
    }
#endif
}

}  // namespace
