// Alignment of a series: rounds of zoom, shift, rotation, detail and micro
// passes on the job pool against the master's threshold bitmap, the crop to
// what every aligned image still covers, and the temporary re-exposure of the
// master and of very dark or bright exposures around the passes.

#include "model/exposure_series.h"

#include "model/alignment_thread.h"
#include "model/exposure_services.h"

#include "engine/align/mp_align.h"
#include "engine/align/mp_align_settings.h"
#include "engine/align/mp_mtb.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "model/raw_development_settings.h"
#include "pipeline/opencl_manager.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// Grows the rectangle by one pixel per side and round until both extents reach 500, and returns
// the number of rounds. A side stopped at the image edge leaves the growth to the opposite one:
// with x0 = 0, x1 = 300 and w = 2000, x0 is clamped back to 0 each time and x1 reaches 500 after
// 200 rounds. An extent that already has 500 pixels is left as it is.
int WidenCropRectangle(int w, int h, int* x0, int* y0, int* x1, int* y1)
{
    int count = 0;
    // The round limit ends the loop for images under 500 pixels on a side, where the extent can't
    // reach the goal. It also means that a rectangle handed in strongly inverted may still be
    // empty afterwards, so callers can't take a usable area for granted.
    while (count < 1000 && (*x1 - *x0 < 500 || *y1 - *y0 < 500)) {
        if (*x1 - *x0 < 500) {
            --*x0;
            ++*x1;
        }
        if (*y1 - *y0 < 500) {
            --*y0;
            ++*y1;
        }
        *x0 = std::max(*x0, 0);
        *y0 = std::max(*y0, 0);
        *x1 = std::min(*x1, w);
        *y1 = std::min(*y1, h);
        ++count;
    }
    return count;
}

// Adds one pass's strips to the running margins, in the order left, top, right, bottom. x1 and y1
// are end coordinates, so with w = 1000, x1 = 985 and a right margin of 10 the strip is 15 and the
// margin becomes 25.
void AddPassMargins(int w, int h, int x0, int y0, int x1, int y1, int margins[4])
{
    const int strip[4] = {x0, y0, w - x1, h - y1};
    const int extent[4] = {w, h, w, h};
    // A negative strip takes something off the margin: 12 with x0 = -5 gives 7. The inner clamp
    // bounds a wild job result before the addition, the outer one keeps the margin between 0 and
    // the image extent.
    for (int k = 0; k < 4; ++k)
        margins[k] = std::clamp(margins[k] + std::clamp(strip[k], -extent[k], extent[k]), 0, extent[k]);
}

namespace {

// The context has to equal the one in the QT_TRANSLATE_NOOP marks; otherwise Qt finds no
// translation and returns the German source text.
QString AlignText(const char* text)
{
    return QCoreApplication::translate("CExposureSeries", text);
}

// The values are both the running order within a round and the index into kPasses, average, done
// and the positional list in wanted. The geometric passes must stay in front, because Align tells
// them apart with pass <= ePASS_ROTATE.
enum EPass { ePASS_ZOOM, ePASS_SCROLL, ePASS_ROTATE, ePASS_DETAIL, ePASS_MIKRO, ePASS_COUNT };

struct SPassKind
{
    int job;
    const char* text;
    // Used directly as a printf format, so it must take exactly one double.
    const char* timing;
};

const SPassKind kPasses[ePASS_COUNT] = {
    {eJOB_ALIGN_ZOOM, QT_TRANSLATE_NOOP("CExposureSeries", "Berechne Zoom-Bildausrichtung"),
     "%11.4f ms AlignZoom Gesamt\n"},
    {eJOB_ALIGN_SHIFT, QT_TRANSLATE_NOOP("CExposureSeries", "Berechne Verschiebungs-Bildausrichtung"),
     "%11.4f ms AlignScroll Gesamt\n"},
    {eJOB_ALIGN_ROTATE, QT_TRANSLATE_NOOP("CExposureSeries", "Berechne Rotate-Bildausrichtung"),
     "%11.4f ms AlignRotate Gesamt\n"},
    {eJOB_ALIGN_DETAIL, QT_TRANSLATE_NOOP("CExposureSeries", "Berechne Detail-Bildausrichtung"),
     "%11.4f ms AlignDetail Gesamt\n"},
    {eJOB_ALIGN_MICRO, QT_TRANSLATE_NOOP("CExposureSeries", "Berechne Mikrodetail-Bildausrichtung"),
     "%11.4f ms AlignMikro Gesamt\n"},
};

// Texts and levels of the pass results 0 .. -5.
struct SResultText
{
    const char* text;
    int level;
};
// Indexed with the negated result code, so the order is fixed by the codes. Align checks for the
// range 0 to -5 before the lookup; a new code needs an entry here and a wider check there.
const SResultText kResults[6] = {
    {QT_TRANSLATE_NOOP("CExposureSeries", "wurde erfolgreich ausgerichtet"), 0},
    {QT_TRANSLATE_NOOP("CExposureSeries", "nicht genug freier Speicher verfügbar"), 2},
    {QT_TRANSLATE_NOOP("CExposureSeries", "enthält einen Leerzeiger"), 2},
    {QT_TRANSLATE_NOOP("CExposureSeries", "enthält zu wenig Information"), 1},
    {QT_TRANSLATE_NOOP("CExposureSeries", "benötigt keine Ausrichtung"), 1},
    {QT_TRANSLATE_NOOP("CExposureSeries", "erreichte keine Verbesserung"), 1},
};

// The run's working state and its helpers.
class CAlignRun
{
public:
    explicit CAlignRun(CExposureSeries& s) : m_S(s)
    {
        // The block is zeroed once and then reused by every ReExpose call, which sets just its two
        // levels; the remaining parameters stay zero.
        m_pParams = std::make_unique<MP_Params>();
        std::memset(m_pParams.get(), 0, sizeof(MP_Params));
    }

    CExposureSeries& m_S;
    std::unique_ptr<MP_Params> m_pParams;
    // Align binds its own w and h to these by reference, so a size taken over after a crop also
    // applies to the next ReExpose.
    int w = 0, h = 0;

    // Re-exposes the image in place from one level to another.
    void ReExpose(uint16_t* source, uint16_t* target, float from, float to)
    {
        // Without a manager or an image the call returns silently and the pixels keep their level;
        // the caller gets no sign of it.
        OpenCLManager* cl = OpenCLManager::getInstance();
        if (!cl || !source || !target)
            return;
        // Source and target may differ: the preview rebuild at the end of Align writes the
        // re-exposed master into a synthetic exposure's image.
        m_pParams->p[0][0] = from;
        m_pParams->p[1][0] = to;
        cl->executeKernel("MP_calcPixelReExposePicture", w, h, source, target, 6, 6, m_pParams.get(), -1, 0.0f, 0.0f,
                          true, true);
    }

    // Returns the last exposure flagged as master, or null when there is none. Align tests for
    // null once, before it changes exposure levels, and dereferences the result without a test
    // after that.
    CExposure* Master() const
    {
        CExposure* master = nullptr;
        for (CExposure* e : m_S.m_vExposures)
            if (e->m_bMaster)
                master = e;
        return master;
    }
};

// Debug output on for the run, put back on every way out.
struct SDebugOutputGuard
{
    // The member initialiser runs before the constructor body, so this holds the setting from
    // before the run and not the 1 set next.
    int saved = MP_GetDebugOutput();
    SDebugOutputGuard() { MP_UI_SetDebugOutput(1); }
    ~SDebugOutputGuard() { MP_UI_SetDebugOutput(saved); }
};

void FreeAll(std::vector<uint8_t*>& blocks)
{
    for (uint8_t*& b : blocks) {
        std::free(b);
        b = nullptr;
    }
}

}  // namespace

// Levels are changed in the order master, then extreme exposures, and both are put back after the
// rounds and the crop, even after a cancel. Detail and micro passes start in round
// firstDetailRound, counted from 1. A non-null only restricts the passes to that one exposure,
// while the crop and the preview rebuild still cover the series. Without a master or memory for
// its map the method returns before it re-exposes anything.
void CExposureSeries::Align(int firstDetailRound, bool scroll, bool rotate, bool zoom, bool detail, bool mikro,
                            float radius, float accuracy, bool autoCrop, int interpolation, bool genetic,
                            CExposure* only, bool initialCropAllowed)
{
    constexpr unsigned kStep = 6;
    ExposureServices::PlanProgressStep(kStep, 0);
    ExposureServices::SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Bildausrichtung"));
    MP_UI_SetAlignQuality(RawDevelopmentSettings::Current().getAlignQuality());
    CAlignRun run(*this);
    const SDebugOutputGuard debugGuard;
    MP_UI_CalcZoomTable(interpolation);
    int& w = run.w;
    int& h = run.h;
    w = m_iWidth;
    h = m_iHeight;
    int pw = m_iPreviewWidth, ph = m_iPreviewHeight;
    // Has to follow each successful Resize, since buffer sizes, job sizes and re-exposure all work
    // from these copies.
    auto takeSizes = [&] {
        w = m_iWidth;
        h = m_iHeight;
        pw = m_iPreviewWidth;
        ph = m_iPreviewHeight;
    };
    std::printf("_____________________________________________________________\n"
                "Alignment -> Radius: %f Quality: %f\n",
                double(radius), double(accuracy));
    std::fflush(stdout);
    ExposureServices::PostProgress(kStep, AlignText(QT_TRANSLATE_NOOP("CExposureSeries", "Berechne Bildausrichtung")),
                                   0, 0.0f);

    // Unused borders before the passes.
    if (autoCrop && initialCropAllowed) {
        double stamp = MP_GetTimestamp();
        int left = 0, right = 0, top = 0, bottom = 0;
        FindUnusedAreas(1.0f, 0.4f, 0.4f, 0.4f, 0.4f, &left, &right, &top, &bottom);
        std::printf("--------------------\nT: %d B: %d L: %d R: %d\n", top, bottom, left, right);
        std::printf("%11.4f ms Find Unused Areas\n", MP_GetElapsedMs(stamp));
        stamp = MP_GetTimestamp();
        // The areas come back as percentages of the size: with w = 6000, left = 3 and right = 2,
        // x0 is 180 and x1 is 5880. This crop has to come before the master map and the scratch
        // buffers are allocated, as their sizes follow from w and h.
        int x0 = int(float(left) * float(w) / 100.0f), x1 = w - int(float(right) * float(w) / 100.0f);
        int y0 = int(float(top) * float(h) / 100.0f), y1 = h - int(float(bottom) * float(h) / 100.0f);
        if (x0 > 0 || y0 > 0 || x1 < w || y1 < h) {
            WidenCropRectangle(w, h, &x0, &y0, &x1, &y1);
            if (Resize(x0, y0, x1, y1, false) == 0)
                takeSizes();
        }
        std::printf("%11.4f ms Resize Unused Areas\n", MP_GetElapsedMs(stamp));
    }

    const int passCount = int(scroll) + int(rotate) + int(zoom) + int(detail) + int(mikro);
    // Each pass gets an equal share of the bar, later divided by the largest number of rounds.
    // With zoom, shift and rotation that is 0.85 / 3, about 0.283. Zero passes would divide by
    // zero, hence the test.
    const float passShare = passCount > 0 ? (scroll ? 0.85f : 0.95f) / float(passCount) : 0.0f;
    MP_ClearBuffer();
    CreateLuminanceRGBFromMaster();
    if (!run.Master())
        return;

    // The master map (and its blur's scratch) first: the master is
    // re-exposed only when the run can also put it back.
    std::unique_ptr<uint8_t, decltype(&std::free)> masterMap(
        static_cast<uint8_t*>(std::malloc(size_t(w) * size_t(h) * 2)), &std::free);
    if (!masterMap)
        return;
    // The second half of the same block, one byte per pixel like the map itself; it is released
    // together with masterMap and must not be freed on its own.
    uint8_t* const mapTemp = masterMap.get() + size_t(w) * size_t(h);

    ExposureServices::AddProgressText(
        kStep, AlignText(QT_TRANSLATE_NOOP("CExposureSeries", "Masterbild wird temporär umbelichtet")), 0);
    uint16_t* masterImage = run.Master()->m_pImage;
    // A dark master is lifted and a bright one lowered: an average of 0.3 gives 0.7. The value has
    // to be kept until the end, because the way back is the same operation with the two levels
    // swapped.
    const float masterLevel = 1.0f - MP_UI_GetAverageLuminance(float(w), float(h), masterImage);
    // A master held before a load is kept first; without memory for that it
    // stays at its exposure.
    const bool masterReExposed = KeepHeld(run.Master(), CHeldExposures::ePART_IMAGE);
    if (masterReExposed)
        run.ReExpose(masterImage, masterImage, 0.5f, masterLevel);

    auto eligible = [&](const CExposure* e) {
        return !e->m_bMaster && !e->m_bSynthetic && (!only || e == only);
    };
    const int count = int(m_vExposures.size());
    int pictures = int(std::count_if(m_vExposures.begin(), m_vExposures.end(), eligible));
    std::printf("%d Pictures found for alignment\n", pictures);

    // Very dark or bright exposures to a normalised level.
    std::vector<float> levels(size_t(count), -1.0f);
    const bool normalised = passCount > 0 && pictures > 0;
    if (normalised) {
        const double stamp = MP_GetTimestamp();
        for (int i = 0; i < count; ++i) {
            CExposure* e = m_vExposures[i];
            if (!eligible(e))
                continue;
            const float lum = MP_UI_GetAverageLuminance(float(w), float(h), e->m_pImage);
            // KeepHeld is asked just for the extreme images; if it fails, the exposure goes into
            // the passes at its own level. An average of 0.01 gives the level 0.99 * 0.99 =
            // 0.9801, one of 0.99 gives 0.0001.
            if ((lum <= 0.02f || lum >= 0.98f) && KeepHeld(e, CHeldExposures::ePART_IMAGE)) {
                levels[size_t(i)] = (1.0f - lum) * (1.0f - lum);
                std::printf("Umbelichtung von %f auf %f\n", double(lum), double(levels[size_t(i)]));
                ExposureServices::AddProgressText(
                    kStep,
                    e->GetFileName() + QLatin1Char(' ') +
                        AlignText(QT_TRANSLATE_NOOP("CExposureSeries", "wird temporär umbelichtet")),
                    0);
                run.ReExpose(e->m_pImage, e->m_pImage, 0.5f, levels[size_t(i)]);
            }
        }
        std::printf("%11.4f ms Umbelichtung\n", MP_GetElapsedMs(stamp));
    }

    MP_UI_SetAlignGenetic(genetic ? 1 : 0);
    const bool several = MP_GetAlignGenetic() != 0;
    // Without the genetic setting there is exactly one round, so a firstDetailRound of 2 or more
    // then means that detail and micro passes don't run at all.
    const int minRounds = several ? 2 : 1;
    const int maxRounds = several ? MP_align_max_passes : 1;
    std::vector<char> excluded(size_t(count), 0);
    pictures = int(std::count_if(m_vExposures.begin(), m_vExposures.end(), eligible));
    std::printf("Using up to %d threads at 32BIT\n", MP_GetMaxParallelBuffers(unsigned(w), unsigned(h), 8));
    // Counted without regard to only, so the number of scratch buffers can exceed the number of
    // jobs.
    const int candidates = int(std::count_if(m_vExposures.begin(), m_vExposures.end(), [](const CExposure* e) {
        return !e->m_bMaster && !e->m_bSynthetic;
    }));
    std::vector<uint8_t*> scratch(size_t(std::min(64, candidates)), nullptr);
    for (uint8_t*& b : scratch)
        b = static_cast<uint8_t*>(std::malloc(size_t(w) * size_t(h) * 8));
    float average[ePASS_COUNT];
    float total = 0.0f;
    bool done[ePASS_COUNT] = {};
    float progress = 0.0f;
    const double alignStamp = MP_GetTimestamp();

    // Per exposure and side the strips without content in its image. A pass
    // moves the strips already there along with the picture and adds its own,
    // so they add up over the rounds; the crop after the last round takes
    // them off. (A crop between the rounds would cut away picture that the
    // later rounds' corrections pull in from beyond the edge, each leaving new
    // strips.)
    std::vector<std::array<int, 4>> margins(size_t(count), std::array<int, 4>{0, 0, 0, 0});
    float lastSum = 0.0f;
    // The cancel request ends the rounds after the running pass (whose
    // images stay as they were); the exposures are put back, the crop and
    // the previews' rebuild are left out (the caller gives the run up).
    bool cancelled = false;
    for (int r = 0; !cancelled; ++r) {
        // The minimum number of rounds runs regardless of success. After that a further round
        // needs an improvement above the threshold in the previous one; the negated comparison
        // also stops on a NaN sum.
        if (r >= minRounds && (r >= maxRounds || !(lastSum > MP_align_min_pass_improvement)))
            break;
        const int round = r + 1;
        MP_CreateBlurredMTB(-1, masterImage, masterMap.get(), mapTemp, w, h, nullptr, nullptr, nullptr);
        std::fill(std::begin(average), std::end(average), 0.0f);
        // Fixed at the start of the round. Zoom, shift and rotation repeat in every round, while
        // detail and micro drop out for good once one of their passes has improved no exposure.
        const bool wanted[ePASS_COUNT] = {zoom, scroll, rotate, detail && !done[ePASS_DETAIL] && round >= firstDetailRound,
                                          mikro && !done[ePASS_MIKRO] && round >= firstDetailRound};
        for (int pass = 0; pass < ePASS_COUNT; ++pass) {
            cancelled = cancelled || MP_GetCancelRequest() != 0;
            if (cancelled)
                break;
            if (!wanted[pass])
                continue;
            const SPassKind& kind = kPasses[pass];
            // Zoom, shift and rotation report a covered rectangle that feeds the margins; detail
            // and micro results don't touch them.
            const bool geometric = pass <= ePASS_ROTATE;
            CAlignmentThreadPool pool;
            ExposureServices::AddProgressText(kStep, AlignText(kind.text), 0);
            const double stamp = MP_GetTimestamp();
            int k = 0;
            for (int i = 0; i < count; ++i) {
                CExposure* e = m_vExposures[i];
                if (!eligible(e) || excluded[size_t(i)])
                    continue;
                CAlignmentThread* t = pool.AddThread(kind.job);
                t->m_pExposure = e;
                t->m_pImageA = masterImage;
                t->m_pImageB = e->m_pImage;
                t->m_iWidth = w;
                t->m_iHeight = h;
                if (pass != ePASS_MIKRO) {
                    t->m_fQuality = accuracy;
                    t->m_fRadius = radius;
                }
                if (pass == ePASS_DETAIL)
                    t->m_iCellSize = 64;
                if (pass == ePASS_ZOOM || pass == ePASS_ROTATE || pass == ePASS_DETAIL)
                    t->m_fThreshold = 0.9f;
                t->m_pReferenceBitmap = masterMap.get();
                // Skipped exposures make job numbers and exposure numbers differ: with the master
                // at 0, job 0 belongs to exposure 1. The evaluation finds margins and excluded
                // through this index.
                t->m_iIndex = i;
                t->m_iGroup = i;
                t->m_iCurve = interpolation;
                t->m_iPass = round;
                t->m_pBuffer = scratch.empty() ? nullptr : scratch[size_t(k % int(scratch.size()))];
                // a held exposure kept by its job before the first pass that may move it
                t->m_pHeld = m_pHeld;
                t->m_iKeepParts = CHeldExposures::ePART_IMAGE;
                ++k;
            }
            pool.Run();
            // Checked again before the results are read, so a cancelled pass adds neither margins
            // nor exclusions.
            if (MP_GetCancelRequest() != 0) {
                cancelled = true;
                break;
            }
            // Set provisionally; a single successful job in the loop below clears it again and so
            // earns the pass another round.
            if (pass == ePASS_DETAIL || pass == ePASS_MIKRO)
                done[pass] = true;
            float improvement = 0.0f;
            for (qsizetype j = 0; j < pool.m_vThreads.size(); ++j) {
                const CAlignmentThread* t = pool.m_vThreads[j];
                const int i = t->m_iIndex;
                const int rc = t->m_iResult;
                // Only a pass that moved the image leaves strips.
                if (geometric && rc == MP_ALIGN_OK)
                    AddPassMargins(w, h, t->m_iX0, t->m_iY0, t->m_iX1, t->m_iY1, margins[size_t(i)].data());
                if (rc <= 0 && rc >= -5) {
                    const SResultText& text = kResults[-rc];
                    ExposureServices::PostProgress(
                        kStep, t->m_pExposure->GetFileName() + QLatin1Char(' ') + AlignText(text.text), text.level,
                        progress);
                }
                if (rc == MP_ALIGN_OK) {
                    improvement += t->m_fAfter - t->m_fBefore;
                    if (!geometric)
                        done[pass] = false;
                } else if (rc == MP_ALIGN_NOINFORMATION || (!geometric && rc == MP_ALIGN_ALIGNED)) {
                    // Exclusion holds for all later passes, geometric ones included. "Already
                    // aligned" excludes after a detail or micro pass only, since a shift may still
                    // help an image that needed no zoom.
                    excluded[size_t(i)] = 1;
                }
                std::printf("%d to Master - from %f to %f - Error:%d\n", int(j), double(t->m_fBefore),
                            double(t->m_fAfter), rc);
            }
            // Divided by all eligible pictures, also those without success or already excluded:
            // two gains of 0.02 among four pictures average 0.01. The stop threshold is compared
            // with the sum of these averages.
            average[pass] = pictures > 0 ? improvement / float(pictures) : 0.0f;
            std::printf(kind.timing, MP_GetElapsedMs(stamp));
            progress += passShare / float(maxRounds);
            ExposureServices::SetProgressOfStep(kStep, progress);
        }

        std::printf("Alignment Pass %d - avg.Improvement S:%8.6f R:%8.6f Z:%8.6f D:%8.6f M:%8.6f\n", round,
                    double(average[ePASS_SCROLL]), double(average[ePASS_ROTATE]), double(average[ePASS_ZOOM]),
                    double(average[ePASS_DETAIL]), double(average[ePASS_MIKRO]));
        lastSum = 0.0f;
        for (float a : average)
            lastSum += a;
        total += lastSum;
    }
    std::printf("Overall Improvement: %7.5f\n", double(total));
    FreeAll(scratch);
    if (cancelled)
        std::printf("Alignment cancelled\n");
    std::fflush(stdout);

    // Crop to what every exposure still covers.
    int need[4] = {0, 0, 0, 0};
    // The largest margin per side counts, not the sum: left strips of 12 and 30 pixels in two
    // exposures give x0 = 30.
    for (const std::array<int, 4>& m : margins)
        for (int k = 0; k < 4; ++k)
            need[k] = std::max(need[k], m[k]);
    int x0 = need[0], y0 = need[1], x1 = w - need[2], y1 = h - need[3];
    if (!cancelled && (x0 > 0 || y0 > 0 || x1 < w || y1 < h)) {
        MP_StartTimer();
        ExposureServices::AddProgressText(
            kStep, AlignText(QT_TRANSLATE_NOOP("CExposureSeries", "Unnötige Bereiche werden entfernt")), 0);
        std::printf("Cropping Images\nOld size: %d/%d - %d/%d\nPlanned Size: %d,%d - %d,%d\n", w, h, pw, ph, x0,
                    y0, x1, y1);
        const int widened = WidenCropRectangle(w, h, &x0, &y0, &x1, &y1);
        std::printf("Count: %d Cropped Size: %d,%d - %d,%d\n", widened, x0, y0, x1, y1);
        // Large strips can leave an empty or inverted rectangle even after widening; then, as when
        // Resize fails, the series keeps its size and the run goes on.
        if (x1 > x0 && y1 > y0 && Resize(x0, y0, x1, y1, false) == 0) {
            takeSizes();
            std::printf("New size: %d/%d - %d/%d\n", w, h, pw, ph);
            masterImage = run.Master()->m_pImage;
        }
        progress += 0.1f / float(maxRounds);
        ExposureServices::SetProgressOfStep(kStep, progress);
        std::printf("%11.4f ms Alignment Rescale\n", MP_GetTimerElapsedMs());
    }

    if (normalised) {
        const double stamp = MP_GetTimestamp();
        // Runs with the sizes after the crop and also after a cancel, so that no exposure stays at
        // its working level.
        for (int i = 0; i < count; ++i)
            if (levels[size_t(i)] >= 0.0f)
                run.ReExpose(m_vExposures[i]->m_pImage, m_vExposures[i]->m_pImage, levels[size_t(i)], 0.5f);
        std::printf("%11.4f ms Zurückbelichtung\n", MP_GetElapsedMs(stamp));
    }
    std::printf("%11.4f ms Alignment Full\n", MP_GetElapsedMs(alignStamp));
    masterImage = run.Master()->m_pImage;
    ExposureServices::AddProgressText(
        kStep, AlignText(QT_TRANSLATE_NOOP("CExposureSeries", "Masterbild wird wieder hergestellt")), 0);
    if (masterReExposed)
        run.ReExpose(masterImage, masterImage, masterLevel, 0.5f);

    if (cancelled)
        return;
    ExposureServices::AddProgressText(
        kStep, AlignText(QT_TRANSLATE_NOOP("CExposureSeries", "Erstelle Preview Belichtungsreihe")), 0);
    MP_StartTimer();
    std::printf("Using up to %d threads at 32BIT\n", MP_GetMaxParallelBuffers(unsigned(w), unsigned(h), 0));
    {
        CAlignmentThreadPool pool;
        for (CExposure* e : m_vExposures) {
            // A synthetic exposure that can't be kept is left out entirely, its previews included.
            // The others are derived anew from the master, which must be back at its own exposure
            // by now because 0.5 is the starting level here.
            if (e->m_bSynthetic && !KeepHeld(e, CHeldExposures::ePART_IMAGE))
                continue;
            if (e->m_bSynthetic)
                run.ReExpose(masterImage, e->m_pImage, 0.5f, e->m_fExposureValue);
            CAlignmentThread* t = pool.AddThread(eJOB_REBUILD_PREVIEWS);
            t->m_pExposure = e;
            t->m_pHeld = m_pHeld;
            t->m_iKeepParts = CHeldExposures::ePART_PREVIEWS;
        }
        pool.Run();
    }
    std::printf("%11.4f ms build Preview exposure\n", MP_GetTimerElapsedMs());
    std::fflush(stdout);
    masterMap.reset();
    ExposureServices::SetProgressOfStep(kStep, 1.0f);
}
