// platform_sound_test.cpp -- sounds on the window back end: decoded once, missing ones silent, no
// device silent
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sound.h"
#include "platform/testing.h"
#include "tests/harness.h"

namespace {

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

class WindowSoundTest : public Harness::GameTest {
  protected:
    void StartWindow(const char* audioDriver) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", audioDriver, 1);
        SelectBackend(Backend::Window);
        CreateGameWindow("Pelloran. DirectX7.");
    }
    void TearDown() override {
        Headless::Reset();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Harness::GameTest::TearDown();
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
    EXPECT_TRUE(Headless::Sounds().empty());  // only the headless back end records names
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

}  // namespace
