#pragma once
// Colour operators beside the gradation family: exposure re-mapping, black
// and white points, colour space conversion. The drivers themselves are
// declared with every other driver in mp_kernels.h.

#include "engine/operators/color/mp_operator_job.h"

// Level stretch at half strength: (table[v] + v) >> 1 per channel. 0, or -1
// when the scratch buffer cannot be had (nothing written).
int MP_calcHalfBWPoint(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                       MP_Params* params);

// Entries [y0, y1) of job.table16: the linear stretch of job.level[0] ..
// job.level[1] onto 0..65535 (identity when the levels do not rise).
void MP_FillStretchTable(TaskFuncParams t);
// Rows [y0, y1): dest = table16[source] per channel.
void MP_ApplyTableBand(TaskFuncParams t);
// Rows [y0, y1): dest = (table16[source] + source) >> 1 per channel.
void MP_ApplyTableHalfBand(TaskFuncParams t);

// Re-exposure curve exponent from the setting the image has (p0) to the
// one wanted (p1): ((1.5 - p1) / (1.5 - p0))^1.3 in the driver's floats.
float MP_ReExposeExponent(float p0, float p1);

// Table tasks: the power table (exponent e - 1) of the synthetic exposure,
// the 16-bit re-exposure table of job.table16 (exponent job.exponent).
void MP_SyntheticExposeTable(TaskFuncParams t);
void MP_ReExposeTable(TaskFuncParams t);
// Rows [y0, y1): every value through job.table16.
void MP_ReExposeBand(TaskFuncParams t);
// Band workers of the synthetic exposure.
void MP_SyntheticExposeBrightenBand(TaskFuncParams t);
void MP_SyntheticExposeDarkenBand(TaskFuncParams t);
// Rows [y0, y1) of the colour space conversion (matrices in rows 3 and 4).
void MP_ColorSpaceConversionBand(TaskFuncParams t);

// ---- Tone and tint operators: greyscale, colour filter, intensity family,
// original blend, colour mix and temperature, grey ink, red eyes, harmony ----

void MP_GreyscaleFullBand(TaskFuncParams t);
void MP_GreyscalePlainBand(TaskFuncParams t);
void MP_ColorFilterFullBand(TaskFuncParams t);
void MP_ColorFilterPlainBand(TaskFuncParams t);

// Intensity family: power table (log2(1 + x))^curveexponent * curvescale in
// MP_OperatorTable and the row-1 mask curve in MP_MaskCurveTable.
void MP_ColorIntensityTables(TaskFuncParams t);
// Mask curve of parameter row 1 into MP_MaskCurveTable.
void MP_FillMaskTableRow1(TaskFuncParams t);
void MP_ColorIntensityFullBand(TaskFuncParams t);
void MP_ColorIntensityPlainBand(TaskFuncParams t);
void MP_ColorVibranceFullBand(TaskFuncParams t);
void MP_ColorVibrancePlainBand(TaskFuncParams t);
void MP_SmartColorVibranceFullBand(TaskFuncParams t);
void MP_SmartColorVibrancePlainBand(TaskFuncParams t);
void MP_OriginalBlendFullBand(TaskFuncParams t);
void MP_OriginalBlendPlainBand(TaskFuncParams t);

void MP_ColorMixFullBand(TaskFuncParams t);
void MP_ColorMixPlainBand(TaskFuncParams t);
// Mask curve of row 1 into the first 65536 entries of MP_TemperatureMaskTable.
void MP_ColorTemperatureMaskTable(TaskFuncParams t);
// powf(i / 65535, channelexponent[c]) into MP_OperatorTable (red),
// MP_MaskCurveTable (green) and MP_ReciprocalTable (blue).
void MP_FillChannelPowerTables(TaskFuncParams t);
void MP_ColorTemperatureFullBand(TaskFuncParams t);
void MP_ColorTemperaturePlainBand(TaskFuncParams t);
inline float* const MP_TemperatureMaskTable = g_afDifferencePower;

void MP_ColorTintFullBand(TaskFuncParams t);
void MP_ColorTintPlainBand(TaskFuncParams t);
void MP_RedEyesFullBand(TaskFuncParams t);
void MP_RedEyesPlainBand(TaskFuncParams t);

// Colour-harmony LUT of n^3 RGB floats (red index fastest, n = 2..64) from an
// RGB48 palette: channel quantiles, gamma by the median, fade to luma by the
// palette's smoothed hue profile. 0, or -1 with the LUT unwritten for a null
// palette or LUT, an empty palette, a bad n or histograms that cannot be had.
int MP_ColorHarmonicBuildLUT(const unsigned short* palette, int width, int height, float* lut, int n);
// Rows [y0, y1): job.source blended with the LUT-mapped job.effect into job.dest.
void MP_ColorHarmonicFullBand(TaskFuncParams t);

// ---- Bilateral neighbourhood operators: local white balance, chromatic
// aberration, channel and edge-preserving smoothing, veiling glare. Each
// weighs a sparse footprint (mp_bilateral.h) by the radial weight table and a
// table of the luminance difference, into the scratch image. ----

// Table tasks over [y0, y1) of 0..65535: the square table (power table) and
// the weights 1 / (|d| / 65535 + 0.001) of the difference table.
void MP_LocalWhitebalanceTables(TaskFuncParams t);
// 1 / (|d| / 65535 + 0.05) into the difference table.
void MP_ChromaticAberrationWeightTable(TaskFuncParams t);
void MP_ChannelSmoothWeightTable(TaskFuncParams t);
// Mask curve of row 2, power (i / 65535)^(1 - s / 2) and 1 / (|d| / 65535 + 0.01).
// The edge-preserving smoothing's tables: MP_ImageSmoothTables
// (engine/operators/denoise/mp_image_smooth_tables.h).
void MP_VeilingGlareTables(TaskFuncParams t);
// The luminance plane task under the painting operators' name.
void MP_MT_LuminancePlaneTask(TaskFuncParams t);
inline constexpr TaskFunc MP_PaintLuminancePlaneBand = MP_MT_LuminancePlaneTask;

void MP_LocalWhitebalanceFullBand(TaskFuncParams t);
void MP_LocalWhitebalancePlainBand(TaskFuncParams t);
void MP_ChromaticAberrationFullBand(TaskFuncParams t);
void MP_ChromaticAberrationPlainBand(TaskFuncParams t);
void MP_ChannelSmoothFullBand(TaskFuncParams t);
void MP_ChannelSmoothPlainBand(TaskFuncParams t);
void MP_ImageSmoothFullBand(TaskFuncParams t);
void MP_ImageSmoothPlainBand(TaskFuncParams t);
void MP_VeilingGlareFullBand(TaskFuncParams t);
void MP_VeilingGlarePlainBand(TaskFuncParams t);
