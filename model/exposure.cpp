/*
 * Manages the memory and exposure state of loaded photographs: full image, preview, weight maps
 * and one display buffer shared by all exposures. SetSource fixes path and sizes from a bitmap,
 * and Prepare then converts the pixels and measures their average luminance. CExposure allocates
 * inside Prepare, while CExposureBatch leaves Allocate to its caller. Later, SetExposureValue
 * changes the brightness in place, and Regenerate fills an exposure either from another one or by
 * reloading its file. The display buffer and the count of living exposures are guarded by one
 * mutex, and the last exposure to go frees the buffer.
 */
#include "model/exposure.h"

#include "model/buffer_files.h"
#include "engine/runtime/mp_memory.h"
#include "model/exposure_services.h"
#include "model/image_files.h"
#include "model/threadsafe_pixmap.h"

#include "engine/imaging/mp_resample.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "pipeline/mp_dispatch_cpu.h"
#include "engine/operators/mp_params.h"

#include <FreeImage.h>
#include <QCoreApplication>
#include <QFile>
#include <QMutexLocker>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Frees *p and allocates count elements in its place; false when that fails
// (the pointer is then null). Large buffers ask for huge pages.
template <typename T>
bool Reallocate(T*& p, size_t count)
{
    // The old block goes before the new one is requested, so both never take memory at once. The
    // price is that the old contents are lost even when the allocation fails. A count of 0 frees
    // the block and returns false.
    std::free(p);
    p = count ? static_cast<T*>(MP_AllocLarge(count * sizeof(T))) : nullptr;
    return p != nullptr;
}

template <typename T>
void Release(T*& p)
{
    // Freeing null does nothing, so a pointer reset here can be released again, as happens when a
    // destructor follows FreeImageBuffers.
    std::free(p);
    p = nullptr;
}

// Re-exposes an RGB48 image from the exposure value in p[0][0] to the one in
// p[1][0] (source and destination may be one buffer).
int RunReExpose(MP_Params* params, int width, int height, uint16_t* src, uint16_t* dst)
{
    return MP_ExecuteKernelCPU("MP_calcPixelReExposePicture", width, height, src, dst, 6, 6,
                               params, -1, 0.0f, 0.0f);
}

void CalcPreviewSize(int width, int height, float megapixels, int* pw, int* ph)
{
    // The engine computes the size in floats and the casts cut off the fraction, so 612.7 becomes
    // 612.
    float fw = 0.0f, fh = 0.0f;
    MP_CalcPreviewSize(float(width), float(height), megapixels, &fw, &fh, nullptr);
    *pw = int(fw);
    *ph = int(fh);
}

// True when the bitmap's size is an image the engine can hold.
bool BitmapFits(FIBITMAP* bitmap)
{
    // A pixel count of 0 stands for a size that cannot be used, here and in the Allocate methods.
    return MP_PixelCount(FreeImage_GetWidth(bitmap), FreeImage_GetHeight(bitmap)) > 0;
}

// The display buffer's lock. Its holder may be a worker waiting for a
// pixmap, so the GUI thread serves pixmap requests while it waits for it.
class CDisplayLock
{
public:
    explicit CDisplayLock(QMutex* mutex)
        : m_pMutex(mutex)
    {
        LockServingPixmaps(m_pMutex);
    }
    ~CDisplayLock() { unlock(); }
    CDisplayLock(const CDisplayLock&) = delete;
    CDisplayLock& operator=(const CDisplayLock&) = delete;
    void unlock()
    {
        // Clearing the pointer makes a second call harmless. IExposure::Allocate relies on this:
        // it unlocks early and the destructor still runs afterwards.
        if (m_pMutex)
            m_pMutex->unlock();
        m_pMutex = nullptr;
    }

private:
    QMutex* m_pMutex;
};

}  // namespace

// ---- IExposure ------------------------------------------------------------------

int IExposure::s_iExposureCount = 0;
// Shared by all exposures; pointer and size change together and only under s_DisplayBufferMutex.
uint8_t* IExposure::s_pDisplayBuffer = nullptr;
uint8_t IExposure::s_aBorderColor[3] = {0, 0, 0};
QMutex IExposure::s_DisplayBufferMutex;
// Capacity in bytes, at 4 bytes per pixel. It may exceed what the current image needs.
size_t IExposure::s_nDisplayBufferSize = 0;

IExposure::IExposure()
{
    CDisplayLock lock(&s_DisplayBufferMutex);
    // Counted under the buffer's mutex, so a new exposure cannot slip in between the last one's
    // countdown and its release of the buffer.
    ++s_iExposureCount;
}

IExposure::~IExposure()
{
    // These two buffers belong to this object alone and need no lock; the shared count and display
    // buffer below do.
    Release(m_pImage);
    Release(m_pPreview);
    CDisplayLock lock(&s_DisplayBufferMutex);
    if (--s_iExposureCount == 0) {
        Release(s_pDisplayBuffer);
        s_nDisplayBufferSize = 0;
    }
}

// Grows the display buffer to at least the given bytes; the caller must already hold
// s_DisplayBufferMutex. A buffer that is large enough stays as it is: after 1000 x 500 pixels
// (2,000,000 bytes), a request for 500 x 500 (1,000,000) reuses it. Growing does not carry the old
// contents over.
bool IExposure::EnsureDisplayBufferLocked(size_t bytes)
{
    if (s_pDisplayBuffer && s_nDisplayBufferSize >= bytes)
        return true;
    uint8_t* p = static_cast<uint8_t*>(std::malloc(bytes ? bytes : 1));
    if (!p)
        return false;
    // Freed only now that the new block exists, so a failed allocation leaves the old buffer and
    // its size valid.
    std::free(s_pDisplayBuffer);
    s_pDisplayBuffer = p;
    s_nDisplayBufferSize = bytes;
    return true;
}

// Holds the mutex for the object's whole life, so the pointer in m_pData cannot be freed or
// replaced meanwhile. The lock is kept even when the size is unusable or memory runs out; m_pData
// is then not set here.
IExposure::CDisplayBufferLock::CDisplayBufferLock(int width, int height)
{
    LockServingPixmaps(&s_DisplayBufferMutex);
    const size_t pixels = MP_PixelCount(width, height);
    if (pixels && EnsureDisplayBufferLocked(4 * pixels))
        m_pData = s_pDisplayBuffer;
}

IExposure::CDisplayBufferLock::~CDisplayBufferLock()
{
    s_DisplayBufferMutex.unlock();
}

// Allocates a new buffer of exactly this size even when the present one would do, so unlike
// EnsureDisplayBufferLocked it can also shrink it. On failure the old buffer stays.
bool IExposure::ReplaceDisplayBuffer(int width, int height)
{
    const size_t bytes = 4 * MP_PixelCount(width, height);
    if (!bytes)
        return false;
    CDisplayLock lock(&s_DisplayBufferMutex);
    uint8_t* p = static_cast<uint8_t*>(std::malloc(bytes ? bytes : 1));
    if (!p)
        return false;
    std::free(s_pDisplayBuffer);
    s_pDisplayBuffer = p;
    s_nDisplayBufferSize = bytes;
    return true;
}

size_t IExposure::DisplayBufferSize()
{
    CDisplayLock lock(&s_DisplayBufferMutex);
    return s_pDisplayBuffer ? s_nDisplayBufferSize : 0;
}

bool IExposure::Allocate()
{
    const size_t full = MP_PixelCount(m_iWidth, m_iHeight);
    const size_t preview = MP_PixelCount(m_iPreviewWidth, m_iPreviewHeight);
    // An unusable size fails without a message; only a failed allocation is reported as lack of
    // memory.
    if (!full || !preview)
        return false;
    if (!Reallocate(m_pImage, full * 3) || !Reallocate(m_pPreview, preview * 3)) {
        ReportExposureOutOfMemory();
        return false;
    }
    {
        CDisplayLock lock(&s_DisplayBufferMutex);
        // Creates the display buffer only when there is none. An existing smaller one is left
        // alone here and grows when a CDisplayBufferLock asks for more.
        if (!s_pDisplayBuffer && !EnsureDisplayBufferLocked(4 * full)) {
            // Released before reporting, so the progress message is not issued while the display
            // buffer is locked.
            lock.unlock();
            ReportExposureOutOfMemory();
            return false;
        }
    }
    ClearWeightMaps();
    return true;
}

void IExposure::ClearWeightMaps()
{
}

void ReportExposureOutOfMemory()
{
    ExposureServices::AddProgressText(
        0, QCoreApplication::translate("IExposure",
                                       "Es steht nicht genügend Arbeitsspeicher zur Verfügung."),
        2);
}

// ---- CExposure --------------------------------------------------------------------

CExposure::CExposure() = default;

CExposure::~CExposure()
{
    Release(m_pWeight);
    Release(m_pManualWeight);
    Release(m_pWeightPreview);
    Release(m_pManualWeightPreview);
}

// Frees the images and the plain weight maps but keeps the manual maps; Regenerate's undo releases
// those itself when they were new.
void CExposure::FreeImageBuffers()
{
    Release(m_pImage);
    Release(m_pPreview);
    Release(m_pWeight);
    Release(m_pWeightPreview);
}

bool CExposure::Allocate()
{
    const size_t full = MP_PixelCount(m_iWidth, m_iHeight);
    const size_t preview = MP_PixelCount(m_iPreviewWidth, m_iPreviewHeight);
    if (!full || !preview)
        return false;
    // The plain weight maps are replaced on each call, while existing manual maps are kept with
    // their contents and size. The base class comes last, because it ends by clearing the weight
    // maps, which must exist by then.
    bool ok = Reallocate(m_pWeight, full);
    if (ok && !m_pManualWeight)
        ok = Reallocate(m_pManualWeight, full);
    if (ok)
        ok = Reallocate(m_pWeightPreview, preview);
    if (ok && !m_pManualWeightPreview)
        ok = Reallocate(m_pManualWeightPreview, preview);
    if (!ok) {
        ReportExposureOutOfMemory();
        return false;
    }
    return IExposure::Allocate();
}

void CExposure::ClearWeightMaps()
{
    // The manual maps are zeroed only once. Without this flag, a later Allocate would wipe the
    // manual weights it has just taken care to keep.
    if (m_bManualWeightsCleared)
        return;
    if (m_pManualWeight)
        std::memset(m_pManualWeight, 0, MP_PixelCount(m_iWidth, m_iHeight) * sizeof(int16_t));
    if (m_pManualWeightPreview)
        std::memset(m_pManualWeightPreview, 0,
                    MP_PixelCount(m_iPreviewWidth, m_iPreviewHeight) * sizeof(int16_t));
    m_bManualWeightsCleared = true;
}

// Takes only path and dimensions from the bitmap and neither converts nor unloads it. It must run
// before Prepare, whose Allocate depends on these sizes. On refusal the previous path and sizes
// stay.
bool CExposure::SetSource(const QString& path, FIBITMAP* bitmap)
{
    // A bitmap past the engine's pixel limit is refused like an unreadable file.
    if (!bitmap || !BitmapFits(bitmap)) {
        ExposureServices::AddProgressText(
            1,
            FileNameFromPath(path) + ": " +
                QCoreApplication::translate("IExposure", "Datei konnte nicht geladen werden."),
            2);
        return false;
    }
    m_strFilePath = path;
    m_strFileName = FileNameFromPath(path);
    m_iWidth = int(FreeImage_GetWidth(bitmap));
    m_iHeight = int(FreeImage_GetHeight(bitmap));
    CalcPreviewSize(m_iWidth, m_iHeight, MP_GetPreviewMegapixels(), &m_iPreviewWidth,
                    &m_iPreviewHeight);
    return true;
}

bool CExposure::Prepare(FIBITMAP* bitmap, float previewLuminance)
{
    const double stamp = MP_GetTimestamp();
    if (!Allocate()) {
        // A failed allocation unloads the bitmap here, so the caller must not use it again after
        // this return.
        if (bitmap)
            FreeImage_Unload(bitmap);
        return false;
    }
    if (!Convert(bitmap, previewLuminance))
        return false;
    m_fAvgLuminance = MP_UI_GetAverageLuminance(float(m_iWidth), float(m_iHeight), m_pImage);
    std::printf("%11.4f ms - Prepare Exposure \r\n", MP_GetElapsedMs(stamp));
    std::fflush(stdout);
    return true;
}

// Moves both images from the current exposure value to ev and returns the new average luminance,
// or -1 on failure. The full image is overwritten, so the next call starts from the changed
// pixels: going from 0.5 to 0.7 and then to 0.6, the second call converts from 0.7 to 0.6.
// m_fExposureValue must therefore match the stored pixels.
float CExposure::SetExposureValue(float ev)
{
    auto params = std::make_unique<MP_Params>();
    std::memset(params.get(), 0, sizeof(MP_Params));
    params->p[0][0] = m_fExposureValue;
    params->p[1][0] = ev;
    // The preview is re-exposed into a copy and taken over only when the full
    // image succeeded too, so a failure leaves both images as they were.
    const size_t previewValues =
        m_pPreview ? MP_PixelCount(m_iPreviewWidth, m_iPreviewHeight) * 3 : 0;
    std::unique_ptr<uint16_t, decltype(&std::free)> preview(
        previewValues ? static_cast<uint16_t*>(std::malloc(previewValues * sizeof(uint16_t)))
                      : nullptr,
        &std::free);
    // A null copy is an error only when there is a preview to copy; an exposure without one goes
    // on.
    if (previewValues && !preview)
        return -1.0f;
    if (preview && RunReExpose(params.get(), m_iPreviewWidth, m_iPreviewHeight, m_pPreview,
                               preview.get()) != MP_SUCCESS)
        return -1.0f;
    if (m_pImage &&
        RunReExpose(params.get(), m_iWidth, m_iHeight, m_pImage, m_pImage) != MP_SUCCESS)
        return -1.0f;
    if (preview)
        std::memcpy(m_pPreview, preview.get(), previewValues * sizeof(uint16_t));
    m_fExposureValue = ev;
    m_fAvgLuminance = MP_UI_GetAverageLuminance(float(m_iWidth), float(m_iHeight), m_pImage);
    return m_fAvgLuminance;
}

// Without a source the exposure is read again from its own file. With one, its pixels are computed
// from the source's, in the preview or the full image depending on the mode, and marked as
// synthetic.
bool CExposure::Regenerate(CExposure* source, float ev)
{
    if (!source) {
        if (m_strFilePath.isEmpty())
            return false;
        m_bSynthetic = false;
        return ReloadExposureImage(this);
    }

    // What a failed re-exposure has to give back when this call allocated.
    const bool fresh = !m_pImage;
    const int oldSize[4] = {m_iWidth, m_iHeight, m_iPreviewWidth, m_iPreviewHeight};
    const bool hadManual = m_pManualWeight, hadManualPreview = m_pManualWeightPreview;
    const bool manualCleared = m_bManualWeightsCleared;
    // Takes back what this call allocated, including the sizes and the cleared flag, which
    // Allocate may have set. Buffers that existed before are not freed. It returns false so that
    // failing paths can simply return undo().
    auto undo = [&] {
        if (fresh) {
            FreeImageBuffers();
            if (!hadManual)
                Release(m_pManualWeight);
            if (!hadManualPreview)
                Release(m_pManualWeightPreview);
            m_bManualWeightsCleared = manualCleared;
            m_iWidth = oldSize[0];
            m_iHeight = oldSize[1];
            m_iPreviewWidth = oldSize[2];
            m_iPreviewHeight = oldSize[3];
        }
        return false;
    };
    if (fresh) {
        m_iWidth = source->m_iWidth;
        m_iHeight = source->m_iHeight;
        m_iPreviewWidth = source->m_iPreviewWidth;
        m_iPreviewHeight = source->m_iPreviewHeight;
        if (!Allocate())
            return undo();
    }
    const bool preview = ExposureServices::PreviewMode();
    const int w = preview ? m_iPreviewWidth : m_iWidth;
    const int h = preview ? m_iPreviewHeight : m_iHeight;
    uint16_t* src = preview ? source->m_pPreview : source->m_pImage;
    uint16_t* dst = preview ? m_pPreview : m_pImage;
    // Both images are read and written at this exposure's working size.
    if (!src || !dst || w != (preview ? source->m_iPreviewWidth : source->m_iWidth) ||
        h != (preview ? source->m_iPreviewHeight : source->m_iHeight))
        return undo();

    // A negative ev selects the neutral 0.5, so -1 gives 0.5 while 0 stays 0.
    const float value = ev < 0.0f ? 0.5f : ev;
    auto params = std::make_unique<MP_Params>();
    std::memset(params.get(), 0, sizeof(MP_Params));
    MP_GetLuminanceWeights(&params->lumr, &params->lumg, &params->lumb);
    // The source pixels are taken to stand at 0.5; source->m_fExposureValue is not consulted.
    params->p[0][0] = 0.5f;
    params->p[1][0] = value;
    if (RunReExpose(params.get(), w, h, src, dst) != MP_SUCCESS)
        return undo();

    // The state changes only after the kernel succeeded. m_bBuiltInPreviewMode records which of
    // the two images was filled.
    m_bSynthetic = true;
    m_fExposureValue = value;
    m_bBuiltInPreviewMode = preview;
    m_fAvgLuminance = MP_UI_GetAverageLuminance(float(w), float(h), dst);
    return true;
}

bool ReloadExposureImage(CExposure* exposure)
{
    if (!exposure)
        return false;
    ExposureServices::PlanProgressStep(1, 0);
    ExposureServices::SetProgressTitle(
        QCoreApplication::translate("ProgressWindowTitle", "Ladevorgang"));

    float previewLuminance = -1.0f;
    FIBITMAP* bitmap = LoadImageToFiBitmap(exposure->m_strFilePath, &previewLuminance);

    if (!bitmap) {
        ExposureServices::AddProgressText(
            1,
            exposure->m_strFileName + ": " +
                QCoreApplication::translate("IExposure",
                                            "Die Bilddatei konnte nicht neu geladen werden"),
            2);
        return false;
    }
    // Nothing is reallocated in this function, so a file whose size has changed since SetSource
    // would no longer match the existing buffers and sizes.
    if (int(FreeImage_GetWidth(bitmap)) != exposure->m_iWidth ||
        int(FreeImage_GetHeight(bitmap)) != exposure->m_iHeight) {
        ExposureServices::AddProgressText(
            1,
            exposure->m_strFileName + ": " +
                QCoreApplication::translate(
                    "IExposure", "Die neu geladene Bilddatei hat nicht die passene Auflösung"),
            2);
        FreeImage_Unload(bitmap);
        return false;
    }
    exposure->m_bExifLoaded = false;
    if (!exposure->Convert(bitmap, previewLuminance))
        return false;
    exposure->m_fAvgLuminance = MP_UI_GetAverageLuminance(
        float(exposure->m_iWidth), float(exposure->m_iHeight), exposure->m_pImage);
    std::printf("%11.4f ms MP_UI_GetAverageLuminance\n", MP_GetTimerElapsedMs());
    std::fflush(stdout);
    // Freshly read pixels count as 0.5, which gives the next SetExposureValue its correct starting
    // point.
    exposure->m_fExposureValue = 0.5f;
    return true;
}

QString FileNameFromPath(const QString& path)
{
    // Takes the later of both separators, so mixed paths work: in "a/b.tif" the cut is 1 and the
    // name starts at 2. Without a separator both searches give -1 and the whole string is
    // returned; a path ending in a separator gives an empty name.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')),
                                   path.lastIndexOf(QLatin1Char('/')));
    return path.mid(cut + 1);
}

// ---- CExposureBatch ---------------------------------------------------------------

bool CExposureBatch::Allocate()
{
    const size_t full = MP_PixelCount(m_iWidth, m_iHeight);
    const size_t preview = MP_PixelCount(m_iPreviewWidth, m_iPreviewHeight);
    if (!full || !preview)
        return false;
    bool ok;
    // Only the weight maps of the active mode are allocated, which saves the full-size maps in
    // preview mode. ClearWeightMaps therefore checks each pointer for null.
    if (ExposureServices::PreviewMode()) {
        ok = Reallocate(m_pWeightPreview, preview);
        if (ok && !m_pManualWeightPreview)
            ok = Reallocate(m_pManualWeightPreview, preview);
    } else {
        ok = Reallocate(m_pWeight, full);
        if (ok && !m_pManualWeight)
            ok = Reallocate(m_pManualWeight, full);
    }
    if (!ok) {
        ReportExposureOutOfMemory();
        return false;
    }
    return IExposure::Allocate();
}

void CExposureBatch::ClearWeightMaps()
{
    // Unlike CExposure, this zeroes the plain and the manual maps on every call, so no weights
    // carry over when the buffers are reused for another picture.
    if (ExposureServices::PreviewMode()) {
        const size_t n = MP_PixelCount(m_iPreviewWidth, m_iPreviewHeight);
        if (m_pWeightPreview)
            std::memset(m_pWeightPreview, 0, n * sizeof(uint16_t));
        if (m_pManualWeightPreview)
            std::memset(m_pManualWeightPreview, 0, n * sizeof(int16_t));
    } else {
        const size_t n = MP_PixelCount(m_iWidth, m_iHeight);
        if (m_pWeight)
            std::memset(m_pWeight, 0, n * sizeof(uint16_t));
        if (m_pManualWeight)
            std::memset(m_pManualWeight, 0, n * sizeof(int16_t));
    }
}

bool CExposureBatch::SetSource(const QString& path, FIBITMAP* bitmap)
{
    // Refuses without a progress message, unlike CExposure::SetSource; the caller learns of it
    // only from the return value.
    if (!bitmap || !BitmapFits(bitmap))
        return false;
    m_strFilePath = path;
    m_strFileName = FileNameFromPath(path);
    m_iWidth = int(FreeImage_GetWidth(bitmap));
    m_iHeight = int(FreeImage_GetHeight(bitmap));
    // The preview size is fixed at 0.1 megapixels here and does not follow the preview setting
    // that CExposure uses.
    CalcPreviewSize(m_iWidth, m_iHeight, 0.1f, &m_iPreviewWidth, &m_iPreviewHeight);
    return true;
}

// Does not allocate, so Allocate must have run for the sizes set by SetSource.
bool CExposureBatch::Prepare(FIBITMAP* bitmap, float previewLuminance)
{
    if (!Convert(bitmap, previewLuminance))
        return false;
    // Only the preview holds the picture in preview mode, only the full image otherwise.
    if (m_pImage)
        m_fAvgLuminance = MP_UI_GetAverageLuminance(float(m_iWidth), float(m_iHeight), m_pImage);
    else
        m_fAvgLuminance =
            MP_UI_GetAverageLuminance(float(m_iPreviewWidth), float(m_iPreviewHeight), m_pPreview);
    return true;
}
