// SPDX-License-Identifier: MIT
// files.h -- the game's few file operations: a guarded read of a small file and a durable replace;
// the player's own files: a script read whole, a recording written a line at a time
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// Every name here is the game's own (backslashes allowed); a failure raises PelloranError
// "<what> <path>: <reason>", the path the whole one from the root, in the folder the game keeps
// the file in. A name that is a symbolic link stands for the file at the end of its chain: that
// file is read, made, deleted or replaced, and the link stays.

// At most limit bytes of the file, read without blocking: a pipe, device or folder in its
// place is refused ("cannot open <path>: it is a pipe, not a plain file", or failure in place of
// "cannot open" when given), so it can never hold the game up. Nothing when there is no file.
std::optional<std::string> ReadSmallFile(const std::string& gameFileName, size_t limit,
                                         const char* failure = nullptr);
// Makes an empty file where there is none ("cannot create"); false when one is there already
// (another game may have made it a moment ago).
bool CreateEmptyFile(const std::string& gameFileName);
// "cannot delete"; a file already gone is no failure.
void DeleteFile(const std::string& gameFileName);
// The file's contents become text, all or nothing: written to a temporary file of this write's
// own beside it, flushed to disk, renamed over it and the folder synced; the new file keeps the
// old one's permissions. A file the player may not write is refused before anything changes.
// On failure the old file stays as it was and no temporary file is left ("cannot write").
void ReplaceFile(const std::string& gameFileName, const std::string& text);
// Deletes the temporary files that replaces cut short by a kill have left beside the file
// ("cannot delete <temporary>"); nothing to do is the usual case. Only under a FolderLock:
// another game's write may be going on.
void RemoveLeftOverTemporary(const std::string& gameFileName);

// While it lives, no other game that takes it reads or replaces the files of the folder that
// holds the file (the end of its links): two games of one player each read what is there and
// write over it in turn, so that neither loses the other's best score or settings. A folder that
// cannot be locked (a file system without locks, a lock held far longer than any write) is
// written unlocked, as before there were locks.
class FolderLock {
  public:
    explicit FolderLock(const std::string& gameFileName);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    int fd_ = -1;
};

// The files the player names on the command line: host paths as given, not the game's names.

// The whole text of the file at path (a pipe too, read to its end). A folder, a file of more
// than limit bytes or one that cannot be read raises PelloranError "cannot read <path>:
// <reason>" ("it is a folder" for a folder, else the system's reason).
std::string ReadPlayerFile(const std::string& path, size_t limit);

// Whether two paths stand for one file, however they are spelt: the same file when both are
// there (links followed, hard links alike), else the same name in the same folder once the
// folders are resolved. A path that is there and one that is not are never the same.
bool SamePlayerFile(const std::string& a, const std::string& b);

// A file written a line at a time, each line handed to the system at once, so that a crash of
// the game keeps every line before it.
class LineFile {
  public:
    // The new file at path, or nothing when a plain file is there already and overwrite is
    // false; with overwrite that file is emptied and written anew. Anything else in its place
    // is refused, overwrite or not, and never opened or followed: a folder, a symbolic link (to
    // anything), a pipe or a device. Raises PelloranError "cannot write <path>: <reason>"
    // ("it is a folder", "it is a symbolic link, not a plain file", the system's reason).
    static std::unique_ptr<LineFile> Create(const std::string& path, bool overwrite);
    ~LineFile();
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;
    // Appends text and a line end; false, with the system's reason in why, when it cannot.
    bool WriteLine(const std::string& text, std::string& why);

  private:
    explicit LineFile(int fd) : fd_(fd) {}
    int fd_;
};
