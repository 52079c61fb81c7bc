// SPDX-License-Identifier: MIT
// hooks.h -- what a session may be handed to make platform operations fail, and to watch its
// flips: the tests' library (platform/testing/) hands both; the game hands neither
#pragma once

class DirectDrawSurface7;

namespace Platform {

class FaultInjector {
  public:
    virtual ~FaultInjector() = default;
    // At the start of every operation that asks FaultDue; it may throw PelloranError.
    virtual void Before(const char* operation, const DirectDrawSurface7* surface) = 0;
    // Then asked whether this call is to fail.
    virtual bool Fails(const char* operation) = 0;
};

class FlipWatcher {
  public:
    virtual ~FlipWatcher() = default;
    // After every flip, with the surface now visible.
    virtual void Flipped(const DirectDrawSurface7& front) = 0;
};

}  // namespace Platform
