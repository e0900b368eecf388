// AI looks that chain ordinary operators around one network run:
// - landscape looks: the network on the image (BW2Col: on its grey copy),
//   then dynamic brightness, brightness-contrast-gamma and vibrance on the
//   network output, always;
// - artwork looks: edge enhancement, brush strokes and contrast turn a copy
//   of the image into a painting, the network runs on it, then a colour step
//   and a finishing step (weighted black and white point or aura);
// - fairytale look: the network on the image, then brightness, contrast and
//   colour only where their sliders leave the neutral setting.
// Each ends with the strength blend against the caller's unchanged source
// (BW2Col: its grey copy). A failing step stops the chain with its code
// before the destination is touched.

#include "engine/operators/ai/mp_ai_looks.h"

#include "engine/imaging/mp_utilities.h"
#include "engine/operators/color/mp_color_blur.h"
#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_operator_shared.h"
#include "engine/runtime/mp_shapes.h"

#include <cmath>
#include <cstdlib>

// With y at 1 for all six points, this curve gives every tone full weight, so a step that takes it
// as its mask acts on the whole range.
const float g_AIFlatCurveY[6] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
// Zero at both ends and 1 in the middle: the landscape contrast step leaves the deepest shadows
// and brightest highlights alone and acts in full on the midtones.
const float g_AIMidtoneMaskY[6] = {0.0f, 0.8f, 1.0f, 1.0f, 0.8f, 0.0f};

// Fills y with a midtone curve multiplied by g. For g = 0.5 the points are 0.05, 0.3, 0.45, 0.45,
// 0.3, 0.05; for g = 0 the mask is zero throughout. Unlike g_AIMidtoneMaskY the ends keep a tenth
// of g, so the extremes still receive a little of the effect.
void MP_AIScaledMidtoneMask(float g, float y[6])
{
    const float base[6] = {0.1f, 0.6f, 0.9f, 0.9f, 0.6f, 0.1f};
    for (int i = 0; i < 6; ++i)
        y[i] = base[i] * g;
}

namespace {

// Borrowed pointers for the bands of one grey copy. Both buffers hold three 16 bit values per
// pixel.
struct SGreyJob
{
    const unsigned short* source;
    unsigned short* grey;
    int width;
};

// Handles rows t.y0 up to but not including t.y1. Bands write disjoint rows and share only read
// access to the source, so they need no locking.
void GreyBand(TaskFuncParams t)
{
    const SGreyJob& job = *static_cast<const SGreyJob*>(t.job);
    // Widened to size_t before multiplying, so the index cannot overflow int on a large image.
    const std::size_t row = static_cast<std::size_t>(job.width) * 3;
    for (std::size_t i = static_cast<std::size_t>(t.y0) * row, end = static_cast<std::size_t>(t.y1) * row; i < end;
         i += 3) {
        // The sum is taken in unsigned because three full channels reach 196605, more than 16 bits
        // hold. The division drops the fraction: 100, 101, 101 gives 302 / 3 = 100.
        const unsigned v = (static_cast<unsigned>(job.source[i]) + job.source[i + 1] + job.source[i + 2]) / 3;
        // The mean goes into all three channels, so the grey copy keeps the RGB layout that the
        // network call and the blend read.
        job.grey[i] = job.grey[i + 1] = job.grey[i + 2] = static_cast<unsigned short>(v);
    }
}

}  // namespace

void MP_AIGreyCopy(const unsigned short* source, unsigned short* grey, int width, int height)
{
    // The job sits on this stack frame and the bands reach it through t.job, so it has to outlive
    // the whole band run.
    SGreyJob job{source, grey, width};
    TaskFuncParams t{};
    t.job = &job;
    MP_MT_RunBands(GreyBand, &t, height);
}

namespace {

// The final blend of a chained look (geometry row 6, or 5 for the fairytale).
int FinalBlend(TaskFunc worker, int geometryRow, int layerRow, int width, int height, const unsigned short* source,
               unsigned short* dest, const unsigned short* net, float s, MP_Params* params)
{
    // Prepared from the caller's params, not from the chain's working block, whose rows the steps
    // have overwritten. A failure here returns before the destination is written.
    const int rc = MP_calcGeometryPrepare(width, height, geometryRow, params);
    if (rc != MP_SUCCESS)
        return rc;
    SAIOperatorJob job;
    MP_AIBeginJob(&job, width, height, source, dest, net, s, params, layerRow);
    MP_AIRunPasses(worker, &job, params, height);
    // The passes return no code themselves; a run aborted during the blend is reported through
    // this value.
    return MP_FrameAbortCode();
}

// Colour step on image: colour intensity below 0.5, vibrance otherwise.
int ColourStep(int width, int height, unsigned short* image, float f, int srcBpp, int dstBpp, MP_Params* rec)
{
    // Both colour operators take the same rows, so the block is filled once before the choice. At
    // exactly 0.5 vibrance runs.
    rec->p[0][0] = f;
    MP_AISetCurve(rec, 1, g_AIFlatCurveY);
    MP_AISetLayerNormal(rec, 2);
    MP_AIClearRow(rec, 3);
    if (f < 0.5f)
        return MP_AIChainStep("MP_calcPixelColorIntensity", MP_calcPixelColorIntensity, width, height, image, srcBpp,
                              dstBpp, rec);
    return MP_AIChainStep("MP_calcPixelColorVibrance", MP_calcPixelColorVibrance, width, height, image, srcBpp,
                          dstBpp, rec);
}

// Brightness-contrast-gamma with brightness and gamma neutral, the contrast
// value and a mask curve.
int ContrastStep(int width, int height, unsigned short* image, float contrast, const float mask[6], int srcBpp,
                 int dstBpp, MP_Params* rec)
{
    // The block is reused from step to step, so each helper rewrites the rows its operator takes.
    // Here that is rows 0 to 5, with the layer setting in row 4 and a cleared row after it.
    rec->p[0][0] = 0.5f;
    rec->p[1][0] = contrast;
    rec->p[2][0] = 0.5f;
    MP_AISetCurve(rec, 3, mask);
    MP_AISetLayerNormal(rec, 4);
    MP_AIClearRow(rec, 5);
    return MP_AIChainStep("MP_calcPixelBasicTools", MP_calcPixelBasicTools, width, height, image, srcBpp, dstBpp,
                          rec);
}

int BrightnessStep(int width, int height, unsigned short* image, float brightness, int srcBpp, int dstBpp,
                   MP_Params* rec)
{
    // Overwrites rows 0 to 3 of rec; later rows keep whatever an earlier step left.
    rec->p[0][0] = brightness;
    rec->p[1][0] = 0.0f;
    MP_AISetLayerNormal(rec, 2);
    MP_AIClearRow(rec, 3);
    return MP_AIChainStep("MP_calcPixelDynamicLuminance", MP_calcPixelDynamicLuminance, width, height, image,
                          srcBpp, dstBpp, rec);
}

// ---- Landscape ---------------------------------------------------------------------------

struct SLandscapeLook
{
    int slot;
    const char* modelFile;
    bool grey;  // BW2Col: the network and the blend work on the grey copy
};

// Runs the landscape chain on a private network image. The returns before the allocation need no
// cleanup; after it, rc carries the first failure down past the remaining steps to the single
// free.
int RunLandscape(const SLandscapeLook& look, int width, int height, unsigned short* source, unsigned short* dest,
                 int srcBpp, int dstBpp, MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    // Held until the function returns, so it covers the network run, the chained operators and the
    // final blend.
    MP_OperatorLock lock;
    if (!MP_AIModelPresent(look.slot, look.modelFile))
        return MP_MODELMISSING;
    const float s = MP_SliderValue(params, 0);
    const float brightness = params->p[1][0], colour = params->p[2][0], contrast = params->p[3][0];
    // One allocation holds the network output and, for BW2Col, the grey copy behind it, so a
    // single free releases both.
    unsigned short* block = MP_AIAllocImages(width, height, look.grey ? 2 : 1);
    if (!block)
        return MP_OUTOFMEMORY;
    unsigned short* net = block;
    // input feeds both the network and the final blend, so the two agree on what counts as the
    // unchanged image.
    const unsigned short* input = source;
    if (look.grey) {
        unsigned short* grey = block + MP_AIImageValues(width, height);
        MP_AIGreyCopy(source, grey, width, height);
        input = grey;
    }
    // The steps work on a copy because ContrastStep overwrites rows 0 to 5. In the caller's block
    // that would destroy the layer setting in row 5 before FinalBlend reads it.
    MP_Params rec = *params;
    float cx[6], cy[6];
    MP_AICurveFromRow(params, 4, nullptr, cx, cy);
    // The network gets nine tenths of the progress range and leaves the rest to the steps after
    // it: with offset 0 and scale 1 it covers 0 to 0.9.
    int rc = MP_AIModelCall(look.slot, input, net, width, height, cx, cy, g_fKernelProgressOffset,
                            0.9f * g_fKernelProgressScale);
    if (rc == MP_SUCCESS)
        rc = BrightnessStep(width, height, net, brightness, srcBpp, dstBpp, &rec);
    if (rc == MP_SUCCESS)
        rc = ContrastStep(width, height, net, contrast, g_AIMidtoneMaskY, srcBpp, dstBpp, &rec);
    if (rc == MP_SUCCESS) {
        // Vibrance is called directly and not through ColourStep, so a colour value below 0.5 also
        // goes to vibrance here instead of colour intensity.
        rec.p[0][0] = colour;
        MP_AISetCurve(&rec, 1, g_AIFlatCurveY);
        MP_AISetLayerNormal(&rec, 2);
        MP_AIClearRow(&rec, 3);
        rc = MP_AIChainStep("MP_calcPixelColorVibrance", MP_calcPixelColorVibrance, width, height, net, srcBpp,
                            dstBpp, &rec);
    }
    if (rc == MP_SUCCESS)
        rc = FinalBlend(MP_AILookFullBand, 6, 5, width, height, input, dest, net, s, params);
    // Reached on success and on failure alike, which is why the steps above test rc instead of
    // returning.
    MP_AIFreeImages(block);
    return rc;
}

// ---- Artwork -------------------------------------------------------------------------------

enum class EFinish
{
    // Closes with the weighted black and white point, whose opacity grows with the contrast
    // slider.
    WeighedBW,
    // Closes with the Gauss aura, whose first value follows both contrast and strength.
    Aura
};

struct SArtworkLook
{
    int slot;
    const char* modelFile;
    float brushType;      // "Typ" of the brush strokes
    EFinish finish;
    float finishOpacity;  // weighted black and white point: opacity per unit of contrast, in percent
};

// Paints a private copy, runs the network on the painting and finishes the network output. The
// caller's source is only read, since the final blend needs it unpainted.
int RunArtwork(const SArtworkLook& look, int width, int height, unsigned short* source, unsigned short* dest,
               int srcBpp, int dstBpp, MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    if (!MP_AIModelPresent(look.slot, look.modelFile))
        return MP_MODELMISSING;
    // The exponent lifts low strengths and keeps 0 and 1 where they are: a slider value of 0.5
    // becomes about 0.574.
    const float s = powf(MP_SliderValue(params, 0), 0.8f);
    // Read from the caller's block in this order: edge enhancement, colour, contrast and brush
    // setting.
    const float e = params->p[1][0], f = params->p[2][0], g = params->p[3][0], b = params->p[4][0];
    unsigned short* block = MP_AIAllocImages(width, height, 2);
    if (!block)
        return MP_OUTOFMEMORY;
    unsigned short* painting = block;
    unsigned short* net = block + MP_AIImageValues(width, height);
    // The painting steps work in place, so they get this copy; run on source they would change the
    // image that FinalBlend mixes against.
    MP_MT_CopyRGB48(source, painting, width, height);
    MP_Params rec;
    MP_AIFreshParams(&rec, params);
    // Kernel size follows the preview scale so that a reduced preview resembles the full image.
    // The cast drops the fraction: a factor of 0.5 gives 122.
    MP_calcKernelWidths(static_cast<int>(rec.previewscalingfactor * 245.0f), &rec);

    // Declared outside the quiet scope because its result decides whether the network runs after
    // that scope has closed.
    int rc = MP_SUCCESS;
    {
        // The painting steps' own progress reports stay off the bar.
        MP_AIProgressScaleScope quiet(0.0f);
        rec.p[0][0] = 0.49f;
        rec.p[1][0] = e;
        rec.p[2][0] = e;
        MP_AISetCurve(&rec, 3, g_AIFlatCurveY);
        MP_AISetLayerNormal(&rec, 4);
        MP_AIClearRow(&rec, 5);
        // 6 is the byte size of one pixel of the painting: three channels of 16 bits.
        rc = MP_AIChainStep("MP_calcPixelEnhance", MP_calcPixelEnhance, width, height, painting, 6, 6, &rec);
        if (rc == MP_SUCCESS) {
            // Only the brush type, set by the look, and b, set by the user, vary; the other brush
            // values are fixed for all artwork looks.
            rec.p[0][0] = look.brushType;
            rec.p[1][0] = 0.5f;
            rec.p[2][0] = b;
            rec.p[3][0] = 0.6f;
            rec.p[4][0] = 0.5f;
            rec.p[5][0] = 0.0f;
            rec.p[6][0] = 0.6f;
            rec.p[6][1] = 0.4f;
            MP_AISetLayerNormal(&rec, 7);
            MP_AIClearRow(&rec, 8);
            // Not examined: without its brush the picture goes on unpainted.
            MP_AIChainStep("MP_calcPixelPaintbrush", MP_calcPixelPaintbrush, width, height, painting, 6, 6, &rec);
        }
        // rc still holds the result of the edge enhancement, as the brush step's code is not
        // stored. The contrast step therefore runs after a failed brush step too.
        if (rc == MP_SUCCESS) {
            float mask[6];
            MP_AIScaledMidtoneMask(g, mask);
            // g acts twice, as contrast and as mask height: g = 0.4 gives contrast 0.7 under a
            // mask that peaks at 0.36.
            rc = ContrastStep(width, height, painting, 0.5f + 0.5f * g, mask, srcBpp, dstBpp, &rec);
        }
    }
    // The quiet scope has to be closed before the network call, which passes on
    // g_fKernelProgressScale; inside the scope the network's progress would stay off the bar as
    // well.
    float cx[6], cy[6];
    MP_AIFlatCurve(cx, cy);
    if (rc == MP_SUCCESS)
        rc = MP_AIModelCall(look.slot, painting, net, width, height, cx, cy, g_fKernelProgressOffset,
                            g_fKernelProgressScale);
    if (rc == MP_SUCCESS)
        rc = ColourStep(width, height, net, f, srcBpp, dstBpp, &rec);
    if (rc == MP_SUCCESS) {
        // Both finishes work in place on the network output and reuse rec, so they depend on the
        // rows ColourStep has just written.
        if (look.finish == EFinish::WeighedBW) {
            rec.p[0][0] = 0.25f;
            rec.p[1][0] = 0.0f;
            // Opacity in percent: with g = 0.6 a look with finishOpacity 50 gets 30, one with 100
            // gets 60.
            rec.p[1][1] = look.finishOpacity * g;
            MP_AIClearRow(&rec, 2);
            rc = MP_AIChainStep("MP_calcPixelWeighedBW", MP_calcPixelWeighedBW, width, height, net, srcBpp, dstBpp,
                                &rec);
        } else {
            // Rows 1 and 3 keep what the colour step left: the glow has
            // intensity and opacity 0, and the aura's closing black and white
            // point is what acts.
            rec.p[0][0] = (g + s) * 0.5f * 0.2f;
            // The value in row 0 is the mean of contrast and the already curved strength, scaled
            // to a fifth: g = 0.6 and s = 0.8 give 0.14.
            rec.p[3][0] = 0.0f;
            rec.p[2][1] = 100.0f;
            MP_AIClearRow(&rec, 4);
            rc = MP_AIChainStep("MP_CalcGaussAuraFourPasses", MP_CalcGaussAuraFourPasses, width, height, net, srcBpp,
                                dstBpp, &rec);
        }
    }
    if (rc == MP_SUCCESS)
        rc = FinalBlend(MP_AILookFullBand, 6, 5, width, height, source, dest, net, s, params);
    MP_AIFreeImages(block);
    return rc;
}

// ---- Fairytale ------------------------------------------------------------------------------

int RunFairytale(int width, int height, unsigned short* source, unsigned short* dest, int srcBpp, int dstBpp,
                 MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    if (!MP_AIModelPresent(MP_AI_SLOT_FAIRYTALE, "FX/Fairytale.ai"))
        return MP_MODELMISSING;
    // Used as it is, without the exponent that RunArtwork applies.
    const float s = MP_SliderValue(params, 0);
    const float e = params->p[1][0], c = params->p[2][0], f = params->p[3][0];
    // One image is enough: no step paints or greys the input, so only the network output needs a
    // buffer.
    unsigned short* net = MP_AIAllocImages(width, height, 1);
    if (!net)
        return MP_OUTOFMEMORY;
    MP_Params rec;
    MP_AIFreshParams(&rec, params);
    float cx[6], cy[6];
    MP_AIFlatCurve(cx, cy);
    // The source stays as it is until the final pass, so the network reads it directly.
    int rc = MP_AIModelCall(MP_AI_SLOT_FAIRYTALE, source, net, width, height, cx, cy, g_fKernelProgressOffset,
                            g_fKernelProgressScale);
    // The tolerance absorbs rounding in the slider value: 0.5005 skips the step, 0.51 runs it.
    if (rc == MP_SUCCESS && std::fabs(0.5f - e) >= 0.001f)
        rc = BrightnessStep(width, height, net, e, srcBpp, dstBpp, &rec);
    // Contrast is neutral at 0, not at 0.5, so the test is one-sided. The value then maps to 0.5
    // and above: c = 0.4 gives 0.7.
    if (rc == MP_SUCCESS && c >= 0.001f) {
        float mask[6];
        MP_AIScaledMidtoneMask(c, mask);
        rc = ContrastStep(width, height, net, 0.5f + 0.5f * c, mask, srcBpp, dstBpp, &rec);
    }
    // ColourStep would send values just below and just above 0.5 to different operators; within
    // 0.001 of it neither runs.
    if (rc == MP_SUCCESS && std::fabs(0.5f - f) >= 0.001f)
        rc = ColourStep(width, height, net, f, srcBpp, dstBpp, &rec);
    // This look has no curve row and three sliders after strength, so its layer setting is in row
    // 4 and its shapes in row 5, one earlier than in the other chains.
    if (rc == MP_SUCCESS)
        rc = FinalBlend(MP_AIFairytaleFullBand, 5, 4, width, height, source, dest, net, s, params);
    MP_AIFreeImages(net);
    return rc;
}

const SLandscapeLook kAutumn{MP_AI_SLOT_LANDSCAPE_AUTUMN, "FX/Landscape Autumn.ai", false};
// The only landscape look with grey set, so the only one that allocates two images and blends
// against something other than the source.
const SLandscapeLook kBW2Col{MP_AI_SLOT_LANDSCAPE_BW2COL, "FX/Landscape BW2Color.ai", true};
const SLandscapeLook kIRPurple{MP_AI_SLOT_LANDSCAPE_IRPURPLE, "FX/Landscape Infrared Purple.ai", false};
const SLandscapeLook kSunset{MP_AI_SLOT_LANDSCAPE_SUNSET, "FX/Landscape Sunset.ai", false};
const SLandscapeLook kWinter{MP_AI_SLOT_LANDSCAPE_WINTER, "FX/Landscape Winter.ai", false};

// The slot and file name go together into the presence check, and the slot alone into the network
// call, so the two must stay matched in every entry.
const SArtworkLook kArtwork2{MP_AI_SLOT_ARTWORK2, "FX/Artwork2.xai", 0.001f, EFinish::WeighedBW, 50.0f};
// RunArtwork reads finishOpacity only for WeighedBW, so the 0 has no effect here.
const SArtworkLook kArtwork5{MP_AI_SLOT_ARTWORK5, "FX/Artwork5.xai", 0.38809675f, EFinish::Aura, 0.0f};
const SArtworkLook kArtwork6{MP_AI_SLOT_ARTWORK6, "FX/Artwork6.xai", 0.2590645f, EFinish::WeighedBW, 100.0f};
const SArtworkLook kArtwork9{MP_AI_SLOT_ARTWORK9, "FX/Artwork9.xai", 0.22680645f, EFinish::WeighedBW, 100.0f};

}  // namespace

// Defines one entry point with the common operator signature and binds it to a look. The look
// constants have to be defined above its uses.
#define MP_AI_CHAIN_DRIVER(fn, run, look)                                                                  \
    int fn(int width, int height, unsigned short* source, unsigned short* dest, int srcBytesPerPixel,       \
           int dstBytesPerPixel, MP_Params* params)                                                         \
    {                                                                                                       \
        return run(look, width, height, source, dest, srcBytesPerPixel, dstBytesPerPixel, params);         \
    }

// No semicolon follows these lines because the macro expands to a complete function definition.
MP_AI_CHAIN_DRIVER(MP_calcPixelAILandscapeAutumn, RunLandscape, kAutumn)
MP_AI_CHAIN_DRIVER(MP_calcPixelAILandscapeBW2Col, RunLandscape, kBW2Col)
MP_AI_CHAIN_DRIVER(MP_calcPixelAILandscapeIRPurple, RunLandscape, kIRPurple)
MP_AI_CHAIN_DRIVER(MP_calcPixelAILandscapeSunset, RunLandscape, kSunset)
MP_AI_CHAIN_DRIVER(MP_calcPixelAILandscapeWinter, RunLandscape, kWinter)
MP_AI_CHAIN_DRIVER(MP_calcPixelAIArtwork2, RunArtwork, kArtwork2)
MP_AI_CHAIN_DRIVER(MP_calcPixelAIArtwork5, RunArtwork, kArtwork5)
MP_AI_CHAIN_DRIVER(MP_calcPixelAIArtwork6, RunArtwork, kArtwork6)
MP_AI_CHAIN_DRIVER(MP_calcPixelAIArtwork9, RunArtwork, kArtwork9)

int MP_calcPixelAIFairytale(int width, int height, unsigned short* source, unsigned short* dest,
                            int srcBytesPerPixel, int dstBytesPerPixel, MP_Params* params)
{
    return RunFairytale(width, height, source, dest, srcBytesPerPixel, dstBytesPerPixel, params);
}
