/*
 * Applies looks and corrections in place to an image of three 16-bit channels per pixel, from film
 * looks and colour toning to grain, LUTs and focus marks. The kernel-driven stages fill the row
 * table of an MP_Params, put an opacity row after the last parameter row and send it through Run,
 * so a kernel works on the output of the one before it. Stages with a protection preset enclose
 * their work between BuildMask and BlendMask, which share the pipeline's buffers, so these pairs
 * must not be nested. Settings are read from the dock during the call, except the film type
 * values, which ReadFilmTypeSettings must first copy into members.
 */
#include "model/postprocessing.h"

#include "engine/editing/mp_color_module_data.h"
#include "engine/editing/mp_focus_peaking.h"
#include "engine/editing/mp_painter_data.h"
#include "engine/editing/mp_painter_effects.h"
#include "engine/imaging/mp_statistics.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/operators/masks/mp_mask_toolkit.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_init_neighbours.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "model/exposure_series.h"
#include "model/exposure_services.h"
#include "model/lut_calc_hook.h"
#include "model/postprocessing_dock.h"
#include "pipeline/opencl_manager.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Film-type records the dock holds, indexed by id.
constexpr int kFilmTypeRecords = 512;

// Resets the parameter rows but leaves the rest of the record, such as the sizes set by
// MP_InitParams, so one record can serve several kernels in turn. The byte count comes from
// sizeof, so p->p has to stay an array member; for a pointer it would be the pointer's size.
void ClearRows(MP_Params* p)
{
    std::memset(p->p, 0, sizeof(p->p));
}

// Stores a six-node curve as alternating x and y values, with x fixed at steps of 0.2. A y of {0,
// 0.1, ...} gives a row that starts 0, 0, 0.2, 0.1. The row must have room for 12 floats.
void Spline(float* row, const float y[6])
{
    static const float x[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    for (int i = 0; i < 6; ++i) {
        row[2 * i] = x[i];
        row[2 * i + 1] = y[i];
    }
}

// Writes the closing row of a kernel's parameters, with the opacity in percent. Callers place it
// directly after the last row they fill, so a kernel that gains a parameter row needs this index
// moved too.
void Layer(float* row, float opacity = 100.0f)
{
    row[0] = 0.0f;
    row[1] = opacity;
}

// Fills entries 2 to 4 and leaves 0 and 1 as they are, which is zero after ClearRows.
void Color(float* row, float r, float g, float b)
{
    row[2] = r;
    row[3] = g;
    row[4] = b;
}

// Passes the same buffer as source and target, so the order of calls decides the result. Offset
// and scale place this kernel's share within the progress of the given step: 0.25 and 0.125 stand
// for the stretch from 0.25 to 0.375. Callers that report no progress leave the step at -1.
void Run(const char* name, uint16_t* image, int w, int h, MP_Params* p, int step = -1, float offset = 0.0f,
         float scale = 0.0f)
{
    OpenCLManager::getInstance()->executeKernel(name, w, h, image, image, 6, 6, p, step, offset, scale, true, true);
}

// Decides whether a setting is far enough from its neutral value to be worth a kernel run. The
// limit absorbs rounding: 0.5004 counts as equal to 0.5, while 0.502 does not.
bool Differs(float value, float from)
{
    return std::fabs(value - from) >= 0.001f;
}

// The protection mask of a stage: built only with a series; true when the
// stage's result is then to be limited by it.
bool BuildMask(CExposureSeries* series, uint16_t* image, int w, int h, int fullWidth, int fullHeight, int preset)
{
    // A preset of 0 or below means no protection, and callers pass 0 when they have no dock.
    if (!series || preset <= 0)
        return false;
    // This has to happen before the stage's first kernel, because the mask is derived from the
    // image as it stands at this moment.
    CExposureSeries::CreateMaskFromPreset(image, w, h, fullWidth, fullHeight, 0, preset, 0.0f);
    return true;
}

// Closes what BuildMask opened. The pipeline's image and mask buffers are read only when a mask
// was built, but the release runs in both cases, so nothing may rely on those buffers after this
// call.
void BlendMask(bool masked, uint16_t* image, int w, int h)
{
    if (masked)
        MP_MT_BlendRGB48ByGrey16Mask(w, h, MP_GetPipelineImageBuffer(), image, MP_GetPipelineMaskBuffer());
    MP_FreePipelineBuffers(0);
}

}  // namespace

// Takes a snapshot that ProcessFilmType later works from, so a change in the dock has no effect
// there until this runs again. Without a dock the earlier values stay in place.
void CPostProcessing::ReadFilmTypeSettings()
{
    const IPostProcessingDock* dock = PostProcessingServices::Dock();
    if (!dock)
        return;
    m_iFilmType = dock->currentFilmType();
    m_fFilmTypeIntensity = dock->filmTypeIntensity();
    m_fFilmTypeGraining = dock->filmTypeGraining();
}

// Turns one film record into a chain of kernels, skipping those whose values are neutral. Most
// record values are first pulled towards their neutral point by the intensity, and each kernel
// sees the image left by the ones before it, so reordering the blocks changes the look.
void CPostProcessing::ProcessFilmType(int fullWidth, int fullHeight, bool preview, uint16_t* image, int w, int h)
{
    (void)preview;
    const IPostProcessingDock* dock = PostProcessingServices::Dock();
    // Ids outside the dock's table mean no film type.
    if (!dock || m_iFilmType <= 0 || m_iFilmType >= kFilmTypeRecords)
        return;
    const float* x = dock->filmTypeRecord(m_iFilmType);
    if (!x)
        return;
    // The intensity blends between neutral and the record: at 0.5, a stored 0.7 with neutral 0.5
    // becomes 0.35 + 0.25 = 0.6. Values whose neutral point is 0 are simply multiplied. At 0 every
    // blended value is neutral and its kernel is skipped.
    const float d = m_fFilmTypeIntensity;
    const float S = d * x[0], Bv = d * x[1] + (1 - d) * 0.5f, Cv = d * x[2] + (1 - d) * 0.5f, T = d * x[3];
    const float Sa = d * x[4] + (1 - d) * 0.5f, Te = d * x[5] + (1 - d) * 0.36f;
    float P[8];
    bool palette = false;
    for (int i = 0; i < 8; ++i) {
        // The power of 0.75 lifts small deviations from the middle. With d = 0.5 and a stored 0.6,
        // v is 0.05, the power gives about 0.106 and P becomes about 0.606. The power is taken of
        // the absolute value and the sign put back afterwards, since a negative base with a
        // fractional exponent would give NaN.
        const float v = d * (x[8 + i] - 0.5f);
        P[i] = std::copysign(std::pow(std::fabs(v), 0.75f), v) + 0.5f;
        palette = palette || Differs(P[i], 0.5f);
    }
    // Graining comes from its own member and is not scaled by the intensity, so grain can be added
    // even when the intensity is 0.
    const float N = d * x[16], Ti = d * x[17], Au = d * x[21], Vi = d * x[22], G = m_fFilmTypeGraining;
    const float flat[6] = {1, 1, 1, 1, 1, 1};

    auto record = std::make_unique<MP_Params>();
    MP_Params* p = record.get();
    MP_InitParams(p, fullWidth, fullHeight, w, h);
    // Only positive amounts run. The six values spread out from 0.5 as N grows: at N = 1 they are
    // 0, 0.4, 1, 0.1, 0 and 0.
    if (N > 0.005f) {
        ClearRows(p);
        const float v[6] = {0.5f - 0.5f * N, 0.5f - 0.1f * N, 0.5f + 0.5f * N,
                            0.5f - 0.4f * N, 0.5f - 0.5f * N, 0.5f - 0.5f * N};
        for (int i = 0; i < 6; ++i)
            p->p[i][0] = v[i];
        Layer(p->p[6]);
        Run("MP_calcPixelHueExpose", image, w, h, p);
    }
    if (palette) {
        ClearRows(p);
        for (int i = 0; i < 8; ++i)
            p->p[i][0] = P[i];
        Layer(p->p[8]);
        Run("MP_calcPixelColorPalette", image, w, h, p);
    }
    if (Differs(Ti, 0.0f)) {
        ClearRows(p);
        p->p[0][0] = Ti;
        Color(p->p[1], x[18], x[19], x[20]);
        Layer(p->p[2]);
        Run("MP_calcPixelColorMix", image, w, h, p);
    }
    if (Differs(Vi, 0.0f)) {
        ClearRows(p);
        // Maps a signed amount onto a range centred on 0.5: -1 becomes 0, 0 becomes 0.5 and 1
        // becomes 1.
        p->p[0][0] = Vi * 0.5f + 0.5f;
        p->p[1][0] = 0.1f;
        p->p[2][0] = 1.0f;
        p->p[3][0] = 0.5f;
        p->p[3][1] = 0.5f;
        Color(p->p[4], 1, 1, 1);
        Layer(p->p[5]);
        Run("MP_calcPixelVignette", image, w, h, p);
    }
    if (Differs(S, 0.0f)) {
        ClearRows(p);
        // Builds an S-shaped curve with fixed end points. S = 0.1 gives 0, 0.1, 0.35, 0.65, 0.9,
        // 1, which is steeper in the middle; a negative S flattens it instead.
        const float y[6] = {0, 0.2f - S, 0.4f - 0.5f * S, 0.6f + 0.5f * S, 0.8f + S, 1};
        Spline(p->p[0], y);
        Layer(p->p[1]);
        Run("MP_calcPixelGradationLagrange", image, w, h, p);
    }
    if (Differs(Bv, 0.5f) || Differs(Cv, 0.5f)) {
        ClearRows(p);
        p->p[0][0] = Bv;
        p->p[1][0] = Cv;
        p->p[2][0] = 0.5f;
        Spline(p->p[3], flat);
        Layer(p->p[4]);
        Run("MP_calcPixelBasicTools", image, w, h, p);
    }
    // The sign selects the kernel and the size sets its strength: -0.3 runs noise reduction at
    // 0.3, and 0.3 runs sharpening at 0.3.
    if (Differs(T, 0.0f)) {
        ClearRows(p);
        p->p[0][0] = T < 0 ? -T : T;
        Spline(p->p[1], flat);
        Layer(p->p[2]);
        Run(T < 0 ? "MP_calcPixelDeNoiseAverage" : "MP_calcPixelSharpen", image, w, h, p);
    }
    if (Differs(Sa, 0.5f)) {
        ClearRows(p);
        p->p[0][0] = Sa;
        Spline(p->p[1], flat);
        Layer(p->p[2]);
        Run("MP_calcPixelColorIntensity", image, w, h, p);
    }
    if (Differs(Te, 0.36f)) {
        ClearRows(p);
        p->p[0][0] = Te;
        Spline(p->p[1], flat);
        Layer(p->p[2]);
        Run("MP_calcPixelColorTemperature", image, w, h, p);
    }
    if (Differs(G, 0.0f)) {
        ClearRows(p);
        p->p[0][0] = G;
        // Taken from the record unscaled, like the two values of the black and white point block
        // at the end.
        p->p[1][0] = x[7];
        const float y[6] = {1, 0.8f, 0.65f, 0.52f, 0.41f, 0.31f};
        Spline(p->p[2], y);
        Layer(p->p[3]);
        Run("MP_calcPixelAddGrain", image, w, h, p);
    }
    if (Differs(Au, 0.0f)) {
        ClearRows(p);
        p->p[0][0] = 0.2f;
        p->p[1][0] = Au;
        p->p[2][0] = 0.25f * Au;
        Layer(p->p[3]);
        Run("MP_calcPixelGaussAura", image, w, h, p);
    }
    if (Differs(x[23], 0.0f) || Differs(x[24], 1.0f)) {
        ClearRows(p);
        p->p[0][0] = x[23];
        p->p[1][0] = x[24];
        Layer(p->p[2]);
        Run("MP_calcPixelmanualbwpoint", image, w, h, p);
    }
}

// Tints the image with one or two colours, each weighted by a six-node curve. Types 1 to 4 make
// one pass with colour a; types 5 to 8 make two, first with b and then with a on top of that
// result. Types outside 1 to 8 leave the image alone.
void CPostProcessing::ProcessColorTones(int fullWidth, int fullHeight, bool preview, uint16_t* image, int w, int h,
                                        int type, float intensity, float saturation)
{
    (void)preview;
    // Indexed by type - 1, then by pass. The empty second curves belong to the single-pass types
    // and are not read.
    static const float kFactors[8][2][6] = {
        {{1, 1, 1, 1, 1, 1}, {}},
        {{1, 0.9f, 0.7f, 0.3f, 0.1f, 0}, {}},
        {{0, 0.1f, 0.3f, 0.7f, 0.9f, 1}, {}},
        {{0, 0.5f, 0.9f, 0.9f, 0.5f, 0}, {}},
        {{1, 0.9f, 0.7f, 0.3f, 0.1f, 0}, {0, 0.35f, 0.6f, 0.75f, 0.9f, 1}},
        {{1, 0.6f, 0.2f, 0.05f, 0.02f, 0}, {0, 0.05f, 0.1f, 0.3f, 0.8f, 1}},
        {{1, 0.9f, 0.65f, 0.36f, 0.09f, 0}, {0, 0.09f, 0.36f, 0.65f, 0.9f, 1}},
        {{1, 0.8f, 0.1f, 0.1f, 0.8f, 1}, {0, 0.14f, 0.85f, 0.85f, 0.14f, 0}},
    };
    if (type < 1 || type > 8)
        return;
    const IPostProcessingDock* dock = PostProcessingServices::Dock();
    float a[3], b[3];
    // Without a dock the colours for position 0 are used and no mask is built, so toning still
    // works.
    if (dock)
        dock->getColorTonesColors(&a[0], &a[1], &a[2], &b[0], &b[1], &b[2]);
    else
        PostProcessingServices::ColorTonesColorsAt(0.0f, &a[0], &a[1], &a[2], &b[0], &b[1], &b[2]);
    PostProcessingServices::NormalizeColorTone(a[0], a[1], a[2], saturation, &a[0], &a[1], &a[2]);
    PostProcessingServices::NormalizeColorTone(b[0], b[1], b[2], saturation, &b[0], &b[1], &b[2]);
    const bool masked = BuildMask(m_pExposureSeries, image, w, h, fullWidth, fullHeight,
                                  dock ? dock->colorTonesProtectPreset() : 0);
    auto record = std::make_unique<MP_Params>();
    MP_Params* p = record.get();
    MP_InitParams(p, fullWidth, fullHeight, w, h);
    const bool split = type >= 5;
    for (int pass = 0; pass < (split ? 2 : 1); ++pass) {
        ClearRows(p);
        float y[6];
        // The curve is scaled by the intensity. Type 5 at 0.5 gives 0.5, 0.45, 0.35, 0.15, 0.05, 0
        // for colour b, then 0, 0.175, 0.3, 0.375, 0.45, 0.5 for colour a, so the two colours
        // weigh in at opposite ends.
        for (int i = 0; i < 6; ++i)
            y[i] = kFactors[type - 1][pass][i] * intensity;
        Spline(p->p[0], y);
        const float* c = split && pass == 0 ? b : a;
        Color(p->p[1], c[0], c[1], c[2]);
        Layer(p->p[2]);
        Run("MP_calcPixelSepia", image, w, h, p);
    }
    // Runs once after both passes, so the mask limits their combined result.
    BlendMask(masked, image, w, h);
}

// Runs the detail kernel once for each category switched on, each run building on the last.
// Previews skip the stage completely, without touching the progress of step 44.
void CPostProcessing::ProcessMicroStructure(int fullWidth, int fullHeight, bool preview, uint16_t* image, int w,
                                            int h)
{
    const IPostProcessingDock* dock = PostProcessingServices::Dock();
    if (preview || !dock || !dock->isVirtualDetailActive())
        return;
    ExposureServices::SetProgressOfStep(44, 0.0f);
    const bool masked =
        BuildMask(m_pExposureSeries, image, w, h, fullWidth, fullHeight, dock->virtualDetailProtectPreset());
    auto record = std::make_unique<MP_Params>();
    MP_Params* p = record.get();
    MP_InitParams(p, fullWidth, fullHeight, w, h);
    // Only the low eight bits are categories, matching the loops over j below.
    const uint32_t categories = dock->getVirtualDetailCategories() & 0xFFu;
    float values[8];
    dock->getVirtualDetailValues(values);
    // The number of chosen categories divides the progress: with bits 0 and 2 set, it reports 0.5
    // after the first run and 1.0 after the second.
    int c = 0;
    for (int j = 0; j < 8; ++j)
        c += (categories >> j) & 1;
    int done = 0;
    for (int j = 0; j < 8; ++j) {
        if (!((categories >> j) & 1))
            continue;
        ClearRows(p);
        // The category reaches the kernel as a fraction, so category 0 gives 0 and category 7
        // gives 49 / 55, about 0.89. The eight detail values are the same for every category.
        p->p[0][0] = 7.0f * float(j) / 55.0f;
        for (int i = 0; i < 8; ++i)
            p->p[1 + i][0] = values[i];
        Layer(p->p[9]);
        Run("MP_calcPixelAddMicroStructure", image, w, h, p);
        ExposureServices::SetProgressOfStep(44, float(++done) / float(std::max(1, c)));
    }
    BlendMask(masked, image, w, h);
    ExposureServices::SetProgressOfStep(44, 1.0f);
}

// ---- optimisation assistant ---------------------------------------------------

namespace {

float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

// A constant curve gives every node the same weight. The optimizer uses it to put its opacity into
// kernels that take a curve, while their layer row stays at 100.
void FlatSpline(float* row, float y)
{
    const float ys[6] = {y, y, y, y, y, y};
    Spline(row, ys);
}

// Lets the dock show the automatic estimate. Batch mode skips this, but the callers still use the
// estimate for their own calculation. The dock must not be null.
void HandEstimate(IPostProcessingDock* dock, int optimizer, float value)
{
    if (!MP_GetBatchMode())
        dock->setOptimizerEstimate(optimizer, value);
}

}  // namespace

// Translates the position in the dock's list into the style number that the switches in
// OptimizerGamma use: position 1 is style 10 and position 5 is style 1. Positions outside the list
// fall back to style 0.
int CPostProcessing::OptimizerStyle(int typeIndex)
{
    static const int kStyles[12] = {0, 10, 11, 3, 2, 1, 4, 5, 8, 6, 7, 9};
    return typeIndex >= 0 && typeIndex < 12 ? kStyles[typeIndex] : 0;
}

// Measures noise and gamma, derives one strength from them and runs two noise kernels with it.
// Every way out reports step 12 as complete, so progress does not stall when the stage is skipped.
void CPostProcessing::OptimizerDeNoise(int fullWidth, int fullHeight, bool skip, uint16_t* image, int w, int h)
{
    IPostProcessingDock* dock = PostProcessingServices::Dock();
    if (skip || !dock || MP_GetRealtimePreview() == 1 || MP_GetBrowserMode() != 0 ||
        !dock->isOptimizerChecked(eOPT_DENOISE)) {
        ExposureServices::SetProgressOfStep(12, 1.0f);
        return;
    }
    const bool masked = BuildMask(m_pExposureSeries, image, w, h, fullWidth, fullHeight, dock->optimizerProtectPreset());
    const float t = dock->optimizeOpacity();
    if (MP_GetDebugOutput() && MP_GetRealtimePreview() != 1)
        std::printf("Optimizer DeNoise -------------------------------------------------\n");
    auto record = std::make_unique<MP_Params>();
    MP_Params* p = record.get();
    MP_InitParams(p, fullWidth, fullHeight, w, h);
    const float s = p->previewscalingfactor;
    const float e = MP_UI_EstimateDeNoise(w, h, image, 2);
    const float g = MP_UI_EstimateGamma(w, h, image);
    // The noise estimate is weighted by the preview scale, so the strength follows the size at
    // which the image is processed.
    const float a = Clamp01(std::sqrt(e) * std::sqrt(s));
    // The root of a power of 2.1 amounts to a power of 1.05. With e = 0.25, s = 1 and g = 1, a is
    // 0.5 and this value about 0.483.
    const float auto_ = std::sqrt(std::pow(Clamp01(a * std::pow(g, 0.25f)), 2.1f));
    HandEstimate(dock, eOPT_DENOISE, auto_);
    // The dock's trend shifts the estimate before it is clamped and squared. For 0.483 and a trend
    // of 0, L is about 0.233.
    const float L = std::pow(Clamp01(dock->optimizerTrend(eOPT_DENOISE) + auto_), 2.0f);
    p->p[0][0] = L;
    p->p[1][0] = 0.112f;
    FlatSpline(p->p[2], t);
    Layer(p->p[3]);
    Run("MP_calcPixelDeNoiseLumHD", image, w, h, p, 12, 0.0f, 1.0f);
    ClearRows(p);
    p->p[0][0] = 0.05f;
    // The fourth root undoes the squaring and goes one root further, so this kernel reacts
    // strongly even to a small L: 0.233 becomes about 0.695.
    p->p[1][0] = std::pow(L, 0.25f);
    FlatSpline(p->p[2], t);
    Layer(p->p[3]);
    Run("MP_calcPixelColorClouds", image, w, h, p, 12, 0.0f, 1.0f);
    BlendMask(masked, image, w, h);
    ExposureServices::SetProgressOfStep(12, 1.0f);
}

// Runs gamma, contrast, colour and sharpening in that order. Each step measures the image after
// the earlier ones have changed it, adds the dock's trend to the estimate and adapts the strength
// to the style, so the steps cannot be swapped without changing their input. One mask covers them
// all.
void CPostProcessing::OptimizerGamma(int fullWidth, int fullHeight, bool skip, uint16_t* image, int w, int h)
{
    IPostProcessingDock* dock = PostProcessingServices::Dock();
    if (!dock) {
        ExposureServices::SetProgressOfStep(13, 1.0f);
        return;
    }
    // The same opacity in two scales: t goes into curves, e in percent goes into the layer row of
    // kernels that get no curve here.
    const float t = dock->optimizeOpacity(), e = 100.0f * t;
    const int style = OptimizerStyle(dock->optimizeType());
    const bool Gon = dock->isOptimizerChecked(eOPT_GAMMA), Con = dock->isOptimizerChecked(eOPT_CONTRAST);
    const bool Kon = dock->isOptimizerChecked(eOPT_COLOR);
    const bool sharpenChecked = dock->isOptimizerChecked(eOPT_SHARPEN);
    // Sharpening is left out of live previews and skipped runs, although its box still counts
    // towards the progress weights.
    const bool Son = !skip && MP_GetRealtimePreview() != 1 && sharpenChecked;
    // Sum of the weights of the checked steps; each step's share is its weight divided by this.
    // With only gamma and contrast checked, l is 0.3, so gamma fills the first third and contrast
    // the rest. The divisions sit inside the steps that add to l, so it is above zero there.
    const float l = (Gon ? 0.1f : 0.0f) + (Con ? 0.2f : 0.0f) + (Kon ? 0.1f : 0.0f) + (sharpenChecked ? 0.6f : 0.0f);
    const bool any = Gon || Con || Kon || Son;
    const bool masked =
        any && BuildMask(m_pExposureSeries, image, w, h, fullWidth, fullHeight, dock->optimizerProtectPreset());
    auto record = std::make_unique<MP_Params>();
    MP_Params* p = record.get();
    MP_InitParams(p, fullWidth, fullHeight, w, h);
    const float s = p->previewscalingfactor;
    // Every kernel here starts from a newly set up record, so values of the previous kernel cannot
    // reach the next. The lambda refills the same record, so p stays valid.
    auto fresh = [&] {
        MP_InitParams(p, fullWidth, fullHeight, w, h);
    };
    auto log = [](const char* text) {
        if (MP_GetDebugOutput() && MP_GetRealtimePreview() != 1)
            std::printf("%s\n", text);
    };
    // Progress already used by finished steps; each step starts its kernels here and adds its
    // share at the end.
    float o = 0.0f;
    if (Gon) {
        log("Optimizer Gamma ---------------------------------------------------");
        // The brightness limits must be stored in the record before this kernel runs. The gamma
        // estimate comes after it, because it has to judge the image with its black and white
        // points already set.
        MP_CalcLuminanceMinMax(float(w), float(h), image, &p->lummin, &p->lummax);
        Layer(p->p[0], e);
        Run("MP_calcPixelautomaticbwpoint", image, w, h, p);
        const float F = Clamp01(1.0f - MP_UI_EstimateGamma(w, h, image));
        HandEstimate(dock, eOPT_GAMMA, F);
        const float g = Clamp01(dock->optimizerTrend(eOPT_GAMMA) + F);
        // Squeezes g from 0..1 into 0.3..0.7, then bends it slightly, giving about 0.28 to 0.68.
        // For g = 0.5 the result is about 0.476. In the switch, an exponent above 1 lowers b and
        // one below 1 raises it.
        float b = std::pow(g * 0.4f + 0.3f, 1.07f);
        switch (style) {
        case 1: case 10: b = std::pow(b, 1.1f); break;
        case 2: b = std::pow(b, 0.75f); break;
        case 5: case 8: b = std::pow(b, 0.9f); break;
        case 6: b = std::pow(b, 0.4f); break;
        case 7: b = std::pow(b, 2.09f); break;
        case 9: b = std::pow(b, 1.8f); break;
        case 11: b = std::pow(b, 0.95f); break;
        default: break;
        }
        const float share = 0.1f / l;
        fresh();
        // Two kernels share the work around the middle value 0.5. Style 6 raises b so far that it
        // always lands in the first branch, and style 7 lowers it so far that it always lands in
        // the second.
        if (b >= 0.5f) {
            p->p[0][0] = 0.5f;
            p->p[1][0] = 0.5f;
            p->p[2][0] = b;
            const float y[6] = {0, 0.8f * t, t, t, 0.8f * t, 0};
            Spline(p->p[3], y);
            Layer(p->p[4]);
            Run("MP_calcPixelBasicTools", image, w, h, p, 13, 0.0f, share);
        } else {
            // Doubles the distance from the middle: b = 0.476 becomes about 0.452.
            p->p[0][0] = (b - 0.5f) * 2.0f + 0.5f;
            p->p[1][0] = 0.0f;
            Layer(p->p[2], e);
            Run("MP_calcPixelDynamicLuminance", image, w, h, p, 13, 0.0f, share);
        }
        float H = 0.0f, A = 0.0f;
        bool lightShadow = true;
        // Only these styles get the extra light and shadow kernel. Its values move away from 0.5
        // in proportion to g, so for style 2 and g = 1 they are 0.1 and 0.4.
        switch (style) {
        case 2: H = 0.5f - 0.4f * g; A = 0.5f - 0.1f * g; break;
        case 4: H = 0.5f + 0.1f * g; A = 0.5f - 0.1f * g; break;
        case 6: H = 0.5f + 0.25f * g; A = 0.5f; break;
        case 7: case 9: H = 0.5f; A = 0.5f - 0.4f * g; break;
        default: lightShadow = false; break;
        }
        if (lightShadow) {
            fresh();
            p->p[0][0] = 1.0f;
            p->p[1][0] = 0.0f;
            p->p[2][0] = H;
            p->p[3][0] = A;
            Layer(p->p[4], e);
            Run("MP_calcPixelLightShadow", image, w, h, p, 13, 0.0f, share);
        }
        o = share;
    }
    if (Con) {
        log("Optimizer Contrast ------------------------------------------------");
        const float est = Clamp01(10.0f * MP_UI_EstimateContrast(w, h, image, 0.4f));
        // Low measured contrast gives a high strength, held between 0.15 and 0.85. An estimate of
        // 0.25 gives 0.5 to the power of 1.7, about 0.308, and so F is about 0.365.
        const float F = std::pow(std::pow(1.0f - std::sqrt(est), 0.85f), 2.0f) * 0.7f + 0.15f;
        HandEstimate(dock, eOPT_CONTRAST, F);
        const float c = Clamp01(dock->optimizerTrend(eOPT_CONTRAST) + F);
        // Dividing by the squared scale recovers the pixel count of the unscaled image, counted in
        // units of 18 million and capped at 1. A 3000 x 1500 preview at scale 0.5 stands for 18
        // million pixels, so z is 1, and radii match those of the full-size run.
        const float z = std::min(float(w) * float(h) / (s * s) / 1000000.0f / 18.0f, 1.0f);
        // A weights the middle tones and vanishes at both ends, while B falls from full weight to
        // zero. Both already contain the opacity.
        const float A[6] = {0, 0.69f * t, 0.95f * t, 0.95f * t, 0.69f * t, 0};
        const float B[6] = {t, 0.9f * t, 0.65f * t, 0.35f * t, 0.1f * t, 0};
        const float share = 0.2f / l;
        // Captures o by reference but changes nothing in it, so styles with two passes report the
        // same stretch of progress twice.
        auto pass = [&](const char* kernel, float radius, float strength, const float* y) {
            fresh();
            p->p[0][0] = radius;
            p->p[1][0] = strength;
            Spline(p->p[2], y);
            Layer(p->p[3]);
            Run(kernel, image, w, h, p, 13, o, share);
        };
        const char* LC = "MP_calcPixelLocalContrast";
        const char* SD = "MP_calcPixelSoftDetail";
        switch (style) {
        case 0: case 8: pass(LC, 0.8f * z + 0.2f, std::pow(c, 1.4f), A); break;
        case 10: pass(LC, 0.8f * z + 0.2f, std::pow(c, 1.1f), A); break;
        case 11: pass(LC, 0.8f * z + 0.2f, std::pow(c, 1.3f), A); break;
        case 1: pass(SD, 0.5f, std::pow(c, 0.333f), B); break;
        case 2:
            pass(LC, 0.6f * z + 0.15f, c, A);
            pass(SD, 0.5f, std::pow(c, 0.333f) * 0.25f + 0.5f, B);
            break;
        case 3: pass(LC, 0.1f * z + 0.1f, 0.25f * c, A); break;
        case 4:
            pass(LC, 0.8f * z + 0.2f, std::pow(c, 1.4f), A);
            pass(SD, 0.5f, std::pow(c, 0.333f), B);
            break;
        case 5: pass(LC, 0.6f * z + 0.2f, 0.4f * std::pow(c, 1.5f), A); break;
        case 6: pass(LC, 0.2f * z + 0.1f, 0.4f * std::pow(c, 1.5f), A); break;
        case 7: pass(LC, 0.8f * z + 0.2f, 0.4f * std::pow(c, 1.5f), A); break;
        case 9: pass(LC, 0.8f * z + 0.2f, 0.4f * std::pow(c, 1.2f), A); break;
        default: break;
        }
        o += share;
    }
    if (Kon) {
        log("Optimizer Color ---------------------------------------------------");
        // Clamping keeps the estimate off 0 and 1 before the power. An estimate of 0.25 gives F of
        // about 0.467, so the dock is shown 0.533, and with a trend of 0 b is about 0.52. Little
        // colour thus leads to a stronger boost.
        const float F = std::pow(std::clamp(MP_UI_EstimateColor(w, h, image), 0.01f, 0.99f), 0.55f);
        HandEstimate(dock, eOPT_COLOR, 1.0f - F);
        float b = Clamp01(1.0f - F + dock->optimizerTrend(eOPT_COLOR)) * 0.6f + 0.2f;
        switch (style) {
        case 1: b = std::pow(b, 0.9f); break;
        case 2: b = std::pow(b, 1.1f); break;
        case 3: b = std::pow(b, 1.2f); break;
        case 4: b = std::pow(b, 0.83f); break;
        case 5: b = std::pow(b, 2.0f); break;
        case 6: b = std::pow(b, 2.5f) * 0.5f; break;
        case 7: b = std::pow(b, 1.5f); break;
        case 8: b = std::pow(b, 0.65f); break;
        case 9: b = std::pow(b, 0.75f); break;
        default: break;
        }
        const float share = 0.1f / l;
        fresh();
        p->p[0][0] = b;
        FlatSpline(p->p[1], t);
        Layer(p->p[2]);
        Run("MP_calcPixelColorVibrance", image, w, h, p, 13, o, share);
        // These two styles also shift the colour temperature, in opposite directions: for b = 0.5
        // the value drops to about 0.254 in style 10 and rises to about 0.554 in style 11.
        if (style == 10 || style == 11) {
            fresh();
            p->p[0][0] = style == 10 ? 0.35385185f - 0.2f * b : 0.35385185f + 0.4f * b;
            FlatSpline(p->p[1], t);
            Layer(p->p[2]);
            if (style == 10)
                Run("MP_calcPixelColorTemperature", image, w, h, p, 13, o, share);
            else
                Run("MP_calcPixelColorTemperature", image, w, h, p);
        }
        o += share;
    }
    if (Son) {
        if (MP_GetDebugOutput())
            std::printf("Optimizer Sharpen -------------------------------------------------\n");
        // Measured sharpness of 0.04 or more needs no correction and gives 0. A value of 0.01
        // leaves 0.75, which the power turns into about 0.83.
        const float F = std::pow(Clamp01(1.0f - MP_UI_EstimateSharpen(w, h, 3, image) / 0.04f), 0.65f);
        HandEstimate(dock, eOPT_SHARPEN, F);
        fresh();
        p->p[0][0] = Clamp01(F + dock->optimizerTrend(eOPT_SHARPEN));
        p->p[1][0] = 0.112f;
        p->p[2][0] = 0.75f;
        p->p[3][0] = 0.1f;
        p->p[4][0] = 0.5f;
        FlatSpline(p->p[7], t);
        Layer(p->p[8]);
        Run("MP_calcPixelMaskHDLumSharpen", image, w, h, p, 13, o, 0.6f / l);
    }
    // Uses the same condition as the mask above, so the pipeline's buffers are released here only
    // when at least one step ran.
    if (any)
        BlendMask(masked, image, w, h);
    std::fflush(stdout);
    ExposureServices::SetProgressOfStep(13, 1.0f);
}

// Adds analog grain, then fractal grain, each in R passes with its own mask. More passes divide
// the sensitivity among them and fade later layers, which builds the grain from several different
// patterns.
void CPostProcessing::ProcessGrain(int fullWidth, int fullHeight, uint16_t* image, int w, int h)
{
    const IPostProcessingDock* dock = PostProcessingServices::Dock();
    if (!dock)
        return;
    // A negative index, as for no selection, still gives one pass, which also keeps the divisions
    // by R valid.
    const int R = std::max(dock->grainQualityIndex(), 0) + 1;
    // Limited to 0..2 because it indexes both kernel tables.
    const int c = std::clamp(dock->getGrainColorSpace(), 0, 2);
    auto record = std::make_unique<MP_Params>();
    MP_Params* p = record.get();
    if (dock->isGrainAnalogActive()) {
        static const char* const kKernels[3] = {"MP_calcPixelAnalogGrain", "MP_calcPixelAnalogHSVGrain",
                                                "MP_calcPixelAnalogHSLGrain"};
        static const float kMasks[4][6] = {{1, 1, 1, 1, 1, 1},
                                           {0, 0.05f, 0.15f, 0.4f, 0.85f, 1},
                                           {1, 0.85f, 0.4f, 0.15f, 0.05f, 0},
                                           {1, 0.7f, 0.1f, 0.1f, 0.7f, 1}};
        // Button numbers start at 1; the clamp keeps button - 1 inside the four curves.
        const int button = std::clamp(dock->grainAnalogMaskButton(), 1, 4);
        const bool masked =
            BuildMask(m_pExposureSeries, image, w, h, fullWidth, fullHeight, dock->grainAnalogProtectPreset());
        for (int r = 0; r < R; ++r) {
            MP_InitParams(p, fullWidth, fullHeight, w, h);
            p->p[0][0] = dock->getGrainAnalogForm() / 17.0f + 0.000001f;
            p->p[1][0] = dock->grainAnalogISO() / float(R);
            p->p[2][0] = dock->grainAnalogSize();
            // Each pass moves the random value by a fixed distance, so the passes do not lay the
            // same pattern over itself.
            p->p[3][0] = 17.0f * float(r) + dock->grainAnalogRandomValue();
            Spline(p->p[4], kMasks[button - 1]);
            Color(p->p[5], 1, 1, 1);
            // Layers get weaker with each pass: 100, 50, then about 33 percent.
            Layer(p->p[6], 100.0f / float(r + 1));
            // Progress of step 5 runs from 0.25 to 0.5 here. With R = 2 the passes start at 0.25
            // and 0.375 and cover 0.125 each.
            Run(kKernels[c], image, w, h, p, 5, 0.25f + 0.25f * float(r) / float(R), 0.25f / float(R));
        }
        BlendMask(masked, image, w, h);
    }
    if (dock->isGrainFractalActive()) {
        static const char* const kKernels[3] = {"MP_calcPixelFractalGrain", "MP_calcPixelFractalHSVGrain",
                                                "MP_calcPixelFractalHSLGrain"};
        const float ones[6] = {1, 1, 1, 1, 1, 1};
        const bool masked =
            BuildMask(m_pExposureSeries, image, w, h, fullWidth, fullHeight, dock->grainFractalProtectPreset());
        for (int r = 0; r < R; ++r) {
            MP_InitParams(p, fullWidth, fullHeight, w, h);
            p->p[0][0] = dock->grainFractalISO() / float(R);
            p->p[1][0] = 13.0f * float(r) + dock->grainFractalRandomValue();
            p->p[2][0] = dock->grainFractalIteration();
            Spline(p->p[3], ones);
            Layer(p->p[4], 100.0f / float(r + 1));
            Run(kKernels[c], image, w, h, p, 5, 0.25f + 0.25f * float(r) / float(R), 0.25f / float(R));
        }
        BlendMask(masked, image, w, h);
    }
}

// Recalculates the adjusted table from the loaded one and the slider values, then maps the image
// through it. The loaded table is passed separately from the adjusted one, so the sliders are
// applied to the loaded values on each recalculation rather than on top of an earlier result.
void CPostProcessing::ProcessLUT(bool skip, bool, int w, int h, uint16_t* image)
{
    const IPostProcessingDock* dock = PostProcessingServices::Dock();
    if (skip || !dock || !image || !dock->isLUTActive() || MP_GetEditorWindowOpen())
        return;
    const int size = dock->getLUTSize();
    float* table = dock->getLUTTable();
    float* adjusted = dock->getLUTCalcTable();
    if (size <= 0 || !table || !adjusted)
        return;
    // A live preview past the first video frame keeps the adjusted table.
    if (MP_GetLivePreviewMode() == 0 || (MP_GetLivePreviewMode() == 1 && MP_GetVideoFrameNumber() == 0)) {
// Expands each slider name into a comma and its getter call, which is why no comma stands before
// the lists below. The order of the names in the lists is the order of the arguments, so it must
// match the signature of the calculation hook.
#define TARVO_LUT_VALUE(name) , dock->getLUT##name()
        PostProcessingServices::LUTCalc()(size, table, adjusted TARVO_LUT_SLIDERS_A(TARVO_LUT_VALUE),
                                          dock->getLUTColortoneColorspace() TARVO_LUT_SLIDERS_B(TARVO_LUT_VALUE));
#undef TARVO_LUT_VALUE
    }
    // Runs on every call, also when the table was kept from an earlier frame.
    MP_calcLUTtoImage(w, h, size, adjusted, dock->getLUTLayerMethod(), image);
}

namespace {

// Clears only the pointers in the given record and frees nothing. The caller passes its local
// copy, so the painter's own record keeps its masks for the next image of matching size.
void DropPainterLayers(SSePa_PainterData& data)
{
    std::fill(std::begin(data.pStdMask), std::end(data.pStdMask), nullptr);
    std::fill(std::begin(data.pCflMask), std::end(data.pCflMask), nullptr);
    std::fill(std::begin(data.pClzMask), std::end(data.pClzMask), nullptr);
    std::fill(std::begin(data.pComMask), std::end(data.pComMask), nullptr);
    std::fill(std::begin(data.pComImage), std::end(data.pComImage), nullptr);
    std::fill(std::begin(data.pTxtMask), std::end(data.pTxtMask), nullptr);
    data.p3DMask = nullptr;
}

}  // namespace

// Hands the ambient light settings over first, then runs the painter effects with the image as
// both source and result. The light settings are passed on even if there turns out to be no
// painter data or image.
void CPostProcessing::ProcessSelectivePainter(uint16_t* image, int w, int h)
{
    const double stamp = MP_GetTimestamp();
    if (const IPostProcessingDock* dock = PostProcessingServices::Dock()) {
        int active, mode, subMode;
        float intensity, softness, colour, shadow, midtone, light;
        dock->getAmbientLightParameters(&active, &mode, &subMode, &intensity, &softness, &colour, &shadow, &midtone, &light);
        MP_UI_SetSPAmbientLight(active, mode, subMode, intensity, softness, colour, shadow, midtone, light);
    }
    const SSePa_PainterData* painter = ExposureServices::PainterData();
    if (!painter || !image)
        return;
    // A member-wise copy: sizes, area and image pointers can be set for this call without changing
    // the shared record, but the masks it points to are still shared.
    SSePa_PainterData data = *painter;
    data.iAreaX = -1;  // the whole image
    data.iAreaY = -1;
    data.uiWidth = unsigned(w);
    data.uiHeight = unsigned(h);
    // Without a series there is no reference image, and the effects receive null.
    data.pReference = m_pExposureSeries ? m_pExposureSeries->m_pImage : nullptr;
    data.pSource = image;
    data.pResult = image;
    // The masks were made for an image of another size: no layer applies.
    if (data.uiMaskWidth != unsigned(w) || data.uiMaskHeight != unsigned(h))
        DropPainterLayers(data);
    // every mask type but Texture
    PostProcessingServices::RunPainterEffects(&data, MP_SP_STANDARD | MP_SP_COLORFILTER | MP_SP_COMPOSITE | MP_SP_COLORIZE | MP_SP_3D);
    if (MP_GetDebugOutput())
        std::printf("%11.4f ms SelectivePainter()\n", MP_GetElapsedMs(stamp));
}

// Works on a copy of the module's parameters, so the size and image pointers of this call do not
// stay behind in the shared record.
void CPostProcessing::ProcessColorModule(uint16_t* image, int w, int h)
{
    const double stamp = MP_GetTimestamp();
    const SCMEffectsParams* module = PostProcessingServices::ColorModuleParameters();
    if (!module || !image)
        return;
    SCMEffectsParams params = *module;
    params.iWidth = w;
    params.iHeight = h;
    params.pSrc = image;
    params.pDst = image;
    PostProcessingServices::RunColorModuleEffects(&params);
    if (MP_GetDebugOutput())
        std::printf("%11.4f ms ColorModule()\n", MP_GetElapsedMs(stamp));
}

// Applies the current neural network if one with neurons is loaded and switched on, with the usual
// mask around it.
void CPostProcessing::ProcessNetwork(int fullWidth, int fullHeight, uint16_t* image, int w, int h)
{
    const IPostProcessingDock* dock = PostProcessingServices::Dock();
    if (image && dock && MP_NN_GetNeuronCount() > 0 && dock->isNNActive()) {
        const double stamp = MP_GetTimestamp();
        const bool masked = BuildMask(m_pExposureSeries, image, w, h, fullWidth, fullHeight, dock->nnProtectPreset());
        // The network reads from a copy while it writes to the image, so it does not take in
        // pixels it has already changed. Six bytes per pixel hold three 16-bit channels. If the
        // allocation fails, the network is skipped but BlendMask still runs and releases the
        // buffers.
        if (auto* copy = static_cast<uint16_t*>(MP_Alloc(uint64_t(MP_PixelCount(w, h)) * 6))) {
            MP_MT_CopyRGB48(image, copy, w, h);
            MP_NN_ApplyCurrentNetwork(copy, image, w, h, dock->getNNIntensity(), 0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f,
                                      1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 49, 0.0f, 1.0f);
            MP_Free(copy);
        }
        BlendMask(masked, image, w, h);
        if (MP_GetDebugOutput())
            std::printf("%11.4f ms NetworkToImage()\n", MP_GetElapsedMs(stamp));
    }
    ExposureServices::SetProgressOfStep(49, 0.0f);
}

// Draws the focus marks straight into the image, so they become part of its pixels. It does
// nothing while a tool window is open.
void CPostProcessing::ProcessFocusPeaking(uint16_t* image, int w, int h)
{
    IPostProcessingDock* dock = PostProcessingServices::Dock();
    if (!image || !dock || MP_GetToolWindowOpen() != 0 || !dock->isFocusPeakingActive())
        return;
    if (!MP_GetBatchMode())
        dock->updateFocusPeakingHistogram();
    const float value = dock->getFocusPeakingValue();
    // Scales 0..1 to the 16-bit range, cutting off the fraction: 0.5 gives 32767. The negated
    // comparison also sends NaN to 0, and values of 1 or more stop at 65535, so the conversion to
    // int stays in range.
    const int threshold = !(value > 0.0f) ? 0 : value >= 1.0f ? 65535 : int(value * 65535.0f);
    MP_UI_DrawFocusPeaking(w, h, image, 0, 0, 255, threshold);
}
