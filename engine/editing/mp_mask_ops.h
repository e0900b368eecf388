#pragma once
// Operations on grey16 masks (w x h unsigned 16-bit values, rows back to back,
// 0 not selected, 65535 fully selected): drawing into an ARGB32 view, erode,
// dilate, gamma, 3 x 3 median, box smoothing and pasting one mask into another.
//
// Every entry takes the engine's operator lock for its run and cuts its rows
// into one band per engine thread on the task pool. Codes: 0 success, -2 a
// null mask, -7 a side of 0 or less, -1 when the scratch buffer is refused;
// a failing call leaves the mask untouched.

// Draws mask columns x0..x1-1, rows y0..y1-1 into the top-left corner of the
// view (viewWidth x viewHeight ARGB32) through (g / 255)^gamma and the tint;
// alpha follows the value when alphaFromValue is set, else 255. The region is
// clipped to the mask and to the view.
void MP_MT_DrawGrey16MaskARGB32(int maskWidth, int maskHeight, int x0, int y0, int x1, int y1, int viewWidth,
                                int viewHeight, const unsigned short* mask, unsigned int* view, int alphaFromValue,
                                float gamma, int red, int green, int blue);

// Passes of the weighted 3 x 3 pull towards darker (erode) or brighter
// (dilate) neighbours, edges replicated; 0 passes or fewer change nothing.
int MP_MT_CalcSPGrey16Erode(int passes, int width, int height, unsigned short* mask);
int MP_MT_CalcSPGrey16Dilate(int passes, int width, int height, unsigned short* mask);
// Gamma curve; above 1 a selected pixel never drops to 0.
int MP_MT_CalcSPGrey16Gamma(float gamma, int width, int height, unsigned short* mask);
// Passes of the 3 x 3 median, edges replicated.
int MP_MT_CalcSPGrey16Median(int passes, int width, int height, unsigned short* mask);
// Box smoothing: strength 0 light, 1 strong, 2 very strong; others do nothing.
int MP_MT_CalcSPGrey16Smooth(int strength, int width, int height, unsigned short* mask);
// Kernel size and pass count of a smoothing strength for a mask of that size;
// false for a strength other than 0, 1 or 2.
bool MP_CalcSPGrey16SmoothKernel(int strength, int width, int height, int* size, int* passes);
// dst from src: 0 paste, 1 max, 2 min, 3 |d - s|; other modes change nothing.
int MP_MT_CalcSPGrey16PasteBoolean(int mode, int width, int height, const unsigned short* src,
                                   unsigned short* dst);

// value x clamp(sqrt(width x height / 24e6), 0, 1).
float MP_UI_CalcImageSizeFactor(float value, int width, int height);
