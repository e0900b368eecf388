#pragma once
// Fusion weight operators: the shared contract of every member that turns one
// RGB48 image into a 16-bit weight map, and the point members.
//
// Weight encoding: a weight w in 0..1 is stored as trunc(clamp(w) * 65534 + 1),
// so a map runs from 1 (no weight) to 65535 (full weight) and never holds 0.
//
// Members have the driver form of engine/operators/mp_kernels.h: (width, height,
// source RGB48, destination map, int, int, MP_Params*) and return 0, or -1
// when their working memory cannot be had (destination untouched). Each call
// keeps its job block on the caller's stack and its tables in the calling
// thread's scratch block (the psf members share two read-only tables built
// once), so calls from different threads do not interfere.
// MP_calcPixelFastHDRrgrbgb keeps its two float tables in static storage
// (calls take turns) and cannot fail for memory.

#include "engine/runtime/mp_defs.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_params.h"

// ---- Job block ------------------------------------------------------------------

struct SFusionWeightJob
{
    int width;
    int height;
    int radius;                     // kernel radius r
    int step;                       // sampling step of the windowed members
    unsigned short averageWeight;   // encoded constant of MP_calcPixelHDRaverage
    float delta;                    // day/night target p[3][0]
    float omega;                    // weight factor (2 p[2][0])^3
    float bp;                       // contrast exponent
    float gamma;                    // brightness exponent p[5][0], or a table exponent
    float theta;                    // threshold of the focus-stack members
    int kind;                       // focus-stack measure (EFocusStackMeasure)
    int grid;                       // sparse grid half-extent g
    int gridStep;                   // sparse grid step t
    unsigned wr, wg, wb;            // fixed-point luminance weights
    const unsigned short* src;      // RGB48 source of the current stage
    unsigned short* dst;            // map written by the current stage
    unsigned short* lum;            // per-pixel luminance map
    float* fmap;                    // per-pixel float map
    double* prefix;                 // per-row prefix sums (width + 1 per row)
    unsigned short* table16;        // encoded 65536-entry lookup table
    float* tableA;                  // float tables (65536 entries, or signed, centred)
    float* tableC;
    unsigned* acc;                  // 32-bit accumulator
};

// ---- Encoding and luminance --------------------------------------------------------

// trunc(clamp(w, 0, 1) * 65534 + 1); NaN counts as 0.
inline unsigned short MP_EncodeFusionWeight(float w)
{
    if (!(w > 0.0f))
        w = 0.0f;
    else if (w > 1.0f)
        w = 1.0f;
    return static_cast<unsigned short>(w * 65534.0f + 1.0f);
}

// Fixed-point luminance weights trunc(lum * scale) (scale 16383 or 16384).
void MP_GetFusionLuminanceWeights(const MP_Params* params, int scale, unsigned* wr, unsigned* wg,
                                  unsigned* wb);

// Luminance index (R * wr + G * wg + B * wb) >> 14 in 32-bit unsigned arithmetic.
inline unsigned MP_FusionLuminanceIndex(const unsigned short* rgb, unsigned wr, unsigned wg,
                                        unsigned wb)
{
    return (unsigned(rgb[0]) * wr + unsigned(rgb[1]) * wg + unsigned(rgb[2]) * wb) >> 14;
}

// ---- Kernel radius and spatial kernel ----------------------------------------------

// r0 = trunc(p[0][0] * 50 * previewscalingfactor * unit_kernel_multiplier),
// limited to 0..MP_MAX_KERNEL_HEIGHT.
int MP_CalcFusionBaseRadius(const MP_Params* params);
// Radius r and sampling step of the windowed members: ls = MP_calcLoopstep(r0)
// (at least 1), r = r0 - r0 mod ls, at least 1 and at most MP_MAX_KERNEL_HEIGHT.
int MP_CalcFusionKernelRadius(const MP_Params* params, int* step);

#define MP_SPATIAL_KERNEL_SIDE (2 * MP_MAX_KERNEL_HEIGHT + 1)
// 1001 x 1001 weights indexed by (kx, ky), each -500..500; see MP_FillSpatialKernel.
extern float g_afSpatialKernel[MP_SPATIAL_KERNEL_SIDE * MP_SPATIAL_KERNEL_SIDE];

inline float& MP_SpatialKernelAt(int kx, int ky)
{
    return g_afSpatialKernel[(ky + MP_MAX_KERNEL_HEIGHT) * MP_SPATIAL_KERNEL_SIDE + kx +
                             MP_MAX_KERNEL_HEIGHT];
}

// Fills G(kx, ky) = exp(-min(65535, trunc((kx^2 + ky^2) * 65535 / r^2)) / 65535) for
// |kx|, |ky| <= r, with r limited to 1..500; returns the radius used. The table is
// shared: one user at a time.
int MP_FillSpatialKernel(int radius);

// ---- Point members ------------------------------------------------------------------
// MP_calcPixelHDRaverage, MP_calcPixelFastHDRentropy, MP_calcPixelFastHDRmaxentropy,
// MP_calcPixelFastHDRabsdist, MP_calcPixelFastHDRrgbabsdist, MP_calcPixelFastHDRdistance,
// MP_calcPixelFastHDRrgrbgb: declared in engine/operators/mp_kernels.h.
//
// MP_calcPixelHDRlinBlurHorVer (also declared there) smooths a 16-bit map with
// p[1][0] passes of box means of radius trunc(p[0][0] / p[1][0]), rows first,
// then columns; rows wrap in panorama mode. Runs on the calling thread only.
