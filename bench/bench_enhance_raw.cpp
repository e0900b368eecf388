// The RAW pre-pass, RAW geometry, highlight recovery and protection and the
// adaptive (gradient) sharpen on the benchmark photograph (24 MP RGB48), in
// one run:
//  - each driver at its defaults through the dispatcher at 1, 2, 4 and 8
//    threads, beside a single-threaded memcpy of the image;
//  - RAW geometry at its neutral rows (an enlargement by 1/0.9995, sampled
//    bilinearly) beside `vips affine` with the same matrix and the bilinear
//    interpolator, buffer to buffer through the vips library;
//  - quality: the photo blurred with a Gaussian of sigma 1 px, sharpened by
//    the adaptive sharpen at its defaults and at the best Staerke, and by
//    `vips sharpen` (defaults and sigma 1), PSNR and SSIM against the clean
//    photo (metrics.py fidelity).
// Goals at default parameters (the engine's thread count): the pre-pass and
// highlight protection within 3x the memcpy; RAW geometry at least as fast as
// vips affine. Exits 1 when the data or a peer is missing or a goal is missed.
//
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py --width 6000 --height 4000
//       --only bracket --out /tmp/bench-data/tm24   (or TARVO_BENCH_DATA=<that folder>;
//       only source/reference.tif is read)
// Peers: apt-get install libvips-tools python3-opencv.
// TARVO_BENCH_ONLY=<label> (PrePass, RAWGeometry, ...) runs that driver only.
#include "bench/bench_images.h"
#include "bench/bench_tools.h"
#include "bench/bench_vips_memory.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using benchimages::Image;
using benchimages::LoadRGB48;
using benchimages::SaveRGB48;

Image g_src;
int g_w = 0, g_h = 0;

enum EDriver
{
    ePREPASS,
    eGEOMETRY,
    eRECOVER,
    ePROTECT,
    eGRADIENT,
    eDRIVERS
};
struct SDriver
{
    const char* name;
    const char* label;
};
const SDriver kDrivers[eDRIVERS] = {{"MP_calcPixelCombinedPrePass", "PrePass"},
                                    {"MP_calcPixelRAWGeometry", "RAWGeometry"},
                                    {"MP_calcPixelHighlightRecover", "HighlightRecover"},
                                    {"MP_calcPixelHighlightProtect", "HighlightProtect"},
                                    {"MP_calcPixelGradientSharpen", "GradientSharpen"}};

// Defaults: the pre-pass as the RAW conversion sets it with every option on
// (flattening 0.6, shadows, white values, identity matrices); RAW geometry
// neutral; the catalogue defaults of the others (highlight protection, which
// has no entry, at 0.5 everywhere: five passes).
std::unique_ptr<MP_Params> MakeParams(EDriver d, float strength = -1.0f)
{
    auto p = std::make_unique<MP_Params>();
    MP_InitParams(p.get(), g_w, g_h, g_w, g_h);
    switch (d) {
    case ePREPASS:
        p->p[0][0] = 0.6f;
        p->p[1][0] = 1.0f;
        p->p[2][0] = 0.9f;
        p->p[2][1] = 1.0f;
        p->p[2][2] = 1.1f;
        for (int r : {3, 4})
            for (int i = 0; i < 3; ++i)
                p->p[r][4 * i] = 1.0f;
        break;
    case eGEOMETRY:
        for (int r = 0; r < 8; ++r)
            p->p[r][0] = p->p[r][1] = 0.5f;
        p->p[4][0] = 0.0f;
        for (int i = 0; i < 4; ++i)
            p->p[9][i] = 0.5f;
        break;
    case eRECOVER:
        p->p[0][0] = p->p[1][0] = 0.5f;
        p->p[2][0] = 1.0f;
        p->p[3][1] = 100.0f;
        break;
    case ePROTECT:
        p->p[0][0] = p->p[1][0] = p->p[2][0] = 0.5f;
        p->p[3][1] = 100.0f;
        break;
    default: {
        const float v[6] = {0.5f, 0.5f, 0.5f, 0.75f, 0.75f, 0.5f};
        for (int r = 0; r < 6; ++r)
            p->p[r][0] = v[r];
        if (strength >= 0.0f)
            p->p[1][0] = strength;
        p->p[6][1] = 100.0f;
        break;
    }
    }
    return p;
}

double RunMs(EDriver d, const Image& src, Image& dst, float strength = -1.0f)
{
    auto p = MakeParams(d, strength);
    QElapsedTimer t;
    t.start();
    const int rc = MP_ExecuteKernelCPU(kDrivers[d].name, g_w, g_h, const_cast<unsigned short*>(src.data()),
                                       dst.data(), 6, 6, p.get(), -1, 0.0f, 1.0f);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (rc != MP_SUCCESS)
        std::printf("%s returned %d\n", kDrivers[d].name, rc);
    return ms;
}

double BestRunMs(EDriver d, Image& dst, int runs)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, RunMs(d, g_src, dst));
    return best;
}

void BM_Driver(benchmark::State& state)
{
    const EDriver d = EDriver(state.range(0));
    Image dst(g_src.size());
    for (auto _ : state)
        state.SetIterationTime(RunMs(d, g_src, dst) / 1000.0);
    state.SetLabel(kDrivers[d].label);
}

// Blur with sigma 1, 16-bit TIFF in and out.
const char* const kBlurScript = R"(
import sys, cv2, numpy as np
src, dst = sys.argv[1:3]
img = cv2.imread(src, cv2.IMREAD_UNCHANGED).astype(np.float32)
blur = cv2.GaussianBlur(img, (0, 0), 1.0, borderType=cv2.BORDER_REFLECT)
cv2.imwrite(dst, np.clip(np.rint(blur), 0, 65535).astype(np.uint16))
)";

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString input;
    if (!benchimages::StartPhotoBench(input, g_src, g_w, g_h))
        return 1;
    const int threads = MP_GetThreadCount();

    // ---- Speed against the memcpy floor ----
    Image dst(g_src.size());
    const double copyMs = benchimages::PrintImageAndMemcpyFloor(g_src, g_w, g_h, dst);
    std::printf("%-18s %8s %10s %10s\n", "driver", "threads", "ms", "x memcpy");
    double atDefault[eDRIVERS] = {};
    // TARVO_BENCH_ONLY=<label>: that driver's rows only (and vips affine for
    // RAWGeometry), goals not judged.
    const QString only = qEnvironmentVariable("TARVO_BENCH_ONLY");
    for (int d = 0; d < eDRIVERS; ++d) {
        if (!only.isEmpty() && only != kDrivers[d].label)
            continue;
        for (int t : {1, 2, 4, 8}) {
            MP_InitThreadCount(t);
            const double ms = BestRunMs(EDriver(d), dst, 2);
            std::printf("%-18s %8d %10.1f %10.2f\n", kDrivers[d].label, t, ms, ms / copyMs);
        }
        MP_InitThreadCount(threads);
        atDefault[d] = BestRunMs(EDriver(d), dst, 5);
        std::printf("%-18s %8s %10.1f %10.2f\n", kDrivers[d].label, "default", atDefault[d], atDefault[d] / copyMs);
    }
    const bool prePassGoal = atDefault[ePREPASS] <= 3.0 * copyMs;
    const bool protectGoal = atDefault[ePROTECT] <= 3.0 * copyMs;

    // ---- RAW geometry beside vips affine ----
    if (!only.isEmpty() && only != kDrivers[eGEOMETRY].label) {
        std::printf("\nTARVO_BENCH_ONLY=%s: goals not judged\n", qPrintable(only));
        return 1;
    }
    if (!benchvips::Available()) {
        std::printf("\nlibvips.so.42 not found (apt-get install libvips-tools): no peer, goals not judged\n");
        return 1;
    }
    const double k = 1.0 / 0.9995;
    const double affineMs = benchvips::AffineMs(g_src, g_w, g_h, k, 0.0, 0.0, k, threads, 5);
    if (affineMs < 0.0)
        return 1;
    std::printf("\n%-44s %10s\n", "RAW geometry against vips (default threads)", "ms");
    std::printf("%-44s %10.1f\n", "vips affine, bilinear, in memory", affineMs);
    std::printf("%-44s %10.1f\n", "RAWGeometry, neutral rows (in memory)", atDefault[eGEOMETRY]);
    const bool geometryGoal = atDefault[eGEOMETRY] <= affineMs;
    if (!only.isEmpty()) {
        std::printf("\nTARVO_BENCH_ONLY=%s: goals not judged\n", qPrintable(only));
        return 1;
    }

    // ---- Quality on the blurred photo ----
    const QString vips = QStandardPaths::findExecutable("vips");
    const QString python = QFileInfo::exists("/usr/bin/python3") ? QString("/usr/bin/python3") : QString();
    if (vips.isEmpty() || python.isEmpty()) {
        std::printf("\nvips or /usr/bin/python3 not found (apt-get install libvips-tools python3-opencv): "
                    "no peer, goals not judged\n");
        return 1;
    }
    const QString work = QDir::tempPath() + "/tarvo-bench-enhance-raw";
    QDir().mkpath(work);
    {
        QFile f(work + "/blur.py");
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(kBlurScript);
    }
    const QString blurred = work + "/blurred.tif";
    if (RunProgram(python, {work + "/blur.py", input, blurred}, threads) < 0.0)
        return 1;
    Image blur;
    int bw = 0, bh = 0;
    if (!LoadRGB48(blurred, blur, bw, bh) || bw != g_w || bh != g_h)
        return 1;
    float best = 0.0f;
    double bestPsnr = -1.0;
    Image sharp(g_src.size());
    std::printf("\nAdaptive sharpen Staerke sweep (PSNR dB):");
    for (int i = 0; i <= 10; ++i) {
        const float s = 0.1f * float(i);
        RunMs(eGRADIENT, blur, sharp, s);
        const double psnr = benchimages::Psnr(sharp, g_src);
        std::printf("%s %.1f: %.2f", i % 5 == 0 ? "\n " : ",", s, psnr);
        if (psnr > bestPsnr) {
            bestPsnr = psnr;
            best = s;
        }
    }
    RunMs(eGRADIENT, blur, sharp);
    SaveRGB48(work + "/tarvo_default.tif", sharp, g_w, g_h);
    RunMs(eGRADIENT, blur, sharp, best);
    SaveRGB48(work + "/tarvo_best.tif", sharp, g_w, g_h);
    std::printf("\n");
    if (RunProgram(vips, {"sharpen", blurred, work + "/vips.tif"}, threads) < 0.0 ||
        RunProgram(vips, {"sharpen", blurred, work + "/vips_sigma1.tif", "--sigma", "1"}, threads) < 0.0)
        return 1;
    std::printf("\n%-44s %10s %10s\n", "quality against the clean photo", "PSNR dB", "SSIM");
    const std::pair<std::string, QString> rows[] = {
        {"blurred (sigma 1 px)", blurred},
        {"adaptive sharpen, default Staerke 0.5", work + "/tarvo_default.tif"},
        {"adaptive sharpen, best Staerke " + std::to_string(best).substr(0, 3), work + "/tarvo_best.tif"},
        {"vips sharpen (defaults, sigma 0.5)", work + "/vips.tif"},
        {"vips sharpen --sigma 1", work + "/vips_sigma1.tif"}};
    for (const auto& r : rows) {
        const SFidelity s = Fidelity(python, r.second, input);
        std::printf("%-44s %10.2f %10.4f\n", r.first.c_str(), s.psnr, s.ssim);
    }

    std::printf("\nGoal (PrePass within 3x the memcpy): %s (%.2fx)\n", prePassGoal ? "met" : "MISSED",
                atDefault[ePREPASS] / copyMs);
    std::printf("Goal (HighlightProtect within 3x the memcpy): %s (%.2fx)\n", protectGoal ? "met" : "MISSED",
                atDefault[ePROTECT] / copyMs);
    std::printf("Goal (RAWGeometry at least as fast as vips affine): %s (%.2fx)\n\n", geometryGoal ? "met" : "MISSED",
                affineMs / atDefault[eGEOMETRY]);

    for (int d = 0; d < eDRIVERS; ++d)
        benchmark::RegisterBenchmark("BM_Driver", BM_Driver)->Arg(d)->UseManualTime()->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Memcpy", benchimages::BM_Memcpy, &g_src)->UseManualTime()->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return prePassGoal && protectGoal && geometryGoal ? 0 : 1;
}
