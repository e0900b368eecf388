// Looks and relighting operators on the benchmark photograph (24 MP), in one run:
//  - percentile black and white point, manual white balance, bleach bypass,
//    Sin City and colour palette at their defaults through the dispatcher,
//    each beside a single-threaded memcpy of the image timed in the same run;
//    goal: within 3x the memcpy;
//  - manual white balance with the colour (1, 1, 0.4) beside ImageMagick's
//    -color-matrix with the same gains on the same TIFF and the same thread
//    count (its run less a plain read and write, against our operator on the
//    image in memory; files to files shown too); goal: at least as fast;
//  - light tuner, soft relief and photo reflector at radius 5, 25 and 50:
//    ms per megapixel and the ratio to the memcpy (no peer does these).
// Exits 1 when the data or the peer is missing or a goal is missed.
// TARVO_BENCH_RELIGHT_ONLY=<part of a name> times only those relighting operators.
//
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py --width 6000 --height 4000
//       --only bracket --out /tmp/bench-data/tm24   (or TARVO_BENCH_DATA=<that folder>)
// Peer: apt-get install imagemagick.
#include "bench/bench_images.h"
#include "engine/imaging/mp_freeimage.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_operator_shared.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"

#include <FreeImage.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using benchimages::Image;
using benchimages::LoadRGB48;
using benchimages::SaveRGB48;

Image g_src;
int g_w = 0, g_h = 0;

void SetCurve(MP_Params* p, int row, const float y[6])
{
    for (int i = 0; i < 6; ++i) {
        p->p[row][2 * i] = 0.2f * float(i);
        p->p[row][2 * i + 1] = y[i];
    }
}

// The record at the catalogue's defaults of each operator, full quality;
// radius r for the relighting operators (their footprint prepared as the
// pipeline prepares it).
std::unique_ptr<MP_Params> MakeParams(const char* name, int radius = 25)
{
    auto p = std::make_unique<MP_Params>();
    MP_InitParams(p.get(), g_w, g_h, g_w, g_h);
    p->unit_kernel_multiplier = 1.0f;
    const std::string n = name;
    const float identity[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    const float ones[6] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    if (n == "MP_calcPixelpercentbwpoint") {
        p->p[0][0] = 0.0f, p->p[1][0] = 0.5f, p->p[2][0] = 1.0f, p->p[3][1] = 100.0f;
    } else if (n == "MP_calcPixelWhitebalance") {
        p->p[0][2] = p->p[0][3] = p->p[0][4] = 1.0f, p->p[1][1] = 100.0f;
    } else if (n == "MP_calcPixelBleachBypass") {
        p->p[0][0] = 0.25f, p->p[1][0] = 0.5f, p->p[3][1] = 100.0f;
        SetCurve(p.get(), 2, ones);
    } else if (n == "MP_calcPixelSinCity") {
        SetCurve(p.get(), 0, identity);
        p->p[1][2] = 0.43f, p->p[1][3] = 0.2f, p->p[1][4] = 0.2f, p->p[2][1] = 100.0f;
    } else if (n == "MP_calcPixelColorPalette") {
        for (int j = 0; j < 8; ++j)
            p->p[j][0] = 0.5f;
        p->p[8][1] = 100.0f;
    } else if (n == "MP_calcPixelLightTuner") {
        p->p[0][0] = float(radius) / 50.0f, p->p[1][0] = 0.5f, p->p[2][0] = p->p[2][1] = 0.4f, p->p[3][1] = 100.0f;
    } else if (n == "MP_calcPixelSoftRelief") {
        p->p[0][0] = float(radius) / 50.0f, p->p[1][0] = 0.75f, p->p[2][0] = 0.35f, p->p[3][0] = 0.5f;
        p->p[4][0] = p->p[4][1] = 0.4f;
        p->p[5][2] = 0.47f, p->p[5][3] = 0.33f, p->p[5][4] = 0.16f, p->p[6][1] = 100.0f;
    } else if (n == "MP_calcPixelAddReflector") {
        p->unit_kernel_multiplier = float(radius) / 25.0f;
        p->p[0][0] = p->p[0][1] = 0.25f;
        p->p[1][2] = 0.9f, p->p[1][3] = 0.9f, p->p[1][4] = 0.6f, p->p[2][1] = 100.0f;
    }
    MP_calcKernelWidths(radius, p.get());
    return p;
}

// Best of `runs` timings through the dispatcher.
double RunMs(const char* name, Image& dst, int radius = 25, int runs = 3)
{
    double best = 1e30;
    for (int k = 0; k < runs; ++k) {
        auto p = MakeParams(name, radius);
        QElapsedTimer t;
        t.start();
        const int rc = MP_ExecuteKernelCPU(name, g_w, g_h, g_src.data(), dst.data(), 6, 6, p.get(), -1, 0.0f, 1.0f);
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
        if (rc != MP_SUCCESS)
            std::printf("%s returned %d\n", name, rc);
    }
    return best;
}

// Best of three single-threaded copies of the photo.
double MemcpyMs(Image& dst)
{
    return benchimages::MemcpyMs(g_src, dst, 3);
}

// Mean absolute difference of two 16-bit images, in levels.
double MeanDiff(const Image& a, const Image& b)
{
    if (a.size() != b.size() || a.empty())
        return -1.0;
    double s = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        s += std::abs(int(a[i]) - int(b[i]));
    return s / double(a.size());
}

void BM_Operator(benchmark::State& state, const char* name)
{
    Image dst(g_src.size());
    for (auto _ : state)
        state.SetIterationTime(RunMs(name, dst, 25, 1) / 1000.0);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString input;
    if (!benchimages::StartPhotoBench(input, g_src, g_w, g_h))
        return 1;
    const int threads = MP_GetThreadCount();
    const double mp = g_w * double(g_h) / 1e6;
    std::printf("Image %d x %d (%.1f MP), %d threads\n\n", g_w, g_h, mp, threads);
    bool goals = true;

    Image dst(g_src.size());
    std::printf("%-28s %10s %10s %10s %8s\n", "operator (defaults)", "ms", "memcpy ms", "x memcpy", "goal 3x");
    for (const char* name : {"MP_calcPixelpercentbwpoint", "MP_calcPixelWhitebalance", "MP_calcPixelBleachBypass",
                             "MP_calcPixelSinCity", "MP_calcPixelColorPalette"}) {
        const double ms = RunMs(name, dst);
        const double copy = MemcpyMs(dst);
        const bool met = ms <= 3.0 * copy;
        goals = goals && met;
        std::printf("%-28s %10.1f %10.2f %10.2f %8s\n", name + 12, ms, copy, ms / copy, met ? "met" : "MISSED");
    }

    std::printf("\n%-28s %8s %10s %10s %10s %10s\n", "relighting", "radius", "ms", "ms / MP", "x memcpy",
                "CPU s");
    const QByteArray only = qgetenv("TARVO_BENCH_RELIGHT_ONLY");
    for (const char* name : {"MP_calcPixelLightTuner", "MP_calcPixelSoftRelief", "MP_calcPixelAddReflector"})
        for (int r : {5, 25, 50}) {
            if (!only.isEmpty() && !QByteArray(name).contains(only))
                continue;
            const std::clock_t cpu = std::clock();
            const double ms = RunMs(name, dst, r, 1);
            const double cpuS = double(std::clock() - cpu) / CLOCKS_PER_SEC;
            const double copy = MemcpyMs(dst);
            std::printf("%-28s %8d %10.1f %10.2f %10.1f %10.1f\n", name + 12, r, ms, ms / mp, ms / copy, cpuS);
        }

    if (!only.isEmpty())
        return 0;  // relighting figures only

    // White balance beside ImageMagick's colour matrix on the same TIFF. The
    // peer's operation is its run with the matrix less a plain read and write;
    // ours is the operator on the image in memory. Files to files shown too.
    const QString work = QDir::tempPath() + "/tarvo-bench-looks";
    QDir().mkpath(work);
    QElapsedTimer t;
    t.start();
    Image in;
    int w = 0, h = 0;
    LoadRGB48(input, in, w, h);
    const double loadMs = double(t.nsecsElapsed()) / 1e6;
    auto wb = MakeParams("MP_calcPixelWhitebalance");
    wb->p[0][2] = 1.0f, wb->p[0][3] = 1.0f, wb->p[0][4] = 0.4f;
    Image ours(in.size());
    t.restart();
    MP_ExecuteKernelCPU("MP_calcPixelWhitebalance", w, h, in.data(), ours.data(), 6, 6, wb.get(), -1, 0.0f, 1.0f);
    const double opMs = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    SaveRGB48(work + "/tarvo_wb.tif", ours, w, h);
    const double filesMs = loadMs + opMs + double(t.nsecsElapsed()) / 1e6;

    QString peer = QStandardPaths::findExecutable("convert", {"/usr/bin"});
    if (peer.isEmpty())
        peer = QStandardPaths::findExecutable("convert");
    if (peer.isEmpty()) {
        std::printf("\nImageMagick's convert not found (apt-get install imagemagick): no peer, goal not judged\n");
        return 1;
    }
    auto convert = [&](const QStringList& ops, const QString& out) {
        QFile::remove(out);
        QProcess proc;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("MAGICK_THREAD_LIMIT", QString::number(threads));
        env.insert("OMP_NUM_THREADS", QString::number(threads));
        proc.setProcessEnvironment(env);
        proc.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer pt;
        pt.start();
        proc.start(peer, QStringList{input} + ops + QStringList{"-compress", "none", "-depth", "16", out});
        const bool done = proc.waitForFinished(600000);
        const double ms = double(pt.nsecsElapsed()) / 1e6;
        if (!done || proc.exitCode() != 0) {
            std::printf("\nconvert %s failed (exit %d):\n%s\n", qPrintable(ops.join(' ')), proc.exitCode(),
                        proc.readAll().right(600).constData());
            return -1.0;
        }
        return ms;
    };
    const double plainMs = convert({}, work + "/magick_copy.tif");
    const double matrixMs = convert({"-color-matrix", "0.64 0 0 0 0.64 0 0 0 1.96"}, work + "/magick_wb.tif");
    Image theirs;
    int pw = 0, ph = 0;
    if (plainMs < 0.0 || matrixMs < 0.0 || !LoadRGB48(work + "/magick_wb.tif", theirs, pw, ph))
        return 1;
    const double peerOpMs = matrixMs - plainMs;
    const bool wbGoal = opMs <= peerOpMs;
    goals = goals && wbGoal;
    std::printf("\n%-40s %12s %12s\n", "white balance (1, 1, 0.4)", "operation ms", "files ms");
    std::printf("%-40s %12.1f %12.0f\n", "tarvo Whitebalance", opMs, filesMs);
    std::printf("%-40s %12.1f %12.0f   mean difference %.2f levels\n", "convert -color-matrix (less plain copy)",
                peerOpMs, matrixMs, MeanDiff(ours, theirs));
    std::printf("Goal (operation at least as fast as ImageMagick's): %s (%.2fx)\n\n", wbGoal ? "met" : "MISSED",
                peerOpMs / opMs);

    for (const char* name : {"MP_calcPixelpercentbwpoint", "MP_calcPixelWhitebalance", "MP_calcPixelBleachBypass",
                             "MP_calcPixelSinCity", "MP_calcPixelColorPalette"})
        benchmark::RegisterBenchmark(name + 12, BM_Operator, name)->UseManualTime()->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("All goals: %s\n", goals ? "met" : "MISSED");
    return goals ? 0 : 1;
}
