/*
 * Checks the painter's auto-adaptation, which spreads the change a paint layer made into its
 * surroundings. The first tests cover settings and the lifetime of the three working buffers. The
 * next ones call a single outer pass directly on small flat images, where the expected values can
 * be worked out by hand. The last ones go through MP_UI_CalcSPEffects with one Expose layer and
 * compare whole runs. Settings, buffers, thread count and the allocation failure switch are global
 * engine state, so the fixture resets them around each test.
 */
#include "engine/editing/mp_auto_adapt.h"
#include "engine/editing/mp_painter_effects.h"

#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "tests/support/test_images.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using AdaptImage = std::vector<unsigned short>;

// The engine is initialised once for the suite, while the buffers and the live preview mode are
// reset before each test. A test may therefore change global settings freely, as long as TearDown
// puts them back.
class PainterAdapt : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        MP_UI_Init(nullptr, 4, 800, 600);
        MP_UI_SetDebugOutput(0);
    }
    void SetUp() override
    {
        MP_UI_SetLivePreviewMode(0);
        MP_FreeAutoAdaptBuffer();
    }
    void TearDown() override
    {
        // Four is the count given to MP_UI_Init; the thread test would otherwise leave eight
        // behind.
        MP_InitThreadCount(4);
        // Zero disarms the failure switch, also when a failed ASSERT left a test before it could
        // do so itself.
        MP_SetAllocFailAt(0);
        MP_UI_SetDebugOutput(0);
        MP_UI_SetLivePreviewMode(0);
        // Adaptation must be off here, because the driver test takes its plain image before it
        // sets any parameters.
        MP_UI_SetAutoAdaptParams(0, 0, 0, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
        MP_FreeAutoAdaptBuffer();
    }
};

// Pixels are three interleaved channels, so i % 3 picks the channel. W is widened to size_t before
// the multiplication, which keeps the product out of int.
AdaptImage AdaptFill(int W, int H, std::array<int, 3> rgb)
{
    AdaptImage out(size_t(W) * H * 3);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = (unsigned short)rgb[i % 3];
    return out;
}

// The three buffers as the adaptation takes them, b1 holding `before`.
struct SAdaptBuffers
{
    AdaptImage b1, b2, b3;
    // b2 and b3 start as zeros with the same length as b1; the length is a count of 16-bit values,
    // not of bytes.
    explicit SAdaptBuffers(const AdaptImage& before) : b1(before), b2(before.size()), b3(before.size()) {}
};

// ---- settings and buffers ---------------------------------------------------------------------

TEST_F(PainterAdapt, RadiusPercentOfTheOuterPassesInSinglePrecision)
{
    struct SCase
    {
        float softness;
        std::array<int, 3> percent;
    };
    // The three columns fit half the softness, the softness itself and the midpoint between
    // softness and 1, each cut to a whole per cent. For 0.33 these are 16.5, 33 and 66.5, hence
    // 16, 33 and 66; for 0.08 the last is 54.
    const SCase cases[] = {
        {0.08f, {4, 8, 54}}, {1.0f, {50, 100, 100}}, {0.5f, {25, 50, 75}}, {0.33f, {16, 33, 66}},
    };
    for (const SCase& c : cases)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(MP_CalcAutoAdaptRadiusPercent(j, c.softness), c.percent[j]) << c.softness << " pass " << j;
}

TEST_F(PainterAdapt, TheChainsCallStoresTheNineSettingsWithModeAsOuterPasses)
{
    MP_UI_SetSPAmbientLight(1, 3, 8, 0.7f, 0.2f, -0.5f, 0.1f, 0.2f, 0.3f);
    const SAutoAdaptParams p = MP_GetAutoAdaptParams();
    EXPECT_EQ(p.enabled, 1);
    EXPECT_EQ(p.outerPasses, 3);
    EXPECT_EQ(p.innerPasses, 8);
    // Exact comparison is right for the floats: they are stored as passed, with no arithmetic on
    // the way.
    EXPECT_EQ(p.strength, 0.7f);
    EXPECT_EQ(p.softness, 0.2f);
    EXPECT_EQ(p.colour, -0.5f);
    EXPECT_EQ(p.shadows, 0.1f);
    EXPECT_EQ(p.midtones, 0.2f);
    EXPECT_EQ(p.highlights, 0.3f);
}

TEST_F(PainterAdapt, BuffersGrowOnlyAndARefusedAllocationIsTriedAgain)
{
    ASSERT_EQ(MP_UpdateAutoAdaptBuffer(600), MP_SUCCESS);
    EXPECT_EQ(MP_GetAutoAdaptBufferSize(), 600u);
    unsigned char* first = MP_GetAutoAdaptBuffer(0);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(MP_UpdateAutoAdaptBuffer(100), MP_SUCCESS);
    EXPECT_EQ(MP_GetAutoAdaptBuffer(0), first) << "a smaller request keeps the buffers";
    EXPECT_EQ(MP_GetAutoAdaptBufferSize(), 600u);

    // Any of the three refused: none kept, size 0, and the next call works.
    for (int failAt : {1, 2, 3}) {
        SCOPED_TRACE(failAt);
        // Starting from nothing makes the next call request all three buffers. With the 1200 bytes
        // of the previous round still held, nothing would be allocated and the armed failure would
        // not be met.
        MP_FreeAutoAdaptBuffer();
        MP_SetAllocFailAt(failAt);
        EXPECT_EQ(MP_UpdateAutoAdaptBuffer(1200), MP_OUTOFMEMORY);
        MP_SetAllocFailAt(0);
        EXPECT_EQ(MP_GetAutoAdaptBufferSize(), 0u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(MP_GetAutoAdaptBuffer(i), nullptr);
        EXPECT_EQ(MP_UpdateAutoAdaptBuffer(1200), MP_SUCCESS);
        EXPECT_EQ(MP_GetAutoAdaptBufferSize(), 1200u);
        for (int i = 0; i < 3; ++i)
            EXPECT_NE(MP_GetAutoAdaptBuffer(i), nullptr);
    }
    // More than the machine has is refused before anything is taken.
    EXPECT_EQ(MP_UpdateAutoAdaptBuffer(std::uint64_t(1) << 62), MP_OUTOFMEMORY);
    // The 1200-byte buffers of the last round are gone as well: a refused growth ends at size 0
    // and does not fall back to the old size.
    EXPECT_EQ(MP_GetAutoAdaptBufferSize(), 0u);
    EXPECT_EQ(MP_UpdateAutoAdaptBuffer(0), MP_SUCCESS);
    EXPECT_EQ(MP_GetAutoAdaptBufferSize(), 0u);
}

TEST_F(PainterAdapt, LivePreviewKeepsTheBuffersOverAReset)
{
    for (int live : {0, 1}) {
        SCOPED_TRACE(live);
        MP_UI_SetLivePreviewMode(live);
        ASSERT_EQ(MP_UpdateAutoAdaptBuffer(64), MP_SUCCESS);
        // Clear obeys the live preview mode and keeps the buffers when it is 1. Free, further
        // down, releases them in both modes.
        MP_ClearAutoAdaptBuffer();
        EXPECT_EQ(MP_GetAutoAdaptBufferSize(), live ? 64u : 0u);
        EXPECT_EQ(MP_GetAutoAdaptBuffer(1) != nullptr, live == 1);
        MP_FreeAutoAdaptBuffer();
        EXPECT_EQ(MP_GetAutoAdaptBufferSize(), 0u);
    }
}

// ---- one outer pass -------------------------------------------------------------------------

TEST_F(PainterAdapt, AUniformChangeAddsItsHandWorkedShare)
{
    // before 32768, after 42768: half the change 5000, D = 37768. The
    // pixel is above mid-grey and brightens: v = 1 - (10000 / 32767)^2 =
    // 0.906864; with f = 0.5: 42768 + 10000 x 0.453432 = 47302.
    const int W = 16, H = 12;
    // b1 is input and output. It goes in as the image before the layer and comes back as half the
    // change around 32768, here 32768 + (42768 - 32768) / 2 = 37768. Halving lets a signed change
    // of up to 65535 fit into 16 bits.
    SAdaptBuffers buf(AdaptFill(W, H, {32768, 32768, 32768}));
    AdaptImage image = AdaptFill(W, H, {42768, 42768, 42768});
    MP_CalcAutoAdaptToImage(image.data(), buf.b1.data(), buf.b2.data(), buf.b3.data(), W, H, 0.5f, 1, 10, 0.0f, 1.0f,
                            1.0f, 1.0f, true, false);
    EXPECT_EQ(buf.b1, AdaptFill(W, H, {37768, 37768, 37768}));
    for (size_t i = 0; i < image.size(); ++i) {
        // the box blur may round a flat image up by a step per direction
        ASSERT_NEAR(int(buf.b2[i]), 37768, 2) << i;
        // from the blurred value itself, in single precision
        const int u = int(buf.b2[i]) - 32768;
        // The protection uses the larger of two distances: the pixel's own from mid-grey, 42768 -
        // 32768 = 10000, and the blurred half change, about 5000. Here the pixel's distance
        // decides.
        const float e = float(std::max(10000, std::abs(u))) / 32767.0f;
        const float v = 1.0f - e * e;
        // The expression keeps this order of float operations and the final truncation, because
        // the next check is for equality. A rearranged formula could differ by one step.
        const int expected = int(float(42768 + 2 * u) * v * 0.5f + (1.0f - v * 0.5f) * 42768.0f);
        ASSERT_EQ(int(image[i]), expected) << i;
        ASSERT_NEAR(int(image[i]), 47302, 4) << i;
    }
}

// White lies 32767 above mid-grey, so its factor is 1 - (32767 / 32767)^2 = 0 and a brightening
// adds nothing. Black has the same role for a darkening.
TEST_F(PainterAdapt, WhiteTakesNoFurtherBrighteningAndBlackNoFurtherDarkening)
{
    const int W = 20, H = 20;
    // a brightened square in the middle; one white and one black pixel
    AdaptImage before = AdaptFill(W, H, {20000, 20000, 20000});
    AdaptImage after = before;
    for (int y = 8; y < 12; ++y)
        for (int x = 8; x < 12; ++x)
            for (int c = 0; c < 3; ++c)
                after[(size_t(y) * W + x) * 3 + c] = 50000;
    const size_t white = (size_t(10) * W + 5) * 3, black = (size_t(5) * W + 10) * 3;
    for (int c = 0; c < 3; ++c) {
        before[white + c] = after[white + c] = 65535;
        before[black + c] = after[black + c] = 0;
    }
    for (float sign : {1.0f, -1.0f}) {
        SCOPED_TRACE(sign);
        // The darkening case swaps the roles: the square darkens.
        AdaptImage b = sign > 0 ? before : after, a = sign > 0 ? after : before;
        for (int c = 0; c < 3; ++c) {
            b[white + c] = a[white + c] = 65535;
            b[black + c] = a[black + c] = 0;
        }
        SAdaptBuffers buf(b);
        // The call works in place, so it gets a copy and a stays as the reference for the checks.
        AdaptImage image = a;
        MP_CalcAutoAdaptToImage(image.data(), buf.b1.data(), buf.b2.data(), buf.b3.data(), W, H, 1.0f, 2, 50, 0.0f,
                                1.0f, 1.0f, 1.0f, true, false);
        // Only the pixel at the end towards which the change moves must stay put: white when
        // brightening, black when darkening.
        const size_t kept = sign > 0 ? white : black;
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(image[kept + c], a[kept + c]);
        // the neighbourhood of the square took part of the change
        const size_t near = (size_t(7) * W + 7) * 3;
        // Pixel (7, 7) lies diagonally just outside the square and did not change itself, so a
        // difference can only have come from the spread. For the darkening this line only demands
        // "not brighter"; the next one rules out equality, and together they mean darker.
        EXPECT_EQ(sign > 0, image[near] > a[near]) << image[near];
        EXPECT_NE(image[near], a[near]);
    }
}

TEST_F(PainterAdapt, BlackUnderAStrongDarkeningStaysBlack)
{
    // u = -20000 on a black pixel: 32768 from mid-grey is one step beyond
    // 32767, and 1 - (32768 / 32767)^2 must not turn into a brightening
    const int W = 6, H = 5;
    SAdaptBuffers buf(AdaptFill(W, H, {40000, 40000, 40000}));
    const AdaptImage black = AdaptFill(W, H, {0, 0, 0});
    AdaptImage image = black;
    // Half the change is (0 - 40000) / 2 = -20000. Unclamped, the factor would be about -0.00006,
    // and multiplied by the full change of -40000 it would lift black by about 2.
    MP_CalcAutoAdaptToImage(image.data(), buf.b1.data(), buf.b2.data(), buf.b3.data(), W, H, 1.0f, 1, 10, 0.0f, 1.0f,
                            1.0f, 1.0f, true, false);
    EXPECT_EQ(image, black);
}

TEST_F(PainterAdapt, NegativeColourGreysTheChange)
{
    const int W = 12, H = 10;
    // change +20000, +10000, 0 on a dark pixel (no protection below grey)
    SAdaptBuffers buf(AdaptFill(W, H, {10000, 15000, 20000}));
    SAdaptBuffers copy = buf;
    const AdaptImage after = AdaptFill(W, H, {30000, 25000, 20000});
    for (float colour : {-1.0f, 0.0f, 1.0f}) {
        SCOPED_TRACE(colour);
        // Each round needs fresh buffers, since the call overwrites the before image in b1.
        SAdaptBuffers b = copy;
        AdaptImage image = after;
        MP_CalcAutoAdaptToImage(image.data(), b.b1.data(), b.b2.data(), b.b3.data(), W, H, 1.0f, 1, 20, colour, 1.0f,
                                1.0f, 1.0f, true, false);
        // Subtracting the input leaves just what the adaptation added. The values are promoted to
        // int, so a darkening shows as a negative number.
        const int add[3] = {image[0] - after[0], image[1] - after[1], image[2] - after[2]};
        if (colour < 0.0f) {
            // HSL lightness of (42768, 37768, 32768): 37768, so +10000 each
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(add[c], 10000, 5) << c;
        } else if (colour == 0.0f) {
            // With neutral colour each channel gets its own change back in full: twice the half
            // changes 10000, 5000 and 0. The pixel is below mid-grey and brightens, so nothing is
            // held back.
            EXPECT_NEAR(add[0], 20000, 5);
            EXPECT_NEAR(add[1], 10000, 5);
            EXPECT_NEAR(add[2], 0, 5);
        } else {
            // doubled around the mean 37768: u = 15000, 5000, -5000; blue
            // darkens below grey: v = 1 - (12768 / 32767)^2 = 0.848165
            EXPECT_NEAR(add[0], 30000, 8);
            EXPECT_NEAR(add[1], 10000, 8);
            EXPECT_NEAR(add[2], -8482, 8);
        }
    }
}

TEST_F(PainterAdapt, ToneProtectionTakesItsShareOfTheChange)
{
    // A darkening of 3000 (u = -1500) at two grey levels L; each protection
    // at 0 keeps w of the unprotected change:
    // L 10000, Y 0.152590: shadows w = 0.305180, mid-tones 0.694820, highlights 1
    // L 50000, Y 0.762951: shadows 1, mid-tones 0.525902, highlights 0.474098
    const int W = 8, H = 8;
    struct SCase
    {
        int level;
        float shadows, midtones, highlights;
        float share;
    };
    // With Y = L / 65535, the shares fit 2Y for shadows, |2Y - 1| for mid-tones and 2(1 - Y) for
    // highlights, with shadows and highlights capped at 1. A protection between 0 and 1 blends
    // towards the full change: in the last row mid-tones at 0.5 give (1 + 0.525902) / 2 =
    // 0.762951, while shadows have no effect at that level.
    const SCase cases[] = {
        {10000, 0.0f, 1.0f, 1.0f, 0.305180f}, {10000, 1.0f, 0.0f, 1.0f, 0.694820f},
        {10000, 1.0f, 1.0f, 0.0f, 1.0f},      {50000, 0.0f, 1.0f, 1.0f, 1.0f},
        {50000, 1.0f, 0.0f, 1.0f, 0.525902f}, {50000, 1.0f, 1.0f, 0.0f, 0.474098f},
        {50000, 0.5f, 0.5f, 1.0f, 0.762951f},
    };
    auto change = [&](int level, float ps, float pm, float ph) {
        SAdaptBuffers buf(AdaptFill(W, H, {level + 3000, level + 3000, level + 3000}));
        AdaptImage image = AdaptFill(W, H, {level, level, level});
        MP_CalcAutoAdaptToImage(image.data(), buf.b1.data(), buf.b2.data(), buf.b3.data(), W, H, 1.0f, 1, 10, 0.0f,
                                ps, pm, ph, true, false);
        return int(image[0]) - level;
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.shadows << " " << c.midtones << " " << c.highlights);
        // The share is measured against the unprotected result and not against 3000, because the
        // mid-grey rule already reduces it at level 10000: 3000 x 0.517 is about 1551. Of that,
        // the shadows case keeps about 473.
        const int full = change(c.level, 1.0f, 1.0f, 1.0f);
        ASSERT_LT(full, -1000);
        EXPECT_NEAR(change(c.level, c.shadows, c.midtones, c.highlights), c.share * float(full), 2.0f);
    }
}

TEST_F(PainterAdapt, RadiiBeyondATinyImageReadNothingOutsideIt)
{
    // 5 x 3 with the spread at 100 per cent: radii 1, 2 and 3 in three steps,
    // the last beyond the image's height
    const int W = 5, H = 3;
    const AdaptImage before = TestImages::SeededValues(size_t(W) * H * 3, 61), after = TestImages::SeededValues(size_t(W) * H * 3, 62);
    // The vectors hold exactly 5 x 3 x 3 = 45 values, with no padding that could absorb a read
    // past an edge.
    SAdaptBuffers buf(before);
    AdaptImage image = after;
    MP_CalcAutoAdaptToImage(image.data(), buf.b1.data(), buf.b2.data(), buf.b3.data(), W, H, 1.0f, 3, 100, 0.5f,
                            1.0f, 1.0f, 1.0f, true, false);
    EXPECT_NE(image, after);
}

// ---- through the driver -------------------------------------------------------------------------

// An Expose layer painted in a small square of a larger image.
struct SAdaptRun
{
    int W = 96, H = 64;
    AdaptImage reference, original, mask;
    SAdaptRun()
    {
        reference = TestImages::SeededValues(size_t(W) * H * 3, 1, 10000, 40000);
        original = TestImages::SeededValues(size_t(W) * H * 3, 2, 10000, 40000);
        mask.assign(size_t(W) * H, 0);
        for (int y = 20; y < 30; ++y)
            for (int x = 40; x < 55; ++x)
                mask[size_t(y) * W + x] = 65535;
    }
    AdaptImage Run(int* code, bool layerOn = true)
    {
        // Each run starts from an untouched copy of the original and a result of zeros, so runs
        // can be compared byte for byte and a pixel that was not written reads as 0.
        AdaptImage source = original, result(original.size(), 0);
        SSePa_PainterData d;
        d.uiWidth = d.uiMaskWidth = unsigned(W);
        d.uiHeight = d.uiMaskHeight = unsigned(H);
        d.pReference = reference.data();
        d.pSource = source.data();
        d.pResult = result.data();
        d.iAreaX = 45;  // a stroke area; the adaptation widens it to all
        d.iAreaY = 25;
        // The half side is 707 times the scale in mask pixels, so about 7 around (45, 25). That is
        // far from the corner the driver test looks at.
        d.fAreaScale = 0.01f;
        if (layerOn) {
            d.pStdMask[MP_SP_EXPOSE] = mask.data();
            d.iStdActive[MP_SP_EXPOSE] = 1;
            d.fStdIntensity[MP_SP_EXPOSE] = 1.0f;
        }
        *code = MP_UI_CalcSPEffects(&d, MP_SP_STANDARD);
        return result;
    }
};

TEST_F(PainterAdapt, TheDriverSpreadsTheChangeOverTheWholeImage)
{
    SAdaptRun run;
    int code = -100;
    const AdaptImage plain = run.Run(&code);
    ASSERT_EQ(code, MP_SUCCESS);
    MP_UI_SetAutoAdaptParams(1, 3, 8, 0.8f, 0.08f, 0.0f, 1.0f, 1.0f, 1.0f);
    const AdaptImage adapted = run.Run(&code);
    ASSERT_EQ(code, MP_SUCCESS);
    // Outside the stroke area the plain run left zeros; the adapted one
    // copied and brightened the whole image.
    const size_t corner = (size_t(60) * run.W + 2) * 3, nearby = (size_t(25) * run.W + 35) * 3;
    // The plain result still has its initial 0 here. In the adapted run the corner need only be
    // copied, hence GE below, while the pixel five columns left of the painted square must really
    // have brightened.
    EXPECT_EQ(plain[corner], 0);
    EXPECT_GE(adapted[corner], run.original[corner]);
    EXPECT_GT(adapted[nearby], run.original[nearby]);
    EXPECT_EQ(MP_GetAutoAdaptBufferSize(), 0u) << "the last pass frees the buffers";

    MP_UI_SetLivePreviewMode(1);
    EXPECT_EQ(run.Run(&code), adapted);
    // Six bytes per pixel, three channels of two bytes: 96 x 64 x 6 = 36864.
    EXPECT_EQ(MP_GetAutoAdaptBufferSize(), std::uint64_t(run.W) * run.H * 6) << "live preview keeps them";
    MP_UI_SetLivePreviewMode(0);

    // No active layer: no adaptation, no buffers, only the stroke area.
    MP_FreeAutoAdaptBuffer();
    // Adaptation is still enabled from the settings above, so it is the missing layer alone that
    // switches it off.
    const AdaptImage none = run.Run(&code, false);
    EXPECT_EQ(none[corner], 0);
    EXPECT_EQ(MP_GetAutoAdaptBufferSize(), 0u);
    // Disabled, or no inner pass: as without adaptation.
    MP_UI_SetAutoAdaptParams(1, 3, 0, 0.8f, 0.08f, 0.0f, 1.0f, 1.0f, 1.0f);
    // Equality with the plain image includes the zeros outside the stroke area, so it also shows
    // that the area was not widened.
    EXPECT_EQ(run.Run(&code), plain);
    MP_UI_SetAutoAdaptParams(0, 3, 8, 0.8f, 0.08f, 0.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(run.Run(&code), plain);
}

TEST_F(PainterAdapt, ARefusedBufferLeavesTheLayersAndWorksOnTheNextCall)
{
    SAdaptRun run;
    MP_UI_SetAutoAdaptParams(1, 1, 2, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    int code = -100;
    const AdaptImage adapted = run.Run(&code);
    ASSERT_EQ(code, MP_SUCCESS);
    // requests: column map, row map, scratch, then the three buffers
    MP_SetAllocFailAt(5);
    // The fifth request is the second of the three buffers. The count starts when the failure is
    // armed, so an allocation added to or removed from the driver's earlier steps moves the
    // failure elsewhere and the number must follow.
    const AdaptImage refused = run.Run(&code);
    MP_SetAllocFailAt(0);
    EXPECT_EQ(code, MP_SUCCESS);
    EXPECT_NE(refused, adapted);
    // The first buffer had already been granted when the second was refused, and it must be
    // released too.
    EXPECT_EQ(MP_GetAutoAdaptBufferSize(), 0u);
    EXPECT_EQ(run.Run(&code), adapted) << "tried again";
}

TEST_F(PainterAdapt, OneThreeAndEightThreadsGiveTheSameBytes)
{
    SAdaptRun run;
    // Colour and all three tone protections are set away from their neutral values so that these
    // steps take part in the comparison as well.
    MP_UI_SetAutoAdaptParams(1, 3, 3, 0.9f, 0.4f, -0.4f, 0.7f, 0.6f, 0.5f);
    std::vector<AdaptImage> results;
    for (int threads : {1, 3, 8}) {
        MP_InitThreadCount(threads);
        int code = -100;
        results.push_back(run.Run(&code));
        EXPECT_EQ(code, MP_SUCCESS);
    }
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(results[0], results[2]);
}

TEST_F(PainterAdapt, TimingLinesNameBothSteps)
{
    SAdaptRun run;
    MP_UI_SetAutoAdaptParams(1, 1, 2, 1.0f, 0.5f, 0.0f, 1.0f, 1.0f, 1.0f);
    MP_UI_SetDebugOutput(1);
    // The capture has to begin before the run and end before the checks, as the timing lines go to
    // standard output.
    testing::internal::CaptureStdout();
    int code = -100;
    run.Run(&code);
    const std::string out = testing::internal::GetCapturedStdout();
    MP_UI_SetDebugOutput(0);
    EXPECT_NE(out.find(" ms - MP_UpdateAutoAdaptBuffer \r\n"), std::string::npos) << out;
    EXPECT_NE(out.find(" ms - MP_CalcAutoAdaptToImage \r\n"), std::string::npos) << out;
    EXPECT_LT(out.find("MP_UpdateAutoAdaptBuffer"), out.find("MP_CalcSPEffects_Expose"));
    // find returns npos, the largest value, for a missing name. A missing Expose line therefore
    // fails here, and the two checks for the full lines above cover the other names.
    EXPECT_LT(out.find("MP_CalcSPEffects_Expose"), out.find("MP_CalcAutoAdaptToImage"));
}

} // namespace
