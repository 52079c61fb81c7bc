// SPDX-License-Identifier: MIT
// options.h -- the command lines of the game and of the replay runner
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace MainM {

// What a command line asks for. With Usage, error says what is wrong with it; Paths (the
// game's alone) shows where its files are.
enum class Outcome { Run, Help, Version, Paths, Usage };

struct GameOptions {
    Outcome outcome = Outcome::Run;
    std::string error;
    bool windowed = false;
    bool wholeScale = false;     // --scale whole: enlarged by whole factors only
    bool relativeMouse = false;  // --mouse relative: raw motion, the pointer held
    // Which of the three the command line chose: those win over the kept settings.
    bool windowGiven = false, scaleGiven = false, mouseGiven = false;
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

// The files --record, --replay and --status name are looked at, never opened: one file under
// two names (./x and x, a link, a hard link) is a usage error before anything is written.
GameOptions ParseGameOptions(int argc, char** argv);
ReplayOptions ParseReplayOptions(int argc, char** argv);
std::string GameUsage();
std::string ReplayUsage();

}  // namespace MainM
