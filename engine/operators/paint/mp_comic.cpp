// Comic style: dark outlines where the footprint's luminance varies strongly,
// elsewhere the footprint's mean colour pushed to a solarised brightness,
// then posterised. The footprint is sampled on every second row and column;
// powers, logarithms, the solarisation and the posterisation come from
// tables filled for the run.

#include "engine/operators/creative/mp_creative_colour.h"
#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/frame/mp_shared_band_tasks.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/operators/paint/mp_paint_common.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"

#include <cmath>
#include <cstdint>

namespace {

// Paints each pixel from the mean colour of its neighbourhood, a brightness looked up from its own
// luminance, and the mean luminance difference to that neighbourhood, which mixes in a line
// colour. The entry point takes the operator lock, fills the shared job, the grey plane and the
// tables, then runs one of two band functions that both leave the pixel maths to ComicEffect.
// Plane and tables must be complete before the bands start. Neighbours are read from the source,
// so results go to the output buffer and reach the destination last.
const int* s_comicWrap = nullptr;
float s_comicLine[3];

// Tables over the task's entries [y0, y1) of 0..65535: the difference
// weight at 65536 +- i (g_afSharedMirrorLUT), log2(1 + v) (g_afSharedLUT),
// the solarisation triangle (g_afSharedLUT2) and the posterisation ratio
// (g_afSharedLUT3). job.exponent = power + 0.001, job.strength, job.weight = steps.
void ComicTableBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const int first = t.y0 > 0 ? t.y0 : 0;
    const int end = t.y1 < MP_CURVE_TABLE_SIZE ? t.y1 : MP_CURVE_TABLE_SIZE;
    const float ln2 = std::log(2.0f);
    for (int i = first; i < end; ++i) {
        const float v = static_cast<float>(i) * MP_INV65535;
        const float d = std::pow(v, job.exponent);
        // Entry i and its mirror are written together, so tasks with disjoint ranges share no
        // slot. Equal luminances weigh 0, while the small exponent lifts slight differences: 0.001
        // to the power 0.181 is about 0.29.
        g_afSharedMirrorLUT[MP_CURVE_TABLE_SIZE + i] = d;
        g_afSharedMirrorLUT[MP_CURVE_TABLE_SIZE - i] = d;
        g_afSharedLUT[i] = std::log(v + 1.0f) / ln2;
        // Folds the ramp back at 1. With strength 3, v = 0.5 gives 1.5 and folds to 0.5; strength
        // 1 leaves v unchanged.
        float tri = std::fmod(v * job.strength, 2.0f);
        if (tri > 1.0f)
            tri = 2.0f - tri;
        g_afSharedLUT2[i] = tri;
        const float lo = MP_MaxF(0.001f, v);
        // Stores quantised over original brightness, so one multiplication posterises. With a step
        // of 0.302, v = 0.5 drops to 0.302 and stores 0.604. The floors avoid 0 / 0 at black and
        // keep the ratio positive below the first step.
        g_afSharedLUT3[i] = MP_MaxF(0.001f, v - std::fmod(v, job.weight)) / lo;
    }
}

// Effect colour of pixel (x, y) with centre index F and luminance lum0.
inline void ComicEffect(const SOperatorJob& job, const MP_Params* params, int x, int y, int F, float lum0, float E[3])
{
    const int w = job.width, h = job.height, k = job.kernelsize;
    const unsigned short* grey = job.lummap16;
    // Shifted so that diff[g] is the weight for |g - F|, with no absolute value needed per sample.
    const float* diff = g_afSharedMirrorLUT + MP_CURVE_TABLE_SIZE - F;
    std::int64_t sum[3] = {0, 0, 0};
    int count = 0;
    float lumsum = 0.0f;
    // Rows stop at the image edge even in a panorama. Stepping starts at the clipped end: y = 2
    // with k = 5 samples dy = -2, 0, 2 and 4.
    const int dy0 = -k > -y ? -k : -y;
    const int dy1 = k < h - 1 - y ? k : h - 1 - y;
    for (int dy = dy0; dy <= dy1; dy += 2) {
        const int hw = MP_PaintRowWidth(params, dy);
        const std::size_t row = static_cast<std::size_t>(y + dy) * static_cast<std::size_t>(w);
        int dx0 = -hw, dx1 = hw;
        if (!s_comicWrap) {
            dx0 = -hw > -x ? -hw : -x;
            dx1 = hw < w - 1 - x ? hw : w - 1 - x;
        }
        for (int dx = dx0; dx <= dx1; dx += 2) {
            // x + dx can be negative or beyond w - 1 here, so the wrap table must reach the widest
            // footprint row on both sides.
            const int col = s_comicWrap ? s_comicWrap[x + dx] : x + dx;
            const unsigned short* px = job.source + (row + static_cast<std::size_t>(col)) * 3;
            sum[0] += px[0];
            sum[1] += px[1];
            sum[2] += px[2];
            ++count;
            lumsum += diff[grey[row + static_cast<std::size_t>(col)]];
        }
    }
    const float n = static_cast<float>(count > 0 ? count : 1);
    float colora[3];
    for (int c = 0; c < 3; ++c)
        colora[c] = static_cast<float>(sum[c]) / (n * 65535.0f);
    lumsum /= n;
    const float K = g_afSharedLUT2[F];
    if (K > 0.0f && lum0 > 0.0f) {
        // Sets the largest channel to K and keeps the proportions: 0.8, 0.4, 0.2 with K = 0.5
        // become 0.5, 0.25, 0.125. If K or the centre luminance is 0, the plain mean stays.
        MP_Normalize3(colora);
        const float m = MP_MaxF(MP_MaxF(colora[0], colora[1]), colora[2]);
        for (int c = 0; c < 3; ++c)
            colora[c] = colora[c] * K / m;
    }
    // No line colour up to a mean difference of 0.5; above that the fourth root brings it in
    // quickly. At 0.53125, t goes from 0.0625 to 0.5 and U becomes 0.25, so three quarters of the
    // mix is line colour.
    float t = (lumsum - 0.5f) * 2.0f;
    t = t < 0.0f ? 0.0f : std::sqrt(std::sqrt(t));
    const float U = (1.0f - t) * (1.0f - t);
    const float q = g_afSharedLUT3[F];
    for (int c = 0; c < 3; ++c)
        E[c] = (U * g_afSharedLUT[MP_TableIndex(colora[c] * 65535.0f)] + (1.0f - U) * s_comicLine[c]) * q;
}

void ComicFastBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const int w = job.width;
    for (int y = t.y0; y < t.y1; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x;
            const int F = job.lummap16[i];
            float E[3];
            ComicEffect(job, t.params, x, y, F, static_cast<float>(F) / 65535.0f, E);
            unsigned short* out = job.dest + i * 3;
            for (int c = 0; c < 3; ++c)
                out[c] = MP_UnitStore(E[c] > 0.0f ? (E[c] < 1.0f ? E[c] : 1.0f) : 0.0f);
        }
}

void ComicFullBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const MP_Params* p = t.params;
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float E[3]) {
        // The centre luminance is computed from S here, whereas ComicFastBand takes it from the
        // grey plane.
        const float lum0 = p->lumr * S[0] + p->lumg * S[1] + p->lumb * S[2];
        ComicEffect(job, p, x, y, MP_TableIndex(lum0 * 65535.0f), lum0, E);
        return 1.0f;
    });
}

}  // namespace

int MP_calcPixelComicPaint(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                           MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    auto* grey = static_cast<unsigned short*>(MP_Alloc(pixels * 2));
    if (!grey)
        return MP_OUTOFMEMORY;
    // Frees the plane on every return below, including the out-of-memory ones.
    struct FreeGrey
    {
        void* p;
        ~FreeGrey() { MP_Free(p); }
    } freeGrey{grey};
    MP_CreativeOutput output(pixels * 6, source, dest);
    if (!output.get())
        return MP_OUTOFMEMORY;
    MP_PaintWrapTable wrap;
    const bool panorama = MP_GetPanoramaMode() != 0;
    if (panorama && !wrap.build(width))
        return MP_OUTOFMEMORY;
    MP_FrameBeginJob(width, height, source, output.get(), params, 5, 6);
    SOperatorJob& job = g_OperatorJob;
    job.lummap16 = grey;
    MP_RunLuminancePlane(MP_FillGrey16LuminanceBand, params, height);
    const int k = MP_FootprintRawRadius(params->p[0][0], 50.0f, 1.0f, params);
    job.kernelsize = k > 1 ? k : 1;
    // Falls from 0.181 at slider 0 to 0.101 at slider 1; it has to stay positive so that equal
    // luminances weigh 0.
    job.exponent = 1.0f - (MP_SliderValue(params, 1) * 0.08f + 0.82f) + 0.001f;
    job.strength = MP_SliderValue(params, 2) * 2.0f + 1.0f;
    // Runs from 0.302 at slider 0 to 0.005 at slider 1. The added 0.005 keeps the step from
    // reaching 0, for which fmod has no result.
    job.weight = (0.3f - MP_SliderValue(params, 3) * 0.3f) * 0.99f + 0.005f;
    for (int c = 0; c < 3; ++c)
        s_comicLine[c] = MP_SliderValue(params, 4, 2 + c);
    MP_RunTableTask(ComicTableBand, params, MP_GetThreadCount());
    s_comicWrap = panorama ? wrap.columns() : nullptr;
    const bool full = MP_OperatorNeedsComposition(job, params);
    MP_RunOperatorMultiPass(full ? ComicFullBand : ComicFastBand, params, height, 1);
    // The table belongs to the local wrap object, so the pointer must not outlive this call.
    s_comicWrap = nullptr;
    MP_FrameCopyScratch(output.get(), dest, width, height);
    return MP_FrameAbortCode();
}
