// SPDX-License-Identifier: MIT
// display.cpp -- our DirectDraw object: the window's handle, the display mode, new surfaces
#include <string>

#include "platform/backend.h"
#include "platform/common/failure.h"
#include "platform/common/state.h"
#include "platform/ddraw.h"
#include "platform/error.h"
#include "platform/system.h"

namespace {

Platform::DisplayState& Display(const char* operation) {
    return Platform::Running(operation).display;
}

}  // namespace

// There is one window for each session: a further call returns the same handle and ignores its
// caption.
int32_t CreateGameWindow(const std::string& caption) {
    Platform::CommonState& session = Platform::Running("CreateGameWindow");
    Platform::CheckFault("CreateGameWindow", nullptr);
    if (session.display.handle == 0)
        session.display.handle = session.backend->CreateGameWindow(caption);
    return session.display.handle;
}

// Can be asked with no session running, and the answer is then false.
bool DisplayIsUp() {
    const Platform::CommonState* session = Platform::RunningSession();
    return session && session->display.up;
}

DirectDraw7::DirectDraw7() = default;
DirectDraw7::~DirectDraw7() = default;

// Only checks its arguments and records nothing, so the later calls here don't depend on it.
void DirectDraw7::SetCooperativeLevel(int32_t windowHandle, int32_t flags) {
    const Platform::DisplayState& display = Display("SetCooperativeLevel");
    Platform::CheckFault("SetCooperativeLevel", nullptr);
    // Zero is refused by itself because display.handle is also 0 until a window exists, and the
    // two would compare equal.
    if (windowHandle == 0 || windowHandle != display.handle)
        throw PelloranError("SetCooperativeLevel: no such window " + std::to_string(windowHandle));
    // Without DDSCL_NORMAL both other flags are required: DDSCL_FULLSCREEN alone is refused.
    if (!(flags & DDSCL_NORMAL) &&
        (flags & (DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE)) != (DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE))
        throw PelloranError("SetCooperativeLevel: unsupported level " + std::to_string(flags));
}

void DirectDraw7::SetDisplayMode(int32_t width, int32_t height, int32_t bpp, int32_t refresh,
                                 int32_t flags) {
    (void)refresh;  // the display's own rate; flips pace themselves
    (void)flags;
    Platform::CommonState& session = Platform::Running("SetDisplayMode");
    Platform::DisplayState& display = session.display;
    Platform::CheckFault("SetDisplayMode", nullptr);
    // Each side may be 1 to 4096 pixels, and 16 bits is the one depth accepted. The test comes
    // before any state changes, so a refused mode leaves the current one as it was.
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096 || bpp != 16)
        throw PelloranError("SetDisplayMode: unsupported mode " + std::to_string(width) + " x " +
                            std::to_string(height) + " x " + std::to_string(bpp));
    if (display.handle == 0) throw PelloranError("SetDisplayMode: no window");
    // CreateSurface takes the primary surface's size from these two fields.
    display.modeWidth = width;
    display.modeHeight = height;
    session.backend->SetDisplayMode(width, height);
    // Set only once the back end's call has returned, so if that throws, a display that was down
    // isn't marked as up.
    display.up = true;
    if (!session.screen->Repaint()) Platform::SdlFailure("SetDisplayMode", "presenting");
}

// The window's handle and the mode's size are kept, but with up false CreateSurface refuses a new
// primary surface until SetDisplayMode is called again.
void DirectDraw7::RestoreDisplayMode() {
    Platform::CommonState& session = Platform::Running("RestoreDisplayMode");
    Platform::CheckFault("RestoreDisplayMode", nullptr);
    session.backend->RestoreDisplayMode();
    session.display.up = false;
}

SurfacePtr DirectDraw7::CreateSurface(const DDSURFACEDESC2& desc) {
    const Platform::DisplayState& display = Display("CreateSurface");
    Platform::CheckFault("CreateSurface", nullptr);
    if (!(desc.lFlags & DDSD_CAPS)) throw PelloranError("CreateSurface: no caps given");
    const int32_t caps = desc.ddsCaps.lCaps;
    if (caps & DDSCAPS_PRIMARYSURFACE) {
        // Both flags must be present, so the masked value is compared with the whole pair rather
        // than tested for being non-zero.
        const int32_t chain = DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        if ((caps & chain) != chain || !(desc.lFlags & DDSD_BACKBUFFERCOUNT) ||
            desc.lBackBufferCount != 1)
            throw PelloranError(
                "CreateSurface: a primary surface needs a flip chain with one "
                "back buffer");
        // The mode's size is only valid while the display is up.
        if (!display.up)
            throw PelloranError("CreateSurface: primary surface before SetDisplayMode");
        // The size comes from the display mode; a width or height in desc is ignored for a primary
        // surface.
        return std::make_unique<DirectDrawSurface7>(display.modeWidth, display.modeHeight, true);
    }
    if ((desc.lFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT))
        throw PelloranError("CreateSurface: an off-screen surface needs a width and height");
    // The limit is higher than the 4096 of a display mode, so an off-screen surface may be larger
    // than the screen, for instance to hold a sheet of pictures.
    if (desc.lWidth <= 0 || desc.lHeight <= 0 || desc.lWidth > 16384 || desc.lHeight > 16384)
        throw PelloranError("CreateSurface: bad size " + std::to_string(desc.lWidth) + " x " +
                            std::to_string(desc.lHeight));
    return std::make_unique<DirectDrawSurface7>(desc.lWidth, desc.lHeight, false);
}

// Only the empty name, meaning the default driver, is accepted. The object needs no window yet;
// its own methods check for one.
DirectDrawPtr DirectDrawCreate(const std::string& driver) {
    Platform::CheckFault("DirectDrawCreate", nullptr);
    if (!driver.empty()) throw PelloranError("DirectDrawCreate: unknown driver \"" + driver + "\"");
    return std::make_unique<DirectDraw7>();
}
