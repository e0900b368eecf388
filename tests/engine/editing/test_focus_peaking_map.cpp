// The focus-peaking map and the local-contrast histogram picture.

#include "engine/editing/mp_focus_peaking.h"

#include "engine/runtime/mp_settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Image = std::vector<unsigned short>;

// 3 x 3 grey 20000 with a centre of 30000: the centre's mean difference to
// its neighbours is 10000, a corner's 10000 / 8.
Image Spot()
{
    Image img(27, 20000);
    for (int c = 0; c < 3; ++c)
        img[12 + c] = 30000;
    return img;
}

TEST(FocusPeakingMap, MeanNeighbourDifferenceRaisedByTheThreshold)
{
    MP_InitSettings(4, 0, 0);
    struct SCase
    {
        int threshold;
        unsigned short centre, corner, edge;
    };
    // (10000 / 65536)^0.5 = 0.390625 exactly; ^1.5 = 0.0596046...
    const SCase cases[] = {{0, 25599, 9050, 9050}, {65535, 3906, 172, 172}};
    const Image in = Spot();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.threshold);
        Image out(27, 1);
        MP_CalcFocusPeakingMap(3, 3, in.data(), out.data(), c.threshold);
        for (int ch = 0; ch < 3; ++ch) {
            EXPECT_EQ(out[12 + ch], c.centre);
            EXPECT_EQ(out[0 + ch], c.corner);
            EXPECT_EQ(out[3 + ch], c.edge);
        }
    }
    // a flat image has no sharp pixel
    const Image flat(27, 40000);
    Image out(27, 1);
    MP_CalcFocusPeakingMap(3, 3, flat.data(), out.data(), 16384);
    EXPECT_EQ(out, Image(27, 0));
    // no image, nothing written
    Image untouched(27, 7);
    MP_CalcFocusPeakingMap(3, 3, nullptr, untouched.data(), 0);
    MP_CalcFocusPeakingMap(0, 3, in.data(), untouched.data(), 0);
    EXPECT_EQ(untouched, Image(27, 7));
}

TEST(FocusPeakingMap, HistogramFillsThePictureAndTintsBarsFromTheLimit)
{
    MP_InitSettings(4, 0, 0);
    // Half the pixels flat, the others on a hard edge.
    const int w = 64, h = 16;
    Image in(size_t(w) * h * 3, 10000);
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; x += 2)
            for (int c = 0; c < 3; ++c)
                in[(size_t(y) * w + x) * 3 + c] = 60000;
    const int pw = 310, ph = 155;
    std::vector<unsigned int> picture(size_t(pw) * ph, 0);
    ASSERT_EQ(MP_UI_RenderFocusPeakingHistogram(picture.data(), pw, ph, pw, in.data(), w, h, 0, 0, 255, 65535), 1);
    for (unsigned int p : picture)
        ASSERT_EQ(p >> 24, 255u);
    // the bottom row of the first bar (flat pixels) is a bar, the top not
    const unsigned int bottomLeft = picture[size_t(ph - 1) * pw] & 0xFFFFFFu;
    EXPECT_EQ(bottomLeft, 0xC0C0C0u);
    // with the limit at 0 every bar is tinted
    ASSERT_EQ(MP_UI_RenderFocusPeakingHistogram(picture.data(), pw, ph, pw, in.data(), w, h, 0, 0, 255, 0), 1);
    EXPECT_EQ(picture[size_t(ph - 1) * pw] & 0xFFFFFFu, 0x4060FFu);
    EXPECT_EQ(MP_UI_RenderFocusPeakingHistogram(picture.data(), pw, ph, pw, nullptr, w, h, 0, 0, 255, 0), 0);
}

} // namespace
