// A project save killed at each of its renames (SIGKILL from a preloaded shim
// in a child process, as a power cut would end it), then opened: the next
// start gives the recovery project and File > Open the user's project either
// whole as before the save or whole as saved, and the leftovers are gone.
// Links and pipes planted at the recovery's names are never followed; what
// the links point to stays byte for byte.

#include "gui/shell/hdr_mainwindow.h"
#include "project_save_child.h"
#include "gui/shell/project_save_files.h"
#include "process_fixture.h"

#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_settings.h"
#include "foundation/file_helpers.h"
#include "model/exposure_series.h"
#include "model/raw_development_settings.h"
#include "model/system_info.h"
#include "gui/widgets/hdr_messagebox.h"
#include "tests/gui/shell/mainwindow_fixture.h"
#include "tests/gui/widgets/modal_helpers.h"
#include "tests/support/child_process.h"
#include "tests/support/folder_digest.h"
#include "tests/support/sanitizer_scale.h"
#include "tests/support/shim_calls.h"

#include <FreeImage.h>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iostream>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include <csignal>

#include <sys/stat.h>

namespace {

using TestSupport::AnswerNextModal;
using TestSupport::CModalWatchdog;

// The child's orders: where to save, which images, as the recovery or not.
using TestSupport::c_szSaveChildHome;
using TestSupport::c_szSaveChildImages;
using TestSupport::c_szSaveChildRecovery;
using TestSupport::c_szSaveChildFails;
using TestSupport::c_szSaveChildTo;
using TestSupport::ContentHashes;
const char* const c_ChildUndo = "TARVO_SAVE_CHILD_UNDO";  // "1": an undo point saved too

// One save in a child.
struct SSave
{
    QString path;
    QStringList images;
    bool recovery = false;
    QString killAt;  // empty: not killed
    const char* when = "after";
    TestSupport::SChildRun run;
};

class ProjectSaveKill : public TestSupport::CChildSaveTest
{
protected:
    // The environment of the child case that loads images and saves them to
    // path; with shimAt the preloaded shim acts at the rename whose target
    // ends so (a kill unless action says "stop"), with trace it writes its
    // trace there.
    TestSupport::SChildOptions ChildOptions(const QString& path, const QStringList& images, bool recovery,
                                            const QString& shimAt = QString(), const char* when = "after",
                                            const char* action = "kill", const QString& trace = QString()) const
    {
        TestSupport::SChildOptions options = CChildSaveTest::ChildOptions(path, images, recovery);
        if (!shimAt.isEmpty() || !trace.isEmpty()) {
            Preload(&options, FILE_CALL_SHIM_PATH);
            options.env.insert(QStringLiteral("TARVO_SHIM_AT"), shimAt);
            options.env.insert(QStringLiteral("TARVO_SHIM_WHEN"), QLatin1String(when));
            options.env.insert(QStringLiteral("TARVO_SHIM_ACTION"), QLatin1String(action));
            options.env.insert(QStringLiteral("TARVO_SHIM_TRACE"), trace);
        }
        return options;
    }
    // The older project every case starts from, saved by a child.
    QString SaveOrigin(const QStringList& images) const
    {
        return CChildSaveTest::SaveOrigin(QStringLiteral("old.tarvoProject"), images);
    }
    // Two older projects, "origin/A" and "origin/B", saved side by side.
    std::pair<QString, QString> SaveOrigins(const QStringList& a, const QStringList& b) const
    {
        std::vector<SSave> saves{ { m_Dir.filePath(QStringLiteral("origin/A.tarvoProject")), a, false, {}, "after", {} },
                                  { m_Dir.filePath(QStringLiteral("origin/B.tarvoProject")), b, false, {}, "after", {} } };
        EXPECT_TRUE(QDir().mkpath(m_Dir.filePath(QStringLiteral("origin"))));
        SaveAll(saves);
        ExpectSaved(saves[0].run);
        ExpectSaved(saves[1].run);
        return { saves[0].path, saves[1].path };
    }
    // The project "user" of a case, in a folder of its own.
    QString CaseProject(const QString& prefix, int index) const
    {
        const QString folder = m_Dir.filePath(prefix + QString::number(index));
        EXPECT_TRUE(QDir().mkpath(folder));
        return folder + QStringLiteral("/user.tarvoProject");
    }
    // Runs that child to its end (or its kill by the shim at killAt).
    TestSupport::SChildRun Save(const QString& path, const QStringList& images, bool recovery,
                                const QString& killAt = QString(), const char* when = "after") const
    {
        const TestSupport::CChildSlots slot(TestSupport::CChildSlots::ForOneChild());
        return TestSupport::RunChild(QCoreApplication::applicationFilePath(), ChildArguments(),
                                     ChildOptions(path, images, recovery, killAt, when));
    }
    // The saves, four children at a time.
    void SaveAll(std::vector<SSave>& saves) const
    {
        std::atomic<size_t> next{ 0 };
        std::vector<std::thread> workers;
        for (int w = 0; w < 4; ++w)
            workers.emplace_back([&] {
                for (size_t i = next++; i < saves.size(); i = next++) {
                    TestSupport::CChildSlots slot(1);
                    saves[i].run = Save(saves[i].path, saves[i].images, saves[i].recovery, saves[i].killAt,
                                        saves[i].when);
                }
            });
        for (std::thread& t : workers)
            t.join();
    }
    static void ExpectKilled(const TestSupport::SChildRun& run)
    {
        EXPECT_TRUE(run.finished) << run.error.toStdString();
        EXPECT_FALSE(run.normalExit) << run.out.right(3000).toStdString() << run.err.right(2000).toStdString();
        EXPECT_TRUE(run.err.contains("file-call shim: SIGKILL at rename")) << run.err.right(2000).toStdString();
    }

    static QByteArray readFileBytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A window started in the current home with no paths; the recovery
    // question, when one is expected, is answered (yes or no) and counted.
    static std::unique_ptr<HDRMainWindow> Start(bool asked, bool yes, int* questions)
    {
        *questions = 0;
        if (asked)
            AnswerNextModal([yes, questions](QWidget* modal) {
                auto* box = dynamic_cast<HDRMessageBox*>(modal);
                if (box == nullptr)
                    return;
                ++*questions;
                (yes ? box->yesButton() : box->noButton())->click();
            });
        testing::internal::CaptureStdout();
        auto window = std::make_unique<HDRMainWindow>(0, QString(), GetSystemName());
        testing::internal::GetCapturedStdout();
        return window;
    }

};

// The child: one save of the named images, ended by the shim when preloaded.
TEST(ProjectSaveChild, SavesTheNamedImages)
{
    const QString to = qEnvironmentVariable(c_szSaveChildTo);
    if (to.isEmpty())
        GTEST_SKIP() << "the child of the ProjectSaveKill cases";
    TestSupport::StartChildProgram();
    // The home lies in the case's folder: a killed child cannot remove it.
    TestSupport::CMainWindowHome home(qEnvironmentVariable(c_szSaveChildHome));
    auto window = TestSupport::BuildQuietWindow();
    ASSERT_FALSE(RawDevelopmentSettings::Current().isAlignmentWanted()) << "the home's RAW settings were not read";
    testing::internal::CaptureStdout();
    window->loadExposureLatitude(qEnvironmentVariable(c_szSaveChildImages).split(QLatin1Char('\n')), true);
    ASSERT_NE(window->m_pExposureSeries, nullptr);
    if (qEnvironmentVariable(c_ChildUndo) == QLatin1String("1")) {
        // One undo point travels with the project.
        MP_UI_SetUndoSave(1);
        window->m_iUndoLevel = 0;
        const QString undo = window->m_strUserDataPath + QStringLiteral("temp0/inner");
        ASSERT_TRUE(QDir().mkpath(undo));
        QFile point(undo + QStringLiteral("/point.dat"));
        ASSERT_TRUE(point.open(QIODevice::WriteOnly));
        point.write(QByteArray(4096, 'u'));
    }
    bool saved = false;
    if (qEnvironmentVariable(c_szSaveChildRecovery) == QLatin1String("1")) {
        saved = window->saveRecoveryProject(to);
    } else {
        window->m_strProjectPath = to;
        saved = window->writeProject();
    }
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(saved, qEnvironmentVariable(c_szSaveChildFails) != QLatin1String("1")) << log;
    window.reset();
    FreeImage_DeInitialise();
}

// A kill before or after one rename of the save: the one of the new INI's
// own safe write, the data mark's, the old data aside, the new data in, the
// new INI in (the commit). Old: 3 images, new: 2 (0: no project at all).
enum EOlder
{
    eNONE,    // the first save
    eOLDER,   // over a project of this version
    eLEGACY   // over one written before the id (no "DataId", no mark)
};
struct SKill
{
    const char* killAt;  // end of the rename's target; %1 the project's base name
    const char* when;
    EOlder older;
    int expected;        // images of the project opened afterwards
};

class ProjectSaveKillAt : public ProjectSaveKill
{
protected:
    // Each case's recovery and user's project saved over (or first saved)
    // and killed, then the next start takes the recovery and File > Open the
    // user's project.
    void KillAndOpen(const std::vector<SKill>& cases)
    {
        const QStringList older = Photos(QStringLiteral("old"), 3);
        const QStringList newer = Photos(QStringLiteral("new"), 2);
        // One older project, copied for every case.
        const QString origin = m_Dir.filePath(QStringLiteral("origin/old.tarvoProject"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(origin).path()));
        ExpectSaved(Save(origin, older, false));
        ASSERT_TRUE(QFileInfo(HDRMainWindow::projectDataFolder(origin)).isDir());

        std::vector<std::unique_ptr<QTemporaryDir>> homes;
        std::vector<SSave> saves;
        for (size_t i = 0; i < cases.size(); ++i) {
            const SKill& c = cases[i];
            homes.push_back(std::make_unique<QTemporaryDir>(m_Dir.filePath(QStringLiteral("home-XXXXXX"))));
            const QString user = homes.back()->path() + QStringLiteral("/Tarvo 6 Pro/");
            ASSERT_TRUE(QDir().mkpath(user));
            TestSupport::CMainWindowHome::WriteRawDevelopmentSettings(user);
            const QString recovery = user + QStringLiteral("Recover.tarvoProject");
            const QString own = m_Dir.filePath(QStringLiteral("own%1/mine.tarvoProject").arg(i));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(own).path()));
            for (const QString& ini : { recovery, own }) {
                if (c.older == eNONE)
                    continue;
                CopyProject(origin, ini);
                if (c.older == eLEGACY) {
                    QSettings(ini, QSettings::IniFormat).remove(QStringLiteral("DataId"));
                    ASSERT_TRUE(QFile::remove(HDRMainWindow::projectDataFolder(ini) + "/tarvodata.id"));
                }
            }
            saves.push_back(
                { recovery, newer, true, QString::fromLatin1(c.killAt).arg(QStringLiteral("Recover")), c.when, {} });
            saves.push_back({ own, newer, false, QString::fromLatin1(c.killAt).arg(QStringLiteral("mine")), c.when, {} });
        }
        SaveAll(saves);

        for (size_t i = 0; i < cases.size(); ++i) {
            const SKill& c = cases[i];
            SCOPED_TRACE(std::string(c.killAt) + " " + c.when +
                         (c.older == eNONE    ? " first save"
                          : c.older == eOLDER ? " over an older project"
                                              : " over a legacy project"));
            ExpectKilled(saves[2 * i].run);
            ExpectKilled(saves[2 * i + 1].run);
            // The window reads its home from the environment.
            const QByteArray previousHome = qgetenv("HOME_FOR_TESTS");
            qputenv("HOME_FOR_TESTS", homes[i]->path().toLocal8Bit());
            const QString user = homes[i]->path() + QStringLiteral("/Tarvo 6 Pro/");
            const QString own = saves[2 * i + 1].path;
            {
                // The next start: the recovery is offered when a whole one
                // stands, and taken; it is gone afterwards with every leftover.
                CModalWatchdog watchdog(20000);
                int questions = 0;
                auto window = Start(c.expected > 0, true, &questions);
                EXPECT_FALSE(watchdog.Fired());
                EXPECT_EQ(questions, c.expected > 0 ? 1 : 0);
                EXPECT_EQ(Exposures(*window), c.expected);
                EXPECT_TRUE(RecoveryEntries(user).isEmpty()) << Joined(RecoveryEntries(user));

                // The user's own project through File > Open (the same window).
                const HDRMainWindow::EProjectCheck check = window->checkProjectFiles(own);
                EXPECT_EQ(check == HDRMainWindow::ePC_OK, c.expected > 0);
                if (check == HDRMainWindow::ePC_OK) {
                    testing::internal::CaptureStdout();
                    QMetaObject::invokeMethod(window.get(), "openProject", Q_ARG(QString, own));
                    testing::internal::GetCapturedStdout();
                    EXPECT_EQ(Exposures(*window), c.expected);
                    EXPECT_EQ(window->m_strProjectPath, own);
                }
                EXPECT_FALSE(watchdog.Fired());
            }
            qputenv("HOME_FOR_TESTS", previousHome);
            EXPECT_EQ(Joined(Entries(QFileInfo(own).path())), c.expected > 0 ? "mine.tarvoProject mine.tarvodata" : "");
        }
    }
};

TEST_F(ProjectSaveKillAt, EachRenameOverAnOlderProjectLeavesTheOldOrTheNewWholeProject)
{
    KillAndOpen({
        { "/%1.tarvoProject.new", "before", eOLDER, 3 },
        { "/%1.tarvoProject.new", "after", eOLDER, 3 },
        { "/tarvodata.id", "before", eOLDER, 3 },
        { "/tarvodata.id", "after", eOLDER, 2 },
        { "/%1.tarvodata.old", "before", eOLDER, 2 },
        { "/%1.tarvodata.old", "after", eOLDER, 2 },
        { "/%1.tarvodata", "before", eOLDER, 2 },
        { "/%1.tarvodata", "after", eOLDER, 2 },
        { "/%1.tarvoProject", "before", eOLDER, 2 },
        { "/%1.tarvoProject", "after", eOLDER, 2 },
    });
}

TEST_F(ProjectSaveKillAt, RenamesOverALegacyProjectAndOfAFirstSaveLeaveAWholeProjectOrNone)
{
    KillAndOpen({
        { "/tarvodata.id", "after", eLEGACY, 2 },
        { "/%1.tarvodata.old", "after", eLEGACY, 2 },
        { "/%1.tarvodata", "after", eLEGACY, 2 },
        { "/%1.tarvoProject", "after", eLEGACY, 2 },
        { "/%1.tarvoProject.new", "after", eNONE, 0 },
        { "/tarvodata.id", "after", eNONE, 2 },
        { "/%1.tarvodata", "after", eNONE, 2 },
        { "/%1.tarvoProject", "before", eNONE, 2 },
    });
}

// Links (and pipes) at the recovery's data folder and its ".old" and ".new"
// names, and at the new INI's name: answering no or yes at the start leaves
// those at the writer's names as they are, a save over them removes them as
// what they are; their targets stay.
TEST_F(ProjectSaveKill, LinksAtTheRecoveryNamesAreNeverFollowedAndTheirTargetsStay)
{
    enum EStep
    {
        eNO,
        eYES,
        eSAVE
    };
    struct SCase
    {
        const char* name;
        EStep step;
        bool pipes;  // pipes instead of links at ".old", ".new" and the new INI
    };
    const SCase cases[] = {
        { "no", eNO, false },       { "yes", eYES, false },       { "save", eSAVE, false },
        { "no, pipes", eNO, true }, { "yes, pipes", eYES, true }, { "save, pipes", eSAVE, true },
    };
    const QStringList older = Photos(QStringLiteral("old"), 3);
    const QStringList newer = Photos(QStringLiteral("new"), 2);
    const QString origin = SaveOrigin(older);

    int index = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::CMainWindowHome home;
        const QString user = home.userFolder();
        const QString recovery = user + QStringLiteral("Recover.tarvoProject");
        const QString data = user + QStringLiteral("Recover.tarvodata");
        // The recovery's data lives elsewhere, reached through a link.
        const QString targets = m_Dir.filePath(QStringLiteral("targets%1").arg(index++));
        ASSERT_TRUE(QFile::copy(origin, recovery));
        ASSERT_TRUE(Helper::CopyRecursively(HDRMainWindow::projectDataFolder(origin), targets + "/data", false, true));
        ASSERT_TRUE(QDir().mkpath(targets + "/old/inner"));
        ASSERT_TRUE(QDir().mkpath(targets + "/new"));
        for (const QString& file : { targets + "/old/a.txt", targets + "/old/inner/b.txt", targets + "/new/c.txt",
                                     targets + "/ini.txt" }) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(file.toUtf8());
        }
        ASSERT_TRUE(QFile::link(targets + "/data", data));
        if (c.pipes) {
            for (const QString& name : { data + ".old", data + ".new", recovery + ".new" })
                ASSERT_EQ(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
        } else {
            ASSERT_TRUE(QFile::link(targets + "/old", data + ".old"));
            ASSERT_TRUE(QFile::link(targets + "/new", data + ".new"));
            ASSERT_TRUE(QFile::link(targets + "/ini.txt", recovery + ".new"));
        }
        const auto before = Snapshot(targets);
        const std::string data0 = Snapshot(HDRMainWindow::projectDataFolder(origin));
        ASSERT_EQ(std::count(before.begin(), before.end(), '\n'), 4 + std::count(data0.begin(), data0.end(), '\n'));

        int expected = 3;
        if (c.step == eSAVE) {
            ExpectSaved(Save(recovery, newer, true));
            // The save put a folder of its own in place of the link.
            EXPECT_TRUE(QFileInfo(data).isDir());
            EXPECT_FALSE(QFileInfo(data).isSymLink());
            EXPECT_EQ(Joined(RecoveryEntries(user)), "Recover.tarvoProject Recover.tarvodata");
            expected = 2;
        }
        {
            int questions = 0;
            CModalWatchdog watchdog(20000);
            auto window = Start(true, c.step != eNO, &questions);
            EXPECT_FALSE(watchdog.Fired());
            EXPECT_EQ(questions, 1);
            EXPECT_EQ(Exposures(*window), c.step == eNO ? 0 : expected);
        }
        // An open leaves links and pipes at the writer's names alone (they
        // are no part of a save); a save unlinks them.
        EXPECT_EQ(Joined(RecoveryEntries(user)),
                  c.step == eSAVE ? "" : "Recover.tarvoProject.new Recover.tarvodata.new Recover.tarvodata.old");
        for (const QString& name : { data + ".old", data + ".new", recovery + ".new" })
            if (c.step != eSAVE)
                EXPECT_EQ(QFileInfo(name).isSymLink(), !c.pipes) << name.toStdString();
        EXPECT_EQ(Snapshot(targets), before);
    }
}

// ---- What an open may do with what lies beside a project ------------------

// States that no cut save of this program makes, or that a power cut makes
// out of order, each opened: either the whole pair is formed and opens, or
// every file's content stays and the refusal names what lies beside.
TEST_F(ProjectSaveKill, AnOpenFormsAWholePairOrKeepsEveryFile)
{
    const QStringList older = Photos(QStringLiteral("old"), 3);
    const QStringList newer = Photos(QStringLiteral("new"), 2);
    SaveOrigins(older, newer);
    // The same two without ids, as written before them.
    for (const char* name : { "A", "B" }) {
        const QString from = m_Dir.filePath(QStringLiteral("origin/%1.tarvoProject").arg(QLatin1String(name)));
        const QString to = m_Dir.filePath(QStringLiteral("origin/%1-.tarvoProject").arg(QLatin1String(name)));
        CopyProject(from, to);
        QSettings(to, QSettings::IniFormat).remove(QStringLiteral("DataId"));
        ASSERT_TRUE(QFile::remove(HDRMainWindow::projectDataFolder(to) + "/tarvodata.id"));
    }
    const auto ini = [this](const char* source) {
        return m_Dir.filePath(QStringLiteral("origin/%1.tarvoProject").arg(QLatin1String(source)));
    };
    const auto idOf = [](const QString& path) {
        return QSettings(path, QSettings::IniFormat).value(QStringLiteral("DataId")).toByteArray();
    };

    // Sources: "A" and "B" (3 and 2 images, with ids), "A-" and "B-"
    // (without); "" for nothing at that name.
    struct SCase
    {
        const char* name;
        const char *p, *d, *pNew, *dNew, *dOld;
        const char* formed;  // the source now at P and D; nullptr: as it was
        int opens;           // images shown; 0 refused; -1 either
        bool keepsAll;       // every file's content still there
    };
    const SCase cases[] = {
        { "a committed INI, its data left at .new", "B", "A", "", "B", "", "B", 2, false },
        { "a committed INI, the old data at .old and the new at .new", "B", "", "", "B", "A", "B", 2, false },
        // Without a note nothing goes: the present INI's own data is put back.
        { "cut after the new data took the place", "A", "B", "B", "", "A", "A", 3, true },
        { "cut after the old data stepped aside", "A", "", "B", "B", "A", "A", 3, true },
        { "the user's data with an empty mark, another save's data at .old marked with the INI's id", "A", "A*", "",
          "", "B@A", nullptr, 3, true },
        { "another save's data in place, the project's own at .old", "A", "B", "", "", "A", "A", 3, true },
        { "a copy of another INI at .new, a copy of the data at .old", "A", "A", "B", "", "A", nullptr, 3, true },
        { "a first save's parts without their note", "", "", "B", "B*", "", nullptr, 0, true },
        { "without ids: cut after the new data took the place", "A-", "B-", "B-", "", "A-", "A-", 3, true },
        { "without ids: a committed INI, its data left at .new", "B-", "A-", "", "B-", "", nullptr, -1, true },
        { "without ids: cut after the old data stepped aside", "A-", "", "B-", "B-", "A-", "A-", 3, true },
    };
    TestSupport::CMainWindowHome home;
    int questions = 0;
    CModalWatchdog watchdog(120000);
    auto window = Start(false, false, &questions);
    int index = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString project = CaseProject(QStringLiteral("state"), index++);
        const QString folder = QFileInfo(project).path();
        const QString data = HDRMainWindow::projectDataFolder(project);
        // "X*": X's data with an empty mark; "X@Y": X's data marked with Y's id.
        const auto place = [&](const char* what, const QString& to, bool isIni) {
            const QByteArray text(what);
            if (text.isEmpty())
                return;
            const QString source = ini(text.left(text.indexOf('*') >= 0 ? text.indexOf('*')
                                                 : text.indexOf('@') >= 0 ? text.indexOf('@')
                                                                          : text.size()));
            if (isIni) {
                ASSERT_TRUE(QFile::copy(source, to));
                return;
            }
            ASSERT_TRUE(Helper::CopyRecursively(HDRMainWindow::projectDataFolder(source), to, false, true));
            QFile mark(to + "/tarvodata.id");
            if (text.contains('*'))
                ASSERT_TRUE(mark.open(QIODevice::WriteOnly | QIODevice::Truncate));
            if (text.contains('@')) {
                ASSERT_TRUE(mark.open(QIODevice::WriteOnly | QIODevice::Truncate));
                mark.write(idOf(ini(text.mid(text.indexOf('@') + 1))) + '\n');
            }
        };
        place(c.p, project, true);
        place(c.d, data, false);
        place(c.pNew, project + ".new", true);
        place(c.dNew, data + ".new", false);
        place(c.dOld, data + ".old", false);
        QFile backup(folder + "/.user.tarvoProject.new.backup");
        ASSERT_TRUE(backup.open(QIODevice::WriteOnly));
        backup.write("the user's own file");
        backup.close();
        const std::vector<std::string> before = ContentHashes(folder);
        const std::string stateBefore = Snapshot(folder);

        QString detail;
        const HDRMainWindow::EProjectCheck check = window->checkProjectFiles(project, &detail);
        if (c.opens == 0)
            EXPECT_NE(check, HDRMainWindow::ePC_OK);
        if (check == HDRMainWindow::ePC_OK) {
            testing::internal::CaptureStdout();
            QMetaObject::invokeMethod(window.get(), "openProject", Q_ARG(QString, project));
            testing::internal::GetCapturedStdout();
            if (c.opens >= 0)
                EXPECT_EQ(Exposures(*window), c.opens);
        } else {
            // Nothing changed, and the refusal names what lies beside.
            EXPECT_EQ(Snapshot(folder), stateBefore);
            for (const QString& name : { project + ".new", data + ".new", data + ".old" })
                if (QFileInfo::exists(name))
                    EXPECT_TRUE(detail.contains(name)) << detail.toStdString();
        }
        if (c.formed != nullptr) {
            EXPECT_EQ(readFileBytes(project), readFileBytes(ini(c.formed)));
            EXPECT_EQ(Snapshot(data), Snapshot(HDRMainWindow::projectDataFolder(ini(c.formed))));
        }
        const std::vector<std::string> after = ContentHashes(folder);
        if (c.keepsAll)
            EXPECT_TRUE(std::includes(after.begin(), after.end(), before.begin(), before.end()))
                << stateBefore << "\nnow:\n" << Snapshot(folder);
        // The user's file beside is never a part of any save.
        EXPECT_TRUE(QFileInfo(folder + "/.user.tarvoProject.new.backup").isFile());
        EXPECT_FALSE(QFileInfo::exists(folder + "/.user.tarvoProject.lock"));
    }
    EXPECT_FALSE(watchdog.Fired());
}

// A user's file or folder at a name the save needs, or at its lock's name:
// the save does not start, says so naming it, and every file stays.
TEST_F(ProjectSaveKill, ASaveRefusesWhereAUsersFileLiesAtANameItNeeds)
{
    const QStringList older = Photos(QStringLiteral("old"), 3);
    const QStringList newer = Photos(QStringLiteral("new"), 2);
    const QString origin = SaveOrigin(older);
    int index = 0;
    for (const char* name : { "mine.tarvoProject.new", "mine.tarvodata.new", "mine.tarvodata.old",
                              ".mine.tarvoProject.lock" }) {
        SCOPED_TRACE(name);
        const QString own = m_Dir.filePath(QStringLiteral("way%1/mine.tarvoProject").arg(index++));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(own).path()));
        CopyProject(origin, own);
        QFile user(QFileInfo(own).path() + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(user.open(QIODevice::WriteOnly));
        user.write("the user's own file");
        user.close();
        const std::string before = Snapshot(QFileInfo(own).path());
        // Saved as the recovery is: no box to answer.
        const TestSupport::SChildRun run = Save(own, newer, true);
        EXPECT_TRUE(run.finished);
        EXPECT_FALSE(run.Ok());
        EXPECT_TRUE(run.out.contains("Project not written: " + own.toUtf8() + " (" + user.fileName().toUtf8()))
            << run.out.right(3000).toStdString();
        EXPECT_EQ(Snapshot(QFileInfo(own).path()), before);
    }
    // A note cut short in its writing (a kill inside it) is the program's
    // own: the next save goes ahead and the lock file goes with it.
    const QString own = m_Dir.filePath(QStringLiteral("way-note/mine.tarvoProject"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(own).path()));
    CopyProject(origin, own);
    QFile note(QFileInfo(own).path() + QStringLiteral("/.mine.tarvoProject.lock"));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("tarvo project save\nnew 01");
    note.close();
    ExpectSaved(Save(own, newer, true));
    EXPECT_EQ(Joined(Entries(QFileInfo(own).path())), "mine.tarvoProject mine.tarvodata");
}

// A save over an older project killed before each call that changes a file
// or a name in the project's folder (its lock and note, the new data, the
// renames, the removal of the old data, the lock's removal): the old data
// is whole or marked as being removed, the next open gives the old whole
// project until the new one is whole, then the new one, and a further save
// works and leaves nothing but the pair.
// Four cases, each taking every fourth call, keep each within its time.
class ProjectSaveKillBeforeCall : public ProjectSaveKill, public ::testing::WithParamInterface<int>
{
};

TEST_P(ProjectSaveKillBeforeCall, LeavesAWholeProjectAndTheNextSaveWorks)
{
    constexpr long kParts = 4;
    const long part = GetParam();
    const QStringList older = Photos(QStringLiteral("old"), 3);
    const QStringList newer = Photos(QStringLiteral("new"), 2);
    const QString origin = SaveOrigin(older);
    // The calls, counted in a save that runs to its end.
    const auto options = [&](const QString& own, const QString& calls, long killAt) {
        TestSupport::SChildOptions o = ChildOptions(own, newer, false, QString(), "after", "kill",
                                                    m_Dir.filePath(QStringLiteral("unused-trace")));
        o.env.insert(QStringLiteral("TARVO_SHIM_DIR"), QFileInfo(own).path());
        o.env.insert(QStringLiteral("TARVO_SHIM_CALLS"), calls);
        o.env.insert(QStringLiteral("TARVO_SHIM_CALL"), killAt > 0 ? QString::number(killAt) : QString());
        return o;
    };
    const QString counted = m_Dir.filePath(QStringLiteral("count/mine.tarvoProject"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(counted).path()));
    CopyProject(origin, counted);
    const QString callsFile = m_Dir.filePath(QStringLiteral("calls.txt"));
    ExpectSaved(TestSupport::RunChild(QCoreApplication::applicationFilePath(), ChildArguments(),
                                      options(counted, callsFile, 0)));
    // The last call, and the one that makes the new data whole (0 if none).
    const auto marks = [](const QString& calls, long* total, long* marked) {
        *total = 0;
        *marked = 0;
        for (const TestSupport::SCall& c : TestSupport::ReadCalls(calls)) {
            *total = std::max(*total, c.number);
            if (c.kind == "rename" && c.path.endsWith("/mine.tarvodata.new/tarvodata.id"))
                *marked = c.number;
        }
    };
    long total = 0;
    long marked = 0;
    marks(callsFile, &total, &marked);
    ASSERT_GT(marked, 0) << readFileBytes(callsFile).toStdString();
    ASSERT_GT(total, marked + 5) << "the swap and the old data's removal come after the mark";

    struct SRun
    {
        QString own;
        QString calls; // the run's own calls: a save may make a call more or less than the counted one
        TestSupport::SChildRun run;
    };
    std::vector<SRun> runs(static_cast<size_t>(total));
    std::atomic<long> next{ 1 + part };
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([&] {
            for (long n = next.fetch_add(kParts); n <= total; n = next.fetch_add(kParts)) {
                SRun& r = runs[size_t(n - 1)];
                r.own = m_Dir.filePath(QStringLiteral("call%1/mine.tarvoProject").arg(n));
                if (!QDir().mkpath(QFileInfo(r.own).path()))
                    continue;
                QFile::copy(origin, r.own);
                Helper::CopyRecursively(HDRMainWindow::projectDataFolder(origin),
                                        HDRMainWindow::projectDataFolder(r.own), false, true);
                TestSupport::CChildSlots slot(1);
                r.calls = m_Dir.filePath(QStringLiteral("calls%1.txt").arg(n));
                r.run = TestSupport::RunChild(QCoreApplication::applicationFilePath(), ChildArguments(),
                                              options(r.own, r.calls, n));
            }
        });
    for (std::thread& t : workers)
        t.join();

    const std::string originData = Snapshot(HDRMainWindow::projectDataFolder(origin));
    TestSupport::CMainWindowHome home;
    int questions = 0;
    CModalWatchdog watchdog(600000);
    auto window = Start(false, false, &questions);
    for (long n = 1 + part; n <= total; n += kParts) {
        const SRun& r = runs[size_t(n - 1)];
        long ownTotal = 0;
        long ownMarked = 0;
        marks(r.calls, &ownTotal, &ownMarked);
        SCOPED_TRACE("killed before call " + std::to_string(n) + " of " + std::to_string(ownTotal) +
                     " (the new data whole at " + std::to_string(ownMarked) + ")");
        EXPECT_TRUE(r.run.finished);
        // Killed there, unless the save ended before it.
        if (ownTotal >= n) {
            EXPECT_FALSE(r.run.normalExit) << r.run.out.right(2000).toStdString();
            EXPECT_TRUE(r.run.err.contains("SIGKILL before call " + QByteArray::number(qlonglong(n)) + " "))
                << r.run.err.right(2000).toStdString();
        }
        const QString folder = QFileInfo(r.own).path();
        // The old data at .old is as it stood, or from the first change of
        // its removal on marked as being removed (or holding nothing).
        const QString aside = HDRMainWindow::projectDataFolder(r.own) + QStringLiteral(".old");
        if (QFileInfo(aside).isDir()) {
            const QStringList left = QDir(aside).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            EXPECT_TRUE(Snapshot(aside) == originData || left.isEmpty() ||
                        left.contains(QLatin1String(ProjectFiles::c_szRemovingName)))
                << Joined(left);
        }
        QString detail;
        ASSERT_EQ(window->checkProjectFiles(r.own, &detail), HDRMainWindow::ePC_OK) << detail.toStdString();
        EXPECT_EQ(Joined(Entries(folder)), "mine.tarvoProject mine.tarvodata");
        testing::internal::CaptureStdout();
        QMetaObject::invokeMethod(window.get(), "openProject", Q_ARG(QString, r.own));
        EXPECT_EQ(Exposures(*window), ownMarked > 0 && n > ownMarked ? 2 : 3);
        // The next save.
        QString failed, why;
        EXPECT_TRUE(window->saveRecoveryProject(r.own, &failed, &why)) << why.toStdString();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(Joined(Entries(folder)), "mine.tarvoProject mine.tarvodata");
        EXPECT_EQ(window->checkProjectFiles(r.own), HDRMainWindow::ePC_OK);
    }
    EXPECT_FALSE(watchdog.Fired());
}

INSTANTIATE_TEST_SUITE_P(EveryFourthCall, ProjectSaveKillBeforeCall, ::testing::Range(0, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "From" + std::to_string(info.param + 1);
                         });

// What a save of the version before left, and a user's copies: a save cut
// while it removed the old data (its note still there, and without it, as a
// power cut leaves it), an older save's data or pair copied to the save's
// names, and a cut save where the lock cannot be taken. Each opens whole
// and saves again, or keeps every file and names it. The note of the
// version before proves only what its ids name: old data that lost its mark
// in its removal stays.
TEST_F(ProjectSaveKill, WhatAnOlderSaveOrTheUserLeftBesideAProjectOpensWholeOrStaysNamed)
{
    const QStringList older = Photos(QStringLiteral("old"), 3);
    const QStringList newer = Photos(QStringLiteral("new"), 2);
    const auto [oldIni, newIni] = SaveOrigins(older, newer);
    const QString oldData = HDRMainWindow::projectDataFolder(oldIni), newData = HDRMainWindow::projectDataFolder(newIni);
    const auto idOf = [](const QString& path) {
        return QSettings(path, QSettings::IniFormat).value(QStringLiteral("DataId")).toByteArray();
    };
    // The note of the version before: the new id and the old data's mark.
    const QByteArray legacyNote = "tarvo project save\nnew " + idOf(newIni) + "\nold " + idOf(oldIni) + "\n";

    struct SCase
    {
        const char* name;
        bool cutOld;        // the old data at .old, cut in its removal (a map gone, and its mark unless markKept)
        bool markKept;
        bool note;          // the note of that save beside
        bool removes;       // the noted save's parts go
        bool userOld;       // a user's whole copy of the older data at .old
        bool userPair;      // a user's copy of the older pair at .new
        bool aside;         // cut after "D -> D.old", the lock's name taken by a folder
        int opens;          // images; 0: refused
        bool saves;         // a further save works
    };
    const SCase cases[] = {
        { "killed in the old data's removal, its mark kept", true, true, true, true, false, false, false, 2, true },
        { "killed in the old data's removal, its mark gone", true, false, true, false, false, false, false, 2, false },
        { "a power cut in the old data's removal", true, false, false, false, false, false, false, 2, false },
        { "a user's copy of the older data at .old", false, false, false, false, true, false, false, 2, false },
        { "a user's copy of the older pair at .new", false, false, false, false, false, true, false, 2, false },
        { "cut aside, the lock cannot be taken", false, false, false, false, false, false, true, 0, false },
    };
    TestSupport::CMainWindowHome home;
    int questions = 0;
    CModalWatchdog watchdog(120000);
    auto window = Start(false, false, &questions);
    int index = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString project = CaseProject(QStringLiteral("left"), index++);
        const QString folder = QFileInfo(project).path();
        const QString data = HDRMainWindow::projectDataFolder(project);
        const ProjectFiles::SNames names = ProjectFiles::SNames::Of(project);
        if (c.aside) {
            ASSERT_TRUE(QFile::copy(oldIni, project));
            ASSERT_TRUE(Helper::CopyRecursively(oldData, names.oldData, false, true));
            ASSERT_TRUE(Helper::CopyRecursively(newData, names.newData, false, true));
            ASSERT_TRUE(QFile::copy(newIni, names.newIni));
            ASSERT_TRUE(QDir().mkdir(names.lock));
        } else {
            ASSERT_TRUE(QFile::copy(newIni, project));
            ASSERT_TRUE(Helper::CopyRecursively(newData, data, false, true));
        }
        if (c.cutOld) {
            ASSERT_TRUE(Helper::CopyRecursively(oldData, names.oldData, false, true));
            if (!c.markKept)
                ASSERT_TRUE(QFile::remove(names.oldData + "/tarvodata.id"));
            ASSERT_TRUE(QFile::remove(names.oldData + "/MWMap0000.dat"));
        }
        if (c.note) {
            QFile lock(names.lock);
            ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
            lock.write(legacyNote);
        }
        if (c.userOld)
            ASSERT_TRUE(Helper::CopyRecursively(oldData, names.oldData, false, true));
        if (c.userPair) {
            ASSERT_TRUE(QFile::copy(oldIni, names.newIni));
            ASSERT_TRUE(Helper::CopyRecursively(oldData, names.newData, false, true));
        }
        const std::vector<std::string> before = ContentHashes(folder);
        const std::string stateBefore = Snapshot(folder);

        QString detail;
        const HDRMainWindow::EProjectCheck check = window->checkProjectFiles(project, &detail);
        EXPECT_EQ(check == HDRMainWindow::ePC_OK, c.opens > 0) << detail.toStdString();
        const QStringList leftovers = ProjectFiles::Leftovers(names);
        if (c.removes) {
            // The noted save's parts are gone, the lock with them.
            EXPECT_TRUE(leftovers.isEmpty()) << Joined(leftovers);
            EXPECT_FALSE(QFileInfo::exists(names.lock));
        } else {
            // Without a note nothing goes, nor what a note cannot prove its
            // save's; what lies beside is named, and the note stays.
            if (c.note)
                EXPECT_TRUE(QFileInfo::exists(names.lock));
            const std::vector<std::string> after = ContentHashes(folder);
            EXPECT_TRUE(std::includes(after.begin(), after.end(), before.begin(), before.end()))
                << stateBefore << "\nnow:\n" << Snapshot(folder);
            EXPECT_FALSE(leftovers.isEmpty());
            if (check != HDRMainWindow::ePC_OK)
                for (const QString& name : leftovers)
                    EXPECT_TRUE(detail.contains(name)) << detail.toStdString();
        }
        if (c.aside) {
            EXPECT_TRUE(detail.contains(names.lock)) << detail.toStdString();
            EXPECT_EQ(Snapshot(folder), stateBefore);
        }
        if (check != HDRMainWindow::ePC_OK)
            continue;
        testing::internal::CaptureStdout();
        QMetaObject::invokeMethod(window.get(), "openProject", Q_ARG(QString, project));
        EXPECT_EQ(Exposures(*window), c.opens);
        QString failed, why;
        const bool saved = window->saveRecoveryProject(project, &failed, &why);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(saved, c.saves) << why.toStdString();
        if (saved) {
            EXPECT_EQ(Joined(Entries(folder)), "user.tarvoProject user.tarvodata");
        } else {
            // Refused naming what lies at the save's names.
            EXPECT_TRUE(why.contains(leftovers.value(0))) << why.toStdString();
        }
    }
    // A project file without its data folder, and the folder without its
    // file: the refusal names the half that is missing.
    for (const bool iniOnly : { true, false }) {
        SCOPED_TRACE(iniOnly ? "no data folder" : "no project file");
        const QString project = CaseProject(QStringLiteral("half"), iniOnly ? 0 : 1);
        const QString data = HDRMainWindow::projectDataFolder(project);
        if (iniOnly)
            ASSERT_TRUE(QFile::copy(newIni, project));
        else
            ASSERT_TRUE(Helper::CopyRecursively(HDRMainWindow::projectDataFolder(newIni), data, false, true));
        QString detail;
        EXPECT_EQ(window->checkProjectFiles(project, &detail), HDRMainWindow::ePC_INCOMPLETE);
        EXPECT_TRUE(detail.contains(iniOnly ? data : project)) << detail.toStdString();
    }
    EXPECT_FALSE(watchdog.Fired());
}


// Two programs on one project: while one saves it (stopped by the shim at
// each rename of its save), the other opens it. The open leaves every file
// alone and says another program saves it; the save then ends and says it
// saved, and the new whole project stands.
TEST_F(ProjectSaveKill, ASaveHoldsItsProjectAgainstAnOpenByAnotherProgram)
{
    const QStringList older = Photos(QStringLiteral("old"), 3);
    const QStringList newer = Photos(QStringLiteral("new"), 2);
    const QString origin = SaveOrigin(older);
    struct SCase
    {
        const char* at;
        const char* when;
    };
    const SCase cases[] = { { "/mine.tarvoProject.new", "after" },
                            { "/mine.tarvodata.old", "after" },
                            { "/mine.tarvodata", "after" },
                            { "/mine.tarvoProject", "before" } };
    TestSupport::CMainWindowHome home;
    int questions = 0;
    auto window = Start(false, false, &questions);
    int index = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.at) + " " + c.when);
        const QString own = m_Dir.filePath(QStringLiteral("two%1/mine.tarvoProject").arg(index++));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(own).path()));
        CopyProject(origin, own);
        const TestSupport::SChildOptions options = ChildOptions(own, newer, false, QLatin1String(c.at), c.when, "stop");
        QProcess saver;
        saver.setProcessEnvironment(options.env);
        saver.start(QCoreApplication::applicationFilePath(), ChildArguments());
        ASSERT_TRUE(saver.waitForStarted());
        QDeadlineTimer deadline(options.timeoutMs);
        while (!TestSupport::ProcessIsStopped(saver.processId()) && saver.state() == QProcess::Running && !deadline.hasExpired())
            QThread::msleep(20);
        ASSERT_TRUE(TestSupport::ProcessIsStopped(saver.processId())) << saver.readAllStandardError().toStdString();

        // The other program's open, in the middle of the save (held still
        // for all of the open's wait).
        const std::string during = Snapshot(QFileInfo(own).path());
        QString detail;
        {
            const TestSupport::CShortLockWaits shortWaits;
            EXPECT_EQ(window->checkProjectFiles(own, &detail), HDRMainWindow::ePC_INCOMPLETE);
        }
        EXPECT_TRUE(detail.contains(QStringLiteral("anderen Programm"))) << detail.toStdString();
        EXPECT_EQ(Snapshot(QFileInfo(own).path()), during);

        ASSERT_EQ(::kill(pid_t(saver.processId()), SIGCONT), 0);
        ASSERT_TRUE(saver.waitForFinished(options.timeoutMs));
        const QByteArray out = saver.readAllStandardOutput();
        EXPECT_EQ(saver.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(saver.exitCode(), 0) << out.right(3000).toStdString();
        EXPECT_TRUE(out.contains("[  PASSED  ] 1 test.")) << out.right(3000).toStdString();
        // Its word is true: the new project stands whole.
        EXPECT_EQ(window->checkProjectFiles(own), HDRMainWindow::ePC_OK);
        testing::internal::CaptureStdout();
        QMetaObject::invokeMethod(window.get(), "openProject", Q_ARG(QString, own));
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(Exposures(*window), 2);
        EXPECT_EQ(Joined(Entries(QFileInfo(own).path())), "mine.tarvoProject mine.tarvodata");
    }
}

// A save's renames and flushes, traced in a child that saves over an older
// project with an undo point: before the commit every rename is followed by
// the flush of its folder, and every file the committed project names was
// flushed (under one of the names it had).
TEST_F(ProjectSaveKill, EveryRenameAndEveryFileOfASaveReachesTheDiskBeforeTheCommit)
{
    const QStringList older = Photos(QStringLiteral("old"), 3);
    const QStringList newer = Photos(QStringLiteral("new"), 2);
    const QString own = m_Dir.filePath(QStringLiteral("traced/mine.tarvoProject"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(own).path()));
    ExpectSaved(Save(own, older, false));
    const QString trace = m_Dir.filePath(QStringLiteral("trace.txt"));
    TestSupport::SChildOptions options = ChildOptions(own, newer, false, QString(), "after", "kill", trace);
    options.env.insert(QLatin1String(c_ChildUndo), QStringLiteral("1"));
    ExpectSaved(TestSupport::RunChild(QCoreApplication::applicationFilePath(), ChildArguments(), options));

    struct SCall
    {
        bool rename;
        QString from, to;  // a flush names its file in to
    };
    std::vector<SCall> calls;
    QFile file(trace);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (line.startsWith(QStringLiteral("rename 0 ")))
            calls.push_back({ true, line.mid(9).section(QLatin1Char('\t'), 0, 0),
                              line.mid(9).section(QLatin1Char('\t'), 1) });
        else if (line.startsWith(QStringLiteral("fsync 0 ")))
            calls.push_back({ false, QString(), line.mid(8) });
    }
    const QString folder = QFileInfo(own).path();
    const QString data = HDRMainWindow::projectDataFolder(own);
    size_t commit = calls.size();
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i].rename && calls[i].to == own)
            commit = i;
    ASSERT_LT(commit, calls.size()) << "no commit in the trace";
    const auto flushedBetween = [&](const QString& path, size_t from, size_t to) {
        for (size_t i = from; i < to && i < calls.size(); ++i)
            if (!calls[i].rename && calls[i].to == path)
                return true;
        return false;
    };
    int renames = 0;
    for (size_t i = 0; i < commit; ++i) {
        if (!calls[i].rename || !calls[i].to.startsWith(folder + QLatin1Char('/')))
            continue;
        ++renames;
        const QString parent = QFileInfo(calls[i].to).path();
        EXPECT_TRUE(flushedBetween(parent, i + 1, commit))
            << "not flushed before the commit: " << calls[i].from.toStdString() << " -> " << calls[i].to.toStdString();
    }
    EXPECT_GE(renames, 5);
    EXPECT_TRUE(flushedBetween(folder, commit + 1, calls.size())) << "the commit not flushed";

    // Every file of the committed project, by the names it had on the way.
    QStringList files{ own };
    QDirIterator it(data, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    EXPECT_TRUE(files.contains(data + QStringLiteral("/temp0/inner/point.dat"))) << files.join(' ').toStdString();
    for (const QString& final : files) {
        QStringList names{ final == own ? final : QString(final).replace(data, data + QStringLiteral(".new")) };
        for (size_t i = commit + 1; i-- > 0;)
            if (calls[i].rename && names.contains(calls[i].to))
                names << calls[i].from;
        bool flushed = false;
        for (size_t i = 0; i < commit && !flushed; ++i)
            flushed = !calls[i].rename && names.contains(calls[i].to);
        EXPECT_TRUE(flushed) << "never flushed: " << final.toStdString() << " (" << names.join(' ').toStdString()
                             << ")";
    }
}

// The real program: ended by SIGTERM it keeps its work as the recovery
// project; a second run, started with paths too, keeps its work beside that
// older recovery, and its save is killed by the shim once the new data
// folder took the name; the next start settles that recovery to the new
// whole project before it asks (the question's box is left open and the
// program killed: only the files are looked at), the older one untouched.
class ProgramSaveKill : public ProgramProcessTest
{
protected:
    QProcess* Launch(const QStringList& arguments, const QStringList& environment = {})
    {
        auto p = makeProcess(arguments);
        QProcessEnvironment env = p->processEnvironment();
        for (const QString& entry : environment)
            env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start();
        QProcess* raw = p.get();
        m_Running.push_back(std::move(p));
        return raw;
    }
    // Sends SIGTERM once the start is complete and waits for the end.
    bool EndBySignal(QProcess* p)
    {
        if (!waitForOutput(p, "Startup-Time: ") || ::kill(pid_t(p->processId()), SIGTERM) != 0)
            return false;
        const bool ended = p->waitForFinished(120000 * TestSupport::kSanitizerSlowdown);
        m_Seen[p] += p->readAllStandardOutput();
        return ended;
    }
};

TEST_F(ProgramSaveKill, ARecoverySaveKilledBetweenItsRenamesIsSettledByTheNextStart)
{
    QStringList photos;
    for (int i = 0; i < 3; ++i) {
        QImage image(160, 120, QImage::Format_RGB32);
        image.fill(QColor(40 + 70 * i, 90, 200 - 50 * i));
        photos << m_Home.path() + QStringLiteral("/Photos/p%1.png").arg(i);
        QDir().mkpath(QFileInfo(photos.back()).path());
        ASSERT_TRUE(image.save(photos.back(), "PNG"));
    }
    const QString recovery = userFolder() + QStringLiteral("Recover.tarvoProject");
    const QString data = userFolder() + QStringLiteral("Recover.tarvodata");
    const auto idOf = [](const QString& ini) {
        return QSettings(ini, QSettings::IniFormat).value(QStringLiteral("DataId")).toString().toStdString();
    };
    const auto markOf = [this](const QString& folder) {
        return readFile(folder + "/tarvodata.id").trimmed().toStdString();
    };

    QProcess* older = Launch(photos);
    ASSERT_TRUE(EndBySignal(older)) << seen(older).right(2000).toStdString();
    ASSERT_TRUE(seen(older).contains("Unsaved work kept for the next start: ")) << seen(older).right(2000).toStdString();
    const std::string olderId = idOf(recovery);
    ASSERT_FALSE(olderId.empty());

    // The shim comes before the sanitizer's runtime in the list.
    const QString asan = qEnvironmentVariable("ASAN_OPTIONS");
    const QString second = userFolder() + QStringLiteral("Recover 2.tarvoProject");
    const QString secondData = userFolder() + QStringLiteral("Recover 2.tarvodata");
    QProcess* killed = Launch(photos.mid(0, 2), { QStringLiteral("LD_PRELOAD=" FILE_CALL_SHIM_PATH),
                                                  QStringLiteral("TARVO_SHIM_AT=/Recover 2.tarvodata"),
                                                  QStringLiteral("TARVO_SHIM_WHEN=after"),
                                                  QStringLiteral("ASAN_OPTIONS=") + asan +
                                                      (asan.isEmpty() ? "" : ":") + "verify_asan_link_order=0" });
    ASSERT_TRUE(EndBySignal(killed)) << seen(killed).right(2000).toStdString();
    EXPECT_EQ(killed->exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(seen(killed).contains("file-call shim: SIGKILL at rename")) << seen(killed).right(2000).toStdString();
    // What the kill left of that first save: the new data in place, its INI
    // not yet; the older recovery as it was.
    const std::string newId = idOf(second + ".new");
    ASSERT_FALSE(newId.empty());
    EXPECT_NE(newId, olderId);
    EXPECT_FALSE(QFileInfo::exists(second));
    EXPECT_EQ(markOf(secondData), newId);
    EXPECT_EQ(idOf(recovery), olderId);
    EXPECT_EQ(markOf(data), olderId);

    // The next start settles before its question (whose box stays open).
    const auto names = [this] {
        return QDir(userFolder())
            .entryList({ QStringLiteral("Recover*"), QStringLiteral(".Recover*") },
                       QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)
            .join(QLatin1Char(' '))
            .toStdString();
    };
    const std::string settled = "Recover 2.tarvoProject Recover 2.tarvodata Recover.tarvoProject Recover.tarvodata";
    QProcess* next = Launch({});
    EXPECT_TRUE(waitForOutput(next, "Project save cut short, settled: " + second.toUtf8()))
        << seen(next).right(2000).toStdString();
    QDeadlineTimer deadline(60000 * TestSupport::kSanitizerSlowdown);
    while (names() != settled && !deadline.hasExpired())
        QThread::msleep(50);
    killRunning();
    EXPECT_EQ(names(), settled);
    EXPECT_EQ(idOf(second), newId);
    EXPECT_EQ(markOf(secondData), newId);
    EXPECT_EQ(QSettings(second, QSettings::IniFormat).value(QStringLiteral("ExposureSeries/Size")).toInt(), 2);
    EXPECT_EQ(idOf(recovery), olderId);
    EXPECT_EQ(QSettings(recovery, QSettings::IniFormat).value(QStringLiteral("ExposureSeries/Size")).toInt(), 3);
}

} // namespace
