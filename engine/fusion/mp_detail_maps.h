#pragma once
// Detail maps: the second way of getting one 16-bit weight map per image. Each
// operation reads all N images of the stack record together, computes per
// image a window mean of a brightness measure passed through a compression
// curve, and decides per pixel across the stack (consensus run, median,
// darkest, brightest, ...). Two-valued members are cleaned by 3x3 majority
// passes afterwards.
//
// Arguments of every operation: the record (images and weight maps 0..N-1),
// the run/vote steps V (int members) or the parameter p1 (float members), the
// window radius U (0..9, also the number of majority passes), the image count
// N (1..2000), the compression strength S (0..1) and where progress goes
// (step, base fraction, span; span 0 keeps it at base).
//
// Results: 0; MP_OUTOFMEMORY when a band could not get its working memory
// (its rows of every map are cleared, the other rows are computed);
// MP_ZEROPOINTER for a missing record, image or map; MP_BADSIZE for a size <= 0.
//
// Each call keeps its parameters and curve table on its own stack; the
// majority stage uses the calling thread's scratch buffer.

#include "engine/runtime/mp_tasks.h"

struct SExposureStack;

typedef int (*MP_DetailMapIntFn)(SExposureStack* stack, int V, int U, int N, float S, int step,
                                 float base, float span);
typedef int (*MP_DetailMapFloatFn)(SExposureStack* stack, float p1, int U, int N, float S, int step,
                                   float base, float span);

// Consensus-run members.
int MP_MT_CalcDetailMedian(SExposureStack* stack, int V, int U, int N, float S, int step, float base,
                           float span);
int MP_MT_CalcDetailHSVMedian(SExposureStack* stack, int V, int U, int N, float S, int step,
                              float base, float span);
int MP_MT_CalcDetailHSLMedian(SExposureStack* stack, int V, int U, int N, float S, int step,
                              float base, float span);
int MP_MT_CalcDetailRGBMedian(SExposureStack* stack, int V, int U, int N, float S, int step,
                              float base, float span);
int MP_MT_CalcDetailMultiMedian(SExposureStack* stack, int V, int U, int N, float S, int step,
                                float base, float span);
int MP_MT_CalcDetailCreateLUM(SExposureStack* stack, int V, int U, int N, float S, int step,
                              float base, float span);
int MP_MT_CalcDetailCreateHSVLUM(SExposureStack* stack, int V, int U, int N, float S, int step,
                                 float base, float span);
int MP_MT_CalcDetailCreateHSLLUM(SExposureStack* stack, int V, int U, int N, float S, int step,
                                 float base, float span);
// Statistical, vote and order-statistic members.
int MP_MT_CalcDetailLumBubble(SExposureStack* stack, int V, int U, int N, float S, int step,
                              float base, float span);
int MP_MT_CalcDetailSigma(SExposureStack* stack, float p1, int U, int N, float S, int step,
                          float base, float span);
int MP_MT_CalcDetailCreateDistLUM(SExposureStack* stack, float p1, int U, int N, float S, int step,
                                  float base, float span);
int MP_MT_CalcDetailSimpleMedian(SExposureStack* stack, float p1, int U, int N, float S, int step,
                                 float base, float span);
int MP_MT_CalcDetailCreateDark(SExposureStack* stack, float p1, int U, int N, float S, int step,
                               float base, float span);
int MP_MT_CalcDetailCreateBright(SExposureStack* stack, float p1, int U, int N, float S, int step,
                                 float base, float span);
int MP_MT_CalcDetailCreateSaturationMaximum(SExposureStack* stack, float p1, int U, int N, float S,
                                            int step, float base, float span);

// Working memory a band task may take (bytes; 0, the default, means no
// limit). A band over the limit fails as if the allocation had failed.
void MP_UI_SetDetailBandMemoryLimit(unsigned long long bytes);

// Compression curve: T[i] = trunc(65535 * clamp(k s + (1 - k) t, 0, 1)) with
// t = i / 65535, s = 0.5 + 0.5 sin((2t - 1) pi / 2), k = -1.7 S; 65536 entries.
void MP_MT_CreateDetailCurveTable(float S, int* table);
// Band task of one majority pass (job: the detail job block of the driver).
void MP_MT_DetailMajorityPass(TaskFuncParams t);
// Sorts keys[first..last] ascending, moving the entries of the companion
// arrays along (quicksort down to ranges of 16, then insertion sort).
void MP_QuickSortByKey(int* keys, int* const* companions, int companionCount, int first, int last);

// The series' call by fusion operator name ("MP_calcPixelDetail..."): U = p0 x 9,
// V = p1 x 14 + 2 (truncated), S = p3^0.62, p1 itself for the float members.
// Returns the operation's result, or MP_DETAIL_UNKNOWN for another name.
#define MP_DETAIL_UNKNOWN (-3)
int MP_IsDetailMapName(const char* name);
int MP_CalcDetailMapByName(const char* name, SExposureStack* stack, int N, float p0, float p1,
                           float p3, int step, float base, float span);
