/*
 * Supplies the steps an AI look strings together: check the model slot, build the mask curve,
 * allocate images, run the slot's network, then blend its output with the source in bands of rows.
 * The look fills a job record with MP_AIBeginJob and hands it to MP_AIRunPasses, whose workers
 * read sizes, images and weights from it. The shape row a worker uses must be the one its driver
 * prepared after the network run. Looks that chain ordinary operators start from MP_AIFreshParams,
 * fill rows with the setters and call MP_AIChainStep in place on one image. The chain observer is
 * held per thread.
 */
#include "engine/operators/ai/mp_ai_frame.h"

#include "engine/nn/mp_nn_store.h"
#include "engine/operators/frame/mp_frame.h"
#include "engine/runtime/mp_blend.h"
#include "engine/runtime/mp_init_neighbours.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_shapes.h"
#include "engine/runtime/mp_vector_loop.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// ---- Model slots -------------------------------------------------------------------------

int MP_AIModelPresent(int slot, const char* modelFile)
{
    if (MP_NN_IsAIBufferDefined(slot) != 0)
        return 1;
    // Longer names are cut to 159 characters and stay terminated; a null modelFile prints as empty
    // brackets.
    char name[160];
    std::snprintf(name, sizeof name, "slot %d (%s)", slot, modelFile ? modelFile : "");
    MP_KernelLogOnce(MP_LOG_MODELMISSING, name);
    return 0;
}

void MP_AICurveFromRow(const MP_Params* params, int row, const float* factors, float x[6], float y[6])
{
    // A spline row interleaves its points as x0, y0, x1, y1 and so on, so six points take entries
    // 0 to 11 of the row.
    const float* c = params->p[row];
    for (int i = 0; i < 6; ++i) {
        x[i] = c[2 * i];
        y[i] = c[2 * i + 1];
    }
    // Points 2 and 3 keep their values, so the middle of the tone range is never scaled. With
    // factors {0.5, 0.9, 0.8, 0.2} a curve flat at 1 becomes 0.5, 0.9, 1, 1, 0.8, 0.2.
    if (factors) {
        y[0] *= factors[0];
        y[1] *= factors[1];
        y[4] *= factors[2];
        y[5] *= factors[3];
    }
}

void MP_AIFlatCurve(float x[6], float y[6])
{
    for (int i = 0; i < 6; ++i) {
        x[i] = 0.2f * static_cast<float>(i);
        y[i] = 1.0f;
    }
}

int MP_AIModelCall(int slot, const unsigned short* input, unsigned short* output, int width, int height,
                   const float curveX[6], const float curveY[6], float progressOffset, float progressScale)
{
    // The progress step is read from the global at the moment of the call; callers that need
    // another step use MP_AIModelCallOnStep directly.
    return MP_AIModelCallOnStep(slot, input, output, width, height, curveX, curveY, g_iKernelProgressStep,
                                progressOffset, progressScale);
}

int MP_AIModelCallOnStep(int slot, const unsigned short* input, unsigned short* output, int width, int height,
                         const float curveX[6], const float curveY[6], int progressStep, float progressOffset,
                         float progressScale)
{
    const int dy = MP_NN_GetAIBufferDY(slot);
    return MP_NN_ApplyNetworkRGB(
        input, output, width, height, 1.0f, curveX, curveY, MP_NN_GetAIBufferWeights1(slot),
        MP_NN_GetAIBufferWeights2(slot), MP_NN_GetAIBufferWeights3(slot), MP_NN_GetAIBufferWeights4(slot),
        MP_NN_GetAIBufferSX(slot), MP_NN_GetAIBufferSY(slot), MP_NN_GetAIBufferSourceChannel(slot), dy, dy,
        MP_NN_GetAIBufferDestChannel(slot), MP_NN_GetAIBufferS1(slot), MP_NN_GetAIBufferS2(slot),
        MP_NN_GetAIBufferS3(slot), MP_NN_GetAIBufferS4(slot), MP_NN_GetAIBufferSE(slot),
        MP_NN_GetAIBufferPosition(slot), MP_NN_GetAIBufferFourier(slot), MP_NN_GetAIBufferGridsize(slot),
        MP_NN_GetAIBufferAverages(slot), MP_NN_GetAIBufferExtended(slot), MP_NN_GetAIBufferConvolutionBlur(slot),
        MP_NN_GetAIBufferConvolutionBlurChannel(slot), progressStep, progressOffset, progressScale);
}

// ---- Images ---------------------------------------------------------------------------------

unsigned short* MP_AIAllocImages(int width, int height, int images)
{
    // The size tests come first, so a request with an empty size returns null without reaching the
    // allocation test hook.
    if (width <= 0 || height <= 0 || images <= 0 || MP_AllocRequestFails())
        return nullptr;
    // The product is formed in 64 bits: one image of 4000 x 3000 has 36,000,000 values and takes
    // 72,000,000 bytes.
    const std::uint64_t bytes = static_cast<std::uint64_t>(MP_AIImageValues(width, height)) *
                                sizeof(unsigned short) * static_cast<std::uint64_t>(images);
    return static_cast<unsigned short*>(MP_AllocLarge(bytes));
}

void MP_AIFreeImages(unsigned short* block)
{
    std::free(block);
}

// ---- Band passes ----------------------------------------------------------------------------

namespace {
// Stands in for the progress callback, so the passes move no progress display.
void NoPassProgress(float, void*) {}
}  // namespace

void MP_AIRunPasses(TaskFunc func, SAIOperatorJob* job, MP_Params* params, int height)
{
    // The task record points at the caller's job without copying it, so the job must stay alive
    // until the passes have finished.
    TaskFuncParams t{};
    t.params = params;
    t.job = job;
    MP_MT_RunOperatorPasses(func, &t, height, NoPassProgress, nullptr);
}

void MP_AIBeginJob(SAIOperatorJob* job, int width, int height, const unsigned short* source, unsigned short* dest,
                   const unsigned short* network, float strength, const MP_Params* params, int layerRow)
{
    // Clearing first leaves the exponents, the weight gain and the table at zero; a look that
    // needs them has to set them after this call.
    std::memset(static_cast<void*>(job), 0, sizeof *job);
    job->width = width;
    job->height = height;
    job->strength = strength;
    job->layermode = static_cast<int>(params->p[layerRow][0]);
    const float opacity = params->p[layerRow][1] * 0.01f;
    // The nested test also turns a NaN opacity into 0, because the first comparison fails. A
    // slider of 150 gives 1.5 and is limited to 1.
    job->opacity = opacity > 0.0f ? (opacity < 1.0f ? opacity : 1.0f) : 0.0f;
    job->source = source;
    job->dest = dest;
    job->network = network;
}

void MP_AIStorePixel(unsigned short* out, const float S[3], const float F[3], float g, int mode, float opacity)
{
    float D[3];
    MP_calcLayerMethodOpacity(D, S, F, mode, opacity);
    if (g < 1.0f) {
        // The layer result is copied to E because D receives the mix of S and E. At g of 1 or more
        // the step is skipped and the layer result stands.
        float E[3] = {D[0], D[1], D[2]};
        MP_calcGeometryMethodBlend(D, S, E, g);
    }
    for (int c = 0; c < 3; ++c)
        out[c] = MP_UnitStore(D[c]);
}

namespace {

// The strength mix without shapes and with a method that keeps the effect:
// the same operations as MP_AIStorePixel, value by value (r = 1 - s, k = 1 -
// a; a >= 1 skips the opacity mix). The three arrays are distinct.
MP_VECTOR_LOOP void BlendPlainValues(const unsigned short* __restrict src, const unsigned short* __restrict net,
                                     unsigned short* __restrict dst, std::size_t n, float s, float r, float a,
                                     float k)
{
    // Worked through with S = 0.2, N = 0.6, s = 0.5 and a = 0.5: m is 0.4, e is 0.1 + 0.2 = 0.3,
    // and the stored value is 19660, truncated from 19660.5.
    if (a < 1.0f) {
        for (std::size_t i = 0; i < n; ++i) {
            const float S = static_cast<float>(src[i]) * MP_INV65535;
            const float N = static_cast<float>(net[i]) * MP_INV65535;
            const float m = s * N + r * S;
            float e = k * S + a * m;
            // The limits must come before the conversion, since a value outside 0..65535 would
            // wrap in the 16-bit store. A NaN fails the first test and becomes 0.
            e = e > 0.0f ? e : 0.0f;
            e = e < 1.0f ? e : 1.0f;
            dst[i] = static_cast<unsigned short>(static_cast<int>(e * 65535.0f));
        }
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const float S = static_cast<float>(src[i]) * MP_INV65535;
        const float N = static_cast<float>(net[i]) * MP_INV65535;
        float e = s * N + r * S;
        e = e > 0.0f ? e : 0.0f;
        e = e < 1.0f ? e : 1.0f;
        dst[i] = static_cast<unsigned short>(static_cast<int>(e * 65535.0f));
    }
}

// The band in chunks; the source chunk goes through a local copy, since the
// destination may be the source.
void BlendPlainRows(const SAIOperatorJob& job, int y0, int y1)
{
    // The chunk takes 3072 bytes of stack. All channels get the same arithmetic, so a chunk may
    // end anywhere in a row.
    constexpr std::size_t kChunk = 3 * 512;
    unsigned short chunk[kChunk];
    const std::size_t row = static_cast<std::size_t>(job.width) * 3;
    const std::size_t end = static_cast<std::size_t>(y1) * row;
    const float s = job.strength, a = job.opacity;
    for (std::size_t i = static_cast<std::size_t>(y0) * row; i < end; i += kChunk) {
        // The last chunk takes what is left: one row of 1000 pixels has 3000 values, handled as
        // 1536 and then 1464.
        const std::size_t n = end - i < kChunk ? end - i : kChunk;
        std::memcpy(chunk, job.source + i, n * sizeof(unsigned short));
        BlendPlainValues(chunk, job.network + i, job.dest + i, n, s, 1.0f - s, a, 1.0f - a);
    }
}

void BlendBand(const TaskFuncParams& t, int geometryRow)
{
    const SAIOperatorJob& job = *static_cast<const SAIOperatorJob*>(t.job);
    const MP_Params* params = t.params;
    const bool geometry = params->geometry_needed != 0;
    // The fast path needs both conditions, because it evaluates neither shape opacity nor a layer
    // method that alters the effect. Otherwise each pixel takes the general path below.
    if (!geometry && MP_LayerMethodKeepsEffect(job.layermode)) {
        BlendPlainRows(job, t.y0, t.y1);
        return;
    }
    const int w = job.width, h = job.height;
    const float s = job.strength, r = 1.0f - job.strength;
    for (int y = t.y0; y < t.y1; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                   static_cast<std::size_t>(x)) * 3;
            float S[3];
            // The source pixel is loaded before anything is written at the same index, which keeps
            // the blend correct when dest is the source.
            MP_UnitLoad(S, job.source + i);
            const float g = geometry ? MP_calcGeometryMethodOpacity(x, y, w, h, geometryRow, params) : 1.0f;
            // Outside the shapes the source colour is still written, since dest may be a separate
            // buffer with no picture in it yet. The network pixel is not read.
            if (g <= 0.0f) {
                for (int c = 0; c < 3; ++c)
                    job.dest[i + c] = MP_UnitStore(S[c]);
                continue;
            }
            float N[3], F[3];
            MP_UnitLoad(N, job.network + i);
            for (int c = 0; c < 3; ++c)
                F[c] = s * N[c] + r * S[c];
            MP_AIStorePixel(job.dest + i, S, F, g, job.layermode, job.opacity);
        }
    }
}

}  // namespace

void MP_AIBlendFullBand(TaskFuncParams t)
{
    // The row has to match the one given to MP_calcGeometryPrepare before the passes start; the
    // same holds for the wrappers below with their own rows.
    BlendBand(t, 3);
}

void MP_AILookFullBand(TaskFuncParams t)
{
    BlendBand(t, 6);
}

void MP_AIFairytaleFullBand(TaskFuncParams t)
{
    BlendBand(t, 5);
}

void MP_AITMStepFullBand(TaskFuncParams t)
{
    BlendBand(t, 7);
}

void MP_AIMDSharpenFullBand(TaskFuncParams t)
{
    BlendBand(t, 4);
}

// ---- Chains ---------------------------------------------------------------------------------

void MP_AIFreshParams(MP_Params* fresh, const MP_Params* caller)
{
    // Must stay first, as it wipes the record. It also leaves layer rows at opacity 0, so rows
    // read as a layer effect need MP_AISetLayerNormal afterwards.
    std::memset(static_cast<void*>(fresh), 0, sizeof *fresh);
    MP_GetLuminanceWeights(&fresh->lumr, &fresh->lumg, &fresh->lumb);
    fresh->lummin = 0.1f;
    fresh->lummax = 0.9f;
    fresh->previewscalingfactor = caller->previewscalingfactor;
    fresh->kernel_exponent = MP_GetKernelExponent();
    fresh->loopstep = MP_GetLoopstep();
    // The chained neighbourhood operators have no loop-step factor of their
    // own in the kernel table (factor 1).
    fresh->cpu_loopstep_mulitplier = MP_GetSampleRate() * 1.0f * 500.0f * 0.035f;
    fresh->unit_kernel_multiplier = MP_GetUnitKernelMultiplier();
    MP_SetParamsDepthMap(fresh, caller->depthmap, caller->depthmapwidth, caller->depthmapheight);
}

void MP_AISetCurve(MP_Params* params, int row, const float y[6])
{
    for (int i = 0; i < 6; ++i) {
        // Writes the same interleaved layout that MP_AICurveFromRow reads, with x evenly spaced
        // from 0 to 1.
        params->p[row][2 * i] = 0.2f * static_cast<float>(i);
        params->p[row][2 * i + 1] = y[i];
    }
}

void MP_AISetLayerNormal(MP_Params* params, int row)
{
    params->p[row][0] = 0.0f;
    // Opacity is kept in percent here; MP_AIBeginJob turns 100 into 1.
    params->p[row][1] = 100.0f;
}

void MP_AIClearRow(MP_Params* params, int row)
{
    for (int i = 0; i < MP_MAX_PARAMETERSETS; ++i)
        params->p[row][i] = 0.0f;
}

namespace {
// Thread-local, so an observer set on one thread sees no steps run on another.
thread_local MP_AIChainObserver t_chainObserver = nullptr;
thread_local void* t_chainObserverCtx = nullptr;
}  // namespace

void MP_AISetChainObserver(MP_AIChainObserver observer, void* ctx)
{
    t_chainObserver = observer;
    t_chainObserverCtx = ctx;
}

int MP_AIChainStep(const char* name, MP_KernelDriverFn* driver, int width, int height, unsigned short* image,
                   int srcBytesPerPixel, int dstBytesPerPixel, MP_Params* params)
{
    // Called before the driver, so the observer sees the record as the look filled it, even when
    // the step then fails.
    if (t_chainObserver)
        t_chainObserver(name, params, t_chainObserverCtx);
    // The image is both source and destination, so each step works on the previous step's result.
    // Negative codes pass through unchanged, and any other result becomes MP_SUCCESS.
    const int rc = driver(width, height, image, image, srcBytesPerPixel, dstBytesPerPixel, params);
    return rc < 0 ? rc : MP_SUCCESS;
}

// The old scale is saved before the new one is set. Nested scopes therefore unwind in reverse
// order, each restoring what it found.
MP_AIProgressScaleScope::MP_AIProgressScaleScope(float scale) : m_saved(g_fKernelProgressScale)
{
    g_fKernelProgressScale = scale;
}

MP_AIProgressScaleScope::~MP_AIProgressScaleScope()
{
    g_fKernelProgressScale = m_saved;
}
