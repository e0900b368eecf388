#pragma once
// Edge enhancers, local contour and colour contrast: the constants and the
// band workers. The tables: range weights R[d] = MP_DifferenceReciprocalTable,
// the signed root or power of a difference in MP_DifferencePowerTable (sign of
// centre minus sample), the mask curve, and the hue table (colour enhance) or
// push table (colour contrast) in MP_OperatorTable.

#include "engine/operators/frame/mp_frame.h"

// Macro and micro detail factors of the edge enhancer; epsilon of its range weights.
constexpr float MP_TM_MAKRO_MUL = 1.3f;
constexpr float MP_TM_MIKRO_MUL = 5.0f;

void EnhanceTablesTask(TaskFuncParams t);
void EnhanceFastTask(TaskFuncParams t);
void EnhanceBlendTask(TaskFuncParams t);
void ColorEnhanceTablesTask(TaskFuncParams t);
void ColorEnhanceFastTask(TaskFuncParams t);
void ColorEnhanceBlendTask(TaskFuncParams t);
void ArtworkEnhanceTablesTask(TaskFuncParams t);
void ArtworkEnhanceFastTask(TaskFuncParams t);
void ArtworkEnhanceBlendTask(TaskFuncParams t);
void LocalContourTablesTask(TaskFuncParams t);
void LocalContourFastTask(TaskFuncParams t);
void LocalContourBlendTask(TaskFuncParams t);
void ColorContrastTablesTask(TaskFuncParams t);
void ColorContrastFastTask(TaskFuncParams t);
void ColorContrastBlendTask(TaskFuncParams t);
