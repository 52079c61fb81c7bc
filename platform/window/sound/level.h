// SPDX-License-Identifier: MIT
// level.h -- the sound's level as the player's keys change it, and the notice that says so
#pragma once

#include <cstdint>
#include <string>

#include "platform/sound.h"

namespace Platform {

inline constexpr int32_t VolumeStep = 10;

enum class LevelChange { Toggle, Off, Quieter, Louder };
// The level after one press: M turns the sound off and on, the mute key off; minus and plus
// step the volume within 0..100 % and turn the sound on.
SoundLevel Changed(const SoundLevel& level, LevelChange change);
// "Sound off", "Sound on", "Volume 60 %".
std::string LevelNotice(const SoundLevel& was, const SoundLevel& now);

}  // namespace Platform
