#pragma once
// Band tasks of the relighting operators (light tuner, soft relief, photo
// reflector) that other operators reuse. Both read the SOperatorJob given in
// TaskFuncParams::job.

#include "engine/runtime/mp_tasks.h"

// Table indices [y0, y1): g_afCurveTable[i] = (i / 65535)^e * (e * 0.5 + 1),
// e = lightexponent.
void MP_PowerCurveTableTask(TaskFuncParams t);
// Rows [y0, y1): lummap = ((R * wR + G * wG + B * wB) >> 14) / 65535 with
// wc = (int)(lum_c * 16384) of the record, from source and width.
void MP_LuminanceFloatMapTask(TaskFuncParams t);

// The same tasks under the names the creative operators use.
inline void (&MP_FillLightPowerTableBand)(TaskFuncParams) = MP_PowerCurveTableTask;
inline void (&MP_FillLuminanceMapBand)(TaskFuncParams) = MP_LuminanceFloatMapTask;

// Form of the footprint sums, for comparisons: 0 chosen by the footprint's
// size (the default), 1 sample by sample (O(r^2) per pixel), 2 running sums
// (O(r) per pixel; footprints that do not narrow away from the centre row
// always run sample by sample).
void MP_SetLightFootprintForm(int form);
