// SPDX-License-Identifier: MIT
// picture.cpp -- decoding BMP and JPEG pictures onto surfaces
#include "platform/picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/common/draw/draw.h"
#include "platform/common/failure.h"
#include "platform/common/files/read.h"
#include "platform/common/sdl_ptr.h"
#include "platform/error.h"

namespace {

using Platform::RWopsHandle;
using SdlSurfacePtr = Platform::SurfaceHandle;

// The game's pictures are BMP and JPEG files of at most 800 x 600 pixels. Only the
// decoder that a file's signature names ever sees it (never the other formats
// SDL_image knows), and its header is checked first: a damaged header that claims a
// huge picture would make the decoder allocate and fill gigabytes, and a JPEG cut
// short would decode with its missing part filled in grey.
constexpr int64_t MaxPictureSide = 2048;
constexpr int64_t MaxPictureFileBytes = 64 << 20;

uint32_t Little(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<size_t>(i)];
    return v;
}

uint32_t Big16(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t{b[at]} << 8) | b[at + 1];
}

// Why the bytes are no picture of ours, or "" when they may be decoded.
std::string CheckBmp(const std::vector<uint8_t>& b) {
    if (b.size() < 26) return "the BMP file is cut short";
    int64_t w, h;
    if (Little(b, 14, 4) == 12) {
        w = Little(b, 18, 2);
        h = Little(b, 20, 2);
    } else {
        w = static_cast<int32_t>(Little(b, 18, 4));
        h = static_cast<int32_t>(Little(b, 22, 4));
    }
    // A negative height stores the rows top down; a width is never negative. The sizes are
    // said as the header claims them.
    if (w <= 0 || w > MaxPictureSide || h == 0 || h < -MaxPictureSide || h > MaxPictureSide)
        return "the picture claims " + std::to_string(w) + " x " + std::to_string(h) + " pixels";
    return "";
}

std::string CheckJpeg(const std::vector<uint8_t>& b) {
    size_t at = 2;
    bool sized = false;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) return "the JPEG file is damaged";
        const uint8_t marker = b[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            at += 2;
            continue;
        }
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
            marker != 0xCC) {
            if (at + 9 > b.size()) break;
            const int64_t h = Big16(b, at + 5), w = Big16(b, at + 7);
            if (w > MaxPictureSide || h > MaxPictureSide)
                return "the picture claims " + std::to_string(w) + " x " + std::to_string(h) +
                       " pixels";
            sized = true;
        }
        if (marker == 0xDA) {
            // Inside the scans 0xFF is always followed by 0 or a restart marker, so the
            // first end-of-image marker after the first scan is the picture's end.
            static constexpr uint8_t end[] = {0xFF, 0xD9};
            if (!sized || std::search(b.begin() + static_cast<std::ptrdiff_t>(at), b.end(), end,
                                      end + 2) == b.end())
                return "the JPEG file is cut short";
            return "";
        }
        at += 2 + Big16(b, at + 2);
    }
    return "the JPEG file is cut short";
}

// The path as the player would look for the file: from the root, whatever the working folder.
std::string FullPath(const std::string& hostPath) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(hostPath, error);
    return error ? hostPath : full.lexically_normal().string();
}

// A game picture in RGB565, or nullptr with the reason in `why`.
SdlSurfacePtr DecodeGamePicture(const std::string& hostPath, std::string& why) {
    if (Platform::FaultDue("LoadPicture", nullptr)) {
        why = std::string("cannot read it: ") + std::strerror(EIO);
        return nullptr;
    }
    Platform::ReadRules rules;
    rules.limit = MaxPictureFileBytes;
    const Platform::FileRead file = Platform::ReadWholeFile(hostPath, rules);
    if (file.outcome == Platform::FileRead::Missing ||
        file.outcome == Platform::FileRead::CannotOpen) {
        why = std::string("cannot open it: ") + std::strerror(file.error);
        return nullptr;
    }
    if (file.outcome == Platform::FileRead::TooLarge) {
        why = "the file is too large for a picture";
        return nullptr;
    }
    if (file.outcome == Platform::FileRead::CannotRead) {
        why = std::string("cannot read it: ") + std::strerror(file.error);
        return nullptr;
    }
    if (file.outcome != Platform::FileRead::Read) {
        why = Platform::WhyNotRead(file, rules.limit);  // a folder, a pipe or a device
        return nullptr;
    }
    const std::vector<uint8_t> bytes(file.bytes.begin(), file.bytes.end());
    const bool bmp = bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
    const bool jpeg = bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
    if (!bmp && !jpeg) {
        why = bytes.empty() ? "the file is empty" : "not a BMP or JPEG picture";
        return nullptr;
    }
    why = bmp ? CheckBmp(bytes) : CheckJpeg(bytes);
    if (!why.empty()) return nullptr;
    RWopsHandle rw(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
    SdlSurfacePtr decoded(rw ? (bmp ? IMG_LoadBMP_RW(rw.get()) : IMG_LoadJPG_RW(rw.get()))
                             : nullptr);
    SdlSurfacePtr converted(
        decoded ? SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGB565, 0) : nullptr);
    if (!converted) why = IMG_GetError();
    return converted;
}

// The half-open range [lo, hi) of offsets 0..len-1 for which both startA + offset
// lies in [0, limitA) and startB + offset lies in [0, limitB). 64-bit, so no
// argument can overflow the arithmetic.
void Overlap(int64_t len, int64_t startA, int64_t limitA, int64_t startB, int64_t limitB,
             int64_t& lo, int64_t& hi) {
    lo = std::max<int64_t>({0, -startA, -startB});
    hi = std::min<int64_t>({len, limitA - startA, limitB - startB});
}

// Copies the region of an RGB565 picture onto target, skipping black. Raises PelloranError
// "<what>: SDL_LockSurface: <SDL's error>" when the picture's pixels cannot be reached.
void CopyRegion(SDL_Surface* picture, DirectDrawSurface7& target, int32_t destX, int32_t destY,
                int32_t srcX, int32_t srcY, int32_t w, int32_t h, const std::string& what) {
    int64_t x0, x1, y0, y1;
    Overlap(w, srcX, picture->w, destX, target.Width(), x0, x1);
    Overlap(h, srcY, picture->h, destY, target.Height(), y0, y1);
    if (x0 >= x1 || y0 >= y1) return;

    if (SDL_MUSTLOCK(picture) && SDL_LockSurface(picture) != 0)
        Platform::SdlFailure(what.c_str(), "SDL_LockSurface");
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

void CopyPictureRegion(const std::string& hostPath, DirectDrawSurface7& target, int32_t destX,
                       int32_t destY, int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                       int32_t needW, int32_t needH) {
    std::string why;
    SdlSurfacePtr picture = DecodeGamePicture(hostPath, why);
    const std::string tried = FullPath(hostPath);
    if (!picture) throw PelloranError("cannot load " + tried + ": " + why);
    if (picture->w < needW || picture->h < needH)
        throw PelloranError("cannot load " + tried + ": the picture is " +
                            std::to_string(picture->w) + " x " + std::to_string(picture->h) +
                            " pixels, smaller than the " + std::to_string(needW) + " x " +
                            std::to_string(needH) + " the game needs of it");
    CopyRegion(picture.get(), target, destX, destY, srcX, srcY, w, h, "cannot load " + tried);
}
