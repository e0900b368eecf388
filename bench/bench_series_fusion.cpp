// A series from files to a file, through the program's own path: LoadImages
// (parallel loader threads, conversion, master, the first full-size fusion
// run CalcHDR) and the result written as an uncompressed 16-bit TIFF, beside
// enfuse on the same files in the same run:
//  - focus stack (focus/frame_*.tif against truth.tif, PSNR and SSIM), with
//    the focus-stack operator MP_calcPixelHDRfocusstackpsfrgb at its default
//    sliders; enfuse with --exposure-weight=0 --saturation-weight=0
//    --contrast-weight=1 --hard-mask;
//  - exposure bracket (bracket/ev_*.tif against reference.tif, metrics.py
//    exposure: PSNR and tone-invariant SSIM), with MP_calcPixelFastHDRentropy;
//    enfuse with its defaults.
// Loading and fusing are reported apart (the fusion timed again on its own,
// forced, on the loaded series), with ms per megapixel per frame, and the
// loader alone is set against reading the largest file alone.
// Goal, at default parameters: the whole run, files to file, at most a
// quarter of enfuse's time for each set. The program exits non-zero when its
// data or enfuse is missing or the goal misses.
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py --preset 1mp --out /tmp/bench-data/1mp
// (or TARVO_BENCH_DATA=<folder holding focus/ and bracket/>). TARVO_BENCH_REPEAT
// runs (default 2) per row, the fastest reported; TARVO_BENCH_KEEP=1 keeps
// the result files.
#include "bench_images.h"
#include "bench_tools.h"

#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "model/exposure_series.h"
#include "model/exposure_services.h"
#include "model/image_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

struct SSet
{
    const char* name;
    QStringList frames;
    QString truth;
    const char* metric;        // metrics.py command
    const char* ssimKey;       // its SSIM score
    const char* op;            // fusion operator
    float rows[5];             // element 0 of parameter rows 0..4
    QStringList enfuseArgs;
};

struct SRun
{
    double total = 1e30, load = 0.0, fuse = 0.0, save = 0.0;
    QString file;
};

double Ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

int Repeats()
{
    const int r = qEnvironmentVariableIntValue("TARVO_BENCH_REPEAT");
    return r > 0 ? r : 2;
}

QJsonObject Metrics(const QStringList& args)
{
    QString out;
    if (RunProgram("/usr/bin/python3", QStringList{"/work/shared/bench-data/metrics.py"} + args, 1, &out) < 0.0)
        return {};
    // the JSON object is the last line
    const QStringList lines = out.trimmed().split('\n');
    return QJsonDocument::fromJson(lines.isEmpty() ? QByteArray() : lines.back().toUtf8()).object();
}

// One files-to-file run of the series; false on a file error.
bool RunSeries(const SSet& set, const QString& out, SRun& best)
{
    SRun run;
    run.file = out;
    auto series = std::make_unique<CExposureSeries>();
    series->m_strFusionOperator = QString::fromLatin1(set.op);
    for (int r = 0; r < 5; ++r)
        series->m_fParams[r][0] = set.rows[r];
    VecSExp list;
    for (const QString& f : set.frames)
        list.append(SExp{f});
    QElapsedTimer t;
    t.start();
    series->LoadImages(list);
    const double loadAndFuse = Ms(t);
    if (int(series->m_vExposures.size()) != int(set.frames.size()) || !series->m_pImage)
        return false;
    t.restart();
    const int w = series->m_iWidth, h = series->m_iHeight;
    benchimages::Image img(series->m_pImage, series->m_pImage + size_t(w) * h * 3);
    if (!benchimages::SaveRGB48(out, img, w, h))
        return false;
    run.save = Ms(t);
    run.total = loadAndFuse + run.save;
    // the fusion on its own, on the loaded series
    t.restart();
    series->CalcHDR(true, true);
    run.fuse = Ms(t);
    run.load = std::max(0.0, loadAndFuse - run.fuse);
    MP_UI_SetDebugOutput(0);
    if (run.total < best.total)
        best = run;
    return true;
}

// The loader alone on every frame, and on the largest file alone (ms).
void LoaderTimes(const QStringList& frames, double* all, double* largest)
{
    QString big = frames[0];
    for (const QString& f : frames)
        if (QFileInfo(f).size() > QFileInfo(big).size())
            big = f;
    auto time = [](const QStringList& files) {
        double best = 1e30;
        for (int rep = 0; rep < Repeats(); ++rep) {
            CImageLoader loader;
            for (const QString& f : files)
                loader.Add(f, true);
            QElapsedTimer t;
            t.start();
            loader.Run();
            best = std::min(best, Ms(t));
            for (FIBITMAP* b : loader.m_vecBitmaps)
                if (b)
                    FreeImage_Unload(b);
        }
        return best;
    };
    *all = time(frames);
    *largest = time({big});
}

// Returns false when the set's goal misses or a run fails.
bool RunSet(const SSet& set, const QString& outDir)
{
    int w = 0, h = 0;
    {
        benchimages::Image first;
        if (!benchimages::LoadRGB48(set.frames[0], first, w, h))
            return false;
    }
    const double mpFrames = double(w) * double(h) / 1e6 * double(set.frames.size());
    std::printf("\n%s: %d frames of %d x %d, files to file, %d threads, best of %d\n", set.name,
                int(set.frames.size()), w, h, MP_GetThreadCount(), Repeats());

    const QString enfuse = QStandardPaths::findExecutable("enfuse");
    const QString peerFile = outDir + "/enfuse_" + set.name + ".tif";
    const double peerMs = BestProgramMs(enfuse, set.enfuseArgs + QStringList{"--depth=16", "-o", peerFile} + set.frames,
                                        QThread::idealThreadCount(), Repeats());
    SRun ours;
    bool ok = true;
    for (int rep = 0; rep < Repeats() && ok; ++rep)
        ok = RunSeries(set, outDir + QStringLiteral("/tarvo_%1_%2.tif").arg(set.name).arg(rep), ours);
    if (!ok || peerMs < 0.0) {
        std::printf("  %s failed\n", ok ? "enfuse" : "the series run");
        return false;
    }
    double loaderAll = 0.0, loaderLargest = 0.0;
    LoaderTimes(set.frames, &loaderAll, &loaderLargest);

    const QJsonObject mine = Metrics({set.metric, ours.file, set.truth});
    const QJsonObject peer = Metrics({set.metric, peerFile, set.truth});
    std::printf("  %-8s %10s %9s %9s %9s %12s %9s %9s\n", "", "total ms", "load ms", "fuse ms", "write ms",
                "ms/MP/frame", "PSNR dB", "SSIM");
    std::printf("  %-8s %10.1f %9.1f %9.1f %9.1f %12.2f %9.3f %9.5f\n", "tarvo", ours.total, ours.load, ours.fuse,
                ours.save, ours.total / mpFrames, mine.value("psnr_db").toDouble(std::nan("")),
                mine.value(set.ssimKey).toDouble(std::nan("")));
    std::printf("  %-8s %10.1f %9s %9s %9s %12.2f %9.3f %9.5f\n", "enfuse", peerMs, "-", "-", "-", peerMs / mpFrames,
                peer.value("psnr_db").toDouble(std::nan("")), peer.value(set.ssimKey).toDouble(std::nan("")));
    std::printf("  loader: %d frames %.1f ms, the largest file alone %.1f ms (%.2f x)\n", int(set.frames.size()),
                loaderAll, loaderLargest, loaderAll / std::max(0.001, loaderLargest));
    const bool reached = ours.total <= 0.25 * peerMs;
    std::printf("goal %s (default parameters): files to file %.1f ms %s 0.25 x enfuse %.1f ms (%.3f): %s\n", set.name,
                ours.total, reached ? "<=" : ">", peerMs, ours.total / peerMs, reached ? "REACHED" : "MISSED");
    std::fflush(stdout);
    return reached;
}

QStringList Files(const QString& dir, const QStringList& names)
{
    QStringList out;
    for (const QString& n : names)
        if (QFileInfo::exists(dir + "/" + n))
            out << dir + "/" + n;
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    MP_UI_Init(nullptr, QThread::idealThreadCount(), 0, 0);
    MP_UI_SetDebugOutput(0);
    ExposureServices::SetPreviewMode(false);
    float lr = 0.0f, lg = 0.0f, lb = 0.0f;
    MP_GetLuminanceWeights(&lr, &lg, &lb);
    if (!(lr + lg + lb > 0.0f))
        MP_UI_SetLuminanceWeights(0.2125f, 0.7154f, 0.0721f);

    const QString root = qEnvironmentVariable("TARVO_BENCH_DATA", "/tmp/bench-data/1mp");
    const QString focusDir = root + "/focus", bracketDir = root + "/bracket";
    SSet focus{"focus", {}, focusDir + "/truth.tif", "fidelity", "ssim_rgb", "MP_calcPixelHDRfocusstackpsfrgb",
               {0.1f, 0.0f, 0.5f, 0.05f, 0.1f},
               {"--exposure-weight=0", "--saturation-weight=0", "--contrast-weight=1", "--hard-mask"}};
    for (const QString& n : QDir(focusDir).entryList({"frame_*.tif"}, QDir::Files, QDir::Name))
        focus.frames << focusDir + "/" + n;
    SSet bracket{"exposure", Files(bracketDir, {"ev_m2.tif", "ev_m1.tif", "ev_0.tif", "ev_p1.tif", "ev_p2.tif"}),
                 bracketDir + "/reference.tif", "exposure", "ssim_luma_histmatched", "MP_calcPixelFastHDRentropy",
                 {0.5f, 0.5f, 0.0f, 0.5f, 0.1f}, {}};
    if (focus.frames.size() < 2 || bracket.frames.size() != 5 || !QFileInfo::exists(focus.truth) ||
        !QFileInfo::exists(bracket.truth)) {
        std::printf("No benchmark data under %s. Create it with\n"
                    "  /usr/bin/python3 /work/shared/bench-data/make_data.py --preset 1mp --out /tmp/bench-data/1mp\n"
                    "(or set TARVO_BENCH_DATA).\n",
                    qPrintable(root));
        return 1;
    }
    if (QStandardPaths::findExecutable("enfuse").isEmpty()) {
        std::printf("enfuse is missing (apt-get install enfuse)\n");
        return 1;
    }
    QTemporaryDir out;
    out.setAutoRemove(qEnvironmentVariableIntValue("TARVO_BENCH_KEEP") == 0);
    if (!out.isValid())
        return 1;
    if (!out.autoRemove())
        std::printf("results in %s\n", qPrintable(out.path()));
    const bool focusOk = RunSet(focus, out.path());
    const bool bracketOk = RunSet(bracket, out.path());
    return focusOk && bracketOk ? 0 : 1;
}
