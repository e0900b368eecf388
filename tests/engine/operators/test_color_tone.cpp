// RGB transform, weighted channels and their reusable bands, hue/saturation/
// value, light and shadow, exposure value and shadow/light balance.
#include "engine/operators/color/mp_color_tone.h"
#include "engine/operators/frame/mp_frame.h"

#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_shapes.h"
#include "pipeline/mp_dispatch_cpu.h"
#include "tests/engine/fusion/fusion_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace color_tone_test {

namespace {

using Image = std::vector<unsigned short>;
using Px = std::array<unsigned short, 3>;

// Every slider, curve point and layer entry starts at zero, including the layer opacity, so a
// builder or a test has to write the opacity before it expects an effect. The three luminance
// weights sum to 1, which gives white a luminance of 1.
std::unique_ptr<MP_Params> Params()
{
    auto p = std::make_unique<MP_Params>();
    std::memset(p.get(), 0, sizeof(MP_Params));
    p->lumr = 0.299f;
    p->lumg = 0.587f;
    p->lumb = 0.114f;
    return p;
}

// The image is interleaved, three values per pixel in list order, so a list of n pixels serves as
// an image of width n and height 1.
Image Pixels(const std::vector<Px>& px)
{
    Image img;
    for (const Px& p : px)
        img.insert(img.end(), p.begin(), p.end());
    return img;
}

// Takes a pixel index, not a value index, and checks no bounds: i must stay below img.size() / 3.
Px ColorToneAt(const Image& img, size_t i)
{
    return {img[3 * i], img[3 * i + 1], img[3 * i + 2]};
}

// Runs one operator by name and returns its output. EXPECT rather than ASSERT lets it still return
// the image when the status differs, so a failing run can also be checked for what it wrote.
Image ColorToneRunOp(const char* name, const Image& src, int w, int h, MP_Params* p, int expect = 0)
{
    // The fill value 7 marks untouched output: tests of a failing run compare the result with an
    // image of sevens.
    Image out(src.size(), 7);
    // The operator gets a writable copy, and comparing it with src after the call proves that the
    // source was left as it was.
    Image in = src;
    EXPECT_EQ(MP_ExecuteKernelCPU(name, w, h, in.data(), out.data(), 6, 6, p, -1, 0.0f, 0.0f), expect) << name;
    EXPECT_EQ(in, src) << name;
    return out;
}

// Source and destination are the same buffer here, so the check for an unchanged source in
// ColorToneRunOp cannot apply. Callers compare the result with that of a run into a separate
// buffer.
Image RunInPlace(const char* name, const Image& src, int w, int h, MP_Params* p)
{
    Image img = src;
    EXPECT_EQ(MP_ExecuteKernelCPU(name, w, h, img.data(), img.data(), 6, 6, p, -1, 0.0f, 0.0f), 0) << name;
    return img;
}

// Unit round trip of the frame: trunc(65535 * (v * 1.5259022e-05f)).
int ColorToneRoundTrip(int v)
{
    // Both products are rounded to float and the result is cut, not rounded, so it can fall just
    // under v and give v - 1. Tests of an identity therefore compare with this value and not with
    // v.
    return int(float(v) * MP_INV65535 * 65535.0f);
}

// Mask curve of row 3 at y everywhere.
void FlatMask(MP_Params* p, float y)
{
    // Six points lie at x = 0, 0.2, 0.4, 0.6, 0.8 and 1, stored as x, y pairs in entries 0 to 11
    // of the row.
    for (int i = 0; i < 6; ++i) {
        p->p[3][2 * i] = float(i) / 5.0f;
        p->p[3][2 * i + 1] = y;
    }
}

// HSL sliders: hue, saturation, value shifts as slider values; mask 1.
std::unique_ptr<MP_Params> HSLParams(float hue, float sat, float val)
{
    auto p = Params();
    p->p[0][0] = hue;
    p->p[1][0] = sat;
    p->p[2][0] = val;
    // The zeroed block would leave the mask at 0, which gives back the input whatever the sliders
    // say, so a case that wants an effect needs this call.
    FlatMask(p.get(), 1.0f);
    p->p[4][1] = 100.0f;
    return p;
}

// Three rows per channel: black at 3c, gamma at 3c + 1, white at 3c + 2. Black stays at the 0 that
// Params wrote, so these values are the identity, and row 9 follows as the layer row.
std::unique_ptr<MP_Params> RGBTransformParams()
{
    auto p = Params();
    for (int c = 0; c < 3; ++c) {
        p->p[3 * c + 1][0] = 0.5f;
        p->p[3 * c + 2][0] = 1.0f;
    }
    p->p[9][1] = 100.0f;
    return p;
}

// Rows 0 and 1 are the white and black clips, here open at 1 and 0; rows 2 and 3 shape the light
// and shadow curves. At 0.5 both curve exponents come to 0.5 * 1.9 + 0.05 = 1.
std::unique_ptr<MP_Params> LightShadowParams()
{
    auto p = Params();
    p->p[0][0] = 1.0f;
    p->p[2][0] = p->p[3][0] = 0.5f;
    p->p[4][1] = 100.0f;
    return p;
}

// Sliders at a[k] in rows 0.., the layer row after them at 100 %.
std::unique_ptr<MP_Params> SliderParams(std::initializer_list<float> a)
{
    auto p = Params();
    int k = 0;
    for (float v : a)
        p->p[k++][0] = v;
    // After the loop k equals the number of sliders, so two sliders put the layer in row 2 and six
    // put it in row 6. A list of the wrong length would write the opacity into another row.
    p->p[k][1] = 100.0f;
    return p;
}

// The operators read process-wide settings: thread count, allocation failure point, abort flag and
// luminance flags. The fixture starts each test on eight threads and puts these settings back
// afterwards.
class ColorTone : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { MP_UI_Init(nullptr, 8, 800, 600); }
    void SetUp() override { MP_InitThreadCount(8); }
    void TearDown() override
    {
        // A failed ASSERT just returns from the test body, so resetting here rather than at the
        // end of a test keeps an armed allocation failure or a luminance flag from reaching the
        // next one.
        MP_SetAllocFailAt(0);
        MP_UI_SetCalcAbort(0);
        MP_UI_SetLuminancePerPixelFlags(0);
        MP_InitThreadCount(8);
    }
};

// Runs a reusable band over all rows of the job.
void RunBand(TaskFunc f, MP_Params* p, int h)
{
    // The band takes its buffers and strengths from g_OperatorJob, so the caller must hold the
    // operator lock, call MP_FrameBeginJob and then set the extra fields before coming here.
    MP_RunPointPass(f, p, h);
}

}  // namespace

// ---- RGB transform ------------------------------------------------------------------

// Double-precision form of one channel: black b, gamma slider g, white w sliders.
int RGBTransformReference(int v, double b, double g, double w)
{
    // The offset keeps white at 0.001 or more, so a white slider of 0 still leaves a range to
    // divide by.
    const double white = w * 0.999 + 0.001;
    // Black is pulled below white when the sliders cross. With b = 0.8 and w = 0.5, white is
    // 0.5005 and black 0.7992, so black becomes 0.4995; the ramp then runs from 0.975 * 0.4995,
    // about code 31916, to about code 32800.
    double black = b * 0.999;
    if (black > white)
        black = white - 0.001;
    // The slider's distance from its middle, signed: 0.5 gives u = 0 and an exponent of 1, lower
    // values darken and higher ones brighten.
    const double u = 1.0 - 2.0 * g;
    // The power acts on |u| because a negative base with exponent 1.5 has no real result; the sign
    // is put back by the factor. For g = 0.25, u is 0.5, its power 0.3536 and gamma about 1.35,
    // which takes code 32768 to 25709.
    const double gamma = 1.0 + 0.99 * (u > 0 ? 1 : (u < 0 ? -1 : 0)) * std::pow(std::fabs(u), 1.5);
    // The clamp must come before the power in the return value: an input under the black point
    // would otherwise give a negative base, and one above white would leave the range.
    const double n = std::clamp((v / 65535.0 - 0.975 * black) / (white - 0.975 * black), 0.0, 1.0);
    return int(65535.0 * std::pow(n, gamma));
}

TEST_F(ColorTone, RGBTransformFollowsItsChannelSliders)
{
    struct SCase
    {
        float black, gamma, white;
        std::vector<unsigned short> in, out;  // out empty: the double reference
    };
    // The first two cases pin worked values on either side of the neutral gamma. The last two
    // place inputs below, inside and above the ramp, where both ends of the clamp matter.
    const SCase cases[] = {
        {0.0f, 0.25f, 1.0f, {32768}, {25709}},
        {0.0f, 0.75f, 1.0f, {32768}, {41765}},
        // black above white: a steep ramp from 0.975 * (white - 0.001) to white
        {0.8f, 0.5f, 0.5f, {0, 31000, 32000, 32500, 32800, 33000, 65535}, {}},
        {0.1f, 0.3f, 0.9f, {0, 5000, 6400, 20000, 40000, 58000, 60000, 65535}, {}},
    };
    for (const SCase& c : cases) {
        // The case's sliders on one channel at a time; the others at their defaults.
        for (int ch = 0; ch < 3; ++ch) {
            // A fresh block per channel keeps the sliders of the channel tested before from
            // staying in effect.
            auto p = RGBTransformParams();
            p->p[3 * ch][0] = c.black;
            p->p[3 * ch + 1][0] = c.gamma;
            p->p[3 * ch + 2][0] = c.white;
            // Each input value becomes a grey pixel, so all three channels see the same number and
            // differ just by their sliders.
            Image src;
            for (unsigned short v : c.in)
                src.insert(src.end(), {v, v, v});
            const Image out = ColorToneRunOp("MP_calcPixelRGBTransform", src, int(c.in.size()), 1, p.get());
            for (size_t i = 0; i < c.in.size(); ++i) {
                const int want = c.out.empty() ? RGBTransformReference(c.in[i], c.black, c.gamma, c.white) : c.out[i];
                EXPECT_NEAR(out[3 * i + ch], want, 1) << c.black << "/" << c.gamma << "/" << c.white << " v " << c.in[i];
                // The two channels left at their defaults must come through within one code; a
                // slider read from the wrong channel's row would show up here.
                for (int o = 0; o < 3; ++o) {
                    if (o != ch) {
                        EXPECT_NEAR(out[3 * i + o], c.in[i], 1);
                    }
                }
            }
        }
    }
}

TEST_F(ColorTone, RGBTransformDefaultsAreTheIdentityAndFailWithoutTheIntermediateImage)
{
    const int w = 37, h = 11;
    const Image src = fusiontest::Noise(w, h, 3);
    auto p = RGBTransformParams();
    const Image out = ColorToneRunOp("MP_calcPixelRGBTransform", src, w, h, p.get());
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_EQ(out[i], ColorToneRoundTrip(src[i])) << i;
    // The plain path does not need the image, yet the run fails without it.
    MP_SetAllocFailAt(1);
    // A failed run returns -1 and leaves the output at its fill value.
    EXPECT_EQ(ColorToneRunOp("MP_calcPixelRGBTransform", src, w, h, p.get(), -1), Image(src.size(), 7));
}

TEST_F(ColorTone, TwoStageOperatorsBlendTheirFirstStageByOpacity)
{
    // The first run, at full opacity, supplies the expected effect; the second, at 50 %, has to
    // lie halfway between that effect and the source.
    const int w = 23, h = 9;
    const Image src = fusiontest::Noise(w, h, 9);
    struct SCase
    {
        const char* name;
        std::function<std::unique_ptr<MP_Params>()> make;
        int layerRow;
    };
    const SCase cases[] = {
        {"MP_calcPixelRGBTransform",
         [] {
             // Row 1 is the red gamma and row 6 the blue black point, so green stays the identity
             // and about two thirds of the values change.
             auto p = RGBTransformParams();
             p->p[1][0] = 0.2f;
             p->p[6][0] = 0.3f;
             return p;
         },
         9},
        {"MP_calcPixelWeighedRGB", [] { return SliderParams({0.4f, 0.2f, 0.8f}); }, 3},
    };
    for (const SCase& c : cases) {
        auto p = c.make();
        const Image plain = ColorToneRunOp(c.name, src, w, h, p.get());
        p->p[c.layerRow][1] = 50.0f;
        const Image half = ColorToneRunOp(c.name, src, w, h, p.get());
        int changed = 0;
        for (size_t i = 0; i < src.size(); ++i) {
            // The tolerance is 1.5 and not 0 because both the effect and the mix are cut to whole
            // codes, while the expected value keeps its half.
            ASSERT_NEAR(half[i], (double(plain[i]) + src[i]) / 2.0, 1.5) << c.name << " " << i;
            changed += plain[i] != src[i];
        }
        // Guards against an empty comparison: if the operator did nothing, halfway between effect
        // and source would be the source itself and the loop above would pass.
        EXPECT_GT(changed, int(src.size()) / 2) << c.name;
    }
}

// ---- Weighted channels ----------------------------------------------------------------

TEST_F(ColorTone, WeighedChannelsStretchEachChannelBetweenItsPercentiles)
{
    // Red 0 everywhere, green constant, blue a ramp over 100000 pixels.
    const int w = 1000, h = 100;
    const size_t n = size_t(w) * h;
    Image src(n * 3);
    for (size_t i = 0; i < n; ++i) {
        src[3 * i] = 0;
        src[3 * i + 1] = 1234;
        // The product reaches about 6.55 billion at the last pixel, beyond 32 bits, which is why
        // the index is a size_t. Dividing by n - 1 makes the ramp end exactly at 65535.
        src[3 * i + 2] = static_cast<unsigned short>(i * 65535 / (n - 1));
    }
    struct SCase
    {
        float spread;
        double clipped;  // fraction of blue at 0 and at 65535 each
    };
    // Slider 0 cuts 0.01 % at each end, 10 of the 100000 blue values; slider 1 cuts 25.01 %, which
    // is 25010 of them.
    for (const SCase& c : {SCase{0.0f, 0.0001}, SCase{1.0f, 0.2501}}) {
        auto p = SliderParams({c.spread, c.spread, c.spread});
        const Image out = ColorToneRunOp("MP_calcPixelWeighedRGB", src, w, h, p.get());
        size_t low = 0, high = 0;
        for (size_t i = 0; i < n; ++i) {
            // A constant channel has equal percentiles and so no range to stretch. The expected
            // results are 0 for a constant 0 and full white for a constant above it, rather than a
            // division by zero.
            ASSERT_EQ(out[3 * i], 0);
            ASSERT_EQ(out[3 * i + 1], 65535);
            low += out[3 * i + 2] == 0;
            high += out[3 * i + 2] == 65535;
        }
        // The tolerance amounts to three pixels out of 100000, room for how a percentile falls
        // between neighbouring values of the ramp.
        EXPECT_NEAR(double(low) / n, c.clipped, 0.00003) << c.spread;
        EXPECT_NEAR(double(high) / n, c.clipped, 0.00003) << c.spread;
    }
    MP_SetAllocFailAt(1);
    auto p = SliderParams({0.5f, 0.5f, 0.5f});
    EXPECT_EQ(ColorToneRunOp("MP_calcPixelWeighedRGB", src, w, h, p.get(), -1), Image(src.size(), 7));
}

// ---- Reusable bands ------------------------------------------------------------------

TEST_F(ColorTone, LayerFinishAndOpacityMixBlendBufferAndSource)
{
    const int w = 31, h = 13;
    const Image src = fusiontest::Noise(w, h, 21), buffer = fusiontest::Noise(w, h, 22);
    auto p = Params();
    Image out(src.size(), 7);
    // The job is one global structure, so the lock is held until the end of the test, across all
    // the band runs and the field changes between them.
    MP_OperatorLock lock;
    MP_FrameBeginJob(w, h, src.data(), out.data(), p.get(), -1, -1);
    // Source and buffer are different noise pictures, so taking a value from the wrong one cannot
    // go unnoticed.
    g_OperatorJob.effect = buffer.data();
    RunBand(MP_LayerFinishBand, p.get(), h);
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_EQ(out[i], ColorToneRoundTrip(buffer[i])) << i;

    // Half is exact in binary, so the mix reduces to a shift and can be compared exactly: a buffer
    // value of 5 and a source value of 2 give (5 + 2) >> 1 = 3.
    g_OperatorJob.layeropa = 0.5f;
    RunBand(MP_OpacityMix14Band, p.get(), h);
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_EQ(out[i], (buffer[i] + src[i]) >> 1) << i;
    // The buffer has one quarter and the source three: 5 and 2 give (5 + 6) >> 2 = 2, again cut
    // downwards.
    g_OperatorJob.layeropa = 0.25f;
    RunBand(MP_OpacityMix14Band, p.get(), h);
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_EQ(out[i], (buffer[i] + 3 * src[i]) >> 2) << i;
}

TEST_F(ColorTone, ChannelHistogramsCountEveryValueOnce)
{
    const int w = 29, h = 17;
    const Image src = fusiontest::Noise(w, h, 5);
    auto p = Params();
    // Must be read under the same thread count as the run, since it decides how many tables the
    // bands write.
    const int bands = MP_MT_GetBandCount();
    // One table of 65536 counters per band lets the bands count without sharing memory. The start
    // value 99 shows that the tables get cleared: one left as it was would add 99 to every sum.
    std::vector<unsigned int> hist(size_t(bands) * 65536, 99);
    MP_OperatorLock lock;
    // Counting writes no picture, so the job has no destination.
    MP_FrameBeginJob(w, h, src.data(), nullptr, p.get(), -1, -1);
    g_OperatorJob.histograms = hist.data();
    RunBand(MP_ChannelHistogramBand, p.get(), h);
    std::vector<unsigned int> sum(65536, 0), want(65536, 0);
    for (int b = 0; b < bands; ++b)
        for (int k = 0; k < 65536; ++k)
            sum[k] += hist[size_t(b) * 65536 + k];
    for (unsigned short v : src)
        ++want[v];
    EXPECT_EQ(sum, want);
    // All three channels go into the same table, so the total is 3 * 29 * 17 = 1479.
    EXPECT_EQ(std::accumulate(sum.begin(), sum.end(), 0u), unsigned(3 * w * h));
}

TEST_F(ColorTone, FlattenTablePeaksAtItsTargetAndEndsAtItsWidth)
{
    struct SCase
    {
        float target, strength, width;
    };
    for (const SCase& c : {SCase{0.5f, 1.0f, 0.0f}, SCase{0.2f, 0.5f, 1.0f}}) {
        // The table is global and each call fills it anew, so it must be checked before the next
        // case.
        MP_FillFlattenTable(c.target, c.strength, c.width);
        // The width slider widens the half-width of the hump from 0.1 at 0 to 0.25 at 1, in units
        // of the full range.
        const double d = 0.1 + 0.15 * c.width;
        // The target rarely falls on a code: 0.5 gives 32767.5, which rounds to 32768. The peak
        // may therefore miss the full height slightly, hence the tolerance below.
        const int peak = int(std::lround(c.target * 65535.0));
        EXPECT_NEAR(MP_FlattenTable[peak], 16383 * c.strength, 2);
        for (int i = 0; i < 65536; ++i) {
            // The height falls with the square root of the remaining distance. Halfway to the
            // edge, with strength 1, it is sqrt(0.5) * 16383, about 11584.
            const double x = std::fabs(c.target - i / 65535.0);
            // Near the edge the square root is steep: float distances allow more there.
            if (x > d + 1e-6)
                ASSERT_EQ(MP_FlattenTable[i], 0) << i;
            else
                ASSERT_NEAR(MP_FlattenTable[i], std::sqrt(1.0 - std::min(x, d) / d) * 16383 * c.strength, 20) << i;
        }
    }
}

TEST_F(ColorTone, FlattenStepsWeighFlatSurroundingsAndMixTowardsThePower)
{
    // Left half flat grey, right half a strong checker.
    const int w = 20, h = 10;
    Image src(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The flat half is 20000 in red and the checker alternates between 1000 and 60000 from
            // pixel to pixel, so the two outer columns have clearly different surroundings.
            const unsigned short v = x < w / 2 ? 20000 : ((x + y) % 2 ? 60000 : 1000);
            for (int c = 0; c < 3; ++c)
                src[(size_t(y) * w + x) * 3 + c] = static_cast<unsigned short>(v + c * 100);
        }
    auto p = Params();
    std::vector<unsigned short> weight(size_t(w) * h, 7), plane(size_t(w) * h, 7);
    MP_OperatorLock lock;
    // The destination of the first step is the weight plane, one value per pixel instead of three,
    // which the second step then reads.
    MP_FrameBeginJob(w, h, src.data(), weight.data(), p.get(), -1, -1);
    g_OperatorJob.lummap16 = plane.data();
    RunBand(MP_FlatnessPlanesBand, p.get(), h);
    for (int y = 0; y < h; ++y) {
        // The outermost columns lie far from the border between the halves: on the left the
        // surroundings are uniform and the weight is full, on the right it drops to 0.
        EXPECT_EQ(weight[size_t(y) * w], 65535);
        EXPECT_EQ(weight[size_t(y) * w + w - 1], 0);
        // The plane holds 20100, the mean of 20000, 20100 and 20200. The luminance weights would
        // give about 20081, so the two cannot be confused.
        EXPECT_EQ(plane[size_t(y) * w], 20100);
    }
    // Mix: weight plane 65535 (m = 16383), table at full strength near 20100.
    MP_FillFlattenTable(20100.0f / 65535.0f, 1.0f, 0.0f);
    Image dest = src;
    // The job is reused with new pointers: the picture copy becomes the destination and the
    // weights just computed become the effect. The first step must have run before this one.
    g_OperatorJob.dest = dest.data();
    g_OperatorJob.effect = weight.data();
    g_OperatorJob.exponent = 2.0f;
    RunBand(MP_FlattenMixBand, p.get(), h);
    for (int c = 0; c < 3; ++c) {
        // The pixel's plane value 20100, not its own channel value, picks the table entry, so one
        // strength serves all three channels.
        const int64_t s = src[c], e = MP_FlattenTable[20100];
        // The power is applied to the unit value: for red, (20000 / 65535) squared is about
        // 0.0931, which is code 6103.
        const int64_t pw = int64_t(65535.0f * std::pow(float(s) * MP_INV65535, 2.0f));
        // The two weights add up to 16384, so the shift by 14 divides by their sum. With e close
        // to 16383 nearly all of the result comes from the power.
        const int64_t inner = ((16384 - e) * s + e * pw) >> 14;
        // Full weight counts as 16383 out of 16384, so one part of the source remains in the
        // second mix. Leaving it out could move the result by a code.
        EXPECT_EQ(dest[c], (16383 * inner + 1 * s) >> 14) << c;
        // Makes sure that the step really darkens: 20000 falls to about 6100. An inactive table
        // would keep the value at 20000.
        EXPECT_LT(dest[c], s - 10000);
    }
    // No weight: the source as it was.
    const size_t edge = (size_t(0) * w + w - 1) * 3;
    EXPECT_EQ(dest[edge], src[edge]);
}

TEST_F(ColorTone, PastelKeepsGreysGreyAndStrengthZeroKeepsColours)
{
    const Image src = Pixels({{0, 0, 0}, {12345, 12345, 12345}, {65535, 65535, 65535}, {40000, 20000, 10000},
                              {1000, 30000, 60000}, {65535, 0, 0}});
    auto p = Params();
    Image out(src.size(), 7);
    MP_OperatorLock lock;
    MP_FrameBeginJob(6, 1, src.data(), out.data(), p.get(), -1, -1);
    // At strength 0 greys, mixed colours and a pure red must all come back, which tests the
    // conversion alone.
    g_OperatorJob.strength = 0.0f;
    RunBand(MP_PastelBand, p.get(), 1);
    for (size_t i = 0; i < src.size(); ++i)
        EXPECT_NEAR(out[i], src[i], 1) << i;
    g_OperatorJob.strength = 1.0f;
    RunBand(MP_PastelBand, p.get(), 1);
    // The first three pixels are greys, and their channels must stay exactly equal, not just
    // close, or a tint would appear.
    for (size_t i = 0; i < 3; ++i) {
        const Px g = ColorToneAt(out, i);
        EXPECT_EQ(g[0], g[1]) << i;
        EXPECT_EQ(g[1], g[2]) << i;
    }
    EXPECT_GT(ColorToneAt(out, 1)[0], 12345 + 10000);  // V^0.1 brightens
    const Px c = ColorToneAt(out, 3);
    EXPECT_GT(c[2], 10000);  // paler: the smallest channel rises towards the largest
    // Getting paler must not change the order of the channels.
    EXPECT_GT(c[0], c[1]);
    EXPECT_GT(c[1], c[2]);
}

// ---- Hue, saturation and value --------------------------------------------------------

TEST_F(ColorTone, HSLShiftsHueSaturationAndValue)
{
    struct SCase
    {
        const char* name;
        float hue, sat, val;
        Px in, out;
        int tol;
    };
    // The sliders are neutral at 0.5. With full saturation 40000, 20000, 10000 keeps its largest
    // value, the smallest goes to 0 and the middle one, a third of the way up, becomes 40000 / 3 =
    // 13333. Full value scales 30000 to 65535, so 10000 becomes 21845 and the ratios hold.
    const SCase cases[] = {
        // neutral sliders: greys and colours through the split and rebuild
        {"MP_calcPixelHSL", 0.5f, 0.5f, 0.5f, {30000, 30000, 30000}, {29999, 29999, 29999}, 1},
        {"MP_calcPixelHSL", 0.5f, 0.5f, 0.5f, {0, 0, 0}, {0, 0, 0}, 0},
        {"MP_calcPixelHSL", 0.5f, 0.5f, 0.5f, {40000, 20000, 10000}, {40000, 20000, 10000}, 1},
        // saturation boost: greys stay grey, colours reach full saturation
        {"MP_calcPixelHSL", 0.5f, 1.0f, 0.5f, {30000, 30000, 30000}, {29999, 29999, 29999}, 1},
        {"MP_calcPixelHSL", 0.5f, 1.0f, 0.5f, {40000, 20000, 10000}, {40000, 13333, 0}, 2},
        // half a turn: red to cyan, both ways
        {"MP_calcPixelHSL", 1.0f, 0.5f, 0.5f, {65535, 0, 0}, {0, 65535, 65535}, 1},
        {"MP_calcPixelHSL", 0.0f, 0.5f, 0.5f, {65535, 0, 0}, {0, 65535, 65535}, 1},
        // value +1 and -1
        {"MP_calcPixelHSL", 0.5f, 0.5f, 1.0f, {30000, 10000, 5000}, {65535, 21845, 10922}, 2},
        {"MP_calcPixelHSL", 0.5f, 0.5f, 0.0f, {30000, 10000, 5000}, {0, 0, 0}, 0},
        // +120 degrees on the RYB wheel: red to yellow
        {"MP_calcPixelRYBHSL", 0.5f + 120.0f / 360.0f, 0.5f, 0.5f, {65535, 0, 0}, {65535, 65535, 0}, 2},
        {"MP_calcPixelRYBHSL", 0.5f, 1.0f, 0.5f, {30000, 30000, 30000}, {29999, 29999, 29999}, 1},
    };
    for (const SCase& c : cases) {
        auto p = HSLParams(c.hue, c.sat, c.val);
        const Image out = ColorToneRunOp(c.name, Pixels({c.in}), 1, 1, p.get());
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(out[k], c.out[k], c.tol) << c.name << " " << c.hue << "/" << c.sat << "/" << c.val << " ch " << k;
        // The tolerance above could hide a tint of one code, so an input grey is also required to
        // have equal channels in the output.
        if (c.in[0] == c.in[1] && c.in[1] == c.in[2]) {
            EXPECT_EQ(out[0], out[1]) << c.name;
            EXPECT_EQ(out[1], out[2]) << c.name;
        }
    }
    // Mask 0: every pixel as it came in.
    auto p = HSLParams(1.0f, 1.0f, 1.0f);
    // The sliders stand at their ends, so any share of the effect that got past the zero mask
    // would be visible.
    FlatMask(p.get(), 0.0f);
    const Image src = fusiontest::Noise(19, 7, 8);
    const Image out = ColorToneRunOp("MP_calcPixelHSL", src, 19, 7, p.get());
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_EQ(out[i], ColorToneRoundTrip(src[i])) << i;
}

TEST_F(ColorTone, AdjustHSLActsOnlyNearItsReferenceColour)
{
    // Hue 0 reference (red), tolerance slider 1: window of 18 degrees.
    auto p = Params();
    // The slider's middle is no shift, so 1 turns the hue by +180 degrees; saturation and value
    // stay neutral, and any change seen is one of hue.
    p->p[0][0] = 1.0f;  // half a turn
    p->p[1][0] = 0.5f;
    p->p[2][0] = 0.5f;
    p->p[3][0] = 1.0f;
    // Entries 2 to 4 of this row hold the reference colour. With just the first one set it is pure
    // red, whose hue is 0.
    p->p[4][2] = 1.0f;
    p->p[5][1] = 100.0f;
    // Saturated, fully bright colours at hues 0, 10, 17, 19, 30, 200 and greys.
    std::vector<Px> px;
    // The window is 0.05 of the circle, 18 degrees, so 17 lies just inside and 19 just outside; 30
    // and 200 are well away from it.
    for (double hue : {0.0, 10.0, 17.0, 19.0, 30.0, 200.0}) {
        float c[3];
        MP_HSVRebuild(float(hue), 1.0f, 1.0f, c);
        px.push_back({static_cast<unsigned short>(c[0] * 65535.0f), static_cast<unsigned short>(c[1] * 65535.0f),
                      static_cast<unsigned short>(c[2] * 65535.0f)});
    }
    // A grey has no hue, so it must stay unchanged whatever number the split reports for it, even
    // one inside the window.
    px.push_back({30000, 30000, 30000});
    px.push_back({65535, 65535, 65535});
    const Image src = Pixels(px);
    const Image out = ColorToneRunOp("MP_calcPixelAdjustHSL", src, int(px.size()), 1, p.get());
    auto hueOf = [](Px q) {
        float c[3] = {q[0] / 65535.0f, q[1] / 65535.0f, q[2] / 65535.0f}, H, S, V;
        MP_HSVSplit(c, H, S, V);
        return H;
    };
    EXPECT_NEAR(hueOf(ColorToneAt(out, 0)), 180.0f, 1.0f);  // weight 1 at the reference
    const float h10 = hueOf(ColorToneAt(out, 1));           // weight (1 - 10/360 - 0.95) / 0.05
    // The weight falls linearly from 1 at the reference to 0 at the window's edge. Ten degrees
    // away it is about 0.444, which turns the hue by 80 degrees, from 10 to 90.
    EXPECT_NEAR(h10, 10.0f + 180.0f * (1.0 - 10.0 / 360.0 - 0.95) / 0.05, 2.0f);
    // At 17 degrees the weight is about 0.056, a turn of some 10 degrees, so the check asks only
    // for a clear movement.
    EXPECT_GT(hueOf(ColorToneAt(out, 2)), 17.5f);
    // From index 3 on come the hues outside the window and the two greys, which must all match the
    // source.
    for (size_t i = 3; i < px.size(); ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(out[3 * i + k], src[3 * i + k], 1) << i;
}

// ---- Light and shadow ---------------------------------------------------------------

TEST_F(ColorTone, LightShadowAtDefaultsLiftsBlackAndKeepsWhite)
{
    // An opacity just below 100 is enough to select the full path, while its effect on the results
    // stays under a code.
    for (float opacity : {100.0f, 99.999f}) {  // plain and full path
        auto p = LightShadowParams();
        p->p[4][1] = opacity;
        const Image out = ColorToneRunOp("MP_calcPixelLightShadow", Pixels({{0, 0, 0}, {65535, 65535, 65535}}), 2, 1, p.get());
        // Black has luminance 0, so the shadow weight is 0.5 and the shadow curve starts at 0.001:
        // 0.5 * 0.001 * 65535 = 32.8, cut to 32. White has a shadow weight of 0 and stays.
        EXPECT_EQ(ColorToneAt(out, 0), (Px{32, 32, 32})) << opacity;
        EXPECT_NEAR(out[3], 65535, 1) << opacity;
    }
    // Darkened shadows: black below the black clip truncates to 0.
    auto p = LightShadowParams();
    // Slider 0.2 puts the black clip at luminance 0.1, far above the pixel's 0.0076, so the pixel
    // becomes 0. The shadow exponent 1.95 then lifts it by about 0.05 of a code, which the cut
    // removes.
    p->p[1][0] = 0.2f;
    p->p[3][0] = 0.0f;
    EXPECT_EQ(ColorToneRunOp("MP_calcPixelLightShadow", Pixels({{500, 500, 500}}), 1, 1, p.get()), Pixels({{0, 0, 0}}));
}

TEST_F(ColorTone, LightShadowClipsKeepRatiosAndFollowThePerPixelLuminance)
{
    // White clip 0.5: a bright pixel is scaled to luminance 0.5 before the curves.
    auto p = LightShadowParams();
    // The white clip is 0.5 + 0.5 * slider, so slider 0 gives the lowest clip, 0.5.
    p->p[0][0] = 0.0f;
    const Px bright{60000, 40000, 20000};
    const Image out = ColorToneRunOp("MP_calcPixelLightShadow", Pixels({bright}), 1, 1, p.get());
    // The luminance is 43700 / 65535, about 0.667 and above the clip, so all channels shrink by
    // 0.75 and red goes from 60000 to about 44990.
    const double L = (0.299 * 60000 + 0.587 * 40000 + 0.114 * 20000) / 65535.0;
    for (int k = 0; k < 3; ++k) {
        // The shadow weight uses the luminance from before the scaling, about 0.167 here; the
        // scaled 0.5 would give 0.25.
        const double c = bright[k] * 0.5 / L, ws = (1 - L) * 0.5;  // the curves: H identity, S = 0.999 x + 0.001
        EXPECT_NEAR(out[k], ws * (0.999 * c + 65.535) + (1 - ws) * c, 2) << k;
    }

    // Per-pixel flags: the clip and the weights from the pre-filter copy.
    const int w = 16, h = 8;
    Image src = fusiontest::Noise(w, h, 41);
    // Dividing red by four shifts the whole picture away from grey. On greys any set of weights
    // summing to 1 gives the same luminance, and the two modes could not be told apart.
    for (size_t i = 0; i < src.size(); i += 3)
        src[i] = static_cast<unsigned short>(src[i] / 4);  // colours, so the weights differ
    MP_UI_SetLuminancePerPixelFlags(0x100);  // chroma weights, no blur
    Image copy(src.size());
    // Builds the weights the operator is expected to use under the same flags, so the reference
    // below can work from them.
    ASSERT_EQ(MP_TMcalcColmap(0.25f, src.data(), copy.data(), w, h), MP_SUCCESS);
    const Image flagged = ColorToneRunOp("MP_calcPixelLightShadow", src, w, h, p.get());
    int differ = 0;
    for (size_t i = 0; i < src.size(); i += 3) {
        double c[3], r[3];
        for (int k = 0; k < 3; ++k)
            c[k] = src[i + k];
        // The copy holds three weights per pixel as fractions of 32767, in place of the fixed
        // ones; the second division brings the channel scale to units.
        const double l = (copy[i] * c[0] + copy[i + 1] * c[1] + copy[i + 2] * c[2]) / 32767.0 / 65535.0;
        if (l > 0.5)
            for (double& v : c)
                v *= 0.5 / l;
        const double wh = l * l, ws = (1 - l) * 0.5;
        for (int k = 0; k < 3; ++k) {
            // The light curve is the identity at slider 0.5, so its weight cancels out here; the
            // line keeps the shape of the formula used for the shadow curve.
            const double c1 = wh * c[k] + (1 - wh) * c[k];
            r[k] = ws * (0.999 * c1 / 65535.0 + 0.001) * 65535.0 + (1 - ws) * c1;
            ASSERT_NEAR(flagged[i + k], r[k], 2) << i << " " << k;
        }
    }
    MP_UI_SetLuminancePerPixelFlags(0);
    const Image fixed = ColorToneRunOp("MP_calcPixelLightShadow", src, w, h, p.get());
    for (size_t i = 0; i < src.size(); ++i)
        differ += std::abs(int(fixed[i]) - int(flagged[i])) > 4;
    // Shows that the flags have an effect: more than a tenth of the values must differ by over
    // four codes from the fixed weights.
    EXPECT_GT(differ, int(src.size()) / 10);

    // Flags without a colour-map step: the copy holds the fixed weights.
    MP_UI_SetLuminancePerPixelFlags(1);
    const Image plainFlags = ColorToneRunOp("MP_calcPixelLightShadow", src, w, h, p.get());
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_NEAR(plainFlags[i], fixed[i], 2) << i;

    // Without the copy: -1 and nothing written.
    MP_UI_SetLuminancePerPixelFlags(1);
    MP_SetAllocFailAt(1);
    // With a flag set the operator needs memory for the copy, so the first allocation to fail
    // stops it before it writes.
    EXPECT_EQ(ColorToneRunOp("MP_calcPixelLightShadow", src, w, h, p.get(), -1), Image(src.size(), 7));
}

// Both drivers at their defaults within 1 code of the same formulas in double
// precision (continuous curves), on noise, greys and near-white colours.
TEST_F(ColorTone, LightShadowDriversStayWithinACodeOfDoublePrecision)
{
    const int w = 160, h = 120;
    Image src = fusiontest::Noise(w, h, 5);
    for (int i = 0; i < 2000; ++i) {  // greys, then bright colours where the lift is a fraction of a code
        const int k = 3 * i;
        // The first 1000 pixels are greys from 0 to 64935 in steps of 65. The next 1000 are near
        // white, where the three different moduli make the channels vary independently of each
        // other.
        src[k] = static_cast<unsigned short>(i < 1000 ? i * 65 : 65535 - (i % 97));
        src[k + 1] = static_cast<unsigned short>(i < 1000 ? i * 65 : 65535 - (i % 89) * 3);
        src[k + 2] = static_cast<unsigned short>(i < 1000 ? i * 65 : 65535 - (i % 83) * 7);
    }
    // Taken from float literals, so the reference starts with the same rounded weights as the
    // parameter block and not with the exact decimals.
    const double lum[3] = {0.299f, 0.587f, 0.114f};
    // Cut to 4898, 9617 and 1867, which add up to 16382 and not 16384, so the luminance of white
    // comes to 65527. The reference repeats this because the blend weight depends on it.
    const int64_t w14[3] = {int(0.299f * 16384.0f), int(0.587f * 16384.0f), int(0.114f * 16384.0f)};
    // Scales the logarithmic curve so that an input of 1 gives exactly 1.
    const double tn = std::pow(std::log(2.0), 1.3);
    struct SCase
    {
        const char* name;
        std::function<std::unique_ptr<MP_Params>()> make;
        std::function<double(const unsigned short*, int)> reference;  // unit result of channel k
    };
    const SCase cases[] = {
        {"MP_calcPixelLightShadow", [] { return LightShadowParams(); },
         [&](const unsigned short* s, int k) {
             const double l = (lum[0] * s[0] + lum[1] * s[1] + lum[2] * s[2]) / 65535.0, ws = (1.0 - l) * 0.5;
             const double c = s[k] / 65535.0;  // H the identity, S = 0.999 x + 0.001
             return ws * (0.999 * c + 0.001) + (1.0 - ws) * c;
         }},
        {"MP_calcPixelColorLightShadow", [] { return SliderParams({0.5f, 0.5f}); },
         [&](const unsigned short* s, int k) {
             const int64_t l16 = (s[0] * w14[0] + s[1] * w14[1] + s[2] * w14[2]) >> 14;
             // The weight is the distance from mid grey, doubled: 0 in the middle and near 1 at
             // black and white, so midtones keep their value and the ends follow the curve.
             const double wt = l16 < 32767 ? (0.5 - l16 / 65535.0) * 2.0 : (l16 / 65535.0 - 0.5) * 2.0;
             double t[3], ts = 0.0, sum = 0.0;
             for (int i = 0; i < 3; ++i) {
                 ts += t[i] = std::pow(std::log(1.0 + s[i] / 65535.0), 1.3) / tn;
                 sum += s[i] / 65535.0;
             }
             // The curved channels are scaled by sum / ts so that they add up to the original
             // channel sum, which keeps greys unchanged. Black has ts = 0, where the factor 1
             // avoids dividing zero by zero.
             const double r = (1.0 - wt) * s[k] / 65535.0 + t[k] * (ts > 0.0 ? sum / ts : 1.0) * wt;
             return std::clamp(r, 0.0, 1.0);
         }},
    };
    for (const SCase& c : cases) {
        auto p = c.make();
        const Image out = ColorToneRunOp(c.name, src, w, h, p.get());
        int beyond = 0;
        // The reference is not cut to whole codes but the output is, so up to one code of
        // difference is expected. The index i - i % 3 finds the start of the pixel that value i
        // belongs to.
        for (size_t i = 0; i < src.size(); ++i)
            beyond += std::fabs(out[i] - c.reference(&src[i - i % 3], int(i % 3)) * 65535.0) > 1.0 + 1e-6;
        EXPECT_EQ(beyond, 0) << c.name;
    }
}

// The plain path's bytes, restated one pixel at a time in single precision
// from the tables in double precision: on a random picture with white and
// black clips that cut, at the defaults (an identity light curve) and with
// curves of both kinds, on one thread and on several.
TEST_F(ColorTone, LightShadowPlainPathGivesTheBytesOfItsScalarStatement)
{
    const int w = 37, h = 23;
    Image src = fusiontest::Noise(w, h, 2051);
    // Forces one black and one white pixel, which noise may lack: they reach both ends of the
    // curve tables.
    src[0] = src[1] = src[2] = 0;
    src[3] = src[4] = src[5] = 65535;
    struct SCase
    {
        float sliders[4];
    };
    const SCase cases[] = {
        {{1.0f, 0.0f, 0.5f, 0.5f}},  // defaults: the light curve is the identity
        {{0.3f, 0.1f, 0.5f, 0.2f}},  // clips cut, identity light curve
        {{0.6f, 0.05f, 0.8f, 0.3f}},
        {{1.0f, 0.0f, 0.1f, 0.9f}},
    };
    std::vector<float> T(65536), M(65536);
    // The curve read between its two entries around v (index scale).
    const auto curveAt = [](const std::vector<float>& t, float v) {
        const float x = v > 0.0f ? (v < 65535.0f ? v : 65535.0f) : 0.0f;
        // The index stops at 65534 so that the entry after it exists. An input of 65535 reads the
        // last pair with a fraction of 1 and so gives the last entry exactly.
        const int i = std::min(int(x), 65534);
        const float f = x - float(i);
        return t[size_t(i)] + f * (t[size_t(i) + 1] - t[size_t(i)]);
    };
    for (const SCase& c : cases) {
        auto p = LightShadowParams();
        for (int k = 0; k < 4; ++k)
            p->p[k][0] = c.sliders[k];
        // The light exponent is the square of the mapped slider: 0.5 gives 1 and the identity, 0.8
        // gives 0.43 squared, about 0.185, which brightens, and 0.1 gives 1.76 squared, about 3.1,
        // which darkens.
        const float a = (1.0f - c.sliders[2]) * 1.9f + 0.05f, a2 = a * a;
        // The shadow exponent is not squared: slider 0.3 gives 1.38.
        const float e = (1.0f - c.sliders[3]) * 1.9f + 0.05f;
        for (int i = 0; i < 65536; ++i) {
            const double x = i / 65535.0;
            // Computed in double and stored as float, so the entries carry a single rounding;
            // interpolating in float afterwards has to match the operator's bytes.
            T[size_t(i)] = float(std::clamp(std::pow(x, double(a2)), 0.0, 1.0) * 65535.0);
            M[size_t(i)] = float(std::clamp(std::pow(0.999 * x + 0.001, double(e)), 0.0, 1.0) * 65535.0);
        }
        // White runs from 0.5 to 1 and black from 0 to 0.5, so black cannot pass white. The second
        // case has white 0.65 and black 0.05.
        const float white = c.sliders[0] * 0.5f + 0.5f, black = c.sliders[1] * 0.5f;
        Image want(src.size());
        for (size_t i = 0; i < src.size(); i += 3) {
            float v[3] = {float(src[i]), float(src[i + 1]), float(src[i + 2])};
            // The order of these operations is part of the statement: float sums and products
            // round at each step, and regrouping them could change a byte.
            const float L = (p->lumr * v[0] + p->lumg * v[1] + p->lumb * v[2]) / 65535.0f;
            for (float& x : v)
                x = L < black ? 0.0f : (L > white ? x * (white / L) : x);
            // Both weights come from the luminance before the clips, as the loop above changes v
            // but not L.
            const float wh = L * L, ws = (1.0f - L) * 0.5f;
            for (int k = 0; k < 3; ++k) {
                // Written as a value plus a weighted difference. The form with w and 1 - w is
                // equal in exact arithmetic but rounds differently, and this test compares bytes.
                const float c1 = v[k] + wh * (curveAt(T, v[k]) - v[k]);
                // The shadow curve reads the result of the light curve, not the clipped input, so
                // the two stages cannot be swapped.
                want[i + size_t(k)] = oprows::Sat16(c1 + ws * (curveAt(M, c1) - c1));
            }
        }
        for (int threads : {1, 3}) {
            MP_InitThreadCount(threads);
            EXPECT_EQ(ColorToneRunOp("MP_calcPixelLightShadow", src, w, h, p.get()), want)
                << c.sliders[0] << " " << c.sliders[1] << " " << c.sliders[2] << " " << c.sliders[3] << " threads "
                << threads;
        }
    }
}

TEST_F(ColorTone, LightShadowStepSkipsTheClipsAndNeedsItsBuffers)
{
    const int w = 12, h = 5;
    const Image src = fusiontest::Noise(w, h, 77);
    auto p = LightShadowParams();
    // Both clip sliders sit at the ends that would cut the most, so reading either of them would
    // change the comparison at the end.
    p->p[0][0] = 0.0f;  // clips that the step does not read
    p->p[1][0] = 1.0f;
    p->p[2][0] = 0.8f;
    std::vector<unsigned short> aux(size_t(w) * h), copy(src.size());
    Image out(src.size(), 7);
    MP_UI_SetLuminancePerPixelFlags(0);
    // The temporary image lives until the end of the whole statement, so its pointer holds
    // throughout the call. Leaving out either work buffer must give -1.
    EXPECT_EQ(MP_calcLightShadowTMStep(w, h, Image(src).data(), out.data(), 6, 6, p.get(), nullptr, copy.data()), -1);
    EXPECT_EQ(MP_calcLightShadowTMStep(w, h, Image(src).data(), out.data(), 6, 6, p.get(), aux.data(), nullptr), -1);
    // Has to be checked before the successful call below fills the output.
    EXPECT_EQ(out, Image(src.size(), 7));
    ASSERT_EQ(MP_calcLightShadowTMStep(w, h, Image(src).data(), out.data(), 6, 6, p.get(), aux.data(), copy.data()), 0);
    // The clip-free operator gives the same bytes.
    auto q = LightShadowParams();
    q->p[2][0] = 0.8f;
    // Here the clip sliders are open, white 1 and black 0, so the operator cuts nothing and must
    // agree with the step byte for byte.
    EXPECT_EQ(out, ColorToneRunOp("MP_calcPixelLightShadow", src, w, h, q.get()));
}

TEST_F(ColorTone, ColorLightShadowKeepsGreysAndChannelSums)
{
    const int w = 40, h = 20;
    Image src = fusiontest::Noise(w, h, 12);
    // Forty pixels fill exactly the first row, in steps of about 1680 codes from black to white.
    for (int i = 0; i < 40; ++i) {  // greys of every level
        const unsigned short g = static_cast<unsigned short>(i * 65535 / 39);
        src[3 * i] = src[3 * i + 1] = src[3 * i + 2] = g;
    }
    // L16 exactly 32767: weight -1/65535.
    src[120] = src[121] = src[122] = 32767;
    for (float opacity : {100.0f, 99.999f}) {
        auto p = SliderParams({0.9f, 0.1f});
        p->p[2][1] = opacity;
        const Image out = ColorToneRunOp("MP_calcPixelColorLightShadow", src, w, h, p.get());
        int moved = 0;
        for (size_t i = 0; i < src.size(); i += 3) {
            const int s = src[i] + src[i + 1] + src[i + 2], o = out[i] + out[i + 1] + out[i + 2];
            bool cut = false;
            // A channel that reached 0 or the top of the range lost part of its value there, so
            // the sum is compared only where no channel did.
            for (int k = 0; k < 3; ++k)
                cut |= out[i + k] == 0 || out[i + k] >= 65534;
            if (!cut) {
                ASSERT_NEAR(o, s, 4) << i;
            }
            // For equal channels the rescaled curve returns the input, so a grey must stay in
            // place even with strong sliders.
            if (src[i] == src[i + 1] && src[i + 1] == src[i + 2]) {
                for (int k = 0; k < 3; ++k)
                    ASSERT_NEAR(out[i + k], src[i + k], 1) << i << " opacity " << opacity;
            }
            moved += std::abs(int(out[i]) - int(src[i])) > 100;
        }
        // One value per pixel is counted, so size / 6 means half of the pixels: the sliders must
        // visibly move the colours that are not grey.
        EXPECT_GT(moved, int(src.size()) / 6);
    }
}

// ---- Exposure value ---------------------------------------------------------------------

TEST_F(ColorTone, ExposureValueCurveAndDarkeningStretch)
{
    struct SCase
    {
        float exposure, adjust;
        std::vector<unsigned short> in, out;
    };
    // The last case traced: e = 0.5 / 1.1 = 0.4545, the scale is 0.3697 and the exponent 1.1152,
    // so 32768 becomes 9975. With lo = hi the stretch adds nothing and the share 1 - e / 10
    // remains, giving 9521.
    const SCase cases[] = {
        {0.75f, 0.5f, {1000, 10000, 20000}, {4604, 37117, 65535}},
        {0.25f, 0.5f, {32768}, {9521}},
    };
    for (const SCase& c : cases)
        for (float opacity : {100.0f, 99.999f}) {
            auto p = SliderParams({c.exposure, c.adjust});
            p->p[2][1] = opacity;
            // A uniform image per value, so that the darkening stretch sees lo = hi.
            for (size_t i = 0; i < c.in.size(); ++i) {
                const Image src(3 * 64, c.in[i]);
                const Image out = ColorToneRunOp("MP_calcPixelExposureValue", src, 8, 8, p.get());
                for (unsigned short v : out)
                    ASSERT_NEAR(v, c.out[i], 1) << c.exposure << " v " << c.in[i] << " opacity " << opacity;
            }
        }
    const int w = 33, h = 9;
    const Image src = fusiontest::Noise(w, h, 14);
    // Both sliders in the middle mean no exposure change, so the output must equal the frame's
    // round trip exactly.
    auto p = SliderParams({0.5f, 0.5f});
    const Image out = ColorToneRunOp("MP_calcPixelExposureValue", src, w, h, p.get());
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_EQ(out[i], ColorToneRoundTrip(src[i])) << i;
    MP_SetAllocFailAt(1);
    EXPECT_EQ(ColorToneRunOp("MP_calcPixelExposureValue", src, w, h, p.get(), -1), Image(src.size(), 7));
}

TEST_F(ColorTone, ExposureValueDarkeningMovesATenthTowardsTheStretchedRange)
{
    const int w = 50, h = 20;
    const Image src = fusiontest::Noise(w, h, 15);
    auto p = SliderParams({0.0f, 0.5f});  // e = -1/1.1
    const Image out = ColorToneRunOp("MP_calcPixelExposureValue", src, w, h, p.get());
    // At the lowest slider the scale is 0.2268, the exponent 1.704 and the stretched share 0.0909.
    const double e = 1.0 / 1.1, m = 1.0 / (3.75 * e + 1.0), g = 1.0 / (-0.5 * e * e + 1.0), hgt = e * 0.1;
    std::vector<double> v(src.size());
    // The start values lie outside the possible range, so the first pixel sets both limits.
    double lo = 1e9, hi = 0;
    for (size_t i = 0; i < src.size(); ++i)
        v[i] = std::pow(src[i] / 65535.0 * m, g);
    for (size_t i = 0; i < src.size(); i += 3) {
        // The limits come from each pixel's mean of the darkened channels. A single channel can
        // therefore lie outside lo to hi, which is why the mix below is clamped.
        lo = std::min(lo, (v[i] + v[i + 1] + v[i + 2]) / 3);
        hi = std::max(hi, (v[i] + v[i + 1] + v[i + 2]) / 3);
    }
    for (size_t i = 0; i < src.size(); ++i) {
        // A value at lo keeps just its 0.909 share, and one at hi gains the full 0.0909 on top of
        // its own.
        const double s = std::clamp((v[i] - lo) * hgt / (hi - lo) + v[i] * (1 - hgt), 0.0, 1.0);
        ASSERT_NEAR(out[i], s * 65535.0, 1) << i;
    }
}

// ---- Shadow/light balance -------------------------------------------------------------

TEST_F(ColorTone, BalanceSampleStepFollowsTheShorterSide)
{
    struct SCase
    {
        int w, h, step;
    };
    // The expected step is the shorter side divided by 500, rounded up: 1500 gives 3, 1501 gives
    // 4, and a single pixel still gives 1. The longer side plays no part.
    for (const SCase& c : {SCase{500, 4000, 1}, SCase{4000, 1000, 2}, SCase{1500, 1500, 3}, SCase{1501, 9000, 4},
                           SCase{501, 501, 2}, SCase{1, 1, 1}})
        EXPECT_EQ(MP_BalanceSampleStep(c.w, c.h), c.step) << c.w << "x" << c.h;
}

TEST_F(ColorTone, BalanceStrengthZeroKeepsTheRangeAndGreysStayGrey)
{
    const int w = 45, h = 30;
    Image grey = fusiontest::Noise(w, h, 16);
    for (size_t i = 0; i < grey.size(); i += 3)
        grey[i + 1] = grey[i + 2] = grey[i];
    for (const char* name : {"MP_calcPixelBalanceShadowLight", "MP_calcPixelBalanceRGBShadowLight"}) {
        auto p = Params();  // every strength 0: black 0, white 1
        // Two operators share this block: one has its layer in row 2, the other in row 6. Entry 1
        // of row 2 is not the slider, so the strength there stays 0 for both.
        p->p[2][1] = p->p[6][1] = 100.0f;
        const Image out = ColorToneRunOp(name, grey, w, h, p.get());
        for (size_t i = 0; i < grey.size(); ++i)
            ASSERT_EQ(out[i], ColorToneRoundTrip(grey[i])) << name << " " << i;
    }
    auto p = SliderParams({0.5f, 0.5f});
    const Image out = ColorToneRunOp("MP_calcPixelBalanceShadowLight", grey, w, h, p.get());
    int stretched = 0;
    for (size_t i = 0; i < grey.size(); i += 3) {
        // The channels must match exactly, so one stretch applies to all three.
        ASSERT_EQ(out[i], out[i + 1]) << i;
        ASSERT_EQ(out[i], out[i + 2]) << i;
        stretched += out[i] != ColorToneRoundTrip(grey[i]);
    }
    // At least half of the pixels must change, or equal channels would prove nothing about the
    // stretch.
    EXPECT_GT(stretched, w * h / 2);
    MP_SetAllocFailAt(1);
    EXPECT_EQ(ColorToneRunOp("MP_calcPixelBalanceShadowLight", grey, w, h, p.get(), -1), Image(grey.size(), 7));
}

TEST_F(ColorTone, BalanceRGBAtDefaultsUsesTheRawShadowAndHighlightColours)
{
    // 1000 samples: one shadow sample s (below the shadow level, which the
    // second-darkest u sets), three highlight samples l, the rest mid grey.
    const Px s{1000, 2000, 3000}, u{2000, 3000, 4000}, l{60000, 55000, 50000}, mid{30000, 30000, 30000};
    std::vector<Px> px(1000, mid);
    px[17] = s;
    px[500] = u;
    px[3] = px[640] = px[999] = l;
    const Image src = Pixels(px);
    auto p = Params();
    for (int k = 0; k < 6; ++k)
        p->p[k][0] = 0.5f;
    p->p[6][1] = 100.0f;
    for (float opacity : {100.0f, 99.999f}) {
        p->p[6][1] = opacity;
        const Image out = ColorToneRunOp("MP_calcPixelBalanceRGBShadowLight", src, 40, 25, p.get());
        for (int k = 0; k < 3; ++k) {
            const double b = s[k] / 65535.0, wt = l[k] / 65535.0;
            // Pixel 5 is one of the mid greys. Its red becomes (30000 - 1000) / (60000 - 1000) of
            // the range, about 32212, and its blue about 37648, so the grey takes on a tint.
            EXPECT_NEAR(out[3 * 5 + k], (mid[k] / 65535.0 - b) / (wt - b) * 65535.0, 1) << k;
            // The shadow colour itself must land on black and the highlight colour, checked next,
            // on white, in each channel on its own.
            EXPECT_LE(out[3 * 17 + k], 1) << k;
            EXPECT_GE(out[3 * 3 + k], 65534) << k;
        }
    }
}

// ---- Every driver ------------------------------------------------------------------------

struct SDriverCase
{
    const char* name;
    // Builds a new block on each call, so a test may change the opacity or the method without
    // affecting later uses of the case.
    std::function<std::unique_ptr<MP_Params>()> make;
    // Row holding the layer settings: entry 0 the blend method, entry 1 the opacity in percent. It
    // follows the operator's last slider or mask row.
    int layerRow;
};

// Every driver with sliders away from their defaults.
const std::vector<SDriverCase>& DriverCases()
{
    // Built on first use and then shared by the tests below. Exposure appears twice, at 0.3 and
    // 0.7, because darkening and brightening take different calculations.
    static const std::vector<SDriverCase> cases = {
        {"MP_calcPixelRGBTransform", [] {
             auto p = RGBTransformParams();
             p->p[0][0] = 0.1f;
             p->p[4][0] = 0.3f;
             p->p[8][0] = 0.8f;
             return p;
         }, 9},
        {"MP_calcPixelWeighedRGB", [] { return SliderParams({0.3f, 0.5f, 0.7f}); }, 3},
        {"MP_calcPixelHSL", [] { return HSLParams(0.6f, 0.7f, 0.45f); }, 4},
        {"MP_calcPixelRYBHSL", [] { return HSLParams(0.3f, 0.4f, 0.55f); }, 4},
        {"MP_calcPixelAdjustHSL", [] {
             auto p = SliderParams({0.7f, 0.8f, 0.6f, 0.2f});
             p->p[4][2] = 0.9f;
             p->p[4][3] = 0.5f;
             p->p[4][4] = 0.1f;
             p->p[5][1] = 100.0f;
             return p;
         }, 5},
        {"MP_calcPixelLightShadow", [] {
             auto p = LightShadowParams();
             p->p[0][0] = 0.6f;
             p->p[1][0] = 0.1f;
             p->p[2][0] = 0.7f;
             p->p[3][0] = 0.3f;
             return p;
         }, 4},
        {"MP_calcPixelColorLightShadow", [] { return SliderParams({0.7f, 0.2f}); }, 2},
        {"MP_calcPixelExposureValue", [] { return SliderParams({0.3f, 0.6f}); }, 2},
        {"MP_calcPixelExposureValue", [] { return SliderParams({0.7f, 0.6f}); }, 2},
        {"MP_calcPixelBalanceShadowLight", [] { return SliderParams({0.8f, 0.6f}); }, 2},
        {"MP_calcPixelBalanceRGBShadowLight", [] { return SliderParams({0.8f, 0.6f, 0.2f, 0.9f, 0.5f, 0.5f}); }, 6},
    };
    return cases;
}

// Blend method 48 keeps the effect: the full path gives the plain path's
// bytes, up to a code where the two paths convert differently (the
// two-stage drivers read their first stage back from 16 bits, light and
// shadow's plain path works on the 0..65535 scale, colour light and shadow
// hands its double-precision result to the chain as floats).
TEST_F(ColorTone, FullPathWithAKeepingBlendGivesThePlainBytes)
{
    const std::vector<std::string> looser = {"MP_calcPixelRGBTransform", "MP_calcPixelWeighedRGB",
                                             "MP_calcPixelLightShadow", "MP_calcPixelColorLightShadow"};
    const int w = 61, h = 37;
    Image src = fusiontest::Noise(w, h, 31);
    for (int i = 0; i < 20; ++i)  // greys, black and white among the noise
        src[3 * i] = src[3 * i + 1] = src[3 * i + 2] = static_cast<unsigned short>(i * 65535 / 19);
    for (const SDriverCase& c : DriverCases()) {
        auto p = c.make();
        const Image plain = ColorToneRunOp(c.name, src, w, h, p.get());
        // The opacity stays at 100, so the method alone selects the full path.
        p->p[c.layerRow][0] = 48.0f;
        const Image full = ColorToneRunOp(c.name, src, w, h, p.get());
        // The list holds std::string, so the name is compared by its characters and not by its
        // address.
        if (std::find(looser.begin(), looser.end(), c.name) == looser.end()) {
            EXPECT_EQ(full, plain) << c.name;
            continue;
        }
        for (size_t i = 0; i < src.size(); ++i)
            ASSERT_NEAR(full[i], plain[i], 1) << c.name << " " << i;
    }
}

// The hue and light-and-shadow drivers run four pixels at a time, or eight
// with AVX2: every pixel of an image gets the bytes it gets alone (one pixel
// takes the single-pixel form), plain and full path, flat and shaped mask.
// For every driver the baseline rows give the AVX2 rows' bytes.
TEST_F(ColorTone, PlanarDriversGiveEachPixelItsSinglePixelBytes)
{
    const int w = 37, h = 11;
    Image src = fusiontest::Noise(w, h, 9);
    for (int i = 0; i < 12; ++i)  // greys and a pure red among the noise
        src[3 * i] = src[3 * i + 1] = src[3 * i + 2] = static_cast<unsigned short>(i * 5957);
    // Values 36 to 38 form pixel 12, right after the twelve greys.
    src[36] = 65535;
    src[37] = src[38] = 0;
    for (int i = 13; i < 20; ++i)  // hues around the wheel's points, one past 360 after the turn
        src[3 * i] = 65535, src[3 * i + 1] = static_cast<unsigned short>(i * 3000), src[3 * i + 2] = 1000;
    const std::vector<std::string> planar = {"MP_calcPixelHSL", "MP_calcPixelRYBHSL", "MP_calcPixelAdjustHSL",
                                             "MP_calcPixelLightShadow", "MP_calcPixelColorLightShadow"};
    int checked = 0;
    for (const SDriverCase& c : DriverCases()) {
        const bool pointwise = std::find(planar.begin(), planar.end(), c.name) != planar.end();
        // Counts the listed operators that were really met. A misspelt name would skip the check
        // for single pixels without a sign, and the count at the end catches that.
        checked += pointwise;
        for (int shaped : {0, 1})
            for (float opacity : {100.0f, 99.0f}) {
                auto p = c.make();
                p->p[c.layerRow][1] = opacity;
                if (shaped && pointwise)  // a mask curve that is not 1 everywhere (HSL's row 3)
                    for (int i = 0; i < 6; ++i)
                        p->p[3][2 * i + 1] = 0.2f + 0.15f * float(i % 4);
                const Image all = ColorToneRunOp(c.name, src, w, h, p.get());
                // A global switch read by the row code. It is put back before the assertion,
                // because a failed ASSERT returns at once and would leave it off for later tests.
                g_ToneRowsAllowAVX2 = false;
                const Image baseline = ColorToneRunOp(c.name, src, w, h, p.get());
                g_ToneRowsAllowAVX2 = true;
                ASSERT_EQ(baseline, all) << c.name << " opacity " << opacity << " shaped " << shaped;
                // The index counts pixels, and a step of 3 has no factor in common with 4 or 8, so
                // the samples wander through the positions of a vector group. Operators outside
                // the list are skipped: those using image statistics would treat a lone pixel
                // differently.
                for (size_t i = 0; pointwise && i < size_t(w) * h; i += 3) {
                    const Image one(src.begin() + 3 * i, src.begin() + 3 * i + 3);
                    ASSERT_EQ(ColorToneRunOp(c.name, one, 1, 1, p.get()), Image(all.begin() + 3 * i, all.begin() + 3 * i + 3))
                        << c.name << " opacity " << opacity << " shaped " << shaped << " pixel " << i;
                }
            }
    }
    EXPECT_EQ(checked, int(planar.size()));
}

// The AVX2 rows against the baseline rows at widths below, at and around
// the eight-pixel step, on one thread and on several, plain and full path;
// colour light and shadow also with luminance weights below 0 and summing
// above 1 (its luminance floor and the values beyond white).
TEST_F(ColorTone, VectorRowsGiveTheBaselineBytesAtAnyWidthAndThreadCount)
{
    // Widths below eight use no full eight-pixel step, 9 leaves one pixel over, and 21 takes two
    // steps and leaves five.
    for (int w : {1, 2, 7, 9, 21}) {
        const int h = 5;
        Image src = fusiontest::Noise(w, h, uint32_t(w));
        // Black is the first pixel of the first row and white the last of the last row, so one
        // falls at the start of a step and the other in a row's remainder.
        src[0] = src[1] = src[2] = 0;
        src[src.size() - 3] = src[src.size() - 2] = src[src.size() - 1] = 65535;
        for (const SDriverCase& c : DriverCases())
            for (int weights : {0, 1}) {
                if (weights && std::string(c.name) != "MP_calcPixelColorLightShadow")
                    continue;
                for (float opacity : {100.0f, 99.0f})
                    for (int threads : {1, 3}) {
                        MP_InitThreadCount(threads);
                        auto p = c.make();
                        p->p[c.layerRow][1] = opacity;
                        if (weights) {
                            // These weights sum to 1.35, so white has a luminance above 1, and a
                            // pure red gets a negative one.
                            p->lumr = -0.4f;
                            p->lumg = 1.3f;
                            p->lumb = 0.45f;
                        }
                        const Image vector = ColorToneRunOp(c.name, src, w, h, p.get());
                        g_ToneRowsAllowAVX2 = false;
                        const Image baseline = ColorToneRunOp(c.name, src, w, h, p.get());
                        g_ToneRowsAllowAVX2 = true;
                        ASSERT_EQ(vector, baseline) << c.name << " width " << w << " opacity " << opacity
                                                    << " threads " << threads << " weights " << weights;
                    }
            }
    }
}

#if defined(__SSE2__)
// The eight-pixel tail of the blend chain stores the bytes of the chain's
// block: mask values below 0, 0..1 and above, or 1 on all eight (the short
// form), effects outside 0..1 and -0, with and without the opacity mix.
TEST_F(ColorTone, EightPixelBlendTailGivesTheChainBlockBytes)
{
    using oprows::Vec8;
    const float masks[2][8] = {{-0.5f, 0.0f, 0.25f, 0.5f, 1.0f, 1.5f, -2.0f, 0.75f},
                               {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}};
    for (const float* m : masks) {
        // Zeroing the block gives the lanes past the eight in use a defined value.
        MP_FrameBlock b{};
        for (int j = 0; j < 8; ++j) {
            b.M[j] = m[j];
            for (int c = 0; c < 3; ++c) {
                b.S[c][j] = float((j * 7 + c * 3) % 11) / 10.0f;
                // Runs from -0.6 to 1.4, so both sides of the clamp are met.
                b.F[c][j] = float((j * 5 + c * 13) % 17) / 8.0f - 0.6f;
            }
        }
        b.F[1][2] = -0.0f;
        Vec8 s[3], f[3], mv;
        for (int c = 0; c < 3; ++c) {
            // Copying bytes loads the vector without asking the float array for its alignment.
            std::memcpy(&s[c], b.S[c], sizeof(Vec8));
            std::memcpy(&f[c], b.F[c], sizeof(Vec8));
        }
        std::memcpy(&mv, b.M, sizeof(Vec8));
        // At 1 the opacity mix drops out; the other two values test it close to full strength and
        // well below.
        for (float opacity : {1.0f, 0.99f, 0.3f}) {
            Image chain(24), tail(24);
            MP_FrameBlendBlock(b, 8, opacity, chain.data());
            tonerows::BlendTail8(s, f, mv, opacity, tail.data());
            EXPECT_EQ(tail, chain) << opacity << " mask " << m[0];
        }
    }
}
#endif

TEST_F(ColorTone, ThreadCountsAndInPlaceGiveTheSameBytes)
{
    const int w = 23;
    // Three rows are fewer than the eight threads, so some have nothing to do; 700 rows give each
    // of them a real share.
    for (int h : {3, 700}) {
        const Image src = fusiontest::Noise(w, h, uint32_t(h));
        for (const SDriverCase& c : DriverCases())
            for (int mode : {0, 1}) {  // plain path, then full path with a layer method
                auto p = c.make();
                if (mode) {
                    // A layer method together with 80 % opacity mixes in the source, which makes
                    // the in-place run depend on reading each pixel before it is overwritten.
                    p->p[c.layerRow][0] = 3.0f;
                    p->p[c.layerRow][1] = 80.0f;
                }
                MP_InitThreadCount(1);
                const Image one = ColorToneRunOp(c.name, src, w, h, p.get());
                // An operator that changed nothing would pass the comparisons below without
                // proving anything.
                ASSERT_NE(one, src) << c.name;
                for (int threads : {3, 8}) {
                    MP_InitThreadCount(threads);
                    ASSERT_EQ(ColorToneRunOp(c.name, src, w, h, p.get()), one) << c.name << " threads " << threads;
                }
                // Runs with the eight threads left by the loop, so overlapping buffers are tested
                // together with parallel bands.
                ASSERT_EQ(RunInPlace(c.name, src, w, h, p.get()), one) << c.name << " mode " << mode;
            }
    }
}

}  // namespace color_tone_test
