// Crop, rotation, mirror and flip of an exposure: the full and preview RGB48
// images and the full and preview manual weight maps change in place.

#include "model/exposure.h"

#include "engine/imaging/mp_resample.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

void CalcPreviewSize(int width, int height, int* pw, int* ph)
{
    float fw = 0.0f, fh = 0.0f;
    MP_CalcPreviewSize(float(width), float(height), MP_GetPreviewMegapixels(), &fw, &fh, nullptr);
    *pw = int(fw);
    *ph = int(fh);
}

// Frees the three preview buffers and allocates them for pw x ph pixels; on
// failure all three are null.
bool ReallocatePreviews(uint16_t*& preview, uint16_t*& weight, int16_t*& manual, int pw, int ph)
{
    std::free(preview);
    std::free(weight);
    std::free(manual);
    const size_t n = MP_PixelCount(pw, ph);
    preview = static_cast<uint16_t*>(std::malloc(n * 6));
    weight = static_cast<uint16_t*>(std::malloc(n * 2));
    manual = static_cast<int16_t*>(std::malloc(n * 2));
    if (n && preview && weight && manual)
        return true;
    std::free(preview);
    std::free(weight);
    std::free(manual);
    preview = nullptr;
    weight = nullptr;
    manual = nullptr;
    ReportExposureOutOfMemory();
    return false;
}

// Quarter turn of one buffer: src (w x h, c values per pixel) into dst (h x w),
// in bands of destination rows.
struct SRotateJob
{
    const uint16_t* src;
    uint16_t* dst;
    int width;    // source width = destination height
    int height;   // source height = destination width
    int channels;
    bool left;
};

void RotateTask(TaskFuncParams t)
{
    const SRotateJob& job = *static_cast<const SRotateJob*>(t.job);
    const int w = job.width, h = job.height, c = job.channels;
    for (int ny = t.y0; ny < t.y1; ++ny) {
        uint16_t* out = job.dst + size_t(ny) * size_t(h) * size_t(c);
        // left:  new(x = j, y = w - 1 - i) = old(i, j)
        // right: new(x = h - 1 - j, y = i) = old(i, j)
        const int i = job.left ? w - 1 - ny : ny;
        for (int nx = 0; nx < h; ++nx) {
            const int j = job.left ? nx : h - 1 - nx;
            const uint16_t* in = job.src + (size_t(j) * size_t(w) + size_t(i)) * size_t(c);
            for (int k = 0; k < c; ++k)
                out[k] = in[k];
            out += c;
        }
    }
}

void RotateBuffer(void* buffer, int width, int height, int channels, bool left, void* scratch)
{
    if (!buffer || width <= 0 || height <= 0)
        return;
    std::memcpy(scratch, buffer, MP_PixelCount(width, height) * size_t(channels) * 2);
    SRotateJob job{static_cast<const uint16_t*>(scratch), static_cast<uint16_t*>(buffer), width,
                   height, channels, left};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(RotateTask, &tmpl, width);
}

void MirrorMap(int16_t* map, int width, int height)
{
    if (!map || width <= 0 || height <= 0)
        return;
    for (int y = 0; y < height; ++y) {
        int16_t* row = map + size_t(y) * size_t(width);
        std::reverse(row, row + width);
    }
}

void FlipMap(int16_t* map, int width, int height)
{
    if (!map || width <= 0 || height <= 0)
        return;
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(map + size_t(y) * size_t(width), map + size_t(y + 1) * size_t(width),
                         map + size_t(height - 1 - y) * size_t(width));
}

}  // namespace

void CExposure::Crop(int x0, int y0, int x1, int y1, bool rebuildPreviews)
{
    // Rectangles reaching outside the image are cut to it.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, m_iWidth);
    y1 = std::min(y1, m_iHeight);
    if (x1 <= x0 || y1 <= y0)
        return;
    const int W = x1 - x0, H = y1 - y0;
    const size_t oldW = size_t(m_iWidth);

    // Destination rows never lie after their source rows: the move works in place.
    for (int r = 0; r < H; ++r) {
        const size_t from = size_t(y0 + r) * oldW + size_t(x0);
        const size_t to = size_t(r) * size_t(W);
        if (m_pImage)
            std::memmove(m_pImage + to * 3, m_pImage + from * 3, size_t(W) * 6);
        if (m_pManualWeight)
            std::memmove(m_pManualWeight + to, m_pManualWeight + from, size_t(W) * 2);
    }
    m_iWidth = W;
    m_iHeight = H;

    int pw = 0, ph = 0;
    CalcPreviewSize(W, H, &pw, &ph);
    const bool grows = MP_PixelCount(pw, ph) > MP_PixelCount(m_iPreviewWidth, m_iPreviewHeight);
    m_iPreviewWidth = pw;
    m_iPreviewHeight = ph;
    if (grows &&
        !ReallocatePreviews(m_pPreview, m_pWeightPreview, m_pManualWeightPreview, pw, ph))
        return;

    if (m_pManualWeightPreview)
        std::memset(m_pManualWeightPreview, 0, MP_PixelCount(pw, ph) * 2);
    if (rebuildPreviews) {
        MP_ResampleRegion(float(pw), float(ph), float(pw), float(W), float(H), 0.0f, 0.0f,
                          float(W), float(H), m_pImage, m_pPreview);
        MP_ResampleRegionCentered(float(pw), float(ph), float(pw), float(W), float(H), 0.0f, 0.0f,
                                  float(W), float(H), m_pManualWeight, m_pManualWeightPreview);
    }
}

void CExposure::RotateLeft()
{
    if (MP_GetCalcAbort())
        return;
    const size_t pixels = std::max(MP_PixelCount(m_iWidth, m_iHeight),
                                   MP_PixelCount(m_iPreviewWidth, m_iPreviewHeight));
    void* scratch = std::malloc(std::max<size_t>(pixels * 6, 1));
    if (!scratch)
        return;
    RotateBuffer(m_pImage, m_iWidth, m_iHeight, 3, true, scratch);
    RotateBuffer(m_pManualWeight, m_iWidth, m_iHeight, 1, true, scratch);
    RotateBuffer(m_pPreview, m_iPreviewWidth, m_iPreviewHeight, 3, true, scratch);
    RotateBuffer(m_pManualWeightPreview, m_iPreviewWidth, m_iPreviewHeight, 1, true, scratch);
    std::swap(m_iWidth, m_iHeight);
    std::swap(m_iPreviewWidth, m_iPreviewHeight);
    std::free(scratch);
}

void CExposure::RotateRight()
{
    if (MP_GetCalcAbort())
        return;
    const size_t pixels = std::max(MP_PixelCount(m_iWidth, m_iHeight),
                                   MP_PixelCount(m_iPreviewWidth, m_iPreviewHeight));
    void* scratch = std::malloc(std::max<size_t>(pixels * 6, 1));
    if (!scratch)
        return;
    RotateBuffer(m_pImage, m_iWidth, m_iHeight, 3, false, scratch);
    RotateBuffer(m_pManualWeight, m_iWidth, m_iHeight, 1, false, scratch);
    RotateBuffer(m_pPreview, m_iPreviewWidth, m_iPreviewHeight, 3, false, scratch);
    RotateBuffer(m_pManualWeightPreview, m_iPreviewWidth, m_iPreviewHeight, 1, false, scratch);
    std::swap(m_iWidth, m_iHeight);
    std::swap(m_iPreviewWidth, m_iPreviewHeight);
    std::free(scratch);
}

void CExposure::Mirror()
{
    // The engine queues no band task while the abort flag is set; leave all
    // four buffers alone rather than only the maps.
    if (MP_GetCalcAbort())
        return;
    MP_MT_MirrorHorizontalRGB48(m_pImage, m_iWidth, m_iHeight);
    MirrorMap(m_pManualWeight, m_iWidth, m_iHeight);
    MP_MT_MirrorHorizontalRGB48(m_pPreview, m_iPreviewWidth, m_iPreviewHeight);
    MirrorMap(m_pManualWeightPreview, m_iPreviewWidth, m_iPreviewHeight);
}

void CExposure::Flip()
{
    // The engine queues no band task while the abort flag is set; leave all
    // four buffers alone rather than only the maps.
    if (MP_GetCalcAbort())
        return;
    MP_MT_FlipVerticalRGB48(m_pImage, m_iWidth, m_iHeight);
    FlipMap(m_pManualWeight, m_iWidth, m_iHeight);
    MP_MT_FlipVerticalRGB48(m_pPreview, m_iPreviewWidth, m_iPreviewHeight);
    FlipMap(m_pManualWeightPreview, m_iPreviewWidth, m_iPreviewHeight);
}

void CExposure::ResetPreviewBuffers()
{
    int pw = 0, ph = 0;
    CalcPreviewSize(m_iWidth, m_iHeight, &pw, &ph);
    m_iPreviewWidth = pw;
    m_iPreviewHeight = ph;
    if (ReallocatePreviews(m_pPreview, m_pWeightPreview, m_pManualWeightPreview, pw, ph))
        std::memset(m_pManualWeightPreview, 0, MP_PixelCount(pw, ph) * 2);
}
