#pragma once
// Dark- and flat-frame calibration of RGB48 images and the 32-bit frame sum
// of frame stacking. All images are width x height RGB48, rows back to back.

// Replaces the pixels that are hot in the dark frame (a channel above
// threshold), and their four neighbours, by the mean of the clean pixels in
// a (2 radius + 1)^2 window, blended by the pixel's brightness (a black pixel
// takes the mean, a white one keeps its value). passes below 1 count as 1;
// later passes spread the correction into clusters. Without working memory
// the image is left unchanged. The log line is always printed.
void MP_UI_CalibrateDarkFrame(int passes, unsigned short* image, const unsigned short* dark,
                              unsigned width, int height, int radius, int threshold);

// Divides out the flat frame's brightness pattern and colour cast, mixed
// with the uncorrected image by strength (0..1). A flat frame whose mean
// luminance is 0 (black, or its means could not be measured) is skipped
// with a log line.
void MP_UI_CalibrateFlatFrame(unsigned short* image, const unsigned short* flat, int width,
                              int height, float strength);

// sum[i] += image[i] for all 3 x width x height values. Returns 0, or
// MP_ZEROPOINTER / MP_BADSIZE.
int MP_MT_AccumulateRGB48(int width, int height, unsigned* sum, const unsigned short* image);
// Frame stacking's name for the same sum (one implementation).
int MP_MT_AddToStack(int width, int height, unsigned* sum, const unsigned short* image);

// Average of count stacked frames from their sums: out16[j] = sum[j] / count
// (integer quotient), outFloat[j] = (sum[j] / 65535.f) / count (two float
// quotients, full scale 1.0). Either output may be null. Returns 0, or
// MP_ZEROPOINTER / MP_BADSIZE (count below 1 included).
int MP_MT_AverageStack(int width, int height, const unsigned* sum, int count, unsigned short* out16,
                       float* outFloat);

// Light-frame calibration with master frames, per channel:
// (image - dark) x mean(flat - bias) / max(flat - bias, 1), limited to
// 0..65535. dark and bias may be null (taken as 0); without a flat frame only
// the dark frame is subtracted. The flat field's mean is taken per channel
// over the whole frame, so the calibrated frame keeps its level. Returns 0,
// or MP_ZEROPOINTER / MP_BADSIZE.
int MP_MT_CalibrateLightFrame(int width, int height, unsigned short* image, const unsigned short* dark,
                              const unsigned short* flat, const unsigned short* bias);
