// SPDX-License-Identifier: MIT
// read.cpp -- the platform's one way of reading a file whole, without blocking unless asked, and
// what a file that could not be read is, in the player's words
#include "platform/common/files/read.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/common/files/calls.h"
#include "platform/common/os.h"

using namespace Platform::Calls;

namespace Platform {

// Pipes and devices are read only when the rules say so, to their end; otherwise the file is
// opened without blocking, so that a pipe or device in its place can never hold the game up,
// and refused.
FileRead ReadWholeFile(const std::string& path, const ReadRules& rules) {
    FileRead got;
    const int flags = O_RDONLY | O_CLOEXEC | (rules.streams ? 0 : O_NONBLOCK);
    FileDescriptor file{rules.faultPoints ? Open(path, flags) : Os::Open(path, flags)};
    if (file.fd < 0) {
        got.error = errno;
        got.outcome = errno == ENOENT ? FileRead::Missing : FileRead::CannotOpen;
        return got;
    }
    Os::FileInfo info{};
    if ((rules.faultPoints ? Fstat(file.fd, info) : Os::Fstat(file.fd, info)) != 0) {
        got.error = errno;
        got.outcome = FileRead::CannotOpen;
        return got;
    }
    got.mode = static_cast<uint32_t>(info.st_mode);
    if (S_ISDIR(info.st_mode) || (!rules.streams && !S_ISREG(info.st_mode))) {
        got.error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        got.outcome = S_ISDIR(info.st_mode) ? FileRead::Folder : FileRead::NotAFile;
        return got;
    }
    const bool sized = S_ISREG(info.st_mode);
    const auto size = static_cast<size_t>(std::max<int64_t>(info.st_size, 0));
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
        const int64_t n = Os::Read(file.fd, block.data(), room);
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

std::string WhatIsThere(uint32_t mode) {
    const auto kind = static_cast<mode_t>(mode);
    if (S_ISDIR(kind)) return "it is a folder";
    if (S_ISLNK(kind)) return "it is a symbolic link, not a plain file";
    if (S_ISFIFO(kind)) return "it is a pipe, not a plain file";
    if (S_ISCHR(kind) || S_ISBLK(kind)) return "it is a device, not a plain file";
    if (S_ISSOCK(kind)) return "it is a socket, not a plain file";
    return "it is not a plain file";
}

std::string WhyNotRead(const FileRead& got, size_t limit) {
    switch (got.outcome) {
        case FileRead::Folder:
        case FileRead::NotAFile:
            return WhatIsThere(got.mode);
        case FileRead::TooLarge:
            return "it holds more than " + std::to_string(limit) + " bytes";
        default:
            return std::strerror(got.error);
    }
}

}  // namespace Platform
