// SPDX-License-Identifier: MIT
// hiscore.cpp -- the best-score file: one decimal number, read leniently, replaced whole
#include "app/hiscore.h"

#include <limits>
#include <string>

#include "platform/files.h"

namespace MainM {

namespace {

// A best-score file holds one short number; nothing past this is looked at.
inline constexpr size_t ReadLimit = 1 << 20;

std::optional<int32_t> kept;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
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
    if (kept) return *kept;
    // A kill in the middle of the last game over's write may have left its new file behind;
    // the best score itself is whole either way.
    RemoveLeftOverTemporary(fileName);
    std::optional<std::string> text = ReadSmallFile(fileName, ReadLimit);
    if (!text) {
        // A missing file is made empty, and is then deleted like any empty one:
        // this proves the folder can hold the file before the game starts.
        CreateEmptyFile(fileName);
        text = "";
    }
    if (text->empty()) {
        DeleteFile(fileName);
        return 0;
    }
    return ParseHiScore(*text).value_or(0);
}

void WriteHiScore(int32_t value, const std::string& fileName) {
    if (kept) {
        kept = value;
        return;
    }
    // The old file stays whole until the new one is complete on disk.
    ReplaceFile(fileName, std::to_string(value) + "\n");
}

void KeepHiScoreInMemory(std::optional<int32_t> startValue) {
    kept = startValue;
}

}  // namespace MainM
