/*
 * Runs CalcHDR on small synthetic series and checks which operators it calls, in what order and
 * with which parameters, and what it leaves in the image, the result codes and the global
 * settings. The fixture sizes a preview, registers a dispatch observer that logs operator calls,
 * and Build fills the series with grey ramps; a test then changes settings, runs the fusion and
 * reads the log. Settings and service state outlive a single test, so setup and teardown reset
 * part of them and some tests restore their own. Two further tests call the arithmetic helpers
 * directly with fixed numbers.
 */
#include "model/exposure_series.h"
#include "model/exposure_series_fusion.h"
#include "model/exposure_services.h"
#include "model/fusion_services.h"

#include "engine/imaging/mp_resample.h"
#include "engine/nn/mp_nn_store.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"

#include "support/progress_recorder.h"
#include "support/test_exposures.h"

#include <gtest/gtest.h>

#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// 400 x 300 is 0.12 megapixels, just above the 0.1 set for the preview, so the preview comes out
// narrower. The tests tell preview calls from full-size calls by width alone and need that
// difference.
constexpr int kSeriesFusionW = 400, kSeriesFusionH = 300;
constexpr const char* kOperator = "MP_calcPixelFastHDRentropy";

// One operator call as the dispatcher saw it.
struct SCall
{
    // The multiplier and panorama mode are globals, read at the moment of the call; reading them
    // after the run would show the restored values instead of the ones the operator worked with.
    std::string name;
    int width;
    float exponent;
    float multiplier;
    float p0, p1;
    int panorama;
};

// ctx is the fixture's m_Calls, passed in at registration, so its element type must stay SCall for
// the cast to hold. Height is ignored because width already identifies the pass.
void Observe(const char* name, int width, int, const MP_Params* p, void* ctx)
{
    static_cast<std::vector<SCall>*>(ctx)->push_back(
        {name, width, p->kernel_exponent, MP_GetUnitKernelMultiplier(), p->p[0][0], p->p[1][0], MP_GetPanoramaMode()});
}

class SeriesFusion : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { FreeImage_Initialise(FALSE); }
    static void TearDownTestSuite() { FreeImage_DeInitialise(); }
    void SetUp() override
    {
        MP_InitSettings(4, 0, 0);
        MP_UI_SetLuminanceWeights(1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f);
        MP_UI_SetPreviewMegapixels(0.1f);
        float fw = 0.0f, fh = 0.0f;
        // The fractional size is truncated to int here, and Build allocates and fills the preview
        // buffers with the same numbers, so recorded preview widths can be compared with m_iPW
        // exactly.
        MP_CalcPreviewSize(float(kSeriesFusionW), float(kSeriesFusionH), MP_GetPreviewMegapixels(), &fw, &fh, nullptr);
        m_iPW = int(fw);
        m_iPH = int(fh);
        ASSERT_LT(m_iPW, kSeriesFusionW);
        // With preview mode on, CalcHDR computes the preview only. Tests that expect full-size
        // results rely on it being off; teardown switches it back on.
        ExposureServices::SetPreviewMode(false);
        FusionServices::Reset();
        MP_SetDispatchObserver(Observe, &m_Calls);
    }
    void TearDown() override
    {
        // The observer holds the address of a member of this fixture, so it has to be removed
        // before the fixture is destroyed.
        MP_SetDispatchObserver(nullptr, nullptr);
        FusionServices::Reset();
        ExposureServices::SetPreviewMode(true);
    }

    // Exposures with a horizontal ramp scaled by their brightness; the
    // middle one is the master.
    void Build(const std::vector<float>& brightness)
    {
        // Each exposure gets the same ramp at full and preview size. The average luminance is half
        // the brightness, the approximate mean of a ramp that does not clip: 0.8 gives 0.4.
        for (size_t i = 0; i < brightness.size(); ++i) {
            auto e = TestExposures::Allocated(kSeriesFusionW, kSeriesFusionH, m_iPW, m_iPH);
            ASSERT_TRUE(e);
            Ramp(e->m_pImage, kSeriesFusionW, kSeriesFusionH, brightness[i]);
            Ramp(e->m_pPreview, m_iPW, m_iPH, brightness[i]);
            e->m_fAvgLuminance = brightness[i] * 0.5f;
            m_Series.AppendExposure(e.release());
        }
        // Integer division picks index 1 for both two and three exposures, so in a two-exposure
        // series the master is the brighter, last one.
        m_Series.m_pMaster = m_Series.m_vExposures[m_Series.m_vExposures.size() / 2];
        m_Series.m_pMaster->m_bMaster = true;
        m_Series.m_strFusionOperator = kOperator;
        // Rows 0, 1 and 4 are the r0, r1 and r4 that the variation arithmetic works on. Row 2 is
        // the denoise amount and is not set here.
        m_Series.m_fParams[0][0] = 0.3f;
        m_Series.m_fParams[1][0] = 0.4f;
        m_Series.m_fParams[4][0] = 0.2f;
    }
    static void Ramp(uint16_t* rgb, int w, int h, float b)
    {
        // Counting columns from x + 1 keeps the first one above black: brightness 0.4 at width 400
        // starts at 0.001 * 65535, rounded to 66. Values past full scale are clipped at 65535, and
        // all three channels are equal.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    rgb[(size_t(y) * w + x) * 3 + c] = uint16_t(std::lround(std::min(1.0f, b * float(x + 1) / float(w)) * 65535.0f));
    }
    // Keeps the order of the calls, so a test can map an index in the result to a pass, variant or
    // exposure.
    std::vector<SCall> OperatorCalls(const std::string& name) const
    {
        std::vector<SCall> out;
        for (const SCall& c : m_Calls)
            if (c.name == name)
                out.push_back(c);
        return out;
    }

    int m_iPW = 0, m_iPH = 0;
    // Grows over all runs of a test until it is cleared; a test that counts the calls of one run
    // has to clear it first.
    std::vector<SCall> m_Calls;
    CExposureSeries m_Series;
};

TEST_F(SeriesFusion, UnforcedCallWithUnchangedInputsReturnsFalseAndClearsTheState)
{
    Build({0.4f, 0.8f, 1.0f});
    // The snapshot makes the inputs count as unchanged, so the unforced call returns before any
    // operator runs or an image exists. That call also uses the snapshot up, which is why the
    // identical call further down does compute.
    m_Series.SaveCalcState();
    EXPECT_FALSE(m_Series.CalcHDR(false, false));
    EXPECT_TRUE(m_Calls.empty());
    EXPECT_EQ(m_Series.m_pImage, nullptr);
    EXPECT_TRUE(m_Series.HasCalcStateChanged());   // the snapshot is empty now

    EXPECT_TRUE(m_Series.CalcHDR(false, false));
    ASSERT_NE(m_Series.m_pImage, nullptr);
    ASSERT_NE(m_Series.m_pPreview, nullptr);
    // the master's ramp shows through: dark on the left, bright on the right
    const uint16_t* r = m_Series.m_pImage;
    // Start of the middle row in interleaved samples: 150 * 400 * 3 = 180000. Adding 3 * x then
    // addresses the first channel of column x.
    const size_t row = size_t(kSeriesFusionH / 2) * kSeriesFusionW * 3;
    EXPECT_LT(r[row + 3 * 10], r[row + 3 * (kSeriesFusionW - 10)]);
    EXPECT_GT(r[row + 3 * (kSeriesFusionW - 10)], 20000);
    EXPECT_TRUE(std::isfinite(m_Series.m_fDynamicRange));
}

struct SPassCase
{
    const char* name;
    bool previewMode;
    bool fullSizeOnly;
    // Each pass calls the weight operator once per exposure, so with two exposures every pass
    // contributes two equal widths.
    std::vector<int> widths;   // widths of the weight-operator calls, in order of passes
};

TEST_F(SeriesFusion, PassesRunPreviewFirstAndOnlyTheLastPassReports)
{
    Build({0.4f, 0.8f});
    const SPassCase cases[] = {
        {"both passes", false, false, {m_iPW, m_iPW, kSeriesFusionW, kSeriesFusionW}},
        {"full size only", false, true, {kSeriesFusionW, kSeriesFusionW}},
        {"preview mode computes the preview only", true, true, {m_iPW, m_iPW}},
        {"preview mode without fullSizeOnly", true, false, {m_iPW, m_iPW}},
    };
    for (const SPassCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Calls.clear();
        // Created anew for each row, so the counts of 1 below belong to this run. The row with
        // both passes still expects a single start text and a single end text.
        CProgressRecorder progress({3});
        ExposureServices::SetPreviewMode(c.previewMode);
        ASSERT_TRUE(m_Series.CalcHDR(true, c.fullSizeOnly));
        std::vector<int> widths;
        for (const SCall& call : OperatorCalls(kOperator))
            widths.push_back(call.width);
        EXPECT_EQ(widths, c.widths);
        EXPECT_EQ(progress.Texts().count(QStringLiteral("Berechne HDR-Bild")), 1);
        EXPECT_EQ(progress.Texts().count(QStringLiteral("HDR-Berechnung abgeschlossen")), 1);
        // The mode must read after the run as it was set before it, even when a preview pass ran
        // first: the last width equals the preview width just in the rows that set preview mode.
        EXPECT_EQ(ExposureServices::PreviewMode(), c.widths.back() == m_iPW);
    }
}

TEST_F(SeriesFusion, OneActiveExposureIsWeightedByHDRaverage)
{
    Build({0.4f, 0.8f, 1.0f});
    for (int active : {1, 2}) {
        m_Calls.clear();
        // Active exposures are taken from the front, so with active == 1 the master at index 1 is
        // itself inactive.
        for (int i = 0; i < 3; ++i)
            m_Series.m_vExposures[i]->m_bActive = i < active;
        ASSERT_TRUE(m_Series.CalcHDR(true, true));
        // A single active exposure replaces the chosen operator by one averaging call. With two,
        // the chosen operator runs once for each and averaging is not used.
        EXPECT_EQ(OperatorCalls("MP_calcPixelHDRaverage").size(), active == 1 ? 1u : 0u) << active;
        EXPECT_EQ(OperatorCalls(kOperator).size(), active == 1 ? 0u : 2u) << active;
    }
}

// Without their networks the AI weight operators leave the maps alone: the
// fusion weighs with the classical operator instead of stale maps.
TEST_F(SeriesFusion, AIWeightsWithoutTheirNetworkFuseWithTheClassicalWeights)
{
    Build({0.3f, 0.7f, 1.0f});
    const size_t values = size_t(kSeriesFusionW) * kSeriesFusionH * 3;
    ASSERT_TRUE(m_Series.CalcHDR(true, true));
    // A copy, because the later runs of this test are read from m_pImage again.
    const std::vector<uint16_t> classical(m_Series.m_pImage, m_Series.m_pImage + values);
    for (const char* ai : {"MP_calcPixelAIHDR01", "MP_calcPixelAIHDR02"}) {
        // Both buffers are released before each operator, so neither run can find a network that
        // was loaded earlier.
        MP_NN_FreeAIBuffer(80);
        MP_NN_FreeAIBuffer(81);
        for (CExposure* e : m_Series.m_vExposures) {
            // Constant maps stand for stale weights. If the fusion used them, all exposures would
            // weigh the same and the result would not match the classical one.
            std::fill(e->m_pWeight, e->m_pWeight + size_t(kSeriesFusionW) * kSeriesFusionH, uint16_t(1000));
            std::fill(e->m_pWeightPreview, e->m_pWeightPreview + size_t(m_iPW) * m_iPH, uint16_t(1000));
        }
        m_Series.m_strFusionOperator = ai;
        m_Calls.clear();
        ASSERT_TRUE(m_Series.CalcHDR(true, true)) << ai;
        // The AI operator is tried once for the whole series, not once per exposure; the classical
        // one then runs for each of the three exposures.
        EXPECT_EQ(OperatorCalls(ai).size(), 1u) << ai;
        EXPECT_EQ(OperatorCalls(kOperator).size(), 3u) << ai;
        EXPECT_TRUE(std::vector<uint16_t>(m_Series.m_pImage, m_Series.m_pImage + values) == classical) << ai;
    }
}

TEST_F(SeriesFusion, NoActiveExposureKeepsThePreviousResult)
{
    Build({0.4f, 0.8f});
    ASSERT_TRUE(m_Series.CalcHDR(true, true));
    std::vector<uint16_t> before(m_Series.m_pImage, m_Series.m_pImage + size_t(kSeriesFusionW) * kSeriesFusionH * 3);
    for (CExposure* e : m_Series.m_vExposures)
        e->m_bActive = false;
    // Constructed after the successful run, so it records only the refused one.
    CProgressRecorder progress({3});
    m_Calls.clear();
    EXPECT_FALSE(m_Series.CalcHDR(true, true));
    EXPECT_TRUE(m_Calls.empty());
    EXPECT_EQ(std::vector<uint16_t>(m_Series.m_pImage, m_Series.m_pImage + before.size()), before);
    EXPECT_EQ(progress.Texts(2).size(), 1);
    // The early return has to clear the running flag too, just as a completed run would.
    EXPECT_EQ(MP_GetCalculationRunning(), 0);
}

TEST_F(SeriesFusion, FusionSumVariantsRunWithThePartsMultipliers)
{
    Build({0.4f, 0.8f});
    MP_UI_SetUnitKernelMultiplier(2.0f);
    MP_UI_SetKernelExponent(3.0f);
    FusionServices::SetFusionSumButton(1);
    ASSERT_TRUE(m_Series.CalcHDR(true, true));
    const std::vector<SCall> calls = OperatorCalls(kOperator);
    ASSERT_EQ(calls.size(), 6u);   // three variants of two exposures
    // variant 0: multiplier, exponent and r0 at 1, r1 at 0.05; variant 1 half-way; variant 2 the user's
    const float expected[3][4] = {{1.0f, 1.0f, 1.0f, 0.05f}, {1.5f, 2.0f, 0.65f, 0.225f}, {2.0f, 3.0f, 0.3f, 0.4f}};
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        // Two exposures make two calls per variant, so 2 * j is the first call of variant j: index
        // 4 for variant 2. Half-way is the plain mean, for example r1 = (0.05 + 0.4) / 2 = 0.225.
        EXPECT_FLOAT_EQ(calls[2 * j].multiplier, expected[j][0]);
        EXPECT_FLOAT_EQ(calls[2 * j].exponent, expected[j][1]);
        EXPECT_FLOAT_EQ(calls[2 * j].p0, expected[j][2]);
        EXPECT_FLOAT_EQ(calls[2 * j].p1, expected[j][3]);
    }
    // The variants change these globals while they run; the user's values must be back afterwards.
    EXPECT_FLOAT_EQ(MP_GetUnitKernelMultiplier(), 2.0f);
    EXPECT_FLOAT_EQ(MP_GetKernelExponent(), 3.0f);

    // the heat map makes one variant whatever is checked
    m_Calls.clear();
    // Button 3 stands for eight variants, which would be 16 calls for two exposures; the two calls
    // expected below show that the heat map overrides it.
    FusionServices::SetFusionSumButton(3);
    MP_UI_SetShowHeatmap(1);
    ASSERT_TRUE(m_Series.CalcHDR(true, true));
    MP_UI_SetShowHeatmap(0);
    EXPECT_EQ(OperatorCalls(kOperator).size(), 2u);
}

struct SVariationCase
{
    int mode, j, n;
    SFusionVariation expected;
};

// In modes 3 and 4 the bits of j choose between neutral and user values. Mode 3: bit 0 switches B,
// C, r0 and r1, bit 1 switches r4. Mode 4: bit 0 switches B and C, bit 1 r0 and r1, bit 2 r4. So j
// = 5, binary 101, takes the user's B, C and r4 but leaves r0 at 1 and r1 at 0.05. Mode 2 leaves
// r4 alone.
TEST(SeriesFusionArithmetic, VariationModes)
{
    // user values: B 2, C 3, r0 0.3, r1 0.4, r4 0.2
    const SVariationCase cases[] = {
        {0, 0, 1, {2.0f, 3.0f, 0.3f, 0.4f, 0.2f}},
        {2, 0, 3, {1.0f, 1.0f, 1.0f, 0.05f, 0.2f}},
        {2, 2, 3, {2.0f, 3.0f, 0.3f, 0.4f, 0.2f}},
        {3, 0, 4, {1.0f, 1.0f, 1.0f, 0.05f, 0.05f}},
        {3, 1, 4, {2.0f, 3.0f, 0.3f, 0.4f, 0.05f}},
        {3, 2, 4, {1.0f, 1.0f, 1.0f, 0.05f, 0.2f}},
        {4, 0, 8, {1.0f, 1.0f, 1.0f, 0.05f, 0.05f}},
        {4, 5, 8, {2.0f, 3.0f, 1.0f, 0.05f, 0.2f}},
        {4, 7, 8, {2.0f, 3.0f, 0.3f, 0.4f, 0.2f}},
    };
    for (const SVariationCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " variant " << c.j);
        const SFusionVariation v = FusionVariation(c.mode, c.j, c.n, 2.0f, 3.0f, 0.3f, 0.4f, 0.2f);
        EXPECT_FLOAT_EQ(v.fMultiplier, c.expected.fMultiplier);
        EXPECT_FLOAT_EQ(v.fExponent, c.expected.fExponent);
        EXPECT_FLOAT_EQ(v.r0, c.expected.r0);
        EXPECT_FLOAT_EQ(v.r1, c.expected.r1);
        EXPECT_FLOAT_EQ(v.r4, c.expected.r4);
    }
    int n = 0, mode = 0;
    // Indexed by button number: button 3 gives 8 variants in mode 4. No button yields mode 1.
    const int counts[4] = {1, 3, 4, 8}, modes[4] = {0, 2, 3, 4};
    for (int b = 0; b < 4; ++b) {
        FusionVariantMode(b, false, &n, &mode);
        EXPECT_EQ(n, counts[b]);
        EXPECT_EQ(mode, modes[b]);
    }
}

TEST(SeriesFusionArithmetic, ShapeOffsetAndSmoothing)
{
    // "MP_calcPixelHDRl" begins both the linear and the lumentropy names and gets linear's 0.15,
    // so the order of the comparisons matters. A name longer than a literal does not match it.
    const std::pair<const char*, float> offsets[] = {
        {"MP_calcPixelHDRlinear", 0.15f}, {"MP_calcPixelHDRrgbdetail", 0.13f}, {"MP_calcPixelHDRlumentropy", 0.1f},
        {"MP_calcPixelFastHDRrgrbgb", 0.07f}, {"MP_calcPixelFastHDRentropy", 0.0f},
        // a leading part matches every literal it begins; the last one wins
        {"MP_calcPixelHDRl", 0.15f}, {"", 0.0f}, {"MP_calcPixelHDRlinearX", 0.0f}};
    for (const auto& o : offsets)
        EXPECT_FLOAT_EQ(FusionShapeOffset(QString::fromLatin1(o.first)), o.second) << o.first;

    // At amount 1 the base radius comes from the shorter side: 500 * 0.48 - 1 = 239, then scaled
    // by 1.5 or 0.2. At amount 0 the radius is 0 and does not go negative.
    float r = 0.0f, p = 0.0f;
    FusionSmoothing(1000, 500, 1.0f, false, false, 2, &r, &p);
    EXPECT_FLOAT_EQ(r, 239.0f * 1.5f);
    EXPECT_FLOAT_EQ(p, 3.0f);
    FusionSmoothing(1000, 500, 1.0f, true, false, 7, &r, &p);
    EXPECT_FLOAT_EQ(r, 239.0f * 0.2f);
    EXPECT_FLOAT_EQ(p, 1.0f);
    FusionSmoothing(1000, 500, 0.0f, false, true, 3, &r, &p);
    EXPECT_FLOAT_EQ(r, 0.0f);
    EXPECT_FLOAT_EQ(p, 1.0f);
    // Luminance is taken relative to 0.5. Below that the ratio is flattened by the power 0.1, so
    // 0.25 gives 0.5^0.1, about 0.93, while above it stays linear and 1.0 gives 2.
    EXPECT_FLOAT_EQ(FusionLuminanceRatio(0.5f, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(FusionLuminanceRatio(0.25f, 0.0f), std::pow(0.5f, 0.1f));
    EXPECT_FLOAT_EQ(FusionLuminanceRatio(1.0f, 0.0f), 2.0f);
}

TEST_F(SeriesFusion, FinishingOperatorsRecordTheirCodesAndLeaveTheFusedImage)
{
    Build({0.4f, 0.8f});
    ASSERT_TRUE(m_Series.CalcHDR(true, true));
    const std::vector<uint16_t> plain(m_Series.m_pImage, m_Series.m_pImage + size_t(kSeriesFusionW) * kSeriesFusionH * 3);
    EXPECT_EQ(m_Series.m_FusionResults.iDeNoise, 1);   // denoise amount 0: not run
    EXPECT_EQ(m_Series.m_FusionResults.iWeighedBW, 1);

    m_Series.m_fParams[2][0] = 0.004f;
    ASSERT_TRUE(m_Series.CalcHDR(true, true));
    EXPECT_EQ(m_Series.m_FusionResults.iDeNoise, 1);   // below 0.005: not run

    // The weighted black and white points record their codes and stretch
    // the fused image: the full point at spread 0, then the half point at 0.05.
    m_Series.m_fParams[2][0] = 0.0f;
    FusionServices::SetWeighedBlackWhite(true);
    ASSERT_TRUE(m_Series.CalcHDR(true, true));
    EXPECT_EQ(m_Series.m_FusionResults.iWeighedBW, MP_SUCCESS);
    EXPECT_EQ(m_Series.m_FusionResults.iHalfWeighedBW, MP_SUCCESS);
    // Repeats the stretch outside the series on the plain result, in place and in the same order,
    // full point before half point. The second operator works on the output of the first, so
    // swapping them would change the input of both.
    std::vector<uint16_t> stretched = plain;
    MP_Params bw;
    // Zeroing the block also sets p[0][0] to 0, the spread the full point needs; it is raised to
    // 0.05 only for the half point.
    std::memset(&bw, 0, sizeof bw);
    bw.p[1][1] = 100.0f;
    ASSERT_EQ(MP_calcPixelWeighedBW(kSeriesFusionW, kSeriesFusionH, stretched.data(), stretched.data(), 6, 6, &bw), MP_SUCCESS);
    bw.p[0][0] = 0.05f;
    ASSERT_EQ(MP_calcPixelHalfWeighedBW(kSeriesFusionW, kSeriesFusionH, stretched.data(), stretched.data(), 6, 6, &bw), MP_SUCCESS);
    EXPECT_NE(stretched, plain);
    EXPECT_EQ(std::vector<uint16_t>(m_Series.m_pImage, m_Series.m_pImage + plain.size()), stretched);

    // The min-max denoise runs twice and records its success.
    m_Series.m_fParams[2][0] = 0.5f;
    ASSERT_TRUE(m_Series.CalcHDR(true, true));
    EXPECT_EQ(m_Series.m_FusionResults.iDeNoise, MP_SUCCESS);
    // The log is not cleared in this test, so a total of two also shows that the runs with amounts
    // 0 and 0.004 made no denoise call.
    EXPECT_EQ(OperatorCalls("MP_calcPixelDeNoiseMinMax").size(), 2u);
}

TEST_F(SeriesFusion, FocusStackingSharpensTheResult)
{
    Build({0.4f, 0.8f});
    m_Series.m_strFusionOperator = "MP_calcPixelHDRfocusstacklum";
    ASSERT_TRUE(m_Series.CalcHDR(true, true));
    EXPECT_EQ(m_Series.m_FusionResults.iSharpen, 0);   // built: MP_calcPixelSharpen
    EXPECT_EQ(OperatorCalls("MP_calcPixelSharpen").size(), 1u);
    FusionServices::SetFusionSharp(true);
    // The first run's sharpen call is still in the log and would fail the check for emptiness. The
    // direct sharpen bypasses the dispatcher, so the result code is the only trace of it here.
    m_Calls.clear();
    ASSERT_TRUE(m_Series.CalcHDR(true, true));
    EXPECT_EQ(m_Series.m_FusionResults.iSharpen, 0);   // the shake-reduction sharpen, called directly
    EXPECT_TRUE(OperatorCalls("MP_calcPixelSharpen").empty());
}

TEST_F(SeriesFusion, PanoramaSourceTurnsPanoramaModeOnForTheRunOnly)
{
    Build({0.4f, 0.8f});
    MP_UI_SetPanoramaMode(0);
    MP_UI_SetPanoramaSource(1);
    ASSERT_TRUE(m_Series.CalcHDR(true, true));
    // Switched off before the checks, since it is a global setting and a failed ASSERT would leave
    // the test early.
    MP_UI_SetPanoramaSource(0);
    const std::vector<SCall> calls = OperatorCalls(kOperator);
    ASSERT_FALSE(calls.empty());
    for (const SCall& c : calls)
        EXPECT_EQ(c.panorama, 1);
    EXPECT_EQ(MP_GetPanoramaMode(), 0);
}

TEST_F(SeriesFusion, WeightPresetOfTheExposureDockIsApplied)
{
    Build({0.4f, 0.8f});
    // A start value of 0.3 differs from the equal preset's 1.0, so both outcomes can be told
    // apart. The preset is written into the exposures themselves and remains there after the run.
    for (CExposure* e : m_Series.m_vExposures)
        e->m_fGlobalWeight = 0.3f;
    FusionServices::SetWeightPreset(0);   // custom: unchanged
    ASSERT_TRUE(m_Series.CalcHDR(true, true));
    EXPECT_FLOAT_EQ(m_Series.m_vExposures[0]->m_fGlobalWeight, 0.3f);
    FusionServices::SetWeightPreset(1);   // equal
    ASSERT_TRUE(m_Series.CalcHDR(true, true));
    EXPECT_FLOAT_EQ(m_Series.m_vExposures[0]->m_fGlobalWeight, 1.0f);
}

}  // namespace
