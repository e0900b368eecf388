// The dock's project state comes with its groups.

#include "gui/docks/hdr_postprocessing_dock.h"
