/*
 * Calls commands of a real HDRMainWindow and checks which of them recompute the fusion or the
 * post-processing chain. The command tests read how often a stage ran through Calls() and how many
 * progress windows were made, because the pixels alone would not tell a skipped computation from
 * one with the same result. MakeSeries() hands the window a series to work on, and tests that loop
 * over cases delete it or clear the counters so that one pass does not count for the next. The
 * remaining tests pass key, tooltip and wheel events through the window's event filter and compare
 * its answer with the visible effect.
 */
#include "tests/gui/shell/calc_fixture.h"

#include "gui/raw/hdr_raw_development_window.h"
#include "gui/widgets/hdr_slider.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/hdr_messagebox.h"
#include "tests/gui/widgets/modal_helpers.h"

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QToolTip>
#include <QWheelEvent>

#include <string>

namespace {

using TestSupport::CCalcWindowTest;
using TestSupport::DispatchCounts;
using TestSupport::ProgressWindowsMade;

// Adds nothing to the shared fixture; the separate type gives these tests a suite name of their
// own.
class MainWindowFusionTriggers : public CCalcWindowTest
{
};

TEST_F(MainWindowFusionTriggers, SingleAlignmentPassesLiftLowSliderPositions)
{
    HDRMainWindow& w = window();
    HDRRAWDevelopmentWindow* raw = w.m_pRAWDevelopmentWindow.get();
    ASSERT_NE(raw, nullptr);
    QStringList events;
    // The sink refers to the local list, so it has to be taken off again before the test returns,
    // or a later event would append to a destroyed object.
    HDRMainWindow::setUsageEventSink([&events](const QString& key) { events << key; });
    struct SCase
    {
        float slider;
        const char* passed;
    };
    // A slider at 0.25 reaches the alignment as 0.35, while 0.5 and 0.8 arrive unchanged. The
    // radius is read from the text printed to stdout, hence the six decimals in the expected
    // strings.
    for (const SCase& c : {SCase{0.25f, "Radius: 0.350000"}, SCase{0.5f, "Radius: 0.500000"},
                           SCase{0.8f, "Radius: 0.800000"}}) {
        MakeSeries(3);
        raw->m_pAlignmentSearchRadiusSlider->setValueRel(c.slider);
        // GoogleTest allows one stdout capture at a time, so it is opened and closed tightly
        // around the command.
        testing::internal::CaptureStdout();
        w.alignScrollClicked();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find(c.passed), std::string::npos) << out;
        EXPECT_GT(Calls(kFusion), 0);   // forced recomputation
        EXPECT_EQ(ProgressWindowsMade(), 1);
        // The window holds the series by raw pointer. Without the reset to null, the window would
        // go on pointing at freed memory in the next pass.
        delete w.m_pExposureSeries;
        w.m_pExposureSeries = nullptr;
        // Returns a reference to the counter. Zeroing it lets the next pass expect exactly 1
        // again, and the zoom check after the loop expect 0.
        ProgressWindowsMade() = 0;
    }
    EXPECT_EQ(events.count(QStringLiteral("0440_SingleAlignScroll")), 3);
    // without a series nothing happens
    w.alignZoomClicked();
    EXPECT_EQ(ProgressWindowsMade(), 0);
    EXPECT_FALSE(events.contains(QStringLiteral("0442_SingleAlignZoom")));
    HDRMainWindow::setUsageEventSink(nullptr);
    raw->m_pAlignmentSearchRadiusSlider->resetToDefault();
}

TEST_F(MainWindowFusionTriggers, AlignmentPassesInFilterPluginModeOnlyShowNoticeZero)
{
    HDRMainWindow& w = window();
    CExposureSeries* series = MakeSeries(3);
    // A copy of the whole image, kW x kH pixels with three 16-bit values each, so that the last
    // check can show that the refused commands changed no pixel.
    const std::vector<uint16_t> before(series->m_pImage, series->m_pImage + size_t(kW) * kH * 3);
    w.m_strPluginType = QStringLiteral("FILTER");
    const TestSupport::CModalWatchdog watchdog;
    int notices = 0;
    for (void (HDRMainWindow::*pass)() : {&HDRMainWindow::alignScrollClicked, &HDRMainWindow::alignRotateClicked,
                                          &HDRMainWindow::alignZoomClicked, &HDRMainWindow::alignDetailClicked}) {
        QString text;
        // The answer is armed before the command is called, because the message box blocks in its
        // own event loop until done(0) closes it. With a fresh text for each command and four
        // notices in total, each command must have shown exactly one.
        TestSupport::AnswerNextModal([&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                text = box->text();
                ++notices;
                box->done(0);
            }
        });
        (w.*pass)();
        EXPECT_EQ(text, QStringLiteral("Veränderungen an der Bildgröße können im Filter-Plugin-Modus nicht "
                                       "ausgeführt werden."));
    }
    w.m_strPluginType.clear();
    EXPECT_EQ(notices, 4);
    EXPECT_FALSE(watchdog.Fired());
    EXPECT_EQ(Calls(kFusion), 0);
    EXPECT_EQ(ProgressWindowsMade(), 0);
    EXPECT_EQ(std::vector<uint16_t>(series->m_pImage, series->m_pImage + size_t(kW) * kH * 3), before);
}

TEST_F(MainWindowFusionTriggers, EscapeInFullScreenBringsTheInterfaceBack)
{
    HDRMainWindow& w = window();
    ASSERT_TRUE(w.toolBar->isVisible());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // not in full screen: the key passes
    EXPECT_FALSE(w.eventFilter(w.m_pImagePreview, &escape));
    // setChecked() emits no triggered() signal, so the command is called by hand after the state
    // has been set.
    w.showFullscreenAct->setChecked(true);
    w.showFullscreenClicked();
    ASSERT_FALSE(w.toolBar->isVisible());
    // True means that the filter consumed the key. By then it has already left full screen,
    // unchecked the action and shown the toolbar.
    EXPECT_TRUE(w.eventFilter(w.m_pImagePreview, &escape));
    EXPECT_FALSE(w.showFullscreenAct->isChecked());
    EXPECT_TRUE(w.toolBar->isVisible());
    EXPECT_FALSE(w.isFullScreen());
}

TEST_F(MainWindowFusionTriggers, ResetOfTheCalculationSettingsRecomputesTheFusionOnlyInTheExposureView)
{
    HDRMainWindow& w = window();
    struct SCase
    {
        bool postProcessingView;
        bool fusionComputed;
    };
    for (const SCase& c : {SCase{true, false}, SCase{false, true}}) {
        MakeSeries(3);
        CPostProcessing setting;
        setting.m_vecOperators.push_back(TestSupport::BrightenOperator());
        w.m_pCurrentPostProcessing = &setting;
        w.m_pPostProcessingDockWidget->setPostProcessing(&setting);  // the dock's run request goes through it
        // Here 3 stands for the post-processing view and 1 for the exposure view. The first must
        // run only the chain, the second only the fusion.
        w.updateDockWidgets(c.postProcessingView ? 3 : 1);
        // Both start values differ from the expected end values, 0.1 against 0.5 and false against
        // true, so the checks below cannot pass unless the reset wrote them.
        w.m_pRAWDevelopmentWindow->m_pAlignmentSearchRadiusSlider->setValueRel(0.1f);
        w.m_pOptionsWindow->m_bApplied = false;
        w.resetGfxCalcSettings();
        EXPECT_EQ(Calls(kFusion) > 0, c.fusionComputed) << c.postProcessingView;
        // the optimizer reset re-runs the chain in the post-processing view
        EXPECT_EQ(Calls(kChain) > 0, c.postProcessingView);
        EXPECT_FLOAT_EQ(w.m_pRAWDevelopmentWindow->getAlignmentSearchRadiusSlider(), 0.5f);
        EXPECT_TRUE(w.m_pOptionsWindow->m_bApplied);  // the calculation defaults were applied
        EXPECT_EQ(ProgressWindowsMade(), c.postProcessingView ? 1 : 0);
        // The setting lives on the stack of this pass while the window and the dock both point to
        // it, so both pointers are cleared before it goes out of scope.
        w.m_pCurrentPostProcessing = nullptr;
        w.m_pPostProcessingDockWidget->setPostProcessing(nullptr);
        delete w.m_pExposureSeries;
        w.m_pExposureSeries = nullptr;
        // Counts add up over the passes. Without clearing, the chain calls of the first case would
        // still be there when the second expects none.
        DispatchCounts().clear();
        ProgressWindowsMade() = 0;
    }
}

TEST_F(MainWindowFusionTriggers, GeometryRecomputesBothSizesAndRefreshesTheChainInThePostProcessingView)
{
    HDRMainWindow& w = window();
    CExposureSeries* series = MakeSeries(3);
    CPostProcessing setting;
    setting.m_vecOperators.push_back(TestSupport::BrightenOperator());
    w.m_pCurrentPostProcessing = &setting;
    w.updateDockWidgets(3);
    w.geometryClicked();
    EXPECT_GT(Calls(kFusion), 0);
    EXPECT_GT(Calls(kChain), 0);
    // The preview is the second of the two sizes; the command has to leave it computed as well.
    EXPECT_NE(series->m_pPreview, nullptr);
    EXPECT_FALSE(setting.m_bForceUpdate);
    // A null pointer shows that no progress thread is still registered once the command has
    // returned.
    EXPECT_EQ(g_pProgressThread, nullptr);
}

TEST_F(MainWindowFusionTriggers, ActivateExposureComparesWithTheInputsBeforeTheChange)
{
    HDRMainWindow& w = window();
    CExposureSeries* series = MakeSeries(3);
    CExposure* e = series->m_vExposures[0];
    struct SCase
    {
        bool active;
        bool computed;
    };
    // switched off: computed; off again: unchanged; back on: computed
    for (const SCase& c : {SCase{false, true}, SCase{false, false}, SCase{true, true}}) {
        // The second case expects no fusion at all, so the calls of the first must not be left in
        // the counts. The cases work on the same exposure and depend on their order.
        DispatchCounts().clear();
        w.updateDockWidgets(2);
        w.activateExposure(e, c.active);
        EXPECT_EQ(e->m_bActive, c.active);
        EXPECT_EQ(Calls(kFusion) > 0, c.computed) << c.active;
        EXPECT_TRUE(w.m_pExposureSeriesDock->isVisible());
    }
    w.updateDockWidgets(2);
    // A null exposure is accepted, and the series dock is visible afterwards all the same.
    w.activateExposure(nullptr, true);
    EXPECT_TRUE(w.m_pExposureSeriesDock->isVisible());
}

TEST_F(MainWindowFusionTriggers, TheHeatMapSwitchesTheDepthMapGroupAlsoWithoutASeries)
{
    HDRMainWindow& w = window();
    for (const int on : {1, 0}) {
        // The command takes the new state from this flag, so the flag is set first. Going from 1
        // to 0 shows that the group follows in both directions.
        MP_UI_SetShowHeatmap(on);
        w.showHeatmapClicked();
        EXPECT_EQ(w.m_pHDROperatorDock->isDepthMapGroupShown(), on == 1);
    }
    EXPECT_EQ(ProgressWindowsMade(), 0);
    MakeSeries(3);
    MP_UI_SetShowHeatmap(1);
    w.showHeatmapClicked();
    EXPECT_GT(Calls(kFusion), 0);
    EXPECT_EQ(ProgressWindowsMade(), 1);
    // The flag is set through a free function and not on the window, so it is put back for the
    // tests that follow.
    MP_UI_SetShowHeatmap(0);
}

TEST_F(MainWindowFusionTriggers, ToolTipsAreSwallowedWhileTheirOptionIsOff)
{
    HDRMainWindow& w = window();
    QLabel target(QStringLiteral("x"));
    target.setToolTip(QStringLiteral("tip"));
    target.show();
    for (const bool on : {false, true}) {
        w.m_pOptionsWindow->m_pToolTipsCheckBox->setChecked(on);
        // A tip still on screen would make the visibility check below true without this event.
        QToolTip::hideText();
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), target.mapToGlobal(QPoint(2, 2)));
        // The direct call gives the filter's return value. The same event is then sent through the
        // application, where the installed filter decides whether the label gets to show its tip.
        EXPECT_EQ(w.eventFilter(&target, &help), !on);
        QApplication::sendEvent(&target, &help);
        EXPECT_EQ(QToolTip::isVisible(), on);
    }
    QToolTip::hideText();
}

TEST_F(MainWindowFusionTriggers, AWheelOverAPlainComboBoxIsSwallowedButMovesAProgramComboBox)
{
    QComboBox plain;
    GUI::CComboBox own;
    // The cast gives both entries the type QComboBox*, since a braced list in a range-based for
    // needs one common type.
    for (QComboBox* box : {&plain, static_cast<QComboBox*>(&own)}) {
        box->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        box->setCurrentIndex(1);
        box->show();
    }
    for (QComboBox* box : {&plain, static_cast<QComboBox*>(&own)}) {
        // the program's combo box follows the wheel only while it has the focus
        QApplication::setActiveWindow(box);
        box->setFocus();
        ASSERT_TRUE(box->hasFocus());
        // A delta of -120 is one notch downwards. Starting at index 1 of three entries, the
        // program's box moves to 2, while the plain box stays at 1 because the filter swallows the
        // event.
        QWheelEvent wheel(QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        testing::internal::CaptureStdout();
        QApplication::sendEvent(box, &wheel);
        const std::string out = testing::internal::GetCapturedStdout();
        const bool caught = out.find("HDRMainWindow::eventFilter() -> Wheel event of a 'QComboBox' caught.") !=
                            std::string::npos;
        EXPECT_EQ(caught, box == &plain);
        EXPECT_EQ(box->currentIndex(), box == &plain ? 1 : 2);
    }
}

} // namespace
