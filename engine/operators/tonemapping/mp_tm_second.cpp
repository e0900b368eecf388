// Second-stage tone operators, part one: the shared pieces (step records,
// final blend, progress ranges), the weighted black/white point, histogram
// equalisation and the dynamic brightness curves.

#include "engine/operators/tonemapping/mp_tm_second.h"

#include "engine/operators/color/mp_color.h"
#include "engine/operators/color/mp_color_tone.h"
#include "engine/operators/frame/mp_frame.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_shapes.h"

#include <cmath>
#include <cstring>

// ---- Shared pieces ------------------------------------------------------------------------

unsigned short* MP_TMAllocEffect(int width, int height)
{
    // Three 16-bit values per pixel, with the product formed in 64 bits. The caller owns the
    // buffer and must test it for null.
    return static_cast<unsigned short*>(MP_Alloc(std::uint64_t(width) * std::uint64_t(height) * 6));
}

void MP_TMSetCurve(float* row, const float x[6], const float y[6])
{
    for (int i = 0; i < 6; ++i) {
        // Points are stored as x, y pairs, so row needs room for 12 floats.
        row[2 * i] = x[i];
        row[2 * i + 1] = y[i];
    }
}

void MP_TMSetCurveY(float* row, const float y[6])
{
    const float x[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    MP_TMSetCurve(row, x, y);
}

void MP_TMSetFlatCurve(float* row, float v)
{
    const float y[6] = {v, v, v, v, v, v};
    MP_TMSetCurveY(row, y);
}

void MP_TMStepParams(MP_Params& step, const MP_Params* caller, int layerRow, int geometryRow, float opacity)
{
    // Gives an inner step the caller's settings with its own blending switched off: layer type 0,
    // the given opacity in percent, and no shapes. The caller's record stays untouched, so its
    // blend can still be done once at the end.
    std::memcpy(&step, caller, sizeof step);
    step.p[layerRow][0] = 0.0f;
    step.p[layerRow][1] = opacity;
    std::memset(step.p[geometryRow], 0, sizeof step.p[geometryRow]);
}

bool MP_TMNeedsBlend(const MP_Params* params, int layerRow)
{
    // geometry_needed must be current, so run MP_calcGeometryPrepare for the right row first. An
    // opacity of 100 becomes 1.0 and needs no blend by itself.
    return static_cast<int>(params->p[layerRow][0]) > 0 || params->p[layerRow][1] * 0.01f < 1.0f ||
           params->geometry_needed != 0;
}

void MP_TMFinalBlend(int width, int height, const unsigned short* source, const unsigned short* effect,
                     unsigned short* dest, MP_Params* params, int layerRow, int geometryRow)
{
    // The job record is global and other steps use it too, so it is cleared and filled right
    // before the pass, after the last inner step has run.
    SOperatorJob& job = g_OperatorJob;
    std::memset(static_cast<void*>(&job), 0, sizeof job);
    job.width = width;
    job.height = height;
    job.source = source;
    job.dest = dest;
    job.effect = effect;
    job.layertype = static_cast<int>(params->p[layerRow][0]);
    job.layeropa = params->p[layerRow][1] * 0.01f;
    job.geometryrow = geometryRow;
    MP_RunOperatorQuietPasses(MP_ComposeEffectTask, params, height);
}

void MP_TMFinishEffect(int width, int height, const unsigned short* source, const unsigned short* effect,
                       unsigned short* dest, MP_Params* params, int layerRow, int geometryRow)
{
    // Sets geometry_needed, which the test in the next line reads.
    MP_calcGeometryPrepare(width, height, geometryRow, params);
    // Without a blend the effect is the result. It is copied unless it already lies in dest, where
    // memcpy on overlapping memory would not be allowed.
    if (MP_TMNeedsBlend(params, layerRow))
        MP_TMFinalBlend(width, height, source, effect, dest, params, layerRow, geometryRow);
    else if (effect != dest)
        std::memcpy(dest, effect, std::size_t(width) * std::size_t(height) * 6);
}

namespace {

// Nesting depth of timed steps on this thread. A step that calls other steps is timed once, by the
// outermost level, so its time is not counted twice.
thread_local int t_stepDepth = 0;
// Milliseconds summed on this thread since MP_TMResetStepTime.
thread_local double t_stepMs = 0.0;

}  // namespace

void MP_TMResetStepTime()
{
    t_stepMs = 0.0;
}

double MP_TMGetStepTime()
{
    return t_stepMs;
}

bool MP_TMStepEnter(double* stamp)
{
    // Tests the depth before the increment. An inner level gets false and leaves *stamp unset.
    const bool outer = t_stepDepth++ == 0;
    if (outer)
        *stamp = MP_GetTimestamp();
    return outer;
}

void MP_TMStepLeave(bool outer, double stamp)
{
    // Must be paired with MP_TMStepEnter on the same thread and given what that call returned;
    // stamp is read only if outer is true.
    --t_stepDepth;
    if (outer)
        t_stepMs += MP_GetElapsedMs(stamp);
}

int MP_TMStep(MP_KernelDriverFn* fn, int width, int height, unsigned short* in, unsigned short* out,
              MP_Params* params)
{
    // The two 6 are the source and destination bytes per pixel.
    return MP_TMTimedStep([&] { return fn(width, height, in, out, 6, 6, params); });
}

SProgressRange SProgressRange::Current()
{
    // A snapshot of the globals, so that later Narrow calls start from the full range and not from
    // an already narrowed one.
    return {g_iKernelProgressStep, g_fKernelProgressOffset, g_fKernelProgressScale};
}

void SProgressRange::Report(float fraction) const
{
    MP_ReportProgress(step, offset + fraction * span);
}

void SProgressRange::Narrow(float from, float width) const
{
    // Writes the globals so that the next kernel reports inside one part of this range. With
    // offset 0.2 and span 0.6, Narrow(0.5, 0.5) sets offset 0.5 and scale 0.3.
    g_iKernelProgressStep = step;
    g_fKernelProgressOffset = offset + from * span;
    g_fKernelProgressScale = width * span;
}

// ---- Weighted black and white point ---------------------------------------------------

namespace {

// Bound to the factor 0.125 in MP_TMWeighedLevels: one table per eighth of the rows.
constexpr int kHistogramBands = 8;

int WeighedDriver(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params,
                  bool half)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    // Measures the two levels, maps the image between them, and blends if layer row 1 or shape row
    // 2 asks for it. The lock covers the whole sequence because the steps share the progress
    // globals and g_OperatorJob.
    MP_OperatorLock lock;
    const SProgressRange range = SProgressRange::Current();
    float black = 0.0f, white = 1.0f;
    int rc = MP_TMTimedStep(
        [&] { return MP_TMWeighedLevels(width, height, source, params->p[0][0], &black, &white); });
    if (rc != MP_SUCCESS)
        return rc;
    range.Report(0.5f);
    // The levels go into the caller's params and must be there before the copy `step` is made,
    // because the mapping gets that copy.
    params->lummin = black;
    params->lummax = white;
    MP_calcGeometryPrepare(width, height, 2, params);
    const bool needed = MP_TMNeedsBlend(params, 1);
    // Shapes or a layer type need the full compositing; opacity alone can take the integer mix.
    const bool general = params->geometry_needed != 0 || static_cast<int>(params->p[1][0]) != 0;

    MP_Params step = *params;
    auto map = half ? MP_calcHalfBWPoint : MP_calcPixelbwpoint;
    // Taken only for a blend, which still needs source next to the mapped image; otherwise the
    // mapping writes straight to dest.
    unsigned short* effect = needed ? MP_TMAllocEffect(width, height) : nullptr;
    if (needed && !effect)
        return MP_OUTOFMEMORY;
    rc = MP_TMStep(map, width, height, source, needed ? effect : dest, &step);
    if (rc == MP_SUCCESS && needed) {
        if (general) {
            // The mapping's own run reset the shape state.
            MP_calcGeometryPrepare(width, height, 2, params);
            MP_TMFinalBlend(width, height, source, effect, dest, params, 1, 2);
        } else {
            // Fast variant: (a E + (16384 - a) S) >> 14, a = (int)(opacity * 16384).
            SOperatorJob& job = g_OperatorJob;
            // Clears what an earlier operator left in the shared record, since just the fields for
            // this mix are set.
            std::memset(static_cast<void*>(&job), 0, sizeof job);
            job.width = width;
            job.source = source;
            job.dest = dest;
            job.effect = effect;
            job.layeropa = params->p[1][1] * 0.01f;
            MP_RunOperatorQuietPasses(MP_OpacityMix14Band, params, height);
        }
        rc = MP_FrameAbortCode();
    }
    range.Report(1.0f);
    MP_Free(effect);
    return rc;
}

}  // namespace

int MP_TMWeighedLevels(int width, int height, const unsigned short* image, float spread, float* black,
                       float* white)
{
    // f is the share of values allowed at or below black, 1 - g the share above white, a quarter
    // of f. A spread of 0 gives 0.00005 and 0.0000125; 0.2 gives 0.01005 and about 0.0025.
    float f = spread * spread * 0.25f + 0.00005f;
    f = f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f;
    const float g = 1.0f - 0.25f * f;
    auto* hist = static_cast<unsigned int*>(MP_Alloc(std::uint64_t(kHistogramBands) * MP_CURVE_TABLE_SIZE *
                                                     sizeof(unsigned int)));
    if (!hist)
        return MP_OUTOFMEMORY;
    SOperatorJob job{};
    job.width = width;
    job.source = image;
    job.histograms = hist;
    int start = 0;
    for (int i = 0; i < kHistogramBands; ++i) {
        // Each band starts where the last one ended. A height of 100 gives the ends 12, 25, 37,
        // 50, 62, 75, 87 and 100; the last is set to height outright, so no row is lost to
        // rounding.
        int end = static_cast<int>(static_cast<float>(i + 1) * 0.125f * static_cast<float>(height));
        end = end < height ? end : height;
        if (i == kHistogramBands - 1)
            end = height;
        TaskFuncParams t{};
        t.job = &job;
        t.y0 = start;
        t.y1 = end > start ? end : start;
        t.task_index = i;
        t.task_count = kHistogramBands;
        MP_MT_RunTask(MP_ChannelHistogramBand, &t);
        start = t.y1;
    }
    // The tasks write into hist and read the local job, so both must outlive them, and the sums
    // below need finished tables.
    MP_MT_WaitForTasks();
    // Three values per pixel are counted in one common histogram, so both levels hold for all
    // channels together.
    const double N = 3.0 * double(width) * double(height);
    std::uint64_t cum = 0;
    int lo = -1, hi = -1;
    for (int i = 0; i < MP_CURVE_TABLE_SIZE; ++i) {
        for (int b = 0; b < kHistogramBands; ++b)
            cum += hist[std::size_t(b) * MP_CURVE_TABLE_SIZE + i];
        const double share = double(cum) / N;
        // lo ends as the last level whose share is still within f, hi as the first one whose share
        // exceeds g. If level 0 alone holds more than f, lo stays -1 and black becomes 0. In an
        // image of a million pixels, f = 0.00005 is about 150 of the 3 million values.
        if (share <= double(f))
            lo = i;
        if (hi < 0 && share > double(g))
            hi = i;
    }
    MP_Free(hist);
    *black = lo < 0 ? 0.0f : static_cast<float>(lo) / 65535.0f;
    *white = hi < 0 ? 1.0f : static_cast<float>(hi) / 65535.0f;
    return MP_SUCCESS;
}

int MP_calcPixelWeighedBW(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                          MP_Params* params)
{
    return WeighedDriver(width, height, source, dest, params, false);
}

int MP_calcPixelHalfWeighedBW(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                              MP_Params* params)
{
    return WeighedDriver(width, height, source, dest, params, true);
}

// ---- Histogram equalisation ------------------------------------------------------------

int MP_TMLumHistogram(int width, int height, const unsigned short* image, int step, const MP_Params* params,
                      unsigned int* hist)
{
    std::memset(hist, 0, MP_TM_LUM_BINS * sizeof(unsigned int));
    // Weights as integers with 16383 for 1. A full-scale grey gives 65535 * 16383 >> 16 = 16382,
    // and for weights summing to 1 or less the sum fits an int.
    const int wr = static_cast<int>(params->lumr * 16383.0f), wg = static_cast<int>(params->lumg * 16383.0f),
              wb = static_cast<int>(params->lumb * 16383.0f);
    int samples = 0;
    // Samples every step-th pixel of every step-th row; step must be positive or the loops do not
    // advance.
    for (int y = 0; y < height; y += step) {
        const unsigned short* row = image + std::size_t(y) * std::size_t(width) * 3;
        for (int x = 0; x < width; x += step) {
            const unsigned short* px = row + std::size_t(x) * 3;
            int bin = (wg * px[1] + wb * px[2] + wr * px[0]) >> 16;
            // Guards the table against weights that are negative or add up to more than 1.
            bin = bin < 0 ? 0 : (bin < MP_TM_LUM_BINS ? bin : MP_TM_LUM_BINS - 1);
            ++hist[bin];
            ++samples;
        }
    }
    return samples;
}

int MP_calcPixelHistogramEqualize(int width, int height, unsigned short* source, unsigned short* dest,
                                  int sourceBytes, int destBytes, MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    constexpr int kBins = MP_TM_LUM_BINS;
    unsigned int hist[kBins];
    // A step of 7 looks at about one pixel in 49. The sample count is not needed, as the shares
    // are divided by their own total.
    MP_TMLumHistogram(width, height, source, 7, params, hist);
    // Cumulative shares over the bins 10..16374.
    static float F[kBins];
    double cum = 0.0;
    for (int b = 0; b < kBins; ++b) {
        // Bins outside the range add nothing, so large areas of pure black or white do not bend
        // the curve.
        if (b >= 10 && b <= 16374)
            cum += hist[b];
        F[b] = static_cast<float>(cum);
    }
    // Keeps the division defined when no sample falls into the range; the shares are then 0.
    const float C = F[16374] > 0.001f ? F[16374] : 0.001f;
    auto share = [&](int b) { return F[b] / C; };
    auto clampY = [](float v) { return v < 0.01f ? 0.01f : (v > 0.99f ? 0.99f : v); };
    const float s = params->p[0][0];
    // Moves each inner point from the identity towards the cumulative share at the same
    // brightness; the bins are 0.2, 0.4, 0.6 and 0.8 of the scale. With s = 1 and share(6553) =
    // 0.7 the second point goes from 0.4 to 0.4 + 0.3 * 0.7 = 0.61.
    const float y[6] = {0.0f,
                        clampY(0.2f - (0.2f - share(3276)) * 0.35f * s),
                        clampY(0.4f - (0.4f - share(6553)) * 0.7f * s),
                        clampY(0.6f - (0.6f - share(9830)) * 0.7f * s),
                        clampY(0.8f - (0.8f - share(13107)) * 0.35f * s),
                        1.0f};
    // Overwrites row 0 of the caller's params, including p[0][0], which is why s was read before.
    MP_TMSetCurveY(params->p[0], y);
    params->p[1][0] = std::trunc(params->p[1][0]);
    params->p[1][1] = params->p[1][1] * 0.01f * 100.0f;
    (void)sourceBytes;
    (void)destBytes;
    return MP_TMStep(MP_calcPixelGradationLagrange, width, height, source, dest, params);
}

// ---- Dynamic brightness ------------------------------------------------------------------

namespace {

// The brightness curve of "Intensität" i and "Kompression" k.
void DynamicCurve(float i, float k, float y[6])
{
    // h runs from -1 to 1 for i in 0..1, and c grows with the distance from the middle, so i = 0.5
    // gives the identity whatever k is. c lifts the two lower points and lowers the two upper
    // ones, which flattens the curve. With k = 0, i = 1 gives 0.36, 0.61, 0.79, 0.94 and i = 0
    // gives 0.05, 0.16, 0.34, 0.61.
    const float h = (i - 0.5f) * 2.0f;
    const float c = std::fabs(i - 0.5f) * 2.0f * k;
    const bool dark = h < 0.0f;
    y[0] = 0.0f;
    y[1] = 0.2f + 0.16f * c + (dark ? 0.15f : 0.16f) * h;
    y[2] = 0.4f + 0.08f * c + (dark ? 0.24f : 0.21f) * h;
    y[3] = 0.6f - 0.08f * c + (dark ? 0.26f : 0.19f) * h;
    y[4] = 0.8f - 0.16f * c + (dark ? 0.19f : 0.14f) * h;
    y[5] = 1.0f;
}

// Brightness curve once or twice into the effect image, then the weighted
// black/white point (spread 0) and the final blend of rows 2 and 3.
int DynamicDriver(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params,
                  int curves)
{
    return MP_TMRunWithEffect(width, height, source, dest, params, [&](unsigned short* effect) {
        const SProgressRange range = SProgressRange::Current();
        // The shape test runs on a copy, because the answer is needed now, to choose the target of
        // the last step, while the caller's record is prepared after the steps.
        MP_Params own = *params;
        MP_calcGeometryPrepare(width, height, 3, &own);
        const bool needed = MP_TMNeedsBlend(&own, 2);
        MP_Params step;
        MP_TMStepParams(step, params, 1, 2);
        float y[6];
        DynamicCurve(params->p[0][0], params->p[1][0], y);
        MP_TMSetCurveY(step.p[0], y);
        // Equal parts of the progress range, one per curve pass and one for the black/white point:
        // thirds for two curves.
        const float part = 1.0f / float(curves + 1);
        int rc = MP_SUCCESS;
        for (int k = 0; k < curves && rc == MP_SUCCESS; ++k) {
            // A fresh copy for each pass, so that nothing the operator writes into its params
            // reaches the next pass.
            MP_Params curve = step;
            range.Narrow(part * float(k), part);
            // The first pass reads source; a second one works in place on the effect image.
            rc = MP_TMStep(MP_calcPixelGradationLagrange, width, height, k == 0 ? source : effect, effect, &curve);
        }
        if (rc == MP_SUCCESS) {
            // Rebuilt from the caller, since row 0 held the curve and now has to hold the spread.
            // The levels that the step writes into its params stay in this copy.
            MP_TMStepParams(step, params, 1, 2);
            step.p[0][0] = 0.0f;
            range.Narrow(part * float(curves), part);
            rc = MP_TMStep(MP_calcPixelWeighedBW, width, height, effect, needed ? effect : dest, &step);
        }
        // Moves the offset to the end of the range with no span left, so later reports cannot step
        // back.
        range.Narrow(1.0f, 0.0f);
        if (rc != MP_SUCCESS)
            return rc;
        // Prepared again for row 3, because the steps above made their own shape preparation with
        // row 2.
        MP_calcGeometryPrepare(width, height, 3, params);
        if (needed)
            MP_TMFinalBlend(width, height, source, effect, dest, params, 2, 3);
        return MP_SUCCESS;
    });
}

}  // namespace

int MP_calcPixelDynamicLuminance(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                 MP_Params* params)
{
    return DynamicDriver(width, height, source, dest, params, 1);
}

int MP_calcPixelDoubleDynamicLuminance(int width, int height, unsigned short* source, unsigned short* dest, int,
                                       int, MP_Params* params)
{
    return DynamicDriver(width, height, source, dest, params, 2);
}
