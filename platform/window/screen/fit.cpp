// SPDX-License-Identifier: MIT
// fit.cpp -- where the picture goes on the window, and the picture enlarged by a whole factor and
// fitted linearly to its letterbox in the window's own pixels, as a graphics card's texture
// filter would, in exact integer steps
#include "platform/window/screen/fit.h"

#include <algorithm>
#include <cstring>

#include "platform/common/cpu.h"
#include "platform/window/screen/convert.h"

namespace Platform {

namespace {

constexpr int32_t Block = 8;
// Converted rows are read sixteen pixels past a block's first column.
constexpr int32_t ReadPast = 2 * Block;

#if defined(PELLORAN_X86_VECTORS)
// Eight pixels of a and b blended channel by channel, each pixel by the weight in both 16-bit
// halves of its lane of w. The sums of BlendPixel as a + ((b - a) w + 128) / 256, rounded down:
// with (b - a) 128 as one factor, the rounding high multiplication gives exactly that, for even
// and odd channels each in 16-bit lanes of their own.
PELLORAN_TARGET_AVX2 inline __m256i Blend8(__m256i a, __m256i b, __m256i w) {
    const __m256i low = _mm256_set1_epi16(0x00FF);
    const __m256i aEven = _mm256_and_si256(a, low), bEven = _mm256_and_si256(b, low);
    const __m256i aOdd = _mm256_srli_epi16(a, 8), bOdd = _mm256_srli_epi16(b, 8);
    const __m256i even = _mm256_add_epi16(
        aEven, _mm256_mulhrs_epi16(_mm256_slli_epi16(_mm256_sub_epi16(bEven, aEven), 7), w));
    const __m256i odd = _mm256_add_epi16(
        aOdd, _mm256_mulhrs_epi16(_mm256_slli_epi16(_mm256_sub_epi16(bOdd, aOdd), 7), w));
    return _mm256_or_si256(even, _mm256_slli_epi16(odd, 8));
}

// Blocks first to last of a converted row filtered across into out (block first's column at
// out[0]). Within a block the columns step at most one picture pixel each, so a pixel and its
// neighbour are two permutations of nine converted pixels.
PELLORAN_TARGET_AVX2 void AcrossAvx2(const FitPlan& plan, uint32_t* out, const uint32_t* converted,
                                     int32_t first, int32_t last) {
    for (int32_t b = first; b < last; ++b, out += Block) {
        const uint32_t* from = converted + plan.blockFrom[static_cast<size_t>(b)];
        const __m256i offset = _mm256_loadu_si256(
            reinterpret_cast<const __m256i*>(plan.blockOffset.data() + b * Block));
        const __m256i here = _mm256_permutevar8x32_epi32(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)), offset);
        if (!plan.blockBlends[static_cast<size_t>(b)]) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), here);
            continue;
        }
        const __m256i next = _mm256_permutevar8x32_epi32(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 1)), offset);
        const __m256i w = _mm256_loadu_si256(
            reinterpret_cast<const __m256i*>(plan.blockWeight.data() + b * Block));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), Blend8(here, next, w));
    }
}

// Two filtered rows blended into one by weight, width pixels.
PELLORAN_TARGET_AVX2 void DownAvx2(uint32_t* out, const uint32_t* a, const uint32_t* b,
                                   uint32_t weight, int32_t width) {
    const __m256i w = _mm256_set1_epi32(static_cast<int>(weight * 0x10001u));
    int32_t x = 0;
    for (; x + Block <= width; x += Block) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + x));
        const __m256i q = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + x));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), Blend8(p, q, w));
    }
    for (; x < width; ++x) out[x] = BlendPixel(a[x], b[x], weight);
}

// Sixteen pixels at a time with AVX-512, as Blend8.

PELLORAN_TARGET_AVX512 inline __m512i Blend16(__m512i a, __m512i b, __m512i w) {
    const __m512i low = _mm512_set1_epi16(0x00FF);
    const __m512i aEven = _mm512_and_si512(a, low), bEven = _mm512_and_si512(b, low);
    const __m512i aOdd = _mm512_srli_epi16(a, 8), bOdd = _mm512_srli_epi16(b, 8);
    const __m512i even = _mm512_add_epi16(
        aEven, _mm512_mulhrs_epi16(_mm512_slli_epi16(_mm512_sub_epi16(bEven, aEven), 7), w));
    const __m512i odd = _mm512_add_epi16(
        aOdd, _mm512_mulhrs_epi16(_mm512_slli_epi16(_mm512_sub_epi16(bOdd, aOdd), 7), w));
    return _mm512_or_si512(even, _mm512_slli_epi16(odd, 8));
}

// Blocks two at a time, from an even one: sixteen columns step over at most seventeen pixels.
PELLORAN_TARGET_AVX512 void AcrossAvx512(const FitPlan& plan, uint32_t* out,
                                         const uint32_t* converted, int32_t first, int32_t last) {
    int32_t b = first;
    if (b % 2 != 0 && b < last) AcrossAvx2(plan, out, converted, b, b + 1), ++b, out += Block;
    for (; b + 2 <= last; b += 2, out += 2 * Block) {
        const uint32_t* from = converted + plan.blockFrom[static_cast<size_t>(b)];
        const __m512i offset = _mm512_loadu_si512(plan.pairOffset.data() + b * Block);
        // The zero-masked form with every lane kept is the same instruction; the plain one
        // leaves its pass-through undefined, which GCC 12 warns about.
        const __m512i here =
            _mm512_maskz_permutexvar_epi32(0xFFFF, offset, _mm512_loadu_si512(from));
        if (!plan.blockBlends[static_cast<size_t>(b)] &&
            !plan.blockBlends[static_cast<size_t>(b + 1)]) {
            _mm512_storeu_si512(out, here);
            continue;
        }
        const __m512i next =
            _mm512_maskz_permutexvar_epi32(0xFFFF, offset, _mm512_loadu_si512(from + 1));
        const __m512i w = _mm512_loadu_si512(plan.blockWeight.data() + b * Block);
        _mm512_storeu_si512(out, Blend16(here, next, w));
    }
    if (b < last) AcrossAvx2(plan, out, converted, b, last);
}

PELLORAN_TARGET_AVX512 void DownAvx512(uint32_t* out, const uint32_t* a, const uint32_t* b,
                                       uint32_t weight, int32_t width) {
    const __m512i w = _mm512_set1_epi32(static_cast<int>(weight * 0x10001u));
    int32_t x = 0;
    for (; x + 2 * Block <= width; x += 2 * Block)
        _mm512_storeu_si512(out + x,
                            Blend16(_mm512_loadu_si512(a + x), _mm512_loadu_si512(b + x), w));
    if (x < width) DownAvx2(out + x, a + x, b + x, weight, width - x);
}
#endif

// The same, one pixel at a time: for processors without AVX2, and for letterboxes smaller than
// the enlarged picture, whose columns may skip pixels.
void AcrossPlain(const FitPlan& plan, uint32_t* out, const uint32_t* converted, int32_t first,
                 int32_t last) {
    for (int32_t x = first * Block; x < last * Block; ++x, ++out) {
        const size_t c = static_cast<size_t>(std::min(x, plan.outWidth - 1));
        const int32_t from = plan.columns.from[c];
        *out = BlendPixel(converted[from], converted[from + 1], plan.columns.weight[c]);
    }
}

void DownPlain(uint32_t* out, const uint32_t* a, const uint32_t* b, uint32_t weight,
               int32_t width) {
    for (int32_t x = 0; x < width; ++x) out[x] = BlendPixel(a[x], b[x], weight);
}

// Picture row y filtered across for blocks first to last, in one of the two kept rows (not
// the one holding keep); returns where block first's column is.
const uint32_t* AcrossRow(FitPath path, const FitPlan& plan, const uint16_t* picture, int64_t pitch,
                          int32_t y, int32_t first, int32_t last, int32_t keep,
                          FitScratch& scratch) {
    for (int32_t s = 0; s < 2; ++s)
        if (scratch.acrossRow[s] == y) return scratch.across[s].data();
    const int32_t slot = scratch.acrossRow[0] == keep ? 1 : 0;
    // Converted from the first column any block reads, so that reads past it stay inside.
    const int32_t from = plan.blockFrom[static_cast<size_t>(first)];
    const int32_t lastColumn = std::min(last * Block, plan.outWidth) - 1;
    const int32_t to = std::min(plan.width, plan.columns.from[static_cast<size_t>(lastColumn)] + 2);
    ConvertRow(scratch.converted.data() + from, picture + y * pitch + from, to - from);
    std::vector<uint32_t>& row = scratch.across[slot];
    scratch.acrossRow[slot] = y;
#if defined(PELLORAN_X86_VECTORS)
    if (plan.blocksUsable && path == FitPath::Avx512) {
        AcrossAvx512(plan, row.data(), scratch.converted.data(), first, last);
        return row.data();
    }
    if (plan.blocksUsable && path == FitPath::Avx2) {
        AcrossAvx2(plan, row.data(), scratch.converted.data(), first, last);
        return row.data();
    }
#else
    (void)path;  // without x86 vectors (a browser), every path is the plain one
#endif
    AcrossPlain(plan, row.data(), scratch.converted.data(), first, last);
    return row.data();
}

}  // namespace

PictureArea FitPicture(int32_t outWidth, int32_t outHeight, int32_t width, int32_t height,
                       bool wholeFactor) {
    PictureArea area;
    if (outWidth <= 0 || outHeight <= 0 || width <= 0 || height <= 0) return area;
    const int32_t factor = std::min(outWidth / width, outHeight / height);
    if (wholeFactor && factor >= 1) {
        area.factor = factor;
        area.width = width * factor;
        area.height = height * factor;
    } else {
        // The largest area of the picture's shape that fits, the picture enlarged by a whole
        // factor first so that the filtering that fits it only blends the edges of its pixels.
        area.factor = wholeFactor ? 0 : std::max(factor, 1);
        if (static_cast<int64_t>(outWidth) * height >= static_cast<int64_t>(outHeight) * width) {
            area.height = outHeight;
            area.width = static_cast<int32_t>(static_cast<int64_t>(outHeight) * width / height);
        } else {
            area.width = outWidth;
            area.height = static_cast<int32_t>(static_cast<int64_t>(outWidth) * height / width);
        }
    }
    area.x = (outWidth - area.width) / 2;
    area.y = (outHeight - area.height) / 2;
    return area;
}

uint32_t BlendPixel(uint32_t a, uint32_t b, uint32_t weight) {
    // Two channels at a time, each in 16 bits of its own.
    const uint32_t inverse = 256 - weight;
    const uint32_t even = ((a & 0x00FF00FFu) * inverse + (b & 0x00FF00FFu) * weight + 0x00800080u);
    const uint32_t odd =
        (((a >> 8) & 0x00FF00FFu) * inverse + ((b >> 8) & 0x00FF00FFu) * weight + 0x00800080u);
    return ((even >> 8) & 0x00FF00FFu) | (odd & 0xFF00FF00u);
}

FitTaps MakeTaps(int32_t size, int32_t factor, int32_t outSize) {
    FitTaps taps;
    taps.from.resize(static_cast<size_t>(outSize));
    taps.weight.resize(static_cast<size_t>(outSize));
    const int64_t enlarged = static_cast<int64_t>(size) * factor;
    for (int32_t i = 0; i < outSize; ++i) {
        // The centre of output pixel i is (2i + 1) enlarged / (2 outSize) on the enlarged side;
        // the texels' centres lie half a texel in from their edges.
        const int64_t place = (2 * static_cast<int64_t>(i) + 1) * enlarged - outSize;
        const int64_t span = 2 * static_cast<int64_t>(outSize);
        int64_t texel = 0, weight = 0;
        if (place > 0) {
            texel = place / span;
            weight = (place % span * 256 + outSize) / span;
            if (weight == 256) ++texel, weight = 0;
        }
        const int64_t next = std::min(texel + 1, enlarged - 1);
        const auto from = static_cast<int32_t>(texel / factor);
        taps.from[static_cast<size_t>(i)] = from;
        taps.weight[static_cast<size_t>(i)] =
            next / factor == from ? 0 : static_cast<uint16_t>(weight);
    }
    return taps;
}

FitPlan MakeFitPlan(int32_t width, int32_t height, int32_t factor, int32_t outWidth,
                    int32_t outHeight) {
    FitPlan plan;
    plan.width = width;
    plan.height = height;
    plan.outWidth = outWidth;
    plan.outHeight = outHeight;
    plan.columns = MakeTaps(width, factor, outWidth);
    plan.rows = MakeTaps(height, factor, outHeight);
    const int32_t blocks = (outWidth + Block - 1) / Block;
    plan.blocksUsable = true;
    for (int32_t b = 0; b < blocks; ++b) {
        const int32_t first = plan.columns.from[static_cast<size_t>(b * Block)];
        plan.blockFrom.push_back(first);
        bool blends = false;
        for (int32_t j = 0; j < Block; ++j) {
            const auto c = static_cast<size_t>(std::min(b * Block + j, outWidth - 1));
            const int32_t offset = plan.columns.from[c] - first;
            const uint32_t weight = plan.columns.weight[c];
            plan.blocksUsable =
                plan.blocksUsable && offset < Block &&
                plan.columns.from[c] - plan.blockFrom[static_cast<size_t>(b & ~1)] < 2 * Block;
            plan.blockOffset.push_back(offset);
            plan.pairOffset.push_back(plan.columns.from[c] -
                                      plan.blockFrom[static_cast<size_t>(b & ~1)]);
            plan.blockWeight.push_back(weight * 0x10001u);
            blends = blends || weight != 0;
        }
        plan.blockBlends.push_back(blends ? 1 : 0);
    }
    return plan;
}

PictureRect FitReach(const FitPlan& plan, const PictureRect& changed) {
    // An output pixel reads its own picture pixel and, when weighted, the next one.
    const auto reach = [](const FitTaps& taps, int32_t first, int32_t end, int32_t& low,
                          int32_t& high) {
        const auto reads = [&](size_t i, int32_t p) {
            return taps.from[i] == p || (taps.weight[i] != 0 && taps.from[i] + 1 == p);
        };
        const auto lowest = std::lower_bound(taps.from.begin(), taps.from.end(), first - 1);
        low = static_cast<int32_t>(lowest - taps.from.begin());
        while (low < static_cast<int32_t>(taps.from.size()) &&
               !(taps.from[static_cast<size_t>(low)] >= first ||
                 reads(static_cast<size_t>(low), first)))
            ++low;
        high = static_cast<int32_t>(std::lower_bound(taps.from.begin(), taps.from.end(), end) -
                                    taps.from.begin());
    };
    PictureRect r{0, 0, 0, 0};
    if (changed.right <= changed.left || changed.bottom <= changed.top) return r;
    reach(plan.columns, changed.left, changed.right, r.left, r.right);
    reach(plan.rows, changed.top, changed.bottom, r.top, r.bottom);
    if (r.right <= r.left || r.bottom <= r.top) return PictureRect{0, 0, 0, 0};
    return r;
}

std::vector<FitPath> FitPaths() {
    std::vector<FitPath> paths;
#if defined(PELLORAN_X86_VECTORS)
    if (Processor().avx512) paths.push_back(FitPath::Avx512);
    if (Processor().avx2) paths.push_back(FitPath::Avx2);
#endif
    paths.push_back(FitPath::Plain);
    return paths;
}

const char* FitPathName(FitPath path) {
    switch (path) {
        case FitPath::Avx512:
            return "AVX-512";
        case FitPath::Avx2:
            return "AVX2";
        case FitPath::Plain:
            break;
    }
    return "one pixel at a time";
}

void FitRect(const FitPlan& plan, uint32_t* out, int64_t outPitch, const uint16_t* picture,
             int64_t pitch, const PictureRect& part, FitScratch& scratch) {
    static const FitPath fastest = FitPaths().front();
    FitRectBy(fastest, plan, out, outPitch, picture, pitch, part, scratch);
}

void FitRectBy(FitPath path, const FitPlan& plan, uint32_t* out, int64_t outPitch,
               const uint16_t* picture, int64_t pitch, const PictureRect& part,
               FitScratch& scratch) {
    if (part.right <= part.left || part.bottom <= part.top) return;
    const int32_t first = part.left / Block, last = (part.right + Block - 1) / Block;
    const auto rowLength = static_cast<size_t>((last - first) * Block);
    if (scratch.converted.size() < static_cast<size_t>(plan.width + ReadPast))
        scratch.converted.assign(static_cast<size_t>(plan.width + ReadPast), 0);
    for (std::vector<uint32_t>& row : scratch.across)
        if (row.size() < rowLength) row.resize(rowLength);
    // Kept rows hold one part's columns only.
    scratch.acrossRow[0] = scratch.acrossRow[1] = -1;
    const int32_t skip = part.left - first * Block, width = part.right - part.left;
    for (int32_t y = part.top; y < part.bottom; ++y) {
        uint32_t* row = out + y * outPitch + part.left;
        const int32_t from = plan.rows.from[static_cast<size_t>(y)];
        const uint32_t weight = plan.rows.weight[static_cast<size_t>(y)];
        const uint32_t* a =
            AcrossRow(path, plan, picture, pitch, from, first, last, -1, scratch) + skip;
        if (weight == 0) {
            std::memcpy(row, a, static_cast<size_t>(width) * sizeof(uint32_t));
            continue;
        }
        const uint32_t* b =
            AcrossRow(path, plan, picture, pitch, from + 1, first, last, from, scratch) + skip;
#if defined(PELLORAN_X86_VECTORS)
        if (path == FitPath::Avx512) {
            DownAvx512(row, a, b, weight, width);
            continue;
        }
        if (path == FitPath::Avx2) {
            DownAvx2(row, a, b, weight, width);
            continue;
        }
#endif
        DownPlain(row, a, b, weight, width);
    }
}

}  // namespace Platform
