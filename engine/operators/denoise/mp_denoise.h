#pragma once
// The 3 x 3 denoise operators: min-max, median, average with its light pass
// for the chain, and gap fill. Drivers are declared in mp_kernels.h; this
// header holds what other code reads of them.

#include "engine/runtime/mp_tasks.h"

#include <atomic>

// Blending worker of MP_calcPixelDeNoiseAverage (layer method, opacity and
// shapes of row 3): rows [y0, y1) from the job's source into its destination,
// with the difference table and mask curve filled by the driver.
void DeNoiseAverageBlendTask(TaskFuncParams t);

// Gap fill: iteration count (int)(9v + 0.1) + 1 of slider v (0..1).
int MP_DeNoiseGapfillIterations(float v);

// Min-max passes of the iterative denoise: the table task (mask curve of
// job.maskrow, gain reciprocals) and the plain workers at s = job.strength,
// the second for a mask curve at 1 everywhere (the same bytes).
void DeNoiseMinMaxTableTask(TaskFuncParams t);
void DeNoiseMinMaxTask(TaskFuncParams t);
void DeNoiseMinMaxFlatMaskTask(TaskFuncParams t);

// ---- Footprint operators: flatten, detail recovery, hue and sky smoothing, image glow ----

#include "engine/operators/frame/mp_frame.h"

// Raw radius (int)(v * scale * previewscalingfactor * unit_kernel_multiplier)
// of slider row `row`, limited to 0..500: the kernel-width and weight tables
// end there, whatever a preset holds.
int MP_DeNoiseFootprintRadius(const MP_Params* params, int row, float scale);

// Rows [y0, y1) of a footprint operator: pixel(x, y, S, F) turns the source S
// (unit scale) into F, false to keep the source pixel as it is. The plain form
// stores F limited to 0..1 and truncated; the blending form runs the frame's
// blend chain (the mask curve, if any, already inside F).
template <class Pixel>
inline void MP_DeNoiseFootprintRows(const TaskFuncParams& t, Pixel pixel)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const std::size_t w = static_cast<std::size_t>(job.width);
    for (int y = t.y0; y < t.y1; ++y) {
        for (int x = 0; x < job.width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)) * 3;
            float S[3], F[3];
            MP_UnitLoad(S, job.source + i);
            const bool done = pixel(x, y, S, F);
            for (int c = 0; c < 3; ++c)
                job.dest[i + c] = done ? MP_UnitStore(F[c] > 0.0f ? (F[c] < 1.0f ? F[c] : 1.0f) : 0.0f)
                                       : job.source[i + c];
        }
    }
}

template <class Pixel>
inline void MP_DeNoiseFootprintBlendRows(const TaskFuncParams& t, Pixel pixel)
{
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        if (pixel(x, y, S, F))
            return 1.0f;
        F[0] = S[0], F[1] = S[1], F[2] = S[2];
        return -1.0f;
    });
}

// Detail recovery: step 4, radius r0 - r0 mod 4 (at least 1).
MP_Footprint MP_DeNoiseRecoverFootprint(int rawRadius);

void MP_MT_FlattenTablesTask(TaskFuncParams t);
void MP_MT_FlattenBlendTask(TaskFuncParams t);
void MP_MT_FlattenTask(TaskFuncParams t);

void MP_MT_RecoverBlendTask(TaskFuncParams t);
void MP_MT_RecoverTask(TaskFuncParams t);

// Pixels worked side by side in hue and sky smoothing's footprint sums: 16
// (AVX-512 where the processor has it, else 8), 8 (AVX2 where the processor
// has it, else 4), 4 (SSE2) or 1 (the per-pixel walk). All give the same
// bytes; tests hold them against each other.
inline std::atomic<int> g_HueSmoothLanes{16};

void MP_MT_HueSmoothTablesTask(TaskFuncParams t);
void MP_MT_ColorSmoothTask(TaskFuncParams t);
void MP_MT_SkySmoothTask(TaskFuncParams t);
void MP_MT_HueSmoothBlendTask(TaskFuncParams t);

// Pixels worked side by side in image glow's footprint sums: 8 (AVX2 where
// the processor has it) or 1 (the per-pixel walk); the same bytes.
inline std::atomic<int> g_ImageBloomLanes{8};

// Image glow: plane of the job source, per-pixel colour-map weights when the
// job has a colour map and the flags are positive, else the fixed weights.
inline constexpr TaskFunc MP_MT_BloomLuminancePlaneTask = MP_MT_LuminancePlanePerPixelTask;
void MP_MT_ImageBloomBlendTask(TaskFuncParams t);
void MP_MT_ImageBloomTask(TaskFuncParams t);
// Glow weights v - t of a temperature in kelvin, v = (tG + tR + tB) / 3 + 1.
void MP_ImageBloomTint(float kelvin, float weights[3]);
