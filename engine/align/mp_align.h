#pragma once
// Alignment passes: each takes one image of a series and the master's blurred
// threshold bitmap, searches a transform (shift, rotation, zoom or a local
// mesh warp) that makes the image's bitmap agree better with the master's and
// rewrites the image in place when the result is accepted.
//
// Common arguments:
//  - group: task group (0..1999, normally the image index) of all band work;
//    passes with different groups may run at once; a negative group does all
//    the work in the calling thread, and a group of 2000 and above runs its
//    bands on the calling thread's own task list.
//  - work: null, or 8 * w * h bytes of the caller: bitmap, blur temporary and
//    an RGB48 working copy; with null the pass allocates and frees them.
//  - masterRGB48: only tested for null.
//  - masterBitmap: built with MP_CreateMTB at the same size and level count
//    and blurred with MP_BlurByteMap radius 2.
//  - before / after: congruence of the master bitmap with the image's bitmap
//    as found and after the transform (both must be valid).
//  - x0, y0, x1, y1: the part of the rewritten image that holds real content.
//
// Results: MP_ALIGN_OK or one of the failure codes below; a pass that does
// not return MP_ALIGN_OK leaves the image untouched. Every pass looks at the
// cancel request before and after its search and between its search steps
// (never per pixel) and then gives up with MP_ALIGN_CANCELLED.

#include "engine/align/mp_align_settings.h"
#include "engine/align/mp_mtb.h"

#include <cstdint>

struct MP_ZoomColumn;

#define MP_ALIGN_OK 0
#define MP_ALIGN_NOMEMORY (-1)      // a work block could not be had, or no master bitmap
#define MP_ALIGN_NULLPOINTER (-2)   // image or master image missing
#define MP_ALIGN_NOINFORMATION (-3) // dark, bright or flat image
#define MP_ALIGN_ALIGNED (-4)       // before >= MP_def_pic_percentil_for_equal already
#define MP_ALIGN_NOIMPROVEMENT (-5) // nothing better found, or the result was rejected
#define MP_ALIGN_CANCELLED (-6)     // the cancel request (MP_GetCancelRequest) came during the pass

// ---- Shift -----------------------------------------------------------------

// Whole-pixel shift search within +-trunc((w + h) / 2 * MP_align_scroll_radius * radius).
// On entry x0 = y0 = 0, x1 = w, y1 = h; on success x0 = -dx, y0 = -dy,
// x1 = w - dx, y1 = h - dy. quality is not used.
int MP_AlignScroll(int group, uint8_t* work, const uint16_t* masterRGB48, uint16_t* image, int w, int h,
                   float quality, float radius, float* before, float* after, int* x0, int* y0, int* x1, int* y1,
                   const uint8_t* masterBitmap);

// dst(x, y) = src(clamp(x + dx), clamp(y + dy)) for rows rowBegin..rowEnd-1.
void MP_ShiftRGB48(int dx, int dy, int w, int h, int rowBegin, int rowEnd, uint16_t* dst, const uint16_t* src);

// Copies an RGB48 image: one memcpy for a negative group, else `threads` row
// bands of the group.
void MP_MT_CopyRGB48InGroup(int threads, int group, int w, int h, const uint16_t* src, uint16_t* dst);

// ---- Detail and micro (local mesh warp) --------------------------------------

// Grid of n x n nodes (n = clamp(trunc(sqrt(w * h / cellSize^2 + 1)), 2, 101));
// every node searches its offset within D = 4 + trunc(0.005 * (w + h) * radius)
// with a patch radius of min(64, 10 + trunc(54 * quality)); the offsets are
// smoothed and the image is warped piecewise-affinely. curve 0: nearest pixel,
// 1..6: table-weighted interpolation.
int MP_AlignDetail(int group, uint8_t* work, const uint16_t* masterRGB48, uint16_t* image, int w, int h, int curve,
                   float quality, float radius, int cellSize, float threshold, float* before, float* after,
                   const uint8_t* masterBitmap);
// MP_AlignDetail with quality 0, radius 0, cellSize 10 and threshold 0.9.
int MP_AlignMikro(int group, uint8_t* work, const uint16_t* masterRGB48, uint16_t* image, int w, int h, int curve,
                  float* before, float* after, const uint8_t* masterBitmap);

// ---- Rotation ----------------------------------------------------------------

// pass: the series' pass number (1 first); quality, reservedA, reservedB are
// not used. x0..y1 are written only on success.
int MP_AlignRotate(int pass, int group, uint8_t* work, const uint16_t* masterRGB48, uint16_t* image, int w, int h,
                   int curve, float quality, float reservedA, float reservedB, float* before, float* after, int* x0,
                   int* y0, int* x1, int* y1, const uint8_t* masterBitmap);

// Congruence of master(P) with image(c + R(theta)(P - c)) on a sample grid;
// gives up early against `bound` (> 0).
float MP_CalcRotatedMTBCongruence(const uint8_t* master, const uint8_t* image, int w, int h, float theta, float cx,
                                  float cy, float bound);

// Rotation warp of destination rows rowBegin..rowEnd-1 from the source points
// of the corners (0,0), (w,0), (0,h), (w,h); pixels whose source lies outside
// keep their value in dst.
void MP_RotateRowsRGB48(int curve, int w, int h, int rowBegin, int rowEnd, float TLx, float TLy, float TRx,
                        float TRy, float BLx, float BLy, float BRx, float BRy, uint16_t* dst, const uint16_t* src);

// ---- Zoom --------------------------------------------------------------------

// pass: the series' pass number (1 first; the range shrinks by
// MP_align_zoom_pass_factor per further pass); quality, reservedA, reservedB
// are not used. x0..y1 are written only on success with a scale above 1.
int MP_AlignZoom(int pass, int group, uint8_t* work, const uint16_t* masterRGB48, uint16_t* image, int w, int h,
                 int curve, float quality, float reservedA, float reservedB, float* before, float* after, int* x0,
                 int* y0, int* x1, int* y1, const uint8_t* masterBitmap);

// Congruence of master(P) with image(c + s(P - c)); columnTable holds at least
// min(w, 29999) ints of scratch. Gives up early against `bound`.
float MP_CalcZoomedMTBCongruence(int* columnTable, const uint8_t* master, const uint8_t* image, int w, int h,
                                 float s, float cx, float cy, float bound);

// Zoom warp of destination rows rowBegin..rowEnd-1 (corners as for the
// rotation); `columns` is null or a w-entry MP_ZoomColumn table of
// MP_ZoomPrepareColumns (curve >= 1 only).
void MP_ZoomRowsRGB48(int curve, int w, int h, int rowBegin, int rowEnd, float TLx, float TLy, float TRx,
                      float TRy, float BLx, float BLy, float BRx, float BRy, uint16_t* dst, const uint16_t* src,
                      const void* columns);
