#pragma once
// Operator tone curves: the natural cubic spline through six control points
// whose first and last knots sit at -0.01 and 1.01 (the stored x1 and x6 are
// not used). Evaluated at single positions, into 65536-entry tables (in row
// bands), or reduced to coefficients for the OpenCL kernels.
//
// Also the masked luminance band task shared by noise-reduction and mask
// operators.

#include "engine/runtime/mp_tasks.h"
#include "engine/operators/mp_params.h"

#define MP_SPLINE_TABLE_SIZE 65536
#define MP_SPLINE_FIRST_KNOT (-0.01f)
#define MP_SPLINE_LAST_KNOT 1.01f

// The shared spline table most operators fill before their pixel pass; the
// masked luminance task reads it.
extern float MP_SplineTable[MP_SPLINE_TABLE_SIZE];

// The curve at x. Six equal y values return y1 unclamped; otherwise the
// value is clamped to 0..1 when clampFlag is non-zero.
float MP_cubicSpline(float x, float x1, float x2, float x3, float x4, float x5, float x6, float y1, float y2,
                     float y3, float y4, float y5, float y6, int clampFlag);

// Writes table[first .. end-1] (indices limited to 0..65536) with the curve at
// i * 1.5259022e-05, clamped to 0..1.
void MP_cubicSplineFillTable(int first, int end, float* table, float x1, float x2, float x3, float x4, float x5,
                             float x6, float y1, float y2, float y3, float y4, float y5, float y6);

// Writes a, b, c, d and xp of the record (1-based segments, entry 0 unused)
// for MP_cubicSplineFromCoefficients. x1 and x6 are not read.
void MP_cubicSplineCoefficients(float x1, float x2, float x3, float x4, float x5, float x6, float y1, float y2,
                                float y3, float y4, float y5, float y6, MP_Params* params);

// The kernels' evaluation from the stored coefficients (CPU twin), clamped to 0..1.
static inline float MP_cubicSplineFromCoefficients(float x, const MP_Params* params)
{
    int idx = 1;
    for (int i = 2; i <= 6; ++i)
        if (x >= params->xp[i])
            idx = i;
    const float t = x - params->xp[idx];
    const float v = ((params->d[idx] * t + params->c[idx]) * t + params->b[idx]) * t + params->a[idx];
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// Job block of MP_MaskedLuminanceReplaceTask.
struct MP_MaskedLuminanceJob
{
    int width;
    int height;
    int strength;       // 0..16384, 16384 = full
    int geometryRow;    // p row of the local-adjustment shapes
    unsigned short* image;                // RGB48, changed in place
    const unsigned short* curveIndexMap;  // grey16: index into MP_SplineTable
    const unsigned short* maskMap;        // grey16
};

// Band task (rows y0..y1 of the job): blends the curve-mapped, masked grey
// value into the three channels, weighted by the shapes of the geometry row
// when the record's geometry_needed is non-zero.
void MP_MaskedLuminanceReplaceTask(TaskFuncParams t);
