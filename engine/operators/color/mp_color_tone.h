#pragma once
// Channel transforms, hue, light-and-shadow and exposure operators, and the
// band tasks other operators reuse as building blocks (layer finish, 14-bit
// opacity mix, channel histograms, pastel, flatten brightness).
//
// A caller of a reusable band fills g_OperatorJob (MP_FrameBeginJob or field
// by field), points a TaskFuncParams at it and runs the task over row bands.
// Job fields read by each band are listed at its declaration; "buffer" is
// job.effect throughout.

#include "engine/operators/color/mp_operator_job.h"
#include "engine/operators/color/mp_planar_rows.h"
#include "engine/operators/frame/mp_frame.h"
#include "engine/runtime/mp_vector_loop.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

// ---- Eight pixels per step (AVX2 behind runtime dispatch) ---------------------------
//
// The kernels written for a float or four (oprows::Vec4) also take eight
// (oprows::Vec8): same operations in the same order per lane, so the AVX2 rows
// give the bytes of the baseline rows. The helpers below are plain GCC vector
// code; inlined into the AVX2 row functions they compile to 256-bit
// instructions (sources that use them build with -Wno-psabi for GCC's note
// on passing them by value; the warnings here are off for every includer).

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
namespace oprows {

using Vec8 = float __attribute__((vector_size(32)));
using Vec8i = int __attribute__((vector_size(32)));

inline Vec8i Truncate(Vec8 v)
{
    return __builtin_convertvector(v, Vec8i);
}

inline Vec8 ToFloat(Vec8i v)
{
    return __builtin_convertvector(v, Vec8);
}

#if defined(__SSE2__)
// One gather (for the AVX2 rows only).
__attribute__((target("avx2"))) inline Vec8 Lookup(const float* table, Vec8i k)
{
    return Vec8(_mm256_i32gather_ps(table, __m256i(k), 4));
}
#else
inline Vec8 Lookup(const float* table, Vec8i k)
{
    return Vec8{table[k[0]], table[k[1]], table[k[2]], table[k[3]],
                table[k[4]], table[k[5]], table[k[6]], table[k[7]]};
}
#endif

inline int Lookup(const int* table, int k)
{
    return table[k];
}

inline Vec8i Lookup(const int* table, Vec8i k)
{
    return Vec8i{table[k[0]], table[k[1]], table[k[2]], table[k[3]],
                 table[k[4]], table[k[5]], table[k[6]], table[k[7]]};
}

inline Vec8 Clamp16(Vec8 v)
{
    const Vec8 zero{}, top = zero + 65535.0f;
    v = v > zero ? v : zero;
    return v < top ? v : top;
}

#if defined(__SSE2__)
// Correctly rounded, as std::sqrt on each lane (for the AVX2 rows only).
__attribute__((target("avx2"))) inline Vec8 Sqrt(Vec8 v)
{
    return Vec8(_mm256_sqrt_ps(__m256(v)));
}

// Eight RGB48 pixels into planes p[0..2] (red, green, blue) as floats: the
// 16-bit values of each channel picked by byte shuffles into zero-extended
// ints, four pixels per 128-bit half (the first from the first and second
// 16 bytes, the second from the third and second).
__attribute__((target("avx2"))) inline void LoadPlanes8(const unsigned short* in, Vec8 p[3])
{
    const auto* src = reinterpret_cast<const __m128i*>(in);
    const __m128i a = _mm_loadu_si128(src), b = _mm_loadu_si128(src + 1), c = _mm_loadu_si128(src + 2);
    const __m256i ac = _mm256_inserti128_si256(_mm256_castsi128_si256(a), c, 1);
    const __m256i bb = _mm256_inserti128_si256(_mm256_castsi128_si256(b), b, 1);
    const __m256i fromAC[3] = {
        _mm256_setr_epi8(0, 1, -1, -1, 6, 7, -1, -1, 12, 13, -1, -1, -1, -1, -1, -1,  //
                         -1, -1, -1, -1, -1, -1, -1, -1, 4, 5, -1, -1, 10, 11, -1, -1),
        _mm256_setr_epi8(2, 3, -1, -1, 8, 9, -1, -1, 14, 15, -1, -1, -1, -1, -1, -1,  //
                         -1, -1, -1, -1, 0, 1, -1, -1, 6, 7, -1, -1, 12, 13, -1, -1),
        _mm256_setr_epi8(4, 5, -1, -1, 10, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  //
                         -1, -1, -1, -1, 2, 3, -1, -1, 8, 9, -1, -1, 14, 15, -1, -1)};
    const __m256i fromBB[3] = {
        _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 2, 3, -1, -1,  //
                         8, 9, -1, -1, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1),
        _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 4, 5, -1, -1,  //
                         10, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1),
        _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, 0, 1, -1, -1, 6, 7, -1, -1,  //
                         12, 13, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1)};
    for (int i = 0; i < 3; ++i)
        p[i] = Vec8(_mm256_cvtepi32_ps(
            _mm256_or_si256(_mm256_shuffle_epi8(ac, fromAC[i]), _mm256_shuffle_epi8(bb, fromBB[i]))));
}

// The low 16 bits of the ints of three planes stored as eight RGB48 pixels
// (as a scalar (unsigned short)int conversion keeps them): per 128-bit half
// (four pixels) the first 16 bytes and the last 8 picked by byte shuffles.
__attribute__((target("avx2"))) inline void StoreLow16RGB8(const __m256i q[3], unsigned short* out)
{
    const __m256i first[3] = {
        _mm256_setr_epi8(0, 1, -1, -1, -1, -1, 4, 5, -1, -1, -1, -1, 8, 9, -1, -1,  //
                         0, 1, -1, -1, -1, -1, 4, 5, -1, -1, -1, -1, 8, 9, -1, -1),
        _mm256_setr_epi8(-1, -1, 0, 1, -1, -1, -1, -1, 4, 5, -1, -1, -1, -1, 8, 9,  //
                         -1, -1, 0, 1, -1, -1, -1, -1, 4, 5, -1, -1, -1, -1, 8, 9),
        _mm256_setr_epi8(-1, -1, -1, -1, 0, 1, -1, -1, -1, -1, 4, 5, -1, -1, -1, -1,  //
                         -1, -1, -1, -1, 0, 1, -1, -1, -1, -1, 4, 5, -1, -1, -1, -1)};
    const __m256i second[3] = {
        _mm256_setr_epi8(-1, -1, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  //
                         -1, -1, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1),
        _mm256_setr_epi8(-1, -1, -1, -1, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  //
                         -1, -1, -1, -1, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1),
        _mm256_setr_epi8(8, 9, -1, -1, -1, -1, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1,  //
                         8, 9, -1, -1, -1, -1, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1)};
    __m256i f = _mm256_shuffle_epi8(q[0], first[0]), s = _mm256_shuffle_epi8(q[0], second[0]);
    for (int i = 1; i < 3; ++i) {
        f = _mm256_or_si256(f, _mm256_shuffle_epi8(q[i], first[i]));
        s = _mm256_or_si256(s, _mm256_shuffle_epi8(q[i], second[i]));
    }
    const __m128i f0 = _mm256_castsi256_si128(f), f1 = _mm256_extracti128_si256(f, 1);
    const __m128i s0 = _mm256_castsi256_si128(s), s1 = _mm256_extracti128_si256(s, 1);
    auto* dst = reinterpret_cast<__m128i*>(out);
    _mm_storeu_si128(dst, f0);
    _mm_storeu_si128(dst + 1, _mm_unpacklo_epi64(s0, f1));
    _mm_storeu_si128(dst + 2, _mm_alignr_epi8(s1, f1, 8));
}

// Planes back to eight RGB48 pixels, each value clamped to 0..65535 and
// truncated (as Sat16).
__attribute__((target("avx2"))) inline void StorePlanes8(const Vec8 p[3], unsigned short* out)
{
    __m256i q[3];
    for (int i = 0; i < 3; ++i)
        q[i] = _mm256_cvttps_epi32(__m256(Clamp16(p[i])));
    StoreLow16RGB8(q, out);
}
#endif

}  // namespace oprows
#pragma GCC diagnostic pop

// Whether the AVX2 rows run: the processor has AVX2 and they are allowed
// (tests turn them off to hold the baseline rows against them).
inline std::atomic<bool> g_ToneRowsAllowAVX2{true};
inline bool MP_ToneRowsAVX2()
{
    return MP_CpuHasAVX2() && g_ToneRowsAllowAVX2.load(std::memory_order_relaxed);
}

// v limited to 0..1 (NaN 0).
inline float MP_ClampUnit(float v)
{
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

// A driver's run: the frame's entry check, the operator lock, then body();
// body's result when not 0 (-1 for a missing buffer), else the frame's abort code.
template <class Body>
int MP_RunColorDriver(int width, int height, const unsigned short* source, const unsigned short* dest,
                      const MP_Params* params, Body body)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const int result = body();
    return result != 0 ? result : MP_FrameAbortCode();
}

// Multi-pass run of func over g_OperatorJob without progress reports.
void MP_RunOperatorQuietPasses(TaskFunc func, MP_Params* params, int height);

// ---- Guarded HSV split and rebuild -----------------------------------------------

// H in degrees 0..360, S and V 0..1 of a normalised colour. A colour without
// chroma (max = min) has H = 0 and S = 0: users keep S at 0 for it, so greys
// stay grey whatever the saturation shift. Branch-free.
// Written once for a float or four (oprows::Vec4); the float forms below.
template <class T>
inline void MP_HSVSplitT(T r, T g, T b, T& H, T& S, T& V)
{
    const T zero = T{} + 0.0f, one = zero + 1.0f;
    const T mx = r > g ? (r > b ? r : b) : (g > b ? g : b);
    const T mn = r < g ? (r < b ? r : b) : (g < b ? g : b);
    const T d = mx - mn;
    const auto chroma = (mx > zero) & (d > zero);
    const T dd = chroma ? d : one, md = chroma ? mx : one;
    // Sector offset 0, 2 or 4 of the largest channel (x + 0 is x).
    const T num = mx == r ? g - b : (mx == g ? b - r : r - g);
    const T h = (num / dd + (mx == r ? zero : (mx == g ? zero + 2.0f : zero + 4.0f))) * 60.0f;
    H = chroma ? (h < zero ? h + 360.0f : h) : zero;
    S = chroma ? d / md : zero;
    V = mx;
}

inline void MP_HSVSplit(const float c[3], float& H, float& S, float& V)
{
    MP_HSVSplitT(c[0], c[1], c[2], H, S, V);
}

// A shifted saturation limited to 0.001..1; a colour without chroma stays at 0.
template <class T>
inline T MP_HSVSaturation(T S, T shifted)
{
    const T zero = T{} + 0.0f, low = zero + 0.001f, one = zero + 1.0f;
    const T s = shifted > low ? (shifted < one ? shifted : one) : low;
    return S > zero ? s : zero;
}

// (H in degrees 0..720, S, V) back to RGB. Branch-free.
template <class T>
inline void MP_HSVRebuildT(T H, T S, T V, T& r, T& g, T& b)
{
    const T zero = T{} + 0.0f;
    T h = (H >= 360.0f ? H - 360.0f : H) * (1.0f / 60.0f);
    h = h > zero ? h : zero;
    auto i = oprows::Truncate(h);
    const T f = h - oprows::ToFloat(i);
    i = i >= 6 ? i - 6 : i;
    const T P = V * (1.0f - S), Q = V * (1.0f - S * f), U = V * (1.0f - S * (1.0f - f));
    // Sectors 0..5: (V, U, P), (Q, V, P), (P, V, U), (P, Q, V), (U, P, V), (V, P, Q).
    r = i == 1 ? Q : (((i == 2) | (i == 3)) ? P : (i == 4 ? U : V));
    g = ((i == 1) | (i == 2)) ? V : (i == 3 ? Q : (((i == 4) | (i == 5)) ? P : U));
    b = i == 2 ? U : (((i == 3) | (i == 4)) ? V : (i == 5 ? Q : P));
}

inline void MP_HSVRebuild(float H, float S, float V, float out[3])
{
    MP_HSVRebuildT(H, S, V, out[0], out[1], out[2]);
}

// ---- Rows on eight pixels per step -----------------------------------------------

#if defined(__SSE2__)
namespace tonerows {

template <class Kernel>
__attribute__((target("avx2"), flatten)) inline std::size_t PlanarPixelsAVX2(const unsigned short* in,
                                                                             unsigned short* out, std::size_t n,
                                                                             Kernel& kernel)
{
    std::size_t done = 0;
    for (; done + 8 <= n; done += 8) {
        oprows::Vec8 p[3];
        oprows::LoadPlanes8(in + 3 * done, p);
        kernel(p[0], p[1], p[2]);
        oprows::StorePlanes8(p, out + 3 * done);
    }
    return done;
}

// The blend chain's tail on eight pixels (no shapes, a method that keeps the
// effect), as MP_FrameBlendBlock does it four at a time: m >= 0 gives
// F = m F + (1 - m) S, the opacity mix when opacity < 1, clamp to 0..1;
// m < 0 stores F as it stands; truncated, low 16 bits stored.
__attribute__((target("avx2"))) inline void BlendTail8(const oprows::Vec8 s[3], const oprows::Vec8 f[3],
                                                       const oprows::Vec8& m, float opacity, unsigned short* out)
{
    using oprows::Vec8;
    const bool mix = opacity < 1.0f;
    const float k = 1.0f - opacity;
    const Vec8 zero{}, one = zero + 1.0f;
    const auto keep = m < zero;
    const Vec8 m1 = one - m;
    // Mask 1 on all eight: 1 F + 0 S is F (S is finite).
    const auto unit = m == one;
    const bool whole = _mm256_movemask_ps(__m256(unit)) == 0xff;
    Vec8 p[3];
    for (int c = 0; c < 3; ++c) {
        Vec8 e = whole ? f[c] : m * f[c] + m1 * s[c];
        if (mix)
            e = k * s[c] + opacity * e;
        e = e > zero ? e : zero;
        e = e < one ? e : one;
        p[c] = (keep ? f[c] : e) * 65535.0f;
    }
    __m256i q[3];
    for (int c = 0; c < 3; ++c)
        q[c] = _mm256_cvttps_epi32(__m256(p[c]));
    oprows::StoreLow16RGB8(q, out);
}

// The band's rows through kernel(v, s, f) (v the 16-bit values as floats, s
// = unit(v) the chain's unprocessed colour; returns the mask value) and the
// chain's tail, eight pixels per step; the last few through a block of the chain.
template <class Kernel, class Unit>
__attribute__((target("avx2"), flatten)) inline void PlanarBlendRowsAVX2(const TaskFuncParams& t, Kernel& kernel,
                                                                         Unit unit)
{
    using oprows::Vec8;
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const std::size_t first = std::size_t(t.y0) * std::size_t(job.width);
    const std::size_t n = std::size_t(t.y1) * std::size_t(job.width) - first;
    const unsigned short* in = job.source + 3 * first;
    unsigned short* out = job.dest + 3 * first;
    std::size_t j = 0;
    for (; j + 8 <= n; j += 8) {
        Vec8 v[3], s[3], f[3];
        oprows::LoadPlanes8(in + 3 * j, v);
        for (int c = 0; c < 3; ++c)
            s[c] = unit(v[c]);
        const Vec8 m = kernel(v, s, f);
        BlendTail8(s, f, m, job.layeropa, out + 3 * j);
    }
    if (j == n)
        return;
    MP_FrameBlock b;
    const int rest = int(n - j);
    for (int i = 0; i < rest; ++i) {
        const unsigned short* px = in + 3 * (j + std::size_t(i));
        const float v[3] = {float(px[0]), float(px[1]), float(px[2])};
        const float s[3] = {unit(v[0]), unit(v[1]), unit(v[2])};
        float f[3];
        b.M[i] = kernel(v, s, f);
        for (int c = 0; c < 3; ++c) {
            b.S[c][i] = s[c];
            b.F[c][i] = f[c];
        }
    }
    MP_FrameBlendBlock(b, rest, job.layeropa, out + 3 * j);
}

// The same with the source in units (as MP_UnitLoad gives it).
template <class Kernel>
inline void PlanarBlendRowsAVX2(const TaskFuncParams& t, Kernel& kernel)
{
    PlanarBlendRowsAVX2(t, kernel, [](auto v) { return v * MP_INV65535; });
}

// The band's rows with a second RGB48 image of the same size: kernel(s, o, f)
// on the units of the source (s) and of `other` (o), returning the mask
// value, then the chain's tail, eight pixels per step; the last few through a
// block of the chain.
template <class Kernel>
__attribute__((target("avx2"), flatten)) inline void PlanarBlendRowsWithAVX2(const TaskFuncParams& t,
                                                                             const unsigned short* other,
                                                                             Kernel& kernel)
{
    using oprows::Vec8;
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const std::size_t first = std::size_t(t.y0) * std::size_t(job.width);
    const std::size_t n = std::size_t(t.y1) * std::size_t(job.width) - first;
    const unsigned short* in = job.source + 3 * first;
    const unsigned short* oth = other + 3 * first;
    unsigned short* out = job.dest + 3 * first;
    std::size_t j = 0;
    for (; j + 8 <= n; j += 8) {
        Vec8 s[3], o[3], f[3];
        oprows::LoadPlanes8(in + 3 * j, s);
        oprows::LoadPlanes8(oth + 3 * j, o);
        for (int c = 0; c < 3; ++c) {
            s[c] = s[c] * MP_INV65535;
            o[c] = o[c] * MP_INV65535;
        }
        const Vec8 m = kernel(s, o, f);
        BlendTail8(s, f, m, job.layeropa, out + 3 * j);
    }
    if (j == n)
        return;
    MP_FrameBlock b;
    const int rest = int(n - j);
    for (int i = 0; i < rest; ++i) {
        float s[3], o[3], f[3];
        MP_UnitLoad(s, in + 3 * (j + std::size_t(i)));
        MP_UnitLoad(o, oth + 3 * (j + std::size_t(i)));
        b.M[i] = kernel(s, o, f);
        for (int c = 0; c < 3; ++c) {
            b.S[c][i] = s[c];
            b.F[c][i] = f[c];
        }
    }
    MP_FrameBlendBlock(b, rest, job.layeropa, out + 3 * j);
}

// Eight pixels of `in` and of `other` per step: kernel(p, o) turns the planes
// p (16-bit values as floats) into results stored through Sat16, o the other
// image's planes. Returns the pixels done (n rounded down to 8).
template <class Kernel>
__attribute__((target("avx2"), flatten)) inline std::size_t PlanarPixelsWithAVX2(const unsigned short* in,
                                                                                 const unsigned short* other,
                                                                                 unsigned short* out, std::size_t n,
                                                                                 Kernel& kernel)
{
    std::size_t done = 0;
    for (; done + 8 <= n; done += 8) {
        oprows::Vec8 p[3], o[3];
        oprows::LoadPlanes8(in + 3 * done, p);
        oprows::LoadPlanes8(other + 3 * done, o);
        kernel(p, o);
        oprows::StorePlanes8(p, out + 3 * done);
    }
    return done;
}

}  // namespace tonerows
#endif

// oprows::PlanarRows on eight pixels per step where the processor has AVX2;
// the same bytes.
template <class Kernel>
inline void MP_ToneRows(const TaskFuncParams& t, Kernel kernel)
{
#if defined(__SSE2__)
    if (MP_ToneRowsAVX2()) {
        const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
        const std::size_t first = std::size_t(t.y0) * std::size_t(job.width);
        const std::size_t n = std::size_t(t.y1) * std::size_t(job.width) - first;
        const unsigned short* in = job.source + 3 * first;
        unsigned short* out = job.dest + 3 * first;
        const std::size_t done = tonerows::PlanarPixelsAVX2(in, out, n, kernel);
        for (std::size_t i = 3 * done; i < 3 * n; i += 3) {
            float r = in[i], g = in[i + 1], b = in[i + 2];
            kernel(r, g, b);
            out[i] = oprows::Sat16(r);
            out[i + 1] = oprows::Sat16(g);
            out[i + 2] = oprows::Sat16(b);
        }
        return;
    }
#endif
    oprows::PlanarRows(t, kernel);
}

// Direct rows of the band with a second RGB48 image of the same size:
// kernel(p, o) on planes of the 16-bit values as floats (eight pixels where
// the processor has AVX2, else one), results stored through Sat16.
template <class Kernel>
inline void MP_ToneRowsWith(const TaskFuncParams& t, const unsigned short* other, Kernel kernel)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const std::size_t first = std::size_t(t.y0) * std::size_t(job.width);
    const std::size_t n = std::size_t(t.y1) * std::size_t(job.width) - first;
    const unsigned short* in = job.source + 3 * first;
    const unsigned short* oth = other + 3 * first;
    unsigned short* out = job.dest + 3 * first;
    std::size_t done = 0;
#if defined(__SSE2__)
    if (MP_ToneRowsAVX2())
        done = tonerows::PlanarPixelsWithAVX2(in, oth, out, n, kernel);
#endif
    for (std::size_t i = 3 * done; i < 3 * n; i += 3) {
        float p[3] = {float(in[i]), float(in[i + 1]), float(in[i + 2])};
        const float o[3] = {float(oth[i]), float(oth[i + 1]), float(oth[i + 2])};
        kernel(p, o);
        for (int c = 0; c < 3; ++c)
            out[i + c] = oprows::Sat16(p[c]);
    }
}

// Whether the band's blend chain takes the AVX2 blocks: AVX2, no shapes and
// a method that keeps the effect.
inline bool MP_ToneBlendBlocksAVX2(const TaskFuncParams& t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    return MP_ToneRowsAVX2() && t.params->geometry_needed == 0 && MP_LayerMethodKeepsEffect(job.layertype);
}

// oprows::PlanarBlendRows on eight pixels per step where the processor has
// AVX2 (blocks of the chain's fast path); the same bytes.
template <class Kernel>
inline void MP_ToneBlendRows(const TaskFuncParams& t, Kernel kernel)
{
#if defined(__SSE2__)
    if (MP_ToneBlendBlocksAVX2(t)) {
        auto withValues = [&](const auto*, const auto* S, auto* F) { return kernel(S, F); };
        tonerows::PlanarBlendRowsAVX2(t, withValues);
        return;
    }
#endif
    oprows::PlanarBlendRows(t, kernel);
}

// oprows::PlanarBlendRowsWith on eight pixels per step where the processor
// has AVX2 (blocks of the chain's fast path); the same bytes.
template <class Kernel>
inline void MP_ToneBlendRowsWith(const TaskFuncParams& t, const unsigned short* other, Kernel kernel)
{
#if defined(__SSE2__)
    if (other && MP_ToneBlendBlocksAVX2(t)) {
        tonerows::PlanarBlendRowsWithAVX2(t, other, kernel);
        return;
    }
#endif
    oprows::PlanarBlendRowsWith(t, other, kernel);
}

// The blend chain over the band with an effect of the source's 16-bit
// values: kernel(v, F) with v the values as floats (one pixel or eight),
// returning the mask value. Eight pixels per step where the processor has
// AVX2, else per pixel; the same bytes.
template <class Kernel>
inline void MP_ToneBlendRows16(const TaskFuncParams& t, Kernel kernel)
{
#if defined(__SSE2__)
    if (MP_ToneBlendBlocksAVX2(t)) {
        auto withValues = [&](const auto* v, const auto*, auto* F) { return kernel(v, F); };
        tonerows::PlanarBlendRowsAVX2(t, withValues);
        return;
    }
#endif
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const std::size_t w = static_cast<std::size_t>(job.width);
    MP_FrameBlendRows(t, [&](int x, int y, const float[3], float F[3]) {
        const unsigned short* px = job.source + (static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)) * 3;
        const float v[3] = {float(px[0]), float(px[1]), float(px[2])};
        return kernel(v, F);
    });
}

// ---- Reusable band tasks -----------------------------------------------------------

// Second stage of a two-stage operator: source and buffer (job.effect, the
// first stage's RGB48 result) through the blend chain (shapes of
// job.geometryrow, job.layertype, job.layeropa, clamp) into job.dest.
inline constexpr TaskFunc MP_LayerFinishBand = MP_ComposeEffectTask;

// dest = (e buffer + (16384 - e) source) >> 14 per value, e = trunc(job.layeropa * 16384).
void MP_OpacityMix14Band(TaskFuncParams t);

// Histogram number task_index of job.histograms (65536 counters each) zeroed,
// then every R, G and B value of the band's source rows counted into it. The
// caller owns one histogram per band (and zeroes them when a band may be
// empty: an empty band starts no task).
void MP_ChannelHistogramBand(TaskFuncParams t);

// Pastel colours of strength job.strength (0..1): V^(1 - 0.9a), saturation
// pulled towards a quarter, source -> dest.
void MP_PastelBand(TaskFuncParams t);

// Flatten brightness, step 1: job.dest taken as a one-channel 16-bit weight
// plane (65535 = flat 7 x 7 surroundings of R + G + B), job.lummap16 the
// mean-grey plane (R + G + B) / 3. The source must not be either plane.
void MP_FlatnessPlanesBand(TaskFuncParams t);
// Step 2 (one thread): MP_FlattenTable[i] = 14-bit weight peaking at target,
// 0 from distance 0.1 + 0.15 width on, times strength.
void MP_FillFlattenTable(float target, float strength, float width);
extern int32_t MP_FlattenTable[MP_CURVE_TABLE_SIZE];
// Step 3, in place on job.dest: buffer (job.effect) the blurred weight plane,
// job.lummap16 the mean-grey plane, job.exponent the power.
void MP_FlattenMixBand(TaskFuncParams t);

// Weighted channels: MP_WeighedRGBStretchTable fills g_aiCurveTables[c] with
// the stretch (v - job.stretchlow[c]) * job.stretchscale[c] of every value,
// MP_WeighedRGBStretchBand puts source through them into dest.
void MP_WeighedRGBStretchTable(TaskFuncParams t);

// Per-channel RGB transform: each value through g_aiCurveTables[c] (filled
// by MP_RGBTransformTable from job.rgbblack/rgbwhite/rgbgamma; the band reads
// any three per-channel 16-bit tables there).
void MP_RGBTransformTable(TaskFuncParams t);
void MP_RGBTransformBand(TaskFuncParams t);

// ---- Hue, saturation and lightness -------------------------------------------------

// Mask curve of parameter row 3 into MP_MaskCurveTable over [y0, y1).
void MP_FillMaskTableRow3(TaskFuncParams t);

// ---- Light and shadow ----------------------------------------------------------------

// Table tasks: highlight curve x^(a a) into MP_OperatorTable and shadow curve
// (0.999 x + 0.001)^s into MP_MaskCurveTable (a, s = job.curveexp); the 16-bit
// form scaled by 65535.
void MP_LightShadowTables(TaskFuncParams t);
void MP_LightShadowTables16(TaskFuncParams t);
// (ln(1 + x) / ln 2)^Ph and ^Ps into MP_OperatorTable and MP_MaskCurveTable,
// and in double precision into the curves the colour light-and-shadow bands read.
void MP_ColorLightShadowTables(TaskFuncParams t);

// Light and shadow curves without the clips, one band pass; the step of the
// iterative tone mapping. auxPlane (w x h words) must be given but is not
// used; filterCopy (RGB48) receives the luminance pre-filter copy when the
// per-pixel flags are set. -1 with nothing written when either is null.
int MP_calcLightShadowTMStep(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                             MP_Params* params, unsigned short* auxPlane, unsigned short* filterCopy);

// ---- Exposure value and balance ------------------------------------------------------

// Exposure curve powf(i / 65535 * m, g) into MP_OperatorTable (m, g in
// job.curveexp).
void MP_ExposureValueTable(TaskFuncParams t);
// job.floatimage[c] = MP_OperatorTable[source c] for the band's rows.
void MP_ExposureValueCurveBand(TaskFuncParams t);
// Each channel through g_aiCurveTables[c] (low 16 bits), as the RGB transform.
inline constexpr TaskFunc MP_BalancePlainBand = MP_RGBTransformBand;
inline constexpr TaskFunc MP_WeighedRGBStretchBand = MP_RGBTransformBand;
// Sample step of the balance measurement by the shorter side: 1 up to 500
// pixels, 2 up to 1000, 3 up to 1500, else 4.
int MP_BalanceSampleStep(int width, int height);
