// SPDX-License-Identifier: MIT
// app_gameover_window_test.cpp -- game over on the window back end: the wait for the closing click
// sleeps between its reads; Enter after the banners starts another game, and the click still
// leaves; a game on the pad alone; the greeting of a newcomer until the first move
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "app/gameover.h"
#include "app/main.h"
#include "app/notices.h"
#include "model/mainm.h"
#include "platform/dinput.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/system.h"
#include "platform/testing/testing.h"
#include "render/directx.h"
#include "tests/harness.h"

namespace {

using namespace MainM;

class WaitForClickTest : public Harness::WindowGameTest {
  protected:
    void SetUp() override {
        Harness::WindowGameTest::SetUp();
        InitDirectX();
    }
    void TearDown() override {
        SetMouseReadHook(nullptr);
        Harness::WindowGameTest::TearDown();
    }
};

// Without an event the wait between two reads lasts a frame (16 ms). A wait that polled would
// read the mouse as fast as the processor goes: the same number of reads in a moment.
TEST_F(WaitForClickTest, EachReadWithoutAClickIsFollowedByAFramesSleep) {
    constexpr int32_t Reads = 40;
    int32_t reads = 0;
    SetMouseReadHook([&reads](const DIMOUSESTATE&) {
        if (++reads == Reads - 1) Testing::WindowProbe::PushButton(0, true);
    });
    const auto start = std::chrono::steady_clock::now();
    WaitForClick();
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(reads, Reads);
    // The 38 waits that no event cut short take 38 x 16 ms = 608 ms at least (a busy machine
    // only makes them longer); polling would take a few milliseconds per read.
    EXPECT_GE(waited, std::chrono::milliseconds(400))
        << "the wait polled the mouse instead of sleeping";
}

}  // namespace

namespace {

using namespace MainM;

class AnotherGameTest : public Harness::WindowGameTest {
  protected:
    void SetUp() override {
        Harness::WindowGameTest::SetUp();
        GiveOutwardCalls(GameOutward);
        Harness::InitDisplayAndGraphics();
    }
    void TearDown() override {
        SetMouseReadHook(nullptr);
        Harness::WindowGameTest::TearDown();
    }
    // From the third read of the closing wait on, the player does this once.
    void AtTheWait(std::function<void()> what) {
        reads_ = 0;
        SetMouseReadHook([this, what](const DIMOUSESTATE&) {
            if (++reads_ == 3) what();
        });
    }
    int32_t reads_ = 0;
};

TEST_F(AnotherGameTest, EnterAfterTheBannersStartsAFreshGameWithTheBestScoreAndAClickStillLeaves) {
    score = 12;
    hiScore = 5;
    ballCount = 40;
    selected = True;
    cursorX = 300;
    AtTheWait([] { Testing::WindowProbe::PushKey(Testing::WindowProbe::Key::Enter); });
    EXPECT_THROW(GameOver(), AnotherGame) << "Enter is no click while another game is offered";
    EXPECT_EQ(Harness::FileText(BestScoreFile).value_or(""), "12\n");

    StartAnotherGame();
    EXPECT_EQ(hiScore, 12);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(ballCount, 3);
    EXPECT_EQ(selected, False);
    EXPECT_EQ(cursorX, 0);
    EXPECT_EQ(cursorY, 0);
    EXPECT_TRUE(DisplayIsUp()) << "the same window goes on";

    // The second game's end: the click leaves, as ever, with status 0.
    AtTheWait([] { Testing::WindowProbe::PushButton(0, true); });
    try {
        GameOver();
        ADD_FAILURE() << "game over returned";
    } catch (const ProcessEnd& end) {
        EXPECT_EQ(end.status, 0);
    }
}

}  // namespace

namespace {

using namespace MainM;

class PlayerGameTest : public AnotherGameTest {};

// PadA and PadY.
constexpr int32_t PadA = 0, PadY = 3;

// A pad alone plays a game, ends it, sees the banners and plays again: Y ends it as the right
// button does, and after the banners A (or Y) starts another game instead of leaving.
TEST_F(PlayerGameTest, APadAloneEndsTheGameWithYAndPlaysAgainWithA) {
    if (!Testing::WindowProbe::AttachPad()) GTEST_SKIP() << "SDL has no virtual gamepad here";
    DoEvents();
    score = 9;
    Testing::WindowProbe::PadButton(PadY, true);
    AtTheWait([] {
        Testing::WindowProbe::PadButton(PadY, false);
        Testing::WindowProbe::PadButton(PadA, true);
    });
    EXPECT_THROW(MainLoopStep(), AnotherGame) << "Y held through the banners is no leaving";
    EXPECT_EQ(Harness::FileText(BestScoreFile).value_or(""), "9\n");
    Testing::WindowProbe::PadButton(PadA, false);
    StartAnotherGame();
    EXPECT_EQ(score, 0);
    EXPECT_EQ(ballCount, 3);
    Testing::WindowProbe::DetachPad();
}

// Until the player has made a move the game greets them at every start; the first move ends the
// greeting and the settings file remembers it, so that the next start says nothing. Older files
// without the line read as a newcomer's.
TEST_F(PlayerGameTest, ANewcomerIsGreetedUntilTheFirstMoveWhichTheSettingsRemember) {
    const std::string path = Harness::WorkDir() + "/config/pelloran/pelloran.conf";
    LetGoOfTheWindow();
    KeepSettings(path, ReadSettings(path));
    StartUp();
    EXPECT_EQ(Testing::WindowProbe::NoticeShowing(), GreetingNotice);
    for (int16_t k = 0; k < BoardCells; ++k) Board[k].ball = 0;
    Board[0].ball = 1;
    PlayMouseReads({Harness::Mouse(70, 30, true), Harness::Mouse(0, 0), Harness::Mouse(0, 0),
                    Harness::Mouse(20, 0, true)});
    for (int i = 0; i < 3; ++i) MainLoopStep();
    EXPECT_EQ(Testing::WindowProbe::NoticeShowing(), GreetingNotice) << "a selection is no move";
    MainLoopStep();
    EXPECT_EQ(moving, True);
    EXPECT_EQ(Testing::WindowProbe::NoticeShowing(), "") << "the move ends the greeting";
    const std::string written = Harness::FileText(path).value_or("");
    EXPECT_NE(written.find("\nplayed=yes\n"), std::string::npos) << written;

    LetGoOfTheWindow();
    KeepSettings(path, ReadSettings(path));
    StartUp();
    EXPECT_EQ(Testing::WindowProbe::NoticeShowing(), "") << "greeted at the second start";
}

}  // namespace
