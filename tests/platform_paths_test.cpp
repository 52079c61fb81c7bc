// SPDX-License-Identifier: MIT
// platform_paths_test.cpp -- where the player's files live by each system's rules, and where
// this system's game puts them: the platform alone, so that it runs on Windows too
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "platform/error.h"
#include "platform/paths.h"

namespace fs = std::filesystem;
using Paths::System;

namespace {

using Variables = std::map<std::string, std::string>;

// The returned function holds its own copy of the map, so it stays usable after a temporary map
// passed in is gone. A variable set to "" comes back as an empty string and one not in the map as
// nullopt, so the cases can tell empty from unset.
Paths::Environment EnvironmentOf(const Variables& variables) {
    return [variables](const char* name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        if (found == variables.end()) return std::nullopt;
        return found->second;
    };
}

TEST(PathsTest, EachSystemKeepsThePlayersFilesByItsOwnRules) {
    struct Case {
        System system;
        Variables environment;
        const char* save;  // "" with whyNone for none
        const char* settings;
        const char* whyNone = "";
    };
    // Holds the variables of both systems at once, so the Linux and Windows rows that use it also
    // show that neither system picks up the other's. The slash ending XDG_CONFIG_HOME must not be
    // doubled: "/x/config/" gives "/x/config/pelloran/pelloran.conf".
    const Variables xdg = {{"XDG_DATA_HOME", "/x/data"},
                           {"XDG_CONFIG_HOME", "/x/config/"},
                           {"HOME", "/home/p"},
                           {"APPDATA", "C:\\Users\\p\\AppData\\Roaming"}};
    const char* noXdg = "neither XDG_DATA_HOME nor HOME names an absolute folder";
    const char* noAppData = "APPDATA names no absolute folder";
    const Case cases[] = {
        {System::Linux, xdg, "/x/data/pelloran", "/x/config/pelloran/pelloran.conf"},
        {System::Linux,
         {{"HOME", "/home/p"}},
         "/home/p/.local/share/pelloran",
         "/home/p/.config/pelloran/pelloran.conf"},
        // An empty or relative XDG folder counts as unset; HOME's own slashes are kept in the
        // settings' path, as a message shows it.
        {System::Linux,
         {{"XDG_DATA_HOME", ""}, {"XDG_CONFIG_HOME", "conf"}, {"HOME", "/home/p/"}},
         "/home/p/.local/share/pelloran",
         "/home/p//.config/pelloran/pelloran.conf"},
        {System::Linux, {{"HOME", "home/p"}, {"APPDATA", "C:\\R"}}, "", "", noXdg},
        {System::Linux, {}, "", "", noXdg},
        {System::Windows, xdg, "C:/Users/p/AppData/Roaming/pelloran",
         "C:/Users/p/AppData/Roaming/pelloran/pelloran.conf"},
        {System::Windows,
         {{"APPDATA", "D:/Roaming\\"}},
         "D:/Roaming/pelloran",
         "D:/Roaming/pelloran/pelloran.conf"},
        {System::Windows,
         {{"APPDATA", "\\\\server\\home\\p"}},
         "//server/home/p/pelloran",
         "//server/home/p/pelloran/pelloran.conf"},
        // XDG's folders mean nothing on Windows.
        {System::Windows, {{"XDG_DATA_HOME", "/x"}, {"HOME", "/home/p"}}, "", "", noAppData},
        {System::Windows, {{"APPDATA", ""}}, "", "", noAppData},
        {System::Windows, {{"APPDATA", "Roaming"}}, "", "", noAppData},
        {System::Page,
         {{"HOME", "/home/web_user"}},
         "/libsdl/pelloran",
         "/home/web_user/.config/pelloran/pelloran.conf"},
    };
    for (const Case& c : cases) {
        std::ostringstream what;
        what << "system " << static_cast<int>(c.system);
        for (const auto& [name, value] : c.environment) what << " " << name << "=" << value;
        SCOPED_TRACE(what.str());
        // Fresh for each case: where a save folder is expected the reason must still be empty
        // after the call, so nothing may be left over from the case before.
        std::string whyNone;
        // This call fills whyNone, so the check of the reason has to come after it.
        EXPECT_EQ(Paths::PlayersSaveFolder(c.system, EnvironmentOf(c.environment), whyNone),
                  c.save);
        EXPECT_EQ(whyNone, c.whyNone);
        EXPECT_EQ(Paths::SettingsFileUnder(c.system, EnvironmentOf(c.environment)), c.settings);
    }
}

// The length counts the leading characters that make a path absolute: "C:/a" has three (drive,
// colon, slash), "\a" has one. "C:a" has none, because on Windows it is relative to the drive's
// current folder, and on Linux a drive letter is just part of a name.
TEST(PathsTest, APathsRootIsTheSystemsOwn) {
    EXPECT_EQ(Paths::RootLengthUnder(System::Windows, "C:/a"), 3u);
    EXPECT_EQ(Paths::RootLengthUnder(System::Windows, "c:\\a"), 3u);
    EXPECT_EQ(Paths::RootLengthUnder(System::Windows, "\\a"), 1u);
    EXPECT_EQ(Paths::RootLengthUnder(System::Windows, "C:a"), 0u);
    EXPECT_EQ(Paths::RootLengthUnder(System::Linux, "C:/a"), 0u);
    EXPECT_EQ(Paths::RootLengthUnder(System::Linux, "/a"), 1u);
    EXPECT_EQ(Paths::RootLengthUnder(System::Page, "hdat.dat"), 0u);
}

// The page's files are kept by the browser only in the folders its storage mounts.
TEST(PathsTest, ThePagesStorageMountsTheFoldersOfThePagesFiles) {
    // A file that cannot be opened leaves the script empty, so the search below finds no list and
    // the test stops there.
    std::ifstream file(std::string(PELLORAN_SOURCE_DIR) + "/web/storage.js");
    const std::string script((std::istreambuf_iterator<char>(file)), {});
    const size_t list = script.find("var folders = [");
    ASSERT_NE(list, std::string::npos) << "web/storage.js names no folders";
    // Cut at the first ] after the list's start, so that a folder named elsewhere in the script
    // does not count as mounted. Without a ] the length is larger than what is left, and substr
    // takes the rest of the script.
    const std::string mounted = script.substr(list, script.find(']', list) - list);
    // The quotes are part of the search, so a folder that merely begins a longer mounted path is
    // not taken for mounted.
    for (const char* folder : Paths::PageStoreFolders)
        EXPECT_NE(mounted.find(std::string("'") + folder + "'"), std::string::npos) << folder;
    std::string whyNone;
    const auto page = EnvironmentOf({{"HOME", "/home/web_user"}});
    // rfind with position 0 can match only at the start, so 0 means the path begins with the
    // folder. The added slash makes it match a whole folder name. The order of PageStoreFolders
    // matters here: the first holds the save, the second the settings.
    EXPECT_EQ(Paths::PlayersSaveFolder(System::Page, page, whyNone)
                  .rfind(std::string(Paths::PageStoreFolders[0]) + "/", 0),
              0u);
    EXPECT_EQ(Paths::SettingsFileUnder(System::Page, page)
                  .rfind(std::string(Paths::PageStoreFolders[1]) + "/", 0),
              0u);
}

// Sets an environment variable for one test, and puts the old value back.
class EnvironmentValue {
  public:
    EnvironmentValue(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied into a string before Set runs, because changing the environment may invalidate
        // the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        Set(value);
    }
    ~EnvironmentValue() { Set(old_); }

  private:
    void Set(const std::optional<std::string>& value) {
#ifdef _WIN32
        // An empty value removes the variable on Windows, so there nullopt and "" have the same
        // effect.
        _putenv_s(name_, value ? value->c_str() : "");
#else
        if (value)
            setenv(name_, value->c_str(), 1);
        else
            unsetenv(name_);
#endif
    }
    // Only the pointer is kept and the destructor uses it again, so the name must outlive the
    // object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

std::string Slashed(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

// On Windows %APPDATA%\pelloran\ holds the best score and the settings; on Linux the XDG
// folders do. Nothing is made before the first write.
TEST(PathsTest, ThisSystemsGameKeepsThePlayersFilesInItsFolders) {
    const fs::path work =
        fs::temp_directory_path() / ("pelloran-paths-" + std::to_string(std::rand()));
    fs::create_directories(work / "data" / "images");
    const std::string root = work.string();
    // Declared outside the block so that the paths can be checked after the variables have their
    // old values back.
    std::string save, settings;
    {
        // Set on every system, though each reads only its own: APPDATA on Windows, the XDG pair on
        // Linux.
        EnvironmentValue appData("APPDATA", root + "\\Roaming");
        EnvironmentValue data("XDG_DATA_HOME", root + "/share");
        EnvironmentValue config("XDG_CONFIG_HOME", root + "/config");
        save = FindGameFolders((work / "data").string(), true).save;
        settings = SettingsPath();
        EXPECT_EQ(FindGameFolders((work / "data").string(), false).save, "");
    }
    if (Paths::ThisSystem() == System::Windows) {
        EXPECT_EQ(save, Slashed(root) + "/Roaming/pelloran");
        EXPECT_EQ(settings, Slashed(root) + "/Roaming/pelloran/pelloran.conf");
    } else {
        EXPECT_EQ(save, root + "/share/pelloran");
        EXPECT_EQ(settings, root + "/config/pelloran/pelloran.conf");
    }
    EXPECT_FALSE(fs::exists(work / "Roaming"));
    EXPECT_FALSE(fs::exists(work / "share"));
    {
        // HOME has to go too, since Linux falls back on it when XDG_DATA_HOME is unset. The old
        // values return when the block ends.
        EnvironmentValue appData("APPDATA", std::nullopt);
        EnvironmentValue data("XDG_DATA_HOME", std::nullopt);
        EnvironmentValue home("HOME", std::nullopt);
        try {
            FindGameFolders((work / "data").string(), true);
            ADD_FAILURE() << "a save folder without a folder for it";
        } catch (const PelloranError& e) {
            // Only the start of the message is compared; the reason after it is left open.
            EXPECT_EQ(std::string(e.what()).rfind("cannot make the folder for the best score: ", 0),
                      0u)
                << e.what();
        }
    }
    fs::remove_all(work);
}

}  // namespace
