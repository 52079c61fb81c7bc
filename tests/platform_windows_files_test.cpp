// SPDX-License-Identifier: MIT
// platform_windows_files_test.cpp -- on Windows the best score and the settings live in
// %APPDATA%\pelloran
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "app/hiscore.h"
#include "model/mainm.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "platform/system.h"
#include "tests/harness.h"

namespace fs = std::filesystem;

namespace {

// Sets APPDATA for one test, and puts the old value back.
class AppData {
  public:
    // The old value is copied into a string before the variable is changed, because the pointer
    // that getenv returns may not outlive a change to the environment.
    explicit AppData(const std::string& value) {
        if (const char* old = std::getenv("APPDATA")) old_ = old;
        Harness::SetEnvironment("APPDATA", value.c_str());
    }
    // A variable that was unset is kept apart from one set to an empty string: old_ holds nothing
    // only when getenv gave null, and then null is passed back rather than "".
    ~AppData() { Harness::SetEnvironment("APPDATA", old_ ? old_->c_str() : nullptr); }

  private:
    std::optional<std::string> old_;
};

// Turns the outcome into text: the message of the PelloranError, or "" when the folders were
// found. With "" the searches in the caller come back as npos, so a missing error fails the test.
// Exceptions of another type pass through.
std::string ErrorOf(const std::string& dataOption) {
    try {
        FindGameFolders(dataOption, true);
    } catch (const PelloranError& e) {
        return e.what();
    }
    return "";
}

class WindowsFilesTest : public Harness::GameTest {};

// The player's folder under APPDATA, whose name may hold any letters and either slash: it is
// named at start and made by the first file written there.
TEST_F(WindowsFilesTest, TheBestScoreAndTheSettingsAreKeptInAppDataPelloran) {
    // The two passes use different folder names, so the folder made in the first cannot upset the
    // check in the second that nothing exists yet.
    for (const bool backslashes : {false, true}) {
        SCOPED_TRACE(backslashes ? "APPDATA with '\\'" : "APPDATA with '/'");
        const std::string folder = Harness::WorkDir() + (backslashes ? "/Roaming-Ω" : "/Игрок");
        std::string given = folder;
        // Every slash is turned, those of the work directory included, while the expected paths
        // are still built from folder. The backslash pass thus demands forward slashes in the
        // result.
        if (backslashes)
            for (char& c : given)
                if (c == '/') c = '\\';
        AppData appData(given);
        const GameFolders found = FindGameFolders(Harness::DataDir(), true);
        EXPECT_EQ(found.save, folder + "/pelloran");
        EXPECT_EQ(SettingsPath(), folder + "/pelloran/pelloran.conf");
        EXPECT_FALSE(fs::exists(fs::u8path(folder))) << "made before anything is written";

        SetGameFolders(found);
        EXPECT_EQ(MainM::ReadHiScore(), 0);
        MainM::WriteHiScore(7);
        // The second write has to replace the first: the file must hold "12\n", not "7\n12\n".
        MainM::WriteHiScore(12);
        std::ifstream saved(fs::u8path(found.save + "/hdat.dat"));
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), "12\n");
        EXPECT_EQ(MainM::ReadHiScore(), 12);
        size_t entries = 0;
        for (const auto& entry : fs::directory_iterator(fs::u8path(found.save))) {
            // A lock in the folder is not counted as an entry, so hdat.dat must be the one other
            // name there.
            if (Harness::IsFolderLock(entry.path().filename().string())) continue;
            EXPECT_EQ(entry.path().filename(), "hdat.dat") << "no temporary file left";
            ++entries;
        }
        EXPECT_EQ(entries, 1u);
    }
}

TEST_F(WindowsFilesTest, AnEmptyOrRelativeAppDataIsAnErrorThatSaysSo) {
    for (const char* value : {"", "relative\\Roaming"}) {
        SCOPED_TRACE(value);
        AppData appData(value);
        const std::string error = ErrorOf(Harness::DataDir());
        EXPECT_NE(error.find("cannot make the folder for the best score"), std::string::npos)
            << error;
        EXPECT_NE(error.find("APPDATA names no absolute folder"), std::string::npos) << error;
    }
    EXPECT_FALSE(fs::exists("relative"));
}

}  // namespace
