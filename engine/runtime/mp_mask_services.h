#pragma once
// The grey16 map services live in the mask toolkit.
#include "engine/runtime/mp_grey16_toolkit.h"
