// One image as a new series, the master replaced by another file (warning,
// undo point, scaling, preview mode).

#include "tests/gui/shell/calc_fixture.h"
#include "tests/gui/shell/modal_script.h"

#include "engine/runtime/mp_settings.h"
#include "gui/windows/hdr_statistic.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

using TestSupport::CCalcWindowTest;
using TestSupport::CModalScript;

// Serves both as the key under which a script is given its answer and as the entry looked up among
// the boxes seen.
const QString c_ReplaceWarning = QStringLiteral("Aktuelles Bild ersetzen");
const QString c_PluginNotice = QStringLiteral("Neue Bilddaten können im Filter-Plugin-Modus nicht eingeladen werden.");

// Puts the window into a known state before a test: no plugin mode, no pending calls, saving
// disabled and the replace warning off. Tests that need another state set it themselves.
class SingleImage : public CCalcWindowTest
{
protected:
    // The base class goes first because window() is used right after it. With the warning off, a
    // replacement leads straight to the file dialog.
    void SetUp() override
    {
        CCalcWindowTest::SetUp();
        ASSERT_TRUE(m_Dir.isValid());
        HDRMainWindow& w = window();
        w.m_strPluginType.clear();
        w.saveProjectAct->setEnabled(false);
        w.m_lstPendingCalls.clear();
        HDRMainWindow::s_bReplaceWarning = false;
    }
    // The flag is a static member and outlives the fixture, so it is switched back on here for
    // tests that run later.
    void TearDown() override
    {
        HDRMainWindow::s_bReplaceWarning = true;
        CCalcWindowTest::TearDown();
    }
    // A flat grey image of the size as TIFF (16 bits per channel).
    QString WriteFlat(const QString& name, int width, int height, WORD value)
    {
        // The name is free but the data is TIFF regardless of the suffix, so "picture.txt" below
        // holds a valid image under a foreign name.
        const QString path = m_Dir.filePath(name);
        // FIT_RGB16 stores three 16-bit samples per pixel. The rows all look the same, so the row
        // order of FreeImage does not matter.
        FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGB16, width, height);
        for (int y = 0; y < height; ++y) {
            auto* line = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bmp, y));
            for (int x = 0; x < width; ++x)
                line[x].red = line[x].green = line[x].blue = value;
        }
        EXPECT_TRUE(FreeImage_Save(FIF_TIFF, bmp, QFile::encodeName(path).constData(), 0));
        FreeImage_Unload(bmp);
        return path;
    }
    QStringList LoadedNames() const { return TestSupport::LoadedExposureNames(window()); }
    // Mean and spread of the first channel of a buffer.
    static void Spread(const uint16_t* pixels, int w, int h, int* low, int* high)
    {
        *low = 65535;
        *high = 0;
        // Samples are interleaved in threes, so 3 * i is the first channel of pixel i. The start
        // values 65535 and 0 give way to the first pixel; without pixels they would remain. Taking
        // the extremes instead of an average makes a single stray pixel visible.
        for (size_t i = 0; i < size_t(w) * size_t(h); ++i) {
            *low = std::min(*low, int(pixels[3 * i]));
            *high = std::max(*high, int(pixels[3 * i]));
        }
    }
    // Runs f with stdout captured, then lets the event loop run for 20 ms so that work queued by f
    // can finish before the caller checks its results.
    template <typename F>
    void Quiet(F f)
    {
        testing::internal::CaptureStdout();
        f();
        testing::internal::GetCapturedStdout();
        QTest::qWait(20);
    }

    QTemporaryDir m_Dir;
};

TEST_F(SingleImage, APathLoadsASeriesOfOne)
{
    HDRMainWindow& w = window();
    const QString path = WriteFlat(QStringLiteral("one.tif"), kW, kH, 30000);
    // The counter may already hold loads from earlier, so the test compares the difference and not
    // the value itself.
    const int before = w.m_pHDRStatistic->value(QStringLiteral("m_iSingleImagesLoaded"));
    CModalScript script;
    Quiet([&] { w.loadImage(path, true); });
    EXPECT_EQ(LoadedNames(), QStringList{ "one.tif" });
    EXPECT_EQ(w.m_pHDRStatistic->value(QStringLiteral("m_iSingleImagesLoaded")) - before, 1);
    EXPECT_TRUE(script.m_lstSeen.isEmpty()) << script.m_lstSeen.join('|').toStdString();
}

TEST_F(SingleImage, ASkippedPathResetsAndLoadsNothing)
{
    HDRMainWindow& w = window();
    MakeSeries(2);
    CModalScript script;
    // The old series of two is gone although nothing replaces it: the reset does not depend on the
    // new path being loadable.
    Quiet([&] { w.loadImage(WriteFlat(QStringLiteral("picture.txt"), kW, kH, 100), true); });
    EXPECT_EQ(w.m_pExposureSeries, nullptr);
    EXPECT_TRUE(script.m_lstSeen.isEmpty());
}

TEST_F(SingleImage, FilterPluginModeShowsNoticeOneAndResetsNothing)
{
    HDRMainWindow& w = window();
    CExposureSeries* series = MakeSeries(2);
    w.m_strPluginType = QStringLiteral("FILTER");
    const QString path = WriteFlat(QStringLiteral("x.tif"), kW, kH, 100);
    // The unary plus turns each lambda into a plain function pointer. Without it the three would
    // have different types and the list could not be deduced.
    for (auto slot : { +[](HDRMainWindow& m, const QString& p) { m.loadImageFromAction(p, true); },
                       +[](HDRMainWindow& m, const QString&) { m.loadReplaceImageFromAction(); },
                       +[](HDRMainWindow& m, const QString&) { m.loadAndStackImages(); } }) {
        CModalScript script;
        Quiet([&] { slot(w, path); });
        EXPECT_EQ(script.m_lstSeen, QStringList{ c_PluginNotice });
        EXPECT_EQ(w.m_pExposureSeries, series);
    }
    // The refused calls must not be queued for later either.
    EXPECT_TRUE(w.m_lstPendingCalls.isEmpty());
    w.m_strPluginType.clear();
}

TEST_F(SingleImage, TheReplaceWarningStaysUntilAccepted)
{
    HDRMainWindow& w = window();
    MakeSeries(2);
    HDRMainWindow::s_bReplaceWarning = true;
    const int undoLevel = w.m_iUndoLevel;
    struct SCase
    {
        const char* answer;
        bool dialog;       // the file dialog followed
        bool warnedAgain;  // the flag after the answer
    };
    // The rows run in order and share the flag. It starts true, survives "Abbrechen" and the empty
    // answer, and turns false with "Akzeptieren", so the last row expects no warning and its
    // answer goes unused.
    const SCase cases[] = { { "Abbrechen", false, true }, { "", true, true }, { "Akzeptieren", true, false },
                            { "never asked", true, false } };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.answer);
        // Read before the call, because the call may change the flag; it tells whether this row
        // should see the warning.
        const bool warned = HDRMainWindow::s_bReplaceWarning;
        CModalScript script;
        script.Answer(c_ReplaceWarning, QString::fromUtf8(c.answer));
        // An empty path stands for a file dialog closed without a choice.
        script.FileDialog(QString());
        Quiet([&] { w.loadReplaceImageFromAction(); });
        EXPECT_EQ(script.m_lstSeen.contains(c_ReplaceWarning), warned);
        EXPECT_EQ(script.m_lstSeen.contains(QStringLiteral("<file dialog>")), c.dialog);
        EXPECT_EQ(HDRMainWindow::s_bReplaceWarning, c.warnedAgain);
    }
    // No file chosen: no undo point.
    EXPECT_EQ(w.m_iUndoLevel, undoLevel);
}

TEST_F(SingleImage, ASmallerReplacementIsScaledUpAndTheSeriesKeepsItsSize)
{
    HDRMainWindow& w = window();
    CExposureSeries* series = MakeSeries(3);
    for (const bool preview : { false, true }) {
        SCOPED_TRACE(preview ? "in preview mode" : "at full size");
        // The two values lie 25000 apart against a tolerance of 300, so the second pass cannot
        // succeed on pixels left by the first.
        const int value = preview ? 15000 : 40000;
        const QString path = WriteFlat(QStringLiteral("small%1.tif").arg(value), kW / 3, kH / 3, WORD(value));
        // The mode is kept in two places, and the test sets both to the same value before
        // replacing.
        ExposureServices::SetPreviewMode(preview);
        g_Options.m_bPreviewMode = preview;
        const int undoLevel = w.m_iUndoLevel;
        CModalScript script;
        script.FileDialog(path);
        Quiet([&] { w.loadReplaceImageFromAction(); });
        // An undo point first.
        EXPECT_EQ(w.m_iUndoLevel, undoLevel + 1);
        // The file has a third of the width and height, yet the series must keep kW x kH, and the
        // master is read below as a full-size buffer.
        EXPECT_EQ(series->m_iWidth, kW);
        EXPECT_EQ(series->m_iHeight, kH);
        EXPECT_EQ(g_Options.m_bPreviewMode, preview);
        const CExposure* master = series->m_pMaster;
        int low = 0, high = 0;
        // Low and high both near the value mean that the scaling filled the whole area: a black
        // border would pull low down to 0.
        Spread(master->m_pImage, kW, kH, &low, &high);
        EXPECT_NEAR(low, value, 300);
        EXPECT_NEAR(high, value, 300);
        Spread(master->m_pPreview, series->m_iPreviewWidth, series->m_iPreviewHeight, &low, &high);
        EXPECT_NEAR(low, value, 300);
        EXPECT_NEAR(high, value, 300);
        // the recomputed view shows it: a fusion ran after the replacement
        EXPECT_GT(Calls(kFusion), 0);
        // Reset at the end of a pass, so the preview pass has to produce a fusion of its own.
        TestSupport::DispatchCounts().clear();
    }
}

} // namespace
