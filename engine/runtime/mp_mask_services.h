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

// Detail map: weighted variance V of the 3x3 neighbourhood (weights 1 2 1 /
// 2 4 2 / 1 2 1; inner columns repeat the edge row at the top and bottom,
// the edge columns take only neighbours inside the image, wrapped across the
// sides in panorama mode), value (int)((V (1 - f) + f)^e 65535) with
// f = ((1 - s) 0.99 + 0.01) 0.0001 and e = 0.8 - 0.799 sqrt(s), plus
// (int)(lambda T) of the brightness term T, at most 65535; 65535 - value when
// sign < 0. Rows in the given band count (capped for small images).
int MP_MT_CalcGrey16DetailMap(float sensitivity, float lambda, float sign, float, int bands, int width, int height,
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

// 8 x 8 block-grid map: (sqrt(dx^2 + dy^2) / (3.5 sqrt 2))^e 65535 with
// dx = x mod 8 - 3.5, dy = y mod 8 - 3.5, e = (1 - s) 7 + 1, then the
// brightness term and sign of the detail map. Nothing for a null map.
int MP_MT_CalcGrey16BlockGridMap(float sensitivity, float lambda, float sign, int bands, int width, int height,
                                 const unsigned short* source, unsigned short* destination, const MP_Params* params);

// Stretches min..max of the map to 0..65532 in place (((v - min) 16383 /
// (max - min)) 4); a flat map keeps its values.
int MP_MT_NormalizeGrey16(unsigned short* map, int width, int height, const MP_Params* params);

// 65535 - v for every value when flag is not 0.
int MP_MT_InvertGrey16(unsigned short* map, int width, int height, int flag, const MP_Params* params);

// Box blur in place through the blur services: nothing below radius 1, one
// pass up to 1, else two; both axes wrap in panorama mode.
int MP_MT_BlurGrey16(unsigned short* map, int width, int height, float radius);

// Box blur in place: one pass up to radius 1, two above; rows wrap in
// panorama mode, columns clamp. Nothing for a radius below 1.
int MP_MT_BlurGrey16WithBuffer(unsigned short* map, int width, int height, float radius, unsigned short* scratch);
