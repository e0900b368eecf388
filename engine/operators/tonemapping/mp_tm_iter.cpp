// Iterative tone mapping: the driver, its local base step, the curve mix and
// the entry points.

#include "engine/operators/tonemapping/mp_tm_iter.h"

#include "engine/imaging/mp_spline.h"
#include "engine/operators/enhance/mp_soft.h"
#include "engine/operators/tonemapping/mp_tm_local_internal.h"
#include "engine/operators/tonemapping/mp_tm_second.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_shapes.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Signed range weights, indexed by a luminance difference d plus 65536.
float s_afSignedRange[2 * MP_CURVE_TABLE_SIZE];

// Tone stage of the local step: colore = color0b * T[mean], T the gain table.
struct TMIterLocal
{
    // Multiplies all three channels by one gain, so the ratios between them stay the same. The
    // gain is looked up at the local mean, not at the pixel's own luminance.
    static void Stage(const STMLocalJob& job, const float cb[3], float, int, const STMStats& st, float ce[3])
    {
        // A negative mean16 means that no integer mean was supplied; the index then comes from
        // lumsum in 0..1, so 0.5 gives 32767. The mask keeps that index within 16 bits.
        const int k = st.mean16 >= 0 ? st.mean16 : (static_cast<int>(st.lumsum * 65535.0f) & 0xFFFF);
        const float g = job.memberTable[k];
        for (int c = 0; c < 3; ++c)
            ce[c] = cb[c] * g;
    }
};

// Centre luminance of the kernel worker from the pixel's own colour.
inline float CentreLuminance(const STMLocalJob& job, std::size_t i, const float c0[3])
{
    // The colour map holds three weights per pixel, scaled so that 32767 stands for 1.0. Without a
    // map, the global channel weights apply to each pixel.
    if (job.colmap) {
        const unsigned short* m = job.colmap + i * 3;
        return static_cast<float>(m[0]) / 32767.0f * c0[0] + static_cast<float>(m[1]) / 32767.0f * c0[1] +
               static_cast<float>(m[2]) / 32767.0f * c0[2];
    }
    const MP_Params* p = job.params;
    return p->lumr * c0[0] + p->lumg * c0[1] + p->lumb * c0[2];
}

void LocalKernelWorker(TaskFuncParams t)
{
    const STMLocalJob& job = *static_cast<const STMLocalJob*>(t.job);
    const STMBandWrap band(job);
    // A band that gives up here never adds its rows to rowsDone, so MP_TMiterLocal sees a short
    // count and cannot report success.
    if (!band.ok)
        return;
    for (int y = t.y0; y < t.y1; ++y) {
        for (int x = 0; x < job.width; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(job.width) + std::size_t(x);
            float c0[3], out[3];
            MP_TMLoadPixel(c0, job.source + i * 3);
            const float lum0 = CentreLuminance(job, i, c0);
            const int L16 = MP_TMTableIndex(lum0);
            const STMStats st = MP_TMKernelStats<eTMG_PLAIN>(job, x, y, band.table, L16);
            MP_TMChainLum<TMIterLocal>(job, L16, lum0, c0, st, out);
            MP_TMStorePixel(job.target + i * 3, out);
        }
    }
    // Counted once per finished band; the driver compares the total with the image height.
    g_TMLocalJob.rowsDone.fetch_add(t.y1 - t.y0);
}

// The nine samples as in the family's 3x3 worker with fixed spatial weights;
// without edge protection the range weight of a neighbour is the signed table's.
void Local3x3Worker(TaskFuncParams t)
{
    const STMLocalJob& job = *static_cast<const STMLocalJob*>(t.job);
    const int w = job.width, h = job.height;
    const bool signedRange = job.edgeTable == nullptr;
    const float* R = job.rangeTable;
    // Points at the middle of the table, so a signed difference from -65535 to 65535 can be used
    // directly as an index.
    const float* U = s_afSignedRange + MP_CURVE_TABLE_SIZE;
    // The spatial weights are almost equal, which leaves the range weight to decide how much a
    // neighbour counts.
    const float wk[3][3] = {{0.999969f, 0.999985f, 0.999969f}, {0.999985f, 1.0f, 0.999985f},
                            {0.999969f, 0.999985f, 0.999969f}};
    for (int y = t.y0; y < t.y1; ++y) {
        // Rows repeat at the top and bottom edges. Columns do the same, except in panorama mode,
        // where they wrap round to the opposite side.
        const int rows[3] = {y > 0 ? y - 1 : 0, y, y < h - 1 ? y + 1 : h - 1};
        for (int x = 0; x < w; ++x) {
            int left = x - 1, right = x + 1;
            if (left < 0)
                left = job.panorama ? w - 1 : 0;
            if (right > w - 1)
                right = job.panorama ? 0 : w - 1;
            const int cols[3] = {left, x, right};
            const std::size_t i = std::size_t(y) * std::size_t(w) + std::size_t(x);
            const int L16 = job.lum[i];
            float lumd = 0.0f, lumsum = 0.0f, lumdist = 0.0f;
            for (int j = 0; j < 3; ++j) {
                const std::size_t base = std::size_t(rows[j]) * std::size_t(w);
                for (int k = 0; k < 3; ++k) {
                    const int N16 = job.lum[base + std::size_t(cols[k])];
                    const int sd = L16 - N16;
                    if (signedRange) {
                        const float wt = wk[j][k] * U[sd];
                        lumd += wt;
                        lumsum += static_cast<float>(N16) * wt;
                    } else {
                        const int d = sd < 0 ? -sd : sd;
                        const float wt = wk[j][k] * R[d];
                        lumd += wt;
                        lumsum += static_cast<float>(N16) * wt;
                        // Only the absolute-difference branch gathers the mean distance; with the
                        // signed table lumdist stays 0.
                        lumdist += static_cast<float>(d) * wt;
                    }
                }
            }
            STMStats st{};
            // lumd cannot be zero: the centre sample has difference 0 and therefore a weight of 1
            // / 0.001 = 1000. The second division brings 16-bit sums to 0..1, while mean16 below
            // keeps 16-bit units.
            const float n = 1.0f / lumd / 65535.0f;
            st.lumsum = lumsum * n;
            st.lumdist = lumdist * n;
            st.mean16 = static_cast<int>(lumsum / lumd) & 0xFFFF;
            MP_TMChainPixel<TMIterLocal>(job, x, y, st);
        }
    }
    g_TMLocalJob.rowsDone.fetch_add(t.y1 - t.y0);
}

// MP_TMiter moves the progress offset itself after each step, so the passes here report nothing.
void NoProgress(float, void*) {}

// ---- Curve mix ---------------------------------------------------------------------------

struct SCurveMixJob
{
    int width;
    const unsigned short* source;
    unsigned short* working;
    // Channel weights in 14-bit fixed point, matching the shift in CurveMixTask.
    int weights[3];
};

void CurveTableTask(TaskFuncParams t)
{
    // Row 5 stores its points as x, y pairs, while the spline takes the six x values first and
    // then the six y values. This overwrites g_afCurveTable2, which the local step uses as its
    // gain table, so it must not run while such a step is active.
    const float* c = t.params->p[5];
    MP_cubicSplineFillTable(t.y0, t.y1, g_afCurveTable2, c[0], c[2], c[4], c[6], c[8], c[10], c[1], c[3], c[5],
                            c[7], c[9], c[11]);
}

void CurveMixTask(TaskFuncParams t)
{
    const SCurveMixJob& job = *static_cast<const SCurveMixJob*>(t.job);
    const std::size_t first = std::size_t(t.y0) * std::size_t(job.width) * 3;
    const std::size_t end = std::size_t(t.y1) * std::size_t(job.width) * 3;
    const float* table = g_afCurveTable2;
    const int wr = job.weights[0], wg = job.weights[1], wb = job.weights[2];
    for (std::size_t i = first; i < end; i += 3) {
        const unsigned short* s = job.source + i;
        unsigned short* o = job.working + i;
        // The curve is looked up by the luminance of the source, not of the tone-mapped image.
        // With weights adding up to 16383, white lands on 65531.
        int L = (wr * s[0] + wg * s[1] + wb * s[2]) >> 14;
        L = L < 0 ? 0 : (L > 65535 ? 65535 : L);
        // Share of the working image in 14-bit fixed point: a curve value of 1 keeps working, 0
        // restores source.
        const int k = static_cast<int>(table[L] * 16384.0f);
        for (int c = 0; c < 3; ++c) {
            // With k = 8192, a working sample of 40000 and a source sample of 20000 give 30000.
            // The spline may overshoot 0..1 between its points, hence the clamp at both ends
            // before the shift.
            const int v = k * o[c] + (16384 - k) * s[c];
            o[c] = static_cast<unsigned short>(v < 0 ? 0 : (v >= (1 << 30) ? 65535 : v >> 14));
        }
    }
}

// The flat gradation curve at v on row `row`, points at x = 0, 0.2, .., 1.
void SetPoints(float* row, const float y[6])
{
    // Writes x, y pairs in the layout the spline calls unpack, so row needs room for 12 values.
    for (int i = 0; i < 6; ++i) {
        row[2 * i] = 0.2f * static_cast<float>(i);
        row[2 * i + 1] = y[i];
    }
}

int BaseStep(int steptype, int width, int height, unsigned short* source, unsigned short* working, int colmapA,
             int colmapB, MP_Params* copy, unsigned short* lum, unsigned short* colmap)
{
    if (steptype == eTMI_LOCAL)
        return MP_TMiterLocal(width, height, source, working, colmapA, colmapB, copy, lum, colmap);
    // Types 3 to 6 map to slots 60 to 63 and types 23 to 26 to slots 70 to 73; type 25, for
    // example, gives 72. A type outside these ranges keeps -1 and is refused before any pixel is
    // touched.
    int slot = -1;
    if (steptype >= 3 && steptype <= 6)
        slot = 60 + steptype - 3;
    else if (steptype >= 23 && steptype <= 26)
        slot = 70 + steptype - 23;
    if (slot < 0)
        return MP_BADSIZE;
    // The AI step tone-curves its source in place: it gets the working copy,
    // never the operator's source.
    if (source != working)
        std::memcpy(working, source, std::size_t(width) * std::size_t(height) * 6);
    return MP_TMiterAIStep(width, height, working, working, colmapA, colmapB, copy, slot);
}

}  // namespace

const float* MP_TMiterSignedRangeTable()
{
    // The pointer is the start of the table, not its middle: add MP_CURVE_TABLE_SIZE to reach
    // difference 0, as Local3x3Worker does. The contents are those of the latest run of
    // MP_TMiterLocalTablesTask.
    return s_afSignedRange;
}

void MP_TMiterLocalTablesTask(TaskFuncParams t)
{
    // Each index writes only its own entries, including its two mirrored places in the signed
    // table, so bands can run in parallel.
    const STMLocalJob& job = *static_cast<const STMLocalJob*>(t.job);
    const float a = job.strength;
    const float a2 = a * a;
    float* R = g_afCurveTable;
    float* T = g_afCurveTable2;
    for (int i = t.y0; i < t.y1; ++i) {
        const float f = static_cast<float>(i) * MP_INV65535;
        // The offset avoids a division by zero and sets the peak: weight 1000 for equal luminance,
        // falling to about 0.999 at the largest difference.
        const float r = 1.0f / (f + 0.001f);
        R[i] = r;
        s_afSignedRange[MP_CURVE_TABLE_SIZE + i] = r;
        // The negative half is mirrored with a shift of one, because index 0 belongs to the
        // positive half: difference -1 gets R[0] and -5 gets R[4].
        s_afSignedRange[MP_CURVE_TABLE_SIZE - 1 - i] = r;
        // The gain is exactly 1 where f equals a and rises below that: a = 0.5 and f = 0.25 give
        // about 1.46. Entry 0 is set apart because f is a divisor. a must be above zero, which the
        // mapping in MP_TMiterLocal ensures for sliders in 0..1.
        T[i] = i == 0 ? 1.0f - a : (1.0f - a) + std::pow(f / a, 1.0f / 16.0f) * a2 / f;
    }
    const float* c = job.params->p[5];
    MP_cubicSplineFillTable(t.y0, t.y1, g_afCurveTable3, c[0], c[2], c[4], c[6], c[8], c[10], c[1], c[3], c[5],
                            c[7], c[9], c[11]);
}

int MP_TMiterLocal(int width, int height, unsigned short* source, unsigned short* destination, int, int,
                   MP_Params* params, unsigned short* luminanceMap, unsigned short* colourWeights)
{
    if (!source || !destination || !params)
        return MP_ZEROPOINTER;
    if (MP_PixelCount(width, height) == 0)
        return MP_BADSIZE;
    // MP_TMiter already holds this lock when it calls in here, so the lock has to allow nested use
    // by one thread. It protects the curve tables and g_TMLocalJob, which are shared globals.
    MP_OperatorLock lock;
    MP_calcGeometryPrepare(width, height, 7, params);
    // The maps belong to the caller: one 16-bit value per pixel for luminance, three for the
    // colour weights. A null map is treated as a failed allocation.
    if (!luminanceMap || !colourWeights)
        return MP_OUTOFMEMORY;

    int r, s;
    MP_TMRadiusStep(params, &r, &s);
    // The colour weights must be computed before the luminance map, which is built from them in
    // this mode.
    const bool perPixel = MP_GetLuminancePerPixelFlags() > 0;
    if (perPixel)
        MP_TMcalcColmap(params->p[0][0], source, colourWeights, width, height);
    MP_TMcalcLuminance(width, height, source, luminanceMap, perPixel ? colourWeights : nullptr, params);

    STMLocalJob& job = g_TMLocalJob;
    job.height = height;
    job.radius = r;
    job.step = s;
    job.panorama = MP_GetPanoramaMode() != 0;
    // Maps the slider to 0.001..1, because the gain table divides by this value.
    job.strength = params->p[1][0] * 0.999f + 0.001f;
    job.licomp = params->p[2][0];
    job.detail = params->p[3][0];
    job.microdetail = params->p[4][0];
    // No layer blending inside the local step; MP_TMiter applies the user's layer settings once,
    // at the very end.
    job.layertype = 0;
    job.layeropa = 1.0f;
    job.target = destination;
    // The job is global and keeps its counters between rounds, so both are cleared before the
    // workers start.
    job.rowsDone.store(0);
    job.failed.store(0);
    MP_TMPrepareKernel(eTMS_FLAT);
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    tmpl.params = params;
    // The table task reads job.strength and row 5 of params, so both must be final by now. The
    // bands run over table entries, not image rows.
    MP_MT_RunBands(MP_TMiterLocalTablesTask, &tmpl, MP_CURVE_TABLE_SIZE, MP_GetThreadCount());
    job.rangeTable = g_afCurveTable;
    job.gradTable = g_afCurveTable3;
    job.memberTable = g_afCurveTable2;
    MP_TMPrepareChainTables();

    // A radius of 1 or less needs just the direct neighbours and takes the 3x3 worker.
    MP_MT_RunOperatorPasses(r > 1 ? LocalKernelWorker : Local3x3Worker, &tmpl, height, NoProgress, nullptr);
    if (job.failed.load() != 0)
        return MP_OUTOFMEMORY;
    // Without a failure flag, a short row count means that some bands did not finish, which is
    // reported as an abort.
    return job.rowsDone.load() == height ? MP_SUCCESS : MP_CALCABORTED;
}

void MP_TMiterCurveMix(int width, int height, const unsigned short* source, unsigned short* working,
                       MP_Params* params)
{
    const float* c = params->p[5];
    // Only the y values are tested. When all six are practically 1 the mix would return working
    // unchanged, so both the table and the pass are skipped.
    if (c[1] > 0.999f && c[3] > 0.999f && c[5] > 0.999f && c[7] > 0.999f && c[9] > 0.999f && c[11] > 0.999f)
        return;
    MP_OperatorLock lock;
    TaskFuncParams t{};
    t.params = params;
    MP_MT_RunBands(CurveTableTask, &t, MP_CURVE_TABLE_SIZE, MP_GetThreadCount());
    // Scaling by 16383 and truncating keeps weights that add up to 1 just below 2^14, so the sum
    // in CurveMixTask fits an int. A weight of 0.299 becomes 4898.
    SCurveMixJob job{width, source, working,
                     {static_cast<int>(params->lumr * 16383.0f), static_cast<int>(params->lumg * 16383.0f),
                      static_cast<int>(params->lumb * 16383.0f)}};
    t.job = &job;
    MP_MT_RunOperatorPasses(CurveMixTask, &t, height, NoProgress, nullptr);
}

// Each round runs a base tone step and then a soft detail or soft contrast step on the working
// image, feeding the next round. Only after the last round are the user's curve, layer and
// geometry applied against the source. With both contrast and brilliance set, contrast wins the
// choice of step, but q takes the brilliance value.
int MP_TMiter(int width, int height, unsigned short* source, unsigned short* destination, int colmapA, int colmapB,
              MP_Params* params, int brilliance, int contrast, int steptype)
{
    if (!source || !destination || !params)
        return MP_ZEROPOINTER;
    const std::uint64_t n = std::uint64_t(MP_PixelCount(width, height));
    if (n == 0)
        return MP_BADSIZE;
    MP_OperatorLock lock;
    int N = 4;
    float M = 3.0f, X = 1.0f;
    MP_GetTMiterSettings(&N, &M, &X);
    // N is a divisor further down, so it must be at least 1.
    if (N < 1)
        N = 1;
    const float S = params->p[1][0] * 0.99f + 0.01f;
    const float B = static_cast<float>(N) * 0.25f;
    const float q = brilliance ? 0.25f : 0.4f;
    // Spreads the effect over the rounds: more rounds mean a weaker base step. In contrast mode N
    // = 4 gives 0.4 and N = 8 gives 0.2, while N = 1 would give 1.6 and is capped at 1.
    const float C = q / B < 1.0f ? q / B : 1.0f;
    const int layertype = static_cast<int>(params->p[6][0]);
    const float layeropa = params->p[6][1] * 0.01f;

    // The working image is RGB48 whatever colmapB says.
    auto* scratch = static_cast<unsigned short*>(MP_Alloc(n * 6));
    // Each buffer is requested only if the previous one succeeded, so testing working alone covers
    // all four.
    auto* lum = scratch ? static_cast<unsigned short*>(MP_Alloc(n * 2)) : nullptr;
    auto* colmap = lum ? static_cast<unsigned short*>(MP_Alloc(n * 6)) : nullptr;
    auto* working = colmap ? static_cast<unsigned short*>(MP_Alloc(n * 6)) : nullptr;
    auto release = [&]() {
        MP_Free(scratch);
        MP_Free(lum);
        MP_Free(colmap);
        MP_Free(working);
    };
    if (!working) {
        release();
        return MP_OUTOFMEMORY;
    }

    // Each round has two steps, so a scale of 1 with N = 4 gives each step 0.125. The offset moves
    // on by one part after each step.
    const float part = g_fKernelProgressScale / static_cast<float>(2 * N);
    g_fKernelProgressScale = part;
    MP_Params copy;
    int rc = MP_SUCCESS;
    for (int i = 0; i < N && rc == MP_SUCCESS; ++i) {
        // Copied afresh each round, because the soft step below overwrites rows 0 to 4 with its
        // own layout.
        copy = *params;
        const float flat[6] = {C, C, C, C, C, C};
        SetPoints(copy.p[5], flat);
        // Neutral layer at full opacity and a cleared geometry row: applying either in every round
        // would repeat it N times.
        copy.p[6][0] = 0.0f;
        copy.p[6][1] = 100.0f;
        std::memset(copy.p[7], 0, sizeof copy.p[7]);
        unsigned short* in = i == 0 ? source : working;
        rc = MP_TMTimedStep(
            [&] { return BaseStep(steptype, width, height, in, working, colmapA, colmapB, &copy, lum, colmap); });
        g_fKernelProgressOffset += part;
        if (rc != MP_SUCCESS || (!contrast && !brilliance))
            continue;
        // The value grows from round to round. With N = 4, M = 3 and X = 1 it is 0.75, 1.5, 2.25
        // and 3; a larger X keeps the early rounds smaller.
        copy.p[0][0] = std::pow(static_cast<float>(i + 1) / static_cast<float>(N), X) * M;
        const float k = 0.5f * S / B;
        if (contrast) {
            // Contrast moves the slider up from its middle: S = 1 gives 1.0 with 4 rounds and 0.75
            // with 8. The cap keeps it at 1 or below.
            copy.p[1][0] = 0.5f + (k < 0.5f ? k : 0.5f);
            const float y[6] = {1.0f, 0.9f, 0.65f, 0.35f, 0.1f, 0.0f};
            SetPoints(copy.p[2], y);
        } else {
            const float kb = 0.1f * S / B;
            // Brilliance moves it down and by far less: S = 1 gives 0.4 with 4 rounds and 0.1 with
            // a single one. The cap keeps it from going below 0.
            copy.p[1][0] = 0.5f - (kb < 0.5f ? kb : 0.5f);
            const float y[6] = {0.0f, 0.8f, 1.0f, 1.0f, 0.8f, 0.0f};
            SetPoints(copy.p[2], y);
        }
        // The soft step has three rows of its own, so its layer row is 3 and its geometry row 4;
        // both are made neutral as above.
        copy.p[3][0] = 0.0f;
        copy.p[3][1] = 100.0f;
        std::memset(copy.p[4], 0, sizeof copy.p[4]);
        // Works in place on working and reuses lum, colmap and scratch, so no round allocates
        // images here.
        rc = MP_TMTimedStep([&] {
            return contrast ? MP_SoftDetailInPlace(width, height, working, working, colmapA, colmapB, &copy, lum,
                                                   colmap, scratch)
                            : MP_SoftContrastInPlace(width, height, working, working, colmapA, colmapB, &copy, lum,
                                                     colmap, scratch);
        });
        g_fKernelProgressOffset += part;
    }
    // Destination has not been written at this point, so a failed run leaves it as it was.
    if (rc != MP_SUCCESS) {
        release();
        return rc;
    }

    MP_TMTimedStep([&] {
        // Takes the user's params, not copy, whose row 5 holds the flat curve of the last round.
        MP_TMiterCurveMix(width, height, source, working, params);
        return 0;
    });
    MP_calcGeometryPrepare(width, height, 7, params);
    // The compose pass runs only if geometry, a layer mode or an opacity below 1 asks for it.
    // Opacity is stored in percent, so 100 becomes 1.0 and a plain copy of 6 bytes per pixel is
    // enough.
    if (params->geometry_needed != 0 || layertype > 0 || layeropa < 1.0f) {
        SOperatorJob& job = g_OperatorJob;
        // The shared job may still hold fields from an earlier operator, so it is cleared before
        // use.
        std::memset(&job, 0, sizeof job);
        job.width = width;
        job.height = height;
        job.source = source;
        job.dest = destination;
        job.effect = working;
        job.layertype = layertype;
        job.layeropa = layeropa;
        job.geometryrow = 7;
        TaskFuncParams t{};
        t.params = params;
        t.job = &job;
        MP_MT_RunOperatorPasses(MP_ComposeResultTask, &t, height);
    } else {
        std::memcpy(destination, working, n * 6);
    }
    release();
    return MP_SUCCESS;
}

// Fixes the two mode flags and the step type for each entry point, which otherwise share one
// signature.
#define MP_TMITER_ENTRY(fn, brilliance, contrast, steptype)                                                    \
    int fn(int width, int height, unsigned short* src, unsigned short* dst, int colmapA, int colmapB,           \
           MP_Params* params)                                                                                   \
    {                                                                                                           \
        return MP_TMiter(width, height, src, dst, colmapA, colmapB, params, brilliance, contrast, steptype);    \
    }

// The first two entries differ only in the soft step and its strength. The AI entries all use
// brilliance; their types 3 to 6 and 23 to 26 have to stay within the ranges BaseStep accepts.
MP_TMITER_ENTRY(MP_calcPixelTMitercontrast, 0, 1, 0)
MP_TMITER_ENTRY(MP_calcPixelTMiterbrillance, 1, 0, 0)
MP_TMITER_ENTRY(MP_calcPixelTMiterAI01, 1, 0, 3)
MP_TMITER_ENTRY(MP_calcPixelTMiterAI02, 1, 0, 4)
MP_TMITER_ENTRY(MP_calcPixelTMiterAI03, 1, 0, 5)
MP_TMITER_ENTRY(MP_calcPixelTMiterAI04, 1, 0, 6)
MP_TMITER_ENTRY(MP_calcPixelTMiterAIU01, 1, 0, 23)
MP_TMITER_ENTRY(MP_calcPixelTMiterAIU02, 1, 0, 24)
MP_TMITER_ENTRY(MP_calcPixelTMiterAIU03, 1, 0, 25)
MP_TMITER_ENTRY(MP_calcPixelTMiterAIU04, 1, 0, 26)
