// The RGB shadow/light balance's measurement, read in bands of rows on the
// task pool, against the measurement done sample by sample: the same black
// and white points, so the same bytes, at 1, 3 and 8 threads. The picture
// puts samples on the last sums that still count at both levels.
#include "engine/operators/color/mp_color_tone.h"
#include "engine/operators/frame/mp_frame.h"
#include "tests/engine/fusion/fusion_test_util.h"
#include "tests/engine/operators/color_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace balance_measure_test {

namespace {

using colortest::Image;

float SampleMean(int sum)
{
    return static_cast<float>(sum) / 65535.0f * 0.33333f;
}

// Shadow (0) and highlight (1) averages of every pixel (sample step 1): the
// histogram of the means, the levels at a quarter of a percent from each
// end (both sliders 0.5), then the averages of the samples at or beyond
// them, summed in sample order.
void ReferenceAverages(const Image& src, double avg[2][3])
{
    std::vector<int64_t> hist(65536, 0);
    const int64_t n = static_cast<int64_t>(src.size() / 3);
    for (size_t i = 0; i < src.size(); i += 3) {
        const float m = static_cast<float>(src[i] + src[i + 1] + src[i + 2]) * 0.33333f;
        ++hist[static_cast<size_t>(static_cast<int>(m < 65535.0f ? m : 65535.0f))];
    }
    const int64_t vb = static_cast<int64_t>(0.0025f * static_cast<float>(n));
    const int64_t vw = static_cast<int64_t>((1.0f - 0.0025f) * static_cast<float>(n));
    int kb = 65535, kw = 0;
    for (int64_t k = 0, run = 0; k < 65536; ++k)
        if ((run += hist[size_t(k)]) >= vb) {
            kb = int(k);
            break;
        }
    for (int64_t k = 65535, below = n; k >= 0; --k)
        if ((below -= hist[size_t(k)]) <= vw) {
            kw = int(k);
            break;
        }
    const float levels[2] = {static_cast<float>(kb) / 65535.0f, static_cast<float>(kw) / 65535.0f};
    double sums[2][3] = {};
    int64_t counts[2] = {};
    for (size_t i = 0; i < src.size(); i += 3) {
        const float m = SampleMean(src[i] + src[i + 1] + src[i + 2]);
        for (int g = 0; g < 2; ++g)
            if (g == 0 ? m <= levels[0] : m >= levels[1]) {
                ++counts[g];
                for (int c = 0; c < 3; ++c)
                    sums[g][c] += static_cast<double>(src[i + size_t(c)]) / 65535.0;
            }
    }
    for (int c = 0; c < 3; ++c) {
        avg[0][c] = counts[0] > 0 ? static_cast<float>(sums[0][c] / static_cast<double>(counts[0])) : 0.0f;
        avg[1][c] = counts[1] > 0 ? static_cast<float>(sums[1][c] / static_cast<double>(counts[1])) : 1.0f;
    }
}

// Level of the histogram bin of a channel sum.
float BinLevel(int sum)
{
    return static_cast<float>(static_cast<int>(static_cast<float>(sum) * 0.33333f)) / 65535.0f;
}

TEST(BalanceMeasure, BandedMeasurementGivesTheSampleBySampleLevels)
{
    MP_UI_Init(nullptr, 8, 800, 600);
    const int w = 64, h = 48;  // shorter side below 500: every pixel a sample
    Image src = fusiontest::Noise(w, h, 5);
    for (size_t i = 0; i < src.size(); ++i)  // the noise between the two tied groups
        src[i] = static_cast<unsigned short>(20000 + src[i] / 3);
    // Shadow: 10 pixels at sum 12000 set the level (its bin), 5 pixels at
    // the largest sum whose mean is still at most that level count alone.
    // Highlights: 10 pixels at sum 180000 set the level, 5 at the smallest
    // sum whose mean reaches it count beside them.
    const float shadowLevel = BinLevel(12000), lightLevel = BinLevel(180000);
    int lowEdge = 12000, highEdge = 180000;
    while (SampleMean(lowEdge) > shadowLevel)
        --lowEdge;
    while (SampleMean(highEdge - 1) >= lightLevel)
        --highEdge;
    ASSERT_GT(lowEdge, 11900);
    ASSERT_LT(highEdge, 180000);
    const int sums[4] = {12000, lowEdge, 180000, highEdge};
    for (int g = 0; g < 4; ++g)
        for (int k = 0; k < (g % 2 ? 5 : 10); ++k) {
            const int y = 4 * k + g, x = (7 * k + 3 * g) % w;  // spread over the rows
            unsigned short* px = &src[(size_t(y) * w + size_t(x)) * 3];
            const int a = g < 2 ? 1000 + 300 * k + 50 * g : 65535 - 700 * k - 90 * g;
            const int b = g < 2 ? 2000 + 111 * g : 65535 - 350 * k - 40 * g;
            px[0] = static_cast<unsigned short>(a), px[1] = static_cast<unsigned short>(b);
            px[2] = static_cast<unsigned short>(sums[g] - a - b);
        }
    double avg[2][3];
    ReferenceAverages(src, avg);
    ASSERT_GT(avg[0][2], avg[0][0]);  // the tied groups count: averages of their own channels
    ASSERT_LT(avg[1][2], avg[1][0]);
    // Raw averages as black and white points (strengths 1), the levels table.
    Image want(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
        const int c = int(i % 3);
        const float b = static_cast<float>(avg[0][c]), d = static_cast<float>(avg[1][c]) - b;
        want[i] = MP_UnitStore(MP_ClampUnit((static_cast<float>(src[i]) * MP_INV65535 - b) / d));
    }
    auto p = colortest::Params();
    for (int r = 0; r < 6; ++r)
        p->p[r][0] = 0.5f;
    p->p[6][1] = 100.0f;
    for (int threads : {1, 3, 8}) {
        MP_InitThreadCount(threads);
        EXPECT_EQ(colortest::RunOp("MP_calcPixelBalanceRGBShadowLight", src, w, h, p.get()), want)
            << threads << " threads";
    }
    MP_InitThreadCount(8);
}

}  // namespace

}  // namespace balance_measure_test
