// Two programs on one project where the file system keeps no locks (flock
// fails in both, by a preload), the one unable to see the other: program A
// saves over the project and is stopped holding the lock (its holder file,
// lock file and note made, its new data not begun); program B, started in
// its own pid namespace or as another user under a /proc that hides the
// others' processes, opens the project or saves over it. B cannot prove
// A's end: it waits, refuses naming A's holder file and its program, and
// touches nothing of A's. Then A goes on and saves whole; nothing of the
// lock is left, and a further save works.

#include "tests/gui/shell/project_save_child.h"

#include "foundation/lock_holder.h"
#include "tests/gui/shell/mainwindow_fixture.h"
#include "tests/support/shim_calls.h"

#include <QDateTime>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using TestSupport::CStoppedSave;
using TestSupport::FirstCall;
using TestSupport::Listed;
using TestSupport::ReadCalls;
using TestSupport::SCall;

// B's orders (ProjectLockNamespaceChild.ActsAsTold).
const char* const c_szNsAct = "TARVO_NS_ACT";  // open | save
const char* const c_szNsProject = "TARVO_NS_PROJECT";
const char* const c_szNsImages = "TARVO_NS_IMAGES";  // what a save holds
const char* const c_szNsHome = "TARVO_NS_HOME";      // the home of its window

// "ns key value" lines of B's output, by key.
QByteArray NsValue(const QByteArray& out, const QByteArray& key)
{
    for (const QByteArray& line : out.split('\n'))
        if (line.startsWith("ns " + key + ' '))
            return line.mid(key.size() + 4);
    return "<missing>";
}

QString NsText(const QByteArray& out, const QByteArray& key)
{
    return QString::fromUtf8(QByteArray::fromHex(NsValue(out, key)));
}

// How B is started: the program and arguments before its own.
struct SWay
{
    const char* name;
    QStringList prefix;
    bool otherUser;
};

const SWay c_aWays[] = {
    { "its own pid namespace",
      { QStringLiteral("unshare"), QStringLiteral("--pid"), QStringLiteral("--fork"), QStringLiteral("--kill-child"),
        QStringLiteral("--mount-proc") },
      false },
    { "another user under hidepid=2",
      { QStringLiteral("unshare"), QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
        QStringLiteral("sh"), QStringLiteral("-c"),
        QStringLiteral("mount -t proc -o hidepid=2 proc /proc && exec setpriv --reuid=65534 --regid=65534 "
                       "--clear-groups \"$0\" \"$@\"") },
      true },
};
constexpr int kWays = int(sizeof(c_aWays) / sizeof(c_aWays[0]));

// Why B cannot be started so here, empty where it can.
QString WayRefused(const SWay& way)
{
    QProcess probe;
    probe.start(way.prefix[0], way.prefix.mid(1) + QStringList({ QStringLiteral("true") }));
    if (probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
        return QString();
    return QString::fromLocal8Bit(probe.readAllStandardError()).trimmed() + QLatin1Char(' ') + probe.errorString();
}

// One row: B's act and the way it is started.
struct SRow
{
    SRow(const char* what, int how)
        : act(what)
        , way(how)
    {
    }
    const char* act;  // "open" or "save"
    int way;
    // Filled in by the run.
    QString project;
    bool stopped = false;
    bool namedStopped = false;  // the holder file names A, stopped
    bool untouched = false;     // while B ran, A's files stayed as A left them
    bool held = false;          // A was still stopped when B had ended
    QByteArray holder;          // A's holder file while it was stopped
    TestSupport::SChildRun b;
    std::vector<SCall> bCalls;  // B's file calls in the folder
    bool aSaved = false;
    QByteArray aOut;
};

class ProjectLockNamespace : public TestSupport::CChildSaveTest
{
protected:
    // The call of A's save over a copy of origin, ran through, before which
    // it has made its holder file, its lock file and its note and not yet
    // its new data.
    long FindStop(const QString& origin, const QStringList& newer)
    {
        const QString project = m_Dir.filePath(QStringLiteral("count/mine.tarvoProject"));
        CopyProject(origin, project);
        const QString callsFile = m_Dir.filePath(QStringLiteral("count-calls.txt"));
        TestSupport::SChildOptions options = ChildOptions(project, newer, true);
        NoLocksAndCalls(&options, QFileInfo(project).path(), callsFile, 0);
        ExpectSaved(Run(options));
        const std::vector<SCall> calls = ReadCalls(callsFile);
        const ProjectFiles::SNames names = ProjectFiles::SNames::Of(project);
        const long holder = FirstCall(calls, "link", names.lock + QStringLiteral(".holder"));
        const long lock = FirstCall(calls, "open", names.lock);
        const long note = FirstCall(calls, "ftruncate", names.lock);
        const long newData = FirstCall(calls, "mkdir", names.newData);
        EXPECT_TRUE(holder > 0 && holder < lock && lock < note && note < newData) << Listed(calls);
        return newData;
    }

    // Each row in a folder of its own, four at a time: A started and
    // stopped, then B run to its end, then A continued.
    void RunRows(std::vector<SRow>* rows, const QString& origin, const QStringList& newer, long stop)
    {
        const QStringList bImages = Photos(QStringLiteral("b"), 1);
        // Another user goes through to the folders and writes there.
        ASSERT_TRUE(QFile::setPermissions(m_Dir.path(), QFileDevice::Permissions(0x7777)));
        for (size_t i = 0; i < rows->size(); ++i) {
            SRow& r = (*rows)[i];
            r.project = m_Dir.filePath(QStringLiteral("%1-%2/mine.tarvoProject").arg(QLatin1String(r.act)).arg(i));
            CopyProject(origin, r.project);
            ASSERT_TRUE(QFile::setPermissions(QFileInfo(r.project).path(), QFileDevice::Permissions(0x7777)));
            ASSERT_TRUE(QDir().mkpath(m_Dir.filePath(QStringLiteral("b-home-%1/Tarvo 6 Pro").arg(i))));
            for (const QString& home : { QStringLiteral("b-home-%1"), QStringLiteral("b-home-%1/Tarvo 6 Pro") })
                ASSERT_TRUE(QFile::setPermissions(m_Dir.filePath(home.arg(i)), QFileDevice::Permissions(0x7777)));
        }
        std::atomic<size_t> next{ 0 };
        std::vector<std::thread> workers;
        for (int w = 0; w < 4; ++w)
            workers.emplace_back([&] {
                for (size_t i = next++; i < rows->size(); i = next++) {
                    SRow& r = (*rows)[i];
                    const SWay& way = c_aWays[r.way];
                    TestSupport::CChildSlots slots(2);  // A and B
                    const QString folder = QFileInfo(r.project).path();
                    const ProjectFiles::SNames names = ProjectFiles::SNames::Of(r.project);
                    TestSupport::SChildOptions a = ChildOptions(r.project, newer, true);
                    NoLocksAndCalls(&a, folder, QString(), stop);
                    CStoppedSave saver;
                    r.stopped = saver.Start(a, ChildArguments());
                    if (!r.stopped)
                        continue;
                    // A's lock file open to the others too, as on a share of
                    // a group.
                    if (way.otherUser)
                        QFile::setPermissions(names.lock, QFileDevice::Permissions(0x6666));
                    const std::string during = Snapshot(folder);
                    QFile held(names.lock + QStringLiteral(".holder"));
                    if (held.open(QIODevice::ReadOnly))
                        r.holder = held.readAll();
                    Helper::LockHolder::SHolder named;
                    r.namedStopped = Helper::LockHolder::Parse(r.holder, &named) &&
                                     TestSupport::ProcessIsStopped(named.pid);

                    const QString calls = m_Dir.filePath(QStringLiteral("b-calls-%1.txt").arg(i));
                    TestSupport::SChildOptions b = TestSupport::CaseChildOptions(120000 * TestSupport::kSanitizerSlowdown);
                    b.env.insert(QLatin1String(c_szNsAct), QLatin1String(r.act));
                    b.env.insert(QLatin1String(c_szNsProject), r.project);
                    b.env.insert(QLatin1String(c_szNsImages), bImages.join(QLatin1Char('\n')));
                    b.env.insert(QLatin1String(c_szNsHome), m_Dir.filePath(QStringLiteral("b-home-%1").arg(i)));
                    NoLocksAndCalls(&b, folder, calls, 0);
                    r.b = TestSupport::RunChild(way.prefix[0],
                                                way.prefix.mid(1) +
                                                    QStringList({ QCoreApplication::applicationFilePath(),
                                                                  QStringLiteral("--gtest_filter=ProjectLockNamespaceChild.ActsAsTold") }),
                                                b);
                    r.untouched = Snapshot(folder) == during;
                    r.held = saver.Held();
                    r.bCalls = ReadCalls(calls);
                    r.aSaved = saver.Finish(&r.aOut);
                }
            });
        for (std::thread& t : workers)
            t.join();
    }

    // The images of the project at path as the test's window opens it (0:
    // refused); nothing but the pair is left beside it.
    static void ExpectWhole(HDRMainWindow& window, const QString& path, int images)
    {
        EXPECT_EQ(OpenedExposures(window, path), images);
        EXPECT_EQ(Joined(Entries(QFileInfo(path).path())), "mine.tarvoProject mine.tarvodata");
    }
};

} // namespace

// B: opens the project as File > Open does, or saves its images over it,
// and tells what it saw.
TEST(ProjectLockNamespaceChild, ActsAsTold)
{
    const QString act = qEnvironmentVariable(c_szNsAct);
    if (act.isEmpty())
        GTEST_SKIP() << "the child of the ProjectLockNamespace cases";
    TestSupport::StartChildProgram();
    const QString project = qEnvironmentVariable(c_szNsProject);
    qputenv("HOME_FOR_TESTS", qgetenv(c_szNsHome));
    std::unique_ptr<HDRMainWindow> window = TestSupport::BuildQuietWindow();
    bool done = false;
    QString reason;
    QStringList others;
    testing::internal::CaptureStdout();
    if (act == QLatin1String("save")) {
        window->loadExposureLatitude(qEnvironmentVariable(c_szNsImages).split(QLatin1Char('\n')), true);
        QString failed;
        done = window->m_pExposureSeries != nullptr && window->saveRecoveryProject(project, &failed, &reason);
    } else {
        const TestSupport::CRecoveryAnswers answers(false);
        QMetaObject::invokeMethod(window.get(), "openProject", Q_ARG(QString, project));
        done = window->m_strProjectPath == project;
        others = answers.others();
    }
    const QString log = QString::fromStdString(testing::internal::GetCapturedStdout());
    std::printf("ns done %d\nns reason %s\nns others %s\nns log %s\n", int(done), reason.toUtf8().toHex().constData(),
                others.join(QLatin1Char('|')).toUtf8().toHex().constData(), log.toUtf8().toHex().constData());
    std::fflush(stdout);
    window.reset();
    FreeImage_DeInitialise();
}

// A stopped holding the lock by its holder file; B, of another pid
// namespace or another user's under hidepid=2, opens or saves meanwhile: B
// tries again and again, refuses naming A's holder file with A's pid, host
// and time, and touches nothing. A then saves whole, its holder file goes,
// and a further save works.
TEST_F(ProjectLockNamespace, AProgramThatCannotSeeTheSaverWaitsRefusesNamingItAndTouchesNothing)
{
    QStringList skipped;
    bool usable[kWays] = {};
    for (int w = 0; w < kWays; ++w) {
        const QString why = WayRefused(c_aWays[w]);
        usable[w] = why.isEmpty();
        if (!usable[w])
            skipped << QLatin1String(c_aWays[w].name) + QStringLiteral(": ") + why;
    }
    if (skipped.size() == kWays)
        GTEST_SKIP() << skipped.join(QLatin1Char('\n')).toStdString();

    const QStringList older = Photos(QStringLiteral("old"), 3);
    const QStringList newer = Photos(QStringLiteral("new"), 2);
    const QString origin = SaveOrigin(QStringLiteral("old.tarvoProject"), older);
    const long stop = FindStop(origin, newer);
    if (HasFailure())
        return;
    std::vector<SRow> rows;
    for (const char* act : { "open", "save" })
        for (int w = 0; w < kWays; ++w)
            if (usable[w])
                rows.emplace_back(act, w);
    RunRows(&rows, origin, newer, stop);
    if (HasFatalFailure())
        return;

    TestSupport::CMainWindowHome viewer;
    auto window = TestSupport::BuildQuietWindow();
    const QStringList further = Photos(QStringLiteral("further"), 1);
    for (const SRow& r : rows) {
        SCOPED_TRACE(std::string("B ") + r.act + ", started in " + c_aWays[r.way].name);
        ASSERT_TRUE(r.stopped);
        const ProjectFiles::SNames names = ProjectFiles::SNames::Of(r.project);
        const QString holderPath = names.lock + QStringLiteral(".holder");
        Helper::LockHolder::SHolder holder;
        ASSERT_TRUE(Helper::LockHolder::Parse(r.holder, &holder)) << r.holder.toStdString();
        EXPECT_TRUE(r.namedStopped);

        // B waited (tried the holder file again and again: a takeover links
        // to its name twice, the refused try and its own) and refused.
        ASSERT_TRUE(r.b.Ok()) << r.b.error.toStdString() << r.b.out.right(3000).toStdString()
                              << r.b.err.right(3000).toStdString();
        const QString log = NsText(r.b.out, "log");
        int tries = 0;
        for (const SCall& c : r.bCalls)
            tries += c.kind == "link" && c.path == QFile::encodeName(holderPath) ? 1 : 0;
        EXPECT_GT(tries, 2) << Listed(r.bCalls);
        EXPECT_EQ(NsValue(r.b.out, "done"), "0") << log.toStdString();
        const QString notice =
            QStringLiteral("die Sperrdatei %1 nennt als Halter das Programm mit der Prozessnummer %2 auf dem "
                           "Rechner %3 (seit %4); entfernen Sie sie bitte, sobald dieses Programm beendet ist")
                .arg(holderPath)
                .arg(holder.pid)
                .arg(holder.host,
                     QDateTime::fromString(holder.time, Qt::ISODate)
                         .toLocalTime()
                         .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        if (QLatin1String(r.act) == QLatin1String("save")) {
            EXPECT_EQ(NsText(r.b.out, "reason").toStdString(),
                      (QStringLiteral("Das Projekt wird gerade von einem anderen Programm gespeichert.\n") + notice)
                          .toStdString())
                << log.toStdString();
        } else {
            EXPECT_EQ(NsText(r.b.out, "others").toStdString(),
                      (QStringLiteral("Projektdateien unvollständig. Das Projekt %1 wird gerade von einem anderen "
                                      "Programm gespeichert. Bitte öffnen Sie es erneut, wenn das Speichern beendet "
                                      "ist.\n")
                           .arg(r.project) +
                       notice)
                          .toStdString())
                << log.toStdString();
        }
        EXPECT_TRUE(r.untouched);
        // Nothing but the test let A go on or ended it while B ran.
        EXPECT_TRUE(r.held) << r.aOut.right(3000).toStdString();

        // A went on and saved whole; nothing of its lock is left.
        EXPECT_TRUE(r.aSaved) << r.aOut.right(3000).toStdString();
        ExpectWhole(*window, r.project, 2);

        // A further save takes the lock and stands.
        TestSupport::SChildOptions again = ChildOptions(r.project, further, true);
        NoLocksAndCalls(&again, QFileInfo(r.project).path(), QString(), 0);
        ExpectSaved(Run(again));
        ExpectWhole(*window, r.project, 1);
    }
    for (const QString& why : skipped)
        std::printf("not run: %s\n", why.toUtf8().constData());
}
