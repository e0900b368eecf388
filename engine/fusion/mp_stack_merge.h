#pragma once
// Stack merge: weight normalisation, fusion into the 16-bit result, dynamic
// range, combination of several fusion passes and the depth map; plus the
// focus-stack flag they read. Painted weights enter through the painted-weight
// table (MP_UI_SetPaintedWeightIntensity).
//
// The stripe routines work on rows first .. end-1 of the record's maps, so
// stripes of one kind may run at once on worker threads.

#include "engine/runtime/mp_defs.h"
#include "engine/operators/mp_params.h"

struct FIBITMAP;

#define MP_STACK_SLOTS 2000

// The record of one fusion run. Slot i of the three pointer groups belongs
// together; unused slots are null.
struct SExposureStack
{
    int iWidth;
    int iHeight;
    unsigned short* apImages[MP_STACK_SLOTS];         // RGB48
    unsigned short* apWeightMaps[MP_STACK_SLOTS];     // computed weights, one per pixel
    short* apManualWeightMaps[MP_STACK_SLOTS];        // painted / de-ghost weights
    int aiSynthetic[MP_STACK_SLOTS];
    float afGlobalWeight[MP_STACK_SLOTS];
    float afAverageLuminance[MP_STACK_SLOTS];
    unsigned short* pReference;   // master image, RGB48
    unsigned short* pResult;      // RGB48, written by the fusion
    unsigned short* pDepthMap;    // one value per pixel, written by the depth map
    float afParams[MP_MAX_PARAMETER][MP_MAX_PARAMETERSETS];
    float fSigmoid;               // "Kompression" as 0..1; 0.5 is neutral
    FIBITMAP* pOutputBitmap;      // RGBF output of MP_CreateHDR32Image
    // Fusion statistics of the current pass (see MP_ResetFusionStatistics).
    float fFusionMax;
    float fFusionMin;
    float fFusionRunnerUp;
};

// Clears the record (all pointers null, sigmoid 0.5, statistics reset).
void MP_InitExposureStack(SExposureStack* stack);

// ---- Engine state read by the merge -----------------------------------------------------

// Focus-stack flag: winner-take-all normalisation when set.
void MP_UI_SetFocusStackMode(int on);
int MP_GetFocusStackMode();

// ---- Stripe routines (jobs 8, 7 and 27) ----------------------------------------------------
// Each returns 0 when it wrote its rows, MP_ZEROPOINTER when the record, its
// result (fusion) or depth map (depth map) is missing or no slot is complete,
// MP_OUTOFMEMORY when its row memory cannot be had, MP_BADSIZE for a size <= 0
// (and, for the fusion, a sigmoid that is not finite).
// Rows are limited to 0..height.

// Normalises rows of every set weight map: to a sum of about 65536 per pixel,
// or, with the focus-stack flag, 65535 for the winners and 0 elsewhere. flag
// ("Tiefenkarte invertieren") makes image 0 the fallback winner instead of the
// last one. Fewer than two weight maps: nothing to do, returns 0.
int MP_NormalizeWeightRows(SExposureStack* stack, int firstRow, int endRow, int flag);

// Weighted mean of the complete slots through the logistic curve of fSigmoid
// into the result; merges the stripe's curve extremes into the record's
// fusion statistics under a lock.
int MP_FuseStackRows(SExposureStack* stack, int firstRow, int endRow);

// Sets the fusion statistics to maximum 1e-8, minimum 1e10, runner-up 1e10.
void MP_ResetFusionStatistics(SExposureStack* stack);

// Curve extremes of one fusion stripe, kept apart from the record so that
// stripes running at once share nothing; merged in stripe order afterwards.
struct MP_FusionMarks
{
    float fMax;
    float fMin;
    float fRunnerUp;
};
// Maximum 1e-8, minimum 1e10, runner-up 1e10.
void MP_ResetFusionMarks(MP_FusionMarks* marks);
// MP_FuseStackRows with the stripe's extremes written to marks (reset first)
// instead of the record's statistics; marks may be null.
int MP_FuseStackRowsMarked(SExposureStack* stack, int firstRow, int endRow, MP_FusionMarks* marks);
// Folds a stripe's extremes into the record's statistics.
void MP_MergeFusionMarks(SExposureStack* stack, const MP_FusionMarks* marks);

// Dynamic range of the last fusion, c / b; 1.0 when the statistics hold no
// range (uniform result, nothing fused). outB / outC may be null.
double MP_GetFusionDynamicRange(const SExposureStack* stack, float* outB, float* outC);

// Per pixel and channel, the mean of the pass images weighted by their local
// contrast (8 neighbours, squared differences + 0.001). passCount 1..16.
int MP_MT_CombineFusionPasses(unsigned short* const* passes, unsigned short* result, int width,
                              int height, int passCount);

// Per pixel the index of the complete slot with the largest weight + 2 x manual
// weight (ties to the lowest slot) as grey: first image 65535, last 0 (inverted
// with flag).
int MP_CreateDepthMapRows(SExposureStack* stack, int firstRow, int endRow, int flag);
