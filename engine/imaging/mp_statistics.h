#pragma once
// Image statistics of RGB48 images and the automatic estimates derived from
// them. The estimates sample the image on a fixed grid (rows and columns of the
// image, not of the bands), so results do not depend on the thread count.
// Images too small for an estimate's sample grid give 0.

#include "engine/runtime/mp_defs.h"

// 10 x the noise sigma of the channel sum (step < 1 means 1; callers pass 2).
float MP_UI_EstimateDeNoise(int width, int height, const unsigned short* image, int step);
// Mean colour deviation from grey, sampled every third pixel and row.
float MP_UI_EstimateColor(int width, int height, const unsigned short* image);
// Mean brightness 0..1, sampled every second pixel and row.
float MP_UI_EstimateGamma(int width, int height, const unsigned short* image);
// Detail (Laplacian) estimate (step < 1 means 1; callers pass 3).
float MP_UI_EstimateSharpen(int width, int height, int step, const unsigned short* image);
// Displacement measure over an N x N window of shifts (step < 1 means 1).
float MP_UI_EstimateSharpenImageCompare(int width, int height, int step,
                                        const unsigned short* image, int windowSize);
// Detail estimate of the image shrunk to the budget in megapixels; 0.01 when
// the scratch buffer cannot be had.
float MP_UI_EstimateContrast(int width, int height, const unsigned short* image, float megapixels);
// Derives the engine's luminance weights from the mid-tone colours; returns
// the accepted weight sum or 0.33333334 (equal weights stored).
float MP_UI_CalcAutoLuminanceWeights(const unsigned short* image, int width, int height,
                                     int banded);
// Soft erosion of a grey16 map, in place: 0, MP_OUTOFMEMORY, MP_ZEROPOINTER or
// MP_NORESOLUTION.
int MP_MT_ErodeGrey16(int passes, int width, int height, unsigned short* map);
// Weight-map weighted mean of the normalised local detail.
double MP_MT_CalcWeightedDetail(const unsigned short* image, const unsigned short* weights,
                                int width, int height);
