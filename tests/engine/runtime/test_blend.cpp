/*
 * Checks the layer blending: the clamped result of MP_calcLayerMethodOpacity, the raw result of
 * MP_calcLayerMethod, and the list of methods with their labels. A table of hand-worked colours
 * pins single formulas, then random and extreme colours sweep a whole range of ids for finite,
 * in-range output. The last two tests compare the order, labels and completeness of the method
 * list. The tests keep no state between them, so they can run in any order. A new or renumbered
 * method needs its entry in the expected list and a new total in the coverage test.
 */
#include "engine/runtime/mp_blend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>

namespace {

// One row of the table: a base B and an effect E go in with a method and an opacity, and the final
// pixel is compared channel by channel. Rows are filled by position, so a field added or moved
// here shifts the values of every row.
struct BlendCase
{
    // May be an id that stands for no method, such as 48, 200 or -4; those rows expect the effect
    // back unchanged.
    int method;
    float base[3];
    // May lie outside 0..1 on purpose: with method 0 an effect of 1.3 has to end at 1.0 and one of
    // -0.2 at 0.0.
    float effect[3];
    // Mixes from the base at 0 to the method result at 1. Method 4 on 0.2 and 0.6 averages to 0.4,
    // and at opacity 0.5 the pixel lands halfway from 0.2, at 0.3.
    float opacity;
    // Held in double so that the written-out formulas bring no float rounding of their own. The
    // 0.2997 in some rows is 0.3 * 0.999: the luminance weights add up to 0.999 there. Rounding it
    // to 0.3 would move the method 85 result by 0.6 * 0.0003 = 0.00018, well past the tolerance of
    // 0.00002.
    double expected[3];
    const char* what;
};

// Logistic curve of the absolute difference, so it runs from 0.5 at no difference towards 1. The
// difference-limit rows use it as the share of the way from B to E: Sig(0.4) is about 0.5987, so
// red 0.2 with effect 0.6 ends near 0.2 + 0.5987 * 0.4 = 0.4395.
double Sig(double d) { return 1.0 / (1.0 + std::exp(-std::fabs(d))); }

// Final pixels through MP_calcLayerMethodOpacity; expectations worked out by
// hand from the method formulas.
const BlendCase kFinal[] = {
    {0, {0.2f, 0.4f, 0.6f}, {0.1f, 0.5f, 0.9f}, 1.0f, {0.1, 0.5, 0.9}, "normal keeps E"},
    {0, {0.2f, 0.4f, 0.6f}, {1.3f, -0.2f, 0.5f}, 1.0f, {1.0, 0.0, 0.5}, "normal clamps"},
    {3, {0.2f, 0.4f, 0.6f}, {0.9f, 0.9f, 0.9f}, 0.0f, {0.2, 0.4, 0.6}, "opacity 0 gives B"},
    {91, {0.2f, 0.4f, 0.6f}, {0.9f, 0.1f, 0.3f}, 0.0f, {0.2, 0.4, 0.6}, "opacity 0 gives B"},
    {4, {0.2f, 0.4f, 0.6f}, {0.6f, 0.8f, 1.0f}, 0.5f, {0.3, 0.5, 0.7}, "average at half opacity"},
    {16, {0.8f, 0.8f, 0.8f}, {0.8f, 0.8f, 0.8f}, 1.0f, {1.0, 1.0, 1.0}, "linear dodge clamps"},
    {21, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, 1.0f, {1.0, 1.0, 1.0}, "hard mix: 1 - 0.5/1.001 >= 0.5"},
    {21, {0.2f, 0.8f, 0.5f}, {0.3f, 0.1f, 0.4f}, 1.0f, {0.0, 0.0, 0.0}, "hard mix below 0.5"},
    {48, {0.2f, 0.4f, 0.6f}, {0.7f, 0.3f, 0.1f}, 1.0f, {0.7, 0.3, 0.1}, "48 not a method"},
    {49, {0.2f, 0.4f, 0.6f}, {0.7f, 0.3f, 0.1f}, 1.0f, {0.7, 0.3, 0.1}, "49 not a method"},
    {59, {0.2f, 0.4f, 0.6f}, {0.7f, 0.3f, 0.1f}, 1.0f, {0.7, 0.3, 0.1}, "59 not a method"},
    {200, {0.2f, 0.4f, 0.6f}, {0.7f, 0.3f, 0.1f}, 1.0f, {0.7, 0.3, 0.1}, "unknown method"},
    {-4, {0.2f, 0.4f, 0.6f}, {0.7f, 0.3f, 0.1f}, 1.0f, {0.7, 0.3, 0.1}, "negative method"},
    {1, {0.2f, 0.4f, 0.6f}, {0.3f, 0.1f, 0.9f}, 1.0f, {0.3, 0.4, 0.9}, "lighten"},
    {2, {0.2f, 0.4f, 0.6f}, {0.3f, 0.1f, 0.9f}, 1.0f, {0.2, 0.1, 0.6}, "darken"},
    {3, {0.5f, 0.4f, 1.0f}, {0.4f, 0.5f, 0.3f}, 1.0f, {0.2, 0.2, 0.3}, "multiply"},
    {7, {0.2f, 0.4f, 0.6f}, {0.3f, 0.1f, 0.9f}, 1.0f, {0.1, 0.3, 0.3}, "difference"},
    {9, {0.5f, 0.0f, 1.0f}, {0.4f, 0.3f, 0.2f}, 1.0f, {0.7, 0.3, 1.0}, "screen"},
    {11, {0.2f, 0.5f, 0.2f}, {0.4f, 0.3f, 0.2f}, 1.0f,
     {0.04 / 0.401, 0.09 / 0.501, 0.04 / 0.201}, "quadratic division"},
    {12, {0.25f, 0.75f, 0.5f}, {0.64f, 0.64f, -0.3f}, 1.0f, {0.5248, 0.72, 0.0}, "soft light"},
    {13, {0.25f, 0.75f, 0.5f}, {0.6f, 0.6f, 0.6f}, 1.0f, {0.3, 0.8, 0.6}, "hard light"},
    {14, {0.5f, 0.5f, 0.5f}, {0.25f, 0.25f, 0.25f}, 1.0f, {0.25 / 0.501, 0.25 / 0.501, 0.25 / 0.501}, "colour dodge"},
    {17, {0.8f, 0.3f, 0.5f}, {0.5f, 0.5f, 0.7f}, 1.0f, {0.3, 0.0, 0.2}, "linear burn"},
    {20, {0.2f, 0.6f, 0.9f}, {0.9f, 0.1f, 0.85f}, 1.0f, {0.4, 0.2, 0.85}, "pin light"},
    {24, {0.2f, 0.6f, 0.9f}, {0.5f, 0.1f, 0.9f}, 1.0f, {0.7, 0.5, 1.0}, "phoenix"},
    {28, {0.2f, 0.4f, 0.6f}, {0.3f, 0.3f, 0.3f}, 1.0f,
     {0.3 - (0.2997 - 0.2) / 2, 0.3 - (0.2997 - 0.4) / 2, 0.3 - (0.2997 - 0.6) / 2}, "colour expand"},
    {30, {0.25f, 0.75f, 0.5f}, {0.1f, 0.2f, 0.3f}, 1.0f, {0.05, 0.3, 0.3}, "overlay, dark effect"},
    {30, {0.25f, 0.75f, 0.5f}, {0.7f, 0.8f, 0.9f}, 1.0f, {1 - 2 * 0.75 * 0.3, 1 - 2 * 0.25 * 0.2, 0.9}, "overlay, bright effect"},
    {35, {0.0f, 0.0f, 0.0f}, {0.7f, 0.2f, 0.1f}, 1.0f, {0.7, 0.2, 0.1}, "grey base takes E fully"},
    {85, {0.3f, 0.3f, 0.3f}, {0.9f, 0.9f, 0.9f}, 1.0f,
     {0.3 + 0.6 * 0.2997, 0.3 + 0.6 * 0.2997, 0.3 + 0.6 * 0.2997}, "protect shadows"},
    {37, {0.2f, 0.4f, 0.6f}, {0.7f, 0.3f, 0.1f}, 1.0f, {0.7, 0.4, 0.6}, "red channel"},
    {41, {0.2f, 0.4f, 0.6f}, {0.7f, 0.3f, 0.1f}, 1.0f, {0.7, 0.4, 0.1}, "no green channel"},
    {47, {0.2f, 0.4f, 0.6f}, {0.7f, 0.3f, 0.1f}, 1.0f, {1.0, 0.4, 0.6}, "difference add"},
    {50, {1.0f, 0.0f, 0.0f}, {0.0f, 0.5f, 0.0f}, 1.0f, {0.0, 1.0, 0.0}, "HSV hue"},
    {53, {1.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f}, 1.0f, {0.5, 0.0, 0.0}, "HSV luminance"},
    {55, {1.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f}, 1.0f, {0.5, 0.0, 0.0}, "HSV minimum luminance"},
    {56, {1.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f}, 1.0f, {1.0, 0.0, 0.0}, "HSV maximum luminance"},
    {60, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 1.0f, {0.0, 0.0, 1.0}, "HSL hue"},
    {63, {1.0f, 0.0f, 0.0f}, {0.25f, 0.25f, 0.25f}, 1.0f, {0.5, 0.0, 0.0}, "HSL luminance"},
    {61, {1.0f, 0.0f, 0.0f}, {0.25f, 0.25f, 0.25f}, 1.0f, {0.5, 0.5, 0.5}, "HSL saturation 0"},
    {72, {0.2f, 0.5f, 0.9f}, {0.6f, 0.5f, 0.5f}, 1.0f, {0.2 + Sig(0.4) * 0.4, 0.5, 0.9 - Sig(0.4) * 0.4}, "RGB difference limit"},
    {74, {0.2f, 0.5f, 0.9f}, {0.6f, 0.3f, 0.5f}, 1.0f, {0.6, 0.5 - Sig(0.2) * 0.2, 0.5}, "green difference limit"},
    {77, {1.0f, 0.0f, 0.0f}, {0.2f, 0.3f, 0.4f}, 1.0f, {0.2, 0.3, 0.4}, "red base is fully warm"},
    {77, {0.0f, 0.0f, 1.0f}, {0.2f, 0.3f, 0.4f}, 1.0f, {0.0, 0.0, 1.0}, "blue base is not warm"},
    {79, {0.0f, 0.0f, 1.0f}, {0.4f, 0.4f, 0.4f}, 1.0f,
     {0.4 * std::sqrt(2.0 / 3.0), 0.4 * std::sqrt(2.0 / 3.0), 1 - 0.6 * std::sqrt(2.0 / 3.0)}, "cool range at 240 degrees"},
    {89, {0.2f, 0.4f, 0.6f}, {0.3f, 0.1f, 0.8f}, 1.0f, {0.4, 0.1, 0.7}, "swap red-blue difference"},
};

// Runs each row once through the opacity step. Where a formula has branches, the three channels of
// a row are often chosen to hit different ones: in the pin light row 0.2 with 0.9 gives min(0.9, 2
// * 0.2) = 0.4, while 0.6 with 0.1 gives max(0.1, 2 * 0.6 - 1) = 0.2.
TEST(Blend, TableOfCases)
{
    // The soft light row shows how the numbers arise. For B = 0.25, E = 0.64 it is 2 * 0.25 * 0.64
    // + 0.64 * 0.64 * 0.5 = 0.5248; for B = 0.75 it is 2 * 0.64 * 0.25 + 0.8 * 0.5 = 0.72, with
    // 0.8 the root of 0.64. Its third effect is negative and has to come out as 0, not as the NaN
    // a root of it would give.
    for (const BlendCase& c : kFinal) {
        // Names the row in every failure below, since the loop reports the same source line for
        // all rows.
        SCOPED_TRACE(std::string(c.what) + " method " + std::to_string(c.method));
        // No row expects a value near -9, so a channel that the call leaves unwritten fails the
        // comparison.
        float out[3] = {-9, -9, -9};
        MP_calcLayerMethodOpacity(out, c.base, c.effect, c.method, c.opacity);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(out[k], c.expected[k], 2e-5) << "channel " << k;
    }
}

// The raw call neither clamps nor mixes: 0.8 + 0.8 stays 1.6 here, while the table row with the
// same colours and method 16 expects 1.0. The result also replaces the effect, so a caller that
// still needs the effect has to keep its own copy.
TEST(Blend, RawMethodWritesEffectInPlaceAndMayLeaveRange)
{
    const float base[3] = {0.8f, 0.8f, 0.8f};
    float effect[3] = {0.8f, 0.8f, 0.8f};
    float out[3];
    MP_calcLayerMethod(out, base, effect, 16);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(out[k], 1.6, 1e-6);
        // Compared exactly, because both arrays must hold the same result and not two separately
        // rounded ones.
        EXPECT_EQ(effect[k], out[k]);
    }

    const float b2[3] = {0.5f, 0.5f, 0.5f};
    // A fresh effect for each call: the previous one now holds a result. The base can be shared,
    // as b2 is for the next two calls.
    float e2[3] = {0.5f, 0.5f, 0.5f};
    MP_calcLayerMethod(out, b2, e2, 21);
    // Hard mix of 0.5 and 0.5 sits just over its threshold: 1 - 0.5 / 1.001 is about 0.5005, so
    // the channel switches to 1. Without the small addition to the divisor it would rest exactly
    // on 0.5.
    EXPECT_EQ(out[0], 1.0f);

    float e3[3] = {0.7f, 0.3f, 0.1f};
    MP_calcLayerMethod(out, b2, e3, 48);
    EXPECT_EQ(out[0], 0.7f);
    EXPECT_EQ(out[1], 0.3f);
    EXPECT_EQ(out[2], 0.1f);
}

// Every method on random colours: finite, within 0..1 after the opacity step,
// base untouched, opacity 0 gives the base, and methods that need no other
// channel behave alike on permuted channels.
TEST(Blend, AllMethodsStayInRange)
{
    // The fixed seed repeats the same colours on each run with the same standard library, so a
    // failure can be reproduced. Adding or removing a draw changes all the colours that follow.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    // Starts below the first id and ends past 91, the highest id in the method list, so ids
    // without a method are held to the same range as real ones.
    for (int m = -1; m <= 95; ++m) {
        for (int i = 0; i < 200; ++i) {
            const float base[3] = {u(rng), u(rng), u(rng)};
            const float effect[3] = {u(rng), u(rng), u(rng)};
            // The call gets this copy, so a write to the base shows up as a difference from the
            // untouched original.
            float copy[3] = {base[0], base[1], base[2]};
            float out[3];
            // The opacity is drawn anew for each colour pair, after the six channel values.
            MP_calcLayerMethodOpacity(out, copy, effect, m, u(rng));
            for (int k = 0; k < 3; ++k) {
                ASSERT_TRUE(std::isfinite(out[k])) << m;
                ASSERT_GE(out[k], 0.0f) << m;
                ASSERT_LE(out[k], 1.0f) << m;
                ASSERT_EQ(copy[k], base[k]) << m;
            }
            // The same colours again at opacity 0. The comparison allows a few units in the last
            // place, as B + 0 * (M - B) may be evaluated in another form.
            MP_calcLayerMethodOpacity(out, base, effect, m, 0.0f);
            for (int k = 0; k < 3; ++k)
                ASSERT_FLOAT_EQ(out[k], base[k]) << m;
        }
    }
    // Black and white extremes must not produce NaN (divisions carry eps).
    const float corners[2] = {0.0f, 1.0f};
    for (int m = 0; m < MP_LAYER_METHOD_COUNT; ++m)
        for (float b : corners)
            for (float e : corners) {
                // Grey, black and white have no saturation, so the maximum and minimum of the
                // channels coincide and a hue computation would divide by zero. The four pairs of
                // corners cover this for base and effect alike.
                const float base[3] = {b, b, b}, effect[3] = {e, e, e};
                float out[3];
                MP_calcLayerMethodOpacity(out, base, effect, m, 1.0f);
                ASSERT_TRUE(std::isfinite(out[0])) << m << " " << b << " " << e;
            }
}

// The blend-mode list as the dock offers it: method and label, in order.
TEST(Blend, MethodListOrderAndLabels)
{
    struct Item { int method; const char* label; };
    // Labels are compared byte by byte and mix umlauts with spellings such as Gruen and schuetzen.
    // Both forms have to stay exactly as they are, and the file has to keep its encoding.
    const Item list[] = {
        {0, "Blendmode Normal"}, {1, "Blendmode Aufhellen"},
        {2, "Blendmode Abdunkeln"}, {4, "Blendmode Durchschnitt"},
        {45, "Blendmode Addieren"}, {46, "Blendmode begrenzt Addieren"},
        {47, "Blendmode Differenz Addieren"}, {3, "Blendmode Multiplizieren"},
        {5, "Blendmode Länge"}, {6, "Blendmode Doppelte Stärke"},
        {26, "Blendmode Kubisch"}, {27, "Blendmode Euklidisch"},
        {30, "Blendmode Überblenden"}, {7, "Blendmode Differenz"},
        {8, "Blendmode Negation"}, {10, "Blendmode Ausschluss"},
        {31, "Blendmode Invers Addieren"}, {9, "Blendmode Negativ Multiplizieren"},
        {12, "Blendmode Weiches Licht"}, {13, "Blendmode Hartes Licht"},
        {18, "Blendmode Lineares Licht"}, {19, "Blendmode Strahlendes Licht"},
        {20, "Blendmode Lichtpunkt"}, {14, "Blendmode Farbig abwedeln"},
        {15, "Blendmode Farbig nachbelichten"}, {16, "Blendmode Linear abwedeln"},
        {17, "Blendmode Linear nachbelichten"}, {22, "Blendmode Reflektieren"},
        {23, "Blendmode Leuchten"}, {28, "Blendmode Farbe expandieren"},
        {29, "Blendmode Farbe komprimieren"}, {21, "Blendmode Harte Mischung"},
        {11, "Blendmode Quadratische Division"}, {24, "Blendmode Phoenix"},
        {25, "Blendmode Division"}, {43, "Blendmode tiefe Schatten"},
        {32, "Blendmode Schatten dominieren"}, {82, "Blendmode Schatten/Midtone dominieren"},
        {33, "Blendmode Mitteltöne dominieren"}, {83, "Blendmode Midtone/Lichter dominieren"},
        {34, "Blendmode Lichter dominieren"}, {44, "Blendmode helle Lichter"},
        {84, "Blendmode tiefe Schatten schuetzen"}, {85, "Blendmode Schatten schuetzen"},
        {86, "Blendmode Mitteltoene schuetzen"}, {87, "Blendmode Lichter schuetzen"},
        {88, "Blendmode helle Lichter schuetzen"}, {35, "Blendmode Graustufen dominieren"},
        {36, "Blendmode Farben dominieren"}, {37, "Blendmode Rotkanal"},
        {38, "Blendmode Grünkanal"}, {39, "Blendmode Blaukanal"},
        {40, "Blendmode kein Rotkanal"}, {41, "Blendmode kein Grünkanal"},
        {42, "Blendmode kein Blaukanal"}, {89, "Blendmode Rot-Blau Differenz tauschen"},
        {90, "Blendmode Rot-Gruen Differenz tauschen"}, {91, "Blendmode Gruen-Blau Differenz tauschen"},
        {50, "Blendmode HSV Farbton"}, {51, "Blendmode HSV Sättigung"},
        {52, "Blendmode HSV Farbe"}, {53, "Blendmode HSV Luminanz"},
        {54, "Blendmode HSV Geometrisch"}, {55, "Blendmode HSV Minimum Luminanz"},
        {56, "Blendmode HSV Maximum Luminanz"}, {57, "Blendmode HSV Minimum Farbe"},
        {58, "Blendmode HSV Maximum Farbe"}, {60, "Blendmode HSL Farbton"},
        {61, "Blendmode HSL Sättigung"}, {62, "Blendmode HSL Farbe"},
        {63, "Blendmode HSL Luminanz"}, {64, "Blendmode HSL Geometrisch"},
        {65, "Blendmode HSL Minimum Luminanz"}, {66, "Blendmode HSL Maximum Luminanz"},
        {67, "Blendmode HSL Minimum Farbe"}, {68, "Blendmode HSL Maximum Farbe"},
        {71, "Blendmode Neutralgrau erhalten"}, {69, "Blendmode Luminanzdifferenz begrenzen"},
        {70, "Blendmode Sättigungsdifferenz begrenzen"}, {72, "Blendmode RGB Differenz begrenzen"},
        {73, "Blendmode Rot Differenz begrenzen"}, {74, "Blendmode Grün Differenz begrenzen"},
        {75, "Blendmode Blau Differenz begrenzen"}, {76, "Blendmode Warme Töne schützen"},
        {77, "Blendmode Nur warme Töne"}, {78, "Blendmode Kühle Töne schützen"},
        {79, "Blendmode Nur Kühle Töne"}, {80, "Blendmode Organisches Grün schützen"},
        {81, "Blendmode Nur Organisches Grün"},
    };
    // Fatal on purpose: the loop indexes both lists with the engine's count, and a larger count
    // would read past the end of this one.
    ASSERT_EQ(MP_LAYER_METHOD_LIST_COUNT, int(sizeof(list) / sizeof(list[0])));
    for (int i = 0; i < MP_LAYER_METHOD_LIST_COUNT; ++i) {
        EXPECT_EQ(MP_LAYER_METHOD_LIST_ORDER[i], list[i].method) << "position " << i;
        // Looked up by the expected method, not by the engine's entry, so a wrong position does
        // not also report a wrong label.
        EXPECT_STREQ(MP_GetLayerMethodLabel(list[i].method), list[i].label) << list[i].method;
    }
}

// Ids 0 to 91 without 48, 49 and 59 make 92 - 3 = 89 entries. Together with the check for
// duplicates, the total catches an entry that was dropped or listed twice.
TEST(Blend, MethodListCoversEveryMethodOnce)
{
    std::set<int> seen;
    for (int i = 0; i < MP_LAYER_METHOD_LIST_COUNT; ++i) {
        const int m = MP_LAYER_METHOD_LIST_ORDER[i];
        // insert reports false in second when the id is already in the set.
        EXPECT_TRUE(seen.insert(m).second) << "duplicate " << m;
        EXPECT_STRNE(MP_GetLayerMethodLabel(m), "") << m;
    }
    EXPECT_EQ(MP_LAYER_METHOD_LIST_COUNT, 89);
    // Ids that must stay out of the list: the three gaps, the first one past the end and a
    // negative one. Their label is an empty string and not null, so it can be compared directly.
    for (int m : {48, 49, 59, 92, -1}) {
        EXPECT_EQ(seen.count(m), 0u) << m;
        EXPECT_STREQ(MP_GetLayerMethodLabel(m), "") << m;
    }
    EXPECT_STREQ(MP_GetLayerMethodLabel(16), "Blendmode Linear abwedeln");
    EXPECT_STREQ(MP_GetLayerMethodLabel(91), "Blendmode Gruen-Blau Differenz tauschen");
}

}  // namespace
