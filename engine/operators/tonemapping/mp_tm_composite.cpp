// Second-stage tone operators, part two: composite looks built from other
// drivers (polarising filter, pastel, haze reduction, flattening, velvet glow).

#include "engine/operators/tonemapping/mp_tm_second.h"

#include "engine/imaging/mp_blur.h"
#include "engine/operators/color/mp_color_tone.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/operators/frame/mp_frame.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_operator_shared.h"
#include "engine/runtime/mp_settings.h"

#include <cmath>
#include <cstring>

namespace {

// Masking curve of the polarising filter's contrast steps.
constexpr float kMidCurve[6] = {0.0f, 0.8f, 1.0f, 1.0f, 0.8f, 0.0f};

// Light/shadow step: clips 1 and 0, highlight adjustment `lights`, shadows neutral.
int LightShadowStep(int width, int height, unsigned short* image, const MP_Params* caller, float lights)
{
    // All four slider rows are set here, so nothing the caller keeps in its own rows 0 to 3
    // decides this step. It runs in place: image is both input and output.
    MP_Params step;
    MP_TMStepParams(step, caller, 4, 5);
    step.p[0][0] = 1.0f;
    step.p[1][0] = 0.0f;
    step.p[2][0] = lights;
    step.p[3][0] = 0.5f;
    return MP_TMStep(MP_calcPixelLightShadow, width, height, image, image, &step);
}

// Local contrast step: radius slider, strength and masking curve.
int LocalContrastStep(int width, int height, unsigned short* in, unsigned short* out, const MP_Params& base,
                      float radius, float strength, const float curve[6])
{
    MP_Params step;
    MP_TMStepParams(step, &base, 3, 4);
    step.p[0][0] = radius;
    step.p[1][0] = strength;
    MP_TMSetCurveY(step.p[2], curve);
    return MP_TMStep(MP_calcPixelLocalContrast, width, height, in, out, &step);
}

// Soft contrast in place: "Glättung", "Stärke" and masking curve.
int SoftContrastStep(int width, int height, unsigned short* image, const MP_Params* caller, float smoothing,
                     float strength, const float curve[6])
{
    MP_Params step;
    MP_TMStepParams(step, caller, 3, 4);
    step.p[0][0] = smoothing;
    step.p[1][0] = strength;
    MP_TMSetCurveY(step.p[2], curve);
    return MP_TMStep(MP_calcPixelSoftContrast, width, height, image, image, &step);
}

// Truncates rather than rounds, so 0.5 gives 32767. The caller has to keep v within 0..1, since a
// larger value would wrap in the cast to 16 bits; GlowBand clamps just before the call.
inline unsigned short Store(float v)
{
    return static_cast<unsigned short>(static_cast<int>(v * 65535.0f));
}

// A job of the colour family's bands: source into dest, of width x height.
SOperatorJob BandJob(int width, int height, const unsigned short* source, unsigned short* dest)
{
    // The braces clear the fields not set here, so a caller adds only what its band function
    // needs, such as strength or lummap16.
    SOperatorJob job{};
    job.width = width;
    job.height = height;
    job.source = source;
    job.dest = dest;
    return job;
}

// ---- Velvet glow ----------------------------------------------------------------------

struct SGlowJob
{
    int width;
    // Weight of the effect in the mix: 0 keeps the source, 1 keeps the effect alone.
    float a;
    const unsigned short* source;
    // Read as the blurred layer and overwritten with the mixed result.
    unsigned short* effect;
};

void GlowBand(TaskFuncParams t)
{
    const SGlowJob& job = *static_cast<const SGlowJob*>(t.job);
    // Bands are half-open row ranges of three samples per pixel. The factors are widened before
    // multiplying, so large images do not overflow int.
    const std::size_t first = std::size_t(t.y0) * std::size_t(job.width) * 3;
    const std::size_t end = std::size_t(t.y1) * std::size_t(job.width) * 3;
    const float a = job.a;
    for (std::size_t i = first; i < end; ++i) {
        const float e = job.effect[i] * MP_INV65535;
        // Linear mix of source and effect. With a = 0.25, source 0.8 and effect 0.4 the result is
        // about 0.6 + 0.1 = 0.7. Each sample is read before its own slot is written, so mixing in
        // place works.
        float v = a < 1.0f ? (1.0f - a) * (job.source[i] * MP_INV65535) + a * e : e;
        v = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
        job.effect[i] = Store(v);
    }
}

// The operator's own pass over the rows (timed as work of the operator).
void RunRows(TaskFunc func, void* job, MP_Params* params, int height)
{
    // The pass reports no progress of its own, so callers set the range themselves. The task block
    // lives on this stack frame and the job on the caller's, so both must outlast the pass.
    MP_TMTimedStep([&] {
        TaskFuncParams t{};
        t.params = params;
        t.job = job;
        MP_MT_RunOperatorPasses(func, &t, height, [](float, void*) {}, nullptr);
        return 0;
    });
}

}  // namespace

// Chains six steps: local contrast, soft contrast, light/shadow, colour light/shadow, a gradation
// curve and the automatic black and white point. Only the first reads source; the others work on
// effect, which keeps source intact for the final blend. Each step runs only if the one before it
// succeeded.
int MP_calcPixelPolfilter(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                          MP_Params* params)
{
    return MP_TMRunWithEffect(width, height, source, dest, params, [&](unsigned short* effect) {
        const SProgressRange range = SProgressRange::Current();
        const float D = params->p[0][0], L = params->p[1][0], F = params->p[2][0];
        // The pairs are start and share of the range captured above: 0 to 0.5, 0.5 to 0.8, 0.8 to
        // 0.9 and 0.9 to 1. The three middle steps after soft contrast share the third part.
        range.Narrow(0.0f, 0.5f);
        // Strength runs from 0.25 at D = 0 to 1.0 at D = 1, so this step still acts with the
        // slider at zero. The soft contrast below goes the other way, from 0.5 down to 0.35.
        int rc = LocalContrastStep(width, height, source, effect, *params, 1.0f, 0.25f + 0.75f * D, kMidCurve);
        range.Narrow(0.5f, 0.3f);
        if (rc == MP_SUCCESS)
            rc = SoftContrastStep(width, height, effect, params, 1.0f, 0.5f - 0.15f * D, kMidCurve);
        range.Narrow(0.8f, 0.1f);
        if (rc == MP_SUCCESS)
            rc = LightShadowStep(width, height, effect, params, L);
        if (rc == MP_SUCCESS) {
            MP_Params step;
            MP_TMStepParams(step, params, 2, 3);
            step.p[0][0] = F;
            step.p[1][0] = 0.5f;
            rc = MP_TMStep(MP_calcPixelColorLightShadow, width, height, effect, effect, &step);
        }
        if (rc == MP_SUCCESS) {
            MP_Params step;
            MP_TMStepParams(step, params, 1, 2);
            // Scales the four inner curve points while the ends stay at 0 and 1. With L = 0.5, k
            // is 0.8 and the points become 0.16, 0.32, 0.48 and 0.64.
            const float k = 1.0f - 0.4f * L;
            const float y[6] = {0.0f, 0.2f * k, 0.4f * k, 0.6f * k, 0.8f * k, 1.0f};
            MP_TMSetCurveY(step.p[0], y);
            rc = MP_TMStep(MP_calcPixelGradationLagrange, width, height, effect, effect, &step);
        }
        if (rc != MP_SUCCESS)
            return rc;
        range.Narrow(0.9f, 0.1f);
        MP_calcGeometryPrepare(width, height, 4, params);
        // Decides where the last step writes: straight into dest when no blend is due, otherwise
        // into effect, so that the blend can still combine it with source.
        const bool needed = MP_TMNeedsBlend(params, 3);
        MP_Params step;
        MP_TMStepParams(step, params, 0, 1);
        // The limits have to be measured on effect as it stands now, after five steps have changed
        // it. They go into the step's own block, so the caller's parameters keep theirs.
        MP_MT_CalcLuminanceMinMax(float(width), float(height), effect, &step.lummin, &step.lummax);
        rc = MP_TMStep(MP_calcPixelautomaticbwpoint, width, height, effect, needed ? effect : dest, &step);
        if (rc == MP_SUCCESS && needed) {
            // The step in between ran another driver, so the geometry is prepared again for row 4
            // right before the blend.
            MP_calcGeometryPrepare(width, height, 4, params);
            MP_TMFinalBlend(width, height, source, effect, dest, params, 3, 4);
        }
        return rc;
    });
}

// The pastel band writes source into effect, soft contrast then works on effect in place, and the
// finish combines it with source through rows 3 and 4.
int MP_calcPixelPastell(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                        MP_Params* params)
{
    return MP_TMRunWithEffect(width, height, source, dest, params, [&](unsigned short* effect) {
        const SProgressRange range = SProgressRange::Current();
        const float s = params->p[0][0], t = params->p[1][0], z = params->p[2][0];
        SOperatorJob job = BandJob(width, height, source, effect);
        job.strength = s;
        RunRows(MP_PastelBand, &job, params, height);
        // RunRows passes on no progress, so the 40 percent is reported once the pass is over.
        range.Report(0.4f);
        range.Narrow(0.4f, 0.5f);
        const float flat[6] = {1, 1, 1, 1, 1, 1};
        // Squaring z gives finer control at the low end: z = 0.5 yields 0.2875. The strength is
        // 0.5 at s = 0 whatever t is; at s = 1 it falls from 0.475 (t = 0) to 0.125 (t = 1).
        const int rc = SoftContrastStep(width, height, effect, params, 0.05f + 0.95f * z * z,
                                        0.5f - (0.1f + 1.4f * t) * 0.25f * s, flat);
        if (rc != MP_SUCCESS)
            return rc;
        range.Report(0.9f);
        MP_TMFinishEffect(width, height, source, effect, dest, params, 3, 4);
        range.Report(1.0f);
        return MP_SUCCESS;
    });
}

int MP_calcPixelReduceFog(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                          MP_Params* params)
{
    return MP_TMRunWithEffect(width, height, source, dest, params, [&](unsigned short* effect) {
        const SProgressRange range = SProgressRange::Current();
        const float s = params->p[0][0];
        const float third = 1.0f / 3.0f;
        MP_Params step;
        // The square root makes low settings act sooner: s = 0.25 passes 50 here, while the slider
        // below gets 0.0625. s must not be negative.
        MP_TMStepParams(step, params, 1, 2, 100.0f * std::sqrt(s));
        step.p[0][0] = 0.25f * s;
        range.Narrow(0.0f, third);
        int rc = MP_TMStep(MP_calcPixelWeighedBW, width, height, source, effect, &step);
        range.Narrow(third, third);
        if (rc == MP_SUCCESS)
            rc = LightShadowStep(width, height, effect, params, 0.5f - 0.5f * s);
        range.Narrow(2.0f * third, third);
        // Below 0.001 the local contrast step is skipped, because its strength would still be 0.25
        // at s = 0.
        if (rc == MP_SUCCESS && s >= 0.001f) {
            // The kernel widths are computed into a copy, so the caller's parameters stay as they
            // were. The width follows the preview scale: a factor of 0.5 with a multiplier of 1
            // asks for 125 instead of 250.
            MP_Params base = *params;
            MP_calcKernelWidths(static_cast<int>(params->previewscalingfactor * 250.0f *
                                                 params->unit_kernel_multiplier),
                                &base);
            const float curve[6] = {0.0f, 0.5f, 0.8f, 0.8f, 0.5f, 0.0f};
            rc = LocalContrastStep(width, height, effect, effect, base, 0.5f, 0.25f + 0.5f * s, curve);
        }
        if (rc != MP_SUCCESS)
            return rc;
        // An empty share at the end of the range keeps the finish from moving the progress any
        // further.
        range.Narrow(1.0f, 0.0f);
        MP_TMFinishEffect(width, height, source, effect, dest, params, 1, 2);
        return MP_SUCCESS;
    });
}

int MP_calcPixelFlattenLuminance(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                 MP_Params* params)
{
    const std::uint64_t n = std::uint64_t(MP_PixelCount(width, height));
    return MP_TMRunWithEffect(width, height, source, dest, params, [&](unsigned short* effect) {
        auto* flatness = static_cast<unsigned short*>(MP_Alloc(n * 2));
        // Allocated only if the first buffer succeeded, so the single test on grey covers both
        // failures. Each plane holds one 16-bit value per pixel.
        auto* grey = flatness ? static_cast<unsigned short*>(MP_Alloc(n * 2)) : nullptr;
        if (!grey) {
            MP_Free(flatness);
            return MP_OUTOFMEMORY;
        }
        const SProgressRange range = SProgressRange::Current();
        const float s = params->p[0][0], g = params->p[1][0], h = params->p[2][0];
        // Luminance of the colour stored in elements 2 to 4 of row 3, using the image's channel
        // weights. It feeds the flatten table below.
        const float b = params->lumr * params->p[3][2] + params->lumg * params->p[3][3] +
                        params->lumb * params->p[3][4];
        const float flat[6] = {1, 1, 1, 1, 1, 1};
        MP_Params step;
        MP_TMStepParams(step, params, 2, 3);
        step.p[0][0] = 0.25f - 0.25f * s;
        MP_TMSetCurveY(step.p[1], flat);
        range.Narrow(0.0f, 0.5f);
        int rc = MP_TMStep(MP_calcPixelColorIntensity, width, height, source, effect, &step);
        if (rc == MP_SUCCESS) {
            // The same block is filled again for a step with three rows of its own, so the row
            // numbers move up by one.
            MP_TMStepParams(step, params, 3, 4);
            step.p[0][0] = g;
            step.p[1][0] = 0.0f;
            MP_TMSetCurveY(step.p[2], flat);
            range.Narrow(0.5f, 0.5f);
            rc = MP_TMStep(MP_calcPixelSoftDetail, width, height, effect, effect, &step);
        }
        SOperatorJob job = BandJob(width, height, source, flatness);
        job.lummap16 = grey;
        if (rc == MP_SUCCESS) {
            RunRows(MP_FlatnessPlanesBand, &job, params, height);
            rc = MP_TMTimedStep([&] {
                // Smooths the flatness plane in place before the mix reads it.
                return MP_MT_BlurUnsignedShortBufferKernelSize(2, 2, width, height, flatness, flatness, 2, 2);
            });
        }
        if (rc == MP_SUCCESS) {
            MP_FillFlattenTable(b, s, g);
            // The job is turned round for the second pass: the flatness plane, until now the
            // target, becomes an input and effect becomes the target. lummap16 still points to
            // grey.
            job.dest = effect;
            job.effect = flatness;
            // Maps h = 0, 0.5 and 1 to exponents 1.95, 1.0 and 0.05, so the exponent stays above
            // zero over the slider's range.
            job.exponent = (1.0f - h) * 1.9f + 0.05f;
            RunRows(MP_FlattenMixBand, &job, params, height);
            MP_TMFinishEffect(width, height, source, effect, dest, params, 4, 5);
        }
        // Failures after the allocations fall through to here by way of rc, so both planes are
        // freed on those paths too.
        MP_Free(flatness);
        MP_Free(grey);
        return rc;
    });
}

// Smooths three times, rotates, applies the weighted black-and-white step, then mixes the result
// over the untouched source. Each of the five steps gets a fifth of the progress range.
int MP_calcPixelVelvetGaussSmooth(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                  MP_Params* params)
{
    return MP_TMRunWithEffect(width, height, source, dest, params, [&](unsigned short* effect) {
        const SProgressRange range = SProgressRange::Current();
        const float fifth = 0.2f;
        int rc = MP_SUCCESS;
        for (int k = 0; k < 3 && rc == MP_SUCCESS; ++k) {
            MP_Params step;
            MP_TMStepParams(step, params, 1, 2);
            step.p[0][0] = 0.05f + 0.25f * params->p[1][0];
            range.Narrow(fifth * float(k), fifth);
            // The first round reads source and writes effect; the later rounds smooth effect again
            // in place.
            rc = MP_TMStep(MP_calcPixelGaussSmooth, width, height, k == 0 ? source : effect, effect, &step);
        }
        if (rc == MP_SUCCESS) {
            MP_Params step;
            MP_TMStepParams(step, params, 4, 5);
            step.p[0][0] = 0.5f;
            step.p[1][0] = 0.5f;
            // The small offset keeps this slider above zero; at full setting it is 0.101.
            step.p[2][0] = 0.001f + 0.1f * params->p[2][0];
            step.p[3][0] = params->p[4][0];
            step.p[3][1] = params->p[4][1];
            range.Narrow(3.0f * fifth, fifth);
            rc = MP_TMStep(MP_calcPixelRotate, width, height, effect, effect, &step);
        }
        if (rc == MP_SUCCESS) {
            MP_Params step;
            // Row 3 drives both the last argument and the step's slider: 0.4 gives 40 and 0.4.
            MP_TMStepParams(step, params, 1, 2, 100.0f * params->p[3][0]);
            step.p[0][0] = params->p[3][0];
            range.Narrow(4.0f * fifth, fifth);
            rc = MP_TMStep(MP_calcPixelWeighedBW, width, height, effect, effect, &step);
        }
        if (rc != MP_SUCCESS)
            return rc;
        SGlowJob job{width, params->p[0][0], source, effect};
        RunRows(GlowBand, &job, params, height);
        MP_TMFinishEffect(width, height, source, effect, dest, params, 5, 6);
        return MP_SUCCESS;
    });
}
