// The dock's optimiser and magnifier with a fused series in the main window:
// only a written result teaches the trends, and the magnifier shows the fused
// and the post-processed image around its centre (or keeps its picture).

#include "tests/gui/shell/calc_fixture.h"

#include "engine/display/mp_views.h"
#include "gui/tools/srcompare/sr_compare_window.h"
#include "gui/tools/tool_windows.h"
#include "gui/widgets/gui_pushbutton.h"
#include "tests/gui/shell/modal_script.h"

#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QSettings>
#include <QTemporaryDir>

#include <vector>

namespace {

using Dock = HDRPostProcessingDockWidget;
using TestSupport::CCalcWindowTest;
using TestSupport::CModalScript;

// Runs the dock against a fused series and checks two things that depend on real image data. The
// first test tries to save the result three times, cancelled, failing and successful, and reads
// the trend file after each to see whether the optimiser learned from it. The second feeds a
// processed image into the main window, lets the engine render the expected magnifier picture
// directly and compares it with the one the dock shows. Pointers, optimiser state and view are put
// back at the end.
class DockWithSeries : public CCalcWindowTest
{
protected:
    Dock& d() { return *window().m_pPostProcessingDockWidget; }
    QString trendFile() { return window().getUserDataPath() + QStringLiteral("optimizer.ini"); }
    // Opens the file anew on each call, so it sees what the last save wrote; a missing file or key
    // counts as 0.
    int amount(const char* type)
    {
        const QSettings ini(trendFile(), QSettings::IniFormat);
        return ini.value(QLatin1String(type) + QStringLiteral("/amount"), 0).toInt();
    }
    QTemporaryDir m_Dir;
};

TEST_F(DockWithSeries, OnlyAWrittenResultTeachesTheTrends)
{
    HDRMainWindow& w = window();
    MakeSeries(3);
    QFile::remove(trendFile());
    d().deactivateAllOptimizers();
    d().m_pOptimizeGammaButton->setChecked(true);
    d().m_aOptimizerTypes[eOPT_GAMMA].fOffset = 0.12f;

    {
        // Straight to the file dialog, without the crop window.
        w.m_pOptionsWindow->m_pAutoSaveImageCropWindowCheckBox->setChecked(false);
        CModalScript script;
        // An empty path stands for the user cancelling the dialog; the save then returns false and
        // must not teach the trend.
        script.FileDialog(QString());  // cancelled
        EXPECT_FALSE(w.saveResultImage(QString()));
        EXPECT_TRUE(script.m_lstSeen.contains(QStringLiteral("<file dialog>")));
        w.m_pOptionsWindow->m_pAutoSaveImageCropWindowCheckBox->setChecked(true);
    }
    EXPECT_EQ(amount("Gamma"), 0);
    {
        CModalScript script;  // a failed write: its message is closed
        testing::internal::CaptureStdout();
        // The folder "missing" is never created, so writing there fails.
        EXPECT_FALSE(w.saveResultImage(m_Dir.filePath(QStringLiteral("missing/result.tif"))));
        testing::internal::GetCapturedStdout();
    }
    EXPECT_EQ(amount("Gamma"), 0);

    testing::internal::CaptureStdout();
    EXPECT_TRUE(w.saveResultImage(m_Dir.filePath(QStringLiteral("result.tif"))));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(amount("Gamma"), 1);
    EXPECT_EQ(amount("DeNoise"), 0);
    const QSettings ini(trendFile(), QSettings::IniFormat);
    // The offset 0.12 is stored as the whole number 12, in hundredths. With a single sample the
    // trend equals that sample.
    EXPECT_EQ(ini.value(QStringLiteral("Gamma/0/trend")).toInt(), 12);
    EXPECT_NEAR(d().m_aOptimizerTypes[eOPT_GAMMA].fTrend, 0.12f, 1e-6);
    d().deactivateAllOptimizers();
    d().resetOptimizerTrends();
}

TEST_F(DockWithSeries, MagnifierShowsBothImagesAndKeepsItsPictureWhenTheyDiffer)
{
    HDRMainWindow& w = window();
    CExposureSeries* series = MakeSeries(3);
    CPostProcessing setting;
    w.m_pCurrentPostProcessing = &setting;
    w.updateDockWidgets(3);  // the post-processing view hides the exposure dock
    // The processed image is the inverse of the fused one, 0 becoming 65535, so mixing up the two
    // changes the picture.
    std::vector<uint16_t> processed(size_t(kW) * kH * 3);
    for (size_t i = 0; i < processed.size(); ++i)
        processed[i] = uint16_t(65535 - series->m_pImage[i]);
    ASSERT_TRUE(SetPostProcessingImage(processed.data(), kW, kH, 0, 0, false));
    int fw = 0, fh = 0, pw = 0, ph = 0;
    const unsigned short* fused = w.getFusionResult(&fw, &fh);
    ASSERT_NE(w.getPostProcessedImage(&pw, &ph), nullptr);
    ASSERT_EQ(QSize(fw, fh), QSize(pw, ph));

    // Mode 0 has to run first: it sets the centre to (0.3, 0.6), and the locked pass for mode 1
    // ignores the new request and keeps that centre.
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        d().m_iRadarMode = mode;
        d().m_bRadarLocked = mode == 1;
        d().updateRadarImage(0.3f, 0.6f);
        const QSize size = Dock::radarPictureSize();
        std::vector<unsigned int> expected(size_t(size.width()) * size.height());
        MP_UI_RenderMagnifier(expected.data(), size.width(), size.height(), size.width(), 0.3f, 0.6f, fw, fh, fused,
                              processed.data(), mode, mode == 1 ? 1 : 0);
        const QImage shown = d().m_pRadarLabel->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(shown.size(), size);
        const QImage want(reinterpret_cast<const uchar*>(expected.data()), size.width(), size.height(),
                          4 * size.width(), QImage::Format_ARGB32);
        EXPECT_EQ(shown, want);
    }
    d().m_bRadarLocked = false;

    // a post-processed image of another size: the picture stays
    const QImage before = d().m_pRadarLabel->pixmap().toImage();
    ASSERT_TRUE(SetPostProcessingImage(processed.data(), kW, kH, kW / 2, kH / 2, false));
    d().m_iRadarMode = 0;
    d().updateRadarImage(0.8f, 0.2f);
    EXPECT_EQ(d().m_pRadarLabel->pixmap().toImage(), before);
    // The centre moves although the picture is not redrawn.
    EXPECT_FLOAT_EQ(d().m_fRadarActualX, 0.8f);

    // the window button hands both images to the comparison window
    ASSERT_TRUE(SetPostProcessingImage(processed.data(), kW, kH, 0, 0, false));
    SSRCompareData r;
    QString title;
    {
        TestSupport::CModalScript script;
        // The click below blocks while the window is open, so its data is taken from within this
        // callback.
        script.OnDialog([&](QDialog* dialog) {
            if (dialog == w.m_pSRCompareWindow) {
                r = w.m_pSRCompareWindow->GetData();
                title = dialog->windowTitle();
            }
        });
        d().m_pRadarWindowButton->click();
    }
    EXPECT_EQ(title, QStringLiteral("Vergleichsansicht"));
    // The same pointer is expected: the fused image is handed over without a copy.
    EXPECT_EQ(r.pOriginal, fused);
    EXPECT_EQ(QSize(r.iProcessedWidth, r.iProcessedHeight), QSize(kW, kH));
    EXPECT_NE(r.pProcessed, nullptr);
    // The comparison starts in the middle, not at the magnifier's centre, which was last 0.8.
    EXPECT_FLOAT_EQ(r.fCenterX, 0.5f);
    w.updateDockWidgets(1);
    // setting is a local variable, so the window must let go of it before the test returns.
    w.m_pCurrentPostProcessing = nullptr;
}

} // namespace
