// A new project: the tool windows closed, unsaved work offered for saving,
// the series deleted and every dock, tool window and engine buffer that holds
// project state put back; and the window's close handling.

#include "gui/shell/hdr_mainwindow.h"

#include "foundation/screen.h"

#include "engine/editing/mp_auto_adapt.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_shapes.h"
#include "engine/runtime/mp_tasks.h"
#include "foundation/app_state.h"
#include "foundation/progress.h"
#include "gui/docks/hdr_exif_dock.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_infodock.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/shell/hdr_mainwindow_calc.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/docks/hdr_view_docks.h"
#include "gui/raw/raw_module.h"
#include "gui/raw/raw_windows.h"
#include "gui/tools/geometry/geometry_painter.h"
#include "gui/tools/sequence/sequence_player.h"
#include "gui/tools/srcompare/sr_compare_window.h"
#include "gui/tools/tool_windows.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"
#include "gui/windows/hdr_welcome_window.h"
#include "gui/widgets/gui_dialog.h"
#include "gui/widgets/gui_support.h"
#include "gui/windows/hdr_options_window.h"
#include "gui/windows/batch_windows.h"
#include "gui/windows/hdr_about_window.h"
#include "gui/windows/hdr_shortcut_window.h"
#include "gui/windows/hdr_tmstyle_window.h"
#include "model/exposure_series.h"
#include "model/postprocessing.h"
#include "model/shared_services.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>
#include <utility>


namespace {

// Takes the main window back to a state without a project and decides whether it may close.
// resetProject works in a fixed order: tool windows are closed, the save question is asked, and
// the series is deleted or set aside after that, so a cancel returns with the series still held.
// lockedResetProject wraps it in the compare dock's update lock, and both newProject and
// resetProjectForLoad go through that wrapper. For a load, the old series can wait in
// m_SeriesBeforeLoad until endSeriesReplacement deletes it or puts it back. closeEvent asks the
// same question without running the reset.
const char* const c_szDashes = "--------------------------------------------------";

// Rejects a dialog that is shown.
void RejectIfVisible(QDialog* dialog)
{
    if (dialog && dialog->isVisible())
        dialog->reject();
}

// The controlled close of the widget library's dialogs; a plain dialog is
// rejected when shown.
void CloseControlled(QDialog* dialog)
{
    // The cast gives null for a null dialog as well, so that case ends in RejectIfVisible, which
    // tests the pointer.
    if (auto* controlled = dynamic_cast<GUI::CDialog*>(dialog))
        controlled->CloseControlled();
    else
        RejectIfVisible(dialog);
}

// Switches a mode off through its own action, so the connected slot does the leaving. An unchecked
// action is left alone, because triggering it would switch the mode on.
void TriggerIfChecked(QAction* action)
{
    if (action && action->isChecked())
        action->activate(QAction::Trigger);
}

// The timing lines of the reset while the engine's debug output is on.
class CResetLog
{
public:
    // The debug setting is read once, so a reset is logged completely or not at all. The stamp is
    // taken after the heading is printed and keeps that output out of the first timing.
    CResetLog()
        : m_bOn(MP_GetDebugOutput() != 0)
    {
        if (m_bOn)
            std::printf("%s\n----------------- newProject() -------------------\n%s\n", c_szDashes, c_szDashes);
        m_dStamp = MP_GetTimestamp();
    }
    // Prints the time since the previous step, or since construction for the first one, so the
    // name belongs to the work done just before the call. With steps ending 5 ms and 12 ms after
    // the start, the lines show about 5 and 7, not 5 and 12.
    void step(const char* name)
    {
        if (m_bOn)
            std::printf(" %11.4f ms - %s \r\n", MP_GetElapsedMs(m_dStamp), name);
        m_dStamp = MP_GetTimestamp();
    }
    void end()
    {
        if (m_bOn)
            std::printf("%s\n", c_szDashes);
        std::fflush(stdout);
    }

private:
    bool m_bOn;
    double m_dStamp = 0.0;
};

} // namespace

// The action is a child of the window, which deletes it. The slot takes no argument and its bool
// result is dropped by the signal, so a slot that reports failure has to tell the user itself.
QAction* HDRMainWindow::makeAction(const char* icon, const QString& text, bool (HDRMainWindow::*slot)())
{
    auto* action = new QAction(GUI::ThemeIcon(QString::fromLatin1(icon)), text, this);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

// Returns 1 when the project was saved, 0 when the caller may go on without saving, and -1 when it
// must stop. Callers test for -1, so a new outcome that should block them has to use that value.
int HDRMainWindow::askToSaveProject()
{
    // Asked even with the safety questions off: "Nein" would discard work.
    if (m_bExampleProject)
        return 0;
    QMessageBox box;
    QPushButton* yes = box.addButton(tr("Ja"), QMessageBox::ActionRole);
    QPushButton* no = box.addButton(tr("Nein"), QMessageBox::ActionRole);
    QPushButton* cancel = box.addButton(tr("Abbrechen"), QMessageBox::ActionRole);
    setRedButtonStyle(cancel);
    // Esc and the close button count as "Abbrechen": closing the box never
    // discards the work.
    box.setEscapeButton(cancel);
    box.setIcon(QMessageBox::Question);
    box.setText(tr("Warnung"));
    box.setInformativeText(tr("Projekt nicht gespeichert. Speichern?"));
    const bool large = GUI::IsLargeScreen();
    QString sheet = QStringLiteral(
        "QLabel { color: #STYLE_TEXTCOLOR; } QMessageBox { background-color: #STYLE_BACKGROUND; } QPushButton { "
        "min-width:85px; min-height: 20px;  background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
        "#STYLE_BACKGROUND+3, stop: 1 #STYLE_BACKGROUND+2); border: 1px solid qlineargradient(x1: 0, y1: 0, x2: 0, "
        "y2: 1, stop: 0 #STYLE_BORDERCOLOR+1, stop: 1 #STYLE_BORDERCOLOR+3); border-radius: STYLE_BORDERRADIUS-1; "
        "color: #STYLE_TEXTCOLOR+1; } QPushButton:hover { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: "
        "1, stop: 0 #STYLE_MAINCOLOR-2, stop: 1 #STYLE_MAINCOLOR-2); border-radius: STYLE_BORDERRADIUS-1; border: "
        "1px solid #STYLE_MAINCOLOR+3; }");
    // The search text must match the sheet above character for character; otherwise nothing is
    // replaced and the buttons keep their small size. It runs before the STYLE_ names are
    // resolved.
    if (large)
        sheet.replace(QStringLiteral("min-width:85px; min-height: 20px;"),
                      QStringLiteral("min-width:115px; min-height: 30px;"));
    box.setStyleSheet(resolveStyleSheet(sheet, 0));
    box.exec();
    // The three buttons are custom ones, so the answer is taken from the clicked button and not
    // from the result of exec().
    QAbstractButton* const clicked = box.clickedButton();
    if (clicked == no)
        return 0;
    // "Ja" counts only when the project was written; a cancelled save-as or
    // a failed write keeps the work.
    if (clicked == yes)
        return saveProject() ? 1 : -1;
    // Reached for "Abbrechen" and also when no button was clicked at all, so an unanswered
    // question stops the caller.
    return -1;
}

// Runs before the save question, so these windows are closed even if the user then cancels the
// reset. Windows that were never created are null and skipped.
void HDRMainWindow::closeToolWindows()
{
    for (QDialog* dialog : std::initializer_list<QDialog*>{ m_pAboutWindow, m_pShortcutWindow, m_pRawformatWindow,
                                                             m_pTMStyleWindow, m_pGrainDefaultWindow,
                                                             m_pGradientWindow, m_pHistoryView })
        RejectIfVisible(dialog);
    // These two are handled as plain widgets, which have no reject(), so they are closed instead.
    for (QWidget* window : std::initializer_list<QWidget*>{ m_pPresetCombineWindow, m_pOptionsWindow })
        if (window && window->isVisible())
            window->close();
    if (m_pAlgorithmBrowser && m_pAlgorithmBrowser->isVisible())
        m_pAlgorithmBrowser->abort();
    // Unlike the first group, these are passed on even when hidden: a GUI::CDialog gets its
    // controlled close regardless of visibility, and just the plain dialogs are checked for being
    // shown.
    for (QDialog* dialog : std::initializer_list<QDialog*>{ m_pRawModule, m_pSequencePlayer, m_pSRCompareWindow,
                                                             m_pSelectivePainter })
        if (dialog)
            CloseControlled(dialog);
    if (m_pCropWindow)
        m_pCropWindow->CloseAll();
    for (QDialog* dialog : std::initializer_list<QDialog*>{ m_pStencilPainter, m_pGeometryPainter })
        if (dialog)
            CloseControlled(dialog);
    TriggerIfChecked(showFullscreenAct);
}

// Returns false in one case, when the save question is answered with cancel. True means the caller
// may go on, which includes the case where there was no series to reset.
bool HDRMainWindow::resetProject()
{
    CResetLog log;
    closeToolWindows();
    log.step("CloseControlled()");
    // Without a series there is nothing to save or delete, so the question and all dock resets
    // below are skipped and the docks stay as they are.
    if (!m_pExposureSeries) {
        log.end();
        return true;
    }

    m_bVideoIsLoaded = false;
    m_strVideoFilePath.clear();
    MP_UI_SetVideoFrameNumber(0);
    if (m_pOptionsWindow)
        m_pOptionsWindow->applyLuminanceWeights();
    MP_UI_SetExposureEditMode(0);
    TriggerIfChecked(editWeightMapsAct);
    log.step("endPaintMode()");
    if (m_pHDROperatorDock)
        m_pHDROperatorDock->SetDeGhostValuesFromRAWDevelopment();
    log.step("SetDeGhostValuesFromRAWDevelopment()");

    // The conditions are tested from left to right, so the box appears only if asking is switched
    // on and the save action is enabled, which is how this window marks unsaved work. Both 1
    // (saved) and 0 (discard) continue.
    if (MP_GetAskToSave() != 0 && saveProjectAct && saveProjectAct->isEnabled() && askToSaveProject() == -1) {
        log.end();
        return false;
    }

    // The preview calculation is stopped before the default setting is emptied and the series goes
    // away further down.
    if (postProcessingAct && postProcessingAct->isChecked() && m_pPresetsDockWidget)
        m_pPresetsDockWidget->stopPreviewCalculation();
    m_bExampleProject = false;
    m_strPluginSourcePath.clear();
    m_strPluginExportImage.clear();
    m_strPluginType.clear();
    m_strPluginImportPath.clear();
    m_strPluginExportPath.clear();
    setImportApplication(QStringLiteral("none"), QString());

    // Read once and used at three places below: the fusion profile here, the operator dock's
    // preset and the exposure dock's preset. Without an options window it is false and the user's
    // fusion choices survive the new project.
    const bool resetFusion = m_pOptionsWindow && m_pOptionsWindow->m_pResetHDRAlgorithmCheckBox->isChecked();
    if (resetFusion) {
        if (m_pHDROperatorDock) {
            m_pHDROperatorDock->resetWeightedBlackWhitePoint();
            m_pHDROperatorDock->resetFusionProfile();
        }
        if (m_pPostProcessingDockWidget)
            m_pPostProcessingDockWidget->resetFusionProfileComboBox();
    }
    if (HDRPostProcessingDockWidget* const dock = m_pPostProcessingDockWidget) {
        if (m_pOptionsWindow && m_pOptionsWindow->m_pResetGrainEngineCheckBox->isChecked()) {
            dock->resetGrainQuality();
            dock->resetGrainColorSpace();
            dock->resetAnalogGrain();
            dock->resetFractalGrain();
        }
        // Called whether or not the grain values were reset, so the controls are refreshed in both
        // cases.
        dock->updateGrainControls();
        if (m_pOptionsWindow && m_pOptionsWindow->m_pResetVirtualDetailCheckBox->isChecked())
            dock->resetVirtualDetail();
    }
    log.step("Reset Areas");
    m_bFitToScreenPending = true;
    log.step("FreeAllTextures()");
    if (m_pPresetsDockWidget)
        m_pPresetsDockWidget->clearSearchFilter();
    if (m_pExposureSeriesDock) {
        m_pExposureSeriesDock->ClearAllSelectedExposureDockStates(m_pExposureSeries);
        m_pExposureSeriesDock->clearWeightColors();
    }
    log.step("ClearAllSelectedExposureDockStates()");
    // Cleared before the series is deleted, so neither pointer can be left naming an object that
    // went with it.
    m_pShownExposure = nullptr;
    m_pCurrentPostProcessing = nullptr;
    // A new project starts from an empty default setting.
    if (CPostProcessing* setting = DefaultPostProcessing(*this, false)) {
        // The dock lets go of the setting before its operators are cleared, so it does not go on
        // showing operators that are no longer there.
        if (m_pPostProcessingDockWidget && m_pPostProcessingDockWidget->postProcessing() == setting)
            m_pPostProcessingDockWidget->setPostProcessing(nullptr);
        setting->m_vecOperators.clear();
    }
    // The series is set aside only while resetProjectForLoad has the flag raised and the slot is
    // empty. If one already waits there, the current series is deleted, so the waiting one is
    // neither overwritten nor leaked.
    if (m_bKeepSeriesOnReset && m_pExposureSeries && !m_SeriesBeforeLoad.pSeries) {
        // Aside, as if deleted: nothing reaches it through the engine's pointer.
        m_SeriesBeforeLoad.pSeries = m_pExposureSeries;
        g_pExposureSeries = nullptr;
    } else {
        delete m_pExposureSeries;
    }
    // Needed in both branches: the series is now either deleted or owned by m_SeriesBeforeLoad.
    m_pExposureSeries = nullptr;
    log.step("SAFE_DELETE(m_pExposureSeries)");
    editExposureLatitude();
    log.step("editExposureLatitude()");
    hideAllSubWindows();
    log.step("hideAllSubWindows()");
    MP_ClearBuffer();
    log.step("MP_ClearBuffer()");
    MP_ClearAutoAdaptBuffer();
    log.step("MP_ClearAutoAdaptBuffer()");
    MP_free_TMcalcColmap();
    log.step("MP_free_TMcalcColmap()");
    CAppState::Instance()->Initialize();
    if (m_pImagePreview)
        m_pImagePreview->resetControls();
    if (frameColorAct)
        frameColorAct->setEnabled(false);
    log.step("g_Options.init()");
    if (m_pPresetsDockWidget)
        m_pPresetsDockWidget->ResetAllPresets();
    log.step("ResetAllPresets()");
    if (m_pPresetsDockWidget)
        m_pPresetsDockWidget->ClearAllPreviews();
    log.step("ClearAllPreviews()");
    if (HDRPostProcessingDockWidget* const dock = m_pPostProcessingDockWidget) {
        dock->resetFilterList();
        dock->resetRadarValues();
        dock->resetRadarPicture();
        dock->resetSelectivePainterButtons();
        dock->resetStencilView();
        dock->resetPointOfInterest();
        dock->resetFocusPeaking();
    }
    log.step("ResetRadar, POI, SelectivePainter");
    if (resetFusion && m_pHDROperatorDock)
        m_pHDROperatorDock->ResetPreset();
    log.step("m_pHDROperatorDock->ResetPreset()");
    if (m_pHDROperatorDock) {
        m_pHDROperatorDock->showDepthMapGroup(false);
        m_pHDROperatorDock->resetDepthMapControls();
    }
    if (resetFusion && m_pExposureSeriesDock)
        m_pExposureSeriesDock->ResetPresetToIndex(1);
    log.step("Reset DepthMap");
    if (m_pExifDock)
        m_pExifDock->resetSections();
    if (m_pPanoramaView)
        m_pPanoramaView->resetClicked();
    if (m_pCropWindow)
        m_pCropWindow->Reset(true, false);
    if (m_pCompareDock)
        m_pCompareDock->Reset();
    if (m_pTimelineDock)
        m_pTimelineDock->clearEntries();
    if (m_pStencilPainter)
        m_pStencilPainter->Reset();
    if (m_pSequencePlayer)
        m_pSequencePlayer->Reset();
    if (m_pSelectivePainter)
        m_pSelectivePainter->Clear();
    if (m_pColorModule)
        m_pColorModule->Clear();
    if (m_pRawModule)
        m_pRawModule->Clear();
    if (m_pSRCompareWindow)
        m_pSRCompareWindow->Reset();
    log.step("Reset SubWindows");
    // An enabled save action counts as unsaved work in this reset, in resetProjectForLoad and in
    // closeEvent. Left enabled here, the next new project or close would ask about a project that
    // is gone.
    for (QAction* action : { saveProjectAct, saveProjectAsAct })
        if (action)
            action->setEnabled(false);
    m_strProjectPath.clear();
    syncTimelineAction();
    setUndoLevel(-1);
    m_iChangeCounter = 0;
    for (QAction* action : { setUndoAct, getUndoAct, timelineWindowAct })
        if (action)
            action->setEnabled(false);
    rebuildToolBar(false);
    updateDockWidgets(0);
    log.step("updateDockWidgets(eNONE)");
    if (m_pInfoDockWidget) {
        m_pInfoDockWidget->setSizeLocked(false);
        m_pInfoDockWidget->hide();
        m_pInfoDockWidget->setInfoText(m_strStartPageText);
    }
    if (showInfoAct)
        showInfoAct->setEnabled(false);
    // The start dock takes over from the info dock hidden above; both get the start page text.
    if (m_pInfoDockWidgetStart) {
        m_pInfoDockWidgetStart->setInfoText(m_strStartPageText);
        m_pInfoDockWidgetStart->show();
    }
    refreshWindowTitle();
    log.end();
    return true;
}

// The lock is lifted after a cancelled reset too, because the result is held back until the dock
// is released.
bool HDRMainWindow::lockedResetProject()
{
    if (m_pCompareDock)
        m_pCompareDock->SetUpdateLocked(true, false);
    const bool reset = resetProject();
    if (m_pCompareDock)
        m_pCompareDock->SetUpdateLocked(false, false);
    return reset;
}

bool HDRMainWindow::resetProjectForLoad()
{
    // Only work the end would keep is kept aside; the rest goes as before.
    const bool unsaved = !isFilterPluginMode() && saveProjectAct != nullptr && saveProjectAct->isEnabled() &&
                         !m_bExampleProject && m_pExposureSeries != nullptr && !m_SeriesBeforeLoad.pSeries;
    // The snapshot has to be taken before the reset, which clears the project path and disables
    // both save actions. If the user cancels the reset, no series was set aside and the snapshot
    // is dropped.
    SSeriesBeforeLoad before;
    if (unsaved) {
        before.strProjectPath = m_strProjectPath;
        before.fScaling = MP_GetPreviewScalingFactor();
        before.fMegapixels = MP_GetPreviewMegapixels();
        before.bSaveEnabled = saveProjectAct->isEnabled();
        before.bSaveAsEnabled = saveProjectAsAct != nullptr && saveProjectAsAct->isEnabled();
    }
    // Raised for this one call, so an ordinary new project deletes its series.
    m_bKeepSeriesOnReset = unsaved;
    const bool reset = lockedResetProject();
    m_bKeepSeriesOnReset = false;
    if (m_SeriesBeforeLoad.pSeries) {
        before.pSeries = m_SeriesBeforeLoad.pSeries;
        m_SeriesBeforeLoad = before;
    }
    return reset;
}

void HDRMainWindow::endSeriesReplacement(bool cancelled)
{
    // The slot is emptied before anything else happens. A second call then finds no series and
    // returns, and a later load can set one aside again.
    const SSeriesBeforeLoad before = std::exchange(m_SeriesBeforeLoad, SSeriesBeforeLoad());
    if (!before.pSeries)
        return;
    // The load went through, so the old series is deleted. The engine's pointer is set again after
    // the delete, so it names the new series whatever the delete did to it.
    if (!cancelled) {
        delete before.pSeries;
        g_pExposureSeries = m_pExposureSeries;
        return;
    }
    // A cancelled load may leave a partly loaded series. The two pointers are cleared first, as in
    // resetProject, and then it makes room for the old one.
    if (m_pExposureSeries) {
        m_pShownExposure = nullptr;
        m_pCurrentPostProcessing = nullptr;
        delete m_pExposureSeries;
    }
    m_pExposureSeries = before.pSeries;
    g_pExposureSeries = m_pExposureSeries;
    MP_UI_SetPreviewMegapixels(before.fMegapixels);
    MP_UI_SetPreviewScalingFactor(before.fScaling);
    m_strProjectPath = before.strProjectPath;
    // The reset switched these actions off; with their former state back, the returned work counts
    // as unsaved again.
    if (saveProjectAct)
        saveProjectAct->setEnabled(before.bSaveEnabled);
    if (saveProjectAsAct)
        saveProjectAsAct->setEnabled(before.bSaveAsEnabled);
    GUI::LogLine(QStringLiteral("Load cancelled: the series held before it is back (%1 images)")
                .arg(m_pExposureSeries->m_vExposures.size()));
    refreshWindowTitle();
    // Skipped while the program ends on a signal: the series is back for saving, but the window is
    // not set up for it.
    if (m_iEndSignal == 0)
        setupAfterLoad(false, false, false);
}

bool HDRMainWindow::newProject()
{
    return lockedResetProject();
}

// Returns false in filter plugin mode and when the save question was cancelled; the welcome page
// is then not shown.
bool HDRMainWindow::newProjectFromAction()
{
    if (isFilterPluginMode()) {
        showFilterPluginRestriction(1);
        return false;
    }
    if (!newProject())
        return false;
    // The start page: the picture in the start dock and the welcome page beside it.
    if (m_pWelcomeWindow != nullptr) {
        m_bWelcomeShown = true;
        // Set before show(), because Qt does not apply a changed modality to a window that is
        // already visible.
        m_pWelcomeWindow->setWindowModality(Qt::NonModal);
        m_pWelcomeWindow->show();
        m_pWelcomeWindow->raise();
    }
    return true;
}

void HDRMainWindow::closeEvent(QCloseEvent* event)
{
    // Closing is refused while a calculation or the realtime preview runs, before anything is
    // stopped or saved.
    if (MP_GetRealtimePreview() == 1 || MP_GetCalculationRunning() == 1) {
        event->ignore();
        return;
    }
    m_uCloseTime = GetUtcTimeStamp();
    // Both times are unsigned, so a clock set back would wrap round. With a start of 1005 and a
    // close of 1000 this gives 0 instead of 4294967291.
    const unsigned int difference = m_uCloseTime > m_uStartTime ? m_uCloseTime - m_uStartTime : 0;
    std::printf("Starting Time: %u\nClosing  Time: %u\nDifference   : %u sec\n", m_uStartTime, m_uCloseTime,
                difference);
    std::fflush(stdout);
    if (postProcessingAct && postProcessingAct->isChecked() && m_pPresetsDockWidget)
        m_pPresetsDockWidget->stopPreviewCalculation();
    if (m_pPostProcessingDockWidget)
        m_pPostProcessingDockWidget->saveSectionStates();
    TriggerIfChecked(showFullscreenAct);
    TriggerIfChecked(editWeightMapsAct);
    // Ending on a signal asks nothing: the work the question is about is
    // kept for the next start instead.
    if (m_iEndSignal != 0)
        keepUnsavedWorkForNextStart();
    // The question stands last, so any earlier reason to close keeps the box from appearing. On an
    // end signal the first test already decides.
    const bool mayClose = m_iEndSignal != 0 || isFilterPluginMode() || MP_GetAskToSave() == 0 || !saveProjectAct ||
                          !saveProjectAct->isEnabled() || askToSaveProject() != -1;
    // After a cancel the window stays open with its undo data, since clearUndo() comes later.
    if (!mayClose) {
        event->ignore();
        return;
    }
    clearUndo();
    FinishProgressWindow();
    event->accept();
    m_bWindowClosed = true;
    saveOrRestoreWindowState(true);
    QMainWindow::closeEvent(event);
}
