// Loading a list of image files into the series: memory estimate, parallel
// decoding, a common size, the master, preparation and the first fusion run.

#include "model/exposure_series.h"

#include "model/exposure_services.h"
#include "model/image_files.h"
#include "model/image_loader.h"
#include "model/raw_development_settings.h"
#include "model/usage_counter.h"

#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <FreeImage.h>

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

QString LoadText(const char* text)
{
    return QCoreApplication::translate("CExposureSeries", text);
}

struct SEventLimit
{
    double limit;
    const char* event;
};

// The event of the first limit the value does not exceed, else the last one.
template <size_t N>
const char* EventByLimit(const SEventLimit (&table)[N], const char* beyond, double value)
{
    for (const SEventLimit& l : table)
        if (value <= l.limit)
            return l.event;
    return beyond;
}

// Usage event of the number of files in a load.
QByteArray AmountEvent(int n)
{
    if (n > 1 && n <= 10)
        return QByteArray("0") + QByteArray::number(170 + n) + "_ImageAmount" +
               QByteArray::number(n).rightJustified(3, '0');
    static const SEventLimit kLimits[] = {{1, "0171_ImageAmount001"},   {15, "0181_ImageAmount015"},
                                          {20, "0182_ImageAmount020"},  {30, "0183_ImageAmount030"},
                                          {50, "0184_ImageAmount050"},  {100, "0185_ImageAmount100"},
                                          {200, "0186_ImageAmount200"}, {500, "0187_ImageAmount500"}};
    return EventByLimit(kLimits, "0188_ImageAmountMore", n);
}

// Usage event of the series' size in megapixels.
const char* SizeEvent(double mp)
{
    static const SEventLimit kLimits[] = {{1, "0151_ImageSizeTo001MP"},   {5, "0152_ImageSizeTo005MP"},
                                          {10, "0153_ImageSizeTo010MP"},  {15, "0154_ImageSizeTo015MP"},
                                          {20, "0155_ImageSizeTo020MP"},  {30, "0156_ImageSizeTo030MP"},
                                          {50, "0157_ImageSizeTo050MP"},  {100, "0158_ImageSizeTo100MP"},
                                          {200, "0159_ImageSizeTo200MP"}, {500, "0160_ImageSizeTo500MP"}};
    return EventByLimit(kLimits, "0161_ImageSizeMoreMP", mp);
}

// Width and height of the file's header scaled by the RAW development
// window's size percentage; 0 x 0 when the header cannot be read.
void ScaledHeaderSize(const QString& path, int* sw, int* sh)
{
    *sw = *sh = 0;
    const double stamp = MP_GetTimestamp();
    const int format = ReadableImageFormat(path);
    FIBITMAP* header = format >= 0 ? FreeImageLoad(format, path, FIF_LOAD_NOPIXELS) : nullptr;
    if (!header)
        return;
    const int w = int(FreeImage_GetWidth(header)), h = int(FreeImage_GetHeight(header));
    FreeImage_Unload(header);
    const int p = int(std::sqrt(float(ExposureServices::RawScalingPercent()) * 0.01f) * 100.0f);
    *sw = int(int64_t(w) * p / 100);
    *sh = int(int64_t(h) * p / 100);
    if (MP_GetDebugOutput()) {
        std::printf("              Size (%d/%d) - Scaled(%d/%d) \n", w, h, *sw, *sh);
        std::printf("%8.2f ms   SizeLoad: %s\n", MP_GetElapsedMs(stamp), path.toLocal8Bit().constData());
    }
}

// An admitted exposure waiting for its conversion.
struct SPending
{
    std::unique_ptr<CExposure> exposure;   // null after a failed conversion
    FIBITMAP* bitmap;                      // taken over by the conversion
    float previewLum;
};

// Converts the admitted exposures, side by side on worker threads when the
// conversion touches nothing shared, else one after another here. On the
// cancel request the exposures not yet converted are dropped.
void PreparePending(std::vector<SPending>& pending)
{
    const int n = int(pending.size());
    auto prepare = [&](int i) {
        SPending& p = pending[size_t(i)];
        // Cancelled: the rest are dropped unconverted.
        if (MP_GetCancelRequest() != 0) {
            FreeImage_Unload(p.bitmap);
            p.exposure.reset();
        } else if (!p.exposure->Prepare(p.bitmap, p.previewLum)) {
            p.exposure.reset();   // it has posted its own message
        }
        p.bitmap = nullptr;
    };
    const int threads = std::min(n, std::min(16, QThread::idealThreadCount()));
    if (threads <= 1 || !CExposure::ConvertIsSelfContained()) {
        for (int i = 0; i < n; ++i)
            prepare(i);
        return;
    }
    // Set once here, the luminance adaptation's settings stay as they are
    // while the workers run.
    const SRawDevelopmentSettings raw = RawDevelopmentSettings::Current();
    std::optional<CAdaptationSettings> settings;
    if (raw.isRAWNormalize() || raw.isRAWjpgprvlum())
        settings.emplace();
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    workers.reserve(size_t(threads));
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (int i = next++; i < n; i = next++)
                prepare(i);
        });
    for (std::thread& w : workers)
        w.join();
}

}  // namespace

bool CExposureSeries::LoadImages(VecSExp& list)
{
    LoadServices::ClearCalibrationFrames();
    ExposureServices::PlanProgressStep(1, 0);
    ExposureServices::SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Ladevorgang"));
    if (!AcquireMemoryReserve()) {
        ExposureServices::AddProgressText(
            2, QCoreApplication::translate("IExposure", "Es steht nicht genug Arbeitsspeicher zur Verfügung."), 2);
        ReleaseMemoryReserve();
        return true;
    }
    const int n = int(list.size());

    // Memory estimate: a downscale factor d and a skip fraction c.
    float d = -1.0f, c = 0.0f;
    if (!ExposureServices::FilterPluginMode() && n > 0) {
        float total = 0.0f, available = 0.0f;
        LoadServices::SystemMemory(&total, &available);
        std::printf("Total: %f - Avail: %f\n", double(total), double(available));
        int sw = 0, sh = 0;
        ScaledHeaderSize(list[0].strFilePath, &sw, &sh);
        if (sw >= 1 && sh >= 1) {
            float need = 0.0f, g = 0.0f;
            int s = 0;
            EstimateLoadMemory(n, sw, sh, available, &need, &s, &g);
            std::printf("Available (MB): %d - Needed (MB): %d\n", int(available), int(need));
            std::printf("Skip Images: %d - %f of %d\n", s, double(g), n);
            if (s >= 1 && n >= 2) {
                const int choice =
                    MP_GetBatchMode() ? LoadServices::BatchMemoryChoice() : LoadServices::AskMemoryQuestion();
                if (choice == 0)
                    d = std::pow(1.0f - g / float(n), 0.7f);
                else if (choice == 1)
                    c = std::min(0.99f, float(s) / float(n));
            }
        }
    }

    CImageLoader loader;
    const int before = int(m_vExposures.size());
    bool reserved = true;
    float a = 0.0f;
    for (const SExp& e : list)
        if (!SkipLoadEntry(&a, c) && !e.strFilePath.isEmpty())
            loader.Add(e.strFilePath, true);
    loader.Run();
    std::fflush(stdout);
    // The series as it was before the load: what was decoded is let go.
    auto cancelled = [&] {
        for (FIBITMAP*& bitmap : loader.m_vecBitmaps) {
            if (bitmap)
                FreeImage_Unload(bitmap);
            bitmap = nullptr;
        }
        if (reserved)
            ReleaseMemoryReserve();
        std::printf("Load cancelled\n");
        std::fflush(stdout);
        return false;
    };
    if (loader.m_bCancelled || MP_GetCancelRequest() != 0)
        return cancelled();

    if (!MP_GetBatchMode())
        LoadServices::UsageEvent(AmountEvent(n).constData());

    ExposureServices::PlanProgressStep(2, 0);
    ExposureServices::SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Bildvorbereitung"));
    int W = -1, H = -1, k = 0, m = 0;
    bool full = false;
    std::vector<SPending> pending;
    a = 0.0f;
    for (SExp& e : list) {
        if (MP_GetCancelRequest() != 0)
            break;
        if (SkipLoadEntry(&a, c))
            continue;
        ++m;
        if (e.strFilePath.isEmpty())
            continue;
        ExposureServices::PostProgress(2,
                                       FileNameFromPath(e.strFilePath) + QStringLiteral(": ") +
                                           LoadText(QT_TRANSLATE_NOOP("CExposureSeries", "Bild wird vorbereitet")),
                                       0, float(m) / float(n));
        FIBITMAP* bitmap = nullptr;
        if (k < loader.m_vecBitmaps.size())
            std::swap(bitmap, loader.m_vecBitmaps[k]);   // handed over to the entry
        const int w = bitmap ? int(FreeImage_GetWidth(bitmap)) : 0;
        const int h = bitmap ? int(FreeImage_GetHeight(bitmap)) : 0;
        // A missing bitmap has no area: nothing to compare (q = 0).
        double q = 1.0, fixedAspect = 1.0, aspect = 1.0;
        if (W > 0 || H > 0) {
            const double area = double(w) * double(h) * (d > 0.0f ? double(d) * double(d) : 1.0);
            q = area > 0.0 ? double(W) * double(H) / area : 0.0;
            fixedAspect = double(W) / double(std::max(1, H));
            aspect = double(w) / double(std::max(1, h));
        }
        if (MP_GetDebugOutput())
            std::printf("Size Fixed: %d,%d - Actual: %d,%d  Quotient: %f -> Scale: %f -> Aspect fixed: %f - Actual: %f\n",
                        W, H, w, h, q, double(d), fixedAspect, aspect);
        if (W > 0 && H > 0 && q >= 0.5 && q <= 2.0 && std::fabs(fixedAspect - aspect) < 0.25)
            bitmap = RescaleLoadedBitmap(bitmap, d, W, H);
        else
            bitmap = RescaleLoadedBitmap(bitmap, d, -1, -1);
        if (W < 0 && H < 0) {
            W = bitmap ? int(FreeImage_GetWidth(bitmap)) : 0;
            H = bitmap ? int(FreeImage_GetHeight(bitmap)) : 0;
        }
        e.pBitmap = bitmap;
        e.fPreviewLum = k < loader.m_vecPreviewLum.size() ? loader.m_vecPreviewLum[k] : -1.0f;
        ++k;
        bool wasFull = false;
        if (CExposure* admitted = AdmitExposure(e, int(pending.size()), &wasFull)) {
            pending.push_back({std::unique_ptr<CExposure>(admitted), e.pBitmap, e.fPreviewLum});
            e.pBitmap = nullptr;   // the exposure takes it over
        }
        if (wasFull && e.pBitmap) {
            // refused because the series was full before it
            FreeImage_Unload(e.pBitmap);
            e.pBitmap = nullptr;
        }
        if (wasFull || m_vExposures.size() + qsizetype(pending.size()) >= kSeriesMaxExposures) {
            ExposureServices::AddProgressText(
                2,
                LoadText(
                    QT_TRANSLATE_NOOP("CExposureSeries", "Die maximale Anzahl ladbarer Bilddateien ist erreicht.")),
                1);
            full = true;
            break;
        }
    }
    if (MP_GetCancelRequest() != 0) {
        for (SPending& p : pending)
            FreeImage_Unload(p.bitmap);
        return cancelled();
    }
    PreparePending(pending);
    if (MP_GetCancelRequest() != 0)
        return cancelled();
    for (SPending& p : pending)
        if (p.exposure)
            m_vExposures.append(p.exposure.release());
    if (full) {
        bool leftOver = false;
        for (qsizetype i = k; i < loader.m_vecBitmaps.size(); ++i) {
            leftOver = true;
            if (loader.m_vecBitmaps[i])
                FreeImage_Unload(loader.m_vecBitmaps[i]);
            loader.m_vecBitmaps[i] = nullptr;
        }
        if (leftOver)
            ExposureServices::AddProgressText(
                2, LoadText(QT_TRANSLATE_NOOP("CExposureSeries", "Es konnten nicht alle Bilder geladen werden.")), 2);
    }

    // From here on the exposures held before the load change in place (a
    // new master, aligned toward it, cropped, evened out, re-weighted): each
    // is kept before its first change, for a cancel to put back.
    std::unique_ptr<CHeldExposures> held;
    if (before > 0 && int(m_vExposures.size()) > before)
        held = std::make_unique<CHeldExposures>(*this, before);
    struct SHeldScope
    {
        CExposureSeries& s;
        const CHeldExposures* held;
        ~SHeldScope()
        {
            s.m_pHeld = nullptr;
            if (held)
                std::printf("Held exposures kept: %.1f MB\n", double(held->CopiedBytes()) / 1048576.0);
        }
    } heldScope{*this, held.get()};
    m_pHeld = held.get();

    SelectMiddleMaster();
    if (int(m_vExposures.size()) > before) {
        ReleaseMemoryReserve();
        reserved = false;
        PrepareSeries(nullptr, true);
        const long long pixels = (long long)m_iWidth * (long long)m_iHeight;
        LoadServices::LargestImage(pixels);
        UsageCounter::Count("m_iLargestImageLoaded", int(std::min<long long>(pixels, 2147483647LL)));
        if (!MP_GetBatchMode())
            LoadServices::UsageEvent(SizeEvent(double(pixels) / 1000000.0));
        if (MP_GetCancelRequest() == 0)
            CalcHDR(false, true);
        // Cancelled in the preparation or the fusion: the new exposures go
        // again, and those held before are put back as they were (before the
        // load returns: a signal's recovery saves them next).
        if (MP_GetCancelRequest() != 0) {
            while (int(m_vExposures.size()) > before)
                TakeOutExposure(m_vExposures.last(), true, true);
            if (held)
                held->Restore();
            return cancelled();
        }
    }
    if (reserved)
        ReleaseMemoryReserve();
    return true;
}
