// SPDX-License-Identifier: MIT
// render_pattern.h -- an atlas whose every pixel tells where it came from, for the render tests
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/ddraw.h"
#include "render/directx.h"

namespace RenderPattern {

// Atlas pixel (x, y) holds x + 1 in its low ten bits and its 40-pixel band y / 40
// above them. It is never 0, so no atlas pixel is transparent.
inline uint16_t AtlasPixel(int32_t x, int32_t y) {
    return static_cast<uint16_t>((x + 1) | ((y / 40) << 10));
}
// Decodes to band 63, which no atlas pixel has.
inline constexpr uint16_t BackdropPixel = 0xFFFF;

struct Source {
    int32_t x;
    int32_t band;
};
inline Source Decode(uint16_t pixel) {
    return {(pixel & 0x3FF) - 1, pixel >> 10};
}
inline int32_t BandAt(DirectDrawSurface7& s, int32_t x, int32_t y) {
    return Decode(s.GetPixel(x, y)).band;
}
inline int32_t SourceXAt(const DirectDrawSurface7& s, int32_t x, int32_t y) {
    return Decode(s.GetPixel(x, y)).x;
}

inline void Fill(DirectDrawSurface7& s, uint16_t value) {
    for (int32_t y = 0; y < s.Height(); ++y)
        for (int32_t x = 0; x < s.Width(); ++x) s.SetPixel(x, y, value);
}

// The pattern atlas and a flat backdrop, on a display made by Harness::InitDisplay.
inline void FillAtlasAndBackdrop() {
    for (int32_t y = 0; y < MainM::atlasSurface->Height(); ++y)
        for (int32_t x = 0; x < MainM::atlasSurface->Width(); ++x)
            MainM::atlasSurface->SetPixel(x, y, AtlasPixel(x, y));
    Fill(*MainM::backdropSurface, BackdropPixel);
}

// The w x h block at (x, y) of the surface is an unscaled copy of the atlas block at (srcX, srcY).
inline ::testing::AssertionResult BlockFrom(DirectDrawSurface7& s, int32_t x, int32_t y,
                                            int32_t srcX, int32_t srcY, int32_t w, int32_t h) {
    for (int32_t dy = 0; dy < h; ++dy)
        for (int32_t dx = 0; dx < w; ++dx) {
            uint16_t want = AtlasPixel(srcX + dx, srcY + dy);
            uint16_t got = s.GetPixel(x + dx, y + dy);
            if (got != want)
                return ::testing::AssertionFailure()
                       << "pixel (" << x + dx << ", " << y + dy << ") holds " << got << ", atlas ("
                       << srcX + dx << ", " << srcY + dy << ") holds " << want;
        }
    return ::testing::AssertionSuccess();
}

// Every pixel of the block holds value.
inline ::testing::AssertionResult BlockIs(DirectDrawSurface7& s, int32_t x, int32_t y, int32_t w,
                                          int32_t h, uint16_t value) {
    for (int32_t dy = 0; dy < h; ++dy)
        for (int32_t dx = 0; dx < w; ++dx)
            if (s.GetPixel(x + dx, y + dy) != value)
                return ::testing::AssertionFailure()
                       << "pixel (" << x + dx << ", " << y + dy << ") holds "
                       << s.GetPixel(x + dx, y + dy) << ", not " << value;
    return ::testing::AssertionSuccess();
}

// How many pixels of the surface came from the given atlas band.
inline int32_t CountBand(DirectDrawSurface7& s, int32_t band) {
    int32_t n = 0;
    for (int32_t y = 0; y < s.Height(); ++y)
        for (int32_t x = 0; x < s.Width(); ++x)
            if (BandAt(s, x, y) == band) ++n;
    return n;
}

}  // namespace RenderPattern
