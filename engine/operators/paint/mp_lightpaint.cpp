// Light drawing: keeps only the edges of the photograph, in their own
// colours, and lets them glow by adding ever wider and weaker blurred copies
// of the edge image to an accumulator; a final column-interleaved pass mixes
// saturation, gain and a share of the source.

#include "engine/imaging/mp_blur.h"
#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_shapes.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Turns the source into an edge image, sums weighted copies of it in an accumulator while blurring
// it further between the additions, and then mixes the sum with the source. The entry point puts
// buffers and slider values into s_light, next to the shared operator job, and the three band
// functions read them from there. The order is fixed: edges first, then alternating glow and blur,
// then the column pass, which overwrites the accumulator with the finished picture. The
// destination is written only after a run without abort.
struct SLightJob
{
    // Blurred in place from the second glow step on, so the sharp edges exist only until then.
    unsigned short* edge;
    unsigned short* acc;
    float threshold;  // k
    float gain;       // c
    // 1 turns the glow grey, 0 leaves its colours alone and -1 pushes them away from their mean.
    float desat;      // d
    float blend;      // e
    float weight;     // glow weight of the current iteration
};
SLightJob s_light;

inline float ChannelMean(const unsigned short* px)
{
    return static_cast<float>(static_cast<int>(px[0]) + px[1] + px[2]) * MP_INV65535 / 3.0f;
}

void LightEdgeBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const int w = job.width, h = job.height;
    const float k = s_light.threshold;
    auto at = [&](int x, int y) { return job.source + (static_cast<std::size_t>(y) * w + x) * 3; };
    for (int y = t.y0; y < t.y1; ++y) {
        // Neighbours outside the image repeat the border pixel, so the frame itself creates no
        // edge.
        const int yu = y > 0 ? y - 1 : 0, yd = y < h - 1 ? y + 1 : h - 1;
        for (int x = 0; x < w; ++x) {
            const int xl = x > 0 ? x - 1 : 0, xr = x < w - 1 ? x + 1 : w - 1;
            const float ul = ChannelMean(at(xl, yu)), u = ChannelMean(at(x, yu)), ur = ChannelMean(at(xr, yu));
            const float l = ChannelMean(at(xl, y)), r = ChannelMean(at(xr, y));
            const float dl = ChannelMean(at(xl, yd)), d = ChannelMean(at(x, yd)), dr = ChannelMean(at(xr, yd));
            // Opposite sides are subtracted with weights 1, 3, 1, so a flat area gives 0 and a
            // straight step of 0.1 gives 0.5.
            const float dy = (ul + 3.0f * u + ur) - (dl + 3.0f * d + dr);
            const float dx = (ul + 3.0f * l + dl) - (ur + 3.0f * r + dr);
            // Rescales what exceeds the threshold to 0..1. A gradient of 0.5 with k = 0.19 gives
            // 0.31 / 0.81, about 0.38; anything at or below k turns black. k must stay below 1 for
            // the division.
            float g = (std::sqrt(dx * dx + dy * dy) - k) / (1.0f - k);
            g = g > 0.0f ? (g < 1.0f ? g : 1.0f) : 0.0f;
            const unsigned short* s = at(x, y);
            unsigned short* e = s_light.edge + (static_cast<std::size_t>(y) * w + x) * 3;
            for (int c = 0; c < 3; ++c)
                e[c] = static_cast<unsigned short>(static_cast<int>(static_cast<float>(s[c]) * g));
        }
    }
}

void LightGlowBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const MP_ValueSpan span = MP_BandValues(t, job.width);
    const float x = s_light.weight;
    for (std::size_t i = span.first; i < span.end; ++i) {
        // The sum is formed in int because it can pass 16 bits: 65535 * 0.3 + 65535 is about
        // 85195, which is then capped.
        const int v = static_cast<int>(static_cast<float>(s_light.edge[i]) * x + static_cast<float>(s_light.acc[i]));
        s_light.acc[i] = static_cast<unsigned short>(v < 65535 ? v : 65535);
    }
}

// Columns x0, x0 + task_count, .. of the task's rows, in place in the accumulator.
void LightFinalColumns(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const MP_Params* params = t.params;
    const int w = job.width, h = job.height;
    const bool geometry = params->geometry_needed != 0;
    const float c = s_light.gain, d = s_light.desat, e = s_light.blend;
    const int stride = t.task_count > 0 ? t.task_count : 1;
    for (int y = t.y0; y < t.y1; ++y)
        for (int x = t.x0; x < w; x += stride) {
            const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 3;
            unsigned short* out = s_light.acc + i;
            float S[3], A[3];
            MP_UnitLoad(S, job.source + i);
            MP_UnitLoad(A, out);
            const float u = geometry ? MP_calcGeometryMethodOpacity(x, y, w, h, job.geometryrow, params) : 1.0f;
            // Outside the geometry the source must be stored explicitly, as the accumulator still
            // holds glow there.
            if (u <= 0.0f) {
                for (int k = 0; k < 3; ++k)
                    out[k] = MP_UnitStore(S[k]);
                continue;
            }
            // The mean is weighted by d and the colour by 1 - d. With d = -1 a channel becomes
            // twice its value minus the mean, which can be negative.
            const float M = (A[0] + A[1] + A[2]) * 0.3333f * d;
            float E[3];
            for (int k = 0; k < 3; ++k) {
                const float v = (1.0f - u) * S[k] + u * (((1.0f - d) * A[k] + M) * c + S[k] * e);
                E[k] = v > 1.0f ? 1.0f : v;
            }
            float L[3];
            MP_calcLayerMethodOpacity(L, S, E, job.layertype, job.layeropa);
            if (u < 1.0f)
                MP_calcGeometryMethodBlend(L, S, L, u);
            // Negative colours (strong saturation) store as black.
            for (int k = 0; k < 3; ++k)
                out[k] = MP_UnitStore(L[k] > 0.0f ? (L[k] < 1.0f ? L[k] : 1.0f) : 0.0f);
        }
}

}  // namespace

int MP_calcPixelLightPaint(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                           MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const std::uint64_t bytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 6;
    auto* edge = static_cast<unsigned short*>(MP_Alloc(bytes));
    auto* acc = edge ? static_cast<unsigned short*>(MP_Alloc(bytes)) : nullptr;
    // acc is null if either allocation failed, so one test covers both.
    if (!acc) {
        MP_Free(edge);
        return MP_OUTOFMEMORY;
    }
    MP_FrameBeginJob(width, height, source, acc, params, 5, 6);
    const float psf = params->previewscalingfactor;
    s_light.edge = edge;
    s_light.acc = acc;
    // With a preview factor of 1 and the slider at 0.5 the gain is 0.7 * 3 = 2.1.
    s_light.gain = (1.0f - psf * 0.3f) * (MP_SliderValue(params, 0) * 6.0f);
    s_light.threshold = MP_SliderValue(params, 1) * 0.95f;
    s_light.desat = (1.0f - MP_SliderValue(params, 2)) * 2.0f - 1.0f;
    // Between 1 and 10 glow steps for slider values 0 to 1.
    const int n = static_cast<int>(MP_SliderValue(params, 3) * 9.0f + 1.0f);
    s_light.blend = MP_SliderValue(params, 4);

    TaskFuncParams tmpl{};
    tmpl.params = params;
    tmpl.job = &g_OperatorJob;
    MP_MT_RunOperatorPasses(LightEdgeBand, &tmpl, height);
    MP_ReportKernelProgress(0.25f);

    // The glow steps add to what is there, so the accumulator has to start at zero.
    std::memset(acc, 0, bytes);
    const float scale = std::pow(psf, 0.85f);
    const int blurRadius = static_cast<int>(psf * 30.0f);
    for (int j = 0; j < n; ++j) {
        // Weights fall by 0.01 per step, from 0.30 to 0.21 over ten steps; with scale 1 they add
        // up to 2.55, so bright edges can saturate.
        s_light.weight = scale * (0.3f - 0.01f * static_cast<float>(j));
        MP_MT_RunOperatorPasses(LightGlowBand, &tmpl, height);
        // Each blur works on the already blurred image, which widens the glow step by step. After
        // the last addition nothing reads the edge image again, so that blur is left out.
        if (j + 1 < n)
            MP_MT_BlurRGB48Buffer(blurRadius, 2, width, height, edge, edge, 6, 6);
        MP_ReportKernelProgress((static_cast<float>(j + 1) * 0.5f / static_cast<float>(n) + 0.25f));
    }

    const int threads = MP_GetThreadCount();
    // Splits the rows so that an abort is noticed between passes: 3000 rows and 8 threads give
    // 3000 / 512, hence 5 passes of 600 rows.
    int passes = height / (threads * 64);
    if (passes < 1)
        passes = 1;
    const int tasks = MP_MT_GetBandCount();
    for (int pass = 0; pass < passes && MP_GetCalcAbort() != 1; ++pass) {
        TaskFuncParams t = tmpl;
        // The 64-bit product cannot overflow, and each pass starts where the previous one ended,
        // so the last one reaches height exactly.
        t.y0 = static_cast<int>(static_cast<std::int64_t>(pass) * height / passes);
        t.y1 = static_cast<int>(static_cast<std::int64_t>(pass + 1) * height / passes);
        t.task_count = tasks;
        t.x1 = width;
        for (int k = 0; k < tasks; ++k) {
            t.x0 = k;
            t.task_index = k;
            MP_MT_RunTask(LightFinalColumns, &t);
        }
        // The next pass, the copy and the freeing of the buffers all rely on these tasks being
        // done.
        MP_MT_WaitForTasks();
    }
    MP_ReportKernelProgress(1.0f);
    const int code = MP_FrameAbortCode();
    // After an abort the accumulator may be only partly mixed, so dest keeps its previous content.
    if (code == MP_SUCCESS)
        std::memcpy(dest, acc, bytes);
    MP_Free(acc);
    MP_Free(edge);
    return code;
}
