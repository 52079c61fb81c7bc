// SPDX-License-Identifier: MIT
// sound.cpp -- sndPlaySoundA: the fault point, then the back end's sound device
#include "platform/sound.h"

#include <algorithm>

#include "platform/backend.h"
#include "platform/common/failure.h"
#include "platform/common/state.h"

// Always asynchronous, never a default sound: the flags change nothing.
int32_t sndPlaySoundA(const char* fileName, int32_t flags) {
    (void)flags;
    Platform::CommonState& session = Platform::Running("sndPlaySoundA");
    if (Platform::FaultDue("sndPlaySoundA", nullptr)) return 0;
    return session.sound->PlaySound(fileName) ? 1 : 0;
}

void SetSoundLevel(const SoundLevel& level) {
    Platform::Running("SetSoundLevel")
        .sound->SetSoundLevel(SoundLevel{level.on, std::clamp(level.volume, 0, 100)});
}

SoundLevel CurrentSoundLevel() {
    return Platform::Running("CurrentSoundLevel").sound->CurrentSoundLevel();
}
