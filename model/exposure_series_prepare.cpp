// Operations around a fusion run: the calculation state, the preparation of a
// freshly loaded series, the exposure optimisation, the RAW adjustment of the
// whole series and the default name of the result.

#include "model/exposure_series.h"

#include "model/raw_module_data.h"

#include "model/alignment_thread.h"
#include "model/exposure_services.h"

#include "engine/imaging/mp_resample.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "model/raw_development_settings.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Mean brightness of the brightest frame over the darkest from which a
// series counts as an exposure bracket (a focus set stays well below).
constexpr float kBracketLuminanceRatio = 1.5f;

QString PrepareText(const char* text)
{
    // The context must stay "CExposureSeries", the same one the QT_TRANSLATE_NOOP calls in
    // OptimizeLatitude() name; with any other context the lookup finds no entry and returns the
    // German source text.
    return QCoreApplication::translate("CExposureSeries", text);
}

}  // namespace

// Keeps the lower half of an alignment slider away from zero: 0 gives 0.2, 0.25 gives 0.35. Both
// branches meet at 0.5 (0.5 * 0.6 + 0.2 = 0.5), so the mapping has no jump, and from there on the
// slider value is passed through.
float AlignSliderValue(float v)
{
    return v < 0.5f ? v * 0.6f + 0.2f : v;
}

bool CExposureSeries::HasCalcStateChanged(bool clear)
{
    // The comparison has to come before the clearing, so that the return value still describes the
    // state held when the call was made.
    const bool equal = m_pCalcState->Equals(this);
    if (clear)
        ClearCalcState();
    return !equal;
}

// ---- Preparation ----------------------------------------------------------------------

void CExposureSeries::PrepareSeries(CExposure* only, bool cropFirst)
{
    // Runs the steps in a fixed order: align, even out brightness, refresh the synthetic frames,
    // then remove ghosts. A cancel request is checked after the alignment and again before the
    // ghost removal.
    ExposureServices::ApplyLuminanceWeights();
    // One copy of the settings serves all the steps, so the switches and sliders read from it
    // cannot differ between alignment and ghost removal.
    const SRawDevelopmentSettings raw = RawDevelopmentSettings::Current();
    const bool scroll = raw.isAlignmentDisplacement();
    const bool rotate = raw.isAlignmentRotate();
    const bool zoom = raw.isAlignmentZoom();
    const bool detail = raw.isAlignmentDetail();
    const bool mikro = raw.isAlignmentMicroDetails();
    const bool aligned = raw.isAlignmentWanted();
    if (aligned)
        Align(2, scroll, rotate, zoom, detail, mikro, AlignSliderValue(raw.getAlignmentSearchRadiusSlider()),
              AlignSliderValue(raw.getAlignmentAccuracySlider()), raw.isAlignmentAutoCrop(),
              raw.getAlignmentReduceArtifacts(), raw.isAlignmentAlignGenetic(), only, cropFirst);
    // Cancelled: the steps after the one that gave up are left out.
    if (MP_GetCancelRequest() != 0)
        return;
    const bool optimise = raw.isOptimize();
    if (optimise && raw.isOptimizeExposure())
        OptimizeLatitude();
    // Alignment and optimisation change the ordinary frames, so the synthetic ones are refreshed
    // afterwards, and before DeGhost() sees the series.
    if (aligned || optimise)
        UpdateSyntheticExposures();
    if (MP_GetCancelRequest() != 0)
        return;
    // Ghost removal is left out when the call is limited to a single exposure.
    if (raw.isDeGhost() && !only)
        DeGhost(raw.getDeGhostSlider(), raw.getDeGhostGradientSlider(), raw.getDeGhostGradientMinimumSlider(), 0);
}

// ---- Exposure optimisation -------------------------------------------------------------

void CExposureSeries::OptimizeLatitude()
{
    constexpr unsigned kStep = 7;
    MP_UI_SetDebugOutput(0);
    const double stamp = MP_GetTimestamp();
    ExposureServices::PlanProgressStep(kStep, 0);
    ExposureServices::SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Belichtungsoptimierung"));
    std::printf("_____________________________________________________________\n"
                "OptimizeLatitude (GammaCorrection)-> Exponent: %f\n",
                double(MP_GetOptimizeLatitudeExponent()));
    ExposureServices::PostProgress(
        kStep, PrepareText(QT_TRANSLATE_NOOP("CExposureSeries", "Berechne Belichtungsreihen Optimierung")), 0, 0.0f);
    ExposureServices::AddProgressText(
        kStep, PrepareText(QT_TRANSLATE_NOOP("CExposureSeries", "Belichtungen werden ermittelt")), 0);

    const int W = m_iWidth, H = m_iHeight, w = m_iPreviewWidth, h = m_iPreviewHeight;
    const int n = int(m_vExposures.size());
    // Synthetic frames and frames without a preview are neither measured nor matched; all
    // brightness figures here come from the previews.
    auto measurable = [](const CExposure* e) { return !e->m_bSynthetic && e->m_pPreview; };
    auto mean = [&](const CExposure* e) { return MP_CalcMeanLuminance(float(w), float(h), e->m_pPreview); };
    // The extremes start at the wrong ends so that the first measured frame replaces both. The
    // target stays at 0.333 unless a measurable master frame supplies its own mean.
    float darkest = 1.0f, brightest = 0.0f, target = 0.333f;
    int k = 0;
    for (int j = 0; j < n; ++j) {
        const CExposure* e = m_vExposures[j];
        if (measurable(e)) {
            const float m = mean(e);
            darkest = std::min(darkest, m);
            brightest = std::max(brightest, m);
            ++k;
            if (e->m_bMaster)
                target = m;
        }
        // Measuring takes the first tenth of the progress bar; the loop that sets up the jobs
        // takes it from 0.1 to 0.8.
        ExposureServices::SetProgressOfStep(kStep, float(j + 1) * 0.1f / float(n));
    }
    std::printf("Bilder:%d Min: %f Max:%f\n", k, double(darkest), double(brightest));
    // Evening out is for frames meant to look alike (a focus set); frames
    // whose mean brightness lies this far apart are an exposure bracket,
    // whose differences are what the fusion draws on, so they stay as shot.
    const bool bracket = k > 1 && brightest > darkest * kBracketLuminanceRatio;
    if (bracket)
        std::printf("Belichtungsreihe erkannt (Max/Min %.2f): keine Angleichung\n",
                    double(brightest / std::max(darkest, 1e-6f)));
    // Means that lie close together are spread by powers: 0.40 and 0.45 become about 0.22 and
    // 0.62. This must come after the bracket decision, because the widened pair has a ratio of
    // about 2.9 and would pass for a bracket.
    if (brightest - darkest < 0.1f) {
        darkest = std::pow(darkest, 1.6666666f);
        brightest = std::pow(brightest, 0.6f);
        std::printf("Belichtungsdistanz vergrößern Min: %f Max:%f\n", double(darkest), double(brightest));
    }
    // Six bytes per pixel, three 16-bit channels. The cast to 64 bits comes before the
    // multiplication so that a large preview cannot overflow int. An empty preview size or a
    // failed buffer request skips the matching.
    const bool buffer = w > 0 && h > 0 && MP_GetBuffer(uint64_t(w) * uint64_t(h) * 6) != nullptr;
    // Matching needs at least two measured frames. Means of 0.30 and 0.40 stay below the 1.5 ratio
    // and are evened out; 0.20 and 0.35 exceed it and are left alone.
    if (k > 1 && buffer && !bracket) {
        CAlignmentThreadPool pool;
        for (int j = 0; j < n; ++j) {
            CExposure* e = m_vExposures[j];
            if (measurable(e)) {
                const float m = mean(e);
                if (darkest <= m && m <= brightest) {
                    std::printf("%s: %6.4f dlum: %6.4f\n", qPrintable(e->GetFileName()), double(m), double(target));
                    // A job is only described here; its fields must be complete before pool.Run()
                    // below.
                    CAlignmentThread* t = pool.AddThread(eJOB_MATCH_EXPOSURE);
                    t->m_pExposure = e;
                    t->m_iWidth = W;
                    t->m_iHeight = H;
                    t->m_iValue1 = w;
                    t->m_iValue2 = h;
                    t->m_pImageA = e->m_pImage;
                    // A and B name the same full image, and C and D the same preview, so no
                    // separate result buffer is handed over.
                    t->m_pImageB = e->m_pImage;
                    t->m_pImageC = e->m_pPreview;
                    t->m_pImageD = e->m_pPreview;
                    t->m_fLuminance = m;
                    // Each job gets its own measured mean but the same target, which is what
                    // brings the frames together.
                    t->m_fTargetLuminance = target;
                    t->m_pHeld = m_pHeld;
                    t->m_iKeepParts = CHeldExposures::ePART_IMAGE;
                }
            }
            ExposureServices::SetProgressOfStep(kStep, float(j + 1) * 0.7f / float(n) + 0.1f);
        }
        pool.Run();
        // The matched previews are made again from the matched full images,
        // as a loaded project or undo point makes them.
        CAlignmentThreadPool previews;
        // Only frames whose job reported 0 get new previews. The loop reads the finished jobs, so
        // the first pool has to stay alive until this second one is filled.
        for (CAlignmentThread* t : pool.m_vThreads)
            if (t->m_iResult == 0 && t->m_pExposure->m_pImage)
                previews.AddThread(eJOB_REBUILD_PREVIEWS)->m_pExposure = t->m_pExposure;
        previews.Run();
        for (const CExposure* e : m_vExposures)
            if (measurable(e))
                std::printf("%s: %6.4f\n", qPrintable(e->GetFileName()), double(mean(e)));
    }
    ExposureServices::PostProgress(
        kStep, PrepareText(QT_TRANSLATE_NOOP("CExposureSeries", "Belichtungsreihen Optimierung abgeschlossen")), 0,
        1.0f);
    std::printf("%6.2f ms OptimizeLatitude Full\n", MP_GetElapsedMs(stamp));
    std::fflush(stdout);
    MP_UI_SetDebugOutput(1);
}

// ---- RAW adjustment ---------------------------------------------------------------------

void CExposureSeries::CalcRAWAdjust(const SRawModuleData& source)
{
    // Own copy: the caller's record may change while the series is adjusted.
    const SRawModuleData record(source);
    constexpr int kStep = 22;
    // When geometry is set, the frames take only 70 % of the progress bar. The painter masks then
    // move it from 0.7 to 0.9 and the weight maps from 0.9 to 1.0, so these three figures have to
    // be changed together.
    const float s = HasRawGeometry(record) ? 0.7f : 1.0f;
    const int debug = MP_GetDebugOutput();
    MP_UI_SetDebugOutput(0);
    auto ordinary = [](const CExposure* e) { return !e->m_bSynthetic && !e->m_bDark && !e->m_bFlat; };
    // At least 1, because n divides the progress values below and a series may hold no ordinary
    // frame.
    const int n = std::max<int>(1, int(std::count_if(m_vExposures.begin(), m_vExposures.end(), ordinary)));
    int k = 0;
    for (CExposure* e : m_vExposures) {
        if (!ordinary(e))
            continue;
        ++k;
        const double stamp = MP_GetTimestamp();
        const QString title =
            QCoreApplication::translate("ProgressWindowTitle", "RAW-Entwicklung") + QString::asprintf(" %d/%d", k, n);
        ExposureServices::SetProgressTitle(title);
        if (e->m_pImage) {
            // The frame is developed in place. The arguments after the step give the start and
            // length of its share of progress: for the second of four frames with geometry set,
            // start 0.175 and length 0.175.
            CalcRAWAdjustOnBuffer(record, m_iWidth, m_iHeight, e->m_pImage, e->m_pImage, kStep,
                                  float(k - 1) / float(n) * s, s / float(n), float(n) * s);
            // The preview is scaled down from the adjusted full image instead of being adjusted
            // itself, so both show the same result.
            if (e->m_pPreview)
                MP_MT_ResampleRegion(float(m_iPreviewWidth), float(m_iPreviewHeight), float(m_iPreviewWidth),
                                     float(m_iWidth), float(m_iHeight), 0.0f, 0.0f, float(m_iWidth),
                                     float(m_iHeight), e->m_pImage, e->m_pPreview);
        }
        ExposureServices::SetProgressTitle(title);
        ExposureServices::SetProgressOfStep(kStep, float(k) / float(n) * s);
        std::printf("RAW-Adjust %d/%d: %f ms\n", k, n, MP_GetElapsedMs(stamp));
    }
    double stamp = MP_GetTimestamp();
    // Masks and weight maps were painted on the frames before the geometry moved the picture, so
    // they have to follow it. Both calls return early when the record holds no geometry.
    CalcRAWAdjustSelectivePainterMasks(record);
    std::printf("%11.4f ms - CalcRAWAdjustSelectivePainterMasks \r\n", MP_GetElapsedMs(stamp));
    stamp = MP_GetTimestamp();
    ApplyRawGeometryToWeightMaps(record);
    std::printf("%11.4f ms - CalcRAWAdjustManualWeightmaps \r\n", MP_GetElapsedMs(stamp));
    std::fflush(stdout);
    // Comes last because the loop above skips synthetic frames; they are refreshed once the
    // ordinary ones are adjusted.
    UpdateSyntheticExposures();
    MP_UI_SetDebugOutput(debug);
}

// ---- Result name ---------------------------------------------------------------------------

QString CExposureSeries::GetResultFileName(int maxLength, bool markSingle) const
{
    // Builds the name from the first file name in full and from the others only what differs:
    // IMG_0012, IMG_0013 and IMG_0014 give IMG_0012_3_4. Synthetic frames do not contribute, and
    // without any other frame the result is empty.
    QStringList names;
    for (const CExposure* e : m_vExposures) {
        if (!e || e->m_bSynthetic)
            continue;
        const QString file = e->GetFileName();
        // Only the last extension is cut off, so "a.b.tif" keeps "a.b".
        const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
        names << (dot < 0 ? file : file.left(dot));
    }
    if (names.isEmpty())
        return QString();
    std::sort(names.begin(), names.end(), CaseInsensitiveLessThan);
    // Under this host the order is reversed, so the example above becomes IMG_0014_3_2.
    if (ExposureServices::HostApplicationName() == QLatin1String("Lightroom"))
        std::reverse(names.begin(), names.end());

    // The shortest name bounds the prefix search; without it the comparison would index past the
    // end of a shorter name.
    qsizetype shortest = names.first().size();
    for (const QString& name : names)
        shortest = std::min(shortest, name.size());
    qsizetype prefix = 0;
    while (prefix < shortest &&
           std::all_of(names.begin(), names.end(), [&](const QString& name) { return name[prefix] == names[0][prefix]; }))
        ++prefix;
    // Starts at 1 so that the first name keeps the common prefix. With a single name the prefix is
    // the whole name, and it survives for the same reason.
    for (qsizetype i = 1; i < names.size(); ++i)
        names[i].remove(0, prefix);

    QString result = names.join(QLatin1Char('_'));
    if (markSingle && names.size() == 1)
        result += QStringLiteral("_TARVO");
    // A list that is too long is cut to the first, second and last entries: IMG_0012 to IMG_0019
    // with a limit of 20 gives IMG_0012_3___9. The three underscores mark the gap.
    if (result.size() > maxLength) {
        result = names.first();
        if (names.size() >= 2)
            result += QLatin1Char('_') + names[1];
        if (names.size() >= 3)
            result += QStringLiteral("___") + names.last();
    }
    return result;
}
