#pragma once
// Helpers shared by the main window's calculation triggers.

#include "gui/shell/hdr_mainwindow.h"

// Live-preview redraw spacing in units of 3 s: max(1, W x H / (3840 x 2160)),
// in single precision.
float ResultRedrawFactor(int width, int height);

class CPostProcessing;

// The window's empty post-processing setting (made on first use when create
// is set, else null until then). It is bound when the post-processing view
// opens without a preset to apply, so that operators can still be added.
CPostProcessing* DefaultPostProcessing(HDRMainWindow& window, bool create);
// Binds it as the current setting of a window whose series has images.
void BindDefaultPostProcessing(HDRMainWindow& window);
