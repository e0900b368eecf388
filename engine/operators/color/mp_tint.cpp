// Tints: colour mix (a colour added at the pixel's luminance), colour
// temperature (three channel power curves under a mask curve), grey ink
// (bleaching toward white by a luminance mask) and red eyes.

#include "engine/operators/color/mp_color_point.h"

#include "engine/imaging/mp_spline.h"
#include "engine/runtime/mp_settings.h"

#include <cmath>
#include <type_traits>

namespace {

// ---- Colour mix ----------------------------------------------------------------

// Colour and gain of a band: a black colour becomes the unit grey.
struct SMix
{
    float c[3];
    // Strength divided by the luminance of the colour, so that adding the colour gives back about
    // the luminance which the mix takes from the pixel.
    float gain;
};

SMix MixOf(const MP_OperatorJob& job, const MP_Params* p)
{
    SMix m{{job.tonecolor[0], job.tonecolor[1], job.tonecolor[2]}, 0.0f};
    // Without the replacement a black colour would add nothing and the mix would merely darken the
    // image. The negated comparison also catches NaN.
    if (!(m.c[0] * m.c[0] + m.c[1] * m.c[1] + m.c[2] * m.c[2] > 0.0f))
        m.c[0] = m.c[1] = m.c[2] = 0.57734996f;
    // The 0.001 keeps the divisor above zero for very dark colours. The strength is read here, so
    // it must be set before the bands start.
    m.gain = (1.0f / (p->lumr * m.c[0] + p->lumg * m.c[1] + p->lumb * m.c[2] + 0.001f)) * job.strength;
    return m;
}

// The mix of one colour in units (r, g, b in place), clamped to 0..1.
template <class T>
inline void Mix(T& r, T& g, T& b, const SMix& m, float a, const MP_Params* p)
{
    // Taken before the channels change, since they are overwritten in place. Example with lumr =
    // 0.3, weights summing to 1, colour (1, 0, 0) and a = strength = 0.5: a grey of 0.4 has gain
    // 0.5 / 0.301 = 1.661 and l = 0.664, giving (0.864, 0.2, 0.2), whose luminance is again about
    // 0.4.
    const T l = (p->lumg * g + p->lumr * r + p->lumb * b) * m.gain;
    const T zero = T{} + 0.0f, one = T{} + 1.0f;
    // The upper limit matters for strong colours, where the added share can push a channel past 1.
    r = oprows::Min(oprows::Max((1.0f - a) * r + l * m.c[0], zero), one);
    g = oprows::Min(oprows::Max((1.0f - a) * g + l * m.c[1], zero), one);
    b = oprows::Min(oprows::Max((1.0f - a) * b + l * m.c[2], zero), one);
}

// ---- Colour temperature -----------------------------------------------------------

// Channel curves under the mask of the colour (r, g, b) in units; c16 the
// 16-bit values as floats.
template <class T>
inline void Temperature(T& r, T& g, T& b, T r16, T g16, T b16, const MP_Params* p)
{
    // The mask must be read from the unchanged colour, before the next lines replace the channels.
    // The table index is on the 16-bit scale, hence the factor.
    const T w = oprows::TableAt(MP_TemperatureMaskTable, (p->lumg * g + p->lumr * r + p->lumb * b) * 65535.0f);
    // Three shared tables serve as the curves of red, green and blue. They are indexed by 16-bit
    // values but hold results in units, so both forms of each channel are needed.
    r = (1.0f - w) * r + w * oprows::TableAt(MP_OperatorTable, r16);
    g = (1.0f - w) * g + w * oprows::TableAt(MP_MaskCurveTable, g16);
    b = (1.0f - w) * b + w * oprows::TableAt(MP_ReciprocalTable, b16);
}

// Unbalanced exponents of the temperature slider; neutral at 5777 K.
void TemperatureExponents(float v, float e[3])
{
    const float N = 0.35385185f;
    // Both branches give 1 for all channels at N, so the slider passes it without a jump. The ends
    // are (1.4, 1.05, 0.7) at v = 0 and (0.3, 0.88, 1.6) at v = 1; an exponent above 1 darkens its
    // channel.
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
template <class T>
inline T RedEye(T r, T g, T b, float q)
{
    T mean = (g + b) * 0.5f;
    // Pixels without green and blue would otherwise divide by zero.
    mean = mean <= 0.0f ? T{} + 0.001f : mean;
    const T ratio = r / mean;
    // The pull grows with the excess and is complete at q + 4/3. With q = 1, r = 0.8 and mean =
    // 0.4 the ratio is 2, t is 0.75 and red becomes 0.5. Below q, t is negative, so the test in
    // the return is required.
    const T t = oprows::Min((ratio - q) * 0.75f, T{} + 1.0f);
    return ratio > q ? (1.0f - t) * r + t * mean : r;
}

}  // namespace

void MP_ColorMixPlainBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const SMix m = MixOf(job, t.params);
    MP_ToneRows(t, [&](auto& r, auto& g, auto& b) {
        // The rows arrive on the 16-bit scale, but Mix clamps to 0..1; without scaling nearly
        // every value would be cut to 1.
        r = r * MP_INV65535;
        g = g * MP_INV65535;
        b = b * MP_INV65535;
        Mix(r, g, b, m, job.strength, t.params);
        r = r * 65535.0f;
        g = g * 65535.0f;
        b = b * 65535.0f;
    });
}

void MP_ColorMixFullBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const SMix m = MixOf(job, t.params);
    MP_ToneBlendRows(t, [&](const auto* s, auto* e) {
        using V = std::remove_cv_t<std::remove_pointer_t<decltype(e)>>;
        // Mix works in place and s is read-only, so the effect starts as a copy of the source.
        e[0] = s[0];
        e[1] = s[1];
        e[2] = s[2];
        Mix(e[0], e[1], e[2], m, job.strength, t.params);
        return V{} + 1.0f;
    });
}

void MP_ColorTemperatureMaskTable(TaskFuncParams t)
{
    // Row 1 stores six curve points as x, y pairs; the spline takes all x values first, then all y
    // values. The range y0 to y1 counts table entries here, not image rows.
    const float* c = t.params->p[1];
    MP_cubicSplineFillTable(t.y0, t.y1, MP_TemperatureMaskTable, c[0], c[2], c[4], c[6], c[8], c[10], c[1], c[3],
                            c[5], c[7], c[9], c[11]);
}

void MP_FillChannelPowerTables(TaskFuncParams t)
{
    // Entries are independent, so the table can be filled in bands. With an exponent of 0.5, entry
    // 16384 becomes about 0.5.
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
    MP_ToneRows(t, [&](auto& r, auto& g, auto& b) {
        using T = std::decay_t<decltype(r)>;
        // Kept before scaling, because the channel tables are indexed by the 16-bit values.
        const T r16 = r, g16 = g, b16 = b;
        r = r * MP_INV65535;
        g = g * MP_INV65535;
        b = b * MP_INV65535;
        Temperature(r, g, b, r16, g16, b16, t.params);
        r = r * 65535.0f;
        g = g * 65535.0f;
        b = b * 65535.0f;
    });
}

void MP_ColorTemperatureFullBand(TaskFuncParams t)
{
    MP_ToneBlendRows(t, [&](const auto* S, auto* F) {
        using V = std::remove_cv_t<std::remove_pointer_t<decltype(F)>>;
        // The 16-bit values back from the units (within 0.02 of them: exact).
        V v16[3];
        for (int c = 0; c < 3; ++c) {
            v16[c] = oprows::ToFloat(oprows::Truncate(S[c] * 65535.0f + 0.5f));
            F[c] = S[c];
        }
        Temperature(F[0], F[1], F[2], v16[0], v16[1], v16[2], t.params);
        return V{} + 1.0f;
    });
}

void MP_ColorTintPlainBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const MP_Params* p = t.params;
    const unsigned w[3] = {oprows::Weight14(p->lumr), oprows::Weight14(p->lumg), oprows::Weight14(p->lumb)};
    const float c = job.strength;
    MP_ToneRows(t, [&](auto& r, auto& g, auto& b) {
        // Mask times strength, from the pixel before it changes. All channels move the same share
        // toward white: strength 0.5 and mask 0.5 give 0.25, so 20000 becomes 15000 + 16383.75.
        const auto cw = c * oprows::Lookup(MP_MaskCurveTable, oprows::LumIndex14(r, g, b, w));
        r = r * (1.0f - cw) + 65535.0f * cw;
        g = g * (1.0f - cw) + 65535.0f * cw;
        b = b * (1.0f - cw) + 65535.0f * cw;
    });
}

void MP_ColorTintFullBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const MP_Params* p = t.params;
    const float c = job.strength;
    MP_ToneBlendRows(t, [&](const auto* s, auto* e) {
        using V = std::remove_cv_t<std::remove_pointer_t<decltype(e)>>;
        const V w = oprows::TableAt(MP_MaskCurveTable, (p->lumg * s[1] + p->lumr * s[0] + p->lumb * s[2]) * 65535.0f);
        // In units this equals the plain band's formula: the terms reduce to (1 - w * c) * s + w *
        // c.
        for (int k = 0; k < 3; ++k)
            e[k] = (1.0f - w) * s[k] + w * ((1.0f - c) * s[k] + c);
        return V{} + 1.0f;
    });
}

void MP_RedEyesPlainBand(TaskFuncParams t)
{
    const float q = static_cast<const MP_OperatorJob*>(t.job)->strength;
    // No scaling to units is needed, since the ratio of red to the mean is the same on either
    // scale.
    MP_ToneRows(t, [&](auto& r, auto& g, auto& b) { r = RedEye(r, g, b, q); });
}

void MP_RedEyesFullBand(TaskFuncParams t)
{
    const float q = static_cast<const MP_OperatorJob*>(t.job)->strength;
    MP_ToneBlendRows(t, [&](const auto* S, auto* F) {
        using V = std::remove_cv_t<std::remove_pointer_t<decltype(F)>>;
        F[0] = RedEye(S[0], S[1], S[2], q);
        F[1] = S[1];
        F[2] = S[2];
        return V{} + 1.0f;
    });
}

int MP_calcPixelColorMix(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                         MP_Params* params)
{
    return MP_ColorPointDriver(width, height, source, dest, params, 2, 3, [&](MP_OperatorJob& job) {
        // MixOf reads strength and colour at the start of each band, so both are set before the
        // run.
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
        // All three distances from 1 are taken from the unbalanced exponents before any channel is
        // balanced, so the order of the channels has no influence.
        for (int c = 0; c < 3; ++c)
            d[c] = std::fabs(1.0 - static_cast<double>(e[c]));
        for (int c = 0; c < 3; ++c) {
            const int a = c == 0 ? 1 : 0, b = c == 2 ? 1 : 2;
            // Each exponent is shifted by half the difference of the other two distances. At
            // slider 1, (0.3, 0.88, 1.6) has distances (0.7, 0.12, 0.6) and becomes (0.54, 0.83,
            // 1.31).
            const float balanced = static_cast<float>(e[c] - (d[a] - d[b]) * 0.5);
            job.channelexponent[c] = MP_ClampF(balanced, 0.0f, 4.0f);
        }
        // Must follow the loop, as the table worker reads the balanced exponents from the job.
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
        // Colour temperature uses MP_MaskCurveTable for its green curve, so the mask is filled
        // anew in each run before the bands read it.
        MP_RunTableTask(MP_FillMaskTableRow1, params, MP_GetThreadCount());
        MP_RunFullOrPlain(MP_ColorTintFullBand, MP_ColorTintPlainBand, params, height, 8);
        return 0;
    });
}

int MP_calcPixelRedEyes(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                        MP_Params* params)
{
    return MP_ColorPointDriver(width, height, source, dest, params, 1, 2, [&](MP_OperatorJob& job) {
        // Threshold for red / mean: slider 0 gives 5, 0.5 gives 2.5 and 1 gives 0, so a higher
        // slider value catches weaker reds.
        job.strength = (1.0f - MP_SliderValue(params, 0)) * 5.0f;
        MP_RunFullOrPlain(MP_RedEyesFullBand, MP_RedEyesPlainBand, params, height, 8);
        return 0;
    });
}
