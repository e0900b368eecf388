/*
 * Runs the HD, UHD and U2HD denoise and sharpen operators, their masked forms and the
 * network-based denoise by name, and calls some of their helpers directly for radii, window
 * bounds, mask shares and ladder steps. DenoiseHdParams builds a parameter record from an
 * operator's row layout, and RunHD passes it on with the expected return code. Expected images
 * mostly go through RoundTrip, because an unfiltered pixel still passes through the unit scale and
 * may come back one lower. The thread count, fast path switch, allocation failure point, progress
 * hook and network slots are process-wide, so tests set what they need before a run and the
 * fixture puts back the fast path and the slots.
 */
#include "engine/operators/denoise/mp_denoise_hd.h"
#include "engine/operators/denoise/mp_denoise_hd_window.h"
#include "engine/operators/frame/mp_frame.h"

#include "engine/runtime/mp_init_neighbours.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"
#include "tests/engine/operators/operator_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <set>
#include <vector>

// ---- The network runner of this program: slots of the real model store,
// each defined with sx = its number, run by a network that writes the value
// 1000 * sx into every channel, after growing the scratch block and filling
// it with garbage (as a real feature build may). ----

namespace {
// Counts calls of the network runner below; nothing resets it automatically, so a test zeroes it
// right before the run it measures.
int g_runnerCalls = 0;

// Exactly these slots hold a (small) network.
void DefineSlots(std::initializer_list<int> defined)
{
    // All slots are freed first, so a call replaces the previous set instead of adding to it, and
    // an empty list leaves no network at all.
    for (int i = 0; i < MP_NN_SLOTS; ++i)
        MP_NN_FreeAIBuffer(i);
    for (int slot : defined)
        MP_NN_SetAIBuffer(slot, slot, 1, 3, 1, 1, 3, 3, 3, 3, 3, 3, 0, 0, 0, 0, 0, 0, 3);
}
}  // namespace

int MP_NN_ApplyNetworkRGB(const unsigned short*, unsigned short* destination, int width, int height, float,
                          const float*, const float*, float*, float*, float*, float*, int sx, int, int, int, int, int,
                          int, int, int, int, int, int, int, int, int, int, unsigned long long, int, int, float, float)
{
    ++g_runnerCalls;
    // Asking for 4 MiB more than the current size makes the shared scratch block grow during the
    // call. A driver that kept an image or a pointer in the old block across this call would then
    // work on stale or overwritten data, and the mixed values checked in
    // AIDenoiseMixesTheNetworkImages would come out wrong.
    const std::uint64_t grow = MP_GetBufferSize() + (std::uint64_t(1) << 22);
    if (unsigned short* scratch = MP_GetBuffer(grow))
        std::memset(scratch, 0xAB, grow);
    const std::size_t n = std::size_t(width) * std::size_t(height) * 3;
    // The source is ignored, so the output shows which slot ran: slot 7 gives 7000 everywhere,
    // slot 13 gives 13000. The highest slot defined in these tests is 19, well inside 16 bits.
    for (std::size_t i = 0; i < n; ++i)
        destination[i] = static_cast<unsigned short>(1000 * sx);
    return 0;
}

namespace {

using namespace optest;

// Row layout of an operator: slider count, mask-curve, blend and geometry rows.
struct SDenoiseHdOp
{
    const char* name;
    // Also the number of slider rows in front of it: 2 for the plain forms, 3 for the iterative
    // one, 7 for the masked ones, 1 for the network operator. DenoiseHdParams recognises the
    // masked forms by the value 7.
    int maskRow;
    int blendRow;
    int geometryRow;
};
const SDenoiseHdOp kLumHD{"MP_calcPixelDeNoiseLumHD", 2, 3, 4};
const SDenoiseHdOp kLumUHD{"MP_calcPixelDeNoiseLumUHD", 2, 3, 4};
const SDenoiseHdOp kLumU2HD{"MP_calcPixelDeNoiseLumU2HD", 2, 3, 4};
const SDenoiseHdOp kLumIter{"MP_calcPixelDeNoiseLumIterHD", 3, 4, 5};
const SDenoiseHdOp kChromaHD{"MP_calcPixelDeNoiseHD", 2, 3, 4};
const SDenoiseHdOp kChromaUHD{"MP_calcPixelDeNoiseUHD", 2, 3, 4};
const SDenoiseHdOp kChromaU2HD{"MP_calcPixelDeNoiseU2HD", 2, 3, 4};
const SDenoiseHdOp kChromaSharpen{"MP_calcPixelHDSharpen", 2, 3, 4};
const SDenoiseHdOp kLumSharpen{"MP_calcPixelHDLumSharpen", 2, 3, 4};
const SDenoiseHdOp kLumSharpenU2HD{"MP_calcPixelU2HDLumSharpen", 2, 3, 4};
const SDenoiseHdOp kMaskLum{"MP_calcPixelMaskDeNoiseLumHD", 7, 8, 9};
const SDenoiseHdOp kMaskArtifacts{"MP_calcPixelMaskDeNoiseArtifactsLumHD", 7, 8, 9};
const SDenoiseHdOp kMaskSharpen{"MP_calcPixelMaskHDLumSharpen", 7, 8, 9};
const SDenoiseHdOp kAIQ2{"MP_calcPixelDeNoiseAIQ2", 1, 2, 3};

std::unique_ptr<MP_Params> DenoiseHdParams(const SDenoiseHdOp& op, float s0, float q)
{
    auto p = std::make_unique<MP_Params>();
    std::memset(p.get(), 0, sizeof(MP_Params));
    p->lumr = 0.299f;
    p->lumg = 0.587f;
    p->lumb = 0.114f;
    p->previewscalingfactor = 1.0f;
    p->p[0][0] = s0;
    p->p[1][0] = q;
    // Set after the sliders, because the network operator has its mask curve in row 1, the same
    // row q was just written to; the other operators have theirs further down.
    SetCurve(p.get(), op.maskRow, 1.0f, 1.0f);
    p->p[op.blendRow][1] = 100.0f;
    // Row 6, the show amount, stays 0 from the memset, so no mask is drawn unless a test asks for
    // it. Invert is on by default here.
    if (op.maskRow == 7) {  // masked forms: details, blur, luminance, invert, show
        p->p[2][0] = 0.5f;
        p->p[3][0] = 0.1f;
        p->p[4][0] = 0.5f;
        p->p[5][0] = 1.0f;
    }
    return p;
}

// A smooth pattern with noise of the given amplitude.
Image Textured(int w, int h, int amp, uint32_t seed = 7)
{
    Image img(size_t(w) * h * 3);
    uint32_t s = seed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                // A linear congruential step on 32 bits; unsigned overflow wraps by definition, so
                // a seed gives the same image on all platforms.
                s = s * 1664525u + 1013904223u;
                // The low bits of such a generator repeat after short periods, hence the shift.
                // With amp 1500 the remainder is 0..3000 and n is -1500..1500.
                const int n = int((s >> 16) % unsigned(2 * amp + 1)) - amp;
                // The base lies between 18000 and 42000, so the amplitudes used here, at most
                // 3000, never reach the clamp and the noise stays symmetric.
                const float base = 30000.0f + 12000.0f * std::sin(float(x) * 0.3f + float(c)) * std::cos(float(y) * 0.2f);
                img[(size_t(y) * w + x) * 3 + c] = static_cast<unsigned short>(std::clamp(int(base) + n, 0, 65535));
            }
    return img;
}

// expect is the return code the operator must give: 0 for a normal run, -1 when an allocation is
// made to fail.
Image RunHD(const SDenoiseHdOp& op, int w, int h, const Image& src, const MP_Params& params, int expect = 0)
{
    return RunOp(op.name, w, h, src, params, expect);
}

// Fixture that undoes the global switches these tests flip. TearDown also runs after a failed
// ASSERT, so a test that stops halfway with the fast path off or slots defined does not influence
// the next one.
class DenoiseHD : public OperatorTest
{
protected:
    void TearDown() override
    {
        MP_HDSetFastPath(1);
        DefineSlots({});
        OperatorTest::TearDown();
    }
};

TEST_F(DenoiseHD, QualityMapping)
{
    struct Case
    {
        EHDVariant v;
        float q;
        int K, L;
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        // catalogue defaults
        {eHD_HD, 0.223f, 2, 3}, {eHD_UHD, 0.50f, 2, 15}, {eHD_U2HD, 0.195f, 2, 10}, {eHD_ITER, 0.223f, 1, 3},
        // ends of the slider
        {eHD_HD, 0.0f, 1, 1}, {eHD_HD, 1.0f, 2, 10}, {eHD_UHD, 1.0f, 2, 20}, {eHD_U2HD, 1.0f, 2, 50},
        {eHD_U2HD, 0.0f, 2, 1}, {eHD_ITER, 0.0f, 1, 1},
        // presets and projects can hold anything: limited to the tables
        {eHD_HD, 1.7f, 2, 10}, {eHD_HD, -3.0f, 1, 1}, {eHD_UHD, 5.0f, 2, 20}, {eHD_U2HD, 3.0f, 2, 50},
        {eHD_U2HD, -1.0f, 2, 1}, {eHD_HD, nan, 1, 1}, {eHD_U2HD, nan, 2, 1},
    };
    for (const Case& c : cases) {
        // Values past either end of the slider must give the radii of that end, and NaN those of q
        // = 0; a plain float-to-int conversion of NaN would be undefined.
        const MP_HDRadii r = MP_HDQualityRadii(c.v, c.q);
        EXPECT_EQ(r.K, c.K) << c.v << " " << c.q;
        EXPECT_EQ(r.L, c.L) << c.v << " " << c.q;
    }
}

TEST_F(DenoiseHD, WindowBoundsAtTheBorders)
{
    // K is the reach of the compared patch and L the reach of the search around the pixel.
    const int W = 20, H = 20, K = 2, L = 3;
    struct Case
    {
        int y, first, last;
    };
    // Row 1: patch rows 0..3, candidates 1..4; row 3: 2..6; the bottom mirrors.
    const Case rows[] = {{1, 1, 4}, {3, 2, 6}, {0, 0, 3}, {10, 7, 13}, {H - 2, H - 5, H - 2}, {H - 4, H - 7, H - 3}};
    for (const Case& c : rows) {
        // The bounds are offsets from the pixel, so y is added back. The patch is cut at the image
        // border first, then candidates are limited so that the same cut patch fits around each.
        // Row 18 of 20: the patch covers rows 16..19, one row below the centre, so candidates run
        // from 15 to 18 and not to 21.
        const MP_HDWindowBounds b = MP_HDWindowAt(10, c.y, W, H, K, L);
        EXPECT_EQ(c.y + b.vy0, c.first) << c.y;
        EXPECT_EQ(c.y + b.vy1, c.last) << c.y;
    }
    // Column 0: nothing to the left, the patch keeps dx >= 0.
    const MP_HDWindowBounds b = MP_HDWindowAt(0, 10, W, H, K, L);
    EXPECT_EQ(b.kx0, 0);
    // For a reach of r columns the left half is cut off at column 0, which leaves 0..r.
    for (int r = 0; r <= L; ++r) {
        int u0, u1;
        MP_HDWindowColumns(b, 0, W, r, &u0, &u1);
        EXPECT_EQ(u0, 0) << r;
        EXPECT_EQ(u1, r) << r;
    }
    // A pixel is interior when both reaches together fit beside it: K + L = 5, so column 4 still
    // needs the border handling and column 5 does not.
    EXPECT_FALSE(MP_HDInterior(4, 10, W, H, K, L));
    EXPECT_TRUE(MP_HDInterior(5, 10, W, H, K, L));
}

TEST_F(DenoiseHD, StrengthZeroKeepsNoiseAndAveragesFlatLuminanceColour)
{
    const int w = 24, h = 20;
    // Noisy luminance: every patch differs, each pixel keeps its value.
    const Image noisy = fusiontest::Noise(w, h, 99);
    for (const SDenoiseHdOp* op : {&kLumHD, &kLumIter}) {
        auto p = DenoiseHdParams(*op, 0.0f, 0.223f);
        EXPECT_EQ(RunHD(*op, w, h, noisy, *p), RoundTrip(noisy)) << op->name;
    }
    // Flat luminance, colours alternating: all patches match, colours averaged.
    auto p = DenoiseHdParams(kLumHD, 0.0f, 0.223f);
    // With equal weights both colours have luminance 20000, so all patches match. With the default
    // weights they would be 21850 and 18150, and at strength 0 the patches would no longer match.
    p->lumr = p->lumg = p->lumb = 1.0f / 3.0f;
    Image checker(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool odd = (x + y) & 1;
            SetPixel(checker, w, x, y, odd ? 30000 : 10000, 20000, odd ? 10000 : 30000);
        }
    const Image out = RunHD(kLumHD, w, h, checker, *p);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Red alternates between 10000 and 30000, so a real average lands near 20000; the
            // margin of 2000 on each side only has to exclude a pixel that kept its own value.
            const int r = At(out, w, x, y, 0);
            EXPECT_GT(r, 10000 + 2000) << x << "," << y;
            EXPECT_LT(r, 30000 - 2000) << x << "," << y;
        }
}

TEST_F(DenoiseHD, ChromaWeightsArePerChannel)
{
    // Red steps by one unit (patches match to within the table's resolution),
    // blue is noise (no patch matches): red is averaged, blue kept.
    const int w = 24, h = 20;
    Image img = fusiontest::Noise(w, h, 5);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img[(size_t(y) * w + x) * 3] = static_cast<unsigned short>(1000 + ((x * 7 + y * 3) % 5 == 0 ? 1 : 0));
    auto p = DenoiseHdParams(kChromaHD, 0.0f, 0.223f);
    const Image out = RunHD(kChromaHD, w, h, img, *p);
    int redChanged = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Blue must stay exact even though red patches match at the same positions; a weight
            // shared between the channels would mix blue as well.
            ASSERT_EQ(At(out, w, x, y, 2), RoundTrip(At(img, w, x, y, 2))) << x << "," << y;
            redChanged += At(out, w, x, y, 0) != RoundTrip(At(img, w, x, y, 0));
        }
    EXPECT_GT(redChanged, 10);
}

TEST_F(DenoiseHD, FastPathThreadsAndInPlaceGiveTheSameBytes)
{
    const int w = 53, h = 41;
    const Image src = Textured(w, h, 1500);
    const SDenoiseHdOp* ops[] = {&kLumHD, &kLumIter, &kLumU2HD, &kLumSharpen, &kChromaHD, &kChromaU2HD, &kChromaSharpen};
    for (const SDenoiseHdOp* op : ops) {
        auto p = DenoiseHdParams(*op, 0.6f, 0.45f);
        MP_InitThreadCount(8);
        const Image ref = RunHD(*op, w, h, src, *p);
        // Without this check an operator that did nothing would pass all the comparisons below.
        EXPECT_NE(ref, RoundTrip(src)) << op->name;
        MP_HDSetFastPath(0);
        EXPECT_EQ(RunHD(*op, w, h, src, *p), ref) << op->name << " without the fast path";
        // Switched back on before the thread loop, so the runs at 1 and 3 threads compare the fast
        // path with itself and differ from ref in the thread count alone.
        MP_HDSetFastPath(1);
        for (int t : {1, 3}) {
            MP_InitThreadCount(t);
            EXPECT_EQ(RunHD(*op, w, h, src, *p), ref) << op->name << " T " << t;
        }
        MP_InitThreadCount(8);
        EXPECT_EQ(RunInPlace(op->name, w, h, src, *p), ref) << op->name << " in place";
    }
}

TEST_F(DenoiseHD, DenoiseLowersNoiseAndKeepsAnEdge)
{
    const int w = 64, h = 48;
    Image clean(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned short v = x < w / 2 ? 12000 : 48000;
            SetPixel(clean, w, x, y, v, v, v);
        }
    Image noisy = clean;
    uint32_t s = 3;
    for (auto& v : noisy) {
        s = s * 1664525u + 1013904223u;
        // Noise of -1000..1000 on levels 12000 and 48000 stays clear of 0 and 65535, so clamping
        // does not shift the mean.
        v = static_cast<unsigned short>(std::clamp(int(v) + int((s >> 16) % 2001) - 1000, 0, 65535));
    }
    auto err = [&](const Image& img) {
        double e = 0;
        for (size_t i = 0; i < img.size(); ++i)
            e += std::abs(double(img[i]) - double(clean[i]));
        return e / double(img.size());
    };
    for (const SDenoiseHdOp* op : {&kLumHD, &kLumUHD, &kChromaHD, &kChromaUHD}) {
        auto p = DenoiseHdParams(*op, 0.5f, 0.5f);
        const Image out = RunHD(*op, w, h, noisy, *p);
        // Evenly spread noise of this range has a mean absolute error near 500, so the filtered
        // image has to come in below about 300.
        EXPECT_LT(err(out), err(noisy) * 0.6) << op->name;
        // The edge stays: columns beside it keep their side's level.
        EXPECT_LT(std::abs(int(At(out, w, w / 2 - 1, h / 2)) - 12000), 1500) << op->name;
        EXPECT_LT(std::abs(int(At(out, w, w / 2, h / 2)) - 48000), 1500) << op->name;
    }
}

// Shared with the hook, which is a plain function and cannot carry state; set to 0 before each run
// that is counted.
int g_reports = 0;
void CountReport(int, float)
{
    ++g_reports;
}

TEST_F(DenoiseHD, LargerWindowsRunMorePasses)
{
    MP_InitThreadCount(1);
    // The last argument is the search reach L; 10, 20 and 50 are what quality 1 gives for the
    // three variants, so these ratios match the passes 1, 2 and 6 counted in real runs below.
    EXPECT_EQ(MP_HDLumPassCount(eHD_UHD, 640, 640, 1, 20), 2 * MP_HDLumPassCount(eHD_HD, 640, 640, 1, 10));
    EXPECT_EQ(MP_HDLumPassCount(eHD_U2HD, 640, 640, 1, 50), 6 * MP_HDLumPassCount(eHD_HD, 640, 640, 1, 10));
    // The extra passes follow from the reach and not from the variant: U2HD at reach 7 needs no
    // more than HD at 10.
    EXPECT_EQ(MP_HDLumPassCount(eHD_U2HD, 640, 640, 1, 7), MP_HDLumPassCount(eHD_HD, 640, 640, 1, 10));
    // One progress report per pass of the luminance drivers.
    const int w = 40, h = 40;
    const Image src = Textured(w, h, 800);
    MP_SetProgressHook(CountReport);
    struct Case
    {
        const SDenoiseHdOp* op;
        int passes;
    };
    for (const Case& c : {Case{&kLumHD, 1}, Case{&kLumUHD, 2}, Case{&kLumU2HD, 6}, Case{&kLumSharpenU2HD, 6}}) {
        g_reports = 0;
        // Quality 1 selects the largest window of each variant; a lower quality would shrink it
        // and with it the number of passes.
        auto p = DenoiseHdParams(*c.op, 0.3f, 1.0f);
        RunHD(*c.op, w, h, src, *p);
        EXPECT_EQ(g_reports, c.passes) << c.op->name;
    }
}

TEST_F(DenoiseHD, SharpenKeepsFlatAreasAndClipsOvershoot)
{
    const int w = 30, h = 24;
    // Flat: the mean is the source, within the float mean's one unit.
    const Image flat = Grey(w, h, 23456);
    for (const SDenoiseHdOp* op : {&kLumSharpen, &kChromaSharpen}) {
        const Image out = RunHD(*op, w, h, flat, *DenoiseHdParams(*op, 1.0f, 0.5f));
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_LE(std::abs(int(out[i]) - 23456), 1) << op->name << " " << i;
    }
    // Fine texture next to black and white: the overshoot saturates at 0 and
    // 65535, never wraps.
    for (const SDenoiseHdOp* op : {&kLumSharpen, &kChromaSharpen}) {
        for (bool dark : {true, false}) {
            Image img = fusiontest::Noise(w, h, 23);
            // Squeezes the noise into 0..2999 or 62536..65535, close enough to the end of the
            // range for the overshoot to pass it.
            for (auto& v : img)
                v = static_cast<unsigned short>(dark ? v % 3000 : 65535 - v % 3000);
            const Image out = RunHD(*op, w, h, img, *DenoiseHdParams(*op, 1.0f, 0.5f));
            int clipped = 0;
            for (unsigned short v : out) {
                // A value that wrapped would jump to the opposite end, for example from -5 to
                // 65531, and break this bound at once.
                ASSERT_TRUE(dark ? v < 10000 : v > 55535) << op->name << " " << v;
                clipped += v == (dark ? 0 : 65535);
            }
            // Proves that the limit was really reached. Few source values sit on it already, just
            // those where v is a multiple of 3000, so the count comes from sharpening.
            EXPECT_GT(clipped, 20) << op->name << (dark ? " dark" : " bright");
        }
    }
    // Strength 0: only the pixel itself counts, within one unit.
    const Image noisy = fusiontest::Noise(w, h, 17);
    for (const SDenoiseHdOp* op : {&kLumSharpen, &kChromaSharpen}) {
        const Image out = RunHD(*op, w, h, noisy, *DenoiseHdParams(*op, 0.0f, 0.223f));
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_LE(std::abs(int(out[i]) - int(noisy[i])), 1) << op->name << " " << i;
    }
}

TEST_F(DenoiseHD, BlendOpacityAndShapes)
{
    const int w = 40, h = 30;
    const Image src = Textured(w, h, 2000);
    auto p = DenoiseHdParams(kLumHD, 0.7f, 0.3f);
    const Image full = RunHD(kLumHD, w, h, src, *p);
    // Mask curve 0: the source through the unit scale.
    auto zero = DenoiseHdParams(kLumHD, 0.7f, 0.3f);
    SetCurve(zero.get(), 2, 0.0f, 0.0f);
    EXPECT_EQ(RunHD(kLumHD, w, h, src, *zero), RoundTrip(src));
    // Opacity 50 %: halfway between source and result.
    auto half = DenoiseHdParams(kLumHD, 0.7f, 0.3f);
    // Row 3 is the blend row of this operator, and its second value is the opacity in percent.
    half->p[3][1] = 50.0f;
    const Image mixed = RunHD(kLumHD, w, h, src, *half);
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_LE(std::abs(int(mixed[i]) - (int(src[i]) + int(full[i])) / 2), 1) << i;
    // A shape around the centre: corners untouched, centre filtered.
    auto shaped = DenoiseHdParams(kLumHD, 0.7f, 0.3f);
    AddCentreShape(shaped.get(), 4);
    const Image out = RunHD(kLumHD, w, h, src, *shaped);
    EXPECT_EQ(At(out, w, 0, 0), RoundTrip(At(src, w, 0, 0)));
    // Inside the shape the result must equal the unmasked run exactly; any leftover blending at
    // the centre would show here.
    EXPECT_EQ(At(out, w, w / 2, h / 2), At(full, w, w / 2, h / 2));
}

TEST_F(DenoiseHD, MemoryFailuresLeaveTheDestination)
{
    const int w = 20, h = 16;
    const Image src = Textured(w, h, 1000);
    struct Case
    {
        const SDenoiseHdOp* op;
        int failAt;
    };
    // Scratch block, then the candidate arrays (and the block-grid image).
    const Case cases[] = {{&kLumHD, 1}, {&kLumHD, 2}, {&kLumSharpen, 2}, {&kChromaHD, 1}, {&kMaskLum, 1},
                          {&kMaskLum, 2}, {&kMaskArtifacts, 2}, {&kMaskArtifacts, 3}, {&kAIQ2, 1}, {&kAIQ2, 2}};
    for (const Case& c : cases) {
        // The failAt-th allocation request of the run fails. The operator has to return -1, which
        // RunHD checks through its last argument.
        MP_SetAllocFailAt(c.failAt);
        const Image out = RunHD(*c.op, w, h, src, *DenoiseHdParams(*c.op, 0.5f, 0.5f), -1);
        // Switched off before the comparison, so that no later case inherits the failure.
        MP_SetAllocFailAt(0);
        // RunOp hands out a destination filled with 7, so an image of sevens means that not a
        // single pixel was written before the failure was noticed.
        EXPECT_EQ(out, Image(src.size(), 7)) << c.op->name << " fail at " << c.failAt;
    }
}

TEST_F(DenoiseHD, ChromaPassesCoverEveryRow)
{
    // Pass ends are computed in single precision; the last row is always written.
    for (int threads : {1, 3, 7}) {
        MP_InitThreadCount(threads);
        for (int h : {97, 331, 1000}) {
            const int w = 3;
            const Image src = Grey(w, h, 20000);
            // A flat image must come back as its round trip. A row that no pass reached would
            // still hold the fill value of the destination and fail the comparison, whichever row
            // it is.
            for (const SDenoiseHdOp* op : {&kChromaHD, &kChromaUHD})
                ASSERT_EQ(RunHD(*op, w, h, src, *DenoiseHdParams(*op, 0.3f, 0.0f)), RoundTrip(src))
                    << op->name << " h " << h << " T " << threads;
        }
    }
}

TEST_F(DenoiseHD, QualityOutsideTheSliderRunsAtTheEnd)
{
    const int w = 30, h = 30;
    const Image src = Textured(w, h, 1500);
    for (const SDenoiseHdOp* op : {&kLumHD, &kChromaHD, &kLumU2HD}) {
        const Image top = RunHD(*op, w, h, src, *DenoiseHdParams(*op, 0.5f, 1.0f));
        // 4 must act as 1 and -2 as 0, down to the bytes. This covers the whole operator, where
        // QualityMapping covers just the radii.
        EXPECT_EQ(RunHD(*op, w, h, src, *DenoiseHdParams(*op, 0.5f, 4.0f)), top) << op->name;
        const Image bottom = RunHD(*op, w, h, src, *DenoiseHdParams(*op, 0.5f, 0.0f));
        EXPECT_EQ(RunHD(*op, w, h, src, *DenoiseHdParams(*op, 0.5f, -2.0f)), bottom) << op->name;
    }
}

// ---- Masked forms -----------------------------------------------------------------

TEST_F(DenoiseHD, MaskShareAndBlend)
{
    struct Case
    {
        float sigma;
        unsigned short M;
        int f;
    };
    const Case cases[] = {{1.0f, 65535, 16383}, {1.75f, 65535, 28671}, {1.0f, 0, 0}, {1.375f, 32768, 11264}};
    // The share is sigma * M / 4 rounded down, with 16384 standing for one: 1.75 * 65535 / 4 =
    // 28671.6 gives 28671. A sigma above 1 therefore moves a pixel past the denoised value.
    for (const Case& c : cases)
        EXPECT_EQ(MP_HDMaskShare(c.sigma, c.M), c.f) << c.sigma << " " << c.M;

    // The blend task: out = S + (((D - S) f) >> 14), clamped.
    const int w = 4, h = 1;
    Image S = {1000, 1000, 1000, 60000, 60000, 60000, 5000, 5000, 5000, 40000, 40000, 40000};
    Image D = {2000, 0, 1000, 65535, 0, 60000, 9000, 1000, 5000, 30000, 50000, 40000};
    std::vector<unsigned short> M = {65535, 65535, 0, 32768};
    Image out(S.size());
    SHDOperatorJob& job = g_HDOperatorJob;
    // The job is a global record that the drivers use too, so clearing it removes values left by
    // earlier runs; fields not set below are zero.
    std::memset(static_cast<void*>(&job), 0, sizeof job);
    job.width = w;
    job.height = h;
    job.source = S.data();
    job.denoised = D.data();
    job.mask = M.data();
    job.dest = out.data();
    job.sigma = 1.75f;
    TaskFuncParams t{};
    // The row range is half open: 0 to 1 is the single row of this image.
    t.y0 = 0;
    t.y1 = 1;
    t.job = &job;
    MP_MT_HDMaskBlendTask(t);
    // First pixel, f = 28671: 1000 rises by 1749 to 2749, and the second channel would fall to
    // -750 and is clamped to 0. Second pixel: 60000 would reach about 69686 and stops at 65535.
    // Third pixel: mask 0 keeps the source. Fourth pixel, f = 14336: 40000 moves by 8750 down to
    // 31250 and up to 48750.
    const Image want = {1000 + ((1000 * 28671) >> 14), 0, 1000, 65535, 0, 60000, 5000, 5000, 5000,
                        40000 + ((-10000 * 14336) >> 14), 40000 + ((10000 * 14336) >> 14), 40000};
    EXPECT_EQ(out, want);
}

TEST_F(DenoiseHD, MaskOverlayAndFlatImages)
{
    const int w = 32, h = 24;
    const Image src = Textured(w, h, 2500);
    auto p = DenoiseHdParams(kMaskLum, 0.5f, 0.223f);
    const Image plain = RunHD(kMaskLum, w, h, src, *p);
    EXPECT_NE(plain, RoundTrip(src));
    // Show amount (int)(v 16384) <= 2 draws nothing.
    p->p[6][0] = 2.9f / 16384.0f;
    EXPECT_EQ(RunHD(kMaskLum, w, h, src, *p), plain);
    // 100 %: the mask in grey.
    p->p[6][0] = 1.0f;
    const Image shown = RunHD(kMaskLum, w, h, src, *p);
    for (size_t i = 0; i < shown.size(); i += 3) {
        ASSERT_EQ(shown[i], shown[i + 1]) << i;
        ASSERT_EQ(shown[i], shown[i + 2]) << i;
    }
    EXPECT_NE(shown, plain);
    // Flat image: a flat detail map keeps its value (6406 at Details 0.5),
    // inverted 59129; the denoise of a flat image is the source through the
    // unit scale (v or v - 1), and the share f of 1.75 x 59129 floors that
    // step to at most 2.
    const Image flat = Grey(w, h, 33333);
    for (const SDenoiseHdOp* op : {&kMaskLum, &kMaskSharpen, &kMaskArtifacts}) {
        // The share is 1.75 * 59129 / 4 = 25868. A step of -1 from the denoise becomes -25868 >>
        // 14, which rounds towards minus infinity to -2; hence the tolerance of 2 and not 1.
        const Image out = RunHD(*op, w, h, flat, *DenoiseHdParams(*op, 1.0f, 0.223f));
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_LE(std::abs(int(out[i]) - 33333), 2) << op->name << " " << i;
    }
}

TEST_F(DenoiseHD, MaskedDenoiseActsWhereTheMaskIs)
{
    const int w = 48, h = 40;
    const Image src = Textured(w, h, 3000);
    // Invert off and Details 1: the strongest mask on the noisy texture.
    auto p = DenoiseHdParams(kMaskLum, 0.8f, 0.223f);
    const Image full = RunHD(kLumHD, w, h, src, *DenoiseHdParams(kLumHD, 0.8f, 0.223f));
    const Image inverted = RunHD(kMaskLum, w, h, src, *p);
    // DenoiseHdParams switches invert on, so the run above used the inverted mask and this one
    // uses the mask as it is. The two must differ, or the invert row has no effect.
    p->p[5][0] = 0.0f;
    const Image direct = RunHD(kMaskLum, w, h, src, *p);
    auto dist = [&](const Image& a) {
        double e = 0;
        for (size_t i = 0; i < a.size(); ++i)
            e += std::abs(double(a[i]) - double(src[i]));
        return e;
    };
    EXPECT_GT(dist(full), 0.0);
    EXPECT_NE(inverted, direct);
    // In place gives the same bytes.
    EXPECT_EQ(RunInPlace(kMaskLum.name, w, h, src, *p), direct);
    // The artifacts form is checked separately because it makes one more allocation than the plain
    // masked form, for its block-grid image.
    EXPECT_EQ(RunInPlace(kMaskArtifacts.name, w, h, src, *DenoiseHdParams(kMaskArtifacts, 0.5f, 0.112f)),
              RunHD(kMaskArtifacts, w, h, src, *DenoiseHdParams(kMaskArtifacts, 0.5f, 0.112f)));
}

// ---- AI ladder ---------------------------------------------------------------------

TEST_F(DenoiseHD, AILadder)
{
    struct Case
    {
        int n;
        float s;
        int lower, upper;
        float g;
    };
    const Case cases[] = {{2, 0.6f, 7, 13, 0.4f}, {1, 0.25f, 0, 6, 0.0f}, {3, 1.0f, 14, 20, 1.0f},
                          {4, 0.0f, -1, 3, 0.0f}, {1, 0.1f, -1, 0, 0.4f}, {2, 0.75f, 13, 19, 0.0f}};
    for (const Case& c : cases) {
        // Four steps of 0.25 cover the slider, and neighbouring steps lie six slots apart. Q2 at
        // 0.6: 0.6 / 0.25 = 2.4, so the lower step is the second, slot 7, the upper is slot 13,
        // and g = 0.4 is the share of the upper. Below the first step lower is -1. At 1.0 the last
        // pair is kept with g = 1, so no slot past the end is asked for.
        const MP_AILadderStep st = MP_AIDenoiseLadder(c.n, c.s);
        EXPECT_EQ(st.lower, c.lower) << c.n << " " << c.s;
        EXPECT_EQ(st.upper, c.upper) << c.n << " " << c.s;
        EXPECT_NEAR(st.g, c.g, 1e-5f) << c.n << " " << c.s;
    }
}

TEST_F(DenoiseHD, AIDenoiseMixesTheNetworkImages)
{
    const int w = 21, h = 13;
    const Image src = Textured(w, h, 500);
    // No model: the source, whatever the strength (between the ladder's
    // steps the float mix of two equal values may lose one unit).
    for (float s : {0.0f, 1.0f})
        EXPECT_EQ(RunHD(kAIQ2, w, h, src, *DenoiseHdParams(kAIQ2, s, 0.0f)), RoundTrip(src)) << s;
    // Strength 0.6 lies between two steps, so the float mix really runs here, with the source on
    // both sides; hence the tolerance of one unit.
    const Image mid = RunHD(kAIQ2, w, h, src, *DenoiseHdParams(kAIQ2, 0.6f, 0.0f));
    for (size_t i = 0; i < mid.size(); ++i)
        ASSERT_LE(std::abs(int(mid[i]) - int(src[i])), 1) << i;
    // Q2 at 0.6: slots 7 (A) and 13 (B) with g 0.4, both surviving the runner's scratch growth.
    DefineSlots({7, 13});
    g_runnerCalls = 0;
    const Image out = RunHD(kAIQ2, w, h, src, *DenoiseHdParams(kAIQ2, 0.6f, 0.0f));
    EXPECT_EQ(g_runnerCalls, 2);
    // 4200 + 5200 = 9400. Swapped shares would give 10600, and a lost image would give something
    // else again, so a tolerance of 2 is enough to tell them apart.
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_NEAR(int(out[i]), 0.6 * 7000 + 0.4 * 13000, 2) << i;
    // 0.25: slot 1 pure; 1.0: slot 19 pure.
    DefineSlots({1, 7, 13, 19});
    EXPECT_EQ(RunHD(kAIQ2, w, h, src, *DenoiseHdParams(kAIQ2, 0.25f, 0.0f)), Image(src.size(), RoundTrip(1000)));
    // At 1.0 the pair is 13 and 19 with g = 1, so slot 13 adds nothing to the result even though
    // it holds a network.
    EXPECT_EQ(RunHD(kAIQ2, w, h, src, *DenoiseHdParams(kAIQ2, 1.0f, 0.0f)), Image(src.size(), RoundTrip(19000)));
    // A shape: the corners keep the source.
    auto shaped = DenoiseHdParams(kAIQ2, 1.0f, 0.0f);
    // Row 3 is the geometry row of this operator; the luminance forms have it in row 4.
    AddCentreShape(shaped.get(), 3);
    const Image s2 = RunHD(kAIQ2, w, h, src, *shaped);
    EXPECT_EQ(At(s2, w, 0, 0), RoundTrip(At(src, w, 0, 0)));
    EXPECT_EQ(At(s2, w, w / 2, h / 2), RoundTrip(19000));
}

}  // namespace
