#pragma once
// The chain's LUT step turns the dock's table into the adjusted one through
// this hook, so a test can see the values it passes. Null (as in the
// program) calls the engine's MP_calcLUTtoLUTCalc.

#include "engine/editing/mp_lut3d.h"

namespace PostProcessingServices {

using LUTCalcFunc = decltype(&MP_calcLUTtoLUTCalc);
void SetLUTCalcHook(LUTCalcFunc func);
// The hook, or MP_calcLUTtoLUTCalc without one.
LUTCalcFunc LUTCalc();

} // namespace PostProcessingServices
