#include "engine/stencil/mp_stencil.h"

#include "engine/display/mp_colordirection.h"
#include "engine/runtime/mp_defs.h"
#include "tests/engine/stencil/stencil_pattern_guard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using Image = std::vector<unsigned short>;

unsigned short* Px(Image& img, int w, int x, int y)
{
    return img.data() + 3 * (size_t(y) * w + x);
}

// A texture that repeats every period pixels in both directions.
Image Periodic(int w, int h, int period)
{
    Image img(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t s = uint32_t((x % period) * 131 + (y % period) * 977 + 17);
            for (int c = 0; c < 3; ++c) {
                s = s * 1664525u + 1013904223u;
                Px(img, w, x, y)[c] = static_cast<unsigned short>(s >> 16);
            }
        }
    return img;
}

}  // namespace

TEST(StencilQuality, PresetTable)
{
    SStencilPatternGuard g;
    struct Case
    {
        int preset, circles;
        float outer, density;
    };
    const Case cases[] = {{-7, 3, 1.0f, 0.2f}, {0, 3, 1.0f, 0.2f},  {100, 3, 1.0f, 0.2f},
                          {1, 5, 1.0f, 0.25f}, {2, 7, 1.0f, 0.3f},  {3, 9, 1.1f, 0.35f},
                          {4, 11, 1.2f, 0.4f}, {99, 2, 1.0f, 0.1f}};
    for (const Case& c : cases) {
        MP_UI_SetStencilQuality(c.preset);
        EXPECT_EQ(MP_stencil_circles, c.circles) << c.preset;
        EXPECT_FLOAT_EQ(MP_stencil_outer_ratio, c.outer) << c.preset;
        EXPECT_FLOAT_EQ(MP_stencil_spoke_density, c.density) << c.preset;
        EXPECT_FLOAT_EQ(MP_stencil_inner_ratio, 0.75f) << c.preset;
    }
    MP_UI_SetStencilQuality(3);
    MP_UI_SetStencilQuality(5);   // unknown: unchanged
    EXPECT_EQ(MP_stencil_circles, 9);
    EXPECT_FLOAT_EQ(MP_stencil_outer_ratio, 1.1f);
}

// A blemish on a periodic texture: the best source is a copy of the
// destination's surroundings a whole number of periods away, and never
// within the mask around the destination.
TEST(StencilSearch, PeriodicTextureFindsSourceOnePeriodAway)
{
    SStencilPatternGuard g;
    const int w = 96, h = 96, period = 16, bx = 40, by = 56;
    Image img = Periodic(w, h, period);
    for (int y = by - 2; y <= by + 2; ++y)
        for (int x = bx - 2; x <= bx + 2; ++x)
            for (int c = 0; c < 3; ++c)
                Px(img, w, x, y)[c] = 65535;
    for (int preset : {1, 4}) {
        MP_UI_SetStencilQuality(preset);
        const float dx[1] = {(bx + 0.5f) / w}, dy[1] = {(by + 0.5f) / h}, r[1] = {5.0f / 96.0f};
        float sx = 0.0f, sy = 0.0f;
        ASSERT_EQ(MP_StencilFindBestMatch(1.0f, 1, 0, dx, dy, r, w, h, img.data(), &sx, &sy), 0);
        const int x = int(std::lround(sx * w)), y = int(std::lround(sy * h));
        EXPECT_GE(x, 0);
        EXPECT_EQ((x - bx) % period, 0) << x;
        EXPECT_EQ((y - by) % period, 0) << y;
        // outside the destination circle grown by its own radius and a pixel
        EXPECT_GE((x - bx) * (x - bx) + (y - by) * (y - by), 11 * 11);
    }
}

TEST(StencilSearch, RefusedArguments)
{
    SStencilPatternGuard g;
    const int w = 40, h = 30;
    Image img = Periodic(w, h, 8);
    const float dx[2] = {0.5f, 0.2f}, dy[2] = {0.5f, 0.2f}, r[2] = {0.05f, 0.05f};
    const float big[1] = {0.6f};
    const float outside[1] = {1.5f};
    float sx = 7.0f, sy = 7.0f;
    // a stencil index past the list
    EXPECT_EQ(MP_StencilFindBestMatch(1.0f, 2, 2, dx, dy, r, w, h, img.data(), &sx, &sy), -3);
    EXPECT_EQ(sx, -1.0f);
    EXPECT_EQ(sy, -1.0f);
    sx = sy = 7.0f;
    EXPECT_EQ(MP_StencilFindBestMatch(1.0f, 2, -1, dx, dy, r, w, h, img.data(), &sx, &sy), -3);
    EXPECT_EQ(sx, -1.0f);
    // a destination outside the image
    EXPECT_EQ(MP_StencilFindBestMatch(1.0f, 1, 0, outside, dy, r, w, h, img.data(), &sx, &sy), -3);
    // a circle that fits nowhere
    sx = sy = 7.0f;
    EXPECT_EQ(MP_StencilFindBestMatch(1.0f, 1, 0, dx, dy, big, w, h, img.data(), &sx, &sy), -3);
    EXPECT_EQ(sx, -1.0f);
    EXPECT_EQ(sy, -1.0f);
    // null pointers leave the outputs alone
    sx = sy = 7.0f;
    EXPECT_EQ(MP_StencilFindBestMatch(1.0f, 1, 0, dx, dy, r, w, h, nullptr, &sx, &sy), MP_ZEROPOINTER);
    EXPECT_EQ(sx, 7.0f);
}

// The reduced search (quality below 1) still finds a period position.
TEST(StencilSearch, ReducedQualitySearch)
{
    SStencilPatternGuard g;
    MP_UI_SetStencilQuality(1);
    const int w = 128, h = 128;
    Image img = Periodic(w, h, 32);
    const float dx[1] = {0.5f}, dy[1] = {0.5f}, r[1] = {0.05f};
    float sx = -5.0f, sy = -5.0f;
    ASSERT_EQ(MP_StencilFindBestMatch(0.3f, 1, 0, dx, dy, r, w, h, img.data(), &sx, &sy), 0);
    EXPECT_TRUE(sx >= 0.0f && sx <= 1.0f && sy >= 0.0f && sy <= 1.0f);
    EXPECT_GT(std::hypot(sx - 0.5f, sy - 0.5f), 0.1f);
}

// The patch is full strength at its centre, zero at its rim, and a circle
// partly outside the image writes only the pixels inside it.
TEST(StencilApply, SoftPatchAndImageBorder)
{
    const int w = 30, h = 20;
    Image src(size_t(w) * h * 3, 40000), dst(size_t(w) * h * 3, 1000);
    ASSERT_EQ(MP_StencilApplyOne(0.5f, 0.5f, 0.25f, 0.5f, 0.5f, w, h, dst.data(), src.data()), 0);
    EXPECT_EQ(Px(dst, w, 15, 10)[0], 40000);
    EXPECT_EQ(Px(dst, w, 20, 10)[0], 1000);   // at the rim (distance 5 = radius)
    const unsigned short mid = Px(dst, w, 17, 10)[0];
    EXPECT_GT(mid, 1000);
    EXPECT_LT(mid, 40000);

    Image edge(size_t(w) * h * 3, 1000);
    ASSERT_EQ(MP_StencilApplyOne(0.0f, 1.0f, 0.25f, 0.5f, 0.5f, w, h, edge.data(), src.data()), 0);
    EXPECT_GT(Px(edge, w, 0, 19)[1], 30000);
    EXPECT_EQ(Px(edge, w, 10, 10)[1], 1000);
    EXPECT_EQ(MP_StencilApplyOne(0.5f, 0.5f, 0.1f, 0.5f, 0.5f, w, h, nullptr, src.data()),
              MP_ZEROPOINTER);
}

TEST(StencilApply, AllSkipsStencilsOutsideTheImage)
{
    const int w = 40, h = 40;
    Image src(size_t(w) * h * 3, 50000), dst(size_t(w) * h * 3, 0);
    const float dx[3] = {0.25f, 0.75f, 0.5f}, dy[3] = {0.25f, 0.75f, 0.5f};
    const float sx[3] = {0.5f, 1.2f, NAN}, sy[3] = {0.5f, 0.5f, 0.5f}, r[3] = {0.1f, 0.1f, 0.1f};
    MP_StencilApplyAll(3, dx, dy, r, sx, sy, w, h, dst.data(), src.data());
    EXPECT_EQ(Px(dst, w, 10, 10)[0], 50000);
    EXPECT_EQ(Px(dst, w, 30, 30)[0], 0);
    EXPECT_EQ(Px(dst, w, 20, 20)[0], 0);
    MP_StencilApplyAll(3, nullptr, dy, r, sx, sy, w, h, dst.data(), src.data());
}

TEST(StencilMask, CircleIsStrictlyInside)
{
    const int w = 20, h = 20;
    std::vector<unsigned char> mask(size_t(w) * h, 0);
    ASSERT_EQ(MP_StencilMarkCircle(0.5f, 0.5f, 0.15f, w, h, mask.data()), 0);   // 3 pixels
    EXPECT_EQ(mask[10 * w + 10], 1);
    EXPECT_EQ(mask[12 * w + 12], 1);   // 8 < 9
    EXPECT_EQ(mask[10 * w + 13], 0);   // 9 is not < 9
    EXPECT_EQ(MP_StencilMarkCircle(0.5f, 0.5f, 0.1f, w, h, nullptr), MP_ZEROPOINTER);
}

// A uniform image has no variation: each channel becomes value * (256 - b) >> 8
// (the automatic levels of the colour family are not linked into the engine
// tests, so the image stays there).
TEST(StencilVariation, UniformImage)
{
    const int w = 16, h = 12;
    for (float intensity : {0.0f, 1.0f}) {
        Image img(size_t(w) * h * 3, 30000);
        MP_StencilShowVariation(intensity, w, h, img.data(), img.data());
        const int b = int(256.0f * (0.96f + 0.04f * intensity));
        for (unsigned short v : img)
            ASSERT_EQ(v, (30000 * (256 - b)) >> 8);
    }
}

// Edges show: the variation at a step edge is brighter than on flat ground.
TEST(StencilVariation, EdgesAreBright)
{
    const int w = 32, h = 16;
    Image img(size_t(w) * h * 3, 0);
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                Px(img, w, x, y)[c] = 65535;
    Image out(img.size());
    MP_StencilShowVariation(1.0f, w, h, img.data(), out.data());
    EXPECT_GT(Px(out, w, w / 2 - 1, 8)[0], Px(out, w, 2, 8)[0]);
}
