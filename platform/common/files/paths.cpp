// SPDX-License-Identifier: MIT
// paths.cpp -- where every file of the game lives: the pictures and sounds, the best score, the
// settings, by the rules of the system the game runs on, and the paths of the game's names
#include "platform/paths.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/common/os.h"
#include "platform/common/state.h"
#include "platform/error.h"

namespace {

// The folder SDL_GetPrefPath names in a page, kept in the browser's storage.
constexpr const char* PageSaveRoot = Paths::PageStoreFolders[0];

struct SdlFree {
    void operator()(char* p) const { SDL_free(p); }
};

bool IsFolder(const std::string& path) {
    Os::FileInfo info{};
    return Os::Stat(path, info) == 0 && S_ISDIR(info.st_mode);
}

std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// A data folder must be a folder we may list and enter, with a readable images/ in it.
void CheckDataFolder(const std::string& folder) {
    const std::string images = folder + "/images";
    Os::FileInfo info{};
    if (Os::Stat(folder, info) != 0)
        throw PelloranError("cannot read the data folder " + folder + ": " + std::strerror(errno));
    if (!S_ISDIR(info.st_mode))
        throw PelloranError("cannot read the data folder " + folder + ": " +
                            std::strerror(ENOTDIR));
    if (Os::Access(folder, R_OK | X_OK) != 0)
        throw PelloranError("cannot read the data folder " + folder + ": " + std::strerror(errno));
    if (!IsFolder(images))
        throw PelloranError("the data folder " + folder + " holds no images folder");
    if (Os::Access(images, R_OK | X_OK) != 0)
        throw PelloranError("cannot read the data folder " + images + ": " + std::strerror(errno));
}

// The folder of the running program, with its last '/'; "" when the system does not tell.
std::string ProgramFolder() {
    std::unique_ptr<char, SdlFree> base{SDL_GetBasePath()};
    return base ? std::string(base.get()) : std::string();
}

// The build leaves a mark beside its programs that an install never copies: only a program
// run from its build tree looks in the working folder, so that an installed game started in a
// folder with an images/ of its own (a home, a web site) still plays with the game's pictures.
bool RunsFromBuildTree(const std::string& programFolder) {
    Os::FileInfo info{};
    return !programFolder.empty() &&
           Os::Stat(programFolder + PELLORAN_BUILD_TREE_MARK, info) == 0 && S_ISREG(info.st_mode);
}

// The installed share/pelloran: beside the program first, so that a tree installed under any
// prefix (or staged under DESTDIR) finds its own data, then where the build said it would be.
std::vector<std::string> InstalledDataFolders(const std::string& programFolder) {
    std::vector<std::string> found;
    if (!programFolder.empty())
        found.push_back(WithoutTrailingSlash(
            Os::TextOf(Os::PathOf(programFolder + PELLORAN_DATA_FROM_PROGRAM).lexically_normal())));
    // None on Windows, where the data is only ever beside the program.
    if (PELLORAN_INSTALLED_DATA[0] != '\0') found.push_back(PELLORAN_INSTALLED_DATA);
    return found;
}

// The running system's environment, in UTF-8.
std::optional<std::string> RealEnvironment(const char* name) {
    return Os::Environment(name);
}

// Raises the error of a folder for the best score that could not be made: its nearest folder
// that is there must be one the player may write in. Nothing is made.
void CheckFolderCanBeMade(const std::string& folder) {
    std::string above = folder;
    while (above.size() > 1 && !IsFolder(above)) {
        Os::FileInfo info{};
        if (Os::Stat(above, info) == 0)
            throw PelloranError("cannot make the folder for the best score " + folder + ": " +
                                std::strerror(ENOTDIR));
        above = Os::TextOf(Os::PathOf(above).parent_path());
    }
    if (above != folder && Os::Access(above, W_OK | X_OK) != 0)
        throw PelloranError("cannot make the folder for the best score " + folder + ": " +
                            std::strerror(errno));
}

// Each missing folder on the way to folder made as SDL_GetPrefPath makes them: for the player
// alone.
void MakeFolders(const std::string& folder) {
    for (size_t at = folder.find('/', std::max<size_t>(RootLength(folder), 1));;
         at = folder.find('/', at + 1)) {
        const std::string part = folder.substr(0, at);
        if (Os::Mkdir(part, 0700) != 0 && errno != EEXIST)
            throw PelloranError("cannot make the folder for the best score " + part + ": " +
                                std::strerror(errno));
        if (at == std::string::npos) return;
    }
}

// The player's folder for the best score, named only: it is made when the first file is
// written there (MakeSaveFolderFor), so that a game that cannot start leaves nothing behind; one
// that could never be made is said before any window opens. In a page it is made at once, in
// the browser's storage, as SDL makes its own.
std::string UserFolder() {
    const Paths::System system = Paths::ThisSystem();
    std::string whyNone;
    const std::string folder = Paths::PlayersSaveFolder(system, RealEnvironment, whyNone);
    if (folder.empty())
        throw PelloranError("cannot make the folder for the best score: " + whyNone);
    if (system == Paths::System::Page)
        MakeFolders(folder);
    else
        CheckFolderCanBeMade(folder);
    return folder;
}

// The folder the rules name in an environment variable, with '/' between names: "" when it is
// unset, empty or not absolute, as the XDG rules (and Windows' own) count such a value.
std::string AbsoluteFolderIn(Paths::System system, const Paths::Environment& environment,
                             const char* name) {
    std::optional<std::string> value = environment(name);
    if (!value) return "";
    if (system == Paths::System::Windows)
        for (char& c : *value)
            if (c == '\\') c = '/';
    return Paths::RootLengthUnder(system, *value) > 0 ? *value : "";
}

// The folder the player's own files of a kind go under, as the system names it ("" for none):
// $XDG_DATA_HOME or ~/.local/share, $XDG_CONFIG_HOME or ~/.config; %APPDATA% on Windows for
// both.
std::string PlayersFolder(Paths::System system, const Paths::Environment& environment, bool data) {
    if (system == Paths::System::Windows) return AbsoluteFolderIn(system, environment, "APPDATA");
    const std::string xdg =
        AbsoluteFolderIn(system, environment, data ? "XDG_DATA_HOME" : "XDG_CONFIG_HOME");
    if (!xdg.empty()) return xdg;
    std::string home = AbsoluteFolderIn(system, environment, "HOME");
    if (home.empty()) return "";
    // The data folder's path drops the slashes HOME ends with, the settings' keeps them (a
    // path shown in a message stays as it was).
    if (!data) return home + "/.config";
    return WithoutTrailingSlash(home) + "/.local/share";
}
}  // namespace

void SetGameFolders(const GameFolders& newFolders) {
    Platform::Running("SetGameFolders").folders = {WithoutTrailingSlash(newFolders.data),
                                                   WithoutTrailingSlash(newFolders.save)};
}

GameFolders FindGameFolders(const std::string& dataOption, bool withSaveFolder) {
    GameFolders found;
    if (!dataOption.empty()) {
        found.data = WithoutTrailingSlash(dataOption);
        CheckDataFolder(found.data);
    } else {
        const std::string program = ProgramFolder();
        const bool buildTree = RunsFromBuildTree(program);
        if (buildTree && IsFolder("images")) {
            // Started in a data folder, as the tests do: every file there.
            return found;
        }
        if (buildTree && IsFolder("data/images")) {
            // Started from the source tree's root: as if in its data/, best score included.
            found.data = Os::TextOf(std::filesystem::absolute("data"));
            CheckDataFolder(found.data);
            if (withSaveFolder) found.save = found.data;
            return found;
        }
        std::string tried;
        for (const std::string& folder : InstalledDataFolders(program)) {
            if (IsFolder(folder)) {
                found.data = folder;
                break;
            }
            tried += (tried.empty() ? "" : " nor ") + folder;
        }
        if (found.data.empty())
            throw PelloranError("cannot find the pictures and sounds: " +
                                std::string(buildTree
                                                ? "the working folder holds neither images/ nor "
                                                  "data/images/, and "
                                                : "") +
                                "there is no " + tried + "; name their folder with --data DIR");
        CheckDataFolder(found.data);
    }
    if (withSaveFolder) found.save = UserFolder();
    return found;
}

namespace Paths {

// The one choice of rules in the game: which system it was built for.
System ThisSystem() {
#if defined(_WIN32)
    return System::Windows;
#elif defined(__EMSCRIPTEN__)
    return System::Page;
#else
    return System::Linux;
#endif
}

// "C:/", "//server/" or "/" on Windows, "/" elsewhere: the names inside keep '/' between them.
size_t RootLengthUnder(System system, const std::string& path) {
    if (system == System::Windows) {
        if (path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) &&
            path[1] == ':' && (path[2] == '/' || path[2] == '\\'))
            return 3;
        if (!path.empty() && (path[0] == '/' || path[0] == '\\')) return 1;
        return 0;
    }
    return !path.empty() && path[0] == '/' ? 1 : 0;
}

std::string PlayersSaveFolder(System system, const Environment& environment, std::string& whyNone) {
    if (system == System::Page) return std::string(PageSaveRoot) + "/" + PlayersFolderName;
    const std::string above = PlayersFolder(system, environment, true);
    if (above.empty()) {
        whyNone = system == System::Windows
                      ? "APPDATA names no absolute folder"
                      : "neither XDG_DATA_HOME nor HOME names an absolute folder";
        return "";
    }
    return WithoutTrailingSlash(above) + "/" + PlayersFolderName;
}

std::string SettingsFileUnder(System system, const Environment& environment) {
    const std::string above = PlayersFolder(system, environment, false);
    if (above.empty()) return "";
    return WithoutTrailingSlash(above) + "/" + PlayersFolderName + "/" + SettingsFileName;
}

std::string ShownSaveFolder(System system) {
    if (system == System::Windows) return std::string("%APPDATA%\\") + PlayersFolderName + "\\";
    return std::string("$XDG_DATA_HOME/") + PlayersFolderName + "/";
}

void MakeSaveFolderFor(const std::string& gameFileName) {
    const std::string save = SaveFolder();
    if (save.empty()) return;
    const std::string path = HostPath(gameFileName);
    if (path.size() <= save.size() + 1 || path.compare(0, save.size() + 1, save + "/") != 0 ||
        path.find('/', save.size() + 1) != std::string::npos || IsFolder(save))
        return;
    MakeFolders(save);
}

}  // namespace Paths

PlayersPlaces PlacesOf(const GameFolders& folders) {
    const auto whole = [](const std::string& folder) {
        std::error_code error;
        const std::filesystem::path path =
            std::filesystem::absolute(Os::PathOf(folder.empty() ? "." : folder), error);
        return WithoutTrailingSlash(error ? folder : Os::TextOf(path.lexically_normal()));
    };
    const std::string& save = folders.save;
    const std::string bestScore =
        save.empty() ? BestScoreFile : (save == "/" ? "" : save) + "/" + BestScoreFile;
    return {whole(folders.data), whole(bestScore), SettingsPath()};
}

size_t RootLength(const std::string& path) {
    return Paths::RootLengthUnder(Paths::ThisSystem(), path);
}

std::string SaveFolder() {
    const Platform::CommonState* session = Platform::RunningSession();
    return session ? session->folders.save : std::string();
}

std::string SettingsPath() {
    return Paths::SettingsFileUnder(Paths::ThisSystem(), RealEnvironment);
}

std::string HostPath(const std::string& gameFileName) {
    std::string path = gameFileName;
    for (char& c : path)
        if (c == '\\') c = '/';
    if (path.empty() || RootLength(path) > 0) return path;
    const bool isData = path.starts_with("images/") || path.starts_with("wavs/");
    // Without a session (a fuzzer, say) both folders are the working folder.
    const Platform::CommonState* session = Platform::RunningSession();
    if (!session) return path;
    const std::string& folder = isData ? session->folders.data : session->folders.save;
    if (folder.empty()) return path;
    return folder == "/" ? "/" + path : folder + "/" + path;
}
