#pragma once
// The mask blend lives in the grey16 mask toolkit.
#include "engine/runtime/mp_grey16_toolkit.h"
