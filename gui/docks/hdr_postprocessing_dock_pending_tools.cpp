// Minimal bodies of operations the other groups of the dock own, called by
// the tool openers, focus peaking and the information area until those
// groups are built.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "gui/docks/hdr_presets_dock.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "model/postprocessing.h"

void HDRPostProcessingDockWidget::requestPostProcessing()
{
    if (!m_pPostProcessing || !g_pMainWindow)
        return;
    m_pPostProcessing->m_bChanged = true;
    g_pMainWindow->updateCurrentPostProcessing();
}

void HDRPostProcessingDockWidget::requestPostProcessingWithPresets()
{
    stopPresetPreviews();
    requestPostProcessing();
    refreshPresetPreviews();
}

void HDRPostProcessingDockWidget::filmTypResetButtonClicked()
{
    if (m_pFilmTypComboBox)
        m_pFilmTypComboBox->setCurrentIndex(0);
}

void HDRPostProcessingDockWidget::optimizeAllInActiveButtonClicked()
{
    if (m_pOptimizeAllActiveButton)
        m_pOptimizeAllActiveButton->setChecked(false);
}

void HDRPostProcessingDockWidget::virtualDetailResetButtonClicked() {}

void HDRPostProcessingDockWidget::GrainAnalogResetButtonClicked()
{
    if (m_pGrainAnalogWidget)
        m_pGrainAnalogWidget->setEnabled(false);
}

void HDRPostProcessingDockWidget::GrainFraktalResetButtonClicked()
{
    if (m_pGrainFraktalWidget)
        m_pGrainFraktalWidget->setEnabled(false);
}
