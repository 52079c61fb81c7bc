// SPDX-License-Identifier: MIT
// files.cpp -- the game's few file operations over the OS seam: a guarded read of a small file,
// durable replaces under the folder's lock, links followed, and the player's scripts and
// recordings
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/common/files/calls.h"
#include "platform/common/files/read.h"
#include "platform/common/os.h"
#include "platform/error.h"
#include "platform/page.h"
#include "platform/paths.h"
#include "platform/system.h"

using namespace Platform::Calls;

namespace {

constexpr int MaxLinkHops = 40;  // the kernel's own limit on a chain of links
// The one name every write used before each had its own; a kill may have left it behind.
constexpr const char* TemporarySuffix = ".tmp";
// Each write's own temporary: the file's name, this, and six letters or digits.
constexpr const char* TemporaryPrefix = ".tmp-";
constexpr size_t TemporaryUnique = 6;
// A write holds its folder's lock for a few flushes to disk; one far slower than that (a busy
// disk, a game stopped in the middle) is waited for this long, then the folder is written unlocked.
constexpr int LockWaitMs = 15000;

// A file as the player would look for it: the whole path from the root, whatever the working
// folder, and the game's own names in the folder the game keeps them in.
std::string ShownPath(const std::string& fileName) {
    const std::string host = HostPath(fileName);
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(Os::PathOf(host), error);
    return error ? host : Os::TextOf(full.lexically_normal());
}

[[noreturn]] void FileError(const std::string& what, const std::string& fileName,
                            const std::string& why) {
    throw PelloranError(what + " " + ShownPath(fileName) + ": " + why);
}

[[noreturn]] void FileError(const std::string& what, const std::string& fileName, int error) {
    FileError(what, fileName, std::strerror(error));
}

// The folder part of a path, with its last '/'; "" for a name in the working folder.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// The file a path stands for: the path itself, or the end of the chain of symbolic links
// that starts there (a player may keep the file elsewhere). The end need not exist yet.
// False, with errno set, when the chain cannot be followed.
bool FinalTarget(const std::string& path, std::string& target, bool faultPoints = true) {
    target = path;
    for (int hop = 0; hop <= MaxLinkHops; ++hop) {
        Os::FileInfo info{};
        if ((faultPoints ? Lstat(target, info) : Os::Lstat(target, info)) != 0)
            return errno == ENOENT;
        if (!S_ISLNK(info.st_mode)) return true;
        std::string to;
        if (!ReadLink(target, to, faultPoints)) return false;
        // A relative link is read from the link's own folder.
        target = !to.empty() && to[0] == '/' ? to : FolderOf(target) + to;
    }
    errno = ELOOP;
    return false;
}

std::string TargetOf(const std::string& gameFileName, const char* what) {
    std::string target;
    if (!FinalTarget(HostPath(gameFileName), target)) FileError(what, gameFileName, errno);
    return target;
}

// Deletes a temporary file left behind, unless it is in fact the file it stood in for. A folder
// under its name is no file of ours and stays.
void RemoveTemporary(const std::string& temporary, const std::string& file,
                     const std::string& shownName) {
    Os::FileInfo mine{};
    Os::FileInfo theirs{};
    if (Lstat(temporary, mine) != 0) {
        if (errno == ENOENT) return;
        FileError("cannot delete", shownName, errno);
    }
    if (S_ISDIR(mine.st_mode)) return;
    if (Lstat(file, theirs) == 0) {
        if (theirs.st_dev == mine.st_dev && theirs.st_ino == mine.st_ino) return;
    } else if (errno != ENOENT) {
        FileError("cannot delete", shownName, errno);
    }
    if (Unlink(temporary) != 0 && errno != ENOENT) FileError("cannot delete", shownName, errno);
}

// Makes the replace last through a power cut. A folder that cannot be synced still holds
// the new file, so this is only tried.
void SyncFolderOf(const std::string& path) {
    KeepInPageStorage();
    if (Faulted("syncfolder")) return;
    const std::string folder = FolderOf(path);
    Os::SyncFolder(folder.empty() ? "." : folder);
}

// A name a write of the file named base gives its temporary.
bool IsTemporaryOf(const std::string& name, const std::string& base) {
    const std::string prefix = base + TemporaryPrefix;
    if (name.size() != prefix.size() + TemporaryUnique || !name.starts_with(prefix)) return false;
    for (size_t at = prefix.size(); at < name.size(); ++at) {
        const char c = name[at];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    }
    return true;
}

// The permissions of a file made new, as the player's umask would have them. The browser's
// file system has no umask (its call answers "none may read" and applies nothing).
int NewFileMode() {
    return Os::NewFileMode(0644);
}

// The player's own rights decide whether the file may change: the rename of a replace needs
// only the folder's. Gives the old file's permission bits, or -1 when there is no file yet.
int32_t CheckWritable(const std::string& target, const std::string& gameFileName) {
    FileDescriptor old{Open(target, O_WRONLY | O_NONBLOCK | O_CLOEXEC)};
    if (old.fd < 0 && errno == ENOENT) return -1;
    Os::FileInfo info{};
    if (old.fd < 0) {
        // A folder, or a pipe that nobody reads, is said to be one.
        const int error = errno;
        if ((error == EISDIR || error == ENXIO) && Os::Stat(target, info) == 0 &&
            !S_ISREG(info.st_mode))
            FileError("cannot write", gameFileName,
                      Platform::WhatIsThere(static_cast<uint32_t>(info.st_mode)));
        FileError("cannot write", gameFileName, error);
    }
    if (Fstat(old.fd, info) != 0) FileError("cannot write", gameFileName, errno);
    if (!S_ISREG(info.st_mode))
        FileError("cannot write", gameFileName,
                  Platform::WhatIsThere(static_cast<uint32_t>(info.st_mode)));
    return static_cast<int32_t>(info.st_mode & 0777);
}

}  // namespace

std::optional<std::string> ReadSmallFile(const std::string& gameFileName, size_t limit,
                                         const char* failure) {
    Platform::ReadRules rules;
    rules.limit = limit;
    rules.cutAtLimit = true;
    rules.faultPoints = true;
    Platform::FileRead got = Platform::ReadWholeFile(HostPath(gameFileName), rules);
    switch (got.outcome) {
        case Platform::FileRead::Read:
            return std::move(got.bytes);
        case Platform::FileRead::Missing:
            return std::nullopt;
        case Platform::FileRead::CannotRead:
            FileError(failure ? failure : "cannot read", gameFileName, got.error);
        default:
            FileError(failure ? failure : "cannot open", gameFileName,
                      Platform::WhyNotRead(got, limit));
    }
}

bool CreateEmptyFile(const std::string& gameFileName) {
    Paths::MakeSaveFolderFor(gameFileName);
    const std::string target = TargetOf(gameFileName, "cannot create");
    FileDescriptor file{Open(target, O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)};
    if (file.fd < 0 && errno == EEXIST) return false;
    if (file.fd < 0) FileError("cannot create", gameFileName, errno);
    KeepInPageStorage();
    return true;
}

void DeleteFile(const std::string& gameFileName) {
    const std::string target = TargetOf(gameFileName, "cannot delete");
    if (Unlink(target) != 0 && errno != ENOENT) FileError("cannot delete", gameFileName, errno);
    KeepInPageStorage();
}

void RemoveLeftOverTemporary(const std::string& gameFileName) {
    const std::string path = HostPath(gameFileName);
    const std::string target = TargetOf(gameFileName, "cannot open");
    RemoveTemporary(path + TemporarySuffix, target, gameFileName + TemporarySuffix);
    if (target != path) RemoveTemporary(target + TemporarySuffix, target, target + TemporarySuffix);
    // Every write's own names, beside the file it replaces. A folder that cannot be listed has
    // none the game could have made.
    const std::string folder = FolderOf(target);
    const std::string base = target.substr(folder.size());
    std::vector<std::string> names;
    if (!Os::ListFolder(folder.empty() ? "." : folder, names)) return;
    std::vector<std::string> found;
    for (const std::string& name : names)
        if (IsTemporaryOf(name, base)) found.push_back(name);
    for (const std::string& name : found)
        RemoveTemporary(folder + name, target,
                        target == path ? FolderOf(gameFileName) + name : folder + name);
}

FolderLock::FolderLock(const std::string& gameFileName) {
    std::string target;
    if (!FinalTarget(HostPath(gameFileName), target, false)) return;
    const std::string folder = FolderOf(target);
    fd_ = Os::LockFolder(folder.empty() ? "." : folder, LockWaitMs);
}

FolderLock::~FolderLock() {
    Os::UnlockFolder(fd_);
}

void ReplaceFile(const std::string& gameFileName, const std::string& text) {
    Paths::MakeSaveFolderFor(gameFileName);
    const std::string target = TargetOf(gameFileName, "cannot write");
    const int32_t oldMode = CheckWritable(target, gameFileName);
    // Beside the file itself, so that the rename stays within one file system; a name of this
    // write's own, so that two games writing at once never write into one file.
    std::string temporary = target + TemporaryPrefix + std::string(TemporaryUnique, 'X');
    int error = 0;
    {
        FileDescriptor file{MakeTemporary(temporary)};
        if (file.fd < 0) FileError("cannot write", gameFileName, errno);
        const int mode = oldMode >= 0 ? oldMode : NewFileMode();
        if (Fchmod(file.fd, mode) != 0 || !WriteAll(file.fd, text) || Fsync(file.fd) != 0)
            error = errno != 0 ? errno : EIO;
        if (!error && Close(file.Release()) != 0) error = errno;
    }
    if (!error && Rename(temporary, target) != 0) error = errno;
    if (error) {
        Os::Unlink(temporary);
        FileError("cannot write", gameFileName, error);
    }
    SyncFolderOf(target);
}

std::string ReadPlayerFile(const std::string& path, size_t limit) {
    Platform::ReadRules rules;
    rules.limit = limit;
    rules.streams = true;
    Platform::FileRead got = Platform::ReadWholeFile(path, rules);
    if (got.outcome == Platform::FileRead::Read) return std::move(got.bytes);
    throw PelloranError("cannot read " + path + ": " + Platform::WhyNotRead(got, limit));
}

namespace {

// The place of a path that may not be there yet: its folder, resolved, and its last name.
// False when the folder cannot be found.
bool PlaceOf(const std::string& path, std::string& place) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::canonical(Os::PathOf(folder), error);
    if (error) return false;
    place = Os::TextOf(resolved) + "/" + path.substr(slash == std::string::npos ? 0 : slash + 1);
    return true;
}

[[noreturn]] void PlayerFileError(const std::string& path, const std::string& why) {
    throw PelloranError("cannot write " + path + ": " + why);
}

}  // namespace

bool SamePlayerFile(const std::string& a, const std::string& b) {
    Os::FileInfo infoA{};
    Os::FileInfo infoB{};
    const bool thereA = Os::Stat(a, infoA) == 0;
    const bool thereB = Os::Stat(b, infoB) == 0;
    if (thereA && thereB) return infoA.st_dev == infoB.st_dev && infoA.st_ino == infoB.st_ino;
    if (thereA || thereB) return false;
    std::string placeA, placeB;
    return PlaceOf(a, placeA) && PlaceOf(b, placeB) && placeA == placeB;
}

// Only a plain file is written, or written over: a link is never followed (whoever made it may
// point it at a file the player never meant to lose), and a pipe or device is never opened, as
// its open for writing could wait for a reader that never comes. What is there is looked at
// first, and the open checks again, for what may have been put there in between.
std::unique_ptr<LineFile> LineFile::Create(const std::string& path, bool overwrite) {
    Os::FileInfo found{};
    if (Os::Lstat(path, found) == 0) {
        if (!S_ISREG(found.st_mode))
            PlayerFileError(path, Platform::WhatIsThere(static_cast<uint32_t>(found.st_mode)));
        if (!overwrite) return nullptr;
    } else if (errno != ENOENT) {
        PlayerFileError(path, std::strerror(errno));
    }
    const int flags =
        O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (overwrite ? 0 : O_EXCL);
    FileDescriptor file{Os::Open(path, flags, 0644)};
    if (file.fd < 0) {
        const int error = errno;
        if (Os::Lstat(path, found) == 0 && !S_ISREG(found.st_mode))
            PlayerFileError(path, Platform::WhatIsThere(static_cast<uint32_t>(found.st_mode)));
        if (error == EEXIST && !overwrite) return nullptr;
        PlayerFileError(path, std::strerror(error));
    }
    if (Os::Fstat(file.fd, found) != 0) PlayerFileError(path, std::strerror(errno));
    if (!S_ISREG(found.st_mode))
        PlayerFileError(path, Platform::WhatIsThere(static_cast<uint32_t>(found.st_mode)));
    // Emptied only now that it is known to be a plain file; the lines then wait for the disk.
    if (overwrite && Os::Truncate(file.fd) != 0) PlayerFileError(path, std::strerror(errno));
    if (Os::MakeBlocking(file.fd) != 0) PlayerFileError(path, std::strerror(errno));
    return std::unique_ptr<LineFile>(new LineFile(file.Release()));
}

LineFile::~LineFile() {
    Os::Close(fd_);
}

bool LineFile::WriteLine(const std::string& text, std::string& why) {
    if (WriteAll(fd_, text + "\n")) return true;
    why = std::strerror(errno);
    return false;
}
