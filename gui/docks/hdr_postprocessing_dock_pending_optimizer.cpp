// Stand-in for the variant browser of the optimisation types, which comes
// with its subsystem.

#include "gui/docks/hdr_postprocessing_dock.h"

void HDRPostProcessingDockWidget::optimizeTypBrowserButtonClicked() {}
