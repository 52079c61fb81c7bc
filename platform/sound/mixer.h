// mixer.h -- the window back end's sound device, opened with the window
#pragma once

namespace Platform {

// Opens the audio device once; a machine without one stays silent.
void StartAudio();
void ResetSound();

}  // namespace Platform
