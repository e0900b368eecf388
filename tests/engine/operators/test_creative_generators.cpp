// Mandelbrot and ornament: the first escaping pixel's colour and a point
// inside the cardioid, the real axis row, the zoom factor and clamped rows,
// grey bands, the start-up picture; the ornament's seed, repeatable maps,
// untouched pixels, full coverage, transposed copies on a wide image, in
// place against two buffers and 1, 3 and 8 threads.
#include "tests/engine/operators/creative_test_util.h"

#include "engine/operators/creative/mp_generators.h"
#include "engine/operators/mp_kernels.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"

#include <cmath>

namespace creative_generators_test {

namespace {

using creativetest::Image;
using creativetest::Record;

// Checks the two picture generators, Mandelbrot and ornament, against values derived by hand, by a
// second calculation in the test or from another run of the same operator. The Mandelbrot tests
// read the geometry, limits and colour weights from MP_MandelbrotView and the pixels from RunOp.
// The ornament tests use a white-on-black run as a coverage map for judging other colours. Random
// seed, thread count and allocation failure are global settings, so the tests that change the last
// two set them back before they end.
class CreativeMandelbrot : public optest::OperatorTest
{
};

// Gives the derived view for a record without rendering, so limits and coordinates can be checked
// directly.
SMandelbrotView View(int w, int h, const MP_Params& p)
{
    return MP_MandelbrotView(w, h, &p);
}

// The start-up rows: the catalogue's defaults.
MP_Params MandelbrotDefaults()
{
    // Rows not set here keep what Record gave them, among them row 1, the zoom, and row 5, the
    // alias. The colour is in columns 2 to 4 of row 7.
    MP_Params p = Record(8);
    p.p[0][0] = 0.0241f;
    p.p[2][0] = 0.25f;
    p.p[3][0] = 0.25f;
    p.p[4][0] = 0.5f;
    p.p[6][0] = 0.5f;
    p.p[6][1] = 0.5f;
    p.p[7][2] = 0.5f;
    p.p[7][3] = 0.7f;
    p.p[7][4] = 0.7f;
    return p;
}

// "Iterationen" 0, "Position" (1.0, 0.5), spread 0, offset 0, twirl 0.5, grey.
MP_Params SmallView()
{
    MP_Params p = Record(8);
    p.p[4][0] = 0.5f;
    p.p[6][0] = 1.0f;
    p.p[6][1] = 0.5f;
    p.p[7][2] = p.p[7][3] = p.p[7][4] = 0.4f;
    return p;
}

TEST_F(CreativeMandelbrot, FirstPixelEscapesAtTwoAndCardioidIsBlack)
{
    const int w = 16, h = 16;
    const Image src = creativetest::Noise(w, h, 3);
    const Image out = optest::RunOp("MP_calcPixelMandelbrot", w, h, src, SmallView());
    // c = (-0.65, -1.65): |z| reaches 2 after two steps; w = 2 / 64.
    for (int c = 0; c < 3; ++c) {
        // At zoom 1 the view is 3.3 wide around (1.0, 0.0), which puts pixel (0, 0) at 1.0 - 1.65
        // = -0.65 and -1.65. The first z is c itself with |z| = 1.77, and the second has a real
        // part of -2.95, so it escapes at two. The sample is 65535 * (1 - 2 / 64) = 63487.
        EXPECT_NEAR(optest::At(out, w, 0, 0, c), 63487, 1) << c;
        // Pixel (3, 8) lies at -0.65 + 3 * 0.20625 = -0.03125 on the real axis, inside the
        // cardioid. It never escapes, so it stays black.
        EXPECT_EQ(optest::At(out, w, 3, 8, c), 0) << c;
    }
    const SMandelbrotView v = View(w, h, SmallView());
    EXPECT_EQ(v.maxiter, 16);
    EXPECT_NEAR(v.CxMin + 3.0f * v.PixelWidth, -0.03125f, 1e-6f);
}

TEST_F(CreativeMandelbrot, RowNearTheRealAxisIsComputedOnIt)
{
    // The centre lies 0.2 rows off the axis: one row's Cy is a fraction of a pixel away.
    const int w = 20, h = 15;
    MP_Params p = SmallView();
    p.p[0][0] = 0.1f;
    p.p[6][0] = 0.45f;
    p.p[6][1] = 0.52f;
    const SMandelbrotView v = View(w, h, p);
    // Finds the row nearest to the axis by rounding the distance from the upper edge, measured in
    // pixels. The two assertions after it make sure that this row is near the axis but not on it;
    // otherwise the test would not exercise the snap to zero.
    const int row = static_cast<int>(-v.CyMin / v.PixelHeight + 0.5f);
    const float cy = v.CyMin + static_cast<float>(row) * v.PixelHeight;
    ASSERT_LT(std::fabs(cy), v.PixelHeight / 2.0f);
    ASSERT_NE(cy, 0.0f);
    const Image out = optest::RunOp("MP_calcPixelMandelbrot", w, h, optest::Grey(w, h, 0), p);
    // On the axis c is real: points in [-2, 0.25] never escape, the rest escapes.
    for (int x = 0; x < w; ++x) {
        const float cx = v.CxMin + static_cast<float>(x) * v.PixelWidth;
        float zx = 0.0f;
        int iter = 0;
        // Repeats the iteration with real numbers only, as if Cy were exactly 0. With the small
        // remaining cy, points on the thin part of the set left of the cardioid could escape and
        // come out coloured.
        while (iter < v.maxiter && zx * zx < 4.0f) {
            zx = zx * zx + cx;
            ++iter;
        }
        const bool escaped = iter < v.maxiter;
        EXPECT_EQ(optest::At(out, w, x, row, 1) > 0, escaped) << "x " << x << " cx " << cx;
    }
}

TEST_F(CreativeMandelbrot, ZoomAndRowsAreBounded)
{
    MP_Params p = SmallView();
    p.p[1][0] = 1.0f;
    // The zoom runs from 1 at slider 0 to 6500 at slider 1, and the value of 3 further down must
    // not go past that end.
    EXPECT_FLOAT_EQ(View(10, 10, p).zoom, 6500.0f);
    p.p[1][0] = 0.0f;
    const SMandelbrotView wide = View(10, 10, p);
    EXPECT_FLOAT_EQ(wide.zoom, 1.0f);
    EXPECT_NEAR(wide.CxMax - wide.CxMin, 3.3f, 1e-5f);
    // Preset rows beyond the slider: alias and maxiter stay at their limits.
    p.p[0][0] = 40.0f;
    p.p[5][0] = 25.0f;
    p.p[1][0] = 3.0f;
    SMandelbrotView v = View(10, 10, p);
    EXPECT_EQ(v.maxiter, 10000);
    EXPECT_EQ(v.alias, 10);
    EXPECT_FLOAT_EQ(v.zoom, 6500.0f);
    // The lower ends: a negative iteration slider gives the minimum of 16, and NaN gives alias 1.
    p.p[0][0] = -3.0f;
    p.p[5][0] = std::nanf("");
    v = View(10, 10, p);
    EXPECT_EQ(v.maxiter, 16);
    EXPECT_EQ(v.alias, 1);
}

TEST_F(CreativeMandelbrot, GreyColourGivesGreyBandsAndColourWeights)
{
    const int w = 24, h = 18;
    MP_Params p = MandelbrotDefaults();
    p.p[7][2] = p.p[7][3] = p.p[7][4] = 0.3f;
    p.p[4][0] = 0.5f;  // twirl 1: the three waves coincide
    const Image out = optest::RunOp("MP_calcPixelMandelbrot", w, h, optest::Grey(w, h, 0), p);
    int coloured = 0;
    for (size_t i = 0; i < out.size(); i += 3) {
        EXPECT_EQ(out[i], out[i + 1]);
        EXPECT_EQ(out[i], out[i + 2]);
        // Counts coloured pixels, because an all-black picture would also pass the two grey
        // comparisons.
        coloured += out[i] > 0;
    }
    EXPECT_GT(coloured, 0);
    // The default colour: green and blue at full weight, red at 0.501 / 0.701.
    const SMandelbrotView v = View(w, h, MandelbrotDefaults());
    EXPECT_FLOAT_EQ(v.cb[1], 1.0f);
    EXPECT_FLOAT_EQ(v.cb[2], 1.0f);
    // A weight is the slider plus 0.001, divided by the largest such sum, so red is 0.501 / 0.701
    // = 0.715, while green and blue share the maximum.
    EXPECT_FLOAT_EQ(v.cb[0], 0.501f / 0.701f);
}

TEST_F(CreativeMandelbrot, StartUpPictureIsTheDriversDefault)
{
    const int n = MP_MANDELBROT_IMAGE_SIZE;
    // The source is noise, while the start-up picture is made without it, so equality also shows
    // that the source has no influence at full opacity.
    const Image out = optest::RunOp("MP_calcPixelMandelbrot", n, n, creativetest::Noise(n, n, 9), MandelbrotDefaults());
    MP_UI_Init(nullptr, 3, 800, 600);
    const unsigned short* m = MP_GetMandelbrotImage();
    ASSERT_NE(m, nullptr);
    // Compares the whole picture, n * n * 3 samples, so the image from MP_GetMandelbrotImage must
    // have at least that many.
    EXPECT_TRUE(std::equal(out.begin(), out.end(), m));
}

TEST_F(CreativeMandelbrot, InPlaceShapesAndThreadsGiveTheSameBytes)
{
    const int w = 37, h = 29;
    const Image src = creativetest::Noise(w, h, 5);
    MP_Params p = MandelbrotDefaults();
    p.p[5][0] = 0.2f;  // alias 2
    const Image two = optest::RunOp("MP_calcPixelMandelbrot", w, h, src, p);
    EXPECT_EQ(optest::RunInPlace("MP_calcPixelMandelbrot", w, h, src, p), two);
    for (int threads : {1, 3}) {
        // The thread count stays in force for later calls, which is why it is set to 8 again after
        // the loop. Rows may be shared out differently, but the bytes must not change.
        MP_InitThreadCount(threads);
        EXPECT_EQ(optest::RunOp("MP_calcPixelMandelbrot", w, h, src, p), two) << threads;
    }
    MP_InitThreadCount(8);
    // Half opacity: halfway between source and picture.
    p.p[8][1] = 50.0f;
    const Image half = optest::RunOp("MP_calcPixelMandelbrot", w, h, src, p);
    // A step of 97 leaves a remainder of 1 when divided by 3, so the samples visited pass through
    // all three channels in turn.
    for (size_t i = 0; i < src.size(); i += 97)
        EXPECT_NEAR(half[i], (int(src[i]) + int(two[i])) / 2, 2) << i;
}

// ---- Ornament ------------------------------------------------------------------------------

class CreativeOrnament : public optest::OperatorTest
{
};

// Length, radius, zufall and colour vary between the tests, while rows 2 to 5 get fixed values
// that a test may overwrite afterwards. The colour is in columns 2 to 4 of row 7, as in the
// Mandelbrot record.
MP_Params OrnamentRecord(float length, float radius, float zufall, float r, float g, float b)
{
    MP_Params p = Record(8);
    p.p[0][0] = length;
    p.p[1][0] = radius;
    p.p[2][0] = 0.35f;
    p.p[3][0] = 0.1f;
    p.p[4][0] = 0.5f;
    p.p[5][0] = 0.5f;
    p.p[6][0] = zufall;
    p.p[7][2] = r;
    p.p[7][3] = g;
    p.p[7][4] = b;
    return p;
}

TEST_F(CreativeOrnament, ZufallZeroStillAdvancesTheSeedOnce)
{
    MP_SetRandomSeed(static_cast<int>(0x87654321u));
    const int a = MP_Random() & 0x7fff;
    const int b = MP_Random() & 0x7fff;
    // Two draws of 15 bits form the new seed. The mask keeps a at 32767 or less, so the shift by
    // 16 stays within a positive int.
    MP_SetRandomSeed((a << 16) | b);
    for (int k = 0; k < 6; ++k)
        MP_Random();
    const int expected = MP_GetRandomSeed();
    const int w = 16, h = 16;
    const Image src = optest::Grey(w, h, 0);
    const Image zero = optest::RunOp("MP_calcPixelOrnament", w, h, src, OrnamentRecord(0.01f, 0.1f, 0.0f, 1, 1, 1));
    // On entry the seed is already the expected value, left by the draws above, and it must be the
    // same on return. That holds because the operator starts from its own fixed seed and not from
    // the one it finds.
    EXPECT_EQ(MP_GetRandomSeed(), expected);
    // Each step is its own ornament.
    EXPECT_NE(optest::RunOp("MP_calcPixelOrnament", w, h, src, OrnamentRecord(0.01f, 0.1f, 0.0002f, 1, 1, 1)), zero);
}

TEST_F(CreativeOrnament, UncoveredPixelsKeepTheSourceAndFullCoverageTakesTheColour)
{
    const int w = 64, h = 48;
    const Image black = optest::Grey(w, h, 0);
    const MP_Params white = OrnamentRecord(0.02f, 0.3f, 0.2f, 1, 1, 1);
    // On black with white, each pixel shows (65535 l) >> 14 of its coverage.
    const Image cover = optest::RunOp("MP_calcPixelOrnament", w, h, black, white);
    // The two records differ in colour alone. The seed is fixed, so both runs draw the same map,
    // and the coverage read from the first is valid for the second.
    const Image src = creativetest::Noise(w, h, 21);
    const MP_Params tint = OrnamentRecord(0.02f, 0.3f, 0.2f, 0.5f, 0.25f, 0.0f);
    const Image out = optest::RunOp("MP_calcPixelOrnament", w, h, src, tint);
    const int c16[3] = {int(0.5f * 65535.0f), int(0.25f * 65535.0f), 0};
    int untouched = 0, full = 0;
    for (int i = 0; i < w * h; ++i) {
        if (cover[size_t(i) * 3] == 0) {
            ++untouched;
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(out[size_t(i) * 3 + c], src[size_t(i) * 3 + c]) << i;
        } else if (cover[size_t(i) * 3] == (65535 * 16383) >> 14) {
            ++full;
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(out[size_t(i) * 3 + c], (c16[c] * 16383 + src[size_t(i) * 3 + c]) >> 14) << i;
        }
    }
    EXPECT_GT(untouched, 0);
    EXPECT_GT(full, 0);
}

TEST_F(CreativeOrnament, MapIsMirroredAndTransposedCopiesStayInside)
{
    for (int shape = 0; shape < 2; ++shape) {
        // On the 12 x 8 image a transposed copy would turn columns 8 to 11 into rows that do not
        // exist, so those points have to be dropped. Symmetry about the diagonal is checked on the
        // square shape only.
        const int w = shape ? 12 : 10, h = shape ? 8 : 10;
        const Image out = optest::RunOp("MP_calcPixelOrnament", w, h, optest::Grey(w, h, 0),
                                        OrnamentRecord(0.003f, 0.05f, 0.3f, 1, 1, 1));
        int covered = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const unsigned short v = optest::At(out, w, x, y);
                covered += v > 0;
                EXPECT_EQ(v, optest::At(out, w, w - 1 - x, y)) << x << "," << y;
                EXPECT_EQ(v, optest::At(out, w, x, h - 1 - y)) << x << "," << y;
                if (w == h) {
                    EXPECT_EQ(v, optest::At(out, w, y, x)) << x << "," << y;
                }
            }
        // An empty map is symmetric too, so some coverage is required for the checks above to mean
        // anything.
        EXPECT_GT(covered, 0) << w;
    }
}

TEST_F(CreativeOrnament, RepeatsAtEachThreadCountInPlaceAndBlended)
{
    const int w = 90, h = 70;
    const Image src = creativetest::Noise(w, h, 22);
    MP_Params p = OrnamentRecord(0.1f, 0.1f, 0.7f, 0.2f, 0.9f, 0.4f);
    p.p[3][0] = 0.75f;
    for (int threads : {1, 3, 8}) {
        MP_InitThreadCount(threads);
        // The reference is made anew for each thread count, so the comparisons are between runs
        // with the same number of threads.
        const Image two = optest::RunOp("MP_calcPixelOrnament", w, h, src, p);
        EXPECT_EQ(optest::RunOp("MP_calcPixelOrnament", w, h, src, p), two) << threads;
        EXPECT_EQ(optest::RunInPlace("MP_calcPixelOrnament", w, h, src, p), two) << threads;
        EXPECT_NE(two, src);
    }
    MP_InitThreadCount(8);
    // The full callback at 100 %: v = m / 65535 instead of the 14-bit weight.
    MP_Params keep = p;
    keep.p[8][0] = float(optest::kKeepMethod);
    const Image fast = optest::RunOp("MP_calcPixelOrnament", w, h, src, p);
    const Image full = optest::RunOp("MP_calcPixelOrnament", w, h, src, keep);
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_NEAR(full[i], fast[i], 6) << i;
}

TEST_F(CreativeOrnament, TablesAreBoundedAndFailuresLeaveTheDestination)
{
    const int w = 24, h = 24;
    const Image src = creativetest::Noise(w, h, 23);
    // Rows far beyond the sliders: N stays within the tables.
    MP_Params big = OrnamentRecord(50.0f, 0.02f, 0.0f, 1, 1, 1);
    big.p[2][0] = 9.0f;
    big.p[3][0] = 0.0f;
    const Image clamped = optest::RunOp("MP_calcPixelOrnament", w, h, src, big);
    big.p[0][0] = 1.0f;
    big.p[2][0] = 1.0f;
    // Length 50 and row 2 at 9 must give the same picture as both at 1, which shows that the
    // values are limited before they set the size of the tables.
    EXPECT_EQ(optest::RunOp("MP_calcPixelOrnament", w, h, src, big), clamped);
    for (int fail = 1; fail <= 3; ++fail) {
        // Lets the first, second and third allocation fail in turn. In each case the operator must
        // report MP_OUTOFMEMORY and leave the destination at its fill value of 7, so nothing may
        // be written before the last of them has succeeded.
        MP_SetAllocFailAt(fail);
        const Image out = optest::RunOp("MP_calcPixelOrnament", w, h, src, big, MP_OUTOFMEMORY);
        EXPECT_EQ(out, Image(src.size(), 7)) << fail;
        MP_SetAllocFailAt(0);
    }
}

}  // namespace

}  // namespace creative_generators_test
