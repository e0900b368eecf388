/*
 * Writes small synthetic TIFF exposures to a temporary directory and feeds them to a real main
 * window, once through loadExposureLatitude and once through openPathList. The loads are
 * synchronous from the tests' view: as soon as the call returns, the tests inspect the exposure
 * series, the preview picture and the actions. The window comes from the fixture, so a test puts
 * back the options it changes.
 */
#include "tests/gui/shell/calc_fixture.h"

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QToolBar>

#include <algorithm>
#include <memory>

namespace {

using TestSupport::CCalcWindowTest;
using TestSupport::DispatchCounts;
using TestSupport::ProgressWindowsMade;

class MainWindowLoading : public CCalcWindowTest
{
protected:
    // A 16-bit TIFF photograph of w x h: a diagonal ramp scaled by brightness.
    static bool WriteFrame(const QString& path, int w, int h, float brightness)
    {
        // Returns false when the bitmap cannot be allocated or saved. Once allocated, it is
        // unloaded whether or not the save succeeded.
        FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGB16, w, h);
        if (!bmp)
            return false;
        for (int y = 0; y < h; ++y) {
            FIRGB16* line = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bmp, y));
            for (int x = 0; x < w; ++x) {
                // The clamp keeps the conversion below within 16 bits. With brightness 1.3, pixels
                // where (x + y) / (w + h) exceeds about 0.77 clip to 65535; with 0.5 the ramp
                // stays below 32768.
                const float v = std::min(1.0f, brightness * float(x + y) / float(w + h));
                line[x].red = line[x].green = line[x].blue = uint16_t(v * 65535.0f);
            }
        }
        const bool ok = FreeImage_Save(FIF_TIFF, bmp, QFile::encodeName(path).constData(), TIFF_NONE);
        FreeImage_Unload(bmp);
        return ok;
    }
    // Each test gets its own fixture object and so its own directory, which is deleted with its
    // frames when that object is destroyed.
    QTemporaryDir m_Dir;
};

TEST_F(MainWindowLoading, ThreeGeneratedFramesEndWithTheFusedResultInTheProjectView)
{
    ASSERT_TRUE(m_Dir.isValid());
    HDRMainWindow& w = window();
    QStringList paths;
    // handed over unsorted, with a file the image library cannot read
    for (const int i : {2, 0, 1}) {
        paths << m_Dir.filePath(QStringLiteral("frame_%1.tif").arg(i));
        ASSERT_TRUE(WriteFrame(paths.back(), kW, kH, 0.5f + 0.4f * float(i)));
    }
    const QString text = m_Dir.filePath(QStringLiteral("frame_3.jpg"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not an image, whatever its name says");
    }
    paths << text;
    ASSERT_FALSE(w.saveResultImageAct->isEnabled());
    // The fused image is the first view; the default shows the post-processing.
    QComboBox* const firstView = w.m_pOptionsWindow->m_pAutoFirstImageComboBox;
    firstView->setCurrentIndex(0);
    // A shared_ptr built from nullptr with a deleter still runs that deleter, so index 1 comes
    // back even when an ASSERT leaves the test early.
    const std::shared_ptr<void> restoreFirstView(nullptr, [firstView](void*) { firstView->setCurrentIndex(1); });

    testing::internal::CaptureStdout();
    w.loadExposureLatitude(paths, true);
    testing::internal::GetCapturedStdout();

    CExposureSeries* series = w.m_pExposureSeries;
    ASSERT_NE(series, nullptr);
    // Four paths went in: the text file with the jpg name is dropped and the three TIFFs remain.
    ASSERT_EQ(series->m_vExposures.size(), 3);
    // The paths were passed as 2, 0, 1, so frame_0 in front and frame_2 at the end show that the
    // load sorts them.
    EXPECT_TRUE(series->m_vExposures[0]->m_strFilePath.endsWith(QStringLiteral("frame_0.tif")));
    EXPECT_TRUE(series->m_vExposures[2]->m_strFilePath.endsWith(QStringLiteral("frame_2.tif")));
    EXPECT_EQ(series->m_strFusionOperator, QString::fromLatin1(kFusion));
    ASSERT_NE(series->m_pImage, nullptr);
    EXPECT_GT(Calls(kFusion), 0);
    // the fused result is what the preview shows
    const QPixmap shown = w.m_pImagePreview->image();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), QSize(series->m_iWidth, series->m_iHeight));
    QPixmap result;
    // The series' 16-bit result is converted again here, so the preview is compared pixel by pixel
    // with the fused data and not just by size.
    SetPixmapFromRGB48(result, series->m_pImage, series->m_iWidth, series->m_iHeight);
    EXPECT_EQ(shown.toImage(), result.toImage());
    for (QAction* a : {w.saveResultImageAct, w.printResultImageAct, w.clipboardResultImageAct,
                       w.postProcessingAct, w.saveProjectAsAct, w.setUndoAct})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    // the project tool bar and the image tool bar
    EXPECT_TRUE(w.toolBar->actions().contains(w.newProjectAct));
    EXPECT_FALSE(w.toolBar->actions().contains(w.loadExposureLatitudeAct));
    EXPECT_TRUE(w.toolBarImage->isVisible());
    EXPECT_TRUE(w.m_pExposureSeriesDock->isVisible());
    // No progress thread may be left over once the load call has returned.
    EXPECT_EQ(g_pProgressThread, nullptr);
    w.rebuildToolBar(false);
}

TEST_F(MainWindowLoading, OpenPathsLoadsTheNamedImagesAsOneSeries)
{
    ASSERT_TRUE(m_Dir.isValid());
    HDRMainWindow& w = window();
    QStringList paths;
    for (int i = 0; i < 2; ++i) {
        paths << m_Dir.filePath(QStringLiteral("shot%1.tif").arg(i));
        // Brightness 0.6 and 0.9 give two different exposures, neither of which reaches the clamp
        // in WriteFrame.
        ASSERT_TRUE(WriteFrame(paths.back(), kW, kH, 0.6f + 0.3f * float(i)));
    }
    testing::internal::CaptureStdout();
    EXPECT_TRUE(w.openPathList(paths, false));
    testing::internal::GetCapturedStdout();
    ASSERT_NE(w.m_pExposureSeries, nullptr);
    EXPECT_EQ(w.m_pExposureSeries->m_vExposures.size(), 2);
    EXPECT_FALSE(w.m_pImagePreview->image().isNull());
    w.rebuildToolBar(false);
}

} // namespace
