// Hue, saturation and value shifts in the HSV split of each pixel: global
// (RGB or red-yellow-blue hue wheel, weighted by the mask curve) and near a
// reference colour.

#include "engine/operators/color/mp_color_tone.h"
#include "engine/operators/color/mp_color_point.h"
#include "engine/imaging/mp_spline.h"
#include "engine/runtime/mp_maths.h"

#include <type_traits>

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

// Hue H (degrees) turned by h turns on the red-yellow-blue wheel.
inline float RYBTurn(float H, float h)
{
    float c = MP_HueRGBtoRYB(H) + 360.0f * h;
    c = c < 0.0f ? c + 360.0f : c;
    return MP_HueRYBtoRGB(c >= 360.0f ? c - 360.0f : c);
}

inline oprows::Vec4 RYBTurn(oprows::Vec4 H, float h)
{
    return oprows::Vec4{RYBTurn(H[0], h), RYBTurn(H[1], h), RYBTurn(H[2], h), RYBTurn(H[3], h)};
}

// Shifted colour F of the normalised source S (one pixel or four); returns
// the mask weight.
template <bool RYB, class T>
inline T HSLPixel(const SShift& k, const T S[3], T F[3])
{
    const T zero = T{} + 0.0f, one = zero + 1.0f;
    const T w = oprows::TableAt(MP_MaskCurveTable, (k.lg * S[1] + k.lr * S[0] + k.lb * S[2]) * 65535.0f);
    T H, Sat, V;
    MP_HSVSplitT(S[0], S[1], S[2], H, Sat, V);
    const T v0 = V + k.v;
    const T v = v0 > zero ? (v0 < one ? v0 : one) : zero;
    const T s = MP_HSVSaturation(Sat, Sat + k.s);
    T h;
    if constexpr (RYB) {
        h = RYBTurn(H, k.h);
    } else {
        h = H + 360.0f * k.h;
        h = h < zero ? h + 360.0f : h;
    }
    MP_HSVRebuildT(h, s, v, F[0], F[1], F[2]);
    return w;
}

// Plain rows: (1 - w) S + w F, clamped and stored.
template <bool RYB>
void HSLPlainBand(TaskFuncParams t)
{
    const SShift k = Shifts(*static_cast<const MP_OperatorJob*>(t.job), t.params);
    oprows::PlanarRows(t, [&](auto& r, auto& g, auto& b) {
        using T = std::remove_reference_t<decltype(r)>;
        const T S[3] = {r * MP_INV65535, g * MP_INV65535, b * MP_INV65535};
        T F[3];
        const T w = HSLPixel<RYB>(k, S, F);
        r = (w * F[0] + (1.0f - w) * S[0]) * 65535.0f;
        g = (w * F[1] + (1.0f - w) * S[1]) * 65535.0f;
        b = (w * F[2] + (1.0f - w) * S[2]) * 65535.0f;
    });
}

template <bool RYB>
void HSLFullBand(TaskFuncParams t)
{
    const SShift k = Shifts(*static_cast<const MP_OperatorJob*>(t.job), t.params);
    oprows::PlanarBlendRows(t, [&](const auto* S, auto* F) { return HSLPixel<RYB>(k, S, F); });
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

template <class T>
inline void AdjustPixel(const SAdjust& a, const T S[3], T F[3])
{
    const T zero = T{} + 0.0f, one = zero + 1.0f;
    T H, Sat, V;
    MP_HSVSplitT(S[0], S[1], S[2], H, Sat, V);
    const T d0 = a.H - H;
    const T d1 = d0 < zero ? -d0 : d0;
    const T d = d1 < 360.0f - d1 ? d1 : 360.0f - d1;
    const float tol = a.tolerance;
    const T open = 1.0f - d / 360.0f - tol;
    const T ds = a.S - Sat, dv = a.V - V;
    const T w = (open > zero ? open : zero) / (1.0f - tol) * (1.0f - (ds < zero ? -ds : ds)) *
                (1.0f - (dv < zero ? -dv : dv));
    const T v0 = V + w * a.v * 0.25f;
    const T v = v0 > zero ? (v0 < one ? v0 : one) : zero;
    const T s = MP_HSVSaturation(Sat, Sat + w * a.s * Sat * 2.0f);
    T h = H + w * a.h * 360.0f;
    h = h < zero ? h + 360.0f : h;
    h = h >= zero + 360.0f ? h - 360.0f : h;
    MP_HSVRebuildT(h, s, v, F[0], F[1], F[2]);
}

void AdjustHSLPlainBand(TaskFuncParams t)
{
    const SAdjust a = Adjust(*static_cast<const MP_OperatorJob*>(t.job));
    oprows::PlanarRows(t, [&](auto& r, auto& g, auto& b) {
        using T = std::remove_reference_t<decltype(r)>;
        const T S[3] = {r * MP_INV65535, g * MP_INV65535, b * MP_INV65535};
        T F[3];
        AdjustPixel(a, S, F);
        r = F[0] * 65535.0f;
        g = F[1] * 65535.0f;
        b = F[2] * 65535.0f;
    });
}

void AdjustHSLFullBand(TaskFuncParams t)
{
    const SAdjust a = Adjust(*static_cast<const MP_OperatorJob*>(t.job));
    oprows::PlanarBlendRows(t, [&](const auto* S, auto* F) {
        using T = std::remove_cv_t<std::remove_pointer_t<decltype(F)>>;
        AdjustPixel<T>(a, S, F);
        return T{} + 1.0f;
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
