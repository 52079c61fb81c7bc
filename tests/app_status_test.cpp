// SPDX-License-Identifier: MIT
// app_status_test.cpp -- the status lines: one a frame, the phase of each, the board, and none off
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/main.h"
#include "app/status.h"
#include "model/mainm.h"
#include "platform/error.h"
#include "platform/testing/testing.h"
#include "tests/harness.h"

using namespace MainM;
using Harness::Mouse;
using Harness::Pick;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The text of field name in a status line: "rest" for "phase", "12" for "frame".
std::string Field(const std::string& line, const std::string& name) {
    const std::string key = "\"" + name + "\": ";
    const size_t at = line.find(key);
    if (at == std::string::npos) return "";
    size_t from = at + key.size(), to = line.find_first_of(",}", from);
    if (line[from] == '[') to = line.find(']', from) + 1;
    if (line[from] == '"') return line.substr(from + 1, line.find('"', from + 1) - from - 1);
    return line.substr(from, to - from);
}

class StatusTest : public Harness::GameTest {
  protected:
    void TearDown() override {
        StopStatus();
        Testing::SetFlipHook(nullptr);
        Harness::GameTest::TearDown();
    }
    // One turn of the main loop whose read puts the hot spot in the middle of cell (nowhere
    // when -1), the left button down.
    void Click(int cell) {
        Testing::AddMouseRead(Harness::MouseToCell(cell, cell >= 0));
        MainLoopStep();
    }
    // A short whole game: three balls of colour 1 on row 0's colour, one of them rolled from
    // cell 40 to cell 2 in six steps; the two balls after it complete row 0's five, which
    // clear; a turn at rest, the right button, the banners and the closing click.
    void PlayShortGame() {
        std::vector<double> draws;
        for (int i = 0; i < 81; ++i) draws.push_back(Pick(i < 9 ? 0 : 4, 7));
        draws.insert(draws.end(),
                     {Pick(0, 81), Pick(0, 8), Pick(0, 80), Pick(0, 8), Pick(38, 79), Pick(0, 8)});
        draws.insert(draws.end(), {Pick(0, 78), Pick(0, 8), Pick(0, 77), Pick(0, 8)});
        for (int j = 0; j < 5; ++j) draws.insert(draws.end(), {Pick(3, 4), Pick(j + 1, 7)});
        draws.insert(draws.end(), 30, Pick(5, 10));
        Harness::ScriptRandom(draws);
        StartUp();
        Click(40);
        Click(2);
        for (int k = 0; k < 6; ++k) Click(-1);
        Click(-1);
        Testing::AddMouseRead(Mouse(0, 0, false, true));
        Testing::AddMouseRead(Mouse(0, 0, true));
        EXPECT_EQ(Harness::EndStatus(MainLoopStep), 0);
    }
};

// Every frame has its line, numbered as the frames are, with the phase the game was in; the
// wait for the closing click adds one line of its own, numbered as the last frame.
TEST_F(StatusTest, EveryFrameHasItsPhase) {
    ReportStatus("status.txt", false, TurnsTaken);
    PlayShortGame();
    const std::vector<std::string> lines = Lines(Harness::FileText("status.txt").value_or(""));
    ASSERT_FALSE(lines.empty());

    struct Run {
        std::string phase;
        size_t frames;
    };
    // Start-up's two frames and the turn that selects; the click on cell 2 and the five
    // turns after it roll the ball; the turn it arrives in spawns, clears (six frames of
    // swelling, six of flying) and ends at rest; a turn at rest; game over.
    const std::vector<Run> expected = {{"rest", 3}, {"rolling", 6},  {"clearing", 12},
                                       {"rest", 2}, {"banners", 26}, {"click", 1}};
    std::vector<Run> seen;
    for (const std::string& line : lines) {
        const std::string phase = Field(line, "phase");
        if (seen.empty() || seen.back().phase != phase) seen.push_back({phase, 0});
        ++seen.back().frames;
    }
    ASSERT_EQ(seen.size(), expected.size()) << lines.back();
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(seen[k].phase, expected[k].phase) << "run " << k;
        EXPECT_EQ(seen[k].frames, expected[k].frames) << seen[k].phase;
    }
    for (size_t k = 0; k + 1 < lines.size(); ++k)
        EXPECT_EQ(Field(lines[k], "frame"), std::to_string(k + 1)) << lines[k];
    EXPECT_EQ(Field(lines.back(), "frame"), Field(lines[lines.size() - 2], "frame"));

    // The board as each frame shows it: the roll's first step leaves cell 40, the clearing's
    // first frame has taken row 0's balls off and scored them.
    EXPECT_EQ(Field(lines[2], "ball").substr(0, 7), "[1, 1, ");
    EXPECT_EQ(Field(lines[3], "selectedIndex"), "40");
    EXPECT_EQ(Field(lines[3], "moving"), "-1");
    const std::string clearing = lines[9];
    EXPECT_EQ(Field(clearing, "ball").substr(0, 16), "[0, 0, 0, 0, 0, ");
    EXPECT_EQ(Field(clearing, "score"), "15");
    EXPECT_EQ(Field(lines.back(), "cursor"), "[240, 80]");
    // Turns as the replay runner counts its states: none in start-up's frames, the first
    // selects, the eighth brings the ball in and clears, the right button's is the tenth.
    EXPECT_EQ(Field(lines[1], "turn"), "0");
    EXPECT_EQ(Field(lines[2], "turn"), "1");
    EXPECT_EQ(Field(clearing, "turn"), "8");
    EXPECT_EQ(
        lines.back().rfind("{\"frame\": 49, \"turn\": 10, \"phase\": \"click\", \"ball\": [0, ", 0),
        0u)
        << lines.back();
}

// The lines only watch: a game with them shows the very frames of a game without, and
// without them nothing is written at all.
TEST_F(StatusTest, TheLinesChangeNoFrame) {
    auto framesOf = [this](bool withStatus) {
        Harness::FreshProcess();
        std::vector<uint64_t> frames;
        Testing::SetFlipHook([&frames](const DirectDrawSurface7& front) {
            uint64_t hash = 1469598103934665603u;
            const uint16_t* pixels = front.ReadPixels();
            for (int32_t y = 0; y < front.Height(); ++y)
                for (int32_t x = 0; x < front.Width(); ++x)
                    hash = (hash ^ pixels[y * front.PitchPixels() + x]) * 1099511628211u;
            frames.push_back(hash);
        });
        if (withStatus) ReportStatus("status.txt", false, TurnsTaken);
        PlayShortGame();
        StopStatus();
        Testing::SetFlipHook(nullptr);
        EXPECT_EQ(fs::exists("status.txt"), withStatus);
        EXPECT_EQ(Lines(Harness::FileText("status.txt").value_or("")).size(),
                  withStatus ? frames.size() + 1 : 0);
        return frames;
    };
    const std::vector<uint64_t> with = framesOf(true);
    const std::vector<uint64_t> without = framesOf(false);
    ASSERT_EQ(with.size(), 49u);
    EXPECT_EQ(with, without);
}

// The file is the player's: one already there is kept unless told; a write that fails ends
// the lines with one word on stderr and the game plays on.
TEST_F(StatusTest, AFileThereIsKeptAndAFailedWriteIsToldOnce) {
    Harness::WriteFile("old.txt", "mine\n");
    try {
        ReportStatus("old.txt", false, TurnsTaken);
        ADD_FAILURE() << "an existing file was taken";
    } catch (const PelloranError& e) {
        EXPECT_STREQ(e.what(),
                     "the status file old.txt is there already: give --force to write over it");
    }
    EXPECT_EQ(Harness::FileText("old.txt"), "mine\n");
    ReportStatus("old.txt", true, TurnsTaken);
    StatusWaitsForClick();
    const std::vector<std::string> written = Lines(Harness::FileText("old.txt").value_or(""));
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(Field(written[0], "frame"), "0");
    EXPECT_EQ(Field(written[0], "phase"), "click");

    // The first write of all is the first frame's line: it fails as a full disk fails, and the
    // game plays on without the lines, its best score written.
    ReportStatus("full.txt", true, TurnsTaken);
    bool failed = false;
    Testing::SetFailHook([&](const char* call) {
        if (failed || std::string(call) != "write") return false;
        failed = true;
        return true;
    });
    ::testing::internal::CaptureStderr();
    PlayShortGame();
    Testing::SetFailHook(nullptr);
    EXPECT_EQ(
        ::testing::internal::GetCapturedStderr(),
        "pelloran: the status lines full.txt stop here: " + std::string(std::strerror(EIO)) + "\n");
    EXPECT_EQ(Harness::FileText("full.txt"), "");
}

}  // namespace
