/*
 * Keeps an undo state for the exposures a series already has while a load changes them. The
 * constructor notes fields and sizes only; Keep, directly or through the jobs of KeepAll, adds
 * buffer copies part by part, and the Take functions move the series' result buffers in here.
 * Restore hands all of this back by swapping pointers, and the destructor frees whatever was not
 * handed back. A copy is worth something only if Keep runs before the change it guards against.
 */
#include "model/held_exposures.h"

#include "model/alignment_thread.h"
#include "model/exposure_series.h"

#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_memory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// One exposure's noted fields and the copies made of its buffers. The struct has no destructor
// that frees them, so plain assignment can pass the pointers on, and whoever holds them last calls
// FreeCopies.
struct CHeldExposures::SHeld
{
    CExposure* e = nullptr;
    int width = 0, height = 0, previewWidth = 0, previewHeight = 0;
    bool master = false, active = false, synthetic = false, dark = false, flat = false;
    bool builtInPreviewMode = false, manualWeightsCleared = false;
    float avgLuminance = 0.0f, globalWeight = 0.0f, exposureValue = 0.0f;

    unsigned kept = 0;   // the parts copied
    uint16_t* image = nullptr;
    int16_t* painted = nullptr;
    bool paintedZero = false;   // a painted map without a stroke: noted, not copied
    uint16_t* preview = nullptr;
    uint16_t* weightPreview = nullptr;
    int16_t* paintedPreview = nullptr;
    uint64_t bytes = 0;

    // Nulls the pointers after freeing, so a second call does no harm.
    void FreeCopies()
    {
        std::free(image);
        std::free(painted);
        std::free(preview);
        std::free(weightPreview);
        std::free(paintedPreview);
        image = preview = weightPreview = nullptr;
        painted = paintedPreview = nullptr;
    }
};

namespace {

// A copy of count values of source (none of a null source); false when it
// cannot be allocated.
template <typename T>
bool CopyOf(const T* source, size_t count, T** copy, uint64_t* bytes)
{
    *copy = nullptr;
    // A missing buffer counts as a successful copy that is null, so Restore later makes the
    // exposure's pointer null again.
    if (!source || count == 0)
        return true;
    *copy = static_cast<T*>(MP_AllocLarge(uint64_t(count) * sizeof(T)));
    if (!*copy)
        return false;
    std::memcpy(*copy, source, count * sizeof(T));
    *bytes += uint64_t(count) * sizeof(T);
    return true;
}

// The kept buffer back in place of the exposure's own.
template <typename T>
void PutBack(T*& own, T*& kept)
{
    // Ownership moves without copying pixels. Clearing kept stops the destructor from freeing a
    // buffer the exposure or series now owns.
    std::free(own);
    own = kept;
    kept = nullptr;
}

}  // namespace

CHeldExposures::CHeldExposures(CExposureSeries& series, int count)
    : m_S(series),
      m_iWidth(series.m_iWidth),
      m_iHeight(series.m_iHeight),
      m_iPreviewWidth(series.m_iPreviewWidth),
      m_iPreviewHeight(series.m_iPreviewHeight),
      m_pMaster(series.m_pMaster)
{
    // A count beyond the list is cut to its length, a negative one to 0: 5 with three exposures
    // notes 3.
    count = std::clamp(count, 0, int(series.m_vExposures.size()));
    m_vHeld.resize(size_t(count));
    m_vIndex.reserve(size_t(count));
    // No pixel buffer is touched here, so noting the exposures stays cheap however large the
    // images are.
    for (int i = 0; i < count; ++i) {
        CExposure* e = series.m_vExposures[i];
        SHeld& h = m_vHeld[size_t(i)];
        h.e = e;
        h.width = e->m_iWidth;
        h.height = e->m_iHeight;
        h.previewWidth = e->m_iPreviewWidth;
        h.previewHeight = e->m_iPreviewHeight;
        h.master = e->m_bMaster;
        h.active = e->m_bActive;
        h.synthetic = e->m_bSynthetic;
        h.dark = e->m_bDark;
        h.flat = e->m_bFlat;
        h.builtInPreviewMode = e->m_bBuiltInPreviewMode;
        h.manualWeightsCleared = e->m_bManualWeightsCleared;
        h.avgLuminance = e->m_fAvgLuminance;
        h.globalWeight = e->m_fGlobalWeight;
        h.exposureValue = e->m_fExposureValue;
        m_vIndex.emplace_back(e, size_t(i));
    }
    // Sorted by address for the binary search in Keep; the second value still leads to the entry
    // in list order.
    std::sort(m_vIndex.begin(), m_vIndex.end());
}

CHeldExposures::~CHeldExposures()
{
    for (SHeld& h : m_vHeld)
        h.FreeCopies();
    std::free(m_pResultImage);
    std::free(m_pResultPreview);
}

// Works in three steps: find the entry, copy what is missing into a temporary, and move the copies
// into the entry once all have succeeded. A failure therefore leaves the entry as it was.
bool CHeldExposures::Keep(const CExposure* exposure, unsigned parts)
{
    const auto it = std::lower_bound(m_vIndex.begin(), m_vIndex.end(), exposure,
                                     [](const std::pair<const CExposure*, size_t>& a, const CExposure* b) {
                                         return a.first < b;
                                     });
    // An exposure that was not noted, such as one the load added, has nothing to preserve, so the
    // step may go ahead.
    if (!exposure || it == m_vIndex.end() || it->first != exposure)
        return true;
    SHeld& h = m_vHeld[it->second];
    if (parts & (ePART_IMAGE | ePART_PAINTED))
        parts |= ePART_PREVIEWS;
    // Parts kept earlier are masked out, so the first copy, made before any change, is not
    // overwritten by a later state. Asking for the image (1) becomes 1 + 4 = 5; with the previews
    // (4) already kept, 5 & ~4 leaves 1 to copy.
    const unsigned missing = parts & ~h.kept;
    if (!missing)
        return true;
    const CExposure* e = h.e;
    // A part is copied before its first change: the sizes are still the noted ones.
    const bool fullSize = e->m_iWidth == h.width && e->m_iHeight == h.height;
    const bool previewSize = e->m_iPreviewWidth == h.previewWidth && e->m_iPreviewHeight == h.previewHeight;
    // The copy lengths come from the noted sizes, so a buffer whose size has changed since would
    // be read with the wrong length. Only the sizes of the parts still missing matter.
    if (((missing & (ePART_IMAGE | ePART_PAINTED)) && !fullSize) || ((missing & ePART_PREVIEWS) && !previewSize))
        return false;
    const size_t full = size_t(MP_PixelCount(h.width, h.height));
    const size_t small = size_t(MP_PixelCount(h.previewWidth, h.previewHeight));
    SHeld copy;
    uint64_t bytes = 0;
    bool ok = true;
    // Three 16-bit values per pixel; the weight maps have one.
    if (missing & ePART_IMAGE)
        ok = CopyOf(e->m_pImage, full * 3, &copy.image, &bytes);
    if (ok && (missing & ePART_PAINTED)) {
        // Most exposures carry no painted weight: their map is all zero.
        const int16_t* map = e->m_pManualWeight;
        // A null map is not treated as zero: it takes the copy path, which yields a null copy.
        copy.paintedZero = map && std::all_of(map, map + full, [](int16_t v) { return v == 0; });
        if (!copy.paintedZero)
            ok = CopyOf(map, full, &copy.painted, &bytes);
    }
    // The first failed copy stops the chain; those made before it are released below.
    if (ok && (missing & ePART_PREVIEWS))
        ok = CopyOf(e->m_pPreview, small * 3, &copy.preview, &bytes) &&
             CopyOf(e->m_pWeightPreview, small, &copy.weightPreview, &bytes) &&
             CopyOf(e->m_pManualWeightPreview, small, &copy.paintedPreview, &bytes);
    if (!ok) {
        copy.FreeCopies();
        return false;
    }
    if (missing & ePART_IMAGE)
        h.image = copy.image;
    if (missing & ePART_PAINTED) {
        h.painted = copy.painted;
        h.paintedZero = copy.paintedZero;
    }
    if (missing & ePART_PREVIEWS) {
        h.preview = copy.preview;
        h.weightPreview = copy.weightPreview;
        h.paintedPreview = copy.paintedPreview;
    }
    // Marked as kept only now, when every requested copy is in the entry.
    h.kept |= missing;
    h.bytes += bytes;
    return true;
}

// Starts one job per exposure that still lacks a part. No two jobs share an exposure, which is
// what Keep requires of its callers.
bool CHeldExposures::KeepAll(unsigned parts)
{
    // The same widening as in Keep, so that the skip test below compares against the full set of
    // parts.
    if (parts & (ePART_IMAGE | ePART_PAINTED))
        parts |= ePART_PREVIEWS;
    CAlignmentThreadPool pool;
    for (const SHeld& h : m_vHeld) {
        if ((h.kept & parts) == parts)
            continue;
        CAlignmentThread* t = pool.AddThread(eJOB_KEEP_HELD);
        t->m_pExposure = h.e;
        t->m_pHeld = this;
        t->m_iKeepParts = parts;
    }
    pool.Run();
    // A job result of 0 counts as kept. With nothing left to copy there are no jobs, and the
    // answer is true.
    return std::all_of(pool.m_vThreads.begin(), pool.m_vThreads.end(),
                       [](const CAlignmentThread* t) { return t->m_iResult == 0; });
}

void CHeldExposures::TakeResultImage(uint16_t*& buffer)
{
    // A flag rather than the pointer records the taking, because the buffer taken may itself be
    // null; Restore then puts null back.
    if (m_bImageTaken)
        return;
    m_bImageTaken = true;
    m_pResultImage = buffer;
    buffer = nullptr;
}

void CHeldExposures::TakeResultPreview(uint16_t*& buffer)
{
    if (m_bPreviewTaken)
        return;
    m_bPreviewTaken = true;
    m_pResultPreview = buffer;
    buffer = nullptr;
}

// Writes the noted fields back to every held exposure, then swaps in the buffers that were kept;
// parts never kept are left alone. The series' own sizes, master and result buffers follow.
void CHeldExposures::Restore()
{
    for (SHeld& h : m_vHeld) {
        CExposure* e = h.e;
        e->m_iWidth = h.width;
        e->m_iHeight = h.height;
        e->m_iPreviewWidth = h.previewWidth;
        e->m_iPreviewHeight = h.previewHeight;
        e->m_bMaster = h.master;
        e->m_bActive = h.active;
        e->m_bSynthetic = h.synthetic;
        e->m_bDark = h.dark;
        e->m_bFlat = h.flat;
        e->m_bBuiltInPreviewMode = h.builtInPreviewMode;
        e->m_bManualWeightsCleared = h.manualWeightsCleared;
        e->m_fAvgLuminance = h.avgLuminance;
        e->m_fGlobalWeight = h.globalWeight;
        e->m_fExposureValue = h.exposureValue;
        // The kept bit decides, not the pointer: a kept part may be a null copy, and then the
        // current buffer must still go.
        if (h.kept & ePART_IMAGE)
            PutBack(e->m_pImage, h.image);
        // (the full-size map is changed in place only, never reallocated)
        if ((h.kept & ePART_PAINTED) && h.paintedZero && e->m_pManualWeight)
            std::memset(e->m_pManualWeight, 0, size_t(MP_PixelCount(h.width, h.height)) * sizeof(int16_t));
        else if (h.kept & ePART_PAINTED)
            PutBack(e->m_pManualWeight, h.painted);
        if (h.kept & ePART_PREVIEWS) {
            PutBack(e->m_pPreview, h.preview);
            PutBack(e->m_pWeightPreview, h.weightPreview);
            PutBack(e->m_pManualWeightPreview, h.paintedPreview);
        }
        // The copies are gone from the entry, so a later Keep has to make new ones.
        h.kept = 0;
    }
    // Compared before the sizes are overwritten below, since afterwards the difference could no
    // longer be seen.
    const bool resized = m_S.m_iWidth != m_iWidth || m_S.m_iHeight != m_iHeight;
    m_S.m_iWidth = m_iWidth;
    m_S.m_iHeight = m_iHeight;
    m_S.m_iPreviewWidth = m_iPreviewWidth;
    m_S.m_iPreviewHeight = m_iPreviewHeight;
    m_S.m_pMaster = m_pMaster;
    if (m_bImageTaken)
        PutBack(m_S.m_pImage, m_pResultImage);
    if (m_bPreviewTaken)
        PutBack(m_S.m_pPreview, m_pResultPreview);
    m_bImageTaken = m_bPreviewTaken = false;
    // The display buffer is replaced only if the full size really changed and the noted size is
    // not empty. If that fails, it is reported, while the exposures and the series are already
    // back.
    if (resized && m_iWidth > 0 && m_iHeight > 0 && !IExposure::ReplaceDisplayBuffer(m_iWidth, m_iHeight))
        ReportExposureOutOfMemory();
}

// Counts what was copied, not what is still held: Restore does not lower the sum, and all-zero
// painted maps add nothing.
uint64_t CHeldExposures::CopiedBytes() const
{
    uint64_t bytes = 0;
    for (const SHeld& h : m_vHeld)
        bytes += h.bytes;
    return bytes;
}
