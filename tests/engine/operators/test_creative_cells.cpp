// Abstract painting, cubes and C64 colours: the C64 blocks against a
// reference of means and nearest palette entries, the palette tie and the
// cut blocks at the edges; the smear's iteration count, tie rules and keep
// share; the cubes' curve ends, shading, transparency and refused pictures;
// in place against two buffers and the same bytes at 1, 3 and 8 threads.
#include "tests/engine/operators/creative_test_util.h"

#include "engine/operators/mp_kernels.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <cstdlib>
#include <set>
#include <tuple>

namespace creative_cells_test {

namespace {

using creativetest::Image;
using creativetest::Record;

class CreativeCells : public optest::OperatorTest
{
protected:
    void TearDown() override
    {
        MP_FreeImageSlot(3);
        optest::OperatorTest::TearDown();
    }
};

// ---- C64 ---------------------------------------------------------------------------------

const int kPalette[16][3] = {{0, 0, 0},       {255, 255, 255}, {104, 55, 43},   {112, 164, 178},
                             {111, 61, 134},  {88, 141, 67},   {53, 40, 121},   {184, 199, 111},
                             {111, 79, 37},   {67, 57, 0},     {154, 103, 89},  {68, 68, 68},
                             {108, 108, 108}, {154, 210, 132}, {108, 94, 181},  {149, 149, 149}};

Image C64Reference(const Image& src, int w, int h, int d)
{
    Image out(src.size());
    for (int y0 = 0; y0 < h; y0 += d)
        for (int x0 = 0; x0 < w; x0 += 2 * d) {
            const int x1 = std::min(w, x0 + 2 * d), y1 = std::min(h, y0 + d);
            long long sum[3] = {0, 0, 0};
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += optest::At(src, w, x, y, c);
            const long long n = (long long)(x1 - x0) * (y1 - y0);
            int best = 0;
            long long bestD = -1;
            for (int k = 0; k < 16; ++k) {
                long long dd = 0;
                for (int c = 0; c < 3; ++c) {
                    const long long e = ((sum[c] / n) >> 8) - kPalette[k][c];
                    dd += e * e;
                }
                if (bestD < 0 || dd < bestD) {
                    bestD = dd;
                    best = k;
                }
            }
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    optest::SetPixel(out, w, x, y, kPalette[best][0] * 256, kPalette[best][1] * 256,
                                     kPalette[best][2] * 256);
        }
    return out;
}

MP_Params C64Record(float raster)
{
    MP_Params p = Record(1);
    p.p[0][0] = raster;
    return p;
}

TEST_F(CreativeCells, C64KeepsPaletteRedAndBreaksTiesToTheLowerIndex)
{
    // Raster 0: blocks of 2 x 1. Block 0 the palette's red, block 1 a mean of
    // (51, 0, 51): as far from black as from dark grey, so black.
    const int w = 5, h = 1;
    Image src(size_t(w) * h * 3, 0);
    optest::SetPixel(src, w, 0, 0, 26624, 14080, 11008);
    optest::SetPixel(src, w, 1, 0, 26624, 14080, 11008);
    optest::SetPixel(src, w, 2, 0, 51 * 256, 0, 51 * 256);
    optest::SetPixel(src, w, 3, 0, 51 * 256 + 200, 0, 51 * 256 + 200);
    // The last block holds one pixel only: white, and white it stays.
    optest::SetPixel(src, w, 4, 0, 65535, 65535, 65535);
    const Image out = optest::RunOp("MP_calcPixelC64", w, h, src, C64Record(0.0f));
    EXPECT_EQ(optest::At(out, w, 0, 0, 0), 26624);
    EXPECT_EQ(optest::At(out, w, 1, 0, 1), 14080);
    EXPECT_EQ(optest::At(out, w, 1, 0, 2), 11008);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(optest::At(out, w, 2, 0, c), 0);
        EXPECT_EQ(optest::At(out, w, 3, 0, c), 0);
        EXPECT_EQ(optest::At(out, w, 4, 0, c), 65280);
    }
}

TEST_F(CreativeCells, C64BlocksMatchTheReferenceAtEveryRaster)
{
    // Odd sizes cut the blocks at the right and bottom edges.
    const int w = 47, h = 23;
    const Image src = creativetest::Noise(w, h, 64);
    for (auto [raster, d] : {std::tuple{0.0f, 1}, std::tuple{0.2222f, 3}, std::tuple{1.0f, 10}}) {
        const Image out = optest::RunOp("MP_calcPixelC64", w, h, src, C64Record(raster));
        EXPECT_EQ(out, C64Reference(src, w, h, d)) << raster;
        EXPECT_EQ(optest::RunInPlace("MP_calcPixelC64", w, h, src, C64Record(raster)), out) << raster;
    }
    // Raster 1: 20 x 10 blocks, so (19, 9) shares its block with (0, 0).
    const Image out = optest::RunOp("MP_calcPixelC64", w, h, src, C64Record(1.0f));
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(optest::At(out, w, 19, 9, c), optest::At(out, w, 0, 0, c));
    }
}

TEST_F(CreativeCells, C64FullPathMixesByOpacity)
{
    const int w = 12, h = 6;
    const Image src = creativetest::Noise(w, h, 65);
    const Image fast = optest::RunOp("MP_calcPixelC64", w, h, src, C64Record(0.3f));
    MP_Params p = C64Record(0.3f);
    p.p[1][1] = 50.0f;
    const Image half = optest::RunOp("MP_calcPixelC64", w, h, src, p);
    for (size_t i = 0; i < src.size(); ++i) {
        const float s = float(src[i]) * (1.0f / 65535.0f), e = float(fast[i]) * (1.0f / 65535.0f);
        const float m = 0.5f * s + 0.5f * e;
        ASSERT_NEAR(half[i], m * 65535.0f, 1.5) << i;
    }
}

// ---- Abstract painting --------------------------------------------------------------------

MP_Params PointRecord(float brush, float smooth)
{
    MP_Params p = Record(2);
    p.p[0][0] = brush;
    p.p[1][0] = smooth;
    return p;
}

// A dark image with one bright pixel at (cx, cy).
Image Spot(int w, int h, int cx, int cy)
{
    Image img = optest::Grey(w, h, 1000);
    optest::SetPixel(img, w, cx, cy, 60000, 50000, 40000);
    return img;
}

// Side of the square around (cx, cy) that holds the bright colour.
int BrightSide(const Image& img, int w, int cx, int cy)
{
    int k = 0;
    while (optest::At(img, w, cx + k + 1, cy) == 60000 && optest::At(img, w, cx - k - 1, cy - k - 1) == 60000)
        ++k;
    return 2 * k + 1;
}

TEST_F(CreativeCells, PointilizeSpreadsOnePixelPerIteration)
{
    const int w = 21, h = 21;
    const Image src = Spot(w, h, 10, 10);
    // Brush 0 runs one iteration; 1.5 / 49 two.
    const Image one = optest::RunOp("MP_calcPixelPointilize", w, h, src, PointRecord(0.0f, 0.0f));
    EXPECT_EQ(BrightSide(one, w, 10, 10), 3);
    EXPECT_EQ(optest::At(one, w, 12, 10), 1000);
    const Image two = optest::RunOp("MP_calcPixelPointilize", w, h, src, PointRecord(1.5f / 49.0f, 0.0f));
    EXPECT_EQ(BrightSide(two, w, 10, 10), 5);

    // Smoothing 1 keeps 250/256 of the own colour per iteration.
    const Image kept = optest::RunOp("MP_calcPixelPointilize", w, h, src, PointRecord(0.0f, 1.0f));
    EXPECT_EQ(optest::At(kept, w, 11, 10, 0), (250 * 1000 + 6 * 60000) >> 8);
    EXPECT_EQ(optest::At(kept, w, 11, 10, 2), (250 * 1000 + 6 * 40000) >> 8);
}

// Map value of a colour with the test record's weights.
int MapValue(int r, int g, int b)
{
    const int mx = std::max(r, std::max(g, b)), mn = std::min(r, std::min(g, b));
    return ((mx - mn) >> 1) + ((r * 4898 + g * 9617 + b * 1867) >> 15);
}

TEST_F(CreativeCells, PointilizeTiesKeepTheCentreAndTheFirstVisited)
{
    // Grey 20000 and red 15394 have the same map value: a checkerboard of the
    // two keeps its colours, since an equal neighbour does not win.
    ASSERT_EQ(MapValue(20000, 20000, 20000), MapValue(15394, 0, 0));
    const int w = 12, h = 9;
    Image board(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if ((x + y) % 2)
                optest::SetPixel(board, w, x, y, 20000, 20000, 20000);
            else
                optest::SetPixel(board, w, x, y, 15394, 0, 0);
        }
    EXPECT_EQ(optest::RunOp("MP_calcPixelPointilize", w, h, board, PointRecord(0.0f, 0.0f)), board);

    // Two equal bright bands around a dark row: the row above is visited
    // first, so the dark row takes the upper band's colour, whichever it is.
    const int bw = 9, bh = 7;
    for (bool swap : {false, true}) {
        Image bands(size_t(bw) * bh * 3);
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < bw; ++x) {
                const bool upper = y < 3;
                if (y == 3)
                    optest::SetPixel(bands, bw, x, y, 2000, 2000, 2000);
                else if (upper != swap)
                    optest::SetPixel(bands, bw, x, y, 20000, 20000, 20000);
                else
                    optest::SetPixel(bands, bw, x, y, 15394, 0, 0);
            }
        const Image out = optest::RunOp("MP_calcPixelPointilize", bw, bh, bands, PointRecord(0.0f, 0.0f));
        const unsigned short upperG = swap ? 0 : 20000;
        for (int x = 1; x < bw - 1; ++x)
            EXPECT_EQ(optest::At(out, bw, x, 3, 1), upperG) << x << " swap " << swap;
    }
}

TEST_F(CreativeCells, PointilizeKeepsThinImagesInPlaceAndThreads)
{
    const Image thin = creativetest::Noise(1, 9, 66);
    EXPECT_EQ(optest::RunOp("MP_calcPixelPointilize", 1, 9, thin, PointRecord(0.5f, 0.3f)), thin);
    EXPECT_EQ(optest::RunOp("MP_calcPixelPointilize", 9, 1, thin, PointRecord(0.5f, 0.3f)), thin);

    const int w = 37, h = 29;
    const Image src = creativetest::Noise(w, h, 67);
    MP_Params p = PointRecord(0.3f, 0.4f);
    const Image ref = optest::RunOp("MP_calcPixelPointilize", w, h, src, p);
    EXPECT_NE(ref, src);
    EXPECT_EQ(optest::RunInPlace("MP_calcPixelPointilize", w, h, src, p), ref);
    for (int threads : {1, 3}) {
        MP_InitThreadCount(threads);
        EXPECT_EQ(optest::RunOp("MP_calcPixelPointilize", w, h, src, p), ref) << threads;
    }
    MP_InitThreadCount(8);
    // The blend pass: method 0 at 0 % gives the source back.
    p.p[2][1] = 0.0f;
    EXPECT_EQ(optest::RunOp("MP_calcPixelPointilize", w, h, src, p), optest::RoundTrip(src));
}

// ---- Cubes --------------------------------------------------------------------------------

// Cube picture for size f (all sizes up to f): shade (r, g, b) inside, red 0
// in picture column 0 (outside the cube).
void CubePicture(int f, unsigned short r, unsigned short g, unsigned short b, bool maskColumn)
{
    const int pw = 50, ph = (f - 1) * 64 + 50;
    auto* px = static_cast<unsigned short*>(std::malloc(size_t(pw) * ph * 6));
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x) {
            unsigned short* q = px + (size_t(y) * pw + x) * 3;
            q[0] = (maskColumn && x == 0) ? 0 : r;
            q[1] = g;
            q[2] = b;
        }
    MP_UI_SetImageSlot(3, pw, ph, px, 6);
}

MP_Params CubeRecord(float size, float transparency, float curve)
{
    MP_Params p = Record(4);
    p.p[0][0] = size;
    p.p[1][0] = transparency;
    p.p[2][0] = 0.0f;
    optest::SetCurve(&p, 3, curve, curve);
    return p;
}

TEST_F(CreativeCells, CubifyRefusesEmptyAndSmallPictures)
{
    const int w = 20, h = 16;
    const Image src = creativetest::Noise(w, h, 70);
    const Image untouched(src.size(), 7);
    EXPECT_EQ(optest::RunOp("MP_calcPixelCubify", w, h, src, CubeRecord(0.0f, 0.0f, 1.0f), -1), untouched);
    // A picture for size 1 only: size 2 (rows 64..) would be read outside.
    CubePicture(1, 43690, 43690, 43690, false);
    EXPECT_EQ(optest::RunOp("MP_calcPixelCubify", w, h, src, CubeRecord(1.0f / 7.0f + 0.01f, 0.0f, 1.0f), -1),
              untouched);
    EXPECT_NE(optest::RunOp("MP_calcPixelCubify", w, h, src, CubeRecord(0.0f, 0.0f, 1.0f)), untouched);
}

TEST_F(CreativeCells, CubifyCurveEndsShadeAndTransparency)
{
    const int w = 31, h = 27;
    const Image noise = creativetest::Noise(w, h, 71);
    CubePicture(1, 43690, 21845, 65535, true);
    // Curve 0: the source through the float conversion.
    EXPECT_EQ(optest::RunOp("MP_calcPixelCubify", w, h, noise, CubeRecord(0.0f, 0.0f, 0.0f)),
              optest::RoundTrip(noise));

    // Curve 1 on a flat image: inside the cubes the mean shaded channel by
    // channel (x1, x0.5, x1.5), outside black.
    const Image flat = optest::Grey(w, h, 30000);
    const Image cubes = optest::RunOp("MP_calcPixelCubify", w, h, flat, CubeRecord(0.0f, 0.0f, 1.0f));
    int inside = 0, outside = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (optest::At(cubes, w, x, y, 0) == 0) {
                ++outside;
                EXPECT_EQ(optest::At(cubes, w, x, y, 1), 0);
                continue;
            }
            ++inside;
            EXPECT_NEAR(optest::At(cubes, w, x, y, 0), 30000, 2);
            EXPECT_NEAR(optest::At(cubes, w, x, y, 1), 15000, 2);
            EXPECT_NEAR(optest::At(cubes, w, x, y, 2), 45000, 2);
        }
    EXPECT_GT(outside, 0);
    EXPECT_GT(inside, outside);

    // Transparency 1 shows the pixels beneath (shading 1); 0 flat means, so
    // far fewer colours than pixels.
    CubePicture(1, 43690, 43690, 43690, false);
    const Image clear = optest::RunOp("MP_calcPixelCubify", w, h, noise, CubeRecord(0.0f, 1.0f, 1.0f));
    for (size_t i = 0; i < noise.size(); ++i)
        ASSERT_NEAR(clear[i], noise[i], 2) << i;
    const Image means = optest::RunOp("MP_calcPixelCubify", w, h, noise, CubeRecord(0.0f, 0.0f, 1.0f));
    std::set<std::tuple<int, int, int>> colours;
    for (size_t i = 0; i < means.size(); i += 3)
        colours.insert({means[i], means[i + 1], means[i + 2]});
    EXPECT_LT(colours.size(), size_t(w * h / 8));
}

TEST_F(CreativeCells, CubifyInPlaceThreadsAndBorder)
{
    const int w = 45, h = 33;
    const Image src = creativetest::Noise(w, h, 72);
    CubePicture(3, 40000, 43690, 50000, true);
    MP_Params p = CubeRecord(2.0f / 7.0f + 0.01f, 0.3f, 0.7f);
    p.p[2][0] = 0.5f;  // border 4: g = 11, 22 rows of the size-3 cube
    const Image ref = optest::RunOp("MP_calcPixelCubify", w, h, src, p);
    EXPECT_EQ(optest::RunInPlace("MP_calcPixelCubify", w, h, src, p), ref);
    for (int threads : {1, 3}) {
        MP_InitThreadCount(threads);
        EXPECT_EQ(optest::RunOp("MP_calcPixelCubify", w, h, src, p), ref) << threads;
    }
}

}  // namespace

}  // namespace creative_cells_test
