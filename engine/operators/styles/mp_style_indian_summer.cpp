// "Indian Summer": a per-pixel pass turns yellow-green hues (50..130 degrees)
// towards red, darker pixels more, with a brightness and saturation shift on
// the turned pixels; then an optional glow and an optional grain. Without a
// method, with full opacity and no shapes it works straight in the
// destination.

#include "engine/operators/styles/mp_styles.h"

#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_operator_shared.h"
#include "engine/runtime/mp_shapes.h"

#include <cmath>
#include <memory>

namespace {

// Shifts foliage hues in a 16-bit RGB image, then runs up to two table-driven steps on the result.
// MP_calcPixelStyleIndianSummer reads the sliders, fills the one shared job record and has
// FoliageBand work through the rows in bands. Bloom and grain follow in place on the same buffer,
// each with its settings written into a private copy of the parameters. The caller's record is
// restored before the optional final blend. The shared job and the progress globals are written
// only after the operator lock is taken.
struct SFoliageJob
{
    int width;
    const unsigned short* source;
    unsigned short* dest;
    float amount;      // a = "Intensität"
    float saturation;  // ds
    float value;       // dv
};

SFoliageJob s_FoliageJob;

inline float FoliageAbs(float v)
{
    return v < 0.0f ? -v : v;
}

void FoliageBand(TaskFuncParams t)
{
    const SFoliageJob& job = *static_cast<const SFoliageJob*>(t.job);
    // Counts unsigned shorts, not bytes: rows are packed with three values per pixel. A band
    // covers rows y0 up to but not including y1.
    const std::size_t row = static_cast<std::size_t>(job.width) * 3;
    for (std::size_t i = static_cast<std::size_t>(t.y0) * row, end = static_cast<std::size_t>(t.y1) * row; i < end;
         i += 3) {
        const unsigned short* in = job.source + i;
        unsigned short* out = job.dest + i;
        // All three values are read before any is written, so the pass also works when source and
        // dest are the same buffer.
        const unsigned short r16 = in[0], g16 = in[1], b16 = in[2];
        const float R = static_cast<float>(r16) * MP_INV65535;
        const float G = static_cast<float>(g16) * MP_INV65535;
        const float B = static_cast<float>(b16) * MP_INV65535;
        const float M = R > G ? (R > B ? R : B) : (G > B ? G : B);
        const bool grey = FoliageAbs(R - G) < 0.05f && FoliageAbs(R - B) < 0.05f && FoliageAbs(G - B) < 0.05f;
        // Blue-dominant, near-black and greyish pixels are copied bit for bit, without a trip
        // through hue and back. The test on M also keeps the division by V below away from zero.
        if (B >= (R > G ? R : G) || M < 0.001f || grey) {
            out[0] = r16;
            out[1] = g16;
            out[2] = b16;
            continue;
        }
        float V = M;
        const float mn = R < G ? (R < B ? R : B) : (G < B ? G : B);
        float C = V - mn;
        if (C <= 0.0f)
            C = 0.001f;
        float h;
        if (V == R)
            h = (G - B) / C;
        else if (V == G)
            h = (B - R) / C + 2.0f;
        else
            h = (R - G) / C + 4.0f;
        // Sectors become degrees. R 0.5, G 0.6, B 0.2 gives V 0.6, C 0.4 and (0.2 - 0.5) / 0.4 + 2
        // = 1.25, so 75 degrees.
        h *= 60.0f;
        if (h < 0.0f)
            h += 360.0f;
        float S = C / V;
        if (S > 0.1f && h >= 50.0f && h < 130.0f) {
            // The weight climbs from 0 at 50 degrees to 1 at 75, so the turn sets in without a
            // jump; 60 degrees gets 0.4.
            const float w = h < 75.0f ? (h - 50.0f) / 25.0f : 1.0f;
            // Needs V from before the brightness shift below. At 75 degrees, V 0.6 and amount 1,
            // the factor is sqrt(0.4) = 0.632 and the hue falls to about 27.6.
            h = h - std::sqrt(1.0f - V) * h * job.amount * w;
            if (h < 0.0f)
                h += 360.0f;
            else if (h >= 360.0f)
                h -= 360.0f;
            V = V + job.value;
            V = V > 0.0f ? (V < 1.0f ? V : 1.0f) : 0.0f;
            S = S + job.saturation;
            if (S > 1.0f)
                S = 1.0f;
            if (S < 0.001f)
                S = 0.001f;
        }
        const float h6 = h * 0.016666666f;
        // Hue 27.6 gives k 0 and f 0.46; with V 0.6 and S 0.667 the result is about 0.6, 0.384,
        // 0.2, an orange.
        int k = static_cast<int>(std::floor(h6));
        k = k < 0 ? 0 : (k > 5 ? 5 : k);
        const float f = h6 - static_cast<float>(k);
        const float p = V * (1.0f - S);
        const float q = V * (1.0f - S * f);
        const float u = V * (1.0f - S * (1.0f - f));
        float c[3];
        switch (k) {
        case 0: c[0] = V; c[1] = u; c[2] = p; break;
        case 1: c[0] = q; c[1] = V; c[2] = p; break;
        case 2: c[0] = p; c[1] = V; c[2] = u; break;
        case 3: c[0] = p; c[1] = q; c[2] = V; break;
        case 4: c[0] = u; c[1] = p; c[2] = V; break;
        default: c[0] = V; c[1] = p; c[2] = q; break;
        }
        // The cast truncates instead of rounding. V and S stay within 0..1, so the product fits 16
        // bits.
        for (int j = 0; j < 3; ++j)
            out[j] = static_cast<unsigned short>(static_cast<int>(c[j] * 65535.0f));
    }
}

void FoliageNoProgress(float, void*) {}

const SStyleCurve kIndianBloomCurve = {{{0.0f}, {0.6f}, {1.0f}, {1.0f}, {0.6f}, {0.0f}}};
const SStyleCurve kIndianGrainCurve = {{{0.3f}, {0.8f}, {1.0f}, {1.0f}, {0.8f}, {0.3f}}};

SStyleStep IndianBloomStep()
{
    SStyleStep s{eSO_IMAGEBLOOM, 1, 25, eSC_ALWAYS, {}};
    s.writes[0] = SStyleWrite{eSW_VALUE, 0, {0.05f}};
    s.writes[1] = SStyleWrite{eSW_VALUE, 1, {0.0f, 0.75f, eSV_L}};
    s.writes[2] = SStyleWrite{eSW_VALUE, 2, {0.348148f}};
    s.writes[3] = SStyleWrite{eSW_CURVE, 3};
    s.writes[3].curve = &kIndianBloomCurve;
    s.writes[4] = SStyleWrite{eSW_COMBO, 4, {100.0f}};
    s.writes[5] = SStyleWrite{eSW_CLEAR, 5};
    return s;
}

SStyleStep IndianGrainStep()
{
    SStyleStep s{eSO_ADDGRAIN, 2, 0, eSC_ALWAYS, {}};
    s.writes[0] = SStyleWrite{eSW_VALUE, 0, {0.0f, 1.0f, eSV_K}};
    s.writes[1] = SStyleWrite{eSW_VALUE, 1, {0.1f}};
    s.writes[2] = SStyleWrite{eSW_CURVE, 2};
    s.writes[2].curve = &kIndianGrainCurve;
    s.writes[3] = SStyleWrite{eSW_COMBO, 3, {100.0f}};
    s.writes[4] = SStyleWrite{eSW_CLEAR, 4};
    return s;
}

const SStyleStep kIndianBloom = IndianBloomStep();
const SStyleStep kIndianGrain = IndianGrainStep();

}  // namespace

// Index 0 is the bloom, 1 the grain; any other index gives null, which callers have to test for.
const SStyleStep* MP_IndianSummerStep(int index)
{
    return index == 0 ? &kIndianBloom : (index == 1 ? &kIndianGrain : nullptr);
}

int MP_calcPixelStyleIndianSummer(int width, int height, unsigned short* source, unsigned short* dest, int srcBpp,
                                  int dstBpp, MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    float vars[eSV_COUNT] = {};
    vars[eSV_I] = MP_SliderValue(params, 0);
    vars[eSV_H] = MP_SliderValue(params, 1);
    const float sat = MP_SliderValue(params, 2);
    vars[eSV_K] = MP_SliderValue(params, 3);
    vars[eSV_L] = MP_SliderValue(params, 4);

    // Both copies are taken before the geometry call can touch params: work receives the step
    // settings, backup restores the caller's record.
    std::unique_ptr<MP_Params> work(new MP_Params(*params));
    std::unique_ptr<MP_Params> backup(new MP_Params(*params));
    MP_calcGeometryPrepare(width, height, 6, params);
    const bool blend = MP_StyleNeedsBlend(params, 5);
    unsigned short* W = dest;
    if (blend) {
        W = static_cast<unsigned short*>(MP_Alloc(MP_StyleImageBytes(width, height, dstBpp)));
        if (!W) {
            *params = *backup;
            return -1;
        }
    }
    MP_StyleProgressScope progress;
    // Three equal shares: the hue pass, bloom and grain. The offset advances for a skipped step
    // too, so grain starts at two thirds even without bloom.
    const float share = g_fKernelProgressScale / 3.0f;
    float offset = g_fKernelProgressOffset;

    SFoliageJob& job = s_FoliageJob;
    job.width = width;
    job.source = source;
    job.dest = W;
    job.amount = vars[eSV_I];
    // Slider 0.5 is neutral; 0 and 1 give -0.2 and +0.2. The brightness shift works alike.
    job.saturation = 0.4f * (sat - 0.5f);
    job.value = 0.4f * (vars[eSV_H] - 0.5f);
    TaskFuncParams t{};
    t.params = params;
    t.job = &job;
    MP_MT_RunOperatorPasses(FoliageBand, &t, height, FoliageNoProgress, nullptr);
    int rc = MP_FrameAbortCode();

    const SStyleStep* steps[2] = {&kIndianBloom, &kIndianGrain};
    const bool wanted[2] = {vars[eSV_L] > 0.001f, vars[eSV_K] > 0.001f};
    for (int i = 0; i < 2; ++i) {
        offset += share;
        if (rc != MP_SUCCESS || !wanted[i])
            continue;
        g_fKernelProgressOffset = offset;
        g_fKernelProgressScale = share;
        MP_StyleApplyWrites(*steps[i], vars, params, work.get());
        // The radius follows the preview scale: 25 at scale 0.5 and multiplier 1 is truncated from
        // 12.5 to 12. Grain has radius 0 and skips this.
        if (steps[i]->radius > 0)
            MP_calcKernelWidths(static_cast<int>(work->previewscalingfactor * static_cast<float>(steps[i]->radius) *
                                                 work->unit_kernel_multiplier),
                                work.get());
        rc = MP_StyleCallStep(steps[i]->op, width, height, W, W, srcBpp, dstBpp, work.get());
    }
    *params = *backup;
    // The restore has just undone the first preparation, so it is repeated before MP_StyleFinish
    // reads params.
    MP_calcGeometryPrepare(width, height, 6, params);
    if (rc == MP_SUCCESS && blend)
        rc = MP_StyleFinish(width, height, source, W, dest, dstBpp, 5, 6, params);
    // Runs after a failure or abort as well. In that case dest has not been written, because only
    // MP_StyleFinish copies from W to it.
    if (blend)
        MP_Free(W);
    return rc;
}
