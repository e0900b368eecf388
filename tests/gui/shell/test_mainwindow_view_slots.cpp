// Main-window slots around the views of a real series of generated
// photographs: the restyle's exposure redraw and weight colours, the run's
// mask mode from the options window, the real-time switch, the limits
// display, the histogram refresh, the settings window and the RAW
// development window.

#include "tests/gui/shell/calc_fixture.h"

#include "gui/docks/hdr_histogram_dock.h"
#include "gui/raw/hdr_raw_development_window.h"
#include "gui/windows/hdr_options_window.h"
#include "modal_script.h"

#include <QComboBox>
#include <QFile>
#include <QSettings>
#include <QStringList>

#include <string>

namespace {

using TestSupport::AnswerNextModal;
using TestSupport::CCalcWindowTest;
using TestSupport::DispatchCounts;
using TestSupport::ProgressWindowsMade;

// Counts occurrences, not lines, so two matches on one line count twice. The search resumes one
// character after each match, so overlapping matches count too: "aaa" holds "aa" twice. An empty
// what would match at every position and give text.size() + 1.
int CountLines(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class MainWindowViewSlots : public CCalcWindowTest
{
protected:
    // Puts back the window state the tests change, before the base class tears down. The mask
    // combo goes back to entry 0 because the mask mode test expects to find it there and leaves it
    // at 1 itself. The event sinks capture a string list local to the test body by reference, so
    // none may stay installed for the next test.
    void TearDown() override
    {
        HDRMainWindow& w = window();
        w.editWeightMapsAct->setChecked(false);
        w.m_pExposureSeriesDock->clearWeightColors();
        w.m_pOptionsWindow->m_pVRMaskComboBox->setCurrentIndex(0);
        HDRMainWindow::setUsageEventSink(nullptr);
        CCalcWindowTest::TearDown();
    }
    // Runs f with the standard output captured; the number of exposure redraws.
    static int ExposureRedraws(const std::function<void()>& f)
    {
        // Only one standard output capture can be active at a time, so f must not start its own.
        testing::internal::CaptureStdout();
        f();
        // The count rests on this exact text being printed by the redraw. If the message changes,
        // each count drops to 0, and the checks that expect 0 would still pass.
        return CountLines(testing::internal::GetCapturedStdout(), "updateExposureDisplay(): ");
    }
};

TEST_F(MainWindowViewSlots, RestyleRedrawsTheExposuresOnceWithThePresetsDockHidden)
{
    HDRMainWindow& w = window();
    MakeSeries(3);
    w.updateExposureDisplay(false, true, false);
    HDRExposureDockWidget& dock = *w.m_pExposureSeriesDock;
    struct SCase
    {
        bool presetsHidden, editing;
        int redraws;
        // Whether the first exposure's weight colour is expected to be null after the style
        // change.
        bool cleared;
    };
    const SCase cases[] = {
        {true, false, 1, true},
        {true, true, 1, false},   // weight maps edited: the colours stay
        {false, false, 0, false}, // the presets dock's tile is refreshed instead
    };
    const bool presetsWereHidden = w.m_pPresetsDockWidget->isHidden();
    // Alternating between two styles makes the first trigger of each case a real change. The three
    // cases use styles[0], styles[1] and styles[0], and the check without a series then gets
    // styles[1].
    QAction* const styles[2] = {w.styleSheet2Act, w.styleSheet3Act};
    int next = 0;
    for (const SCase& c : cases) {
        // Colours must exist before the switch, or a null colour afterwards would prove nothing.
        dock.assignDefaultWeightColors();
        ASSERT_NE(dock.getWeightColorExposure(0), nullptr);
        w.m_pPresetsDockWidget->setHidden(c.presetsHidden);
        w.editWeightMapsAct->setChecked(c.editing);
        QAction* style = styles[next++ % 2];
        EXPECT_EQ(ExposureRedraws([style] { style->trigger(); }), c.redraws) << c.presetsHidden << c.editing;
        EXPECT_EQ(dock.getWeightColorExposure(0) == nullptr, c.cleared) << c.presetsHidden << c.editing;
        // The same style again changes nothing and redraws nothing.
        dock.assignDefaultWeightColors();
        EXPECT_EQ(ExposureRedraws([style] { style->trigger(); }), 0);
        EXPECT_NE(dock.getWeightColorExposure(0), nullptr);
    }
    // Without a series there are no weight colours to clear, but the display
    // is still redrawn.
    delete w.m_pExposureSeries;
    // The window works from this member, so it has to read as null, not dangling, when the next
    // style is triggered.
    w.m_pExposureSeries = nullptr;
    w.m_pPresetsDockWidget->hide();
    EXPECT_EQ(ExposureRedraws([&] { styles[next++ % 2]->trigger(); }), 1);
    w.m_pPresetsDockWidget->setHidden(presetsWereHidden);
    w.styleSheet1Act->trigger();
}

TEST_F(MainWindowViewSlots, TheRunTakesTheMaskModeFromTheOptionsWindow)
{
    HDRMainWindow& w = window();
    QComboBox* combo = w.m_pOptionsWindow->m_pVRMaskComboBox;
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentIndex(), 0);
    ASSERT_EQ(combo->count(), 2);
    MakeSeries(3);
    CPostProcessing setting;
    EnterPostProcessingView(setting);
    // What the observer records: the mask mode at the first chain dispatch and the number of chain
    // dispatches. The -1 matches neither mode, so a run that never reached the chain fails the
    // comparison as well.
    struct SSeen
    {
        int first = -1;
        int runs = 0;
    } seen;
    // The lambda captures nothing and gets its state through ctx. Because of the short circuit
    // only dispatches named kChain are counted, and the post-increment lets only the first of them
    // store the mode.
    MP_SetDispatchObserver([](const char* name, int, int, const MP_Params*, void* ctx) {
        auto* s = static_cast<SSeen*>(ctx);
        if (std::string(name) == kChain && s->runs++ == 0)
            s->first = MP_GetMaskVRMode();
    }, &seen);
    for (const int mode : {1, 0, 1}) {
        combo->setCurrentIndex(mode);
        // The mode is preset to the opposite of the combo's, e.g. 0 when the combo says 1. A run
        // that did not take over the combo's value would therefore be seen with the wrong mode.
        MP_UI_SetMaskVRMode(1 - mode);
        seen = SSeen();
        w.refreshClicked();
        EXPECT_GT(seen.runs, 0) << mode;
        EXPECT_EQ(seen.first, mode);
    }

    // a stored VR mode reaches the next run
    combo->setCurrentIndex(0);
    const QString path = HDROptionsWindow::OptionsFilePath();
    // The file's bytes are kept so that it can be put back unchanged at the end. The inner block
    // closes the file before QSettings writes to it.
    QByteArray before;
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        before = f.readAll();
    }
    // The temporary QSettings is destroyed at the end of this statement, which writes the value to
    // disk before readOptionsFile() reads it.
    QSettings(path, QSettings::IniFormat).setValue(QStringLiteral("mask/vrmode"), 1);
    w.m_pOptionsWindow->readOptionsFile();
    EXPECT_EQ(combo->currentIndex(), 1);
    MP_UI_SetMaskVRMode(0);
    seen = SSeen();
    w.refreshClicked();
    EXPECT_GT(seen.runs, 0);
    EXPECT_EQ(seen.first, 1);
    // The checks since the write are EXPECTs, so a failing one does not skip this restore.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(before);
}

TEST_F(MainWindowViewSlots, RealTimeModeOnRunsTheChainAtOnceAndOffWaits)
{
    HDRMainWindow& w = window();
    // Without a series: the switch only.
    w.realTimeModeToggled(false);
    EXPECT_FALSE(g_Options.m_bRealTimeMode);
    w.realTimeModeToggled(true);
    EXPECT_TRUE(g_Options.m_bRealTimeMode);
    EXPECT_EQ(Calls(kChain), 0);

    MakeSeries(3);
    CPostProcessing setting;
    EnterPostProcessingView(setting);
    w.realTimeModeToggled(false);
    EXPECT_FALSE(g_Options.m_bRealTimeMode);
    EXPECT_EQ(Calls(kChain), 0);
    // A change waits while real time is off.
    setting.m_bChanged = true;
    w.updateCurrentPostProcessing();
    EXPECT_EQ(Calls(kChain), 0);
    // Switching on must run the pending change by itself, with no further update call.
    w.realTimeModeToggled(true);
    EXPECT_TRUE(g_Options.m_bRealTimeMode);
    EXPECT_GT(Calls(kChain), 0);
    EXPECT_FALSE(setting.m_bForceUpdate);

    // In the exposure view switching on runs nothing.
    w.updateDockWidgets(1);
    // The counts add up, and the chain has already run above, so they are cleared before checking
    // for 0.
    DispatchCounts().clear();
    w.realTimeModeToggled(false);
    w.realTimeModeToggled(true);
    EXPECT_EQ(Calls(kChain), 0);
}

TEST_F(MainWindowViewSlots, ShowLimitsRedrawsTheShownExposureOrTheChain)
{
    HDRMainWindow& w = window();
    EXPECT_EQ(ExposureRedraws([&] { w.showLimitsClicked(); }), 0);  // no series

    CExposureSeries* series = MakeSeries(3);
    w.updateDockWidgets(1);
    w.m_pShownExposure = series->m_vExposures[0];
    // QImage gives a new cache key when the image is replaced or altered, so a differing key shows
    // the preview was updated without comparing pixels.
    const qint64 before = w.m_pImagePreview->image().cacheKey();
    EXPECT_EQ(ExposureRedraws([&] { w.showLimitsClicked(); }), 1);
    EXPECT_NE(w.m_pImagePreview->image().cacheKey(), before);
    EXPECT_EQ(w.m_pShownExposure, series->m_vExposures[0]);
    EXPECT_EQ(Calls(kChain), 0);

    CPostProcessing setting;
    EnterPostProcessingView(setting);
    // In this view the click does both: one exposure redraw and a run of the chain.
    EXPECT_EQ(ExposureRedraws([&] { w.showLimitsClicked(); }), 1);
    EXPECT_GT(Calls(kChain), 0);
}

TEST_F(MainWindowViewSlots, UpdateHistogramDrawsTheShownExposureOrTheResult)
{
    HDRMainWindow& w = window();
    HDRHistogramDockWidget* histogram = w.m_pHistogramDock;
    ASSERT_NE(histogram, nullptr);
    // A null pixmap wipes any earlier plot, so a non-null one later must come from
    // updateHistogram().
    histogram->setHistogramPixmap(QPixmap());
    w.updateHistogram();  // no series
    EXPECT_TRUE(histogram->histogramPixmap().isNull());

    CExposureSeries* series = MakeSeries(3);
    w.updateDockWidgets(1);
    // The darkest and the brightest exposure give different plots.
    w.m_pShownExposure = series->m_vExposures[0];
    w.updateHistogram();
    // The plots are compared as QImage, whose comparison looks at the pixels.
    const QImage dark = histogram->histogramPixmap().toImage();
    ASSERT_FALSE(dark.isNull());
    w.m_pShownExposure = series->m_vExposures[2];
    w.updateHistogram();
    const QImage bright = histogram->histogramPixmap().toImage();
    ASSERT_FALSE(bright.isNull());
    EXPECT_NE(dark, bright);

    CPostProcessing setting;
    EnterPostProcessingView(setting);
    w.refreshClicked();
    histogram->setHistogramPixmap(QPixmap());
    // Drops the dispatches made by refreshClicked(), which was needed to have a result to plot.
    DispatchCounts().clear();
    w.updateHistogram();
    EXPECT_FALSE(histogram->histogramPixmap().isNull());
    EXPECT_EQ(Calls(kChain), 0);  // the histogram reads the result, it runs nothing
}

TEST_F(MainWindowViewSlots, SettingsWindowAppliedRecomputesAndClosedDoesNot)
{
    HDRMainWindow& w = window();
    QStringList events;
    HDRMainWindow::setUsageEventSink([&events](const QString& key) { events << key; });
    MakeSeries(3);
    CPostProcessing setting;
    EnterPostProcessingView(setting);
    for (const bool apply : {false, true}) {
        DispatchCounts().clear();
        ProgressWindowsMade() = 0;
        events.clear();
        QWidget* shown = nullptr;
        // The answer is set up before properties() opens the window, since the checks after that
        // call look at what the answer did.
        AnswerNextModal([&shown, apply, &w](QWidget* modal) {
            shown = modal;
            if (apply)
                w.m_pOptionsWindow->applyClicked();
            // Both cases close with the same result code 0, so the recomputation checked below
            // depends on applyClicked(), not on how the dialog ended.
            static_cast<QDialog*>(modal)->done(0);
        });
        w.properties();
        EXPECT_EQ(shown, static_cast<QWidget*>(w.m_pOptionsWindow)) << apply;
        EXPECT_EQ(events, QStringList{QStringLiteral("0501_Settings")});
        EXPECT_EQ(Calls(kChain) > 0, apply);
        EXPECT_EQ(Calls(kFusion) > 0, apply);
        EXPECT_EQ(ProgressWindowsMade() > 0, apply);
        EXPECT_FALSE(setting.m_bForceUpdate);
    }
}

TEST_F(MainWindowViewSlots, RawDevelopmentActionReportsAndOpensTheWindow)
{
    HDRMainWindow& w = window();
    ASSERT_NE(w.m_pRAWDevelopmentWindow, nullptr);
    QStringList events;
    HDRMainWindow::setUsageEventSink([&events](const QString& key) { events << key; });
    // the window closes unconfirmed as soon as it shows
    const TestSupport::CModalScript script;
    // Counts closings over both passes and is not reset, so each pass compares with its own
    // starting value.
    int shown = 0;
    const QMetaObject::Connection counting =
        QObject::connect(w.m_pRAWDevelopmentWindow.get(), &HDRRAWDevelopmentWindow::closed, [&shown] { ++shown; });
    // The debug value doubles as the expected number of log lines: 0 gives none, 1 gives one.
    for (const int debug : {0, 1}) {
        events.clear();
        MP_UI_SetDebugOutput(debug);
        const int before = shown;
        testing::internal::CaptureStdout();
        w.rawDevelopmentActionClicked();
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(shown, before + 1);
        EXPECT_FALSE(w.m_pRAWDevelopmentWindow->isContinueConfirmed());
        EXPECT_EQ(events, QStringList{QStringLiteral("0209_ImagePreparation")});
        // The window's answer is logged with debug output only.
        EXPECT_EQ(CountLines(log, "rawDevelopment: 0"), debug);
    }
    // The connected lambda writes to the local counter, so the connection must end before the test
    // body does.
    QObject::disconnect(counting);
    // The loop ends with debug output on, which would otherwise carry over into later tests.
    MP_UI_SetDebugOutput(0);
}

}  // namespace
