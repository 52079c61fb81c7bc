// SPDX-License-Identifier: MIT
// cpu.h -- the one place that asks what this processor can do beyond what every x86-64 has (SSE2),
// and the marks that let one function use more
#pragma once

// PELLORAN_X86_VECTORS: the compiler can build functions for wider vectors than the build's own
// (GCC's or clang's target attribute on x86-64); each such function is called only where
// Processor() says the machine has them.
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define PELLORAN_X86_VECTORS 1
#define PELLORAN_TARGET_AVX2 __attribute__((target("avx2")))
#define PELLORAN_TARGET_AVX512 __attribute__((target("avx512f,avx512bw")))
#define PELLORAN_TARGET_AVX512_VBMI2 __attribute__((target("avx512f,avx512bw,avx512vbmi2")))
#endif

namespace Platform {

struct ProcessorFeatures {
    bool avx2 = false;
    bool avx512 = false;       // AVX-512 F and BW
    bool avx512Vbmi2 = false;  // and VBMI2 besides
};

// Asked of the processor once, at the first call.
inline const ProcessorFeatures& Processor() {
    static const ProcessorFeatures features = [] {
        ProcessorFeatures f;
#if defined(PELLORAN_X86_VECTORS)
        __builtin_cpu_init();
        f.avx2 = __builtin_cpu_supports("avx2");
        f.avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
        f.avx512Vbmi2 = f.avx512 && __builtin_cpu_supports("avx512vbmi2");
#endif
        return f;
    }();
    return features;
}

}  // namespace Platform
