// SPDX-License-Identifier: MIT
// platform_sound_test.cpp -- sounds on the window back end: decoded once, missing ones silent, no
// device silent, with or without a window; the last stage of the mix: its headroom, its ceiling
// and its closing fade
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "platform/sound.h"
#include "platform/testing/testing.h"
#include "platform/window/sound/headroom.h"
#include "tests/harness.h"

namespace {

namespace fs = std::filesystem;

// 8-bit mono silence: by default a tenth of a second at 8 kHz.
void WriteWav(const std::string& path, uint32_t rate = 8000, uint32_t samples = 800) {
    auto put32 = [](std::ofstream& out, uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto put16 = [](std::ofstream& out, uint16_t v) {
        out.put(static_cast<char>(v & 0xFF));
        out.put(static_cast<char>(v >> 8));
    };
    std::ofstream out(path, std::ios::binary);
    out << "RIFF";
    put32(out, 36 + samples);
    out << "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, rate);
    put32(out, rate);
    put16(out, 1);
    put16(out, 8);
    out << "data";
    put32(out, samples);
    for (uint32_t i = 0; i < samples; ++i) out.put(static_cast<char>(0x80));
}

class WindowSoundTest : public Harness::WindowGameTest {
  protected:
    void StartWindow(const char* audioDriver) {
        Harness::SetEnvironment("SDL_AUDIODRIVER", audioDriver);
        CreateGameWindow("Pelloran. DirectX7.");
    }
    void TearDown() override {
        Harness::WindowGameTest::TearDown();
        Harness::SetEnvironment("SDL_AUDIODRIVER", "dummy");
    }
};

TEST_F(WindowSoundTest, EachFileIsDecodedOnceAndMissingOnesPlayNothing) {
    StartWindow("dummy");
    std::filesystem::create_directory("tones");
    WriteWav("tones/beep.wav");
    std::ofstream("tones/junk.wav") << "not a sound";

    EXPECT_EQ(sndPlaySoundA("tones\\beep.wav", SND_ASYNC | SND_NODEFAULT), 1);
    // Kept from the first time: gone from the disk, it still plays.
    std::filesystem::remove("tones/beep.wav");
    EXPECT_EQ(sndPlaySoundA("tones\\beep.wav", SND_ASYNC | SND_NODEFAULT), 1);
    EXPECT_EQ(sndPlaySoundA("tones\\missing.wav", SND_ASYNC | SND_NODEFAULT), 0);
    EXPECT_EQ(sndPlaySoundA("tones\\junk.wav", SND_ASYNC | SND_NODEFAULT), 0);
}

// A sound that will not play is named in one warning, however often it is asked for, and the
// game plays on: a damaged header that claims 2,500 samples at 1 Hz is refused before it is
// decoded (at the mixer's rate that would be 40 minutes, 885 MB).
TEST_F(WindowSoundTest, ASoundThatWillNotPlayIsNamedOnceAndRefused) {
    StartWindow("dummy");
    fs::create_directory("tones");
    WriteWav("tones/long.wav", 1, 2500);
    std::ofstream("tones/empty.wav").close();
    std::ofstream("tones/junk.wav") << "not a sound";
    WriteWav("tones/cut.wav");
    fs::resize_file("tones/cut.wav", 30);
    const struct {
        const char* name;
        const char* path;
        const char* why;
    } cases[] = {
        {"tones\\long.wav", "tones/long.wav", "the sound lasts 2500 s"},
        {"tones\\empty.wav", "tones/empty.wav", "the file is empty"},
        {"tones\\junk.wav", "tones/junk.wav", "not a WAV sound"},
        {"tones\\cut.wav", "tones/cut.wav", "damaged"},
        {"tones\\missing.wav", "tones/missing.wav", "the file is missing"},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(sndPlaySoundA(c.name, SND_ASYNC | SND_NODEFAULT), 0);
        const std::string said = ::testing::internal::GetCapturedStderr();
        const std::string full = Harness::Shown((fs::current_path() / c.path).string());
        EXPECT_EQ(said.rfind("pelloran: cannot play " + full + ": ", 0), 0u) << said;
        EXPECT_NE(said.find(c.why), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    // The game's sounds play on beside them.
    WriteWav("tones/beep.wav");
    EXPECT_EQ(sndPlaySoundA("tones\\beep.wav", SND_ASYNC | SND_NODEFAULT), 1);
}

TEST_F(WindowSoundTest, NoAudioDeviceRunsSilentWithOneLineAtMost) {
    WriteWav("beep.wav");
    ::testing::internal::CaptureStderr();
    StartWindow("no-such-audio-driver");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(sndPlaySoundA("beep.wav", SND_ASYNC | SND_NODEFAULT), 0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    size_t lines = 0;
    for (char c : said) lines += c == '\n';
    EXPECT_LE(lines, 1u) << said;
}

// The game's own sounds, played before any window (the mixer opens at the first one), in a
// folder that holds the pictures but maybe not the sounds.
class SoundsBeforeTheWindow : public Harness::GameTest {
  protected:
    void SetUp() override {
        Harness::FreshProcess(false);
        Harness::LinkFolder(Harness::DataDir() + "/images", "images");
    }
};

TEST_F(SoundsBeforeTheWindow, TheMixerPlaysNothingForAMissingFile) {
    for (const char* name : {"wavs\\Appear.wav", "wavs\\NoWay.wav", "wavs\\gameover.wav"}) {
        int32_t result = -1;
        EXPECT_NO_THROW(result = sndPlaySoundA(name, SND_ASYNC | SND_NODEFAULT)) << name;
        EXPECT_EQ(result, 0) << name;
    }
}

TEST_F(SoundsBeforeTheWindow, AMachineWithoutAudioIsSilentAndSaysSoOnce) {
    Harness::SetEnvironment("SDL_AUDIODRIVER", "pelloran-no-such-device");
    Harness::LinkFolder(Harness::DataDir() + "/wavs", "wavs");
    ::testing::internal::CaptureStderr();
    int32_t first = -1, second = -1;
    EXPECT_NO_THROW(first = sndPlaySoundA("wavs\\Appear.wav", SND_ASYNC | SND_NODEFAULT));
    EXPECT_NO_THROW(second = sndPlaySoundA("wavs\\NoWay.wav", SND_ASYNC | SND_NODEFAULT));
    const std::string said = ::testing::internal::GetCapturedStderr();
    Harness::SetEnvironment("SDL_AUDIODRIVER", "dummy");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    size_t lines = 0;
    for (char c : said) lines += c == '\n';
    EXPECT_LE(lines, 1u) << said;
}

// What the mixer hands the last stage for sounds of these peak levels (parts of full scale) that
// start together: each a 441 Hz tone at a quarter of its level, summed as the mixer sums them.
std::vector<int16_t> MixedTones(const std::vector<double>& levels, int32_t frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    for (int32_t i = 0; i < frames; ++i) {
        int32_t sum = 0;
        for (double level : levels)
            sum += static_cast<int32_t>(32767 * level * std::sin(i * 2 * std::numbers::pi / 100)) /
                   Platform::MixHeadroom;
        out[2 * i] = out[2 * i + 1] = static_cast<int16_t>(sum);
    }
    return out;
}

// Runs the stage over the samples in buffers of 512 frames, as the device asks for them.
void RunInBuffers(Platform::MixStage& stage, std::vector<int16_t>& samples, bool fading) {
    const int32_t frames = static_cast<int32_t>(samples.size() / 2);
    for (int32_t at = 0; at < frames; at += 512)
        Platform::RunMixStage(stage, samples.data() + 2 * at, std::min(512, frames - at), 2,
                              fading);
}

TEST(MixStage, ASoundAloneLeavesAsLoudAsItCame) {
    auto stage = Platform::NewMixStage(44100, 2, 12);
    std::vector<int16_t> samples = MixedTones({0.55}, 4410);
    const std::vector<int16_t> before = samples;
    RunInBuffers(stage, samples, false);
    for (size_t i = 0; i < samples.size(); ++i)
        ASSERT_EQ(samples[i], before[i] * Platform::MixHeadroom) << "sample " << i;
}

// The three balls of the start sound together at three times one's level; without the dip
// the sum would pass full scale.
TEST(MixStage, SoundsTogetherNeverPassTheCeilingAndComeBackAfterwards) {
    for (const std::vector<double>& levels :
         {std::vector<double>{0.5, 0.5}, {0.5, 0.5, 0.5}, {0.55, 0.5, 0.45, 0.5}}) {
        auto stage = Platform::NewMixStage(44100, 2, 12);
        std::vector<int16_t> samples = MixedTones(levels, 44100 / 10);
        // Then one sound alone for a tenth of a second.
        std::vector<int16_t> alone = MixedTones({0.5}, 44100 / 10);
        samples.insert(samples.end(), alone.begin(), alone.end());
        RunInBuffers(stage, samples, false);
        int32_t loudest = 0;
        for (int16_t s : samples) loudest = std::max(loudest, std::abs(int32_t{s}));
        EXPECT_LE(loudest, Platform::MixCeiling) << levels.size() << " sounds";
        EXPECT_GT(loudest, Platform::MixCeiling * 9 / 10) << levels.size() << " sounds";
        // The sound alone, 50 ms after the others stopped, is at its own level again.
        const size_t tail = samples.size() - 2 * 2205;
        for (size_t i = tail; i < samples.size(); ++i)
            ASSERT_EQ(samples[i],
                      alone[i - (samples.size() - alone.size())] * Platform::MixHeadroom)
                << "sample " << i;
    }
}

TEST(MixStage, TheClosingFadeFallsToSilenceWithinItsLengthWithoutAStep) {
    auto stage = Platform::NewMixStage(44100, 2, 12);
    std::vector<int16_t> playing = MixedTones({0.2}, 1024);
    RunInBuffers(stage, playing, false);
    EXPECT_FALSE(Platform::MixFaded(stage));
    std::vector<int16_t> samples = MixedTones({0.2}, 2048);
    RunInBuffers(stage, samples, true);
    EXPECT_TRUE(Platform::MixFaded(stage));
    const int32_t fadeFrames = 44100 * 12 / 1000;
    // Every period of the tone (100 frames) is quieter than the one before, and after the fade
    // there is only silence.
    int32_t previous = 32767;
    for (int32_t period = 0; period * 100 < fadeFrames; ++period) {
        int32_t loudest = 0;
        for (int32_t i = period * 100; i < (period + 1) * 100; ++i)
            loudest = std::max(loudest, std::abs(int32_t{samples[2 * i]}));
        EXPECT_LT(loudest, previous) << "period " << period;
        previous = loudest;
    }
    for (size_t i = 2 * static_cast<size_t>(fadeFrames); i < samples.size(); ++i)
        ASSERT_EQ(samples[i], 0) << "sample " << i;
}

}  // namespace
