#pragma once
// Gradient-guided sharpening: the gradient moments of the adaptive sharpen
// for tests, and the gradient weight table of the gradient sharpen and soften
// operators.

#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/mp_operator_tables.h"

#include <cstdint>

// Gradient moments of row y of a grey16 plane over the clipped window of
// half-size `half`: gx[x] = sum of sign(dx) (G(x+dx, y+dy) - G(x, y)), gy[x]
// the same with sign(dy), area[x] the number of window pixels. colAll and
// colDiff are caller scratch of width + 1 values each.
void MP_GradientSharpenMoments(const unsigned short* plane, int width, int height, int half, int y,
                               int64_t* colAll, int64_t* colDiff, int64_t* gx, int64_t* gy, int* area);

// ---- Gradient sharpen and soften ---------------------------------------------------------

// The two weight arrays of the gradient mask, indices -500..500: signed
// ws(i) = sign(i) r / (|i| + 1) and wa(i) = |ws(i)|.
struct MP_GradientWeights
{
    float* ws;
    float* wa;
};
inline const MP_GradientWeights MP_GradientWeightTable{g_afKernelWeight + MP_KERNEL_WEIGHT_RADIUS,
                                                       g_afKernelWeightAbs + MP_KERNEL_WEIGHT_RADIUS};

// Fills ws and wa for i = -reach..reach (reach limited to 0..500) for radius r.
void MP_FillGradientWeights(int r, int reach);

// MP_OperatorTable[i] = powf(i / 65535, job.exponent): the frame's power task.
inline constexpr TaskFunc MP_MT_GradientPowerTableTask = MP_MT_PowerTableTask;

// Rows of job.lummap (floats) from job.source: the 14-bit luminance on the
// unit scale; job.lummap16 holds the 16-bit plane of the same rows afterwards.
void MP_MT_FloatLuminancePlaneTask(TaskFuncParams t);
// Gradient mask of job.kernelsize (the radius r) into job.table16 from
// job.lummap, through MP_OperatorTable; the soften twin inverts g.
void MP_MT_GradientMaskTask(TaskFuncParams t);
void MP_MT_GradientSoftenMaskTask(TaskFuncParams t);
