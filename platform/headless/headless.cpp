// SPDX-License-Identifier: MIT
// headless.cpp -- the headless back end: the game's surfaces in memory and no window; a flip only
// swaps and counts, the mouse plays a scripted list of reads, sounds are recorded by name
#include "platform/headless.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/error.h"
#include "platform/failure.h"
#include "platform/sound.h"

namespace {

// The window's handle, as the window back end's would be: never 0.
constexpr int32_t WindowHandle = 1;

std::vector<std::string> sounds;

}  // namespace

namespace Platform {

int32_t OpenWindow(const std::string& caption) {
    (void)caption;
    return WindowHandle;
}

void HideWindow() {}

void ChangeWindowed(bool windowed) {
    (void)windowed;
}

void ChangeScaling(Scaling scaling) {
    (void)scaling;
}

void ChangeMouseMode(MouseMode mode) {
    (void)mode;
}

void MouseAcquired() {}

void ShowDisplay(int32_t width, int32_t height) {
    (void)width;
    (void)height;
}

void HideDisplay() {}

bool RepaintScreen() {
    return true;
}

void PresentIfPrimary(DirectDrawSurface7& surface, const char* operation, bool throwOnFail) {
    (void)surface;
    (void)operation;
    (void)throwOnFail;
}

void FinishVisibleDrawing(const char* operation) {
    (void)operation;
}

void ShowFlippedFrame(DirectDrawSurface7& front) {
    NoteFlip(front);
}

void ForgetPrimary(const DirectDrawSurface7& surface) {
    (void)surface;
}

void TakeEvents() {}

void AwaitEvent() {}

// The script is all there is: when it runs out, so does the run.
void ReadMouse(DIMOUSESTATE& state) {
    std::deque<DIMOUSESTATE>& script = MouseScript();
    if (script.empty()) throw ReadsExhausted{};
    state = script.front();
    script.pop_front();
}

void ShowErrorBox(const std::string& message) {
    (void)message;
}

void ResetBackend() {
    sounds.clear();
}

}  // namespace Platform

int32_t sndPlaySoundA(const char* fileName, int32_t flags) {
    (void)flags;
    if (Platform::FaultDue("sndPlaySoundA", nullptr)) return 0;
    if (fileName) sounds.emplace_back(fileName);
    return 1;
}

namespace Headless {

void SetMouseScript(std::deque<DIMOUSESTATE> reads) {
    Platform::MouseScript() = std::move(reads);
}

void AddMouseRead(const DIMOUSESTATE& read) {
    Platform::MouseScript().push_back(read);
}

size_t MouseReadsLeft() {
    return Platform::MouseScript().size();
}

const std::vector<std::string>& Sounds() {
    return sounds;
}

void ClearSounds() {
    sounds.clear();
}

}  // namespace Headless
