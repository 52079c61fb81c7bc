// SPDX-License-Identifier: MIT
// mouse.cpp -- our DirectInput mouse: the device, the player's reads from the back end, the one
// queue of scripted reads
#include <deque>
#include <functional>
#include <string>
#include <utility>

#include "platform/backend.h"
#include "platform/common/failure.h"
#include "platform/common/state.h"
#include "platform/dinput.h"
#include "platform/error.h"

void DirectInputDevice8::SetCommonDataFormat(int32_t format) {
    Platform::CheckFault("SetCommonDataFormat", nullptr);
    if (format != DIFORMAT_MOUSE)
        throw PelloranError("SetCommonDataFormat: unsupported format " + std::to_string(format));
    format_ = format;
}

void DirectInputDevice8::SetCooperativeLevel(int32_t windowHandle, int32_t flags) {
    (void)flags;  // the mouse is always ours alone while the window has it
    const Platform::CommonState& session = Platform::Running("SetCooperativeLevel");
    Platform::CheckFault("SetCooperativeLevel", nullptr);
    if (windowHandle == 0 || windowHandle != session.display.handle)
        throw PelloranError("SetCooperativeLevel: no such window " + std::to_string(windowHandle));
}

void DirectInputDevice8::Acquire() {
    Platform::CheckFault("Acquire", nullptr);
    Platform::CommonState& session = Platform::Running("Acquire");
    if (format_ != DIFORMAT_MOUSE) throw PelloranError("Acquire: no data format set");
    acquired_ = true;
    session.backend->Acquire();
}

void DirectInputDevice8::Unacquire() {
    Platform::CheckFault("Unacquire", nullptr);
    acquired_ = false;
}

void DirectInputDevice8::GetDeviceStateMouse(DIMOUSESTATE& state) {
    Platform::CommonState& session = Platform::Running("GetDeviceStateMouse");
    Platform::CheckFault("GetDeviceStateMouse", nullptr);
    if (!acquired_) throw PelloranError("GetDeviceStateMouse: the mouse is not acquired");
    std::deque<DIMOUSESTATE>& script = session.reads.script;
    DIMOUSESTATE player{};
    bool closing = false;
    const bool hasPlayer = session.backend->GetDeviceStateMouse(player, closing);
    // While a replay plays, the player's mouse is not heard; closing the window still is, and
    // ends the replay there. Without a player the script is all there is: when it runs out, so
    // does the run.
    if (closing) script.clear();
    const bool fromPlayer = script.empty();
    if (!fromPlayer) {
        state = script.front();
        script.pop_front();
    } else if (!hasPlayer) {
        throw ReadsExhausted{};
    } else {
        state = player;
    }
    session.mouse->HandRead(state, fromPlayer);
    if (session.reads.readHook) session.reads.readHook(state);
}

void SetMouseReadHook(std::function<void(const DIMOUSESTATE& read)> hook) {
    Platform::Running("SetMouseReadHook").reads.readHook = std::move(hook);
}

void PlayMouseReads(std::deque<DIMOUSESTATE> reads) {
    Platform::Running("PlayMouseReads").reads.script = std::move(reads);
}

void SetBoardPlace(const BoardPlace& board) {
    Platform::Running("SetBoardPlace").mouse->SetBoardPlace(board);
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
