/*
 * Pins down the engine's maths helpers: luminance weights, scalar functions, colour conversions,
 * tone weights, hue wheel mappings and random generators. Expected values come from hand-worked
 * constants, round trips or a second implementation of the generator step, so the engine is not
 * compared with itself alone. The luminance weights and the global seed are state shared by the
 * whole process. Tests therefore set what they need before reading it, and the check of the
 * untouched start state needs a process in which no other test has run.
 */
#include "engine/runtime/mp_maths.h"

#include "tests/support/fresh_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

// The plain rand() rule, computed independently of the engine.
uint32_t LcgStep(uint32_t seed)
{
    // The product is formed in 64 bits and cut to the low 32, which is the new seed; callers take
    // bits 16 to 30 as the output. Seed 0 gives 2531011, and 2531011 >> 16 = 38, the first draw
    // expected further down.
    return static_cast<uint32_t>((static_cast<uint64_t>(seed) * 214013u + 2531011u) & 0xFFFFFFFFu);
}

} // namespace

// The module state before any setter or initialisation: checked in a process
// of its own when other tests ran before in this one.
TEST(MathsStartState, WeightsAndGlobalSeedBeforeInitialisation)
{
    // Earlier tests may have changed the weights or the seed, so the checks below would then say
    // nothing about the start values. The test is handed to a separate run and this one stops
    // here.
    if (TestSupport::AnotherTestRanBefore()) {
        TestSupport::RunCurrentTestAlone();
        return;
    }
    float r = -1, g = -1, b = -1;
    MP_GetLuminanceWeights(&r, &g, &b);
    EXPECT_FLOAT_EQ(r, 0.2125f);
    EXPECT_FLOAT_EQ(g, 0.7154f);
    EXPECT_FLOAT_EQ(b, 0.0721f);

    // The first draw has to happen before any seed is set, since it is the evidence for the start
    // seed 2134756169.
    const uint32_t next = LcgStep(2134756169u);
    EXPECT_EQ(MP_Random(), static_cast<int>((next >> 16) & 0x7FFF));

    MP_InitLuminanceWeights();
    MP_GetLuminanceWeights(&r, &g, &b);
    // Initialisation replaces the start weights by nearly equal ones; green takes the extra 0.0001
    // so that the three sum to 1.
    EXPECT_FLOAT_EQ(r, 0.3333f);
    EXPECT_FLOAT_EQ(g, 0.3334f);
    EXPECT_FLOAT_EQ(b, 0.3333f);
}

TEST(MathsLuminance, SetNormalisesOnlyPositiveSums)
{
    struct Case { float in[3]; float out[3]; };
    // The first row has the sum 4, so each weight is divided by 4. Sums of 0 and -0.3 are not
    // positive, and those weights are stored as given, even the negative one.
    const Case cases[] = {
        {{1, 1, 2}, {0.25f, 0.25f, 0.5f}},
        {{0, 0, 0}, {0, 0, 0}},
        {{-1, 0.5f, 0.2f}, {-1, 0.5f, 0.2f}},
        {{0.299f, 0.587f, 0.114f}, {0.299f, 0.587f, 0.114f}},
        {{2, 0, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        MP_UI_SetLuminanceWeights(c.in[0], c.in[1], c.in[2]);
        float r, g, b;
        MP_GetLuminanceWeights(&r, &g, &b);
        EXPECT_NEAR(r, c.out[0], 1e-6f) << c.in[0] << "," << c.in[1] << "," << c.in[2];
        EXPECT_NEAR(g, c.out[1], 1e-6f);
        EXPECT_NEAR(b, c.out[2], 1e-6f);
    }
    // Null pointers are skipped.
    MP_UI_SetLuminanceWeights(1, 1, 2);
    float g = 0;
    MP_GetLuminanceWeights(nullptr, &g, nullptr);
    EXPECT_FLOAT_EQ(g, 0.25f);
}

TEST(MathsLuminance, Presets)
{
    struct Case { int preset; float r, g, b; };
    const Case cases[] = {
        {1, 0.3333f, 0.3333f, 0.3333f},
        {2, 0.2125f, 0.7154f, 0.0721f},
        {3, 0.299f, 0.587f, 0.114f},
        // Unknown presets leave the outputs untouched.
        {0, 7, 8, 9},
        {4, 7, 8, 9},
        {-1, 7, 8, 9},
    };
    for (const Case& c : cases) {
        // 7, 8 and 9 are markers: the rows for unknown presets expect them back, which shows that
        // nothing was written.
        float r = 7, g = 8, b = 9;
        MP_GetLuminancePreset(c.preset, &r, &g, &b);
        EXPECT_FLOAT_EQ(r, c.r) << "preset " << c.preset;
        EXPECT_FLOAT_EQ(g, c.g) << "preset " << c.preset;
        EXPECT_FLOAT_EQ(b, c.b) << "preset " << c.preset;
    }
    float b = 0;
    MP_GetLuminancePreset(3, nullptr, nullptr, &b);
    EXPECT_FLOAT_EQ(b, 0.114f);
}

TEST(MathsScalar, Functions)
{
    EXPECT_FLOAT_EQ(MP_Abs(-2.5f), 2.5f);
    EXPECT_FLOAT_EQ(MP_Log2(8.0f), 3.0f);
    // The one logarithm compared with an absolute tolerance, as a change of base involves a
    // division that may not round to exactly 3.
    EXPECT_NEAR(MP_LogBase(1000.0f, 10.0f), 3.0f, 1e-6f);
    EXPECT_FLOAT_EQ(MP_Pow(2.0f, 10.0f), 1024.0f);
    EXPECT_EQ(MP_Sign(0.0f), 0.0f);
    EXPECT_EQ(MP_Sign(3.0f), 1.0f);
    // Even a tiny negative number has the sign -1, so there is no dead zone around zero.
    EXPECT_EQ(MP_Sign(-1e-30f), -1.0f);
    EXPECT_EQ(MP_ClampF(-1.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(MP_ClampF(2.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(MP_ClampF(0.5f, 0.0f, 1.0f), 0.5f);
    EXPECT_EQ(MP_Clamp(70000, 0, 65535), 65535);
    EXPECT_EQ(MP_Clamp(-3, 0, 65535), 0);
    EXPECT_EQ(MP_Min(3, -4), -4);
    EXPECT_EQ(MP_Max(3, -4), 3);
    EXPECT_EQ(MP_MinF(0.25f, 0.5f), 0.25f);
    EXPECT_EQ(MP_MaxF(0.25f, 0.5f), 0.5f);
    // Longer side of (c, d) over the longer side of (a, b).
    EXPECT_FLOAT_EQ(MP_CalcScaleRatio(4000, 3000, 800, 600), 0.2f);
    // The longer sides may lie on different axes: here the height 4000 is set against the width
    // 1000, giving 0.25.
    EXPECT_FLOAT_EQ(MP_CalcScaleRatio(300, 4000, 1000, 20), 0.25f);
    // An empty source size gives 0 instead of an infinite ratio.
    EXPECT_EQ(MP_CalcScaleRatio(0, 0, 800, 600), 0.0f);
}

TEST(MathsScalar, Normalize3)
{
    // A zero vector has no direction to keep. It becomes roughly the unit diagonal, each component
    // just under 1 / sqrt(3), instead of dividing by zero. The returned pointer is the array
    // passed in, which is changed in place.
    float zero[3] = {0, 0, 0};
    EXPECT_EQ(MP_Normalize3(zero), zero);
    for (float c : zero)
        EXPECT_EQ(c, 0.57734996f);

    float v[3] = {3, 0, 4};
    MP_Normalize3(v);
    // The length of (3, 0, 4) is 5, so the components become 3/5, 0 and 4/5.
    EXPECT_FLOAT_EQ(v[0], 0.6f);
    EXPECT_EQ(v[1], 0.0f);
    EXPECT_FLOAT_EQ(v[2], 0.8f);
}

TEST(MathsColour, KnownConversions)
{
    struct Hsv { float rgb[3]; float hsv[3]; };
    // Hue runs from 0 to 1 for the full circle, so blue at 240 degrees is 2/3. Saturation is (max
    // - min) / max: the last row gives (0.5 - 0.25) / 0.5 = 0.5. Black and grey have no defined
    // hue and report 0.
    const Hsv hsvCases[] = {
        {{1, 0, 0}, {0, 1, 1}},
        {{0, 0, 1}, {2.0f / 3.0f, 1, 1}},
        {{0.5f, 0.5f, 0.5f}, {0, 0, 0.5f}},
        {{0, 1, 0}, {1.0f / 3.0f, 1, 1}},
        {{1, 1, 0}, {1.0f / 6.0f, 1, 1}},
        {{1, 0, 1}, {5.0f / 6.0f, 1, 1}},
        {{0, 0, 0}, {0, 0, 0}},
        {{0.5f, 0.25f, 0.25f}, {0, 0.5f, 0.5f}},
    };
    for (const Hsv& c : hsvCases) {
        float h, s, v;
        MP_RGBtoHSV(c.rgb[0], c.rgb[1], c.rgb[2], &h, &s, &v);
        EXPECT_NEAR(h, c.hsv[0], 1e-6f) << c.rgb[0] << "," << c.rgb[1] << "," << c.rgb[2];
        EXPECT_NEAR(s, c.hsv[1], 1e-6f) << c.rgb[0] << "," << c.rgb[1] << "," << c.rgb[2];
        EXPECT_NEAR(v, c.hsv[2], 1e-6f) << c.rgb[0] << "," << c.rgb[1] << "," << c.rgb[2];
    }

    float h, s, l;
    MP_RGBtoHSL(0, 1, 0, &h, &s, &l);
    EXPECT_FLOAT_EQ(h, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(s, 1.0f);
    EXPECT_FLOAT_EQ(l, 0.5f);
    float r, g, b;
    MP_HSLtoRGB(h, s, l, &r, &g, &b);
    EXPECT_FLOAT_EQ(r, 0.0f);
    EXPECT_FLOAT_EQ(g, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.0f);

    // Grey: no hue, no saturation.
    MP_RGBtoHSL(0.3f, 0.3f, 0.3f, &h, &s, &l);
    EXPECT_EQ(h, 0.0f);
    EXPECT_EQ(s, 0.0f);
    EXPECT_FLOAT_EQ(l, 0.3f);
    // Light colour uses the upper saturation branch.
    MP_RGBtoHSL(1.0f, 0.5f, 0.5f, &h, &s, &l);
    EXPECT_FLOAT_EQ(h, 0.0f);
    // Above lightness 0.5 the divisor is 2 - max - min: 0.5 / (2 - 1.5) = 1. Dividing by max +
    // min, as for dark colours, would give only 1/3.
    EXPECT_FLOAT_EQ(s, 1.0f);
    EXPECT_FLOAT_EQ(l, 0.75f);
}

TEST(MathsColour, HsvHueWrapsAroundTheCircle)
{
    // Pairs of saturation and value, from a full colour to a dull dark one, so that the wrap is
    // tested on more than the pure hues.
    const float sv[][2] = {{1, 1}, {0.5f, 0.8f}, {0.25f, 0.3f}};
    for (const auto& p : sv) {
        float r0, g0, b0, r1, g1, b1;
        // Hue 1 must give the colour of hue 0 (and write all outputs).
        r1 = g1 = b1 = -7;
        MP_HSVtoRGB(0.0f, p[0], p[1], &r0, &g0, &b0);
        MP_HSVtoRGB(1.0f, p[0], p[1], &r1, &g1, &b1);
        EXPECT_FLOAT_EQ(r1, r0);
        EXPECT_FLOAT_EQ(g1, g0);
        EXPECT_FLOAT_EQ(b1, b0);
        // Hues outside 0..1 wrap as well.
        MP_HSVtoRGB(0.75f, p[0], p[1], &r0, &g0, &b0);
        // -0.25 and 1.75 both differ from 0.75 by a whole turn and must give its colour.
        MP_HSVtoRGB(-0.25f, p[0], p[1], &r1, &g1, &b1);
        EXPECT_NEAR(r1, r0, 1e-6f);
        EXPECT_NEAR(g1, g0, 1e-6f);
        EXPECT_NEAR(b1, b0, 1e-6f);
        MP_HSVtoRGB(1.75f, p[0], p[1], &r1, &g1, &b1);
        EXPECT_NEAR(r1, r0, 1e-6f);
        EXPECT_NEAR(g1, g0, 1e-6f);
        EXPECT_NEAR(b1, b0, 1e-6f);
    }
    // A nearly pure red with a trace of blue rounds its hue up to 1.
    float h, s, v;
    // The exact hue would be about 1 - 1e-8 / 6, closer to 1 than to the next smaller float. A hue
    // of exactly 1 can thus come out of the forward conversion, and the way back has to accept it.
    MP_RGBtoHSV(1.0f, 0.0f, 1e-8f, &h, &s, &v);
    EXPECT_EQ(h, 1.0f);
    float r = -7, g = -7, b = -7;
    MP_HSVtoRGB(h, s, v, &r, &g, &b);
    EXPECT_NEAR(r, 1.0f, 1e-6f);
    EXPECT_NEAR(g, 0.0f, 1e-6f);
    EXPECT_NEAR(b, 0.0f, 1e-6f);
}

TEST(MathsColour, RoundTripsOverColourGrid)
{
    // Steps of 1/16 are exact in float, so the inputs carry no rounding error. The grid includes
    // black, white, the greys and the pure colours, where conversions have their special cases.
    constexpr int N = 17;
    int checked = 0;
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j)
            for (int k = 0; k < N; ++k) {
                const float r = i / float(N - 1), g = j / float(N - 1), b = k / float(N - 1);
                float h, s, v, r2, g2, b2;
                MP_RGBtoHSV(r, g, b, &h, &s, &v);
                ASSERT_GE(h, 0.0f);
                ASSERT_LE(h, 1.0f);
                MP_HSVtoRGB(h, s, v, &r2, &g2, &b2);
                ASSERT_NEAR(r2, r, 1e-5f) << "HSV " << r << "," << g << "," << b;
                ASSERT_NEAR(g2, g, 1e-5f) << "HSV " << r << "," << g << "," << b;
                ASSERT_NEAR(b2, b, 1e-5f) << "HSV " << r << "," << g << "," << b;

                float l;
                MP_RGBtoHSL(r, g, b, &h, &s, &l);
                ASSERT_GE(h, 0.0f);
                // Stricter than the HSV check above: on this grid the HSL hue must stay below 1.
                ASSERT_LT(h, 1.0f);
                MP_HSLtoRGB(h, s, l, &r2, &g2, &b2);
                ASSERT_NEAR(r2, r, 1e-5f) << "HSL " << r << "," << g << "," << b;
                ASSERT_NEAR(g2, g, 1e-5f) << "HSL " << r << "," << g << "," << b;
                ASSERT_NEAR(b2, b, 1e-5f) << "HSL " << r << "," << g << "," << b;
                ++checked;
            }
    EXPECT_EQ(checked, N * N * N);
}

TEST(MathsToneWeights, CentresEdgesAndRange)
{
    // Skin: h' = 0.083 + 0.03 sits on the centre.
    EXPECT_NEAR(MP_CalcSkinToneWeight(0.083f, 0.35f, 0.6f, 1.0f), 1.0f, 1e-5f);
    // Skin hues are shifted by 0.03 before they are compared with the window around 0.113, whose
    // half-width is 0.113 at full tolerance. Hue 0.5 becomes 0.53 and is outside, so the weight is
    // exactly 0; 0.99 becomes 1.02, wraps to 0.02 and is inside.
    EXPECT_EQ(MP_CalcSkinToneWeight(0.5f, 0.35f, 0.6f, 1.0f), 0.0f);
    // Hue just below 1 wraps to the low side of the window.
    EXPECT_GT(MP_CalcSkinToneWeight(0.99f, 0.35f, 0.6f, 1.0f), 0.0f);
    // Lower saturation and value reduce the weight.
    EXPECT_LT(MP_CalcSkinToneWeight(0.083f, 0.1f, 0.6f, 1.0f), 1.0f);
    EXPECT_LT(MP_CalcSkinToneWeight(0.083f, 0.35f, 0.3f, 1.0f), 1.0f);

    EXPECT_NEAR(MP_CalcSkyToneWeight(0.6f, 0.7f, 1.0f, 1.0f), 1.0f, 1e-5f);
    // Value 0.05 is below the 0.1 at which the sky ramp starts, so even a perfect hue counts for
    // nothing.
    EXPECT_EQ(MP_CalcSkyToneWeight(0.6f, 0.7f, 0.05f, 1.0f), 0.0f);
    EXPECT_EQ(MP_CalcSkyToneWeight(0.2f, 0.7f, 1.0f, 1.0f), 0.0f);
    // Dark skies fade quadratically below 0.45.
    const float base = (0.3f - 0.1f) / 0.9f * ((0.3f - 0.1f) / 0.35f) * ((0.3f - 0.1f) / 0.35f);
    // The base is about 0.0726 and the exponent 0.2 lifts it to about 0.59, so a dark sky still
    // has a clear weight.
    EXPECT_NEAR(MP_CalcSkyToneWeight(0.6f, 0.7f, 0.3f, 1.0f), std::pow(base, 0.2f), 1e-5f);

    EXPECT_NEAR(MP_CalcGrassToneWeight(0.31f, 1.0f, 1.0f, 1.0f), 1.0f, 1e-5f);
    EXPECT_EQ(MP_CalcGrassToneWeight(0.31f, 0.02f, 1.0f, 1.0f), 0.0f);
    EXPECT_EQ(MP_CalcGrassToneWeight(0.31f, 1.0f, 0.02f, 1.0f), 0.0f);
    EXPECT_EQ(MP_CalcGrassToneWeight(0.9f, 1.0f, 1.0f, 1.0f), 0.0f);

    // Hues on the window edges, where rounding can push the linear falloff below 0.
    for (int id = 0; id <= 100; ++id) {
        // The tolerance scales the window from half its width at 0 to the full width at 1; for
        // skin the half-width goes from 0.0565 to 0.113.
        const float d = id / 100.0f;
        const float edges[][2] = {
            {0.113f + (d * 0.5f + 0.5f) * 0.113f - 0.03f, 0},
            {0.113f - (d * 0.5f + 0.5f) * 0.113f - 0.03f, 0},
            {0.6f + (d * 0.5f + 0.5f) * 0.125f, 1},
            {0.6f - (d * 0.5f + 0.5f) * 0.125f, 1},
            {0.31f + (d * 0.5f + 0.5f) * 0.173f, 2},
            {0.31f - (d * 0.5f + 0.5f) * 0.173f, 2},
        };
        // Each edge is tried together with its two neighbouring floats, since one rounding step
        // can decide the side of the window. The skin edges have the 0.03 shift taken off again,
        // so the lower one can be a negative hue.
        for (const auto& e : edges)
            for (float h : {std::nextafter(e[0], 0.0f), e[0], std::nextafter(e[0], 1.0f)}) {
                // The second column picks the function: 0 skin, 1 sky, 2 grass. Saturation and
                // value are chosen per function and stay fixed.
                const float w = e[1] == 0 ? MP_CalcSkinToneWeight(h, 0.1f, 0.5f, d)
                              : e[1] == 1 ? MP_CalcSkyToneWeight(h, 0.9f, 0.5f, d)
                                          : MP_CalcGrassToneWeight(h, 0.5f, 0.5f, d);
                ASSERT_GE(w, 0.0f) << "kind " << e[1] << " h " << h << " d " << d;
                ASSERT_LE(w, 1.0f) << "kind " << e[1] << " h " << h << " d " << d;
            }
    }

    // Every weight stays in 0..1 (never NaN) over hue, saturation, value and tolerance.
    for (float d : {0.0f, 0.3f, 1.0f})
        for (int ih = 0; ih <= 1000; ++ih)
            for (int is = 0; is <= 10; ++is)
                for (int iv = 0; iv <= 10; ++iv) {
                    const float h = ih / 1000.0f, s = is / 10.0f, v = iv / 10.0f;
                    for (float w : {MP_CalcSkinToneWeight(h, s, v, d), MP_CalcSkyToneWeight(h, s, v, d),
                                    MP_CalcGrassToneWeight(h, s, v, d)}) {
                        // A NaN fails here as well, because comparisons with NaN are false.
                        ASSERT_GE(w, 0.0f) << h << "," << s << "," << v << "," << d;
                        ASSERT_LE(w, 1.0f + 1e-6f) << h << "," << s << "," << v << "," << d;
                    }
                }
}

TEST(MathsHueWheel, KnownValuesAndInverse)
{
    struct Case { float in, out; };
    // The mapping is linear between fixed points. 100 lies 7 of the 27 degrees from 93 to 120,
    // which map onto 165 to 180, hence 165 + 7/27 * 15. Inputs of 360 and those outside the circle
    // come back unchanged instead of being wrapped.
    const Case toRyb[] = {
        {60, 120}, {100, 165.0f + 7.0f / 27.0f * 15.0f}, {360, 360}, {-10, -10}, {400, 400},
        {0, 0}, {17, 15}, {120, 180}, {300, 315}, {359, 345.0f + 17.0f / 18.0f * 15.0f},
        {8.5f, 7.5f}, {230, 240.0f + 8.0f / 18.0f * 15.0f},
    };
    for (const Case& c : toRyb)
        EXPECT_NEAR(MP_HueRGBtoRYB(c.in), c.out, 1e-4f) << c.in;
    const Case toRgb[] = {{120, 60}, {90, 50}, {360, 360}, {-10, -10}, {0, 0}, {180, 120}, {352.5f, 351}};
    for (const Case& c : toRgb)
        EXPECT_NEAR(MP_HueRYBtoRGB(c.in), c.out, 1e-4f) << c.in;

    // The two mappings are inverse and increasing over the whole circle.
    float prev = -1;
    for (int i = 0; i < 3600; ++i) {
        const float x = i / 10.0f;
        const float y = MP_HueRGBtoRYB(x);
        ASSERT_GT(y, prev) << x;
        prev = y;
        ASSERT_NEAR(MP_HueRYBtoRGB(y), x, 2e-4f) << x;
    }
    // NaN belongs to no segment of the wheel and has to come out as NaN.
    EXPECT_TRUE(std::isnan(MP_HueRGBtoRYB(std::nanf(""))));
}

TEST(MathsRandom, GlobalGeneratorFollowsCRule)
{
    MP_SetRandomSeed(0);
    EXPECT_EQ(MP_Random(), 38);
    EXPECT_EQ(MP_Random(), 7719);

    // Negative seeds are taken as their 32-bit pattern.
    MP_SetRandomSeed(-1);
    const uint32_t next = LcgStep(0xFFFFFFFFu);
    EXPECT_EQ(MP_Random(), static_cast<int>((next >> 16) & 0x7FFF));

    // Advancing replaces the seed by the next output.
    MP_SetRandomSeed(0);
    // The new seed is the 15-bit output 38, not the full internal value 2531011. The draws that
    // follow must therefore equal those after seeding with 38.
    MP_UI_AdvanceRandomSeed();
    std::vector<int> advanced;
    for (int i = 0; i < 5; ++i)
        advanced.push_back(MP_Random());
    MP_SetRandomSeed(38);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(MP_Random(), advanced[i]) << i;
}

// A jump of n steps lands on the seed n draws leave, for counts around the
// powers of two the jump squares through, from seeds with high bits set.
TEST(MathsRandom, SeedAfterNDrawsIsWhereTheDrawsLeaveIt)
{
    for (int seed : {0, 0x12345678, -1, -559038737}) {
        MP_SetRandomSeed(seed);
        // Draws are counted across the whole list and the generator is not reseeded between
        // entries, so the counts have to be in ascending order.
        std::uint64_t drawn = 0;
        for (std::uint64_t n : {0ull, 1ull, 2ull, 3ull, 7ull, 8ull, 255ull, 4096ull, 65537ull, 1000003ull}) {
            for (; drawn < n; ++drawn)
                MP_Random();
            ASSERT_EQ(MP_RandomSeedAfter(static_cast<std::uint32_t>(seed), n),
                      static_cast<std::uint32_t>(MP_GetRandomSeed()))
                << seed << " " << n;
        }
        const std::uint32_t s = MP_RandomSeedAfter(static_cast<std::uint32_t>(seed), drawn);
        // A draw steps the seed first and then takes the output from the new seed; calling the two
        // parts in that order must give the same number.
        EXPECT_EQ(MP_Random(), MP_RandomOutput(MP_RandomNextSeed(s)));
    }
}

TEST(MathsRandom, IndexedGeneratorsAreIndependentAndRangeChecked)
{
    // The global generator and table entries 0 and 1023 start from the same seed, so a draw that
    // advanced the wrong one would show up as 7719 in place of 38.
    MP_SetRandomSeed(0);
    MP_SetRandomSeedAt(0, 0);
    MP_SetRandomSeedAt(1023, 0);
    MP_SetRandomSeedAt(5, 12345);
    EXPECT_EQ(MP_RandomAt(0), 38);
    EXPECT_EQ(MP_RandomAt(1023), 38);
    EXPECT_EQ(MP_RandomAt(0), 7719);
    // Drawing from the table leaves the global generator alone.
    EXPECT_EQ(MP_Random(), 38);

    uint32_t seed = 12345;
    for (int i = 0; i < 4; ++i) {
        seed = LcgStep(seed);
        EXPECT_EQ(MP_RandomAt(5), static_cast<int>((seed >> 16) & 0x7FFF));
    }

    // Out-of-range indices touch nothing and draw 0.
    MP_SetRandomSeedAt(-1, 99);
    MP_SetRandomSeedAt(1024, 99);
    EXPECT_EQ(MP_RandomAt(-1), 0);
    EXPECT_EQ(MP_RandomAt(1024), 0);
    // Entry 1023 has been drawn from once, so its second value proves that the rejected index 1024
    // did not reseed the last entry.
    EXPECT_EQ(MP_RandomAt(1023), 7719);
}

TEST(MathsRandom, ConcurrentDrawsNeitherLoseNorRepeatSteps)
{
    constexpr int kThreads = 4, kDraws = 20000;
    // -2 is a marker of this test and is not passed to the engine; 17 stands for an entry of the
    // table.
    for (int index : {-2, 17}) { // -2: the global generator
        if (index < 0)
            MP_SetRandomSeed(777);
        else
            MP_SetRandomSeedAt(index, 777);
        // One list per thread, all created before the first thread starts, so the outer vector
        // never moves while threads write to their own entry.
        std::vector<std::vector<int>> got(kThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                got[t].reserve(kDraws);
                for (int i = 0; i < kDraws; ++i)
                    got[t].push_back(index < 0 ? MP_Random() : MP_RandomAt(index));
            });
        for (std::thread& th : threads)
            th.join();

        // Which thread gets which draw is not fixed, so the lists are joined and compared sorted.
        // Looking for duplicates would not do: 80000 draws from 32768 possible outputs repeat in
        // any case.
        std::vector<int> all;
        for (const auto& v : got)
            all.insert(all.end(), v.begin(), v.end());
        std::vector<int> expected;
        uint32_t seed = 777;
        for (int i = 0; i < kThreads * kDraws; ++i) {
            seed = LcgStep(seed);
            expected.push_back(static_cast<int>((seed >> 16) & 0x7FFF));
        }
        std::sort(all.begin(), all.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(all, expected) << "index " << index;
        // The seed ends exactly kThreads * kDraws steps on.
        const int nextAfter = index < 0 ? MP_Random() : MP_RandomAt(index);
        // Sorted outputs alone do not show the final seed, so one more draw must be number 80001
        // of the sequence.
        EXPECT_EQ(nextAfter, static_cast<int>((LcgStep(seed) >> 16) & 0x7FFF));
    }
}
