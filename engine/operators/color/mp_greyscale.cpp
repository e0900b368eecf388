// Greyscale by hue-sector weights and the colour filter: two pointwise
// conversions towards grey with a weighting of their own.

#include "engine/operators/color/mp_color_point.h"

#include <cmath>
#include <type_traits>

namespace {

// Grey of one colour (raw values): its mean times the weight of its hue,
// interpolated between the six sector centres; greys keep their mean.
template <class T>
inline T GreyOf(T r, T g, T b, const float w[6])
{
    T s, h;
    oprows::HueSaturation(r, g, b, s, h);
    const T mean = (r + g + b) * 0.3333f;
    const T W = h < 60.0f    ? (60.0f - h) * w[0] + h * w[1]
                : h < 120.0f ? (120.0f - h) * w[1] + (h - 60.0f) * w[2]
                : h < 180.0f ? (180.0f - h) * w[2] + (h - 120.0f) * w[3]
                : h < 240.0f ? (240.0f - h) * w[3] + (h - 180.0f) * w[4]
                : h < 300.0f ? (300.0f - h) * w[4] + (h - 240.0f) * w[5]
                             : (360.0f - h) * w[5] + (h - 300.0f) * w[0];
    return (W * s * (1.0f / 60.0f) + (1.0f - s)) * mean;
}

// Filtered colour: the colour rescaled to the brightness o behind the filter
// (o at most top, the mean at least floor), desaturated by 1 - keep.
template <class T>
inline void FilterColor(T& r, T& g, T& b, const MP_OperatorJob& job, float top, float floor)
{
    const float* f = job.colorweight;
    const T o = oprows::Min((g * f[1] + r * f[0] + b * f[2]) * f[3], T{} + top);
    const T mean = oprows::Max((r + g + b) * 0.33333f, T{} + floor);
    const float k = job.colorkeep;
    const T u = o / mean * k;
    const T lift = (1.0f - k) * o;
    r = u * r + lift;
    g = u * g + lift;
    b = u * b + lift;
}

// v limited to 0..1 as MP_ClampF(v, 0, 1) does it (one value or eight).
template <class T>
inline T ClampUnitT(T v)
{
    const T zero = T{} + 0.0f, one = zero + 1.0f;
    return v < zero ? zero : (v > one ? one : v);
}

// Filter colours red, yellow, green, cyan, blue, magenta.
constexpr float kFilterColors[6][3] = {
    {1.0f, 0.1f, 0.1f}, {1.0f, 1.0f, 0.1f}, {0.1f, 1.0f, 0.1f},
    {0.1f, 1.0f, 1.0f}, {0.1f, 0.1f, 1.0f}, {1.0f, 0.1f, 1.0f},
};

}  // namespace

void MP_GreyscalePlainBand(TaskFuncParams t)
{
    const float* w = static_cast<const MP_OperatorJob*>(t.job)->colorweight;
    MP_ToneRows(t, [&](auto& r, auto& g, auto& b) { r = g = b = GreyOf(r, g, b, w); });
}

void MP_GreyscaleFullBand(TaskFuncParams t)
{
    const float* w = static_cast<const MP_OperatorJob*>(t.job)->colorweight;
    MP_ToneBlendRows16(t, [&](const auto* v, auto* e) {
        using T = std::remove_cv_t<std::remove_pointer_t<decltype(e)>>;
        e[0] = e[1] = e[2] = ClampUnitT(GreyOf(v[0], v[1], v[2], w) * MP_INV65535);
        return T{} + 1.0f;
    });
}

void MP_ColorFilterPlainBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    MP_ToneRows(t, [&](auto& r, auto& g, auto& b) { FilterColor(r, g, b, job, 65535.0f, 0.001f); });
}

void MP_ColorFilterFullBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    MP_ToneBlendRows(t, [&](const auto* s, auto* e) {
        using T = std::remove_cv_t<std::remove_pointer_t<decltype(e)>>;
        T r = s[0], g = s[1], b = s[2];
        FilterColor(r, g, b, job, 1.0f, 0.001f);
        e[0] = ClampUnitT(r);
        e[1] = ClampUnitT(g);
        e[2] = ClampUnitT(b);
        return T{} + 1.0f;
    });
}

int MP_calcPixelGreyscale(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                          MP_Params* params)
{
    return MP_ColorPointDriver(width, height, source, dest, params, 6, 7, [&](MP_OperatorJob& job) {
        for (int k = 0; k < 6; ++k)
            job.colorweight[k] = MP_SliderValue(params, k) * 2.0f;
        MP_RunFullOrPlain(MP_GreyscaleFullBand, MP_GreyscalePlainBand, params, height, 4);
        return 0;
    });
}

int MP_calcPixelColorFilter(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                            MP_Params* params)
{
    return MP_ColorPointDriver(width, height, source, dest, params, 3, 4, [&](MP_OperatorJob& job) {
        const float h = MP_SliderValue(params, 0) * 6.0f;
        const int j = static_cast<int>(h);
        const int k0 = j % 6, k1 = (j + 1) % 6;
        const float t = h - std::floor(h);
        const float a = MP_SliderValue(params, 1) * 4.0f;
        float sum = 0.0f;
        for (int c = 0; c < 3; ++c) {
            job.colorweight[c] = (t * kFilterColors[k1][c] + (1.0f - t) * kFilterColors[k0][c]) * a + (1.0f - a) * 0.5f;
            sum += job.colorweight[c];
        }
        job.colorweight[3] = sum > 0.0f ? 1.0f / sum : 1.0f;
        job.colorkeep = 1.0f - MP_SliderValue(params, 2);
        MP_RunFullOrPlain(MP_ColorFilterFullBand, MP_ColorFilterPlainBand, params, height, 4);
        return 0;
    });
}
