// SPDX-License-Identifier: MIT
// level.cpp -- the sound's level as the player's keys step it
#include "platform/window/sound/level.h"

#include <algorithm>

namespace Platform {

SoundLevel Changed(const SoundLevel& level, LevelChange change) {
    SoundLevel next = level;
    switch (change) {
        case LevelChange::Toggle:
            next.on = !level.on;
            break;
        case LevelChange::Off:
            next.on = false;
            break;
        case LevelChange::Quieter:
        case LevelChange::Louder: {
            const int32_t step = change == LevelChange::Louder ? VolumeStep : -VolumeStep;
            // A volume between steps (from the settings file) goes to the next step.
            const int32_t base = (level.volume + (step < 0 ? VolumeStep - 1 : 0)) / VolumeStep;
            next.volume = std::clamp(base * VolumeStep + step, 0, 100);
            next.on = true;
            break;
        }
    }
    return next;
}

std::string LevelNotice(const SoundLevel& was, const SoundLevel& now) {
    if (was.on != now.on && was.volume == now.volume) return now.on ? "Sound on" : "Sound off";
    if (!now.on) return "Sound off";
    return "Volume " + std::to_string(now.volume) + " %";
}

}  // namespace Platform
