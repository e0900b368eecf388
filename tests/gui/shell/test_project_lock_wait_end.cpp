// The window's end while an open or a save waits for another program's
// project lock: a close that reaches the window during the wait (from the
// program, as at a session's end) ends the wait at once; the open refuses
// the project as being saved, the save writes nothing, and the other
// program's lock and files stay as they were. A close in the same event
// pass in which the other program lets go: the lock comes with the close, yet
// the save, whose undo points the close cleared, does not go on.

#include "tests/gui/shell/project_save_child.h"

#include "foundation/file_lock.h"
#include "tests/gui/shell/mainwindow_fixture.h"
#include "tests/gui/widgets/modal_helpers.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QTimer>

namespace {

class ProjectLockWaitEnd : public TestSupport::CChildSaveTest
{
};

} // namespace

TEST_F(ProjectLockWaitEnd, TheWindowsEndEndsALocksWaitAtOnce)
{
    const QStringList photos = Photos(QStringLiteral("held"), 2);
    for (const bool save : { false, true }) {
        SCOPED_TRACE(save ? "the save's wait" : "the open's wait");
        TestSupport::CMainWindowHome home;
        auto window = TestSupport::BuildQuietWindow();
        testing::internal::CaptureStdout();
        window->loadExposureLatitude(photos, true);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(Exposures(*window), 2);
        const QString project = m_Dir.filePath(save ? QStringLiteral("save/p.tarvoProject") : QStringLiteral("open/p.tarvoProject"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(project).path()));
        // The other program saves the project meanwhile.
        Helper::CFileLock other(ProjectFiles::SNames::Of(project).lock);
        ASSERT_EQ(other.acquire(0), Helper::CFileLock::eLOCKED);
        const std::string before = Snapshot(QFileInfo(project).path());

        bool closedInWait = false;
        QElapsedTimer clock;
        qint64 closedAt = -1;
        QTimer step;
        QObject::connect(&step, &QTimer::timeout, [&] {
            if (closedAt >= 0 || !Helper::CFileLock::guiWaitRunning())
                return;
            closedAt = clock.elapsed();
            window->close();
            closedInWait = window->m_bWindowClosed;
        });
        step.start(20);
        clock.start();
        testing::internal::CaptureStdout();
        QString detail;
        bool done = false;
        if (save)
            done = window->saveRecoveryProject(project, nullptr, &detail);
        else
            done = window->checkProjectFiles(project, &detail) == HDRMainWindow::ePC_OK;
        const qint64 took = clock.elapsed();
        const QString log = QString::fromStdString(testing::internal::GetCapturedStdout());
        step.stop();

        ASSERT_GE(closedAt, 0) << "the wait never ran";
        EXPECT_TRUE(closedInWait);
        EXPECT_FALSE(done);
        // The wait ends at the close, not at its time (5 s, 20 s).
        EXPECT_LT(took - closedAt, 1000 * TestSupport::kSanitizerSlowdown) << log.toStdString();
        EXPECT_TRUE(detail.contains(save ? QStringLiteral("Das Projekt wird gerade von einem anderen Programm gespeichert.")
                                         : QStringLiteral("wird gerade von einem anderen Programm gespeichert. Bitte "
                                                          "öffnen Sie es erneut")))
            << detail.toStdString();
        EXPECT_TRUE(log.contains(save ? QStringLiteral("Project lock wait ended, the program ends: ")
                                      : QStringLiteral("(the wait ended, the program ends)")))
            << log.toStdString();
        EXPECT_TRUE(other.held());
        EXPECT_EQ(Snapshot(QFileInfo(project).path()), before);
        other.release(true);
    }
}

// Save as over the other program's project (the overwrite answered yes) with
// an undo point that travels along; the window is closed in the wait, and in
// that same pass the other program's save ends (its lock file removed, or
// left as flock leaves it). The save writes nothing and says so; the project
// stays the other's, its undo point with it.
TEST_F(ProjectLockWaitEnd, ACloseAsTheOtherLetsGoStopsTheSaveThatLostItsUndoPoint)
{
    const QStringList photos = Photos(QStringLiteral("undo"), 2);
    for (const bool removed : { true, false }) {
        SCOPED_TRACE(removed ? "its lock file removed" : "its lock file left");
        TestSupport::CMainWindowHome home;
        auto window = TestSupport::BuildQuietWindow();
        testing::internal::CaptureStdout();
        window->loadExposureLatitude(photos, true);
        MP_UI_SetUndoSave(1);
        window->writeUndoPoint();
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(Exposures(*window), 2);
        ASSERT_EQ(window->m_iUndoLevel, 0);
        const QString point = window->m_strUserDataPath + QStringLiteral("temp0");
        ASSERT_TRUE(QFileInfo(point + QStringLiteral("/undo.tarvoProject")).isFile());

        // The other program's project, saved with that undo point.
        const QString project = m_Dir.filePath(removed ? QStringLiteral("removed/p.tarvoProject")
                                                       : QStringLiteral("left/p.tarvoProject"));
        const QString data = HDRMainWindow::projectDataFolder(project);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(project).path()));
        testing::internal::CaptureStdout();
        ASSERT_TRUE(window->saveRecoveryProject(project, nullptr, nullptr));
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(Snapshot(data + QStringLiteral("/temp0")), Snapshot(point));
        const std::string id =
            QSettings(project, QSettings::IniFormat).value(QStringLiteral("DataId")).toString().toStdString();
        ASSERT_FALSE(id.empty());
        const std::string before = Snapshot(QFileInfo(project).path());
        Helper::CFileLock other(ProjectFiles::SNames::Of(project).lock);
        ASSERT_EQ(other.acquire(0), Helper::CFileLock::eLOCKED);

        // The close and the other's end in one pass of the wait's events.
        bool closedInWait = false;
        QTimer step;
        QObject::connect(&step, &QTimer::timeout, [&] {
            if (closedInWait || !Helper::CFileLock::guiWaitRunning())
                return;
            window->close();
            closedInWait = window->m_bWindowClosed;
            other.release(removed);
        });
        step.start(20);
        TestSupport::CRecoveryAnswers boxes(false);
        window->m_strProjectPath = project;
        window->saveProjectAct->setEnabled(true);
        testing::internal::CaptureStdout();
        const bool saved = window->saveProject();
        const QString log = QString::fromStdString(testing::internal::GetCapturedStdout());
        step.stop();

        ASSERT_TRUE(closedInWait) << log.toStdString();
        EXPECT_FALSE(QFileInfo::exists(point)) << "the close cleared the undo points";
        // The lock came in the pass: the wait did not end busy.
        EXPECT_FALSE(log.contains(QStringLiteral("Project lock wait ended"))) << log.toStdString();
        // Not saved, and said so: the word, the box and the log.
        EXPECT_FALSE(saved);
        EXPECT_TRUE(boxes.others().join(QLatin1Char('\n')).contains(QStringLiteral(
            "Das Projekt wurde nicht gespeichert: das Programm wurde beendet, während das Speichern auf ein "
            "anderes Programm wartete.")))
            << boxes.others().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("Project not saved, the program's end came during its lock wait: ") +
                                 project))
            << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("Undo point not copied"))) << log.toStdString();
        // The files hold the other's project, its undo point whole; nothing
        // of this save, no lock file left.
        EXPECT_EQ(Snapshot(QFileInfo(project).path()), before);
        EXPECT_EQ(QSettings(project, QSettings::IniFormat).value(QStringLiteral("DataId")).toString().toStdString(), id);
        EXPECT_EQ(QSettings(data + QStringLiteral("/timeline.ini"), QSettings::IniFormat)
                      .value(QStringLiteral("undolevel"))
                      .toInt(),
                  0);
        EXPECT_TRUE(QFileInfo(data + QStringLiteral("/temp0/undo.tarvoProject")).isFile());
        EXPECT_EQ(window->checkProjectFiles(project), HDRMainWindow::ePC_OK);
        MP_UI_SetUndoSave(0);
    }
}

// The program waits 5 s for an open's settling, 20 s for a save and 2 s for
// a recovery's removal; a test's shorter waits end the open's and the
// save's wait at their length, and the program's come back after them.
TEST_F(ProjectLockWaitEnd, TheProgramsWaitsStandAndAShortenedWaitEndsAtItsLength)
{
    const auto expectProgramsWaits = [] {
        const HDRMainWindow::SLockWaits waits = HDRMainWindow::lockWaits();
        EXPECT_EQ(waits.settleMs, 5000);
        EXPECT_EQ(waits.saveMs, 20000);
        EXPECT_EQ(waits.recoveryMs, 2000);
    };
    expectProgramsWaits();
    const QStringList photos = Photos(QStringLiteral("held"), 1);
    TestSupport::CMainWindowHome home;
    auto window = TestSupport::BuildQuietWindow();
    testing::internal::CaptureStdout();
    window->loadExposureLatitude(photos, true);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(Exposures(*window), 1);
    for (const bool save : { false, true }) {
        SCOPED_TRACE(save ? "the save's wait" : "the open's wait");
        const QString project = m_Dir.filePath(save ? QStringLiteral("short-save/p.tarvoProject")
                                                    : QStringLiteral("short-open/p.tarvoProject"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(project).path()));
        Helper::CFileLock other(ProjectFiles::SNames::Of(project).lock);
        ASSERT_EQ(other.acquire(0), Helper::CFileLock::eLOCKED);
        QElapsedTimer clock;
        bool done = false;
        {
            const TestSupport::CShortLockWaits shortWaits(400);
            clock.start();
            testing::internal::CaptureStdout();
            if (save)
                done = window->saveRecoveryProject(project);
            else
                done = window->checkProjectFiles(project) == HDRMainWindow::ePC_OK;
            testing::internal::GetCapturedStdout();
        }
        const qint64 took = clock.elapsed();
        EXPECT_FALSE(done);
        EXPECT_GE(took, 400);
        EXPECT_LT(took, 4000 * TestSupport::kSanitizerSlowdown);
        expectProgramsWaits();
        other.release(true);
    }
}
