// The batch window's control: its modes, what it changes in the engine and
// the docks while shown and puts back when left, the defaults, the folder
// choosers, the start request and the presets.

#include "gui/windows/batch_windows.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/screen.h"
#include "model/fusion_services.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/docks/hdr_view_docks.h"
#include "gui/raw/hdr_raw_development_window.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_lineedit.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_infodock_base.h"
#include "gui/windows/hdr_options_window.h"
#include "gui/windows/hdr_batch_series_row.h"

#include <QAction>
#include <QComboBox>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QGuiApplication>
#include <QTextBrowser>

#include <cstdio>

namespace {

// Null while there is no such dock; each caller here tests for that.
HDRPostProcessingDockWidget* BatchControlPPDock()
{
    return g_pPostProcessingDock;
}

// Selects the dock's fusion preset of that exact text and applies it (its
// operator and sliders), without the dock telling anyone: the batch run and
// the previews read the dock. False when the dock has no such preset.
// A check box of the options window by its object name; null without one.
// The fusion's weight preset before the window took the exposure dock's
// (one batch window at a time is shown).
int g_iBatchSavedWeightPreset = -1;

// Finds the entry by its text, moves the combo box without signals and then calls the dock's index
// handler directly. The dock stays blocked until the handler is through. Both blocking states go
// back to what they were before, so a caller's own blocking survives. An unknown text leaves the
// dock untouched.
bool BatchApplyFusionPreset(HDROperatorDockWidget* dock, const QString& text)
{
    if (!dock || !dock->m_pHDRPresetComboBox)
        return false;
    QComboBox* presets = dock->m_pHDRPresetComboBox;
    const int index = presets->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        return false;
    const bool dockBlocked = dock->blockSignals(true);
    // Keeps a slot connected to the combo box from running in addition to the direct handler call
    // below.
    const bool presetsBlocked = presets->blockSignals(true);
    presets->setCurrentIndex(index);
    presets->blockSignals(presetsBlocked);
    dock->comboBoxIndexChanged(index);
    dock->blockSignals(dockBlocked);
    return true;
}

} // namespace

// ---- modes ----------------------------------------------------------------------------------

void HDRBatchWindow::setBrowserMode(int mode)
{
    // Any nonzero mode is stored as 1, so 2 also means the browser.
    m_iBrowserMode = mode != 0 ? 1 : 0;
    const bool browser = m_iBrowserMode != 0;
    setWindowTitle(browser ? tr("Bildsequenz-Browser") : tr("Stapelverarbeitung"));
    m_pSourcePathLineEdit->setFixedWidth(browser ? 627 : 200);
    m_pProcessingGroupBox->setVisible(!browser);
    m_pTargetGroupBox->setVisible(!browser);
    m_pAllActiveButton->setVisible(!browser);
    m_pAllInactiveButton->setVisible(!browser);
    m_pOnepicSeriesButton->setVisible(!browser);
    m_pLoadSelectedButton->setVisible(browser);
    m_pStatusLabel->setVisible(true);
    m_pDefaultButton->setVisible(!browser);
    m_pCancelButton->setVisible(!browser);
    m_pStartButton->setVisible(!browser);
    m_pCloseBrowserButton->setVisible(browser);
    // Comes last because the height is computed from m_iBrowserMode, which has to hold the new
    // mode by then.
    adjustSeriesAreaHeight(false);
}

void HDRBatchWindow::setHDR32Mode(int on)
{
    m_iHDR32Mode = on != 0 ? 1 : 0;
    const bool show = m_iHDR32Mode == 0;
    m_pResortOnlyLabel->setVisible(show);
    m_pResortOnlyCheckBox->setVisible(show);
    m_pPresetLabel->setVisible(show);
    m_pPresetComboBox->setVisible(show);
    // Hiding does not clear the check mark; DoShowBatchWindowActions still reads it in 32-bit
    // mode.
    m_pOptimizerModeCheckBox->setVisible(show);
    // 32-bit output never resorts.
    if (!show)
        m_pResortOnlyCheckBox->setChecked(false);
    fillSaveFormats();
    updateResortControls();
}

void HDRBatchWindow::adjustSeriesAreaHeight(bool minimal)
{
    int d = 0;
    if (g_pMainWindow) {
        const QRect g = g_pMainWindow->geometry();
        // QRect's bottom is top + height - 1, so a main window 1000 pixels high gives 999. Without
        // a main window d stays 0.
        d = g.bottom() - g.top();
    }
    const int h = BatchSeriesAreaHeight(MP_GetScreenWidth(), MP_GetScreenHeight(), d, m_iBrowserMode != 0, minimal);
    // The computed height can be zero or less on small screens; the area keeps at least one pixel.
    m_pSeriesScrollArea->setFixedHeight(std::max(1, h));
}

// ---- showing and leaving --------------------------------------------------------------------

void HDRBatchWindow::showEvent(QShowEvent* event)
{
    DoShowBatchWindowActions();
    HDRInfoDialog::showEvent(event);
}

// Switches the engine and the docks to batch work. Each setting is read into its saved member
// before it is overwritten, because DoLeaveBatchWindowActions puts those values back. A setting
// added here needs its counterpart there.
void HDRBatchWindow::DoShowBatchWindowActions()
{
    if (MP_GetDebugOutput()) {
        std::printf("%s\n", QByteArray(62, '-').constData());
        std::printf("HDRBatchWindow::DoShowBatchWindowActions()\n");
    }
    // Also marks the window as entered: DoLeaveBatchWindowActions restores only while this mode is
    // on.
    MP_UI_SetBatchMode(1);
    if (g_pMainWindow)
        g_pMainWindow->ensureSystemTextures();

    HDRPostProcessingDockWidget* pp = BatchControlPPDock();
    if (pp) {
        m_iSavedStructureType = pp->getStructureType();
        pp->setStructureType(0);
    }
    // Saved after the trace above, which still follows the user's setting; from here on debug
    // output is off until the window is left.
    m_iSavedDebugOutput = MP_GetDebugOutput();
    MP_UI_SetDebugOutput(0);
    m_iSavedTonemappingMultipleMode = MP_GetTonemappingMultipleMode();
    MP_UI_SetTonemappingMultipleMode(0);
    if (pp) {
        // Has to precede the switching below, or the user's own choice of optimizers would be lost
        // for restoreOptimizerState.
        pp->saveOptimizerState();
        if (m_pOptimizerModeCheckBox->isChecked())
            pp->activateAllOptimizers();
        else
            pp->deactivateAllOptimizers();
    }

    if (g_pMainWindow) {
        setStyleSheet(g_pMainWindow->resolveStyleSheet(
            QStringLiteral(".QScrollArea { background-color: #STYLE_BACKGROUND; }"), 0x7fffffff));
        if (g_pBatchHoverPopup)
            g_pBatchHoverPopup->setStyleSheet(g_pMainWindow->resolveStyleSheet(
                QStringLiteral(".QLabel { border: 2px outset; border-color: #STYLE_MAINCOLOR-2; border-radius: 0px; }"),
                0x7fffffff));
    }

    if (g_pInfoDock) {
        // The dock keeps the old text itself; done() brings it back, not
        // DoLeaveBatchWindowActions.
        g_pInfoDock->saveInfoText();
        g_pInfoDock->setInfoText(m_iBrowserMode ? tr("HDRBatchWindowBrowser Infotext tarvo")
                                                : tr("HDRBatchWindow Infotext tarvo"));
    }

    // The post-processing presets whose file loaded, by tile index.
    {
        // Clearing and filling move the current index; blocked, this does not count as the user
        // choosing a preset.
        const bool blocked = m_pPresetComboBox->blockSignals(true);
        m_pPresetComboBox->clear();
        // Rows and tiles can differ, so each row carries its tile index as data: with tile 1 of
        // 0..2 failed, rows 0 and 1 hold 0 and 2.
        if (HDRPresetsDockWidget* presets = m_pPresetsDock ? m_pPresetsDock : g_pPresetsDock)
            for (int i = 0; i < presets->presetCount(); ++i)
                if (HDRPresetGroupBox* tile = presets->getPresetGroupBox(i); tile && !tile->m_bLoadFailed)
                    m_pPresetComboBox->addItem(tile->title(), i);
        m_pPresetComboBox->blockSignals(blocked);
    }

    // Needs the preset list filled above, since it selects a row there, and has to run before the
    // source is set below, since it empties the path field.
    defaultClicked();

    // The browser may start with the series folder or the last dialog
    // folder; a folder handed over for this opening wins.
    QString source;
    if (m_iBrowserMode && g_pOptionsWindow && g_pOptionsWindow->m_pBatchAutoLoadCheckBox->isChecked()) {
        source = g_pOptionsWindow->getSeriesPath();
        if (source.isEmpty() && g_pMainWindow)
            source = g_pMainWindow->readLastSetting(QStringLiteral("lastDialogPath"));
    }
    if (!m_strPendingSourcePath.isEmpty()) {
        // Cleared once taken, so that it counts for this opening only.
        source = m_strPendingSourcePath;
        m_strPendingSourcePath.clear();
    }
    if (!source.isEmpty()) {
        m_pSourcePathLineEdit->setText(source);
        applyPendingPathChange();
    }

    m_vecOpenSeries.clear();
    m_lstSelectedFiles.clear();

    // The series fuse with the exposure dock's weight preset, as the main
    // window's series does.
    g_iBatchSavedWeightPreset = FusionServices::WeightPreset();
    // Without the exposure dock the current weight preset stays; the value saved above is put back
    // on leaving either way.
    if (g_pMainWindow && g_pMainWindow->m_pExposureSeriesDock)
        FusionServices::SetWeightPreset(g_pMainWindow->m_pExposureSeriesDock->weightPresetIndex());

    // Read before the engine's mode is set to 0 below, so that leaving can return to it.
    m_iSavedPanoramaMode = MP_GetPanoramaMode();
    m_pPanoramaModeCheckBox->setChecked(false);
    MP_UI_SetPanoramaMode(0);

    fillSaveFormats();
    updateResortControls();
}

// Undoes DoShowBatchWindowActions for whichever of closeEvent, reject and done arrives first. The
// optimizers and the structure type return only if the dock exists.
void HDRBatchWindow::DoLeaveBatchWindowActions()
{
    // Once per showing: the second of close event and rejection finds batch mode off.
    if (MP_GetBatchMode() == 0)
        return;
    MP_UI_SetDebugOutput(m_iSavedDebugOutput);
    MP_UI_SetPanoramaMode(m_iSavedPanoramaMode);
    FusionServices::SetWeightPreset(g_iBatchSavedWeightPreset);
    MP_UI_SetTonemappingMultipleMode(m_iSavedTonemappingMultipleMode);
    if (HDRPostProcessingDockWidget* pp = BatchControlPPDock()) {
        pp->setStructureType(m_iSavedStructureType);
        pp->restoreOptimizerState();
    }
    // Turned off at the end of the restoring; a later call then returns at once instead of writing
    // old values over newer ones.
    MP_UI_SetBatchMode(0);
}

void HDRBatchWindow::closeEvent(QCloseEvent* event)
{
    // The run has to end before the settings go back, or they would change underneath it.
    cancelAndWaitForRun();
    DoLeaveBatchWindowActions();
    HDRInfoDialog::closeEvent(event);
}

void HDRBatchWindow::reject()
{
    cancelAndWaitForRun();
    DoLeaveBatchWindowActions();
    HDRInfoDialog::reject();
}

void HDRBatchWindow::done(int result)
{
    // Must come before defaultClicked below, which does nothing as long as m_pProcessThread is
    // set.
    cancelAndWaitForRun();
    // Also when the window is accepted ("Selektierte Bilder einladen").
    DoLeaveBatchWindowActions();
    if (g_pInfoDock)
        g_pInfoDock->restoreSavedInfoText();
    defaultClicked();
    MP_UI_SetAnimCount(0.0f);
    HDRInfoDialog::done(result);
}

// ---- defaults -------------------------------------------------------------------------------

void HDRBatchWindow::defaultClicked()
{
    // Not while a run uses the rows.
    if (m_pProcessThread)
        return;
    m_pSourcePathLineEdit->setText(QString());
    applyPendingPathChange();
    {
        const bool blocked = m_pMatchModeComboBox->blockSignals(true);
        m_pMatchModeComboBox->setCurrentIndex(0);
        m_pMatchModeComboBox->blockSignals(blocked);
        g_iBatchMatchMode = 0;
    }
    if (g_pOptionsWindow)
        m_pRecursiveCheckBox->setChecked(g_pOptionsWindow->m_pBatchRecsursiveCheckBox->isChecked());
    m_pTargetPathLineEdit->setText(QString());
    {
        const bool blocked = m_pTargetFormatComboBox->blockSignals(true);
        m_pTargetFormatComboBox->setCurrentIndex(readSaveFormatIndex());
        m_pTargetFormatComboBox->blockSignals(blocked);
    }
    {
        const bool blocked = m_pOperatorComboBox->blockSignals(true);
        // Row 1 is the default; a list with fewer than two entries keeps its selection.
        if (m_pOperatorComboBox->count() > 1)
            m_pOperatorComboBox->setCurrentIndex(1);
        m_pOperatorComboBox->blockSignals(blocked);
        // Without this option the dock keeps its current operator and sliders, and only the combo
        // box is reset.
        if (g_pOptionsWindow && g_pOptionsWindow->m_pResetHDRAlgorithmCheckBox->isChecked())
            BatchApplyFusionPreset(m_pOperatorDock, m_pOperatorComboBox->currentText());
    }
    {
        int row = 0;
        // Prefers the tile highlighted in the presets dock. The search goes by tile index, not by
        // row: if tile 1 failed to load, tile 2 is found in row 1. A highlighted tile that is not
        // in the list gives row 0.
        if (HDRPresetsDockWidget* presets = m_pPresetsDock ? m_pPresetsDock : g_pPresetsDock)
            if (HDRPresetGroupBox* current = presets->getHighlightedPreset()) {
                const int tile = presets->m_vPresetGroupBoxes.indexOf(current);
                const int found = m_pPresetComboBox->findData(tile);
                if (found >= 0)
                    row = found;
            }
        const bool blocked = m_pPresetComboBox->blockSignals(true);
        if (m_pPresetComboBox->count() > 0)
            m_pPresetComboBox->setCurrentIndex(row);
        m_pPresetComboBox->blockSignals(blocked);
        // Stores the tile index from the row's data; an empty list leaves the former value.
        if (m_pPresetComboBox->count() > 0)
            g_iBatchPresetIndex = m_pPresetComboBox->currentData().toInt();
    }
    m_pPanoramaModeCheckBox->setChecked(false);
    setStatus(tr("Bitte gültigen Quell & Zielordner wählen..."));
    m_pResortOnlyCheckBox->setChecked(false);
    // Also takes back the disabled "starte..." state in which startClicked leaves the button while
    // it waits.
    m_pStartButton->setText(tr("Starten"));
    m_pStartButton->setEnabled(true);
    if (g_pBatchHoverPopup)
        g_pBatchHoverPopup->hide();
    g_pBatchHoverSource = nullptr;
    setListButtonsEnabled(false);
    updateResortControls();
    // Drops a start that is still waiting for loading or previews.
    m_bStartRequested = false;
}

// ---- folders --------------------------------------------------------------------------------

void HDRBatchWindow::selectSource()
{
    QString start = m_pSourcePathLineEdit->text();
    const QString option = g_pOptionsWindow ? g_pOptionsWindow->getSeriesPath() : QString();
    // The path already in the field wins; if it is empty, the folder from the options comes before
    // the last one used.
    if (start.isEmpty()) {
        if (g_pMainWindow)
            start = g_pMainWindow->readLastSetting(QStringLiteral("lastDialogPath"));
        if (!option.isEmpty())
            start = option;
    }
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Quellpfad auswählen"), start,
                                                             QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    // The last folder is remembered only when the options name none, as it would not be used
    // otherwise.
    if (option.isEmpty() && g_pMainWindow)
        g_pMainWindow->writeLastSetting(folder, QStringLiteral("lastDialogPath"), true);
    // Emptied first, so that the same folder is searched afresh.
    m_pSourcePathLineEdit->setText(QString());
    m_strScannedSourcePath.clear();
    m_pSourcePathLineEdit->setText(folder);
    applyPendingPathChange();
}

// Picks the start folder like selectSource, but with the result folder from the options.
void HDRBatchWindow::selectTarget()
{
    QString start = m_pTargetPathLineEdit->text();
    const QString option = g_pOptionsWindow ? g_pOptionsWindow->getResultVideosPath() : QString();
    if (start.isEmpty()) {
        if (g_pMainWindow)
            start = g_pMainWindow->readLastSetting(QStringLiteral("lastDialogPath"));
        if (!option.isEmpty())
            start = option;
    }
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Zielpfad auswählen"), start,
                                                             QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    if (option.isEmpty() && g_pMainWindow)
        g_pMainWindow->writeLastSetting(folder, QStringLiteral("lastDialogPath"), true);
    // QLineEdit emits no textChanged for an unchanged text; going through the empty text makes it
    // fire even when the same folder is chosen again.
    m_pTargetPathLineEdit->setText(QString());
    m_pTargetPathLineEdit->setText(folder);
}

// ---- start and cancel -----------------------------------------------------------------------

namespace {

// A relative path such as "out" is refused even if it exists, because it would depend on the
// working directory.
bool BatchTargetUsable(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && QDir::isAbsolutePath(path) && info.isDir();
}

} // namespace

// Asks for whatever folder is missing, then either starts the run or leaves a request for later. A
// chooser cancelled without a usable folder ends the attempt without a message.
void HDRBatchWindow::startClicked()
{
    if (m_pProcessThread)
        return;
    // Brings a path just typed into effect before the scanned path and the rows are tested.
    applyPendingPathChange();
    // The list may hold null entries, so its size alone does not tell whether there is a row.
    auto hasRows = [this] {
        for (HDRBatchExposureWidget* row : m_vecSeriesWidgets)
            if (row)
                return true;
        return false;
    };
    if (m_strScannedSourcePath.isEmpty() || !hasRows()) {
        selectSource();
        // Tests the path only, as the rows of a newly chosen folder may still be loading.
        if (m_strScannedSourcePath.isEmpty())
            return;
    }
    if (!BatchTargetUsable(m_pTargetPathLineEdit->text())) {
        selectTarget();
        if (!BatchTargetUsable(m_pTargetPathLineEdit->text()))
            return;
    }
    // Held to the end of the method, so that code taking the same mutex cannot change the load and
    // preview state between the request and the decision. startBatchProcessing is therefore called
    // with the lock held.
    QMutexLocker lock(&m_mutex);
    m_bStartRequested = true;
    // Previews that never started (a list left without them) do not hold the start.
    const bool previewsPending = m_pPreviewsThread != nullptr && !m_bPreviewsDone;
    if (m_bLoadRunning || previewsPending) {
        // Returns with m_bStartRequested still set; the disabled button prevents a second click
        // meanwhile.
        m_pStartButton->setEnabled(false);
        m_pStartButton->setText(tr("starte..."));
        return;
    }
    startBatchProcessing();
}

void HDRBatchWindow::cancelClicked()
{
    // Stopping the run and restoring the settings happen in closeEvent.
    close();
}

// ---- presets and options --------------------------------------------------------------------

void HDRBatchWindow::operatorSelected(int)
{
    QMutexLocker lock(&m_mutex);
    if (m_pProcessThread)
        return;
    // The dock has to change before the previews start, because they read their operator and
    // sliders from it.
    BatchApplyFusionPreset(m_pOperatorDock, m_pOperatorComboBox->currentText());
    startPreviews(-1, -1, true);
}

void HDRBatchWindow::presetSelected(int)
{
    QMutexLocker lock(&m_mutex);
    if (m_pProcessThread)
        return;
    // Takes the tile index from the row's data, as defaultClicked does; the row number would be
    // wrong once a failed tile is left out.
    g_iBatchPresetIndex = m_pPresetComboBox->currentData().toInt();
    startPreviews(-1, -1, false);
}

void HDRBatchWindow::panoramaModeClicked()
{
    // Acts on the engine at once; the mode from before the window was shown stays in
    // m_iSavedPanoramaMode.
    MP_UI_SetPanoramaMode(m_pPanoramaModeCheckBox->isChecked() ? 1 : 0);
}

void HDRBatchWindow::optimizerModeClicked()
{
    // Makes the same choice as on showing. The state stored by saveOptimizerState is not touched,
    // so leaving still brings back the user's own selection.
    if (HDRPostProcessingDockWidget* pp = BatchControlPPDock()) {
        if (m_pOptimizerModeCheckBox->isChecked())
            pp->activateAllOptimizers();
        else
            pp->deactivateAllOptimizers();
    }
}

void HDRBatchWindow::prepare()
{
    // Copied before the development window is shown; rawDevelopmentClosed writes it back to the
    // dock.
    if (g_pInfoDock)
        m_strSavedInfoText = g_pInfoDock->savedInfoText();
    if (g_pRawDevelopmentWindow)
        g_pRawDevelopmentWindow->show();
}

void HDRBatchWindow::rawDevelopmentClosed()
{
    // With the batch window hidden there is nothing to bring back in line.
    if (!isVisible())
        return;
    if (g_pInfoDock) {
        g_pInfoDock->setSavedInfoText(m_strSavedInfoText);
        g_pInfoDock->hide();
    }
    QAction* help = g_pMainWindow ? g_pMainWindow->m_pHelpAction : nullptr;
    // Acts only if the two states differ, which spares the window a needless resize.
    if (help && infoButton() && help->isChecked() != infoButton()->isChecked()) {
        // setChecked emits no clicked signal, so the browser's visibility is set explicitly before
        // the window is fitted to it.
        infoButton()->setChecked(help->isChecked());
        if (infoBrowser())
            infoBrowser()->setVisible(help->isChecked());
        adjustAndCenter(false);
    }
}
