#pragma once
// Manual weight maps (one signed 16-bit value per pixel, 0 neutral, limits
// -32767 and +32767): the box blur that smooths them and the three brushes
// that edit them under a brush shape.
//
// Everything here runs in the calling thread and writes only the map it is
// given, so calls on different maps may run at once.

#include "engine/display/mp_brush.h"
#include "engine/runtime/mp_defs.h"

#include <cstdint>

struct MP_Params;

// Repeated separable box blur of a signed 16-bit map: p[1][0] passes of radius
// trunc(p[0][0] / p[1][0]) (limited to width - 1), edges repeated, each window
// mean rounded to nearest as (S * trunc(65536 / (2n + 1)) + 2^15) >> 16. src
// and dst may be one buffer, which makes the passes compound. Returns 0 (also
// when there is nothing to do), MP_ZEROPOINTER for a null buffer or record,
// MP_OUTOFMEMORY when a temporary cannot be had (dst untouched).
int MP_BlurGrey16HorVer(int width, int height, const int16_t* src, int16_t* dst, int reserved,
                        int bytesPerSample, const MP_Params* params);

// Brush shapes: MP_BrushType of engine/display/mp_brush.h (circle, soft and
// hard square, diamond, wide and tall block, two triangles, two bars), the
// weight-brush type setting (MP_UI_SetBrushType).

// The brush centre (x, y) is truncated towards zero and may lie outside the
// map; the radius is in map pixels, a radius below 1 touches nothing, and so
// does a shape outside 0..9. The current weight-brush type is read once per call.

// Adds trunc(A * strength * 32767) inside the shape (strength clamped to
// -1..1), saturating at -32767 and +32767.
void MP_StampWeightBrush(int width, int height, float x, float y, int16_t* map, float radius,
                         float strength);
// The same with an explicit shape, leaving the user's brush setting alone.
void MP_StampWeightBrushShape(int shape, int width, int height, float x, float y, int16_t* map,
                              float radius, float strength);
// Sets the map to 0 inside the shape.
void MP_FlattenWeightBrush(int width, int height, float x, float y, int16_t* map, float radius);
// Blends the shape's pixels towards a radius-35 box blur of the surrounding
// patch (patch columns wrap around while the panorama-source flag is set).
// Leaves the map unchanged when the patch cannot be allocated.
void MP_SmoothWeightBrush(int width, int height, float x, float y, int16_t* map, float radius);
