/*
 * Drives the main window's menu actions and slots and checks what they leave behind: visible
 * docks, modal windows, usage counters, usage events, opened addresses and stored settings. Most
 * tests share one window through w(), so they compare counters with a value read beforehand and
 * put changed state back at the end. A modal window blocks its caller, so the answer has to be
 * queued with AnswerNextModal before the slot runs, while a CModalWatchdog reports a window that
 * was not answered. SEvents and CUrlCatcher record only while they are in scope, which ties their
 * contents to the call under test.
 */
#include "gui/shell/hdr_mainwindow.h"

#include "engine/runtime/mp_settings.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/docks/hdr_view_docks.h"
#include "gui/tools/sequence/sequence_player.h"
#include "gui/tools/tool_windows.h"
#include "gui/raw/raw_windows.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/docks/hdr_infodock.h"
#include "gui/windows/hdr_options_window.h"
#include "gui/windows/batch_windows.h"
#include "gui/windows/hdr_about_window.h"
#include "gui/windows/hdr_shortcut_window.h"
#include "gui/windows/hdr_statistic.h"
#include "gui/windows/hdr_statistic_window.h"
#include "gui/windows/hdr_tmstyle_window.h"
#include "gui/windows/hdr_welcome_window.h"
#include "tests/gui/shell/mainwindow_fixture.h"
#include "tests/gui/widgets/modal_helpers.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QSignalBlocker>
#include <QCheckBox>
#include <QClipboard>
#include <QDirIterator>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QDesktopServices>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QToolBar>
#include <QTranslator>
#include <QUrl>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

using TestSupport::AnswerNextModal;
using TestSupport::CModalWatchdog;

// Takes the browser's place for http, https and file addresses.
class CUrlCatcher : public QObject
{
    Q_OBJECT

public:
    CUrlCatcher()
    {
        // QDesktopServices invokes the handler by its method name, so "open" must match the slot
        // below and stay a slot. Registering file as well means that a local address which gets
        // through is recorded here instead of being opened on the desktop.
        for (const char* scheme : { "http", "https", "file" })
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~CUrlCatcher() override
    {
        // Must cover the same schemes as the constructor, so that later addresses go to the
        // desktop again.
        for (const char* scheme : { "http", "https", "file" })
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    // Addresses in the order they were opened; an empty list means that nothing got through to one
    // of the caught schemes.
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.append(url); }
};

namespace {

// Records the usage events sent while alive.
struct SEvents
{
    QStringList keys;
    SEvents()
    {
        // The sink captures this, so an SEvents object must stay where it was built, and the
        // destructor has to clear the sink before keys is gone.
        HDRMainWindow::setUsageEventSink([this](const QString& key) { keys.append(key); });
    }
    ~SEvents() { HDRMainWindow::setUsageEventSink(nullptr); }
};

// Gives the main window's text "Homepage URL" a translation.
class CHomepageTranslator : public QTranslator
{
public:
    explicit CHomepageTranslator(QString address)
        : m_strAddress(std::move(address))
    {
    }
    // No translation file is loaded, so the base class would report an empty translator, and Qt
    // does not treat installing an empty one as a success.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // A null string tells Qt that this translator has no entry, so other texts fall through to
        // the next translator or to their source text.
        return qstrcmp(context, "HDRMainWindow") == 0 && qstrcmp(source, "Homepage URL") == 0 ? m_strAddress
                                                                                               : QString();
    }

private:
    QString m_strAddress;
};

// Fixture around one window that lives for the whole suite. Whatever a test leaves changed is the
// starting state of the next one.
class MenuSlots : public TestSupport::CSharedMainWindowSuite
{
protected:
    static void SetUpTestSuite()
    {
        // The base call comes first because it provides s_pWindow. The window is then shown, since
        // a child widget's isVisible() stays false as long as its parent is hidden.
        CSharedMainWindowSuite::SetUpTestSuite();
        s_pWindow->show();
    }
    // Reads the current value by its stored name. The values carry on from test to test, so
    // callers check differences and not absolute numbers.
    int counter(const char* name) const { return s_pWindow->m_pHDRStatistic->value(QString::fromLatin1(name)); }
};

// ---- Full screen ----------------------------------------------------------------------

std::array<QWidget*, 11> ElevenWidgets(HDRMainWindow& w)
{
    // The order is a contract: the visible arrays of the full screen test and the window's
    // m_abVisibleBeforeFullScreen use the same indices, and the first four entries are found by
    // mode - 1.
    return { w.m_pExposureSeriesDock, w.m_pHDROperatorDock, w.m_pPresetsDockWidget, w.m_pPostProcessingDockWidget,
             w.m_pHistogramDock,      w.m_pExifDock,        w.m_pInfoDockWidget,    w.toolBarPaint,
             w.toolBar,               w.m_pCompareDock,     w.m_pTimelineDock };
}

std::array<QAction*, 8> EightActions(HDRMainWindow& w)
{
    // The actions that full screen disables and that leaving it enables again. showFullscreenAct
    // is not among them, as it has to stay usable as the way back.
    return { w.editExposureLatitudeAct, w.editWeightMapsAct, w.postProcessingAct,    w.showInfoAct,
             w.showExifAct,             w.showHistogramAct,  w.showHistogramMenuAct, w.restoreDefaultWindowStateAct };
}

TEST_F(MenuSlots, FullScreenHidesTheInterfaceAndLeavingBringsBackWhatWasThere)
{
    // The first four are the fusion and the post-processing dock pairs, of
    // which the view shows one (mode 1: exposure dock active, 4: post-processing).
    struct SCase
    {
        bool maximized;
        int mode;
        std::array<bool, 11> visible;
    };
    // The two rows are exact opposites, so each of the eleven widgets is checked once as shown
    // before full screen and once as hidden.
    const SCase cases[] = {
        { false, 1, { true, true, false, false, true, false, true, false, true, true, false } },
        { true, 4, { false, false, true, true, false, true, false, true, false, false, true } },
    };
    // Kept for the end of the test, because the loop enables all eight actions on the shared
    // window.
    std::array<bool, 8> enabledBefore{};
    for (size_t i = 0; i < enabledBefore.size(); ++i)
        enabledBefore[i] = EightActions(w())[i]->isEnabled();
    // Triggering a disabled action does nothing, so the action has to be enabled before the loop
    // triggers it.
    w().showFullscreenAct->setEnabled(true);
    for (const SCase& c : cases) {
        // the paint tool bar is shown here without paint mode: keep it from
        // entering or leaving paint mode on its own
        const QSignalBlocker paintBar(w().toolBarPaint);
        w().showNormal();
        const QRect normal(60, 70, 1400, 800);
        // The normal geometry is set before maximizing, so both cases start from the same known
        // rectangle.
        w().setGeometry(normal);
        if (c.maximized)
            w().showMaximized();
        // Lets pending show, resize and state events arrive, so that the geometry read next is the
        // settled one.
        QApplication::processEvents();
        const QRect before = w().geometry();
        const auto widgets = ElevenWidgets(w());
        // Sets the first four docks according to the mode; the loop after it only places the
        // widgets from index 4 on.
        w().updateDockWidgets(c.mode);
        for (size_t i = 4; i < widgets.size(); ++i)
            widgets[i]->setVisible(c.visible[i]);
        const bool exposureViewChecked = w().editExposureLatitudeAct->isChecked();
        ASSERT_EQ(exposureViewChecked, c.mode == 1);
        QStringList titles; // the active dock's title is marked
        for (size_t i = 0; i < 4; ++i)
            titles << widgets[i]->windowTitle();
        // Mode 1 gives index 0, the exposure dock, and mode 4 gives index 3, the post-processing
        // dock. Its title must carry the ">> " mark.
        ASSERT_TRUE(titles.at(c.mode - 1).startsWith(QStringLiteral(">> "))) << titles.join('|').toStdString();
        for (size_t i = 0; i < widgets.size(); ++i)
            ASSERT_EQ(widgets[i]->isVisible(), c.visible[i]) << i;
        // Starts with everything enabled, so that a disabled action further down can only come
        // from entering full screen.
        for (QAction* a : EightActions(w()))
            a->setEnabled(true);
        // Starts from actual size, so the switch to fit on entering and the return on leaving are
        // both real changes.
        w().m_pImagePreview->actualSizeClicked();

        w().showFullscreenAct->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(w().isFullScreen());
        // The stored rectangle is the geometry just before entering, which is the maximized one in
        // the second case.
        EXPECT_EQ(w().m_rectNormalGeometry, before);
        EXPECT_EQ(w().m_bWasMaximized, c.maximized);
        EXPECT_TRUE(w().m_pImagePreview->isFitChecked());
        for (size_t i = 0; i < widgets.size(); ++i) {
            EXPECT_EQ(w().m_abVisibleBeforeFullScreen[i], c.visible[i]) << i;
            EXPECT_FALSE(widgets[i]->isVisible()) << i;
        }
        for (QAction* a : EightActions(w()))
            EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
        EXPECT_TRUE(w().showFullscreenAct->isEnabled());

        w().showFullscreenAct->trigger();
        QApplication::processEvents();
        EXPECT_FALSE(w().isFullScreen());
        EXPECT_EQ(w().isMaximized(), c.maximized);
        // For a maximized window the restored state is checked, not the exact rectangle.
        if (!c.maximized)
            EXPECT_EQ(w().geometry(), before);
        EXPECT_FALSE(w().m_pImagePreview->isFitChecked()); // back at actual size
        for (size_t i = 0; i < widgets.size(); ++i)
            EXPECT_EQ(widgets[i]->isVisible(), c.visible[i]) << i;
        // the view and its active dock are the ones from before
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(widgets[i]->windowTitle().toStdString(), titles.at(int(i)).toStdString()) << i;
        EXPECT_EQ(w().editExposureLatitudeAct->isChecked(), exposureViewChecked);
        EXPECT_EQ(w().postProcessingAct->isChecked(), c.mode == 4);
        for (QAction* a : EightActions(w()))
            EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    }
    // Puts the shared window back for the following tests: extra widgets hidden, earlier enabled
    // states restored, normal window state.
    for (QWidget* widget : ElevenWidgets(w()))
        widget->hide();
    for (size_t i = 0; i < enabledBefore.size(); ++i)
        EightActions(w())[i]->setEnabled(enabledBefore[i]);
    w().showFullscreenAct->setEnabled(false);
    w().showNormal();
}

// ---- Tool windows ----------------------------------------------------------------------

TEST_F(MenuSlots, ThreeAboutOpeningsCountThree)
{
    const int before = counter("m_iAboutOpened");
    for (int i = 0; i < 3; ++i) {
        CModalWatchdog watchdog(4000);
        QWidget* shown = nullptr;
        // Queued before about() is called, because that call returns only after the handler has
        // clicked the Ok button.
        AnswerNextModal([&shown](QWidget* modal) {
            shown = modal;
            static_cast<HDRAboutWindow*>(modal)->m_pOkButton->click();
        });
        w().about();
        EXPECT_FALSE(watchdog.Fired());
        // All three rounds must show the window held in m_pAboutWindow. The handler casts without
        // a check, so this comparison also confirms what was cast.
        EXPECT_EQ(shown, w().m_pAboutWindow);
    }
    EXPECT_EQ(counter("m_iAboutOpened"), before + 3);
}

TEST_F(MenuSlots, ToolWindowsRunModallyWithTheirCountersAndEvents)
{
    struct SCase
    {
        void (HDRMainWindow::*slot)();
        // A function and not a stored pointer, so the member is read only after the slot has run.
        std::function<QWidget*(HDRMainWindow&)> window;
        const char* counter; // null: none
        const char* event;   // null: none
        bool pausesPresets;
    };
    const SCase cases[] = {
        { &HDRMainWindow::about, [](HDRMainWindow& w) -> QWidget* { return w.m_pAboutWindow; }, "m_iAboutOpened",
          "0505_AboutWindow", false },
        { &HDRMainWindow::shortcut, [](HDRMainWindow& w) -> QWidget* { return w.m_pShortcutWindow; }, nullptr,
          "0507_ShowShortcutList", false },
        { &HDRMainWindow::rawformat, [](HDRMainWindow& w) -> QWidget* { return w.m_pRawformatWindow; }, nullptr,
          "0506_ShowRAWList", false },
        { &HDRMainWindow::sequencePlayer, [](HDRMainWindow& w) -> QWidget* { return w.m_pSequencePlayer; },
          "m_iSequencePlayerOpened", "0206_SequencePlayer", true },
        { &HDRMainWindow::panoramaView, [](HDRMainWindow& w) -> QWidget* { return w.m_pPanoramaView; },
          "m_iPanoramaViewerOpened", "0204_PanoramaViewer", true },
        { &HDRMainWindow::benchmark, [](HDRMainWindow& w) -> QWidget* { return w.m_pBenchmarkWindow; },
          "m_iBenchmarkOpened", "0580_Benchmark", true },
    };
    QTimer* previews = w().m_pPresetsDockWidget->previewTimer();
    // An interval no window's opening outlasts, even in a sanitizer build:
    // the refresh must not run (and stop itself) while a window is shown.
    constexpr int kIdle = 600000;
    for (bool postProcessing : { true, false }) {
        w().postProcessingAct->setChecked(postProcessing);
        for (const SCase& c : cases) {
            // Gives the timer a recognizable interval: afterwards 600000 means that the slot left
            // it alone and 20 that the slot restarted it.
            previews->start(kIdle);
            const int before = c.counter ? counter(c.counter) : 0;
            SEvents events;
            QWidget* shown = nullptr;
            bool previewsRan = true;
            CModalWatchdog watchdog(4000);
            AnswerNextModal([&](QWidget* modal) {
                shown = modal;
                // Sampled while the window is open, since by the time the slot returns a paused
                // timer is running again.
                previewsRan = previews->isActive();
                static_cast<QDialog*>(modal)->reject();
            });
            (w().*c.slot)();
            EXPECT_FALSE(watchdog.Fired());
            EXPECT_EQ(shown, c.window(w())) << c.event;
            if (c.counter != nullptr)
                EXPECT_EQ(counter(c.counter), before + 1) << c.counter;
            // Exactly one event per opening; a second report of the same key would fail as well.
            EXPECT_EQ(events.keys, QStringList{ QString::fromLatin1(c.event) });
            // Pausing needs both conditions. The sequence player with post-processing on gives an
            // inactive timer during the window and interval 20 afterwards; the about window, or
            // the player with post-processing off, leaves the timer active at 600000.
            const bool paused = c.pausesPresets && postProcessing;
            EXPECT_EQ(previewsRan, !paused) << c.event;
            // resumed with the 20 ms refresh, or left alone
            EXPECT_TRUE(previews->isActive()) << c.event;
            EXPECT_EQ(previews->interval(), paused ? 20 : kIdle) << c.event;
            // Stops the timer so that no preview refresh runs between the cases.
            previews->stop();
        }
    }
    w().postProcessingAct->setChecked(false);
}

TEST_F(MenuSlots, StatisticActionRunsTheReportUntilItsExitButton)
{
    HDRMainWindow& window = w();
    EXPECT_EQ(window.statisticAct->text(), QStringLiteral("Statistik"));
    EXPECT_TRUE(window.infoMenu->actions().contains(window.statisticAct));
    // Read before the window opens, to be compared with the number printed in the report.
    const int started = counter("m_iProgramStarted");
    QWidget* shown = nullptr;
    QString page;
    CModalWatchdog watchdog(4000);
    AnswerNextModal([&](QWidget* modal) {
        shown = modal;
        auto* statistic = static_cast<HDRStatisticWindow*>(modal);
        // The text is taken while the report is open, before the click on the exit button ends the
        // modal run.
        page = statistic->m_pStatisticBrowser->toPlainText();
        statistic->m_pExitButton->click();
    });
    window.statisticAct->trigger();
    EXPECT_FALSE(watchdog.Fired());
    // An ASSERT, because the lines below dereference shown, which is still null if no window came
    // up.
    ASSERT_EQ(shown, window.m_pStatisticWindow);
    EXPECT_EQ(shown->objectName(), QStringLiteral("statistic_window"));
    EXPECT_TRUE(shown->isModal());
    EXPECT_FALSE(shown->isVisible());
    EXPECT_TRUE(page.contains(QStringLiteral("Programmstarts: %1").arg(started))) << page.left(200).toStdString();
}

// Every counter name the sources count under is one of the stored counters.
TEST(StatisticCallSites, EveryCountedNameIsACounter)
{
    const QStringList counters = HDRStatistic::counterNames();
    // Selects the files that count at all. In such a file every quoted m_i name is checked, not
    // only the ones inside a counting call.
    const QRegularExpression counting(QStringLiteral("countStatistic\\(|m_pHDRStatistic->count\\(|UsageCounter::Count\\("));
    // Group 1 is the counter name. Group 2 matches only when the literal's closing bracket is
    // followed by + QString::number, which marks a name that gets its last digit at run time.
    const QRegularExpression quoted(QStringLiteral("\"(m_i[A-Za-z0-9_]+)\"(\\) \\+ QString::number)?"));
    QSet<QString> seen;
    for (const char* folder : { "app", "gui", "model", "pipeline" }) {
        QDirIterator it(QStringLiteral(TARVO_SOURCE_DIR "/") + QLatin1String(folder), { "*.cpp", "*.h" }, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The leading slash limits the skip to this one file name; hdr_statistic_window.cpp,
            // for example, is still scanned.
            if (path.endsWith(QLatin1String("/hdr_statistic.cpp")))
                continue;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            const QString text = QString::fromUtf8(file.readAll());
            if (!counting.match(text).hasMatch())
                continue;
            for (auto m = quoted.globalMatch(text); m.hasNext();) {
                const QRegularExpressionMatch hit = m.next();
                const QString name = hit.captured(1);
                // a name completed by a digit at run time: all ten must exist
                if (!hit.captured(2).isEmpty()) {
                    // For a name such as m_iX followed by a number, m_iX0 to m_iX9 must all be
                    // stored counters, as the scan cannot tell which digits will occur.
                    for (int digit = 0; digit <= 9; ++digit)
                        EXPECT_TRUE(counters.contains(name + QString::number(digit))) << path.toStdString();
                    seen << name;
                    continue;
                }
                EXPECT_TRUE(counters.contains(name)) << name.toStdString() << " in " << path.toStdString();
                seen << name;
            }
        }
    }
    // Guards against an empty success: if the folders or the patterns stopped matching, the loop
    // above would check nothing and still pass.
    for (const char* name : { "m_iProgramStarted", "m_iLargestImageLoaded", "m_iHighestPPCalcTime", "m_iRawDevMotiv",
                              "m_iWindowsResetted", "m_iDragDropLoadSeries" })
        EXPECT_TRUE(seen.contains(QLatin1String(name))) << name;
}

TEST_F(MenuSlots, PresetCombiningHoldsTheRefreshOnEveryWayOut)
{
    // Entry 0 is the plain case. Entry 2 shows that the hold is a nesting count: it reads 3 while
    // the window is open and 2 again afterwards, not 0.
    for (int entry : { 0, 2 }) {
        for (bool accept : { true, false }) {
            for (int i = 0; i < entry; ++i)
                BeginPresetsRefreshHold();
            int during = -1;
            QWidget* shown = nullptr;
            CModalWatchdog watchdog(4000);
            AnswerNextModal([&](QWidget* modal) {
                shown = modal;
                // Read inside the modal run, the only time at which the additional hold is in
                // place.
                during = g_iPresetsRefreshHold;
                accept ? static_cast<QDialog*>(modal)->accept() : static_cast<QDialog*>(modal)->reject();
            });
            // The signal is emitted directly in place of a button click. The checks below rely on
            // the connected slot having finished, modal window included, when emit returns.
            emit w().m_pPresetsDockWidget->combineClicked();
            EXPECT_EQ(shown, w().m_pPresetCombineWindow);
            EXPECT_EQ(during, entry + 1);
            EXPECT_EQ(g_iPresetsRefreshHold, entry) << "accepted " << accept;
            // Releases exactly the holds this round took, so the next round starts at 0 again.
            for (int i = 0; i < entry; ++i)
                ReleasePresetsRefreshHold();
        }
    }
    // the guard releases also when its scope is left by an exception
    try {
        CPresetsRefreshHoldGuard hold;
        EXPECT_EQ(g_iPresetsRefreshHold, 1);
        // Stack unwinding destroys the guard before the handler is entered, so the count must be
        // back at 0 after the block.
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(g_iPresetsRefreshHold, 0);
    // Leaves the preview timer of the shared window idle for the tests that follow.
    w().m_pPresetsDockWidget->previewTimer()->stop();
}

TEST(MenuSlotsExit, ExitClosesTheWindowThroughItsCloseHandling)
{
    // This test closes its window, so it builds its own instead of using the suite's. home is
    // declared first and therefore outlives the window.
    TestSupport::CMainWindowHome home;
    auto window = TestSupport::BuildQuietWindow();
    window->show();
    const QString layout = home.userFolder() + QStringLiteral("window.ini");
    // Any earlier layout file is removed, so that finding one at the end proves that closing wrote
    // it.
    QFile::remove(layout);
    testing::internal::CaptureStdout();
    window->exitAct->trigger();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("HDRMainWindow::exit()"), std::string::npos);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(QFile::exists(layout)); // the close handling saved the layout
}

// ---- Docks --------------------------------------------------------------------------------

TEST_F(MenuSlots, DockActionsShowAndHideTheirDocksAndClosedDocksUncheckThem)
{
    struct SCase
    {
        // Pointers to members and functions taking the window keep the table independent of one
        // window object; they are resolved against w() inside the loop.
        QAction* HDRMainWindow::*action;
        std::function<QWidget*(HDRMainWindow&)> dock;
        // Emits the dock's own closing signal, which stands for the user closing the dock and not
        // the menu entry.
        std::function<void(HDRMainWindow&)> close;
        const char* counter;
        const char* event;
    };
    const SCase cases[] = {
        { &HDRMainWindow::compareWindowAct, [](HDRMainWindow& w) -> QWidget* { return w.m_pCompareDock; },
          [](HDRMainWindow& w) { emit w.m_pCompareDock->SigClosed(); }, "m_iCompareWindowViewed",
          "0207_CompareWindow" },
        { &HDRMainWindow::timelineWindowAct, [](HDRMainWindow& w) -> QWidget* { return w.m_pTimelineDock; },
          [](HDRMainWindow& w) { emit w.m_pTimelineDock->SigClosed(); }, nullptr, nullptr },
        { &HDRMainWindow::showExifAct, [](HDRMainWindow& w) -> QWidget* { return w.m_pExifDock; },
          [](HDRMainWindow& w) { emit w.m_pExifDock->closeClicked(); }, "m_iExifViewed", "0205_ExifWindow" },
        { &HDRMainWindow::showInfoAct, [](HDRMainWindow& w) -> QWidget* { return w.m_pInfoDockWidget; },
          [](HDRMainWindow& w) { emit w.m_pInfoDockWidget->closeClicked(); }, nullptr, nullptr },
    };
    for (const SCase& c : cases) {
        QAction* action = w().*c.action;
        QWidget* dock = c.dock(w());
        const bool enabled = action->isEnabled();
        // A disabled action ignores trigger(), so it is enabled for the check and set back at the
        // end of the round.
        action->setEnabled(true);
        action->setChecked(false);
        // Hidden explicitly, because setChecked(false) emits nothing when the action is already
        // unchecked and would then leave a visible dock open.
        dock->hide();
        const int before = c.counter ? counter(c.counter) : 0;
        // Created after the preparation, so events caused by setting up the starting state are not
        // recorded.
        SEvents events;

        action->trigger(); // checks and reports
        EXPECT_TRUE(dock->isVisible()) << action->text().toStdString();
        action->trigger();
        EXPECT_FALSE(dock->isVisible()) << action->text().toStdString();
        if (c.counter != nullptr)
            EXPECT_EQ(counter(c.counter), before + 1) << c.counter; // only when shown
        // Two triggers but at most one event: showing reports, hiding does not. Rows without a key
        // must report nothing at all.
        EXPECT_EQ(events.keys, c.event ? QStringList{ QString::fromLatin1(c.event) } : QStringList());

        action->setChecked(true);
        // Closing from the dock's side has to uncheck the action, otherwise the next menu click
        // would only uncheck it instead of showing the dock.
        c.close(w());
        EXPECT_FALSE(action->isChecked()) << action->text().toStdString();
        dock->hide();
        action->setEnabled(enabled);
    }
}

TEST_F(MenuSlots, HistogramPairSharesOneStateAndClosingUnchecksBoth)
{
    QAction* bar = w().showHistogramAct;
    QAction* menu = w().showHistogramMenuAct;
    bar->setEnabled(true);
    menu->setEnabled(true);
    // Each action takes a turn as the one being triggered, so the synchronization is checked in
    // both directions.
    for (QAction* source : { bar, menu }) {
        QAction* other = source == bar ? menu : bar;
        const int before = counter("m_iHistogramViewed");
        SEvents events;
        // trigger() toggles, so the round relies on both actions being unchecked here; the second
        // trigger restores that for the next round.
        source->trigger();
        EXPECT_TRUE(other->isChecked());
        EXPECT_TRUE(w().m_pHistogramDock->isVisible());
        EXPECT_EQ(counter("m_iHistogramViewed"), before + 1);
        source->trigger(); // unchecking counts nothing
        EXPECT_FALSE(other->isChecked());
        EXPECT_FALSE(w().m_pHistogramDock->isVisible());
        EXPECT_EQ(counter("m_iHistogramViewed"), before + 1);
        EXPECT_EQ(events.keys, QStringList{ QStringLiteral("0208_Histogram") });
    }
    // Both are checked before closing, so the two checks below show that the signal clears the
    // pair and not just one of them.
    bar->setChecked(true);
    menu->setChecked(true);
    emit w().m_pHistogramDock->closeClicked();
    EXPECT_FALSE(bar->isChecked());
    EXPECT_FALSE(menu->isChecked());
    bar->setEnabled(false);
    menu->setEnabled(false);
}

// ---- Web pages and the logo -----------------------------------------------------------------

TEST_F(MenuSlots, OnlyWebAddressesReachTheBrowser)
{
    struct SCase
    {
        const char* address;
        bool opened;
    };
    // Accepted are http and https addresses with a host, and blanks around them are tolerated. A
    // file path, a script address, an empty text and an address without a host must not be opened.
    const SCase cases[] = {
        { "https://news.example.test/video", true }, { "http://news.example.test/letter", true },
        { "file:///etc/passwd", false },             { "  https://news.example.test/x  ", true },
        { "javascript:alert(1)", false },           { "", false },
        { "https:///nohost", false },
    };
    for (const SCase& c : cases) {
        for (void (HDRMainWindow::*slot)() : { &HDRMainWindow::videomanual, &HDRMainWindow::newsletter }) {
            // Both members get the same address, so it does not matter which of them the slot in
            // this round reads.
            w().m_strVideoManualURL = QString::fromLatin1(c.address);
            w().m_strNewsletterURL = QString::fromLatin1(c.address);
            CUrlCatcher browser;
            (w().*slot)();
            // An ASSERT, because first() below must not be called on an empty list.
            ASSERT_EQ(browser.urls.size(), c.opened ? 1 : 0) << c.address;
            if (c.opened)
                EXPECT_EQ(browser.urls.first(), QUrl(QString::fromLatin1(c.address).trimmed())) << c.address;
        }
    }
    w().m_strVideoManualURL.clear();
    w().m_strNewsletterURL.clear();
}

TEST_F(MenuSlots, HomepageTakesTheTranslatedAddressWithTheHomepageCode)
{
    struct SCase
    {
        const char* translated; // null: no translation
        const char* opened;     // null: nothing opened
    };
    const SCase cases[] = {
        { "https://code_homepageurl/start", "https://www.maker.test/start" },
        { "file:///CODE_HOMEPAGEURL/start", nullptr },
        { nullptr, nullptr }, // the untranslated key is no address
    };
    w().m_strHomepageURL = QStringLiteral("www.maker.test");
    for (const SCase& c : cases) {
        for (void (HDRMainWindow::*slot)() : { &HDRMainWindow::homepage, &HDRMainWindow::OpenHomepage }) {
            std::unique_ptr<CHomepageTranslator> translator;
            if (c.translated != nullptr) {
                // Installed only for this one call and taken out again before the unique_ptr
                // deletes it at the end of the round.
                translator = std::make_unique<CHomepageTranslator>(QString::fromLatin1(c.translated));
                QCoreApplication::installTranslator(translator.get());
            }
            const int before = counter("m_iHomepageOpened");
            SEvents events;
            CUrlCatcher browser;
            (w().*slot)();
            if (translator)
                QCoreApplication::removeTranslator(translator.get());
            // The counter and the event record the click itself, so they are expected even in the
            // rows where no address is opened.
            EXPECT_EQ(counter("m_iHomepageOpened"), before + 1);
            EXPECT_EQ(events.keys, QStringList{ QStringLiteral("0508_Homepage") });
            ASSERT_EQ(browser.urls.size(), c.opened ? 1 : 0) << (c.translated ? c.translated : "none");
            if (c.opened)
                EXPECT_EQ(browser.urls.first(), QUrl(QString::fromLatin1(c.opened)));
        }
    }
}

TEST_F(MenuSlots, LogoOpensTheSiteWithoutNewsAndShowsNewsAsPlainText)
{
    {
        w().m_strNewsText.clear();
        SEvents events;
        CUrlCatcher browser;
        // Without news no window may appear, so no answer is queued and the watchdog would report
        // one.
        CModalWatchdog watchdog(1000);
        w().orlenbachLogo();
        EXPECT_FALSE(watchdog.Fired());
        ASSERT_EQ(browser.urls.size(), 1);
        EXPECT_EQ(browser.urls.first().scheme(), QStringLiteral("https"));
        EXPECT_EQ(events.keys, QStringList{ QStringLiteral("0510_OrlenbachLogoButton") });
    }
    struct SCase
    {
        int width, height;
        const char* sheet;
    };
    // The larger buttons depend on either dimension: 1920 x 1080 gives 50 x 20, while a width of
    // 3264 or a height of 1836 alone is enough for 80 x 30.
    const SCase cases[] = {
        { 1920, 1080,
          "QMessageBox { background-color: #5f5f5f; } QPushButton {min-width:50px; min-height: 20px}" },
        { 3264, 1080,
          "QMessageBox { background-color: #5f5f5f; } QPushButton {min-width:80px; min-height: 30px}" },
        { 1920, 1836,
          "QMessageBox { background-color: #5f5f5f; } QPushButton {min-width:80px; min-height: 30px}" },
    };
    // Contains markup and a file link on purpose. In a box that detects the format by itself this
    // would turn into formatted text with a link.
    const QString news = QStringLiteral("<b>Neu</b> <a href=\"file:///etc\">hier</a>");
    w().m_strNewsText = news;
    for (const SCase& c : cases) {
        MP_InitSettings(1, c.width, c.height);
        SEvents events;
        CUrlCatcher browser;
        bool shown = false;
        CModalWatchdog watchdog(4000);
        AnswerNextModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            // A failed ASSERT leaves only this lambda, not the test. shown then stays false and is
            // reported after the call.
            ASSERT_NE(box, nullptr);
            shown = true;
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Neuigkeiten"));
            EXPECT_EQ(box->text(), news);
            // text() returns the same string in either format, so only this check shows that the
            // tags are displayed literally.
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            EXPECT_EQ(box->icon(), QMessageBox::Information);
            EXPECT_EQ(box->styleSheet(), QString::fromLatin1(c.sheet));
            ASSERT_EQ(box->buttons().size(), 1);
            EXPECT_EQ(box->buttons().first()->text(), QStringLiteral("Ok"));
            box->buttons().first()->click();
        });
        w().orlenbachLogo();
        EXPECT_FALSE(watchdog.Fired());
        EXPECT_TRUE(shown);
        EXPECT_TRUE(browser.urls.isEmpty());
        EXPECT_EQ(events.keys, QStringList{ QStringLiteral("0509_NewsButton") });
    }
    // Returns to the size of the first row, as these settings outlive the test.
    MP_InitSettings(1, 1920, 1080);
    w().m_strNewsText.clear();
}

// ---- Clipboard and interface reset ------------------------------------------------------------

TEST_F(MenuSlots, ClipboardTakesThePreviewLabelsPicture)
{
    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(QColor(200, 30, 90));
    // One pixel differs from the fill, so a scaled or smoothed copy would not compare equal.
    picture.setPixel(3, 2, qRgb(1, 2, 3));
    w().m_pImagePreview->setImage(QPixmap::fromImage(picture));
    // Puts text on the clipboard first, so a picture found there later can only come from the
    // action.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    {
        SEvents events;
        w().clipboardResultImageAct->setEnabled(true);
        w().clipboardResultImageAct->trigger();
        EXPECT_EQ(events.keys, QStringList{ QStringLiteral("0118_CopyToClipboard") });
    }
    // QImage comparison includes the pixel format, so the clipboard's picture is brought to the
    // format of the original first.
    const QImage got = QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(got, picture);

    // without the label nothing happens
    _QPreviewLabel* label = g_pPreviewLabel;
    // The global pointer is only borrowed. The block below uses EXPECT and not ASSERT, so the line
    // that restores it is always reached.
    g_pPreviewLabel = nullptr;
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    {
        SEvents events;
        // Called directly, so the slot's own check of the label is what is tested, whatever the
        // state of the action.
        w().clipboardResultImage();
        EXPECT_TRUE(events.keys.isEmpty());
    }
    g_pPreviewLabel = label;
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
    w().m_pImagePreview->setImage(QPixmap());
}

TEST_F(MenuSlots, InterfaceResetAsksWhileConfirmationsAreOnAndRestoresTheDefaults)
{
    const QString styleFile = w().getUserDataPath() + QStringLiteral("stylecode.ini");
    testing::internal::CaptureStdout();
    QFile::remove(styleFile);
    // With the file removed, reading yields the built-in defaults, which are remembered here as
    // the expected result of the reset.
    w().readStyleSettings();
    const int defaultCode = w().m_iStyleCode;
    const int defaultColor = w().m_iStyleColor;
    const QString defaultFamily = w().m_strStyleFontFamily;
    w().writeStyleSettings(3, 0x123456, true, 4, QStringLiteral("Custom Family"));
    testing::internal::GetCapturedStdout();
    QFile file(styleFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The raw bytes of the customized file serve as reference: after a declined reset the file
    // must match them exactly.
    const QByteArray custom = file.readAll();
    file.close();
    QCheckBox* confirm = g_pOptionsWindow->m_pAutoSafeBoxCheckBox;

    // declined: the file stays as it was
    confirm->setChecked(true);
    {
        SEvents events;
        QString question;
        CModalWatchdog watchdog(4000);
        // Collects title and text in one string before answering No, so the question is compared
        // after the modal run has ended.
        AnswerNextModal([&](QWidget* modal) {
            auto* box = dynamic_cast<HDRMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            question = box->windowTitle() + QLatin1Char('|') + box->text();
            box->noButton()->click();
        });
        testing::internal::CaptureStdout();
        w().resetInterfaceSettingsAct->trigger();
        testing::internal::GetCapturedStdout();
        EXPECT_FALSE(watchdog.Fired());
        EXPECT_EQ(question, QStringLiteral("Interface zurücksetzen|Sollen alle Interfaceeinstellungen auf "
                                           "Standardwerte zurückgesetzt werden?"));
        EXPECT_TRUE(events.keys.isEmpty());
        // Opened again so that reading starts at the beginning and sees what is on disk now.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), custom);
        file.close();
        EXPECT_EQ(w().m_iStyleCode, 3);
    }

    // confirmations off: no question, the defaults with font size 3 and the default layout
    confirm->setChecked(false);
    {
        // Hidden beforehand, so that the visible tool bar at the end proves that the default
        // layout was applied.
        w().toolBar->hide();
        const int resets = counter("m_iWindowsResetted");
        SEvents events;
        CModalWatchdog watchdog(1000);
        testing::internal::CaptureStdout();
        w().resetInterfaceSettingsAct->trigger();
        testing::internal::GetCapturedStdout();
        EXPECT_FALSE(watchdog.Fired()) << "a question was asked";
        // Only the presence of this key is required, so further events during the reset do not
        // matter.
        EXPECT_TRUE(events.keys.contains(QStringLiteral("0503_ResetUI")));
        EXPECT_EQ(w().m_iStyleCode, defaultCode);
        EXPECT_EQ(w().m_iStyleColor, defaultColor);
        EXPECT_EQ(w().m_strStyleFontFamily, defaultFamily);
        // The stored size counts from zero here: the value 2 belongs to the checked fontSize3Act.
        EXPECT_EQ(w().m_iStyleFontSize, 2);
        EXPECT_TRUE(w().fontSize3Act->isChecked());
        // Reads the file through its own QSettings object, which shows that the defaults were
        // written and not just set in the window's members.
        const QSettings stored(styleFile, QSettings::IniFormat);
        EXPECT_EQ(stored.value(QStringLiteral("stylefontfamily")).toString(), defaultFamily);
        EXPECT_EQ(stored.value(QStringLiteral("stylecode")).toInt(), defaultCode);
        EXPECT_EQ(counter("m_iWindowsResetted"), resets + 1);
        EXPECT_TRUE(w().toolBar->isVisible());
    }
    // Leaves confirmations switched on, as they were in the first half of the test.
    confirm->setChecked(true);
}

} // namespace

#include "test_mainwindow_menu_slots.moc"
