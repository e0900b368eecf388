// Footprint denoise operators: flatten, detail recovery, hue and sky
// smoothing, image glow.
#include "engine/operators/denoise/mp_denoise.h"
#include "engine/operators/frame/mp_frame.h"

#include "engine/runtime/mp_operator_shared.h"
#include "tests/engine/operators/operator_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace denoise_flatten_glow_test {

namespace {

using namespace optest;

constexpr const char* kFlatten = "MP_calcPixelDeNoiseFlatten";
constexpr const char* kRecover = "MP_calcPixelDeNoiseRecover";

// A record as the runner fills it: full-size image, step 1 + r0 / 11, the
// kernel widths of raw radius r0, mask curve 1 in maskRow, opacity 100 %.
std::unique_ptr<MP_Params> DenoiseFlattenGlowRecord(int r0, int maskRow, int blendRow)
{
    auto p = std::make_unique<MP_Params>();
    std::memset(p.get(), 0, sizeof(MP_Params));
    p->lumr = 0.299f;
    p->lumg = 0.587f;
    p->lumb = 0.114f;
    p->loopstep = 1;
    p->cpu_loopstep_mulitplier = 11.0f;
    p->previewscalingfactor = 1.0f;
    p->unit_kernel_multiplier = 1.0f;
    p->kernel_exponent = 2.0f;
    MP_calcKernelWidths(r0, p.get());
    if (maskRow >= 0)
        SetCurve(p.get(), maskRow, 1.0f, 1.0f);
    p->p[blendRow][1] = 100.0f;
    return p;
}

std::unique_ptr<MP_Params> FlattenRecord(int r0, float strength)
{
    auto p = DenoiseFlattenGlowRecord(r0, 2, 3);
    p->p[0][0] = float(r0) / 50.0f;
    p->p[1][0] = strength;
    return p;
}

int DenoiseFlattenGlowMaxDiff(const Image& a, const Image& b)
{
    int d = 0;
    for (size_t i = 0; i < a.size(); ++i)
        d = std::max(d, std::abs(int(a[i]) - int(b[i])));
    return d;
}

// Grey image v with small noise of amplitude a.
Image NoisyGrey(int w, int h, int v, int a, uint32_t seed = 7)
{
    Image img = fusiontest::Noise(w, h, seed);
    for (auto& s : img)
        s = static_cast<unsigned short>(v + int(s) % (2 * a + 1) - a);
    return img;
}

// Runs name with the kept input as source and the working image as
// destination; returns the working image.
Image RunOnWorking(const char* name, int w, int h, const Image& kept, const Image& working, const MP_Params& params,
                   int expect = 0)
{
    Image k = kept, out = working;
    MP_Params p = params;
    EXPECT_EQ(MP_ExecuteKernelCPU(name, w, h, k.data(), out.data(), 6, 6, &p, -1, 0.0f, 0.0f), expect);
    EXPECT_EQ(k, kept);
    return out;
}

class FootprintFlattenGlow : public OperatorTest
{};

}  // namespace

TEST_F(FootprintFlattenGlow, RadiusAndStep)
{
    struct Case
    {
        int loopstep, multiplier, r0, step, radius;
    } const cases[] = {{1, 11, 25, 3, 24}, {1, 11, 50, 5, 50}, {2, 11, 50, 6, 48}, {1, 11, 0, 1, 1}};
    for (const Case& c : cases) {
        auto p = DenoiseFlattenGlowRecord(1, -1, 3);
        p->loopstep = c.loopstep;
        p->cpu_loopstep_mulitplier = float(c.multiplier);
        const MP_Footprint f = MP_calcFootprint(c.r0, p.get());
        EXPECT_EQ(f.step, c.step) << c.r0;
        EXPECT_EQ(f.radius, c.radius) << c.r0;
    }
    EXPECT_EQ(MP_DeNoiseRecoverFootprint(50).radius, 48);
    EXPECT_EQ(MP_DeNoiseRecoverFootprint(50).step, 4);
    EXPECT_EQ(MP_DeNoiseRecoverFootprint(3).radius, 1);
    // Slider to raw radius, and preset values beyond the tables limited.
    auto p = DenoiseFlattenGlowRecord(1, -1, 3);
    const struct
    {
        float v, scale;
        int r0;
    } radii[] = {{1.0f, 50.0f, 50}, {0.5f, 500.0f, 250}, {3.0f, 500.0f, 500}, {1.0e12f, 50.0f, 500}, {-1.0f, 50.0f, 0}};
    for (const auto& r : radii) {
        p->p[0][0] = r.v;
        EXPECT_EQ(MP_DeNoiseFootprintRadius(p.get(), 0, r.scale), r.r0) << r.v;
    }
}

// ---- Flatten ---------------------------------------------------------------------------------

TEST_F(FootprintFlattenGlow, FlattenPullsSmallDeviationsAndKeepsStructure)
{
    const int w = 24, h = 20;
    // Grey 20000; one pixel slightly off, one far off, one black.
    Image src = Grey(w, h, 20000);
    SetPixel(src, w, 5, 5, 20080, 20080, 20080);
    SetPixel(src, w, 15, 10, 40000, 40000, 40000);
    SetPixel(src, w, 8, 14, 0, 0, 0);
    auto p = FlattenRecord(3, 0.75f);
    for (int method : {0, kKeepMethod}) {
        p->p[3][0] = float(method);
        const Image out = RunOp(kFlatten, w, h, src, *p);
        // The small deviation moves toward its neighbourhood.
        EXPECT_LT(At(out, w, 5, 5), 20060) << method;
        EXPECT_GT(At(out, w, 5, 5), 19900) << method;
        // Mean deviation above 4096: unchanged; black stays black.
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(At(out, w, 15, 10, c), 40000) << method;
            EXPECT_EQ(At(out, w, 8, 14, c), 0) << method;
        }
    }
}

TEST_F(FootprintFlattenGlow, FlattenFlatAreaDarkensOnlyByTheGuard)
{
    const int w = 16, h = 12;
    const Image src = Grey(w, h, 30000);
    const Image out = RunOp(kFlatten, w, h, src, *FlattenRecord(5, 0.75f));
    const float L0 = float(Plane(30000, 30000, 30000)) / 65535.0f;
    const int want = int(30000.0f * L0 / (L0 + 0.001f));
    for (unsigned short v : out)
        ASSERT_NEAR(int(v), want, 1);
    EXPECT_LT(want, 30000);
}

TEST_F(FootprintFlattenGlow, FlattenWeakestStrengthTable)
{
    // Intensity 0: a = 0.01, so one 16-bit step of mean deviation (d = 16) gives P near 0.92.
    const int w = 8, h = 8;
    RunOp(kFlatten, w, h, Grey(w, h, 1000), *FlattenRecord(2, 0.0f));
    EXPECT_NEAR(MP_OperatorTable[16], 0.920f, 0.001f);
    EXPECT_EQ(MP_OperatorTable[65535], 1.0f);
}

TEST_F(FootprintFlattenGlow, FlattenKeepsPixelsWhoseWalkIsEmpty)
{
    // One row, step 2, zero half-widths: the only row offsets are -1 and +1.
    const int w = 9, h = 1;
    Image src = NoisyGrey(w, h, 20000, 50);
    auto p = FlattenRecord(0, 1.0f);
    p->loopstep = 2;
    std::fill(std::begin(p->lx), std::end(p->lx), int16_t(0));
    p->lx_max = 0;
    for (int method : {0, kKeepMethod}) {
        p->p[3][0] = float(method);
        EXPECT_EQ(RunOp(kFlatten, w, h, src, *p), src) << method;
    }
}

// ---- Detail recovery -------------------------------------------------------------------------

namespace {

std::unique_ptr<MP_Params> RecoverRecord(int r0, float strength)
{
    auto p = DenoiseFlattenGlowRecord(r0, 2, 3);
    p->p[0][0] = float(r0) / 50.0f;
    p->p[1][0] = strength;
    return p;
}

}  // namespace

TEST_F(FootprintFlattenGlow, RecoverLeavesWhatHasNothingToRestore)
{
    const int w = 30, h = 24;
    const Image textured = NoisyGrey(w, h, 25000, 3000);
    const Image kept = NoisyGrey(w, h, 30000, 5000, 99);
    for (int method : {0, kKeepMethod}) {
        auto p = RecoverRecord(12, 1.0f);
        p->p[3][0] = float(method);
        // Kept input equal to the working image.
        EXPECT_LE(DenoiseFlattenGlowMaxDiff(RunOnWorking(kRecover, w, h, textured, textured, *p), textured), 1) << method;
        // A flat working area, whatever the kept input.
        const Image flat = Grey(w, h, 20000);
        EXPECT_EQ(RunOnWorking(kRecover, w, h, kept, flat, *p), RoundTrip(flat)) << method;
        // Strength 0.
        p->p[1][0] = 0.0f;
        EXPECT_EQ(RunOnWorking(kRecover, w, h, kept, textured, *p), RoundTrip(textured)) << method;
    }
}

TEST_F(FootprintFlattenGlow, RecoverBringsBackTheKeptLuminance)
{
    const int w = 30, h = 24;
    const Image working = NoisyGrey(w, h, 25000, 6000);
    Image kept = working;
    for (auto& v : kept)
        v = static_cast<unsigned short>(v * 6 / 5);
    const Image out = RunOnWorking(kRecover, w, h, kept, working, *RecoverRecord(12, 1.0f));
    long up = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        ASSERT_GE(out[i] + 1, working[i]) << i;
        ASSERT_LE(out[i], kept[i] + 1) << i;
        up += out[i] - working[i];
    }
    EXPECT_GT(up, long(out.size()) * 100);
}

TEST_F(FootprintFlattenGlow, RecoverWithoutKeptInputLeavesTheWorkingImage)
{
    const int w = 12, h = 10;
    Image working = NoisyGrey(w, h, 25000, 6000);
    const Image before = working;
    MP_Params p = *RecoverRecord(12, 1.0f);
    EXPECT_EQ(MP_ExecuteKernelCPU(kRecover, w, h, nullptr, working.data(), 6, 6, &p, -1, 0.0f, 0.0f), -2);
    EXPECT_EQ(working, before);
}

TEST_F(FootprintFlattenGlow, RecoverKeepsPixelsWhoseWalkIsEmpty)
{
    // r0 below 4: radius 1, step 4, only the row offset -1: nothing above the first row.
    const int w = 16, h = 6;
    const Image working = NoisyGrey(w, h, 25000, 6000);
    const Image kept = NoisyGrey(w, h, 40000, 6000, 3);
    for (int method : {0, kKeepMethod}) {
        auto p = RecoverRecord(2, 1.0f);
        p->p[3][0] = float(method);
        const Image out = RunOnWorking(kRecover, w, h, kept, working, *p);
        EXPECT_TRUE(std::equal(working.begin(), working.begin() + w * 3, out.begin())) << method;
        EXPECT_NE(out, RoundTrip(working)) << method;
    }
}

// ---- Hue and sky smoothing -------------------------------------------------------------------

namespace {

constexpr const char* kColourSmooth = "MP_calcPixelColorSmooth";
constexpr const char* kSkySmooth = "MP_calcPixelSkySmooth";

// Radius r0 = 500 v, sharpness slider, target colour (white by default).
std::unique_ptr<MP_Params> HueRecord(int r0, float sharpness, float r = 1.0f, float g = 1.0f, float b = 1.0f)
{
    auto p = DenoiseFlattenGlowRecord(r0, -1, 3);
    p->p[0][0] = float(r0) / 500.0f;
    p->p[1][0] = sharpness;
    p->p[2][2] = r;
    p->p[2][3] = g;
    p->p[2][4] = b;
    return p;
}

// Sum of squared differences to the 3 x 3 mean of the same channel: how noisy.
double Roughness(const Image& img, int w, int h)
{
    double s = 0.0;
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x)
            for (int c = 0; c < 3; ++c) {
                double m = 0.0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        m += At(img, w, x + dx, y + dy, c);
                const double d = At(img, w, x, y, c) - m / 9.0;
                s += d * d;
            }
    return s;
}

}  // namespace

TEST_F(FootprintFlattenGlow, HueSmoothingActsOnlyOnTheTargetHue)
{
    const int w = 32, h = 24;
    const Image grey = NoisyGrey(w, h, 30000, 2000);
    Image red = grey;
    for (size_t i = 0; i < red.size(); i += 3)
        red[i + 1] = red[i + 2] = 0;
    for (int method : {0, kKeepMethod}) {
        auto p = HueRecord(6, 1.0f);
        p->p[3][0] = float(method);
        // White target: grey is smoothed, pure red (h about 1.7e-8) is not.
        EXPECT_LT(Roughness(RunOp(kColourSmooth, w, h, grey, *p), w, h), 0.2 * Roughness(grey, w, h)) << method;
        EXPECT_LE(DenoiseFlattenGlowMaxDiff(RunOp(kColourSmooth, w, h, red, *p), red), 1) << method;
        // A red target turns it round.
        auto q = HueRecord(6, 1.0f, 1.0f, 0.0f, 0.0f);
        q->p[3][0] = float(method);
        EXPECT_LT(Roughness(RunOp(kColourSmooth, w, h, red, *q), w, h), 0.2 * Roughness(red, w, h)) << method;
        EXPECT_LE(DenoiseFlattenGlowMaxDiff(RunOp(kColourSmooth, w, h, grey, *q), grey), 1) << method;
    }
    EXPECT_NEAR(MP_MaskCurveTable[32768], std::pow(32768.0f / 65535.0f, 24.0f), 1e-12f);
}

TEST_F(FootprintFlattenGlow, HueSmoothingSharpnessZeroStaysNearTheSource)
{
    const int w = 32, h = 24;
    const Image grey = NoisyGrey(w, h, 30000, 2000);
    const Image sharp = RunOp(kColourSmooth, w, h, grey, *HueRecord(6, 0.0f));
    const Image soft = RunOp(kColourSmooth, w, h, grey, *HueRecord(6, 1.0f));
    EXPECT_LE(DenoiseFlattenGlowMaxDiff(sharp, grey), 200);
    EXPECT_GT(DenoiseFlattenGlowMaxDiff(soft, grey), 1000);
}

TEST_F(FootprintFlattenGlow, ColourAndSkySmoothingAgree)
{
    const int w = 32, h = 24;
    const Image src = fusiontest::BoxBlur(fusiontest::Noise(w, h, 21), w, h, 2);
    auto p = HueRecord(6, 0.7f, 0.39f, 0.5f, 0.74f);
    const Image colour = RunOp(kColourSmooth, w, h, src, *p);
    EXPECT_LE(DenoiseFlattenGlowMaxDiff(colour, RunOp(kSkySmooth, w, h, src, *p)), 2);
    p->p[3][0] = float(kKeepMethod);
    EXPECT_EQ(RunOp(kColourSmooth, w, h, src, *p), RunOp(kSkySmooth, w, h, src, *p));
}

TEST_F(FootprintFlattenGlow, MaskCurveIsRebuiltAfterHueSmoothing)
{
    const int w = 20, h = 16;
    const Image src = NoisyGrey(w, h, 30000, 4000);
    auto sharpen = DenoiseFlattenGlowRecord(1, 1, 2);
    sharpen->p[0][0] = 0.5f;
    SetCurve(sharpen.get(), 1, 0.2f, 1.0f);
    const Image before = RunOp("MP_calcPixelSharpen", w, h, src, *sharpen);
    RunOp(kColourSmooth, w, h, src, *HueRecord(6, 0.5f));
    EXPECT_EQ(RunOp("MP_calcPixelSharpen", w, h, src, *sharpen), before);
}

// ---- Image glow --------------------------------------------------------------------------------

namespace {

constexpr const char* kBloom = "MP_calcPixelImageBloom";

std::unique_ptr<MP_Params> BloomRecord(int r0, float strength, float temperature = 0.387097f)
{
    auto p = DenoiseFlattenGlowRecord(r0, 3, 4);
    p->p[0][0] = float(r0) / 500.0f;
    p->p[1][0] = strength;
    p->p[2][0] = temperature;
    return p;
}

}  // namespace

TEST_F(FootprintFlattenGlow, GlowTintWeights)
{
    const struct
    {
        float kelvin, r, g, b;
    } cases[] = {{1000.0f, 0.357f, 1.287f, 1.357f}, {7000.0f, 1.029f, 1.027f, 0.943f}, {16500.0f, 1.228f, 1.077f, 0.696f}};
    for (const auto& c : cases) {
        float v[3];
        MP_ImageBloomTint(c.kelvin, v);
        EXPECT_NEAR(v[0], c.r, 0.01f) << c.kelvin;
        EXPECT_NEAR(v[1], c.g, 0.01f) << c.kelvin;
        EXPECT_NEAR(v[2], c.b, 0.01f) << c.kelvin;
    }
}

TEST_F(FootprintFlattenGlow, GlowStrengthAndDarkPixels)
{
    const int w = 30, h = 24;
    const Image src = NoisyGrey(w, h, 30000, 6000);
    // Strength 0: only the truncating store.
    EXPECT_EQ(RunOp(kBloom, w, h, src, *BloomRecord(8, 0.0f)), RoundTrip(src));
    // A black pixel in a bright grey field glows with 1.7 e G^2, G = mu (v - t);
    // mu takes in the black centre too, so about 1 % below the field.
    Image field = Grey(w, h, 40000);
    SetPixel(field, w, 15, 12, 0, 0, 0);
    const Image out = RunOp(kBloom, w, h, field, *BloomRecord(8, 1.0f, 0.0f));
    float tint[3];
    MP_ImageBloomTint(1000.0f, tint);
    const float mu = float(Plane(40000, 40000, 40000)) / 65535.0f;
    for (int c = 0; c < 3; ++c) {
        const float G = mu * tint[c];
        const float want = std::min(1.7f * 0.5f * G * G, 1.0f) * 65535.0f;
        EXPECT_NEAR(At(out, w, 15, 12, c), want, 0.025f * want) << c;
    }
    EXPECT_LT(At(out, w, 15, 12, 0), At(out, w, 15, 12, 2));  // 1000 K: a blue glow
}

TEST_F(FootprintFlattenGlow, GlowWithoutColourMapTakesFixedWeights)
{
    const int w = 30, h = 24;
    const Image src = fusiontest::BoxBlur(fusiontest::Noise(w, h, 4), w, h, 1);
    auto p = BloomRecord(8, 0.8f);
    const Image fixed = RunOp(kBloom, w, h, src, *p);
    MP_UI_SetLuminancePerPixelFlags(1);
    const Image perPixel = RunOp(kBloom, w, h, src, *p);
    EXPECT_NE(perPixel, fixed);
    // The colour map is the second request: refused, the run goes on with the fixed weights.
    MP_SetAllocFailAt(2);
    EXPECT_EQ(RunOp(kBloom, w, h, src, *p), fixed);
}

// ---- All operators ---------------------------------------------------------------------------

namespace {

struct SFootprintOp
{
    const char* name;
    std::unique_ptr<MP_Params> (*record)();
    int allocations;  // memory requests of a run
    bool keptInput;   // source is the kept input, destination the working image
    int blendRow;     // row of the blend combo
};

std::unique_ptr<MP_Params> FlattenDefault() { return FlattenRecord(9, 0.75f); }
std::unique_ptr<MP_Params> RecoverDefault() { return RecoverRecord(9, 0.8f); }
std::unique_ptr<MP_Params> ColourDefault() { return HueRecord(9, 0.5f); }
std::unique_ptr<MP_Params> SkyDefault() { return HueRecord(9, 0.5f, 0.39f, 0.5f, 0.74f); }
std::unique_ptr<MP_Params> BloomDefault() { return BloomRecord(9, 0.7f); }

const SFootprintOp kDenoiseFlattenGlowOps[] = {
    {kFlatten, FlattenDefault, 1, false, 3},
    {kRecover, RecoverDefault, 2, true, 3},
    {kColourSmooth, ColourDefault, 2, false, 3},
    {kSkySmooth, SkyDefault, 2, false, 3},
    {kBloom, BloomDefault, 1, false, 4},
};

// Two-image run: into a fresh destination, or onto a working image made
// from the source (a blurred copy) for the operators that read both.
Image RunTwo(const SFootprintOp& op, int w, int h, const Image& src, const MP_Params& p, int expect = 0)
{
    if (!op.keptInput)
        return RunOp(op.name, w, h, src, p, expect);
    return RunOnWorking(op.name, w, h, src, fusiontest::BoxBlur(src, w, h, 1), p, expect);
}

}  // namespace

TEST_F(FootprintFlattenGlow, ThreadsInPlaceAndMemory)
{
    const int w = 45, h = 37;
    const Image src = NoisyGrey(w, h, 22000, 4000, 11);
    for (const SFootprintOp& op : kDenoiseFlattenGlowOps) {
        for (int method : {0, kKeepMethod}) {
            auto p = op.record();
            p->p[op.blendRow][0] = float(method);
            MP_InitThreadCount(1);
            const Image one = RunTwo(op, w, h, src, *p);
            for (int threads : {3, 8}) {
                MP_InitThreadCount(threads);
                EXPECT_EQ(RunTwo(op, w, h, src, *p), one) << op.name << " T=" << threads;
            }
            EXPECT_NE(one, RoundTrip(op.keptInput ? fusiontest::BoxBlur(src, w, h, 1) : src)) << op.name;
            EXPECT_EQ(RunInPlace(op.name, w, h, src, *p),
                      op.keptInput ? RunOnWorking(op.name, w, h, src, src, *p) : RunOp(op.name, w, h, src, *p))
                << op.name;
        }
        for (int fail = 1; fail <= op.allocations; ++fail) {
            MP_SetAllocFailAt(fail);
            const Image out = RunTwo(op, w, h, src, *op.record(), -1);
            MP_SetAllocFailAt(0);
            if (op.keptInput)
                EXPECT_EQ(out, fusiontest::BoxBlur(src, w, h, 1)) << op.name;
            else
                EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](unsigned short v) { return v == 7; })) << op.name;
        }
    }
}

// The footprint sums of hue and sky smoothing eight (AVX2) and four (SSE2)
// pixels side by side, and image glow's eight, against the per-pixel walk:
// widths below one group, odd widths, footprints wider than the image, plain
// and blending workers, panorama, 1 and 8 threads (the same bytes; 150 rows:
// two passes at one thread, four bands a thread in each pass).
TEST_F(FootprintFlattenGlow, LanesMatchThePixelWalk)
{
    struct SLaneOp
    {
        const char* name;
        std::function<std::unique_ptr<MP_Params>(int r0)> record;
        int blendRow;
        std::atomic<int>* lanes;
        std::vector<int> counts;
    };
    const SLaneOp ops[] = {
        {kColourSmooth, [](int r0) { return HueRecord(r0, 0.6f, 0.39f, 0.5f, 0.74f); }, 3, &g_HueSmoothLanes, {4, 8, 16}},
        {kSkySmooth, [](int r0) { return HueRecord(r0, 0.6f, 0.39f, 0.5f, 0.74f); }, 3, &g_HueSmoothLanes, {4, 8, 16}},
        {kBloom, [](int r0) { return BloomRecord(r0, 0.8f); }, 4, &g_ImageBloomLanes, {8}},
    };
    struct Size
    {
        int w, h;
    } const sizes[] = {{1, 29}, {2, 29}, {9, 29}, {37, 29}, {133, 29}, {45, 150}};
    for (const Size& size : sizes) {
        const int w = size.w, h = size.h;
        Image src = fusiontest::Noise(w, h, uint32_t(w));
        for (size_t i = 0; i < src.size(); ++i)
            src[i] = static_cast<unsigned short>(12000 + src[i] % 40000 + (i % 3) * 3000);
        for (const SLaneOp& op : ops) {
            for (int r0 : {6, 40}) {
                for (int method : {0, kKeepMethod}) {
                    auto p = op.record(r0);
                    p->p[op.blendRow][0] = float(method);
                    for (int panorama : {0, 1}) {
                        MP_UI_SetPanoramaMode(panorama);
                        Image oneThread;
                        for (int threads : {1, 8}) {
                            MP_InitThreadCount(threads);
                            *op.lanes = 1;
                            const Image walk = RunOp(op.name, w, h, src, *p);
                            if (threads == 1)
                                oneThread = walk;
                            EXPECT_EQ(walk, oneThread) << op.name << " w " << w << " h " << h << " r0 " << r0;
                            for (int lanes : op.counts) {
                                *op.lanes = lanes;
                                EXPECT_EQ(RunOp(op.name, w, h, src, *p), walk)
                                    << op.name << " w " << w << " h " << h << " r0 " << r0 << " method " << method
                                    << " panorama " << panorama << " T " << threads << " lanes " << lanes;
                            }
                        }
                    }
                }
            }
        }
    }
    g_HueSmoothLanes = 16;
    g_ImageBloomLanes = 8;
}

}  // namespace denoise_flatten_glow_test
