// Warp: every pixel becomes the average of the source along a path towards
// the centre, brightened by a glow term and mixed in through a curve over
// the source luminance. Eight times the usual number of passes.

#include "engine/operators/creative/mp_creative_colour.h"

#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/frame/mp_shared_band_tasks.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

constexpr float kMaxWarpKernelSize = 500.0f;  // MP_MAX_WARP_KERNELSIZE
constexpr int kPrecisionMul = 10;

struct SWarp
{
    int len;        // max(1, (int)(length * precision_mul))
    float glow;
    float xc, yc;   // centre, inside the image
    float diagonal; // sqrt(width^2 + height^2)
    float lum[3];
};

// Working values of the running pass (the operator lock is held).
SWarp g_warp;

// Effect colour of pixel (x, y) with source S (units).
inline void WarpColour(const SWarp& w, const SOperatorJob& job, int x, int y, const float S[3], float E[3])
{
    const float dx = w.xc - static_cast<float>(x);
    const float dy = w.yc - static_cast<float>(y);
    const float dist = std::sqrt(dx * dx + dy * dy);
    int len2 = static_cast<int>(static_cast<float>(w.len) / w.diagonal * dist);
    len2 = len2 > 1 ? len2 : 1;
    const float add = 0.0003f * static_cast<float>(w.len) / static_cast<float>(len2);
    float x1 = static_cast<float>(x), y1 = static_cast<float>(y);
    std::uint64_t sum[3] = {0, 0, 0};
    const std::size_t stride = static_cast<std::size_t>(job.width);
    for (int k = 0; k < len2; ++k) {
        const unsigned short* px =
            job.source + (static_cast<std::size_t>(static_cast<int>(y1)) * stride + static_cast<std::size_t>(static_cast<int>(x1))) * 3;
        sum[0] += px[0];
        sum[1] += px[1];
        sum[2] += px[2];
        x1 += (w.xc - x1) * add;
        y1 += (w.yc - y1) * add;
    }
    const float lum0 = w.lum[0] * S[0] + w.lum[1] * S[1] + w.lum[2] * S[2];
    const float v = g_afSharedLUT[static_cast<unsigned short>(static_cast<int>(lum0 * 65535.0f))];
    for (int c = 0; c < 3; ++c) {
        const float colora = static_cast<float>(sum[c]) * MP_INV65535 / static_cast<float>(len2);
        float colorg = (colora * colora + S[c] * S[c]) * 0.707f;
        colorg = colorg < 1.0f ? colorg : 1.0f;
        const float mixed = w.glow * colorg + (1.0f - w.glow) * colora;
        E[c] = (1.0f - v) * S[c] + v * mixed;
    }
}

void WarpFastBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SWarp& w = g_warp;
    for (int y = t.y0; y < t.y1; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(job.width) * 3;
        for (int x = 0; x < job.width; ++x) {
            const std::size_t i = row + static_cast<std::size_t>(x) * 3;
            float S[3], E[3];
            MP_UnitLoad(S, job.source + i);
            WarpColour(w, job, x, y, S, E);
            for (int c = 0; c < 3; ++c)
                job.dest[i + c] = MP_UnitStore(E[c]);
        }
    }
}

void WarpFullBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SWarp& w = g_warp;
    MP_FrameBlendRows(t, [&](int x, int y, const float* S, float F[3]) {
        WarpColour(w, job, x, y, S, F);
        return 1.0f;
    });
}

}  // namespace

int MP_calcPixelWarp(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                     MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const std::uint64_t bytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 6;
    MP_CreativeOutput output(bytes, source, dest);
    if (!output.get())
        return MP_OUTOFMEMORY;
    MP_FrameBeginJob(width, height, source, output.get(), params, 4, 5);
    SOperatorJob& job = g_OperatorJob;

    SWarp& w = g_warp;
    const float length = MP_SliderValue(params, 0) * kMaxWarpKernelSize + 1.0f;
    w.len = static_cast<int>(length * static_cast<float>(kPrecisionMul));
    w.len = w.len > 1 ? w.len : 1;
    w.glow = MP_SliderValue(params, 1);
    // The centre stays on the image: a centre outside would walk off it.
    float xc = static_cast<float>(width) * params->p[2][0];
    float yc = static_cast<float>(height) * params->p[2][1];
    const float lastx = static_cast<float>(width - 1), lasty = static_cast<float>(height - 1);
    w.xc = xc >= 0.0f ? (xc < lastx ? xc : lastx) : 0.0f;
    w.yc = yc >= 0.0f ? (yc < lasty ? yc : lasty) : 0.0f;
    const float fw = static_cast<float>(width), fh = static_cast<float>(height);
    w.diagonal = std::sqrt(fw * fw + fh * fh);
    w.lum[0] = params->lumr;
    w.lum[1] = params->lumg;
    w.lum[2] = params->lumb;

    MP_RunTableTask(MP_FillSplineTableBand, params);

    const TaskFunc band = MP_OperatorNeedsComposition(job, params) ? WarpFullBand : WarpFastBand;
    const int threads = MP_GetThreadCount();
    int passes = static_cast<int>(fh / static_cast<float>(threads * 64) * 8.0f);
    passes = passes > 1 ? passes : 1;
    TaskFuncParams tmpl{};
    tmpl.params = params;
    tmpl.job = &job;
    for (int k = 0; k < passes; ++k) {
        const int first = MP_PassStart(k, passes, height), end = MP_PassStart(k + 1, passes, height);
        MP_MT_RunRowRange(band, &tmpl, first, end);
        MP_ReportKernelProgress(static_cast<float>(end) / fh);
    }
    if (MP_GetCalcAbort() == 1)
        return MP_FrameAbortCode();
    MP_FrameCopyScratch(output.get(), dest, width, height);
    return MP_FrameAbortCode();
}
