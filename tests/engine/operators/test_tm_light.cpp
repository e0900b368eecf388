/*
 * Runs the light tuner, soft relief and reflector through one shared table and checks them against
 * hand-worked values and against each other's variants. LightParams builds a record including its
 * kernel footprint, TmLightRunOp runs an operator on copies, and each test changes a few sliders
 * in between. Panorama mode, thread count and footprint form are global settings, so the fixture
 * restores them around the tests. Where a test expects no change, a second comparison often
 * confirms that the operator does have an effect in general.
 */
#include "engine/operators/color/mp_operator_job.h"
#include "engine/operators/tonemapping/mp_tm_light.h"

#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_settings.h"
#include "tests/engine/fusion/fusion_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace tm_light_test {

namespace {

using Image = std::vector<unsigned short>;
using fusiontest::Flat;
using fusiontest::Noise;

constexpr int kTmLightKeepMethod = 48;

// Used as an index into kTmLightOps, so both must keep the same order.
enum Op { kTuner, kRelief, kReflector };

struct OpInfo
{
    const char* name;
    MP_KernelDriverFn* fn;
    // Row of the layer settings, with the method in column 0 and the opacity in column 1.
    int layerRow;
};

const OpInfo kTmLightOps[] = {{"light tuner", MP_calcPixelLightTuner, 3},
                       {"soft relief", MP_calcPixelSoftRelief, 6},
                       {"reflector", MP_calcPixelAddReflector, 2}};

// The record at the catalogue's defaults with the footprint the pipeline
// prepares for radius `footprint` (the tuner's and relief's slider p0 gives
// their own radius p0 * 50).
std::unique_ptr<MP_Params> LightParams(Op op, float p0, int footprint, int method = 0)
{
    auto p = fusiontest::MakeParams(p0);
    p->lumr = 0.299f;
    p->lumg = 0.587f;
    p->lumb = 0.114f;
    // Clears the first column of rows 1 to 7 only; row 0 keeps the p0 set by MakeParams.
    for (int r = 1; r < 8; ++r)
        p->p[r][0] = 0.0f;
    // Must match the radius the operator works out itself. For tuner and relief that is p0 * 50,
    // so p0 = 0.1 goes with a footprint of 5.
    MP_calcKernelWidths(footprint, p.get());
    const int layer = kTmLightOps[op].layerRow;
    if (op == kTuner) {
        // Row 2 is the tuner's light position, where 0.5 on both axes means straight above; 0.4
        // tilts it slightly so that slopes show.
        p->p[1][0] = 0.5f;
        p->p[2][0] = p->p[2][1] = 0.4f;
    } else if (op == kRelief) {
        p->p[1][0] = 0.75f;
        p->p[2][0] = 0.35f;
        p->p[3][0] = 0.5f;
        p->p[4][0] = p->p[4][1] = 0.4f;
        p->p[5][2] = 0.47f, p->p[5][3] = 0.33f, p->p[5][4] = 0.16f;
    } else {
        // Overwrites p0: the reflector keeps its light position in row 0, so the p0 argument has
        // no effect for it.
        p->p[0][0] = p->p[0][1] = 0.25f;
        p->p[1][2] = 0.9f, p->p[1][3] = 0.9f, p->p[1][4] = 0.6f;
    }
    p->p[layer][0] = float(method);
    p->p[layer][1] = 100.0f;
    return p;
}

Image TmLightRunOp(const OpInfo& op, int w, int h, const Image& src, const MP_Params& record, int expect = 0)
{
    MP_Params p;
    // The operators take a non-const record, so they get a copy and the caller can reuse its own
    // for the next run.
    std::memcpy(&p, &record, sizeof p);
    Image in = src;
    // The fill value 7 shows whether a destination was written at all.
    Image out(src.size(), 7);
    EXPECT_EQ(op.fn(w, h, in.data(), out.data(), 0, 0, &p), expect) << op.name;
    EXPECT_EQ(in, src);
    return out;
}

// A smooth hill with noise on top: slopes in every direction.
Image Hill(int w, int h)
{
    Image img = Noise(w, h, 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Distance from a point at a third of the width and half the height, measured in image
            // widths.
            const float d = std::hypot(float(x - w / 3), float(y - h / 2)) / float(w);
            const float v = 50000.0f * std::exp(-4.0f * d * d);
            for (int c = 0; c < 3; ++c) {
                unsigned short& s = img[(size_t(y) * w + x) * 3 + c];
                // The three channels get 0.6, 0.7 and 0.8 of the hill. The largest possible sum is
                // 40000 + 3999, so the cast to 16 bits cannot overflow.
                s = static_cast<unsigned short>(v * (0.6f + 0.1f * float(c)) + float(s % 4000));
            }
        }
    return img;
}

class LightTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { MP_UI_Init(nullptr, 8, 800, 600); }
    void SetUp() override
    {
        MP_InitThreadCount(8);
        MP_UI_SetPanoramaMode(0);
    }
    // An ASSERT leaves a test at once, skipping any reset at its end, so the global settings are
    // put back here.
    void TearDown() override
    {
        MP_InitThreadCount(8);
        MP_UI_SetPanoramaMode(0);
        MP_SetLightFootprintForm(0);
    }
};

}  // namespace

TEST_F(LightTest, TunerFlatImageUnderAVerticalLight)
{
    // Slopes 0 and the light straight above: angle 1, gain 1 + e/2 with e = 0.501.
    const int w = 20, h = 15;
    const Image img = Flat(w, h, 10000, 10000, 10000);
    for (int method : {0, kTmLightKeepMethod}) {
        auto p = LightParams(kTuner, 0.1f, 5, method);
        // At this strength e is 0.501, so the gain is 1.2505 and 10000 becomes 12505.
        p->p[1][0] = 0.25f;
        p->p[2][0] = p->p[2][1] = 0.5f;
        const Image out = TmLightRunOp(kTmLightOps[kTuner], w, h, img, *p);
        for (unsigned short v : out)
            ASSERT_NEAR(v, 12505, 1) << method;
    }
    // The radius slider at 0 still gives r = 1.
    TmLightRunOp(kTmLightOps[kTuner], w, h, img, *LightParams(kTuner, 0.0f, 1));
    // The job record keeps the values of the last run, so the radius can be read after the
    // operator has returned.
    EXPECT_EQ(g_OperatorJob.kernelsize, 1);
}

TEST_F(LightTest, ReliefFlatImageUnderAVerticalLight)
{
    // "Farbtonung" 0: the shaded colour, S = table[65535] = 1 + e/2 = 1.563.
    const int w = 30, h = 20;
    const Image img = Flat(w, h, 16000, 16000, 16000);
    for (int method : {0, kTmLightKeepMethod}) {
        auto p = LightParams(kRelief, 0.5f, 25, method);
        // With the tint amount at 0 only the shading is left: 16000 * 1.563 = 25008.
        p->p[3][0] = 0.0f;
        p->p[4][0] = p->p[4][1] = 0.5f;
        const Image out = TmLightRunOp(kTmLightOps[kRelief], w, h, img, *p);
        for (unsigned short v : out)
            ASSERT_NEAR(v, 25008, 1) << method;
    }
}

TEST_F(LightTest, ReflectorBlackColourAndZeroOpacityKeepTheImage)
{
    const int w = 26, h = 18;
    const Image img = Hill(w, h);
    for (int method : {0, kTmLightKeepMethod}) {
        auto p = LightParams(kReflector, 0.0f, 25, method);
        p->p[1][2] = p->p[1][3] = p->p[1][4] = 0.0f;
        const Image out = TmLightRunOp(kTmLightOps[kReflector], w, h, img, *p);
        // The way to float and back truncates, so a value may come out one level lower but never
        // higher.
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_TRUE(out[i] == img[i] || out[i] + 1 == img[i]) << i;
    }
    // Opacity 0 % returns the source through the conversion for all three.
    for (Op op : {kTuner, kRelief, kReflector}) {
        auto p = LightParams(op, 0.2f, 10);
        p->p[kTmLightOps[op].layerRow][1] = 0.0f;
        const Image out = TmLightRunOp(kTmLightOps[op], w, h, img, *p);
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_TRUE(out[i] == img[i] || out[i] + 1 == img[i]) << kTmLightOps[op].name << " " << i;
        // The same record at full opacity must change the image; otherwise the check above would
        // prove nothing.
        EXPECT_NE(TmLightRunOp(kTmLightOps[op], w, h, img, *LightParams(op, 0.2f, 10)), img) << kTmLightOps[op].name;
    }
}

// Rows are cut at the top and bottom in both modes; columns are cut at the
// edges, or wrapped in panorama mode.
TEST_F(LightTest, RowsCutColumnsWrapInPanoramaMode)
{
    const int w = 40, h = 30;
    const Image flat = Flat(w, h, 20000, 20000, 20000);
    // Only the last column and the last row are bright. Each probe pixel below can reach one of
    // them only by wrapping.
    Image edges = flat;
    for (int y = 0; y < h; ++y)
        for (int c = 0; c < 3; ++c)
            edges[(size_t(y) * w + w - 1) * 3 + c] = 60000;
    for (int x = 0; x < w; ++x)
        for (int c = 0; c < 3; ++c)
            edges[(size_t(h - 1) * w + x) * 3 + c] = 60000;
    for (Op op : {kTuner, kRelief, kReflector}) {
        auto p = LightParams(op, 0.1f, 5);
        if (op == kRelief)
            p->p[2][0] = 0.0f;  // no smoothing, which wraps both axes
        // The footprint radius of 25 is scaled by 0.2.
        if (op == kReflector)
            p->previewscalingfactor = 0.2f;  // r = 5
        for (int panorama : {0, 1}) {
            MP_UI_SetPanoramaMode(panorama);
            const Image a = TmLightRunOp(kTmLightOps[op], w, h, flat, *p);
            const Image b = TmLightRunOp(kTmLightOps[op], w, h, edges, *p);
            // At radius 5 this pixel reaches the bright last column only if columns wrap past x =
            // 0.
            const size_t left = size_t(w) * 3;             // x = 0, y = 1
            // This pixel is 20 columns from the bright edge, out of reach. Wrapped rows would
            // bring in the bright last row, as y = 1 looks up to y = -4.
            const size_t mid = (size_t(w) + w / 2) * 3;    // x = w/2, y = 1
            EXPECT_EQ(a[mid], b[mid]) << kTmLightOps[op].name << " rows never wrap";
            if (panorama) {
                EXPECT_NE(a[left], b[left]) << kTmLightOps[op].name;
            } else {
                EXPECT_EQ(a[left], b[left]) << kTmLightOps[op].name;
            }
        }
    }
}

// An image narrower than the footprint wraps modulo its width: a pattern of
// width 4 gives what two copies side by side give.
TEST_F(LightTest, NarrowPanoramaWrapsModuloTheWidth)
{
    MP_UI_SetPanoramaMode(1);
    const int h = 9;
    // Only 4 pixels wide against a radius of 12, so the footprint passes round the image several
    // times; a single subtraction of the width would not be enough.
    const Image narrow = Noise(4, h, 8);
    Image wide(size_t(8) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 8; ++x)
            for (int c = 0; c < 3; ++c)
                wide[(size_t(y) * 8 + x) * 3 + c] = narrow[(size_t(y) * 4 + x % 4) * 3 + c];
    for (Op op : {kTuner, kRelief, kReflector}) {
        // 0.24 * 50 = 12, the same as the footprint.
        auto p = LightParams(op, 0.24f, 12);
        if (op == kRelief)
            p->p[2][0] = 0.0f;
        const Image a = TmLightRunOp(kTmLightOps[op], 4, h, narrow, *p);
        const Image b = TmLightRunOp(kTmLightOps[op], 8, h, wide, *p);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < 4; ++x)
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(a[(size_t(y) * 4 + x) * 3 + c], b[(size_t(y) * 8 + x) * 3 + c]) << kTmLightOps[op].name;
    }
}

// In a one-row image the row slope gy is 0: a light above or below the
// image gives the same result; with two rows it does not.
TEST_F(LightTest, OneRowImageHasNoRowSlope)
{
    const int w = 31;
    for (Op op : {kTuner, kRelief, kReflector}) {
        for (int h : {1, 2}) {
            Image img = Hill(w, h);
            // The second row is cut to a third of the first, which gives a strong slope between
            // the rows.
            for (int x = 0; x < w && h == 2; ++x)
                for (int c = 0; c < 3; ++c)
                    img[(size_t(w) + x) * 3 + c] = static_cast<unsigned short>(img[size_t(x) * 3 + c] / 3);
            Image results[2];
            for (int k = 0; k < 2; ++k) {
                auto p = LightParams(op, 0.1f, op == kReflector ? 25 : 5);
                // The row of the light position differs per operator: 2 for the tuner, 4 for
                // relief and 0 for the reflector.
                const int row = op == kTuner ? 2 : (op == kRelief ? 4 : 0);
                p->p[row][0] = 0.5f;
                // 0.9 and 0.1 are mirrored about the neutral 0.5, so the light tilts equally far
                // up or down while the column direction stays neutral.
                p->p[row][1] = k == 0 ? 0.9f : 0.1f;
                if (op == kRelief)
                    p->p[3][0] = 0.0f;
                results[k] = TmLightRunOp(kTmLightOps[op], w, h, img, *p);
            }
            if (h == 1)
                EXPECT_EQ(results[0], results[1]) << kTmLightOps[op].name;
            else
                EXPECT_NE(results[0], results[1]) << kTmLightOps[op].name;
        }
    }
}

// Footprint rows of an even radius are r + 1 wide: every offset they reach
// has its weight, so stale tables (NaN) make no difference.
TEST_F(LightTest, EvenRadiusReadsOnlyFilledWeights)
{
    const int w = 37, h = 29;
    const Image img = Hill(w, h);
    for (Op op : {kTuner, kRelief, kReflector})
        for (int method : {0, kTmLightKeepMethod}) {
            auto p = LightParams(op, 0.2f, op == kReflector ? 25 : 10, method);
            if (op == kReflector)
                p->unit_kernel_multiplier = 0.4f;  // r = 10 against a footprint of 25
            // The case under test needs an odd row width together with an even radius of 10; this
            // stops the test if the record does not provide it.
            ASSERT_EQ(p->lx[MP_MAX_KERNEL_HEIGHT] % 2, 1);
            std::fill(std::begin(g_afKernelWeight), std::end(g_afKernelWeight), 0.0f);
            std::fill(std::begin(g_afKernelWeightAbs), std::end(g_afKernelWeightAbs), 0.0f);
            const Image fresh = TmLightRunOp(kTmLightOps[op], w, h, img, *p);
            // One unfilled weight in a sum would turn it into NaN, even when multiplied by zero,
            // so the picture would no longer match the run that started from zeros.
            std::fill(std::begin(g_afKernelWeight), std::end(g_afKernelWeight),
                      std::numeric_limits<float>::quiet_NaN());
            std::fill(std::begin(g_afKernelWeightAbs), std::end(g_afKernelWeightAbs),
                      std::numeric_limits<float>::quiet_NaN());
            EXPECT_EQ(TmLightRunOp(kTmLightOps[op], w, h, img, *p), fresh) << kTmLightOps[op].name;
        }
}

TEST_F(LightTest, InPlaceAndThreadCounts)
{
    const int w = 41, h = 150;
    const Image img = Hill(w, h);
    for (Op op : {kTuner, kRelief, kReflector})
        for (int panorama : {0, 1})
            for (int method : {0, kTmLightKeepMethod}) {
                // Both forms of the footprint sums.
                MP_SetLightFootprintForm(method == 0 ? 1 : 2);
                MP_UI_SetPanoramaMode(panorama);
                auto p = LightParams(op, 0.14f, op == kReflector ? 25 : 7, method);
                // The thread loop below leaves the count at 3, so the reference run sets it back
                // to 8.
                MP_InitThreadCount(8);
                const Image ref = TmLightRunOp(kTmLightOps[op], w, h, img, *p);
                Image one = img;
                MP_Params q;
                std::memcpy(&q, p.get(), sizeof q);
                // Called directly because TmLightRunOp always uses separate buffers.
                ASSERT_EQ(kTmLightOps[op].fn(w, h, one.data(), one.data(), 0, 0, &q), 0);
                EXPECT_EQ(one, ref) << kTmLightOps[op].name;
                for (int threads : {1, 3}) {
                    MP_InitThreadCount(threads);
                    EXPECT_EQ(TmLightRunOp(kTmLightOps[op], w, h, img, *p), ref) << kTmLightOps[op].name << " " << threads;
                }
            }
}

// The running-sum footprint (O(r) per pixel) equals the sample-by-sample
// one within float rounding, at the borders too, with a radius that differs
// from the footprint's.
TEST_F(LightTest, SummedFootprintEqualsTheDirectOne)
{
    const int w = 83, h = 71;
    const Image img = Hill(w, h);
    struct Case { Op op; float p0; int footprint; };
    // In most rows p0 * 50 equals the footprint; 0.5 gives 25 against a footprint of 24, which
    // covers a radius beyond it.
    const Case cases[] = {{kTuner, 0.1f, 5},   {kTuner, 0.2f, 10},   {kTuner, 0.5f, 24},  {kRelief, 0.1f, 5},
                          {kRelief, 0.36f, 18}, {kReflector, 0.0f, 25}, {kReflector, 0.0f, 12}};
    for (const Case& c : cases)
        for (int method : {0, kTmLightKeepMethod}) {
            auto p = LightParams(c.op, c.p0, c.footprint, method);
            MP_SetLightFootprintForm(1);
            const Image direct = TmLightRunOp(kTmLightOps[c.op], w, h, img, *p);
            MP_SetLightFootprintForm(2);
            const Image summed = TmLightRunOp(kTmLightOps[c.op], w, h, img, *p);
            // Back to the default form, the same value TearDown sets.
            MP_SetLightFootprintForm(0);
            int worst = 0, differ = 0;
            for (size_t i = 0; i < img.size(); ++i) {
                worst = std::max(worst, std::abs(int(direct[i]) - int(summed[i])));
                // Counts changed samples against the source. Without it both forms could return
                // the image as it was and still agree.
                differ += direct[i] != img[i];
            }
            // The two forms add in a different order, so float rounding may move a sample by up to
            // two levels.
            EXPECT_LE(worst, 2) << kTmLightOps[c.op].name << " " << c.footprint;
            EXPECT_GT(differ, int(img.size() / 2)) << kTmLightOps[c.op].name;
        }
}

TEST_F(LightTest, MemoryThatCannotBeHadLeavesTheDestination)
{
    Image img = Noise(8, 8, 1);
    const Image before = img;
    for (Op op : {kTuner, kRelief, kReflector}) {
        auto p = LightParams(op, 0.1f, 5);
        // The stated size is 2^40 pixels, about 6 TiB at 6 bytes each, while the buffer holds 64.
        // The operator therefore has to give up before it reads or writes a single pixel.
        EXPECT_EQ(kTmLightOps[op].fn(1 << 20, 1 << 20, img.data(), img.data(), 0, 0, p.get()), -1) << kTmLightOps[op].name;
        EXPECT_EQ(img, before);
    }
}

}  // namespace tm_light_test
