#pragma once
// The RAW windows the main window opens: the camera list window and the RAW
// adjust module.

#include "gui/raw/hdr_rawformat_window.h"
#include "gui/raw/raw_module.h"
