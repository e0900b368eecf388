// The soft-contrast family (soft contrast, soft detail, clarity, soft contour,
// intense glow, edge light) and neon glow on the benchmark photograph
// (24 MP RGB48), in one run:
//  - each driver at its defaults through the dispatcher at 1, 2, 4 and 8
//    threads, beside a single-threaded memcpy of the image;
//  - each driver over a sweep of its smoothing slider (the blur radius);
//  - the per-pixel worker pass alone (plain worker over a filled plane);
//  - `vips gaussblur` of the same image at the sigma of each operator's
//    two box passes (vips' own format in and out, as many threads; a
//    `vips copy` beside it shows the reading and writing share).
// Goals at default parameters (the engine's thread count): time flat across
// the smoothing sweep (slowest within 10 % of the fastest); the worker pass
// within 3x the memcpy; each driver at least as fast as the compute share of
// `vips gaussblur` at its radius. Exits 1 when the data or vips is missing or
// a goal is missed.
//
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py --width 6000 --height 4000
//       --only bracket --out /tmp/bench-data/tm24   (or TARVO_BENCH_DATA=<that folder>)
// Peer: apt-get install libvips-tools.
#include "bench/bench_images.h"
#include "bench/bench_tools.h"
#include "engine/operators/enhance/mp_soft.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_init.h"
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
#include <cstring>
#include <memory>
#include <vector>

namespace {

using benchimages::Image;

Image g_src;
int g_w = 0, g_h = 0;

// Catalogue rows of each operator: defaults of its sliders, the smoothing
// row and its range, the mask row (-1 none), the blend row, the plain worker.
struct SOp
{
    const char* name;
    const char* label;
    std::vector<float> sliders;
    int smoothRow;
    float smoothMin;
    int maskRow;
    int blendRow;
    TaskFunc worker;
};
const SOp kOps[] = {
    {"MP_calcPixelSoftContrast", "SoftContrast", {0.75f, 0.375f}, 0, 0.0f, 2, 3, MP_MT_SoftContrastTask},
    {"MP_calcPixelSoftDetail", "SoftDetail", {0.40f, 0.75f}, 0, 0.0f, 2, 3, MP_MT_SoftDetailTask},
    {"MP_calcPixelSoftAstroDetail", "Clarity", {0.5f, 0.3f}, 1, 0.0f, -1, 2, MP_MT_SoftAstroDetailTask},
    {"MP_calcPixelSoftContour", "SoftContour", {0.498f, 0.25f}, 0, 0.01f, 2, 3, MP_MT_SoftContourTask},
    {"MP_calcPixelSoftRGBContrast", "IntenseGlow", {0.5f, 0.5f}, 0, 0.0f, 2, 3, MP_MT_SoftRGBContrastTask},
    {"MP_calcPixelSoftBorderlight", "EdgeLight", {0.75f, 0.05f, 0.25f, 0.25f, 0.25f, 0.25f}, 0, 0.01f, 6, 7,
     MP_MT_SoftBorderlightTask},
    {"MP_calcPixelNeonLight", "NeonGlow", {0.5f, 0.5f, 0.1f}, 1, 0.0f, -1, 4, MP_MT_NeonLightTask},
};
constexpr int kOpCount = int(sizeof kOps / sizeof kOps[0]);

std::unique_ptr<MP_Params> MakeParams(const SOp& op, float smooth)
{
    auto p = std::make_unique<MP_Params>();
    MP_InitParams(p.get(), g_w, g_h, g_w, g_h);
    for (size_t r = 0; r < op.sliders.size(); ++r)
        p->p[r][0] = op.sliders[r];
    if (smooth >= 0.0f)
        p->p[op.smoothRow][0] = smooth;
    if (op.maskRow >= 0) {
        for (int i = 0; i < 6; ++i) {
            p->p[op.maskRow][2 * i] = 0.2f * float(i);
            p->p[op.maskRow][2 * i + 1] = 1.0f;
        }
    }
    p->p[op.blendRow][0] = 0.0f;
    p->p[op.blendRow][1] = 100.0f;
    if (op.worker == MP_MT_NeonLightTask) {
        p->p[3][2] = 1.0f;
        p->p[3][3] = 0.2f;
        p->p[3][4] = 0.2f;
    }
    return p;
}

double RunMs(const SOp& op, Image& dst, float smooth = -1.0f)
{
    auto p = MakeParams(op, smooth);
    QElapsedTimer t;
    t.start();
    // Neon glow directly: through the dispatcher its name also reaches
    // "MP_calcPixelNeonLights" (a prefix of it).
    const int rc = op.worker == MP_MT_NeonLightTask
                       ? MP_calcPixelNeonLight(g_w, g_h, g_src.data(), dst.data(), 6, 6, p.get())
                       : MP_ExecuteKernelCPU(op.name, g_w, g_h, g_src.data(), dst.data(), 6, 6, p.get(), -1, 0.0f,
                                             1.0f);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (rc != MP_SUCCESS)
        std::printf("%s returned %d\n", op.name, rc);
    return ms;
}

double BestRunMs(const SOp& op, Image& dst, int runs, float smooth = -1.0f)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, RunMs(op, dst, smooth));
    return best;
}

// The plain worker alone: a driver run leaves the job record and its tables;
// the planes become a bench-owned block of mid values.
double WorkerMs(const SOp& op, Image& dst, std::vector<short>& planes, int runs)
{
    RunMs(op, dst);
    auto p = MakeParams(op, -1.0f);
    MP_OperatorLock lock;
    g_OperatorJob.source = g_src.data();
    g_OperatorJob.dest = dst.data();
    g_OperatorJob.lummap16 = reinterpret_cast<unsigned short*>(planes.data());
    g_OperatorJob.colmap = nullptr;
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        MP_RunOperatorMultiPass(op.worker, p.get(), g_h);
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

// Total blur radius of the operator at its defaults (two box passes).
float DefaultRadius(const SOp& op)
{
    const float m = float(std::max(g_w, g_h));
    const float v = op.sliders[op.smoothRow];
    const std::string n = op.name;
    if (n == "MP_calcPixelSoftContrast")
        return float(MP_SoftRadius(g_w, g_h, v * 0.25f));
    if (n == "MP_calcPixelSoftDetail")
        return float(MP_SoftRadius(g_w, g_h, 0.25f * v + 0.01f));
    if (n == "MP_calcPixelSoftAstroDetail")
        return float(MP_SoftRadius(g_w, g_h, (std::pow(v, 1.7f) * 0.95f + 0.05f) * 0.6f));
    if (n == "MP_calcPixelSoftContour")
        return float(MP_SoftRadius(g_w, g_h, 0.05f * v + 0.05f));
    if (n == "MP_calcPixelSoftRGBContrast")
        return float(MP_SoftRadius(g_w, g_h, 0.025f * v + 0.005f));
    if (n == "MP_calcPixelSoftBorderlight")
        return float(MP_SoftRadius(g_w, g_h, 0.25f * v + 0.05f));
    return std::max(m * (v * 0.1f + 0.025f) * 0.48f - 1.0f, 2.0f);
}

// Sigma of two box passes of radius r = R / 2: variance 2 r (r + 1) / 3.
double MatchingSigma(float radius)
{
    const double r = double(int(radius / 2.0f));
    return std::sqrt(2.0 * r * (r + 1.0) / 3.0);
}

void BM_Driver(benchmark::State& state)
{
    const SOp& op = kOps[state.range(0)];
    Image dst(g_src.size());
    for (auto _ : state)
        state.SetIterationTime(RunMs(op, dst) / 1000.0);
    state.SetLabel(op.label);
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

    // ---- Threads ----
    std::printf("%-12s %8s %10s %10s\n", "driver", "threads", "ms", "x memcpy");
    double atDefault[kOpCount];
    for (int d = 0; d < kOpCount; ++d) {
        for (int t : {1, 2, 4, 8}) {
            MP_InitThreadCount(t);
            const double ms = BestRunMs(kOps[d], dst, 2);
            std::printf("%-12s %8d %10.1f %10.2f\n", kOps[d].label, t, ms, ms / copyMs);
        }
        MP_InitThreadCount(threads);
        atDefault[d] = BestRunMs(kOps[d], dst, 3);
        std::printf("%-12s %8s %10.1f %10.2f\n", kOps[d].label, "default", atDefault[d], atDefault[d] / copyMs);
    }

    // ---- Smoothing sweep ----
    // Judged from 0.25 on: soft contrast and soft detail skip the blur at 0
    // (radius 0), which only makes that column faster.
    bool flatGoal = true;
    std::printf("\nsmoothing sweep (ms, default threads)\n%-12s", "driver");
    const float sweep[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    for (float s : sweep)
        std::printf(" %8.2f", s);
    std::printf(" %10s\n", "max/min");
    for (const SOp& op : kOps) {
        std::printf("%-12s", op.label);
        double lo = 1e30, hi = 0.0;
        for (float s : sweep) {
            const double ms = BestRunMs(op, dst, 5, std::max(s, op.smoothMin));
            if (s > 0.0f) {
                lo = std::min(lo, ms);
                hi = std::max(hi, ms);
            }
            std::printf(" %8.1f", ms);
        }
        std::printf(" %10.3f\n", hi / lo);
        flatGoal = flatGoal && hi <= 1.10 * lo;
    }

    // ---- Worker pass alone ----
    bool workerGoal = true;
    std::vector<short> planes(size_t(g_w) * size_t(g_h) * 3, 12000);
    std::printf("\n%-12s %10s %10s\n", "worker pass", "ms", "x memcpy");
    for (const SOp& op : kOps) {
        const double ms = WorkerMs(op, dst, planes, 5);
        std::printf("%-12s %10.1f %10.2f\n", op.label, ms, ms / copyMs);
        workerGoal = workerGoal && ms <= 3.0 * copyMs;
    }

    // ---- vips gaussblur at the matching sigma ----
    const QString vips = QStandardPaths::findExecutable("vips");
    if (vips.isEmpty()) {
        std::printf("\nvips not found (apt-get install libvips-tools): no peer, goals not judged\n");
        return 1;
    }
    const QString work = QDir::tempPath() + "/tarvo-bench-soft";
    QDir().mkpath(work);
    if (RunProgram(vips, {"copy", input, work + "/source.v"}, threads) < 0.0)
        return 1;
    const double vipsCopyMs = BestProgramMs(vips, {"copy", work + "/source.v", work + "/copy.v"}, threads, 2);
    if (vipsCopyMs < 0.0)
        return 1;
    bool vipsGoal = true;
    std::printf("\nvips copy .v -> .v (reading and writing): %.1f ms\n", vipsCopyMs);
    std::printf("%-12s %8s %8s %14s %14s %10s\n", "driver", "R", "sigma", "gaussblur ms", "compute ms", "driver ms");
    for (int d = 0; d < kOpCount; ++d) {
        const float radius = DefaultRadius(kOps[d]);
        const double sigma = MatchingSigma(radius);
        const double ms = RunProgram(vips, {"gaussblur", work + "/source.v", work + "/blur.v",
                                            QString::number(sigma, 'f', 3), "--precision", "approximate"},
                                     threads);
        if (ms < 0.0)
            return 1;
        const double compute = std::max(1.0, ms - vipsCopyMs);
        std::printf("%-12s %8.0f %8.1f %14.1f %14.1f %10.1f\n", kOps[d].label, radius, sigma, ms, compute,
                    atDefault[d]);
        vipsGoal = vipsGoal && atDefault[d] <= compute;
    }
    QDir(work).removeRecursively();

    std::printf("\nGoal (time flat across the smoothing sweep, within 10 %%): %s\n", flatGoal ? "met" : "MISSED");
    std::printf("Goal (worker pass within 3x the memcpy): %s\n", workerGoal ? "met" : "MISSED");
    std::printf("Goal (each driver at least as fast as vips gaussblur's compute at its radius): %s\n\n",
                vipsGoal ? "met" : "MISSED");

    for (int d = 0; d < kOpCount; ++d)
        benchmark::RegisterBenchmark("BM_Driver", BM_Driver)->Arg(d)->UseManualTime()->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Memcpy", benchimages::BM_Memcpy, &g_src)->UseManualTime()->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return flatGoal && workerGoal && vipsGoal ? 0 : 1;
}
