#pragma once
// 32-bit float RGB image of the stack: per pixel the weighted mean of the
// complete slots, the logistic curve of the record's sigmoid value, then a
// stretch of the whole image between its darkest and brightest pixel mean and
// the engine gamma as a power curve.

#include "engine/fusion/mp_stack_merge.h"

// Weighting of the mean: MP_HDR32_WEIGHT_PLAIN uses the corrected weights as
// they are; MP_HDR32_WEIGHT_DARKER also lowers each image's weight by its
// brightness at the pixel (only with two or more images).
#define MP_HDR32_WEIGHT_PLAIN 0.0f
#define MP_HDR32_WEIGHT_DARKER 1.0f

// Engine weighting mode of the 32-bit image, clamped to 0..31; MP_HDR32_WEIGHT_DARKER
// when the program starts (the series sets MP_HDR32_WEIGHT_PLAIN at every run).
void MP_UI_SetHDR32WeightingMode(float mode);
float MP_GetHDR32WeightingMode();

// Fills rows first .. end-1 of stack->pOutputBitmap (FreeImage RGBF of exactly
// iWidth x iHeight; scan lines bottom-up, so row 0 lands in the last one).
// Progress goes to step progressStep (MP_ReportProgress): 0.4 row / H every 128th
// row of the first pass, 0.25, then 0.4 + 0.4 row / H in the second pass, 0.8.
// Returns 0; MP_ZEROPOINTER without a record, bitmap or complete slot;
// MP_BADSIZE when the bitmap is not RGBF of the record's size or the sigmoid is
// not finite; MP_OUTOFMEMORY when the row memory cannot be had (bitmap
// untouched).
int MP_CreateHDR32Image(SExposureStack* stack, int firstRow, int endRow, int progressStep,
                        float weightingMode);
// The same with the engine weighting mode (MP_GetHDR32WeightingMode).
int MP_CreateHDR32Image(SExposureStack* stack, int firstRow, int endRow, int progressStep);
