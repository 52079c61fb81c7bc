// SPDX-License-Identifier: MIT
// folders.cpp -- where the pictures, sounds and best score live, and the paths of the game's names
#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/system.h"

namespace {

// The folder SDL_GetPrefPath makes under $XDG_DATA_HOME (or ~/.local/share).
constexpr const char* UserFolderName = "pelloran";

GameFolders folders;

struct SdlFree {
    void operator()(char* p) const { SDL_free(p); }
};

bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// A data folder must be a folder we may list and enter, with a readable images/ in it.
void CheckDataFolder(const std::string& folder) {
    const std::string images = folder + "/images";
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0)
        throw PelloranError("cannot read the data folder " + folder + ": " + std::strerror(errno));
    if (!S_ISDIR(info.st_mode))
        throw PelloranError("cannot read the data folder " + folder + ": " +
                            std::strerror(ENOTDIR));
    if (access(folder.c_str(), R_OK | X_OK) != 0)
        throw PelloranError("cannot read the data folder " + folder + ": " + std::strerror(errno));
    if (!IsFolder(images))
        throw PelloranError("the data folder " + folder + " holds no images folder");
    if (access(images.c_str(), R_OK | X_OK) != 0)
        throw PelloranError("cannot read the data folder " + images + ": " + std::strerror(errno));
}

// The installed share/pelloran: beside the program first, so that a tree installed under any
// prefix (or staged under DESTDIR) finds its own data, then where the build said it would be.
std::vector<std::string> InstalledDataFolders() {
    std::vector<std::string> found;
    if (std::unique_ptr<char, SdlFree> base{SDL_GetBasePath()})
        found.push_back(WithoutTrailingSlash(
            std::filesystem::path(std::string(base.get()) + PELLORAN_DATA_FROM_PROGRAM)
                .lexically_normal()
                .string()));
    found.push_back(PELLORAN_INSTALLED_DATA);
    return found;
}

std::string UserFolder() {
    // An empty or relative XDG_DATA_HOME counts as unset, as the XDG rules say: SDL would take
    // it as it is and make the folder in / or in the working folder.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] != '/') unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (!std::getenv("XDG_DATA_HOME") && (!home || home[0] != '/'))
        throw PelloranError(
            "cannot make the folder for the best score: neither XDG_DATA_HOME nor HOME names "
            "an absolute folder");
    std::unique_ptr<char, SdlFree> path{SDL_GetPrefPath("", UserFolderName)};
    if (!path)
        throw PelloranError(std::string("cannot make the folder for the best score: ") +
                            SDL_GetError());
    return WithoutTrailingSlash(path.get());
}

}  // namespace

void SetGameFolders(const GameFolders& newFolders) {
    folders = {WithoutTrailingSlash(newFolders.data), WithoutTrailingSlash(newFolders.save)};
}

GameFolders FindGameFolders(const std::string& dataOption, bool withSaveFolder) {
    GameFolders found;
    if (!dataOption.empty()) {
        found.data = WithoutTrailingSlash(dataOption);
        CheckDataFolder(found.data);
    } else if (IsFolder("images")) {
        // Started in a data folder, as from the source tree: every file where it always was.
        return found;
    } else {
        std::string tried;
        for (const std::string& folder : InstalledDataFolders()) {
            if (IsFolder(folder)) {
                found.data = folder;
                break;
            }
            tried += (tried.empty() ? "" : " nor ") + folder;
        }
        if (found.data.empty())
            throw PelloranError(
                "cannot find the pictures and sounds: the working folder holds no images "
                "folder, and there is no " +
                tried + "; name their folder with --data DIR");
        CheckDataFolder(found.data);
    }
    if (withSaveFolder) found.save = UserFolder();
    return found;
}

std::string HostPath(const std::string& gameFileName) {
    std::string path = gameFileName;
    for (char& c : path)
        if (c == '\\') c = '/';
    if (path.empty() || path.front() == '/') return path;
    const bool isData = path.starts_with("images/") || path.starts_with("wavs/");
    const std::string& folder = isData ? folders.data : folders.save;
    if (folder.empty()) return path;
    return folder == "/" ? "/" + path : folder + "/" + path;
}
