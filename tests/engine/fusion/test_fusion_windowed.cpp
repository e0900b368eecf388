#include "engine/fusion/mp_fusion_weights.h"

#include "fusion_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <vector>

using namespace fusiontest;

namespace {

struct FusionWindowedMember
{
    const char* name;
    MP_KernelDriverFn* fn;
};

const FusionWindowedMember kWindowMembers[] = {
    {"HDRdetail", MP_calcPixelHDRdetail},
    {"HDRrgbdetail", MP_calcPixelHDRrgbdetail},
    {"HDRlinear", MP_calcPixelHDRlinear},
    {"HDRloglinear", MP_calcPixelHDRloglinear},
    {"HDRquadriclinear", MP_calcPixelHDRquadriclinear},
    {"HDRlumrgb", MP_calcPixelHDRlumrgb},
    {"HDRsatlig", MP_calcPixelHDRsatlig},
    {"HDRlumentropy", MP_calcPixelHDRlumentropy},
};

unsigned short FusionWindowedEnc(float w)
{
    w = std::min(1.0f, std::max(0.0f, w));
    return static_cast<unsigned short>(w * 65534.0f + 1.0f);
}

std::vector<unsigned short> FusionWindowedRunMember(MP_KernelDriverFn* fn, std::vector<unsigned short>& img, int w,
                                int h, MP_Params* p)
{
    std::vector<unsigned short> map(size_t(w) * h, 0);
    EXPECT_EQ(fn(w, h, img.data(), map.data(), 0, 0, p), 0);
    return map;
}

}  // namespace

// Flat images carry no contrast: every member gives the minimum weight, on
// the radius-1 path and on the window path. A grey of 10000 has no chroma
// after the integer luminance; lumentropy only reaches 1 where the entropy
// term vanishes (black).
TEST(FusionWindowed, FlatImagesGiveWeightOne)
{
    for (const FusionWindowedMember& m : kWindowMembers) {
        for (float radius : {0.02f, 0.12f}) {
            for (unsigned short grey : {0, 10000}) {
                if (grey && std::string(m.name) == "HDRlumentropy")
                    continue;
                SCOPED_TRACE(std::string(m.name) + " radius " + std::to_string(radius) + " grey " +
                             std::to_string(grey));
                auto p = MakeParams(radius, 0.5f, 0.5f, 0.5f);
                auto img = Flat(23, 17, grey, grey, grey);
                const auto map = FusionWindowedRunMember(m.fn, img, 23, 17, p.get());
                EXPECT_TRUE(std::all_of(map.begin(), map.end(), [](unsigned short v) { return v == 1; }));
            }
        }
    }
}

// Images with contrast weigh more than the same image smoothed, for every
// contrast member on the window path (lumentropy rates information, which a
// blurred mid-grey has plenty of); every value stays within 1..65535. A low
// omega keeps the x150 members below saturation.
TEST(FusionWindowed, TextureWeighsMoreThanItsBlur)
{
    const int w = 40, h = 30;
    for (const FusionWindowedMember& m : kWindowMembers) {
        if (m.fn == MP_calcPixelHDRlumentropy)
            continue;
        SCOPED_TRACE(m.name);
        auto p = MakeParams(0.1f, 0.5f, 0.2f, 0.5f);
        auto noise = Noise(w, h, 77);
        auto smooth = BoxBlur(noise, w, h, 3);
        const auto a = FusionWindowedRunMember(m.fn, noise, w, h, p.get());
        const auto b = FusionWindowedRunMember(m.fn, smooth, w, h, p.get());
        const double ma = std::accumulate(a.begin(), a.end(), 0.0) / a.size();
        const double mb = std::accumulate(b.begin(), b.end(), 0.0) / b.size();
        EXPECT_GT(ma, mb);
        EXPECT_TRUE(std::none_of(a.begin(), a.end(), [](unsigned short v) { return v == 0; }));
    }
}

// A single bright pixel in a dark image: the gradient energy is at that pixel
// and its four neighbours, so on the radius-1 path (five-point sum) exactly
// the pixels within city-block distance 2 get a weight.
TEST(FusionWindowed, DetailSinglePixelReachesTwoSteps)
{
    const int w = 9, h = 9, cx = 4, cy = 4;
    for (MP_KernelDriverFn* fn : {MP_calcPixelHDRdetail, MP_calcPixelHDRrgbdetail}) {
        auto p = MakeParams(0.02f, 0.5f, 0.5f, 0.5f);
        auto img = Flat(w, h, 1000, 1000, 1000);
        for (int c = 0; c < 3; ++c)
            img[(size_t(cy) * w + cx) * 3 + c] = 60000;
        const auto map = FusionWindowedRunMember(fn, img, w, h, p.get());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool reached = std::abs(x - cx) + std::abs(y - cy) <= 2;
                EXPECT_EQ(map[size_t(y) * w + x] > 1, reached) << x << "," << y;
            }
    }
}

// The log-difference index saturates: two grey pixels 1.25 stops apart read
// the table's last entry (q = 1), not the entry of 0.25 that a wrapped index
// gives. With the contrast slider at 0.5 the table holds q^2.
TEST(FusionWindowed, LoglinearDifferenceSaturates)
{
    auto p = MakeParams(0.02f, 0.5f, 0.5f, 0.0f);
    std::vector<unsigned short> img = {4096, 4096, 4096, 9741, 9741, 9741};
    const auto map = FusionWindowedRunMember(MP_calcPixelHDRloglinear, img, 2, 1, p.get());
    // Luminance indices 4095 and 9739: a difference of about 1.2499 stops.
    const float q = std::fabs(std::log2(9739.0f / 65535.0f) - std::log2(4095.0f / 65535.0f));
    ASSERT_GT(q, 1.0f);
    const float u = 1.0f / (q + 0.001f);
    const float v = u * 1.0f / (3000.0f + u) * 150.0f;
    const unsigned short expected = FusionWindowedEnc(std::sqrt(std::sqrt(v)));
    EXPECT_NEAR(map[0], expected, 2);
    EXPECT_NEAR(map[1], expected, 2);
}

// A black pixel has a finite logarithm (floored at 1/65535): its weight and
// its neighbour's are the saturated values, never a wrapped or undefined one.
TEST(FusionWindowed, LoglinearBlackPixelIsFinite)
{
    auto p = MakeParams(0.02f, 0.5f, 0.5f, 0.0f);
    std::vector<unsigned short> img = {0, 0, 0, 4096, 4096, 4096, 0, 0, 0};
    const auto map = FusionWindowedRunMember(MP_calcPixelHDRloglinear, img, 3, 1, p.get());
    const float q = std::log2(4095.0f / 65535.0f) - std::log2(1.0f / 65535.0f);
    const float u = 1.0f / (q + 0.001f);
    // The black pixel: itself three times (q = 0) and the grey one.
    EXPECT_NEAR(map[0], FusionWindowedEnc(std::sqrt(std::sqrt(u / (3000.0f + u) * 150.0f))), 2);
    // The grey pixel: two black neighbours and itself twice.
    EXPECT_NEAR(map[1], FusionWindowedEnc(std::sqrt(std::sqrt(2 * u / (2000.0f + 2 * u) * 150.0f))), 2);
    // Both black pixels alike, whatever side their neighbour is on.
    EXPECT_EQ(map[0], map[2]);
}

// p[2][0] = 0 makes omega 0: every member that multiplies by it writes 1s.
TEST(FusionWindowed, ZeroExposureWeightGivesOnes)
{
    for (const FusionWindowedMember& m : kWindowMembers) {
        SCOPED_TRACE(m.name);
        auto p = MakeParams(0.1f, 0.5f, 0.0f, 0.5f);
        auto img = Noise(20, 20, 5);
        const auto map = FusionWindowedRunMember(m.fn, img, 20, 20, p.get());
        EXPECT_TRUE(std::all_of(map.begin(), map.end(), [](unsigned short v) { return v == 1; }));
    }
}

// One row and one column: every clamped neighbour is the pixel itself or its
// line, and nothing reads outside the image.
TEST(FusionWindowed, SingleLineImages)
{
    for (const FusionWindowedMember& m : kWindowMembers) {
        SCOPED_TRACE(m.name);
        for (float radius : {0.02f, 0.2f}) {
            auto p = MakeParams(radius, 0.5f, 0.5f, 0.5f);
            auto row = Noise(31, 1, 9);
            auto col = Noise(1, 31, 9);
            const auto a = FusionWindowedRunMember(m.fn, row, 31, 1, p.get());
            const auto b = FusionWindowedRunMember(m.fn, col, 1, 31, p.get());
            EXPECT_TRUE(std::none_of(a.begin(), a.end(), [](unsigned short v) { return v == 0; }));
            EXPECT_TRUE(std::none_of(b.begin(), b.end(), [](unsigned short v) { return v == 0; }));
        }
    }
}
