// SPDX-License-Identifier: MIT
// folders.cpp -- where the pictures, sounds and best score live, and the paths of the game's names
#include "platform/common/files/folders.h"

#include <SDL.h>

#include <algorithm>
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
#include "platform/system.h"

namespace {

// The folder SDL_GetPrefPath makes under $XDG_DATA_HOME (or ~/.local/share).
constexpr const char* UserFolderName = "pelloran";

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

#ifdef __EMSCRIPTEN__
// In a page SDL's folder is the one kept in the browser's storage.
std::string UserFolder() {
    std::unique_ptr<char, SdlFree> path{SDL_GetPrefPath("", UserFolderName)};
    if (!path)
        throw PelloranError(std::string("cannot make the folder for the best score: ") +
                            SDL_GetError());
    return WithoutTrailingSlash(path.get());
}
#else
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

// Where SDL_GetPrefPath would make it, named only: the folder is made when the first file is
// written there (MakeSaveFolderFor), so that a game that cannot start leaves nothing behind; one
// that could never be made is said before any window opens.
std::string UserFolder() {
    const std::string above = Os::PlayersFolder(Os::PlayerFiles::Data);
    if (above.empty())
        throw PelloranError("cannot make the folder for the best score: " +
                            Os::PlayersFolderMissing(Os::PlayerFiles::Data));
    const std::string folder = WithoutTrailingSlash(above) + "/" + UserFolderName;
    CheckFolderCanBeMade(folder);
    return folder;
}
#endif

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

namespace Platform {

// Each missing folder on the way made as SDL_GetPrefPath makes them: for the player alone.
void MakeSaveFolderFor(const std::string& gameFileName) {
    const CommonState* session = RunningSession();
    if (!session || session->folders.save.empty()) return;
    const std::string& save = session->folders.save;
    const std::string path = HostPath(gameFileName);
    if (path.size() <= save.size() + 1 || path.compare(0, save.size() + 1, save + "/") != 0 ||
        path.find('/', save.size() + 1) != std::string::npos || IsFolder(save))
        return;
    for (size_t at = save.find('/', std::max<size_t>(Os::RootLength(save), 1));;
         at = save.find('/', at + 1)) {
        const std::string folder = save.substr(0, at);
        if (Os::Mkdir(folder, 0700) != 0 && errno != EEXIST)
            throw PelloranError("cannot make the folder for the best score " + folder + ": " +
                                std::strerror(errno));
        if (at == std::string::npos) return;
    }
}

}  // namespace Platform

std::string HostPath(const std::string& gameFileName) {
    std::string path = gameFileName;
    for (char& c : path)
        if (c == '\\') c = '/';
    if (path.empty() || Os::RootLength(path) > 0) return path;
    const bool isData = path.starts_with("images/") || path.starts_with("wavs/");
    // Without a session (a fuzzer, say) both folders are the working folder.
    const Platform::CommonState* session = Platform::RunningSession();
    if (!session) return path;
    const std::string& folder = isData ? session->folders.data : session->folders.save;
    if (folder.empty()) return path;
    return folder == "/" ? "/" + path : folder + "/" + path;
}
