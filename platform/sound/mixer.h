// SPDX-License-Identifier: MIT
// mixer.h -- the window back end's sound device, opened with the window
#pragma once

namespace Platform {

// Opens the audio device once; a machine without one stays silent.
void StartAudio();
// The game is ending: a sound still playing begins its closing fade now, while the window goes,
// so that little of it is left to wait for when the process ends and closes the device.
void FadeOutSound();
void ResetSound();

}  // namespace Platform
