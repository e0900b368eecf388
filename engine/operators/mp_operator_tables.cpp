/*
 * Holds the storage of the operators' shared tables and fills the spatial-weight table.
 * MP_FillSpatialWeights limits the request, puts it in a job on its stack and splits rows
 * -radius..radius into bands; each band writes only its own rows, so the bands need no locking
 * among themselves. The tables are global, so a driver must hold the mutex from
 * MP_GetOperatorMutex while it fills and reads them.
 */
#include "engine/operators/mp_operator_tables.h"

#include "engine/runtime/mp_settings.h"

#include <algorithm>

float g_afCurveTable[MP_CURVE_TABLE_SIZE];
float g_afCurveTable2[MP_CURVE_TABLE_SIZE];
float g_afCurveTable3[MP_CURVE_TABLE_SIZE];
int g_aiCurveTables[3][MP_CURVE_TABLE_SIZE];
float g_afHueCurveTables[2][MP_CURVE_TABLE_SIZE];
float g_afDifferencePower[MP_DIFFERENCE_TABLE_SIZE];
float g_afDifferenceReciprocal[MP_DIFFERENCE_TABLE_SIZE];
float g_afKernelWeight[MP_KERNEL_WEIGHT_SIZE];
float g_afKernelWeightAbs[MP_KERNEL_WEIGHT_SIZE];
float g_afSpatialWeightTable[(2 * MP_SPATIAL_WEIGHT_ROWS + 1) * MP_SPATIAL_WEIGHT_PITCH];

void MP_calcSpatialWeightRows(TaskFuncParams t)
{
    const SSpatialWeightJob* job = static_cast<const SSpatialWeightJob*>(t.job);
    const int c = job->columns;
    const float scale = job->scale;
    for (int ky = t.y0; ky < t.y1; ++ky) {
        float* row = MP_SpatialWeightRow(ky);
        for (int kx = -c; kx <= c; ++kx) {
            // Limited in float: wide columns at a steep scale pass the int range.
            const float k = static_cast<float>(kx * kx + ky * ky) * scale;
            row[kx] = g_afExpTable[k < 65535.0f ? static_cast<int>(k) : 65535];
        }
    }
}

void MP_FillSpatialWeights(int radius, int columns, float scale)
{
    SSpatialWeightJob job;
    job.radius = std::clamp(radius, 0, MP_SPATIAL_WEIGHT_ROWS);
    // The radius is limited first because it is the lower bound here: at most 500, it stays below
    // the upper bound of 501.
    job.columns = std::clamp(columns, job.radius, MP_SPATIAL_WEIGHT_COLUMNS);
    job.scale = scale;
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    const int bands = job.radius >= 5 ? std::min(16, MP_GetThreadCount()) : 1;
    MP_MT_RunRowRange(MP_calcSpatialWeightRows, &tmpl, -job.radius, job.radius + 1, bands);
}

std::recursive_mutex& MP_GetOperatorMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}
