// SPDX-License-Identifier: MIT
// convert.cpp -- RGB565 frames widened to 32 bits for the window's texture, many pixels at a time
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define PELLORAN_AVX2 1
#endif

#include "platform/screen/screen.h"
#include "platform/testing.h"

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

#if defined(PELLORAN_AVX2)
// The same with sixteen pixels; the unpacking works within 128-bit halves, so the halves
// are put back in order before they are stored.
__attribute__((target("avx2"))) void ConvertRowAvx2(uint32_t* out, const uint16_t* in,
                                                    int64_t width) {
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
#define PELLORAN_AVX512_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi2")))

PELLORAN_AVX512_TARGET inline void Widen32(__m512i p, __m512i& first, __m512i& second) {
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
PELLORAN_AVX512_TARGET inline __m512i InPairOrder(__m512i p) {
    return _mm512_maskz_permutexvar_epi64(0xFF, _mm512_set_epi64(7, 3, 6, 2, 5, 1, 4, 0), p);
}

// Up to 32 pixels through masks, for the ragged ends of a row.
PELLORAN_AVX512_TARGET inline void ConvertSome32(uint32_t* out, const uint16_t* in, int64_t n) {
    const __mmask32 keep = n >= 32 ? ~0u : (1u << n) - 1;
    __m512i first, second;
    Widen32(InPairOrder(_mm512_maskz_loadu_epi16(keep, in)), first, second);
    _mm512_mask_storeu_epi32(out, static_cast<__mmask16>(keep), first);
    _mm512_mask_storeu_epi32(out + 16, static_cast<__mmask16>(keep >> 16), second);
}

// The stores are kept to whole cache lines: a row is begun with as many pixels as reach the
// next 64-byte boundary.
PELLORAN_AVX512_TARGET void ConvertRowAvx512(uint32_t* out, const uint16_t* in, int64_t width) {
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

using RowConverter = void (*)(uint32_t* out, const uint16_t* in, int64_t width);

// Every way this machine has of converting a row, fastest first; the last is the formula.
std::vector<RowConverter> UsableConverters() {
    std::vector<RowConverter> ways;
#if defined(PELLORAN_AVX2)
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vbmi2"))
        ways.push_back(ConvertRowAvx512);
    if (__builtin_cpu_supports("avx2")) ways.push_back(ConvertRowAvx2);
#endif
#if defined(__SSE2__)
    ways.push_back(ConvertRowSse2);
#endif
    ways.push_back(ConvertRowScalar);
    return ways;
}

// Every value, then every short row at every place in a cache line, with a guard pixel on
// each side that must stay untouched.
bool ConverterIsExact(RowConverter convert) {
    std::vector<uint16_t> all(65536);
    for (size_t p = 0; p < all.size(); ++p) all[p] = static_cast<uint16_t>(p);
    std::vector<uint32_t> wide(all.size());
    convert(wide.data(), all.data(), static_cast<int64_t>(all.size()));
    for (size_t p = 0; p < all.size(); ++p)
        if (wide[p] != ArgbOf565(all[p])) return false;
    constexpr uint32_t Guard = 0x12345678;
    for (int64_t n = 1; n <= 80; ++n)
        for (int64_t place = 0; place < 16; ++place) {
            std::vector<uint32_t> row(static_cast<size_t>(place + n + 2), Guard);
            const uint16_t* from = all.data() + 701 * n + place;
            convert(row.data() + 1 + place, from, n);
            for (int64_t x = 0; x < n; ++x)
                if (row[static_cast<size_t>(1 + place + x)] != ArgbOf565(from[x])) return false;
            if (row[static_cast<size_t>(place)] != Guard) return false;
            if (row.back() != Guard) return false;
        }
    return true;
}

}  // namespace

void ConvertRow(uint32_t* out, const uint16_t* in, int64_t width) {
    static const RowConverter fastest = UsableConverters().front();
    fastest(out, in, width);
}

}  // namespace Platform

bool FrameConversionIsExact() {
    for (const Platform::RowConverter convert : Platform::UsableConverters())
        if (!Platform::ConverterIsExact(convert)) return false;
    return true;
}
