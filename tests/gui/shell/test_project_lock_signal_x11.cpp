// A signal while the real program waits for another program's project lock,
// on an X screen (Xvfb): the program holds unsaved work (two photographs)
// and opens a project handed over by a second start, or saves its work
// under a project name (Ctrl+S, the file dialog), while another program
// holds that project's lock, by flock or, where the file system keeps no
// locks (a preload makes flock fail in the program), by its holder file.
// Each wait is seen by the program's own tries at the lock (the file-call
// shim counts them). The signal ends the wait at once: the program ends
// within 5 s with 0, keeps its work as a whole recovery project and leaves
// the other program's lock and project as they were. The test program runs
// itself again under xvfb-run.

#include "process_fixture.h"

#include "foundation/file_lock.h"
#include "foundation/lock_holder.h"
#include "gui/shell/project_save_files.h"
#include "tests/gui/shell/xvfb_run.h"
#include "tests/support/child_preload.h"
#include "tests/support/folder_digest.h"
#include "tests/support/sanitizer_scale.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

using TestSupport::kSanitizerSlowdown;

bool LockSignalOnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

constexpr int c_iLockSignalLimitMs = 5000 * kSanitizerSlowdown;

struct SLockSignalCase
{
    const char* name;
    bool save;      // the save's wait (else the open's)
    bool noFlock;   // flock fails in the program: the other holds the holder file
    int signalNumber;
    const char* signalName;
};

const SLockSignalCase c_aLockSignalCases[] = {
    { "the open's wait, flock held", false, false, SIGTERM, "SIGTERM" },
    { "the open's wait, a holder file held", false, true, SIGHUP, "SIGHUP" },
    { "the save's wait, flock held", true, false, SIGINT, "SIGINT" },
    { "the save's wait, a holder file held", true, true, SIGTERM, "SIGTERM" },
};

int LockSignalCount(const QByteArray& trace, const QByteArray& kind, const QByteArray& path)
{
    int count = 0;
    for (const QByteArray& line : trace.split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() >= 4 && words[0] == "call" && words[2] == kind &&
            line.mid(words[0].size() + words[1].size() + words[2].size() + 3) == path)
            ++count;
    }
    return count;
}

class ProjectLockSignalX11 : public ProgramProcessTest
{
protected:
    void SetUp() override
    {
        if (!LockSignalOnX11())
            GTEST_SKIP() << "runs under Xvfb only (the outer case starts it)";
        ProgramProcessTest::SetUp();
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            << "xdotool is missing (scripts/deps installs it)";
    }

    // The case's home at path, with two photographs of unsaved work.
    QStringList UseHome(const QString& path)
    {
        m_strHome = path;
        QDir(m_strHome).mkpath(QStringLiteral("tmp"));
        QFile::setPermissions(tmpDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return { photo(QStringLiteral("held a.jpg"), 40), photo(QStringLiteral("held b.jpg"), 180) };
    }

    // Sends the signal to the program waiting for the lock: it ends within
    // the limit with 0 (its output in *output, the time it took in *ms).
    void EndBySignal(QProcess* p, int signalNumber, QByteArray* output, qint64* ms)
    {
        QElapsedTimer clock;
        clock.start();
        ASSERT_EQ(::kill(pid_t(p->processId()), signalNumber), 0);
        const bool ended = p->waitForFinished(60000 * kSanitizerSlowdown);
        *ms = clock.elapsed();
        m_Seen[p] += p->readAllStandardOutput();
        *output = seen(p);
        ASSERT_TRUE(ended) << output->right(3000).toStdString();
        EXPECT_LE(*ms, c_iLockSignalLimitMs) << output->right(3000).toStdString();
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);
    }

    // Starts the program on the screen with the libraries preloaded, the
    // file-call shim counting its calls below folder into calls (flock
    // failing with noFlockError where the no-flock shim is among them);
    // null when it did not start.
    QProcess* StartCounted(const QStringList& arguments, const QString& preload, const QString& folder,
                           const QString& calls, const QString& noFlockError = QString())
    {
        auto owned = makeProcess(arguments);
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        TestSupport::PreloadInChild(&env, preload);
        if (!noFlockError.isEmpty())
            env.insert(QStringLiteral("TARVO_NO_FLOCK_ERRNO"), noFlockError);
        env.insert(QStringLiteral("TARVO_SHIM_DIR"), folder);
        env.insert(QStringLiteral("TARVO_SHIM_CALLS"), calls);
        owned->setProcessEnvironment(env);
        owned->start();
        if (!owned->waitForStarted())
            return nullptr;
        QProcess* p = owned.get();
        m_Running.push_back(std::move(owned));
        return p;
    }

    QString photo(const QString& name, int tint)
    {
        const QString path = m_strHome + QStringLiteral("/Photos/") + name;
        QDir().mkpath(QFileInfo(path).path());
        QImage image(400, 300, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb((x * 255) / 400, (y * 255) / 300, tint));
        EXPECT_TRUE(image.save(path, "JPG", 92)) << path.toStdString();
        return path;
    }

    // False also when it did not end within 20 s (a focus wait on a window
    // that went meanwhile).
    static bool xdotool(const QStringList& arguments)
    {
        QProcess x;
        x.start(QStringLiteral("xdotool"), arguments);
        if (!x.waitForFinished(20000)) {
            x.kill();
            x.waitForFinished();
            return false;
        }
        return x.exitStatus() == QProcess::NormalExit && x.exitCode() == 0;
    }
};

} // namespace

TEST(ProjectLockSignalUnderXvfb, RunsOnAnXScreen)
{
    if (LockSignalOnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    TestSupport::RunUnderXvfb(QStringLiteral("1920x1080x24"), QStringLiteral("ProjectLockSignalX11.*"),
                              QStringLiteral("[  PASSED  ] 2 tests."), 300000);
}

TEST_F(ProjectLockSignalX11, ASignalEndsTheLocksWaitAndTheProgramKeepsItsWork)
{
    for (const SLockSignalCase& c : c_aLockSignalCases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QStringList held = UseHome(home.path());

        // The other program's project and its lock: its older project to
        // open, or a first save of the name the program saves under.
        const QString folder = m_strHome + QStringLiteral("/Shared projects");
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/p.tarvodata")));
        {
            QFile ini(folder + QStringLiteral("/p.tarvoProject"));
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write("[General]\nVersion=300\n");
        }
        const QString project = folder + (c.save ? QStringLiteral("/q.tarvoProject") : QStringLiteral("/p.tarvoProject"));
        const QString lock = ProjectFiles::SNames::Of(project).lock;
        Helper::CFileLock other(lock);
        if (c.noFlock) {
            // A running program of this host holds it: this test process.
            QFile file(lock);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.close();
            QFile holder(lock + QStringLiteral(".holder"));
            ASSERT_TRUE(holder.open(QIODevice::NewOnly | QIODevice::WriteOnly));
            holder.write(Helper::LockHolder::Format(Helper::LockHolder::Self()));
        } else {
            ASSERT_EQ(other.acquire(0), Helper::CFileLock::eLOCKED);
        }
        const std::string before = TestSupport::FolderDigest(folder);

        // The program with the two photographs, on the screen; its file
        // calls in the project's folder counted.
        const QString calls = m_strHome + QStringLiteral("/calls.txt");
        QProcess* p = StartCounted(held,
                                   c.noFlock ? QStringLiteral(NO_FLOCK_SHIM_PATH " " FILE_CALL_SHIM_PATH)
                                             : QStringLiteral(FILE_CALL_SHIM_PATH),
                                   folder, calls, QStringLiteral("ENOLCK"));
        ASSERT_NE(p, nullptr);
        const QByteArray heldText = held.join(QLatin1Char(' ')).toUtf8();
        ASSERT_TRUE(waitForSeen(p, [&](const QByteArray& output) {
            const qsizetype load = output.indexOf("Command Line Load:" + heldText + "\n");
            return load >= 0 && output.indexOf("Startup-Time: ", load) >= 0;
        })) << seen(p).right(3000).toStdString();

        // A try at the lock: each opens the lock file (without file locks:
        // links its holder file to the holder's name); two of them: the
        // program waits.
        const QByteArray lockPath = QFile::encodeName(lock);
        const auto waiting = [&] {
            QFile trace(calls);
            const QByteArray text = trace.open(QIODevice::ReadOnly) ? trace.readAll() : QByteArray();
            return c.noFlock ? LockSignalCount(text, "link", lockPath + ".holder") >= 2
                             : LockSignalCount(text, "open", lockPath) >= 3;
        };
        const QString dialogTitle = QStringLiteral("^(Save project|Projekt speichern)$");
        if (c.save) {
            // Ctrl+S on the new work asks for a name: the project's.
            const QString window = waitForWindow(p, QStringLiteral("Tarvo"));
            ASSERT_FALSE(window.isEmpty()) << seen(p).right(3000).toStdString();
            ASSERT_TRUE(xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), window }));
            ASSERT_TRUE(xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+s") }));
            const QString dialog = waitForWindow(p, dialogTitle);
            ASSERT_FALSE(dialog.isEmpty()) << seen(p).right(3000).toStdString();
            ASSERT_TRUE(xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog }));
            ASSERT_TRUE(xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+a") }));
            ASSERT_TRUE(xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("2"), project }));
            ASSERT_TRUE(xdotool({ QStringLiteral("key"), QStringLiteral("Return") }));
        } else {
            // The hand-over start meets the same file system: where it keeps
            // no locks, the running program's instance lock is its holder file.
            QProcessEnvironment env = environment();
            if (c.noFlock)
                TestSupport::PreloadInChild(&env, QStringLiteral(NO_FLOCK_SHIM_PATH));
            QByteArray handOver;
            ASSERT_EQ(runWith(env, { project }, &handOver), 0) << handOver.right(2000).toStdString();
        }
        // The name's completion list may still be open when Return comes and
        // take it: while the dialog stays, Return again, as a user would.
        QElapsedTimer sinceReturn;
        sinceReturn.start();
        ASSERT_TRUE(waitForSeen(p, [&](const QByteArray&) {
            if (waiting())
                return true;
            if (c.save && sinceReturn.elapsed() > 1500) {
                const QString dialog = VisibleWindow(p->processId(), dialogTitle);
                if (!dialog.isEmpty() && xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog }))
                    xdotool({ QStringLiteral("key"), QStringLiteral("Return") });
                sinceReturn.restart();
            }
            return false;
        }, 10)) << seen(p).right(3000).toStdString();

        QByteArray output;
        qint64 ms = 0;
        ASSERT_NO_FATAL_FAILURE(EndBySignal(p, c.signalNumber, &output, &ms));
        std::printf("figures: a signal during %s ended the program after %lld ms\n", c.name,
                    static_cast<long long>(ms));

        // The wait ended for the end, the lock not taken, then the end's steps.
        EXPECT_TRUE(output.contains("Signal received: " + QByteArray(c.signalName))) << output.right(3000).toStdString();
        const QByteArray waitEnded = c.save ? "Project lock wait ended, the program ends: " + lockPath
                                            : "Project being saved by another program, not settled: " +
                                                  QFile::encodeName(project) + " (the wait ended, the program ends)";
        EXPECT_TRUE(output.contains(waitEnded)) << output.right(3000).toStdString();
        const QString recovery = userFolder() + QStringLiteral("Recover.tarvoProject");
        EXPECT_TRUE(output.contains("Unsaved work kept for the next start: " + QFile::encodeName(recovery)))
            << output.right(3000).toStdString();

        // The work whole in the recovery: its two photographs, its data
        // folder marked with its id, nothing of the save beside it.
        const QSettings kept(recovery, QSettings::IniFormat);
        EXPECT_EQ(kept.value(QStringLiteral("ExposureSeries/Size")).toInt(), 2);
        EXPECT_EQ(kept.value(QStringLiteral("Exposure0000/FilePath")).toString(), held[0]);
        EXPECT_EQ(kept.value(QStringLiteral("Exposure0001/FilePath")).toString(), held[1]);
        QFile mark(userFolder() + QStringLiteral("Recover.tarvodata/tarvodata.id"));
        ASSERT_TRUE(mark.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromLatin1(mark.readAll()).trimmed(), kept.value(QStringLiteral("DataId")).toString());
        EXPECT_EQ(QDir(userFolder())
                      .entryList({ QStringLiteral("Recover*"), QStringLiteral(".Recover*") },
                                 QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)
                      .join(QLatin1Char(' ')),
                  QStringLiteral("Recover.tarvoProject Recover.tarvodata"));
        // The other program's project and lock as they were.
        EXPECT_EQ(TestSupport::FolderDigest(folder), before);
        other.release(true);
        killRunning();
        m_strHome.clear();
    }
}

// The recovery's wait at the start: the work kept at an earlier signal's
// end is the recovery project, another program holds its name's lock, and
// the next start waits to settle it. A signal in that wait ends the start
// within 5 s with 0; the recovery is neither offered nor touched.
TEST_F(ProjectLockSignalX11, ASignalDuringTheRecoverysWaitAtTheStartEndsIt)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QStringList held = UseHome(home.path());
    // The earlier run: its work kept at its signal's end.
    {
        QProcess* first = start(held);
        ASSERT_TRUE(waitForOutput(first, "Startup-Time: "));
        ASSERT_EQ(::kill(pid_t(first->processId()), SIGTERM), 0);
        ASSERT_TRUE(first->waitForFinished(60000 * kSanitizerSlowdown));
        killRunning();
    }
    const QString recovery = userFolder() + QStringLiteral("Recover.tarvoProject");
    ASSERT_TRUE(QFileInfo(recovery).isFile());
    Helper::CFileLock other(ProjectFiles::SNames::Of(recovery).lock);
    ASSERT_EQ(other.acquire(0), Helper::CFileLock::eLOCKED);
    const std::string before = TestSupport::RecoveryNamesDigest(userFolder());

    const QString calls = m_strHome + QStringLiteral("/calls.txt");
    QProcess* p = StartCounted({}, QStringLiteral(FILE_CALL_SHIM_PATH), userFolder().chopped(1), calls);
    ASSERT_NE(p, nullptr);
    const QByteArray lockPath = QFile::encodeName(ProjectFiles::SNames::Of(recovery).lock);
    ASSERT_TRUE(waitForSeen(p, [&](const QByteArray&) {
        QFile trace(calls);
        return trace.open(QIODevice::ReadOnly) && LockSignalCount(trace.readAll(), "open", lockPath) >= 3;
    }, 10)) << seen(p).right(3000).toStdString();

    QByteArray output;
    qint64 ms = 0;
    ASSERT_NO_FATAL_FAILURE(EndBySignal(p, SIGTERM, &output, &ms));
    std::printf("figures: a signal during the recovery's wait at the start ended the program after %lld ms\n",
                static_cast<long long>(ms));
    EXPECT_TRUE(output.contains("Project being saved by another program, not settled: " + QFile::encodeName(recovery) +
                                " (the wait ended, the program ends)"))
        << output.right(3000).toStdString();
    EXPECT_FALSE(output.contains("Recovery project offered")) << output.right(3000).toStdString();
    EXPECT_EQ(TestSupport::RecoveryNamesDigest(userFolder()), before);
    other.release(true);
    killRunning();
    m_strHome.clear();
}
