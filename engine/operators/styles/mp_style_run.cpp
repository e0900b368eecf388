// The common run of the looks: read the sliders, allocate W, copy the record,
// run the chain share by share, prepare the look's shapes and blend once.

#include "engine/operators/styles/mp_styles.h"

#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/frame/mp_shared_band_tasks.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_operator_shared.h"
#include "engine/runtime/mp_shapes.h"

#include <cmath>
#include <cstring>
#include <memory>

// Turns a look described as data into a finished image. MP_RunStyleLook reads the sliders once
// into an array, and MP_StyleApplyWrites turns that array into rows of a private record before
// each step. MP_StyleCallStep then dispatches through this table by the step's operator number, so
// the entries must stand in EStyleOperator order. The image travels from step to step in W, and
// dest is written only at the end, by MP_StyleFinish. The blend's job block and the progress scale
// and offset are shared state, which is why the operator lock is held for the whole run.
SStyleDriverEntry g_StyleDriverTable[eSO_COUNT] = {
    {"MP_calcPixelBleachBypass", MP_calcPixelBleachBypass},
    {"MP_calcPixelColorGradation", MP_calcPixelColorGradation},
    {"MP_calcPixelDynamicLuminance", MP_calcPixelDynamicLuminance},
    {"MP_calcPixelGammaColor", MP_calcPixelGammaColor},
    {"MP_calcPixelGradationLagrange", MP_calcPixelGradationLagrange},
    {"MP_calcPixelSepia", MP_calcPixelSepia},
    {"MP_calcPixelWeighedBW", MP_calcPixelWeighedBW},
    {"MP_calcPixelBasicTools", MP_calcPixelBasicTools},
    {"MP_calcPixelEnhance", MP_calcPixelEnhance},
    {"MP_calcPixelLocalContrast", MP_calcPixelLocalContrast},
    {"MP_calcPixelSharpen", MP_calcPixelSharpen},
    {"MP_calcPixelSoftBorderlight", MP_calcPixelSoftBorderlight},
    {"MP_calcPixelSoftRGBContrast", MP_calcPixelSoftRGBContrast},
    {"MP_calcPixelDeNoiseAverage", MP_calcPixelDeNoiseAverage},
    {"MP_calcPixelImageBloom", MP_calcPixelImageBloom},
    {"MP_calcPixelColorFilter", MP_calcPixelColorFilter},
    {"MP_calcPixelColorIntensity", MP_calcPixelColorIntensity},
    {"MP_calcPixelColorMix", MP_calcPixelColorMix},
    {"MP_calcPixelColorTint", MP_calcPixelColorTint},
    {"MP_calcPixelImageSmooth", MP_calcPixelImageSmooth},
    {"MP_calcPixelLightShadow", MP_calcPixelLightShadow},
    {"MP_calcPixelAddGrain", MP_calcPixelAddGrain},
    {"MP_calcPixelCenterLight", MP_calcPixelCenterLight},
    {"MP_calcPixelFocus", MP_calcPixelFocus},
    {"MP_calcPixelChromaticMove", MP_calcPixelChromaticMove},
    {"MP_calcPixelFractalGrain", MP_calcPixelFractalGrain},
};

namespace {

thread_local MP_StyleStepObserver t_styleObserver = nullptr;
thread_local void* t_styleObserverCtx = nullptr;

// The styles' job block of the blend pass.
SOperatorJob s_StyleJob;

void StyleNoProgress(float, void*) {}

const float kStyleCurveX[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};

inline float StyleSlider(const MP_Params* params, int row, int index)
{
    return MP_SliderValue(params, row, index);
}

}  // namespace

void MP_SetStyleStepObserver(MP_StyleStepObserver observer, void* ctx)
{
    t_styleObserver = observer;
    t_styleObserverCtx = ctx;
}

int MP_StyleCallStep(int op, int width, int height, unsigned short* input, unsigned short* output, int srcBpp,
                     int dstBpp, MP_Params* work)
{
    // The range test comes first because op indexes the table directly; an entry with a null
    // driver gives the same code.
    if (op < 0 || op >= eSO_COUNT || !g_StyleDriverTable[op].driver)
        return MP_ZEROPOINTER;
    const SStyleDriverEntry& e = g_StyleDriverTable[op];
    if (t_styleObserver)
        t_styleObserver(e.name, work, t_styleObserverCtx);
    const int rc = e.driver(width, height, input, output, srcBpp, dstBpp, work);
    // Positive driver results fold into MP_SUCCESS, since the chain loop goes on only while the
    // code equals MP_SUCCESS.
    return rc < 0 ? rc : MP_SUCCESS;
}

void MP_StyleReadVars(const SStyleLook& look, const MP_Params* params, float vars[eSV_COUNT])
{
    for (int v = 0; v < eSV_COUNT; ++v)
        vars[v] = look.varRow[v] >= 0 ? StyleSlider(params, look.varRow[v], 0) : 0.0f;
    // Terms use this slot for "no variable", so it is forced to 0 whatever row the look's table
    // holds for it.
    vars[eSV_NONE] = 0.0f;
    // The offsets come after the loop because they overwrite the values it put in their slots.
    // With sliders 0.9, 0.5, 0.5 they become 0.4, -0.1, -0.1. They mean something only for a look
    // that maps all three colour rows: unmapped sliders read 0, not the neutral 0.5.
    const float dR = vars[eSV_R] - 0.5f, dG = vars[eSV_G] - 0.5f, dB = vars[eSV_B] - 0.5f;
    vars[eSV_ER] = dR - 0.25f * (dG + dB);
    vars[eSV_EG] = dG - 0.25f * (dR + dB);
    vars[eSV_EB] = dB - 0.25f * (dR + dG);
}

float MP_StyleTermValue(const SStyleTerm& term, const float vars[eSV_COUNT])
{
    float v = term.c;
    if (term.v1 != eSV_NONE)
        v += term.k1 * vars[term.v1];
    if (term.v2 != eSV_NONE)
        v += term.k2 * vars[term.v2];
    return v;
}

void MP_StyleApplyWrites(const SStyleStep& step, const float vars[eSV_COUNT], const MP_Params* caller,
                         MP_Params* work)
{
    // Writes apply in array order, so a clear must stand before other writes to the same row. The
    // working record lasts for the whole chain, and rows written for an earlier step are not reset
    // here.
    for (const SStyleWrite& w : step.writes) {
        // Entries left out of a step's initialiser have kind 0 and end the list; a completely
        // filled array needs no end mark.
        if (w.kind == eSW_END)
            break;
        float* row = work->p[w.row];
        switch (w.kind) {
        case eSW_VALUE:
            row[0] = MP_StyleTermValue(w.value, vars);
            break;
        case eSW_COMBO:
            row[0] = static_cast<float>(w.method);
            row[1] = MP_StyleTermValue(w.value, vars);
            break;
        case eSW_CLEAR:
            // The size is taken from the row array itself, as row is only a pointer.
            std::memset(row, 0, sizeof work->p[0]);
            break;
        case eSW_CURVE:
            for (int i = 0; i < 6; ++i) {
                row[2 * i] = kStyleCurveX[i];
                row[2 * i + 1] = MP_StyleTermValue(w.curve->y[i], vars);
            }
            break;
        case eSW_COLOUR:
            for (int c = 0; c < 3; ++c)
                row[2 + c] = w.rgb[c];
            break;
        case eSW_LOOKCOLOUR:
            // Read from the caller's record, because earlier steps may have overwritten the same
            // row in the working one. lookRow defaults to -1 and must be set for this kind.
            for (int c = 0; c < 3; ++c)
                row[2 + c] = caller->p[w.lookRow][2 + c];
            break;
        case eSW_POSITION:
            row[0] = caller->p[w.lookRow][0];
            row[1] = caller->p[w.lookRow][1];
            break;
        default:
            break;
        }
    }
}

bool MP_StyleNeedsBlend(const MP_Params* params, int comboRow)
{
    const float method = params->p[comboRow][0];
    const float opacity = params->p[comboRow][1] * 0.01f;
    // The method is bounded before the cast, as converting an out-of-range float to int is
    // undefined. A method of 0.9 truncates to 0 and counts as none. The negated comparison sends a
    // NaN opacity to the blend.
    return static_cast<int>(method > 0.0f ? (method < 1000.0f ? method : 1000.0f) : 0.0f) > 0 || !(opacity >= 1.0f) ||
           params->geometry_needed != 0;
}

std::uint64_t MP_StyleImageBytes(int width, int height, int dstBpp)
{
    const std::uint64_t bpp = dstBpp > 6 ? static_cast<std::uint64_t>(dstBpp) : 6u;
    return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * bpp;
}

int MP_StyleFinish(int width, int height, const unsigned short* source, const unsigned short* W,
                   unsigned short* dest, int dstBpp, int comboRow, int geometryRow, MP_Params* params)
{
    if (!MP_StyleNeedsBlend(params, comboRow)) {
        // An abort leaves dest untouched. The copy is skipped when W is dest, since memcpy must
        // not get overlapping buffers; otherwise dest has to hold at least 6 bytes per pixel, like
        // W.
        const int aborted = MP_FrameAbortCode();
        if (aborted == MP_SUCCESS && W != dest)
            std::memcpy(dest, W, static_cast<std::size_t>(MP_StyleImageBytes(width, height, dstBpp)));
        return aborted;
    }
    static TaskFunc const blends[4] = {MP_BlendEffectImageBandGeo4, MP_BlendEffectImageBandGeo5,
                                       MP_BlendEffectImageBandGeo6, MP_BlendEffectImageBandGeo7};
    // Row 4 picks blends[0] and row 7 blends[3]; another row is refused before the job block is
    // touched.
    if (geometryRow < 4 || geometryRow > 7)
        return MP_BADSIZE;
    SOperatorJob& job = s_StyleJob;
    // One static block serves every blend, so it is reset to drop the last run's fields, and two
    // blends must not overlap.
    job = SOperatorJob{};
    job.width = width;
    job.height = height;
    job.source = source;
    job.effect = W;
    job.dest = dest;
    const float method = params->p[comboRow][0];
    job.layertype = method > 0.0f ? static_cast<int>(method < 1000.0f ? method : 1000.0f) : 0;
    const float opacity = params->p[comboRow][1];
    // Percent becomes 0..1: 35 gives 0.35, 150 gives 1, and negative or NaN gives 0.
    job.layeropa = opacity > 0.0f ? (opacity < 100.0f ? opacity * 0.01f : 1.0f) : 0.0f;
    job.geometryrow = geometryRow;
    TaskFuncParams t{};
    t.params = params;
    t.job = &job;
    MP_MT_RunOperatorPasses(blends[geometryRow - 4], &t, height, StyleNoProgress, nullptr);
    return MP_FrameAbortCode();
}

MP_StyleProgressScope::MP_StyleProgressScope()
    : m_scale(g_fKernelProgressScale), m_offset(g_fKernelProgressOffset)
{
}

MP_StyleProgressScope::~MP_StyleProgressScope()
{
    g_fKernelProgressScale = m_scale;
    g_fKernelProgressOffset = m_offset;
}

int MP_RunStyleLook(const SStyleLook& look, int width, int height, unsigned short* source, unsigned short* dest,
                    int srcBpp, int dstBpp, MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    float vars[eSV_COUNT];
    MP_StyleReadVars(look, params, vars);
    // W is released by hand near the end, so a return added in between would leak it.
    auto* W = static_cast<unsigned short*>(MP_Alloc(MP_StyleImageBytes(width, height, dstBpp)));
    if (!W)
        return -1;
    // The chain changes only this copy; the caller's record keeps the look's own method, opacity
    // and shapes for the blend.
    std::unique_ptr<MP_Params> work(new MP_Params(*params));
    MP_StyleProgressScope progress;
    // Each step runs in its share: the look sets offset and scale before every
    // step, since chained operators may leave them narrowed.
    const float share = g_fKernelProgressScale / static_cast<float>(look.shares);
    float offset = g_fKernelProgressOffset;

    int rc = MP_SUCCESS;
    for (int i = 0; i < look.stepCount && rc == MP_SUCCESS; ++i) {
        const SStyleStep& step = look.steps[i];
        bool run = true;
        if (step.condition == eSC_BRIGHTNESS)
            run = std::fabs(vars[eSV_H] - 0.5f) >= 0.001f;
        else if (step.condition == eSC_GRAIN)
            run = vars[eSV_K] >= 0.001f;
        if (run) {
            MP_StyleApplyWrites(step, vars, params, work.get());
            // The widths follow the preview scale: a scaling factor of 0.5, radius 10 and
            // multiplier 1 give 5. They go into the working record before the driver reads it.
            if (step.radius > 0)
                MP_calcKernelWidths(static_cast<int>(work->previewscalingfactor * static_cast<float>(step.radius) *
                                                     work->unit_kernel_multiplier),
                                    work.get());
            g_fKernelProgressOffset = offset;
            g_fKernelProgressScale = share;
            // The first step reads source and writes W; later steps work on W in place.
            rc = MP_StyleCallStep(step.op, width, height, i == 0 ? source : W, W, srcBpp, dstBpp, work.get());
        }
        // Steps with the same share number reuse one portion, and skipped steps still pass here.
        // With a share of 0.5 and steps numbered 0, 0, 1 the offsets are 0, 0, 0.5.
        if (i + 1 == look.stepCount || look.steps[i + 1].share != step.share)
            offset += share;
    }
    // The abort code is asked for only after success, so a step's own error is not replaced.
    if (rc == MP_SUCCESS)
        rc = MP_FrameAbortCode();
    if (rc == MP_SUCCESS) {
        // The shapes must be prepared first, because MP_StyleFinish decides between copy and blend
        // from geometry_needed.
        MP_calcGeometryPrepare(width, height, look.geometryRow, params);
        rc = MP_StyleFinish(width, height, source, W, dest, dstBpp, look.comboRow, look.geometryRow, params);
    }
    MP_Free(W);
    return rc;
}
