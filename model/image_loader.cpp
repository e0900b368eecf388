/*
 * Checks and decodes image files on worker threads and gathers the results in the order they were
 * added. Each CLoadThread vets its file with ReadableImageFormat, then loads and rotates the
 * bitmap unless it only checks. CImageLoader::Run starts the threads in a sliding window, waits
 * for them oldest first, copies their results out and deletes them. Two helpers estimate how many
 * images exceed the memory and spread the skips over a series. LoadServices holds replaceable
 * callbacks in one shared struct, with a fallback for each while none is installed.
 */
#include "model/image_loader.h"
#include "model/threadsafe_pixmap.h"

#include "model/exposure.h"
#include "model/exposure_services.h"
#include "model/image_decode.h"
#include "model/image_files.h"

#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "engine/runtime/mp_tsan.h"
#include "foundation/file_guard.h"

#include <FreeImage.h>

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

QString LoaderText(const char* text)
{
    // The text is a variable here, so callers mark their literals with QT_TRANSLATE_NOOP for Qt's
    // translation tools to find them.
    return QCoreApplication::translate("CImageLoader", text);
}

}  // namespace

int ReadableImageFormat(const QString& path, QString* error)
{
    // Must precede the signature test, which opens the file; on refusal the guard has the error
    // pointer to fill.
    if (!Helper::CheckReadableFile(path, Helper::ReadLimit::Image, error))
        return -1;
    int format = FreeImageGetFileType(path, 0);
    if (format < 0)
        format = FreeImageGetFIFFromFilename(path);
    // The negative test comes first, so that -1 is never cast to FREE_IMAGE_FORMAT.
    if (format < 0 || !FreeImage_FIFSupportsReading(FREE_IMAGE_FORMAT(format))) {
        if (error)
            *error = FileNameFromPath(path) + QStringLiteral(": ") +
                     QCoreApplication::translate("CLoadThread", "Datei ist kein Bild");
        return -1;
    }
    return format;
}

bool SkipLoadEntry(float* accumulator, float c)
{
    *accumulator += c;
    if (*accumulator >= 1.0f) {
        *accumulator -= 1.0f;
        return true;
    }
    return false;
}

// For n = 4 at 1024 x 1024, P is 1 and the need is 44 + 41.96 + 20 = 105.96 MB. With 50 MB
// available r is about 0.472, so 1.89 images fit: skip is 4 - 1 = 3 and g about 2.11. Truncating
// the images that fit rounds the skips up. When the need fits, both stay 0.
void EstimateLoadMemory(int n, int scaledW, int scaledH, float availableMB, float* needMB, int* skip, float* g)
{
    const double P = double(scaledW) * double(scaledH) / 1048576.0;
    const double need = 11.0 * n * P + 11.0 * n * 0.95367431640625 + 5.0 * std::min(n, 64) * P;
    *needMB = float(need);
    *skip = 0;
    *g = 0.0f;
    if (need > double(availableMB) && need > 0.0) {
        const double r = double(availableMB) / need;
        *skip = n - int(double(n) * r);
        *g = float(double(n) - double(n) * r);
    }
}

// ---- CLoadThread ---------------------------------------------------------------------------

CLoadThread::CLoadThread(const QString& path, bool load) : m_strFilePath(path), m_bLoad(load) {}

// The release sits here rather than in Load, so that it also follows Load's early returns; it
// pairs with the acquire on the same thread object in CImageLoader::Run.
void CLoadThread::run()
{
    Load();
    // the results are read by the thread that waited for this one
    MP_TSAN_RELEASE(this);
}

void CLoadThread::Load()
{
    QString error;
    const int format = ReadableImageFormat(m_strFilePath, &error);
    if (format < 0) {
        ExposureServices::AddProgressText(1, error, 2);
        return;
    }
    // Set before any decoding, so a cancelled or failed load still reports true here with a null
    // m_pBitmap.
    m_bReadable = true;
    if (!m_bLoad)
        return;
    // A load cancelled meanwhile decodes nothing more; a decode under way gives up.
    const ImageDecode::CCancellableDecodes cancellable;
    if (ImageDecode::DecodeCancelled())
        return;
    const double stamp = MP_GetTimestamp();
    FIBITMAP* bitmap = LoadImageToFiBitmap(m_strFilePath, &m_fPreviewLum);
    // A cancel may arrive after the decode has succeeded; the bitmap is then unloaded here because
    // nothing else holds it yet.
    if (ImageDecode::DecodeCancelled()) {
        if (bitmap)
            FreeImage_Unload(bitmap);
        return;
    }
    // (flushed: a reader of the log sees the load advance)
    if (MP_GetDebugOutput()) {
        std::printf("%8.2f ms       Load: %s - PrevLum:%f\n", MP_GetElapsedMs(stamp),
                    m_strFilePath.toLocal8Bit().constData(), double(m_fPreviewLum));
        std::fflush(stdout);
    }
    // Rotation may unload the bitmap it is given, so afterwards the local pointer serves only for
    // the null test. The load error is kept per thread and has to be read here, on the worker.
    m_pBitmap = bitmap ? RotateByExifOrientation(bitmap) : nullptr;
    // A damaged or refused file is named in the progress window, never fused.
    if (!bitmap && !LastImageLoadError().isEmpty())
        ExposureServices::AddProgressText(1, LastImageLoadError(), 2);
}

// ---- CImageLoader --------------------------------------------------------------------------

CImageLoader::CImageLoader() : m_iMaxParallel(std::min(16, QThread::idealThreadCount())) {}

CImageLoader::~CImageLoader()
{
    DeleteThreads();
}

void CImageLoader::Add(const QString& path, bool load)
{
    m_vecThreads.append(new CLoadThread(path, load));
}

// Neither running nor finished means the thread has not been started yet.
bool CImageLoader::HasWaitingThreads() const
{
    return std::any_of(m_vecThreads.begin(), m_vecThreads.end(),
                       [](const CLoadThread* t) { return t && !t->isRunning() && !t->isFinished(); });
}

void CImageLoader::ReportProgress()
{
    // Avoids dividing by zero below.
    if (m_vecThreads.isEmpty())
        return;
    const auto done = std::count_if(m_vecThreads.begin(), m_vecThreads.end(),
                                    [](const CLoadThread* t) { return !t || t->isFinished(); });
    ExposureServices::SetProgressOfStep(1, float(done) / float(m_vecThreads.size()));
}

void CImageLoader::DeleteThreads()
{
    // Waiting comes before the delete because Qt aborts the program when a running QThread is
    // destroyed.
    for (CLoadThread* t : m_vecThreads) {
        if (t)
            WaitServingPixmaps(t);
        delete t;
    }
    m_vecThreads.clear();
}

void CImageLoader::Run()
{
    ExposureServices::PlanProgressStep(1, 0);
    ExposureServices::AddProgressText(1, LoaderText(QT_TRANSLATE_NOOP("CImageLoader", "Ladevorgang")), 0);
    ExposureServices::SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Bilder laden"));
    // A window of at most m_iMaxParallel threads: the next file starts as soon
    // as the oldest running one has finished.
    const int limit = m_iMaxParallel > 0 ? m_iMaxParallel : int(m_vecThreads.size());
    qsizetype next = 0, oldest = 0;
    m_bCancelled = false;
    while (oldest < m_vecThreads.size()) {
        // Cancelled: no file more is started (those running give up).
        if (m_vecThreads[oldest]->m_bLoad && MP_GetCancelRequest() != 0)
            m_bCancelled = true;
        // Everything started has been waited for. Without this break the code below would wait for
        // a thread that never started.
        if (m_bCancelled && oldest >= next)
            break;
        // With a limit of 2, files 0 and 1 start together and file 2 starts once file 0 is done.
        // If file 1 finishes earlier, its slot stays empty until then.
        while (!m_bCancelled && next < m_vecThreads.size() && next - oldest < limit) {
            CLoadThread* t = m_vecThreads[next++];
            ExposureServices::AddProgressText(1,
                                              LoaderText(t->m_bLoad
                                                             ? QT_TRANSLATE_NOOP("CImageLoader", "Lade Bild")
                                                             : QT_TRANSLATE_NOOP("CImageLoader", "Prüfe Datei")) +
                                                  QStringLiteral(": ") + FileNameFromPath(t->m_strFilePath),
                                              0);
            t->start(QThread::InheritPriority);
        }
        CLoadThread* t = m_vecThreads[oldest++];
        WaitServingPixmaps(t);
        MP_TSAN_ACQUIRE(t);
        ReportProgress();
    }
    // Catches a request that came during the last wait, after the loop's own test. Pure checks
    // ignore it.
    m_bCancelled = m_bCancelled || (std::any_of(m_vecThreads.begin(), m_vecThreads.end(),
                                                [](const CLoadThread* t) { return t->m_bLoad; }) &&
                                    MP_GetCancelRequest() != 0);
    // Threads never started are included with their default values, which keeps positions matched
    // to Add. Bitmap pointers outlive the threads, since CLoadThread does not unload them.
    for (const CLoadThread* t : m_vecThreads) {
        m_vecBitmaps.append(t->m_pBitmap);
        m_vecPreviewLum.append(t->m_fPreviewLum);
        m_vecReadable.append(t->m_bReadable);
    }
    DeleteThreads();
}

// ---- Services ------------------------------------------------------------------------------

namespace LoadServices {

namespace {

struct SHooks
{
    MemoryQuestionFunc pQuestion = nullptr;
    BatchMemoryChoiceFunc pBatchChoice = nullptr;
    SystemMemoryFunc pMemory = nullptr;
    UsageEventFunc pUsage = nullptr;
    LargestImageFunc pLargest = nullptr;
    ClearFramesFunc pClearFrames = nullptr;
};
// Shared by all callers without a lock, so install callbacks before starting threads that use
// them.
SHooks s;

}  // namespace

void SetMemoryQuestion(MemoryQuestionFunc func) { s.pQuestion = func; }
// Without a callback the answer equals that of a closed question.
int AskMemoryQuestion() { return s.pQuestion ? s.pQuestion() : -1; }
int BatchMemoryChoice() { return s.pBatchChoice ? s.pBatchChoice() : 0; }
void SetBatchMemoryChoice(BatchMemoryChoiceFunc func) { s.pBatchChoice = func; }
void SetSystemMemory(SystemMemoryFunc func) { s.pMemory = func; }

void SystemMemory(float* total, float* available)
{
    if (s.pMemory)
        s.pMemory(total, available);
    else
        MP_GetSystemMemoryMB(total, available);
}

void SetUsageEvent(UsageEventFunc func) { s.pUsage = func; }

void UsageEvent(const char* event)
{
    if (s.pUsage)
        s.pUsage(event);
}

void SetLargestImage(LargestImageFunc func) { s.pLargest = func; }

void LargestImage(long long pixels)
{
    if (s.pLargest)
        s.pLargest(pixels);
}

void SetClearCalibrationFrames(ClearFramesFunc func) { s.pClearFrames = func; }

void ClearCalibrationFrames()
{
    if (s.pClearFrames)
        s.pClearFrames();
}

// Assigning a fresh struct nulls every callback at once.
void Reset() { s = SHooks(); }

}  // namespace LoadServices
