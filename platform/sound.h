// SPDX-License-Identifier: MIT
// sound.h -- short WAV sounds, started and forgotten
#pragma once

#include <cstdint>

#include "model/edge.h"  // SND_ASYNC and SND_NODEFAULT, the flags the rules play their sounds with

// Starts the sound file (the game's own name, "wavs\Appear.wav") and returns at
// once. A missing or unreadable file, or a machine without audio, plays nothing.
int32_t sndPlaySoundA(const char* fileName, int32_t flags);

// How loud the game plays: whether the sound is on, and the volume in percent, 0 to 100 (the
// player's keys step it by 10). Kept by the sound room; a sound already playing follows at once.
struct SoundLevel {
    bool on = true;
    int32_t volume = 100;
    bool operator==(const SoundLevel&) const = default;
};
void SetSoundLevel(const SoundLevel& level);
SoundLevel CurrentSoundLevel();
