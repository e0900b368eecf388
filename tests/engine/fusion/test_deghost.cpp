/*
 * Checks ghost detection: a bitmap made from a master image is compared with another exposure, and
 * a block that differs must leave one negative circle in the preview map and, at matching scale,
 * in the full-size map. The stripe tests paint a pattern, swap one block, build the reference and
 * pass both to MP_CalcDeGhostWeights, whose result is checked as a stamp count or an error code.
 * Bitmap kind, panorama and brush type are global settings, so the fixture resets them, and a test
 * must choose the bitmap kind before it builds the reference.
 */
#include "engine/fusion/mp_deghost.h"

#include "engine/fusion/mp_weight_brush.h"
#include "engine/runtime/mp_settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Image = std::vector<uint16_t>;
using Map = std::vector<int16_t>;

void SetGrey(Image& img, int w, int x, int y, uint16_t v)
{
    uint16_t* p = &img[(size_t(y) * w + x) * 3];
    p[0] = p[1] = p[2] = v;
}

uint16_t GreyAt(const Image& img, int w, int x, int y)
{
    // Reading the first channel is enough because SetGrey writes the same value to all three.
    return img[(size_t(y) * w + x) * 3];
}

// Columns with x % 5 < 2 dark, the rest bright: 40 % dark, so the global
// bitmap classes every pixel (0 dark, 1 bright) and excludes none.
Image Stripes(int w, int h)
{
    Image img(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            SetGrey(img, w, x, y, x % 5 < 2 ? 8000 : 40000);
    return img;
}

// The same with the classes of a 16 x 16 block swapped.
Image FlipBlock(Image img, int w, int x0, int y0)
{
    // The block must lie wholly inside the image, since nothing is clipped here. The image is
    // taken by value, so the caller's master stays unchanged.
    for (int y = y0; y < y0 + 16; ++y)
        for (int x = x0; x < x0 + 16; ++x)
            SetGrey(img, w, x, y, GreyAt(img, w, x, y) == 8000 ? 40000 : 8000);
    return img;
}

class DeGhostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Tests switch these settings, so each one starts from the global bitmap and method 0.
        MP_InitSettings(4, 0, 0);
        MP_UI_SetDeGhostLocalMTB(0);
        MP_UI_SetDeGhostLocalMethod(0);
    }
    void TearDown() override
    {
        MP_UI_SetPanoramaSource(0);
        MP_UI_SetBrushType(0);
    }

    std::vector<uint8_t> Reference(const Image& img, int w, int h)
    {
        // One byte per pixel. The threshold outputs are passed as null because the callers need
        // only the bitmap.
        std::vector<uint8_t> ref(size_t(w) * h);
        if (MP_GetDeGhostLocalMTB())
            MP_CreateReferenceMTBLocal(img.data(), ref.data(), w, h, nullptr, nullptr);
        else
            MP_CreateReferenceMTB(img.data(), ref.data(), w, h, nullptr, nullptr);
        return ref;
    }
};

TEST_F(DeGhostTest, AnImageLikeTheMasterFindsNothing)
{
    const int w = 64, h = 48;
    Image img = Stripes(w, h);
    // A ramp of greys from 24000 at (10, 10) to 34600 at (39, 29) is laid over the stripes, so the
    // bitmap also meets values between the two stripe levels.
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 40; ++x)
            SetGrey(img, w, x, y, uint16_t(20000 + x * 300 + y * 100));
    for (int local : {0, 1}) {
        MP_UI_SetDeGhostLocalMTB(local);
        const std::vector<uint8_t> ref = Reference(img, w, h);
        // The maps start at 5 and -5 rather than 0, so a run that clears them would show as well
        // as one that stamps.
        Map pm(size_t(w) * h, 5), fm(size_t(2 * w) * 2 * h, -5);
        EXPECT_EQ(MP_CalcDeGhostWeights(w, h, 2 * w, 2 * h, img.data(), ref.data(), pm.data(),
                                        fm.data(), 1.0f, 0.5f, 0.0f, 0),
                  0)
            << local;
        EXPECT_EQ(pm, Map(size_t(w) * h, 5));
        EXPECT_EQ(fm, Map(size_t(4) * w * h, -5));
    }
}

TEST_F(DeGhostTest, AFullyDifferentBlockStampsOneCircleIntoBothMaps)
{
    const int w = 64, h = 64;
    const Image master = Stripes(w, h);
    // The swapped block covers 16 to 31 in both directions, so every pixel in it changes class and
    // its centre is (24, 24).
    const Image moved = FlipBlock(master, w, 16, 16);
    const std::vector<uint8_t> ref = Reference(master, w, h);
    MP_UI_SetBrushType(MP_BRUSH_SQUARE_HARD);   // de-ghosting always stamps circles
    MP_UI_SetPreviewScalingFactor(0.0f);       // the sizes give the scale, not this setting
    Map pm(size_t(w) * h, 0), fm(size_t(4) * w * h, 0);
    ASSERT_EQ(MP_CalcDeGhostWeights(w, h, 2 * w, 2 * h, moved.data(), ref.data(), pm.data(),
                                    fm.data(), 1.0f, 0.5f, 0.0f, 0),
              1);
    EXPECT_EQ(pm[24 * w + 24], -32767);
    // One stamp only: no smaller block inside the ghost is stamped again.
    Map ep(pm.size(), 0), ef(fm.size(), 0);
    // The expected maps are drawn with the brush function itself. The full map is twice the
    // preview, so centre 24 becomes 48 and size 66 becomes 132.
    MP_StampWeightBrushShape(MP_BRUSH_CIRCLE, w, h, 24.0f, 24.0f, ep.data(), 66.0f, -1.0f);
    MP_StampWeightBrushShape(MP_BRUSH_CIRCLE, 2 * w, 2 * h, 48.0f, 48.0f, ef.data(), 132.0f, -1.0f);
    EXPECT_EQ(pm, ep);
    EXPECT_EQ(fm, ef);
    // The forced circle must not overwrite the brush type the user has chosen.
    EXPECT_EQ(MP_GetBrushType(), int(MP_BRUSH_SQUARE_HARD));
}

TEST_F(DeGhostTest, ARatioExactlyAtMinErrorIsNotAGhost)
{
    // 4 x 4 preview: every block size covers the one block. Sixteen distinct
    // greys: 6 dark, 1 excluded, 9 bright; swapping the darkest and the
    // brightest pixel keeps the thresholds and differs in 2 of 16 pixels.
    const int w = 4, h = 4;
    Image master(size_t(w) * h * 3);
    for (int i = 0; i < 16; ++i)
        SetGrey(master, w, i % 4, i / 4, uint16_t(3000 + i * 3500));
    Image moved = master;
    // The swap exchanges 3000 and 55500. The set of greys stays the same, which is why the
    // thresholds do not move.
    SetGrey(moved, w, 0, 0, GreyAt(master, w, 3, 3));
    SetGrey(moved, w, 3, 3, GreyAt(master, w, 0, 0));
    const std::vector<uint8_t> ref = Reference(master, w, h);
    // MinError = 0.14 - 0.06 s: 0.125 = 2 / 16 at s = 0.25, below it at s = 0.3.
    ASSERT_EQ(0.14f - 0.06f * 0.25f, 0.125f);
    Map pm(16, 0);
    EXPECT_EQ(MP_CalcDeGhostWeights(w, h, w, h, moved.data(), ref.data(), pm.data(), nullptr, 0.25f,
                                    0.5f, 0.0f, 0),
              0);
    EXPECT_EQ(pm, Map(16, 0));
    // At strength 0.3 the limit is 0.14 - 0.018 = 0.122, so the same ratio of 0.125 now lies above
    // it. The comparison has to be strict for the two calls to differ.
    EXPECT_EQ(MP_CalcDeGhostWeights(w, h, w, h, moved.data(), ref.data(), pm.data(), nullptr, 0.3f,
                                    0.5f, 0.0f, 0),
              1);
    EXPECT_LT(pm[2 * 4 + 2], 0);
    // 65 % excluded blocks are never ghosts, whatever their difference.
    EXPECT_FALSE(MP_IsDeGhostBlock(35, 65, 100, 0.0f));
    // With 35 differing pixels of 100 and an error limit of 0, one excluded pixel fewer than 65 is
    // enough to make the block a ghost.
    EXPECT_TRUE(MP_IsDeGhostBlock(35, 64, 100, 0.0f));
}

TEST_F(DeGhostTest, TooDarkExposuresAreLeftAlone)
{
    const int w = 32, h = 32;
    Image dark(size_t(w) * h * 3, 200);
    const std::vector<uint8_t> ref = Reference(dark, w, h);
    Map pm(size_t(w) * h, 0);
    EXPECT_EQ(MP_CalcDeGhostWeights(w, h, w, h, dark.data(), ref.data(), pm.data(), nullptr, 1.0f,
                                    0.5f, 0.0f, 0),
              0);
    EXPECT_EQ(pm, Map(size_t(w) * h, 0));
    // A null image is reported as an error code, while the null full-size map in the calls above
    // is accepted and just leaves the preview to be processed.
    EXPECT_EQ(MP_CalcDeGhostWeights(w, h, w, h, nullptr, ref.data(), pm.data(), nullptr, 1.0f, 0.5f,
                                    0.0f, 0),
              MP_ZEROPOINTER);
}

TEST_F(DeGhostTest, PanoramaGhostsAtTheLeftEdgeReachTheRightEdge)
{
    const int w = 200, h = 64;
    const Image master = Stripes(w, h);
    // The block touches the left edge and its centre is (8, 24), so the circle around it reaches
    // past column 0.
    const Image moved = FlipBlock(master, w, 0, 16);
    const std::vector<uint8_t> ref = Reference(master, w, h);
    for (int pano : {0, 1}) {
        MP_UI_SetPanoramaSource(pano);
        Map pm(size_t(w) * h, 0), fm(size_t(4) * w * h, 0);
        ASSERT_EQ(MP_CalcDeGhostWeights(w, h, 2 * w, 2 * h, moved.data(), ref.data(), pm.data(),
                                        fm.data(), 1.0f, 0.5f, 0.0f, 0),
                  1);
        // The last column is stamped only if the circle wraps round. Without panorama it must stay
        // untouched, so the test checks both outcomes, here and at double scale.
        EXPECT_EQ(pm[24 * w + (w - 1)] < 0, pano == 1);
        EXPECT_EQ(fm[48 * 2 * w + (2 * w - 1)] < 0, pano == 1);
        // Column 100 is half the width away from the seam, so neither the circle nor its wrapped
        // part may reach it.
        EXPECT_EQ(pm[24 * w + 100], 0);
    }
}

TEST_F(DeGhostTest, LocalBitmapReportsFixedThresholdsAndJudgesAgainstTheNeighbourhood)
{
    const int w = 20, h = 20;
    Image img(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            SetGrey(img, w, x, y, uint16_t(20000 + ((x * 7 + y * 13) % 11) * 1500));
    // The background runs from 20000 to 35000, so 3000 and 60000 lie outside it on either side.
    SetGrey(img, w, 10, 10, 3000);   // darker than everything around it
    SetGrey(img, w, 5, 5, 60000);    // brighter than everything around it
    // The fill value 9 is neither bitmap class, so a pixel left unwritten cannot pass for a
    // result.
    std::vector<uint8_t> bm(size_t(w) * h, 9);
    float lo = 0.0f, hi = 0.0f;
    for (int method = 0; method < 4; ++method) {
        MP_UI_SetDeGhostLocalMethod(method);
        MP_CreateReferenceMTBLocal(img.data(), bm.data(), w, h, &lo, &hi);
        EXPECT_EQ(lo, 0.45f);
        EXPECT_EQ(hi, 0.55f);
        if (method == 3)
            continue;   // grey pixels have no saturation
        EXPECT_EQ(bm[10 * w + 10], 0) << method;
        EXPECT_EQ(bm[5 * w + 5], 1) << method;
    }
}

TEST_F(DeGhostTest, GradientRampsAndSliders)
{
    const float p = 2.0f, m = 0.25f;
    // Without a flag there is no gradient, and the weight is 1 at any position.
    EXPECT_EQ(MP_CalcDeGhostGradientWeight(0, p, m, 5.0f, 5.0f, 100, 50), 1.0f);
    EXPECT_FLOAT_EQ(MP_CalcDeGhostGradientWeight(0x01, p, m, 30.0f, 0.0f, 100, 50), 1.0f);
    EXPECT_FLOAT_EQ(MP_CalcDeGhostGradientWeight(0x01, p, m, 30.0f, 50.0f, 100, 50), m);
    // Halfway down, the ramp is 0.5 squared = 0.25. It is scaled by 1 - m = 0.75 and raised by m,
    // which gives 0.4375.
    EXPECT_FLOAT_EQ(MP_CalcDeGhostGradientWeight(0x01, p, m, 30.0f, 25.0f, 100, 50),
                    0.25f * 0.75f + m);
    // Flag 0x10 falls off from the image centre, weight 1, to the corner, weight m.
    EXPECT_FLOAT_EQ(MP_CalcDeGhostGradientWeight(0x10, p, m, 50.0f, 25.0f, 100, 50), 1.0f);
    EXPECT_FLOAT_EQ(MP_CalcDeGhostGradientWeight(0x10, p, m, 100.0f, 50.0f, 100, 50), m);
    // positions outside the image are clamped to its edges
    EXPECT_FLOAT_EQ(MP_CalcDeGhostGradientWeight(0x08, p, m, 500.0f, 10.0f, 100, 50), 1.0f);
    EXPECT_FLOAT_EQ(MP_CalcDeGhostGradientWeight(0x08, p, m, -50.0f, 10.0f, 100, 50), m);
    // several flags take the largest ramp
    EXPECT_FLOAT_EQ(MP_CalcDeGhostGradientWeight(0x01 | 0x02, p, m, 0.0f, 50.0f, 100, 50), 1.0f);
    // The power falls as its slider rises, from about 4.05 at 0 to about 0.309 at 1.
    EXPECT_NEAR(MP_CalcDeGhostGradientPower(0.0f), 4.05f, 0.01f);
    EXPECT_NEAR(MP_CalcDeGhostGradientPower(1.0f), 0.309f, 0.001f);
    EXPECT_NEAR(MP_CalcDeGhostGradientMinimum(0.5f), 0.26794919f, 1e-4f);
}

} // namespace
