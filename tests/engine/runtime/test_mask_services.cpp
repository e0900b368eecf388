/*
 * Checks the 16-bit grey mask functions on small maps whose results can be worked out by hand.
 * Engine initialisation runs once for the suite, before the first test. The detail and block grid
 * functions write to a separate output map, while normalise, invert and blur change the map in
 * place, so those tests keep a copy of the input or rebuild it for comparison.
 */
#include "engine/runtime/mp_mask_services.h"

#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Map = std::vector<unsigned short>;

class MaskServices : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { MP_UI_Init(nullptr, 8, 800, 600); }
    void TearDown() override { MP_UI_SetPanoramaMode(0); }
};

Map Detail(const Map& in, int w, int h, float s, float lambda, float sign)
{
    // Prefilled with 1, a value none of the expectations contain, so a call that wrote nothing
    // would fail the comparison.
    Map out(in.size(), 1);
    MP_MT_CalcGrey16DetailMap(s, lambda, sign, 0.0f, 8, w, h, in.data(), out.data(), nullptr);
    return out;
}

TEST_F(MaskServices, DetailMapOfFlatAndVaryingMaps)
{
    const int w = 9, h = 7;
    // Flat: (int)(f^e 65535), not 0; inverted 65535 minus it.
    EXPECT_EQ(Detail(Map(w * h, 20000), w, h, 0.5f, 0.0f, 1.0f), Map(w * h, 6406));
    EXPECT_EQ(Detail(Map(w * h, 20000), w, h, 0.5f, 0.0f, -1.0f), Map(w * h, 59129));
    // Brightness term: above mid-grey adds 2 (c - 32768) lambda.
    EXPECT_EQ(Detail(Map(w * h, 40000), w, h, 0.5f, 0.5f, 1.0f), Map(w * h, 6406 + 7232));
    // Below mid-grey a negative lambda raises the result too: 2 * (10000 - 32768) * -0.25 = 11384,
    // and the expected sum is one lower.
    EXPECT_EQ(Detail(Map(w * h, 10000), w, h, 0.5f, -0.25f, 1.0f), Map(w * h, 6406 + 11383));
    // One bright pixel: its neighbourhood rises, far pixels stay at the floor;
    // the inner value follows V = sum w (mu - v)^2 / 16 / 65535^2.
    Map spot(w * h, 1000);
    spot[3 * w + 4] = 61000;
    const Map d = Detail(spot, w, h, 0.5f, 0.0f, 1.0f);
    EXPECT_EQ(d[0], 6406);
    EXPECT_GT(d[3 * w + 4], 20000);
    EXPECT_GT(d[2 * w + 3], 6406);
    EXPECT_EQ(d[6 * w + 8], 6406);
}

TEST_F(MaskServices, NormalizeStretchesToSteppedRangeAndKeepsFlatMaps)
{
    Map m = {1000, 2000, 1500, 1000};
    MP_MT_NormalizeGrey16(m.data(), 2, 2, nullptr);
    // The minimum 1000 goes to 0, but the maximum 2000 lands on 65532 rather than 65535, so these
    // are exact stepped values and not a plain linear stretch.
    EXPECT_EQ(m, (Map{0, 65532, 32764, 0}));
    Map flat(12, 6406);
    MP_MT_NormalizeGrey16(flat.data(), 4, 3, nullptr);
    EXPECT_EQ(flat, Map(12, 6406));
}

TEST_F(MaskServices, InvertAndBlur)
{
    const Map orig = {0, 1, 300, 65535, 40000, 7};
    Map m = orig;
    MP_MT_InvertGrey16(m.data(), 3, 2, 0, nullptr);
    EXPECT_EQ(m, orig);
    MP_MT_InvertGrey16(m.data(), 3, 2, 1, nullptr);
    EXPECT_EQ(m, (Map{65535, 65534, 65235, 0, 25535, 65528}));
    MP_MT_InvertGrey16(m.data(), 3, 2, 1, nullptr);
    EXPECT_EQ(m, orig);
    // Below radius 1 nothing; from 1 a box blur spreads a spike.
    Map spike(25, 0);
    spike[12] = 65535;
    Map b = spike;
    MP_MT_BlurGrey16(b.data(), 5, 5, 0.9f);
    EXPECT_EQ(b, spike);
    MP_MT_BlurGrey16(b.data(), 5, 5, 1.0f);
    EXPECT_LT(b[12], 65535);
    EXPECT_GT(b[6], 0);
    // Pixel 12 is (2,2) and pixel 6 its diagonal neighbour; pixel 0 is two away, so radius 1 must
    // not reach it.
    EXPECT_EQ(b[0], 0);
}

TEST_F(MaskServices, BlockGridMapRepeatsEveryEightPixels)
{
    // Neither side is a multiple of 8, so the blocks at the right and bottom edges are cut off
    // after 5 pixels.
    const int w = 37, h = 29;
    Map lum(size_t(w) * h);
    // Fixed-seed noise: with the luminance term at 0, none of it may show in the grid.
    uint32_t s = 1;
    for (auto& v : lum) {
        s = s * 1664525u + 1013904223u;
        v = static_cast<unsigned short>(s >> 16);
    }
    Map out(lum.size());
    // Defaults: Artefakte 0.8, no luminance term.
    MP_MT_CalcGrey16BlockGridMap(0.8f, 0.0f, 1.0f, 8, w, h, lum.data(), out.data(), nullptr);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(out[size_t(y) * w + x], out[size_t(y % 8) * w + x % 8]) << x << "," << y;
    EXPECT_EQ(out[0], 65535);            // block corner
    EXPECT_EQ(out[size_t(3) * w + 4], out[size_t(4) * w + 3]);
    // Centre: (0.5 sqrt 2 / (3.5 sqrt 2))^2.4 of 65535.
    EXPECT_NEAR(out[size_t(3) * w + 3], 0.009378 * 65535.0, 3.0);
    // Sensitivity 1: a linear cone; a negative sign inverts.
    MP_MT_CalcGrey16BlockGridMap(1.0f, 0.0f, -1.0f, 8, w, h, lum.data(), out.data(), nullptr);
    EXPECT_EQ(out[0], 0);
    // The centre pixel is 1/7 of the corner distance away: 65535 / 7 = 9362, then inverted.
    EXPECT_EQ(out[size_t(3) * w + 3], 65535 - 9362);
}

}  // namespace
