// SPDX-License-Identifier: MIT
// headless.cpp -- the headless back end: the game's surfaces in memory and no window; a flip only
// swaps, the mouse plays the scripted reads alone, sounds are recorded by name
#include "platform/headless.h"

#include <memory>
#include <string>

namespace Platform {

namespace {

// The window's handle, as the window back end's would be: never 0.
constexpr int32_t WindowHandle = 1;

}  // namespace

int32_t HeadlessBackend::CreateGameWindow(const std::string& caption) {
    (void)caption;
    return WindowHandle;
}

bool HeadlessBackend::GetDeviceStateMouse(DIMOUSESTATE& state, bool& closing) {
    state = DIMOUSESTATE{};
    closing = false;
    return false;
}

bool HeadlessBackend::PlaySound(const char* gameFileName) {
    if (gameFileName) sounds.emplace_back(gameFileName);
    return true;
}

std::unique_ptr<Backend> MakeHeadlessBackend() {
    return std::make_unique<HeadlessBackend>();
}

}  // namespace Platform
