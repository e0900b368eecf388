#pragma once
// Second-stage tone operators: drivers built from other drivers (weighted
// black/white point, brightness curves, composite looks, colour
// calibration; declared in mp_kernels.h). Each step runs on a private copy
// of the caller's record with the step's own rows set, writes into an effect
// image of width x height RGB48, and a failing step ends the operator with
// its code and the destination untouched. The last step composes the effect
// over the source (the final blend) or writes it straight to the destination.

#include "engine/operators/color/mp_operator_job.h"
#include "engine/operators/frame/mp_frame.h"
#include "engine/runtime/mp_memory.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_params.h"

#include <cstdint>

// Effect image of the operator: width x height RGB48 (MP_Alloc), null when
// it cannot be had.
unsigned short* MP_TMAllocEffect(int width, int height);

// Entry check and operator lock of an operator, then body(effect) with its
// effect image: MP_OUTOFMEMORY without it; else the body's result, or the
// abort code after a body that succeeded. The effect is freed afterwards.
template <class Body>
inline int MP_TMRunWithEffect(int width, int height, unsigned short* source, unsigned short* dest,
                              MP_Params* params, Body body)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    unsigned short* effect = MP_TMAllocEffect(width, height);
    if (!effect)
        return MP_OUTOFMEMORY;
    int rc = body(effect);
    if (rc == MP_SUCCESS)
        rc = MP_FrameAbortCode();
    MP_Free(effect);
    return rc;
}

// A six-point curve into row: x at the even, y at the odd indices.
void MP_TMSetCurve(float* row, const float x[6], const float y[6]);
// The curve at x = 0, 0.2, .., 1 with the given y values.
void MP_TMSetCurveY(float* row, const float y[6]);
// The curve at x = 0, 0.2, .., 1 flat at v.
void MP_TMSetFlatCurve(float* row, float v);

// Private record of a step: the caller's record with the step's layer method
// 0 and opacity (percent) on layerRow and its shape row cleared.
void MP_TMStepParams(MP_Params& step, const MP_Params* caller, int layerRow, int geometryRow, float opacity = 100.0f);

// Whether the final blend changes anything: layer method above 0, opacity
// below 1 or prepared shapes.
bool MP_TMNeedsBlend(const MP_Params* params, int layerRow);

// The final blend (general variant) of effect over source into dest with
// layer method and opacity of layerRow and the shapes of geometryRow, which
// the caller has prepared on params.
void MP_TMFinalBlend(int width, int height, const unsigned short* source, const unsigned short* effect,
                     unsigned short* dest, MP_Params* params, int layerRow, int geometryRow);

// Prepares the shapes of geometryRow on params, then the final blend when it
// is needed, else copies effect to dest.
void MP_TMFinishEffect(int width, int height, const unsigned short* source, const unsigned short* effect,
                       unsigned short* dest, MP_Params* params, int layerRow, int geometryRow);

// Progress of an operator and of its steps: fractions of the range the
// dispatcher set when the operator started.
struct SProgressRange
{
    int step;
    float offset;
    float span;

    // Captures the running operator's range.
    static SProgressRange Current();
    // Reports offset + fraction * span.
    void Report(float fraction) const;
    // Gives the next step the part [from, from + width) of the range.
    void Narrow(float from, float width) const;
};

// Weighted black and white point of an image: black the largest level whose
// share of all channel values at or below it is at most f, white the first
// whose share exceeds g (f = spread^2 / 4 + 0.00005, g = 1 - f / 4).
// MP_OUTOFMEMORY when the histograms cannot be had.
int MP_TMWeighedLevels(int width, int height, const unsigned short* image, float spread, float* black,
                       float* white);

// Luminance histogram of MP_TM_LUM_BINS bins over every step-th pixel of
// every step-th row (from the first): bin (wg G + wb B + wr R) >> 16 with the
// record's weights times 16383, truncated. Returns the number of samples.
#define MP_TM_LUM_BINS 16384
int MP_TMLumHistogram(int width, int height, const unsigned short* image, int step, const MP_Params* params,
                      unsigned int* hist);

// A step of an operator: fn from in to out (RGB48) with the step's record,
// timed for the benches.
int MP_TMStep(MP_KernelDriverFn* fn, int width, int height, unsigned short* in, unsigned short* out,
              MP_Params* params);

// Time the calling thread spent in steps (ms) since the last reset; a step
// inside a step is counted once, with the outer one.
void MP_TMResetStepTime();
double MP_TMGetStepTime();
bool MP_TMStepEnter(double* stamp);
void MP_TMStepLeave(bool outer, double stamp);
// Runs step() as a timed step; its result.
template <class Step>
inline int MP_TMTimedStep(Step step)
{
    double stamp = 0.0;
    const bool outer = MP_TMStepEnter(&stamp);
    const int rc = step();
    MP_TMStepLeave(outer, stamp);
    return rc;
}
