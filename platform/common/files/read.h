// SPDX-License-Identifier: MIT
// read.h -- the platform's one way of reading a file whole, for the best-score file, the player's
// scripts and the game's pictures alike
#pragma once

#include <cstddef>
#include <string>

namespace Platform {

struct ReadRules {
    size_t limit = 0;          // bytes at most
    bool cutAtLimit = false;   // a longer file gives its first limit bytes, else it is TooLarge
    bool streams = false;      // a pipe or device is read to its end, else refused (NotAFile)
    bool faultPoints = false;  // the tests' "open", "fstat" and "read" faults apply
};

struct FileRead {
    enum Outcome { Read, Missing, CannotOpen, Folder, NotAFile, TooLarge, CannotRead };
    Outcome outcome = CannotOpen;
    int error = 0;  // errno, where the system gave one
    std::string bytes;
};

// The file at path (a host path) read whole by the rules.
FileRead ReadWholeFile(const std::string& path, const ReadRules& rules);

}  // namespace Platform
