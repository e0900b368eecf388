// Stand-ins for dock services whose subsystems come later: the variant
// browser of the optimisation types and the protection-mask presets.

#include "gui/docks/hdr_postprocessing_dock.h"

#include <QComboBox>

void HDRPostProcessingDockWidget::optimizeTypBrowserButtonClicked() {}

void HDRPostProcessingDockWidget::fillProtectMaskComboBox(QComboBox* box) const
{
    if (box)
        box->addItem(tr("kein Schutz"), 0);
}
