// Colour intensity, vibrance and smart vibrance (a logarithmic power curve
// per channel with the channel sum restored, on the lifted input) and the
// blend of the unprocessed image back into the current one.

#include "engine/operators/color/mp_color_point.h"

#include "engine/imaging/mp_spline.h"
#include "engine/runtime/mp_settings.h"

#include <cmath>
#include <type_traits>

namespace {


// Lifted input: never 0, at most 1.
template <class T>
inline T Lift(T c)
{
    return c * MP_INV65535 * 0.999f + 0.001f;
}

inline void LiftLoad(float out[3], const unsigned short* px)
{
    out[0] = Lift(static_cast<float>(px[0]));
    out[1] = Lift(static_cast<float>(px[1]));
    out[2] = Lift(static_cast<float>(px[2]));
}

inline void FillMaskRow1(int first, int end, const MP_Params* params)
{
    const float* c = params->p[1];
    MP_cubicSplineFillTable(first, end, MP_MaskCurveTable, c[0], c[2], c[4], c[6], c[8], c[10], c[1], c[3], c[5],
                            c[7], c[9], c[11]);
}

// Intensity result I of the lifted colour s, the mask inside (MaskOne: the
// mask curve is 1 everywhere, (1 - 1) s + x is x).
template <bool MaskOne, class T>
inline void Intensity(const T s[3], T I[3], const MP_Params* p)
{
    using namespace oprows;
    const T P[3] = {TableAt(MP_OperatorTable, s[0] * 65535.0f), TableAt(MP_OperatorTable, s[1] * 65535.0f),
                    TableAt(MP_OperatorTable, s[2] * 65535.0f)};
    const T ts = P[0] + P[1] + P[2];
    const T one = T{} + 1.0f;
    const T q = ts > 0.0f ? (s[0] + s[1] + s[2]) / ts : one;
    if constexpr (MaskOne) {
        for (int c = 0; c < 3; ++c)
            I[c] = Min(P[c] * q, one);
        return;
    }
    const T w = TableAt(MP_MaskCurveTable, (p->lumg * s[1] + p->lumr * s[0] + p->lumb * s[2]) * 65535.0f);
    for (int c = 0; c < 3; ++c)
        I[c] = (1.0f - w) * s[c] + w * Min(P[c] * q, one);
}

// Weight A of the vibrance at slider v: less on saturated colours and on skin
// hues; the smart form scales it by the saturation once more.
template <bool Smart, class T>
inline T VibranceWeight(const T s[3], float v)
{
    T sat, hue;
    oprows::HueSaturation(s[0], s[1], s[2], sat, hue);
    const T d = 210.0f - hue;
    const T h = (hue >= 30.0f ? (d < 0.0f ? -d : d) : hue + 150.0f) / 180.0f;
    if (v >= 0.5f) {
        const T a = 1.0f - (oprows::Sqrt(h) + sat) * 0.5f;
        return Smart ? a * (1.0f - sat) : a;
    }
    const T a = 1.0f - (sat * 0.6f * sat + v * 0.4f);
    return Smart ? a * sat : a;
}

// Whether the run's mask curve is 1 everywhere (set by the driver under the
// operator lock).
bool g_MaskOne = false;

template <bool Vibrance, bool Smart, bool MaskOne>
void IntensityPlainRows(const TaskFuncParams& t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const MP_Params* p = t.params;
    MP_ToneRows(t, [&](auto& r, auto& g, auto& b) {
        using T = std::decay_t<decltype(r)>;
        const T s[3] = {Lift(r), Lift(g), Lift(b)};
        T I[3];
        Intensity<MaskOne>(s, I, p);
        if (!Vibrance) {
            r = I[0] * 65535.0f;
            g = I[1] * 65535.0f;
            b = I[2] * 65535.0f;
            return;
        }
        const T a = VibranceWeight<Smart>(s, job.strength) * 65535.0f;
        r = I[0] * a + (65535.0f - a) * s[0];
        g = I[1] * a + (65535.0f - a) * s[1];
        b = I[2] * a + (65535.0f - a) * s[2];
    });
}

// Effect F of the lifted colour s (one pixel or eight).
template <bool Vibrance, bool Smart, bool MaskOne, class T>
inline void IntensityEffect(const T s[3], T F[3], const MP_Params* p, float strength)
{
    Intensity<MaskOne>(s, F, p);
    if (Vibrance) {
        const T a = VibranceWeight<Smart>(s, strength);
        for (int c = 0; c < 3; ++c)
            F[c] = (1.0f - a) * s[c] + a * F[c];
    }
}

// The blend chain reads the lifted input as the unprocessed colour.
template <bool Vibrance, bool Smart, bool MaskOne>
void IntensityFullRows(const TaskFuncParams& t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const MP_Params* p = t.params;
#if defined(__SSE2__)
    if (MP_ToneBlendBlocksAVX2(t)) {
        auto kernel = [&](const auto*, const auto* s, auto* F) {
            using T = std::remove_cv_t<std::remove_pointer_t<decltype(F)>>;
            IntensityEffect<Vibrance, Smart, MaskOne>(s, F, p, job.strength);
            return T{} + 1.0f;
        };
        tonerows::PlanarBlendRowsAVX2(t, kernel, [](auto v) { return Lift(v); });
        return;
    }
#endif
    const auto load = [](float out[3], const unsigned short* px) { LiftLoad(out, px); };
    MP_FrameBlendRowsFrom(t, load, [&](int, int, const float s[3], float F[3]) {
        IntensityEffect<Vibrance, Smart, MaskOne>(s, F, p, job.strength);
        return 1.0f;
    });
}

// The band worker of the plain or full path, with or without the mask lookup.
template <bool Full, bool Vibrance, bool Smart>
void IntensityBand(TaskFuncParams t)
{
    const auto rows = [&](auto maskOne) {
        if constexpr (Full)
            IntensityFullRows<Vibrance, Smart, decltype(maskOne)::value>(t);
        else
            IntensityPlainRows<Vibrance, Smart, decltype(maskOne)::value>(t);
    };
    if (g_MaskOne)
        rows(std::true_type{});
    else
        rows(std::false_type{});
}

// Curve exponent of the slider: 2.5 v below 0.5, 10 v - 3.75 above.
float IntensityExponent(float v)
{
    return v < 0.5f ? 10.0f * (v * 0.25f) : 10.0f * (v - 0.375f);
}

// The family's driver: exponent and normaliser (double precision for the
// intensity, float for the vibrance forms), tables, passes.
template <bool Vibrance>
int IntensityDriver(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params,
                    TaskFunc full, TaskFunc plain)
{
    return MP_ColorPointDriver(width, height, source, dest, params, 2, 3, [&](MP_OperatorJob& job) {
        const float v = MP_SliderValue(params, 0);
        const float kappa = IntensityExponent(v);
        job.curveexponent = kappa;
        job.curvescale = Vibrance ? 1.0f / powf(logf(2.0f), kappa)
                                  : static_cast<float>(1.0 / std::pow(std::log(2.0), static_cast<double>(kappa)));
        job.strength = v;
        MP_RunTableTask(MP_ColorIntensityTables, params);
        g_MaskOne = MP_MaskCurveIsOne();
        MP_RunFullOrPlain(full, plain, params, height, 8);
        return 0;
    });
}

}  // namespace

void MP_ColorIntensityTables(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const float e = job.curveexponent, n = job.curvescale;
    for (int i = t.y0; i < t.y1; ++i)
        MP_OperatorTable[i] = powf(logf(static_cast<float>(i) * MP_INV65535 + 1.0f), e) * n;
    FillMaskRow1(t.y0, t.y1, t.params);
}

void MP_FillMaskTableRow1(TaskFuncParams t)
{
    FillMaskRow1(t.y0, t.y1, t.params);
}

void MP_ColorIntensityPlainBand(TaskFuncParams t)
{
    IntensityBand<false, false, false>(t);
}
void MP_ColorIntensityFullBand(TaskFuncParams t)
{
    IntensityBand<true, false, false>(t);
}
void MP_ColorVibrancePlainBand(TaskFuncParams t)
{
    IntensityBand<false, true, false>(t);
}
void MP_ColorVibranceFullBand(TaskFuncParams t)
{
    IntensityBand<true, true, false>(t);
}
void MP_SmartColorVibrancePlainBand(TaskFuncParams t)
{
    IntensityBand<false, true, true>(t);
}
void MP_SmartColorVibranceFullBand(TaskFuncParams t)
{
    IntensityBand<true, true, true>(t);
}

// Original blend: job.source is the current image (read and written in
// place through job.dest), job.effect the image as it entered the stack.
void MP_OriginalBlendPlainBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const MP_Params* p = t.params;
    const float d = job.strength;
    MP_ToneRowsWith(t, job.effect, [&](auto* D, const auto* O) {
        using T = std::remove_pointer_t<decltype(D)>;
        const T l = p->lumg * D[1] + p->lumr * D[0] + p->lumb * D[2];
        const T w = oprows::TableAt(MP_MaskCurveTable, l);
        for (int c = 0; c < 3; ++c)
            D[c] = (1.0f - w) * D[c] + w * ((1.0f - d) * D[c] + d * O[c]);
    });
}

void MP_OriginalBlendFullBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const MP_Params* p = t.params;
    const float d = job.strength;
    MP_ToneBlendRowsWith(t, job.effect, [&](const auto* D, const auto* O, auto* e) {
        using V = std::remove_cv_t<std::remove_pointer_t<decltype(e)>>;
        const V l = p->lumg * D[1] + p->lumr * D[0] + p->lumb * D[2];
        const V w = oprows::TableAt(MP_MaskCurveTable, l * 65535.0f);
        for (int c = 0; c < 3; ++c)
            e[c] = (1.0f - w) * D[c] + w * ((1.0f - d) * D[c] + d * O[c]);
        return V{} + 1.0f;
    });
}

int MP_calcPixelColorIntensity(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                               MP_Params* params)
{
    return IntensityDriver<false>(width, height, source, dest, params, MP_ColorIntensityFullBand,
                                  MP_ColorIntensityPlainBand);
}

int MP_calcPixelColorVibrance(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                              MP_Params* params)
{
    return IntensityDriver<true>(width, height, source, dest, params, MP_ColorVibranceFullBand,
                                 MP_ColorVibrancePlainBand);
}

int MP_calcPixelSmartColorVibrance(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                   MP_Params* params)
{
    return IntensityDriver<true>(width, height, source, dest, params, MP_SmartColorVibranceFullBand,
                                 MP_SmartColorVibrancePlainBand);
}

int MP_calcPixelOriginalBlend(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                              MP_Params* params)
{
    // The current image is the destination: the blend chain reads it as its
    // unprocessed colour; the source is only read.
    if (!source)
        return MP_ZEROPOINTER;
    return MP_ColorPointDriver(width, height, dest, dest, params, 2, 3, [&](MP_OperatorJob& job) {
        job.effect = source;
        job.strength = MP_SliderValue(params, 0) * 2.0f - 1.0f;
        MP_RunTableTask(MP_FillMaskTableRow1, params, MP_GetThreadCount());
        MP_RunFullOrPlain(MP_OriginalBlendFullBand, MP_OriginalBlendPlainBand, params, height, 8);
        return 0;
    });
}
