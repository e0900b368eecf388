// A failed save's clean-up and what stale notes may remove.
//
// A save over an older project whose swap fails (the file-call shim makes
// one of its renames give EIO) is killed before each call of its rollback
// and its clean-up: until the clean-up's first call the new pair stands whole
// beside the old project and the next open completes it; from then on the
// clean-up has left no new pair that could be taken for whole (its project
// file goes first, its data folder carries the removal mark from its first
// change on), and the next open gives the old whole project. Each time a
// further save works and leaves nothing but the pair.
//
// Then the states of a cut clean-up, and stale notes beside a user's folders
// at the writer's names, made from saved projects and opened: a noted
// save's parts go, everything a note cannot prove its save put at that name
// keeps every file; the same at the recovery's names.

#include "gui/shell/hdr_mainwindow.h"
#include "gui/shell/project_save_files.h"
#include "project_save_child.h"
#include "tests/gui/shell/mainwindow_fixture.h"
#include "tests/gui/widgets/modal_helpers.h"
#include "tests/support/shim_calls.h"

#include <QDirIterator>
#include <QSettings>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace save_cleanup_test {

using TestSupport::AnswerNextModal;
using TestSupport::CModalWatchdog;

using TestSupport::ContentHashes;

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray IdOf(const QString& ini)
{
    return QSettings(ini, QSettings::IniFormat).value(QStringLiteral("DataId")).toByteArray();
}

bool KeepsEveryFile(const std::vector<std::string>& before, const std::vector<std::string>& after)
{
    return std::includes(after.begin(), after.end(), before.begin(), before.end());
}

// The names inside a folder, hidden ones included, below it too.
QStringList TreeNames(const QString& folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(folder).relativeFilePath(it.next());
    names.sort();
    return names;
}

class ProjectSaveCleanup : public TestSupport::CChildSaveTest
{
protected:
    // The child saves images over path, as the recovery is saved (no box);
    // the shim counts the calls in its folder and, with killAt, kills it
    // before that one; the rename to a target ending in failAt fails.
    TestSupport::SChildOptions FailingSave(const QString& path, const QStringList& images, const QString& failAt,
                                           const QString& calls, long killAt) const
    {
        TestSupport::SChildOptions o = ChildOptions(path, images, true);
        Preload(&o, FILE_CALL_SHIM_PATH);
        o.env.insert(QStringLiteral("TARVO_SHIM_FAIL"), failAt);
        o.env.insert(QStringLiteral("TARVO_SHIM_DIR"), QFileInfo(path).path());
        o.env.insert(QStringLiteral("TARVO_SHIM_CALLS"), calls);
        o.env.insert(QStringLiteral("TARVO_SHIM_CALL"), killAt > 0 ? QString::number(killAt) : QString());
        o.env.insert(QLatin1String(TestSupport::c_szSaveChildFails), QStringLiteral("1"));
        return o;
    }
    QString CaseProject(const QString& name) const
    {
        const QString folder = m_Dir.filePath(name);
        EXPECT_TRUE(QDir().mkpath(folder));
        return folder + QStringLiteral("/user.tarvoProject");
    }
    static std::unique_ptr<HDRMainWindow> Window() { return TestSupport::BuildQuietWindow(); }
};

struct SFailing
{
    const char* name;
    const char* at;     // the end of the failing rename's target
    bool wholeCleanUp;  // killed before every call of the clean-up too, not only its first two
};

void PrintTo(const SFailing& failing, std::ostream* out)
{
    *out << failing.name;
}

class ProjectSaveCleanupKill : public ProjectSaveCleanup, public ::testing::WithParamInterface<SFailing>
{
};

// Where a failing save's calls stand: its failing rename (whose target ends
// in at), its clean-up's first call after the rollback's renames of the data
// folders (0 when not reached), and its last call.
struct SSwapCalls
{
    long failed = 0;
    long cleanup = 0;
    long total = 0;
};

SSwapCalls SwapCalls(const std::vector<TestSupport::SCall>& calls, const QString& project, const char* at)
{
    const ProjectFiles::SNames names = ProjectFiles::SNames::Of(project);
    SSwapCalls found;
    for (const TestSupport::SCall& c : calls) {
        found.total = std::max(found.total, c.number);
        if (found.failed == 0 && c.kind == "rename" && c.path.endsWith(at)) {
            found.failed = c.number;
            continue;
        }
        const bool rollback = c.kind == "rename" &&
                              (c.path == QFile::encodeName(names.data) || c.path == QFile::encodeName(names.newData));
        if (found.failed > 0 && found.cleanup == 0 && !rollback)
            found.cleanup = c.number;
    }
    return found;
}

TEST_P(ProjectSaveCleanupKill, KilledBeforeEachCallOfTheRollbackAndCleanUpOpensWholeAndSavesAgain)
{
    const SFailing failing = GetParam();
    const QStringList older = Photos(QStringLiteral("old"), 3);
    const QStringList newer = Photos(QStringLiteral("new"), 2);
    const QString origin = SaveOrigin(QStringLiteral("old.tarvoProject"), older);

    // The calls of the failing save, counted in one that runs to its end.
    const QString counted = CaseProject(QStringLiteral("count"));
    CopyProject(origin, counted);
    const QString callsFile = m_Dir.filePath(QStringLiteral("calls.txt"));
    const TestSupport::SChildRun full = Run(FailingSave(counted, newer, QLatin1String(failing.at), callsFile, 0));
    ExpectSaved(full); // the child expects the save to fail
    ASSERT_TRUE(full.err.contains("fails (EIO)")) << full.err.right(2000).toStdString();
    EXPECT_EQ(TestSupport::FolderDigest(HDRMainWindow::projectDataFolder(counted)),
              TestSupport::FolderDigest(HDRMainWindow::projectDataFolder(origin)));
    EXPECT_EQ(ReadBytes(counted), ReadBytes(origin));
    EXPECT_EQ(Joined(Entries(QFileInfo(counted).path())), "user.tarvoProject user.tarvodata");

    const SSwapCalls count = SwapCalls(TestSupport::ReadCalls(callsFile), counted, failing.at);
    const long failed = count.failed;
    const long cleanup = count.cleanup;
    const long total = count.total;
    ASSERT_GT(failed, 0) << ReadBytes(callsFile).toStdString();
    ASSERT_GT(cleanup, failed) << ReadBytes(callsFile).toStdString();
    ASSERT_GT(total, cleanup + 10) << "the new data's removal and the lock's come after";

    // Killed before each call from the one after the failing rename on: the
    // rollback's, and the clean-up's (which are the same after each of the
    // renames: walked in full once).
    const long last = failing.wholeCleanUp ? total : cleanup + 2;
    struct SRun
    {
        QString own;
        QString calls; // the run's own calls: a save may make a call more or less than the counted one
        TestSupport::SChildRun run;
    };
    std::vector<SRun> runs(size_t(total + 1));
    std::atomic<long> next{ failed + 1 };
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([&] {
            for (long n = next++; n <= last; n = next++) {
                SRun& r = runs[size_t(n)];
                r.own = m_Dir.filePath(QStringLiteral("call%1/user.tarvoProject").arg(n));
                if (!QDir().mkpath(QFileInfo(r.own).path()) || !QFile::copy(origin, r.own) ||
                    !Helper::CopyRecursively(HDRMainWindow::projectDataFolder(origin),
                                             HDRMainWindow::projectDataFolder(r.own), false, true))
                    continue;
                TestSupport::CChildSlots slot(1);
                r.calls = m_Dir.filePath(QStringLiteral("calls%1.txt").arg(n));
                r.run = Run(FailingSave(r.own, newer, QLatin1String(failing.at), r.calls, n));
            }
        });
    for (std::thread& t : workers)
        t.join();

    // The new data as its save wrote it: what stands at D.new just before
    // the clean-up's first call.
    const ProjectFiles::SNames written = ProjectFiles::SNames::Of(runs[size_t(cleanup)].own);
    const QStringList writtenNames = TreeNames(written.newData);
    ASSERT_TRUE(writtenNames.contains(QLatin1String(ProjectFiles::c_szMarkName))) << writtenNames.join(' ').toStdString();

    TestSupport::CMainWindowHome home;
    CModalWatchdog watchdog(600000);
    auto window = Window();
    for (long n = failed + 1; n <= last; ++n) {
        const SRun& r = runs[size_t(n)];
        const SSwapCalls own = SwapCalls(TestSupport::ReadCalls(r.calls), r.own, failing.at);
        SCOPED_TRACE("killed before call " + std::to_string(n) + " of " + std::to_string(own.total) + " (rename " +
                     std::to_string(own.failed) + " failed, clean-up from " + std::to_string(own.cleanup) + ")");
        EXPECT_TRUE(r.run.finished);
        // Killed there, unless the save ended before it.
        if (own.total >= n) {
            EXPECT_FALSE(r.run.normalExit) << r.run.out.right(2000).toStdString();
            EXPECT_TRUE(r.run.err.contains("SIGKILL before call " + QByteArray::number(qlonglong(n)) + " "))
                << r.run.err.right(2000).toStdString();
        }
        const bool cleanedUp = own.cleanup > 0 && n > own.cleanup;
        const QString folder = QFileInfo(r.own).path();
        const ProjectFiles::SNames names = ProjectFiles::SNames::Of(r.own);
        // What the kill left: the new data is touched only once its project
        // file is gone, and from its first change on it is marked as being
        // removed (or holds nothing).
        if (QFileInfo(names.newData).isDir()) {
            const QStringList now = TreeNames(names.newData);
            const bool asWritten = now == writtenNames;
            if (QFileInfo::exists(names.newIni))
                EXPECT_TRUE(asWritten) << now.join(' ').toStdString();
            EXPECT_TRUE(asWritten || now.isEmpty() || now.contains(QLatin1String(ProjectFiles::c_szRemovingName)))
                << now.join(' ').toStdString();
        }
        QString detail;
        ASSERT_EQ(window->checkProjectFiles(r.own, &detail), HDRMainWindow::ePC_OK) << detail.toStdString();
        EXPECT_EQ(Joined(Entries(folder)), "user.tarvoProject user.tarvodata");
        EXPECT_EQ(OpenedExposures(*window, r.own), cleanedUp ? 3 : 2);
        if (cleanedUp) {
            EXPECT_EQ(ReadBytes(r.own), ReadBytes(origin));
            EXPECT_EQ(Snapshot(names.data), Snapshot(HDRMainWindow::projectDataFolder(origin)));
        }
        // The next save.
        QString failedPath, why;
        testing::internal::CaptureStdout();
        EXPECT_TRUE(window->saveRecoveryProject(r.own, &failedPath, &why)) << why.toStdString();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(Joined(Entries(folder)), "user.tarvoProject user.tarvodata");
        EXPECT_EQ(window->checkProjectFiles(r.own), HDRMainWindow::ePC_OK);
    }
    EXPECT_FALSE(watchdog.Fired());
}

INSTANTIATE_TEST_SUITE_P(EachRenameOfTheSwap, ProjectSaveCleanupKill,
                         ::testing::Values(SFailing{ "DataAside", "/user.tarvodata.old", true },
                                           SFailing{ "DataIn", "/user.tarvodata", false },
                                           SFailing{ "Commit", "/user.tarvoProject", false }),
                         [](const ::testing::TestParamInfo<SFailing>& info) { return std::string(info.param.name); });

// A failed save whose clean-up cannot remove its new project file keeps its
// note: the next open removes that part as the noted save's, and the old
// whole project opens with nothing beside it.
TEST_F(ProjectSaveCleanup, AFailedSaveWhosePartStaysKeepsItsNoteForTheNextOpen)
{
    const QString origin = SaveOrigin(QStringLiteral("old.tarvoProject"), Photos(QStringLiteral("old"), 3));
    const QString own = CaseProject(QStringLiteral("kept"));
    CopyProject(origin, own);
    const ProjectFiles::SNames names = ProjectFiles::SNames::Of(own);
    TestSupport::SChildOptions o = FailingSave(own, Photos(QStringLiteral("new"), 2),
                                               QStringLiteral("/user.tarvodata.old"), QString(), 0);
    o.env.insert(QStringLiteral("TARVO_SHIM_FAIL_UNLINK"), QStringLiteral("/user.tarvoProject.new"));
    const TestSupport::SChildRun run = Run(o);
    ExpectSaved(run); // the child expects the save to fail
    ASSERT_TRUE(run.err.contains("unlink " + QFile::encodeName(names.newIni) + " fails")) << run.err.toStdString();
    EXPECT_EQ(Joined(Entries(QFileInfo(own).path())),
              ".user.tarvoProject.lock user.tarvoProject user.tarvoProject.new user.tarvodata");
    EXPECT_TRUE(ProjectFiles::ReadJournal(ReadBytes(names.lock)).bPresent);

    TestSupport::CMainWindowHome home;
    auto window = Window();
    EXPECT_EQ(OpenedExposures(*window, own), 3);
    EXPECT_EQ(Joined(Entries(QFileInfo(own).path())), "user.tarvoProject user.tarvodata");
    EXPECT_EQ(ReadBytes(own), ReadBytes(origin));
}

// The states a cut clean-up leaves and stale notes beside a user's folders
// at the writer's names, each opened in one window: either the noted save's
// parts go and the old whole project opens with nothing beside it and saves
// again, or every file stays, the old whole project opens, and a further
// save refuses naming what lies in its way.
TEST_F(ProjectSaveCleanup, CutCleanUpsAndStaleNotesOpenWholeOrKeepEveryFile)
{
    // A: the old project (3 images), B: the new save (2 images).
    const QStringList older = Photos(QStringLiteral("old"), 3);
    const QStringList newer = Photos(QStringLiteral("new"), 2);
    const QString a = SaveOrigin(QStringLiteral("A.tarvoProject"), older);
    const QString b = SaveOrigin(QStringLiteral("B.tarvoProject"), newer);
    const QString aData = HDRMainWindow::projectDataFolder(a), bData = HDRMainWindow::projectDataFolder(b);
    const QByteArray idA = IdOf(a), idB = IdOf(b);
    ASSERT_FALSE(idA.isEmpty());
    ASSERT_FALSE(idB.isEmpty());
    const QByteArray nothing1 = "0123456789abcdef0123456789abcdef", nothing2 = "fedcba9876543210fedcba9876543210";
    const QByteArray note = "tarvo project save\nnew " + idB + "\nold " + idA + "\nini " + idA + "\n";

    enum EAt
    {
        eNEW,
        eOLD
    };
    enum EFolder
    {
        eMARK_ONLY,    // B's data folder holding only its mark
        eSEVEN_LEFT,   // B's data folder with 7 of its entries left, its mark among them
        eCOMPLETE,     // B's whole data folder, marked
        eNOTES,        // a user's folder with notes.txt
        eCOPY_UNMARKED // a user's copy of A's data without its mark
    };
    struct SCase
    {
        const char* name;
        QByteArray lock;
        bool newIni;    // B's INI at P.new
        EFolder folder;
        EAt at;
        bool removed;   // the noted save's parts go (else every file stays)
    };
    const SCase cases[] = {
        { "a failed save killed in its clean-up: the new data holding only its mark", note, true, eMARK_ONLY, eNEW,
          true },
        { "a failed save killed in its clean-up: the new data with 7 entries left", note, true, eSEVEN_LEFT, eNEW,
          true },
        { "the same cut by the version before", "tarvo project save\nnew " + idB + "\nold " + idA + "\n", true,
          eSEVEN_LEFT, eNEW, true },
        { "a stale note, another save's complete data at D.old", note, false, eCOMPLETE, eOLD, false },
        { "a stale note, another save's complete data at D.old and its INI at P.new", note, true, eCOMPLETE, eOLD,
          false },
        { "a legacy note of ids of nothing, a user's folder at D.new",
          "tarvo project save\nnew " + nothing1 + "\nold " + nothing2 + "\n", false, eNOTES, eNEW, false },
        { "a legacy note whose old id is the standing mark, a user's folder at D.new",
          "tarvo project save\nnew " + nothing1 + "\nold " + idA + "\n", false, eNOTES, eNEW, false },
        { "a legacy note of ids of nothing, a user's unmarked copy of the data at D.new",
          "tarvo project save\nnew " + nothing1 + "\nold " + nothing2 + "\n", false, eCOPY_UNMARKED, eNEW, false },
        { "a legacy note of ids of nothing, a user's folder at D.old",
          "tarvo project save\nnew " + nothing1 + "\nold -\n", false, eNOTES, eOLD, false },
    };
    TestSupport::CMainWindowHome home;
    CModalWatchdog watchdog(120000);
    auto window = Window();
    int index = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString project = CaseProject(QStringLiteral("case%1").arg(index++));
        const QString folder = QFileInfo(project).path();
        const ProjectFiles::SNames names = ProjectFiles::SNames::Of(project);
        CopyProject(a, project);
        if (c.newIni)
            ASSERT_TRUE(QFile::copy(b, names.newIni));
        const QString at = c.at == eNEW ? names.newData : names.oldData;
        switch (c.folder) {
        case eMARK_ONLY:
            ASSERT_TRUE(QDir().mkdir(at));
            ASSERT_TRUE(QFile::copy(bData + "/tarvodata.id", at + "/tarvodata.id"));
            break;
        case eSEVEN_LEFT: {
            ASSERT_TRUE(Helper::CopyRecursively(bData, at, false, true));
            QStringList files = QDir(at).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
            files.removeAll(QStringLiteral("tarvodata.id"));
            // The side files the check looks at stay where it can: the
            // other participants' files go first.
            std::stable_sort(files.begin(), files.end(), [](const QString& x, const QString& y) {
                const bool mx = x.startsWith(QLatin1String("CMap")) || x.startsWith(QLatin1String("MWMap"));
                const bool my = y.startsWith(QLatin1String("CMap")) || y.startsWith(QLatin1String("MWMap"));
                return !mx && my;
            });
            while (QDir(at).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size() > 7)
                ASSERT_TRUE(Helper::RemoveTree(at + QLatin1Char('/') + files.takeFirst()));
            break;
        }
        case eCOMPLETE:
            ASSERT_TRUE(Helper::CopyRecursively(bData, at, false, true));
            break;
        case eNOTES:
            ASSERT_TRUE(QDir().mkdir(at));
            WriteBytes(at + "/notes.txt", "my notes\n");
            break;
        case eCOPY_UNMARKED:
            ASSERT_TRUE(Helper::CopyRecursively(aData, at, false, true));
            ASSERT_TRUE(QFile::remove(at + "/tarvodata.id"));
            break;
        }
        WriteBytes(names.lock, c.lock);
        const std::vector<std::string> before = ContentHashes(folder);
        const std::string stateBefore = Snapshot(folder);

        // The old whole project opens.
        QString detail;
        ASSERT_EQ(window->checkProjectFiles(project, &detail), HDRMainWindow::ePC_OK) << detail.toStdString();
        EXPECT_EQ(OpenedExposures(*window, project), 3);
        EXPECT_EQ(ReadBytes(project), ReadBytes(a));
        EXPECT_EQ(Snapshot(names.data), Snapshot(aData));
        QString failedPath, why;
        testing::internal::CaptureStdout();
        const bool saved = window->saveRecoveryProject(project, &failedPath, &why);
        testing::internal::GetCapturedStdout();
        if (c.removed) {
            EXPECT_EQ(Joined(Entries(folder)), "user.tarvoProject user.tarvodata");
            EXPECT_TRUE(saved) << why.toStdString();
            EXPECT_EQ(Joined(Entries(folder)), "user.tarvoProject user.tarvodata");
        } else {
            // Nothing proves the folder the noted save's: it stays with every
            // file, and so does the note; the save refuses naming it.
            const std::vector<std::string> after = ContentHashes(folder);
            EXPECT_TRUE(KeepsEveryFile(before, after)) << stateBefore << "\nnow:\n" << Snapshot(folder);
            EXPECT_TRUE(QFileInfo(at).isDir());
            EXPECT_FALSE(saved);
            EXPECT_TRUE(why.contains(ProjectFiles::Leftovers(names).value(0))) << why.toStdString();
            EXPECT_EQ(ReadBytes(names.lock), c.lock);
            EXPECT_TRUE(KeepsEveryFile(before, ContentHashes(folder))) << Snapshot(folder);
            EXPECT_EQ(OpenedExposures(*window, project), 3);
        }
    }
    EXPECT_FALSE(watchdog.Fired());
}

// At the recovery's names: a whole older recovery, a user's folder at
// Recover.tarvodata.new and a legacy note naming ids of nothing. The start
// offers the recovery with the user's folder still there, and keeps it.
TEST_F(ProjectSaveCleanup, ALegacyNoteAtTheRecoveryKeepsTheUsersFolder)
{
    const QString origin = SaveOrigin(QStringLiteral("old.tarvoProject"), Photos(QStringLiteral("old"), 3));
    for (const bool yes : { true, false }) {
        SCOPED_TRACE(yes ? "loaded" : "declined");
        TestSupport::CMainWindowHome home;
        const QString user = home.userFolder();
        const QString recovery = user + QStringLiteral("Recover.tarvoProject");
        CopyProject(origin, recovery);
        const ProjectFiles::SNames names = ProjectFiles::SNames::Of(recovery);
        ASSERT_TRUE(QDir().mkdir(names.newData));
        WriteBytes(names.newData + "/notes.txt", "my notes\n");
        WriteBytes(names.lock, "tarvo project save\nnew 0123456789abcdef0123456789abcdef\n"
                               "old fedcba9876543210fedcba9876543210\n");
        int questions = 0;
        bool notesAtQuestion = false;
        AnswerNextModal([&](QWidget* modal) {
            auto* box = dynamic_cast<HDRMessageBox*>(modal);
            if (box == nullptr)
                return;
            ++questions;
            notesAtQuestion = ReadBytes(names.newData + "/notes.txt") == "my notes\n";
            (yes ? box->yesButton() : box->noButton())->click();
        });
        CModalWatchdog watchdog(20000);
        auto window = Window();
        EXPECT_FALSE(watchdog.Fired());
        EXPECT_EQ(questions, 1);
        EXPECT_TRUE(notesAtQuestion);
        EXPECT_EQ(Exposures(*window), yes ? 3 : 0);
        window.reset();
        EXPECT_EQ(ReadBytes(names.newData + "/notes.txt"), "my notes\n");
    }
}

} // namespace save_cleanup_test
