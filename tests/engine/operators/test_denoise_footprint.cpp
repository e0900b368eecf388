// Variance, iterative, colour-cloud, colour and banding denoise.
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_operator_shared.h"
#include "tests/engine/operators/color_test_util.h"
#include "tests/engine/operators/operator_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace denoise_footprint_test {

namespace {

using namespace optest;

struct SDenoiseFootprintOp
{
    const char* name;
    float scale;  // radius = (int)(v * scale) at preview scale 1
    int maskRow;
    int blendRow;
    int geometryRow;
};
const SDenoiseFootprintOp kVariance{"MP_calcPixelDeNoiseVariance", 50.0f, 2, 3, 4};
const SDenoiseFootprintOp kIterative{"MP_calcPixelDeNoiseIterative", 50.0f, 3, 4, 5};
const SDenoiseFootprintOp kClouds{"MP_calcPixelColorClouds", 500.0f, 2, 3, 4};
const SDenoiseFootprintOp kColor{"MP_calcPixelDeNoiseColor", 50.0f / 3.0f, 2, 3, 4};
const SDenoiseFootprintOp kBanding{"MP_calcPixelDeNoiseBanding", 500.0f, 2, 3, 4};
const SDenoiseFootprintOp* const kDenoiseFootprintAll[] = {&kVariance, &kIterative, &kClouds, &kColor, &kBanding};

// The runner's record: preview scale 1, loopstep 1, CPU multiplier 17.5,
// the footprint of the operator's radius, mask curve 1, opacity 100.
std::unique_ptr<MP_Params> DenoiseFootprintParams(const SDenoiseFootprintOp& op, float v0, float v1 = 0.5f, float v2 = 0.5f)
{
    auto p = colortest::Params();
    p->unit_kernel_multiplier = 1.0f;
    p->loopstep = 1;
    p->cpu_loopstep_mulitplier = 17.5f;
    p->kernel_exponent = 2.0f;
    p->p[0][0] = v0;
    p->p[1][0] = v1;
    p->p[2][0] = v2;
    SetCurve(p.get(), op.maskRow, 1.0f, 1.0f);
    p->p[op.blendRow][0] = 0.0f;
    p->p[op.blendRow][1] = 100.0f;
    MP_calcKernelWidths(std::max(1, int(v0 * op.scale)), p.get());
    return p;
}

// A smooth colour field with seeded noise.
Image Smooth(int w, int h, unsigned seed, double noise = 1500.0)
{
    std::mt19937 rng(seed);
    std::normal_distribution<double> g(0.0, noise);
    Image img(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                const double v = 20000.0 + 9000.0 * std::sin(0.11 * x + 0.7 * c) + 7000.0 * std::cos(0.07 * y + c);
                img[(size_t(y) * w + x) * 3 + c] = static_cast<unsigned short>(std::clamp(v + g(rng), 0.0, 65535.0));
            }
    return img;
}

int DenoiseFootprintMaxDiff(const Image& a, const Image& b)
{
    int d = 0;
    for (size_t i = 0; i < a.size(); ++i)
        d = std::max(d, std::abs(int(a[i]) - int(b[i])));
    return d;
}

int PixelDiff(const Image& a, const Image& b, int w, int x, int y)
{
    int d = 0;
    for (int c = 0; c < 3; ++c)
        d = std::max(d, std::abs(int(At(a, w, x, y, c)) - int(At(b, w, x, y, c))));
    return d;
}

using FootprintDenoise = OperatorTest;

}  // namespace

// ---- All five ----------------------------------------------------------------------

TEST_F(FootprintDenoise, ThreadCountsAndInPlaceGiveTheSameBytes)
{
    const int w = 45, h = 140;  // several passes at one thread
    const Image src = Smooth(w, h, 3);
    for (const SDenoiseFootprintOp* op : kDenoiseFootprintAll) {
        for (int variant = 0; variant < 3; ++variant) {
            auto p = DenoiseFootprintParams(*op, op == &kClouds || op == &kBanding ? 0.03f : 0.3f, 0.6f, 0.6f);
            SetCurve(p.get(), op->maskRow, 0.3f, 1.0f);
            if (variant == 1) {
                p->p[op->blendRow][0] = 3.0f;
                p->p[op->blendRow][1] = 70.0f;
                AddCentreShape(p.get(), op->geometryRow);
            }
            MP_UI_SetPanoramaMode(variant == 2 ? 1 : 0);
            MP_InitThreadCount(1);
            const Image one = RunOp(op->name, w, h, src, *p);
            EXPECT_GT(DenoiseFootprintMaxDiff(one, src), 50) << op->name << " variant " << variant;
            for (int threads : {3, 8}) {
                MP_InitThreadCount(threads);
                EXPECT_EQ(RunOp(op->name, w, h, src, *p), one) << op->name << " " << threads << " " << variant;
            }
            EXPECT_EQ(RunInPlace(op->name, w, h, src, *p), one) << op->name << " variant " << variant;
        }
    }
}

TEST_F(FootprintDenoise, FailedAllocationReturnsMinusOneAndWritesNothing)
{
    // Requests: scratch, plane; the iterative driver: its block, then the
    // variance stage's scratch and plane.
    const int w = 20, h = 12;
    const Image src = Smooth(w, h, 4);
    const Image untouched(src.size(), 7);
    struct SCase
    {
        const SDenoiseFootprintOp* op;
        int requests;
    };
    for (const SCase c : {SCase{&kVariance, 2}, SCase{&kIterative, 3}, SCase{&kClouds, 2}, SCase{&kColor, 2},
                          SCase{&kBanding, 2}}) {
        for (int n = 1; n <= c.requests; ++n) {
            MP_SetAllocFailAt(n);
            EXPECT_EQ(RunOp(c.op->name, w, h, src, *DenoiseFootprintParams(*c.op, 0.1f), -1), untouched) << c.op->name << " " << n;
        }
        MP_SetAllocFailAt(0);
    }
}

TEST_F(FootprintDenoise, RunsDoNotDependOnWhatRanBefore)
{
    // Banding at radius 500 fills the weight table and the tables far out;
    // variance afterwards must give the bytes of variance alone.
    const int w = 60, h = 40;
    const Image src = Smooth(w, h, 5);
    auto variance = DenoiseFootprintParams(kVariance, 0.2f);  // h = 10
    const Image alone = RunOp(kVariance.name, w, h, src, *variance);
    RunOp(kBanding.name, w, h, src, *DenoiseFootprintParams(kBanding, 1.0f));
    EXPECT_EQ(RunOp(kVariance.name, w, h, src, *variance), alone);
    RunOp(kColor.name, w, h, src, *DenoiseFootprintParams(kColor, 1.0f));
    RunOp(kClouds.name, w, h, src, *DenoiseFootprintParams(kClouds, 0.1f));
    EXPECT_EQ(RunOp(kVariance.name, w, h, src, *variance), alone);
}

TEST_F(FootprintDenoise, RadiusBeyondTheTableIsLimitedTo500)
{
    // Preset values ask for three and twelve times radius 500: the runs are those of 500.
    const int w = 24, h = 16;
    const Image src = Smooth(w, h, 6);
    for (const SDenoiseFootprintOp* op : {&kClouds, &kBanding, &kVariance}) {
        auto p = DenoiseFootprintParams(*op, 1.0f);
        p->previewscalingfactor = 500.0f / op->scale;
        MP_calcKernelWidths(500, p.get());
        const Image at500 = RunOp(op->name, w, h, src, *p);
        for (const float more : {3.0f, 12.0f}) {
            p->previewscalingfactor = more * 500.0f / op->scale;
            EXPECT_EQ(RunOp(op->name, w, h, src, *p), at500) << op->name << " " << more;
        }
    }
}

TEST_F(FootprintDenoise, AWalkThatVisitsNothingKeepsTheSource)
{
    // Multiplier 1: raw radius 2 gives step 3 and radius 0, raised to 1. In
    // row 0 the rows -1..1 start at -1 + 3 = 2: nothing is visited.
    const int w = 12, h = 6;
    const Image src = Smooth(w, h, 7, 8000.0);
    for (const SDenoiseFootprintOp* op : {&kClouds, &kBanding}) {
        for (bool blend : {false, true}) {
            auto p = DenoiseFootprintParams(*op, 0.0041f, 1.0f);
            p->cpu_loopstep_mulitplier = 1.0f;
            if (blend)
                p->p[op->blendRow][1] = 60.0f;
            const Image out = RunOp(op->name, w, h, src, *p);
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(At(out, w, x, 0, c), blend ? RoundTrip(At(src, w, x, 0, c)) : At(src, w, x, 0, c))
                        << op->name << " " << x;
            EXPECT_GT(DenoiseFootprintMaxDiff(out, src), 50) << op->name;  // other rows do change
        }
    }
}

TEST_F(FootprintDenoise, NarrowPanoramaWrapsAsOftenAsItTakes)
{
    // Three columns under banding's default radius 500: every footprint row
    // wraps many times round. Turning the image round by one column turns the
    // result with it.
    const int w = 3, h = 20;
    const Image src = Smooth(w, h, 8, 4000.0);
    Image turned(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                turned[(size_t(y) * w + (x + 1) % w) * 3 + c] = At(src, w, x, y, c);
    MP_UI_SetPanoramaMode(1);
    for (const SDenoiseFootprintOp* op : {&kBanding, &kClouds, &kVariance}) {
        auto p = DenoiseFootprintParams(*op, 1.0f);
        const Image out = RunOp(op->name, w, h, src, *p);
        const Image outTurned = RunOp(op->name, w, h, turned, *p);
        EXPECT_GT(DenoiseFootprintMaxDiff(out, src), 50) << op->name;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(At(outTurned, w, (x + 1) % w, y, c), At(out, w, x, y, c)) << op->name << " " << x;
    }
}

// ---- Variance and iterative --------------------------------------------------------

TEST_F(FootprintDenoise, VarianceRadiusOneReachesTheThreeByThreeFootprint)
{
    // One bright dot on grey: at h = 1 its eight neighbours change, the ring
    // beyond them does not.
    const int w = 15, h = 15;
    Image src = Grey(w, h, 20000);
    SetPixel(src, w, 7, 7, 24000, 24000, 24000);
    const Image out = RunOp(kVariance.name, w, h, src, *DenoiseFootprintParams(kVariance, 0.021f, 1.0f));
    for (int y = 4; y <= 10; ++y)
        for (int x = 4; x <= 10; ++x) {
            const int ring = std::max(std::abs(x - 7), std::abs(y - 7));
            if (ring == 0)
                continue;
            if (ring == 1)
                EXPECT_GT(At(out, w, x, y), 20000) << x << "," << y;
            else
                EXPECT_LE(std::abs(int(At(out, w, x, y)) - 20000), 1) << x << "," << y;
        }
}

TEST_F(FootprintDenoise, VarianceLeavesAFlatImageAndCutsRowsButWrapsColumns)
{
    const int w = 20, h = 12;
    const Image flat = fusiontest::Flat(w, h, 31000, 17000, 9000);
    EXPECT_LE(DenoiseFootprintMaxDiff(RunOp(kVariance.name, w, h, flat, *DenoiseFootprintParams(kVariance, 0.1f)), flat), 1);

    // A bright last column and a bright last row: in panorama mode the column
    // reaches column 0, the row never reaches row 0.
    Image src = Grey(w, h, 20000);
    for (int y = 0; y < h; ++y)
        SetPixel(src, w, w - 1, y, 23000, 23000, 23000);
    for (int x = 0; x < w; ++x)
        SetPixel(src, w, x, h - 1, 23000, 23000, 23000);
    auto p = DenoiseFootprintParams(kVariance, 0.041f, 1.0f);  // h = 2
    const Image plain = RunOp(kVariance.name, w, h, src, *p);
    MP_UI_SetPanoramaMode(1);
    const Image wrapped = RunOp(kVariance.name, w, h, src, *p);
    EXPECT_LE(std::abs(int(At(plain, w, 0, 3)) - 20000), 1);
    EXPECT_GT(At(wrapped, w, 0, 3), 20010);
    EXPECT_LE(std::abs(int(At(wrapped, w, 5, 0)) - 20000), 1);
}

TEST_F(FootprintDenoise, IterativePassCountFromTheSlider)
{
    // The variance stage reports in the first half, each pass in the second.
    static std::vector<float> s_reports;
    MP_SetProgressHook([](int, float f) { s_reports.push_back(f); });
    const int w = 16, h = 10;
    const Image src = Smooth(w, h, 9);
    for (const auto& [slider, passes] : {std::pair{0.0f, 1}, std::pair{0.334f, 4}, std::pair{1.0f, 10}}) {
        s_reports.clear();
        MP_Params p = *DenoiseFootprintParams(kIterative, 0.1f, slider, 0.5f);
        Image out(src.size());
        Image in = src;
        ASSERT_EQ(MP_ExecuteKernelCPU(kIterative.name, w, h, in.data(), out.data(), 6, 6, &p, 1, 0.0f, 1.0f), 0);
        const long late = std::count_if(s_reports.begin(), s_reports.end(), [](float f) { return f > 0.5f; });
        EXPECT_EQ(late, passes) << slider;
        ASSERT_FALSE(s_reports.empty());
        EXPECT_FLOAT_EQ(s_reports.back(), 1.0f);
    }
}

TEST_F(FootprintDenoise, IterativeAtFullOpacityReturnsImageA)
{
    // Strength 0 and one pass: the min-max pass keeps image A, so the result
    // is the variance stage (sharpness 0) through the unit scale.
    const int w = 30, h = 20;
    const Image src = Smooth(w, h, 10);
    auto it = DenoiseFootprintParams(kIterative, 0.1f, 0.0f, 0.0f);
    const Image a = RunOp(kVariance.name, w, h, src, *DenoiseFootprintParams(kVariance, 0.1f, 0.0f));
    EXPECT_GT(DenoiseFootprintMaxDiff(a, src), 50);
    EXPECT_EQ(RunOp(kIterative.name, w, h, src, *it), RoundTrip(a));
    // Later passes of falling strength change it further.
    it->p[2][0] = 0.8f;
    it->p[1][0] = 1.0f;
    EXPECT_GT(DenoiseFootprintMaxDiff(RunOp(kIterative.name, w, h, src, *it), RoundTrip(a)), 10);
    // The mask curve (row 3) acts in both stages: at 0 nothing is left of either.
    SetCurve(it.get(), 3, 0.0f, 0.0f);
    EXPECT_EQ(RunOp(kIterative.name, w, h, src, *it), RoundTrip(src));
}

// ---- Colour clouds and banding -------------------------------------------------------

TEST_F(FootprintDenoise, CloudsAtATinyRadiusWalkThreeByThree)
{
    // v = 0.001: raw radius 0, step 1, radius 1. A dot of another colour at
    // the same luminance reaches its eight neighbours only.
    const int w = 13, h = 13;
    Image src = Grey(w, h, 30000);
    SetPixel(src, w, 6, 6, 30000 + 3000, 30000 - 1000, 30000 - 3000);
    const Image out = RunOp(kClouds.name, w, h, src, *DenoiseFootprintParams(kClouds, 0.001f, 1.0f));
    for (int y = 3; y <= 9; ++y)
        for (int x = 3; x <= 9; ++x) {
            const int ring = std::max(std::abs(x - 6), std::abs(y - 6));
            const int d = std::abs(int(At(out, w, x, y, 0)) - int(At(out, w, x, y, 2)));
            if (ring == 1)
                EXPECT_GT(d, 20) << x << "," << y;
            else if (ring > 1)
                EXPECT_LE(d, 2) << x << "," << y;
        }
}

TEST_F(FootprintDenoise, FlatImagesComeBackAndDetailedPixelsKeepTheirColour)
{
    const int w = 16, h = 10;
    for (const SDenoiseFootprintOp* op : {&kClouds, &kBanding}) {
        // Colour clouds restores the 14-bit plane luminance: up to v / 8192 lower.
        for (unsigned short v : {257, 12345, 40000, 65535}) {
            const Image flat = Grey(w, h, v);
            const int slack = op == &kClouds ? v / 8192 + 2 : 1;
            EXPECT_LE(DenoiseFootprintMaxDiff(RunOp(op->name, w, h, flat, *DenoiseFootprintParams(*op, 0.02f)), flat), slack) << op->name << " " << v;
        }
        // A dot far from all its neighbours: mean difference past 2048, gate
        // 1, the dot keeps its colour; a faint dot is averaged away.
        for (const int lift : {40000, 300}) {
            Image src = Grey(w, h, 10000);
            SetPixel(src, w, 8, 5, 10000 + lift, 10000 + lift / 2, 10000);
            const Image out = RunOp(op->name, w, h, src, *DenoiseFootprintParams(*op, 0.001f, 0.5f));
            const int d = PixelDiff(out, src, w, 8, 5);
            if (lift > 2048)
                EXPECT_LE(d, op == &kClouds ? 10 : 0) << op->name;
            else
                EXPECT_GT(d, lift / 4) << op->name;
        }
    }
}

TEST_F(FootprintDenoise, BandingChangesLuminanceWhereCloudsKeepIt)
{
    // A 16-bit gradient quantised to 8 bits: banding smooths the steps,
    // colour-cloud removal with the same settings keeps each pixel's luminance.
    const int w = 64, h = 8;
    Image src(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned short v = static_cast<unsigned short>((20000 + x * 40) / 257 * 257);
            SetPixel(src, w, x, y, v, static_cast<unsigned short>(v / 2 + 5000), v);
        }
    auto lum = [&](const Image& img, int x, int y) {
        return Plane(At(img, w, x, y, 0), At(img, w, x, y, 1), At(img, w, x, y, 2));
    };
    const Image banding = RunOp(kBanding.name, w, h, src, *DenoiseFootprintParams(kBanding, 0.02f, 1.0f));
    const Image clouds = RunOp(kClouds.name, w, h, src, *DenoiseFootprintParams(kClouds, 0.02f, 1.0f));
    int bandingMoved = 0, cloudsMoved = 0;
    for (int x = 0; x < w; ++x) {
        bandingMoved = std::max(bandingMoved, std::abs(lum(banding, x, 4) - lum(src, x, 4)));
        cloudsMoved = std::max(cloudsMoved, std::abs(lum(clouds, x, 4) - lum(src, x, 4)));
    }
    // Colour clouds restores the 14-bit plane value: within Y / 8192 and rounding.
    EXPECT_GT(bandingMoved, 60);
    EXPECT_LE(cloudsMoved, 8);
}

// ---- Colour denoise ----------------------------------------------------------------

TEST_F(FootprintDenoise, ColorRadiusFourToSevenIsFour)
{
    const int w = 30, h = 24;
    const Image src = Smooth(w, h, 11, 4000.0);
    auto at = [&](int r) {
        auto p = DenoiseFootprintParams(kColor, float(r) * 3.0f / 50.0f + 0.001f);
        MP_calcKernelWidths(4, p.get());  // one footprint for all
        return RunOp(kColor.name, w, h, src, *p);
    };
    const Image four = at(4);
    for (int r : {5, 6, 7})
        EXPECT_EQ(at(r), four) << r;
    EXPECT_NE(at(8), four);
    EXPECT_NE(at(3), four);  // below 4: radius 1, step 1
}

TEST_F(FootprintDenoise, ColorStrengthZeroAndGreyImages)
{
    const int w = 26, h = 18;
    const Image src = Smooth(w, h, 12, 4000.0);
    EXPECT_EQ(RunOp(kColor.name, w, h, src, *DenoiseFootprintParams(kColor, 1.0f, 0.0f)), src);
    Image grey(src.size());
    for (size_t i = 0; i < src.size(); i += 3)
        grey[i] = grey[i + 1] = grey[i + 2] = src[i + 1];
    // The mean colour of grey is grey at the pixel's own (14-bit plane) luminance.
    const Image out = RunOp(kColor.name, w, h, grey, *DenoiseFootprintParams(kColor, 1.0f, 1.0f));
    EXPECT_LE(DenoiseFootprintMaxDiff(out, grey), 10);
    for (size_t i = 0; i < out.size(); i += 3) {
        ASSERT_EQ(out[i], out[i + 1]) << i;
        ASSERT_EQ(out[i], out[i + 2]) << i;
    }
}

TEST_F(FootprintDenoise, ColorColumnBandsAndProgress)
{
    // Three columns at eight threads: no empty band, the bytes of one thread.
    const Image narrow = Smooth(3, 40, 13, 4000.0);
    auto p = DenoiseFootprintParams(kColor, 1.0f);
    MP_InitThreadCount(1);
    const Image one = RunOp(kColor.name, 3, 40, narrow, *p);
    MP_InitThreadCount(8);
    EXPECT_EQ(RunOp(kColor.name, 3, 40, narrow, *p), one);

    // 320 rows at one thread: five passes, progress after passes 0 and 4.
    static std::vector<float> s_reports;
    MP_SetProgressHook([](int, float f) { s_reports.push_back(f); });
    MP_InitThreadCount(1);
    const Image tall = Smooth(4, 320, 14);
    Image in = tall, out(tall.size());
    MP_Params q = *p;
    ASSERT_EQ(MP_ExecuteKernelCPU(kColor.name, 4, 320, in.data(), out.data(), 6, 6, &q, 1, 0.0f, 1.0f), 0);
    ASSERT_EQ(s_reports.size(), 2u);
    EXPECT_FLOAT_EQ(s_reports[0], 0.2f);
    EXPECT_FLOAT_EQ(s_reports[1], 1.0f);
}

}  // namespace denoise_footprint_test
