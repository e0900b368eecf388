// Blur, glow and lens operators of the colour family on the benchmark
// photograph (24 MP RGB48), in one run:
//  - Gaussian smoothing, horizontal and vertical blur, aura and luminance
//    contrast at per-pass radius 1, 10 and 100 (best of three rounds over the radii);
//  - Gaussian smoothing at its default (r = 96, four box passes of 24) beside
//    `vips gaussblur` (its compute share: the time minus a `vips copy`) and
//    OpenCV GaussianBlur on the 16-bit image at the matched sigma
//    (sigma^2 = 4 k (k + 1) / 3), with the PSNR of each against OpenCV's
//    float Gaussian of that sigma (edges replicated);
//  - directional and radial blurs by their length;
//  - chromatic zoom and the glow steps (the aura's glow band, the effect mix
//    and blend bands) beside a single-threaded memcpy of the image.
// Goals at default parameters (the engine's thread count): each radius sweep
// within 1.2x from its fastest to its slowest; Gaussian smoothing at least as
// fast as both peers; chromatic zoom and every glow step within 3x the
// memcpy. Exits 1 when the data or a peer is missing or a goal is missed.
//
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py --width 6000 --height 4000
//       --only bracket --out /tmp/bench-data/tm24   (or TARVO_BENCH_DATA=<that folder>;
//       only source/reference.tif is read)
// Peers: apt-get install libvips-tools python3-opencv.
// TARVO_BENCH_ONLY=<labels> runs only the named parts: sweep labels
// (GaussSmooth, HorBlur, ...), LineBlurs, ChromaticZoom, GlowSteps, GaussPeers.
#include "bench/bench_images.h"
#include "bench/bench_tools.h"
#include "engine/operators/color/mp_color_blur.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using benchimages::Image;

Image g_src;
int g_w = 0, g_h = 0;

std::unique_ptr<MP_Params> BaseParams()
{
    auto p = std::make_unique<MP_Params>();
    MP_InitParams(p.get(), g_w, g_h, g_w, g_h);
    for (int r = 0; r < MP_MAX_PARAMETER; ++r)
        p->p[r][1] = 100.0f;  // every layer row at full opacity
    return p;
}

void SetMaskOne(MP_Params* p, int row)
{
    for (int i = 0; i < 6; ++i) {
        p->p[row][2 * i] = 0.2f * float(i);
        p->p[row][2 * i + 1] = 1.0f;
    }
}

// Best of `runs` timed calls of fn, in ms.
double BestMs(const std::function<void()>& fn, int runs)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        fn();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

double DriverMs(const char* name, MP_Params* p, Image& dst, int runs = 1)
{
    return BestMs(
        [&] {
            const int rc = MP_ExecuteKernelCPU(name, g_w, g_h, g_src.data(), dst.data(), 6, 6, p, -1, 0.0f, 1.0f);
            if (rc != MP_SUCCESS)
                std::printf("%s returned %d\n", name, rc);
        },
        runs);
}

// Slider of the shorter-side radius rule that gives a total radius of at least r.
float GaussSlider(int r)
{
    const float side = float(std::min(g_w, g_h));
    float p = std::pow((float(r) + 0.5f) / (side * 0.48f), 1.0f / 1.3f);
    while (MP_GaussSmoothRadius(g_w, g_h, p) < r)
        p += 1e-5f;
    return p;
}

struct SSweep
{
    const char* label;
    std::function<double(int)> run;  // ms at per-pass radius k
};

// OpenCV: GaussianBlur of the 16-bit image timed in the process; the float
// Gaussian as reference for the PSNR of both results.
const char* const kOpenCVScript = R"(
import sys, time, json, cv2, numpy as np
src, ours, sigma, threads = sys.argv[1], sys.argv[2], float(sys.argv[3]), int(sys.argv[4])
cv2.setNumThreads(threads)
img = cv2.imread(src, cv2.IMREAD_UNCHANGED)
best = 1e30
for _ in range(3):
    t = time.perf_counter()
    u16 = cv2.GaussianBlur(img, (0, 0), sigma, borderType=cv2.BORDER_REPLICATE)
    best = min(best, (time.perf_counter() - t) * 1000.0)
ref = cv2.GaussianBlur(img.astype(np.float32), (0, 0), sigma, borderType=cv2.BORDER_REPLICATE)
def psnr(a):
    d = (a.astype(np.float64) - ref.astype(np.float64)) / 65535.0
    return float(10.0 * np.log10(1.0 / max(np.mean(d * d), 1e-30)))
ours_img = cv2.imread(ours, cv2.IMREAD_UNCHANGED)
print(json.dumps({"ms": best, "psnr_opencv": psnr(u16), "psnr_ours": psnr(ours_img)}))
)";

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

    // ---- Radius sweeps ----
    const SSweep sweeps[] = {
        {"GaussSmooth",
         [&](int k) {
             auto p = BaseParams();
             p->p[0][0] = GaussSlider(4 * k);
             return DriverMs("MP_calcPixelGaussSmooth", p.get(), dst);
         }},
        {"HorBlur",
         [&](int k) {
             auto p = BaseParams();
             p->p[1][0] = 0.1f;
             p->p[1][2] = 0.1f + (8.0f * float(k) + 4.0f) / float(g_w);
             SetMaskOne(p.get(), 2);
             return DriverMs("MP_calcPixelHorBlur", p.get(), dst);
         }},
        {"VerBlur",
         [&](int k) {
             auto p = BaseParams();
             p->p[1][1] = 0.1f;
             p->p[1][3] = 0.1f + (8.0f * float(k) + 4.0f) / float(g_h);
             SetMaskOne(p.get(), 2);
             return DriverMs("MP_calcPixelVerBlur", p.get(), dst);
         }},
        {"Aura",
         [&](int k) {
             auto p = BaseParams();
             p->p[0][0] = GaussSlider(4 * k);
             p->p[1][0] = 0.5f;
             return DriverMs("MP_calcPixelGaussAura", p.get(), dst);
         }},
        {"LuminanceContrast",
         [&](int k) {
             auto p = BaseParams();
             // r = 2 trunc(max side (p + 0.001) / 8): at least 3k
             const int half = (3 * k + 1) / 2;
             p->p[0][0] = 0.5f;
             p->p[1][0] = (float(half) + 0.5f) / (float(std::max(g_w, g_h)) * 0.125f) - 0.001f;
             p->p[2][0] = 0.5f;
             SetMaskOne(p.get(), 3);
             return DriverMs("MP_calcPixelLuminanceContrast", p.get(), dst);
         }},
    };
    bool sweepGoal = true;
    std::printf("%-20s %12s %12s %12s %10s\n", "per-pass radius", "1 (ms)", "10 (ms)", "100 (ms)", "max/min");
    for (const SSweep& s : sweeps) {
        if (!benchimages::BenchCaseSelected(s.label))
            continue;
        // Rounds over the three radii, best of each: load on the machine hits all alike.
        double ms[3] = {1e30, 1e30, 1e30};
        const int radii[3] = {1, 10, 100};
        for (int round = 0; round < 3; ++round)
            for (int i = 0; i < 3; ++i)
                ms[i] = std::min(ms[i], s.run(radii[i]));
        const double spread = *std::max_element(ms, ms + 3) / *std::min_element(ms, ms + 3);
        sweepGoal = sweepGoal && spread <= 1.2;
        std::printf("%-20s %12.1f %12.1f %12.1f %10.2f\n", s.label, ms[0], ms[1], ms[2], spread);
    }

    // ---- Line and radial blurs by length ----
    std::printf("\n%-36s %10s\n", "line and radial blurs", "ms");
    for (int len : {4, 40, 400, 2000}) {
        if (!benchimages::BenchCaseSelected("LineBlurs"))
            break;
        auto p = BaseParams();
        p->p[0][0] = 0.8f;
        p->p[1][0] = 0.3f;
        p->p[1][1] = 0.5f;
        p->p[1][2] = 0.3f + 4.0f * float(len) / float(g_w);  // a quarter of the line is sampled
        p->p[1][3] = 0.5f;
        SetMaskOne(p.get(), 2);
        std::printf("DirBlur, %4d px segment %17s %10.1f\n", len, "", DriverMs("MP_calcPixelDirBlur", p.get(), dst, 1));
        std::printf("DirSharpen, %4d px segment %14s %10.1f\n", len, "",
                    DriverMs("MP_calcPixelDirSharpen", p.get(), dst, 1));
    }
    for (float length : {0.05f, 0.3f, 1.0f}) {
        if (!benchimages::BenchCaseSelected("LineBlurs"))
            break;
        auto p = BaseParams();
        p->p[0][0] = length;
        p->p[1][0] = 0.55f;
        std::printf("RadialBlur, %3d samples %17s %10.1f\n", int(length * 200.0f), "",
                    DriverMs("MP_calcPixelRadialBlur", p.get(), dst, 1));
    }

    // ---- Chromatic zoom and glow steps against the memcpy ----
    std::printf("\n%-36s %10s %10s\n", "against the memcpy", "ms", "x memcpy");
    bool copyGoal = true;
    auto report = [&](const char* label, double ms) {
        copyGoal = copyGoal && ms <= 3.0 * copyMs;
        std::printf("%-36s %10.1f %10.2f\n", label, ms, ms / copyMs);
    };
    if (benchimages::BenchCaseSelected("ChromaticZoom")) {
        auto p = BaseParams();
        p->p[0][0] = 0.6f;
        p->p[1][0] = 0.45f;
        p->p[2][0] = 0.7f;
        p->p[4][0] = p->p[4][1] = 0.5f;
        report("ChromaticZoom", DriverMs("MP_calcPixelChromaticZoom", p.get(), dst, 5));
        MP_InitThreadCount(1);
        std::printf("%-36s %10.1f (one thread)\n", "ChromaticZoom", DriverMs("MP_calcPixelChromaticZoom", p.get(), dst, 2));
        MP_InitThreadCount(threads);
    }
    if (benchimages::BenchCaseSelected("GlowSteps")) {
        auto p = BaseParams();
        Image effect = g_src;
        MP_OperatorLock lock;
        MP_FrameBeginJob(g_w, g_h, g_src.data(), dst.data(), p.get(), 5, 6);
        g_OperatorJob.effect = effect.data();
        g_OperatorJob.strength = 0.6f;
        g_OperatorJob.exponent = 1.3f;
        MP_RunTableTask(MP_FillPowerTable, p.get());
        report("aura glow band", BestMs([&] { MP_RunOperatorMultiPass(MP_GaussAuraPlainBand, p.get(), g_h, 4); }, 5));
        report("effect mix band", BestMs([&] { MP_RunOperatorMultiPass(MP_EffectMixBand, p.get(), g_h, 8); }, 5));
        g_OperatorJob.layeropa = 0.7f;
        report("effect blend band (70 %)",
               BestMs([&] { MP_RunOperatorMultiPass(MP_EffectBlendFullBand, p.get(), g_h, 8); }, 5));
    }

    // ---- Gaussian smoothing against vips and OpenCV ----
    if (!benchimages::BenchCaseSelected("GaussPeers")) {
        std::printf("\nGoal (each selected radius sweep within 1.2x): %s\n", sweepGoal ? "met" : "MISSED");
        std::printf("Goal (selected chromatic zoom and glow steps within 3x the memcpy): %s\n\n",
                    copyGoal ? "met" : "MISSED");
        return sweepGoal && copyGoal ? 0 : 1;
    }
    auto gauss = BaseParams();
    gauss->p[0][0] = 0.1f;
    const int r = MP_GaussSmoothRadius(g_w, g_h, 0.1f), k = r / 4;
    const double sigma = std::sqrt(4.0 * k * (k + 1) / 3.0);
    const double oursMs = DriverMs("MP_calcPixelGaussSmooth", gauss.get(), dst, 5);
    MP_InitThreadCount(1);
    const double oursOneMs = DriverMs("MP_calcPixelGaussSmooth", gauss.get(), dst, 2);
    MP_InitThreadCount(threads);
    const QString vips = QStandardPaths::findExecutable("vips");
    const QString python = QFileInfo::exists("/usr/bin/python3") ? QString("/usr/bin/python3") : QString();
    if (vips.isEmpty() || python.isEmpty()) {
        std::printf("\nvips or /usr/bin/python3 not found (apt-get install libvips-tools python3-opencv): "
                    "no peer, goals not judged\n");
        return 1;
    }
    const QString work = QDir::tempPath() + "/tarvo-bench-color-blur";
    QDir().mkpath(work);
    if (!benchimages::SaveRGB48(work + "/ours.tif", dst, g_w, g_h) ||
        RunProgram(vips, {"copy", input, work + "/source.v"}, threads) < 0.0)
        return 1;
    const QString s = QString::number(sigma, 'f', 4);
    const double vipsMs = BestProgramMs(vips, {"gaussblur", work + "/source.v", work + "/blur.v", s}, threads, 3);
    const double vipsCopyMs = BestProgramMs(vips, {"copy", work + "/source.v", work + "/copy.v"}, threads, 3);
    {
        QFile f(work + "/gauss.py");
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(kOpenCVScript);
    }
    QString out;
    if (vipsMs < 0.0 || vipsCopyMs < 0.0 ||
        RunProgram(python, {work + "/gauss.py", input, work + "/ours.tif", s, QString::number(threads)}, threads,
                   &out) < 0.0)
        return 1;
    const QJsonObject cv = QJsonDocument::fromJson(out.trimmed().section('\n', -1).toUtf8()).object();
    const double cvMs = cv.value("ms").toDouble(-1.0);
    const double vipsComputeMs = std::max(1.0, vipsMs - vipsCopyMs);
    // vips' own result against the float reference through its TIFF.
    RunProgram(vips, {"copy", work + "/blur.v", work + "/vips.tif"}, threads);
    Image vipsImg;
    int vw = 0, vh = 0;
    const bool vipsLoaded = benchimages::LoadRGB48(work + "/vips.tif", vipsImg, vw, vh) && vw == g_w && vh == g_h;
    std::printf("\nGaussian smoothing at the default: r = %d (4 passes of %d), sigma %.2f\n", r, k, sigma);
    std::printf("%-40s %10s %12s\n", "", "ms", "PSNR vs float");
    std::printf("%-40s %10.1f %12.2f\n", "GaussSmooth (in memory)", oursMs, cv.value("psnr_ours").toDouble(-1.0));
    std::printf("%-40s %10.1f\n", "GaussSmooth, one thread", oursOneMs);
    std::printf("%-40s %10.1f %12.2f\n", "OpenCV GaussianBlur 16-bit (in process)", cvMs,
                cv.value("psnr_opencv").toDouble(-1.0));
    std::printf("%-40s %10.1f\n", "vips gaussblur .v -> .v", vipsMs);
    std::printf("%-40s %10.1f\n", "vips copy .v -> .v", vipsCopyMs);
    std::printf("%-40s %10.1f %12s\n", "vips gaussblur compute (difference)", vipsComputeMs,
                vipsLoaded ? "(see below)" : "-");
    if (vipsLoaded) {
        // The float reference is OpenCV's; vips against ours for scale.
        std::printf("%-40s %10s %12.2f\n", "vips gaussblur vs GaussSmooth", "", benchimages::Psnr(vipsImg, dst));
    }
    const bool gaussGoal = cvMs > 0.0 && oursMs <= cvMs && oursMs <= vipsComputeMs;

    std::printf("\nGoal (each radius sweep within 1.2x): %s\n", sweepGoal ? "met" : "MISSED");
    std::printf("Goal (GaussSmooth at least as fast as vips gaussblur's compute and OpenCV): %s (%.2fx, %.2fx)\n",
                gaussGoal ? "met" : "MISSED", vipsComputeMs / oursMs, cvMs / oursMs);
    std::printf("Goal (chromatic zoom and glow steps within 3x the memcpy): %s\n\n", copyGoal ? "met" : "MISSED");

    benchmark::RegisterBenchmark("BM_Memcpy", benchimages::BM_Memcpy, &g_src)->UseManualTime()->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return sweepGoal && gaussGoal && copyGoal ? 0 : 1;
}
