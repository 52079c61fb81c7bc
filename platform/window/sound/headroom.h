// SPDX-License-Identifier: MIT
// headroom.h -- the last stage of the sound mix: sounds summed with room to spare come back to
// their own level, never past full scale, and the whole mix fades out when the process ends
#pragma once

#include <cstdint>
#include <vector>

namespace Platform {

// The channels play at a quarter of their level, so that four sounds at full scale add up
// without the mixer clamping them; this stage multiplies the sum back by four. Where several
// sounds together would pass the ceiling, the gain dips just enough, ramped down over a couple
// of milliseconds before the peak and back up over tens of milliseconds after it, so that no
// sample clips; a sound playing alone leaves as loud as it was recorded.
inline constexpr int32_t MixHeadroom = 4;
inline constexpr int32_t MixCeiling = 32000;  // some 0.2 dB under full scale

struct MixStage {
    int32_t rate = 44100;
    int32_t channels = 2;     // samples a frame
    float gain = 1.0f;        // the dip now, carried from one buffer to the next
    int32_t fadeFrames = 0;   // the length of the closing fade
    int32_t fadeLeft = -1;    // frames of it still to come; -1 while it has not begun
    std::vector<float> need;  // per frame: the gain that keeps it under the ceiling
};

// A stage for rate frames a second with a closing fade of fadeMilliseconds.
MixStage NewMixStage(int32_t rate, int32_t channels, int32_t fadeMilliseconds);
// Runs on the mixer's output in place: frames interleaved frames of channels samples each.
// With fading set the closing fade begins (or goes on); once it is over every sample is 0.
void RunMixStage(MixStage& stage, int16_t* samples, int32_t frames, int32_t channels, bool fading);
// The closing fade has come to its end.
bool MixFaded(const MixStage& stage);

}  // namespace Platform
