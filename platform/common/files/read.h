// SPDX-License-Identifier: MIT
// read.h -- the platform's one way of reading a file whole, for the best-score file, the player's
// scripts and the game's pictures alike
#pragma once

#include <cstddef>
#include <cstdint>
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
    int error = 0;      // errno, where the system gave one
    uint32_t mode = 0;  // what was found there (its st_mode), once it could be looked at
    std::string bytes;
};

// Why a read that was not Read found nothing to read, in the player's words: "it is a folder",
// "it is a pipe, not a file", the system's reason for what could not be opened or read.
std::string WhyNotRead(const FileRead& got, size_t limit);

// What a thing other than a plain file is, for a message: "it is a folder", "it is a symbolic
// link, not a plain file", "it is a pipe, not a plain file" and so on (st_mode as lstat gives it).
std::string WhatIsThere(uint32_t mode);

// The file at path (a host path) read whole by the rules.
FileRead ReadWholeFile(const std::string& path, const ReadRules& rules);

}  // namespace Platform
