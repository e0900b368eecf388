// RGB transform (black point, gamma, white point per channel), weighted
// channels (per-channel percentile stretch) and the band tasks that other
// operators reuse: 14-bit opacity mix, channel histograms, pastel colours and
// the flatten-brightness steps.

#include "engine/operators/color/mp_color_tone.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <cstring>
#include <type_traits>

// Maps each channel through its own lookup table in g_aiCurveTables, and supplies bands that mix,
// count and tone pixels. Both drivers fill g_OperatorJob, build the tables from it, then make one
// pass over the rows: a direct lookup, or CurveTablesFinishBand when layer method, opacity or
// shapes are in use. Record and tables are shared globals, so the tables must be complete before
// that pass starts. The flatten steps share MP_FlattenTable, which MP_FillFlattenTable has to fill
// before MP_FlattenMixBand reads it with the brightness levels in job.lummap16.
int32_t MP_FlattenTable[MP_CURVE_TABLE_SIZE];

namespace {

// Without the limits the cast would wrap, turning 65536 into 0.
inline unsigned short Clamp16(int64_t v)
{
    return static_cast<unsigned short>(v < 0 ? 0 : (v > 65535 ? 65535 : v));
}

// Three 16-bit channels take 6 bytes per pixel. Widening before the product matters: 30000 x 30000
// pixels need 5.4e9 bytes, more than 32 bits hold.
std::uint64_t ImageBytes(int width, int height)
{
    return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 6u;
}

// Full path of the two-stage drivers in one stage: each channel's 16-bit
// first-stage result from its g_aiCurveTables table, read back as the second
// stage would read it from the intermediate image, through the blend chain.
// The same bytes without writing and reading the intermediate image.
void CurveTablesFinishBand(TaskFuncParams t)
{
    MP_ToneBlendRows16(t, [](const auto* v, auto* F) {
        using T = std::remove_pointer_t<decltype(F)>;
        for (int c = 0; c < 3; ++c)
            F[c] = oprows::ToFloat(oprows::Lookup(g_aiCurveTables[c], oprows::Truncate(v[c]))) * MP_INV65535;
        // F points to single floats or to four-float vectors; T{} + 1.0f gives a mask of 1 in
        // either form.
        return T{} + 1.0f;
    });
}

}  // namespace

// The progress callback does nothing, so the caller reports progress itself. The bands get
// g_OperatorJob, which must be filled beforehand.
void MP_RunOperatorQuietPasses(TaskFunc func, MP_Params* params, int height)
{
    TaskFuncParams t{};
    t.params = params;
    t.job = &g_OperatorJob;
    MP_MT_RunOperatorPasses(func, &t, height, [](float, void*) {}, nullptr);
}

// ---- Reusable bands ------------------------------------------------------------------

void MP_OpacityMix14Band(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const float o = job.layeropa;
    // The two weights sum to 16384, so the mixed sum stays below 2^30 and fits 32 bits. Opacity
    // 0.5 with effect 40000 and source 20000 gives 30000.
    const int32_t e = static_cast<int32_t>((o > 0.0f ? (o < 1.0f ? o : 1.0f) : 0.0f) * 16384.0f);
    const auto [first, end] = MP_BandValues(t, job.width);
    for (std::size_t i = first; i < end; ++i)
        job.dest[i] = static_cast<unsigned short>((e * job.effect[i] + (16384 - e) * job.source[i]) >> 14);
}

// Counts the values of all three channels into one histogram, in a block picked by task_index so
// that tasks need no locking. The block is cleared on entry: a second band with the same index
// would discard the first one's counts, and the caller has to sum the blocks.
void MP_ChannelHistogramBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    unsigned int* hist = job.histograms + static_cast<std::size_t>(t.task_index) * MP_CURVE_TABLE_SIZE;
    std::memset(hist, 0, MP_CURVE_TABLE_SIZE * sizeof(unsigned int));
    const auto [first, end] = MP_BandValues(t, job.width);
    for (std::size_t i = first; i < end; ++i)
        ++hist[job.source[i]];
}

void MP_PastelBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const float a = job.strength;
    // At a = 1 the exponent is 0.1, which lifts V = 0.25 to about 0.87, and the requested
    // saturation is 0.2875 S. At a = 0 both stay as they were.
    const float exponent = 1.0f - 0.9f * a, m = 0.95f * a;
    const auto [first, end] = MP_BandValues(t, job.width);
    for (std::size_t i = first; i < end; i += 3) {
        float c[3], H, S, V;
        MP_UnitLoad(c, job.source + i);
        MP_HSVSplit(c, H, S, V);
        const float v = MP_ClampUnit(std::pow(V, exponent));
        const float s = MP_HSVSaturation(S, S * 0.25f * m + (1.0f - m) * S);
        MP_HSVRebuild(H, s, v, c);
        for (int k = 0; k < 3; ++k)
            job.dest[i + k] = MP_UnitStore(MP_ClampUnit(c[k]));
    }
}

// Writes two planes with one value per pixel: flatness to job.dest and the mean of the three
// channels to job.lummap16. The 7 x 7 window reads source rows beyond the band, so job.dest must
// not overlap the source, or neighbours would be read after being overwritten.
void MP_FlatnessPlanesBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const int w = job.width, h = job.height;
    const unsigned short* src = job.source;
    auto sum3 = [&](int x, int y) {
        const unsigned short* p = src + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 3;
        return static_cast<int64_t>(p[0]) + p[1] + p[2];
    };
    for (int y = t.y0; y < t.y1; ++y) {
        const int y0 = y - 3 > 0 ? y - 3 : 0, y1 = y + 3 < h - 1 ? y + 3 : h - 1;
        for (int x = 0; x < w; ++x) {
            const int x0 = x - 3 > 0 ? x - 3 : 0, x1 = x + 3 < w - 1 ? x + 3 : w - 1;
            const int64_t s = sum3(x, y);
            int64_t sum = 0;
            for (int ny = y0; ny <= y1; ++ny)
                for (int nx = x0; nx <= x1; ++nx) {
                    const int64_t d = sum3(nx, ny) - s;
                    sum += d < 0 ? -d : d;
                }
            // The window is cut at the image borders, so the divisor is its real size: 49 inside,
            // 16 in a corner.
            const int n = (y1 - y0 + 1) * (x1 - x0 + 1);
            const float dev = static_cast<float>(sum / 3) / static_cast<float>(n) / 65535.0f;
            // Deviations up to 0.025 count as fully flat (1); 0.064 gives a root of 0.2 and so
            // 0.6; from about 0.269 on the result is 0.
            const float f = 1.0f - MP_ClampUnit(2.0f * std::sqrt(MP_ClampUnit((dev - 0.025f) / 0.975f)));
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x;
            job.dest[i] = MP_UnitStore(f);
            job.lummap16[i] = static_cast<unsigned short>(s / 3);
        }
    }
}

void MP_FillFlattenTable(float target, float strength, float width)
{
    const float d = 0.1f + 0.15f * width;
    for (int i = 0; i < MP_CURVE_TABLE_SIZE; ++i) {
        const float dist = std::fabs(target - static_cast<float>(i) * MP_INV65535);
        // The weight is 1 at the target level and falls to 0 at distance d. Limiting dist to d
        // keeps the root's argument from going negative. With width 0, d is 0.1, and a distance of
        // 0.075 gives 0.5, stored as about 8191 at full strength.
        const float r = MP_ClampUnit(std::sqrt(1.0f - (dist < d ? dist : d) / d));
        MP_FlattenTable[i] = static_cast<int32_t>(r * 16383.0f * strength);
    }
}

// job.dest is input and output: it must already hold an RGB image, which is raised to the power
// and then replaced, so a second run would work on mixed values. The table weight e for the
// pixel's brightness mixes source and powered value, then the mask m mixes that with the source
// again. With e = m = 8192, source 20000 and powered value 40000, inner is 30000 and the result
// 25000.
void MP_FlattenMixBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const float power = job.exponent;
    const std::size_t w = static_cast<std::size_t>(job.width);
    for (std::size_t i = static_cast<std::size_t>(t.y0) * w; i < static_cast<std::size_t>(t.y1) * w; ++i) {
        const int64_t e = MP_FlattenTable[job.lummap16[i]];
        // The 16-bit mask drops to 14 bits to match the shift by 14; its top value is 16383, so a
        // trace of the source remains.
        const int64_t m = job.effect[i] >> 2;
        for (int c = 0; c < 3; ++c) {
            const int64_t s = job.source[i * 3 + c];
            const float d = static_cast<float>(job.dest[i * 3 + c]) * MP_INV65535;
            const int64_t p = static_cast<int64_t>(65535.0f * std::pow(d, power));
            const int64_t inner = ((16384 - e) * s + e * p) >> 14;
            job.dest[i * 3 + c] = Clamp16((m * inner + (16384 - m) * s) >> 14);
        }
    }
}

// ---- Weighted channels -----------------------------------------------------------

void MP_WeighedRGBStretchTable(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    for (int c = 0; c < 3; ++c) {
        const float lo = job.stretchlow[c], k = job.stretchscale[c];
        // y0..y1 are table entries here, not image rows. With low 0.2 and scale 2, level 0.45 maps
        // to 0.5, and levels below 0.2 or above 0.7 clip.
        for (int i = t.y0; i < t.y1; ++i)
            g_aiCurveTables[c][i] = MP_UnitStore(MP_ClampUnit((static_cast<float>(i) * MP_INV65535 - lo) * k));
    }
}

namespace {

// Per-band histograms of the three channels (3 x 65536 counters per band).
void ChannelHistogramsBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    // This band only adds to its counters and never clears them; the driver zeroes the whole block
    // first.
    unsigned int* hist = job.histograms + static_cast<std::size_t>(t.task_index) * 3 * MP_CURVE_TABLE_SIZE;
    const auto [first, end] = MP_BandValues(t, job.width);
    for (std::size_t i = first; i < end; i += 3) {
        ++hist[job.source[i]];
        ++hist[MP_CURVE_TABLE_SIZE + job.source[i + 1]];
        ++hist[2 * MP_CURVE_TABLE_SIZE + job.source[i + 2]];
    }
}

// Stretch levels of one channel's histogram: low at the largest level whose
// running fraction is at most e, high at the smallest above 1 - e.
void StretchLevels(const unsigned int* hist, float inverseCount, float e, float& low, float& scale)
{
    float lo = 0.0f, hi = 1.0f;
    bool haveHigh = false;
    uint64_t run = 0;
    for (int k = 0; k < MP_CURVE_TABLE_SIZE; ++k) {
        run += hist[k];
        const float f = static_cast<float>(run) * inverseCount;
        // lo keeps moving up while the fraction is within e, whereas hi is fixed at its first hit.
        // For evenly spread levels, e = 0.25 gives about 0.25 and 0.75, so a scale of 2.
        if (f <= e)
            lo = static_cast<float>(k) / 65535.0f;
        if (!haveHigh && f > 1.0f - e) {
            hi = static_cast<float>(k) / 65535.0f;
            haveHigh = true;
        }
    }
    low = lo;
    // A channel that is 0 everywhere leaves lo and hi both at 0; scale 1 then avoids dividing by
    // zero and leaves the channel unchanged.
    scale = hi - lo > 0.0f ? 1.0f / (hi - lo) : 1.0f;
}

}  // namespace

int MP_calcPixelWeighedRGB(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                           MP_Params* params)
{
    return MP_RunColorDriver(width, height, source, dest, params, [&]() -> int {
        const int bands = MP_MT_GetBandCount();
        // The intermediate image of the two-stage form is still taken (the full
        // path no longer writes it): without room for it the run fails.
        auto* image = static_cast<unsigned short*>(MP_Alloc(ImageBytes(width, height)));
        auto* hist = static_cast<unsigned int*>(
            image ? MP_Alloc(static_cast<std::uint64_t>(bands) * 3 * MP_CURVE_TABLE_SIZE * sizeof(unsigned int)) : nullptr);
        // hist is also null when the image allocation failed, so this one test covers both.
        if (!hist) {
            MP_Free(image);
            return -1;
        }
        // Blocks of bands that receive no rows still enter the sum below, so they have to be zero.
        std::memset(hist, 0, static_cast<std::size_t>(bands) * 3 * MP_CURVE_TABLE_SIZE * sizeof(unsigned int));
        MP_FrameBeginJob(width, height, source, dest, params, 3, 4);
        MP_OperatorJob& job = g_OperatorJob;
        const bool full = MP_OperatorNeedsComposition(job, params);
        job.histograms = hist;
        MP_RunPointPass(ChannelHistogramsBand, params, height);
        // The bands' histograms summed into the first.
        for (int b = 1; b < bands; ++b)
            for (std::size_t k = 0; k < 3 * MP_CURVE_TABLE_SIZE; ++k)
                hist[k] += hist[static_cast<std::size_t>(b) * 3 * MP_CURVE_TABLE_SIZE + k];
        const float inverseCount = 1.0f / (static_cast<float>(width) * static_cast<float>(height));
        for (int c = 0; c < 3; ++c) {
            // The clipped share at each end runs from 0.0001 at slider 0 to 0.2501 at slider 1;
            // slider 0.25 gives 0.03135.
            const float e = std::pow(MP_SliderValue(params, c), 1.5f) * 0.25f + 0.0001f;
            StretchLevels(hist + static_cast<std::size_t>(c) * MP_CURVE_TABLE_SIZE, inverseCount, e, job.stretchlow[c],
                          job.stretchscale[c]);
        }
        MP_Free(hist);
        // The record is global and outlives this run, so it must not keep a pointer to the freed
        // counters.
        job.histograms = nullptr;
        // The channels' histograms come from the untouched source, so the three
        // stretches run in one pass, straight into the destination.
        MP_RunTableTask(MP_WeighedRGBStretchTable, params);
        if (full) {
            MP_ReportKernelProgress(0.5f);
            MP_RunOperatorQuietPasses(CurveTablesFinishBand, params, height);
        } else {
            MP_RunPointPass(MP_WeighedRGBStretchBand, params, height);
            MP_ReportKernelProgress(0.5f);
        }
        MP_ReportKernelProgress(1.0f);
        MP_Free(image);
        return 0;
    });
}

// ---- RGB transform -----------------------------------------------------------------

void MP_RGBTransformTable(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    for (int c = 0; c < 3; ++c) {
        const float b = 0.975f * job.rgbblack[c];
        // The driver keeps black at or below white and white at 0.001 or more; with the factor
        // 0.975 that leaves d above zero. Black 0.5 and white 1 give b = 0.4875 and d = 0.5125, so
        // level 0.74375 becomes 0.5 before the exponent.
        const float d = job.rgbwhite[c] - b, g = job.rgbgamma[c];
        for (int i = t.y0; i < t.y1; ++i) {
            const float n = MP_ClampUnit((static_cast<float>(i) * MP_INV65535 - b) / d);
            g_aiCurveTables[c][i] = static_cast<int>(65535.0f * std::pow(n, g));
        }
    }
}

// Each output value depends only on the same source value, and the table entries already lie in
// 0..65535, so the casts lose nothing.
void MP_RGBTransformBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const auto [first, end] = MP_BandValues(t, job.width);
    for (std::size_t i = first; i < end; i += 3) {
        job.dest[i] = static_cast<unsigned short>(g_aiCurveTables[0][job.source[i]]);
        job.dest[i + 1] = static_cast<unsigned short>(g_aiCurveTables[1][job.source[i + 1]]);
        job.dest[i + 2] = static_cast<unsigned short>(g_aiCurveTables[2][job.source[i + 2]]);
    }
}

int MP_calcPixelRGBTransform(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                             MP_Params* params)
{
    return MP_RunColorDriver(width, height, source, dest, params, [&]() -> int {
        // Taken as for the two-stage form, also on the plain path (see WeighedRGB).
        auto* image = static_cast<unsigned short*>(MP_Alloc(ImageBytes(width, height)));
        if (!image) {
            MP_ReportKernelProgress(1.0f);
            return -1;
        }
        MP_FrameBeginJob(width, height, source, dest, params, 9, 10);
        MP_OperatorJob& job = g_OperatorJob;
        for (int c = 0; c < 3; ++c) {
            // Rows 0 to 8 hold black, gamma and white for each channel in turn.
            const float white = MP_SliderValue(params, 3 * c + 2) * 0.999f + 0.001f;
            const float black = MP_SliderValue(params, 3 * c) * 0.999f;
            const float u = 1.0f - 2.0f * MP_SliderValue(params, 3 * c + 1);
            job.rgbwhite[c] = white;
            // Crossed points are pulled apart: white 0.3 with black 0.8 gives black 0.299.
            job.rgbblack[c] = black > white ? white - 0.001f : black;
            // Slider 0 gives exponent 1.99, 0.5 gives 1 and 1 gives 0.01, so it stays positive and
            // the table's power stays within 0..1.
            job.rgbgamma[c] = 1.0f + 0.99f * MP_Sign(u) * std::pow(std::fabs(u), 1.5f);
        }
        MP_RunTableTask(MP_RGBTransformTable, params);
        const bool full = MP_OperatorNeedsComposition(job, params);
        MP_RunOperatorMultiPass(full ? CurveTablesFinishBand : MP_RGBTransformBand, params, height);
        MP_ReportKernelProgress(1.0f);
        MP_Free(image);
        return 0;
    });
}
