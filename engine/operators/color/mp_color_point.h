#pragma once
// Entry and pass form of the pointwise colour drivers: entry check, operator
// lock, job with blend and shape rows, then the full worker when blending or
// shapes can change the result, else the plain one.

#include "engine/operators/color/mp_color.h"
#include "engine/operators/color/mp_color_tone.h"
#include "engine/operators/color/mp_operator_rows.h"
#include "engine/operators/color/mp_planar_rows.h"
#include "engine/operators/frame/mp_frame.h"
#include "engine/runtime/mp_maths.h"

#include <cmath>

// Runs body(job) under the operator lock after the entry check; body returns
// 0 or a failure code, which the driver returns as it stands.
template <class Body>
inline int MP_ColorPointDriver(int width, int height, unsigned short* source, unsigned short* dest,
                               MP_Params* params, int blendRow, int geometryRow, Body body)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    MP_FrameBeginJob(width, height, source, dest, params, blendRow, geometryRow);
    const int result = body(g_OperatorJob);
    return result != 0 ? result : MP_FrameAbortCode();
}

// Band passes of the full or the plain worker, progress after every
// progressEvery-th pass.
inline void MP_RunFullOrPlain(TaskFunc full, TaskFunc plain, MP_Params* params, int height, int progressEvery)
{
    MP_RunOperatorMultiPass(MP_OperatorNeedsComposition(g_OperatorJob, params) ? full : plain, params, height,
                            progressEvery);
}

// ---- Kernels for one float or four (oprows::Vec4) --------------------------------

namespace oprows {

template <class T>
inline T Max(T a, T b)
{
    return a > b ? a : b;
}

template <class T>
inline T Min(T a, T b)
{
    return a < b ? a : b;
}

inline float Sqrt(float v)
{
    return std::sqrt(v);
}

inline Vec4 Sqrt(Vec4 v)
{
#if defined(__SSE2__)
    return Vec4(_mm_sqrt_ps(__m128(v)));
#else
    return Vec4{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
#endif
}

// 14-bit luminance index (wr R + wg G + wb B) >> 14 of 16-bit values held as
// floats, weights 0..16384 (the sums fit 32 unsigned bits), limited to 65535.
using Vec4u = unsigned __attribute__((vector_size(16)));
inline int LumIndex14(float r, float g, float b, const unsigned w[3])
{
    const unsigned l = (unsigned(int(r)) * w[0] + unsigned(int(g)) * w[1] + unsigned(int(b)) * w[2]) >> 14;
    return static_cast<int>(l < 65535u ? l : 65535u);
}

inline Vec4i LumIndex14(Vec4 r, Vec4 g, Vec4 b, const unsigned w[3])
{
    const Vec4u l = (Vec4u(Truncate(r)) * w[0] + Vec4u(Truncate(g)) * w[1] + Vec4u(Truncate(b)) * w[2]) >> 14;
    const Vec4u top = Vec4u{} + 65535u;
    return Vec4i(l < top ? l : top);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
using Vec8u = unsigned __attribute__((vector_size(32)));
inline Vec8i LumIndex14(Vec8 r, Vec8 g, Vec8 b, const unsigned w[3])
{
    const Vec8u l = (Vec8u(Truncate(r)) * w[0] + Vec8u(Truncate(g)) * w[1] + Vec8u(Truncate(b)) * w[2]) >> 14;
    const Vec8u top = Vec8u{} + 65535u;
    return Vec8i(l < top ? l : top);
}
#pragma GCC diagnostic pop

// 14-bit weight of a luminance factor, limited to 0..16384.
inline unsigned Weight14(float f)
{
    const float v = f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f;
    return static_cast<unsigned>(static_cast<int>(v * 16384.0f));
}

// Entry of a 65536-entry table at v, v limited to 0..65535 and truncated.
template <class T>
inline T TableAt(const float* table, T v)
{
    return Lookup(table, Truncate(Clamp16(v)));
}

// Saturation and hue in degrees: chroma = max - min (0.001 when not above
// 0), S = chroma / max, hue from the largest channel (red wins a tie, then
// green), plus 360 when negative; S = H = 0 when max is not above 0.
template <class T>
inline void HueSaturation(T r, T g, T b, T& saturation, T& hue)
{
    const T mx = Max(Max(r, g), b), mn = Min(Min(r, g), b);
    const T zero = T{} + 0.0f;
    T chroma = mx - mn;
    chroma = chroma > zero ? chroma : zero + 0.001f;
    const auto lit = mx > zero;
    // One division: the sector's difference, then its offset 0, 2 or 4 (x + 0
    // is x: the difference of values >= 0 is never -0).
    const T num = mx == r ? g - b : (mx == g ? b - r : r - g);
    const T h = (num / chroma + (mx == r ? zero : (mx == g ? zero + 2.0f : zero + 4.0f))) * 60.0f;
    saturation = lit ? chroma / mx : zero;
    hue = lit ? (h < zero ? h + 360.0f : h) : zero;
}

}  // namespace oprows
