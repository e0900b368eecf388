#pragma once
// Questions about an operator, answered from the kernel table by its kernel
// name (prefix rule: a shortened name matches every record that begins with
// it; the empty name matches every record). Pure functions of their arguments
// and the speed flags; callable from any thread. A null name matches nothing.

#include <cstdint>

#include "engine/operators/mp_params.h"

// 0 when the operator's setting in params leaves the image unchanged, else 1.
int MP_IsKernelActive(const char* name, const MP_Params* params);
// 1 when the operator must always see the whole image.
int MP_IsKernelWholeImage(const char* name);
// 1 when the operator never runs as an OpenCL kernel; for ten names the value
// of its speed flag; 0 for names outside the CPU-only table.
int MP_IsKernelCPUOnly(const char* name);
int MP_IsKernelMaskRemove(const char* name);
int MP_IsKernelMask(const char* name);
int MP_IsKernelToneMapping(const char* name);
// 1 for operators that need the run's unprocessed input image.
int MP_IsKernelKeepInput(const char* name);
int MP_IsKernelFocusStack(const char* name);
int MP_IsKernelDetail(const char* name);
// 0.9 for most tone-mapping operators, else 1.0.
float MP_GetKernelLoopstepFactor(const char* name);
// Pixels per OpenCL pack: a factor from the radius (or the operator's own),
// clamped to 2..256, times MP_GetMaxPixelPerKernelPack().
int MP_GetKernelPackCount(const char* name, const MP_Params* params);

// Reach of the operator in pixels of the processed image, before the kernel
// size multiplier; 500 for a name without a radius row.
int MP_GetKernelRadius(const char* name, const MP_Params* params);
// Parameter row holding the operator's spline points, or -1.
int MP_GetKernelSplineSet(const char* name);
// Parameter row holding the operator's 32 local shapes, or -1.
int MP_GetKernelGeometrySet(const char* name);
// Importance class 1, 2 or 3 (3 for a name without a row).
int MP_GetKernelImportance(const char* name);

// Kernel speed flags ("kernel.ini" keys "forceCPU_MP_loaded" and
// "forceCPU_MP_calcPixel<name>"), all 0 at start. Thread-safe.
#define MP_KERNEL_SPEED_FLAG_COUNT 15
// Key of flag index (0..14), or null.
const char* MP_GetKernelSpeedFlagKey(int index);
// Index of the flag with this key, or -1.
int MP_FindKernelSpeedFlag(const char* key);
// Value of the flag with this key (0 for an unknown key).
uint32_t MP_GetKernelSpeedFlag(const char* key);
// Stores value; returns 1, or 0 when the key names no flag.
int MP_SetKernelSpeedFlag(const char* key, uint32_t value);
uint32_t MP_GetKernelSpeedFlagAt(int index);
void MP_SetKernelSpeedFlagAt(int index, uint32_t value);
