#include "gui/tools/tool_windows.h"
