#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

typedef std::vector<unsigned short> Buffer;

// Checkerboard of two grey tones; every channel equal.
Buffer Checkerboard(int w, int h, unsigned short a, unsigned short b)
{
    Buffer img(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                img[(size_t(y) * w + x) * 3 + c] = ((x + y) & 1) ? b : a;
    return img;
}

class WeightedContrast : public ::testing::Test
{
protected:
    void SetUp() override { MP_InitSettings(8, 0, 0); }
    void TearDown() override { MP_InitThreadCount(8); }
};

TEST_F(WeightedContrast, FlatImageAndMissingInputsGiveZero)
{
    const Buffer flat(size_t(40) * 30 * 3, 21000), weight(size_t(40) * 30, 65535);
    EXPECT_EQ(MP_MT_CalcWeightedContrast(flat.data(), weight.data(), 40, 30), 0.0);
    const Buffer board = Checkerboard(40, 30, 1000, 50000), none(size_t(40) * 30, 0);
    EXPECT_EQ(MP_MT_CalcWeightedContrast(board.data(), none.data(), 40, 30), 0.0);
    EXPECT_EQ(MP_MT_CalcWeightedContrast(nullptr, weight.data(), 40, 30), 0.0);
    EXPECT_EQ(MP_MT_CalcWeightedContrast(board.data(), nullptr, 40, 30), 0.0);
    EXPECT_EQ(MP_MT_CalcWeightedContrast(board.data(), weight.data(), 0, 30), 0.0);
}

TEST_F(WeightedContrast, CheckerboardMatchesHandComputation)
{
    // 5 x 4, one band, columns 1..3 sampled. In the top and bottom rows the
    // clamped row repeats the pixel's own row: 5 of 8 neighbours differ
    // (S = 15 d, the band's largest); inside 4 of 8 differ (S = 12 d).
    MP_InitThreadCount(1);
    const Buffer img = Checkerboard(5, 4, 10000, 30000);
    const double weight = 30000.0;
    const Buffer w(20, static_cast<unsigned short>(weight));
    const double expected = weight * (6.0 + 6.0 * std::pow(0.8, 0.125)) / 12.0;
    EXPECT_NEAR(MP_MT_CalcWeightedContrast(img.data(), w.data(), 5, 4), expected, 1e-9);
}

TEST_F(WeightedContrast, SamplesEveryOtherRowFromOneMegapixel)
{
    // Weight only on even rows: sampling every second row (from 1,000,000
    // pixels) sees only weighted rows, sampling every row half of them.
    MP_InitThreadCount(1);
    const double inner = std::pow(0.8, 0.125);
    struct Case { int w, h; double expected; };
    const Case cases[] = {
        {1000, 1000, 65535.0 * (1.0 + 499.0 * inner) / 500.0},
        {998, 1000, 65535.0 * (1.0 + 499.0 * inner) / 1000.0},
    };
    for (const Case& c : cases) {
        const Buffer img = Checkerboard(c.w, c.h, 0, 20000);
        Buffer weight(size_t(c.w) * c.h, 0);
        for (int y = 0; y < c.h; y += 2)
            std::fill(weight.begin() + size_t(y) * c.w, weight.begin() + size_t(y + 1) * c.w, 65535);
        EXPECT_NEAR(MP_MT_CalcWeightedContrast(img.data(), weight.data(), c.w, c.h), c.expected, 1e-6)
            << c.w << " x " << c.h;
    }
}

TEST_F(WeightedContrast, EachBandIsScaledByItsOwnLargestContrast)
{
    // Two bands of a 5 x 4 board: each holds one border row (S = 15 d, its
    // maximum) and one inner row; the result equals the single band's.
    const Buffer img = Checkerboard(5, 4, 10000, 30000);
    const Buffer w(20, 30000);
    const double expected = 30000.0 * (6.0 + 6.0 * std::pow(0.8, 0.125)) / 12.0;
    MP_InitThreadCount(2);
    EXPECT_NEAR(MP_MT_CalcWeightedContrast(img.data(), w.data(), 5, 4), expected, 1e-9);
    // Four bands: every band's only row is its own maximum, so each sample counts fully.
    MP_InitThreadCount(4);
    EXPECT_NEAR(MP_MT_CalcWeightedContrast(img.data(), w.data(), 5, 4), 30000.0, 1e-9);
}

} // namespace
