// SPDX-License-Identifier: MIT
// session.cpp -- the running session: made by the program with its back end, let go of with it
#include "platform/session.h"

#include <memory>
#include <utility>

#include "platform/common/state.h"
#include "platform/error.h"

namespace Platform {

Session::Session(std::unique_ptr<Backend> backend, FaultInjector* faults, FlipWatcher* flips)
    : state_(std::make_unique<CommonState>()) {
    if (runningSession) throw PelloranError("the platform is started already");
    if (!backend) throw PelloranError("the platform needs a back end");
    const BackendDevices devices = backend->Devices();
    if (!devices.screen || !devices.sound || !devices.mouse || !devices.window)
        throw PelloranError("the platform's back end lacks a device");
    state_->screen = devices.screen;
    state_->sound = devices.sound;
    state_->mouse = devices.mouse;
    state_->window = devices.window;
    state_->player = devices.player;
    state_->backend = std::move(backend);
    state_->faults = faults;
    state_->flipWatcher = flips;
    runningSession = state_.get();
}

Session::~Session() {
    runningSession = nullptr;
}

}  // namespace Platform
