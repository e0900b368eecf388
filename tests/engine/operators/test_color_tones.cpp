// Greyscale, colour filter, intensity family, original blend, colour mix and
// temperature, grey ink, red eyes and the colour-harmony schemes.
#include "engine/operators/color/mp_color.h"
#include "engine/operators/color/mp_color_tone.h"
#include "engine/operators/frame/mp_frame.h"

#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_init_neighbours.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"
#include "tests/engine/fusion/fusion_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace color_tones_test {

namespace {

using Image = std::vector<unsigned short>;

// Builds parameters on the heap and returns ownership to the caller, so a test can change rows
// freely without affecting the next one. The zeroed sliders and layer methods are a starting point
// only: a test must set every slider whose neutral position is not 0, such as the 0.5 of the
// greyscale sectors.
std::unique_ptr<MP_Params> ColorTonesParams()
{
    auto p = std::make_unique<MP_Params>();
    std::memset(p.get(), 0, sizeof(MP_Params));
    // These weights sum to 1, so a grey pixel has a luminance equal to its own value; several
    // expected values below rely on that.
    p->lumr = 0.299f;
    p->lumg = 0.587f;
    p->lumb = 0.114f;
    // Full opacity in whichever row is the blend row (spline rows are set by Curve).
    for (auto& row : p->p)
        row[1] = 100.0f;
    return p;
}

// Spline row through (0, y0) .. (1, y5) at x = 0, 0.2, .. 1.
void Curve(MP_Params* p, int row, std::initializer_list<float> ys)
{
    // Points are stored as x, y pairs along the row: {0, 0, 0, 1, 1, 1} becomes 0, 0, 0.2, 0, 0.4,
    // 0, 0.6, 1, 0.8, 1, 1, 1. Column 1 is the first y, so the call also replaces the 100 that
    // ColorTonesParams left there. Callers pass six values to reach x = 1.
    int k = 0;
    for (float y : ys) {
        p->p[row][2 * k] = 0.2f * float(k);
        p->p[row][2 * k + 1] = y;
        ++k;
    }
}

// A curve flat at 1 gives the mask full weight at every luminance, so the expected values can
// leave the mask out of the arithmetic.
void MaskOne(MP_Params* p, int row)
{
    Curve(p, row, {1, 1, 1, 1, 1, 1});
}

// Flattens the triples into interleaved 16-bit channels, three values or six bytes a pixel, which
// is the pixel size handed to the kernel calls below.
Image ColorTonesPixels(std::initializer_list<std::array<unsigned short, 3>> px)
{
    Image img;
    for (const auto& c : px)
        img.insert(img.end(), c.begin(), c.end());
    return img;
}

// Runs an operator from one buffer into another and returns the destination. It also checks the
// return code and that the source buffer comes back unchanged, so the callers get both checks with
// each run.
Image ColorTonesRunOp(const char* name, const Image& src, int w, int h, MP_Params* p, int expect = 0)
{
    // The filler 7 makes a destination that was not written recognisable: the harmony tests
    // compare against an image full of 7 to show that nothing was stored.
    Image out(src.size(), 7);
    Image in = src;
    EXPECT_EQ(MP_ExecuteKernelCPU(name, w, h, in.data(), out.data(), 6, 6, p, -1, 0.0f, 0.0f), expect) << name;
    EXPECT_EQ(in, src) << name;
    return out;
}

// Passes the same buffer as source and destination. An operator that reads a pixel after
// overwriting it would give a different image here than in ColorTonesRunOp. The step is passed
// through for the tests that watch progress, and the return code must be 0.
Image ColorTonesRunInPlace(const char* name, const Image& src, int w, int h, MP_Params* p, int step = -1)
{
    Image img = src;
    EXPECT_EQ(MP_ExecuteKernelCPU(name, w, h, img.data(), img.data(), 6, 6, p, step, 0.0f, 1.0f), 0) << name;
    return img;
}

// A failed ASSERT leaves only this helper, so the calling test goes on with its next comparison.
// The size check comes first because the loop indexes both images by the length of the first.
void ExpectNear(const Image& a, const Image& b, int tol, const char* what)
{
    ASSERT_EQ(a.size(), b.size()) << what;
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_NEAR(a[i], b[i], tol) << what << " value " << i;
}

// 50 x 50 palettes: one colour, or two hues in halves.
Image Palette(std::array<unsigned short, 3> a, std::array<unsigned short, 3> b)
{
    Image img;
    // The first 1250 pixels, 25 rows of 50, take a and the rest take b. Passing the same colour
    // twice gives a palette of a single colour.
    for (int i = 0; i < 2500; ++i) {
        const auto& c = i < 1250 ? a : b;
        img.insert(img.end(), c.begin(), c.end());
    }
    return img;
}

// Fills the slot in which a harmony operator looks for its palette. The image must be exactly 50 x
// 50: its 7500 values times 2 bytes are the 15000 bytes the slot is allocated for.
void SetPalette(int slot, const Image& palette)
{
    MP_UI_AllocImageSlot(slot, 50, 50, 6, slot);
    std::memcpy(MP_GetImageSlotData(slot), palette.data(), palette.size() * 2);
}

// The hook is a plain function without captured state, so the reported fractions go into this
// global. SetUp empties it, and a test that compares two phases has to clear it in between.
std::vector<float> g_colorTonesProgress;
void ColorTonesRecordProgress(int, float f)
{
    g_colorTonesProgress.push_back(f);
}

class ColorTones : public ::testing::Test
{
protected:
    // The engine is initialised once for the whole suite; what varies between tests is set in
    // SetUp and put back in TearDown.
    static void SetUpTestSuite() { MP_UI_Init(nullptr, 8, 800, 600); }
    void SetUp() override
    {
        MP_InitThreadCount(8);
        g_colorTonesProgress.clear();
    }
    // Puts back the process-wide state a test may have changed: failing allocations, the progress
    // hook, loaded palettes and the thread count. It runs after a failed ASSERT too, so one
    // failure does not spill into the next test. The AVX2 switch is not among them, so tests that
    // clear it must restore it themselves.
    void TearDown() override
    {
        MP_SetAllocFailAt(0);
        MP_SetProgressHook(nullptr);
        MP_FreeAllImageSlots();
        MP_InitThreadCount(8);
    }
};

}  // namespace

// ---- Greyscale ----------------------------------------------------------------------

TEST_F(ColorTones, GreyscaleWeighsTheHueSectors)
{
    struct SCase
    {
        int row;  // slider set away from 0.5 (-1: none)
        float value;
        std::array<unsigned short, 3> in;
        unsigned short out;
    };
    // The expected value is the channel sum times 0.3333, scaled by 1 + saturation * (2 * slider -
    // 1) for the sector hit. For {40000, 40000, 10000} the mean is 29997 and the saturation 0.75,
    // so slider 1 gives 29997 * 1.75 = 52494. Pure blue at 0.25 halves 21842 to 10921. At 270
    // degrees two sectors share the pixel: blue stays at factor 1, violet has 2, together 1.5.
    const SCase cases[] = {
        {-1, 0.5f, {30000, 20000, 10000}, 19998},
        {1, 1.0f, {40000, 40000, 10000}, 52494},
        {4, 0.25f, {0, 0, 65535}, 10921},
        {0, 1.0f, {65535, 0, 0}, 43685},
        {0, 0.0f, {65535, 0, 0}, 0},
        {2, 1.0f, {0, 0, 0}, 0},
        {5, 1.0f, {32768, 0, 65535}, 49146},  // 270 degrees: half blue, half violet
        {3, 0.0f, {0, 65535, 65535}, 0},      // cyan
    };
    for (const SCase& c : cases) {
        auto p = ColorTonesParams();
        // All six sectors start at the neutral 0.5, so a change in the result can come only from
        // the one slider moved afterwards.
        for (int k = 0; k < 6; ++k)
            p->p[k][0] = 0.5f;
        if (c.row >= 0)
            p->p[c.row][0] = c.value;
        const Image out = ColorTonesRunOp("MP_calcPixelGreyscale", ColorTonesPixels({c.in}), 1, 1, p.get());
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(out[k], c.out, 1) << c.row << " " << c.value << " " << c.in[0];
    }
}

TEST_F(ColorTones, GreyscaleKeepsTheMeanOfGreysAtAnySliders)
{
    // A grey has no saturation, so the sector sliders have nothing to act on and just the mean
    // remains. The factor 0.3333 is slightly below a third: 30000 becomes 29997 and 65535 becomes
    // 65528, which is why the expected value is computed and not taken from the input.
    const Image greys = ColorTonesPixels({{0, 0, 0}, {1, 1, 1}, {30000, 30000, 30000}, {65535, 65535, 65535}});
    for (unsigned seed = 1; seed < 5; ++seed) {
        auto p = ColorTonesParams();
        // A fixed seed makes a failing slider set reproducible; the seed is printed with the
        // failure. The sliders fall on steps of 0.001 from 0 to 1.
        std::srand(seed);
        for (int k = 0; k < 6; ++k)
            p->p[k][0] = float(std::rand() % 1001) / 1000.0f;
        const Image out = ColorTonesRunOp("MP_calcPixelGreyscale", greys, 4, 1, p.get());
        for (size_t i = 0; i < greys.size(); ++i)
            EXPECT_NEAR(out[i], int(float(greys[i]) * 3 * 0.3333f), 1) << seed;
    }
}

// ---- Colour filter ------------------------------------------------------------------

TEST_F(ColorTones, ColorFilterNeutralGreyAndHueWrap)
{
    const int w = 31, h = 5;
    Image src = fusiontest::Noise(w, h, 7);
    // Black is planted by hand because the noise need not contain it, and a pixel with zero
    // brightness is the edge case for an operator that preserves the mean.
    src[0] = src[1] = src[2] = 0;
    auto p = ColorTonesParams();
    p->p[0][0] = 0.3f;
    const Image kept = ColorTonesRunOp("MP_calcPixelColorFilter", src, w, h, p.get());
    for (size_t i = 0; i < src.size(); i += 3) {
        // Intensität 0: the mean is kept up to 1/3 against 0.33333.
        for (int c = 0; c < 3; ++c)
            ASSERT_NEAR(kept[i + c], src[i + c], 1) << i;
    }
    // The channels are unsigned, so a sum of 0 proves that all three are exactly 0, which is
    // stricter than the tolerance of 1 in the loop above.
    EXPECT_EQ(kept[0] + kept[1] + kept[2], 0);

    // Entfärbung 1: grey at the filtered brightness; red filter (hue 0 and 1).
    p->p[1][0] = 0.25f;
    p->p[2][0] = 1.0f;
    // The red filter weighs the channels 1 : 0.1 : 0.1, divided by their sum 1.2 so that the
    // weights add up to 1 and a grey keeps its brightness. For {60000, 0, 0} the result is 50000.
    const float f[3] = {1.0f / 1.2f, 0.1f / 1.2f, 0.1f / 1.2f};
    // Hue 0 and hue 1 are the same red on the colour circle, so both ends of the slider must meet
    // the same expected values.
    for (float hue : {0.0f, 1.0f}) {
        p->p[0][0] = hue;
        const Image grey = ColorTonesRunOp("MP_calcPixelColorFilter", src, w, h, p.get());
        for (size_t i = 0; i < src.size(); i += 3) {
            const float o = src[i] * f[0] + src[i + 1] * f[1] + src[i + 2] * f[2];
            // The three channels must be equal to the last bit; the tolerance applies only to the
            // grey level they share.
            ASSERT_EQ(grey[i], grey[i + 1]);
            ASSERT_EQ(grey[i], grey[i + 2]);
            ASSERT_NEAR(grey[i], o, 1) << hue << " " << i;
        }
    }
}

// ---- Intensity family -----------------------------------------------------------------

TEST_F(ColorTones, IntensityDesaturatesAtZeroAndLiftsOutsideTheMask)
{
    const Image src = ColorTonesPixels({{0, 0, 0}, {60000, 20000, 1000}, {1000, 50000, 30000}, {65535, 65535, 0}});
    auto p = ColorTonesParams();
    // Slider 0 under a full mask pulls each channel onto the pixel's mean. The input is lifted
    // first by x * 0.999 + 0.001, so {60000, 20000, 1000} ends at 27000 * 0.999 + 65.5 = 27038 in
    // all channels.
    p->p[0][0] = 0.0f;
    MaskOne(p.get(), 1);
    const Image grey = ColorTonesRunOp("MP_calcPixelColorIntensity", src, 4, 1, p.get());
    for (size_t i = 0; i < src.size(); i += 3) {
        float mean = 0.0f;
        for (int c = 0; c < 3; ++c)
            mean += (src[i + c] / 65535.0f * 0.999f + 0.001f) / 3.0f;
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(grey[i + c], mean * 65535.0f, 1) << i;
    }
    // With the mask at 0 the slider has no say, and what remains is the lift alone. It is
    // therefore visible even where the effect is masked out: black comes out as 65 (65.535 cut
    // off), while white stays at 65535.
    Curve(p.get(), 1, {0, 0, 0, 0, 0, 0});
    p->p[0][0] = 0.9f;
    const Image lifted = ColorTonesRunOp("MP_calcPixelColorIntensity", src, 4, 1, p.get());
    EXPECT_EQ(lifted[0], 65);
    for (size_t i = 0; i < src.size(); ++i)
        EXPECT_NEAR(lifted[i], src[i] * 0.999f + 65.535f, 1) << i;
}

TEST_F(ColorTones, IntensityKeepsTheChannelSumUnlessAChannelClips)
{
    const int w = 40, h = 3;
    const Image src = fusiontest::Noise(w, h, 11);
    for (float v : {0.2f, 0.5625f, 0.8f}) {
        auto p = ColorTonesParams();
        p->p[0][0] = v;
        MaskOne(p.get(), 1);
        const Image out = ColorTonesRunOp("MP_calcPixelColorIntensity", src, w, h, p.get());
        int checked = 0;
        for (size_t i = 0; i < src.size(); i += 3) {
            // Where a channel reaches the top, the clamp cuts part of the sum away, so such pixels
            // cannot satisfy the rule and are left out.
            if (out[i] >= 65534 || out[i + 1] >= 65534 || out[i + 2] >= 65534)
                continue;
            const float in = (src[i] + src[i + 1] + src[i + 2]) * 0.999f + 3 * 65.535f;
            // Intensity spreads the channels around their mean, so their sum stays that of the
            // lifted input. The tolerance of 4 leaves room for the truncation of three channels
            // plus float rounding.
            EXPECT_NEAR(out[i] + out[i + 1] + out[i + 2], in, 4) << v << " " << i;
            ++checked;
        }
        // Guards against a test that passes because nearly everything was skipped: with 360
        // values, more than 30 of the 120 pixels must have been compared.
        EXPECT_GT(checked, int(src.size() / 12)) << v;
    }
    // A wider spread at a higher slider: red grows against green.
    auto p = ColorTonesParams();
    MaskOne(p.get(), 1);
    const Image px = ColorTonesPixels({{40000, 20000, 20000}});
    p->p[0][0] = 0.3f;
    const Image low = ColorTonesRunOp("MP_calcPixelColorIntensity", px, 1, 1, p.get());
    p->p[0][0] = 0.7f;
    const Image high = ColorTonesRunOp("MP_calcPixelColorIntensity", px, 1, 1, p.get());
    EXPECT_GT(high[0], low[0] + 1000);
}

TEST_F(ColorTones, VibranceSparesSaturatedColoursAndSmartVibranceGreys)
{
    // Near grey, and a saturated skin hue (30 degrees).
    const Image src = ColorTonesPixels({{30000, 29000, 28000}, {65535, 32768, 0}});
    auto p = ColorTonesParams();
    MaskOne(p.get(), 1);
    p->p[0][0] = 0.8f;
    const Image intensity = ColorTonesRunOp("MP_calcPixelColorIntensity", src, 2, 1, p.get());
    const Image vibrance = ColorTonesRunOp("MP_calcPixelColorVibrance", src, 2, 1, p.get());
    const Image smart = ColorTonesRunOp("MP_calcPixelSmartColorVibrance", src, 2, 1, p.get());
    // With the mask at 0 the intensity operator returns just the lifted input, which serves as the
    // reference for "no effect" in the checks below.
    Curve(p.get(), 1, {0, 0, 0, 0, 0, 0});
    const Image lifted = ColorTonesRunOp("MP_calcPixelColorIntensity", src, 2, 1, p.get());
    // Skin at full saturation: A near 0, both keep the lifted input.
    for (int c = 3; c < 6; ++c) {
        EXPECT_NEAR(vibrance[c], lifted[c], 700) << c;
        EXPECT_NEAR(smart[c], lifted[c], 5) << c;
    }
    // Shows that the comparison means something: on the same skin pixel the plain intensity
    // operator moves red and green by more than 2000 codes together, while the two vibrance forms
    // stay near the lifted input.
    EXPECT_GT(std::abs(int(intensity[3]) - int(lifted[3])) + std::abs(int(intensity[4]) - int(lifted[4])), 2000);
    // Near grey: smart vibrance keeps nearly the whole weight of the plain one.
    const Image nearGrey = ColorTonesPixels({{30000, 29800, 29600}});
    p->p[0][0] = 0.8f;
    MaskOne(p.get(), 1);
    const Image v = ColorTonesRunOp("MP_calcPixelColorVibrance", nearGrey, 1, 1, p.get());
    const Image s = ColorTonesRunOp("MP_calcPixelSmartColorVibrance", nearGrey, 1, 1, p.get());
    // The effect is measured as the distance from the lifted red, 30000 * 0.999 + 65.5 = 30035.
    // The plain form must move red by more than 60 codes so that the 97 percent demanded of the
    // smart form is not a share of almost nothing.
    const float l = nearGrey[0] * 0.999f + 65.535f;
    EXPECT_GT(std::fabs(v[0] - l), 60.0f);
    EXPECT_GT(std::fabs(s[0] - l), 0.97f * std::fabs(v[0] - l));
}

// ---- Original blend -------------------------------------------------------------------

TEST_F(ColorTones, OriginalBlendMixesTheUnprocessedImageBack)
{
    const int w = 23, h = 4;
    const Image original = fusiontest::Noise(w, h, 3), current = fusiontest::Noise(w, h, 4);
    // The destination goes in holding the current image and the source holds the original, so this
    // operator reads both buffers. ColorTonesRunOp cannot be used here because it would fill the
    // destination with 7.
    auto run = [&](float v, bool mask, const Image& src) {
        auto p = ColorTonesParams();
        p->p[0][0] = v;
        Curve(p.get(), 1, mask ? std::initializer_list<float>{1, 1, 1, 1, 1, 1}
                               : std::initializer_list<float>{0, 0, 0, 0, 0, 0});
        Image in = src, out = current;
        EXPECT_EQ(MP_ExecuteKernelCPU("MP_calcPixelOriginalBlend", w, h, in.data(), out.data(), 6, 6, p.get(), -1,
                                      0.0f, 1.0f), 0);
        EXPECT_EQ(in, src);
        return out;
    };
    // The mix weight is d = 2 * slider - 1: slider 0.5 gives d = 0 and keeps the current image, 1
    // gives the original, and 0.75 gives d = 0.5, the average of both.
    ExpectNear(run(0.5f, true, original), current, 0, "d = 0");
    ExpectNear(run(1.0f, true, original), original, 0, "d = 1");
    ExpectNear(run(1.0f, false, original), current, 0, "mask 0");
    const Image half = run(0.75f, true, original);
    for (size_t i = 0; i < half.size(); ++i)
        ASSERT_NEAR(half[i], (original[i] + current[i]) / 2.0, 1) << i;
    // Slider 0 means d = -1, which pushes away from the original: 2 * current - original. When
    // both images are equal this gives the same image back, so no change is expected even at a
    // negative weight.
    ExpectNear(run(0.0f, true, current), current, 0, "one buffer");
    auto p = ColorTonesParams();
    p->p[0][0] = 0.1f;
    MaskOne(p.get(), 1);
    // An opacity below 100 selects the full path. Its trip through unit floats can cost one code,
    // hence the tolerance of 1 where the plain runs are compared exactly.
    p->p[2][1] = 60.0f;
    ExpectNear(ColorTonesRunInPlace("MP_calcPixelOriginalBlend", current, w, h, p.get()), current, 1, "in place, full path");
}

// ---- Colour mix and colour temperature ------------------------------------------------

TEST_F(ColorTones, ColorMixAddsItsColourAtThePixelsLuminance)
{
    const int w = 17, h = 3;
    const Image src = fusiontest::Noise(w, h, 5);
    auto p = ColorTonesParams();
    p->p[1][2] = 0.9f;
    p->p[1][3] = 0.7f;
    p->p[1][4] = 0.3f;
    // At strength 0 the colour in columns 2 to 4 of row 1 must have no influence, although it is
    // set to something far from grey.
    ExpectNear(ColorTonesRunOp("MP_calcPixelColorMix", src, w, h, p.get()), src, 1, "strength 0");
    p->p[0][0] = 1.0f;
    for (float c : {1.0f, 0.0f}) {
        p->p[1][2] = p->p[1][3] = p->p[1][4] = c;
        // At full strength the output is the colour scaled to the pixel's luminance, with 0.001
        // added to the divisor. White gives k = 1 / 1.001 = 0.999. Black has no direction to
        // scale, so equal channels of 0.57735 stand in for it and k becomes 0.99827; the result is
        // again a grey and not black.
        const float k = c > 0 ? 1.0f / (0.299f + 0.587f + 0.114f + 0.001f)
                              : 0.57734996f / (0.57734996f * (0.299f + 0.587f + 0.114f) + 0.001f);
        const Image out = ColorTonesRunOp("MP_calcPixelColorMix", src, w, h, p.get());
        for (size_t i = 0; i < src.size(); i += 3) {
            const float l = 0.299f * src[i] + 0.587f * src[i + 1] + 0.114f * src[i + 2];
            for (int ch = 0; ch < 3; ++ch)
                ASSERT_NEAR(out[i + ch], l * k, 2) << c << " " << i;
        }
    }
}

TEST_F(ColorTones, ColorTemperatureCurvesByKelvin)
{
    struct SCase
    {
        float v;
        std::array<unsigned short, 3> grey;
    };
    // The first slider value is the neutral one and changes nothing beyond one code of truncation.
    // At 0.2 mid grey loses red and gains blue, at 0.5 it is the other way round. Black and white
    // are fixed points of the curves at all three settings, which the loop checks exactly.
    const SCase cases[] = {
        {0.353851852f, {32767, 32767, 32767}},
        {0.2f, {27972, 32768, 37811}},
        {0.5f, {35218, 33653, 31213}},
    };
    for (const SCase& c : cases) {
        auto p = ColorTonesParams();
        p->p[0][0] = c.v;
        MaskOne(p.get(), 1);
        const Image out = ColorTonesRunOp("MP_calcPixelColorTemperature", ColorTonesPixels({{32768, 32768, 32768}, {0, 0, 0},
                                                                      {65535, 65535, 65535}}), 3, 1, p.get());
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(out[k], c.grey[k], 1) << c.v << " channel " << k;
            EXPECT_EQ(out[3 + k], 0) << c.v;
            EXPECT_EQ(out[6 + k], 65535) << c.v;
        }
    }
    const Image src = fusiontest::Noise(19, 4, 9);
    auto p = ColorTonesParams();
    p->p[0][0] = 0.353851852f;
    MaskOne(p.get(), 1);
    ExpectNear(ColorTonesRunOp("MP_calcPixelColorTemperature", src, 19, 4, p.get()), src, 1, "default");
}

// ---- Grey ink and red eyes --------------------------------------------------------------

TEST_F(ColorTones, GreyInkBleachesByTheLuminanceMask)
{
    const Image src = ColorTonesPixels({{5000, 8000, 2000}, {12000, 9000, 15000}, {50000, 60000, 52000}, {65535, 40000, 60000}});
    auto p = ColorTonesParams();
    // Bleaching mixes towards white, (1 - a) * value + a, weighted by the mask. With a = 1 and
    // mask 1 nothing of the input is left and all values are 65535; with a = 0 the input must
    // return unchanged.
    p->p[0][0] = 1.0f;
    MaskOne(p.get(), 1);
    EXPECT_EQ(ColorTonesRunOp("MP_calcPixelColorTint", src, 4, 1, p.get()), Image(src.size(), 65535));
    p->p[0][0] = 0.0f;
    ExpectNear(ColorTonesRunOp("MP_calcPixelColorTint", src, 4, 1, p.get()), src, 0, "bleaching 0");
    // Curve 0 up to 0.4, 1 from 0.6: greys on the knots 0.2 and 0.4 stay, 0.8 and 1 turn white.
    p->p[0][0] = 1.0f;
    Curve(p.get(), 1, {0, 0, 0, 1, 1, 1});
    // The greys are 0.2, 0.4, 0.8 and 1 times 65535, so they sit on curve knots. There the spline
    // passes through its given y, whatever shape it takes on the steep part between 0.4 and 0.6.
    const Image greys = ColorTonesPixels({{13107, 13107, 13107}, {26214, 26214, 26214}, {52428, 52428, 52428}, {65535, 65535, 65535}});
    // Opacity 100 takes the plain path and 99.999 the full path; the weight differs so little that
    // the same expected values serve both.
    for (float opacity : {100.0f, 99.999f}) {
        p->p[2][1] = opacity;
        const Image half = ColorTonesRunOp("MP_calcPixelColorTint", greys, 4, 1, p.get());
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(half[i], greys[i], 20) << i << " " << opacity;
        for (int i = 6; i < 12; ++i)
            EXPECT_NEAR(half[i], 65535, 20) << i << " " << opacity;
    }
}

TEST_F(ColorTones, RedEyesPullDominantRedToTheMeanOfGreenAndBlue)
{
    struct SCase
    {
        float k;
        std::array<unsigned short, 3> in;
        unsigned short red;
    };
    // Red is compared with the mean of green and blue; at slider 0.5 the correction starts above a
    // ratio of 2.5 and grows by 0.75 per unit up to 1. {30000, 10000, 10000} has ratio 3, so t =
    // 0.375 and red becomes 30000 * 0.625 + 10000 * 0.375 = 22500. Ratio 6 caps t at 1 and gives
    // the mean, 10000. Ratio 2 leaves red alone.
    const SCase cases[] = {
        {0.5f, {30000, 10000, 10000}, 22500}, {0.5f, {60000, 10000, 10000}, 10000},
        {0.5f, {65535, 0, 0}, 0},             {0.5f, {20000, 10000, 10000}, 20000},
        {0.5f, {0, 0, 0}, 0},                 {0.79f, {40000, 40000, 40000}, 40000},
        {0.5f, {1000, 30000, 5000}, 1000},    {1.0f, {20000, 10000, 30000}, 20000},
    };
    for (const SCase& c : cases) {
        auto p = ColorTonesParams();
        p->p[0][0] = c.k;
        const Image out = ColorTonesRunOp("MP_calcPixelRedEyes", ColorTonesPixels({c.in}), 1, 1, p.get());
        EXPECT_NEAR(out[0], c.red, 1) << c.k << " " << c.in[0];
        // Green and blue are compared exactly, since the correction may touch the red channel
        // alone.
        EXPECT_EQ(out[1], c.in[1]);
        EXPECT_EQ(out[2], c.in[2]);
    }
}

// The full paths run four pixels at a time through the chain's blocks: every
// pixel as the formula and the chain give it one at a time (mask 1, opacity
// mix, clamp), at an odd width; the original blend mixes the image it is given
// (the current one) with the source.
TEST_F(ColorTones, RedEyesTemperatureOriginalBlendAndGreyInkFullPathsGiveThePixelBytes)
{
    // A width of 37 is nine blocks of four pixels and one left over, so both the block code and
    // the tail are exercised in a row.
    const int w = 37, h = 3;
    Image src = fusiontest::Noise(w, h, 61);
    src[0] = 65535, src[1] = src[2] = 0;  // red eyes in full
    const Image original = fusiontest::Noise(w, h, 62);
    const float opacity = 0.7f;
    for (int op = 0; op < 4; ++op) {
        const bool temperature = op == 1, blend = op == 2, ink = op == 3;
        auto p = ColorTonesParams();
        p->p[0][0] = temperature ? 0.7f : (blend ? 0.8f : (ink ? 0.4f : 0.5f));
        if (op > 0)
            Curve(p.get(), 1, {0.2f, 1, 1, 1, 0.6f, 1});
        // The blend row follows the operator's own rows: red eyes has one slider and blends in row
        // 1, while the other three also have a mask curve in row 1 and blend in row 2.
        p->p[op > 0 ? 2 : 1][1] = opacity * 100.0f;
        Image out = src;
        if (blend)
            EXPECT_EQ(MP_ExecuteKernelCPU("MP_calcPixelOriginalBlend", w, h, const_cast<unsigned short*>(original.data()),
                                          out.data(), 6, 6, p.get(), -1, 0.0f, 1.0f), 0);
        else
            out = ColorTonesRunOp(temperature ? "MP_calcPixelColorTemperature"
                                  : ink       ? "MP_calcPixelColorTint"
                                              : "MP_calcPixelRedEyes",
                                  src, w, h, p.get());
        // The expected values read the lookup tables that the operator run has just filled, so
        // this loop must stay behind the call and no other operator may run in between.
        for (size_t i = 0; i < src.size(); i += 3) {
            float S[3], F[3], D[3];
            MP_UnitLoad(S, &src[i]);
            std::copy(S, S + 3, F);
            if (blend) {
                // The terms are added in the order green, red, blue on purpose. Float addition
                // depends on the order, and a luminance one bit off can select another table entry
                // and break the exact comparison below.
                const float l = p->lumg * S[1] + p->lumr * S[0] + p->lumb * S[2];
                const float m = MP_MaskCurveTable[std::clamp(int(l * 65535.0f), 0, 65535)], d = 0.8f * 2.0f - 1.0f;
                for (int c = 0; c < 3; ++c)
                    F[c] = (1.0f - m) * S[c] + m * ((1.0f - d) * S[c] + d * (float(original[i + c]) * MP_INV65535));
            } else if (ink) {
                const float l = p->lumg * S[1] + p->lumr * S[0] + p->lumb * S[2];
                const float m = MP_MaskCurveTable[std::clamp(int(l * 65535.0f), 0, 65535)];
                for (int c = 0; c < 3; ++c)
                    F[c] = (1.0f - m) * S[c] + m * ((1.0f - 0.4f) * S[c] + 0.4f);
            } else if (temperature) {
                auto at = [](const float* table, float v) { return table[std::clamp(int(v), 0, 65535)]; };
                const float m = at(MP_TemperatureMaskTable, (p->lumg * S[1] + p->lumr * S[0] + p->lumb * S[2]) * 65535.0f);
                // Temperature keeps its mask in a table of its own because MP_MaskCurveTable
                // serves here as the curve for green, between the red one and the blue one. The
                // curves are indexed with the 16-bit source code, the mask with the luminance.
                const float* tables[3] = {MP_OperatorTable, MP_MaskCurveTable, MP_ReciprocalTable};
                for (int c = 0; c < 3; ++c)
                    F[c] = (1.0f - m) * S[c] + m * at(tables[c], float(src[i + c]));
            } else {
                float mean = (S[1] + S[2]) * 0.5f;
                // With green and blue at 0 the ratio would divide by zero, so the mean is raised
                // to 0.001. The pure red planted in pixel 0 takes this branch: the ratio is 1000
                // and t is capped at 1.
                mean = mean <= 0.0f ? 0.001f : mean;
                const float ratio = S[0] / mean, t = std::min((ratio - 2.5f) * 0.75f, 1.0f);
                F[0] = ratio > 2.5f ? (1.0f - t) * S[0] + t * mean : S[0];
            }
            for (int c = 0; c < 3; ++c)
                F[c] = 1.0f * F[c] + (1.0f - 1.0f) * S[c];
            // Layer method 0 is the plain mix: the effect F over the source S at 70 percent. The
            // result must match in every bit, so this repeats the steps of the chain instead of a
            // shortened formula.
            MP_calcLayerMethodOpacity(D, S, F, 0, opacity);
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(out[i + c], MP_UnitStore(D[c])) << "operator " << op << " at " << i + c;
        }
    }
}

// ---- Colour harmony ---------------------------------------------------------------------

TEST_F(ColorTones, HarmonyTypOnePicksTheLastPaletteOfEachSet)
{
    struct SCase
    {
        const char* name;
        int last;
    };
    // Slot numbers of the last palette in each set. For the default set the slot is 950 +
    // int(slider * 29 + 0.05), so slider 1 gives 979.
    const SCase cases[] = {{"MP_calcPixelColorAHarmonic", 889}, {"MP_calcPixelColorBHarmonic", 701},
                           {"MP_calcPixelColorCHarmonic", 719}, {"MP_calcPixelColorHarmonic", 979},
                           {"MP_calcPixelColorDHarmonic", 979}};
    const int w = 20, h = 6;
    const Image src = fusiontest::Noise(w, h, 21);
    const Image palette = Palette({50000, 20000, 10000}, {10000, 30000, 50000});
    for (const SCase& c : cases) {
        auto p = ColorTonesParams();
        for (int k = 0; k < 7; ++k)
            p->p[k][0] = 0.5f;
        p->p[0][0] = 1.0f;
        p->p[1][0] = 1.0f;
        p->p[5][0] = p->p[6][0] = 1.0f;
        // With just the neighbouring slot filled, an operator that rounds one palette too low
        // would change the image. Finding no palette is not an error: the call returns 0 and
        // leaves the destination alone, seen as the source in place and as the filler 7 in a
        // separate buffer.
        SetPalette(c.last - 1, palette);
        EXPECT_EQ(ColorTonesRunInPlace(c.name, src, w, h, p.get()), src) << c.name << ": only the palette before is there";
        EXPECT_EQ(ColorTonesRunOp(c.name, src, w, h, p.get()), Image(src.size(), 7)) << c.name;
        SetPalette(c.last, palette);
        const Image out = ColorTonesRunOp(c.name, src, w, h, p.get());
        EXPECT_NE(out, src) << c.name;
        if (c.last == 979)
            EXPECT_EQ(out, ColorTonesRunOp("MP_calcPixelColorHarmonic", src, w, h, p.get())) << c.name;
        // The slots have to be emptied for the next case. The last two operators share slot 979,
        // so a palette left behind would make the "only the palette before" check fail for the
        // second of them.
        MP_FreeAllImageSlots();
    }
}

TEST_F(ColorTones, HarmonyLutOfOneColourAndOfGreyPalettes)
{
    const int n = 17;
    std::vector<float> lut(size_t(n) * n * n * 3);
    // One grey colour: the grey axis is (0.6 x + 0.4 v / 65536)^gamma.
    for (unsigned short v : {8000, 32768, 60000}) {
        const Image palette = Palette({v, v, v}, {v, v, v});
        ASSERT_EQ(MP_ColorHarmonicBuildLUT(palette.data(), 50, 50, lut.data(), n), 0);
        // A middle grey of 32768 gives gamma 1, so the axis runs straight from 0.2 to 0.8. A
        // darker palette raises gamma: 8000 gives about 1.416 and darkens the mid tones.
        const float gamma = (0.5f - v / 65536.0f) * 1.1f + 1.0f;
        for (int i = 0; i < n; ++i) {
            const float x = i / 16.0f;
            const float want = std::pow(0.6f * x + 0.4f * v / 65536.0f, gamma);
            // Entries are ordered with the first channel fastest, so one step along the grey
            // diagonal is 1 + n + n * n = 307 entries of three floats.
            const float* e = &lut[(size_t(i) * (1 + n + n * n)) * 3];
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(e[c], want, 1e-5f) << v << " " << i;
        }
    }
    // A grey palette of many levels: every entry is grey at its luma.
    Image greys;
    for (int i = 0; i < 2500; ++i) {
        // The largest value is 2499 * 26 = 64974, so the product fits 16 bits and the greys rise
        // without wrapping.
        const unsigned short g = static_cast<unsigned short>(i * 26);
        greys.insert(greys.end(), {g, g, g});
    }
    ASSERT_EQ(MP_ColorHarmonicBuildLUT(greys.data(), 50, 50, lut.data(), n), 0);
    for (size_t e = 0; e < lut.size(); e += 3) {
        ASSERT_NEAR(lut[e], lut[e + 1], 1e-6f) << e;
        ASSERT_NEAR(lut[e], lut[e + 2], 1e-6f) << e;
    }
    // Two hues (red, green): blue, 120 degrees from both, fades to grey; red keeps its colour.
    const Image two = Palette({60000, 0, 0}, {0, 60000, 0});
    ASSERT_EQ(MP_ColorHarmonicBuildLUT(two.data(), 50, 50, lut.data(), n), 0);
    // Corner entries of the cube: index 16 * n * n is full third channel with the others at 0, and
    // index 16 further down is full first channel.
    const float* blue = &lut[size_t(16) * n * n * 3];
    EXPECT_NEAR(blue[0], blue[2], 1e-6f);
    const float* red = &lut[16 * 3];
    EXPECT_GT(red[0] - red[2], 0.3f);
    // Null palette or a bad size: nothing written.
    std::vector<float> untouched(lut.size(), -1.0f);
    // The buffer holds -1 throughout, so a write of ordinary colour values would show. The size 65
    // must be refused before writing, since the buffer has room for 17 points a side only. The
    // last failure comes from an allocation made to fail.
    EXPECT_EQ(MP_ColorHarmonicBuildLUT(nullptr, 50, 50, untouched.data(), n), -1);
    EXPECT_EQ(MP_ColorHarmonicBuildLUT(two.data(), 50, 50, untouched.data(), 65), -1);
    MP_SetAllocFailAt(1);
    EXPECT_EQ(MP_ColorHarmonicBuildLUT(two.data(), 50, 50, untouched.data(), n), -1);
    EXPECT_EQ(untouched, std::vector<float>(lut.size(), -1.0f));
}

TEST_F(ColorTones, LutLookupInterpolatesAndTheAdjustmentBlendsByIntensity)
{
    const int n = 17;
    std::vector<float> identity(size_t(n) * n * n * 3), inverse(identity.size()), out(identity.size());
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                // The identity LUT stores each grid point's own coordinates, and its inverse one
                // minus them. A lookup through them has a known answer for any input, because
                // trilinear interpolation reproduces linear functions.
                const size_t e = (size_t(i) + n * (size_t(j) + n * size_t(k))) * 3;
                const float g[3] = {i / 16.0f, j / 16.0f, k / 16.0f};
                for (int c = 0; c < 3; ++c) {
                    identity[e + c] = g[c];
                    inverse[e + c] = 1.0f - g[c];
                }
            }
    const int w = 31, h = 9;
    const Image src = fusiontest::Noise(w, h, 51);
    Image img = src;
    MP_calcLUTtoImage(w, h, n, identity.data(), 0, img.data());
    ExpectNear(img, src, 1, "identity LUT");
    img = src;
    MP_calcLUTtoImage(w, h, n, inverse.data(), 0, img.data());
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_NEAR(img[i], 65535 - src[i], 1) << i;
    // Intensity 0 gives the identity, 1 the input LUT, 0.5 half way.
    for (float intensity : {0.0f, 0.5f, 1.0f}) {
        // The other arguments are held at neutral positions, so that intensity is the one thing
        // acting. This is visible at intensity 0, where the output must equal the identity LUT. At
        // 0.5 identity and inverse average to 0.5 in all entries.
        const float v = 0.5f, t = 0.35385185f;
        MP_calcLUTtoLUTCalc(n, inverse.data(), out.data(), intensity, v, v, v, 0, 1, 0, v, v, v, v, v, t, v, v, v,
                            v, v, t, v, v, v, v, v, t, v, v, 1, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v,
                            v, v, v, v, v, v, 0, 0, 0, 0, 0, 0, 0);
        for (size_t e = 0; e < out.size(); ++e)
            ASSERT_NEAR(out[e], identity[e] + intensity * (inverse[e] - identity[e]), 1e-6f) << intensity;
    }
}

// The lookup runs many pixels per step: every pixel as the trilinear
// formula gives it one at a time, on a LUT with values outside 0..1, at an
// odd width (blocks and a tail), with 2 and 17 points a side and with a
// layer mode.
TEST_F(ColorTones, LutLookupGivesTheOnePixelBytes)
{
    // Width 67 is not a multiple of any usual block size, so each row ends in a tail. Black and
    // white are planted below because they reach the first and the last grid point.
    const int w = 67, h = 5;
    Image src = fusiontest::Noise(w, h, 52);
    src[0] = src[1] = src[2] = 0;
    src[3] = src[4] = src[5] = 65535;
    for (int n : {2, 17})
        for (int mode : {0, 3}) {
            std::vector<float> lut(size_t(n) * n * n * 3);
            unsigned state = 7u + unsigned(n);
            for (float& v : lut) {
                state = state * 1664525u + 1013904223u;
                // The upper 24 bits give a fraction from 0 up to just under 1, stretched to -0.2
                // .. 1.2. Values on both sides of the range make the final clamp matter.
                v = float(state >> 8) / float(1u << 24) * 1.4f - 0.2f;
            }
            Image img = src;
            MP_calcLUTtoImage(w, h, n, lut.data(), mode, img.data());
            const int top = n - 1;
            for (size_t i = 0; i < src.size(); i += 3) {
                float in[3], f[3], out[3];
                size_t base = 0, up[3];
                const size_t stride[3] = {1, size_t(n), size_t(n) * n};
                for (int c = 0; c < 3; ++c) {
                    in[c] = float(src[i + c]) * MP_INV65535;
                    const float g = float(top) * in[c];
                    const int lo = std::min(int(g), top);
                    f[c] = g - float(lo);
                    // At the last grid point there is no upper neighbour. For white and n = 17, g
                    // is 16, so lo = 16, f = 0 and the offset 0 reads the same entry again instead
                    // of one past the table.
                    up[c] = lo + 1 <= top ? stride[c] : 0;
                    base += size_t(lo) * stride[c];
                }
                for (int c = 0; c < 3; ++c) {
                    auto at = [&](size_t o) { return lut[(base + o) * 3 + c]; };
                    // Interpolates along the first channel, then the second, then the third. The
                    // order and the form a + f * (b - a) are part of the expectation, because
                    // other orderings round differently and the bytes are compared exactly.
                    const float c00 = at(0) + f[0] * (at(up[0]) - at(0));
                    const float c10 = at(up[1]) + f[0] * (at(up[1] + up[0]) - at(up[1]));
                    const float c01 = at(up[2]) + f[0] * (at(up[2] + up[0]) - at(up[2]));
                    const float c11 = at(up[2] + up[1]) + f[0] * (at(up[2] + up[1] + up[0]) - at(up[2] + up[1]));
                    const float c0 = c00 + f[1] * (c10 - c00), c1 = c01 + f[1] * (c11 - c01);
                    out[c] = c0 + f[2] * (c1 - c0);
                }
                // The layer method sees the looked-up values before they are clamped; clamping
                // comes last, at the store. Moving it ahead would change results for LUT values
                // outside 0..1.
                if (mode > 0)
                    MP_calcLayerMethod(out, in, out, mode);
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(img[i + c], MP_UnitStore(std::clamp(out[c], 0.0f, 1.0f)))
                        << "n " << n << " mode " << mode << " at " << i + c;
            }
        }
}

TEST_F(ColorTones, HarmonyWithoutPaletteOrMemoryLeavesTheImage)
{
    const int w = 20, h = 6;
    const Image src = fusiontest::Noise(w, h, 22);
    auto p = ColorTonesParams();
    for (int k = 0; k < 7; ++k)
        p->p[k][0] = 0.5f;
    p->p[7][1] = 100.0f;
    MP_SetProgressHook(ColorTonesRecordProgress);
    // Without a palette in the slot the operator succeeds without doing anything, and it must not
    // report progress either, although a step of 3 is passed.
    EXPECT_EQ(ColorTonesRunInPlace("MP_calcPixelColorHarmonic", src, w, h, p.get(), 3), src);
    EXPECT_TRUE(g_colorTonesProgress.empty());
    // The plain path's allocations (two LUTs, histograms), then the copy the
    // full path takes in place (apart, the destination holds the mapped image).
    SetPalette(950 + int(0.5f * 29 + 0.05f), Palette({50000, 20000, 10000}, {10000, 30000, 50000}));
    // Each round makes a different allocation fail and expects -1 with both buffers untouched. In
    // the fourth round source and destination are the same buffer, so the check of the input
    // against the source is the one that covers the destination.
    for (int fail = 1; fail <= 4; ++fail) {
        if (fail == 4) {  // a layer method the one pass cannot take: the chain reads a copy
            p->p[7][0] = 1.0f;
            p->p[7][1] = 50.0f;
        }
        MP_SetAllocFailAt(fail == 4 ? 3 : fail);
        Image in = src, out(src.size(), 7);
        unsigned short* dest = fail == 4 ? in.data() : out.data();
        EXPECT_EQ(MP_ExecuteKernelCPU("MP_calcPixelColorHarmonic", w, h, in.data(), dest, 6, 6, p.get(), 3, 0.0f,
                                      1.0f), -1);
        EXPECT_EQ(out, Image(src.size(), 7)) << fail;
        EXPECT_EQ(in, src) << fail;
    }
    EXPECT_TRUE(g_colorTonesProgress.empty()) << "progress on a failed run";
    // Shows that a failed run leaves nothing behind that blocks the next one: with allocations
    // working again the same call changes the image and ends its progress at 1. The parameters are
    // still those of the fourth round, layer method 1 at 50 percent.
    MP_SetAllocFailAt(0);
    g_colorTonesProgress.clear();
    EXPECT_NE(ColorTonesRunInPlace("MP_calcPixelColorHarmonic", src, w, h, p.get(), 3), src);
    ASSERT_FALSE(g_colorTonesProgress.empty());
    EXPECT_FLOAT_EQ(g_colorTonesProgress.back(), 1.0f);
}

// The harmony maps the source through its LUT in one pass, the opacity mix
// inside on the full path: the bytes of the LUT engine's lookup on a copy of
// the source and of the effect mix after it, at widths off the eight-pixel
// step, with and without AVX2, in place and apart, at 1, 3 and 8 threads.
TEST_F(ColorTones, HarmonyOnePassGivesTheLookupAndTheMixBytes)
{
    const Image palette = Palette({52000, 30000, 12000}, {9000, 36000, 40000});
    // Slider 0.4 selects the slot 950 + int(11.65) = 961. The added 0.05 keeps a product that
    // lands just below a whole number from being cut to the palette before.
    SetPalette(950 + int(0.4f * 29 + 0.05f), palette);
    auto p = ColorTonesParams();
    const float sliders[7] = {0.4f, 0.8f, 0.3f, 0.6f, 0.7f, 0.9f, 0.2f};
    for (int k = 0; k < 7; ++k)
        p->p[k][0] = sliders[k];
    // The driver's LUT: built from the palette, then adjusted.
    const int n = 17;
    std::vector<float> built(size_t(n) * n * n * 3), lut(built.size());
    ASSERT_EQ(MP_ColorHarmonicBuildLUT(palette.data(), 50, 50, built.data(), n), 0);
    // The exponents depend on the intensity: at 0.8 slider 3 is raised to 0.6 and slider 4 to 0.8,
    // so 0.6 becomes about 0.736 and 0.7 about 0.752. At intensity 0 both exponents would be 1.
    // The last two sliders enter reversed, as 1 minus their value, so slider 1 gives the neutral
    // 0.
    const float I = sliders[1], v = 0.5f, t = 0.35385185f;
    MP_calcLUTtoLUTCalc(n, built.data(), lut.data(), I, sliders[2], std::pow(sliders[3], 1.0f - 0.5f * I),
                        std::pow(sliders[4], 1.0f - 0.25f * I), 0, 1, 0, v, v, v, v, v, t, v, v, v, v, v, t, v, v, v,
                        v, v, t, v, v, 1, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, 0,
                        0, 0, 0, 1.0f - sliders[6], 1.0f - sliders[5], 0);
    // The first three widths are below eight pixels, so those rows have no full step; 37 is four
    // steps and a tail of five.
    const int sizes[][2] = {{1, 1}, {2, 3}, {7, 5}, {37, 9}};
    for (const auto& size : sizes) {
        const int w = size[0], h = size[1];
        Image src = fusiontest::Noise(w, h, 71 + w);
        src[0] = src[1] = src[2] = 65535;
        // The 1 x 1 image has just three values, so the black second pixel can be planted only in
        // the larger ones.
        if (src.size() > 5)
            src[3] = src[4] = src[5] = 0;
        Image mapped = src;
        MP_calcLUTtoImage(w, h, n, lut.data(), 0, mapped.data());
        for (float opacity : {100.0f, 70.0f}) {
            p->p[7][1] = opacity;
            Image want = mapped;
            // At full opacity the expected image is the mapped one as it is; below that the mix
            // weighs it against the untouched source, 0.7 to 0.3 for opacity 70.
            if (opacity < 100.0f)
                MP_FrameMixValues(src.data(), mapped.data(), want.data(), want.size(), opacity * 0.01f);
            for (bool avx2 : {true, false})
                for (int threads : {1, 3, 8}) {
                    g_ToneRowsAllowAVX2 = avx2;
                    MP_InitThreadCount(threads);
                    const Image apart = ColorTonesRunOp("MP_calcPixelColorHarmonic", src, w, h, p.get());
                    const Image inPlace = ColorTonesRunInPlace("MP_calcPixelColorHarmonic", src, w, h, p.get());
                    // The switch goes back before the assertions, because a failing ASSERT leaves
                    // the test at once and TearDown does not restore it.
                    g_ToneRowsAllowAVX2 = true;
                    ASSERT_EQ(apart, want) << w << " x " << h << " opacity " << opacity << " AVX2 " << avx2
                                           << " threads " << threads;
                    ASSERT_EQ(inPlace, want) << w << " x " << h << " opacity " << opacity << " AVX2 " << avx2
                                             << " threads " << threads << " in place";
                }
        }
    }
}

// ---- Every operator -------------------------------------------------------------------------

namespace {

// One entry for the tests that run over many operators. The blend row is where those tests write
// the opacity, in column 1, after the setup has filled the sliders; the setup must therefore leave
// that row alone. It is a plain function pointer, so the lambdas cannot capture anything.
struct SOp
{
    const char* name;
    int blendRow;
    void (*setup)(MP_Params*);
};

void Sliders(MP_Params* p, int rows, float v)
{
    for (int k = 0; k < rows; ++k)
        p->p[k][0] = v;
}

// The settings are chosen so that each operator visibly changes the noise image, which one test
// asserts. The order matters: the eight-pixel test takes entries 0 to 8 by index, so the harmony
// has to stay last. The harmony also needs slot 950 + int(14.55) = 964 filled, or it would leave
// the destination as it was.
const SOp kOps[] = {
    {"MP_calcPixelGreyscale", 6, [](MP_Params* p) { Sliders(p, 6, 0.5f); p->p[1][0] = 0.9f; }},
    {"MP_calcPixelColorFilter", 3, [](MP_Params* p) { p->p[0][0] = 0.4f; p->p[1][0] = 0.3f; p->p[2][0] = 0.2f; }},
    {"MP_calcPixelColorIntensity", 2, [](MP_Params* p) { p->p[0][0] = 0.5625f; Curve(p, 1, {0, 0.5f, 1, 1, 0.5f, 0.2f}); }},
    {"MP_calcPixelColorVibrance", 2, [](MP_Params* p) { p->p[0][0] = 0.7f; MaskOne(p, 1); }},
    {"MP_calcPixelSmartColorVibrance", 2, [](MP_Params* p) { p->p[0][0] = 0.3f; MaskOne(p, 1); }},
    {"MP_calcPixelColorMix", 2, [](MP_Params* p) { p->p[0][0] = 0.5f; p->p[1][2] = 0.9f; p->p[1][3] = 0.7f; p->p[1][4] = 0.3f; }},
    {"MP_calcPixelColorTemperature", 2, [](MP_Params* p) { p->p[0][0] = 0.7f; Curve(p, 1, {0.2f, 1, 1, 1, 0.6f, 1}); }},
    {"MP_calcPixelColorTint", 2, [](MP_Params* p) { p->p[0][0] = 0.4f; MaskOne(p, 1); }},
    {"MP_calcPixelRedEyes", 1, [](MP_Params* p) { p->p[0][0] = 0.8f; }},
    {"MP_calcPixelColorHarmonic", 7, [](MP_Params* p) { Sliders(p, 7, 0.5f); p->p[1][0] = 1.0f; }},
};

}  // namespace

TEST_F(ColorTones, InPlaceEqualsSeparateAndThreadCountsAgree)
{
    // With 300 rows there is work for all eight threads, and the results must not depend on where
    // the rows are divided. The 8-thread run is the reference for the in-place run and for 1 and 3
    // threads.
    const int w = 37, h = 300;
    const Image src = fusiontest::Noise(w, h, 31);
    SetPalette(950 + int(0.5f * 29 + 0.05f), Palette({50000, 20000, 10000}, {10000, 30000, 50000}));
    for (const SOp& op : kOps) {
        for (float opacity : {100.0f, 70.0f}) {
            auto p = ColorTonesParams();
            op.setup(p.get());
            p->p[op.blendRow][1] = opacity;
            MP_InitThreadCount(8);
            const Image ref = ColorTonesRunOp(op.name, src, w, h, p.get());
            EXPECT_NE(ref, src) << op.name;
            EXPECT_EQ(ColorTonesRunInPlace(op.name, src, w, h, p.get()), ref) << op.name << " in place, opacity " << opacity;
            for (int threads : {1, 3}) {
                MP_InitThreadCount(threads);
                EXPECT_EQ(ColorTonesRunOp(op.name, src, w, h, p.get()), ref) << op.name << " threads " << threads;
            }
        }
    }
}

TEST_F(ColorTones, FullPathAgreesWithPlainAndOpacityZeroGivesTheInput)
{
    const int w = 29, h = 7;
    const Image src = fusiontest::Noise(w, h, 41);
    SetPalette(950 + int(0.5f * 29 + 0.05f), Palette({50000, 20000, 10000}, {10000, 30000, 50000}));
    for (const SOp& op : kOps) {
        auto p = ColorTonesParams();
        op.setup(p.get());
        p->p[op.blendRow][1] = 100.0f;
        const Image plain = ColorTonesRunOp(op.name, src, w, h, p.get());
        // Just below 100 the full path runs while the source gets a weight of 0.00001, less than
        // one code even at the widest difference. What remains between the images is the rounding
        // of the two paths.
        p->p[op.blendRow][1] = 99.999f;
        // The full path converts to units and back: a few codes apart at most.
        ExpectNear(ColorTonesRunOp(op.name, src, w, h, p.get()), plain, 3, op.name);
        p->p[op.blendRow][1] = 0.0f;
        const Image none = ColorTonesRunOp(op.name, src, w, h, p.get());
        // The intensity family lifts its input before the blend, so at opacity 0 it returns the
        // lifted image and not the original bytes: black gives 65. The name decides which
        // expectation applies, and "Vibrance" matches the smart form too.
        const bool lifted = std::strstr(op.name, "Intensity") || std::strstr(op.name, "Vibrance");
        for (size_t i = 0; i < src.size(); ++i) {
            // The conversion to int cuts off as the store does, so the expected value repeats the
            // trip through unit floats and the comparison can be exact.
            const float want = lifted ? float(int((src[i] * MP_INV65535 * 0.999f + 0.001f) * 65535.0f))
                                      : float(int(src[i] * MP_INV65535 * 65535.0f));
            ASSERT_EQ(none[i], want) << op.name << " " << i;
        }
    }
}

// Greyscale, colour filter, the intensity family, colour mix, temperature,
// grey ink, red eyes and the original blend run eight pixels at a time where
// the processor has AVX2: the baseline rows give the same bytes, and every
// pixel of an image gets the bytes it gets alone (one pixel takes the
// single-pixel form), plain and full path.
TEST_F(ColorTones, EightPixelRowsGiveTheBaselineAndSinglePixelBytes)
{
    const int w = 37, h = 5;
    Image src = fusiontest::Noise(w, h, 17);
    // The greys run from 0 in steps of 5957 to 65527. Greys, black and the pure colours that
    // follow are the places where hue or saturation formulas switch branches, so the wide code has
    // to choose as the single-pixel code does.
    for (int i = 0; i < 12; ++i)  // greys, black and white among the noise
        src[3 * i] = src[3 * i + 1] = src[3 * i + 2] = static_cast<unsigned short>(i * 5957);
    const unsigned short pure[6][3] = {{65535, 0, 0}, {65535, 65535, 0}, {0, 65535, 0},
                                       {0, 65535, 65535}, {0, 0, 65535}, {65535, 0, 65535}};
    for (int i = 0; i < 6; ++i)
        std::copy(pure[i], pure[i] + 3, src.begin() + 3 * (12 + i));
    const Image current = fusiontest::Noise(w, h, 18);
    const SOp rows[] = {kOps[0], kOps[1], kOps[2], kOps[3], kOps[4], kOps[5], kOps[6], kOps[7], kOps[8],
                        {"MP_calcPixelOriginalBlend", 2, [](MP_Params* p) {
                             p->p[0][0] = 0.8f;
                             Curve(p, 1, {0.2f, 1, 1, 1, 0.6f, 1});
                         }}};
    for (const SOp& op : rows) {
        const bool blend = std::strcmp(op.name, "MP_calcPixelOriginalBlend") == 0;
        // The original blend works on the current image in the destination.
        auto run = [&](size_t first, size_t count, int width, int height, MP_Params* p) {
            const Image in(src.begin() + 3 * first, src.begin() + 3 * (first + count));
            if (!blend)
                return ColorTonesRunOp(op.name, in, width, height, p);
            Image out(current.begin() + 3 * first, current.begin() + 3 * (first + count));
            Image original = in;
            EXPECT_EQ(MP_ExecuteKernelCPU(op.name, width, height, original.data(), out.data(), 6, 6, p, -1, 0.0f,
                                          1.0f), 0);
            return out;
        };
        for (float opacity : {100.0f, 99.0f}) {
            auto p = ColorTonesParams();
            op.setup(p.get());
            p->p[op.blendRow][1] = opacity;
            const size_t n = size_t(w) * h;
            const Image all = run(0, n, w, h, p.get());
            // Switched off for one run and back on before the assertion, since a failure there
            // would otherwise leave later tests on the baseline rows.
            g_ToneRowsAllowAVX2 = false;
            const Image baseline = run(0, n, w, h, p.get());
            g_ToneRowsAllowAVX2 = true;
            ASSERT_EQ(baseline, all) << op.name << " opacity " << opacity;
            // Runs all 185 pixels again as 1 x 1 images. A pixel whose bytes depend on its
            // neighbours or on its position in a block of eight shows up here with its index.
            for (size_t i = 0; i < n; ++i)
                ASSERT_EQ(run(i, 1, 1, 1, p.get()), Image(all.begin() + 3 * i, all.begin() + 3 * i + 3))
                    << op.name << " opacity " << opacity << " pixel " << i;
        }
    }
}

}  // namespace color_tones_test
