#pragma once
// Project saves made by another program: a child run of this test program
// (the case ProjectSaveChild.SavesTheNamedImages) loads the named images and
// saves them as told, optionally with a preload that stops it at a rename
// (SIGSTOP until SIGCONT) or makes flock fail. The window that looks at the
// result runs in the test process.

#include "gui/shell/hdr_mainwindow.h"

#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_settings.h"
#include "foundation/file_helpers.h"
#include "gui/shell/project_save_files.h"
#include "gui/widgets/hdr_messagebox.h"
#include "model/exposure_series.h"
#include "model/system_info.h"
#include "tests/gui/shell/mainwindow_fixture.h"
#include "tests/support/child_preload.h"
#include "tests/support/child_process.h"
#include "tests/support/child_slots.h"
#include "tests/support/folder_digest.h"
#include "tests/support/sanitizer_scale.h"
#include "tests/support/stoppable_process.h"
#include "tests/support/whole_output.h"

#include <FreeImage.h>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace TestSupport {

// The child's orders (read by ProjectSaveChild.SavesTheNamedImages).
inline constexpr const char* c_szSaveChildTo = "TARVO_SAVE_CHILD_TO";
inline constexpr const char* c_szSaveChildImages = "TARVO_SAVE_CHILD_IMAGES";
inline constexpr const char* c_szSaveChildRecovery = "TARVO_SAVE_CHILD_RECOVERY";
inline constexpr const char* c_szSaveChildHome = "TARVO_SAVE_CHILD_HOME";
inline constexpr const char* c_szSaveChildFails = "TARVO_SAVE_CHILD_FAILS"; // "1": the save is made to fail

// The RAW development settings of the homes of these cases: no alignment
// (the series saved and opened are judged by their files, not their
// alignment, which would take a sixth of each program's time).
inline constexpr const char* c_szNoAlignment = "[General]\nm_pAlignmentGroupBox=false\n";

// The start of a child case's program: FreeImage and the settings as the
// cases have them (small previews, no undo points, no question to save, no
// alignment).
inline void StartChildProgram()
{
    CMainWindowHome::s_RawDevelopmentSettings = c_szNoAlignment;
    FreeImage_Initialise(FALSE);
    MP_UI_Init(nullptr, 4, 1920, 1080);
    MP_InitSettings(4, 1920, 1080);
    MP_UI_SetPreviewMegapixels(0.1f);
    MP_UI_SetUndoSave(0);
    MP_UI_SetAskToSave(0);
}

// A child's save that another program makes meanwhile: started, stopped by
// the file-call shim at a rename, continued, and its word read at its end.
class CStoppedSave
{
public:
    // Starts the child and waits until the shim stopped it.
    bool Start(const SChildOptions& options, const QStringList& arguments)
    {
        m_Process.setProcessEnvironment(options.env);
        m_iTimeoutMs = options.timeoutMs;
        m_Process.start(QCoreApplication::applicationFilePath(), arguments);
        if (!m_Process.waitForStarted())
            return false;
        const QDeadlineTimer deadline(options.timeoutMs);
        while (!m_Process.Stopped() && m_Process.state() == QProcess::Running && !deadline.hasExpired())
            QThread::msleep(20);
        return m_Process.Stopped();
    }
    // Whether it is still held where the shim stopped it (not ended, not
    // gone on).
    bool Held() const { return m_Process.state() == QProcess::Running && m_Process.Stopped(); }
    // Continues it to its end; true when it says it saved. out ends with
    // how it ended.
    bool Finish(QByteArray* out)
    {
        if (!m_Process.Continue() || !m_Process.waitForFinished(m_iTimeoutMs))
            return false;
        *out = m_Process.readAllStandardOutput() + m_Process.readAllStandardError();
        const bool exited = m_Process.exitStatus() == QProcess::NormalExit;
        *out += QByteArray(exited ? "\n<exit code " : "\n<ended by signal ") +
                QByteArray::number(m_Process.exitCode()) + '>';
        return exited && m_Process.exitCode() == 0 && out->contains("[  PASSED  ] 1 test.");
    }

private:
    CStoppableProcess m_Process;
    int m_iTimeoutMs = 60000;
};

// While alive, answers every modal window from the event loop: the recovery
// question with yes or no (once before() has run), any other box closed
// with its text kept.
class CRecoveryAnswers
{
public:
    explicit CRecoveryAnswers(bool yes, std::function<void()> before = {})
    {
        QObject::connect(&m_Timer, &QTimer::timeout, [this, yes, before] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || !modal->isVisible() || modal->property("recoveryAnswered").toBool())
                return;
            modal->setProperty("recoveryAnswered", true);
            auto* question = dynamic_cast<HDRMessageBox*>(modal);
            if (question != nullptr &&
                question->text().contains(QLatin1String("Es wurde ein automatisch gespeichertes Projekt gefunden"))) {
                ++m_iQuestions;
                if (before)
                    before();
                (yes ? question->yesButton() : question->noButton())->click();
                return;
            }
            auto* box = qobject_cast<QMessageBox*>(modal);
            m_lstOthers << (box != nullptr ? box->text() + QLatin1Char(' ') + box->informativeText()
                                           : QString::fromLatin1(modal->metaObject()->className()));
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->done(0);
            else
                modal->close();
        });
        m_Timer.start(5);
    }
    int questions() const { return m_iQuestions; }
    const QStringList& others() const { return m_lstOthers; }

private:
    QTimer m_Timer;
    int m_iQuestions = 0;
    QStringList m_lstOthers;
};

// Short project lock waits while alive, for a step whose other program is
// held still (stopped, or of another host) for all of the wait: it ends
// as the full wait would, only sooner.
class CShortLockWaits
{
public:
    explicit CShortLockWaits(int ms = 300)
        : m_Before(HDRMainWindow::setLockWaits({ ms, ms, ms }))
    {
    }
    ~CShortLockWaits() { HDRMainWindow::setLockWaits(m_Before); }
    CShortLockWaits(const CShortLockWaits&) = delete;
    CShortLockWaits& operator=(const CShortLockWaits&) = delete;

private:
    HDRMainWindow::SLockWaits m_Before;
};

class CChildSaveTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        FreeImage_Initialise(FALSE);
        MP_UI_Init(nullptr, 4, 1920, 1080);
    }
    static void TearDownTestSuite() { FreeImage_DeInitialise(); }
    void SetUp() override
    {
        CMainWindowHome::s_RawDevelopmentSettings = c_szNoAlignment;
        MP_InitSettings(4, 1920, 1080);
        MP_UI_SetPreviewMegapixels(0.1f);
        MP_UI_SetUndoSave(0);
        MP_UI_SetAskToSave(0);
        ASSERT_TRUE(m_Dir.isValid());
    }
    void TearDown() override { CMainWindowHome::s_RawDevelopmentSettings.clear(); }

    // n photographs of one size, each of its own tint.
    QStringList Photos(const QString& tag, int n) const
    {
        QStringList paths;
        for (int i = 0; i < n; ++i) {
            QImage image(160, 120, QImage::Format_RGB32);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    image.setPixel(x, y, qRgb((x * 255) / 160, (y * 255) / 120, (40 + 70 * i) % 256));
            paths << m_Dir.filePath(QStringLiteral("photos/%1_%2.jpg").arg(tag).arg(i));
            QDir().mkpath(QFileInfo(paths.back()).path());
            EXPECT_TRUE(image.save(paths.back(), "JPG", 95));
        }
        return paths;
    }

    // The child's environment: it saves images to path (as the recovery is
    // saved, without a box, or as the user's project).
    SChildOptions ChildOptions(const QString& path, const QStringList& images, bool recovery) const
    {
        SChildOptions options = CaseChildOptions(120000 * kSanitizerSlowdown);
        options.env.insert(QLatin1String(c_szSaveChildHome), m_Dir.filePath(QStringLiteral("child-XXXXXX")));
        options.env.insert(QLatin1String(c_szSaveChildTo), path);
        options.env.insert(QLatin1String(c_szSaveChildImages), images.join(QLatin1Char('\n')));
        options.env.insert(QLatin1String(c_szSaveChildRecovery), recovery ? QStringLiteral("1") : QStringLiteral("0"));
        return options;
    }
    // A preload in the child, before the sanitizer's runtime in the list.
    static void Preload(SChildOptions* options, const char* library)
    {
        PreloadInChild(&options->env, QLatin1String(library));
    }
    // The file-call shim stops the child at the first rename whose target
    // ends in at, before or after it.
    static void StopAt(SChildOptions* options, const QString& at, const char* when)
    {
        Preload(options, FILE_CALL_SHIM_PATH);
        options->env.insert(QStringLiteral("TARVO_SHIM_AT"), at);
        options->env.insert(QStringLiteral("TARVO_SHIM_WHEN"), QLatin1String(when));
        options->env.insert(QStringLiteral("TARVO_SHIM_ACTION"), QStringLiteral("stop"));
    }
    // Both shims: flock fails, and the file calls below folder are counted
    // (into calls, when given; a stop before call stopAt).
    static void NoLocksAndCalls(SChildOptions* options, const QString& folder, const QString& calls, long stopAt)
    {
        NoFlockInChild(&options->env, QStringLiteral("ENOLCK"), QStringLiteral(FILE_CALL_SHIM_PATH));
        options->env.insert(QStringLiteral("TARVO_SHIM_DIR"), folder);
        if (!calls.isEmpty())
            options->env.insert(QStringLiteral("TARVO_SHIM_CALLS"), calls);
        if (stopAt > 0) {
            options->env.insert(QStringLiteral("TARVO_SHIM_CALL"), QString::number(stopAt));
            options->env.insert(QStringLiteral("TARVO_SHIM_CALL_ACTION"), QStringLiteral("stop"));
        }
    }
    static QStringList ChildArguments()
    {
        return { QStringLiteral("--gtest_filter=ProjectSaveChild.SavesTheNamedImages") };
    }
    static SChildRun Run(const SChildOptions& options)
    {
        const CChildSlots slot(CChildSlots::ForOneChild());
        return RunChild(QCoreApplication::applicationFilePath(), ChildArguments(), options);
    }
    SChildRun Save(const QString& path, const QStringList& images, bool recovery) const
    {
        return Run(ChildOptions(path, images, recovery));
    }
    static void ExpectSaved(const SChildRun& run)
    {
        EXPECT_TRUE(run.Ok()) << run.error.toStdString() << '\n'
                              << WholeOutput(run.out) << '\n'
                              << WholeOutput(run.err, 2000, QStringLiteral("error-output"));
        EXPECT_TRUE(run.out.contains("[  PASSED  ] 1 test.")) << WholeOutput(run.out);
    }
    // A project saved by a child at folder/name, the older project of a case.
    QString SaveOrigin(const QString& name, const QStringList& images) const
    {
        const QString origin = m_Dir.filePath(QStringLiteral("origin/") + name);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(origin).path()));
        ExpectSaved(Save(origin, images, false));
        return origin;
    }
    static void CopyProject(const QString& fromIni, const QString& toIni)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(toIni).path()));
        ASSERT_TRUE(QFile::copy(fromIni, toIni));
        ASSERT_TRUE(Helper::CopyRecursively(HDRMainWindow::projectDataFolder(fromIni),
                                            HDRMainWindow::projectDataFolder(toIni), false, true));
    }

    // Names directly inside folder, hidden ones included, sorted.
    static QStringList Entries(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }
    static QStringList RecoveryEntries(const QString& folder)
    {
        return QDir(folder).entryList({ QStringLiteral("Recover*"), QStringLiteral(".Recover*") },
                                      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }
    static std::string Joined(const QStringList& names) { return names.join(QLatin1Char(' ')).toStdString(); }
    static std::string Snapshot(const QString& folder, const std::function<bool(const QString&)>& leaveOut = {})
    {
        return FolderDigest(folder, leaveOut);
    }
    // The digest of the recovery names' files only (the window keeps its
    // settings beside them).
    static std::string RecoveryDigest(const QString& userFolder, const std::function<bool(const QString&)>& leaveOut = {})
    {
        return RecoveryNamesDigest(userFolder, leaveOut);
    }
    static int Exposures(const HDRMainWindow& window)
    {
        return window.m_pExposureSeries != nullptr ? int(window.m_pExposureSeries->m_vExposures.size()) : 0;
    }
    // The project opened in the window as File > Open does: the images shown
    // (0 when the check refuses it).
    static int OpenedExposures(HDRMainWindow& window, const QString& project)
    {
        if (window.checkProjectFiles(project) != HDRMainWindow::ePC_OK)
            return 0;
        testing::internal::CaptureStdout();
        QMetaObject::invokeMethod(&window, "openProject", Q_ARG(QString, project));
        testing::internal::GetCapturedStdout();
        return window.m_strProjectPath == project ? Exposures(window) : 0;
    }

    QTemporaryDir m_Dir;
};

} // namespace TestSupport
