// SPDX-License-Identifier: MIT
// edge.h -- what crosses the model's edge: the game's one run-time error, the end of the process
// and the flags of the game's sounds, owned here so that the rules stand on nothing else
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// Every failing rule, display, mouse or file operation raises this. Copies never do: they
// return a result code instead.
class PelloranError : public std::runtime_error {
  public:
    explicit PelloranError(const std::string& message) : std::runtime_error(message) {}
};

// Thrown by EndProcess and caught only by the entry procedure (or a test harness),
// so that the end of the process unwinds cleanly on both back ends. It is not a
// run-time error: nobody who catches PelloranError sees it.
struct ProcessEnd {
    int status;
};

// The flags the rules start their sounds with (sndPlaySoundA's).
inline constexpr int32_t SND_ASYNC = 1;
inline constexpr int32_t SND_NODEFAULT = 2;
