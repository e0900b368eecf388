#pragma once
// The colour module's layers: each selects a hue, saturation and value range
// of an RGB48 image (softened at its edges, optionally inverted) and moves
// what it selects towards a target hue, saturation and value with a
// saturation and a value contrast. The selection is computed once per
// quantised colour (top 7 bits of each channel) into a global table.
//
// The tables are engine-global: these calls must not overlap one another.
// Results: 0, -2 for a missing record or buffer, -7 for a side <= 0 or
// >= 65536 (nothing written).

#include "engine/editing/mp_color_module_data.h"
#include "engine/runtime/mp_tasks.h"

#define MP_CM_HSV_STEPS 128

// Hue, saturation and value (x 65535, truncated) of the colour
// (ri, gi, bi) / 127 at entry (ri * 128 + gi) * 128 + bi. Built at engine start.
void MP_CM_CreateHSVTable();
const unsigned short* MP_CM_GetHSVTable();

// 65536 weights 1 - c^4 with c = (V0 - v) / max(V0, 0.001) below the value
// threshold V0 (v = index / 65535), 1 at or above it.
void MP_CM_CreateValueTable(float valueThreshold);
const float* MP_CM_GetValueTable();

// The selection weight (x 65535) of every quantised colour, at index
// (R >> 9) * 16384 + (G >> 9) * 128 + (B >> 9). Reads the value table: build
// that first with the same threshold. Creating only starts the selection:
// the layer pass and the selection mask compute the entries of the colours
// they meet; MP_CM_GetRGBTable completes the whole table.
void MP_CM_CreateRGBTable(float hueMin, float hueMax, float satMin, float satMax, float valueThreshold,
                          float softness, int inverted);
const unsigned short* MP_CM_GetRGBTable();

inline int MP_CM_RGBTableIndex(unsigned short r, unsigned short g, unsigned short b)
{
    return (int(r >> 9) << 14) | (int(g >> 9) << 7) | int(b >> 9);
}

// One layer on the rows y0..y1 of the job the driver set up (the selection
// table of that layer started).
void MP_CM_CalcCMLayer(TaskFuncParams t);

// Applies every active layer in index order, source to destination; without
// an active layer the source is copied.
int MP_UI_CalcCMEffects(SCMEffectsParams* params);

// Grey16 mask of one selection (the table values).
int MP_CM_CreateGrey16MaskBySelection(float hueMin, float hueMax, float satMin, float satMax, float valueThreshold,
                                      float softness, int inverted, const unsigned short* image, unsigned short* mask,
                                      int width, int height);

// Grey16 mask of the colours a layer can pick: 0 where saturation and value
// lie inside the bounds, 65535 elsewhere.
int MP_CM_CreateGrey16MaskByPickablilty(float satMin, float satMax, float valMin, float valMax,
                                        const unsigned short* image, unsigned short* mask, int width, int height);

// The selection weight 0..1 of one colour (channels 0..1), computed
// directly (the colour wheel). print writes the inputs while the debug
// output is on.
float MP_CM_CalcColorSelectionWeight(float red, float green, float blue, float hueMin, float hueMax, float satMin,
                                     float satMax, float valueThreshold, float softness, int inverted, int print);
