/*
 * Tests the painter's 3D light stage, from the helper functions it is built of up to complete runs
 * through the effects driver. Small builders make a painter record over caller-owned 16-bit
 * images, switch on single lights and supply column and row maps from image to mask. The lower
 * tests call the steps by hand in data order: height mask to normals, mask to depth buffer, depth
 * buffer to windowed minimum, both buffers to shadow maps, and lastly the lighting. The driver
 * tests compare whole result images across thread counts and refused allocations. Thread count,
 * allocation failure, debug output and two shadow settings are global state, so the fixture resets
 * them after each test.
 */
#include "engine/editing/mp_painter_light3d.h"
#include "engine/editing/mp_painter_effects.h"

#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using LightImage = std::vector<unsigned short>;

class PainterLight3D : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        MP_UI_Init(nullptr, 4, 800, 600);
        MP_UI_SetDebugOutput(0);
    }
    void TearDown() override
    {
        // Tests change these globals and may leave through a failed ASSERT before any reset of
        // their own, so the reset sits here, where it runs either way. Without it a pending
        // allocation failure or a small shadow window would carry over into the next test.
        MP_InitThreadCount(4);
        MP_SetAllocFailAt(0);
        MP_UI_SetDebugOutput(0);
        MP_SP_SHADOWMIN_SIZE = 8;
        MP_SP_SHADOWMAP_STEP = 3;
    }
};

// A fixed seed yields the same values on each call within a build, so two runs over the same noise
// can be compared exactly. Both ends, 0 and 65535, can occur.
LightImage LightNoise(size_t values, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> value(0, 65535);
    LightImage out(values);
    for (unsigned short& v : out)
        v = (unsigned short)value(rng);
    return out;
}

// A neutral 3D record over one image (source = result), height mask w x h.
SSePa_PainterData LightRecord(int W, int H, LightImage& image, LightImage& height, int w, int h)
{
    // The record holds bare pointers into the caller's vectors: they must outlive it and must not
    // be resized while it is in use. Fields not assigned here keep what the struct's own
    // initialisation gives them.
    SSePa_PainterData d;
    d.uiWidth = unsigned(W);
    d.uiHeight = unsigned(H);
    d.uiMaskWidth = unsigned(w);
    d.uiMaskHeight = unsigned(h);
    d.pReference = image.data();
    d.pSource = image.data();
    d.pResult = image.data();
    d.p3DMask = height.data();
    d.i3DActive = 1;
    // 0.5 together with a white ambient colour is the neutral setting that leaves pixels as they
    // are; 0.6 brightens, as the ambient test shows.
    d.f3DAmbientIntensity = 0.5f;
    d.f3DAmbientColorR = d.f3DAmbientColorG = d.f3DAmbientColorB = 1.0f;
    return d;
}

// Sets up light j completely, so callers override single fields such as the depth afterwards, not
// before. Positions are fractions of the image size: x = 0.2 on a width of 60 is column 12. Values
// outside 0..1 are allowed and place the light off the image. j indexes the record's arrays
// directly, with no check here.
void LightOn(SSePa_PainterData& d, int j, float x, float y, float radius, int shadow = 0)
{
    d.iLightActive[j] = 1;
    d.fLightPosX[j] = x;
    d.fLightPosY[j] = y;
    d.fLightRadius[j] = radius;
    d.fLightSpecularity[j] = 0.3f;
    d.fLightDepth[j] = 0.6f;
    d.fLightIntensity[j] = 0.8f;
    d.fLightColorR[j] = 1.0f;
    d.fLightColorG[j] = 0.9f;
    d.fLightColorB[j] = 0.7f;
    d.fLightGlowIntensity[j] = 0.4f;
    d.iLightShadowType[j] = shadow;
}

// Lookup tables with one entry per image column and one per image row, which let the stage read a
// mask of another size. Build them after the record's image and mask sizes are set, as the
// constructor takes both vector lengths from it.
struct SLightMaps
{
    std::vector<int> col, row;
    explicit SLightMaps(const SSePa_PainterData& d) : col(d.uiWidth), row(d.uiHeight)
    {
        MP_CalcSPMaskMaps(&d, col.data(), row.data());
    }
};

// ---- relief ---------------------------------------------------------------------------------

TEST_F(PainterLight3D, ReliefNormalsOfFlatAndSlopedMasks)
{
    const int w = 7, h = 5;
    LightImage image(3), flat(size_t(w) * h, 40000), ramp(size_t(w) * h);
    // The largest value is 1000 x 6 + 7000 x 4 = 34000, so the cast to 16 bits loses nothing.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ramp[size_t(y) * w + x] = (unsigned short)(1000 * x + 7000 * y);
    SSePa_PainterData d = LightRecord(1, 1, image, flat, w, h);
    // Two values per mask pixel, horizontal slope first, then vertical. The fill with 1 differs
    // from the neutral 32768, so an entry left unwritten fails the comparison.
    LightImage uv(size_t(w) * h * 2, 1);
    Calc3DLightUVMap(&d, flat.data(), uv.data());
    EXPECT_EQ(uv, LightImage(uv.size(), 32768));

    // inside: left - right = 3 x (-2000), top - bottom = 3 x (-14000);
    // at a border the border pixel stands in for its missing neighbour
    Calc3DLightUVMap(&d, ramp.data(), uv.data());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int dx = (x == 0 || x == w - 1) ? 1000 : 2000;
            const int dy = (y == 0 || y == h - 1) ? 7000 : 14000;
            // 32768 means no slope. An inner column gives 32768 - 12 x 2000 = 8768, a border
            // column 32768 - 12 x 1000 = 20768.
            EXPECT_EQ(uv[(size_t(y) * w + x) * 2], std::max(0, 32768 - 12 * dx)) << x << "," << y;
            // The vertical slope is steep enough to need the clamp everywhere: even at the border
            // 12 x 7000 = 84000 exceeds 32768, so 0 is expected rather than a wrapped 16-bit
            // value.
            EXPECT_EQ(uv[(size_t(y) * w + x) * 2 + 1], std::max(0, 32768 - 12 * dy)) << x << "," << y;
        }
}

TEST_F(PainterLight3D, NeutralAmbientWithoutALightInReachChangesNothing)
{
    const int W = 31, H = 17;
    const LightImage original = LightNoise(size_t(W) * H * 3, 3);
    // A noisy height mask gives strongly varying normals, so the test also shows that ambient
    // light alone does not depend on the relief.
    LightImage image = original, height = LightNoise(size_t(W) * H, 4);
    SSePa_PainterData d = LightRecord(W, H, image, height, W, H);
    d.f3DProtectWhite = 0.7f;
    d.f3DProtectBlack = 0.4f;
    LightOn(d, 4, 0.0f, 0.0f, 0.01f);  // reach 0.02: only the corner
    SLightMaps maps(d);
    LightImage uv(size_t(W) * H * 2);
    Calc3DLightUVMap(&d, height.data(), uv.data());
    Calc3DLights(&d, nullptr, uv.data(), nullptr, nullptr, 0, 0, 0, W, H, maps.col.data(), maps.row.data());
    // b = 1 / (0.9 sqrt(31^2 + 17^2)) = 0.03165: pixels two or more rows
    // and columns from the corner lie beyond 0.02
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (x >= 2 || y >= 2) {
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(image[(size_t(y) * W + x) * 3 + c], original[(size_t(y) * W + x) * 3 + c])
                        << x << "," << y;
            }
    // Brighter ambient brightens, inside the update region only.
    d.f3DAmbientIntensity = 0.6f;
    // The last four numbers are left, top, right and bottom, with right and bottom exclusive:
    // columns 5..19 and rows 3..8 are updated. The image is worked on in place, so pixels outside
    // must still hold the original values.
    Calc3DLights(&d, nullptr, uv.data(), nullptr, nullptr, 0, 5, 3, 20, 9, maps.col.data(), maps.row.data());
    int brighter = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < 3; ++c) {
                const size_t i = (size_t(y) * W + x) * 3 + c;
                const bool inside = x >= 5 && x < 20 && y >= 3 && y < 9;
                if (!inside) {
                    ASSERT_EQ(image[i], original[i]);
                } else {
                    // Equality is allowed because a channel already at 0 or 65535 may have no room
                    // to change. The region holds 15 x 6 x 3 = 270 values, and more than 100 of
                    // them must really grow.
                    ASSERT_GE(image[i], original[i]);
                    brighter += image[i] > original[i];
                }
            }
    EXPECT_GT(brighter, 100);
}

TEST_F(PainterLight3D, ShadowConstantsAndBlurRadii)
{
    struct SCase
    {
        int W, H, minSize, step;
    };
    // The expected window sizes agree with the smaller side divided by 200 and cut down: 599 / 200
    // gives 2, 1000 / 200 gives 5, 4000 / 200 gives 20. The order of width and height does not
    // matter, as the smaller side is the width in the first case and the height in the last.
    const SCase cases[] = {{599, 2000, 2, 2}, {1000, 1000, 5, 2}, {6400, 4000, 20, 4}};
    for (const SCase& c : cases) {
        int s = 0, q = 0;
        MP_CalcSPShadowConstants(c.W, c.H, &s, &q);
        EXPECT_EQ(s, c.minSize);
        EXPECT_EQ(q, c.step);
    }
    struct SBlur
    {
        int type, W, H, radius;
    };
    // The radius follows the longer side, whichever it is: type 4 takes 6 percent (6000 gives
    // 360), type 3 takes 3.5, type 2 takes 2, and types 1 and 0 take 1. Fractions are dropped in
    // these cases: 40 x 0.06 = 2.4 gives 2, and 250 x 0.01 = 2.5 gives 2.
    const SBlur blurs[] = {{4, 6000, 4000, 360}, {3, 6000, 4000, 210}, {2, 4000, 6000, 120}, {1, 6000, 10, 60},
                           {0, 6000, 10, 60},    {4, 40, 10, 2},       {1, 250, 100, 2},    {1, 300, 100, 3}};
    for (const SBlur& b : blurs)
        EXPECT_EQ(MP_CalcSPShadowBlurRadius(b.type, b.W, b.H), b.radius) << b.type << " " << b.W;
}

TEST_F(PainterLight3D, MinimumZBufferWindowReachesOneFurtherBack)
{
    const int W = 12, H = 9;
    LightImage image(size_t(W) * H * 3), height(size_t(W) * H, 0);
    SSePa_PainterData d = LightRecord(W, H, image, height, W, H);
    LightImage Z(size_t(W) * H, 60000), Zmin(size_t(W) * H), temp(size_t(W) * H);
    Z[size_t(4) * W + 6] = 100;  // one near point
    // The window size is read from this global, so it has to be set before the call. With 2 the
    // window spans five pixels in each direction.
    MP_SP_SHADOWMIN_SIZE = 2;
    CalcMinimumShadowZBuffer(&d, Z.data(), Zmin.data(), temp.data(), 0, 0, 0, W, H, nullptr, nullptr);
    // window x - 3 .. x + 1: the point at 6 is seen from x = 5..9
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const bool seen = x >= 5 && x <= 9 && y >= 3 && y <= 7;
            EXPECT_EQ(Zmin[size_t(y) * W + x], seen ? 100 : 60000) << x << "," << y;
        }
    // Z from the unsmoothed mask through the maps
    height[size_t(2) * W + 3] = 65535;
    SLightMaps maps(d);
    CalcScaledShadowZBuffer(&d, Z.data(), 0, 0, 0, W, H, maps.col.data(), maps.row.data());
    // Depth is the inverted height: the highest mask value becomes 0, the nearest depth, and mask
    // value 0 becomes 65535. This is why a minimum over the window finds the nearest obstacle.
    EXPECT_EQ(Z[size_t(2) * W + 3], 0);
    EXPECT_EQ(Z[0], 65535);
}

// ---- shadows ---------------------------------------------------------------------------------

// A far height mask with a near wall at columns 30..32 and one light left of it.
struct SWallScene
{
    int W = 60, H = 40;
    // Declaration order matters: the constructor sizes Zmin, temp, uv and map from Z.size(), so Z
    // must stay ahead of them, and W and H ahead of all the vectors.
    LightImage image, height, Z, Zmin, temp, uv;
    std::vector<unsigned char> map;
    SWallScene() : image(size_t(W) * H * 3, 30000), height(size_t(W) * H, 0), Z(size_t(W) * H), Zmin(Z.size()),
                   temp(Z.size()), uv(Z.size() * 2), map(Z.size(), 77)
    {
        for (int y = 0; y < H; ++y)
            for (int x = 30; x <= 32; ++x)
                height[size_t(y) * W + x] = 65535;
    }
    // Runs the shadow steps in their required order, each reading what the one before wrote: mask
    // to Z, Z to Zmin, both to the map. The scene is reused for several settings, so both globals
    // are set anew on each call. The map is returned as a copy and stays valid after the next
    // call.
    std::vector<unsigned char> Trace(float lightX, float depth, int minSize, int step)
    {
        SSePa_PainterData d = LightRecord(W, H, image, height, W, H);
        LightOn(d, 6, lightX, 0.5f, 1.0f, 2);
        d.fLightDepth[6] = depth;
        SLightMaps maps(d);
        MP_SP_SHADOWMIN_SIZE = minSize;
        MP_SP_SHADOWMAP_STEP = step;
        CalcScaledShadowZBuffer(&d, Z.data(), 0, 0, 0, W, H, maps.col.data(), maps.row.data());
        CalcMinimumShadowZBuffer(&d, Z.data(), Zmin.data(), temp.data(), 0, 0, 0, W, H, nullptr, nullptr);
        // 77 is neither of the two legal results, 0 for lit and 255 for shadowed, so a pixel the
        // tracer skips is caught by the caller, even after an earlier trace.
        std::fill(map.begin(), map.end(), 77);
        // One slot per light, null for those without a map. The slot index must match the light
        // switched on above, here 6.
        unsigned char* maps10[MP_SP_LIGHTS] = {};
        maps10[6] = map.data();
        Calc3DShadowMaps(&d, maps10, uv.data(), Z.data(), Zmin.data(), 0, 0, 0, W, H, maps.col.data(),
                         maps.row.data());
        return map;
    }
};

TEST_F(PainterLight3D, AWallShadowsThePixelsBehindIt)
{
    SWallScene scene;
    // depth 0.39685: lz = 0.39685^0.75 x 2 - 1 = 0; light at column 12
    for (int minSize : {2, 5}) {
        for (int step : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << "S " << minSize << " Q " << step);
            const std::vector<unsigned char> map = scene.Trace(0.2f, 0.39685f, minSize, step);
            for (int y = 0; y < scene.H; ++y)
                for (int x = 0; x < scene.W; ++x) {
                    const unsigned char v = map[size_t(y) * scene.W + x];
                    ASSERT_TRUE(v == 0 || v == 255) << x << "," << y;
                    // the block's top-left pixel decides
                    const int bx = x / step * step;
                    // Blocks starting on the wall, columns 30 to 32, are left unchecked beyond
                    // being 0 or 255. With step 2, pixel 33 belongs to the block at 32 and is
                    // skipped, while pixel 34 must be dark.
                    if (bx >= 33) {
                        ASSERT_EQ(v, 255) << x << "," << y;
                    } else if (bx < 30) {
                        ASSERT_EQ(v, 0) << x << "," << y;
                    }
                }
        }
    }
    // A light in front of everything (depth 0: lz = -1) starts its rays at
    // depth 0 on their way and still meets the wall.
    const std::vector<unsigned char> front = scene.Trace(0.2f, 0.0f, 2, 2);
    EXPECT_EQ(front[size_t(20) * scene.W + 50], 255);
    EXPECT_EQ(front[size_t(20) * scene.W + 20], 0);
}

TEST_F(PainterLight3D, ShadowBlocksAreCutAtTheImageAndDoNotDependOnTheBands)
{
    // 7 x 11 with Q = 3: the last block column and row are one pixel wide
    const int W = 7, H = 11;
    LightImage image(size_t(W) * H * 3), height = LightNoise(size_t(W) * H, 8);
    std::vector<std::vector<unsigned char>> results;
    // Each round rebuilds all buffers, so the thread count is the only thing that differs between
    // the results.
    for (int threads : {1, 3, 8}) {
        MP_InitThreadCount(threads);
        SSePa_PainterData d = LightRecord(W, H, image, height, W, H);
        LightOn(d, 0, 0.9f, 0.1f, 1.0f, 1);
        LightOn(d, 9, 0.1f, 0.95f, 1.0f, 3);
        d.fLightDepth[9] = 0.0f;
        SLightMaps maps(d);
        MP_SP_SHADOWMIN_SIZE = 2;
        MP_SP_SHADOWMAP_STEP = 3;
        LightImage Z(size_t(W) * H), Zmin(Z.size()), temp(Z.size());
        CalcScaledShadowZBuffer(&d, Z.data(), 0, 0, 0, W, H, maps.col.data(), maps.row.data());
        CalcMinimumShadowZBuffer(&d, Z.data(), Zmin.data(), temp.data(), 0, 0, 0, W, H, nullptr, nullptr);
        // exact sizes: a write past a map's end is a heap overflow
        std::vector<unsigned char> a(size_t(W) * H, 77), b(size_t(W) * H, 77);
        unsigned char* maps10[MP_SP_LIGHTS] = {};
        maps10[0] = a.data();
        maps10[9] = b.data();
        Calc3DShadowMaps(&d, maps10, nullptr, Z.data(), Zmin.data(), 0, 0, 0, W, H, maps.col.data(),
                         maps.row.data());
        for (const auto* m : {&a, &b})
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const unsigned char v = (*m)[size_t(y) * W + x];
                    ASSERT_TRUE(v == 0 || v == 255) << x << "," << y;
                    // Rounding down to a multiple of 3 finds the block's first pixel: (5, 10) is
                    // compared with (3, 9). Cut blocks at the right and bottom edges follow the
                    // same rule.
                    ASSERT_EQ(v, (*m)[size_t(y / 3 * 3) * W + x / 3 * 3]) << "one value per block";
                }
        // Both maps are joined into one vector, so a single comparison covers both lights.
        a.insert(a.end(), b.begin(), b.end());
        results.push_back(a);
    }
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(results[0], results[2]);
}

// ---- the stage in the driver --------------------------------------------------------------------

// A 3D layer with lights of every shadow type on a relief, plus an Expose
// layer, over an image and a mask of other sizes.
struct SLightRun
{
    int W, H, w, h;
    LightImage reference, original, height, expose;
    SLightRun(int W_, int H_, int w_, int h_) : W(W_), H(H_), w(w_), h(h_)
    {
        reference = LightNoise(size_t(W) * H * 3, 11);
        original = LightNoise(size_t(W) * H * 3, 12);
        height.assign(size_t(w) * h, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int dx = x - w / 2, dy = y - h / 2;
                // A round hill in the middle of the mask: 60000 at the centre, 30000 at distance
                // 10, and flat 0 once the squared distance reaches 200. The clamp keeps the
                // negative values further out from wrapping in the cast.
                height[size_t(y) * w + x] = (unsigned short)std::max(0, 60000 - 300 * (dx * dx + dy * dy));
            }
        expose.assign(size_t(w) * h, 40000);
    }
    // Each call works on a fresh copy of the original and a zeroed result, so runs with different
    // flags or thread counts start equal. The arguments lightX0 and lightY0 move light 0 only.
    LightImage Run(int flags, int* code, int lights = 5, float lightX0 = 0.1f, float lightY0 = 0.2f)
    {
        LightImage source = original, result(original.size(), 0);
        SSePa_PainterData d = LightRecord(W, H, source, height, w, h);
        d.pReference = reference.data();
        d.pResult = result.data();
        d.f3DUVSmoothing = 1.0f;
        d.f3DProtectWhite = 0.5f;
        d.f3DProtectBlack = 0.3f;
        d.f3DAmbientIntensity = 0.45f;
        for (int j = 0; j < lights; ++j) {
            // j % 5 walks through shadow types 0 to 4, so the default five lights cover each type
            // once and ten lights cover each twice.
            LightOn(d, j, j == 0 ? lightX0 : 0.15f * float(j), j == 0 ? lightY0 : 0.9f - 0.1f * float(j), 0.4f, j % 5);
            d.iLightDepthAdaptive[j] = j % 2;
            // Depth grows with the index, from 0 for light 0 to 0.8 for light 4, and to 1.8 when
            // ten lights are used.
            d.fLightDepth[j] = 0.2f * float(j);
        }
        d.pStdMask[MP_SP_EXPOSE] = expose.data();
        d.iStdActive[MP_SP_EXPOSE] = 1;
        d.fStdIntensity[MP_SP_EXPOSE] = 0.7f;
        *code = MP_UI_CalcSPEffects(&d, flags);
        return result;
    }
};

TEST_F(PainterLight3D, OneThreeAndEightThreadsGiveTheSameBytes)
{
    SLightRun run(203, 157, 90, 70);
    std::vector<LightImage> results;
    for (int threads : {1, 3, 8}) {
        MP_InitThreadCount(threads);
        int code = -100;
        results.push_back(run.Run(MP_SP_STANDARD | MP_SP_3D, &code));
        EXPECT_EQ(code, MP_SUCCESS);
    }
    int code = -100;
    // Guards the two comparisons below: if the 3D flag had no effect, equal bytes across thread
    // counts would say nothing about the stage.
    EXPECT_NE(results[0], run.Run(MP_SP_STANDARD, &code));
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(results[0], results[2]);
}

TEST_F(PainterLight3D, LightsInTheCornersReadNothingOutsideTheImage)
{
    // Rays from every corner, lights in front of and behind the relief,
    // every shadow type, on images smaller than the shadow window.
    for (int size : {5, 9, 23}) {
        // Image and mask differ in both directions, the mask being one narrower and one taller, so
        // the maps have to both shrink and stretch even at 5 x 7.
        SLightRun run(size, size + 2, size - 1, size + 3);
        // 2.5 and -1 put light 0 well outside: on a width of 5, x = 2.5 means column 12.5, so its
        // rays come in from beyond the edge.
        for (float x : {0.0f, 1.0f, 2.5f})
            for (float y : {0.0f, 1.0f, -1.0f}) {
                SCOPED_TRACE(testing::Message() << size << " at " << x << "," << y);
                int code = -100;
                run.Run(MP_SP_3D, &code, 10, x, y);
                ASSERT_EQ(code, MP_SUCCESS);
            }
    }
}

TEST_F(PainterLight3D, MissingStageMemoryReportsItAndAppliesNothingOfTheStage)
{
    SLightRun run(64, 48, 32, 24);
    int code = -100;
    const LightImage withoutStage = run.Run(MP_SP_STANDARD, &code);
    ASSERT_EQ(code, MP_SUCCESS);
    const LightImage full = run.Run(MP_SP_STANDARD | MP_SP_3D, &code);
    ASSERT_EQ(code, MP_SUCCESS);
    // The two reference images must differ, or the check that a refused run equals the one without
    // the stage could not tell skipped from applied.
    ASSERT_NE(full, withoutStage);
    // Requests 1..3 are the driver's maps and scratch buffer; every later
    // one until the stage has all it needs belongs to the stage.
    int refusals = 0;
    // Moves the refused request one further per round until a run succeeds. With eight refusals
    // the rounds 4 to 11 fail and round 12 is the first to pass.
    for (int n = 4; n < 40; ++n) {
        SCOPED_TRACE(n);
        MP_SetAllocFailAt(n);
        const LightImage out = run.Run(MP_SP_STANDARD | MP_SP_3D, &code);
        MP_SetAllocFailAt(0);
        if (code == MP_SUCCESS) {
            EXPECT_EQ(out, full);
            break;
        }
        ++refusals;
        EXPECT_EQ(code, MP_OUTOFMEMORY);
        // The Expose layer must still be applied in full when the stage runs out of memory: the
        // error is reported, yet the image equals a run without the 3D flag.
        EXPECT_EQ(out, withoutStage);
    }
    // A, B, C, four shadow maps and the smoothing's scratch block
    EXPECT_EQ(refusals, 8);
    // A further run after the refusals must match the first one, so a failed run may not leave
    // anything behind that alters later results.
    EXPECT_EQ(run.Run(MP_SP_STANDARD | MP_SP_3D, &code), full);
    EXPECT_EQ(code, MP_SUCCESS);
}

TEST_F(PainterLight3D, TimingLinesOfTheStage)
{
    SLightRun run(40, 30, 40, 30);
    MP_UI_SetDebugOutput(1);
    testing::internal::CaptureStdout();
    int code = -100;
    run.Run(MP_SP_3D, &code);
    const std::string out = testing::internal::GetCapturedStdout();
    MP_UI_SetDebugOutput(0);
    // The settings line shows 2 and 2, not the 8 and 3 the fixture restores, so the driver works
    // them out from the 40 x 30 image itself. The other entries start after the measured time,
    // which varies from run to run.
    const char* lines[] = {"MP_SP_SHADOWMIN_SIZE=2 - MP_SP_SHADOWMAP_STEP=2 \r\n",
                           " ms - Calc3DLightUVMap (blur: 3) \r\n",
                           " ms - CalcScaledShadowZBuffer \r\n",
                           " ms - CalcMinimumShadowZBuffer \r\n",
                           " ms - Calc3DShadowMaps \r\n",
                           " ms - Blur3DShadowMaps \r\n",
                           " ms - Calc3DLights \r\n",
                           " ms - FreeMemory \r\n"};
    size_t at = 0;
    for (const char* line : lines) {
        // Each search starts where the previous line was found, so the lines must appear in this
        // order; other output in between is accepted.
        const size_t found = out.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << out;
        at = found;
    }
}

} // namespace
