#pragma once
// The selective painter's neighbourhood effects (Sharpen, Details,
// Details_Neg, Beauty) and the luminance map they read. The four effect
// drivers are declared in mp_painter_effects.h.

#include "engine/editing/mp_painter_data.h"

// Fills map[y * W + x] = ((R + G + B) * 5461) >> 14 of pResult over columns
// max(0, x0 - margin)..min(W, x1 + margin) - 1 and rows likewise, in row
// bands. Nothing for a null record, result or map or an empty rectangle.
void MP_CalcSPLuminanceMap(const SSePa_PainterData* data, unsigned short* map, int x0, int y0, int x1, int y1,
                           int margin);

// Radius of the blurred Details map: max(3, trunc(0.02 * max(W, H))).
int MP_CalcSPDetailMapRadius(int width, int height);

// Readies the effect scratch buffer for Standard layer `id` of the driver's
// main pass: the luminance map with margin 1 for Sharpen (marker 1), the map
// blurred with the detail radius in 3 passes for Details, Details_Neg and
// Beauty (markers 3, 4, 5). *marker names what the buffer holds and is
// updated. False when the effect cannot run (its blur was refused); true
// for every other id.
bool MP_SPPrepareNeighbourhoodMap(const SSePa_PainterData* data, int id, int x0, int y0, int x1, int y1,
                                  unsigned short* scratch, int* marker);
