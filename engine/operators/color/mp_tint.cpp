// Tints: colour mix (a colour added at the pixel's luminance), colour
// temperature (three channel power curves under a mask curve), grey ink
// (bleaching toward white by a luminance mask) and red eyes.

#include "engine/operators/color/mp_color_point.h"

#include "engine/imaging/mp_spline.h"
#include "engine/runtime/mp_settings.h"

#include <cmath>

namespace {

using oprows::ComposeRows;
using oprows::DirectRows;

// ---- Colour mix ----------------------------------------------------------------

// Colour and gain of a band: a black colour becomes the unit grey.
struct SMix
{
    float c[3];
    float gain;
};

SMix MixOf(const MP_OperatorJob& job, const MP_Params* p)
{
    SMix m{{job.tonecolor[0], job.tonecolor[1], job.tonecolor[2]}, 0.0f};
    if (!(m.c[0] * m.c[0] + m.c[1] * m.c[1] + m.c[2] * m.c[2] > 0.0f))
        m.c[0] = m.c[1] = m.c[2] = 0.57734996f;
    m.gain = (1.0f / (p->lumr * m.c[0] + p->lumg * m.c[1] + p->lumb * m.c[2] + 0.001f)) * job.strength;
    return m;
}

inline void Mix(const float s[3], float out[3], const SMix& m, float a, const MP_Params* p)
{
    const float l = (p->lumg * s[1] + p->lumr * s[0] + p->lumb * s[2]) * m.gain;
    for (int c = 0; c < 3; ++c)
        out[c] = MP_ClampF((1.0f - a) * s[c] + l * m.c[c], 0.0f, 1.0f);
}

// ---- Colour temperature -----------------------------------------------------------

inline float Temperature(float s, unsigned short c16, const float* curve, float w)
{
    return (1.0f - w) * s + w * curve[c16];
}

inline float TemperatureWeight(const float s[3], const MP_Params* p)
{
    return MP_TemperatureMaskTable[MP_TableIndex((p->lumg * s[1] + p->lumr * s[0] + p->lumb * s[2]) * 65535.0f)];
}

// Unbalanced exponents of the temperature slider; neutral at 5777 K.
void TemperatureExponents(float v, float e[3])
{
    const float N = 0.35385185f;
    if (static_cast<double>(v) < 0.353851852) {
        e[0] = 1.0f + 0.4f * (N - v) / N;
        e[1] = 1.0f + 0.05f * (N - v) / N;
        e[2] = 1.0f - 0.3f * (N - v) / N;
    } else {
        e[0] = 1.0f - 0.7f * (v - N) / 0.64614815f;
        e[1] = 1.0f - 0.12f * (v - N) / 0.64614815f;
        e[2] = 1.0f + 0.6f * (v - N) / 0.64614815f;
    }
}

// ---- Red eyes ------------------------------------------------------------------------

// Red pulled toward the mean of green and blue once red / mean exceeds q;
// floor is 0.001 in the worker's units.
inline float RedEye(float r, float g, float b, float q)
{
    float mean = (g + b) * 0.5f;
    if (mean <= 0.0f)
        mean = 0.001f;
    const float ratio = r / mean;
    if (!(ratio > q))
        return r;
    const float k = (ratio - q) * 0.75f;
    const float t = k < 1.0f ? k : 1.0f;
    return (1.0f - t) * r + t * mean;
}

}  // namespace

void MP_ColorMixPlainBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const SMix m = MixOf(job, t.params);
    const float a = job.strength;
    DirectRows(t, [&](const unsigned short* in, unsigned short* out) {
        float s[3], r[3];
        MP_UnitLoad(s, in);
        Mix(s, r, m, a, t.params);
        for (int c = 0; c < 3; ++c)
            out[c] = MP_UnitStore(r[c]);
    });
}

void MP_ColorMixFullBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const SMix m = MixOf(job, t.params);
    ComposeRows(t, [&](const float s[3], float e[3], std::size_t) { Mix(s, e, m, job.strength, t.params); });
}

void MP_ColorTemperatureMaskTable(TaskFuncParams t)
{
    const float* c = t.params->p[1];
    MP_cubicSplineFillTable(t.y0, t.y1, MP_TemperatureMaskTable, c[0], c[2], c[4], c[6], c[8], c[10], c[1], c[3],
                            c[5], c[7], c[9], c[11]);
}

void MP_FillChannelPowerTables(TaskFuncParams t)
{
    const float* e = static_cast<const MP_OperatorJob*>(t.job)->channelexponent;
    for (int i = t.y0; i < t.y1; ++i) {
        const float v = static_cast<float>(i) * MP_INV65535;
        MP_OperatorTable[i] = powf(v, e[0]);
        MP_MaskCurveTable[i] = powf(v, e[1]);
        MP_ReciprocalTable[i] = powf(v, e[2]);
    }
}

void MP_ColorTemperaturePlainBand(TaskFuncParams t)
{
    DirectRows(t, [&](const unsigned short* in, unsigned short* out) {
        float s[3];
        MP_UnitLoad(s, in);
        const float w = TemperatureWeight(s, t.params);
        out[0] = MP_UnitStore(Temperature(s[0], in[0], MP_OperatorTable, w));
        out[1] = MP_UnitStore(Temperature(s[1], in[1], MP_MaskCurveTable, w));
        out[2] = MP_UnitStore(Temperature(s[2], in[2], MP_ReciprocalTable, w));
    });
}

void MP_ColorTemperatureFullBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    ComposeRows(t, [&](const float s[3], float e[3], std::size_t i) {
        const unsigned short* in = job.source + i;
        const float w = TemperatureWeight(s, t.params);
        e[0] = Temperature(s[0], in[0], MP_OperatorTable, w);
        e[1] = Temperature(s[1], in[1], MP_MaskCurveTable, w);
        e[2] = Temperature(s[2], in[2], MP_ReciprocalTable, w);
    });
}

void MP_ColorTintPlainBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const MP_Params* p = t.params;
    const int64_t wr = static_cast<int>(p->lumr * 16384.0f), wg = static_cast<int>(p->lumg * 16384.0f),
                  wb = static_cast<int>(p->lumb * 16384.0f);
    const float c = job.strength;
    DirectRows(t, [&](const unsigned short* in, unsigned short* out) {
        const int64_t l = (in[0] * wr + in[1] * wg + in[2] * wb) >> 14;
        const float cw = c * MP_MaskCurveTable[l < 0 ? 0 : (l > 65535 ? 65535 : l)];
        for (int k = 0; k < 3; ++k)
            out[k] = oprows::Sat16(float(in[k]) * (1.0f - cw) + 65535.0f * cw);
    });
}

void MP_ColorTintFullBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const MP_Params* p = t.params;
    ComposeRows(t, [&](const float s[3], float e[3], std::size_t) {
        const float w = MP_MaskCurveTable[MP_TableIndex((p->lumg * s[1] + p->lumr * s[0] + p->lumb * s[2]) * 65535.0f)];
        const float c = job.strength;
        for (int k = 0; k < 3; ++k)
            e[k] = (1.0f - w) * s[k] + w * ((1.0f - c) * s[k] + c);
    });
}

void MP_RedEyesPlainBand(TaskFuncParams t)
{
    const float q = static_cast<const MP_OperatorJob*>(t.job)->strength;
    DirectRows(t, [&](const unsigned short* in, unsigned short* out) {
        const unsigned short g = in[1], b = in[2];
        out[0] = oprows::Sat16(RedEye(in[0], g, b, q));
        out[1] = g;
        out[2] = b;
    });
}

void MP_RedEyesFullBand(TaskFuncParams t)
{
    const float q = static_cast<const MP_OperatorJob*>(t.job)->strength;
    ComposeRows(t, [&](const float s[3], float e[3], std::size_t) {
        e[0] = RedEye(s[0], s[1], s[2], q);
        e[1] = s[1];
        e[2] = s[2];
    });
}

int MP_calcPixelColorMix(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                         MP_Params* params)
{
    return MP_ColorPointDriver(width, height, source, dest, params, 2, 3, [&](MP_OperatorJob& job) {
        job.strength = MP_SliderValue(params, 0);
        for (int c = 0; c < 3; ++c)
            job.tonecolor[c] = MP_SliderValue(params, 1, 2 + c);
        MP_RunFullOrPlain(MP_ColorMixFullBand, MP_ColorMixPlainBand, params, height, 8);
        return 0;
    });
}

int MP_calcPixelColorTemperature(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                 MP_Params* params)
{
    return MP_ColorPointDriver(width, height, source, dest, params, 2, 3, [&](MP_OperatorJob& job) {
        float e[3];
        TemperatureExponents(MP_SliderValue(params, 0), e);
        MP_RunTableTask(MP_ColorTemperatureMaskTable, params);
        double d[3];
        for (int c = 0; c < 3; ++c)
            d[c] = std::fabs(1.0 - static_cast<double>(e[c]));
        for (int c = 0; c < 3; ++c) {
            const int a = c == 0 ? 1 : 0, b = c == 2 ? 1 : 2;
            const float balanced = static_cast<float>(e[c] - (d[a] - d[b]) * 0.5);
            job.channelexponent[c] = MP_ClampF(balanced, 0.0f, 4.0f);
        }
        MP_RunTableTask(MP_FillChannelPowerTables, params);
        MP_RunFullOrPlain(MP_ColorTemperatureFullBand, MP_ColorTemperaturePlainBand, params, height, 8);
        return 0;
    });
}

int MP_calcPixelColorTint(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                          MP_Params* params)
{
    return MP_ColorPointDriver(width, height, source, dest, params, 2, 3, [&](MP_OperatorJob& job) {
        job.strength = MP_SliderValue(params, 0);
        MP_RunTableTask(MP_FillMaskTableRow1, params, MP_GetThreadCount());
        MP_RunFullOrPlain(MP_ColorTintFullBand, MP_ColorTintPlainBand, params, height, 8);
        return 0;
    });
}

int MP_calcPixelRedEyes(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                        MP_Params* params)
{
    return MP_ColorPointDriver(width, height, source, dest, params, 1, 2, [&](MP_OperatorJob& job) {
        job.strength = (1.0f - MP_SliderValue(params, 0)) * 5.0f;
        MP_RunFullOrPlain(MP_RedEyesFullBand, MP_RedEyesPlainBand, params, height, 8);
        return 0;
    });
}
