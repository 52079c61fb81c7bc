// files.cpp -- the game's few file operations over POSIX: non-blocking reads, durable replaces
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/error.h"
#include "platform/system.h"

namespace {

// Takes the error number as an argument rather than reading errno here, so ReplaceFile can clean
// up first and still report the original cause.
[[noreturn]] void FileError(const std::string& what, const std::string& fileName, int error) {
    throw PelloranError(what + " " + fileName + ": " + std::strerror(error));
}

// Closes a descriptor on every way out.
struct FileDescriptor {
    int fd;
    ~FileDescriptor() {
        if (fd >= 0) close(fd);
    }
    // Hands the descriptor over and leaves -1 behind, so the destructor does not close it a second
    // time.
    int Release() {
        const int released = fd;
        fd = -1;
        return released;
    }
};

// A single write may take only part of the text, so this loops from the first unwritten byte; with
// 10 bytes and a write of 6, the next call offers the last 4. Empty text succeeds without a write.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::optional<std::string> ReadSmallFile(const std::string& gameFileName, size_t limit) {
    const std::string path = HostPath(gameFileName);
    // Not blocking: a pipe or device in the file's place must not hold the start-up
    // forever; it is refused below like a folder.
    FileDescriptor file{open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    // A missing parent folder also gives ENOENT, so it too counts as no file.
    if (file.fd < 0 && errno == ENOENT) return std::nullopt;
    if (file.fd < 0) FileError("cannot open", gameFileName, errno);
    struct stat info {};
    if (fstat(file.fd, &info) != 0) FileError("cannot open", gameFileName, errno);
    if (!S_ISREG(info.st_mode))
        FileError("cannot open", gameFileName, S_ISDIR(info.st_mode) ? EISDIR : EINVAL);

    // A longer file is cut without an error: 5000 bytes with a limit of 4096 give the first 4096.
    std::string text(std::min<size_t>(static_cast<size_t>(info.st_size), limit), '\0');
    size_t got = 0;
    while (got < text.size()) {
        ssize_t n = read(file.fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) FileError("cannot read", gameFileName, errno);
        // The file shrank after fstat; the resize below drops the unread zero bytes.
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    text.resize(got);
    return text;
}

void CreateEmptyFile(const std::string& gameFileName) {
    const std::string path = HostPath(gameFileName);
    // O_EXCL makes an existing file an error instead of opening it.
    FileDescriptor file{open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)};
    if (file.fd < 0) FileError("cannot create", gameFileName, errno);
}

void DeleteFile(const std::string& gameFileName) {
    if (unlink(HostPath(gameFileName).c_str()) != 0) FileError("cannot delete", gameFileName, errno);
}

void ReplaceFile(const std::string& gameFileName, const std::string& text) {
    const std::string path = HostPath(gameFileName);
    const std::string temporary = path + ".tmp";
    int error = 0;
    {
        FileDescriptor file{
            open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
        if (file.fd < 0) FileError("cannot write", gameFileName, errno);
        // A write that returns 0 sets no errno, so a stale value must not be reported; EIO stands
        // in when it stays 0.
        errno = 0;
        if (!WriteAll(file.fd, text) || fsync(file.fd) != 0) error = errno ? errno : EIO;
        // Closed by hand because close can report a late write error, which the destructor would
        // ignore.
        if (!error && close(file.Release()) != 0) error = errno;
    }
    // The rename comes only after the data is synced and closed, so the real name never points to
    // half-written text.
    if (!error && rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error) {
        unlink(temporary.c_str());
        FileError("cannot write", gameFileName, error);
    }
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent path, which means the current folder.
    FileDescriptor directory{
        open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    // The new file is already in place, so a failed folder sync is not reported.
    if (directory.fd >= 0) fsync(directory.fd);
}
