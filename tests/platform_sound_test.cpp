// platform_sound_test.cpp -- sounds on the window back end: decoded once, missing ones silent, no
// device silent, with or without a window
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sound.h"
#include "platform/testing.h"
#include "tests/harness.h"

namespace {

namespace fs = std::filesystem;

// A tenth of a second of 8-bit mono silence at 8 kHz.
void WriteWav(const std::string& path) {
    const uint32_t samples = 800;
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
    put32(out, 8000);
    put32(out, 8000);
    put16(out, 1);
    put16(out, 8);
    out << "data";
    put32(out, samples);
    for (uint32_t i = 0; i < samples; ++i) out.put(static_cast<char>(0x80));
}

class WindowSoundTest : public Harness::WindowGameTest {
  protected:
    void StartWindow(const char* audioDriver) {
        setenv("SDL_AUDIODRIVER", audioDriver, 1);
        CreateGameWindow("Pelloran. DirectX7.");
    }
    void TearDown() override {
        Harness::WindowGameTest::TearDown();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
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
        fs::create_directory_symlink(fs::path(Harness::DataDir()) / "images", "images");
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
    setenv("SDL_AUDIODRIVER", "pelloran-no-such-device", 1);
    fs::create_directory_symlink(fs::path(Harness::DataDir()) / "wavs", "wavs");
    ::testing::internal::CaptureStderr();
    int32_t first = -1, second = -1;
    EXPECT_NO_THROW(first = sndPlaySoundA("wavs\\Appear.wav", SND_ASYNC | SND_NODEFAULT));
    EXPECT_NO_THROW(second = sndPlaySoundA("wavs\\NoWay.wav", SND_ASYNC | SND_NODEFAULT));
    const std::string said = ::testing::internal::GetCapturedStderr();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    size_t lines = 0;
    for (char c : said) lines += c == '\n';
    EXPECT_LE(lines, 1u) << said;
}

}  // namespace
