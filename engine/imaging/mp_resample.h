#pragma once
// Region resamplers and preview sizes.
//
// Region arguments, in this order: target width W and height H, target row
// stride S (pixels), source width sw (also the source row stride) and height
// sh, and the source rectangle x0, y0, x1, y1 (right and bottom exclusive,
// fractional values allowed). Scale factors: sx = (x1 - x0) / W,
// sy = (y1 - y0) / H. Source pixels outside the source are clamped to its
// edge. Nothing is written for null buffers or W, H <= 0. Nothing is written
// either for values no engine buffer has: a value that is not finite, a
// stride below W, W * H, S * H or sw * sh above MP_MAX_PIXELS, a rectangle
// corner farther than MP_MAX_PIXELS from 0. Source and target must be
// different buffers.

#include "engine/runtime/mp_defs.h"

// Preview size of a width x height image within a megapixel budget; sets the
// engine's preview scaling factor. factor may be null. A side not above 0 or
// not finite, or a budget not finite, gives 0 x 0 with factor 0 and leaves
// the scaling factor alone.
void MP_CalcPreviewSize(float width, float height, float megapixels, float* outWidth,
                        float* outHeight, float* factor);
// The same size and factor without touching the engine's scaling factor
// (0 x 0 and factor 0 for the same cases).
void MP_PreviewSizeFor(float width, float height, float megapixels, float* outWidth, float* outHeight,
                       float* factor);

// RGB48 front ends: copy when the rectangle has the target size, bilinear when
// sx < 2 or sy < 2, else area average. Return 0, or MP_BADSIZE for refused
// values (above).
int MP_ResampleRegion(float W, float H, float S, float sw, float sh, float x0, float y0, float x1,
                      float y1, const unsigned short* src, unsigned short* dst);
int MP_MT_ResampleRegion(float W, float H, float S, float sw, float sh, float x0, float y0,
                         float x1, float y1, const unsigned short* src, unsigned short* dst);

void MP_CopyRegionRGB48(float W, float H, float S, float sw, float sh, float x0, float y0,
                        float x1, float y1, const unsigned short* src, unsigned short* dst);
void MP_ResampleRegionBilinearRGB48(float W, float H, float S, float sw, float sh, float x0,
                                    float y0, float x1, float y1, const unsigned short* src,
                                    unsigned short* dst);
void MP_MT_ResampleRegionBilinearRGB48(float W, float H, float S, float sw, float sh, float x0,
                                       float y0, float x1, float y1, const unsigned short* src,
                                       unsigned short* dst);
void MP_ResampleRegionAreaRGB48(float W, float H, float S, float sw, float sh, float x0, float y0,
                                float x1, float y1, const unsigned short* src, unsigned short* dst);
void MP_MT_ResampleRegionAreaRGB48(float W, float H, float S, float sw, float sh, float x0,
                                   float y0, float x1, float y1, const unsigned short* src,
                                   unsigned short* dst);
// grey16 bilinear, banded.
void MP_MT_ResampleRegionBilinear(float W, float H, float S, float sw, float sh, float x0,
                                  float y0, float x1, float y1, const unsigned short* src,
                                  unsigned short* dst);
// signed16 box centred on each target sample (weight maps); calling thread.
void MP_ResampleRegionCentered(float W, float H, float S, float sw, float sh, float x0, float y0,
                               float x1, float y1, const short* src, short* dst);
// The same in row bands on the task pool (the same values).
void MP_MT_ResampleRegionCentered(float W, float H, float S, float sw, float sh, float x0, float y0,
                                  float x1, float y1, const short* src, short* dst);
// Nearest-pixel rendering into opaque 0xAARRGGBB pixels, with the show-limits
// colouring when that setting is on, else the display gamma when gammaFlag is
// non-zero, else the high byte of each channel.
void MP_RenderRegionToARGB32(float W, float H, float S, float sw, float sh, float x0, float y0,
                             float x1, float y1, const unsigned short* src, unsigned int* dst,
                             int gammaFlag);
