#include "model/exposure_series.h"

#include "model/alignment_thread.h"
#include "model/exposure_services.h"

#include "engine/fusion/mp_stack_merge.h"
#include "engine/imaging/mp_blur.h"
#include "engine/imaging/mp_resample.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "pipeline/mp_dispatch_cpu.h"
#include "engine/operators/mp_params.h"

#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

void Log(const char* text)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
}

FREE_IMAGE_FILTER RescaleFilter(int index)
{
    switch (index) {
    case 0:
        return FILTER_BOX;
    case 2:
        return FILTER_BSPLINE;
    case 3:
        return FILTER_BICUBIC;
    case 4:
        return FILTER_CATMULLROM;
    case 5:
        return FILTER_LANCZOS3;
    default:
        return FILTER_BILINEAR;
    }
}

}  // namespace

// ---- Series -------------------------------------------------------------------------

CExposureSeries::CExposureSeries() : m_pCalcState(new SCalcState()) {}

CExposureSeries::~CExposureSeries()
{
    for (CExposure* e : m_vExposures)
        delete e;
    m_vExposures.clear();
    std::free(m_pDepthMap);
    std::free(m_pMemoryReserve);
    delete m_pCalcState;
}

void CExposureSeries::ClearCalcState()
{
    SCalcState& s = *m_pCalcState;
    std::fill(std::begin(s.apExposures), std::end(s.apExposures), nullptr);
    std::fill(std::begin(s.afLuminance), std::end(s.afLuminance), 0.0f);
    std::fill(std::begin(s.afWeight), std::end(s.afWeight), 0.0f);
    std::fill(std::begin(s.abActive), std::end(s.abActive), uint8_t(0));
    std::fill(std::begin(s.abMaster), std::end(s.abMaster), uint8_t(0));
    std::fill(std::begin(s.abSynthetic), std::end(s.abSynthetic), uint8_t(0));
    std::fill(std::begin(s.afExposureValue), std::end(s.afExposureValue), 0.0f);
    s.strOperator.clear();
    std::memset(s.afParams, 0, sizeof(s.afParams));
}

void CExposureSeries::ReleaseFullBuffer()
{
    if (!ExposureServices::PreviewMode())
        return;
    std::free(m_pImage);
    m_pImage = nullptr;
}

int CExposureSeries::GetActiveCount() const
{
    return int(std::count_if(m_vExposures.begin(), m_vExposures.end(),
                             [](const CExposure* e) { return e && e->m_bActive; }));
}

bool CExposureSeries::AcquireMemoryReserve()
{
    if (!m_pMemoryReserve)
        m_pMemoryReserve = std::malloc(kMemoryReserveBytes);
    if (!m_pMemoryReserve)
        return false;
    ++m_iMemoryReserveCount;
    return true;
}

int CExposureSeries::ReleaseMemoryReserve()
{
    if (m_iMemoryReserveCount <= 0)
        return 0;
    if (--m_iMemoryReserveCount == 0) {
        std::free(m_pMemoryReserve);
        m_pMemoryReserve = nullptr;
    }
    return m_iMemoryReserveCount;
}

// ---- Depth map ------------------------------------------------------------------------

void CExposureSeries::CreateDepthMap(SExposureStack* stack)
{
    if (!stack || stack->iWidth <= 0 || stack->iHeight <= 0)
        return;
    const int64_t pixels = int64_t(stack->iWidth) * stack->iHeight;
    if (m_iDepthCapacity < pixels || !m_pDepthMap) {
        std::free(m_pDepthMap);
        m_pDepthMap = static_cast<uint16_t*>(std::malloc(size_t(pixels) * 3 * sizeof(uint16_t)));
        m_iDepthCapacity = m_pDepthMap ? pixels : 0;
    }
    if (!m_pDepthMap)
        return;
    m_iDepthWidth = stack->iWidth;
    m_iDepthHeight = stack->iHeight;
    stack->pDepthMap = m_pDepthMap;
    CAlignmentThreadPool pool;
    AddMergeStripes(pool, eJOB_DEPTH_STRIPE, stack, stack->iHeight, 64, 1, 64,
                    ExposureServices::DepthInverted() ? 1 : 0);
    pool.Run();
}

void CExposureSeries::PrepareDepthMap(float strength)
{
    if (!m_pDepthMap || m_iDepthWidth <= 0 || m_iDepthHeight <= 0)
        return;
    const int w = m_iDepthWidth, h = m_iDepthHeight;
    const float sampleRate = MP_GetSampleRate();
    const float kernelExponent = MP_GetKernelExponent();
    MP_UI_SetSampleRate(1.0f);
    MP_UI_SetKernelExponent(2.0f);

    auto params = std::make_unique<MP_Params>();
    std::memset(params.get(), 0, sizeof(MP_Params));
    params->previewscalingfactor = MP_CalcScaleRatio(w, h, w, h);
    MP_GetLuminanceWeights(&params->lumr, &params->lumg, &params->lumb);
    params->kernel_exponent = MP_GetKernelExponent();
    params->loopstep = MP_GetLoopstep();

    const int shorter = std::min(w, h);
    if (strength > 0.0f) {
        params->p[0][0] = float(shorter) * strength;
        params->p[1][0] = 2.0f;
        MP_MT_BlurUnsignedShortBufferKernelSize(int(float(shorter) * strength), 2, w, h, m_pDepthMap,
                                                m_pDepthMap, 2, 2);
    }
    // one channel to three, from the end so that it works in place
    const size_t n = size_t(w) * size_t(h);
    uint16_t lo = 65535, hi = 0;
    for (size_t i = n; i-- > 0;) {
        const uint16_t v = m_pDepthMap[i];
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        m_pDepthMap[i * 3] = m_pDepthMap[i * 3 + 1] = m_pDepthMap[i * 3 + 2] = v;
    }
    params->lummin = float(lo) / 65535.0f;
    params->lummax = float(hi) / 65535.0f;
    MP_ExecuteKernelCPU("MP_calcPixelbwpoint", w, h, m_pDepthMap, m_pDepthMap, 6, 6, params.get(), -1, 0.0f,
                        0.0f);
    std::memset(params->p, 0, sizeof(params->p));
    params->p[0][0] = 0.1f;
    MP_ExecuteKernelCPU("MP_calcPixel3duv", w, h, m_pDepthMap, m_pDepthMap, 6, 6, params.get(), -1, 0.0f, 0.0f);

    MP_UI_SetSampleRate(sampleRate);
    MP_UI_SetKernelExponent(kernelExponent);
}

// ---- Rescaling of loaded photographs --------------------------------------------------

void CalcRescaleTarget(int bw, int bh, int percent, float factor, int width, int height, float* tw, float* th)
{
    float f = std::sqrt(float(percent) * 0.01f);
    if (factor > 0.0f)
        f *= factor;
    const int64_t l = int64_t(f * 100.0f);
    float w = float(std::max<int64_t>(1, l * bw / 100));
    float h = float(std::max<int64_t>(1, l * bh / 100));
    if (w < 500.25f || h < 500.25f) {
        const float s = std::min(w / 500.25f, h / 500.25f);
        w /= s;
        h /= s;
    }
    while (double(w) * double(h) / 1000000.0 > 715.827881) {
        w *= 0.995f;
        h *= 0.995f;
    }
    if (width > 0 && height > 0) {
        w = float(width);
        h = float(height);
    }
    *tw = w;
    *th = h;
}

FIBITMAP* CExposureSeries::RescaleLoadedBitmap(FIBITMAP* bitmap, float factor, int width, int height)
{
    if (!bitmap)
        return nullptr;
    const int percent = ExposureServices::FilterPluginMode() ? 100 : ExposureServices::RawScalingPercent();
    const int bw = int(FreeImage_GetWidth(bitmap)), bh = int(FreeImage_GetHeight(bitmap));
    float tw = 0.0f, th = 0.0f;
    CalcRescaleTarget(bw, bh, percent, factor, width, height, &tw, &th);
    if (std::fabs(float(bw) - tw) < 1.0f && std::fabs(float(bh) - th) < 1.0f)
        return bitmap;

    const double stamp = MP_GetTimestamp();
    std::printf("ReScaling Image: %d,%d -> %d,%d\n", bw, bh, int(tw), int(th));
    std::fflush(stdout);
    FIBITMAP* scaled = FreeImage_Rescale(bitmap, int(tw), int(th),
                                         RescaleFilter(ExposureServices::RawScalingMethod()));
    if (scaled) {
        Log("Clone Metadata");
        FreeImage_CloneMetadata(scaled, bitmap);
        Log("Unload Source Image");
        FreeImage_Unload(bitmap);
    }
    std::printf("ReScaling finsihed - %11.4f ms\n", MP_GetElapsedMs(stamp));
    std::fflush(stdout);
    return scaled ? scaled : bitmap;
}

bool CaseInsensitiveLessThan(const QString& a, const QString& b)
{
    return a.toLower() < b.toLower();
}

// ---- Border measurement ----------------------------------------------------------------

namespace {

// Mean detail of growing bands from one side: bands of 1, 2, ... percent of
// the side's extent; stops when a band reaches c, grows by a factor of r or
// more over the previous band, or at the limit. mean(n) is the mean detail
// of the band of n lines.
template <typename Mean>
int GrowBand(int limit, int extent, float c, float r, Mean mean)
{
    int t = 1;
    float e = -1.0f, f = -1.0f;
    while (e < c && t < limit) {
        if (!(r > e / f))
            break;
        const int n = std::max(1, int(int64_t(t) * extent / 100));
        const float next = mean(n);
        ++t;
        f = e;
        e = next;
    }
    return t;
}

}  // namespace

void CalcBorderMeasureSize(int w, int h, int* rw, int* rh)
{
    float fw = float(w), fh = float(h);
    for (int steps = 0; fw * fh > 1000000.0f && steps < 1000; ++steps) {
        fw *= 0.99f;
        fh *= 0.99f;
    }
    *rw = std::max(1, int(fw));
    *rh = std::max(1, int(fh));
}

float BorderDetailMultiplier(float meanLuminance)
{
    if (meanLuminance < 0.25f)
        return (0.25f - meanLuminance) * 4.0f + 1.0f;
    if (meanLuminance > 0.75f)
        return (meanLuminance - 0.75f) * 4.0f + 1.0f;
    return 1.0f;
}

void CExposureSeries::MeasureBorders(float x, int w, int h, const uint16_t* image, int leftLimit,
                                     int rightLimit, int topLimit, int bottomLimit, int* left, int* right,
                                     int* top, int* bottom)
{
    int t = 0, b = 0, l = 0, r = 0;
    int rw = 1, rh = 1;
    CalcBorderMeasureSize(w, h, &rw, &rh);
    const size_t pixels = size_t(rw) * size_t(rh);
    uint16_t* copy = image && w > 0 && h > 0 ? MP_GetBuffer(uint64_t(pixels) * 6) : nullptr;
    float* map = copy ? static_cast<float*>(std::calloc(pixels, sizeof(float))) : nullptr;
    if (map) {
        MP_MT_ResampleRegion(float(rw), float(rh), float(rw), float(w), float(h), 0.0f, 0.0f, float(w), float(h),
                             image, copy);
        const float lum = MP_CalcMeanLuminance(float(rw), float(rh), copy);
        const float mul = BorderDetailMultiplier(lum);
        std::printf("AvgLum: %f - Mul: %f\n", double(lum), double(mul));

        auto sum3 = [&](int px, int py) {
            const uint16_t* p = copy + (size_t(py) * rw + px) * 3;
            return int(p[0]) + int(p[1]) + int(p[2]);
        };
        const float scale = mul * 0.33333f * (1.0f / 65535.0f);
        for (int y = 1; y < rh - 1; ++y) {
            float rowSum = 0.0f;
            for (int px = 1; px < rw - 1; ++px) {
                const int s = sum3(px, y);
                const float d = scale * float(std::abs(s - sum3(px - 1, y)) + std::abs(s - sum3(px, y + 1)) +
                                              std::abs(s - sum3(px, y - 1)) + std::abs(s - sum3(px + 1, y)));
                map[size_t(y) * rw + px] = d;
                rowSum += d;
            }
            map[size_t(y) * rw] = rowSum;
        }

        const float c = x * 0.0045f, ratio = x * 1.015f;
        // inner rows 1 .. rh - 2 and columns 1 .. rw - 2 only, however large the limits
        const int innerRows = std::max(0, rh - 2), innerCols = std::max(0, rw - 2);
        auto rowsMean = [&](int first, int n) {
            float sum = 0.0f;
            for (int y = first; y < first + n; ++y)
                sum += map[size_t(y) * rw];
            return sum / float(std::max(1, innerCols * n * 4));
        };
        auto colsMean = [&](int first, int n) {
            float sum = 0.0f;
            for (int y = 1; y <= innerRows; ++y)
                for (int px = first; px < first + n; ++px)
                    sum += map[size_t(y) * rw + px];
            return sum / float(std::max(1, innerRows * n * 4));
        };
        t = GrowBand(topLimit, rh, c, ratio, [&](int n) {
            n = std::min(n, innerRows);
            return rowsMean(1, n);
        });
        b = GrowBand(bottomLimit, rh, c, ratio, [&](int n) {
            n = std::min(n, innerRows);
            return rowsMean(rh - 1 - n, n);
        });
        l = GrowBand(leftLimit, rw, c, ratio, [&](int n) {
            n = std::min(n, innerCols);
            return colsMean(1, n);
        });
        r = GrowBand(rightLimit, rw, c, ratio, [&](int n) {
            n = std::min(n, innerCols);
            return colsMean(rw - 1 - n, n);
        });
        std::free(map);
    }
    std::printf("T: %d B: %d L: %d R: %d\n", t, b, l, r);
    std::fflush(stdout);
    if (left)
        *left = l;
    if (right)
        *right = r;
    if (top)
        *top = t;
    if (bottom)
        *bottom = b;
}
