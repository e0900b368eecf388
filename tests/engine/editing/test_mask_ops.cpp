// Grey16 mask operations: draw, erode, dilate, gamma, median, smooth, paste.
#include "engine/editing/mp_mask_ops.h"
#include "engine/imaging/mp_blur.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <random>
#include <vector>

namespace {

using OpsMask = std::vector<unsigned short>;

class MaskOps : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { MP_UI_Init(nullptr, 4, 800, 600); }
    void TearDown() override
    {
        MP_InitThreadCount(4);
        MP_SetAllocFailAt(0);
    }
};

OpsMask OpsNoise(int w, int h, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> value(0, 65535);
    OpsMask m(size_t(w) * size_t(h));
    for (unsigned short& v : m)
        v = (unsigned short)value(rng);
    return m;
}

// One erode (dilate = false) or dilate pass, written straight from the rule.
OpsMask OpsMorphReference(const OpsMask& in, int w, int h, bool dilate)
{
    OpsMask out(in.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const long c = in[size_t(y) * w + x];
            long sum = c, weight = 1;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if (!dx && !dy)
                        continue;
                    const int yy = std::clamp(y + dy, 0, h - 1), xx = std::clamp(x + dx, 0, w - 1);
                    const long n = in[size_t(yy) * w + xx];
                    const long wt = (dx && dy) ? 8 : 16;
                    if (dilate ? n > c : n < c) {
                        sum += wt * n;
                        weight += wt;
                    }
                }
            out[size_t(y) * w + x] = (unsigned short)(sum / weight);
        }
    return out;
}

OpsMask OpsMedianReference(const OpsMask& in, int w, int h)
{
    OpsMask out(in.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::array<unsigned short, 9> win;
            int k = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    win[k++] = in[size_t(std::clamp(y + dy, 0, h - 1)) * w + std::clamp(x + dx, 0, w - 1)];
            std::nth_element(win.begin(), win.begin() + 4, win.end());
            out[size_t(y) * w + x] = win[4];
        }
    return out;
}

using OpsPassFunc = int (*)(int, int, int, unsigned short*);

struct OpsPassCase
{
    const char* name;
    OpsPassFunc func;
    int kind;  // 0 erode, 1 dilate, 2 median
};

const OpsPassCase kOpsPassCases[] = {
    {"erode", MP_MT_CalcSPGrey16Erode, 0},
    {"dilate", MP_MT_CalcSPGrey16Dilate, 1},
    {"median", MP_MT_CalcSPGrey16Median, 2},
};

OpsMask OpsPassReference(const OpsPassCase& c, OpsMask m, int w, int h, int passes)
{
    for (int p = 0; p < passes; ++p)
        m = c.kind == 2 ? OpsMedianReference(m, w, h) : OpsMorphReference(m, w, h, c.kind == 1);
    return m;
}

}  // namespace

TEST_F(MaskOps, PassOperationsMatchTheRuleForEveryPassCount)
{
    const int w = 37, h = 23;
    const OpsMask start = OpsNoise(w, h, 11);
    for (const OpsPassCase& c : kOpsPassCases)
        for (int passes : {1, 2, 3, 4}) {
            SCOPED_TRACE(std::string(c.name) + " passes " + std::to_string(passes));
            OpsMask m = start;
            ASSERT_EQ(c.func(passes, w, h, m.data()), 0);
            // the caller's mask holds the result after odd and even counts
            EXPECT_EQ(m, OpsPassReference(c, start, w, h, passes));
        }
}

TEST_F(MaskOps, PassOperationsEdgeCasesAndCodes)
{
    for (const OpsPassCase& c : kOpsPassCases) {
        SCOPED_TRACE(c.name);
        OpsMask one{12345};
        EXPECT_EQ(c.func(3, 1, 1, one.data()), 0);
        EXPECT_EQ(one[0], 12345);
        OpsMask m = OpsNoise(9, 7, 3);
        const OpsMask before = m;
        EXPECT_EQ(c.func(0, 9, 7, m.data()), 0);
        EXPECT_EQ(c.func(-5, 9, 7, m.data()), 0);
        EXPECT_EQ(c.func(1, 9, 7, nullptr), -2);
        EXPECT_EQ(c.func(1, 0, 7, m.data()), -7);
        EXPECT_EQ(c.func(1, 9, -1, m.data()), -7);
        MP_SetAllocFailAt(1);
        EXPECT_EQ(c.func(1, 9, 7, m.data()), -1);
        MP_SetAllocFailAt(0);
        EXPECT_EQ(m, before);
    }
}

TEST_F(MaskOps, ErodePullsTowardsAHole)
{
    const int w = 5, h = 5;
    OpsMask m(25, 65535);
    m[12] = 0;
    ASSERT_EQ(MP_MT_CalcSPGrey16Erode(1, w, h, m.data()), 0);
    EXPECT_EQ(m[12], 0);
    for (int i : {7, 11, 13, 17})
        EXPECT_EQ(m[i], 3855) << i;
    for (int i : {6, 8, 16, 18})
        EXPECT_EQ(m[i], 7281) << i;
    EXPECT_EQ(m[0], 65535);
}

TEST_F(MaskOps, PassOperationsIdenticalOnOneThreeAndEightThreads)
{
    const int w = 211, h = 97;
    const OpsMask start = OpsNoise(w, h, 5);
    for (const OpsPassCase& c : kOpsPassCases) {
        std::vector<OpsMask> results;
        for (int threads : {1, 3, 8}) {
            MP_InitThreadCount(threads);
            OpsMask m = start;
            ASSERT_EQ(c.func(3, w, h, m.data()), 0);
            results.push_back(m);
        }
        EXPECT_EQ(results[0], results[1]) << c.name;
        EXPECT_EQ(results[0], results[2]) << c.name;
    }
}

TEST_F(MaskOps, GammaCurve)
{
    OpsMask all(65536);
    for (int i = 0; i < 65536; ++i)
        all[size_t(i)] = (unsigned short)i;
    // 256 x 256 goes through the table, 16 x 16 pieces per pixel: same results
    for (int w : {256, 16}) {
        SCOPED_TRACE(w);
        const int h = 65536 / w;
        OpsMask m = all;
        ASSERT_EQ(MP_MT_CalcSPGrey16Gamma(1.0f, w, h, m.data()), 0);
        EXPECT_EQ(m, all);
        m = all;
        ASSERT_EQ(MP_MT_CalcSPGrey16Gamma(2.0f, w, h, m.data()), 0);
        EXPECT_EQ(m[0], 0);
        EXPECT_EQ(m[64], 1);
        EXPECT_EQ(m[65535], (unsigned short)(std::pow(65471 / 65535.0, 2.0) * 65535.0));
        for (int i = 1; i < 65536; ++i)
            ASSERT_GE(m[size_t(i)], 1) << i;
        EXPECT_TRUE(std::is_sorted(m.begin(), m.end()));
        m = all;
        ASSERT_EQ(MP_MT_CalcSPGrey16Gamma(0.5f, w, h, m.data()), 0);
        EXPECT_EQ(m[16384], (unsigned short)(std::sqrt(16384 / 65535.0) * 65535.0));
    }
    EXPECT_EQ(MP_MT_CalcSPGrey16Gamma(2.0f, 4, 4, nullptr), -2);
    EXPECT_EQ(MP_MT_CalcSPGrey16Gamma(2.0f, 0, 4, all.data()), -7);
}

TEST_F(MaskOps, PasteModesTable)
{
    const int w = 13, h = 11;
    const OpsMask src = OpsNoise(w, h, 1), dst0 = OpsNoise(w, h, 2);
    struct Case
    {
        int mode;
        unsigned short (*expect)(unsigned short d, unsigned short s);
    };
    const Case cases[] = {
        {0, [](unsigned short, unsigned short s) { return s; }},
        {1, [](unsigned short d, unsigned short s) { return std::max(d, s); }},
        {2, [](unsigned short d, unsigned short s) { return std::min(d, s); }},
        {3, [](unsigned short d, unsigned short s) { return (unsigned short)std::abs(int(d) - int(s)); }},
        {7, [](unsigned short d, unsigned short) { return d; }},
        {-1, [](unsigned short d, unsigned short) { return d; }},
    };
    for (const Case& c : cases) {
        OpsMask dst = dst0;
        EXPECT_EQ(MP_MT_CalcSPGrey16PasteBoolean(c.mode, w, h, src.data(), dst.data()), 0);
        for (size_t i = 0; i < dst.size(); ++i)
            ASSERT_EQ(dst[i], c.expect(dst0[i], src[i])) << "mode " << c.mode << " at " << i;
    }
    OpsMask same = src;
    EXPECT_EQ(MP_MT_CalcSPGrey16PasteBoolean(3, w, h, same.data(), same.data()), 0);
    EXPECT_EQ(same, OpsMask(same.size(), 0));
    OpsMask dst = dst0;
    EXPECT_EQ(MP_MT_CalcSPGrey16PasteBoolean(0, w, h, nullptr, dst.data()), -2);
    EXPECT_EQ(MP_MT_CalcSPGrey16PasteBoolean(0, w, h, src.data(), nullptr), -2);
    EXPECT_EQ(MP_MT_CalcSPGrey16PasteBoolean(0, -w, h, src.data(), dst.data()), -7);
    EXPECT_EQ(dst, dst0);
}

TEST_F(MaskOps, SmoothKernelsFollowTheMaskSize)
{
    struct Case
    {
        int strength, w, h, size, passes;
    };
    const Case cases[] = {
        {0, 4000, 3000, 19, 2}, {0, 600, 400, 6, 2}, {1, 600, 400, 18, 3},
        {1, 4000, 3000, 57, 3}, {2, 600, 400, 36, 3}, {2, 4000, 3000, 114, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.strength) + " " + std::to_string(c.w));
        int size = 0, passes = 0;
        ASSERT_TRUE(MP_CalcSPGrey16SmoothKernel(c.strength, c.w, c.h, &size, &passes));
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(passes, c.passes);
        const OpsMask start = OpsNoise(c.w, c.h, 9);
        OpsMask m = start, expect = start;
        ASSERT_EQ(MP_MT_CalcSPGrey16Smooth(c.strength, c.w, c.h, m.data()), 0);
        MP_MT_BlurUnsignedShortBufferKernelSize(c.size, c.passes, c.w, c.h, expect.data(), expect.data(), 2, 2);
        EXPECT_EQ(m, expect);
        EXPECT_NE(m, start);
    }
    OpsMask m = OpsNoise(20, 10, 4);
    const OpsMask before = m;
    EXPECT_FALSE(MP_CalcSPGrey16SmoothKernel(3, 20, 10, nullptr, nullptr));
    EXPECT_EQ(MP_MT_CalcSPGrey16Smooth(3, 20, 10, m.data()), 0);
    EXPECT_EQ(MP_MT_CalcSPGrey16Smooth(0, 0, 10, nullptr), -7);
    EXPECT_EQ(MP_MT_CalcSPGrey16Smooth(0, 20, 10, nullptr), -2);
    EXPECT_EQ(m, before);
}

TEST_F(MaskOps, DrawCopiesTheRegionIntoTheViewCorner)
{
    const int w = 300, h = 40;
    OpsMask m(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            m[size_t(y) * w + x] = (unsigned short)((x * 256 + y) & 0xFFFF);
    const int vw = 200, vh = 40;
    std::vector<unsigned int> view(size_t(vw) * vh, 0xDEADBEEFu);
    MP_MT_DrawGrey16MaskARGB32(w, h, 100, 0, 300, 40, vw, vh, m.data(), view.data(), 0, 1.0f, 255, 255, 255);
    for (int y = 0; y < vh; ++y)
        for (int x = 0; x < vw; ++x) {
            const unsigned v = m[size_t(y) * w + x + 100] >> 8;
            const unsigned c = v * 255 / 256;
            ASSERT_EQ(view[size_t(y) * vw + x], 0xFF000000u | (c << 16) | (c << 8) | c) << x << "," << y;
        }
    // alpha from value, tint
    std::fill(view.begin(), view.end(), 0u);
    MP_MT_DrawGrey16MaskARGB32(w, h, 0, 0, 1, 1, vw, vh, m.data(), view.data(), 1, 1.0f, 128, 0, 255);
    EXPECT_EQ(view[0], 0u);
    MP_MT_DrawGrey16MaskARGB32(w, h, 255, 0, 256, 1, vw, vh, m.data(), view.data(), 1, 1.0f, 128, 0, 255);
    EXPECT_EQ(view[0], (255u << 24) | ((255u * 128 >> 8) << 16) | (255u * 255 >> 8));
    // nothing for x1 < x0, y1 <= y0, null pointers or empty sizes
    std::fill(view.begin(), view.end(), 7u);
    MP_MT_DrawGrey16MaskARGB32(w, h, 50, 0, 40, 10, vw, vh, m.data(), view.data(), 0, 1.0f, 255, 255, 255);
    MP_MT_DrawGrey16MaskARGB32(w, h, 0, 10, 40, 10, vw, vh, m.data(), view.data(), 0, 1.0f, 255, 255, 255);
    MP_MT_DrawGrey16MaskARGB32(w, h, 0, 0, 40, 10, vw, vh, nullptr, view.data(), 0, 1.0f, 255, 255, 255);
    MP_MT_DrawGrey16MaskARGB32(0, h, 0, 0, 40, 10, vw, vh, m.data(), view.data(), 0, 1.0f, 255, 255, 255);
    MP_MT_DrawGrey16MaskARGB32(w, h, 0, 0, 40, 10, vw, 0, m.data(), view.data(), 0, 1.0f, 255, 255, 255);
    EXPECT_EQ(view, std::vector<unsigned int>(view.size(), 7u));
}

TEST_F(MaskOps, DrawNeverWritesOutsideTheView)
{
    const int w = 64, h = 48;
    const OpsMask m = OpsNoise(w, h, 8);
    const int vw = 10, vh = 6;
    const int regions[][4] = {
        {0, 0, 64, 48},          {-1000, -1000, 1000, 1000}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
        {60, 40, 64, 48},        {63, 47, INT_MAX, INT_MAX}, {5, 5, 15, 11},
        {INT_MAX, 0, INT_MAX, 5}, {-5, -5, 3, 2},
    };
    for (const auto& r : regions) {
        // the view is exactly vw x vh: ASan reports any write past it
        std::vector<unsigned int> view(size_t(vw) * vh, 1u);
        MP_MT_DrawGrey16MaskARGB32(w, h, r[0], r[1], r[2], r[3], vw, vh, m.data(), view.data(), 0, 0.25f, 255, 0,
                                   0);
        const int x0 = std::clamp(r[0], 0, w), y0 = std::clamp(r[1], 0, h);
        const int x1 = std::min(std::clamp(r[2], 0, w), x0 + vw), y1 = std::min(std::clamp(r[3], 0, h), y0 + vh);
        for (int y = 0; y < vh; ++y)
            for (int x = 0; x < vw; ++x) {
                const bool drawn = x < x1 - x0 && y < y1 - y0;
                const unsigned got = view[size_t(y) * vw + x];
                if (!drawn) {
                    ASSERT_EQ(got, 1u) << r[0] << " " << r[1] << " at " << x << "," << y;
                } else {
                    ASSERT_EQ(got >> 24, 255u);
                }
            }
    }
}

TEST_F(MaskOps, ImageSizeFactor)
{
    EXPECT_FLOAT_EQ(MP_UI_CalcImageSizeFactor(1.0f, 6000, 4000), 1.0f);
    EXPECT_FLOAT_EQ(MP_UI_CalcImageSizeFactor(1.0f, 3000, 2000), 0.5f);
    EXPECT_FLOAT_EQ(MP_UI_CalcImageSizeFactor(3.0f, 12000, 8000), 3.0f);
    EXPECT_FLOAT_EQ(MP_UI_CalcImageSizeFactor(1.0f, 0, 2000), 0.0f);
    EXPECT_FLOAT_EQ(MP_UI_CalcImageSizeFactor(1.0f, -3000, 2000), 0.0f);
}
