#pragma once
// Engine settings and run-time state: one module-level variable per setting,
// a setter MP_UI_Set<Name> and a getter MP_Get<Name>.

#include "engine/runtime/mp_defs.h"

// Applies the defaults that engine initialisation sets, in one pass.
// idealThreads is clamped to 1..MP_MAX_THREADS; the screen size is recorded.
void MP_InitSettings(int idealThreads, int screenWidth, int screenHeight);

int MP_GetThreadCount();
// Sets the engine thread count (clamped to 1..64); used by initialisation.
void MP_InitThreadCount(int idealThreads);

void MP_UI_SetCalcAbort(int abort);
int MP_GetCalcAbort();
