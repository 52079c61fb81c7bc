// SPDX-License-Identifier: MIT
// script.cpp -- replay scripts: the reader, the generator a script names, and the session recorder
#include "app/script.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <random>
#include <sstream>

#include "app/hiscore.h"
#include "app/version.h"
#include "model/mainm.h"
#include "model/random.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/system.h"

namespace MainM {

namespace {

// Past this many counts one read already carries the cursor to an edge of the screen, so a
// recording may cut a wilder read down to it without changing the game.
constexpr long long MotionLimit = 100000;

// Far more than hours of play: a file past it is not a recording.
constexpr size_t ScriptLimit = 256u << 20;

// why is the game's own words, with any word of the file in it quoted through Quoted.
[[noreturn]] void Malformed(const std::string& file, int line, const std::string& why) {
    throw ScriptError(ShownText(file) + ":" + std::to_string(line) + ": " + why);
}

// A word of a bad line as the message quotes it: escaped, and cut when it is long.
std::string Quoted(const std::string& word) {
    return ShownText(word, QuotedLineLimit);
}

DIMOUSESTATE ParseMouse(std::istringstream& words, const std::string& file, int line) {
    long long dx, dy, left, right;
    if (!(words >> dx >> dy >> left >> right) || (left != 0 && left != 1) ||
        (right != 0 && right != 1) || std::llabs(dx) > MotionLimit || std::llabs(dy) > MotionLimit)
        Malformed(file, line, "mouse takes DX DY LEFT RIGHT (LEFT and RIGHT 0 or 1)");
    DIMOUSESTATE s{};
    s.lX = static_cast<int32_t>(dx);
    s.lY = static_cast<int32_t>(dy);
    s.buttons[0] = left ? 0x80 : 0;
    s.buttons[1] = right ? 0x80 : 0;
    return s;
}

struct Recorder {
    std::unique_ptr<LineFile> out;
    std::string fileName;
    bool wroteHiScore = false;
    bool failed = false;
    // From the start of the wait for a click (ClosingWaitBegins) to its first read.
    bool waitBegun = false;
    // From that read to the one with a button, which ends the wait.
    bool waiting = false;
    void Line(const std::string& text) {
        std::string why;
        if (failed || out->WriteLine(text, why)) return;
        failed = true;
        ReportError("the recording " + fileName + " stops here: " + why);
    }
};

std::unique_ptr<Recorder> recorder;

void RecordRead(const DIMOUSESTATE& read) {
    if (!recorder) return;
    // The wait for the closing click reads the mouse as often as the window system wakes it and
    // heeds nothing but the buttons: after its first read, its reads without a button change
    // nothing and are left out, or a minute at the banners would write thousands of lines. The
    // read with a button ends the wait.
    const bool button = read.buttons[0] != 0 || read.buttons[1] != 0;
    if (recorder->waiting && !button) return;
    recorder->waiting = recorder->waitBegun && !button;
    recorder->waitBegun = false;
    if (!recorder->wroteHiScore) {
        recorder->wroteHiScore = true;
        recorder->Line("hiscore " + std::to_string(hiScore));
    }
    auto cut = [](int32_t v) {
        return std::to_string(std::clamp<long long>(v, -MotionLimit, MotionLimit));
    };
    recorder->Line("mouse " + cut(read.lX) + " " + cut(read.lY) + " " +
                   (read.buttons[0] ? "1" : "0") + " " + (read.buttons[1] ? "1" : "0"));
}

}  // namespace

Script ReadScript(const std::string& file) {
    std::istringstream in;
    try {
        in.str(ReadPlayerFile(file, ScriptLimit));
    } catch (const PelloranError& e) {
        // A file that cannot be read is not a script the game fails to understand.
        throw PelloranError(ShownText(e.what()));
    }
    Script script;
    std::string text;
    int line = 0;
    bool sawMouse = false, sawHiScore = false;
    while (std::getline(in, text)) {
        ++line;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        std::istringstream words(text);
        std::string verb;
        if (!(words >> verb) || verb[0] == '#') continue;
        if (verb == "seed") {
            if (sawMouse || script.seeded || !script.values.empty())
                Malformed(file, line, "seed must come first, once, and not with random");
            std::string number;
            words >> number;
            std::optional<uint64_t> seed = ParseSeed(number);
            if (!seed) Malformed(file, line, "seed takes a whole number");
            script.seeded = true;
            script.seed = *seed;
        } else if (verb == "random") {
            if (sawMouse || script.seeded)
                Malformed(file, line, "random lines come before mouse lines, without seed");
            std::string item;
            while (words >> item) {
                char* end = nullptr;
                double v = std::strtod(item.c_str(), &end);
                if (*end != '\0' || !(v >= 0.0 && v < 1.0))
                    Malformed(file, line, "random values lie in [0, 1): " + Quoted(item));
                script.values.push_back(v);
            }
        } else if (verb == "hiscore") {
            if (sawMouse || sawHiScore)
                Malformed(file, line, "hiscore comes once, before the mouse lines");
            std::string number;
            words >> number;
            std::optional<int32_t> value = ParseBestScore(number);
            if (!value) Malformed(file, line, "hiscore takes a best score from 0 to 2147483647");
            sawHiScore = true;
            script.hiScore = *value;
        } else if (verb == "mouse") {
            if (!script.seeded && script.values.empty())
                Malformed(file, line, "a seed or random line must come before the mouse lines");
            sawMouse = true;
            script.reads.push_back(ParseMouse(words, file, line));
        } else {
            Malformed(file, line, "unknown line '" + Quoted(verb) + "'");
        }
        std::string rest;
        if (verb != "random" && words >> rest)
            Malformed(file, line, "unexpected '" + Quoted(rest) + "'");
    }
    // A file with no line at all has no line to name.
    if (line == 0)
        throw ScriptError(ShownText(file) +
                          ": the script is empty: it needs a seed or random line");
    if (!script.seeded && script.values.empty())
        Malformed(file, line, "the script needs a seed or random line");
    return script;
}

std::optional<uint64_t> ParseSeed(const std::string& text) {
    size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) at = 1;
    if (at == text.size()) return std::nullopt;
    uint64_t magnitude = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c < '0' || c > '9') return std::nullopt;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        if (magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10) return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    if (negative && magnitude > (uint64_t{1} << 63)) return std::nullopt;
    return negative ? 0 - magnitude : magnitude;
}

uint64_t ClockSeed() {
    // Distinct for every microsecond of the day; a positive double's bits stay below 2^63.
    // (The compiler's own bit cast: the browser build's C++ library has no std::bit_cast.)
    return __builtin_bit_cast(uint64_t, SecondsSinceMidnight());
}

void UseSeed(uint64_t seed) {
    auto engine = std::make_shared<std::mt19937_64>(seed);
    SetRandomSource([engine] { return UnitFromBits((*engine)()); });
}

void UseScriptRandom(const Script& script, bool afterwards) {
    if (script.seeded) {
        UseSeed(script.seed);
        return;
    }
    struct Values {
        std::vector<double> values;
        size_t next = 0;
        std::mt19937_64 engine;
    };
    auto state = std::make_shared<Values>(Values{script.values, 0, std::mt19937_64(ClockSeed())});
    SetRandomSource([state, afterwards] {
        if (state->next < state->values.size()) return state->values[state->next++];
        if (!afterwards) throw ValuesExhausted{};
        return UnitFromBits(state->engine());
    });
}

void RecordSession(const std::string& fileName, uint64_t seed, bool overwrite) {
    auto made = std::make_unique<Recorder>();
    made->fileName = fileName;
    made->out = LineFile::Create(fileName, overwrite);
    if (!made->out)
        throw PelloranError("the recording " + fileName +
                            " is there already: give --force to write over it");
    recorder = std::move(made);
    recorder->Line(std::string("# Pelloran ") + VersionText() +
                   " recording: pelloran-replay plays it again");
    recorder->Line("seed " + std::to_string(seed));
    SetMouseReadHook(RecordRead);
}

void ClosingWaitBegins() {
    if (recorder) recorder->waitBegun = true;
}

void StopRecording() {
    SetMouseReadHook(nullptr);
    recorder.reset();
}

}  // namespace MainM
