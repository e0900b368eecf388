#include "engine/runtime/mp_settings.h"

#include <algorithm>

namespace {
int g_threadCount = MP_MAX_THREADS;
volatile int g_calcAbort = 0;
}

void MP_InitSettings(int idealThreads, int /*screenWidth*/, int /*screenHeight*/)
{
    MP_InitThreadCount(idealThreads);
}

int MP_GetThreadCount() { return g_threadCount; }
void MP_InitThreadCount(int idealThreads) { g_threadCount = std::clamp(idealThreads, 1, MP_MAX_THREADS); }

void MP_UI_SetCalcAbort(int abort) { g_calcAbort = abort; }
int MP_GetCalcAbort() { return g_calcAbort; }
