#pragma once
// Local contrast and its family: the push of each pixel's luminance away
// from (or, below the neutral strength, towards) the edge-preserving mean of
// its neighbourhood, weighted by a detail map and a luminance mask curve; the
// masked variant with its user-shaped detail mask; chroma balance.
//
// The band workers read g_OperatorJob (size, images, blend row, shapes row,
// radius in kernelsize, grid step, radial reach, working strength) and
// g_LocalContrastJob (detail map, per-pixel weights, denoised copy). Tables:
// mask curve M = MP_MaskCurveTable, push P = MP_OperatorTable, range weights
// R[d] = MP_DifferenceReciprocalTable.

#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/mp_kernels.h"

struct SLocalContrastJob
{
    const unsigned short* detail;    // grey16 detail map
    const unsigned short* denoised;  // RGB48 copy after the min-max pre-pass
    float balance;                   // chroma balance: strength s
    int iterations;                  // chroma balance: n
};
extern SLocalContrastJob g_LocalContrastJob;

// Working strength S = 5 s of strength slider v: s = v - 0.25, above 0
// raised to 1.5 (s / 0.75)^0.75.
float MP_LocalContrastStrength(float v);

// The operator with caller-owned work images and no progress reports: the
// detail map (grey16) and the denoised copy (RGB48) must be given, the
// per-pixel luminance weights (RGB48) may be null. -1 when a work image is
// missing, the luminance map cannot be allocated or a step fails (the
// destination is then untouched); else 0.
int MP_calcLocalContrastWithBuffers(int width, int height, unsigned short* source, unsigned short* destination,
                                    int sourceBytes, int destBytes, MP_Params* params, unsigned short* detailMap,
                                    unsigned short* luminanceWeights, unsigned short* denoisedCopy);

// Mask M of row job.maskrow, push P and range weights R over [y0, y1) of 0..65536.
void LocalContrastTablesTask(TaskFuncParams t);
// Luminance map rows [y0, y1) from the denoised copy (per-pixel weights of
// job.colmap when set and the per-pixel flags are positive).
void LocalContrastLuminanceTask(TaskFuncParams t);
// Integer push without layer method, opacity or shapes.
void LocalContrastFastTask(TaskFuncParams t);
// Floating-point push with the shapes of job.geometryrow, layer method and opacity.
void LocalContrastBlendTask(TaskFuncParams t);

void BalanceChromaTablesTask(TaskFuncParams t);
void BalanceChromaFastTask(TaskFuncParams t);
void BalanceChromaBlendTask(TaskFuncParams t);
