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
inline void MP_HSVSplit(const float c[3], float& H, float& S, float& V)
{
    const float r = c[0], g = c[1], b = c[2];
    const float mx = r > g ? (r > b ? r : b) : (g > b ? g : b);
    const float mn = r < g ? (r < b ? r : b) : (g < b ? g : b);
    const float d = mx - mn;
    const bool chroma = (mx > 0.0f) & (d > 0.0f);
    const float dd = chroma ? d : 1.0f, md = chroma ? mx : 1.0f;
    // Sector offset 0, 2 or 4 of the largest channel (x + 0 is x).
    const float num = mx == r ? g - b : (mx == g ? b - r : r - g);
    const float h = (num / dd + (mx == r ? 0.0f : (mx == g ? 2.0f : 4.0f))) * 60.0f;
    H = chroma ? (h < 0.0f ? h + 360.0f : h) : 0.0f;
    S = chroma ? d / md : 0.0f;
    V = mx;
}

// A shifted saturation limited to 0.001..1; a colour without chroma stays at 0.
inline float MP_HSVSaturation(float S, float shifted)
{
    const float s = shifted > 0.001f ? (shifted < 1.0f ? shifted : 1.0f) : 0.001f;
    return S > 0.0f ? s : 0.0f;
}

// (H in degrees 0..720, S, V) back to RGB. Branch-free.
inline void MP_HSVRebuild(float H, float S, float V, float out[3])
{
    float h = (H >= 360.0f ? H - 360.0f : H) * (1.0f / 60.0f);
    h = h > 0.0f ? h : 0.0f;
    int i = static_cast<int>(h);
    const float f = h - static_cast<float>(i);
    i = i >= 6 ? i - 6 : i;
    const float P = V * (1.0f - S), Q = V * (1.0f - S * f), T = V * (1.0f - S * (1.0f - f));
    // Sectors 0..5: (V, T, P), (Q, V, P), (P, V, T), (P, Q, V), (T, P, V), (V, P, Q).
    out[0] = i == 1 ? Q : ((i == 2) | (i == 3) ? P : (i == 4 ? T : V));
    out[1] = (i == 1) | (i == 2) ? V : (i == 3 ? Q : ((i == 4) | (i == 5) ? P : T));
    out[2] = i == 2 ? T : ((i == 3) | (i == 4) ? V : (i == 5 ? Q : P));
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
// (ln(1 + x) / ln 2)^Ph and ^Ps into MP_OperatorTable and MP_MaskCurveTable.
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
