// 3D rotation: placement at the defaults, shading, the light switch, the
// anaglyph, the splat radius limits and depth-tested splats across threads.
#include "tests/engine/operators/depth_test_util.h"

#include <cmath>

namespace depth_rotation_test {
namespace {

using depthtest::DepthRecord;
using depthtest::DepthRun;
using depthtest::MakeMap;
using optest::At;
using optest::Image;

constexpr const char* kRot = "MP_calcPixel3drotation";

class DepthRotationTest : public optest::OperatorTest
{
};

MP_Params RotRecord(Image& map, int dw, int dh, float light)
{
    MP_Params p = DepthRecord(kRot, map.data(), dw, dh);
    p.p[7][0] = light;
    return p;
}

bool Black(const Image& img, int w, int x, int y)
{
    return At(img, w, x, y, 0) == 0 && At(img, w, x, y, 1) == 0 && At(img, w, x, y, 2) == 0;
}

TEST_F(DepthRotationTest, DefaultsDrawHeight24576AtSixtyFivePercentOnBlack)
{
    const int w = 100, h = 60;
    const Image src = fusiontest::Flat(w, h, 20000, 30000, 40000);
    Image map = MakeMap(w, h, [](int, int) { return 24576; });
    for (float light : {0.0f, 1.0f}) {
        const Image out = DepthRun(kRot, w, h, src, RotRecord(map, w, h, light));
        // Columns trunc((x - 50) 0.65 + 50) for x = 0..99 give 17..81, and the
        // splats (radius 2) reach two further; rows likewise 10..48 to 8..50.
        EXPECT_TRUE(Black(out, w, 14, 30)) << light;
        EXPECT_FALSE(Black(out, w, 15, 30)) << light;
        EXPECT_FALSE(Black(out, w, 83, 30)) << light;
        EXPECT_TRUE(Black(out, w, 84, 30)) << light;
        EXPECT_TRUE(Black(out, w, 50, 7)) << light;
        EXPECT_FALSE(Black(out, w, 50, 8)) << light;
        EXPECT_FALSE(Black(out, w, 50, 50)) << light;
        EXPECT_TRUE(Black(out, w, 50, 51)) << light;
        EXPECT_TRUE(Black(out, w, 0, 0)) << light;
    }
    // Without light the front points are shaded by trunc(0.7 * 1.5 * 16384).
    const Image plain = DepthRun(kRot, w, h, src, RotRecord(map, w, h, 0.0f));
    const int A = int(0.7f * 1.5f * 16384.0f);
    EXPECT_EQ(At(plain, w, 50, 30, 0), (20000 * A) >> 14);
    EXPECT_EQ(At(plain, w, 50, 30, 1), (30000 * A) >> 14);
    EXPECT_EQ(At(plain, w, 50, 30, 2), (40000 * A) >> 14);
}

TEST_F(DepthRotationTest, LightSwitchesOnAtNinetySixHundredths)
{
    const int w = 40, h = 30;
    const Image src = fusiontest::Flat(w, h, 20000, 30000, 40000);
    Image map = depthtest::SeededScene(w, h, 2);
    const Image off = DepthRun(kRot, w, h, src, RotRecord(map, w, h, 0.0f));
    const Image on = DepthRun(kRot, w, h, src, RotRecord(map, w, h, 1.0f));
    EXPECT_NE(off, on);
    EXPECT_EQ(DepthRun(kRot, w, h, src, RotRecord(map, w, h, 0.95f)), off);
    EXPECT_EQ(DepthRun(kRot, w, h, src, RotRecord(map, w, h, 0.96f)), on);
}

TEST_F(DepthRotationTest, LitFrontPointFacingTheCameraAddsTheFullCosine)
{
    // Flat relief at z2 = 0 with a flat normal: the centre pixel looks straight
    // at the light: A = trunc(0.7 * 16384) + trunc(cos^6 * 16383).
    const int w = 41, h = 41;
    const Image src = fusiontest::Flat(w, h, 10000, 10000, 10000);
    Image map = MakeMap(w, h, [](int, int) { return 24576; });
    const Image out = DepthRun(kRot, w, h, src, RotRecord(map, w, h, 1.0f));
    const float x0 = (20.0f - 20.5f) / 41.0f;
    const float c = 1.0f / std::sqrt(2.0f * x0 * x0 + 1.0f);
    const int A = int(0.7f * 16384.0f) + int(std::pow(c, 6.0f) * 16383.0f);
    EXPECT_NEAR(At(out, w, 20, 20, 0), (10000 * A) >> 14, 3);
    EXPECT_GT(At(out, w, 20, 20, 0), (10000 * (A - 300)) >> 14);
}

TEST_F(DepthRotationTest, AnaglyphPointAtDepthZeroShowsItsFullColour)
{
    const int w = 60, h = 40;
    const Image src = fusiontest::Flat(w, h, 20000, 30000, 40000);
    Image map = MakeMap(w, h, [](int, int) { return 24576; });
    MP_Params p = RotRecord(map, w, h, 0.0f);
    const Image plain = DepthRun(kRot, w, h, src, p);
    p.p[5][0] = 1.0f;
    const Image stereo = DepthRun(kRot, w, h, src, p);
    EXPECT_EQ(stereo, plain);
    // Nearer points are split: red and cyan apart, one eye's areas coloured.
    const int ww = 400;
    const Image wide = fusiontest::Flat(ww, h, 20000, 30000, 40000);
    Image raised = MakeMap(ww, h, [](int, int) { return 60000; });
    MP_Params q = RotRecord(raised, ww, h, 0.0f);
    q.p[3][0] = 1.0f;
    q.p[5][0] = 1.0f;
    const Image split = DepthRun(kRot, ww, h, wide, q);
    bool redOnly = false, cyanOnly = false;
    for (int x = 0; x < ww; ++x) {
        const int r = At(split, ww, x, 20, 0), g = At(split, ww, x, 20, 1);
        redOnly |= r > 0 && g == 0;
        cyanOnly |= r == 0 && g > 0;
    }
    EXPECT_TRUE(redOnly);
    EXPECT_TRUE(cyanOnly);
}

TEST_F(DepthRotationTest, ModelsDiffer)
{
    const int w = 30, h = 24;
    const Image src = optest::Grey(w, h, 30000);
    Image map = depthtest::SeededScene(w, h, 4);
    MP_Params p = RotRecord(map, w, h, 1.0f);
    p.p[0][0] = 0.6f;  // tilted, so the back and walls show
    const Image t0 = DepthRun(kRot, w, h, src, p);
    p.p[6][0] = 0.5f;
    const Image t1 = DepthRun(kRot, w, h, src, p);
    p.p[6][0] = 1.0f;
    const Image t2 = DepthRun(kRot, w, h, src, p);
    EXPECT_NE(t0, t1);
    EXPECT_NE(t1, t2);
    EXPECT_NE(t0, t2);
    // Beyond the row's range reads as 1 (model 2), never the black model 3.
    p.p[6][0] = 5.0f;
    EXPECT_EQ(DepthRun(kRot, w, h, src, p), t2);
}

TEST_F(DepthRotationTest, SplatsStayWithinTheRadiusLimits)
{
    // Flat relief turned a quarter about the vertical axis: the picture is a
    // single column of points seen edge-on; near points splat wider.
    const int w = 80, h = 80;
    const Image src = optest::Grey(w, h, 40000);
    Image map = MakeMap(w, h, [](int, int) { return 24576; });
    MP_Params p = RotRecord(map, w, h, 0.0f);
    p.p[1][0] = 0.75f;  // b = pi / 2: z2 = x0
    p.p[3][0] = 1.0f;
    p.p[4][0] = 1.0f;   // K = 2 * 1.15
    const Image out = DepthRun(kRot, w, h, src, p);
    // Width of the drawn band on the middle row: radius 2 at least, at most 31.
    int first = -1, last = -1;
    for (int x = 0; x < w; ++x)
        if (!Black(out, w, x, 40)) {
            if (first < 0)
                first = x;
            last = x;
        }
    ASSERT_GE(first, 0);
    EXPECT_GE(last - first, 4);
    EXPECT_LE(last - first, 2 * 31 + 1);
}

TEST_F(DepthRotationTest, NearestPointWinsAtEveryThreadCount)
{
    const int w = 64, h = 48;
    const Image src = fusiontest::Flat(w, h, 12000, 34000, 56000);
    for (uint32_t seed : {1u, 7u, 23u}) {
        Image map = depthtest::SeededScene(w, h, seed);
        MP_Params p = RotRecord(map, w, h, seed % 2 ? 1.0f : 0.0f);
        p.p[0][0] = 0.45f + 0.01f * float(seed % 5);
        p.p[1][0] = 0.55f;
        p.p[5][0] = seed == 7u ? 1.0f : 0.0f;
        MP_InitThreadCount(1);
        Image one;
        ASSERT_EQ(tmtest::Apply(MP_calcPixel3drotation, w, h, src, p, one), 0);
        MP_InitThreadCount(8);
        for (int run = 0; run < 3; ++run) {
            Image many;
            ASSERT_EQ(tmtest::Apply(MP_calcPixel3drotation, w, h, src, p, many), 0);
            EXPECT_EQ(many, one) << "seed " << seed << " run " << run;
        }
        // In place gives the same bytes.
        Image img = src;
        MP_Params q = p;
        ASSERT_EQ(MP_calcPixel3drotation(w, h, img.data(), img.data(), 6, 6, &q), 0);
        EXPECT_EQ(img, one) << seed;
    }
}

TEST_F(DepthRotationTest, NearerReliefCoversTheFartherOne)
{
    // A raised block in the middle of a flat relief, seen from the front:
    // where the block lands its colour wins over the base behind it.
    const int w = 60, h = 60;
    Image src = fusiontest::Flat(w, h, 10000, 10000, 10000);
    for (int y = 20; y < 40; ++y)
        for (int x = 20; x < 40; ++x)
            optest::SetPixel(src, w, x, y, 50000, 0, 0);
    Image map = MakeMap(w, h, [](int x, int y) { return x >= 20 && x < 40 && y >= 20 && y < 40 ? 50000 : 24576; });
    const Image out = DepthRun(kRot, w, h, src, RotRecord(map, w, h, 0.0f));
    EXPECT_GT(At(out, w, 30, 30, 0), 40000);
    EXPECT_EQ(At(out, w, 30, 30, 1), 0);
}

TEST_F(DepthRotationTest, OpacityBlendsWithTheSource)
{
    const int w = 20, h = 16;
    const Image src = fusiontest::Flat(w, h, 20000, 30000, 40000);
    Image map = MakeMap(w, h, [](int, int) { return 24576; });
    MP_Params p = RotRecord(map, w, h, 0.0f);
    p.p[8][1] = 50.0f;
    const Image half = DepthRun(kRot, w, h, src, p);
    // A corner no point reaches: half the source over black.
    EXPECT_NEAR(At(half, w, 0, 0, 1), 15000, 1);
}

}  // namespace
}  // namespace depth_rotation_test
