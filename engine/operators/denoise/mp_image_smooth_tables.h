#pragma once
// The tables of the edge-preserving smoothing family (image smoothing and the
// variance denoise): mask curve of parameter row 2, the difference powers
// (|d| / 65535)^e and the difference reciprocals 1 / (|d| / 65535 + 0.05),
// both for a signed luminance difference d = -65535..65535.

#include "engine/operators/frame/mp_frame.h"

// Constant c of MP_DifferenceReciprocalTable in this family.
inline constexpr float MP_IMAGE_SMOOTH_RECIPROCAL_CONSTANT = 0.05f;

// Band task over the index range [y0, y1) of 0..65536: MP_MaskCurveTable from
// row 2 of t.params, then MP_DifferencePowerTable[+-i] = powf(i / 65535, e)
// with e = job.exponent of the record in t.job, then
// MP_DifferenceReciprocalTable[+-i]. Reads nothing else of the record.
void MP_ImageSmoothTables(TaskFuncParams t);

// Stores the exponent in g_OperatorJob and runs MP_ImageSmoothTables over
// 0..65536 in `ranges` ranges (<= 0: min(16, threads)); waits.
void MP_RunImageSmoothTables(float exponent, MP_Params* params, int ranges);
