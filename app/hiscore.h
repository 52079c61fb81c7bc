// SPDX-License-Identifier: MIT
// hiscore.h -- the best-score file: read at start-up, written at every game over
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/paths.h"

namespace MainM {

// The start-up read, under the folder's lock: a missing or empty file gives 0 and leaves no
// file, and no temporary file of a write cut short stays beside it. A file of text that holds no
// best score gives 0 and one warning on stderr that names it and what is wrong; it is left as it
// is.
int32_t ReadHiScore(const std::string& fileName = BestScoreFile);
// A best score written as one word: decimal digits, 0 to 2147483647 (a '+' before them is
// harmless, leading zeros too); nothing for any other word. The one rule for a best score, in
// the file and in a script's hiscore line.
std::optional<int32_t> ParseBestScore(std::string_view word);
// The file's text: its first word, after any blanks and line ends and up to a blank, a comma or
// a line end (as an editor or another system may leave it), read as a best score.
std::optional<int32_t> ParseHiScore(std::string_view text);
// Writes the higher of value and the best score stored now (another game of the player's may
// have ended meanwhile), and gives it: under the folder's lock, through a temporary file of its
// own renamed over the old one (over the end of the link, when the file is a symbolic link). A
// file the player may not write is refused. A file that holds no best score is first copied to
// the name with DamagedSuffix (its first MiB, all a read looks at), so that nothing is lost
// without a trace.
int32_t WriteHiScore(int32_t value, const std::string& fileName = BestScoreFile);
// A replay keeps the best score in memory from startValue on: the read gives it and the write
// keeps the new value, and no file is touched. Nothing goes back to the file.
void KeepHiScoreInMemory(std::optional<int32_t> startValue);

}  // namespace MainM
