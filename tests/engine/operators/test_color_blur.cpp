// Luminance contrast, Gaussian and colour smoothing, vignetting correction,
// aura, chromatic zoom, directional, linear and radial blurs.
#include "engine/operators/color/mp_color_blur.h"

#include "engine/imaging/mp_blur.h"

#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"
#include "tests/engine/fusion/fusion_test_util.h"
#include "tests/engine/operators/color_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace color_blur_test {

namespace {

using colortest::Image;
using colortest::Params;
using colortest::RunInPlace;
using colortest::RunOp;

// Mask curve row: y at every point.
void ColorBlurSetMask(MP_Params* p, int row, float y)
{
    // The row holds the curve as six (x, y) pairs in columns 0 to 11, with x evenly spaced from 0
    // to 1. A flat y of 1 lets the effect act in full, and a flat y of 0 leaves the source
    // standing.
    const float x[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    for (int i = 0; i < 6; ++i) {
        p->p[row][2 * i] = x[i];
        p->p[row][2 * i + 1] = y;
    }
}

// A shape over the middle of the image (corners outside).
void SetCentreShape(MP_Params* p, int row)
{
    // Overwrites columns 0 to 7 of the row and leaves the rest as they were. The aura test passes
    // row 4, the row after the one that holds the aura's opacity (3).
    const float set[8] = {1, 0.3f, 0.3f, 1, 0.5f, 1, 0.5f, 0.5f};
    std::memcpy(&p->p[row][0], set, sizeof set);
}

// The end points are fractions of the image size, so a length in pixels is divided by w or h
// first: on a 30 wide image, x from 0.1 to 0.1 + 7 / 30 spans 7 pixels.
void SetLine(MP_Params* p, int row, float x1, float y1, float x2, float y2)
{
    p->p[row][0] = x1;
    p->p[row][1] = y1;
    p->p[row][2] = x2;
    p->p[row][3] = y2;
}

// The float round trip of the frame's workers.
Image RoundTrip(const Image& src)
{
    // Operators that have nothing to do still load each value as a float and store it again.
    // Comparing with this image instead of the source lets those tests demand exact equality,
    // whatever rounding MP_UnitStore applies.
    Image out(src.size());
    for (size_t i = 0; i < src.size(); ++i)
        out[i] = MP_UnitStore(float(src[i]) * MP_INV65535);
    return out;
}

// Largest difference of a single channel value, in 16-bit steps. The loop runs over the length of
// a, so b must be at least as long; two empty images give 0.
int ColorBlurMaxDiff(const Image& a, const Image& b)
{
    int d = 0;
    for (size_t i = 0; i < a.size(); ++i)
        d = std::max(d, std::abs(int(a[i]) - int(b[i])));
    return d;
}

// Grey ramp along x: value lo .. hi over the row, same on every row.
Image GreyRampX(int w, int h, int lo, int hi)
{
    // Integer arithmetic, so each step truncates: with lo 16384, hi 49151 and w 16, column 8 gets
    // 16384 + 32767 * 8 / 15 = 33859. The max(1, w - 1) keeps a one-column image from dividing by
    // zero; it then holds lo.
    Image img(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto v = static_cast<unsigned short>(lo + (hi - lo) * x / std::max(1, w - 1));
            for (int c = 0; c < 3; ++c)
                img[(size_t(y) * w + x) * 3 + c] = v;
        }
    return img;
}

// Channel c is 0 for red, 1 for green and 2 for blue. There is no bounds check, so x, y and w must
// fit the image.
unsigned short At(const Image& img, int w, int x, int y, int c)
{
    return img[(size_t(y) * w + x) * 3 + c];
}

// The hook gets no context argument, so the values collect at namespace scope. The lock guards the
// push_back against reports from several worker threads; Progress reads the list without it, after
// the run has returned and the hook is gone.
std::mutex g_progressMutex;
std::vector<float> g_progress;

void RecordProgress(int, float fraction)
{
    std::lock_guard<std::mutex> lock(g_progressMutex);
    g_progress.push_back(fraction);
}

// Fixture for all tests of the file. The tests change state that outlives them, such as the thread
// count, the panorama mode and the allocation failure counter, so each one starts with 8 threads
// and an empty progress list, and TearDown calls the engine reset.
class ColorBlur : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite, not before each one.
    static void SetUpTestSuite() { MP_UI_Init(nullptr, 8, 800, 600); }
    void SetUp() override
    {
        MP_InitThreadCount(8);
        g_progress.clear();
    }
    void TearDown() override { colortest::ResetEngineState(); }

    // Progress values of one run (step 3, offset 0, scale 1).
    std::vector<float> Progress(const char* name, const Image& src, int w, int h, MP_Params* p, int expect = 0)
    {
        // The hook appends, so values of an earlier run would shift the indices the callers check.
        g_progress.clear();
        // The hook is installed for this one run only. Taking it out again before returning keeps
        // later RunOp calls of the same test from adding values.
        MP_SetProgressHook(RecordProgress);
        Image out(src.size(), 7);
        Image in = src;
        EXPECT_EQ(MP_ExecuteKernelCPU(name, w, h, in.data(), out.data(), 6, 6, p, 3, 0.0f, 1.0f), expect);
        MP_SetProgressHook(nullptr);
        return g_progress;
    }
};

}  // namespace

// ---- Gaussian and colour smoothing ------------------------------------------------------

TEST_F(ColorBlur, GaussRadiusFollowsTheShorterSide)
{
    // One size and slider value with the radius expected for it.
    struct SCase
    {
        int w, h;
        float p;
        int r;
    };
    // Swapping width and height keeps 96, so only the shorter side counts. The slider does not act
    // linearly: 0.1 gives 96 and 1.0 gives 1920, twenty times as much. The two small images pin
    // the cut to whole numbers, 3 and 7 for a shorter side of 50 and 100.
    const SCase cases[] = {{6000, 4000, 0.1f, 96}, {4000, 6000, 0.1f, 96}, {6000, 4000, 0.0f, 0},
                           {6000, 4000, 1.0f, 1920}, {100, 50, 0.25f, 3}, {100, 100, 0.25f, 7}};
    for (const SCase& c : cases)
        EXPECT_EQ(MP_GaussSmoothRadius(c.w, c.h, c.p), c.r) << c.w << "x" << c.h << " p " << c.p;
}

TEST_F(ColorBlur, GaussBelowRadiusFourLeavesTheImageAndAboveBlursIt)
{
    const int w = 100, h = 50;
    const Image src = fusiontest::Noise(w, h, 3);
    auto p = Params();
    // Row 1 holds this operator's opacity, in percent, in column 1. The other operators keep it in
    // the same column of a row of their own.
    p->p[1][1] = 100.0f;
    p->p[0][0] = 0.25f;  // r = 3: every pass radius 0
    // Compared with src itself and not with RoundTrip(src). The total radius is shared among four
    // passes, 3 / 4 = 0 in whole numbers, and the bytes must then come back unaltered.
    EXPECT_EQ(RunOp("MP_calcPixelGaussSmooth", src, w, h, p.get()), src);
    p->p[0][0] = 0.4f;  // r = 14: a box of radius 3 four times
    const Image blurred = RunOp("MP_calcPixelGaussSmooth", src, w, h, p.get());
    Image expect(src.size());
    // The reference comes from the shared blur with the same radius and four passes, so the
    // operator must match it byte for byte at full opacity. ASSERT stops the test if the reference
    // itself could not be made.
    ASSERT_EQ(MP_MT_BlurRGB48Buffer(MP_GaussSmoothRadius(w, h, 0.4f), 4, w, h, src.data(), expect.data(), 6, 6), 0);
    EXPECT_EQ(blurred, expect);
    // Shows that the blur really moved the image; without this, the equality above would also hold
    // for two runs that did nothing.
    EXPECT_GT(ColorBlurMaxDiff(blurred, src), 10000);
    // Opacity 0: the full worker gives back the source (round trip).
    p->p[1][1] = 0.0f;
    EXPECT_EQ(RunOp("MP_calcPixelGaussSmooth", src, w, h, p.get()), RoundTrip(src));
}

TEST_F(ColorBlur, ColourSmoothingKeepsGreyAndTheLightnessEdge)
{
    const int w = 60, h = 40;
    // A vertical lightness edge in grey: the image stays as it is.
    Image grey = fusiontest::Flat(w, h, 10000, 10000, 10000);
    // Columns from 30 on become 50000 and the ones left of it stay at 10000.
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                grey[(size_t(y) * w + x) * 3 + c] = 50000;
    auto p = Params();
    p->p[1][1] = 100.0f;
    p->p[0][0] = 0.5f;
    // Grey has no saturation to spread, so even right at the edge the result may differ from the
    // source by one step at most.
    EXPECT_LE(ColorBlurMaxDiff(RunOp("MP_calcPixelGaussSaturationSmooth", grey, w, h, p.get()), grey), 1);
    // A red half beside a dark blue half: the hue mixes across, the lightness edge stays.
    Image colour = fusiontest::Flat(w, h, 40000, 10000, 10000);
    // The left half stays (40000, 10000, 10000), the right becomes (2000, 2000, 8000). With HSL
    // lightness as (max + min) / 2 that is 25000 / 65535 = 0.381 against 5000 / 65535 = 0.076, a
    // clear step for the lightness checks below.
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x) {
            unsigned short* px = &colour[(size_t(y) * w + x) * 3];
            px[0] = 2000;
            px[1] = 2000;
            px[2] = 8000;
        }
    const Image out = RunOp("MP_calcPixelGaussSaturationSmooth", colour, w, h, p.get());
    // Lightness of the pixel in column x on the middle row. Rows are alike in this image, so one
    // row stands for them.
    auto lightness = [&](const Image& img, int x) {
        float hh, s, l;
        MP_RGBtoHSL(At(img, w, x, h / 2, 0) * MP_INV65535, At(img, w, x, h / 2, 1) * MP_INV65535,
                    At(img, w, x, h / 2, 2) * MP_INV65535, &hh, &s, &l);
        return l;
    };
    // Columns 29 and 30 are the two sides of the edge, where a blur of the lightness would show
    // most.
    for (int x : {w / 2 - 1, w / 2})
        EXPECT_NEAR(lightness(out, x), lightness(colour, x), 2e-4f) << x;
    // The blue value must have changed, otherwise an operator that merely copies would pass the
    // lightness checks.
    EXPECT_NE(At(out, w, w / 2 - 1, h / 2, 2), At(colour, w, w / 2 - 1, h / 2, 2));
    // The plain copy blur would have smeared the edge itself.
    const Image smooth = RunOp("MP_calcPixelGaussSmooth", colour, w, h, p.get());
    EXPECT_GT(std::fabs(lightness(smooth, w / 2 - 1) - lightness(colour, w / 2 - 1)), 0.02f);
}

// ---- Vignetting -------------------------------------------------------------------------

TEST_F(ColorBlur, VignettingIterationsAndProgress)
{
    const int w = 40, h = 30;
    const Image src = fusiontest::Noise(w, h, 9);
    // A slider value and the number of iterations it must lead to.
    struct SCase
    {
        float slider;
        int n;
    };
    // The count is int(8 * slider + 4.0001): 0 gives 4, 0.251 gives int(6.0081) = 6 and 1 gives
    // 12.
    for (const SCase& c : {SCase{0.0f, 4}, SCase{0.251f, 6}, SCase{1.0f, 12}}) {
        auto p = Params();
        p->p[0][0] = 0.5f;
        p->p[1][0] = c.slider;
        p->p[2][1] = 100.0f;
        const std::vector<float> got = Progress("MP_calcPixelReduceVignette", src, w, h, p.get());
        // Two reports per iteration and two at the end, so 10 values for 4 iterations. ASSERT is
        // needed because the loop below indexes the list without checking its length.
        ASSERT_EQ(int(got.size()), 2 * c.n + 2) << c.slider;
        const float n = float(c.n);
        // Each iteration reports once at its middle and once near its end. For n = 4 and i = 1 the
        // start is 0.95 / 4 = 0.2375, and the two values are 0.125 + 0.2375 = 0.3625 and 0.2475 +
        // 0.2375 = 0.485.
        for (int i = 0; i < c.n; ++i) {
            EXPECT_FLOAT_EQ(got[size_t(2 * i)], 0.5f / n + 0.95f * float(i) / n);
            EXPECT_FLOAT_EQ(got[size_t(2 * i + 1)], 0.99f / n + 0.95f * float(i) / n);
        }
        EXPECT_FLOAT_EQ(got[got.size() - 2], 0.95f);
        EXPECT_FLOAT_EQ(got.back(), 1.0f);
    }
    // No block: full progress, -1, nothing written.
    auto p = Params();
    // An argument of 1 makes the first allocation of the next run fail. Even then the hook must
    // get the closing 1.0, so that whoever shows the progress sees the step end.
    MP_SetAllocFailAt(1);
    const std::vector<float> got = Progress("MP_calcPixelReduceVignette", src, w, h, p.get(), -1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FLOAT_EQ(got[0], 1.0f);
}

TEST_F(ColorBlur, VignettingKeepsTheCentreAndBrightensTheCorners)
{
    const int w = 40, h = 40;
    // Darker towards the corners, a colour with some saturation.
    Image src(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // 28.3 is about sqrt(20 * 20 + 20 * 20), the distance from the centre to pixel (0, 0).
            // So d runs from 0 at (20, 20) to about 1 in that corner, and v falls from 0.8 to
            // about 0.3.
            const float d = std::sqrt(float((x - 20) * (x - 20) + (y - 20) * (y - 20))) / 28.3f;
            const float v = 0.8f - 0.5f * d * d;
            unsigned short* px = &src[(size_t(y) * w + x) * 3];
            // The fixed ratios 1 : 0.8 : 0.6 keep hue and saturation the same everywhere, so only
            // the brightness falls off towards the corners.
            px[0] = MP_UnitStore(v);
            px[1] = MP_UnitStore(v * 0.8f);
            px[2] = MP_UnitStore(v * 0.6f);
        }
    auto p = Params();
    p->p[0][0] = 1.0f;
    p->p[2][1] = 100.0f;
    const Image out = RunOp("MP_calcPixelReduceVignette", src, w, h, p.get());
    // At (20, 20) rho is 0, so the correction returns the old value at any strength. The
    // brightness there is also well above 1/16, which leaves the saturation alone. The 2 steps of
    // tolerance cover the repeated conversions.
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(At(out, w, 20, 20, c), At(src, w, 20, 20, c), 2) << c;
    EXPECT_GT(At(out, w, 0, 0, 0), At(src, w, 0, 0, 0) + 2000);
}

// One pixel of the vignetting correction worked through its steps, for an
// image too small to blur (B = A in every iteration): q = V0^0.25,
// V1 = Vb V0 / (V0 + 0.001) (1 - q) + q V0, S1 = S0 min(1, 4 sqrt(V0)),
// rho = sqrt((dx^2 + dy^2) / 2), V2 = c ((1 - rho) V0 + rho V1) + (1 - c) V0.
std::array<int, 3> VignettePixel(const unsigned short in[3], float c, int iterations, int x, int y, int w, int h)
{
    // The pixel is kept in 16 bits between iterations, not in float, so the loss of precision adds
    // up as it does when each iteration writes an image.
    unsigned short px[3] = {in[0], in[1], in[2]};
    // dx and dy are measured from half the width and height and are -1 on the left and top edges.
    // In the 9 x 2 test image (0, 0) gives rho = 1, (0, 1) gives dx = -1 and dy = 0, so rho =
    // 0.707, and (4, 1) gives dx = -0.11.
    const float dx = (float(x) - float(w) * 0.5f) / (float(w) * 0.5f);
    const float dy = (float(y) - float(h) * 0.5f) / (float(h) * 0.5f);
    const float rho = std::sqrt((dx * dx + dy * dy) * 0.5f);
    for (int i = 0; i < iterations; ++i) {
        float h0, s0, v0;
        MP_RGBtoHSV(float(px[0]) / 65535.0f, float(px[1]) / 65535.0f, float(px[2]) / 65535.0f, &h0, &s0, &v0);
        // Stands for the blurred value. Taking it equal to v0 holds only while the blur radius is
        // 0, so this function must not be used for images large enough to blur.
        const float vb = v0;
        // q tends to 1 for bright pixels, which pulls V1 towards V0. For v0 = 0 the 0.001 in the
        // next line keeps the quotient at 0 rather than 0 / 0, so black stays black.
        const float q = std::pow(v0, 0.25f);
        const float v1 = vb * v0 / (v0 + 0.001f) * (1.0f - q) + q * v0;
        // The factor 4 sqrt(v0) reaches 1 at v0 = 1/16, so brighter pixels keep their saturation.
        // Red 3000 gives v0 = 0.0458 and a factor of 0.856, and the loss repeats in each
        // iteration.
        const float s1 = s0 * std::min(1.0f, 4.0f * std::sqrt(v0));
        // The distance weights V1 against V0 and c then weights that mix against V0. With rho = 0
        // or c = 0 the result is v0 itself.
        const float v2 = c * ((1.0f - rho) * v0 + rho * v1) + (1.0f - c) * v0;
        float o[3];
        MP_HSVtoRGB(h0, s1, v2, &o[0], &o[1], &o[2]);
        // The clamp has to come before the cast, because converting a float outside the range of
        // unsigned short is undefined. The cast truncates, so an iteration can lose a step; the
        // test allows 3 for this.
        for (int k = 0; k < 3; ++k)
            px[k] = static_cast<unsigned short>(65535.0f * std::clamp(o[k], 0.0f, 1.0f));
    }
    return {px[0], px[1], px[2]};
}

TEST_F(ColorBlur, VignettingCornerAndEdgePixelsFollowTheIterationSteps)
{
    // 9 x 2: the radius is 0 at any strength, so no blur mixes the pixels.
    // (0, 0) is a corner (rho 1), (0, 1) the middle of the left edge (rho
    // sqrt(0.5)), (4, 1) next to the centre.
    const int w = 9, h = 2;
    struct SCase
    {
        float strength, iterations;  // p[0][0], p[1][0]
        unsigned short colour[3];
    };
    const SCase cases[] = {
        {0.64f, 0.0f, {30000, 21000, 9000}},  // 4 iterations, c = 0.8, bright enough to keep saturation
        {1.0f, 0.0f, {3000, 1800, 600}},      // c = 1, V0 below 1/16: saturation falls each iteration
        {0.25f, 1.0f, {20000, 26000, 12000}}, // 12 iterations, c = 0.5
    };
    const int points[3][2] = {{0, 0}, {0, 1}, {4, 1}};
    for (const SCase& k : cases) {
        // All 18 pixels get the same colour, so differences in the output can only come from the
        // position.
        Image src;
        for (int i = 0; i < w * h; ++i)
            src.insert(src.end(), {k.colour[0], k.colour[1], k.colour[2]});
        auto p = Params();
        p->p[0][0] = k.strength;
        p->p[1][0] = k.iterations;
        p->p[2][1] = 100.0f;
        const Image out = RunOp("MP_calcPixelReduceVignette", src, w, h, p.get());
        // Same rule as in the progress test: slider 0 gives 4 iterations, slider 1 gives 12.
        const int n = int(k.iterations * 8.0f + 4.0001f);
        for (const auto& pt : points) {
            // The formula's c is the square root of the strength slider: 0.64 gives 0.8 and 0.25
            // gives 0.5.
            const std::array<int, 3> want = VignettePixel(k.colour, std::sqrt(k.strength), n, pt[0], pt[1], w, h);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(At(out, w, pt[0], pt[1], c), want[size_t(c)], 3)
                    << "strength " << k.strength << " at " << pt[0] << "," << pt[1] << " channel " << c;
        }
        // The corner moves furthest from the source.
        EXPECT_NE(At(out, w, 0, 0, 0), At(out, w, 4, 1, 0));
    }
}

TEST_F(ColorBlur, VignettingAtStrengthZeroGreysOnlyVeryDarkColours)
{
    const int w = 8, h = 2;
    Image src;
    // Row 0: dark colours (V below 1/16); row 1: brighter ones.
    for (int x = 0; x < w; ++x)
        src.insert(src.end(), {static_cast<unsigned short>(3000), 500, 200});
    for (int x = 0; x < w; ++x)
        src.insert(src.end(), {static_cast<unsigned short>(30000), 5000, 2000});
    auto p = Params();
    // Strength 0 gives c = 0, so the value is carried over unchanged. The saturation factor does
    // not contain c and still acts on pixels below 1/16, which is why the dark row changes and the
    // bright one does not.
    p->p[0][0] = 0.0f;
    p->p[2][1] = 100.0f;
    const Image out = RunOp("MP_calcPixelReduceVignette", src, w, h, p.get());
    // In row 0 red starts 2500 above green, and 3000 / 65535 = 0.046 lies below 1/16, so the gap
    // must shrink. In row 1 30000 / 65535 = 0.458 lies above it, so all three channels must hold.
    for (int x = 0; x < w; ++x) {
        // Dark: red loses against green (less saturation), value kept.
        EXPECT_LT(At(out, w, x, 0, 0) - At(out, w, x, 0, 1), 2500) << x;
        EXPECT_NEAR(At(out, w, x, 0, 0), 3000, 2);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(At(out, w, x, 1, c), At(src, w, x, 1, c), 2) << x << " " << c;
    }
}

// ---- Aura ----------------------------------------------------------------------------------

TEST_F(ColorBlur, AuraGlowAndStretch)
{
    const int w = 16, h = 8;
    auto p = Params();
    p->p[3][1] = 100.0f;
    // Radius 0, intensity 0.5: 0.5 screened halfway towards itself, 0.625.
    p->p[1][0] = 0.5f;
    // A flat image gives the stretch no range to spread, so the result must be the bare glow:
    // 0.625 * 65535 = 40959.
    const Image flat = RunOp("MP_calcPixelGaussAura", fusiontest::Flat(w, h, 32768, 32768, 32768), w, h, p.get());
    for (unsigned short v : flat)
        ASSERT_NEAR(v, 40959, 1);
    // Intensity 0: only the stretch, the ramp 16384..49151 spans the range.
    p->p[1][0] = 0.0f;
    // The ramp covers half the value range, so the stretch doubles distances from the low end:
    // column 8 holds 33859 and becomes about (33859 - 16384) * 2 = 34950.
    const Image ramp = GreyRampX(w, h, 16384, 49151);
    const Image out = RunOp("MP_calcPixelGaussAura", ramp, w, h, p.get());
    EXPECT_LE(At(out, w, 0, 0, 0), 8);
    EXPECT_GE(At(out, w, w - 1, 0, 0), 65527);
    EXPECT_NEAR(At(out, w, w / 2, 0, 0), (At(ramp, w, w / 2, 0, 0) - 16384) * 2, 40);
    // Darkening 1: the fourth power before the (absent) glow, then the stretch.
    p->p[2][0] = 1.0f;
    // Column 8 is 0.517, and its fourth power is 0.071. The ends become 0.0039 and 0.316, so the
    // stretch puts it at about 0.215, or 14100, well over 10000 below the result without
    // darkening.
    const Image dark = RunOp("MP_calcPixelGaussAura", ramp, w, h, p.get());
    EXPECT_LT(At(dark, w, w / 2, 0, 0), At(out, w, w / 2, 0, 0) - 10000);
}

TEST_F(ColorBlur, AuraKeepsTheCallersRecordAndShapesLimitTheStretch)
{
    const int w = 40, h = 30;
    const Image src = GreyRampX(w, h, 16384, 49151);
    auto p = Params();
    p->p[0][0] = 0.3f;
    p->p[1][0] = 0.4f;
    p->p[3][1] = 100.0f;
    // The two limits get values of their own, so that a run which leaves its computed black and
    // white point in the caller's record is caught by the checks below.
    p->lummin = 0.3f;
    p->lummax = 0.6f;
    auto before = Params();
    std::memcpy(before.get(), p.get(), sizeof(MP_Params));
    const Image first = RunOp("MP_calcPixelGaussAura", src, w, h, p.get());
    EXPECT_EQ(std::memcmp(p->p, before->p, sizeof p->p), 0);
    EXPECT_EQ(p->lummin, 0.3f);
    EXPECT_EQ(p->lummax, 0.6f);
    // A second run with the same record must give the same bytes, so nothing of the first run may
    // carry over into it.
    EXPECT_EQ(RunOp("MP_calcPixelGaussAura", src, w, h, p.get()), first);
    // A centre shape: the corners keep the source (the glow and the stretch both masked).
    SetCentreShape(p.get(), 4);
    const Image shaped = RunOp("MP_calcPixelGaussAura", src, w, h, p.get());
    EXPECT_NEAR(At(shaped, w, 0, 0, 0), At(src, w, 0, 0, 0), 1);
    EXPECT_NEAR(At(shaped, w, w - 1, h - 1, 0), At(src, w, w - 1, h - 1, 0), 1);
    // The middle of the shape must still change clearly, which rules out a mask that blocks the
    // whole image.
    EXPECT_GT(std::abs(int(At(shaped, w, w / 2, h / 2, 0)) - int(At(src, w, w / 2, h / 2, 0))), 1000);
}

TEST_F(ColorBlur, AuraProgressEveryFourthPassAndItsFailures)
{
    const int w = 4, h = 640;  // one thread: 10 passes
    // The number of passes depends on the thread count, and the progress values below are worked
    // out for exactly 10 passes.
    MP_InitThreadCount(1);
    const Image src = fusiontest::Noise(w, h, 5);
    auto p = Params();
    p->p[0][0] = 0.5f;
    p->p[1][0] = 0.5f;
    p->p[3][1] = 100.0f;
    const std::vector<float> got = Progress("MP_calcPixelGaussAura", src, w, h, p.get());
    ASSERT_EQ(got.size(), 3u);
    // Of the passes 0 to 9, numbers 1, 5 and 9 report, which makes three values. Each one is the
    // first row of that pass as a fraction of the height.
    for (int k = 0; k < 3; ++k)
        EXPECT_FLOAT_EQ(got[size_t(k)], float(MP_PassStart(4 * k + 1, 10, h)) / float(h)) << k;
    MP_InitThreadCount(8);
    // No scratch block, or none for the black and white point: -1, nothing written.
    for (int failAt : {1, 2}) {
        // The counter is armed right before the run and set back to 0 after it, so the failure
        // hits this run alone. An output still full of sevens means the operator gave up before
        // its first write.
        MP_SetAllocFailAt(failAt);
        EXPECT_EQ(RunOp("MP_calcPixelGaussAura", src, w, h, p.get(), -1), Image(src.size(), 7)) << failAt;
        MP_SetAllocFailAt(0);
    }
    // The caller's images: both are needed.
    Image effect(src.size()), temp(src.size()), out(src.size(), 7), in = src;
    // Each call leaves out one of the two images. The checks expect -1 and an output that still
    // holds its sevens, so the pointers have to be tested before any band runs.
    EXPECT_EQ(MP_CalcGaussAuraWithBuffers(4, w, h, in.data(), out.data(), 6, 6, p.get(), nullptr, temp.data()), -1);
    EXPECT_EQ(MP_CalcGaussAuraWithBuffers(4, w, h, in.data(), out.data(), 6, 6, p.get(), effect.data(), nullptr), -1);
    EXPECT_EQ(out, Image(src.size(), 7));
    const Image viaDriver = RunOp("MP_calcPixelGaussAura", src, w, h, p.get());
    // With both images supplied by the caller, the result must equal that of the driver, which
    // gets its own scratch memory.
    EXPECT_EQ(MP_CalcGaussAuraWithBuffersEntry(4, w, h, in.data(), out.data(), 6, 6, p.get(), effect.data(),
                                               temp.data()),
              0);
    EXPECT_EQ(out, viaDriver);
    // Passes the same image as source and destination. It overwrites in, so it has to stay the
    // last use of the source copy.
    EXPECT_EQ(MP_CalcGaussAuraFourPasses(w, h, in.data(), in.data(), 6, 6, p.get()), 0);
    EXPECT_EQ(in, viaDriver);
}

// ---- Luminance contrast ------------------------------------------------------------------

TEST_F(ColorBlur, LuminanceContrastStrengthAndBlack)
{
    const int w = 32, h = 24;
    auto p = Params();
    p->p[2][0] = 0.5f;
    p->p[4][1] = 100.0f;
    // Mask row at 1 everywhere, so the checks see the full effect and not a masked mix.
    ColorBlurSetMask(p.get(), 3, 1.0f);
    // Strength 0: the pixel itself (plain path: the round trip), whatever the other sliders say.
    const Image noise = fusiontest::Noise(w, h, 2);
    p->p[1][0] = 0.3f;
    p->p[2][0] = 0.9f;
    EXPECT_EQ(RunOp("MP_calcPixelLuminanceContrast", noise, w, h, p.get()), RoundTrip(noise));
    // Strength 1 on flat mid-grey: about 0.75.
    p->p[0][0] = 1.0f;
    p->p[2][0] = 0.5f;
    // By the steps described below for 0.2: the overlay of 0.5 with 0.5 is 0.5, the gain is 1 /
    // 0.501 - 1 = 0.996 and the screen gives 0.749. That lies about 65 steps under 0.75 * 65535,
    // hence the tolerance of 120.
    const Image grey = RunOp("MP_calcPixelLuminanceContrast", fusiontest::Flat(w, h, 32768, 32768, 32768), w, h,
                             p.get());
    for (unsigned short v : grey)
        ASSERT_NEAR(v, 0.75 * 65535, 120);
    // Flat 0.2: the inverted surroundings (0.8) give the overlay 0.32, the gain
    // 2 * 0.32 / 0.201 - 1, and the screen of 0.2 * gain with 0.2.
    const Image dark = RunOp("MP_calcPixelLuminanceContrast", fusiontest::Flat(w, h, 13107, 13107, 13107), w, h,
                             p.get());
    // The gain comes to 2.184, so the screen is 1 - (1 - 0.437) * 0.8 = 0.549, or about 36008 in
    // 16 bits.
    const double gain = 2.0 * 0.32 / 0.201 - 1.0;
    for (unsigned short v : dark)
        ASSERT_NEAR(v, (1.0 - (1.0 - 0.2 * gain) * 0.8) * 65535.0, 150);
    // Black stays black.
    EXPECT_EQ(RunOp("MP_calcPixelLuminanceContrast", fusiontest::Flat(w, h, 0, 0, 0), w, h, p.get()),
              Image(size_t(w) * h * 3, 0));
}

TEST_F(ColorBlur, LuminanceContrastPanoramaWrapsThePlane)
{
    const int w = 64, h = 16;
    // Dark image with a bright band at the left edge.
    Image src = fusiontest::Flat(w, h, 8000, 8000, 8000);
    // Columns 0 to 3 of each row are bright. Across the wrap, column 63 is the direct neighbour of
    // column 0 and so well inside the radius of 8.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 4; ++x)
            for (int c = 0; c < 3; ++c)
                src[(size_t(y) * w + x) * 3 + c] = 60000;
    auto p = Params();
    p->p[0][0] = 1.0f;
    p->p[1][0] = 0.5f;  // r = 2 * trunc(64 * 0.501 / 8) = 8
    p->p[2][0] = 0.5f;
    p->p[4][1] = 100.0f;
    ColorBlurSetMask(p.get(), 3, 1.0f);
    const Image plain = RunOp("MP_calcPixelLuminanceContrast", src, w, h, p.get());
    // Source and record stay the same for both runs, so the mode is the only thing that can make
    // them differ.
    MP_UI_SetPanoramaMode(1);
    const Image wrapped = RunOp("MP_calcPixelLuminanceContrast", src, w, h, p.get());
    // The right edge sees the bright left band only when the plane wraps.
    EXPECT_NE(At(wrapped, w, w - 1, h / 2, 0), At(plain, w, w - 1, h / 2, 0));
    // Column 32 is 28 columns away from the band and the radius is 8, so the wrap must not reach
    // it.
    EXPECT_EQ(At(wrapped, w, w / 2, h / 2, 0), At(plain, w, w / 2, h / 2, 0));
}

// ---- Chromatic zoom ------------------------------------------------------------------------

TEST_F(ColorBlur, ChromaticZoomScalesChannelsAboutTheCentre)
{
    const int w = 200, h = 100;
    // Exactly 100 per column, so an interpolated value divided by 100 tells the column position
    // that was sampled.
    const Image ramp = GreyRampX(w, h, 0, 199 * 100);
    auto p = Params();
    // 0.5 is the neutral position of the three channel sliders: the shift depends on slider - 0.5.
    p->p[0][0] = p->p[1][0] = p->p[2][0] = 0.5f;
    p->p[4][0] = p->p[4][1] = 0.5f;
    p->p[5][1] = 100.0f;
    EXPECT_EQ(RunOp("MP_calcPixelChromaticZoom", ramp, w, h, p.get()), RoundTrip(ramp));
    // The hidden zoom slider does nothing.
    p->p[3][0] = 1.0f;
    EXPECT_EQ(RunOp("MP_calcPixelChromaticZoom", ramp, w, h, p.get()), RoundTrip(ramp));
    // Red pushed out: the whole image zooms by 1.5 %, green samples (x - cx) / 1.015 + cx.
    p->p[2][0] = 1.0f;
    const Image zoomed = RunOp("MP_calcPixelChromaticZoom", ramp, w, h, p.get());
    // Column 0 samples (0 - 100) / 1.015 + 100 = 1.48 and must read about 148. Green's own slider
    // is neutral, so it shows the zoom without any shift.
    for (int x : {0, 40, 150, 199}) {
        const float xs = (float(x) - 100.0f) / 1.015f + 100.0f;
        EXPECT_NEAR(At(zoomed, w, x, h / 2, 1), xs * 100.0f, 1.5f) << x;
    }
    // A slider below 0.5 does not zoom.
    p->p[2][0] = 0.0f;
    const Image inward = RunOp("MP_calcPixelChromaticZoom", ramp, w, h, p.get());
    EXPECT_NEAR(At(inward, w, 0, h / 2, 1), 0, 1);
    // At column 10 red lies 90 / 223.6 = 0.40 of the diagonal from the centre and its k is -0.025,
    // so it samples column 100 - 90 * 0.98994 = 10.9. Red reads about 1091 against 1000 for green,
    // which needs no zoom.
    EXPECT_GT(At(inward, w, 10, h / 2, 0), At(inward, w, 10, h / 2, 1) + 50);
    // Centre on a corner: the far corner's red sample falls outside and becomes 0.
    p->p[2][0] = 1.0f;
    // With the centre at (0, 0), pixel (199, 99) is almost a full diagonal away. Red samples
    // column 199 * 1.02485 / 1.015 = 200.9, past the last one, and reads 0. Green only takes the
    // zoom, samples column 196 and stays inside.
    p->p[4][0] = p->p[4][1] = 0.0f;
    const Image corner = RunOp("MP_calcPixelChromaticZoom", fusiontest::Flat(w, h, 30000, 30000, 30000), w, h,
                               p.get());
    EXPECT_EQ(At(corner, w, w - 1, h - 1, 0), 0);
    EXPECT_NEAR(At(corner, w, w - 1, h - 1, 1), 30000, 1);
    EXPECT_NEAR(At(corner, w, 10, 10, 0), 30000, 1);
}

// Every pixel as the samplers compute it one at a time (14-bit weights,
// vertical then horizontal mix, 0 outside), on the plain path and through
// the blend chain with a keeping method; the second case pulls every channel
// towards a centre on the right edge, so the last column is sampled.
TEST_F(ColorBlur, ChromaticZoomGivesTheSamplersBytesAtEveryPixel)
{
    const int w = 141, h = 17;  // two full blocks of 64 and a tail
    const Image src = fusiontest::Noise(w, h, 21);
    // The three channel sliders in record order and the centre as fractions of width and height.
    struct SCase
    {
        float sliders[3];  // green, blue, red rows
        float centre[2];
    };
    const SCase cases[] = {{{0.2f, 1.0f, 0.9f}, {0.4f, 0.6f}}, {{0.3f, 0.1f, 0.45f}, {1.0f, 0.3f}}};
    for (const SCase& cs : cases) {
        auto p = Params();
        for (int r = 0; r < 3; ++r)
            p->p[r][0] = cs.sliders[r];
        p->p[4][0] = cs.centre[0];
        p->p[4][1] = cs.centre[1];
        p->p[5][1] = 100.0f;
        // k per channel (red, green, blue) and the zoom of the one pushed outwards.
        float k[3], v = 0.0f;
        for (int c = 0; c < 3; ++c) {
            // Maps the channel to its record row: red (0) reads row 2, green (1) row 0 and blue
            // (2) row 1.
            const float d = cs.sliders[(c + 2) % 3] - 0.5f;
            // The shift grows with the square of the slider's way from 0.5 and keeps its sign, so
            // k runs from -0.025 at 0 to 0.025 at 1.
            k[c] = d * d * MP_Sign(d) * 2.0f * 0.05f;
            // Only sliders above 0.5 add zoom, and the largest one decides for all channels. In
            // the first case blue at 1.0 gives v = 1, more than red's 0.64; in the second all lie
            // below 0.5 and v stays 0.
            if (d > 0.0f)
                v = std::max(v, (2.0f * d) * (2.0f * d));
        }
        const float invZoom = 1.0f / (1.0f + 0.015f * v), cx = float(w) * cs.centre[0], cy = float(h) * cs.centre[1];
        const float invDiagonal = 1.0f / std::sqrt(float(w) * float(w) + float(h) * float(h));
        Image want(src.size());
        int lastColumn = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float dx = float(x) - cx, dy = float(y) - cy;
                const float d = std::sqrt(dx * dx + dy * dy) * invDiagonal;
                for (int c = 0; c < 3; ++c) {
                    const float u = 1.0f + d * k[c];
                    const float xs = u * dx * invZoom + cx, ys = u * dy * invZoom + cy;
                    float value = 0.0f;
                    // Positions between w - 1 and w still count as inside. Their right neighbour
                    // would lie beyond the row, so x1 is held at the last column, and y1 likewise
                    // at the last row.
                    if (xs >= 0.0f && xs < float(w) && ys >= 0.0f && ys < float(h)) {
                        const int x0 = int(xs), y0 = int(ys), x1 = std::min(x0 + 1, w - 1),
                                  y1 = std::min(y0 + 1, h - 1);
                        // Both weights are truncated to 0 to 16383. The two weights of a mix sum
                        // to 16384, so a sum of products is at most 65535 * 16384 and fits a
                        // 32-bit int.
                        const int wx = int((xs - float(x0)) * 16384.0f), wy = int((ys - float(y0)) * 16384.0f);
                        auto px = [&](int xx, int yy) { return int(src[(size_t(yy) * w + xx) * 3 + c]); };
                        // Each mix cuts off its low 14 bits. Mixing horizontally first would cut
                        // in other places and could change the last step, which the exact
                        // comparison below would report.
                        const int a = (px(x0, y0) * (16384 - wy) + px(x0, y1) * wy) >> 14;
                        const int b = (px(x1, y0) * (16384 - wy) + px(x1, y1) * wy) >> 14;
                        value = float((a * (16384 - wx) + b * wx) >> 14) * MP_INV65535;
                        // Counts samples that fall in the last column and still mix two rows, the
                        // case where the right neighbour is the column itself.
                        lastColumn += x0 == w - 1 && wy > 0;
                    }
                    want[(size_t(y) * w + x) * 3 + c] = MP_UnitStore(value);
                }
            }
        // Makes sure that the second case really reaches the last column and that the first one
        // does not; a change of the numbers that lost this case would fail here.
        EXPECT_EQ(lastColumn > 0, cs.centre[0] == 1.0f);
        EXPECT_EQ(RunOp("MP_calcPixelChromaticZoom", src, w, h, p.get()), want);
        // Sends the same samples through the blend chain, which must not alter a byte.
        p->p[5][0] = 48.0f;
        EXPECT_EQ(RunOp("MP_calcPixelChromaticZoom", src, w, h, p.get()), want);
    }
}

// ---- Line and radial blurs -------------------------------------------------------------------

TEST_F(ColorBlur, ZeroLengthLineAndShortLinesKeepTheImageUpToTheGlow)
{
    const int w = 30, h = 20;
    const Image src = fusiontest::Noise(w, h, 4);
    auto p = Params();
    ColorBlurSetMask(p.get(), 2, 1.0f);
    p->p[3][1] = 100.0f;
    SetLine(p.get(), 1, 0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(RunOp("MP_calcPixelDirBlur", src, w, h, p.get()), RoundTrip(src));
    for (float g : {0.3f, 1.0f}) {
        p->p[0][0] = g;
        const Image out = RunOp("MP_calcPixelDirBlur", src, w, h, p.get());
        for (size_t i = 0; i < src.size(); ++i) {
            // With no length the blurred value equals the pixel, so the glow term 0.707 (b^2 +
            // c^2) becomes 1.414 c^2. For c = 0.5 that is 0.35, darker than the pixel; bright
            // pixels are limited to 1.
            const float c = float(src[i]) * MP_INV65535;
            ASSERT_NEAR(out[i], ((1.0f - g) * c + g * std::min(1.0f, 1.414f * c * c)) * 65535.0f, 1.5f) << i;
        }
    }
    // Horizontal and vertical blur shorter than 8 px: radius 0.
    p->p[0][0] = 0.0f;
    // The line spans 7 pixels in both directions, and 7 / 8 is 0 in whole numbers, so neither blur
    // has a neighbour to mix in.
    SetLine(p.get(), 1, 0.1f, 0.1f, 0.1f + 7.0f / w, 0.1f + 7.0f / h);
    EXPECT_EQ(RunOp("MP_calcPixelHorBlur", src, w, h, p.get()), RoundTrip(src));
    EXPECT_EQ(RunOp("MP_calcPixelVerBlur", src, w, h, p.get()), RoundTrip(src));
    // Longer: a box blur of radius |dx| / 8.
    SetLine(p.get(), 1, 0.0f, 0.0f, 16.0f / w, 16.0f / h);
    Image box(src.size());
    // The line now spans 16 pixels, so the radius is 16 / 8 = 2. The shared box blur with that
    // radius is the reference for both checks below.
    ASSERT_EQ(MP_MT_BlurRGB48BufferHorizontal(2, w, h, src.data(), box.data()), 0);
    EXPECT_LE(ColorBlurMaxDiff(RunOp("MP_calcPixelHorBlur", src, w, h, p.get()), box), 1);
    // With glow: (1 - g) b + g min(1, 0.707 (b^2 + c^2)).
    p->p[0][0] = 0.5f;
    const Image glow = RunOp("MP_calcPixelHorBlur", src, w, h, p.get());
    for (size_t i = 0; i < src.size(); ++i) {
        const float c = float(src[i]) * MP_INV65535, b = float(box[i]) * MP_INV65535;
        ASSERT_NEAR(glow[i], (0.5f * b + 0.5f * std::min(1.0f, 0.707f * (b * b + c * c))) * 65535.0f, 1.5f) << i;
    }
}

TEST_F(ColorBlur, MaskZeroStrengthZeroAndFlatAreasLeaveTheImage)
{
    const int w = 30, h = 20;
    const Image src = fusiontest::Noise(w, h, 8);
    for (const char* name :
         {"MP_calcPixelDirBlur", "MP_calcPixelHorBlur", "MP_calcPixelVerBlur", "MP_calcPixelDirSharpen"}) {
        auto p = Params();
        p->p[0][0] = 0.7f;
        SetLine(p.get(), 1, 0.1f, 0.2f, 0.9f, 0.7f);
        p->p[3][1] = 100.0f;
        // A mask of 0 must bring the source back although the line and the first slider are set.
        // The same setup with mask 1 then has to change the image, so the first check cannot pass
        // through a dead operator.
        ColorBlurSetMask(p.get(), 2, 0.0f);
        EXPECT_EQ(RunOp(name, src, w, h, p.get()), RoundTrip(src)) << name;
        ColorBlurSetMask(p.get(), 2, 1.0f);
        EXPECT_GT(ColorBlurMaxDiff(RunOp(name, src, w, h, p.get()), src), 1000) << name;
    }
    auto p = Params();
    SetLine(p.get(), 1, 0.1f, 0.2f, 0.9f, 0.7f);
    ColorBlurSetMask(p.get(), 2, 1.0f);
    p->p[3][1] = 100.0f;
    // Two separate reasons for no change: strength 0 here, and further down full strength on a
    // flat image, where the line holds no differences to sharpen.
    p->p[0][0] = 0.0f;
    EXPECT_EQ(RunOp("MP_calcPixelDirSharpen", src, w, h, p.get()), RoundTrip(src));
    p->p[0][0] = 1.0f;
    const Image flat = fusiontest::Flat(w, h, 20000, 30000, 40000);
    EXPECT_EQ(RunOp("MP_calcPixelDirSharpen", flat, w, h, p.get()), RoundTrip(flat));
}

TEST_F(ColorBlur, PanoramaWrapsTheLineAcrossTheEdges)
{
    const int w = 64, h = 8;
    Image src = fusiontest::Flat(w, h, 5000, 5000, 5000);
    // Only the last column is bright, so it can reach the left edge only across the border.
    for (int y = 0; y < h; ++y)
        for (int c = 0; c < 3; ++c)
            src[(size_t(y) * w + w - 1) * 3 + c] = 60000;
    for (const char* name : {"MP_calcPixelDirBlur", "MP_calcPixelDirSharpen"}) {
        auto p = Params();
        // Row 0 means glow for the blur and strength for the sharpening. The blur gets 0 so that
        // the flat area keeps its value; the sharpening needs more than 0 to do anything.
        p->p[0][0] = std::strcmp(name, "MP_calcPixelDirBlur") == 0 ? 0.0f : 0.5f;  // no glow; sharpening
        SetLine(p.get(), 1, 0.0f, 0.5f, 0.5f, 0.5f);  // samples x - 4 .. x + 3
        ColorBlurSetMask(p.get(), 2, 1.0f);
        p->p[3][1] = 100.0f;
        // The previous round of the loop leaves the mode on, so it has to be switched off before
        // the plain run.
        MP_UI_SetPanoramaMode(0);
        const Image plain = RunOp(name, src, w, h, p.get());
        MP_UI_SetPanoramaMode(1);
        const Image wrapped = RunOp(name, src, w, h, p.get());
        // Column 1 samples columns -3 to 4. Without the wrap it meets only 5000; with it, column
        // -1 is the bright column 63. The middle, column 32, samples 28 to 35 and must be equal in
        // both runs.
        EXPECT_EQ(At(plain, w, 1, 2, 0), MP_UnitStore(5000 * MP_INV65535)) << name;
        EXPECT_NE(At(wrapped, w, 1, 2, 0), At(plain, w, 1, 2, 0)) << name;
        EXPECT_EQ(At(wrapped, w, w / 2, 2, 0), At(plain, w, w / 2, 2, 0)) << name;
    }
}

TEST_F(ColorBlur, RadialBlurSamplesArcsInsideTheImage)
{
    const int w = 48, h = 40;
    Image ramp(size_t(w) * h * 3);
    // Neighbours differ by 100 across and 1000 down, so a sample taken more than a pixel off shows
    // in the value. The largest value, 4700 + 39000, still fits 16 bits.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                ramp[(size_t(y) * w + x) * 3 + c] = static_cast<unsigned short>(100 * x + 1000 * y);
    auto p = Params();
    p->p[0][0] = 0.5f;  // 100 samples
    p->p[2][1] = 100.0f;
    // Winkel 0.5: every sample at the pixel itself, to within a pixel.
    p->p[1][0] = 0.5f;
    const Image still = RunOp("MP_calcPixelRadialBlur", ramp, w, h, p.get());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Accepts a pixel that matches one of its 3 x 3 neighbours to within a step. The
            // neighbours are clamped to the image, so border pixels compare with themselves
            // instead of reading outside.
            bool near = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int sx = std::clamp(x + dx, 0, w - 1), sy = std::clamp(y + dy, 0, h - 1);
                    near = near || std::abs(int(At(still, w, x, y, 0)) - int(At(ramp, w, sx, sy, 0))) <= 1;
                }
            ASSERT_TRUE(near) << x << "," << y;
        }
    // A long arc: the corners average only the samples inside, so a flat image stays flat.
    p->p[0][0] = 1.0f;
    p->p[1][0] = 0.0f;
    const Image flat = fusiontest::Flat(w, h, 30000, 20000, 10000);
    EXPECT_LE(ColorBlurMaxDiff(RunOp("MP_calcPixelRadialBlur", flat, w, h, p.get()), flat), 1);
    // The same arc must change the ramp clearly, so the flat result above is not just an operator
    // at rest.
    EXPECT_GT(ColorBlurMaxDiff(RunOp("MP_calcPixelRadialBlur", ramp, w, h, p.get()), ramp), 3000);
    // No preview scale: no samples, the image stays.
    p->previewscalingfactor = 0.0f;
    // With no samples there is no average to form, and the pixel itself has to come through.
    EXPECT_EQ(RunOp("MP_calcPixelRadialBlur", ramp, w, h, p.get()), RoundTrip(ramp));
}

// ---- Effect bands --------------------------------------------------------------------------

TEST_F(ColorBlur, EffectMixAndBlendBands)
{
    const int w = 5, h = 3;
    const Image src = fusiontest::Flat(w, h, 10000, 20000, 60000);
    const Image eff = fusiontest::Flat(w, h, 30000, 0, 65535);
    auto p = Params();
    p->p[5][1] = 100.0f;
    struct SCase
    {
        float a;
        unsigned short r, g, b;
    };
    // Strength 0.5 gives the mean: (10000 + 30000) / 2 = 20000 for red and (60000 + 65535) / 2 =
    // 62767 for blue. Strength 2 must act like 1 and not run past the effect.
    for (const SCase& c : {SCase{0.5f, 20000, 10000, 62767}, SCase{1.0f, 30000, 0, 65535}, SCase{2.0f, 30000, 0, 65535},
                           SCase{0.0f, 10000, 20000, 60000}}) {
        Image out(src.size(), 7);
        // The job record is a global shared by the operators, so the lock is held while it is
        // filled and the band runs. It ends with the loop body, before the next round takes its
        // own.
        MP_OperatorLock lock;
        MP_FrameBeginJob(w, h, src.data(), out.data(), p.get(), 5, 6);
        g_OperatorJob.effect = eff.data();
        g_OperatorJob.strength = c.a;
        MP_RunPointPass(MP_EffectMixBand, p.get(), h);
        EXPECT_NEAR(out[0], c.r, 1) << c.a;
        EXPECT_NEAR(out[1], c.g, 1) << c.a;
        EXPECT_NEAR(out[2], c.b, 1) << c.a;
    }
    // The blend band: opacity 50 % halfway, in place over the effect.
    p->p[5][1] = 50.0f;
    // The output starts as a copy of the effect and is also given as the effect below, so the band
    // has to read each value before it overwrites it.
    Image out = eff;
    MP_OperatorLock lock;
    MP_FrameBeginJob(w, h, src.data(), out.data(), p.get(), 5, 6);
    g_OperatorJob.effect = out.data();
    MP_RunPointPass(MP_EffectBlendFullBand, p.get(), h);
    EXPECT_NEAR(out[0], 20000, 1);
    EXPECT_NEAR(out[2], 62767, 1);
}

// The mix and glow bands run many values per step: each value as the
// formula gives it one at a time, in place over the effect as well.
TEST_F(ColorBlur, MixAndGlowBandsGiveTheFormulaBytes)
{
    // A row has 37 * 3 = 111 values, an odd number, so a loop that takes an even number of values
    // per step is left with a rest to handle.
    const int w = 37, h = 3;
    const Image src = fusiontest::Noise(w, h, 2), eff = fusiontest::Noise(w, h, 3);
    auto p = Params();
    p->p[5][1] = 100.0f;
    auto unit = [](unsigned short v) { return float(v) * MP_INV65535; };
    // Limits the value to 0 to 1 before storing, as the expected bytes need for results outside
    // the range.
    auto store = [](float v) { return MP_UnitStore(v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f); };
    for (bool inPlace : {false, true})
        for (float a : {0.3f, 1.0f}) {
            // Two equal buffers, one for each band. In the in-place rounds both start as the
            // effect, so the glow does not read what the mix has already written.
            Image out = inPlace ? eff : Image(src.size(), 7), glow = out;
            MP_OperatorLock lock;
            MP_FrameBeginJob(w, h, src.data(), out.data(), p.get(), 5, 6);
            g_OperatorJob.effect = inPlace ? out.data() : eff.data();
            g_OperatorJob.strength = a;
            MP_RunPointPass(MP_EffectMixBand, p.get(), h);
            // The job set up for the mix is used again with only the pointers and the exponent
            // changed; the source and the strength a stay in force for the glow.
            g_OperatorJob.dest = glow.data();
            g_OperatorJob.effect = inPlace ? glow.data() : eff.data();
            g_OperatorJob.exponent = 1.7f;
            // The table has to be filled after the exponent is set and before the glow band runs,
            // since the glow takes its base value from it by the 16-bit source value.
            MP_RunTableTask(MP_FillPowerTable, p.get());
            MP_RunPointPass(MP_GaussAuraPlainBand, p.get(), h);
            for (size_t i = 0; i < src.size(); ++i) {
                const float s = unit(src[i]), e = unit(eff[i]), t = MP_OperatorTable[src[i]];
                // From a = 1 on the expected value is the effect itself, without going through the
                // weighted sum.
                ASSERT_EQ(out[i], store(a < 1.0f ? (1.0f - a) * s + a * e : e)) << i << " " << a;
                // Moves from the table value t towards the screen of e and t by the fraction a:
                // with e = t = 0.5 the screen is 0.75, and a = 0.5 gives 0.625.
                ASSERT_EQ(glow[i], store(t + a * (1.0f - (1.0f - e) * (1.0f - t) - t))) << i << " " << a;
            }
        }
}

// The blend band without shapes and with a keeping method: every value as
// the chain gives it pixel by pixel (mask 1, method, opacity, clamp), at odd
// widths and in place over the effect.
TEST_F(ColorBlur, EffectBlendBandGivesTheChainBytes)
{
    const int w = 41, h = 5;
    const Image src = fusiontest::Noise(w, h, 4), eff = fusiontest::Noise(w, h, 5);
    auto p = Params();
    // Both methods are run at full, middle and very low opacity, each into a separate output and
    // over the effect.
    for (float method : {0.0f, 48.0f})
        for (float opacity : {100.0f, 70.0f, 3.0f})
            for (bool inPlace : {false, true}) {
                p->p[5][0] = method;
                p->p[5][1] = opacity;
                Image out = inPlace ? eff : Image(src.size(), 7);
                MP_OperatorLock lock;
                MP_FrameBeginJob(w, h, src.data(), out.data(), p.get(), 5, 6);
                g_OperatorJob.effect = inPlace ? out.data() : eff.data();
                MP_RunPointPass(MP_EffectBlendFullBand, p.get(), h);
                for (size_t i = 0; i < src.size(); i += 3) {
                    float S[3], F[3], D[3];
                    MP_UnitLoad(S, &src[i]);
                    MP_UnitLoad(F, &eff[i]);
                    // The mask of 1 is written out as the chain applies it; the value stays F[c].
                    for (int c = 0; c < 3; ++c)
                        F[c] = 1.0f * F[c] + (1.0f - 1.0f) * S[c];
                    // The record holds the opacity in percent, the method takes a fraction: 70
                    // becomes 0.7.
                    MP_calcLayerMethodOpacity(D, S, F, int(method), opacity * 0.01f);
                    for (int c = 0; c < 3; ++c)
                        ASSERT_EQ(out[i + c], MP_UnitStore(D[c])) << i << " " << opacity << " " << inPlace;
                }
            }
}

// ---- All drivers ------------------------------------------------------------------------------

namespace {

// One operator for the common checks: its kernel name, a function that sets its own sliders, and
// the record row that holds its opacity. The row has to match the operator, because the test
// writes the opacity there.
struct SDriver
{
    const char* name;
    void (*setup)(MP_Params*);
    int layerRow;
};

// An entry added here goes through all the checks of the test below. Its setup must be strong
// enough to move some value by more than 500 steps even at 70 % opacity. The lambdas capture
// nothing, which is what lets them convert to plain function pointers.
const SDriver kDrivers[] = {
    {"MP_calcPixelGaussSmooth", [](MP_Params* p) { p->p[0][0] = 0.6f; }, 1},
    {"MP_calcPixelGaussSaturationSmooth", [](MP_Params* p) { p->p[0][0] = 0.6f; }, 1},
    {"MP_calcPixelReduceVignette", [](MP_Params* p) { p->p[0][0] = 0.6f; p->p[1][0] = 0.0f; }, 2},
    {"MP_calcPixelGaussAura", [](MP_Params* p) { p->p[0][0] = 0.5f; p->p[1][0] = 0.6f; p->p[2][0] = 0.3f; }, 3},
    {"MP_calcPixelLuminanceContrast",
     [](MP_Params* p) {
         p->p[0][0] = 0.8f;
         p->p[1][0] = 0.3f;
         p->p[2][0] = 0.4f;
         ColorBlurSetMask(p, 3, 1.0f);
     },
     4},
    {"MP_calcPixelChromaticZoom",
     [](MP_Params* p) {
         p->p[0][0] = 0.9f;
         p->p[1][0] = 0.2f;
         p->p[2][0] = 1.0f;
         p->p[4][0] = 0.4f;
         p->p[4][1] = 0.6f;
     },
     5},
    {"MP_calcPixelDirBlur",
     [](MP_Params* p) {
         p->p[0][0] = 0.4f;
         SetLine(p, 1, 0.1f, 0.2f, 0.9f, 0.6f);
         ColorBlurSetMask(p, 2, 1.0f);
     },
     3},
    {"MP_calcPixelHorBlur",
     [](MP_Params* p) {
         p->p[0][0] = 0.4f;
         SetLine(p, 1, 0.1f, 0.2f, 0.9f, 0.6f);
         ColorBlurSetMask(p, 2, 1.0f);
     },
     3},
    {"MP_calcPixelVerBlur",
     [](MP_Params* p) {
         p->p[0][0] = 0.4f;
         // Taller than the lines of the other entries: at 24 rows, 0 to 0.9 spans 21.6 pixels and
         // gives radius 2, while 0.2 to 0.6 would span 9.6 and give only 1.
         SetLine(p, 1, 0.1f, 0.0f, 0.9f, 0.9f);
         ColorBlurSetMask(p, 2, 1.0f);
     },
     3},
    {"MP_calcPixelDirSharpen",
     [](MP_Params* p) {
         p->p[0][0] = 0.8f;
         SetLine(p, 1, 0.1f, 0.2f, 0.9f, 0.6f);
         ColorBlurSetMask(p, 2, 1.0f);
     },
     3},
    {"MP_calcPixelRadialBlur", [](MP_Params* p) { p->p[0][0] = 0.3f; p->p[1][0] = 0.1f; }, 2},
};

}  // namespace

TEST_F(ColorBlur, ThreadCountsInPlaceMissingScratchAndAbort)
{
    const int w = 40;
    // 24 rows divide evenly by 3 and by 8 threads, 63 only by 3 and 385 by neither, so bands of
    // unequal size are covered too.
    for (int h : {24, 63, 385}) {
        const Image src = fusiontest::Noise(w, h, uint32_t(h));
        for (const SDriver& d : kDrivers) {
            for (float opacity : {100.0f, 70.0f}) {
                // A fresh record for each round, so no slider of the previous operator stays set.
                auto p = Params();
                d.setup(p.get());
                p->p[d.layerRow][1] = opacity;
                // The single-threaded result is the reference. The runs with more threads must
                // match it exactly, so a pixel may not depend on where the image is cut into
                // bands.
                MP_InitThreadCount(1);
                const Image one = RunOp(d.name, src, w, h, p.get());
                // Guards the comparisons below, which would also hold for an operator that does
                // nothing.
                EXPECT_GT(ColorBlurMaxDiff(one, src), 500) << d.name;
                for (int threads : {3, 8}) {
                    MP_InitThreadCount(threads);
                    EXPECT_EQ(RunOp(d.name, src, w, h, p.get()), one) << d.name << " threads " << threads << " h " << h;
                }
                // Source and destination are one image here. A blur that read neighbours already
                // written would differ from the reference.
                EXPECT_EQ(RunInPlace(d.name, src, w, h, p.get()), one) << d.name << " h " << h;
                // Each operator in the table needs at least one block, so failing the first
                // allocation must end the run with -1 and leave the output at its sevens.
                MP_SetAllocFailAt(1);
                EXPECT_EQ(RunOp(d.name, src, w, h, p.get(), -1), Image(src.size(), 7)) << d.name;
                MP_SetAllocFailAt(0);
                // The abort flag is already set when the run starts, and the output must stay
                // untouched. It has to be cleared afterwards, or the runs of the next round would
                // be aborted as well.
                MP_UI_SetCalcAbort(1);
                EXPECT_EQ(RunOp(d.name, src, w, h, p.get(), MP_CALCABORTED), Image(src.size(), 7)) << d.name;
                MP_UI_SetCalcAbort(0);
            }
        }
    }
}

}  // namespace color_blur_test
