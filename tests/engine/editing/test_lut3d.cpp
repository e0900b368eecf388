// 3D LUTs: layout, application to an image and calculation from the controls.

#include "engine/editing/mp_lut3d.h"

#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using Image = std::vector<unsigned short>;
using Lut3dTable = std::vector<float>;

// Three floats for each of the n x n x n grid points; size 17 takes 14739 floats.
Lut3dTable LutOfSize(int n, float fill = 0.0f)
{
    return Lut3dTable(size_t(n) * n * n * 3, fill);
}

Lut3dTable IdentityLutOf(int n)
{
    Lut3dTable l = LutOfSize(n);
    MP_CreateIdentityLUT(n, l.data());
    return l;
}

// Repeatable noise from a linear congruential generator whose unsigned overflow is intended. The
// upper 24 bits fit a float exactly, so the fraction lies from 0 to just under 1 before it is
// scaled to lo..hi.
Lut3dTable RandomLutOf(int n, unsigned seed, float lo, float hi)
{
    Lut3dTable l = LutOfSize(n);
    unsigned state = seed;
    for (float& v : l) {
        state = state * 1664525u + 1013904223u;
        v = lo + float(state >> 8) / float(1u << 24) * (hi - lo);
    }
    return l;
}

Image LutNoiseImage(int w, int h, unsigned seed)
{
    Image img(size_t(w) * h * 3);
    for (size_t i = 0; i < img.size(); ++i)
        img[i] = uint16_t(((i + seed) * 2654435761u >> 16) & 0xFFFF);
    // The first two pixels are forced to black and white, the two ends of the grid. The image
    // therefore needs at least two pixels, or these lines write past its end.
    img[0] = img[1] = img[2] = 0;
    img[3] = img[4] = img[5] = 65535;
    return img;
}

// Some tests change the global thread count in a loop; TearDown puts four back even when an ASSERT
// leaves such a test early.
class Lut3d : public ::testing::Test
{
protected:
    void SetUp() override { MP_InitSettings(4, 0, 0); }
    void TearDown() override { MP_InitSettings(4, 0, 0); }
};

TEST_F(Lut3d, LayoutHasRedFastestAndTheIdentityHoldsTheGrid)
{
    // One step in red moves 3 floats, one in green 17 x 3 = 51, one in blue 17 x 17 x 3 = 867.
    EXPECT_EQ(MP_LUTIndex(17, 1, 0, 0), 3u);
    EXPECT_EQ(MP_LUTIndex(17, 0, 1, 0), 17u * 3);
    EXPECT_EQ(MP_LUTIndex(17, 0, 0, 1), 17u * 17 * 3);
    EXPECT_EQ(MP_LUTIndex(64, 63, 63, 63), (64u * 64 * 64 - 1) * 3);
    const Lut3dTable id = IdentityLutOf(5);
    // With five points a side the grid step is 1/4, so point (4, 1, 2) holds (1, 0.25, 0.5).
    const float* e = id.data() + MP_LUTIndex(5, 4, 1, 2);
    EXPECT_FLOAT_EQ(e[0], 1.0f);
    EXPECT_FLOAT_EQ(e[1], 0.25f);
    EXPECT_FLOAT_EQ(e[2], 0.5f);
    for (int n : {1, 65, 0})
        EXPECT_FALSE(MP_LUTSizeValid(n)) << n;
    for (int n : {2, 17, 33, 64})
        EXPECT_TRUE(MP_LUTSizeValid(n)) << n;
    // Size 1 is refused, so the filler 9 has to survive.
    Lut3dTable untouched = LutOfSize(2, 9.0f);
    MP_CreateIdentityLUT(1, untouched.data());
    EXPECT_EQ(untouched, LutOfSize(2, 9.0f));
}

TEST_F(Lut3d, IdentityLutsKeepEveryValueWithinOneStep)
{
    const int w = 53, h = 7;
    const Image src = LutNoiseImage(w, h, 1);
    for (int n : {2, 17, 33, 64}) {
        Image img = src;
        const Lut3dTable id = IdentityLutOf(n);
        MP_calcLUTtoImage(w, h, n, id.data(), 0, img.data());
        // Results are truncated, so interpolation may lose one step but must never gain one.
        for (size_t i = 0; i < src.size(); ++i)
            ASSERT_TRUE(img[i] <= src[i] && img[i] + 1 >= src[i]) << "n " << n << " at " << i << ": " << src[i]
                                                                  << " -> " << img[i];
        // Value 3 is the red of the white pixel. The loop above would accept 65534 there; this
        // does not.
        EXPECT_EQ(img[3], 65535) << "the top entry is read exactly";
    }
}

TEST_F(Lut3d, EntriesAreReadInTheirLayoutAndClampedToSixteenBits)
{
    // Three points a side, each entry (r, g, b) holding (b, g, r) / 2.
    Lut3dTable swap = LutOfSize(3);
    for (int b = 0; b < 3; ++b)
        for (int g = 0; g < 3; ++g)
            for (int r = 0; r < 3; ++r) {
                float* e = swap.data() + MP_LUTIndex(3, r, g, b);
                e[0] = float(b) * 0.5f, e[1] = float(g) * 0.5f, e[2] = float(r) * 0.5f;
            }
    // The LUT exchanges red and blue, so a mix-up of the index order or of the channels shows. The
    // green value lies next to the middle grid point, where rounding may cost a step.
    Image px = {65535, 32768, 0};
    MP_calcLUTtoImage(1, 1, 3, swap.data(), 0, px.data());
    EXPECT_EQ(px[0], 0);
    EXPECT_NEAR(px[1], 32768, 1);
    EXPECT_EQ(px[2], 65535);

    // (65535, 0, 0) reads entry (n - 1, 0, 0) as it stands.
    const Lut3dTable random = RandomLutOf(17, 5, 0.0f, 1.0f);
    px = {65535, 0, 0};
    MP_calcLUTtoImage(1, 1, 17, random.data(), 0, px.data());
    const float* e = random.data() + MP_LUTIndex(17, 16, 0, 0);
    // Full red has no fraction left between grid points, so entry (16, 0, 0) arrives
    // uninterpolated, scaled by 65535 and truncated.
    EXPECT_EQ(px, (Image{uint16_t(int(e[0] * 65535.0f)), uint16_t(int(e[1] * 65535.0f)), uint16_t(int(e[2] * 65535.0f))}));

    // Out of range entries give the ends, never a wrapped value.
    Lut3dTable outside = LutOfSize(2);
    // These entries lie above and below 0..1: 1.5 and 2 must end at 65535 and -0.5 at 0, whatever
    // the pixel.
    for (size_t i = 0; i < outside.size(); i += 3)
        outside[i] = 1.5f, outside[i + 1] = -0.5f, outside[i + 2] = 2.0f;
    Image img = LutNoiseImage(9, 3, 2);
    MP_calcLUTtoImage(9, 3, 2, outside.data(), 0, img.data());
    for (size_t i = 0; i < img.size(); i += 3)
        ASSERT_EQ((Image{img[i], img[i + 1], img[i + 2]}), (Image{65535, 0, 65535})) << i;
}

// An inverting LUT applied twice would give the source back: every row is
// done exactly once, also with fewer rows than threads.
TEST_F(Lut3d, EveryRowOnceAtAnyThreadCountWithTheSameBytes)
{
    // Two points a side are enough: between 1 and 0 the interpolation is a straight line, so each
    // channel x becomes 65535 - x.
    Lut3dTable invert = IdentityLutOf(2);
    for (float& v : invert)
        v = 1.0f - v;
    // The range reaches a little beyond 0..1, so clamped results are compared between thread
    // counts as well.
    const Lut3dTable random = RandomLutOf(33, 7, -0.1f, 1.1f);
    struct SCase
    {
        int w, h;
    };
    // Two rows and one row leave some of the threads without work; 29 rows do not divide evenly
    // among 3 or 8.
    const SCase sizes[] = {{40, 2}, {70, 1}, {37, 29}};
    for (const SCase& s : sizes) {
        const Image src = LutNoiseImage(s.w, s.h, 3);
        Image first;
        for (int threads : {1, 3, 8}) {
            MP_InitSettings(threads, 0, 0);
            Image img = src;
            MP_calcLUTtoImage(s.w, s.h, 2, invert.data(), 0, img.data());
            for (size_t i = 0; i < src.size(); ++i)
                ASSERT_NEAR(int(img[i]), 65535 - int(src[i]), 1) << s.w << "x" << s.h << " at " << i;
            img = src;
            // Layer method 5 has no worked reference here; it only has to give the same bytes as
            // the single-threaded run.
            MP_calcLUTtoImage(s.w, s.h, 33, random.data(), 5, img.data());
            if (first.empty())
                first = img;
            EXPECT_EQ(img, first) << threads << " threads";
        }
    }
}

TEST_F(Lut3d, LayerMethodsZeroAndBelowGiveThePlainResult)
{
    const int w = 21, h = 4;
    const Image src = LutNoiseImage(w, h, 4);
    const Lut3dTable random = RandomLutOf(17, 9, 0.0f, 1.0f);
    Image plain = src;
    MP_calcLUTtoImage(w, h, 17, random.data(), 0, plain.data());
    // Negative methods must give the same bytes as method 0, with no combining with the pixel.
    for (int method : {-1, -7}) {
        Image img = src;
        MP_calcLUTtoImage(w, h, 17, random.data(), method, img.data());
        EXPECT_EQ(img, plain) << method;
    }
    Image darken = src;
    MP_calcLUTtoImage(w, h, 17, random.data(), 2, darken.data());
    EXPECT_NE(darken, plain) << "a layer method above 0 combines with the pixel";
}

// A ".cube" file may name any size: outside 2..64, or without a LUT or image,
// nothing changes.
TEST_F(Lut3d, SizesOutsideTwoToSixtyFourAndMissingBuffersChangeNothing)
{
    const int w = 8, h = 3;
    const Image src = LutNoiseImage(w, h, 6);
    // The buffer really holds 65 points a side, so the sizes tried below stay inside it even if
    // one were used instead of refused.
    const Lut3dTable big = RandomLutOf(65, 3, 0.0f, 1.0f);
    struct SCase
    {
        int n, w, h;
        bool nullLut;
    };
    const SCase cases[] = {{1, w, h, false}, {65, w, h, false}, {0, w, h, false}, {17, w, h, true},
                           {17, 0, h, false}, {17, w, -2, false}};
    for (const SCase& c : cases) {
        Image img = src;
        MP_calcLUTtoImage(c.w, c.h, c.n, c.nullLut ? nullptr : big.data(), 0, img.data());
        EXPECT_EQ(img, src) << c.n;
    }
    MP_calcLUTtoImage(w, h, 17, big.data(), 0, nullptr);
    Lut3dTable out = LutOfSize(65, 3.0f);
    // These are the neutral controls at intensity 1, which for an accepted size would copy the
    // source over out. The filler 3 surviving shows that size 65 was refused.
    MP_calcLUTtoLUTCalc(65, big.data(), out.data(), 1, 0.5f, 0.5f, 0.5f, 0, 1, 0, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f,
                        0.35385185f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.35385185f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f,
                        0.35385185f, 0.5f, 0.5f, 1, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f,
                        0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 0,
                        0, 0, 0, 0);
    EXPECT_EQ(out, LutOfSize(65, 3.0f));
}

// ---- Calculation -------------------------------------------------------------

constexpr float kLutNeutralTemp = 0.35385185f;

// The 59 controls by their number (1..59; 28 the colour model), neutral.
struct SLutControls
{
    // Sixty entries, so that an index equals its control number; entry 0 is not passed on.
    float k[60];
    SLutControls()
    {
        for (float& v : k)
            v = 0.5f;
        k[1] = 1.0f;  // intensity
        k[5] = 0.0f;  // compression
        k[6] = 1.0f;  // white point
        k[7] = 0.0f;  // black point
        // The three temperature controls rest at their own neutral value, not at 0.5.
        k[13] = k[19] = k[25] = kLutNeutralTemp;
        k[28] = 1.0f;  // HSV
        // The last seven controls are off at 0, among them protect sky (58).
        for (int i = 53; i <= 59; ++i)
            k[i] = 0.0f;
    }
};

// The one place where control numbers become argument positions. The parameters convert into one
// another silently, so two swapped arguments would still compile. Passing the same buffer as src
// and dst is allowed.
void CalcLutWithControls(int n, const float* src, float* dst, const SLutControls& c)
{
    const float* k = c.k;
    MP_calcLUTtoLUTCalc(n, src, dst, k[1], k[2], k[3], k[4], k[5], k[6], k[7], k[8], k[9], k[10], k[11], k[12],
                        k[13], k[14], k[15], k[16], k[17], k[18], k[19], k[20], k[21], k[22], k[23], k[24], k[25],
                        k[26], k[27], int(k[28]), k[29], k[30], k[31], k[32], k[33], k[34], k[35], k[36], k[37],
                        k[38], k[39], k[40], k[41], k[42], k[43], k[44], k[45], k[46], k[47], k[48], k[49], k[50],
                        k[51], k[52], k[53], k[54], k[55], k[56], k[57], k[58], k[59]);
}

// One colour in all entries: a step that reads only the colour then has to give the same result at
// each grid point, so one expected triple covers the whole LUT.
Lut3dTable ConstantLutOf(int n, float r, float g, float b)
{
    Lut3dTable l = LutOfSize(n);
    for (size_t i = 0; i < l.size(); i += 3)
        l[i] = r, l[i + 1] = g, l[i + 2] = b;
    return l;
}

TEST_F(Lut3d, IntensityOneKeepsTheSourceAndZeroGivesTheIdentity)
{
    const int n = 17;
    const Lut3dTable src = RandomLutOf(n, 11, 0.0f, 1.0f);
    // The filler 5 lies outside 0..1, so an entry left unwritten cannot pass for a result.
    Lut3dTable out = LutOfSize(n, 5.0f);
    SLutControls c;
    CalcLutWithControls(n, src.data(), out.data(), c);
    // Exact equality: neutral controls must not even round the source.
    EXPECT_EQ(out, src);
    Lut3dTable same = src;
    CalcLutWithControls(n, same.data(), same.data(), c);
    EXPECT_EQ(same, src) << "in place";
    c.k[1] = 0.0f;
    // Several controls leave neutral on purpose; at intensity 0 none of them may show in the
    // result.
    c.k[4] = 0.9f, c.k[14] = 0.7f, c.k[30] = 0.2f, c.k[58] = 1.0f, c.k[2] = 0.3f;
    CalcLutWithControls(n, src.data(), out.data(), c);
    EXPECT_EQ(out, IdentityLutOf(n)) << "whatever the source and controls";
    // Half way: the source with weight 0.5 (sqrt(0.5) twice).
    c = SLutControls();
    c.k[1] = 0.5f;
    CalcLutWithControls(n, src.data(), out.data(), c);
    const Lut3dTable id = IdentityLutOf(n);
    // Weight 0.5 each makes the plain average of identity and source. A small tolerance is needed
    // because the product of two float square roots of 0.5 need not be exactly 0.5.
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_NEAR(out[i], 0.5f * (id[i] + src[i]), 1e-6f) << i;
}

// Steps that read only the colour itself, on a source LUT of one colour.
TEST_F(Lut3d, SingleControlsOnOneColourGiveTheirFormulas)
{
    struct SCase
    {
        const char* name;
        // The number of the one control that leaves neutral, used as an index into
        // SLutControls::k.
        int control;
        float value;
        float in[3];
        float out[3];
    };
    // The mean is (r + g + b) x 0.333333, a hair below a third.
    const float m = (0.5f + 0.25f + 0.8f) * 0.333333f;
    const float m2 = (0.5f + 0.45f + 0.55f) * 0.333333f, k25 = std::pow(2.0f, 2.5f);
    // The input lies close to grey so that the gain of 5.657 stays inside 0..1: 0.55 becomes about
    // 0.783 and 0.45 about 0.217. The 0.8 of the other cases would overshoot.
    const float sat1[3] = {(0.5f - m2) * k25 + m2, (0.45f - m2) * k25 + m2, (0.55f - m2) * k25 + m2};
    // White point 0.9: lo = 0.001, hi = 0.9 x 0.4999 + 0.5001.
    const float mw = (0.5f + 0.5f + 0.5f) * 0.333333f, ww = 1.0f - 2.0f * std::fabs(mw - 0.5f);
    // For mid grey this is 0.499 / 0.949 = 0.5258. ww is almost 1 there, so lowering the white
    // point to 0.9 lifts 0.5 to about 0.526.
    const float tw = (mw - 0.001f) / (0.9f * 0.4999f + 0.5001f - 0.001f);
    const float wp = ww * 0.5f * tw / mw + (1.0f - ww) * 0.5f;
    // Most rows are powers of the channel, where an exponent above 1 darkens and one below 1
    // brightens. Red balance 0.7 lowers red's exponent by 0.2 and raises the other two by 0.2: 0.5
    // becomes 0.574 and 0.25 becomes 0.189.
    const SCase cases[] = {
        {"saturation 0 greys", 4, 0.0f, {0.5f, 0.25f, 0.8f}, {m, m, m}},
        {"saturation 1 x 2^2.5", 4, 1.0f, {0.5f, 0.45f, 0.55f}, {sat1[0], sat1[1], sat1[2]}},
        {"temperature 0", 13, 0.0f, {0.5f, 0.25f, 0.8f},
         {std::pow(0.5f, 1.4f), std::pow(0.25f, 1.05f), std::pow(0.8f, 0.7f)}},
        {"temperature 1", 13, 1.0f, {0.5f, 0.25f, 0.8f},
         {std::pow(0.5f, 0.3f), std::pow(0.25f, 0.88f), std::pow(0.8f, 1.6f)}},
        {"red balance", 10, 0.7f, {0.5f, 0.25f, 0.8f},
         {std::pow(0.5f, 0.8f), std::pow(0.25f, 1.2f), std::pow(0.8f, 1.2f)}},
        {"white point 0.9", 6, 0.9f, {0.5f, 0.5f, 0.5f}, {wp, wp, wp}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = 5;
        const Lut3dTable src = ConstantLutOf(n, c.in[0], c.in[1], c.in[2]);
        Lut3dTable out = LutOfSize(n);
        SLutControls k;
        k.k[c.control] = c.value;
        CalcLutWithControls(n, src.data(), out.data(), k);
        for (size_t i = 0; i < out.size(); i += 3)
            for (int ch = 0; ch < 3; ++ch)
                ASSERT_NEAR(out[i + ch], c.out[ch], 2e-6f) << i << " channel " << ch;
    }
}

// One colour-tone range on c in HSV, as the calculation describes it.
void ToneRangeReference(float c[3], const float k[4], float centreDistance, float halfWidth)
{
    // The range works on squared channels; the square root at the end undoes this. Red must be the
    // largest and blue the smallest channel, because the short hue formula below holds only for
    // that order.
    float sq[3] = {c[0] * c[0], c[1] * c[1], c[2] * c[2]};
    // sq has red largest, blue 0 here: HSV directly.
    const float v = sq[0], chroma = sq[0] - sq[2];
    // The 1e-20 terms avoid dividing by zero for grey or black. For squares (1, 0.41667, 0) the
    // hue is 0.41667 / 6 = 0.06944, which is 25 degrees.
    float h = (sq[1] - sq[2]) / (6.0f * chroma + 1e-20f), s = chroma / (v + 1e-20f);
    // The weight is largest at v = 0.5 and full saturation and falls to 0 at v = 0 and v = 1,
    // where saturation and value pass through and only the hue turns.
    const float w = std::sqrt((1.0f - 2.0f * std::fabs(v - 0.5f)) * s);
    // k[0] turns the hue by up to half a circle either way: 0.56 means 0.06 x 360 = 21.6 degrees,
    // taking 25 to 46.6.
    float d = h * 360.0f + (k[0] - 0.5f) * 360.0f;
    d = d < 0.0f ? d + 360.0f : d >= 360.0f ? d - 360.0f : d;
    h = d / 360.0f;
    const float sn = std::clamp(((s - 0.5f) * 2.0f * k[3] + 0.5f) * w + (1.0f - w) * s + (k[1] - 0.5f) * 1.5f * w,
                                0.0f, 1.0f);
    const float vn = std::clamp(((v - 0.5f) * 2.0f * k[3] + 0.5f) * w + (1.0f - w) * v + (k[2] - 0.5f) * 1.5f * w,
                                0.0f, 1.0f);
    // Back from HSV for a hue in the first sixth (red to yellow).
    ASSERT_LT(h, 1.0f / 6.0f);
    // In the first sixth red carries the value, blue the floor, and green rises between them with
    // f.
    const float f = h * 6.0f;
    const float out[3] = {vn, vn * (1.0f - sn * (1.0f - f)), vn * (1.0f - sn)};
    // The blend is 1 at the centre of the range and 0 at its edge. Hue 25 in red (distance 25 of
    // 30) gives sqrt(1/6) = 0.408; in yellow (distance 40 of 45) it gives sqrt(1/9) = 0.333.
    const float a = std::sqrt(std::min(1.0f, 1.0f - centreDistance / halfWidth));
    for (int i = 0; i < 3; ++i)
        c[i] = std::sqrt(out[i]) * a + (1.0f - a) * c[i];
}

// (1, sqrt(5/12), 0) squares to hue 25 degrees: inside red (< 30) and
// yellow (>= 20), handled red first; at 35 degrees only yellow.
TEST_F(Lut3d, AColourOfSquaredHueTwentyFiveDegreesPassesRedThenYellow)
{
    // The four numbers are hue, saturation, value and contrast, in the order the reference reads
    // them. The hue turns are small enough to stay in the first sixth, which the reference
    // asserts.
    const float redK[4] = {0.56f, 0.7f, 0.4f, 0.6f}, yellowK[4] = {0.45f, 0.3f, 0.65f, 0.45f};
    struct SCase
    {
        float degrees;
        bool red, yellow;
    };
    const SCase cases[] = {{25.0f, true, true}, {35.0f, false, true}};
    for (const SCase& t : cases) {
        SCOPED_TRACE(t.degrees);
        // The calculation squares the channels before it takes the hue, so green is the square
        // root of degrees / 60: 25 degrees needs 0.6455.
        const float g = std::sqrt(t.degrees / 60.0f);
        const Lut3dTable src = ConstantLutOf(2, 1.0f, g, 0.0f);
        SLutControls k;
        // Controls 29 to 32 belong to red and 33 to 36 to yellow.
        for (int i = 0; i < 4; ++i)
            k.k[29 + i] = redK[i], k.k[33 + i] = yellowK[i];
        Lut3dTable out = LutOfSize(2);
        CalcLutWithControls(2, src.data(), out.data(), k);
        float want[3] = {1.0f, g, 0.0f}, reversed[3] = {1.0f, g, 0.0f};
        if (t.red)
            ToneRangeReference(want, redK, t.degrees, 30.0f);
        // The distance uses the hue of the source colour, even when red has already turned it; the
        // range weights do not follow the intermediate result.
        ToneRangeReference(want, yellowK, std::fabs(65.0f - t.degrees), 45.0f);
        ToneRangeReference(reversed, yellowK, std::fabs(65.0f - t.degrees), 45.0f);
        if (t.red)
            ToneRangeReference(reversed, redK, t.degrees, 30.0f);
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_NEAR(out[ch], want[ch], 2e-5f) << ch;
        // If both orders gave nearly the same colour, the check above could not tell them apart,
        // so the gap must be far larger than its tolerance.
        if (t.red) {
            float apart = 0.0f;
            for (int ch = 0; ch < 3; ++ch)
                apart = std::max(apart, std::fabs(want[ch] - reversed[ch]));
            EXPECT_GT(apart, 1e-3f) << "the order matters for this colour";
        }
    }
}

// Saturation 0 greys everything; protect sky 1 keeps a fully saturated grid
// colour of hue 0.599 (grid (0, 13, 32) / 32: 0.59896) and only such colours.
TEST_F(Lut3d, ProtectSkyReturnsItsGridColour)
{
    // With 33 points a side the channel steps are 1/32, so 13/32 falls exactly on a grid point and
    // needs no interpolation.
    const int n = 33;
    const Lut3dTable id = IdentityLutOf(n);
    Lut3dTable out = LutOfSize(n);
    SLutControls k;
    k.k[4] = 0.0f;
    k.k[58] = 1.0f;
    CalcLutWithControls(n, id.data(), out.data(), k);
    const float* sky = out.data() + MP_LUTIndex(n, 0, 13, 32);
    EXPECT_NEAR(sky[0], 0.0f, 1e-3f);
    EXPECT_NEAR(sky[1], 13.0f / 32.0f, 1e-3f);
    EXPECT_NEAR(sky[2], 1.0f, 1e-3f);
    const float* red = out.data() + MP_LUTIndex(n, 32, 0, 0);
    // The grey of a primary is its mean, (1 + 0 + 0) x 0.333333.
    for (int ch = 0; ch < 3; ++ch)
        EXPECT_NEAR(red[ch], 0.333333f, 1e-6f) << "red is greyed";
    const float* green = out.data() + MP_LUTIndex(n, 0, 32, 0);  // hue 1/3: outside the sky window
    for (int ch = 0; ch < 3; ++ch)
        EXPECT_NEAR(green[ch], 0.333333f, 1e-6f) << "green is greyed";
}

// Every step on: the same bytes at 1, 3 and 8 threads, in place or apart.
TEST_F(Lut3d, TheCalculationGivesTheSameBytesAtAnyThreadCount)
{
    const int n = 17;
    const Lut3dTable src = RandomLutOf(n, 21, 0.0f, 1.0f);
    SLutControls k;
    // 59 is prime, so the products spread the controls over distinct values from 0.1 to about
    // 0.89, none of them exactly 0.5. Control 28 is left out because it is a choice of model, set
    // in the loop.
    for (int i = 1; i <= 59; ++i)
        if (i != 28)
            k.k[i] = 0.1f + 0.8f * float((i * 37) % 59) / 59.0f;
    Lut3dTable first;
    for (int model : {0, 1})
        for (int threads : {1, 3, 8}) {
            MP_InitSettings(threads, 0, 0);
            k.k[28] = float(model);
            Lut3dTable out = LutOfSize(n);
            CalcLutWithControls(n, src.data(), out.data(), k);
            for (float v : out)
                ASSERT_TRUE(v >= 0.0f && v <= 1.0f);
            Lut3dTable same = src;
            CalcLutWithControls(n, same.data(), same.data(), k);
            EXPECT_EQ(same, out) << "in place";
            // The single-threaded run is the reference for its own model only; the two colour
            // models are not compared with each other.
            if (threads == 1)
                first = out;
            EXPECT_EQ(out, first) << model << " " << threads;
            // Equality between runs would also hold for a calculation that copies its source; this
            // rules that out.
            EXPECT_NE(out, src);
        }
}

}  // namespace
