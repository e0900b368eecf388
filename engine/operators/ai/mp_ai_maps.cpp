// Single-channel maps from stored networks: the weight maps of the exposure
// fusion and the depth map and sky mask. Their curves go into the calling
// thread's g_SharedCurveTable, never into the display's gamma table, so a
// fusion may compute weight maps on several threads while the display draws.

#include "engine/operators/ai/mp_ai_tools.h"

#include "engine/operators/ai/mp_ai_looks.h"
#include "engine/nn/mp_nn_infer.h"
#include "engine/nn/mp_nn_store.h"
#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_operator_shared.h"
#include "engine/runtime/mp_settings.h"

#include <cmath>
#include <cstring>

namespace {

// Both map families share one pattern: the curve is filled into the calling thread's 65536-entry
// table in parallel ranges, and a stored network supplies the values it is applied to. For the
// fusion weights the table is filled first and the single-channel network call writes the
// destination itself. For the masks RunMask lets the network write a private RGB image, fills the
// table afterwards and turns the channel mean into the mask in a last banded pass. RunMask holds
// the operator lock, while the weight map takes none, so weight maps can run side by side.
inline float ClampUnit(float v)
{
    // Written as v > 0 first, so a NaN fails the test and becomes 0 instead of passing through.
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

// Fills the calling thread's curve table with task in thread count ranges.
void FillCurveTable(TaskFunc task, SAIOperatorJob* job)
{
    // For table tasks y0 and y1 count table entries, not image rows. The job is the only thing
    // these tasks read, so params stays null.
    TaskFuncParams t{};
    t.job = job;
    MP_MT_RunBands(task, &t, 65536, MP_GetThreadCount());
}

}  // namespace

// ---- Fusion weights ------------------------------------------------------------------------

void MP_AIHDRWeightTable(TaskFuncParams t)
{
    const SAIOperatorJob& job = *static_cast<const SAIOperatorJob*>(t.job);
    const float g2 = 2.0f * job.weightgain;
    // The exponent runs from 0.5 at slider 0 through 1 at 0.25 to 2.5 at 1. With gain 0.5 and
    // slider 0.25 the curve is a straight line; with gain 1 it reaches its limit at half
    // brightness.
    const float e = 2.0f * job.weightexponent + 0.5f;
    for (int i = t.y0; i < t.y1; ++i) {
        const float w = ClampUnit(g2 * std::pow(static_cast<float>(i) / 65535.0f, e));
        // Scaling by 65534 leaves room for the added 1: w = 0 stores 1 and w = 1 stores 65535,
        // which still fits 16 bits. With gain 1 and slider 0.25, entry 16384 gives w of about 0.5
        // and stores 32768.
        job.table[i] = static_cast<std::int32_t>(w * 65534.0f + 1.0f);
    }
}

int MP_AIHDRWeightMap(int slot, const char* modelFile, int width, int height, const unsigned short* source,
                      unsigned short* destination, int srcBytesPerPixel, int dstBytesPerPixel, MP_Params* params)
{
    const int check = MP_FrameCheckCall(width, height, source, destination, params);
    if (check != MP_SUCCESS)
        return check;
    // Only RGB48 input (three 16-bit channels) and a single 16-bit output value are accepted. This
    // comes before the model lookup, so a wrong format is reported even when the model is missing.
    if (srcBytesPerPixel != 6 || dstBytesPerPixel != 2)
        return MP_BADSIZE;
    // The buffers below are fetched by slot alone, so the slot's model has to be confirmed before
    // any of them is read.
    if (!MP_AIModelPresent(slot, modelFile))
        return MP_MODELMISSING;
    // The pointer is taken on the calling thread and handed on in the job. Bands may run on other
    // threads, whose own g_SharedCurveTable would be a different table.
    std::int32_t* table = g_SharedCurveTable.data();
    if (!table)
        return MP_OUTOFMEMORY;
    SAIOperatorJob job;
    std::memset(static_cast<void*>(&job), 0, sizeof job);
    job.width = width;
    job.height = height;
    job.weightgain = params->p[2][0];
    job.weightexponent = params->p[3][0];
    job.table = table;
    // The curve must be complete before the network starts: the network call below receives no
    // table argument, and the job ends with this function.
    FillCurveTable(MP_AIHDRWeightTable, &job);
    const int dy = MP_NN_GetAIBufferDY(slot);
    return MP_NN_ApplyNetworkGrey16(
        source, destination, width, height, 1.0f, MP_NN_GetAIBufferWeights1(slot), MP_NN_GetAIBufferWeights2(slot),
        MP_NN_GetAIBufferWeights3(slot), MP_NN_GetAIBufferWeights4(slot), MP_NN_GetAIBufferSX(slot),
        MP_NN_GetAIBufferSY(slot), MP_NN_GetAIBufferSourceChannel(slot), dy, dy, MP_NN_GetAIBufferDestChannel(slot),
        MP_NN_GetAIBufferS1(slot), MP_NN_GetAIBufferS2(slot), MP_NN_GetAIBufferS3(slot), MP_NN_GetAIBufferS4(slot),
        MP_NN_GetAIBufferSE(slot), MP_NN_GetAIBufferPosition(slot), MP_NN_GetAIBufferFourier(slot),
        MP_NN_GetAIBufferGridsize(slot), MP_NN_GetAIBufferAverages(slot), MP_NN_GetAIBufferExtended(slot),
        MP_NN_GetAIBufferConvolutionBlur(slot), MP_NN_GetAIBufferConvolutionBlurChannel(slot),
        g_iKernelProgressStep, g_fKernelProgressOffset, g_fKernelProgressScale * 0.5f, 2 * MP_GetThreadCount(), 1);
}

// Slot and file name belong together and must be changed together: the presence check uses both,
// the buffer getters only the slot.
int MP_calcPixelAIHDR01(int width, int height, unsigned short* source, unsigned short* dest, int srcBytesPerPixel,
                        int dstBytesPerPixel, MP_Params* params)
{
    return MP_AIHDRWeightMap(MP_AI_SLOT_HDR_BALANCED, "HDR/FusionBalanced.ai", width, height, source, dest,
                             srcBytesPerPixel, dstBytesPerPixel, params);
}

// Differs from the balanced entry in slot and file alone; equal gain and exponent sliders give the
// same weight curve for both.
int MP_calcPixelAIHDR02(int width, int height, unsigned short* source, unsigned short* dest, int srcBytesPerPixel,
                        int dstBytesPerPixel, MP_Params* params)
{
    return MP_AIHDRWeightMap(MP_AI_SLOT_HDR_SOFT, "HDR/FusionSoft.ai", width, height, source, dest,
                             srcBytesPerPixel, dstBytesPerPixel, params);
}

// ---- Depth map and sky mask --------------------------------------------------------------

void MP_AIMaskGammaTable(TaskFuncParams t)
{
    const SAIOperatorJob& job = *static_cast<const SAIOperatorJob*>(t.job);
    // Both mask exponents are above 0, so entry 0 stays 0. An exponent below 1 lightens the mask:
    // with 0.5, entry 16384 becomes 32767. Above 1 it darkens the middle values.
    const float e = job.gammaexponent;
    for (int i = t.y0; i < t.y1; ++i) {
        // i / 65535 is exactly 1 at the top: white stays white for every e.
        const float u = static_cast<float>(i) / 65535.0f;
        job.table[i] = static_cast<std::int32_t>(std::pow(u, e) * 65535.0f);
    }
}

void MP_AIMaskFromNetworkBand(TaskFuncParams t)
{
    const SAIOperatorJob& job = *static_cast<const SAIOperatorJob*>(t.job);
    // Widened to size_t before the products below, so that row times width cannot overflow an int
    // on large images.
    const std::size_t w = static_cast<std::size_t>(job.width);
    const std::int32_t* table = job.table;
    for (std::size_t i = static_cast<std::size_t>(t.y0) * w, end = static_cast<std::size_t>(t.y1) * w; i < end;
         ++i) {
        // The network image has three interleaved values per pixel and the mask one, hence i * 3
        // here and plain i for the destination.
        const unsigned short* n = job.network + i * 3;
        // The sum is at most 196605, so it fits an int, and the truncated mean stays a valid table
        // index of 0 to 65535; 10, 10 and 11 give 10.
        const int m = (int(n[0]) + int(n[1]) + int(n[2])) / 3;
        job.dest[i] = static_cast<unsigned short>(table[m] & 0xFFFF);
    }
}

float MP_AIDepthGammaExponent(float gammaInput)
{
    // Input 0 gives 1.95, 0.5 gives about 1 (mask nearly unchanged) and 1 gives 0.05, so a higher
    // input makes a lighter mask. The 0.05 keeps the exponent above 0.
    return (1.0f - ClampUnit(gammaInput)) * 1.9f + 0.05f;
}

float MP_AISkyGammaExponent(float gammaInput)
{
    // The same falling line with a slightly wider range: 1.98 at input 0, about 1 at 0.5 and 0.02
    // at 1.
    return (1.0f - ClampUnit(gammaInput)) * 1.96f + 0.02f;
}

namespace {

// Record of the depth map's edge-preserving smoothing: radius 0.1, the
// caller's sharpness, a flat curve, layer mode 0, no shapes, full size.
void DepthSmoothingParams(MP_Params* rec, float smoothing)
{
    // Rows not set below stay zero, among them row 4, which the smoothing uses for its shapes.
    std::memset(static_cast<void*>(rec), 0, sizeof *rec);
    MP_GetLuminanceWeights(&rec->lumr, &rec->lumg, &rec->lumb);
    rec->previewscalingfactor = 1.0f;
    rec->lummin = 0.1f;
    rec->lummax = 0.9f;
    rec->kernel_exponent = MP_GetKernelExponent();
    rec->loopstep = MP_GetLoopstep();
    // The smoothing has no loop-step factor of its own in the kernel table (factor 1).
    rec->cpu_loopstep_mulitplier = MP_GetSampleRate() * 1.0f * 500.0f * 0.035f;
    rec->unit_kernel_multiplier = MP_GetUnitKernelMultiplier();
    // The smoothing multiplies this slider by 500, so 0.1 corresponds to the width 50 passed in
    // the next call; change both together.
    rec->p[0][0] = 0.1f;
    MP_calcKernelWidths(50, rec);
    rec->p[1][0] = smoothing;
    MP_AISetCurve(rec, 2, g_AIFlatCurveY);
    MP_AISetLayerNormal(rec, 3);
}

// Shared body: network (on the smoothed copy when smoothing) into a private
// RGB48 image, then the gamma of its channel mean into the destination.
int RunMask(int slot, const char* modelFile, bool smooth, float smoothing, float exponent, int width, int height,
            const unsigned short* source, unsigned short* destination, MP_Params* params, int progressStep,
            float progressOffset, float progressScale)
{
    // The arguments are checked by hand because params may be null here; it is only handed on to
    // the bands, which read nothing but the job.
    if (!source || !destination)
        return MP_ZEROPOINTER;
    if (width <= 0 || height <= 0 || MP_PixelCount(width, height) == 0)
        return MP_BADSIZE;
    // Held to the end of the function. The smoothing called below takes the same lock again on
    // this thread, so the lock has to allow nesting.
    MP_OperatorLock lock;
    if (!MP_AIModelPresent(slot, modelFile))
        return MP_MODELMISSING;
    std::int32_t* table = g_SharedCurveTable.data();
    // A missing table leaves block null as well, so both failures leave through one exit with
    // nothing to free.
    unsigned short* block = table ? MP_AIAllocImages(width, height, smooth ? 2 : 1) : nullptr;
    if (!block)
        return MP_OUTOFMEMORY;
    unsigned short* R = block;
    const unsigned short* input = source;
    int rc = MP_SUCCESS;
    if (smooth) {
        // The smoothing runs in place on the second image of the block, so the caller's source is
        // only read.
        unsigned short* S = block + MP_AIImageValues(width, height);
        std::memcpy(S, source, MP_AIImageValues(width, height) * sizeof(unsigned short));
        MP_Params rec;
        DepthSmoothingParams(&rec, smoothing);
        rc = MP_calcPixelImageSmooth(width, height, S, S, 6, 6, &rec);
        // A positive code from the smoothing does not stop the mask; any other code than success
        // skips the network and the final pass.
        if (rc > 0)
            rc = MP_SUCCESS;
        input = S;
    }
    if (rc == MP_SUCCESS) {
        float cx[6], cy[6];
        MP_AIFlatCurve(cx, cy);
        rc = MP_AIModelCallOnStep(slot, input, R, width, height, cx, cy, progressStep, progressOffset,
                                  progressScale);
    }
    if (rc == MP_SUCCESS) {
        SAIOperatorJob job;
        std::memset(static_cast<void*>(&job), 0, sizeof job);
        job.width = width;
        job.height = height;
        job.gammaexponent = exponent;
        job.dest = destination;
        job.network = R;
        job.table = table;
        // Filled only after the smoothing and the network have run, so that nothing they leave in
        // the thread's table can reach the mask.
        FillCurveTable(MP_AIMaskGammaTable, &job);
        TaskFuncParams t{};
        t.params = params;
        t.job = &job;
        MP_MT_RunBands(MP_AIMaskFromNetworkBand, &t, height, MP_MT_GetBandCount());
        rc = MP_FrameAbortCode();
    }
    // Frees the smoothed copy too, since S lies in the same block. Every path after the allocation
    // ends here.
    MP_AIFreeImages(block);
    return rc;
}

}  // namespace

int MP_CalcAIDepthMap(float gammaInput, float smoothing, int width, int height, const unsigned short* source,
                      unsigned short* destination, MP_Params* params, int progressStep, float progressOffset,
                      float progressScale)
{
    return RunMask(MP_AI_SLOT_DEPTHMAP, "Mask/Depthmap.ai", true, smoothing, MP_AIDepthGammaExponent(gammaInput),
                   width, height, source, destination, params, progressStep, progressOffset, progressScale);
}

int MP_CalcAISkyMask(float gammaInput, int width, int height, const unsigned short* source,
                     unsigned short* destination, MP_Params* params, int progressStep, float progressOffset,
                     float progressScale)
{
    // No smoothed copy is made for the sky, so the 0.0f passed as smoothing is not used.
    return RunMask(MP_AI_SLOT_SKY, "Mask/Sky.ai", false, 0.0f, MP_AISkyGammaExponent(gammaInput), width, height,
                   source, destination, params, progressStep, progressOffset, progressScale);
}
