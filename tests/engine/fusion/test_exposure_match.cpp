/*
 * Checks the tone-curve search that brings an image to a wanted mean luminance. Mean measures
 * synthetic images, MP_SearchExposureGamma picks a curve value u, where 0.5 leaves the image
 * alone, and MP_ApplyExposureGamma applies a curve given by p[0][0] and p[1][0]. One test rebuilds
 * the bisection by hand and demands the same trial values exactly. The last tests run the whole
 * matching step on a full image together with its preview.
 */
#include "engine/fusion/mp_exposure_match.h"

#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_settings.h"
#include "engine/operators/mp_params.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Image = std::vector<uint16_t>;

Image Gradient(int w, int h, int lo, int hi)
{
    Image img(size_t(w) * h * 3);
    // The modulo keeps values from lo to just under hi. The largest index sum, (w - 1) + (h - 1) +
    // 2, equals w + h and wraps, so the last channel of the bottom right pixel is lo again.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                img[(size_t(y) * w + x) * 3 + c] =
                    uint16_t(lo + (hi - lo) * ((x + y + c) % (w + h)) / (w + h));
    return img;
}

float Mean(const Image& img, int w, int h)
{
    return MP_CalcMeanLuminance(float(w), float(h), img.data());
}

class ExposureMatchTest : public ::testing::Test
{
protected:
    void SetUp() override { MP_InitSettings(4, 0, 0); }
};

TEST_F(ExposureMatchTest, GammaTableKeepsBlackAndWhite)
{
    auto p = std::make_unique<MP_Params>();
    std::memset(p.get(), 0, sizeof(MP_Params));
    Image img = {0, 65535, 32768, 65535, 0, 1000};
    for (auto [a, b] : {std::pair{0.5f, 0.0f}, std::pair{0.5f, 0.99f}, std::pair{0.2f, 0.7f}}) {
        p->p[0][0] = a;
        p->p[1][0] = b;
        Image out(img.size(), 7);
        ASSERT_EQ(MP_ApplyExposureGamma(2, 1, img.data(), out.data(), p.get()), 0);
        EXPECT_EQ(out[0], 0);
        EXPECT_EQ(out[1], 65535);
        // Mid grey rises only when p[1][0] exceeds p[0][0]: the pair 0.2, 0.7 brightens it, the
        // pair 0.5, 0.0 does not.
        EXPECT_EQ(out[2] > 32768, b > a) << a << " " << b;
    }
    p->p[0][0] = 0.5f;
    p->p[1][0] = 0.5f;
    Image same(img.size());
    ASSERT_EQ(MP_ApplyExposureGamma(2, 1, img.data(), same.data(), p.get()), 0);
    EXPECT_EQ(same, img);   // u = 0.5 is the identity
}

TEST_F(ExposureMatchTest, SearchRunsNoTrialWithinTolerance)
{
    const Image img = Gradient(8, 8, 1000, 30000);
    const float m = Mean(img, 8, 8);
    float u[10];
    // Starts at -5 so that the 0 expected below must have been written by the search. The target
    // is 0.00009 away, inside the 0.0001 tolerance.
    int trials = -5;
    EXPECT_EQ(MP_SearchExposureGamma(8, 8, img.data(), m, m + 0.00009f, u, &trials), 0.5f);
    EXPECT_EQ(trials, 0);
}

TEST_F(ExposureMatchTest, SearchTriesOneSideOnlyAndAtMostTenTimes)
{
    const int w = 16, h = 12;
    const Image img = Gradient(w, h, 3000, 40000);
    const float m = Mean(img, w, h);
    for (float target : {m + 0.2f, m + 0.013f, m - 0.2f, m - 0.07f}) {
        float u[10];
        int trials = 0;
        const float best = MP_SearchExposureGamma(w, h, img.data(), m, target, u, &trials);
        ASSERT_GE(trials, 1);
        ASSERT_LE(trials, 10);
        // The offset k starts at 512 and its later steps add up to at most 511, so k stays at 1 or
        // more and u never reaches or crosses 0.5.
        for (int i = 0; i < trials; ++i)
            EXPECT_EQ(u[i] > 0.5f, target > m) << target << " trial " << i << " u " << u[i];
        EXPECT_EQ(u[0], target > m ? 1.0f : 0.0f);   // k = 512 first
        EXPECT_EQ(best > 0.5f, target > m);
    }
}

// Every trial measures the image the whole curve makes of it: the same trial
// values and the same best value as applying each curve to a copy.
TEST_F(ExposureMatchTest, SearchMeasuresEachTrialOnTheWholeCurve)
{
    const int w = 61, h = 37;
    Image img(size_t(w) * h * 3);
    uint32_t seed = 99;
    for (uint16_t& v : img) {
        seed = seed * 1664525u + 1013904223u;
        v = uint16_t(seed >> 16);
    }
    const float m = Mean(img, w, h);
    auto p = std::make_unique<MP_Params>();
    std::memset(p.get(), 0, sizeof(MP_Params));
    p->p[0][0] = 0.5f;
    for (float target : {m + 0.21f, m + 0.0123f, m - 0.3f, m - 0.041f}) {
        SCOPED_TRACE(target);
        // The bisection over whole curves.
        std::vector<float> wantU;
        float wantBest = 0.5f, bestMean = m, error = std::fabs(m - target);
        int k = 512, step = 512;
        while (error > 0.0001f) {
            const float u = target > m ? 0.5f + float(k) / 1024.0f : 0.5f - float(k) / 1024.0f;
            Image t = img;
            p->p[1][0] = u;
            ASSERT_EQ(MP_ApplyExposureGamma(w, h, t.data(), t.data(), p.get()), 0);
            const float mean = Mean(t, w, h);
            error = std::fabs(mean - target);
            wantU.push_back(u);
            // Strictly better only: on a tie the earlier trial stays, and 0.5 stays if no trial
            // improves on the mean of the unchanged image.
            if (std::fabs(bestMean - target) > error) {
                wantBest = u;
                bestMean = mean;
            }
            // Halve first, then take the sign from this trial. If u = 1.0 overshoots a brighter
            // target, step becomes -256, k becomes 256 and the next u is 0.75. On the tenth trial
            // step goes from 1 to 0 and the loop ends.
            step = (step == 1 || step == -1) ? 0 : step / 2;
            step = mean >= target ? -std::abs(step) : std::abs(step);
            // Below m a larger k means a darker curve, so the step counts the other way round.
            k = m > target ? k - step : k + step;
            if (step == 0)
                break;
        }
        float u[10];
        int trials = 0;
        EXPECT_EQ(MP_SearchExposureGamma(w, h, img.data(), m, target, u, &trials), wantBest);
        ASSERT_EQ(trials, int(wantU.size()));
        EXPECT_EQ(std::vector<float>(u, u + trials), wantU);
    }
}

TEST_F(ExposureMatchTest, MatchingBringsBothImagesToTheTarget)
{
    const int fw = 64, fh = 48, pw = 32, ph = 24;
    Image full = Gradient(fw, fh, 2000, 20000), preview = Gradient(pw, ph, 2000, 20000);
    const float current = Mean(preview, pw, ph);
    const float target = 0.45f;
    // Only the preview's mean is passed in as the current value, yet the full image must land
    // within 0.01 too. Both gradients span the same range, so their means are close to begin with.
    ASSERT_EQ(MP_MatchExposureLuminance(fw, fh, pw, ph, current, target, full.data(), preview.data()), 0);
    EXPECT_NEAR(Mean(preview, pw, ph), target, 0.01f);
    EXPECT_NEAR(Mean(full, fw, fh), target, 0.01f);

    // A target the current mean already meets leaves both images alone.
    const Image keepFull = full, keepPreview = preview;
    const float now = Mean(preview, pw, ph);
    ASSERT_EQ(MP_MatchExposureLuminance(fw, fh, pw, ph, now, now, full.data(), preview.data()), 0);
    EXPECT_EQ(full, keepFull);
    EXPECT_EQ(preview, keepPreview);
    EXPECT_EQ(MP_MatchExposureLuminance(fw, fh, pw, ph, now, 0.2f, nullptr, preview.data()),
              MP_ZEROPOINTER);
}

TEST_F(ExposureMatchTest, TinyPreviewsAreSearchedOnTwoByTwo)
{
    Image full = Gradient(14, 14, 500, 9000), preview = Gradient(7, 7, 500, 9000);
    const float current = Mean(preview, 7, 7);
    ASSERT_EQ(MP_MatchExposureLuminance(14, 14, 7, 7, current, 0.4f, full.data(), preview.data()), 0);
    EXPECT_GT(Mean(preview, 7, 7), current + 0.1f);
}

} // namespace
