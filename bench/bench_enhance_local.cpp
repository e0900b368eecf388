// Erosion, dilation, double image, artefact reduction and the Floyd-Steinberg
// dither on the benchmark photograph (24 MP RGB48), in one run:
//  - each driver at its defaults and at its largest setting through the
//    dispatcher at 1, 2, 4 and 8 threads, beside a single-threaded memcpy;
//  - the sequential error diffusion's share of artefact reduction and of the
//    dither, and the speed-up of artefact reduction's parallel filter stage;
//  - ImageMagick on the same image in its own pixel cache (.mpc, so reading
//    and writing cost little; a plain copy beside it shows how little):
//    `-morphology Erode Square` (one 3 x 3 step) against one erosion step,
//    and `-dither FloydSteinberg -posterize` with the dither's level count.
// Goals at default parameters (the engine's thread count): one erosion step
// and the dither each at least as fast as ImageMagick's compute (its time
// minus the copy); artefact reduction's filter stage at least 3x faster on 8
// threads than on 1. Exits 1 when the data or a peer is missing or a goal is
// missed.
//
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py --width 6000 --height 4000
//       --only bracket --out /tmp/bench-data/tm24   (or TARVO_BENCH_DATA=<that folder>)
// Peer: apt-get install imagemagick.
#include "bench/bench_images.h"
#include "bench/bench_tools.h"
#include "engine/operators/enhance/mp_enhance_local.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using benchimages::Image;

Image g_src;
int g_w = 0, g_h = 0;

struct SDriver
{
    const char* name;
    const char* label;
    std::vector<float> defaults;  // slider rows at the catalogue's defaults
    std::vector<float> largest;   // the setting that costs most
    int maskRow;
    int blendRow;
};
const SDriver kDrivers[] = {
    {"MP_calcPixelErode", "Erode", {0.1f, 0.75f}, {1.0f, 0.75f}, 2, 3},
    {"MP_calcPixelDilate", "Dilate", {0.1f, 0.75f}, {1.0f, 0.75f}, 2, 3},
    {"MP_calcPixelDoppler", "Doppler", {0.223f, 0.3f}, {1.0f, 0.3f}, 2, 3},
    {"MP_calcPixelRemoveArtifacts", "RemoveArtifacts", {0.3f, 0.3f, 0.0f}, {0.3f, 1.0f, 1.0f}, -1, 3},
    {"MP_calcPixelDitherFS", "DitherFS", {0.5f}, {1.0f}, -1, 1},
};
enum { kErode, kDilate, kDoppler, kArtifacts, kDither };

std::unique_ptr<MP_Params> MakeParams(const SDriver& d, bool largest)
{
    auto p = std::make_unique<MP_Params>();
    MP_InitParams(p.get(), g_w, g_h, g_w, g_h);
    const std::vector<float>& v = largest ? d.largest : d.defaults;
    for (size_t r = 0; r < v.size(); ++r)
        p->p[r][0] = v[r];
    if (d.maskRow >= 0)
        for (int i = 0; i < 6; ++i) {
            p->p[d.maskRow][2 * i] = 0.2f * float(i);
            p->p[d.maskRow][2 * i + 1] = 1.0f;
        }
    p->p[d.blendRow][0] = 0.0f;
    p->p[d.blendRow][1] = 100.0f;
    return p;
}

// Progress reports of the running driver with their times: where the
// sequential stage starts.
QElapsedTimer g_clock;
std::vector<std::pair<float, double>> g_reports;
void RecordProgress(int, float fraction)
{
    g_reports.emplace_back(fraction, double(g_clock.nsecsElapsed()) / 1e6);
}

double RunMs(const SDriver& d, bool largest, Image& dst)
{
    auto p = MakeParams(d, largest);
    g_reports.clear();
    g_clock.start();
    const int rc = MP_ExecuteKernelCPU(d.name, g_w, g_h, g_src.data(), dst.data(), 6, 6, p.get(), 0, 0.0f, 1.0f);
    const double ms = double(g_clock.nsecsElapsed()) / 1e6;
    if (rc != MP_SUCCESS)
        std::printf("%s returned %d\n", d.name, rc);
    return ms;
}

struct STiming
{
    double ms = 1e30;
    double parallelMs = 0.0;  // time before the sequential stage
};

// Best of runs; the parallel part ends at the first report at or above
// `sequentialFrom` (artefact reduction: 0.7; the dither: its first row, 0).
STiming BestRun(const SDriver& d, bool largest, Image& dst, int runs, float sequentialFrom = -1.0f)
{
    STiming best;
    for (int i = 0; i < runs; ++i) {
        const double ms = RunMs(d, largest, dst);
        if (ms >= best.ms)
            continue;
        best.ms = ms;
        best.parallelMs = 0.0;
        for (const auto& r : g_reports)
            if (sequentialFrom >= 0.0f && r.first >= sequentialFrom - 1e-6f) {
                best.parallelMs = r.second;
                break;
            }
    }
    return best;
}

void BM_Driver(benchmark::State& state)
{
    const SDriver& d = kDrivers[state.range(0)];
    Image dst(g_src.size());
    for (auto _ : state)
        state.SetIterationTime(RunMs(d, false, dst) / 1000.0);
    state.SetLabel(d.label);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString input;
    if (!benchimages::StartPhotoBench(input, g_src, g_w, g_h))
        return 1;
    const int threads = MP_GetThreadCount();
    MP_SetProgressHook(RecordProgress);

    // ---- Speed against the memcpy floor ----
    Image dst(g_src.size());
    const double copyMs = benchimages::PrintImageAndMemcpyFloor(g_src, g_w, g_h, dst);
    std::printf("%-16s %-8s %8s %10s %10s %12s\n", "driver", "setting", "threads", "ms", "x memcpy", "sequential");
    double stageOne[2] = {0.0, 0.0};  // artefact reduction's filter stage at 1 and 8 threads, defaults
    for (int i = 0; i < int(std::size(kDrivers)); ++i) {
        const SDriver& d = kDrivers[i];
        const float sequentialFrom = i == kArtifacts ? 0.7f : (i == kDither ? 0.0f : -1.0f);
        for (bool largest : {false, true}) {
            for (int t : {1, 2, 4, 8}) {
                MP_InitThreadCount(t);
                const STiming s = BestRun(d, largest, dst, largest && t < 4 ? 1 : 2, sequentialFrom);
                char share[32] = "";
                if (sequentialFrom >= 0.0f)
                    std::snprintf(share, sizeof share, "%5.1f %%", 100.0 * (s.ms - s.parallelMs) / s.ms);
                std::printf("%-16s %-8s %8d %10.1f %10.2f %12s\n", d.label, largest ? "largest" : "default", t, s.ms,
                            s.ms / copyMs, share);
                if (i == kArtifacts && !largest && (t == 1 || t == 8))
                    stageOne[t == 1 ? 0 : 1] = s.parallelMs;
            }
        }
    }
    MP_InitThreadCount(threads);
    const double erodeStepMs = BestRun(kDrivers[kErode], false, dst, 5).ms;  // radius 0.1: one step
    const double erodeLargestMs = BestRun(kDrivers[kErode], true, dst, 2).ms;  // radius 1: ten steps
    const double ditherMs = BestRun(kDrivers[kDither], false, dst, 5).ms;
    const double ditherLargestMs = BestRun(kDrivers[kDither], true, dst, 2).ms;
    const double speedup = stageOne[1] > 0.0 ? stageOne[0] / stageOne[1] : 0.0;
    std::printf("\nRemoveArtifacts filter stage (defaults): %.1f ms at 1 thread, %.1f ms at 8 (%.2fx)\n",
                stageOne[0], stageOne[1], speedup);

    // ---- ImageMagick ----
    const QString convert = QStandardPaths::findExecutable("convert");
    if (convert.isEmpty()) {
        std::printf("\nconvert not found (apt-get install imagemagick): no peer, goals not judged\n");
        return 1;
    }
    const QString work = QDir::tempPath() + "/tarvo-bench-enhance-local";
    QDir().mkpath(work);
    const QString cache = work + "/source.mpc", out = work + "/out.mpc";
    if (RunProgram(convert, {input, cache}, threads) < 0.0)
        return 1;
    const double imCopyMs = BestProgramMs(convert, {cache, out}, threads, 3);
    const double imErodeMs = BestProgramMs(convert, {cache, "-morphology", "Erode", "Square", out}, threads, 3);
    const double imErode10Ms = BestProgramMs(convert, {cache, "-morphology", "Erode:10", "Square", out}, threads, 2);
    // The dither's values are the multiples of 1 / D, 0 and 1 included: D + 1 levels.
    const int levels = int(MP_DitherFSLevels(kDrivers[kDither].defaults[0])) + 1;
    const int levelsLargest = int(MP_DitherFSLevels(kDrivers[kDither].largest[0])) + 1;
    auto dither = [&](int n) {
        return BestProgramMs(convert, {cache, "-dither", "FloydSteinberg", "-posterize", QString::number(n), out},
                             threads, 3);
    };
    const double imDitherMs = dither(levels), imDitherLargestMs = dither(levelsLargest);
    if (imCopyMs < 0.0 || imErodeMs < 0.0 || imErode10Ms < 0.0 || imDitherMs < 0.0 || imDitherLargestMs < 0.0)
        return 1;
    const double imErodeCompute = std::max(1.0, imErodeMs - imCopyMs);
    const double imDitherCompute = std::max(1.0, imDitherMs - imCopyMs);
    std::printf("\n%-58s %10s\n", "against ImageMagick (default threads)", "ms");
    std::printf("%-58s %10.1f\n", "convert .mpc -> .mpc (reading and writing)", imCopyMs);
    std::printf("%-58s %10.1f\n", "convert -morphology Erode Square (one step)", imErodeMs);
    std::printf("%-58s %10.1f\n", "  its compute (difference)", imErodeCompute);
    std::printf("%-58s %10.1f\n", "Erode radius 0.1 (one step, in memory)", erodeStepMs);
    std::printf("%-58s %10.1f\n", "convert -morphology Erode:10 Square, per step", (imErode10Ms - imCopyMs) / 10.0);
    std::printf("%-58s %10.1f\n", "Erode radius 1 (ten steps), per step", erodeLargestMs / 10.0);
    std::printf("%-58s %10.1f\n",
                qPrintable(QString("convert -dither FloydSteinberg -posterize %1").arg(levels)), imDitherMs);
    std::printf("%-58s %10.1f\n", "  its compute (difference)", imDitherCompute);
    std::printf("%-58s %10.1f\n", qPrintable(QString("DitherFS Intensitaet 0.5 (%1 levels, in memory)").arg(levels)),
                ditherMs);
    std::printf("%-58s %10.1f\n",
                qPrintable(QString("convert -dither FloydSteinberg -posterize %1, compute").arg(levelsLargest)),
                imDitherLargestMs - imCopyMs);
    std::printf("%-58s %10.1f\n", qPrintable(QString("DitherFS Intensitaet 1 (%1 levels)").arg(levelsLargest)),
                ditherLargestMs);

    const bool erodeGoal = erodeStepMs <= imErodeCompute;
    const bool ditherGoal = ditherMs <= imDitherCompute;
    const bool scaleGoal = speedup >= 3.0;
    std::printf("\nGoal (one erosion step at least as fast as ImageMagick's): %s (%.2fx)\n",
                erodeGoal ? "met" : "MISSED", imErodeCompute / erodeStepMs);
    std::printf("Goal (dither at least as fast as ImageMagick's): %s (%.2fx)\n", ditherGoal ? "met" : "MISSED",
                imDitherCompute / ditherMs);
    std::printf("Goal (artefact filter stage 3x faster on 8 threads than on 1): %s (%.2fx)\n\n",
                scaleGoal ? "met" : "MISSED", speedup);

    MP_SetProgressHook(nullptr);
    for (int d = 0; d < int(std::size(kDrivers)); ++d)
        benchmark::RegisterBenchmark("BM_Driver", BM_Driver)->Arg(d)->UseManualTime()->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Memcpy", benchimages::BM_Memcpy, &g_src)->UseManualTime()->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return erodeGoal && ditherGoal && scaleGoal ? 0 : 1;
}
