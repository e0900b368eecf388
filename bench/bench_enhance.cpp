// Sharpen, the light sharpen pass and brightness/contrast/gamma on the
// benchmark photograph (24 MP RGB48), in one run:
//  - each driver at its defaults through the dispatcher at 1, 2, 4 and 8
//    threads, beside a single-threaded memcpy of the image;
//  - speed against `vips sharpen` on the same image (vips' own format in and
//    out, with as many threads; a `vips copy` of the same files beside it
//    shows what of that time is reading and writing);
//  - quality: the photo blurred with a Gaussian of sigma 1 px, sharpened by
//    Sharpen at the default and at the best Staerke, by `vips sharpen` (at its
//    defaults and with sigma 1) and by
//    an OpenCV unsharp mask (sigma 1, amount 1), PSNR and SSIM against the
//    clean photo (metrics.py fidelity).
// Goals at default parameters (the engine's thread count): BasicTools within
// 3x the memcpy; Sharpen and SubSharpen in memory at least as fast as the
// compute share of `vips sharpen` (its time minus the `vips copy`). Exits 1
// when the data or a peer is missing or a goal is missed.
//
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py --width 6000 --height 4000
//       --only bracket --out /tmp/bench-data/tm24   (or TARVO_BENCH_DATA=<that folder>;
//       only source/reference.tif is read)
// Peers: apt-get install libvips-tools python3-opencv.
#include "bench/bench_images.h"
#include "bench/bench_tools.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using benchimages::Image;
using benchimages::LoadRGB48;
using benchimages::Psnr;
using benchimages::SaveRGB48;

Image g_src;
int g_w = 0, g_h = 0;

struct SDriver
{
    const char* name;
    const char* label;
};
const SDriver kDrivers[] = {{"MP_calcPixelSharpen", "Sharpen"},
                            {"MP_calcPixelSubSharpen", "SubSharpen"},
                            {"MP_calcPixelBasicTools", "BasicTools"}};

// The record at the catalogue's defaults: sliders 0.5, mask curve 1, blend
// mode 0 at 100 %, no shapes. The light sharpen pass (no catalogue entry)
// gets strength 0.5 and weight 0.5.
std::unique_ptr<MP_Params> MakeParams(const char* name, float strength)
{
    auto p = std::make_unique<MP_Params>();
    MP_InitParams(p.get(), g_w, g_h, g_w, g_h);
    const std::string n = name;
    const int sliders = n == "MP_calcPixelSharpen" ? 1 : (n == "MP_calcPixelSubSharpen" ? 2 : 3);
    for (int r = 0; r < sliders; ++r)
        p->p[r][0] = 0.5f;
    p->p[0][0] = strength;
    const int mask = n == "MP_calcPixelSharpen" ? 1 : (n == "MP_calcPixelBasicTools" ? 3 : -1);
    if (mask >= 0) {
        for (int i = 0; i < 6; ++i) {
            p->p[mask][2 * i] = 0.2f * float(i);
            p->p[mask][2 * i + 1] = 1.0f;
        }
        p->p[mask + 1][0] = 0.0f;
        p->p[mask + 1][1] = 100.0f;
    }
    return p;
}

double RunMs(const char* name, const Image& src, Image& dst, float strength = 0.5f)
{
    auto p = MakeParams(name, strength);
    QElapsedTimer t;
    t.start();
    const int rc = MP_ExecuteKernelCPU(name, g_w, g_h, const_cast<unsigned short*>(src.data()), dst.data(), 6, 6,
                                       p.get(), -1, 0.0f, 1.0f);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (rc != MP_SUCCESS)
        std::printf("%s returned %d\n", name, rc);
    return ms;
}

double BestRunMs(const char* name, Image& dst, int runs)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, RunMs(name, g_src, dst));
    return best;
}

// Blur with sigma 1 and the OpenCV unsharp mask, 16-bit TIFF in and out.
const char* const kOpenCVScript = R"(
import sys, cv2, numpy as np
mode, src, dst = sys.argv[1:4]
img = cv2.imread(src, cv2.IMREAD_UNCHANGED).astype(np.float32)
blur = cv2.GaussianBlur(img, (0, 0), 1.0, borderType=cv2.BORDER_REFLECT)
out = blur if mode == 'blur' else img + (img - blur)
cv2.imwrite(dst, np.clip(np.rint(out), 0, 65535).astype(np.uint16))
)";

void BM_Driver(benchmark::State& state)
{
    const SDriver& d = kDrivers[state.range(0)];
    Image dst(g_src.size());
    for (auto _ : state)
        state.SetIterationTime(RunMs(d.name, g_src, dst) / 1000.0);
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

    // ---- Speed against the memcpy floor ----
    Image dst(g_src.size());
    const double copyMs = benchimages::PrintImageAndMemcpyFloor(g_src, g_w, g_h, dst);
    std::printf("%-12s %8s %10s %10s\n", "driver", "threads", "ms", "x memcpy");
    double atDefault[3] = {0.0, 0.0, 0.0};
    for (int d = 0; d < 3; ++d) {
        for (int t : {1, 2, 4, 8}) {
            MP_InitThreadCount(t);
            const double ms = BestRunMs(kDrivers[d].name, dst, 3);
            std::printf("%-12s %8d %10.1f %10.2f\n", kDrivers[d].label, t, ms, ms / copyMs);
        }
        MP_InitThreadCount(threads);
        atDefault[d] = BestRunMs(kDrivers[d].name, dst, 5);
        std::printf("%-12s %8s %10.1f %10.2f\n", kDrivers[d].label, "default", atDefault[d], atDefault[d] / copyMs);
    }
    const bool basicGoal = atDefault[2] <= 3.0 * copyMs;

    // ---- Peers ----
    const QString vips = QStandardPaths::findExecutable("vips");
    const QString python = QFileInfo::exists("/usr/bin/python3") ? QString("/usr/bin/python3") : QString();
    if (vips.isEmpty() || python.isEmpty()) {
        std::printf("\nvips or /usr/bin/python3 not found (apt-get install libvips-tools python3-opencv): "
                    "no peer, goals not judged\n");
        return 1;
    }
    const QString work = QDir::tempPath() + "/tarvo-bench-enhance";
    QDir().mkpath(work);
    if (RunProgram(vips, {"copy", input, work + "/source.v"}, threads) < 0.0)
        return 1;
    const double vipsSharpMs = BestProgramMs(vips, {"sharpen", work + "/source.v", work + "/vips_sharp.v"}, threads, 3);
    const double vipsCopyMs = BestProgramMs(vips, {"copy", work + "/source.v", work + "/vips_copy.v"}, threads, 3);
    if (vipsSharpMs < 0.0 || vipsCopyMs < 0.0)
        return 1;
    const double vipsComputeMs = std::max(1.0, vipsSharpMs - vipsCopyMs);
    std::printf("\n%-40s %10s\n", "speed against vips (default threads)", "ms");
    std::printf("%-40s %10.1f\n", "vips sharpen .v -> .v", vipsSharpMs);
    std::printf("%-40s %10.1f\n", "vips copy .v -> .v (reading and writing)", vipsCopyMs);
    std::printf("%-40s %10.1f\n", "vips sharpen compute (difference)", vipsComputeMs);
    std::printf("%-40s %10.1f\n", "Sharpen (in memory)", atDefault[0]);
    std::printf("%-40s %10.1f\n", "SubSharpen (in memory)", atDefault[1]);
    const bool sharpGoal = atDefault[0] <= vipsComputeMs && atDefault[1] <= vipsComputeMs;

    // ---- Quality on the blurred photo ----
    QFile::remove(work + "/script.py");
    {
        QFile f(work + "/script.py");
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(kOpenCVScript);
    }
    const QString blurred = work + "/blurred.tif";
    if (RunProgram(python, {work + "/script.py", "blur", input, blurred}, threads) < 0.0)
        return 1;
    Image blur;
    int bw = 0, bh = 0;
    if (!LoadRGB48(blurred, blur, bw, bh) || bw != g_w || bh != g_h)
        return 1;
    // Best Staerke by PSNR, in steps of 0.05.
    float best = 0.0f;
    double bestPsnr = -1.0;
    Image sharp(g_src.size());
    std::printf("\nSharpen Staerke sweep (PSNR dB):");
    for (int i = 0; i <= 20; ++i) {
        const float s = 0.05f * float(i);
        RunMs("MP_calcPixelSharpen", blur, sharp, s);
        const double psnr = benchimages::Psnr(sharp, g_src);
        std::printf("%s %.2f: %.2f", i % 5 == 0 ? "\n " : ",", s, psnr);
        if (psnr > bestPsnr) {
            bestPsnr = psnr;
            best = s;
        }
    }
    RunMs("MP_calcPixelSharpen", blur, sharp, 0.5f);
    SaveRGB48(work + "/tarvo_default.tif", sharp, g_w, g_h);
    RunMs("MP_calcPixelSharpen", blur, sharp, best);
    SaveRGB48(work + "/tarvo_best.tif", sharp, g_w, g_h);
    std::printf("\n");
    if (RunProgram(vips, {"sharpen", blurred, work + "/vips.tif"}, threads) < 0.0 ||
        RunProgram(vips, {"sharpen", blurred, work + "/vips_sigma1.tif", "--sigma", "1"}, threads) < 0.0 ||
        RunProgram(python, {work + "/script.py", "unsharp", blurred, work + "/opencv.tif"}, threads) < 0.0)
        return 1;
    std::printf("\n%-40s %10s %10s\n", "quality against the clean photo", "PSNR dB", "SSIM");
    const std::pair<std::string, QString> rows[] = {
        {"blurred (sigma 1 px)", blurred},
        {"Sharpen, default Staerke 0.50", work + "/tarvo_default.tif"},
        {"Sharpen, best Staerke " + std::to_string(best).substr(0, 4), work + "/tarvo_best.tif"},
        {"vips sharpen (defaults, sigma 0.5)", work + "/vips.tif"},
        {"vips sharpen --sigma 1", work + "/vips_sigma1.tif"},
        {"OpenCV unsharp mask (sigma 1, amount 1)", work + "/opencv.tif"}};
    for (const auto& r : rows) {
        const SFidelity s = Fidelity(python, r.second, input);
        std::printf("%-40s %10.2f %10.4f\n", r.first.c_str(), s.psnr, s.ssim);
    }

    std::printf("\nGoal (BasicTools within 3x the memcpy): %s (%.2fx)\n", basicGoal ? "met" : "MISSED",
                atDefault[2] / copyMs);
    std::printf("Goal (Sharpen and SubSharpen at least as fast as vips sharpen's compute): %s (%.2fx, %.2fx)\n\n",
                sharpGoal ? "met" : "MISSED", vipsComputeMs / atDefault[0], vipsComputeMs / atDefault[1]);

    for (int d = 0; d < 3; ++d)
        benchmark::RegisterBenchmark("BM_Driver", BM_Driver)->Arg(d)->UseManualTime()->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Memcpy", benchimages::BM_Memcpy, &g_src)->UseManualTime()->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return basicGoal && sharpGoal ? 0 : 1;
}
