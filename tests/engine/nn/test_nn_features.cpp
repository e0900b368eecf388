/*
 * Checks the engine's feature builders, image means and scratch block against hand-worked numbers
 * or slow reference code kept here. A typical test makes a flat, ramp or noise image, runs an
 * engine function on it and compares the output with an exact value or with the matching
 * reference, which reads neighbours through one edge-clamping accessor. Output buffers are often
 * pre-filled with a marker so that unwritten elements show. Thread count, allocation countdown,
 * scratch block and feature image table outlive a test, so the fixture resets them; a failure is
 * armed directly before the call it is meant for.
 */
#include "engine/nn/mp_nn_features.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "tests/engine/nn/nn_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using nntest::Image;

// The tests change settings that belong to the whole process. The thread count is read before the
// test body and written back afterwards, so a test may end early through a failed ASSERT without
// affecting the next one.
class Features : public ::testing::Test
{
protected:
    void SetUp() override { m_threads = MP_GetThreadCount(); }
    void TearDown() override
    {
        // Disarming comes first: a countdown still running from a test that stopped early would
        // otherwise fail some later, unrelated request.
        MP_SetAllocFailAt(0);
        MP_InitThreadCount(m_threads);
        MP_NN_ClearBuffer();
        MP_NN_FreeFeatureImages();
    }
    int m_threads = 1;
};

// Gives the tests closed-form answers: the mean of a channel is the value passed in, and
// differences between neighbours are 0.
Image Uniform(int w, int h, std::uint16_t r, std::uint16_t g, std::uint16_t b)
{
    Image img(std::size_t(w) * h * 3);
    for (std::size_t i = 0; i < img.size(); i += 3) {
        img[i] = r;
        img[i + 1] = g;
        img[i + 2] = b;
    }
    return img;
}

// Repeats the border pixel for coordinates outside the image, so (-2, 3) reads (0, 3). The
// references share this border rule, and it also covers windows larger than the image. The image
// must hold at least one pixel, since clamp needs its upper bound to be no less than 0.
const std::uint16_t* At(const Image& img, int w, int h, int x, int y)
{
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    return img.data() + (std::size_t(y) * w + x) * 3;
}

// The three images straight from their definitions, pixel by pixel.
Image RefDeviation(const Image& src, int w, int h, float scale)
{
    Image out(std::size_t(w) * h);
    auto grey = [&](int x, int y) {
        const std::uint16_t* p = At(src, w, h, x, y);
        // The three 16-bit values are promoted to int before adding, so a white pixel sums to
        // 196605 without wrapping.
        return float(p[0] + p[1] + p[2]) / 3.0f * MP_INV65535;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float c = grey(x, y);
            float s = 0.0f;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    s += (grey(x + dx, y + dy) - c) * (grey(x + dx, y + dy) - c);
            // The spread is taken around the centre pixel, not around the mean of the window. The
            // centre itself adds 0 but still counts in the divisor of nine.
            const float m = std::sqrt(s / 9.0f);
            // 2m(1 - m) peaks at 0.5 for m = 0.5, and the fourth root of 0.5 is about 0.8409. With
            // scale 4095 the largest possible result is therefore 3443, the bound tested further
            // down.
            out[std::size_t(y) * w + x] = std::uint16_t(scale * std::pow(2.0f * m * (1.0f - m), 0.25f));
        }
    return out;
}

Image RefGradient(const Image& src, int w, int h, int r, float scale)
{
    // Channel 1 is not part of the result. It keeps the fill value 7, and the caller must fill the
    // tested image with 7 too for a whole-image comparison to hold.
    Image out(std::size_t(w) * h * 3, 7);
    double norm = 0.0;
    for (int o = 1; o <= r; ++o)
        norm += 2.0 / o;
    // One row of the window has the weights 1/|dx|, which add up to the sum of 2/o, and there are
    // 2r + 1 rows. For r = 1 this gives 2 x 3 = 6, so scale 4.5 leads to k = 4.5 / 6 / 3 = 0.25.
    // The last 3 turns the channel sum into a mean.
    norm *= 2 * r + 1;
    const double k = scale / norm / 3.0;
    auto sum = [&](int x, int y) {
        const std::uint16_t* p = At(src, w, h, x, y);
        return double(p[0] + p[1] + p[2]);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double gx = 0.0, gy = 0.0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const double d = sum(x + dx, y + dy) - sum(x, y);
                    // The centre column has no horizontal offset to divide by, so it adds to gy
                    // only; the centre row likewise adds to gx only.
                    if (dx)
                        gx += d / dx;
                    if (dy)
                        gy += d / dy;
                }
            std::uint16_t* o = out.data() + (std::size_t(y) * w + x) * 3;
            o[0] = std::uint16_t(std::clamp(gx * k, -65535.0, 65535.0) * 0.5 + 32767.5);
            o[2] = std::uint16_t(std::clamp(gy * k, -65535.0, 65535.0) * 0.5 + 32767.5);
        }
    return out;
}

// A root of the weighted mean square difference to the window, per channel. Weights grow with the
// squared distance: for r = 1 the four direct neighbours weigh 1, the four corners 2 and the
// centre 0, so norm is 12. The radius must be at least 1, or the weights would be 0 / 0.
Image RefDetail(const Image& src, int w, int h, int r)
{
    Image out(std::size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                const double v = At(src, w, h, x, y)[c];
                double acc = 0.0, norm = 0.0;
                for (int dy = -r; dy <= r; ++dy)
                    for (int dx = -r; dx <= r; ++dx) {
                        const double wt = double(dx * dx + dy * dy) / double(r * r);
                        const double d = v - At(src, w, h, x + dx, y + dy)[c];
                        acc += wt * d * d;
                        norm += wt;
                    }
                out[(std::size_t(y) * w + x) * 3 + c] = std::uint16_t(std::sqrt(acc / norm));
            }
    return out;
}

// Largest difference of two images (they must be the same size).
int MaxDiff(const Image& a, const Image& b)
{
    int d = 0;
    // The loop runs over a's length and reads b at the same index, so b must not be shorter.
    for (std::size_t i = 0; i < a.size(); ++i)
        d = std::max(d, std::abs(int(a[i]) - int(b[i])));
    return d;
}

// ---- Scratch block ----

TEST_F(Features, ScratchBlockGrowsOnlyAndRetriesAfterAFailure)
{
    MP_NN_ClearBuffer();
    EXPECT_EQ(MP_NN_GetBuffer(0), nullptr);  // nothing held, nothing allocated
    float* a = MP_NN_GetBuffer(100);
    ASSERT_NE(a, nullptr);
    // A marker inside the block: the two smaller or equal requests that follow must return the
    // same address with this value still in place.
    a[24] = 3.5f;
    EXPECT_EQ(MP_NN_GetBuffer(50), a);
    EXPECT_EQ(MP_NN_GetBuffer(100), a);
    EXPECT_EQ(a[24], 3.5f);  // contents kept
    // The request for 50 did not lower the recorded size.
    EXPECT_EQ(MP_NN_GetBufferSize(), 100u);
    float* b = MP_NN_GetBuffer(200);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(MP_NN_GetBufferSize(), 200u);
    // A failed growth holds nothing and records 0: the next request tries again.
    MP_SetAllocFailAt(1);
    // 4000 exceeds the 200 held, so the call has to allocate and meets the armed failure.
    EXPECT_EQ(MP_NN_GetBuffer(4000), nullptr);
    EXPECT_EQ(MP_NN_GetBufferSize(), 0u);
    // 150 would have fitted into the earlier block of 200. It needs a fresh allocation now, and it
    // succeeds without disarming because the countdown fails a single request.
    float* c = MP_NN_GetBuffer(150);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(MP_NN_GetBufferSize(), 150u);
    // Live preview keeps the block.
    MP_UI_SetLivePreviewMode(1);
    MP_NN_ClearBuffer();
    EXPECT_EQ(MP_NN_GetBufferSize(), 150u);
    // The mode has to be switched off again, or the clear below, and the one in TearDown, would
    // keep the block.
    MP_UI_SetLivePreviewMode(0);
    MP_NN_ClearBuffer();
    EXPECT_EQ(MP_NN_GetBufferSize(), 0u);
}

// ---- Standardisation ----

TEST_F(Features, StandardisationOfVectors)
{
    // The vector 1, 2, 3, 4 has mean 2.5 and squared deviations 2.25, 0.25, 0.25 and 2.25. Their
    // sum 5 is divided by the count 4, not by 3, which gives a variance of 1.25.
    const float d = std::sqrt(1.25f);
    struct SCase
    {
        std::vector<float> in;
        int n, stride;
        std::vector<float> out;
    };
    // The nearly equal pair deviates by 0.00005 from its mean; divided by the floor of 0.001 that
    // is 0.05, where its true spread would give 1. A zero or negative count and a zero stride must
    // leave the vector as it was.
    const SCase cases[] = {
        {{1, 2, 3, 4}, 4, 1, {-1.5f / d, -0.5f / d, 0.5f / d, 1.5f / d}},
        {{5, 5, 5}, 3, 1, {0, 0, 0}},
        {{7}, 1, 1, {0}},
        // Stride 3: the first channel only.
        {{1, 10, 20, 2, 11, 21, 3, 12, 22, 4, 13, 23}, 4, 3,
         {-1.5f / d, 10, 20, -0.5f / d, 11, 21, 0.5f / d, 12, 22, 1.5f / d, 13, 23}},
        // A tiny spread is divided by 0.001 at most.
        {{1.0f, 1.0001f}, 2, 1, {-0.05f, 0.05f}},
        {{1, 2}, 0, 1, {1, 2}},
        {{1, 2}, -3, 1, {1, 2}},
        {{1, 2}, 2, 0, {1, 2}},
    };
    for (const SCase& c : cases) {
        std::vector<float> v = c.in;
        MP_NN_Standardize(c.n, c.stride, v.data());
        ASSERT_EQ(v.size(), c.out.size());
        for (std::size_t i = 0; i < v.size(); ++i)
            EXPECT_NEAR(v[i], c.out[i], 1e-3f * std::max(1.0f, std::fabs(c.out[i]))) << c.n << " " << i;
    }
    std::vector<float> v = {1, 2, 3, 4};
    MP_NN_Standardize(4, 1, v.data());
    // The table above allows an error of 0.001; this repeats the plain case to within a few float
    // steps.
    EXPECT_FLOAT_EQ(v[0], -1.5f / d);
    EXPECT_FLOAT_EQ(v[3], 1.5f / d);
}

// ---- Means ----

TEST_F(Features, MeansOfAUniformImage)
{
    // 37 pixels per row leave five over after groups of eight, so the remainder of a row counts
    // too.
    const int w = 37, h = 11;
    const Image img = Uniform(w, h, 30000, 40000, 50000);
    EXPECT_FLOAT_EQ(MP_NN_GetMeanGrey(img.data(), w, h), 40000.0f / 65535.0f);
    float r = -1, g = -1, b = -1;
    MP_NN_GetChannelMeans(img.data(), w, h, &r, &g, &b);
    EXPECT_FLOAT_EQ(r, 30000.0f / 65535.0f);
    EXPECT_FLOAT_EQ(g, 40000.0f / 65535.0f);
    EXPECT_FLOAT_EQ(b, 50000.0f / 65535.0f);
    float rg = -1, rb = -1, gb = -1;
    MP_NN_GetChannelPairMeans(img.data(), w, h, &rg, &rb, &gb);
    // A pair mean is the average of two channel means: (30000 + 40000) / 2 = 35000.
    EXPECT_FLOAT_EQ(rg, 35000.0f / 65535.0f);
    EXPECT_FLOAT_EQ(rb, 40000.0f / 65535.0f);
    EXPECT_FLOAT_EQ(gb, 45000.0f / 65535.0f);
    // Absent outputs are skipped.
    float only = -1;
    MP_NN_GetChannelMeans(img.data(), w, h, nullptr, &only, nullptr);
    EXPECT_FLOAT_EQ(only, 40000.0f / 65535.0f);
    // The variable still holds 40000 / 65535 from the call before, so a skipped write would be
    // noticed.
    MP_NN_GetChannelPairMeans(img.data(), w, h, nullptr, nullptr, &only);
    EXPECT_FLOAT_EQ(only, 45000.0f / 65535.0f);
    // A bad image gives 0.
    EXPECT_EQ(MP_NN_GetMeanGrey(nullptr, w, h), 0.0f);
    EXPECT_EQ(MP_NN_GetMeanGrey(img.data(), 0, h), 0.0f);
}

TEST_F(Features, MeansOfAMixedImageMatchAnExactSum)
{
    const int w = 1001, h = 7;  // rows not a multiple of eight pixels
    const Image img = nntest::Noise(w, h);
    double s[3] = {0, 0, 0};
    for (std::size_t i = 0; i < img.size(); ++i)
        s[i % 3] += img[i];
    // The sums are whole numbers far below 2^53 and therefore exact in a double. Rounding happens
    // only in the final scaling, which is why the checks below ask for equality and not for a
    // tolerance.
    const double n = double(w) * h * 65535.0;
    float r, g, b, rg, rb, gb;
    MP_NN_GetChannelMeans(img.data(), w, h, &r, &g, &b);
    MP_NN_GetChannelPairMeans(img.data(), w, h, &rg, &rb, &gb);
    EXPECT_EQ(r, float(s[0] / n));
    EXPECT_EQ(g, float(s[1] / n));
    EXPECT_EQ(b, float(s[2] / n));
    EXPECT_EQ(rg, float((s[0] + s[1]) * 0.5 / n));
    EXPECT_EQ(gb, float((s[1] + s[2]) * 0.5 / n));
    EXPECT_EQ(MP_NN_GetMeanGrey(img.data(), w, h), float((s[0] + s[1] + s[2]) / 3.0 / n));
    // Splitting the rows over a different number of threads must not change the last bit, so the
    // partial sums have to be exact as well.
    for (int threads : {1, 3, 8}) {
        MP_InitThreadCount(threads);
        EXPECT_EQ(MP_NN_GetMeanGrey(img.data(), w, h), float((s[0] + s[1] + s[2]) / 3.0 / n)) << threads;
    }
}

TEST_F(Features, AVeryWideRowOfWhiteMeansOne)
{
    // 600000 pixels are 75000 groups of eight, and 75000 x 65535 is about 4.9 billion, above the
    // 4294967295 that a 32-bit sum can hold.
    const int w = 600000;  // eight-pixel lanes would pass 2^32 in one row
    const Image img = Uniform(w, 2, 65535, 65535, 65535);
    EXPECT_EQ(MP_NN_GetMeanGrey(img.data(), w, 2), 1.0f);
    float r = 0;
    MP_NN_GetChannelMeans(img.data(), w, 2, &r, nullptr, nullptr);
    EXPECT_EQ(r, 1.0f);
}

TEST_F(Features, TheMeanOfA24MegapixelImageIsExact)
{
    // A float counts whole numbers exactly up to 16777216 only, which about 512 of these samples
    // reach; one channel here adds up to roughly 7.9 x 10^11.
    const int w = 6000, h = 4000;
    const Image img = Uniform(w, h, 32767, 32767, 32767);
    const float expected = float(32767.0 / 65535.0);
    EXPECT_EQ(MP_NN_GetMeanGrey(img.data(), w, h), expected);
    float r, g, b, rg;
    MP_NN_GetChannelMeans(img.data(), w, h, &r, &g, &b);
    MP_NN_GetChannelPairMeans(img.data(), w, h, &rg, nullptr, nullptr);
    EXPECT_EQ(r, expected);
    EXPECT_EQ(b, expected);
    EXPECT_EQ(rg, expected);
    // A crop of it agrees with the whole.
    EXPECT_EQ(MP_NN_GetMeanGrey(img.data(), 300, 200), expected);
}

// ---- Bands ----

TEST_F(Features, BandEnds)
{
    struct SCase
    {
        int height, bands;
        std::vector<int> ends;
    };
    // An end is i x height / bands, rounded down: 10 rows in 4 bands end at 2, 5, 7 and 10. With
    // more bands than rows some ends repeat, which marks empty bands. The height 16777217 is 2^24
    // + 1, which a float cannot hold, so float arithmetic would lose the last row.
    const SCase cases[] = {
        {10, 4, {2, 5, 7, 10}},
        {10, 1, {10}},
        {3, 8, {0, 0, 1, 1, 1, 2, 2, 3}},
        {7, 3, {2, 4, 7}},
        {16777217, 3, {5592405, 11184811, 16777217}},  // the last band ends at the height
    };
    for (const SCase& c : cases)
        for (int i = 1; i <= c.bands; ++i)
            EXPECT_EQ(MP_NN_BandEnd(i, c.height, c.bands), c.ends[i - 1]) << c.height << " " << c.bands << " " << i;
}

// ---- Builders ----

TEST_F(Features, FlatImagesGiveNoDeviationTheGradientZeroLevelAndNoDetail)
{
    // For a radius of 7 the window is taller than the image, so this covers clamped rows at both
    // borders as well.
    const int w = 23, h = 9;
    const Image flat = Uniform(w, h, 12345, 50000, 3);
    Image dev(std::size_t(w) * h, 999), grad(flat.size(), 999), detail(flat.size(), 999);
    ASSERT_EQ(MP_NN_CreateLocalDeviationImage(flat.data(), dev.data(), w, h, 4095.0f), MP_SUCCESS);
    for (int r : {1, 3}) {
        ASSERT_EQ(MP_NN_CreateGradientImage(flat.data(), grad.data(), w, h, r, 4.5f), MP_SUCCESS);
        for (std::size_t i = 0; i < grad.size(); i += 3) {
            ASSERT_EQ(grad[i], 32767) << i;
            ASSERT_EQ(grad[i + 1], 999) << i;  // channel 1 not written
            ASSERT_EQ(grad[i + 2], 32767) << i;
        }
    }
    for (int r : {1, 3, 5, 7}) {
        ASSERT_EQ(MP_NN_CreateDetailRGBImage(flat.data(), detail.data(), w, h, r), MP_SUCCESS);
        EXPECT_EQ(detail, Image(flat.size(), 0)) << r;
    }
    EXPECT_EQ(dev, Image(dev.size(), 0));
}

TEST_F(Features, ARampGivesItsGradient)
{
    const int w = 40, h = 12;
    Image ramp(std::size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                ramp[(std::size_t(y) * w + x) * 3 + c] = std::uint16_t(100 * x);
    // With k = 0.25, a step of 100 gives channel sum differences of 300, and six neighbours off
    // the centre column add 1800. 1800 x 0.25 x 0.5 + 32767.5 = 32992.5, stored as 32992.
    Image grad(ramp.size(), 0);
    ASSERT_EQ(MP_NN_CreateGradientImage(ramp.data(), grad.data(), w, h, 1, 4.5f), MP_SUCCESS);
    for (int y = 0; y < h; ++y)
        for (int x = 1; x < w - 1; ++x) {
            ASSERT_EQ(grad[(std::size_t(y) * w + x) * 3], 32992) << x << " " << y;
            ASSERT_EQ(grad[(std::size_t(y) * w + x) * 3 + 2], 32767) << x << " " << y;
        }
    // The borders see half the step: brighter to the right still reads positive.
    EXPECT_GT(grad[0], 32767);
    // The transposed ramp turns up in channel 2.
    Image down(ramp.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                down[(std::size_t(y) * w + x) * 3 + c] = std::uint16_t(100 * y);
    ASSERT_EQ(MP_NN_CreateGradientImage(down.data(), grad.data(), w, h, 1, 4.5f), MP_SUCCESS);
    EXPECT_EQ(grad[(5 * std::size_t(w) + 7) * 3 + 2], 32992);
    EXPECT_EQ(grad[(5 * std::size_t(w) + 7) * 3], 32767);
}

TEST_F(Features, EightNeighboursOffByDGiveD)
{
    const int w = 5, h = 5;
    // With equal differences the weights cancel: sqrt(12 d^2 / 12) = d. The largest step stays in
    // range, since 35000 + 30000 = 65000 still fits 16 bits.
    for (int d : {1, 7, 1000, 30000}) {
        Image img = Uniform(w, h, 20000, 30000, 35000);
        for (int c = 0; c < 3; ++c)
            img[(2 * w + 2) * 3 + c] = std::uint16_t(img[(2 * w + 2) * 3 + c] + d);
        Image out(img.size(), 1);
        ASSERT_EQ(MP_NN_CreateDetailRGBImage(img.data(), out.data(), w, h, 1), MP_SUCCESS);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(out[(2 * w + 2) * 3 + c], d) << d;
    }
}

TEST_F(Features, BuildersMatchTheirDefinitions)
{
    const int w = 290, h = 19;  // wider than two column tiles of the detail image
    Image img = nntest::Noise(w, h);
    // Smooth areas beside the noise, so that the deviation covers its range.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 10; ++x)
            for (int c = 0; c < 3; ++c)
                img[(std::size_t(y) * w + x) * 3 + c] = std::uint16_t(20000 + 300 * x + 50 * y + 1000 * c);
    Image dev(std::size_t(w) * h);
    ASSERT_EQ(MP_NN_CreateLocalDeviationImage(img.data(), dev.data(), w, h, 4095.0f), MP_SUCCESS);
    EXPECT_LE(MaxDiff(dev, RefDeviation(img, w, h, 4095.0f)), 1);
    EXPECT_LE(*std::max_element(dev.begin(), dev.end()), 3443);
    for (int r : {1, 2, 4}) {
        Image grad(img.size(), 7);
        ASSERT_EQ(MP_NN_CreateGradientImage(img.data(), grad.data(), w, h, r, 4.5f), MP_SUCCESS);
        // For r = 1 the factor is exactly 0.25 and the sums are whole numbers, so no rounding can
        // differ. For r = 2 it is 4.5 / 15 / 3 = 0.1, which binary cannot hold, so one level is
        // allowed.
        EXPECT_LE(MaxDiff(grad, RefGradient(img, w, h, r, 4.5f)), r == 1 ? 0 : 1) << r;
    }
    for (int r : {1, 2, 3, 7, 20}) {  // 20: a window wider than the image
        Image detail(img.size());
        ASSERT_EQ(MP_NN_CreateDetailRGBImage(img.data(), detail.data(), w, h, r), MP_SUCCESS);
        EXPECT_LE(MaxDiff(detail, RefDetail(img, w, h, r)), 1) << r;
    }
}

TEST_F(Features, BuildersAreBitIdenticalOnAnyThreadCount)
{
    const int w = 301, h = 41;
    const Image img = nntest::Noise(w, h, 777);
    Image first[3];
    // The run on one thread comes first and becomes the reference. 64 threads are more than the 41
    // rows, so some of them may have nothing to do.
    for (int threads : {1, 3, 8, 64}) {
        MP_InitThreadCount(threads);
        Image dev(std::size_t(w) * h, 0xBEEF), grad(img.size(), 0xBEEF), detail(img.size(), 0xBEEF);
        ASSERT_EQ(MP_NN_CreateLocalDeviationImage(img.data(), dev.data(), w, h, 4095.0f), MP_SUCCESS);
        ASSERT_EQ(MP_NN_CreateGradientImage(img.data(), grad.data(), w, h, 1, 4.5f), MP_SUCCESS);
        ASSERT_EQ(MP_NN_CreateDetailRGBImage(img.data(), detail.data(), w, h, 7), MP_SUCCESS);
        if (threads == 1) {
            first[0] = dev, first[1] = grad, first[2] = detail;
            continue;
        }
        EXPECT_EQ(dev, first[0]) << threads;
        EXPECT_EQ(grad, first[1]) << threads;
        EXPECT_EQ(detail, first[2]) << threads;
    }
    // Every row is written, whatever the bands: height 10 on 4 threads, 2 rows on 8.
    for (int hh : {10, 2, 1}) {
        MP_InitThreadCount(hh == 10 ? 4 : 8);
        const Image small = nntest::Noise(w, hh, 5);
        Image dev(std::size_t(w) * hh, 0xBEEF), ref(dev);
        ASSERT_EQ(MP_NN_CreateLocalDeviationImage(small.data(), dev.data(), w, hh, 60000.0f), MP_SUCCESS);
        // A band left out would leave whole rows of w markers behind.
        EXPECT_EQ(std::count(dev.begin(), dev.end(), 0xBEEF), 0) << hh;
        EXPECT_LE(MaxDiff(dev, RefDeviation(small, w, hh, 60000.0f)), 1) << hh;
    }
}

TEST_F(Features, BuildersRefuseBadArgumentsWithoutWriting)
{
    const int w = 8, h = 6;
    const Image img = nntest::Noise(w, h);
    Image out(img.size(), 4242);
    const Image untouched = out;
    // INT32_MIN has no positive counterpart and 2r + 1 overflows for it, so the radius must be
    // checked before any arithmetic.
    for (int r : {0, -1, INT32_MIN}) {
        EXPECT_EQ(MP_NN_CreateGradientImage(img.data(), out.data(), w, h, r, 4.5f), MP_BADSIZE) << r;
        EXPECT_EQ(MP_NN_CreateDetailRGBImage(img.data(), out.data(), w, h, r), MP_BADSIZE) << r;
    }
    EXPECT_EQ(MP_NN_CreateDetailRGBImage(img.data(), out.data(), w, h, 151), MP_BADSIZE);
    EXPECT_EQ(MP_NN_CreateGradientImage(img.data(), out.data(), w, h, 1001, 1.0f), MP_BADSIZE);
    // Comparisons with NaN are false, so a range check written the wrong way round would let it
    // pass.
    EXPECT_EQ(MP_NN_CreateLocalDeviationImage(img.data(), out.data(), w, h, NAN), MP_BADSIZE);
    EXPECT_EQ(MP_NN_CreateGradientImage(img.data(), out.data(), w, h, 1, INFINITY), MP_BADSIZE);
    EXPECT_EQ(MP_NN_CreateLocalDeviationImage(nullptr, out.data(), w, h, 1.0f), MP_ZEROPOINTER);
    EXPECT_EQ(MP_NN_CreateGradientImage(img.data(), nullptr, w, h, 1, 1.0f), MP_ZEROPOINTER);
    EXPECT_EQ(MP_NN_CreateDetailRGBImage(img.data(), out.data(), 0, h, 1), MP_BADSIZE);
    EXPECT_EQ(MP_NN_CreateLocalDeviationImage(img.data(), out.data(), w, -2, 1.0f), MP_BADSIZE);
    // Band scratch that cannot be allocated: nothing written.
    MP_SetAllocFailAt(1);
    // A failed request uses up the countdown, hence it is armed again for each builder.
    EXPECT_EQ(MP_NN_CreateDetailRGBImage(img.data(), out.data(), w, h, 3), MP_OUTOFMEMORY);
    MP_SetAllocFailAt(1);
    EXPECT_EQ(MP_NN_CreateGradientImage(img.data(), out.data(), w, h, 1, 1.0f), MP_OUTOFMEMORY);
    MP_SetAllocFailAt(1);
    EXPECT_EQ(MP_NN_CreateLocalDeviationImage(img.data(), out.data(), w, h, 1.0f), MP_OUTOFMEMORY);
    // One comparison at the end covers all the refused calls above, as they share the same output.
    EXPECT_EQ(out, untouched);
}

TEST_F(Features, FeatureImagesAreFreedAndMarkedAbsent)
{
    // The table takes over each block and frees it, so the blocks must come from MP_Alloc. Steps
    // of 4 leave gaps that have to read as absent.
    for (int i = 0; i < MP_NN_FEATURE_IMAGES; i += 4)
        MP_NN_SetFeatureImage(i, static_cast<unsigned short*>(MP_Alloc(64)));
    EXPECT_NE(MP_NN_GetFeatureImage(0), nullptr);
    EXPECT_NE(MP_NN_GetFeatureImage(28), nullptr);
    EXPECT_EQ(MP_NN_GetFeatureImage(1), nullptr);
    EXPECT_EQ(MP_NN_GetFeatureImage(29), nullptr);
    EXPECT_EQ(MP_NN_GetFeatureImage(-1), nullptr);
    MP_NN_SetFeatureImage(0, static_cast<unsigned short*>(MP_Alloc(64)));  // the old one is freed
    MP_NN_SetFeatureImage(40, static_cast<unsigned short*>(MP_Alloc(64)));  // out of range: freed
    MP_NN_FreeFeatureImages();
    for (int i = 0; i < MP_NN_FEATURE_IMAGES; ++i)
        EXPECT_EQ(MP_NN_GetFeatureImage(i), nullptr) << i;
    // A second release must find the entries already empty and not free a block twice.
    MP_NN_FreeFeatureImages();
    // Without AddressSanitizer the helper returns 0, so the replaced and the out-of-range block
    // are checked for leaks only in such a build.
    EXPECT_EQ(nntest::LeakCheck(), 0);
}

}  // namespace
