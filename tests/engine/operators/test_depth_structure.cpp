// Depth structure sprites: the pyramid layout and cells, the position hash,
// the bucket boxes, the occlusion, the threads and the failure paths.
#include "tests/engine/operators/depth_test_util.h"
#include "tests/engine/operators/structure_texture_test_util.h"

#include "engine/operators/depth/mp_depth_structure.h"
#include "engine/runtime/mp_grey16_toolkit.h"
#include "engine/runtime/mp_settings.h"

#include <cstdlib>
#include <vector>

namespace depth_structure_test {
namespace {

using depthtest::MakeMap;
using optest::Image;

// 512 x 512 RGB48 atlas: sprite i is a flat colour (40 + 10 i, 200 - 10 i, 90)
// with a magenta left half in its top 64 rows.
unsigned short* DrawAtlas(int w = 512, int h = 512)
{
    unsigned short* a = static_cast<unsigned short*>(std::malloc(size_t(w) * size_t(h) * 6));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Sprites count along the rows, four to a row: pixel (300, 200) is in column 2 of row
            // 1, so i = 6 and the colour is (100, 140, 90).
            const int i = (y / 128) * 4 + (x / 128) % 4;
            unsigned short* p = a + (size_t(y) * size_t(w) + size_t(x)) * 3;
            const bool magenta = (y % 128) < 64 && (x % 128) < 64;
            // Colours are 8-bit values moved to the high byte. The % 16 keeps them in range for a
            // taller atlas: red runs from 40 to 190 and green from 200 down to 50.
            p[0] = magenta ? 0xFFFF : (unsigned short)((40 + 10 * (i % 16)) << 8);
            p[1] = magenta ? 0 : (unsigned short)((200 - 10 * (i % 16)) << 8);
            p[2] = magenta ? 0xFFFF : (unsigned short)(90 << 8);
        }
    return a;
}

// Fills slot 180, which belongs to sprite type 0. Row 0 of the record selects the type as type *
// 12 added to 180, so tests that change it must set up the matching slot, up to 192 for 1.0.
class DepthStructureTest : public structtex::TextureTest
{
protected:
    void SetUp() override
    {
        structtex::TextureTest::SetUp();
        MP_UI_SetImageSlot(180, 512, 512, DrawAtlas(), 6);
        m_slots.insert(180);
    }
};

MP_Params SpriteRecord(unsigned short* map, int dw, int dh)
{
    MP_Params p = tmtest::Record(6, 0.0f);
    // Rows 1 and 2 place the depth band and set its width, and row 5 is the intensity. The tests
    // below mostly change these.
    const float rows[6] = {0.0f, 0.0f, 0.5f, 1.0f, 0.5f, 0.9f};
    for (int r = 0; r < 6; ++r)
        p.p[r][0] = rows[r];
    p.depthmap = map;
    p.depthmapwidth = dw;
    p.depthmapheight = dh;
    return p;
}

Image Grey(int w, int h)
{
    return optest::Grey(w, h, 30000);
}

Image RunSprites(int w, int h, const Image& src, const MP_Params& p, int expect = 0)
{
    Image out;
    EXPECT_EQ(tmtest::Apply(MP_calcPixel3dstructure, w, h, src, p, out), expect);
    return out;
}

// Level s has s x s cells, so levels 1, 2, 3 and 4 start at 0, 1, 5 and 14. All 128 levels take
// 707264 cells, and the next sprite follows directly.
TEST_F(DepthStructureTest, PyramidLevelsStartAtTheSumOfSquares)
{
    size_t sum = 0;
    for (int s = 1; s <= 128; ++s) {
        EXPECT_EQ(MP_SpriteLevelOffset(0, s), sum) << s;
        sum += size_t(s) * size_t(s);
    }
    EXPECT_EQ(sum, MP_SPRITE_PYRAMID_CELLS);
    EXPECT_EQ(MP_SpriteLevelOffset(3, 1), 3 * MP_SPRITE_PYRAMID_CELLS);
}

TEST_F(DepthStructureTest, CellsHoldMeansAndTheTransparentShare)
{
    // One sprite: rows 0..63 magenta left half, rest (10, 20, 30) or (50, 60, 70).
    std::vector<uint32_t> packed(512 * 512, 0);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            packed[size_t(y) * 512 + x] = (y < 64 && x < 64) ? 0xFF00FFu : (x < 64 ? 0x0A141Eu : 0x32463Cu);
    // Level 2: cell (0, 0) all magenta, (0, 1) opaque, (1, 0) and (1, 1) opaque.
    std::vector<uint32_t> level(4, 0);
    // Cells are written row by row, so level[1] is the top right quarter and level[2] the bottom
    // left one.
    MP_BuildSpriteLevel(packed.data(), 512, 0, 2, level.data());
    // The top byte is the transparent share, 255 for a cell that is all magenta, and the colour
    // below it is then 0.
    EXPECT_EQ(level[0], 0xFF000000u);
    EXPECT_EQ(level[1], 0x0032463Cu);
    EXPECT_EQ(level[2], 0x000A141Eu);
    // Level 1: one quarter magenta, the mean of the rest.
    uint32_t one = 0;
    MP_BuildSpriteLevel(packed.data(), 512, 0, 1, &one);
    // A quarter of the cell is magenta: 255 * 4096 / 16384 truncates to 63.
    EXPECT_EQ(one >> 24, 255u * 4096u / 16384u);
    // Magenta pixels are left out of the mean, so the divisor is 12288 and not 16384. Red is
    // 450560 / 12288, truncated to 36.
    EXPECT_EQ((one >> 16) & 255u, (10u * 4096u + 50u * 8192u) / 12288u);
    // A fully magenta row is marked.
    for (int y = 0; y < 64; ++y)
        for (int x = 64; x < 128; ++x)
            packed[size_t(y) * 512 + x] = 0xFF00FFu;
    MP_BuildSpriteLevel(packed.data(), 512, 0, 2, level.data());
    // With the whole upper half magenta, the first cell of that row changes from 0xFF000000 to all
    // ones. The lower row has opaque pixels and keeps its plain colour.
    EXPECT_EQ(level[0], 0xFFFFFFFFu);
    EXPECT_EQ(level[2], 0x000A141Eu);
}

// The table has 65536 entries, so an index outside 0..65535 would read beyond it. Steps of 7 and
// 13 sample a 30000 x 20000 picture without visiting every pixel.
TEST_F(DepthStructureTest, EveryPixelOfALargeImageHashesIntoTheTable)
{
    int lo = 65536, hi = -1;
    for (int y = 0; y < 20000; y += 7)
        for (int x = 0; x < 30000; x += 13) {
            for (int i : {MP_SpriteChanceIndex(x, y), MP_SpriteChoiceIndex(x, y)}) {
                lo = std::min(lo, i);
                hi = std::max(hi, i);
            }
        }
    EXPECT_GE(lo, 0);
    // The hash at the origin is -32512, whose low 16 bits are 33024.
    EXPECT_LE(hi, 65535);
    // The small hash that is negative as a C remainder maps to the low 16 bits.
    EXPECT_EQ(MP_SpriteChanceIndex(0, 0), 65536 - 32512);
}

TEST_F(DepthStructureTest, ABucketWithOneQualifyingPixelIsScanned)
{
    const int w = 6, h = 5;
    std::vector<unsigned short> z(size_t(w) * h, 0);
    z[2 * w + 3] = 65535;  // the one nearest pixel
    std::vector<int> col(w), row(h);
    // Row by row this time: col[x] + row[y] = y * w + x, so the near pixel is at index 15.
    for (int x = 0; x < w; ++x)
        col[x] = x;
    for (int y = 0; y < h; ++y)
        row[y] = y * w;
    SDepthBox box[MP_DEPTH_BUCKETS];
    // Depth value 65535 is D = 0 and value 0 is D = 1, so a narrow band at 0.0 takes in just the
    // one near pixel.
    MP_SpriteBucketBoxes(box, z.data(), col.data(), row.data(), w, h, 0.0f, 0.01f);
    // Box limits are inclusive: a single pixel gives x0 == x1 and y0 == y1, and must not be taken
    // for an empty box. An empty one has x0 > x1, as bucket 0 shows below.
    EXPECT_EQ(box[127].x0, 3);
    EXPECT_EQ(box[127].x1, 3);
    EXPECT_EQ(box[127].y0, 2);
    EXPECT_EQ(box[127].y1, 2);
    EXPECT_GT(box[0].x0, box[0].x1);  // far pixels are outside the band
}

TEST_F(DepthStructureTest, RandomTableHoldsTheGeneratorStates)
{
    MP_FillSpriteRandomTable();
    uint32_t s = 0x12345678u;
    for (int i = 0; i < 65536; ++i) {
        // Unsigned arithmetic wraps at 32 bits, as the sequence needs. Entry 0 is the state after
        // the first step, not the seed itself.
        s = s * 214013u + 2531011u;
        // ASSERT stops at the first wrong entry, since each later state depends on the one before
        // and would only repeat the failure.
        ASSERT_EQ(uint32_t(g_aiSharedLUT[i]), s) << i;
    }
}

TEST_F(DepthStructureTest, IntensityZeroGivesTheSourceAndSpritesOtherwise)
{
    const int w = 64, h = 48;
    const Image src = Grey(w, h);
    Image map(3, 0);  // every pixel D = 1
    MP_Params p = SpriteRecord(map.data(), 1, 1);
    p.p[1][0] = 1.0f;  // band around D = 1
    // Drawn at full setup first, to show that the band does hold sprites. Without this, an empty
    // band would also pass the intensity check.
    const Image drawn = RunSprites(w, h, src, p);
    EXPECT_NE(drawn, optest::RoundTrip(src));
    p.p[5][0] = 0.0f;
    EXPECT_EQ(RunSprites(w, h, src, p), optest::RoundTrip(src));
}

TEST_F(DepthStructureTest, NearerSceneCoversTheSprites)
{
    // Far half in the band, near half not: near pixels more than 1024 in front
    // of every anchor never change.
    const int w = 64, h = 48;
    const Image src = Grey(w, h);
    Image map = MakeMap(w, h, [](int x, int) { return x < 32 ? 0 : 60000; });
    MP_Params p = SpriteRecord(map.data(), w, h);
    p.p[1][0] = 1.0f;
    // Narrowed from 0.5 so that the near half, at 60000, stays outside the band around the far
    // plane.
    p.p[2][0] = 0.05f;
    const Image out = RunSprites(w, h, src, p);
    const Image ref = optest::RoundTrip(src);
    bool changedFar = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (x >= 32)
                ASSERT_EQ(optest::At(out, w, x, y), optest::At(ref, w, x, y)) << x << "," << y;
            else
                changedFar = changedFar || optest::At(out, w, x, y) != optest::At(ref, w, x, y);
        }
    // Guards against a pass where no sprite was drawn at all.
    EXPECT_TRUE(changedFar);
}

TEST_F(DepthStructureTest, ThreadCountsInPlaceAndBlendModesAgree)
{
    const int w = 90, h = 70;
    const Image src = optest::Grey(w, h, 40000);
    // The map is smaller than the picture, 30 x 20 against 90 x 70, so the runs also cover scaled
    // depth lookups, with a vertical factor of 3.5.
    Image map = depthtest::SeededScene(30, 20, 4);
    MP_Params p = SpriteRecord(map.data(), 30, 20);
    p.p[1][0] = 0.6f;
    p.p[2][0] = 0.4f;
    tmtest::ExpectThreadIndependent("sprites", MP_calcPixel3dstructure, w, h, src, p);
    for (float type : {2.0f / 12.0f, 6.0f / 12.0f}) {
        // The 0.05 keeps a product such as 2 / 12 * 12 from truncating to 1 if it rounds just
        // below 2. The two types use slots 182 and 186.
        MP_UI_SetImageSlot(180 + int(type * 12 + 0.05f), 512, 512, DrawAtlas(), 6);
        m_slots.insert(180 + int(type * 12 + 0.05f));
        p.p[0][0] = type;
        tmtest::ExpectThreadIndependent("sprites mode", MP_calcPixel3dstructure, w, h, src, p);
    }
}

TEST_F(DepthStructureTest, MissingInputsReturnMinusOne)
{
    const int w = 20, h = 16;
    const Image src = Grey(w, h);
    Image map(3, 0);
    const Image untouched(src.size(), 7);
    MP_Params p = SpriteRecord(nullptr, 1, 1);
    EXPECT_EQ(RunSprites(w, h, src, p, -1), untouched);
    p = SpriteRecord(map.data(), 1, 1);
    // Type 1.0 reads slot 180 + 12 = 192, which is first emptied and then given an atlas with room
    // for just 2 x 4 = 8 sprites.
    p.p[0][0] = 1.0f;
    Empty(192);
    EXPECT_EQ(RunSprites(w, h, src, p, -1), untouched);
    MP_UI_SetImageSlot(192, 256, 512, DrawAtlas(256, 512), 6);  // too small for 16 sprites
    m_slots.insert(192);
    EXPECT_EQ(RunSprites(w, h, src, p, -1), untouched);
}

TEST_F(DepthStructureTest, WithoutThePyramidSpritesAreAveragedFromTheAtlas)
{
    const int w = 64, h = 48;
    const Image src = Grey(w, h);
    Image map(3, 0);
    MP_Params p = SpriteRecord(map.data(), 1, 1);
    p.p[1][0] = 1.0f;
    // The reference must be made before any allocation is set to fail.
    const Image withPyramid = RunSprites(w, h, src, p);
    // Failing the requests one by one: the first run that succeeds is the
    // one without the pyramid (every earlier buffer is required).
    Image out;
    int rc = -1;
    // Runs that fail leave rc at -1 and move on to the next request. The limit of 20 ends the loop
    // if no run succeeds.
    for (int n = 1; n < 20 && rc != 0; ++n) {
        MP_SetAllocFailAt(n);
        rc = tmtest::Apply(MP_calcPixel3dstructure, w, h, src, p, out);
        // Switched off after each run, so that the failure cannot hit allocations outside the
        // operator call.
        MP_SetAllocFailAt(0);
    }
    EXPECT_EQ(rc, 0);
    EXPECT_NE(out, optest::RoundTrip(src));
    long long d = 0;
    for (size_t i = 0; i < out.size(); ++i)
        d += std::abs(int(out[i]) - int(withPyramid[i]));
    // The two ways of averaging need not agree exactly: the mean difference per channel value may
    // be up to about 3 percent of the 16-bit range.
    EXPECT_LT(d / (long long)out.size(), 2000);
}

}  // namespace
}  // namespace depth_structure_test
