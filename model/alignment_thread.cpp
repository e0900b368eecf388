#include "model/alignment_thread.h"
#include "model/threadsafe_pixmap.h"

#include "model/buffer_files.h"
#include "engine/runtime/mp_memory.h"
#include "model/exposure.h"
#include "model/held_exposures.h"
#include "model/image_files.h"

#include "engine/align/mp_align.h"
#include "engine/fusion/mp_deghost.h"
#include "engine/fusion/mp_exposure_match.h"
#include "engine/fusion/mp_stack_merge.h"
#include "engine/fusion/mp_weight_brush.h"
#include "engine/imaging/mp_blur.h"
#include "engine/imaging/mp_resample.h"
#include "engine/imaging/mp_storage.h"
#include "engine/runtime/mp_settings.h"
#include "engine/operators/mp_kernels.h"
#include "engine/runtime/mp_tsan.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

// ---- Alignment passes ----------------------------------------------------------

namespace {

// Lists 1.. are shared by the whole process and are not safe for two callers
// at once: workers that were handed the same group take turns.
std::mutex g_groupLocks[MP_MAX_GROUPS];

std::unique_lock<std::mutex> LockGroup(int group)
{
    if (group > 0 && group < MP_MAX_GROUPS)
        return std::unique_lock<std::mutex>(g_groupLocks[group]);
    return std::unique_lock<std::mutex>();
}

struct SRect
{
    int x0, y0, x1, y1;
};

int AlignShift(CAlignmentThread& t, int group, SRect& r)
{
    return MP_AlignScroll(group, t.m_pBuffer, t.m_pImageA, t.m_pImageB, t.m_iWidth, t.m_iHeight, t.m_fQuality,
                          t.m_fRadius, &t.m_fBefore, &t.m_fAfter, &r.x0, &r.y0, &r.x1, &r.y1,
                          t.m_pReferenceBitmap);
}

int AlignRotate(CAlignmentThread& t, int group, SRect& r)
{
    return MP_AlignRotate(t.m_iPass, group, t.m_pBuffer, t.m_pImageA, t.m_pImageB, t.m_iWidth, t.m_iHeight,
                          t.m_iCurve, t.m_fQuality, 0.1f, t.m_fThreshold, &t.m_fBefore, &t.m_fAfter, &r.x0, &r.y0,
                          &r.x1, &r.y1, t.m_pReferenceBitmap);
}

int AlignZoom(CAlignmentThread& t, int group, SRect& r)
{
    return MP_AlignZoom(t.m_iPass, group, t.m_pBuffer, t.m_pImageA, t.m_pImageB, t.m_iWidth, t.m_iHeight,
                        t.m_iCurve, t.m_fQuality, 0.1f, t.m_fThreshold, &t.m_fBefore, &t.m_fAfter, &r.x0, &r.y0,
                        &r.x1, &r.y1, t.m_pReferenceBitmap);
}

// Shift, shift again unless the first found nothing better, rotation, zoom;
// the job's result is the zoom pass's. A pass that fails (no memory, missing
// buffers, too little structure) leaves the image untouched and checks its
// own inputs, so the later passes still run safely. Every accepted pass moves
// edge pixels in from outside: the margins of the accepted passes add up.
int AlignFrame(CAlignmentThread& t, int group)
{
    const int w = t.m_iWidth, h = t.m_iHeight;
    int left = 0, top = 0, right = 0, bottom = 0;
    auto run = [&](int (*pass)(CAlignmentThread&, int, SRect&)) {
        SRect r{0, 0, w, h};
        const int result = pass(t, group, r);
        if (result == MP_ALIGN_OK) {
            left += std::max(0, r.x0);
            top += std::max(0, r.y0);
            right += std::max(0, w - r.x1);
            bottom += std::max(0, h - r.y1);
        }
        return result;
    };
    if (run(AlignShift) != MP_ALIGN_NOIMPROVEMENT)
        run(AlignShift);
    run(AlignRotate);
    const int result = run(AlignZoom);

    t.m_iX0 = std::min(left, w);
    t.m_iY0 = std::min(top, h);
    t.m_iX1 = std::max(t.m_iX0, w - right);
    t.m_iY1 = std::max(t.m_iY0, h - bottom);
    return result;
}

// Group lock held, every pass with the worker's own fields.
int RunAlignmentJob(CAlignmentThread& t)
{
    const int group = t.m_iGroup;
    const std::unique_lock<std::mutex> lock = LockGroup(group);
    SRect r{t.m_iX0, t.m_iY0, t.m_iX1, t.m_iY1};
    int result = 0;
    switch (t.m_iJob) {
    case eJOB_ALIGN_SHIFT:
        result = AlignShift(t, group, r);
        break;
    case eJOB_ALIGN_ROTATE:
        result = AlignRotate(t, group, r);
        break;
    case eJOB_ALIGN_ZOOM:
        result = AlignZoom(t, group, r);
        break;
    case eJOB_ALIGN_FRAME:
        return AlignFrame(t, group);
    case eJOB_ALIGN_DETAIL:
        return MP_AlignDetail(group, t.m_pBuffer, t.m_pImageA, t.m_pImageB, t.m_iWidth, t.m_iHeight, t.m_iCurve,
                              t.m_fQuality, t.m_fRadius, t.m_iCellSize, t.m_fThreshold, &t.m_fBefore,
                              &t.m_fAfter, t.m_pReferenceBitmap);
    case eJOB_ALIGN_MICRO:
        return MP_AlignMikro(group, t.m_pBuffer, t.m_pImageA, t.m_pImageB, t.m_iWidth, t.m_iHeight, t.m_iCurve,
                             &t.m_fBefore, &t.m_fAfter, t.m_pReferenceBitmap);
    default:
        return 0;
    }
    t.m_iX0 = r.x0;
    t.m_iY0 = r.y0;
    t.m_iX1 = r.x1;
    t.m_iY1 = r.y1;
    return result;
}

} // namespace

// ---- CAlignmentThread ---------------------------------------------------------

namespace {

QString WriteErrorText(const QString& path)
{
    return QCoreApplication::translate("BufferFiles", "Eine Datei konnte nicht geschrieben werden") +
           QStringLiteral(": ") + path;
}

}  // namespace


CAlignmentThread::CAlignmentThread() = default;

CAlignmentThread::~CAlignmentThread() = default;

void CAlignmentThread::PresetValidRectangle()
{
    m_iX0 = 0;
    m_iY0 = 0;
    m_iX1 = m_iWidth;
    m_iY1 = m_iHeight;
}

void CAlignmentThread::RebuildPreviews(bool image, bool weights)
{
    CExposure* e = m_pExposure;
    if (!e || e->m_iWidth <= 0 || e->m_iHeight <= 0 || e->m_iPreviewWidth <= 0 ||
        e->m_iPreviewHeight <= 0)
        return;
    const float w = float(e->m_iWidth), h = float(e->m_iHeight);
    const float pw = float(e->m_iPreviewWidth), ph = float(e->m_iPreviewHeight);
    // in bands: a pool of one job per exposure leaves cores idle otherwise
    if (image)
        MP_MT_ResampleRegion(pw, ph, pw, w, h, 0.0f, 0.0f, w, h, e->m_pImage, e->m_pPreview);
    if (weights)
        MP_MT_ResampleRegionCentered(pw, ph, pw, w, h, 0.0f, 0.0f, w, h, e->m_pManualWeight,
                                     e->m_pManualWeightPreview);
}

// Jobs 13 and 14 on the full-size map; panorama sources repeat the brush one
// map width to the left and right so that it continues across the edge.
void CAlignmentThread::RunBrush()
{
    const bool panorama = MP_GetPanoramaSource() == 1;
    const float offsets[3] = {0.0f, -float(m_iWidth), float(m_iWidth)};
    for (int i = 0; i < (panorama ? 3 : 1); ++i) {
        const float x = m_fBrushX + offsets[i];
        if (m_iJob == eJOB_SMOOTH_BRUSH)
            MP_SmoothWeightBrush(m_iWidth, m_iHeight, x, m_fBrushY, m_pWeightMap, m_fBrushRadius);
        else
            MP_StampWeightBrush(m_iWidth, m_iHeight, x, m_fBrushY, m_pWeightMap, m_fBrushRadius,
                                m_fBrushStrength);
    }
}

bool CAlignmentThread::KeepHeld()
{
    const bool pass = m_iJob == eJOB_ALIGN_SHIFT || m_iJob == eJOB_ALIGN_ROTATE || m_iJob == eJOB_ALIGN_ZOOM ||
                      m_iJob == eJOB_ALIGN_FRAME || m_iJob == eJOB_ALIGN_DETAIL || m_iJob == eJOB_ALIGN_MICRO;
    // The pass would give up at once, the image untouched.
    if (pass && MP_GetCancelRequest() != 0) {
        m_iResult = MP_ALIGN_CANCELLED;
        return false;
    }
    if (m_pHeld->Keep(m_pExposure, m_iKeepParts))
        return true;
    m_iResult = MP_ALIGN_NOMEMORY;
    return false;
}

void CAlignmentThread::run()
{
    // the job's results, for the pool's wait (thread-sanitizer builds)
    struct SReleaseAtEnd
    {
        const CAlignmentThread* t;
        ~SReleaseAtEnd() { MP_TSAN_RELEASE(t); }
    } releaseAtEnd{this};
    (void)releaseAtEnd;
    if (m_pHeld && m_iKeepParts != 0 && !KeepHeld())
        return;
    switch (m_iJob) {
    case eJOB_ALIGN_SHIFT:
    case eJOB_ALIGN_ROTATE:
    case eJOB_ALIGN_ZOOM:
    case eJOB_ALIGN_FRAME:
        PresetValidRectangle();
        m_iResult = RunAlignmentJob(*this);
        break;
    case eJOB_ALIGN_DETAIL:
    case eJOB_ALIGN_MICRO:
        m_iResult = RunAlignmentJob(*this);
        break;

    case eJOB_CROP:
    case eJOB_CROP_REBUILD:
        if (m_pExposure)
            m_pExposure->Crop(m_iX0, m_iY0, m_iX1, m_iY1, m_iJob == eJOB_CROP_REBUILD);
        break;
    case eJOB_REBUILD_PREVIEWS:
    case eJOB_REBUILD_PREVIEWS_LOADED:
        RebuildPreviews(true, true);
        break;
    case eJOB_REBUILD_PREVIEW_WEIGHTS:
        RebuildPreviews(false, true);
        break;
    case eJOB_ROTATE_LEFT:
        if (m_pExposure)
            m_pExposure->RotateLeft();
        break;
    case eJOB_ROTATE_RIGHT:
        if (m_pExposure)
            m_pExposure->RotateRight();
        break;
    case eJOB_MIRROR:
        if (m_pExposure)
            m_pExposure->Mirror();
        break;
    case eJOB_FLIP:
        if (m_pExposure)
            m_pExposure->Flip();
        break;

    case eJOB_BLUR_WEIGHTS:
        m_iResult = MP_calcPixelHDRlinBlurHorVer(m_iWidth, m_iHeight, m_pImageA, m_pImageB, 2, 2,
                                                 m_pParams);
        break;
    case eJOB_BLUR_MANUAL_WEIGHTS:
        if (MP_GetPanoramaSource() == 1)
            m_iResult = MP_BlurGrey16Wrap(m_iWidth, m_iHeight, m_pWeightMap, m_pWeightMap, 2, 2,
                                          m_pParams);
        else
            m_iResult = MP_BlurGrey16HorVer(m_iWidth, m_iHeight, m_pWeightMap, m_pWeightMap, 2, 2,
                                            m_pParams);
        break;
    // Merge stripes: every worker owns rows m_iRowBegin .. m_iRowEnd - 1 of the
    // shared stack record. The record's fusion statistics are shared by all
    // fusion stripes of a pass: the caller resets them (MP_ResetFusionStatistics)
    // before adding the first stripe of each pass. A stack without a result
    // buffer or without a complete slot gets the engine's code, nothing written.
    case eJOB_FUSE_STRIPE:
        m_iResult = m_pFusionMarks ? MP_FuseStackRowsMarked(m_pStack, m_iRowBegin, m_iRowEnd, m_pFusionMarks)
                                   : MP_FuseStackRows(m_pStack, m_iRowBegin, m_iRowEnd);
        break;
    case eJOB_NORMALIZE_STRIPE:
        m_iResult = MP_NormalizeWeightRows(m_pStack, m_iRowBegin, m_iRowEnd, m_bFlag);
        break;
    case eJOB_DEPTH_STRIPE:
        m_iResult = MP_CreateDepthMapRows(m_pStack, m_iRowBegin, m_iRowEnd, m_bFlag);
        break;
    case eJOB_DEGHOST:
        m_iResult = MP_CalcDeGhostWeights(m_iValue1, m_iValue2, m_iWidth, m_iHeight, m_pImageB,
                                          m_pReferenceBitmap, m_pWeightMapPreview, m_pWeightMap,
                                          m_fStrength, m_fGradient, m_fGradientMinimum,
                                          m_iGradientFlags);
        break;
    // The full image is m_pImageA; the preview is m_pImageC (m_pImageD names
    // the same buffer for callers that fill it instead).
    case eJOB_MATCH_EXPOSURE:
        m_iResult = MP_MatchExposureLuminance(m_iWidth, m_iHeight, m_iValue1, m_iValue2,
                                              m_fLuminance, m_fTargetLuminance,
                                              m_pImageA ? m_pImageA : m_pImageB,
                                              m_pImageC ? m_pImageC : m_pImageD);
        break;
    case eJOB_SMOOTH_BRUSH:
    case eJOB_STAMP_BRUSH:
        RunBrush();
        break;
    case eJOB_SAVE_EXPOSURE:
        m_iResult |= SaveExposure();
        break;
    case eJOB_LOAD_EXPOSURE:
        m_iResult = LoadExposure();
        break;
    case eJOB_WRITE_CHUNK:
        m_iResult |= WriteBufferFile(m_pBuffer, m_iChunkOffset, m_iChunkLength, m_strFilePath, m_BufferHeader);
        break;
    case eJOB_SAVE_BUFFER:
        m_iResult |= SaveBufferFiles(m_pBuffer, DataBufferSize(), m_strFilePath);
        if (m_iResult)
            m_strError = WriteErrorText(m_strFilePath);
        break;
    case eJOB_LOAD_BUFFER:
        m_iResult = LoadBufferFiles(m_pBuffer, DataBufferSize(), m_strFilePath, nullptr, &m_strError);
        break;
    case eJOB_SAVE_JPEG:
        SaveRGB48AsJpeg(m_strFilePath, m_pImageA, 90, m_iWidth, m_iHeight);
        break;
    case eJOB_LOAD_BITMAP: {
        const QString path = m_strFilePath;
        m_fPreviewLuminance = -1.0f;
        m_pBitmap = LoadImageToFiBitmap(path, &m_fPreviewLuminance);
        break;
    }
    default:
        break;
    }
}

// ---- Side files -------------------------------------------------------------------

uint64_t CAlignmentThread::DataBufferSize() const
{
    if (m_iBytesPerPixel <= 0 || m_iWidth <= 0 || m_iHeight <= 0)
        return 0;
    return uint64_t(m_iBytesPerPixel) * uint64_t(m_iHeight) * uint64_t(m_iWidth);
}

// The image is encoded into a copy: the live image stays as it is. Without
// memory for the copy (or the transform) it is written untransformed, which
// the header records; so is it while the storage transform is off.
int CAlignmentThread::SaveExposure()
{
    CExposure* e = m_pExposure;
    if (!e || e->m_iWidth <= 0 || e->m_iHeight <= 0)
        return 1;
    const uint64_t pixels = uint64_t(e->m_iWidth) * uint64_t(e->m_iHeight);
    int result = 0;
    // The reason names the first side file that could not be written.
    QString failed;
    if (!e->m_bSynthetic) {
        if (!e->m_pImage) {
            result |= 1;
            failed = m_strImagePath;
        } else {
            const uint8_t* data = reinterpret_cast<const uint8_t*>(e->m_pImage);
            uint16_t* copy = nullptr;
            int encoding = 0;
            if (MP_GetBufferCompression() && ExposureStorageTransform()) {
                copy = static_cast<uint16_t*>(MP_AllocLarge(pixels * 6));
                if (copy) {
                    if (MP_EncodeBufferForStorageTo(e->m_pImage, copy, e->m_iWidth, e->m_iHeight,
                                                    MP_STORAGE_MODE_DCT) == MP_SUCCESS) {
                        data = reinterpret_cast<const uint8_t*>(copy);
                        encoding = MP_STORAGE_MODE_DCT;
                    }
                }
            }
            if (SaveBufferFiles(data, pixels * 6, m_strImagePath, encoding) != 0) {
                result |= 1;
                failed = m_strImagePath;
            }
            std::free(copy);
        }
    }
    const int weight =
        e->m_pManualWeight
            ? SaveBufferFiles(reinterpret_cast<const uint8_t*>(e->m_pManualWeight), pixels * 2, m_strWeightPath)
            : 1;
    if (weight != 0 && failed.isEmpty())
        failed = m_strWeightPath;
    result |= weight;
    if (result)
        m_strError = WriteErrorText(failed);
    return result;
}

int CAlignmentThread::LoadExposure()
{
    CExposure* e = m_pExposure;
    if (!e || e->m_iWidth <= 0 || e->m_iHeight <= 0)
        return 1;
    const uint64_t pixels = uint64_t(e->m_iWidth) * uint64_t(e->m_iHeight);
    if (!e->m_bSynthetic && LoadImageBufferFiles(e->m_pImage, e->m_iWidth, e->m_iHeight, m_strImagePath, &m_strError))
        return 1;
    return LoadBufferFiles(reinterpret_cast<uint8_t*>(e->m_pManualWeight), pixels * 2, m_strWeightPath, nullptr,
                           &m_strError);
}

// ---- CAlignmentThreadPool -----------------------------------------------------

// The multithread-compression flag selects only the side files' chunk mode:
// the pool keeps its size whatever it says.
CAlignmentThreadPool::CAlignmentThreadPool()
    : m_iMaxParallel(64)
{
}

CAlignmentThreadPool::~CAlignmentThreadPool()
{
    for (CAlignmentThread*& t : m_vThreads) {
        delete t;
        t = nullptr;
    }
    m_vThreads.clear();
    m_vThreads.squeeze();
}

CAlignmentThread* CAlignmentThreadPool::AddThread(int job)
{
    CAlignmentThread* t = new CAlignmentThread;
    t->m_iJob = job;
    m_vThreads.append(t);
    return t;
}

void CAlignmentThreadPool::Run()
{
    if (m_vThreads.isEmpty())
        return;
    const int maxParallel = m_iMaxParallel < 1 ? 1 : m_iMaxParallel;
    for (;;) {
        bool allFinished = true;
        for (CAlignmentThread* t : m_vThreads)
            if (!t->isFinished() && !t->m_bRanInline) {
                allFinished = false;
                break;
            }
        if (allFinished)
            return;

        int started = 0;
        for (CAlignmentThread* t : m_vThreads) {
            if (t->isRunning() || t->isFinished())
                continue;
            if (t->m_bRanInline)
                continue;
            t->start();
            if (!t->isRunning() && !t->isFinished()) {
                // The system refused a new thread: run the job here instead of
                // waiting for a worker that never starts.
                qWarning("CAlignmentThreadPool::Run() -> job %d runs on the calling thread",
                         t->m_iJob);
                t->m_bRanInline = true;
                t->run();
            }
            if (++started >= maxParallel)
                break;
        }
        // a job may ask the waiting GUI thread for a pixmap
        for (CAlignmentThread* t : m_vThreads) {
            if (t->isRunning())
                WaitServingPixmaps(t);
            MP_TSAN_ACQUIRE(t);
        }
    }
}

// ---- Merge stripes ----------------------------------------------------------------

int MergeStripeEnd(int k, int count, int height)
{
    if (count <= 0 || height <= 0 || k <= 0)
        return 0;
    if (k >= count)
        return height;
    return int(std::min<int64_t>(height, int64_t(k) * height / count));
}

int AddMergeStripes(CAlignmentThreadPool& pool, int job, SExposureStack* stack, int height,
                    int count, int first, int last, int flag)
{
    int added = 0;
    first = std::max(first, 1);
    last = std::min(last, count);
    for (int k = first; k <= last; ++k) {
        const int begin = MergeStripeEnd(k - 1, count, height);
        const int end = MergeStripeEnd(k, count, height);
        if (end <= begin)
            continue;
        CAlignmentThread* t = pool.AddThread(job);
        t->m_pStack = stack;
        t->m_iRowBegin = begin;
        t->m_iRowEnd = end;
        t->m_bFlag = flag;
        ++added;
    }
    return added;
}
