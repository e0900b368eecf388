/*
 * Swaps and reads one process-wide function pointer atomically, falling back when it is null.
 */
#include "model/lut_calc_hook.h"

#include <atomic>

namespace {
std::atomic<PostProcessingServices::LUTCalcFunc> g_LUTCalcHook{nullptr};
}

void PostProcessingServices::SetLUTCalcHook(LUTCalcFunc func)
{
    g_LUTCalcHook.store(func);
}

PostProcessingServices::LUTCalcFunc PostProcessingServices::LUTCalc()
{
    // A single load keeps a concurrent reset from slipping null between test and return.
    const LUTCalcFunc hook = g_LUTCalcHook.load();
    return hook ? hook : &MP_calcLUTtoLUTCalc;
}
