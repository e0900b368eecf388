#pragma once
// Building 3D LUTs (layout of mp_lut3d.h) from pictures: the statistics of a
// photograph and the table that carries its look, Hald images in both
// directions, and the 64-point LUT that maps one image onto another.

#include <cstddef>
#include <cstdint>

// ---- LUT from an image -----------------------------------------------------------

// Cumulative channel histograms (value k counts the pixels at or below k)
// and the hue weights of an RGB48 image.
struct MP_SLUTImageStats
{
    uint32_t cumulative[3][65536];
    // Entry (int)(hue * 359) sums saturation^0.1; scaled by 30 / pixels.
    float hue[360];
    int64_t pixels;
};

// Fills stats from count RGB48 pixels on the task pool (a histogram task per
// channel, fixed hue bands), so the result is the same at any thread count.
// False (stats untouched) for a null pointer, no pixels or more than 2^32 - 1.
bool MP_LUTImageStats(const unsigned short* image, int64_t count, MP_SLUTImageStats* stats);

// Quantiles of one channel at n grid points (64 ints, unused ones 65536):
// entry l is the first value whose cumulative count exceeds (below n / 2)
// or reaches (from n / 2 on) l * pixels / (n - 1).
void MP_LUTImageQuantiles(const uint32_t* cumulative, int64_t pixels, int n, int* quantiles);

// The hue weights smoothed around the circle, each 0..1 (360 floats).
void MP_LUTSmoothHueWeights(const float* hue, float* smoothed);

// The n-point table (2..64, red fastest) of the image's look: per-channel
// curves from the quantiles with gammas from the medians (type 1), blended
// towards the luminance by the strong hues (type 2) or by a hue and its
// complement (type 3); the checked types are averaged, none gives zeros.
void MP_LUTFromImageStats(const MP_SLUTImageStats* stats, int n, bool type1, bool type2, bool type3, float* lut);

// Preview size of a w0 x h0 picture at the target height: the width in
// proportion, at least 1 and at most maxWidth; 64-bit throughout.
void MP_LUTPreviewSize(int64_t w0, int64_t h0, int targetHeight, int maxWidth, int* width, int* height);

// ---- Hald images -------------------------------------------------------------------

// Side of the Hald image of n points a side (n = L^2, side L^3); 0 for other n.
int MP_HaldSide(int n);
// 16-bit level of grid index k of an n-point identity: floor(k * 65536 / (n - 1))
// in single precision, at most 65535.
unsigned short MP_HaldLevel(int k, int n);
// Writes the identity Hald image of n points (side MP_HaldSide(n)) into image.
// False for a bad n or null.
bool MP_HaldIdentity(int n, unsigned short* image);
// Reads a Hald image of side 125 (25 points), 512 (64) or 4096 (256 points,
// sampled down to 64 without interpolation) into lut; returns the LUT's
// points a side, 0 for another side (lut untouched). eightBit: the samples
// hold 8-bit values shifted up by 8 and are widened to full scale.
int MP_HaldToLUT(const unsigned short* image, int side, bool eightBit, float* lut);

// ---- LUT from an image difference --------------------------------------------

#define MP_LUT_DIFF_POINTS 64
#define MP_LUT_DIFF_CELLS (64 * 64 * 64)

// Row step of the exposure passes for an image of that many pixels.
int MP_LUTDiffYStep(int64_t pixels);

typedef void (*MP_LUTDiffProgressFunc)(float fraction, void* ctx);

// Adds the samples of the full-exposure pass and the 26 exposure passes
// (A = 5, 15, ..., 255) to sums (3 per cell) and counts (1 per cell): the
// cell comes from the input F, the colour from the output P, both w x h
// RGB48. The bands of the task pool add disjoint cells (split by blue) in
// integers, so the result is the same at any thread count, and they need no
// memory of their own. progress (calling thread) gets 0.1 after the full
// pass and 0.1 + A * 0.8 / 254 after each exposure. False for a side below 1,
// a null buffer or ystep below 1 (nothing added).
bool MP_LUTDiffAccumulate(int w, int h, const unsigned short* F, const unsigned short* P, int ystep,
                          uint64_t* sums, uint64_t* counts, MP_LUTDiffProgressFunc progress, void* ctx);
// The full-exposure pass alone (the rest as MP_LUTDiffAccumulate).
bool MP_LUTDiffFullPass(int w, int h, const unsigned short* F, const unsigned short* P, uint64_t* sums,
                        uint64_t* counts);
// The 64-point table from the sums: each cell starts at its grid colour with
// weight 0.25; cells no sample reached take the mean of reached neighbours
// (64 passes); values / 65535, clamped to 0..1. False when no cell was reached
// (lut untouched).
bool MP_LUTDiffFinish(const uint64_t* sums, const uint64_t* counts, float* lut);
