#pragma once
// Row-band converters of the side image exports: an exposure with its weight
// as alpha into a FreeImage bitmap, one channel spread to grey, and a 16-bit
// lookup table over an RGB48 image. RGB48: three unsigned 16-bit values per
// pixel, rows top to bottom; bitmap scanline y is image row height - 1 - y.

#include <FreeImage.h>

// RGB48 (plus its weights) into a 32-bit BGRA FIT_BITMAP (high bytes) or a
// FIT_RGBA16 bitmap (values unchanged) of width x height. With alpha, the
// alpha is clamp(weight + painted, 0, 65535) (>> 8 for 8 bits), a missing
// map counting as 0; without alpha it is opaque. Returns false and leaves the
// bitmap untouched when it has another type or size, or the image is null.
bool MP_MT_ConvertRGB48ToFIBitmapRGBA(int width, int height, FIBITMAP* bitmap, const unsigned short* image,
                                      const unsigned short* weight, const short* painted, bool alpha);

// dst (RGB48) receives channel 0..2 of src in all three channels.
void MP_MT_ChannelToRGB48(const unsigned short* src, unsigned short* dst, int width, int height, int channel);

// table[v] = trunc((v * 1.5259022e-05)^exponent * 65535) in single precision,
// 65536 entries.
void MP_CalcGammaTable16(float exponent, unsigned short* table);

// dst = table[src] for every channel (65536-entry table); dst may be src.
void MP_MT_ApplyTable16RGB48(const unsigned short* src, unsigned short* dst, int width, int height,
                             const unsigned short* table);
