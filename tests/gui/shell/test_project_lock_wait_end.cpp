// The window's end while an open or a save waits for another program's
// project lock: a close that reaches the window during the wait (from the
// program, as at a session's end) ends the wait at once; the open refuses
// the project as being saved, the save writes nothing, and the other
// program's lock and files stay as they were.

#include "tests/gui/shell/project_save_child.h"

#include "foundation/file_lock.h"
#include "tests/gui/shell/mainwindow_fixture.h"
#include "tests/gui/widgets/modal_helpers.h"

#include <QElapsedTimer>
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
