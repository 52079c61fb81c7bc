// SPDX-License-Identifier: MIT
// copy_model.h -- copies and boxes pixel by pixel, and sprites painted as the game's look: the
// plain model that the quick copies and the frames drawn again are checked against
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/ddraw.h"

namespace CopyModel {

using Surface = DirectDrawSurface7;

constexpr uint16_t Key = 0;

inline std::vector<uint16_t> Dump(Surface& s) {
    std::vector<uint16_t> out;
    for (int32_t y = 0; y < s.Height(); ++y)
        for (int32_t x = 0; x < s.Width(); ++x) out.push_back(s.GetPixel(x, y));
    return out;
}

// The copy rules pixel by pixel: nearest neighbour from the unclipped rectangles, the
// source's key skipped, the destination clipped to its surface. pixelAt(x, y) reads the source.
template <typename Read>
void ModelCopyWith(std::vector<uint16_t>& dst, int32_t dstW, int32_t dstH, Read pixelAt,
                   uint16_t key, const RECT& d, const RECT& s, bool keyed) {
    const int64_t dw = d.right - d.left, dh = d.bottom - d.top;
    const int64_t sw = s.right - s.left, sh = s.bottom - s.top;
    for (int64_t y = std::max<int64_t>(d.top, 0); y < std::min<int64_t>(d.bottom, dstH); ++y)
        for (int64_t x = std::max<int64_t>(d.left, 0); x < std::min<int64_t>(d.right, dstW); ++x) {
            const int64_t sx = s.left + (x - d.left) * sw / dw;
            const int64_t sy = s.top + (y - d.top) * sh / dh;
            const uint16_t p = pixelAt(static_cast<int32_t>(sx), static_cast<int32_t>(sy));
            if (!keyed || p != key) dst[static_cast<size_t>(y * dstW + x)] = p;
        }
}

inline void ModelCopy(std::vector<uint16_t>& dst, int32_t dstW, int32_t dstH, Surface& src,
                      const RECT& d, const RECT& s, bool keyed) {
    ModelCopyWith(
        dst, dstW, dstH, [&](int32_t x, int32_t y) { return src.GetPixel(x, y); }, src.ColorKey(),
        d, s, keyed);
}

// A box pixel by pixel: the fore colour on its outermost ring, the fill inside, clipped.
inline void ModelBox(std::vector<uint16_t>& dst, int32_t dstW, int32_t dstH, const RECT& r,
                     uint16_t fill, uint16_t fore) {
    for (int32_t y = std::max(r.top, 0); y < std::min(r.bottom, dstH); ++y)
        for (int32_t x = std::max(r.left, 0); x < std::min(r.right, dstW); ++x) {
            const bool ring = y == r.top || y == r.bottom - 1 || x == r.left || x == r.right - 1;
            dst[static_cast<size_t>(y * dstW + x)] = ring ? fore : fill;
        }
}

// Sprites as the game's look: runs of colour and of key on every row, some rows all key,
// some all colour.
inline void Paint(Surface& s, std::mt19937& rng) {
    std::uniform_int_distribution<int> kind(0, 5), run(1, 12), colour(1, 0xFFFF);
    for (int32_t y = 0; y < s.Height(); ++y) {
        const int k = kind(rng);
        for (int32_t x = 0; x < s.Width();) {
            const int32_t n = run(rng);
            const bool visible = k == 0 ? false : k == 1 ? true : (rng() & 1) != 0;
            for (int32_t i = 0; i < n && x < s.Width(); ++i, ++x)
                s.SetPixel(x, y, visible ? static_cast<uint16_t>(colour(rng)) : Key);
        }
    }
}

}  // namespace CopyModel
