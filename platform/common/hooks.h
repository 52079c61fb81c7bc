// SPDX-License-Identifier: MIT
// hooks.h -- where the tests' library (platform/testing/) watches the platform or makes it fail;
// the game sets none of them
#pragma once

#include <functional>

class DirectDrawSurface7;

namespace Platform {

struct Hooks {
    // At the start of every operation that asks FaultDue; it may throw PelloranError.
    std::function<void(const char* operation, const DirectDrawSurface7* surface)> fault;
    // Then asked whether this call is to fail.
    std::function<bool(const char* operation)> fail;
    // After every flip, with the surface now visible.
    std::function<void(DirectDrawSurface7& front)> flip;
};

}  // namespace Platform
