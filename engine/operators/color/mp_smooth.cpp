// Gaussian smoothing (whole image or colour only), vignetting correction and
// the effect bands that finish an operator from a whole effect image.

#include "engine/operators/color/mp_color_blur.h"

#include "engine/imaging/mp_blur.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// ---- Effect bands -----------------------------------------------------------------

void MP_EffectMixBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const auto [first, end] = MP_BandValues(t, job.width);
    MP_FrameMixValues(job.source + first, job.effect + first, job.dest + first, end - first, job.strength);
}

void MP_CopyEffectBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const auto [first, end] = MP_BandValues(t, job.width);
    // When the effect was computed in place there is nothing to copy, and memcpy must not be given
    // overlapping ranges.
    if (job.dest != job.effect)
        std::memcpy(job.dest + first, job.effect + first, (end - first) * sizeof(unsigned short));
}

// ---- Gaussian smoothing -------------------------------------------------------------

int MP_GaussSmoothRadius(int width, int height, float p)
{
    // The blur scales with the shorter side, and the exponent 1.3 makes low slider values finer.
    // The cast drops the fraction: 1000 x 800 at p = 0.5 gives 800 * 0.406 * 0.48 = 155.9, so 155;
    // p = 0 gives 0.
    const float side = MP_MinF(static_cast<float>(width), static_cast<float>(height));
    return static_cast<int>(side * std::pow(p, 1.3f) * 0.48f);
}

namespace {

// Hue comes from the blurred colour e and lightness from the source s, so detail in lightness
// survives. Saturation is the geometric mean: 0.64 and 0.25 give 0.4, and a grey on either side
// gives 0.
inline void MergeSaturation(const float s[3], const float e[3], float out[3])
{
    float hs, ss, ls, he, se, le;
    MP_RGBtoHSL(s[0], s[1], s[2], &hs, &ss, &ls);
    MP_RGBtoHSL(e[0], e[1], e[2], &he, &se, &le);
    MP_HSLtoRGB(he, std::sqrt(ss * se), ls, &out[0], &out[1], &out[2]);
}

// Blur of the source into the scratch effect image (radius by the slider of
// row 0, four passes), then the band worker of the run over all rows with
// progress after every pass.
int GaussSmooth(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params,
                TaskFunc plain, TaskFunc full)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const int r = MP_GaussSmoothRadius(width, height, MP_SliderValue(params, 0));
    // Three 16-bit channels make 6 bytes per pixel. Widening comes before the product because
    // 20000 x 20000 pixels need 2.4 billion bytes, more than a 32-bit int holds.
    unsigned short* effect = MP_GetBuffer(static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 6);
    if (!effect)
        return MP_OUTOFMEMORY;
    if (MP_MT_BlurRGB48Buffer(r, 4, width, height, source, effect, 6, 6) != MP_SUCCESS)
        return MP_OUTOFMEMORY;
    MP_FrameBeginJob(width, height, source, dest, params, 1, 2);
    // The band workers reach the blurred image only through this field, so it must be set before
    // the run starts.
    g_OperatorJob.effect = effect;
    MP_RunOperatorMultiPass(MP_OperatorNeedsComposition(g_OperatorJob, params) ? full : plain, params, height, 1);
    return MP_FrameAbortCode();
}

}  // namespace

void MP_GaussSaturationSmoothPlainBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const auto [first, end] = MP_BandValues(t, job.width);
    for (std::size_t i = first; i < end; i += 3) {
        float s[3], e[3], m[3];
        MP_UnitLoad(s, job.source + i);
        MP_UnitLoad(e, job.effect + i);
        MergeSaturation(s, e, m);
        for (int c = 0; c < 3; ++c)
            job.dest[i + c] = MP_UnitStore(MP_UnitClamp(m[c]));
    }
}

// Same merge as the plain band, but the row driver supplies the source pixel S and takes the
// result in F; nothing is written to dest here.
void MP_GaussSaturationSmoothFullBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const std::size_t w = static_cast<std::size_t>(job.width);
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        float e[3];
        // Addressed by whole-image coordinates, not relative to the band: at width 100, x = 5 and
        // y = 2 start at value (200 + 5) * 3 = 615.
        MP_UnitLoad(e, job.effect + (static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)) * 3);
        MergeSaturation(S, e, F);
        return 1.0f;
    });
}

int MP_calcPixelGaussSmooth(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                            MP_Params* params)
{
    return GaussSmooth(width, height, source, dest, params, MP_CopyEffectBand, MP_GaussSmoothFullBand);
}

int MP_calcPixelGaussSaturationSmooth(int width, int height, unsigned short* source, unsigned short* dest, int,
                                      int, MP_Params* params)
{
    return GaussSmooth(width, height, source, dest, params, MP_GaussSaturationSmoothPlainBand,
                       MP_GaussSaturationSmoothFullBand);
}

// ---- Vignetting correction -------------------------------------------------------

void MP_ReduceVignetteIterationBand(TaskFuncParams t)
{
    // dest holds the blurred image on entry and the corrected one on exit. This works in place
    // because a pixel depends only on the values at its own position, never on neighbours.
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const float c = job.strength;
    const float hw = static_cast<float>(job.width) * 0.5f, hh = static_cast<float>(job.height) * 0.5f;
    for (int y = t.y0; y < t.y1; ++y) {
        const float dy = (static_cast<float>(y) - hh) / hh;
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(job.width) * 3;
        for (int x = 0; x < job.width; ++x) {
            const std::size_t i = row + static_cast<std::size_t>(x) * 3;
            float a[3], b[3];
            MP_UnitLoad(a, job.source + i);
            MP_UnitLoad(b, job.dest + i);
            float h0, s0, v0, hb, sb, vb;
            MP_RGBtoHSV(a[0], a[1], a[2], &h0, &s0, &v0);
            MP_RGBtoHSV(b[0], b[1], b[2], &hb, &sb, &vb);
            // The darker the pixel, the more its brightness follows the blurred vb. The 0.001
            // prevents 0 / 0 and keeps black at black. For v0 = 0.0625 and vb = 0.5, q is 0.5 and
            // v1 about 0.246 + 0.031 = 0.277.
            const float q = std::sqrt(std::sqrt(v0));
            const float v1 = vb * v0 / (v0 + 0.001f) * (1.0f - q) + q * v0;
            // Saturation fades only below v0 = 1/16; at v0 = 0.01 the factor is 0.4.
            const float s1 = s0 * MP_MinF(1.0f, 4.0f * std::sqrt(v0));
            const float dx = (static_cast<float>(x) - hw) / hw;
            // Distance from the centre in half sides: 0 in the middle, about 0.71 halfway along an
            // edge, 1 in the corner x = 0, y = 0. It weights v1 below, so the centre keeps its
            // brightness.
            const float rho = std::sqrt((dx * dx + dy * dy) * 0.5f);
            const float v2 = c * ((1.0f - rho) * v0 + rho * v1) + (1.0f - c) * v0;
            float o[3];
            MP_HSVtoRGB(h0, s1, v2, &o[0], &o[1], &o[2]);
            for (int k = 0; k < 3; ++k)
                job.dest[i + k] = MP_UnitStore(MP_UnitClamp(o[k]));
        }
    }
}

int MP_calcPixelReduceVignette(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                               MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const float strength = MP_SliderValue(params, 0);
    // Number of rounds: slider values 0, 0.5 and 1 give 4, 8 and 12. The extra 0.0001 keeps a
    // product just under a whole number from losing a round in the cast.
    const int n = static_cast<int>(MP_SliderValue(params, 1) * 8.0f + 4.0001f);
    const int r = MP_GaussSmoothRadius(width, height, strength);
    const std::uint64_t values = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 3;
    // One allocation holds both images, work first and blurred behind it, so a single MP_Free
    // releases them.
    auto* block = static_cast<unsigned short*>(MP_Alloc(values * 2 * sizeof(unsigned short)));
    if (!block) {
        MP_ReportKernelProgress(1.0f);
        return MP_OUTOFMEMORY;
    }
    unsigned short* work = block;
    unsigned short* blurred = block + values;
    MP_MT_CopyRGB48(source, work, width, height);
    MP_FrameBeginJob(width, height, work, blurred, params, 2, 3);
    MP_OperatorJob& job = g_OperatorJob;
    job.strength = std::sqrt(strength);
    const float fn = static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        // Each round blurs work into blurred, then the band merges work back into blurred in
        // place. The caller's source is not touched, since later rounds overwrite work.
        if (MP_MT_BlurRGB48Buffer(2 * r, 2, width, height, work, blurred, 6, 6) != MP_SUCCESS) {
            MP_Free(block);
            return MP_OUTOFMEMORY;
        }
        const float done = 0.95f * static_cast<float>(i) / fn;
        MP_ReportKernelProgress(0.5f / fn + done);
        MP_RunQuietPasses(MP_ReduceVignetteIterationBand, params, height);
        MP_ReportKernelProgress(0.99f / fn + done);
        // The last round skips the copy because the final pass reads its result from blurred, not
        // from work.
        if (i < n - 1)
            MP_MT_CopyRGB48(blurred, work, width, height);
    }
    MP_ReportKernelProgress(0.95f);
    // The rounds ran on the two work images; the final pass needs the caller's images, with the
    // corrected one as effect. The block may be freed only after that pass.
    job.source = source;
    job.dest = dest;
    job.effect = blurred;
    MP_RunQuietPasses(MP_OperatorNeedsComposition(job, params) ? MP_ReduceVignetteFullBand : MP_CopyEffectBand,
                      params, height);
    MP_Free(block);
    MP_ReportKernelProgress(1.0f);
    return MP_FrameAbortCode();
}
