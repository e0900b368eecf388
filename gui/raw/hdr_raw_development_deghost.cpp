// The RAW development window takes the operator dock's de-ghosting controls.

#include "gui/raw/hdr_raw_development_window.h"

#include "gui/docks/hdr_operator_dock.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/hdr_slider.h"

#include <QCheckBox>
#include <QGroupBox>

void HDRRAWDevelopmentWindow::syncDeGhostFromOperatorDock()
{
    ++m_iDeGhostSyncs;
    const HDROperatorDockWidget* dock = g_pOperatorDock;
    if (!dock || !dock->m_pDeGhostGroupBox)
        return;
    setGroupChecked(eGROUP_DEGHOST, dock->m_pDeGhostGroupBox->isChecked());
    setChecked(eCHECK_DEGHOST_LOCAL, dock->m_pDeGhostLocalCheckBox->isChecked());
    setDeGhostLocalMethod(dock->m_pDeGhostLocalComboBox->currentIndex());
    m_bDeGhostLocalMethodEnabled = isChecked(eCHECK_DEGHOST_LOCAL) && isGroupChecked(eGROUP_DEGHOST);
    setDeGhostIntensityRel(dock->m_pDeGhostBlendSlider->valueRel());
    setDeGhostSharpnessRel(dock->m_pDeGhostSlider->valueRel());
    m_bDeGhostPanorama = dock->m_pDeGhostPanoramaCheckBox->isChecked();
    setDeGhostGradientRel(dock->m_pDeGhostGradientSlider->valueRel());
    setDeGhostGradientMinimumRel(dock->m_pDeGhostGradientMinimumSlider->valueRel());
}
