// SPDX-License-Identifier: MIT
// scale.cpp -- the changed parts of a picture found, and pictures widened and enlarged by whole
// factors
#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/ddraw.h"
#include "platform/window/screen/convert.h"
#include "platform/window/screen/scale.h"

namespace Platform {

namespace {

// More separate changed bands than this are sent as their bounding box: each band costs a
// lock and an update of its own.
constexpr size_t MostBands = 8;

// Gives the index of the first pixel that differs, or width when the rows are the same. Blocks of
// four pixels are compared as one 64-bit word: with width 10 and the first difference at pixel 6,
// the loop stops at x = 4 and the single steps below reach 6.
int32_t FirstDifference(const uint16_t* a, const uint16_t* b, int32_t width) {
    int32_t x = 0;
    for (; x + 4 <= width; x += 4) {
        uint64_t wa, wb;
        // Copied rather than read through a cast pointer: a row of 16-bit pixels need not be
        // aligned for a 64-bit read.
        std::memcpy(&wa, a + x, sizeof wa);
        std::memcpy(&wb, b + x, sizeof wb);
        if (wa != wb) break;
    }
    while (x < width && a[x] == b[x]) ++x;
    return x;
}

// The same search from the right, giving an exclusive end: with width 10 and the last difference
// at pixel 6 it returns 7, and 0 when the rows are the same.
int32_t LastDifference(const uint16_t* a, const uint16_t* b, int32_t width) {
    int32_t x = width;
    for (; x >= 4; x -= 4) {
        uint64_t wa, wb;
        std::memcpy(&wa, a + x - 4, sizeof wa);
        std::memcpy(&wb, b + x - 4, sizeof wb);
        if (wa != wb) break;
    }
    while (x > 0 && a[x - 1] == b[x - 1]) --x;
    return x;
}

// Each pixel of a converted row written factor times side by side.
void WidenRow(uint32_t* out, const uint32_t* in, int32_t width, int32_t factor) {
    // x carries over from the SIMD loops to the plain one at the end, which does the last one to
    // three pixels, or the whole row for other factors or without SSE2.
    int32_t x = 0;
#if defined(__SSE2__)
    if (factor == 2) {
        for (; x + 4 <= width; x += 4) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
            // Pixels a b c d become a a b b here and c c d d in the next store.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * x), _mm_unpacklo_epi32(v, v));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * x + 4), _mm_unpackhi_epi32(v, v));
        }
    } else if (factor == 4) {
        for (; x + 4 <= width; x += 4) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
            __m128i* o = reinterpret_cast<__m128i*>(out + 4 * x);
            // Each shuffle repeats one of the four pixels across a whole register: 0x00 the first,
            // 0x55 the second, 0xAA the third, 0xFF the fourth.
            _mm_storeu_si128(o, _mm_shuffle_epi32(v, 0x00));
            _mm_storeu_si128(o + 1, _mm_shuffle_epi32(v, 0x55));
            _mm_storeu_si128(o + 2, _mm_shuffle_epi32(v, 0xAA));
            _mm_storeu_si128(o + 3, _mm_shuffle_epi32(v, 0xFF));
        }
    }
#endif
    for (; x < width; ++x) std::fill_n(out + static_cast<int64_t>(x) * factor, factor, in[x]);
}

}  // namespace

// shown must already hold width x height pixels without gaps between rows, and onlyRows, when
// given, an entry for each row.
int32_t FindChanges(const DirectDrawSurface7& picture, std::vector<uint16_t>& shown,
                    std::vector<PictureRect>& changes, const std::vector<uint8_t>* onlyRows) {
    changes.clear();
    int32_t compared = 0;
    const int32_t width = picture.Width(), height = picture.Height();
    const uint16_t* in = picture.ReadPixels();
    const int64_t pitch = picture.PitchPixels();
    PictureRect band{};
    bool open = false;
    for (int32_t y = 0; y < height; ++y) {
        const uint16_t* row = in + y * pitch;
        uint16_t* kept = shown.data() + static_cast<int64_t>(y) * width;
        const bool looked = !onlyRows || (*onlyRows)[static_cast<size_t>(y)];
        compared += looked ? 1 : 0;
        // A row left out ends the open band just as an equal one does, so a band holds only
        // adjoining rows that differ.
        if (!looked || std::memcmp(row, kept, static_cast<size_t>(width) * sizeof(uint16_t)) == 0) {
            if (open) changes.push_back(band);
            open = false;
            continue;
        }
        const int32_t left = FirstDifference(row, kept, width);
        const int32_t right = LastDifference(row, kept, width);
        // Outside left to right the rows already agree, so this span alone makes the kept row
        // equal to the picture's.
        std::memcpy(kept + left, row + left, static_cast<size_t>(right - left) * sizeof(uint16_t));
        if (open) {
            // Row 10 differing in 5 to 8 and row 11 in 20 to 30 give one band: left 5, top 10,
            // right 30, bottom 12.
            band.left = std::min(band.left, left);
            band.right = std::max(band.right, right);
            band.bottom = y + 1;
        } else {
            band = PictureRect{left, y, right, y + 1};
            open = true;
        }
    }
    // A band that reaches the last row has had no equal row after it to close it.
    if (open) changes.push_back(band);
    if (changes.size() > MostBands) {
        // Bands were found from top to bottom, so the first already has the smallest top and the
        // last the largest bottom; only the sides need searching.
        PictureRect all = changes.front();
        for (const PictureRect& r : changes) {
            all.left = std::min(all.left, r.left);
            all.right = std::max(all.right, r.right);
        }
        all.bottom = changes.back().bottom;
        changes.assign(1, all);
    }
    return compared;
}

void ScaleRect(uint32_t* out, int64_t outPitch, const uint16_t* in, int64_t inPitch, int32_t width,
               int32_t height, int32_t factor, std::vector<uint32_t>& scratch) {
    const int64_t outRow = static_cast<int64_t>(width) * factor;
    // Rows that follow one another without a gap in both are converted as one long row.
    if (factor == 1 && outPitch == width && inPitch == width)
        return ConvertRow(out, in, static_cast<int64_t>(width) * height);
    // The scratch row only ever grows, so a caller that keeps it between calls seldom allocates.
    if (factor > 1 && scratch.size() < static_cast<size_t>(width)) scratch.resize(width);
    for (int32_t y = 0; y < height; ++y) {
        uint32_t* first = out + static_cast<int64_t>(y) * factor * outPitch;
        if (factor == 1) {
            ConvertRow(first, in + y * inPitch, width);
            continue;
        }
        // Each picture row is converted and widened once; the other factor - 1 output rows are
        // copies of the first.
        ConvertRow(scratch.data(), in + y * inPitch, width);
        WidenRow(first, scratch.data(), width, factor);
        for (int32_t r = 1; r < factor; ++r)
            std::memcpy(first + r * outPitch, first,
                        static_cast<size_t>(outRow) * sizeof(uint32_t));
    }
}

}  // namespace Platform
