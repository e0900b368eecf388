// Snow cover: the falling flakes (cells, start inside a surface, seed), the
// empty cases, threads and in place, and the failure paths.
#include "tests/engine/operators/depth_test_util.h"
#include "tests/engine/operators/structure_texture_test_util.h"

#include "engine/operators/depth/mp_depth_structure.h"
#include "engine/runtime/mp_settings.h"

#include <cstdlib>
#include <vector>

namespace depth_snow_test {
namespace {

using depthtest::MakeMap;
using optest::Image;

// 512 x 512 RGB48 flake atlas: white discs of radius 40 on magenta.
unsigned short* DrawFlakes(int w = 512, int h = 512)
{
    // Three 16-bit channels make 6 bytes a pixel, which is also the last argument given to
    // MP_UI_SetImageSlot. Nothing in these tests frees the buffer after it is handed to a slot.
    unsigned short* a = static_cast<unsigned short*>(std::malloc(size_t(w) * size_t(h) * 6));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Each 128 x 128 cell has its centre at (64, 64), so 512 x 512 holds 16 flakes and 512
            // x 256 only 8.
            const int dx = x % 128 - 64, dy = y % 128 - 64;
            const bool in = dx * dx + dy * dy < 1600;
            unsigned short* p = a + (size_t(y) * size_t(w) + size_t(x)) * 3;
            p[0] = 0xFFFF;
            // Only green separates flake from background, as red and blue are full in both.
            p[1] = in ? 0xFFFF : 0;
            p[2] = 0xFFFF;
        }
    return a;
}

class DepthSnowTest : public structtex::TextureTest
{
protected:
    void SetUp() override
    {
        structtex::TextureTest::SetUp();
        MP_UI_SetImageSlot(194, 512, 512, DrawFlakes(), 6);
        m_slots.insert(194);
    }
};

MP_Params SnowRecord(unsigned short* map, int dw, int dh)
{
    MP_Params p = tmtest::Record(5, 0.0f);
    const float rows[5] = {1.0f, 0.5f, 0.25f, 1.0f, 0.25f};
    for (int r = 0; r < 5; ++r)
        p.p[r][0] = rows[r];
    // The record keeps the bare pointer, so the map must outlive every run that uses it.
    p.depthmap = map;
    p.depthmapwidth = dw;
    p.depthmapheight = dh;
    return p;
}

// Uses EXPECT because a gtest ASSERT cannot be used in a function that returns a value. The image
// comes back on failure too, so callers can check that it was left alone.
Image RunSnow(int w, int h, const Image& src, const MP_Params& p, int expect = 0)
{
    Image out;
    EXPECT_EQ(tmtest::Apply(MP_calcPixel3dsnowcover, w, h, src, p, out), expect);
    return out;
}

struct SFall
{
    // Two bytes per cell: the first is 0 for a free cell and otherwise a flake number up to 16,
    // the second the height in steps of 512 depth units.
    std::vector<unsigned char> grid;
    SDepthBox box[MP_DEPTH_BUCKETS];
    int settled = 0;
};

// Falls F flakes over a W x H map of depth z(x, y) (map and picture alike).
template <class Z>
SFall Fall(int W, int H, int F, Z z)
{
    SFall f;
    // The filler is not zero, so Taken would count every cell if MP_SnowFall relied on the caller
    // to clear the grid.
    f.grid.assign(size_t(W) * H * 2, 0xAA);
    std::vector<unsigned short> zcol(size_t(W) * H);
    std::vector<int> col(W), row(H);
    for (int x = 0; x < W; ++x) {
        // Depths are stored column by column here: col[x] + row[y] = x * H + y. The order of zcol
        // and both index tables must change together.
        col[x] = x * H;
        for (int y = 0; y < H; ++y)
            zcol[size_t(x) * H + y] = (unsigned short)z(x, y);
    }
    for (int y = 0; y < H; ++y)
        row[y] = y;
    f.settled = MP_SnowFall(f.grid.data(), zcol.data(), col.data(), row.data(), W, H, F, f.box, false);
    return f;
}

int Taken(const SFall& f)
{
    int n = 0;
    for (size_t i = 0; i < f.grid.size(); i += 2)
        n += f.grid[i] != 0;
    return n;
}

TEST_F(DepthSnowTest, FlakesTakeOneCellEachAndNeverStartInsideTheSurface)
{
    // 20000 flakes for 1200 cells, so many must compete for a cell that is already taken.
    const int W = 40, H = 30;
    const SFall f = Fall(W, H, 20000, [](int, int) { return 30000; });
    EXPECT_GT(f.settled, 50);
    EXPECT_EQ(Taken(f), f.settled);  // no cell holds two flakes
    for (size_t i = 0; i < f.grid.size(); i += 2)
        if (f.grid[i]) {
            EXPECT_LE(f.grid[i], 16);
            // Flakes come down from above: they land within one fall step
            // (at most 264 here) below the top of the window; one that
            // started inside would land lower.
            EXPECT_GE(f.grid[i + 1], (30000 + 256 - 264) >> 9);
            // With these numbers the bounds are 29992 >> 9 = 58 and 30256 >> 9 = 59, so no other
            // height passes.
            EXPECT_LE(f.grid[i + 1], (30000 + 256) >> 9);
        }
}

// Both falls run in one process, so random state carried over from the first would show as a
// different second grid. The count above zero rules out two empty grids.
TEST_F(DepthSnowTest, AFixedSeedGivesTheSameGridTwice)
{
    auto z = [](int x, int y) { return 20000 + 300 * x + 200 * y; };
    const SFall a = Fall(33, 21, 5000, z);
    const SFall b = Fall(33, 21, 5000, z);
    EXPECT_EQ(a.grid, b.grid);
    EXPECT_GT(a.settled, 0);
}

TEST_F(DepthSnowTest, TheFarPlaneTakesNoFlake)
{
    const SFall f = Fall(20, 20, 5000, [](int, int) { return 0; });
    EXPECT_EQ(f.settled, 0);
    EXPECT_EQ(Taken(f), 0);
}

TEST_F(DepthSnowTest, DichteZeroAndTheZeroMapGiveTheSource)
{
    const int w = 48, h = 36;
    const Image src = optest::Grey(w, h, 20000);
    Image zero(3, 0);
    MP_Params p = SnowRecord(zero.data(), 1, 1);
    EXPECT_EQ(RunSnow(w, h, src, p), optest::RoundTrip(src));
    Image map = MakeMap(w, h, [](int, int y) { return 10000 + 1000 * y; });
    p = SnowRecord(map.data(), w, h);
    p.p[1][0] = 0.0f;
    EXPECT_EQ(RunSnow(w, h, src, p), optest::RoundTrip(src));
    // The same record with flakes must change the picture, otherwise the two equalities above
    // would prove nothing.
    p.p[1][0] = 0.5f;
    EXPECT_NE(RunSnow(w, h, src, p), optest::RoundTrip(src));
}

TEST_F(DepthSnowTest, ThreadCountsAndInPlaceAgree)
{
    const int w = 70, h = 50;
    const Image src = optest::Grey(w, h, 25000);
    // Rises from 8000 to 45750 at the far corner, so it stays within 16 bits.
    Image map = MakeMap(w, h, [](int x, int y) { return 8000 + 700 * y + 50 * x; });
    MP_Params p = SnowRecord(map.data(), w, h);
    p.p[1][0] = 0.2f;
    tmtest::ExpectThreadIndependent("snow", MP_calcPixel3dsnowcover, w, h, src, p);
}

TEST_F(DepthSnowTest, MissingInputsReturnMinusOne)
{
    const int w = 20, h = 16;
    const Image src = optest::Grey(w, h, 20000);
    Image zero(3, 0);
    const Image untouched(src.size(), 7);
    MP_Params p = SnowRecord(nullptr, 1, 1);
    EXPECT_EQ(RunSnow(w, h, src, p, -1), untouched);
    p = SnowRecord(zero.data(), 1, 1);
    p.p[0][0] = 0.0f;
    Empty(193);
    EXPECT_EQ(RunSnow(w, h, src, p, -1), untouched);
    MP_UI_SetImageSlot(193, 512, 256, DrawFlakes(512, 256), 6);  // too small for 16 flakes
    m_slots.insert(193);
    EXPECT_EQ(RunSnow(w, h, src, p, -1), untouched);
    // Back to the full atlas in slot 194, so that the sweep starts from inputs that work.
    p.p[0][0] = 1.0f;
    EXPECT_GE(tmtest::AllocationSweep("snow", MP_calcPixel3dsnowcover, w, h, src, p), 6);
}

}  // namespace
}  // namespace depth_snow_test
