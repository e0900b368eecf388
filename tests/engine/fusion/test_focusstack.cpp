#include "engine/fusion/mp_focusstack.h"

#include "engine/runtime/mp_settings.h"
#include "fusion_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

using namespace fusiontest;

namespace {

struct Member
{
    const char* name;
    MP_KernelDriverFn* fn;
};

const Member kMembers[] = {
    {"psflum", MP_calcPixelHDRfocusstackpsflum},
    {"psfrgb", MP_calcPixelHDRfocusstackpsfrgb},
    {"lin", MP_calcPixelHDRfocusstacklin},
    {"lum", MP_calcPixelHDRfocusstacklum},
    {"mce", MP_calcPixelHDRfocusstackmce},
    {"mse", MP_calcPixelHDRfocusstackmse},
    {"var", MP_calcPixelHDRfocusstackvar},
    {"rgb", MP_calcPixelHDRfocusstackrgb},
    {"pyramidmce", MP_calcPixelHDRfocusstackpyramidmce},
    {"pyramidmse", MP_calcPixelHDRfocusstackpyramidmse},
    {"pyramidvar", MP_calcPixelHDRfocusstackpyramidvar},
    {"pyramidrgb", MP_calcPixelHDRfocusstackpyramidrgb},
};

std::vector<unsigned short> RunMember(MP_KernelDriverFn* fn, std::vector<unsigned short>& img, int w,
                                int h, MP_Params* p)
{
    std::vector<unsigned short> out(size_t(w) * h, 0);
    EXPECT_EQ(fn(w, h, img.data(), out.data(), 6, 2, p), 0);
    return out;
}

// Fine texture: a checkerboard whose contrast varies randomly from pixel to
// pixel, so every pixel stands out from its neighbourhood.
std::vector<unsigned short> Texture(int w, int h)
{
    std::vector<unsigned short> img = Noise(w, h, 777);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                unsigned short& v = img[(size_t(y) * w + x) * 3 + c];
                const int amp = 8000 + v % 20000;
                v = static_cast<unsigned short>(((x + y) & 1) ? 32768 + amp : 32768 - amp);
            }
    return img;
}

} // namespace

TEST(FocusStackScale, FollowsTheHaloSlider)
{
    EXPECT_FLOAT_EQ(MP_CalcFocusStackScale(1.0f), 1.0f);
    EXPECT_NEAR(MP_CalcFocusStackScale(0.0f), std::pow(0.1f, 0.6f), 1e-6);
    EXPECT_NEAR(MP_CalcFocusStackScale(0.0f), 0.251f, 1e-3);
}

// The property the series relies on: an image beats its defocused copy where
// there is texture, at full and at reduced working scale.
TEST(FocusStackMembers, SharpImageBeatsItsBlurredCopy)
{
    const int w = 96, h = 64;
    std::vector<unsigned short> sharp = Texture(w, h);
    std::vector<unsigned short> soft = BoxBlur(sharp, w, h, 2);
    for (float p1 : {1.0f, 0.5f}) {
        auto p = MakeParams(0.04f, p1, 0.5f, 0.0f);
        for (const Member& m : kMembers) {
            std::vector<unsigned short> a = RunMember(m.fn, sharp, w, h, p.get());
            std::vector<unsigned short> b = RunMember(m.fn, soft, w, h, p.get());
            size_t wins = 0;
            for (size_t i = 0; i < a.size(); ++i)
                wins += a[i] > b[i];
            EXPECT_GE(double(wins), 0.95 * double(a.size())) << m.name << " p1 " << p1;
        }
    }
}

TEST(FocusStackMembers, FlatImageOrZeroWeightGivesOnes)
{
    const int w = 24, h = 17;
    std::vector<unsigned short> flat = Flat(w, h, 20000, 30000, 40000);
    std::vector<unsigned short> noise = Noise(w, h);
    struct { std::vector<unsigned short>* img; float p2; float p3; } cases[] = {
        {&flat, 0.5f, 0.0f}, {&flat, 1.0f, 0.3f}, {&noise, 0.0f, 0.0f}, {&noise, 0.0f, 0.5f}};
    for (const auto& c : cases)
        for (float p1 : {1.0f, 0.0f}) {
            auto p = MakeParams(0.06f, p1, c.p2, c.p3);
            for (const Member& m : kMembers) {
                std::vector<unsigned short> out = RunMember(m.fn, *c.img, w, h, p.get());
                for (unsigned short v : out)
                    ASSERT_EQ(v, 1) << m.name << " p2 " << c.p2 << " p1 " << p1;
            }
        }
}

TEST(FocusStackMembers, EveryRowWrittenForAnyThreadCountAndHeight)
{
    ThreadCountGuard guard;
    const int W = 4;
    for (int threads : {1, 3, 8, 64}) {
        MP_InitThreadCount(threads);
        for (int H : {1, 63, 385, 1000}) {
            std::vector<unsigned short> img = Noise(W, H, uint32_t(H + threads));
            auto p = MakeParams(0.04f, 1.0f, 0.5f, 0.2f);
            for (const Member& m : kMembers) {
                std::vector<unsigned short> out(size_t(W) * H + 8, 0);
                std::fill(out.end() - 8, out.end(), 0xABCD);
                ASSERT_EQ(m.fn(W, H, img.data(), out.data(), 6, 2, p.get()), 0) << m.name;
                for (int i = 0; i < W * H; ++i)
                    ASSERT_NE(out[i], 0) << m.name << " threads " << threads << " H " << H
                                         << " pixel " << i;
                for (size_t i = size_t(W) * H; i < out.size(); ++i)
                    ASSERT_EQ(out[i], 0xABCD) << m.name;
            }
        }
    }
}

TEST(FocusStackMembers, HugeRadiusAndTinyImagesStayInside)
{
    // A radius slider far beyond the kernel table and images smaller than one
    // working pixel must neither crash nor leave pixels unwritten.
    for (auto size : {std::pair<int, int>{1, 1}, {2, 3}, {9, 2}}) {
        const int w = size.first, h = size.second;
        std::vector<unsigned short> img = Noise(w, h);
        for (float p0 : {0.0f, 30.0f}) {
            auto p = MakeParams(p0, 0.0f, 0.5f, 0.0f);
            for (const Member& m : kMembers) {
                std::vector<unsigned short> out = RunMember(m.fn, img, w, h, p.get());
                for (unsigned short v : out)
                    ASSERT_NE(v, 0) << m.name << " " << w << "x" << h;
            }
        }
    }
}

TEST(FocusStackMembers, ThresholdCutsWeakContrast)
{
    const int w = 32, h = 32;
    std::vector<unsigned short> img = BoxBlur(Noise(w, h), w, h, 3);
    for (const Member& m : kMembers) {
        auto lo = MakeParams(0.04f, 1.0f, 0.5f, 0.0f);
        auto hi = MakeParams(0.04f, 1.0f, 0.5f, 1.0f);
        std::vector<unsigned short> a = RunMember(m.fn, img, w, h, lo.get());
        std::vector<unsigned short> b = RunMember(m.fn, img, w, h, hi.get());
        for (size_t i = 0; i < a.size(); ++i)
            ASSERT_LE(b[i], a[i]) << m.name;
        EXPECT_LT(std::accumulate(b.begin(), b.end(), 0.0), std::accumulate(a.begin(), a.end(), 0.0))
            << m.name;
    }
}

TEST(FocusStackMembers, ReportNoProgressAndWriteNothingWhileAborted)
{
    const int w = 40, h = 300;
    std::vector<unsigned short> img = Texture(w, h);
    for (float p1 : {1.0f, 0.0f}) {
        auto p = MakeParams(0.04f, p1, 0.5f, 0.1f);
        for (const Member& m : kMembers) {
            {
                ProgressCapture capture;
                RunMember(m.fn, img, w, h, p.get());
                EXPECT_TRUE(ProgressCapture::Reports().empty()) << m.name;
            }
            std::vector<unsigned short> out(size_t(w) * h, 7);
            MP_UI_SetCalcAbort(1);
            const int rc = m.fn(w, h, img.data(), out.data(), 6, 2, p.get());
            MP_UI_SetCalcAbort(0);
            EXPECT_EQ(rc, 0) << m.name;
            EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](unsigned short v) { return v == 7; }))
                << m.name << " p1 " << p1;
        }
    }
}

TEST(FocusStackMembers, NullBuffersAreRefused)
{
    auto p = MakeParams();
    unsigned short out[4] = {7, 7, 7, 7};
    for (const Member& m : kMembers) {
        EXPECT_EQ(m.fn(2, 2, nullptr, out, 6, 2, p.get()), MP_ZEROPOINTER) << m.name;
        EXPECT_EQ(out[0], 7);
    }
}

TEST(FocusStackMembers, VarianceIsTheWindowMeanOfNeighbourDifferences)
{
    const int w = 23, h = 19;
    std::vector<unsigned short> img = Noise(w, h, 4242);
    auto p = MakeParams(0.1f, 1.0f, 0.6f, 0.1f);   // R = 5, omega 1.728, theta 0.02
    std::vector<unsigned short> out = RunMember(MP_calcPixelHDRfocusstackvar, img, w, h, p.get());
    auto px = [&](int x, int y, int c) {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return int(img[(size_t(y) * w + x) * 3 + c]);
    };
    std::vector<double> m(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int s = 0;
            const int nb[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
            for (const auto& d : nb)
                for (int c = 0; c < 3; ++c)
                    s += std::abs(px(x + d[0], y + d[1], c) - px(x, y, c));
            m[size_t(y) * w + x] = s / 65535.0 / 12.0;
        }
    const float omega = 1.2f * 1.2f * 1.2f, theta = 0.1f * 0.5f * 0.40f;
    const int R = 5;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double sum = 0.0;
            int n = 0;
            for (int ky = std::max(-R, -y); ky <= std::min(R, h - 1 - y); ++ky) {
                const int hw = p->lx[500 + ky];
                for (int kx = std::max(-hw, -x); kx <= std::min(hw, w - 1 - x); ++kx) {
                    sum += m[size_t(y + ky) * w + x + kx];
                    ++n;
                }
            }
            const float v = std::clamp(float(sum / n) * omega - theta, 0.0f, 1.0f);
            ASSERT_NEAR(out[size_t(y) * w + x], int(v * 65534.0f + 1.0f), 1) << x << "," << y;
        }
}
