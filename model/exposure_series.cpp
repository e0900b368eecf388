/*
 * Holds a series of equally sized exposures and does the work that concerns all of them: admitting
 * and removing images, choosing the master, saving and loading projects, transforms, previews,
 * depth map and similarity. The series owns the exposures in m_vExposures; m_pMaster borrows one
 * of them, and the synthetic exposures are made from it, so a new master means making them again.
 * Heavy work is queued as jobs on a local CAlignmentThreadPool, and results and sizes are read
 * after its Run. Both CheckProjectFiles and LoadProject go through ReadSeriesProject before they
 * look at a side file. PrepareDepthMap and GetSimilarity change engine-wide settings while they
 * run and put them back at the end.
 */
#include "model/exposure_series.h"

#include "model/alignment_thread.h"
#include "model/buffer_files.h"
#include "model/exposure_services.h"

#include "foundation/safe_save.h"

#include "engine/align/mp_mtb.h"
#include "engine/fusion/mp_stack_merge.h"
#include "engine/imaging/mp_blur.h"
#include "engine/imaging/mp_resample.h"
#include "engine/imaging/mp_statistics.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "engine/runtime/mp_operator_shared.h"
#include "pipeline/mp_dispatch_cpu.h"
#include "pipeline/opencl_manager.h"
#include "engine/operators/mp_params.h"

#include <FreeImage.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QSettings>

#include <algorithm>
#include <limits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Flushes at once, so the line is out before the long step that often follows it.
void Log(const char* text)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
}

// Index 1 has no case of its own: like any unknown number it gives the bilinear filter.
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

CExposureSeries* g_pExposureSeries = nullptr;

// The global pointer follows the series constructed last, and the destructor clears it whichever
// series it points to. Delete the old series before making a new one.
CExposureSeries::CExposureSeries() : m_pCalcState(new SCalcState())
{
    m_vExposures.reserve(kSeriesMaxExposures);
    g_pExposureSeries = this;
}

CExposureSeries::~CExposureSeries()
{
    for (CExposure* e : m_vExposures)
        delete e;
    m_vExposures.clear();
    m_pMaster = nullptr;
    std::free(m_pDepthMap);
    m_pDepthMap = nullptr;
    std::free(m_pMemoryReserve);
    delete m_pCalcState;
    g_pExposureSeries = nullptr;
}

// ---- Exposure list ---------------------------------------------------------------------

CExposure* CExposureSeries::AdmitExposure(SExp& exp, int pending, bool* full)
{
    *full = false;
    // pending counts images that were admitted but are not in the list yet, so they use up places
    // too: 3 in the list and 2 pending count as 5. *full tells this case from a refused image, as
    // both return null; the bitmap stays in exp.
    if (m_vExposures.size() + pending >= kSeriesMaxExposures) {
        ExposureServices::AddProgressText(
            0, QCoreApplication::translate("CExposureSeries", "Die maximale Anzahl ladbarer Bilddateien ist erreicht."), 1);
        *full = true;
        return nullptr;
    }
    auto exposure = std::make_unique<CExposure>();
    if (!exposure->SetSource(exp.strFilePath, exp.pBitmap))
        return nullptr;
    // A refused image is dropped with its bitmap.
    auto drop = [&]() -> CExposure* {
        // The pointer is cleared together with the unload, so a caller that still holds exp cannot
        // free the bitmap a second time.
        FreeImage_Unload(exp.pBitmap);
        exp.pBitmap = nullptr;
        return nullptr;
    };
    // The first image gives the series its size, so it alone is tested for 500 pixels a side; the
    // others must equal it and meet the minimum that way. The size is set here and not when the
    // image joins the list, because pending images are compared with it. Should the first one fail
    // later, the next image finds the count at 0 again and sets the size anew.
    if (m_vExposures.size() + pending == 0) {
        if (exposure->m_iWidth < 500 || exposure->m_iHeight < 500) {
            ExposureServices::AddProgressText(
                1, exposure->GetFileName() + QStringLiteral(": ") +
                       QCoreApplication::translate("CExposureSeries", "Die geladene Bilddatei hat eine zu geringe Auflösung."),
                2);
            return drop();
        }
        m_iWidth = exposure->m_iWidth;
        m_iHeight = exposure->m_iHeight;
        m_iPreviewWidth = exposure->m_iPreviewWidth;
        m_iPreviewHeight = exposure->m_iPreviewHeight;
    } else {
        if (MP_GetDebugOutput()) {
            const QString line = QStringLiteral("  Size Match (Series - New Image): %1,%2 - %3,%4")
                                     .arg(m_iWidth).arg(m_iHeight).arg(exposure->m_iWidth).arg(exposure->m_iHeight);
            Log(line.toUtf8().constData());
        }
        if (exposure->m_iWidth != m_iWidth || exposure->m_iHeight != m_iHeight) {
            ExposureServices::AddProgressText(
                1, exposure->GetFileName() + QStringLiteral(": ") +
                       QCoreApplication::translate("CExposureSeries", "Die geladene Bilddatei hat nicht die passene Auflösung."),
                2);
            return drop();
        }
    }
    // The caller owns the exposure from here on; it is not in the list yet.
    return exposure.release();
}

// The result says whether the series is full, not whether this image was added: a refused or
// failed image also returns IsFull().
bool CExposureSeries::AddExposure(SExp& exp)
{
    bool full = false;
    std::unique_ptr<CExposure> exposure(AdmitExposure(exp, 0, &full));
    if (full)
        return true;
    if (!exposure)
        return IsFull();
    // Prepare takes the bitmap over, also when it fails.
    FIBITMAP* bitmap = exp.pBitmap;
    exp.pBitmap = nullptr;
    // A failed Prepare has posted its own message (out of memory or load).
    if (!exposure->Prepare(bitmap, exp.fPreviewLum))
        return IsFull();
    m_vExposures.append(exposure.release());
    return IsFull();
}

// Adopts an exposure built elsewhere, without the tests of AdmitExposure. The first one gives the
// series its sizes. When the series is full the exposure is not taken and stays with the caller,
// so ask IsFull() first.
void CExposureSeries::AppendExposure(CExposure* exposure)
{
    if (!exposure)
        return;
    if (m_vExposures.isEmpty()) {
        m_iWidth = exposure->m_iWidth;
        m_iHeight = exposure->m_iHeight;
        m_iPreviewWidth = exposure->m_iPreviewWidth;
        m_iPreviewHeight = exposure->m_iPreviewHeight;
    }
    if (!IsFull())
        m_vExposures.append(exposure);
}

// Returns false and changes nothing for null, for an exposure that is not in the list, and for the
// master unless forced. With deleteIt false the caller owns the exposure afterwards.
bool CExposureSeries::TakeOutExposure(CExposure* exposure, bool deleteIt, bool force)
{
    if (!exposure || (!force && exposure == m_pMaster))
        return false;
    const qsizetype i = m_vExposures.indexOf(exposure);
    if (i < 0)
        return false;
    // Forget the master before the object goes: choosing the next master
    // clears the old one's flag.
    if (exposure == m_pMaster)
        m_pMaster = nullptr;
    m_vExposures.remove(i);
    if (deleteIt)
        delete exposure;
    return true;
}

// The middle can move with each removal, so the master is chosen again even if it was not the one
// removed. Of A B C D E the master is C; without A the list is B C D E and index 2 is D.
void CExposureSeries::RemoveExposure(CExposure* exposure, bool deleteIt, bool force)
{
    // The fusion run is started by the caller (the main window recalculates
    // when the calculation state changed).
    if (TakeOutExposure(exposure, deleteIt, force) && !m_vExposures.isEmpty())
        SelectMiddleMaster();
}

// Chooses a master only when forced, the case in which the master itself may have gone. Otherwise
// the master stays, even if it is no longer in the middle, and no synthetic exposure is made
// again.
void CExposureSeries::RemoveExposureWithoutCalc(CExposure* exposure, bool deleteIt, bool force)
{
    if (TakeOutExposure(exposure, deleteIt, force) && force && !m_vExposures.isEmpty())
        SelectMiddleMaster();
}

// Equal or invalid indices are ignored. The master stays the same exposure, wherever it ends up in
// the list.
void CExposureSeries::SwapExposures(int i, int j)
{
    if (i == j || i < 0 || j < 0 || i >= m_vExposures.size() || j >= m_vExposures.size())
        return;
    std::swap(m_vExposures[i], m_vExposures[j]);
}

// Handles three cases: null makes a new synthetic exposure from the master at value and puts it
// last or first; a synthetic exposure is regenerated without a master; a photograph is regenerated
// from the master. When regenerating fails, the exposure is removed and deleted, so the caller
// must not use its pointer afterwards without looking it up. The result tells whether the series
// is full, except for false when the reserve cannot be had.
bool CExposureSeries::ToggleSyntheticExposure(CExposure* exposure, float value, bool append, bool /*recalc*/)
{
    if (!exposure) {
        if (IsFull())
            return true;
        // The reserve is held while the new exposure allocates its buffers. If that succeeds,
        // releasing the reserve leaves that much room for the work that follows.
        if (!AcquireMemoryReserve()) {
            ReportExposureOutOfMemory();
            // Changes nothing after a failed acquire: without a block the count is 0, and the
            // release returns at once.
            ReleaseMemoryReserve();
            return false;
        }
        auto created = std::make_unique<CExposure>();
        const bool ok = m_pMaster && created->Regenerate(m_pMaster, value);
        ReleaseMemoryReserve();
        if (!ok)
            return IsFull();
        if (append)
            m_vExposures.append(created.release());
        else
            m_vExposures.prepend(created.release());
        return IsFull();
    }
    // The master is the source of the synthetic exposures and cannot be made from itself.
    if (exposure == m_pMaster)
        return IsFull();
    if (m_vExposures.lastIndexOf(exposure) < 0)
        return IsFull();
    bool ok;
    if (exposure->m_bSynthetic) {
        ok = exposure->Regenerate(nullptr, -1.0f);
        // An exposure that is no longer synthetic counts among the candidates again, which can
        // move the middle.
        if (ok)
            SelectMiddleMaster();
    } else {
        ok = m_pMaster && exposure->Regenerate(m_pMaster, -1.0f);
    }
    if (!ok)
        RemoveExposure(exposure, true, false);
    return IsFull();
}

// Makes each synthetic exposure again from the present master, at its own stored exposure value.
// Without a master only those with a file path are tried. KeepHeld stands last in the condition,
// so it runs for exposures about to be overwritten and not for skipped ones; if it refuses, the
// exposure keeps its image.
void CExposureSeries::UpdateSyntheticExposures()
{
    for (CExposure* e : m_vExposures)
        if (e->m_bSynthetic && (m_pMaster || !e->m_strFilePath.isEmpty()) &&
            KeepHeld(e, CHeldExposures::ePART_IMAGE))
            e->Regenerate(m_pMaster, e->m_fExposureValue);
}

// Picks the middle photograph by position in the list, not by brightness, so the order of the list
// matters. Synthetic exposures are skipped because they are made from the master. 5 candidates
// give index 2, 4 also give 2, and 1 gives 0. Without a candidate the present master stays.
void CExposureSeries::SelectMiddleMaster()
{
    QVector<CExposure*> candidates;
    for (CExposure* e : m_vExposures) {
        if (e->m_bSynthetic)
            continue;
        e->m_bMaster = false;
        candidates.append(e);
    }
    if (candidates.isEmpty())
        return;
    const int k = int(candidates.size() / 2);
    CExposure* chosen = candidates[k];
    if (MP_GetDebugOutput()) {
        std::printf("Masterindex: %d (%d) - Lum: %f\n", k, int(candidates.size()), double(chosen->m_fAvgLuminance));
        std::fflush(stdout);
    }
    CExposure* previous = m_pMaster;
    if (previous)
        previous->m_bMaster = false;
    m_pMaster = chosen;
    chosen->m_bMaster = true;
    // When the choice is the same exposure as before, the synthetic exposures are still right and
    // nothing is made again.
    if (chosen != previous) {
        UpdateSyntheticExposures();
        if (!chosen->m_bExifLoaded)
            chosen->LoadExif();
    }
}

// Uses the series' sizes for every exposure, so the exposures' buffers must have these sizes when
// it is called. Exposures without both buffers are skipped.
void CExposureSeries::ResamplePreviews()
{
    for (CExposure* e : m_vExposures)
        if (e->m_pImage && e->m_pPreview)
            MP_MT_ResampleRegion(float(m_iPreviewWidth), float(m_iPreviewHeight), float(m_iPreviewWidth),
                                 float(m_iWidth), float(m_iHeight), 0.0f, 0.0f, float(m_iWidth), float(m_iHeight),
                                 e->m_pImage, e->m_pPreview);
}

namespace {

// An index outside the list gives its nearest end: in a list of 3, index -1 gives the first and
// index 7 the last. Null means an empty list and never a wrong index.
CExposure* ClampedExposure(const QVector<CExposure*>& list, int index)
{
    if (list.isEmpty())
        return nullptr;
    return list[std::clamp<qsizetype>(index, 0, list.size() - 1)];
}

}  // namespace

// The buffer still belongs to the exposure: the pointer is of no use once the exposure is deleted
// or its buffers are replaced. It may be null for an exposure without that buffer.
uint16_t* CExposureSeries::GetExposureBuffer(int index) const
{
    CExposure* e = ClampedExposure(m_vExposures, index);
    return !e ? nullptr : ExposureServices::PreviewMode() ? e->m_pPreview : e->m_pImage;
}

uint16_t* CExposureSeries::GetExposureFusionWeightMap(int index) const
{
    CExposure* e = ClampedExposure(m_vExposures, index);
    return !e ? nullptr : ExposureServices::PreviewMode() ? e->m_pWeightPreview : e->m_pWeight;
}

// Gives the signed manual map; the unsigned weights come from GetExposureFusionWeightMap.
int16_t* CExposureSeries::GetExposureWeightMap(int index) const
{
    CExposure* e = ClampedExposure(m_vExposures, index);
    return !e ? nullptr : ExposureServices::PreviewMode() ? e->m_pManualWeightPreview : e->m_pManualWeight;
}

QString CExposureSeries::GetExposureFileName(int index) const
{
    CExposure* e = ClampedExposure(m_vExposures, index);
    return e ? e->GetFileName() : QString();
}

// ---- Calculation state -----------------------------------------------------------------

void SCalcState::Capture(const CExposureSeries& series)
{
    // The pointers are stored as identities for Equals, which compares but does not follow them,
    // so they may outlive their exposures. Entries from n on keep old values; iCount keeps Equals
    // from looking at them.
    const int n = int(std::min<qsizetype>(series.m_vExposures.size(), kSeriesMaxExposures));
    for (int i = 0; i < n; ++i) {
        const CExposure* e = series.m_vExposures[i];
        apExposures[i] = const_cast<CExposure*>(e);
        afLuminance[i] = e->m_fAvgLuminance;
        afWeight[i] = e->m_fGlobalWeight;
        abActive[i] = e->m_bActive;
        abMaster[i] = e->m_bMaster;
        abSynthetic[i] = e->m_bSynthetic;
        afExposureValue[i] = e->m_fExposureValue;
    }
    iCount = n;
    strOperator = series.m_strFusionOperator;
    std::memcpy(afParams, series.m_fParams, sizeof(afParams));
}

// Compares exactly and in list order, so swapping two different exposures already counts as a
// change. The float tests are written as !(a == b) to make a NaN differ from everything, itself
// included; a state with a NaN never equals the series.
bool SCalcState::Equals(const CExposureSeries* series) const
{
    if (!series || series->m_vExposures.size() != iCount)
        return false;
    for (int i = 0; i < iCount; ++i) {
        const CExposure* e = series->m_vExposures[i];
        if (apExposures[i] != e || !(afLuminance[i] == e->m_fAvgLuminance) || !(afWeight[i] == e->m_fGlobalWeight) ||
            !(afExposureValue[i] == e->m_fExposureValue) || abActive[i] != uint8_t(e->m_bActive) ||
            abMaster[i] != uint8_t(e->m_bMaster) || abSynthetic[i] != uint8_t(e->m_bSynthetic))
            return false;
    }
    if (strOperator != series->m_strFusionOperator)
        return false;
    // Compared value by value and not as bytes: 0.0 and -0.0 are equal here, and a NaN is not
    // equal to itself.
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 256; ++c)
            if (!(afParams[r][c] == series->m_fParams[r][c]))
                return false;
    return true;
}

// With iCount at 0 a series that holds exposures can no longer equal the state, whatever its
// values are.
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
    s.iCount = 0;
}

// In preview mode the full-size result is not the working image and its memory can go; otherwise
// it is in use and kept.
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

// The block is shared and counted: the first acquire allocates it, and each success needs one
// release. After two acquires the first release returns 1 and keeps the block, the second returns
// 0 and frees it. A failed acquire does not count.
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
    // A release too many is ignored, so the count cannot drop below 0 and spoil the next acquire.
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
    // The buffer only grows, and a smaller stack reuses it. It holds three values per pixel
    // because PrepareDepthMap later spreads the single channel to three in place; 6000 x 4000
    // pixels need 144,000,000 bytes. The old block goes before the new one is requested, so the
    // two never exist together.
    if (m_iDepthCapacity < pixels || !m_pDepthMap) {
        std::free(m_pDepthMap);
        m_pDepthMap = static_cast<uint16_t*>(MP_AllocLarge(uint64_t(pixels) * 3 * sizeof(uint16_t)));
        // On failure the capacity becomes 0 along with the null pointer, so the next call tries
        // again.
        m_iDepthCapacity = m_pDepthMap ? pixels : 0;
    }
    if (!m_pDepthMap)
        return;
    m_iDepthWidth = stack->iWidth;
    m_iDepthHeight = stack->iHeight;
    // The stack only borrows the map; a later call that needs a larger buffer frees the one it
    // points to.
    stack->pDepthMap = m_pDepthMap;
    CAlignmentThreadPool pool;
    AddMergeStripes(pool, eJOB_DEPTH_STRIPE, stack, stack->iHeight, 64, 1, 64,
                    ExposureServices::DepthInverted() ? 1 : 0);
    pool.Run();
}

// Works in place on the map CreateDepthMap made: blur, spread one channel to three, then the two
// kernels on three channels. It expects one value per pixel and leaves three, so it may run once
// for each CreateDepthMap. strength is a share of the shorter side; 0 or less skips the blur.
void CExposureSeries::PrepareDepthMap(float strength)
{
    if (!m_pDepthMap || m_iDepthWidth <= 0 || m_iDepthHeight <= 0)
        return;
    const int w = m_iDepthWidth, h = m_iDepthHeight;
    const float sampleRate = MP_GetSampleRate();
    const float kernelExponent = MP_GetKernelExponent();
    // Fixed values, so that the result does not depend on the user's settings. They must be set
    // before params is filled, because kernel_exponent is read back from the engine below. Both
    // are engine-wide and restored in the last two lines, so a return added in between would leave
    // them changed.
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
        // With strength 0.125 a map of 4000 x 3000 pixels gets a kernel size of 375.
        params->p[0][0] = float(shorter) * strength;
        params->p[1][0] = 2.0f;
        MP_MT_BlurUnsignedShortBufferKernelSize(int(float(shorter) * strength), 2, w, h, m_pDepthMap,
                                                m_pDepthMap, 2, 2);
    }
    // one channel to three, from the end so that it works in place
    const size_t n = size_t(w) * size_t(h);
    // Start at the opposite ends, so the first value replaces both.
    uint16_t lo = 65535, hi = 0;
    // Pixel i is written to i * 3 and the two places after it, never below i, so going down
    // overwrites only values already read. Going up, pixel 0 would destroy the values of pixels 1
    // and 2. The test i-- > 0 also ends correctly for an unsigned counter.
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
    // Removes the blur's size and exponent, which the next kernel would otherwise receive in the
    // same table.
    std::memset(params->p, 0, sizeof(params->p));
    params->p[0][0] = 0.1f;
    // The slope footprint: the dispatcher call below does not prepare it, and
    // without it the horizontal slopes would stay flat.
    const float radius = params->p[0][0] * 50.0f * params->previewscalingfactor * params->unit_kernel_multiplier;
    MP_calcKernelWidths(std::max(1, int(radius)), params.get());
    MP_ExecuteKernelCPU("MP_calcPixel3duv", w, h, m_pDepthMap, m_pDepthMap, 6, 6, params.get(), -1, 0.0f, 0.0f);

    MP_UI_SetSampleRate(sampleRate);
    MP_UI_SetKernelExponent(kernelExponent);
}

// ---- Rescaling of loaded photographs --------------------------------------------------

double RescaleRaiseLimit(int bw, int bh)
{
    // The larger of a multiple of the picture's own area and a fixed floor, so that a small
    // picture may still be raised. Negative sides count as 0 and leave the floor. The product is
    // made in double, where it cannot overflow as int could.
    return std::max(kRescaleRaiseGrowth * double(std::max(0, bw)) * double(std::max(0, bh)),
                    kRescaleRaiseFloorPixels);
}

// percent is a share of the area, so each side is scaled by its square root, cut to whole
// percents: 50 percent gives f = 0.7071 and l = 70, and 6000 x 4000 becomes 4200 x 2800. The steps
// that follow run in order: raise small pictures, lower huge ones, then let the caller's size
// replace the result if it is within the limit.
void CalcRescaleTarget(int bw, int bh, int percent, float factor, int width, int height, float* tw, float* th)
{
    float f = std::sqrt(float(percent) * 0.01f);
    if (factor > 0.0f)
        f *= factor;
    const int64_t l = int64_t(f * 100.0f);
    float w = float(std::max<int64_t>(1, l * bw / 100));
    float h = float(std::max<int64_t>(1, l * bh / 100));
    const double limit = RescaleRaiseLimit(bw, bh);
    // A short side raises both sides by the same factor: 1000 x 400 gives s = 0.7996 and becomes
    // about 1250.6 x 500.25, if the limit allows it. The quarter pixel above 500 takes up
    // rounding, as the caller cuts to whole pixels and AdmitExposure refuses 499.
    if (w < 500.25f || h < 500.25f) {
        const float s = std::min(w / 500.25f, h / 500.25f);
        const double area = double(w) * double(h);
        if (area / (double(s) * double(s)) <= limit) {
            w /= s;
            h /= s;
        } else if (area < limit) {
            // A thin picture: raised only as far as the limit, towards the
            // minimum side (never lowered here).
            const float k = float(std::sqrt(limit / area));
            w *= k;
            h *= k;
        }
    }
    // Takes half a percent off both sides per turn, so the aspect is kept.
    while (double(w) * double(h) / 1000000.0 > 715.827881) {
        w *= 0.995f;
        h *= 0.995f;
    }
    // The caller's size (the series' first image for one of about its area)
    // within the same limit; a larger one would be a raise without bound.
    if (width > 0 && height > 0 && double(width) * double(height) <= limit) {
        // Replaces the calculated sides entirely, aspect included. With either side at 0 or less
        // the calculated target stands.
        w = float(width);
        h = float(height);
    }
    *tw = w;
    *th = h;
}

// Takes the bitmap over and returns the one to use from now on. After a successful rescale the
// source has been unloaded, so the caller must replace its pointer by the result. If the size
// already fits or the rescale fails, the source itself comes back unscaled.
FIBITMAP* CExposureSeries::RescaleLoadedBitmap(FIBITMAP* bitmap, float factor, int width, int height)
{
    if (!bitmap)
        return nullptr;
    const int percent = ExposureServices::FilterPluginMode() ? 100 : ExposureServices::RawScalingPercent();
    const int bw = int(FreeImage_GetWidth(bitmap)), bh = int(FreeImage_GetHeight(bitmap));
    float tw = 0.0f, th = 0.0f;
    CalcRescaleTarget(bw, bh, percent, factor, width, height, &tw, &th);
    // Both sides must be less than a pixel off; then resampling is skipped.
    if (std::fabs(float(bw) - tw) < 1.0f && std::fabs(float(bh) - th) < 1.0f)
        return bitmap;

    const double stamp = MP_GetTimestamp();
    std::printf("ReScaling Image: %d,%d -> %d,%d\n", bw, bh, int(tw), int(th));
    std::fflush(stdout);
    FIBITMAP* scaled = FreeImage_Rescale(bitmap, int(tw), int(th),
                                         RescaleFilter(ExposureServices::RawScalingMethod()));
    if (scaled) {
        Log("Clone Metadata");
        // The metadata is read from the source, so it has to be copied before the source is
        // unloaded.
        FreeImage_CloneMetadata(scaled, bitmap);
        Log("Unload Source Image");
        FreeImage_Unload(bitmap);
    }
    std::printf("ReScaling finsihed - %11.4f ms\n", MP_GetElapsedMs(stamp));
    std::fflush(stdout);
    return scaled ? scaled : bitmap;
}

// A strict order, as sorting needs: names that differ only in case count as equivalent, neither
// less than the other.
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
    // e and f start at -1 so that the first two turns always pass the growth test when r is above
    // 1: e / f is 1 on the first turn and not positive on the second. Real means are compared from
    // the third turn on. The negated test also ends the loop when both means are 0, since 0 / 0
    // compares false.
    int t = 1;
    float e = -1.0f, f = -1.0f;
    while (e < c && t < limit) {
        if (!(r > e / f))
            break;
        // 3 percent of 800 lines are 24 lines; 1 percent of 50 is cut to 0 and raised to 1, so
        // that a band is never empty.
        const int n = std::max(1, int(int64_t(t) * extent / 100));
        const float next = mean(n);
        ++t;
        f = e;
        e = next;
    }
    // One more than the percentage of the last band measured, and at least 1 even if no band was.
    return t;
}

}  // namespace

// Takes 1 percent off both sides per step until at most a million pixels remain, which keeps the
// aspect: 6000 x 4000 ends after 159 steps at 1213 x 809. Smaller pictures keep their size. The
// step limit ends the loop for any input, and the sides never go below 1.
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

// Measures on a reduced copy: a detail value for each inner pixel first, then a band growing
// inwards from each side. The results are percentages of the picture's height or width, not
// pixels. Without an image or without memory all four are 0. Each output pointer may be null.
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
        // The outermost ring is left out because each pixel is compared with its four neighbours.
        for (int y = 1; y < rh - 1; ++y) {
            float rowSum = 0.0f;
            for (int px = 1; px < rw - 1; ++px) {
                const int s = sum3(px, y);
                const float d = scale * float(std::abs(s - sum3(px - 1, y)) + std::abs(s - sum3(px, y + 1)) +
                                              std::abs(s - sum3(px, y - 1)) + std::abs(s - sum3(px + 1, y)));
                map[size_t(y) * rw + px] = d;
                rowSum += d;
            }
            // Column 0 is no inner pixel, so its place holds the row's sum. rowsMean then reads
            // one value per row, and colsMean must start at column 1 to keep the sums out.
            map[size_t(y) * rw] = rowSum;
        }

        // x scales both limits, so a larger x accepts more detail and gives wider borders; x = 1
        // gives 0.0045 and 1.015.
        const float c = x * 0.0045f, ratio = x * 1.015f;
        // inner rows 1 .. rh - 2 and columns 1 .. rw - 2 only, however large the limits
        const int innerRows = std::max(0, rh - 2), innerCols = std::max(0, rw - 2);
        auto rowsMean = [&](int first, int n) {
            float sum = 0.0f;
            for (int y = first; y < first + n; ++y)
                sum += map[size_t(y) * rw];
            // The factor 4 turns the sum of four differences into a mean. The minimum of 1 avoids
            // a division by zero for pictures of two lines or fewer.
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
        // The band ends at the last inner row: with rh = 800 and n = 24 it covers the rows 775 to
        // 798. The right side is measured the same way in columns.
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

// ---- Project part ----------------------------------------------------------------------

namespace {

// The texts are marked with QT_TRANSLATE_NOOP where they are written and looked up here at run
// time; both must name the same context or no translation is found.
QString SeriesText(const char* text)
{
    return QCoreApplication::translate("CExposureSeries", text);
}

// pattern must contain exactly one integer conversion: "CMap%04i.dat" with index 7 gives
// CMap0007.dat.
QString SideFilePath(const QString& folder, const char* pattern, int index)
{
    return folder + QDir::separator() + QString::asprintf(pattern, index);
}

// Ends in a slash, so a key name can be appended directly; the group's own name is this text with
// the last character chopped off.
QString ExposureGroup(int index)
{
    return QString::asprintf("Exposure%04i/", index);
}

// A stored number; a non-finite value reads as a missing one (fallback).
float SeriesFiniteValue(double stored, float fallback)
{
    // Tested after the conversion to float, so a number too large for float, such as 1e300, also
    // gives the fallback.
    const float v = float(stored);
    return std::isfinite(v) ? v : fallback;
}

// The series' own keys, read strictly; a missing key keeps its default.
struct SSeriesStoredKeys
{
    unsigned count = 0;
    int width = 0, height = 0, previewWidth = 0, previewHeight = 0;
    // Tells a missing factor from a stored 0, since both leave scaling at 0.
    bool hasScaling = false;
    double scaling = 0.0;
};

struct SSeriesStoredExposure
{
    bool active = false, master = false, dark = false, flat = false, synthetic = false;
    // Marked synthetic as the master: its image is read all the same.
    bool syntheticMaster = false;
    double globalWeight = 0.0, exposureValue = 0.0, avgLuminance = 0.0;
};

struct SSeriesStored
{
    SSeriesStoredKeys keys;
    int count = 0;   // exposures read, at most kSeriesMaxExposures
    std::vector<SSeriesStoredExposure> exposures;
};

// False with the key in *badKey when a value is of another form than the writer's.
bool ReadSeriesKeys(const QSettings& s, SSeriesStoredKeys* k, QString* badKey)
{
    // The && chain below stops at the first key that fails, so *badKey names that one and the keys
    // after it are not read.
    const auto check = [&](bool ok, const char* key) {
        if (!ok)
            *badKey = QStringLiteral("ExposureSeries/") + QLatin1String(key);
        return ok;
    };
    k->hasScaling = s.contains(QStringLiteral("ExposureSeries/ScalingFactor"));
    return check(ProjectValue::ReadUInt(s, QStringLiteral("ExposureSeries/Size"), &k->count), "Size") &&
           check(ProjectValue::ReadInt(s, QStringLiteral("ExposureSeries/Width"), &k->width), "Width") &&
           check(ProjectValue::ReadInt(s, QStringLiteral("ExposureSeries/Height"), &k->height), "Height") &&
           check(ProjectValue::ReadInt(s, QStringLiteral("ExposureSeries/WidthPrev"), &k->previewWidth),
                 "WidthPrev") &&
           check(ProjectValue::ReadInt(s, QStringLiteral("ExposureSeries/HeightPrev"), &k->previewHeight),
                 "HeightPrev") &&
           check(ProjectValue::ReadReal(s, QStringLiteral("ExposureSeries/ScalingFactor"), &k->scaling),
                 "ScalingFactor");
}

bool ReadSeriesExposureKeys(const QSettings& s, const QString& group, SSeriesStoredExposure* e, QString* badKey)
{
    const auto flag = [&](const char* key, bool* v) {
        const QString name = group + QLatin1String(key);
        if (ProjectValue::ReadBool(s, name, v))
            return true;
        *badKey = name;
        return false;
    };
    const auto real = [&](const char* key, double* v) {
        const QString name = group + QLatin1String(key);
        if (ProjectValue::ReadReal(s, name, v))
            return true;
        *badKey = name;
        return false;
    };
    if (!(flag("Active", &e->active) && flag("Master", &e->master) && flag("Dark", &e->dark) &&
          flag("Flat", &e->flat) && flag("Synthetic", &e->synthetic) && real("GlobalWeight", &e->globalWeight) &&
          real("ExposureValue", &e->exposureValue) && real("AvgLuminance", &e->avgLuminance)))
        return false;
    // A master is never made from another exposure.
    e->syntheticMaster = e->master && e->synthetic;
    // Must come after syntheticMaster is set, which needs the flag as it was stored.
    e->synthetic = e->synthetic && !e->master;
    return true;
}

// The file's groups of exposures ("Exposure" and four digits).
QStringList ExposureGroups(const QSettings& s)
{
    QStringList groups = s.childGroups();
    const auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    // Keeps names of 8 letters and 4 digits: Exposure0003 stays, ExposureSeries with its 14
    // characters goes. Only the digits 0 to 9 count, not those of other scripts that Qt also calls
    // digits.
    groups.removeIf([&](const QString& g) {
        return g.size() != 12 || !g.startsWith(QLatin1String("Exposure")) || !std::all_of(g.begin() + 8, g.end(), digit);
    });
    return groups;
}

// Reads the series' keys and those of every exposure they count; the
// damaged-project message (naming the project file) when one is of another
// form than the writer's, when the count is missing (so is the series' group
// then), when it is not the number of exposure groups the file holds or an
// exposure it counts has no group, or when an exposure is synthetic and none
// is the master it is made from. Empty when sound.
QString ReadSeriesProject(const QSettings& s, SSeriesStored* out)
{
    const QString file = Helper::SettingsFilePath(s);
    const auto damaged = [&](const char* text, const QString& key) { return SeriesText(text).arg(file, key); };
    const char* const badValue =
        QT_TRANSLATE_NOOP("CExposureSeries", "Die Projektdatei %1 ist beschädigt: ungültiger Wert für %2.");
    const char* const missing = QT_TRANSLATE_NOOP("CExposureSeries", "Die Projektdatei %1 ist beschädigt: %2 fehlt.");
    QString badKey;
    if (!ReadSeriesKeys(s, &out->keys, &badKey))
        return damaged(badValue, badKey);
    const QString size = QStringLiteral("ExposureSeries/Size");
    // A missing Size was read as 0 without complaint, so its presence has to be asked for
    // separately.
    if (!s.contains(size))
        return damaged(missing, size);
    const QStringList groups = ExposureGroups(s);
    // The general test below would catch this too; the case has its own message.
    if (out->keys.count == 0 && !groups.isEmpty())
        return damaged(QT_TRANSLATE_NOOP("CExposureSeries", "Die Projektdatei %1 ist beschädigt: %2 ist 0, die "
                                                            "Datei nennt aber Belichtungen."),
                       size);
    if (out->keys.count != unsigned(groups.size()))
        return SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Die Projektdatei %1 ist beschädigt: %2 ist %3, die "
                                                               "Datei enthält aber %4 Belichtungen."))
            .arg(file, size, QString::number(out->keys.count), QString::number(groups.size()));
    // Cut to the maximum only after the full number was compared with the groups, so a file with
    // more exposures than the series can take is not called damaged.
    out->count = int(std::min<unsigned>(out->keys.count, unsigned(kSeriesMaxExposures)));
    out->exposures.assign(size_t(out->count), SSeriesStoredExposure());
    const QSet<QString> groupSet(groups.begin(), groups.end());
    for (int i = 0; i < out->count; ++i) {
        const QString group = ExposureGroup(i);
        // Equal numbers do not mean that the groups run without a gap: Size 2 with Exposure0000
        // and Exposure0002 passes the test above and fails here for Exposure0001.
        if (!groupSet.contains(group.chopped(1)))
            return damaged(missing, group.chopped(1));
        if (!ReadSeriesExposureKeys(s, group, &out->exposures[size_t(i)], &badKey))
            return damaged(badValue, badKey);
    }
    const auto& e = out->exposures;
    const auto synthetic = std::find_if(e.begin(), e.end(), [](const SSeriesStoredExposure& x) { return x.synthetic; });
    // A master's synthetic flag was cleared when it was read, so it is not found here as an
    // exposure that needs a master.
    if (synthetic != e.end() && std::none_of(e.begin(), e.end(), [](const SSeriesStoredExposure& x) { return x.master; }))
        return damaged(QT_TRANSLATE_NOOP("CExposureSeries", "Die Projektdatei %1 ist beschädigt: %2 ist synthetisch, "
                                                            "die Datei nennt aber keinen Master."),
                       ExposureGroup(int(synthetic - e.begin())).chopped(1));
    return QString();
}

// True when a side of full pixels scaled by factor gives the preview side
// (the preview's sizes are the scaled ones cut to whole pixels; the
// tolerance takes the float rounding of the stored factor).
bool ScaleGivesPreviewSide(int full, int preview, double factor)
{
    // A preview side of 750 fits scaled values above 749.99 and below 751.01. 3001 * 0.25 = 750.25
    // is such a value.
    const double scaled = double(full) * factor;
    return scaled > double(preview) - 0.01 && scaled < double(preview) + 1.01;
}

// The previews a load builds and the preview scale that gives them.
struct SSeriesPreviewScale
{
    float factor = 1.0f;
    int width = 0, height = 0;   // the previews' size
    QByteArray note;             // why the stored factor was not kept; empty when it was
};

// The preview scale of a loaded series, one that gives the previews it
// builds: the stored factor when it is one (above 0 and finite, clamped to 1
// as the engine clamps it) and gives the stored previews' size; else the one
// a new series of the full size gets, when that gives them; else the stored
// previews' own (the larger of their sides over the full ones, checked on
// both axes). When no scale gives them (sides not in proportion, or none
// stored) the previews are made anew at a new series' size and scale.
// Leaves the engine's preview scale as it was.
SSeriesPreviewScale SeriesPreviewScale(const SSeriesStoredKeys& k)
{
    const int w = k.width, h = k.height, pw = k.previewWidth, ph = k.previewHeight;
    // (previews of at least a pixel a side)
    const auto gives = [&](float factor) {
        return pw > 0 && ph > 0 && ScaleGivesPreviewSide(w, pw, factor) && ScaleGivesPreviewSide(h, ph, factor);
    };
    // The stored size is the starting point; just the last case below replaces it.
    SSeriesPreviewScale out;
    out.width = pw;
    out.height = ph;
    if (k.hasScaling && std::isfinite(k.scaling) && float(k.scaling) > 0.0f) {
        out.factor = std::min(float(k.scaling), 1.0f);
        if (gives(out.factor))
            return out;
    }
    // (the engine's scale is set only once the load succeeded)
    float fw = 0.0f, fh = 0.0f, newSeries = 1.0f;
    MP_PreviewSizeFor(float(w), float(h), MP_GetPreviewMegapixels(), &fw, &fh, &newSeries);
    const QByteArray stored = k.hasScaling ? QByteArray::number(k.scaling) : QByteArrayLiteral("missing");
    const QByteArray previews = QByteArray::number(pw) + 'x' + QByteArray::number(ph);
    // The larger ratio is taken because cutting to whole pixels can only lower a ratio. Full 4000
    // x 3001 with previews of 1000 x 750 gives 0.25 and 0.2499, and 0.25 is the scale that gives
    // both sides. w and h must be above 0, which ValidStoredSizes has ensured in LoadProject.
    const float own = pw > 0 && ph > 0 ? std::max(float(pw) / float(w), float(ph) / float(h)) : 0.0f;
    if (gives(newSeries)) {
        out.factor = newSeries;
        out.note = "as for a new series, which gives the stored previews of " + previews;
    } else if (own > 0.0f && own <= 1.0f && gives(own)) {
        out.factor = own;
        out.note = "given by the stored previews of " + previews;
    } else {
        out.factor = newSeries;
        out.width = int(fw);
        out.height = int(fh);
        out.note = (own > 0.0f ? "as for a new series; no scale gives the stored previews of " + previews
                               : QByteArray("as for a new series; no previews stored")) +
                   ", new previews of " + QByteArray::number(out.width) + 'x' + QByteArray::number(out.height);
    }
    // Every path but the one that keeps the stored factor ends here with a note, which LoadProject
    // prints.
    out.note = "ExposureSeries/ScalingFactor " + stored + ": " + QByteArray::number(double(out.factor), 'f', 6) +
               ' ' + out.note;
    return out;
}

// The exposure index of a side file name "<prefix>NNNN.dat" or of one of its
// chunk files ("<prefix>NNNN.datK", K from 1 without leading zeros); -1 for
// any other name.
int SideFileIndex(const QString& name, QLatin1String prefix)
{
    // digits is the place where the four digits start. With the prefix CMap, CMap0012.dat and its
    // chunk CMap0012.dat3 both give 12, while CMap0012.dat0 and CMap0012.dat.tmp give -1.
    const qsizetype digits = prefix.size(), suffix = digits + 4;
    if (!name.startsWith(prefix) || name.size() < suffix + 4 || name.mid(suffix, 4) != QLatin1String(".dat"))
        return -1;
    int index = 0;
    for (qsizetype k = digits; k < suffix; ++k) {
        const QChar c = name.at(k);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        index = index * 10 + (c.unicode() - '0');
    }
    const qsizetype chunk = suffix + 4;
    if (name.size() > chunk && name.at(chunk) == QLatin1Char('0'))
        return -1;
    for (qsizetype k = chunk; k < name.size(); ++k)
        if (name.at(k) < QLatin1Char('0') || name.at(k) > QLatin1Char('9'))
            return -1;
    // A number no exposure can have counts as a foreign name, so that file is left alone.
    return index < kSeriesMaxExposures ? index : -1;
}

// Removes the side files (with their chunk files) of exposures from count on
// and the image files of synthetic exposures: one listing of the folder, not
// a probe for every name an exposure could have.
void RemoveStaleSideFiles(const QString& folder, const QVector<CExposure*>& exposures)
{
    // Runs after the new files are in place: exposures must be the list that was just saved, since
    // its count and its synthetic flags decide what is deleted.
    const int count = int(exposures.size());
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("CMap*"), QStringLiteral("MWMap*")},
                                            QDir::Files | QDir::System | QDir::CaseSensitive);
    for (const QString& name : names) {
        const int image = SideFileIndex(name, QLatin1String("CMap"));
        const int weight = SideFileIndex(name, QLatin1String("MWMap"));
        // The range is tested before exposures[image] is read. weight needs no test for -1,
        // because -1 >= count is false for any count.
        if ((image >= 0 && (image >= count || exposures[image]->m_bSynthetic)) || weight >= count)
            QFile::remove(dir.filePath(name));
    }
}

QString Counter(int i, int count)
{
    return QStringLiteral(" ... %1/%2").arg(i).arg(count);
}

// Sides within the engine's limits (32767 a side, 536870911 pixels).
bool ValidSeriesSize(int w, int h)
{
    // Both limits are needed: 32767 x 16384 is 536,854,528 pixels and passes, while 32767 x 32767
    // keeps the side limit but has too many pixels.
    return w > 0 && h > 0 && w <= 32767 && h <= 32767 && int64_t(w) * h <= 536870911;
}

// A preview side of 0 (or none stored) is no previews: the load makes them.
bool ValidStoredSizes(int w, int h, int pw, int ph)
{
    // One side at 0 is enough for no previews, provided neither is negative. Previews that exist
    // must be valid themselves, and no preview side may exceed the full one.
    const bool previews = pw == 0 || ph == 0 ? pw >= 0 && ph >= 0 : ValidSeriesSize(pw, ph);
    return ValidSeriesSize(w, h) && previews && pw <= w && ph <= h;
}

}  // namespace

// Makes the same tests of keys and sizes as LoadProject and then checks the side files, without
// touching the series. A project without exposures is in order. error may be null and gets the
// reason when the result is false.
bool CExposureSeries::CheckProjectFiles(const QSettings* settings, const QString& dataFolder, QString* error)
{
    SSeriesStored stored;
    const QString damage = ReadSeriesProject(*settings, &stored);
    if (!damage.isEmpty()) {
        if (error)
            *error = damage;
        return false;
    }
    if (stored.count <= 0)
        return true;
    const SSeriesStoredKeys& keys = stored.keys;
    if (!ValidStoredSizes(keys.width, keys.height, keys.previewWidth, keys.previewHeight)) {
        if (error)
            *error =
                SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Die Bildgröße der Belichtungsreihe ist ungültig."));
        return false;
    }
    const uint64_t pixels = uint64_t(keys.width) * uint64_t(keys.height);
    for (int i = 0; i < stored.count; ++i) {
        const bool synthetic = stored.exposures[size_t(i)].synthetic;
        // CheckBufferFiles reports a problem with a true value, the reverse of this function's
        // result. The expected sizes are 6 bytes per pixel for the image and 2 for the manual
        // weights, so 144,000,000 and 48,000,000 for 6000 x 4000. A synthetic exposure has no
        // image file, so only its weights are checked.
        if ((!synthetic && CheckBufferFiles(pixels * 6, SideFilePath(dataFolder, "CMap%04i.dat", i), error)) ||
            CheckBufferFiles(pixels * 2, SideFilePath(dataFolder, "MWMap%04i.dat", i), error))
            return false;
    }
    return true;
}

// Writes the keys on the calling thread and queues one job per exposure for the side files, which
// are written in pool.Run(). A failed job does not stop the others. Nothing is returned: failures
// go to IProject::ReportSaveFailure and to the progress text.
void CExposureSeries::SaveProject(QSettings* settings, const QString& dataFolder)
{
    constexpr unsigned kStep = 9;
    ExposureServices::AddProgressText(kStep,
                                      SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Speichere Projektdatei.")), 0);
    const int count = int(m_vExposures.size());
    settings->setValue(QStringLiteral("ExposureSeries/Size"), unsigned(count));
    // A negative size is stored as 0, since the cast to unsigned would make it a huge number.
    settings->setValue(QStringLiteral("ExposureSeries/Width"), unsigned(std::max(0, m_iWidth)));
    settings->setValue(QStringLiteral("ExposureSeries/Height"), unsigned(std::max(0, m_iHeight)));
    settings->setValue(QStringLiteral("ExposureSeries/WidthPrev"), unsigned(std::max(0, m_iPreviewWidth)));
    settings->setValue(QStringLiteral("ExposureSeries/HeightPrev"), unsigned(std::max(0, m_iPreviewHeight)));
    settings->setValue(QStringLiteral("ExposureSeries/ScalingFactor"), double(MP_GetPreviewScalingFactor()));
    // Groups of exposures beyond the count (a settings object written before)
    // go: the count is the number of groups the file holds.
    for (const QString& group : ExposureGroups(*settings))
        if (group.mid(8).toInt() >= count)
            settings->remove(group);

    const double stamp = MP_GetTimestamp();
    Log("_____________________________________________________________");
    Log("Save Project");
    MP_ClearBuffer();
    if (MP_GetDebugOutput())
        std::printf("Using up to %d threads at 32BIT\n", MP_GetMaxParallelBuffers(m_iWidth, m_iHeight, 14));

    // New files are written under temporary names and renamed when complete;
    // stale files of the last save are removed only after every write
    // succeeded, so a failed save keeps the last good project's files.
    CAlignmentThreadPool pool;
    for (int i = 0; i < count; ++i) {
        CExposure* e = m_vExposures[i];
        const QString group = ExposureGroup(i);
        settings->setValue(group + QStringLiteral("FileName"), e->m_strFileName);
        settings->setValue(group + QStringLiteral("FilePath"), e->m_strFilePath);
        settings->setValue(group + QStringLiteral("Active"), e->m_bActive);
        settings->setValue(group + QStringLiteral("Master"), e->m_bMaster);
        settings->setValue(group + QStringLiteral("Dark"), e->m_bDark);
        settings->setValue(group + QStringLiteral("Flat"), e->m_bFlat);
        settings->setValue(group + QStringLiteral("Synthetic"), e->m_bSynthetic);
        settings->setValue(group + QStringLiteral("GlobalWeight"), double(e->m_fGlobalWeight));
        settings->setValue(group + QStringLiteral("ExposureValue"), double(e->m_fExposureValue));
        settings->setValue(group + QStringLiteral("AvgLuminance"), double(e->m_fAvgLuminance));
        CAlignmentThread* t = pool.AddThread(eJOB_SAVE_EXPOSURE);
        // The job only borrows the exposure, so the list must stay as it is until pool.Run() has
        // returned.
        t->m_pExposure = e;
        t->m_strImagePath = SideFilePath(dataFolder, "CMap%04i.dat", i);
        t->m_strWeightPath = SideFilePath(dataFolder, "MWMap%04i.dat", i);
        ExposureServices::PostProgress(
            kStep,
            SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Belichtungsreihenbild wird komprimiert")) +
                Counter(i + 1, count),
            0, float(i + 1) * 0.75f / float(count));
    }
    ExposureServices::AddProgressText(kStep, SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Bitte Geduld")), 1);
    pool.Run();

    bool failed = false;
    // Goes through all jobs, so each file that failed is reported and not just the first.
    for (CAlignmentThread* t : pool.m_vThreads) {
        if (!t->m_iResult)
            continue;
        failed = true;
        IProject::ReportSaveFailure(t->m_strError);
        ExposureServices::AddProgressText(
            kStep,
            SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Dateifehler:")) + QStringLiteral(" ") +
                SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Eine Datei konnte nicht geschrieben werden")),
            2);
    }
    if (!failed) {
        // A synthetic exposure has no image file.
        RemoveStaleSideFiles(dataFolder, m_vExposures);
        ExposureServices::AddProgressText(kStep,
                                          SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Projekt gespeichert")), 0);
    }
    std::printf("%11.4f ms Save Project time\n", MP_GetElapsedMs(stamp));
    std::fflush(stdout);
}

// Fills an empty series or appends to one of the same sizes. The steps depend on each other:
// strict reading, size tests, preview scale, allocation, side files, previews, synthetic
// exposures, and the takeover last. Nothing is returned; a failure shows in the progress text.
void CExposureSeries::LoadProject(QSettings* settings, const QString& dataFolder)
{
    constexpr unsigned kStep = 10;
    ExposureServices::AddProgressText(kStep, SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Lade Projektdatei.")), 0);
    // Every value is read strictly before anything is built: one of another
    // form than the writer's is damage.
    SSeriesStored stored;
    const QString damage = ReadSeriesProject(*settings, &stored);
    const int count = stored.count;
    const int width = stored.keys.width;
    const int height = stored.keys.height;

    // Everything is built on the side and taken over only when complete, so
    // a failed load leaves the series and the engine's settings as they were.
    QVector<CExposure*> loaded;
    // Deletes the new exposures but leaves their pointers in loaded, so each call must be followed
    // by a return.
    auto fail = [&] {
        for (CExposure* e : loaded)
            delete e;
        ExposureServices::AddProgressText(
            kStep, SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Projekt could not be loaded")), 2);
    };
    if (!damage.isEmpty()) {
        ExposureServices::AddProgressText(kStep, damage, 2);
        fail();
        return;
    }
    // A project without exposures is no failure: the function ends without a message and without a
    // change.
    if (count <= 0)
        return;
    if (!ValidStoredSizes(width, height, stored.keys.previewWidth, stored.keys.previewHeight)) {
        fail();
        return;
    }
    // The previews are built at a size the preview scale gives.
    const SSeriesPreviewScale scale = SeriesPreviewScale(stored.keys);
    const int previewWidth = scale.width;
    const int previewHeight = scale.height;
    // All exposures of a series share one full and one preview size, so a project can be appended
    // only if both match.
    if (!m_vExposures.isEmpty() && (width != m_iWidth || height != m_iHeight || previewWidth != m_iPreviewWidth ||
                                    previewHeight != m_iPreviewHeight)) {
        fail();
        return;
    }

    double stamp = MP_GetTimestamp();
    Log("_____________________________________________________________");
    Log("Load Project");
    MP_ClearBuffer();

    loaded.reserve(count);
    CExposure* master = nullptr;
    for (int i = 0; i < count; ++i) {
        const QString group = ExposureGroup(i);
        auto e = std::make_unique<CExposure>();
        e->m_strFileName = settings->value(group + QStringLiteral("FileName")).toString();
        e->m_strFilePath = settings->value(group + QStringLiteral("FilePath")).toString();
        const SSeriesStoredExposure& k = stored.exposures[size_t(i)];
        if (k.syntheticMaster)
            std::printf("%sSynthetic: the master's image is read\n", group.toLatin1().constData());
        e->m_bActive = k.active;
        e->m_bMaster = k.master;
        e->m_bDark = k.dark;
        e->m_bFlat = k.flat;
        e->m_bSynthetic = k.synthetic;
        e->m_fGlobalWeight = SeriesFiniteValue(k.globalWeight, 0.0f);
        e->m_fExposureValue = SeriesFiniteValue(k.exposureValue, 0.0f);
        e->m_fAvgLuminance = SeriesFiniteValue(k.avgLuminance, 0.0f);
        e->m_iWidth = width;
        e->m_iHeight = height;
        e->m_iPreviewWidth = previewWidth;
        e->m_iPreviewHeight = previewHeight;
        // The loaded maps overwrite every value: no clearing beforehand.
        e->m_bManualWeightsCleared = true;
        // The exposure is still held by its unique_ptr here, which frees it on this return; fail()
        // takes care of those already in loaded.
        if (!e->Allocate()) {
            fail();
            return;
        }
        // Made again from the master below; the previews' rebuild before
        // that reads no heap memory.
        if (e->m_bSynthetic)
            std::memset(e->m_pImage, 0, MP_PixelCount(width, height) * 3 * sizeof(uint16_t));
        // Remembered in a local pointer, because m_pMaster must not change before the load has
        // succeeded. Should several be marked, the last one counts.
        if (e->m_bMaster)
            master = e.get();
        loaded.append(e.release());
    }

    if (MP_GetDebugOutput())
        std::printf("Using up to %d threads at 32BIT\n", MP_GetMaxParallelBuffers(width, height, 14));
    {
        CAlignmentThreadPool pool;
        for (int i = 0; i < count; ++i) {
            CAlignmentThread* t = pool.AddThread(eJOB_LOAD_EXPOSURE);
            t->m_pExposure = loaded[i];
            t->m_strImagePath = SideFilePath(dataFolder, "CMap%04i.dat", i);
            t->m_strWeightPath = SideFilePath(dataFolder, "MWMap%04i.dat", i);
            ExposureServices::PostProgress(
                kStep,
                SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Belichtungsreihenbild wird dekomprimiert")) +
                    Counter(i + 1, count),
                0, float(i + 1) * 0.8f / float(count));
        }
        ExposureServices::AddProgressText(kStep, SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Bitte Geduld")), 1);
        pool.Run();
        // Looked at after Run, when no job uses the exposures any more, so fail() can delete them.
        for (CAlignmentThread* t : pool.m_vThreads) {
            if (t->m_iResult) {
                if (!t->m_strError.isEmpty())
                    ExposureServices::AddProgressText(kStep, t->m_strError, 2);
                fail();
                return;
            }
        }
    }

    ExposureServices::PostProgress(kStep, SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Erzeuge Previewbilder")), 0,
                                   0.8f);
    std::printf("%11.4f ms time for Load\n", MP_GetElapsedMs(stamp));
    stamp = MP_GetTimestamp();
    {
        // Needs the images of the pool above. Synthetic exposures take part with their zeroed
        // image and are filled by Regenerate afterwards.
        CAlignmentThreadPool pool;
        for (CExposure* e : loaded)
            pool.AddThread(eJOB_REBUILD_PREVIEWS_LOADED)->m_pExposure = e;
        pool.Run();
    }

    // The synthetic exposures are made from the loaded master (the check
    // refuses them without one); one that cannot be made fails the load.
    ExposureServices::PostProgress(
        kStep, SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Erzeuge synthetische Bilder")), 0, 0.92f);
    // Runs after the files are read, as the master's pixels must be there to make the others from.
    for (CExposure* e : loaded) {
        if (e->m_bSynthetic && !(master && e->Regenerate(master, e->m_fExposureValue))) {
            fail();
            return;
        }
    }

    // Take the loaded exposures over.
    const bool appended = !m_vExposures.isEmpty();
    if (!scale.note.isEmpty()) {
        std::printf("%s\n", scale.note.constData());
        std::fflush(stdout);
    }
    // Set no earlier than here, so that every failed load leaves the engine's scale alone.
    MP_UI_SetPreviewScalingFactor(scale.factor);
    if (!appended) {
        m_iWidth = width;
        m_iHeight = height;
        m_iPreviewWidth = previewWidth;
        m_iPreviewHeight = previewHeight;
    }
    // Places still free. Loaded exposures beyond them are deleted, because the list does not adopt
    // them.
    const qsizetype room = kSeriesMaxExposures - m_vExposures.size();
    for (qsizetype i = 0; i < loaded.size(); ++i) {
        if (i < room)
            m_vExposures.append(loaded[i]);
        else
            delete loaded[i];
    }
    // The master may be among the exposures just deleted. contains compares pointers only, so the
    // test does not touch the deleted object.
    if (master && m_vExposures.contains(master))
        m_pMaster = master;
    // Those the series held before follow its master.
    if (appended)
        UpdateSyntheticExposures();
    ExposureServices::PostProgress(kStep, SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Projekt geladen")), 0, 1.0f);
    std::printf("%11.4f ms Zoom Previews\n", MP_GetElapsedMs(stamp));
    std::fflush(stdout);
}

// ---- Transforms and previews -----------------------------------------------------------

namespace {

// Runs one job per exposure on a pool of its own.
void RunPerExposure(const QVector<CExposure*>& list, int job, int x0 = 0, int y0 = 0, int x1 = 0, int y1 = 0)
{
    // Returns after the pool has run, so callers can read the exposures' new sizes right away. The
    // rectangle is meant for the crop jobs; the other calls leave it at 0.
    CAlignmentThreadPool pool;
    for (CExposure* e : list) {
        CAlignmentThread* t = pool.AddThread(job);
        t->m_pExposure = e;
        t->m_iX0 = x0;
        t->m_iY0 = y0;
        t->m_iX1 = x1;
        t->m_iY1 = y1;
    }
    pool.Run();
}

// The sides are cut to whole pixels, not rounded.
void SeriesPreviewSize(int w, int h, int* pw, int* ph)
{
    float fw = 0.0f, fh = 0.0f;
    MP_CalcPreviewSize(float(w), float(h), MP_GetPreviewMegapixels(), &fw, &fh, nullptr);
    *pw = int(fw);
    *ph = int(fh);
}

// Frees buffer and allocates pixels * 6 bytes in its place (null on failure).
void ReplaceRGB48(uint16_t*& buffer, int w, int h)
{
    // The old content is lost and the new memory is not initialised, so it has to be filled before
    // it is read. A side of 0 or less leaves the buffer null.
    std::free(buffer);
    buffer = nullptr;
    if (w > 0 && h > 0)
        buffer = static_cast<uint16_t*>(std::malloc(size_t(w) * size_t(h) * 6));
}

}  // namespace

// Crops to the rectangle from left, top up to but not including right, bottom: left 100 and right
// 1100 give a width of 1000. Returns 0 on success and 1 on failure. The series takes the new size
// only after all exposures have it.
int CExposureSeries::Resize(int left, int top, int right, int bottom, bool rebuildPreviews)
{
    const double stamp = MP_GetTimestamp();
    MP_ClearBuffer();
    // Every exposure held before a load is kept whole first, or none is cut.
    if (m_pHeld && !m_pHeld->KeepAll(CHeldExposures::ePART_IMAGE | CHeldExposures::ePART_PAINTED)) {
        ReportExposureOutOfMemory();
        return 1;
    }
    RunPerExposure(m_vExposures, rebuildPreviews ? eJOB_CROP_REBUILD : eJOB_CROP, left, top, right, bottom);
    const int w = right - left, h = bottom - top;
    // The jobs' success is read from the exposures' sizes; one that still has another size makes
    // the call fail before the series' own size changes.
    for (const CExposure* e : m_vExposures)
        if (e->m_iWidth != w || e->m_iHeight != h)
            return 1;
    if (w <= 0 || h <= 0)
        return 1;
    m_iWidth = w;
    m_iHeight = h;
    // Noted before the held exposures take the result buffers, as the pointers may be changed by
    // that. New buffers are made only for results that existed.
    const bool image = m_pImage, preview = m_pPreview;
    if (m_pHeld) {
        m_pHeld->TakeResultImage(m_pImage);
        m_pHeld->TakeResultPreview(m_pPreview);
    }
    if (image)
        ReplaceRGB48(m_pImage, w, h);
    if (!ReplaceDisplayBuffer(w, h))
        ReportExposureOutOfMemory();
    // Recalculated from the new sides before the preview buffer is allocated with it.
    SeriesPreviewSize(w, h, &m_iPreviewWidth, &m_iPreviewHeight);
    if (preview)
        ReplaceRGB48(m_pPreview, m_iPreviewWidth, m_iPreviewHeight);
    if (MP_GetDebugOutput())
        std::printf("CExposureSeries::Resize: %f ms\n", MP_GetElapsedMs(stamp));
    return 0;
}

namespace {

// Mirror or flip of every exposure; the sizes stay.
int MirrorSeries(CExposureSeries& s, int job, const char* logLine)
{
    const double stamp = MP_GetTimestamp();
    MP_ClearBuffer();
    if (MP_GetDebugOutput())
        std::printf("Using up to %d threads at 32BIT\n", MP_GetMaxParallelBuffers(s.m_iWidth + 20, s.m_iHeight + 20, 6));
    RunPerExposure(s.m_vExposures, job);
    // logLine is used as the format itself, so it must contain exactly one conversion for a
    // floating-point number.
    std::printf(logLine, MP_GetElapsedMs(stamp));
    return 0;
}

}  // namespace

int CExposureSeries::Mirror() { return MirrorSeries(*this, eJOB_MIRROR, "%11.4f ms Mirror\n"); }
int CExposureSeries::Flip() { return MirrorSeries(*this, eJOB_FLIP, "%11.4f ms Flip\n"); }

namespace {

// A rotation of every exposure; when one could not turn (no memory for its
// working copy) the others are turned back and the series stays as it was.
int RotateSeries(CExposureSeries& s, bool left)
{
    const double stamp = MP_GetTimestamp();
    MP_ClearBuffer();
    if (MP_GetDebugOutput())
        std::printf("Using up to %d threads at 32BIT\n", MP_GetMaxParallelBuffers(s.m_iWidth + 20, s.m_iHeight + 20, 6));
    RunPerExposure(s.m_vExposures, left ? eJOB_ROTATE_LEFT : eJOB_ROTATE_RIGHT);
    QVector<CExposure*> turned;
    // The series still has its old sides here: in a series of 6000 x 4000 an exposure of 4000 x
    // 6000 has turned. The series' own sides must therefore be swapped only after this test.
    for (CExposure* e : s.m_vExposures)
        if (e->m_iWidth == s.m_iHeight && e->m_iHeight == s.m_iWidth)
            turned.append(e);
    if (turned.size() != s.m_vExposures.size()) {
        // Only those that turned get the opposite job; the others are still in their old position.
        RunPerExposure(turned, left ? eJOB_ROTATE_RIGHT : eJOB_ROTATE_LEFT);
        ReportExposureOutOfMemory();
        return 1;
    }
    std::swap(s.m_iWidth, s.m_iHeight);
    std::swap(s.m_iPreviewWidth, s.m_iPreviewHeight);
    std::printf(left ? "%11.4f ms RotateLeft\n" : "%11.4f ms RotateRight\n", MP_GetElapsedMs(stamp));
    return 0;
}

}  // namespace

int CExposureSeries::RotateLeft() { return RotateSeries(*this, true); }
int CExposureSeries::RotateRight() { return RotateSeries(*this, false); }

// Gives the exposures and the result previews for the present size without computing pixels. The
// caller has to rebuild the contents, as UpdatePreviews does with its jobs.
void CExposureSeries::ReallocatePreviews()
{
    MP_ClearBuffer();
    for (CExposure* e : m_vExposures)
        e->ResetPreviewBuffers();
    SeriesPreviewSize(m_iWidth, m_iHeight, &m_iPreviewWidth, &m_iPreviewHeight);
    // Asked before the held exposures take the buffer, since that may change the pointer; a series
    // without a result preview does not get one here.
    const bool preview = m_pPreview;
    if (m_pHeld)
        m_pHeld->TakeResultPreview(m_pPreview);
    if (preview)
        ReplaceRGB48(m_pPreview, m_iPreviewWidth, m_iPreviewHeight);
}

// Fits the preview size to the display area and rebuilds all previews if the size changes.
// Previews are made from the full images, so nothing happens if one exposure has none.
void CExposureSeries::UpdatePreviews()
{
    for (const CExposure* e : m_vExposures)
        if (!e->m_pImage)
            return;
    const int pw = m_iPreviewWidth, ph = m_iPreviewHeight, w = m_iWidth, h = m_iHeight;
    const float scaling = MP_GetPreviewScalingFactor();
    int aw = 0, ah = 0;
    ExposureServices::PreviewAreaSize(&aw, &ah);
    const int mode = MP_GetPreviewSizeMode();
    // Mode 0 and areas of 150 pixels or less keep the present megapixel setting. The minimum also
    // keeps aw - 10 and ah - 10 positive, which the loop below needs to end.
    if (mode >= 1 && aw > 150 && ah > 150 && w > 0 && h > 0) {
        float fw = float(w), fh = float(h);
        // Shrinks the full size until it lies within the area less 10 pixels on each axis. For
        // 6000 x 4000 in an area of 1610 x 1010 this ends near 1499 x 999. At least one step is
        // taken, also for a picture that fits already.
        do {
            fw *= 0.999f;
            fh *= 0.999f;
        } while (int(fw) >= aw - 10 || int(fh) >= ah - 10);
        // mode divides both sides, so the pixel budget falls with its square: 1499 x 999 in mode 2
        // gives 749 * 499, about 0.37 megapixels.
        const float budget = float(int(fh / float(mode))) * float(int(fw / float(mode))) / 1000000.0f;
        MP_UI_SetPreviewMegapixels(std::clamp(budget, 0.3f, 8.3f));
        std::printf("%d,%d -> %d,%d\n", aw, ah, int(fw), int(fh));
    }
    int npw = 0, nph = 0;
    SeriesPreviewSize(w, h, &npw, &nph);
    // Put back to the value read above, because the returns below leave the previews at their old
    // size. ReallocatePreviews calculates the size again for the new ones.
    MP_UI_SetPreviewScalingFactor(scaling);
    if (npw == pw && nph == ph)
        return;
    // The previews of the exposures held before a load are kept first, or
    // they all stay at their size.
    if (m_pHeld && !m_pHeld->KeepAll(CHeldExposures::ePART_PREVIEWS)) {
        ReportExposureOutOfMemory();
        return;
    }
    Log("_____________________________________________________________");
    std::printf("Previews neu erzeugen: %d,%d -> %d,%d\n", pw, ph, npw, nph);
    const double stamp = MP_GetTimestamp();
    ReallocatePreviews();

    MP_Params params{};
    uint16_t* master = nullptr;
    for (CExposure* e : m_vExposures)
        if (e->m_bMaster)
            master = e->m_pImage;
    if (MP_GetDebugOutput())
        std::printf("Using up to %d threads at 32BIT\n", MP_GetMaxParallelBuffers(w, h, 0));
    OpenCLManager* cl = OpenCLManager::getInstance();
    CAlignmentThreadPool pool;
    for (CExposure* e : m_vExposures) {
        // A synthetic image is made again from the master before pool.Run() builds its preview
        // from it. The comparison of the buffers keeps the kernel from reading and writing the
        // same image. If KeepHeld refuses or there is no OpenCL manager, the image stays as it is
        // and still gets a new preview.
        if (e->m_bSynthetic && master && e->m_pImage != master && KeepHeld(e, CHeldExposures::ePART_IMAGE)) {
            params.p[0][0] = 0.5f;
            params.p[1][0] = e->m_fExposureValue;
            if (cl)
                cl->executeKernel("MP_calcPixelReExposePicture", w, h, master, e->m_pImage, 6, 6, &params, -1, 0.0f,
                                  0.0f, true, true);
        }
        pool.AddThread(eJOB_REBUILD_PREVIEWS)->m_pExposure = e;
    }
    pool.Run();
    std::printf("%11.4f ms build Preview exposure\n", MP_GetElapsedMs(stamp));
    std::fflush(stdout);
}

void CExposureSeries::CreateLuminanceRGBFromMaster()
{
    uint16_t* master = nullptr;
    for (CExposure* e : m_vExposures)
        if (e->m_bMaster)
            master = e->m_pImage;
    // With the option off, or without a master that has an image, the weights of the settings are
    // applied, so one of the two always happens.
    if (ExposureServices::SmartColorspaceAdaption() && master) {
        const double stamp = MP_GetTimestamp();
        MP_UI_CalcAutoLuminanceWeights(master, m_iWidth, m_iHeight, 1);
        if (MP_GetDebugOutput())
            std::printf("%11.4f ms CreateLuminanceRGBFromMaster\n", MP_GetElapsedMs(stamp));
    } else {
        ExposureServices::ApplyLuminanceWeights();
    }
}

// ---- Similarity and camera name ------------------------------------------------------

namespace {

// Takes what follows the last dot: "a.tar.gz" gives "gz", and a name without a dot gives an empty
// text.
QString FileSuffix(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

// The order matters to GetCameraText: its loop replaces the maker's text at the first hit, so a
// short name found early wins over a longer one further down, as with Sony and Sony Ericsson.
const char* const kCameraMakers[30] = {
    "Canon", "Fujifilm", "Leica", "Nikon", "Olympus", "Panasonic", "Pentax", "Ricoh", "Samsung", "Sigma",
    "Sony", "Apple", "Asus", "BenQ", "Casio", "Epson", "Hewlett Packard", "HTC", "JVC", "Kodak",
    "Konica", "Kyocera", "LG Electronics", "Maxell", "Medion", "Minolta", "Motorola", "Sanyo", "Sony Ericsson", "Toshiba"};

}  // namespace

// Gives 0 at once for an empty series or another size or file type. Otherwise the candidate's
// preview is compared with a sample of the series, and the mean is multiplied by the root of a
// time factor from 0 to 1.
float CExposureSeries::GetSimilarity(CExposure* candidate)
{
    if (!candidate || m_vExposures.isEmpty() || candidate->m_iWidth != m_iWidth || candidate->m_iHeight != m_iHeight)
        return 0.0f;
    // The first exposure stands for the whole series. The comparison minds the case, so "JPG" and
    // "jpg" are different suffixes.
    if (FileSuffix(candidate->GetFileName()) != FileSuffix(m_vExposures[0]->GetFileName()))
        return 0.0f;

    // Time factor: a series of three or more images without any capture time
    // spans nothing, so a timed candidate lies far outside it. A series of one
    // or two images counts its known times too: else a photograph taken hours
    // later joins any similar-looking one, and the series then spans the hours
    // between them.
    float h = 1.0f;
    // With no known time lo stays at the maximum and hi at 0, so every real time lies after hi and
    // the factor falls to 0 for all but the first 20 minutes of the scale.
    int64_t lo = std::numeric_limits<int>::max(), hi = 0;
    int known = 0;
    for (const CExposure* e : m_vExposures) {
        // A negative time means none is known; counted in, it would pull lo below every real time.
        if (e->m_iCaptureTime < 0)
            continue;
        lo = std::min(lo, e->m_iCaptureTime);
        hi = std::max(hi, e->m_iCaptureTime);
        ++known;
    }
    if (candidate->m_iCaptureTime >= 0 && (m_vExposures.size() > 2 || known > 0)) {
        const int64_t t = candidate->m_iCaptureTime;
        // Inside the series' span the factor stays 1. 300 seconds after the last image give 1 -
        // 300 / 1200 = 0.75, and its root of 0.866 is what the result is multiplied by.
        if (t > hi)
            h = 1.0f - float(t - hi) / 1200.0f;
        else if (t < lo)
            h = 1.0f - float(lo - t) / 1200.0f;
        // From 1200 seconds on the factor would turn negative and its root at the end would be
        // NaN.
        h = std::max(h, 0.0f);
    }

    const int pw = m_iPreviewWidth, ph = m_iPreviewHeight;
    // The bitmaps are compared pixel by pixel, so previews of another size cannot be used.
    if (pw <= 0 || ph <= 0 || !candidate->m_pPreview || candidate->m_iPreviewWidth != pw ||
        candidate->m_iPreviewHeight != ph)
        return 0.0f;
    const size_t n = size_t(pw) * size_t(ph);
    // The three maps are one byte per pixel and are freed by their deleters on every return.
    std::unique_ptr<uint8_t, decltype(&std::free)> a(static_cast<uint8_t*>(std::malloc(n)), &std::free);
    std::unique_ptr<uint8_t, decltype(&std::free)> b(static_cast<uint8_t*>(std::malloc(n)), &std::free);
    std::unique_ptr<uint8_t, decltype(&std::free)> c(static_cast<uint8_t*>(std::malloc(n)), &std::free);
    if (!a || !b || !c)
        return 0.0f;
    const int mtbSize = MP_GetAlignMTBSize();
    // Set to a fixed size so that the result does not depend on the alignment settings. It is
    // engine-wide and put back after the loop, so there must be no return in between.
    MP_UI_SetAlignMTBSize(4);
    MP_CreateMTB(0, candidate->m_pPreview, a.get(), pw, ph, nullptr, nullptr, nullptr);
    const int count = int(m_vExposures.size());
    // Samples about the root of the count, which keeps large series quick: 25 images give step 5
    // and 5 comparisons, 10 images give step 3 and the indices 0, 3, 6 and 9.
    const int step = std::max(1, int(std::sqrt(double(count))));
    double sum = 0.0;
    int samples = 0;
    for (int i = 0; i < count; i += step) {
        const CExposure* e = m_vExposures[i];
        if (e->m_pPreview && e->m_iPreviewWidth == pw && e->m_iPreviewHeight == ph)
            sum += MP_CompareWithMTB(0, a.get(), b.get(), c.get(), e->m_pPreview, pw, ph);
        // Counted also when the preview does not fit, so such an exposure adds 0 and lowers the
        // mean.
        ++samples;
    }
    MP_UI_SetAlignMTBSize(mtbSize);
    return float(sum / double(std::max(1, samples)) * std::sqrt(double(h)));
}

// Builds "maker model - ISO n" from the master's data. Without a master, or with a make and model
// of at most one character each, the text is empty.
QString CExposureSeries::GetCameraText(bool withIso) const
{
    QString text;
    for (const CExposure* e : m_vExposures) {
        if (!e->m_bMaster)
            continue;
        QString model = e->GetModel().trimmed();
        QString make = e->GetMake().trimmed();
        // Reduces a long maker text to the short name: "NIKON CORPORATION" becomes "Nikon". An
        // unknown maker is kept as it is.
        for (const char* m : kCameraMakers)
            if (make.contains(QLatin1String(m), Qt::CaseInsensitive))
                make = QLatin1String(m);
        // A model that already names a maker needs no second one: with "Canon EOS 5D" the make is
        // cleared, else the text would start with "Canon Canon".
        for (const char* m : kCameraMakers)
            if (model.contains(QLatin1String(m), Qt::CaseInsensitive))
                make.clear();
        // Shortened only after the searches above, so that a maker's name beyond the cut is still
        // found.
        model = model.left(25);
        make = make.left(20);
        if (make.size() > 1)
            text += make + QLatin1Char(' ');
        if (model.size() > 1) {
            text += model;
            if (withIso && e->m_iISO > 0)
                text += QStringLiteral(" - ISO ") + QString::asprintf("%d", e->m_iISO);
        }
        // Brings names in capitals into the usual form, so "CANON EOS 5D" becomes "Canon EOS 5D".
        // The search minds the case and finds just the all-capitals spelling.
        for (const char* m : kCameraMakers) {
            const QString upper = QString::fromLatin1(m).toUpper();
            if (text.contains(upper))
                text.replace(upper, QLatin1String(m));
        }
    }
    return text;
}

// Never returns an empty text when the camera is unknown. With fileSafe the length is kept while
// characters are replaced; only spaces at the ends are cut.
QString CExposureSeries::GetCameraName(bool fileSafe) const
{
    QString name = GetCameraText(true);
    if (name.isEmpty())
        return QStringLiteral("Unknown");
    if (fileSafe) {
        // Dots and slashes are not in the list, so "A/B 1.8" becomes "A_B 1_8".
        static const QString allowed =
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-+()_ ");
        for (QChar& ch : name)
            if (!allowed.contains(ch))
                ch = QLatin1Char('_');
        name = name.trimmed();
    }
    return name;
}
