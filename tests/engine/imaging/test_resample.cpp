/*
 * Exercises the region resamplers, the preview size calculation and the ARGB32 renderer on small
 * images whose results can be worked out by hand, and on random ones where two paths must agree.
 * The calls share one argument order: target width, height and stride, source width and height,
 * source rectangle, then the buffers. The front ends pick a method from the scale factors, and
 * their banded forms must give the same samples as the calling-thread forms. Thread count,
 * show-limits flag, gamma and preview factor live in the engine and outlast a test, so tests set
 * what they depend on before calling.
 */
#include "engine/imaging/mp_resample.h"
#include "tests/support/test_images.h"

#include "engine/runtime/mp_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

namespace {

using Buf = std::vector<unsigned short>;

using TestImages::RandomRGB48;

// Whole-image scaling of a w x h RGB48 image to W x H with one resampler.
using Resampler = void (*)(float, float, float, float, float, float, float, float, float,
                           const unsigned short*, unsigned short*);

// The target stride equals W, so dst has no gap between rows, and the rectangle 0,0..w,h covers
// the source exactly. The resampler reports nothing back; a target it refused would come out as
// all zeros.
Buf Scale(Resampler f, const Buf& src, int w, int h, int W, int H)
{
    Buf dst(size_t(W) * H * 3, 0);
    f(float(W), float(H), float(W), float(w), float(h), 0, 0, float(w), float(h), src.data(),
      dst.data());
    return dst;
}

Buf ScaleFrontEnd(bool banded, const Buf& src, int w, int h, int W, int H)
{
    Buf dst(size_t(W) * H * 3, 0);
    // Both front ends return 0 on success. The check sits here, so tests that go through this
    // helper also catch a refusal, which would otherwise look like a black image.
    const int rc = banded ? MP_MT_ResampleRegion(float(W), float(H), float(W), float(w), float(h), 0,
                                                 0, float(w), float(h), src.data(), dst.data())
                          : MP_ResampleRegion(float(W), float(H), float(W), float(w), float(h), 0, 0,
                                              float(w), float(h), src.data(), dst.data());
    EXPECT_EQ(rc, 0);
    return dst;
}

TEST(Resample, FrontEndsChooseTheMethodByTheScaleFactors)
{
    const Buf src = RandomRGB48(100, 100, 1);
    struct Case
    {
        int W, H;
        Resampler expected;
    };
    // The area method needs a factor of at least 2 in both directions: 100 to 50 in width alone
    // stays bilinear. In the last row the width grows by 1.5 while the height shrinks by 1.43,
    // which is bilinear too.
    const Case cases[] = {
        {60, 60, MP_ResampleRegionBilinearRGB48},   // factor 1.67
        {50, 100, MP_ResampleRegionBilinearRGB48},  // factors 2 and 1
        {50, 50, MP_ResampleRegionAreaRGB48},       // factor 2 both ways
        {150, 70, MP_ResampleRegionBilinearRGB48},  // growing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.W << "x" << c.H);
        // The expectation comes from calling the method directly, so equality shows which one the
        // front end chose. The random source makes the area and bilinear results differ.
        const Buf expect = Scale(c.expected, src, 100, 100, c.W, c.H);
        EXPECT_EQ(ScaleFrontEnd(false, src, 100, 100, c.W, c.H), expect);
        EXPECT_EQ(ScaleFrontEnd(true, src, 100, 100, c.W, c.H), expect);
    }
}

TEST(Resample, BilinearTwoToFourClampsTheRightNeighbour)
{
    const Buf src = {0, 0, 0, 65535, 65535, 65535};
    const Buf out = ScaleFrontEnd(false, src, 2, 1, 4, 1);
    // The step is 2 / 4 = 0.5, so the samples lie at 0, 0.5, 1 and 1.5. At 0.5 the weight is 8192
    // of 16384 and 65535 * 8192 >> 14 gives 32767. At 1.5 the right neighbour would be column 2,
    // which does not exist, so column 1 serves as both neighbours.
    const int expect[4] = {0, 32767, 65535, 65535};
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(out[size_t(i) * 3 + c], expect[i]) << i;
    EXPECT_EQ(ScaleFrontEnd(true, src, 2, 1, 4, 1), out);
}

TEST(Resample, RegionOfTheTargetSizeIsCopied)
{
    const int w = 40, h = 30;
    const Buf src = RandomRGB48(w, h, 2);
    const int W = 12, H = 9, S = 15;  // target stride wider than the region
    Buf dst(size_t(S) * H * 3, 7);
    // The rectangle is 12 x 9 source pixels at (10, 5), the same size as the target, so both
    // factors are 1 and the samples must arrive unchanged. Rows in dst are 15 pixels apart; the 3
    // pixels after each row belong to the caller.
    MP_ResampleRegion(W, H, S, w, h, 10, 5, 10 + W, 5 + H, src.data(), dst.data());
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < S; ++x)
            for (int c = 0; c < 3; ++c) {
                const unsigned short got = dst[(size_t(y) * S + x) * 3 + c];
                if (x < W)
                    ASSERT_EQ(got, src[(size_t(y + 5) * w + x + 10) * 3 + c]);
                else
                    ASSERT_EQ(got, 7);  // outside the target width: untouched
            }
}

TEST(Resample, AreaAveragesWholeAndPartialPixels)
{
    // 4 x 4 -> 2 x 2: truncated mean of each 2 x 2 block
    Buf src(16 * 3);
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c)
            src[size_t(i) * 3 + c] = static_cast<unsigned short>(1000 * i + c);
    // Sample 9 is channel 0 of target pixel 3, the lower right one, whose block holds source
    // pixels 10, 11, 14 and 15. The small offset c keeps the channels apart, so a mix-up between
    // them would show.
    Buf out = ScaleFrontEnd(true, src, 4, 4, 2, 2);
    EXPECT_EQ(out[0], (0 + 1000 + 4000 + 5000) / 4);
    EXPECT_EQ(out[1], (1 + 1001 + 4001 + 5001) / 4);
    EXPECT_EQ(out[9], (10000 + 11000 + 14000 + 15000) / 4);

    // 5 x 5 -> 2 x 2: the middle column counts half in each target
    Buf ramp(25 * 3);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            for (int c = 0; c < 3; ++c)
                ramp[(size_t(y) * 5 + x) * 3 + c] = static_cast<unsigned short>(1000 * x);
    // The factor is 2.5, so target column 0 covers source columns 0 to 2.5 and target column 1
    // covers 2.5 to 5. Rows are identical, so the vertical weights cancel out and sample 6, the
    // start of the second row, repeats sample 0.
    out = ScaleFrontEnd(false, ramp, 5, 5, 2, 2);
    EXPECT_EQ(out[0], 800);   // (0 + 1000 + 0.5 * 2000) / 2.5
    EXPECT_EQ(out[3], 3200);  // (0.5 * 2000 + 3000 + 4000) / 2.5
    EXPECT_EQ(out[6], 800);
}

// Footprints that miss the source, and samples left of it, read the edge.
TEST(Resample, RegionsOutsideTheSourceReadTheEdge)
{
    const Buf src = {1000, 1000, 1000, 3000, 3000, 3000};  // 2 x 1
    Buf out(4 * 3, 0);
    // The rectangle starts one pixel left of the source and the step is 0.5, giving positions -1,
    // -0.5, 0 and 0.5. The first two must not extrapolate; the last is the mean of 1000 and 3000.
    MP_ResampleRegionBilinearRGB48(4, 1, 4, 2, 1, -1, 0, 1, 1, src.data(), out.data());
    const int bilinear[4] = {1000, 1000, 1000, 2000};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(out[size_t(i) * 3], bilinear[i]) << i;

    Buf area(2 * 3, 0);
    // Both footprints, 10..14 and 14..18, lie wholly right of the two columns. They overlap no
    // source pixel, so a plain weighted mean would divide by zero coverage; the nearest edge
    // column is read instead.
    MP_ResampleRegionAreaRGB48(2, 1, 2, 2, 1, 10, 0, 18, 4, src.data(), area.data());
    EXPECT_EQ(area[0], 3000);
    EXPECT_EQ(area[3], 3000);
    MP_ResampleRegionAreaRGB48(2, 1, 2, 2, 1, -20, -8, -12, -4, src.data(), area.data());
    EXPECT_EQ(area[0], 1000);

    const std::vector<short> weights = {-500, 700};
    std::vector<short> centred(2, 0);
    // The signed variant follows the same rule: columns 30 to 34 are past the end, so both samples
    // take the last weight, 700.
    MP_ResampleRegionCentered(2, 1, 2, 2, 1, 30, 0, 34, 1, weights.data(), centred.data());
    EXPECT_EQ(centred[0], 700);
    EXPECT_EQ(centred[1], 700);
}

TEST(Resample, CentredBoxAveragesAroundEachSample)
{
    const int w = 4, h = 4;
    std::vector<short> src(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            src[size_t(y) * w + x] = static_cast<short>(-(x + 10 * y));
    // With a factor of 2 the box reaches one pixel to each side of its sample. At column 0 the
    // left part is cut off and the mean is taken over the 2 columns that remain, not over 3.
    std::vector<short> out(4, 0);
    MP_ResampleRegionCentered(2, 2, 2, w, h, 0, 0, 4, 4, src.data(), out.data());
    // (0,0): columns 0..1, rows 0..1; (1,1): columns 1..3, rows 1..3
    EXPECT_EQ(out[0], -5);   // -22 / 4 truncated toward zero
    // Sample 3 sits at source (2, 2) with a full 3 x 3 box, where the mean of x + 10 * y is 2 +
    // 20. The values are negative on purpose: a right shift in place of the division would round
    // -5.5 down to -6 in sample 0.
    EXPECT_EQ(out[3], -22);
    EXPECT_EQ(out[1], -(2 + 5));  // columns 1..3, rows 0..1
}

TEST(Resample, CentredBoxOfOnePixelTakesThatPixel)
{
    const int w = 7, h = 5;
    std::vector<short> src(size_t(w) * h);
    // Starts at -32768 and spreads the 35 values over both signs without repeating one, so a
    // sample taken from the wrong pixel cannot match by chance.
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<short>(int(i * 7919 % 65536) - 32768);
    struct Case
    {
        float W, H, x0, y0, x1, y1;
    };
    // the whole map, a part of it, a part overhanging the right and bottom
    // edges, and a stretch (two samples per source pixel)
    const Case cases[] = {{7, 5, 0, 0, 7, 5}, {4, 3, 2, 1, 6, 4}, {4, 3, 5, 3, 9, 6}, {6, 4, 1, 1, 4, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " " << c.W << "x" << c.H);
        const int W = int(c.W), H = int(c.H);
        // The two buffers start with different fill values. A sample that neither call writes
        // therefore differs between them and fails the comparison.
        std::vector<short> out(size_t(W) * H, 1), banded(out.size(), 2);
        MP_ResampleRegionCentered(c.W, c.H, c.W, w, h, c.x0, c.y0, c.x1, c.y1, src.data(), out.data());
        MP_MT_ResampleRegionCentered(c.W, c.H, c.W, w, h, c.x0, c.y0, c.x1, c.y1, src.data(), banded.data());
        EXPECT_EQ(out, banded);
        const float sx = (c.x1 - c.x0) / c.W, sy = (c.y1 - c.y0) / c.H;
        for (int j = 0; j < H; ++j)
            for (int i = 0; i < W; ++i) {
                // The offset inside the rectangle is truncated, then the position is held to the
                // last column. In the overhanging case x0 is 5, so i = 1 gives 6, and i = 2 and 3
                // are pulled back from 7 and 8 to 6. In the stretch sx is 0.5, so i = 5 gives 1 +
                // 2 = 3.
                const int x = std::min(w - 1, int(c.x0) + int(float(i) * sx));
                const int y = std::min(h - 1, int(c.y0) + int(float(j) * sy));
                EXPECT_EQ(out[size_t(j) * W + i], src[size_t(y) * w + x]) << i << "," << j;
            }
    }
}

TEST(Resample, Grey16BilinearMatchesTheRGB48Arithmetic)
{
    const int w = 33, h = 21, W = 50, H = 17;
    const Buf rgb = RandomRGB48(w, h, 3);
    Buf grey(size_t(w) * h), triple(size_t(w) * h * 3);
    // All three channels carry the grey value, so channel 0 of the RGB48 result is what the grey
    // path must produce. The fractional rectangle, 28.75 pixels onto 50, gives a step of 0.575 and
    // so many different weights.
    for (size_t i = 0; i < grey.size(); ++i)
        grey[i] = triple[i * 3] = triple[i * 3 + 1] = triple[i * 3 + 2] = rgb[i * 3];
    Buf g(size_t(W) * H), t(size_t(W) * H * 3);
    MP_MT_ResampleRegionBilinear(W, H, W, w, h, 1.5f, 2, 30.25f, 20, grey.data(), g.data());
    MP_ResampleRegionBilinearRGB48(W, H, W, w, h, 1.5f, 2, 30.25f, 20, triple.data(), t.data());
    for (size_t i = 0; i < g.size(); ++i)
        ASSERT_EQ(g[i], t[i * 3]) << i;
}

TEST(Resample, ResultsDoNotDependOnTheThreadCount)
{
    const int w = 301, h = 203;
    const Buf src = RandomRGB48(w, h, 4);
    // The first size shrinks by about 3 both ways and takes the area method; the second shrinks by
    // about 1.2 and the third grows, so both are bilinear.
    const int sizes[][2] = {{100, 67}, {250, 180}, {603, 401}};
    for (auto s : sizes) {
        MP_InitThreadCount(1);
        const Buf a = ScaleFrontEnd(true, src, w, h, s[0], s[1]);
        // The count stays at 8 after the last round. The calling-thread front end is compared as
        // well, which ties both counts to the unbanded result.
        MP_InitThreadCount(8);
        const Buf b = ScaleFrontEnd(true, src, w, h, s[0], s[1]);
        EXPECT_EQ(a, b);
        EXPECT_EQ(ScaleFrontEnd(false, src, w, h, s[0], s[1]), b);
    }
}

TEST(Resample, NothingIsWrittenForEmptyTargetsOrNullBuffers)
{
    const Buf src = RandomRGB48(8, 8, 5);
    Buf dst(8 * 8 * 3, 9);
    // An empty target or a null source is a request with nothing to do and returns 0, unlike the
    // invalid sizes in HostileRegionsAreRefused, which return MP_BADSIZE. The fill of 9 shows that
    // no sample was written.
    EXPECT_EQ(MP_MT_ResampleRegion(0, 4, 4, 8, 8, 0, 0, 8, 8, src.data(), dst.data()), 0);
    EXPECT_EQ(MP_ResampleRegion(4, -1, 4, 8, 8, 0, 0, 8, 8, src.data(), dst.data()), 0);
    EXPECT_EQ(MP_ResampleRegion(4, 4, 4, 8, 8, 0, 0, 8, 8, nullptr, dst.data()), 0);
    EXPECT_EQ(dst, Buf(8 * 8 * 3, 9));
}

// Values that describe no buffer the engine can hold are refused: nothing is
// written, not even before or after the target, and the front ends answer
// MP_BADSIZE. Every resampler and the renderer take the same checks.
TEST(Resample, HostileRegionsAreRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* what;
        float W, H, S, sw, sh, x0, y0, x1, y1;
    };
    // The rows are variations on a valid 4 x 4 target and 8 x 8 source. Casting NaN, infinity or
    // 1e30 to int is undefined in C++, so such values have to be caught while they are still
    // floats. The 65536 x 65537 source has 2^32 + 65536 pixels, which 32-bit arithmetic would
    // reduce to a harmless-looking 65536.
    const Case cases[] = {
        {"negative stride", 4, 4, -4, 8, 8, 0, 0, 8, 8},
        {"stride below the width", 4, 4, 3, 8, 8, 0, 0, 8, 8},
        {"huge stride", 4, 4, 1e12f, 8, 8, 0, 0, 8, 8},
        {"stride past the pixel limit", 4, 4, 2e8f, 8, 8, 0, 0, 8, 8},
        {"NaN stride", 4, 4, nan, 8, 8, 0, 0, 8, 8},
        {"width 2e9", 2e9f, 1, 2e9f, 8, 8, 0, 0, 8, 8},
        {"infinite height", 4, inf, 4, 8, 8, 0, 0, 8, 8},
        {"NaN width", nan, 4, 4, 8, 8, 0, 0, 8, 8},
        {"source 65536 x 65537", 4, 4, 4, 65536, 65537, 0, 0, 8, 8},
        {"source width 1e30", 4, 4, 4, 1e30f, 8, 0, 0, 8, 8},
        {"NaN source height", 4, 4, 4, 8, nan, 0, 0, 8, 8},
        {"rectangle -1e30..1e30", 4, 4, 4, 8, 8, -1e30f, -1e30f, 1e30f, 1e30f},
        {"rectangle 1e30 wide", 4, 4, 4, 8, 8, 0, 0, 1e30f, 8},
        {"NaN corner", 4, 4, 4, 8, 8, nan, 0, 8, 8},
        {"infinite corner", 4, 4, 4, 8, 8, 0, 0, 8, -inf},
    };
    const Buf src = RandomRGB48(8, 8, 3);
    const std::vector<short> src16(src.begin(), src.end());
    constexpr size_t kGuard = 4096, kBody = 4 * 4 * 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Buf dst(kGuard * 2 + kBody, 0x5A5A);
        // The target starts behind 4096 guard samples and is followed by as many, so a write
        // shortly before or after it lands in memory that the final comparison covers.
        unsigned short* t = dst.data() + kGuard;
        EXPECT_EQ(MP_ResampleRegion(c.W, c.H, c.S, c.sw, c.sh, c.x0, c.y0, c.x1, c.y1, src.data(), t),
                  MP_BADSIZE);
        EXPECT_EQ(MP_MT_ResampleRegion(c.W, c.H, c.S, c.sw, c.sh, c.x0, c.y0, c.x1, c.y1, src.data(), t),
                  MP_BADSIZE);
        // These functions return nothing, so the untouched buffer is the only sign of a refusal.
        // The grey bilinear resampler fits in the list because its signature is the same.
        for (Resampler f : {MP_CopyRegionRGB48, MP_ResampleRegionBilinearRGB48, MP_MT_ResampleRegionBilinearRGB48,
                            MP_ResampleRegionAreaRGB48, MP_MT_ResampleRegionAreaRGB48, MP_MT_ResampleRegionBilinear})
            f(c.W, c.H, c.S, c.sw, c.sh, c.x0, c.y0, c.x1, c.y1, src.data(), t);
        MP_ResampleRegionCentered(c.W, c.H, c.S, c.sw, c.sh, c.x0, c.y0, c.x1, c.y1, src16.data(),
                                  reinterpret_cast<short*>(t));
        MP_RenderRegionToARGB32(c.W, c.H, c.S, c.sw, c.sh, c.x0, c.y0, c.x1, c.y1, src.data(),
                                reinterpret_cast<unsigned int*>(t), 0);
        EXPECT_EQ(dst, Buf(kGuard * 2 + kBody, 0x5A5A));
    }
}

// Sizes that are no image give no preview and leave the scaling factor alone.
TEST(Resample, PreviewSizeOfNoImageIsZero)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Puts the stored factor at a known 1.0 first, using null output pointers, which are accepted.
    // Without this the last check would depend on which test ran before.
    MP_CalcPreviewSize(4000, 3000, 12, nullptr, nullptr, nullptr);
    ASSERT_EQ(MP_GetPreviewScalingFactor(), 1.0f);
    const float sizes[][3] = {{-1000, -1000, 0.1f}, {0, 3000, 1}, {4000, -1, 1}, {nan, 3000, 1},
                              {4000, nan, 1},       {inf, 3000, 1}, {4000, 3000, nan}, {4000, 3000, inf}};
    for (const auto& s : sizes) {
        // -7 is no possible result, so reading 0 afterwards proves that all three outputs were
        // written, not merely skipped.
        float w = -7, h = -7, f = -7;
        MP_CalcPreviewSize(s[0], s[1], s[2], &w, &h, &f);
        EXPECT_EQ(w, 0.0f) << s[0] << " x " << s[1] << " @ " << s[2];
        EXPECT_EQ(h, 0.0f) << s[0] << " x " << s[1] << " @ " << s[2];
        EXPECT_EQ(f, 0.0f) << s[0] << " x " << s[1] << " @ " << s[2];
    }
    EXPECT_EQ(MP_GetPreviewScalingFactor(), 1.0f);
}

// Two threads resampling at once (a loader and the display) each get the
// single-threaded result; run under the thread sanitizer this also covers
// the front ends' timer.
TEST(Resample, TwoThreadsResamplingMatchOneThread)
{
    const Buf a = RandomRGB48(300, 200, 11), b = RandomRGB48(257, 190, 12);
    const Buf wantA = ScaleFrontEnd(false, a, 300, 200, 97, 61);   // area
    const Buf wantB = ScaleFrontEnd(false, b, 257, 190, 181, 150); // bilinear
    // Each thread counts into its own variable, so the counters need no lock. badB may be read
    // only after join.
    int badA = 0, badB = 0;
    auto run = [](const Buf& src, int w, int h, int W, int H, const Buf& want, int* bad) {
        for (int round = 0; round < 60; ++round)
            *bad += ScaleFrontEnd(true, src, w, h, W, H) != want;
    };
    // std::thread copies its arguments; std::cref passes the source and the expected buffer by
    // reference, which is valid because both outlive the join.
    std::thread other(run, std::cref(b), 257, 190, 181, 150, std::cref(wantB), &badB);
    run(a, 300, 200, 97, 61, wantA, &badA);
    other.join();
    EXPECT_EQ(badA, 0);
    EXPECT_EQ(badB, 0);
}

TEST(Resample, PreviewSize)
{
    float w = 0, h = 0, f = 0;
    MP_CalcPreviewSize(4000, 3000, 1, &w, &h, &f);
    // Both sides are whole numbers, so their ratios differ slightly: 1154 / 4000 is 0.2885 and 865
    // / 3000 is 0.2883. The tolerance on the factor allows for that.
    EXPECT_EQ(w, 1154.0f);
    EXPECT_EQ(h, 865.0f);
    EXPECT_NEAR(f, 0.2886f, 0.001f);
    EXPECT_EQ(MP_GetPreviewScalingFactor(), f);

    // The image keeps its full size here. The factor pointer is null, yet the stored factor must
    // still change from about 0.289 to 1.
    MP_CalcPreviewSize(4000, 3000, 12, &w, &h, nullptr);
    EXPECT_EQ(w, 4000.0f);
    EXPECT_EQ(h, 3000.0f);
    EXPECT_EQ(MP_GetPreviewScalingFactor(), 1.0f);
}

unsigned int Pixel(int r, int g, int b)
{
    // Alpha is fixed at 255. The components are not masked, so each must be 0..255 or it would
    // spill into its neighbour. Pixel(0x12, 0xAB, 0xFF) gives 0xFF12ABFF.
    return 0xFF000000u | (unsigned(r) << 16) | (unsigned(g) << 8) | unsigned(b);
}

TEST(Resample, RendererShowLimitsColours)
{
    // grey pixels: L = (R + 2G + B) >> 2 = the value
    const unsigned short values[] = {0, 8191, 8192, 57343, 57344, 65535};
    // The values sit on both sides of the limits: 8191 is marked and 8192 is not, 57343 is not and
    // 57344 is. The extremes 0 and 65535 have colours of their own. Unmarked values show their
    // high byte: 8192 >> 8 = 32 and 57343 >> 8 = 223.
    const unsigned int expect[] = {Pixel(0, 0, 255),   Pixel(255, 0, 255), Pixel(32, 32, 32),
                                   Pixel(223, 223, 223), Pixel(255, 255, 0), Pixel(255, 0, 0)};
    Buf src;
    for (unsigned short v : values)
        src.insert(src.end(), {v, v, v});
    std::vector<unsigned int> out(6, 0);
    MP_UI_SetShowLimits(1);
    MP_RenderRegionToARGB32(6, 1, 6, 6, 1, 0, 0, 6, 1, src.data(), out.data(), 0);
    // The flag outlives the call, so it is switched off before the checks; otherwise later renders
    // would be coloured as well.
    MP_UI_SetShowLimits(0);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(out[size_t(i)], expect[i]) << values[i];
}

TEST(Resample, RendererPlainAndGamma)
{
    const Buf src = {0x1234, 0xABCD, 0xFF00, 40000, 20000, 100};
    std::vector<unsigned int> out(2, 0);
    MP_UI_SetShowLimits(0);
    MP_RenderRegionToARGB32(2, 1, 2, 2, 1, 0, 0, 2, 1, src.data(), out.data(), 0);
    EXPECT_EQ(out[0], Pixel(0x12, 0xAB, 0xFF));

    MP_UI_SetGamma(2.2f);
    MP_RenderRegionToARGB32(2, 1, 2, 2, 1, 0, 0, 2, 1, src.data(), out.data(), 1);
    // The curve is applied at 16 bits and truncated before the high byte is taken. For 40000 it
    // gives about 22119, and 22119 >> 8 = 86.
    auto g = [](int v) { return int(powf(float(v) / 65535.0f, 2.2f) * 65535.0f) >> 8; };
    EXPECT_EQ(out[1], Pixel(g(40000), g(20000), g(100)));
}

// Regions past the source edge repeat the edge pixels instead of reading
// beyond the source.
TEST(Resample, RendererClampsToTheSource)
{
    const int w = 3, h = 2;
    const Buf src = {10 << 8, 0, 0, 20 << 8, 0, 0, 30 << 8, 0, 0,
                     40 << 8, 0, 0, 50 << 8, 0, 0, 60 << 8, 0, 0};
    std::vector<unsigned int> out(6 * 4, 0);
    MP_UI_SetShowLimits(0);
    // The rectangle is 6 x 4 source pixels for a 6 x 4 target, so target column i reads source
    // column 1 + i: 20, 30, then column 2 again for the rest. Rows 2 and 3 repeat row 1 in the
    // same way. The source values are shifted left by 8 so that the rendered byte is the plain
    // number.
    MP_RenderRegionToARGB32(6, 4, 6, w, h, 1, 0, 7, 4, src.data(), out.data(), 0);
    const int red[4][6] = {{20, 30, 30, 30, 30, 30},
                           {50, 60, 60, 60, 60, 60},
                           {50, 60, 60, 60, 60, 60},
                           {50, 60, 60, 60, 60, 60}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(out[size_t(y) * 6 + x], Pixel(red[y][x], 0, 0)) << x << "," << y;
}

} // namespace
