#pragma once
// The grey16 mask toolkit: band-parallel functions on grey16 maps (one
// unsigned 16-bit value per pixel, rows back to back) shared by the mask
// operators, the post-processing chain, the runtime's shapes and other
// operator families. Each call keeps its job block on its own stack; the
// normalisation and the detail-range map share the table g_aiSharedLUT, so
// those two may not run while another of them runs.

#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_tasks.h"

struct MP_Params;

// Shared table of 65536 ints: the normalisation and the detail-range map
// write their stretch table here; valid until the next writer.
extern int g_aiSharedLUT[65536];

// Bands for a capacity c: at most 8, 12, 16 or 32 below 250000, 500000,
// 1000000 and 1500000 pixels (width * height), else c.
int MP_MT_Grey16CappedBands(int capacity, int width, int height);
// Queues one task per non-empty band of n bands over h rows (band i ends at
// min(h, (int)((float)i * h / n))), then waits.
void MP_MT_RunGrey16Bands(TaskFunc func, const TaskFuncParams* tmpl, int h, int n);

// Blends processed in place toward previous through mask (RGB48, RGB48 and
// grey16 of width x height): per channel, with w = mask >> 2,
// processed = (processed * w + previous * (16384 - w)) >> 14. Where the mask
// is 0 the previous pixel is kept exactly. Nothing when a pointer is null.
void MP_MT_BlendRGB48ByGrey16Mask(int width, int height, const unsigned short* previous,
                                  unsigned short* processed, const unsigned short* mask);

// Luminance of an RGB48 image into grey16. Without a weight image the
// record's lumr/lumg/lumb are used in 14-bit fixed point; with a weight image
// (channels summing to at most 32767) and positive luminance-per-pixel bits
// each pixel uses its own weights (>> 15).
int MP_MT_CalcGrey16Luminance(const unsigned short* source, const unsigned short* weights, unsigned short* destination,
                              int width, int height, const MP_Params* params);

// Box blur in place through the blur services: nothing below radius 1 (or
// NaN), one pass up to 1, else two; both axes wrap in panorama mode.
int MP_MT_BlurGrey16(unsigned short* map, int width, int height, float radius);
// The same with a caller-given scratch map of width * height values.
int MP_MT_BlurGrey16WithBuffer(unsigned short* map, int width, int height, float radius, unsigned short* scratch);

// Stretches min..max of the map to 0..65532 in place through g_aiSharedLUT
// (((v - min) 16383 / (max - min)) 4); a flat map keeps its values and the
// table becomes 65535 everywhere.
int MP_MT_NormalizeGrey16(unsigned short* map, int width, int height, const MP_Params* params);

// 65535 - v for every value when flag is not 0.
int MP_MT_InvertGrey16(unsigned short* map, int width, int height, int flag, const MP_Params* params);

// Pulls the map toward 65535: v -> (int)(v s + (1 - s) 65535) for
// 0 <= s < 1; nothing for s >= 1, a negative s or NaN.
void MP_MT_ScaleGrey16MaskStrength(unsigned short* map, int width, int height, float strength,
                                   const MP_Params* params);

// Squeezes every row into its left half ((row[2i] + row[2i + 1]) >> 1) and
// repeats it in the right half. Nothing below width 2.
void MP_MT_Grey16ToSideBySide(unsigned short* map, int width, int height, const MP_Params* params);

// Mixes each channel toward the mask value m with a 14-bit amount a:
// t = (v (16384 - a) + m a) >> 14, stored through the engine's float scaling.
// Nothing for an amount below 3; amounts above 16384 count as 16384.
void MP_MT_ShowGrey16MaskOnRGB48(unsigned short* rgb, const unsigned short* mask, int width, int height, int amount,
                                 const MP_Params* params);

// (int)(lambda T) of the brightness term T of a luminance value c: for
// lambda > 0, T = 2 max(0, c - 32768); for lambda < 0, T = 2 min(32767, c) -
// 65534; 0 for lambda 0. Shared by the detail maps and the mask operators.
inline int MP_Grey16BrightnessTerm(float lambda, int c)
{
    if (lambda > 0.0f)
        return static_cast<int>(static_cast<float>(2 * (c > 32768 ? c - 32768 : 0)) * lambda);
    if (lambda < 0.0f)
        return static_cast<int>(static_cast<float>(2 * (c < 32767 ? c : 32767) - 65534) * lambda);
    return 0;
}

// accumulator = min(accumulator, map), value by value.
void MP_MT_CombineGrey16Min(unsigned short* accumulator, const unsigned short* map, int width, int height,
                            const MP_Params* params);

// Detail map: weighted variance V of the 3x3 neighbourhood (weights 1 2 1 /
// 2 4 2 / 1 2 1; inner columns repeat the edge row at the top and bottom,
// the edge columns take only neighbours inside the image, wrapped across the
// sides in panorama mode), value (int)((V (1 - f) + f)^e 65535) with
// f = ((1 - s) 0.99 + 0.01) 0.0001 and e = 0.8 - 0.799 sqrt(s), plus
// (int)(lambda T) of the brightness term T, at most 65535; 65535 - value when
// sign < 0. Bands: the capped capacity. Nothing below width 2.
int MP_MT_CalcGrey16DetailMap(float sensitivity, float lambda, float sign, float, int bands, int width, int height,
                              const unsigned short* source, unsigned short* destination, const MP_Params* params);

// The detail map of MP_MT_CalcGrey16DetailMap, then the stretch table of its
// smallest value lo and largest hi in g_aiSharedLUT: clamp(trunc((i - lo) *
// 16383 / (hi - lo)) * 4, 0, 65535), or 65535 everywhere for a flat map. The
// map itself is not changed by the table.
int MP_MT_CalcGrey16DetailMapRange(float sensitivity, float lumWeight, float sign, float unused, int bands, int width,
                                   int height, const unsigned short* source, unsigned short* destination,
                                   const MP_Params* params);

// 8 x 8 block-grid map: (sqrt(dx^2 + dy^2) / (3.5 sqrt 2))^e 65535 with
// dx = x mod 8 - 3.5, dy = y mod 8 - 3.5, e = (1 - s) 7 + 1, then the
// brightness term and sign of the detail map. Nothing for a null map.
int MP_MT_CalcGrey16BlockArtifactMap(float sensitivity, float lambda, float sign, int bands, int width, int height,
                                     const unsigned short* source, unsigned short* destination,
                                     const MP_Params* params);
inline int MP_MT_CalcGrey16BlockGridMap(float sensitivity, float lambda, float sign, int bands, int width, int height,
                                        const unsigned short* source, unsigned short* destination,
                                        const MP_Params* params)
{
    return MP_MT_CalcGrey16BlockArtifactMap(sensitivity, lambda, sign, bands, width, height, source, destination,
                                            params);
}
