#pragma once
// Band tasks that several operator families queue by address with their own
// job records (the common SOperatorJob layout): the shared blend pass of a
// finished effect image, the shared sine, spline, curve and power tables, the
// luminance maps and the Gaussian weight table.

#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_maths.h"

// ---- Shared blend pass ---------------------------------------------------------------

// Combines the job's finished effect image E (job.effect) with its source S
// (job.source) into job.dest over the task's rows: u = geometry opacity of
// row g when the record needs shapes (u <= 0 stores S), else 1; L = layer
// method and opacity of S and E, then S (1 - u) + L u. job.dest may be E.
void MP_BlendEffectImageBandGeo3(TaskFuncParams t);
void MP_BlendEffectImageBandGeo4(TaskFuncParams t);
void MP_BlendEffectImageBandGeo5(TaskFuncParams t);
void MP_BlendEffectImageBandGeo6(TaskFuncParams t);
void MP_BlendEffectImageBandGeo7(TaskFuncParams t);
void MP_BlendEffectImageBandGeo8(TaskFuncParams t);
void MP_BlendEffectImageBandGeo9(TaskFuncParams t);

// ---- Table tasks (the task's rows are table indices 0..65536) ----------------------

// g_afSharedLUT[i] = sinf(i * 9.5875264e-05f) (2 pi / 65535 in float).
void MP_FillSinTableBand(TaskFuncParams t);
// g_afSharedLUT[i] = sinf(i * 65537 / 2^32 * 2 * 3.1415927), all in float;
// differs from MP_FillSinTableBand in the last place for some entries.
void MP_FillSineLUTBand(TaskFuncParams t);
// g_afSharedLUT from the six spline points of row 3 of the task's record.
void MP_FillSplineTableBand(TaskFuncParams t);
// g_afSharedLUT2 from the six spline points of row 3 of the task's record.
void MP_FillSplineMaskTableBand(TaskFuncParams t);
// g_afSharedLUT2 from the six curve points of row 2 of the task's record.
void MP_FillCurveTableBand(TaskFuncParams t);
// g_afSharedLUT[i] = powf(i * 65537 / 2^32, job.exponent).
void MP_FillPowerTableBand(TaskFuncParams t);
// Rows dy = y0..y1 - 1 of g_afWeightTable2D for dx = -R..R, R = job.kernelsize
// (at most 500): E[min(65535, (int)((dx^2 + dy^2) * job.tableconstant))].
void MP_FillGaussWeightTableBand(TaskFuncParams t);

// ---- Map tasks -----------------------------------------------------------------------

// job.lummap16 from job.source with the record's 14-bit luminance weights.
inline constexpr TaskFunc MP_FillGrey16LuminanceBand = MP_MT_LuminancePlaneTask;
// The same, or with the per-pixel weights of job.colmap (>> 15) when it is
// set and the per-pixel flags are positive.
inline constexpr TaskFunc MP_FillLocalContrastGrey16Band = MP_MT_LuminancePlanePerPixelTask;
// Four floats per pixel into job.floatimage: R, G, B (0..65535) and
// T[(R wr + G wg + B wb) >> 14] with the record's 14-bit weights, T being
// job.table when set, else g_afSharedLUT.
void MP_FillWeightedFloatRGBBand(TaskFuncParams t);
