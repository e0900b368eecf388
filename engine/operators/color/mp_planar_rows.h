#pragma once
// Planar direct rows of the gradation and colour family: kernels written once
// for a float or for four floats (GCC vectors) run on eight pixels per step
// in channel planes, the same operations in the same order on every pixel, so
// the vector and the scalar tail give identical results.

#include "engine/operators/color/mp_operator_rows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace oprows {

// Four floats or ints; the direct tasks below run on four pixels at a time in
// channel planes, the same operations in the same order as on one pixel.
using Vec4 = float __attribute__((vector_size(16)));
using Vec4i = int __attribute__((vector_size(16)));

inline float Clamp16(float v)
{
    v = v > 0.0f ? v : 0.0f;
    return v < 65535.0f ? v : 65535.0f;
}

inline Vec4 Clamp16(Vec4 v)
{
    const Vec4 zero{}, top = zero + 65535.0f;
    v = v > zero ? v : zero;
    return v < top ? v : top;
}

inline int Truncate(float v)
{
    return int(v);
}

inline Vec4i Truncate(Vec4 v)
{
    return __builtin_convertvector(v, Vec4i);
}

inline float Lookup(const float* table, int k)
{
    return table[k];
}

inline Vec4 Lookup(const float* table, Vec4i k)
{
    return Vec4{table[k[0]], table[k[1]], table[k[2]], table[k[3]]};
}

// Luminance index of 16-bit values, clamped to 0..65535.
template <class T>
inline auto LumIndex16(T r, T g, T b, const MP_Params* p)
{
    return Truncate(Clamp16(r * p->lumr + g * p->lumg + b * p->lumb));
}

#if defined(__SSE2__)
// Eight pixels per step: kernel(r, g, b) on two groups of four in planes,
// results stored through Sat16. Returns the pixels done (n rounded down to 8).
template <class Kernel>
inline size_t PlanarPixels8(const unsigned short* in, unsigned short* out, size_t n, Kernel& kernel)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i bias = _mm_set1_epi32(32768);
    const __m128i flip = _mm_set1_epi16(short(0x8000));
    size_t done = 0;
    for (; done + 8 <= n; done += 8) {
        const auto* src = reinterpret_cast<const __m128i*>(in + 3 * done);
        __m128 f[6];
        for (int i = 0; i < 3; ++i) {
            const __m128i q = _mm_loadu_si128(src + i);
            f[2 * i] = _mm_cvtepi32_ps(_mm_unpacklo_epi16(q, zero));
            f[2 * i + 1] = _mm_cvtepi32_ps(_mm_unpackhi_epi16(q, zero));
        }
        __m128i v[6];
        for (int h = 0; h < 2; ++h) {
            // r0 g0 b0 r1 | g1 b1 r2 g2 | b2 r3 g3 b3 into planes.
            const __m128 a = f[3 * h], b = f[3 * h + 1], c = f[3 * h + 2];
            const __m128 bc = _mm_shuffle_ps(b, c, _MM_SHUFFLE(1, 0, 3, 2));
            Vec4 x = Vec4(_mm_shuffle_ps(a, bc, _MM_SHUFFLE(3, 0, 3, 0)));
            Vec4 y = Vec4(_mm_shuffle_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(0, 0, 1, 1)),
                                         _mm_shuffle_ps(b, c, _MM_SHUFFLE(2, 2, 3, 3)), _MM_SHUFFLE(2, 0, 2, 0)));
            Vec4 z = Vec4(_mm_shuffle_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 1, 2, 2)),
                                         _mm_shuffle_ps(c, c, _MM_SHUFFLE(3, 3, 0, 0)), _MM_SHUFFLE(2, 0, 2, 0)));
            kernel(x, y, z);
            const __m128 px = __m128(Clamp16(x)), py = __m128(Clamp16(y)), pz = __m128(Clamp16(z));
            // And back to r g b order.
            const __m128 o0 = _mm_shuffle_ps(_mm_unpacklo_ps(px, py), _mm_shuffle_ps(pz, px, _MM_SHUFFLE(1, 1, 0, 0)),
                                             _MM_SHUFFLE(2, 0, 1, 0));
            const __m128 o1 = _mm_shuffle_ps(_mm_shuffle_ps(py, pz, _MM_SHUFFLE(1, 1, 1, 1)),
                                             _mm_shuffle_ps(px, py, _MM_SHUFFLE(2, 2, 2, 2)), _MM_SHUFFLE(2, 0, 2, 0));
            const __m128 o2 = _mm_shuffle_ps(_mm_shuffle_ps(pz, px, _MM_SHUFFLE(3, 3, 2, 2)),
                                             _mm_shuffle_ps(py, pz, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(2, 0, 2, 0));
            v[3 * h] = _mm_sub_epi32(_mm_cvttps_epi32(o0), bias);
            v[3 * h + 1] = _mm_sub_epi32(_mm_cvttps_epi32(o1), bias);
            v[3 * h + 2] = _mm_sub_epi32(_mm_cvttps_epi32(o2), bias);
        }
        // 0..65535 biased into the signed range packs without saturating.
        auto* dst = reinterpret_cast<__m128i*>(out + 3 * done);
        for (int i = 0; i < 3; ++i)
            _mm_storeu_si128(dst + i, _mm_xor_si128(_mm_packs_epi32(v[2 * i], v[2 * i + 1]), flip));
    }
    return done;
}
#endif

// Direct task over the band in channel planes: kernel(r, g, b) turns the
// 16-bit values (as floats, four pixels or one) into results stored through Sat16.
template <class Kernel>
inline void PlanarRows(const TaskFuncParams& t, Kernel kernel)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const size_t first = size_t(t.y0) * size_t(job.width);
    const size_t n = size_t(t.y1) * size_t(job.width) - first;
    const unsigned short* in = job.source + 3 * first;
    unsigned short* out = job.dest + 3 * first;
    size_t done = 0;
#if defined(__SSE2__)
    done = PlanarPixels8(in, out, n, kernel);
#endif
    for (size_t i = 3 * done; i < 3 * n; i += 3) {
        float r = in[i], g = in[i + 1], b = in[i + 2];
        kernel(r, g, b);
        out[i] = Sat16(r);
        out[i + 1] = Sat16(g);
        out[i + 2] = Sat16(b);
    }
}

}  // namespace oprows
