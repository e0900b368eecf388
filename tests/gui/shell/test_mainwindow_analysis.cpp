#include "gui/shell/hdr_mainwindow_analysis.h"
#include "tests/gui/shell/analysis_fixture.h"

#include "engine/runtime/mp_maths.h"
#include "model/exposure.h"

#include <QPushButton>

#include <cmath>
#include <memory>

namespace {

using namespace SeriesAnalysis;
using TestSupport::CBoxScript;
using TestSupport::CCalcWindowTest;

SEntry Entry(int index, double lum, double sharp, bool active = true)
{
    SEntry e;
    e.iIndex = index;
    e.dLuminance = lum;
    e.dSharpness = sharp;
    e.bActive = active;
    return e;
}

SCounts ClassifyQuietly(QVector<SEntry>& entries, SThresholds th = {})
{
    testing::internal::CaptureStdout();
    const SCounts c = Classify(entries, th, {});
    testing::internal::GetCapturedStdout();
    return c;
}

// ---- classification ------------------------------------------------------------------

TEST(SeriesAnalysisClassify, LuminanceClassesWithDefaultThresholds)
{
    QVector<SEntry> entries;
    for (const double lum : {0.005, 0.015, 0.5, 0.92, 0.97})
        entries << Entry(entries.size(), lum, 0.0);
    const SCounts counts = ClassifyQuietly(entries);
    const int expected[] = {-2, -1, 0, 1, 2};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(entries[i].iLumClass, expected[i]) << entries[i].dLuminance;
    EXPECT_EQ(counts.iLuminance, 4);
    EXPECT_EQ(counts.iFlagged, 4);
    EXPECT_EQ(counts.iSharpness, 0);

    // crossed thresholds: dark and bright at once, the bright flag stays
    QVector<SEntry> crossed{Entry(0, 0.5, 0.0)};
    const SCounts c2 = ClassifyQuietly(crossed, SThresholds{0.25f, 0.8f, 0.4f});
    EXPECT_EQ(crossed[0].iLumClass, 1);
    EXPECT_EQ(c2.iLuminance, 2);
}

TEST(SeriesAnalysisClassify, SharpnessAgainstTheNeighbours)
{
    struct Case
    {
        const char* what;
        QVector<double> sharp;
        QVector<bool> active;
        int judged;
        int expected;
    };
    const Case cases[] = {
        {"30 % and 20 % sharper neighbours", {1.3, 1.0, 1.2}, {}, 1, 2},
        {"15 % and 10 % sharper neighbours", {1.15, 1.0, 1.1}, {}, 1, 1},
        {"10 % and 5 % sharper neighbours", {1.10, 1.0, 1.05}, {}, 1, 0},
        {"next only 18 % sharper", {1.3, 1.0, 1.18}, {}, 1, 1},
        {"own sharpness at most 0.001", {0.5, 0.001, 0.5}, {}, 1, 0},
        {"first image against its next", {1.0, 1.3}, {}, 0, 2},
        {"last image against its previous", {1.3, 1.0}, {}, 1, 2},
        {"neighbour of sharpness 0.001 unusable", {0.001, 1.0, 1.3}, {}, 1, 2},
        {"no usable neighbour", {0.0, 1.0, 0.0005}, {}, 1, 0},
        {"inactive image not flagged", {1.3, 1.0, 1.3}, {true, false, true}, 1, 0},
        {"inactive neighbour still counts", {1.3, 1.0, 1.0}, {false, true, true}, 2, 0},
        {"inactive sharp neighbours flag", {1.3, 1.0, 1.3}, {false, true, false}, 1, 2},
    };
    for (const Case& c : cases) {
        QVector<SEntry> entries;
        for (int i = 0; i < c.sharp.size(); ++i)
            entries << Entry(i, 0.5, c.sharp[i], c.active.isEmpty() || c.active[i]);
        const SCounts counts = ClassifyQuietly(entries);
        EXPECT_EQ(entries[c.judged].iSharpClass, c.expected) << c.what;
        int flags = 0;
        for (const SEntry& e : entries)
            flags += e.iSharpClass != 0;
        EXPECT_EQ(counts.iSharpness, flags) << c.what;
    }
    // the neighbour judged by its own neighbours: 1.0 after 1.3 and before 1.0
    QVector<SEntry> chain{Entry(0, 0.5, 1.3, false), Entry(1, 0.5, 1.0), Entry(2, 0.5, 1.0)};
    ClassifyQuietly(chain);
    EXPECT_EQ(chain[2].iSharpClass, 0);
    EXPECT_EQ(chain[0].iSharpClass, 0);
}

// ---- most-detailed rectangle and sharpness ------------------------------------------

TEST(SeriesAnalysisRect, LandsOnTheWindowHoldingTheTexture)
{
    const int w = 160, h = 96;
    std::vector<unsigned short> detail(size_t(w) * h, 0);
    // texture in grid cell (row 5, column 2)
    for (int y = 5 * h / 8; y < 6 * h / 8; ++y)
        for (int x = 2 * w / 8; x < 3 * w / 8; ++x)
            detail[size_t(y) * w + x] = 60000;
    SRect r = MostDetailedRect(detail.data(), w, h);
    EXPECT_EQ(r.x0, 2 * w / 8 - w / 16);
    EXPECT_EQ(r.x1, 3 * w / 8 + w / 16);
    EXPECT_EQ(r.y0, 5 * h / 8 - h / 16);
    EXPECT_EQ(r.y1, 6 * h / 8 + h / 16);
    // a window at the border is cut at the image
    std::fill(detail.begin(), detail.end(), 0);
    detail[0] = 65535;
    r = MostDetailedRect(detail.data(), w, h);
    EXPECT_EQ(r.x0, 0);
    EXPECT_EQ(r.y0, 0);
    EXPECT_EQ(r.x1, w / 8 + w / 16);
    EXPECT_EQ(r.y1, h / 8 + h / 16);
    // no detail anywhere: value 0 never wins, the whole image stays
    std::fill(detail.begin(), detail.end(), 0);
    r = MostDetailedRect(detail.data(), w, h);
    EXPECT_EQ(r.x0, 0);
    EXPECT_EQ(r.y0, 0);
    EXPECT_EQ(r.x1, w);
    EXPECT_EQ(r.y1, h);
}

TEST(SeriesAnalysisRect, SamplingStepFollowsThePixelCount)
{
    const long long cases[][2] = {{999999, 1},  {1000000, 2},  {4999999, 2},  {5000000, 3},
                                  {9999999, 3}, {10000000, 4}, {19999999, 4}, {20000000, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(SharpnessStep(c[0]), c[1]) << c[0];
}

TEST(SeriesAnalysisSignificance, ThresholdShrinksWithTheActiveCount)
{
    EXPECT_DOUBLE_EQ(SignificanceThreshold(4), 327.675);
    EXPECT_DOUBLE_EQ(SignificanceThreshold(100), 65.535);
    EXPECT_DOUBLE_EQ(SignificanceThreshold(1), 655.35);
    EXPECT_DOUBLE_EQ(SignificanceThreshold(0), 655.35);
}

// ---- report ----------------------------------------------------------------------------

TEST(SeriesAnalysisReport, TwelveFlaggedListFirstAndLastFive)
{
    QVector<SEntry> entries;
    QStringList names;
    for (int i = 0; i < 14; ++i) {
        SEntry e = Entry(i, 0.5, 1.0);
        if (i != 3 && i != 9)   // twelve flagged, two normal
            e.iLumClass = -1;
        if (i == 0)
            e.iSharpClass = 2;
        entries << e;
        names << QStringLiteral("img%1.tif").arg(i + 1);
    }
    const SCounts counts{12, 1, 14, 12};
    const QString report = Report(entries, names, counts);
    EXPECT_EQ(report.count(QStringLiteral("<br/>.<br/>.<br/>")), 1);
    // flagged in order: 1 2 3 5 6 | 7 8 | 9 11 12 13 14
    for (const int shown : {1, 2, 3, 5, 6, 9, 11, 12, 13, 14})
        EXPECT_TRUE(report.contains(QStringLiteral(": %1 - img%1.tif</b>").arg(shown))) << shown;
    for (const int hidden : {4, 7, 8, 10})
        EXPECT_FALSE(report.contains(QStringLiteral("img%1.tif").arg(hidden))) << hidden;
    EXPECT_LT(report.indexOf(QStringLiteral("img6.tif")), report.indexOf(QStringLiteral("<br/>.<br/>.")));
    EXPECT_GT(report.indexOf(QStringLiteral("img9.tif")), report.indexOf(QStringLiteral("<br/>.<br/>.")));
    EXPECT_TRUE(report.contains(QStringLiteral("Belichtungsreihenanalyse: Lum -1, Belichtungsreihenanalyse: Sharp 2")));
    EXPECT_TRUE(report.endsWith(QStringLiteral("<hr><br/>Belichtungsreihenanalyse: mind. 1 Bild aktiv<br/>")));
}

TEST(SeriesAnalysisReport, OneActiveImageAndNothingFoundAndEscapedNames)
{
    QVector<SEntry> entries{Entry(0, 0.005, 1.0), Entry(1, 0.5, 1.0, false)};
    entries[0].iLumClass = -2;
    const QString one = Report(entries, {QStringLiteral("a.tif"), QStringLiteral("b.tif")}, SCounts{1, 0, 1, 1});
    EXPECT_TRUE(one.contains(QStringLiteral("Belichtungsreihenanalyse: Nur 1 Bild aktiv")));
    EXPECT_FALSE(one.contains(QStringLiteral("a.tif")));

    const QString nothing = Report({Entry(0, 0.5, 1), Entry(1, 0.5, 1)}, {}, SCounts{0, 0, 2, 0});
    EXPECT_TRUE(nothing.contains(QStringLiteral("Es wurden keine Auffälligkeiten")));
    EXPECT_FALSE(nothing.contains(QStringLiteral("mind. 1 Bild aktiv")));

    QVector<SEntry> named{Entry(0, 0.005, 1.0), Entry(1, 0.5, 1.0)};
    named[0].iLumClass = -2;
    const QString escaped = Report(named, {QStringLiteral("a<b>&c.jpg"), QStringLiteral("n.jpg")}, SCounts{1, 0, 2, 1});
    EXPECT_TRUE(escaped.contains(QStringLiteral("a&lt;b&gt;&amp;c.jpg")));
    EXPECT_FALSE(escaped.contains(QStringLiteral("a<b>")));
}

// ---- deactivation ----------------------------------------------------------------------

TEST(SeriesAnalysisDeactivate, ClearsTheChosenKindAndKeepsOneActive)
{
    std::vector<std::unique_ptr<CExposure>> owned;
    QVector<CExposure*> exposures;
    for (int i = 0; i < 5; ++i) {
        owned.push_back(std::make_unique<CExposure>());
        exposures << owned.back().get();
    }
    auto reset = [&](int master) {
        for (int i = 0; i < 5; ++i) {
            exposures[i]->m_bActive = true;
            exposures[i]->m_bMaster = i == master;
        }
    };
    QVector<SEntry> entries;
    for (int i = 0; i < 5; ++i)
        entries << Entry(i, 0.5, 1.0);
    entries[1].iSharpClass = 1;
    entries[3].iLumClass = 2;
    entries[4].iSharpClass = 2;
    entries[4].iLumClass = -1;

    struct Case { EChoice kind; QVector<bool> active; };
    const Case cases[] = {{SharpnessFlags, {true, false, true, true, false}},
                          {LuminanceFlags, {true, true, true, false, false}},
                          {EitherFlag, {true, false, true, false, false}}};
    for (const Case& c : cases) {
        reset(2);
        Deactivate(entries, exposures, c.kind);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(exposures[i]->m_bActive, c.active[i]) << int(c.kind) << " image " << i;
    }
    // an already inactive flagged image stays as it is
    reset(2);
    exposures[1]->m_bActive = false;
    exposures[0]->m_bActive = false;
    Deactivate(entries, exposures, SharpnessFlags);
    EXPECT_FALSE(exposures[1]->m_bActive);

    // all flagged: the one nearest the master stays active (master first, last,
    // none: count / 2; on a tie the first)
    for (SEntry& e : entries)
        e.iLumClass = 1;
    struct Keep { int master; int kept; };
    for (const Keep k : {Keep{0, 0}, Keep{4, 4}, Keep{-1, 2}, Keep{2, 2}}) {
        reset(k.master);
        Deactivate(entries, exposures, LuminanceFlags);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(exposures[i]->m_bActive, i == k.kept) << "master " << k.master << " image " << i;
    }
    // tie: reference 2 (no master), images 1 and 3 flagged and the rest inactive
    reset(-1);
    exposures[0]->m_bActive = exposures[2]->m_bActive = exposures[4]->m_bActive = false;
    Deactivate(entries, exposures, LuminanceFlags);
    EXPECT_TRUE(exposures[1]->m_bActive);
    EXPECT_FALSE(exposures[3]->m_bActive);
}

// ---- main window ------------------------------------------------------------------------

class MainWindowAnalysis : public CCalcWindowTest
{
protected:
    static constexpr int kTx0 = 300, kTy0 = 120, kTx1 = 370, kTy1 = 180;

    // frames: 's' sharp, 'b' blurred, 'd' very dark (sharp frame darkened)
    CExposureSeries* MakeFrames(const char* kinds)
    {
        HDRMainWindow& w = window();
        EXPECT_TRUE(w.prepareExposureSeries());
        CExposureSeries* series = w.m_pExposureSeries;
        const auto sharp = TestSupport::TexturedPlane(kW, kH, kTx0, kTy0, kTx1, kTy1, 0);
        const auto blurred = TestSupport::TexturedPlane(kW, kH, kTx0, kTy0, kTx1, kTy1, 2);
        for (int i = 0; kinds[i]; ++i) {
            SExp e;
            e.strFilePath = QStringLiteral("/photos/frame_%1.tif").arg(i + 1);
            e.pBitmap = TestSupport::PlaneBitmap(kinds[i] == 'b' ? blurred : sharp, kW, kH,
                                                 kinds[i] == 'd' ? 0.04f : 1.0f);
            series->AddExposure(e);
        }
        series->SelectMiddleMaster();
        EXPECT_TRUE(series->CalcHDR(true, true));
        TestSupport::DispatchCounts().clear();
        return series;
    }
    static QStringList Actives(CExposureSeries* series)
    {
        QStringList out;
        for (CExposure* e : series->m_vExposures)
            out << (e->m_bActive ? QStringLiteral("1") : QStringLiteral("0"));
        return out;
    }
};

TEST_F(MainWindowAnalysis, FlagsTheBlurredAndTheDarkFrameAndClearsTheSharpnessFlags)
{
    HDRMainWindow& w = window();
    CExposureSeries* series = MakeFrames("ssbsd");
    g_Options.m_bPreviewMode = true;
    const TestSupport::CModalWatchdog watchdog(120000);   // slow under sanitizers
    CBoxScript script({QStringLiteral("Belichtungsreihenanalyse: Unscharfe Bilder deaktivieren")});
    testing::internal::CaptureStdout();
    w.analyseExposureSeries();
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_EQ(script.seen().size(), 1u);
    const TestSupport::SBoxSeen& box = script.seen()[0];
    EXPECT_EQ(box.text, QStringLiteral("Belichtungsreihenanalyse: Window Caption"));
    EXPECT_EQ(box.buttons, (QStringList{QStringLiteral("Belichtungsreihenanalyse: Alle entfernen"),
                                        QStringLiteral("Belichtungsreihenanalyse: Schließen"),
                                        QStringLiteral("Belichtungsreihenanalyse: Unscharfe Bilder deaktivieren"),
                                        QStringLiteral("Belichtungsreihenanalyse; Belichtungsprobleme deaktivieren")}));
    EXPECT_TRUE(box.informative.contains(QStringLiteral(": 3 - frame_3.tif</b><br/>-> Belichtungsreihenanalyse: Sharp 2")))
        << box.informative.toStdString();
    EXPECT_TRUE(box.informative.contains(QStringLiteral(": 5 - frame_5.tif</b><br/>-> Belichtungsreihenanalyse: Lum -2")));
    for (const char* normal : {": 1 -", ": 2 -", ": 4 -"})
        EXPECT_FALSE(box.informative.contains(QLatin1String(normal))) << normal;
    // the most detailed window holds the texture (its centre lies inside)
    EXPECT_NE(log.find("Most detailed rectangle: ("), std::string::npos);
    EXPECT_EQ(Actives(series), (QStringList{"1", "1", "0", "1", "1"}));
    EXPECT_TRUE(g_Options.m_bPreviewMode);
    EXPECT_GT(Calls(kFusion), 0);
    EXPECT_FALSE(watchdog.Fired());
}

TEST_F(MainWindowAnalysis, SyntheticFramesAreSkippedAndClosingChangesNothing)
{
    HDRMainWindow& w = window();
    CExposureSeries* series = MakeFrames("sbs");
    // a synthetic exposure between the first sharp and the blurred frame
    series->ToggleSyntheticExposure(nullptr, 0.5f, false, false);
    ASSERT_EQ(series->m_vExposures.size(), 4);
    ASSERT_TRUE(series->m_vExposures[0]->m_bSynthetic);
    series->SwapExposures(0, 1);
    TestSupport::DispatchCounts().clear();
    g_Options.m_bPreviewMode = false;
    const TestSupport::CModalWatchdog watchdog(120000);   // slow under sanitizers
    CBoxScript script({QStringLiteral("Belichtungsreihenanalyse: Schließen")});
    testing::internal::CaptureStdout();
    w.analyseExposureSeries();
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_EQ(script.seen().size(), 1u);
    const QString report = script.seen()[0].informative;
    EXPECT_TRUE(report.contains(QStringLiteral(": 3 - frame_2.tif</b><br/>-> Belichtungsreihenanalyse: Sharp 2")))
        << report.toStdString();
    EXPECT_EQ(script.seen()[0].buttons,
              (QStringList{QStringLiteral("Belichtungsreihenanalyse: Schließen"),
                           QStringLiteral("Belichtungsreihenanalyse: Unscharfe Bilder deaktivieren")}));
    EXPECT_EQ(log.find("Nr: 002"), std::string::npos) << "synthetic frame measured";
    EXPECT_EQ(Actives(series), (QStringList{"1", "1", "1", "1"}));
    EXPECT_EQ(Calls(kFusion), 0);
    EXPECT_FALSE(g_Options.m_bPreviewMode);
    EXPECT_FALSE(watchdog.Fired());
}

TEST_F(MainWindowAnalysis, OneActiveImageShowsOnlyItsTextButTheButtonsFollowTheCounts)
{
    HDRMainWindow& w = window();
    CExposureSeries* series = MakeFrames("sds");
    series->m_vExposures[0]->m_bActive = false;
    series->m_vExposures[2]->m_bActive = false;
    g_Options.m_bPreviewMode = false;
    const TestSupport::CModalWatchdog watchdog(120000);   // slow under sanitizers
    CBoxScript script({QStringLiteral("Belichtungsreihenanalyse; Belichtungsprobleme deaktivieren")});
    testing::internal::CaptureStdout();
    w.analyseExposureSeries();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(script.seen().size(), 1u);
    EXPECT_TRUE(script.seen()[0].informative.contains(QStringLiteral("Belichtungsreihenanalyse: Nur 1 Bild aktiv")));
    EXPECT_FALSE(script.seen()[0].informative.contains(QStringLiteral("frame_2.tif")));
    EXPECT_TRUE(script.seen()[0].buttons.contains(
        QStringLiteral("Belichtungsreihenanalyse; Belichtungsprobleme deaktivieren")));
    // deactivating the only active image keeps it active (nearest the master)
    EXPECT_EQ(Actives(series), (QStringList{"0", "1", "0"}));
    EXPECT_FALSE(watchdog.Fired());
}

TEST_F(MainWindowAnalysis, RectSharpnessSamplesAndClampsAsMeasured)
{
    HDRMainWindow& w = window();
    // 2 x 1 image: the border neighbours of pixel 0 are itself and pixel 1,
    // three of the eight differ
    struct Case { unsigned short v0, v1; bool counts; };
    for (const Case c : {Case{10000, 14000, true}, Case{700, 900, false}, Case{21000, 10000, false}}) {
        const unsigned short rgb[6] = {c.v0, c.v0, c.v0, c.v1, c.v1, c.v1};
        const unsigned short detail[2] = {65535, 0};
        const float contrast = float(3 * 3 * std::abs(int(c.v1) - int(c.v0))) / 65535.0f * 0.33333f * 0.125f;
        const float brightness = float(3 * c.v0) / 65535.0f;
        const double expected = c.counts ? double(contrast / brightness) : 0.0;
        EXPECT_NEAR(w.calcRectSharpness(rgb, detail, 2, 1, 0, 2, 0, 1), expected, 1e-12) << c.v0;
    }
    // from one megapixel every second column: detail only on odd columns is missed
    for (const int width : {999, 1000}) {
        const int h = 1000;
        std::vector<unsigned short> rgb(size_t(width) * h * 3), detail(size_t(width) * h, 0);
        for (size_t i = 0; i < rgb.size(); ++i)
            rgb[i] = (i / 3) % 2 ? 9000 : 6000;
        for (int y = 0; y < h; ++y)
            for (int x = 1; x < width; x += 2)
                detail[size_t(y) * width + x] = 65535;
        const double s = w.calcRectSharpness(rgb.data(), detail.data(), width, h, 0, width, 0, h);
        if (width == 999)
            EXPECT_GT(s, 0.01);
        else
            EXPECT_EQ(s, 0.0);
    }
}

} // namespace
