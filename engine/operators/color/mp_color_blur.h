#pragma once
// Whole-image blur, glow and lens operators of the colour family: luminance
// contrast, Gaussian and colour smoothing, vignetting correction, aura,
// chromatic zoom, directional, linear and radial blurs. Their drivers are
// declared with every other driver in mp_kernels.h; this header holds their
// band and table workers and the entries other operators call.

#include "engine/operators/color/mp_effect_bands.h"
#include "engine/operators/frame/mp_frame.h"

// v limited to 0..1 (NaN 0).
inline float MP_UnitClamp(float v)
{
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

// Operator passes (about 64 rows per thread each) without progress reports.
inline void MP_RunQuietPasses(TaskFunc func, MP_Params* params, int height)
{
    TaskFuncParams t{};
    t.params = params;
    t.job = &g_OperatorJob;
    MP_MT_RunOperatorPasses(func, &t, height, [](float, void*) {}, nullptr);
}

// A driver that reads neighbours of its pixels: entry check, operator lock,
// the scratch result image (width * height RGB48; -1 without it), the job
// over the layer and shape rows with maskRow and exponent, the tables (when
// given, in tableRanges ranges), the passes of the plain band worker or, when
// the blend chain can change the result or there is no plain one, the full
// one (progress after every progressEvery-th pass), the copy into dest.
struct MP_ScratchRun
{
    int layerRow;
    int geometryRow;
    int maskRow;
    float exponent;
    TaskFunc tables;
    int tableRanges;
    int progressEvery;
    // The band workers read only source rows and write only their own: a
    // dest apart from the source is written directly (the scratch block is
    // still required and holds the map of finished rows). An abort before
    // the first band returns MP_CALCABORTED with dest as it was; after it,
    // the run is finished and succeeds.
    bool direct = false;
};
int MP_RunScratchDriver(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params,
                        const MP_ScratchRun& run, TaskFunc plain, TaskFunc full);

// ---- Tables ------------------------------------------------------------------------

// MP_OperatorTable[i] = (i / 65535)^job.exponent over [y0, y1).
inline constexpr TaskFunc MP_FillPowerTable = MP_MT_PowerTableTask;
// MP_OperatorTable[i] = sin(i / 65535 * 2 pi) over [y0, y1).
void MP_FillSineTable(TaskFuncParams t);

// Radius of the Gaussian smoothing, vignetting and aura operators:
// trunc(min(width, height) * p^1.3 * 0.48) in floats.
int MP_GaussSmoothRadius(int width, int height, float p);

// ---- Luminance contrast -----------------------------------------------------------
// Job: source (the input), dest, strength = -2a, exponent e, lummap16 (the
// contrast plane, 0..32767 as signed 16 bits), colmap (per-pixel weights or null).

// Rows [y0, y1) of the contrast plane: half the 16-bit luminance, inverted
// when the strength is above 0.
void MP_LuminanceContrastPlaneBand(TaskFuncParams t);
void MP_LuminanceContrastPlainBand(TaskFuncParams t);
void MP_LuminanceContrastFullBand(TaskFuncParams t);

// ---- Gaussian and colour smoothing, vignetting --------------------------------------
// Job: source, dest, effect (the blurred image); the vignetting iteration
// reads the working image as source and the blurred one as dest, strength c.

inline constexpr TaskFunc MP_GaussSmoothFullBand = MP_EffectBlendFullBand;
inline constexpr TaskFunc MP_ReduceVignetteFullBand = MP_EffectBlendFullBand;
// Hue of the effect, geometric mean of both saturations, lightness of the source.
void MP_GaussSaturationSmoothPlainBand(TaskFuncParams t);
void MP_GaussSaturationSmoothFullBand(TaskFuncParams t);
void MP_ReduceVignetteIterationBand(TaskFuncParams t);

// ---- Aura ---------------------------------------------------------------------------
// Job: source, dest = effect (the glow is written over the blurred image),
// strength c, MP_OperatorTable the tone curve.

// The aura with 4 blur passes (driver signature).
int MP_CalcGaussAuraFourPasses(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                               MP_Params* params);
// The aura with the caller's effect and blur temporary images (width * height
// RGB48 each; -1 when either is null). The black and white point takes its
// table from the calling thread's scratch buffer, so neither image may be that buffer.
int MP_CalcGaussAuraWithBuffers(int passes, int width, int height, unsigned short* source, unsigned short* dest,
                                int sourceBytesPerPixel, int destBytesPerPixel, MP_Params* params,
                                unsigned short* effect, unsigned short* temporary);
int MP_CalcGaussAuraWithBuffersEntry(int passes, int width, int height, unsigned short* source,
                                     unsigned short* dest, int sourceBytesPerPixel, int destBytesPerPixel,
                                     MP_Params* params, unsigned short* effect, unsigned short* temporary);
void MP_GaussAuraPlainBand(TaskFuncParams t);
void MP_GaussAuraFullBand(TaskFuncParams t);

// ---- Chromatic zoom -------------------------------------------------------------------
// Job: source, dest (the result image); coefficients, zoom and centre come
// from rows 0..4 of the record.
void MP_ChromaticZoomPlainBand(TaskFuncParams t);
void MP_ChromaticZoomFullBand(TaskFuncParams t);
// Whether chromatic zoom may take its AVX2 path where the processor has it
// (on by default; tests switch it off to compare with the baseline path).
void MP_ChromaticZoomAllowAVX2(bool allow);

// ---- Directional, linear and radial blurs --------------------------------------------
// Line blurs: glow p[0][0], line row 1, mask curve (row 2) in MP_MaskCurveTable;
// the sharpening's curve Q[i] = (i / 65535)^0.65 in MP_OperatorTable. Radial
// blur: the sine table in MP_OperatorTable.
void MP_DirBlurPlainBand(TaskFuncParams t);
void MP_DirBlurFullBand(TaskFuncParams t);
// Horizontal and vertical blur: job.effect holds the box-blurred source.
void MP_LineBlurGlowPlainBand(TaskFuncParams t);
void MP_LineBlurGlowFullBand(TaskFuncParams t);
void MP_DirSharpenBand(TaskFuncParams t);
void MP_RadialBlurPlainBand(TaskFuncParams t);
void MP_RadialBlurFullBand(TaskFuncParams t);
