// Hue, saturation and value shifts in the HSV split of each pixel: global
// (RGB or red-yellow-blue hue wheel, weighted by the mask curve) and near a
// reference colour.

#include "engine/operators/color/mp_color_tone.h"
#include "engine/imaging/mp_spline.h"
#include "engine/runtime/mp_maths.h"

namespace {

// Shifts and weights one band reads.
struct SShift
{
    float lr, lg, lb;  // luminance weights of the mask
    float h, s, v;     // hue (turns), saturation, value
};

inline SShift Shifts(const MP_OperatorJob& job, const MP_Params* p)
{
    return {p->lumr, p->lumg, p->lumb, job.hsvshift[0], job.hsvshift[1], job.hsvshift[2]};
}

// Shifted colour F of source S; returns the mask weight.
template <bool RYB>
inline float HSLPixel(const SShift& k, const float S[3], float F[3])
{
    const float w = MP_MaskCurveTable[MP_TableIndex((k.lg * S[1] + k.lr * S[0] + k.lb * S[2]) * 65535.0f)];
    float H, Sat, V;
    MP_HSVSplit(S, H, Sat, V);
    const float v0 = V + k.v;
    const float v = v0 > 0.0f ? (v0 < 1.0f ? v0 : 1.0f) : 0.0f;
    const float s = MP_HSVSaturation(Sat, Sat + k.s);
    float h;
    if constexpr (RYB) {
        float c = MP_HueRGBtoRYB(H) + 360.0f * k.h;
        c = c < 0.0f ? c + 360.0f : c;
        h = MP_HueRYBtoRGB(c >= 360.0f ? c - 360.0f : c);
    } else {
        h = H + 360.0f * k.h;
        h = h < 0.0f ? h + 360.0f : h;
    }
    MP_HSVRebuild(h, s, v, F);
    return w;
}

// Plain rows: (1 - w) S + w F, clamped and stored.
template <bool RYB>
inline void HSLPixels(const unsigned short* in, unsigned short* out, std::size_t first, std::size_t end,
                          SShift k)
{
    for (std::size_t i = first; i < end; i += 3) {
        const float S[3] = {float(in[i]) * MP_INV65535, float(in[i + 1]) * MP_INV65535, float(in[i + 2]) * MP_INV65535};
        float F[3];
        const float w = HSLPixel<RYB>(k, S, F);
        for (int c = 0; c < 3; ++c) {
            const float x = w * F[c] + (1.0f - w) * S[c];
            const float y = x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f;
            out[i + c] = static_cast<unsigned short>(int(y * 65535.0f));
        }
    }
}

template <bool RYB>
void HSLPlainBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const auto [first, end] = MP_BandValues(t, job.width);
    HSLPixels<RYB>(job.source, job.dest, first, end, Shifts(job, t.params));
}

template <bool RYB>
void HSLFullBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const SShift k = Shifts(job, t.params);
    MP_FrameBlendRows(t, [&](int, int, const float S[3], float F[3]) { return HSLPixel<RYB>(k, S, F); });
}

// The reference colour's split and the job's values of the hue correction.
struct SAdjust
{
    float H, S, V;
    float h, s, v, tolerance;
};

inline SAdjust Adjust(const MP_OperatorJob& job)
{
    SAdjust a;
    MP_HSVSplit(job.refcolor, a.H, a.S, a.V);
    a.h = job.hsvshift[0];
    a.s = job.hsvshift[1];
    a.v = job.hsvshift[2];
    a.tolerance = job.tolerance;
    return a;
}

inline void AdjustPixel(const SAdjust& a, const float S[3], float F[3])
{
    float H, Sat, V;
    MP_HSVSplit(S, H, Sat, V);
    const float d0 = a.H - H;
    const float d1 = d0 < 0.0f ? -d0 : d0;
    const float d = d1 < 360.0f - d1 ? d1 : 360.0f - d1;
    const float T = a.tolerance;
    const float open = 1.0f - d / 360.0f - T;
    const float ds = a.S - Sat, dv = a.V - V;
    const float w = (open > 0.0f ? open : 0.0f) / (1.0f - T) * (1.0f - (ds < 0.0f ? -ds : ds)) *
                    (1.0f - (dv < 0.0f ? -dv : dv));
    const float v0 = V + w * a.v * 0.25f;
    const float v = v0 > 0.0f ? (v0 < 1.0f ? v0 : 1.0f) : 0.0f;
    const float s = MP_HSVSaturation(Sat, Sat + w * a.s * Sat * 2.0f);
    float h = H + w * a.h * 360.0f;
    h = h < 0.0f ? h + 360.0f : h;
    h = h >= 360.0f ? h - 360.0f : h;
    MP_HSVRebuild(h, s, v, F);
}

void AdjustPixels(const unsigned short* in, unsigned short* out, std::size_t first,
                  std::size_t end, SAdjust a)
{
    for (std::size_t i = first; i < end; i += 3) {
        const float S[3] = {float(in[i]) * MP_INV65535, float(in[i + 1]) * MP_INV65535, float(in[i + 2]) * MP_INV65535};
        float F[3];
        AdjustPixel(a, S, F);
        for (int c = 0; c < 3; ++c) {
            const float y = F[c] > 0.0f ? (F[c] < 1.0f ? F[c] : 1.0f) : 0.0f;
            out[i + c] = static_cast<unsigned short>(int(y * 65535.0f));
        }
    }
}

void AdjustHSLPlainBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const auto [first, end] = MP_BandValues(t, job.width);
    AdjustPixels(job.source, job.dest, first, end, Adjust(job));
}

void AdjustHSLFullBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const SAdjust a = Adjust(job);
    MP_FrameBlendRows(t, [&](int, int, const float S[3], float F[3]) {
        AdjustPixel(a, S, F);
        return 1.0f;
    });
}

// Shifts of rows 0..2: hue in turns, saturation and value -1..1.
void StoreShifts(MP_OperatorJob& job, const MP_Params* params)
{
    job.hsvshift[0] = MP_SliderValue(params, 0) - 0.5f;
    job.hsvshift[1] = 2.0f * MP_SliderValue(params, 1) - 1.0f;
    job.hsvshift[2] = 2.0f * MP_SliderValue(params, 2) - 1.0f;
}

template <bool RYB>
int RunHSL(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params)
{
    return MP_RunColorDriver(width, height, source, dest, params, [&]() -> int {
        MP_FrameBeginJob(width, height, source, dest, params, 4, 5);
        MP_RunTableTask(MP_FillMaskTableRow3, params, MP_GetThreadCount());
        MP_OperatorJob& job = g_OperatorJob;
        StoreShifts(job, params);
        const bool full = MP_OperatorNeedsComposition(job, params);
        MP_RunOperatorMultiPass(full ? HSLFullBand<RYB> : HSLPlainBand<RYB>, params, height);
        return 0;
    });
}

}  // namespace

void MP_FillMaskTableRow3(TaskFuncParams t)
{
    const float* c = t.params->p[3];
    MP_cubicSplineFillTable(t.y0, t.y1, MP_MaskCurveTable, c[0], c[2], c[4], c[6], c[8], c[10], c[1], c[3], c[5],
                            c[7], c[9], c[11]);
}

int MP_calcPixelHSL(int width, int height, unsigned short* source, unsigned short* dest, int, int, MP_Params* params)
{
    return RunHSL<false>(width, height, source, dest, params);
}

int MP_calcPixelRYBHSL(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                       MP_Params* params)
{
    return RunHSL<true>(width, height, source, dest, params);
}

int MP_calcPixelAdjustHSL(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                          MP_Params* params)
{
    return MP_RunColorDriver(width, height, source, dest, params, [&]() -> int {
        MP_FrameBeginJob(width, height, source, dest, params, 5, 6);
        MP_OperatorJob& job = g_OperatorJob;
        StoreShifts(job, params);
        job.tolerance = std::pow(MP_SliderValue(params, 3), 0.1f) * 0.4f + 0.55f;
        for (int c = 0; c < 3; ++c)
            job.refcolor[c] = MP_SliderValue(params, 4, 2 + c);
        const bool full = MP_OperatorNeedsComposition(job, params);
        MP_RunOperatorMultiPass(full ? AdjustHSLFullBand : AdjustHSLPlainBand, params, height);
        return 0;
    });
}
