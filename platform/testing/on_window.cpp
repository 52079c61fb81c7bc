// SPDX-License-Identifier: MIT
// on_window.cpp -- the window back end's own tests and benchmarks make their sessions on it, on the
// tests' clock
#include "platform/testing/session.h"
#include "platform/window/window_backend.h"

std::unique_ptr<Platform::Backend> Testing::MakeBackend(TestClock& clock) {
    auto backend = std::make_unique<Platform::WindowBackend>();
    backend->UseClock(clock);
    return backend;
}
