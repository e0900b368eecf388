// The structure, scene, light and grain operators on the benchmark photograph
// (24 MP RGB48): each driver through the dispatcher at its catalogue defaults,
// at 1 and 8 threads, beside a single-threaded memcpy of the image in the same
// run; ImageMagick's -vignette on the same 16-bit image beside the vignette
// (wall time of the convert call, reading and writing the file included).
// Goal: each driver within 3x the memcpy on 8 threads. Exits 1 when the data
// is missing or the goal is missed.
//
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py --width 6000 --height 4000
//       --only bracket --out /tmp/bench-data/tm24   (or TARVO_BENCH_DATA=<that folder>;
//       only source/reference.tif is read)
#include "bench/bench_images.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Image = std::vector<unsigned short>;

Image g_src;
int g_w = 0, g_h = 0;

struct SDriver
{
    const char* name;
    const char* label;
    std::vector<float> sliders;  // rows 0.. at their catalogue defaults
    int positionRow;             // -1: none
    int colorRow;                // -1: none
    int comboRow;
};
const SDriver kDrivers[] = {
    {"MP_calcPixelHueShift", "HueShift", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, -1, -1, 6},
    {"MP_calcPixelHueExpose", "HueExpose", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, -1, -1, 6},
    {"MP_calcPixelVignette", "Vignette", {0.45f, 0.10f, 0.5f}, 3, 4, 5},
    {"MP_calcPixelCenterLight", "CenterLight", {0.60f, 0.40f, 0.5f}, 3, -1, 4},
};
constexpr int kDriverCount = int(sizeof kDrivers / sizeof kDrivers[0]);

std::unique_ptr<MP_Params> MakeParams(int d)
{
    auto p = std::make_unique<MP_Params>();
    MP_InitParams(p.get(), g_w, g_h, g_w, g_h);
    const SDriver& s = kDrivers[d];
    for (size_t k = 0; k < s.sliders.size(); ++k)
        p->p[k][0] = s.sliders[k];
    if (s.positionRow >= 0)
        p->p[s.positionRow][0] = p->p[s.positionRow][1] = 0.5f;
    if (s.colorRow >= 0)
        p->p[s.colorRow][2] = p->p[s.colorRow][3] = p->p[s.colorRow][4] = 1.0f;
    p->p[s.comboRow][0] = 0.0f;
    p->p[s.comboRow][1] = 100.0f;
    return p;
}

double RunMs(int d, Image& dst)
{
    auto p = MakeParams(d);
    QElapsedTimer t;
    t.start();
    const int rc = MP_ExecuteKernelCPU(kDrivers[d].name, g_w, g_h, g_src.data(), dst.data(), 6, 6, p.get(), -1,
                                       0.0f, 1.0f);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (rc != MP_SUCCESS)
        std::printf("%s returned %d\n", kDrivers[d].name, rc);
    return ms;
}

// ImageMagick's vignette of the photograph in ms (best of 2), or -1 without
// convert.
double MagickVignetteMs(const QString& input)
{
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    QTemporaryDir dir;
    if (convert.isEmpty() || !dir.isValid())
        return -1.0;
    const QString out = dir.filePath(QStringLiteral("vignette.tif"));
    double best = -1.0;
    for (int i = 0; i < 2; ++i) {
        QElapsedTimer t;
        t.start();
        const int rc = QProcess::execute(convert, {input, QStringLiteral("-depth"), QStringLiteral("16"),
                                                   QStringLiteral("-vignette"), QStringLiteral("0x400"), out});
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (rc != 0)
            return -1.0;
        best = best < 0.0 || ms < best ? ms : best;
    }
    return best;
}

void BM_Driver(benchmark::State& state)
{
    Image dst(g_src.size());
    for (auto _ : state)
        state.SetIterationTime(RunMs(int(state.range(0)), dst) / 1000.0);
    benchimages::CountNsPerSample(state, g_src.size());
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString input;
    if (!benchimages::StartPhotoBench(input, g_src, g_w, g_h))
        return 1;
    const int threads = MP_GetThreadCount();
    Image dst(g_src.size());
    const double copyMs = benchimages::PrintImageAndMemcpyFloor(g_src, g_w, g_h, dst);
    std::printf("%-12s %8s %10s %10s\n", "driver", "threads", "ms", "x memcpy");
    bool speedGoal = true;
    for (int d = 0; d < kDriverCount; ++d) {
        if (!benchimages::BenchCaseSelected(kDrivers[d].label))
            continue;
        for (int t : {1, 8}) {
            MP_InitThreadCount(t);
            const double ms = benchimages::BestMs(t == 1 ? 2 : 3, [&] { return RunMs(d, dst); });
            std::printf("%-12s %8d %10.1f %10.2f\n", kDrivers[d].label, t, ms, ms / copyMs);
            if (t == 8)
                speedGoal = speedGoal && ms <= 3.0 * copyMs;
        }
        if (d == 2) {
            const double magick = MagickVignetteMs(input);
            if (magick > 0.0)
                std::printf("%-12s %8s %10.1f %10.2f  (ImageMagick -vignette 0x400, file in and out)\n", "magick",
                            "-", magick, magick / copyMs);
            else
                std::printf("ImageMagick convert not found: no peer for the vignette\n");
        }
    }
    MP_InitThreadCount(threads);
    std::printf("\nGoal (each driver within 3x the memcpy on 8 threads): %s\n\n", speedGoal ? "met" : "MISSED");

    for (int d = 0; d < kDriverCount; ++d)
        benchmark::RegisterBenchmark("BM_Driver", BM_Driver)->Arg(d)->UseManualTime()->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Memcpy", benchimages::BM_Memcpy, &g_src)->UseManualTime()->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return speedGoal ? 0 : 1;
}
