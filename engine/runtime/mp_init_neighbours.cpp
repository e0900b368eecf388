/*
 * Provides zero-valued weak definitions of the patch-matching settings, the scroll flag and the
 * merge value, so a program links with them as they stand, while a strong definition elsewhere
 * wins without a duplicate-symbol error.
 */
#include "engine/runtime/mp_init_neighbours.h"

#include "engine/editing/mp_painter_data.h"
#include "engine/imaging/mp_samplers.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_blend.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "engine/runtime/mp_vector_loop.h"
#include "engine/operators/mp_params.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#define MP_WEAK __attribute__((weak))

// ---- Alignment and stack fusion ----------------------------------------------

MP_WEAK MP_StencilMatchParams g_StencilMatchParams = {0, 0.0f, 0.0f, 0.0f};
MP_WEAK int g_iAlignScrollFlag = 0;
MP_WEAK float g_fMergeValue = 0.0f;
