// SPDX-License-Identifier: MIT
// harness.h -- a fresh game for every test: state, platform, generator, working folder
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/dinput.h"
#include "tests/scripted.h"

namespace Harness {

// The committed data folder (images/ and wavs/).
std::string DataDir();

// Game state zero, platform reset to a fresh process on its back end, the generator
// back to its own source, and a new empty working folder entered. withData
// links images/ and wavs/ from the committed data into it.
void FreshProcess(bool withData = true);
// The working folder of the current test.
const std::string& WorkDir();

// InitDirectX and the atlas key, as start-up steps 3 and 4 do.
void InitDisplay();
// InitDisplay then LoadGraphics from the committed pictures.
void InitDisplayAndGraphics();

// A file's whole text, or nothing when it is not a regular file; and a file written whole.
std::optional<std::string> FileText(const std::string& name);
void WriteFile(const std::string& name, const std::string& text);

// Sets an environment variable, or removes it when value is null, where both the game and SDL
// read it.
void SetEnvironment(const char* name, const char* value);

// A path as the game's messages write it: with '\\' between the names on Windows.
std::string Shown(const std::string& path);
// Whether a file in the save folder is the one its lock is taken on: Windows locks files, not
// folders, and the game leaves that hidden file for the next game.
bool IsFolderLock(const std::string& name);
// Makes `to` a link to the folder `from` (a copy of it on Windows, which has no links).
void LinkFolder(const std::string& from, const std::string& to);

DIMOUSESTATE Mouse(int32_t dx, int32_t dy, bool left = false, bool right = false);
// The middle of the board's cell, where a test puts the game's cursor to point at it.
int32_t CellMiddleX(int32_t cell);
int32_t CellMiddleY(int32_t cell);
// The read that brings the game's cursor from where it stands to the middle of the cell (no
// motion when cell is -1), with the buttons given.
DIMOUSESTATE MouseToCell(int32_t cell, bool left = false, bool right = false);

// A fixture that gives each test a fresh process.
class GameTest : public ::testing::Test {
  protected:
    void SetUp() override { FreshProcess(); }
    void TearDown() override;
};

// The fixture of the window back end's own tests: a fresh process on SDL's dummy video driver
// (a test may name another before its window), and after each test the window, SDL's video
// and the sound device let go of.
class WindowGameTest : public GameTest {
  protected:
    void SetUp() override;
    void TearDown() override;
    // ReleaseDirectX and a fresh platform: SDL lets go of the display server.
    static void LetGoOfTheWindow();
    // One read of the game's mouse.
    static DIMOUSESTATE Read();
};

}  // namespace Harness
