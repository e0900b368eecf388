// The temperature spin box's focus on a real X screen (Xvfb): the test
// program runs itself again under xvfb-run with the xcb platform.

#include "raw_window_fixture.h"

#include "tests/gui/shell/xvfb_run.h"

#include <QApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

namespace {

bool OnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

class RawDevelopmentX11 : public RawWindowTest::CRawWindowTest
{
protected:
    void SetUp() override
    {
        if (!OnX11())
            GTEST_SKIP() << "runs under Xvfb only";
        CRawWindowTest::SetUp();
    }
    void TearDown() override
    {
        if (OnX11())
            CRawWindowTest::TearDown();
    }
};

TEST_F(RawDevelopmentX11, SpinBoxReportsItsFocusAndTakesTheWheel)
{
    HDRRAWDevelopmentWindow& w = window();
    QSignalSpy focus(w.m_pWhiteBalanceSpinBox, &HDRWhiteBalanceSpinBox::gotFocus);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // the continue button holds the focus first
    EXPECT_EQ(focus.count(), 0);
    QTest::mouseClick(w.m_pWhiteBalanceSpinBox, Qt::LeftButton, Qt::NoModifier,
                      w.m_pWhiteBalanceSpinBox->rect().center());
    QTRY_COMPARE(focus.count(), 1);
    EXPECT_EQ(w.m_pWhiteBalanceSpinBox->focusPolicy(), Qt::WheelFocus);
    // typing a temperature does nothing until editing ends
    w.m_pWhiteBalanceSpinBox->selectAll();
    QTest::keyClicks(w.m_pWhiteBalanceSpinBox, QStringLiteral("4200"));
    EXPECT_LT(w.m_fWhiteBalanceTemperature, 0.0f);
    QTest::keyClick(w.m_pWhiteBalanceSpinBox, Qt::Key_Return);
    EXPECT_FLOAT_EQ(w.m_fWhiteBalanceTemperature, 4200.0f);
    EXPECT_EQ(w.m_pWhiteBalanceListWidget->currentRow(), 14);
    w.close();
}

} // namespace

TEST(RawDevelopmentUnderXvfb, RunsOnARealScreen)
{
    if (OnX11())
        GTEST_SKIP() << "already under Xvfb";
    TestSupport::RunUnderXvfb(QStringLiteral("1920x1080x24"), QStringLiteral("RawDevelopmentX11.*"),
                              QStringLiteral("[  PASSED  ] 1 test"));
}
