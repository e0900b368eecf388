/*
 * Turns the weight maps of an exposure stack into a fused 16-bit image, a depth map and a dynamic
 * range figure. Weights are normalised in place first; fusion and depth map then read them
 * together with the painted weights, row by row, from buffers private to each call. Fusion runs in
 * integer fixed point up to the logistic curve and gathers the curve extremes locally. These are
 * folded into the record under one mutex, and the dynamic range is computed from them, so the
 * statistics must be reset before a pass and read after its last stripe. Combining several
 * finished passes works on plain image pointers and needs no record.
 */
#include "engine/fusion/mp_stack_merge.h"

#include "engine/fusion/mp_fusion_internal.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_shapes.h"
#include "engine/runtime/mp_tasks.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

std::atomic<int> g_focusStackMode{0};
// One lock for the statistics fields of all records, since stripes of one stack may merge at once.
std::mutex g_statsMutex;

// Rows limited to the image; false when nothing is left.
bool ClampRows(const SExposureStack* st, int* first, int* end)
{
    *first = MP_Max(*first, 0);
    *end = MP_Min(*end, st->iHeight);
    return *first < *end;
}

struct SFusionStats
{
    // The start values are inverted on purpose: a minimum above the maximum marks a pass without
    // samples, for which MP_GetFusionDynamicRange returns 1.0.
    float fMax = 1e-8f;
    float fMin = 1e10f;
    float fRunner = 1e10f;

    void Add(float y)
    {
        if (y > fMax)
            fMax = y;
        AddLow(y);
    }

    void AddLow(float y)
    {
        if (y > 0.0f) {
            if (y < fMin)
                fMin = y;
            // A value becomes runner-up only if it arrives after a smaller minimum; a replaced
            // minimum is not passed on. The order 0.5, 0.3, 0.4 ends with 0.3 and 0.4, but 0.5,
            // 0.4, 0.3 leaves the runner-up at 1e10. Stripes therefore have to be merged in a
            // fixed order to give repeatable results.
            if (fRunner > y && y > fMin)
                fRunner = y;
        }
    }
};

struct SCurve
{
    float c, k, y0, g;
};

// Prepares the logistic curve over x = 0..10 and the gain g that spreads its span over 0..65535.
// For s = 0.5 the curve runs only from y0 = 0.4105 to y10 = 0.6543, so g is about 268800. If k is
// 0 both ends are 1, and the fixed gain avoids a division by zero.
SCurve MakeCurve(float s)
{
    SCurve cv;
    cv.c = MP_Abs(s - 0.5f) * 2.0f * 0.7f + 0.1f;
    cv.k = 1.732f - 1.722f * s;
    cv.y0 = 1.0f / (std::exp(5.0f * cv.c) * cv.k + 1.0f);
    const float y10 = 1.0f / (std::exp(-5.0f * cv.c) * cv.k + 1.0f);
    cv.g = y10 != cv.y0 ? 65535.0f / (y10 - cv.y0) : 65535.0f;
    return cv;
}

// ---- Pass combination ---------------------------------------------------------------------

struct SCombineJob
{
    unsigned short* const* passes;
    unsigned short* result;
    int width;
    int height;
    int count;
};

// Writes only its own rows, so bands need no lock, but reads one row beyond them on either side.
// The result must therefore not share memory with a pass image.
void CombineBand(TaskFuncParams t)
{
    const SCombineJob* job = static_cast<const SCombineJob*>(t.job);
    const int W = job->width, H = job->height;
    for (int y = t.y0; y < t.y1; ++y) {
        // At the border the edge row or column stands in for the one outside, so a neighbour may
        // count twice or be the pixel itself, which adds 0.
        const int ys[3] = {MP_Max(y - 1, 0), y, MP_Min(y + 1, H - 1)};
        for (int x = 0; x < W; ++x) {
            const int xs[3] = {MP_Max(x - 1, 0), x, MP_Min(x + 1, W - 1)};
            for (int c = 0; c < 3; ++c) {
                float num = 0.0f, den = 0.0f;
                for (int p = 0; p < job->count; ++p) {
                    const unsigned short* img = job->passes[p];
                    const float v = float(img[(size_t(y) * W + x) * 3 + c]);
                    float e = 0.0f;
                    for (int a = 0; a < 3; ++a)
                        for (int b = 0; b < 3; ++b) {
                            if (a == 1 && b == 1)
                                continue;
                            const float n = float(img[(size_t(ys[a]) * W + xs[b]) * 3 + c]);
                            const float d = MP_Abs(n - v) / 65535.0f;
                            e += d * d;
                        }
                    // The constant keeps den above zero and makes flat areas a plain average. A
                    // flat pass gets 0.001; one with a single neighbour differing by a tenth of
                    // full scale gets 0.01 + 0.001 = 0.011 and counts eleven times as much.
                    e += 0.001f;
                    num += v * e;
                    den += e;
                }
                const float r = MP_ClampF(num / den, 0.0f, 65535.0f);
                job->result[(size_t(y) * W + x) * 3 + c] = static_cast<unsigned short>(r);
            }
        }
    }
}

} // namespace

void MP_InitExposureStack(SExposureStack* stack)
{
    if (!stack)
        return;
    std::memset(stack, 0, sizeof(*stack));
    stack->fSigmoid = 0.5f;
    MP_ResetFusionStatistics(stack);
}

void MP_UI_SetFocusStackMode(int on)
{
    g_focusStackMode.store(on != 0 ? 1 : 0);
}

int MP_GetFocusStackMode()
{
    return g_focusStackMode.load();
}

// ---- Normalisation -------------------------------------------------------------------------

int MP_NormalizeWeightRows(SExposureStack* stack, int firstRow, int endRow, int flag)
{
    if (!stack)
        return MP_ZEROPOINTER;
    if (stack->iWidth <= 0 || stack->iHeight <= 0)
        return MP_BADSIZE;
    // Kept per thread so that stripes running at once don't overwrite each other's list, and off
    // the call stack because of its size.
    static thread_local int maps[MP_STACK_SLOTS];
    int n = 0;
    for (int i = 0; i < MP_STACK_SLOTS; ++i)
        if (stack->apWeightMaps[i])
            maps[n++] = i;
    if (n < 2 || !ClampRows(stack, &firstRow, &endRow))
        return MP_SUCCESS;
    const int W = stack->iWidth;
    int* row = static_cast<int*>(std::malloc(size_t(W) * sizeof(int)));
    if (!row)
        return MP_OUTOFMEMORY;
    const bool focus = MP_GetFocusStackMode() != 0;
    // A position in maps, not a slot number: the first or last weight map that is set.
    const int special = flag ? 0 : n - 1;
    for (int y = firstRow; y < endRow; ++y) {
        const size_t off = size_t(y) * W;
        if (!focus) {
            std::memset(row, 0, size_t(W) * sizeof(int));
            for (int j = 0; j < n; ++j) {
                const unsigned short* b = stack->apWeightMaps[maps[j]] + off;
                for (int x = 0; x < W; ++x)
                    row[x] += b[x];
            }
            // Turns the sum into a reciprocal with 24 fraction bits, of which the shift by 8 below
            // leaves 16. Weights 300 and 100 give 16777216 / 400 = 41943 and become 49151 and
            // 16383. A sum of 0 stays 0, so such a pixel keeps zero weights.
            for (int x = 0; x < W; ++x)
                row[x] = row[x] > 0 ? 16777216 / row[x] : 0;
            for (int j = 0; j < n; ++j) {
                unsigned short* b = stack->apWeightMaps[maps[j]] + off;
                for (int x = 0; x < W; ++x) {
                    // A lone weight of 1 gives exactly 65536, which the cast to 16 bits would turn
                    // into 0 without the limit.
                    const int v = (int(b[x]) * row[x]) >> 8;
                    b[x] = static_cast<unsigned short>(v > 65535 ? 65535 : v);
                }
            }
        } else {
            for (int x = 0; x < W; ++x)
                row[x] = 0;
            for (int j = 0; j < n; ++j) {
                const unsigned short* b = stack->apWeightMaps[maps[j]] + off;
                for (int x = 0; x < W; ++x)
                    if (b[x] > row[x])
                        row[x] = b[x];
            }
            for (int j = 0; j < n; ++j) {
                unsigned short* b = stack->apWeightMaps[maps[j]] + off;
                const bool isSpecial = j == special;
                for (int x = 0; x < W; ++x) {
                    // Images that tie at the maximum all win. Below 255 only the special image can
                    // win, and only if it holds the maximum, so where all weights are 0 it gets
                    // 65535.
                    const bool win = int(b[x]) == row[x] && (isSpecial || b[x] >= 255);
                    b[x] = win ? 65535 : 0;
                }
            }
        }
    }
    std::free(row);
    return MP_SUCCESS;
}

// ---- Fusion --------------------------------------------------------------------------------

void MP_ResetFusionStatistics(SExposureStack* stack)
{
    if (!stack)
        return;
    std::lock_guard<std::mutex> lock(g_statsMutex);
    stack->fFusionMax = 1e-8f;
    stack->fFusionMin = 1e10f;
    stack->fFusionRunnerUp = 1e10f;
}

void MP_ResetFusionMarks(MP_FusionMarks* marks)
{
    if (!marks)
        return;
    const SFusionStats none;
    marks->fMax = none.fMax;
    marks->fMin = none.fMin;
    marks->fRunnerUp = none.fRunner;
}

void MP_MergeFusionMarks(SExposureStack* stack, const MP_FusionMarks* marks)
{
    if (!stack || !marks)
        return;
    // Fold the stripe's extremes into the pass statistics by the same rule.
    std::lock_guard<std::mutex> lock(g_statsMutex);
    SFusionStats all;
    all.fMax = stack->fFusionMax;
    all.fMin = stack->fFusionMin;
    all.fRunner = stack->fFusionRunnerUp;
    if (marks->fMax > all.fMax)
        all.fMax = marks->fMax;
    // The minimum has to go in before the runner-up. Into empty statistics, 0.42 then 0.43 gives
    // minimum 0.42 and runner-up 0.43; the reverse order would lose the runner-up.
    if (marks->fMin < 1e10f)
        all.AddLow(marks->fMin);
    if (marks->fRunnerUp < 1e10f)
        all.AddLow(marks->fRunnerUp);
    stack->fFusionMax = all.fMax;
    stack->fFusionMin = all.fMin;
    stack->fFusionRunnerUp = all.fRunner;
}

int MP_FuseStackRows(SExposureStack* stack, int firstRow, int endRow)
{
    MP_FusionMarks marks;
    const int rc = MP_FuseStackRowsMarked(stack, firstRow, endRow, &marks);
    // The lock is taken once per stripe instead of per sample, and a failed stripe leaves the
    // statistics alone.
    if (rc == MP_SUCCESS)
        MP_MergeFusionMarks(stack, &marks);
    return rc;
}

int MP_FuseStackRowsMarked(SExposureStack* stack, int firstRow, int endRow, MP_FusionMarks* marks)
{
    MP_ResetFusionMarks(marks);
    if (!stack || !stack->pResult)
        return MP_ZEROPOINTER;
    // a compression that is not a number would give a black result
    if (!std::isfinite(stack->fSigmoid))
        return MP_BADSIZE;
    const int* slots;
    int n;
    const int rc = mpfusion::BeginStackStripe(stack, &firstRow, &endRow, &slots, &n);
    if (rc != MP_SUCCESS || n == 0)
        return rc;
    const int W = stack->iWidth;
    uint32_t* w = static_cast<uint32_t*>(std::malloc(size_t(n + 1) * W * sizeof(uint32_t)));
    uint64_t* acc = static_cast<uint64_t*>(std::malloc(size_t(3) * W * sizeof(uint64_t)));
    if (!w || !acc) {
        std::free(w);
        std::free(acc);
        return MP_OUTOFMEMORY;
    }
    uint32_t* factor = w + size_t(n) * W;   // 2^31 / sum per pixel
    const short* curve = MP_GetContrastCurveTable();
    const SCurve cv = MakeCurve(stack->fSigmoid);
    SFusionStats stats;
    for (int y = firstRow; y < endRow; ++y) {
        const size_t off = size_t(y) * W;
        for (int x = 0; x < W; ++x)
            factor[x] = 0;
        for (int i = 0; i < n; ++i) {
            const unsigned short* b = stack->apWeightMaps[slots[i]] + off;
            const short* c = stack->apManualWeightMaps[slots[i]] + off;
            uint32_t* wi = w + size_t(i) * W;
            for (int x = 0; x < W; ++x) {
                int v = mpfusion::CorrectedWeight(b[x], c[x], curve);
                // The floor keeps the divisor below above zero; where no image has weight, all of
                // them count equally.
                if (v < 32)
                    v = 32;
                wi[x] = uint32_t(v);
                factor[x] += uint32_t(v);
            }
        }
        // Rounding down keeps the products wi * factor of one pixel at 2^31 or less in total, so
        // each fits 32 bits. Weights 65535 and 32 sum to 65567 and give a factor of 32752.
        for (int x = 0; x < W; ++x)
            factor[x] = 2147483648u / factor[x];
        std::memset(acc, 0, size_t(3) * W * sizeof(uint64_t));
        for (int i = 0; i < n; ++i) {
            const unsigned short* img = stack->apImages[slots[i]] + off * 3;
            const uint32_t* wi = w + size_t(i) * W;
            for (int x = 0; x < W; ++x) {
                const uint64_t v = uint64_t(wi[x] * factor[x]);
                acc[3 * x] += img[3 * x] * v;
                acc[3 * x + 1] += img[3 * x + 1] * v;
                acc[3 * x + 2] += img[3 * x + 2] * v;
            }
        }
        unsigned short* out = stack->pResult + off * 3;
        for (int x = 0; x < 3 * W; ++x) {
            // Maps the weighted sum to the curve's 0..10 axis. Full white gives at most 65535 *
            // 2^31, after the shift 65535 * 8192, which still fits an int, and after the scaling
            // just under 10.
            const float xv = float(int(acc[x] >> 18)) * (5.0f / 268435456.0f);
            const float yv = 1.0f / (std::exp(-cv.c * (xv - 5.0f)) * cv.k + 1.0f);
            stats.Add(yv);
            const float o = MP_ClampF((yv - cv.y0) * cv.g, 0.0f, 65535.0f);
            out[x] = static_cast<unsigned short>(o);
        }
    }
    std::free(w);
    std::free(acc);
    if (marks) {
        marks->fMax = stats.fMax;
        marks->fMin = stats.fMin;
        marks->fRunnerUp = stats.fRunner;
    }
    return MP_SUCCESS;
}

double MP_GetFusionDynamicRange(const SExposureStack* stack, float* outB, float* outC)
{
    double maxV = 0.0, minV = 0.0, runner = 0.0;
    if (stack) {
        // The three values are copied under the lock so that they belong together even if a stripe
        // is merging.
        std::lock_guard<std::mutex> lock(g_statsMutex);
        maxV = stack->fFusionMax;
        minV = stack->fFusionMin;
        runner = stack->fFusionRunnerUp;
    }
    const double d = maxV - minV;
    if (!stack || !(d > 0.0) || !std::isfinite(d)) {
        if (outB)
            *outB = 1.0f;
        if (outC)
            *outC = 1.0f;
        return 1.0;
    }
    // The gap between the two lowest values serves as the smallest step. With minimum 0.41,
    // runner-up 0.4124 and maximum 0.65 the ratio is 0.01, b is about 0.00166, and c / b comes to
    // roughly 600.
    const double b = std::pow((runner - minV) * (1.0 / d), 1.39);
    const double c = std::pow(d * (1.0 / d), 1.39);
    if (outB)
        *outB = float(b);
    if (outC)
        *outC = float(c);
    return b > 0.0 && std::isfinite(b) ? c / b : 1.0;
}

// ---- Pass combination -----------------------------------------------------------------------

int MP_MT_CombineFusionPasses(unsigned short* const* passes, unsigned short* result, int width,
                              int height, int passCount)
{
    if (!passes || !result)
        return MP_ZEROPOINTER;
    if (width <= 0 || height <= 0 || passCount < 1 || passCount > 16)
        return MP_BADSIZE;
    for (int p = 0; p < passCount; ++p)
        if (!passes[p])
            return MP_ZEROPOINTER;
    // The job lives in this stack frame, so the bands must be finished when MP_MT_RunBands
    // returns.
    SCombineJob job{passes, result, width, height, passCount};
    const TaskFuncParams tmpl = mpfusion::TaskTemplate(&job, nullptr);
    MP_MT_RunBands(CombineBand, &tmpl, height, MP_GetThreadCount());
    return MP_SUCCESS;
}

// ---- Depth map -----------------------------------------------------------------------------

int MP_CreateDepthMapRows(SExposureStack* stack, int firstRow, int endRow, int flag)
{
    if (!stack || !stack->pResult || !stack->pDepthMap)
        return MP_ZEROPOINTER;
    const int* slots;
    int n;
    const int rc = mpfusion::BeginStackStripe(stack, &firstRow, &endRow, &slots, &n);
    if (rc != MP_SUCCESS || n == 0)
        return rc;
    const int W = stack->iWidth;
    int* best = static_cast<int*>(std::malloc(size_t(2) * W * sizeof(int)));
    if (!best)
        return MP_OUTOFMEMORY;
    int* index = best + W;
    const int d = n - 1;
    // Grey step per image, counted back from the last one. Three images give 32767.5, hence 65535,
    // 32767 and 0 for the first to the last. A single image has no step to divide by and gets 0,
    // or 65535 with flag.
    const float q = n == 1 ? 65535.0f : (1.0f / float(d)) * 65535.0f;
    for (int y = firstRow; y < endRow; ++y) {
        const size_t off = size_t(y) * W;
        {
            const unsigned short* b = stack->apWeightMaps[slots[d]] + off;
            const short* c = stack->apManualWeightMaps[slots[d]] + off;
            for (int x = 0; x < W; ++x) {
                best[x] = int(b[x]) + 2 * int(c[x]);
                index[x] = d;
            }
        }
        // Runs from the last slot down with >=, so that on equal weights the lowest slot replaces
        // the later ones.
        for (int j = d - 1; j >= 0; --j) {
            const unsigned short* b = stack->apWeightMaps[slots[j]] + off;
            const short* c = stack->apManualWeightMaps[slots[j]] + off;
            for (int x = 0; x < W; ++x) {
                const int e = int(b[x]) + 2 * int(c[x]);
                if (e >= best[x]) {
                    best[x] = e;
                    index[x] = j;
                }
            }
        }
        unsigned short* out = stack->pDepthMap + off;
        for (int x = 0; x < W; ++x) {
            int v = int(float(d - index[x]) * q);
            v = MP_Clamp(v, 0, 65535);
            out[x] = static_cast<unsigned short>(flag ? 65535 - v : v);
        }
    }
    std::free(best);
    return MP_SUCCESS;
}
