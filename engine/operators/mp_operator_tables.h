#pragma once
// Engine-wide tables of the operator families, and the lock that keeps their
// drivers apart. Every operator fills the entries it reads at the start of its
// run (no operator relies on what another left there), so operators that use
// these tables run one at a time: each driver of engine/operators/ holds the
// operator lock for its whole run (recursive, so an operator may call another
// as a step).

#include "engine/runtime/mp_grey16_toolkit.h"  // g_aiSharedLUT
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_tasks.h"

#include <mutex>

#define MP_CURVE_TABLE_SIZE 65536
// Kernel weight arrays: indices -500..500 around the centre.
#define MP_KERNEL_WEIGHT_RADIUS 500
#define MP_KERNEL_WEIGHT_SIZE (2 * MP_KERNEL_WEIGHT_RADIUS + 1)
// Spatial-weight table: rows -500..500; columns -501..501, since kernel row
// half-widths (MP_Params::lx) reach 501.
#define MP_SPATIAL_WEIGHT_ROWS 500
#define MP_SPATIAL_WEIGHT_COLUMNS 501
#define MP_SPATIAL_WEIGHT_PITCH (2 * MP_SPATIAL_WEIGHT_COLUMNS + 1)

extern float g_afCurveTable[MP_CURVE_TABLE_SIZE];
extern float g_afCurveTable2[MP_CURVE_TABLE_SIZE];
extern float g_afCurveTable3[MP_CURVE_TABLE_SIZE];
extern int g_aiCurveTables[3][MP_CURVE_TABLE_SIZE];
extern float g_afKernelWeight[MP_KERNEL_WEIGHT_SIZE];
extern float g_afKernelWeightAbs[MP_KERNEL_WEIGHT_SIZE];
extern float g_afSpatialWeightTable[(2 * MP_SPATIAL_WEIGHT_ROWS + 1) * MP_SPATIAL_WEIGHT_PITCH];

// ---- Shared tables -------------------------------------------------------------------

// The engine's shared tables under their common names, on the storage of the
// operator tables.
inline float (&g_afSharedLUT)[MP_CURVE_TABLE_SIZE] = g_afCurveTable;
inline float (&g_afSharedLUT2)[MP_CURVE_TABLE_SIZE] = g_afCurveTable2;
inline float (&g_afSharedLUT3)[MP_CURVE_TABLE_SIZE] = g_afCurveTable3;
inline float (&g_afExpLUT)[MP_LOOKUP_SIZE] = MP_negexp_table;
// Functions of a signed difference d of two 16-bit values, at 65536 + d.
extern float g_afSharedMirrorLUT[2 * MP_CURVE_TABLE_SIZE];
// Gaussian weights of offsets (dy, dx), each -500..500, row after row.
#define MP_WEIGHT_TABLE_2D_SIDE 1001
extern float g_afWeightTable2D[MP_WEIGHT_TABLE_2D_SIDE * MP_WEIGHT_TABLE_2D_SIDE];
inline float& MP_WeightTable2D(int dy, int dx)
{
    return g_afWeightTable2D[(dy + 500) * MP_WEIGHT_TABLE_2D_SIDE + dx + 500];
}

// The colour-weight functions of the sky and grass masks.
inline float MP_CalcSkyColorWeight(float h, float s, float v, float d)
{
    return MP_CalcSkyToneWeight(h, s, v, d);
}
inline float MP_CalcGrassColorWeight(float h, float s, float v, float d)
{
    return MP_CalcGrassToneWeight(h, s, v, d);
}

// The start-up tables under the names the operators use: E[k] = exp(-k/65535)
// and log2(1 + i/65535) with entry 0 stored as 0.001.
inline float (&g_afExpTable)[MP_LOOKUP_SIZE] = MP_negexp_table;
inline float (&g_fLog2Table)[MP_LOOKUP_SIZE] = MP_log2_table;

// The frame's tables under their operator names: the mask curve, the
// operator's own curve and its reciprocal share the three curve tables.
inline float (&MP_MaskCurveTable)[MP_CURVE_TABLE_SIZE] = g_afCurveTable3;
inline float (&MP_OperatorTable)[MP_CURVE_TABLE_SIZE] = g_afCurveTable2;
inline float (&MP_ReciprocalTable)[MP_CURVE_TABLE_SIZE] = g_afCurveTable;
// The working tables of the structure, scene, light and grain operators on
// the same storage: the shared float table, the shared spline table (the mask
// curve), the second float table and the integer table; the hue-range shift
// adds two float tables of its own.
inline float (&MP_SharedFloatTable)[MP_CURVE_TABLE_SIZE] = g_afCurveTable;
inline float (&MP_SharedSplineTable)[MP_CURVE_TABLE_SIZE] = g_afCurveTable3;
inline float (&MP_SecondFloatTable)[MP_CURVE_TABLE_SIZE] = g_afCurveTable2;
inline int (&MP_SharedIntTable)[MP_CURVE_TABLE_SIZE] = g_aiCurveTables[0];
extern float g_afHueCurveTables[2][MP_CURVE_TABLE_SIZE];
// Tables of a signed luminance difference d = -65535..65535: entry d at
// MP_DifferencePowerTable[d] and MP_DifferenceReciprocalTable[d].
#define MP_DIFFERENCE_TABLE_SIZE (2 * (MP_CURVE_TABLE_SIZE - 1) + 1)
extern float g_afDifferencePower[MP_DIFFERENCE_TABLE_SIZE];
extern float g_afDifferenceReciprocal[MP_DIFFERENCE_TABLE_SIZE];
inline float* const MP_DifferencePowerTable = g_afDifferencePower + (MP_CURVE_TABLE_SIZE - 1);
inline float* const MP_DifferenceReciprocalTable = g_afDifferenceReciprocal + (MP_CURVE_TABLE_SIZE - 1);

// Row ky (-500..500) of the spatial-weight table, pointing at column 0.
inline float* MP_SpatialWeightRow(int ky)
{
    return g_afSpatialWeightTable + (ky + MP_SPATIAL_WEIGHT_ROWS) * MP_SPATIAL_WEIGHT_PITCH +
           MP_SPATIAL_WEIGHT_COLUMNS;
}

// What MP_calcSpatialWeightRows reads: the radius r, the column reach
// (r when below r, at most 501) and the scale of the exponent.
struct SSpatialWeightJob
{
    int radius;
    int columns;
    float scale;
};

// Band task over kernel rows ky = y0..y1-1 (within -r..r) of the
// SSpatialWeightJob in TaskFuncParams::job: for kx = -columns..columns stores
// E[min((int)((float)(kx^2 + ky^2) * scale), 65535)].
void MP_calcSpatialWeightRows(TaskFuncParams t);

// Fills rows -r..r of the spatial-weight table in min(16, threads) bands
// (one band below r = 5); r is limited to 0..500, columns to r..501.
void MP_FillSpatialWeights(int radius, int columns, float scale);

// The operator lock: held by every driver of engine/operators/ for its run.
std::recursive_mutex& MP_GetOperatorMutex();
class MP_OperatorLock
{
public:
    MP_OperatorLock() : m_lock(MP_GetOperatorMutex()) {}
    MP_OperatorLock(const MP_OperatorLock&) = delete;
    MP_OperatorLock& operator=(const MP_OperatorLock&) = delete;

private:
    std::lock_guard<std::recursive_mutex> m_lock;
};
