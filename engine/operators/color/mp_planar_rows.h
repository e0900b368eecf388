#pragma once
// Planar direct rows of the gradation and colour family: kernels written once
// for a float or for four floats (GCC vectors) run on eight pixels per step
// in channel planes, the same operations in the same order on every pixel, so
// the vector and the scalar tail give identical results.

#include "engine/operators/color/mp_operator_rows.h"
#include "engine/runtime/mp_rgb_planes.h"

#include <cstring>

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

inline float ToFloat(int v)
{
    return static_cast<float>(v);
}

inline Vec4 ToFloat(Vec4i v)
{
    return __builtin_convertvector(v, Vec4);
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
            __m128 px, py, pz;
            MP_RGBToPlanes4(f[3 * h], f[3 * h + 1], f[3 * h + 2], px, py, pz);
            Vec4 x = Vec4(px), y = Vec4(py), z = Vec4(pz);
            kernel(x, y, z);
            __m128 o[3];
            MP_PlanesToRGB4(__m128(Clamp16(x)), __m128(Clamp16(y)), __m128(Clamp16(z)), o);
            for (int i = 0; i < 3; ++i)
                v[3 * h + i] = _mm_sub_epi32(_mm_cvttps_epi32(o[i]), bias);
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

// Blending task over the band in channel planes: kernel(s, o, f) turns the
// normalised source s (three planes of T, Vec4 or float) and the normalised
// planes o of the RGB48 image `other` at the same pixels (unset when other is
// null) into the effect f and returns the mask value, then the frame's blend
// chain. Without shapes and with a method that keeps the effect it runs on
// four pixels at a time in the chain's blocks, else per pixel through
// MP_FrameBlendRows.
template <class Kernel>
inline void PlanarBlendRowsWith(const TaskFuncParams& t, const unsigned short* other, Kernel kernel)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    if (t.params->geometry_needed != 0 || !MP_LayerMethodKeepsEffect(job.layertype)) {
        const size_t w = size_t(job.width);
        MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
            float O[3] = {};
            if (other)
                MP_UnitLoad(O, other + (size_t(y) * w + size_t(x)) * 3);
            return kernel(S, O, F);
        });
        return;
    }
    alignas(16) float O[3][MP_FRAME_BLOCK] = {};
    MP_FrameBlendBlocks(t, [&](MP_FrameBlock& b, int, int, int n, const unsigned short* in) {
        MP_FrameLoadPlanes(in, n, b.S);
        if (other)
            MP_FrameLoadPlanes(other + (in - job.source), n, O);
        int j = 0;
        for (; j + 4 <= n; j += 4) {
            Vec4 s[3], o[3], f[3];
            for (int c = 0; c < 3; ++c) {
                std::memcpy(&s[c], b.S[c] + j, sizeof(Vec4));
                std::memcpy(&o[c], O[c] + j, sizeof(Vec4));
            }
            const Vec4 m = kernel(s, o, f);
            for (int c = 0; c < 3; ++c)
                std::memcpy(b.F[c] + j, &f[c], sizeof(Vec4));
            std::memcpy(b.M + j, &m, sizeof(Vec4));
        }
        for (; j < n; ++j) {
            const float s[3] = {b.S[0][j], b.S[1][j], b.S[2][j]}, o[3] = {O[0][j], O[1][j], O[2][j]};
            float f[3];
            b.M[j] = kernel(s, o, f);
            for (int c = 0; c < 3; ++c)
                b.F[c][j] = f[c];
        }
    });
}

// The same with the source alone: kernel(s, f).
template <class Kernel>
inline void PlanarBlendRows(const TaskFuncParams& t, Kernel kernel)
{
    PlanarBlendRowsWith(t, nullptr, [&](const auto* S, const auto*, auto* F) { return kernel(S, F); });
}

}  // namespace oprows
