// Building 3D LUTs from pictures: the look of a photograph, Hald images and
// the LUT that maps one image onto another.

#include "engine/editing/mp_lut_build.h"

#include "engine/editing/mp_lut3d.h"
#include "engine/runtime/mp_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using BuildImage = std::vector<unsigned short>;

// SetUp and TearDown both set the thread count back to 4, because some tests call MP_InitSettings
// with 1, 2 or 8 threads and may leave early through an ASSERT.
class LutBuild : public ::testing::Test
{
protected:
    void SetUp() override { MP_InitSettings(4, 0, 0); }
    void TearDown() override { MP_InitSettings(4, 0, 0); }
};

BuildImage LutBuildGrey(int pixels, unsigned short level)
{
    return BuildImage(size_t(pixels) * 3, level);
}

// Takes interleaved RGB samples, so the pixel count is the vector's size divided by 3. A failed
// call is reported with EXPECT because gtest's ASSERT macros need a function that returns void.
std::unique_ptr<MP_SLUTImageStats> LutBuildStats(const BuildImage& img)
{
    auto stats = std::make_unique<MP_SLUTImageStats>();
    EXPECT_TRUE(MP_LUTImageStats(img.data(), int64_t(img.size() / 3), stats.get()));
    return stats;
}

// ---- LUT from an image ----

TEST_F(LutBuild, AGreyImageGivesThePureChannelCurveAndTheLuminanceBlend)
{
    const auto stats = LutBuildStats(LutBuildGrey(1000 * 1000, 20000));
    // The cumulative table counts the pixels at or below a level. The step from 0 to 1000000
    // therefore falls exactly between index 19999 and index 20000.
    EXPECT_EQ(stats->cumulative[0][19999], 0u);
    EXPECT_EQ(stats->cumulative[1][20000], 1000000u);
    // Grey pixels have no hue, so each weight must be exactly zero and not merely small.
    for (float h : stats->hue)
        ASSERT_EQ(h, 0.0f);
    int q[64];
    MP_LUTImageQuantiles(stats->cumulative[0], stats->pixels, 25, q);
    for (int l = 0; l < 25; ++l)
        EXPECT_EQ(q[l], 20000) << l;
    // One entry past the last quantile is written as 65536, so the output array needs room for the
    // number of points plus one.
    EXPECT_EQ(q[25], 65536);

    std::vector<float> lut(25 * 25 * 25 * 3, -1.0f);
    MP_LUTFromImageStats(stats.get(), 25, true, false, false, lut.data());
    // The exponent rises as the picture gets darker than mid-grey: 20000 / 65536 is 0.30518, which
    // is 0.19482 below 0.5, and 0.19482 * 1.1 + 1 gives 1.21431.
    const double gamma = (0.5 - 20000.0 / 65536.0) * 1.1 + 1.0;
    EXPECT_NEAR(gamma, 1.21431, 1e-5);
    // The curve's input mixes 40% image quantile with 60% grid position. At i = 0 it is 0.12207,
    // and raised to gamma this gives 0.07778; at i = 24 it is 0.72207, giving 0.67340.
    auto f = [&](int i) { return std::pow(0.4 * 20000.0 / 65536.0 + 0.6 * i / 24.0, gamma); };
    EXPECT_NEAR(f(0), 0.07778, 1e-4);
    EXPECT_NEAR(f(24), 0.67340, 1e-4);
    for (int i : {0, 7, 24})
        for (int j : {0, 13})
            for (int k : {0, 24}) {
                // Without the luminance blend the channels are independent: each output follows
                // its own grid index, whatever the other two are.
                const float* e = &lut[MP_LUTIndex(25, i, j, k)];
                EXPECT_NEAR(e[0], f(i), 1e-4);
                EXPECT_NEAR(e[1], f(j), 1e-4);
                EXPECT_NEAR(e[2], f(k), 1e-4);
            }
    // The expected numbers are the mean of the channel curve and its luminance. For pure red the
    // luminance is 0.299 * 0.67340 + 0.701 * 0.07778 = 0.25587, so red becomes (0.67340 + 0.25587)
    // / 2 = 0.46463 and the other two (0.07778 + 0.25587) / 2 = 0.16682.
    MP_LUTFromImageStats(stats.get(), 25, true, false, true, lut.data());
    const float* red = &lut[MP_LUTIndex(25, 24, 0, 0)];
    EXPECT_NEAR(red[0], 0.46463, 1e-4);
    EXPECT_NEAR(red[1], 0.16682, 1e-4);
    EXPECT_NEAR(red[2], 0.16682, 1e-4);
    MP_LUTFromImageStats(stats.get(), 25, false, false, false, lut.data());
    // With all three flags off even the white corner is exactly 0. The buffer still holds the
    // previous table here, so this also shows that the entry is written and not skipped.
    EXPECT_EQ(lut[MP_LUTIndex(25, 24, 24, 24)], 0.0f);
}

// Quantiles: strictly above the threshold in the lower half, reaching it in
// the upper half; the ends are the smallest and largest values present.
TEST_F(LutBuild, QuantilesOfATwoLevelImage)
{
    // Just the red samples are set below, so channel 0 holds two pixels at 100 and two at 900
    // while green and blue stay at zero.
    BuildImage img(4 * 3, 0);
    const unsigned short levels[4] = {100, 100, 900, 900};
    for (int i = 0; i < 4; ++i)
        img[3 * i] = levels[i];
    const auto stats = LutBuildStats(img);
    int q[64];
    MP_LUTImageQuantiles(stats->cumulative[0], 4, 3, q);
    // thresholds 0, 2, 4: C[100] = 2 > 0; C[100] >= 2; C[900] >= 4
    EXPECT_EQ(q[0], 100);
    EXPECT_EQ(q[1], 100);
    EXPECT_EQ(q[2], 900);
    // With two points the thresholds are 0 and 4. C[100] = 2 is above 0, and the first level to
    // reach 4 is 900, so the quantiles are the two extremes.
    MP_LUTImageQuantiles(stats->cumulative[0], 4, 2, q);
    EXPECT_EQ(q[0], 100);
    EXPECT_EQ(q[1], 900);
}

TEST_F(LutBuild, HueWeightsFavourThePhotosColourAndDoNotDependOnThreads)
{
    BuildImage img(size_t(300) * 300 * 3);
    for (size_t i = 0; i < img.size() / 3; ++i) {
        img[3 * i] = 60000;
        // Green cycles through 10000 to 11999, which by the usual HSV formula puts the hue between
        // 60 * 5000 / 55000 = 5.5 and 60 * 6999 / 55000 = 7.6 degrees. That is why the weight near
        // 10 must beat the one at 180.
        img[3 * i + 1] = (unsigned short)(10000 + (i * 37) % 2000);
        img[3 * i + 2] = 5000;
    }
    MP_InitSettings(1, 0, 0);
    const auto one = LutBuildStats(img);
    MP_InitSettings(8, 0, 0);
    const auto eight = LutBuildStats(img);
    // The comparison of floats is exact, so a result that depended on how the pixels were split
    // between threads, or on the order of summing, would fail here.
    for (int e = 0; e < 360; ++e)
        ASSERT_EQ(one->hue[e], eight->hue[e]) << e;
    float S[360];
    MP_LUTSmoothHueWeights(one->hue, S);
    EXPECT_GT(S[10], S[180]);
    EXPECT_EQ(S[180], 0.0f);
    for (float v : S)
        ASSERT_TRUE(v >= 0.0f && v <= 1.0f);
}

TEST_F(LutBuild, PreviewSizesStayInRangeForExtremePictures)
{
    struct SCase
    {
        int64_t w, h;
        // The width follows the aspect ratio and is then held between 1 and 8192: 4000 * 160 /
        // 1000 = 640, while 100000 x 1 would need 16000000 and is cut to 8192, and 1 x 100000
        // would round to 0 and is raised to 1. The height stays at the target even when the width
        // is cut.
        int target, width;
    } cases[] = {{4000, 1000, 160, 640}, {20000, 1000, 245, 4900}, {100000, 1, 160, 8192}, {1, 100000, 160, 1}};
    for (const SCase& c : cases) {
        int pw = 0, ph = 0;
        MP_LUTPreviewSize(c.w, c.h, c.target, 8192, &pw, &ph);
        EXPECT_EQ(pw, c.width) << c.w << "x" << c.h;
        EXPECT_EQ(ph, c.target);
    }
}

// ---- Hald images ----

TEST_F(LutBuild, TheIdentityHaldOf25PointsHasItsLevelsWhereTheLayoutSays)
{
    // A square Hald image holds one pixel per LUT entry, so the side squared must equal the points
    // cubed: 125 * 125 = 25 * 25 * 25 = 15625. For 32 points the cube is 32768, which is no
    // square, and the answer is 0.
    EXPECT_EQ(MP_HaldSide(25), 125);
    EXPECT_EQ(MP_HaldSide(64), 512);
    EXPECT_EQ(MP_HaldSide(256), 4096);
    EXPECT_EQ(MP_HaldSide(32), 0);
    BuildImage img(125 * 125 * 3);
    ASSERT_TRUE(MP_HaldIdentity(25, img.data()));
    auto px = [&](int x, int y) { return &img[(size_t(y) * 125 + x) * 3]; };
    EXPECT_EQ(BuildImage(px(0, 0), px(0, 0) + 3), (BuildImage{0, 0, 0}));
    EXPECT_EQ(BuildImage(px(24, 0), px(24, 0) + 3), (BuildImage{65535, 0, 0}));
    // Red runs fastest, so pixel 25 is the first with green index 1, whose level is 65535 / 24 =
    // 2730.6 cut to 2730. The next check starts row 1 at pixel 125 = 5 * 25, so green index 5
    // gives 13653.
    EXPECT_EQ(BuildImage(px(25, 0), px(25, 0) + 3), (BuildImage{0, 2730, 0}));
    EXPECT_EQ(px(0, 1)[1], 13653);
    EXPECT_EQ(BuildImage(px(124, 124), px(124, 124) + 3), (BuildImage{65535, 65535, 65535}));
}

TEST_F(LutBuild, HaldImagesReadBackAsTheIdentityAtEachSize)
{
    for (int n : {25, 64}) {
        const int side = MP_HaldSide(n);
        BuildImage img(size_t(side) * side * 3);
        ASSERT_TRUE(MP_HaldIdentity(n, img.data()));
        // Sized for 64 points, the largest table read here, so that the same allocation also holds
        // the 25-point result.
        std::vector<float> lut(64 * 64 * 64 * 3, -1.0f);
        ASSERT_EQ(MP_HaldToLUT(img.data(), side, false, lut.data()), n);
        for (int b = 0; b < n; b += 3)
            for (int g = 0; g < n; g += 5)
                for (int r = 0; r < n; ++r) {
                    const float* e = &lut[MP_LUTIndex(n, r, g, b)];
                    // Levels are cut to whole 16-bit values when the identity is written, so a
                    // value read back may be up to one step of 1 / 65535 low.
                    ASSERT_NEAR(e[0], float(r) / (n - 1), 1.0f / 65535) << n;
                    ASSERT_NEAR(e[1], float(g) / (n - 1), 1.0f / 65535) << n;
                    ASSERT_NEAR(e[2], float(b) / (n - 1), 1.0f / 65535) << n;
                }
        // 8-bit samples (v << 8) widen to full scale: white is 1.
        for (unsigned short& v : img)
            v = (unsigned short)((v >> 8) << 8);
        // White is now 65280, which divided by 65535 would read back as 0.9961. The flag makes the
        // call scale the 8-bit value instead, 255 / 255 = 1, and the tolerance for the other
        // entries grows to one 8-bit step.
        ASSERT_EQ(MP_HaldToLUT(img.data(), side, true, lut.data()), n);
        EXPECT_EQ(lut[MP_LUTIndex(n, n - 1, n - 1, n - 1)], 1.0f);
        EXPECT_NEAR(lut[MP_LUTIndex(n, n / 2, 0, 0)], float(n / 2) / (n - 1), 1.0f / 255);
    }
    std::vector<float> lut(64 * 64 * 64 * 3, 0.5f);
    // A side of 500 matches no supported size, so the call must return 0 and leave the caller's
    // table untouched, which the fill value of 0.5 shows.
    BuildImage wrong(size_t(500) * 500 * 3, 0);
    EXPECT_EQ(MP_HaldToLUT(wrong.data(), 500, false, lut.data()), 0);
    EXPECT_EQ(lut[0], 0.5f);
}

TEST_F(LutBuild, A256PointHaldIsSampledDownTo64Points)
{
    BuildImage img(size_t(4096) * 4096 * 3);
    ASSERT_TRUE(MP_HaldIdentity(256, img.data()));
    // The last pixel is Hald index 255 on all three axes. The top LUT entry maps to floor(63 * 255
    // / 63) = 255, so odd values planted here show that this very pixel is picked, with no
    // averaging.
    const size_t last = img.size() - 3;
    img[last] = 1234;
    img[last + 1] = 2345;
    img[last + 2] = 3456;
    std::vector<float> lut(64 * 64 * 64 * 3);
    ASSERT_EQ(MP_HaldToLUT(img.data(), 4096, false, lut.data()), 64);
    const float* top = &lut[MP_LUTIndex(64, 63, 63, 63)];
    EXPECT_FLOAT_EQ(top[0], 1234.0f / 65535);
    EXPECT_FLOAT_EQ(top[1], 2345.0f / 65535);
    EXPECT_FLOAT_EQ(top[2], 3456.0f / 65535);
    // Entry (r, g, b) takes Hald index floor(r * 255 / 63) on each axis.
    const float* e = &lut[MP_LUTIndex(64, 21, 1, 62)];
    // Worked indices: 21 * 255 / 63 = 85 exactly, 1 * 255 / 63 = 4.05 gives 4, and 62 * 255 / 63 =
    // 250.95 gives 250, so the index is cut and not rounded.
    EXPECT_FLOAT_EQ(e[0], float(MP_HaldLevel(85, 256)) / 65535);
    EXPECT_FLOAT_EQ(e[1], float(MP_HaldLevel(4, 256)) / 65535);
    EXPECT_FLOAT_EQ(e[2], float(MP_HaldLevel(250, 256)) / 65535);
}

// ---- LUT from an image difference ----

TEST_F(LutBuild, RowStepsByPixelCount)
{
    // These steps match the square root of pixels / 10000000 rounded up, plus one once that
    // exceeds 4: 160000000 gives 4 and stays 4, but 250000000 gives 5 and becomes 6. The pairs one
    // pixel apart pin the exact borders.
    const struct
    {
        int64_t pixels;
        int step;
    } cases[] = {{1, 1},           {10000000, 1},  {10000001, 2},  {40000001, 3},
                 {160000000, 4},   {160000001, 6}, {250000000, 6}, {250000001, 7},
                 {640000000, 9},   {640000001, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(MP_LUTDiffYStep(c.pixels), c.step) << c.pixels;
}

// Three colour sums and one pixel count per LUT cell. Both must start at zero because the passes
// add to them.
struct SLutDiffTables
{
    std::vector<uint64_t> sums = std::vector<uint64_t>(3 * MP_LUT_DIFF_CELLS, 0);
    std::vector<uint64_t> counts = std::vector<uint64_t>(MP_LUT_DIFF_CELLS, 0);
};

// F decides which cell a pixel belongs to and P supplies the colour summed there. The two must
// have the same size, w * h pixels.
SLutDiffTables LutDiffAccumulate(int w, int h, const BuildImage& F, const BuildImage& P)
{
    SLutDiffTables t;
    EXPECT_TRUE(MP_LUTDiffAccumulate(w, h, F.data(), P.data(), MP_LUTDiffYStep(int64_t(w) * h), t.sums.data(),
                                     t.counts.data(), nullptr, nullptr));
    return t;
}

// Red varies fastest, then green, then blue. The largest index is 63 + 64 * 63 + 4096 * 63 =
// 262143, and the colour sums of a cell start at three times its index.
size_t LutDiffCell(int r, int g, int b)
{
    return size_t(r) + 64 * size_t(g) + 4096 * size_t(b);
}

TEST_F(LutBuild, WhiteReachesTheTopCellOnlyInTheFullPass)
{
    // Width 3: the last column enters only the full pass.
    BuildImage F = {0, 0, 0, 0, 0, 0, 65535, 65535, 65535};
    BuildImage P = {100, 100, 100, 100, 100, 100, 65535, 0, 0};
    const SLutDiffTables t = LutDiffAccumulate(3, 1, F, P);
    EXPECT_EQ(t.counts[LutDiffCell(63, 63, 63)], 1u);
    EXPECT_EQ(t.sums[3 * LutDiffCell(63, 63, 63)], 65535u);
    // Black: two pixels in the full pass plus both in each of the 26 exposures.
    EXPECT_EQ(t.counts[LutDiffCell(0, 0, 0)], 2u + 2u * 26u);
    uint64_t total = 0;
    for (uint64_t c : t.counts)
        total += c;
    // The total of 55 shows that the white pixel was counted once and in no other cell.
    EXPECT_EQ(total, 3u + 2u * 26u);
    // The full pass alone: every pixel once.
    SLutDiffTables full;
    ASSERT_TRUE(MP_LUTDiffFullPass(3, 1, F.data(), P.data(), full.sums.data(), full.counts.data()));
    EXPECT_EQ(full.counts[LutDiffCell(0, 0, 0)], 2u);
    EXPECT_EQ(full.counts[LutDiffCell(63, 63, 63)], 1u);

    // With two white columns, A = 255 puts white in cell 62.
    BuildImage F2(6, 65535), P2(6, 1000);
    const SLutDiffTables t2 = LutDiffAccumulate(2, 1, F2, P2);
    EXPECT_EQ(t2.counts[LutDiffCell(63, 63, 63)], 2u);
    EXPECT_EQ(t2.counts[LutDiffCell(62, 62, 62)], 2u);
    // P is scaled by the same factor as F, and each sample is cut before it is summed: 1000 * 255
    // >> 8 is 996, so two pixels give 1992.
    EXPECT_EQ(t2.sums[3 * LutDiffCell(62, 62, 62)], 2u * ((1000u * 255u) >> 8));
}

TEST_F(LutBuild, TheSameImageOnARampKeepsReachedCellsNearTheirGridColour)
{
    const int w = 256, h = 64;
    BuildImage F(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned short* px = &F[(size_t(y) * w + x) * 3];
            // Both factors keep the ramps within 16 bits: 255 * 257 = 65535 and 63 * 1040 = 65520.
            // Blue can reach 94956, hence the explicit wrap.
            px[0] = (unsigned short)(x * 257);
            px[1] = (unsigned short)(y * 1040);
            px[2] = (unsigned short)((x * 131 + y * 977) % 65536);
        }
    const SLutDiffTables t = LutDiffAccumulate(w, h, F, F);
    std::vector<float> lut(3 * MP_LUT_DIFF_CELLS);
    ASSERT_TRUE(MP_LUTDiffFinish(t.sums.data(), t.counts.data(), lut.data()));
    int reached = 0;
    for (int b = 0; b < 64; ++b)
        for (int g = 0; g < 64; ++g)
            for (int r = 0; r < 64; ++r) {
                const size_t cell = LutDiffCell(r, g, b);
                if (!t.counts[cell])
                    continue;
                ++reached;
                const int grid[3] = {r, g, b};
                // A sample lies less than one grid step, 1 / 63, above its cell's grid colour, so
                // the mean does too. The limit of 1 / 62 leaves a little room for rounding.
                for (int c = 0; c < 3; ++c)
                    ASSERT_NEAR(lut[3 * cell + c], grid[c] / 63.0f, 1.0f / 62) << r << " " << g << " " << b;
            }
    // Guards the loop above against passing because hardly any cell was reached.
    EXPECT_GT(reached, 1000);
    for (float v : lut)
        ASSERT_TRUE(v >= 0.0f && v <= 1.0f);
}

TEST_F(LutBuild, TheDifferenceTableIsTheSameAtOneTwoAndEightThreads)
{
    const int w = 301, h = 97;
    BuildImage F(size_t(w) * h * 3), P(F.size());
    for (size_t i = 0; i < F.size(); ++i) {
        // A multiplicative hash gives scattered but repeatable samples. The 97 rows do not divide
        // evenly by 2 or 8, so the threads get unequal shares.
        F[i] = (unsigned short)((i * 2654435761u) >> 16);
        P[i] = (unsigned short)(65535 - F[i] / 2);
    }
    std::vector<float> first;
    for (int threads : {1, 2, 8}) {
        MP_InitSettings(threads, 0, 0);
        const SLutDiffTables t = LutDiffAccumulate(w, h, F, P);
        std::vector<float> lut(3 * MP_LUT_DIFF_CELLS);
        ASSERT_TRUE(MP_LUTDiffFinish(t.sums.data(), t.counts.data(), lut.data()));
        if (first.empty())
            first = lut;
        else
            ASSERT_EQ(lut, first) << threads;
    }
}

TEST_F(LutBuild, GapsTakeTheMeanOfTheirReachedNeighbours)
{
    SLutDiffTables t;
    // Two reached cells: (0, 0, 0) with mean 6553.5 and (2, 0, 0) with 13107 (after the start values).
    t.counts[LutDiffCell(0, 0, 0)] = 4;
    t.sums[0] = t.sums[1] = t.sums[2] = 4 * 6553;
    std::vector<float> lut(3 * MP_LUT_DIFF_CELLS, -1.0f);
    ASSERT_TRUE(MP_LUTDiffFinish(t.sums.data(), t.counts.data(), lut.data()));
    const float origin = lut[0];
    // The divisor is 4.25 because the start value weighs a quarter of a pixel, and for this cell
    // its colour is black: 26212 / 4.25 = 6167.5, or about 0.0941 of full scale.
    EXPECT_NEAR(origin, 4.0f * 6553 / 4.25f / 65535, 1e-6);
    // Every other cell is filled from it, in the end all with its value.
    for (size_t i = 0; i < lut.size(); ++i)
        ASSERT_FLOAT_EQ(lut[i], origin) << i;
    // With no reached cell there is nothing to fill the gaps from, so the call must report
    // failure.
    SLutDiffTables empty;
    EXPECT_FALSE(MP_LUTDiffFinish(empty.sums.data(), empty.counts.data(), lut.data()));
}

} // namespace
