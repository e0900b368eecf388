// The preview under a real X server (Xvfb, 1920 x 1080): the pointer moved by
// the server enters and leaves the label, the colour-pick magnifier follows
// it and the hover stamp is painted where the pointer is. The test program
// runs itself again under xvfb-run with the xcb platform.

#include "tests/gui/shell/preview_fixture.h"
#include "tests/gui/shell/xvfb_run.h"

#include "model/exposure_series.h"

#include <QCursor>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace TestSupport;

namespace {

bool OnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

class PreviewX11 : public CPreviewTest
{
protected:
    void SetUp() override
    {
        if (!OnX11())
            GTEST_SKIP() << "runs under Xvfb only";
        CPreviewTest::SetUp();
        m_pHost->move(0, 0);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pHost.get()));
    }
    void TearDown() override
    {
        if (!OnX11())
            return;
        g_iGlobalPickKind = -1;
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        CPreviewTest::TearDown();
    }
    // Moves the server's pointer to a label position and lets the events in.
    void PointTo(QPoint labelPos)
    {
        QCursor::setPos(label()->mapToGlobal(labelPos));
        QTest::qWait(150);
    }
};

} // namespace

TEST(PreviewUnderXvfb, RunsTheX11CasesOnAVirtualScreen)
{
    if (OnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    RunUnderXvfb(QStringLiteral("1920x1080x24"), QStringLiteral("PreviewX11.*"), QStringLiteral("[  PASSED  ] 3 tests"),
                 120000);
}

TEST_F(PreviewX11, EnteringReportsThePixelLeavingEmptiesTheRow)
{
    preview().setImage(CodedPicture(400, 300));
    QSignalSpy moves(label(), &_QPreviewLabel::moveSignal);
    QSignalSpy leaves(label(), &_QPreviewLabel::leaveSignal);
    PointTo(QPoint(20, 30));
    ASSERT_FALSE(moves.isEmpty());
    EXPECT_EQ(moves.last().at(0).toPoint(), QPoint(20, 30));
    PointTo(QPoint(-40, -40));   // onto the view beside the picture
    EXPECT_FALSE(leaves.isEmpty());
}

TEST_F(PreviewX11, MagnifierFollowsThePointerDuringAColourPick)
{
    const QPixmap picture = CodedPicture(400, 300);
    preview().setImage(picture);
    QApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    g_iGlobalPickKind = 4;
    PointTo(QPoint(50, 60));
    QLabel* magnifier = label()->magnifier();
    ASSERT_TRUE(magnifier->isVisible());
    EXPECT_EQ(magnifier->pos(), label()->mapToGlobal(QPoint(50, 60)) + QPoint(10, 10));
    const QImage shown = magnifier->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.pixel(3 * 15 + 7, 3 * 15 + 7), picture.toImage().pixel(50, 60));
    PointTo(QPoint(-40, -40));
    EXPECT_FALSE(magnifier->isVisible());
}

TEST_F(PreviewX11, HoverStampIsPaintedAtThePointer)
{
    CExposureSeries series;
    series.m_iWidth = 2000;
    series.m_iHeight = 1000;
    QPixmap black(800, 400);
    black.fill(Qt::black);
    preview().setImage(black);
    preview().setBrushMode(true, QCursor(), 1.0f, 1.0f, 0, 255, 0);
    PointTo(QPoint(200, 200));
    const QImage near = label()->grab().toImage();
    EXPECT_GT(qGreen(near.pixel(200, 200)), 0);
    EXPECT_EQ(qGreen(near.pixel(600, 200)), 0);
    PointTo(QPoint(600, 200));
    const QImage moved = label()->grab().toImage();
    EXPECT_EQ(qGreen(moved.pixel(200, 200)), 0);
    EXPECT_GT(qGreen(moved.pixel(600, 200)), 0);
}
