#include "gui/raw/raw_windows.h"
