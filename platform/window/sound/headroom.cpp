// SPDX-License-Identifier: MIT
// headroom.cpp -- the mix brought back to its sounds' own level without clipping, and the closing
// fade
#include "platform/window/sound/headroom.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Platform {

namespace {

// Multiplies the mix by MixHeadroom, with a gain that dips around peaks to keep it within
// MixCeiling. RunMixStage works on a buffer in place: it finds the gain each frame allows, slopes
// that down ahead of each dip, then applies gain and fade together. The gain and the fade's
// countdown carry over between calls in MixStage.
constexpr float AttackSeconds = 0.002f;
constexpr float ReleaseSeconds = 0.050f;

int32_t Frames(int32_t rate, float seconds) {
    return std::max(1, static_cast<int32_t>(std::lround(rate * seconds)));
}

}  // namespace

MixStage NewMixStage(int32_t rate, int32_t channels, int32_t fadeMilliseconds) {
    MixStage stage;
    stage.rate = rate;
    stage.channels = channels;
    // Widened before the product, as 44100 times 60000 ms overflows 32 bits; at least 1, because
    // the fade divides by it.
    stage.fadeFrames = std::max(1, static_cast<int32_t>(int64_t{rate} * fadeMilliseconds / 1000));
    return stage;
}

void RunMixStage(MixStage& stage, int16_t* samples, int32_t frames, int32_t channels, bool fading) {
    if (frames <= 0 || channels <= 0) return;
    stage.need.resize(static_cast<size_t>(frames));
    for (int32_t i = 0; i < frames; ++i) {
        int32_t peak = 0;
        for (int32_t c = 0; c < channels; ++c)
            peak = std::max(peak, std::abs(int32_t{samples[i * channels + c]}) * MixHeadroom);
        // A loudest sample of 16000 makes peak 64000 and need 0.5, so it leaves at 16000 * 0.5 * 4
        // = 32000.
        stage.need[i] = peak > MixCeiling ? static_cast<float>(MixCeiling) / peak : 1.0f;
    }
    // Backwards: the gain reaches each dip by a straight ramp that starts before it.
    const float attackStep = 1.0f / Frames(stage.rate, AttackSeconds);
    for (int32_t i = frames - 2; i >= 0; --i)
        stage.need[i] = std::min(stage.need[i], stage.need[i + 1] + attackStep);
    const float releaseStep = 1.0f / Frames(stage.rate, ReleaseSeconds);
    if (fading && stage.fadeLeft < 0) stage.fadeLeft = stage.fadeFrames;
    for (int32_t i = 0; i < frames; ++i) {
        // Follows need down at once, since the ramp is already in it, but climbs back by at most
        // releaseStep a frame.
        stage.gain = std::min(stage.need[i], stage.gain + releaseStep);
        float gain = stage.gain * MixHeadroom;
        if (stage.fadeLeft >= 0) {
            gain *= static_cast<float>(stage.fadeLeft) / stage.fadeFrames;
            // Held at 0 so later buffers stay silent; a negative count would mean no fade and full
            // level again.
            if (stage.fadeLeft > 0) --stage.fadeLeft;
        }
        for (int32_t c = 0; c < channels; ++c) {
            int16_t& s = samples[i * channels + c];
            const float out = std::round(s * gain);
            s = static_cast<int16_t>(
                std::clamp(out, static_cast<float>(-MixCeiling), static_cast<float>(MixCeiling)));
        }
    }
}

bool MixFaded(const MixStage& stage) {
    return stage.fadeLeft == 0;
}

}  // namespace Platform
