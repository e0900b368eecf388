// Greyscale by hue-sector weights and the colour filter: two pointwise
// conversions towards grey with a weighting of their own.

#include "engine/operators/color/mp_color_point.h"

#include <cmath>

namespace {

using oprows::ComposeRows;
using oprows::DirectRows;
using oprows::Sat16;

// Grey of one colour (raw values): its mean times the weight of its hue,
// interpolated between the six sector centres; greys keep their mean.
inline float GreyOf(float r, float g, float b, const float w[6])
{
    float s, h;
    MP_HueSaturationDegrees(r, g, b, &s, &h);
    const float mean = (r + g + b) * 0.3333f;
    float W;
    if (h < 60.0f)
        W = (60.0f - h) * w[0] + h * w[1];
    else if (h < 120.0f)
        W = (120.0f - h) * w[1] + (h - 60.0f) * w[2];
    else if (h < 180.0f)
        W = (180.0f - h) * w[2] + (h - 120.0f) * w[3];
    else if (h < 240.0f)
        W = (240.0f - h) * w[3] + (h - 180.0f) * w[4];
    else if (h < 300.0f)
        W = (300.0f - h) * w[4] + (h - 240.0f) * w[5];
    else
        W = (360.0f - h) * w[5] + (h - 300.0f) * w[0];
    return (W * s * (1.0f / 60.0f) + (1.0f - s)) * mean;
}

// Filtered colour: the colour rescaled to the brightness o behind the filter
// (o at most top, the mean at least floor), desaturated by 1 - keep.
inline void FilterColor(const float in[3], float out[3], const MP_OperatorJob& job, float top, float floor)
{
    const float* f = job.colorweight;
    float o = (in[1] * f[1] + in[0] * f[0] + in[2] * f[2]) * f[3];
    o = o < top ? o : top;
    float mean = (in[0] + in[1] + in[2]) * 0.33333f;
    mean = mean > floor ? mean : floor;
    const float k = job.colorkeep;
    const float u = o / mean * k;
    for (int c = 0; c < 3; ++c)
        out[c] = u * in[c] + (1.0f - k) * o;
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
    DirectRows(t, [&](const unsigned short* in, unsigned short* out) {
        const unsigned short g = Sat16(GreyOf(in[0], in[1], in[2], w));
        out[0] = out[1] = out[2] = g;
    });
}

void MP_GreyscaleFullBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    ComposeRows(t, [&](const float[3], float e[3], std::size_t i) {
        const unsigned short* in = job.source + i;
        e[0] = e[1] = e[2] = MP_ClampF(GreyOf(in[0], in[1], in[2], job.colorweight) * MP_INV65535, 0.0f, 1.0f);
    });
}

void MP_ColorFilterPlainBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    DirectRows(t, [&](const unsigned short* in, unsigned short* out) {
        const float v[3] = {float(in[0]), float(in[1]), float(in[2])};
        float r[3];
        FilterColor(v, r, job, 65535.0f, 0.001f);
        for (int c = 0; c < 3; ++c)
            out[c] = Sat16(r[c]);
    });
}

void MP_ColorFilterFullBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    ComposeRows(t, [&](const float s[3], float e[3], std::size_t) {
        FilterColor(s, e, job, 1.0f, 0.001f);
        for (int c = 0; c < 3; ++c)
            e[c] = MP_ClampF(e[c], 0.0f, 1.0f);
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
