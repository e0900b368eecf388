#pragma once
// The radial (spatial) weight table of the bilateral operators: one
// engine-wide table of exp(-min(65535, (int)((kx^2 + ky^2) * q)) / 65535) for
// the offsets ky = -500..500, kx = -501..501, and the one band task that
// fills it. The names below are the same table and the same task.
//
// A driver fills it with MP_RunRadialWeightTable before its passes: every
// offset its footprint reaches (rows -k..k, columns out to the widest row
// half-width of the record) is written on every call, so nothing left by an
// earlier operator of a wider footprint is ever read.

#include "engine/operators/mp_operator_tables.h"
#include "engine/operators/mp_params.h"

inline float (&g_RadialWeightTable)[(2 * MP_SPATIAL_WEIGHT_ROWS + 1) * MP_SPATIAL_WEIGHT_PITCH] =
    g_afSpatialWeightTable;
inline float (&MP_KernelWeightTable)[(2 * MP_SPATIAL_WEIGHT_ROWS + 1) * MP_SPATIAL_WEIGHT_PITCH] =
    g_afSpatialWeightTable;

// Band task over rows ky = y0..y1-1 with an SSpatialWeightJob in the job pointer.
inline constexpr TaskFunc RadialWeightTableTask = MP_calcSpatialWeightRows;
inline constexpr TaskFunc MP_MT_KernelWeightTask = MP_calcSpatialWeightRows;
inline constexpr TaskFunc MP_FillRadialWeightTable = MP_calcSpatialWeightRows;

// Weight of offset (kx, ky), |ky| <= 500, |kx| <= 501.
inline float MP_RadialWeight(int kx, int ky)
{
    return MP_SpatialWeightRow(ky)[kx];
}

// Fills the table for radius k (limited to 1..500) and scale q: rows -k..k,
// columns out to the widest of k, params->lx_max and the record's half-widths
// lx[500 + ky] of those rows (at most 501). Returns that column reach.
int MP_RunRadialWeightTable(int radius, float scale, const MP_Params* params);
