// Reflection and fog against single-precision references on small images:
// the mirror rows, the horizon at the top, the moving ripples, the fog's
// texture slots, its width and a zero-length line; threads, in place, the
// layered finish, empty slots and failing buffers.
#include "tests/engine/operators/structure_texture_test_util.h"

#include "engine/operators/structure/mp_scene.h"

#include <cmath>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace scene_water_test {

namespace {

using optest::At;
using optest::Image;
using structtex::Pattern;
using structtex::Texture;

constexpr const char* kReflection = "MP_calcPixelReflection";
constexpr const char* kFog = "MP_calcPixelTiltFog";

// "Winkel" 0.25 gives the mirror scale f = 1.
MP_Params WaterReflectionParams(float strength, float angle, float ripple, float horizon)
{
    MP_Params p{};
    p.previewscalingfactor = 1.0f;
    p.p[0][0] = strength;
    p.p[1][0] = angle;
    p.p[2][0] = ripple;
    p.p[3][0] = 0.5f;
    p.p[3][1] = horizon;
    p.p[4][0] = 0;
    p.p[4][1] = 100;
    return p;
}

MP_Params WaterFogParams(float typ, float width, float density, float structure, float x1, float y1, float x2,
                         float y2)
{
    MP_Params p{};
    p.previewscalingfactor = 1.0f;
    p.lumr = 0.299f;
    p.lumg = 0.587f;
    p.lumb = 0.114f;
    p.p[0][0] = typ;
    p.p[1][0] = width;
    p.p[2][0] = density;
    p.p[3][0] = structure;
    p.p[4][0] = x1;
    p.p[4][1] = y1;
    p.p[4][2] = x2;
    p.p[4][3] = y2;
    p.p[5][2] = 0.9f;
    p.p[5][3] = 0.8f;
    p.p[5][4] = 1.0f;
    p.p[6][0] = 0;
    p.p[6][1] = 100;
    return p;
}

Image WaterRows(int w, int h)
{
    Image img(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            optest::SetPixel(img, w, x, y, static_cast<unsigned short>(y * 3000 + 257), static_cast<unsigned short>(65535 - y * 2500),
                             static_cast<unsigned short>(x * 1000 + y * 100));
    return img;
}

class SceneWater : public structtex::TextureTest
{
protected:
    void TearDown() override
    {
        MP_UI_SetVideoFrameNumber(0);
        structtex::TextureTest::TearDown();
    }
};

}  // namespace

TEST_F(SceneWater, ReflectionWithoutRippleShowsTheMirrorRow)
{
    // H = 16, horizon 8, f = 1, b = 1: row 8 + d shows row 8 - d weighted by
    // 1 - sqrt(d / 16), the image itself by 1 - b = 0.
    const int W = 5, H = 16;
    const Image src = WaterRows(W, H);
    const Image out = optest::RunOp(kReflection, W, H, src, WaterReflectionParams(1.0f, 0.25f, 0.0f, 0.5f));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < 3; ++c) {
                const unsigned short s = At(src, W, x, y, c);
                if (y < 8) {
                    ASSERT_EQ(At(out, W, x, y, c), optest::RoundTrip(s)) << x << "," << y;
                    continue;
                }
                const int d = y - 8;
                const float wr = (1.0f - std::sqrt(float(d) / 16.0f)) * 1.0f;
                const float m = float(At(src, W, x, 8 - d, c)) * (1.0f / 65535.0f);
                const float q = 0.0f * (float(s) * (1.0f / 65535.0f)) + m * wr;
                ASSERT_EQ(At(out, W, x, y, c), static_cast<unsigned short>(int(q * 65535.0f))) << x << "," << y;
            }
    // The mirror row itself: yh - d f, clamped to the image.
    EXPECT_FLOAT_EQ(MP_SceneReflectionRow(11, 16, 8.0f, 1.0f, 0.0f, 0.1f, 0.0f), 5.0f);
    EXPECT_FLOAT_EQ(MP_SceneReflectionRow(12, 16, 8.0f, 0.5f, 0.0f, 0.1f, 0.0f), 6.0f);
    EXPECT_FLOAT_EQ(MP_SceneReflectionRow(15, 16, 8.0f, 2.5f, 0.0f, 0.1f, 0.0f), 0.0f);
}

TEST_F(SceneWater, ReflectionHorizonAtTheTopAndNoIntensity)
{
    const int W = 6, H = 16;
    const Image src = WaterRows(W, H);
    // Horizon 0: every row is mixed with the top row, b = 0.5.
    const Image top = optest::RunOp(kReflection, W, H, src, WaterReflectionParams(0.5f, 0.6f, 0.0f, 0.0f));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < 3; ++c) {
                const float wr = (1.0f - std::sqrt(float(y) / 16.0f)) * 0.5f;
                const float q = 0.5f * (float(At(src, W, x, y, c)) * (1.0f / 65535.0f)) +
                                float(At(src, W, x, 0, c)) * (1.0f / 65535.0f) * wr;
                ASSERT_EQ(At(top, W, x, y, c), static_cast<unsigned short>(int(q * 65535.0f))) << x << "," << y;
            }
    // "Intensität" 0 (with ripples) and the horizon at the bottom: the round trip only.
    EXPECT_EQ(optest::RunOp(kReflection, W, H, src, WaterReflectionParams(0.0f, 0.6f, 0.7f, 0.3f)), optest::RoundTrip(src));
    EXPECT_EQ(optest::RunOp(kReflection, W, H, src, WaterReflectionParams(0.8f, 0.6f, 0.7f, 1.0f)), optest::RoundTrip(src));
}

TEST_F(SceneWater, ReflectionRipplesMoveOnlyOnThePlainPath)
{
    const int W = 9, H = 64;
    const Image src = WaterRows(W, 64);
    for (bool layered : {false, true}) {
        SCOPED_TRACE(layered ? "layered" : "plain");
        MP_Params p = WaterReflectionParams(0.9f, 0.4f, 0.6f, 0.3f);
        if (layered)
            p.p[4][1] = 99;
        MP_UI_SetVideoFrameNumber(0);
        const Image still = optest::RunOp(kReflection, W, H, src, p);
        MP_UI_SetVideoFrameNumber(20);
        const Image moved = optest::RunOp(kReflection, W, H, src, p);
        EXPECT_EQ(still == moved, layered);
        // Threads and in place at this frame.
        for (int threads : {1, 3, 8}) {
            MP_InitThreadCount(threads);
            EXPECT_EQ(optest::RunOp(kReflection, W, H, src, p), moved) << threads;
            EXPECT_EQ(optest::RunInPlace(kReflection, W, H, src, p), moved) << threads;
        }
        MP_InitThreadCount(8);
    }
    // The layered ripple is half the plain one and stands still.
    const float plainRow = MP_SceneReflectionRow(40, 64, 25.0f, 0.8f, 0.6f, 0.1f, 0.0f);
    EXPECT_GT(plainRow, 1.0f);
    EXPECT_NE(plainRow, MP_SceneReflectionRow(40, 64, 25.0f, 0.8f, 0.6f, 0.05f, 0.0f));
    EXPECT_NE(plainRow, MP_SceneReflectionRow(40, 64, 25.0f, 0.8f, 0.6f, 0.1f, 0.66f));
}

TEST_F(SceneWater, ReflectionLayeredAndFailingScratch)
{
    const int W = 300, H = 70;  // more columns than tasks, one pass
    const Image src = structtex::DetailImage(W, H);
    MP_Params p = WaterReflectionParams(0.7f, 0.3f, 0.0f, 0.4f);
    const Image plain = optest::RunOp(kReflection, W, H, src, p);
    p.p[4][1] = 25;
    const Image layered = optest::RunOp(kReflection, W, H, src, p);
    EXPECT_EQ(optest::RunInPlace(kReflection, W, H, src, p), layered);
    // Without ripples the effect is the plain result (to within its store).
    for (size_t i = 0; i < src.size(); ++i) {
        const float o = float(src[i]) * (1.0f / 65535.0f), e = float(plain[i]) * (1.0f / 65535.0f);
        ASSERT_NEAR(layered[i], (0.75f * o + 0.25f * e) * 65535.0f, 1.01f) << i;
    }
    MP_SetAllocFailAt(1);
    EXPECT_EQ(optest::RunOp(kReflection, W, H, src, p, -1), Image(src.size(), 7));
    Image inplace = src;
    MP_Params q = p;
    MP_SetAllocFailAt(1);
    EXPECT_EQ(MP_ExecuteKernelCPU(kReflection, W, H, inplace.data(), inplace.data(), 6, 6, &q, -1, 0, 0), -1);
    EXPECT_EQ(inplace, src);
}

TEST_F(SceneWater, ReflectionAbortedAfterItsFirstPassKeepsTheImage)
{
    // The abort flag set by the first progress report: the later passes run
    // nothing, and the scratch image, partly stale, is not copied back.
    const int W = 40, H = 1200;  // three passes on 8 threads
    const Image src = structtex::DetailImage(W, H);
    Image img = src;
    MP_Params p = WaterReflectionParams(0.8f, 0.3f, 0.4f, 0.5f);
    MP_SetProgressHook([](int, float) { MP_UI_SetCalcAbort(1); });
    EXPECT_EQ(MP_ExecuteKernelCPU(kReflection, W, H, img.data(), img.data(), 6, 6, &p, -1, 0, 0), MP_CALCABORTED);
    MP_SetProgressHook(nullptr);
    MP_UI_SetCalcAbort(0);
    EXPECT_EQ(img, src);
}

TEST_F(SceneWater, FogSlotOfTheTypeSlider)
{
    EXPECT_EQ(MP_SceneFogSlot(0.0f), 520);
    EXPECT_EQ(MP_SceneFogSlot(1.0f), 527);
    for (int k = 1; k <= 7; ++k) {
        const float at = (float(k) - 0.05f) / 7.0f;
        EXPECT_EQ(MP_SceneFogSlot(at - 1e-4f), 519 + k) << k;
        EXPECT_EQ(MP_SceneFogSlot(at + 1e-4f), 520 + k) << k;
    }
    // The driver reads that slot and no other.
    const int W = 10, H = 8;
    const Image src = optest::Grey(W, H, 30000);
    PutTexture(527, 512, 512, Texture{Pattern::Flat, 0, 200, 0});
    Empty(520);
    MP_Params p = WaterFogParams(0.0f, 1.0f, 1.0f, 0.0f, 0.1f, 0.1f, 0.9f, 0.9f);
    EXPECT_EQ(optest::RunOp(kFog, W, H, src, p, -1), Image(src.size(), 7));
    p.p[0][0] = 1.0f;
    const Image out = optest::RunOp(kFog, W, H, src, p);
    // r = 0, no protection, D = 1: O = 200 * 256 / 65535.
    const float O = float(200 * 256) * (1.0f / 65535.0f);
    for (int c = 0; c < 3; ++c) {
        const float col = c == 0 ? 0.9f : (c == 1 ? 0.8f : 1.0f);
        EXPECT_EQ(At(out, W, 3, 4, c), static_cast<unsigned short>(int((1.0f - O) * 30000.0f + O * (col * 65535.0f))));
    }
}

TEST_F(SceneWater, FogFullWidthAndItsLuminanceProtection)
{
    // "Breite" 1: r = 0 everywhere, O = tex (1 - lum Sp) D at every pixel.
    const int W = 17, H = 13;
    const Image src = structtex::DetailImage(W, H);
    PutTexture(523, 512, 512, Texture{Pattern::Ramp});
    MP_Params p = WaterFogParams(3.0f / 7.0f, 1.0f, 0.7f, 0.6f, 0.2f, 0.1f, 0.3f, 0.8f);
    ASSERT_EQ(MP_SceneFogSlot(p.p[0][0]), 523);
    const Image out = optest::RunOp(kFog, W, H, src, p);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // The ramp's green rises over 512 columns; texel column x * 511 / W.
            const float u = float(x) * (511.0f / float(W));
            const int u0 = int(u);
            const float g0 = float((u0 * 255 / 511) * 256), g1 = float(((u0 + 1) * 255 / 511) * 256);
            const float tex = (g0 + (g1 - g0) * (u - float(u0))) * (1.0f / 65535.0f);
            const float lum = (float(At(src, W, x, y, 1)) * 0.587f + float(At(src, W, x, y, 0)) * 0.299f +
                               float(At(src, W, x, y, 2)) * 0.114f) * (1.0f / 65535.0f);
            const float O = tex * ((1.0f - lum * 0.6f) * (1.0f * 0.7f));
            const float col[3] = {0.9f, 0.8f, 1.0f};
            for (int c = 0; c < 3; ++c) {
                const float q = (1.0f - O) * float(At(src, W, x, y, c)) + O * (col[c] * 65535.0f);
                ASSERT_NEAR(At(out, W, x, y, c), q, 2.0f) << x << "," << y << " " << c;
            }
        }
}

TEST_F(SceneWater, FogAroundAZeroLengthLineIsAnEllipseInPixels)
{
    // A 2:1 image, the line's two points on the centre, "Breite" 0 (Sd = 8):
    // r < 1 within 0.125 of width and height, 5 pixels across and 2.5 down.
    const int W = 40, H = 20;
    const Image src = optest::Grey(W, H, 10000);
    PutTexture(520, 512, 512, Texture{Pattern::Flat, 255, 255, 255});
    const MP_Params p = WaterFogParams(0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f);
    const Image out = optest::RunOp(kFog, W, H, src, p);
    int inside = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const double r = std::hypot(x / 40.0 - 0.5, y / 20.0 - 0.5) * 8.0;
            if (std::fabs(r - 1.0) < 0.02)
                continue;
            const bool fogged = At(out, W, x, y) != 10000;
            EXPECT_EQ(fogged, r < 1.0) << x << "," << y;
            inside += fogged;
        }
    EXPECT_NE(At(out, W, 24, 10), 10000);  // 4 pixels to the right
    EXPECT_EQ(At(out, W, 20, 13), 10000);  // 3 pixels down
    EXPECT_GT(inside, 20);
}

TEST_F(SceneWater, FogThreadsInPlaceLayeredAndSlots)
{
    const int W = 33, H = 140;
    const Image src = structtex::DetailImage(W, H);
    PutTexture(525, 512, 512, Texture{Pattern::Checker, 40, 220, 90});
    for (bool layered : {false, true}) {
        SCOPED_TRACE(layered ? "layered" : "plain");
        MP_Params p = WaterFogParams(5.0f / 7.0f, 0.5f, 0.9f, 0.3f, 0.0f, 0.2f, 1.0f, 0.7f);
        if (layered)
            p.p[6][1] = 45;
        MP_InitThreadCount(1);
        const Image one = optest::RunOp(kFog, W, H, src, p);
        EXPECT_NE(one, src);
        for (int threads : {3, 8}) {
            MP_InitThreadCount(threads);
            EXPECT_EQ(optest::RunOp(kFog, W, H, src, p), one) << threads;
            EXPECT_EQ(optest::RunInPlace(kFog, W, H, src, p), one) << threads;
        }
    }
    for (structtex::Hostile h : structtex::kHostile) {
        SCOPED_TRACE(structtex::HostileName(h));
        switch (h) {
        case structtex::Hostile::Empty: Empty(525); break;
        case structtex::Hostile::OneByOne: PutRaw(525, 1, 1, 3); break;
        case structtex::Hostile::Rgb48: PutRaw(525, 512, 512, 6); break;
        case structtex::Hostile::RowShort: PutRaw(525, 512, 511, 3); break;
        }
        MP_Params p = WaterFogParams(5.0f / 7.0f, 0.5f, 0.9f, 0.3f, 0.0f, 0.2f, 1.0f, 0.7f);
        EXPECT_EQ(optest::RunOp(kFog, W, H, src, p, -1), Image(src.size(), 7));
        Image inplace = src;
        EXPECT_EQ(MP_ExecuteKernelCPU(kFog, W, H, inplace.data(), inplace.data(), 6, 6, &p, -1, 0, 0), -1);
        EXPECT_EQ(inplace, src);
    }
}

}  // namespace scene_water_test
