// The window after a load: exposure editing or post-processing, docks,
// actions and tool bars; adding, renewing and removing single images of the
// series; the result formats checked at start.

#include "gui/shell/hdr_mainwindow.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/app_state.h"
#include "foundation/progress.h"
#include "foundation/running_work.h"
#include "gui/docks/hdr_exif_dock.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_infodock.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/docks/hdr_view_docks.h"
#include "gui/tools/sequence/sequence_player.h"
#include "gui/tools/tool_windows.h"
#include "gui/widgets/gui_support.h"
#include "gui/windows/hdr_options_window.h"
#include "model/exposure.h"
#include "model/exposure_series.h"

#include <FreeImage.h>

#include <QAction>
#include <QToolBar>

namespace {

void SetDockVisible(QWidget* dock, bool visible)
{
    if (dock)
        dock->setVisible(visible);
}

bool IsChecked(const QAction* action)
{
    return action && action->isChecked();
}

} // namespace

void HDRMainWindow::setupAfterLoad(bool bFromProject, bool bPostProcessing, bool /*bForceNewProject*/)
{
    CExposureSeries* const series = m_pExposureSeries;
    if (!series)
        return;
    // The docks, previews and presets are refreshed in nested loops.
    const CWorkScope work("setup after load");
    const int firstView = m_pOptionsWindow ? m_pOptionsWindow->m_pAutoFirstImageComboBox->currentIndex() : 0;
    const bool postProcessingMode = bFromProject ? bPostProcessing : firstView != 0;
    // The flag follows the mode chosen, so a project opened in exposure
    // editing edits its exposures whatever the option says.
    MP_UI_SetExposureEditMode(postProcessingMode ? 0 : 1);

    updateExposureDisplay(false, true, false);
    if (m_pExifDock)
        m_pExifDock->setExposure(series->m_pMaster);
    SetDockVisible(m_pExposureSeriesDock, !postProcessingMode);
    SetDockVisible(m_pHDROperatorDock, !postProcessingMode);
    if (IsChecked(showExifAct))
        SetDockVisible(m_pExifDock, true);
    if (IsChecked(showHistogramAct))
        SetDockVisible(m_pHistogramDock, true);
    SetDockVisible(m_pPresetsDockWidget, postProcessingMode);
    SetDockVisible(m_pPostProcessingDockWidget, postProcessingMode);

    m_pCurrentPostProcessing = nullptr;
    if (m_pImagePreview) {
        m_pImagePreview->show();
        m_pImagePreview->setPreviewModeButtonVisible(MP_GetPreviewScalingFactor() < 1.0f);
    }
    applyPendingFitToScreen();
    SetDockVisible(toolBar, true);
    SetDockVisible(toolBarImage, true);
    if (series->HasCalcStateChanged(true) && m_pImagePreview)
        m_pImagePreview->calculationFinished(false);

    if (m_pExposureSeriesDock) {
        m_pExposureSeriesDock->scrollToTop();
        m_pExposureSeriesDock->clearWeightColors();
    }
    weightColorSelected(false);

    if (m_pInfoDockWidget) {
        m_pInfoDockWidget->setSizeLocked(true);
        if (IsChecked(showInfoAct))
            m_pInfoDockWidget->show();
    }
    if (showInfoAct)
        showInfoAct->setEnabled(true);
    SetDockVisible(m_pInfoDockWidgetStart, false);

    for (QAction* action : { saveProjectAsAct, frameColorAct, setUndoAct, timelineWindowAct })
        if (action)
            action->setEnabled(true);
    if (sequencePlayerAct)
        sequencePlayerAct->setEnabled(m_pSequencePlayer && m_pSequencePlayer->HasSequence());
    rebuildToolBar(true);
    ensureSystemTextures();

    if (postProcessingMode)
        postProcessing();
    else
        updateDockWidgets(1);
    if (IsChecked(compareWindowAct))
        SetDockVisible(m_pCompareDock, true);
    if (IsChecked(timelineWindowAct))
        SetDockVisible(m_pTimelineDock, true);
}

void HDRMainWindow::ensureSystemTextures()
{
    if (!m_bSystemTexturesLoaded && !m_bSystemTexturesLoading)
        LoadAllTextures();
}

void HDRMainWindow::syntheticExposure(CExposure* pExposure)
{
    CExposureSeries* const series = m_pExposureSeries;
    if (!series)
        return;
    const qsizetype count = series->m_vExposures.size();
    const bool synthetic = pExposure && pExposure->m_bSynthetic;
    const bool recompute = synthetic && !pExposure->m_strFilePath.isEmpty();
    {
        const HDRProgressThread progress(recompute ? loadProgressSteps(2) : 1, recompute ? 0 : getProgressDelay());
        series->ToggleSyntheticExposure(pExposure, -1.0f, true, true);
        if (recompute) {
            series->PrepareSeries(pExposure, true);
            series->CalcHDR(false, true);
        } else if (synthetic) {
            if (m_pExposureSeriesDock)
                m_pExposureSeriesDock->clearWeightColors();
            weightColorSelected(false);
        }
    }
    const bool changed = series->m_vExposures.size() != count;
    updateExposureDisplay(!changed, true, false);
    if (!g_Options.m_bRealTimeMode && changed && m_pImagePreview)
        m_pImagePreview->calculationFinished(true);
    updateDockWidgets(1);
}

void HDRMainWindow::deleteExposure(CExposure* pExposure)
{
    if (pExposure && m_pExposureSeries) {
        if (m_pExposureSeriesDock)
            m_pExposureSeriesDock->clearWeightColors();
        weightColorSelected(false);
        if (m_pShownExposure == pExposure)
            m_pShownExposure = nullptr;
        {
            const HDRProgressThread progress(1, getProgressDelay());
            m_pExposureSeries->RemoveExposure(pExposure, true, false);
        }
        updateExposureDisplay(false, true, false);
        if (m_pImagePreview)
            m_pImagePreview->calculationFinished(false);
    }
    updateDockWidgets(1);
}

void HDRMainWindow::checkWritableFormats()
{
    static const struct
    {
        FREE_IMAGE_FORMAT format;
        const char* name;
    } c_Formats[] = { { FIF_WEBP, "WebP" }, { FIF_JP2, "JP2" }, { FIF_PPM, "PPM" },
                      { FIF_HDR, "HDR" },   { FIF_EXR, "EXR" }, { FIF_PFM, "PFM" } };
    for (const auto& entry : c_Formats)
        if (!FreeImage_FIFSupportsWriting(entry.format))
            GUI::LogLine(QStringLiteral("Result format cannot be written: ") + QLatin1String(entry.name));
}
