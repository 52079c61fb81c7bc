// SPDX-License-Identifier: MIT
// platform_folders_test.cpp -- where the pictures, sounds and best score are found and kept
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/hiscore.h"
#include "app/main.h"
#include "model/mainm.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "platform/testing/testing.h"
#include "tests/harness.h"

namespace fs = std::filesystem;
using Harness::Mouse;

namespace {

// Sets (or, with nullopt, removes) an environment variable for one test.
class EnvironmentValue {
  public:
    // Takes over the variable for the lifetime of the object, and nullopt removes it rather than
    // setting it to an empty string. Only the pointer to the name is kept, so the name must
    // outlive the object, as the string literals used here do.
    EnvironmentValue(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied into a string before the change, because setting the variable
        // may invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        Harness::SetEnvironment(name, value ? value->c_str() : nullptr);
    }
    // Runs also when a test returns early or throws, so a changed HOME or XDG_DATA_HOME does not
    // reach the next test.
    ~EnvironmentValue() { Harness::SetEnvironment(name_, old_ ? old_->c_str() : nullptr); }

  private:
    const char* name_;
    // Empty optional means the variable did not exist, which the destructor restores by removing
    // it; a variable set to "" comes back as "".
    std::optional<std::string> old_;
};

// Gives the message of the PelloranError thrown, or "" when the folders were found. Any other
// exception passes through and fails the test.
std::string ErrorOf(const std::string& dataOption, bool withSave = false) {
    try {
        FindGameFolders(dataOption, withSave);
    } catch (const PelloranError& e) {
        return e.what();
    }
    return "";
}

class FoldersTest : public Harness::GameTest {};

TEST_F(FoldersTest, TheGameNamesFindTheirFolders) {
    struct Case {
        GameFolders folders;
        std::string name;
        std::string path;
    };
    // Backslashes become slashes, names under images or wavs go to the data folder and the rest to
    // the save folder. The folder name must match whole: "imagesX\\a" lands in save. An absolute
    // path is left alone, an empty folder adds no prefix, and a folder already ending in a slash,
    // even "/" itself, gets no second one.
    const Case cases[] = {
        {{"", ""}, "images\\back.jpg", "images/back.jpg"},
        {{"", ""}, BestScoreFile, BestScoreFile},
        {{"/usr/share/pelloran", "/home/p/.local/share/pelloran"},
         "images\\back.jpg",
         "/usr/share/pelloran/images/back.jpg"},
        {{"/usr/share/pelloran", "/home/p/.local/share/pelloran/"},
         "wavs\\Appear.wav",
         "/usr/share/pelloran/wavs/Appear.wav"},
        {{"/usr/share/pelloran/", "/home/p/.local/share/pelloran/"},
         BestScoreFile,
         std::string("/home/p/.local/share/pelloran/") + BestScoreFile},
        {{"data", ""}, BestScoreFile, BestScoreFile},
        {{"", "save"}, "images\\abc.jpg", "images/abc.jpg"},
        {{"data", "save"}, "imagesX\\a", "save/imagesX/a"},
        {{"data", "save"}, "/tmp/elsewhere", "/tmp/elsewhere"},
        {{"/", "/"}, BestScoreFile, std::string("/") + BestScoreFile},
    };
    for (const Case& c : cases) {
        SetGameFolders(c.folders);
        EXPECT_EQ(HostPath(c.name), c.path) << c.folders.data << " | " << c.folders.save;
    }
}

TEST_F(FoldersTest, AWorkingFolderWithPicturesKeepsEverythingInIt) {
    const GameFolders found = FindGameFolders("", true);
    EXPECT_EQ(found.data, "");
    EXPECT_EQ(found.save, "");
}

// These programs run from their build tree: started in the source tree's root, they take its
// data/ as if started there.
TEST_F(FoldersTest, FromTheSourceRootTheBuildsProgramTakesDataAsItsWorkingFolder) {
    fs::create_directories("root/data");
    Harness::LinkFolder(Harness::DataDir() + "/images", "root/data/images");
    // Remembered because the paths that follow are relative to the working folder; it is put back
    // before the checks, so a failed one cannot leave the test in root.
    const fs::path work = fs::current_path();
    fs::current_path("root");
    const GameFolders found = FindGameFolders("", true);
    const GameFolders forReplay = FindGameFolders("", false);
    fs::current_path(work);
    EXPECT_EQ(found.data, Harness::Shown(Harness::WorkDir() + "/root/data"));
    EXPECT_EQ(found.save, found.data) << "the best score beside, as in data/ itself";
    EXPECT_EQ(forReplay.data, found.data);
    EXPECT_EQ(forReplay.save, "");
}

// The player's folder is only named at start; the first file written there makes it (and the
// folders above it), for the player alone, so that a game that cannot start leaves nothing.
TEST_F(FoldersTest, ANamedDataFolderKeepsTheBestScoreInThePlayersFolderMadeAtItsFirstWrite) {
#ifdef _WIN32
    GTEST_SKIP() << "XDG's folders are Linux's: WindowsFilesTest has APPDATA's";
#endif
    EnvironmentValue xdg("XDG_DATA_HOME", Harness::WorkDir() + "/xdg/data");
    // The data folder is passed with a trailing slash and expected back without it.
    const GameFolders found = FindGameFolders(Harness::DataDir() + "/", true);
    EXPECT_EQ(found.data, Harness::DataDir());
    EXPECT_EQ(found.save, Harness::WorkDir() + "/xdg/data/pelloran");
    EXPECT_FALSE(fs::exists(Harness::WorkDir() + "/xdg")) << "made before anything is written";
    EXPECT_EQ(FindGameFolders(Harness::DataDir(), false).save, "") << "a replay needs none";

    SetGameFolders(found);
    // With no file yet the best score reads as 0, and the read itself must not create the file or
    // its folder.
    EXPECT_EQ(MainM::ReadHiScore(), 0);
    EXPECT_FALSE(fs::exists(found.save + std::string("/") + BestScoreFile));
    MainM::WriteHiScore(7);
    EXPECT_EQ(Harness::FileText(found.save + std::string("/") + BestScoreFile).value_or(""), "7\n");
    // Both the deepest folder and the topmost one made are checked. Masking with perms::all drops
    // the set-id and sticky bits, so the comparison is with plain 0700.
    for (const std::string& folder : {found.save, Harness::WorkDir() + "/xdg"})
        EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all)
            << folder;
}

TEST_F(FoldersTest, WithoutXdgDataHomeThePlayersFolderIsUnderHome) {
#ifdef _WIN32
    GTEST_SKIP() << "XDG's folders are Linux's: WindowsFilesTest has APPDATA's";
#endif
    // XDG_DATA_HOME has to be removed, or a value set on the machine running the tests would win
    // over HOME.
    EnvironmentValue xdg("XDG_DATA_HOME", std::nullopt);
    EnvironmentValue home("HOME", Harness::WorkDir() + "/home");
    fs::create_directory("home");
    EXPECT_EQ(FindGameFolders(Harness::DataDir(), true).save,
              Harness::WorkDir() + "/home/.local/share/pelloran");
}

TEST_F(FoldersTest, AFolderThatCannotBeHadIsAnErrorNamingIt) {
    fs::create_directory("empty");
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is offered as a data folder.
    std::ofstream("plain") << "x";
    const std::string missing = Harness::WorkDir() + "/missing";
    EXPECT_EQ(ErrorOf(missing),
              "cannot read the data folder " + missing + ": No such file or directory");
    EXPECT_EQ(ErrorOf("plain"), "cannot read the data folder plain: Not a directory");
    EXPECT_EQ(ErrorOf("empty"), "the data folder empty holds no images folder");

#ifndef _WIN32  // XDG's folders; WindowsFilesTest has APPDATA's
    // HOME unset, empty and relative: with XDG_DATA_HOME empty too, none gives an absolute place
    // for the best score. The data folder is a good one, so the error can only come from the save
    // side.
    for (std::optional<std::string> badHome :
         {std::optional<std::string>(), std::optional<std::string>(""),
          std::optional<std::string>("home")}) {
        EnvironmentValue xdg("XDG_DATA_HOME", "");
        EnvironmentValue home("HOME", badHome);
        EXPECT_NE(
            ErrorOf(Harness::DataDir(), true).find("cannot make the folder for the best score"),
            std::string::npos);
    }
#endif
}

TEST_F(FoldersTest, AnEmptyOrRelativeXdgDataHomeCountsAsUnset) {
#ifdef _WIN32
    GTEST_SKIP() << "XDG's folders are Linux's: WindowsFilesTest has APPDATA's";
#endif
    EnvironmentValue home("HOME", Harness::WorkDir() + "/home");
    fs::create_directory("home");
    for (const char* xdg : {"", "relative/share"}) {
        EnvironmentValue value("XDG_DATA_HOME", xdg);
        EXPECT_EQ(FindGameFolders(Harness::DataDir(), true).save,
                  Harness::WorkDir() + "/home/.local/share/pelloran")
            << xdg;
    }
    // The relative value must not have been used to make a folder under the working one either.
    EXPECT_FALSE(fs::exists("relative"));
}

// The whole game, headless, started in an empty folder: pictures from the data folder, the best
// score read from and written to the save folder, nothing left in the working folder.
class FoldersGameTest : public Harness::GameTest {
  protected:
    // Replaces the base class's SetUp instead of extending it; the count of entries at the end of
    // the test relies on the working folder starting empty.
    void SetUp() override { Harness::FreshProcess(false); }
};

TEST_F(FoldersGameTest, PicturesComeFromTheDataFolderAndTheBestScoreGoesToTheSaveFolder) {
    fs::create_directory("save");
    std::ofstream(std::string("save/") + BestScoreFile) << "77\n";
    SetGameFolders({Harness::DataDir(), Harness::WorkDir() + "/save"});
    // The mouse reads are queued beforehand, since Main runs the whole game within one call.
    PlayMouseReads({Mouse(0, 0), Mouse(0, 0, false, true), Mouse(0, 0, true)});
    const int status = Harness::EndStatus([] { MainM::Main(); });
    EXPECT_EQ(status, 0);
    // 77 can only have come from the file written into the save folder above.
    EXPECT_EQ(MainM::hiScore, 77);
    std::ifstream saved(std::string("save/") + BestScoreFile);
    // Stream buffer iterators skip no whitespace, so the closing newline is compared as well.
    std::string text((std::istreambuf_iterator<char>(saved)), {});
    EXPECT_EQ(text, "77\n");
    size_t entries = 0;
    // The name check and the count together prove that the save folder is the single entry: a
    // stray file would fail both.
    for (const auto& entry : fs::directory_iterator(Harness::WorkDir())) {
        EXPECT_EQ(entry.path().filename(), "save");
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
}

}  // namespace
