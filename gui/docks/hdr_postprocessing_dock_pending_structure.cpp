// Run requests shared by the finishing groups and the protection-mask list.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "gui/docks/hdr_presets_dock.h"
#include "gui/shell/hdr_mainwindow.h"
#include "model/postprocessing.h"

#include <QComboBox>

void HDRPostProcessingDockWidget::requestPostProcessing()
{
    if (!m_pPostProcessing)
        return;
    m_pPostProcessing->m_bChanged = true;
    // the setting's "changed since the last update" flag
    m_pPostProcessing->m_bChangedForAllPresets = true;
    if (g_pMainWindow)
        g_pMainWindow->updateCurrentPostProcessing();
}

void HDRPostProcessingDockWidget::requestPostProcessingWithPresets()
{
    if (g_pPresetsDock)
        g_pPresetsDock->stopPreviewCalculation();
    requestPostProcessing();
    if (g_pPresetsDock)
        g_pPresetsDock->refreshPresetPreviews(true);
}

// Only "no protection" until the list of mask presets exists.
void HDRPostProcessingDockWidget::fillProtectMaskComboBox(QComboBox* box) const
{
    box->addItem(tr("kein Schutz"), 0);
}
