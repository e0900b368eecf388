#pragma once
// Separable box blurs: a horizontal running-sum pass over rows, then a
// vertical running-sum pass over columns, repeated per pass. The cost per
// pixel does not depend on the radius.
//
// Multi-pass members take a total radius R and a pass count P (P < 1 blurs
// nothing). Pixel-size arguments are those of the callers (2 grey16/signed16,
// 1 grey8, 4 float, 6 RGB48, 12 float RGB); the source pixel size is not read.
// Return codes: MP_SUCCESS (also when nothing was done), MP_OUTOFMEMORY (an
// allocation failed or a caller-given intermediate buffer is null), and
// MP_BADSIZE (width or height <= 0) for the four RGB48 members, MP_ZEROPOINTER
// for a null source or destination. Every multi-pass member refuses a pass
// count above MP_MAX_BLUR_PASSES (or, given as a float, one that is not a
// number) with MP_BADSIZE, leaving the destination untouched.
//
// The caller-given intermediate buffers hold width * height pixels of the
// member's pixel kind. Drivers wait for their tasks before returning and keep
// their job block on their own stack.

#include "engine/runtime/mp_defs.h"

struct MP_Params;

// More passes than any caller asks for (the Gaussian blur runs four); each
// pass sweeps the whole image.
#define MP_MAX_BLUR_PASSES 100

// grey16, own intermediate; radii ceil(R / P) while the remainder lasts; every pass reads src.
int MP_MT_BlurUnsignedShortBufferKernelSize(int radius, int passes, int width, int height,
                                            const unsigned short* src, unsigned short* dst,
                                            int srcPixelSize, int pixelSize);
// grey16, caller's intermediate; radius R / P; every pass reads src.
int MP_MT_BlurUnsignedShortBufferWithTemp(int radius, int passes, int width, int height,
                                          const unsigned short* src, unsigned short* dst,
                                          int srcPixelSize, int pixelSize, unsigned short* temp);
// grey16, scratch intermediate; radii ceil(R / P), the rest at least 1; later passes read dst.
int MP_MT_BlurUnsignedShortBufferScratch(int radius, int passes, int width, int height,
                                         const unsigned short* src, unsigned short* dst,
                                         int srcPixelSize, int pixelSize);
// grey16, all passes of one direction inside each band, scratch as second
// buffer; src is overwritten. The result ends in dst.
int MP_MT_BlurUnsignedShortBufferPingPong(int radius, int passes, int width, int height,
                                          unsigned short* src, unsigned short* dst,
                                          int srcPixelSize, int pixelSize);
// signed16, own / caller's intermediate; radius R / P; every pass reads src.
int MP_MT_BlurShortBuffer(int radius, int passes, int width, int height, const short* src,
                          short* dst, int srcPixelSize, int pixelSize);
int MP_MT_BlurShortBufferWithTemp(int radius, int passes, int width, int height, const short* src,
                                  short* dst, int srcPixelSize, int pixelSize, short* temp);
// Wrap-around (panorama) members: p[0][0] total radius, p[1][0] pass count.
// MP_BlurGrey16Wrap: signed16, both axes wrap around (the panorama twin of the
// weight-map blur MP_BlurGrey16HorVer).
int MP_BlurGrey16Wrap(int width, int height, const short* src, short* dst, int srcPixelSize,
                      int pixelSize, const MP_Params* params);
int MP_BlurGrey16Params(int width, int height, const unsigned short* src, unsigned short* dst,
                        int srcPixelSize, int pixelSize, const MP_Params* params);
// RGB48, 24-bit reciprocal clamped to 65535; radius R / P; later passes read
// dst; a radius <= 0 copies src to dst when they differ.
int MP_MT_BlurRGB48Buffer(int radius, int passes, int width, int height,
                          const unsigned short* src, unsigned short* dst, int srcPixelSize,
                          int pixelSize);
int MP_MT_BlurRGB48BufferWithTemp(int radius, int passes, int width, int height,
                                  const unsigned short* src, unsigned short* dst, int srcPixelSize,
                                  int pixelSize, unsigned short* temp);
// One horizontal or one vertical pass of the given radius, src to dst (may be one buffer).
int MP_MT_BlurRGB48BufferHorizontal(int radius, int width, int height, const unsigned short* src,
                                    unsigned short* dst);
int MP_MT_BlurRGB48BufferVertical(int radius, int width, int height, const unsigned short* src,
                                  unsigned short* dst);
// RGB48 channels 0 and 2 only (channel 1 of dst is never written); radius R / P.
int MP_MT_BlurRGB48BufferChannels02(int radius, int passes, int width, int height,
                                    const unsigned short* src, unsigned short* dst,
                                    int srcPixelSize, int pixelSize);
// grey8, caller's intermediate; radii ceil(R / P) while the remainder lasts.
int MP_MT_BlurByteBufferWithTemp(int radius, int passes, int width, int height,
                                 const unsigned char* src, unsigned char* dst, int srcPixelSize,
                                 int pixelSize, unsigned char* temp);
// float, mean of the window, negative results become 0; radius R / P.
int MP_BlurFloatBuffer(int radius, int passes, int width, int height, const float* src, float* dst,
                       int srcPixelSize, int pixelSize);
// float RGB, raw window sums scaled once by 1 / (2r + 1)^2; radius R / P.
int MP_MT_BlurFloatRGBBuffer(int radius, int passes, int width, int height, const float* src,
                             float* dst, int srcPixelSize, int pixelSize);

// Per-pass radius k (0-based) of the splitting rules, for callers and tests:
// rule 0 floor, 1 ceiling with remainder, 2 ceiling at least 1,
// 3 (R + 1) / P with remainder. Returns 0 for a skipped pass or P < 1.
int MP_CalcBlurPassRadius(int rule, int radius, int passes, int k);

// Rectangle members: the rectangle [x0, x1) x [y0, y1) of dst (clipped to the
// image) gets exactly what the whole-image member writes there, each pass
// reading the one before (for the grey16 member that is its in-place run,
// src == dst); the rest of dst is not written. src is read only in the
// rectangle grown by the total radius, clipped to the image; src and dst may
// be one buffer. Same codes as MP_MT_BlurRGB48Buffer (MP_BADSIZE for an empty
// image); nothing for an empty rectangle.
int MP_MT_BlurUnsignedShortBufferKernelSizeRect(int radius, int passes, int width, int height,
                                                const unsigned short* src, unsigned short* dst, int x0, int y0,
                                                int x1, int y1);
int MP_MT_BlurRGB48BufferRect(int radius, int passes, int width, int height, const unsigned short* src,
                              unsigned short* dst, int x0, int y0, int x1, int y1);
