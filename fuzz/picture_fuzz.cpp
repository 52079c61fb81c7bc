// SPDX-License-Identifier: MIT
// picture_fuzz.cpp -- picture loading into a surface on arbitrary bytes, as a BMP and as a JPEG
//
// The whole input is the picture file. Its last four bytes also choose the region
// read and where it lands (some regions reach past the target's edges), which a
// decoder never looks at: BMP and JPEG files end where their headers say.
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "fuzz/common.h"
#include "platform/ddraw.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "render/atlas.h"

namespace {

constexpr int32_t TargetWidth = 160;
constexpr int32_t TargetHeight = 120;
constexpr uint16_t Untouched = 0x5AA5;
// Every region below reads within the top-left 128 x 128 pixels of the picture.
constexpr int32_t ReachedSide = 128;

std::unique_ptr<DirectDrawSurface7> target;
std::unique_ptr<DirectDrawSurface7> reference;

struct Region {
    int32_t destX, destY, srcX, srcY, w, h;
};

Region RegionOf(const uint8_t* data, size_t size) {
    if (size < 4) return {0, 0, 0, 0, 64, 48};
    const uint8_t* b = data + size - 4;
    return {(b[0] >> 5) * 20 - 20, (b[1] >> 5) * 15 - 15, b[0] % 32, b[1] % 32,
            1 + b[2] % 96,         1 + b[3] % 96};
}

void Fill(DirectDrawSurface7& surface, uint16_t value) {
    for (int32_t y = 0; y < surface.Height(); ++y) {
        uint16_t* row = surface.Pixels() + static_cast<ptrdiff_t>(y) * surface.PitchPixels();
        std::fill(row, row + surface.Width(), value);
    }
}

void Load(const std::string& gameName, const uint8_t* data, size_t size, const Region& r) {
    const std::string path = HostPath(gameName);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out.flush()) Fuzz::Fail("cannot write the fuzz input to " + path);
    }
    Fill(*target, Untouched);
    // The picture's corner, loaded on its own onto black, says what the region must hold.
    Fill(*reference, 0);
    bool decodes = true;
    try {
        MainM::LoadImageInto(gameName, *reference, 0, 0, 0, 0, ReachedSide, ReachedSide);
    } catch (const PelloranError&) {
        decodes = false;
    }
    try {
        MainM::LoadImageInto(gameName, *target, r.destX, r.destY, r.srcX, r.srcY, r.w, r.h);
    } catch (const PelloranError& e) {
        const std::string expected =
            "cannot load " + std::filesystem::absolute(path).lexically_normal().string() + ": ";
        if (std::string(e.what()).rfind(expected, 0) != 0)
            Fuzz::Fail(std::string("a failed load does not name its file: ") + e.what());
        if (decodes) Fuzz::Fail("one region of a picture loaded and another did not");
        return;
    }
    if (!decodes) Fuzz::Fail("one region of a picture loaded and another did not");
    for (int32_t y = 0; y < TargetHeight; ++y) {
        for (int32_t x = 0; x < TargetWidth; ++x) {
            const int32_t px = x - r.destX + r.srcX, py = y - r.destY + r.srcY;
            const bool inRegion =
                x >= r.destX && x < r.destX + r.w && y >= r.destY && y < r.destY + r.h;
            uint16_t expected = Untouched;
            if (inRegion && reference->GetPixel(px, py) != 0)
                expected = reference->GetPixel(px, py);
            if (target->GetPixel(x, y) != expected)
                Fuzz::Fail("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") of " +
                           gameName + " is wrong after the load");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::EnterWorkFolder();
    if (mkdir("images", 0755) != 0) Fuzz::Fail("cannot make the images folder");
    target = std::make_unique<DirectDrawSurface7>(TargetWidth, TargetHeight, false);
    reference = std::make_unique<DirectDrawSurface7>(ReachedSide, ReachedSide, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Region region = RegionOf(data, size);
    Load("images\\fuzz.bmp", data, size, region);
    Load("images\\fuzz.jpg", data, size, region);
    return 0;
}
