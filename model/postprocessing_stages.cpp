#include "model/postprocessing.h"

#include "engine/operators/masks/mp_mask_toolkit.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_memory.h"
#include "model/exposure_series.h"
#include "model/exposure_services.h"
#include "model/postprocessing_dock.h"
#include "pipeline/opencl_manager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Film-type records the dock holds, indexed by id.
constexpr int kFilmTypeRecords = 512;

void ClearRows(MP_Params* p)
{
    std::memset(p->p, 0, sizeof(p->p));
}

void Spline(float* row, const float y[6])
{
    static const float x[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    for (int i = 0; i < 6; ++i) {
        row[2 * i] = x[i];
        row[2 * i + 1] = y[i];
    }
}

void Layer(float* row, float opacity = 100.0f)
{
    row[0] = 0.0f;
    row[1] = opacity;
}

void Color(float* row, float r, float g, float b)
{
    row[2] = r;
    row[3] = g;
    row[4] = b;
}

void Run(const char* name, uint16_t* image, int w, int h, MP_Params* p, int step = -1, float offset = 0.0f,
         float scale = 0.0f)
{
    OpenCLManager::getInstance()->executeKernel(name, w, h, image, image, 6, 6, p, step, offset, scale, true, true);
}

bool Differs(float value, float from)
{
    return std::fabs(value - from) >= 0.001f;
}

// The protection mask of a stage: built only with a series; true when the
// stage's result is then to be limited by it.
bool BuildMask(CExposureSeries* series, uint16_t* image, int w, int h, int fullWidth, int fullHeight, int preset)
{
    if (!series || preset <= 0)
        return false;
    CExposureSeries::CreateMaskFromPreset(image, w, h, fullWidth, fullHeight, 0, preset, 0.0f);
    return true;
}

void BlendMask(bool masked, uint16_t* image, int w, int h)
{
    if (masked)
        MP_MT_BlendRGB48ByGrey16Mask(w, h, MP_GetPipelineImageBuffer(), image, MP_GetPipelineMaskBuffer());
    MP_FreePipelineBuffers(0);
}

}  // namespace

void CPostProcessing::ReadFilmTypeSettings()
{
    const IPostProcessingDock* dock = PostProcessingServices::Dock();
    if (!dock)
        return;
    m_iFilmType = dock->currentFilmType();
    m_fFilmTypeIntensity = dock->filmTypeIntensity();
    m_fFilmTypeGraining = dock->filmTypeGraining();
}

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
    const float d = m_fFilmTypeIntensity;
    const float S = d * x[0], Bv = d * x[1] + (1 - d) * 0.5f, Cv = d * x[2] + (1 - d) * 0.5f, T = d * x[3];
    const float Sa = d * x[4] + (1 - d) * 0.5f, Te = d * x[5] + (1 - d) * 0.36f;
    float P[8];
    bool palette = false;
    for (int i = 0; i < 8; ++i) {
        const float v = d * (x[8 + i] - 0.5f);
        P[i] = std::copysign(std::pow(std::fabs(v), 0.75f), v) + 0.5f;
        palette = palette || Differs(P[i], 0.5f);
    }
    const float N = d * x[16], Ti = d * x[17], Au = d * x[21], Vi = d * x[22], G = m_fFilmTypeGraining;
    const float flat[6] = {1, 1, 1, 1, 1, 1};

    auto record = std::make_unique<MP_Params>();
    MP_Params* p = record.get();
    MP_InitParams(p, fullWidth, fullHeight, w, h);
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

void CPostProcessing::ProcessColorTones(int fullWidth, int fullHeight, bool preview, uint16_t* image, int w, int h,
                                        int type, float intensity, float saturation)
{
    (void)preview;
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
        for (int i = 0; i < 6; ++i)
            y[i] = kFactors[type - 1][pass][i] * intensity;
        Spline(p->p[0], y);
        const float* c = split && pass == 0 ? b : a;
        Color(p->p[1], c[0], c[1], c[2]);
        Layer(p->p[2]);
        Run("MP_calcPixelSepia", image, w, h, p);
    }
    BlendMask(masked, image, w, h);
}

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
    const uint32_t categories = dock->getVirtualDetailCategories() & 0xFFu;
    float values[8];
    dock->getVirtualDetailValues(values);
    int c = 0;
    for (int j = 0; j < 8; ++j)
        c += (categories >> j) & 1;
    int done = 0;
    for (int j = 0; j < 8; ++j) {
        if (!((categories >> j) & 1))
            continue;
        ClearRows(p);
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
