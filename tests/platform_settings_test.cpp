// SPDX-License-Identifier: MIT
// platform_settings_test.cpp -- the settings file: its lines read and written, bad lines named,
// the changes made in play written once, and a folder that cannot be written said once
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

class SettingsFileTest : public Harness::GameTest {
  protected:
    std::string Path() const { return Harness::WorkDir() + "/config/pelloran/pelloran.conf"; }
};

TEST_F(SettingsFileTest, AChangeInPlayIsWrittenOnceAndWhatTheCommandLineChoseIsNot) {
    // The file says full screen; this run is in a window from the command line: kept is the
    // file's, and nothing is written while the player changes nothing.
    Platform::SettingsFile file;
    file.Keep(Path(), Settings{});
    file.Note([](Settings&) {}, 1000, 0);
    EXPECT_FALSE(fs::exists(Path()));

    // Dragged: written once the window has rested, not before.
    file.Note([](Settings& s) { s.windowWidth = 700, s.windowHeight = 500; }, 1000, 500);
    file.WriteWhenDue(1499);
    EXPECT_FALSE(fs::exists(Path()));
    file.Note([](Settings& s) { s.windowWidth = 720, s.windowHeight = 540; }, 1400, 500);
    file.WriteWhenDue(1899);
    EXPECT_FALSE(fs::exists(Path())) << "still being dragged";
    file.WriteWhenDue(1900);
    std::vector<std::string> warnings;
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
    EXPECT_NE(odd.find(folder), std::string::npos) << odd;
    EXPECT_EQ(std::count(odd.begin(), odd.end(), '\n'), 1) << odd;
    EXPECT_EQ(ReadSettings(Harness::WorkDir() + "/none/pelloran.conf"), Settings{})
        << "no file: the defaults, nothing said";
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
    EXPECT_NE(said.find(Path()), std::string::npos) << said;
    EXPECT_NE(said.find("the settings are not kept"), std::string::npos) << said;
    EXPECT_TRUE(file.Kept().windowed) << "the run still follows the player's changes";
    EXPECT_FALSE(fs::exists(Path()));
}

}  // namespace
