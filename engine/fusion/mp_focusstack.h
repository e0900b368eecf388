#pragma once
// Focus-stack weight operators: twelve members of the fusion weight family
// that rate each pixel of one image by its local contrast. They share the
// contract of engine/fusion/mp_fusion_weights.h (driver form of
// engine/operators/mp_kernels.h, weights encoded 1..65535, 0 or -1 returned).
//
// Rows read: p[0][0] radius, p[1][0] working scale, p[2][0] weight factor
// omega = (2 p)^3, p[3][0] contrast threshold. The radius is at most 500.

#include "engine/fusion/mp_fusion_weights.h"

enum EFocusStackMeasure
{
    eFSM_MCE = 0,   // cubed differences of the channel sums
    eFSM_MSE = 1,   // mean squared channel differences
    eFSM_VAR = 2,   // mean absolute channel differences
    eFSM_RGB = 3    // spread of the luminance over the pixel and its neighbours
};

// Working scale s = clamp(((p1 * 9 + 1) * 0.1)^0.6, 0.05, 1).
float MP_CalcFocusStackScale(float p1);

// Window mean of a four-neighbour measure (mce, mse, var, rgb members).
int MP_MT_CalcFocusStackMeasure(EFocusStackMeasure kind, int width, int height,
                                const unsigned short* src, unsigned short* dst, int, int,
                                MP_Params* params);
// The same at scales s, s/2 and s/4, averaged (pyramid members).
int MP_MT_CalcFocusStackPyramid(EFocusStackMeasure kind, int width, int height,
                                const unsigned short* src, unsigned short* dst, int, int,
                                MP_Params* params);
inline int MP_MT_CalcFocusStackMeasurePyramid(EFocusStackMeasure kind, int width, int height,
                                              const unsigned short* src, unsigned short* dst,
                                              int a, int b, MP_Params* params)
{
    return MP_MT_CalcFocusStackPyramid(kind, width, height, src, dst, a, b, params);
}

// The twelve members (MP_calcPixelHDRfocusstack psflum, psfrgb, lin, lum, mce,
// mse, var, rgb, pyramidmce, pyramidmse, pyramidvar, pyramidrgb) are declared
// in engine/operators/mp_kernels.h.
