/*
 * Compares gamma tables, RGB48 table and channel passes, and the bitmap conversion with values
 * worked out in the tests. The fixture brackets the whole suite with FreeImage start and stop, and
 * calls MP_InitSettings before each test so that all begin from the same settings. Buffers are
 * plain vectors of interleaved 16-bit samples.
 */
#include "engine/imaging/mp_layer_export.h"
#include "engine/runtime/mp_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class LayerExport : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { FreeImage_Initialise(FALSE); }
    static void TearDownTestSuite() { FreeImage_DeInitialise(); }
    void SetUp() override { MP_InitSettings(4, 1920, 1080); }
};

TEST_F(LayerExport, GammaTableFollowsTheSinglePrecisionCurve)
{
    std::vector<unsigned short> table(65536);
    for (const float g : {3.0f, 1.126f, 0.35f}) {
        MP_CalcGammaTable16(g, table.data());
        for (const int v : {0, 1, 300, 16384, 32768, 50000, 65534, 65535}) {
            const float expected = std::pow(float(v) * 1.5259022e-05f, g) * 65535.0f;
            EXPECT_EQ(table[v], (unsigned short)(expected)) << "g " << g << " v " << v;
        }
    }
    MP_CalcGammaTable16(0.35f, table.data());
    // With exponent 0.35 the curve is steepest at the bottom: entry 0 stays 0 while entry 1 is
    // already about 1351.
    EXPECT_EQ(table[0], 0);
    EXPECT_EQ(table[1], (unsigned short)(std::pow(1.5259022e-05f, 0.35f) * 65535.0f));
}

TEST_F(LayerExport, TableAndChannelSpreadEveryPixelOfEveryBand)
{
    const int w = 37, h = 53;
    std::vector<unsigned short> src(size_t(w) * h * 3), dst(src.size());
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = (unsigned short)(i * 7919u);
    std::vector<unsigned short> table(65536);
    for (int v = 0; v < 65536; ++v)
        table[v] = (unsigned short)(65535 - v);
    MP_MT_ApplyTable16RGB48(src.data(), dst.data(), w, h, table.data());
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_EQ(dst[i], 65535 - src[i]) << i;

    // dst still holds the inverted samples. 65535 is odd, so 65535 - v never equals v, and a pixel
    // left out would show in channel 1.
    MP_MT_ChannelToRGB48(src.data(), dst.data(), w, h, 1);
    for (size_t p = 0; p < size_t(w) * h; ++p)
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(dst[3 * p + c], src[3 * p + 1]) << p;
}

TEST_F(LayerExport, RefusesABitmapOfAnotherTypeOrSize)
{
    const unsigned short px[3 * 4] = {};
    FIBITMAP* rgb = FreeImage_AllocateT(FIT_RGB16, 2, 2);
    FIBITMAP* small = FreeImage_AllocateT(FIT_RGBA16, 1, 2);
    FIBITMAP* bgra = FreeImage_AllocateT(FIT_BITMAP, 2, 2, 32);
    // Refused in turn: a bitmap without alpha, one that is 1 pixel wide instead of 2, and a null
    // source.
    EXPECT_FALSE(MP_MT_ConvertRGB48ToFIBitmapRGBA(2, 2, rgb, px, nullptr, nullptr, false));
    EXPECT_FALSE(MP_MT_ConvertRGB48ToFIBitmapRGBA(2, 2, small, px, nullptr, nullptr, false));
    EXPECT_FALSE(MP_MT_ConvertRGB48ToFIBitmapRGBA(2, 2, bgra, nullptr, nullptr, nullptr, false));
    EXPECT_TRUE(MP_MT_ConvertRGB48ToFIBitmapRGBA(2, 2, bgra, px, nullptr, nullptr, true));
    // The checks above are EXPECT, not ASSERT, so a failure still reaches these unloads.
    FreeImage_Unload(rgb);
    FreeImage_Unload(small);
    FreeImage_Unload(bgra);
}

} // namespace
