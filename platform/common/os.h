// SPDX-License-Identifier: MIT
// os.h -- the operating system's calls the platform makes, under one set of names: POSIX's own on
// Linux and in the browser (os/posix.cpp), the wide Windows API behind them on Windows
// (os/windows.cpp). Paths are UTF-8 on both; a file descriptor is an int on both.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
// Windows has no such flags: a file is never inherited by a program the game starts (it starts
// none), never a link, never a pipe that blocks its open.
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif
#ifndef O_NONBLOCK
#define O_NONBLOCK 0
#endif
#ifndef O_NOFOLLOW
#define O_NOFOLLOW 0
#endif
#ifndef O_DIRECTORY
#define O_DIRECTORY 0
#endif
#ifndef S_ISLNK
#define S_ISLNK(mode) false
#endif
#ifndef S_ISSOCK
#define S_ISSOCK(mode) false
#endif
#ifndef S_ISBLK
#define S_ISBLK(mode) false
#endif
#ifndef R_OK
#define R_OK 4
#define W_OK 2
#define X_OK 1
#endif
using mode_t = unsigned short;
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace Os {

#ifdef _WIN32
using FileInfo = struct _stat64;
#else
using FileInfo = struct stat;
#endif

int Open(const std::string& path, int flags, int mode = 0);
int Stat(const std::string& path, FileInfo& info);
// Stat itself where there are no links.
int Lstat(const std::string& path, FileInfo& info);
int Fstat(int fd, FileInfo& info);
// The text of a link; -1 with EINVAL for anything else (always, where there are no links).
int64_t ReadLink(const std::string& path, char* buffer, size_t size);
int Unlink(const std::string& path);
// Puts from in to's place, replacing whatever was there, in one step.
int Rename(const std::string& from, const std::string& to);
int Fchmod(int fd, int mode);
// Waits until what was written to fd is on the disk.
int Fsync(int fd);
int Close(int fd);
int64_t Read(int fd, void* buffer, size_t size);
int64_t Write(int fd, const void* buffer, size_t size);
int Truncate(int fd);
// Clears O_NONBLOCK, so that writes wait for the disk.
int MakeBlocking(int fd);
int Mkdir(const std::string& path, int mode);
// access(2) with its R_OK, W_OK and X_OK.
int Access(const std::string& path, int mode);
// The permissions a file made new gets, the player's umask applied to mode.
int NewFileMode(int mode);
// A new file of its own named by pattern, whose last six X's become letters or digits.
int MakeTemporary(std::string& pattern);
// The names in a folder; false when it cannot be listed.
bool ListFolder(const std::string& folder, std::vector<std::string>& names);
// Syncs a folder's entries to the disk, where the system asks for that (not on Windows).
void SyncFolder(const std::string& folder);
// A lock on a folder, as flock(2) takes it (on Windows LockFileEx, on the folder's own
// pelloran.lock): -1 where no lock can be taken, else a descriptor for UnlockFolder. Waits at
// most waitMs for another game's lock to go.
int LockFolder(const std::string& folder, int waitMs);
void UnlockFolder(int lock);
// The local time of day of t.
std::tm LocalTime(std::time_t t);
// Waits until the monotonic clock (clock_gettime(CLOCK_MONOTONIC)) reads when, in nanoseconds.
void SleepUntil(int64_t when);
// The path of one of the game's two fonts (DejaVuSans.ttf, DejaVuSansMono.ttf): Debian's own on
// Linux, the one shipped in the data folder beside the program on Windows.
std::string FontPath(const char* file);

}  // namespace Os

namespace Os {

// The program's arguments in UTF-8 (on Windows from the command line's UTF-16, not from the
// ANSI code page's argv), and stdout and stderr made to write bytes as they are given. On
// Windows a program started without them (pelloran.exe from the desktop) writes them to the
// command prompt it was started from, or else shows what it wrote in a message box as it ends.
std::vector<std::string> StartProgram(int argc, char** argv);

}  // namespace Os

namespace Os {

// An environment variable's value in UTF-8 (on Windows from the wide environment, which holds
// every name); nothing when it is not set.
std::optional<std::string> Environment(const char* name);

}  // namespace Os

namespace Os {

// Keeps the sound system's own complaints off stderr (ALSA's, one for every device it cannot
// open before SDL tries the next): the game's one line says it all.
void QuietSoundSystem();

}  // namespace Os

namespace Os {

// A path of the library's from one of the game's UTF-8 texts, and back: on Windows the
// library's narrow strings are the ANSI code page's, which cannot hold every name.
std::filesystem::path PathOf(const std::string& text);
std::string TextOf(const std::filesystem::path& path);

}  // namespace Os
