// Exposure value (a multiplier-and-gamma curve per channel, partly stretched
// back to its own range when darkening) and the shadow/light balance (black
// and white points from the colours of the darkest and brightest samples).

#include "engine/operators/color/mp_color_tone.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

namespace {

// ---- The blend chain per value ------------------------------------------------------

// Without shapes and with a method that keeps the effect, a per-channel
// effect of mask 1 makes each stored value a function of the source value
// alone: the chain's result for every 16-bit value then goes into
// g_aiCurveTables[c] once and the band reads it (MP_RGBTransformBand), as the
// plain path does. The fast form beside the vector rows (off with them).
bool ChainPerValue(const MP_OperatorJob& job, const MP_Params* params)
{
    return MP_ToneRowsAVX2() && params->geometry_needed == 0 && MP_LayerMethodKeepsEffect(job.layertype);
}

// Table entries [y0, y1) through the chain's block: source s = i / 65535 as
// the rows load it, effect effect(c, i, s), mask 1.
template <class Effect>
void ChainTableRange(const TaskFuncParams& t, Effect effect)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    MP_FrameBlock b;
    unsigned short out[3 * MP_FRAME_BLOCK];
    for (int i0 = t.y0; i0 < t.y1; i0 += MP_FRAME_BLOCK) {
        const int n = std::min(MP_FRAME_BLOCK, t.y1 - i0);
        for (int j = 0; j < n; ++j) {
            const float s = static_cast<float>(i0 + j) * MP_INV65535;
            b.M[j] = 1.0f;
            for (int c = 0; c < 3; ++c) {
                b.S[c][j] = s;
                b.F[c][j] = effect(c, i0 + j, s);
            }
        }
        MP_FrameBlendBlock(b, n, job.layeropa, out);
        for (int j = 0; j < n; ++j)
            for (int c = 0; c < 3; ++c)
                g_aiCurveTables[c][i0 + j] = out[3 * j + c];
    }
}

// ---- Exposure value ----------------------------------------------------------------

// Stretch of an exposure value v: (v - lo) h / (hi - lo) + v (1 - h).
inline float Stretch(const MP_OperatorJob& job, float v)
{
    const float h = job.strength, lo = job.level[0], hi = job.level[1];
    return (v - lo) * h / (hi - lo) + v * (1.0f - h);
}

void ExposureValuePlainBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const auto [first, end] = MP_BandValues(t, job.width);
    for (std::size_t i = first; i < end; ++i)
        job.dest[i] = MP_UnitStore(MP_ClampUnit(Stretch(job, job.floatimage[i])));
}

void ExposureValueFullBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const std::size_t w = static_cast<std::size_t>(job.width);
    MP_FrameBlendRows(t, [&](int x, int y, const float[3], float F[3]) {
        const float* v = job.floatimage + (static_cast<std::size_t>(y) * w + x) * 3;
        for (int c = 0; c < 3; ++c)
            F[c] = Stretch(job, v[c]);
        return 1.0f;
    });
}

// Without darkening the stretch is v itself: the curve straight from the
// power table, as 16 bits (plain path) or through the blend chain.
void ExposureCurve16Table(TaskFuncParams t)
{
    for (int i = t.y0; i < t.y1; ++i)
        g_aiCurveTables[0][i] = MP_UnitStore(MP_ClampUnit(MP_OperatorTable[i]));
}

void ExposureCurve16Band(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const auto [first, end] = MP_BandValues(t, job.width);
    for (std::size_t i = first; i < end; ++i)
        job.dest[i] = static_cast<unsigned short>(g_aiCurveTables[0][job.source[i]]);
}

void ExposureCurveChainTable(TaskFuncParams t)
{
    ChainTableRange(t, [](int, int i, float) { return MP_OperatorTable[i]; });
}

void ExposureCurveFullBand(TaskFuncParams t)
{
    MP_ToneBlendRows16(t, [](const auto* v, auto* F) {
        using T = std::remove_pointer_t<decltype(F)>;
        for (int c = 0; c < 3; ++c)
            F[c] = oprows::Lookup(MP_OperatorTable, oprows::Truncate(v[c]));
        return T{} + 1.0f;
    });
}

}  // namespace

void MP_ExposureValueTable(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const float m = job.curveexp[0], g = job.curveexp[1];
    for (int i = t.y0; i < t.y1; ++i)
        MP_OperatorTable[i] = powf(static_cast<float>(i) * MP_INV65535 * m, g);
}

void MP_ExposureValueCurveBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const auto [first, end] = MP_BandValues(t, job.width);
    for (std::size_t i = first; i < end; ++i)
        job.floatimage[i] = MP_OperatorTable[job.source[i]];
}

int MP_calcPixelExposureValue(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                              MP_Params* params)
{
    return MP_RunColorDriver(width, height, source, dest, params, [&]() -> int {
        const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
        auto* image = reinterpret_cast<float*>(MP_GetBuffer(pixels * 3u * sizeof(float)));
        if (!image)
            return -1;
        MP_FrameBeginJob(width, height, source, dest, params, 2, 3);
        MP_OperatorJob& job = g_OperatorJob;
        const float x = (MP_SliderValue(params, 0) - 0.5f) * 2.0f;
        const float y = (MP_SliderValue(params, 1) - 0.5f) * 2.0f;
        const float e = (y * 0.1f + x) / 1.1f, a = std::fabs(e);
        job.curveexp[0] = e >= 0.0f ? 5.5f * a + 1.0f : 1.0f / (3.75f * a + 1.0f);
        job.curveexp[1] = 1.0f / (MP_Sign(e) * 0.5f * a * a + 1.0f);
        MP_RunTableTask(MP_ExposureValueTable, params, MP_GetThreadCount());
        const bool full = MP_OperatorNeedsComposition(job, params);
        if (e >= 0.0f) {
            const bool perValue = full && ChainPerValue(job, params);
            if (!full || perValue)
                MP_RunTableTask(perValue ? ExposureCurveChainTable : ExposureCurve16Table, params,
                                MP_GetThreadCount());
            if (perValue)
                MP_RunOperatorMultiPass(MP_RGBTransformBand, params, height);
            else
                MP_RunOperatorMultiPass(full ? ExposureCurveFullBand : ExposureCurve16Band, params, height);
            return 0;
        }
        job.floatimage = image;
        MP_RunOperatorMultiPass(MP_ExposureValueCurveBand, params, height);
        float lo = 1e9f, hi = 0.0f;
        for (std::uint64_t i = 0; i < pixels; ++i) {
            const float* v = image + i * 3;
            const float mean = (v[0] + v[1] + v[2]) / 3.0f;
            lo = mean < lo ? mean : lo;
            hi = mean > hi ? mean : hi;
        }
        lo = lo < 0.0f ? 0.0f : lo;
        hi = hi > 1.0f ? 1.0f : hi;
        if (lo >= hi)
            hi = lo + 0.001f;
        job.strength = a * 0.1f;
        job.level[0] = lo;
        job.level[1] = hi;
        MP_RunOperatorQuietPasses(full ? ExposureValueFullBand : ExposureValuePlainBand, params, height);
        job.floatimage = nullptr;
        return 0;
    });
}

// ---- Shadow/light balance ---------------------------------------------------------

int MP_BalanceSampleStep(int width, int height)
{
    const int side = std::min(width, height);
    return side <= 500 ? 1 : (side <= 1000 ? 2 : (side <= 1500 ? 3 : 4));
}

namespace {

void BalanceTables(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    for (int c = 0; c < 3; ++c) {
        const float b = job.rgbblack[c], d = job.rgbwhite[c] - job.rgbblack[c];
        for (int i = t.y0; i < t.y1; ++i)
            g_aiCurveTables[c][i] = MP_UnitStore(MP_ClampUnit((static_cast<float>(i) * MP_INV65535 - b) / d));
    }
}

// The full path's results per value (ChainPerValue).
void BalanceChainTables(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    ChainTableRange(t, [&](int c, int, float s) { return (s - job.rgbblack[c]) / (job.rgbwhite[c] - job.rgbblack[c]); });
}

void BalanceFullBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    MP_ToneBlendRows(t, [&](const auto* S, auto* F) {
        using T = std::remove_pointer_t<decltype(F)>;
        for (int c = 0; c < 3; ++c)
            F[c] = (S[c] - job.rgbblack[c]) / (job.rgbwhite[c] - job.rgbblack[c]);
        return T{} + 1.0f;
    });
}

// Colour averages (0..1) of the shadow and the highlight samples.
struct SBalanceMeasure
{
    float shadow[3];
    float light[3];
};

// Mean of three channels summing to s as the measurement compares it.
inline float SampleMean(int s)
{
    return static_cast<float>(s) / 65535.0f * 0.33333f;
}

// The sampling of one balance measurement, run in bands of sampled rows:
// first each band's histogram of the channel means (its own 65536 counters),
// then each band's samples in the shadow (channel sum at most sumShadow) and
// in the highlights (at least sumLight), in sample order.
struct SBalanceScan
{
    const unsigned short* src;
    int width;
    int step;
    unsigned int* hists;
    int sumShadow;
    int sumLight;
    std::vector<const unsigned short*>* picked;  // two lists per band

    template <class Visit>
    void Each(const TaskFuncParams& t, Visit visit) const
    {
        for (int r = t.y0; r < t.y1; ++r) {
            const unsigned short* row = src + static_cast<std::size_t>(r) * static_cast<std::size_t>(step) *
                                                  static_cast<std::size_t>(width) * 3;
            for (int x = 0; x < width; x += step)
                visit(row + static_cast<std::size_t>(x) * 3);
        }
    }
};

void BalanceHistogramBand(TaskFuncParams t)
{
    const SBalanceScan& scan = *static_cast<const SBalanceScan*>(t.job);
    unsigned int* hist = scan.hists + static_cast<std::size_t>(t.task_index) * MP_CURVE_TABLE_SIZE;
    std::memset(hist, 0, MP_CURVE_TABLE_SIZE * sizeof(unsigned int));
    scan.Each(t, [&](const unsigned short* p) {
        const float m = static_cast<float>(p[0] + p[1] + p[2]) * 0.33333f;
        ++hist[static_cast<int>(m < 65535.0f ? m : 65535.0f)];
    });
}

void BalancePickBand(TaskFuncParams t)
{
    const SBalanceScan& scan = *static_cast<const SBalanceScan*>(t.job);
    std::vector<const unsigned short*>* lists = scan.picked + 2 * static_cast<std::size_t>(t.task_index);
    scan.Each(t, [&](const unsigned short* p) {
        const int sum = p[0] + p[1] + p[2];
        if (sum <= scan.sumShadow)
            lists[0].push_back(p);
        if (sum >= scan.sumLight)
            lists[1].push_back(p);
    });
}

// The largest channel sum whose mean is at most level (-1 when none) and
// the smallest whose mean is at least level (beyond 3 * 65535 when none):
// the mean rises with the sum.
int LargestSumAtMost(float level)
{
    int lo = -1, hi = 3 * 65535;  // SampleMean(lo) <= level (or lo = -1), answer in [lo, hi]
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (SampleMean(mid) <= level)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

int SmallestSumAtLeast(float level)
{
    int lo = 0, hi = 3 * 65535 + 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (SampleMean(mid) >= level)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// Samples every step-th pixel of every step-th row: histogram of the channel
// means, shadow and highlight levels, then the averages of the samples at or
// beyond them. The samples are read in bands of rows on the task pool (each
// band its own counters in hists, `bands` blocks of 65536); the averages add
// the picked samples in sample order.
SBalanceMeasure MeasureBalance(const unsigned short* src, int width, int height, float cs, float ch,
                               unsigned int* hists, int bands)
{
    const int f = MP_BalanceSampleStep(width, height);
    const int rows = (height + f - 1) / f;
    bands = std::min(bands, rows);  // every band a row at least: each fills its counters
    std::vector<std::vector<const unsigned short*>> picked(2 * static_cast<std::size_t>(bands));
    SBalanceScan scan{src, width, f, hists, -1, 3 * 65535 + 1, picked.data()};
    TaskFuncParams tmpl{};
    tmpl.job = &scan;
    MP_MT_RunRowRange(BalanceHistogramBand, &tmpl, 0, rows, bands);
    if (MP_GetCalcAbort() == 1)  // the bands may not have run
        return SBalanceMeasure{{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}};
    unsigned int* hist = hists;
    for (int b = 1; b < bands; ++b) {
        const unsigned int* h = hists + static_cast<std::size_t>(b) * MP_CURVE_TABLE_SIZE;
        for (int k = 0; k < MP_CURVE_TABLE_SIZE; ++k)
            hist[k] += h[k];
    }
    const int64_t n = static_cast<int64_t>(rows) * ((width + f - 1) / f);
    const int64_t vb = static_cast<int64_t>(cs * 0.0025f * static_cast<float>(n));
    const int64_t vw = static_cast<int64_t>((1.0f - ch * 0.0025f) * static_cast<float>(n));
    int kb = 0;
    if (vb > 0) {
        kb = 65535;
        int64_t run = 0;
        for (int k = 0; k < MP_CURVE_TABLE_SIZE; ++k) {
            run += hist[k];
            if (run >= vb) {
                kb = k;
                break;
            }
        }
    }
    int kw = 0;
    int64_t below = n;
    for (int k = 65535; k >= 0; --k) {
        below -= hist[k];
        if (below <= vw) {
            kw = k;
            break;
        }
    }
    const float shadowLevel = static_cast<float>(kb) / 65535.0f, lightLevel = static_cast<float>(kw) / 65535.0f;
    scan.sumShadow = LargestSumAtMost(shadowLevel);
    scan.sumLight = SmallestSumAtLeast(lightLevel);
    MP_MT_RunRowRange(BalancePickBand, &tmpl, 0, rows, bands);
    double sums[2][3] = {};
    int64_t counts[2] = {};
    for (int b = 0; b < bands; ++b)
        for (int g = 0; g < 2; ++g)
            for (const unsigned short* p : picked[2 * static_cast<std::size_t>(b) + g]) {
                ++counts[g];
                for (int c = 0; c < 3; ++c)
                    sums[g][c] += static_cast<double>(p[c]) / 65535.0;
            }
    SBalanceMeasure r;
    for (int c = 0; c < 3; ++c) {
        r.shadow[c] = counts[0] > 0 ? static_cast<float>(sums[0][c] / static_cast<double>(counts[0])) : 0.0f;
        r.light[c] = counts[1] > 0 ? static_cast<float>(sums[1][c] / static_cast<double>(counts[1])) : 1.0f;
    }
    return r;
}

// Strengths (twice the sliders) cs[c], ch[c]; RGB keeps the raw averages as
// levels, the mono balance bends them towards the extremes.
template <bool RGB>
int RunBalance(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params)
{
    return MP_RunColorDriver(width, height, source, dest, params, [&]() -> int {
        const int bands = std::clamp(MP_GetThreadCount(), 1, 16);
        auto* hist = static_cast<unsigned int*>(
            MP_Alloc(static_cast<std::uint64_t>(bands) * MP_CURVE_TABLE_SIZE * sizeof(unsigned int)));
        if (!hist)
            return -1;
        float cs[3], ch[3];
        for (int c = 0; c < 3; ++c) {
            cs[c] = 2.0f * MP_SliderValue(params, RGB ? 2 * c : 0);
            ch[c] = 2.0f * MP_SliderValue(params, RGB ? 2 * c + 1 : 1);
        }
        const SBalanceMeasure m = MeasureBalance(source, width, height, std::max({cs[0], cs[1], cs[2]}),
                                                 std::max({ch[0], ch[1], ch[2]}), hist, bands);
        MP_Free(hist);
        float bc[3], wc[3];
        if (RGB) {
            std::copy(m.shadow, m.shadow + 3, bc);
            std::copy(m.light, m.light + 3, wc);
        } else {
            const float d = MP_ClampF(std::max({m.shadow[0], m.shadow[1], m.shadow[2]}), 0.001f, 0.999f);
            const float q = MP_ClampF(std::min({m.light[0], m.light[1], m.light[2]}), 0.001f, 0.999f);
            for (int c = 0; c < 3; ++c) {
                bc[c] = 1.0f - std::pow(1.0f - m.shadow[c], 1.0f - d);
                wc[c] = std::pow(m.light[c], q);
            }
        }
        MP_FrameBeginJob(width, height, source, dest, params, RGB ? 6 : 2, RGB ? 7 : 3);
        MP_OperatorJob& job = g_OperatorJob;
        for (int c = 0; c < 3; ++c) {
            const float ks = std::min(1.0f, cs[c]), kh = std::min(1.0f, ch[c]);
            const float black = ks * bc[c];
            float white = kh * wc[c] + (1.0f - kh);
            if (white <= black)
                white = black + 0.001f;
            job.rgbblack[c] = black;
            job.rgbwhite[c] = white;
        }
        const bool full = MP_OperatorNeedsComposition(job, params);
        const bool perValue = full && ChainPerValue(job, params);
        MP_RunTableTask(perValue ? BalanceChainTables : BalanceTables, params);
        MP_RunOperatorMultiPass(full && !perValue ? BalanceFullBand : MP_BalancePlainBand, params, height);
        return 0;
    });
}

}  // namespace

int MP_calcPixelBalanceShadowLight(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                   MP_Params* params)
{
    return RunBalance<false>(width, height, source, dest, params);
}

int MP_calcPixelBalanceRGBShadowLight(int width, int height, unsigned short* source, unsigned short* dest, int,
                                      int, MP_Params* params)
{
    return RunBalance<true>(width, height, source, dest, params);
}
