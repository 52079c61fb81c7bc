// SPDX-License-Identifier: MIT
// failure.h -- how a platform operation fails: its fault point, SDL's errors as run-time errors,
// a fatal error's text for its box
#pragma once

#include <cstddef>
#include <string>

#include "platform/common/state.h"

class DirectDrawSurface7;

namespace Platform {

// Runs the fault hook, if any, then asks the fail hook whether this call is to fail. Every
// surface, display and mouse operation asks at its start, and so do every file call of the
// best-score read and write, every sound and every picture load; each fails as its real
// counterpart can (a copy with a result code, a sound by staying silent, a file call with EIO).
// Asked at every copy, so whether the session was handed an injector at all is asked in place.
bool AskFaultInjector(const char* operation, const DirectDrawSurface7* surface);
inline bool FaultDue(const char* operation, const DirectDrawSurface7* surface) {
    const CommonState* session = RunningSession();
    return session && session->faults && AskFaultInjector(operation, surface);
}
// FaultDue for the operations whose failure is a run-time error: "<operation>: failed".
void CheckFault(const char* operation, const DirectDrawSurface7* surface);

// A fatal error's message as its box shows it: lines of at most columns characters, every
// path (a word with a '/') on a line of its own and broken after a '/' where it is wider; a
// byte that is no UTF-8 (a path's own, say) or a control character is shown as \xNN.
std::string BoxText(const std::string& message, size_t columns);

// Throws PelloranError "<operation>: <what>: <SDL_GetError()>".
[[noreturn]] void SdlFailure(const char* operation, const char* what);

}  // namespace Platform
