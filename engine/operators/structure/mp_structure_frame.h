#pragma once
// The frame of the structure, scene, light and grain operators: the job
// records of the four modules, the pass and band cuts in single precision,
// progress cadences, the table pass and the plain-or-layered choice. The
// layered finish is the blending worker of the operator frame
// (MP_FrameBlendRows with mask 1).

#include "engine/operators/color/mp_operator_job.h"
#include "engine/operators/frame/mp_frame.h"

// Passes of an image loop: max(1, trunc(height / (threads * 64))), the
// quotient in single precision.
int MP_StructurePassCount(int height, int threads);

// End row of task k (1..n) of pass j (0..passes-1):
// min(height, trunc(k * height / (n * passes) + (j / passes) * height)), every
// step in single precision. The last task of the last pass ends at height
// (the float sum can fall one row short).
int MP_StructureBandEnd(int k, int n, int j, int passes, int height);

// End of task k (1..n) of a single pass: min(height, trunc(k * height / n)).
int MP_StructureSingleBandEnd(int k, int n, int height);

// End of entry range i (1..tasks) of a table pass:
// min(65536, trunc(i * 65536 / tasks)).
int MP_StructureTableEnd(int i, int tasks);

// Progress after pass j: every pass (1), j mod 4 = 0 (4) or j mod 8 = 0 (8).
enum EStructureCadence
{
    eSC_EVERY = 1,
    eSC_FOURTH = 4,
    eSC_EIGHTH = 8,
    eSC_NONE = 0,  // no progress (preparatory passes)
};

// The image passes: N = threads * band multiplier tasks a pass, bands that
// are not past their start not queued, a wait after each pass, then progress
// end / height when j mod cadence = 0.
void MP_StructureRunPasses(TaskFunc func, MP_Params* params, void* job, int height, int cadence);

// One pass over all rows in n tasks (n <= 0: the thread count), no progress.
void MP_StructureRunSinglePass(TaskFunc func, MP_Params* params, void* job, int height, int n = 0);

// One pass of n tasks that all get the rows [y0, y1) and take their share by
// task index (task_count = n).
void MP_StructureRunIndexPass(TaskFunc func, MP_Params* params, void* job, int y0, int y1, int n = 0);

// Table pass: the 65536 entries in `tasks` ranges (y0, y1 the entry range);
// waits.
void MP_StructureRunTablePass(TaskFunc func, MP_Params* params, void* job, int tasks);
// min(16, threads) ranges.
int MP_StructureTableTasks();

// Layered task when shapes are in use, the layer method is above 0 or the
// opacity below 1; else plain.
inline bool MP_StructureLayered(const SOperatorJob& job, const MP_Params* params)
{
    return MP_OperatorNeedsComposition(job, params);
}

// Runs body(job) for a driver of the main operator module: entry check
// (abort: the abort code, nothing written), operator lock, job with combo and
// geometry rows, shapes prepared. Returns body's failure or the abort code.
template <class Body>
inline int MP_MainModuleDriver(int width, int height, unsigned short* source, unsigned short* dest,
                               MP_Params* params, int comboRow, int geometryRow, Body body)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    MP_FrameBeginJob(width, height, source, dest, params, comboRow, geometryRow);
    const int result = body(g_OperatorJob);
    return result != 0 ? result : MP_FrameAbortCode();
}

// ---- Main operator module: hue ranges, vignette, centre light ----------------------

// Hue analysis on the squared channels (r, g, b on the 0..1 scale): hue in
// degrees 0..360, saturation and value; grey when the squares are equal.
struct SHueAnalysis
{
    float H, S, V;
    float R2, G2, B2;
    bool grey;
};
void MP_HueAnalyse(float r, float g, float b, SHueAnalysis& a);

// Range 0..5 (red, yellow, green, cyan, blue, violet) of hue H and the
// distance d from its centre.
int MP_HueRange(float H, float& d);

// Weight of hue H in its range: the hue shift's curve (layered form) or the
// hue exposure's linear weight.
float MP_HueShiftWeight(float H);
float MP_HueExposeWeight(float H);

// Falloff exponent of the centre light at distance r, middle amount c, edge
// amount e.
float MP_CenterLightExponent(float r, float c, float e);
