// SPDX-License-Identifier: MIT
// convert.cpp -- RGB565 frames widened to 32 bits for the window's texture, many pixels at a time
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "platform/common/cpu.h"
#include "platform/window/screen/convert.h"

namespace Platform {

namespace {

// Each channel is widened as ArgbOf565 widens it, by one high-half multiplication: with the
// channel's bits at the top of a 16-bit lane, times 264 gives (v5 * 33) >> 2 = v5 << 3 | v5 >> 2
// for five bits, and with green's six bits at 5..10, times 8320 gives v6 << 2 | v6 >> 4.
constexpr short RedBlueFactor = 264, GreenFactor = 8320;

#if defined(__SSE2__)
void ConvertRowSse2(uint32_t* out, const uint16_t* in, int64_t width) {
    const __m128i redMask = _mm_set1_epi16(static_cast<short>(0xF800));
    const __m128i greenMask = _mm_set1_epi16(0x07E0);
    const __m128i redBlue = _mm_set1_epi16(RedBlueFactor), green = _mm_set1_epi16(GreenFactor);
    const __m128i alpha = _mm_set1_epi16(static_cast<short>(0xFF00));
    int64_t x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        const __m128i r = _mm_mulhi_epu16(_mm_and_si128(p, redMask), redBlue);
        const __m128i g = _mm_mulhi_epu16(_mm_and_si128(p, greenMask), green);
        const __m128i b = _mm_mulhi_epu16(_mm_slli_epi16(p, 11), redBlue);
        // Little-endian ARGB8888 is the bytes B, G, R, A: two 16-bit halves per pixel.
        const __m128i low = _mm_or_si128(b, _mm_slli_epi16(g, 8));
        const __m128i high = _mm_or_si128(r, alpha);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_unpacklo_epi16(low, high));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 4), _mm_unpackhi_epi16(low, high));
    }
    for (; x < width; ++x) out[x] = ArgbOf565(in[x]);
}
#endif

#if defined(PELLORAN_X86_VECTORS)
// The same with sixteen pixels; the unpacking works within 128-bit halves, so the halves
// are put back in order before they are stored.
PELLORAN_TARGET_AVX2 void ConvertRowAvx2(uint32_t* out, const uint16_t* in, int64_t width) {
    const __m256i redMask = _mm256_set1_epi16(static_cast<short>(0xF800));
    const __m256i greenMask = _mm256_set1_epi16(0x07E0);
    const __m256i redBlue = _mm256_set1_epi16(RedBlueFactor);
    const __m256i green = _mm256_set1_epi16(GreenFactor);
    const __m256i alpha = _mm256_set1_epi16(static_cast<short>(0xFF00));
    int64_t x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x));
        const __m256i r = _mm256_mulhi_epu16(_mm256_and_si256(p, redMask), redBlue);
        const __m256i g = _mm256_mulhi_epu16(_mm256_and_si256(p, greenMask), green);
        const __m256i b = _mm256_mulhi_epu16(_mm256_slli_epi16(p, 11), redBlue);
        const __m256i low = _mm256_or_si256(b, _mm256_slli_epi16(g, 8));
        const __m256i high = _mm256_or_si256(r, alpha);
        const __m256i first = _mm256_unpacklo_epi16(low, high);   // pixels 0-3, 8-11
        const __m256i second = _mm256_unpackhi_epi16(low, high);  // pixels 4-7, 12-15
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                            _mm256_permute2x128_si256(first, second, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x + 8),
                            _mm256_permute2x128_si256(first, second, 0x31));
    }
    for (; x < width; ++x) out[x] = ArgbOf565(in[x]);
}

// Thirty-two pixels at a time with fewer steps than above, so that the conversion costs little
// more than storing its output. The pixels are loaded in the order
// 0-3, 16-19, 4-7, 20-23, ... so that the in-lane unpacking gives 0-15 and 16-31 in order.
// Low half: green from the multiplication, then blue's five bits at the top, copied again
// five below, so that the funnel shift by eight takes green low and blue high. High half:
// alpha's ones shifted in over the red byte, red's top three bits put in its three lowest.

PELLORAN_TARGET_AVX512_VBMI2 inline void Widen32(__m512i p, __m512i& first, __m512i& second) {
    const __m512i green = _mm512_mulhi_epu16(_mm512_and_si512(p, _mm512_set1_epi16(0x07E0)),
                                             _mm512_set1_epi16(GreenFactor));
    const __m512i blueHigh = _mm512_shldi_epi16(p, _mm512_slli_epi16(p, 11), 11);
    const __m512i low = _mm512_shldi_epi16(green, blueHigh, 8);
    const __m512i redAlpha = _mm512_shrdi_epi16(p, _mm512_set1_epi16(-1), 8);
    const __m512i high = _mm512_ternarylogic_epi32(
        redAlpha, _mm512_srli_epi16(p, 13), _mm512_set1_epi16(static_cast<short>(0xFFF8)), 0xE4);
    first = _mm512_unpacklo_epi16(low, high);
    second = _mm512_unpackhi_epi16(low, high);
}

// The zero-masked form with every lane kept: the plain one warns falsely in GCC 12.
PELLORAN_TARGET_AVX512_VBMI2 inline __m512i InPairOrder(__m512i p) {
    return _mm512_maskz_permutexvar_epi64(0xFF, _mm512_set_epi64(7, 3, 6, 2, 5, 1, 4, 0), p);
}

// Up to 32 pixels through masks, for the ragged ends of a row.
PELLORAN_TARGET_AVX512_VBMI2 inline void ConvertSome32(uint32_t* out, const uint16_t* in,
                                                       int64_t n) {
    const __mmask32 keep = n >= 32 ? ~0u : (1u << n) - 1;
    __m512i first, second;
    Widen32(InPairOrder(_mm512_maskz_loadu_epi16(keep, in)), first, second);
    _mm512_mask_storeu_epi32(out, static_cast<__mmask16>(keep), first);
    _mm512_mask_storeu_epi32(out + 16, static_cast<__mmask16>(keep >> 16), second);
}

// The stores are kept to whole cache lines: a row is begun with as many pixels as reach the
// next 64-byte boundary.
PELLORAN_TARGET_AVX512_VBMI2 void ConvertRowAvx512(uint32_t* out, const uint16_t* in,
                                                   int64_t width) {
    const int64_t toLine = static_cast<int64_t>((-reinterpret_cast<uintptr_t>(out) & 63) / 4);
    int64_t x = toLine < width ? toLine : width;
    if (x > 0) ConvertSome32(out, in, x);
    for (; x + 32 <= width; x += 32) {
        __m512i first, second;
        Widen32(InPairOrder(_mm512_loadu_si512(in + x)), first, second);
        _mm512_store_si512(out + x, first);
        _mm512_store_si512(out + x + 16, second);
    }
    if (x < width) ConvertSome32(out + x, in + x, width - x);
}
#endif

}  // namespace

uint32_t ArgbOf565(uint16_t p) {
    const uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
    return 0xFF000000u | ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

void SwapRedBlue(uint32_t* pixels, int64_t pitch, int32_t width, int32_t height) {
    for (int32_t y = 0; y < height; ++y) {
        uint32_t* row = pixels + y * pitch;
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            row[x] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
        }
    }
}

namespace {

void ConvertRowScalar(uint32_t* out, const uint16_t* in, int64_t width) {
    for (int64_t x = 0; x < width; ++x) out[x] = ArgbOf565(in[x]);
}

}  // namespace

// Every way this machine has of converting a row, fastest first; the last is the formula.
std::vector<RowConverter> RowConverters() {
    std::vector<RowConverter> ways;
#if defined(PELLORAN_X86_VECTORS)
    if (Processor().avx512Vbmi2) ways.push_back({"AVX-512", ConvertRowAvx512});
    if (Processor().avx2) ways.push_back({"AVX2", ConvertRowAvx2});
#endif
#if defined(__SSE2__)
    ways.push_back({"SSE2", ConvertRowSse2});
#endif
    ways.push_back({"one pixel at a time", ConvertRowScalar});
    return ways;
}

void ConvertRow(uint32_t* out, const uint16_t* in, int64_t width) {
    static const RowConverter fastest = RowConverters().front();
    fastest.convert(out, in, width);
}

}  // namespace Platform
