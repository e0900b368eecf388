// The main window while work runs: its commands are refused with a notice
// in the status bar, a second start's string is kept and opened once the
// work has ended; nothing opens a box or loads inside the work.

#include "tests/gui/shell/calc_fixture.h"

#include "foundation/app_paths.h"
#include "foundation/running_work.h"
#include "gui/raw/hdr_raw_development_window.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/windows/batch_windows.h"
#include "gui/windows/hdr_statistic.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QMenuBar>
#include <QMimeData>
#include <QShortcut>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace {

using TestSupport::CCalcWindowTest;

const char* const c_szLoadRefused = "Während einer Berechnung können keine neue Bilddaten geladen werden.";
const char* const c_szCommandRefused = "Während einer Berechnung ist dieser Befehl nicht möglich.";

using TestSupport::ShippedShortcutFolder;

// Prepares the main window for work that runs on it and watches for modal windows while a test
// waits. No test has to close a box by hand: a timer notes the window it finds, calls an optional
// hook and closes it.
class WorkGuard : public CCalcWindowTest
{
protected:
    static void SetUpTestSuite()
    {
        // The override has to stand while the base class sets up the suite and is taken back right
        // after. The load key test relies on the Ctrl+L shortcut from the settings in that folder.
        QTemporaryDir* folder = ShippedShortcutFolder();
        EXPECT_NE(folder, nullptr) << "no settings/shortcuts.ini beside the build";
        if (folder != nullptr)
            Helper::SetAppFolderOverride(folder->path());
        CCalcWindowTest::SetUpTestSuite();
        Helper::SetAppFolderOverride(QString());
    }
    void SetUp() override
    {
        CCalcWindowTest::SetUp();
        ASSERT_TRUE(m_Dir.isValid());
        HDRMainWindow& w = window();
        // State left by an earlier test is put back: a plug-in type or a kept string would change
        // what receiveMessage does.
        w.m_strPluginType.clear();
        w.m_lstKeptMessages.clear();
        w.m_pOptionsWindow->m_pAutoRawDevOnImportCheckBox->setChecked(false);
        w.m_pRAWDevelopmentWindow->m_pShowAgainCheckBox->setChecked(false);
        if (w.m_pBatchWindow)
            w.m_pBatchWindow->hide();
        MP_UI_SetRawDevelopmentAllowed(0);
        w.statusBar()->clearMessage();
        // Every modal window is noted with whether work ran, then closed.
        QObject::connect(&m_ModalWatch, &QTimer::timeout, [this] {
            // The timer also fires in the nested event loop of a modal box, so this code sees a
            // box while the call that opened it is still waiting.
            QWidget* modal = QApplication::activeModalWidget();
            // A window can stay active for several ticks of 5 ms; the property marks it, so that
            // it is noted and closed once.
            if (modal == nullptr || !modal->isVisible() || modal->property("guardSeen").toBool())
                return;
            modal->setProperty("guardSeen", true);
            // The suffix records whether work ran when the window was noticed, so a plain
            // "QFileDialog" in a test also states that no work was running.
            m_lstModals << QString::fromLatin1(modal->metaObject()->className()) +
                               (IsWorkRunning() ? QStringLiteral(" in work") : QString());
            // Counts the visible message boxes and not just the active one, since a box opened
            // over another would hide the first from activeModalWidget.
            int boxes = 0;
            for (QWidget* top : QApplication::topLevelWidgets())
                boxes += qobject_cast<QMessageBox*>(top) != nullptr && top->isVisible();
            m_iMostBoxesShown = std::max(m_iMostBoxesShown, boxes);
            // Closing is put off to a later turn of the event loop, with the window as context: if
            // it is gone by then, Qt drops the call. The hook runs first, so it still finds the
            // window open.
            QTimer::singleShot(0, modal, [this, modal] {
                if (m_fnOnModal)
                    m_fnOnModal(modal);
                modal->close();
            });
        });
        m_ModalWatch.start(5);
    }
    void TearDown() override
    {
        m_ModalWatch.stop();
        window().m_lstKeptMessages.clear();
        CCalcWindowTest::TearDown();
    }
    QString WriteImage(const QString& name, int brightness)
    {
        const QString path = m_Dir.filePath(name);
        // EXPECT is used because an ASSERT cannot stand in a function that returns a value; a
        // failed write is reported and the path returned anyway.
        EXPECT_TRUE(TestSupport::WriteGreyPhoto(path, 64, 48, [=](int x, int y) { return brightness + x + y; },
                                                FIF_JPEG));
        return path;
    }
    // The window active, so that its shortcuts fire.
    void Activate()
    {
        HDRMainWindow& w = window();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // Runs a step with stdout captured and keeps the text in m_strLog, replacing the text of the
    // step before. Google Test allows one capture at a time, so the step must not start its own.
    void Quiet(const std::function<void()>& step)
    {
        testing::internal::CaptureStdout();
        step();
        m_strLog = QString::fromStdString(testing::internal::GetCapturedStdout());
    }

    QTemporaryDir m_Dir;
    QTimer m_ModalWatch;
    QStringList m_lstModals;
    // Called for each modal window before it is closed.
    std::function<void(QWidget*)> m_fnOnModal;
    // The most message boxes shown at once.
    int m_iMostBoxesShown = 0;
    QString m_strLog;
};

} // namespace

TEST_F(WorkGuard, CommandsOfTheWindowAreRefusedInsideWorkAndTheRestGoesOn)
{
    HDRMainWindow& w = window();
    QToolBar* bar = w.toolBar;
    ASSERT_NE(bar, nullptr);
    QWidget* loadButton = bar->widgetForAction(w.loadExposureLatitudeAct);
    ASSERT_NE(loadButton, nullptr);
    QWidget* dockChild = w.m_pPostProcessingDockWidget->widget();
    ASSERT_NE(dockChild, nullptr);
    auto* shortcut = w.findChild<QShortcut*>();
    ASSERT_NE(shortcut, nullptr);
    // Windows of their own answer for themselves, the work's boxes too.
    HDRMessageBox box(&w, QMessageBox::Information, QStringLiteral("t"), QStringLiteral("x"), QString(),
                      QStringLiteral("Ok"));
    // The box is a child of the main window and still a window of its own. Its button must work
    // during a calculation, so having the main window as an ancestor cannot be reason enough for a
    // refusal.
    QWidget* boxButton = box.findChild<QAbstractButton*>();
    ASSERT_NE(boxButton, nullptr);
    HDRProgressWindow progressWindow;
    QWidget* progressButton = progressWindow.continuePushButton();
    const CWorkScope work("calculation");

    QMimeData urls;
    urls.setUrls({ QUrl::fromLocalFile(m_Dir.filePath(QStringLiteral("a.jpg"))) });
    QShortcutEvent shortcutEvent(QKeySequence(QStringLiteral("Ctrl+L")), false);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &urls, Qt::LeftButton, Qt::NoModifier);
    QPaintEvent paint(QRect(0, 0, 1, 1));

    struct SCase
    {
        const char* name;
        QObject* receiver;
        QEvent* event;
        bool refused;
        const char* notice; // null: refused quietly
    };
    // The receiver decides the notice, not the key: the same Ctrl+L event gives the load notice on
    // the load action and the general one on the other receivers. The release is swallowed without
    // a notice, while keys to a dock control and paint events pass.
    const SCase cases[] = {
        { "load shortcut", w.loadExposureLatitudeAct, &shortcutEvent, true, c_szLoadRefused },
        { "other action's shortcut", w.propertiesAct, &shortcutEvent, true, c_szCommandRefused },
        { "free shortcut of the window", shortcut, &shortcutEvent, true, c_szCommandRefused },
        { "tool bar button pressed", loadButton, &press, true, c_szLoadRefused },
        { "menu bar pressed", w.menuBar(), &press, true, c_szCommandRefused },
        { "dock control pressed", dockChild, &press, true, c_szCommandRefused },
        { "release on the tool bar", loadButton, &release, true, nullptr },
        { "drop on the window", &w, &drop, true, c_szLoadRefused },
        { "key to a dock control", dockChild, &key, false, nullptr },
        { "paint of the window", &w, &paint, false, nullptr },
        { "button of a box of the work", boxButton, &press, false, nullptr },
        { "progress window's button", progressButton, &press, false, nullptr },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.receiver, nullptr);
        w.statusBar()->clearMessage();
        // Some events serve several cases, so the accepted flag is set again each time. The drop
        // has to come back with the flag cleared, which tells its source that nothing was taken.
        c.event->setAccepted(true);
        Quiet([&] { EXPECT_EQ(w.refuseDuringWork(c.receiver, c.event), c.refused); });
        EXPECT_EQ(w.statusBar()->currentMessage().toStdString(), std::string(c.notice ? c.notice : ""));
        if (c.event == &drop)
            EXPECT_FALSE(drop.isAccepted());
    }
}

TEST_F(WorkGuard, NothingIsRefusedWithoutWork)
{
    HDRMainWindow& w = window();
    ASSERT_FALSE(IsWorkRunning());
    QShortcutEvent shortcutEvent(QKeySequence(QStringLiteral("Ctrl+L")), false);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    EXPECT_FALSE(w.refuseDuringWork(w.loadExposureLatitudeAct, &shortcutEvent));
    EXPECT_FALSE(w.refuseDuringWork(w.menuBar(), &press));
    EXPECT_TRUE(w.statusBar()->currentMessage().isEmpty());
}

TEST_F(WorkGuard, TheLoadKeyOpensItsDialogWhenIdleAndIsRefusedInsideWork)
{
    HDRMainWindow& w = window();
    ASSERT_EQ(w.loadExposureLatitudeAct->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
    Activate();
    // Idle: the key reaches the command, whose file dialog opens.
    Quiet([&] { QTest::keyClick(&w, Qt::Key_L, Qt::ControlModifier); });
    // An exact comparison: one dialog, opened once and not inside work. The watch closes it, which
    // lets the key click return.
    ASSERT_EQ(m_lstModals, QStringList({ "QFileDialog" }));

    // Inside work (a calculation, and one marked by a command): refused.
    for (const bool calculation : { true, false }) {
        SCOPED_TRACE(calculation ? "calculation" : "command");
        m_lstModals.clear();
        w.statusBar()->clearMessage();
        Activate();
        {
            // Only one of the two is filled. Both end with this block, so the checks below run
            // when the work is over and the notice must still be in the status bar.
            std::unique_ptr<HDRProgressThread> progress;
            std::unique_ptr<CWorkScope> scope;
            if (calculation)
                progress = std::make_unique<HDRProgressThread>(1, 60000);
            else
                scope = std::make_unique<CWorkScope>("load");
            Quiet([&] { QTest::keyClick(&w, Qt::Key_L, Qt::ControlModifier); });
        }
        EXPECT_TRUE(m_lstModals.isEmpty()) << m_lstModals.join('|').toStdString();
        EXPECT_EQ(w.statusBar()->currentMessage().toStdString(), c_szLoadRefused);
        EXPECT_TRUE(m_strLog.contains(QStringLiteral("Refused while running "))) << m_strLog.toStdString();
    }
}

TEST_F(WorkGuard, SecondStartStringsInsideWorkAreKeptInOrderAndOpenedAfterIt)
{
    HDRMainWindow& w = window();
    const QString first = WriteImage(QStringLiteral("first.jpg"), 60);
    const QString second = WriteImage(QStringLiteral("second.jpg"), 120);
    const QString third = WriteImage(QStringLiteral("third.jpg"), 180);
    // The counter is cumulative, so the test compares with its value at the start. The window may
    // have no statistic object; then the count is not checked.
    const int singles = w.m_pHDRStatistic ? w.m_pHDRStatistic->value(QStringLiteral("m_iSingleImagesLoaded")) : 0;
    const auto openedAfterWork = [&](const QStringList& names, QString* log) {
        testing::internal::CaptureStdout();
        // The three conditions belong together: the list may already be empty while the string
        // taken from it is still being loaded. The lambda captures stdout itself and so must not
        // run inside Quiet.
        const bool opened = QTest::qWaitFor([&] {
            return w.m_lstKeptMessages.isEmpty() && !IsWorkRunning() && TestSupport::LoadedExposureNames(w) == names;
        }, 60000);
        *log = QString::fromStdString(testing::internal::GetCapturedStdout());
        return opened;
    };

    // A calculation runs: the string arrives from one of its nested loops.
    {
        HDRProgressThread progress(1, 60000);
        Quiet([&] { w.receiveMessage(first); });
        EXPECT_EQ(w.m_lstKeptMessages, QStringList({ first }));
        EXPECT_TRUE(m_strLog.contains(QStringLiteral("Message kept until the running work has ended: calculation")))
            << m_strLog.toStdString();
        EXPECT_FALSE(m_strLog.contains(QStringLiteral("Command Line Load:")));
        EXPECT_EQ(w.m_pExposureSeries, nullptr);
    }
    // The end of the work opens it, with nothing else to call for it.
    QString log;
    ASSERT_TRUE(openedAfterWork({ "first.jpg" }, &log)) << log.toStdString();
    EXPECT_GE(log.indexOf(QStringLiteral("Kept message opened: ") + first), 0);

    // Another calculation: its string is kept, and once the work has ended,
    // before the event loop opens it, a later string queues behind it.
    {
        HDRProgressThread progress(1, 60000);
        Quiet([&] { w.receiveMessage(second); });
    }
    // The work is over, but the second string still waits for the event loop. Opening the third at
    // once would overtake it, so a list that is not empty is reason enough to keep a string.
    Quiet([&] { w.receiveMessage(third); });
    EXPECT_EQ(w.m_lstKeptMessages, QStringList({ second, third }));
    EXPECT_TRUE(m_strLog.contains(QStringLiteral("Message kept behind 1 earlier ones"))) << m_strLog.toStdString();
    ASSERT_TRUE(openedAfterWork({ "third.jpg" }, &log)) << log.toStdString();
    EXPECT_LT(log.indexOf(QStringLiteral("Kept message opened: ") + second),
              log.indexOf(QStringLiteral("Kept message opened: ") + third));
    // indexOf gives -1 for text it does not find, and the order check before would then pass
    // without the second string; this line rules that out.
    EXPECT_GE(log.indexOf(QStringLiteral("Kept message opened: ") + second), 0);
    // Three strings, three loads: none was lost and none opened twice, although only the last
    // series is left.
    if (w.m_pHDRStatistic)
        EXPECT_EQ(w.m_pHDRStatistic->value(QStringLiteral("m_iSingleImagesLoaded")), singles + 3);
    // No box at any time, and nothing opened inside work.
    EXPECT_TRUE(m_lstModals.isEmpty()) << m_lstModals.join('|').toStdString();

    // Idle, with nothing kept: opened at once, as before.
    Quiet([&] { w.receiveMessage(first); });
    EXPECT_TRUE(w.m_lstKeptMessages.isEmpty());
    EXPECT_EQ(TestSupport::LoadedExposureNames(w), QStringList({ "first.jpg" }));
}

TEST_F(WorkGuard, AStringArrivingWhileAHandOversRefusalIsShownIsKeptAndOpenedAfterIt)
{
    // In filter-plug-in mode every hand-over is refused with a box.
    HDRMainWindow& w = window();
    w.m_strPluginType = QStringLiteral("FILTER");
    const QString first = WriteImage(QStringLiteral("first.jpg"), 60);
    const QString second = WriteImage(QStringLiteral("second.jpg"), 120);
    const QStringList loaded = TestSupport::LoadedExposureNames(w);
    // The second start's string comes while the first one's box is open.
    bool keptInside = false;
    m_fnOnModal = [&](QWidget*) {
        // The watch adds the window to the list before it calls the hook, so the size is 1 for the
        // first box. Without this condition the second box would send the string again, and so on.
        if (m_lstModals.size() != 1)
            return;
        w.receiveMessage(second);
        keptInside = w.m_lstKeptMessages == QStringList({ second });
    };
    testing::internal::CaptureStdout();
    w.receiveMessage(first);
    const bool bothShown = QTest::qWaitFor(
        [&] { return m_lstModals.size() == 2 && w.m_lstKeptMessages.isEmpty() && !IsWorkRunning(); }, 20000);
    const QString log = QString::fromStdString(testing::internal::GetCapturedStdout());
    // The hook refers to locals of this test, so it is removed before they go out of scope.
    m_fnOnModal = nullptr;
    w.m_strPluginType.clear();

    EXPECT_TRUE(bothShown) << m_lstModals.join('|').toStdString() << "\n" << log.toStdString();
    EXPECT_TRUE(keptInside) << log.toStdString();
    // One box at a time: the second string's own refusal came after the first box.
    EXPECT_EQ(m_iMostBoxesShown, 1) << m_lstModals.join('|').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Message kept until the running work has ended: hand-over")))
        << log.toStdString();
    EXPECT_GE(log.indexOf(QStringLiteral("Kept message opened: ") + second), 0) << log.toStdString();
    // Both refused: the series is the one before.
    EXPECT_EQ(TestSupport::LoadedExposureNames(w), loaded);
}
