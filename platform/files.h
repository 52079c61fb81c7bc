// files.h -- the game's few file operations: a guarded read of a small file and a durable replace
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// Every name here is the game's own (backslashes allowed); a failure raises PelloranError
// "<what> <gameFileName>: <reason>". A name that is a symbolic link stands for the file at
// the end of its chain: that file is read, made, deleted or replaced, and the link stays.

// At most limit bytes of the file, read without blocking: a pipe, device or folder in its
// place is refused ("cannot open"), so it can never hold the game up. Nothing when there
// is no file.
std::optional<std::string> ReadSmallFile(const std::string& gameFileName, size_t limit);
// Makes an empty file where there is none ("cannot create").
void CreateEmptyFile(const std::string& gameFileName);
void DeleteFile(const std::string& gameFileName);  // "cannot delete"
// The file's contents become text, all or nothing: written to a temporary file beside it,
// flushed to disk, renamed over it and the folder synced; the new file keeps the old one's
// permissions. A file the player may not write is refused before anything changes. On
// failure the old file stays as it was and no temporary file is left ("cannot write").
void ReplaceFile(const std::string& gameFileName, const std::string& text);
// Deletes the temporary file a replace cut short by a kill has left beside the file
// ("cannot delete <gameFileName>.tmp"); nothing to do is the usual case.
void RemoveLeftOverTemporary(const std::string& gameFileName);
