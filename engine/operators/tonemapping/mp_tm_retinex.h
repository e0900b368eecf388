#pragma once
// Multi-scale Retinex with colour restoration (MP_calcPixelRetinex per
// channel, MP_calcPixelLumRetinex on a shared luminance surround, both in
// mp_kernels.h) and the recursive Gaussian of Young and van Vliet that makes
// its surrounds: a fixed number of operations per sample whatever sigma is.

#include "engine/operators/mp_params.h"

// Coefficients of sigma: c[0] = B, c[1..4] = b0, b1, b2, b3.
void MP_GaussRecursiveCoefficients(float* coefficients, float sigma);

// Forward and backward recursion over one line of length n; forward and
// backward are n + 3 floats each. Input and output may be one line.
void MP_GaussRecursiveLine(const float* input, float* output, float* forward, float* backward, int length,
                           const float* coefficients);
// The same over every stride-th element.
void MP_GaussRecursiveLineStrided(const float* input, float* output, float* forward, float* backward, int length,
                                  int stride, const float* coefficients);

// A float plane blurred in place at sigma, rows then columns through temp
// (width x height floats), band-parallel, several lines per task side by side
// (the bytes of the line filters above). MP_SUCCESS, MP_OUTOFMEMORY (line
// buffers), MP_ZEROPOINTER or MP_BADSIZE.
int MP_GaussRecursivePlane(float* plane, float* temp, int width, int height, float sigma);

// Largest scale count of the cores.
#define MP_RETINEX_MAX_SCALES 5

// Surround base of an image: max(width, height) / 20 limited to 20..250.
int MP_RetinexBase(int width, int height);
// sigma_j = base * 0.5 * (j / max(1, n - 1))^2 + 2 for j = 0..n-1.
void MP_RetinexScales(float* table, int n, int base);

// A Retinex value v of contrast kappa on the 16-bit scale: v = 20 is the
// middle, 20 - 3 kappa and below black, 20 + 3 kappa and above white.
inline unsigned short MP_RetinexToOutput(float v, float kappa)
{
    const float lo = 20.0f - 3.0f * kappa;
    float d = (20.0f + 3.0f * kappa) - lo;
    if (d == 0.0f)
        d = 1.0f;
    float r = (v - lo) * (65535.0f / d);
    r = r > 0.0f ? (r < 65535.0f ? r : 65535.0f) : 0.0f;
    return static_cast<unsigned short>(r);
}

// The cores: the Retinex image of source (RGB48) into result (RGB48) with
// contrast kappa and `scales` cascaded surrounds (1..5); channels is 3.
// Progress goes offset + fraction * span onto step. MP_SUCCESS, or
// MP_OUTOFMEMORY with result unwritten when their buffers cannot be had.
int MP_RetinexRGB(const unsigned short* source, unsigned short* result, int width, int height, int channels,
                  float contrast, int scales, int progressStep, float progressOffset, float progressSpan);
// Luminance surround: fixed weights of params, or the per-pixel weights of
// colourWeights when the per-pixel luminance flags are positive.
int MP_RetinexLum(const unsigned short* source, unsigned short* result, int width, int height, int channels,
                  float contrast, int scales, int progressStep, float progressOffset, float progressSpan,
                  const MP_Params* params, const unsigned short* colourWeights);
