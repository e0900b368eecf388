// Protect masks from the preset list, and the RAW geometry carried over to
// the selective painter's masks and layer images.

#include "model/exposure_series.h"

#include "engine/editing/mp_painter_data.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "model/raw_module_data.h"
#include "model/exposure_services.h"
#include "pipeline/mp_dispatch_cpu.h"
#include "pipeline/opencl_manager.h"

#include <cstdio>
#include <cstring>

namespace {

// Selects the operator and its parameter layout in RunMask(). The two kinds ending in Level use an
// operator of their own that takes one more row.
enum EMask
{
    eSkin,
    eSky,
    eGrass,
    eDetail,
    eDetailLevel,
    eSaturation,
    eGradation,
    eVignette,
    eExpVignette,
    eExpVignetteLevel,
    eGradient
};

// One mask operator run: its kind, its first value (strength, sensitivity,
// threshold, radius or extent), invert, a level and a curve or edge line.
struct SMaskRun
{
    // Decides which of the other fields RunMask() reads; a kind ignores those its operator has no
    // row for.
    EMask kind;
    float value;
    // Kept as a float, 0 or 1, because it is written straight into a parameter row.
    float invert;
    // Read only for eDetailLevel and eExpVignetteLevel.
    float level;
    // Not owned: it points to one of the constant tables below. It must be set for eGradation and
    // eGradient, which read it without a check, and stays null for the rest.
    const float* shape;  // six curve y values, or the edge line x1, y1, x2, y2
};

// Luminance curves of the gradation presets (y at x = 0, 0.2, .. 1).
const float kShadows[6] = {0, 0.3f, 0.7f, 0.9f, 1, 1};
const float kMidtones[6] = {1, 0.5f, 0.1f, 0.1f, 0.5f, 1};
// The mirror image of kShadows, the same six values in reverse order.
const float kLights[6] = {1, 1, 0.9f, 0.7f, 0.3f, 0};
const float kShadowsLights[6] = {0, 0.4f, 0.95f, 0.95f, 0.4f, 0};
const float kDeepShadows[6] = {0, 0.8f, 0.95f, 1, 1, 1};
const float kTopLights[6] = {1, 1, 1, 0.95f, 0.8f, 0};
// The kOnly curves are the complements of their counterparts: each y is 1 minus the y of the plain
// curve, as 0.2 here against 0.8 in kDeepShadows. A change to one side should be carried over to
// the other.
const float kOnlyDeepShadows[6] = {1, 0.2f, 0.05f, 0, 0, 0};
const float kOnlyShadows[6] = {1, 0.7f, 0.3f, 0.1f, 0, 0};
const float kOnlyMidtones[6] = {0, 0.5f, 0.9f, 0.9f, 0.5f, 0};
const float kOnlyLights[6] = {0, 0, 0.1f, 0.3f, 0.7f, 1};
const float kOnlyTopLights[6] = {0, 0, 0, 0.05f, 0.2f, 1};
const float kShadowsLight[6] = {0, 0.35f, 0.75f, 0.95f, 1, 1};
const float kShadowsStrong[6] = {0, 0.25f, 0.6f, 0.85f, 1, 1};
const float kLightsLight[6] = {1, 1, 0.95f, 0.75f, 0.35f, 0};
const float kLightsStrong[6] = {1, 1, 0.85f, 0.6f, 0.25f, 0};
// Ordered light, normal, strong, so the group index j picks the curve; at x = 0.4 the values are
// 0.75, 0.7 and 0.6.
const float* const kShadowCurves[3] = {kShadowsLight, kShadows, kShadowsStrong};
const float* const kLightCurves[3] = {kLightsLight, kLights, kLightsStrong};

// Edge lines of the gradient presets.
const float kTopEdge[4] = {0.2f, 0, 0.8f, 0};
// Coordinates are fractions of the image with y = 1 at the bottom; each line covers the middle 60
// % of its side.
const float kBottomEdge[4] = {0.2f, 1, 0.8f, 1};
const float kLeftEdge[4] = {0, 0.2f, 0, 0.8f};
const float kRightEdge[4] = {1, 0.2f, 1, 0.8f};

// The light, normal and strong members of the preset groups.
const float kSkinStrength[3] = {0.3f, 0.68f, 0.95f};
const float kSkyStrength[3] = {0.5f, 0.8f, 1};
const float kGrassStrength[3] = {0.7f, 0.85f, 1};
// Falls from light to strong because these runs are not inverted; kDetailSensitivity, used with
// invert, rises instead.
const float kSmoothSensitivity[3] = {0.97f, 0.9f, 0.75f};
const float kDetailSensitivity[3] = {0.1f, 0.5f, 0.8f};
const float kCentreRadius[3] = {0.43f, 0.55f, 0.78f};
// Shrinks from light to strong while kCentreRadius grows, since the edge runs use the vignette
// without invert and the centre runs use it inverted.
const float kEdgeRadius[3] = {0.7f, 0.5f, 0.35f};
const float kEdgeExtent[3] = {0.3f, 0.65f, 1};

// The shape comes before the level here, the other way round than in SMaskRun, so that curve and
// edge presets can leave out the level.
SMaskRun Run(EMask kind, float value, float invert, const float* shape = nullptr, float level = 1.0f)
{
    return {kind, value, invert, level, shape};
}

// The one or two runs of a preset id; the count, 0 for ids without a mask.
int PresetRuns(int id, SMaskRun runs[2])
{
    auto in = [id](int first, int last) { return id >= first && id <= last; };
    // The assignment binds tighter than the comma: the run is stored first and then 1 is returned
    // as the count. The single-run branches below share this form.
    if (in(1, 3))
        return runs[0] = Run(eSkin, kSkinStrength[id - 1], 0), 1;
    // Ids 20, 21 and 22 are the counterparts of the skin, sky and grass groups, with the opposite
    // invert and one fixed strength.
    if (id == 20)
        return runs[0] = Run(eSkin, 0.5f, 1), 1;
    if (in(4, 6))
        return runs[0] = Run(eSky, kSkyStrength[id - 4], 1), 1;
    if (id == 21)
        return runs[0] = Run(eSky, 0.75f, 0), 1;
    if (in(17, 19))
        return runs[0] = Run(eGrass, kGrassStrength[id - 17], 1), 1;
    if (id == 22)
        return runs[0] = Run(eGrass, 0.7f, 0), 1;
    if (in(7, 9))
        return runs[0] = Run(eDetail, kSmoothSensitivity[id - 7], 0), 1;
    if (id == 101 || id == 102)
        return runs[0] = Run(eDetail, id == 101 ? 1.0f : 0.4f, 0), 1;
    if (in(10, 12))
        return runs[0] = Run(eDetail, kDetailSensitivity[id - 10], 1), 1;
    // The level comes from the id: 103 gives 0.25, 104 gives 0.5 and 105 gives 0.75.
    if (in(103, 105))
        return runs[0] = Run(eDetailLevel, 1, 0, nullptr, 0.25f * float(id - 102)), 1;
    if (in(23, 25)) {
        const float threshold[3] = {0.4f, 0.75f, 0.95f};
        return runs[0] = Run(eSaturation, threshold[id - 23], 1), 1;
    }
    // Same operator as ids 23 to 25 but not inverted, hence thresholds that fall instead of rise.
    if (in(26, 28)) {
        const float threshold[3] = {0.95f, 0.6f, 0.25f};
        return runs[0] = Run(eSaturation, threshold[id - 26], 0), 1;
    }
    if (in(13, 16)) {
        const float* const curves[4] = {kShadows, kMidtones, kLights, kShadowsLights};
        return runs[0] = Run(eGradation, 0, 0, curves[id - 13]), 1;
    }
    if (in(115, 121)) {
        // The position in this table is the preset id minus 115, so the order of the curves must
        // not change.
        const float* const curves[7] = {kDeepShadows,  kTopLights,  kOnlyDeepShadows, kOnlyShadows,
                                        kOnlyMidtones, kOnlyLights, kOnlyTopLights};
        return runs[0] = Run(eGradation, 0, 0, curves[id - 115]), 1;
    }
    if (in(29, 31))
        return runs[0] = Run(eVignette, kCentreRadius[id - 29], 1), 1;
    if (in(32, 34))
        return runs[0] = Run(eVignette, kEdgeRadius[id - 32], 0), 1;
    if (in(109, 111)) {
        const float radius[3] = {0.35f, 0.55f, 0.75f}, level[3] = {0.75f, 0.875f, 1};
        return runs[0] = Run(eExpVignetteLevel, radius[id - 109], 1, nullptr, level[id - 109]), 1;
    }
    if (in(112, 114))
        return runs[0] = Run(eExpVignette, kEdgeRadius[id - 112], 0), 1;
    // Twelve ids, three extents for each of four edges. Id 42 gives 7: 7 / 3 = 2 selects the left
    // edge and 7 % 3 = 1 the extent 0.65.
    if (in(35, 46)) {
        const float* const edges[4] = {kTopEdge, kBottomEdge, kLeftEdge, kRightEdge};
        return runs[0] = Run(eGradient, kEdgeExtent[(id - 35) % 3], 1, edges[(id - 35) / 3]), 1;
    }

    // Two runs: groups of light, normal and strong protection.
    const SMaskRun smooth[3] = {Run(eDetail, kSmoothSensitivity[0], 0), Run(eDetail, kSmoothSensitivity[1], 0),
                                Run(eDetail, kSmoothSensitivity[2], 0)};
    auto skin = [](int j) { return Run(eSkin, kSkinStrength[j], 0); };
    auto sky = [](int j) { return Run(eSky, kSkyStrength[j], 1); };
    auto grass = [](int j) { return Run(eGrass, kGrassStrength[j], 1); };
    auto centre = [](int j) { return Run(eVignette, kCentreRadius[j], 1); };
    auto edges = [](int j) { return Run(eVignette, kEdgeRadius[j], 0); };
    auto shadows = [](int j) { return Run(eGradation, 0, 0, kShadowCurves[j]); };
    auto lights = [](int j) { return Run(eGradation, 0, 0, kLightCurves[j]); };
    auto details = [](int j) { return Run(eDetail, kDetailSensitivity[j], 1); };
    auto pair = [&runs](const SMaskRun& a, const SMaskRun& b) {
        runs[0] = a;
        runs[1] = b;
        return 2;
    };
    struct SGroup
    {
        int first;
        int kind;  // first run family: 0 smooth areas, 1 skin, 2 sky
        // A plain function pointer, so only lambdas without captures can be entered in the table.
        SMaskRun (*second)(int);
    };
    // Each entry covers three consecutive ids, light to strong, and together they fill 47 to 100
    // without a gap. Id 81 falls into the entry starting at 80: j = 1, a skin run of strength 0.68
    // followed by the kShadows curve.
    const SGroup kGroups[] = {
        {47, 0, skin},    {50, 0, grass},   {53, 0, centre},  {56, 0, edges},   {59, 0, sky},
        {62, 0, shadows}, {65, 0, lights},  {68, 1, sky},     {71, 1, grass},   {74, 1, centre},
        {77, 1, edges},   {80, 1, shadows}, {83, 1, lights},  {86, 2, grass},   {89, 2, shadows},
        {92, 2, lights},  {95, 2, details}, {98, 2, [](int j) { return Run(eGradient, kEdgeExtent[j], 1, kTopEdge); }},
    };
    for (const SGroup& g : kGroups)
        if (in(g.first, g.first + 2)) {
            const int j = id - g.first;
            const SMaskRun first = g.kind == 0 ? smooth[j] : g.kind == 1 ? skin(j) : sky(j);
            return pair(first, g.second(j));
        }
    // Smooth areas and details combined; the first run differs from the smooth group only in its
    // lightest value, 1 instead of 0.97.
    if (in(106, 108)) {
        const float sensitivity[3] = {1, 0.9f, 0.75f};
        return pair(Run(eDetail, sensitivity[id - 106], 0), details(id - 106));
    }
    // Reached by ids below 1 and above 121; the caller's loop then runs no operator.
    return 0;
}

// Writes six points into row k as alternating x and y, twelve values in all; y must hold six
// entries.
void Curve(MP_Params* p, int k, const float* y)
{
    static const float x[6] = {0, 0.2f, 0.4f, 0.6f, 0.8f, 1};
    for (int i = 0; i < 6; ++i) {
        p->p[k][2 * i] = x[i];
        p->p[k][2 * i + 1] = y[i];
    }
}

// Layer effect row k (mode 0 at 100 %), geometry-set row k + 1 cleared.
void FinishProtectStep(MP_Params* p, int k)
{
    p->p[k][0] = 0.0f;
    p->p[k][1] = 100.0f;
    // The parameter block is shared by both runs of a preset, so values the first run left in this
    // row would otherwise reach the second.
    std::memset(p->p[k + 1], 0, sizeof(p->p[k + 1]));
}

// Fills the run's rows and runs its operator on buffer.
void RunMask(const SMaskRun& r, float softness, float show, uint16_t* buffer, int w, int h, MP_Params* p)
{
    const char* name = nullptr;
    MP_KernelDriverFn* fn = nullptr;
    // Each case fills its operator's own rows from 0 upwards and then passes the next free row to
    // FinishProtectStep(). Adding a row to an operator therefore means raising that index too.
    switch (r.kind) {
    case eSkin:
    case eGrass:
    case eSky:
        p->p[0][0] = r.value;
        p->p[1][0] = softness;
        p->p[2][0] = r.invert;
        p->p[3][0] = show;
        // The sky operator has one row more than skin and grass, which moves the closing rows from
        // 4 and 5 to 5 and 6.
        if (r.kind == eSky) {
            p->p[4][1] = 1.0f;  // horizon at the bottom edge
            FinishProtectStep(p, 5);
        } else {
            FinishProtectStep(p, 4);
        }
        name = r.kind == eSkin ? "MP_calcPixelMaskProtectSkin" : r.kind == eSky ? "MP_calcPixelMaskSky"
                                                                                : "MP_calcPixelMaskGrass";
        fn = r.kind == eSkin ? MP_calcPixelMaskProtectSkin : r.kind == eSky ? MP_calcPixelMaskSky
                                                                            : MP_calcPixelMaskGrass;
        break;
    case eDetail:
    case eDetailLevel:
    case eSaturation:
        p->p[0][0] = r.value;
        p->p[1][0] = softness;
        // This extra row pushes invert and show one row further down than in the skin, grass and
        // sky layout, so the cases cannot be merged.
        p->p[2][0] = 0.5f;
        p->p[3][0] = r.invert;
        p->p[4][0] = show;
        if (r.kind == eDetailLevel) {
            p->p[5][0] = r.level;
            FinishProtectStep(p, 6);
            name = "MP_MaskDetailLevel";
            fn = MP_MaskDetailLevel;
        } else {
            FinishProtectStep(p, 5);
            name = r.kind == eDetail ? "MP_calcPixelMaskDetail" : "MP_calcPixelMaskSaturation";
            fn = r.kind == eDetail ? MP_calcPixelMaskDetail : MP_calcPixelMaskSaturation;
        }
        break;
    // Value and invert are not read here; the curve alone describes the mask, which is why the
    // presets carry complementary curves.
    case eGradation:
        p->p[0][0] = softness;
        p->p[1][0] = 0.5f;
        p->p[2][0] = 0.0f;
        p->p[3][0] = show;
        Curve(p, 4, r.shape);
        FinishProtectStep(p, 5);
        name = "MP_calcPixelMaskGradation";
        fn = MP_calcPixelMaskGradation;
        break;
    // This case and the other vignette and gradient cases do not use the softness argument.
    case eVignette:
        p->p[0][0] = r.value;
        p->p[1][0] = r.invert;
        p->p[2][0] = show;
        // The centre of the vignette as fractions of the image, here its middle.
        p->p[3][0] = 0.5f;
        p->p[3][1] = 0.5f;
        FinishProtectStep(p, 4);
        name = "MP_calcPixelMaskVignette";
        fn = MP_calcPixelMaskVignette;
        break;
    case eExpVignette:
    case eExpVignetteLevel:
        p->p[0][0] = r.value;
        p->p[1][0] = 1.0f;
        p->p[2][0] = r.invert;
        p->p[3][0] = show;
        p->p[4][0] = 0.5f;
        p->p[4][1] = 0.5f;
        if (r.kind == eExpVignetteLevel) {
            p->p[5][0] = r.level;
            FinishProtectStep(p, 6);
            name = "MP_MaskExpVignetteLevel";
            fn = MP_MaskExpVignetteLevel;
        } else {
            FinishProtectStep(p, 5);
            name = "MP_calcPixelMaskExpVignette";
            fn = MP_calcPixelMaskExpVignette;
        }
        break;
    case eGradient:
        p->p[0][0] = r.value;
        p->p[1][0] = 1.0f;
        p->p[2][0] = show;
        for (int i = 0; i < 4; ++i)
            p->p[3][i] = r.shape[i];
        FinishProtectStep(p, 4);
        name = "MP_calcPixelMaskGradient";
        fn = MP_calcPixelMaskGradient;
        break;
    }
    // Source and target are the same buffer, with 6 bytes per pixel for each, so a second run
    // continues from the result of the first.
    MP_CallDriver(name, fn, w, h, buffer, buffer, 6, 6, p);
}

}  // namespace

int CExposureSeries::CreateMaskFromPreset(uint16_t* buffer, int width, int height, int fullWidth, int fullHeight,
                                          int show, int preset, float softness)
{
    // All paths return 0, so the return value does not tell whether a mask was drawn.
    if (preset < 1 || !buffer || width <= 0 || height <= 0)
        return 0;
    MP_AllocPipelineBuffers(width, height, 1);
    // Keeps the incoming picture in the pipeline's image buffer before the operators overwrite
    // buffer in place. The allocation above has to come first.
    MP_MT_CopyRGB48(buffer, MP_GetPipelineImageBuffer(), width, height);
    MP_Params params;
    // Initialised once for both runs, with the full image size as well as the size of the buffer
    // at hand.
    MP_InitParams(&params, fullWidth, fullHeight, width, height);
    SMaskRun runs[2];
    const int n = PresetRuns(preset, runs);
    // Only the last run draws the mask.
    for (int i = 0; i < n; ++i)
        RunMask(runs[i], softness, i == n - 1 && show ? 1.0f : 0.0f, buffer, width, height, &params);
    return 0;
}

void CExposureSeries::ApplyRAWGeometryToMask(const SRawModuleValueBlock& values, int width, int height,
                                             uint16_t* map, uint16_t* work, int mode)
{
    // A null map is skipped, which lets the caller walk all its mask slots without testing them.
    if (!map || !work || width <= 0 || height <= 0)
        return;
    // In mode 1 the map is a 16-bit grey mask that takes a detour through work as RGB48. In any
    // other mode only work is transformed, so the caller passes an RGB48 image as both map and
    // work.
    if (mode == 1)
        MP_MT_Grey16ToRGB48(map, work, width, height);
    MP_Params params;
    // Both full dimensions depend on m_iWidth, so a width from the series is never paired with a
    // height from the mask. Without a series size the mask counts as the full image.
    MP_InitParams(&params, m_iWidth > 0 ? m_iWidth : width, m_iWidth > 0 ? m_iHeight : height, width, height);
    SetRAWGeometryRows(values, &params);
    if (OpenCLManager* cl = OpenCLManager::getInstance())
        cl->executeKernel("MP_calcPixelRAWGeometry", width, height, work, work, 6, 6, &params, -1, 0.0f, 0.0f, true,
                          true);
    if (mode == 1)
        MP_MT_RGB48ToGrey16(work, map, width, height);
}

void CExposureSeries::CalcRAWAdjustSelectivePainterMasks(const SRawModuleData& record)
{
    const int debug = MP_GetDebugOutput();
    MP_UI_SetDebugOutput(0);
    const SSePa_PainterData* painter = ExposureServices::PainterData();
    // Without geometry the masks already fit the picture; each early return has to restore the log
    // setting changed above.
    if (!IsRAWGeometryNeeded(record) || !painter) {
        MP_UI_SetDebugOutput(debug);
        return;
    }
    // Copies the record only; the pointers in it still lead to the painter's own masks, which are
    // changed in place.
    const SSePa_PainterData data = *painter;
    const int w = int(data.uiMaskWidth), h = int(data.uiMaskHeight);
    // One RGB48 work image serves all masks in turn, so they have to be processed one after the
    // other.
    uint16_t* work = w > 0 && h > 0 ? static_cast<uint16_t*>(MP_Alloc(uint64_t(MP_PixelCount(w, h)) * 6)) : nullptr;
    if (!work) {
        MP_UI_SetDebugOutput(debug);
        return;
    }
    constexpr unsigned kStep = 22;
    // The sum of the shares passed to group() below: 3 + 9.6 + 2 + 1.6 + 0.2. If a share changes,
    // this must follow, or the bar no longer ends at 0.9.
    constexpr float kTotal = 16.4f;
    float fraction = 0.7f;
    // Each group advances the fraction by its share of 0.2, item by item.
    auto group = [&](const char* label, int count, float share, auto&& each) {
        for (int i = 0; i < count; ++i) {
            each(i);
            // The first effect mask moves the bar to 0.7 + 0.2 * (3 / 16.4) * 1 / 15, about 0.702;
            // the whole group ends near 0.737.
            ExposureServices::SetProgressOfStep(kStep, fraction + 0.2f * (share / kTotal) * float(i + 1) / float(count));
            std::printf("%s%d\n", label, i);
        }
        fraction += 0.2f * share / kTotal;
    };
    group("RAWAdjust EffectMask: ", 15, 3.0f,
          [&](int i) { ApplyRAWGeometryToMask(record, w, h, data.pStdMask[i], work, 1); });
    group("RAWAdjust CompositeMask: ", 12, 9.6f, [&](int i) {
        ApplyRAWGeometryToMask(record, w, h, data.pComMask[i], work, 1);
        // The layer image is already RGB48, so it is transformed directly, without the grey
        // conversion and without the work image.
        ApplyRAWGeometryToMask(record, w, h, data.pComImage[i], data.pComImage[i], 3);
    });
    group("RAWAdjust ColorFilterMask: ", 10, 2.0f,
          [&](int i) { ApplyRAWGeometryToMask(record, w, h, data.pCflMask[i], work, 1); });
    group("RAWAdjust ColorizeMask: ", 8, 1.6f,
          [&](int i) { ApplyRAWGeometryToMask(record, w, h, data.pClzMask[i], work, 1); });
    group("3DMask: ", 1, 0.2f, [&](int) { ApplyRAWGeometryToMask(record, w, h, data.p3DMask, work, 1); });
    ExposureServices::SetProgressOfStep(kStep, 0.9f);
    std::fflush(stdout);
    MP_Free(work);
    MP_UI_SetDebugOutput(debug);
}
