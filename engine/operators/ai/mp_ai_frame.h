#pragma once
// The frame of the AI looks: their job record, the model call, the final
// blend workers, the chain of ordinary operators some looks run, and the
// images they own.
//
// Every look works on images of its own (never the engine scratch block,
// which the network's feature images and the chained operators take too),
// leaves the caller's source alone until its final pass writes the
// destination, and so gives the same bytes in place and with separate
// buffers. A slot without a network gives MP_MODELMISSING before anything is
// written; a failing network run or chained operator returns its code with
// the destination untouched.

#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_tasks.h"

#include <cstddef>
#include <cstdint>

struct SAIOperatorJob
{
    int width;
    int height;
    float strength;                  // weight of the network output in the strength mix
    float opacity;                   // layer-effect opacity 0..1
    int layermode;                   // layer method
    float gammaexponent;             // exponent of the mask gamma curve
    float weightexponent;            // weight-curve inputs of the HDR weight operators
    float weightgain;
    const unsigned short* source;    // the unprocessed colour of the blend
    unsigned short* dest;
    const unsigned short* network;   // the network's (post-processed) output
    std::int32_t* table;             // the caller's curve table (weight curve, mask gamma)
};

// ---- Model slots -------------------------------------------------------------------

// 1 when the slot holds a network; else logs the missing model once per slot
// and returns 0.
int MP_AIModelPresent(int slot, const char* modelFile);

// Curve of the model call from the six points of a spline row, the y values
// of points 0, 1, 4 and 5 multiplied by factors (none when null).
void MP_AICurveFromRow(const MP_Params* params, int row, const float* factors, float x[6], float y[6]);
// The curve flat at 1.
void MP_AIFlatCurve(float x[6], float y[6]);

// Runs the slot's network from input into output (both RGB48, distinct)
// with gain 1 and the curve, progress on the running operator's step from
// offset over scale. The slot's dy stands for both patch sides. The runner's
// result: MP_SUCCESS, or a negative code (output then not to be used).
int MP_AIModelCall(int slot, const unsigned short* input, unsigned short* output, int width, int height,
                   const float curveX[6], const float curveY[6], float progressOffset, float progressScale);
// The same on the given progress step.
int MP_AIModelCallOnStep(int slot, const unsigned short* input, unsigned short* output, int width, int height,
                         const float curveX[6], const float curveY[6], int progressStep, float progressOffset,
                         float progressScale);

// ---- Images --------------------------------------------------------------------------

// One block of `images` RGB48 images of width x height (size_t arithmetic),
// or null when memory is short (the allocation test hook counts it).
// Free with MP_AIFreeImages.
unsigned short* MP_AIAllocImages(int width, int height, int images);
void MP_AIFreeImages(unsigned short* block);
// Values of one RGB48 image.
inline std::size_t MP_AIImageValues(int width, int height)
{
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
}

// ---- Band passes ---------------------------------------------------------------------

// Operator passes of func over all rows with the job, waited for, without
// progress reports.
void MP_AIRunPasses(TaskFunc func, SAIOperatorJob* job, MP_Params* params, int height);

// Size, images, strength, layer mode (int)p[row][0] and opacity p[row][1]
// x 0.01 (limited to 0..1) of the look's layer-effect row.
void MP_AIBeginJob(SAIOperatorJob* job, int width, int height, const unsigned short* source, unsigned short* dest,
                   const unsigned short* network, float strength, const MP_Params* params, int layerRow);

// Final blend: mix = s net + (1 - s) src, the layer method, opacity, clamp,
// and the shapes prepared last (a pixel outside every shape keeps src).
// The three differ only in the shape row their drivers prepare.
void MP_AIBlendFullBand(TaskFuncParams t);      // shapes row 3
void MP_AILookFullBand(TaskFuncParams t);       // shapes row 6
void MP_AIFairytaleFullBand(TaskFuncParams t);  // shapes row 5
void MP_AITMStepFullBand(TaskFuncParams t);     // shapes row 7
void MP_AIMDSharpenFullBand(TaskFuncParams t);  // shapes row 4

// The blend tail of one pixel for workers with their own effect: F
// (units) against S with the layer method, opacity and clamp, then the shape
// opacity g; stored truncated.
void MP_AIStorePixel(unsigned short* out, const float S[3], const float F[3], float g, int mode, float opacity);

// ---- Chains ----------------------------------------------------------------------------

// Record for chained operators: all zero, then the luminance weights,
// lummin 0.1, lummax 0.9, the caller's preview scale and depth map, the
// engine's kernel exponent, loopstep and unit kernel multiplier, and the CPU
// loopstep multiplier sample rate x 500 x 0.035.
void MP_AIFreshParams(MP_Params* fresh, const MP_Params* caller);
// Six-point curves of the chained operators into row `row`.
void MP_AISetCurve(MP_Params* params, int row, const float y[6]);
// Layer mode 0 at opacity 100 in a combo row; a shapes row all zero.
void MP_AISetLayerNormal(MP_Params* params, int row);
void MP_AIClearRow(MP_Params* params, int row);

// Runs a chained operator in place on image; its result (negative: the
// chain stops and the look returns it).
int MP_AIChainStep(const char* name, MP_KernelDriverFn* driver, int width, int height, unsigned short* image,
                   int srcBytesPerPixel, int dstBytesPerPixel, MP_Params* params);

// Test hook: called on the driver's thread before every chained step with
// its name and record; null removes it. Per calling thread.
typedef void (*MP_AIChainObserver)(const char* step, const MP_Params* params, void* ctx);
void MP_AISetChainObserver(MP_AIChainObserver observer, void* ctx);

// Sets the running operator's progress scale (per thread) and puts the old
// value back on every way out.
class MP_AIProgressScaleScope
{
public:
    explicit MP_AIProgressScaleScope(float scale);
    ~MP_AIProgressScaleScope();
    MP_AIProgressScaleScope(const MP_AIProgressScaleScope&) = delete;
    MP_AIProgressScaleScope& operator=(const MP_AIProgressScaleScope&) = delete;

private:
    float m_saved;
};
