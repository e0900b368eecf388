// SIGTERM, SIGHUP and SIGINT at the real program's start on an X screen
// (Xvfb): behind the recovery question, behind a refusal of what the command
// line names, with a recovery that cannot be written (the home on a full
// file system), and with an older recovery in the user folder. The program
// must end within 5 s with 0, each step in its log, nothing of the user's
// lost. The test program runs itself again under xvfb-run.

#include "process_fixture.h"

#include "tests/gui/shell/x11_close.h"
#include "tests/gui/shell/xvfb_run.h"
#include "tests/support/folder_digest.h"
#include "tests/support/sanitizer_scale.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <functional>

#include <sys/statvfs.h>
#include <unistd.h>

namespace {

using TestSupport::CloseWindows;
using TestSupport::kSanitizerSlowdown;

bool SignalAtStartOnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

const QString c_StartRecoveryTitle = QStringLiteral("^(Automatically saved project|Automatisch gespeichertes Projekt)$");
const QString c_StartRefusedTitle = QStringLiteral("^(Loading refused|Ladevorgang abgelehnt)$");
const QString c_StartProgressTitle = QStringLiteral("^(Progress|Fortschritt) ");
// UTF-16 with a mark; line 5 holds a lone surrogate: refused with a box.
const QString c_BadHandOff =
    QStringLiteral(TARVO_SOURCE_DIR "/tests/gui/shell/fixtures/handoff/bad_utf16_lone_surrogate.lif");

// The signals that end a session, a terminal's run and a run from it.
struct SStartEndSignal
{
    int iNumber;
    const char* szName;
};
const SStartEndSignal c_aStartEndSignals[] = { { SIGTERM, "SIGTERM" }, { SIGHUP, "SIGHUP" }, { SIGINT, "SIGINT" } };

// The time a signal's end may take.
constexpr int c_iStartEndLimitMs = 5000 * kSanitizerSlowdown;

// The lines, one a line, for a comparison's report.
std::string StartLines(const QList<QByteArray>& lines)
{
    QByteArray joined;
    for (const QByteArray& line : lines)
        joined += line + '\n';
    return joined.toStdString();
}

// The reason names a file of the recovery: the project, its temporary
// ".new" file or a file in its data folder, with words of its own before
// ("...: FILE") or around it ("... FILE ...: cause").
bool NamesARecoveryFile(const QString& reason, const QString& project, const QString& dataFolder)
{
    const QString file = QStringLiteral("(?:%1(?:\\.new)?|%2/[A-Za-z0-9_.-]+)")
                             .arg(QRegularExpression::escape(project), QRegularExpression::escape(dataFolder));
    const QRegularExpression named(
        QStringLiteral("^(?:\\w[^\\n]*: %1|\\w[^\\n]* %1 [^\\n]*\\w: \\S[^\\n]*)$").arg(file),
        QRegularExpression::UseUnicodePropertiesOption);
    return named.match(reason).hasMatch();
}

class SignalAtStartX11 : public ProgramProcessTest
{
protected:
    void SetUp() override
    {
        if (!SignalAtStartOnX11())
            GTEST_SKIP() << "runs under Xvfb only (the outer case starts it)";
        ProgramProcessTest::SetUp();
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            << "xdotool is missing (scripts/deps installs it)";
        QFile::setPermissions(tmpDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void TearDown() override
    {
        ProgramProcessTest::TearDown();
        if (!m_strMounted.isEmpty()) {
            QProcess umount;
            umount.start(QStringLiteral("umount"), { QStringLiteral("-l"), m_strMounted });
            umount.waitForFinished(20000);
        }
    }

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


    // The load of the start paths has run.
    bool waitForStartLoad(QProcess* p, const QStringList& paths)
    {
        const QByteArray text = paths.join(QLatin1Char(' ')).toUtf8();
        return waitForSeen(p, [&](const QByteArray& output) {
            const qsizetype at = output.indexOf("Command Line Load:" + text + "\n");
            return at >= 0 && output.indexOf("InterpretReceivedMessage: ", at) >= 0;
        });
    }

    // Sends the signal and reads the output to the end; the milliseconds
    // the end took, or -1 when the process did not end within the limit.
    qint64 endBySignal(QProcess* p, int signalNumber)
    {
        QElapsedTimer clock;
        clock.start();
        if (::kill(pid_t(p->processId()), signalNumber) != 0)
            return -1;
        const bool ended = p->waitForFinished(c_iStartEndLimitMs);
        const qint64 took = clock.elapsed();
        m_Seen[p] += p->readAllStandardOutput();
        return ended ? took : -1;
    }

    // The process ended by itself with 0 within the limit, the signal named.
    void expectEndedInOrder(QProcess* p, qint64 took, const SStartEndSignal& end)
    {
        const QByteArray output = seen(p);
        EXPECT_GE(took, 0) << "still running after " << c_iStartEndLimitMs << " ms\n" << output.right(3000).toStdString();
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);
        EXPECT_TRUE(output.contains("Signal received: " + QByteArray(end.szName) + " (" +
                                    QByteArray::number(end.iNumber) + "): the program ends without asking\n"))
            << output.right(3000).toStdString();
    }


    // A photograph of the test's home.
    QString photo(const QString& name, Qt::GlobalColor colour)
    {
        const QString path = m_Home.path() + QStringLiteral("/Photos/") + name;
        QDir().mkpath(QFileInfo(path).path());
        QImage image(600, 500, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(path, "JPG")) << path.toStdString();
        return path;
    }

    // A JPEG cut after its first bytes.
    QString damagedPhoto()
    {
        const QString whole = photo(QStringLiteral("whole.jpg"), Qt::gray);
        QFile in(whole);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray head = in.read(300);
        const QString path = m_Home.path() + QStringLiteral("/Photos/damaged.jpg");
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        EXPECT_EQ(out.write(head), head.size());
        return path;
    }

    // A recovery project of an empty series in the user folder.
    void putRecovery(const QString& name)
    {
        const QString folder = userFolder();
        ASSERT_TRUE(QDir().mkpath(folder + name + QStringLiteral(".tarvodata")));
        QFile project(folder + name + QStringLiteral(".tarvoProject"));
        ASSERT_TRUE(project.open(QIODevice::WriteOnly));
        project.write("[General]\nsaveMode=8\n[ExposureSeries]\nSize=0\n");
        QFile data(folder + name + QStringLiteral(".tarvodata/CMap0000.dat"));
        ASSERT_TRUE(data.open(QIODevice::WriteOnly));
        data.write("older work");
    }

    // The names in the user folder that belong to recovery projects, by
    // name, joined by " | ".
    std::string recoveryEntries() const
    {
        return QDir(userFolder())
            .entryList({ QStringLiteral("Recover*") },
                       QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)
            .join(QStringLiteral(" | "))
            .toStdString();
    }

    // A small tmpfs as the next processes' home; false when mounting is
    // refused (not root, or no tmpfs).
    bool mountSmallHome(const QString& size)
    {
        const QString point = m_Home.path() + QStringLiteral("/small-home");
        QDir().mkpath(point);
        QProcess mount;
        mount.start(QStringLiteral("mount"), { QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                               QStringLiteral("size=") + size, QStringLiteral("tmpfs"), point });
        if (!mount.waitForFinished(20000) || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0)
            return false;
        m_strMounted = point;
        m_strHome = point;
        QDir(point).mkpath(QStringLiteral("tmp"));
        QFile::setPermissions(point + QStringLiteral("/tmp"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return true;
    }

    // Fills the mounted home up to the bytes left; false when it could not.
    bool fillMountedHome(qint64 left)
    {
        struct statvfs fs;
        if (::statvfs(QFile::encodeName(m_strMounted).constData(), &fs) != 0)
            return false;
        qint64 room = qint64(fs.f_bavail) * qint64(fs.f_frsize) - left;
        QFile filler(m_strMounted + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly))
            return false;
        const QByteArray block(64 * 1024, '\0');
        while (room > 0) {
            const qint64 n = filler.write(block.constData(), std::min<qint64>(room, block.size()));
            if (n <= 0)
                return false;
            room -= n;
        }
        return filler.flush();
    }

    // The mounted home, unmounted at the end.
    QString m_strMounted;
};

} // namespace

TEST(SignalAtStartUnderXvfb, RunsOnAnXScreen)
{
    if (SignalAtStartOnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    // The cases with a recovery project, and the others, at once.
    TestSupport::RunUnderXvfbAtOnce(
        QStringLiteral("1920x1080x24"),
        { { QStringLiteral("SignalAtStartX11.*Recovery*"), QStringLiteral("[  PASSED  ] 3 tests.") },
          { QStringLiteral("SignalAtStartX11.*-SignalAtStartX11.*Recovery*"), QStringLiteral("[  PASSED  ] 2 tests.") } },
        600000);
}

// The question about the recovery project is open when the signal comes: it
// gives way, the recovery stays as it was for the next start.
TEST_F(SignalAtStartX11, ASignalBehindTheRecoveryQuestionEndsTheProgramAndKeepsTheRecovery)
{
    for (const SStartEndSignal& end : c_aStartEndSignals) {
        SCOPED_TRACE(end.szName);
        putRecovery(QStringLiteral("Recover"));
        const std::string before = TestSupport::FolderDigest(userFolder() + QStringLiteral("Recover.tarvodata"));
        const QByteArray project = readFile(userFolder() + QStringLiteral("Recover.tarvoProject"));

        QProcess* p = startOnScreen({});
        ASSERT_FALSE(waitForWindow(p, c_StartRecoveryTitle).isEmpty()) << seen(p).right(3000).toStdString();
        const qint64 took = endBySignal(p, end.iNumber);
        expectEndedInOrder(p, took, end);
        const QByteArray output = seen(p);
        const QString recovery = userFolder() + QStringLiteral("Recover.tarvoProject");
        EXPECT_TRUE(output.contains("Recovery project offered: " + recovery.toUtf8() + "\n"));
        const QList<QByteArray> rejected = LinesAfter(output, "Dialog rejected for the end: ");
        ASSERT_EQ(rejected.size(), 1) << output.right(3000).toStdString();
        EXPECT_TRUE(QRegularExpression(c_StartRecoveryTitle).match(QString::fromUtf8(rejected[0])).hasMatch());
        EXPECT_TRUE(output.contains("Recovery project kept for the next start: " + recovery.toUtf8() + "\n"))
            << output.right(3000).toStdString();
        // Untouched, and nothing written beside it.
        EXPECT_EQ(readFile(recovery).toStdString(), project.toStdString());
        EXPECT_EQ(TestSupport::FolderDigest(userFolder() + QStringLiteral("Recover.tarvodata")), before);
        EXPECT_EQ(recoveryEntries(), "Recover.tarvoProject | Recover.tarvodata");
    }
}

// What the command line names is refused while the window is built: the
// hand-off file's refusal box, a damaged image's error in the progress window.
TEST_F(SignalAtStartX11, ASignalBehindAStartRefusalEndsTheProgram)
{
    struct SCase
    {
        const char* szName;
        bool bHandOff;
        const QString* pTitle;
        const char* szGivenWay;
    };
    const SCase cases[] = {
        { "hand-off file with a bad byte", true, &c_StartRefusedTitle, "Dialog rejected for the end: " },
        { "damaged image", false, &c_StartProgressTitle, "Progress window continued for the end: " },
    };
    const QString damaged = damagedPhoto();
    for (const SCase& c : cases) {
        for (const SStartEndSignal& end : c_aStartEndSignals) {
            SCOPED_TRACE(std::string(c.szName) + ", " + end.szName);
            QProcess* p = startOnScreen({ c.bHandOff ? c_BadHandOff : damaged });
            const QString box = waitForWindow(p, *c.pTitle);
            ASSERT_FALSE(box.isEmpty()) << seen(p).right(3000).toStdString();
            const qint64 took = endBySignal(p, end.iNumber);
            expectEndedInOrder(p, took, end);
            const QByteArray output = seen(p);
            EXPECT_EQ(output.count(c.szGivenWay), 1) << output.right(3000).toStdString();
            if (c.bHandOff)
                EXPECT_TRUE(output.contains("Hand-off file refused: " + c_BadHandOff.toUtf8()));
            // The window was never shown over the end, and nothing was kept.
            EXPECT_FALSE(output.contains("Unsaved work"));
            EXPECT_EQ(recoveryEntries(), "");
        }
    }
}

// The home on a full file system: the recovery cannot be written. Its save's
// error gives way, the log names the file that failed, nothing is left.
TEST_F(SignalAtStartX11, ASignalWhenTheRecoveryCannotBeWrittenEndsTheProgramAndLeavesNothing)
{
    const QStringList series{ photo(QStringLiteral("a.jpg"), Qt::darkGray), photo(QStringLiteral("b.jpg"), Qt::lightGray) };
    if (!mountSmallHome(QStringLiteral("40m")))
        GTEST_SKIP() << "a tmpfs could not be mounted (needs root)";
    QProcess* p = startOnScreen(series);
    ASSERT_TRUE(waitForStartLoad(p, series)) << seen(p).right(3000).toStdString();
    ASSERT_TRUE(waitForOutput(p, "Startup-Time: ")) << seen(p).right(3000).toStdString();
    ASSERT_TRUE(fillMountedHome(64 * 1024));

    const qint64 took = endBySignal(p, SIGTERM);
    expectEndedInOrder(p, took, c_aStartEndSignals[0]);
    const QByteArray output = seen(p);
    const QString recovery = userFolder() + QStringLiteral("Recover.tarvoProject");
    EXPECT_EQ(output.count("Progress window continued for the end: "), 1) << output.right(3000).toStdString();
    // The line names the project and, with its reason, the first of its files
    // the full disk refused (which one depends on how far the save came).
    const QList<QByteArray> notKept = LinesAfter(output, "Unsaved work not kept: ");
    EXPECT_EQ(notKept.size(), 1) << output.right(3000).toStdString();
    const QString line = notKept.size() == 1 ? QString::fromUtf8(notKept[0]) : QString();
    const QString head = recovery + QStringLiteral(" could not be written (");
    const bool withReason = line.startsWith(head) && line.endsWith(QLatin1Char(')'));
    EXPECT_TRUE(withReason) << line.toStdString();
    if (withReason)
        EXPECT_TRUE(NamesARecoveryFile(line.mid(head.size(), line.size() - head.size() - 1), recovery,
                                       userFolder() + QStringLiteral("Recover.tarvodata")))
            << line.toStdString();
    EXPECT_FALSE(output.contains(": " + series[0].toUtf8() + ")")) << output.right(3000).toStdString();
    EXPECT_FALSE(output.contains("Unsaved work kept"));
    // No part of the failed save is left.
    EXPECT_EQ(recoveryEntries(), "");
}

// Started with paths, the program does not offer the recovery of an earlier
// run; a signal keeps the new work beside it, and the next start without
// paths offers both, the newer first.
TEST_F(SignalAtStartX11, ASignalKeepsTheNewWorkBesideAnOlderRecoveryAndTheNextStartOffersBoth)
{
    const QString older = userFolder() + QStringLiteral("Recover.tarvoProject");
    const QString newer = userFolder() + QStringLiteral("Recover 2.tarvoProject");
    const QStringList first{ photo(QStringLiteral("first 1.jpg"), Qt::darkGray),
                             photo(QStringLiteral("first 2.jpg"), Qt::lightGray) };
    const QStringList second{ photo(QStringLiteral("second 1.jpg"), Qt::gray),
                              photo(QStringLiteral("second 2.jpg"), Qt::white) };
    // Two runs with paths, each ended by a signal after its load.
    QByteArray olderProject;
    std::string olderData;
    for (int run = 0; run < 2; ++run) {
        const QStringList& paths = run == 0 ? first : second;
        QProcess* p = startOnScreen(paths);
        ASSERT_TRUE(waitForStartLoad(p, paths)) << seen(p).right(3000).toStdString();
        const qint64 took = endBySignal(p, SIGTERM);
        expectEndedInOrder(p, took, c_aStartEndSignals[0]);
        EXPECT_FALSE(seen(p).contains("Recovery project offered: "));
        const QString kept = run == 0 ? older : newer;
        EXPECT_TRUE(seen(p).contains("Unsaved work kept for the next start: " + kept.toUtf8() + "\n"))
            << seen(p).right(3000).toStdString();
        if (run == 0) {
            ASSERT_TRUE(QFileInfo(older).isFile());
            // The older one's files as they were written, to compare.
            olderProject = readFile(older);
            olderData = TestSupport::FolderDigest(userFolder() + QStringLiteral("Recover.tarvodata"));
            ASSERT_FALSE(olderData.empty());
        }
    }
    // The older recovery is whole; the newer one has the second series.
    EXPECT_EQ(readFile(older).toStdString(), olderProject.toStdString());
    EXPECT_EQ(TestSupport::FolderDigest(userFolder() + QStringLiteral("Recover.tarvodata")), olderData);
    EXPECT_TRUE(readFile(older).contains("first 1.jpg")) << readFile(older).left(2000).toStdString();
    EXPECT_TRUE(readFile(newer).contains("second 1.jpg")) << readFile(newer).left(2000).toStdString();
    EXPECT_FALSE(readFile(newer).contains("first 1.jpg"));
    EXPECT_TRUE(QFileInfo(userFolder() + QStringLiteral("Recover 2.tarvodata")).isDir());

    // The next start asks about the newer first; declined, the older follows.
    QProcess* next = startOnScreen({});
    const QString question = waitForWindow(next, c_StartRecoveryTitle);
    ASSERT_FALSE(question.isEmpty()) << seen(next).right(3000).toStdString();
    EXPECT_EQ(StartLines(LinesAfter(seen(next), "Recovery project offered: ")), StartLines({ newer.toUtf8() }));
    ASSERT_TRUE(CloseWindows({ question }));
    ASSERT_TRUE(waitForSeen(next, [&](const QByteArray& output) {
        return output.contains("Recovery project offered: " + older.toUtf8() + "\n");
    })) << seen(next).right(3000).toStdString();
    EXPECT_FALSE(waitForWindow(next, c_StartRecoveryTitle).isEmpty()) << seen(next).right(3000).toStdString();
    EXPECT_FALSE(QFileInfo::exists(newer));
    // Ended while the older one is asked about: it stays.
    const qint64 took = endBySignal(next, SIGTERM);
    expectEndedInOrder(next, took, c_aStartEndSignals[0]);
    EXPECT_EQ(readFile(older).toStdString(), olderProject.toStdString());
    EXPECT_EQ(recoveryEntries(), "Recover.tarvoProject | Recover.tarvodata");
}

// A signal while the start still waits for the OpenCL check (here one that
// never answers): the check is not awaited, and the program ends before its
// window is built.
TEST_F(SignalAtStartX11, ASignalBeforeTheWindowEndsTheStartWithoutAwaitingTheOpenCLCheck)
{
    // The program, hard-linked, beside everything of its build folder but a
    // check program that sleeps.
    const QFileInfo program(QStringLiteral(TARVO_PATH));
    ASSERT_TRUE(QDir().mkpath(program.path() + QStringLiteral("/test-artifacts")));
    QTemporaryDir folder(program.path() + QStringLiteral("/test-artifacts/early-signal-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    const QStringList entries =
        QDir(program.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
    for (const QString& entry : entries)
        if (entry != program.fileName() && entry != QLatin1String("tarvo-openclcheck") &&
            entry != QLatin1String("test-artifacts"))
            ASSERT_TRUE(QFile::link(program.path() + QLatin1Char('/') + entry, folder.filePath(entry)));
    ASSERT_EQ(::link(QFile::encodeName(program.filePath()).constData(),
                     QFile::encodeName(folder.filePath(program.fileName())).constData()),
              0);
    {
        QFile check(folder.filePath(QStringLiteral("tarvo-openclcheck")));
        ASSERT_TRUE(check.open(QIODevice::WriteOnly));
        check.write("#!/bin/sh\nexec sleep 120\n");
        check.close();
        check.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    m_Program = folder.filePath(program.fileName());
    const QString log = userFolder() + QStringLiteral("startup.log");

    QProcess* p = startOnScreen({});
    // The handlers are in place once the system is named.
    const QDeadlineTimer deadline(60000 * kSanitizerSlowdown);
    while (!readFile(log).contains("\nSystem: ") && !deadline.hasExpired() && p->state() == QProcess::Running)
        QThread::msleep(20);
    ASSERT_TRUE(readFile(log).contains("\nSystem: ")) << readFile(log).toStdString();
    const qint64 took = endBySignal(p, SIGTERM);
    const QByteArray text = readFile(log);
    EXPECT_GE(took, 0) << "still running after " << c_iStartEndLimitMs << " ms\n" << text.toStdString();
    EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p->exitCode(), 0);
    EXPECT_TRUE(text.contains("OpenCL check: not awaited, the program ends\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Signal received: SIGTERM (15): the program ends before its window is built\n"))
        << text.toStdString();
    EXPECT_FALSE(text.contains("MainWindow Init"));
}
