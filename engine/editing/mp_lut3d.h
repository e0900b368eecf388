#pragma once
// 3D LUTs: n x n x n entries of red, green and blue floats (0..1), entry
// (r, g, b) at float index ((b * n + g) * n + r) * 3 (red fastest, as the
// rows of a ".cube" file); axis index k stands for k / (n - 1). n is 2..64.
//
// The drivers below run row bands on the task pool and wait for them; they
// must not overlap other drivers of the editing-tool engine.

#include "engine/runtime/mp_tasks.h"

#include <cstddef>

#define MP_LUT_MIN_POINTS 2
#define MP_LUT_MAX_POINTS 64

// True for a size the LUT functions take (2..64).
inline bool MP_LUTSizeValid(int n)
{
    return n >= MP_LUT_MIN_POINTS && n <= MP_LUT_MAX_POINTS;
}

// Float index of entry (r, g, b) of a LUT with n points a side.
inline size_t MP_LUTIndex(int n, int r, int g, int b)
{
    return ((size_t(b) * size_t(n) + size_t(g)) * size_t(n) + size_t(r)) * 3;
}

// Fills lut (n^3 * 3 floats) with the identity; nothing for a bad size or null.
void MP_CreateIdentityLUT(int n, float* lut);

// The trilinear value of the LUT at colour in (each 0..1; along red, then
// green, then blue) into out. n must be 2..64.
void MP_LUTValue(int n, const float* lut, const float in[3], float out[3]);

// Replaces every pixel of the RGB48 image in place by the trilinear LUT value
// at its colour (clamped to 0..1, x 65535, truncated); a layer method above 0
// first combines the LUT colour with the pixel's own (MP_calcLayerMethod).
// Nothing for a size outside 2..64, a null LUT or image, or a side <= 0.
void MP_calcLUTtoImage(int width, int height, int n, const float* lut, int layerMethod, unsigned short* image);
// Its band tasks: without and with a layer method.
void MP_calcLUTtoImageTask(TaskFuncParams t);
void MP_calcLUTtoImageLayerTask(TaskFuncParams t);

// Turns the source LUT and the LUT panel's controls into the destination
// LUT (same n; the two may be one buffer). Every control is 0..1 except the
// colour model of the colour tones (0 HSL, else HSV); neutral values skip
// their step. Nothing for a size outside 2..64 or a null LUT.
void MP_calcLUTtoLUTCalc(int n, const float* srcLUT, float* dstLUT, float intensity, float brightness,
                         float contrast, float saturation, float compression, float whitePoint, float blackPoint,
                         float balanceShadows, float balanceLights, float balanceRed, float balanceGreen,
                         float balanceBlue, float balanceTemperature, float balanceHue, float balanceRYBHue,
                         float shadowRed, float shadowGreen, float shadowBlue, float shadowTemperature,
                         float shadowHue, float shadowRYBHue, float lightRed, float lightGreen, float lightBlue,
                         float lightTemperature, float lightHue, float lightRYBHue, int toneColorModel,
                         float redHue, float redSaturation, float redValue, float redContrast, float yellowHue,
                         float yellowSaturation, float yellowValue, float yellowContrast, float greenHue,
                         float greenSaturation, float greenValue, float greenContrast, float cyanHue,
                         float cyanSaturation, float cyanValue, float cyanContrast, float blueHue,
                         float blueSaturation, float blueValue, float blueContrast, float purpleHue,
                         float purpleSaturation, float purpleValue, float purpleContrast, float protectLights,
                         float protectMidtones, float protectShadows, float protectSaturation, float protectSkin,
                         float protectSky, float protectOrganic);
// Its band task: the entries whose blue index lies in the band.
void MP_calcLUTtoLUTCalcTask(TaskFuncParams t);
