// SPDX-License-Identifier: MIT
// hiscore_fuzz.cpp -- the best-score reader on arbitrary bytes, as text and as the file at start-up

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "app/gameover.h"
#include "app/hiscore.h"
#include "fuzz/common.h"
#include "platform/error.h"

namespace {

namespace fs = std::filesystem;

bool IsLineBlank(char c) {
    return c == ' ' || c == '\r' || c == '\n';
}

// The reading a player expects of a file that plainly holds a best score: blanks
// and line ends, digits that fit in 32 bits, then a blank, comma, line end or
// nothing. A minus sign in front, or a number past 32 bits, is no best score.
// Other texts are left open.
std::optional<std::optional<int32_t>> PlainReading(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && IsLineBlank(text[at])) ++at;
    bool negative = at < text.size() && text[at] == '-';
    if (negative) ++at;
    size_t digits = at;
    int64_t value = 0;
    bool tooBig = false;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        value = value * 10 + (text[digits] - '0');
        if (value > INT32_MAX) {
            tooBig = true;
            value = 0;
        }
        ++digits;
    }
    if (digits == at) return std::nullopt;
    if (digits < text.size() && !IsLineBlank(text[digits]) && text[digits] != ',' &&
        text[digits] != '\t')
        return std::nullopt;
    if (negative || tooBig) return std::optional<int32_t>{};
    return std::optional<int32_t>{static_cast<int32_t>(value)};
}

std::string FileText(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const char* name, std::string_view bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) Fuzz::Fail("cannot write the fuzz input to hdat.dat");
}

int32_t Read() {
    std::string error;
    {
        // Nearly every input is a damaged file, whose warning would fill the log.
        Fuzz::QuietStderr quiet;
        try {
            return MainM::ReadHiScore();
        } catch (const PelloranError& e) {
            error = e.what();
        }
    }
    Fuzz::Fail("the start-up read of a plain file failed: " + error);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::EnterWorkFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::optional<int32_t> parsed = MainM::ParseHiScore(text);
    if (parsed && *parsed < 0) Fuzz::Fail("a negative best score was read");
    if (auto plain = PlainReading(text); plain && *plain != parsed)
        Fuzz::Fail("a plainly written best score was misread");

    // At start-up the file reads as its text does, and is left as it was; an empty
    // one is deleted.
    WriteFile(BestScoreFile, text);
    const int32_t read = Read();
    if (read != parsed.value_or(0)) Fuzz::Fail("the file and its text read differently");
    if (size == 0) {
        if (fs::exists(BestScoreFile)) Fuzz::Fail("an empty best-score file was kept");
    } else if (FileText(BestScoreFile) != text) {
        Fuzz::Fail("the start-up read changed the file");
    }

    // What game over writes (the higher of its score and the stored one), the next start reads
    // back, with nothing left beside it.
    int32_t value = read;
    if (size >= 4) {
        uint32_t bits;
        std::memcpy(&bits, data, sizeof bits);
        value = static_cast<int32_t>(bits & 0x7FFFFFFF);
    }
    const int32_t best = std::max(value, parsed.value_or(0));
    try {
        if (MainM::WriteHiScore(value) != best) Fuzz::Fail("the write gave another best score");
    } catch (const PelloranError& e) {
        Fuzz::Fail(std::string("writing the best score failed: ") + e.what());
    }
    if (Read() != best) Fuzz::Fail("a written best score read back differently");
    // A damaged file is kept beside it, whole (the inputs are far below the read's limit).
    const std::string damaged = std::string(BestScoreFile) + DamagedSuffix;
    if (size > 0 && !parsed && FileText(damaged.c_str()) != text)
        Fuzz::Fail("a damaged best-score file was not kept beside it as it was");
    for (const auto& entry : fs::directory_iterator(fs::current_path()))
        if (entry.path().filename() != BestScoreFile &&
            (entry.path().filename() != damaged || size == 0 || parsed))
            Fuzz::Fail("writing left " + entry.path().filename().string() + " behind");
    fs::remove(BestScoreFile);
    fs::remove(damaged);
    return 0;
}
