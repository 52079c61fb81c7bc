// SPDX-License-Identifier: MIT
// directx.h -- the game's display, mouse and surfaces, made once and held until game over
#pragma once

#include <cstdint>
#include <memory>

#include "model/geometry.h"
#include "platform/ddraw.h"
#include "platform/dinput.h"

namespace MainM {

// The game window's caption.
inline constexpr const char* WindowCaption = "Pelloran";

extern int32_t MF;  // the game window's handle (0 until created)
extern std::unique_ptr<DirectInput8> directInput;
extern std::unique_ptr<DirectInputDevice8> mouseDevice;
extern DirectDrawPtr directDraw;
extern SurfacePtr primarySurface;        // visible, front of the flip chain
extern DirectDrawSurface7* backSurface;  // the chain's back buffer, owned by the primary
extern SurfacePtr atlasSurface;          // 1000 x 1000, every sprite
extern SurfacePtr backdropSurface;       // 800 x 600, the background picture

// Mouse and display in the order the game takes them over; the four surfaces.
void InitDirectX();
// Mouse released, display given back, surfaces released.
void ShutdownDirectX();
// Black becomes the source colour key of the surface.
void SetBlackColourKey(DirectDrawSurface7& surface);
// Releases whatever InitDirectX made, without the shutdown calls (tests).
void ReleaseDirectX();

}  // namespace MainM
