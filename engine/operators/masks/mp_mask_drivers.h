#pragma once
// The mask operators: each builds a grey16 map in the pipeline's work map and
// lowers the running selection mask to the per-pixel minimum with it; the
// post-processing chain then blends every following operator through that
// mask until "Maske entfernen". The drivers (declared in mp_kernels.h) return
// 0; -2 without pipeline buffers (or buffers smaller than the image), -1 when
// the luminance map of an image-based mask cannot be had, and the AI service's
// code when an AI map fails; in every failure the image and the running mask
// are left as they were. With two buffers the image is copied from src to dst
// first; only the "show" step paints into dst.

#include "engine/operators/mp_kernels.h"

struct MP_Params;

// A row value limited to 0..1 (NaN counts as 0).
float MP_MaskRowValue(const MP_Params* params, int row, int entry = 0);

// Shaping of a raw value u in 0..1 by the first slider s: exponent
// e = 1 - ((s - 0.5) 1.999)^2 for s >= 0.5, else ((0.5 - s) 1.999)^2 4 + 1;
// floor f = ((1 - s) 0.99 + 0.01) 0.0001; m = (u (1 - f) + f)^e.
float MP_MaskShapeExponent(float s);
float MP_MaskShapeFloor(float s);
float MP_MaskShapeRaw(float u, float floor, float exponent);

// Luminance weight of the "Luminanz addieren" row value p:
// (2 (p - 0.5))^2 sign(p - 0.5).
float MP_MaskLuminanceWeight(float p);
// Map value of a shaped value m at luminance l: min((int)(m 65535) +
// brightness term of l weighted by omega, 65535), at least 0.
int MP_MaskMapValue(float m, float omega, int l);

// Raw-value functions of the image-based masks, one per operator; r, g, b and
// l are 16-bit values, params the operator's rows.
enum EMaskRawKind
{
    eMaskRawLuminance,
    eMaskRawSaturation,
    eMaskRawColor,
    eMaskRawHighlights,
    eMaskRawMidtones,
    eMaskRawShadows,
    eMaskRawChannelR,
    eMaskRawChannelG,
    eMaskRawChannelB,
    eMaskRawKindCount
};
// The raw value u in 0..1 of a pixel; colour is the picked colour (r, g, b
// in 0..1) of "Maske - Farbton", ignored by the others.
float MP_MaskRawValue(EMaskRawKind kind, int r, int g, int b, int l, const float* colour);

// The two preset-only masks: the detail mask and the exponential vignette
// pulled toward white by the strength of row 5 before they are combined.
MP_KernelDriverFn MP_CalcMaskDetailWithStrength;
MP_KernelDriverFn MP_CalcMaskExpVignetteWithStrength;

// Blur radius of a smoothing row: p 50 previewscalingfactor (scale limited
// to 0..64), at most the longer image side; 0 for NaN.
float MP_MaskBlurRadius(float p, const MP_Params* params, int width, int height);
