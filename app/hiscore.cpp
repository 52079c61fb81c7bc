// SPDX-License-Identifier: MIT
// hiscore.cpp -- the best-score file: one decimal number, read leniently, replaced whole
#include "app/hiscore.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/error.h"
#include "platform/files.h"
#include "platform/system.h"

namespace MainM {

namespace {

// A best-score file holds one short number; nothing past this is looked at.
inline constexpr size_t ReadLimit = 1 << 20;
// What a warning quotes of a damaged file.
inline constexpr size_t QuoteLimit = 24;

struct HiScoreFileState {
    std::optional<int32_t> kept;  // a replay's best score, never on disk
};

HiScoreFileState state;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The first item of a damaged file, as a message quotes outside text.
std::string Quoted(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && IsBlank(text[at])) ++at;
    size_t end = at;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    return "'" + ShownText(text.substr(at, end - at), QuoteLimit) + "'";
}

// Why a file of text holds no best score, in the player's words.
std::string WhatIsWrong(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && IsBlank(text[at])) ++at;
    if (at == text.size()) return "it holds only blanks";
    const size_t first = text[at] == '-' || text[at] == '+' ? at + 1 : at;
    const size_t end = text.find_first_not_of("0123456789", first);
    const bool number =
        end != first && (end == text.npos || IsBlank(text[end]) || text[end] == ',');
    if (number && text[at] == '-') return "it holds " + Quoted(text) + ", a negative number";
    if (number)
        return "it holds " + Quoted(text) + ", a number larger than " +
               std::to_string(std::numeric_limits<int32_t>::max());
    return "it holds " + Quoted(text) + ", not a number";
}

}  // namespace

std::optional<int32_t> ParseBestScore(std::string_view word) {
    // A best score is never negative; a '+' sign is harmless.
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    if (word.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

std::optional<int32_t> ParseHiScore(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && IsBlank(text[at])) ++at;
    size_t end = at;
    while (end < text.size() && !IsBlank(text[end]) && text[end] != ',') ++end;
    return ParseBestScore(text.substr(at, end - at));
}

int32_t ReadHiScore(const std::string& fileName) {
    if (state.kept) return *state.kept;
    // Another game of the player's may be starting or ending at this moment.
    const FolderLock lock(fileName);
    // A kill in the middle of the last game over's write may have left its new file behind;
    // the best score itself is whole either way.
    RemoveLeftOverTemporary(fileName);
    RemoveLeftOverTemporary(fileName + DamagedSuffix);
    std::optional<std::string> text = ReadSmallFile(fileName, ReadLimit);
    // A missing file is made empty, and is then deleted like any empty one: this proves the
    // folder can hold the file before the game starts. One made meanwhile by a game that does
    // not lock (an older one) is read instead.
    if (!text && !CreateEmptyFile(fileName)) text = ReadSmallFile(fileName, ReadLimit);
    if (!text) text = "";
    if (text->empty()) {
        DeleteFile(fileName);
        return 0;
    }
    if (std::optional<int32_t> value = ParseHiScore(*text)) return *value;
    // Left as it is until the next write, which keeps a copy first: the player may want it.
    ReportError("the best-score file " + HostPath(fileName) + " is damaged: " + WhatIsWrong(*text) +
                "; the best score starts from 0, and the next game over " +
                "keeps the file beside it as " + fileName + DamagedSuffix);
    return 0;
}

int32_t WriteHiScore(int32_t value, const std::string& fileName) {
    if (state.kept) {
        state.kept = value;
        return value;
    }
    // Another game of the player's may have ended since this one started, with a higher score:
    // what is stored now is read under the lock, and only a higher score replaces it.
    const FolderLock lock(fileName);
    const std::optional<std::string> text = ReadSmallFile(fileName, ReadLimit, "cannot write");
    const std::optional<int32_t> stored =
        text && !text->empty() ? ParseHiScore(*text) : std::optional<int32_t>{};
    if (text && !text->empty() && !stored) ReplaceFile(fileName + DamagedSuffix, *text);
    const int32_t best = std::max(value, stored.value_or(0));
    // The old file stays whole until the new one is complete on disk.
    ReplaceFile(fileName, std::to_string(best) + "\n");
    return best;
}

void KeepHiScoreInMemory(std::optional<int32_t> startValue) {
    state = HiScoreFileState{startValue};
}

}  // namespace MainM
