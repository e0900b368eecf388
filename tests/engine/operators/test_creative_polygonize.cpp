// Polygonize: grid size and region shape of the sliders, reproducible
// corners that keep the border, the rasteriser's uncovered pixels, merging
// against the root colour, region means in the output, thin images, reading
// the source with two buffers, thread counts and the allocation failure.
#include "tests/engine/operators/creative_test_util.h"

#include "engine/operators/creative/mp_polygonize.h"
#include "engine/operators/mp_kernels.h"
#include "engine/runtime/mp_operator_shared.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>

namespace creative_polygonize_test {

namespace {

using optest::Image;

// Checks the polygonize operator in two ways: its helpers are called directly on data small enough
// to work out by hand, and the whole operator runs by name on small images. PolyRecord switches
// the optional stages off, so each region comes out as one flat colour and Colours can stand in
// for counting regions. Tests that change the thread count or the allocation countdown set
// process-wide state, and the countdown is put back to 0 before results are compared.
class CreativePolygonize : public optest::OperatorTest
{
};

// No relief, outline, structure or merging: the output is the region image.
MP_Params PolyRecord(float fine, float corners)
{
    MP_Params p = creativetest::Record(8);
    p.p[0][0] = 0.06f;  // radius 3
    p.p[1][0] = fine;
    p.p[3][0] = corners;
    // The footprint widths must belong to the radius that p[0][0] selects, so a change of 0.06
    // needs the matching number here.
    MP_calcKernelWidths(3, &p);
    return p;
}

std::set<uint64_t> Colours(const Image& img)
{
    // Three 16-bit channels fill separate bit ranges of the key, so different colours cannot
    // collide: (1, 2, 3) becomes 0x000100020003. Regions with equal means count once, which makes
    // the size a lower bound for the regions.
    std::set<uint64_t> s;
    for (size_t i = 0; i < img.size(); i += 3)
        s.insert((uint64_t(img[i]) << 32) | (uint64_t(img[i + 1]) << 16) | img[i + 2]);
    return s;
}

TEST_F(CreativePolygonize, SlidersGiveGridAndRegionShape)
{
    // The slider is not linear: halfway between 5 and 200 would be near 103, while 5 + 195 * 0.505
    // * 0.505 = 54.7, cut to 54, fits all three values.
    EXPECT_EQ(MP_PolygonizeCells(0.505f), 54);
    EXPECT_EQ(MP_PolygonizeCells(1.0f), 200);
    EXPECT_EQ(MP_PolygonizeCells(0.0f), 5);
    EXPECT_EQ(MP_PolygonizeCornersPerRegion(0.98f), 3);
    EXPECT_EQ(MP_PolygonizeCornersPerRegion(1.0f), 4);
    // A 5 x 5 grid on noise: at most 25 quadrilateral colours, more triangles.
    const Image src = creativetest::Noise(40, 40, 4);
    const size_t quads = Colours(optest::RunOp("MP_calcPixelPolygonize", 40, 40, src, PolyRecord(0.0f, 1.0f))).size();
    const size_t tris = Colours(optest::RunOp("MP_calcPixelPolygonize", 40, 40, src, PolyRecord(0.0f, 0.98f))).size();
    // 5 x 5 cells give 25 quadrilaterals or 50 triangles. The lower bounds leave room for regions
    // that catch no pixel or share a mean.
    EXPECT_LE(quads, 25u);
    EXPECT_GT(quads, 15u);
    EXPECT_GT(tris, quads + 10);
    EXPECT_LE(tris, 50u);
}

TEST_F(CreativePolygonize, CornersAreReproducibleAndBorderCornersStayOnTheBorder)
{
    const int w = 61, h = 37, gx = 10, gy = 6;
    std::vector<unsigned short> edges(size_t(w) * h);
    std::mt19937 rng(5);
    for (auto& e : edges)
        e = static_cast<unsigned short>(rng() & 0xffff);
    std::vector<float> a(2 * 100), b(2 * 100);
    ASSERT_EQ(MP_PolygonizeCorners(w, h, gx, gy, edges.data(), a.data(), 100), (gx + 1) * (gy + 1));
    ASSERT_EQ(MP_PolygonizeCorners(w, h, gx, gy, edges.data(), b.data(), 100), (gx + 1) * (gy + 1));
    // Also compares the tail beyond the 11 * 7 = 77 corners, which must stay zero in both vectors.
    EXPECT_EQ(a, b);
    for (int l = 0; l <= gy; ++l)
        for (int q = 0; q <= gx; ++q) {
            // Corners lie row by row as x, y pairs in fractions of the image; the last one, q = 10
            // and l = 6, is number 76 at floats 152 and 153.
            const float x = a[2 * (l * (gx + 1) + q)], y = a[2 * (l * (gx + 1) + q) + 1];
            if (q == 0) {
                EXPECT_EQ(x, 0.0f);
            }
            if (q == gx) {
                EXPECT_EQ(x, 1.0f);
            }
            if (l == 0) {
                EXPECT_EQ(y, 0.0f);
            }
            if (l == gy) {
                EXPECT_EQ(y, 1.0f);
            }
            EXPECT_GE(x, 0.0f);
            EXPECT_LE(x, 1.0f);
        }
    // The capacity is kept.
    EXPECT_EQ(MP_PolygonizeCorners(w, h, gx, gy, edges.data(), a.data(), 5), 5);
    // The same image twice gives the same bytes.
    const Image src = creativetest::Noise(w, h, 6);
    const MP_Params p = PolyRecord(0.505f, 1.0f);
    EXPECT_EQ(optest::RunOp("MP_calcPixelPolygonize", w, h, src, p), optest::RunOp("MP_calcPixelPolygonize", w, h, src, p));
}

TEST_F(CreativePolygonize, UncoveredPixelsKeepRegionZero)
{
    // 16 x 16: triangle 0 in the top-left corner, triangle 1 in the bottom right.
    const float corners[] = {0.0f, 0.0f, 0.25f, 0.0f, 0.0f, 0.25f, 1.0f, 0.5f, 1.0f, 1.0f, 0.5f, 1.0f};
    const int triangles[] = {0, 1, 2, 3, 4, 5};
    // The 99 shows that the rasteriser resets the map itself; without that, pixels under no
    // triangle would still read 99 below.
    std::vector<int> regions(256, 99);
    EXPECT_EQ(MP_PolygonizeRasterise(16, 16, corners, 6, triangles, 2, 3, regions.data()), 2);
    EXPECT_EQ(regions[0], 0);
    EXPECT_EQ(regions[8 * 16 + 2], 0);          // covered by neither
    EXPECT_EQ(regions[15 * 16 + 15], 1);
    EXPECT_EQ(regions[12 * 16 + 12], 1);
    EXPECT_EQ(regions[15 * 16 + 0], 0);
    // Quadrilaterals: both triangles are region 0.
    EXPECT_EQ(MP_PolygonizeRasterise(16, 16, corners, 6, triangles, 2, 4, regions.data()), 1);
    // This pixel was 1 after the first call. With four corners per region two successive triangles
    // share a number, so triangle 1 also maps to 0.
    EXPECT_EQ(regions[15 * 16 + 15], 0);
}

TEST_F(CreativePolygonize, MergingComparesWithTheRootColour)
{
    // A chain 0, 3000, 6000, 9000 with D = 4000: 1 joins 0, 2 does not
    // (6000 from the root), 3 joins 2.
    unsigned short colours[] = {0, 0, 0, 3000, 3000, 3000, 6000, 6000, 6000, 9000, 9000, 9000};
    int merge[4];
    // The result counts the joined colours, here 1 and 3, and merge holds the index of the root.
    // The next call reuses the array: had root colours been written back, equal neighbours would
    // join at D = 3000 too.
    EXPECT_EQ(MP_PolygonizeMerge(colours, 4, 4000, merge), 2);
    EXPECT_EQ(merge[0], 0);
    EXPECT_EQ(merge[1], 0);
    EXPECT_EQ(merge[2], 2);
    EXPECT_EQ(merge[3], 2);
    // Strictly below D.
    EXPECT_EQ(MP_PolygonizeMerge(colours, 4, 3000, merge), 0);
    // In the operator, "Aufloesen" at 1 on a gentle gradient leaves fewer colours.
    Image ramp(size_t(48) * 48 * 3);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            optest::SetPixel(ramp, 48, x, y, static_cast<unsigned short>(x * 100), 20000, 20000);
    // The grid has to be fine enough for the outermost region means to stay more than 4096 apart,
    // or the lower bound of 2 would not hold.
    MP_Params p = PolyRecord(0.3f, 1.0f);
    const size_t plain = Colours(optest::RunOp("MP_calcPixelPolygonize", 48, 48, ramp, p)).size();
    p.p[6][0] = 1.0f;  // D = 4096
    const size_t merged = Colours(optest::RunOp("MP_calcPixelPolygonize", 48, 48, ramp, p)).size();
    EXPECT_LT(merged, plain);
    EXPECT_GE(merged, 2u);  // 4700 across: never one region
}

TEST_F(CreativePolygonize, OutputIsTheRegionMeansOfTheSource)
{
    const int w = 33, h = 21;
    const Image src = creativetest::Noise(w, h, 9);
    const Image out = optest::RunOp("MP_calcPixelPolygonize", w, h, src, PolyRecord(0.5f, 0.5f));
    std::map<uint64_t, std::array<int64_t, 4>> groups;
    for (size_t i = 0; i < out.size(); i += 3) {
        // Two regions with the same truncated mean q share a group without harm: if both exact
        // means lie in [q, q + 1), so does the pooled one.
        auto& g = groups[(uint64_t(out[i]) << 32) | (uint64_t(out[i + 1]) << 16) | out[i + 2]];
        for (int c = 0; c < 3; ++c)
            g[size_t(c)] += src[i + size_t(c)];
        g[3] += 1;
    }
    // One flat image at the overall mean would pass the loop below, so a minimum number of groups
    // is required first.
    ASSERT_GT(groups.size(), 20u);
    for (const auto& [key, g] : groups) {
        // Integer division truncates: a sum of 100001 over 3 pixels must give 33333, not the
        // rounded 33334.
        EXPECT_EQ(int64_t(key >> 32), g[0] / g[3]);
        EXPECT_EQ(int64_t((key >> 16) & 0xffff), g[1] / g[3]);
        EXPECT_EQ(int64_t(key & 0xffff), g[2] / g[3]);
    }
    // Two buffers read the source, not the destination.
    EXPECT_EQ(optest::RunInPlace("MP_calcPixelPolygonize", w, h, src, PolyRecord(0.5f, 0.5f)), out);
}

TEST_F(CreativePolygonize, ThinImagesAndAllStagesRun)
{
    MP_Params p = PolyRecord(1.0f, 0.5f);
    p.p[2][0] = 0.5f;
    p.p[4][0] = 0.5f;
    p.p[5][0] = 0.5f;
    p.p[6][0] = 0.3f;
    // With the finest grid there are far more regions than pixels, so most regions have a pixel
    // count of 0 that a mean cannot be divided by.
    for (auto [w, h] : {std::pair{1, 9}, std::pair{9, 1}, std::pair{1, 1}, std::pair{2, 300}}) {
        const Image src = creativetest::Noise(w, h, 3);
        const Image out = optest::RunOp("MP_calcPixelPolygonize", w, h, src, p);
        EXPECT_EQ(out.size(), src.size());
    }
    // Radius beyond 500 is limited.
    MP_Params big = p;
    big.p[0][0] = 1.0f;
    big.unit_kernel_multiplier = 30.0f;
    const Image src = creativetest::Noise(20, 12, 3);
    optest::RunOp("MP_calcPixelPolygonize", 20, 12, src, big);
}

TEST_F(CreativePolygonize, ThreadsOpacityAndAllocationFailure)
{
    const int w = 45, h = 38;
    const Image src = creativetest::Noise(w, h, 12);
    MP_Params p = PolyRecord(0.6f, 1.0f);
    p.p[2][0] = 0.5f;
    p.p[4][0] = 0.7f;
    p.p[5][0] = 0.3f;
    p.p[6][0] = 0.2f;
    p.p[7][2] = 0.1f;
    p.p[7][3] = 0.8f;
    p.p[7][4] = 0.3f;
    MP_Params half = p;
    half.p[8][1] = 50.0f;
    for (const MP_Params& setting : {p, half}) {
        MP_InitThreadCount(1);
        const Image one = optest::RunOp("MP_calcPixelPolygonize", w, h, src, setting);
        MP_InitThreadCount(3);
        EXPECT_EQ(optest::RunOp("MP_calcPixelPolygonize", w, h, src, setting), one);
        MP_InitThreadCount(8);
        EXPECT_EQ(optest::RunOp("MP_calcPixelPolygonize", w, h, src, setting), one);
        EXPECT_EQ(optest::RunInPlace("MP_calcPixelPolygonize", w, h, src, setting), one);
    }
    // Half opacity lies between the source and the full effect.
    const Image full = optest::RunOp("MP_calcPixelPolygonize", w, h, src, p);
    const Image mixed = optest::RunOp("MP_calcPixelPolygonize", w, h, src, half);
    // A step of 97 is not a multiple of 3, so the samples move through all three channels.
    for (size_t i = 0; i < src.size(); i += 97)
        EXPECT_NEAR(mixed[i], (int(src[i]) + int(full[i])) / 2, 2) << i;
    // A run must fail for all ten values, so the operator has to make at least ten allocations
    // with these settings; fewer would let the last runs succeed.
    for (int failAt = 1; failAt <= 10; ++failAt) {
        MP_SetAllocFailAt(failAt);
        const Image out = optest::RunOp("MP_calcPixelPolygonize", w, h, src, p, -1);
        MP_SetAllocFailAt(0);
        // The destination starts filled with 7, so no pixel may be written before these
        // allocations have succeeded.
        EXPECT_EQ(out, Image(src.size(), 7)) << failAt;
    }
}

}  // namespace

}  // namespace creative_polygonize_test
