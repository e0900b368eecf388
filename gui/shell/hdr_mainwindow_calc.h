#pragma once
// Helpers shared by the main window's calculation triggers.

#include "gui/shell/hdr_mainwindow.h"

// Live-preview redraw spacing in units of 3 s: max(1, W x H / (3840 x 2160)),
// in single precision.
float ResultRedrawFactor(int width, int height);
