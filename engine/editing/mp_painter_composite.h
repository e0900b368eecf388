#pragma once
// The selective painter's Composite layers: a picture zoomed, scrolled and
// stretched over the image, graded (contrast, saturation, colour
// temperature, brightness), optionally bending the image behind it by its
// own brightness, and blended in by the painted mask.

#include "engine/editing/mp_painter_data.h"

// Engine-global tables, filled completely before any band task reads them:
// the composite channel curves C0..C2 (floats 0..65535) and the composite
// luminance table CL (0..65535). Written and read under the operator lock.
extern float MP_SP_CompositeCurve[3][65536];
extern int MP_SP_CompositeLuminance[65536];

// A composite layer's values clamped to their ranges; a value that is not
// a number takes its neutral value (intensity 0, zoom 1, scroll and
// distortion 0, luminance 1, contrast and saturation 0.5, temperature 0.35,
// aspect 1).
struct SSePa_CompositeValues
{
    float intensity, zoom, scrollH, scrollV, distortH, distortV;
    float luminance, contrast, saturation, temperature, aspect;
    int tiling, autoAspect, originalWidth, originalHeight, layerFX;
};
SSePa_CompositeValues MP_SPCompositeValues(const SSePa_PainterData* data, int layer);

// "Composite create table": CL for the layer's luminance lc, exponent
// (2 - lc)^4 above b = 2 - lc = 1, else (b - 1) * 0.98 + 1; lc = 1 gives the
// identity. In row bands of the table.
void MP_CalcSPCompositeTable(const SSePa_PainterData* data, int layer);

// Fills C0..C2 = 65535 * clamp((i / 65535)^e, 0, 1) over entries
// first..end - 1; the identity when all three exponents lie within 0.001
// of 1. Runs inside band tasks: the caller holds the operator lock.
void MP_CalcSPCompositeCurves(float e0, float e1, float e2, int first = 0, int end = 65536);

// The three channel exponents of a colour temperature 0..1 (0.35 neutral).
void MP_CalcSPCompositeExponents(float temperature, float* e0, float* e1, float* e2);

// Contrast factor K (204..2048, 1024 neutral) and saturation factor Q
// (-1024..2048, 0 neutral) of the layer's 0..1 contrast and saturation.
int MP_CalcSPCompositeContrastFactor(float contrast);
int MP_CalcSPCompositeSaturationFactor(float saturation);

// One picture pixel through contrast K and saturation Q (both x 1024) and
// the channel curves: writes trunc(C0[r'']), trunc(C1[g'']), trunc(C2[b'']).
// Reads the curves without the lock (band tasks of the mask step).
void MP_CalcSPCompositePixelColor(int r, int g, int b, int contrast, int saturation, int* outR, int* outG,
                                  int* outB);

// Lays composite layer `layer` over columns x0..x1-1, rows y0..y1-1 of
// pResult (CL must hold the layer's table). With distortion the part of
// pResult it can reach (the region grown by 0.075 W + 3, clipped) is first
// copied into the calling thread's scratch buffer; when that is refused the
// layer runs without distortion. Nothing for a layer
// without mask or picture.
void MP_CalcSPCompositeMask(const SSePa_PainterData* data, int layer, int x0, int y0, int x1, int y1,
                            const int* colMap, const int* rowMap);

// The driver's composite step for one layer: the table, then the mask step,
// with their timing lines.
void MP_SPRunCompositeLayer(const SSePa_PainterData* data, int layer, int x0, int y0, int x1, int y1,
                            const int* colMap, const int* rowMap);
