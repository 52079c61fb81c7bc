// SPDX-License-Identifier: MIT
// platform_headless_test.cpp -- the headless back end: the mouse a script of reads, sounds recorded
// by name, a flip that only swaps and counts
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/mainm.h"
#include "platform/dinput.h"
#include "platform/error.h"
#include "platform/sound.h"
#include "platform/testing/testing.h"
#include "render/directx.h"
#include "tests/harness.h"

namespace {

using namespace MainM;

// DirectInput marks a pressed button by the high bit of its byte.
constexpr uint8_t Down = 0x80;

class HeadlessMouseTest : public Harness::GameTest {};

TEST_F(HeadlessMouseTest, ReadsFollowTheScriptThenRunOut) {
    InitDirectX();
    PlayMouseReads({Harness::Mouse(3, -2), Harness::Mouse(0, 0, true)});
    // Joins the end of the script already set: 2 + 1 = 3 reads left.
    Testing::AddMouseRead(Harness::Mouse(-7, 9, false, true));
    EXPECT_EQ(Testing::MouseReadsLeft(), 3u);

    DIMOUSESTATE s{};
    mouseDevice->GetDeviceStateMouse(s);
    EXPECT_EQ(s.lX, 3);
    EXPECT_EQ(s.lY, -2);
    EXPECT_EQ(s.buttons[0], 0);
    mouseDevice->GetDeviceStateMouse(s);
    EXPECT_EQ(s.buttons[0], Down);
    // Each read takes one entry and its motion is not summed: lX is -7 here, not 3 + 0 - 7 = -4.
    mouseDevice->GetDeviceStateMouse(s);
    EXPECT_EQ(s.lX, -7);
    EXPECT_EQ(s.lY, 9);
    EXPECT_EQ(s.buttons[1], Down);
    EXPECT_EQ(Testing::MouseReadsLeft(), 0u);
    EXPECT_THROW(mouseDevice->GetDeviceStateMouse(s), ReadsExhausted);
    // Running out is lasting: the throw before this one did not reset the script.
    EXPECT_THROW(mouseDevice->GetDeviceStateMouse(s), ReadsExhausted);
}

TEST_F(HeadlessMouseTest, ReadingAnUnacquiredMouseIsARunTimeError) {
    InitDirectX();
    Testing::AddMouseRead(Harness::Mouse(1, 1));
    // A read is already waiting in the script, so the error comes from the lost mouse and not from
    // an empty script. Once acquired again, the mouse delivers that same read.
    mouseDevice->Unacquire();
    DIMOUSESTATE s{};
    EXPECT_THROW(mouseDevice->GetDeviceStateMouse(s), PelloranError);
    EXPECT_EQ(Testing::MouseReadsLeft(), 1u);  // the failed read took nothing
    mouseDevice->Acquire();
    mouseDevice->GetDeviceStateMouse(s);
    EXPECT_EQ(s.lX, 1);
}

TEST_F(HeadlessMouseTest, SoundsAreRecordedByTheGamesOwnNamesUnlessTheCallFails) {
    EXPECT_EQ(sndPlaySoundA("wavs\\Appear.wav", SND_ASYNC | SND_NODEFAULT), 1);
    EXPECT_EQ(sndPlaySoundA(nullptr, SND_ASYNC | SND_NODEFAULT), 1);  // stops nothing here
    // The hook picks the call by its operation name. While it returns true the sound call gives 0
    // and its name is not recorded.
    Testing::SetFailHook(
        [](const char* operation) { return std::string(operation) == "sndPlaySoundA"; });
    EXPECT_EQ(sndPlaySoundA("wavs\\NoWay.wav", SND_ASYNC | SND_NODEFAULT), 0);
    Testing::SetFailHook(nullptr);
    // One name remains of three calls: the null one succeeded but left no entry, and the failed
    // one left none either. The backslash shows that the name is kept as passed, not as a host
    // path.
    EXPECT_EQ(Testing::Sounds(), std::vector<std::string>{"wavs\\Appear.wav"});
    Testing::ClearSounds();
    EXPECT_TRUE(Testing::Sounds().empty());
}

}  // namespace
