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

#include "platform/internal.h"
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
#endif

}  // namespace

uint32_t ArgbOf565(uint16_t p) {
    const uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
    return 0xFF000000u | ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

void ConvertRow(uint32_t* out, const uint16_t* in, int64_t width) {
#if defined(PELLORAN_AVX2)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) return ConvertRowAvx2(out, in, width);
#endif
#if defined(__SSE2__)
    ConvertRowSse2(out, in, width);
#else
    for (int64_t x = 0; x < width; ++x) out[x] = ArgbOf565(in[x]);
#endif
}

}  // namespace Platform

bool FrameConversionIsExact() {
    std::vector<uint16_t> all(65536);
    for (size_t p = 0; p < all.size(); ++p) all[p] = static_cast<uint16_t>(p);
    std::vector<uint32_t> wide(all.size());
    Platform::ConvertRow(wide.data(), all.data(), static_cast<int64_t>(all.size()));
    for (size_t p = 0; p < all.size(); ++p)
        if (wide[p] != Platform::ArgbOf565(all[p])) return false;
    for (int64_t n = 1; n <= 40; ++n) {
        std::vector<uint32_t> row(static_cast<size_t>(n) + 1, 0);
        Platform::ConvertRow(row.data(), all.data() + 1000 * n, n);
        for (int64_t x = 0; x < n; ++x)
            if (row[static_cast<size_t>(x)] !=
                Platform::ArgbOf565(all[static_cast<size_t>(1000 * n + x)]))
                return false;
        if (row[static_cast<size_t>(n)] != 0) return false;
    }
    return true;
}
