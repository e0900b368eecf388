// The focus-peaking grey plane, map and histogram graph.

#include "engine/editing/mp_focus_peaking.h"

#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Image = std::vector<unsigned short>;
using PeakingGraph = std::vector<unsigned int>;

// 3 x 3 grey 20000 with a centre of 30000: the centre's mean difference to
// its neighbours is 10000, a corner's 10000 / 8.
Image PeakingSpot()
{
    Image img(27, 20000);
    for (int c = 0; c < 3; ++c)
        img[12 + c] = 30000;
    return img;
}

Image PeakingNoise(int w, int h, unsigned seed)
{
    Image img(size_t(w) * h * 3);
    for (size_t i = 0; i < img.size(); ++i)
        img[i] = uint16_t(((i + seed) * 2654435761u >> 16) & 0xFFFF);
    return img;
}

TEST(FocusPeakingMap, GreyPlaneIsTheRoundedDownMeanAtAnyThreadCount)
{
    const int w = 37, h = 11;
    Image img = PeakingNoise(w, h, 3);
    img[0] = 65535, img[1] = 65535, img[2] = 65534;  // 196604 / 3 = 65534.67
    img[3] = 1, img[4] = 1, img[5] = 0;
    for (int threads : {1, 3, 8}) {
        MP_InitSettings(threads, 0, 0);
        Image grey(size_t(w) * h, 7);
        MP_MT_CalcGreyPlane(w, h, img.data(), grey.data());
        for (size_t i = 0; i < grey.size(); ++i)
            ASSERT_EQ(grey[i], (unsigned(img[3 * i]) + img[3 * i + 1] + img[3 * i + 2]) / 3) << threads << " " << i;
        EXPECT_EQ(grey[0], 65534);
        EXPECT_EQ(grey[1], 0);
    }
    MP_InitSettings(4, 0, 0);
}

TEST(FocusPeakingMap, MeanNeighbourDifferenceRaisedByTheExponent)
{
    MP_InitSettings(4, 0, 0);
    struct SCase
    {
        int exponent;
        unsigned short centre, corner, edge;
    };
    // Exponent 0: the square root, (10000 / 65536)^0.5 = 0.390625 exactly;
    // exponent 65535: the power 1.5, 0.0596046...
    const SCase cases[] = {{0, 25599, 9050, 9050}, {65535, 3906, 172, 172}};
    const Image in = PeakingSpot();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.exponent);
        Image out(27, 1);
        ASSERT_EQ(MP_CalcFocusPeakingMap(3, 3, in.data(), out.data(), c.exponent), 0);
        for (int ch = 0; ch < 3; ++ch) {
            EXPECT_EQ(out[12 + ch], c.centre);
            EXPECT_EQ(out[0 + ch], c.corner);
            EXPECT_EQ(out[3 + ch], c.edge);
        }
    }
    // a flat image has no sharp pixel
    const Image flat(27, 40000);
    Image out(27, 1);
    EXPECT_EQ(MP_CalcFocusPeakingMap(3, 3, flat.data(), out.data(), 16384), 0);
    EXPECT_EQ(out, Image(27, 0));
}

TEST(FocusPeakingMap, RefusedInputsAndMissingScratchLeaveTheMapUnwritten)
{
    MP_InitSettings(4, 0, 0);
    const Image in = PeakingSpot();
    Image untouched(27, 7);
    EXPECT_EQ(MP_CalcFocusPeakingMap(3, 3, nullptr, untouched.data(), 0), -2);
    EXPECT_EQ(MP_CalcFocusPeakingMap(3, 3, in.data(), nullptr, 0), -2);
    EXPECT_EQ(MP_CalcFocusPeakingMap(0, 3, in.data(), untouched.data(), 0), -7);
    EXPECT_EQ(MP_CalcFocusPeakingMap(3, -1, in.data(), untouched.data(), 0), -7);
    MP_SetAllocFailAt(1);
    EXPECT_EQ(MP_CalcFocusPeakingMap(3, 3, in.data(), untouched.data(), 0), -1);
    MP_SetAllocFailAt(0);
    EXPECT_EQ(untouched, Image(27, 7));
}

constexpr unsigned kPeakingGround = 0xFF202020u;

unsigned PeakingGraphAt(const PeakingGraph& g, int stride, int x, int y)
{
    return g[size_t(y) * stride + x];
}

// A flat image: every sample in bin 0, so column 0 holds the most and
// towers over the scale (set by the columns after it); the last column is
// empty. Row 1 and row gh - 3 of column 0 are bar, not grid dots.
TEST(FocusPeakingHistogram, FlatImageFillsColumnZeroInTheThresholdTone)
{
    MP_InitSettings(4, 0, 0);
    const int w = 20, h = 12, gw = 100, gh = 50, stride = 104;
    const Image flat(size_t(w) * h * 3, 30000);
    struct SCase
    {
        int threshold;
        unsigned bar0;  // column 0, row 1 (not a grid dot)
    };
    // gt = 0, it = 64: grey (64, 64, 64) left of the threshold column, else
    // half way to the colour (0, 0, 255).
    const SCase cases[] = {{65535, 0xFF404040u}, {0, 0xFF20209Fu}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.threshold);
        PeakingGraph g(size_t(stride) * gh, 0x12345678u);
        ASSERT_EQ(MP_DrawFocusPeakingHistogram(g.data(), gw, gh, stride, flat.data(), w, h, 0, 0, 255, c.threshold),
                  0);
        EXPECT_EQ(PeakingGraphAt(g, stride, 0, 1), c.bar0);
        EXPECT_EQ(PeakingGraphAt(g, stride, 0, gh - 3), c.bar0);
        EXPECT_EQ(PeakingGraphAt(g, stride, gw - 1, gh - 3), kPeakingGround) << "the last column is empty";
        // Grid dots: bottom row at even columns, column 0 at even rows.
        EXPECT_EQ(PeakingGraphAt(g, stride, 98, gh - 1), 0xFF606060u);
        EXPECT_EQ(PeakingGraphAt(g, stride, 0, 0), 0xFF606060u);
        EXPECT_EQ(PeakingGraphAt(g, stride, gw / 5, 2), 0xFF606060u);
        EXPECT_EQ(PeakingGraphAt(g, stride, 99, gh - 1), kPeakingGround);
        for (int y = 0; y < gh; ++y) {
            for (int x = 0; x < gw; ++x)
                ASSERT_EQ(PeakingGraphAt(g, stride, x, y) >> 24, 0xFFu) << x << "," << y;
            for (int x = gw; x < stride; ++x)
                ASSERT_EQ(PeakingGraphAt(g, stride, x, y), 0x12345678u) << "outside the area";
        }
    }
}

TEST(FocusPeakingHistogram, SmallGraphsRefusedInputsAndMissingScratchDrawNothing)
{
    MP_InitSettings(4, 0, 0);
    const int w = 8, h = 8;
    const Image img = PeakingNoise(w, h, 5);
    struct SCase
    {
        int gw, gh, stride, result;
        bool nullImage, failScratch;
    };
    const SCase cases[] = {
        {4, 20, 20, -7, false, false}, {20, 4, 20, -7, false, false}, {0, 0, 20, -7, false, false},
        {20, 20, 19, -7, false, false}, {20, 20, 20, -2, true, false}, {20, 20, 20, -1, false, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gw << "x" << c.gh << " " << c.result);
        PeakingGraph g(400, 0x12345678u);
        if (c.failScratch)
            MP_SetAllocFailAt(1);
        EXPECT_EQ(MP_DrawFocusPeakingHistogram(g.data(), c.gw, c.gh, c.stride, c.nullImage ? nullptr : img.data(), w,
                                               h, 0, 0, 255, 0),
                  c.result);
        MP_SetAllocFailAt(0);
        EXPECT_EQ(g, PeakingGraph(400, 0x12345678u));
    }
    PeakingGraph g(400, 0);
    EXPECT_EQ(MP_DrawFocusPeakingHistogram(g.data(), 5, 5, 5, img.data(), w, h, 0, 0, 255, 0), 0) << "5 x 5 draws";
    EXPECT_EQ(MP_DrawFocusPeakingHistogram(g.data(), 20, 20, 20, img.data(), 0, h, 0, 0, 255, 0), -7);
}

// Stripes of 60000 on every fourth column from column 2: every odd column
// touches one, so a sample on odd rows and columns always finds 60000; on
// every pixel, the columns 4k find only zeros. Column 0 of the graph (bin 0)
// is empty when every second row and column is sampled.
TEST(FocusPeakingHistogram, MoreThanEightMillionPixelsSampleEverySecondRowAndColumn)
{
    MP_InitSettings(4, 0, 0);
    const int gw = 100, gh = 50;
    struct SCase
    {
        int w, h;
        bool barInColumnZero;
    };
    const SCase cases[] = {{2828, 2828, true}, {2829, 2828, false}};  // 7,997,584 and 8,000,412 pixels
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.w);
        Image img(size_t(c.w) * c.h * 3, 0);
        for (int y = 0; y < c.h; ++y)
            for (int x = 2; x < c.w; x += 4)
                for (int ch = 0; ch < 3; ++ch)
                    img[(size_t(y) * c.w + x) * 3 + ch] = 60000;
        PeakingGraph g(size_t(gw) * gh, 0);
        ASSERT_EQ(MP_DrawFocusPeakingHistogram(g.data(), gw, gh, gw, img.data(), c.w, c.h, 0, 0, 255, 65535), 0);
        EXPECT_EQ(PeakingGraphAt(g, gw, 0, gh - 3) != kPeakingGround, c.barInColumnZero);
    }
}

}  // namespace
