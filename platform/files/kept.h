// SPDX-License-Identifier: MIT
// kept.h -- what the platform's rooms tell the settings file when the player changes a setting
// in play
#pragma once

#include <cstdint>
#include <functional>

#include "platform/settings.h"

namespace Platform {

// The change made to the kept settings, written after delay milliseconds of the event clock
// (a window dragged writes once it rests), at once when delay is 0. Nothing when nothing
// changed or nothing is kept.
void NoteSetting(const std::function<void(Settings&)>& change, uint32_t now, uint32_t delay);
// The change noted, written once its time has come (after every intake of events).
void WriteSettingsWhenDue(uint32_t now);
// Before the window goes: whatever is noted is written.
void WriteSettingsNow();
void ResetSettings();

}  // namespace Platform
