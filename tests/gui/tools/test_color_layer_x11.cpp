// The layer list under a real X server (Xvfb): the pointer nudge after a
// move and the "ColorModule" shortcuts read by a real shortcut manager.
// The test program runs itself again under xvfb-run.

#include "tests/gui/tools/color_module_fixture.h"

#include "gui/tools/colormodule/cm_image.h"

#include "foundation/shortcuts.h"
#include "tests/gui/shell/xvfb_run.h"

#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QShortcut>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace ColorModuleTest;

namespace {

bool ColorLayerOnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Runs the event loop in steps of 10 ms until the condition holds; it is tested before the first
// wait and again after the last. Returns false on a timeout, so callers assert on the result.
template <class F>
bool WaitForColorLayer(F condition, int timeoutMs = 5000)
{
    for (int waited = 0; !condition(); waited += 10) {
        if (waited >= timeoutMs)
            return false;
        QTest::qWait(10);
    }
    return true;
}

class ColorLayerX11 : public ColorModuleFixture
{
protected:
    void SetUp() override
    {
        // The skip returns before the base SetUp has run, but gtest still calls TearDown, which
        // has to cope with that.
        if (!ColorLayerOnX11())
            GTEST_SKIP() << "runs under Xvfb only";
        ColorModuleFixture::SetUp();
    }
};

} // namespace

TEST(ColorLayerUnderXvfb, Runs)
{
    if (ColorLayerOnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    // The filter selects the tests of ColorLayerX11 and the last string counts them: a test added
    // there needs a new number, and a skipped one is not counted as passed.
    TestSupport::RunUnderXvfb(QStringLiteral("1280x1024x24"), QStringLiteral("ColorLayerX11.*"),
                              QStringLiteral("[  PASSED  ] 2 tests"));
}

TEST_F(ColorLayerX11, TwoMovesLeaveThePointerWhereItWas)
{
    AddLayers({true, true, true});
    const QPoint start(600, 500);
    QCursor::setPos(start);
    // The X server moves the pointer in its own time, so the position is polled, not read once.
    ASSERT_TRUE(WaitForColorLayer([&] { return QCursor::pos() == start; }));
    QSignalSpy updates(&list(), &ColorModule::CColorControls::SigUpdate);
    list().OnMoveLayerUp(0);  // refused: no move, no nudge
    QTest::qWait(50);
    EXPECT_EQ(QCursor::pos(), start);
    list().OnMoveLayerDown(0);
    ASSERT_TRUE(WaitForColorLayer([&] { return QCursor::pos() != start; }));
    EXPECT_EQ(std::abs(QCursor::pos().y() - start.y()), 1);
    EXPECT_EQ(QCursor::pos().x(), start.x());
    // The second move nudges by one pixel the other way, so a pair of moves leaves no drift.
    list().OnMoveLayerUp(1);
    EXPECT_TRUE(WaitForColorLayer([&] { return QCursor::pos() == start; }));
    EXPECT_EQ(updates.size(), 2);
}

TEST_F(ColorLayerX11, TheModuleShortcutsDriveTheOpenLayer)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("shortcuts.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[ColorModule]\nnewLayer=N\nopenLayer1=1\nopenLayer2=2\npickSourceColor=S\n"
               "copyToClipboard=C\nmoveLayerDown=Ctrl+Down\ninvertSelection=I\nzoomIn=Z\nzoom1To1=O\n");
    file.close();
    CShortcutManager manager(path);
    m_pModule->InitShortcuts(&manager);
    m_pModule->show();
    // Shortcuts of a window fire only while it is active, so the keys have to wait for the
    // activation.
    m_pModule->activateWindow();
    ASSERT_TRUE(WaitForColorLayer([&] { return m_pModule->isActiveWindow(); }));

    // the image view's zoom keys
    ColorModule::CImage& view = *m_pModule->m_pImageControls->m_pImage;
    // Only the size matters, so the pixels stay unset. The image has to be large, as a small one
    // may have a zoom limit of 1 and Z would do nothing.
    view.m_Image = QImage(4000, 3000, QImage::Format_ARGB32);
    view.CalcGeometry();
    QTest::keyClick(m_pModule.get(), Qt::Key_Z);
    EXPECT_FLOAT_EQ(view.m_fZoom, 1.1f);
    QTest::keyClick(m_pModule.get(), Qt::Key_O);
    EXPECT_FLOAT_EQ(view.m_fZoom, view.GetZoomForPixelScale(1.0f));
    view.m_Image = QImage();

    QTest::keyClick(m_pModule.get(), Qt::Key_N);
    QTest::keyClick(m_pModule.get(), Qt::Key_N);
    ASSERT_EQ(list().LayerCount(), 2);
    ColorModule::CColorLayer* first = list().Layer(0);
    EXPECT_TRUE(list().Layer(1)->m_bOpen);
    // The shortcut names count from 1, the list from 0: openLayer1 opens Layer(0).
    QTest::keyClick(m_pModule.get(), Qt::Key_1);
    EXPECT_TRUE(first->m_bOpen);
    EXPECT_FALSE(list().Layer(1)->m_bOpen);

    // Inactive: invert and copy do nothing; the source pick may start.
    QTest::keyClick(m_pModule.get(), Qt::Key_I);
    QTest::keyClick(m_pModule.get(), Qt::Key_C);
    EXPECT_FALSE(first->m_sSettings.m_bInverted);
    EXPECT_FALSE(list().m_bClipboardValid);
    QTest::keyClick(m_pModule.get(), Qt::Key_S);
    EXPECT_TRUE(first->m_bPickSrc);
    EXPECT_TRUE(m_pModule->m_pAbortShortcut->isEnabled());
    // While a pick runs, Escape belongs to the abort shortcut: it ends the pick and leaves the
    // window open.
    QTest::keyClick(m_pModule.get(), Qt::Key_Escape);
    EXPECT_FALSE(first->m_bPickSrc);
    EXPECT_TRUE(m_pModule->isVisible());

    // Set directly on the record; the same two keys that did nothing above now have to work.
    first->m_sSettings.m_bActive = true;
    QTest::keyClick(m_pModule.get(), Qt::Key_I);
    QTest::keyClick(m_pModule.get(), Qt::Key_C);
    EXPECT_TRUE(first->m_sSettings.m_bInverted);
    EXPECT_TRUE(list().m_bClipboardValid);
    QTest::keyClick(m_pModule.get(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(list().Layer(1), first);
    EXPECT_EQ(first->m_iIdx, 1);
    m_pModule->hide();
}
