// The comparison window under a real X server (Xvfb): the magnifier
// following the pointer, a drag in the radar and the "toggleZoom" shortcut
// read by a real shortcut manager. The test program runs itself again under
// xvfb-run.

#include "gui/tools/srcompare/sr_compare_window.h"

#include "gui/widgets/gui_pushbutton.h"
#include "tests/gui/shell/xvfb_run.h"

#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// The name is that of the Qt platform plugin in use, and xcb is the X11 one. The two suites split
// on it: off X11 the fixture skips its tests and Runs starts the program again, under X11 it is
// the other way round.
bool SRCompareOnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Polls the condition and runs the event loop for 10 ms between tries, so that X events and
// repaints arrive meanwhile. The condition is tried before the limit is checked: one that already
// holds costs no wait, and the default limit gives 501 tries before false comes back.
template <class F>
bool WaitForSRCompare(F condition, int timeoutMs = 5000)
{
    for (int waited = 0; !condition(); waited += 10) {
        if (waited >= timeoutMs)
            return false;
        QTest::qWait(10);
    }
    return true;
}

class SRCompareX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!SRCompareOnX11())
            GTEST_SKIP() << "runs under Xvfb only";
        const int pw = 2400, ph = 1800;
        m_Processed.assign(size_t(pw) * ph * 3, 0);
        // A ramp in the first channel of each pixel, 16 per pixel: pixel 1 gets 16, pixel 4095
        // gets 65520, and pixel 4096 starts again at 0, so the values stay within 16 bits.
        for (size_t i = 0; i < m_Processed.size(); i += 3)
            m_Processed[i] = uint16_t((i / 3) % 4096 * 16);
        m_Original.assign(size_t(pw / 2) * (ph / 2) * 3, 0x8000);
        m_Data.pProcessed = m_Processed.data();
        m_Data.iProcessedWidth = pw;
        m_Data.iProcessedHeight = ph;
        m_Data.pOriginal = m_Original.data();
        m_Data.iOriginalWidth = pw / 2;
        m_Data.iOriginalHeight = ph / 2;
        m_pWindow = std::make_unique<CSRCompareWindow>();
        m_pWindow->SetData(&m_Data);
        m_pWindow->m_pImage->Init();
        m_pWindow->show();
        m_pWindow->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow.get()));
        ASSERT_TRUE(WaitForSRCompare([&] { return m_pWindow->isActiveWindow(); }));
        ASSERT_TRUE(m_pWindow->m_pImage->m_bPartialView);
    }
    // GoogleTest calls this after a skipped SetUp too, and then no window was made.
    void TearDown() override
    {
        if (m_pWindow)
            m_pWindow->hide();
    }
    CSuRe_Image& View() { return *m_pWindow->m_pImage; }

    // m_Data holds bare pointers into the two vectors. They are declared before the window and so
    // destroyed after it, and must not be resized while the window has the data.
    std::vector<uint16_t> m_Processed;
    std::vector<uint16_t> m_Original;
    SSRCompareData m_Data;
    std::unique_ptr<CSRCompareWindow> m_pWindow;
};

} // namespace

// The last argument is GoogleTest's summary line for three passed tests. Skipped tests do not
// count as passed there, and the number has to change when a test is added to or taken from
// SRCompareX11.
TEST(SRCompareUnderXvfb, Runs)
{
    if (SRCompareOnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    TestSupport::RunUnderXvfb(QStringLiteral("1280x1024x24"), QStringLiteral("SRCompareX11.*"),
                              QStringLiteral("[  PASSED  ] 3 tests"));
}

TEST_F(SRCompareX11, TheMagnifierFollowsThePointerAndLeavesWithIt)
{
    m_pWindow->m_pTopControls->m_pZoomButton->click();
    ASSERT_TRUE(m_pWindow->m_pTopControls->m_bZoomOn);
    CSuRe_Image& v = View();
    const QRect picture = v.m_Visible.translated(v.GetViewOrigin());
    for (const QPoint local : {picture.center(), picture.center() + QPoint(-120, 40)}) {
        const QPoint global = v.mapToGlobal(local);
        QCursor::setPos(global);
        // Both parts are needed: at the second point the magnifier is still shown from the first,
        // so the flag alone would end the wait before the new position has arrived.
        ASSERT_TRUE(WaitForSRCompare([&] { return v.m_bMagnifierShown && v.m_MousePos == local; }));
        // placement mode 0: centred on the pointer
        EXPECT_LE(std::abs(v.m_MagnifierFrame.center().x() - local.x()), 1);
        EXPECT_LE(std::abs(v.m_MagnifierFrame.center().y() - local.y()), 1);
        EXPECT_FALSE(v.m_MagnifierImage.isNull());
    }
    // shown on screen: the magnifier's frame differs from the picture without it
    const QImage with = v.grab().toImage();
    QCursor::setPos(m_pWindow->mapToGlobal(QPoint(-50, -50)));
    ASSERT_TRUE(WaitForSRCompare([&] { return !v.m_bMagnifierShown; }));
    EXPECT_NE(v.grab().toImage(), with);
}

TEST_F(SRCompareX11, ADragInTheRadarMovesTheView)
{
    CSuRe_Image& v = View();
    ASSERT_TRUE(v.RadarActive());
    const QRect radar = v.m_Radar;
    const QPoint from = radar.topLeft() + QPoint(radar.width() / 4, radar.height() / 4);
    QTest::mousePress(&v, Qt::LeftButton, Qt::NoModifier, from);
    EXPECT_EQ(v.m_iDragMode, 2);
    const QPoint to = radar.topLeft() + QPoint(radar.width() / 2, radar.height() / 2);
    QTest::mouseMove(&v, to);
    // The threshold lies between the press at a quarter of the radar and the drop at half of it.
    ASSERT_TRUE(WaitForSRCompare([&] { return v.m_dCenterX > 0.4; }));
    QTest::mouseRelease(&v, Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_EQ(v.m_iDragMode, 0);
    // Two radar pixels as a fraction of the picture. Halving an odd width in whole pixels already
    // loses half a pixel.
    EXPECT_NEAR(v.m_dCenterX, 0.5, 2.0 / radar.width());
    EXPECT_NEAR(v.m_dCenterY, 0.5, 2.0 / radar.height());
    // a press on the radar's frame border starts no drag
    QTest::mousePress(&v, Qt::LeftButton, Qt::NoModifier, radar.topLeft() - QPoint(3, 3));
    EXPECT_EQ(v.m_iDragMode, 0);
    QTest::mouseRelease(&v, Qt::LeftButton, Qt::NoModifier, radar.topLeft() - QPoint(3, 3));
}

TEST_F(SRCompareX11, TheToggleZoomShortcutClicksTheMagnifierButton)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("shortcuts.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[SRCompareWindow]\ntoggleZoom=Z\n");
    file.close();
    // The manager is a local of this test, while the window belongs to the fixture and outlives
    // it. The window is therefore given a null manager before the test ends.
    CShortcutManager manager(path);
    m_pWindow->InitShortcuts(&manager);
    EXPECT_EQ(manager.GetGroup(), QStringLiteral("SRCompareWindow"));
    QTest::keyClick(m_pWindow.get(), Qt::Key_Z);
    EXPECT_TRUE(m_pWindow->m_pTopControls->m_bZoomOn);
    EXPECT_TRUE(m_pWindow->m_pTopControls->m_pZoomButton->isChecked());
    EXPECT_TRUE(m_pWindow->m_pTopControls->m_pStrengthCombo->isEnabled());
    QTest::keyClick(m_pWindow.get(), Qt::Key_Z);
    EXPECT_FALSE(m_pWindow->m_pTopControls->m_bZoomOn);
    // without a manager nothing happens
    m_pWindow->InitShortcuts(nullptr);
}
