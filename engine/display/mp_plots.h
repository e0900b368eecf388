#pragma once
// Small generated pictures of the tool windows (histograms, curves, kernel and
// colour previews, the position picker) and the line, marker and grid
// primitives they draw with. Everything runs in the calling thread.
// Display pixels are 0xAARRGGBB; RGB48 buffers have rows of `width` pixels
// where no stride is given.
//
// The direction-colour table lives in mp_colordirection.h.

#include "engine/runtime/mp_defs.h"

int MP_DrawLineARGB(unsigned int* target, int stride, int width, int height, float x0, float y0, float x1,
                    float y1, int red, int green, int blue);

// Returns 0, -2 for a null image or buffer (the empty plot is still drawn
// when only the image is missing), -1 when a working array cannot be
// allocated, -99 for a non-positive plot size.
int MP_UI_RenderHistogram(const unsigned short* image, unsigned int* target, int stride, int imageWidth,
                          int imageHeight, int plotWidth, int plotHeight, int luminance, int red, int green,
                          int blue, int cumulative, int gridMode);

int MP_UI_RenderSigmoidCurve(unsigned int* target, int width, int height, int stride, float value);
int MP_UI_RenderKernelShape(unsigned int* target, int width, int height, int stride, float exponent);
int MP_UI_RenderPowerCurve(unsigned int* target, int width, int height, int stride, float power);
int MP_UI_RenderColorWheel(unsigned int* target, int width, int height, int stride);
int MP_UI_RenderColorWheelLuminance(unsigned int* target, int width, int height, int stride, float wr, float wg,
                                    float wb);
float MP_UI_RenderTemperatureBar(unsigned int* target, int width, int height, int stride, float t0, float t1,
                                 float marker);
unsigned int MP_UI_RenderStyleColorField(unsigned int* target, int width, int height, int stride, float x, float y,
                                         int bright);
void MP_UI_FindStyleColorPosition(int width, int height, unsigned int color, int bright, float* x, float* y);

int MP_DrawLineRGB48(unsigned short* buffer, int width, int height, float x0, float y0, float x1, float y1,
                     int red, int green, int blue);
int MP_BlendLineRGB48(unsigned short* buffer, int width, int height, float x0, float y0, float x1, float y1,
                      int red, int green, int blue, float opacity);
int MP_DrawThickLineRGB48(unsigned short* buffer, int width, int height, float x0, float y0, float x1, float y1,
                          int red, int green, int blue);
void MP_DrawMarkerRGB48(int x, int y, int width, int height, int stride, int radius, unsigned short* buffer);
void MP_BlendMarkerRGB48(int x, int y, int width, int height, int stride, int radius, unsigned short* buffer,
                         float opacity);
void MP_DrawGridRGB48(unsigned short* buffer, int width, int height, int stride, int intervals);
// points: x0, y0, x1, y1, ..., x5, y5 (relative to the plot).
int MP_DrawSplineCurveRGB48(unsigned short* buffer, int width, int height, int stride, const float* points,
                            int tintKind);

int MP_UI_RenderPositionPicker(int imageWidth, int imageHeight, const unsigned short* image, int viewWidth,
                               int viewHeight, unsigned int* target, const float* control, int fillRed,
                               int fillGreen, int fillBlue, int fillFlag, int imageFlag, int positionFlag,
                               int lineFlag, int triangleFlag, int curveFlag, int colorFlag, int markerType,
                               int tintKind, int diagonalFlag);
