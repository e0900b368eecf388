#pragma once
// Colour temperature to white-balance weights, the white value measured from a
// picture, and the mapping between the colour wheel and RGB.
//
// Colour wheel: positions x, y in 0..1 over a square; the wheel is the disc of
// radius 0.5 about the centre, white in the middle, black on the rim, hue 0
// (red) at the top and growing clockwise (y grows downwards).

// Exponent of the white-balance weights (the device code uses the same).
#define MP_WB_EXPONENT 2.0f

// White-balance weights (each (component / 255)^MP_WB_EXPONENT) for a temperature in kelvin.
// Null outputs are skipped. Temperatures below 1 K are treated as 1 K.
void GetRGBFromTemperatur(float temperature, float* r, float* g, float* b);

// Mean R, G, B (0..1) of every 4th pixel of every 4th row, the last four
// columns left out. Without a picture or a sample the means are 1 (neutral).
void MP_GetWhiteValueFromPicture(float width, float height, const unsigned short* rgb48,
                                 float* r, float* g, float* b);

// temperature < 0: the squared picture means; otherwise GetRGBFromTemperatur.
void MP_GetWhiteValue(float temperature, float width, float height, const unsigned short* rgb48,
                      float* r, float* g, float* b);

void MP_ColorWheelToRGB(float x, float y, float* r, float* g, float* b);
// The wheel position whose colour is nearest (squared RGB distance).
void MP_RGBToColorWheel(float r, float g, float b, float* x, float* y);
