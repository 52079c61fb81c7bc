// SPDX-License-Identifier: MIT
// options.h -- the command lines of the game and of the replay runner
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace MainM {

// "1.0.0": the version the build was made as.
const char* VersionText();

// What a command line asks for. With Usage, error says what is wrong with it.
enum class Outcome { Run, Help, Version, Usage };

struct GameOptions {
    Outcome outcome = Outcome::Run;
    std::string error;
    bool windowed = false;
    bool wholeScale = false;  // --scale whole: enlarged by whole factors only
    std::optional<uint64_t> seed;
    std::string dataFolder;  // empty: found as the game finds it
    std::string recordFile;
    bool force = false;  // the recording and the status lines may write over an existing file
    std::string replayFile;
    std::string statusFile;  // a line of the game's state at every frame
};

struct ReplayOptions {
    Outcome outcome = Outcome::Run;
    std::string error;
    std::string dataFolder;
    std::string scriptFile;
};

GameOptions ParseGameOptions(int argc, char** argv);
ReplayOptions ParseReplayOptions(int argc, char** argv);
std::string GameUsage();
std::string ReplayUsage();

}  // namespace MainM
