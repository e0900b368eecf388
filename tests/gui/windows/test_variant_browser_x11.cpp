// The variant browser under a real X server (Xvfb, 1920 x 1080): real frames
// choose the animation rate, the mouse clicks, drags and double-clicks through
// the platform's event path, and a modal run returns the double-clicked tile.
// The test program runs itself again under xvfb-run with the xcb platform.

#include "gui/windows/variant_browser.h"
#include "tests/gui/shell/xvfb_run.h"

#include "engine/runtime/mp_settings.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <vector>

using namespace TestSupport;

namespace {

bool BrowserOnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

class VariantBrowserX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!BrowserOnX11())
            GTEST_SKIP() << "runs under Xvfb only";
        MP_InitSettings(2, 1920, 1080);
        m_Previews.assign(6, std::vector<unsigned char>(size_t(320) * 213 * 3));
        for (int i = 0; i < 6; ++i) {
            std::fill(m_Previews[size_t(i)].begin(), m_Previews[size_t(i)].end(), (unsigned char)(40 * i));
            m_Browser.setVariantImage(m_Previews[size_t(i)].data(), i, 320, 213);
        }
        m_Browser.setVariantCount(6);
        m_Browser.setVariantNames({ "A", "B", "C", "D", "E", "F" });
        m_Browser.setReference(0);
    }
    QWidget* viewport() { return m_Browser.pictureArea()->viewport(); }
    std::vector<std::vector<unsigned char>> m_Previews;
    HDRAlgorithmBrowser m_Browser;
};

} // namespace

TEST(VariantBrowserUnderXvfb, RunsTheX11CasesOnAVirtualScreen)
{
    if (BrowserOnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    RunUnderXvfb(QStringLiteral("1920x1080x24"), QStringLiteral("VariantBrowserX11.*"),
                 QStringLiteral("[  PASSED  ] 2 tests"), 120000);
}

TEST_F(VariantBrowserX11, ClickSetsTheReferenceAndADragPans)
{
    m_Browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_Browser));
    QTest::qWait(800);   // the tiles grow in
    const QPoint tile = m_Browser.tileRect(2).center();
    QTest::mouseMove(viewport(), tile);
    QTest::qWait(200);
    EXPECT_EQ(m_Browser.tileUnderCursor(), 2);
    QTest::mousePress(viewport(), Qt::LeftButton, {}, tile);
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, tile + QPoint(3, 2));
    EXPECT_EQ(m_Browser.reference(), 2);

    const float panBefore = m_Browser.panXTarget();
    QTest::mousePress(viewport(), Qt::LeftButton, {}, tile);
    QTest::mouseMove(viewport(), tile + QPoint(-20, 0));
    QTest::mouseMove(viewport(), tile + QPoint(-60, 0));
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, tile + QPoint(-60, 0));
    EXPECT_LT(m_Browser.panXTarget(), panBefore);   // the grid follows the mouse to the left
    EXPECT_EQ(m_Browser.reference(), 2);
    m_Browser.exitClicked();
    EXPECT_EQ(m_Browser.variantResult(), -1);
}

TEST_F(VariantBrowserX11, RealFramesSetTheRateAndADoubleClickEndsTheRun)
{
    float rateDuringRun = 0.0f;
    int intervalDuringRun = -1;
    QTimer::singleShot(900, &m_Browser, [&] {
        rateDuringRun = m_Browser.rate();
        intervalDuringRun = m_Browser.frameTimer() ? m_Browser.frameTimer()->interval() : -1;
        const QPoint tile = m_Browser.tileRect(4).center();
        QTest::mouseMove(viewport(), tile);
        QTimer::singleShot(300, &m_Browser, [this, tile] { QTest::mouseDClick(viewport(), Qt::LeftButton, {}, tile); });
    });
    // a run that never ends is a failure, not a hang
    QTimer::singleShot(20000, &m_Browser, [this] { m_Browser.abort(); });
    m_Browser.exec();
    EXPECT_EQ(m_Browser.variantResult(), 4);
    const float rates[] = { 16.66f, 33.33f, 50.0f, 66.66f, 100.0f };
    EXPECT_NE(std::find(std::begin(rates), std::end(rates), rateDuringRun), std::end(rates)) << rateDuringRun;
    EXPECT_EQ(intervalDuringRun, int(rateDuringRun));
    EXPECT_EQ(m_Browser.frameTimer(), nullptr);
    EXPECT_EQ(m_Browser.variantImage(4), nullptr);
}
