// SPDX-License-Identifier: MIT
// input.cpp -- our DirectInput mouse: the device, its reads from the back end, scripted reads
#include <deque>
#include <functional>
#include <string>
#include <utility>

#include "platform/backend.h"
#include "platform/dinput.h"
#include "platform/error.h"
#include "platform/failure.h"

namespace {

// On the headless back end, every read; on the window back end, the reads of a replay, played
// before the player's mouse takes over.
std::deque<DIMOUSESTATE> script;
std::function<void(const DIMOUSESTATE&)> readHook;

}  // namespace

void DirectInputDevice8::SetCommonDataFormat(int32_t format) {
    Platform::CheckFault("SetCommonDataFormat", nullptr);
    if (format != DIFORMAT_MOUSE)
        throw PelloranError("SetCommonDataFormat: unsupported format " + std::to_string(format));
    format_ = format;
}

void DirectInputDevice8::SetCooperativeLevel(int32_t windowHandle, int32_t flags) {
    (void)flags;  // the mouse is always ours alone while the window has it
    Platform::CheckFault("SetCooperativeLevel", nullptr);
    if (windowHandle == 0 || windowHandle != Platform::GameWindowHandle())
        throw PelloranError("SetCooperativeLevel: no such window " + std::to_string(windowHandle));
}

void DirectInputDevice8::Acquire() {
    Platform::CheckFault("Acquire", nullptr);
    if (format_ != DIFORMAT_MOUSE) throw PelloranError("Acquire: no data format set");
    acquired_ = true;
    Platform::MouseAcquired();
}

void DirectInputDevice8::Unacquire() {
    Platform::CheckFault("Unacquire", nullptr);
    acquired_ = false;
}

void DirectInputDevice8::GetDeviceStateMouse(DIMOUSESTATE& state) {
    Platform::CheckFault("GetDeviceStateMouse", nullptr);
    if (!acquired_) throw PelloranError("GetDeviceStateMouse: the mouse is not acquired");
    Platform::ReadMouse(state);
    if (readHook) readHook(state);
}

void SetMouseReadHook(std::function<void(const DIMOUSESTATE& read)> hook) {
    readHook = std::move(hook);
}

void PlayMouseReads(std::deque<DIMOUSESTATE> reads) {
    script = std::move(reads);
}

std::unique_ptr<DirectInputDevice8> DirectInput8::CreateDevice(const std::string& guid) {
    Platform::CheckFault("CreateDevice", nullptr);
    if (guid != "GUID_SysMouse") throw PelloranError("CreateDevice: no device " + guid);
    return std::make_unique<DirectInputDevice8>();
}

std::unique_ptr<DirectInput8> DirectInputCreate() {
    Platform::CheckFault("DirectInputCreate", nullptr);
    return std::make_unique<DirectInput8>();
}

namespace Platform {

std::deque<DIMOUSESTATE>& MouseScript() {
    return script;
}

void ResetMouse() {
    script.clear();
    readHook = nullptr;
}

}  // namespace Platform
