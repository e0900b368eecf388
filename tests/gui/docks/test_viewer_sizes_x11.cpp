// The history picture and the panorama view on real X screens (Xvfb) of
// 1920 x 1080 and 2560 x 1440: the test program runs itself again under
// xvfb-run for each screen.

#include "engine/runtime/mp_init.h"
#include "gui/docks/hdr_view_docks.h"
#include "tests/gui/shell/xvfb_run.h"

#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Tells the two runs of the same program apart: false in the outer run, which starts xvfb-run, and
// true in the inner one, which does the measuring.
bool ViewerSizesOnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

class ViewerSizeX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so no view is made on another
        // platform.
        if (!ViewerSizesOnX11())
            GTEST_SKIP() << "runs under Xvfb only";
        MP_UI_Init(nullptr, 2, 1920, 1080);
    }
    // "W x H" from the outer run.
    static QSize Expected()
    {
        // "1728x864" becomes 1728 x 864. Without the variable there are not two parts, and the
        // invalid QSize of -1 x -1 matches no shown view.
        const QStringList parts = qEnvironmentVariable("TARVO_EXPECT_VIEW").split(QLatin1Char('x'));
        return parts.size() == 2 ? QSize(parts[0].toInt(), parts[1].toInt()) : QSize();
    }
};

} // namespace

TEST(ViewerSizesUnderXvfb, RunsOnBothScreens)
{
    if (ViewerSizesOnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    ASSERT_FALSE(xvfb.isEmpty()) << "xvfb-run is missing (scripts/deps installs it)";
    const struct
    {
        const char* screen;
        // Nine tenths of the screen width, and half of that as height: 1920 gives 1728 x 864, 2560
        // gives 2304 x 1152.
        const char* view;
    } screens[] = { { "-screen 0 1920x1080x24", "1728x864" }, { "-screen 0 2560x1440x24", "2304x1152" } };
    for (const auto& s : screens) {
        QProcess run;
        // setProcessEnvironment replaces the whole environment, so the inner run starts from a
        // copy of this one.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("TARVO_EXPECT_VIEW"), QString::fromLatin1(s.view));
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        // The filter keeps the inner run to the measuring tests; the one running here is not
        // started again.
        run.start(xvfb, TestSupport::XvfbDisplayArgs() + QStringList{ QStringLiteral("-s"), QString::fromLatin1(s.screen),
                          QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=ViewerSizeX11.*") });
        ASSERT_TRUE(run.waitForFinished(120000));
        const QString out = QString::fromLocal8Bit(run.readAll());
        EXPECT_EQ(run.exitCode(), 0) << s.screen << "\n" << out.right(3000).toStdString();
        // The exit code is also 0 when tests are skipped or none match the filter, so the count of
        // passed tests is checked too. It has to follow the number of ViewerSizeX11 tests.
        EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 2 tests"))) << s.screen << "\n"
                                                                            << out.right(3000).toStdString();
    }
}

TEST_F(ViewerSizeX11, HistoryPictureFillsNineTenthsOfTheWidth)
{
    HDRHistoryView view;
    EXPECT_EQ(QSize(view.m_iViewWidth, view.m_iViewHeight), Expected());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(view.m_pViewLabel->size(), Expected());
    // Picture and label have the same size, so the picture fills its label exactly.
    EXPECT_EQ(view.m_pViewLabel->pixmap().size(), Expected());
    view.done(0);
}

TEST_F(ViewerSizeX11, PanoramaViewIsAWholeNumberOfTiles)
{
    HDRPanoramaView view;
    EXPECT_EQ(QSize(view.m_iViewWidth, view.m_iViewHeight), Expected());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(view.m_pScrollArea->size(), Expected());
    EXPECT_EQ(view.m_pViewLabel->size(), Expected());
    view.done(0);
}
