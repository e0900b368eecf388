// The measuring module on a 24 MP post-processed result (the bench photograph
// as the result of a one-image series, 1920 x 1080 offscreen screen):
// OnUpdate(15) (the view's 8-bit picture, the overview resampled to the
// radar, geometry) and OnUpdate(0) after each zoom step, with the peak memory
// the update adds; beside OpenCV's convertTo to 8 bits plus an INTER_AREA
// resize of the same picture to the radar size (python3-opencv, same thread
// count) and a single-threaded memcpy of the picture's bytes, in one run.
// Goal: OnUpdate(15) within 1.5x the OpenCV pair, OnUpdate(0) under a tenth
// of OnUpdate(15).
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py (TARVO_BENCH_DATA)
// Peer: apt-get install python3-opencv.

#include "bench/bench_series_window.h"
#include "bench/bench_tools.h"
#include "engine/runtime/mp_settings.h"
#include "gui/windows/measure_module.h"
#include "model/exposure_services.h"
#include "model/postprocessing.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// Writing "5" to clear_refs makes Linux set the VmHWM peak back to the current resident size, so a
// later reading covers only what ran after this call. The result is false when the file cannot be
// opened.
bool ResetMeasurePeakRss()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// VmHWM or VmRSS of this process in MB.
long MeasureRssMb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    // For a line such as "VmHWM:   123456 kB" the key is cut off, the rest trimmed and its first
    // word divided by 1024, giving 120 whole MB. The key has to include the colon, or the number
    // would not be the first word left.
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith(key))
                return line.mid(int(std::strlen(key))).trimmed().split(' ').value(0).toLong() / 1024;
    // Reached when the status file cannot be opened or no line starts with the key.
    return -1;
}

// Both calls read the 16-bit picture, so the resize does not profit from the smaller 8-bit copy.
// The fastest of five passes is printed as JSON; the sum only draws on both results, and main
// reads just "ms".
const char* kOpenCvPair = R"(
import sys, time, json, cv2, numpy as np
path, w, h, rw, rh, threads = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6])
cv2.setNumThreads(threads)
img = np.fromfile(path, dtype=np.uint16).reshape(h, w, 3)
best = 1e30
for _ in range(5):
    t = time.perf_counter()
    eight = cv2.convertScaleAbs(img, alpha=1.0 / 256.0)
    small = cv2.resize(img, (rw, rh), interpolation=cv2.INTER_AREA)
    best = min(best, (time.perf_counter() - t) * 1000.0)
print(json.dumps({"ms": best, "sum": int(eight[0, 0, 0]) + int(small[0, 0, 0])}))
)";

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    benchwindow::PrepareEnvironment(home);
    QApplication app(argc, argv);
    QString input;
    benchimages::Image img;
    int w = 0, h = 0;
    FreeImage_Initialise(FALSE);
    if (!benchimages::StartPhotoBench(input, img, w, h))
        return 1;
    const int threads = QThread::idealThreadCount();
    MP_InitSettings(threads, 1920, 1080);
    HDRMainWindow window(0, QString(), GetSystemName());
    ExposureServices::SetPreviewMode(false);
    if (!window.prepareExposureSeries())
        return 1;
    SExp e;
    e.strFilePath = QStringLiteral("/photos/result.tif");
    e.pBitmap = benchwindow::Variant(img, w, h, 2);
    window.m_pExposureSeries->AddExposure(e);
    window.m_pExposureSeries->SelectMiddleMaster();
    CPostProcessing setting;
    window.m_pCurrentPostProcessing = &setting;
    // Exactly one exposure must have arrived and the result must be accepted at full size,
    // otherwise there is nothing to measure.
    if (window.m_pExposureSeries->m_vExposures.size() != 1 ||
        !SetPostProcessingImage(img.data(), w, h, w, h, false)) {
        std::printf("the result could not be set\n");
        return 1;
    }
    window.updateDockWidgets(4);
    int rw = 0, rh = 0;
    // The result must have the photograph's own size, because the OpenCV pair and the memcpy
    // further down work on img and would otherwise handle a different number of pixels.
    if (!window.getPostProcessedImage(&rw, &rh) || rw != w || rh != h) {
        std::printf("no post-processed result of %d x %d\n", w, h);
        return 1;
    }

    CMeasureModule module(nullptr);
    module.resize(1600, 900);
    module.show();
    // Handles the pending show and resize events, so that the view and radar sizes printed next
    // are those after layout.
    QApplication::processEvents();
    MeasureModule::CImage* image = module.Image();
    MeasureModule::CRadarImage* radar = module.Radar();
    std::printf("picture %d x %d, view %d x %d, radar %d x %d, %d threads\n", w, h, image->width(), image->height(),
                radar->width(), radar->height(), threads);

    // the module's diagnostic lines go to /dev/null while it is timed
    std::fflush(stdout);
    // Keeps a second descriptor for the real output, since the freopen in quiet replaces the one
    // behind stdout.
    const int savedOut = dup(fileno(stdout));
    // The flush comes before either switch: text still buffered would otherwise end up on the
    // wrong side, results in /dev/null or module lines in the report.
    auto quiet = [&](bool on) {
        std::fflush(stdout);
        if (on) {
            FILE* null = std::freopen("/dev/null", "w", stdout);
            (void)null;
        } else {
            dup2(savedOut, fileno(stdout));
        }
    };
    // The baseline is read before the peak is reset, so the later peak minus this value is the
    // growth during the updates.
    const long rssBefore = MeasureRssMb("VmRSS:");
    const bool peakReset = ResetMeasurePeakRss();
    quiet(true);
    bool ok = true;
    // A run counts as valid only if the update left both the view's picture and the radar's
    // picture filled.
    const double full = benchwindow::BestMs(5, [&] {
        module.OnUpdate(15);
        return !image->m_Image.isNull() && !radar->m_Image.isNull();
    }, &ok);
    double zoomStep = 0.0;
    for (int i = 0; i < 10; ++i) {
        image->OnZoomIn();
        // The fastest of three runs stands for one zoom step, and the slowest step of the ten is
        // kept. The zoom itself happens outside the timed call.
        zoomStep = std::max(zoomStep, benchwindow::BestMs(3, [&] {
            module.OnUpdate(0);
            return true;
        }, &ok));
    }
    quiet(false);
    // Read before the raw file and the memcpy target are made, so neither adds to the reported
    // peak.
    const long peak = MeasureRssMb("VmHWM:");
    // The size of the picture the module produced, not of the radar widget; OpenCV resizes to the
    // same size so that both do the same reduction.
    const QSize radarSize = radar->m_Image.size();
    std::printf("radar picture %d x %d, zoom after 10 steps %.4f\n", radarSize.width(), radarSize.height(),
                double(image->GetZoom()));

    // the OpenCV pair on the same picture
    QTemporaryDir work;
    const QString raw = work.path() + "/picture.raw";
    {
        // The inner scope closes the file, which flushes it before Python reads it.
        QFile f(raw);
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(reinterpret_cast<const char*>(img.data()), qint64(img.size() * sizeof(unsigned short))) !=
                qint64(img.size() * sizeof(unsigned short)))
            return 1;
    }
    QFile script(work.path() + "/pair.py");
    if (!script.open(QIODevice::WriteOnly) || script.write(kOpenCvPair) < 0)
        return 1;
    // Closing flushes the script to disk before the interpreter opens it.
    script.close();
    QString answer;
    double pairMs = -1.0;
    // Only the last output line is parsed, after trimming, as the final newline would otherwise
    // leave an empty last piece. If the program fails or "ms" is absent, pairMs stays or becomes
    // -1.
    if (RunProgram("/usr/bin/python3",
                   {script.fileName(), raw, QString::number(w), QString::number(h), QString::number(radarSize.width()),
                    QString::number(radarSize.height()), QString::number(threads)},
                   threads, &answer) >= 0.0)
        pairMs = QJsonDocument::fromJson(answer.trimmed().split('\n').last().toUtf8()).object().value("ms").toDouble(-1.0);
    benchimages::Image copy(img.size());
    const double copyMs = benchimages::MemcpyMs(img, copy, 5);

    std::printf("\n%-52s %10s\n", "case", "ms");
    std::printf("%-52s %10.2f\n", "OnUpdate(15)", full);
    std::printf("%-52s %10.2f\n", "OnUpdate(0) after a zoom step (slowest of 10)", zoomStep);
    std::printf("%-52s %10.2f\n", "OpenCV convertTo 8 bit + INTER_AREA resize", pairMs);
    std::printf("%-52s %10.2f\n", "memcpy of the picture's bytes (1 thread)", copyMs);
    std::printf("peak memory added by the updates: %ld MB%s (picture %.1f MB)\n", peak - rssBefore,
                peakReset ? "" : " (peak not resettable: since start)",
                double(img.size() * sizeof(unsigned short)) / 1048576.0);
    // Without a valid peer time there is no ratio to print.
    if (pairMs > 0.0)
        std::printf("OnUpdate(15) / OpenCV pair: %.2f (goal <= 1.5)\n", full / pairMs);
    std::printf("OnUpdate(0) / OnUpdate(15): %.3f (goal < 0.1)\n", zoomStep / full);
    window.updateDockWidgets(1);
    // setting is declared after window and so is destroyed first; clearing the pointer keeps
    // window from holding a dangling one while it is torn down.
    window.m_pCurrentPostProcessing = nullptr;
    ReleasePostProcessingImages();
    return ok ? 0 : 1;
}
