// The stencil painter under a real X server (Xvfb): its keys act only while
// the pointer is over the window, except the zoom keys, and a Shift move
// shifts the selected target by five image pixels at any zoom. The test
// program runs itself again under xvfb-run.

#include "stencil_fixture.h"

#include "foundation/shortcuts.h"
#include "tests/gui/shell/xvfb_run.h"

#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace StencilTest;

namespace {

bool StencilOnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

class StencilX11 : public Painter
{
protected:
    void SetUp() override
    {
        if (!StencilOnX11())
            GTEST_SKIP() << "runs under Xvfb only";
        Painter::SetUp();
        ASSERT_TRUE(m_Dir.isValid());
        const QString path = m_Dir.filePath(QStringLiteral("shortcuts.ini"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[StencilPainter]\nzoomIn=Qt::Key_Plus\nzoomOut=Qt::Key_Minus\nnewStencil=N\n"
                   "moveLeft=Qt::Key_Left\nmoveRight=Qt::Key_Right\nmoveUp=Qt::Key_Up\nmoveDown=Qt::Key_Down\n");
        file.close();
        CShortcutManager manager(path);
        painter().SetupShortcuts(&manager);
        m_Image = Picture(m_iW, m_iH);
        painter().BeginImage(m_Image.data(), m_iW, m_iH);
        painter().show();
        painter().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&painter()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return painter().isActiveWindow(); }, 5000));
    }
    void TearDown() override
    {
        if (m_pPainter) {
            painter().hide();
            painter().EndImage();
        }
        Painter::TearDown();
    }
    void PointerOutside()
    {
        QCursor::setPos(painter().mapToGlobal(QPoint(-40, -40)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !painter().m_bMouseInside; }, 5000));
    }
    void PointerInside()
    {
        QCursor::setPos(view().mapToGlobal(QPoint(20, 20)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return painter().m_bMouseInside; }, 5000));
    }
    const int m_iW = 160, m_iH = 120;
    QTemporaryDir m_Dir;
};

} // namespace

TEST(StencilUnderXvfb, Runs)
{
    if (StencilOnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    TestSupport::RunUnderXvfb(QStringLiteral("1280x1024x24"), QStringLiteral("StencilX11.*"),
                              QStringLiteral("[  PASSED  ] 1 test"));
}

TEST_F(StencilX11, OnlyTheZoomKeysActOutsideAndShiftMovesFivePixelsAtAnyZoom)
{
    ASSERT_TRUE(view().IsEditable());
    painter().SetStencil(0, Unit(0.5, 0.5, 0.02f));
    view().GetStencil(0)->m_pDstHandle->m_bSelected = true;
    const QPointF start = painter().GetStencil(0).fPntDstPosRel;

    PointerOutside();
    const float zoom = view().GetZoom();
    QTest::keyClick(&painter(), Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(&painter(), Qt::Key_N);
    EXPECT_EQ(painter().GetStencil(0).fPntDstPosRel, start);
    EXPECT_FALSE(painter().m_bNewStencilMode);
    QTest::keyClick(&painter(), Qt::Key_Plus);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view().GetZoom() > zoom; }, 2000));

    PointerInside();
    for (int round = 0; round < 2; ++round) {
        const double x = painter().GetStencil(0).fPntDstPosRel.x();
        QTest::keyClick(&painter(), Qt::Key_Left, Qt::ShiftModifier);
        EXPECT_NEAR(painter().GetStencil(0).fPntDstPosRel.x(), x - 5.0 / m_iW, 1e-9) << round;
        EXPECT_EQ(painter().GetStencil(0).fPntDstPosRel.y(), start.y()) << round;
        QTest::keyClick(&painter(), Qt::Key_Plus);
    }
    QTest::keyClick(&painter(), Qt::Key_N);
    EXPECT_TRUE(painter().m_bNewStencilMode);
}
