// SPDX-License-Identifier: MIT
// calls.h -- the system's file calls as the files layer makes them: each asks the tests' fail
// hook first, and a call made to fail reports what a failing disk reports (EIO)
#pragma once

#include <string>

#include "platform/common/os.h"

namespace Platform::Calls {

bool Faulted(const char* call);

int Open(const std::string& path, int flags, int mode = 0);
int Fstat(int fd, Os::FileInfo& info);
int Lstat(const std::string& path, Os::FileInfo& info);
int Unlink(const std::string& path);
int Rename(const std::string& from, const std::string& to);
int Fchmod(int fd, int mode);
int Fsync(int fd);
// The descriptor is gone whatever the close says.
int Close(int fd);
// A new file of this write's own beside path, whose name replaces the X's of the pattern.
int MakeTemporary(std::string& pattern);
// The text of the link at path; false, with errno set, when it cannot be read (faultPoints:
// the tests' "readlink" fault applies).
bool ReadLink(const std::string& path, std::string& to, bool faultPoints);
// All of text, whatever the system takes at a time; false, with errno set, when it cannot.
bool WriteAll(int fd, const std::string& text);

// Closes a descriptor on every way out. Only descriptors nothing was written to are closed
// here, so what their close says does not matter.
struct FileDescriptor {
    int fd;
    ~FileDescriptor() {
        if (fd >= 0) Os::Close(fd);
    }
    int Release() {
        const int released = fd;
        fd = -1;
        return released;
    }
};

}  // namespace Platform::Calls
