// The compare dock on a real X screen (Xvfb, 2560 x 1440, a medium screen):
// the split line and a luminance handle dragged with the real pointer, and
// the docked size of that screen class. The test program runs itself again
// under xvfb-run.

#include "tests/gui/shell/calc_fixture.h"
#include "tests/gui/shell/xvfb_run.h"

#include "engine/runtime/mp_settings.h"
#include "gui/tools/compare/compare_dock.h"
#include "gui/tools/tool_windows.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

#include <functional>

namespace {

bool CompareOnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

bool CompareXdo(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// The limit only stands for a lost event: a loaded machine may take seconds.
bool CompareWaitFor(const std::function<bool()>& done, int limitMs = 30000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs)
        QTest::qWait(10);
    return done();
}

class CompareX11 : public TestSupport::CCalcWindowTest
{
protected:
    static void SetUpTestSuite()
    {
        if (CompareOnX11())
            CCalcWindowTest::SetUpTestSuite();
    }
    static void TearDownTestSuite()
    {
        if (CompareOnX11())
            CCalcWindowTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        if (!CompareOnX11())
            GTEST_SKIP() << "runs under Xvfb only";
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            << "xdotool is missing (scripts/deps installs it)";
        CCalcWindowTest::SetUp();
        MP_InitSettings(4, 2560, 1440);
        MakeSeries(3);
        dock()->Reset();
        dock()->setFloating(false);
        dock()->setVisible(true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
        QTest::qWait(100);
        dock()->UpdateViews();
        ASSERT_FALSE(dock()->m_pCompareLabel->m_pSplit->IsEmpty());
    }
    void TearDown() override
    {
        if (!CompareOnX11())
            return;
        CompareXdo({ QStringLiteral("mouseup"), QStringLiteral("1") });
        dock()->setVisible(false);
        dock()->Reset();
        CCalcWindowTest::TearDown();
    }
    CCompareDockWidget* dock() { return window().m_pCompareDock; }
    bool PointerTo(QWidget* widget, QPoint at)
    {
        const QPoint g = widget->mapToGlobal(at);
        return CompareXdo({ QStringLiteral("mousemove"), QString::number(g.x()), QString::number(g.y()) });
    }
    // Presses the real button at from, moves in steps to 'to' and lets go.
    void PointerDrag(QWidget* widget, QPoint from, QPoint to, const std::function<bool()>& grabbed)
    {
        ASSERT_TRUE(PointerTo(widget, from + QPoint(0, 40)));
        QTest::qWait(30);
        ASSERT_TRUE(PointerTo(widget, from));
        QTest::qWait(30);
        ASSERT_TRUE(CompareXdo({ QStringLiteral("mousedown"), QStringLiteral("1") }));
        ASSERT_TRUE(CompareWaitFor(grabbed));
        for (int step = 1; step <= 4; ++step) {
            ASSERT_TRUE(PointerTo(widget, from + (to - from) * step / 4));
            QTest::qWait(30);
        }
        ASSERT_TRUE(CompareXdo({ QStringLiteral("mouseup"), QStringLiteral("1") }));
        // the release comes after the moves: once it is seen, so are they
        ASSERT_TRUE(CompareWaitFor([&] { return !grabbed(); }));
    }
};

} // namespace

TEST(CompareDockUnderXvfb, RunsOnAMediumScreen)
{
    if (CompareOnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    TestSupport::RunUnderXvfb(QStringLiteral("2560x1440x24"), QStringLiteral("CompareX11.*"),
                              QStringLiteral("[  PASSED  ] 2 tests"));
}

TEST_F(CompareX11, DockedOnAMediumScreenTheLineDragsToItsMargin)
{
    EXPECT_EQ(dock()->size(), QSize(432, 432));
    CCompareLabel* label = dock()->m_pCompareLabel;
    SCompareSplit& split = *label->m_pSplit;
    const Helper::CClampedRect& r = split.m_ImageRect;
    // dragged far past the left edge: the position runs to 0, the line stays 10 px inside
    PointerDrag(label, split.SplitCenter(), QPoint(r.Left() - 200, split.SplitCenter().y()),
                [&] { return split.m_bDragging; });
    EXPECT_FLOAT_EQ(split.m_fPosition.Get(), 0.0f);
    EXPECT_EQ(split.SplitLine().x1(), r.Left() + 10);
    EXPECT_FALSE(split.m_bDragging);
}

TEST_F(CompareX11, LowHandleDragsAndPushesTheHighOne)
{
    dock()->m_pLuminanceButton->setChecked(true);
    QTest::qWait(30);
    CLuminanceLabel* bar = dock()->m_pLuminanceLabel;
    ASSERT_TRUE(bar->isEnabled());
    ASSERT_FALSE(bar->pixmap().isNull());
    const int y = bar->height() / 2;
    PointerDrag(bar, QPoint(bar->HandleX(bar->Low()), y), QPoint(bar->width() + 100, y),
                [&] { return bar->m_pHandles[0]->m_bDragging; });
    EXPECT_FLOAT_EQ(bar->Low(), 0.95f);
    EXPECT_FLOAT_EQ(bar->High(), 1.0f);
}
