// Variance denoise: the luminance-guided Gaussian mean of a near-circular
// footprint replaces the pixel as far as the footprint is flat, measured by
// the weighted mean of the difference powers. Iterative denoise: one variance
// pass, then min-max passes of falling strength, then one blend onto the source.

#include "engine/operators/denoise/mp_denoise.h"
#include "engine/operators/denoise/mp_denoise_footprint.h"
#include "engine/operators/denoise/mp_denoise_window.h"
#include "engine/operators/denoise/mp_image_smooth_tables.h"
#include "engine/operators/color/mp_color_tone.h"

#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_memory.h"

#include <cstring>
#include <memory>
#include <utility>

namespace {

using namespace denoise;

// Footprint weight: the reciprocal falls as the luminance difference d grows, so similar
// neighbours lead the mean, while the difference power goes out through extra. d may be negative;
// the tables are indexed from -65535 to 65535.
inline float PowerAndReciprocal(int d, float& extra)
{
    extra = MP_DifferencePowerTable[d];
    return MP_DifferenceReciprocalTable[d];
}

void PlainTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    FootprintPlainRect(t, [&](int x, int y, const unsigned short* S, unsigned short* D, const int* wrap) {
        const int Yc = PlaneAt(job, x, y);
        SFootprintSums s;
        if (!JobSums<true, PowerAndReciprocal>(job, wrap, x, y, Yc, s)) {
            D[0] = S[0], D[1] = S[1], D[2] = S[2];
            return;
        }
        // p is the weighted mean of the difference powers, the roughness. q folds the division by
        // the weight sum into the share 1 - p, so the result is (1 - p) * mean + p * source: p =
        // 0.25 gives three quarters mean and one quarter source.
        const float p = s.e * (1.0f / s.w), q = (1.0f - p) / s.w;
        const float m = MP_MaskCurveTable[Yc];
        for (int ch = 0; ch < 3; ++ch) {
            const float Sc = static_cast<float>(S[ch]);
            D[ch] = Store16((1.0f - m) * Sc + m * (s.c[ch] * q + p * Sc));
        }
    });
}

// The same mix as PlainTask for runs that go through the blend walk, but the mask value is
// returned instead of applied here. Without sums F is the plain source and -1 is returned in place
// of a mask value.
void BlendTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    FootprintBlendRect(t, [&](int x, int y, const float S[3], float F[3], const int* wrap) {
        const int Yc = PlaneAt(job, x, y);
        SFootprintSums s;
        if (!JobSums<true, PowerAndReciprocal>(job, wrap, x, y, Yc, s)) {
            F[0] = S[0], F[1] = S[1], F[2] = S[2];
            return -1.0f;
        }
        const float p = s.e * (1.0f / s.w), q = (1.0f - p) / s.w;
        for (int ch = 0; ch < 3; ++ch)
            F[ch] = s.c[ch] * q * MP_INV65535 + p * S[ch];
        return MP_MaskCurveTable[Yc];
    });
}

}  // namespace

int MP_calcPixelDeNoiseVariance(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                MP_Params* params)
{
    if (!params)
        return MP_ZEROPOINTER;
    const int h = MP_FootprintRawRadius(MP_SliderValue(params, 0), 50.0f, 1.0f, params);
    SFootprintRun run{};
    run.radius = h < 1 ? 1 : h;
    run.step = 1;
    run.tables = MP_ImageSmoothTables;
    run.tableRanges = MP_GetThreadCount();
    // Maps 0..1 to 0.001..1. With an exponent of 0 every power would be 1, even for equal
    // luminance, so p would be 1 and no pixel would be smoothed.
    run.exponent = MP_SliderValue(params, 1) * 0.999f + 0.001f;
    run.plain = PlainTask;
    run.blend = BlendTask;
    return RunFootprintDriver(width, height, source, dest, params, run);
}

int MP_calcPixelDeNoiseIterative(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                 MP_Params* params)
{
    const int check = MP_FrameCheckCall(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    // 14 bytes a pixel: two RGB48 images of 6 bytes each and one 16-bit luminance plane of 2. The
    // offsets below count 16-bit values, hence 3 and 6 per pixel.
    auto* block = static_cast<unsigned short*>(MP_Alloc(pixels * 14));
    if (!block)
        return -1;
    unsigned short* A = block;
    unsigned short* B = block + pixels * 3;
    unsigned short* plane = block + pixels * 6;

    // The variance stage reports into the first half of the progress range; the offset added after
    // it moves the passes into the second half.
    g_fKernelProgressScale *= 0.5f;
    // Variance stage: radius and sharpness of this record, its mask curve,
    // no blend mode, full opacity, no shapes.
    auto stage = std::make_unique<MP_Params>(*params);
    // The edits go to a copy because rows 1 and 2 of the caller's record are read again below, as
    // pass count and strength.
    stage->p[1][0] = params->p[2][0];
    std::memcpy(stage->p[2], params->p[3], sizeof stage->p[2]);
    std::memset(stage->p[3], 0, sizeof stage->p[3]);
    stage->p[3][1] = 100.0f;
    std::memset(stage->p[4], 0, sizeof stage->p[4]);
    if (MP_calcPixelDeNoiseVariance(width, height, source, A, 6, 6, stage.get()) != 0) {
        MP_Free(block);
        return -1;
    }
    g_fKernelProgressOffset += g_fKernelProgressScale;

    MP_FrameBeginJob(width, height, A, B, params, 4, 5);
    MP_OperatorJob& job = g_OperatorJob;
    job.maskrow = 3;
    job.lummap16 = plane;
    MP_RunTableTask(DeNoiseMinMaxTableTask, params, MP_GetThreadCount());
    const TaskFunc pass = MP_MaskCurveIsOne() ? DeNoiseMinMaxFlatMaskTask : DeNoiseMinMaxTask;
    // 1 to 10 passes: a slider at 0.5 gives 5.5, truncated to 5.
    const int n = static_cast<int>(MP_SliderValue(params, 1) * 9.0f + 1.0f);
    const float v = MP_SliderValue(params, 2) * 0.99f;
    for (int j = 0; j < n; ++j) {
        job.source = A;
        job.dest = B;
        // The source changes with each swap, so the luminance plane has to be rebuilt from A
        // before every pass.
        MP_RunLuminancePlane(MP_MT_LuminancePlaneTask, params, height);
        // Falls in even steps and stays above zero for a positive v: v = 0.8 with n = 4 gives 0.8,
        // 0.6, 0.4, 0.2.
        job.strength = v - v * static_cast<float>(j) / static_cast<float>(n);
        MP_RunOperatorQuietPasses(pass, params, height);
        // After the swap A holds the newest result, so the blend below can take A whether n is odd
        // or even.
        std::swap(A, B);
        MP_ReportKernelProgress(static_cast<float>(j + 1) / static_cast<float>(n));
    }

    job.source = source;
    job.dest = dest;
    job.effect = A;
    // The plane and the effect image lie in the block, while the job record is global and outlives
    // it; both pointers are cleared before the block is freed.
    job.lummap16 = nullptr;
    MP_RunOperatorQuietPasses(MP_ComposeEffectTask, params, height);
    job.effect = nullptr;
    MP_Free(block);
    return 0;
}
