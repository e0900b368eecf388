// Erosion and dilation: each step moves a pixel toward the Gaussian-weighted
// mean of the darker (erosion) or brighter (dilation) pixels of its 3 x 3
// window. Steps ping-pong between the working image and the result image,
// so no step reads what it writes; source and destination may be one image.

#include "engine/operators/enhance/mp_enhance_local.h"

#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <algorithm>
#include <cmath>
#include <utility>

int MP_ShortPassCount(int height, int threads)
{
    const int p = static_cast<int>(static_cast<float>(height) / static_cast<float>(std::max(1, threads) * 16));
    return std::max(1, p);
}

void MP_RunShortPasses(TaskFunc func, MP_Params* params, int height, int progressEvery)
{
    TaskFuncParams t{};
    t.params = params;
    t.job = &g_OperatorJob;
    const int passes = MP_ShortPassCount(height, MP_GetThreadCount());
    const int bands = MP_MT_GetBandCount();
    for (int k = 0; k < passes; ++k) {
        const int end = MP_PassStart(k + 1, passes, height);
        MP_MT_RunRowRange(func, &t, MP_PassStart(k, passes, height), end, bands);
        if (progressEvery > 0 && k % progressEvery == 0)
            MP_ReportKernelProgress(static_cast<float>(end) / static_cast<float>(height));
    }
}

static void NoProgress(float, void*) {}

void MP_RunFramePasses(TaskFunc func, MP_Params* params, int height, MP_PassProgressFunc progress)
{
    TaskFuncParams t{};
    t.params = params;
    t.job = &g_OperatorJob;
    MP_MT_RunOperatorPasses(func, &t, height, progress ? progress : NoProgress);
}

unsigned short* MP_ScratchImages(int width, int height, int samples)
{
    return MP_GetBuffer(static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) *
                        static_cast<std::uint64_t>(samples) * 2);
}

namespace {

typedef float V4 __attribute__((vector_size(16)));
typedef int I4 __attribute__((vector_size(16)));

// One step over the band. A window pixel takes part when its plane value is
// below (erosion) or above (dilation) the pixel's float luminance. The loop
// has no branches: a pixel that does not take part, a row above or below the
// image and a column beyond an edge outside panorama mode all add a weight of
// 0 (read from the centre row or the edge column), which leaves the sums as
// they are.
void StepRows(const TaskFuncParams& t, int sign)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const MP_Params* p = t.params;
    const float lr = p->lumr, lg = p->lumg, lb = p->lumb;
    const int w = job.width, h = job.height;
    const bool panorama = MP_GetPanoramaMode() != 0;
    const int wrapLeft = panorama ? w - 1 : 0, wrapRight = panorama ? 0 : w - 1;
    const float edgeWeight = panorama ? 1.0f : 0.0f;
    const float strength = job.strength, keep = 1.0f - job.strength;
    const std::size_t pitch = static_cast<std::size_t>(w);
    for (int y = t.y0; y < t.y1; ++y) {
        const std::size_t rows[3] = {static_cast<std::size_t>(y > 0 ? y - 1 : y) * pitch,
                                     static_cast<std::size_t>(y) * pitch,
                                     static_cast<std::size_t>(y + 1 < h ? y + 1 : y) * pitch};
        float wt[9];
        for (int k = 0; k < 9; ++k)
            wt[k] = (k < 3 && y == 0) || (k >= 6 && y + 1 == h) ? 0.0f : job.table[k];
        const unsigned short* centre = job.source + rows[1] * 3;
        unsigned short* out = job.dest + rows[1] * 3;
        for (int x = 0; x < w; ++x) {
            const int cols[3] = {x > 0 ? x - 1 : wrapLeft, x, x + 1 < w ? x + 1 : wrapRight};
            const float colWeight[3] = {x > 0 ? 1.0f : edgeWeight, 1.0f, x + 1 < w ? 1.0f : edgeWeight};
            const unsigned short* px = centre + static_cast<std::size_t>(x) * 3;
            const float R = px[0], G = px[1], B = px[2];
            const int Y = static_cast<int>(lr * R + lg * G + lb * B);
            // Lanes: the weight sum and the three weighted channel sums, each
            // added in the same order as four separate sums.
            V4 sum = {0.0f, 0.0f, 0.0f, 0.0f};
            for (int j = 0; j < 3; ++j) {
                for (int i = 0; i < 3; ++i) {
                    const std::size_t at = rows[j] + static_cast<std::size_t>(cols[i]);
                    const int v = job.lummap16[at];
                    const float m = (Y - v) * sign > 0 ? wt[j * 3 + i] * colWeight[i] : 0.0f;
                    const unsigned short* n = job.source + at * 3;
                    const I4 values = {1, n[0], n[1], n[2]};
                    sum += __builtin_convertvector(values, V4) * m;
                }
            }
            const float sw = sum[0], sr = sum[1], sg = sum[2], sb = sum[3];
            unsigned short* o = out + static_cast<std::size_t>(x) * 3;
            if (!(sw > 0.0f)) {
                o[0] = px[0];
                o[1] = px[1];
                o[2] = px[2];
                continue;
            }
            const float c = MP_MaskCurveTable[Y < 0 ? 0 : (Y > 65535 ? 65535 : Y)];
            const float mean[3] = {sr / sw, sg / sw, sb / sw};
            const float in[3] = {R, G, B};
            for (int k = 0; k < 3; ++k) {
                const float v = ((1.0f - c) * in[k] + c * mean[k]) * strength + keep * in[k];
                o[k] = static_cast<unsigned short>(static_cast<int>(v < 65535.0f ? v : 65535.0f));
            }
        }
    }
}

// Driver of both operators: "Radius" gives A = 10 v, n = (int)A full and
// partial steps (n + 1 in all, the last at strength A - n), "Schaerfe" the
// fall-off k of the window weights.
int Morphology(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params,
               TaskFunc step)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const float A = MP_SliderValue(params, 0) * 10.0f;
    const int n = static_cast<int>(A);
    const float k = (MP_SliderValue(params, 1) * 0.98f * 2.0f + 1.0f) * 0.5f;
    float weights[9];
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            weights[(dy + 1) * 3 + dx + 1] = std::exp(-k * static_cast<float>(dx * dx + dy * dy)) * MP_INV65535;

    unsigned short* result = MP_ScratchImages(width, height, 7);
    if (!result)
        return -1;
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    unsigned short* work = result + pixels * 3;
    unsigned short* plane = result + pixels * 6;
    MP_FrameBeginJob(width, height, work, result, params, 3, 4);
    MP_OperatorJob& job = g_OperatorJob;
    job.maskrow = 2;
    MP_RunTableTask(MP_MT_SplineTableTask, params, MP_GetThreadCount());
    MP_MT_CopyRGB48(source, work, width, height);

    // A step at strength 0 gives back its input bit for bit: skipped.
    unsigned short* in = work;
    unsigned short* out = result;
    for (int i = 0; i <= n; ++i) {
        const float t = A - static_cast<float>(i) > 1.0f ? 1.0f : std::clamp(A - static_cast<float>(i), 0.0f, 1.0f);
        if (t > 0.0f) {
            job.source = in;
            job.lummap16 = plane;
            MP_RunLuminancePlane(MP_MT_LuminancePlaneTask, params, height);
            job.dest = out;
            job.strength = t;
            job.table = weights;
            job.kernelsize = 1;
            MP_RunShortPasses(step, params, height, 0);
            std::swap(in, out);
        }
        MP_ReportKernelProgress(static_cast<float>(i + 1) / static_cast<float>(n + 1));
    }

    if (MP_OperatorNeedsComposition(job, params)) {
        job.source = source;
        job.dest = dest;
        job.effect = in;
        MP_RunFramePasses(MP_MT_MorphologyBlendTask, params, height, nullptr);
    } else {
        MP_FrameCopyScratch(in, dest, width, height);
    }
    return MP_FrameAbortCode();
}

}  // namespace

void MP_MT_ErodeStepTask(TaskFuncParams t)
{
    StepRows(t, 1);
}

void MP_MT_DilateStepTask(TaskFuncParams t)
{
    StepRows(t, -1);
}

void MP_MT_MorphologyBlendTask(TaskFuncParams t)
{
    MP_ComposeEffectTask(t);
}

int MP_calcPixelErode(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                      MP_Params* params)
{
    return Morphology(width, height, source, dest, params, MP_MT_ErodeStepTask);
}

int MP_calcPixelDilate(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                       MP_Params* params)
{
    return Morphology(width, height, source, dest, params, MP_MT_DilateStepTask);
}
