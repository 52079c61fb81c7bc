// SPDX-License-Identifier: MIT
// files.cpp -- the game's few file operations over POSIX: non-blocking reads, durable replaces,
// and the player's scripts and recordings
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/common/failure.h"
#include "platform/common/files/folders.h"
#include "platform/common/files/read.h"
#include "platform/error.h"
#include "platform/system.h"

namespace {

constexpr int MaxLinkHops = 40;  // the kernel's own limit on a chain of links
constexpr const char* TemporarySuffix = ".tmp";

[[noreturn]] void FileError(const std::string& what, const std::string& fileName, int error) {
    throw PelloranError(what + " " + fileName + ": " + std::strerror(error));
}

// Every system call below asks the fail hook first; a call made to fail reports what a
// failing disk reports.
bool Faulted(const char* call) {
    if (!Platform::FaultDue(call, nullptr)) return false;
    errno = EIO;
    return true;
}

int Open(const std::string& path, int flags, mode_t mode = 0) {
    return Faulted("open") ? -1 : open(path.c_str(), flags, mode);
}
int Fstat(int fd, struct stat& info) {
    return Faulted("fstat") ? -1 : fstat(fd, &info);
}
int Lstat(const std::string& path, struct stat& info) {
    return Faulted("lstat") ? -1 : lstat(path.c_str(), &info);
}
int Unlink(const std::string& path) {
    return Faulted("unlink") ? -1 : unlink(path.c_str());
}
int Rename(const std::string& from, const std::string& to) {
    return Faulted("rename") ? -1 : rename(from.c_str(), to.c_str());
}
int Fchmod(int fd, mode_t mode) {
    return Faulted("fchmod") ? -1 : fchmod(fd, mode);
}
int Fsync(int fd) {
    return Faulted("fsync") ? -1 : fsync(fd);
}
int Close(int fd) {
    if (!Platform::FaultDue("close", nullptr)) return close(fd);
    close(fd);  // the descriptor is gone whatever close says
    errno = EIO;
    return -1;
}

bool ReadLink(const std::string& path, std::string& to) {
    if (Faulted("readlink")) return false;
    std::vector<char> buffer(4096);
    const ssize_t n = readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0) return false;
    if (static_cast<size_t>(n) == buffer.size()) {
        errno = ENAMETOOLONG;
        return false;
    }
    to.assign(buffer.data(), static_cast<size_t>(n));
    return true;
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        if (Faulted("write")) return false;
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Closes a descriptor on every way out. Only descriptors nothing was written to are closed
// here, so what their close says does not matter.
struct FileDescriptor {
    int fd;
    ~FileDescriptor() {
        if (fd >= 0) close(fd);
    }
    int Release() {
        const int released = fd;
        fd = -1;
        return released;
    }
};

// The folder part of a path, with its last '/'; "" for a name in the working folder.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// The file a path stands for: the path itself, or the end of the chain of symbolic links
// that starts there (a player may keep the file elsewhere). The end need not exist yet.
// False, with errno set, when the chain cannot be followed.
bool FinalTarget(const std::string& path, std::string& target) {
    target = path;
    for (int hop = 0; hop <= MaxLinkHops; ++hop) {
        struct stat info {};
        if (Lstat(target, info) != 0) return errno == ENOENT;
        if (!S_ISLNK(info.st_mode)) return true;
        std::string to;
        if (!ReadLink(target, to)) return false;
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

// Deletes a temporary file left behind, unless it is in fact the file it stood in for.
void RemoveTemporary(const std::string& temporary, const std::string& file,
                     const std::string& shownName) {
    struct stat mine {};
    struct stat theirs {};
    if (Lstat(temporary, mine) != 0) {
        if (errno == ENOENT) return;
        FileError("cannot delete", shownName, errno);
    }
    if (S_ISDIR(mine.st_mode)) FileError("cannot delete", shownName, EISDIR);
    if (Lstat(file, theirs) == 0) {
        if (theirs.st_dev == mine.st_dev && theirs.st_ino == mine.st_ino) return;
    } else if (errno != ENOENT) {
        FileError("cannot delete", shownName, errno);
    }
    if (Unlink(temporary) != 0 && errno != ENOENT) FileError("cannot delete", shownName, errno);
}

// In a browser the player's files live in the page's storage, which keeps a change only once
// the page is told (it writes in the background and the game goes on).
void KeepInPageStorage() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module['keepStorage']) Module['keepStorage']();
    });
#endif
}

// Makes the replace last through a power cut. A folder that cannot be synced still holds
// the new file, so this is only tried.
void SyncFolderOf(const std::string& path) {
    KeepInPageStorage();
    if (Faulted("syncfolder")) return;
    const std::string folder = FolderOf(path);
    FileDescriptor directory{
        open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (directory.fd >= 0) fsync(directory.fd);
}

// The player's own rights decide whether the file may change: the rename of a replace needs
// only the folder's. Gives the old file's permission bits, or -1 when there is no file yet.
int32_t CheckWritable(const std::string& target, const std::string& gameFileName) {
    FileDescriptor old{Open(target, O_WRONLY | O_NONBLOCK | O_CLOEXEC)};
    if (old.fd < 0 && errno == ENOENT) return -1;
    if (old.fd < 0) FileError("cannot write", gameFileName, errno);
    struct stat info {};
    if (Fstat(old.fd, info) != 0) FileError("cannot write", gameFileName, errno);
    if (!S_ISREG(info.st_mode)) FileError("cannot write", gameFileName, EINVAL);
    return static_cast<int32_t>(info.st_mode & 0777);
}

}  // namespace

namespace Platform {

// Pipes and devices are read only when the rules say so, to their end; otherwise the file is
// opened without blocking, so that a pipe or device in its place can never hold the game up,
// and refused.
FileRead ReadWholeFile(const std::string& path, const ReadRules& rules) {
    FileRead got;
    const int flags = O_RDONLY | O_CLOEXEC | (rules.streams ? 0 : O_NONBLOCK);
    FileDescriptor file{rules.faultPoints ? Open(path, flags) : open(path.c_str(), flags)};
    if (file.fd < 0) {
        got.error = errno;
        got.outcome = errno == ENOENT ? FileRead::Missing : FileRead::CannotOpen;
        return got;
    }
    struct stat info {};
    if ((rules.faultPoints ? Fstat(file.fd, info) : fstat(file.fd, &info)) != 0) {
        got.error = errno;
        got.outcome = FileRead::CannotOpen;
        return got;
    }
    if (S_ISDIR(info.st_mode) || (!rules.streams && !S_ISREG(info.st_mode))) {
        got.error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        got.outcome = S_ISDIR(info.st_mode) ? FileRead::Folder : FileRead::NotAFile;
        return got;
    }
    const bool sized = S_ISREG(info.st_mode);
    const auto size = static_cast<size_t>(std::max<off_t>(info.st_size, 0));
    if (sized && size > rules.limit && !rules.cutAtLimit) {
        got.outcome = FileRead::TooLarge;
        return got;
    }
    // A regular file is read to the size it had, a stream in blocks to its end.
    const size_t want = sized ? std::min(size, rules.limit) : rules.limit;
    std::vector<char> block(sized ? want : 65536);
    while (got.bytes.size() < want || (!sized && !rules.cutAtLimit)) {
        if (rules.faultPoints && Faulted("read")) {
            got.error = errno;
            got.outcome = FileRead::CannotRead;
            return got;
        }
        const size_t room = sized ? want - got.bytes.size() : block.size();
        const ssize_t n = read(file.fd, block.data(), room);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            got.error = errno;
            got.outcome = FileRead::CannotRead;
            return got;
        }
        if (n == 0) break;
        if (!sized && got.bytes.size() + static_cast<size_t>(n) > rules.limit) {
            got.outcome = FileRead::TooLarge;
            return got;
        }
        got.bytes.append(block.data(), static_cast<size_t>(n));
    }
    got.outcome = FileRead::Read;
    return got;
}

}  // namespace Platform

std::optional<std::string> ReadSmallFile(const std::string& gameFileName, size_t limit) {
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
            FileError("cannot read", gameFileName, got.error);
        default:
            FileError("cannot open", gameFileName, got.error);
    }
}

void CreateEmptyFile(const std::string& gameFileName) {
    Platform::MakeSaveFolderFor(gameFileName);
    const std::string target = TargetOf(gameFileName, "cannot create");
    FileDescriptor file{Open(target, O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)};
    if (file.fd < 0) FileError("cannot create", gameFileName, errno);
    KeepInPageStorage();
}

void DeleteFile(const std::string& gameFileName) {
    const std::string target = TargetOf(gameFileName, "cannot delete");
    if (Unlink(target) != 0) FileError("cannot delete", gameFileName, errno);
    KeepInPageStorage();
}

void RemoveLeftOverTemporary(const std::string& gameFileName) {
    const std::string path = HostPath(gameFileName);
    const std::string target = TargetOf(gameFileName, "cannot open");
    RemoveTemporary(path + TemporarySuffix, target, gameFileName + TemporarySuffix);
    if (target != path) RemoveTemporary(target + TemporarySuffix, target, target + TemporarySuffix);
}

void ReplaceFile(const std::string& gameFileName, const std::string& text) {
    Platform::MakeSaveFolderFor(gameFileName);
    const std::string target = TargetOf(gameFileName, "cannot write");
    const int32_t oldMode = CheckWritable(target, gameFileName);
    // Beside the file itself, so that the rename stays within one file system.
    const std::string temporary = target + TemporarySuffix;
    int error = 0;
    {
        FileDescriptor file{
            Open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644)};
        if (file.fd < 0) FileError("cannot write", gameFileName, errno);
        if ((oldMode >= 0 && Fchmod(file.fd, static_cast<mode_t>(oldMode)) != 0) ||
            !WriteAll(file.fd, text) || Fsync(file.fd) != 0)
            error = errno != 0 ? errno : EIO;
        if (!error && Close(file.Release()) != 0) error = errno;
    }
    if (!error && Rename(temporary, target) != 0) error = errno;
    if (error) {
        unlink(temporary.c_str());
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
    const std::string why = got.outcome == Platform::FileRead::Folder ? "it is a folder"
                            : got.outcome == Platform::FileRead::TooLarge
                                ? "it holds more than " + std::to_string(limit) + " bytes"
                                : std::strerror(got.error);
    throw PelloranError("cannot read " + path + ": " + why);
}

std::unique_ptr<LineFile> LineFile::Create(const std::string& path, bool overwrite) {
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (overwrite ? O_TRUNC : O_EXCL);
    const int fd = open(path.c_str(), flags, 0644);
    if (fd < 0) {
        // A folder in its place is named as one: writing over it could never help.
        const int error = errno;
        struct stat info {};
        if ((error == EEXIST || error == EISDIR) && stat(path.c_str(), &info) == 0 &&
            S_ISDIR(info.st_mode))
            throw PelloranError("cannot write " + path + ": it is a folder");
        if (error == EEXIST && !overwrite) return nullptr;
        FileError("cannot write", path, error);
    }
    return std::unique_ptr<LineFile>(new LineFile(fd));
}

LineFile::~LineFile() {
    close(fd_);
}

bool LineFile::WriteLine(const std::string& text, std::string& why) {
    if (WriteAll(fd_, text + "\n")) return true;
    why = std::strerror(errno);
    return false;
}
