// The 3 x 3 denoise operators (min-max, median, average, the chain's light
// averaging pass, gap fill) on the benchmark photograph with seeded synthetic
// noise of known sigma, in one run:
//  - speed: each driver at its defaults through the dispatcher on the 24 MP
//    photo (Gaussian noise, sigma 5 %) at 1, 2, 4 and 8 threads, beside a
//    single-threaded memcpy of the image and `vips rank 3 3 4` (its 3 x 3 median, vips'
//    own format in and out; a `vips copy` of the same files shows what of that
//    time is reading and writing);
//  - quality: a 2048 x 1536 crop with Gaussian noise per channel (sigma 2, 5
//    and 10 % of full scale), Poisson-Gaussian noise (gain and read noise
//    below) and 0.5 % salt and pepper; each catalogue operator at its default
//    and at its best first slider (swept in steps of 0.05 by PSNR), beside
//    OpenCV's fastNlMeansDenoisingColored (8-bit copy, h swept),
//    bilateralFilter (sigmas swept) and the vips median (rank 3 3 4) on the same
//    input; PSNR and SSIM against the clean crop (metrics.py fidelity).
// Further blocks below: the footprint denoise operators, the non-local means
// and the flatten family (flatten, detail recovery, hue smoothing, image glow).
// Goals at default parameters (the engine's thread count): median at least as
// fast as the vips median's compute share (its time minus the `vips copy`);
// min-max and average within 3x the memcpy. Quality is reported, not judged.
// Exits 1 when the data or a peer is missing or a goal is missed.
//
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py --width 6000 --height 4000
//       --only bracket --out /tmp/bench-data/tm24   (or TARVO_BENCH_DATA=<that folder>;
//       only source/reference.tif is read)
// Peers: apt-get install libvips-tools python3-opencv.
// TARVO_BENCH_ONLY=NearFlat runs only the near-flat goals of hue smoothing and image glow
// and their radius sweeps (goals not judged); TARVO_BENCH_THREADS=n runs them at n threads.
#include "bench/bench_images.h"
#include "bench/bench_tools.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using benchimages::Image;
using benchimages::LoadRGB48;
using benchimages::Psnr;
using benchimages::SaveRGB48;

struct SDriver
{
    const char* name;
    const char* label;
    int maskRow;  // mask-curve row, -1 without (the blend row follows it)
    float defaults[3];
};
const SDriver kDrivers[] = {{"MP_calcPixelDeNoiseMinMax", "MinMax", 1, {0.5f, 0, 0}},
                            {"MP_calcPixelDeNoiseMedian", "Median", 1, {0.5f, 0, 0}},
                            {"MP_calcPixelDeNoiseAverage", "Average", 1, {0.1f, 0, 0}},
                            {"MP_calcPixelSubDeNoiseAverage", "SubAverage", -1, {0.5f, 0.5f, 0}},
                            {"MP_calcPixelDeNoiseGapfill", "Gapfill", 3, {0.25f, 0.3f, 0.0f}}};
constexpr int kDriverCount = 5;
constexpr int kMinMax = 0, kMedian = 1, kAverage = 2, kSubAverage = 3, kGapfill = 4;

Image g_noisy;
int g_w = 0, g_h = 0;

// The catalogue's defaults, the first slider at `first` (< 0: its default).
std::unique_ptr<MP_Params> MakeParams(const SDriver& d, int w, int h, float first)
{
    auto p = std::make_unique<MP_Params>();
    MP_InitParams(p.get(), w, h, w, h);
    const int sliders = d.maskRow < 0 ? 2 : d.maskRow;
    for (int r = 0; r < sliders; ++r)
        p->p[r][0] = d.defaults[r];
    if (first >= 0.0f)
        p->p[0][0] = first;
    if (d.maskRow >= 0) {
        for (int i = 0; i < 6; ++i) {
            p->p[d.maskRow][2 * i] = 0.2f * float(i);
            p->p[d.maskRow][2 * i + 1] = 1.0f;
        }
        p->p[d.maskRow + 1][0] = 0.0f;
        p->p[d.maskRow + 1][1] = 100.0f;
    }
    return p;
}

// One run of a driver through the dispatcher, in milliseconds.
double TimeKernelMs(const char* name, MP_Params* p, const Image& src, Image& dst, int w, int h)
{
    QElapsedTimer t;
    t.start();
    const int rc = MP_ExecuteKernelCPU(name, w, h, const_cast<unsigned short*>(src.data()), dst.data(), 6, 6, p, -1,
                                       0.0f, 1.0f);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (rc != MP_SUCCESS)
        std::printf("%s returned %d\n", name, rc);
    return ms;
}

double RunMs(const SDriver& d, const Image& src, Image& dst, int w, int h, float first = -1.0f)
{
    return TimeKernelMs(d.name, MakeParams(d, w, h, first).get(), src, dst, w, h);
}

double BestRunMs(const SDriver& d, Image& dst, int runs)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, RunMs(d, g_noisy, dst, g_w, g_h));
    return best;
}

// ---- Synthetic noise (seeded) ----

enum ENoise
{
    eGAUSS2,
    eGAUSS5,
    eGAUSS10,
    ePOISSON,
    eSALTPEPPER
};
const char* const kNoiseNames[] = {"Gaussian sigma 2 %", "Gaussian sigma 5 %", "Gaussian sigma 10 %",
                                   "Poisson-Gaussian", "salt and pepper 0.5 %"};
const char* const kNoiseFiles[] = {"gauss2", "gauss5", "gauss10", "poisson", "saltpepper"};
// Poisson-Gaussian: full scale is kFullWell electrons, read noise kReadNoise electrons.
constexpr double kFullWell = 1000.0;
constexpr double kReadNoise = 5.0;

unsigned short Clip16(double v)
{
    return static_cast<unsigned short>(std::lround(std::clamp(v, 0.0, 65535.0)));
}

Image AddNoise(const Image& clean, ENoise kind, unsigned seed)
{
    std::mt19937_64 rng(seed);
    Image out(clean.size());
    if (kind == eSALTPEPPER) {
        std::uniform_real_distribution<double> u(0.0, 1.0);
        for (size_t i = 0; i < clean.size(); i += 3) {
            const double r = u(rng);
            for (int c = 0; c < 3; ++c)
                out[i + c] = r < 0.0025 ? 0 : (r < 0.005 ? 65535 : clean[i + c]);
        }
        return out;
    }
    std::normal_distribution<double> g(0.0, 1.0);
    if (kind == ePOISSON) {
        const double gain = 65535.0 / kFullWell;
        for (size_t i = 0; i < clean.size(); ++i) {
            std::poisson_distribution<int> photons(std::max(1e-9, double(clean[i]) / gain));
            out[i] = Clip16((double(photons(rng)) + kReadNoise * g(rng)) * gain);
        }
        return out;
    }
    const double sigma = 65535.0 * (kind == eGAUSS2 ? 0.02 : (kind == eGAUSS5 ? 0.05 : 0.10));
    for (size_t i = 0; i < clean.size(); ++i)
        out[i] = Clip16(double(clean[i]) + sigma * g(rng));
    return out;
}

Image Crop(const Image& src, int w, int x0, int y0, int cw, int ch)
{
    Image out(size_t(cw) * ch * 3);
    for (int y = 0; y < ch; ++y)
        std::copy_n(src.begin() + (size_t(y0 + y) * w + x0) * 3, size_t(cw) * 3, out.begin() + size_t(y) * cw * 3);
    return out;
}

// ---- Peers ----

// fastNlMeansDenoisingColored on an 8-bit copy (h swept) and bilateralFilter
// on float (sigmas swept), best of each by PSNR against the clean image,
// written as 16-bit TIFF; prints one JSON line with the choices and times.
const char* const kOpenCVScript = R"(
import sys, time, json, cv2, numpy as np
noisy_path, clean_path, nlm_out, bil_out = sys.argv[1:5]
noisy = cv2.imread(noisy_path, cv2.IMREAD_UNCHANGED)
clean = cv2.imread(clean_path, cv2.IMREAD_UNCHANGED).astype(np.float64)
def psnr(a):
    d = (a.astype(np.float64) - clean) / 65535.0
    return 10 * np.log10(1.0 / max(np.mean(d * d), 1e-30))
res = {}
n8 = np.clip(np.rint(noisy / 257.0), 0, 255).astype(np.uint8)
best = None
for h in (3, 6, 10, 15, 22, 30):
    t = time.time()
    out = cv2.fastNlMeansDenoisingColored(n8, None, h, h, 7, 21).astype(np.uint16) * 257
    ms = (time.time() - t) * 1000
    p = psnr(out)
    if best is None or p > best[0]:
        best = (p, h, ms, out)
cv2.imwrite(nlm_out, best[3]); res['nlm_h'] = best[1]; res['nlm_ms'] = best[2]
f = noisy.astype(np.float32)
best = None
for sc in (0.02, 0.05, 0.1, 0.2):
    for ss in (1.0, 2.0, 3.0):
        t = time.time()
        out = cv2.bilateralFilter(f, 0, sc * 65535.0, ss)
        ms = (time.time() - t) * 1000
        o16 = np.clip(np.rint(out), 0, 65535).astype(np.uint16)
        p = psnr(o16)
        if best is None or p > best[0]:
            best = (p, sc, ss, ms, o16)
cv2.imwrite(bil_out, best[4]); res['bil_color'] = best[1]; res['bil_space'] = best[2]; res['bil_ms'] = best[3]
print(json.dumps(res))
)";

void PrintScore(const std::string& label, const SFidelity& s, const std::string& note = {})
{
    std::printf("  %-44s %8.2f %8.4f  %s\n", label.c_str(), s.psnr, s.ssim, note.c_str());
}

void BM_Driver(benchmark::State& state)
{
    const SDriver& d = kDrivers[state.range(0)];
    Image dst(g_noisy.size());
    for (auto _ : state)
        state.SetIterationTime(RunMs(d, g_noisy, dst, g_w, g_h) / 1000.0);
    state.SetLabel(d.label);
    benchimages::CountNsPerSample(state, g_noisy.size());
}

}  // namespace

// Footprint denoise block (variance, iterative, colour clouds, colour, banding).
bool RunFootprintDenoiseBench(const Image& clean, int w, int h, const QString& python, const QString& work);
// The non-local-means block (defined at the end of this file): true when its goal is met.
bool RunNonLocalMeansBlock(const Image& clean, int w, int h, const QString& work, const QString& python);
// Flatten, detail recovery, hue smoothing and image glow: true when their goals are met.
bool RunFlattenFamilyBench(const Image& clean, int w, int h, const QString& python, const QString& work);
// Their near-flat goals (hue smoothing, image glow) and radius sweeps on the
// Gaussian 5 % crop: true when met.
bool RunNearFlatBench(const Image& clean, int w, int h);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString input;
    Image clean;
    if (!benchimages::StartPhotoBench(input, clean, g_w, g_h))
        return 1;
    const int threads = MP_GetThreadCount();
    std::printf("Image %d x %d (%.1f MP), %d threads by default\n\n", g_w, g_h, g_w * double(g_h) / 1e6, threads);
    g_noisy = AddNoise(clean, eGAUSS5, 1);
    // TARVO_BENCH_ONLY=NearFlat: the flatten family's near-flat goals and
    // hue and glow radius sweeps only, goals not judged.
    if (qEnvironmentVariable("TARVO_BENCH_ONLY") == "NearFlat") {
        // TARVO_BENCH_THREADS=n: the sweep at n threads (a loaded machine
        // distorts the default-thread ratios).
        if (const int n = qEnvironmentVariableIntValue("TARVO_BENCH_THREADS"); n > 0) {
            MP_InitThreadCount(n);
            std::printf("at %d threads\n", n);
        }
        RunNearFlatBench(clean, g_w, g_h);
        std::printf("\nTARVO_BENCH_ONLY=NearFlat: goals not judged\n");
        return 1;
    }

    // ---- Speed against the memcpy floor ----
    Image dst(g_noisy.size());
    const double copyMs = benchimages::MemcpyMs(g_noisy, dst, 5);
    std::printf("single-threaded memcpy: %.1f ms\n\n", copyMs);
    std::printf("%-12s %8s %10s %10s\n", "driver", "threads", "ms", "x memcpy");
    double atDefault[kDriverCount] = {};
    for (int d = 0; d < kDriverCount; ++d) {
        // Gap fill has no goal and takes seconds: one run each.
        const int runs = d == kGapfill ? 1 : 3;
        for (int t : {1, 2, 4, 8}) {
            MP_InitThreadCount(t);
            const double ms = BestRunMs(kDrivers[d], dst, runs);
            std::printf("%-12s %8d %10.1f %10.2f\n", kDrivers[d].label, t, ms, ms / copyMs);
        }
        MP_InitThreadCount(threads);
        atDefault[d] = BestRunMs(kDrivers[d], dst, d == kGapfill ? 1 : 5);
        std::printf("%-12s %8s %10.1f %10.2f\n", kDrivers[d].label, "default", atDefault[d], atDefault[d] / copyMs);
    }
    const bool memcpyGoal = atDefault[kMinMax] <= 3.0 * copyMs && atDefault[kAverage] <= 3.0 * copyMs;

    // ---- vips median ----
    const QString vips = QStandardPaths::findExecutable("vips");
    const QString python = QFile::exists("/usr/bin/python3") ? QString("/usr/bin/python3") : QString();
    if (vips.isEmpty() || python.isEmpty()) {
        std::printf("\nvips or /usr/bin/python3 not found (apt-get install libvips-tools python3-opencv): "
                    "no peer, goals not judged\n");
        return 1;
    }
    const QString work = QDir::tempPath() + "/tarvo-bench-denoise";
    QDir().mkpath(work);
    if (!SaveRGB48(work + "/noisy24.tif", g_noisy, g_w, g_h) ||
        RunProgram(vips, {"copy", work + "/noisy24.tif", work + "/noisy24.v"}, threads) < 0.0)
        return 1;
    // vips' median is its rank filter at the middle of nine.
    const double vipsMedianMs =
        BestProgramMs(vips, {"rank", work + "/noisy24.v", work + "/vips_median.v", "3", "3", "4"}, threads, 3);
    const double vipsCopyMs = BestProgramMs(vips, {"copy", work + "/noisy24.v", work + "/vips_copy.v"}, threads, 3);
    if (vipsMedianMs < 0.0 || vipsCopyMs < 0.0)
        return 1;
    const double vipsComputeMs = std::max(1.0, vipsMedianMs - vipsCopyMs);
    std::printf("\n%-40s %10s\n", "speed against vips (default threads)", "ms");
    std::printf("%-40s %10.1f\n", "vips rank 3 3 4 (median) .v -> .v", vipsMedianMs);
    std::printf("%-40s %10.1f\n", "vips copy .v -> .v (reading and writing)", vipsCopyMs);
    std::printf("%-40s %10.1f\n", "vips median compute (difference)", vipsComputeMs);
    std::printf("%-40s %10.1f\n", "Median (in memory)", atDefault[kMedian]);
    const bool medianGoal = atDefault[kMedian] <= vipsComputeMs;

    // ---- Quality on the crop ----
    const int cw = std::min(2048, g_w), ch = std::min(1536, g_h);
    const Image cleanCrop = Crop(clean, g_w, (g_w - cw) / 2, (g_h - ch) / 2, cw, ch);
    const QString truth = work + "/clean.tif";
    if (!SaveRGB48(truth, cleanCrop, cw, ch))
        return 1;
    {
        QFile f(work + "/peers.py");
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(kOpenCVScript);
    }
    std::printf("\nQuality on a %d x %d crop (PSNR dB, SSIM against the clean crop; Poisson-Gaussian: full scale "
                "%.0f e-, read noise %.0f e-)\n",
                cw, ch, kFullWell, kReadNoise);
    Image out(cleanCrop.size());
    for (int k = 0; k <= eSALTPEPPER; ++k) {
        const ENoise kind = static_cast<ENoise>(k);
        const Image noisy = AddNoise(cleanCrop, kind, 100 + unsigned(k));
        const QString base = work + "/" + kNoiseFiles[k];
        const QString noisyPath = base + "_noisy.tif";
        if (!SaveRGB48(noisyPath, noisy, cw, ch))
            return 1;
        std::printf("\n%s\n  %-44s %8s %8s\n", kNoiseNames[k], "", "PSNR", "SSIM");
        PrintScore("noisy input", Fidelity(python, noisyPath, truth));
        for (int d = 0; d < kDriverCount; ++d) {
            if (d == kSubAverage)
                continue;  // the chain's pass, no slider of its own
            float best = 0.0f;
            double bestPsnr = -1.0;
            for (int i = 0; i <= 20; ++i) {
                const float s = 0.05f * float(i);
                RunMs(kDrivers[d], noisy, out, cw, ch, s);
                const double p = Psnr(out, cleanCrop);
                if (p > bestPsnr) {
                    bestPsnr = p;
                    best = s;
                }
            }
            const double ms = RunMs(kDrivers[d], noisy, out, cw, ch);
            SaveRGB48(base + "_default.tif", out, cw, ch);
            PrintScore(std::string(kDrivers[d].label) + ", default", Fidelity(python, base + "_default.tif", truth),
                       std::to_string(int(ms)) + " ms");
            RunMs(kDrivers[d], noisy, out, cw, ch, best);
            SaveRGB48(base + "_best.tif", out, cw, ch);
            char label[64];
            std::snprintf(label, sizeof label, "%s, best first slider %.2f", kDrivers[d].label, best);
            PrintScore(label, Fidelity(python, base + "_best.tif", truth));
        }
        const double vm = RunProgram(vips, {"rank", noisyPath, base + "_vips.tif", "3", "3", "4"}, threads);
        if (vm < 0.0)
            return 1;
        PrintScore("vips median (rank 3 3 4)", Fidelity(python, base + "_vips.tif", truth),
                   std::to_string(int(vm)) + " ms");
        QString json;
        if (RunProgram(python, {work + "/peers.py", noisyPath, truth, base + "_nlm.tif", base + "_bil.tif"}, threads,
                       &json) < 0.0)
            return 1;
        const QJsonObject o = QJsonDocument::fromJson(json.trimmed().section('\n', -1).toUtf8()).object();
        char label[96];
        std::snprintf(label, sizeof label, "OpenCV fastNlMeans (8-bit), best h %d", o.value("nlm_h").toInt());
        PrintScore(label, Fidelity(python, base + "_nlm.tif", truth),
                   std::to_string(int(o.value("nlm_ms").toDouble())) + " ms");
        std::snprintf(label, sizeof label, "OpenCV bilateral, best %.2f / %.0f px", o.value("bil_color").toDouble(),
                      o.value("bil_space").toDouble());
        PrintScore(label, Fidelity(python, base + "_bil.tif", truth),
                   std::to_string(int(o.value("bil_ms").toDouble())) + " ms");
    }

    std::printf("\nGoal (MinMax and Average within 3x the memcpy): %s (%.2fx, %.2fx)\n", memcpyGoal ? "met" : "MISSED",
                atDefault[kMinMax] / copyMs, atDefault[kAverage] / copyMs);
    std::printf("Goal (Median at least as fast as vips median's compute): %s (%.2fx)\n\n",
                medianGoal ? "met" : "MISSED", vipsComputeMs / atDefault[kMedian]);

    const bool footprintGoals = RunFootprintDenoiseBench(clean, g_w, g_h, python, work);
    const bool nlmGoal = RunNonLocalMeansBlock(clean, g_w, g_h, work, python);
    const bool flattenGoals = RunFlattenFamilyBench(clean, g_w, g_h, python, work);

    for (int d = 0; d < kDriverCount; ++d)
        benchmark::RegisterBenchmark("BM_Driver", BM_Driver)->Arg(d)->UseManualTime()->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Memcpy", benchimages::BM_Memcpy, &g_noisy)->UseManualTime()->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return memcpyGoal && medianGoal && footprintGoals && nlmGoal && flattenGoals ? 0 : 1;
}

// ---- Footprint denoise: variance, iterative, colour clouds, colour, banding ----
// On a 1024 x 768 crop: variance and iterative on Gaussian (5 %) and
// Poisson-Gaussian noise, colour clouds and colour denoise on per-channel
// noise blurred at sigma 8 px (colour blotches), banding on a smooth 16-bit
// gradient quantised to 8 bits. Each driver at its catalogue defaults and at
// its best of a small grid of settings, with the runner's footprint and step,
// beside OpenCV's bilateralFilter and fastNlMeansDenoisingColored (the peers
// script above). Goals at default parameters: each driver at least as fast as
// bilateralFilter over the same spatial extent (judged where that extent is
// at most 101 px; beyond it the peer takes minutes), colour clouds and banding
// within 1.5x their own time at a tenth of the radius. Worst cases (variance
// h 50, banding r 500) are timed and reported.

#include "engine/operators/denoise/mp_denoise.h"
#include "engine/operators/frame/mp_frame.h"
#include "engine/runtime/mp_operator_shared.h"
#include "pipeline/mp_kernel_traits.h"

#include <cstring>
#include <map>

namespace {

struct SFootprintDriver
{
    const char* name;
    const char* label;
    int sliders;
    float defaults[3];
    bool tenthGoal = false;         // judged within 1.5x its time at a tenth of the radius
    const float* target = nullptr;  // target colour into p[2][2..4] (hue smoothing)
};
const SFootprintDriver kVarianceDrv{"MP_calcPixelDeNoiseVariance", "Variance", 2, {0.2f, 0.25f, 0}};
const SFootprintDriver kIterativeDrv{"MP_calcPixelDeNoiseIterative", "Iterative", 3, {0.2f, 0.334f, 0.25f}};
const SFootprintDriver kCloudsDrv{"MP_calcPixelColorClouds", "ColorClouds", 2, {0.5f, 0.5f, 0}, true};
const SFootprintDriver kColorDrv{"MP_calcPixelDeNoiseColor", "Color", 2, {1.0f, 1.0f, 0}};
const SFootprintDriver kBandingDrv{"MP_calcPixelDeNoiseBanding", "Banding", 2, {1.0f, 0.5f, 0}, true};

// The operator runner's record: defaults with the given sliders, the step
// multiplier and the footprint of the operator's radius.
std::unique_ptr<MP_Params> FootprintParams(const SFootprintDriver& d, int w, int h, const float* sliders)
{
    auto p = std::make_unique<MP_Params>();
    MP_InitParams(p.get(), w, h, w, h);
    for (int r = 0; r < d.sliders; ++r)
        p->p[r][0] = sliders ? sliders[r] : d.defaults[r];
    const int mask = d.sliders;
    for (int i = 0; i < 6; ++i) {
        p->p[mask][2 * i] = 0.2f * float(i);
        p->p[mask][2 * i + 1] = 1.0f;
    }
    p->p[mask + 1][1] = 100.0f;
    if (d.target)
        std::copy_n(d.target, 3, &p->p[2][2]);
    p->unit_kernel_multiplier = MP_GetUnitKernelMultiplier();
    p->cpu_loopstep_mulitplier = MP_GetKernelLoopstepFactor(d.name) * MP_GetSampleRate() * 17.5f;
    MP_calcKernelWidths(std::max(1, int(float(MP_GetKernelRadius(d.name, p.get())) * p->unit_kernel_multiplier)),
                        p.get());
    return p;
}

// A driver that reads a kept input (detail recovery) gets it as src and
// starts from a copy of `working` in dst (the chain's working image).
double RunFootprintMs(const SFootprintDriver& d, const Image& src, Image& dst, int w, int h,
                      const float* sliders = nullptr, const Image* working = nullptr)
{
    if (working)
        dst = *working;
    return TimeKernelMs(d.name, FootprintParams(d, w, h, sliders).get(), src, dst, w, h);
}

double BestFootprintMs(const SFootprintDriver& d, const Image& src, int w, int h, const float* sliders, int runs,
                       const Image* working = nullptr)
{
    Image dst(src.size());
    return benchimages::BestMs(runs, [&] { return RunFootprintMs(d, src, dst, w, h, sliders, working); });
}

int RunnerRadius(const SFootprintDriver& d, int w, int h, const float* sliders)
{
    return MP_GetKernelRadius(d.name, FootprintParams(d, w, h, sliders).get());
}

// Per-channel Gaussian noise blurred at sigma 8 px, scaled to sigma 4 % of full scale.
Image ColourBlotches(const Image& clean, int w, int h, unsigned seed)
{
    std::mt19937_64 rng(seed);
    std::normal_distribution<double> g(0.0, 1.0);
    std::vector<double> field(clean.size()), tmp(clean.size());
    for (double& v : field)
        v = g(rng);
    const int r = 24;
    std::vector<double> k(2 * r + 1);
    for (int i = -r; i <= r; ++i)
        k[size_t(i + r)] = std::exp(-double(i * i) / (2.0 * 64.0));
    auto pass = [&](const std::vector<double>& in, std::vector<double>& out, bool rows) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c) {
                    double s = 0.0, ws = 0.0;
                    for (int i = -r; i <= r; ++i) {
                        const int xx = rows ? x + i : x, yy = rows ? y : y + i;
                        if (xx < 0 || xx >= w || yy < 0 || yy >= h)
                            continue;
                        s += k[size_t(i + r)] * in[(size_t(yy) * w + xx) * 3 + c];
                        ws += k[size_t(i + r)];
                    }
                    out[(size_t(y) * w + x) * 3 + c] = s / ws;
                }
    };
    pass(field, tmp, true);
    pass(tmp, field, false);
    double sq = 0.0;
    for (double v : field)
        sq += v * v;
    const double scale = 0.04 * 65535.0 / std::sqrt(sq / double(field.size()));
    Image out(clean.size());
    for (size_t i = 0; i < clean.size(); ++i)
        out[i] = Clip16(double(clean[i]) + field[i] * scale);
    return out;
}

// A smooth 16-bit gradient and its 8-bit quantisation.
void Gradient(int w, int h, Image& smooth, Image& quantised)
{
    smooth.assign(size_t(w) * h * 3, 0);
    quantised.assign(smooth.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double u = double(x) / w, v = double(y) / h;
            const double c[3] = {9000.0 + 30000.0 * u + 6000.0 * std::sin(3.1 * v), 14000.0 + 20000.0 * v,
                                 30000.0 - 12000.0 * u + 4000.0 * std::cos(2.3 * u + v)};
            for (int k = 0; k < 3; ++k) {
                const size_t i = (size_t(y) * w + x) * 3 + k;
                smooth[i] = Clip16(c[k]);
                quantised[i] = Clip16(std::round(c[k] / 257.0) * 257.0);
            }
        }
}

const char* const kBilateralTimeScript = R"(
import sys, time, cv2, numpy as np
img = cv2.imread(sys.argv[1], cv2.IMREAD_UNCHANGED).astype(np.float32)
d = int(sys.argv[2])
best = 1e30
for _ in range(int(sys.argv[3])):
    t = time.time()
    cv2.bilateralFilter(img, d, 0.1 * 65535.0, d / 2.0)
    best = min(best, (time.time() - t) * 1000)
print(best)
)";

// Best of the grid by PSNR against truth; returns the sliders.
std::vector<float> BestSliders(const SFootprintDriver& d, const Image& noisy, const Image& truth, int w, int h,
                               const std::vector<std::vector<float>>& grid, const Image* working)
{
    Image out(noisy.size());
    double best = -1.0;
    std::vector<float> chosen = grid.front();
    for (const std::vector<float>& s : grid) {
        RunFootprintMs(d, noisy, out, w, h, s.data(), working);
        const double q = Psnr(out, truth);
        if (q > best) {
            best = q;
            chosen = s;
        }
    }
    return chosen;
}

std::vector<std::vector<float>> Grid(const std::vector<float>& a, const std::vector<float>& b, float third = 0.0f)
{
    std::vector<std::vector<float>> g;
    for (float x : a)
        for (float y : b)
            g.push_back({x, y, third});
    return g;
}

// One quality-and-speed case of the footprint blocks: a driver on a noisy
// crop (the driver's source), scored against its truth, with a grid of
// settings for the best. A driver reading a kept input starts from working.
struct SFootprintCase
{
    const SFootprintDriver* d;
    const char* input;
    Image noisy;
    const Image* truth;
    QString truthPath;
    std::vector<std::vector<float>> grid;
    const Image* working = nullptr;
};

// Where the footprint blocks run: crop size, folders, the peers' scripts
// (written once) and the bilateralFilter times by extent (one peer run per
// extent: beyond 65 px a call takes tens of seconds).
struct SFootprintBench
{
    SFootprintBench(int width, int height, const QString& py, const QString& folder)
        : w(width), h(height), python(py), work(folder)
    {
    }
    int w, h;
    QString python, work;
    int threads = MP_GetThreadCount();
    const char* lastInput = "";
    std::map<int, double> bilateralMs;

    bool WriteScripts() const
    {
        QFile f(work + "/bilateral_time.py");
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(kBilateralTimeScript);
        return true;
    }

    // Best of a few runs of bilateralFilter over extent d (sigma space d / 2), -1 when it fails.
    double BilateralMs(const QString& input, int d)
    {
        const auto known = bilateralMs.find(d);
        if (known != bilateralMs.end())
            return known->second;
        QString text;
        const QString runs = d <= 65 ? "3" : "1";
        const double run =
            RunProgram(python, {work + "/bilateral_time.py", input, QString::number(d), runs}, threads, &text);
        return bilateralMs[d] = run < 0.0 ? -1.0 : text.trimmed().section('\n', -1).toDouble();
    }
};

// A radius slider at a tenth of the default (other sliders at theirs).
std::vector<float> TenthRadius(const SFootprintDriver& d)
{
    return {d.defaults[0] / 10.0f, d.defaults[1], d.defaults[2]};
}

// Runs of each time the near-flat goal compares (the fastest counts): the
// times are around 10 ms on the crop, where a best of 3 still swings by 20 %.
constexpr int kNearFlatRuns = 11;

// The near-flat goal: time at the default radius within 1.5x the time at a tenth of it.
bool TenthRadiusGoal(const SFootprintDriver& d, const Image& in, int w, int h, double ms, const Image* working = nullptr)
{
    const std::vector<float> tenth = TenthRadius(d);
    const double small = BestFootprintMs(d, in, w, h, tenth.data(), kNearFlatRuns, working);
    const bool met = ms <= 1.5 * small;
    std::printf("  goal: %s radius %d %.1f ms within 1.5x radius %d %.1f ms: %s (%.2fx)\n", d.label,
                RunnerRadius(d, w, h, nullptr), ms, RunnerRadius(d, w, h, tenth.data()), small, met ? "met" : "MISSED",
                ms / small);
    return met;
}

// Scores one case (its input's peers first when the input changes) and
// judges its speed goals at defaults: at least as fast as bilateralFilter
// over the same extent (where that extent is at most 101 px) and, for the
// drivers marked so, the near-flat goal. False when a goal misses or a file
// cannot be written.
bool ScoreFootprintCase(SFootprintBench& b, const SFootprintCase& c)
{
    const int cw = b.w, ch = b.h;
    const QString base = b.work + "/fp_" + c.d->label;
    const QString noisyPath = base + "_noisy.tif";
    if (!SaveRGB48(noisyPath, c.noisy, cw, ch))
        return false;
    if (std::strcmp(b.lastInput, c.input) != 0) {
        b.lastInput = c.input;
        std::printf("\n%s\n  %-44s %8s %8s\n", c.input, "", "PSNR", "SSIM");
        PrintScore("input", Fidelity(b.python, noisyPath, c.truthPath));
        QString json;
        if (RunProgram(b.python, {b.work + "/peers.py", noisyPath, c.truthPath, base + "_nlm.tif", base + "_bil.tif"},
                       b.threads, &json) < 0.0)
            return false;
        const QJsonObject o = QJsonDocument::fromJson(json.trimmed().section('\n', -1).toUtf8()).object();
        char label[96];
        std::snprintf(label, sizeof label, "OpenCV fastNlMeans (8-bit), best h %d", o.value("nlm_h").toInt());
        PrintScore(label, Fidelity(b.python, base + "_nlm.tif", c.truthPath),
                   std::to_string(int(o.value("nlm_ms").toDouble())) + " ms");
        std::snprintf(label, sizeof label, "OpenCV bilateral, best %.2f / %.0f px", o.value("bil_color").toDouble(),
                      o.value("bil_space").toDouble());
        PrintScore(label, Fidelity(b.python, base + "_bil.tif", c.truthPath),
                   std::to_string(int(o.value("bil_ms").toDouble())) + " ms");
    }
    Image out(c.noisy.size());
    const double ms = BestFootprintMs(*c.d, c.noisy, cw, ch, nullptr, 3, c.working);
    RunFootprintMs(*c.d, c.noisy, out, cw, ch, nullptr, c.working);
    SaveRGB48(base + "_default.tif", out, cw, ch);
    char label[96];
    const int radius = RunnerRadius(*c.d, cw, ch, nullptr);
    std::snprintf(label, sizeof label, "%s, default (radius %d)", c.d->label, radius);
    PrintScore(label, Fidelity(b.python, base + "_default.tif", c.truthPath), std::to_string(int(ms)) + " ms");
    const std::vector<float> best = BestSliders(*c.d, c.noisy, *c.truth, cw, ch, c.grid, c.working);
    RunFootprintMs(*c.d, c.noisy, out, cw, ch, best.data(), c.working);
    SaveRGB48(base + "_best.tif", out, cw, ch);
    std::snprintf(label, sizeof label, "%s, best %.3g / %.3g / %.3g", c.d->label, best[0], best[1], best[2]);
    PrintScore(label, Fidelity(b.python, base + "_best.tif", c.truthPath));

    // Speed goals at default parameters.
    bool goals = true;
    const int extent = 2 * radius + 1;
    if (extent <= 101) {
        const double bilMs = b.BilateralMs(noisyPath, extent);
        const bool met = bilMs >= 0.0 && ms <= bilMs;
        goals = met;
        std::printf("  goal: %s %.1f ms, bilateralFilter d %d %.1f ms: %s\n", c.d->label, ms, extent, bilMs,
                    met ? "met" : "MISSED");
    }
    if (c.d->tenthGoal)
        goals = TenthRadiusGoal(*c.d, c.noisy, cw, ch, ms, c.working) && goals;
    return goals;
}

}  // namespace

bool RunFootprintDenoiseBench(const Image& clean, int w, int h, const QString& python, const QString& work)
{
    const int cw = std::min(1024, w), ch = std::min(768, h);
    const Image crop = Crop(clean, w, (w - cw) / 2, (h - ch) / 2, cw, ch);
    SFootprintBench bench(cw, ch, python, work);
    std::printf("\nFootprint denoise on a %d x %d crop (%d threads; PSNR dB, SSIM against the clean input)\n", cw, ch,
                bench.threads);
    const QString truthCrop = work + "/fp_clean.tif";
    if (!bench.WriteScripts() || !SaveRGB48(truthCrop, crop, cw, ch))
        return false;
    Image gradient, banded;
    Gradient(cw, ch, gradient, banded);
    const QString truthGradient = work + "/fp_gradient.tif";
    if (!SaveRGB48(truthGradient, gradient, cw, ch))
        return false;

    std::vector<SFootprintCase> cases;
    const Image gauss = AddNoise(crop, eGAUSS5, 201), poisson = AddNoise(crop, ePOISSON, 202);
    const Image blotches = ColourBlotches(crop, cw, ch, 203);
    const auto varGrid = Grid({0.04f, 0.1f, 0.2f}, {0.1f, 0.25f, 0.5f, 1.0f});
    std::vector<std::vector<float>> itGrid;
    for (float n : {0.0f, 0.334f, 1.0f})
        for (float s : {0.25f, 0.5f, 1.0f})
            itGrid.push_back({0.1f, n, s});
    for (const Image* in : {&gauss, &poisson}) {
        const char* label = in == &gauss ? "Gaussian sigma 5 %" : "Poisson-Gaussian";
        cases.push_back({&kVarianceDrv, label, *in, &crop, truthCrop, varGrid});
        cases.push_back({&kIterativeDrv, label, *in, &crop, truthCrop, itGrid});
    }
    cases.push_back({&kCloudsDrv, "colour blotches", blotches, &crop, truthCrop,
                     Grid({0.05f, 0.1f, 0.5f}, {0.25f, 0.5f, 0.75f, 1.0f})});
    cases.push_back({&kColorDrv, "colour blotches", blotches, &crop, truthCrop, Grid({0.25f, 0.5f, 1.0f}, {0.5f, 1.0f})});
    cases.push_back({&kBandingDrv, "8-bit banded gradient", banded, &gradient, truthGradient,
                     Grid({0.1f, 0.5f, 1.0f}, {0.25f, 0.5f, 1.0f})});

    bool goals = true;
    for (const SFootprintCase& c : cases)
        goals = ScoreFootprintCase(bench, c) && goals;

    std::printf("\nWorst cases (%d threads)\n", bench.threads);
    const float varWorst[3] = {1.0f, 0.25f, 0.0f}, bandWorst[3] = {1.0f, 0.5f, 0.0f};
    std::printf("  Variance h %d: %.1f ms\n", RunnerRadius(kVarianceDrv, cw, ch, varWorst),
                BestFootprintMs(kVarianceDrv, gauss, cw, ch, varWorst, 1));
    std::printf("  Banding r %d: %.1f ms\n", RunnerRadius(kBandingDrv, cw, ch, bandWorst),
                BestFootprintMs(kBandingDrv, banded, cw, ch, bandWorst, 1));
    std::printf("Footprint denoise goals: %s\n", goals ? "met" : "MISSED");
    return goals;
}

// ---- HD, UHD and U2HD non-local means: chroma and luminance denoise --------------------
// Speed: the HD luminance and chroma denoise at their defaults on the 24 MP
// photo (Gaussian 5 %) at 1, 2, 4, 8 and the default threads, and the worst
// case (U2HD, quality 1) on a 384 x 384 crop, beside OpenCV's
// fastNlMeansDenoisingColored at its defaults (h 3, 7, 21) on the 24 MP photo
// (8-bit copy, its own threads). Quality on a 512 x 384 crop with Gaussian
// 5 % and Poisson-Gaussian noise: each operator at its defaults and at its
// best strength (0.2 .. 1 in steps of 0.2, quality 0 and 0.5; U2HD 0 and
// 0.25), PSNR and SSIM,
// beside fastNlMeansDenoisingColored (h swept) and, for the luminance
// operators on a grey copy, fastNlMeansDenoising on 16-bit grey (NORM_L1, h
// swept). Goal: the HD luminance and chroma denoise at defaults at least as
// fast as fastNlMeansDenoisingColored at its defaults.

namespace {

struct SNlmOp
{
    const char* name;
    const char* label;
    float strength;
    float quality;
    bool luminance;
};
const SNlmOp kNlmOps[] = {{"MP_calcPixelDeNoiseLumHD", "LumHD", 0.3f, 0.223f, true},
                          {"MP_calcPixelDeNoiseLumUHD", "LumUHD", 0.3f, 0.5f, true},
                          {"MP_calcPixelDeNoiseLumU2HD", "LumU2HD", 0.3f, 0.195f, true},
                          {"MP_calcPixelDeNoiseHD", "ChromaHD", 0.3f, 0.223f, false},
                          {"MP_calcPixelDeNoiseUHD", "ChromaUHD", 0.3f, 0.5f, false},
                          {"MP_calcPixelDeNoiseU2HD", "ChromaU2HD", 0.3f, 0.195f, false}};

double RunNlm(const SNlmOp& op, const Image& src, Image& dst, int w, int h, float strength, float quality)
{
    auto p = std::make_unique<MP_Params>();
    MP_InitParams(p.get(), w, h, w, h);
    p->p[0][0] = strength;
    p->p[1][0] = quality;
    for (int i = 0; i < 6; ++i) {
        p->p[2][2 * i] = 0.2f * float(i);
        p->p[2][2 * i + 1] = 1.0f;
    }
    p->p[3][0] = 0.0f;
    p->p[3][1] = 100.0f;
    QElapsedTimer t;
    t.start();
    const int rc = MP_ExecuteKernelCPU(op.name, w, h, const_cast<unsigned short*>(src.data()), dst.data(), 6, 6,
                                       p.get(), -1, 0.0f, 1.0f);
    if (rc != MP_SUCCESS)
        std::printf("%s returned %d\n", op.name, rc);
    return double(t.nsecsElapsed()) / 1e6;
}

// R = G = B = channel 1 of the image.
Image GreyCopy(const Image& img)
{
    Image out(img.size());
    for (size_t i = 0; i < img.size(); i += 3)
        out[i] = out[i + 1] = out[i + 2] = img[i + 1];
    return out;
}

const char* const kNlmPeerScript = R"(
import sys, time, json, cv2, numpy as np
mode = sys.argv[1]
if mode == 'speed':
    n8 = np.clip(np.rint(cv2.imread(sys.argv[2], cv2.IMREAD_UNCHANGED) / 257.0), 0, 255).astype(np.uint8)
    best = 1e30
    for i in range(2):
        t = time.time(); cv2.fastNlMeansDenoisingColored(n8, None, 3, 3, 7, 21); best = min(best, (time.time() - t) * 1000)
    print(json.dumps({'ms': best}))
    sys.exit(0)
noisy_path, clean_path, out_path = sys.argv[2:5]
noisy = cv2.imread(noisy_path, cv2.IMREAD_UNCHANGED)
clean = cv2.imread(clean_path, cv2.IMREAD_UNCHANGED).astype(np.float64)
def psnr(a):
    d = (a.astype(np.float64) - clean) / 65535.0
    return 10 * np.log10(1.0 / max(np.mean(d * d), 1e-30))
best = None
if mode == 'colour':
    n8 = np.clip(np.rint(noisy / 257.0), 0, 255).astype(np.uint8)
    for h in (3, 6, 10, 15, 22, 30):
        t = time.time(); out = cv2.fastNlMeansDenoisingColored(n8, None, h, h, 7, 21).astype(np.uint16) * 257
        ms = (time.time() - t) * 1000; p = psnr(out)
        if best is None or p > best[0]: best = (p, h, ms, out)
    cv2.imwrite(out_path, best[3])
else:
    g = noisy[:, :, 1].copy()
    for h in (500, 1000, 2000, 3000, 4500, 6500, 9000):
        t = time.time(); o = cv2.fastNlMeansDenoising(g, h=[float(h)], templateWindowSize=7, searchWindowSize=21, normType=cv2.NORM_L1)
        ms = (time.time() - t) * 1000; out = cv2.merge([o, o, o]); p = psnr(out)
        if best is None or p > best[0]: best = (p, h, ms, out)
    cv2.imwrite(out_path, best[3])
print(json.dumps({'h': best[1], 'ms': best[2]}))
)";

QJsonObject PeerJson(const QString& python, const QStringList& args, int threads)
{
    QString json;
    if (RunProgram(python, args, threads, &json) < 0.0)
        return {};
    return QJsonDocument::fromJson(json.trimmed().section('\n', -1).toUtf8()).object();
}

}  // namespace

bool RunNonLocalMeansBlock(const Image& clean, int w, int h, const QString& work, const QString& python)
{
    const int threads = MP_GetThreadCount();
    {
        QFile f(work + "/nlm_peers.py");
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(kNlmPeerScript);
    }
    std::printf("\n==== Non-local means: HD, UHD and U2HD chroma and luminance denoise ====\n");
    // ---- Speed ----
    const Image noisy = AddNoise(clean, eGAUSS5, 1);
    Image out(noisy.size());
    std::printf("%-28s %8s %10s\n", "operator (24 MP, defaults)", "threads", "ms");
    double atDefault[2] = {};
    const SNlmOp* hd[2] = {&kNlmOps[0], &kNlmOps[3]};
    for (int k = 0; k < 2; ++k) {
        for (int t : {1, 2, 4, 8, 0}) {
            MP_InitThreadCount(t > 0 ? t : threads);
            double ms = 1e30;
            for (int r = 0; r < (t == 0 ? 3 : 1); ++r)
                ms = std::min(ms, RunNlm(*hd[k], noisy, out, w, h, hd[k]->strength, hd[k]->quality));
            if (t == 0)
                atDefault[k] = ms;
            std::printf("%-28s %8s %10.1f\n", hd[k]->label, t > 0 ? std::to_string(t).c_str() : "default", ms);
        }
    }
    MP_InitThreadCount(threads);
    const int sw = std::min(384, w), sh = std::min(384, h);
    const Image small = Crop(noisy, w, (w - sw) / 2, (h - sh) / 2, sw, sh);
    Image smallOut(small.size());
    std::printf("%-28s %8s %10s\n", "worst case (384 x 384)", "threads", "ms");
    for (const SNlmOp* op : {&kNlmOps[2], &kNlmOps[5]})
        for (int t : {1, 2, 4, 8}) {
            MP_InitThreadCount(t);
            std::printf("%-28s %8d %10.1f\n", (std::string(op->label) + ", quality 1").c_str(), t,
                        RunNlm(*op, small, smallOut, sw, sh, op->strength, 1.0f));
        }
    MP_InitThreadCount(threads);
    if (!SaveRGB48(work + "/nlm_noisy24.tif", noisy, w, h))
        return false;
    const double cvMs = PeerJson(python, {work + "/nlm_peers.py", "speed", work + "/nlm_noisy24.tif"}, threads)
                            .value("ms")
                            .toDouble(-1.0);
    std::printf("%-28s %8s %10.1f\n", "OpenCV fastNlMeansColored", "own", cvMs);

    // ---- Quality ----
    const int cw = std::min(512, w), ch = std::min(384, h);
    const Image cleanCrop = Crop(clean, w, (w - cw) / 2, (h - ch) / 2, cw, ch);
    const Image cleanGrey = GreyCopy(cleanCrop);
    const QString truth = work + "/nlm_clean.tif", truthGrey = work + "/nlm_clean_grey.tif";
    if (!SaveRGB48(truth, cleanCrop, cw, ch) || !SaveRGB48(truthGrey, cleanGrey, cw, ch))
        return false;
    Image result(cleanCrop.size());
    for (ENoise kind : {eGAUSS5, ePOISSON}) {
        const Image noisyCrop = AddNoise(cleanCrop, kind, 200 + unsigned(kind));
        const Image noisyGrey = GreyCopy(noisyCrop);
        const QString base = work + "/nlm_" + kNoiseFiles[kind];
        if (!SaveRGB48(base + "_noisy.tif", noisyCrop, cw, ch) || !SaveRGB48(base + "_noisy_grey.tif", noisyGrey, cw, ch))
            return false;
        std::printf("\n%s, %d x %d crop (colour operators on the colour crop, luminance operators on its grey copy)\n"
                    "  %-52s %8s %8s\n",
                    kNoiseNames[kind], cw, ch, "", "PSNR", "SSIM");
        PrintScore("noisy input (colour)", Fidelity(python, base + "_noisy.tif", truth));
        PrintScore("noisy input (grey)", Fidelity(python, base + "_noisy_grey.tif", truthGrey));
        for (const SNlmOp& op : kNlmOps) {
            const Image& in = op.luminance ? noisyGrey : noisyCrop;
            const Image& ref = op.luminance ? cleanGrey : cleanCrop;
            const QString& t = op.luminance ? truthGrey : truth;
            const double ms = RunNlm(op, in, result, cw, ch, op.strength, op.quality);
            SaveRGB48(base + "_" + op.label + "_default.tif", result, cw, ch);
            PrintScore(std::string(op.label) + ", default", Fidelity(python, base + "_" + op.label + "_default.tif", t),
                       std::to_string(int(ms)) + " ms");
            // The defaults stand in the sweep too.
            float bestS = op.strength, bestQ = op.quality;
            double bestPsnr = Psnr(result, ref);
            // Larger windows cost minutes a sweep: quality 0 and 0.5 (U2HD 0.25).
            const bool u2hd = std::string(op.label).find("U2HD") != std::string::npos;
            for (float q : {0.0f, u2hd ? 0.25f : 0.5f})
                for (int i = 1; i <= 5; ++i) {
                    RunNlm(op, in, result, cw, ch, 0.2f * float(i), q);
                    const double p = Psnr(result, ref);
                    if (p > bestPsnr) {
                        bestPsnr = p;
                        bestS = 0.2f * float(i);
                        bestQ = q;
                    }
                }
            RunNlm(op, in, result, cw, ch, bestS, bestQ);
            SaveRGB48(base + "_" + op.label + "_best.tif", result, cw, ch);
            char label[80];
            std::snprintf(label, sizeof label, "%s, best strength %.1f quality %.1f", op.label, bestS, bestQ);
            PrintScore(label, Fidelity(python, base + "_" + op.label + "_best.tif", t));
        }
        const QJsonObject colour =
            PeerJson(python, {work + "/nlm_peers.py", "colour", base + "_noisy.tif", truth, base + "_cvnlm.tif"}, threads);
        char label[96];
        std::snprintf(label, sizeof label, "OpenCV fastNlMeansColored (8-bit), best h %d", colour.value("h").toInt());
        PrintScore(label, Fidelity(python, base + "_cvnlm.tif", truth),
                   std::to_string(int(colour.value("ms").toDouble())) + " ms");
        const QJsonObject grey = PeerJson(
            python, {work + "/nlm_peers.py", "grey", base + "_noisy_grey.tif", truthGrey, base + "_cvnlm_grey.tif"},
            threads);
        std::snprintf(label, sizeof label, "OpenCV fastNlMeans 16-bit grey L1, best h %d", grey.value("h").toInt());
        PrintScore(label, Fidelity(python, base + "_cvnlm_grey.tif", truthGrey),
                   std::to_string(int(grey.value("ms").toDouble())) + " ms");
    }
    const bool goal = cvMs > 0.0 && atDefault[0] <= cvMs && atDefault[1] <= cvMs;
    std::printf("\nGoal (LumHD and ChromaHD at defaults at least as fast as fastNlMeansDenoisingColored at its "
                "defaults): %s (LumHD %.2fx, ChromaHD %.2fx)\n",
                goal ? "met" : "MISSED", cvMs / std::max(1e-9, atDefault[0]), cvMs / std::max(1e-9, atDefault[1]));
    return goal;
}

// ---- Flatten, detail recovery, hue smoothing and image glow ---------------------------
// On the footprint block's crop with the 3 x 3 block's Gaussian (sigma 2, 5
// and 10 %) and Poisson-Gaussian noise: flatten and hue smoothing on the
// noisy crop, detail recovery on a strong HD luminance denoise of it (LumHD
// strength 1) recovering from the noisy copy (the chain's kept input); each at
// its defaults and at its best of a grid, PSNR and SSIM and time beside
// OpenCV's bilateralFilter and fastNlMeansDenoisingColored. A radius sweep
// of each on the Gaussian 5 % crop (the step grid: hue smoothing and glow near
// flat, flatten with its 50 px slider below the grid's knee, detail recovery
// on its fixed step 4), and image glow at its defaults on the 24 MP photo
// against the single-threaded memcpy (reported). Goals at defaults: at least
// as fast as bilateralFilter over the same extent (up to 101 px), hue
// smoothing and image glow within 1.5x their time at a tenth of the radius.

namespace {

const float kWhite[3] = {1.0f, 1.0f, 1.0f};
const SFootprintDriver kFlattenDrv{"MP_calcPixelDeNoiseFlatten", "Flatten", 2, {1.0f, 0.75f, 0}};
const SFootprintDriver kRecoverDrv{"MP_calcPixelDeNoiseRecover", "Recover", 2, {1.0f, 0.5f, 0}};
const SFootprintDriver kHueDrv{"MP_calcPixelColorSmooth", "HueSmooth", 2, {0.5f, 0.5f, 0}, false, kWhite};
const SFootprintDriver kGlowDrv{"MP_calcPixelImageBloom", "Glow", 3, {0.5f, 0.5f, 0.387097f}, true};

// Mean number of offsets the driver's footprint walk visits per pixel of a
// w x h image (its step grid, cut at the image).
double GridSamples(const SFootprintDriver& d, int w, int h, const float* sliders)
{
    const auto p = FootprintParams(d, w, h, sliders);
    const MP_Footprint f = MP_calcFootprint(MP_DeNoiseFootprintRadius(p.get(), 0, 500.0f), p.get());
    double n = 0.0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            n += MP_FootprintWalk(x, y, w, h, f, p->lx, false, [](int, int, int, int) {});
    return n / (double(w) * double(h));
}

// Time of a driver at each radius slider value, the others at their
// defaults, and the samples per pixel its step grid visits there.
void RadiusSweep(const SFootprintDriver& d, const Image& in, int w, int h, std::initializer_list<float> radii,
                 const Image* working = nullptr)
{
    std::printf("  %-10s", d.label);
    double first = 0.0;
    for (float v : radii) {
        const float s[3] = {v, d.defaults[1], d.defaults[2]};
        const double ms = BestFootprintMs(d, in, w, h, s, 2, working);
        first = first > 0.0 ? first : ms;
        std::printf("  r %3d %7.1f ms (%.2fx)", RunnerRadius(d, w, h, s), ms, ms / first);
    }
    std::printf("\n  %-10s", "  samples");
    double base = 0.0;
    for (float v : radii) {
        const float s[3] = {v, d.defaults[1], d.defaults[2]};
        const double n = GridSamples(d, w, h, s);
        base = base > 0.0 ? base : n;
        std::printf("  r %3d %7.1f /px (%.2fx)", RunnerRadius(d, w, h, s), n, n / base);
    }
    std::printf("\n");
}

// Near-flat goals of hue smoothing and image glow on the crop, and their sweeps.
bool NearFlatGoals(const Image& noisy, int cw, int ch)
{
    std::printf("\nRadius sweep on the %d x %d Gaussian 5 %% crop (time against the smallest radius)\n", cw, ch);
    bool goals = true;
    for (const SFootprintDriver* d : {&kHueDrv, &kGlowDrv})
        goals = TenthRadiusGoal(*d, noisy, cw, ch, BestFootprintMs(*d, noisy, cw, ch, nullptr, kNearFlatRuns)) && goals;
    RadiusSweep(kHueDrv, noisy, cw, ch, {0.05f, 0.1f, 0.25f, 0.5f, 1.0f});
    RadiusSweep(kGlowDrv, noisy, cw, ch, {0.05f, 0.1f, 0.25f, 0.5f, 1.0f});
    return goals;
}

}  // namespace

bool RunNearFlatBench(const Image& clean, int w, int h)
{
    const int cw = std::min(1024, w), ch = std::min(768, h);
    const Image crop = Crop(clean, w, (w - cw) / 2, (h - ch) / 2, cw, ch);
    return NearFlatGoals(AddNoise(crop, eGAUSS5, 300 + unsigned(eGAUSS5)), cw, ch);
}

bool RunFlattenFamilyBench(const Image& clean, int w, int h, const QString& python, const QString& work)
{
    const int cw = std::min(1024, w), ch = std::min(768, h);
    const Image crop = Crop(clean, w, (w - cw) / 2, (h - ch) / 2, cw, ch);
    SFootprintBench bench(cw, ch, python, work);
    std::printf("\n==== Flatten, detail recovery, hue smoothing, image glow ====\n"
                "On a %d x %d crop (%d threads; PSNR dB, SSIM against the clean input)\n",
                cw, ch, bench.threads);
    const QString truth = work + "/ff_clean.tif";
    if (!bench.WriteScripts() || !SaveRGB48(truth, crop, cw, ch))
        return false;

    const SNlmOp& lumHD = kNlmOps[0];
    const auto flattenGrid = Grid({0.2f, 0.5f, 1.0f}, {0.25f, 0.5f, 0.75f, 1.0f});
    const auto recoverGrid = Grid({0.5f, 1.0f}, {0.1f, 0.25f, 0.5f, 0.75f, 1.0f});
    const auto hueGrid = Grid({0.02f, 0.05f, 0.1f, 0.5f}, {0.1f, 0.25f, 0.5f, 1.0f});
    // Inputs and the recovery's working images, kept for the cases.
    std::vector<Image> denoised;
    denoised.reserve(4);
    std::vector<SFootprintCase> cases;
    for (ENoise kind : {eGAUSS2, eGAUSS5, eGAUSS10, ePOISSON}) {
        const Image noisy = AddNoise(crop, kind, 300 + unsigned(kind));
        denoised.emplace_back(noisy.size());
        RunNlm(lumHD, noisy, denoised.back(), cw, ch, 1.0f, lumHD.quality);
        cases.push_back({&kFlattenDrv, kNoiseNames[kind], noisy, &crop, truth, flattenGrid});
        cases.push_back({&kRecoverDrv, kNoiseNames[kind], noisy, &crop, truth, recoverGrid, &denoised.back()});
        cases.push_back({&kHueDrv, kNoiseNames[kind], noisy, &crop, truth, hueGrid});
    }
    bool goals = true;
    for (const SFootprintCase& c : cases) {
        if (c.working) {
            const QString path = work + "/ff_lumhd.tif";
            SaveRGB48(path, *c.working, cw, ch);
            PrintScore("LumHD strength 1 (recovery's working image)", Fidelity(python, path, truth));
        }
        goals = ScoreFootprintCase(bench, c) && goals;
    }

    // The near-flat goals of hue smoothing and image glow with their sweeps,
    // then flatten's and recovery's sweeps, on the Gaussian 5 % crop.
    const SFootprintCase& gauss5 = cases[3];
    goals = NearFlatGoals(gauss5.noisy, cw, ch) && goals;
    RadiusSweep(kFlattenDrv, gauss5.noisy, cw, ch, {0.1f, 0.2f, 0.5f, 1.0f});
    RadiusSweep(kRecoverDrv, gauss5.noisy, cw, ch, {0.1f, 0.2f, 0.5f, 1.0f}, cases[4].working);

    // Image glow on the whole photo.
    Image out(g_noisy.size());
    const double copyMs = benchimages::MemcpyMs(g_noisy, out, 5);
    const double glowMs = BestFootprintMs(kGlowDrv, g_noisy, w, h, nullptr, 3);
    std::printf("\nImage glow at defaults (radius %d) on %d x %d: %.1f ms, %.2fx the single-threaded memcpy (%.1f ms)\n",
                RunnerRadius(kGlowDrv, w, h, nullptr), w, h, glowMs, glowMs / copyMs, copyMs);
    std::printf("Flatten family goals: %s\n", goals ? "met" : "MISSED");
    return goals;
}
