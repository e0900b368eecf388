/*
 * Exercises the weight-map operations on signed 16-bit maps: a box blur, and brushes that stamp,
 * flatten or smooth around a point. The first blur test compares results with a slow reference
 * that sums its windows directly, while the brush tests apply strokes to small maps and read cells
 * back. Brush shape and panorama mode are global settings rather than arguments, so a test sets
 * them before the stroke they affect. The fixture puts both back to 0 afterwards, and tests that
 * choose no shape, such as the circle and smoothing ones, depend on that.
 */
#include "engine/fusion/mp_weight_brush.h"

#include "engine/runtime/mp_settings.h"
#include "engine/operators/mp_params.h"
#include "fusion_test_util.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using WeightBrushMap = std::vector<int16_t>;

// Blur records: p[0][0] total radius, p[1][0] passes.
std::unique_ptr<MP_Params> BlurParams(float radius, float passes)
{
    return fusiontest::MakeParams(radius, passes);
}

class WeightBrushTest : public ::testing::Test
{
protected:
    void SetUp() override { MP_InitSettings(4, 0, 0); }
    void TearDown() override
    {
        MP_UI_SetBrushType(0);
        MP_UI_SetPanoramaSource(0);
    }
    // Maps are stored row by row. There is no bounds check, so callers must pass coordinates
    // inside the map.
    int16_t At(const WeightBrushMap& m, int w, int x, int y) { return m[size_t(y) * w + x]; }
};

// ---- Box blur --------------------------------------------------------------------

// One pass written out: edge-clamped window of 2n + 1 per axis, rounded mean.
WeightBrushMap ReferenceBlurPass(const WeightBrushMap& in, int w, int h, int n)
{
    // The width limits the window on both axes; the height is not consulted. The 3 x 12 case asks
    // for n = 10 and runs with n = 2, five samples, vertically as well. Clamping covers windows
    // taller than the map.
    if (n >= w)
        n = w - 1;
    // Truncated 16.16 reciprocal. For n = 3 it is 9362, and a flat 1000 gives 7000 * 9362 =
    // 65534000. That is just under 1000 * 65536, so the half added before the shift is what brings
    // the result back to 1000 instead of 999.
    const int64_t e = 65536 / (2 * n + 1);
    auto clamp = [](int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); };
    // The column pass needs the finished row pass as its input, so the two stages cannot share a
    // buffer.
    WeightBrushMap tmp(in.size()), out(in.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int64_t s = 0;
            for (int k = -n; k <= n; ++k)
                s += in[size_t(y) * w + clamp(x + k, 0, w - 1)];
            tmp[size_t(y) * w + x] = int16_t((s * e + 32768) >> 16);
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int64_t s = 0;
            for (int k = -n; k <= n; ++k)
                s += tmp[size_t(clamp(y + k, 0, h - 1)) * w + x];
            out[size_t(y) * w + x] = int16_t((s * e + 32768) >> 16);
        }
    return out;
}

TEST_F(WeightBrushTest, BlurMatchesWindowMeansAndCompoundsInPlace)
{
    struct Case { int w, h; float radius, passes; };
    // n = 3 twice; one wide pass; a map narrower than the window (n limited
    // to w - 1); a single column (identity)
    const Case cases[] = {{23, 17, 6.0f, 2.0f}, {40, 9, 35.0f, 1.0f}, {3, 12, 10.0f, 1.0f},
                          {1, 5, 4.0f, 2.0f}};
    for (const Case& c : cases) {
        WeightBrushMap m(size_t(c.w) * c.h);
        uint32_t s = 99;
        for (auto& v : m) {
            // Unsigned wraparound makes the sequence repeatable. The upper 16 bits are shifted
            // down to cover the full signed range, negative values included.
            s = s * 1664525u + 1013904223u;
            v = int16_t(int(s >> 16) - 32768);
        }
        WeightBrushMap expected = m;
        // The quotient is truncated to a whole radius: 6 / 2 gives 3. In the single-column case 4
        // / 2 gives 2, which the reference cuts to 0, so its window is one sample and values come
        // through unchanged.
        const int n = int(c.radius / c.passes);
        for (int k = 0; k < int(c.passes); ++k)
            expected = ReferenceBlurPass(expected, c.w, c.h, n);
        auto p = BlurParams(c.radius, c.passes);
        // Source and destination are one buffer, so a second pass works on the first one's output.
        // The loop above mirrors this by feeding the reference its own result.
        ASSERT_EQ(MP_BlurGrey16HorVer(c.w, c.h, m.data(), m.data(), 2, 2, p.get()), 0);
        EXPECT_EQ(m, expected) << c.w << "x" << c.h << " radius " << c.radius;
    }
}

TEST_F(WeightBrushTest, BlurKeepsUniformMapsAndSmallValues)
{
    // Dropping the low 8 bits before scaling turned 1000 into 853 and anything
    // below 128 into 0.
    for (int16_t v : {int16_t(1), int16_t(100), int16_t(1000), int16_t(-1000), int16_t(32767),
                      int16_t(-32767)}) {
        WeightBrushMap m(size_t(20) * 10, v);
        auto p = BlurParams(2.0f, 2.0f);
        ASSERT_EQ(MP_BlurGrey16HorVer(20, 10, m.data(), m.data(), 2, 2, p.get()), 0);
        // Clamped edges repeat the same value, so the true mean is v and any deviation is
        // rounding. The error of a truncated reciprocal grows with the value, hence a tolerance of
        // 2 above 30000 and an exact match below.
        for (int16_t x : m)
            ASSERT_NEAR(x, v, std::abs(v) > 30000 ? 2 : 0) << v;
    }
}

TEST_F(WeightBrushTest, BlurWithoutRadiusOrPassesWritesNothing)
{
    // Source and destination hold different values, so an unwanted copy would be noticed as well
    // as an unwanted blur.
    WeightBrushMap src(16, 7), dst(16, -3);
    // The last pair has both figures set, but 1 / 2 truncates to a radius of 0 per pass and must
    // count as no blur.
    for (auto [r, n] : {std::pair{0.0f, 2.0f}, std::pair{5.0f, 0.0f}, std::pair{1.0f, 2.0f}}) {
        auto p = BlurParams(r, n);
        EXPECT_EQ(MP_BlurGrey16HorVer(4, 4, src.data(), dst.data(), 2, 2, p.get()), 0);
        EXPECT_EQ(dst, WeightBrushMap(16, -3));
    }
    EXPECT_EQ(MP_BlurGrey16HorVer(4, 4, src.data(), dst.data(), 2, 2, nullptr), MP_ZEROPOINTER);
}

// ---- Brushes --------------------------------------------------------------------------

TEST_F(WeightBrushTest, HardSquareAddsAQuarterOverTheWholeSquare)
{
    const int w = 30, h = 25;
    WeightBrushMap m(size_t(w) * h, 0);
    MP_UI_SetBrushType(MP_BRUSH_SQUARE_HARD);
    MP_StampWeightBrush(w, h, 12.7f, 10.2f, m.data(), 5.0f, 1.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The centre (12.7, 10.2) is truncated to (12, 10). Radius 5 then covers columns 7 to
            // 17 and rows 5 to 15, both ends included. 32767 / 4 rounded down is the 8191 expected
            // inside.
            const bool inside = x >= 7 && x <= 17 && y >= 5 && y <= 15;
            ASSERT_EQ(At(m, w, x, y), inside ? 8191 : 0) << x << "," << y;
        }
}

TEST_F(WeightBrushTest, CircleRampsFromCentreToZeroAtTheRadius)
{
    const int w = 41, h = 41;
    WeightBrushMap m(size_t(w) * h, 0);
    MP_StampWeightBrush(w, h, 20.0f, 20.0f, m.data(), 10.0f, 1.0f);
    // A full-strength stamp peaks one below the 32767 limit, so the saturation test needs a second
    // stamp to reach it.
    EXPECT_EQ(At(m, w, 20, 20), 32766);
    EXPECT_EQ(At(m, w, 30, 20), 0);
    EXPECT_EQ(At(m, w, 20, 10), 0);
    EXPECT_EQ(At(m, w, 31, 20), 0);
    EXPECT_EQ(At(m, w, 28, 26), 0);   // 8^2 + 6^2 = 100: on the rim
    EXPECT_GT(At(m, w, 27, 26), 0);   // 7^2 + 6^2 = 85
    EXPECT_EQ(At(m, w, 29, 26), 0);   // outside the row's extent
}

TEST_F(WeightBrushTest, StampsSaturateAtPlusMinus32767)
{
    const int w = 21, h = 21;
    WeightBrushMap m(size_t(w) * h, 0);
    MP_StampWeightBrush(w, h, 10.0f, 10.0f, m.data(), 10.0f, 3.0f);   // acts as 1
    MP_StampWeightBrush(w, h, 10.0f, 10.0f, m.data(), 10.0f, 1.0f);
    // The plain sum would be 32766 + 32766 = 65532, which wraps to -4 in 16 bits.
    EXPECT_EQ(At(m, w, 10, 10), 32767);

    WeightBrushMap n(size_t(w) * h, 0);
    for (int i = 0; i < 3; ++i)
        MP_StampWeightBrush(w, h, 10.0f, 10.0f, n.data(), 10.0f, -2.0f);
    EXPECT_EQ(At(n, w, 10, 10), -32767);

    // A map that already holds -32768 comes back inside the limits.
    WeightBrushMap o(size_t(w) * h, int16_t(-32768));
    MP_UI_SetBrushType(MP_BRUSH_SQUARE_HARD);
    // The stroke subtracts, yet the cell rises by one: the sum falls far below -32767 and is
    // clamped to that limit. Cells outside the shape are not clamped.
    MP_StampWeightBrush(w, h, 10.0f, 10.0f, o.data(), 2.0f, -1.0f);
    EXPECT_EQ(At(o, w, 10, 10), -32767);
    EXPECT_EQ(At(o, w, 0, 0), -32768);   // outside the brush, untouched
}

TEST_F(WeightBrushTest, TrianglesAndDegenerateCallsFollowTheShapeTable)
{
    const int w = 30, h = 30;
    WeightBrushMap m(size_t(w) * h, 0);
    MP_UI_SetBrushType(MP_BRUSH_TRIANGLE_UP);
    MP_StampWeightBrush(w, h, 15.0f, 15.0f, m.data(), 10.0f, 1.0f);
    for (int y = 0; y < h; ++y) {
        int count = 0, lo = w, hi = -1;
        for (int x = 0; x < w; ++x)
            if (At(m, w, x, y) != 0) {
                ++count;
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
        // With centre row 15 and radius 10 the triangle fills rows 10 to 19, growing by two cells
        // a row: 1 cell at row 10, 19 cells (6 to 24) at row 19.
        EXPECT_EQ(count, y < 10 || y > 19 ? 0 : 2 * (y - 10) + 1) << y;
        if (y == 10) {
            EXPECT_EQ(lo, 15);
        }
        if (y == 19) {
            EXPECT_EQ(lo, 6);
            EXPECT_EQ(hi, 24);
        }
    }
    // Nothing for a shape outside 0..9, a radius below 1, a null map, or a
    // brush wholly outside the map.
    const WeightBrushMap before = m;
    MP_UI_SetBrushType(10);
    MP_StampWeightBrush(w, h, 15.0f, 15.0f, m.data(), 10.0f, 1.0f);
    MP_FlattenWeightBrush(w, h, 15.0f, 15.0f, m.data(), 10.0f);
    MP_SmoothWeightBrush(w, h, 15.0f, 15.0f, m.data(), 10.0f);
    MP_UI_SetBrushType(MP_BRUSH_SQUARE_HARD);
    MP_StampWeightBrush(w, h, 15.0f, 15.0f, m.data(), 0.5f, 1.0f);
    // From a centre at -12, radius 10 reaches column -2 and so stops short of the map.
    MP_StampWeightBrush(w, h, -12.0f, 15.0f, m.data(), 10.0f, 1.0f);
    MP_StampWeightBrush(w, h, 15.0f, 15.0f, nullptr, 10.0f, 1.0f);
    EXPECT_EQ(m, before);
}

TEST_F(WeightBrushTest, FlattenClearsTheShapeUpToTheMapEdge)
{
    const int w = 12, h = 10;
    WeightBrushMap m(size_t(w) * h, 777);
    MP_UI_SetBrushType(MP_BRUSH_DIAMOND);
    MP_FlattenWeightBrush(w, h, 11.0f, 9.0f, m.data(), 4.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The centre is the map's last cell, so most of the diamond lies outside and must be
            // clipped, not wrapped into the next row. The comparison is strict: (7, 9), at
            // distance 4, keeps 777.
            const bool inside = std::abs(x - 11) + std::abs(y - 9) < 4;
            ASSERT_EQ(At(m, w, x, y), inside ? 0 : 777) << x << "," << y;
        }
}

TEST_F(WeightBrushTest, SmoothMovesTheCentreToTheBlurAndKeepsTheRim)
{
    const int w = 120, h = 100;
    WeightBrushMap m(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            m[size_t(y) * w + x] = int16_t((x * 97 + y * 31) % 2000 - 1000);
    const WeightBrushMap before = m;
    MP_SmoothWeightBrush(w, h, 60.0f, 50.0f, m.data(), 10.0f);
    // The centre takes the radius-35 mean around it (alpha 1).
    WeightBrushMap patch(71 * 71);
    for (int j = 0; j < 71; ++j)
        for (int i = 0; i < 71; ++i)
            patch[size_t(j) * 71 + i] = before[size_t(15 + j) * w + 25 + i];
    // The patch starts at (25, 15), which is the centre (60, 50) minus 35. In its middle cell
    // alone the radius-35 window fits without clamping, so that is the cell worth comparing.
    WeightBrushMap blurred = ReferenceBlurPass(patch, 71, 71, 35);
    EXPECT_EQ(At(m, w, 60, 50), blurred[35 * 71 + 35]);
    EXPECT_EQ(At(m, w, 70, 50), At(before, w, 70, 50));   // alpha 0 on the rim
    EXPECT_NE(At(m, w, 65, 50), At(before, w, 65, 50));
    EXPECT_EQ(At(m, w, 72, 50), At(before, w, 72, 50));   // outside the brush
}

TEST_F(WeightBrushTest, PanoramaSmoothingReadsTheOppositeEdge)
{
    const int w = 100, h = 60;
    WeightBrushMap m(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = w - 20; x < w; ++x)
            m[size_t(y) * w + x] = 20000;
    WeightBrushMap flat = m, pano = m;
    MP_SmoothWeightBrush(w, h, 2.0f, 30.0f, flat.data(), 8.0f);
    EXPECT_EQ(At(flat, w, 2, 30), 0);   // the left edge repeats column 0
    MP_UI_SetPanoramaSource(1);
    MP_SmoothWeightBrush(w, h, 2.0f, 30.0f, pano.data(), 8.0f);
    // A radius-35 window around column 2 wraps as far as column 67 and takes in all 20 bright
    // columns. Their share of the mean is about 20000 * 20 / 71 = 5633, well over the threshold.
    EXPECT_GT(At(pano, w, 2, 30), 1000);   // the right edge is its neighbour
}

} // namespace
