// The panorama view against the per-pixel projection on a large picture,
// where linear tiles would bend away from it, and its bytes on one and on
// many threads.

#include "engine/display/mp_views.h"

#include "engine/imaging/mp_samplers.h"
#include "engine/runtime/mp_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kPw = 4096, kPh = 2048;

// R high byte = column mod 256, G high byte = row mod 256.
const std::vector<unsigned short>& PositionPicture()
{
    static const std::vector<unsigned short> picture = [] {
        std::vector<unsigned short> p(size_t(kPw) * kPh * 3);
        for (int y = 0; y < kPh; ++y)
            for (int x = 0; x < kPw; ++x) {
                unsigned short* q = p.data() + (size_t(y) * kPw + x) * 3;
                q[0] = static_cast<unsigned short>((x & 255) << 8);
                q[1] = static_cast<unsigned short>((y & 255) << 8);
                q[2] = 0x8000;
            }
        return p;
    }();
    return picture;
}

struct SView
{
    int vw, vh;
    float yaw, pitch, zoom;
};

// Straight ahead, zoomed out (wide angle), zoomed in, towards each pole, and
// across the seam; odd sizes with 16- and 32-pixel tiles.
const SView kViews[] = {
    {1601, 801, -1.57f, 0.0f, 1.0f}, {1601, 801, 2.5f, -0.3f, 0.5f}, {999, 555, -3.0f, 0.2f, 3.0f},
    {1601, 801, 0.4f, 1.2f, 1.0f},   {999, 555, 1.0f, -1.4f, 0.5f},  {1023, 511, 3.1f, 0.0f, 0.7f},
};

std::vector<unsigned int> Render(const SView& c, int threads)
{
    static const bool settings = (MP_InitSettings(8, 0, 0), true);
    (void)settings;
    MP_InitThreadCount(threads);
    std::vector<unsigned int> view(size_t(c.vw) * c.vh, 0x01020304u);
    MP_UI_RenderPanoramaView(c.yaw, c.pitch, c.zoom, c.vw, c.vh, c.vw, kPw, kPh, PositionPicture().data(),
                             view.data());
    return view;
}

TEST(PanoramaGeometry, EveryPixelWithinOneSourcePixelOfTheProjection)
{
    for (const SView& c : kViews) {
        const std::vector<unsigned int> view = Render(c, 8);
        int worstX = 0, worstY = 0;
        for (int y = 0; y < c.vh; ++y)
            for (int x = 0; x < c.vw; ++x) {
                const unsigned int p = view[size_t(y) * c.vw + x];
                float u, v;
                MP_CalcPanoramaSourcePosition(c.yaw, c.pitch, c.zoom, c.vw, c.vh, kPw, kPh, float(x), float(y), &u,
                                              &v);
                const int ex = MP_SamplerNearestWrap(u, kPw) & 255, ey = std::clamp(int(v), 0, kPh - 1) & 255;
                int dx = std::abs(int((p >> 16) & 255) - ex), dy = std::abs(int((p >> 8) & 255) - ey);
                dx = std::min(dx, 256 - dx);
                dy = std::min(dy, 256 - dy);
                worstX = std::max(worstX, dx);
                worstY = std::max(worstY, dy);
            }
        EXPECT_LE(worstX, 1) << c.vw << "x" << c.vh << " yaw " << c.yaw << " pitch " << c.pitch << " zoom " << c.zoom;
        EXPECT_LE(worstY, 1) << c.vw << "x" << c.vh << " yaw " << c.yaw << " pitch " << c.pitch << " zoom " << c.zoom;
    }
    MP_InitThreadCount(8);
}

TEST(PanoramaGeometry, StraightDownShowsTheLastRowNotTheFirst)
{
    // pitch pi/2: the middle pixel of the view projects onto v = ph
    const SView down{64, 32, 0.0f, 1.5707964f, 1.0f};
    float u, v;
    MP_CalcPanoramaSourcePosition(down.yaw, down.pitch, down.zoom, down.vw, down.vh, kPw, kPh, 32.0f, 16.0f, &u, &v);
    ASSERT_GE(v, float(kPh) - 0.01f);
    const std::vector<unsigned int> view = Render(down, 8);
    EXPECT_EQ(int((view[size_t(16) * down.vw + 32] >> 8) & 255), (kPh - 1) & 255);
    MP_InitThreadCount(8);
}

TEST(PanoramaGeometry, OneThreadAndManyGiveTheSameBytes)
{
    for (const SView& c : kViews) {
        const std::vector<unsigned int> one = Render(c, 1), many = Render(c, 8), odd = Render(c, 3);
        EXPECT_TRUE(one == many) << c.vw << "x" << c.vh << " yaw " << c.yaw;
        EXPECT_TRUE(one == odd) << c.vw << "x" << c.vh << " yaw " << c.yaw;
    }
    MP_InitThreadCount(8);
}

} // namespace
