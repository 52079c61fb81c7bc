// SPDX-License-Identifier: MIT
// failure.h -- how a platform operation fails: its fault point, and SDL's errors as run-time errors
#pragma once

class DirectDrawSurface7;

namespace Platform {

// Runs the fault hook, if any, then asks the fail hook whether this call is to fail. Every
// surface, display and mouse operation asks at its start, and so do every file call of the
// best-score read and write, every sound and every picture load; each fails as its real
// counterpart can (a copy with a result code, a sound by staying silent, a file call with EIO).
bool FaultDue(const char* operation, const DirectDrawSurface7* surface);
// FaultDue for the operations whose failure is a run-time error: "<operation>: failed".
void CheckFault(const char* operation, const DirectDrawSurface7* surface);

// Throws PelloranError "<operation>: <what>: <SDL_GetError()>".
[[noreturn]] void SdlFailure(const char* operation, const char* what);

}  // namespace Platform
