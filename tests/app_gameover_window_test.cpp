// SPDX-License-Identifier: MIT
// app_gameover_window_test.cpp -- game over on the window back end: the wait for the closing click
// sleeps between its reads
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "app/gameover.h"
#include "model/mainm.h"
#include "platform/dinput.h"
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
