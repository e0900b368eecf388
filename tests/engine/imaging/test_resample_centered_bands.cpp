// The banded centred box (weight-map previews) gives the calling-thread
// values at any thread count and writes nothing for a refused region.

#include "engine/imaging/mp_resample.h"
#include "tests/support/test_images.h"

#include "engine/runtime/mp_settings.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<short> Weights(int w, int h)
{
    const std::vector<unsigned short> r = TestImages::RandomRGB48(w, h, 11);
    std::vector<short> v(size_t(w) * h);
    // Takes one channel of each random pixel. Values above 32767 become negative, so the boxes
    // average weights of both signs.
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<short>(r[i * 3]);
    return v;
}

TEST(ResampleCenteredBands, BandsGiveTheCallingThreadValues)
{
    // The factors are about 3 in the first row, 16 x 14 in the second, and 2.8 x 3 in the third,
    // where the region starts between pixels.
    struct
    {
        int w, h, W, H;
        float x0, y0, x1, y1;
    } const cases[] = {
        {301, 203, 100, 67, 0, 0, 301, 203},     // odd sizes, the preview's case
        {600, 401, 37, 29, 0, 0, 600, 401},      // wide boxes
        {301, 203, 97, 61, 12.5f, 7.25f, 280, 190},   // a region inside
    };
    for (const auto& c : cases) {
        const std::vector<short> src = Weights(c.w, c.h);
        std::vector<short> one(size_t(c.W) * c.H, 0);
        MP_ResampleRegionCentered(c.W, c.H, c.W, c.w, c.h, c.x0, c.y0, c.x1, c.y1, src.data(), one.data());
        for (int threads : {1, 8}) {
            SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " -> " << c.W << " x " << c.H << ", "
                                            << threads << " threads");
            MP_InitThreadCount(threads);
            // This fill differs from the 0 that one starts with, so a sample missed by both calls
            // still fails the comparison.
            std::vector<short> banded(one.size(), 0x5A5A);
            MP_MT_ResampleRegionCentered(c.W, c.H, c.W, c.w, c.h, c.x0, c.y0, c.x1, c.y1, src.data(),
                                         banded.data());
            EXPECT_EQ(banded, one);
        }
    }
    // The count outlasts the test, so it is left at a fixed value.
    MP_InitThreadCount(8);
}

TEST(ResampleCenteredBands, RefusedRegionsWriteNothing)
{
    const std::vector<short> src = Weights(8, 8);
    struct
    {
        // An empty target, a stride of 3 below the width of 4, and an empty source. The call
        // returns nothing, so the 64 untouched samples, more than the 16 of a 4 x 4 target, are
        // the evidence.
        float W, H, S, sw, sh;
    } const cases[] = {{0, 4, 4, 8, 8}, {4, 4, 3, 8, 8}, {4, 4, 4, 0, 8}};
    for (const auto& c : cases) {
        std::vector<short> dst(64, 0x5A5A);
        MP_MT_ResampleRegionCentered(c.W, c.H, c.S, c.sw, c.sh, 0, 0, 8, 8, src.data(), dst.data());
        EXPECT_EQ(dst, std::vector<short>(64, 0x5A5A));
    }
}

} // namespace
