// Hue, saturation and value shifts in the HSV split of each pixel: global
// (RGB or red-yellow-blue hue wheel, weighted by the mask curve) and near a
// reference colour.

#include "engine/operators/color/mp_color_tone.h"
#include "engine/imaging/mp_spline.h"
#include "engine/runtime/mp_maths.h"

namespace {

inline float WrapHue(float h)
{
    h = h < 0.0f ? h + 360.0f : h;
    return h >= 360.0f ? h - 360.0f : h;
}

// Shifted colour F of source S; returns the mask weight.
template <bool RYB>
inline float HSLPixel(const MP_OperatorJob& job, const MP_Params* p, const float S[3], float F[3])
{
    const float w = MP_MaskCurveTable[MP_TableIndex((p->lumg * S[1] + p->lumr * S[0] + p->lumb * S[2]) * 65535.0f)];
    float H, Sat, V;
    MP_HSVSplit(S, H, Sat, V);
    const float v = MP_Clamp01(V + job.hsvshift[2]);
    const float s = MP_HSVSaturation(Sat, Sat + job.hsvshift[1]);
    float h;
    if (RYB) {
        float c = MP_HueRGBtoRYB(H) + 360.0f * job.hsvshift[0];
        c = c < 0.0f ? c + 360.0f : c;
        h = MP_HueRYBtoRGB(c >= 360.0f ? c - 360.0f : c);
    } else {
        h = H + 360.0f * job.hsvshift[0];
        h = h < 0.0f ? h + 360.0f : h;
    }
    MP_HSVRebuild(h, s, v, F);
    return w;
}

template <bool RYB>
void HSLPlainBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const auto [first, end] = MP_BandValues(t, job.width);
    for (std::size_t i = first; i < end; i += 3) {
        float S[3], F[3];
        MP_UnitLoad(S, job.source + i);
        const float w = HSLPixel<RYB>(job, t.params, S, F);
        for (int c = 0; c < 3; ++c)
            job.dest[i + c] = MP_UnitStore(MP_Clamp01(w * F[c] + (1.0f - w) * S[c]));
    }
}

template <bool RYB>
void HSLFullBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    MP_FrameBlendRows(t, [&](int, int, const float S[3], float F[3]) { return HSLPixel<RYB>(job, t.params, S, F); });
}

// Reference colour split once per band.
struct SReference
{
    float H, S, V;
};

inline SReference Reference(const MP_OperatorJob& job)
{
    SReference r;
    MP_HSVSplit(job.refcolor, r.H, r.S, r.V);
    return r;
}

inline void AdjustPixel(const MP_OperatorJob& job, const SReference& ref, const float S[3], float F[3])
{
    float H, Sat, V;
    MP_HSVSplit(S, H, Sat, V);
    float d = std::fabs(ref.H - H);
    d = d < 360.0f - d ? d : 360.0f - d;
    const float T = job.tolerance;
    const float open = 1.0f - d / 360.0f - T;
    const float w = (open > 0.0f ? open : 0.0f) / (1.0f - T) * (1.0f - std::fabs(ref.S - Sat)) *
                    (1.0f - std::fabs(ref.V - V));
    const float v = MP_Clamp01(V + w * job.hsvshift[2] * 0.25f);
    const float s = MP_HSVSaturation(Sat, Sat + w * job.hsvshift[1] * Sat * 2.0f);
    MP_HSVRebuild(WrapHue(H + w * job.hsvshift[0] * 360.0f), s, v, F);
}

void AdjustHSLPlainBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const SReference ref = Reference(job);
    const auto [first, end] = MP_BandValues(t, job.width);
    for (std::size_t i = first; i < end; i += 3) {
        float S[3], F[3];
        MP_UnitLoad(S, job.source + i);
        AdjustPixel(job, ref, S, F);
        for (int c = 0; c < 3; ++c)
            job.dest[i + c] = MP_UnitStore(MP_Clamp01(F[c]));
    }
}

void AdjustHSLFullBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const SReference ref = Reference(job);
    MP_FrameBlendRows(t, [&](int, int, const float S[3], float F[3]) {
        AdjustPixel(job, ref, S, F);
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
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    MP_FrameBeginJob(width, height, source, dest, params, 4, 5);
    MP_RunTableTask(MP_FillMaskTableRow3, params, MP_GetThreadCount());
    MP_OperatorJob& job = g_OperatorJob;
    StoreShifts(job, params);
    const bool full = MP_OperatorNeedsComposition(job, params);
    MP_RunOperatorMultiPass(full ? HSLFullBand<RYB> : HSLPlainBand<RYB>, params, height);
    return MP_FrameAbortCode();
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
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    MP_FrameBeginJob(width, height, source, dest, params, 5, 6);
    MP_OperatorJob& job = g_OperatorJob;
    StoreShifts(job, params);
    job.tolerance = std::pow(MP_SliderValue(params, 3), 0.1f) * 0.4f + 0.55f;
    for (int c = 0; c < 3; ++c)
        job.refcolor[c] = MP_SliderValue(params, 4, 2 + c);
    const bool full = MP_OperatorNeedsComposition(job, params);
    MP_RunOperatorMultiPass(full ? AdjustHSLFullBand : AdjustHSLPlainBand, params, height);
    return MP_FrameAbortCode();
}
