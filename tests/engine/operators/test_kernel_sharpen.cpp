/*
 * Checks four sharpening drivers: multi-scale on luminance, multi-scale per channel, a fused one
 * that ends in a final mix, and a local one that weights neighbours by how alike their
 * surroundings are. Defaults fills a record for a driver, Drive runs it on a copy of the image,
 * and the tests compare the result with the source, another run or a reference. RefMultiScale,
 * which calls RefKernel, and RefLocal repeat the arithmetic in plain loops. The thread count,
 * abort flag, failing allocation and noise table are global state that outlives a single call.
 */
#include "engine/operators/enhance/mp_kernel_sharpen.h"
#include "engine/operators/mp_kernels.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_mask_services.h"

#include "tests/engine/operators/color_test_util.h"
#include "tests/engine/operators/operator_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace kernel_sharpen_test {

namespace {

using namespace optest;

// Lets one test loop over the drivers. layerRow is the parameter row whose second entry Defaults
// sets to 100; the sliders lie in the rows before it and the shapes in the row after it, 8 for the
// multi-scale drivers and 5 for the local one.
struct SKernelSharpenDriver
{
    const char* name;
    MP_KernelDriverFn* fn;
    int allocations;  // requests before the first pixel is written
    int layerRow;
};
const SKernelSharpenDriver kLum{"KernelSharpen", MP_calcPixelKernelSharpen, 5, 7};
const SKernelSharpenDriver kRGB{"KernelRGBSharpen", MP_calcPixelKernelRGBSharpen, 5, 7};
const SKernelSharpenDriver kFused{"SR_maskblend", MP_calcPixelKernelRGBSharpen_SR_maskblend, 5, 7};
const SKernelSharpenDriver kLocal{"LocalKernelSharpen", MP_calcPixelLocalKernelSharpen, 1, 4};
const SKernelSharpenDriver* const kKernelSharpenAll[] = {&kLum, &kRGB, &kFused, &kLocal};

// Catalogue defaults of the multi-scale drivers; the fused-result caller's
// settings for the fused driver; a small radius for the local one.
std::unique_ptr<MP_Params> Defaults(const SKernelSharpenDriver& d)
{
    auto p = colortest::Params();
    // The driver is recognised by its address, so d must refer to one of the constants above; a
    // copy of kLocal would get the multi-scale defaults.
    if (&d == &kLocal) {
        const float v[4] = {0.1f, 0.5f, 0.75f, 0.5f};
        for (int r = 0; r < 4; ++r)
            p->p[r][0] = v[r];
    } else if (&d == &kFused) {
        const float v[7] = {0.2f, 0.0f, 0.5f, 0.5f, 0.5f, 0.9f, 0.6f};
        for (int r = 0; r < 7; ++r)
            p->p[r][0] = v[r];
    } else {
        const float v[7] = {0.5f, 0.0f, 0.5f, 0.499f, 0.4975f, 0.75f, 0.5f};
        for (int r = 0; r < 7; ++r)
            p->p[r][0] = v[r];
    }
    p->p[d.layerRow][1] = 100.0f;
    return p;
}

// A defocused texture: detail at several scales.
Image Scene(int w, int h, uint32_t seed = 5)
{
    return fusiontest::BoxBlur(fusiontest::Noise(w, h, seed), w, h, 2);
}

// The record is copied because the driver takes a writable pointer. Out of place, the sevens in
// out reveal whether a failed run wrote pixels. The checks are EXPECT because ASSERT needs a
// function that returns void.
Image Drive(const SKernelSharpenDriver& d, int w, int h, const Image& src, const MP_Params& params, bool inPlace, int expect = 0)
{
    Image in = src;
    Image out(src.size(), 7);
    MP_Params p = params;
    unsigned short* dst = inPlace ? in.data() : out.data();
    EXPECT_EQ(d.fn(w, h, in.data(), dst, 6, 6, &p), expect) << d.name;
    if (!inPlace) {
        EXPECT_EQ(in, src) << d.name << ": source changed";
    }
    return inPlace ? in : out;
}

// Largest difference between two single channel values. b must have at least as many values as a.
int KernelSharpenMaxDiff(const Image& a, const Image& b)
{
    int m = 0;
    for (size_t i = 0; i < a.size(); ++i)
        m = std::max(m, std::abs(int(a[i]) - int(b[i])));
    return m;
}

// Sum of absolute horizontal steps of the first channel: edge contrast.
double Steepness(const Image& img, int w, int h)
{
    double s = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 1; x < w; ++x)
            s += std::abs(int(At(img, w, x, y)) - int(At(img, w, x - 1, y)));
    return s;
}

using KernelSharpen = OperatorTest;

}  // namespace

// ---- Radius series ------------------------------------------------------------------------

TEST_F(KernelSharpen, RadiusSeries)
{
    struct Case
    {
        float s0, s3, ps;
        std::vector<int> radii;
        int distinct;
    } cases[] = {
        {1.0f, 1.0f, 1.0f, {50, 40, 32, 25, 20, 16, 13, 10, 8, 6, 5, 4, 3, 2, 2, 1, 1}, 15},
        {0.5f, 0.499f, 1.0f, {25, 12, 6, 3, 1}, 5},
        {1.0f, 0.0f, 1.0f, {50, 10, 2}, 3},        // "Feinheit" 0 from 50
        {0.2f, 0.5f, 1.0f, {10, 5, 2}, 3},         // the fused-result caller
        {0.0f, 0.5f, 1.0f, {1}, 1},
        {0.2f, 0.5f, 0.1f, {1}, 1},                // preview factor below 0.102
    };
    for (const Case& c : cases) {
        // The first radius is 49 * s0 * ps + 1, and each further one is the last times 0.6 * s3 +
        // 0.2 while the product is at least 1.4. For s0 = 0.2 and s3 = 0.5 this gives 10.8, 5.4
        // and 2.7; the next, 1.35, ends the series.
        const MP_KernelSeries s = MP_calcKernelSeries(c.s0, c.s3, c.ps, 50);
        std::vector<int> radii;
        for (int i = 0; i < s.count; ++i)
            radii.push_back(static_cast<int>(s.radius[i]));
        EXPECT_EQ(radii, c.radii) << c.s0 << " " << c.s3;
        // Neighbouring radii can share an integer part: the first case has 17 radii, but 2 and 1
        // occur twice each, so 15 are distinct.
        EXPECT_EQ(s.distinct, c.distinct) << c.s0 << " " << c.s3;
    }
    const MP_KernelSeries s = MP_calcKernelSeries(0.5f, 0.499f, 1.0f, 50);
    const float exact[5] = {25.5f, 12.735f, 6.36f, 3.176f, 1.586f};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(s.radius[i], exact[i], 0.002f);
    const MP_KernelSeries fused = MP_calcKernelSeries(0.2f, 0.5f, 1.0f, 50);
    EXPECT_FLOAT_EQ(fused.radius[0], 10.8f);
    // The strength is shared out over the distinct levels: 15 * 0.5 / 3 = 2.5 for each.
    EXPECT_FLOAT_EQ(15.0f * 0.5f / float(fused.distinct), 2.5f);
}

TEST_F(KernelSharpen, LocalRadius)
{
    // The cases pin both ends: a preview factor of 3 gives no more than 16, and a factor of 0
    // still gives 1.
    struct Case
    {
        float s0, ps;
        int t;
    } cases[] = {{0.0f, 1.0f, 1}, {0.5f, 1.0f, 8}, {1.0f, 1.0f, 16}, {1.0f, 3.0f, 16}, {0.5f, 0.0f, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(MP_calcLocalKernelRadius(c.s0, c.ps), c.t) << c.s0 << " " << c.ps;
}

// ---- Neighbour-difference map ------------------------------------------------------------

TEST_F(KernelSharpen, NeighbourDifferenceOfFlatAndStep)
{
    const int w = 16, h = 8;
    // Starts at 1, so the zeros expected from a flat image must have been written by the call.
    std::vector<unsigned short> detail(size_t(w) * h, 1);
    std::vector<unsigned short> grey(size_t(w) * h, 4000);
    MP_MT_CalcGrey16NeighbourDifference(3, w, h, grey.data(), detail.data());
    EXPECT_EQ(detail, std::vector<unsigned short>(detail.size(), 0));
    // 61535 is the largest step that fits above 4000, as the sum is 65535.
    for (int s : {1, 3, 100, 20000, 61535}) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                grey[size_t(y) * w + x] = static_cast<unsigned short>(x < 8 ? 4000 : 4000 + s);
        MP_MT_CalcGrey16NeighbourDifference(4, w, h, grey.data(), detail.data());
        // A pixel beside the step has three of its eight neighbours across it, so the mean
        // difference is 3 * s / 8, cut to an integer. For s = 100 this is 37, which the square
        // root curve lifts to 1557; for s = 1 it is 0.
        const int k = 3 * s / 8;
        const int expect = static_cast<int>(std::sqrt(float(k) / 65535.0f) * 65535.0f);
        // The first and last rows are left out because they lack neighbours on one side.
        for (int y = 1; y < h - 1; ++y) {
            EXPECT_EQ(detail[size_t(y) * w + 7], expect) << s;
            EXPECT_EQ(detail[size_t(y) * w + 8], expect) << s;
            EXPECT_EQ(detail[size_t(y) * w + 3], 0) << s;
            EXPECT_EQ(detail[size_t(y) * w + 12], 0) << s;
        }
    }
}

// ---- Shared behaviour ---------------------------------------------------------------------

TEST_F(KernelSharpen, ThreadCountsGiveTheSameBytes)
{
    const int w = 70, h = 53;
    const Image src = Scene(w, h);
    for (const SKernelSharpenDriver* d : kKernelSharpenAll) {
        const auto p = Defaults(*d);
        MP_InitThreadCount(1);
        const Image one = Drive(*d, w, h, src, *p, true);
        // Without a visible change the comparisons below would also pass for a driver that does
        // nothing.
        EXPECT_GT(KernelSharpenMaxDiff(one, src), 0) << d->name;
        for (int threads : {3, 8}) {
            MP_InitThreadCount(threads);
            EXPECT_EQ(Drive(*d, w, h, src, *p, true), one) << d->name << " threads " << threads;
        }
    }
}

TEST_F(KernelSharpen, SharpensADefocusedImage)
{
    const int w = 80, h = 64;
    const Image src = Scene(w, h, 11);
    for (const SKernelSharpenDriver* d : kKernelSharpenAll) {
        const Image out = Drive(*d, w, h, src, *Defaults(*d), true);
        // More than 2 percent added to the summed steps counts as sharper; rounding alone should
        // not pass.
        EXPECT_GT(Steepness(out, w, h), 1.02 * Steepness(src, w, h)) << d->name;
    }
}

TEST_F(KernelSharpen, MissingMemoryOrAbortWritesNothing)
{
    const int w = 40, h = 30;
    const Image src = Scene(w, h);
    for (const SKernelSharpenDriver* d : kKernelSharpenAll) {
        const auto p = Defaults(*d);
        // The flag is global and would abort the following runs too, so it is cleared right after
        // the check.
        MP_UI_SetCalcAbort(1);
        EXPECT_EQ(Drive(*d, w, h, src, *p, false, MP_CALCABORTED), Image(src.size(), 7)) << d->name;
        MP_UI_SetCalcAbort(0);
        // Each request up to the driver's count fails in turn. The driver must then return -1 and
        // leave the sevens in the destination.
        for (int n = 1; n <= d->allocations; ++n) {
            MP_SetAllocFailAt(n);
            EXPECT_EQ(Drive(*d, w, h, src, *p, false, -1), Image(src.size(), 7)) << d->name << " request " << n;
            MP_SetAllocFailAt(0);
        }
        // No later request decides over pixels: a failure after the stores
        // changes nothing.
        const Image plain = Drive(*d, w, h, src, *p, false);
        MP_SetAllocFailAt(d->allocations + 1);
        EXPECT_EQ(Drive(*d, w, h, src, *p, false), plain) << d->name;
        MP_SetAllocFailAt(0);
    }
}

TEST_F(KernelSharpen, TinyImagesAndFullContrastCheckerboardStayDefined)
{
    // A side below 4 leaves no kernel; one-pixel full-contrast columns,
    // inverted every two rows, estimate entries of exactly 0 beside entries
    // in (0, 1), and a non-integer exponent cannot raise what lies below the
    // smallest. Dark pixels stay 0 and bright ones cannot lose.
    struct Case
    {
        int w, h;
        bool checker;
    } cases[] = {{3, 3, false}, {1, 9, false}, {2, 2, false}, {32, 24, true}};
    for (const Case& c : cases) {
        Image src = Scene(c.w, c.h);
        if (c.checker)
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x) {
                    // The value flips with each column and with every second row: row 0 starts
                    // with 0, 65535 and row 2 with 65535, 0.
                    const unsigned short v = ((x & 1) ^ ((y >> 1) & 1)) ? 65535 : 0;
                    SetPixel(src, c.w, x, y, v, v, v);
                }
        for (const SKernelSharpenDriver* d : {&kLum, &kRGB, &kFused}) {
            auto p = Defaults(*d);
            p->p[1][0] = 0.0005f;  // luminance estimate, exponent 2.9985
            for (bool inPlace : {true, false}) {
                const Image out = Drive(*d, c.w, c.h, src, *p, inPlace);
                // The final mix of the fused driver may round by one unit; the other two must
                // return the source exactly.
                EXPECT_LE(KernelSharpenMaxDiff(out, src), d == &kFused ? 1 : 0) << d->name << " " << c.w << "x" << c.h;
            }
        }
    }
}

TEST_F(KernelSharpen, InPlaceAndOutOfPlace)
{
    // Out of place every level starts again from the source, so only one
    // level gives the same result both ways.
    const int w = 64, h = 48;
    const Image src = Scene(w, h, 21);
    for (const SKernelSharpenDriver* d : {&kLum, &kRGB}) {
        auto p = Defaults(*d);
        EXPECT_NE(Drive(*d, w, h, src, *p, true), Drive(*d, w, h, src, *p, false)) << d->name;
        p->p[0][0] = 0.1021f;  // the single radius 5 (then 1.2)
        // At 0 the factor between radii is 0.2, so the second radius falls to about 1.2, below the
        // limit of 1.4, and the series ends after one level.
        p->p[3][0] = 0.0f;
        EXPECT_EQ(Drive(*d, w, h, src, *p, true), Drive(*d, w, h, src, *p, false)) << d->name;
    }
}

TEST_F(KernelSharpen, StrengthZeroLeavesPixels)
{
    const int w = 48, h = 40;
    const Image src = Scene(w, h, 3);
    for (const SKernelSharpenDriver* d : {&kLum, &kRGB, &kLocal}) {
        auto p = Defaults(*d);
        // Strength is row 1 for the local driver and row 2 for the multi-scale ones. At 0 the gain
        // comes out as 1, and the multi-scale drivers are allowed one unit of rounding.
        p->p[d == &kLocal ? 1 : 2][0] = 0.0f;
        EXPECT_LE(KernelSharpenMaxDiff(Drive(*d, w, h, src, *p, false), src), d == &kLocal ? 0 : 1) << d->name;
    }
}

// ---- Noise-weight table -------------------------------------------------------------------

TEST_F(KernelSharpen, NoiseTableIsRebuiltOnlyForAnotherWeight)
{
    const int w = 32, h = 24;
    const Image src = Scene(w, h);
    auto fused = Defaults(kFused);
    auto rgb = Defaults(kRGB);
    rgb->p[6][0] = 0.25f;
    // Leaves the shared table at weight 0.25, so the count taken next does not depend on the tests
    // that ran before.
    Drive(kRGB, w, h, src, *rgb, true);
    EXPECT_FLOAT_EQ(MP_GetKernelNoiseValue(), 0.25f);
    const int start = MP_GetKernelNoiseBuildCount();
    Drive(kFused, w, h, src, *fused, true);
    Drive(kFused, w, h, src, *fused, true);
    EXPECT_EQ(MP_GetKernelNoiseBuildCount(), start + 1);
    EXPECT_FLOAT_EQ(MP_GetKernelNoiseValue(), 0.6f);
    // The table runs from 1 - weight at index 0 to 1 at index 65535, so a weight of 0.6 starts at
    // 0.4.
    EXPECT_FLOAT_EQ(MP_GetKernelNoiseTable()[65535], 1.0f);
    EXPECT_FLOAT_EQ(MP_GetKernelNoiseTable()[0], 0.4f);
    // Going back to 0.25 and then to 0.6 costs one build each, since just one weight is held at a
    // time. With the build above that makes three.
    Drive(kRGB, w, h, src, *rgb, true);
    Drive(kFused, w, h, src, *fused, true);
    EXPECT_EQ(MP_GetKernelNoiseBuildCount(), start + 3);
    EXPECT_FLOAT_EQ(MP_GetKernelNoiseTable()[0], 0.4f);
}

// ---- Fused result ---------------------------------------------------------------------------

TEST_F(KernelSharpen, FusedSmallPreviewRunsOnlyTheFinalMix)
{
    const int w = 64, h = 48;
    const Image src = Scene(w, h, 8);
    auto p = Defaults(kFused);
    EXPECT_GT(KernelSharpenMaxDiff(Drive(kFused, w, h, src, *p, true), src), 200);
    // The first radius is now 49 * 0.2 * 0.1 + 1 = 1.98, below 2, and the sharpening levels drop
    // out. The one unit allowed is the rounding of the final mix.
    p->previewscalingfactor = 0.1f;
    EXPECT_LE(KernelSharpenMaxDiff(Drive(kFused, w, h, src, *p, true), src), 1);
}

TEST_F(KernelSharpen, FusedMidtonePathIgnoresShapes)
{
    // A subtracting shape over the whole image leaves opacity 0.5 everywhere:
    // every pixel is still sharpened, and only a final stage that reads the
    // shapes can tell.
    const int w = 64, h = 48;
    const Image src = Scene(w, h, 4);
    auto p = Defaults(kFused);
    p->p[7][0] = 33.0f;
    const Image plain = Drive(kFused, w, h, src, *p, true);
    auto shaped = std::make_unique<MP_Params>(*p);
    const float set[8] = {2, 5.0f, 5.0f, 1, 0.5f, 0.5f, 0.5f, 0.5f};
    // Fills the first eight entries of row 8, the shape row of the fused driver.
    std::memcpy(&shaped->p[8][0], set, sizeof set);
    EXPECT_EQ(Drive(kFused, w, h, src, *shaped, true), plain);
    // At 100 the two records gave the same bytes; at 99 the shape must show. Both records get the
    // new value so that the shape stays their one difference.
    shaped->p[7][1] = 99.0f;
    p->p[7][1] = 99.0f;
    EXPECT_GT(KernelSharpenMaxDiff(Drive(kFused, w, h, src, *shaped, true), Drive(kFused, w, h, src, *p, true)), 20);
}

// ---- Local kernel sharpen -------------------------------------------------------------------

TEST_F(KernelSharpen, LocalFlatImageStaysWithinOneUnit)
{
    const int w = 20, h = 14;
    // Small values matter because the neighbour mean is divided by v * W_ + 1. In RefLocal's
    // formula, a flat 1 with eight equal neighbours gives a ratio of 8 / 9 and a gain of about
    // 1.11, which is cut back to 1.
    for (unsigned short v : {0, 1, 1000, 40000, 65535}) {
        const Image src = Grey(w, h, v);
        for (float radius : {0.0f, 0.3f}) {
            auto p = Defaults(kLocal);
            p->p[0][0] = radius;
            p->p[1][0] = 1.0f;
            EXPECT_LE(KernelSharpenMaxDiff(Drive(kLocal, w, h, src, *p, true), src), 1) << v;
        }
    }
    // A lone pixel has no neighbour to sharpen against.
    const Image one = fusiontest::Flat(1, 1, 300, 30000, 65000);
    EXPECT_EQ(Drive(kLocal, 1, 1, one, *Defaults(kLocal), false), one);
}

TEST_F(KernelSharpen, ShapesRestorePixelsOutsideThem)
{
    const int w = 60, h = 44;
    const Image src = Scene(w, h, 6);
    for (const SKernelSharpenDriver* d : kKernelSharpenAll) {
        auto p = Defaults(*d);
        AddCentreShape(p.get(), d == &kLocal ? 5 : 8);
        const Image out = Drive(*d, w, h, src, *p, true);
        // The fused driver mixes the kept pixel with itself by the detail.
        const int slack = d == &kFused ? 1 : 0;
        const Image kept = RoundTrip(src);
        // Two opposite corners, both outside the centre shape. The last check of the loop makes
        // sure that the driver did change other pixels, as kept corners alone would prove nothing.
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(At(out, w, 0, 0, c), At(kept, w, 0, 0, c), slack) << d->name;
            EXPECT_NEAR(At(out, w, w - 1, h - 1, c), At(kept, w, w - 1, h - 1, c), slack) << d->name;
        }
        EXPECT_GT(KernelSharpenMaxDiff(out, src), 100) << d->name;
    }
}

// ---- Formula references ---------------------------------------------------------------------
// Straight forms of the drivers' formulas on the noise-free path (noise 0 makes
// every noise weight 1), in single precision like the drivers, for small
// images: the estimate grid, the kernel shaping, the level chain and the
// per-pixel gains must give the drivers' bytes.

namespace {

// Three squarings give the 8th power and the last product the 16th. It is spelled out as products
// because std::pow may round differently, and the comparison is exact.
float Pow16f(float v)
{
    v *= v;
    v *= v;
    v *= v;
    return v * v;
}

// Estimated and shaped integer kernel of half-size w, [dy + w][dx + w], from
// the plane; divide: the radial window divides by 2w^2 instead of
// multiplying by its reciprocal. kept: entries at or above the threshold.
std::vector<int> RefKernel(const std::vector<int>& L, int W, int H, int w, float gamma, float keep, bool divide,
                           int& kept)
{
    // s is the sampling step, 1 while the shorter side is below 186. The grid keeps a margin so
    // that a shifted sample stays inside: for H = 36 and w = 3, fy is 14 and ny is 29, so Y runs
    // from 4 to 32 and Y + dy ends at row 35.
    const int n = 2 * w + 1, s = std::max(1, std::min(W, H) / 93);
    const int fy = H / 2 - w - 1, fx = W / 2 - w - 1;
    const int ny = fy < 0 ? 0 : 2 * fy / s + 1, nx = fx < 0 ? 0 : 2 * fx / s + 1;
    // An empty grid has no samples; the lower limit keeps the division by N defined.
    const float N = std::max(0.001f, float(nx) * float(ny));
    std::vector<float> k(size_t(n) * n);
    for (int dy = -w; dy <= w; ++dy)
        for (int dx = -w; dx <= w; ++dx) {
            float sum = 0.0f;
            for (int j = 0; j < ny; ++j)
                for (int i = 0; i < nx; ++i) {
                    const int X = w + 1 + i * s, Y = w + 1 + j * s;
                    const float d = float(L[size_t(Y + dy) * W + X + dx] - L[size_t(Y) * W + X]) * MP_INV65535;
                    sum += d * d;
                }
            // An entry is 1 minus the root mean square difference between the samples and their
            // neighbours at this offset, so offsets that look alike come near 1. The centre is 1
            // by definition.
            k[size_t(dy + w) * n + dx + w] = dx == 0 && dy == 0 ? 1.0f : 1.0f - std::sqrt(sum / N);
        }
    float lo = 1.0f, hi = 0.0f;
    for (float v : k) {
        // lo takes the smallest positive entry. Entries at or below 0 then scale to less than 0
        // and are set to 0 below, because std::pow gives NaN for a negative base with a fractional
        // exponent.
        if (v > 0.0f && v < lo)
            lo = v;
        hi = std::max(hi, v);
    }
    // On a flat plane every entry is 1, so the span is 0 and 1 takes its place. All entries then
    // become 0, kept ends at 0 and RefMultiScale skips the level.
    const float range = hi - lo > 0.0f ? hi - lo : 1.0f;
    const float q = 1.0f / (2.0f * float(w) * float(w));
    for (int dy = -w; dy <= w; ++dy)
        for (int dx = -w; dx <= w; ++dx) {
            float& v = k[size_t(dy + w) * n + dx + w];
            const float b = (v - lo) / range;
            v = b > 0.0f ? std::pow(b, gamma) : 0.0f;
            const float P = divide ? float(dx * dx + dy * dy) / float(2 * w * w) : float(dx * dx + dy * dy) * q;
            // The window is 1 at the centre, 0.75 at (w, 0), where P is 0.5, and 0 in the corners,
            // where P is 1.
            v *= 1.0f - P * P;
        }
    float F = 1.0f;
    // The threshold drops by 5 percent a step until a large enough share of the entries reaches
    // it. With w = 3 and keep = 0.148, 7 of 49 are too few and 8 are enough. The limit of 200
    // steps ends the search when too few entries are positive.
    for (int rep = 0; rep < 200; ++rep) {
        F *= 0.95f;
        int count = 0;
        for (float v : k)
            count += v >= F;
        if (float(count) / float(n * n) >= keep)
            break;
    }
    kept = 0;
    float gm = 0.0f;
    for (int dy = 0; dy < n; ++dy) {
        float rs = 0.0f;
        for (int dx = 0; dx < n; ++dx) {
            float& v = k[size_t(dy) * n + dx];
            v = v < F ? 0.0f : v;
            // F is above 0, so the entries just set to 0 are not counted.
            kept += v >= F;
            rs += v * 255.0f;
        }
        gm = std::max(gm, rs);
    }
    // Scaling is meant for row sums above the cap. With w = 3 a row holds at most 7 * 255 = 1785
    // against a cap of 65530, so the entries pass unscaled and are cut to integers from 0 to 255.
    const float cap = float(65535 - (2 * w - 1));
    std::vector<int> ik(k.size());
    for (size_t i = 0; i < k.size(); ++i)
        ik[i] = int((gm > cap ? k[i] * (cap / gm) : k[i]) * 255.0f);
    return ik;
}

// KernelSharpen (perChannel false) or KernelRGBSharpen in place at sliders s
// with noise 0 and the luminance estimate (Typ 0).
Image RefMultiScale(bool perChannel, const Image& src, int W, int H, const float s[7], const MP_Params& p)
{
    std::vector<float> series{49.0f * s[0] * p.previewscalingfactor + 1.0f};
    const float e = s[3] * 0.6f + 0.2f;
    while (series.back() * e >= 1.4f)
        series.push_back(series.back() * e);
    int D = 0, last = -1;
    for (float u : series) {
        // Counts a level when its integer radius differs from the one before, matching the skip in
        // the loop below, so that S divides the strength by the same number of levels.
        D += int(u) >= 1 && int(u) != last;
        last = int(u);
    }
    const float S = 15.0f * s[2] / float(D), A = s[5];
    const float gamma = ((1.0f - s[1]) * 3.0f + 1.0f) * 0.5f + 1.0f, keep = s[4] * s[4] * 0.2f + 0.05f;
    const int kr = int(p.lumr * 16384.0f), kg = int(p.lumg * 16384.0f), kb = int(p.lumb * 16384.0f);
    Image img = src;
    for (int c = 0; c < (perChannel ? 3 : 1); ++c) {
        // The series starts over for each channel, so the first radius must not be taken for a
        // repeat.
        last = -1;
        for (float u : series) {
            const int r = int(u);
            if (r == last)
                continue;
            last = r;
            // The half-size is held to a quarter of either side. A side below 4 gives 0, a kernel
            // of the centre alone, and kept <= 1 then skips the level.
            const int w = std::min({r, W / 4, H / 4});
            // L is read from img as the previous level left it and before this level writes, so
            // each pixel is weighed against unchanged neighbours.
            std::vector<int> L(size_t(W) * H);
            for (size_t i = 0; i < L.size(); ++i)
                L[i] = perChannel ? img[3 * i + c]
                                  : (kr * img[3 * i] + kg * img[3 * i + 1] + kb * img[3 * i + 2]) >> 14;
            int kept = 0;
            const std::vector<int> k = RefKernel(L, W, H, w, gamma, keep, !perChannel, kept);
            if (kept <= 1)
                continue;
            const Image in = img;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    uint32_t C = 0;
                    int M = 0;
                    for (int dy = -w; dy <= w; ++dy)
                        for (int dx = -w; dx <= w; ++dx) {
                            // Weights that fall outside the image are left out of both C and M, so
                            // C / M stays a true mean at the border.
                            const int wt = k[size_t(dy + w) * (2 * w + 1) + dx + w];
                            if (wt > 0 && y + dy >= 0 && y + dy < H && x + dx >= 0 && x + dx < W) {
                                C += uint32_t(wt) * uint32_t(L[size_t(y + dy) * W + x + dx]);
                                M += wt;
                            }
                        }
                    const float V = float(L[size_t(y) * W + x]);
                    // The gain exceeds 1 where a pixel is brighter than its weighted mean. With V
                    // = 9999, a mean of 9000 and S = 1.5 the ratio is 0.9 and g is 1.15. The
                    // factor 1 and the added 0 are the noise weight of 1.
                    const float g = (1.0f - (float(C) / (float(M) * (V + 1.0f)) - 1.0f) * S) * 1.0f + 0.0f;
                    // Large changes are held back. In the same example the change is 0.15 * 9999 /
                    // 65535 = 0.023, and 0.977 to the 16th power is 0.69; with A = 0.6, a is 0.81
                    // and the gain falls to 1.12. With A = 0 the gain is g, unless that is
                    // negative.
                    const float a = Pow16f(1.0f - std::fabs(V * MP_INV65535 * (g - 1.0f))) * A + (1.0f - A);
                    const float gain = std::max(0.0f, g * a + (1.0f - a));
                    for (int ch = perChannel ? c : 0; ch <= (perChannel ? c : 2); ++ch) {
                        // The gain is never negative, so just the upper end needs a limit, and the
                        // fraction is cut off.
                        const float v = float(in[(size_t(y) * W + x) * 3 + ch]) * gain;
                        img[(size_t(y) * W + x) * 3 + ch] = v < 65535.0f ? static_cast<unsigned short>(int(v)) : 65535;
                    }
                }
        }
    }
    return img;
}

// Noise shaken by a horizontal line of 2r + 1 pixels, edges clamped.
Image Shaken(int w, int h, uint32_t seed, int r)
{
    const Image n = fusiontest::Noise(w, h, seed);
    Image out(n.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                int s = 0;
                // r = 2 averages five pixels along the row, and the clamp repeats the border pixel
                // where the line runs out.
                for (int d = -r; d <= r; ++d)
                    s += n[(size_t(y) * w + std::clamp(x + d, 0, w - 1)) * 3 + c];
                out[(size_t(y) * w + x) * 3 + c] = static_cast<unsigned short>(s / (2 * r + 1));
            }
    return out;
}

// LocalKernelSharpen at radius t, strength S, artefact amount A and noise 0.
Image RefLocal(const Image& I, int W, int H, int t, float S, float A)
{
    Image out = I;
    const int r = std::max(1, t);
    auto px = [&](int x, int y, int c) { return float(I[(size_t(y) * W + x) * 3 + c]); };
    auto inside = [&](int x, int y) { return x >= 0 && x < W && y >= 0 && y < H; };
    std::vector<float> wt;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Pixels of a 2 x 2 block share the weights of its upper left pixel: (5, 3) uses those
            // of (4, 2).
            const int bx = x & ~1, by = y & ~1;
            wt.assign(size_t(2 * t + 1) * (2 * t + 1) * 3, 0.0f);
            for (int dy = -t; dy <= t; ++dy)
                for (int dx = -t; dx <= t; ++dx) {
                    // An offset that leaves the image from the block's corner keeps weight 0 even
                    // where it is inside for the pixel itself: at x = 1, dx = -1 is skipped
                    // because bx is 0.
                    if ((dx == 0 && dy == 0) || !inside(bx + dx, by + dy))
                        continue;
                    for (int c = 0; c < 3; ++c) {
                        float D = 0.0f;
                        int cnt = 0;
                        for (int py = -r; py <= r; ++py)
                            for (int qx = -r; qx <= r; ++qx)
                                if (inside(bx + qx, by + py) && inside(bx + dx + qx, by + dy + py)) {
                                    const float d = px(bx + qx, by + py, c) - px(bx + dx + qx, by + dy + py, c);
                                    D += d * d;
                                    ++cnt;
                                }
                        // 2.3283775e-10 is 1 / 65535^2, so the mean squared difference falls
                        // between 0 and 1 and identical patches get weight 1. Pairs with a pixel
                        // outside count in neither D nor cnt.
                        wt[(size_t(dy + t) * (2 * t + 1) + dx + t) * 3 + c] =
                            Pow16f(1.0f - D * 2.3283775e-10f / float(std::max(1, cnt)));
                    }
                }
            for (int c = 0; c < 3; ++c) {
                float sum = 0.0f, W_ = 0.0f;
                for (int dy = -t; dy <= t; ++dy)
                    for (int dx = -t; dx <= t; ++dx)
                        if (!(dx == 0 && dy == 0) && inside(x + dx, y + dy)) {
                            // The position is tested again from (x, y), since the weight belongs
                            // to the corner: in an image 18 wide, x = 17 has bx = 16, where dx = 1
                            // is inside although x + 1 is not.
                            const float w = wt[(size_t(dy + t) * (2 * t + 1) + dx + t) * 3 + c];
                            sum += w * px(x + dx, y + dy, c);
                            W_ += w;
                        }
                const float v = px(x, y, c);
                // The added 1 keeps the division defined when v or W_ is 0. Where neighbours are
                // much brighter g can turn negative, which is why the result is limited at 0 as
                // well as at 65535.
                const float g = (1.0f - (sum / (v * W_ + 1.0f) - 1.0f) * S) * 1.0f + 0.0f;
                const float a = Pow16f(1.0f - std::fabs((g - 1.0f) * v * MP_INV65535)) * A + (1.0f - A);
                const float o = (g * a + (1.0f - a)) * v;
                out[(size_t(y) * W + x) * 3 + c] =
                    o > 0.0f ? (o < 65535.0f ? static_cast<unsigned short>(int(o)) : 65535) : 0;
            }
        }
    return out;
}

}  // namespace

TEST_F(KernelSharpen, MultiScaleDriversFollowTheFormulas)
{
    struct Case
    {
        int w, h;
        uint32_t seed;
        // Entries 0 and 3 shape the radius series, 2 is the strength, 4 the share of entries kept
        // and 5 the amount A. The second case starts at 49 * 0.1 + 1 = 5.9 and halves to 2.95 and
        // 1.475, which gives the levels 5, 2 and 1.
        float s[7];  // noise (row 6) 0, Typ (row 1) 0
    };
    // One level of half-size 3; levels 5, 2 and 1 chained in place; 8 and 2
    // with every entry kept that passes.
    const Case cases[] = {{44, 36, 3, {0.05f, 0.0f, 0.3f, 0.0f, 0.7f, 0.6f, 0.0f}},
                          {44, 36, 4, {0.1f, 0.0f, 0.3f, 0.5f, 0.7f, 0.6f, 0.0f}},
                          {45, 37, 9, {0.15f, 0.0f, 0.5f, 0.2f, 1.0f, 0.0f, 0.0f}}};
    for (const Case& k : cases) {
        // A horizontal shake: a kernel applied on its side gives other bytes.
        const Image src = Shaken(k.w, k.h, k.seed, 2);
        auto p = colortest::Params();
        for (int r = 0; r < 7; ++r)
            p->p[r][0] = k.s[r];
        p->p[7][1] = 100.0f;
        for (bool perChannel : {false, true}) {
            // Runs in place, because RefMultiScale feeds each level with the result of the level
            // before.
            const Image out = Drive(perChannel ? kRGB : kLum, k.w, k.h, src, *p, true);
            EXPECT_GT(KernelSharpenMaxDiff(out, src), 0) << k.seed;
            EXPECT_EQ(KernelSharpenMaxDiff(out, RefMultiScale(perChannel, src, k.w, k.h, k.s, *p)), 0)
                << k.seed << " " << perChannel;
        }
    }
}

TEST_F(KernelSharpen, LocalFollowsTheFormulas)
{
    struct Case
    {
        int w, h;
        uint32_t seed;
        float radius, strength, artefact;
    };
    // Radius 1 and 2 (t = 2), odd sizes; seed 2 needs the weights' order of rounding.
    const Case cases[] = {
        {18, 16, 1, 0.0f, 0.8f, 0.6f}, {18, 16, 2, 0.07f, 1.0f, 0.0f}, {17, 15, 3, 0.07f, 1.0f, 0.5f}};
    for (const Case& k : cases) {
        const Image src = Scene(k.w, k.h, k.seed);
        auto p = colortest::Params();
        // The last entry is the noise slider, held at 0 because RefLocal has no noise weight.
        const float s[4] = {k.radius, k.strength, k.artefact, 0.0f};
        for (int r = 0; r < 4; ++r)
            p->p[r][0] = s[r];
        p->p[4][1] = 100.0f;
        // The reference takes t from MP_calcLocalKernelRadius, so this test covers the filter
        // itself while LocalRadius covers the mapping from slider to radius.
        const int t = MP_calcLocalKernelRadius(k.radius, 1.0f);
        const Image out = Drive(kLocal, k.w, k.h, src, *p, true);
        EXPECT_GT(KernelSharpenMaxDiff(out, src), 0) << k.seed;
        EXPECT_EQ(KernelSharpenMaxDiff(out, RefLocal(src, k.w, k.h, t, k.strength, k.artefact)), 0) << k.seed;
    }
}

}  // namespace kernel_sharpen_test
