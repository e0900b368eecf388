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
