// Second starts of the real program while a hand-over's box is open, and a
// host's hand-off file handed over, on an X screen (Xvfb). The first instance runs with the xcb platform; its windows
// are found with xdotool and closed as a window manager's close button does
// (WM_DELETE_WINDOW). The second starts are processes of their own. The test
// program runs itself again under xvfb-run.

#include "process_fixture.h"

#include "tests/gui/shell/x11_close.h"
#include "tests/gui/shell/xvfb_run.h"
#include "tests/support/sanitizer_scale.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

using TestSupport::CloseWindows;
using TestSupport::kSanitizerSlowdown;

bool SecondStartOnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// The title of the box that refuses a hand-over's files, in either language.
const QString c_RefusedBoxTitle = QStringLiteral("^(Loading refused|Ladevorgang abgelehnt)$");
// A second start's list kept while a hand-over's box is open.
const QByteArray c_KeptBehindBoxLine = "Message kept until the running work has ended: hand-over\n";

// Lets a stopped process go on at the end of a scope.
class CContinueProcess
{
public:
    explicit CContinueProcess(qint64 pid)
        : m_Pid(pid)
    {
    }
    ~CContinueProcess() { ::kill(pid_t(m_Pid), SIGCONT); }
    CContinueProcess(const CContinueProcess&) = delete;
    CContinueProcess& operator=(const CContinueProcess&) = delete;

private:
    qint64 m_Pid;
};

class SecondStartX11 : public ProgramProcessTest
{
protected:
    void SetUp() override
    {
        if (!SecondStartOnX11())
            GTEST_SKIP() << "runs under Xvfb only (the outer case starts it)";
        ProgramProcessTest::SetUp();
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            << "xdotool is missing (scripts/deps installs it)";
        // Qt wants its runtime folder private.
        QFile::setPermissions(tmpDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A photograph a hand-over opens.
    QString photo(const QString& name, Qt::GlobalColor colour)
    {
        const QString path = m_Home.path() + QStringLiteral("/Photos/") + name;
        QDir().mkpath(QFileInfo(path).path());
        QImage image(600, 500, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(path, "JPG")) << path.toStdString();
        return path;
    }

    // A start without arguments on the X screen, just started.
    QProcess* startOnScreen()
    {
        auto p = makeProcess({});
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        p->setProcessEnvironment(env);
        p->start();
        p->waitForStarted();
        m_Running.push_back(std::move(p));
        return m_Running.back().get();
    }

    // The first instance on the X screen, started and its main window shown.
    QProcess* startFirst()
    {
        QProcess* first = startOnScreen();
        if (!waitForOutput(first, "Startup-Time: "))
            return first;
        m_strMainWindow = waitForWindow(first, QStringLiteral(" - V6\\."));
        return first;
    }

    // A photograph that is not there: a hand-over refuses it with a box.
    QString missingPhoto() const { return m_Home.path() + QStringLiteral("/gone/missing.jpg"); }
    // The refusal box's window once a second start handed the path over, or
    // empty (the start failed or no box came).
    QString handOverRefused(QProcess* first, const QString& path)
    {
        if (run({ path }) != 0)
            return QString();
        return waitForWindow(first, c_RefusedBoxTitle);
    }

    // The lines for a failure's report: each one's start and length.
    static std::string Shown(const QList<QByteArray>& lines)
    {
        QByteArray shown;
        for (const QByteArray& line : lines)
            shown += "\"" + line.left(80) + "\" (" + QByteArray::number(line.size()) + ")\n";
        return shown.toStdString();
    }

    // Reads the process's output until line occurs count times (never more).
    bool waitForCount(QProcess* p, const QByteArray& line, qsizetype count)
    {
        waitForSeen(p, [&](const QByteArray& output) { return output.count(line) >= count; });
        return seen(p).count(line) == count;
    }

    // The first instance with a hand-over's box open and the lists kept
    // behind it, each one's start handed over; the box's window, or empty.
    QString boxWithListsKept(QProcess* first, const QList<QStringList>& lists)
    {
        const QString box = handOverRefused(first, missingPhoto());
        if (box.isEmpty())
            return box;
        for (const QStringList& list : lists)
            if (run(list) != 0)
                return QString();
        return waitForCount(first, c_KeptBehindBoxLine, lists.size()) ? box : QString();
    }

    // Sends the signal and reads the output to the process's end; false when
    // it did not end.
    bool endBySignal(QProcess* p, int signalNumber)
    {
        if (::kill(pid_t(p->processId()), signalNumber) != 0)
            return false;
        const bool ended = p->waitForFinished(120000 * kSanitizerSlowdown);
        m_Seen[p] += p->readAllStandardOutput();
        return ended;
    }

    QString m_strMainWindow;
};

// The signals that end a session or a run from a terminal.
struct SEndSignal
{
    int iNumber;
    const char* szName;
};
const SEndSignal c_aEndSignals[] = { { SIGTERM, "SIGTERM" }, { SIGHUP, "SIGHUP" }, { SIGINT, "SIGINT" } };

} // namespace

TEST(SecondStartUnderXvfb, RunsOnAnXScreen)
{
    if (SecondStartOnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    // The cases of the lists handed over, and the others, at once.
    TestSupport::RunUnderXvfbAtOnce(
        QStringLiteral("1920x1080x24"),
        { { QStringLiteral("SecondStartX11.Lists*"), QStringLiteral("[  PASSED  ] 3 tests.") },
          { QStringLiteral("SecondStartX11.*-SecondStartX11.Lists*"), QStringLiteral("[  PASSED  ] 3 tests.") } },
        400000);
}

TEST_F(SecondStartX11, ListsHandedOverWhileAHandOversBoxIsOpenArriveAtOnceAndOpenAfterItInTheirOrder)
{
    QProcess* first = startFirst();
    ASSERT_FALSE(m_strMainWindow.isEmpty()) << seen(first).right(2000).toStdString();
    const qint64 pid = first->processId();
    const QString missing = missingPhoto();
    const QString box = handOverRefused(first, missing);
    ASSERT_FALSE(box.isEmpty()) << seen(first).right(2000).toStdString();

    // Two more starts while the box is open: each list is taken at once.
    const QString single = photo(QStringLiteral("single.jpg"), Qt::gray);
    const QStringList series{ photo(QStringLiteral("series 1.jpg"), Qt::darkGray),
                              photo(QStringLiteral("series 2.jpg"), Qt::lightGray) };
    const QByteArray seriesText = series.join(QLatin1Char(' ')).toUtf8();
    ASSERT_EQ(run({ single }), 0);
    EXPECT_TRUE(waitForOutput(first, "Message received: " + single.toUtf8() + "\n"))
        << seen(first).right(2000).toStdString();
    ASSERT_EQ(run(series), 0);
    EXPECT_TRUE(waitForOutput(first, "Message received: " + seriesText + "\n"))
        << seen(first).right(2000).toStdString();
    // Both kept behind the box, which is still open (each kept line may
    // reach the pipe after its received line).
    EXPECT_TRUE(waitForCount(first, c_KeptBehindBoxLine, 2)) << seen(first).right(2000).toStdString();
    EXPECT_EQ(VisibleWindow(pid, c_RefusedBoxTitle), box);
    EXPECT_FALSE(seen(first).contains("Kept message opened: "));
    const qsizetype beforeClose = seen(first).size();

    // The box closed, both open after it, in the order of their starts.
    ASSERT_TRUE(CloseWindows({ box }));
    EXPECT_TRUE(waitForSeen(first, [&](const QByteArray& output) {
        const qsizetype at = output.indexOf("Command Line Load:" + seriesText + "\n");
        return at >= 0 && output.indexOf("InterpretReceivedMessage: ", at) >= 0;
    })) << seen(first).right(3000).toStdString();
    const QByteArray after = seen(first).mid(beforeClose);
    const QList<QByteArray> kept = LinesAfter(after, "Kept message opened: ");
    EXPECT_TRUE(kept == (QList<QByteArray>{ single.toUtf8(), seriesText })) << Shown(kept);
    const QList<QByteArray> loads = LinesAfter(seen(first), "Command Line Load:");
    EXPECT_TRUE(loads == (QList<QByteArray>{ missing.toUtf8(), single.toUtf8(), seriesText })) << Shown(loads);
    EXPECT_EQ(seen(first).count("Nothing to load: "), 1);
}

TEST_F(SecondStartX11, ListsTakenButNotOpenedWhenTheProgramEndsAreNamedInItsLog)
{
    QProcess* first = startFirst();
    ASSERT_FALSE(m_strMainWindow.isEmpty()) << seen(first).right(2000).toStdString();
    const qint64 pid = first->processId();
    const QString missing = missingPhoto();
    const QString box = handOverRefused(first, missing);
    ASSERT_FALSE(box.isEmpty()) << seen(first).right(2000).toStdString();
    // A photograph handed over while the box is open: kept behind it.
    const QString single = photo(QStringLiteral("single.jpg"), Qt::gray);
    ASSERT_EQ(run({ single }), 0);
    ASSERT_TRUE(waitForOutput(first, "Message received: " + single.toUtf8() + "\n"))
        << seen(first).right(2000).toStdString();

    // The user closes the box and then the window at once (both requests
    // reach the program together: it is held still meanwhile). A focus
    // stack handed over in between waits in a list file.
    const QStringList stack = FocusStackPaths(1500, QStringLiteral("Late"));
    const QByteArray stackText = stack.join(QLatin1Char(' ')).toUtf8();
    {
        ASSERT_EQ(::kill(pid_t(pid), SIGSTOP), 0);
        const CContinueProcess resume(pid);
        EXPECT_EQ(run(stack), 0);
        ASSERT_TRUE(CloseWindows({ box, m_strMainWindow }));
    }
    ASSERT_TRUE(first->waitForFinished(120000 * kSanitizerSlowdown)) << seen(first).right(2000).toStdString();
    m_Seen[first] += first->readAllStandardOutput();
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first->exitCode(), 0);

    // Neither was opened; both are named, in their order.
    const QByteArray output = seen(first);
    const QList<QByteArray> named = LinesAfter(output, "Handed-over list not opened: ");
    EXPECT_TRUE(named == (QList<QByteArray>{ single.toUtf8(), stackText })) << Shown(named);
    const QList<QByteArray> loads = LinesAfter(output, "Command Line Load:");
    EXPECT_TRUE(loads == QList<QByteArray>{ missing.toUtf8() }) << Shown(loads);
    EXPECT_FALSE(output.contains("Kept message opened: "));
    // The stack's list file was read (and removed), not left for the next start.
    EXPECT_TRUE(QDir(userFolder()).entryList({ QStringLiteral("handover-*") }, QDir::Files | QDir::System).isEmpty());
}

TEST_F(SecondStartX11, ListsKeptBehindABoxAreNamedWhenASignalEndsTheProgram)
{
    // The end of a desktop session and of the terminal the program runs in.
    for (const SEndSignal& end : { c_aEndSignals[0], c_aEndSignals[1] }) {
        SCOPED_TRACE(end.szName);
        QProcess* first = startFirst();
        ASSERT_FALSE(m_strMainWindow.isEmpty()) << seen(first).right(2000).toStdString();
        const QString tag = QString::fromLatin1(end.szName);
        const QStringList single{ photo(tag + QStringLiteral("/single.jpg"), Qt::gray) };
        const QStringList series{ photo(tag + QStringLiteral("/series 1.jpg"), Qt::darkGray),
                                  photo(tag + QStringLiteral("/series 2.jpg"), Qt::lightGray) };
        const QStringList stack = FocusStackPaths(1500, tag);
        ASSERT_FALSE(boxWithListsKept(first, { single, series, stack }).isEmpty())
            << seen(first).right(2000).toStdString();

        ASSERT_TRUE(endBySignal(first, end.iNumber)) << seen(first).right(2000).toStdString();
        EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(first->exitCode(), 0);
        const QByteArray output = seen(first);
        EXPECT_TRUE(output.contains("Signal received: " + QByteArray(end.szName))) << output.right(2000).toStdString();
        // The box gave way and nothing else asked; no list was opened, each is named.
        const QList<QByteArray> rejected = LinesAfter(output, "Dialog rejected for the end: ");
        EXPECT_EQ(rejected.size(), 1) << Shown(rejected);
        EXPECT_TRUE(QRegularExpression(c_RefusedBoxTitle).match(QString::fromUtf8(rejected.value(0))).hasMatch())
            << Shown(rejected);
        const QList<QByteArray> named = LinesAfter(output, "Handed-over list not opened: ");
        const QList<QByteArray> lists{ single.join(QLatin1Char(' ')).toUtf8(), series.join(QLatin1Char(' ')).toUtf8(),
                                       stack.join(QLatin1Char(' ')).toUtf8() };
        EXPECT_TRUE(named == lists) << Shown(named);
        EXPECT_FALSE(output.contains("Kept message opened: "));
        EXPECT_TRUE(
            QDir(userFolder()).entryList({ QStringLiteral("handover-*") }, QDir::Files | QDir::System).isEmpty());
    }
}

TEST_F(SecondStartX11, ASignalEndsAnIdleWindowAsItsCloseDoes)
{
    for (const SEndSignal& end : { c_aEndSignals[0], c_aEndSignals[2] }) {
        SCOPED_TRACE(end.szName);
        QProcess* first = startFirst();
        ASSERT_FALSE(m_strMainWindow.isEmpty()) << seen(first).right(2000).toStdString();
        ASSERT_TRUE(endBySignal(first, end.iNumber)) << seen(first).right(2000).toStdString();
        EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(first->exitCode(), 0);
        const QByteArray output = seen(first);
        EXPECT_TRUE(output.contains("Signal received: " + QByteArray(end.szName))) << output.right(2000).toStdString();
        // The window's own close ran; nothing was left to keep.
        EXPECT_TRUE(output.contains("Closing  Time: ")) << output.right(2000).toStdString();
        EXPECT_FALSE(output.contains("Handed-over list not opened: "));
        EXPECT_FALSE(output.contains("Unsaved work"));
        EXPECT_FALSE(QFileInfo::exists(userFolder() + QStringLiteral("Recover.tarvoProject")));
    }
}

TEST_F(SecondStartX11, UnsavedWorkIsOfferedAtTheNextStartAfterASignalEndedTheProgram)
{
    QProcess* first = startFirst();
    ASSERT_FALSE(m_strMainWindow.isEmpty()) << seen(first).right(2000).toStdString();
    const QStringList series{ photo(QStringLiteral("series 1.jpg"), Qt::darkGray),
                              photo(QStringLiteral("series 2.jpg"), Qt::lightGray) };
    const QByteArray seriesText = series.join(QLatin1Char(' ')).toUtf8();
    ASSERT_EQ(run(series), 0);
    ASSERT_TRUE(waitForSeen(first, [&](const QByteArray& output) {
        const qsizetype at = output.indexOf("Command Line Load:" + seriesText + "\n");
        return at >= 0 && output.indexOf("InterpretReceivedMessage: ", at) >= 0;
    })) << seen(first).right(3000).toStdString();

    ASSERT_TRUE(endBySignal(first, SIGTERM)) << seen(first).right(2000).toStdString();
    EXPECT_EQ(first->exitCode(), 0);
    const QString recovery = userFolder() + QStringLiteral("Recover.tarvoProject");
    EXPECT_TRUE(seen(first).contains("Unsaved work kept for the next start: " + recovery.toUtf8() + "\n"))
        << seen(first).right(3000).toStdString();
    EXPECT_FALSE(seen(first).contains("Dialog rejected for the end: "));
    ASSERT_TRUE(QFileInfo(recovery).isFile());

    // The next start offers it (asked before its window is built).
    QProcess* next = startOnScreen();
    EXPECT_FALSE(
        waitForWindow(next, QStringLiteral("^(Automatically saved project|Automatisch gespeichertes Projekt)$"))
            .isEmpty())
        << readFile(userFolder() + QStringLiteral("startup.log")).right(3000).toStdString();
}

TEST_F(SecondStartX11, AHandOffFileInLatin1OpensBothImagesOfItsFolder)
{
    // The collected file declares ISO-8859-1 and names the folder "Jürgen"
    // under /tmp/handoff-repro (one Latin-1 byte for the "ü"); here the same
    // folder under the test's home, its name in UTF-8 on disk.
    QFile collected(QStringLiteral(TARVO_SOURCE_DIR "/tests/gui/shell/fixtures/handoff/latin1.lif"));
    ASSERT_TRUE(collected.open(QIODevice::ReadOnly));
    const QString base = m_Home.path() + QStringLiteral("/Photos");
    QByteArray text = collected.readAll().replace("/tmp/handoff-repro", base.toUtf8());
    const QString folder = base + QStringLiteral("/J\u00fcrgen");
    const QString a = photo(QStringLiteral("J\u00fcrgen/a.jpg"), Qt::gray);
    const QString b = photo(QStringLiteral("J\u00fcrgen/b.jpg"), Qt::darkGray);
    const QString lif = m_Home.path() + QStringLiteral("/host.lif");
    {
        QFile file(lif);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(text), text.size());
    }

    QProcess* first = startFirst();
    ASSERT_FALSE(m_strMainWindow.isEmpty()) << seen(first).right(2000).toStdString();
    ASSERT_EQ(run({ lif }), 0);
    // Both images' load lines, which may reach the pipe after the hand-over's end.
    const auto loaded = [&](const QByteArray& output, const QString& image) {
        return output.contains("Load: " + image.toUtf8() + " - ");
    };
    EXPECT_TRUE(waitForSeen(first, [&](const QByteArray& output) {
        const qsizetype at = output.indexOf("Command Line Load:" + lif.toUtf8() + "\n");
        return at >= 0 && output.indexOf("InterpretReceivedMessage: ", at) >= 0 &&
               ((loaded(output, a) && loaded(output, b)) || output.contains("Hand-off file refused"));
    })) << seen(first).right(3000).toStdString();
    const QByteArray output = seen(first);
    EXPECT_TRUE(output.contains("ImportPath: " + folder.toUtf8() + "\n")) << output.right(3000).toStdString();
    EXPECT_FALSE(output.contains("Hand-off file refused"));
    for (const QString& image : { a, b })
        EXPECT_TRUE(loaded(output, image)) << image.toStdString();
}
