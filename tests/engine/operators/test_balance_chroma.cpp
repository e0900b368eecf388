// Chroma balance: black and white, the curve at strength 0, the iteration
// count of the default, luminance weights summing above 1, the frame rules.
#include "engine/operators/enhance/mp_local_contrast.h"

#include "tests/engine/operators/bilateral_enhance_test_util.h"

#include <gtest/gtest.h>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace balance_chroma_test {

namespace {

using bltest::Image;

constexpr const char* kChroma = "MP_calcPixelBalanceChroma";

using BalanceChroma = bltest::Fixture;

std::unique_ptr<MP_Params> Record(float strength, float iterations = 0.49f)
{
    auto p = colortest::Params();
    p->p[0][0] = strength;
    p->p[1][0] = iterations;
    optest::SetCurve(p.get(), 2, 1.0f, 1.0f);
    p->p[3][1] = 100.0f;
    return p;
}

Image Colours()
{
    const unsigned short c[][3] = {{0, 0, 0},          {65535, 65535, 65535}, {40000, 20000, 10000},
                                   {3000, 9000, 1000}, {30000, 30000, 30000}, {60000, 200, 35000}};
    Image img;
    for (const auto& v : c)
        img.insert(img.end(), v, v + 3);
    return img;
}

TEST_F(BalanceChroma, BlackStaysBlackWhiteStaysWhite)
{
    const Image src = Colours();
    for (float s : {0.0f, 0.5f, 1.0f}) {
        const Image out = bltest::Run(kChroma, src, 6, 1, *Record(s));
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(out[c], 0) << s;
            EXPECT_GE(out[3 + c], 65534) << s;
        }
    }
}

TEST_F(BalanceChroma, StrengthZeroAppliesTheChannelCurve)
{
    // No pull (k = 0); the curve ln(1 + c)^1.25 / ln(2)^1.25 per channel, scaled
    // back to the channel sum.
    const Image src = Colours();
    const Image out = bltest::Run(kChroma, src, 6, 1, *Record(0.0f));
    for (int px = 2; px < 6; ++px) {
        double C[3], sc = 0, sC = 0;
        for (int c = 0; c < 3; ++c) {
            const double v = src[3 * px + c] / 65535.0;
            C[c] = std::pow(std::log1p(v), 1.25) / std::pow(std::log(2.0), 1.25);
            sc += v;
            sC += C[c];
        }
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(out[3 * px + c], std::min(1.0, C[c] * sc / sC) * 65535.0, 3.0) << px << " " << c;
    }
    EXPECT_NE(out, src);
}

TEST_F(BalanceChroma, DefaultRunsTenIterations)
{
    const Image src = bltest::Picture(20, 10, 3);
    const Image def = bltest::Run(kChroma, src, 20, 10, *Record(0.7f));
    EXPECT_EQ(bltest::Run(kChroma, src, 20, 10, *Record(0.7f, 9.0f / 19.0f)), def);
    EXPECT_NE(bltest::Run(kChroma, src, 20, 10, *Record(0.7f, 8.0f / 19.0f)), def);
    EXPECT_NE(bltest::Run(kChroma, src, 20, 10, *Record(0.7f, 10.0f / 19.0f)), def);
}

TEST_F(BalanceChroma, LuminanceWeightsAboveOneLeaveBrightColoursAlone)
{
    // t = lum(c) above 1 makes 1 - t negative: no pull, not a NaN that turns the pixel grey.
    auto p = Record(1.0f);
    p->lumr = 0.4f;
    p->lumg = 0.6f;
    p->lumb = 0.2f;
    Image src = {65535, 65535, 40000};
    const Image out = bltest::Run(kChroma, src, 1, 1, *p);
    EXPECT_GT(int(out[0]) - int(out[2]), 15000);
    EXPECT_GE(out[0], 65534);
}

TEST_F(BalanceChroma, FrameRules)
{
    const int w = 40;
    for (int h : {15, 160}) {
        const Image src = bltest::Picture(w, h, uint32_t(h));
        for (float opacity : {100.0f, 60.0f}) {
            auto p = Record(0.8f);
            p->p[3][1] = opacity;
            MP_InitThreadCount(1);
            const Image one = bltest::Run(kChroma, src, w, h, *p);
            EXPECT_GT(bltest::MaxDiff(one, src), 1000);
            for (int threads : {3, 8}) {
                MP_InitThreadCount(threads);
                EXPECT_EQ(bltest::Run(kChroma, src, w, h, *p), one) << threads;
            }
            MP_Params q = *p;
            EXPECT_EQ(colortest::RunInPlace(kChroma, src, w, h, &q), one);
        }
    }
    // Layer method keeping the effect: the blend worker's result equals the fast one's.
    const Image src = bltest::Picture(w, 30, 9);
    auto p = Record(0.8f);
    const Image fast = bltest::Run(kChroma, src, w, 30, *p);
    p->p[3][0] = float(optest::kKeepMethod);
    EXPECT_LE(bltest::MaxDiff(bltest::Run(kChroma, src, w, 30, *p), fast), 1);
}

}  // namespace

}  // namespace balance_chroma_test
