// The RAW adjustment of one 16-bit buffer: a fixed sequence of operators run
// by kernel name, each only when its value leaves its neutral setting.

#include "model/exposure_series.h"

#include "model/raw_module_data.h"
#include "model/exposure_services.h"

#include "engine/imaging/mp_statistics.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/operators/masks/mp_mask_toolkit.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "pipeline/opencl_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using V = SRawModuleValueBlock;

// A value differs from its neutral setting by at least this much to count.
constexpr float kLeaves = 0.001f;
constexpr float kTemperatureNeutral = 0.34814814f;  // 5700 K

// The bound is inclusive, and a NaN counts as neutral because its comparison is false. Against a
// neutral 0.5, a value of 0.5004 is ignored and 0.502 counts.
bool Differs(float v, float neutral)
{
    return std::fabs(v - neutral) >= kLeaves;
}

// Row notation: a slider in the first float of row k; six curve points; the
// layer-effect row; a cleared geometry-set row.
void R(MP_Params* p, int k, float x)
{
    // Only float 0 of the row is written. One MP_Params is filled again for each run without being
    // reinitialised, so a fill has to set whatever its kernel depends on.
    p->p[k][0] = x;
}

// Stores six x,y pairs side by side in floats 0 to 11 of row k, with x fixed at 0, 0.2, 0.4, 0.6,
// 0.8 and 1. Callers choose only the heights.
void Curve(MP_Params* p, int k, float y0, float y1, float y2, float y3, float y4, float y5)
{
    const float y[6] = {y0, y1, y2, y3, y4, y5};
    for (int i = 0; i < 6; ++i) {
        p->p[k][2 * i] = float(i) * 0.2f;
        p->p[k][2 * i + 1] = y[i];
    }
}

// A curve of constant height 1, so the masking is fully open over the whole tonal range.
void Flat(MP_Params* p, int k)
{
    Curve(p, k, 1, 1, 1, 1, 1, 1);
}

// Opacity is in percent. Some steps pass a slider through it instead of through an operator row,
// so that their effect fades out towards neutral.
void Blend(MP_Params* p, int k, float opacity = 100.0f)
{
    p->p[k][0] = 0.0f;
    p->p[k][1] = opacity;
}

void Clear(MP_Params* p, int k)
{
    // sizeof covers the whole row because p[k] is an array member; with a pointer there it would
    // clear only a few bytes.
    std::memset(p->p[k], 0, sizeof(p->p[k]));
}

// Ends a run's rows: layer effect in row k, geometry set cleared in k + 1.
void Finish(MP_Params* p, int k, float opacity = 100.0f)
{
    // k is the first row after the operator's own rows, so it changes from kernel to kernel. With
    // sliders in rows 0 and 1 and a curve in row 2, the call is Finish(p, 3), and row 4 is
    // cleared.
    Blend(p, k, opacity);
    Clear(p, k + 1);
}

// The masking curve open in the midtones and closed at both ends.
void Midtones(MP_Params* p, int k)
{
    Curve(p, k, 0, 0.8f, 1, 1, 0.8f, 0);
}

float Clamp01(float x)
{
    return std::clamp(x, 0.0f, 1.0f);
}

// Gives -1, 0 or 1; zero stays zero, so a neutral slider gets no direction.
float Sign(float x)
{
    return float((x > 0.0f) - (x < 0.0f));
}

// What a fill may read when its run comes up. It holds a reference to the value block, which must
// outlive the runs, and lavg is valid only for a brilliance run, because it is measured just
// before that fill.
struct SCtx
{
    const V& v;
    float s;  // preview scaling factor
    float q;  // denoise quality
    float lavg = 0.0f;
};

// A plain function pointer, so the lambdas below cannot capture anything. Per-call data has to
// come through SCtx, and constants through literals, macros or static arrays.
typedef void (*FillFn)(MP_Params*, const SCtx&);

// One kernel call in the plan. Several runs may share a step number, as the two denoise passes of
// step 2 do. The weight affects only the progress display, as this run's share of the sum of all
// weights.
struct SRun
{
    int step;
    const char* kernel;
    float weight;
    FillFn fill;
    // Halves the progress span handed to the kernel; the next run still starts after the full
    // weight.
    bool halfSpan = false;
    // Makes the caller measure the average luminance before the fill and blend the kernel's result
    // with a copy of the earlier pixels.
    bool brilliance = false;
};

// Clarity and micro-detail: the strength and the tonal curve.
void LocalContrastRows(MP_Params* p, const SCtx& c, float r0, V::EValueFloat amount, V::EValueFloat shadows,
                       V::EValueFloat midtones, V::EValueFloat lights)
{
    const float v = c.v.GetValue(amount);
    const float S = c.v.GetValue(shadows), M = c.v.GetValue(midtones), L = c.v.GetValue(lights);
    R(p, 0, r0);
    R(p, 1, v > 0.25f ? 2.0f * (v - 0.25f) : v);
    // Each tonal slider rules its own part of the curve and spills a quarter into its neighbour.
    // With S = 1 and M = L = 0 the heights are 1, 1, 0.25, 0, 0, 0; with all three at 1 the sums
    // of 1.25 are clamped, giving a flat 1.
    Curve(p, 2, Clamp01(S), Clamp01(S + M / 4), Clamp01(S / 4 + M), Clamp01(L / 4 + M), Clamp01(L + M / 4),
          Clamp01(L));
    Finish(p, 3);
}

// The runs of the step table whose values leave their neutral settings, in order.
std::vector<SRun> PlanRuns(const V& v, float q)
{
    std::vector<SRun> runs;
    // The returned pointer leads into the vector and is invalidated by the next push_back that
    // reallocates, so it may only be used at once, as the halfSpan and brilliance assignments do.
    auto add = [&runs](int step, const char* kernel, float weight, FillFn fill) {
        runs.push_back({step, kernel, weight, fill});
        return &runs.back();
    };
    // Progress cost grows with the quality: about 99.6 at q = 0 and about 3087 at q = 1. The two
    // passes below share it 75 to 25.
    const float noiseWeight = (3.0f * q + 0.1f) * 995.8f;

    if (Differs(v.GetValue(V::eDENOISE_COLOR), 0))
        add(1, "MP_calcPixelDeNoiseColor", 341.2f, [](MP_Params* p, const SCtx& c) {
            R(p, 0, 1);
            R(p, 1, c.v.GetValue(V::eDENOISE_COLOR));
            Flat(p, 2);
            Finish(p, 3);
        });
    if (Differs(v.GetValue(V::eDENOISE_NOISE), 0)) {
        // First of two passes of the same kernel. The exponent 1.2 keeps low slider values gentle,
        // and sqrt(c.s) adapts the strength to the preview scale: a factor of 0.25 halves it.
        add(2, "MP_calcPixelDeNoiseLumHD", noiseWeight * 0.75f, [](MP_Params* p, const SCtx& c) {
            R(p, 0, std::pow(c.v.GetValue(V::eDENOISE_NOISE), 1.2f) * std::sqrt(c.s));
            // The small offset keeps the quality row above zero when q is 0, and the cap keeps it
            // at 1 when q is already 1.
            R(p, 1, std::min(c.q + 0.001f, 1.0f));
            Flat(p, 2);
            Finish(p, 3);
        });
        // The second pass works on the first one's result, with a third of the strength and half
        // the quality value.
        add(2, "MP_calcPixelDeNoiseLumHD", noiseWeight * 0.25f, [](MP_Params* p, const SCtx& c) {
            R(p, 0, std::pow(c.v.GetValue(V::eDENOISE_NOISE), 1.2f) * 0.33333f * std::sqrt(c.s));
            R(p, 1, std::min(c.q + 0.001f, 1.0f) * 0.5f);
            Flat(p, 2);
            Finish(p, 3);
        });
    }
    if (Differs(v.GetValue(V::eDENOISE_COLORCLOUDS), 0))
        add(3, "MP_calcPixelColorClouds", 1285.4f, [](MP_Params* p, const SCtx& c) {
            R(p, 0, 0.5f);
            R(p, 1, c.v.GetValue(V::eDENOISE_COLORCLOUDS));
            Flat(p, 2);
            Finish(p, 3);
        });
    if (Differs(v.GetValue(V::eDENOISE_BANDING), 0))
        add(4, "MP_calcPixelDeNoiseBanding", 1360.8f, [](MP_Params* p, const SCtx& c) {
            R(p, 0, 1);
            R(p, 1, c.v.GetValue(V::eDENOISE_BANDING));
            Flat(p, 2);
            Finish(p, 3);
        });
    // Two identical passes, each with half the weight, so together they count as one step of
    // 1050.1 in the progress.
    if (Differs(v.GetValue(V::eDENOISE_SMOOTH), 0))
        for (int i = 0; i < 2; ++i)
            add(5, "MP_calcPixelLocalContrast", 1050.1f * 0.5f, [](MP_Params* p, const SCtx& c) {
                R(p, 0, 0.1f);
                // A higher slider lowers this row: close to 0.25 for a slider near 0, and 0.0625
                // at 1.
                R(p, 1, 0.25f - std::pow(c.v.GetValue(V::eDENOISE_SMOOTH), 0.75f) * 0.1875f);
                Flat(p, 2);
                Finish(p, 3);
            });
    if (Differs(v.GetValue(V::eDENOISE_HOTPIXEL), 0))
        add(6, "MP_calcPixelDeNoiseMedian", 208.7f, [](MP_Params* p, const SCtx& c) {
            R(p, 0, c.v.GetValue(V::eDENOISE_HOTPIXEL));
            Midtones(p, 1);
            Finish(p, 2);
        });
    if (Differs(v.GetValue(V::eWHITEBALANCE_TEMPERATURE), kTemperatureNeutral))
        add(7, "MP_calcPixelColorTemperature", 24.7f, [](MP_Params* p, const SCtx& c) {
            R(p, 0, c.v.GetValue(V::eWHITEBALANCE_TEMPERATURE));
            Flat(p, 1);
            Finish(p, 2);
        });
    {
        // The three channels are compared with each other, not with a fixed neutral value, so
        // equal settings such as 0.7, 0.7, 0.7 add no run.
        const float r = v.GetValue(V::eWHITEBALANCE_RED), g = v.GetValue(V::eWHITEBALANCE_GREEN),
                    b = v.GetValue(V::eWHITEBALANCE_BLUE);
        // All three pairs are needed because the tolerance does not carry over: with 0.5, 0.5006
        // and 0.5012 neither neighbouring pair differs enough, but red and blue do.
        if (Differs(r, g) || Differs(g, b) || Differs(r, b))
            add(8, "MP_calcPixelWhitebalance", 14.5f, [](MP_Params* p, const SCtx& c) {
                // The channels go into floats 2 to 4 of row 0, not into three rows, so the closing
                // rows already start at row 1.
                p->p[0][2] = c.v.GetValue(V::eWHITEBALANCE_RED);
                p->p[0][3] = c.v.GetValue(V::eWHITEBALANCE_GREEN);
                p->p[0][4] = c.v.GetValue(V::eWHITEBALANCE_BLUE);
                Finish(p, 1);
            });
    }
    if (Differs(v.GetValue(V::eCOLOR_CA_GREEN), 0.5f) || Differs(v.GetValue(V::eCOLOR_CA_BLUE), 0.5f) ||
        Differs(v.GetValue(V::eCOLOR_CA_RED), 0.5f))
        add(9, "MP_calcPixelChromaticZoom", 130.0f, [](MP_Params* p, const SCtx& c) {
            // Row order is green, blue, red, and each value is limited to 0..1 before it reaches
            // the kernel.
            R(p, 0, Clamp01(c.v.GetValue(V::eCOLOR_CA_GREEN)));
            R(p, 1, Clamp01(c.v.GetValue(V::eCOLOR_CA_BLUE)));
            R(p, 2, Clamp01(c.v.GetValue(V::eCOLOR_CA_RED)));
            R(p, 3, 0);
            p->p[4][0] = 0.5f;
            p->p[4][1] = 0.5f;
            Finish(p, 5);
        });
    if (Differs(v.GetValue(V::eCOLOR_ABERRATION), 0))
        add(10, "MP_calcPixelChromaticAberration", 660.1f, [](MP_Params* p, const SCtx& c) {
            R(p, 0, 0.4f);
            R(p, 1, c.v.GetValue(V::eCOLOR_ABERRATION));
            Finish(p, 2);
        });
    if (Differs(v.GetValue(V::eCOLORBALANCE_CR), 0.5f) || Differs(v.GetValue(V::eCOLORBALANCE_MG), 0.5f) ||
        Differs(v.GetValue(V::eCOLORBALANCE_YB), 0.5f))
        add(11, "MP_calcPixelColorBalance", 17.7f, [](MP_Params* p, const SCtx& c) {
            const V::EValueFloat ids[3] = {V::eCOLORBALANCE_CR, V::eCOLORBALANCE_MG, V::eCOLORBALANCE_YB};
            // Halves the distance from the neutral 0.5: a slider at 1 gives 0.75 and one at 0
            // gives 0.25.
            for (int k = 0; k < 3; ++k)
                R(p, k, (c.v.GetValue(ids[k]) - 0.5f) * 0.5f + 0.5f);
            Finish(p, 3);
        });
    {
        // Static, so the captureless fill can read it too. The array order is also the row order:
        // the four white sliders fill rows 0 to 3, the four black ones rows 4 to 7.
        static const V::EValueFloat kBW[8] = {V::eCOLORBALANCE_WHITE,    V::eCOLORBALANCE_WHITE_CR,
                                              V::eCOLORBALANCE_WHITE_MG, V::eCOLORBALANCE_WHITE_YB,
                                              V::eCOLORBALANCE_BLACK,    V::eCOLORBALANCE_BLACK_CR,
                                              V::eCOLORBALANCE_BLACK_MG, V::eCOLORBALANCE_BLACK_YB};
        // One moved slider is enough for a run, and the fill then writes all eight rows, with the
        // neutral ones at about 0.5.
        if (std::any_of(std::begin(kBW), std::end(kBW), [&](V::EValueFloat id) { return Differs(v.GetValue(id), 0.5f); }))
            add(12, "MP_calcPixelBWcorrection", 138.6f, [](MP_Params* p, const SCtx& c) {
                for (int k = 0; k < 8; ++k)
                    R(p, k, c.v.GetValue(kBW[k]));
                Finish(p, 8);
            });
    }
    if (Differs(v.GetValue(V::eEXPOSE_EV), 0.5f) || Differs(v.GetValue(V::eEXPOSE_EV_FINE), 0.5f))
        add(13, "MP_calcPixelExposureValue", 131.2f, [](MP_Params* p, const SCtx& c) {
            R(p, 0, c.v.GetValue(V::eEXPOSE_EV));
            R(p, 1, c.v.GetValue(V::eEXPOSE_EV_FINE));
            Finish(p, 2);
        });
    if (Differs(v.GetValue(V::eEXPOSE_BRILLIANCE), 0))
        add(14, "MP_calcPixelWeighedBW", 16.8f, [](MP_Params* p, const SCtx& c) {
            // Relies on the caller having set lavg from the current pixels. Darker images get
            // less: an average of 0.25 gives 0.125 times the slider, an average of 1 the full
            // slider.
            R(p, 0, std::pow(c.lavg, 1.5f) * c.v.GetValue(V::eEXPOSE_BRILLIANCE));
            Finish(p, 1);
        })->brilliance = true;
    if (Differs(v.GetValue(V::eFX_HIGHLIGHTS), 0))
        add(15, "MP_calcPixelHighlightRecover", 131.0f, [](MP_Params* p, const SCtx& c) {
            R(p, 0, c.v.GetValue(V::eFX_HIGHLIGHTS));
            R(p, 1, 1);
            R(p, 2, 1);
            Finish(p, 3);
        });
    if (Differs(v.GetValue(V::eFX_VEILINGGLARE), 0))
        add(16, "MP_calcPixelVeilingGlare", 248.3f, [](MP_Params* p, const SCtx& c) {
            R(p, 0, 0.75f);
            R(p, 1, 0.6f * c.v.GetValue(V::eFX_VEILINGGLARE));
            Midtones(p, 2);
            Finish(p, 3);
        });
    if (Differs(v.GetValue(V::eFX_POLFILTER), 0))
        add(17, "MP_calcPixelPolfilter", 304.7f, [](MP_Params* p, const SCtx& c) {
            // The operator rows are constants; the slider acts only through the layer opacity, so
            // 0.5 gives 50 percent.
            R(p, 0, 1);
            R(p, 1, 0.38f);
            R(p, 2, 0);
            Finish(p, 3, 100.0f * c.v.GetValue(V::eFX_POLFILTER));
        });
    if (Differs(v.GetValue(V::eEXPOSE_GAMMA), 0.5f) || Differs(v.GetValue(V::eEXPOSE_CONTRAST), 0.5f))
        add(18, "MP_calcPixelBasicTools", 72.9f, [](MP_Params* p, const SCtx& c) {
            R(p, 0, 0.5f);
            R(p, 1, c.v.GetValue(V::eEXPOSE_CONTRAST));
            // Gamma uses only half its travel, so 1 becomes 0.75, while contrast goes through
            // unchanged. Either slider leaving 0.5 triggers the run, and the other is then passed
            // at its neutral value.
            R(p, 2, (c.v.GetValue(V::eEXPOSE_GAMMA) - 0.5f) * 0.5f + 0.5f);
            Flat(p, 3);
            Finish(p, 4);
        });
    if (Differs(v.GetValue(V::eEXPOSE_DYN_BRIGHTNESS), 0.5f))
        add(19, "MP_calcPixelDynamicLuminance", 110.5f, [](MP_Params* p, const SCtx& c) {
            const float x = c.v.GetValue(V::eEXPOSE_DYN_BRIGHTNESS);
            R(p, 0, x);
            R(p, 1, 0);
            // Opacity grows with the distance from neutral in both directions: 0 at 0.5, 50 at
            // 0.75, 100 at 0 or 1. This avoids a visible jump when the step switches on.
            Finish(p, 2, 200.0f * std::fabs(x - 0.5f));
        });
    if (Differs(v.GetValue(V::eEXPOSE_DEEPSHADOWS), 0.5f))
        add(20, "MP_calcPixelGradationLagrange", 12.4f, [](MP_Params* p, const SCtx& c) {
            // Maps the slider to -1..1. At d = 0 the points lie on the diagonal; at d = 1 the
            // three lower inner points rise to 0.37, 0.48 and 0.63. The factors shrink towards the
            // lights, and the heights keep rising even at d = -1.
            const float d = 2.0f * c.v.GetValue(V::eEXPOSE_DEEPSHADOWS) - 1.0f;
            Curve(p, 0, 0, 0.2f + 0.17f * d, 0.4f + 0.08f * d, 0.6f + 0.03f * d, 0.8f, 1);
            Finish(p, 1);
        });
    if (Differs(v.GetValue(V::eEXPOSE_SHADOWS), 0.5f) || Differs(v.GetValue(V::eEXPOSE_LIGHTS), 0.5f))
        add(21, "MP_calcPixelLightShadow", 62.4f, [](MP_Params* p, const SCtx& c) {
            R(p, 0, 1);
            R(p, 1, 0);
            R(p, 2, c.v.GetValue(V::eEXPOSE_LIGHTS));
            R(p, 3, c.v.GetValue(V::eEXPOSE_SHADOWS));
            Finish(p, 4);
        });
    if (Differs(v.GetValue(V::eEXPOSE_HIGHLIGHTS), 0.5f))
        add(22, "MP_calcPixelGradationLagrange", 12.4f, [](MP_Params* p, const SCtx& c) {
            // The counterpart of step 20 at the bright end, with the largest shift at x = 0.8: d =
            // 1 gives 0.43, 0.68 and 0.97. Both end points stay fixed, so black and white do not
            // move.
            const float d = 2.0f * c.v.GetValue(V::eEXPOSE_HIGHLIGHTS) - 1.0f;
            Curve(p, 0, 0, 0.2f, 0.4f + 0.03f * d, 0.6f + 0.08f * d, 0.8f + 0.17f * d, 1);
            Finish(p, 1);
        });
    if (Differs(v.GetValue(V::eEXPOSE_SOFTCONTRAST), 0.5f))
        add(23, "MP_calcPixelSoftContrast", 47.1f, [](MP_Params* p, const SCtx& c) {
            R(p, 0, 1);
            // The direction is reversed for the kernel: a slider of 0.8 is passed as 0.2.
            R(p, 1, 1.0f - c.v.GetValue(V::eEXPOSE_SOFTCONTRAST));
            Midtones(p, 2);
            Finish(p, 3);
        });
    if (Differs(v.GetValue(V::eEXPOSE_BALANCE_SHADOWS), 0) || Differs(v.GetValue(V::eEXPOSE_BALANCE_LIGHTS), 0))
        add(24, "MP_calcPixelBalanceShadowLight", 53.3f, [](MP_Params* p, const SCtx& c) {
            R(p, 0, c.v.GetValue(V::eEXPOSE_BALANCE_SHADOWS));
            R(p, 1, c.v.GetValue(V::eEXPOSE_BALANCE_LIGHTS));
            Finish(p, 2);
        });
    // The two neutral values differ here: 0 for the black point and 1 for the white point.
    if (Differs(v.GetValue(V::eEXPOSE_BLACKPOINT), 0) || Differs(v.GetValue(V::eEXPOSE_WHITEPOINT), 1))
        add(25, "MP_calcPixelmanualbwpoint", 9.4f, [](MP_Params* p, const SCtx& c) {
            R(p, 0, c.v.GetValue(V::eEXPOSE_BLACKPOINT));
            R(p, 1, c.v.GetValue(V::eEXPOSE_WHITEPOINT));
            Finish(p, 2);
        });
    // Only the amount decides whether the run exists. Moving the shadows, midtones or lights
    // sliders alone changes nothing while the amount stays at 0.25.
    if (Differs(v.GetValue(V::eDETAIL_CLARITY), 0.25f))
        add(26, "MP_calcPixelLocalContrast", 845.1f, [](MP_Params* p, const SCtx& c) {
            LocalContrastRows(p, c, 1.0f, V::eDETAIL_CLARITY, V::eDETAIL_CLARITY_SHADOWS,
                              V::eDETAIL_CLARITY_MIDTONES, V::eDETAIL_CLARITY_LIGHTS);
        });
    if (Differs(v.GetValue(V::eDETAIL_MICRODETAIL), 0.25f))
        add(27, "MP_calcPixelLocalContrast", 496.2f, [](MP_Params* p, const SCtx& c) {
            // Same kernel and row layout as clarity, but with 0.1 instead of 1 in row 0 and its
            // own set of sliders.
            LocalContrastRows(p, c, 0.1f, V::eDETAIL_MICRODETAIL, V::eDETAIL_MICRODETAIL_SHADOWS,
                              V::eDETAIL_MICRODETAIL_MIDTONES, V::eDETAIL_MICRODETAIL_LIGHTS);
        });
    if (Differs(v.GetValue(V::eDETAIL_SOFTDETAIL), 0.5f))
        add(28, "MP_calcPixelSoftDetail", 47.8f, [](MP_Params* p, const SCtx& c) {
            R(p, 0, 0.4f);
            R(p, 1, c.v.GetValue(V::eDETAIL_SOFTDETAIL));
            Midtones(p, 2);
            Finish(p, 3);
        });
    // Colour filters 29-36: red, orange, yellow, yellow-green, green, cyan, blue, purple.
    {
// A macro rather than a function, because hue, gain and id have to be pasted into a captureless
// lambda as constants. The macro supplies its own closing semicolon.
#define COLOR_FILTER(i, id, hue, gain)                                                   \
    if (Differs(v.GetValue(V::id), 0))                                                   \
        add(29 + i, "MP_calcPixelColorFilter", 47.2f, [](MP_Params* p, const SCtx& c) { \
            R(p, 0, hue);                                                                \
            R(p, 1, c.v.GetValue(V::id) * gain);                                         \
            R(p, 2, 0);                                                                  \
            Finish(p, 3);                                                                \
        });
        // Hue is a fraction of the full colour circle, so 1/12 is 30 degrees and 2/3 is 240. The
        // last column caps the strength per colour: an orange slider at 0.5 is passed as 0.275.
        COLOR_FILTER(0, eCOLORFILTER_RED, 0.0f, 0.45f)
        COLOR_FILTER(1, eCOLORFILTER_ORANGE, 1.0f / 12.0f, 0.55f)
        COLOR_FILTER(2, eCOLORFILTER_YELLOW, 1.0f / 6.0f, 0.6f)
        COLOR_FILTER(3, eCOLORFILTER_YELLOGREEN, 0.25f, 0.55f)
        COLOR_FILTER(4, eCOLORFILTER_GREEN, 1.0f / 3.0f, 0.45f)
        COLOR_FILTER(5, eCOLORFILTER_CYAN, 0.5f, 0.6f)
        COLOR_FILTER(6, eCOLORFILTER_BLUE, 2.0f / 3.0f, 0.45f)
        COLOR_FILTER(7, eCOLORFILTER_PURPLE, 5.0f / 6.0f, 0.6f)
#undef COLOR_FILTER
    }
    // 37-39: one slider with an open masking curve.
#define SLIDER_FLAT(step, id, kernel, weight)                      \
    if (Differs(v.GetValue(V::id), 0.5f))                           \
        add(step, kernel, weight, [](MP_Params* p, const SCtx& c) { \
            R(p, 0, c.v.GetValue(V::id));                           \
            Flat(p, 1);                                             \
            Finish(p, 2);                                           \
        });
    // Neutral is 0.5 for these sliders, not 0 as for the colour filters, so a slider at 0 is a
    // real setting and adds a run.
    SLIDER_FLAT(37, eCOLOR_DYNAMIC, "MP_calcPixelColorVibrance", 65.8f)
    SLIDER_FLAT(38, eCOLOR_DYNAMICADAPTIVE, "MP_calcPixelSmartColorVibrance", 77.1f)
    SLIDER_FLAT(39, eCOLOR_INTENSITY, "MP_calcPixelColorIntensity", 35.4f)
#undef SLIDER_FLAT
    if (Differs(v.GetValue(V::eCOLOR_GAMMA_RED), 0) || Differs(v.GetValue(V::eCOLOR_GAMMA_GREEN), 0) ||
        Differs(v.GetValue(V::eCOLOR_GAMMA_BLUE), 0))
        add(40, "MP_calcPixelGammaColor", 10.6f, [](MP_Params* p, const SCtx& c) {
            // Moves a slider centred on 0 to a row centred on 0.5, with a quarter of its range: 0
            // becomes 0.5 and 1 becomes 0.75.
            R(p, 0, 0.25f * c.v.GetValue(V::eCOLOR_GAMMA_RED) + 0.5f);
            R(p, 1, 0.25f * c.v.GetValue(V::eCOLOR_GAMMA_GREEN) + 0.5f);
            R(p, 2, 0.25f * c.v.GetValue(V::eCOLOR_GAMMA_BLUE) + 0.5f);
            Finish(p, 3);
        })->halfSpan = true;
#define HUE_STEP(step, id, kernel, weight)                          \
    if (Differs(v.GetValue(V::id), 0.5f))                           \
        add(step, kernel, weight, [](MP_Params* p, const SCtx& c) { \
            R(p, 0, c.v.GetValue(V::id));                           \
            R(p, 1, 0.5f);                                          \
            R(p, 2, 0.5f);                                          \
            Flat(p, 3);                                             \
            Finish(p, 4);                                           \
        })->halfSpan = true;
    // Only the hue row follows the slider; the other two stay at 0.5. Like the gamma step, both
    // runs report over half of their progress share.
    HUE_STEP(41, eCOLOR_HUEANGLE, "MP_calcPixelHSL", 39.4f)
    HUE_STEP(42, eCOLOR_RYBHUE, "MP_calcPixelRYBHSL", 55.2f)
#undef HUE_STEP
    {
        // Row order again follows the array, and static storage lets the fill use it without a
        // capture.
        static const V::EValueFloat kPalette[8] = {V::ePALETTE_RED,  V::ePALETTE_ORANGE, V::ePALETTE_YELLOW,
                                                   V::ePALETTE_GREEN, V::ePALETTE_CYAN,  V::ePALETTE_BLUE,
                                                   V::ePALETTE_PURPLE, V::ePALETTE_MAGENTA};
        if (std::any_of(std::begin(kPalette), std::end(kPalette),
                        [&](V::EValueFloat id) { return Differs(v.GetValue(id), 0.5f); }))
            add(43, "MP_calcPixelColorPalette", 47.2f, [](MP_Params* p, const SCtx& c) {
                for (int k = 0; k < 8; ++k)
                    R(p, k, c.v.GetValue(kPalette[k]));
                Finish(p, 8);
            });
    }
    if (Differs(v.GetValue(V::eCOLOR_SHADOWS), 0.5f) || Differs(v.GetValue(V::eCOLOR_LIGHTS), 0.5f))
        add(44, "MP_calcPixelColorLightShadow", 32.8f, [](MP_Params* p, const SCtx& c) {
            // Lights come before shadows here, as in step 21; swapping the rows would swap the
            // sliders' effect.
            R(p, 0, c.v.GetValue(V::eCOLOR_LIGHTS));
            R(p, 1, c.v.GetValue(V::eCOLOR_SHADOWS));
            Finish(p, 2);
        });
    if (Differs(v.GetValue(V::eCOLOR_PASTELL), 0))
        add(45, "MP_calcPixelPastell", 115.4f, [](MP_Params* p, const SCtx& c) {
            R(p, 0, c.v.GetValue(V::eCOLOR_PASTELL));
            R(p, 1, 0.5f);
            R(p, 2, 0.5f);
            Finish(p, 3);
        });
    if (Differs(v.GetValue(V::eCOLOR_BLEACHBYPASS), 0))
        add(46, "MP_calcPixelBleachBypass", 11.4f, [](MP_Params* p, const SCtx& c) {
            const float x = c.v.GetValue(V::eCOLOR_BLEACHBYPASS);
            R(p, 0, 0.65f * x);
            R(p, 1, 0.9f * x);
            Flat(p, 2);
            Finish(p, 3);
        });
    if (Differs(v.GetValue(V::eDISTORTION_VIGNETTE), 0.5f))
        add(47, "MP_calcPixelVignette", 68.4f, [](MP_Params* p, const SCtx& c) {
            // g runs from -1 to 1. The power is taken of its magnitude, since a negative base with
            // exponent 1.5 would give NaN, and Sign puts the direction back. A slider of 0.75
            // gives g = 0.5 and about 0.624 in row 0; the ends give 0.15 and 0.85.
            const float g = 2.0f * (c.v.GetValue(V::eDISTORTION_VIGNETTE) - 0.5f);
            R(p, 0, 0.5f + 0.35f * Sign(g) * std::pow(std::fabs(g), 1.5f));
            R(p, 1, 0);
            R(p, 2, 1);
            p->p[3][0] = 0.5f;
            p->p[3][1] = 0.5f;
            p->p[4][2] = 1.0f;
            p->p[4][3] = 1.0f;
            p->p[4][4] = 1.0f;
            Finish(p, 5);
        });
    // Uses the shared geometry test, which has a finer threshold for some sliders than Differs.
    // The fill leaves all rows to SetRAWGeometryRows and does not call Finish itself.
    if (CExposureSeries::IsRAWGeometryNeeded(v))
        add(48, "MP_calcPixelRAWGeometry", 361.2f,
            [](MP_Params* p, const SCtx& c) { CExposureSeries::SetRAWGeometryRows(c.v, p); });
    if (Differs(v.GetValue(V::eFX_FOG), 0))
        add(49, "MP_calcPixelReduceFog", 219.5f, [](MP_Params* p, const SCtx& c) {
            R(p, 0, c.v.GetValue(V::eFX_FOG));
            Finish(p, 1);
        });
    if (Differs(v.GetValue(V::eFX_GAUSS_BLUR), 0))
        add(50, "MP_calcPixelGaussSmooth", 181.7f, [](MP_Params* p, const SCtx& c) {
            const float x = c.v.GetValue(V::eFX_GAUSS_BLUR);
            // The slider works twice, on the row and on the opacity: 0.25 gives 0.125 at 25
            // percent, so small settings fade in gently.
            R(p, 0, std::pow(x, 1.5f));
            Finish(p, 1, 100.0f * x);
        });
    if (Differs(v.GetValue(V::eFX_AURA), 0))
        add(51, "MP_calcPixelGaussAura", 211.5f, [](MP_Params* p, const SCtx& c) {
            const float x = c.v.GetValue(V::eFX_AURA);
            R(p, 0, 0.2f);
            R(p, 1, x);
            R(p, 2, 0.2f * x);
            Finish(p, 3);
        });
    if (Differs(v.GetValue(V::eFX_GRAIN), 0))
        add(52, "MP_calcPixelAddGrain", 41.9f, [](MP_Params* p, const SCtx& c) {
            R(p, 0, c.v.GetValue(V::eFX_GRAIN));
            R(p, 1, 0);
            Flat(p, 2);
            Finish(p, 3);
        });
    if (Differs(v.GetValue(V::eFX_FRACTALGRAIN), 0)) {
        // Step 53 is a chain of four runs, each working on the result of the one before: grain,
        // reduced colour intensity, reduced contrast, then grain again. The four weights add up to
        // 120.4.
        add(53, "MP_calcPixelFractalGrain", 48.16f, [](MP_Params* p, const SCtx& c) {
            const float x = c.v.GetValue(V::eFX_FRACTALGRAIN);
            R(p, 0, 0.1f * x);
            R(p, 1, 0.94f);
            R(p, 2, 0.5f * x + 0.5f);
            Midtones(p, 3);
            Finish(p, 4);
        });
        add(53, "MP_calcPixelColorIntensity", 12.04f, [](MP_Params* p, const SCtx& c) {
            // Falls below the neutral 0.5 as the slider rises, down to 0.1 at a slider of 1.
            R(p, 0, 0.5f - 0.4f * c.v.GetValue(V::eFX_FRACTALGRAIN));
            Flat(p, 1);
            Finish(p, 2);
        });
        add(53, "MP_calcPixelBasicTools", 12.04f, [](MP_Params* p, const SCtx& c) {
            R(p, 0, 0.5f);
            R(p, 1, 0.5f - 0.15f * c.v.GetValue(V::eFX_FRACTALGRAIN));
            R(p, 2, 0.5f);
            Flat(p, 3);
            Finish(p, 4);
        });
        // Same rows as the first grain run except row 1, which is 0.005 instead of 0.94.
        add(53, "MP_calcPixelFractalGrain", 48.16f, [](MP_Params* p, const SCtx& c) {
            const float x = c.v.GetValue(V::eFX_FRACTALGRAIN);
            R(p, 0, 0.1f * x);
            R(p, 1, 0.005f);
            R(p, 2, 0.5f * x + 0.5f);
            Midtones(p, 3);
            Finish(p, 4);
        });
    }
    if (Differs(v.GetValue(V::eFX_SEPIA), 0))
        add(54, "MP_calcPixelSepia", 10.2f, [](MP_Params* p, const SCtx& c) {
            const float x = c.v.GetValue(V::eFX_SEPIA);
            // The slider sets the constant height of the curve; the colour in row 1 is fixed,
            // written as 8-bit levels divided by 255.
            Curve(p, 0, x, x, x, x, x, x);
            p->p[1][2] = 237.0f / 255.0f;
            p->p[1][3] = 192.0f / 255.0f;
            p->p[1][4] = 120.0f / 255.0f;
            Finish(p, 2);
        });
    // 55-58: graduated filters at the top, bottom, left and right edges.
#define EDGE_STEP(i, id, a, b, c2, d)                                           \
    if (Differs(v.GetValue(V::id), 0.5f))                                       \
        add(55 + i, "MP_calcPixelTiltGamma", 37.3f, [](MP_Params* p, const SCtx& c) { \
            R(p, 0, c.v.GetValue(V::id));                                       \
            R(p, 1, 0);                                                         \
            p->p[2][0] = a;                                                     \
            p->p[2][1] = b;                                                     \
            p->p[2][2] = c2;                                                    \
            p->p[2][3] = d;                                                     \
            Finish(p, 3);                                                       \
        });
    // Opposite edges use the same pair of 0.25 and 0.75 and differ only in the constant
    // coordinate, 1 or 0. The macro's third parameter is c2 because one named c would also replace
    // the lambda's context in c.v.
    EDGE_STEP(0, eFX_ND_TOP, 0.25f, 1.0f, 0.75f, 1.0f)
    EDGE_STEP(1, eFX_ND_BOTTOM, 0.25f, 0.0f, 0.75f, 0.0f)
    EDGE_STEP(2, eFX_ND_LEFT, 1.0f, 0.25f, 1.0f, 0.75f)
    EDGE_STEP(3, eFX_ND_RIGHT, 0.0f, 0.25f, 0.0f, 0.75f)
#undef EDGE_STEP
    if (Differs(v.GetValue(V::eAI_JPGARTIFACTS), 0))
        add(59, "MP_calcPixelAIJpgArtifacts", 950.0f, [](MP_Params* p, const SCtx& c) {
            R(p, 0, c.v.GetValue(V::eAI_JPGARTIFACTS));
            // Like Midtones, but the ends stay half open, so the deepest shadows and brightest
            // lights are still partly treated.
            Curve(p, 1, 0.5f, 0.93f, 1, 1, 0.93f, 0.5f);
            Finish(p, 2);
        });
    // 60-73: the AI looks, one slider each.
#define AI_STEP(step, id, kernel, weight, scale, curve)             \
    if (Differs(v.GetValue(V::id), 0))                              \
        add(step, kernel, weight, [](MP_Params* p, const SCtx& c) { \
            R(p, 0, scale * c.v.GetValue(V::id));                   \
            curve;                                                  \
            Finish(p, 2);                                           \
        });
    // The curve argument is a whole statement pasted into the fill; its commas sit inside
    // parentheses, so it still counts as one macro argument. A scale of 0.75 limits the strongest
    // setting: a slider at 1 is passed as 0.75.
    AI_STEP(60, eAI_DENOISE, "MP_calcPixelAIDenoise", 100.0f, 1.0f, Flat(p, 1))
    AI_STEP(61, eAI_BLUESHADOW, "MP_calcPixelAIBlueShadow", 520.0f, 1.0f, Flat(p, 1))
    AI_STEP(62, eAI_DEHAZE, "MP_calcPixelAIDeHaze", 670.0f, 0.75f, Flat(p, 1))
    AI_STEP(63, eAI_COMPRESS, "MP_calcPixelAICompress", 80.0f, 1.0f, Flat(p, 1))
    AI_STEP(64, eAI_HDRCONTRAST, "MP_calcPixelAIHDRContrast", 550.0f, 0.75f, Flat(p, 1))
    AI_STEP(65, eAI_OPTIMIZE, "MP_calcPixelAIOptimize", 80.0f, 1.0f, Flat(p, 1))
    AI_STEP(66, eAI_MICRODETAILS, "MP_calcPixelAIMicrodetails", 220.0f, 1.0f, Flat(p, 1))
    AI_STEP(67, eAI_GLAMOUR, "MP_calcPixelAIGlamour", 90.0f, 1.0f, Flat(p, 1))
    AI_STEP(68, eAI_COLORAGE, "MP_calcPixelAIColorAge", 120.0f, 1.0f, Flat(p, 1))
    AI_STEP(69, eAI_SUNLIGHT, "MP_calcPixelAISunlight", 150.0f, 1.0f, Flat(p, 1))
    AI_STEP(70, eAI_DAYTONIGHT, "MP_calcPixelAIDayToNight", 150.0f, 1.0f, Flat(p, 1))
    AI_STEP(71, eAI_COLORBALANCE, "MP_calcPixelAIColorBalance", 70.0f, 1.0f,
            Curve(p, 1, 0.5f, 0.93f, 1, 1, 0.93f, 0.5f))
    AI_STEP(72, eAI_DETAILS, "MP_calcPixelAIDetails", 1200.0f, 1.0f, Flat(p, 1))
    AI_STEP(73, eAI_SHARPEN, "MP_calcPixelAISharpen", 180.0f, 1.0f, Flat(p, 1))
#undef AI_STEP
    // 74-76: landscape looks.
#define LANDSCAPE_STEP(step, id, kernel, weight)                    \
    if (Differs(v.GetValue(V::id), 0))                              \
        add(step, kernel, weight, [](MP_Params* p, const SCtx& c) { \
            R(p, 0, c.v.GetValue(V::id));                           \
            R(p, 1, 0.5f);                                          \
            R(p, 2, 0.5f);                                          \
            R(p, 3, 0.5f);                                          \
            Flat(p, 4);                                             \
            Finish(p, 5);                                           \
        });
    LANDSCAPE_STEP(74, eAI_LANDSCAPE_SUNSET, "MP_calcPixelAILandscapeSunset", 150.0f)
    LANDSCAPE_STEP(75, eAI_LANDSCAPE_AUTUMN, "MP_calcPixelAILandscapeAutumn", 250.0f)
    LANDSCAPE_STEP(76, eAI_LANDSCAPE_WINTER, "MP_calcPixelAILandscapeWinter", 200.0f)
#undef LANDSCAPE_STEP
    if (Differs(v.GetValue(V::eDENOISE_SHARPEN), 0))
        add(77, "MP_calcPixelHDLumSharpen", (3.0f * q + 0.1f) * 678.6f, [](MP_Params* p, const SCtx& c) {
            // Follows the preview scale like the noise reduction: at a factor of 0.25 the same
            // slider sharpens half as strongly.
            R(p, 0, std::sqrt(c.s) * c.v.GetValue(V::eDENOISE_SHARPEN));
            R(p, 1, std::min(c.q + 0.001f, 1.0f));
            Flat(p, 2);
            Finish(p, 3);
        });
    return runs;
}

// Luminance weights from the image itself or from the options window.
void RefreshLuminanceWeights(const unsigned short* image, int w, int h)
{
    // With the automatic option the weights depend on the pixels at the moment of the call, so the
    // place of each call in the sequence matters.
    if (ExposureServices::LuminanceAutoOption())
        MP_UI_CalcAutoLuminanceWeights(image, w, h, 1);
    else
        ExposureServices::ApplyLuminanceWeights();
}

// Input for the band tasks. It owns neither buffer: copy holds the pixels from before the kernel,
// image holds its result and receives the blend. k is the share of the kernel's result and must
// lie in 0..16384.
struct SBrillianceJob
{
    const unsigned short* copy;
    unsigned short* image;
    int width;
    int k;
};

// image = (copy * (16384 - k) + image * k) >> 14 per channel.
void BrillianceBlendTask(TaskFuncParams t)
{
    const SBrillianceJob& job = *static_cast<const SBrillianceJob*>(t.job);
    // Widening before the multiplication keeps large images from overflowing int: 30000 x 30000 x
    // 3 is 2.7 billion. A band covers rows y0 up to but not including y1 and writes only those, so
    // bands with separate rows need no locking.
    const long long first = (long long)t.y0 * job.width * 3, end = (long long)t.y1 * job.width * 3;
    // With k in range the sum is at most 65535 * 16384, which still fits a signed 32-bit int. k =
    // 8192 turns 1000 and 2000 into 1500.
    for (long long i = first; i < end; ++i)
        job.image[i] = (unsigned short)((job.copy[i] * (16384 - job.k) + job.image[i] * job.k) >> 14);
}

}  // namespace

bool CExposureSeries::IsRAWGeometryNeeded(const SRawModuleValueBlock& v)
{
    // Lens and rotation react to a tenth of the usual threshold: a shift of 0.0005 from 0.5
    // triggers the geometry run here, but not for the coarse sliders below.
    static const V::EValueFloat kFine[] = {V::eDISTORTION_LENS, V::eDISTORTION_ROTATE};
    static const V::EValueFloat kCoarse[] = {V::eDISTORTION_VERTICAL, V::eDISTORTION_HORIZONTAL, V::eDISTORTION_ZOOM,
                                             V::eDISTORTION_ASPECT,   V::eDISTORTION_SCROLLH,    V::eDISTORTION_SCROLLV,
                                             V::eDISTORTION_TRAPEZH,  V::eDISTORTION_TRAPEZV,    V::eDISTORTION_STRETCHH,
                                             V::eDISTORTION_STRETCHV};
    for (V::EValueFloat id : kFine)
        if (std::fabs(v.GetValue(id) - 0.5f) >= 0.0001f)
            return true;
    for (V::EValueFloat id : kCoarse)
        if (Differs(v.GetValue(id), 0.5f))
            return true;
    return false;
}

// Shrinks both sides together in steps of 0.1 percent until one of them reaches its limit of 160
// or 120, then goes back one step, so both sides end just above the limits. 6000 x 4000 becomes
// 180 x 120, as the height gets there first. An image no wider than 160 keeps its size however
// tall it is.
float CExposureSeries::CalcRAWPreviewSize(unsigned width, unsigned height, int* outWidth, int* outHeight)
{
    float w = float(width), h = float(height);
    if (w > 160.0f) {
        int iterations = 0;
        // The iteration cap only guards against an endless loop; going from 4000 to 160 takes
        // about 3200 steps.
        while (h > 120.0f && iterations < 1000000 && w > 160.0f) {
            w *= 0.999f;
            h *= 0.999f;
            ++iterations;
        }
        if (iterations > 0) {
            w /= 0.999f;
            h /= 0.999f;
        }
    }
    if (outWidth)
        *outWidth = int(w);
    if (outHeight)
        *outHeight = int(h);
    // The returned height keeps its fraction, while the two optional outputs are cut to whole
    // pixels.
    return h;
}

// Leaves the result in target; source is only read unless both are the same buffer. The step
// parameter is just handed on to the kernels and is unrelated to SRun::step. offset and scale
// place the runs within the caller's progress range, and the unnamed last parameter is ignored.
void CExposureSeries::CalcRAWAdjustOnBuffer(const SRawModuleData& record, int w, int h, uint16_t* source,
                                            uint16_t* target, int step, float offset, float scale, float)
{
    MP_UI_ResetProgress();
    // This return comes before any global mode is changed. A return added further down would have
    // to restore the debug and panorama settings and free the pipeline buffers.
    if (!source || !target || w <= 0 || h <= 0)
        return;
    const double stamp = MP_GetTimestamp();
    const int debug = MP_GetDebugOutput();
    MP_UI_SetDebugOutput(0);
    // Three 16-bit channels make 6 bytes per pixel.
    const size_t bytes = size_t(MP_PixelCount(w, h)) * 6;
    // An in-place call skips the copy, as memcpy must not get overlapping buffers. From here on,
    // only target is worked on.
    if (source != target)
        std::memcpy(target, source, bytes);
    const int panorama = MP_GetPanoramaMode();
    MP_UI_SetPanoramaMode(record.GetFlag(V::ePANORAMA_MODE) ? 1 : 0);
    // Without a series image the buffer is taken as full size.
    const int fullW = m_iWidth > 0 ? m_iWidth : w, fullH = m_iWidth > 0 ? m_iHeight : h;

    // The mask is built before any run, so it is based on the unadjusted pixels; the blend after
    // the runs uses it.
    if (record.iProtectMaskPreset > 0)
        CreateMaskFromPreset(target, w, h, fullW, fullH, record.iShowProtectMask, record.iProtectMaskPreset,
                             record.fProtectMaskSoftness);

    // When the mask is to be shown, the runs and the final blend are both skipped.
    if (record.iShowProtectMask == 0) {
        const float q = record.GetValue(V::eDENOISE_QUALITY);
        const std::vector<SRun> runs = PlanRuns(record, q);
        // The small start value keeps the divisor above zero and lets the last run end just below
        // offset + scale.
        float total = 0.001f;
        for (const SRun& r : runs)
            total += r.weight;
        MP_Params params;
        // Has to come before the context is built, which takes its scaling factor from params.
        MP_InitParams(&params, fullW, fullH, w, h);
        SCtx ctx{record, params.previewscalingfactor, q};
        OpenCLManager* cl = OpenCLManager::getInstance();
        const bool any = !runs.empty();
        if (any)
            RefreshLuminanceWeights(target, w, h);
        // Refreshes before steps 26 and 77, at their place in the sequence.
        int refreshes = 0;
        // Ascending, in step with the order of the plan, so a single counter is enough to track
        // both.
        const int kRefreshBefore[2] = {26, 77};
        float done = 0.0f;
        for (const SRun& r : runs) {
            // A loop with >= because the steps themselves may be missing. If the first planned run
            // is step 30, the refresh for 26 happens before it; if it is step 77, both happen
            // there.
            while (refreshes < 2 && r.step >= kRefreshBefore[refreshes]) {
                RefreshLuminanceWeights(target, w, h);
                ++refreshes;
            }
            uint16_t* copy = nullptr;
            if (r.brilliance) {
                copy = static_cast<uint16_t*>(MP_Alloc(bytes));
                // If the allocation fails, the kernel still runs, but its result stays unblended.
                if (copy)
                    std::memcpy(copy, target, bytes);
                ctx.lavg = MP_UI_GetAverageLuminance(float(w), float(h), target);
            }
            r.fill(&params, ctx);
            // The start follows from the weights already done. With runs of 341.2 and 24.7, offset
            // 0 and scale 1, the second one starts at about 0.932.
            const float at = offset + done / total * scale;
            float span = r.weight / total * scale;
            if (r.halfSpan)
                span *= 0.5f;
            // Input and output are the same buffer, so each run builds on the last. Without an
            // OpenCL manager no kernel runs and the pixels stay as they were; the brilliance blend
            // then mixes equal values.
            if (cl)
                cl->executeKernel(r.kernel, w, h, target, target, 6, 6, &params, step, at, span, true, true);
            if (copy) {
                // The root makes the blend rise quickly: a brilliance of 0.25 gives k = 8192, an
                // even mix. Values from 0 to 1 keep k within the range the task needs.
                SBrillianceJob job{copy, target, w,
                                   int(std::sqrt(record.GetValue(V::eEXPOSE_BRILLIANCE)) * 16384.0f)};
                TaskFuncParams t{};
                t.job = &job;
                // The job and the copy must stay valid until all bands are done, so the copy is
                // freed only after this call.
                MP_MT_RunBands(BrillianceBlendTask, &t, h);
                MP_Free(copy);
            }
            done += r.weight;
        }
        // Makes up the refreshes the loop did not reach, for example when the last run is step 20.
        // With at least one run there are therefore always three refreshes in total, and with none
        // there are none.
        for (; any && refreshes < 2; ++refreshes)
            RefreshLuminanceWeights(target, w, h);

        // Needs the pipeline's image and mask buffers, so it must come before they are freed
        // below.
        if (record.iProtectMaskPreset > 0)
            MP_MT_BlendRGB48ByGrey16Mask(w, h, MP_GetPipelineImageBuffer(), target, MP_GetPipelineMaskBuffer());
    }

    // Runs on both paths, whether the adjustment was done or only the mask was shown.
    MP_FreePipelineBuffers(0);
    MP_UI_SetDebugOutput(debug);
    // Reports completion outright, not offset + scale, even when the caller gave this call only
    // part of the range.
    MP_UI_SetProgress(1.0f);
    MP_UI_SetPanoramaMode(panorama);
    if (debug)
        std::printf("CalcRAWAdjustOnBuffer: %f ms\n", MP_GetElapsedMs(stamp));
}
