// SPDX-License-Identifier: MIT
// common.h -- what the fuzz targets share: a private working folder, a loud failure, a quiet
// stderr
#pragma once

#include <fcntl.h>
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

// Most inputs are damaged files, whose warnings would fill the log: while it lives, stderr goes
// nowhere, and it comes back before anything is reported.
class QuietStderr {
  public:
    QuietStderr() : saved_(dup(STDERR_FILENO)) {
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ < 0 || null < 0 || dup2(null, STDERR_FILENO) < 0) Fail("stderr");
        close(null);
    }
    ~QuietStderr() {
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_;
};

}  // namespace Fuzz
