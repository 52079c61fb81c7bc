// SPDX-License-Identifier: MIT
// script.h -- replay scripts: reading one, the generator it names, and recording a session as one
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/dinput.h"

namespace MainM {

// A script, line by line:
//   # a comment              (blank lines too are skipped)
//   seed N                   the game's generator started from N, or
//   random V1 V2 ...         the generator gives exactly these values in [0, 1)
//   hiscore N                the best score the session started with (0 when absent)
//   mouse DX DY LEFT RIGHT   one read of the mouse: motion counts, buttons 0 or 1
// A seed or random lines come first, the hiscore line before the first mouse line.
struct Script {
    bool seeded = false;
    uint64_t seed = 0;
    std::vector<double> values;
    int32_t hiScore = 0;
    std::deque<DIMOUSESTATE> reads;
};

// A script that makes no sense: what() is "FILE:LINE: why", control characters shown as
// \xNN. One that cannot be read at all raises PelloranError "cannot read FILE: reason",
// escaped alike.
class ScriptError : public std::runtime_error {
  public:
    explicit ScriptError(const std::string& message) : std::runtime_error(message) {}
};

Script ReadScript(const std::string& fileName);

// A whole number that fits 64 bits; a negative one counts modulo 2^64.
std::optional<uint64_t> ParseSeed(const std::string& text);
// A seed from the clock, for a recorded game that was given none.
uint64_t ClockSeed();
// The generator of a game with this seed: the same for the game's --seed and a script's seed line.
void UseSeed(uint64_t seed);
// The generator of a script: its seed, or its values (then, when the game goes on past them,
// the clock-seeded generator when afterwards is true, else a throw of ValuesExhausted).
struct ValuesExhausted {};
void UseScriptRandom(const Script& script, bool afterwards);

// From now on every read of the mouse is appended to fileName, after a line with the seed and,
// before the first read, one with the best score the game started with. Each line reaches the
// file at once, so a crash keeps the session up to it. An existing file is refused unless
// overwrite. Raises PelloranError when the file is refused or cannot be made; a write that
// fails later ends the recording with a word on stderr.
void RecordSession(const std::string& fileName, uint64_t seed, bool overwrite);
// The wait for a click begins (WaitForClick says so): the recording keeps the wait's first read
// and the one with a button that ends it, and leaves out the reads between.
void ClosingWaitBegins();
// Closes the recording (tests).
void StopRecording();

}  // namespace MainM
