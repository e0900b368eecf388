/*
 * Checks the iterative tone-mapping drivers by rebuilding their result from the public step
 * functions. A reference routine runs four rounds of a local base step and a finishing step on one
 * working image, and the driver must match it exactly. IterRecord's default curve of 1 switches
 * the final mix with the source off, so that comparison sees the rounds alone. Other tests cover
 * composition, the curve mix, the signed weight table, failed allocations, the abort flag and
 * absent networks.
 */
#include "engine/operators/tonemapping/mp_tm_iter.h"

#include "engine/operators/enhance/mp_soft.h"
#include "engine/operators/mp_operator_tables.h"
#include "tests/engine/operators/tm_second_test_util.h"

#include <cmath>
#include <vector>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace tm_iter_test {

namespace {

using optest::Image;
using tmtest::Record;
using tmtest::Apply;

class TMIter : public optest::OperatorTest
{
};

// An iterative operator's record: radius slider p0, strength, licomp, the
// gradation curve at y, layer method and opacity.
MP_Params IterRecord(float p0, float curveY = 1.0f)
{
    MP_Params p = Record(6, p0);
    p.p[1][0] = 0.6f;
    p.p[2][0] = 0.3f;
    // Six curve points stored as x, y pairs, with x from 0 to 1 in steps of 0.2 and the same y
    // throughout.
    for (int i = 0; i < 6; ++i) {
        p.p[5][2 * i] = 0.2f * float(i);
        p.p[5][2 * i + 1] = curveY;
    }
    return p;
}

// Writes 12 floats, so the row must hold at least that many.
void SetY(float* row, const float y[6])
{
    for (int i = 0; i < 6; ++i) {
        row[2 * i] = 0.2f * float(i);
        row[2 * i + 1] = y[i];
    }
}

// The four iterations with the initial settings (N 4, M 3, X 1), called step
// by step: base steps at the flat curve C, finishing steps at 0.75 .. 3.
Image ReferenceIterations(const Image& src, int w, int h, const MP_Params& op, bool contrast)
{
    const size_t n = size_t(w) * h;
    std::vector<unsigned short> lum(n), colmap(n * 3), scratch(n * 3);
    Image work(n * 3);
    const float C = contrast ? 0.4f : 0.25f;
    // Maps the strength slider from 0..1 to 0.01..1, so it never reaches zero; the 0.6 of
    // IterRecord becomes 0.604.
    const float S = op.p[1][0] * 0.99f + 0.01f;
    for (int i = 0; i < 4; ++i) {
        // A fresh copy each round, because the finishing step below overwrites rows that the next
        // base step needs in their original form.
        MP_Params c = op;
        const float flat[6] = {C, C, C, C, C, C};
        SetY(c.p[5], flat);
        c.p[6][0] = 0.0f;
        c.p[6][1] = 100.0f;
        std::memset(c.p[7], 0, sizeof c.p[7]);
        Image first = src;
        // The first round reads the source; later rounds read and write the working image in
        // place, so each builds on the one before.
        unsigned short* in = i == 0 ? first.data() : work.data();
        EXPECT_EQ(MP_TMiterLocal(w, h, in, work.data(), 6, 6, &c, lum.data(), colmap.data()), 0);
        // The finishing radius grows with the round: 0.75, 1.5, 2.25 and 3.
        c.p[0][0] = 0.75f * float(i + 1);
        const float ycontrast[6] = {1.0f, 0.9f, 0.65f, 0.35f, 0.1f, 0.0f};
        const float ybrilliance[6] = {0.0f, 0.8f, 1.0f, 1.0f, 0.8f, 0.0f};
        // With S = 0.604 contrast gets 0.5 + 0.302 = 0.802 and brilliance 0.5 - 0.0604 = 0.4396;
        // the min keeps the value between 0 and 1.
        c.p[1][0] = contrast ? 0.5f + std::min(0.5f, 0.5f * S) : 0.5f - std::min(0.5f, 0.1f * S);
        // The finishing steps expect another row layout: curve in row 2, layer in row 3. Row 2
        // held a slider of the base step, so this may only be written after MP_TMiterLocal has
        // run.
        SetY(c.p[2], contrast ? ycontrast : ybrilliance);
        c.p[3][0] = 0.0f;
        c.p[3][1] = 100.0f;
        std::memset(c.p[4], 0, sizeof c.p[4]);
        // The pairing is easy to swap: the contrast operator finishes with the soft detail step
        // and the brilliance operator with the soft contrast step.
        const int rc = contrast ? MP_SoftDetailInPlace(w, h, work.data(), work.data(), 6, 6, &c, lum.data(),
                                                       colmap.data(), scratch.data())
                                : MP_SoftContrastInPlace(w, h, work.data(), work.data(), 6, 6, &c, lum.data(),
                                                         colmap.data(), scratch.data());
        EXPECT_EQ(rc, 0);
    }
    return work;
}

TEST_F(TMIter, FourBaseAndFinishingStepsMakeTheWorkingImageWhichIsCopied)
{
    const int w = 47, h = 31;
    const Image src = fusiontest::Noise(w, h, 11);
    struct Case
    {
        MP_KernelDriverFn* fn;
        bool contrast;
        float p0;
    } cases[] = {{MP_calcPixelTMitercontrast, true, 0.01f}, {MP_calcPixelTMiterbrillance, false, 0.01f},
                 {MP_calcPixelTMitercontrast, true, 0.002f}};
    for (const Case& c : cases) {
        const MP_Params p = IterRecord(c.p0);
        const Image want = ReferenceIterations(src, w, h, p, c.contrast);
        Image out;
        ASSERT_EQ(Apply(c.fn, w, h, src, p, out), MP_SUCCESS);
        EXPECT_EQ(out, want) << c.contrast << " " << c.p0;
    }
}

TEST_F(TMIter, CompositionKeepsTheSourceOutsideShapesAndAnyMethodComposes)
{
    const int w = 40, h = 30;
    const Image src = fusiontest::Noise(w, h, 2);
    MP_Params p = IterRecord(0.01f);
    Image copied, composed;
    ASSERT_EQ(Apply(MP_calcPixelTMiterbrillance, w, h, src, p, copied), MP_SUCCESS);
    p.p[6][0] = float(optest::kKeepMethod);
    ASSERT_EQ(Apply(MP_calcPixelTMiterbrillance, w, h, src, p, composed), MP_SUCCESS);
    // The composing path converts to float and back even at full opacity, so the copied result is
    // passed through the same conversion before comparing.
    EXPECT_EQ(composed, optest::RoundTrip(copied));
    optest::AddCentreShape(&p, 7);
    ASSERT_EQ(Apply(MP_calcPixelTMiterbrillance, w, h, src, p, composed), MP_SUCCESS);
    // Pixel (0, 0) lies outside the centred shape and must show the source, again after the
    // conversion.
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(optest::At(composed, w, 0, 0, c), optest::RoundTrip(optest::At(src, w, 0, 0, c)));
    tmtest::ExpectThreadIndependent("shaped", MP_calcPixelTMiterbrillance, w, h, src, p);
    // A curve at 0.5 is below the limit, so the mix with the source takes part in the thread
    // comparison.
    tmtest::ExpectThreadIndependent("contrast", MP_calcPixelTMitercontrast, w, h, src, IterRecord(0.01f, 0.5f));
}

TEST_F(TMIter, CurveMixRunsUnlessEveryPointIsAbove0999)
{
    const int w = 16, h = 9;
    const Image src = fusiontest::Noise(w, h, 4);
    const Image working = fusiontest::Noise(w, h, 9);
    struct Case
    {
        // The limit itself still mixes: 0.9995 skips the step, 0.999 does not.
        float lowY;
        bool mixes;
    } cases[] = {{1.0f, false}, {0.9995f, false}, {0.999f, true}, {0.0f, true}};
    for (const Case& c : cases) {
        MP_Params p = IterRecord(0.0f);
        // Entry 7 is the y of the fourth point, at x = 0.6; the other five stay at 1, so a single
        // low point has to be enough.
        p.p[5][7] = c.lowY;
        Image work = working;
        MP_TMiterCurveMix(w, h, src.data(), work.data(), &p);
        EXPECT_EQ(work != working, c.mixes) << c.lowY;
    }
    // Weight 0 everywhere: the source comes back.
    MP_Params p = IterRecord(0.0f, 0.0f);
    Image work = working;
    MP_TMiterCurveMix(w, h, src.data(), work.data(), &p);
    EXPECT_EQ(work, src);
}

TEST_F(TMIter, LocalStepWeighsABrighterNeighbourLikeOneLevelLess)
{
    const int w = 9, h = 7;
    const Image src = fusiontest::Noise(w, h, 6);
    MP_Params p = IterRecord(0.0f);
    std::vector<unsigned short> lum(size_t(w) * h), colmap(size_t(w) * h * 3);
    Image out(src.size());
    Image in = src;
    ASSERT_EQ(MP_TMiterLocal(w, h, in.data(), out.data(), 6, 6, &p, lum.data(), colmap.data()), 0);
    // Moved to the middle of the table so that differences from -65535 to 65535 can be used as an
    // index directly.
    const float* U = MP_TMiterSignedRangeTable() + 65536;
    for (int d : {1, 2, 100, 65535}) {
        // A negative difference uses the entry one lower: U[-1] equals U[0], and U[-65535] equals
        // entry 65534.
        EXPECT_EQ(U[-d], g_afCurveTable[d - 1]) << d;
        EXPECT_EQ(U[d], g_afCurveTable[d]) << d;
    }
    EXPECT_EQ(U[0], g_afCurveTable[0]);
    // A missing map refuses the step.
    EXPECT_EQ(MP_TMiterLocal(w, h, in.data(), out.data(), 6, 6, &p, nullptr, colmap.data()), -1);
    EXPECT_EQ(MP_TMiterLocal(w, h, in.data(), out.data(), 6, 6, &p, lum.data(), nullptr), -1);
}

TEST_F(TMIter, FailuresLeaveTheDestinationAndAIStepsKeepTheSource)
{
    const int w = 21, h = 13;
    const Image src = fusiontest::Noise(w, h, 8);
    const MP_Params p = IterRecord(0.01f);
    // The driver's four buffers are all it asks for: its steps work in them.
    EXPECT_EQ(tmtest::AllocationSweep("contrast", MP_calcPixelTMitercontrast, w, h, src, p), 4);
    EXPECT_EQ(tmtest::AllocationSweep("brillance", MP_calcPixelTMiterbrillance, w, h, src, p), 4);
    // A step that stops (here at the abort flag) ends the run with its code.
    MP_UI_SetCalcAbort(1);
    // Left empty here; the comparison below expects Apply to have sized it and filled it with 7.
    Image stopped;
    EXPECT_EQ(Apply(MP_calcPixelTMitercontrast, w, h, src, p, stopped), MP_CALCABORTED);
    EXPECT_EQ(stopped, Image(src.size(), 7));
    // Cleared before the next loop so that those operators report their own code and not the
    // abort.
    MP_UI_SetCalcAbort(0);
    for (MP_KernelDriverFn* fn : {MP_calcPixelTMiterAI01, MP_calcPixelTMiterAI04, MP_calcPixelTMiterAIU01,
                                  MP_calcPixelTMiterAIU04}) {
        Image out;
        // (no networks in this program's model store)
        EXPECT_EQ(Apply(fn, w, h, src, p, out), MP_MODELMISSING);
        EXPECT_EQ(out, Image(src.size(), 7));
    }
}

}  // namespace

}  // namespace tm_iter_test
