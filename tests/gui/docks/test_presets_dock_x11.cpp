// The presets dock's layout under a real X server (Xvfb, 1920 x 1080): docked
// the visible tiles form one column, floating they fill rows as wide as the
// dock, and a filter click scrolls the highlighted tile into view. The test
// program runs itself again under xvfb-run with the xcb platform.

#include "tests/gui/docks/presets_dock_fixture.h"
#include "tests/gui/shell/xvfb_run.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

bool PresetsDockOnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

class PresetsDockX11 : public TestSupport::CPresetsDockTest
{
protected:
    void SetUp() override
    {
        if (!PresetsDockOnX11())
            GTEST_SKIP() << "runs under Xvfb only";
        CPresetsDockTest::SetUp();
    }
    void TearDown() override
    {
        if (PresetsDockOnX11())
            CPresetsDockTest::TearDown();
    }
    // n presets of one category in a shown window, the dock docked at the right.
    void ShowDockWithPresets(int n, QSize window)
    {
        for (int i = 0; i < n; ++i)
            System(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("natural"));
        MakeDock();
        m_pWindow->addDockWidget(Qt::RightDockWidgetArea, &dock());
        m_pWindow->resize(window);
        m_pWindow->move(0, 0);
        m_pWindow->show();
        dock().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow.get()));
        QTest::qWait(100);
    }
    QPoint Cell(int i)
    {
        const int index = dock().m_pPresetGridLayout->indexOf(tile(i));
        if (index < 0)
            return {-1, -1};
        int row = 0, column = 0, rows = 0, columns = 0;
        dock().m_pPresetGridLayout->getItemPosition(index, &row, &column, &rows, &columns);
        return {column, row};
    }
};

} // namespace

TEST(PresetsDockUnderXvfb, RunsTheX11CasesOnAVirtualScreen)
{
    if (PresetsDockOnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    TestSupport::RunUnderXvfb(QStringLiteral("1920x1080x24"), QStringLiteral("PresetsDockX11.*"),
                              QStringLiteral("[  PASSED  ] 2 tests"), 120000);
}

TEST_F(PresetsDockX11, DockedTilesFormOneColumnFloatingThreeWideRowsOfThree)
{
    ShowDockWithPresets(7, QSize(1200, 1000));
    ASSERT_FALSE(dock().isFloating());
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Cell(i), QPoint(0, i)) << i;
    EXPECT_EQ(dock().width(), PresetPreviewBaseSize() + 282);

    dock().setFloating(true);
    const int tileWidth = tile(0)->sizeHint().width();
    dock().resize(3 * (tileWidth + 8) + 4, 900);
    QTest::qWait(200);
    ASSERT_TRUE(dock().isFloating());
    ASSERT_EQ(dock().width(), 3 * (tileWidth + 8) + 4);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Cell(i), QPoint(i % 3, i / 3)) << i;
    EXPECT_EQ(dock().m_pPresetScrollArea->width(), dock().width() - 12);

    dock().setFloating(false);
    QTest::qWait(200);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Cell(i), QPoint(0, i)) << i;
}

TEST_F(PresetsDockX11, AFilterClickScrollsTheHighlightedTileIntoView)
{
    ShowDockWithPresets(12, QSize(1200, 800));
    QScrollArea* area = dock().m_pPresetScrollArea;
    EXPECT_EQ(area->verticalScrollBar()->value(), 0);
    ASSERT_GT(area->verticalScrollBar()->maximum(), 0);
    tile(10)->setHighlighted(true);
    dock().m_vFilterButtons[2]->click();   // the same tiles: the highlighted one stays and is shown
    QTest::qWait(50);
    EXPECT_TRUE(calls().empty());
    EXPECT_GT(area->verticalScrollBar()->value(), 0);
    const QRect inView = QRect(tile(10)->mapTo(area->viewport(), QPoint(0, 0)), tile(10)->size());
    EXPECT_GE(inView.top(), 0);
    EXPECT_LT(inView.top(), area->viewport()->height());
}
