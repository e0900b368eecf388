// The AI step of the iterative tone mapping and the micro-detail sharpening
// look: a stored network mixed into the image by strength, layer effect and
// shapes, both on images of their own.

#include "engine/operators/ai/mp_ai_tools.h"

#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/operators/tonemapping/mp_tm_iter.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_shapes.h"

#include <cstring>

namespace {

// Both operators let a network write into a private image, prepare the shapes, and then mix that
// image into the destination in banded passes, the only step that writes the destination. The
// tone-mapping step first puts a tone curve on a private copy of the source and mixes the network
// over this toned copy, while the sharpening mixes over the source itself. Each holds the operator
// lock from before the model check until it returns. A status code runs through the steps: once it
// is not success the later ones are skipped, and the private block is freed in one place.
struct STMStepModel
{
    int slot;
    const char* file;
};

const STMStepModel kTMStepModels[] = {
    {60, "Tonemapping/TM 01.ai"},  {61, "Tonemapping/TM 02.ai"},  {62, "Tonemapping/TM 03.ai"},
    {63, "Tonemapping/TM 04.ai"},  {70, "Tonemapping/TM U01.ai"}, {71, "Tonemapping/TM U02.ai"},
    {72, "Tonemapping/TM U03.ai"}, {73, "Tonemapping/TM U04.ai"},
};

const char* TMStepModelFile(int slot)
{
    // A slot outside the table gives an empty name rather than a null pointer.
    for (const STMStepModel& m : kTMStepModels)
        if (m.slot == slot)
            return m.file;
    return "";
}

const float kTMStepCurveFactors[4] = {0.7f, 0.93f, 0.93f, 0.7f};
const float kMDSharpenCurveFactors[4] = {0.5f, 0.9f, 0.9f, 0.5f};
// Indexed by slot minus MP_AI_SLOT_MDSHARPEN_FIRST, so the order here has to follow the slot
// numbers.
const char* const kMDSharpenFiles[4] = {"Sharpen/MD Sharpen Q1.ai", "Sharpen/MD Sharpen Q2.ai",
                                        "Sharpen/MD Sharpen Q3.ai", "Sharpen/MD Sharpen Q4.ai"};

inline float ClampUnit(float v)
{
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

}  // namespace

// ---- Tone-mapping step -------------------------------------------------------------------

void MP_AITMStepCurve(float toneInput, float y[6])
{
    // The amount is 0 at input 0.25 and 1 at input 1. It is not limited: input 0 gives -1/3, which
    // raises the points instead (0.2 becomes 0.21).
    const float a = (toneInput - 0.25f) / 0.75f;
    y[0] = 0.0f;
    // Each inner point is its x times 1 - 0.15 a, so a = 1 gives 0.17, 0.34, 0.51 and 0.68. The
    // ends stay at 0 and 1, which makes the last segment steeper and keeps black and white in
    // place.
    y[1] = 0.2f - 0.03f * a;
    y[2] = 0.4f - 0.06f * a;
    y[3] = 0.6f - 0.09f * a;
    y[4] = 0.8f - 0.12f * a;
    y[5] = 1.0f;
}

int MP_AITMStepBandCount(int threads, std::int64_t pixels)
{
    // The first matching limit wins, so the tests must stay in rising order. With N = 24 and
    // 300000 pixels the first two fail on size and the third returns 12. Each limit applies only
    // when N is above it, so the count is never raised.
    const int N = threads * MP_BAND_MULTIPLIER;
    if (N > 4 && pixels < 125000)
        return 4;
    if (N > 8 && pixels < 250000)
        return 8;
    if (N > 12 && pixels < 500000)
        return 12;
    if (N > 16 && pixels < 1000000)
        return 16;
    if (N > 32 && pixels < 1500000)
        return 32;
    // A zero or negative product still gives one band, so the image is processed at all.
    return N > 0 ? N : 1;
}

bool MP_AITMStepNeedsFull(const SAIOperatorJob& job, const MP_Params* params)
{
    // Layer mode and opacity come from the job, so this may only be asked after MP_AIBeginJob has
    // filled it.
    return static_cast<float>(job.layermode) > 0.0f || job.opacity < 1.0f || params->geometry_needed != 0;
}

void MP_AITMStepPlainBand(TaskFuncParams t)
{
    const SAIOperatorJob& job = *static_cast<const SAIOperatorJob*>(t.job);
    const MP_ValueSpan span = MP_BandValues(t, job.width);
    // The source here is the toned copy. With strength 0.25, a toned value of 40000 and a network
    // value of 20000 give about 35000.
    const float s = job.strength, r = 1.0f - job.strength;
    for (std::size_t i = span.first; i < span.end; ++i) {
        const float S = static_cast<float>(job.source[i]) * MP_INV65535;
        const float N = static_cast<float>(job.network[i]) * MP_INV65535;
        job.dest[i] = MP_UnitStore(ClampUnit(s * N + r * S));
    }
}

int MP_CalcAITMStep(int width, int height, const unsigned short* source, unsigned short* destination, int, int,
                    MP_Params* params, int slot)
{
    const int check = MP_FrameCheckRun(width, height, source, destination, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    // A negative slot needs no model, so the presence check is skipped for it.
    if (slot >= 0 && !MP_AIModelPresent(slot, TMStepModelFile(slot)))
        return MP_MODELMISSING;
    // Two images of our own: the toned copy of the source and the network output.
    unsigned short* toned = MP_AIAllocImages(width, height, 2);
    if (!toned)
        return MP_OUTOFMEMORY;
    unsigned short* net = toned + MP_AIImageValues(width, height);
    const std::size_t bytes = MP_AIImageValues(width, height) * sizeof(unsigned short);
    std::memcpy(toned, source, bytes);

    // The tone curve works on a copy of the record because rows 0 to 2 are rewritten for it, while
    // the caller's rows 1 and 2 hold the strength and the tone input and are still needed.
    MP_Params curve = *params;
    float y[6];
    MP_AITMStepCurve(params->p[2][0], y);
    MP_AIClearRow(&curve, 0);
    MP_AISetCurve(&curve, 0, y);
    MP_AIClearRow(&curve, 1);
    MP_AISetLayerNormal(&curve, 1);
    MP_AIClearRow(&curve, 2);
    // The tone curve must cover the whole image; the shapes belong to the final mix alone and
    // would otherwise act twice.
    curve.geometry_needed = 0;
    int rc = MP_calcPixelGradationLagrange(width, height, toned, toned, 6, 6, &curve);
    if (rc > 0)
        rc = MP_SUCCESS;
    if (rc == MP_SUCCESS) {
        // With a negative slot this copy stays as it is, and mixing two equal images gives the
        // toned copy at any strength.
        std::memcpy(net, toned, bytes);
        if (slot >= 0) {
            float cx[6], cy[6];
            MP_AICurveFromRow(params, 5, kTMStepCurveFactors, cx, cy);
            rc = MP_AIModelCall(slot, toned, net, width, height, cx, cy, g_fKernelProgressOffset,
                                g_fKernelProgressScale * 0.5f);
        }
    }
    // Shapes last: the network's feature images run operators that prepare their own.
    if (rc == MP_SUCCESS)
        rc = MP_calcGeometryPrepare(width, height, 7, params);
    if (rc == MP_SUCCESS) {
        SAIOperatorJob job;
        // Passing toned as the source means that strength 0 still shows the tone curve, not the
        // untouched image. The strength is slider 1 and the layer settings are row 6.
        MP_AIBeginJob(&job, width, height, toned, destination, net, MP_SliderValue(params, 1), params, 6);
        TaskFuncParams t{};
        t.params = params;
        t.job = &job;
        // Both factors are widened before the product, so large images cannot overflow an int and
        // be taken for small ones.
        const int bands = MP_AITMStepBandCount(MP_GetThreadCount(), std::int64_t(width) * std::int64_t(height));
        MP_MT_RunBands(MP_AITMStepNeedsFull(job, params) ? MP_AITMStepFullBand : MP_AITMStepPlainBand, &t, height,
                       bands);
        rc = MP_FrameAbortCode();
    }
    // Frees the network image as well, which is the second half of this block.
    MP_AIFreeImages(toned);
    return rc;
}

// Fixes the slot at compile time, so that each model gets a function of the common operator
// signature, which has no slot parameter.
#define MP_AI_TM_STEP_ENTRY(fn, slot)                                                                  \
    int fn(int width, int height, const unsigned short* source, unsigned short* destination, int sbpp, \
           int dbpp, MP_Params* params)                                                                \
    {                                                                                                  \
        return MP_CalcAITMStep(width, height, source, destination, sbpp, dbpp, params, slot);          \
    }

MP_AI_TM_STEP_ENTRY(MP_CalcAITMStepAI01, 60)
MP_AI_TM_STEP_ENTRY(MP_CalcAITMStepAI02, 61)
MP_AI_TM_STEP_ENTRY(MP_CalcAITMStepAI03, 62)
MP_AI_TM_STEP_ENTRY(MP_CalcAITMStepAI04, 63)
MP_AI_TM_STEP_ENTRY(MP_CalcAITMStepAIU01, 70)
MP_AI_TM_STEP_ENTRY(MP_CalcAITMStepAIU02, 71)
MP_AI_TM_STEP_ENTRY(MP_CalcAITMStepAIU03, 72)
MP_AI_TM_STEP_ENTRY(MP_CalcAITMStepAIU04, 73)

int MP_TMiterAIStep(int width, int height, unsigned short* source, unsigned short* destination, int colmapA,
                    int colmapB, MP_Params* params, int slot)
{
    // The two colmap values land in parameters that the step leaves unnamed and ignores.
    return MP_CalcAITMStep(width, height, source, destination, colmapA, colmapB, params, slot);
}

// ---- Micro-detail sharpening ---------------------------------------------------------------

int MP_AIMDSharpenSlot(float slider)
{
    // The 0.01 moves the switching points slightly down, so that a slider of one third, rounded a
    // little low, still reaches its threshold: 1/3 gives 1.01 and the second slot, 0.5 gives 1.51
    // and the same slot, 1 gives 3.01 and the fourth.
    const float v = ClampUnit(slider) * 3.0f + 0.01f;
    int slot = MP_AI_SLOT_MDSHARPEN_FIRST;
    if (v >= 1.0f)
        slot = MP_AI_SLOT_MDSHARPEN_FIRST + 1;
    if (v >= 2.0f)
        slot = MP_AI_SLOT_MDSHARPEN_FIRST + 2;
    if (v >= 3.0f)
        slot = MP_AI_SLOT_MDSHARPEN_FIRST + 3;
    return slot;
}

int MP_calcPixelAIMDSharpen(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                            MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    // The selector returns one of four consecutive slots for any slider value, so the file index
    // below stays within 0 to 3.
    const int slot = MP_AIMDSharpenSlot(params->p[0][0]);
    if (!MP_AIModelPresent(slot, kMDSharpenFiles[slot - MP_AI_SLOT_MDSHARPEN_FIRST]))
        return MP_MODELMISSING;
    unsigned short* net = MP_AIAllocImages(width, height, 1);
    if (!net)
        return MP_OUTOFMEMORY;
    std::memcpy(net, source, MP_AIImageValues(width, height) * sizeof(unsigned short));
    float cx[6], cy[6];
    MP_AICurveFromRow(params, 2, kMDSharpenCurveFactors, cx, cy);
    // The network reads the caller's source and writes only the private image; the source must
    // stay unchanged until the mix, which reads it again.
    int rc = MP_AIModelCall(slot, source, net, width, height, cx, cy, g_fKernelProgressOffset,
                            g_fKernelProgressScale * 0.5f);
    if (rc == MP_SUCCESS)
        rc = MP_calcGeometryPrepare(width, height, 4, params);
    if (rc == MP_SUCCESS) {
        SAIOperatorJob job;
        MP_AIBeginJob(&job, width, height, source, dest, net, MP_SliderValue(params, 1), params, 3);
        // There is no plain variant here: the full worker runs even without a layer effect or
        // shapes.
        MP_AIRunPasses(MP_AIMDSharpenFullBand, &job, params, height);
        rc = MP_FrameAbortCode();
    }
    MP_AIFreeImages(net);
    return rc;
}
