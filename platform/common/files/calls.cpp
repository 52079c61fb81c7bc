// SPDX-License-Identifier: MIT
// calls.cpp -- the system's file calls as the files layer makes them, each through the tests'
// fail hook first
#include "platform/common/files/calls.h"

#include <cerrno>
#include <cstdint>
#include <vector>

#include "platform/common/failure.h"

namespace Platform::Calls {

// Sets errno as a failed system call would, so callers that build their message from errno need no
// separate path for an injected fault.
bool Faulted(const char* call) {
    if (!FaultDue(call, nullptr)) return false;
    errno = EIO;
    return true;
}

int Open(const std::string& path, int flags, int mode) {
    return Faulted("open") ? -1 : Os::Open(path, flags, mode);
}
int Fstat(int fd, Os::FileInfo& info) {
    return Faulted("fstat") ? -1 : Os::Fstat(fd, info);
}
int Lstat(const std::string& path, Os::FileInfo& info) {
    return Faulted("lstat") ? -1 : Os::Lstat(path, info);
}
int Unlink(const std::string& path) {
    return Faulted("unlink") ? -1 : Os::Unlink(path);
}
int Rename(const std::string& from, const std::string& to) {
    return Faulted("rename") ? -1 : Os::Rename(from, to);
}
int Fchmod(int fd, int mode) {
    return Faulted("fchmod") ? -1 : Os::Fchmod(fd, mode);
}
int Fsync(int fd) {
    return Faulted("fsync") ? -1 : Os::Fsync(fd);
}
int Close(int fd) {
    // FaultDue is asked directly because errno must be set after the real close, which may change
    // it.
    if (!FaultDue("close", nullptr)) return Os::Close(fd);
    Os::Close(fd);  // the descriptor is gone whatever close says
    errno = EIO;
    return -1;
}

bool ReadLink(const std::string& path, std::string& to, bool faultPoints) {
    // FolderLock follows links with faultPoints false, so taking the lock uses up no injected
    // fault.
    if (faultPoints && Faulted("readlink")) return false;
    std::vector<char> buffer(4096);
    const int64_t n = Os::ReadLink(path, buffer.data(), buffer.size());
    if (n < 0) return false;
    // A full buffer may hold a cut-off target, so 4095 bytes is the longest text accepted.
    if (static_cast<size_t>(n) == buffer.size()) {
        errno = ENAMETOOLONG;
        return false;
    }
    to.assign(buffer.data(), static_cast<size_t>(n));
    return true;
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    // Empty text succeeds without a write or a fault check.
    while (done < text.size()) {
        // Asked again each round, so a fault can strike after part of the text is written.
        if (Faulted("write")) return false;
        const int64_t n = Os::Write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A zero count sets no errno, and retrying it could loop forever.
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        // If 4 of 10 bytes are taken, the next round writes 6 from offset 4.
        done += static_cast<size_t>(n);
    }
    return true;
}

int MakeTemporary(std::string& pattern) {
    return Faulted("mkstemp") ? -1 : Os::MakeTemporary(pattern);
}

}  // namespace Platform::Calls
