#pragma once
// Worker pool of the series: every worker carries the inputs of one numbered
// job, runs it once on its own QThread and keeps its outputs until the pool is
// destroyed. Run() blocks the calling thread until all workers have finished.

#include "model/buffer_files.h"

#include <QString>
#include <QThread>
#include <QVector>

#include <cstdint>

struct FIBITMAP;
struct MP_Params;
struct SExposureStack;
struct MP_FusionMarks;
class CExposure;
class CHeldExposures;

// Job codes. A code not listed here is not an error: the worker finishes at
// once with m_iResult = 0.
enum EAlignmentJob
{
    eJOB_ALIGN_SHIFT = 1,            // MP_AlignScroll
    eJOB_ALIGN_DETAIL = 2,           // MP_AlignDetail
    eJOB_ALIGN_MICRO = 3,            // MP_AlignMikro
    eJOB_CROP = 4,                   // CExposure::Crop, previews not rebuilt
    eJOB_REBUILD_PREVIEWS = 5,       // full buffers resampled into the previews
    eJOB_BLUR_WEIGHTS = 6,           // MP_calcPixelHDRlinBlurHorVer
    eJOB_FUSE_STRIPE = 7,            // MP_FuseStackRows
    eJOB_NORMALIZE_STRIPE = 8,       // MP_NormalizeWeightRows
    eJOB_BLUR_MANUAL_WEIGHTS = 9,    // de-ghost blur of a manual weight map
    eJOB_DEGHOST = 10,               // MP_CalcDeGhostWeights
    eJOB_MATCH_EXPOSURE = 11,        // MP_MatchExposureLuminance
    eJOB_SMOOTH_BRUSH = 13,          // MP_SmoothWeightBrush
    eJOB_STAMP_BRUSH = 14,           // MP_StampWeightBrush
    eJOB_REBUILD_PREVIEW_WEIGHTS = 15,
    eJOB_SAVE_EXPOSURE = 16,         // image and manual weight side files
    eJOB_LOAD_EXPOSURE = 17,
    eJOB_WRITE_CHUNK = 18,           // WriteBufferFile
    eJOB_REBUILD_PREVIEWS_LOADED = 19,
    eJOB_ROTATE_LEFT = 20,
    eJOB_ROTATE_RIGHT = 21,
    eJOB_MIRROR = 22,
    eJOB_FLIP = 23,
    eJOB_ALIGN_ROTATE = 25,          // MP_AlignRotate
    eJOB_ALIGN_ZOOM = 26,            // MP_AlignZoom
    eJOB_DEPTH_STRIPE = 27,          // MP_CreateDepthMapRows
    eJOB_CROP_REBUILD = 28,          // CExposure::Crop with previews rebuilt
    eJOB_LOAD_BITMAP = 29,           // HDRMainWindow::LoadImageToFiBitmap
    eJOB_ALIGN_FRAME = 31,           // shift, shift, rotation and zoom passes
    eJOB_SAVE_BUFFER = 32,           // SaveBufferFiles
    eJOB_LOAD_BUFFER = 33,           // LoadBufferFiles
    eJOB_SAVE_JPEG = 34,             // SaveRGB48AsJpeg of image A at quality 90
    eJOB_KEEP_HELD = 35              // only the keep of m_pHeld (below)
};

class CAlignmentThread : public QThread
{
public:
    CAlignmentThread();
    ~CAlignmentThread() override;

    int m_iJob = 0;
    int m_iResult = 0;
    CExposure* m_pExposure = nullptr;
    uint16_t* m_pImageA = nullptr;
    uint16_t* m_pImageB = nullptr;
    uint16_t* m_pImageC = nullptr;
    uint16_t* m_pImageD = nullptr;
    uint64_t m_iChunkOffset = 0;      // 64-bit: a buffer can exceed 2 GB
    uint64_t m_iChunkLength = 0;
    int m_iWidth = 0;
    int m_iHeight = 0;
    int m_iValue1 = 0;
    int m_iValue2 = 0;
    float m_fQuality = 0.0f;
    float m_fRadius = 0.0f;
    int m_iCellSize = 0;
    float m_fThreshold = 0.0f;
    float m_fBefore = 0.0f;
    float m_fAfter = 1.0f;
    int m_iX0 = 0;
    int m_iY0 = 0;
    int m_iX1 = 0;
    int m_iY1 = 0;
    uint8_t* m_pReferenceBitmap = nullptr;
    int m_iIndex = -1;
    int m_iGroup = -1;
    MP_Params* m_pParams = nullptr;
    SExposureStack* m_pStack = nullptr;
    // Job 7: where the stripe's curve extremes go; null merges them into the
    // record at once.
    MP_FusionMarks* m_pFusionMarks = nullptr;
    int m_iRowBegin = 0;
    int m_iRowEnd = 0;
    int16_t* m_pWeightMap = nullptr;
    int16_t* m_pWeightMapPreview = nullptr;
    float m_fStrength = 0.5f;
    float m_fGradient = 0.5f;
    float m_fGradientMinimum = 0.0f;
    int m_iGradientFlags = 0;
    float m_fLuminance = 0.5f;
    float m_fTargetLuminance = 0.5f;
    float m_fBrushRadius = 1.0f;
    float m_fBrushX = 0.0f;
    float m_fBrushY = 0.0f;
    QString m_strImagePath;
    QString m_strWeightPath;
    float m_fBrushStrength = 0.0f;
    int m_bFlag = 0;
    uint8_t* m_pBuffer = nullptr;
    int m_iCurve = 0;
    int m_iPass = 0;
    float m_fPreviewLuminance = -1.0f;
    FIBITMAP* m_pBitmap = nullptr;
    QString m_strFilePath;
    int m_iBytesPerPixel = 0;
    // Job 18: the header of the chunk it writes (buffer size, chunk index and
    // count, compression, encoding).
    SBufferFileHeader m_BufferHeader;
    // Side-file jobs (16, 17, 32, 33): why a file could not be written or read.
    QString m_strError;
    // A load's held exposures: m_pExposure's parts m_iKeepParts are kept
    // (CHeldExposures::Keep) before the job runs. When they cannot be, the
    // job does not run and its result is -1 (no memory); an alignment pass
    // under the cancel request gives up without a copy (MP_ALIGN_CANCELLED).
    CHeldExposures* m_pHeld = nullptr;
    unsigned m_iKeepParts = 0;

protected:
    void run() override;

private:
    friend class CAlignmentThreadPool;
    bool m_bRanInline = false;   // run on the pool's thread because no thread could start
    void PresetValidRectangle();
    // The keep of m_pHeld before the job; false (the result set) when the job must not run.
    bool KeepHeld();
    void RebuildPreviews(bool image, bool weights);
    int SaveExposure();
    int LoadExposure();
    uint64_t DataBufferSize() const;   // bytes of jobs 32 and 33
    void RunBrush();
};

class CAlignmentThreadPool
{
public:
    CAlignmentThreadPool();
    ~CAlignmentThreadPool();
    CAlignmentThreadPool(const CAlignmentThreadPool&) = delete;
    CAlignmentThreadPool& operator=(const CAlignmentThreadPool&) = delete;

    // New worker for the job code, appended to the list; nothing is started.
    CAlignmentThread* AddThread(int job);
    // Starts the workers that have not run yet, in waves of at most
    // m_iMaxParallel, and returns when every worker has finished.
    void Run();

    int m_iMaxParallel;
    QVector<CAlignmentThread*> m_vThreads;
};

// Row stripes of the stack jobs (7, 8 and 27): stripe k (1-based) of count
// ends at min(height, k * height / count), in integer arithmetic, and begins
// where stripe k - 1 ends; stripe count ends at height. Jobs 8 and 27 use 64
// stripes; job 7 runs two halves of 64 stripes of 128, the second half after
// the first has finished.
int MergeStripeEnd(int k, int count, int height);
// Adds one worker of the job per non-empty stripe first .. last of count over
// height rows, with m_pStack, m_iRowBegin, m_iRowEnd and m_bFlag filled;
// returns how many were added.
int AddMergeStripes(CAlignmentThreadPool& pool, int job, SExposureStack* stack, int height,
                    int count, int first, int last, int flag);
