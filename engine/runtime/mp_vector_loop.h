#pragma once
// Attribute of the direct pixel loops written for the vectoriser (selects,
// no calls): built for AVX2 beside the baseline. The operations and their
// order are those of the scalar forms, so every lane rounds alike. No
// trapping maths lets selects replace branches (no rounding changes); helpers
// compiled with other options would not inline, so loops spell out their
// clamps. ThreadSanitizer's runtime is not up when ifunc resolvers run at
// load time, so its builds keep the baseline copy only.

#if defined(__SANITIZE_THREAD__)
#define MP_VECTOR_LOOP __attribute__((optimize("no-trapping-math")))
#else
#define MP_VECTOR_LOOP __attribute__((target_clones("avx2", "default"), optimize("no-trapping-math")))
#endif

// Whether the processor runs AVX2 code (asked once).
inline bool MP_CpuHasAVX2()
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
#else
    return false;
#endif
}

// Whether the processor runs the AVX-512 code of the engine (F, BW, DQ and VL;
// asked once).
inline bool MP_CpuHasAVX512()
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                               __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
    return avx512;
#else
    return false;
#endif
}
