/*
 * Tests the retinex operators from the bottom up: first the recursive Gaussian, the scale table
 * and the output mapping by themselves, then the RGB core, then the two drivers. The core is
 * compared bit for bit with a plain reference built here. That reference takes its coefficients,
 * scales and output mapping from the tested helpers, so it cannot vouch for them; their own tests
 * have to. The driver tests add in-place runs, a shape mask, several thread counts and failing
 * allocations.
 */
#include "engine/operators/tonemapping/mp_tm_retinex.h"

#include "tests/engine/operators/tm_second_test_util.h"

#include <cmath>
#include <vector>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace tm_retinex_test {

namespace {

using optest::Image;
using tmtest::Record;
using tmtest::Apply;

class Retinex : public optest::OperatorTest
{
};

// The operators' record: p0 scales, p1 strength, p2 contrast, curve flat at 1.
MP_Params RetinexRecord(float p0, float p1, float p2)
{
    MP_Params p = Record(6, p0);
    p.p[1][0] = p1;
    p.p[2][0] = p2;
    // Six x, y pairs share one row: x in the even slots at 0, 0.2 and so on up to 1, y in the odd
    // ones.
    for (int i = 0; i < 6; ++i) {
        p.p[5][2 * i] = 0.2f * float(i);
        p.p[5][2 * i + 1] = 1.0f;
    }
    return p;
}

// One line through the filter with the buffers it asks for.
std::vector<float> Blur(const std::vector<float>& x, float sigma)
{
    float c[5];
    MP_GaussRecursiveCoefficients(c, sigma);
    const int n = int(x.size());
    // Both work buffers must be three samples longer than the line; the reference below keeps the
    // same margin.
    std::vector<float> out(x.size()), f(x.size() + 3), y(x.size() + 3);
    MP_GaussRecursiveLine(x.data(), out.data(), f.data(), y.data(), n, c);
    return out;
}

TEST_F(Retinex, RecursiveGaussianKeepsConstantsAndHasUnitSumAndItsVariance)
{
    for (float sigma : {0.3f, 2.0f, 20.0f, 127.0f}) {
        // The whole line is compared, ends included, because a recursive filter with badly chosen
        // start values drifts there first.
        const std::vector<float> flat = Blur(std::vector<float>(3000, 17.0f), sigma);
        for (float v : flat)
            ASSERT_NEAR(v, 17.0f, 1e-4f * 17.0f) << sigma;
    }
    for (float sigma : {2.0f, 20.0f, 127.0f}) {
        // The odd length puts the impulse on the exact centre, sample 2000. At sigma 127 this
        // leaves more than 15 sigma on either side, so the cut-off tails hardly count.
        const int n = 4001, c = n / 2;
        std::vector<float> impulse(n, 0.0f);
        impulse[c] = 1.0f;
        const std::vector<float> r = Blur(impulse, sigma);
        double sum = 0.0, var = 0.0;
        for (int i = 0; i < n; ++i) {
            sum += r[i];
            // Second moment about the impulse. It is divided by the sum below, so a small gain
            // error does not pass for a width error.
            var += r[i] * double(i - c) * double(i - c);
        }
        // Single precision: the widest filter's poles lie close to 1.
        EXPECT_NEAR(sum, 1.0, sigma > 100.0f ? 2e-2 : 1e-3) << sigma;
        // The coefficients give 1.28, 1.18 and 0.92 sigma^2 (exactly so in
        // double precision too).
        const double ratio = var / sum / (double(sigma) * sigma);
        EXPECT_GT(ratio, 0.9) << sigma;
        EXPECT_LT(ratio, 1.3) << sigma;
    }
}

TEST_F(Retinex, ScalesCascadeUpToHalfTheBaseWhichFollowsTheLongerSide)
{
    float s[5];
    MP_RetinexScales(s, 5, 200);
    // The expected values follow base / 2 * (j / 4)^2 + 2, which for base 200 gives 2, 8.25, 27,
    // 58.25 and 102.
    const float want[5] = {2.0f, 200.0f / 32 + 2, 200.0f / 8 + 2, 9.0f * 200 / 32 + 2, 102.0f};
    for (int j = 0; j < 5; ++j)
        EXPECT_FLOAT_EQ(s[j], want[j]) << j;
    // With a single scale there is no last index to divide by; the smallest scale, 2, is expected.
    MP_RetinexScales(s, 1, 200);
    EXPECT_FLOAT_EQ(s[0], 2.0f);
    // The base is a twentieth of the longer side, cut to an integer and held within 20 and 250:
    // 399 would give 19 and is raised to 20, 4999 gives 249, 6000 would give 300 and is lowered to
    // 250.
    const int cases[][3] = {{399, 10, 20}, {10, 399, 20}, {400, 300, 20}, {4999, 10, 249}, {5000, 10, 250},
                            {6000, 4000, 250}, {2000, 100, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(MP_RetinexBase(c[0], c[1]), c[2]) << c[0] << "x" << c[1];
}

TEST_F(Retinex, OutputMapsTwentyToTheMiddleAndClipsThreeContrastsAway)
{
    for (float kappa : {1.0f, 1.75f, 2.5f}) {
        // The output range runs from 20 - 3 kappa to 20 + 3 kappa, for kappa 1.75 from 14.75 to
        // 25.25. The middle, 32767.5, is cut to 32767.
        EXPECT_EQ(MP_RetinexToOutput(20.0f, kappa), 32767) << kappa;
        EXPECT_EQ(MP_RetinexToOutput(20.0f - 3.0f * kappa, kappa), 0) << kappa;
        EXPECT_EQ(MP_RetinexToOutput(20.0f + 3.0f * kappa, kappa), 65535) << kappa;
        EXPECT_EQ(MP_RetinexToOutput(-5.0f, kappa), 0) << kappa;
        EXPECT_EQ(MP_RetinexToOutput(99.0f, kappa), 65535) << kappa;
    }
}

TEST_F(Retinex, UniformImageGivesTheRetinexValueInPlaceToo)
{
    const int w = 41, h = 23;
    const Image src = optest::Grey(w, h, 4096);
    struct Case
    {
        MP_KernelDriverFn* fn;
        // The first value can be followed through the reference below: blurring leaves grey 4096
        // alone, so v = log(128 / 3) * (log(4097) - log(17)) = 3.7534 * 5.4848 = 20.587, and with
        // kappa 1 this maps to 3.587 / 6 * 65535, about 39176.
        int want;
    } cases[] = {{MP_calcPixelRetinex, 39176}, {MP_calcPixelLumRetinex, 37894}};
    for (const Case& c : cases) {
        const MP_Params p = RetinexRecord(0.0f, 1.0f, 0.0f);
        Image out;
        ASSERT_EQ(Apply(c.fn, w, h, src, p, out), MP_SUCCESS);
        for (unsigned short v : out)
            ASSERT_NEAR(int(v), c.want, 3);
        // Source and destination are one buffer here; reading a pixel after it was overwritten
        // would make the result differ from the two-buffer run.
        Image img = src;
        MP_Params q = p;
        ASSERT_EQ(c.fn(w, h, img.data(), img.data(), 6, 6, &q), MP_SUCCESS);
        EXPECT_EQ(img, out);
    }
}

// The core as the text of the method reads, one channel and one line at a time.
Image ReferenceRetinexRGB(const Image& src, int w, int h, float kappa, int k)
{
    const int nS = k < 1 ? 1 : (k > 5 ? 5 : k);
    float sigma[5];
    MP_RetinexScales(sigma, nS, MP_RetinexBase(w, h));
    const size_t n = size_t(w) * h;
    std::vector<float> sum(n * 3), p1(n), p2(n), f(size_t(std::max(w, h)) + 3), y(f.size());
    for (int c = 0; c < 3; ++c) {
        // Samples become 1 to just under 257, so the logarithms below start at 0 and stay finite
        // for black.
        for (size_t i = 0; i < n; ++i)
            p1[i] = float(src[3 * i + c]) / 256.0f + 1.0f;
        // p1 is not reloaded between scales: each pass blurs the result of the one before, so the
        // effective widths grow beyond sigma[j].
        for (int j = 0; j < nS; ++j) {
            float co[5];
            MP_GaussRecursiveCoefficients(co, sigma[j]);
            // Rows go from p1 to p2, columns back into p1, where the next scale expects its input.
            // Swapping the two passes could change the rounding, and the comparison is exact.
            for (int r = 0; r < h; ++r)
                MP_GaussRecursiveLine(&p1[size_t(r) * w], &p2[size_t(r) * w], f.data(), y.data(), w, co);
            for (int x = 0; x < w; ++x)
                MP_GaussRecursiveLineStrided(&p2[x], &p1[x], f.data(), y.data(), h, w, co);
            for (size_t i = 0; i < n; ++i)
                sum[3 * i + c] = j == 0 ? std::log(p1[i]) : sum[3 * i + c] + std::log(p1[i]);
        }
    }
    Image out(n * 3);
    for (size_t i = 0; i < n; ++i) {
        const float I[3] = {float(src[3 * i]), float(src[3 * i + 1]), float(src[3 * i + 2])};
        for (int c = 0; c < 3; ++c) {
            // Colour factor times detail. The added 1 per channel, and 3 in the sum, keep black
            // pixels away from log(0).
            const float v = (std::log(128.0f * (I[c] + 1.0f)) - std::log(I[0] + I[1] + I[2] + 3.0f)) *
                            (std::log(I[c] + 1.0f) - sum[3 * i + c] / float(nS));
            out[3 * i + c] = MP_RetinexToOutput(v, kappa);
        }
    }
    return out;
}

TEST_F(Retinex, CoreMatchesTheLineByLineMethodAtEveryThreadCount)
{
    // Odd sizes: partial blocks of rows and columns.
    const int w = 53, h = 37;
    const Image src = fusiontest::Noise(w, h, 7);
    for (int k : {1, 3, 5}) {
        const Image want = ReferenceRetinexRGB(src, w, h, 1.75f, k);
        for (int threads : {1, 3, 8}) {
            MP_InitThreadCount(threads);
            // Filled with 7 so that samples the core fails to write stand out.
            Image got(src.size(), 7);
            ASSERT_EQ(MP_RetinexRGB(src.data(), got.data(), w, h, 3, 1.75f, k, -1, 0.0f, 1.0f), MP_SUCCESS);
            EXPECT_EQ(got, want) << "scales " << k << ", threads " << threads;
        }
    }
}

TEST_F(Retinex, ShapesAndLayersKeepTheSourceOutsideAndResultsDoNotDependOnThreads)
{
    const int w = 61, h = 29;
    const Image src = fusiontest::Noise(w, h, 3);
    for (MP_KernelDriverFn* fn : {MP_calcPixelRetinex, MP_calcPixelLumRetinex}) {
        MP_Params p = RetinexRecord(0.5f, 0.8f, 0.3f);
        tmtest::ExpectThreadIndependent("plain", fn, w, h, src, p);
        optest::AddCentreShape(&p, 7);
        // Row 6 carries the layer settings and row 7 the shape.
        p.p[6][0] = float(optest::kKeepMethod);
        tmtest::ExpectThreadIndependent("masked", fn, w, h, src, p);
        Image out;
        ASSERT_EQ(Apply(fn, w, h, src, p, out), MP_SUCCESS);
        // The corner lies outside the centre shape. It is compared with the round trip of the
        // source, since the blend passes samples through float.
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(optest::At(out, w, 0, 0, c), optest::RoundTrip(optest::At(src, w, 0, 0, c)));
    }
}

TEST_F(Retinex, EveryFailedAllocationLeavesTheDestination)
{
    const int w = 19, h = 11;
    const Image src = fusiontest::Noise(w, h, 5);
    const MP_Params p = RetinexRecord(1.0f, 1.0f, 0.5f);
    // Result image, core sum, two planes, one line block per task (8).
    EXPECT_GE(tmtest::AllocationSweep("Retinex", MP_calcPixelRetinex, w, h, src, p), 12);
    // One request more than the 1 + 1 + 2 + 8 = 12 of the RGB operator.
    EXPECT_GE(tmtest::AllocationSweep("LumRetinex", MP_calcPixelLumRetinex, w, h, src, p), 13);
}

}  // namespace

}  // namespace tm_retinex_test
