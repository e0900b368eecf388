// The fusion run of the series: weight maps of the active exposures, their
// normalisation and smoothing, the fusion into the series' image, its
// finishing operators and the depth map, at preview and at full size.

#include "model/exposure_series.h"
#include "model/exposure_series_fusion.h"

#include "model/alignment_thread.h"
#include "model/exposure_services.h"
#include "model/fusion_services.h"

#include "engine/fusion/mp_detail_maps.h"
#include "engine/fusion/mp_hdr32.h"
#include "engine/fusion/mp_stack_merge.h"
#include "engine/imaging/mp_blur.h"
#include "engine/imaging/mp_statistics.h"
#include "engine/operators/mp_kernels.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_shapes.h"
#include "engine/runtime/mp_tasks.h"
#include "model/raw_development_settings.h"
#include "pipeline/mp_kernel_traits.h"
#include "pipeline/opencl_manager.h"

#include <QByteArray>
#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr unsigned kStep = 3;
constexpr int kMaxVariants = 16;

QString FusionText(const char* text)
{
    return QCoreApplication::translate("CExposureSeries", text);
}

// Time of the previous pass of any run, for the debug log.
double g_lastPassStamp = 0.0;

// Writes six pairs, so row needs room for 12 floats: positions 0, 0.2 up to 1.0, each with the
// value 1.
void NeutralCurve(float* row)
{
    for (int i = 0; i < 6; ++i) {
        row[2 * i] = 0.2f * float(i);
        row[2 * i + 1] = 1.0f;
    }
}

// An operator on the result with the usual finishing arguments.
int RunOnResult(const char* name, int w, int h, uint16_t* result, MP_Params* params)
{
    // Works in place on the result. A missing manager gives MP_ZEROPOINTER, which callers store as
    // the operator's outcome instead of stopping the run.
    OpenCLManager* cl = OpenCLManager::getInstance();
    return cl ? cl->executeKernel(name, w, h, result, result, 6, 6, params, -1, 0.0f, 0.0f, true, true)
              : MP_ZEROPOINTER;
}

// Variant buffers of one pass; freed with the object.
struct SVariantBuffers
{
    std::vector<uint16_t*> buffers;
    ~SVariantBuffers()
    {
        for (uint16_t* b : buffers)
            std::free(b);
    }
    // n buffers of w x h RGB48; none (and false) when one cannot be had.
    bool Allocate(int n, int w, int h)
    {
        // The size_t conversion comes before the multiplication, so large images don't overflow
        // int.
        const size_t bytes = size_t(w) * size_t(h) * 6;
        for (int i = 0; i < n; ++i) {
            uint16_t* b = static_cast<uint16_t*>(std::malloc(bytes));
            if (!b) {
                for (uint16_t* p : buffers)
                    std::free(p);
                // The list must be emptied after the release, or the destructor would free the
                // same blocks a second time.
                buffers.clear();
                return false;
            }
            buffers.push_back(b);
        }
        return true;
    }
};

void DebugLine(const char* format, double ms)
{
    if (MP_GetDebugOutput())
        std::printf(format, ms);
}

}  // namespace

// ---- Arithmetic ---------------------------------------------------------------------------

void FusionVariantMode(int button, bool heatmap, int* count, int* mode)
{
    // The button picks matching entries of both tables: button 2 stands for 4 variants in mode 3.
    // A heatmap or a button outside 0 to 3 falls back to entry 0, a single run with the user's
    // values.
    static const int kCounts[4] = {1, 3, 4, 8};
    static const int kModes[4] = {0, 2, 3, 4};
    // Not shown.
    const int b = heatmap || button < 0 || button > 3 ? 0 : button;
    *count = std::min(kCounts[b], kMaxVariants);
    *mode = kModes[b];
}

// Returns the parameters for variant j of n by moving them between fixed ends (1 for multiplier,
// exponent and r0, 0.05 for r1 and r4) and the user's values. In modes 2 to 4, with the counts set
// by FusionVariantMode, the last variant has exactly the user's values. A single variant or
// another mode returns the input unchanged.
SFusionVariation FusionVariation(int mode, int j, int n, float B, float C, float r0, float r1, float r4)
{
    SFusionVariation v{B, C, r0, r1, r4};
    if (n <= 1)
        return v;
    // o weighs the fixed end of the variation against the user's value
    auto mix = [](float user, float fixed, float o) { return (1.0f - o) * user + o * fixed; };
    float a = 0.0f, b = 0.0f, t = 0.0f;   // shares of the multiplier/exponent, rows 0/1, row 4
    switch (mode) {
    case 2:
        // An even ramp from the fixed end to the user's values: for n = 3 the shares are 1, 0.5
        // and 0, so a multiplier of 2 runs as 1, 1.5 and 2.
        a = b = 1.0f - float(j) / float(n - 1);
        break;
    case 3: {
        // Two ramps of n / 2 steps, the first with r4 at its fixed end, the second with the user's
        // r4. For n = 4 the shares a are 1, 0, 1, 0 and t is 1, 1, 0, 0. The test k > 1 avoids a
        // division by zero for n below 4.
        const int k = n / 2;
        a = b = k > 1 ? 1.0f - float(j % k) / float(k - 1) : 1.0f;
        t = j < k ? 1.0f : 0.0f;
        break;
    }
    case 4:
        // Each bit of j switches one group to the user's values, so eight variants cover all
        // combinations. j = 5 takes the user's multiplier, exponent and r4, but the fixed r0 and
        // r1.
        a = (j & 1) ? 0.0f : 1.0f;
        b = (j & 2) ? 0.0f : 1.0f;
        t = (j & 4) ? 0.0f : 1.0f;
        break;
    default:
        return v;
    }
    v.fMultiplier = mix(B, 1.0f, a);
    v.fExponent = mix(C, 1.0f, a);
    v.r0 = mix(r0, 1.0f, b);
    v.r1 = mix(r1, 0.05f, b);
    v.r4 = mix(r4, 0.05f, t);
    return v;
}

float FusionShapeOffset(const QString& op)
{
    struct SOffset
    {
        const char* literal;
        float o;
    };
    static const SOffset kOffsets[] = {
        {"MP_calcPixelHDRaverage", 0.0f},       {"MP_calcPixelAIHDR01", 0.0f},
        {"MP_calcPixelAIHDR02", 0.0f},          {"MP_calcPixelFastHDRentropy", 0.0f},
        {"MP_calcPixelFastHDRdistance", 0.0f},  {"MP_calcPixelFastHDRrgrbgb", 0.07f},
        {"MP_calcPixelHDRlumentropy", 0.1f},    {"MP_calcPixelHDRlumrgb", 0.07f},
        {"MP_calcPixelHDRlinear", 0.15f},       {"MP_calcPixelHDRloglinear", 0.15f},
        {"MP_calcPixelHDRquadriclinear", 0.15f}, {"MP_calcPixelHDRsatlig", 0.15f},
        {"MP_calcPixelFastHDRabsdist", 0.0f},   {"MP_calcPixelHDRdetail", 0.15f},
        {"MP_calcPixelHDRrgbdetail", 0.13f},    {"MP_calcPixelFastHDRrgbabsdist", 0.0f},
        {"MP_calcPixelFastHDRmaxentropy", 0.0f},
    };
    const QByteArray name = op.toLatin1();
    float o = 0.0f;
    // An entry matches when the operator name equals the literal or is a beginning of it, and the
    // last match wins. "MP_calcPixelHDRlum" fits two entries and gets 0.07 from the later one, so
    // the table's order matters. A name without a match gets 0.
    for (const SOffset& e : kOffsets)
        if (std::strncmp(name.constData(), e.literal, size_t(name.size())) == 0 &&
            size_t(name.size()) <= std::strlen(e.literal))
            o = e.o;
    return o;
}

void FusionSmoothing(int w, int h, float r4, bool focusStack, bool detail, int blurMode, float* radius,
                     float* passes)
{
    float r = std::max(0.0f, std::floor(float(std::min(w, h)) * std::pow(std::max(r4, 0.0f), 0.75f) * 0.48f - 1.0f));
    r *= focusStack ? 0.2f : detail ? 0.1f : 1.5f;
    float p = blurMode >= 0 && blurMode <= 3 ? float(blurMode + 1) : 0.0f;
    // No more passes than the radius, but at least one, even when the radius is 0 or the blur mode
    // lies outside 0 to 3.
    p = std::max(1.0f, std::min(p, r));
    *radius = r;
    *passes = p;
}

float FusionLuminanceRatio(float masterLuminance, float imageLuminance)
{
    const float p = masterLuminance / ((imageLuminance + 1.0f) * 0.5f);
    return p < 1.0f ? std::pow(p, 0.1f) : p;
}

// ---- The run ------------------------------------------------------------------------------

// Weights of a series whose AI weight operator has no network.
const char* const kClassicalFusionWeights = "MP_calcPixelFastHDRentropy";

namespace {

// One pass of a run at preview (pass 0) or full size (pass 1).
class CFusionPass
{
public:
    CFusionPass(CExposureSeries& series, bool preview, bool reporting, int variants, int mode, float B, float C,
                int blurMode)
        : s(series), m_bPreview(preview), m_bReport(reporting), n(variants), m_iMode(mode), m_fB(B), m_fC(C),
          m_iBlurMode(blurMode)
    {
    }
    // False when the series' images cannot be had (nothing computed) or the
    // run was cancelled (the result is unfinished).
    bool Run();

private:
    void Post(const char* text, float fraction)
    {
        if (m_bReport)
            ExposureServices::PostProgress(kStep, FusionText(text), 0, fraction);
    }
    void Progress(float fraction)
    {
        if (m_bReport)
            ExposureServices::SetProgressOfStep(kStep, fraction);
    }
    // Whether the run is to give up: the cancel request outside a live
    // preview (which ends on its own). Looked at between the steps and
    // between the maps of one step.
    bool Cancelled() const { return MP_GetCancelRequest() != 0 && MP_GetLivePreviewMode() == 0; }
    // False when cancelled.
    bool Variant(int j);
    void WeightMaps(float Q, float R);
    void Normalize();
    void Smooth(float r4);
    void Fuse(float P, float R);
    void Finish(float P, float R, float r2);
    void DepthMap(float P, float R);

    CExposureSeries& s;
    const bool m_bPreview;
    const bool m_bReport;
    // Not const like its neighbours, because Run lowers it to 1 when the variant buffers can't be
    // had.
    int n;
    const int m_iMode;
    const float m_fB, m_fC;
    const int m_iBlurMode;
    int w = 0, h = 0, m_iCount = 0;
    uint16_t* m_pResult = nullptr;
    QByteArray m_Operator;
    bool m_bFocus = false, m_bDetail = false;
    std::unique_ptr<SExposureStack> m_pStack;
    std::unique_ptr<MP_Params> m_pParams;
};

// Prepares the image pointers and the stack once, then runs the variants one after another into
// the same result buffer and combines their copies. Sharpening for focus stacks comes last, on the
// combined image.
bool CFusionPass::Run()
{
    ExposureServices::SetPreviewMode(m_bPreview);
    w = m_bPreview ? s.m_iPreviewWidth : s.m_iWidth;
    h = m_bPreview ? s.m_iPreviewHeight : s.m_iHeight;
    m_Operator = s.m_strFusionOperator.toLatin1();
    m_bFocus = MP_IsKernelFocusStack(m_Operator.constData()) != 0;
    m_bDetail = MP_IsKernelDetail(m_Operator.constData()) != 0;
    Post(QT_TRANSLATE_NOOP("CExposureSeries", "Berechne HDR-Bild"), 0.0f);
    if (MP_GetDebugOutput()) {
        std::printf("_____________________________________________________________\n");
        std::printf("%11.4f ms Time since last HDR - MP_buffer_size: %llu\n", MP_GetElapsedMs(g_lastPassStamp),
                    static_cast<unsigned long long>(MP_GetBufferSize()));
    }
    g_lastPassStamp = MP_GetTimestamp();

    // The series' own images of both sizes: allocated when either is missing
    // (a full-size image released in preview mode, for example).
    if ((!s.m_pImage || !s.m_pPreview) && !s.Allocate())
        return false;
    // Fetched after Allocate, which may have just created the buffer.
    m_pResult = m_bPreview ? s.m_pPreview : s.m_pImage;
    if (w <= 0 || h <= 0 || !m_pResult)
        return false;

    SVariantBuffers variants;
    // Lack of memory costs only the variation: the run goes on with one variant, which takes the
    // user's values and leaves its image directly in m_pResult.
    if (n > 1 && !variants.Allocate(n, w, h))
        n = 1;

    // A synthetic exposure built for the other size is generated again from the master before the
    // stack collects its image pointers. One that can't be kept stays as it is.
    for (CExposure* e : s.m_vExposures)
        if (e->m_bSynthetic && e->m_bBuiltInPreviewMode != m_bPreview && s.m_pMaster && e != s.m_pMaster &&
            s.KeepHeld(e, CHeldExposures::ePART_IMAGE))
            e->Regenerate(s.m_pMaster, e->m_fExposureValue);

    m_pStack = std::make_unique<SExposureStack>();
    m_pParams = std::make_unique<MP_Params>();
    MP_InitExposureStack(m_pStack.get());
    std::memset(m_pParams.get(), 0, sizeof(MP_Params));
    SExposureStack& st = *m_pStack;
    st.iWidth = w;
    st.iHeight = h;
    st.fSigmoid = FusionServices::Compression();
    for (CExposure* e : s.m_vExposures) {
        // Inactive exposures take no slot, so slot k is not the exposure's index in the series.
        // Active ones beyond MP_STACK_SLOTS are left out of the fusion.
        if (!e->m_bActive || m_iCount >= MP_STACK_SLOTS)
            continue;
        st.apImages[m_iCount] = m_bPreview ? e->m_pPreview : e->m_pImage;
        st.apWeightMaps[m_iCount] = m_bPreview ? e->m_pWeightPreview : e->m_pWeight;
        st.apManualWeightMaps[m_iCount] = m_bPreview ? e->m_pManualWeightPreview : e->m_pManualWeight;
        st.aiSynthetic[m_iCount] = e->m_bSynthetic ? 1 : 0;
        st.afGlobalWeight[m_iCount] = e->m_fGlobalWeight;
        st.afAverageLuminance[m_iCount] = e->m_fAvgLuminance;
        ++m_iCount;
    }
    if (s.m_pMaster)
        st.pReference = m_bPreview ? s.m_pMaster->m_pPreview : s.m_pMaster->m_pImage;
    st.pResult = m_pResult;

    for (int j = 0; j < n; ++j) {
        if (!Variant(j)) {
            std::printf("Fusion cancelled\n");
            std::fflush(stdout);
            return false;
        }
        // The next variant overwrites m_pResult, so each result has to be copied before the loop
        // goes on.
        if (n >= 2)
            std::memcpy(variants.buffers[j], m_pResult, size_t(w) * size_t(h) * 6);
    }

    if (n >= 2) {
        Progress(0.95f);
        // The variants have changed the global multiplier and exponent; the user's values go back
        // before the copies are combined and before a later pass or run reads them.
        MP_UI_SetKernelExponent(m_fC);
        MP_UI_SetUnitKernelMultiplier(m_fB);
        MP_UI_SetHDRBlurMode(m_iBlurMode);
        const double stamp = MP_GetTimestamp();
        MP_MT_CombineFusionPasses(variants.buffers.data(), m_pResult, w, h, n);
        DebugLine("%11.4f ms Fusion Sum\n", MP_GetElapsedMs(stamp));
    }

    if (m_bFocus) {
        MP_Params& p = *m_pParams;
        // Clears the parameter rows alone, as the steps before left their own values there. The
        // fields next to them, such as scaling and luminance weights, stay as Variant set them.
        std::memset(p.p, 0, sizeof(p.p));
        if (FusionServices::FusionSharp()) {
            p.p[0][0] = 0.2f;
            p.p[2][0] = 0.5f;
            p.p[3][0] = 0.5f;
            p.p[4][0] = 0.5f;
            p.p[5][0] = 0.9f;
            p.p[6][0] = 0.6f;
            p.p[7][1] = 100.0f;
            const double stamp = MP_GetTimestamp();
            s.m_FusionResults.iSharpen = MP_calcPixelKernelRGBSharpen_SR_maskblend(w, h, m_pResult, m_pResult, 6, 6, &p);
            DebugLine("%11.4f ms MP_calcPixelKernelRGBSharpen_SR_maskblend \r\n", MP_GetElapsedMs(stamp));
        } else {
            p.p[0][0] = 0.25f;
            NeutralCurve(p.p[1]);
            p.p[2][1] = 100.0f;
            s.m_FusionResults.iSharpen = RunOnResult("MP_calcPixelSharpen", w, h, m_pResult, &p);
        }
    }
    Post(QT_TRANSLATE_NOOP("CExposureSeries", "HDR-Berechnung abgeschlossen"), 1.0f);
    return true;
}

// One complete fusion into m_pResult. P is where this variant's share of the progress begins and R
// is its length: for j = 1 of n = 4 both are 0.25. The steps build on each other through the
// weight maps in the stack, so their order is fixed.
bool CFusionPass::Variant(int j)
{
    SExposureStack& st = *m_pStack;
    MP_Params& p = *m_pParams;
    const float P = float(j) / float(n), R = 1.0f / float(n);
    const double start = MP_GetTimestamp();

    s.CreateLuminanceRGBFromMaster();
    // Read afresh from the series for each variant; otherwise the variation and the offset below
    // would pile up from one variant to the next.
    for (int r = 0; r < 5; ++r)
        st.afParams[r][0] = s.m_fParams[r][0];
    if (n > 1) {
        const SFusionVariation v =
            FusionVariation(m_iMode, j, n, m_fB, m_fC, st.afParams[0][0], st.afParams[1][0], st.afParams[4][0]);
        MP_UI_SetUnitKernelMultiplier(v.fMultiplier);
        MP_UI_SetKernelExponent(v.fExponent);
        st.afParams[0][0] = v.r0;
        st.afParams[1][0] = v.r1;
        st.afParams[4][0] = v.r4;
    }
    const float o = FusionShapeOffset(s.m_strFusionOperator);
    // Lifts the smoothing value into the range from o to 1, given an input from 0 to 1: with o =
    // 0.15, an r4 of 0.2 becomes 0.17 + 0.15 = 0.32.
    st.afParams[4][0] = (1.0f - o) * st.afParams[4][0] + o;

    std::memset(&p, 0, sizeof(p));
    p.previewscalingfactor = m_bPreview ? MP_GetPreviewScalingFactor() : 1.0f;
    p.loopstep = MP_GetLoopstep();
    // Must be read after the variant's exponent has been set above, or the operators would run
    // with the previous one.
    p.kernel_exponent = MP_GetKernelExponent();
    MP_GetLuminanceWeights(&p.lumr, &p.lumg, &p.lumb);
    std::memcpy(p.p, st.afParams, sizeof(p.p));
    if (MP_GetDebugOutput()) {
        std::printf("Resolution (%d,%d) - Megapixel: %f - Preview scaling: %f\n", w, h,
                    double(w) * double(h) / 1000000.0, double(p.previewscalingfactor));
        std::fflush(stdout);
    }

    const float Q = P + 0.01f;
    Post(QT_TRANSLATE_NOOP("CExposureSeries", "Erzeuge Gewichtungsmaps"), Q);
    WeightMaps(Q, R);
    if (Cancelled())
        return false;
    Post(QT_TRANSLATE_NOOP("CExposureSeries", "Normalisiere Gewichtungsmaps"), R * 0.51f + P);
    Normalize();
    if (Cancelled())
        return false;
    Post(QT_TRANSLATE_NOOP("CExposureSeries", "Glätte Gewichtungsmaps"), R * 0.55f + P);
    // Passed from the stack, because the smoothing clears the parameter rows for its own use;
    // Finish gets its r2 the same way.
    Smooth(st.afParams[4][0]);
    if (Cancelled())
        return false;
    Post(QT_TRANSLATE_NOOP("CExposureSeries", "Fusioniere Belichtungsreihe"), R * 0.7f + P);
    Fuse(P, R);
    if (Cancelled())
        return false;
    Finish(P, R, st.afParams[2][0]);
    if (Cancelled())
        return false;
    // Once per pass is enough, and the last variant is the one with the user's own parameters.
    if (j == n - 1)
        DepthMap(P, R);
    if (MP_GetDebugOutput()) {
        const double ms = MP_GetElapsedMs(start);
        std::printf("%11.4f ms HDR calculation time - MP_buffer_size: %llu (%5.2f Megapixel/s)\n", ms,
                    static_cast<unsigned long long>(MP_GetBufferSize()),
                    ms > 0.0 ? double(w) * double(h) / ms / 1000.0 : 0.0);
    }
    // The heatmap shows the depth map's second channel as grey, provided its size equals the
    // image's. FusionVariantMode allows one variant in this case, so the picture isn't mixed with
    // others.
    if (MP_GetShowHeatmap() && s.m_pDepthMap && s.m_iDepthWidth == w && s.m_iDepthHeight == h) {
        const size_t pixels = size_t(w) * size_t(h);
        for (size_t i = 0; i < pixels; ++i)
            m_pResult[i * 3] = m_pResult[i * 3 + 1] = m_pResult[i * 3 + 2] = s.m_pDepthMap[i * 3 + 1];
    }
    return true;
}

void CFusionPass::WeightMaps(float Q, float R)
{
    SExposureStack& st = *m_pStack;
    MP_Params& p = *m_pParams;
    const double stamp = MP_GetTimestamp();
    // Detail operators fill the maps of the whole stack in a single call, while the others run
    // image by image below.
    if (m_bDetail) {
        MP_CalcDetailMapByName(m_Operator.constData(), &st, m_iCount, p.p[0][0], p.p[1][0], p.p[3][0],
                               m_bReport ? int(kStep) : -1, Q, m_bPreview ? 0.0f : 0.5f);
        if (MP_GetDebugOutput())
            std::printf("%11.4f ms %s\n", MP_GetElapsedMs(stamp), m_Operator.constData());
        return;
    }
    if (m_iCount <= 0)
        return;
    OpenCLManager* cl = OpenCLManager::getInstance();
    if (!cl)
        return;
    const float master = s.m_pMaster ? s.m_pMaster->m_fAvgLuminance : 1.0f;
    // one image has nothing to weigh against
    const char* name = m_iCount == 1 ? "MP_calcPixelHDRaverage" : m_Operator.constData();
    for (int k = 0; k < m_iCount && !Cancelled(); ++k) {
        // Rows 2 and 5 are set per image, the rest is shared. The global weight is compressed so
        // that 0 still counts: 0 becomes 0.25, 0.5 becomes 0.625 and 1 stays 1.
        p.p[2][0] = st.afGlobalWeight[k] * 0.75f + 0.25f;
        p.p[5][0] = FusionLuminanceRatio(master, st.afAverageLuminance[k]);
        const int rc = cl->executeKernel(name, w, h, st.apImages[k], st.apWeightMaps[k], 6, 2, &p,
                                         m_bReport ? int(kStep) : -1, Q, 0.5f / float(m_iCount), true, true);
        if (rc == MP_MODELMISSING) {
            // A weight operator without its network leaves the map alone: the
            // whole series falls back to the classical weights.
            qWarning("fusion: no network for %s, weighing with %s", name, kClassicalFusionWeights);
            name = kClassicalFusionWeights;
            // The loop's increment turns this into 0, so maps already written are computed again
            // and all of them come from the same operator.
            k = -1;
            continue;
        }
        Q += R * 0.5f / float(m_iCount);
        Progress(Q);
    }
}

void CFusionPass::Normalize()
{
    MP_UI_SetFocusStackMode(m_bFocus ? 1 : 0);
    MP_StartTimer();
    MP_ClearBuffer();
    {
        CAlignmentThreadPool pool;
        AddMergeStripes(pool, eJOB_NORMALIZE_STRIPE, m_pStack.get(), h, 64, 1, 64,
                        ExposureServices::DepthInverted() ? 1 : 0);
        // The stripes work on the shared stack; Run has to return before smoothing may touch the
        // weight maps.
        pool.Run();
    }
    DebugLine("%11.4f ms normalize weightmaps\n", MP_GetTimerElapsedMs());
}

void CFusionPass::Smooth(float r4)
{
    MP_Params& p = *m_pParams;
    std::memset(p.p, 0, sizeof(p.p));
    float radius = 0.0f, passes = 1.0f;
    FusionSmoothing(w, h, r4, m_bFocus, m_bDetail, m_iBlurMode, &radius, &passes);
    p.p[0][0] = radius;
    p.p[1][0] = passes;
    MP_ClearBuffer();
    const double stamp = MP_GetTimestamp();
    SExposureStack& st = *m_pStack;
    // Panorama mode blurs the maps as pool jobs that all point to the same parameter block, so p
    // must not change until Run returns. Otherwise the maps are blurred one by one in place, with
    // a look at the cancel request between them and the radius cut to a whole number.
    if (MP_GetPanoramaMode()) {
        CAlignmentThreadPool pool;
        for (int k = 0; k < m_iCount; ++k) {
            if (!st.apWeightMaps[k])
                continue;
            CAlignmentThread* t = pool.AddThread(eJOB_BLUR_WEIGHTS);
            t->m_pImageA = t->m_pImageB = st.apWeightMaps[k];
            t->m_iWidth = w;
            t->m_iHeight = h;
            t->m_pParams = &p;
        }
        pool.Run();
    } else {
        for (int k = 0; k < m_iCount && !Cancelled(); ++k)
            if (st.apWeightMaps[k])
                MP_MT_BlurUnsignedShortBufferKernelSize(int(radius), int(passes), w, h, st.apWeightMaps[k],
                                                        st.apWeightMaps[k], 2, 2);
    }
    DebugLine("%11.4f ms HDR Glättung\n", MP_GetElapsedMs(stamp));
}

void CFusionPass::Fuse(float P, float R)
{
    SExposureStack& st = *m_pStack;
    MP_StartTimer();
    MP_ClearBuffer();
    MP_ResetFusionStatistics(&st);
    // Every stripe keeps its own curve extremes; they are merged in stripe
    // order once the sweep has finished, so the result does not depend on
    // which stripe ends first.
    for (int m = 0; m < 2 && !Cancelled(); ++m) {
        CAlignmentThreadPool pool;
        AddMergeStripes(pool, eJOB_FUSE_STRIPE, &st, h, 128, 1 + 64 * m, 64 + 64 * m, 0);
        // Sized once before the jobs get their pointers, since a later growth of the vector would
        // leave them dangling.
        std::vector<MP_FusionMarks> marks(size_t(pool.m_vThreads.size()));
        for (qsizetype i = 0; i < pool.m_vThreads.size(); ++i)
            pool.m_vThreads[i]->m_pFusionMarks = &marks[size_t(i)];
        pool.Run();
        // Marks of a stripe that didn't succeed are left out, so they can't distort the curve
        // extremes behind the dynamic range.
        for (qsizetype i = 0; i < pool.m_vThreads.size(); ++i)
            if (pool.m_vThreads[i]->m_iResult == MP_SUCCESS)
                MP_MergeFusionMarks(&st, &marks[size_t(i)]);
        Progress(R * 0.7f + P + float(m) * R * 0.075f);
    }
    // Needs the merged marks of both sweeps and therefore comes after the loop.
    s.m_fDynamicRange = float(MP_GetFusionDynamicRange(&st, nullptr, nullptr));
    DebugLine("%11.4f ms HDR fusion\n", MP_GetTimerElapsedMs());
}

void CFusionPass::Finish(float P, float R, float r2)
{
    MP_Params& p = *m_pParams;
    Post(QT_TRANSLATE_NOOP("CExposureSeries", "Entrausche HDR-Bild"), R * 0.85f + P);
    std::memset(p.p, 0, sizeof(p.p));
    p.p[0][0] = r2;
    // Below this strength noise reduction is skipped. Otherwise it runs twice, the second time on
    // the first one's output, and the stored result code is that of the second run.
    if (r2 >= 0.005f) {
        NeutralCurve(p.p[1]);
        p.p[2][1] = 100.0f;
        for (int i = 0; i < 2; ++i) {
            std::memset(p.p[3], 0, sizeof(p.p[3]));
            s.m_FusionResults.iDeNoise = RunOnResult("MP_calcPixelDeNoiseMinMax", w, h, m_pResult, &p);
        }
    }
    Post(QT_TRANSLATE_NOOP("CExposureSeries", "Automatischer Schwarz/Weißpunkt"), R * 0.87f + P);
    MP_StartTimer();
    if (FusionServices::WeighedBlackWhite()) {
        std::memset(p.p, 0, sizeof(p.p));
        p.p[1][1] = 100.0f;
        s.m_FusionResults.iWeighedBW = RunOnResult("MP_calcPixelWeighedBW", w, h, m_pResult, &p);
        // The second operator works on the output of the first and keeps the 100 set in row 1;
        // just this one value is added.
        p.p[0][0] = 0.05f;
        s.m_FusionResults.iHalfWeighedBW = RunOnResult("MP_calcPixelHalfWeighedBW", w, h, m_pResult, &p);
    }
}

void CFusionPass::DepthMap(float P, float R)
{
    Post(QT_TRANSLATE_NOOP("CExposureSeries", "Erstelle Tiefenkarte"), R * 0.9f + P);
    double stamp = MP_GetTimestamp();
    s.CreateDepthMap(m_pStack.get());
    DebugLine("%11.4f ms CreateDepthMap \r\n", MP_GetElapsedMs(stamp));
    Post(QT_TRANSLATE_NOOP("CExposureSeries", "Erstelle Richtungsvektoren"), R * 0.95f + P);
    const int dw = s.m_iDepthWidth, dh = s.m_iDepthHeight;
    // The erosion grows with the longer side: 6000 pixels and a setting of 0.5 give 50. Values
    // below 1 are cut to 0, and the step is skipped.
    const int e = int(float(std::max(dw, dh)) / 60.0f * FusionServices::DepthErode());
    if (e > 0 && s.m_pDepthMap) {
        stamp = MP_GetTimestamp();
        MP_MT_ErodeGrey16(e, dw, dh, s.m_pDepthMap);
        if (MP_GetDebugOutput())
            std::printf("%11.4f ms ErodeDepthMap: %d \r\n", MP_GetElapsedMs(stamp), e);
    }
    const float y = FusionServices::DepthSmoothing();
    stamp = MP_GetTimestamp();
    // Maps the setting to a strength that is 0 at y = 0, about 0.06 at 0.5 and 0.28 at 1. It
    // follows the erosion, so the preparation works on the eroded map.
    s.PrepareDepthMap((std::pow(y, 1.5f) * y * y + (1.0f - y) * (1.0f - y) * y) * 0.28f);
    DebugLine("%11.4f ms PrepareDepthMap \r\n", MP_GetElapsedMs(stamp));
}

}  // namespace

// Returns true only when all requested passes ran through. False covers an unchanged series, no
// active exposure, missing images and a cancel; force skips just the comparison with the last
// state.
bool CExposureSeries::CalcHDR(bool force, bool fullSizeOnly)
{
    if (!force) {
        // The comparison has to come before the state is cleared in the next line.
        const bool unchanged = m_pCalcState->Equals(this);
        ClearCalcState();
        if (unchanged)
            return false;
    }
    // Without an active exposure the weights would sum to zero: the previous
    // result stays.
    if (GetActiveCount() == 0) {
        ExposureServices::AddProgressText(
            kStep,
            FusionText(
                QT_TRANSLATE_NOOP("CExposureSeries", "Keine aktive Belichtung: das Ergebnis bleibt unverändert.")),
            2);
        return false;
    }

    // Kept because a panorama source switches the mode on for this run; the old value is put back
    // at the end, also after a cancelled pass.
    const int panorama = MP_GetPanoramaMode();
    if (MP_GetPanoramaSource() == 1)
        MP_UI_SetPanoramaMode(1);
    MP_UI_SetCalculationRunning(1);
    // A negative preset leaves the exposures' weights alone. This has to happen before the passes,
    // which copy the global weights into their stack.
    if (FusionServices::WeightPreset() >= 0)
        CalcGlobalHDRWeights(FusionServices::WeightPreset());
    MP_UI_SetHDR32WeightingMode(MP_HDR32_WEIGHT_PLAIN);
    const bool live = MP_GetLivePreviewMode() != 0;
    if (!live)
        FusionServices::ResultStarted();

    if (!live) {
        ExposureServices::PlanProgressStep(int(kStep), 0);
        ExposureServices::SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Focus-Stack Erzeugung"));
    }
    UpdatePreviews();
    FusionServices::ApplyPendingFitToScreen();
    if (!live)
        MP_UI_SetPaintedWeightIntensity(2.0f * RawDevelopmentSettings::Current().getDeGhostBlendSlider());

    // Read before the passes, as each of them sets the preview mode itself. Preview mode gives
    // pass 0 alone and outweighs fullSizeOnly; otherwise fullSizeOnly gives pass 1 alone, and the
    // normal case is 0 followed by 1.
    const bool previewOnly = ExposureServices::PreviewMode();
    const int first = previewOnly || !fullSizeOnly ? 0 : 1;
    const int last = previewOnly ? 0 : 1;

    int variants = 1, mode = 0;
    FusionVariantMode(FusionServices::FusionSumButton(), MP_GetShowHeatmap() != 0, &variants, &mode);
    // Taken once before the first pass, because the variants overwrite these settings while they
    // run.
    const float B = MP_GetUnitKernelMultiplier();
    const float C = MP_GetKernelExponent();
    const int blurMode = MP_GetHDRBlurMode();

    m_FusionResults = SFusionOperatorResults();
    bool computed = true;
    // A failed or cancelled preview pass also ends the run before the full size. Only the last
    // pass reports progress, so the bar doesn't run through twice.
    for (int pass = first; pass <= last && computed; ++pass) {
        CFusionPass run(*this, pass == 0, pass == last, variants, mode, B, C, blurMode);
        computed = run.Run();
    }

    if (!FusionServices::PostProcessingVisible())
        FusionServices::RefreshCompareDock();
    MP_UI_SetPanoramaMode(panorama);
    MP_UI_SetCalculationRunning(0);
    return computed;
}
