// The statistics window: its page rebuilt at each showing, its two sizes by
// screen class (offscreen and under Xvfb) and its exit button.

#include "gui/windows/hdr_statistic.h"
#include "gui/windows/hdr_statistic_window.h"
#include "tests/gui/shell/xvfb_run.h"

#include "engine/runtime/mp_settings.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

// Shows the statistics window with counters kept in a temporary ini file and checks what the user
// would see. A window gets a pointer to its HDRStatistic first and takes the page text from it
// when it is shown. Its sizes depend on the screen size set through MP_InitSettings, which is
// shared by the whole program, so that call comes before a window is built and the usual 1920 x
// 1080 is set again afterwards.
class StatisticWindowTest : public ::testing::Test
{
protected:
    void TearDown() override { MP_InitSettings(2, 1920, 1080); }
    QTemporaryDir m_Dir;
    // Built from the path of m_Dir, so it must stay declared after it.
    HDRStatistic m_Statistic{ m_Dir.path() + QStringLiteral("/") };
};

namespace {

// Browser and button sizes for a screen of the given size.
void CheckStatisticWindowSizes(int screenWidth, int screenHeight, QSize browser, QSize button)
{
    MP_InitSettings(2, screenWidth, screenHeight);
    QTemporaryDir dir;
    // Declared before the window, which holds a pointer to it, so it is destroyed later.
    HDRStatistic statistic(dir.path() + QStringLiteral("/"));
    HDRStatisticWindow window;
    window.setStatistic(&statistic);
    window.show();
    // Lets pending layout and resize events run before the sizes are read.
    QApplication::processEvents();
    EXPECT_EQ(window.m_pStatisticBrowser->size(), browser);
    EXPECT_EQ(window.m_pExitButton->size(), button);
    EXPECT_GE(window.width(), browser.width());
    window.m_pExitButton->click();
    EXPECT_FALSE(window.isVisible());
    MP_InitSettings(2, 1920, 1080);
}

} // namespace

TEST_F(StatisticWindowTest, ShowingRebuildsThePageAndExitCloses)
{
    HDRStatisticWindow window;
    window.setStatistic(&m_Statistic);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Statistic Window Title"));
    EXPECT_TRUE(window.m_pStatisticBrowser->isReadOnly());
    EXPECT_EQ(window.m_pStatisticBrowser->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(window.m_pExitButton->text(), QStringLiteral("Statistic Exit"));
    EXPECT_EQ(window.m_pExitButton->toolTip(),
              QStringLiteral("<H4><p>tooltip StatistikWindow verlassen</p></H4><p></p>"));

    // Counted after setStatistic() but before show(), so a page built too early would lack the 7.
    m_Statistic.count(QStringLiteral("m_iHelpOpened"), 7);
    window.show();
    EXPECT_TRUE(window.m_pStatisticBrowser->toPlainText().contains(QStringLiteral("Hilfe geöffnet: 7")));
    // Counted while open: on the page only after the next showing.
    m_Statistic.count(QStringLiteral("m_iHelpOpened"), 1);
    // Gives a delayed refresh the chance to run. The page must still show the old number.
    QApplication::processEvents();
    EXPECT_TRUE(window.m_pStatisticBrowser->toPlainText().contains(QStringLiteral("Hilfe geöffnet: 7")));
    window.m_pExitButton->click();
    EXPECT_FALSE(window.isVisible());
    window.show();
    EXPECT_TRUE(window.m_pStatisticBrowser->toPlainText().contains(QStringLiteral("Hilfe geöffnet: 8")));

    // A modal run ends with the exit button.
    window.hide();
    // exec() does not return until the window closes, so the click is queued first and runs inside
    // its event loop.
    QTimer::singleShot(0, &window, [&window] { window.m_pExitButton->click(); });
    window.exec();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(StatisticWindowTest, SizesFollowTheScreenClass)
{
    CheckStatisticWindowSizes(1920, 1080, QSize(600, 600), QSize(76, 34));
    CheckStatisticWindowSizes(3840, 2160, QSize(800, 800), QSize(106, 42));
    // Narrower than the first screen but much taller, and still given the large sizes: height
    // alone can be enough.
    CheckStatisticWindowSizes(1000, 1836, QSize(800, 800), QSize(106, 42));
}

TEST(StatisticWindowUnderXvfb, RunsTheX11CasesOnAVirtualScreen)
{
    // Under xcb this is already the inner run, which must not start another one.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        GTEST_SKIP() << "this is the run under Xvfb";
    // GoogleTest does not count a skipped test as passed, so this text stands for a case that
    // really ran.
    TestSupport::RunUnderXvfb(QStringLiteral("1920x1080x24"), QStringLiteral("StatisticWindowX11.*"),
                              QStringLiteral("[  PASSED  ] 1 test"), 120000);
}

TEST(StatisticWindowX11, BothViewsOnARealScreen)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "runs under Xvfb only";
    CheckStatisticWindowSizes(1920, 1080, QSize(600, 600), QSize(76, 34));
    // Here the width alone leads to the large sizes, as the height is that of the small case.
    CheckStatisticWindowSizes(3264, 1080, QSize(800, 800), QSize(106, 42));
}
