// SPDX-License-Identifier: MIT
// backend.cpp -- the headless back end: the game's surfaces in memory and no window; a flip only
// swaps, the mouse plays the scripted reads alone, sounds are recorded by name
#include <memory>
#include <string>

#include "platform/headless.h"

namespace Platform {

namespace {

// The window's handle, as the window back end's would be: never 0.
constexpr int32_t WindowHandle = 1;

}  // namespace

int32_t HeadlessBackend::OpenWindow(const std::string& caption) {
    (void)caption;
    return WindowHandle;
}

bool HeadlessBackend::ReadPlayerMouse(DIMOUSESTATE& state, bool& closing) {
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
