#pragma once
// Whole-image utilities over raw buffers: mirror, flip, copy, grey expansion,
// blending, polar warp, border colour, luminance means and extrema, and the
// natural cubic spline table.
//
// RGB48: three unsigned 16-bit values (R, G, B) per pixel, rows back to back.
// Drivers named MP_MT_ run in row bands on the task pool and wait before
// returning.

void MP_MT_MirrorHorizontalRGB48(unsigned short* image, int width, int height);
void MP_MT_FlipVerticalRGB48(unsigned short* image, int width, int height);
void MP_MT_CopyRGB48(const unsigned short* src, unsigned short* dst, int width, int height);
void MP_MT_Grey16ToRGB48(const unsigned short* src, unsigned short* dst, int width, int height);
// The first channel of an RGB48 image as a grey16 map.
void MP_MT_RGB48ToGrey16(const unsigned short* src, unsigned short* dst, int width, int height);
// Signed 16-bit map (weight maps) into all three channels, offset by 32768,
// and the first channel back with the offset removed.
void MP_MT_Signed16ToRGB48(const short* src, unsigned short* dst, int width, int height);
void MP_MT_RGB48ToSigned16(const unsigned short* src, short* dst, int width, int height);
// Row bands of the copy, the grey expansion and the luminance extrema for an
// image of `pixels` pixels at the engine's thread count: small images get
// fewer bands.
int MP_CalcCopyBandCount(long long pixels);
int MP_CalcExpansionBandCount(long long pixels);
int MP_CalcExtremaBandCount(float pixels);
// image = base + (image - base) * amount, per channel, clamped to 0..65535.
void MP_MT_BlendRGB48(const unsigned short* base, unsigned short* image, int width, int height,
                      float amount);
// Polar warp about (centreX, centreY) (relative 0..1). Returns 0, or -1 when
// working memory cannot be allocated (destination untouched).
int MP_MT_WarpRGB48(int width, int height, const unsigned short* src, unsigned short* dst,
                    float rotation, float twist, float zoom, float centreX, float centreY, int tile);

// Mean colour of the border strips of a 0xAARRGGBB image; each output may be
// null. Without samples (no image, or both sides below 25) the result is 128.
void MP_CalcBorderColorRGBA8(int width, int height, const unsigned int* pixels,
                             unsigned char* r, unsigned char* g, unsigned char* b);

// Sampled average luminance 0..1 (every 4th pixel of every 4th row); 0 without
// an image, 0.5 for images narrower or lower than 4 pixels.
float MP_UI_GetAverageLuminance(float width, float height, const unsigned short* image);
float MP_CalcMeanLuminance(float width, float height, const unsigned short* image);
float MP_MT_CalcMeanLuminance(float width, float height, const unsigned short* image);
// Mean over samples (every k-th row and column, x from 1 to w - 2, k from the
// pixel count) of weight x S^(1/8), S the summed |R+G+B| difference to the 8
// neighbours (rows clamped), each band divided by its largest S^(1/8);
// on the weight's scale 0..65535.
double MP_MT_CalcWeightedContrast(const unsigned short* rgb, const unsigned short* weight, int w, int h);
// Always 1; each output may be null.
int MP_MT_CalcMeanLuminanceRGB(float width, float height, const unsigned short* image,
                               float* lum, float* r, float* g, float* b);
void MP_CalcLuminanceMinMax(float width, float height, const unsigned short* image,
                            float* minimum, float* maximum);
void MP_MT_CalcLuminanceMinMax(float width, float height, const unsigned short* image,
                               float* minimum, float* maximum);

// Natural cubic spline through n points (x ascending), evaluated at steps + 1
// evenly spaced positions from a to b into table. Needs 2 <= n <= 501 and
// steps >= 0; otherwise the table is left untouched.
void MP_CalcCubicSplineTable(float a, float b, int steps, float* table, int n, const float* x,
                             const float* y);
