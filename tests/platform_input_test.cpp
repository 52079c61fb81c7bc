// platform_input_test.cpp -- the mouse: scripted reads, summed motion, the click latch, quit
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>

#include "platform/dinput.h"
#include "platform/error.h"
#include "platform/testing.h"
#include "render/directx.h"
#include "tests/harness.h"

namespace {

using namespace MainM;

constexpr uint8_t Down = 0x80;

class HeadlessMouseTest : public Harness::GameTest {};

TEST_F(HeadlessMouseTest, ReadsFollowTheScriptThenRunOut) {
    InitDirectX();
    Headless::SetMouseScript({Harness::Mouse(3, -2), Harness::Mouse(0, 0, true)});
    Headless::AddMouseRead(Harness::Mouse(-7, 9, false, true));
    EXPECT_EQ(Headless::MouseReadsLeft(), 3u);

    DIMOUSESTATE s{};
    mouseDevice->GetDeviceStateMouse(s);
    EXPECT_EQ(s.lX, 3);
    EXPECT_EQ(s.lY, -2);
    EXPECT_EQ(s.buttons[0], 0);
    mouseDevice->GetDeviceStateMouse(s);
    EXPECT_EQ(s.buttons[0], Down);
    mouseDevice->GetDeviceStateMouse(s);
    EXPECT_EQ(s.lX, -7);
    EXPECT_EQ(s.lY, 9);
    EXPECT_EQ(s.buttons[1], Down);
    EXPECT_EQ(Headless::MouseReadsLeft(), 0u);
    EXPECT_THROW(mouseDevice->GetDeviceStateMouse(s), ReadsExhausted);
    EXPECT_THROW(mouseDevice->GetDeviceStateMouse(s), ReadsExhausted);
}

TEST_F(HeadlessMouseTest, ReadingAnUnacquiredMouseIsARunTimeError) {
    InitDirectX();
    Headless::AddMouseRead(Harness::Mouse(1, 1));
    mouseDevice->Unacquire();
    DIMOUSESTATE s{};
    EXPECT_THROW(mouseDevice->GetDeviceStateMouse(s), PelloranError);
    EXPECT_EQ(Headless::MouseReadsLeft(), 1u);  // the failed read took nothing
    mouseDevice->Acquire();
    mouseDevice->GetDeviceStateMouse(s);
    EXPECT_EQ(s.lX, 1);
}

// The window back end under SDL's dummy video driver, fed with pushed window events.
class WindowMouseTest : public Harness::GameTest {
  protected:
    void SetUp() override {
        Harness::GameTest::SetUp();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SelectBackend(Backend::Window);
        MF = CreateGameWindow("Pelloran. DirectX7.");
        directInput = DirectInputCreate();
        mouseDevice = directInput->CreateDevice("GUID_SysMouse");
        mouseDevice->SetCommonDataFormat(DIFORMAT_MOUSE);
        mouseDevice->SetCooperativeLevel(MF, DISCL_EXCLUSIVE | DISCL_FOREGROUND);
        mouseDevice->Acquire();
        Read();  // whatever the window system said on its own at start
    }
    DIMOUSESTATE Read() {
        DIMOUSESTATE s{};
        mouseDevice->GetDeviceStateMouse(s);
        return s;
    }
};

TEST_F(WindowMouseTest, MotionIsSummedSinceThePreviousRead) {
    WindowProbe::PushMotion(3, 4);
    WindowProbe::PushMotion(2, -1);
    WindowProbe::PushMotion(-10, 0);
    DIMOUSESTATE s = Read();
    EXPECT_EQ(s.lX, -5);
    EXPECT_EQ(s.lY, 3);
    s = Read();
    EXPECT_EQ(s.lX, 0);
    EXPECT_EQ(s.lY, 0);

    // Events taken in by DoEvents still count in the next read.
    WindowProbe::PushMotion(6, 1);
    DoEvents();
    WindowProbe::PushMotion(1, 1);
    WindowProbe::PushWheel(-2);
    s = Read();
    EXPECT_EQ(s.lX, 7);
    EXPECT_EQ(s.lY, 2);
    EXPECT_EQ(s.lZ, -240);
}

TEST_F(WindowMouseTest, ButtonsAreLevelsAndAShortClickIsNotLost) {
    struct Case {
        const char* name;
        int32_t button;
        int byte;
    };
    for (const Case& c : {Case{"left", 0, 0}, Case{"right", 1, 1}, Case{"middle", 2, 2}}) {
        SCOPED_TRACE(c.name);
        // Down and up again between two reads: down once, then up.
        WindowProbe::PushButton(c.button, true);
        WindowProbe::PushButton(c.button, false);
        EXPECT_EQ(Read().buttons[c.byte], Down);
        EXPECT_EQ(Read().buttons[c.byte], 0);

        // Held across reads: down in every read until released.
        WindowProbe::PushButton(c.button, true);
        EXPECT_EQ(Read().buttons[c.byte], Down);
        EXPECT_EQ(Read().buttons[c.byte], Down);
        WindowProbe::PushButton(c.button, false);
        EXPECT_EQ(Read().buttons[c.byte], 0);

        // Released and pressed again between two reads of a held button: still down.
        WindowProbe::PushButton(c.button, true);
        EXPECT_EQ(Read().buttons[c.byte], Down);
        WindowProbe::PushButton(c.button, false);
        WindowProbe::PushButton(c.button, true);
        EXPECT_EQ(Read().buttons[c.byte], Down);
        WindowProbe::PushButton(c.button, false);
        DIMOUSESTATE s = Read();
        for (int b = 0; b < 4; ++b) EXPECT_EQ(s.buttons[b], 0) << b;
    }
    // A click taken in by DoEvents is latched just the same.
    WindowProbe::PushButton(0, true);
    WindowProbe::PushButton(0, false);
    DoEvents();
    EXPECT_EQ(Read().buttons[0], Down);
}

TEST_F(WindowMouseTest, QuitRequestReadsAsTheRightButtonForever) {
    WindowProbe::PushMotion(2, 2);
    WindowProbe::PushQuit();
    DIMOUSESTATE s = Read();
    EXPECT_EQ(s.buttons[1], Down);
    EXPECT_EQ(s.buttons[0], 0);
    EXPECT_EQ(s.lX, 2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Read().buttons[1], Down);
    WindowProbe::PushButton(1, true);
    WindowProbe::PushButton(1, false);
    EXPECT_EQ(Read().buttons[1], Down);
    EXPECT_EQ(Read().buttons[1], Down);
}

TEST_F(WindowMouseTest, QuitTakenInByDoEventsIsSeenByTheNextRead) {
    WindowProbe::PushQuit();
    DoEvents();
    EXPECT_EQ(Read().buttons[1], Down);
}

TEST_F(WindowMouseTest, ResetForgetsTheWindowAndTheMouse) {
    WindowProbe::PushQuit();
    DoEvents();
    ReleaseDirectX();
    Headless::Reset();
    EXPECT_EQ(CurrentBackend(), Backend::Headless);
    InitDirectX();
    Headless::AddMouseRead(Harness::Mouse(0, 0));
    EXPECT_EQ(Read().buttons[1], 0);
}

}  // namespace
