/*
 * Checks what MP_UI_Init sets up and MP_UI_Release tears down: settings, lookup tables, the two
 * rendered images, and the image slots and buffers. All of this is state of the whole process, so
 * each test that starts the engine also releases it, and the live preview test frees by hand what
 * release leaves behind. The last two tests rebuild the zoom and HSV tables directly, without
 * starting the engine.
 */
#include "engine/display/mp_colordirection.h"
#include "engine/editing/mp_mask_pick.h"
#include "engine/imaging/mp_samplers.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_init_neighbours.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The count is kept within 1..64: 0 and -5 become 1, 200 becomes 64. The loop starts the engine
// repeatedly with a single release at the end, so a second start has to replace the earlier
// settings.
TEST(EngineInit, ClampsTheThreadCount)
{
    const int cases[][2] = {{0, 1}, {-5, 1}, {1, 1}, {12, 12}, {64, 64}, {200, 64}};
    for (const auto& c : cases) {
        MP_UI_Init("/tmp/textures/", c[0], 800, 600);
        EXPECT_EQ(MP_GetThreadCount(), c[1]) << "ideal " << c[0];
    }
    MP_UI_Release();
}

TEST(EngineInit, StoresDefaultsAndNeighbourSettings)
{
    const int result = MP_UI_Init("/opt/tarvo/textures/", 8, 1920, 1080);
    EXPECT_EQ(result, 0);
    EXPECT_STREQ(MP_GetTexturesPath(), "/opt/tarvo/textures/");
    EXPECT_EQ(MP_GetScreenWidth(), 1920);
    EXPECT_EQ(MP_GetScreenHeight(), 1080);
    EXPECT_EQ(MP_GetAlignMTBSize(), 6);
    EXPECT_FLOAT_EQ(MP_GetGamma(), 2.2f);
    EXPECT_EQ(MP_GetImageReductionFactor(), 1);
    float r, g, b;
    MP_GetLuminanceWeights(&r, &g, &b);
    EXPECT_NEAR(r + g + b, 1.0f, 1e-6);
    EXPECT_NEAR(g, 0.3334f, 1e-4);
    EXPECT_EQ(g_iKernelMaxRadius, 50);
    EXPECT_EQ(g_iKernelSampleDivisor, 93);
    EXPECT_EQ(g_iAlignScrollFlag, 1);
    EXPECT_EQ(g_fMergeValue, 0.0f);
    EXPECT_EQ(g_StencilMatchParams.patchSize, 5);
    EXPECT_FLOAT_EQ(g_StencilMatchParams.threshold, 0.75f);
    EXPECT_FLOAT_EQ(g_StencilMatchParams.weight, 1.0f);
    EXPECT_FLOAT_EQ(g_StencilMatchParams.falloff, 0.25f);
    EXPECT_EQ(MP_GetAlignQuality(), 1);
    EXPECT_EQ(MP_GetLivePreviewMode(), 0);
    // An empty slot reports width -1 and null data, here for the first and the last slot.
    EXPECT_EQ(MP_GetImageSlotWidth(0), -1);
    EXPECT_EQ(MP_GetImageSlotData(MP_IMAGE_SLOTS - 1), nullptr);
    MP_UI_Release();

    // a null path is kept as an empty one
    MP_UI_Init(nullptr, 2, 640, 480);
    EXPECT_STREQ(MP_GetTexturesPath(), "");
    MP_UI_Release();
}

TEST(EngineInit, BuildsTheLookupTables)
{
    MP_UI_Init("", 4, 1024, 768);
    // Entry 0 is 0.001, although log2(0 / 65535 + 1) would be 0; the other entries checked follow
    // the formula.
    EXPECT_FLOAT_EQ(MP_log2_table[0], 0.001f);
    EXPECT_FLOAT_EQ(MP_log2_table[65535], 1.0f);
    EXPECT_NEAR(MP_log2_table[32768], std::log2(32768.0 / 65535.0 + 1.0), 1e-6);
    EXPECT_FLOAT_EQ(MP_negexp_table[0], 1.0f);
    EXPECT_NEAR(MP_negexp_table[65535], std::exp(-1.0), 1e-6);
    EXPECT_FLOAT_EQ(MP_sqrt_table[65535], 1.0f);
    EXPECT_NEAR(MP_sqrt_table[16384], std::sqrt(16384.0 / 65535.0), 1e-6);
    EXPECT_NEAR(MP_sqrt4_table[16384], std::pow(16384.0 / 65535.0, 0.25), 1e-6);

    EXPECT_EQ(MP_color_direction_table[0], 0u);
    // The index packs five bits per channel as red * 1024 + green * 32 + blue, and the entry holds
    // red in bits 16 to 23 and blue in the lowest eight. Pure red, 31 * 1024, gives 0xFE and not
    // 0xFF in its byte.
    EXPECT_EQ(MP_color_direction_table[31 * 1024], 0x00FE0000u);
    EXPECT_EQ(MP_color_direction_table[31], 0x000000FEu);
    // a grey has equal channels of about 255 / sqrt(3)
    const unsigned grey = MP_color_direction_table[10 * 1024 + 10 * 32 + 10];
    // The direction has length 1, so three equal channels are 1 / sqrt(3) each, about 147 of 255.
    // The tolerance of 2 leaves room for the rounding down seen in 0xFE.
    EXPECT_EQ((grey >> 16) & 0xFF, grey & 0xFF);
    EXPECT_EQ((grey >> 8) & 0xFF, grey & 0xFF);
    EXPECT_NEAR(double(grey & 0xFF), 255.0 / std::sqrt(3.0), 2.0);

    EXPECT_EQ(MP_zoom_table[0], 0);
    // Linear from 0 to 16384: 128 / 255 * 16384 is 8224.25, cut to 8224.
    EXPECT_EQ(MP_zoom_table[128], 8224);
    EXPECT_EQ(MP_zoom_table[255], 16384);
    MP_UI_Release();
}

TEST(EngineInit, RendersTheColourWheelAndMandelbrotImages)
{
    MP_UI_Init("", 4, 1024, 768);
    const unsigned short* wheel = MP_GetColorWheelImage();
    // The wheel is 80 by 80 pixels with three channels, so row 40, column 40 is its centre, where
    // the saturation is 0 and the colour white.
    const unsigned short* centre = wheel + (40 * 80 + 40) * 3;
    EXPECT_EQ(centre[0], 65535);
    EXPECT_EQ(centre[1], 65535);
    EXPECT_EQ(centre[2], 65535);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(wheel[c], 0);  // corner lies outside the disc
    // above the centre at half radius: red (hue 0) at S = V = 0.5
    const unsigned short* red = wheel + (20 * 80 + 40) * 3;
    // 0.5 * 65535 is 32767.5, cut to 32767.
    EXPECT_EQ(red[0], 32767);
    EXPECT_LT(red[1], red[0]);

    const unsigned short* m = MP_GetMandelbrotImage();
    int black = 0, coloured = 0;
    for (int i = 0; i < MP_MANDELBROT_IMAGE_SIZE * MP_MANDELBROT_IMAGE_SIZE; ++i) {
        const bool zero = m[3 * i] == 0 && m[3 * i + 1] == 0 && m[3 * i + 2] == 0;
        (zero ? black : coloured)++;
    }
    EXPECT_GT(black, 1000);     // the set itself
    EXPECT_GT(coloured, 10000); // escaped points
    // the set is symmetric about the real axis, which is the middle row
    const unsigned short* inside = m + (125 * 250 + 120) * 3;
    // Row 125, column 120 of an image 250 pixels wide; the sum is 0 only if all three channels are
    // black.
    EXPECT_EQ(inside[0] + inside[1] + inside[2], 0);
    MP_UI_Release();
}

// Everything is allocated and checked before the release, so the null pointers and zero sizes
// afterwards prove that it was freed and not merely never there.
TEST(EngineRelease, FreesSlotsBuffersAndNetworkStore)
{
    MP_UI_Init("", 4, 1024, 768);
    MP_UI_AllocImageSlot(5, 16, 8, 6, 77);
    ASSERT_NE(MP_GetImageSlotData(5), nullptr);
    ASSERT_NE(MP_GetBuffer(4096), nullptr);
    MP_AllocPipelineBuffers(32, 16, 1);
    ASSERT_EQ(MP_UpdateAutoAdaptBuffer(1024), MP_SUCCESS);
    const std::vector<unsigned short> pickImage(16 * 8 * 3, 300);
    ASSERT_NE(MP_UI_AllocCreateMaskBuffer(16, 8, pickImage.data(), 1), nullptr);
    MP_NN_SetAIBuffer(7, 3, 3, 3, 1, 1, 3, 27, 4, 4, 4, 3, 0, 0, 0, 0, 0, 0, 1);
    ASSERT_NE(MP_NN_GetAIBufferWeights3(7), nullptr);
    ASSERT_NE(MP_NN_GetBuffer(256), nullptr);

    MP_UI_Release();
    EXPECT_EQ(MP_GetImageSlotData(5), nullptr);
    EXPECT_EQ(MP_GetImageSlotWidth(5), -1);
    EXPECT_EQ(MP_GetImageSlotHeight(5), -1);
    EXPECT_EQ(MP_GetBufferSize(), 0u);
    EXPECT_EQ(MP_GetPipelineImageBuffer(), nullptr);
    EXPECT_EQ(MP_GetPipelineBufferWidth(), 0);
    EXPECT_EQ(MP_GetAutoAdaptBufferSize(), 0u);
    EXPECT_EQ(MP_GetAutoAdaptBuffer(0), nullptr);
    // Starts at 7 so that the call has to write both values. After a release the width reads 0 but
    // the height -1.
    int pickWidth = 7, pickHeight = 7;
    MP_GetCreateMaskBufferInfo(&pickWidth, &pickHeight, nullptr);
    EXPECT_EQ(pickWidth, 0);
    EXPECT_EQ(pickHeight, -1);
    EXPECT_EQ(MP_NN_IsAIBufferDefined(7), 0);
    EXPECT_EQ(MP_NN_GetAIBufferWeights3(7), nullptr);
    EXPECT_EQ(MP_NN_GetBufferSize(), 0u);
}

// With live preview on, release spares the scratch and auto-adapt buffers but still frees image
// slots and pipeline buffers. The mode must be set before the release, which reads it.
TEST(EngineRelease, LivePreviewKeepsScratchAndAutoAdaptBuffers)
{
    MP_UI_Init("", 4, 1024, 768);
    MP_UI_AllocImageSlot(9, 4, 4, 6, 1);
    ASSERT_NE(MP_GetBuffer(8192), nullptr);
    ASSERT_EQ(MP_UpdateAutoAdaptBuffer(512), MP_SUCCESS);
    MP_AllocPipelineBuffers(8, 8, 1);
    MP_UI_SetLivePreviewMode(1);

    MP_UI_Release();
    // At least the size requested, as the scratch buffer may be larger; the auto-adapt buffer is
    // expected at exactly its size.
    EXPECT_GE(MP_GetBufferSize(), 8192u);
    EXPECT_EQ(MP_GetAutoAdaptBufferSize(), 512u);
    EXPECT_NE(MP_GetAutoAdaptBuffer(2), nullptr);
    EXPECT_EQ(MP_GetImageSlotData(9), nullptr);
    EXPECT_EQ(MP_GetPipelineImageBuffer(), nullptr);

    // Resets the mode and frees the two spared buffers, otherwise they would carry over into the
    // tests that follow.
    MP_UI_SetLivePreviewMode(0);
    MP_ClearBuffer();
    MP_FreeAutoAdaptBuffer();
}

TEST(ZoomTable, CurveTypes)
{
    MP_UI_CalcZoomTable(2);
    EXPECT_EQ(MP_zoom_table[0], 0);
    EXPECT_EQ(MP_zoom_table[255], 16384);
    // the square-root curve is steep at the middle and flat at the ends
    EXPECT_LT(MP_zoom_table[64], 4096);
    // A straight line would give about 4112 at 64 and 12272 at 191, so this curve lies below it in
    // the lower half and above it in the upper.
    EXPECT_GT(MP_zoom_table[191], 12272);
    EXPECT_EQ(MP_zoom_table[0] + MP_zoom_table[255], 16384);
    MP_UI_CalcZoomTable(4);
    EXPECT_NEAR(MP_zoom_table[128], 8192, 120);
    // An unknown type fills the table with zeros, so a valid type is built again afterwards to
    // leave usable values behind.
    MP_UI_CalcZoomTable(9);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(MP_zoom_table[i], 0);
    MP_UI_CalcZoomTable(1);
    EXPECT_EQ(MP_zoom_table[255], 16384);
}

TEST(HSVTable, MatchesTheColourConversion)
{
    MP_CM_CreateHSVTable();
    const unsigned short* t = MP_CM_GetHSVTable();
    const int ri = 127, gi = 0, bi = 64;
    // 128 steps per channel, blue running fastest, three values per entry: (127 * 128 + 0) * 128 +
    // 64 = 2080832, times 3.
    const unsigned short* e = t + ((size_t(ri) * 128 + gi) * 128 + bi) * 3;
    float h, s, v;
    MP_RGBtoHSV(ri / 127.0f, gi / 127.0f, bi / 127.0f, &h, &s, &v);
    // The tolerance of 1 accepts either rounding or cutting of the scaled hue. Saturation and
    // value are full, because one channel is at its maximum and another at 0.
    EXPECT_NEAR(e[0], h * 65535.0f, 1.0f);
    EXPECT_EQ(e[1], 65535);
    EXPECT_EQ(e[2], 65535);
    EXPECT_EQ(t[0] + t[1] + t[2], 0);  // black
}

} // namespace
