// picture.cpp -- decoding BMP and JPEG pictures onto surfaces, and PNG frames for tests and docs
#include "platform/picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <memory>

#include "platform/error.h"

namespace {

struct SdlSurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SdlSurfacePtr = std::unique_ptr<SDL_Surface, SdlSurfaceFree>;

// The decoded picture in RGB565, or nullptr with SDL's reason in IMG_GetError.
SdlSurfacePtr DecodeRgb565(const std::string& hostPath) {
    SdlSurfacePtr decoded(IMG_Load(hostPath.c_str()));
    if (!decoded) return nullptr;
    return SdlSurfacePtr(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGB565, 0));
}

// The half-open range [lo, hi) of offsets 0..len-1 for which both startA + offset
// lies in [0, limitA) and startB + offset lies in [0, limitB). 64-bit, so no
// argument can overflow the arithmetic.
void Overlap(int64_t len, int64_t startA, int64_t limitA, int64_t startB, int64_t limitB,
             int64_t& lo, int64_t& hi) {
    lo = std::max<int64_t>({0, -startA, -startB});
    hi = std::min<int64_t>({len, limitA - startA, limitB - startB});
}

// Copies the region of an RGB565 picture onto target, skipping black.
void CopyRegion(SDL_Surface* picture, DirectDrawSurface7& target, int32_t destX, int32_t destY,
                int32_t srcX, int32_t srcY, int32_t w, int32_t h) {
    int64_t x0, x1, y0, y1;
    Overlap(w, srcX, picture->w, destX, target.Width(), x0, x1);
    Overlap(h, srcY, picture->h, destY, target.Height(), y0, y1);
    if (x0 >= x1 || y0 >= y1) return;

    if (SDL_MUSTLOCK(picture)) SDL_LockSurface(picture);
    const auto* srcBase = static_cast<const uint8_t*>(picture->pixels);
    uint16_t* destBase = target.Pixels();
    const int64_t destPitch = target.PitchPixels();
    for (int64_t ry = y0; ry < y1; ++ry) {
        const auto* srcRow =
            reinterpret_cast<const uint16_t*>(srcBase + (srcY + ry) * picture->pitch);
        uint16_t* destRow = destBase + (destY + ry) * destPitch;
        for (int64_t rx = x0; rx < x1; ++rx) {
            // Black, judged after the conversion, is the game's transparent colour:
            // the target keeps what it held there.
            uint16_t value = srcRow[srcX + rx];
            if (value != 0) destRow[destX + rx] = value;
        }
    }
    if (SDL_MUSTLOCK(picture)) SDL_UnlockSurface(picture);
}

}  // namespace

void CopyPictureRegion(const std::string& hostPath, const std::string& gameFileName,
                       DirectDrawSurface7& target, int32_t destX, int32_t destY, int32_t srcX,
                       int32_t srcY, int32_t w, int32_t h) {
    SdlSurfacePtr picture = DecodeRgb565(hostPath);
    if (!picture) throw PelloranError("cannot load " + gameFileName + ": " + IMG_GetError());
    CopyRegion(picture.get(), target, destX, destY, srcX, srcY, w, h);
}

void SavePicturePng(const DirectDrawSurface7& surface, const std::string& hostPath) {
    SdlSurfacePtr wide(SDL_ConvertSurfaceFormat(surface.Sdl(), SDL_PIXELFORMAT_RGB24, 0));
    if (!wide) throw PelloranError(std::string("cannot convert a frame: ") + SDL_GetError());
    if (IMG_SavePNG(wide.get(), hostPath.c_str()) != 0)
        throw PelloranError("cannot write " + hostPath + ": " + IMG_GetError());
}

SurfacePtr LoadPictureSurface(const std::string& hostPath) {
    SdlSurfacePtr picture = DecodeRgb565(hostPath);
    if (!picture) throw PelloranError("cannot load " + hostPath + ": " + IMG_GetError());
    // A new surface is black, so skipping black copies the picture exactly.
    auto surface = std::make_unique<DirectDrawSurface7>(picture->w, picture->h, false);
    CopyRegion(picture.get(), *surface, 0, 0, 0, 0, picture->w, picture->h);
    return surface;
}
