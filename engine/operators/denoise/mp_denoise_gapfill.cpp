// Gap-fill denoise: an iterated, selective 3 x 3 median. A pixel whose
// luminance stands out from its window by more than a small floor and less
// than the threshold takes the window's median (softened toward its mean);
// each iteration uses a smaller threshold and softening. The iterations run
// between two work images; layer method, opacity and shapes act once at the
// end against the untouched source.

#include "engine/operators/denoise/mp_denoise.h"
#include "engine/operators/denoise/mp_denoise_window.h"
#include "engine/operators/frame/mp_frame.h"

#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <cstdint>

namespace {

// Luminance weight as fixed point with 14 fraction bits, truncated toward zero: 0.5 gives 8192.
// Limiting f to -4..4 bounds the later products; a NaN fails both comparisons and becomes 0.
inline int64_t Weight16384(float f)
{
    const float v = f > -4.0f ? (f < 4.0f ? f : 4.0f) : (f <= -4.0f ? -4.0f : 0.0f);
    return static_cast<int64_t>(static_cast<int>(v * 16384.0f));
}

// One iteration from job.source into job.dest; job.strength is the
// iteration's threshold, job.weight its softening.
template <bool Geometry, bool Panorama>
void GapfillTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const MP_Params* p = t.params;
    const int w = job.width, h = job.height;
    const int64_t wr = Weight16384(p->lumr), wg = Weight16384(p->lumg), wb = Weight16384(p->lumb);
    const float T = job.strength, S = job.weight;
    // The floor is a quarter of the threshold, capped at 0.02: T = 0.04 gives 0.01, T = 0.2 gives
    // 0.02.
    const float floor = 0.25f * T < 0.02f ? 0.25f * T : 0.02f;
    // keep and S add up to 1. mean also carries the division by nine and by 65535, so it can
    // multiply a raw 16-bit window sum directly.
    const float keep = 1.0f - S, mean = S * MP_INV65535 * (1.0f / 9.0f);
    for (int y = t.y0; y < t.y1; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 3;
            const unsigned short* in = job.source + i;
            unsigned short* out = job.dest + i;
            // Skipped pixels are still copied, because dest is the next iteration's source and
            // must be complete.
            if (Geometry && MP_calcGeometryMethodOpacity(x, y, w, h, job.geometryrow, p) <= 0.0f) {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
                continue;
            }
            float U[3];
            MP_UnitLoad(U, in);
            const int Y0 = MP_TableIndex((p->lumr * U[0] + p->lumg * U[1] + p->lumb * U[2]) * 65535.0f);
            const denoise::Window s = denoise::WindowAt(job.source, x, y, w, h, Panorama);
            int64_t dmax = 0;
            for (const unsigned short* row : s.row) {
                for (std::size_t col : s.col) {
                    const unsigned short* px = row + col;
                    // The products need 64 bits: a weight of 1.0 times 65535 is already about
                    // 1.07e9, and three are added. dmax ends as the largest absolute difference
                    // from Y0 in 16-bit steps.
                    const int64_t d = ((wr * px[0] + wg * px[1] + wb * px[2]) >> 14) - Y0;
                    dmax = d > dmax ? d : (-d > dmax ? -d : dmax);
                }
            }
            const float q = static_cast<float>(dmax) * MP_INV65535;
            // With T = 0.2 differences of about 1311 to 13106 steps qualify; flatter windows and
            // stronger edges are copied. T = 0 makes q < T false, so nothing is filtered.
            if (!(q >= floor && q < T)) {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
                continue;
            }
            const float u = MP_MaskCurveTable[Y0];
            for (int c = 0; c < 3; ++c) {
                const float med = static_cast<float>(denoise::WindowMedian(s, c));
                const float sum = static_cast<float>(denoise::WindowSum(s, c));
                const float v = (1.0f - u) * U[c] + u * (med * keep * MP_INV65535 + sum * mean);
                out[c] = MP_UnitStore(v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f);
            }
        }
    }
}

// Final step: the last iteration's image (job.effect) over the caller's source.
void GapfillBlendTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const std::size_t w = static_cast<std::size_t>(job.width);
    MP_FrameBlendRows(t, [&](int x, int y, const float*, float F[3]) {
        MP_UnitLoad(F, job.effect + (static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)) * 3);
        return 1.0f;
    });
}

void NoProgress(float, void*) {}

// The pass runner gets a silent callback because the driver reports progress itself, once per
// iteration. g_OperatorJob must be filled before the call, as the workers reach it through t.job.
void RunIterationPasses(TaskFunc func, MP_Params* params, int height)
{
    TaskFuncParams t{};
    t.params = params;
    t.job = &g_OperatorJob;
    MP_MT_RunOperatorPasses(func, &t, height, NoProgress, nullptr);
}

}  // namespace

// Slider 0..1 to 1..10 iterations: 0.5 gives int(4.6) + 1 = 5. The 0.1 keeps a product just under
// a whole number from dropping a step; NaN counts as 0.
int MP_DeNoiseGapfillIterations(float v)
{
    const float s = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
    return static_cast<int>(s * 9.0f + 0.1f) + 1;
}

int MP_calcPixelDeNoiseGapfill(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                               MP_Params* params)
{
    const int check = MP_FrameCheckCall(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const std::uint64_t size = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 6;
    unsigned short* work[2] = {denoise::ScratchImage(width, height), nullptr};
    if (work[0])
        work[1] = static_cast<unsigned short*>(MP_Alloc(size));
    // Both images are had before dest is written, so a failed allocation leaves it unchanged.
    if (!work[0] || !work[1])
        return -1;
    MP_FrameBeginJob(width, height, source, dest, params, 4, 5);
    MP_OperatorJob& job = g_OperatorJob;
    job.maskrow = 3;
    job.kernelsize = 1;
    MP_RunTableTask(MP_MT_SplineTableTask, params, MP_GetThreadCount());
    const float T = MP_SliderValue(params, 0);
    const int n = MP_DeNoiseGapfillIterations(MP_SliderValue(params, 1));
    const float S = MP_SliderValue(params, 2);
    const bool geometry = params->geometry_needed != 0;
    const bool panorama = MP_GetPanoramaMode() != 0;
    const TaskFunc task = geometry ? (panorama ? GapfillTask<true, true> : GapfillTask<true, false>)
                                   : (panorama ? GapfillTask<false, true> : GapfillTask<false, false>);
    const unsigned short* from = source;
    for (int j = 0; j < n; ++j) {
        // Even iterations write work[0], odd ones work[1], so an iteration does not read the image
        // it writes; the neighbour reads of the window depend on that.
        unsigned short* to = work[j & 1];
        job.source = from;
        job.dest = to;
        // n = 5 with T = 0.2 runs thresholds 0.2, 0.16, 0.12, 0.08 and 0.04; the softening falls
        // in the same ratio.
        job.strength = static_cast<float>(n - j) * T / static_cast<float>(n);
        job.weight = static_cast<float>(n - j) * S / static_cast<float>(n);
        RunIterationPasses(task, params, height);
        MP_ReportKernelProgress(static_cast<float>(j + 1) / static_cast<float>(n));
        from = to;
    }
    // The loop left job.source and job.dest on its own images; the blend needs the caller's.
    job.source = source;
    job.dest = dest;
    if (MP_OperatorNeedsComposition(job, params)) {
        job.effect = from;
        RunIterationPasses(GapfillBlendTask, params, height);
    } else {
        MP_FrameCopyScratch(from, dest, width, height);
    }
    // effect may point into work[1], which is freed next; the global job must not keep it.
    job.effect = nullptr;
    MP_Free(work[1]);
    return 0;
}
