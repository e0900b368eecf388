/*
 * Tests two colour effects of the selective painter, the colour filter and the colorize layer,
 * from their small calculations up to the full driver. Helpers wrap a pixel buffer in a painter
 * record, build the mask maps from it and call one effect, which edits the pixels in place. Some
 * tests compare with hand-worked numbers, others with slow per-pixel restatements in single
 * precision that must match to the last bit. The last test runs several layers through
 * MP_UI_CalcSPEffects at different thread counts. Records hold raw pointers into the test's
 * vectors, so those vectors have to outlive the call.
 */
#include "engine/editing/mp_painter_colour.h"
#include "engine/editing/mp_painter_effects.h"

#include "engine/runtime/mp_blend.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

using ColourImage = std::vector<unsigned short>;

// The engine is initialised once for the suite, since its state is shared by the tests. TearDown
// puts back what a test may have changed, so the thread count of one test or an armed allocation
// failure can't leak into the next, even when an ASSERT ends a test early.
class PainterColour : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        MP_UI_Init(nullptr, 4, 800, 600);
        MP_UI_SetDebugOutput(0);
    }
    void TearDown() override
    {
        MP_InitThreadCount(4);
        MP_SetAllocFailAt(0);
    }
};

// The count is in channel values, not pixels: three per pixel for an image, one per pixel for a
// mask. A given seed repeats its sequence within a build, but the standard library is free to
// choose how the distribution maps the generator's output, so expected results are computed from
// the noise and never stored as constants.
ColourImage ColourNoise(size_t values, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> value(0, 65535);
    ColourImage out(values);
    for (unsigned short& v : out)
        v = (unsigned short)value(rng);
    return out;
}

// A record over one image (source = result) with a mask of the same size.
SSePa_PainterData ColourRecord(int W, int H, ColourImage& image)
{
    SSePa_PainterData d;
    d.uiWidth = unsigned(W);
    d.uiHeight = unsigned(H);
    d.uiMaskWidth = unsigned(W);
    d.uiMaskHeight = unsigned(H);
    // All three pointers name the caller's buffer, so the effect reads and writes the same pixels.
    // The record owns nothing: the vector must stay alive and must not be resized while the record
    // is in use. Callers with a mask of another size overwrite the mask sizes afterwards.
    d.pReference = image.data();
    d.pSource = image.data();
    d.pResult = image.data();
    return d;
}

// Lookup tables from image to mask, one entry per image column and one per image row. The vectors
// are sized from the record, so the image and mask sizes must be final before this is built;
// changing them later leaves stale maps.
struct SColourMaps
{
    std::vector<int> col, row;
    explicit SColourMaps(const SSePa_PainterData& d) : col(d.uiWidth), row(d.uiHeight)
    {
        MP_CalcSPMaskMaps(&d, col.data(), row.data());
    }
};

// Runs colour-filter sub-type `sub` at full intensity over a one-row image
// of the given pixels with the given mask value; returns the pixels.
ColourImage FilterPixels(const ColourImage& pixels, int sub, unsigned short m = 65535, float intensity = 1.0f)
{
    // Works on a copy so that the caller can compare the result with its input. The pixel count
    // comes from dividing by three, so the vector must hold whole pixels.
    ColourImage image = pixels;
    const int W = int(pixels.size() / 3);
    SSePa_PainterData d = ColourRecord(W, 1, image);
    std::vector<unsigned short> mask(W, m);
    d.pCflMask[sub] = mask.data();
    d.iCflActive[sub] = 1;
    d.fCflIntensity[sub] = intensity;
    SColourMaps maps(d);
    float hue = 0.0f, strength = 0.0f;
    // Hue and strength are looked up from the sub-type here and passed on, because the effect
    // takes them as arguments beside the sub-type index, which selects the mask and the intensity
    // in the record.
    EXPECT_TRUE(MP_GetSPColorFilterSubType(sub, &hue, &strength));
    MP_CalcSPEffects_ColorFilter(&d, sub, 0, 0, W, 1, maps.col.data(), maps.row.data(), hue, strength);
    return image;
}

struct SColorizeSetting
{
    float r, g, b, luminance, brightness, contrast;
    int method;
};

ColourImage ColorizePixels(const ColourImage& pixels, const SColorizeSetting& s, unsigned short m = 65535)
{
    ColourImage image = pixels;
    const int W = int(pixels.size() / 3);
    SSePa_PainterData d = ColourRecord(W, 1, image);
    std::vector<unsigned short> mask(W, m);
    // The layer index is passed to the effect as well as used for the arrays, so every setting has
    // to go into this same slot. With intensity 1 the blend weight is simply mask / 65535.
    const int layer = 5;
    d.pClzMask[layer] = mask.data();
    d.iClzActive[layer] = 1;
    d.fClzIntensity[layer] = 1.0f;
    d.fClzColorR[layer] = s.r;
    d.fClzColorG[layer] = s.g;
    d.fClzColorB[layer] = s.b;
    d.fClzLuminance[layer] = s.luminance;
    d.fClzBrightness[layer] = s.brightness;
    d.fClzContrast[layer] = s.contrast;
    d.iClzLayerFX[layer] = s.method;
    SColourMaps maps(d);
    MP_CalcSPEffects_Colorize(&d, layer, 0, 0, W, 1, maps.col.data(), maps.row.data());
    return image;
}

// ---- colour filter ----------------------------------------------------------------------

TEST_F(PainterColour, FilterWeightsFollowTheWheelAndTheStrength)
{
    struct SCase
    {
        float hue, strength;
        std::array<float, 3> weights;
    };
    // The expected weights fit 0.5 + 4 x strength x (v - 0.5), where v is the channel's value on a
    // wheel that runs from 0.1 to 1. At strength 0.6 a full channel gives 0.5 + 2.4 x 0.5 = 1.7
    // and an empty one 0.5 - 2.4 x 0.4 = -0.46. Halfway, v is 0.55, so strength 0.55 gives 0.5 +
    // 2.2 x 0.05 = 0.61.
    const SCase cases[] = {
        {60.0f, 0.6f, {1.7f, 1.7f, -0.46f}},
        {180.0f, 0.6f, {-0.46f, 1.7f, 1.7f}},
        {0.0f, 0.45f, {1.4f, -0.22f, -0.22f}},
        {240.0f, 0.45f, {-0.22f, -0.22f, 1.4f}},
        // halfway between red and yellow: green 0.55 on the wheel
        {30.0f, 0.55f, {1.6f, 0.61f, -0.38f}},
        // 330 lies between magenta and red: blue 0.55
        {330.0f, 0.5f, {1.5f, -0.3f, 0.6f}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.hue);
        float w[3];
        MP_CalcSPColorFilterWeights(c.hue, c.strength, w);
        for (int n = 0; n < 3; ++n)
            EXPECT_NEAR(w[n], c.weights[n], 2e-6f) << n;
    }
    // Entry n of both lists belongs to sub-type n. The comparison is exact, so the function has to
    // hand back these very literals, not values computed on the way.
    const float hues[] = {0, 30, 60, 90, 120, 180, 210, 240, 300, 330};
    const float strengths[] = {0.45f, 0.55f, 0.6f, 0.55f, 0.45f, 0.6f, 0.5f, 0.45f, 0.6f, 0.5f};
    for (int sub = 0; sub < MP_SP_CFL_LAYERS; ++sub) {
        float hue = -1.0f, strength = -1.0f;
        ASSERT_TRUE(MP_GetSPColorFilterSubType(sub, &hue, &strength));
        EXPECT_EQ(hue, hues[sub]);
        EXPECT_EQ(strength, strengths[sub]);
    }
    // Indices just outside the table at either end are refused. The null outputs mean that the
    // range check has to come before any write.
    EXPECT_FALSE(MP_GetSPColorFilterSubType(10, nullptr, nullptr));
    EXPECT_FALSE(MP_GetSPColorFilterSubType(-1, nullptr, nullptr));
}

// For a grey pixel the weighted sum divided by the sum of weights is the grey itself, so the scale
// factor comes out at about 1. The mean uses 0.33333 rather than a third and the result is
// truncated, hence the tolerance of one step. Black gets no tolerance: its channels are multiplied
// by the factor, and zero stays zero whatever the factor is.
TEST_F(PainterColour, GreyKeepsItsValueAndBlackStaysBlackUnderEveryFilter)
{
    const ColourImage pixels = {0, 0, 0, 1, 1, 1, 1000, 1000, 1000, 32768, 32768, 32768, 65535, 65535, 65535};
    for (int sub = 0; sub < MP_SP_CFL_LAYERS; ++sub) {
        SCOPED_TRACE(sub);
        for (unsigned short m : {65535, 30000}) {
            const ColourImage out = FilterPixels(pixels, sub, m);
            for (size_t i = 0; i < pixels.size(); ++i)
                EXPECT_LE(std::abs(int(out[i]) - int(pixels[i])), 1) << i;
            // Three unsigned values add up to zero only when each one is zero, so this one check
            // covers the whole black pixel.
            EXPECT_EQ(out[0] + out[1] + out[2], 0);
        }
    }
}

TEST_F(PainterColour, FilteredPixelsTakeTheHandWorkedValues)
{
    struct SCase
    {
        const char* name;
        int sub;
        unsigned short mask;
        std::array<int, 3> in, out;
    };
    // The rows cover a factor clamped at zero, a partial weight, and overflow above 65535. In the
    // last one F = 50000 x -0.46 / 2.94 = -7823 and M = 16666.5, so the factor is about -0.47 and
    // is clamped to 0, which turns the pixel black.
    const SCase cases[] = {
        // hue 240: weights -0.22, -0.22, 1.4; F < 0, A clamped to 0
        {"yellow under the blue filter", 7, 65535, {65535, 65535, 0}, {0, 0, 0}},
        // hue 0: green F = 65535 x -0.22 / 0.96, weight 0.500008:
        // A = 0.499992 - 15018.28 x 0.500008 / 21844.78 = 0.156233
        {"green under the red filter at half weight", 0, 32768, {0, 65535, 0}, {0, 10238, 0}},
        // F = (84000 - 8800) / 0.96 > 65535, M = 33333: A = 1.966066; red
        // clamps on its own, green and blue scale
        {"brightening clamps each channel", 0, 65535, {60000, 20000, 20000}, {65535, 39321, 39321}},
        // hue 60, weights 1.7, 1.7, -0.46: blue only darkens
        {"blue under the yellow filter", 2, 65535, {0, 0, 50000}, {0, 0, 0}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ColourImage out = FilterPixels({(unsigned short)c.in[0], (unsigned short)c.in[1], (unsigned short)c.in[2]},
                                             c.sub, c.mask);
        for (int n = 0; n < 3; ++n)
            EXPECT_LE(std::abs(int(out[n]) - c.out[n]), 1) << n << ": " << out[n];
    }
}

// The filter step by step in single precision, one pixel at a time.
ColourImage FilterReference(const ColourImage& pixels, const std::vector<unsigned short>& mask, int sub)
{
    float hue = 0.0f, strength = 0.0f, w[3];
    MP_GetSPColorFilterSubType(sub, &hue, &strength);
    // The weights come from the engine's own function, so this reference checks the per-pixel
    // arithmetic; the weights themselves are checked against fixed numbers in the wheel test.
    MP_CalcSPColorFilterWeights(hue, strength, w);
    const float sum = w[0] + w[1] + w[2];
    ColourImage out = pixels;
    for (size_t p = 0; p < mask.size(); ++p) {
        // The shift form matches the fixed-point weight at full intensity, where the factor is
        // 16384 and the mask value comes back unchanged. The largest product, 65535 x 16384, still
        // fits a 32-bit int.
        const float a = float((int(mask[p]) * 16384) >> 14) / 65535.0f;
        if (a == 0.0f)
            continue;
        unsigned short* c = out.data() + 3 * p;
        // The order of the float operations matters, because the caller compares the results for
        // equality. Regrouping the sum or folding the division into the weights can move a
        // truncated value by one.
        float F = float(c[0]) * w[0] + float(c[1]) * w[1] + float(c[2]) * w[2];
        if (sum > 0.0f)
            F /= sum;
        const float M = (float(c[0]) + float(c[1]) + float(c[2])) * 0.33333f;
        // F is limited from above only. A negative F is kept, since it is what lets a filter
        // darken the opposite colour. The floor of 0.001 under M avoids dividing by zero on a
        // black pixel.
        float A = 1.0f - a + std::min(F, 65535.0f) * a / std::max(M, 0.001f);
        // A strongly opposed colour drives the factor below zero. Without this clamp a negative
        // float would be converted to an unsigned channel value.
        A = std::max(A, 0.0f);
        for (int n = 0; n < 3; ++n)
            c[n] = (unsigned short)int(std::min(A * float(c[n]), 65535.0f));
    }
    return out;
}

TEST_F(PainterColour, EveryFilterMatchesItsSinglePrecisionReference)
{
    const int W = 1000;
    const ColourImage pixels = ColourNoise(size_t(W) * 3, 77);
    ColourImage maskNoise = ColourNoise(W, 78);
    std::vector<unsigned short> mask(maskNoise.begin(), maskNoise.end());
    // Noise alone would rarely give a zero mask, so every seventh pixel is forced to be unpainted.
    // Painted and skipped pixels then lie side by side within the row.
    for (int i = 0; i < W; i += 7)
        mask[i] = 0;
    for (int sub = 0; sub < MP_SP_CFL_LAYERS; ++sub) {
        // Each sub-type starts again from the untouched noise, so a mismatch points to that
        // sub-type alone and not to an earlier one.
        ColourImage image = pixels;
        SSePa_PainterData d = ColourRecord(W, 1, image);
        d.pCflMask[sub] = mask.data();
        d.iCflActive[sub] = 1;
        d.fCflIntensity[sub] = 1.0f;
        SColourMaps maps(d);
        float hue = 0.0f, strength = 0.0f;
        MP_GetSPColorFilterSubType(sub, &hue, &strength);
        MP_CalcSPEffects_ColorFilter(&d, sub, 0, 0, W, 1, maps.col.data(), maps.row.data(), hue, strength);
        EXPECT_EQ(image, FilterReference(pixels, mask, sub)) << sub;
    }
}

TEST_F(PainterColour, UnpaintedPixelsAndZeroWeightsStay)
{
    const ColourImage pixels = ColourNoise(3 * 40, 5);
    EXPECT_EQ(FilterPixels(pixels, 3, 0), pixels);
    // mask 1 at intensity 0.5: (1 x 8192) >> 14 = 0
    EXPECT_EQ(FilterPixels(pixels, 3, 1, 0.5f), pixels);
    // The counterpart to the two checks above: a full mask at the same half intensity gives (65535
    // x 8192) >> 14 = 32767, about half weight, and the image has to change. Without it, a filter
    // that did nothing would pass.
    EXPECT_NE(FilterPixels(pixels, 3, 65535, 0.5f), pixels);
}

// ---- colorize ----------------------------------------------------------------------------------

TEST_F(PainterColour, ColorizeCurveIsTheIdentityAtBrightnessHalf)
{
    // Filled with -1, a value the curve can't contain, so that an entry left unwritten shows up in
    // the identity check.
    std::vector<float> curve(65536, -1.0f);
    MP_CalcSPColorizeCurve(0.5f, curve.data());
    for (int i = 0; i < 65536; ++i)
        ASSERT_EQ(curve[i], float(i)) << i;
    // brightness 0.25: exponent 1.5^2.5 = 2.7557; 65535 x 0.5^2.7557 = 9704
    MP_CalcSPColorizeCurve(0.25f, curve.data());
    EXPECT_NEAR(curve[32768], 9704.0f, 2.0f);
    // brightness 0.75: exponent 0.85 x 0.5 + 0.15 = 0.575; 65535 x 0.25^0.575
    MP_CalcSPColorizeCurve(0.75f, curve.data());
    EXPECT_NEAR(curve[16384], 29532.0f, 2.0f);
    // Black and white are fixed points for any positive exponent, as 0^e = 0 and 1^e = 1, so
    // brightness bends only what lies between them.
    EXPECT_EQ(curve[0], 0.0f);
    EXPECT_EQ(curve[65535], 65535.0f);
}

TEST_F(PainterColour, ColorizeTakesTheHandWorkedValues)
{
    struct SCase
    {
        const char* name;
        SColorizeSetting s;
        std::array<int, 3> in, out;
        int tolerance;
    };
    // With luminance 0 the pixel's own brightness drops out, so dark and black pixels get the same
    // colour: 0.2 x 65535 = 13107 and 0.6 x 65535 = 39321. The contrast row allows two steps
    // because the truncated index and the rounded mid-tone weight both add to its error.
    const SCase cases[] = {
        // luminance 0: Y = 65535, the full destination colour
        {"luminance 0 paints the destination colour", {0.2f, 0.6f, 1.0f, 0.0f, 0.5f, 0.5f, 0},
         {1234, 60000, 30000}, {13107, 39321, 65535}, 1},
        {"luminance 0 on black too", {0.2f, 0.6f, 1.0f, 0.0f, 0.5f, 0.5f, 0}, {0, 0, 0}, {13107, 39321, 65535}, 1},
        // luminance 1, white, E = 0: the pixel's own mean 39999.6
        {"contrast 0.5 changes nothing", {1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 0.5f, 0}, {30000, 40000, 50000},
         {39999, 39999, 39999}, 1},
        // E = 1, M = 49150.5: x = 49150, wm = 0.75002, z = 49150 + 16382.5 x 0.75002
        {"contrast 1 stretches about mid-grey", {1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 1.0f, 0}, {49151, 49151, 49151},
         {61437, 61437, 61437}, 2},
        // multiply with the grey 32767 / 65535
        {"layer method multiply", {0.5f, 0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 3}, {40000, 20000, 10000},
         {19999, 9999, 4999}, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ColourImage out =
            ColorizePixels({(unsigned short)c.in[0], (unsigned short)c.in[1], (unsigned short)c.in[2]}, c.s);
        for (int n = 0; n < 3; ++n)
            EXPECT_LE(std::abs(int(out[n]) - c.out[n]), c.tolerance) << n << ": " << out[n];
    }
}

TEST_F(PainterColour, ColorizeTakesOutOfRangeColourAndLuminanceAtTheirLimits)
{
    const ColourImage pixels = ColourNoise(3 * 64, 9);
    struct SCase
    {
        SColorizeSetting wild, tame;
    };
    // Each wild setting is paired with the same setting cut to 0..1. The limits must be applied
    // before the colour is turned into a curve index: converting a float such as 1e30 x 65535 to
    // int is undefined in C++. The last pair uses a layer method, so that path has to clamp too.
    const SCase cases[] = {
        {{3.0f, -2.0f, 0.5f, 2.5f, 0.5f, 0.7f, 0}, {1.0f, 0.0f, 0.5f, 1.0f, 0.5f, 0.7f, 0}},
        {{40.0f, 1.0f, 1.0f, -1.0f, 0.3f, 0.2f, 0}, {1.0f, 1.0f, 1.0f, 0.0f, 0.3f, 0.2f, 0}},
        {{1.5f, 1e30f, 1.0f, 7.0f, 0.5f, 0.5f, 4}, {1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 0.5f, 4}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(ColorizePixels(pixels, c.wild), ColorizePixels(pixels, c.tame));
}

TEST_F(PainterColour, ColorizeLeavesUnpaintedPixelsAndBlendsByWeight)
{
    const ColourImage pixels = {10000, 20000, 30000};
    const SColorizeSetting red = {1.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.5f, 0};
    EXPECT_EQ(ColorizePixels(pixels, red, 0), pixels);
    // weight 0.500008 between the pixel and (65535, 0, 0)
    const ColourImage half = ColorizePixels(pixels, red, 32768);
    // Red: 10000 x 0.499992 + 65535 x 0.500008 = 37767.9, truncated to 37767. Green and blue blend
    // towards zero, so 20000 and 30000 end at 9999 and 14999.
    EXPECT_NEAR(half[0], 37767, 1);
    EXPECT_NEAR(half[1], 9999, 1);
    EXPECT_NEAR(half[2], 14999, 1);
}

// The plain colorize layer in single precision, pixel by pixel, at weight
// a = ((m k) >> 14) / 65535 with k = 16384 x intensity.
ColourImage ColorizeReference(const ColourImage& pixels, const std::vector<unsigned short>& mask,
                              const SColorizeSetting& s, float intensity)
{
    std::vector<float> curve(65536);
    MP_CalcSPColorizeCurve(s.brightness, curve.data());
    // Contrast below one half is compressed into 0.25..0.5, so E goes down to -0.5 rather than -1
    // and contrast 0 doesn't flatten mid-tones completely. Contrast 0.2 gives Cp = 0.35 and E =
    // -0.3. The two branches meet at 0.5, where E is 0.
    const float Cp = s.contrast < 0.5f ? 0.5f * s.contrast + 0.25f : s.contrast;
    const float E = 2.0f * Cp - 1.0f, L = s.luminance;
    const float colour[3] = {s.r, s.g, s.b};
    const int k = int(16384.0f * intensity);
    ColourImage out = pixels;
    for (size_t p = 0; p < mask.size(); ++p) {
        const float a = float((int(mask[p]) * k) >> 14) / 65535.0f;
        if (a == 0.0f)
            continue;
        unsigned short* c = out.data() + 3 * p;
        const float M = float(c[0] + c[1] + c[2]) * 0.33333f;
        // Luminance fades Y from full white at 0 to the pixel's own mean at 1, which decides how
        // much of the original shading survives under the colour.
        const float Y = (1.0f - L) * 65535.0f + M * L;
        const float q = 2.0f * std::fabs(0.5f - M / 65535.0f);
        // The weight is 1 at mid-grey and falls to 0 at black and white, so the contrast stretch
        // fades out where it would push values over the ends.
        const float wm = 1.0f - q * q;
        for (int n = 0; n < 3; ++n) {
            const float xv = curve[std::clamp(int(Y * colour[n]), 0, 65535)];
            const float z = ((xv - 32767.5f) * E + xv) * wm + (1.0f - wm) * xv;
            // z may lie outside 0..65535 here. It is mixed first and the result clamped
            // afterwards; clamping z earlier would change partly painted pixels.
            const float v = (1.0f - a) * float(c[n]) + z * a;
            c[n] = (unsigned short)int(std::clamp(v, 0.0f, 65535.0f));
        }
    }
    return out;
}

TEST_F(PainterColour, ColorizeMatchesItsSinglePrecisionReference)
{
    const int W = 1000;
    ColourImage pixels = ColourNoise(size_t(W) * 3, 91);
    // Even columns among these get a near mid-grey and odd ones white, the two ends of the
    // mid-tone weight: the contrast stretch applies almost in full to the first and hardly at all
    // to the second.
    for (int i = 0; i < W; i += 11)
        pixels[3 * i] = pixels[3 * i + 1] = pixels[3 * i + 2] = (unsigned short)(i % 2 ? 65535 : 32767);
    const ColourImage maskNoise = ColourNoise(W, 92);
    std::vector<unsigned short> mask(maskNoise.begin(), maskNoise.end());
    for (int i = 0; i < W; i += 7)
        mask[i] = 0;
    const SColorizeSetting settings[] = {
        {0.9f, 0.4f, 0.1f, 0.7f, 0.35f, 0.8f, 0},
        {0.2f, 0.6f, 1.0f, 0.3f, 0.7f, 0.2f, 0},
        {1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 0.5f, 0},
    };
    for (const SColorizeSetting& s : settings)
        for (float intensity : {1.0f, 0.6f}) {
            ColourImage image = pixels;
            SSePa_PainterData d = ColourRecord(W, 1, image);
            const int layer = 2;
            d.pClzMask[layer] = mask.data();
            d.iClzActive[layer] = 1;
            d.fClzIntensity[layer] = intensity;
            d.fClzColorR[layer] = s.r;
            d.fClzColorG[layer] = s.g;
            d.fClzColorB[layer] = s.b;
            d.fClzLuminance[layer] = s.luminance;
            d.fClzBrightness[layer] = s.brightness;
            d.fClzContrast[layer] = s.contrast;
            SColourMaps maps(d);
            MP_CalcSPEffects_Colorize(&d, layer, 0, 0, W, 1, maps.col.data(), maps.row.data());
            // Guards the equality check below, which would mean little if the effect and the
            // reference both left the image alone.
            EXPECT_NE(image, pixels);
            EXPECT_EQ(image, ColorizeReference(pixels, mask, s, intensity)) << s.r << " " << intensity;
        }
}

// Colorize with a layer method in single precision, pixel by pixel: the
// pixel and the colorize colour in 0..1 through the method, mixed by a.
ColourImage ColorizeMethodReference(const ColourImage& pixels, const std::vector<unsigned short>& mask,
                                    const SColorizeSetting& s, float intensity)
{
    std::vector<float> curve(65536);
    MP_CalcSPColorizeCurve(s.brightness, curve.data());
    const float Cp = s.contrast < 0.5f ? 0.5f * s.contrast + 0.25f : s.contrast;
    const float E = 2.0f * Cp - 1.0f, L = s.luminance;
    const float colour[3] = {s.r, s.g, s.b};
    const int k = int(16384.0f * intensity);
    ColourImage out = pixels;
    for (size_t p = 0; p < mask.size(); ++p) {
        const float a = float((int(mask[p]) * k) >> 14) / 65535.0f;
        if (a == 0.0f)
            continue;
        unsigned short* px = out.data() + 3 * p;
        const float c[3] = {float(px[0]) / 65535.0f, float(px[1]) / 65535.0f, float(px[2]) / 65535.0f};
        const float M = (c[0] + c[1] + c[2]) * 0.33333f;
        // The same formulas as the plain reference, but on channels scaled to 0..1. The roundings
        // differ in single precision, so the two references can't be merged without losing exact
        // equality.
        const float Y = (1.0f - L + M * L) * 65535.0f;
        const float q = 2.0f * std::fabs(0.5f - M);
        const float wm = 1.0f - q * q;
        float z[3], P[3];
        for (int n = 0; n < 3; ++n) {
            const float xv = curve[std::clamp(int(Y * colour[n]), 0, 65535)] / 65535.0f;
            // Unlike the plain layer, the colour is clamped before it is used, because it becomes
            // an input of the layer method.
            z[n] = std::clamp(((xv - 0.5f) * E + xv) * wm + (1.0f - wm) * xv, 0.0f, 1.0f);
        }
        // This calls the engine's own method function, so the test covers what happens around the
        // method, namely its inputs, the mix and the truncation, and not the method formulas.
        MP_calcLayerMethod(P, c, z, s.method);
        for (int n = 0; n < 3; ++n)
            px[n] = (unsigned short)int(std::clamp((1.0f - a) * c[n] + a * P[n], 0.0f, 1.0f) * 65535.0f);
    }
    return out;
}

TEST_F(PainterColour, ColorizeWithLayerMethodsMatchesItsSinglePrecisionReference)
{
    // Rows of 203 pixels: full blocks and a short one; every tenth pixel
    // unpainted, some grey, black and white.
    const int W = 203, H = 3;
    ColourImage pixels = ColourNoise(size_t(W) * H * 3, 93);
    const unsigned short greys[3] = {0, 65535, 32767};
    // As 13 leaves remainder 1 when divided by 3, the pixels chosen cycle through black, white and
    // mid-grey: i = 0, 13, 26 pick entries 0, 1, 2.
    for (int i = 0; i < W * H; i += 13)
        pixels[3 * i] = pixels[3 * i + 1] = pixels[3 * i + 2] = greys[i % 3];
    const ColourImage maskNoise = ColourNoise(size_t(W) * H, 94);
    std::vector<unsigned short> mask(maskNoise.begin(), maskNoise.end());
    for (int i = 0; i < W * H; i += 10)
        mask[i] = 0;
    for (int method : {1, 2, 3, 4, 9, 16, 17, 12, 19, 28, 55}) {
        const SColorizeSetting s = {0.9f, 0.4f, 0.1f, 0.7f, 0.35f, 0.8f, method};
        for (float intensity : {1.0f, 0.6f}) {
            ColourImage image = pixels;
            SSePa_PainterData d = ColourRecord(W, H, image);
            const int layer = 4;
            d.pClzMask[layer] = mask.data();
            d.iClzActive[layer] = 1;
            d.fClzIntensity[layer] = intensity;
            d.fClzColorR[layer] = s.r;
            d.fClzColorG[layer] = s.g;
            d.fClzColorB[layer] = s.b;
            d.fClzLuminance[layer] = s.luminance;
            d.fClzBrightness[layer] = s.brightness;
            d.fClzContrast[layer] = s.contrast;
            d.iClzLayerFX[layer] = s.method;
            SColourMaps maps(d);
            MP_CalcSPEffects_Colorize(&d, layer, 0, 0, W, H, maps.col.data(), maps.row.data());
            EXPECT_NE(image, pixels);
            EXPECT_EQ(image, ColorizeMethodReference(pixels, mask, s, intensity)) << method << " " << intensity;
        }
    }
}

// ---- through the driver --------------------------------------------------------------------------

// Colour filters then colorize layers of several sub-types over an image and
// a mask of another size, in the area of a stroke.
ColourImage RunColourLayers(const ColourImage& original, const ColourImage& maskIn, int W, int H, int w, int h,
                            int flags, int* code)
{
    ColourImage image = original, mask = maskIn;
    SSePa_PainterData d = ColourRecord(W, H, image);
    // Replaces the mask size that ColourRecord set equal to the image, so the maps have to scale
    // between the two grids.
    d.uiMaskWidth = unsigned(w);
    d.uiMaskHeight = unsigned(h);
    d.iAreaX = w / 2;
    d.iAreaY = h / 3;
    d.fAreaScale = float(w) / 3000.0f;
    // The intensities differ between most of these layers: sub-types 0, 4, 7 and 9 get 0.2, 0.6,
    // 0.4 and 0.6.
    for (int sub : {0, 4, 7, 9}) {
        d.pCflMask[sub] = mask.data();
        d.iCflActive[sub] = 1;
        d.fCflIntensity[sub] = 0.2f + 0.1f * float(sub % 5);
    }
    for (int layer : {1, 6}) {
        d.pClzMask[layer] = mask.data();
        d.iClzActive[layer] = 1;
        d.fClzIntensity[layer] = 0.6f;
        d.fClzColorR[layer] = 0.9f;
        d.fClzColorG[layer] = layer == 1 ? 0.4f : 0.8f;
        d.fClzColorB[layer] = 0.1f;
        d.fClzLuminance[layer] = 0.7f;
        d.fClzBrightness[layer] = 0.35f;
        d.fClzContrast[layer] = 0.8f;
        // Layer 1 takes the plain path and layer 6 a layer method, so one run goes through both
        // colorize variants.
        d.iClzLayerFX[layer] = layer == 6 ? 12 : 0;
    }
    *code = MP_UI_CalcSPEffects(&d, flags);
    return image;
}

TEST_F(PainterColour, OneThreeAndEightThreadsGiveTheSameBytes)
{
    // Neither side divides evenly by 3 or 8 (131 = 3 x 43 + 2 = 8 x 16 + 3), so the threads can't
    // all get equal shares and a mistake at a boundary would show.
    const int W = 257, H = 131, w = 100, h = 50;
    const ColourImage original = ColourNoise(size_t(W) * H * 3, 21);
    const ColourImage mask = ColourNoise(size_t(w) * h, 22);
    std::vector<ColourImage> results;
    for (int threads : {1, 3, 8}) {
        MP_InitThreadCount(threads);
        int code = -100;
        results.push_back(RunColourLayers(original, mask, W, H, w, h, MP_SP_COLORFILTER | MP_SP_COLORIZE, &code));
        EXPECT_EQ(code, MP_SUCCESS);
    }
    EXPECT_NE(results[0], original);
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(results[0], results[2]);
    // Each type runs only with its bit.
    int code = 0;
    EXPECT_EQ(RunColourLayers(original, mask, W, H, w, h, MP_SP_STANDARD | MP_SP_3D, &code), original);
    const ColourImage filters = RunColourLayers(original, mask, W, H, w, h, MP_SP_COLORFILTER, &code);
    const ColourImage colorize = RunColourLayers(original, mask, W, H, w, h, MP_SP_COLORIZE, &code);
    EXPECT_NE(filters, original);
    EXPECT_NE(colorize, original);
    // Each effect alone changes the image, yet neither alone gives the combined result, so both
    // must have taken part in the run with both bits set.
    EXPECT_NE(filters, results[0]);
    EXPECT_NE(colorize, results[0]);
}

} // namespace
