// SPDX-License-Identifier: MIT
// headless.h -- the headless back end: the game's surfaces in memory, no window, the mouse a
// scripted list of reads, the sounds recorded by name (the library pelloran_headless, which
// the tests, the benchmarks and pelloran-replay link in place of the window's)
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "platform/dinput.h"

namespace Headless {
// The reads GetDeviceStateMouse will return, in order; when they run out the
// read throws ReadsExhausted.
void SetMouseScript(std::deque<DIMOUSESTATE> reads);
void AddMouseRead(const DIMOUSESTATE& read);
size_t MouseReadsLeft();
// Sound file names started, in order (the game's own names).
const std::vector<std::string>& Sounds();
void ClearSounds();
}  // namespace Headless
