#pragma once
// Threshold bitmaps: one byte per pixel holding the luminance level of the
// pixel (2, 4 or 6 levels cut at the image's own luminance percentiles), a
// small box blur of such byte maps and the congruence measures (fraction of
// equal bytes) by which the alignment passes compare two images.
//
// Group arguments: band work of a call is queued into the task group `group`
// (0..1999) and waited for there, so calls with different groups may run at
// once; a negative group does all the work in the calling thread. Job blocks
// live on the caller's stack.

#include "engine/runtime/mp_defs.h"

#include <cstdint>

// Bitmap of the image with the builder chosen by MP_GetAlignMTBSize() (2, 6,
// else 4). low / mid / high receive normalised thresholds 0..1 (each may be null).
void MP_CreateMTB(int group, const uint16_t* rgb48, uint8_t* bitmap, int w, int h, float* low, float* mid,
                  float* high);
// Two levels: 0 below the 95 % percentile, 1 from it; reports 17 / 50 / 95 %.
void MP_CreateMTB2(int group, const uint16_t* rgb48, uint8_t* bitmap, int w, int h, float* low, float* mid,
                   float* high);
// Four levels cut at 17 / 50 / 83 %; reports those three.
void MP_CreateMTB4(int group, const uint16_t* rgb48, uint8_t* bitmap, int w, int h, float* low, float* mid,
                   float* high);
// Six levels cut at 17 / 33 / 50 / 66 / 83 %; reports 17 / 50 / 83 %.
void MP_CreateMTB6(int group, const uint16_t* rgb48, uint8_t* bitmap, int w, int h, float* low, float* mid,
                   float* high);

// bitmap[i] = table[(kR * R + kG * G + kB * B) >> 16] for every pixel (index
// limited to 16383), in row bands of the group.
void MP_MT_ApplyMTBLevels(int group, const uint16_t* rgb48, uint8_t* bitmap, int w, int h, int kR, int kG, int kB,
                          const uint8_t* table);

// Box blur in place with the window x - r + 1 .. x + r (edges repeated) on
// each axis; temp holds w * h bytes. Radius 2 on maps wider and higher than 4
// goes to MP_MT_BlurByteMap2, everything else to MP_BlurByteMapBox.
void MP_BlurByteMap(int group, int radius, int w, int h, uint8_t* map, uint8_t* temp);
void MP_BlurByteMapBox(int radius, int w, int h, uint8_t* map, uint8_t* temp);
// Radius 2 only: horizontal pass in row bands of the group, vertical pass four
// bytes per 32-bit word in the calling thread (levels must stay below 64).
void MP_MT_BlurByteMap2(int group, int w, int h, uint8_t* map, uint8_t* temp);

// Fraction of equal bytes on every 4th row and column; 0 for a null map.
float MP_CalcMTBCongruence(const uint8_t* a, const uint8_t* b, int w, int h);
// Fraction of equal bytes over all pixels; 0 for a null map.
float MP_CalcMTBCongruenceFull(const uint8_t* a, const uint8_t* b, int w, int h);
// Fractions of equal bytes at the same position and with b turned by 180
// degrees (row bands on the ungrouped list); outputs may be null; nothing is
// written for a null map.
void MP_MT_CalcMTBCongruence180(const uint8_t* a, const uint8_t* b, int w, int h, float* same, float* turned);
// Builds the bitmap of rgb48 into `bitmap`, blurs it with radius 2 (temp: w * h
// bytes) and returns its full congruence with `reference`.
float MP_CalcMTBSimilarity(int group, const uint8_t* reference, uint8_t* temp, uint8_t* bitmap,
                           const uint16_t* rgb48, int w, int h);

// Fraction 0..1 of pixels in which reference equals the image's blurred
// bitmap (built into work, scratch as the blur's temporary); 0 for missing
// maps or an empty size.
float MP_CompareWithMTB(int group, const uint8_t* reference, uint8_t* scratch, uint8_t* work,
                        const uint16_t* rgb48, int w, int h);

// Builds the image's bitmap and blurs it with radius 2 (MP_BlurByteMapBox
// when w or h is below 5, else MP_MT_BlurByteMap2), as every pass does.
void MP_CreateBlurredMTB(int group, const uint16_t* rgb48, uint8_t* bitmap, uint8_t* temp, int w, int h,
                         float* low, float* mid, float* high);
