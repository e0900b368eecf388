#include "engine/imaging/mp_statistics.h"

#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using Buf = std::vector<unsigned short>;

Buf Uniform(int w, int h, unsigned short r, unsigned short g, unsigned short b)
{
    Buf v(size_t(w) * h * 3);
    for (size_t i = 0; i < v.size(); i += 3) {
        v[i] = r;
        v[i + 1] = g;
        v[i + 2] = b;
    }
    return v;
}

Buf Random(int w, int h, uint32_t seed)
{
    Buf v(size_t(w) * h * 3);
    for (auto& x : v) {
        seed = seed * 1664525u + 1013904223u;
        x = static_cast<unsigned short>(seed >> 16);
    }
    return v;
}

class Statistics : public ::testing::Test
{
protected:
    void SetUp() override { MP_UI_SetDebugOutput(0); }
    void TearDown() override { MP_InitThreadCount(8); }
};

TEST_F(Statistics, UniformImageGivesNoNoiseOrDetail)
{
    const int w = 64, h = 48;
    const Buf img = Uniform(w, h, 20000, 30000, 40000);
    EXPECT_EQ(MP_UI_EstimateDeNoise(w, h, img.data(), 2), 0.0f);
    EXPECT_EQ(MP_UI_EstimateSharpen(w, h, 3, img.data()), 0.0f);
    EXPECT_EQ(MP_UI_EstimateContrast(w, h, img.data(), 0.001f), 0.0f);
    EXPECT_EQ(MP_UI_EstimateSharpenImageCompare(w, h, 2, img.data(), 5), 0.0f);
    Buf weights(size_t(w) * h, 65535);
    EXPECT_EQ(MP_MT_CalcWeightedDetail(img.data(), weights.data(), w, h), 0.0);
}

// One bright pixel on black: only the samples whose 3 x 3 mask covers it count.
TEST_F(Statistics, DeNoiseOfASingleBrightPixel)
{
    const int w = 32, h = 32;
    const double C = 3.0 * 65535;
    const double unit = std::sqrt(1.5707963705062866) * 0.33333 / 65535.0;
    struct Case
    {
        int x, y, step;
        double maskSum;  // sum of |K| over the samples
        int div;         // ((w-2)/s - 2) * ((h-2)/s - 2) * 6
    };
    const Case cases[] = {
        {5, 5, 2, 4 * C, 13 * 13 * 6},               // on the grid: centre weight 4
        {4, 4, 2, 4 * C, 13 * 13 * 6},               // between: four diagonal samples
        {5, 5, 1, 4 * C + 4 * 2 * C + 4 * C, 28 * 28 * 6},  // every neighbour sampled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " step " << c.step);
        Buf img = Uniform(w, h, 0, 0, 0);
        for (int k = 0; k < 3; ++k)
            img[(size_t(c.y) * w + c.x) * 3 + k] = 65535;
        const double expect = 10.0 * unit * c.maskSum / c.div;
        EXPECT_NEAR(MP_UI_EstimateDeNoise(w, h, img.data(), c.step), expect, expect * 1e-5);
    }
}

// One bright pixel: every sample whose 3 x 3 window holds it adds |U|; the
// sharpness divisor counts the step-3 grid whatever step is passed.
TEST_F(Statistics, SharpenAndContrastOfASingleBrightPixel)
{
    const int w = 32, h = 32;
    const double C = 3.0 * 65535;
    const double unit = std::sqrt(1.5707963705062866) * 0.33333 / 65535.0;
    Buf img = Uniform(w, h, 0, 0, 0);
    for (int k = 0; k < 3; ++k)
        img[(size_t(5) * w + 5) * 3 + k] = 65535;
    const double div3 = double((w - 2) / 3 - 2) * ((h - 2) / 3 - 2) * 6;
    // step 1 samples the centre (8C) and its eight neighbours (C each)
    EXPECT_NEAR(MP_UI_EstimateSharpen(w, h, 1, img.data()), unit * 16 * C / div3, 1e-5 * unit * 16 * C / div3);
    // step 3 (grid rows and columns 1, 4, 7, ...): only the neighbour (4, 4)
    EXPECT_NEAR(MP_UI_EstimateSharpen(w, h, 3, img.data()), unit * C / div3, 1e-5 * unit * C / div3);
    // contrast at full size: the noise mask over every inner pixel (4C + 4 * 2C + 4 * C)
    const double divC = double(w - 4) * (h - 4) * 6;
    EXPECT_NEAR(MP_UI_EstimateContrast(w, h, img.data(), 1.0f), unit * 16 * C / divC, 1e-5 * unit * 16 * C / divC);
    // a budget of 0 or less shrinks the image to nothing and returns (no endless loop)
    EXPECT_EQ(MP_UI_EstimateContrast(w, h, img.data(), 0.0f), 0.0f);
    EXPECT_EQ(MP_UI_EstimateContrast(w, h, img.data(), -1.0f), 0.0f);
}

TEST_F(Statistics, ColourAndBrightnessOfUniformImages)
{
    const int w = 90, h = 60;
    const Buf grey = Uniform(w, h, 1000, 1000, 1000);
    // m = 0.99999 * 3000 / 3 truncates to 999: about 1 / v
    EXPECT_NEAR(MP_UI_EstimateColor(w, h, grey.data()), 1.0 / 1000, 0.02 / 1000);
    EXPECT_GT(MP_UI_EstimateColor(w, h, Uniform(w, h, 60000, 1000, 1000).data()), 1.0f);
    EXPECT_NEAR(MP_UI_EstimateGamma(w, h, grey.data()), 3 * 0.33333 * 1000 / 65535.0, 1e-6);
}

TEST_F(Statistics, DisplacementOfAOneByOneWindowIsZero)
{
    const Buf img = Random(40, 30, 1);
    EXPECT_EQ(MP_UI_EstimateSharpenImageCompare(40, 30, 1, img.data(), 1), 0.0f);
    EXPECT_GT(MP_UI_EstimateSharpenImageCompare(40, 30, 1, img.data(), 3), 0.0f);
    // too small for the window, or no window: no samples
    EXPECT_EQ(MP_UI_EstimateSharpenImageCompare(4, 4, 1, img.data(), 9), 0.0f);
    EXPECT_EQ(MP_UI_EstimateSharpenImageCompare(40, 30, 1, img.data(), 0), 0.0f);
}

TEST_F(Statistics, EstimatesDoNotDependOnTheThreadCount)
{
    const int w = 211, h = 157;
    const Buf img = Random(w, h, 2);
    Buf weights(size_t(w) * h);
    for (size_t i = 0; i < weights.size(); ++i)
        weights[i] = static_cast<unsigned short>(i * 37);
    auto run = [&](int threads) {
        MP_InitThreadCount(threads);
        std::vector<double> v = {
            MP_UI_EstimateDeNoise(w, h, img.data(), 2),
            MP_UI_EstimateSharpen(w, h, 3, img.data()),
            MP_UI_EstimateGamma(w, h, img.data()),
            MP_UI_EstimateContrast(w, h, img.data(), 0.01f),
            MP_UI_EstimateSharpenImageCompare(w, h, 2, img.data(), 3),
            MP_UI_EstimateColor(w, h, img.data()),
            MP_MT_CalcWeightedDetail(img.data(), weights.data(), w, h),
        };
        return v;
    };
    const std::vector<double> one = run(1), eight = run(8);
    for (size_t i = 0; i < one.size(); ++i) {
        EXPECT_GT(one[i], 0.0) << i;
        EXPECT_NEAR(one[i], eight[i], std::fabs(one[i]) * 1e-6) << i;
    }
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(one[i], eight[i]) << i;  // integer sums: exact
}

TEST_F(Statistics, TinyImagesGiveZero)
{
    const Buf img = Random(5, 5, 3);
    EXPECT_EQ(MP_UI_EstimateDeNoise(5, 5, img.data(), 2), 0.0f);
    EXPECT_EQ(MP_UI_EstimateSharpen(5, 5, 3, img.data()), 0.0f);
    EXPECT_EQ(MP_UI_EstimateDeNoise(0, 5, nullptr, 2), 0.0f);
}

TEST_F(Statistics, AutoLuminanceWeights)
{
    const int w = 64, h = 40;
    float r = 0, g = 0, b = 0;
    for (int banded : {0, 1}) {
        SCOPED_TRACE(banded);
        const float grey = MP_UI_CalcAutoLuminanceWeights(Uniform(w, h, 30000, 30000, 30000).data(), w, h, banded);
        EXPECT_GT(grey, 0.95f);
        EXPECT_LE(grey, 1.0f);
        MP_GetLuminanceWeights(&r, &g, &b);
        EXPECT_NEAR(r, 1.0f / 3, 1e-5f);
        EXPECT_NEAR(g, 1.0f / 3, 1e-5f);
        EXPECT_NEAR(b, 1.0f / 3, 1e-5f);

        EXPECT_EQ(MP_UI_CalcAutoLuminanceWeights(Uniform(w, h, 0, 0, 0).data(), w, h, banded), 0.33333334f);
        MP_GetLuminanceWeights(&r, &g, &b);
        EXPECT_EQ(r, 0.33333334f);
        EXPECT_EQ(b, 0.33333334f);

        MP_UI_CalcAutoLuminanceWeights(Uniform(w, h, 40000, 20000, 20000).data(), w, h, banded);
        MP_GetLuminanceWeights(&r, &g, &b);
        EXPECT_GT(r, 0.5f);
        EXPECT_LE(std::fmin(g, b), 0.2f + 1e-6f);  // repetitions stopped at 0.2
    }
    EXPECT_EQ(MP_UI_CalcAutoLuminanceWeights(nullptr, w, h, 1), 0.33333334f);

    // banded and sampled sums differ only by rounding
    const Buf img = Random(w, h, 4);
    MP_UI_CalcAutoLuminanceWeights(img.data(), w, h, 0);
    float r0, g0, b0;
    MP_GetLuminanceWeights(&r0, &g0, &b0);
    MP_UI_CalcAutoLuminanceWeights(img.data(), w, h, 1);
    MP_GetLuminanceWeights(&r, &g, &b);
    EXPECT_NEAR(r, r0, 0.01f);
    EXPECT_NEAR(g, g0, 0.01f);
}

TEST_F(Statistics, ErodeGrey16)
{
    const int w = 7, h = 6;
    const int c = 9000, d = 900;
    struct Case
    {
        int x, y;
        int neighboursBelow;
    };
    // interior; corner and edge: clamped neighbours that repeat another count twice
    const Case cases[] = {{3, 3, 8}, {0, 0, 5}, {3, 0, 7}};
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.x << "," << k.y);
        Buf map(size_t(w) * h, d);
        map[size_t(k.y) * w + k.x] = c;
        ASSERT_EQ(MP_MT_ErodeGrey16(1, w, h, map.data()), 0);
        EXPECT_EQ(map[size_t(k.y) * w + k.x], (c + k.neighboursBelow * d) / (1 + k.neighboursBelow));
    }
    // a dark pixel keeps its value; even pass counts end in the map as well
    for (int passes : {1, 2, 3}) {
        Buf map(size_t(w) * h, c);
        map[size_t(2) * w + 2] = d;
        ASSERT_EQ(MP_MT_ErodeGrey16(passes, w, h, map.data()), 0);
        EXPECT_EQ(map[size_t(2) * w + 2], d);
        EXPECT_EQ(map.back(), c);  // beyond the reach of three passes
    }
    Buf two(size_t(w) * h, d), oneByOne(size_t(w) * h, d);
    two[10] = oneByOne[10] = c;
    MP_MT_ErodeGrey16(2, w, h, two.data());
    MP_MT_ErodeGrey16(1, w, h, oneByOne.data());
    MP_MT_ErodeGrey16(1, w, h, oneByOne.data());
    EXPECT_EQ(two, oneByOne);

    Buf map(4, 1);
    EXPECT_EQ(MP_MT_ErodeGrey16(1, 2, 2, nullptr), MP_ZEROPOINTER);
    EXPECT_EQ(MP_MT_ErodeGrey16(1, 0, 2, map.data()), MP_NORESOLUTION);
    EXPECT_EQ(MP_MT_ErodeGrey16(1, 2, -1, map.data()), MP_NORESOLUTION);
}

// Detail around one bright green value: D from the three-value sums of the
// rows above, at and below, against the sum of the row above.
TEST_F(Statistics, WeightedDetailOfOneBrightValue)
{
    const int w = 8, h = 6;
    Buf img = Uniform(w, h, 0, 0, 0);
    img[(size_t(3) * w + 4) * 3 + 1] = 4096;  // green of pixel (4, 3)
    Buf weights(size_t(w) * h, 0);
    weights[size_t(3) * w + 4] = 100;  // weight only at (4, 3)
    // at (4, 3): J = 0 (row 2); T_y(k - 1), T_y(k + 1) hold the value: D = 2 * 4096
    // the largest D is 5 * 4096 at (4, 4), where J itself holds it and the five
    // sums of rows 4 and 5 do not
    const double count = double((w - 2)) * h;  // step 1: columns 1 .. w - 2, every row
    const double want = double(std::sqrt(std::sqrt(std::sqrt(2.0f * 4096.0f)))) * 100.0 /
                        double(std::sqrt(std::sqrt(std::sqrt(5.0f * 4096.0f)))) / count;
    EXPECT_NEAR(MP_MT_CalcWeightedDetail(img.data(), weights.data(), w, h), want, want * 1e-6);
}

// Rows are sampled every q-th row from row 0; q grows to 2 at one megapixel.
TEST_F(Statistics, WeightedDetailStepFollowsThePixelCount)
{
    for (int w : {999, 1000}) {
        SCOPED_TRACE(w);
        const int h = 1000;
        const Buf img = Random(w, h, 5);
        Buf weights(size_t(w) * h, 0);
        for (int y = 1; y < h; y += 2)
            for (int x = 0; x < w; ++x)
                weights[size_t(y) * w + x] = 1000;  // odd rows only
        const double v = MP_MT_CalcWeightedDetail(img.data(), weights.data(), w, h);
        if (w == 1000)
            EXPECT_EQ(v, 0.0);  // step 2 samples even rows only
        else
            EXPECT_GT(v, 0.0);
    }
}

} // namespace
