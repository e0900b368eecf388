/*
 * Checks the focus-peaking overlay, which works in place on 16-bit RGB images, against pixel
 * values worked out by hand. Small synthetic images (a spot, a step, a flat area) pin down the
 * threshold, the blend and the grey conversion, and a noise image compares thread counts and a
 * failed scratch allocation. The thread count and the allocation failure are global settings, so
 * the tests set what they need and put the usual values back at the end.
 */
#include "engine/editing/mp_focus_peaking.h"

#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

using Image = std::vector<unsigned short>;
using Pixel = std::array<unsigned short, 3>;

Pixel At(const Image& img, int w, int x, int y)
{
    const unsigned short* p = img.data() + (size_t(y) * w + x) * 3;
    return {p[0], p[1], p[2]};
}

// 3 x 3 grey 20000 with a centre of 30000: the centre differs by 10000 from
// all eight neighbours, a corner (its missing neighbours standing in as
// itself) by 10000 from the centre alone.
Image Spot()
{
    Image img(27, 20000);
    // Value 12 is the red of pixel 4, the centre at (1, 1).
    for (int c = 0; c < 3; ++c)
        img[12 + c] = 30000;
    return img;
}

TEST(FocusPeaking, PixelsAtTheThresholdBlendTowardsTheColourAndOthersTurnGrey)
{
    MP_InitSettings(4, 0, 0);
    struct SCase
    {
        int threshold;
        Pixel centre, corner;
    };
    // The colour byte 255 enters as 255 x 256 = 65280. Blue at the centre is (9984 x 30000 + 6399
    // x 65280) >> 14 = 43777, where 9984 = 16383 - 6399; red has only the first term, 18281. At
    // threshold 10001 no pixel qualifies, and the image is grey already.
    const SCase cases[] = {
        // k = trunc(sqrt(80000 / 8 / 65536) x 16383) = 6399 at the centre,
        // 2262 at the corner.
        {10000, {18281, 18281, 43777}, {17237, 17237, 26250}},
        {10001, {30000, 30000, 30000}, {20000, 20000, 20000}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.threshold);
        Image img = Spot();
        MP_ApplyFocusPeakingOverlay(3, 3, img.data(), 0, 0, 255, c.threshold);
        EXPECT_EQ(At(img, 3, 1, 1), c.centre);
        EXPECT_EQ(At(img, 3, 0, 0), c.corner);
        EXPECT_EQ(At(img, 3, 2, 2), c.corner);
    }
}

// A step of 1000 between columns 2 and 3 of a 6 x 4 image: both edge
// columns see three neighbours 1000 away (s = 3000, k = 1239), the others none.
TEST(FocusPeaking, AStepIsColouredUpToItsHeightAsThreshold)
{
    MP_InitSettings(3, 0, 0);
    const int w = 6, h = 4;
    Image img(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                img[(size_t(y) * w + x) * 3 + c] = x < 3 ? 20000 : 21000;
    struct SCase
    {
        int threshold;
        Pixel left, right;  // columns 2 and 3
    };
    const SCase cases[] = {
        {1000, {18486, 18486, 23422}, {19410, 19410, 24347}},
        {1001, {20000, 20000, 20000}, {21000, 21000, 21000}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.threshold);
        Image marked = img;
        MP_ApplyFocusPeakingOverlay(w, h, marked.data(), 0, 0, 255, c.threshold);
        // The top and bottom rows expect the same values as the middle ones, so the row missing
        // there has to count like the border row itself.
        for (int y = 0; y < h; ++y) {
            EXPECT_EQ(At(marked, w, 2, y), c.left) << y;
            EXPECT_EQ(At(marked, w, 3, y), c.right) << y;
            EXPECT_EQ(At(marked, w, 1, y), (Pixel{20000, 20000, 20000})) << "away from the edge";
        }
    }
    MP_InitSettings(4, 0, 0);
}

TEST(FocusPeaking, ThresholdZeroDarkensAFlatAreaByItsBlendAndGreyIsTheChannelMean)
{
    MP_InitSettings(4, 0, 0);
    const int w = 7, h = 5;
    Image img(size_t(w) * h * 3);
    for (size_t i = 0; i < img.size(); i += 3) {
        img[i] = 100;
        img[i + 1] = 200;
        img[i + 2] = 301;  // grey 200 (rounded down)
    }
    Image marked = img;
    // With threshold 0 a difference of 0 qualifies, with k = 0. The weights add up to 16383, not
    // 16384, which costs one step: 199 instead of 200.
    MP_ApplyFocusPeakingOverlay(w, h, marked.data(), 255, 255, 255, 0);
    EXPECT_EQ(marked, Image(img.size(), 199));  // (16383 x 200) >> 14
    Image grey = img;
    MP_ApplyFocusPeakingOverlay(w, h, grey.data(), 255, 255, 255, 1);
    EXPECT_EQ(grey, Image(img.size(), 200));
}

TEST(FocusPeaking, BandsGiveTheSameImageAtAnyThreadCountAndNoScratchLeavesItAlone)
{
    const int w = 61, h = 47;
    Image src(size_t(w) * h * 3);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = uint16_t((i * 2654435761u >> 16) & 0xFFFF);
    Image first;
    for (int threads : {1, 3, 8}) {
        MP_InitSettings(threads, 0, 0);
        Image img = src;
        MP_ApplyFocusPeakingOverlay(w, h, img.data(), 0, 0, 255, 30000);
        if (first.empty())
            first = img;
        EXPECT_EQ(img, first) << threads;
    }
    // Without this, an overlay that did nothing would pass the comparison of thread counts.
    EXPECT_NE(first, src);
    Image img = src;
    // The first allocation from here on fails. The setting has to go back to 0 before other code
    // allocates.
    MP_SetAllocFailAt(1);
    MP_ApplyFocusPeakingOverlay(w, h, img.data(), 0, 0, 255, 30000);
    MP_SetAllocFailAt(0);
    EXPECT_EQ(img, src);
    MP_InitSettings(4, 0, 0);
}

}  // namespace
