// SPDX-License-Identifier: MIT
// common.h -- what the fuzz targets share: a private working folder and a loud failure
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace Fuzz {

inline std::string& WorkFolder() {
    static std::string folder;
    return folder;
}

// Enters a new folder of its own, removed at exit, inside $PELLORAN_FUZZ_WORK
// (scripts/fuzz sets it) or else in memory where the machine has /dev/shm, so
// that the best-score file's flush to disk costs nothing.
inline void EnterWorkFolder() {
    const char* parent = std::getenv("PELLORAN_FUZZ_WORK");
    std::string pattern = parent && *parent               ? parent
                          : access("/dev/shm", W_OK) == 0 ? "/dev/shm"
                                                          : "/tmp";
    pattern += "/pelloran-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0) {
        std::perror("pelloran fuzz: work folder");
        std::abort();
    }
    WorkFolder() = pattern;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(WorkFolder(), ec);
    });
}

// A broken promise of the code under test: libFuzzer keeps the input that did it.
[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "pelloran fuzz: %s\n", what.c_str());
    std::abort();
}

}  // namespace Fuzz
