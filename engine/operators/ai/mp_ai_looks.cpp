// The twelve single-network AI looks: one stored network, a strength slider
// (row 0, raised to the look's exponent), the mask curve handed to the
// network call with the look's factors on points 0, 1, 4 and 5 (row 1), the
// layer effect (row 2) and shapes (row 3).

#include "engine/operators/ai/mp_ai_looks.h"

#include "engine/nn/mp_nn_store.h"
#include "engine/operators/ai/mp_ai_frame.h"
#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_shapes.h"

#include <cmath>
#include <cstring>

// The position of an entry matters: the drivers at the end refer to it by index, so inserting or
// reordering entries means renumbering them. An exponent below 1 lifts the lower slider range: at
// 0.5, a slider value of 0.25 gives strength 0.5. Entries with scaled set to false pass no factors
// at all, so their ones are not read.
const SAISingleLook g_AISingleLooks[MP_AI_SINGLE_LOOKS] = {
    {"MP_calcPixelAIJpgArtifacts", 30, "FX/JpgArtifacts.ai", 1.0f, false, {1, 1, 1, 1}},
    {"MP_calcPixelAIDayToNight", 31, "FX/DayToNight.ai", 0.75f, false, {1, 1, 1, 1}},
    {"MP_calcPixelAIOptimize", 32, "FX/Optimize.ai", 1.0f, true, {0.6f, 0.9f, 0.85f, 0.4f}},
    {"MP_calcPixelAISunlight", 33, "FX/Sunlight.ai", 1.0f, true, {0.1f, 0.8f, 1.0f, 1.0f}},
    {"MP_calcPixelAICompress", 34, "FX/Compress.ai", 1.0f, false, {1, 1, 1, 1}},
    {"MP_calcPixelAIMicrodetails", 35, "FX/Microdetails.ai", 1.0f, true, {0.5f, 0.9f, 0.9f, 0.5f}},
    {"MP_calcPixelAISharpen", 36, "FX/Sharpen.ai", 1.0f, true, {0.5f, 0.9f, 0.8f, 0.2f}},
    {"MP_calcPixelAIDenoise", 37, "FX/Denoise.ai", 0.5f, true, {0.5f, 0.9f, 0.8f, 0.2f}},
    {"MP_calcPixelAIGlamour", 38, "FX/Glamour.ai", 1.0f, true, {0.5f, 0.9f, 0.9f, 0.5f}},
    {"MP_calcPixelAIDetails", 39, "FX/Details.ai", 1.0f, true, {0.5f, 0.9f, 0.9f, 0.5f}},
    {"MP_calcPixelAIColorBalance", 40, "FX/ColorBalance.ai", 1.0f, true, {0.5f, 0.9f, 0.9f, 0.5f}},
    {"MP_calcPixelAIColorAge", 41, "FX/ColorAge.ai", 1.0f, true, {0.5f, 0.9f, 0.9f, 0.5f}},
};

// Only queries the store by kernel name, without the log entry that MP_AIModelPresent writes, and
// a null name counts as not missing.
int MP_AIKernelModelMissing(const char* kernel)
{
    if (!kernel)
        return 0;
    struct SLookSlot
    {
        const char* kernel;
        int slot;
    };
    // Looks with drivers of their own, which g_AISingleLooks does not hold. A new look has to be
    // entered in one of the two tables, or its missing network would be reported as 0.
    static const SLookSlot kOtherLooks[] = {
        {"MP_calcPixelAIBlueShadow", MP_AI_SLOT_BLUESHADOW},
        {"MP_calcPixelAIDeHaze", MP_AI_SLOT_DEHAZE},
        {"MP_calcPixelAIHDRContrast", MP_AI_SLOT_HDRCONTRAST},
        {"MP_calcPixelAILandscapeAutumn", MP_AI_SLOT_LANDSCAPE_AUTUMN},
        {"MP_calcPixelAILandscapeBW2Col", MP_AI_SLOT_LANDSCAPE_BW2COL},
        {"MP_calcPixelAILandscapeIRPurple", MP_AI_SLOT_LANDSCAPE_IRPURPLE},
        {"MP_calcPixelAILandscapeSunset", MP_AI_SLOT_LANDSCAPE_SUNSET},
        {"MP_calcPixelAILandscapeWinter", MP_AI_SLOT_LANDSCAPE_WINTER},
        {"MP_calcPixelAIArtwork2", MP_AI_SLOT_ARTWORK2},
        {"MP_calcPixelAIArtwork5", MP_AI_SLOT_ARTWORK5},
        {"MP_calcPixelAIArtwork6", MP_AI_SLOT_ARTWORK6},
        {"MP_calcPixelAIArtwork9", MP_AI_SLOT_ARTWORK9},
        {"MP_calcPixelAIFairytale", MP_AI_SLOT_FAIRYTALE},
    };
    // Stays -1 when neither table knows the name, which gives 0 below without asking the store
    // about an invalid slot.
    int slot = -1;
    for (const SAISingleLook& look : g_AISingleLooks)
        if (std::strcmp(look.kernel, kernel) == 0)
            slot = look.slot;
    for (const SLookSlot& look : kOtherLooks)
        if (std::strcmp(look.kernel, kernel) == 0)
            slot = look.slot;
    return slot >= 0 && MP_NN_IsAIBufferDefined(slot) == 0 ? 1 : 0;
}

float MP_AISingleLookStrength(const SAISingleLook& look, const MP_Params* params)
{
    // Row 0 supplies the slider value; the result is the weight s of the network output in the
    // final blend.
    return powf(MP_SliderValue(params, 0), look.exponent);
}

// Runs the network into a private image and then blends that image with the source into dest.
// Every failure before the blend returns with dest unwritten.
int MP_AIRunSingleLook(const SAISingleLook& look, int width, int height, unsigned short* source,
                       unsigned short* dest, MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    // Declared at function scope, so the lock is held from the model check through the blend and
    // released on each return.
    MP_OperatorLock lock;
    if (!MP_AIModelPresent(look.slot, look.modelFile))
        return MP_MODELMISSING;
    const float s = MP_AISingleLookStrength(look, params);
    // The network needs its own output image because dest may be the source, and the blend still
    // has to read the original colours.
    unsigned short* net = MP_AIAllocImages(width, height, 1);
    if (!net)
        return MP_OUTOFMEMORY;
    float cx[6], cy[6];
    // A null factor pointer leaves the curve of row 1 as the caller set it.
    MP_AICurveFromRow(params, 1, look.scaled ? look.factors : nullptr, cx, cy);
    // The offset and scale of the running operator are passed on unchanged, as this look has a
    // single network run to report.
    int rc = MP_AIModelCall(look.slot, source, net, width, height, cx, cy, g_fKernelProgressOffset,
                            g_fKernelProgressScale);
    // Shapes last: the network's feature images run operators that prepare their own.
    if (rc == MP_SUCCESS)
        rc = MP_calcGeometryPrepare(width, height, 3, params);
    // The job can live on the stack because MP_AIRunPasses waits for its workers. Row 2 gives
    // layer mode and opacity, and the blend worker reads the shapes of row 3 prepared just above.
    // The abort code is taken after the passes and becomes the result.
    if (rc == MP_SUCCESS) {
        SAIOperatorJob job;
        MP_AIBeginJob(&job, width, height, source, dest, net, s, params, 2);
        MP_AIRunPasses(MP_AIBlendFullBand, &job, params, height);
        rc = MP_FrameAbortCode();
    }
    // Reached by success and by failures after the allocation alike, so the image is released
    // exactly once.
    MP_AIFreeImages(net);
    return rc;
}

namespace {

// The index is used unchecked and must lie in 0..11.
int RunLook(int index, int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params)
{
    return MP_AIRunSingleLook(g_AISingleLooks[index], width, height, source, dest, params);
}

}  // namespace

// Generates a driver with the common kernel signature. The two unnamed integers are the
// bytes-per-pixel arguments, ignored because the look works on 16-bit RGB images.
#define MP_AI_SINGLE_LOOK_DRIVER(fn, index)                                                   \
    int fn(int width, int height, unsigned short* source, unsigned short* dest, int, int,    \
           MP_Params* params)                                                                 \
    {                                                                                         \
        return RunLook(index, width, height, source, dest, params);                          \
    }

// Each index must select the table entry whose kernel name equals the function name: index 7, for
// example, picks the denoise entry with slot 37 and exponent 0.5.
MP_AI_SINGLE_LOOK_DRIVER(MP_calcPixelAIJpgArtifacts, 0)
MP_AI_SINGLE_LOOK_DRIVER(MP_calcPixelAIDayToNight, 1)
MP_AI_SINGLE_LOOK_DRIVER(MP_calcPixelAIOptimize, 2)
MP_AI_SINGLE_LOOK_DRIVER(MP_calcPixelAISunlight, 3)
MP_AI_SINGLE_LOOK_DRIVER(MP_calcPixelAICompress, 4)
MP_AI_SINGLE_LOOK_DRIVER(MP_calcPixelAIMicrodetails, 5)
MP_AI_SINGLE_LOOK_DRIVER(MP_calcPixelAISharpen, 6)
MP_AI_SINGLE_LOOK_DRIVER(MP_calcPixelAIDenoise, 7)
MP_AI_SINGLE_LOOK_DRIVER(MP_calcPixelAIGlamour, 8)
MP_AI_SINGLE_LOOK_DRIVER(MP_calcPixelAIDetails, 9)
MP_AI_SINGLE_LOOK_DRIVER(MP_calcPixelAIColorBalance, 10)
MP_AI_SINGLE_LOOK_DRIVER(MP_calcPixelAIColorAge, 11)
