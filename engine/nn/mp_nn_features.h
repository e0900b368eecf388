#pragma once
// Shared services of the network engine: the network scratch block, vector
// standardisation, the image means behind the mean-difference inputs, the
// feature-image set and three of its builders (local deviation, gradient and
// detail images), which run in row bands on the engine's task pool.
//
// The builders and the means hand their values to band tasks through the
// network engine's one job block (g_NNJob) and hold the operator lock while
// they run. Images are RGB48 (three unsigned 16-bit values per pixel).

#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_tasks.h"

#include <cstdint>

// The network engine's job block.
struct SNNJob
{
    int width;
    int height;
    const unsigned short* src;
    unsigned short* dst;
    int radius;
    float scale;
    unsigned char* scratch;         // per-task working memory, taskBytes each
    std::uint64_t taskBytes;
    std::uint64_t sums[MP_MAX_THREADS][3];  // per-task channel sums of the means
};
extern SNNJob g_NNJob;

// ---- Network scratch block ------------------------------------------------------

// A block of at least `bytes` bytes: the held block when it is large enough
// (contents kept), else a new one (the old one freed). Null when the
// allocation fails; the recorded size is then 0. A request of 0 allocates
// nothing. The block belongs to the engine.
float* MP_NN_GetBuffer(std::uint64_t bytes);
std::uint64_t MP_NN_GetBufferSize();
// Frees the block and records size 0, unless live preview is on.
void MP_NN_ClearBuffer();

// ---- Standardisation ---------------------------------------------------------------

// v[0], v[stride], ..., v[(n - 1) stride] become (v - mean) / deviation, the
// population deviation at least 0.001, in single precision. Nothing for
// n < 1 or stride < 1. Touches nothing but its arguments (safe in band tasks).
void MP_NN_Standardize(int n, int stride, float* v);

// ---- Image means (fractions of 65535) ---------------------------------------------
// Summed exactly in integers, so any image size gives the same mean as its
// crops would. 0 for a null image or a side below 1.

float MP_NN_GetMeanGrey(const unsigned short* image, int width, int height);
// Red, green, blue means; null outputs are skipped.
void MP_NN_GetChannelMeans(const unsigned short* image, int width, int height, float* red, float* green,
                           float* blue);
// Means of (R + G) / 2, (R + B) / 2, (G + B) / 2; null outputs are skipped.
void MP_NN_GetChannelPairMeans(const unsigned short* image, int width, int height, float* redGreen,
                               float* redBlue, float* greenBlue);

// ---- Feature images -------------------------------------------------------------------

#define MP_NN_FEATURE_IMAGES 29
// Frees every feature image and marks it absent.
void MP_NN_FreeFeatureImages();
// Feature image i (0..28, order of bits 0..8, 12a, 12b, ..., 15b, 20..23,
// 32..35, 40..43); null when absent or out of range.
unsigned short* MP_NN_GetFeatureImage(int index);
// Image i takes a block from MP_Alloc / MP_AllocLarge (freed with std::free);
// the block it held is freed. Out of range: the block is freed.
void MP_NN_SetFeatureImage(int index, unsigned short* image);

// ---- Builders ------------------------------------------------------------------------
// Each returns MP_SUCCESS, MP_ZEROPOINTER for a null image, MP_BADSIZE for a
// side below 1 or a radius out of range (nothing written), MP_OUTOFMEMORY
// when its band scratch cannot be allocated (nothing written). The caller
// allocates the destination.

// End row of band i (1..bands) of height rows: the integer part of
// i * height / bands in single precision, the last band ending at height.
int MP_NN_BandEnd(int i, int height, int bands);

// One value per pixel: scale * (2 m (1 - m))^(1/4), truncated, where m is the
// RMS difference of the 3 x 3 neighbourhood's grey from the centre's grey.
int MP_NN_CreateLocalDeviationImage(const unsigned short* src, unsigned short* dst, int width, int height,
                                    float scale);
// Horizontal (channel 0) and vertical (channel 2) gradients of R + G + B in
// the (2r + 1)^2 window, 32767 for a flat area; channel 1 is not written.
// radius 1..1000.
int MP_NN_CreateGradientImage(const unsigned short* src, unsigned short* dst, int width, int height, int radius,
                              float scale);
// Per channel sqrt(sum w (centre - neighbour)^2 / sum w) over the
// (2r + 1)^2 window, w = dx^2 + dy^2 (exact in integers). radius 1..150.
// Prints its duration.
int MP_NN_CreateDetailRGBImage(const unsigned short* src, unsigned short* dst, int width, int height, int radius);

// Band workers of the builders (rows y0..y1 - 1, values from g_NNJob).
void MP_NN_LocalDeviationWorker(TaskFuncParams t);
void MP_NN_GradientWorker(TaskFuncParams t);
void MP_NN_DetailRGBWorker(TaskFuncParams t);

// ---- Other names of the same services -------------------------------------------------

inline float* MP_NN_GetScratch(std::uint64_t bytes)
{
    return MP_NN_GetBuffer(bytes);
}
inline float MP_NN_CalcMeanLuminance(const unsigned short* rgb, int width, int height)
{
    return MP_NN_GetMeanGrey(rgb, width, height);
}
inline void MP_NN_CalcChannelMeans(const unsigned short* rgb, int width, int height, float* meanR, float* meanG,
                                   float* meanB)
{
    MP_NN_GetChannelMeans(rgb, width, height, meanR, meanG, meanB);
}
inline void MP_NN_CalcPairMeans(const unsigned short* rgb, int width, int height, float* meanRG, float* meanRB,
                                float* meanGB)
{
    MP_NN_GetChannelPairMeans(rgb, width, height, meanRG, meanRB, meanGB);
}
inline int MP_NN_CreateContrastAmplitudeImage(const unsigned short* image, unsigned short* grey16, int width,
                                              int height, float scale)
{
    return MP_NN_CreateLocalDeviationImage(image, grey16, width, height, scale);
}
