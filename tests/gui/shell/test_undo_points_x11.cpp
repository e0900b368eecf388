// The undo picture and the timeline's hover preview on a real X screen of
// 2560 x 1440 (Xvfb): the picture is a third of the screen wide (853 x 639),
// and the pointer resting on an entry shows it centred over the main window.
// The test program runs itself again under xvfb-run with the xcb platform.

#include "tests/gui/shell/project_fixture.h"
#include "tests/gui/shell/undo_fixture.h"
#include "tests/gui/shell/xvfb_run.h"

#include "gui/docks/hdr_exposure_label.h"
#include "model/shared_services.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QTest>
#include <QToolTip>

#include <cstdlib>

namespace {

bool UndoPointsOnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

class UndoX11 : public TestSupport::CProjectWindowTest
{
protected:
    void SetUp() override
    {
        if (!UndoPointsOnX11())
            GTEST_SKIP() << "runs under Xvfb only";
        CProjectWindowTest::SetUp();
        // the engine records the screen as start-up does
        const QRect screen = GetScreenGeometry();
        TestSupport::SetEngineScreen(screen.width(), screen.height());
    }
    void TearDown() override
    {
        if (!UndoPointsOnX11())
            return;
        window().clearUndo();
        window().setUndoLevel(-1);
        CProjectWindowTest::TearDown();
    }
};

QWidget* VisibleToolTip()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("QTipLabel") && widget->isVisible())
            return widget;
    return nullptr;
}

} // namespace

TEST(UndoPointsUnderXvfb, RunsOnAWideScreen)
{
    if (UndoPointsOnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    TestSupport::RunUnderXvfb(QStringLiteral("2560x1440x24"), QStringLiteral("UndoX11.*"),
                              QStringLiteral("[  PASSED  ] 1 test"));
}

TEST_F(UndoX11, PictureIsAThirdOfTheScreenWideAndTheHoverShowsItOverTheWindow)
{
    HDRMainWindow& w = window();
    ASSERT_EQ(GetScreenGeometry().size(), QSize(2560, 1440));
    ASSERT_NE(LoadRealSeries(), nullptr);
    w.setGeometry(200, 150, 1800, 1100);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    testing::internal::CaptureStdout();
    w.writeUndoPoint();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(w.m_iUndoLevel, 0);
    const QString picture = w.getUserDataPath() + QStringLiteral("temp0/undo.png");
    EXPECT_EQ(QImage(picture).size(), QSize(853, 639));

    HDRTimelineDockWidget* dock = w.m_pTimelineDock;
    ASSERT_EQ(dock->getEntryCount(), 1);
    ASSERT_TRUE(dock->isVisible());
    HDRExposureLabel* label = dock->m_vecLabels[0];
    QTest::qWait(100);
    QCursor::setPos(label->mapToGlobal(QPoint(80, 60)));
    QElapsedTimer clock;
    clock.start();
    while (VisibleToolTip() == nullptr && clock.elapsed() < 5000)
        QTest::qWait(20);
    const QWidget* tip = VisibleToolTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("<img src = '") + picture + QStringLiteral("'>")));
    // the whole picture with its caption, its middle near the window's
    EXPECT_GE(tip->width(), 853);
    EXPECT_GE(tip->height(), 639);
    const QPoint centre = w.geometry().center();
    EXPECT_LE(std::abs(tip->geometry().center().x() - centre.x()), 40) << tip->geometry().x();
    EXPECT_LE(std::abs(tip->geometry().center().y() - centre.y()), 80) << tip->geometry().y();
    QToolTip::hideText();
}
