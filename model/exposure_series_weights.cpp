// Global weight presets, automatic de-ghosting, clearing of the painted
// weight maps and the border measure of the alignment's first crop.

#include "model/exposure_series.h"

#include "model/alignment_thread.h"
#include "model/exposure_services.h"

#include "engine/align/mp_mtb.h"
#include "engine/fusion/mp_deghost.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "model/raw_development_settings.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Flushes after each line, so progress shows at once even when standard output goes to a buffered
// pipe or file.
void WeightsLog(const char* text)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
}

const char* const kRule = "_____________________________________________________________";

using ByteMap = std::unique_ptr<uint8_t, decltype(&std::free)>;

// Zeroed, so that a series without a master compares against an empty map.
ByteMap NewByteMap(size_t n)
{
    // calloc may return null for a size of zero. Asking for at least one byte means a null map can
    // only tell of a failed allocation.
    return ByteMap(static_cast<uint8_t*>(std::calloc(n ? n : 1, 1)), &std::free);
}

float MeanLuminance(const CExposureSeries& s, const CExposure* e)
{
    return MP_MT_CalcMeanLuminance(float(s.m_iPreviewWidth), float(s.m_iPreviewHeight), e->m_pPreview);
}

// Weights from the mean luminance m of every exposure and the smallest (lo)
// and largest (hi) of them, hi kept above lo.
template <typename Weight>
void WeightsFromLuminance(CExposureSeries& s, Weight weight)
{
    // Two passes are needed: a weight may depend on lo and hi, which are final only once every
    // exposure has been measured. The means are kept so that each preview is measured once.
    std::vector<float> m;
    m.reserve(size_t(s.m_vExposures.size()));
    // The limits start crossed, so the first mean between 0 and 1 replaces both. A single exposure
    // with mean 0.3 gives lo = hi = 0.3.
    float lo = 1.0f, hi = 0.0f;
    for (const CExposure* e : s.m_vExposures) {
        m.push_back(MeanLuminance(s, e));
        lo = std::min(lo, m.back());
        hi = std::max(hi, m.back());
    }
    // One exposure, or several of equal brightness, would leave a range of zero, and
    // CalcWeightsBrightDominant divides by hi - lo. The weight functions can therefore rely on hi
    // > lo.
    if (hi <= lo)
        hi = lo + 0.001f;
    for (qsizetype i = 0; i < s.m_vExposures.size(); ++i)
        s.m_vExposures[i]->m_fGlobalWeight = weight(m[size_t(i)], lo, hi);
}

// Congruence c of every exposure's bitmap with the master's (1 for the master
// and synthetic exposures); weight(c, m, isReference) gives the global weight,
// m measured only when withLuminance.
template <typename Weight>
void WeightsFromCongruence(CExposureSeries& s, bool withLuminance, Weight weight)
{
    MP_StartTimer();
    WeightsLog(kRule);
    WeightsLog("Global HDR Weights");
    const int w = s.m_iPreviewWidth, h = s.m_iPreviewHeight;
    // Leaving here or after a failed allocation keeps the global weights the exposures had before.
    if (w <= 0 || h <= 0)
        return;
    const size_t n = size_t(w) * size_t(h);
    ByteMap master = NewByteMap(n), map = NewByteMap(n), scratch = NewByteMap(n);
    if (!master || !map || !scratch)
        return;
    // Every master writes into the same buffer, so with several flagged the last one counts, as in
    // MasterPosition. This must be finished before the next loop compares against it.
    for (const CExposure* e : s.m_vExposures)
        if (e->m_bMaster && e->m_pPreview) {
            MP_CreateMTB(-1, e->m_pPreview, master.get(), w, h, nullptr, nullptr, nullptr);
            MP_BlurByteMap(-1, 2, w, h, master.get(), scratch.get());
        }
    for (CExposure* e : s.m_vExposures) {
        // An exposure without a preview cannot be compared and is treated like the master. With
        // these arguments both congruence presets give a weight of exactly 1.
        if (e->m_bSynthetic || e->m_bMaster || !e->m_pPreview) {
            e->m_fGlobalWeight = weight(1.0f, 0.0f, true);
            continue;
        }
        MP_CreateMTB(-1, e->m_pPreview, map.get(), w, h, nullptr, nullptr, nullptr);
        // The same blur as for the master's map, so that the two bitmaps are compared on equal
        // terms.
        MP_BlurByteMap(-1, 2, w, h, map.get(), scratch.get());
        const float c = MP_CalcMTBCongruence(master.get(), map.get(), w, h);
        e->m_fGlobalWeight = weight(c, withLuminance ? MeanLuminance(s, e) : 0.0f, false);
    }
}

// Position of the last exposure flagged master, -1 when none is.
int MasterPosition(const QVector<CExposure*>& list)
{
    int position = -1;
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i]->m_bMaster)
            position = int(i);
    return position;
}

// The context must match the one in QT_TRANSLATE_NOOP at the callers; otherwise Qt finds no
// translation and returns the source text.
QString WeightsText(const char* text)
{
    return QCoreApplication::translate("CExposureSeries", text);
}

}  // namespace

// ---- Weight presets ----------------------------------------------------------------

void CExposureSeries::CalcGlobalHDRWeights(int preset)
{
    const double stamp = MP_GetTimestamp();
    // The bitmap size is a global engine setting that the user's alignment also reads. It is 4
    // only while the weights are computed; each case ends in break, not return, so that the old
    // value is put back below.
    const int mtbSize = MP_GetAlignMTBSize();
    if (mtbSize != 4)
        MP_UI_SetAlignMTBSize(4);
    switch (preset) {
    case 1:
        CalcWeightsEqual();
        break;
    case 2:
        CalcWeightsLuminance();
        break;
    case 3:
        CalcWeightsCongruence();
        break;
    case 4:
        CalcWeightsLuminanceCongruence();
        break;
    case 5:
        CalcWeightsMasterDominant();
        break;
    case 6:
        CalcWeightsDarkDominant();
        break;
    case 7:
        CalcWeightsMidtoneDominant();
        break;
    case 8:
        CalcWeightsBrightDominant();
        break;
    // An unknown preset leaves all weights unchanged.
    default:
        break;
    }
    if (mtbSize != 4)
        MP_UI_SetAlignMTBSize(mtbSize);
    if (MP_GetDebugOutput()) {
        std::printf("%11.4f ms - CalcGlobalHDRWeights, Index %d \r\n", MP_GetElapsedMs(stamp), preset);
        std::fflush(stdout);
    }
}

void CExposureSeries::CalcWeightsEqual()
{
    for (CExposure* e : m_vExposures)
        e->m_fGlobalWeight = 1.0f;
}

void CExposureSeries::CalcWeightsLuminance()
{
    WeightsFromLuminance(*this, [](float m, float, float) {
        // The peak is at a mean of 0.4, and the square root makes the weight drop steeply beside
        // it: m = 0.4 gives 1, 0.41 gives 0.9, and both 0.15 and 0.65 give 0.5.
        return std::clamp(1.0f - std::pow(std::fabs(0.4f - m), 0.5f), 0.0f, 1.0f);
    });
}

void CExposureSeries::CalcWeightsCongruence()
{
    // Squaring widens the gap between good and poor matches: a congruence of 0.9 gives 0.81, one
    // of 0.5 only 0.25.
    WeightsFromCongruence(*this, false, [](float c, float, bool) { return c * c; });
}

void CExposureSeries::CalcWeightsLuminanceCongruence()
{
    WeightsFromCongruence(*this, true, [](float c, float m, bool reference) {
        // The luminance factor runs from 0.5 at a mean of 0.5 up to 1 at black or white, so very
        // dark and very bright exposures gain. With c = 1, m = 0.5 gives 0.5 and m = 0.25 about
        // 0.92. The reference takes d = 0.5, which makes its factor 1 without a measurement.
        const float d = reference ? 0.5f : std::fabs(0.5f - m);
        return (0.5f + 0.5f * std::pow(2.0f * d, 0.25f)) * c * c;
    });
}

void CExposureSeries::CalcWeightsMasterDominant()
{
    const int n = int(m_vExposures.size());
    int master = MasterPosition(m_vExposures);
    // Without a master the middle of the list takes its place.
    if (master < 0)
        master = n / 2;
    // The distance is counted in list positions, not brightness. For five exposures with the
    // master at 2, the weights are about 0.50, 0.70, 1, 0.70, 0.50. The distance stays below n, so
    // no weight reaches 0.
    for (int i = 0; i < n; ++i)
        m_vExposures[i]->m_fGlobalWeight =
            1.0f - std::pow(float(std::abs(master - i)) / float(n), 0.75f);
}

void CExposureSeries::CalcWeightsDarkDominant()
{
    WeightsFromLuminance(*this, [](float m, float lo, float hi) {
        // The darkest exposure gets 1. The added 0.1 keeps the brightest above 0: with lo = 0.1
        // and hi = 0.9, a mean of 0.9 still gives about 0.11.
        return std::clamp(1.0f - (m - lo) / (hi + 0.1f - lo), 0.0f, 1.0f);
    });
}

void CExposureSeries::CalcWeightsMidtoneDominant()
{
    WeightsFromLuminance(*this, [](float m, float, float) {
        // A mean of 0.5 gives 1, 0.25 about 0.71, and 0 or 1 gives 0. The inner max keeps the base
        // from going negative, for which pow with exponent 0.5 returns NaN.
        return std::clamp(std::pow(std::max(0.0f, 1.0f - 2.0f * std::fabs(0.5f - m)), 0.5f), 0.0f, 1.0f);
    });
}

void CExposureSeries::CalcWeightsBrightDominant()
{
    WeightsFromLuminance(*this, [](float m, float lo, float hi) {
        // The brightest exposure gets 1, one halfway between lo and hi about 0.84. The offset of
        // 0.001 leaves the darkest about 0.18 instead of 0.
        return std::clamp(std::pow((m - lo) / (hi - lo) * 0.999f + 0.001f, 0.25f), 0.0f, 1.0f);
    });
}

// ---- De-ghosting -----------------------------------------------------------------------

namespace {

// One blur job per exposure whose ghosts were found, on its full-size or
// preview painted map.
void BlurGhostMaps(const QVector<CExposure*>& list, const std::vector<int>& found, bool preview, int w, int h,
                   float a)
{
    // All jobs share this one record through a plain pointer, so it has to outlive pool.Run().
    auto params = std::make_unique<MP_Params>();
    std::memset(params.get(), 0, sizeof(MP_Params));
    // Scales with the longer side, so the full-size and preview maps are blurred in about the same
    // proportion. For 1000 pixels and a = 0.26 the value is 123.8.
    params->p[0][0] = float(std::max(w, h)) * a * 0.48f - 1.0f;
    params->p[1][0] = 2.0f;
    CAlignmentThreadPool pool;
    for (qsizetype i = 0; i < list.size(); ++i) {
        int16_t* map = preview ? list[i]->m_pManualWeightPreview : list[i]->m_pManualWeight;
        // Exposures that DeGhost skipped still hold 0 in found and are passed over here too.
        if (found[size_t(i)] != 1 || !map)
            continue;
        CAlignmentThread* t = pool.AddThread(eJOB_BLUR_MANUAL_WEIGHTS);
        t->m_pExposure = list[i];
        t->m_pWeightMap = map;
        t->m_iWidth = w;
        t->m_iHeight = h;
        t->m_pParams = params.get();
    }
    pool.Run();
}

}  // namespace

void CExposureSeries::DeGhost(float strength, float gradientSize, float gradientFloor, int gradientFlags)
{
    constexpr unsigned kStep = 8;
    ExposureServices::PlanProgressStep(kStep, 0);
    ExposureServices::SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Geisterbildkorrektur"));
    ExposureServices::PostProgress(kStep, WeightsText(QT_TRANSLATE_NOOP("CExposureSeries", "Ermittle Geisterbilder")),
                                   0, 0.0f);
    WeightsLog(kRule);
    WeightsLog("Automatic De-Ghosting");

    MP_ClearBuffer();
    const int mtbSize = MP_GetAlignMTBSize();
    MP_UI_SetAlignMTBSize(4);
    const int W = m_iWidth, H = m_iHeight, w = m_iPreviewWidth, h = m_iPreviewHeight;
    CreateLuminanceRGBFromMaster();
    // Has to come before the reference bitmap is made, because MP_GetDeGhostLocalMTB below chooses
    // the method from it.
    MP_UI_SetDeGhostLocalMTB(RawDevelopmentSettings::Current().isDeGhostLocal() ? 1 : 0);
    MP_UI_SetDeGhostLocalMethod(0);

    ByteMap reference = NewByteMap(w > 0 && h > 0 ? size_t(w) * size_t(h) : 0);
    // NewByteMap returns a buffer even for size 0, so a valid pointer does not prove a valid
    // preview size; the size is tested again.
    if (reference && w > 0 && h > 0 && !m_vExposures.isEmpty()) {
        WeightsLog("Find best exposure:");
        // Without a master the first exposure is the reference, unlike CalcWeightsMasterDominant,
        // which takes the middle one.
        const int best = std::max(0, MasterPosition(m_vExposures));
        std::printf("Best Exposure is %d: 0\n", best);
        double stamp = MP_GetTimestamp();
        const CExposure* bestExposure = m_vExposures[best];
        if (bestExposure->m_pPreview) {
            if (MP_GetDeGhostLocalMTB())
                MP_CreateReferenceMTBLocal(bestExposure->m_pPreview, reference.get(), w, h, nullptr, nullptr);
            else
                MP_CreateReferenceMTB(bestExposure->m_pPreview, reference.get(), w, h, nullptr, nullptr);
        }
        std::printf("%11.4f ms Reference MTB\n", MP_GetElapsedMs(stamp));
        ExposureServices::SetProgressOfStep(kStep, 0.2f);

        stamp = MP_GetTimestamp();
        // Indexed by position in m_vExposures; the entries of skipped exposures stay 0.
        std::vector<int> found(size_t(m_vExposures.size()), 0);
        {
            CAlignmentThreadPool pool;
            for (qsizetype i = 0; i < m_vExposures.size(); ++i) {
                CExposure* e = m_vExposures[i];
                if (e->m_bSynthetic || i == best)
                    continue;
                CAlignmentThread* t = pool.AddThread(eJOB_DEGHOST);
                t->m_pExposure = e;
                t->m_iWidth = W;
                t->m_iHeight = H;
                t->m_iValue1 = w;
                t->m_iValue2 = h;
                t->m_pImageB = e->m_pPreview;
                t->m_pReferenceBitmap = reference.get();
                t->m_pWeightMapPreview = e->m_pManualWeightPreview;
                t->m_pWeightMap = e->m_pManualWeight;
                t->m_fStrength = strength;
                t->m_fGradient = gradientSize;
                t->m_fGradientMinimum = gradientFloor;
                t->m_iGradientFlags = gradientFlags;
                // Skipped exposures get no job, so the order in the pool differs from the list.
                // With three exposures and best = 1, the second job belongs to exposure 2; the
                // index leads its result back there.
                t->m_iIndex = int(i);
                t->m_pHeld = m_pHeld;
                t->m_iKeepParts = CHeldExposures::ePART_PAINTED;
            }
            pool.Run();
            for (const CAlignmentThread* t : pool.m_vThreads)
                found[size_t(t->m_iIndex)] = t->m_iResult;
        }
        std::printf("%11.4f ms CalcDeGhostWeights()\n", MP_GetElapsedMs(stamp));

        ExposureServices::PostProgress(
            kStep, WeightsText(QT_TRANSLATE_NOOP("CExposureSeries", "Glätte Geisterbildbereiche")), 0, 0.7f);
        // Falls from 0.5 at strength 0 to 0.02 at strength 1, so a stronger correction blurs its
        // maps with a smaller value.
        const float a = 0.5f - 0.48f * strength;
        stamp = MP_GetTimestamp();
        BlurGhostMaps(m_vExposures, found, false, W, H, a);
        if (MP_GetDebugOutput())
            std::printf("%11.4f ms CalcDeGhostBlur()-Fullsize\n", MP_GetElapsedMs(stamp));
        stamp = MP_GetTimestamp();
        BlurGhostMaps(m_vExposures, found, true, w, h, a);
        std::printf("%11.4f ms CalcDeGhostBlur()-Preview\n", MP_GetElapsedMs(stamp));
        std::fflush(stdout);
    }
    ExposureServices::SetProgressOfStep(kStep, 1.0f);
    reference.reset();
    MP_UI_SetAlignMTBSize(mtbSize);
}

void CExposureSeries::ClearWeightMaps()
{
    // IExposure::Allocate of the series' own images must not wipe the
    // exposures' painted maps.
    if (m_bAllocating)
        return;
    // The byte counts use each exposure's own dimensions, not those of the series.
    for (CExposure* e : m_vExposures) {
        if (e->m_pManualWeight)
            std::memset(e->m_pManualWeight, 0, MP_PixelCount(e->m_iWidth, e->m_iHeight) * sizeof(int16_t));
        if (e->m_pManualWeightPreview)
            std::memset(e->m_pManualWeightPreview, 0,
                        MP_PixelCount(e->m_iPreviewWidth, e->m_iPreviewHeight) * sizeof(int16_t));
    }
}

bool CExposureSeries::Allocate()
{
    // Lowered again whether or not the allocation succeeds; if it stayed set, ClearWeightMaps
    // would do nothing from then on.
    m_bAllocating = true;
    const bool ok = IExposure::Allocate();
    m_bAllocating = false;
    return ok;
}

// ---- Unused borders --------------------------------------------------------------------

void CExposureSeries::FindUnusedAreas(float sensitivity, float leftFactor, float rightFactor, float topFactor,
                                      float bottomFactor, int* left, int* right, int* top, int* bottom)
{
    // The bounds start at 50 and can only shrink, so 50 is the widest border per side, and it
    // stands if no exposure is measured.
    int bl = 50, br = 50, bt = 50, bb = 50;
    const int n = int(m_vExposures.size());
    const int quarter = int(float(n) * 0.25f), threeQuarters = int(float(n) * 0.75f);
    for (int i = 0; i < n; ++i) {
        const CExposure* e = m_vExposures[i];
        // Measures only the master and the exposures at one and three quarters of the list: for n
        // = 8, positions 2 and 6.
        if (!(e->m_bMaster || i == quarter || i == threeQuarters) || !e->m_pImage)
            continue;
        int l = bl, r = br, t = bt, b = bb;
        MeasureBorders(sensitivity, m_iWidth, m_iHeight, e->m_pImage, bl, br, bt, bb, &l, &r, &t, &b);
        bl = std::min(bl, l);
        br = std::min(br, r);
        bt = std::min(bt, t);
        bb = std::min(bb, b);
    }
    // Scales the bound, cuts the fraction and takes off 5, never going below 0: 50 with factor 1
    // gives 45, 30 with 0.5 gives 10, and 4 with 1 gives 0.
    auto result = [](int bound, float factor) { return std::max(0, int(float(bound) * factor) - 5); };
    if (left)
        *left = result(bl, leftFactor);
    if (right)
        *right = result(br, rightFactor);
    if (top)
        *top = result(bt, topFactor);
    if (bottom)
        *bottom = result(bb, bottomFactor);
}
