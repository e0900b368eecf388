/*
 * These tests build the real HDRMainWindow in a home folder of their own and check what its
 * construction leaves behind: logged steps, global pointers, usage events, files, actions, menus,
 * tool bars and docks. The stand-alone tests prepare files and settings first and then call
 * BuildWindow, because most of the behaviour under test runs inside the constructor. Dialogs that
 * open during construction need an answer registered beforehand, and standard output is captured
 * around the build so that the log can be read. The MainWindowShared tests use one window for the
 * whole suite, so a test that changes it has to put the state back for the tests that follow.
 */
#include "model/system_info.h"
#include "gui/shell/hdr_mainwindow.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/app_paths.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/docks/hdr_view_docks.h"
#include "gui/tools/tool_windows.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/docks/hdr_infodock.h"
#include "gui/windows/hdr_options_window.h"
#include "gui/windows/batch_windows.h"
#include "gui/windows/hdr_statistic.h"
#include "tests/gui/shell/mainwindow_fixture.h"
#include "tests/gui/widgets/modal_helpers.h"

#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QDateTime>
#include <QCheckBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFontDatabase>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>
#include <QToolBar>
#include <QWidgetAction>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using TestSupport::AnswerNextModal;
using TestSupport::CModalWatchdog;

namespace {

// A home folder of its own for each window built, restored afterwards.
using CTestHome = TestSupport::CMainWindowHome;

// Builds a window with the arguments a program start would give it; the defaults mean no start
// path and an available GPU. The caller owns the window, and a CTestHome has to exist already,
// since the constructor reads and writes files in the user folder.
std::unique_ptr<HDRMainWindow> BuildWindow(const QString& startPaths = QString(), int gpuUnavailable = 0)
{
    return std::make_unique<HDRMainWindow>(gpuUnavailable, startPaths, GetSystemName());
}

// Records the usage events sent while alive.
struct SEventRecorder
{
    QStringList events;
    SEventRecorder()
    {
        // The sink captures this recorder by address, so the recorder must not be copied or moved
        // while it is registered. It has to exist before the window is built to catch the events
        // of the constructor.
        HDRMainWindow::setUsageEventSink([this](const QString& key) { events.append(key); });
    }
    // Clearing the sink keeps a later event from calling into a destroyed recorder. The sink is
    // static, so two recorders alive at once would replace one another.
    ~SEventRecorder() { HDRMainWindow::setUsageEventSink(nullptr); }
};

// A failed open ends only this helper, because ASSERT_TRUE returns from the function it stands in.
// The calling test is marked as failed but carries on. An existing file is truncated.
void WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

QByteArray ReadFile(const QString& path)
{
    // A file that can't be opened reads as empty, so a comparison with an empty array does not
    // tell a missing file from an empty one.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sees whether g_pMainWindow pointed at the window when each widget (dock,
// window, tool bar) became its child.
class CChildWatch : public QObject
{
public:
    // The second count is a subset of the first. A check that it is zero means something only if
    // the first is shown to be above zero as well.
    int widgets = 0, widgetsBeforeGlobal = 0;
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        // As a filter on the application object this sees the events of every receiver in the main
        // thread, so it has to pick out the window itself. The cast relies on the window's own
        // constructor running: during the base class constructor the object is not yet an
        // HDRMainWindow, and children added then are not counted.
        if (event->type() == QEvent::ChildAdded && qobject_cast<HDRMainWindow*>(receiver) != nullptr &&
            static_cast<QChildEvent*>(event)->child()->isWidgetType()) {
            ++widgets;
            // The comparison is made at the moment the child is added; a global set later in the
            // constructor would still count as a miss here.
            if (g_pMainWindow != receiver)
                ++widgetsBeforeGlobal;
        }
        // False lets the event go on to its receiver, so watching does not change the
        // construction.
        return false;
    }
};

// Reduces the log to the names of its timed steps, in the order they were printed. A line "12 ms -
// createToolBars" gives "createToolBars"; lines of another form are dropped, so additional log
// output does not disturb the comparison.
QStringList StepNames(const std::string& log)
{
    QStringList names;
    // The time is matched but not captured, since it differs from run to run. The anchors demand
    // that the whole line has this form.
    static const QRegularExpression s_Step(QStringLiteral("^[0-9]+ ms - (.+)$"));
    for (const QString& line : QString::fromStdString(log).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = s_Step.match(line);
        if (m.hasMatch())
            names.append(m.captured(1));
    }
    return names;
}

// A tool bar or menu as a list: the action, or null for a separator.
std::vector<QAction*> Entries(const QWidget* widget)
{
    // Null stands for a separator so that a layout can be compared as one vector: separator
    // actions are created anew and have no member to compare with.
    std::vector<QAction*> entries;
    for (QAction* action : widget->actions())
        entries.push_back(action->isSeparator() ? nullptr : action);
    return entries;
}

} // namespace

// Pins the exact order of the construction steps, and that the globals are set while a window
// lives and null once it is gone. Adding, removing or moving a logged step means changing the list
// here too.
TEST(MainWindowLifecycle, StepsInOrderGlobalsFirstAndTwoCleanRounds)
{
    const QStringList expected = {
        "findKorrelApplications", "readLinkSettings", "AddonLoadAllInformation",
        "Create m_pHDRStatistic", "setStyleSheetFromCSS", "createOptionsWindow", "createToolBars",
        "createExposureDock", "createHDROperatorDock", "createExifDock", "createHistogramDock",
        "createPostProcessingDock", "createPresetDock", "createStartScreen", "createInfoDock",
        "createInfoDockStart", "createRAWDevelopmentWindow", "createAboutWindow", "createShortcutWindow",
        "createRawformatWindow", "createTMStyleWindow", "createGrainDefaulWindow", "createGradientWindow",
        "createStyleSelectWindow", "createPanoramaWindow", "createHistoryWindow", "createAlgorithmBrowserWindow",
        "createGeometyPainterWindow", "createStencilPainterWindow", "createSequencePlayerWindow",
        "createCompareDock", "createTimelineDock", "createRAWModule", "createSelectivePainter",
        "createColorModule", "createTextureSelector", "createStatisticWindow", "createBenchmarkWindow",
        "createCropWindow", "createBatchWindow", "createPresetCombineWindow", "LoadAllAIFilter", "createImagePreview",
        "createShortCuts", "MainWindow Init",
    };
    // The second round shows that destroying the first window left no state that would change the
    // steps, the globals or the child count of the next one.
    for (int round = 0; round < 2; ++round) {
        CTestHome home;
        CChildWatch watch;
        // The filter goes on the application and not on the window, because the window does not
        // exist yet and its children are added inside its constructor.
        qApp->installEventFilter(&watch);
        testing::internal::CaptureStdout();
        auto window = BuildWindow();
        const std::string log = testing::internal::GetCapturedStdout();
        // Taken off before the checks so that the counts cover construction alone.
        qApp->removeEventFilter(&watch);

        EXPECT_EQ(StepNames(log), expected) << log;
        EXPECT_NE(log.find(std::string(61, '_') + "\nGetProgramID(): 003060300_"), std::string::npos);
        // Guards the next check: without it, a filter that saw no child at all would also report
        // zero widgets before the global.
        EXPECT_GT(watch.widgets, 30);
        EXPECT_EQ(watch.widgetsBeforeGlobal, 0);
        EXPECT_EQ(g_pMainWindow, window.get());
        EXPECT_EQ(g_pInfoDock, window->m_pInfoDockWidget);
        EXPECT_EQ(g_pOptionsWindow, window->m_pOptionsWindow);
        EXPECT_EQ(g_pPresetsDock, window->m_pPresetsDockWidget);
        EXPECT_EQ(g_pImagePreview, window->m_pImagePreview);
        EXPECT_EQ(window->centralWidget(), window->m_pImagePreview);
        // The batch window and the preset combine window work with the main window's own docks,
        // not with copies, so a change in the dock is seen in both places.
        EXPECT_EQ(window->m_pBatchWindow->operatorDock(), window->m_pHDROperatorDock);
        EXPECT_EQ(window->m_pPresetCombineWindow->presetsDock(), window->m_pPresetsDockWidget);
        EXPECT_EQ(MP_GetPanelResetOption(), 0);

        // Destroys the window while its home folder still exists. The checks that follow read only
        // the globals, as the window pointer is null from here on.
        window.reset();
        EXPECT_EQ(g_pMainWindow, nullptr);
        EXPECT_EQ(g_pInfoDock, nullptr);
        EXPECT_EQ(g_pOptionsWindow, nullptr);
        EXPECT_EQ(g_pPresetsDock, nullptr);
        EXPECT_EQ(g_pOperatorDock, nullptr);
        EXPECT_EQ(g_pImagePreview, nullptr);
    }
}

// Follows the usage events of one start and the start time kept between starts. The event depends
// on the seconds since the stored time, and the constructor then stores the current time for the
// next start.
TEST(MainWindowLifecycle, StartTimeEventsAndGpuEvent)
{
    struct SCase
    {
        qint64 storedOffset; // added to now; 0 = no file
        bool noFile;
        int gpuUnavailable;
        const char* event;
    };
    // A missing file and a stored time in the future both count as a first start. With -3600 at
    // least 3600 seconds have passed, one past the 3599 that still give event 0004, so 0005 is
    // expected. With -31536000 the age is one second past 31535999, the last value of event 0010,
    // which gives 0011.
    const SCase cases[] = {
        { 0, true, 0, "0003_StartFirstTime" },
        { 1000, false, 0, "0003_StartFirstTime" }, // stored later than now
        { -3600, false, -1, "0005_StartIn006Hours" },
        { -31536000, false, 0, "0011_StartInMoreDays" },
    };
    for (const SCase& c : cases) {
        CTestHome home;
        // Taken before the build, so it is a lower bound for the time the constructor stores.
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        if (!c.noFile) {
            // The settings object lives only in this block; its destructor writes the file, which
            // has to be on disk before the window reads it.
            QSettings file(home.userFolder() + "starttime.ini", QSettings::IniFormat);
            file.setValue("StartTime", quint64(now + c.storedOffset));
        }
        SEventRecorder recorder;
        testing::internal::CaptureStdout();
        auto window = BuildWindow(QString(), c.gpuUnavailable);
        testing::internal::GetCapturedStdout();
        const QStringList& e = recorder.events;
        // An assertion and not an expectation, since the checks below index into the list and
        // would run past its end if events were missing.
        ASSERT_EQ(e.size(), 5) << e.join(",").toStdString();
        EXPECT_EQ(e.at(0), "0001_Start");
        EXPECT_EQ(e.at(1), "0014_StartWIN");
        EXPECT_EQ(e.at(2), c.event) << c.storedOffset;
        // The width event depends on the screen the test runs on, so only its common part is
        // compared. The exact limits are checked with fixed widths after the loop.
        EXPECT_TRUE(e.at(3).contains("_HResolution_")) << e.at(3).toStdString();
        EXPECT_EQ(e.last(), c.gpuUnavailable != 0 ? "0013_GPU_NotAvailable" : "0012_GPU_Available");
        // A new settings object reads the value while the window is still alive, so the time has
        // been written by the start itself and not by the shutdown.
        const quint64 stored =
            QSettings(home.userFolder() + "starttime.ini", QSettings::IniFormat).value("StartTime").toULongLong();
        EXPECT_GE(stored, quint64(now));
        // The five seconds leave room for a slow build of the window.
        EXPECT_LE(stored, quint64(now + 5));
    }
    // The limits are inclusive: 3599 seconds still belong to the first hour, and a width of 1920
    // to its own class, while 1921 already falls into the 2560 class. Widths above 7680 have no
    // class of their own, as 7681 shows.
    EXPECT_EQ(HDRMainWindow::startTimeEvent(3599), "0004_StartIn001Hours");
    EXPECT_EQ(HDRMainWindow::startTimeEvent(31535999), "0010_StartIn365Days");
    EXPECT_EQ(HDRMainWindow::screenWidthEvent(1920), "0024_HResolution_1920");
    EXPECT_EQ(HDRMainWindow::screenWidthEvent(1921), "0025_HResolution_2560");
    EXPECT_EQ(HDRMainWindow::screenWidthEvent(7681), "0029_HResolution_more");
}

// The size class given to MP_InitSettings decides the marker radius and the sizes of the logo
// button, the combo box and the tool bar icons. The same windows are used to tell the default
// placement at a first start, which is not counted as a reset, from a reset the user asks for.
TEST(MainWindowLifecycle, ScreenClassSizesPickerRadiusAndTheResetCounter)
{
    struct SCase
    {
        int width, height, radius, logoHeight, comboHeight, iconSize;
    };
    const SCase cases[] = {
        { 1920, 1080, 5, 38, 24, 38 },
        { 2560, 1440, 7, 42, 24, 42 },
        { 3840, 2160, 9, 50, 32, 50 },
    };
    for (const SCase& c : cases) {
        CTestHome home;
        // Has to come before the build, since the sizes are checked on the newly built window
        // without any later update.
        MP_InitSettings(1, c.width, c.height);
        // A temporary statistic puts 7 into the user folder and is gone at the end of the
        // statement, before the window opens its own statistic there. A first start that counted
        // its own default placement would show 8 below instead of 7.
        HDRStatistic(home.userFolder()).count("m_iWindowsResetted", 7);
        testing::internal::CaptureStdout();
        auto window = BuildWindow();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(MP_GetMarkerSize(), c.radius) << c.width;
        EXPECT_EQ(window->logoButton->size(), QSize(68, c.logoHeight)) << c.width;
        EXPECT_EQ(window->sendToKorrelComboBox->height(), c.comboHeight) << c.width;
        EXPECT_EQ(window->toolBar->iconSize(), QSize(c.iconSize, c.iconSize)) << c.width;
        const HDRStatistic& statistic = *window->m_pHDRStatistic;
        EXPECT_EQ(statistic.value("m_iWindowsResetted"), 7);
        EXPECT_EQ(statistic.value("m_iProgramStarted"), 1);
        // A user's reset is counted.
        window->restoreDefaultWindowStateAct->trigger();
        EXPECT_EQ(statistic.value("m_iWindowsResetted"), 8);
    }
    // These settings outlive the window and the test, so the last case's 3840 x 2160 would
    // otherwise reach later tests.
    MP_InitSettings(1, 1920, 1080);
}

// Walks through what happens to a recovery project and its data folder: kept when a start path is
// given or the load fails, removed when the user declines or the load succeeds.
TEST(MainWindowLifecycle, RecoveryProjectOffer)
{
    enum EAnswer
    {
        eNOT_ASKED,
        eDECLINE,
        eACCEPT
    };
    struct SCase
    {
        const char* name;
        bool startPath;
        EAnswer answer;
        QByteArray project;
        // Holds for the project file and for the file in its data folder alike, as the two must
        // stay or go together.
        bool filesRemain;
        bool loaded;
    };
    // A project of a series without exposures.
    const QByteArray empty = "[General]\nsaveMode=8\n[ExposureSeries]\nSize=0\n";
    // The empty text in the last case makes a project file that can't be loaded. Its files have to
    // remain, because the user accepted the recovery and did not get the work back.
    const SCase cases[] = {
        { "start path", true, eNOT_ASKED, empty, true, false },
        { "declined", false, eDECLINE, empty, false, false },
        { "accepted", false, eACCEPT, empty, false, true },
        { "accepted, fails to load", false, eACCEPT, "", true, false },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestHome home;
        const QString project = home.userFolder() + "Recover.tarvoProject";
        const QString data = home.userFolder() + "Recover.tarvodata";
        WriteFile(project, c.project);
        ASSERT_TRUE(QDir().mkpath(data));
        WriteFile(data + "/CMap0000.dat", "x");

        int questions = 0, notices = 0;
        // The dialogs open inside the constructor, so the watchdog has to be running before the
        // build; whether it fired is checked afterwards, together with the log.
        CModalWatchdog watchdog(4000);
        if (c.answer != eNOT_ASKED) {
            // Registered before the build for the same reason. One call answers one dialog, so a
            // case with a second dialog has to register again.
            AnswerNextModal([&](QWidget* modal) {
                auto* box = dynamic_cast<HDRMessageBox*>(modal);
                ASSERT_NE(box, nullptr);
                ++questions;
                EXPECT_EQ(box->defaultButton(), box->yesButton());
                // The click on Yes leads to the load, and a failed load opens its notice from
                // there. The answer to the notice therefore has to be registered before the click,
                // not after it.
                if (c.answer == eACCEPT && !c.loaded)
                    AnswerNextModal([&](QWidget* next) {
                        ++notices;
                        static_cast<QDialog*>(next)->done(0);
                    });
                (c.answer == eACCEPT ? box->yesButton() : box->noButton())->click();
            });
        }
        testing::internal::CaptureStdout();
        // The start path names a file that does not exist. That a path was given is enough to hold
        // back the question, whether or not the file can be opened.
        auto window = BuildWindow(c.startPath ? home.path() + "/missing.jpg" : QString());
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(watchdog.Fired()) << log;
        EXPECT_EQ(questions, c.answer == eNOT_ASKED ? 0 : 1);
        // Only an accepted project that fails to load brings the notice; the other three cases
        // expect none.
        EXPECT_EQ(notices, c.answer == eACCEPT && !c.loaded ? 1 : 0);
        EXPECT_EQ(QFile::exists(project), c.filesRemain);
        EXPECT_EQ(QFile::exists(data + "/CMap0000.dat"), c.filesRemain);
        // A loaded recovery counts as a project without a path, so a later save can't silently go
        // to the recovery name. The enabled save action is the sign that the load succeeded, and
        // the title does not mention the recovery either.
        EXPECT_TRUE(window->m_strProjectPath.isEmpty());
        EXPECT_EQ(window->saveProjectAct->isEnabled(), c.loaded);
        EXPECT_FALSE(window->windowTitle().contains("Recover"));
    }
}

// The lines of the log that start with prefix, the rest of each.
QStringList LogLinesAfter(const std::string& log, const QString& prefix)
{
    QStringList found;
    for (const QString& line : QString::fromStdString(log).split(QLatin1Char('\n')))
        if (line.startsWith(prefix))
            found << line.mid(prefix.size());
    // Gives the text after the prefix, which for "Recovery project offered: " is the full path of
    // the project. The order is that of the log.
    return found;
}

// With several recovery projects the questions go from the newest to the oldest and stop at the
// first one that loads. A declined project is deleted, a failed one stays, and those not asked
// about stay for the next start.
TEST(MainWindowLifecycle, RecoveryProjectsAreOfferedNewestFirstUntilOneIsLoaded)
{
    const QByteArray empty = "[General]\nsaveMode=8\n[ExposureSeries]\nSize=0\n";
    struct SFile
    {
        // The name without an extension; the project file and the data folder are both derived
        // from it.
        const char* name;
        // Seconds before the current time, so a smaller number is a newer file and is asked about
        // earlier.
        int ageSeconds;
        bool loadable;
    };
    struct SCase
    {
        const char* name;
        std::vector<SFile> files;
        std::vector<bool> answers;      // one per question, in order
        QStringList offered;            // the questions' projects, in order
        int notices;                    // "could not be loaded"
        QStringList remaining;          // project files left
        bool loaded;
    };
    const QString r1 = "Recover.tarvoProject", r2 = "Recover 2.tarvoProject", r3 = "Recover 3.tarvoProject";
    // In the first case the ages 30, 10 and 20 give the order "Recover 2", "Recover 3", "Recover".
    // With equal ages the number decides, and the plain name comes after "Recover 2". The names of
    // the last case are not offered: the number 1, a leading zero, 1001, a lower-case start and
    // additional text after the number.
    const SCase cases[] = {
        { "all declined, newest first", { { "Recover", 30, true }, { "Recover 2", 10, true }, { "Recover 3", 20, true } },
          { false, false, false }, { r2, r3, r1 }, 0, {}, false },
        { "the second loaded, the last not asked", { { "Recover", 30, true }, { "Recover 2", 10, true }, { "Recover 3", 20, true } },
          { false, true }, { r2, r3 }, 0, { r1 }, true },
        { "written in one tick: the higher number first", { { "Recover", 5, true }, { "Recover 2", 5, true } },
          { false, false }, { r2, r1 }, 0, {}, false },
        { "a failed load stays and the next is asked", { { "Recover", 10, false }, { "Recover 2", 20, true } },
          { true, true }, { r1, r2 }, 1, { r1 }, true },
        { "other names are no recovery projects",
          { { "Recover 1", 5, true }, { "Recover 02", 5, true }, { "Recover 1001", 5, true }, { "recover", 5, true },
            { "Recover 2 copy", 5, true } },
          {}, {}, 0,
          { "Recover 02.tarvoProject", "Recover 1.tarvoProject", "Recover 1001.tarvoProject", "Recover 2 copy.tarvoProject",
            "recover.tarvoProject" },
          false },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestHome home;
        const QString folder = home.userFolder();
        const QDateTime now = QDateTime::currentDateTime();
        for (const SFile& f : c.files) {
            const QString project = folder + f.name + ".tarvoProject";
            WriteFile(project, f.loadable ? empty : QByteArray());
            ASSERT_TRUE(QDir().mkpath(folder + f.name + ".tarvodata"));
            WriteFile(folder + f.name + ".tarvodata/CMap0000.dat", "x");
            QFile file(project);
            // Qt sets a file time only on an open file. ReadWrite keeps the content just written,
            // where WriteOnly alone would empty the file.
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            // Done after the last write to the project, since writing would set the modification
            // time to the present again.
            ASSERT_TRUE(file.setFileTime(now.addSecs(-f.ageSeconds), QFileDevice::FileModificationTime));
        }

        size_t answered = 0;
        int notices = 0;
        // The number of dialogs expected in all: one for each answer and one for each notice. With
        // none expected no answer is registered, and an unexpected dialog is left to the watchdog.
        const size_t modals = c.answers.size() + size_t(c.notices);
        // A std::function, because the lambda registers itself again from inside and a lambda held
        // by auto can't name itself. It is captured by reference and so has to outlive the build
        // of the window.
        std::function<void()> answerNext = [&] {
            AnswerNextModal([&](QWidget* modal) {
                auto* box = dynamic_cast<HDRMessageBox*>(modal);
                ASSERT_NE(box, nullptr);
                // Questions and notices use the same box class; a notice is recognised by having
                // no Yes button.
                const bool question = box->yesButton() != nullptr;
                // The index is checked so that a question too many is declined and then shows up
                // in the count, instead of reading past the answers.
                const bool yes = question && answered < c.answers.size() && c.answers[answered];
                if (question)
                    ++answered;
                else
                    ++notices;
                // The next answer is registered before the click, as the click may lead straight
                // to the next dialog. In the failed load case three dialogs are expected: the sum
                // is 1 after the first question and 2 after the notice, so both register again; at
                // 3 the chain ends.
                if (answered + size_t(notices) < modals)
                    answerNext();
                (yes ? box->yesButton() : box->noButton())->click();
            });
        };
        CModalWatchdog watchdog(4000);
        if (modals > 0)
            answerNext();
        testing::internal::CaptureStdout();
        auto window = BuildWindow();
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(watchdog.Fired()) << log;

        // Compared by file name, as the home folder differs from case to case.
        QStringList offered;
        for (const QString& path : LogLinesAfter(log, "Recovery project offered: "))
            offered << QFileInfo(path).fileName();
        EXPECT_EQ(offered.join(" | ").toStdString(), c.offered.join(" | ").toStdString());
        EXPECT_EQ(answered, c.answers.size());
        EXPECT_EQ(notices, c.notices);
        // The sort by name tells upper from lower case, so "recover" comes after the names with a
        // capital R. The point sorts before the digits, which puts "Recover 1" ahead of "Recover
        // 1001".
        const QStringList left = QDir(folder).entryList({ "*.tarvoProject" }, QDir::Files, QDir::Name);
        EXPECT_EQ(left.join(" | ").toStdString(), c.remaining.join(" | ").toStdString());
        // A project's data folder goes and stays with it.
        for (const SFile& f : c.files)
            EXPECT_EQ(QFileInfo(folder + f.name + ".tarvodata").isDir(),
                      QFileInfo::exists(folder + f.name + ".tarvoProject"))
                << f.name;
        EXPECT_EQ(window->saveProjectAct->isEnabled(), c.loaded);
    }
}

// Only a project file of its own is offered: a link (to a project or a
// folder elsewhere), a pipe or a hard link of a file elsewhere at a recovery
// name is no recovery, and stays as it is.
TEST(MainWindowLifecycle, OnlyARealProjectFileIsOfferedAsARecovery)
{
    const QByteArray empty = "[General]\nsaveMode=8\n[ExposureSeries]\nSize=0\n";
    CTestHome home;
    const QString folder = home.userFolder();
    // Stands for places outside the user folder. Nothing in it may change, whatever the recovery
    // names inside the user folder lead to.
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const QString elsewhere = outside.filePath("elsewhere.tarvoProject");
    WriteFile(elsewhere, empty);
    ASSERT_TRUE(QDir().mkpath(outside.filePath("elsewhere.tarvodata")));
    WriteFile(folder + "Recover.tarvoProject", empty);
    ASSERT_TRUE(QDir().mkpath(folder + "Recover.tarvodata"));
    // A link to a folder, so following it would lead to a directory and not to a project file.
    ASSERT_TRUE(QFile::link(outside.path(), folder + "Recover 2.tarvoProject"));
    // A pipe with no writer blocks whoever opens it for reading, so the start has to recognise it
    // without opening it first.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + "Recover 3.tarvoProject").constData(), 0600), 0);
    // A hard link looks like an ordinary file and is no symbolic link; what sets it apart is a
    // link count of two. The call works only within one file system, so the home folder and the
    // outside folder have to be on the same one.
    ASSERT_EQ(::link(QFile::encodeName(elsewhere).constData(),
                     QFile::encodeName(folder + "Recover 4.tarvoProject").constData()),
              0);
    ASSERT_TRUE(QFile::link(elsewhere, folder + "Recover 5.tarvoProject"));

    // The one real recovery is asked about and declined.
    int questions = 0;
    // Only one answer is registered, enough for the one real recovery. A question about one of the
    // other four entries would find no answer.
    AnswerNextModal([&](QWidget* modal) {
        auto* box = dynamic_cast<HDRMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        ++questions;
        box->noButton()->click();
    });
    CModalWatchdog watchdog(4000);
    testing::internal::CaptureStdout();
    auto window = BuildWindow();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(watchdog.Fired()) << log;
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(LogLinesAfter(log, "Recovery project offered: ").join(" | ").toStdString(),
              (folder + "Recover.tarvoProject").toStdString());
    // QDir::System is needed for the pipe, which an ordinary listing leaves out. The declined
    // project and its data folder are gone, and the four other entries are still there.
    EXPECT_EQ(QDir(folder)
                  .entryList({ "Recover*" }, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name)
                  .join(" | ")
                  .toStdString(),
              "Recover 2.tarvoProject | Recover 3.tarvoProject | Recover 4.tarvoProject | Recover 5.tarvoProject");
    EXPECT_TRUE(QFileInfo(folder + "Recover 2.tarvoProject").isSymLink());
    EXPECT_TRUE(QFileInfo(folder + "Recover 5.tarvoProject").isSymLink());
    // The content behind the links is unchanged, and so is the data folder beside it: neither
    // offering nor declining reached through a link.
    EXPECT_EQ(ReadFile(elsewhere), empty);
    EXPECT_TRUE(QFileInfo(outside.filePath("elsewhere.tarvodata")).isDir());
}

// A recovery name is free only if none of the things a project or its interrupted save can leave
// there exists: the project file, its .new, the data folder, and that folder's .new or .old.
// Writing under a name that is partly taken would mix two pieces of work.
TEST(MainWindowLifecycle, UnsavedWorkGoesUnderTheFirstRecoveryNameWithNothingOfAProjectAtIt)
{
    enum EKind
    {
        eFILE,
        eFOLDER,
        // A link whose target is missing. A plain existence check follows the link and reports
        // nothing there, although the name is taken.
        eDANGLING_LINK
    };
    struct SEntry
    {
        const char* name;
        EKind kind;
    };
    struct SCase
    {
        const char* name;
        std::vector<SEntry> entries;
        const char* expected;
    };
    // The lowest free name wins: with only "Recover 2" taken the plain name is used, with both
    // taken it is "Recover 3". Names such as "Recover 1" or "Recover2" are not part of the series
    // and block nothing.
    const SCase cases[] = {
        { "none", {}, "Recover.tarvoProject" },
        { "an older recovery", { { "Recover.tarvoProject", eFILE }, { "Recover.tarvodata", eFOLDER } },
          "Recover 2.tarvoProject" },
        { "its data folder alone", { { "Recover.tarvodata", eFOLDER } }, "Recover 2.tarvoProject" },
        { "a cut save's new project file", { { "Recover.tarvoProject.new", eFILE } }, "Recover 2.tarvoProject" },
        { "a cut save's new data", { { "Recover.tarvodata.new", eFOLDER } }, "Recover 2.tarvoProject" },
        { "a cut swap's old data", { { "Recover.tarvodata.old", eFOLDER } }, "Recover 2.tarvoProject" },
        { "a dangling link", { { "Recover.tarvoProject", eDANGLING_LINK } }, "Recover 2.tarvoProject" },
        { "two older ones",
          { { "Recover.tarvoProject", eFILE }, { "Recover 2.tarvoProject", eFILE }, { "Recover 2.tarvodata", eFOLDER } },
          "Recover 3.tarvoProject" },
        { "a gap", { { "Recover 2.tarvoProject", eFILE } }, "Recover.tarvoProject" },
        { "other names", { { "Recover 1.tarvoProject", eFILE }, { "Recover2.tarvoProject", eFILE } },
          "Recover.tarvoProject" },
    };
    // One window serves every case, since the path is worked out anew on each call from what lies
    // in the folder. The cases therefore have to clean up after themselves.
    CTestHome home;
    testing::internal::CaptureStdout();
    auto window = BuildWindow();
    testing::internal::GetCapturedStdout();
    const QString folder = home.userFolder();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const SEntry& e : c.entries) {
            const QString path = folder + e.name;
            if (e.kind == eFILE)
                WriteFile(path, "older work");
            else if (e.kind == eFOLDER)
                ASSERT_TRUE(QDir().mkpath(path));
            else
                ASSERT_TRUE(QFile::link(folder + "gone", path));
        }
        EXPECT_EQ(window->recoveryProjectPathForWrite().toStdString(), (folder + c.expected).toStdString());
        // Empties the folder of recovery entries for the next case. The System flag brings in the
        // dangling link, which a normal listing would pass over and leave behind.
        for (const QString& name : QDir(folder).entryList({ "Recover*" }, QDir::AllEntries | QDir::System |
                                                                             QDir::NoDotAndDotDot)) {
            const QFileInfo info(folder + name);
            // isDir follows links, so the second check makes sure that a link to a folder is
            // removed as a link and its target is not emptied.
            if (info.isDir() && !info.isSymLink())
                QDir(info.filePath()).removeRecursively();
            else
                QFile::remove(info.filePath());
        }
    }
}

// The chosen send-to program is stored by its display name. Building the window restores the
// choice without writing the file again; only a change in the combo box writes it.
TEST(MainWindowLifecycle, SiblingChoiceIsRestoredSilentlyAndStoredOnChange)
{
    CTestHome home;
    const QString registry = home.path() + "/.local/share/ProjectData/";
    QDir().mkpath(registry);
    // Registry entries with a program each; two entries show the same name.
    const auto entry = [&](const char* file, const char* name, int family, int edition) {
        const QString folder = home.path() + "/programs/" + file;
        QDir().mkpath(folder);
        WriteFile(folder + "/" + name, "#!/bin/sh\n");
        // The entry has to point to a file that can be run, so the script gets the execute
        // permission in addition to its content.
        QFile(folder + "/" + name).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        WriteFile(registry + file + ".ini", "[General]\nPath=" + folder.toUtf8() + "\nDisplay_Name=" + name +
                                                "\nVersion_Family=" + QByteArray::number(family) +
                                                "\nVersion_Version=" + QByteArray::number(edition) + "\n");
    };
    // Four entries are registered but the combo box is expected to show three: the program's own
    // entry is left out. The other three keep the order Alpha, Beta, Beta.
    entry("a", "Alpha Korrel", 0, 4);
    entry("b", "Beta Korrel", 0, 2);
    entry("c", "Beta Korrel", 1, 2);
    entry("own", "Tarvo 6 Pro", 3, 3);
    const QString choice = home.userFolder() + "selectedexternal.ini";
    struct SCase
    {
        const char* stored;   // as a person would write it, so any rewrite shows
        int current;
    };
    // "Beta Korrel" fits the items 1 and 2, and the later one is chosen. An unknown name and a
    // file without the key both fall back to item 0.
    const SCase cases[] = { { "Selected = Beta Korrel\n", 2 }, { "Selected = Gamma\n", 0 }, { "Other = 1\n", 0 } };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteFile(choice, c.stored);
        testing::internal::CaptureStdout();
        auto window = BuildWindow();
        testing::internal::GetCapturedStdout();
        GUI::CComboBox* combo = window->sendToKorrelComboBox;
        ASSERT_EQ(combo->count(), 3);
        EXPECT_EQ(combo->itemText(0), "Alpha Korrel");
        EXPECT_EQ(combo->itemText(1), "Beta Korrel");
        EXPECT_EQ(combo->itemText(2), "Beta Korrel");
        // As two items share a name, the path is what tells them apart: item 2 belongs to the
        // entry "c".
        EXPECT_EQ(window->m_lstKorrelApplications.value(2), home.path() + "/programs/c/Beta Korrel");
        EXPECT_EQ(combo->currentIndex(), c.current);
        // Compared byte for byte. Settings written by Qt have no spaces around the equals sign, so
        // even a rewrite with the same value would be noticed.
        EXPECT_EQ(ReadFile(choice), QByteArray(c.stored));
    }

    testing::internal::CaptureStdout();
    auto window = BuildWindow();
    testing::internal::GetCapturedStdout();
    GUI::CComboBox* combo = window->sendToKorrelComboBox;
    // The last stored file had no selection, so the box stands at 0 and this is a real change;
    // setting the index it already has would send no signal.
    combo->setCurrentIndex(1);
    EXPECT_EQ(QSettings(choice, QSettings::IniFormat).value("Selected").toString(), "Beta Korrel");

    // The project set carries the send-to pair after the print action.
    window->rebuildToolBar(true);
    const std::vector<QAction*> bar = Entries(window->toolBar);
    const auto print = std::find(bar.begin(), bar.end(), window->printResultImageAct);
    // An assertion, because the iterator is dereferenced below and the end must not be.
    ASSERT_NE(print, bar.end());
    ASSERT_LT(print + 2, bar.end());
    EXPECT_EQ(*(print + 1), window->sendResultImageToKorrelAct);
    EXPECT_EQ(static_cast<QWidgetAction*>(*(print + 2))->defaultWidget(), combo);
    EXPECT_FALSE(combo->isHidden());
}

// ---- One window shared by the read-only checks --------------------------------------

class MainWindowShared : public testing::Test
{
protected:
    // Runs once before the first test of the suite. The home folder comes first, as the
    // constructor of the window already uses it.
    static void SetUpTestSuite()
    {
        s_pHome = new CTestHome();
        // Sets the size class explicitly, so the suite does not depend on which tests ran before
        // it.
        MP_InitSettings(1, 1920, 1080);
        testing::internal::CaptureStdout();
        // The static pointer takes over ownership here; TearDownTestSuite deletes the window.
        s_pWindow = BuildWindow().release();
        testing::internal::GetCapturedStdout();
    }
    static void TearDownTestSuite()
    {
        // The window goes before the home folder, so that whatever it does on closing still
        // happens in the test's own folder.
        delete s_pWindow;
        s_pWindow = nullptr;
        delete s_pHome;
        s_pHome = nullptr;
    }
    HDRMainWindow& w() { return *s_pWindow; }

    static HDRMainWindow* s_pWindow;
    static CTestHome* s_pHome;
};

HDRMainWindow* MainWindowShared::s_pWindow = nullptr;
CTestHome* MainWindowShared::s_pHome = nullptr;

// The table holds the states of a window without a loaded project. It fits only as long as the
// other tests of the suite put back what they switch, since they share this window.
TEST_F(MainWindowShared, ActionStatesAfterConstruction)
{
    struct SRow
    {
        // A pointer to a member, so the table can be written without a window and be applied to
        // the shared one in the loop.
        QAction* HDRMainWindow::*member;
        bool checkable, checked, enabled;
    };
    using M = HDRMainWindow;
    const SRow rows[] = {
        { &M::newProjectAct, false, false, true },          { &M::openProjectAct, false, false, true },
        { &M::saveProjectAct, false, false, false },        { &M::saveProjectAsAct, false, false, false },
        { &M::loadExposureLatitudeAct, false, false, true }, { &M::historyShowAct, false, false, true },
        { &M::saveResultImageAct, false, false, false },    { &M::printResultImageAct, false, false, false },
        { &M::clipboardResultImageAct, false, false, false }, { &M::sendResultImageToKorrelAct, false, false, false },
        { &M::sendResultImageToAct, false, false, false },  { &M::sendResultImageToNo1Act, false, false, true },
        { &M::exportExposureSeriesAct, false, false, false }, { &M::createExposureSeriesAct, false, false, false },
        { &M::setUndoAct, false, false, false },            { &M::getUndoAct, false, false, false },
        { &M::timelineWindowAct, true, false, false },      { &M::sequencePlayerAct, false, false, false },
        { &M::panoramaViewAct, false, false, true },        { &M::compareWindowAct, true, false, true },
        { &M::rawModuleAct, false, false, false },          { &M::editExposureLatitudeAct, true, false, false },
        { &M::editWeightMapsAct, true, false, false },      { &M::postProcessingAct, true, false, false },
        { &M::rawDevelopmentAct, false, false, true },      { &M::showInfoAct, true, false, false },
        { &M::showExifAct, true, false, false },            { &M::showHistogramAct, true, false, false },
        { &M::showFullscreenAct, true, false, false },      { &M::showHistogramMenuAct, true, false, false },
        // A first start shows the free style.
        { &M::styleSheet1Act, true, false, true },          { &M::styleSheetFreeAct, true, true, true },
        { &M::fontSize5Act, true, false, true },
        // Starts checked; the default placement during construction switches it off.
        { &M::frameColorAct, true, false, false },
        { &M::importAddonAct, false, false, true },         { &M::infoAddonAct, false, false, true },
    };
    for (const SRow& row : rows) {
        const QAction* action = w().*row.member;
        ASSERT_NE(action, nullptr);
        SCOPED_TRACE(action->text().toStdString());
        EXPECT_EQ(action->isCheckable(), row.checkable);
        EXPECT_EQ(action->isChecked(), row.checked);
        EXPECT_EQ(action->isEnabled(), row.enabled);
        // The window as parent means it owns the actions and deletes them with itself, whichever
        // menus or tool bars also show them.
        EXPECT_EQ(action->parent(), &w());
    }
    EXPECT_EQ(w().m_pHelpAction, w().showInfoAct);
    EXPECT_EQ(w().findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly).size() >= 75, true);
    EXPECT_FALSE(w().newProjectAct->icon().isNull()); // the silk theme is loaded
    EXPECT_EQ(w().sendResultImageToKorrelAct->text(),
              "<H4><p>Überträgt das aktuelle Bild an die ausgewählte Anwendung der 'Korrel'-Produktfamilie.</p></H4><p></p>");

    // The editor menu holds the twelve editor actions named by the options.
    ASSERT_EQ(w().sendResultImageToAct->menu(), w().sendResultImageToMenu);
    const QList<QAction*> editors = w().sendResultImageToMenu->actions();
    // Asserted, because the loop below reads twelve entries by index.
    ASSERT_EQ(editors.size(), 12);
    EXPECT_EQ(editors.first(), w().sendResultImageToNo1Act);
    EXPECT_EQ(editors.last(), w().sendResultImageToNo12Act);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(editors.at(i)->text(), w().m_pOptionsWindow->getEditorName(i)) << i;
    EXPECT_EQ(editors.at(1)->text(), "Bildbearbeiter CS6");
    EXPECT_EQ(editors.at(11)->text(), "---");
}

TEST_F(MainWindowShared, ExampleActionsShareOneSlotAndFrameColourReportsToggles)
{
    for (int n : { 1, 2 }) {
        // no example projects beside the test program: each is refused
        int refusals = 0;
        // Registered anew for each example, as one registration serves one dialog. Only the
        // expected message is counted, so a different message box leaves the count at zero.
        AnswerNextModal([&refusals](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                refusals += box->text() == "Projektdateien unvollständig." ? 1 : 0;
                box->done(0);
            }
        });
        testing::internal::CaptureStdout();
        (n == 1 ? w().example1Act : w().example2Act)->trigger();
        // The log shows which project the shared slot chose: the first action has to lead to
        // 1.tarvoProject and the second to 2.tarvoProject.
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(refusals, 1);
        EXPECT_FALSE(w().m_bExampleProject);
        const std::string tail = "/examples/tarvo/" + std::to_string(n) + ".tarvoProject";
        EXPECT_NE(log.find("exampleProject: "), std::string::npos) << log;
        EXPECT_NE(log.find(tail), std::string::npos) << log;
    }

    // setChecked works although the action is disabled, while trigger would do nothing. The action
    // starts unchecked, so both calls below are real toggles, and it ends unchecked as it was
    // found.
    w().frameColorAct->setChecked(true);
    EXPECT_EQ(w().frameColorAct->text(), "Rahmenfarbe: Ambient");
    EXPECT_TRUE(w().m_pImagePreview->frameColorOn());
    w().frameColorAct->setChecked(false);
    EXPECT_EQ(w().frameColorAct->text(), "Rahmenfarbe: Graukarte");
    EXPECT_FALSE(w().m_pImagePreview->frameColorOn());
}

// The tool bar and the menu have a histogram action each. Switching either one has to carry the
// other along and to show or hide the dock, without the two setting each other off in a loop.
TEST_F(MainWindowShared, HistogramActionPairKeepsOneState)
{
    w().show();
    // Both actions are disabled without a project, and trigger has no effect on a disabled action.
    w().showHistogramAct->setEnabled(true);
    w().showHistogramMenuAct->setEnabled(true);
    SEventRecorder recorder;
    for (QAction* source : { w().showHistogramAct, w().showHistogramMenuAct }) {
        QAction* other = source == w().showHistogramAct ? w().showHistogramMenuAct : w().showHistogramAct;
        source->trigger(); // a click toggles, then reports
        EXPECT_TRUE(other->isChecked());
        EXPECT_TRUE(w().m_pHistogramDock->isVisible());
        source->trigger();
        EXPECT_FALSE(other->isChecked());
        EXPECT_FALSE(w().m_pHistogramDock->isVisible());
    }
    // Four triggers, two on each action, give only two events: carrying the state over to the
    // other action reports nothing of its own.
    EXPECT_EQ(recorder.events, (QStringList{ "0208_Histogram", "0208_Histogram" }));
    // Back to the disabled state that the table of action states expects.
    w().showHistogramAct->setEnabled(false);
    w().showHistogramMenuAct->setEnabled(false);
    w().hide();
}

TEST_F(MainWindowShared, MenusInOrder)
{
    using M = HDRMainWindow;
    std::vector<QMenu*> bar;
    for (QAction* action : w().menuBar()->actions())
        bar.push_back(action->menu());
    EXPECT_EQ(bar, (std::vector<QMenu*>{ w().fileMenu, w().editMenu, w().viewMenu, w().extrasMenu, w().addonMenu,
                                          w().infoMenu }));
    QStringList titles;
    for (QMenu* menu : bar)
        titles.append(menu->title());
    EXPECT_EQ(titles, (QStringList{ "Datei", "Bearbeiten", "Ansicht", "Extras", "Addons", "Information" }));

    // Shortens the layouts below: it turns a member pointer into the action of the shared window.
    auto a = [this](QAction* M::*member) { return w().*member; };
    QAction* const sep = nullptr;
    EXPECT_EQ(Entries(w().fileMenu),
              (std::vector<QAction*>{ a(&M::newProjectAct), sep, a(&M::loadExposureLatitudeAct),
                                      a(&M::loadVideoExposureLatitudeAct), a(&M::stackImagesAct),
                                      a(&M::exposureSeriesBrowseAct),
                                      a(&M::historyShowAct), sep, a(&M::saveResultImageAct), a(&M::sendResultImageToAct),
                                      a(&M::exportExposureSeriesAct), a(&M::createExposureSeriesAct), sep,
                                      a(&M::printResultImageAct), sep, a(&M::clipboardResultImageAct), sep,
                                      w().projectMenu->menuAction(), sep, a(&M::exitAct) }));
    EXPECT_EQ(Entries(w().projectMenu),
              (std::vector<QAction*>{ a(&M::openProjectAct), a(&M::saveProjectAct), a(&M::saveProjectAsAct) }));
    EXPECT_EQ(Entries(w().editMenu), (std::vector<QAction*>{ a(&M::rawModuleAct), a(&M::editExposureLatitudeAct),
                                                             a(&M::editWeightMapsAct), a(&M::postProcessingAct) }));
    EXPECT_EQ(Entries(w().viewMenu),
              (std::vector<QAction*>{ a(&M::showExifAct), a(&M::showHistogramMenuAct), a(&M::showFullscreenAct), sep,
                                      w().styleMenu->menuAction(), w().fontFamilyMenu->menuAction(),
                                      w().fontSizeMenu->menuAction(), sep, a(&M::frameColorAct), sep,
                                      a(&M::restoreDefaultWindowStateAct) }));
    EXPECT_EQ(Entries(w().styleMenu),
              (std::vector<QAction*>{ a(&M::styleSheetFreeAct), a(&M::styleSheet1Act), a(&M::styleSheet2Act),
                                      a(&M::styleSheet3Act), a(&M::styleSheet4Act), a(&M::styleSheet5Act),
                                      a(&M::styleSheet6Act), a(&M::styleSheet7Act) }));
    EXPECT_EQ(Entries(w().fontSizeMenu),
              (std::vector<QAction*>{ a(&M::fontSize1Act), a(&M::fontSize2Act), a(&M::fontSize3Act),
                                      a(&M::fontSize4Act), a(&M::fontSize5Act) }));
    EXPECT_EQ(Entries(w().extrasMenu),
              (std::vector<QAction*>{ a(&M::batchProcessingAct), a(&M::rawDevelopmentAct), sep, a(&M::propertiesAct),
                                      w().resetMenu->menuAction(), sep, a(&M::setUndoAct), a(&M::timelineWindowAct) }));
    EXPECT_EQ(Entries(w().resetMenu),
              (std::vector<QAction*>{ a(&M::resetInterfaceSettingsAct), a(&M::resetGfxCalcSettingsAct) }));
    EXPECT_EQ(Entries(w().addonMenu),
              (std::vector<QAction*>{ a(&M::importAddonAct), a(&M::removeAddonAct), a(&M::infoAddonAct) }));
    EXPECT_EQ(Entries(w().infoMenu),
              (std::vector<QAction*>{ a(&M::homepageAct), a(&M::videomanualAct), a(&M::newsletterAct),
                                      a(&M::shortcutAct), a(&M::rawformatAct), sep, a(&M::benchmarkAct), a(&M::statisticAct), sep,
                                      a(&M::updateCheckAct), a(&M::aboutAct) }));
    // A hidden action still belongs to its menu and is returned by actions(), which is why both
    // are listed in the layout above although the user can't see them.
    EXPECT_FALSE(w().videomanualAct->isVisible());
    EXPECT_FALSE(w().newsletterAct->isVisible());
    EXPECT_EQ(w().fontFamilyMenu->title(), "Font...");

    // The font menu: default entry, separator, then the filtered families.
    const QStringList families = HDRMainWindow::filterFontFamilies(QFontDatabase::families());
    std::vector<QAction*> fonts{ w().fontFamilyActs[0], sep };
    // Index 0 is the default font with an empty name, so the families are shifted by one:
    // families.at(0) is found at index 1.
    for (int k = 1; k <= families.size(); ++k) {
        fonts.push_back(w().fontFamilyActs[k]);
        EXPECT_EQ(w().fontFamilyNames[k], families.at(k - 1));
        EXPECT_EQ(w().fontFamilyActs[k]->text(), families.at(k - 1));
    }
    EXPECT_EQ(Entries(w().fontFamilyMenu), fonts);
    EXPECT_EQ(w().fontFamilyActs[0]->text(), "Defaultfont");
    EXPECT_TRUE(w().fontFamilyNames[0].isEmpty());
    // The entries beyond the last family have to stay null, so code that goes through the whole
    // array has to check for it.
    for (int k = families.size() + 1; k < HDRMainWindow::c_iFontFamilyCount; ++k)
        ASSERT_EQ(w().fontFamilyActs[k], nullptr) << k;
}

// The filter keeps the order of its input, leaves out unwanted families and variants, and ends
// after 99 kept names. With the default entry at index 0 these fill the indices 1 to 99.
TEST(MainWindowFonts, FilterKeepsRefusesSkipsAndStopsAt99)
{
    const QStringList listed = { "Arial", "Courier New", "Times New Roman", "Comic Sans MS", "Lucida Console",
                                 "Tahoma", "Verdana", "Trebuchet MS", "Century Gothic" };
    const QStringList refused = { "Arial Black", "Arial Narrow", "Calibri Light", "Lucida Handwriting",
                                  "DEJAVU SANS MONO", "Microsoft Sans Serif", "Gill Sans Ultra Bold" };
    const QStringList skipped = { "Segoe UI", "Consolas" };
    QStringList all;
    // Mixes the three lists so that a refused or skipped name stands before kept ones. value(i)
    // gives an empty string once a shorter list is used up, and those are removed again before the
    // filter runs.
    for (int i = 0; i < listed.size(); ++i)
        all << refused.value(i) << skipped.value(i) << listed.at(i);
    all.removeAll(QString());
    EXPECT_EQ(HDRMainWindow::filterFontFamilies(all), listed);

    QStringList many;
    // The Segoe names in between must not count towards the limit: 99 names are kept from "Arial
    // 0" to "Arial 98", although 98 others were passed over on the way.
    for (int i = 0; i < 150; ++i)
        many << QStringLiteral("Arial %1").arg(i) << QStringLiteral("Segoe %1").arg(i);
    const QStringList kept = HDRMainWindow::filterFontFamilies(many);
    ASSERT_EQ(kept.size(), 99);
    EXPECT_EQ(kept.first(), "Arial 0");
    EXPECT_EQ(kept.last(), "Arial 98");
}

// The tool bar has two sets, one for the start page and one for an open project. Rebuilding
// replaces the whole content, so a repeated call gives the same result and the sets can be
// switched back and forth.
TEST_F(MainWindowShared, ToolBarSets)
{
    using M = HDRMainWindow;
    auto a = [this](QAction* M::*member) { return w().*member; };
    QAction* const sep = nullptr;
    // No send-to pair follows the print action here, in contrast to the window with registered
    // programs: this home folder has no registry entries.
    const std::vector<QAction*> project = { a(&M::newProjectAct), sep, a(&M::historyShowAct), sep,
                                            a(&M::saveProjectAct), sep, a(&M::rawModuleAct),
                                            a(&M::editExposureLatitudeAct), a(&M::editWeightMapsAct),
                                            a(&M::postProcessingAct), sep, a(&M::saveResultImageAct),
                                            a(&M::printResultImageAct), sep, a(&M::sendResultImageToAct),
                                            a(&M::exportExposureSeriesAct), a(&M::createExposureSeriesAct), sep,
                                            a(&M::setUndoAct), a(&M::timelineWindowAct), sep,
                                            a(&M::sequencePlayerAct), a(&M::compareWindowAct), sep,
                                            a(&M::showHistogramAct) };
    const std::vector<QAction*> start = { w().m_pLogoButtonAction, sep, a(&M::exposureSeriesBrowseAct), sep,
                                          a(&M::historyShowAct), sep, a(&M::loadExposureLatitudeAct),
                                          a(&M::loadVideoExposureLatitudeAct), a(&M::openProjectAct), sep,
                                          a(&M::batchProcessingAct), sep, a(&M::example1Act), a(&M::example2Act) };
    EXPECT_EQ(Entries(w().toolBar), start);
    EXPECT_EQ(w().m_pLogoButtonAction->defaultWidget(), w().logoButton);

    w().rebuildToolBar(true);
    EXPECT_EQ(Entries(w().toolBar), project);
    EXPECT_TRUE(w().logoButton->isHidden());
    // Builds the same set again to show that nothing is appended. The start set has 5 separators
    // and the project set 8, so if old ones stayed behind there would be 5 + 8 + 8 = 21 by now,
    // over the limit checked below.
    w().rebuildToolBar(true);
    EXPECT_EQ(Entries(w().toolBar), project);
    // Old separators do not pile up in the tool bar.
    EXPECT_EQ(w().toolBar->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly).size() <= 20, true);

    // Puts the start set back for the other tests and shows that the logo button outlived its
    // removal: it is visible again and a child of the tool bar.
    w().rebuildToolBar(false);
    EXPECT_EQ(Entries(w().toolBar), start);
    EXPECT_FALSE(w().logoButton->isHidden());
    EXPECT_EQ(w().logoButton->parentWidget(), w().toolBar);

    EXPECT_EQ(w().toolBar->windowTitle(), "Werkzeugleiste");
    EXPECT_EQ(w().toolBarImage->windowTitle(), "Bildfunktionen");
    for (QToolBar* bar : { w().toolBar, w().toolBarImage }) {
        EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
        // With the toggle action disabled the user can't hide a tool bar through the context menu
        // of the window.
        EXPECT_FALSE(bar->toggleViewAction()->isEnabled());
        EXPECT_EQ(bar->allowedAreas(), Qt::TopToolBarArea | Qt::BottomToolBarArea);
        EXPECT_EQ(w().toolBarArea(bar), Qt::TopToolBarArea);
    }
    EXPECT_TRUE(w().toolBarBreak(w().toolBarPaint));
}

TEST_F(MainWindowShared, DefaultPlacementFiltersAndStartPage)
{
    EXPECT_EQ(w().dockWidgetArea(w().m_pHDROperatorDock), Qt::RightDockWidgetArea);
    EXPECT_EQ(w().dockWidgetArea(w().m_pExposureSeriesDock), Qt::LeftDockWidgetArea);
    EXPECT_EQ(w().dockWidgetArea(w().m_pPresetsDockWidget), Qt::LeftDockWidgetArea);
    EXPECT_EQ(w().dockWidgetArea(w().m_pPostProcessingDockWidget), Qt::RightDockWidgetArea);
    EXPECT_EQ(w().dockWidgetArea(w().m_pInfoDockWidget), Qt::BottomDockWidgetArea);
    EXPECT_EQ(w().dockWidgetArea(w().m_pInfoDockWidgetStart), Qt::TopDockWidgetArea);
    EXPECT_TRUE(w().m_pExifDock->isFloating());
    EXPECT_TRUE(w().m_pHistogramDock->isFloating());
    EXPECT_TRUE(w().m_pCompareDock->isFloating());
    // The timeline is hidden from this pattern of floating tool windows: it is docked at the
    // bottom, while the Exif, histogram and compare docks float.
    EXPECT_FALSE(w().m_pTimelineDock->isFloating());
    EXPECT_TRUE(w().m_pInfoDockWidget->isHidden());
    EXPECT_FALSE(w().m_pInfoDockWidgetStart->isHidden()); // the information action is disabled
    EXPECT_TRUE(w().m_pInfoDockWidgetStart->isStartDock());
    EXPECT_EQ(w().dockWidgetArea(w().m_pTimelineDock), Qt::BottomDockWidgetArea);
    EXPECT_EQ(w().m_pExposureSeriesDock->objectName(), "m_pExposureSeriesDock");
    EXPECT_EQ(w().m_pCompareDock->objectName(), "compare_window");
    EXPECT_EQ(w().minimumSize(), QSize(1360, 750));
    EXPECT_EQ(w().dockOptions(), QMainWindow::DockOptions());
    EXPECT_EQ(w().contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_TRUE(w().acceptDrops());
    EXPECT_FALSE(w().m_pImagePreview->additionalButton()->isChecked());
    EXPECT_EQ(w().m_pInfoDockWidgetStart->infoHtml(), w().m_pInfoDockWidget->infoHtml());
    EXPECT_TRUE(w().m_pInfoDockWidget->infoHtml().contains("images/tarvobackpro.png")) << w().m_pInfoDockWidget->infoHtml().toStdString();

    EXPECT_EQ(w().m_strProjectFileFilter, "Tarvo-Korrel Projektdatei(*.tarvoProject)");
    EXPECT_EQ(w().m_strProjectSaveFileFilter, w().m_strProjectFileFilter);
    EXPECT_EQ(w().m_strVideoFileFilter.split(";;").size(), 11);
    // The image filter: every readable image first, then every file, the types and, ahead of the
    // cameras, every camera RAW type at once.
    const QStringList images = w().m_strImageFileFilter.split(";;");
    // Also fixes the positions used below; an entry added to the filter changes this count.
    EXPECT_EQ(images.size(), 33);
    EXPECT_EQ(images.at(1), "Alle Dateien (*.*)");
    EXPECT_EQ(images.at(2), "JPEG (*.jpeg *.jpg *.jp2 *.jif)");
    ASSERT_TRUE(images.at(0).startsWith("Alle unterstützten Bilder (*.jpeg *.jpg *.jp2 *.jif *.tif *.tiff *.tif32 "));
    for (const char* pattern : { "*.png", "*.exr", "*.nef", "*.arw", "*.dng", "*.sgi" })
        EXPECT_TRUE(images.at(0).contains(QLatin1String(pattern))) << pattern;
    // The collective RAW entry stands directly before the first camera type, so it is found from
    // there and not by a fixed index.
    const int raw = int(images.indexOf("Digital Negative (*.dng)")) - 1;
    // If the camera entry is missing, indexOf gives -1 and raw becomes -2; the assertion stops the
    // test before that is used as an index. A value above 2 also places the entry after the first
    // three.
    ASSERT_GT(raw, 2);
    EXPECT_TRUE(images.at(raw).startsWith("Kamera RAW (*.dng *.cr2 *.cr3 *.crw *.raf ")) << images.at(raw).toStdString();
    EXPECT_TRUE(images.at(raw).endsWith("*.sr2 *.srf *.arw)"));
    EXPECT_FALSE(images.at(raw).contains("*.pcd"));
    // The save filter names the bit depth in every entry.
    EXPECT_EQ(w().m_strSaveFileFilter.split(";;").size(), 11);
    EXPECT_TRUE(w().m_strSaveFileFilter.startsWith("TIF 8-Bit (*.tif);;Jpeg 8-Bit (*.jpg);;"));
    EXPECT_TRUE(w().m_strSaveFileFilter.endsWith(w().m_strSave32FileFilter));
    EXPECT_EQ(w().m_strSave32FileFilter, "Radiance RGBE 32-Bit (*.hdr);;Open EXR 32-Bit (*.exr);;TIFF 32-Bit (*.tif32 *.tif)"
                                         ";;Portable Floatmap 32-Bit (*.pfm)");
    for (const QString& entry : w().m_strSaveFileFilter.split(";;"))
        EXPECT_TRUE(entry.contains("-Bit (*.")) << entry.toStdString();
    // The filter has 11 entries and there are 11 formats, so the text for a format index must be
    // found among the entries exactly, or a save dialog could not preselect it.
    for (int i = 0; i < 11; ++i)
        EXPECT_TRUE(w().m_strSaveFileFilter.split(";;").contains(HDRMainWindow::saveFormatFilter(i))) << i;

    // No download server is configured: nothing is fetched.
    EXPECT_EQ(w().m_pVersionDownloader, nullptr);
    EXPECT_EQ(w().m_pStatDownloader, nullptr);
    EXPECT_TRUE(w().windowTitle().startsWith("Tarvo Korrel 6 Pro (64-Bit) - V6.13.04017"));
}

TEST_F(MainWindowShared, OptionsAccessors)
{
    HDROptionsWindow& options = *w().m_pOptionsWindow;
    // Pairs of combo box index and number of undo levels. Index -1, a box without a selection,
    // gives the smallest value, 1.
    const int undo[][2] = { { 0, 1 }, { 1, 5 }, { 2, 10 }, { 3, 20 }, { 4, 50 }, { 5, 134217727 }, { -1, 1 } };
    for (const auto& row : undo) {
        options.m_pUndoMaxAmount->setCurrentIndex(row[0]);
        EXPECT_EQ(options.getMaxUndoLevels(), row[1]) << row[0];
    }
    options.m_pUndoMaxAmount->setCurrentIndex(5);

    QTemporaryDir folder;
    options.m_pDefaultPathLineEdit[HDROptionsWindow::PATH_SINGLE]->setText(folder.path());
    // A folder that does not exist is not handed out: the accessor returns the current directory
    // in its place, as the check two lines on shows.
    options.m_pDefaultPathLineEdit[HDROptionsWindow::PATH_PRESETS]->setText(folder.path() + "/missing");
    EXPECT_EQ(options.getSingleImagesPath(), folder.path());
    EXPECT_EQ(options.getPresetsPath(), QDir::currentPath());

    WriteFile(folder.filePath("editor.exe"), "x");
    WriteFile(folder.filePath("editor.sh"), "x");
    // Both files exist with the same content, and only this one may be executed. The difference
    // shows that the permission decides, not the file name or the existence of the file.
    QFile(folder.filePath("editor.exe")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    options.m_pExternalEditorPathLineEdit[3]->setText(folder.filePath("editor.exe"));
    options.m_pExternalEditorPathLineEdit[4]->setText(folder.filePath("editor.sh"));
    options.selectEditor(3);
    EXPECT_EQ(options.getSelectedEditorPath(), folder.filePath("editor.exe"));
    options.selectEditor(4);
    // An editor that can't be run gives an empty path, which a caller has to check for before
    // starting it.
    EXPECT_TRUE(options.getSelectedEditorPath().isEmpty());
    // The twelve editors have the indices 0 to 11. A selection outside that range leaves the
    // current one, 4, as it is.
    options.selectEditor(12); // ignored
    EXPECT_EQ(options.m_iSelectedExternalEditor, 4);
    options.selectEditor(0);

    EXPECT_EQ(options.getEditorName(0), "Bildbearbeiter");
    EXPECT_TRUE(options.getEditorName(12).isEmpty());
    EXPECT_TRUE(options.getFileNamePrefix().isEmpty());
    EXPECT_EQ(options.getFileNameSuffix(), "TARVO");
    options.m_pExportPrefixLineEdit->setText("Pre");
    EXPECT_EQ(options.getFileNamePrefix(), "Pre");
    // The options belong to the shared window, so the prefix goes back to the empty text that was
    // checked above.
    options.m_pExportPrefixLineEdit->clear();
}

// A renamed editor slot names its send-to action at once, before any apply.
TEST_F(MainWindowShared, RenamedEditorSlotRenamesItsAction)
{
    HDROptionsWindow& options = *w().m_pOptionsWindow;
    const QString before = options.getEditorName(0);
    // The click below opens the input dialog and does not return until it is closed, so the answer
    // has to be registered first.
    AnswerNextModal([](QWidget* modal) {
        auto* input = qobject_cast<QInputDialog*>(modal);
        ASSERT_NE(input, nullptr);
        // An empty name that is accepted is a valid new name, not a cancelled dialog, and it
        // reaches both the check box and the action.
        input->setTextValue(QString());
        input->accept();
    });
    options.m_pExternalEditorRenameButton[0]->click();
    EXPECT_TRUE(options.m_pExternalEditorCheckBox[0]->text().isEmpty());
    EXPECT_TRUE(w().sendResultImageToNo1Act->text().isEmpty());
    // Writes the old name straight into the field, without a second dialog. The action does not
    // follow by itself then, so the names are updated by hand in the next statement.
    options.m_strExternalEditorName[0] = before;
    w().updateSendToActionNames();
    EXPECT_EQ(w().sendResultImageToNo1Act->text(), before);
}

// Holds are counted. The first one stops the preview timer, inner ones change only the count, and
// the release that brings it to zero starts the timer again.
TEST_F(MainWindowShared, PresetsRefreshHoldsNest)
{
    QTimer* timer = g_pPresetsDock->previewTimer();
    // The count is global, so a hold left over from another test would make the steps below
    // meaningless.
    ASSERT_EQ(g_iPresetsRefreshHold, 0);
    timer->start(1000);
    BeginPresetsRefreshHold();
    EXPECT_FALSE(timer->isActive());
    BeginPresetsRefreshHold();
    timer->start(1000); // a refresh started meanwhile is not stopped by the inner hold
    ReleasePresetsRefreshHold();
    EXPECT_EQ(g_iPresetsRefreshHold, 1);
    // The inner release leaves the timer alone: it still has the 1000 ms set above, not the 20 ms
    // of a restart.
    EXPECT_EQ(timer->interval(), 1000);
    ReleasePresetsRefreshHold();
    EXPECT_EQ(g_iPresetsRefreshHold, 0);
    EXPECT_TRUE(timer->isActive());
    // The last release does not continue the old interval but starts a short one of 20 ms, so the
    // previews are refreshed soon after the hold ends.
    EXPECT_EQ(timer->interval(), 20);
    // Stopped so that the next check can tell a restart by the additional release from a timer
    // that was still running.
    timer->stop();
    ReleasePresetsRefreshHold(); // unbalanced: stays at 0 and restarts the refresh
    EXPECT_EQ(g_iPresetsRefreshHold, 0);
    EXPECT_TRUE(timer->isActive());
    // Leaves no refresh pending in the shared window.
    timer->stop();
}
