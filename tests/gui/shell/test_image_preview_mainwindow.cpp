// The preview inside the main window: a brush stroke made with the mouse on
// the label reaches the weight maps, the geometry buttons run the series
// transforms, the right button shows the compare view, and a changed result
// counts towards clearing the timeline's highlights.

#include "tests/gui/shell/calc_fixture.h"

#include "gui/docks/hdr_exposure_label.h"
#include "gui/widgets/hdr_slider.h"

#include <QPushButton>
#include <QTest>

#include <vector>

using namespace TestSupport;

namespace {

// Sends mouse events and button clicks to a preview wired into a complete main window and checks
// what arrives in the weight maps, the series, the shown picture and the timeline. The tests share
// the window's actions and docks, so each sets the state it depends on and puts it back
// afterwards. Brush state is undone centrally on teardown, while counters and timeline entries are
// undone by the test that changes them.
class PreviewInMainWindow : public CCalcWindowTest
{
protected:
    // Switches the brush off first, then takes the exposure pointer back from the dock so that it
    // does not outlive the test there. The base class comes last, because the steps above still
    // use its window.
    void TearDown() override
    {
        HDRMainWindow& w = window();
        w.paintBrushAct->setChecked(false);
        w.paintColorGreenAct->setChecked(false);
        w.updatePaintCursor(false);
        w.m_pExposureSeriesDock->setWeightColorExposure(1, nullptr);
        CCalcWindowTest::TearDown();
    }
    // Finds the first toolbar button whose tooltip contains the text, or null. The lookup depends
    // on the German interface texts, so a changed translation makes it return null.
    QPushButton* Button(const QString& toolTipText)
    {
        for (QPushButton* b : window().toolBarImage->findChildren<QPushButton*>())
            if (b->toolTip().contains(toolTipText))
                return b;
        return nullptr;
    }
};

} // namespace

TEST_F(PreviewInMainWindow, MouseStrokeOnTheLabelPaintsTheWeightMap)
{
    HDRMainWindow& w = window();
    CExposureSeries* s = MakeSeries(2);
    s->ClearWeightMaps();
    CExposure* target = s->m_vExposures[1];
    // Links colour slot 1 to the second exposure; the stroke has to end up in this exposure's map.
    w.m_pExposureSeriesDock->setWeightColorExposure(1, target);
    w.paintColorGreenAct->setEnabled(true);
    w.paintColorGreenAct->setChecked(true);
    w.paintBrushAct->setEnabled(true);
    w.paintBrushAct->setChecked(true);
    w.updatePaintCursor(true);
    HDRImagePreview* preview = w.m_pImagePreview;
    preview->setImage(target->GetPixmap(-1, -1));
    // At actual size a label point is a picture pixel, so the press at (300, 250) belongs to index
    // 250 * kW + 300.
    preview->actualSizeClicked();
    ASSERT_TRUE(preview->previewLabel()->brushMode());
    ASSERT_EQ(preview->previewLabel()->size(), QSize(kW, kH));
    const size_t at = size_t(250) * kW + 300;
    ASSERT_EQ(target->m_pManualWeight[at], 0);
    testing::internal::CaptureStdout();
    QTest::mousePress(preview->previewLabel(), Qt::LeftButton, {}, QPoint(300, 250));
    QTest::mouseRelease(preview->previewLabel(), Qt::LeftButton, {}, QPoint(300, 250));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Paint 1 Brushes"), std::string::npos) << log;
    EXPECT_GT(target->m_pManualWeight[at], 0);
    // The far corner stays at 0, so the stroke was painted locally and did not fill the map.
    EXPECT_EQ(target->m_pManualWeight[0], 0);
}

TEST_F(PreviewInMainWindow, GeometryButtonsRunTheSeriesTransforms)
{
    HDRMainWindow& w = window();
    MakeSeries(2);
    QStringList events;
    // The sink refers to the local list, so it must not stay set once this test's locals are gone.
    HDRMainWindow::setUsageEventSink([&events](const QString& key) { events << key; });
    for (const char* tip : {"horizontal spiegeln", "vertikal spiegeln", "90 Grad nach links drehen",
                            "90 Grad nach rechts drehen"}) {
        QPushButton* b = Button(QString::fromUtf8(tip));
        ASSERT_NE(b, nullptr) << tip;
        b->setEnabled(true);   // as the main window enables them for a shown series
        b->click();
    }
    HDRMainWindow::setUsageEventSink(nullptr);
    EXPECT_EQ(events, QStringList({"0412_Mirror", "0413_Flip", "0415_RotateLeft", "0414_RotateRight"}));
    // The left and the right quarter turn cancel each other, so the width is kW again.
    EXPECT_EQ(w.m_pExposureSeries->m_iWidth, kW);
}

TEST_F(PreviewInMainWindow, RightButtonShowsTheCompareViewWhileHeld)
{
    HDRMainWindow& w = window();
    MakeSeries(3);
    w.showResultImage();
    HDRImagePreview* preview = w.m_pImagePreview;
    const QImage result = w.getCurrentViewPixmap().toImage();
    const QImage source = w.getResultCompareView().toImage();
    // If the two views were equal, the swap below could not be seen.
    ASSERT_NE(result, source);
    QWidget* viewport = preview->scrollArea()->viewport();
    QTest::mousePress(viewport, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(preview->image().toImage(), source);
    QTest::mouseRelease(viewport, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(preview->image().toImage(), result);
}

TEST_F(PreviewInMainWindow, ChangedResultsCountAndTheThirdClearsTheTimelineHighlights)
{
    HDRMainWindow& w = window();
    ASSERT_NE(w.m_pTimelineDock, nullptr);
    w.m_iChangeCount = 0;
    w.saveProjectAct->setEnabled(false);
    const std::vector<unsigned short> thumbnail(160 * 120 * 3, 0x8000);
    w.m_pTimelineDock->addEntry(thumbnail.data(), 0, QStringLiteral("Punkt"), true);
    const HDRExposureLabel* entry = w.m_pTimelineDock->m_vecLabels.back();
    ASSERT_TRUE(entry->m_bHighlighted);
    // An aborted calculation that finishes without a change clears only the abort flag: it neither
    // counts nor enables saving.
    w.m_pImagePreview->setCalculationAborted(true);
    w.m_pImagePreview->calculationFinished(false);
    EXPECT_FALSE(w.m_pImagePreview->isCalculationAborted());
    EXPECT_FALSE(w.saveProjectAct->isEnabled());
    EXPECT_EQ(w.m_iChangeCount, 0);
    // The entry stays highlighted after the first and second change and loses it with the third.
    for (int i = 1; i <= 3; ++i) {
        w.m_pImagePreview->calculationFinished(true);
        EXPECT_EQ(entry->m_bHighlighted, i <= 2) << i;
    }
    EXPECT_TRUE(w.saveProjectAct->isEnabled());
    EXPECT_EQ(w.m_iChangeCount, 3);
    w.saveProjectAct->setEnabled(false);
    w.m_iChangeCount = 0;
    // Deletes the test's entry from the shared timeline; the entry pointer must not be used after
    // this.
    w.m_pTimelineDock->clearEntries();
}
