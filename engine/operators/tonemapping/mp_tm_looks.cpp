// Per-pixel looks on the gradation family's machinery: percentile black and
// white point, manual white balance, bleach bypass, Sin City and its inverse,
// colour palette and the two colour spectra.

#include "engine/operators/color/mp_operator_job.h"
#include "engine/operators/color/mp_operator_rows.h"

#include "engine/imaging/mp_spline.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_vector_loop.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>

using namespace oprows;

namespace {

// Tested by each driver before it takes the lock or starts a job. A failed test and a finished run
// both return 0, so the return value does not tell them apart; on failure dest is left untouched.
bool Valid(int width, int height, const unsigned short* source, const unsigned short* dest, const MP_Params* params)
{
    return width > 0 && height > 0 && source && dest && params;
}

// One band task per range of the 65536 table entries, thread count ranges.
void FillTable(TaskFunc task, MP_Params* params)
{
    // The tasks read their settings from g_OperatorJob, so the fields a table depends on must be
    // set before this call. A thread count below 1 is raised to one range, which still covers the
    // whole table.
    TaskFuncParams t{};
    t.params = params;
    t.job = &g_OperatorJob;
    const int n = MP_GetThreadCount();
    MP_MT_RunBands(task, &t, MP_CURVE_TABLE_SIZE, n < 1 ? 1 : n);
}

// Both tasks must give the same look. The choice reads g_OperatorJob, so MP_BeginOperatorJob has
// to come first, and any table the chosen task looks up must already be filled.
void RunComposedOrDirect(TaskFunc compose, TaskFunc direct, MP_Params* params, int height, int progressEvery)
{
    MP_RunOperatorMultiPass(MP_OperatorNeedsComposition(g_OperatorJob, params) ? compose : direct, params, height,
                            progressEvery);
}

// c holds six curve points as interleaved pairs, position then value. The spline call wants the
// six positions first and the six values after them, hence the even indices before the odd ones.
// Just entries first to end are written, so bands can share one table.
inline void FillCurve(float* table, const float* c, int first, int end)
{
    MP_cubicSplineFillTable(first, end, table, c[0], c[2], c[4], c[6], c[8], c[10], c[1], c[3], c[5], c[7], c[9],
                            c[11]);
}

inline unsigned short Unit16(float v)
{
    return Sat16(v * 65535.0f);
}

// ---- Percentile black and white point ----------------------------------------------------

// The levels black, mid and white travel in contrasty[0..2].
inline float PercentileGain(float y, const float* level)
{
    // Returns a factor for the colour, not a new luminance. Multiplied by y it maps black to 0,
    // mid to about 0.5 and white to about 1, along a parabola on each side of mid. The 0.001 terms
    // keep the divisors above zero for black pixels and for levels that coincide.
    const float black = level[0], mid = level[1], white = level[2];
    if (y >= white) {
        // t is simply white - y, so the result stays close to 1 just above white. With white 0.8
        // and y 0.9, t is -0.1, the numerator 0.995 and the gain 0.995 / 0.901, about 1.104.
        const float t = 1.0f - (y - white + 1.0f);
        return ((1.0f - t * t) * 0.5f + 0.5f) / (y + 0.001f);
    }
    if (y >= mid) {
        const float t = 1.0f - (y - mid) / (white - mid + 0.001f);
        return ((1.0f - t * t) * 0.5f + 0.5f) / (y + 0.001f);
    }
    if (y >= black) {
        const float t = (y - black) / (mid - black + 0.001f);
        return t * t * 0.5f / (y + 0.001f);
    }
    return 0.0f;
}

void PercentileComposeTask(TaskFuncParams t)
{
    // One gain for all three channels keeps their ratios, so hue survives the stretch.
    const float* level = static_cast<const SOperatorJob*>(t.job)->contrasty;
    const MP_Params* p = t.params;
    ComposeRows(t, [&](const float s[3], float e[3], size_t) {
        const float g = PercentileGain(s[0] * p->lumr + s[1] * p->lumg + s[2] * p->lumb, level);
        for (int c = 0; c < 3; ++c)
            e[c] = s[c] * g;
    });
}

// First and end pixel of a direct task's band.
inline size_t BandFirst(const TaskFuncParams& t)
{
    // Counts pixels, not components: callers multiply by 3 when they index. Widening before the
    // product keeps large images from overflowing int.
    return size_t(t.y0) * size_t(static_cast<const SOperatorJob*>(t.job)->width);
}

inline size_t BandEnd(const TaskFuncParams& t)
{
    return size_t(t.y1) * size_t(static_cast<const SOperatorJob*>(t.job)->width);
}

// The direct pixel loops below are written for the vectoriser (mp_vector_loop.h).
#define MP_LOOKS_VECTOR_LOOP MP_VECTOR_LOOP

// PercentileGain with the same operations, chosen by selects.
MP_LOOKS_VECTOR_LOOP void PercentilePixels(const unsigned short* in, unsigned short* out, size_t first, size_t end,
                                           float lr, float lg, float lb, const float level[3])
{
    const float black = level[0], mid = level[1], white = level[2];
    // The spans are computed once for the band. The added 0.001 keeps both divisions finite when
    // two levels are equal, as in a flat image.
    const float spanHigh = white - mid + 0.001f, spanLow = mid - black + 0.001f;
    for (size_t k = first; k < end; ++k) {
        const float s[3] = {float(in[3 * k]) * MP_INV65535, float(in[3 * k + 1]) * MP_INV65535,
                            float(in[3 * k + 2]) * MP_INV65535};
        const float y = s[0] * lr + s[1] * lg + s[2] * lb;
        // high includes top, so the white test wins just as it does in PercentileGain's order of
        // ifs. The single | evaluates both sides and leaves no branch in the loop.
        const bool top = y >= white, high = top | (y >= mid);
        // Both variants are computed for every pixel and one is picked afterwards; a change to a
        // formula in PercentileGain has to be repeated here.
        const float tw = 1.0f - (y - white + 1.0f), tm = 1.0f - (y - mid) / spanHigh;
        const float th = top ? tw : tm;
        const float tl = (y - black) / spanLow;
        const float hi = (1.0f - th * th) * 0.5f + 0.5f, lo = tl * tl * 0.5f;
        const float q = (high ? hi : lo) / (y + 0.001f);
        // The | binds tighter than ?:, so the condition reads (high or y >= black). Pixels under
        // the black level get gain 0.
        const float g = high | (y >= black) ? q : 0.0f;
        for (int c = 0; c < 3; ++c) {
            const float v = s[c] * g;
            const float clamped = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
            // The conversion truncates: 0.5 is stored as 32767 and 1.0 as 65535. The clamp before
            // it keeps the value within 16 bits.
            out[3 * k + c] = static_cast<unsigned short>(int(clamped * 65535.0f));
        }
    }
}

void PercentileDirectTask(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const MP_Params* p = t.params;
    PercentilePixels(job.source, job.dest, BandFirst(t), BandEnd(t), p->lumr, p->lumg, p->lumb, job.contrasty);
}

// Luminance histogram in 14-bit fixed point: each band counts its rows on its
// own stack and adds them into the driver's counters.
struct SHistogramJob
{
    const unsigned short* source;
    int width;
    // Luminance weights scaled by 16383, matching the shift by 14 in HistogramTask.
    int64_t w[3];
    // Owned by the driver and shared by all bands, so it is added to atomically.
    uint32_t* counts;
};

void HistogramTask(TaskFuncParams t)
{
    const SHistogramJob& job = *static_cast<const SHistogramJob*>(t.job);
    // Takes 256 KB of stack in every band, which the threads running this task must be able to
    // hold. Counting locally avoids an atomic addition per pixel.
    uint32_t counts[MP_CURVE_TABLE_SIZE];
    std::memset(counts, 0, sizeof counts);
    const size_t first = size_t(t.y0) * size_t(job.width), end = size_t(t.y1) * size_t(job.width);
    for (size_t i = first; i < end; ++i) {
        const unsigned short* px = job.source + i * 3;
        // The weights are scaled by 16383 but the shift divides by 16384, so with weights adding
        // up to 1 a white pixel lands at 65531 at most, not at 65535.
        const int64_t l = (job.w[0] * px[0] + job.w[1] * px[1] + job.w[2] * px[2]) >> 14;
        // The clamp keeps the index inside the table when weights are negative or add up to more
        // than 1.
        ++counts[l < 0 ? 0 : (l > 65535 ? 65535 : l)];
    }
    // Relaxed order is enough because just the totals matter, not which band adds first. Empty
    // levels are skipped to save atomic operations.
    for (int i = 0; i < MP_CURVE_TABLE_SIZE; ++i)
        if (counts[i])
            std::atomic_ref<uint32_t>(job.counts[i]).fetch_add(counts[i], std::memory_order_relaxed);
}

// First level whose cumulative count reaches the threshold, else the fallback.
int PercentileLevel(const uint32_t* cumulative, uint32_t threshold, int fallback)
{
    // Expects counts already summed up from level 0. A threshold of 0 returns level 0 at once,
    // even when no pixel is black.
    for (int i = 0; i < MP_CURVE_TABLE_SIZE; ++i)
        if (cumulative[i] >= threshold)
            return i;
    return fallback;
}

// ---- Manual white balance ----------------------------------------------------------------

// Gains from the picked colour; the composing task divides the sum by 3, the
// direct task multiplies it by 0.33333.
inline void WhiteBalanceGains(const float col[3], bool divide, float g[3])
{
    // Each gain is the square of 1 plus the mean minus the channel, so a channel above the mean is
    // lowered and one below it raised. A picked (0.5, 0.4, 0.3) has mean 0.4 and gives about 0.81,
    // 1.0 and 1.21; a grey gives about 1 throughout. Replacing one mean formula by the other would
    // shift results of that path slightly.
    const float sum = col[0] + col[1] + col[2];
    const float m = (divide ? sum / 3.0f : sum * 0.33333f) + 1.0f;
    for (int c = 0; c < 3; ++c)
        g[c] = (m - col[c]) * (m - col[c]);
}

void WhiteBalanceComposeTask(TaskFuncParams t)
{
    float g[3];
    WhiteBalanceGains(static_cast<const SOperatorJob*>(t.job)->tonecolor, true, g);
    ComposeRows(t, [&](const float s[3], float e[3], size_t) {
        for (int c = 0; c < 3; ++c)
            e[c] = s[c] * g[c];
    });
}

// Result of each 16-bit level per channel in g_aiCurveTables.
void WhiteBalanceTableTask(TaskFuncParams t)
{
    // Every band derives the same gains from tonecolor, so the job must hold the picked colour
    // before the table is filled.
    float g[3];
    WhiteBalanceGains(static_cast<const SOperatorJob*>(t.job)->tonecolor, false, g);
    // A table works because each output channel depends on its own input channel alone. Entries
    // are clamped to 0..65535, so the narrowing cast in WhiteBalanceDirectTask loses nothing.
    for (int c = 0; c < 3; ++c)
        for (int i = t.y0; i < t.y1; ++i)
            g_aiCurveTables[c][i] = int(MP_ClampF(float(i) * MP_INV65535 * g[c], 0.0f, 1.0f) * 65535.0f);
}

void WhiteBalanceDirectTask(TaskFuncParams t)
{
    DirectRows(t, [](const unsigned short* in, unsigned short* out) {
        out[0] = static_cast<unsigned short>(g_aiCurveTables[0][in[0]]);
        out[1] = static_cast<unsigned short>(g_aiCurveTables[1][in[1]]);
        out[2] = static_cast<unsigned short>(g_aiCurveTables[2][in[2]]);
    });
}

// ---- Bleach bypass -------------------------------------------------------------------------

void BleachTableTask(TaskFuncParams t)
{
    // contrasty holds the six curve values here, not the percentile levels; the operators reuse
    // the field for different data.
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const float* k = job.contrasty;
    MP_cubicSplineFillTable(t.y0, t.y1, g_afCurveTable, MP_SPLINE_FIRST_KNOT, 0.2f, 0.4f, 0.6f, 0.8f,
                            MP_SPLINE_LAST_KNOT, k[0], k[1], k[2], k[3], k[4], k[5]);
    // Turns the curve into a gain by dividing each value by its own normalised level, so that gain
    // times luminance gives the curve back. A curve value of 0.7 at level 0.5 becomes 1.4. Entry 0
    // is divided as if it were level 1, which avoids a division by zero.
    for (int i = t.y0; i < t.y1; ++i)
        g_afCurveTable[i] /= float(i == 0 ? 1 : i) * MP_INV65535;
    // The second table is the user's curve over luminance, read later as the weight between the
    // source colour and the bleached one.
    FillCurve(g_afCurveTable2, t.params->p[2], t.y0, t.y1);
}

void BleachComposeTask(TaskFuncParams t)
{
    const float keep = static_cast<const SOperatorJob*>(t.job)->colorkeep;
    const MP_Params* p = t.params;
    ComposeRows(t, [&](const float s[3], float e[3], size_t) {
        // Both tables are read at the pixel's luminance, so the three channels share one gain and
        // one blend weight.
        const int i = LumIndex(s, nullptr, p);
        const float g = g_afCurveTable[i], w = g_afCurveTable2[i];
        float c1[3];
        for (int c = 0; c < 3; ++c)
            c1[c] = MP_MinF(g * s[c], 1.0f);
        // f is the grey part of the bleached colour. With keep 0.25, a c1 of (0.8, 0.4, 0.4) and
        // luminance 0.5, f is 0.375 and the mix gives (0.575, 0.475, 0.475): the same luminance
        // with a quarter of the colour difference.
        const float f = (c1[0] * p->lumr + c1[1] * p->lumg + c1[2] * p->lumb) * (1.0f - keep);
        for (int c = 0; c < 3; ++c)
            e[c] = (1.0f - w) * s[c] + w * (c1[c] * keep + f);
    });
}

MP_LOOKS_VECTOR_LOOP void BleachPixels(const unsigned short* in, unsigned short* out, size_t first, size_t end,
                                       float lr, float lg, float lb, float keep)
{
    // Works in 0..65535 instead of 0..1. The gain is a ratio and needs no rescaling; just the
    // upper limit changes from 1 to 65535. The steps otherwise mirror BleachComposeTask and should
    // be changed together with it.
    const float drop = 1.0f - keep;
    for (size_t k = first; k < end; ++k) {
        const float v[3] = {float(in[3 * k]), float(in[3 * k + 1]), float(in[3 * k + 2])};
        const int l = int(v[0] * lr + v[1] * lg + v[2] * lb);
        const int i = l < 0 ? 0 : (l > 65535 ? 65535 : l);
        const float g = g_afCurveTable[i], w = g_afCurveTable2[i];
        float c1[3];
        for (int c = 0; c < 3; ++c) {
            const float a = g * v[c];
            c1[c] = a <= 65535.0f ? a : 65535.0f;
        }
        const float f = (c1[0] * lr + c1[1] * lg + c1[2] * lb) * drop;
        for (int c = 0; c < 3; ++c) {
            const float o = (1.0f - w) * v[c] + w * (c1[c] * keep + f);
            // The range is tested on the float, before the conversion, because converting a float
            // that does not fit in an int is undefined.
            out[3 * k + c] = static_cast<unsigned short>(o < 65535.0f ? (o > 0.0f ? int(o) : 0) : 65535);
        }
    }
}

void BleachDirectTask(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const MP_Params* p = t.params;
    BleachPixels(job.source, job.dest, BandFirst(t), BandEnd(t), p->lumr, p->lumg, p->lumb, job.colorkeep);
}

// ---- Sin City --------------------------------------------------------------------------------

inline float SinCityColourCurve(int i, const SOperatorJob& job)
{
    // With the exponent 3 and scale 1 / ln(2)^3 set by RunSinCity, this runs from 0 at level 0 to
    // 1 at level 65535 and sags in between: a normalised 0.5 gives about 0.2.
    return std::pow(std::log(1.0f + float(i) * MP_INV65535), job.curveexponent) * job.curvescale;
}

// Luminance curve, colour curve and, in g_afCurveTable3, the colour curve
// read by each 16-bit level through its normalised value.
void SinCityTableTask(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    FillCurve(g_afCurveTable, t.params->p[0], t.y0, t.y1);
    for (int i = t.y0; i < t.y1; ++i) {
        g_afCurveTable2[i] = SinCityColourCurve(i, job);
        // Going to float and back can land just under i and truncate to the level below. Storing
        // the curve at that index lets the direct loop look up by raw level and still read the
        // entry the composing task reads.
        g_afCurveTable3[i] = SinCityColourCurve(ClampIndex(int(float(i) * MP_INV65535 * 65535.0f)), job);
    }
}

// The look of normalised colour s: boosted colour k and grey value y mixed
// by the distance of its direction from the tone direction.
// The colour curve at each channel: c[k] = g_afCurveTable2[s[k] * 65535].
template <bool Inverse>
inline void SinCityPixel(const float s[3], const float c[3], const float tone[3], const MP_Params* p, float e[3])
{
    // The offset keeps the length above zero for black. ToneDirection adds the same amount, so a
    // pixel equal to the tone colour gets distance 0 up to rounding.
    const float u[3] = {s[0] + 0.001f, s[1] + 0.001f, s[2] + 0.001f};
    const float n = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    const float d = (std::fabs(tone[0] - u[0] / n) + std::fabs(tone[1] - u[1] / n) + std::fabs(tone[2] - u[2] / n)) *
                    0.333333f;
    const float cr = c[0], cg = c[1], cb = c[2];
    const float sum = cr + cg + cb;
    // Rescales the curved channels to the source's channel sum, which widens the differences
    // between channels but keeps the brightness until the limit of 1 cuts in. (0.5, 0.25, 0.25)
    // curves to about (0.2, 0.033, 0.033), m is about 3.75 and k about (0.75, 0.125, 0.125). Black
    // has sum 0 and takes m = 1.
    const float m = sum > 0.0f ? (s[0] + s[1] + s[2]) / sum : 1.0f;
    const float k[3] = {MP_MinF(cr * m, 1.0f), MP_MinF(cg * m, 1.0f), MP_MinF(cb * m, 1.0f)};
    const float y = g_afCurveTable[LumIndex(s, nullptr, p)];
    float wk, wy;
    if (Inverse) {
        // For distances up to 1/6, kk is 0 and the pixel turns fully grey; further away the colour
        // returns. At d = 0.5, kk is 0.4, the grey weight 0.6^4, about 0.13, and the colour weight
        // about 0.87.
        const float kk = MP_MaxF(0.0f, d * 1.2f - 0.2f);
        const float q = (1.0f - kk) * (1.0f - kk);
        wy = q * q;
        wk = 1.0f - wy;
    } else {
        const float q = (1.0f - d) * (1.0f - d);
        // The colour weight is (1 - d)^8, so colour fades quickly away from the tone: 1 at d = 0,
        // about 0.43 at 0.1 and about 0.004 at 0.5.
        wk = q * q * (q * q);
        wy = 1.0f - wk;
    }
    for (int c = 0; c < 3; ++c)
        e[c] = wk * k[c] + wy * y;
}

inline void ToneDirection(const SOperatorJob& job, float tone[3])
{
    // The offset also gives a black tone colour a length that can be normalised.
    tone[0] = job.tonecolor[0] + 0.001f;
    tone[1] = job.tonecolor[1] + 0.001f;
    tone[2] = job.tonecolor[2] + 0.001f;
    MP_Normalize3(tone);
}

template <bool Inverse>
void SinCityComposeTask(TaskFuncParams t)
{
    float tone[3];
    ToneDirection(*static_cast<const SOperatorJob*>(t.job), tone);
    const MP_Params* p = t.params;
    ComposeRows(t, [&](const float s[3], float e[3], size_t) {
        // Reads g_afCurveTable2 by normalised value, whereas the direct loop reads g_afCurveTable3
        // by raw level; SinCityTableTask fills both so that they agree.
        const float c[3] = {g_afCurveTable2[ClampIndex(int(s[0] * 65535.0f))],
                            g_afCurveTable2[ClampIndex(int(s[1] * 65535.0f))],
                            g_afCurveTable2[ClampIndex(int(s[2] * 65535.0f))]};
        SinCityPixel<Inverse>(s, c, tone, p, e);
    });
}

// SinCityPixel over pixels [first, end) in runs: the normalised colours, their
// colour curve and the lengths of the offset colours, the square roots (not
// vectorised: errno), then the look.
template <bool Inverse>
MP_LOOKS_VECTOR_LOOP void SinCityPixels(const unsigned short* in, unsigned short* out, size_t first, size_t end,
                                        const float tone[3], const float lum[3])
{
    // The buffers for one run take about 7 KB of stack. Nothing is carried from one run to the
    // next, so the length affects speed and stack use, not the result.
    constexpr size_t kRun = 256;
    float unit[3][kRun], curve[3][kRun], length[kRun];
    const float t0 = tone[0], t1 = tone[1], t2 = tone[2], lr = lum[0], lg = lum[1], lb = lum[2];
    for (size_t run = first; run < end; run += kRun) {
        // The last run may be shorter than kRun.
        const size_t n = end - run < kRun ? end - run : kRun;
        const unsigned short* src = in + 3 * run;
        unsigned short* dst = out + 3 * run;
        for (size_t j = 0; j < n; ++j) {
            float u[3];
            for (int c = 0; c < 3; ++c) {
                const int level = src[3 * j + c];
                unit[c][j] = float(level) * MP_INV65535;
                curve[c][j] = g_afCurveTable3[level];
                u[c] = unit[c][j] + 0.001f;
            }
            // Holds the squared length until the next loop replaces it by its root.
            length[j] = u[0] * u[0] + u[1] * u[1] + u[2] * u[2];
        }
        for (size_t j = 0; j < n; ++j)
            length[j] = __builtin_sqrtf(length[j]);
        for (size_t j = 0; j < n; ++j) {
            const float s[3] = {unit[0][j], unit[1][j], unit[2][j]};
            const float u[3] = {s[0] + 0.001f, s[1] + 0.001f, s[2] + 0.001f};
            const float len = length[j];
            const float d = (__builtin_fabsf(t0 - u[0] / len) + __builtin_fabsf(t1 - u[1] / len) +
                             __builtin_fabsf(t2 - u[2] / len)) *
                            0.333333f;
            const float cr = curve[0][j], cg = curve[1][j], cb = curve[2][j];
            const float sum = cr + cg + cb;
            // Computed before the test so that the loop has no branch. For black the division by a
            // zero sum is not finite, and the select on the next line discards it.
            const float ratio = (s[0] + s[1] + s[2]) / sum;
            const float m = sum > 0.0f ? ratio : 1.0f;
            const float k[3] = {cr * m, cg * m, cb * m};
            // The luminance index is worked out inline with the same clamp to the table's ends as
            // in the other pixel loops.
            const int l = int((s[0] * lr + s[1] * lg + s[2] * lb) * 65535.0f);
            const float y = g_afCurveTable[l < 0 ? 0 : (l > 65535 ? 65535 : l)];
            const float x = d * 1.2f - 0.2f;
            const float kk = 0.0f >= x ? 0.0f : x;
            const float qi = (1.0f - kk) * (1.0f - kk), q = (1.0f - d) * (1.0f - d);
            const float wyi = qi * qi, wk = q * q * (q * q);
            // Inverse is a template constant, so each instance settles on one pair of weights. In
            // both cases they add up to 1.
            const float wkUsed = Inverse ? 1.0f - wyi : wk, wyUsed = Inverse ? wyi : 1.0f - wk;
            for (int c = 0; c < 3; ++c) {
                // Applies the limit of 1 that SinCityPixel puts on k itself.
                const float kc = k[c] <= 1.0f ? k[c] : 1.0f;
                dst[3 * j + c] = static_cast<unsigned short>(int((wkUsed * kc + wyUsed * y) * 65535.0f));
            }
        }
    }
}

template <bool Inverse>
void SinCityDirectTask(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    float tone[3];
    ToneDirection(job, tone);
    const float lum[3] = {t.params->lumr, t.params->lumg, t.params->lumb};
    SinCityPixels<Inverse>(job.source, job.dest, BandFirst(t), BandEnd(t), tone, lum);
}

template <bool Inverse>
int RunSinCity(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params)
{
    if (!Valid(width, height, source, dest, params))
        return 0;
    // Held until return, because g_OperatorJob and the curve tables are globals shared by the
    // operators. Releasing it before the pixel pass would let another call overwrite them in
    // mid-run.
    MP_OperatorLock lock;
    MP_BeginOperatorJob(width, height, source, dest, params, 2, 3);
    SOperatorJob& job = g_OperatorJob;
    // The exponent and scale must be in the job before FillTable, since SinCityTableTask reads
    // both.
    job.curveexponent = 3.0f;
    const double ln2 = std::log(2.0);
    job.curvescale = 1.0f / float(ln2 * ln2 * ln2);
    // The tone colour sits in elements 2 to 4 of the second parameter row.
    for (int c = 0; c < 3; ++c)
        job.tonecolor[c] = params->p[1][2 + c];
    FillTable(SinCityTableTask, params);
    RunComposedOrDirect(SinCityComposeTask<Inverse>, SinCityDirectTask<Inverse>, params, height, 8);
    return 0;
}

// ---- Colour palette and spectra -----------------------------------------------------------------

enum EColourKind { eCK_PALETTE, eCK_SPECTRUM, eCK_EXTENDED };

// RGB directions of any length; SColourWeights normalises them before use. The plain spectrum
// shares this table with the palette, while the extended one has its own.
constexpr float kPaletteDirections[8][3] = {{1, 0.01f, 0.01f}, {1, 0.5f, 0.01f}, {1, 1, 0.01f},
                                            {0.01f, 1, 0.01f}, {0.01f, 1, 1},    {0.01f, 0.01f, 1},
                                            {1, 0.01f, 1},     {1, 0.05f, 0.5f}};
constexpr float kExtendedDirections[8][3] = {{1, 0.25f, 0.01f}, {1, 0.75f, 0.01f}, {0.5f, 1, 0.01f},
                                             {0.01f, 1, 0.5f},  {0.01f, 0.5f, 1},  {0.51f, 0.01f, 1},
                                             {1, 0.01f, 0.75f}, {1, 0.05f, 0.25f}};
// A higher exponent narrows the range of hues a reference acts on: a closeness of 0.9 still counts
// 0.81 at exponent 2 but about 0.28 at 12. These apply to the palette; both spectra use 7.
constexpr int kPaletteExponents[8] = {4, 12, 12, 3, 7, 2, 12, 12};

// Reference directions and exponents of one band; references whose weight
// is 0 add nothing and are left out.
struct SColourWeights
{
    // The arrays are packed: entries 0 to count - 1 are set and the rest stay uninitialised, so
    // loops must stop at count.
    float dir[8][3];
    float k[8];
    int exponent[8];
    int count = 0;

    SColourWeights(int kind, const SOperatorJob& job)
    {
        const float(*src)[3] = kind == eCK_EXTENDED ? kExtendedDirections : kPaletteDirections;
        for (int j = 0; j < 8; ++j) {
            // The exact comparison works because a setting of 0.5 becomes 0.5 * 2 - 1, which is
            // exactly 0.
            if (job.colorweight[j] == 0.0f)
                continue;
            for (int c = 0; c < 3; ++c)
                dir[count][c] = src[j][c];
            MP_Normalize3(dir[count]);
            k[count] = job.colorweight[j];
            exponent[count] = kind == eCK_PALETTE ? kPaletteExponents[j] : 7;
            ++count;
        }
    }

    // I = sum of k_j * a_j^n_j over the references.
    float Weight(const float s[3]) const
    {
        if (count == 0)
            return 0.0f;
        // Dividing by the length leaves just the direction, so the weight depends on the colour
        // and hardly on its brightness, apart from the small offset.
        float u[3] = {s[0] + 0.001f, s[1] + 0.001f, s[2] + 0.001f};
        const float n = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
        u[0] /= n;
        u[1] /= n;
        u[2] /= n;
        float sum = 0.0f;
        for (int j = 0; j < count; ++j) {
            // a is 1 when the directions agree and falls with their summed difference. Pure red
            // against pure green differs by 2, which leaves a at about 0.33.
            const float a = 1.0f - (std::fabs(u[0] - dir[j][0]) + std::fabs(u[1] - dir[j][1]) +
                                    std::fabs(u[2] - dir[j][2])) *
                                       0.3333f;
            float pw = a;
            // Starts from a and multiplies exponent - 1 more times, so exponents have to be at
            // least 1.
            for (int i = 1; i < exponent[j]; ++i)
                pw *= a;
            // k may be negative, in which case the reference lowers the saturation of nearby hues.
            sum += k[j] * pw;
        }
        return sum;
    }
};

// The lower limit is 0.001 rather than 0. SpectrumPixel applies the same limits to lightness.
inline float ClampSaturation(float v)
{
    return v > 1.0f ? 1.0f : (v < 0.001f ? 0.001f : v);
}

inline void PalettePixel(const float s[3], float weight, float e[3])
{
    // Converts to hue, saturation and value, changes the saturation alone and converts back, so
    // the largest channel keeps its value.
    const float v = MP_MaxF(MP_MaxF(s[0], s[1]), s[2]);
    // Black leaves early because the saturation divides by v.
    if (!(v > 0.0f)) {
        e[0] = e[1] = e[2] = 0.0f;
        return;
    }
    float delta = v - MP_MinF(MP_MinF(s[0], s[1]), s[2]);
    // A grey has no spread; 0.001 avoids 0 / 0 and gives it hue 0 with a very small saturation.
    if (delta <= 0.0f)
        delta = 0.001f;
    const float sat = delta / v;
    // Hue sector and components by selects: hues of a photograph change from
    // pixel to pixel and branches on them would mispredict.
    const bool redMax = s[0] == v, greenMax = !redMax && s[1] == v;
    // Hue comes from the difference of the two other channels. For (0.2, 0.6, 0.4) green is
    // largest, num is 0.2 and delta 0.4, so h is (0.5 + 2) * 60 = 150 degrees. A negative hue,
    // possible with red largest, is wrapped by 360.
    const float num = redMax ? s[1] - s[2] : (greenMax ? s[2] - s[0] : s[0] - s[1]);
    const float h0 = num / delta;
    float h = redMax ? h0 : h0 + (greenMax ? 2.0f : 4.0f);
    h *= 60.0f;
    h = h < 0.0f ? h + 360.0f : h;
    // The root makes the change relatively strong for pale colours: saturation 0.25 with weight
    // 0.5 becomes 0.5. A weight of -0.5 would take it to 0, which the clamp lifts to 0.001.
    const float s1 = ClampSaturation(sat + (weight == 0.0f ? 0.0f : std::sqrt(sat) * weight));
    const float h6 = h / 60.0f;
    // h6 >= 0 here (delta > 0, h >= 0), so truncation is the floor.
    const int i = int(h6);
    const float f = h6 - float(i);
    const float p = (1.0f - s1) * v, q = (1.0f - f * s1) * v, tt = (1.0f - (1.0f - f) * s1) * v;
    // A tiny negative hue plus 360 can round to exactly 360, which gives sector 6. Such a pixel
    // keeps its source colour.
    if (i > 5) {
        e[0] = s[0], e[1] = s[1], e[2] = s[2];
        return;
    }
    // Each sector gives one channel v, one the low value p and one the ramp q or tt. At 150
    // degrees the sector is 2 and f is 0.5; with the saturation unchanged, (p, v, tt) is (0.2,
    // 0.6, 0.4) again.
    e[0] = i == 0 || i == 5 ? v : (i == 1 ? q : (i == 4 ? tt : p));
    e[1] = i == 1 || i == 2 ? v : (i == 0 ? tt : (i == 3 ? q : p));
    e[2] = i == 3 || i == 4 ? v : (i == 2 ? tt : (i == 5 ? q : p));
}

inline void SpectrumPixel(const float s[3], float weight, float e[3])
{
    float h, sat, l;
    MP_RGBtoHSL(s[0], s[1], s[2], &h, &sat, &l);
    const float s1 = ClampSaturation(sat + std::sqrt(sat) * weight);
    // d2 * d2 is the fourth power of the distance from middle lightness, scaled to reach 1 at
    // black and white. Middle tones therefore shift most: lightness 0.5 with weight 0.5 drops to
    // 0.25, while the ends take no shift from the weight.
    const float d2 = (std::fabs(l - 0.5f) * 2.0f) * (std::fabs(l - 0.5f) * 2.0f);
    const float l1 = ClampSaturation(l + (1.0f - d2 * d2) * weight * -0.5f);
    MP_HSLtoRGB(h, s1, l1, &e[0], &e[1], &e[2]);
}

template <int Kind>
inline void ColourPixel(const SColourWeights& cw, const float s[3], float e[3])
{
    if (Kind == eCK_PALETTE)
        PalettePixel(s, cw.Weight(s), e);
    else
        SpectrumPixel(s, cw.Weight(s), e);
}

template <int Kind>
void ColourComposeTask(TaskFuncParams t)
{
    // Built once per band, so skipping and normalising the references costs nothing per pixel.
    const SColourWeights cw(Kind, *static_cast<const SOperatorJob*>(t.job));
    ComposeRows(t, [&](const float s[3], float e[3], size_t) { ColourPixel<Kind>(cw, s, e); });
}

// PalettePixel at weight 0 (no reference weighted) over pixels [first, end),
// stored as the direct task stores.
MP_LOOKS_VECTOR_LOOP void PaletteUnweightedPixels(const unsigned short* in, unsigned short* out, size_t first,
                                                  size_t end)
{
    for (size_t k = first; k < end; ++k) {
        const float s[3] = {float(in[3 * k]) * MP_INV65535, float(in[3 * k + 1]) * MP_INV65535,
                            float(in[3 * k + 2]) * MP_INV65535};
        // Restates PalettePixel with one form of arithmetic for every pixel and no early return.
        // The two must stay in step, or an image would change abruptly when the last weight
        // reaches 0.
        const float max01 = s[0] >= s[1] ? s[0] : s[1], min01 = s[0] <= s[1] ? s[0] : s[1];
        const float v = max01 >= s[2] ? max01 : s[2], lowest = min01 <= s[2] ? min01 : s[2];
        const float spread = v - lowest;
        const float delta = spread <= 0.0f ? 0.001f : spread;
        // For black this divides by zero; the pixel's result is replaced by 0 through the black
        // flag further down.
        const float sat = delta / v;
        const bool redMax = s[0] == v, greenMax = !redMax & (s[1] == v);
        const float numOther = greenMax ? s[2] - s[0] : s[0] - s[1];
        const float num = redMax ? s[1] - s[2] : numOther;
        const float h0 = num / delta;
        float h = redMax ? h0 : h0 + (greenMax ? 2.0f : 4.0f);
        h *= 60.0f;
        h = h < 0.0f ? h + 360.0f : h;
        // ClampSaturation(sat + 0) in two-way selects (the vectoriser takes no others).
        const float sw = sat + 0.0f;
        const float raised = sw < 0.001f ? 0.001f : sw;
        const float s1 = sw > 1.0f ? 1.0f : raised;
        const float h6 = h / 60.0f;
        const int i = int(h6);
        const float f = h6 - float(i);
        const float p = (1.0f - s1) * v, q = (1.0f - f * s1) * v, tt = (1.0f - (1.0f - f) * s1) * v;
        // The nested choices of PalettePixel are split into chains of two-way selects, one chain
        // per output channel.
        const float a0 = i == 4 ? tt : p, b0 = i == 1 ? q : a0;
        const float a1 = i == 3 ? q : p, b1 = i == 0 ? tt : a1;
        const float a2 = i == 5 ? q : p, b2 = i == 2 ? tt : a2;
        const float e[3] = {(i == 0) | (i == 5) ? v : b0, (i == 1) | (i == 2) ? v : b1,
                            (i == 3) | (i == 4) ? v : b2};
        const bool black = !(v > 0.0f);
        for (int c = 0; c < 3; ++c) {
            // Sector 6 keeps the source colour here as well, and the black test is applied last so
            // that it overrides everything else.
            const float picked = i > 5 ? s[c] : e[c];
            const float o = (black ? 0.0f : picked) * 65535.0f;
            const int low = o > 0.0f ? int(o) : 0;
            out[3 * k + c] = static_cast<unsigned short>(o < 65535.0f ? low : 65535);
        }
    }
}

template <int Kind>
void ColourDirectTask(TaskFuncParams t)
{
    const SColourWeights cw(Kind, *static_cast<const SOperatorJob*>(t.job));
    // With no reference in use, Weight returns 0 for every pixel, so the loop without weights
    // gives the palette's result. The spectra stay on the general path.
    if (Kind == eCK_PALETTE && cw.count == 0) {
        const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
        PaletteUnweightedPixels(job.source, job.dest, BandFirst(t), BandEnd(t));
        return;
    }
    DirectRows(t, [&](const unsigned short* in, unsigned short* out) {
        const float s[3] = {float(in[0]) * MP_INV65535, float(in[1]) * MP_INV65535, float(in[2]) * MP_INV65535};
        float e[3];
        ColourPixel<Kind>(cw, s, e);
        out[0] = Unit16(e[0]);
        out[1] = Unit16(e[1]);
        out[2] = Unit16(e[2]);
    });
}

template <int Kind>
int RunColourWeights(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params)
{
    if (!Valid(width, height, source, dest, params))
        return 0;
    MP_OperatorLock lock;
    MP_BeginOperatorJob(width, height, source, dest, params, 8, 9);
    // Maps settings of 0..1 to weights of -1..1, with 0.5 neutral. The tasks build SColourWeights
    // from these values, so they must be set before the run; no curve table is needed.
    for (int j = 0; j < 8; ++j)
        g_OperatorJob.colorweight[j] = params->p[j][0] * 2.0f - 1.0f;
    RunComposedOrDirect(ColourComposeTask<Kind>, ColourDirectTask<Kind>, params, height, 4);
    return 0;
}

}  // namespace

// ---- Drivers ---------------------------------------------------------------------------------------

int MP_calcPixelpercentbwpoint(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                               MP_Params* params)
{
    if (!Valid(width, height, source, dest, params))
        return 0;
    MP_OperatorLock lock;
    MP_BeginOperatorJob(width, height, source, dest, params, 3, 4);

    // Luminance histogram (weights times 16383), made cumulative.
    uint32_t counts[MP_CURVE_TABLE_SIZE];
    // Another 256 KB of stack, this time on the calling thread. The bands add to these counters,
    // so they must start at zero.
    std::memset(counts, 0, sizeof counts);
    SHistogramJob histogram{source, width,
                            {int(params->lumr * 16383.0f), int(params->lumg * 16383.0f),
                             int(params->lumb * 16383.0f)},
                            counts};
    TaskFuncParams ht{};
    ht.job = &histogram;
    MP_MT_RunBands(HistogramTask, &ht, height, MP_MT_GetBandCount());
    // Afterwards entry i counts the pixels at level i or darker, and the last entry equals the
    // pixel count.
    for (int i = 1; i < MP_CURVE_TABLE_SIZE; ++i)
        counts[i] += counts[i - 1];
    const size_t n = size_t(width) * size_t(height);

    // For settings of 0..1 the three fractions keep to separate ranges: black 0 to 0.33, mid 0.335
    // to 0.665 and white 0.67 to 1. This keeps the levels in rising order, on which
    // PercentileGain's tests rely. A higher mid setting lowers its fraction; 0.5 gives 0.5.
    const float fs = 0.33f * std::pow(params->p[0][0], 4.0f);
    const float fm = 0.33f * (1.0f - params->p[1][0]) + 0.335f;
    const float fh = 0.33f * std::pow(params->p[2][0], 0.25f) + 0.67f;
    const float u = float(n);
    float* level = g_OperatorJob.contrasty;
    // The fallbacks apply when a threshold exceeds the pixel count, which can happen at a white
    // fraction of 1 if a large count rounds up as a float. Levels are divided by 65536, so level
    // 32768 becomes 0.5.
    level[0] = float(PercentileLevel(counts, uint32_t(int(u * fs)), 0)) / 65536.0f;
    level[1] = float(PercentileLevel(counts, uint32_t(int(u * fm)), 32767)) / 65536.0f;
    level[2] = float(PercentileLevel(counts, uint32_t(int(u * fh)), 65535)) / 65536.0f;

    TaskFuncParams t{};
    t.params = params;
    t.job = &g_OperatorJob;
    // Must come after the levels are stored, since both tasks read them from the job.
    const TaskFunc task =
        MP_OperatorNeedsComposition(g_OperatorJob, params) ? PercentileComposeTask : PercentileDirectTask;
    MP_MT_RunBands(task, &t, height, MP_MT_GetBandCount());
    return 0;
}

int MP_calcPixelWhitebalance(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                             MP_Params* params)
{
    if (!Valid(width, height, source, dest, params))
        return 0;
    MP_OperatorLock lock;
    MP_BeginOperatorJob(width, height, source, dest, params, 1, 2);
    for (int c = 0; c < 3; ++c)
        g_OperatorJob.tonecolor[c] = params->p[0][2 + c];
    // The composing task works from the gains directly, so the tables are filled just for the
    // direct task. This test has to match the one inside RunComposedOrDirect, or the direct task
    // would read tables filled for another job.
    if (!MP_OperatorNeedsComposition(g_OperatorJob, params))
        MP_RunTableTask(WhiteBalanceTableTask, params);
    RunComposedOrDirect(WhiteBalanceComposeTask, WhiteBalanceDirectTask, params, height, 8);
    return 0;
}

int MP_calcPixelBleachBypass(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                             MP_Params* params)
{
    if (!Valid(width, height, source, dest, params))
        return 0;
    MP_OperatorLock lock;
    const float s = params->p[0][0], d = params->p[1][0];
    // Powers above 1 pull the lower points down, and the upper points mirror them around 0.5. A
    // contrast of 0 gives a straight line through 0.2, 0.4, 0.6 and 0.8; a contrast of 1 gives
    // 0.04, 0.16, 0.84 and 0.96, an S-shaped curve.
    const float a = MP_Pow(0.2f, 1.0f + s), b = MP_Pow(0.4f, 1.0f + s);
    MP_BeginOperatorJob(width, height, source, dest, params, 3, 4);
    SOperatorJob& job = g_OperatorJob;
    const float points[6] = {0.0f, a, b, 1.0f - b, 1.0f - a, 1.0f};
    std::memcpy(job.contrasty, points, sizeof points);
    // Needs the points in contrasty first. colorkeep may follow, because just the pixel tasks read
    // it.
    FillTable(BleachTableTask, params);
    // A setting of 0 keeps the full colour of the bleached image and 1 reduces it to grey.
    job.colorkeep = 1.0f - d;
    RunComposedOrDirect(BleachComposeTask, BleachDirectTask, params, height, 4);
    return 0;
}

// Keeps colour near the tone and greys the rest. The two unnamed ints are accepted but not used,
// as in the other drivers here.
int MP_calcPixelSinCity(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                        MP_Params* params)
{
    return RunSinCity<false>(width, height, source, dest, params);
}

// Same tables and tone as MP_calcPixelSinCity, with the weights turned round: hues near the tone
// go grey.
int MP_calcPixelInvSinCity(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                           MP_Params* params)
{
    return RunSinCity<true>(width, height, source, dest, params);
}

// Changes saturation alone, with a separate exponent for each reference direction.
int MP_calcPixelColorPalette(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                             MP_Params* params)
{
    return RunColourWeights<eCK_PALETTE>(width, height, source, dest, params);
}

// Shares the palette's directions but works in HSL, where a positive weight also darkens middle
// tones.
int MP_calcPixelColorSpectrum(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                              MP_Params* params)
{
    return RunColourWeights<eCK_SPECTRUM>(width, height, source, dest, params);
}

// Differs from MP_calcPixelColorSpectrum in its reference directions alone.
int MP_calcPixelExtendedColorSpectrum(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                      MP_Params* params)
{
    return RunColourWeights<eCK_EXTENDED>(width, height, source, dest, params);
}
