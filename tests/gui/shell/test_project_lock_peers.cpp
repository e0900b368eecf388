// Two programs on one project where the file system keeps no locks (flock
// fails in both, by a preload): program A saves over the project and is
// stopped at one of its file calls (the file-call shim), at its first calls
// and around its commit; program B opens the project (as the command line
// and File > Open do), saves over it, or starts with it as its recovery
// project. Then A goes on. Each program's word is true (B opens a whole
// project, saves or says the project is being saved; A says it saved and
// its project stands), nothing of either is lost, and B never touches A's
// lock file, its note or its holder file while A holds them.

#include "tests/gui/shell/project_save_child.h"

#include "tests/gui/shell/mainwindow_fixture.h"
#include "tests/gui/widgets/modal_helpers.h"
#include "tests/support/shim_calls.h"

#include <QDateTime>
#include <QSettings>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <thread>
#include <vector>

namespace {

using TestSupport::CModalWatchdog;
using TestSupport::CStoppedSave;

// The peer child's orders (ProjectLockPeer.ActsAsTold).
const char* const c_szPeerAct = "TARVO_PEER_ACT";        // open | start
const char* const c_szPeerProject = "TARVO_PEER_PROJECT";
const char* const c_szPeerHome = "TARVO_PEER_HOME";      // the home of its window
const char* const c_szPeerLockWait = "TARVO_PEER_LOCK_WAIT_MS";  // set: its lock waits that long

QByteArray PeerHex(const QString& text)
{
    return text.toUtf8().toHex();
}

// "peer key value" lines of a child's output, by key.
QByteArray PeerValue(const QByteArray& out, const QByteArray& key)
{
    for (const QByteArray& line : out.split('\n'))
        if (line.startsWith("peer " + key + ' '))
            return line.mid(key.size() + 6);
    return "<missing>";
}

using TestSupport::FirstCall;
using TestSupport::Listed;
using TestSupport::ReadCalls;
using TestSupport::SCall;

// A peer's program running beside the test: started, its word read at its end.
class CPeer
{
public:
    bool Start(const TestSupport::SChildOptions& options, const QStringList& arguments)
    {
        m_Process.setProcessEnvironment(options.env);
        m_iTimeoutMs = options.timeoutMs;
        m_Process.start(QCoreApplication::applicationFilePath(), arguments);
        return m_Process.waitForStarted();
    }
    // Until the condition holds or the peer ended.
    bool WaitUntil(const std::function<bool()>& condition)
    {
        const QDeadlineTimer deadline(m_iTimeoutMs);
        while (!condition() && m_Process.state() == QProcess::Running && !deadline.hasExpired())
            m_Process.waitForFinished(10);
        return condition();
    }
    bool Running() const { return m_Process.state() == QProcess::Running; }
    bool Finish()
    {
        const bool ended = m_Process.state() == QProcess::NotRunning || m_Process.waitForFinished(m_iTimeoutMs);
        m_Out = m_Process.readAllStandardOutput() + m_Process.readAllStandardError();
        return ended && m_Process.exitStatus() == QProcess::NormalExit && m_Process.exitCode() == 0;
    }
    const QByteArray& out() const { return m_Out; }
    ~CPeer()
    {
        if (m_Process.state() == QProcess::Running) {
            m_Process.kill();
            m_Process.waitForFinished();
        }
    }

private:
    QProcess m_Process;
    QByteArray m_Out;
    int m_iTimeoutMs = 60000;
};

// Where A stops: before the n-th call of its save that changes a file or a
// name in the folder, found in a save that ran through.
enum EStop
{
    eHOLDER,       // its holder file's making (first: no lock file before it)
    eLOCK_FILE,    // its lock file's making
    eNOTE,         // the note's writing (the lock held, the file still empty)
    eNEW_DATA,     // the new data folder's making (the note written)
    eASIDE,        // "D -> D.old"
    eDATA_IN,      // "D.new -> D"
    eCOMMIT,       // "P.new -> P"
    eOLD_REMOVAL,  // the old data's removal (after the commit)
    eNOTE_GONE,    // the lock file's removal at its end
    eHOLDER_GONE,  // the holder file's removal, last
    eSTOPS
};
const char* const c_aStopNames[eSTOPS] = { "its holder file", "its lock file",  "its note",
                                           "the new data",   "D -> D.old",      "D.new -> D",
                                           "the commit",     "the old data's removal", "its lock file's removal",
                                           "its holder file's removal" };

// Whether A holds the lock at the stop (its holder file made): then B must
// wait for it, also once the lock file has gone and the holder file stays.
bool HoldsAt(EStop stop)
{
    return stop >= eLOCK_FILE;
}

// One case: where A stops and what B does.
struct SPeerCase
{
    SPeerCase(EStop at, const char* what)
        : stop(at)
        , act(what)
    {
    }
    EStop stop;
    const char* act;  // "open", "save" or "start"
    // Filled in by the run.
    QString project;
    QString folder;
    bool stopped = false;
    bool waited = false;     // B waited for A's lock
    bool untouched = false;  // while B ran, A's files stayed as A left them
    std::string changed;     // else the folder as A left it and as B found it
    bool held = false;       // A was still stopped when B was judged
    bool bOk = false;
    bool aSaved = false;
    QByteArray aOut;
    QByteArray bOut;
    std::vector<SCall> bCalls;  // B's file calls in the folder
    std::unique_ptr<QTemporaryDir> home;
};

class ProjectLockPeers : public TestSupport::CChildSaveTest
{
protected:
    // The peer child: opens or starts as told, in its own home.
    TestSupport::SChildOptions PeerOptions(const char* act, const QString& project, const QString& home) const
    {
        TestSupport::SChildOptions options = ChildOptions(project, {}, true);
        options.env.insert(QLatin1String(c_szPeerAct), QLatin1String(act));
        options.env.insert(QLatin1String(c_szPeerProject), project);
        options.env.insert(QLatin1String(c_szPeerHome), home);
        return options;
    }
    static QStringList PeerArguments() { return { QStringLiteral("--gtest_filter=ProjectLockPeer.ActsAsTold") }; }

    // The calls of A's save over a copy of the older project, ran through:
    // the call number of each stop.
    void FindStops(const QString& origin, const QStringList& newer, long* stops)
    {
        const QString project = m_Dir.filePath(QStringLiteral("count/mine.tarvoProject"));
        CopyProject(origin, project);
        const QString folder = QFileInfo(project).path();
        const QString callsFile = m_Dir.filePath(QStringLiteral("count-calls.txt"));
        TestSupport::SChildOptions options = ChildOptions(project, newer, true);
        NoLocksAndCalls(&options, folder, callsFile, 0);
        ExpectSaved(Run(options));
        const std::vector<SCall> calls = ReadCalls(callsFile);
        const ProjectFiles::SNames names = ProjectFiles::SNames::Of(project);
        const QString holder = names.lock + QStringLiteral(".holder");
        stops[eLOCK_FILE] = FirstCall(calls, "open", names.lock);
        // Its temporary name's making, then its link.
        stops[eHOLDER] = FirstCall(calls, "link", holder);
        for (const SCall& c : calls)
            if (c.number < stops[eHOLDER] && c.kind == "open" && c.path.startsWith(QFile::encodeName(holder) + '.'))
                stops[eHOLDER] = c.number;
        stops[eNOTE] = FirstCall(calls, "ftruncate", names.lock);
        stops[eNEW_DATA] = FirstCall(calls, "mkdir", names.newData);
        stops[eASIDE] = FirstCall(calls, "rename", names.oldData);
        stops[eDATA_IN] = FirstCall(calls, "rename", names.data, stops[eASIDE]);
        stops[eCOMMIT] = FirstCall(calls, "rename", names.ini, stops[eDATA_IN]);
        stops[eOLD_REMOVAL] = 0;
        for (const SCall& c : calls)
            if (stops[eOLD_REMOVAL] == 0 && c.number > stops[eCOMMIT] && c.kind == "unlink" &&
                c.path.startsWith(QFile::encodeName(names.oldData) + '/'))
                stops[eOLD_REMOVAL] = c.number;
        stops[eNOTE_GONE] = FirstCall(calls, "unlink", names.lock, stops[eCOMMIT]);
        stops[eHOLDER_GONE] = FirstCall(calls, "unlink", holder, stops[eNOTE_GONE]);
        for (int s = 0; s < eSTOPS; ++s)
            ASSERT_GT(stops[s], 0) << c_aStopNames[s] << "\n" << Listed(calls);
        ASSERT_LT(stops[eHOLDER], stops[eLOCK_FILE]);
        ASSERT_LT(stops[eLOCK_FILE], stops[eNOTE]);
        ASSERT_LT(stops[eNOTE], stops[eNEW_DATA]);
        ASSERT_LT(stops[eNEW_DATA], stops[eASIDE]);
        ASSERT_LT(stops[eOLD_REMOVAL], stops[eNOTE_GONE]);
        ASSERT_LT(stops[eNOTE_GONE], stops[eHOLDER_GONE]);
    }

    // The older project (3 images) a child saved, A's newer images (2) and
    // the call number of each of A's stops in its save over it.
    void SaveOriginAndFindStops(QString* origin, QStringList* newer, long* stops)
    {
        const QStringList older = Photos(QStringLiteral("old"), 3);
        *newer = Photos(QStringLiteral("new"), 2);
        *origin = SaveOrigin(QStringLiteral("old.tarvoProject"), older);
        FindStops(*origin, *newer, stops);
    }

    // B found the lock held and is waiting: its trace holds two tries at
    // the holder file (each a link to its name).
    static bool PeerWaits(const QString& calls, const QString& lock)
    {
        int tries = 0;
        for (const SCall& c : ReadCalls(calls))
            tries += c.kind == "link" && c.path == QFile::encodeName(lock + QStringLiteral(".holder")) ? 1 : 0;
        return tries >= 2;
    }

    // Each case in a folder of its own, four at a time: A started and
    // stopped, B started; a B that waits for A's lock is seen waiting (its
    // second try at the lock file) before A goes on.
    void RunCases(std::vector<SPeerCase>* cases, const QString& origin, const QStringList& newer, const long* stops)
    {
        const QStringList peerImages = Photos(QStringLiteral("peer"), 1);
        for (size_t i = 0; i < cases->size(); ++i) {
            SPeerCase& c = (*cases)[i];
            c.home = std::make_unique<QTemporaryDir>(m_Dir.filePath(QStringLiteral("home-XXXXXX")));
            c.project = QLatin1String(c.act) == QLatin1String("start")
                            ? c.home->path() + QStringLiteral("/Tarvo 6 Pro/Recover.tarvoProject")
                            : m_Dir.filePath(QStringLiteral("%1-%2/mine.tarvoProject").arg(QLatin1String(c.act)).arg(i));
            CopyProject(origin, c.project);
            c.folder = QFileInfo(c.project).path();
        }
        std::atomic<size_t> next{ 0 };
        std::vector<std::thread> workers;
        for (int w = 0; w < 4; ++w)
            workers.emplace_back([&, w] {
                for (size_t i = next++; i < cases->size(); i = next++) {
                    SPeerCase& c = (*cases)[i];
                    TestSupport::CChildSlots slots(2);  // A and B
                    const bool start = QLatin1String(c.act) == QLatin1String("start");
                    // The folder's files but B's temporary holder files:
                    // its calls name each before it is made, so one seen
                    // in the folder is in them when read after.
                    const QString calls = m_Dir.filePath(QStringLiteral("peer-calls-%1-%2.txt").arg(w).arg(i));
                    const QString holderPart = QFileInfo(ProjectFiles::SNames::Of(c.project).lock).fileName() +
                                               QStringLiteral(".holder.");
                    const auto bOwn = [&](const QString& name) {
                        if (!name.startsWith(holderPart) || !name.endsWith(QLatin1String(".new")))
                            return false;
                        const QByteArray path = QFile::encodeName(QLatin1Char('/') + name);
                        for (const SCall& call : ReadCalls(calls))
                            if (call.kind == "open" && call.path.endsWith(path))
                                return true;
                        return false;
                    };
                    const auto digest = [&](bool bRunning = true) {
                        const std::function<bool(const QString&)> leaveOut =
                            bRunning ? std::function<bool(const QString&)>(bOwn) : nullptr;
                        return start ? RecoveryDigest(c.folder, leaveOut) : Snapshot(c.folder, leaveOut);
                    };
                    const auto judge = [&](const std::string& during, bool bRunning) {
                        const std::string now = digest(bRunning);
                        c.untouched = now == during;
                        if (!c.untouched)
                            c.changed = "as A left it:\n" + during + "as B found it:\n" + now;
                    };
                    TestSupport::SChildOptions a = ChildOptions(c.project, newer, true);
                    NoLocksAndCalls(&a, c.folder, QString(), stops[c.stop]);
                    CStoppedSave saver;
                    c.stopped = saver.Start(a, ChildArguments());
                    if (!c.stopped)
                        continue;
                    const std::string during = digest();
                    TestSupport::SChildOptions b =
                        QLatin1String(c.act) == QLatin1String("save")
                            ? ChildOptions(c.project, peerImages, true)
                            : PeerOptions(c.act, c.project,
                                          start ? c.home->path() : m_Dir.filePath(QStringLiteral("peer-home-%1").arg(i)));
                    NoLocksAndCalls(&b, c.folder, calls, 0);
                    // A starting B waits out its lock waits with A held still.
                    if (start)
                        b.env.insert(QLatin1String(c_szPeerLockWait), QStringLiteral("300"));
                    CPeer peer;
                    if (!peer.Start(b, QLatin1String(c.act) == QLatin1String("save") ? ChildArguments() : PeerArguments()))
                        continue;
                    if (start) {
                        // B's start ends by itself: its settling waits out
                        // its time, and the recovery is not asked about.
                        c.waited = PeerWaits(calls, ProjectFiles::SNames::Of(c.project).lock);
                        c.bOk = peer.Finish();
                        c.bOut = peer.out();
                        judge(during, false);
                        c.held = saver.Held();
                        c.aSaved = saver.Finish(&c.aOut);
                        continue;
                    }
                    c.waited = peer.WaitUntil([&] { return PeerWaits(calls, ProjectFiles::SNames::Of(c.project).lock); }) &&
                               peer.Running();
                    if (c.waited)
                        judge(during, true);
                    else
                        c.untouched = true;
                    c.held = saver.Held();
                    c.aSaved = saver.Finish(&c.aOut);
                    c.bOk = peer.Finish();
                    c.bOut = peer.out();
                    c.bCalls = ReadCalls(calls);
                }
            });
        for (std::thread& t : workers)
            t.join();
    }

    // The cases of A stopped at each of at and B's act meanwhile, run (none
    // when A's stops were not found).
    std::vector<SPeerCase> RunAt(std::initializer_list<EStop> at, const char* act)
    {
        QString origin;
        QStringList newer;
        long stops[eSTOPS] = {};
        SaveOriginAndFindStops(&origin, &newer, stops);
        if (HasFatalFailure())
            return {};
        std::vector<SPeerCase> cases;
        for (const EStop stop : at)
            cases.emplace_back(stop, act);
        RunCases(&cases, origin, newer, stops);
        return cases;
    }

    // The images of the project at path as the test's window opens it (0:
    // refused); nothing but the pair is left beside it.
    static void ExpectWhole(HDRMainWindow& window, const QString& path, int images)
    {
        EXPECT_EQ(OpenedExposures(window, path), images);
        const QString base = QFileInfo(path).completeBaseName();
        QStringList left;
        for (const QString& name : Entries(QFileInfo(path).path()))
            if (name.contains(base))
                left << name;
        EXPECT_EQ(Joined(left), (base + QStringLiteral(".tarvoProject ") + base + QStringLiteral(".tarvodata")).toStdString());
    }
};

} // namespace

// The peer child: opens the project as the command line and File > Open do
// ("open"), or starts with it as its recovery project and answers "No"
// ("start"), and tells what it saw.
TEST(ProjectLockPeer, ActsAsTold)
{
    const QString act = qEnvironmentVariable(c_szPeerAct);
    if (act.isEmpty())
        GTEST_SKIP() << "the child of the ProjectLockPeers cases";
    TestSupport::StartChildProgram();
    const QString project = qEnvironmentVariable(c_szPeerProject);
    qputenv("HOME_FOR_TESTS", qgetenv(c_szPeerHome));
    std::unique_ptr<TestSupport::CShortLockWaits> shortWaits;
    if (qEnvironmentVariableIsSet(c_szPeerLockWait))
        shortWaits = std::make_unique<TestSupport::CShortLockWaits>(qEnvironmentVariableIntValue(c_szPeerLockWait));
    QDir().mkpath(qEnvironmentVariable(c_szPeerHome) + QStringLiteral("/Tarvo 6 Pro"));
    std::unique_ptr<HDRMainWindow> window;
    int questions = 0;
    QStringList others;
    testing::internal::CaptureStdout();
    {
        const TestSupport::CRecoveryAnswers answers(false);
        if (act == QLatin1String("start")) {
            window = std::make_unique<HDRMainWindow>(0, QString(), GetSystemName());
        } else {
            window = std::make_unique<HDRMainWindow>(0, QString(), GetSystemName());
            QMetaObject::invokeMethod(window.get(), "openProject", Q_ARG(QString, project));
        }
        questions = answers.questions();
        others = answers.others();
    }
    const QString log = QString::fromStdString(testing::internal::GetCapturedStdout());
    const int images = window->m_pExposureSeries != nullptr ? int(window->m_pExposureSeries->m_vExposures.size()) : 0;
    std::printf("peer images %d\npeer path %s\npeer questions %d\npeer others %s\npeer log %s\n", images,
                PeerHex(window->m_strProjectPath).constData(), questions, PeerHex(others.join(QLatin1Char('|'))).constData(),
                PeerHex(log).constData());
    std::fflush(stdout);
    window.reset();
    FreeImage_DeInitialise();
}

// A stopped at each of its file calls from its lock file's making to its
// lock file's removal, B opens the project meanwhile; a B that finds A's
// lock waits for it and touches nothing of A's. Then A goes on: A saved,
// B opened a whole project (the older one before A took the lock, A's new
// one after) or said the project is being saved, and A's project stands
// whole with nothing beside it.
TEST_F(ProjectLockPeers, AnOpenWhileAnotherProgramSavesWaitsAndTouchesNothingOfItsSave)
{
    const std::vector<SPeerCase> cases =
        RunAt({ eHOLDER, eNOTE, eNEW_DATA, eASIDE, eDATA_IN, eCOMMIT, eOLD_REMOVAL, eNOTE_GONE }, "open");
    if (cases.empty())
        return;
    TestSupport::CMainWindowHome viewer;
    auto window = TestSupport::BuildQuietWindow();
    for (const SPeerCase& c : cases) {
        SCOPED_TRACE(std::string("A stopped before ") + c_aStopNames[c.stop]);
        ASSERT_TRUE(c.stopped);
        EXPECT_TRUE(c.aSaved) << c.aOut.right(3000).toStdString();
        EXPECT_TRUE(c.bOk) << c.bOut.right(3000).toStdString();
        EXPECT_EQ(c.waited, HoldsAt(c.stop)) << Listed(c.bCalls);
        EXPECT_TRUE(c.untouched) << c.changed;
        // Nothing but the test let A go on or ended it meanwhile.
        EXPECT_TRUE(c.held) << c.aOut.right(3000).toStdString();
        const int images = PeerValue(c.bOut, "images").toInt();
        const QString log = QString::fromUtf8(QByteArray::fromHex(PeerValue(c.bOut, "log")));
        const QString others = QString::fromUtf8(QByteArray::fromHex(PeerValue(c.bOut, "others")));
        if (c.waited && images == 0) {
            // A's save lasted longer than B's wait: B says so and opens nothing.
            EXPECT_TRUE(others.contains(QStringLiteral("wird gerade von einem anderen Programm gespeichert")))
                << others.toStdString() << log.toStdString();
        } else {
            // Before A held the lock the older project, after it A's new one.
            EXPECT_EQ(images, c.stop <= eHOLDER ? 3 : 2) << log.toStdString() << others.toStdString();
            EXPECT_EQ(QString::fromUtf8(QByteArray::fromHex(PeerValue(c.bOut, "path"))), c.project);
            EXPECT_TRUE(others.isEmpty()) << others.toStdString();
        }
        ExpectWhole(*window, c.project, 2);
        std::printf("figures: A stopped before %s: B %s, opened %d images\n", c_aStopNames[c.stop],
                    c.waited ? "waited" : "did not wait", images);
    }
}

// A stopped at its first calls and before its commit, B saves its own one
// image over the project meanwhile: B waits while A holds the lock, and
// whoever took the lock last has its project standing; both say they saved.
TEST_F(ProjectLockPeers, ASaveWhileAnotherProgramSavesWaitsForItsEnd)
{
    const std::vector<SPeerCase> cases = RunAt({ eHOLDER, eLOCK_FILE, eNOTE, eNEW_DATA, eCOMMIT }, "save");
    if (cases.empty())
        return;
    TestSupport::CMainWindowHome viewer;
    auto window = TestSupport::BuildQuietWindow();
    for (const SPeerCase& c : cases) {
        SCOPED_TRACE(std::string("A stopped before ") + c_aStopNames[c.stop]);
        ASSERT_TRUE(c.stopped);
        EXPECT_TRUE(c.aSaved) << c.aOut.right(3000).toStdString();
        EXPECT_EQ(c.waited, HoldsAt(c.stop)) << Listed(c.bCalls);
        EXPECT_TRUE(c.untouched) << c.changed;
        EXPECT_TRUE(c.held) << c.aOut.right(3000).toStdString();
        const bool bSaved = c.bOk && c.bOut.contains("[  PASSED  ] 1 test.");
        if (bSaved) {
            // B after A when it waited, else A after B.
            ExpectWhole(*window, c.project, c.waited ? 1 : 2);
        } else {
            // Only a wait that outlasted A's save, said so.
            EXPECT_TRUE(c.waited) << c.bOut.right(3000).toStdString();
            EXPECT_TRUE(c.bOut.contains("Das Projekt wird gerade von einem anderen Programm gespeichert."))
                << c.bOut.right(3000).toStdString();
            ExpectWhole(*window, c.project, 2);
        }
        std::printf("figures: A stopped before %s: B %s, %s\n", c_aStopNames[c.stop],
                    c.waited ? "waited" : "did not wait", bSaved ? "saved" : "said it was being saved");
    }
}

// A saves over B's older recovery project and is stopped holding the lock
// (its note not yet written, its new data not begun, before and after its
// commit); B starts meanwhile: the recovery is neither asked about nor
// touched. A then ends and says it saved; its project is the whole recovery.
TEST_F(ProjectLockPeers, AStartWhileAnotherProgramSavesAtItsRecoveryNeitherAsksNorRemoves)
{
    const std::vector<SPeerCase> cases = RunAt({ eNOTE, eNEW_DATA, eCOMMIT, eOLD_REMOVAL }, "start");
    if (cases.empty())
        return;
    TestSupport::CMainWindowHome viewer;
    auto window = TestSupport::BuildQuietWindow();
    for (const SPeerCase& c : cases) {
        SCOPED_TRACE(std::string("A stopped before ") + c_aStopNames[c.stop]);
        ASSERT_TRUE(c.stopped);
        EXPECT_TRUE(c.aSaved) << c.aOut.right(3000).toStdString();
        EXPECT_TRUE(c.bOk) << c.bOut.right(3000).toStdString();
        EXPECT_TRUE(c.untouched) << c.changed;
        EXPECT_TRUE(c.held) << c.aOut.right(3000).toStdString();
        const QString log = QString::fromUtf8(QByteArray::fromHex(PeerValue(c.bOut, "log")));
        EXPECT_EQ(PeerValue(c.bOut, "questions"), "0") << log.toStdString();
        EXPECT_EQ(PeerValue(c.bOut, "images"), "0") << log.toStdString();
        EXPECT_TRUE(log.contains(
            QStringLiteral("Recovery project kept for the next start, another program saves at its name: ") +
            c.project))
            << log.toStdString();
        ExpectWhole(*window, c.project, 2);
    }
}

// A's save killed while it held the lock (before its new data, and in the
// old data's removal after its commit) leaves its lock file with the note
// and its holder file, naming a process of this host that runs no more, and
// killed between its lock file's removal and its holder file's removal, its
// holder file alone: B's open takes the lock over, settles the cut save by
// its note to the older or the new whole project, and nothing of the lock
// is left. A holder file
// of another host is never taken over: B refuses the project naming that
// host and the time, and everything stays as it was.
TEST_F(ProjectLockPeers, AHolderFileOfAKilledSaverIsTakenOverAndOneOfAnotherHostIsNamed)
{
    QString origin;
    QStringList newer;
    long stops[eSTOPS] = {};
    SaveOriginAndFindStops(&origin, &newer, stops);
    if (HasFatalFailure())
        return;
    struct SKilled
    {
        EStop at;
        int images;  // what B opens afterwards
    };
    const SKilled killed[] = { { eNEW_DATA, 3 }, { eOLD_REMOVAL, 2 }, { eHOLDER_GONE, 2 } };
    constexpr size_t kKilled = sizeof(killed) / sizeof(killed[0]);
    // The kills at once, each in its folder, then three opens at once.
    TestSupport::CChildSlots slots(int(kKilled) + 1);
    QString projects[kKilled];
    TestSupport::SChildRun runs[kKilled];
    std::vector<std::thread> threads;
    for (size_t i = 0; i < kKilled; ++i) {
        projects[i] = m_Dir.filePath(QStringLiteral("killed-%1/mine.tarvoProject").arg(int(killed[i].at)));
        CopyProject(origin, projects[i]);
        TestSupport::SChildOptions a = ChildOptions(projects[i], newer, true);
        NoLocksAndCalls(&a, QFileInfo(projects[i]).path(), QString(), stops[killed[i].at]);
        a.env.remove(QStringLiteral("TARVO_SHIM_CALL_ACTION"));
        threads.emplace_back([a, i, &runs] { runs[i] = Run(a); });
    }
    for (std::thread& t : threads)
        t.join();

    // A holder of another host.
    const QString project = m_Dir.filePath(QStringLiteral("elsewhere/mine.tarvoProject"));
    CopyProject(origin, project);
    const QString folder = QFileInfo(project).path();
    const ProjectFiles::SNames names = ProjectFiles::SNames::Of(project);
    {
        QFile note(names.lock);
        ASSERT_TRUE(note.open(QIODevice::WriteOnly));
        QFile holder(names.lock + QStringLiteral(".holder"));
        ASSERT_TRUE(holder.open(QIODevice::WriteOnly));
        holder.write("tarvo project lock holder\nhost atelier-nord.example\nmachine -\nboot -\npid 4242\nstart 777\n"
                     "time 2026-12-30T21:05:09Z\nid 0a1b2c3d4e5f60718293a4b5c6d7e8f9\n");
    }
    const std::string before = Snapshot(folder);

    // B opens each, all at once.
    CPeer peers[kKilled + 1];
    for (size_t i = 0; i <= kKilled; ++i) {
        const QString path = i < kKilled ? projects[i] : project;
        SCOPED_TRACE(path.toStdString());
        if (i < kKilled) {
            ASSERT_TRUE(runs[i].finished) << runs[i].error.toStdString();
            ASSERT_FALSE(runs[i].normalExit) << runs[i].out.right(2000).toStdString();
            ASSERT_TRUE(runs[i].err.contains("SIGKILL before call")) << runs[i].err.right(2000).toStdString();
            const QString lock = ProjectFiles::SNames::Of(path).lock;
            ASSERT_TRUE(QFileInfo::exists(lock + QStringLiteral(".holder")));
            QFile note(lock);
            if (killed[i].at == eHOLDER_GONE)
                ASSERT_FALSE(note.exists());
            else
                ASSERT_TRUE(note.open(QIODevice::ReadOnly) && note.readAll().startsWith("tarvo project save\nnew "));
        }
        TestSupport::SChildOptions b = PeerOptions("open", path, m_Dir.filePath(QStringLiteral("peer-home-%1").arg(i)));
        NoLocksAndCalls(&b, QFileInfo(path).path(), QString(), 0);
        // The other host's holder stays for all of the wait; a killed one is taken over at once.
        b.env.insert(QLatin1String(c_szPeerLockWait), QStringLiteral("300"));
        ASSERT_TRUE(peers[i].Start(b, PeerArguments()));
    }
    for (size_t i = 0; i < kKilled; ++i) {
        const SKilled& k = killed[i];
        SCOPED_TRACE(std::string("A killed before ") + c_aStopNames[k.at]);
        ASSERT_TRUE(peers[i].Finish()) << peers[i].out().right(3000).toStdString();
        const QString log = QString::fromUtf8(QByteArray::fromHex(PeerValue(peers[i].out(), "log")));
        EXPECT_EQ(PeerValue(peers[i].out(), "images").toInt(), k.images) << log.toStdString();
        // After its commit the note completes the save; before its new
        // data there was nothing to settle.
        if (k.at == eOLD_REMOVAL)
            EXPECT_TRUE(log.contains(QStringLiteral("Project save cut short, settled: ") + projects[i]))
                << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("Project lock held by its holder file, no file locks here: ") +
                                 ProjectFiles::SNames::Of(projects[i]).lock + QStringLiteral(".holder")))
            << log.toStdString();
        EXPECT_EQ(Joined(Entries(QFileInfo(projects[i]).path())), "mine.tarvoProject mine.tarvodata");
    }
    CPeer& peer = peers[kKilled];
    ASSERT_TRUE(peer.Finish()) << peer.out().right(3000).toStdString();
    const QString others = QString::fromUtf8(QByteArray::fromHex(PeerValue(peer.out(), "others")));
    const QString since = QDateTime::fromString(QStringLiteral("2026-12-30T21:05:09Z"), Qt::ISODate)
                              .toLocalTime()
                              .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    EXPECT_EQ(PeerValue(peer.out(), "images"), "0");
    EXPECT_TRUE(others.contains(QStringLiteral("wird gerade von einem anderen Programm gespeichert"))) << others.toStdString();
    EXPECT_TRUE(others.contains(QStringLiteral("die Sperrdatei %1.holder nennt als Halter das Programm mit der "
                                               "Prozessnummer 4242 auf dem Rechner atelier-nord.example (seit %2); "
                                               "entfernen Sie sie bitte, sobald dieses Programm beendet ist")
                                    .arg(names.lock, since)))
        << others.toStdString();
    EXPECT_EQ(Snapshot(folder), before);
}
