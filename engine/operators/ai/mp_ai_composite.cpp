// Composite AI looks: the network runs twice (the second time on the first
// pass's result) and its output is combined with the image in colour space.
// Blue shadow applies it in blue, saturated parts only; de-haze first removes
// colour clouds, takes the lightness of the output under the image's hue and
// saturation and ends with a weighted black and white point; HDR contrast
// takes the output's HSV value under the image's hue and saturation.
//
// The first pass writes a private image, not the destination: the caller's
// source stays as it entered until the final pass, so in place and separate
// buffers give the same bytes.

#include "engine/operators/ai/mp_ai_looks.h"

#include "engine/imaging/mp_utilities.h"
#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_operator_shared.h"
#include "engine/runtime/mp_shapes.h"

#include <cmath>

// Weight of the blue shadow effect, from 0 to 1. Read as fractions of a turn, the limits are 140,
// 230 and 260 degrees: G falls from 1 to 0 between the first two and climbs back to 1 by the
// third, so the weight peaks at 230 degrees. A grey pixel has saturation 0 and gets no weight.
float MP_AIBlueShadowWeight(float hue, float saturation)
{
    float G;
    if (hue < 0.3888889f || hue >= 0.7222222f)
        G = 1.0f;
    else if (hue < 0.6388889f)
        G = 1.0f - (hue - 0.3888889f) * 4.0f;
    else
        G = (hue - 0.6388889f) / 0.083333336f;
    // The fifth root below lifts small products strongly. At 185 degrees G is 0.5; with saturation
    // 0.5 the base is 0.25 and the weight about 0.76. A base of 0.01 still gives about 0.4.
    const float base = (1.0f - G) * saturation;
    // Most hues give no weight: no power call for them (powf(0, 0.2) = 0).
    return base > 0.0f ? powf(base, 0.2f) : 0.0f;
}

namespace {

// Written so that NaN yields 0: the first comparison is false for it.
inline float Clamp01(float v)
{
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

// Clamps before conversion because mixing and colour space round trips can leave a value slightly
// outside 0 to 1.
inline void StoreClamped(unsigned short* out, const float v[3])
{
    for (int c = 0; c < 3; ++c)
        out[c] = MP_UnitStore(Clamp01(v[c]));
}

// Takes the weight from the image pixel and not from the network output, so both blue shadow
// passes select the same pixels.
inline float BlueWeightOf(const float S[3])
{
    float h, s, v;
    MP_RGBtoHSV(S[0], S[1], S[2], &h, &s, &v);
    return MP_AIBlueShadowWeight(h, s);
}

// A first pass: out = f(S, N) per pixel over the band's rows.
template <class Pixel>
inline void FirstPassRows(const TaskFuncParams& t, Pixel pixel)
{
    // A first pass reads neither strength, layer mode nor shapes from the job; those act once, in
    // the final pass.
    const SAIOperatorJob& job = *static_cast<const SAIOperatorJob*>(t.job);
    const std::size_t row = static_cast<std::size_t>(job.width) * 3;
    for (std::size_t i = static_cast<std::size_t>(t.y0) * row, end = static_cast<std::size_t>(t.y1) * row; i < end;
         i += 3) {
        // Both pixels are loaded before the output is stored and no neighbour is read, so dest may
        // be the same buffer as source. De-haze relies on this.
        float S[3], N[3], out[3];
        MP_UnitLoad(S, job.source + i);
        MP_UnitLoad(N, job.network + i);
        pixel(S, N, out);
        StoreClamped(job.dest + i, out);
    }
}

// A final pass: the strength mix M, effect(S, M, F) in colour space, then
// the blend tail with the shapes of row 3.
template <class Effect>
inline void FinalPassRows(const TaskFuncParams& t, Effect effect)
{
    const SAIOperatorJob& job = *static_cast<const SAIOperatorJob*>(t.job);
    const MP_Params* params = t.params;
    const bool geometry = params->geometry_needed != 0;
    const int w = job.width, h = job.height;
    // Weights of the strength mix: s = 0.25 with network 0.8 and image 0.4 gives M = 0.2 + 0.3 =
    // 0.5. At s = 0, M equals the image.
    const float s = job.strength, r = 1.0f - job.strength;
    // The block path has no per pixel opacity and passes no layer mode on, so it is taken only
    // when neither is needed. All other cases use the pixel loop below.
    if (!geometry && MP_LayerMethodKeepsEffect(job.layermode)) {
        // Without shapes the tail runs a block at a time (mask 1: F as it is).
        MP_FrameBlock b;
        for (int y = t.y0; y < t.y1; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
            for (int x0 = 0; x0 < w; x0 += MP_FRAME_BLOCK) {
                // The last block of a row may be shorter: a row one pixel wider than
                // MP_FRAME_BLOCK ends with a block of 1.
                const int n = w - x0 < MP_FRAME_BLOCK ? w - x0 : MP_FRAME_BLOCK;
                const std::size_t at = row + static_cast<std::size_t>(x0) * 3;
                for (int j = 0; j < n; ++j) {
                    float S[3], N[3], M[3], F[3];
                    MP_UnitLoad(S, job.source + at + 3 * j);
                    MP_UnitLoad(N, job.network + at + 3 * j);
                    for (int c = 0; c < 3; ++c)
                        M[c] = s * N[c] + r * S[c];
                    effect(S, M, F);
                    // The block stores each channel as its own run, so the interleaved pixels are
                    // split here.
                    for (int c = 0; c < 3; ++c) {
                        b.S[c][j] = S[c];
                        b.F[c][j] = F[c];
                    }
                    b.M[j] = 1.0f;
                }
                // Written only after all n source pixels have been copied into the block, so
                // source and dest may be the same buffer.
                MP_FrameBlendBlock(b, n, job.opacity, job.dest + at);
            }
        }
        return;
    }
    for (int y = t.y0; y < t.y1; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                   static_cast<std::size_t>(x)) * 3;
            float S[3];
            MP_UnitLoad(S, job.source + i);
            // Uses the shapes of row 3, which RunComposite must have prepared before the pass
            // starts.
            const float g = geometry ? MP_calcGeometryMethodOpacity(x, y, w, h, 3, params) : 1.0f;
            // Outside the shapes the image pixel is still written, because a separate destination
            // would otherwise keep its old content. The network pixel and the effect are skipped.
            if (g <= 0.0f) {
                for (int c = 0; c < 3; ++c)
                    job.dest[i + c] = MP_UnitStore(S[c]);
                continue;
            }
            float N[3], M[3], F[3];
            MP_UnitLoad(N, job.network + i);
            for (int c = 0; c < 3; ++c)
                M[c] = s * N[c] + r * S[c];
            effect(S, M, F);
            MP_AIStorePixel(job.dest + i, S, F, g, job.layermode, job.opacity);
        }
    }
}

}  // namespace

// Moves the image towards the first network output by the blue weight. Pixels with weight 0 go
// into the second network run as they were.
void MP_AIBlueShadowHueBand(TaskFuncParams t)
{
    FirstPassRows(t, [](const float S[3], const float N[3], float out[3]) {
        const float o = BlueWeightOf(S);
        for (int c = 0; c < 3; ++c)
            out[c] = (1.0f - o) * S[c] + o * N[c];
    });
}

// The same mix as in the first pass, but towards M, which already contains the strength. At
// strength 0 it returns the image.
void MP_AIBlueShadowFullBand(TaskFuncParams t)
{
    FinalPassRows(t, [](const float S[3], const float M[3], float F[3]) {
        const float o = BlueWeightOf(S);
        for (int c = 0; c < 3; ++c)
            F[c] = (1.0f - o) * S[c] + o * M[c];
    });
}

// Of the network pixel only the lightness nl is used. Hue and saturation come from the job's
// source, which for this pass is the image after cloud removal.
void MP_AIDeHazeLightnessBand(TaskFuncParams t)
{
    FirstPassRows(t, [](const float S[3], const float N[3], float out[3]) {
        float h, s, l, nh, ns, nl;
        MP_RGBtoHSL(S[0], S[1], S[2], &h, &s, &l);
        MP_RGBtoHSL(N[0], N[1], N[2], &nh, &ns, &nl);
        MP_HSLtoRGB(h, s, nl, &out[0], &out[1], &out[2]);
    });
}

// Builds two versions of the image colour: c1 takes the lightness of M in HSL, c2 takes the HSV
// value of c1 under the image's HSV saturation. For S = (0.4, 0.2, 0.2) and lightness 0.6, c1 is
// about (0.733, 0.467, 0.467), c2 about (0.733, 0.367, 0.367) and the result about (0.733, 0.387,
// 0.387).
void MP_AIDeHazeFullBand(TaskFuncParams t)
{
    FinalPassRows(t, [](const float S[3], const float M[3], float F[3]) {
        float h, s, l, mh, ms, ml;
        MP_RGBtoHSL(S[0], S[1], S[2], &h, &s, &l);
        MP_RGBtoHSL(M[0], M[1], M[2], &mh, &ms, &ml);
        float c1[3];
        MP_HSLtoRGB(h, s, ml, &c1[0], &c1[1], &c1[2]);
        float vh, vs, vv, ch, cs, cv;
        MP_RGBtoHSV(S[0], S[1], S[2], &vh, &vs, &vv);
        MP_RGBtoHSV(c1[0], c1[1], c1[2], &ch, &cs, &cv);
        float c2[3];
        MP_HSVtoRGB(vh, vs, cv, &c2[0], &c2[1], &c2[2]);
        const float k = 1.0f - 0.8f;
        for (int c = 0; c < 3; ++c)
            F[c] = 0.8f * c2[c] + k * c1[c];
    });
}

// Copies the network output unchanged, so that the second run can read it from first while net is
// free to receive the new output.
void MP_AIHDRContrastCopyBand(TaskFuncParams t)
{
    FirstPassRows(t, [](const float*, const float N[3], float out[3]) {
        for (int c = 0; c < 3; ++c)
            out[c] = N[c];
    });
}

// For S = (0.4, 0.2, 0.2) and a value of 0.8 in M the result is (0.8, 0.4, 0.4): brightness
// changes, the ratio between the channels does not.
void MP_AIHDRContrastFullBand(TaskFuncParams t)
{
    FinalPassRows(t, [](const float S[3], const float M[3], float F[3]) {
        float h, s, v, mh, ms, mv;
        MP_RGBtoHSV(S[0], S[1], S[2], &h, &s, &v);
        MP_RGBtoHSV(M[0], M[1], M[2], &mh, &ms, &mv);
        MP_HSVtoRGB(h, s, mv, &F[0], &F[1], &F[2]);
    });
}

namespace {

enum class EComposite
{
    // RunComposite branches only on DeHaze; the other two kinds differ just in the data and passes
    // of their table entry.
    BlueShadow,
    DeHaze,
    HDRContrast
};

struct SCompositeLook
{
    EComposite kind;
    int slot;
    const char* modelFile;
    // Passed with curve row 1 to MP_AICurveFromRow when the network's curve is built.
    float factors[4];
    // Writes the private image that the second network run reads.
    TaskFunc firstPass;
    // Writes the caller's destination, with strength, shapes and layer blend.
    TaskFunc finalPass;
};

const SCompositeLook kBlueShadow{EComposite::BlueShadow, MP_AI_SLOT_BLUESHADOW, "FX/BlueShadow.ai",
                                 {0.5f, 0.85f, 0.85f, 0.5f}, MP_AIBlueShadowHueBand, MP_AIBlueShadowFullBand};
// The cloud removal and the black and white point of this look are not in the table; RunComposite
// adds them by kind.
const SCompositeLook kDeHaze{EComposite::DeHaze, MP_AI_SLOT_DEHAZE, "FX/DeHaze.ai", {0.25f, 0.7f, 1.0f, 1.0f},
                             MP_AIDeHazeLightnessBand, MP_AIDeHazeFullBand};
const SCompositeLook kHDRContrast{EComposite::HDRContrast, MP_AI_SLOT_HDRCONTRAST, "FX/HDRContrast.ai",
                                  {0.3f, 0.8f, 0.8f, 0.3f}, MP_AIHDRContrastCopyBand, MP_AIHDRContrastFullBand};

// Colour-cloud removal of the de-haze look on image in place, with its
// progress reports kept off the bar.
int DeHazeClouds(int width, int height, unsigned short* image, float s, const MP_Params* caller)
{
    // Lasts for the whole function, so it must enclose the chained step below.
    MP_AIProgressScaleScope quiet(0.0f);
    MP_Params f;
    MP_AIFreshParams(&f, caller);
    // Scaled with the preview and truncated to int: a factor of 0.5 gives 50.
    MP_calcKernelWidths(static_cast<int>(f.previewscalingfactor * 100.0f), &f);
    f.p[0][0] = 0.2f;
    // The exponent holds the removal back at low strength: s = 0.25 gives 0.075, s = 1 the full
    // 0.6.
    f.p[1][0] = 0.6f * powf(s, 1.5f);
    const float mask[6] = {0.5f, 0.0f, 1.0f, 1.0f, 0.9f, 0.5f};
    MP_AISetCurve(&f, 2, mask);
    MP_AISetLayerNormal(&f, 3);
    MP_AIClearRow(&f, 4);
    return MP_AIChainStep("MP_calcPixelColorClouds", MP_calcPixelColorClouds, width, height, image, 6, 6, &f);
}

// Order matters throughout: network, first pass into first, network again into net, then the final
// pass. rc carries the first failure past the remaining steps to the single free.
int RunComposite(const SCompositeLook& look, int width, int height, unsigned short* source, unsigned short* dest,
                 int srcBytesPerPixel, int dstBytesPerPixel, MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    if (!MP_AIModelPresent(look.slot, look.modelFile))
        return MP_MODELMISSING;
    const float s = MP_SliderValue(params, 0);
    // Holds the network output and the first pass's image, released together.
    unsigned short* block = MP_AIAllocImages(width, height, 2);
    if (!block)
        return MP_OUTOFMEMORY;
    unsigned short* net = block;
    unsigned short* first = block + MP_AIImageValues(width, height);
    float cx[6], cy[6];
    // One curve serves both network runs.
    MP_AICurveFromRow(params, 1, look.factors, cx, cy);
    // Read once so that the two runs split the range evenly: with offset 0 and scale 1 they cover
    // 0 to 0.5 and 0.5 to 1.
    const float offset = g_fKernelProgressOffset, half = g_fKernelProgressScale * 0.5f;

    int rc = MP_SUCCESS;
    const unsigned short* input = source;
    if (look.kind == EComposite::DeHaze) {
        // Cloud removal works in place, so it gets a copy. That copy then serves as network input
        // and as source and destination of the first pass.
        MP_MT_CopyRGB48(source, first, width, height);
        rc = DeHazeClouds(width, height, first, s, params);
        input = first;
    }
    if (rc == MP_SUCCESS)
        rc = MP_AIModelCall(look.slot, input, net, width, height, cx, cy, offset, half);
    SAIOperatorJob job;
    if (rc == MP_SUCCESS) {
        // Takes input and not source, so for de-haze the first pass combines the network with the
        // cleaned image.
        MP_AIBeginJob(&job, width, height, input, first, net, s, params, 2);
        MP_AIRunPasses(look.firstPass, &job, params, height);
        rc = MP_FrameAbortCode();
    }
    // Overwrites the first run's output in net, which is no longer needed once the first pass has
    // finished.
    if (rc == MP_SUCCESS)
        rc = MP_AIModelCall(look.slot, first, net, width, height, cx, cy, offset + half, half);
    if (rc == MP_SUCCESS && look.kind == EComposite::DeHaze) {
        // A copy, because clearing row 2 in the caller's block would wipe the layer setting that
        // the final pass reads from there.
        MP_Params bw = *params;
        bw.p[0][0] = 0.0f;
        bw.p[1][0] = 0.0f;
        // Strength becomes an opacity in percent: 0.4 gives 40.
        bw.p[1][1] = s * 100.0f;
        MP_AIClearRow(&bw, 2);
        rc = MP_AIChainStep("MP_calcPixelWeighedBW", MP_calcPixelWeighedBW, width, height, net, srcBytesPerPixel,
                            dstBytesPerPixel, &bw);
    }
    if (rc == MP_SUCCESS)
        rc = MP_calcGeometryPrepare(width, height, 3, params);
    if (rc == MP_SUCCESS) {
        // Here the source is the caller's image for every look, so the de-haze result keeps the
        // hue and saturation from before cloud removal. The destination is written for the first
        // time in this pass.
        MP_AIBeginJob(&job, width, height, source, dest, net, s, params, 2);
        MP_AIRunPasses(look.finalPass, &job, params, height);
        rc = MP_FrameAbortCode();
    }
    MP_AIFreeImages(block);
    return rc;
}

}  // namespace

int MP_calcPixelAIBlueShadow(int width, int height, unsigned short* source, unsigned short* dest,
                             int srcBytesPerPixel, int dstBytesPerPixel, MP_Params* params)
{
    // The two byte sizes are only passed on to the black and white point step, so they have no
    // influence on this look.
    return RunComposite(kBlueShadow, width, height, source, dest, srcBytesPerPixel, dstBytesPerPixel, params);
}

int MP_calcPixelAIDeHaze(int width, int height, unsigned short* source, unsigned short* dest, int srcBytesPerPixel,
                         int dstBytesPerPixel, MP_Params* params)
{
    return RunComposite(kDeHaze, width, height, source, dest, srcBytesPerPixel, dstBytesPerPixel, params);
}

int MP_calcPixelAIHDRContrast(int width, int height, unsigned short* source, unsigned short* dest,
                              int srcBytesPerPixel, int dstBytesPerPixel, MP_Params* params)
{
    return RunComposite(kHDRContrast, width, height, source, dest, srcBytesPerPixel, dstBytesPerPixel, params);
}
