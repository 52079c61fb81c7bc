// SPDX-License-Identifier: MIT
// paths.h -- where every file of the game lives, asked by name: the pictures and sounds, the best
// score, the settings, the build tree's own case, and each system's rules (Linux, Windows, a page)
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

// The names of the player's files, one a line as here: the build reads them from this header
// for the manual page (cmake/manual.cmake).
// The best-score file as the game names it: a name of the save folder.
inline constexpr const char* BestScoreFile = "hdat.dat";
// Beside a file of the player's that holds what the game cannot read, the copy made before the
// game writes over it: the file's name and this.
inline constexpr const char* DamagedSuffix = ".damaged";
// The player's folder, under the one the system keeps each player's files in (SDL_GetPrefPath's
// name for it), for the best score and the settings alike.
inline constexpr const char* PlayersFolderName = "pelloran";
inline constexpr const char* SettingsFileName = "pelloran.conf";

// Where the game's files are. The pictures ("images\...") and sounds ("wavs\...") come from
// the data folder, every other name (the best-score file) from the save folder; an empty
// folder is the working folder, as for a game started in a folder that holds images/.
struct GameFolders {
    std::string data;
    std::string save;
};
void SetGameFolders(const GameFolders& folders);

// The folders a game started with `--data dataOption` (or without, when empty) uses. Without
// the option, a program run from its build tree takes the working folder when it holds images/
// (and then keeps the best score there too), or data/ when started in the source tree's root;
// any other takes the installed share/pelloran beside the program (on Windows the data folder
// beside it). Unless the pictures were found in the working folder, the save folder is the
// player's own (PlayersSaveFolder), made only when a file is first written there, or stays
// empty when withSaveFolder is false. Raises PelloranError naming the folder that is missing or
// cannot be read.
GameFolders FindGameFolders(const std::string& dataOption, bool withSaveFolder);

// The game's file names use '\'; this gives the path to open, in its folder.
std::string HostPath(const std::string& gameFileName);

// The settings file: $XDG_CONFIG_HOME/pelloran/pelloran.conf, by default
// ~/.config/pelloran/pelloran.conf; %APPDATA%\pelloran\pelloran.conf on Windows; empty when
// the system names no folder for it.
std::string SettingsPath();

// Where a game with these folders takes its pictures and sounds from and keeps the player's
// files, each a whole path from the root (settings "" when the system names no folder for
// them), as --paths shows them.
struct PlayersPlaces {
    std::string data, bestScore, settings;
};
PlayersPlaces PlacesOf(const GameFolders& folders);

// How many characters of path name its root ("/", and on Windows "C:/" or "\"): 0 for a
// relative path.
size_t RootLength(const std::string& path);

// The save folder, as FindGameFolders found it for the running game ("" for the working
// folder, or with no game running).
std::string SaveFolder();

namespace Paths {

// The rules each system keeps the player's files by.
enum class System { Linux, Windows, Page };
// The system this program was built for.
System ThisSystem();

// An environment variable's value in UTF-8, or nothing when it is not set.
using Environment = std::function<std::optional<std::string>(const char* name)>;

// The player's folder for the best score under a system's rules: $XDG_DATA_HOME/pelloran, by
// default ~/.local/share/pelloran, on Linux; %APPDATA%/pelloran on Windows; /libsdl/pelloran
// in a page (its folder kept in the browser's storage). Empty, with why in whyNone, when the
// environment names no absolute folder for it.
std::string PlayersSaveFolder(System system, const Environment& environment, std::string& whyNone);
// The settings file under a system's rules (SettingsPath for the running one).
std::string SettingsFileUnder(System system, const Environment& environment);
size_t RootLengthUnder(System system, const std::string& path);

// The folders of a page's files that the browser keeps (web/storage.js mounts them): the best
// score's and the settings'.
inline constexpr const char* PageStoreFolders[] = {"/libsdl", "/home/web_user/.config"};

// The player's folder as the help names it: "$XDG_DATA_HOME/pelloran/", on Windows
// "%APPDATA%\pelloran\".
std::string ShownSaveFolder(System system);

// Before a file of the save folder (the game's name) is made or replaced: the folder, when it is
// missing, made with every missing folder above it. Raises PelloranError naming the folder
// that cannot be made. Nothing for any other name.
void MakeSaveFolderFor(const std::string& gameFileName);

}  // namespace Paths
