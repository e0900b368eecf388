// Composite layers of the selective painter: tables, grading and the mask step.
#include "engine/editing/mp_painter_composite.h"
#include "engine/editing/mp_painter_effects.h"
#include "engine/imaging/mp_samplers.h"
#include "engine/runtime/mp_blend.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using CompositeImage = std::vector<unsigned short>;

// The curve and luminance tables are globals shared by the tests here, so a test that reads them
// has to fill them first. TearDown resets the thread count, the armed allocation failure and the
// debug output, even when an ASSERT leaves a test early.
class PainterComposite : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { MP_UI_Init(nullptr, 4, 800, 600); }
    void TearDown() override
    {
        MP_InitThreadCount(4);
        MP_SetAllocFailAt(0);
        MP_UI_SetDebugOutput(0);
    }
};

// Counts channel values, so an image needs three per pixel. The same seed gives the same data,
// which lets two scenes built alike differ only in the setting under test.
CompositeImage CompositeNoise(size_t values, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> value(0, 65535);
    CompositeImage out(values);
    for (unsigned short& v : out)
        v = (unsigned short)value(rng);
    return out;
}

// Image W x H, picture and mask w x h; layer 0 on at full intensity with
// neutral grading, zoom and aspect 1, no scroll, no distortion, no tiling.
struct SCompositeScene
{
    int W, H, w, h;
    CompositeImage reference, image, picture, mask;
    SSePa_PainterData d;

    // The record points into this object's own vectors. Moving a scene hands the buffers over and
    // the pointers stay good, but a copy's record would still point at the buffers of the scene it
    // was copied from. The picture uses seed + 1, so scenes with neighbouring seeds share noise.
    SCompositeScene(int W_, int H_, int w_, int h_, unsigned seed)
        : W(W_), H(H_), w(w_), h(h_), reference(size_t(W_) * H_ * 3, 0),
          image(CompositeNoise(size_t(W_) * H_ * 3, seed)), picture(CompositeNoise(size_t(w_) * h_ * 3, seed + 1)),
          mask(size_t(w_) * h_, 65535)
    {
        d.uiWidth = unsigned(W);
        d.uiHeight = unsigned(H);
        d.uiMaskWidth = unsigned(w);
        d.uiMaskHeight = unsigned(h);
        d.pReference = reference.data();
        d.pSource = d.pResult = image.data();
        d.pComMask[0] = mask.data();
        d.pComImage[0] = picture.data();
        d.iComActive[0] = 1;
        d.fComIntensity[0] = 1.0f;
        d.fComZoom[0] = 1.0f;
        d.fComAspect[0] = 1.0f;
        // The neutral grading: luminance 1 and temperature 0.35 make the tables identities,
        // contrast 0.5 gives factor 1024 (one in 1024ths) and saturation 0.5 gives 0.
        d.fComLuminance[0] = 1.0f;
        d.fComContrast[0] = 0.5f;
        d.fComSaturation[0] = 0.5f;
        d.fComTemperature[0] = 0.35f;
    }
    // The layers are drawn into the scene's image in place, and a copy of it is returned. A second
    // call would paint over the first result, so tests that need the original pixels copy them
    // beforehand.
    CompositeImage Run()
    {
        EXPECT_EQ(MP_UI_CalcSPEffects(&d, MP_SP_COMPOSITE), MP_SUCCESS);
        return image;
    }
};

TEST_F(PainterComposite, TemperatureExponentsFollowTheCorrectedRule)
{
    struct SCase
    {
        float s, e0, e1, e2;
    };
    // An exponent above 1 darkens its channel and one below 1 brightens it, so 0 and 1 shift the
    // first and last channels in opposite directions, with 0.35 as the neutral point. NaN needs
    // its own handling, as it fails every ordered comparison and slips through a plain range
    // clamp.
    const SCase cases[] = {
        {0.35f, 1.0f, 1.0f, 1.0f},
        {0.0f, 1.525f, 1.0f, 0.525f},
        {1.0f, 0.54f, 0.83f, 1.31f},
        {-3.0f, 1.525f, 1.0f, 0.525f},  // clamped to 0
        {std::numeric_limits<float>::quiet_NaN(), 1.0f, 1.0f, 1.0f},
    };
    for (const SCase& c : cases) {
        float e0, e1, e2;
        MP_CalcSPCompositeExponents(c.s, &e0, &e1, &e2);
        EXPECT_NEAR(e0, c.e0, 1e-5f) << c.s;
        EXPECT_NEAR(e1, c.e1, 1e-5f) << c.s;
        EXPECT_NEAR(e2, c.e2, 1e-5f) << c.s;
    }
}

TEST_F(PainterComposite, CurvesAndLuminanceTableAreIdentitiesAtNeutralValues)
{
    // Exponents this close to 1 must count as exactly 1. Computed as a power, 1.0005 would lower
    // entry 32768 by about 11, and the exact comparison below would fail.
    MP_CalcSPCompositeCurves(1.0005f, 0.9995f, 1.0f);
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 65536; i += 1)
            ASSERT_EQ(MP_SP_CompositeCurve[c][i], float(i));
    // Three different exponents show that each channel's curve is built from its own one.
    MP_CalcSPCompositeCurves(1.525f, 1.0f, 0.525f);
    EXPECT_NEAR(MP_SP_CompositeCurve[0][32768], 65535.0f * std::pow(32768.0f / 65535.0f, 1.525f), 0.01f);
    EXPECT_NEAR(MP_SP_CompositeCurve[2][16384], 65535.0f * std::pow(16384.0f / 65535.0f, 0.525f), 0.01f);
    EXPECT_EQ(MP_SP_CompositeCurve[1][1234], 65535.0f * std::pow(1234.0f / 65535.0f, 1.0f));

    // Building the table needs no image or mask here; the luminance of the layer passed in is
    // enough. Using layer 3 shows that the index is respected.
    SSePa_PainterData d;
    d.fComLuminance[3] = 1.0f;
    MP_CalcSPCompositeTable(&d, 3);
    for (int i = 0; i < 65536; ++i)
        ASSERT_EQ(MP_SP_CompositeLuminance[i], i);
    // lc 0.5: b = 1.5, exponent 1.5^4; lc 1.5: b = 0.5, exponent 0.51.
    const float cases[][2] = {{0.5f, 5.0625f}, {1.5f, 0.51f}, {0.0f, 1.9f * 1.9f * 1.9f * 1.9f}};
    for (const auto& c : cases) {
        d.fComLuminance[3] = c[0];
        MP_CalcSPCompositeTable(&d, 3);
        // Luminance 0 is raised to 0.1 first, giving the base 2 - 0.1 = 1.9. The exponent is
        // computed with pow here because the comparison is exact and the product in the table may
        // round differently.
        const float e = c[0] == 0.0f ? std::pow(2.0f - 0.1f, 4.0f) : c[1];
        EXPECT_EQ(MP_SP_CompositeLuminance[40000], int(65535.0f * std::pow(40000.0f / 65535.0f, e))) << c[0];
    }
}

TEST_F(PainterComposite, PixelColourAppliesContrastAndSaturationInFixedPoint)
{
    // The pixel function sends its input through the global temperature curves, so they must be
    // identities before the expected values below can hold.
    MP_CalcSPCompositeCurves(1.0f, 1.0f, 1.0f);
    struct SCase
    {
        int in[3];
        int K, Q;
        int out[3];
    };
    // K and Q are in 1024ths. Doubling the contrast of 40000 about mid-grey gives 47232, and the
    // mid-tone weight then mixes in 50 parts of the original to 974 of that: 48003968 >> 10 =
    // 46878. Q = -1024 removes the whole distance from the mean, which leaves grey.
    const SCase cases[] = {
        {{12345, 40000, 65535}, 1024, 0, {12345, 40000, 65535}},  // neutral
        {{0, 32768, 65535}, 2048, 0, {0, 32768, 65535}},          // ends and mid-grey stay
        // z = 1023 - (25536 >> 5) = 225, wt = 49: ((14464 + 32768) * 974 + 40000 * 50) >> 10
        {{40000, 40000, 40000}, 2048, 0, {46878, 46878, 46878}},
        // mean 26666: 40000 + 13334, 20000 - 6666
        {{40000, 20000, 20000}, 1024, 1024, {53334, 13334, 13334}},
        {{40000, 20000, 20000}, 1024, -1024, {26666, 26666, 26666}},
    };
    for (const SCase& c : cases) {
        int r, g, b;
        MP_CalcSPCompositePixelColor(c.in[0], c.in[1], c.in[2], c.K, c.Q, &r, &g, &b);
        EXPECT_EQ(r, c.out[0]);
        EXPECT_EQ(g, c.out[1]);
        EXPECT_EQ(b, c.out[2]);
    }
    // Both factors are piecewise linear in character, with the neutral value at 0.5 and different
    // slopes on each side: contrast runs from 204 through 1024 to 2048, saturation from -1024
    // through 0 to 2048.
    EXPECT_EQ(MP_CalcSPCompositeContrastFactor(0.5f), 1024);
    EXPECT_EQ(MP_CalcSPCompositeContrastFactor(0.0f), 204);
    EXPECT_EQ(MP_CalcSPCompositeContrastFactor(0.25f), 613);
    EXPECT_EQ(MP_CalcSPCompositeContrastFactor(1.0f), 2048);
    EXPECT_EQ(MP_CalcSPCompositeSaturationFactor(0.5f), 0);
    EXPECT_EQ(MP_CalcSPCompositeSaturationFactor(0.0f), -1024);
    EXPECT_EQ(MP_CalcSPCompositeSaturationFactor(1.0f), 2048);
}

TEST_F(PainterComposite, NeutralLayerPassesThePictureOneSixteenThousandthDarker)
{
    // Power-of-two sizes: u = x / W * w is exact, so every pixel takes its
    // picture pixel, weighted 16383 / 16384.
    SCompositeScene s(32, 16, 32, 16, 1);
    const CompositeImage out = s.Run();
    // At full mask and intensity the layer weight is (16384 x 65535) >> 16 = 16383, and the base
    // gets 16383 - 16383 = 0. The sum is still shifted by 14, so white 65535 comes out as 65531.
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], (s.picture[i] * 16383) >> 14) << i;
}

TEST_F(PainterComposite, ScrollAndTilingPlaceThePicture)
{
    struct SCase
    {
        const char* what;
        float scrollH;
        int tiling;
    };
    const SCase cases[] = {{"scroll H 1 without tiling", 1.0f, 0}, {"scroll H 1 with tiling", 1.0f, 1},
                           {"scroll H -1 without tiling", -1.0f, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        SCompositeScene s(32, 16, 32, 16, 3);
        // Kept because Run overwrites the image, and pixels outside the picture must hold their
        // old value.
        const CompositeImage before = s.image;
        s.d.fComScrollH[0] = c.scrollH;
        s.d.iComTiling[0] = c.tiling;
        const CompositeImage out = s.Run();
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x) {
                // u = (x / W - 0.5 * scroll) * w
                const int u = x - int(16.0f * c.scrollH);
                const size_t at = (size_t(y) * 32 + x) * 3;
                // Scroll 1 moves the picture right by half its width: columns 0 to 15 fall
                // outside, and column 16 shows picture column 0. With scroll -1 the right half
                // falls outside instead.
                const bool inside = u >= 0 && u <= 31;
                for (int n = 0; n < 3; ++n) {
                    int expected = before[at + n];
                    if (inside || c.tiling) {
                        // The remainder of a negative number is negative in C++, so 32 is added
                        // before the second remainder. Column 0 at scroll 1 gives u = -16 and so
                        // picture column 16.
                        const int pu = (u % 32 + 32) % 32;
                        expected = (s.picture[(size_t(y) * 32 + pu) * 3 + n] * 16383) >> 14;
                    }
                    ASSERT_EQ(out[at + n], expected) << x << "," << y;
                }
            }
    }
}

TEST_F(PainterComposite, AutoAspectCountsOriginalSidesBelowTwoAsOne)
{
    std::vector<CompositeImage> results;
    // The first three pairs all count as 1:1 and so must match 500:500. On a 40 x 20 mask that is
    // a real mismatch of aspect, so the stretch is in effect while they are compared.
    const int sides[][2] = {{1, 1}, {0, 0}, {-7, 1}, {500, 500}};
    for (const auto& side : sides) {
        SCompositeScene s(40, 20, 40, 20, 5);
        s.d.iComAutoAspect[0] = 1;
        s.d.iComOriginalWidth[0] = side[0];
        s.d.iComOriginalHeight[0] = side[1];
        results.push_back(s.Run());
    }
    for (size_t i = 1; i < results.size(); ++i)
        EXPECT_EQ(results[i], results[0]) << i;
    // A picture as wide as the mask's aspect needs no stretch: t = 1.
    SCompositeScene plain(40, 20, 40, 20, 5);
    SCompositeScene matched(40, 20, 40, 20, 5);
    matched.d.iComAutoAspect[0] = 1;
    matched.d.iComOriginalWidth[0] = 400;
    matched.d.iComOriginalHeight[0] = 200;
    EXPECT_EQ(matched.Run(), plain.Run());
    // By now plain.image holds the output of the Run above, not the starting noise. The square
    // picture must differ from it, which shows that the auto aspect does something.
    EXPECT_NE(results[0], plain.image);
}

TEST_F(PainterComposite, ValuesOutsideTheirRangesAreClampedAndNaNIsNeutral)
{
    // Builds the same scene from the same seed each time, so two results can differ only through
    // what the callback sets. The callback runs last and can override the distortion and
    // temperature given here.
    auto run = [](void (*set)(SSePa_PainterData&)) {
        SCompositeScene s(33, 21, 30, 20, 9);
        s.d.fComDistortH[0] = 0.4f;
        s.d.fComTemperature[0] = 0.6f;
        set(s.d);
        return s.Run();
    };
    // Each pair sets a value outside its range and then the limit or neutral value expected in its
    // place: zoom stops at 1.5, luminance at 0.1, distortion and intensity at 1, while NaN becomes
    // the neutral value.
    EXPECT_EQ(run([](SSePa_PainterData& d) { d.fComZoom[0] = 7.0f; }),
              run([](SSePa_PainterData& d) { d.fComZoom[0] = 1.5f; }));
    EXPECT_EQ(run([](SSePa_PainterData& d) { d.fComZoom[0] = std::numeric_limits<float>::quiet_NaN(); }),
              run([](SSePa_PainterData& d) { d.fComZoom[0] = 1.0f; }));
    EXPECT_EQ(run([](SSePa_PainterData& d) { d.fComTemperature[0] = std::numeric_limits<float>::quiet_NaN(); }),
              run([](SSePa_PainterData& d) { d.fComTemperature[0] = 0.35f; }));
    EXPECT_EQ(run([](SSePa_PainterData& d) { d.fComLuminance[0] = -4.0f; }),
              run([](SSePa_PainterData& d) { d.fComLuminance[0] = 0.1f; }));
    EXPECT_EQ(run([](SSePa_PainterData& d) { d.fComDistortH[0] = std::numeric_limits<float>::infinity(); }),
              run([](SSePa_PainterData& d) { d.fComDistortH[0] = 1.0f; }));
    EXPECT_EQ(run([](SSePa_PainterData& d) { d.fComAspect[0] = std::numeric_limits<float>::quiet_NaN(); }),
              run([](SSePa_PainterData& d) { d.fComAspect[0] = 1.0f; }));
    EXPECT_EQ(run([](SSePa_PainterData& d) { d.fComIntensity[0] = 3.0f; }),
              run([](SSePa_PainterData& d) { d.fComIntensity[0] = 1.0f; }));
    // Shows that the aspect has a visible effect in this scene; without that, the NaN comparison
    // for the aspect would pass for the wrong reason.
    EXPECT_NE(run([](SSePa_PainterData& d) { d.fComAspect[0] = 1.9f; }),
              run([](SSePa_PainterData& d) { d.fComAspect[0] = 1.0f; }));
}

TEST_F(PainterComposite, ALayerWithoutItsPictureChangesNothing)
{
    SCompositeScene s(24, 18, 12, 9, 11);
    const CompositeImage before = s.image;
    s.d.pComImage[0] = nullptr;
    EXPECT_EQ(s.Run(), before);
    // and the mask step itself refuses it
    const std::vector<int> cols(24, 0), rows(18, 0);
    // Called directly, past the driver, so the mask step has to notice the null picture by itself.
    // Maps full of zeros are valid, since they all point at the first mask pixel.
    MP_CalcSPCompositeMask(&s.d, 0, 0, 0, 24, 18, cols.data(), rows.data());
    EXPECT_EQ(s.image, before);
}

TEST_F(PainterComposite, DistortionBendsTheImageAndRunsWithoutItWhenScratchIsRefused)
{
    // Returned by value, which hands the vectors over without copying their buffers, so the
    // pointers in the record still lead to the returned scene's own data.
    auto scene = [](float distort) {
        SCompositeScene s(48, 32, 24, 16, 13);
        s.d.fComDistortH[0] = distort;
        s.d.fComDistortV[0] = -distort;
        s.d.fComScrollH[0] = 1.0f;  // left half outside the picture: base colour only
        return s;
    };
    SCompositeScene plain = scene(0.0f);
    const CompositeImage before = plain.image;
    const CompositeImage undistorted = plain.Run();
    SCompositeScene bent = scene(1.0f);
    const CompositeImage distorted = bent.Run();
    EXPECT_NE(distorted, undistorted);
    // Outside the picture the pixel still takes the displaced base colour.
    bool leftChanged = false;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 20; ++x)
            for (int n = 0; n < 3; ++n) {
                const size_t at = (size_t(y) * 48 + x) * 3 + n;
                EXPECT_EQ(undistorted[at], before[at]);
                leftChanged = leftChanged || distorted[at] != before[at];
            }
    EXPECT_TRUE(leftChanged);

    // Scratch refused: the layer runs as if undistorted.
    SCompositeScene refused = scene(1.0f);
    std::vector<int> cols(48), rows(32);
    // The mask step is called without the driver, so the test has to prepare the maps and the
    // layer's table itself, in this order before the call.
    MP_CalcSPMaskMaps(&refused.d, cols.data(), rows.data());
    MP_CalcSPCompositeTable(&refused.d, 0);
    // Armed only now, so that the refusal hits an allocation inside the mask step and not one made
    // during the preparation. It is switched off again before the comparison.
    MP_SetAllocFailAt(1);
    MP_CalcSPCompositeMask(&refused.d, 0, 0, 0, 48, 32, cols.data(), rows.data());
    MP_SetAllocFailAt(0);
    EXPECT_EQ(refused.image, undistorted);
}

TEST_F(PainterComposite, LayerMethodBlendsTheMethodResultWithWeights16383)
{
    SCompositeScene s(16, 8, 16, 8, 15);
    const CompositeImage before = s.image;
    s.d.iComLayerFX[0] = 3;
    s.d.fComIntensity[0] = 0.7f;
    const CompositeImage out = s.Run();
    // The factor is 11468 after truncation, and (11468 x 65535) >> 16 gives W = 11467. The base
    // then gets 16383 - 11467 = 4916, so the two weights add up to 16383 and not 16384.
    const int W = (int(16384.0f * 0.7f) * 65535) >> 16;
    for (size_t p = 0; p < out.size() / 3; ++p) {
        float base[3], effect[3], R[3];
        for (int n = 0; n < 3; ++n) {
            base[n] = float(before[p * 3 + n]) / 65535.0f;
            effect[n] = float(s.picture[p * 3 + n]) / 65535.0f;
        }
        // The base goes in before the effect, and the order matters for methods that aren't
        // symmetric. The result is clamped to 0..1 before scaling, so the channel fits 16 bits.
        MP_calcLayerMethod(R, base, effect, 3);
        for (int n = 0; n < 3; ++n) {
            const float r = std::min(std::max(R[n], 0.0f), 1.0f);
            const int expected = (W * int(65535.0f * r) + (16383 - W) * before[p * 3 + n]) >> 14;
            ASSERT_EQ(out[p * 3 + n], expected) << p;
        }
    }
}

// The plain layer (no distortion, no layer method) restated pixel by pixel
// with the public sampler, grading and tables (the tables as the run left them).
CompositeImage CompositePlainReference(const SCompositeScene& s, const CompositeImage& before)
{
    // Takes the values as the engine reads them from the record, with limits already applied, so
    // the formulas below needn't repeat the clamps.
    const SSePa_CompositeValues val = MP_SPCompositeValues(&s.d, 0);
    std::vector<int> col(size_t(s.W)), row(size_t(s.H));
    MP_CalcSPMaskMaps(&s.d, col.data(), row.data());
    // The fifth power makes zoom steep: 1.1 becomes 1.61, so at aspect 1 the image spans about
    // 0.62 of the picture. The scroll offsets are multiplied by the same scale, which keeps a
    // given scroll at the same distance on the image whatever the zoom.
    const float z = std::pow(val.zoom, 5.0f), t = val.aspect;
    const float sx = t / z, ox = val.scrollH * sx / 2.0f, sy = 1.0f / (z * t), oy = val.scrollV * sy / 2.0f;
    const int K = MP_CalcSPCompositeContrastFactor(val.contrast);
    const int Q = MP_CalcSPCompositeSaturationFactor(val.saturation);
    const int k = int(16384.0f * val.intensity);
    CompositeImage out = before;
    for (int y = 0; y < s.H; ++y)
        for (int x = 0; x < s.W; ++x) {
            const int m = s.mask[size_t(row[y]) * size_t(s.w) + size_t(col[x])];
            // Scaling is done about the centre, by subtracting 0.5 and adding it back, so zooming
            // without scroll leaves the middle of the picture in place.
            const float u = ((float(x) / float(s.W) - 0.5f) * sx + 0.5f - ox) * float(s.w);
            const float v = ((float(y) / float(s.H) - 0.5f) * sy + 0.5f - oy) * float(s.h);
            const bool inside = u >= 0.0f && u <= float(s.w - 1) && v >= 0.0f && v <= float(s.h - 1);
            // Without tiling, a pixel outside the picture is left as it was. With tiling every
            // position is inside, because the sampler wraps around.
            if (m == 0 || (!val.tiling && !inside))
                continue;
            const MP_SamplerTaps taps = val.tiling ? MP_SamplerWrapTaps(u, v, s.w, s.h, 3)
                                                   : MP_SamplerClampTaps(u, v, s.w, s.h, 3);
            int g[3];
            MP_CalcSPCompositePixelColor(MP_SamplerChannel16(taps, s.picture.data(), 0),
                                         MP_SamplerChannel16(taps, s.picture.data(), 1),
                                         MP_SamplerChannel16(taps, s.picture.data(), 2), K, Q, &g[0], &g[1], &g[2]);
            const int W = (k * m) >> 16;
            unsigned short* c = out.data() + (size_t(y) * size_t(s.W) + size_t(x)) * 3;
            // The luminance table is applied last, to the graded colour, so each graded channel
            // must be a valid index from 0 to 65535. The tables are global: another layer's run in
            // between would spoil the comparison.
            for (int n = 0; n < 3; ++n)
                c[n] = (unsigned short)((c[n] * (16383 - W) + W * MP_SP_CompositeLuminance[g[n]]) >> 14);
        }
    return out;
}

TEST_F(PainterComposite, PlainLayerMatchesThePixelByPixelSampleAndGrading)
{
    // Rows longer than the blocks the layer works in; a picture of another
    // size, zoomed and scrolled; a noisy mask with holes; graded.
    for (int tiling : {1, 0}) {
        SCompositeScene s(300, 23, 61, 29, 31);
        // The noise is copied into the existing vector, not assigned from a new one, so the mask
        // pointer in the record keeps its target.
        const CompositeImage noise = CompositeNoise(s.mask.size(), 32);
        std::copy(noise.begin(), noise.end(), s.mask.begin());
        for (size_t i = 0; i < s.mask.size(); i += 9)
            s.mask[i] = 0;
        s.d.fComIntensity[0] = 0.8f;
        s.d.fComZoom[0] = 1.1f;
        s.d.fComScrollH[0] = 0.1f;
        s.d.fComScrollV[0] = -0.2f;
        s.d.iComTiling[0] = tiling;
        s.d.fComLuminance[0] = 1.2f;
        s.d.fComContrast[0] = 0.6f;
        s.d.fComSaturation[0] = 0.4f;
        s.d.fComTemperature[0] = 0.3f;
        const CompositeImage before = s.image;
        // Must come before the reference, which reads the tables this run leaves behind.
        const CompositeImage out = s.Run();
        EXPECT_NE(out, before) << tiling;
        EXPECT_EQ(out, CompositePlainReference(s, before)) << tiling;
    }
}

TEST_F(PainterComposite, OneThreeAndEightThreadsGiveTheSameBytes)
{
    std::vector<CompositeImage> results;
    for (int threads : {1, 3, 8}) {
        MP_InitThreadCount(threads);
        // The scene is rebuilt for each thread count, since a run changes its image. With 77 rows
        // and 131 columns, neither 3 nor 8 threads can get equal shares.
        SCompositeScene s(131, 77, 60, 41, 17);
        const CompositeImage noise = CompositeNoise(s.mask.size(), 18);
        std::copy(noise.begin(), noise.end(), s.mask.begin());
        s.d.fComZoom[0] = 1.2f;
        s.d.fComScrollV[0] = 0.3f;
        s.d.fComDistortH[0] = 0.5f;
        s.d.fComTemperature[0] = 0.1f;
        s.d.fComContrast[0] = 0.8f;
        s.d.fComSaturation[0] = 0.2f;
        s.d.fComLuminance[0] = 1.4f;
        s.d.iComTiling[0] = 1;
        // a second layer with a layer method
        s.d.pComMask[1] = s.mask.data();
        s.d.pComImage[1] = s.picture.data();
        s.d.iComActive[1] = 1;
        s.d.fComIntensity[1] = 0.5f;
        s.d.fComZoom[1] = 0.7f;
        s.d.fComAspect[1] = 0.4f;
        s.d.fComLuminance[1] = 0.6f;
        s.d.fComContrast[1] = 0.3f;
        s.d.fComSaturation[1] = 0.9f;
        s.d.fComTemperature[1] = 0.9f;
        s.d.iComLayerFX[1] = 10;
        results.push_back(s.Run());
    }
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(results[0], results[2]);
}

TEST_F(PainterComposite, TimingLinesNameTheLayerAndItsValues)
{
    SCompositeScene s(16, 8, 16, 8, 19);
    s.d.fComZoom[0] = 1.25f;
    // Debug output is turned on just for this run, and stdout is captured around it, so the timing
    // lines can be read back as text.
    MP_UI_SetDebugOutput(1);
    testing::internal::CaptureStdout();
    s.Run();
    const std::string out = testing::internal::GetCapturedStdout();
    MP_UI_SetDebugOutput(0);
    // The search text starts after the elapsed time, which changes from run to run. The zoom 1.25
    // is exact in binary, so it prints as 1.250000 with no rounding.
    EXPECT_NE(out.find("ms - Composite create table \r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("ms - Compositemask: 0 - Active: 1 - Scale:1.250000 - Scroll H:0.000000 V:0.000000 \r\n"),
              std::string::npos)
        << out;
}

} // namespace
