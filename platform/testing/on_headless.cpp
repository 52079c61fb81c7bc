// SPDX-License-Identifier: MIT
// on_headless.cpp -- the tests and benchmarks of the headless back end make their sessions on it
#include "platform/headless.h"
#include "platform/testing/session.h"

std::unique_ptr<Platform::Backend> Testing::MakeBackend(TestClock& clock) {
    (void)clock;  // the headless back end keeps no time
    return Platform::MakeHeadlessBackend();
}
