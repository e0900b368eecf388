// A host's hand-off file with a byte its encoding forbids, handed to the real
// program on an X screen (Xvfb): on its command line at start and by a second
// start. The refusal box shows on the screen (found with xdotool) and the log
// names the file, the line and the column; nothing loads. The test program
// runs itself again under xvfb-run.

#include "process_fixture.h"

#include "tests/gui/shell/xvfb_run.h"
#include "tests/support/sanitizer_scale.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

using TestSupport::kSanitizerSlowdown;

bool HandOffRefusalOnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// The refusal box's title, in either language.
const QString c_RefusedTitle = QStringLiteral("^(Loading refused|Ladevorgang abgelehnt)$");

// UTF-16 with a mark; line 5 holds the lone surrogate D800 after 31 characters.
const QString c_BadFile = QStringLiteral(TARVO_SOURCE_DIR "/tests/gui/shell/fixtures/handoff/bad_utf16_lone_surrogate.lif");

class HandOffRefusalX11 : public ProgramProcessTest
{
protected:
    void SetUp() override
    {
        if (!HandOffRefusalOnX11())
            GTEST_SKIP() << "runs under Xvfb only (the outer case starts it)";
        ProgramProcessTest::SetUp();
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            << "xdotool is missing (scripts/deps installs it)";
        // Qt wants its runtime folder private.
        QFile::setPermissions(tmpDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // An instance on the X screen, started with the arguments.
    QProcess* startOnScreen(const QStringList& arguments)
    {
        auto p = makeProcess(arguments);
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        p->setProcessEnvironment(env);
        p->start();
        EXPECT_TRUE(p->waitForStarted()) << p->errorString().toStdString();
        QProcess* raw = p.get();
        m_Running.push_back(std::move(p));
        return raw;
    }

    // The refusal as the log gives it: the file, then line 5 and column 32.
    static bool LogsTheRefusal(const QByteArray& output)
    {
        static const QRegularExpression c_Line(
            QStringLiteral("Hand-off file refused: %1: (Zeile|Line) 5, (Spalte|column) 32: ")
                .arg(QRegularExpression::escape(c_BadFile)));
        return c_Line.match(QString::fromUtf8(output)).hasMatch();
    }
};

} // namespace

TEST(HandOffRefusalUnderXvfb, RunsOnAnXScreen)
{
    if (HandOffRefusalOnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    TestSupport::RunUnderXvfb(QStringLiteral("1920x1080x24"), QStringLiteral("HandOffRefusalX11.*"),
                              QStringLiteral("[  PASSED  ] 2 tests."), 300000);
}

// The host starts the program with the file: the box comes before anything loads.
TEST_F(HandOffRefusalX11, AFileGivenAtStartShowsTheRefusalOnTheScreen)
{
    QProcess* p = startOnScreen({ c_BadFile });
    EXPECT_FALSE(waitForWindow(p, c_RefusedTitle).isEmpty()) << seen(p).right(3000).toStdString();
    EXPECT_TRUE(waitForOutput(p, "Hand-off file refused: "));
    const QByteArray output = seen(p);
    EXPECT_TRUE(LogsTheRefusal(output)) << output.right(3000).toStdString();
    EXPECT_FALSE(output.contains("Path of Image")) << output.right(3000).toStdString();
}

// A second start hands the file to the running window: the box shows over it.
TEST_F(HandOffRefusalX11, AFileHandedOverByASecondStartShowsTheRefusalOnTheScreen)
{
    QProcess* first = startOnScreen({});
    ASSERT_TRUE(waitForOutput(first, "Startup-Time: ")) << seen(first).right(2000).toStdString();
    ASSERT_FALSE(waitForWindow(first, QStringLiteral(" - V6\\.")).isEmpty()) << seen(first).right(2000).toStdString();
    ASSERT_EQ(run({ c_BadFile }), 0);
    EXPECT_FALSE(waitForWindow(first, c_RefusedTitle).isEmpty()) << seen(first).right(3000).toStdString();
    EXPECT_TRUE(waitForOutput(first, "Hand-off file refused: "));
    const QByteArray output = seen(first);
    EXPECT_TRUE(output.contains("Message received: " + c_BadFile.toUtf8() + "\n")) << output.right(3000).toStdString();
    EXPECT_TRUE(LogsTheRefusal(output)) << output.right(3000).toStdString();
    EXPECT_FALSE(output.contains("Path of Image")) << output.right(3000).toStdString();
}
