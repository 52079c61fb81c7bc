// SPDX-License-Identifier: MIT
// rows.h -- the inner loops of copies and boxes: one row of RGB565 pixels, eight at a time
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "platform/common/cpu.h"

namespace Platform {

#if defined(__SSE2__)
inline __m128i Load8(const uint16_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void Store8(uint16_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
#endif

// A sprite's row is stored inline in groups of eight pixels, the last group overlapping the
// one before, which is the fewest stores; long rows go to memcpy. out and in never overlap.
inline void CopyRow(uint16_t* out, const uint16_t* in, int64_t n) {
#if defined(__SSE2__)
    if (n >= 8 && n <= 128) {
        for (int64_t x = 0; x + 8 < n; x += 8) Store8(out + x, Load8(in + x));
        Store8(out + n - 8, Load8(in + n - 8));
        return;
    }
#endif
    std::memcpy(out, in, static_cast<size_t>(n) * sizeof(uint16_t));
}

// Every pixel but the key. Writing a destination pixel back unchanged where the source holds
// the key is the same as skipping it, so groups of eight are stored whole; the last group
// may overlap the one before, which gives the same result again.
inline void CopyRowKeyed(uint16_t* out, const uint16_t* in, int64_t n, uint16_t key) {
#if defined(__SSE2__)
    if (n >= 8) {
        const __m128i k = _mm_set1_epi16(static_cast<short>(key));
        const auto eight = [&](int64_t x) {
            const __m128i s = Load8(in + x);
            const __m128i skip = _mm_cmpeq_epi16(s, k);
            Store8(out + x,
                   _mm_or_si128(_mm_and_si128(skip, Load8(out + x)), _mm_andnot_si128(skip, s)));
        };
        for (int64_t x = 0; x + 8 < n; x += 8) eight(x);
        eight(n - 8);
        return;
    }
#endif
    for (int64_t x = 0; x < n; ++x)
        if (in[x] != key) out[x] = in[x];
}

inline void FillRow(uint16_t* out, int64_t n, uint16_t value) {
#if defined(__SSE2__)
    if (n >= 8) {
        const __m128i v = _mm_set1_epi16(static_cast<short>(value));
        for (int64_t x = 0; x + 8 < n; x += 8) Store8(out + x, v);
        Store8(out + n - 8, v);
        return;
    }
#endif
    std::fill(out, out + n, value);
}

#if defined(PELLORAN_X86_VECTORS)
// The same rows sixteen pixels a store, where the processor has AVX2: a sprite's row of 40
// takes three stores instead of five, which makes a full frame about a tenth quicker.

PELLORAN_TARGET_AVX2 inline __m256i Load16(const uint16_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
PELLORAN_TARGET_AVX2 inline void Store16(uint16_t* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

PELLORAN_TARGET_AVX2 inline void CopyRowAvx2(uint16_t* out, const uint16_t* in, int64_t n) {
    if (n < 16) {
        CopyRow(out, in, n);
        return;
    }
    for (int64_t x = 0; x + 16 < n; x += 16) Store16(out + x, Load16(in + x));
    Store16(out + n - 16, Load16(in + n - 16));
}

// Where the source holds the key the destination is stored back unchanged, as in
// CopyRowKeyed.
PELLORAN_TARGET_AVX2 inline void Keyed16(uint16_t* out, const uint16_t* in, __m256i key) {
    const __m256i s = Load16(in);
    Store16(out, _mm256_blendv_epi8(s, Load16(out), _mm256_cmpeq_epi16(s, key)));
}

PELLORAN_TARGET_AVX2 inline void CopyRowKeyedAvx2(uint16_t* out, const uint16_t* in, int64_t n,
                                                  uint16_t key) {
    if (n < 16) {
        CopyRowKeyed(out, in, n, key);
        return;
    }
    const __m256i k = _mm256_set1_epi16(static_cast<short>(key));
    for (int64_t x = 0; x + 16 < n; x += 16) Keyed16(out + x, in + x, k);
    Keyed16(out + n - 16, in + n - 16, k);
}
#endif

}  // namespace Platform
