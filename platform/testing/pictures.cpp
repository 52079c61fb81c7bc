// SPDX-License-Identifier: MIT
// pictures.cpp -- frames as pictures for the tests: a surface written as a PNG, a picture file
// read whole into a new surface
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "platform/common/draw/draw.h"
#include "platform/common/failure.h"
#include "platform/ddraw.h"
#include "platform/error.h"
#include "platform/testing/testing.h"

namespace Testing {

using Platform::SurfaceHandle;

void SavePicturePng(const DirectDrawSurface7& surface, const std::string& hostPath) {
    SurfaceHandle wide(SDL_ConvertSurfaceFormat(
        // SDL's conversion only reads its source, though it takes a writable pointer.
        const_cast<SDL_Surface*>(&Platform::SurfaceAccess::Read(surface)), SDL_PIXELFORMAT_RGB24,
        0));
    if (!wide) throw PelloranError(std::string("cannot convert a frame: ") + SDL_GetError());
    if (IMG_SavePNG(wide.get(), hostPath.c_str()) != 0)
        throw PelloranError("cannot write " + hostPath + ": " + IMG_GetError());
}

SurfacePtr LoadPictureSurface(const std::string& hostPath) {
    SurfaceHandle decoded(IMG_Load(hostPath.c_str()));
    SurfaceHandle picture(
        decoded ? SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGB565, 0) : nullptr);
    if (!picture) throw PelloranError("cannot load " + hostPath + ": " + IMG_GetError());
    auto surface = std::make_unique<DirectDrawSurface7>(picture->w, picture->h, false);
    const std::string what = "cannot load " + hostPath;
    if (SDL_MUSTLOCK(picture.get()) && SDL_LockSurface(picture.get()) != 0)
        Platform::SdlFailure(what.c_str(), "SDL_LockSurface");
    uint16_t* rows = surface->Pixels();
    for (int32_t y = 0; y < picture->h; ++y)
        std::memcpy(
            rows + static_cast<int64_t>(y) * surface->PitchPixels(),
            static_cast<const uint8_t*>(picture->pixels) + static_cast<int64_t>(y) * picture->pitch,
            static_cast<size_t>(picture->w) * sizeof(uint16_t));
    if (SDL_MUSTLOCK(picture.get())) SDL_UnlockSurface(picture.get());
    return surface;
}

}  // namespace Testing
