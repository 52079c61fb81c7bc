// SPDX-License-Identifier: MIT
// platform_input_test.cpp -- the mouse on the window back end: summed motion, the click latch, quit
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <vector>

#include "app/commands.h"
#include "app/gameover.h"
#include "model/mainm.h"
#include "platform/dinput.h"
#include "platform/error.h"
#include "platform/system.h"
#include "platform/testing/testing.h"
#include "render/animate.h"
#include "render/atlas.h"
#include "render/directx.h"
#include "tests/harness.h"

namespace {

using namespace MainM;

constexpr uint8_t Down = 0x80;

// The window back end under SDL's dummy video driver, fed with pushed window events.
class WindowMouseTest : public Harness::WindowGameTest {
  protected:
    void SetUp() override {
        Harness::WindowGameTest::SetUp();
        MF = CreateGameWindow("Pelloran. DirectX7.");
        directInput = DirectInputCreate();
        mouseDevice = directInput->CreateDevice("GUID_SysMouse");
        mouseDevice->SetCommonDataFormat(DIFORMAT_MOUSE);
        mouseDevice->SetCooperativeLevel(MF, DISCL_EXCLUSIVE | DISCL_FOREGROUND);
        mouseDevice->Acquire();
        Read();  // whatever the window system said on its own at start
    }
};

TEST_F(WindowMouseTest, MotionIsSummedSinceThePreviousRead) {
    Testing::WindowProbe::PushMotion(3, 4);
    Testing::WindowProbe::PushMotion(2, -1);
    Testing::WindowProbe::PushMotion(-10, 0);
    DIMOUSESTATE s = Read();
    EXPECT_EQ(s.lX, -5);
    EXPECT_EQ(s.lY, 3);
    s = Read();
    EXPECT_EQ(s.lX, 0);
    EXPECT_EQ(s.lY, 0);

    // Events taken in by DoEvents still count in the next read.
    Testing::WindowProbe::PushMotion(6, 1);
    DoEvents();
    Testing::WindowProbe::PushMotion(1, 1);
    Testing::WindowProbe::PushWheel(-2);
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
        Testing::WindowProbe::PushButton(c.button, true);
        Testing::WindowProbe::PushButton(c.button, false);
        EXPECT_EQ(Read().buttons[c.byte], Down);
        EXPECT_EQ(Read().buttons[c.byte], 0);

        // Held across reads: down in every read until released.
        Testing::WindowProbe::PushButton(c.button, true);
        EXPECT_EQ(Read().buttons[c.byte], Down);
        EXPECT_EQ(Read().buttons[c.byte], Down);
        Testing::WindowProbe::PushButton(c.button, false);
        EXPECT_EQ(Read().buttons[c.byte], 0);

        // Released and pressed again between two reads of a held button: still down.
        Testing::WindowProbe::PushButton(c.button, true);
        EXPECT_EQ(Read().buttons[c.byte], Down);
        Testing::WindowProbe::PushButton(c.button, false);
        Testing::WindowProbe::PushButton(c.button, true);
        EXPECT_EQ(Read().buttons[c.byte], Down);
        Testing::WindowProbe::PushButton(c.button, false);
        DIMOUSESTATE s = Read();
        for (int b = 0; b < 4; ++b) EXPECT_EQ(s.buttons[b], 0) << b;
    }
    // A click taken in by DoEvents is latched just the same.
    Testing::WindowProbe::PushButton(0, true);
    Testing::WindowProbe::PushButton(0, false);
    DoEvents();
    EXPECT_EQ(Read().buttons[0], Down);
}

// The latch on a clock of the test's own. Events at or before the previous read are taken
// in by it; the rest lie between it and the read looked at.
struct LatchCase {
    const char* name;
    uint32_t previousRead;
    std::vector<std::pair<uint32_t, bool>> leftButton;  // (time, down)
    uint32_t read;
    bool down;
};

constexpr uint32_t T = 100000;             // any start: the game has run for a while
constexpr uint32_t Slide = 26 * 17;        // the game-over slide, read by nothing
constexpr uint32_t Clearing = 6 * 17 + 5;  // the swell of a cleared group, read by nothing

TEST_F(WindowMouseTest, AClickCountsOnlyWithinTheFrameBeforeARead) {
    const LatchCase cases[] = {
        {"a click between two reads of the main loop",
         T,
         {{T + 3, true}, {T + 8, false}},
         T + 17,
         true},
        {"a click begun exactly one frame before the read",
         T,
         {{T + 1, true}, {T + 2, false}},
         T + 17,
         true},
        {"a click begun just over a frame before a late read",
         T,
         {{T + 1, true}, {T + 2, false}},
         T + 18,
         false},
        {"a click early in the game-over slide",
         T,
         {{T + 50, true}, {T + 140, false}},
         T + Slide,
         false},
        {"a click in the last frame of the slide",
         T,
         {{T + Slide - 10, true}, {T + Slide - 4, false}},
         T + Slide,
         true},
        {"a click during a clearing", T, {{T + 20, true}, {T + 60, false}}, T + Clearing, false},
        {"two clicks in the slide, the last one in its last frame",
         T,
         {{T + 50, true}, {T + 60, false}, {T + Slide - 9, true}, {T + Slide - 3, false}},
         T + Slide,
         true},
        {"the button held through the slide", T, {{T + 50, true}}, T + Slide, true},
        {"the button held through the slide from before it", T, {{T - 5, true}}, T + Slide, true},
        {"held at the previous read and let go during the slide",
         T,
         {{T - 5, true}, {T + 40, false}},
         T + Slide,
         false},
        {"let go and clicked again in the frame before the read",
         T,
         {{T - 5, true}, {T + 2, false}, {T + 5, true}, {T + 9, false}},
         T + 17,
         true},
        {"a click across the clock's wrap",
         0xFFFFFFF0u,
         {{0xFFFFFFFAu, true}, {2, false}},
         4,
         true},
        {"a click across the clock's wrap, read too late",
         0xFFFFFFF0u,
         {{0xFFFFFFF2u, true}, {2, false}},
         30,
         false},
    };
    for (const LatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t now = c.previousRead - 100;
        Testing::WindowProbe::SetEventClock([&now] { return now; });
        Read();
        bool previousDone = false;
        auto previousRead = [&] {
            now = c.previousRead;
            Read();
            previousDone = true;
        };
        for (const auto& [time, down] : c.leftButton) {
            // Compared as the clock wraps.
            if (!previousDone && static_cast<int32_t>(time - c.previousRead) > 0) previousRead();
            now = time;
            Testing::WindowProbe::PushButton(0, down);
        }
        if (!previousDone) previousRead();
        now = c.read;
        EXPECT_EQ(Read().buttons[0], c.down ? Down : 0);
        // The click counts once; a held button stays down.
        now += 17;
        const bool held = !c.leftButton.empty() && c.leftButton.back().second;
        EXPECT_EQ(Read().buttons[0], held ? Down : 0);
        Testing::WindowProbe::PushButton(0, false);
        Read();
    }
}

// The animations themselves on the window back end: the clock advances one frame at every
// flip, and the player clicks or holds the left button at the flip given.
class WindowAnimationTest : public WindowMouseTest {
  protected:
    void SetUp() override {
        WindowMouseTest::SetUp();
        InitDirectX();
        SetBlackColourKey(*atlasSurface);
        LoadGraphics();
        Testing::WindowProbe::SetEventClock([this] { return now_; });
        Testing::SetFlipHook([this](const DirectDrawSurface7&) {
            now_ += 17;
            if (++flips_ != pressAt_) return;
            Testing::WindowProbe::PushButton(0, true);
            if (click_) {
                now_ += 5;
                Testing::WindowProbe::PushButton(0, false);
            }
        });
    }
    void TearDown() override {
        Testing::SetFlipHook(nullptr);
        WindowMouseTest::TearDown();
    }
    // The left button at the first read after the animation, which starts at the next read.
    bool LeftAfter(const std::function<void()>& animation, int32_t pressAt, bool click) {
        pressAt_ = pressAt;
        click_ = click;
        flips_ = 0;
        Read();
        animation();
        return Read().buttons[0] != 0;
    }

    uint32_t now_ = 5000;
    int32_t flips_ = 0;
    int32_t pressAt_ = 0;
    bool click_ = false;
};

TEST_F(WindowAnimationTest, AClickDuringAnAnimationIsGoneAndAHeldButtonIsDown) {
    auto clearing = [] {
        ParticleList particles{};
        for (int16_t p = 0; p < 5; ++p)
            particles[p] =
                Particle{static_cast<int16_t>(SpriteX(p)), static_cast<int16_t>(SpriteY(p)),
                         static_cast<int16_t>(p + 1), 20};
        AnimateClearing(particles, 5);
    };
    struct Case {
        const char* name;
        std::function<void()> animation;
        int32_t pressAt;  // flip
        bool click;       // let go at once, or held
        bool down;
    };
    const Case cases[] = {
        {"a click at the third frame of the slide", AnimateGameOver, 3, true, false},
        {"a click at the last frame but one of the slide", AnimateGameOver, 25, true, false},
        {"the button held from the third frame of the slide", AnimateGameOver, 3, false, true},
        {"a click while the cleared balls swell", clearing, 2, true, false},
        {"a click while the cleared balls fly off", clearing, 8, true, false},
        {"the button held from the swell on", clearing, 2, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LeftAfter(c.animation, c.pressAt, c.click), c.down);
        Testing::WindowProbe::PushButton(0, false);
        Read();
    }
}

// A click made while the slide's last frame shows counts at the closing wait's first read,
// however long the write of the best score before it takes; one a frame earlier does not.
TEST_F(WindowAnimationTest, AClickAtTheSlidesLastFrameCountsAfterTheBestScoresWrite) {
    pressAt_ = 0;
    AnimateGameOver();
    const int32_t last = flips_;
    for (const uint32_t write : {0u, 40u, 500u}) {
        for (const int32_t at : {last, last - 1}) {
            SCOPED_TRACE("write " + std::to_string(write) + " ms, click at flip " +
                         std::to_string(at) + " of " + std::to_string(last));
            pressAt_ = at;
            click_ = true;
            flips_ = 0;
            Read();
            AnimateGameOver();
            now_ += write;
            EXPECT_EQ(Read().buttons[0], at == last ? Down : 0);
        }
    }
}

// The whole game over: a click made during the slide does not end the wait that follows it.
TEST_F(WindowAnimationTest, AClickDuringTheSlideDoesNotEndTheGame) {
    int32_t reads = 0;
    Testing::SetFaultHook([&](const char* operation, const DirectDrawSurface7*) {
        // The second read of the wait brings the closing click, made just then.
        if (std::string(operation) != "GetDeviceStateMouse" || ++reads != 2) return;
        Testing::WindowProbe::PushButton(0, true);
        Testing::WindowProbe::PushButton(0, false);
    });
    pressAt_ = 4;
    click_ = true;
    EXPECT_EQ(Harness::EndStatus(GameOver), 0);
    Testing::SetFaultHook(nullptr);
    EXPECT_EQ(reads, 2) << "the click made during the slide ended the wait";
}

// The closing wait: a press and a release that come together are taken in before the game
// waits, and the read after the wait sees the click however long the wait was.
TEST_F(WindowMouseTest, AClickWhileTheGameWaitsCountsWhateverTheWait) {
    for (const uint32_t wait : {1u, 17u, 18u, 40u, 5000u}) {
        SCOPED_TRACE(wait);
        uint32_t now = T;
        Testing::WindowProbe::SetEventClock([&now] { return now; });
        Read();
        now = T + 1;
        Testing::WindowProbe::PushButton(0, true);
        Testing::WindowProbe::PushButton(0, false);
        DoEvents();
        WaitForEvent();
        now = T + 1 + wait;
        EXPECT_EQ(Read().buttons[0], Down);
        // Once.
        WaitForEvent();
        now += 17;
        EXPECT_EQ(Read().buttons[0], 0);
    }
}

TEST_F(WindowMouseTest, QuitRequestReadsAsTheRightButtonForever) {
    Testing::WindowProbe::PushMotion(2, 2);
    Testing::WindowProbe::PushQuit();
    DIMOUSESTATE s = Read();
    EXPECT_EQ(s.buttons[1], Down);
    EXPECT_EQ(s.buttons[0], 0);
    EXPECT_EQ(s.lX, 2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Read().buttons[1], Down);
    Testing::WindowProbe::PushButton(1, true);
    Testing::WindowProbe::PushButton(1, false);
    EXPECT_EQ(Read().buttons[1], Down);
    EXPECT_EQ(Read().buttons[1], Down);
}

TEST_F(WindowMouseTest, QuitTakenInByDoEventsIsSeenByTheNextRead) {
    Testing::WindowProbe::PushQuit();
    DoEvents();
    EXPECT_EQ(Read().buttons[1], Down);
}

TEST_F(WindowMouseTest, ResetForgetsTheWindowAndTheMouse) {
    Testing::WindowProbe::PushQuit();
    DoEvents();
    LetGoOfTheWindow();
    InitDirectX();
    EXPECT_EQ(Read().buttons[1], 0);
}

}  // namespace

namespace {

using namespace MainM;
using Testing::WindowProbe::Finger;

// The desktop's pointer on a 640 x 480 window, the picture shown whole: a window point is the
// picture's pixel.
class PlayerHandsTest : public Harness::WindowGameTest {
  protected:
    void SetUp() override {
        Harness::WindowGameTest::SetUp();
        SetMouseMode(MouseMode::Desktop);
        InitDirectX();
        Read();
    }
    void TearDown() override {
        Testing::WindowProbe::DetachPad();
        Harness::WindowGameTest::TearDown();
    }
    static void ExpectMotion(const DIMOUSESTATE& s, int32_t dx, int32_t dy) {
        EXPECT_EQ(s.lX, dx);
        EXPECT_EQ(s.lY, dy);
    }
};

TEST_F(PlayerHandsTest, ATapClicksWhereItLandsAndAFingerMovedMovesTheArrow) {
    Testing::WindowProbe::PushFinger(Finger::Down, 0.5, 0.5);
    Testing::WindowProbe::PushFinger(Finger::Up, 0.5, 0.5);
    DIMOUSESTATE s = Read();
    ExpectMotion(s, 160, 120);  // from (0, 0) to (320, 240)
    EXPECT_EQ(s.buttons[0], Down) << "a tap is a click there";
    EXPECT_EQ(Read().buttons[0], 0);

    Testing::WindowProbe::PushFinger(Finger::Down, 0.25, 0.25);
    Testing::WindowProbe::PushFinger(Finger::Move, 0.75, 0.75);
    s = Read();
    ExpectMotion(s, 80, 60);  // to (480, 360), where the finger is now
    EXPECT_EQ(s.buttons[0], Down) << "the finger still holds the button";
    Testing::WindowProbe::PushFinger(Finger::Up, 0.75, 0.75);
    s = Read();
    ExpectMotion(s, 0, 0);
    EXPECT_EQ(s.buttons[0], 0);
}

// A new game's mouse (another game after the banners) starts its cursor at (0, 0), and the
// desktop's pointer, already over the picture, brings it there with the first read.
TEST_F(PlayerHandsTest, ANewMouseBringsItsCursorToWhereThePointerAlreadyIs) {
    // The window's point over the picture's pixel (100, 202), wherever the picture is.
    const auto a = Testing::ScreenProbe::CurrentPictureArea();
    Testing::WindowProbe::PushPointer(static_cast<int32_t>(a.x + 100.5 * a.width / 640),
                                      static_cast<int32_t>(a.y + 202.5 * a.height / 480));
    ExpectMotion(Read(), 50, 101);
    mouseDevice->Unacquire();
    mouseDevice->Acquire();
    ExpectMotion(Read(), 50, 101);
    ExpectMotion(Read(), 0, 0);
}

TEST_F(PlayerHandsTest, AGamepadStepsFromCellToCellClicksWithAYEndsTheGameAndBackAsksToQuit) {
    uint32_t now = 100000;
    Testing::WindowProbe::SetEventClock([&now] { return now; });
    if (!Testing::WindowProbe::AttachPad()) GTEST_SKIP() << "SDL has no virtual gamepad here";
    DoEvents();  // plugged in during play
    // Each read as the game's loop makes it, the commands done after it.
    auto press = [&now](int32_t button) {
        Testing::WindowProbe::PadButton(button, true);
        DIMOUSESTATE s = Read();
        TakePlayerCommands();
        now += 20;
        Testing::WindowProbe::PadButton(button, false);
        Read();
        TakePlayerCommands();
        now += 20;
        return s;
    };
    // Off the board: to the middle cell's keys' spot (330, 250), clear of its symbol.
    ExpectMotion(press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), 165, 125);
    ExpectMotion(press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), 20, 0);
    ExpectMotion(press(SDL_CONTROLLER_BUTTON_DPAD_UP), 0, -20);
    EXPECT_EQ(press(SDL_CONTROLLER_BUTTON_A).buttons[0], Down);
    EXPECT_EQ(press(SDL_CONTROLLER_BUTTON_B).buttons[0], 0) << "B does nothing";

    // The stick steps at once, again after a while held, and then more often.
    Testing::WindowProbe::PadStick(-32768, 0);
    ExpectMotion(Read(), -20, 0);
    now += 100;
    ExpectMotion(Read(), 0, 0);
    now += 400;
    ExpectMotion(Read(), -20, 0);
    now += 160;
    ExpectMotion(Read(), -20, 0);
    Testing::WindowProbe::PadStick(0, 0);
    now += 1000;
    ExpectMotion(Read(), 0, 0);

    // Y is the right button while it is held: the game ends, and after the banners Y asks for
    // another game, the right button it held let go of.
    Testing::WindowProbe::PadButton(SDL_CONTROLLER_BUTTON_Y, true);
    EXPECT_EQ(Read().buttons[1], Down);
    EXPECT_EQ(Read().buttons[1], Down);
    OfferAnotherGame(true);
    EXPECT_EQ(Read().buttons[1], 0) << "the Y that ended the game leaves at the banners";
    Testing::WindowProbe::PadButton(SDL_CONTROLLER_BUTTON_Y, false);
    EXPECT_EQ(Read().buttons[1], 0);
    EXPECT_FALSE(AnotherGameAsked());
    press(SDL_CONTROLLER_BUTTON_Y);
    EXPECT_TRUE(AnotherGameAsked());
    OfferAnotherGame(false);

    // Back asks; a second Back within two seconds ends the game as the window's close does.
    EXPECT_EQ(press(SDL_CONTROLLER_BUTTON_BACK).buttons[1], 0);
    EXPECT_EQ(press(SDL_CONTROLLER_BUTTON_BACK).buttons[1], 0);
    EXPECT_EQ(Read().buttons[1], Down);
}

}  // namespace
