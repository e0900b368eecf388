#include "model/alignment_thread.h"

#include "model/exposure.h"

#include "engine/imaging/mp_blur.h"
#include "engine/imaging/mp_resample.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_kernels.h"

// ---- CAlignmentThread ---------------------------------------------------------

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
    if (image)
        MP_ResampleRegion(pw, ph, pw, w, h, 0.0f, 0.0f, w, h, e->m_pImage, e->m_pPreview);
    if (weights)
        MP_ResampleRegionCentered(pw, ph, pw, w, h, 0.0f, 0.0f, w, h, e->m_pManualWeight,
                                  e->m_pManualWeightPreview);
}

// Routines of areas that are not built yet report MP_NOTBUILT (logged once per
// routine name) and leave their outputs as they are.
void CAlignmentThread::run()
{
    switch (m_iJob) {
    case eJOB_ALIGN_SHIFT:
        PresetValidRectangle();
        m_iResult = MP_DriverNotBuilt("MP_AlignScroll");
        break;
    case eJOB_ALIGN_DETAIL:
        m_iResult = MP_DriverNotBuilt("MP_AlignDetail");
        break;
    case eJOB_ALIGN_MICRO:
        m_iResult = MP_DriverNotBuilt("MP_AlignMikro");
        break;
    case eJOB_ALIGN_ROTATE:
        PresetValidRectangle();
        m_iResult = MP_DriverNotBuilt("MP_AlignRotate");
        break;
    case eJOB_ALIGN_ZOOM:
        PresetValidRectangle();
        m_iResult = MP_DriverNotBuilt("MP_AlignZoom");
        break;
    case eJOB_ALIGN_FRAME:
        PresetValidRectangle();
        m_iResult = MP_DriverNotBuilt("MP_AlignScroll");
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
            m_iResult = MP_BlurShortBufferWrap(m_iWidth, m_iHeight, m_pWeightMap, m_pWeightMap, 2,
                                               2, m_pParams);
        else
            m_iResult = MP_DriverNotBuilt("MP_BlurGrey16HorVer");
        break;
    case eJOB_FUSE_STRIPE:
        m_iResult = MP_DriverNotBuilt("MP_FuseStackRows");
        break;
    case eJOB_NORMALIZE_STRIPE:
        m_iResult = MP_DriverNotBuilt("MP_NormalizeWeightRows");
        break;
    case eJOB_DEPTH_STRIPE:
        m_iResult = MP_DriverNotBuilt("MP_CreateDepthMapRows");
        break;
    case eJOB_DEGHOST:
        m_iResult = MP_DriverNotBuilt("MP_CalcDeGhostWeights");
        break;
    case eJOB_MATCH_EXPOSURE:
        m_iResult = MP_DriverNotBuilt("MP_MatchExposureLuminance");
        break;
    case eJOB_SMOOTH_BRUSH:
        m_iResult = MP_DriverNotBuilt("MP_SmoothWeightBrush");
        break;
    case eJOB_STAMP_BRUSH:
        m_iResult = MP_DriverNotBuilt("MP_StampWeightBrush");
        break;
    case eJOB_SAVE_EXPOSURE:
    case eJOB_SAVE_BUFFER:
        m_iResult |= MP_DriverNotBuilt("SaveBufferFiles");
        break;
    case eJOB_WRITE_CHUNK:
        m_iResult |= MP_DriverNotBuilt("WriteBufferFile");
        break;
    case eJOB_LOAD_EXPOSURE:
    case eJOB_LOAD_BUFFER:
        m_iResult = MP_DriverNotBuilt("LoadBufferFiles");
        break;
    case eJOB_LOAD_BITMAP:
        m_pBitmap = nullptr;
        m_fPreviewLuminance = -1.0f;
        m_iResult = MP_DriverNotBuilt("HDRMainWindow::LoadImageToFiBitmap");
        break;
    default:
        break;
    }
}

// ---- CAlignmentThreadPool -----------------------------------------------------

CAlignmentThreadPool::CAlignmentThreadPool()
    : m_iMaxParallel(MP_GetMultithreadCompression() ? 64 : 1)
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
        for (CAlignmentThread* t : m_vThreads)
            if (t->isRunning())
                t->wait();
    }
}
