/*
 * Checks the steps a series goes through around a load: noticing changed inputs, choosing and
 * removing the master, naming the result, and evening out exposure. The exposures are small,
 * uniformly grey buffers built in memory, so a mean luminance can be predicted from the one value
 * they were filled with. Ownership of each exposure passes to the series, while the tests keep raw
 * pointers to look at flags and pixels afterwards. OptimizeLatitude is judged both by the
 * resulting means and by the text it prints, so stdout is captured around it. Its message texts
 * are therefore part of what is tested.
 */
#include "model/exposure_series.h"
#include "model/exposure_services.h"

#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"

#include "support/reexpose_recorder.h"
#include "support/test_exposures.h"

#include <gtest/gtest.h>

#include <FreeImage.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Halved for the previews, this gives 20 x 15, so both sizes divide without a remainder.
constexpr int kSeriesPrepareW = 40, kSeriesPrepareH = 30;

class SeriesPrepare : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { FreeImage_Initialise(FALSE); }
    static void TearDownTestSuite() { FreeImage_DeInitialise(); }
    // The preview mode and host name are set through static calls and outlive the fixture, so they
    // are set here and put back in TearDown, whatever a test did in between.
    void SetUp() override
    {
        MP_InitSettings(4, 0, 0);
        MP_UI_SetLuminanceWeights(1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f);
        ExposureServices::SetPreviewMode(false);
        ExposureServices::SetHostApplicationName(QString());
    }
    void TearDown() override
    {
        ExposureServices::SetPreviewMode(true);
        ExposureServices::SetHostApplicationName(QString());
    }

    // Appends a uniformly grey exposure and returns a pointer that the series, not the caller,
    // owns. It is valid only until the exposure is removed. If the allocation fails, nothing is
    // appended and null comes back.
    CExposure* Add(const QString& name, float lum = 0.5f, bool synthetic = false)
    {
        auto e = TestExposures::Allocated(kSeriesPrepareW, kSeriesPrepareH, kSeriesPrepareW / 2, kSeriesPrepareH / 2);
        if (!e)
            return nullptr;
        // Luminance 0..1 scaled to 16 bits and rounded: 0.40 becomes 26214. Image and preview get
        // the same value, so their means agree from the start.
        const uint16_t v = uint16_t(std::lround(lum * 65535.0f));
        std::fill(e->m_pImage, e->m_pImage + size_t(kSeriesPrepareW) * kSeriesPrepareH * 3, v);
        std::fill(e->m_pPreview, e->m_pPreview + size_t(kSeriesPrepareW / 2) * (kSeriesPrepareH / 2) * 3, v);
        e->m_strFileName = name;
        e->m_bSynthetic = synthetic;
        // Taken before release(), after which the smart pointer no longer knows the object.
        CExposure* raw = e.get();
        m_Series.AppendExposure(e.release());
        return raw;
    }

    // GoogleTest builds a new fixture object for each test, so the series starts empty every time.
    CExposureSeries m_Series;
};

// ---- Calculation state -------------------------------------------------------------------

TEST_F(SeriesPrepare, CalcStateChangesWithTheInputsAndClearingForgetsIt)
{
    Add("a.tif");
    Add("b.tif");
    m_Series.SaveCalcState();
    EXPECT_FALSE(m_Series.HasCalcStateChanged());
    EXPECT_FALSE(m_Series.HasCalcStateChanged(true));   // compared before clearing
    EXPECT_TRUE(m_Series.HasCalcStateChanged());        // and cleared afterwards
    m_Series.SaveCalcState();
    m_Series.m_vExposures[1]->m_fGlobalWeight = 0.5f;
    EXPECT_TRUE(m_Series.HasCalcStateChanged());
}

// ---- Master and removal --------------------------------------------------------------------

TEST_F(SeriesPrepare, SelectMiddleMasterTakesTheMiddleOfTheFileExposures)
{
    CExposure* s0 = Add("s0", 0.5f, true);
    CExposure* a = Add("a.tif");
    Add("b.tif");
    CExposure* c = Add("c.tif");
    Add("d.tif");
    s0->m_bMaster = true;   // stays: synthetic flags are not touched
    a->m_bMaster = true;
    m_Series.m_pMaster = a;
    // Four file exposures give 4 / 2 = 2, counted from a: c. Were s0 counted too, 5 / 2 = 2 would
    // land on b, so the expected c also shows that synthetic ones are left out.
    m_Series.SelectMiddleMaster();
    EXPECT_EQ(m_Series.m_pMaster, c);   // position 2 of the four file exposures
    EXPECT_TRUE(c->m_bMaster);
    EXPECT_FALSE(a->m_bMaster);
    EXPECT_TRUE(s0->m_bMaster);

    // With nothing but a synthetic exposure there is no candidate, and the master stays null.
    CExposureSeries synthetic;
    auto e = TestExposures::Allocated(kSeriesPrepareW, kSeriesPrepareH, kSeriesPrepareW / 2, kSeriesPrepareH / 2);
    ASSERT_TRUE(e);
    e->m_bSynthetic = true;
    synthetic.AppendExposure(e.release());
    synthetic.SelectMiddleMaster();
    EXPECT_EQ(synthetic.m_pMaster, nullptr);
}

TEST_F(SeriesPrepare, RemoveExposureWithoutCalcKeepsTheMasterUnlessForced)
{
    CExposure* a = Add("a.tif");
    CExposure* b = Add("b.tif");
    CExposure* c = Add("c.tif");
    // Three files: 3 / 2 = 1, so b becomes the master.
    m_Series.SelectMiddleMaster();
    ASSERT_EQ(m_Series.m_pMaster, b);

    // The last argument is the force flag. Without it, removing the master is refused and the
    // series keeps all three.
    m_Series.RemoveExposureWithoutCalc(b, true, false);
    EXPECT_EQ(m_Series.m_vExposures.size(), 3);
    EXPECT_EQ(m_Series.m_pMaster, b);

    // without force no new master is chosen
    m_Series.RemoveExposureWithoutCalc(a, true, false);
    EXPECT_EQ(m_Series.m_vExposures.size(), 2);
    EXPECT_EQ(m_Series.m_pMaster, b);

    // the master deleted with force: the new master is chosen among the rest
    // without touching the deleted object (AddressSanitizer catches that)
    m_Series.RemoveExposureWithoutCalc(b, true, true);
    // ASSERT, since the checks below rely on c being the one exposure left.
    ASSERT_EQ(m_Series.m_vExposures.size(), 1);
    EXPECT_EQ(m_Series.m_pMaster, c);
    EXPECT_TRUE(c->m_bMaster);
}

// ---- Result name ------------------------------------------------------------------------------

TEST_F(SeriesPrepare, ResultFileNameJoinsTheBaseNamesWithoutTheirCommonPrefix)
{
    // One row: the files in the order they are appended, the host name, the length limit, and
    // whether a lone file gets a suffix.
    struct SCase
    {
        std::vector<const char*> files;
        const char* host;
        int maxLength;
        bool markSingle;
        const char* expected;
    };
    // Names are sorted without regard to case, but the common prefix is compared with case:
    // img_0001 comes before IMG_0002, yet nothing is cut. Too long a name drops middle parts and
    // marks the gap with three underscores: alpha_beta_delta_gamma has 22 characters against a
    // limit of 20, so delta goes and 18 remain. Only the last extension is removed, which leaves
    // a.b.c whole.
    const SCase cases[] = {
        {{"IMG_0003.tif", "IMG_0001.tif", "IMG_0002.tif"}, "", 30, true, "IMG_0001_2_3"},
        {{"IMG_0001.tif", "IMG_0002.TIF"}, "Lightroom", 30, false, "IMG_0002_1"},
        {{"img_0001.tif", "IMG_0002.tif"}, "", 30, false, "img_0001_IMG_0002"},
        {{"IMG_0001.tif"}, "", 30, true, "IMG_0001_TARVO"},
        {{"IMG_0001.tif"}, "", 30, false, "IMG_0001"},
        {{"alpha.jpg", "beta.jpg", "gamma.jpg", "delta.jpg"}, "", 20, false, "alpha_beta___gamma"},
        {{"sunrise_over_the_bay_A.tif", "sunrise_over_the_bay_B.tif", "sunrise_over_the_bay_C.tif",
          "sunrise_over_the_bay_D.tif", "sunrise_over_the_bay_E.tif", "sunrise_over_the_bay_F.tif"},
         "", 30, false, "sunrise_over_the_bay_A_B___F"},
        {{"a.b.c.tif", "noext"}, "", 30, false, "a.b.c_noext"},
    };
    for (const SCase& c : cases) {
        CExposureSeries s;
        for (const char* f : c.files) {
            auto e = TestExposures::Allocated(kSeriesPrepareW, kSeriesPrepareH, kSeriesPrepareW / 2, kSeriesPrepareH / 2);
            ASSERT_TRUE(e);
            e->m_strFileName = QString::fromUtf8(f);
            s.AppendExposure(e.release());
        }
        // A synthetic exposure joins every row and must not show in the name. If it counted, the
        // rows with a single file would no longer be single.
        auto synthetic = TestExposures::Allocated(kSeriesPrepareW, kSeriesPrepareH, kSeriesPrepareW / 2, kSeriesPrepareH / 2);
        ASSERT_TRUE(synthetic);
        synthetic->m_strFileName = QStringLiteral("zzz.tif");
        synthetic->m_bSynthetic = true;
        s.AppendExposure(synthetic.release());
        ExposureServices::SetHostApplicationName(QString::fromUtf8(c.host));
        EXPECT_EQ(s.GetResultFileName(c.maxLength, c.markSingle).toStdString(), std::string(c.expected))
            << c.files.front();
    }
    // No exposures give an empty name, even with the suffix for a lone file requested.
    CExposureSeries empty;
    EXPECT_TRUE(empty.GetResultFileName(30, true).isEmpty());
}

// ---- Exposure optimisation ------------------------------------------------------------------

TEST_F(SeriesPrepare, OptimizeLatitudeBringsTheExposuresToTheMastersLuminance)
{
    CExposure* master = Add("m.tif", 0.40f);
    CExposure* other = Add("o.tif", 0.45f);
    CExposure* synthetic = Add("s.tif", 0.80f, true);
    // Set by hand, flag and pointer together: SelectMiddleMaster would take the second of the two
    // files.
    master->m_bMaster = true;
    m_Series.m_pMaster = master;
    // Starts from 0 so that the last check of this test can show that OptimizeLatitude itself
    // leaves the debug output at 1.
    MP_UI_SetDebugOutput(0);
    const int pw = m_Series.m_iPreviewWidth, ph = m_Series.m_iPreviewHeight;
    auto mean = [&](const CExposure* e) { return MP_CalcMeanLuminance(float(pw), float(ph), e->m_pPreview); };

    // The widened range is visible only in the printed text. A capture has to be ended by
    // GetCapturedStdout before another can begin.
    testing::internal::CaptureStdout();
    m_Series.OptimizeLatitude();
    const std::string log = testing::internal::GetCapturedStdout();

    // 0.40 and 0.45 lie closer than 0.1: the range is widened first
    const size_t at = log.find("Belichtungsdistanz vergrößern Min: ");
    // Must stop the test here, because the position is used as an offset into the log just below.
    ASSERT_NE(at, std::string::npos) << log;
    float lo = 0.0f, hi = 0.0f;
    ASSERT_EQ(std::sscanf(log.c_str() + at, "Belichtungsdistanz vergrößern Min: %f Max:%f", &lo, &hi), 2);
    // The darkest mean is pushed down, 0.40 to about 0.217, and the brightest up, 0.45 to about
    // 0.619. The synthetic 0.80 takes no part, or the maximum would be about 0.875.
    EXPECT_NEAR(lo, std::pow(0.40f, 1.6666666f), 1e-4f);
    EXPECT_NEAR(hi, std::pow(0.45f, 0.6f), 1e-4f);
    EXPECT_NEAR(mean(other), 0.40f, 0.01f);
    // The full-size image has to follow the preview, so both are measured.
    EXPECT_NEAR(MP_CalcMeanLuminance(float(kSeriesPrepareW), float(kSeriesPrepareH), other->m_pImage), 0.40f, 0.01f);
    EXPECT_NEAR(mean(master), 0.40f, 0.002f);
    EXPECT_NEAR(mean(synthetic), 0.80f, 0.002f);
    EXPECT_EQ(MP_GetDebugOutput(), 1);
}

// Frames whose mean brightness differs this much are a bracket and keep
// their exposure; frames close together are still evened out.
TEST_F(SeriesPrepare, OptimizeLatitudeLeavesAnExposureBracketAsShot)
{
    struct SCase {
        std::vector<float> lums;  // the middle one is the master
        bool bracket;
    };
    // The second and third rows differ only in the brightest frame: a spread of 0.24 counts as a
    // bracket, one of 0.12 does not. The limit lies somewhere between them.
    const SCase cases[] = {
        { { 0.15f, 0.35f, 0.70f }, true },
        { { 0.40f, 0.45f, 0.64f }, true },
        { { 0.40f, 0.45f, 0.52f }, false },
    };
    MP_UI_SetDebugOutput(0);
    for (const SCase& c : cases) {
        CExposureSeries series;
        std::vector<CExposure*> frames;
        for (float lum : c.lums) {
            auto e = TestExposures::Allocated(kSeriesPrepareW, kSeriesPrepareH, kSeriesPrepareW / 2,
                                              kSeriesPrepareH / 2);
            ASSERT_TRUE(e);
            const uint16_t v = uint16_t(std::lround(lum * 65535.0f));
            std::fill(e->m_pImage, e->m_pImage + size_t(kSeriesPrepareW) * kSeriesPrepareH * 3, v);
            std::fill(e->m_pPreview, e->m_pPreview + size_t(kSeriesPrepareW / 2) * (kSeriesPrepareH / 2) * 3, v);
            e->m_strFileName = QStringLiteral("f%1.tif").arg(frames.size());
            frames.push_back(e.get());
            series.AppendExposure(e.release());
        }
        CExposure* master = frames[frames.size() / 2];
        master->m_bMaster = true;
        series.m_pMaster = master;
        const int pw = series.m_iPreviewWidth, ph = series.m_iPreviewHeight;
        testing::internal::CaptureStdout();
        series.OptimizeLatitude();
        const std::string log = testing::internal::GetCapturedStdout();
        // The last luminance differs in every row, so it tells in a failure message which row it
        // was.
        EXPECT_EQ(log.find("Belichtungsreihe erkannt") != std::string::npos, c.bracket) << c.lums.back();
        for (size_t j = 0; j < frames.size(); ++j) {
            const float full = MP_CalcMeanLuminance(float(kSeriesPrepareW), float(kSeriesPrepareH), frames[j]->m_pImage);
            const float prv = MP_CalcMeanLuminance(float(pw), float(ph), frames[j]->m_pPreview);
            // A bracket keeps each frame's own value; otherwise all frames go to the master's,
            // 0.45 in the third row. The tolerance of 0.01 is well below the 0.05 between the two
            // closest frames, so a frame left unadjusted there would fail.
            const float want = c.bracket ? c.lums[j] : c.lums[frames.size() / 2];
            EXPECT_NEAR(full, want, 0.01f) << c.lums.back() << " frame " << j;
            EXPECT_NEAR(prv, want, 0.01f) << c.lums.back() << " frame " << j;
        }
    }
}

}  // namespace
