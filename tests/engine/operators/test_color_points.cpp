// Exposure re-mapping, black and white points and colour space conversion.
#include "engine/operators/color/mp_color.h"
#include "engine/operators/frame/mp_frame.h"

#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"
#include "tests/engine/fusion/fusion_test_util.h"
#include "tests/engine/operators/color_test_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace color_points_test {

namespace {

using colortest::Image;
using colortest::Params;
using colortest::RunInPlace;
using colortest::RunOp;

// One pixel per value, grey.
Image GreyRow(const std::vector<unsigned short>& values)
{
    Image img;
    // The three equal samples sit side by side, so pixel i starts at index 3 * i. Later checks
    // such as out[12] for the fifth grey value rely on this layout.
    for (unsigned short v : values)
        img.insert(img.end(), {v, v, v});
    return img;
}

class ColorPoints : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { MP_UI_Init(nullptr, 8, 800, 600); }
    void SetUp() override { MP_InitThreadCount(8); }
    // The allocation failure point, the abort flag and the thread count outlive a single test.
    // Resetting them here rather than in the test bodies also covers a body that a fatal ASSERT
    // leaves early.
    void TearDown() override
    {
        MP_SetAllocFailAt(0);
        MP_UI_SetCalcAbort(0);
        MP_InitThreadCount(8);
    }
};

}  // namespace

// ---- Re-exposure --------------------------------------------------------------------------

TEST_F(ColorPoints, ReExposureMapsEveryChannelThroughThePowerCurve)
{
    struct SCase
    {
        float p0, p1;
        std::vector<unsigned short> in, out;
    };
    // The expected values follow x to a fixed power on the 0..1 scale, so black and white stay
    // put. From 0.5 to 0.75, 16384 (about 0.25) becomes 25250 (about 0.385), an exponent near
    // 0.688. From 0.75 to 0.25 the exponent is near 1.943 and the picture darkens.
    const SCase cases[] = {
        {0.5f, 0.75f, {0, 1000, 16384, 32768, 65535}, {0, 3687, 25250, 40679, 65535}},
        {0.75f, 0.25f, {0, 1000, 16384, 32768, 65535}, {0, 19, 4434, 17048, 65535}},
    };
    for (const SCase& c : cases) {
        auto p = Params();
        p->p[0][0] = c.p0;
        p->p[1][0] = c.p1;
        // Channels differ: each goes through the table on its own.
        Image src, want;
        for (size_t i = 0; i < c.in.size(); ++i) {
            // Rotating the list gives the pixel three unlike channels. For i = 0 the first case
            // builds (0, 1000, 16384) and expects (0, 3687, 25250), so a mix-up between channels
            // shows as a large error.
            const size_t j = (i + 1) % c.in.size(), k = (i + 2) % c.in.size();
            src.insert(src.end(), {c.in[i], c.in[j], c.in[k]});
            want.insert(want.end(), {c.out[i], c.out[j], c.out[k]});
        }
        const Image out = RunOp("MP_calcPixelReExposePicture", src, int(c.in.size()), 1, p.get());
        for (size_t i = 0; i < out.size(); ++i)
            EXPECT_NEAR(out[i], want[i], 1) << c.p0 << " -> " << c.p1 << " value " << src[i];
        // Black has to stay exactly 0. The tolerance of 1 in the loop above would let a lifted
        // black through.
        EXPECT_EQ(out[0 * 3], 0);
    }
}

TEST_F(ColorPoints, ReExposureAtTheSameSettingIsTheIdentityAndNeedsItsTable)
{
    const int w = 40, h = 9;
    const Image src = fusiontest::Noise(w, h, 3);
    auto p = Params();
    for (float v : {0.0f, 0.5f, 1.0f}) {
        p->p[0][0] = p->p[1][0] = v;
        const Image out = RunOp("MP_calcPixelReExposePicture", src, w, h, p.get());
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_NEAR(out[i], src[i], 1) << v;
    }
    // The loop left p[0][0] at 1.0, so the settings now differ and the call has a real mapping to
    // do. With its allocation failing it has to report -1, and the output must still hold the
    // filler value 7.
    p->p[1][0] = 0.8f;
    MP_SetAllocFailAt(1);
    const Image untouched = RunOp("MP_calcPixelReExposePicture", src, w, h, p.get(), -1);
    EXPECT_EQ(untouched, Image(src.size(), 7));
}

// ---- Synthetic exposure -------------------------------------------------------------------

TEST_F(ColorPoints, SyntheticExposureLiftsAndDropsByLuminance)
{
    struct SCase
    {
        float v;
        unsigned short in, out;
    };
    // Black is lifted by (v - 0.5) of full scale with the fraction dropped: 0.75 gives 0.25 *
    // 65535 = 16383.75, stored as 16383. At 0.0, white loses one eighth: 0.875 * 65535 is about
    // 57343.
    const SCase cases[] = {
        {1.0f, 0, 32767},
        {0.75f, 0, 16383},
        {0.0f, 65535, 57343},
    };
    for (const SCase& c : cases) {
        auto p = Params();
        p->p[0][0] = c.v;
        const Image out = RunOp("MP_calcPixelSyntheticExposePicture", GreyRow({c.in}), 1, 1, p.get());
        EXPECT_EQ(out, GreyRow({c.out})) << c.v;
    }
    // 0.5: the identity up to the unit round trip.
    const int w = 33, h = 7;
    const Image src = fusiontest::Noise(w, h, 4);
    auto p = Params();
    p->p[0][0] = 0.5f;
    const Image out = RunOp("MP_calcPixelSyntheticExposePicture", src, w, h, p.get());
    // The expectation repeats the conversion to 0..1 and back instead of using src[i], because
    // that trip need not return the same integer. The comparison can then be exact.
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], MP_UnitStore(float(src[i]) * MP_INV65535));
}

// ---- Black and white points ---------------------------------------------------------------

TEST_F(ColorPoints, StretchMapsTheLevelsOntoTheFullRange)
{
    auto p = Params();
    p->lummin = 0.25f;
    p->lummax = 0.75f;
    // The values lie below, just inside and above the levels 0.25 and 0.75. For 20000 the result
    // is (0.30518 - 0.25) / 0.5 * 65535, about 7232. 16384 lies so close above the black level
    // that it still lands on 0, and 60000 is clamped to 65535.
    const Image src = GreyRow({0, 16384, 20000, 49151, 60000, 65535});
    const Image out = RunOp("MP_calcPixelbwpoint", src, 6, 1, p.get());
    const Image want = GreyRow({0, 0, 7232, 65534, 65535, 65535});
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_NEAR(out[i], want[i], 1) << src[i];
    EXPECT_EQ(out[3], 0);
    EXPECT_EQ(out[12], 65535);
    // The automatic point reads the same levels; the half point takes the mean.
    p->p[0][1] = 100.0f;
    EXPECT_EQ(RunOp("MP_calcPixelautomaticbwpoint", src, 6, 1, p.get()), out);
    Image half(src.size());
    // The temporary copy lives until the end of the full statement, so its pointer stays valid for
    // the whole call, and src remains unchanged for the comparison below.
    ASSERT_EQ(MP_calcHalfBWPoint(6, 1, Image(src).data(), half.data(), 6, 6, p.get()), 0);
    // The mean is rounded down: an output of 7232 for the input 20000 gives (7232 + 20000) >> 1 =
    // 13616. The sum is formed as int, so two 16-bit samples cannot overflow it.
    for (size_t i = 0; i < half.size(); ++i)
        EXPECT_EQ(half[i], (out[i] + src[i]) >> 1) << src[i];
}

TEST_F(ColorPoints, LevelsThatDoNotRiseCopyExactly)
{
    const int w = 29, h = 11;
    const Image src = fusiontest::Noise(w, h, 5);
    // 0.3 makes the range between the levels zero, which cannot be divided by, and 0.2 makes it
    // negative. In both cases the samples must come back bit for bit, without even the rounding of
    // a trip through 0..1.
    for (float hi : {0.3f, 0.2f}) {
        auto p = Params();
        p->lummin = 0.3f;
        p->lummax = hi;
        p->p[0][1] = 100.0f;
        EXPECT_EQ(RunOp("MP_calcPixelbwpoint", src, w, h, p.get()), src) << hi;
        EXPECT_EQ(RunOp("MP_calcPixelautomaticbwpoint", src, w, h, p.get()), src) << hi;
        Image half(src.size());
        ASSERT_EQ(MP_calcHalfBWPoint(w, h, Image(src).data(), half.data(), 6, 6, p.get()), 0);
        EXPECT_EQ(half, src);
    }
}

TEST_F(ColorPoints, ManualPointsUseTheirSlidersAndKeepTheCallersLevels)
{
    const Image src = GreyRow({0, 10000, 30000, 50000, 65535});
    auto p = Params();
    p->lummin = 0.1f;
    p->lummax = 0.6f;
    // The black slider is scaled by 0.499 and the white one by 0.499 with 0.501 added. For sliders
    // in 0..1, black ends at 0.499 at most and white starts at 0.501, so the two levels cannot
    // meet or cross.
    p->p[0][0] = 0.5f;  // black 0.2495
    p->p[1][0] = 0.5f;  // white 0.7505
    p->p[2][1] = 100.0f;
    const Image manual = RunOp("MP_calcPixelmanualbwpoint", src, 5, 1, p.get());
    // The levels used for this run come from the sliders, so lummin and lummax must read as the
    // caller set them once the call returns.
    EXPECT_FLOAT_EQ(p->lummin, 0.1f);
    EXPECT_FLOAT_EQ(p->lummax, 0.6f);
    // A second parameter set carries the levels worked out by hand. The match is exact, so the
    // sums here have to give the same floats as the operator's own.
    auto q = Params();
    q->lummin = 0.5f * 0.499f;
    q->lummax = 0.5f * 0.499f + 0.501f;
    EXPECT_EQ(manual, RunOp("MP_calcPixelbwpoint", src, 5, 1, q.get()));

    // RGB point: red as the manual point, green and blue untouched at their defaults.
    auto r = Params();
    r->lummin = 0.1f;
    r->lummax = 0.6f;
    r->p[0][0] = 0.5f;
    r->p[1][0] = 0.5f;
    // Rows 3 and 5 are the white sliders of green and blue. Their black sliders, rows 2 and 4,
    // keep what Params() provides, which has to mean a black level of 0 for the identity check
    // below.
    r->p[3][0] = r->p[5][0] = 1.0f;
    r->p[6][1] = 100.0f;
    const Image rgb = RunOp("MP_calcPixelManualRGBpoint", src, 5, 1, r.get());
    EXPECT_FLOAT_EQ(r->lummin, 0.1f);
    EXPECT_FLOAT_EQ(r->lummax, 0.6f);
    auto id = Params();
    id->lummin = 0.0f;
    id->lummax = 1.0f;
    // Green and blue are compared with a stretch over 0..1 instead of with src, since they pass
    // through the same arithmetic and may pick up its rounding.
    const Image identity = RunOp("MP_calcPixelbwpoint", src, 5, 1, id.get());
    for (size_t i = 0; i < src.size(); i += 3) {
        EXPECT_EQ(rgb[i], manual[i]);
        EXPECT_EQ(rgb[i + 1], identity[i + 1]);
        EXPECT_EQ(rgb[i + 2], identity[i + 2]);
    }
}

TEST_F(ColorPoints, PointsWithoutScratchWriteNothingAndFail)
{
    const Image src = GreyRow({100, 30000, 60000});
    for (const char* name : {"MP_calcPixelmanualbwpoint", "MP_calcPixelautomaticbwpoint", "MP_calcPixelManualRGBpoint",
                             "MP_calcPixelbwpoint"}) {
        auto p = Params();
        p->lummin = 0.2f;
        p->lummax = 0.7f;
        // The failure is armed again for each operator, right before its run, and cleared before
        // the next parameter set is built.
        MP_SetAllocFailAt(1);
        EXPECT_EQ(RunOp(name, src, 3, 1, p.get(), -1), Image(src.size(), 7)) << name;
        MP_SetAllocFailAt(0);
    }
    auto p = Params();
    // This function is called directly, so the test fills the buffer with 7 itself and checks the
    // return value on its own.
    Image out(src.size(), 7);
    MP_SetAllocFailAt(1);
    EXPECT_EQ(MP_calcHalfBWPoint(3, 1, Image(src).data(), out.data(), 6, 6, p.get()), -1);
    EXPECT_EQ(out, Image(src.size(), 7));
}

TEST_F(ColorPoints, PointBlendChainOpacityAndShapes)
{
    const int w = 31, h = 17;
    const Image src = fusiontest::Noise(w, h, 6);
    auto p = Params();
    p->lummin = 0.2f;
    p->lummax = 0.8f;
    p->p[0][1] = 100.0f;
    const Image plain = RunOp("MP_calcPixelautomaticbwpoint", src, w, h, p.get());
    // Opacity 0: the input round trip everywhere.
    p->p[0][1] = 0.0f;
    const Image none = RunOp("MP_calcPixelautomaticbwpoint", src, w, h, p.get());
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_EQ(none[i], MP_UnitStore(float(src[i]) * MP_INV65535));
    // Opacity 50 %: between input and full effect.
    p->p[0][1] = 50.0f;
    const Image halfway = RunOp("MP_calcPixelautomaticbwpoint", src, w, h, p.get());
    int between = 0;
    for (size_t i = 0; i < src.size(); ++i) {
        // The stretch darkens some samples and brightens others, so either picture can supply the
        // lower bound. The extra 1 on both sides allows for rounding.
        const int lo = std::min<int>(src[i], plain[i]) - 1, hi = std::max<int>(src[i], plain[i]) + 1;
        ASSERT_TRUE(halfway[i] >= lo && halfway[i] <= hi) << i;
        between += halfway[i] != plain[i];
    }
    // The bounds alone would also accept an operator that ignores opacity and returns the full
    // effect. Requiring more than half of the samples to differ from it rules that out.
    EXPECT_GT(between, int(src.size()) / 2);
    // A centre shape: corners keep the input.
    p->p[0][1] = 100.0f;
    const float set[8] = {1, 0.3f, 0.3f, 1, 0.5f, 1, 0.5f, 0.5f};
    std::memcpy(&p->p[1][0], set, sizeof set);
    const Image shaped = RunOp("MP_calcPixelautomaticbwpoint", src, w, h, p.get());
    EXPECT_EQ(shaped[0], MP_UnitStore(float(src[0]) * MP_INV65535));
    // For 31 x 17 this is pixel 8 * 31 + 15 = 263, so the sample index is 789. There the shape
    // must let the full effect through, within rounding.
    const size_t centre = (size_t(h / 2) * w + w / 2) * 3;
    EXPECT_NEAR(shaped[centre], plain[centre], 1);
}

// ---- Colour space conversion --------------------------------------------------------------

namespace {

void SetMatrix(MP_Params* p, int row, const float m[9])
{
    // The nine values are stored row by row from column 0, and each matrix row yields one output
    // channel. The diff case below depends on this: its first row 1, -1, 0 makes red equal to red
    // minus green.
    std::memcpy(&p->p[row][0], m, 9 * sizeof(float));
}

}  // namespace

TEST_F(ColorPoints, ColorSpaceConversionInFixedPoint)
{
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const float swap[9] = {0, 0, 1, 0, 1, 0, 1, 0, 0};
    const float diff[9] = {1, -1, 0, 0, 1, 0, 0, 0, 1};
    const float eight[9] = {8, 0, 0, 0, 8, 0, 0, 0, 8};
    struct SCase
    {
        const float* a;
        const float* b;
        Image in, out;
    };
    // Results are clamped at both ends. With diff, 1000 - 3000 becomes 0 while 5000 - 3000 gives
    // 2000. Two factors of 8 turn 1000 into 64000, and 65535 * 64 saturates at 65535.
    const SCase cases[] = {
        {identity, identity, {1000, 3000, 500, 65535, 0, 1}, {1000, 3000, 500, 65535, 0, 1}},
        {identity, swap, {1000, 3000, 500, 65535, 0, 1}, {500, 3000, 1000, 1, 0, 65535}},
        {identity, diff, {1000, 3000, 500, 5000, 3000, 7}, {0, 3000, 500, 2000, 3000, 7}},
        {eight, eight, {1000, 1000, 1000, 65535, 65535, 65535}, {64000, 64000, 64000, 65535, 65535, 65535}},
    };
    for (const SCase& c : cases) {
        auto p = Params();
        SetMatrix(p.get(), 3, c.a);
        SetMatrix(p.get(), 4, c.b);
        EXPECT_EQ(RunOp("MP_calcPixelColorSpaceConversion", c.in, 2, 1, p.get()), c.out);
        // The swap case makes this check sharp: if red were overwritten before blue had read it,
        // (1000, 3000, 500) would give (500, 3000, 500) instead of (500, 3000, 1000).
        EXPECT_EQ(RunInPlace("MP_calcPixelColorSpaceConversion", c.in, 2, 1, p.get()), c.out);
    }
}

// ---- Frame behaviour shared by the drivers ------------------------------------------------

TEST_F(ColorPoints, ThreadCountsAndInPlaceGiveTheSameBytesAndAbortWritesNothing)
{
    const float srgbToXyz[9] = {0.4360747f, 0.3850649f, 0.1430804f, 0.2225045f, 0.7168786f,
                                0.0606169f, 0.0139322f, 0.0971045f, 0.7141733f};
    // This matrix is nearly the inverse of the one above, so the converted picture stays close to
    // its source. That it differs at all, as checked further down, comes from rounding and
    // clamping.
    const float xyzToSrgb[9] = {3.133856f, -1.6168667f, -0.4906146f, -0.9787684f, 1.9161415f,
                                0.033454f, 0.0719453f, -0.2289914f, 1.4052427f};
    const char* names[] = {"MP_calcPixelReExposePicture", "MP_calcPixelSyntheticExposePicture",
                           "MP_calcPixelbwpoint", "MP_calcPixelmanualbwpoint", "MP_calcPixelautomaticbwpoint",
                           "MP_calcPixelManualRGBpoint", "MP_calcPixelColorSpaceConversion"};
    // One row is fewer than the threads available, 63 rows do not divide evenly by 8, and 385
    // divide evenly by neither 3 nor 8.
    for (int h : {1, 63, 385}) {
        const int w = 23;
        const Image src = fusiontest::Noise(w, h, uint32_t(h));
        for (const char* name : names) {
            auto p = Params();
            p->p[0][0] = 0.3f;
            p->p[1][0] = 0.8f;
            p->p[2][0] = 0.2f;
            p->p[3][0] = 0.9f;
            p->p[4][0] = 0.1f;
            p->p[5][0] = 0.7f;
            p->p[2][1] = p->p[6][1] = 100.0f;
            p->p[0][1] = 70.0f;  // automatic point at 70 %: the full worker
            p->lummin = 0.15f;
            p->lummax = 0.85f;
            // The matrices overwrite the sliders in rows 3 and 4, which the RGB point also reads,
            // so they are set for this operator alone.
            if (std::strcmp(name, "MP_calcPixelColorSpaceConversion") == 0) {
                SetMatrix(p.get(), 3, srgbToXyz);
                SetMatrix(p.get(), 4, xyzToSrgb);
            }
            MP_InitThreadCount(1);
            const Image one = RunOp(name, src, w, h, p.get());
            // An operator that merely copied its input would pass the thread and in-place
            // comparisons, so the single-thread reference must first prove to be changed.
            EXPECT_NE(one, src) << name;
            for (int threads : {3, 8}) {
                MP_InitThreadCount(threads);
                EXPECT_EQ(RunOp(name, src, w, h, p.get()), one) << name << " threads " << threads << " h " << h;
            }
            EXPECT_EQ(RunInPlace(name, src, w, h, p.get()), one) << name << " h " << h;
            // With the flag raised, the run must report MP_CALCABORTED and leave the filler 7 in
            // place. It is lowered straight afterwards, as the next operator's reference run would
            // otherwise abort too.
            MP_UI_SetCalcAbort(1);
            EXPECT_EQ(RunOp(name, src, w, h, p.get(), MP_CALCABORTED), Image(src.size(), 7)) << name;
            MP_UI_SetCalcAbort(0);
        }
    }
}

}  // namespace color_points_test
