// SPDX-License-Identifier: MIT
// posix.cpp -- the operating system's calls on Linux and in the browser: POSIX's own
#include <dirent.h>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "platform/common/os.h"

namespace Os {

int Open(const std::string& path, int flags, int mode) {
    return open(path.c_str(), flags, static_cast<mode_t>(mode));
}
int Stat(const std::string& path, FileInfo& info) {
    return stat(path.c_str(), &info);
}
int Lstat(const std::string& path, FileInfo& info) {
    return lstat(path.c_str(), &info);
}
// Asks about the open file itself, so the answer still holds if its path has since been renamed or
// unlinked.
int Fstat(int fd, FileInfo& info) {
    return fstat(fd, &info);
}
// The result is a byte count: readlink adds no terminating null and cuts a longer text at size.
int64_t ReadLink(const std::string& path, char* buffer, size_t size) {
    return readlink(path.c_str(), buffer, size);
}
int Unlink(const std::string& path) {
    return unlink(path.c_str());
}
int Rename(const std::string& from, const std::string& to) {
    return rename(from.c_str(), to.c_str());
}
// Sets exactly these bits, with no umask applied; NewFileMode gives the mode that a newly created
// file would have had.
int Fchmod(int fd, int mode) {
    return fchmod(fd, static_cast<mode_t>(mode));
}
int Fsync(int fd) {
    return fsync(fd);
}
int Close(int fd) {
    return close(fd);
}
int64_t Read(int fd, void* buffer, size_t size) {
    return read(fd, buffer, size);
}
// May write fewer bytes than size, so a caller has to go by the count returned.
int64_t Write(int fd, const void* buffer, size_t size) {
    return write(fd, buffer, size);
}
// The descriptor's offset stays where it was: without a seek to 0, the next write leaves a gap of
// zeros before it.
int Truncate(int fd) {
    return ftruncate(fd, 0);
}
int MakeBlocking(int fd) {
    const int status = fcntl(fd, F_GETFL);
    // F_SETFL replaces the whole set of status flags, so the current ones are read first and
    // others, such as O_APPEND, survive.
    return status < 0 ? -1 : fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
}
int Mkdir(const std::string& path, int mode) {
    return mkdir(path.c_str(), static_cast<mode_t>(mode));
}
int Access(const std::string& path, int mode) {
    return access(path.c_str(), mode);
}

// The browser's file system has no umask (its call answers "none may read" and applies nothing).
int NewFileMode(int mode) {
#ifdef __EMSCRIPTEN__
    return mode;
#else
    // umask can only be read by setting it, so the old mask is put back at once. Mode 0666 under
    // mask 022 gives 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return mode & ~static_cast<int>(mask);
#endif
}

int MakeTemporary(std::string& pattern) {
    // mkostemp writes the chosen name into pattern's own characters, which is how the caller
    // learns it.
    return mkostemp(pattern.data(), O_CLOEXEC);
}

// Adds to names without clearing it, "." and ".." included.
bool ListFolder(const std::string& folder, std::vector<std::string>& names) {
    std::unique_ptr<DIR, int (*)(DIR*)> listing{opendir(folder.c_str()), closedir};
    if (!listing) return false;
    while (const dirent* entry = readdir(listing.get())) names.push_back(entry->d_name);
    return true;
}

// A rename changes the folder, not the file, so syncing the file alone may not keep its new name
// through a power cut. Failures go unreported.
void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

int LockFolder(const std::string& folder, int waitMs) {
    constexpr int PollMs = 5;
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    // Tries first, then pauses: with waitMs 10 it tries at 0, 5 and 10 ms and gives up; with 0 it
    // tries once.
    for (int waited = 0;; waited += PollMs) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
        // Only a lock held elsewhere or an interrupting signal is worth another try.
        if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= waitMs) break;
        const timespec pause{0, PollMs * 1000000L};
        nanosleep(&pause, nullptr);
    }
    close(fd);
    return -1;
}

// Closing the folder lets go of its lock.
void UnlockFolder(int lock) {
    if (lock >= 0) close(lock);
}

std::tm LocalTime(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

void SleepUntil(int64_t when) {
    constexpr int64_t Second = 1'000'000'000;
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(when / Second);
    ts.tv_nsec = static_cast<long>(when % Second);
    // The deadline is absolute, so a wait cut short by a signal resumes without drifting. The
    // error is the return value, not errno.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

std::string FontPath(const char* file) {
    return std::string("/usr/share/fonts/truetype/dejavu/") + file;
}

}  // namespace Os

namespace Os {

std::vector<std::string> StartProgram(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

}  // namespace Os

namespace Os {

std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing still yields an empty string, distinct from one not set.
    if (!value) return std::nullopt;
    return std::string(value);
}

}  // namespace Os

#ifdef __EMSCRIPTEN__
// A browser has no ALSA.
void Os::QuietSoundSystem() {}
#else
extern "C" void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

void Os::QuietSoundSystem() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    // Loaded at run time, so the program also starts where ALSA is missing. The handle is never
    // closed, which keeps the library, and the handler set in it, in place.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return;
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(QuietAlsa);
}
#endif

// Narrow paths are the native form here, so the bytes pass through unchanged.
std::filesystem::path Os::PathOf(const std::string& text) {
    return std::filesystem::path(text);
}

std::string Os::TextOf(const std::filesystem::path& path) {
    return path.string();
}
