// SPDX-License-Identifier: MIT
// on_window.cpp -- the window back end's own tests and benchmarks make their sessions on it
#include "platform/session.h"
#include "platform/testing/session.h"

std::unique_ptr<Platform::Backend> Testing::MakeBackend() {
    return Platform::MakeWindowBackend();
}
