// Fusion trigger slots: a change of one fusion input (an exposure's flags,
// weight or exposure value, the operator, the geometry, the heat map, a
// single alignment pass, the options, a reset, a RAW adjustment) recomputed
// or redrawn by the calculation rules; and the application-wide event filter.

#include "gui/shell/hdr_mainwindow.h"
#include "gui/shell/hdr_mainwindow_calc.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/app_state.h"
#include "foundation/progress.h"
#include "foundation/screen.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/docks/hdr_view_docks.h"
#include "gui/raw/hdr_raw_development_window.h"
#include "model/raw_module_data.h"
#include "gui/tools/tool_windows.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/windows/hdr_options_window.h"
#include "model/exposure_series.h"
#include "model/postprocessing.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>

#include <iostream>
#include <optional>

namespace {

// A null action counts as unchecked, so callers can test menu actions without guarding against
// ones that were not created.
bool Checked(const QAction* action)
{
    return action && action->isChecked();
}

} // namespace

// Not simply the opposite of inExposureView(): with no current post-processing object both are
// false, and callers then skip refreshPostProcessing().
bool HDRMainWindow::inPostProcessingView() const
{
    return !inExposureView() && m_pCurrentPostProcessing;
}

// The series is dereferenced unchecked, so callers must test m_pExposureSeries first. The progress
// object lives until the return expression has been evaluated and therefore spans the whole
// calculation. Callers redraw only on a true result.
bool HDRMainWindow::computeWithProgress(bool forced)
{
    const HDRProgressThread progress(1, getProgressDelay());
    return m_pExposureSeries->CalcHDR(forced, true);
}

void HDRMainWindow::connectCalculationTriggers()
{
    // The exposure dock's boxes connect themselves to the image slots.
    if (m_pHDROperatorDock) {
        connect(m_pHDROperatorDock, &HDROperatorDockWidget::operatorUpdated, this, &HDRMainWindow::operatorUpdated);
        connect(m_pHDROperatorDock, &HDROperatorDockWidget::operatorUpdatedForced, this,
                &HDRMainWindow::operatorUpdatedForced);
    }
    // The presets dock connects its two updatePostProcessing signals itself.
}

// ---- Fusion inputs ----------------------------------------------------------------------

void HDRMainWindow::activateExposure(CExposure* exposure, bool active)
{
    if (exposure && m_pExposureSeries) {
        // The state is saved before the flag is written, so that it still describes the old
        // selection. If realTimeOrMarkChanged() returns false, the short circuit skips calculation
        // and redraw, but the new flag stays in the exposure.
        m_pExposureSeries->SaveCalcState();
        exposure->m_bActive = active;
        if (realTimeOrMarkChanged() && computeWithProgress(false))
            updateExposureDisplay(false, true, false);
    }
    // Runs even without an exposure or a series, so the docks are refreshed on every call.
    updateDockWidgets(1);
}

void HDRMainWindow::globalWeightChanged(CExposure* exposure, float weight)
{
    if (exposure) {
        // Tests the old weight and must therefore stay ahead of the assignment below. An exposure
        // whose weight was still -1 leaves the preset selection untouched.
        if (exposure->m_fGlobalWeight != -1.0f && m_pExposureSeriesDock)
            m_pExposureSeriesDock->ResetPresetToIndex(0);
        if (m_pExposureSeries) {
            // Save, write, compare: HasCalcStateChanged() needs the state from before the new
            // weight. If it reports no change, realTimeOrMarkChanged() is not called either.
            m_pExposureSeries->SaveCalcState();
            exposure->m_fGlobalWeight = weight;
            if (m_pExposureSeries->HasCalcStateChanged(false) && realTimeOrMarkChanged() &&
                computeWithProgress(false))
                updateExposureDisplay(true, true, true);
        }
    }
    updateDockWidgets(1);
}

// Handles two kinds of exposure. A synthetic one is regenerated from the master with the new
// value; another one just takes the value, and if it is the master itself, the synthetic exposures
// are updated because they depend on it. An unchanged value only refreshes the docks.
void HDRMainWindow::synExposureValueChanged(CExposure* exposure, float value)
{
    CExposureSeries* const series = m_pExposureSeries;
    if (exposure && series && value != exposure->m_fExposureValue) {
        series->SaveCalcState();
        // Read once, so that calculation, redraw and preview notice below all follow the same
        // mode.
        const bool realTime = g_Options.m_bRealTimeMode;
        bool computed = false;
        {
            // Covers the regeneration as well as the fusion, which is why CalcHDR() is called
            // directly instead of through computeWithProgress(). The block ends the progress
            // before the redraw.
            const HDRProgressThread progress(1, getProgressDelay());
            if (exposure->m_bSynthetic) {
                exposure->Regenerate(series->m_pMaster, value);
            } else {
                exposure->SetExposureValue(value);
                if (exposure == series->m_pMaster)
                    series->UpdateSyntheticExposures();
            }
            if (realTime)
                computed = series->CalcHDR(false, true);
        }
        // In real-time mode a failed calculation leaves the display as it is. Otherwise computed
        // stays false, yet the redraw still happens because the exposure itself has changed.
        if (computed || !realTime)
            updateExposureDisplay(true, true, true);
        if (m_pShownExposure)
            updateHistogram();
        // No fusion ran here in this mode, so the preview is notified directly.
        if (!realTime && m_pImagePreview)
            m_pImagePreview->calculationFinished(true);
    }
    updateDockWidgets(1);
}

void HDRMainWindow::operatorUpdated()
{
    if (m_pExposureSeries) {
        m_pExposureSeries->SaveCalcState();
        // Placed between saving and comparing, so that changes made by the preparation count as
        // well.
        prepareExposureSeries();
        if (m_pExposureSeries->HasCalcStateChanged(false) && realTimeOrMarkChanged() && computeWithProgress(false))
            updateExposureDisplay(!m_bShowExposureColour, true, true);
    }
    updateDockWidgets(2);
}

// Differs from operatorUpdated() in two ways: it does not ask whether the state changed, and it
// passes forced = true to the calculation. realTimeOrMarkChanged() can still hold the calculation
// back.
void HDRMainWindow::operatorUpdatedForced()
{
    if (m_pExposureSeries) {
        m_pExposureSeries->SaveCalcState();
        prepareExposureSeries();
        if (realTimeOrMarkChanged() && computeWithProgress(true))
            updateExposureDisplay(!m_bShowExposureColour, true, true);
    }
    updateDockWidgets(2);
}

// ---- Geometry, heat map and limits ------------------------------------------------------

void HDRMainWindow::geometryClicked()
{
    if (!m_pExposureSeries)
        return;
    if (m_pCropWindow)
        m_pCropWindow->Reset(true, false);
    {
        // The inner block closes the progress before the display is updated.
        const HDRProgressThread progress(1, getProgressDelay());
        clearAndCompute(true, false);
    }
    updateExposureDisplay(true, inExposureView(), true);
    // Comes after the recalculation, so that post-processing starts from the new fusion result.
    if (inPostProcessingView())
        refreshPostProcessing();
}

void HDRMainWindow::showHeatmapClicked()
{
    // Done before the series test, so the group follows the setting even with no images loaded.
    // Any value other than 1 hides it.
    if (m_pHDROperatorDock)
        m_pHDROperatorDock->showDepthMapGroup(MP_GetShowHeatmap() == 1);
    if (!m_pExposureSeries)
        return;
    // Half the usual delay: 500 becomes 250. The detour through unsigned matters for negative
    // values: with 32-bit integers, -1 turns into 4294967295 and then 2147483647, not 0. This
    // progress also spans the redraw, as it lives to the end of the function.
    const HDRProgressThread progress(1, int(unsigned(getProgressDelay()) / 2u));
    clearAndCompute(false, true);
    updateExposureDisplay(true, inExposureView() || Checked(showFullscreenAct), true);
}

void HDRMainWindow::showLimitsClicked()
{
    // Only the display changes here; nothing is recalculated, hence no progress object.
    if (!m_pExposureSeries)
        return;
    updateExposureDisplay(true, inExposureView(), false);
    if (inPostProcessingView())
        refreshPostProcessing();
}

// ---- Single alignment passes ----------------------------------------------------------------

void HDRMainWindow::alignScrollClicked()
{
    alignSinglePass(0);
}

void HDRMainWindow::alignRotateClicked()
{
    alignSinglePass(1);
}

void HDRMainWindow::alignZoomClicked()
{
    alignSinglePass(2);
}

void HDRMainWindow::alignDetailClicked()
{
    alignSinglePass(3);
}

// pass: 0 shift, 1 rotation, 2 zoom, 3 detail.
void HDRMainWindow::alignSinglePass(int pass)
{
    // Both tables are indexed by pass and must keep the same order: pass 2 gives
    // "0442_SingleAlignZoom" here and "m_iAlignZoomClicked" below.
    static const char* const c_Events[4] = {"0440_SingleAlignScroll", "0441_SingleAlignRotate",
                                            "0442_SingleAlignZoom", "0443_SingleAlignDetail"};
    static const char* const c_Counters[4] = {"m_iAlignScrollClicked", "m_iAlignRotateClicked",
                                              "m_iAlignZoomClicked", "m_iAlignDetailClicked"};
    // Alignment may crop the image: refused in filter-plug-in mode.
    if (isFilterPluginMode()) {
        // Checked ahead of everything else, so the notice appears even without a series, and a
        // refused click is not counted.
        showFilterPluginRestriction(0);
        return;
    }
    // The range test protects the table lookups below.
    if (!m_pExposureSeries || !m_pRAWDevelopmentWindow || pass < 0 || pass > 3)
        return;
    onUsageEvent(QString::fromLatin1(c_Events[pass]));
    // Preview calculation is stopped before Align() and the recalculation change the series.
    if (Checked(postProcessingAct) && m_pPresetsDockWidget)
        m_pPresetsDockWidget->stopPreviewCalculation();
    if (m_pCropWindow)
        m_pCropWindow->Reset(true, false);
    countStatistic(QString::fromLatin1(c_Counters[pass]), 1);
    {
        const HDRProgressThread progress(2, 0);
        SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Bildausrichtung"));
        const HDRRAWDevelopmentWindow* raw = m_pRAWDevelopmentWindow.get();
        const float radius = AlignSliderValue(raw->getAlignmentSearchRadiusSlider());
        const float accuracy = AlignSliderValue(raw->getAlignmentAccuracySlider());
        // Exactly one of the four pass flags is true; pass 1 yields false, true, false, false. The
        // recalculation that follows stays within the same progress.
        m_pExposureSeries->Align(1, pass == 0, pass == 1, pass == 2, pass == 3, false, radius, accuracy, false,
                                 raw->getAlignmentReduceArtifacts(), false, nullptr, false);
        clearAndCompute(true, false);
    }
    updateExposureDisplay(true, inExposureView(), true);
    if (inPostProcessingView())
        refreshPostProcessing();
}

// ---- Options, resets and RAW adjustment -------------------------------------------------------

void HDRMainWindow::rawDevelopmentActionClicked()
{
    onUsageEvent(QStringLiteral("0209_ImagePreparation"));
    rawDevelopment();
}

void HDRMainWindow::rawDevelopment()
{
    if (!m_pRAWDevelopmentWindow)
        return;
    // Blocks until the dialog closes. The confirmation is only logged here, not acted upon.
    m_pRAWDevelopmentWindow->exec();
    if (MP_GetDebugOutput())
        std::cout << "rawDevelopment: " << m_pRAWDevelopmentWindow->isContinueConfirmed() << std::endl;
}

void HDRMainWindow::properties()
{
    countStatistic(QStringLiteral("m_iOptionsOpened"), 1);
    onUsageEvent(QStringLiteral("0501_Settings"));
    if (m_pExposureSeries && Checked(postProcessingAct) && m_pPresetsDockWidget)
        m_pPresetsDockWidget->stopPreviewCalculation();
    if (!m_pOptionsWindow)
        return;
    m_pOptionsWindow->exec();
    // Closing the options without applying them skips the recalculation, but the presets are still
    // refreshed at the end, since their previews were stopped above.
    if (m_pExposureSeries && m_pOptionsWindow->m_bApplied) {
        checkUndoStorage(false);
        {
            const HDRProgressThread progress(1, getProgressDelay());
            clearAndCompute(false, true);
        }
        if (inExposureView()) {
            updateExposureDisplay(true, true, false);
            if (MP_GetLivePreviewMode() == 0)
                updateDockWidgets(2);
        } else {
            forcedPostProcessingRun();
            if (m_pImagePreview)
                m_pImagePreview->calculationFinished(false);
        }
    }
    if (m_pExposureSeries && Checked(postProcessingAct) && m_pPresetsDockWidget)
        m_pPresetsDockWidget->refreshPresetPreviews(true);
}

void HDRMainWindow::resetGfxCalcSettings()
{
    // The question depends on this check box; without an options window the reset proceeds
    // unasked.
    if (m_pOptionsWindow && m_pOptionsWindow->m_pAutoSafeBoxCheckBox->isChecked()) {
        HDRMessageBox box(this, QMessageBox::Question, tr("Berechnungseinstellungen zurücksetzen"),
                          tr("Sollen alle Berechnungseinstellungen auf Standardwerte zurückgesetzt werden?"),
                          tr("Ja"), tr("Nein"));
        box.setStyleSheet(GUI::IsLargeScreen() ? QStringLiteral("QPushButton{min-width:110px; min-height: 30px}")
                                               : QStringLiteral("QPushButton{min-width:80px; min-height: 20px}"));
        box.exec();
        // Any answer but yes leaves before a setting has been touched.
        if (!box.isYesClicked())
            return;
    }
    onUsageEvent(QStringLiteral("0504_ResetCalcSettings"));
    if (Checked(postProcessingAct) && m_pPresetsDockWidget)
        m_pPresetsDockWidget->stopPreviewCalculation();
    if (m_pRAWDevelopmentWindow)
        m_pRAWDevelopmentWindow->resetCalcSettings();
    if (m_pPostProcessingDockWidget)
        m_pPostProcessingDockWidget->resetOptimizerTrends();
    if (m_pOptionsWindow)
        m_pOptionsWindow->setDefaultsAndApply(false, false, true, false, false);
    // With post-processing active, only the preset previews are refreshed; the direct
    // recalculation below is reserved for the other case.
    if (Checked(postProcessingAct)) {
        if (m_pPresetsDockWidget)
            m_pPresetsDockWidget->refreshPresetPreviews(true);
        return;
    }
    if (m_pExposureSeries) {
        clearAndCompute(false, true);
        updateExposureDisplay(true, true, false);
    }
}

void HDRMainWindow::applyRawModuleData(const SRawModuleValueBlock* values)
{
    if (!m_pExposureSeries || !values)
        return;
    {
        const HDRProgressThread progress(1, 0);
        // Step 22 has to be planned before its progress is set, and the same number is used for
        // start and end.
        PlanProgressStep(22);
        SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "RAW-Entwicklung"));
        SetProgressOfStep(22, 0.0f);
        SRawModuleData record;
        // Assigning through a base reference copies just the value block into the record; its
        // other members stay as constructed. A cast by value would fill a temporary instead.
        static_cast<SRawModuleValueBlock&>(record) = *values;
        m_pExposureSeries->CalcRAWAdjust(record);
        SetProgressOfStep(22, 1.0f);
    }
    // Called after the RAW progress has ended, because it opens its own. It also resets the crop
    // and redraws.
    geometryClicked();
}

// ---- Event filter ---------------------------------------------------------------------------

bool HDRMainWindow::eventFilter(QObject* object, QEvent* event)
{
    // Comes first, so a refused event reaches none of the cases below.
    if (refuseDuringWork(object, event))
        return true;
    switch (event->type()) {
    case QEvent::ToolTip:
        // Returning true swallows the event, so tooltips are also suppressed while no options
        // window exists.
        if (!m_pOptionsWindow || !m_pOptionsWindow->m_pToolTipsCheckBox->isChecked())
            return true;
        break;
    case QEvent::Wheel:
        // Keeps scrolling over a plain QComboBox from changing its selection. GUI::CComboBox is
        // exempt and receives the event normally.
        if (qobject_cast<QComboBox*>(object) && !qobject_cast<GUI::CComboBox*>(object)) {
            std::cout << "HDRMainWindow::eventFilter() -> Wheel event of a 'QComboBox' caught." << std::endl;
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && Checked(showFullscreenAct)) {
            // setChecked() emits toggled() but not triggered(), so the slot is called explicitly,
            // after the action already shows the new state. Escape outside fullscreen goes on to
            // the base class.
            showFullscreenAct->setChecked(false);
            showFullscreenClicked();
            return true;
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(object, event);
}
