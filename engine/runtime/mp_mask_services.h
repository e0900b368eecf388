#pragma once
// Grey16 map services of the mask toolkit used by the luminance colour map:
// luminance, detail map, normalisation and a box blur.

#include "engine/runtime/mp_defs.h"

struct MP_Params;

// Luminance of an RGB48 image into grey16. Without a weight image the
// record's lumr/lumg/lumb are used in 14-bit fixed point; with a weight image
// (a luminance colour map, channels summing to about 32767) and positive
// luminance-per-pixel bits each pixel uses its own weights.
int MP_MT_CalcGrey16Luminance(const unsigned short* source, const unsigned short* weights, unsigned short* destination,
                              int width, int height, const MP_Params* params);

// Detail map: the standard deviation of the 3x3 neighbourhood (edges clamped)
// times sensitivity * 4, clamped to 65535. The unnamed arguments are unused here.
int MP_MT_CalcGrey16DetailMap(float sensitivity, float, int, int, int bands, int width, int height,
                              const unsigned short* source, unsigned short* destination, const MP_Params* params);

// The detail map of MP_MT_CalcGrey16DetailMap, then the detail-range table of
// its smallest value lo and largest hi: D[i] = clamp(trunc((i - lo) * 16383 /
// (hi - lo)) * 4, 0, 65535), or 65535 everywhere for a flat map. The map
// itself is not changed by the table.
int MP_MT_CalcGrey16DetailMapRange(float sensitivity, float lumWeight, int sign, int unused, int bands, int width,
                                   int height, const unsigned short* source, unsigned short* destination,
                                   const MP_Params* params);
// The shared 65536-entry detail-range table (the last one filled).
const unsigned short* MP_MT_GetDetailRangeTable();

// Stretches min..max of the map to 0..65535 in place; a flat map becomes 65535.
int MP_MT_NormalizeGrey16(unsigned short* map, int width, int height, const MP_Params* params);

// Box blur in place: one pass up to radius 1, two above; rows wrap in
// panorama mode, columns clamp. Nothing for a radius below 1.
int MP_MT_BlurGrey16WithBuffer(unsigned short* map, int width, int height, float radius, unsigned short* scratch);
