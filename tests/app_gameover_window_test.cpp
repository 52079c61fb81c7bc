// SPDX-License-Identifier: MIT
// app_gameover_window_test.cpp -- game over on the window back end: the wait for the closing click
// sleeps between its reads; Enter after the banners starts another game, and the click still leaves
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>

#include "app/gameover.h"
#include "app/main.h"
#include "model/mainm.h"
#include "platform/dinput.h"
#include "platform/error.h"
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
    EXPECT_EQ(Harness::FileText("hdat.dat").value_or(""), "12\n");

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
