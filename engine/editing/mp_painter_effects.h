#pragma once
// The selective painter's layered effects over an RGB48 image.
//
// Every entry takes the engine's operator lock for its whole run: the
// painter, the post-processing chain and batch runs may call at once, and
// they are served one after another. Per-call memory is the caller's own.

#include "engine/editing/mp_painter_data.h"

// Mask-type bits of MP_UI_CalcSPEffects.
#define MP_SP_STANDARD 1
#define MP_SP_COLORFILTER 2
#define MP_SP_COMPOSITE 4
#define MP_SP_TEXTURE 8
#define MP_SP_COLORIZE 16
#define MP_SP_3D 32

// Standard sub-type ids.
enum
{
    MP_SP_ORIGINALBLEND = 0,
    MP_SP_EXPOSE_NEG = 1,
    MP_SP_EXPOSE = 2,
    MP_SP_COLORINTENSITY = 3,
    MP_SP_COLORINTENSITY_NEG = 4,
    MP_SP_COLORSHIFT = 5,
    MP_SP_SHARPEN = 6,
    MP_SP_BLUR = 7,
    MP_SP_DETAILS = 8,
    MP_SP_DETAILS_NEG = 9,
    MP_SP_CONTRAST = 10,
    MP_SP_CONTRAST_NEG = 11,
    MP_SP_REDEYES = 12,
    MP_SP_BEAUTY = 13,
    MP_SP_EFFECTBLEND = 14,
};

// Applies every running layer of the mask types in flags to pResult, only
// inside the area around the last stroke (iAreaX/iAreaY/fAreaScale; the
// whole image for a negative centre), which is first copied from pSource
// unless pResult is pSource. Returns 0, -2 for a null record or image, -7
// for an image or mask side of 0 or less, -1 when working memory is refused;
// on -2 and -7 pResult is untouched, and on -1 either untouched or, when
// only the 3D stage's memory was missing, with every other step applied and
// nothing of the 3D stage.
int MP_UI_CalcSPEffects(SSePa_PainterData* data, int flags);

// 1 when the 3D layer's lights or ambient values change anything: a light
// on, |ambient intensity - 0.5| > 0.001 or an ambient colour channel more
// than 0.001 away from 1. 0 otherwise and for a null record.
int MP_SP3DLightHasEffect(const SSePa_PainterData* data);

// The 3D stage's shadow-map minimum size and step, as last set by a 3D run
// (8 and 3 before the first). Written and read under the operator lock.
extern int MP_SP_SHADOWMIN_SIZE;
extern int MP_SP_SHADOWMAP_STEP;
// Those two values for an image of width x height: min(min side / 200, 32)
// and min(min side / 500, 4), each raised to 2 below 3.
void MP_CalcSPShadowConstants(int width, int height, int* minSize, int* mapStep);

// The update region for the record: image columns x0..x1-1, rows y0..y1-1.
// wholeMask forces the whole mask rectangle. False for sizes of 0 or less.
bool MP_CalcSPUpdateRegion(const SSePa_PainterData* data, bool wholeMask, int* x0, int* y0, int* x1, int* y1);

// The column map (W entries) and row map (H entries) from image to mask.
void MP_CalcSPMaskMaps(const SSePa_PainterData* data, int* colMap, int* rowMap);

// ---- Standard per-pixel effects --------------------------------------------
// Each runs layer `id` of the record over columns x0..x1-1 and rows y0..y1-1
// of pResult in place, reading the layer's mask through the maps, in row
// bands on the task pool; it returns when all bands are done. Nothing
// happens for a null record, result, mask or map or an empty region.

void MP_CalcSPEffects_EffectBlend(const SSePa_PainterData* data, int id, int x0, int y0, int x1, int y1,
                                  const int* colMap, const int* rowMap);
void MP_CalcSPEffects_OriginalBlend(const SSePa_PainterData* data, int id, int x0, int y0, int x1, int y1,
                                    const int* colMap, const int* rowMap);
void MP_CalcSPEffects_ColorShift(const SSePa_PainterData* data, int id, int x0, int y0, int x1, int y1,
                                 const int* colMap, const int* rowMap);
void MP_CalcSPEffects_Redeyes(const SSePa_PainterData* data, int id, int x0, int y0, int x1, int y1,
                              const int* colMap, const int* rowMap);
// blurred: a blurred copy of the image, W x H RGB48.
void MP_CalcSPEffects_Blur(const SSePa_PainterData* data, int id, int x0, int y0, int x1, int y1,
                           const int* colMap, const int* rowMap, const unsigned short* blurred);
// smart 0 runs the plain variant, any other value the smart one.
void MP_CalcSPEffects_ColorIntensity(const SSePa_PainterData* data, int id, int x0, int y0, int x1, int y1,
                                     const int* colMap, const int* rowMap, int smart);
void MP_CalcSPEffects_ColorIntensity_Neg(const SSePa_PainterData* data, int id, int x0, int y0, int x1, int y1,
                                         const int* colMap, const int* rowMap, int smart);
void MP_CalcSPEffects_Expose(const SSePa_PainterData* data, int id, int x0, int y0, int x1, int y1,
                             const int* colMap, const int* rowMap, int smart);
void MP_CalcSPEffects_Expose_Neg(const SSePa_PainterData* data, int id, int x0, int y0, int x1, int y1,
                                 const int* colMap, const int* rowMap, int smart);
void MP_CalcSPEffects_Contrast(const SSePa_PainterData* data, int id, int x0, int y0, int x1, int y1,
                               const int* colMap, const int* rowMap, int smart);
void MP_CalcSPEffects_Contrast_Neg(const SSePa_PainterData* data, int id, int x0, int y0, int x1, int y1,
                                   const int* colMap, const int* rowMap, int smart);

// ---- Standard neighbourhood effects (mp_painter_detail.cpp) ----------------
// scratch: the call's effect scratch buffer, whose first W x H values hold
// the luminance map of pResult (MP_CalcSPLuminanceMap): unblurred for
// Sharpen, blurred for the other three. Details_Neg and Beauty take 0.75
// and 0.5 of the layer's intensity.

void MP_CalcSPEffects_Sharpen(const SSePa_PainterData* data, int id, int x0, int y0, int x1, int y1,
                              const int* colMap, const int* rowMap, unsigned short* scratch, int smart);
void MP_CalcSPEffects_Details(const SSePa_PainterData* data, int id, int x0, int y0, int x1, int y1,
                              const int* colMap, const int* rowMap, unsigned short* scratch, int smart);
void MP_CalcSPEffects_Details_Neg(const SSePa_PainterData* data, int id, int x0, int y0, int x1, int y1,
                                  const int* colMap, const int* rowMap, unsigned short* scratch, int smart);
void MP_CalcSPEffects_Beauty(const SSePa_PainterData* data, int id, int x0, int y0, int x1, int y1,
                             const int* colMap, const int* rowMap, unsigned short* scratch, int smart);
