// SPDX-License-Identifier: MIT
// hooks.cpp -- the tests' hooks on either back end: a fresh process, faults, flips and counts
#include "platform/hooks.h"

#include <functional>
#include <utility>

#include "platform/backend.h"
#include "platform/draw/draw.h"
#include "platform/files/kept.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "platform/testing.h"

namespace TestHooks {

void Reset() {
    Platform::ResetBackend();
    Platform::ResetDisplay();
    Platform::ResetMouse();
    SetGameFolders({});
    Platform::ResetRecipes();
    Platform::ResetCounts();
    Platform::hooks = Platform::Hooks{};
    SetSoundLevel(SoundLevel{});
    Platform::ResetSettings();
}

void SetFlipHook(std::function<void(DirectDrawSurface7& front)> hook) {
    Platform::hooks.flip = std::move(hook);
}

uint64_t FlipCount() {
    return FramesFlipped();
}

uint64_t EventCount() {
    return Platform::EventsTaken();
}

uint64_t DrawingCallsRun() {
    return Platform::DrawingCallsRun();
}

void SetFaultHook(
    std::function<void(const char* operation, const DirectDrawSurface7* surface)> hook) {
    Platform::hooks.fault = std::move(hook);
}

void SetFailHook(std::function<bool(const char* operation)> hook) {
    Platform::hooks.fail = std::move(hook);
}

}  // namespace TestHooks
