// Loading 16-bit TIFF frames: the focus set's frames (12 MP, uncompressed RGB48)
// through the program's loader (CImageLoader, two files at a time) beside
// `vips copy` of the same files two at a time (two vips processes at once,
// each writing a .v file into tmpfs: the least work an output can cost), and
// the whole focus run files to file (LoadImages with its first CalcHDR, the
// result saved as bench_series_fusion does it), each both with the program's
// TIFF decoder and with FreeImage's own TIFF loader in this process (the
// earlier decoding, ImageDecode::SetTiffDecoderForBench). The process and
// every peer it starts run on the same two cores (sched_setaffinity), the
// engine with two threads; the ways alternate round by round, medians shown.
// Peak memory: the process's peak resident set (VmHWM, reset before each
// run) while the loader runs and over a files-to-file run; vips' own peak per
// process, in a run of its own.
//
// Goals: the loader's median at most 0.8 x that of vips copy; files to file
// with the program's decoder no slower than with FreeImage's loader, with the
// same result. Exit code 1 when the data or vips is missing or a goal misses.
//
// Data: --data DIR or TARVO_BENCH_DATA (default /tmp/bench-data/12mp), a
// folder holding focus/frame_*.tif, made by
//   /usr/bin/python3 make_data.py --preset 12mp --only focus --out /tmp/bench-data/12mp
// TARVO_BENCH_CORES=a,b the two cores (default: the last two this process may
// use), TARVO_BENCH_REPEAT rounds (default 5), TARVO_BENCH_ONLY=load skips the
// files-to-file rows.
#include "bench_images.h"
#include "bench_quiet.h"
#include "bench_tools.h"

#include "engine/imaging/mp_freeimage.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "model/exposure_services.h"
#include "model/fusion_services.h"
#include "model/image_decode_tiff.h"
#include "model/image_loader.h"

#include <FreeImage.h>
#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using ImageDecode::ETiffDecoder;

const char* const kDataTools = "/work/shared/bench-data";

double Median(std::vector<double> v)
{
    if (v.empty())
        return -1.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

int Rounds()
{
    const int r = qEnvironmentVariableIntValue("TARVO_BENCH_REPEAT");
    return r > 0 ? r : 5;
}

// The two cores: TARVO_BENCH_CORES, else the last two of the allowed set.
bool PinToTwoCores(int cores[2])
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0)
        return false;
    const QStringList wanted = qEnvironmentVariable("TARVO_BENCH_CORES").split(',', Qt::SkipEmptyParts);
    if (wanted.size() == 2) {
        cores[0] = wanted[0].toInt();
        cores[1] = wanted[1].toInt();
    } else {
        int found = 0;
        for (int c = CPU_SETSIZE - 1; c >= 0 && found < 2; --c)
            if (CPU_ISSET(c, &allowed))
                cores[found++] = c;
        if (found < 2)
            return false;
        std::swap(cores[0], cores[1]);
    }
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cores[0], &set);
    CPU_SET(cores[1], &set);
    return cores[0] != cores[1] && sched_setaffinity(0, sizeof(set), &set) == 0;
}

// The process's peak resident set: reset, then read (MB).
void ResetPeakMemory()
{
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

double PeakMemoryMB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1.0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1.0;
}

// Every file's bytes once, so that each way finds them in the page cache.
void WarmPageCache(const QStringList& files)
{
    for (const QString& path : files) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            while (!f.read(1 << 22).isEmpty()) {
            }
    }
}

struct SLoadRun
{
    double ms = -1.0;
    double peakMB = -1.0;
};

// The frames through CImageLoader, two at a time; the bitmaps checked and freed.
SLoadRun LoaderRun(const QStringList& files, ETiffDecoder decoder, int width, int height)
{
    ImageDecode::SetTiffDecoderForBench(decoder);
    ResetPeakMemory();
    SLoadRun run;
    QElapsedTimer t;
    t.start();
    CImageLoader loader;
    loader.m_iMaxParallel = 2;
    for (const QString& f : files)
        loader.Add(f, true);
    loader.Run();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    run.peakMB = PeakMemoryMB();
    bool ok = loader.m_vecBitmaps.size() == files.size();
    for (FIBITMAP* b : loader.m_vecBitmaps) {
        ok = ok && b && FreeImage_GetImageType(b) == FIT_RGB16 && int(FreeImage_GetWidth(b)) == width &&
             int(FreeImage_GetHeight(b)) == height;
        if (b)
            FreeImage_Unload(b);
    }
    ImageDecode::SetTiffDecoderForBench(ETiffDecoder::Libtiff);
    run.ms = ok ? ms : -1.0;
    return run;
}

// `vips copy` of the frames, two processes at a time (the next starts when
// one ends), each into a .v file in outDir.
double VipsRunMs(const QString& vips, const QStringList& files, const QString& outDir)
{
    std::atomic<int> next{ 0 }, failed{ 0 };
    const QByteArray program = QFile::encodeName(vips);
    auto worker = [&] {
        for (int i; (i = next.fetch_add(1)) < int(files.size());) {
            const QByteArray in = QFile::encodeName(files[i]);
            const QByteArray out = QFile::encodeName(outDir + QStringLiteral("/frame_%1.v").arg(i));
            char* argv[] = { const_cast<char*>(program.constData()), const_cast<char*>("copy"),
                             const_cast<char*>(in.constData()), const_cast<char*>(out.constData()), nullptr };
            pid_t pid = 0;
            int status = 0;
            if (posix_spawn(&pid, program.constData(), nullptr, nullptr, argv, environ) != 0 ||
                waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
                ++failed;
        }
    };
    QElapsedTimer t;
    t.start();
    std::thread a(worker), b(worker);
    a.join();
    b.join();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    for (int i = 0; i < int(files.size()); ++i)
        QFile::remove(outDir + QStringLiteral("/frame_%1.v").arg(i));
    return failed.load() == 0 ? ms : -1.0;
}

// The peak resident set (MB) of one `vips copy`, untimed: its VmHWM read
// every millisecond until it ends (a spawned child's own rusage would count
// this process's pages, which it shares until exec).
double VipsPeakMB(const QString& vips, const QString& file, const QString& outDir)
{
    const QByteArray program = QFile::encodeName(vips);
    const QByteArray in = QFile::encodeName(file);
    const QByteArray out = QFile::encodeName(outDir + QStringLiteral("/peak.v"));
    char* argv[] = { const_cast<char*>(program.constData()), const_cast<char*>("copy"),
                     const_cast<char*>(in.constData()), const_cast<char*>(out.constData()), nullptr };
    pid_t pid = 0;
    if (posix_spawn(&pid, program.constData(), nullptr, nullptr, argv, environ) != 0)
        return -1.0;
    const QString status = QStringLiteral("/proc/%1/status").arg(pid);
    double peak = -1.0;
    for (int state = 0; waitpid(pid, &state, WNOHANG) == 0;) {
        QFile f(status);
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                if (line.startsWith("VmHWM:"))
                    peak = std::max(peak, line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0);
        usleep(1000);
    }
    QFile::remove(outDir + QStringLiteral("/peak.v"));
    return peak;
}

// The default focus operator with the values its sliders start with in the
// fusion dock's catalogue (as bench_series_fusion runs it).
bool DefaultFocusOperator(QString* kernel, float rows[5])
{
    QFile f(SourceDir() + "/gui/docks/operators/HDROperators.xml");
    QDomDocument doc;
    if (!f.open(QIODevice::ReadOnly) || !doc.setContent(&f))
        return false;
    for (QDomElement op = doc.documentElement().firstChildElement("operator"); !op.isNull();
         op = op.nextSiblingElement("operator")) {
        if (op.attribute("kernel") != QLatin1String("MP_calcPixelHDRfocusstackpsfrgb"))
            continue;
        *kernel = op.attribute("kernel");
        int row = 0;
        for (QDomElement p = op.firstChildElement("parameter"); !p.isNull() && row < 5;
             p = p.nextSiblingElement("parameter"), ++row)
            rows[row] = p.attribute("visible", "1") == "1" && p.attribute("type") == "slider"
                            ? p.attribute("default").toFloat()
                            : 0.0f;
        return true;
    }
    return false;
}

struct SFilesRun
{
    double ms = -1.0;
    double peakMB = -1.0;
    benchimages::Image result;
};

// LoadImages (loader, conversion, master, the first CalcHDR) and the result
// saved as an uncompressed 16-bit TIFF.
SFilesRun FilesToFile(const QStringList& files, ETiffDecoder decoder, const QString& kernel, const float rows[5],
                      const QString& out, bool keepResult)
{
    ImageDecode::SetTiffDecoderForBench(decoder);
    ResetPeakMemory();
    SFilesRun run;
    QElapsedTimer t;
    t.start();
    {
        FusionServices::Reset();
        auto series = std::make_unique<CExposureSeries>();
        series->m_strFusionOperator = kernel;
        for (int r = 0; r < 5; ++r)
            series->m_fParams[r][0] = rows[r];
        VecSExp list;
        for (const QString& f : files)
            list.append(SExp{ f });
        {
            CQuietStdout quiet; // the series' own timing lines
            series->LoadImages(list);
        }
        MP_UI_SetDebugOutput(0);
        if (int(series->m_vExposures.size()) == int(files.size()) && series->m_pImage &&
            benchimages::SaveRGB48(out, series->m_pImage, series->m_iWidth, series->m_iHeight)) {
            run.ms = double(t.nsecsElapsed()) / 1e6;
            if (keepResult)
                run.result.assign(series->m_pImage,
                                  series->m_pImage + size_t(series->m_iWidth) * size_t(series->m_iHeight) * 3);
        }
    }
    run.peakMB = PeakMemoryMB();
    ImageDecode::SetTiffDecoderForBench(ETiffDecoder::Libtiff);
    return run;
}

QString DataFolder(const QStringList& args)
{
    const int i = int(args.indexOf(QStringLiteral("--data")));
    if (i >= 0 && i + 1 < args.size())
        return args[i + 1];
    if (qEnvironmentVariableIsSet("TARVO_BENCH_DATA"))
        return qEnvironmentVariable("TARVO_BENCH_DATA");
    return QStringLiteral("/tmp/bench-data/12mp");
}

void PrintRow(const char* label, const std::vector<double>& ms, double peakMB)
{
    std::printf("  %-52s median %8.1f ms  (", label, Median(ms));
    for (size_t i = 0; i < ms.size(); ++i)
        std::printf("%s%.0f", i ? " " : "", ms[i]);
    std::printf(")  peak %6.0f MB\n", peakMB);
}

} // namespace

int main(int argc, char** argv)
{
    // Pinned before any thread starts: every thread and child inherits it.
    int cores[2] = { -1, -1 };
    if (!PinToTwoCores(cores)) {
        std::printf("cannot run on two cores (TARVO_BENCH_CORES=a,b names them)\n");
        return 1;
    }
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    {
        CQuietStdout quiet;
        MP_UI_Init(nullptr, 2, 0, 0);
    }
    MP_UI_SetDebugOutput(0);
    // libtiff's notes on FreeImage's loads go where the program sends them
    MP_InstallFreeImageMessageHandler();
    ExposureServices::SetPreviewMode(false);
    float lr = 0.0f, lg = 0.0f, lb = 0.0f;
    MP_GetLuminanceWeights(&lr, &lg, &lb);
    if (!(lr + lg + lb > 0.0f))
        MP_UI_SetLuminanceWeights(0.2125f, 0.7154f, 0.0721f);

    const QString root = DataFolder(app.arguments());
    const QString focusDir = root + "/focus";
    QStringList frames;
    for (const QString& n : QDir(focusDir).entryList({ "frame_*.tif" }, QDir::Files, QDir::Name))
        frames << focusDir + "/" + n;
    int width = 0, height = 0;
    if (!frames.isEmpty()) {
        FIBITMAP* header = FreeImage_Load(FIF_TIFF, QFile::encodeName(frames[0]).constData(), FIF_LOAD_NOPIXELS);
        if (header) {
            width = int(FreeImage_GetWidth(header));
            height = int(FreeImage_GetHeight(header));
            FreeImage_Unload(header);
        }
    }
    if (frames.size() < 2 || width <= 0) {
        std::printf("No focus frames under %s. Make them with\n"
                    "  /usr/bin/python3 %s/make_data.py --preset 12mp --only focus --out /tmp/bench-data/12mp\n"
                    "(or pass --data DIR / set TARVO_BENCH_DATA).\n",
                    qPrintable(focusDir), kDataTools);
        return 1;
    }
    const QString vips = QStandardPaths::findExecutable(QStringLiteral("vips"));
    if (vips.isEmpty()) {
        std::printf("vips is missing (scripts/bench-deps installs libvips-tools)\n");
        return 1;
    }
    QString kernel;
    float rows[5] = {};
    const bool filesRows = qEnvironmentVariable("TARVO_BENCH_ONLY") != QLatin1String("load");
    if (filesRows && !DefaultFocusOperator(&kernel, rows)) {
        std::printf("The fusion dock's operator catalogue was not found under %s\n", qPrintable(SourceDir()));
        return 1;
    }
    // vips writes into tmpfs; the results of the series runs go there too
    QTemporaryDir out(QStringLiteral("/dev/shm/tarvo-bench-load-XXXXXX"));
    if (!out.isValid())
        return 1;

    qint64 bytes = 0;
    for (const QString& f : frames)
        bytes += QFileInfo(f).size();
    std::printf("data %s: %d frames of %d x %d (%.0f MB of files); cores %d and %d; engine threads %d; %d rounds\n",
                qPrintable(focusDir), int(frames.size()), width, height, double(bytes) / 1048576.0, cores[0], cores[1],
                MP_GetThreadCount(), Rounds());
    WarmPageCache(frames);

    // 1. the frames loaded, three ways, alternating (one round to warm up)
    std::vector<double> ours, freeimage, peer;
    double oursPeak = 0.0, freeimagePeak = 0.0;
    bool ok = true;
    for (int r = 0; r <= Rounds() && ok; ++r) {
        const SLoadRun a = LoaderRun(frames, ETiffDecoder::Libtiff, width, height);
        const SLoadRun b = LoaderRun(frames, ETiffDecoder::FreeImage, width, height);
        const double c = VipsRunMs(vips, frames, out.path());
        if (a.ms < 0.0 || b.ms < 0.0 || c < 0.0) {
            std::printf("  a load failed (program's decoder %s, FreeImage's %s, vips %s)\n", a.ms < 0 ? "failed" : "ok",
                        b.ms < 0 ? "failed" : "ok", c < 0 ? "failed" : "ok");
            ok = false;
            break;
        }
        if (r == 0)
            continue;
        ours.push_back(a.ms);
        freeimage.push_back(b.ms);
        peer.push_back(c);
        oursPeak = std::max(oursPeak, a.peakMB);
        freeimagePeak = std::max(freeimagePeak, b.peakMB);
    }
    if (!ok)
        return 1;
    const double peerPeak = VipsPeakMB(vips, frames[0], out.path());
    std::printf(" the %d frames loaded, two at a time (peak: the process, all bitmaps kept as LoadImages keeps "
                "them; vips: one process):\n",
                int(frames.size()));
    PrintRow("CImageLoader, the program's TIFF decoder", ours, oursPeak);
    PrintRow("CImageLoader, FreeImage's TIFF loader (earlier)", freeimage, freeimagePeak);
    PrintRow("vips copy into a .v file in tmpfs, two processes", peer, peerPeak);
    const double loadRatio = Median(ours) / Median(peer);
    std::printf("  the program's decoder against FreeImage's loader: %.3f\n", Median(ours) / Median(freeimage));
    const bool loadFast = loadRatio <= 0.8;
    std::printf("goal load: CImageLoader %.1f ms %s 0.8 x vips copy %.1f ms (%.3f): %s\n", Median(ours),
                loadFast ? "<=" : ">", Median(peer), loadRatio, loadFast ? "REACHED" : "MISSED");

    // 2. the focus run, files to file, both decoders, alternating
    bool runFast = true;
    if (filesRows) {
        std::vector<double> oursRun, freeimageRun;
        double oursRunPeak = 0.0, freeimageRunPeak = 0.0;
        bool same = true;
        for (int r = 0; r < Rounds() && ok; ++r) {
            const bool first = r == 0;
            SFilesRun a = FilesToFile(frames, ETiffDecoder::Libtiff, kernel, rows, out.path() + "/ours.tif", first);
            SFilesRun b = FilesToFile(frames, ETiffDecoder::FreeImage, kernel, rows, out.path() + "/fi.tif", first);
            if (a.ms < 0.0 || b.ms < 0.0) {
                std::printf("  a focus run failed\n");
                ok = false;
                break;
            }
            if (first)
                same = a.result == b.result;
            oursRun.push_back(a.ms);
            freeimageRun.push_back(b.ms);
            oursRunPeak = std::max(oursRunPeak, a.peakMB);
            freeimageRunPeak = std::max(freeimageRunPeak, b.peakMB);
        }
        if (!ok)
            return 1;
        std::printf(" the focus run, files to file (LoadImages with CalcHDR, the result saved):\n");
        PrintRow("the program's TIFF decoder", oursRun, oursRunPeak);
        PrintRow("FreeImage's TIFF loader (earlier)", freeimageRun, freeimageRunPeak);
        std::printf("  results %s\n", same ? "bit-identical" : "DIFFER");
        runFast = same && Median(oursRun) <= Median(freeimageRun);
        std::printf("goal focus run: files to file %.1f ms %s %.1f ms with FreeImage's loader (%.3f), results %s: %s\n",
                    Median(oursRun), Median(oursRun) <= Median(freeimageRun) ? "<=" : ">", Median(freeimageRun),
                    Median(oursRun) / Median(freeimageRun), same ? "identical" : "differ",
                    runFast ? "REACHED" : "MISSED");
    }
    return loadFast && runFast ? 0 : 1;
}
