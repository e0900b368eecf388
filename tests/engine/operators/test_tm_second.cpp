/*
 * Runs the second-stage tone operators through shared checks and then pins down single ones. A
 * table gives the operators' parameter rows and settings, from which OpRecord builds a record for
 * the common test of blending, masking, thread counts and failing allocations. The later tests
 * compare an operator with a chain of simpler operators, or with values worked out by hand. Where
 * a step cannot be seen in the image, the number of allocations returned by AllocationSweep shows
 * whether or how often it ran.
 */
#include "engine/operators/tonemapping/mp_tm_second.h"

#include "tests/engine/operators/tm_second_test_util.h"

#include <cmath>
#include <vector>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace tm_second_test {

namespace {

using optest::Image;
using tmtest::Record;
using tmtest::Apply;

class TMSecond : public optest::OperatorTest
{
};

struct TmSecondOp
{
    const char* name;
    MP_KernelDriverFn* fn;
    // Column 0 of this row takes the blend method, column 1 the opacity in percent.
    int layerRow;
    // Row that receives the shape; throughout the table it directly follows the layer row.
    int geometryRow;
    // Value i goes to row i, column 0. A list must not be longer than layerRow, or it would
    // overwrite the layer settings.
    std::vector<float> sliders;
};

// Every second-stage operator at settings that change the image.
const TmSecondOp kTmSecondOps[] = {
    {"WeighedBW", MP_calcPixelWeighedBW, 1, 2, {0.3f}},
    {"HalfWeighedBW", MP_calcPixelHalfWeighedBW, 1, 2, {0.3f}},
    {"HistogramEqualize", MP_calcPixelHistogramEqualize, 1, 2, {0.7f}},
    {"DynamicLuminance", MP_calcPixelDynamicLuminance, 2, 3, {0.8f, 0.3f}},
    {"DoubleDynamicLuminance", MP_calcPixelDoubleDynamicLuminance, 2, 3, {0.2f, 0.6f}},
    {"Polfilter", MP_calcPixelPolfilter, 3, 4, {0.5f, 0.75f, 0.75f}},
    {"Pastell", MP_calcPixelPastell, 3, 4, {0.75f, 0.5f, 0.5f}},
    {"ReduceFog", MP_calcPixelReduceFog, 1, 2, {0.6f}},
    {"FlattenLuminance", MP_calcPixelFlattenLuminance, 4, 5, {0.75f, 0.2f, 0.3f}},
    {"BWcorrection", MP_calcPixelBWcorrection, 8, 9, {0.7f, 0.3f, 0.6f, 0.5f, 0.4f, 0.5f, 0.6f, 0.3f}},
    {"ToneCalibrate", MP_calcPixelToneCalibrate, 7, 8, {0.7f, 0.4f, 0.6f, 0.55f, 0.5f, 0.0f}},
    {"AutoRGBTransform", MP_calcPixelAutoRGBTransform, 2, 3, {0.15f, 0.5f}},
};

MP_Params OpRecord(const TmSecondOp& op)
{
    MP_Params p = Record(op.layerRow, 0.0f);
    // Footprints of the local contrast steps at a small radius.
    p.previewscalingfactor = 0.02f;
    // Called after the scaling factor is set, as the record goes in with it.
    MP_calcKernelWidths(10, &p);
    for (size_t i = 0; i < op.sliders.size(); ++i)
        p.p[i][0] = op.sliders[i];
    // This operator also reads a colour from columns 2 to 4 of row 3, which the slider list cannot
    // reach.
    if (op.fn == MP_calcPixelFlattenLuminance)
        p.p[3][2] = p.p[3][3] = p.p[3][4] = 0.15f;
    // Likewise a colour in row 6, here with three different channels so that mixing them up would
    // show.
    if (op.fn == MP_calcPixelToneCalibrate) {
        p.p[6][2] = 0.3f;
        p.p[6][3] = 0.5f;
        p.p[6][4] = 0.7f;
    }
    return p;
}

TEST_F(TMSecond, EveryOperatorChangesTheImageAlikeOnAnyThreadCountAndFailsCleanly)
{
    const int w = 37, h = 23;
    const Image src = fusiontest::Noise(w, h, 21);
    for (const TmSecondOp& op : kTmSecondOps) {
        MP_Params p = OpRecord(op);
        Image out;
        ASSERT_EQ(Apply(op.fn, w, h, src, p, out), MP_SUCCESS) << op.name;
        EXPECT_NE(out, src) << op.name;
        tmtest::ExpectThreadIndependent(op.name, op.fn, w, h, src, p);
        // Second round: the general blend at 60 percent, confined to the centre shape.
        p.p[op.layerRow][0] = float(optest::kKeepMethod);
        p.p[op.layerRow][1] = 60.0f;
        optest::AddCentreShape(&p, op.geometryRow);
        tmtest::ExpectThreadIndependent(op.name, op.fn, w, h, src, p);
        ASSERT_EQ(Apply(op.fn, w, h, src, p, out), MP_SUCCESS) << op.name;
        // Outside the shape just the float round trip of the blend may touch the source.
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(optest::At(out, w, 0, 0, c), optest::RoundTrip(optest::At(src, w, 0, 0, c))) << op.name;
        tmtest::AllocationSweep(op.name, op.fn, w, h, src, p);
    }
}

// The glow zooms its blurred copy in place through the rotation operator.
TEST_F(TMSecond, VelvetGlowZoomsThroughTheRotationStep)
{
    const int w = 16, h = 12;
    const Image src = fusiontest::Noise(w, h, 1);
    MP_Params p = Record(5, 0.0f);
    p.p[0][0] = 0.5f;
    p.p[2][0] = 0.8f;
    p.p[4][0] = 0.4f;
    p.p[4][1] = 0.6f;
    Image out;
    EXPECT_EQ(Apply(MP_calcPixelVelvetGaussSmooth, w, h, src, p, out), MP_SUCCESS);
    EXPECT_NE(out, src);
    tmtest::ExpectThreadIndependent("VelvetGaussSmooth", MP_calcPixelVelvetGaussSmooth, w, h, src, p);
    // Another zoom is another glow.
    MP_Params q = p;
    // Only this slider differs from p, so a changed image must come from it.
    q.p[2][0] = 0.1f;
    Image other;
    EXPECT_EQ(Apply(MP_calcPixelVelvetGaussSmooth, w, h, src, q, other), MP_SUCCESS);
    EXPECT_NE(other, out);
    EXPECT_GT(tmtest::AllocationSweep("VelvetGaussSmooth", MP_calcPixelVelvetGaussSmooth, w, h, src, p), 0);
}

TEST_F(TMSecond, WeighedPointsOfFlatAndBlackImages)
{
    const int w = 13, h = 9;
    for (int v : {1, 300, 40000, 65535}) {
        MP_Params p = Record(1);
        Image in = optest::Grey(w, h, static_cast<unsigned short>(v)), out(in.size(), 7);
        // Called directly and not through Apply, because the levels written back into the record
        // are read afterwards.
        ASSERT_EQ(MP_calcPixelWeighedBW(w, h, in.data(), out.data(), 6, 6, &p), MP_SUCCESS);
        // A flat image has one level, so black is put one step below it: 300 gives 299 and 300.
        // The two points stay apart and the level itself maps to full white.
        EXPECT_FLOAT_EQ(p.lummin, float(v - 1) / 65535.0f) << v;
        EXPECT_FLOAT_EQ(p.lummax, float(v) / 65535.0f) << v;
        EXPECT_EQ(out, Image(in.size(), 65535)) << v;
    }
    // An all-black image has no step below it. Both points become 0 and the image passes through
    // unchanged.
    MP_Params p = Record(1);
    // Values other than 0 beforehand, so that the zeros below prove the record was written.
    p.lummin = 0.3f;
    p.lummax = 0.7f;
    Image in = optest::Grey(w, h, 0), out(in.size(), 7);
    ASSERT_EQ(MP_calcPixelWeighedBW(w, h, in.data(), out.data(), 6, 6, &p), MP_SUCCESS);
    EXPECT_EQ(p.lummin, 0.0f);
    EXPECT_EQ(p.lummax, 0.0f);
    EXPECT_EQ(out, in);
}

TEST_F(TMSecond, SpreadZeroStillClipsTheOuterShares)
{
    // 60000 values: one at 100, one at 200, four at 300 (0.005 % are 3
    // values), two at 60000 (above 99.99875 %), the rest at 30000.
    const int w = 200, h = 100;
    Image img = optest::Grey(w, h, 30000);
    img[0] = 100;
    img[1] = 200;
    img[2] = img[3] = img[4] = img[5] = 300;
    img[img.size() - 1] = img[img.size() - 2] = 60000;
    // Start values outside the valid range reveal a level that was never set.
    float black = -1.0f, white = -1.0f;
    ASSERT_EQ(MP_TMWeighedLevels(w, h, img.data(), 0.0f, &black, &white), MP_SUCCESS);
    // Counting up gives 1 value at 100, 2 at 200 and 6 at 300, so the share of 3 is reached at 300
    // and black lies one step below. For white, 59998 values lie under 60000, short of the
    // 59999.25 needed, so 60000 itself is taken.
    EXPECT_FLOAT_EQ(black, 299.0f / 65535.0f);
    EXPECT_FLOAT_EQ(white, 60000.0f / 65535.0f);
    // Spread 1: a quarter of the values count as black.
    ASSERT_EQ(MP_TMWeighedLevels(w, h, img.data(), 1.0f, &black, &white), MP_SUCCESS);
    // A quarter is 15000 values, reached within the large block at 30000; white falls into the
    // same block.
    EXPECT_FLOAT_EQ(black, 29999.0f / 65535.0f);
    EXPECT_FLOAT_EQ(white, 30000.0f / 65535.0f);
}

TEST_F(TMSecond, LayerMethodsTakeTheGeneralBlendAndPlainOpacityTheFastOne)
{
    const int w = 23, h = 17;
    const Image src = fusiontest::Noise(w, h, 13);
    MP_Params p = Record(1);
    p.p[0][0] = 0.4f;
    Image E;
    // E is the operator's unblended result, from which both expected blends are computed.
    ASSERT_EQ(Apply(MP_calcPixelWeighedBW, w, h, src, p, E), MP_SUCCESS);
    Image general, fast;
    p.p[1][0] = float(optest::kKeepMethod);
    ASSERT_EQ(Apply(MP_calcPixelWeighedBW, w, h, src, p, general), MP_SUCCESS);
    // At full opacity the general path adds nothing but its conversion to float and back.
    EXPECT_EQ(general, optest::RoundTrip(E));
    p.p[1][1] = 50.0f;
    ASSERT_EQ(Apply(MP_calcPixelWeighedBW, w, h, src, p, general), MP_SUCCESS);
    p.p[1][0] = 0.0f;
    ASSERT_EQ(Apply(MP_calcPixelWeighedBW, w, h, src, p, fast), MP_SUCCESS);
    for (size_t i = 0; i < src.size(); ++i) {
        // The general path mixes in float and truncates at the end.
        const float v = 0.5f * (src[i] * MP_INV65535) + 0.5f * (E[i] * MP_INV65535);
        ASSERT_EQ(general[i], static_cast<unsigned short>(int(std::min(v, 1.0f) * 65535.0f))) << i;
        // The fast path uses 14-bit weights, half being 8192 of 16384: 100 and 301 give 200.5, cut
        // to 200. The largest sum, 2 * 8192 * 65535, still fits 32 bits.
        ASSERT_EQ(fast[i], (8192u * E[i] + 8192u * src[i]) >> 14) << i;
    }
}

TEST_F(TMSecond, NeutralSlidersGiveIdentityCurves)
{
    const int w = 29, h = 19;
    const Image src = fusiontest::Noise(w, h, 17);
    // Equalisation at strength 0 writes the identity curve into its record.
    MP_Params p = Record(1);
    p.p[0][0] = 0.0f;
    p.p[1][0] = 2.7f;
    Image eq(src.size()), in = src;
    // The curve lands in row 0, which also held the strength, so a record used once has lost its
    // slider value.
    ASSERT_EQ(MP_calcPixelHistogramEqualize(w, h, in.data(), eq.data(), 6, 6, &p), MP_SUCCESS);
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(p.p[0][2 * i], 0.2f * float(i));
        EXPECT_FLOAT_EQ(p.p[0][2 * i + 1], 0.2f * float(i));
    }
    // Row 1 is this operator's layer row; the method 2.7 comes back as the whole number 2.
    EXPECT_EQ(p.p[1][0], 2.0f);

    // "Intensität" 0.5 and "Kompression" 0: the weighted point alone.
    MP_Params d = Record(2);
    d.p[0][0] = 0.5f;
    Image dyn, bw;
    ASSERT_EQ(Apply(MP_calcPixelDynamicLuminance, w, h, src, d, dyn), MP_SUCCESS);
    MP_Params b = Record(1);
    Image curved;
    MP_Params identity = Record(1);
    // An identity curve is still a pass of its own. The expected image goes through it before the
    // levels, since the comparison is exact.
    for (int i = 0; i < 6; ++i)
        identity.p[0][2 * i] = identity.p[0][2 * i + 1] = 0.2f * float(i);
    ASSERT_EQ(Apply(MP_calcPixelGradationLagrange, w, h, src, identity, curved), MP_SUCCESS);
    ASSERT_EQ(Apply(MP_calcPixelWeighedBW, w, h, curved, b, bw), MP_SUCCESS);
    EXPECT_EQ(dyn, bw);

    // White correction with every slider at 0.5 writes the source.
    MP_Params c = Record(8);
    for (int r = 0; r < 8; ++r)
        c.p[r][0] = 0.5f;
    Image corrected;
    ASSERT_EQ(Apply(MP_calcPixelBWcorrection, w, h, src, c, corrected), MP_SUCCESS);
    EXPECT_EQ(corrected, src);
    // With neutral sliders a single allocation is made.
    EXPECT_EQ(tmtest::AllocationSweep("BWcorrection", MP_calcPixelBWcorrection, w, h, src, c), 1);
}

TEST_F(TMSecond, HazeReductionAtZeroSkipsTheLocalContrast)
{
    const int w = 31, h = 21;
    const Image src = fusiontest::Noise(w, h, 23);
    // Index 7 is ReduceFog; reordering the table would silently pair another operator's settings
    // with this test.
    MP_Params p = OpRecord(kTmSecondOps[7]);
    p.p[0][0] = 0.0f;
    Image fog;
    ASSERT_EQ(Apply(MP_calcPixelReduceFog, w, h, src, p, fog), MP_SUCCESS);
    // At haze 0 what remains must equal this light and shadow setting.
    MP_Params ls = Record(4);
    ls.p[0][0] = 1.0f;
    ls.p[2][0] = 0.5f;
    ls.p[3][0] = 0.5f;
    Image shadowed;
    ASSERT_EQ(Apply(MP_calcPixelLightShadow, w, h, src, ls, shadowed), MP_SUCCESS);
    EXPECT_EQ(fog, shadowed);
    // The images alone cannot prove that the step was skipped. A slider just above 0 must need
    // more allocations than 0 does.
    const int skipped = tmtest::AllocationSweep("fog 0", MP_calcPixelReduceFog, w, h, src, p);
    p.p[0][0] = 0.001f;
    EXPECT_GT(tmtest::AllocationSweep("fog 0.001", MP_calcPixelReduceFog, w, h, src, p), skipped);
}

TEST_F(TMSecond, CalibrationBendsAroundTheDefaultGreyWithFullWeight)
{
    const int w = 27, h = 18;
    const Image src = fusiontest::Noise(w, h, 29);
    MP_Params p = Record(7);
    for (int r = 0; r < 5; ++r)
        p.p[r][0] = 0.5f;
    p.p[0][0] = 1.0f;  // red fully up
    p.p[6][2] = p.p[6][3] = p.p[6][4] = 0.5f;
    Image got;
    ASSERT_EQ(Apply(MP_calcPixelToneCalibrate, w, h, src, p, got), MP_SUCCESS);

    // Around 0.5 the weight is 1: inner shift 0.5, outer 0.15.
    const float c = 0.5f;
    // For c = 0.5 the points are 0, 0.27, 0.45, 0.55, 0.73 and 1.
    const float x[6] = {0.0f, 0.54f * c, 0.9f * c, c + 0.1f * (1.0f - c), c + 0.46f * (1.0f - c), 1.0f};
    const float D = 0.15f, E = 0.5f;
    // Each inner point moves towards 1 by its share: 0.27 becomes 0.27 * 0.85 + 0.15 = 0.3795, and
    // 0.45 becomes 0.45 * 0.5 + 0.5 = 0.725. The ends stay fixed.
    const float red[6] = {0.0f, x[1] * (1.0f - D) + D, x[2] * (1.0f - E) + E, x[3] * (1.0f - E) + E,
                          x[4] * (1.0f - D) + D, 1.0f};
    MP_Params curves = Record(3);
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 6; ++i) {
            curves.p[k][2 * i] = x[i];
            // Green and blue sit at 0.5 and keep y = x, on the same points as red.
            curves.p[k][2 * i + 1] = k == 0 ? red[i] : x[i];
        }
    // The tone curve is an identity too, but it runs as a second pass on the colour result and so
    // belongs to the expected image.
    MP_Params tone = Record(1);
    for (int i = 0; i < 6; ++i)
        tone.p[0][2 * i] = tone.p[0][2 * i + 1] = x[i];
    Image a, want;
    ASSERT_EQ(Apply(MP_calcPixelColorGradation, w, h, src, curves, a), MP_SUCCESS);
    ASSERT_EQ(Apply(MP_calcPixelGradationLagrange, w, h, a, tone, want), MP_SUCCESS);
    EXPECT_EQ(got, want);

    // The curves are drawn from "Anzeige" 0.5 on, and not into tiny images.
    Image shown;
    p.p[5][0] = 0.49f;
    ASSERT_EQ(Apply(MP_calcPixelToneCalibrate, w, h, src, p, shown), MP_SUCCESS);
    EXPECT_EQ(shown, got);
    p.p[5][0] = 0.5f;
    ASSERT_EQ(Apply(MP_calcPixelToneCalibrate, w, h, src, p, shown), MP_SUCCESS);
    EXPECT_NE(shown, got);
    // The drawing leaves the corner pixel alone.
    EXPECT_EQ(optest::At(shown, w, 0, 0), optest::At(got, w, 0, 0));
    // Widths 1 and 2 only have to succeed with the display switched on.
    for (int side : {1, 2}) {
        const Image tiny = fusiontest::Noise(side, 2, 3);
        Image t;
        EXPECT_EQ(Apply(MP_calcPixelToneCalibrate, side, 2, tiny, p, t), MP_SUCCESS);
    }
}

TEST_F(TMSecond, AutomaticTransformIteratesFiveToElevenTimes)
{
    const int w = 25, h = 15;
    const Image src = fusiontest::Noise(w, h, 31);
    MP_Params p = Record(2);
    p.p[0][0] = 0.15f;
    int count[3];
    // The counts fit 5 + int(6 * slider). The extra 0.001 lifts the middle value clear of the step
    // at 1 / 6, where rounding could give 5 or 6.
    const float sliders[3] = {0.0f, 1.0f / 6.0f + 0.001f, 1.0f};
    for (int i = 0; i < 3; ++i) {
        p.p[1][0] = sliders[i];
        count[i] = tmtest::AllocationSweep("auto", MP_calcPixelAutoRGBTransform, w, h, src, p);
    }
    // Each iteration makes the same requests: 5, 6 and 11 iterations.
    const int per = count[1] - count[0];
    // Subtracting the first count removes the requests made outside the loop; 11 - 5 iterations
    // then leave six times the cost of one.
    EXPECT_GT(per, 0);
    EXPECT_EQ(count[2] - count[0], 6 * per);
}

}  // namespace

}  // namespace tm_second_test
