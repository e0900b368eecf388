#pragma once
// The selective painter's Texture layers: an 8-bit texture of the engine's
// image and texture slots, scaled, moved and bent by the image's luminance,
// recoloured, mixed with the image's colours and lit by a highlight from the
// relief of image and texture together.

#include "engine/editing/mp_painter_data.h"

// Engine-global curves (65536 floats each), filled by MP_CalcSPPhongTable
// before the texture step reads them: the specular curve S and the gamma
// curves GR, GG, GB. Written and read under the operator lock.
extern float MP_SP_PhongCurve[65536];
extern float MP_SP_GammaCurve[3][65536];

// A texture layer's values clamped to their ranges (quality to 0..4); a
// value that is not a number takes its neutral value: intensity 0, scale 1,
// scale H/V, perspective, offsets, contrast and distortion 0, luminance 1,
// gammas 0.5, colour source 0, specularity 1, image structure 0.
struct SSePa_TextureValues
{
    float intensity, scale, scaleH, scaleV, perspectiveH, perspectiveV, offsetH, offsetV;
    float luminance, contrast, gamma[3], colorSource, specularity, imageStructure, distortH, distortV;
    int index, quality, layerFX;
};
SSePa_TextureValues MP_SPTextureValues(const SSePa_PainterData* data, int layer);

// Sub-sample offsets of texture quality 0..4 (1, 5, 9, 13, 21 samples) into
// dx, dy (room for 21); returns the count.
int MP_CalcSPTextureSamples(int quality, float* dx, float* dy);

// Fills the gradient pairs (values W * H onwards of the buffer: gx, gy per
// pixel, each 32768 + (trunc(g * s) >> 4)) from the luminance map (the
// buffer's first W * H values) over the region grown by margin, clipped to
// the image. The 3 x 3 neighbourhood wraps around the image borders.
void MP_CalcGradientFromLuminanceMap(const SSePa_PainterData* data, unsigned short* buffer, int x0, int y0, int x1,
                                     int y1, int margin, float s);

// "Phongtable": S and GR, GG, GB for texture layer `layer`.
void MP_CalcSPPhongTable(const SSePa_PainterData* data, int layer);

// "Create UV-Map": the layer texture's relief map (tw x th texels: U, grey,
// V) in the calling thread's scratch buffer; null when the scratch is
// refused or the layer names no 8-bit RGB texture.
unsigned char* MP_CalcSPTextureUVMap(const SSePa_PainterData* data, int layer);

// "Texturemask": lays texture layer `layer` over columns x0..x1-1, rows
// y0..y1-1 of pResult; buffer holds the blurred luminance map and gradient
// pairs, uv the UV map of the layer's texture. Nothing without UV map,
// texture, mask or maps.
void MP_CalcSPTextureMask(const SSePa_PainterData* data, int layer, int x0, int y0, int x1, int y1, int W, int H,
                          const int* colMap, const int* rowMap, const unsigned short* buffer,
                          const unsigned char* uv);

// The driver's texture step for one layer. Unless *marker is 6, builds the
// blurred luminance map (radius trunc(0.02 * max(W, H)), 2 passes) over the
// region, its margin and the opposite image borders the wrapped gradient
// reads, then the gradient pairs, and sets *marker to 6. Then the Phong
// table, the UV map and the texture mask, with their timing lines. A layer
// without a usable texture changes nothing and builds no map.
void MP_SPRunTextureLayer(const SSePa_PainterData* data, int layer, int x0, int y0, int x1, int y1,
                          const int* colMap, const int* rowMap, unsigned short* scratch, int* marker);
