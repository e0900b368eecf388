#pragma once
// The selective painter's colour-filter and colorize layers.
//
// Both change columns x0..x1-1 of rows y0..y1-1 of the record's pResult in
// place, reading the layer's mask through the column and row maps, in row
// bands on the task pool; they return when all bands are done. Pixels whose
// weight ((m * trunc(16384 I)) >> 14) / 65535 is 0 stay as they are. Nothing
// happens for a null record, result, mask or map or an empty region.

#include "engine/editing/mp_painter_data.h"

// Hue (degrees) and strength of colour-filter sub-type 0..9; false outside.
bool MP_GetSPColorFilterSubType(int subType, float* hue, float* strength);

// The filter's channel weights for a hue in degrees and a strength: the
// six-sector filter wheel interpolated at the hue, then v * 4 s + (1 - 4 s) / 2.
void MP_CalcSPColorFilterWeights(float hue, float strength, float weights[3]);

// Brightens or darkens each painted pixel by the light a filter of that hue
// and strength lets through, keeping its hue; channels clamp to 65535 each.
void MP_CalcSPEffects_ColorFilter(const SSePa_PainterData* data, int layer, int x0, int y0, int x1, int y1,
                                  const int* colMap, const int* rowMap, float hue, float strength);

// Replaces the painted pixels' colour by the layer's destination colour,
// following the pixel's brightness through the brightness curve, with the
// contrast and, for a layer method of 1 or more, that method. Colour and
// luminance values outside 0..1 are taken as 0 or 1.
void MP_CalcSPEffects_Colorize(const SSePa_PainterData* data, int layer, int x0, int y0, int x1, int y1,
                               const int* colMap, const int* rowMap);

// The colorize curve of a brightness value: 65536 entries
// 65535 (i / 65535)^g, g from (1 - brightness) * 2. In bands; waited for.
void MP_CalcSPColorizeCurve(float brightness, float* curve);
