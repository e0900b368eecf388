// The options window's tool-tip switch under a real X server (Xvfb): the
// pointer is moved by xdotool, so the tips come from real hover events
// through the main window's filter. The program runs itself again under
// xvfb-run.

#include "gui/windows/hdr_options_window.h"
#include "tests/gui/shell/xvfb_run.h"

#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_settings.h"
#include "gui/shell/hdr_mainwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

bool OptionsOnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

bool MovePointerTo(const QPoint& global)
{
    return QProcess::execute(QStringLiteral("xdotool"), { QStringLiteral("mousemove"), QString::number(global.x()),
                                                          QString::number(global.y()) }) == 0;
}

} // namespace

TEST(OptionsToolTipsUnderXvfb, RunsTheX11CasesOnAVirtualScreen)
{
    if (OptionsOnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        << "xdotool is missing (scripts/deps installs it)";
    RunUnderXvfb(QStringLiteral("1920x1080x24"), QStringLiteral("OptionsToolTipsX11.*"),
                 QStringLiteral("[  PASSED  ] 1 test"), 120000);
}

TEST(OptionsToolTipsX11, UncheckingHidesAHoveredTipAtOnce)
{
    if (!OptionsOnX11())
        GTEST_SKIP() << "runs under Xvfb only";
    QTemporaryDir home;
    const QByteArray savedHome = qgetenv("HOME_FOR_TESTS");
    qputenv("HOME_FOR_TESTS", home.path().toLocal8Bit());
    QDir().mkpath(home.path() + QStringLiteral("/Tarvo 6 Pro"));
    const int forceMode = MP_GetCalcForceMode();
    MP_UI_SetCalcForceMode(MP_CALCMODE_CPU);
    {
        HDRMainWindow main(0, QString(), QString());
        HDROptionsWindow* options = main.m_pOptionsWindow;
        ASSERT_NE(options, nullptr);
        options->move(100, 100);
        options->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(options));
        QCheckBox* box = options->m_pToolTipsCheckBox;
        ASSERT_TRUE(box->isChecked());
        const QPoint centre = box->mapToGlobal(box->rect().center());

        ASSERT_TRUE(MovePointerTo(centre));
        ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 5000));
        EXPECT_TRUE(QToolTip::text().contains(HDROptionsWindow::tr("ToolTips aktivieren/deaktivieren")));

        // unchecked while the tip shows: it goes at once, and hovering brings no new one
        box->setChecked(false);
        EXPECT_FALSE(QToolTip::isVisible());
        ASSERT_TRUE(MovePointerTo(centre + QPoint(3, 1)));
        EXPECT_FALSE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 1500));

        // checked again, before any apply: hovering shows tips again
        box->setChecked(true);
        ASSERT_TRUE(MovePointerTo(centre + QPoint(-3, 0)));
        EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 5000));
        options->hide();
    }
    MP_UI_SetCalcForceMode(forceMode);
    qputenv("HOME_FOR_TESTS", savedHome);
}
