// Second-stage tone operators, part three: colour calibration curves (white
// correction, colour-value calibration, automatic RGB transform).

#include "engine/operators/tonemapping/mp_tm_second.h"

#include "engine/imaging/mp_spline.h"
#include "engine/operators/color/mp_color_tone.h"
#include "engine/operators/frame/mp_frame.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_shapes.h"

#include <cmath>
#include <cstring>

namespace {

// Per-channel curves (rows 0..2) from in to out, no layer, no shapes.
int ChannelCurves(int width, int height, unsigned short* in, unsigned short* out, const MP_Params* caller,
                  const float x[3][6], const float y[3][6])
{
    MP_Params step;
    MP_TMStepParams(step, caller, 3, 4);
    // The curves go in after MP_TMStepParams has set up the record, so that setup cannot overwrite
    // them.
    for (int c = 0; c < 3; ++c)
        MP_TMSetCurve(step.p[c], x[c], y[c]);
    return MP_TMStep(MP_calcPixelColorGradation, width, height, in, out, &step);
}

// Tone curve (row 0) from in to out, no layer, no shapes.
int ToneCurve(int width, int height, unsigned short* in, unsigned short* out, const MP_Params* caller,
              const float x[6], const float y[6])
{
    MP_Params step;
    MP_TMStepParams(step, caller, 1, 2);
    MP_TMSetCurve(step.p[0], x, y);
    return MP_TMStep(MP_calcPixelGradationLagrange, width, height, in, out, &step);
}

bool IsSet(float v)
{
    // Tells a slider at its middle from one that was moved, so neutral passes can be skipped. At
    // the 2.2 scale used below, slider 0.5004 gives 0.00088 and counts as unset.
    return std::fabs(v) > 0.001f;
}

// Curve through (0, 0), (p_k, p_k + d_k s), (1, 1).
void ShiftCurve(const float pos[4], const float d[4], float s, float x[6], float y[6])
{
    x[0] = y[0] = 0.0f;
    for (int k = 0; k < 4; ++k) {
        x[k + 1] = pos[k];
        // With s = 0 the curve is the straight line. Position 0.2 with d = 0.02 and s = 1.1 gives
        // y = 0.222; y is not clamped here.
        y[k + 1] = pos[k] + d[k] * s;
    }
    x[5] = y[5] = 1.0f;
}

// The calibration's curve bent around centre c by amount l with outer
// smoothing o.
void BentCurve(float c, float l, float o, float x[6], float y[6])
{
    x[0] = 0.0f;
    // The points rise strictly only while c lies inside 0..1: at c = 0 the first three would
    // coincide, at c = 1 the last three. For c = 0.4 they are 0.216, 0.36, 0.46 and 0.676.
    x[1] = 0.54f * c;
    x[2] = 0.9f * c;
    x[3] = c + 0.1f * (1.0f - c);
    x[4] = c + 0.46f * (1.0f - c);
    x[5] = 1.0f;
    float h = l > 0.0f ? c : 1.0f - c;
    if (c == 0.5f)
        h = 1.0f;
    // D bends the two outer points and E the two next to c. For c = 0.4, l = 0.5 and o = 0.15, h
    // is 0.4, D is 0.03 and E is 0.1, so y[2] = 0.36 * 0.9 + 0.1 = 0.424.
    const float D = o * l * h, E = 0.5f * l * h;
    // k carries the sign of l. A positive k moves v towards 1 (0.5 with 0.1 gives 0.55), a
    // negative one towards 0 (0.5 with -0.1 gives 0.45).
    auto bend = [&](float v, float k) { return l >= 0.0f ? v * (1.0f - k) + k : v * (1.0f + k); };
    y[0] = 0.0f;
    y[1] = bend(x[1], D);
    y[2] = bend(x[2], E);
    y[3] = bend(x[3], E);
    y[4] = bend(x[4], D);
    y[5] = 1.0f;
}

// The four curves drawn into the effect image (sides of at least 3).
void PlotCurves(unsigned short* image, int width, int height, const float* const tables[4])
{
    for (int i = 0; i < MP_CURVE_TABLE_SIZE; ++i) {
        int x = static_cast<int>(static_cast<float>(width) * static_cast<float>(i) / 65536.0f);
        // Columns stay one pixel inside the border, so the plus-shaped mark drawn below never
        // leaves the image. This is what needs a side of at least 3.
        x = x < 1 ? 1 : (x > width - 2 ? width - 2 : x);
        // Brightness grows from half at the left to nearly full at the right: entry 0 gives 32767,
        // entry 32768 gives 49151.
        const auto v =
            static_cast<unsigned short>(static_cast<int>((0.5f + 0.5f * static_cast<float>(i) / 65536.0f) * 65535.0f));
        for (int k = 0; k < 4; ++k) {
            // Rows count downwards, so the value is flipped: at height 100 a value of 0.25 lands
            // on row 74. The limits after it also catch spline values outside 0..1.
            int y = height - static_cast<int>(static_cast<float>(height) * tables[k][i]) - 1;
            y = y > 1 ? y : 1;
            if (y >= height - 1)
                y = height - 2;
            const int at[5][2] = {{x, y}, {x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& p : at) {
                unsigned short* px = image + (std::size_t(p[1]) * std::size_t(width) + std::size_t(p[0])) * 3;
                // A channel's curve changes only its own channel, so crossing curves mix their
                // colours; the fourth curve sets all three and shows as grey.
                if (k < 3)
                    px[k] = v;
                else
                    px[0] = px[1] = px[2] = v;
            }
        }
    }
}

// Cumulative histograms of the three channels over every step-th pixel of
// every step-th row; the number of samples.
long long ChannelHistograms(const unsigned short* image, int width, int height, int step, unsigned int* hist)
{
    // The buffer must hold three full tables. It is cleared on entry because the automatic
    // transform reuses it for each measurement.
    std::memset(hist, 0, 3 * MP_CURVE_TABLE_SIZE * sizeof(unsigned int));
    long long n = 0;
    for (int y = 0; y < height; y += step) {
        const unsigned short* row = image + std::size_t(y) * std::size_t(width) * 3;
        // n counts pixels, not channel values, so it equals the last cumulative bin of each
        // channel.
        for (int x = 0; x < width; x += step, ++n)
            for (int c = 0; c < 3; ++c)
                ++hist[c * MP_CURVE_TABLE_SIZE + row[std::size_t(x) * 3 + c]];
    }
    // Each bin becomes the number of samples at or below it: counts 3, 0, 2 turn into 3, 3, 5.
    for (int c = 0; c < 3; ++c)
        for (int i = 1; i < MP_CURVE_TABLE_SIZE; ++i)
            hist[c * MP_CURVE_TABLE_SIZE + i] += hist[c * MP_CURVE_TABLE_SIZE + i - 1];
    return n;
}

// First bin of a cumulative histogram that reaches count (65536 when none).
int FirstReaching(const unsigned int* cumulative, long long count)
{
    // A count of 0 or less is met at bin 0, whatever the image holds.
    for (int i = 0; i < MP_CURVE_TABLE_SIZE; ++i)
        if (static_cast<long long>(cumulative[i]) >= count)
            return i;
    return MP_CURVE_TABLE_SIZE;
}

}  // namespace

// Runs up to four passes: tint and tone around the highlight positions, then tint and tone around
// the shadow positions. Passes with neutral sliders are skipped, and a failing pass stops the
// later ones.
int MP_calcPixelBWcorrection(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                             MP_Params* params)
{
    return MP_TMRunWithEffect(width, height, source, dest, params, [&](unsigned short* effect) {
        const SProgressRange range = SProgressRange::Current();
        auto slider = [&](int row) { return params->p[row][0]; };
        // Slider 0.5 is neutral, and the ends give -1.1 and 1.1. The six colour sliders below run
        // the other way: 0.75 gives -0.55.
        const float W = (2.0f * slider(0) - 1.0f) * 1.1f, K = (2.0f * slider(4) - 1.0f) * 1.1f;
        const float cW = (1.0f - 2.0f * slider(1)) * 1.1f, mW = (1.0f - 2.0f * slider(2)) * 1.1f,
                    yW = (1.0f - 2.0f * slider(3)) * 1.1f;
        const float cB = (1.0f - 2.0f * slider(5)) * 1.1f, mB = (1.0f - 2.0f * slider(6)) * 1.1f,
                    yB = (1.0f - 2.0f * slider(7)) * 1.1f;

        unsigned int hist[MP_TM_LUM_BINS];
        const int samples = MP_TMLumHistogram(width, height, source, 3, params, hist);
        int m = 8192;
        long long run = 0;
        for (int b = 0; b < MP_TM_LUM_BINS; ++b) {
            run += hist[b];
            // Stops at the median luminance bin; doubling run avoids halving an odd sample count.
            if (2 * run >= samples) {
                m = b;
                break;
            }
        }
        // A median at bin 8192 gives t = 0. Brighter images push the highlight positions up and
        // the shadow positions down: bin 12288 gives t = 0.5, so a[1] = 0.56 and b[1] = 0.305.
        const float t = (static_cast<float>(m) / 16384.0f - 0.5f) * 2.0f;
        const float a[4] = {0.2f + 0.05f * t, 0.5f + 0.12f * t, 0.65f + 0.09f * t, 0.8f + 0.04f * t};
        const float b[4] = {0.2f - 0.04f * t, 0.35f - 0.09f * t, 0.5f - 0.12f * t, 0.8f - 0.05f * t};
        // Highlight shifts are largest at the brightest point and shadow shifts at the darkest, so
        // each pass mostly leaves the other end alone.
        const float highs[4] = {0.02f, 0.05f, 0.1f, 0.15f};
        const float shadows[4] = {0.15f, 0.1f, 0.05f, 0.02f};

        bool ran = false;
        int rc = MP_SUCCESS;
        // The first pass that runs reads source and later ones rework effect in place. If none
        // ran, source itself goes to the final step, as effect was never filled.
        auto in = [&]() { return ran ? effect : source; };
        auto tint = [&](float c, float mg, float ye, const float pos[4], const float d[4]) {
            float x[3][6], y[3][6];
            // Each amount moves two channels at half strength: ye = 1.1 alone shifts channels 0
            // and 1 by s = 0.55 and leaves channel 2 straight.
            ShiftCurve(pos, d, (ye + mg) * 0.5f, x[0], y[0]);
            ShiftCurve(pos, d, (ye + c) * 0.5f, x[1], y[1]);
            ShiftCurve(pos, d, (mg + c) * 0.5f, x[2], y[2]);
            rc = ChannelCurves(width, height, in(), effect, params, x, y);
            ran = true;
        };
        auto tone = [&](float s, const float pos[4], const float d[4]) {
            float x[6], y[6];
            ShiftCurve(pos, d, s, x, y);
            rc = ToneCurve(width, height, in(), effect, params, x, y);
            ran = true;
        };
        range.Narrow(0.0f, 0.3f);
        if (IsSet(cW) || IsSet(mW) || IsSet(yW))
            tint(cW, mW, yW, a, highs);
        // Reported even when the pass was skipped, so progress advances the same way for any
        // slider setting.
        range.Report(0.3f);
        range.Narrow(0.3f, 0.2f);
        if (rc == MP_SUCCESS && IsSet(W))
            tone(W, a, highs);
        range.Report(0.5f);
        range.Narrow(0.5f, 0.3f);
        if (rc == MP_SUCCESS && (IsSet(cB) || IsSet(mB) || IsSet(yB)))
            tint(cB, mB, yB, b, shadows);
        range.Report(0.8f);
        range.Narrow(0.8f, 0.1f);
        if (rc == MP_SUCCESS && IsSet(K))
            tone(K, b, shadows);
        if (rc != MP_SUCCESS)
            return rc;
        range.Report(0.9f);
        range.Narrow(0.9f, 0.1f);
        MP_TMFinishEffect(width, height, source, in(), dest, params, 8, 9);
        range.Report(1.0f);
        return MP_SUCCESS;
    });
}

// Bends each channel around the target colour's value in that channel, then applies one tone curve
// bent around the mean of the three. The curves can be drawn into the effect before it is finished
// into dest.
int MP_calcPixelToneCalibrate(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                              MP_Params* params)
{
    return MP_TMRunWithEffect(width, height, source, dest, params, [&](unsigned short* effect) {
        // Allocated before any image work, even when no plot is asked for, so a lack of memory
        // shows up before a pass has run.
        auto* tables = static_cast<float*>(MP_Alloc(4ull * MP_CURVE_TABLE_SIZE * sizeof(float)));
        if (!tables)
            return MP_OUTOFMEMORY;
        const SProgressRange range = SProgressRange::Current();
        float colour[3];
        for (int c = 0; c < 3; ++c) {
            const float v = params->p[6][2 + c];
            // Keeps every centre off 0 and 1, where BentCurve's points would fall together.
            colour[c] = v < 0.01f ? 0.01f : (v > 0.99f ? 0.99f : v);
        }
        const float mean = (colour[0] + colour[1] + colour[2]) / 3.0f;
        // Slider 0.5 gives 0, which makes the bent curve a straight line. The first three values
        // belong to the channels, the fourth to the tone curve.
        const float l[4] = {2.0f * params->p[0][0] - 1.0f, 2.0f * params->p[1][0] - 1.0f,
                            2.0f * params->p[2][0] - 1.0f, 2.0f * params->p[3][0] - 1.0f};
        const float o = (0.4f * params->p[4][0] + 0.1f) * 0.5f;
        const bool display = params->p[5][0] >= 0.5f;

        // The steps' records start from a copy whose eleven rows are cleared.
        MP_Params cleared = *params;
        // Only the rows are zeroed; fields outside p keep the caller's values.
        std::memset(cleared.p, 0, sizeof cleared.p);
        float x[4][6], y[4][6];
        for (int c = 0; c < 3; ++c)
            BentCurve(colour[c], l[c], o, x[c], y[c]);
        BentCurve(mean, l[3], o, x[3], y[3]);
        range.Narrow(0.0f, 0.6f);
        int rc = ChannelCurves(width, height, source, effect, &cleared, x, y);
        range.Narrow(0.6f, 0.3f);
        if (rc == MP_SUCCESS)
            rc = ToneCurve(width, height, effect, effect, &cleared, x[3], y[3]);
        // Images with a side below 3 have no room for the plot.
        if (rc == MP_SUCCESS && display && width >= 3 && height >= 3) {
            const float* curves[4];
            for (int k = 0; k < 4; ++k) {
                float* table = tables + std::size_t(k) * MP_CURVE_TABLE_SIZE;
                // The same points that drove the passes are expanded into full tables for drawing.
                MP_cubicSplineFillTable(0, MP_CURVE_TABLE_SIZE, table, x[k][0], x[k][1], x[k][2], x[k][3], x[k][4],
                                        x[k][5], y[k][0], y[k][1], y[k][2], y[k][3], y[k][4], y[k][5]);
                curves[k] = table;
            }
            PlotCurves(effect, width, height, curves);
        }
        // Released before the error test, so success and failure both free the tables.
        MP_Free(tables);
        if (rc != MP_SUCCESS)
            return rc;
        range.Report(0.9f);
        range.Narrow(0.9f, 0.1f);
        MP_TMFinishEffect(width, height, source, effect, dest, params, 7, 8);
        range.Report(1.0f);
        return MP_SUCCESS;
    });
}

// Takes black and white points from the histogram tails, then searches for the middle value of
// each channel that brings its median to a target. Each pass transforms source afresh, so rounding
// does not build up from pass to pass.
int MP_calcPixelAutoRGBTransform(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                 MP_Params* params)
{
    return MP_TMRunWithEffect(width, height, source, dest, params, [&](unsigned short* effect) {
        auto* hist = static_cast<unsigned int*>(MP_Alloc(3ull * MP_CURVE_TABLE_SIZE * sizeof(unsigned int)));
        if (!hist)
            return MP_OUTOFMEMORY;
        const SProgressRange range = SProgressRange::Current();
        const int T = static_cast<int>(params->p[0][0] * 65536.0f);
        // Gives 5 to 11 passes for a slider in 0..1; the last one produces the result, so one
        // fewer adjusts gamma.
        const int N = 5 + static_cast<int>(6.0f * params->p[1][0]);

        MP_TMTimedStep([&] { return int(ChannelHistograms(source, width, height, 1, hist) > 0); });
        // The tails are 0.25% and 99.999% of the pixels: about 2500 and 999990 for a 1000 x 1000
        // image. A 10 x 10 image truncates the low count to 0, which puts black at 0.
        const auto lowCount = static_cast<long long>(static_cast<float>(width) * 0.0025f * static_cast<float>(height));
        const auto highCount =
            static_cast<long long>(static_cast<float>(width) * 0.99999f * static_cast<float>(height));
        float black[3], white[3], gamma[3] = {0.5f, 0.5f, 0.5f};
        for (int c = 0; c < 3; ++c) {
            const unsigned int* h = hist + std::size_t(c) * MP_CURVE_TABLE_SIZE;
            black[c] = static_cast<float>(FirstReaching(h, lowCount)) / 65535.0f;
            white[c] = static_cast<float>(FirstReaching(h, highCount)) / 65535.0f;
        }
        // The last transform goes straight to the destination when no blend
        // follows, and its medians (which nothing applies) are not measured.
        MP_Params own = *params;
        // Prepared on a copy just to learn whether a blend will follow; the caller's own record is
        // prepared after the passes.
        MP_calcGeometryPrepare(width, height, 3, &own);
        const bool needed = MP_TMNeedsBlend(&own, 2);
        // Halving from 0.25 keeps the sum of all moves below 0.5, so gamma, starting at 0.5, stays
        // strictly between 0 and 1.
        float J = 0.25f;
        int rc = MP_SUCCESS;
        for (int k = 0; k < N && rc == MP_SUCCESS; ++k) {
            const bool last = k == N - 1;
            MP_Params step;
            MP_TMStepParams(step, params, 9, 10);
            for (int c = 0; c < 3; ++c) {
                // Each channel owns three consecutive rows: channel 1 uses rows 3, 4 and 5.
                step.p[3 * c][0] = black[c];
                step.p[3 * c + 1][0] = gamma[c];
                step.p[3 * c + 2][0] = white[c];
            }
            range.Narrow(float(k) / float(N), 1.0f / float(N));
            rc = MP_TMStep(MP_calcPixelRGBTransform, width, height, source, last && !needed ? dest : effect,
                           &step);
            if (rc != MP_SUCCESS || last)
                break;
            long long samples = 0;
            MP_TMTimedStep([&] {
                // Every second pixel of every second row is enough for a median. The source counts
                // can be overwritten because black and white are already stored.
                samples = ChannelHistograms(effect, width, height, 2, hist);
                return 0;
            });
            for (int c = 0; c < 3; ++c) {
                const int median = FirstReaching(hist + std::size_t(c) * MP_CURVE_TABLE_SIZE,
                                                 static_cast<long long>(static_cast<double>(samples) * 0.5));
                // With T = 32768, a median of 40000 lowers gamma from 0.5 to 0.25; if the next one
                // is 30000 it rises to 0.375. An exact hit also moves up. The search relies on a
                // larger middle value giving a brighter channel.
                gamma[c] += T < median ? -J : J;
            }
            J *= 0.5f;
        }
        MP_Free(hist);
        if (rc != MP_SUCCESS)
            return rc;
        // The passes have used up the whole range, so the blend gets a share of zero length.
        range.Narrow(1.0f, 0.0f);
        MP_calcGeometryPrepare(width, height, 3, params);
        // Without a blend the last pass has already written dest.
        if (needed)
            MP_TMFinalBlend(width, height, source, effect, dest, params, 2, 3);
        return MP_SUCCESS;
    });
}
