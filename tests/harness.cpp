// SPDX-License-Identifier: MIT
// harness.cpp -- a fresh game for every test
#include "tests/harness.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/commands.h"
#include "app/hiscore.h"
#include "app/main.h"
#include "model/mainm.h"
#include "model/random.h"
#include "platform/testing/testing.h"
#include "render/atlas.h"
#include "render/directx.h"

namespace fs = std::filesystem;

namespace Harness {

namespace {
// Names the folder that FreshProcess last entered; GameTest::TearDown deletes that folder and then
// its parent, so the two must agree on the layout.
std::string workDir;
}  // namespace

std::string DataDir() {
    return std::string(PELLORAN_SOURCE_DIR) + "/data";
}

const std::string& WorkDir() {
    return workDir;
}

void FreshProcess(bool withData) {
    MainM::ReleaseDirectX();
    Testing::Reset();
    MainM::ResetGameState();
    MainM::ForgetCommands();
    // As start-up hands them: a test may run a rule before StartUp, or without it.
    MainM::GiveOutwardCalls(MainM::GameOutward);
    MainM::SetRandomSource(nullptr);
    MainM::ResetRandom();
    MainM::SeedRandom(12345.0);
    MainM::KeepHiScoreInMemory(std::nullopt);

    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
    for (char& c : name)
        if (c == '/') c = '_';
    fs::path dir = fs::temp_directory_path() / ("pelloran-test-" + std::to_string(getpid())) / name;
    // Out of the last test's folder first: Windows removes no folder a program is in.
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (withData) {
        LinkFolder(DataDir() + "/images", (dir / "images").string());
        LinkFolder(DataDir() + "/wavs", (dir / "wavs").string());
    }
    fs::current_path(dir);
    // With '/' between the names on Windows too, as the game writes its paths.
    workDir = dir.generic_string();
}

void InitDisplay() {
    MainM::InitDirectX();
    MainM::SetBlackColourKey(*MainM::atlasSurface);
}

void InitDisplayAndGraphics() {
    InitDisplay();
    MainM::LoadGraphics();
}

DIMOUSESTATE Mouse(int32_t dx, int32_t dy, bool left, bool right) {
    DIMOUSESTATE s{};
    s.lX = dx;
    s.lY = dy;
    // DirectInput marks a pressed button by the high bit of its byte.
    s.buttons[0] = left ? 0x80 : 0;
    s.buttons[1] = right ? 0x80 : 0;
    return s;
}

int32_t CellMiddleX(int32_t cell) {
    return MainM::GridSquareLeft(cell) + MainM::CellSize / 2;
}

int32_t CellMiddleY(int32_t cell) {
    return MainM::GridSquareTop(cell) + MainM::CellSize / 2;
}

DIMOUSESTATE MouseToCell(int32_t cell, bool left, bool right) {
    if (cell < 0) return Mouse(0, 0, left, right);
    return Mouse((CellMiddleX(cell) - MainM::cursorX) / CursorStep,
                 (CellMiddleY(cell) - MainM::cursorY) / CursorStep, left, right);
}

void SetEnvironment(const char* name, const char* value) {
#ifdef _WIN32
    // The C runtime's copy and the system's (SDL's) at once, in UTF-16 as the game reads it; an
    // empty value removes it.
    const auto wide = [](const char* text) { return fs::u8path(text).wstring(); };
    _wputenv_s(wide(name).c_str(), wide(value ? value : "").c_str());
#else
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
#endif
}

std::string Shown(const std::string& path) {
    return fs::path(path).make_preferred().string();
}

bool IsFolderLock(const std::string& name) {
#ifdef _WIN32
    return name == "pelloran.lock";
#else
    (void)name;
    return false;
#endif
}

void LinkFolder(const std::string& from, const std::string& to) {
#ifdef _WIN32
    fs::copy(fs::u8path(from), fs::u8path(to), fs::copy_options::recursive);
#else
    fs::create_directory_symlink(from, to);
#endif
}

void WindowGameTest::SetUp() {
    GameTest::SetUp();
    SetEnvironment("SDL_VIDEODRIVER", "dummy");
}

void WindowGameTest::TearDown() {
    LetGoOfTheWindow();
    GameTest::TearDown();
}

void WindowGameTest::LetGoOfTheWindow() {
    MainM::ReleaseDirectX();
    Testing::Reset();
}

DIMOUSESTATE WindowGameTest::Read() {
    DIMOUSESTATE s{};
    MainM::mouseDevice->GetDeviceStateMouse(s);
    return s;
}

void GameTest::TearDown() {
    MainM::ReleaseDirectX();
    MainM::SetRandomSource(nullptr);
    std::error_code ec;
    // The folder is left before it is deleted, and the error codes keep a failed cleanup from
    // throwing out of the teardown.
    fs::current_path(fs::temp_directory_path(), ec);
    fs::remove_all(workDir, ec);
    // The per-process folder goes once its last test folder has gone.
    fs::remove(fs::path(workDir).parent_path(), ec);
}

std::optional<std::string> FileText(const std::string& name) {
    // A missing file and a folder both give nothing, while an empty file gives an empty string.
    if (!std::filesystem::is_regular_file(name)) return std::nullopt;
    std::ifstream file(name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), {});
}

void WriteFile(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text can be read back as
    // soon as the function returns.
    std::ofstream(name, std::ios::binary) << text;
}

}  // namespace Harness
