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

#include <cmath>
#include <cstdint>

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
    r = i == 1 ? Q : ((i == 2) | (i == 3) ? P : (i == 4 ? U : V));
    g = (i == 1) | (i == 2) ? V : (i == 3 ? Q : ((i == 4) | (i == 5) ? P : U));
    b = i == 2 ? U : ((i == 3) | (i == 4) ? V : (i == 5 ? Q : P));
}

inline void MP_HSVRebuild(float H, float S, float V, float out[3])
{
    MP_HSVRebuildT(H, S, V, out[0], out[1], out[2]);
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
