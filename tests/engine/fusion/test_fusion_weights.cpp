/*
 * Tests the per-pixel exposure weights, the radius and Gaussian kernel helpers, and a linear box
 * blur for one-channel maps. The point members turn an RGB image into one 16-bit weight per pixel;
 * OnePixel sends a single colour through a member, and Enc turns a value worked out in the test
 * into the expected code. The blur tests call Blur and compare with ReferencePass, which sums each
 * window directly. Kernel, panorama mode, scratch block and thread count outlive a single call, so
 * the order of calls within a test matters.
 */
#include "engine/fusion/mp_fusion_weights.h"

#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "fusion_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

using namespace fusiontest;

namespace {

struct FusionWeightsMember
{
    const char* name;
    MP_KernelDriverFn* fn;
};

const FusionWeightsMember kPointMembers[] = {
    {"HDRaverage", MP_calcPixelHDRaverage},
    {"FastHDRentropy", MP_calcPixelFastHDRentropy},
    {"FastHDRmaxentropy", MP_calcPixelFastHDRmaxentropy},
    {"FastHDRabsdist", MP_calcPixelFastHDRabsdist},
    {"FastHDRrgbabsdist", MP_calcPixelFastHDRrgbabsdist},
    {"FastHDRdistance", MP_calcPixelFastHDRdistance},
    {"FastHDRrgrbgb", MP_calcPixelFastHDRrgrbgb},
};

unsigned short Enc(float w)
{
    // Clamping first puts 0 at code 1 and 1 at code 65535, which leaves 0 free to mean not
    // written; 0.5 gives 0.5 * 65534 + 1 = 32768.
    w = std::min(1.0f, std::max(0.0f, w));
    return static_cast<unsigned short>(w * 65534.0f + 1.0f);
}

// Runs a member on a single pixel and returns its weight.
unsigned short OnePixel(MP_KernelDriverFn* fn, unsigned short r, unsigned short g, unsigned short b,
                        MP_Params* p)
{
    std::vector<unsigned short> img = Flat(1, 1, r, g, b);
    unsigned short out = 0;
    EXPECT_EQ(fn(1, 1, img.data(), &out, 6, 2, p), 0);
    return out;
}

} // namespace

TEST(FusionWeightEncoding, ClampsAndNeverWritesZero)
{
    EXPECT_EQ(MP_EncodeFusionWeight(0.0f), 1);
    EXPECT_EQ(MP_EncodeFusionWeight(-3.0f), 1);
    // Converting NaN to an integer is undefined in C++, so the encoder has to settle on a number
    // before its cast.
    EXPECT_EQ(MP_EncodeFusionWeight(NAN), 1);
    EXPECT_EQ(MP_EncodeFusionWeight(1.0f), 65535);
    EXPECT_EQ(MP_EncodeFusionWeight(7.0f), 65535);
    EXPECT_EQ(MP_EncodeFusionWeight(0.5f), 32768);
}

TEST(FusionWeightAverage, WritesTheClampedConstant)
{
    // Here p2 is the weight itself: 1.7 and -0.3 lie outside 0..1 and end at the codes of 1 and 0.
    const struct { float p2; unsigned short want; } cases[] = {
        {1.0f, 65535}, {0.0f, 1}, {0.5f, 32768}, {1.7f, 65535}, {-0.3f, 1}};
    std::vector<unsigned short> img = Noise(7, 5);
    for (const auto& c : cases) {
        auto p = MakeParams(0.04f, 1.0f, c.p2);
        std::vector<unsigned short> out(35, 0);
        EXPECT_EQ(MP_calcPixelHDRaverage(7, 5, img.data(), out.data(), 6, 2, p.get()), 0);
        for (unsigned short v : out)
            ASSERT_EQ(v, c.want) << "p2 " << c.p2;
    }
}

TEST(FusionWeightPointMembers, EveryRowWrittenForAnyThreadCountAndHeight)
{
    ThreadCountGuard guard;
    const int W = 3;
    for (int threads : {1, 3, 8, 64}) {
        MP_InitThreadCount(threads);
        for (int H : {1, 63, 385, 1000}) {
            std::vector<unsigned short> img = Noise(W, H, uint32_t(H));
            auto p = MakeParams(0.04f, 0.3f, 0.5f, 0.4f);
            for (const FusionWeightsMember& m : kPointMembers) {
                // Sentinels after the map catch writes past its end.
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

TEST(FusionWeightPointMembers, ZeroExposureWeightGivesOnes)
{
    std::vector<unsigned short> img = Noise(16, 9);
    auto p = MakeParams(0.04f, 0.3f, 0.0f, 0.5f);
    for (const FusionWeightsMember& m : kPointMembers) {
        // This member writes p2 for every pixel, and its p2 = 0 case is already in
        // WritesTheClampedConstant.
        if (m.fn == MP_calcPixelHDRaverage)
            continue;
        std::vector<unsigned short> out(16 * 9, 0);
        ASSERT_EQ(m.fn(16, 9, img.data(), out.data(), 6, 2, p.get()), 0);
        for (unsigned short v : out)
            ASSERT_EQ(v, 1) << m.name;
    }
}

TEST(FusionWeightPointMembers, ReportNoProgressOfTheirOwn)
{
    // Several passes (300 rows on one thread), each of which used to report.
    ThreadCountGuard threads;
    MP_InitThreadCount(1);
    std::vector<unsigned short> img = Noise(8, 300);
    auto p = MakeParams();
    for (const FusionWeightsMember& m : kPointMembers) {
        ProgressCapture capture;
        std::vector<unsigned short> out(8 * 300, 0);
        ASSERT_EQ(m.fn(8, 300, img.data(), out.data(), 6, 2, p.get()), 0);
        EXPECT_TRUE(ProgressCapture::Reports().empty()) << m.name;
        EXPECT_EQ(std::count(out.begin(), out.end(), 0), 0) << m.name;
    }
}

TEST(FusionWeightPointMembers, EntropyIgnoresBlackAndWhite)
{
    auto p = MakeParams(0.04f, 1.0f, 0.5f, 1.0f);   // delta 1, gamma 1, omega 1
    // Black has c = 0, so the factor 1 - |1 - c| is 0 and the weight takes the lowest code.
    EXPECT_EQ(OnePixel(MP_calcPixelFastHDRentropy, 0, 0, 0, p.get()), 1);
    // White reads the table just below its end (the truncated 14-bit weights sum
    // to 16382), where (1 - c) is nearly 0.
    EXPECT_LE(OnePixel(MP_calcPixelFastHDRentropy, 65535, 65535, 65535, p.get()), 10);
    // Mid grey: (1 - |1 - c|) (1 - c) with c near 0.5 gives about a quarter.
    EXPECT_NEAR(OnePixel(MP_calcPixelFastHDRentropy, 32768, 32768, 32768, p.get()), 16384, 40);
}

TEST(FusionWeightPointMembers, MaxEntropyIsFiniteOnBlackAndPeaksNearOneOverE)
{
    auto p = MakeParams(0.04f, 1.0f, 0.5f, 0.5f);
    EXPECT_EQ(OnePixel(MP_calcPixelFastHDRmaxentropy, 0, 0, 0, p.get()), 1);
    const unsigned short v = 24109;   // about 65535 / e
    // The 0.001 offset keeps the logarithm finite for v = 0. For v = 24109, c is about 0.3675, h
    // about 0.531, and the weight (1 - 0.031) * 0.531 about 0.514.
    const float c = (0.999f * v + 0.001f) / 65535.0f;
    const float h = -c * std::log2(c);
    const unsigned short want = Enc((1.0f - std::fabs(0.5f - h)) * h);
    // Only the largest channel counts.
    EXPECT_NEAR(OnePixel(MP_calcPixelFastHDRmaxentropy, 100, v, 7, p.get()), want, 2);
}

TEST(FusionWeightPointMembers, AbsDistReadsLuminanceAndRgbVariantReadsMaxChannel)
{
    auto p = MakeParams(0.04f, 1.0f, 0.5f, 0.3f);
    const unsigned short v = 40000;
    const float delta = 0.3f, m = delta * 0.5f + 1.0f;
    // Worked for x = 40000 / 65535 = 0.610: m is 1.15, the first factor 1 - 0.310 = 0.690, the
    // second 0.540 / 1.15 = 0.469, and the weight about 0.324.
    auto e3 = [&](float x) { return Enc((1.0f - std::fabs(delta - x)) * (std::fabs(m - x) / m)); };
    EXPECT_NEAR(OnePixel(MP_calcPixelFastHDRrgbabsdist, v, v, v, p.get()), e3(v / 65535.0f), 1);
    // Truncated 14-bit weights sum below 16384, so the luminance index lies below v.
    const unsigned lum = (unsigned(v) * (3481u + 11720u + 1181u)) >> 14;
    // The index is 39995, five codes below v, so the two members are checked against slightly
    // different inputs although the pixel is grey.
    EXPECT_LT(lum, unsigned(v));
    EXPECT_NEAR(OnePixel(MP_calcPixelFastHDRabsdist, v, v, v, p.get()), e3(lum / 65535.0f), 1);
}

TEST(FusionWeightPointMembers, DistancePeaksAtMidGrey)
{
    auto p = MakeParams(0.04f, 0.5f, 0.5f, 1.0f);   // bp about 1, delta 1
    // Code 65500 is a weight of about 0.9995, and grey 32770 is 0.50004 of full scale. Both ends
    // of the range must fall to the bottom of the curve.
    EXPECT_GE(OnePixel(MP_calcPixelFastHDRdistance, 32770, 32770, 32770, p.get()), 65500);
    EXPECT_EQ(OnePixel(MP_calcPixelFastHDRdistance, 0, 0, 0, p.get()), 1);
    EXPECT_LE(OnePixel(MP_calcPixelFastHDRdistance, 65535, 65535, 65535, p.get()), 2);
}

TEST(FusionWeightPointMembers, ColourDifferencesNeedColour)
{
    auto p = MakeParams(0.04f, 1.0f, 0.5f, 0.0f);   // bp 0.001, delta 0, gamma 1
    std::vector<unsigned short> grey = Flat(5, 4, 30000, 30000, 30000);
    std::vector<unsigned short> out(20, 0);
    ASSERT_EQ(MP_calcPixelFastHDRrgrbgb(5, 4, grey.data(), out.data(), 6, 2, p.get()), 0);
    for (unsigned short v : out)
        EXPECT_EQ(v, 1);
    // Pure red: A[k1] is about 1, C = 1 - luminance of red.
    const unsigned wr = unsigned(0.2125f * 16384), wg = unsigned(0.7154f * 16384),
                   wb = unsigned(0.0721f * 16384);
    // Red differs from blue and from green by the full 65535, which gives k1 = 51607 and k2 =
    // 13923. The power 0.001 lifts k1 / 65535 = 0.787 to about 0.9998, so the expected weight is
    // about 0.787.
    const unsigned k1 = (65535u * wb + 65535u * wg) >> 14;
    const unsigned k2 = (65535u * wr) >> 14;
    const float want = std::pow(k1 / 65535.0f, 0.001f) * (1.0f - k2 / 65535.0f);
    EXPECT_NEAR(OnePixel(MP_calcPixelFastHDRrgrbgb, 65535, 0, 0, p.get()), Enc(want), 2);
}

// The colour-difference member keeps its tables outside the scratch block:
// it neither grows nor overwrites it, and calls from several threads take
// turns with the same results as one after another.
TEST(FusionWeightPointMembers, ColourDifferenceMemberNeedsNoScratch)
{
    auto p = MakeParams(0.04f, 0.3f, 0.6f, 0.4f);
    const int w = 37, h = 23;
    std::vector<unsigned short> img(size_t(w) * h * 3);
    for (size_t i = 0; i < img.size(); ++i)
        img[i] = static_cast<unsigned short>((i * 7919u) & 0xFFFF);
    std::vector<unsigned short> want(size_t(w) * h, 0);
    ASSERT_EQ(MP_calcPixelFastHDRrgrbgb(w, h, img.data(), want.data(), 6, 2, p.get()), 0);

    MP_ClearBuffer();
    ASSERT_EQ(MP_GetBufferSize(), 0u);
    std::vector<unsigned short> out(want.size(), 0);
    ASSERT_EQ(MP_calcPixelFastHDRrgrbgb(w, h, img.data(), out.data(), 6, 2, p.get()), 0);
    EXPECT_EQ(MP_GetBufferSize(), 0u);
    EXPECT_EQ(out, want);

    unsigned short* scratch = MP_GetBuffer(1 << 20);
    ASSERT_NE(scratch, nullptr);
    // 2^19 values of two bytes are 2^20 bytes, the number passed to MP_GetBuffer; a write into
    // this area would break the pattern.
    std::fill(scratch, scratch + (1 << 19), 4321);
    ASSERT_EQ(MP_calcPixelFastHDRrgrbgb(w, h, img.data(), out.data(), 6, 2, p.get()), 0);
    EXPECT_TRUE(std::all_of(scratch, scratch + (1 << 19), [](unsigned short v) { return v == 4321; }));

    // another setting on other threads at the same time
    auto q = MakeParams(0.04f, 0.8f, 0.2f, 0.9f);
    std::vector<unsigned short> wantQ(want.size(), 0);
    ASSERT_EQ(MP_calcPixelFastHDRrgrbgb(w, h, img.data(), wantQ.data(), 6, 2, q.get()), 0);
    // One map per thread, sized before the threads start, so they share no output; the maps are
    // compared only after the joins.
    std::vector<std::vector<unsigned short>> results(8, std::vector<unsigned short>(want.size()));
    std::vector<std::thread> threads;
    // t is captured by value because the loop moves on while the threads run. Odd threads use q
    // and even ones p, so tables left over from the other setting would show up in the comparison.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int k = 0; k < 20; ++k)
                MP_calcPixelFastHDRrgrbgb(w, h, img.data(), results[size_t(t)].data(), 6, 2,
                                          (t & 1) ? q.get() : p.get());
        });
    for (auto& th : threads)
        th.join();
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(results[size_t(t)], (t & 1) ? wantQ : want) << t;
}

TEST(FusionWeightKernel, RadiusIsBoundedByTheSpatialKernel)
{
    auto p = MakeParams(1000.0f);   // 50000 pixels asked
    int step = 0;
    const int r = MP_CalcFusionKernelRadius(p.get(), &step);
    EXPECT_LE(r, 500);
    EXPECT_GE(r, 1);
    EXPECT_GE(step, 1);
    auto small = MakeParams(0.0f);
    EXPECT_EQ(MP_CalcFusionKernelRadius(small.get(), &step), 1);
    small->loopstep = 0;   // an unfilled record must not divide by zero
    EXPECT_EQ(MP_CalcFusionKernelRadius(small.get(), &step), 1);
    EXPECT_EQ(step, 1);
}

TEST(FusionWeightKernel, SpatialKernelFollowsTheGaussianAndClampsItsRadius)
{
    // Fills the kernel that MP_SpatialKernelAt reads, so each group of checks belongs to the fill
    // before it. The return value is the radius really used.
    EXPECT_EQ(MP_FillSpatialKernel(4), 4);
    EXPECT_FLOAT_EQ(MP_SpatialKernelAt(0, 0), 1.0f);
    EXPECT_NEAR(MP_SpatialKernelAt(4, 0), std::exp(-1.0f), 1e-6);
    EXPECT_NEAR(MP_SpatialKernelAt(-3, 3), std::exp(-1.0f), 1e-6);   // beyond r: e^-1
    // The values follow exp(-d^2 / r^2): d = 2 and r = 4 give exp(-4 / 16). At (-3, 3) d^2 is 18,
    // above r^2 = 16, and the exponent stops at -1.
    EXPECT_NEAR(MP_SpatialKernelAt(2, 0), std::exp(-0.25f), 1e-4);
    EXPECT_EQ(MP_FillSpatialKernel(100000), 500);
    EXPECT_NEAR(MP_SpatialKernelAt(-500, 0), std::exp(-1.0f), 1e-6);
    EXPECT_EQ(MP_FillSpatialKernel(0), 1);
}

// ---- Linear box blur -------------------------------------------------------------------

namespace {

struct PanoramaGuard
{
    // Read at construction, so the guard must be declared before the test changes the mode. The
    // destructor restores it even when an ASSERT leaves the test early.
    int saved = MP_GetPanoramaMode();
    ~PanoramaGuard() { MP_UI_SetPanoramaMode(saved); }
};

int Blur(std::vector<unsigned short>& src, std::vector<unsigned short>& dst, int w, int h, float p0,
         float p1)
{
    auto p = MakeParams();
    // p0 is a radius shared among the p1 passes: 10 with 3 passes runs as radius 3 in each pass.
    p->p[0][0] = p0;
    p->p[1][0] = p1;
    return MP_calcPixelHDRlinBlurHorVer(w, h, src.data(), dst.data(), 2, 2, p.get());
}

// Direct box sums of one pass: rows x - r + 1 .. x + r, then columns.
std::vector<unsigned short> ReferencePass(const std::vector<unsigned short>& in, int w, int h,
                                          int r, bool wrap)
{
    // The factor is truncated, 65536 / 6 = 10922 for r = 3, and mean rounds by adding half of
    // 65536 before the shift. The exact comparison depends on both details.
    const uint32_t t = 65536u / uint32_t(2 * r);
    auto mean = [t](uint32_t u) { return static_cast<unsigned short>((uint64_t(u) * t + 32768u) >> 16); };
    std::vector<unsigned short> tmp(in.size()), out(in.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t u = 0;
            // The window holds 2r columns and reaches one further to the right than to the left: r
            // = 3 covers x - 2 to x + 3.
            for (int k = x - r + 1; k <= x + r; ++k) {
                // The double modulo brings negative columns back into range: k = -2 with w = 13
                // gives 11.
                int kk = wrap ? ((k % w) + w) % w : std::clamp(k, 0, w - 1);
                u += in[size_t(y) * w + kk];
            }
            tmp[size_t(y) * w + x] = mean(u);
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t u = 0;
            // Rows are clamped in both modes, since only left and right edges join. The sums use
            // the rounded row means in tmp, so rounding happens twice per pass.
            for (int k = y - r + 1; k <= y + r; ++k)
                u += tmp[size_t(std::clamp(k, 0, h - 1)) * w + x];
            out[size_t(y) * w + x] = mean(u);
        }
    return out;
}

std::vector<unsigned short> NoiseMap(int w, int h)
{
    std::vector<unsigned short> rgb = Noise(w, h, 99);
    return std::vector<unsigned short>(rgb.begin(), rgb.begin() + size_t(w) * h);
}

} // namespace

TEST(FusionLinBlur, MatchesDirectBoxSumsWithAndWithoutWrap)
{
    PanoramaGuard guard;
    const int w = 13, h = 9;
    for (int wrap : {0, 1}) {
        MP_UI_SetPanoramaMode(wrap);
        std::vector<unsigned short> src = NoiseMap(w, h), dst(size_t(w) * h, 0);
        ASSERT_EQ(Blur(src, dst, w, h, 3.0f, 1.0f), 0);
        EXPECT_EQ(dst, ReferencePass(src, w, h, 3, wrap != 0)) << "wrap " << wrap;
    }
}

// Means are rounded on the whole sum: a constant map stays constant (the low
// 8 bits of the sum used to be dropped, turning 65535 into 65408 and small
// weights into 0).
TEST(FusionLinBlur, ConstantMapStaysConstant)
{
    for (unsigned short c : {65535, 1000, 100, 1}) {
        std::vector<unsigned short> map(6 * 5, c);
        // Source and destination are the same map. With radius 1 the factor is exactly 32768, so 2
        // * c * 32768 plus the rounding half shifts back to c; a truncated factor such as 10922
        // would fall short for large c.
        ASSERT_EQ(Blur(map, map, 6, 5, 1.0f, 1.0f), 0);
        for (unsigned short v : map)
            EXPECT_EQ(v, c);
    }
}

TEST(FusionLinBlur, PanoramaJoinsLeftAndRightEdges)
{
    PanoramaGuard guard;
    const int w = 10, h = 4;
    std::vector<unsigned short> src(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y)
        src[size_t(y) * w] = 60000;
    for (int wrap : {0, 1}) {
        MP_UI_SetPanoramaMode(wrap);
        std::vector<unsigned short> dst(src.size(), 7);
        ASSERT_EQ(Blur(src, dst, w, h, 2.0f, 1.0f), 0);
        // For x = 9 and radius 2 the window is columns 8 to 11. Wrapped, 10 becomes column 0 and
        // the mean is 60000 / 4 = 15000; clamped, column 9 repeats and the mean is 0.
        if (wrap)
            EXPECT_GT(dst[w - 1], 0) << "right end sees the bright first column";
        else
            EXPECT_EQ(dst[w - 1], 0) << "edge value repeated, no wrap";
    }
}

TEST(FusionLinBlur, NothingToDoLeavesTheMapAlone)
{
    std::vector<unsigned short> src = NoiseMap(5, 5), dst(25, 7);
    // Having nothing to blur counts as success, and dst does not even receive a copy of src.
    EXPECT_EQ(Blur(src, dst, 5, 5, 4.0f, 0.0f), 0);   // no passes
    EXPECT_EQ(Blur(src, dst, 5, 5, 0.5f, 1.0f), 0);   // radius below 1
    for (unsigned short v : dst)
        EXPECT_EQ(v, 7);
    auto p = MakeParams();
    EXPECT_EQ(MP_calcPixelHDRlinBlurHorVer(5, 5, nullptr, dst.data(), 2, 2, p.get()), MP_ZEROPOINTER);
}

TEST(FusionLinBlur, RadiusLimitedToWidthAndPassesRepeatInPlace)
{
    const int w = 3, h = 6;
    std::vector<unsigned short> src = NoiseMap(w, h);
    std::vector<unsigned short> wide(src.size()), narrow(src.size());
    ASSERT_EQ(Blur(src, wide, w, h, 10.0f, 1.0f), 0);
    ASSERT_EQ(Blur(src, narrow, w, h, 2.0f, 1.0f), 0);
    EXPECT_EQ(wide, narrow);

    // Three in-place passes of radius 3 equal three single passes.
    const int W = 12, H = 8;
    std::vector<unsigned short> a = NoiseMap(W, H), b = a;
    ASSERT_EQ(Blur(a, a, W, H, 10.0f, 3.0f), 0);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Blur(b, b, W, H, 3.0f, 1.0f), 0);
    EXPECT_EQ(a, b);
    // With distinct buffers every pass reads the source again.
    std::vector<unsigned short> s = NoiseMap(W, H), d1(s.size()), d3(s.size());
    // The destination does not feed back into the blur here, so three passes leave the same map as
    // one pass of radius 3.
    ASSERT_EQ(Blur(s, d3, W, H, 9.0f, 3.0f), 0);
    ASSERT_EQ(Blur(s, d1, W, H, 3.0f, 1.0f), 0);
    EXPECT_EQ(d1, d3);
}
