#pragma once
// The selective painter's 3D light: a painted height mask (bright = near)
// lights the image with an ambient light and up to ten point lights with
// falloff, specular term, cast shadows and glow.
//
// The steps run in row bands on the task pool and return when all bands are
// done; the layer arguments are not used. Z, Zmin and the shadow maps cover
// the whole image (rays and the shadow blur read them anywhere); only
// Calc3DLights changes the image, and only in columns x0..x1-1 of rows
// y0..y1-1. S and Q are MP_SP_SHADOWMIN_SIZE and MP_SP_SHADOWMAP_STEP.

#include "engine/editing/mp_painter_data.h"

#include <cstdint>

// Relief normals of the height mask (w x h): per mask pixel the pair U, V
// (32768 = flat) from the 3 x 3 neighbourhood, borders repeated.
void Calc3DLightUVMap(const SSePa_PainterData* data, const unsigned short* heightMask, unsigned short* uvMap);

// Z (W x H) = 65535 - the unsmoothed height mask at each image pixel.
void CalcScaledShadowZBuffer(const SSePa_PainterData* data, unsigned short* Z, int layer, int x0, int y0, int x1,
                             int y1, const int* colMap, const int* rowMap);

// Zmin = the minimum of Z over a window reaching S + 1 places back and S - 1
// forward, rows first (into temp, W x H values), then columns.
void CalcMinimumShadowZBuffer(const SSePa_PainterData* data, const unsigned short* Z, unsigned short* Zmin,
                              unsigned short* temp, int layer, int x0, int y0, int x1, int y1, const int* colMap,
                              const int* rowMap);

// One shadow map (W x H bytes, 255 = in shadow) for each light that is on
// and casts a shadow, traced once per Q x Q block; maps of other lights are
// not touched and may be null.
void Calc3DShadowMaps(const SSePa_PainterData* data, unsigned char* shadowMaps[MP_SP_LIGHTS],
                      const unsigned short* uvMap, const unsigned short* Z, const unsigned short* Zmin, int layer,
                      int x0, int y0, int x1, int y1, const int* colMap, const int* rowMap);

// The light model over the update region of pResult.
void Calc3DLights(const SSePa_PainterData* data, unsigned char* const shadowMaps[MP_SP_LIGHTS],
                  const unsigned short* uvMap, const unsigned short* Z, const unsigned short* Zmin, int layer, int x0,
                  int y0, int x1, int y1, const int* colMap, const int* rowMap);

// The painter driver's 3D stage over the update region: sets S and Q, takes
// its buffers (checked against the available memory first), smooths the
// height mask, computes normals, shadows (blurred by shadow type) and light,
// and frees its buffers. scratch is the driver's W x H x 3 effect buffer.
// Returns 0 (also when the layer is off or changes nothing), or -1 with the
// image untouched when its memory could not be had.
int MP_CalcSP3DLightStage(const SSePa_PainterData* data, int x0, int y0, int x1, int y1, const int* colMap,
                          const int* rowMap, unsigned short* scratch);

// Shadow-map blur radius of a shadow type for an image of width x height:
// trunc(max side x f x 0.01), f = 6, 3.5, 2, 1 for types 4, 3, 2, other;
// 2 when below 3.
int MP_CalcSPShadowBlurRadius(int shadowType, int width, int height);
