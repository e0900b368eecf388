/*
 * Checks whole-image helpers on 16-bit RGB buffers: blending, mirroring, copying, format
 * expansion, luminance statistics, border colour, warping and spline tables. Many of the helpers
 * split an image into bands for several threads, so tests repeat a call with different thread
 * counts and compare it with a direct calculation, a single-threaded result or fixed numbers.
 * Thread count, luminance weights and the abort flag are engine-wide state that tests change
 * freely, which is why the fixture sets them again around each test. Null input and sizes too
 * small to sample are checked for their fallback results.
 */
#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

typedef std::vector<unsigned short> UtilitiesImage;

// The generator's sequence is fixed by the C++ standard, so a seed names the same picture on every
// platform. Values cover the full 16-bit range.
UtilitiesImage RandomImage(int w, int h, unsigned seed)
{
    std::mt19937 rng(seed);
    UtilitiesImage img(size_t(w) * h * 3);
    for (auto& v : img)
        v = static_cast<unsigned short>(rng() & 0xFFFF);
    return img;
}

// The weights sum to 1 and differ from each other, so exchanged channels would change a luminance.
class Utilities : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MP_InitSettings(8, 0, 0);
        MP_UI_SetLuminanceWeights(0.2f, 0.7f, 0.1f);
    }
    // Runs even when an ASSERT ends a test early, so a raised abort flag or an odd thread count
    // does not reach the next test.
    void TearDown() override
    {
        MP_UI_SetCalcAbort(0);
        MP_InitThreadCount(8);
    }
};

TEST_F(Utilities, BlendAmountsAreTheSameForOneAndSixteenThreads)
{
    struct Case { float amount; unsigned short base, image, expected; };
    // The result is base + (image - base) * amount, clamped to 16 bits and cut to an integer. The
    // first rows fit an amount cut to steps of 1/8192: 0.3 becomes 2457/8192, and 65535 * 2457 /
    // 8192 = 19655.7 gives 19655. Amounts above 1 extrapolate: 10000 + 2 * 30000 = 70000 is held
    // at 65535, and 40000 - 2 * 30000 at 0.
    const Case cases[] = {
        {0.3f, 0, 65535, 19655},
        {0.3f, 65535, 0, 45879},
        {1.5f, 20000, 30000, 35000},
        {1.0f, 1234, 54321, 54321},
        {0.0f, 1234, 54321, 1234},
        {0.5f, 0, 65535, 32767},
        {2.0f, 10000, 30000, 50000},
        {2.0f, 10000, 40000, 65535},
        {2.0f, 40000, 10000, 0},
    };
    // 53 rows do not divide evenly among 16 threads, so a row lost or blended twice at a band edge
    // would show.
    const int w = 37, h = 53;
    for (int threads : {1, 16}) {
        MP_InitThreadCount(threads);
        for (const Case& c : cases) {
            const UtilitiesImage base(size_t(w) * h * 3, c.base);
            UtilitiesImage img(size_t(w) * h * 3, c.image);
            MP_MT_BlendRGB48(base.data(), img.data(), w, h, c.amount);
            for (size_t i = 0; i < img.size(); ++i)
                ASSERT_EQ(img[i], c.expected) << "amount " << c.amount << " threads " << threads << " at " << i;
        }
    }
}

TEST_F(Utilities, MirrorAndFlip)
{
    // Both sides are odd, so column 3 and row 2 are their own mirror images and must stay in
    // place. Pixels move as whole triples; the channel order is kept.
    const int w = 7, h = 5;
    const UtilitiesImage src = RandomImage(w, h, 1);
    UtilitiesImage img = src;
    MP_MT_MirrorHorizontalRGB48(img.data(), w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(img[(size_t(y) * w + x) * 3 + c], src[(size_t(y) * w + (w - 1 - x)) * 3 + c]);
    MP_MT_MirrorHorizontalRGB48(img.data(), w, h);
    EXPECT_EQ(img, src);

    MP_MT_FlipVerticalRGB48(img.data(), w, h);
    for (int y = 0; y < h; ++y)
        for (int i = 0; i < w * 3; ++i)
            ASSERT_EQ(img[size_t(y) * w * 3 + i], src[size_t(h - 1 - y) * w * 3 + i]);
    MP_MT_FlipVerticalRGB48(img.data(), w, h);
    EXPECT_EQ(img, src);

    // width 1 and height 1 stay as they are
    UtilitiesImage column = RandomImage(1, 9, 2), row = RandomImage(9, 1, 3);
    const UtilitiesImage column0 = column, row0 = row;
    MP_MT_MirrorHorizontalRGB48(column.data(), 1, 9);
    MP_MT_FlipVerticalRGB48(row.data(), 9, 1);
    EXPECT_EQ(column, column0);
    EXPECT_EQ(row, row0);
}

TEST_F(Utilities, MirrorTwiceIsIdentityOnLargeImagesForAnyThreadCount)
{
    const int w = 1001, h = 777;
    const UtilitiesImage src = RandomImage(w, h, 4);
    // 777 rows leave a remainder for 16 threads, so uneven bands are covered as well as a single
    // one.
    for (int threads : {1, 3, 16}) {
        MP_InitThreadCount(threads);
        UtilitiesImage img = src;
        MP_MT_MirrorHorizontalRGB48(img.data(), w, h);
        // Without this check a mirror that did nothing would also pass the double mirror below.
        EXPECT_NE(img, src);
        MP_MT_MirrorHorizontalRGB48(img.data(), w, h);
        EXPECT_EQ(img, src);
        MP_MT_FlipVerticalRGB48(img.data(), w, h);
        MP_MT_FlipVerticalRGB48(img.data(), w, h);
        EXPECT_EQ(img, src);
    }
}

TEST_F(Utilities, AbortLeavesMirrorAndFlipUntouched)
{
    const UtilitiesImage src = RandomImage(20, 20, 5);
    UtilitiesImage img = src;
    // The flag is raised before the calls, so both must return without moving a pixel. It is
    // cleared by hand here because the engine keeps it until told otherwise.
    MP_UI_SetCalcAbort(1);
    MP_MT_MirrorHorizontalRGB48(img.data(), 20, 20);
    MP_MT_FlipVerticalRGB48(img.data(), 20, 20);
    MP_UI_SetCalcAbort(0);
    EXPECT_EQ(img, src);
}

TEST_F(Utilities, CopyAndGreyExpansion)
{
    const int w = 300, h = 211;
    const UtilitiesImage src = RandomImage(w, h, 6);
    UtilitiesImage dst(src.size(), 0);
    MP_MT_CopyRGB48(src.data(), dst.data(), w, h);
    EXPECT_EQ(dst, src);

    std::vector<unsigned short> grey(size_t(w) * h);
    // The product passes 65535 and wraps in the cast, which is harmless because the expected
    // values are read back from this same array.
    for (size_t i = 0; i < grey.size(); ++i)
        grey[i] = static_cast<unsigned short>(i * 7);
    MP_MT_Grey16ToRGB48(grey.data(), dst.data(), w, h);
    for (size_t i = 0; i < grey.size(); ++i)
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(dst[3 * i + c], grey[i]);
    MP_MT_Grey16ToRGB48(nullptr, dst.data(), w, h);  // nothing happens
    MP_MT_Grey16ToRGB48(grey.data(), nullptr, w, h);
}

TEST_F(Utilities, SignedMapsRoundTripThroughOffsetChannels)
{
    const int w = 257, h = 131;
    std::vector<short> map(size_t(w) * h);
    // The limits and the values around zero, where a wrong offset or sign shows first: -32768 must
    // become 0, 0 become 32768 and 32767 become 65535.
    const short ends[] = {-32768, -1, 0, 1, 32767};
    // 37 is odd, so the products modulo 65536 do not repeat within the map's 33667 entries, which
    // therefore spread over the whole signed range.
    for (size_t i = 0; i < map.size(); ++i)
        map[i] = i < 5 ? ends[i] : static_cast<short>(int(i * 37 % 65536) - 32768);
    UtilitiesImage rgb(map.size() * 3, 7);
    MP_MT_Signed16ToRGB48(map.data(), rgb.data(), w, h);
    for (size_t i = 0; i < map.size(); ++i)
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(rgb[3 * i + c], map[i] + 32768) << i;

    // Only the first channel comes back.
    for (size_t i = 0; i < map.size(); ++i)
        rgb[3 * i + 1] = rgb[3 * i + 2] = 12345;
    // Had the second or third channel been read, 12345 would come back as 12345 - 32768 = -20423.
    std::vector<short> back(map.size(), 99);
    MP_MT_RGB48ToSigned16(rgb.data(), back.data(), w, h);
    EXPECT_EQ(back, map);
    MP_MT_Signed16ToRGB48(nullptr, rgb.data(), w, h);  // nothing happens
    MP_MT_RGB48ToSigned16(rgb.data(), nullptr, w, h);
}

TEST_F(Utilities, BandedMeansEqualSingleThreadedOnes)
{
    float lr, lg, lb;
    MP_GetLuminanceWeights(&lr, &lg, &lb);
    // Widths on both sides of 30000, and images with fewer rows than the 5 or 16 threads.
    const int sizes[][2] = {{640, 480}, {30001, 3}, {29999, 2}, {1, 1}};
    for (const auto& s : sizes) {
        const UtilitiesImage img = RandomImage(s[0], s[1], unsigned(s[0]));
        const float single = MP_CalcMeanLuminance(float(s[0]), float(s[1]), img.data());
        for (int threads : {1, 5, 16}) {
            MP_InitThreadCount(threads);
            // Adding in bands changes the order of float additions and so their rounding, hence a
            // small tolerance instead of equality.
            EXPECT_NEAR(MP_MT_CalcMeanLuminance(float(s[0]), float(s[1]), img.data()), single, 1e-5)
                << s[0] << "x" << s[1] << " threads " << threads;
        }
        // reference in double precision
        double sum = 0;
        // Uses the weights read back from the engine, so the reference follows whatever the
        // fixture has set.
        for (size_t i = 0; i < img.size(); i += 3)
            sum += img[i] * double(lr) + img[i + 1] * double(lg) + img[i + 2] * double(lb);
        EXPECT_NEAR(single, sum / 65535.0 / (double(s[0]) * s[1]), 1e-4);
    }
}

TEST_F(Utilities, WideImageMeanDoesNotStall)
{
    // 30000 x 600 pixels of 65535: a plain float total would stop growing
    const int w = 30000, h = 600;
    const UtilitiesImage img(size_t(w) * h * 3, 65535);
    // Weights of 1, 1, 1 must still give 1.0 for white, so it is their ratio that counts, not
    // their sum.
    MP_UI_SetLuminanceWeights(1.0f, 1.0f, 1.0f);
    EXPECT_NEAR(MP_CalcMeanLuminance(float(w), float(h), img.data()), 1.0f, 1e-4);
    // One thread gives the longest running total, the hardest case for the threaded versions.
    MP_InitThreadCount(1);
    EXPECT_NEAR(MP_MT_CalcMeanLuminance(float(w), float(h), img.data()), 1.0f, 1e-4);
    float l, r, g, b;
    MP_MT_CalcMeanLuminanceRGB(float(w), float(h), img.data(), &l, &r, &g, &b);
    EXPECT_NEAR(l, 1.0f, 1e-4);
    EXPECT_NEAR(r, 1.0f, 1e-4);
}

TEST_F(Utilities, MeansOfUniformImages)
{
    const unsigned short v = 40000;
    for (int w : {100, 30000}) {
        const UtilitiesImage img(size_t(w) * 4 * 3, v);
        const float expected = v / 65535.0f;
        EXPECT_NEAR(MP_CalcMeanLuminance(float(w), 4.0f, img.data()), expected, 1e-5);
        EXPECT_NEAR(MP_MT_CalcMeanLuminance(float(w), 4.0f, img.data()), expected, 1e-5);
        float l, r, g, b;
        EXPECT_EQ(MP_MT_CalcMeanLuminanceRGB(float(w), 4.0f, img.data(), &l, &r, &g, &b), 1);
        EXPECT_NEAR(l, expected, 1e-5);
        EXPECT_NEAR(r, expected, 1e-5);
        EXPECT_NEAR(g, expected, 1e-5);
        EXPECT_NEAR(b, expected, 1e-5);
    }
    // distinct channels
    UtilitiesImage img(size_t(64) * 64 * 3);
    // Each channel has its own level, so a mix-up is visible. Luminance is 0.2 * 1 + 0.7 * 0 + 0.1
    // * 0.5, about 0.25.
    for (size_t i = 0; i < img.size(); i += 3) {
        img[i] = 65535;
        img[i + 1] = 0;
        img[i + 2] = 32768;
    }
    float l, r, g, b;
    MP_MT_CalcMeanLuminanceRGB(64.0f, 64.0f, img.data(), &l, &r, &g, &b);
    EXPECT_NEAR(r, 1.0f, 1e-5);
    EXPECT_EQ(g, 0.0f);
    EXPECT_NEAR(b, 32768 / 65535.0f, 1e-5);
    EXPECT_NEAR(l, 0.2f + 0.1f * 32768 / 65535.0f, 1e-5);
    // A missing image still returns 1 and sets the requested means to 0. The null green and blue
    // pointers show that outputs may be left out.
    EXPECT_EQ(MP_MT_CalcMeanLuminanceRGB(64.0f, 64.0f, nullptr, &l, &r, nullptr, nullptr), 1);
    EXPECT_EQ(l, 0.0f);
    EXPECT_EQ(MP_CalcMeanLuminance(64.0f, 64.0f, nullptr), 0.0f);
    EXPECT_EQ(MP_MT_CalcMeanLuminance(64.0f, 64.0f, nullptr), 0.0f);
}

TEST_F(Utilities, LuminanceExtrema)
{
    // 400000 x 3 has enough pixels for many bands but only three rows to share among them; 100 x
    // 1000 is small enough to stay in one band.
    const int sizes[][2] = {{100, 1000}, {2000, 1000}, {400000, 3}, {3, 3}};
    for (const auto& s : sizes) {
        const UtilitiesImage img = RandomImage(s[0], s[1], unsigned(s[1]));
        float mn, mx;
        MP_CalcLuminanceMinMax(float(s[0]), float(s[1]), img.data(), &mn, &mx);
        for (int threads : {1, 8, 16}) {
            MP_InitThreadCount(threads);
            float bmn, bmx;
            MP_MT_CalcLuminanceMinMax(float(s[0]), float(s[1]), img.data(), &bmn, &bmx);
            // Exact equality is right here: unlike a sum, a minimum or maximum does not depend on
            // the order of the bands.
            EXPECT_EQ(bmn, mn) << s[0] << "x" << s[1] << " threads " << threads;
            EXPECT_EQ(bmx, mx) << s[0] << "x" << s[1] << " threads " << threads;
        }
    }
    // black and white pixels give 0 and the 14-bit weight sum
    UtilitiesImage bw(size_t(10) * 10 * 3, 0);
    // Index 150 is pixel 50, the first pixel of row 5, made white.
    for (int i = 0; i < 3; ++i)
        bw[150 + i] = 65535;
    float mn, mx;
    MP_MT_CalcLuminanceMinMax(10.0f, 10.0f, bw.data(), &mn, &mx);
    EXPECT_EQ(mn, 0.0f);
    // Each weight is cut to 14 bits separately: 3276 + 11468 + 1638 = 16382, not 16384. The
    // divisor is 65535 * 16384, so white comes out near 0.99988 rather than 1.
    const int wsum = int(0.2f * 16384.0f) + int(0.7f * 16384.0f) + int(0.1f * 16384.0f);
    EXPECT_FLOAT_EQ(mx, float(65535LL * wsum) / 1073725440.0f);
    // no pixel: minimum just above 2, maximum 0
    MP_CalcLuminanceMinMax(0.0f, 10.0f, bw.data(), &mn, &mx);
    // The search starts its minimum at the largest int, and with no pixel to lower it the scaled
    // start value, about 2.00003, is returned. A caller can tell it from a real luminance because
    // it is above 1. A null image below gives the same pair.
    EXPECT_FLOAT_EQ(mn, 2147483647.0f / 1073725440.0f);
    EXPECT_EQ(mx, 0.0f);
    MP_MT_CalcLuminanceMinMax(10.0f, 10.0f, nullptr, &mn, &mx);
    EXPECT_FLOAT_EQ(mn, 2147483647.0f / 1073725440.0f);
    EXPECT_EQ(mx, 0.0f);
}

TEST_F(Utilities, AverageLuminance)
{
    MP_UI_SetLuminanceWeights(1.0f, 1.0f, 1.0f);
    const UtilitiesImage img(size_t(9) * 9 * 3, 30000);
    // 3 x 3 samples divided by 2 x 2: above 1 before the clamp
    EXPECT_EQ(MP_UI_GetAverageLuminance(9.0f, 9.0f, img.data()), 1.0f);
    const UtilitiesImage big(size_t(64) * 64 * 3, 30000);
    // With 64 pixels a side, samples and divisor agree at 16 per axis. The factor 255 / 256 fits
    // three equal weights of 85 / 256, a third cut to 8 bits.
    EXPECT_NEAR(MP_UI_GetAverageLuminance(64.0f, 64.0f, big.data()), 30000 * 255 / 256 / 65536.0f, 2e-4);
    // narrower or lower than 4 pixels: neutral instead of a division by zero
    EXPECT_EQ(MP_UI_GetAverageLuminance(3.0f, 9.0f, img.data()), 0.5f);
    EXPECT_EQ(MP_UI_GetAverageLuminance(9.0f, 2.0f, img.data()), 0.5f);
    // A missing image gives 0, not the neutral 0.5 of a small one.
    EXPECT_EQ(MP_UI_GetAverageLuminance(9.0f, 9.0f, nullptr), 0.0f);
}

// Small images get fewer bands; the count never exceeds the thread count,
// and the extrema never more than 64 (one result slot per band).
TEST_F(Utilities, BandCountRules)
{
    struct Case { long long pixels; int threads; int copy, expansion, extrema; };
    // The rows come in pairs around each threshold: 124999 pixels get 4 copy bands, 125000 get 8.
    // With 3 threads, 200000 pixels are cut to 3 copy bands but keep their 2 extrema bands, as the
    // thread count is a ceiling, not a target.
    const Case cases[] = {
        {1, 16, 2, 8, 1},
        {59999, 16, 2, 8, 1},
        {60000, 16, 4, 8, 1},
        {124999, 16, 4, 8, 1},
        {125000, 16, 8, 8, 2},
        {249999, 16, 8, 8, 2},
        {250000, 16, 12, 12, 4},
        {499999, 16, 12, 12, 4},
        {500000, 16, 16, 16, 8},
        {999999, 16, 16, 16, 8},
        {1000000, 16, 16, 16, 16},
        {1499999, 40, 32, 32, 40},
        {1500000, 40, 40, 40, 40},
        {1500000, 3, 3, 3, 3},
        {200000, 3, 3, 3, 2},
        {30000000, 64, 64, 64, 64},
        {100000, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        MP_InitThreadCount(c.threads);
        SCOPED_TRACE(std::to_string(c.pixels) + " pixels, " + std::to_string(c.threads) + " threads");
        EXPECT_EQ(MP_CalcCopyBandCount(c.pixels), c.copy);
        EXPECT_EQ(MP_CalcExpansionBandCount(c.pixels), c.expansion);
        // This function takes a float. Every pixel count in the table is exactly representable as
        // one, so no threshold is shifted by the conversion.
        EXPECT_EQ(MP_CalcExtremaBandCount(float(c.pixels)), c.extrema);
    }
}

// Samples are every 4th pixel along each strip row (from column 0) and each
// strip column (from row 0); where a row strip and a column strip cross, a
// pixel counts twice. A random picture makes every other choice visible.
TEST_F(Utilities, BorderColourSamplesEveryFourthPixelAndCountsCrossingsTwice)
{
    // The strip sizes fit a twenty-fifth of each side, rounded down: 77 / 25 gives 3 rows and 103
    // / 25 gives 4 columns.
    const int w = 103, h = 77;   // 3 strip rows top and bottom, 4 strip columns left and right
    std::mt19937 rng(5);
    std::vector<unsigned int> px(size_t(w) * h);
    for (auto& p : px)
        p = 0xFF000000u | (rng() & 0xFFFFFFu);
    int64_t sum[3] = {0, 0, 0}, count = 0;
    // Colour is packed with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. Adding
    // without looking for earlier visits is what counts crossings such as (0, 0) twice.
    auto add = [&](int x, int y) {
        const unsigned int p = px[size_t(y) * w + x];
        sum[0] += (p >> 16) & 0xFF;
        sum[1] += (p >> 8) & 0xFF;
        sum[2] += p & 0xFF;
        ++count;
    };
    for (int s = 0; s < 3; ++s)
        for (int x = 0; x < w; x += 4) {
            add(x, s);
            add(x, h - 1 - s);
        }
    for (int s = 0; s < 4; ++s)
        for (int y = 0; y < h; y += 4) {
            add(s, y);
            add(w - 1 - s, y);
        }
    // Columns 0 to 100 give 26 samples per strip row, rows 0 to 76 give 20 per strip column: 156 +
    // 160 = 316.
    ASSERT_EQ(count, 3 * 2 * 26 + 4 * 2 * 20);
    unsigned char r = 0, g = 0, b = 0;
    MP_CalcBorderColorRGBA8(w, h, px.data(), &r, &g, &b);
    // Integer division on this side means the function must also cut its mean, not round it.
    EXPECT_EQ(r, sum[0] / count);
    EXPECT_EQ(g, sum[1] / count);
    EXPECT_EQ(b, sum[2] / count);

    // dark where the samples fall, bright everywhere else: a black result
    std::vector<unsigned int> comb(size_t(w) * h, 0xFFFFFFFFu);
    for (int s = 0; s < 3; ++s)
        for (int x = 0; x < w; x += 4)
            comb[size_t(s) * w + x] = comb[size_t(h - 1 - s) * w + x] = 0xFF000000u;
    for (int s = 0; s < 4; ++s)
        for (int y = 0; y < h; y += 4)
            comb[size_t(y) * w + s] = comb[size_t(y) * w + (w - 1 - s)] = 0xFF000000u;
    MP_CalcBorderColorRGBA8(w, h, comb.data(), &r, &g, &b);
    EXPECT_EQ(r, 0);
}

TEST_F(Utilities, BorderColourReadsOnlyTheStrips)
{
    // 40 rows give a single strip row at top and bottom, 100 columns give 4 strip columns at each
    // side. Everything inside is white, so reading further in would brighten the result.
    const int w = 100, h = 40;
    std::vector<unsigned int> px(size_t(w) * h, 0xFFFFFFFFu);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (y == 0 || y == h - 1 || x < 4 || x >= w - 4)
                px[size_t(y) * w + x] = 0xFF102030u;
    unsigned char r, g, b;
    MP_CalcBorderColorRGBA8(w, h, px.data(), &r, &g, &b);
    EXPECT_EQ(r, 0x10);
    EXPECT_EQ(g, 0x20);
    EXPECT_EQ(b, 0x30);
    // null outputs are skipped; no samples give a neutral grey
    MP_CalcBorderColorRGBA8(w, h, px.data(), nullptr, &g, nullptr);
    // A side of 10 is too short for even one strip, so nothing is counted and 128 replaces a
    // division by zero. A null image takes the same fallback.
    MP_CalcBorderColorRGBA8(10, 10, px.data(), &r, &g, &b);
    EXPECT_EQ(r, 128);
    EXPECT_EQ(b, 128);
    MP_CalcBorderColorRGBA8(w, h, nullptr, &r, &g, &b);
    EXPECT_EQ(g, 128);
}

TEST_F(Utilities, WarpNeutralSettingsKeepTheImageAndWriteEveryRow)
{
    // horizontal ramp: the neutral warp samples each pixel at its own
    // position moved 0.05 % towards the centre
    const int w = 211, h = 997;
    // The ramp ends at 210 * 300 + 1000 = 64000, so it never wraps and one pixel of displacement
    // always equals 300 units.
    UtilitiesImage src(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                src[(size_t(y) * w + x) * 3 + c] = static_cast<unsigned short>(x * 300 + 1000);
    for (int threads : {1, 7}) {
        MP_InitThreadCount(threads);
        // The fill value belongs to no more than a narrow part of the ramp, so a row that no band
        // wrote would fail.
        UtilitiesImage dst(src.size(), 0x1234);
        ASSERT_EQ(MP_MT_WarpRGB48(w, h, src.data(), dst.data(), 0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 0), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 1; x < w - 1; ++x) {
                // At x = 1 the source position is 105.5 - 104.5 * 0.9995 = 1.052, so about 1316 is
                // expected instead of 1300. The first and last columns are left out of the
                // comparison.
                const float expected = (0.5f * w + (x - 0.5f * w) * 0.9995f) * 300 + 1000;
                // the angle is quantised to 65536 steps (plus float rounding)
                const float radius = std::hypot(x - 0.5f * w, y - 0.5f * h);
                // An angle error moves the sampling point further the longer the radius. At 500
                // pixels the allowance is 500 * 2e-4 = 0.1 pixel, or 30 units on this ramp, plus
                // the fixed 4.
                ASSERT_NEAR(dst[(size_t(y) * w + x) * 3], expected, 4.0f + 300.0f * radius * 2e-4f)
                    << x << "," << y;
            }
    }
    // in place
    UtilitiesImage img = src;
    // Source and destination may be the same buffer. The pixel compared lies close to the centre,
    // where the neutral warp hardly moves anything, so a tolerance of 4 is enough.
    ASSERT_EQ(MP_MT_WarpRGB48(w, h, img.data(), img.data(), 0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 1), 0);
    EXPECT_NEAR(img[(size_t(500) * w + 100) * 3], src[(size_t(500) * w + 100) * 3], 4.0);
}

TEST_F(Utilities, WarpZoomOutLeavesBlackOrTiles)
{
    const int w = 100, h = 100;
    const UtilitiesImage src(size_t(w) * h * 3, 50000);
    UtilitiesImage clamped(src.size()), tiled(src.size());
    // A negative zoom shrinks the picture, so the corner samples fall outside the source. The last
    // argument decides what appears there: 0 gives black, 1 repeats the picture.
    MP_MT_WarpRGB48(w, h, src.data(), clamped.data(), 0.5f, 0.5f, -0.5f, 0.5f, 0.5f, 0);
    MP_MT_WarpRGB48(w, h, src.data(), tiled.data(), 0.5f, 0.5f, -0.5f, 0.5f, 0.5f, 1);
    const size_t corner = (size_t(2) * w + 2) * 3, centre = (size_t(50) * w + 50) * 3;
    EXPECT_EQ(clamped[corner], 0);
    EXPECT_NEAR(clamped[centre], 50000, 1);
    EXPECT_NEAR(tiled[corner], 50000, 1);
    // zoom -1 divides by zero: no crash, defined output
    UtilitiesImage broken(src.size(), 7);
    EXPECT_EQ(MP_MT_WarpRGB48(w, h, src.data(), broken.data(), 0.5f, 0.5f, -1.0f, 0.5f, 0.5f, 1), 0);
}

TEST_F(Utilities, CubicSplineTable)
{
    {
        // Two points give a straight line. A count of 4 means 4 steps and so 5 entries, with both
        // ends included; the array must have room for one more than the count.
        const float x[] = {0.0f, 1.0f}, y[] = {0.0f, 1.0f};
        float t[5];
        MP_CalcCubicSplineTable(0.0f, 1.0f, 4, t, 2, x, y);
        const float expected[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(t[i], expected[i], 1e-6) << i;
    }
    {
        // The curve dips to -0.5 in the middle, which the table must hold at 0.
        const float x[] = {0.0f, 0.5f, 1.0f}, y[] = {0.0f, -0.5f, 0.0f};
        float t[9];
        MP_CalcCubicSplineTable(0.0f, 1.0f, 8, t, 3, x, y);
        for (int i = 1; i < 8; ++i)
            EXPECT_EQ(t[i], 0.0f) << i;  // negative values stored as 0
        EXPECT_NEAR(t[0], 0.0f, 1e-5);
        EXPECT_NEAR(t[8], 0.0f, 1e-5);
    }
    {
        const float x[] = {0.0f, 0.2f, 0.45f, 0.7f, 1.0f}, y[] = {0.0f, 0.3f, 0.5f, 0.8f, 0.9f};
        std::vector<float> t(65536);
        MP_CalcCubicSplineTable(0.0f, 1.0f, 65535, t.data(), 5, x, y);
        EXPECT_NEAR(t[65535], 0.9f, 1e-3);
        EXPECT_NEAR(t[0], 0.0f, 1e-6);
        // passes through the inner points
        EXPECT_NEAR(t[size_t(0.45 * 65535 + 0.5)], 0.5f, 1e-3);
    }
}

TEST_F(Utilities, CubicSplineRejectsBadPointCounts)
{
    // 502 points are one more than the table function accepts. They lie on y = x, so any valid
    // prefix gives a known result.
    std::vector<float> x(502), y(502);
    for (int i = 0; i < 502; ++i) {
        x[i] = i / 501.0f;
        y[i] = x[i];
    }
    // The marker shows that a refused call leaves the table alone. Counts of 0, 1 and 502 are
    // refused, while 501 is still accepted.
    float t[3] = {-7.0f, -7.0f, -7.0f};
    MP_CalcCubicSplineTable(0.0f, 1.0f, 2, t, 1, x.data(), y.data());
    MP_CalcCubicSplineTable(0.0f, 1.0f, 2, t, 502, x.data(), y.data());
    MP_CalcCubicSplineTable(0.0f, 1.0f, 2, t, 0, x.data(), y.data());
    for (float v : t)
        EXPECT_EQ(v, -7.0f);
    MP_CalcCubicSplineTable(0.0f, 1.0f, 2, t, 501, x.data(), y.data());
    EXPECT_NEAR(t[1], 0.5f, 1e-3);
    // repeated positions give finite values
    const float rx[] = {0.0f, 0.5f, 0.5f, 1.0f}, ry[] = {0.0f, 0.4f, 0.6f, 1.0f};
    MP_CalcCubicSplineTable(0.0f, 1.0f, 2, t, 4, rx, ry);
    for (float v : t)
        EXPECT_TRUE(std::isfinite(v));
}

} // namespace
