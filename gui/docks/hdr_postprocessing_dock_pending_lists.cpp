// Group refreshes that project loading calls, empty until their groups are
// built.

#include "gui/docks/hdr_postprocessing_dock.h"

void HDRPostProcessingDockWidget::updateWebAnimControls() {}
