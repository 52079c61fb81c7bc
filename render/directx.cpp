// SPDX-License-Identifier: MIT
// directx.cpp -- taking over the display and the mouse, the four surfaces, and giving them back
#include "render/directx.h"

#include "platform/error.h"
#include "platform/system.h"
#include "render/atlas.h"

namespace MainM {

int32_t MF = 0;
std::unique_ptr<DirectInput8> directInput;
std::unique_ptr<DirectInputDevice8> mouseDevice;
DirectDrawPtr directDraw;
SurfacePtr primarySurface;
DirectDrawSurface7* backSurface = nullptr;
SurfacePtr atlasSurface;
SurfacePtr backdropSurface;

namespace {

SurfacePtr CreateOffscreen(int32_t width, int32_t height) {
    DDSURFACEDESC2 desc{};
    desc.lFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    desc.lWidth = width;
    desc.lHeight = height;
    desc.ddsCaps.lCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    return directDraw->CreateSurface(desc);
}

}  // namespace

void InitDirectX() {
    // Main makes the window first; anything that takes the display over without it
    // (a test, a tool) gets the window made here.
    if (MF == 0) MF = CreateGameWindow(WindowCaption);

    directInput = DirectInputCreate();
    mouseDevice = directInput->CreateDevice("GUID_SysMouse");
    mouseDevice->SetCommonDataFormat(DIFORMAT_MOUSE);
    mouseDevice->SetCooperativeLevel(MF, DISCL_EXCLUSIVE | DISCL_FOREGROUND);
    // The keys and the pad step the cursor over the game's board, which the platform asks of us.
    SetBoardPlace(BoardPlace{BoardLeft, BoardTop, BoardSide, CellSize});
    directDraw = DirectDrawCreate("");
    directDraw->SetCooperativeLevel(MF, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE);
    directDraw->SetDisplayMode(ScreenWidth, ScreenHeight, 16, 0, 0);
    mouseDevice->Acquire();

    DDSURFACEDESC2 primary{};
    primary.lFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    primary.lBackBufferCount = 1;
    primary.ddsCaps.lCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    primarySurface = directDraw->CreateSurface(primary);
    atlasSurface = CreateOffscreen(AtlasSide, AtlasSide);
    backdropSurface = CreateOffscreen(BackdropW, BackdropH);

    DDSCAPS2 caps{};
    caps.lCaps = DDSCAPS_BACKBUFFER;
    backSurface = primarySurface->GetAttachedSurface(caps);
    DoEvents();
}

void ShutdownDirectX() {
    if (!mouseDevice || !directDraw)
        throw PelloranError("ShutdownDirectX: the display and mouse were never taken over");
    mouseDevice->Unacquire();
    directDraw->RestoreDisplayMode();
    directDraw->SetCooperativeLevel(MF, DDSCL_NORMAL);
    DoEvents();
    atlasSurface.reset();
    // The back buffer goes with the primary that owns it; the pointer is dropped after it.
    primarySurface.reset();
    directDraw.reset();
    backSurface = nullptr;
}

void SetBlackColourKey(DirectDrawSurface7& surface) {
    DDCOLORKEY key{};
    key.low = 0;
    key.high = 0;
    surface.SetColorKey(DDCKEY_SRCBLT, key);
}

void ReleaseDirectX() {
    backSurface = nullptr;
    backdropSurface.reset();
    atlasSurface.reset();
    primarySurface.reset();
    directDraw.reset();
    mouseDevice.reset();
    directInput.reset();
    MF = 0;
}

}  // namespace MainM
