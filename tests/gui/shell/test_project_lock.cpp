// The lock a project save holds, seen from the saves and the recovery
// offer: a save where the file system keeps no locks still saves (and
// leaves no lock file); a recovery another program saves at is neither
// asked about nor removed; "No" and a loaded recovery remove it only under
// its lock and only while it is the one offered; a lock file left alone by a
// cut recovery save goes at the next start.

#include "tests/gui/shell/project_save_child.h"

#include "tests/gui/shell/mainwindow_fixture.h"
#include "tests/gui/widgets/modal_helpers.h"

#include <QPointer>
#include <QSettings>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include <cerrno>
#include <cstring>

namespace {

using TestSupport::CModalWatchdog;
using TestSupport::CRecoveryAnswers;
using TestSupport::CStoppedSave;

class ProjectLockChildSaves : public TestSupport::CChildSaveTest
{
protected:
    // A window started in the current home; its start's log in *log.
    static std::unique_ptr<HDRMainWindow> StartWindow(QString* log)
    {
        testing::internal::CaptureStdout();
        auto window = std::make_unique<HDRMainWindow>(0, QString(), GetSystemName());
        *log = QString::fromStdString(testing::internal::GetCapturedStdout());
        return window;
    }
    // The saver goes on and says it saved: the same window opens its
    // project whole as File > Open does, and nothing else is left.
    static void ExpectSaverEndsWhole(TestSupport::CStoppedSave* saver, HDRMainWindow* window,
                                     const QString& recovery, const QString& user)
    {
        QByteArray out;
        EXPECT_TRUE(saver->Finish(&out)) << out.right(3000).toStdString();
        EXPECT_EQ(OpenedExposures(*window, recovery), 2);
        EXPECT_EQ(Joined(RecoveryEntries(user)), "Recover.tarvoProject Recover.tarvodata");
    }
};

// One save in a child where flock fails with error.
struct SNoLockSave
{
    const char* error;
    bool recovery;
    bool saves;
    QString path;
    std::unique_ptr<QTemporaryDir> home;  // the recovery's user folder's home
    std::string before;                   // the folder before the save
    TestSupport::SChildRun run;
};

} // namespace

// flock answers as on a network share without a lock service: the save
// goes on with the lock file for its note, saved as the user's project and
// as the recovery, and the file goes at its end. Another error of flock
// refuses the save, and the empty lock file it made goes too.
TEST_F(ProjectLockChildSaves, ASaveWhereTheFileSystemHasNoLocksSavesAndLeavesNoLockFile)
{
    const QStringList older = Photos(QStringLiteral("old"), 3);
    const QStringList newer = Photos(QStringLiteral("new"), 2);
    const QString origin = SaveOrigin(QStringLiteral("old.tarvoProject"), older);
    std::vector<SNoLockSave> saves;
    for (const char* error : { "ENOLCK", "EOPNOTSUPP", "ENOSYS", "EINVAL", "EIO" })
        for (const bool recovery : { false, true }) {
            SNoLockSave save{ error, recovery, std::strcmp(error, "EIO") != 0, {}, {}, {}, {} };
            if (recovery) {
                save.home = std::make_unique<QTemporaryDir>(m_Dir.filePath(QStringLiteral("home-XXXXXX")));
                save.path = save.home->path() + QStringLiteral("/Tarvo 6 Pro/Recover.tarvoProject");
            } else {
                save.path = m_Dir.filePath(QStringLiteral("own-%1/mine.tarvoProject").arg(QLatin1String(error)));
            }
            CopyProject(origin, save.path);
            save.before = Snapshot(QFileInfo(save.path).path());
            saves.push_back(std::move(save));
        }
    std::atomic<size_t> next{ 0 };
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([&] {
            for (size_t i = next++; i < saves.size(); i = next++) {
                // A refused save of the user's project would show its box:
                // that one is saved as the recovery is.
                TestSupport::SChildOptions options =
                    ChildOptions(saves[i].path, newer, saves[i].recovery || !saves[i].saves);
                TestSupport::NoFlockInChild(&options.env, QLatin1String(saves[i].error));
                TestSupport::CChildSlots slot(1);
                saves[i].run = Run(options);
            }
        });
    for (std::thread& t : workers)
        t.join();

    // The recoveries first: each next start in its own home offers the new
    // recovery whole and removes it once loaded.
    for (SNoLockSave& save : saves) {
        if (!save.recovery || !save.saves)
            continue;
        SCOPED_TRACE(std::string(save.error) + " recovery");
        ExpectSaved(save.run);
        const QString folder = QFileInfo(save.path).path();
        EXPECT_FALSE(QFileInfo::exists(ProjectFiles::SNames::Of(save.path).lock));
        const QByteArray previousHome = qgetenv("HOME_FOR_TESTS");
        qputenv("HOME_FOR_TESTS", save.home->path().toLocal8Bit());
        {
            CModalWatchdog watchdog(20000);
            const CRecoveryAnswers answers(true);
            QString log;
            auto next = StartWindow(&log);
            EXPECT_FALSE(watchdog.Fired());
            EXPECT_EQ(answers.questions(), 1);
            EXPECT_EQ(Exposures(*next), 2);
        }
        qputenv("HOME_FOR_TESTS", previousHome);
        EXPECT_TRUE(RecoveryEntries(folder).isEmpty()) << Joined(RecoveryEntries(folder));
    }

    TestSupport::CMainWindowHome viewer;
    QString log;
    auto window = StartWindow(&log);
    for (SNoLockSave& save : saves) {
        if (save.recovery && save.saves)
            continue;
        SCOPED_TRACE(std::string(save.error) + (save.recovery ? " recovery" : " project"));
        const QString folder = QFileInfo(save.path).path();
        const QString lock = ProjectFiles::SNames::Of(save.path).lock;
        if (!save.saves) {
            // Refused before it began: the older project as it was, no lock file.
            EXPECT_FALSE(save.run.Ok());
            EXPECT_TRUE(save.run.out.contains("Project not written: " + save.path.toUtf8() + " (Die Sperrdatei " +
                                              lock.toUtf8() + " kann nicht angelegt werden: " +
                                              QByteArray(std::strerror(EIO))))
                << save.run.out.right(3000).toStdString();
            EXPECT_EQ(Snapshot(folder), save.before);
            EXPECT_FALSE(QFileInfo::exists(lock));
            continue;
        }
        ExpectSaved(save.run);
        EXPECT_FALSE(QFileInfo::exists(lock));
        EXPECT_EQ(Joined(Entries(folder)), "mine.tarvoProject mine.tarvodata");
        EXPECT_EQ(OpenedExposures(*window, save.path), 2);
    }
}

namespace {

// Where the other program's save stops: before the old data steps aside,
// before the commit, after it (while the old data is removed).
struct SStop
{
    const char* at;
    const char* when;
};
const SStop c_aLockStops[] = { { "/Recover.tarvodata.old", "before" },
                               { "/Recover.tarvoProject", "before" },
                               { "/Recover.tarvoProject", "after" } };

} // namespace

// Program A saves over B's older recovery and is stopped in the middle; B
// starts meanwhile. The recovery is not asked about, nothing of it or of
// A's save is touched; A then ends its save and says so truly.
TEST_F(ProjectLockChildSaves, ARecoveryIsNotOfferedWhileAnotherProgramSavesAtItsName)
{
    const QStringList older = Photos(QStringLiteral("old"), 3);
    const QStringList newer = Photos(QStringLiteral("new"), 2);
    const QString origin = SaveOrigin(QStringLiteral("old.tarvoProject"), older);
    for (const SStop& stop : c_aLockStops)
        for (const bool yes : { false, true }) {
            SCOPED_TRACE(std::string(stop.at) + " " + stop.when + (yes ? ", answer yes" : ", answer no"));
            TestSupport::CMainWindowHome home;
            const QString user = home.userFolder();
            const QString recovery = user + QStringLiteral("Recover.tarvoProject");
            CopyProject(origin, recovery);
            TestSupport::SChildOptions options = ChildOptions(recovery, newer, true);
            StopAt(&options, QLatin1String(stop.at), stop.when);
            CStoppedSave saver;
            ASSERT_TRUE(saver.Start(options, ChildArguments()));
            const std::string during = RecoveryDigest(user);

            QString log;
            std::unique_ptr<HDRMainWindow> window;
            {
                // A is held still for all of the start's waits.
                const TestSupport::CShortLockWaits shortWaits;
                CModalWatchdog watchdog(30000);
                const CRecoveryAnswers answers(yes);
                window = StartWindow(&log);
                EXPECT_FALSE(watchdog.Fired());
                EXPECT_EQ(answers.questions(), 0);
                EXPECT_TRUE(answers.others().isEmpty()) << answers.others().join('|').toStdString();
                EXPECT_EQ(Exposures(*window), 0);
            }
            EXPECT_TRUE(log.contains(
                QStringLiteral("Recovery project kept for the next start, another program saves at its name: ") +
                recovery))
                << log.toStdString();
            EXPECT_EQ(RecoveryDigest(user), during);

            ExpectSaverEndsWhole(&saver, window.get(), recovery, user);
        }
}

// B asks about its recovery, and while the question is open A starts saving
// over it and is stopped in the middle. "No" does not remove it, "Yes" does
// not load it (the open finds the save running): nothing of either is
// touched, and A's save ends whole.
TEST_F(ProjectLockChildSaves, ARecoveryAnsweredWhileAnotherProgramSavesAtItsNameStays)
{
    const QStringList older = Photos(QStringLiteral("old"), 3);
    const QStringList newer = Photos(QStringLiteral("new"), 2);
    const QString origin = SaveOrigin(QStringLiteral("old.tarvoProject"), older);
    for (const SStop& stop : c_aLockStops)
        for (const bool yes : { false, true }) {
            SCOPED_TRACE(std::string(stop.at) + " " + stop.when + (yes ? ", answer yes" : ", answer no"));
            TestSupport::CMainWindowHome home;
            const QString user = home.userFolder();
            const QString recovery = user + QStringLiteral("Recover.tarvoProject");
            CopyProject(origin, recovery);
            TestSupport::SChildOptions options = ChildOptions(recovery, newer, true);
            StopAt(&options, QLatin1String(stop.at), stop.when);
            CStoppedSave saver;
            bool stopped = false;
            std::string during;

            QString log;
            std::unique_ptr<HDRMainWindow> window;
            {
                // A, once started, is held still for all of the answer's waits.
                const TestSupport::CShortLockWaits shortWaits;
                CModalWatchdog watchdog(60000);
                const CRecoveryAnswers answers(yes, [&] {
                    stopped = saver.Start(options, ChildArguments());
                    during = RecoveryDigest(user);
                });
                window = StartWindow(&log);
                EXPECT_FALSE(watchdog.Fired());
                ASSERT_TRUE(stopped);
                EXPECT_EQ(answers.questions(), 1);
                EXPECT_EQ(Exposures(*window), 0);
                if (yes) {
                    // The open finds the save running; the notice says the recovery stays.
                    ASSERT_EQ(answers.others().size(), 1) << answers.others().join('|').toStdString();
                    EXPECT_TRUE(answers.others()[0].contains(QStringLiteral("nicht geladen werden")))
                        << answers.others()[0].toStdString();
                } else {
                    EXPECT_TRUE(answers.others().isEmpty()) << answers.others().join('|').toStdString();
                }
            }
            const QString kept = yes ? QStringLiteral("Recovery project not loaded, kept: ")
                                     : QStringLiteral("Recovery project kept, another program saves at its name: ");
            EXPECT_TRUE(log.contains(kept + recovery)) << log.toStdString();
            if (yes)
                EXPECT_TRUE(log.contains(QStringLiteral("Project being saved by another program, not settled: ") +
                                         recovery))
                    << log.toStdString();
            EXPECT_EQ(RecoveryDigest(user), during);

            ExpectSaverEndsWhole(&saver, window.get(), recovery, user);
        }
}

// A saved over the recovery while B's question was open: B's "No" removes
// only what it offered, so A's project stays.
TEST_F(ProjectLockChildSaves, ANoAfterAnotherProgramSavedAtTheRecoverysNameKeepsThatSave)
{
    const QStringList older = Photos(QStringLiteral("old"), 3);
    const QStringList newer = Photos(QStringLiteral("new"), 2);
    const QString origin = SaveOrigin(QStringLiteral("old.tarvoProject"), older);
    TestSupport::CMainWindowHome home;
    const QString user = home.userFolder();
    const QString recovery = user + QStringLiteral("Recover.tarvoProject");
    CopyProject(origin, recovery);
    QString log;
    std::unique_ptr<HDRMainWindow> window;
    {
        CModalWatchdog watchdog(60000);
        const CRecoveryAnswers answers(false, [&] { ExpectSaved(Save(recovery, newer, true)); });
        window = StartWindow(&log);
        EXPECT_FALSE(watchdog.Fired());
        EXPECT_EQ(answers.questions(), 1);
    }
    EXPECT_TRUE(log.contains(QStringLiteral("Recovery project kept, another one was saved at its name: ") + recovery))
        << log.toStdString();
    EXPECT_EQ(Joined(RecoveryEntries(user)), "Recover.tarvoProject Recover.tarvodata");
    EXPECT_EQ(OpenedExposures(*window, recovery), 2);
}

// A recovery save cut right after it took its lock left only the hidden
// lock file beside an older whole recovery: the older one is offered and
// the lock file goes at that start, whatever note it holds, unless it is a
// file of the user's (no note of this program's).
TEST_F(ProjectLockChildSaves, ALoneLockFileOfACutRecoverySaveGoesAtTheNextStart)
{
    const QStringList older = Photos(QStringLiteral("old"), 3);
    const QString origin = SaveOrigin(QStringLiteral("old.tarvoProject"), older);
    struct SCase
    {
        const char* name;
        QByteArray content;
        bool stays;
    };
    const SCase cases[] = {
        { "a whole note", "tarvo project save\nnew 0123456789abcdef0123456789abcdef\nold -\n", false },
        { "empty", QByteArray(), false },
        { "a note cut short", "tarvo project save\nnew 01", false },
        { "a file of the user's", "the user's own file", true },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::CMainWindowHome home;
        const QString user = home.userFolder();
        CopyProject(origin, user + QStringLiteral("Recover.tarvoProject"));
        const QString lock = user + QStringLiteral(".Recover 2.tarvoProject.lock");
        {
            QFile file(lock);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }
        QString log;
        {
            CModalWatchdog watchdog(20000);
            const CRecoveryAnswers answers(true);
            auto window = StartWindow(&log);
            EXPECT_FALSE(watchdog.Fired());
            EXPECT_EQ(answers.questions(), 1);
            EXPECT_EQ(Exposures(*window), 3);
        }
        EXPECT_EQ(Joined(RecoveryEntries(user)), c.stays ? ".Recover 2.tarvoProject.lock" : "") << log.toStdString();
        if (c.stays) {
            QFile file(lock);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), c.content);
        }
    }
}
