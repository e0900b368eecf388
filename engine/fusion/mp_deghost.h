#pragma once
// De-ghosting: three-level bitmaps of an exposure (0 dark, 1 bright, 2 not
// judged), the block comparison with the master's bitmap, and the negative
// circles it stamps into the exposure's manual weight maps where they disagree.
//
// Bitmaps hold one byte per pixel of the preview they were built from. The
// routines keep no state; several runs on different exposures may go at once.

#include <cstdint>

// Global bitmap: thresholds at the 45 % and 55 % luminance percentiles of a
// sampled histogram (at most 799 rows and columns). low / high receive them
// as fractions of 16383 (either may be null).
void MP_CreateReferenceMTB(const uint16_t* rgb48, uint8_t* bitmap, int width, int height, float* low,
                           float* high);
// Local bitmap: the same percentiles over a diamond window around each pixel,
// on the 8-bit value of the de-ghost local method (0..3). Reports 0.45 / 0.55.
void MP_CreateReferenceMTBLocal(const uint16_t* rgb48, uint8_t* bitmap, int width, int height,
                                float* low, float* high);

// Weight of a position (full-size pixels) from the ramps chosen by flags
// (0x01 top, 0x02 bottom, 0x04 left, 0x08 right, 0x10 centre, 0x20 corners,
// 0x40 vertical centre line, 0x80 horizontal centre line): the largest ramp
// raised to power, scaled into minimum..1. Flags 0 give 1.
float MP_CalcDeGhostGradientWeight(int flags, float power, float minimum, float x, float y, int width,
                                   int height);
// Slider values 0..1 to the ramp exponent and floor.
float MP_CalcDeGhostGradientPower(float v);
float MP_CalcDeGhostGradientMinimum(float v);

// Block threshold: a block is a ghost when differing / total > minError and
// excluded / total < 0.65.
bool MP_IsDeGhostBlock(int differing, int excluded, int total, float minError);

// Compares the exposure's preview with the reference bitmap (built by the
// same routine: local while the de-ghost local flag is set) in blocks of 16
// down to 4 (down to 1 with local method 3) and stamps negative circles of
// strength -(differing / total)^0.25 * strength into the preview map and,
// scaled by the preview / full size ratio, into the full-size map (skipped
// when that map is null). Returns 1 when ghosts were stamped, 0 when none
// were found or the exposure is too dark or bright to judge, -1 when the
// working bitmap cannot be allocated, MP_ZEROPOINTER for a missing preview
// input, MP_BADSIZE for a preview side <= 0.
int MP_CalcDeGhostWeights(int previewWidth, int previewHeight, int fullWidth, int fullHeight,
                          const uint16_t* preview, const uint8_t* reference, int16_t* previewMap,
                          int16_t* fullMap, float strength, float gradient, float gradientMinimum,
                          int gradientFlags);
