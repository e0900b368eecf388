#pragma once
// Rendering of 16-bit images into 32-bit display buffers (0xAARRGGBB, memory
// order B, G, R, A): plain conversions, the aspect-fit rule, fitted renderers
// for image slots, the crop and geometry previews, weight-map overlays and the
// text-shadow pass. The caller owns and sizes every buffer; banded routines
// wait for their tasks before they return.

#include "engine/runtime/mp_defs.h"

#include <cstddef>
#include <cstdint>

#define MP_DISPLAY_GAMMA_SIZE 65536

// Fitted rectangle in view pixels (right and bottom exclusive).
struct MP_FitRect
{
    int left;
    int top;
    int right;
    int bottom;
};

// The fit rule: places a w x h source inside a W x H view. A non-positive
// side gives the empty rectangle (0, 0, 0, 0).
MP_FitRect MP_CalcFitRectPixels(int viewWidth, int viewHeight, int imageWidth, int imageHeight);

// Fills everything of a W x H view outside r with the background colour.
void MP_FillOutsideFitRect(unsigned int* target, int W, int H, const MP_FitRect& r);

// The calling thread's display gamma table for MP_GetGamma(), rebuilt only
// when the gamma changed since its last build: entry k = trunc((k / 65535)^g
// * 65535). The table stays valid on this thread until its next rebuild;
// band tasks of the caller may read it.
const int32_t* MP_UpdateDisplayGammaTable();

// Effective fusion weight: clamp(w + 2 * T[o + 32768], 0, 65535) with T the
// contrast curve table; w without offsets, 0 without a weight map.
static inline int MP_EffectiveWeight(const unsigned short* weights, const short* offsets, const int16_t* curve,
                                     std::size_t index)
{
    if (!weights)
        return 0;
    int w = weights[index];
    if (offsets && curve) {
        w += 2 * curve[offsets[index] + 32768];
        w = w < 0 ? 0 : (w > 65535 ? 65535 : w);
    }
    return w;
}

void MP_MT_ConvertRGB48ToARGB32(int width, int height, const unsigned short* source, unsigned int* target);
void MP_MT_ConvertRGB48ToRGB24(int width, int height, int sourceStride, int sourceHeight,
                               const unsigned short* source, unsigned char* target);
// Band count of the RGB24 conversion for a width x height image.
int MP_CalcRGB24BandCount(int width, int height, int threads);

// Relative fit rectangle; null outputs are skipped. Returns 1, or 0 with all
// given outputs 0 when a box or image side is not positive.
int MP_UI_CalcFitRect(int boxWidth, int boxHeight, int imageWidth, int imageHeight, float* left, float* top,
                      float* right, float* bottom);
int MP_UI_CalcFitRectF(int boxWidth, int boxHeight, int imageWidth, int imageHeight, float* left, float* top,
                       float* right, float* bottom);

int MP_UI_RenderImageSlotARGB(int viewWidth, int viewHeight, unsigned int* target, int slot);

int MP_UI_RenderCropPreview(int viewWidth, int viewHeight, unsigned int* target, int imageWidth, int imageHeight,
                            const unsigned short* image, float cropLeft, float cropTop, float cropRight,
                            float cropBottom, float* outLeft, float* outTop, float* outRight, float* outBottom);

// The two layers every crop preview of the image is made of, both
// viewWidth x viewHeight with the background around the fit: the fit in
// colour (plain) and in grey. Returns 0 without buffers or image.
int MP_UI_RenderCropLayers(int viewWidth, int viewHeight, unsigned int* plain, unsigned int* grey, int imageWidth,
                           int imageHeight, const unsigned short* image);
// The crop preview of the crop rectangle composed by row spans from the
// layers of MP_UI_RenderCropLayers: pixel for pixel MP_UI_RenderCropPreview's
// picture of the same image. target must not overlap the layers.
int MP_UI_ComposeCropPreview(int viewWidth, int viewHeight, unsigned int* target, const unsigned int* plain,
                             const unsigned int* grey, int imageWidth, int imageHeight, float cropLeft,
                             float cropTop, float cropRight, float cropBottom);

int MP_UI_RenderGeometryPreview(int viewWidth, int viewHeight, unsigned int* target, int imageWidth,
                                int imageHeight, const unsigned short* image, const float* shapeData,
                                int shapeCount, float opacity);

void MP_UI_RenderWeightMapARGB(float viewWidth, float viewHeight, float viewStride, float sourceStride, float x0,
                               float y0, float x1, float y1, const unsigned short* weights, const short* offsets,
                               unsigned int* target);

void MP_UI_RenderExposureWeightsARGB(int viewWidth, int viewHeight, int viewStride, int imageWidth,
                                     int imageHeight, float x0, float y0, float x1, float y1,
                                     const unsigned short* image, float strength, const unsigned short* weights1,
                                     const unsigned short* weights2, const unsigned short* weights3,
                                     const short* offsets1, const short* offsets2, const short* offsets3,
                                     unsigned int* target, int gammaFlag);

void MP_MT_PaintTextShadows(unsigned short* image, const unsigned short* mask, int imageWidth, int maskWidth,
                            int maskHeight, int textLeft, int textRight, int textTop, int textBottom, int clipLeft,
                            int clipRight, int clipTop, int clipBottom);
