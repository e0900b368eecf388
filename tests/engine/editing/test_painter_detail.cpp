// Sharpen, Details, Details_Neg and Beauty of the selective painter.
#include "engine/editing/mp_painter_detail.h"
#include "engine/editing/mp_painter_effects.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "tests/support/test_images.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

using DetailImage = std::vector<unsigned short>;

// Fixture that puts process-wide settings back after each test. The engine is started once for the
// suite, but TearDown also runs when an ASSERT ends a test early, so a changed thread count or an
// armed allocation failure does not reach the next test.
class PainterDetail : public ::testing::Test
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

// A record over W x H images with a mask of the same size.
SSePa_PainterData DetailRecord(int W, int H, const DetailImage& reference, DetailImage& image, DetailImage& mask)
{
    SSePa_PainterData d;
    d.uiWidth = unsigned(W);
    d.uiHeight = unsigned(H);
    d.uiMaskWidth = unsigned(W);
    d.uiMaskHeight = unsigned(H);
    d.pReference = reference.data();
    // Source and result share one buffer, so the effects work in place and a test reads its result
    // from the image it passed in. The record holds raw pointers: the three vectors must outlive
    // it and must not be resized meanwhile.
    d.pSource = d.pResult = image.data();
    for (int id = 0; id < MP_SP_STD_LAYERS; ++id)
        d.pStdMask[id] = mask.data();
    return d;
}

void DetailLayer(SSePa_PainterData& d, int id, float intensity, int smart = 0)
{
    d.iStdActive[id] = 1;
    d.fStdIntensity[id] = intensity;
    d.iStdSmartMode[id] = smart;
}

// Column or row map for a mask of the image's own size. Tests that call an effect directly,
// without the driver, have to supply it.
std::vector<int> DetailIdentity(int n)
{
    std::vector<int> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v[size_t(i)] = i;
    return v;
}

// Sharpen of the centre pixel of a 3 x 3 image whose luminance map is given
// directly (the scratch buffer), fully painted at intensity a.
std::array<int, 3> SharpenCentre(const std::array<unsigned short, 9>& map, std::array<unsigned short, 3> pixel,
                                 float intensity, int smart, int px = 1, int py = 1)
{
    // The mask is fully painted. The other pixels hold 1000 and need not agree with the map, since
    // the map alone supplies the luminance.
    DetailImage image(27, 1000), mask(9, 65535), reference(27, 0);
    for (int n = 0; n < 3; ++n)
        image[size_t(py * 3 + px) * 3 + n] = pixel[size_t(n)];
    SSePa_PainterData d = DetailRecord(3, 3, reference, image, mask);
    DetailLayer(d, MP_SP_SHARPEN, intensity, smart);
    DetailImage scratch(27, 0);
    std::copy(map.begin(), map.end(), scratch.begin());
    const std::vector<int> maps = DetailIdentity(3);
    MP_CalcSPEffects_Sharpen(&d, MP_SP_SHARPEN, 0, 0, 3, 3, maps.data(), maps.data(), scratch.data(), smart);
    const size_t at = size_t(py * 3 + px) * 3;
    return {image[at], image[at + 1], image[at + 2]};
}

// The sharpen rule in single precision, for a = 1.
float SharpenFactor(int t, int lo, int hi)
{
    // The strength grows with the range and stops at 1.5, reached at a range of about 3277, a
    // twentieth of the 16-bit scale. A flat neighbourhood gives K = 0 and so a factor of 1.
    const float K = std::min(1.5f, float(hi - lo) * 0.00045777066f);
    // For t = 30000 in 0..65535 this is 30000 / (0.4578 * 65535) = 1, which is why the full range
    // keeps the pixel. A t of 0 would divide by zero, so a caller has to keep black luminance away
    // from this helper.
    const float ratio = float(t - (lo >> 1)) / ((float(t) / 65535.0f) * float((hi >> 1) - (lo >> 1) + 32768));
    const float g = (1.0f - K) + K * ratio;
    // The distance from 1 is widened by half. For 40000 in 20000..40000: ratio 30000 / 26104 =
    // 1.149, g = 1.224, factor 1.336. For 20000 in the same range: ratio 0.766, g = 0.649, factor
    // 0.474.
    return g + (g - 1.0f) * 0.5f;
}

TEST_F(PainterDetail, SharpenStretchesThePixelWithinItsNeighbourhoodRange)
{
    struct SCase
    {
        const char* what;
        int t, lo, hi;
        float approx;  // expected channel factor, 0 = unchanged
    };
    // Rows marked unchanged are compared exactly and skip SharpenFactor. The approximate factors
    // check the formula itself, so a mistake made in both the formula and the effect would still
    // show.
    const SCase cases[] = {
        {"flat area", 30000, 30000, 30000, 0.0f},
        {"full range keeps the pixel", 30000, 0, 65535, 1.0f},
        {"top of 20000..40000", 40000, 20000, 40000, 1.34f},
        {"bottom of 20000..40000", 20000, 20000, 40000, 0.47f},
        {"black luminance", 0, 0, 40000, 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::array<unsigned short, 9> map;
        map.fill((unsigned short)c.lo);
        map[4] = (unsigned short)c.t;
        map[8] = (unsigned short)c.hi;
        if (c.t == c.lo)
            map[0] = (unsigned short)c.hi;
        const std::array<unsigned short, 3> pixel = {30000, 20000, 10000};
        const std::array<int, 3> out = SharpenCentre(map, pixel, 1.0f, 0);
        for (int n = 0; n < 3; ++n) {
            if (c.approx == 0.0f) {
                EXPECT_EQ(out[size_t(n)], pixel[size_t(n)]);
                continue;
            }
            const float f = SharpenFactor(c.t, c.lo, c.hi);
            const float cn = float(pixel[size_t(n)]) / 65535.0f;
            const float J = std::min(std::max(cn * f, 0.0f), 1.0f);
            EXPECT_NEAR(out[size_t(n)], int(65535.0f * J), 1);
            EXPECT_NEAR(float(out[size_t(n)]) / float(pixel[size_t(n)]), c.approx, 0.01f);
        }
    }
}

// Smart mode takes d * sqrt(|d|) off the plain change d, so a larger change loses a larger share.
// With factor 1.336, blue 10000 reaches about 12600 instead of 13358 and loses 23% of its change;
// green 40000 reaches about 47350 instead of 53433 and loses 45%.
TEST_F(PainterDetail, SharpenSmartDampsLargeChanges)
{
    std::array<unsigned short, 9> map;
    map.fill(20000);
    map[4] = 40000;
    map[8] = 40000;
    const std::array<unsigned short, 3> pixel = {30000, 40000, 10000};
    const std::array<int, 3> plain = SharpenCentre(map, pixel, 1.0f, 0);
    const std::array<int, 3> smart = SharpenCentre(map, pixel, 1.0f, 1);
    for (int n = 0; n < 3; ++n) {
        const float cn = float(pixel[size_t(n)]) / 65535.0f;
        const float J = float(plain[size_t(n)]) / 65535.0f;
        const float d = std::min(std::max(cn * SharpenFactor(40000, 20000, 40000), 0.0f), 1.0f) - cn;
        EXPECT_NEAR(smart[size_t(n)], 65535.0f * ((cn + d) - d * std::sqrt(std::fabs(d))), 2.0f);
        EXPECT_LT(std::abs(smart[size_t(n)] - int(pixel[size_t(n)])), std::abs(int(65535.0f * J) - int(pixel[size_t(n)])));
    }
}

// The clamped window of pixel (0, 0) holds map entries 0, 1, 3 and 4, all 30000. The range is
// therefore 0 and the pixel must come back exactly.
TEST_F(PainterDetail, SharpenAtACornerUsesItsOwnRowAndColumn)
{
    // The corner's clamped neighbourhood is flat; the far row and column
    // (which a wrap would reach) are not.
    const std::array<unsigned short, 9> map = {30000, 30000, 65000, 30000, 30000, 65000, 1000, 1000, 1000};
    const std::array<unsigned short, 3> pixel = {30000, 30000, 30000};
    for (int corner = 0; corner < 1; ++corner) {
        const std::array<int, 3> out = SharpenCentre(map, pixel, 1.0f, 0, 0, 0);
        EXPECT_EQ(out[0], 30000);
        EXPECT_EQ(out[2], 30000);
    }
    // The opposite corner sees 65000 and 1000 and changes.
    const std::array<int, 3> far = SharpenCentre(map, {1000, 1000, 1000}, 1.0f, 0, 2, 2);
    // The window here is 30000, 65000, 1000 and 1000, with t at the minimum. SharpenFactor gives
    // ratio 0.506, g = 0.259 and a factor of -0.11, which the clamp turns into black.
    EXPECT_NE(far[0], 1000);
}

TEST_F(PainterDetail, SharpenThroughTheDriverLeavesAFlatImageAlone)
{
    const int W = 40, H = 30;
    // Unlike in SharpenCentre, the driver builds the luminance map here. A range of 0 means a
    // factor of 1, and 23456 has to survive the way through float and back without losing a unit.
    DetailImage image(size_t(W) * H * 3, 23456), mask(size_t(W) * H, 65535), reference(image);
    SSePa_PainterData d = DetailRecord(W, H, reference, image, mask);
    DetailLayer(d, MP_SP_SHARPEN, 1.0f);
    ASSERT_EQ(MP_UI_CalcSPEffects(&d, MP_SP_STANDARD), MP_SUCCESS);
    EXPECT_EQ(image, reference);
}

// ---- Details, Details_Neg, Beauty ----------------------------------------------------

TEST_F(PainterDetail, DetailEffectsAtZeroWeightOnlyScaleByTheMeanRatio)
{
    // k * m < 16384 gives a = 0: B = 1 and the pixel is scaled by M / (M + 0.001).
    const int ids[] = {MP_SP_DETAILS, MP_SP_DETAILS_NEG, MP_SP_BEAUTY};
    for (int id : ids) {
        SCOPED_TRACE(id);
        const int W = 8, H = 8;
        DetailImage image(size_t(W) * H * 3, 32768), mask(size_t(W) * H, 1000), reference(image);
        SSePa_PainterData d = DetailRecord(W, H, reference, image, mask);
        // k = trunc(16384 / 16384) = 1, so k * m = 1000 and a = 1000 >> 14 = 0. The intensity is
        // still above 0, without which the layer would not run.
        DetailLayer(d, id, 1.0f / 16384.0f);
        ASSERT_EQ(MP_UI_CalcSPEffects(&d, MP_SP_STANDARD), MP_SUCCESS);
        const float f = 32768.0f / 65535.0f;
        // The constants differ by effect and are repeated to the digit because the pixels are
        // compared exactly. 32768 ends near 32702.
        const float M = (f + f + f) * (id == MP_SP_DETAILS ? 0.33333f : 0.333333f);
        const float s = (f + f + f) * 0.33333f / (M + 0.001f);
        const int expected = int(65535.0f * (s * f));
        for (unsigned short v : image)
            ASSERT_EQ(v, expected);
        EXPECT_NEAR(float(expected) / 32768.0f, 0.998f, 0.0005f);
    }
}

TEST_F(PainterDetail, BlackStaysBlackUnderEveryDetailEffect)
{
    const int ids[] = {MP_SP_DETAILS, MP_SP_DETAILS_NEG, MP_SP_BEAUTY};
    for (int smart : {0, 1})
        for (int id : ids) {
            const int W = 12, H = 9;
            DetailImage image(size_t(W) * H * 3, 0), mask(size_t(W) * H, 65535), reference(image);
            // a bright surround, so the map is not black either
            for (size_t i = 0; i < 3 * 12; ++i)
                image[i] = 60000;
            DetailImage before = image;
            SSePa_PainterData d = DetailRecord(W, H, reference, image, mask);
            DetailLayer(d, id, 1.0f, smart);
            ASSERT_EQ(MP_UI_CalcSPEffects(&d, MP_SP_STANDARD), MP_SUCCESS);
            // The check starts after the bright row. By the rule in DetailsByHand a black channel
            // is lifted to 1 / 65535, B stays near 1 and s is about 0.015, so the result is below
            // one unit and truncates to 0.
            for (size_t i = 3 * 12; i < image.size(); ++i)
                ASSERT_EQ(image[i], 0) << "id " << id << " smart " << smart << " at " << i;
        }
}

// Details by hand for one pixel whose blurred surroundings are Lb.
std::array<int, 3> DetailsByHand(std::array<int, 3> C, int Lb, float a)
{
    float f[3];
    for (int n = 0; n < 3; ++n)
        f[n] = std::max(float(C[size_t(n)]) / 65535.0f, 1.0f / 65535.0f);
    const float M = (f[0] + f[1] + f[2]) * 0.33333f;
    // The 0.001 keeps the division defined over a black surround. For a mean of 30000 over 20000:
    // M = 0.458, u = 3.27, e = 1.50.
    const float u = 1.0f / (float(Lb) / 65535.0f + 0.001f);
    const float e = u * M;
    // The gain is applied in two passes: P blends 1 and e by the weight a, and G repeats the blend
    // on P. At a = 0 both are 1; with e = 1.50 and a = 0.8, P = 1.40 and G = 2.61.
    const float P = 1.0f - a + e * a;
    const float G = P * (1.0f - a + P * e * a);
    const float v = std::min(G * M, 1.0f);
    // A shrinks as the gain moves the mean further, here to 0.458, and so holds back large jumps.
    // q is 1 at a mean of 0.5 and 0 at both ends, so B stays near 1 in deep shadows and
    // highlights. Here B = 1.73.
    const float A = 1.0f - std::fabs(M - v);
    const float q = 1.0f - 4.0f * (0.5f - M) * (0.5f - M);
    const float B = 1.0f - q + (1.0f - A + A * G) * q;
    float x[3];
    for (int n = 0; n < 3; ++n)
        x[n] = std::min(std::max(B * f[n], 0.0f), 1.0f);
    // The clipped channels only supply the mean; the scale s then multiplies the original
    // channels, which keeps their ratios up to the last clamp. For 40000, 30000, 20000 s is 1.69:
    // red clips at 65535 and green lands near 50600.
    const float s = (x[0] + x[1] + x[2]) * 0.33333f / (M + 0.001f);
    std::array<int, 3> out;
    for (int n = 0; n < 3; ++n)
        out[size_t(n)] = int(65535.0f * std::min(std::max(s * f[n], 0.0f), 1.0f));
    return out;
}

TEST_F(PainterDetail, DetailsRaisesAPixelAgainstItsSurroundingsByTheRule)
{
    // One pixel, the surroundings given directly as the blurred map.
    DetailImage image = {40000, 30000, 20000}, mask = {65535}, reference(image);
    SSePa_PainterData d = DetailRecord(1, 1, reference, image, mask);
    DetailLayer(d, MP_SP_DETAILS, 0.8f);
    DetailImage scratch = {20000, 0, 0};
    const int maps[1] = {0};
    MP_CalcSPEffects_Details(&d, MP_SP_DETAILS, 0, 0, 1, 1, maps, maps, scratch.data(), 0);
    // The weight goes through the integer steps first: (13107 * 65535) >> 14 = 52427, so a is
    // 0.79998 and not exactly 0.8.
    const float a = float((int(16384.0f * 0.8f) * 65535) >> 14) / 65535.0f;
    const std::array<int, 3> expected = DetailsByHand({40000, 30000, 20000}, 20000, a);
    EXPECT_EQ(image[0], expected[0]);
    EXPECT_EQ(image[1], expected[1]);
    EXPECT_EQ(image[2], expected[2]);
    EXPECT_GT(image[0], 40000);  // brighter than its surroundings: lifted
}

// 0.75 * 2 / 3 = 0.5, so the two layers must agree byte for byte, plain and smart. The comparison
// with the original rules out that both did nothing.
TEST_F(PainterDetail, BeautyEqualsDetailsNegAtTwoThirdsOfTheIntensity)
{
    const int W = 64, H = 48;
    const DetailImage original = TestImages::SeededValues(size_t(W) * H * 3, 5, 2000, 60000);
    DetailImage mask = TestImages::SeededValues(size_t(W) * H, 6);
    for (int smart : {0, 1}) {
        DetailImage beauty = original, neg = original;
        SSePa_PainterData b = DetailRecord(W, H, original, beauty, mask);
        DetailLayer(b, MP_SP_BEAUTY, 0.75f, smart);
        SSePa_PainterData n = DetailRecord(W, H, original, neg, mask);
        DetailLayer(n, MP_SP_DETAILS_NEG, 0.5f, smart);
        ASSERT_EQ(MP_UI_CalcSPEffects(&b, MP_SP_STANDARD), MP_SUCCESS);
        ASSERT_EQ(MP_UI_CalcSPEffects(&n, MP_SP_STANDARD), MP_SUCCESS);
        EXPECT_EQ(beauty, neg);
        EXPECT_NE(beauty, original);
    }
}

TEST_F(PainterDetail, EachDetailEffectRebuildsItsMapFromTheImageBeforeIt)
{
    const int W = 70, H = 50;
    const DetailImage original = TestImages::SeededValues(size_t(W) * H * 3, 7, 1000, 64000);
    DetailImage mask = TestImages::SeededValues(size_t(W) * H, 8);
    // Driver order: Beauty, ..., Details, Details_Neg.
    const int ids[] = {MP_SP_BEAUTY, MP_SP_DETAILS, MP_SP_DETAILS_NEG};
    DetailImage chained = original;
    for (int id : ids) {
        SSePa_PainterData d = DetailRecord(W, H, original, chained, mask);
        DetailLayer(d, id, 0.9f);
        ASSERT_EQ(MP_UI_CalcSPEffects(&d, MP_SP_STANDARD), MP_SUCCESS);
    }
    DetailImage together = original;
    // The loop above made three calls, each starting from the output of the one before. One call
    // with all three layers must match it; a luminance map built once and shared between the
    // layers would show as a difference.
    SSePa_PainterData d = DetailRecord(W, H, original, together, mask);
    for (int id : ids)
        DetailLayer(d, id, 0.9f);
    ASSERT_EQ(MP_UI_CalcSPEffects(&d, MP_SP_STANDARD), MP_SUCCESS);
    EXPECT_EQ(together, chained);
}

TEST_F(PainterDetail, AStrokeGivesTheRegionTheBytesOfAWholeImageRun)
{
    // The map is built over the region and its margin only; every region
    // pixel must read the values a whole-image run reads.
    const int W = 160, H = 120;
    const DetailImage original = TestImages::SeededValues(size_t(W) * H * 3, 9, 1000, 64000);
    DetailImage mask = TestImages::SeededValues(size_t(W) * H, 10);
    const int ids[] = {MP_SP_SHARPEN, MP_SP_DETAILS, MP_SP_DETAILS_NEG, MP_SP_BEAUTY};
    for (int id : ids) {
        SCOPED_TRACE(id);
        DetailImage whole = original;
        SSePa_PainterData a = DetailRecord(W, H, original, whole, mask);
        DetailLayer(a, id, 1.0f, id == MP_SP_DETAILS);
        ASSERT_EQ(MP_UI_CalcSPEffects(&a, MP_SP_STANDARD), MP_SUCCESS);
        for (const std::array<int, 2> centre : {std::array<int, 2>{80, 60}, std::array<int, 2>{0, 0},
                                                std::array<int, 2>{159, 119}}) {
            DetailImage stroke = original;
            SSePa_PainterData b = DetailRecord(W, H, original, stroke, mask);
            DetailLayer(b, id, 1.0f, id == MP_SP_DETAILS);
            b.iAreaX = centre[0];
            b.iAreaY = centre[1];
            b.fAreaScale = 20.0f / 707.0f;
            int x0, y0, x1, y1;
            ASSERT_TRUE(MP_CalcSPUpdateRegion(&b, false, &x0, &y0, &x1, &y1));
            ASSERT_EQ(MP_UI_CalcSPEffects(&b, MP_SP_STANDARD), MP_SUCCESS);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
                    // The region is half-open, so column x1 and row y1 already count as outside.
                    // There the stroke must keep the original values, though the effect works in
                    // place.
                    const DetailImage& expected = inside ? whole : original;
                    const size_t at = (size_t(y) * W + x) * 3;
                    for (int n = 0; n < 3; ++n)
                        ASSERT_EQ(stroke[at + n], expected[at + n]) << x << "," << y << " centre " << centre[0];
                }
        }
    }
}

// Fails the first to the eighth allocation request in turn. The call may report the failure with
// the image untouched or still finish with the full result; a partly processed image is what the
// test excludes.
TEST_F(PainterDetail, EveryRefusedRequestLeavesTheImageOrGivesTheWholeResult)
{
    const int W = 48, H = 36;
    const DetailImage original = TestImages::SeededValues(size_t(W) * H * 3, 15, 1000, 64000);
    DetailImage mask(size_t(W) * H, 65535);
    DetailImage full = original;
    SSePa_PainterData a = DetailRecord(W, H, original, full, mask);
    DetailLayer(a, MP_SP_DETAILS, 1.0f);
    ASSERT_EQ(MP_UI_CalcSPEffects(&a, MP_SP_STANDARD), MP_SUCCESS);
    ASSERT_NE(full, original);
    for (int n = 1; n <= 8; ++n) {
        DetailImage image = original;
        SSePa_PainterData d = DetailRecord(W, H, original, image, mask);
        DetailLayer(d, MP_SP_DETAILS, 1.0f);
        MP_SetAllocFailAt(n);
        const int rc = MP_UI_CalcSPEffects(&d, MP_SP_STANDARD);
        MP_SetAllocFailAt(0);
        ASSERT_TRUE(rc == MP_SUCCESS || rc == MP_OUTOFMEMORY) << n;
        EXPECT_TRUE((rc == MP_OUTOFMEMORY && image == original) || (rc == MP_SUCCESS && image == full)) << n;
    }
}

TEST_F(PainterDetail, OneThreeAndEightThreadsGiveTheSameBytes)
{
    const int W = 211, H = 157;
    const DetailImage original = TestImages::SeededValues(size_t(W) * H * 3, 11, 500, 65000);
    DetailImage mask = TestImages::SeededValues(size_t(W) * H, 12);
    std::vector<DetailImage> results;
    for (int threads : {1, 3, 8}) {
        MP_InitThreadCount(threads);
        DetailImage image = original;
        SSePa_PainterData d = DetailRecord(W, H, original, image, mask);
        const int ids[] = {MP_SP_SHARPEN, MP_SP_DETAILS, MP_SP_DETAILS_NEG, MP_SP_BEAUTY};
        // Intensities run from 0.6 to 0.9, with smart mode on the second and fourth layer, so one
        // call covers both modes and several map rebuilds.
        for (int i = 0; i < 4; ++i)
            DetailLayer(d, ids[i], 0.6f + 0.1f * float(i), i % 2);
        ASSERT_EQ(MP_UI_CalcSPEffects(&d, MP_SP_STANDARD), MP_SUCCESS);
        results.push_back(image);
    }
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(results[0], results[2]);
    EXPECT_NE(results[0], original);
}

TEST_F(PainterDetail, LuminanceMapIsTheScaledChannelSumOverTheGrownRegion)
{
    const int W = 9, H = 7;
    DetailImage image = TestImages::SeededValues(size_t(W) * H * 3, 13), mask(size_t(W) * H, 0), reference(image);
    SSePa_PainterData d = DetailRecord(W, H, reference, image, mask);
    // The value 7 marks entries that must not be written. Columns 3..4 and rows 2..3 grow by 1 to
    // columns 2..5 and rows 1..4. The mask is 0 and no layer is on, so the map depends on neither.
    DetailImage map(size_t(W) * H, 7);
    MP_CalcSPLuminanceMap(&d, map.data(), 3, 2, 5, 4, 1);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const size_t at = size_t(y) * W + x;
            const bool built = x >= 2 && x < 6 && y >= 1 && y < 5;
            // 5461 / 16384 is just under a third: white gives (196605 * 5461) >> 14 = 65531, and
            // the product still fits a signed 32-bit integer.
            const int sum = image[at * 3] + image[at * 3 + 1] + image[at * 3 + 2];
            EXPECT_EQ(map[at], built ? (sum * 5461) >> 14 : 7) << x << "," << y;
        }
    EXPECT_EQ(MP_CalcSPDetailMapRadius(100, 80), 3);
    EXPECT_EQ(MP_CalcSPDetailMapRadius(6000, 4000), 120);
}

} // namespace
