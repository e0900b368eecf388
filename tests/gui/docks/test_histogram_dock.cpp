#include "gui/docks/hdr_histogram_dock.h"

#include "engine/runtime/mp_settings.h"
#include "gui/docks/hdr_view_docks.h"
#include "gui/widgets/clickable_label.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "model/exposure_services.h"
#include "tests/gui/docks/dock_fixture.h"
#include "tests/model/support/test_bitmaps.h"

#include <FreeImage.h>
#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<HDRHistogramDockWidget> MakeDock()
{
    return std::make_unique<HDRHistogramDockWidget>(QStringLiteral("HDR-Histogramm"));
}

QList<QCheckBox*> Boxes(const HDRHistogramDockWidget& dock)
{
    return {dock.m_pLuminanceCheckBox, dock.m_pRedCheckBox, dock.m_pGreenCheckBox, dock.m_pBlueCheckBox,
            dock.m_pCumulativeCheckBox};
}

class HistogramDockTest : public ::testing::Test
{
protected:
    void SetUp() override { MP_InitSettings(1, 1920, 1080); }
    void TearDown() override { MP_InitSettings(1, 1920, 1080); }
};

TEST_F(HistogramDockTest, NewDockShowsFourCurvesAndNoPicture)
{
    const auto dock = MakeDock();
    const bool expected[] = {true, true, true, true, false};
    const char* texts[] = {"Luminanz", "R", "G", "B", "kumulativ"};
    const QList<QCheckBox*> boxes = Boxes(*dock);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(boxes[i]->isChecked(), expected[i]);
        EXPECT_EQ(dock->displaySwitch(i), expected[i]);
        EXPECT_EQ(boxes[i]->text(), QString::fromUtf8(texts[i]));
        EXPECT_TRUE(boxes[i]->toolTip().startsWith(QStringLiteral("<H4><p>")));
    }
    EXPECT_FALSE(dock->displaySwitch(5));
    EXPECT_TRUE(dock->histogramPixmap().isNull());
    EXPECT_EQ(dock->pictureLabel(), dock->m_pHistogramLabel);
    EXPECT_TRUE(dock->features().testFlag(QDockWidget::DockWidgetClosable));
}

TEST_F(HistogramDockTest, EachToggleAsksForOneRedraw)
{
    const auto dock = MakeDock();
    QSignalSpy redraws(dock.get(), &HDRHistogramDockWidget::updateHistogram);
    QSignalSpy shows(dock.get(), &HDRHistogramDockWidget::showHistogram);
    int expected = 0;
    for (QCheckBox* box : Boxes(*dock)) {
        box->toggle();
        EXPECT_EQ(redraws.count(), ++expected);
        box->setChecked(box->isChecked());   // no change, no signal
        EXPECT_EQ(redraws.count(), expected);
        box->toggle();
        EXPECT_EQ(redraws.count(), ++expected);
    }
    EXPECT_EQ(shows.count(), 0);
}

TEST_F(HistogramDockTest, EachPressOnThePictureAsksForTheLargeHistogram)
{
    const auto dock = MakeDock();
    QSignalSpy shows(dock.get(), &HDRHistogramDockWidget::showHistogram);
    QSignalSpy clicks(dock->m_pHistogramLabel, &_QLabel::clicked);
    QSignalSpy redraws(dock.get(), &HDRHistogramDockWidget::updateHistogram);
    _QLabel* label = dock->m_pHistogramLabel;
    const QPoint at(20, 20);

    QTest::mousePress(label, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(shows.count(), 1);
    QTest::mouseRelease(label, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(shows.count(), 1);   // a release is no press
    // the second press of a double click arrives as a double-click event
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(at), label->mapToGlobal(QPointF(at)),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label, &doubleClick);
    EXPECT_EQ(shows.count(), 2);
    QTest::mousePress(label, Qt::RightButton, Qt::NoModifier, at);
    EXPECT_EQ(shows.count(), 3);
    EXPECT_EQ(clicks.count(), 3);
    EXPECT_EQ(redraws.count(), 0);
}

TEST_F(HistogramDockTest, PictureSizeFollowsTheScreenClass)
{
    struct SCase
    {
        int screenW, screenH, labelW, labelH;
    };
    const SCase cases[] = {
        {3840, 2160, 498, 337}, {2560, 1440, 398, 262}, {1920, 1080, 328, 210}, {1280, 1836, 498, 337}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.screenW);
        MP_InitSettings(1, c.screenW, c.screenH);
        const auto dock = MakeDock();
        EXPECT_EQ(dock->m_pHistogramLabel->size(), QSize(c.labelW, c.labelH));
        EXPECT_EQ(dock->m_pHistogramLabel->minimumSize(), dock->m_pHistogramLabel->maximumSize());
        EXPECT_GT(dock->height(), c.labelH + 25);   // the row of switches above
        EXPECT_EQ(dock->minimumHeight(), dock->maximumHeight());
    }
}

// The main window draws the histogram with the dock's switches.
class HistogramDockInWindow : public TestSupport::CDockWindowSuite
{
};

TEST_F(HistogramDockInWindow, SwitchesChooseTheCurvesDrawn)
{
    ExposureServices::SetPreviewMode(false);
    auto* series = new CExposureSeries();
    SExp shot;
    shot.strFilePath = QStringLiteral("/photos/shot_1.tif");
    shot.pBitmap = TestBitmaps::Gradient(600, 500, 7000);
    series->AddExposure(shot);
    series->SelectMiddleMaster();
    w().m_pExposureSeries = series;
    CExposure* exposure = series->m_vExposures.value(0);
    ASSERT_NE(exposure, nullptr);

    HDRHistogramDockWidget* dock = w().m_pHistogramDock;
    const QSize box = dock->m_pHistogramLabel->size();
    auto draw = [&] {
        w().updateHistogramDisplay(exposure, false, box.width(), box.height(), true);
        return dock->histogramPixmap().toImage();
    };
    const QImage all = draw();
    ASSERT_FALSE(all.isNull());
    EXPECT_EQ(all.size(), box);
    for (QCheckBox* c : Boxes(*dock))
        c->setChecked(false);
    const QImage none = draw();
    EXPECT_NE(all, none);
    dock->m_pRedCheckBox->setChecked(true);
    const QImage red = draw();
    EXPECT_NE(red, none);
    EXPECT_NE(red, all);
    for (QCheckBox* c : Boxes(*dock))
        c->setChecked(c != dock->m_pCumulativeCheckBox);
    EXPECT_EQ(draw(), all);
    ExposureServices::SetPreviewMode(true);
}

} // namespace
