// Minimal bodies of slots that belong to the stack and the optimisation
// assistant, as far as resetting the finishing tools needs them.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_pushbutton.h"
#include "model/postprocessing.h"

// The stack's "all off" button: every operator off, the operators stay.
void HDRPostProcessingDockWidget::choosenFilterButtonClicked()
{
    if (sender() != m_pStackAllOffButton)
        return;
    {
        const QSignalBlocker block(m_pStackList);
        for (int row = 0; row < m_pStackList->count(); ++row)
            m_pStackList->item(row)->setCheckState(Qt::Unchecked);
    }
    if (!m_pPostProcessing)
        return;
    for (SPostProcessingOperator& op : m_pPostProcessing->m_vecOperators)
        op.bActive = false;
    m_pPostProcessing->m_bChanged = true;
    if (g_pMainWindow)
        g_pMainWindow->updateCurrentPostProcessing();
}

// Every optimisation type off.
void HDRPostProcessingDockWidget::optimizeAllInActiveButtonClicked()
{
    if (m_pOptimizeAllActiveButton)
        m_pOptimizeAllActiveButton->setChecked(false);
}
