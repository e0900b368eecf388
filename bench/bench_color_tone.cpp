// RGB transform, weighted channels, hue/saturation/value (RGB and RYB wheel,
// hue correction), light and shadow, colour light and shadow, exposure value
// and the two shadow/light balances on the benchmark photograph (24 MP RGB48):
//  - each driver through the dispatcher at default parameters, on the plain
//    path (opacity 100 %) and the full path (opacity 99 %), at 1 and 8 threads
//    and at the engine's thread count, beside a single-threaded memcpy of the
//    image in the same run;
//  - the plain result against a double-precision reference of the same
//    formulas (measurements of the weighted channels and the balances redone
//    in double), largest difference in codes.
// Goals at default parameters (the engine's thread count): each driver and
// path within 3x the memcpy, every result within 1 code of its reference.
// Exits 1 when the data is missing or a goal is missed.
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
#include <QElapsedTimer>
#include <QThread>
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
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
    int layerRow;
    std::vector<float> sliders;  // rows 0.. at their catalogue defaults
};
const SDriver kDrivers[] = {
    {"MP_calcPixelRGBTransform", "RGBTransform", 9, {0.0f, 0.5f, 1.0f, 0.0f, 0.5f, 1.0f, 0.0f, 0.5f, 1.0f}},
    {"MP_calcPixelWeighedRGB", "WeighedRGB", 3, {0.05f, 0.05f, 0.05f}},
    {"MP_calcPixelHSL", "HSL", 4, {0.5f, 0.5f, 0.5f}},
    {"MP_calcPixelRYBHSL", "RYBHSL", 4, {0.5f, 0.5f, 0.5f}},
    {"MP_calcPixelAdjustHSL", "AdjustHSL", 5, {0.5f, 0.5f, 0.5f, 0.5f}},
    {"MP_calcPixelLightShadow", "LightShadow", 4, {1.0f, 0.0f, 0.5f, 0.5f}},
    {"MP_calcPixelColorLightShadow", "ColorLightShadow", 2, {0.5f, 0.5f}},
    {"MP_calcPixelExposureValue", "ExposureValue", 2, {0.5f, 0.5f}},
    {"MP_calcPixelBalanceShadowLight", "Balance", 2, {0.5f, 0.5f}},
    {"MP_calcPixelBalanceRGBShadowLight", "BalanceRGB", 6, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
};
constexpr int kDriverCount = int(sizeof kDrivers / sizeof kDrivers[0]);

std::unique_ptr<MP_Params> MakeParams(int d, float opacity)
{
    auto p = std::make_unique<MP_Params>();
    MP_InitParams(p.get(), g_w, g_h, g_w, g_h);
    const SDriver& s = kDrivers[d];
    for (size_t k = 0; k < s.sliders.size(); ++k)
        p->p[k][0] = s.sliders[k];
    if (s.layerRow == 4 && d <= 3) {  // the mask curve of HSL and RYBHSL: 1 everywhere
        for (int i = 0; i < 6; ++i) {
            p->p[3][2 * i] = float(i) / 5.0f;
            p->p[3][2 * i + 1] = 1.0f;
        }
    }
    if (d == 4)
        p->p[4][2] = 1.0f;  // reference colour red
    p->p[s.layerRow][0] = 0.0f;
    p->p[s.layerRow][1] = opacity;
    return p;
}

// Processor time of the whole process (every thread), in ms.
double CpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Processor time of the last RunMs call.
double g_lastCpuMs = 0.0;

double RunMs(int d, float opacity, Image& dst)
{
    auto p = MakeParams(d, opacity);
    const double cpu0 = CpuMs();
    QElapsedTimer t;
    t.start();
    const int rc = MP_ExecuteKernelCPU(kDrivers[d].name, g_w, g_h, g_src.data(), dst.data(), 6, 6, p.get(), -1,
                                       0.0f, 1.0f);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    g_lastCpuMs = CpuMs() - cpu0;
    if (rc != MP_SUCCESS)
        std::printf("%s returned %d\n", kDrivers[d].name, rc);
    return ms;
}

// Best of `runs` calls; cpuMs (when given) gets the processor time of that
// call: beside the wall time it tells a serial part (processor time near the
// wall time) from a loaded machine (processor time well above it).
double BestRunMs(int d, float opacity, Image& dst, int runs, double* cpuMs = nullptr)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const double ms = RunMs(d, opacity, dst);
        if (ms < best) {
            best = ms;
            if (cpuMs)
                *cpuMs = g_lastCpuMs;
        }
    }
    return best;
}

// ---- Double-precision references at default parameters ----------------------------

double Clamp01(double v)
{
    return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v);
}

// Percentile levels of one channel (weighted channels, spread e).
void StretchLevels(int c, double e, double& lo, double& hi)
{
    std::vector<uint64_t> hist(65536, 0);
    for (size_t i = c; i < g_src.size(); i += 3)
        ++hist[g_src[i]];
    const double n = double(g_src.size() / 3);
    lo = 0.0;
    hi = 1.0;
    bool high = false;
    uint64_t run = 0;
    for (int k = 0; k < 65536; ++k) {
        run += hist[k];
        const double f = double(run) / n;
        if (f <= e)
            lo = k / 65535.0;
        if (!high && f > 1.0 - e) {
            hi = k / 65535.0;
            high = true;
        }
    }
}

// Black and white points of the balances at strength 1 (rgb: raw averages).
void BalancePoints(bool rgb, double black[3], double white[3])
{
    const int side = std::min(g_w, g_h);
    const int f = side <= 500 ? 1 : (side <= 1000 ? 2 : (side <= 1500 ? 3 : 4));
    std::vector<uint64_t> hist(65536, 0);
    auto each = [&](auto visit) {
        for (int y = 0; y < g_h; y += f)
            for (int x = 0; x < g_w; x += f)
                visit(&g_src[(size_t(y) * g_w + x) * 3]);
    };
    each([&](const unsigned short* p) { ++hist[std::min(65535, int((p[0] + p[1] + p[2]) * 0.33333))]; });
    const int64_t n = int64_t((g_h + f - 1) / f) * ((g_w + f - 1) / f);
    const int64_t vb = int64_t(0.0025 * n), vw = int64_t((1.0 - 0.0025) * n);
    int kb = 0;
    if (vb > 0) {
        int64_t run = 0;
        for (kb = 0; kb < 65535; ++kb)
            if ((run += hist[kb]) >= vb)
                break;
    }
    int kw = 65535;
    for (int64_t below = n; kw >= 0; --kw)
        if ((below -= hist[kw]) <= vw)
            break;
    double sums[2][3] = {}, counts[2] = {};
    each([&](const unsigned short* p) {
        const double m = (p[0] + p[1] + p[2]) / 65535.0 * 0.33333;
        for (int g = 0; g < 2; ++g)
            if (g == 0 ? m <= kb / 65535.0 : m >= kw / 65535.0) {
                ++counts[g];
                for (int c = 0; c < 3; ++c)
                    sums[g][c] += p[c] / 65535.0;
            }
    });
    double s[3], h[3];
    for (int c = 0; c < 3; ++c) {
        s[c] = counts[0] > 0 ? sums[0][c] / counts[0] : 0.0;
        h[c] = counts[1] > 0 ? sums[1][c] / counts[1] : 1.0;
    }
    const double d = std::clamp(std::max({s[0], s[1], s[2]}), 0.001, 0.999);
    const double q = std::clamp(std::min({h[0], h[1], h[2]}), 0.001, 0.999);
    for (int c = 0; c < 3; ++c) {
        black[c] = rgb ? s[c] : 1.0 - std::pow(1.0 - s[c], 1.0 - d);
        white[c] = rgb ? h[c] : std::pow(h[c], q);
        if (white[c] <= black[c])
            white[c] = black[c] + 0.001;
    }
}

// Largest difference (codes) of out from the reference of driver d at defaults.
int MaxError(int d, const Image& out)
{
    const MP_Params* p = MakeParams(d, 100.0f).release();
    double lo[3] = {0, 0, 0}, hi[3] = {1, 1, 1};
    if (d == 1)
        for (int c = 0; c < 3; ++c)
            StretchLevels(c, std::pow(0.05, 1.5) * 0.25 + 0.0001, lo[c], hi[c]);
    if (d == 8 || d == 9)
        BalancePoints(d == 9, lo, hi);
    const int64_t w14[3] = {int64_t(int(p->lumr * 16384.0f)), int64_t(int(p->lumg * 16384.0f)),
                            int64_t(int(p->lumb * 16384.0f))};
    const double tn = std::pow(std::log(2.0), 1.3);
    int worst = 0;
    for (size_t i = 0; i < g_src.size(); i += 3) {
        const unsigned short* s = &g_src[i];
        double c[3] = {s[0] / 65535.0, s[1] / 65535.0, s[2] / 65535.0}, r[3] = {c[0], c[1], c[2]};
        if (d == 1 || d == 8 || d == 9) {
            for (int k = 0; k < 3; ++k)
                r[k] = Clamp01((c[k] - lo[k]) / (hi[k] - lo[k]));
        } else if (d == 5) {
            const double l = p->lumr * c[0] + p->lumg * c[1] + p->lumb * c[2], ws = (1.0 - l) * 0.5;
            for (int k = 0; k < 3; ++k)
                r[k] = ws * (0.999 * c[k] + 0.001) + (1.0 - ws) * c[k];
        } else if (d == 6) {
            const int64_t l16 = (s[0] * w14[0] + s[1] * w14[1] + s[2] * w14[2]) >> 14;
            const double wt = l16 < 32767 ? (0.5 - l16 / 65535.0) * 2.0 : (l16 / 65535.0 - 0.5) * 2.0;
            double t[3], ts = 0.0;
            for (int k = 0; k < 3; ++k)
                ts += t[k] = std::pow(std::log(1.0 + c[k]), 1.3) / tn;
            const double kk = (ts > 0.0 ? (c[0] + c[1] + c[2]) / ts : 1.0) * wt;
            for (int k = 0; k < 3; ++k)
                r[k] = Clamp01((1.0 - wt) * c[k] + t[k] * kk);
        }
        for (int k = 0; k < 3; ++k)
            worst = std::max(worst, int(std::ceil(std::fabs(double(out[i + k]) - r[k] * 65535.0) - 1e-9)));
    }
    delete p;
    return worst;
}

void BM_Driver(benchmark::State& state)
{
    const int d = int(state.range(0));
    const float opacity = state.range(1) ? 99.0f : 100.0f;
    Image dst(g_src.size());
    for (auto _ : state)
        state.SetIterationTime(RunMs(d, opacity, dst) / 1000.0);
    state.SetLabel(std::string(kDrivers[d].label) + (state.range(1) ? " full" : " plain"));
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
    std::printf("%-18s %6s %8s %10s %10s %8s %8s\n", "driver", "path", "threads", "ms", "x memcpy", "cpu ms", "error");
    bool speedGoal = true, accuracyGoal = true;
    for (int d = 0; d < kDriverCount; ++d) {
        if (!benchimages::BenchCaseSelected(kDrivers[d].label))
            continue;
        for (int full = 0; full < 2; ++full) {
            const float opacity = full ? 99.0f : 100.0f;
            for (int t : {1, 8}) {
                MP_InitThreadCount(t);
                double cpu = 0.0;
                const double ms = BestRunMs(d, opacity, dst, 2, &cpu);
                std::printf("%-18s %6s %8d %10.1f %10.2f %8.1f\n", kDrivers[d].label, full ? "full" : "plain", t, ms,
                            ms / copyMs, cpu);
            }
            MP_InitThreadCount(threads);
            double cpu = 0.0;
            const double ms = BestRunMs(d, opacity, dst, 3, &cpu);
            speedGoal = speedGoal && ms <= 3.0 * copyMs;
            if (!full) {
                const int error = MaxError(d, dst);
                accuracyGoal = accuracyGoal && error <= 1;
                std::printf("%-18s %6s %8s %10.1f %10.2f %8.1f %8d\n", kDrivers[d].label, "plain", "default", ms,
                            ms / copyMs, cpu, error);
            } else {
                std::printf("%-18s %6s %8s %10.1f %10.2f %8.1f\n", kDrivers[d].label, "full", "default", ms,
                            ms / copyMs, cpu);
            }
        }
    }
    std::printf("\nGoal (each driver and path within 3x the memcpy): %s\n", speedGoal ? "met" : "MISSED");
    std::printf("Goal (within 1 code of double precision): %s\n\n", accuracyGoal ? "met" : "MISSED");

    for (int d = 0; d < kDriverCount; ++d)
        for (int full = 0; full < 2; ++full)
            benchmark::RegisterBenchmark("BM_Driver", BM_Driver)->Args({d, full})->UseManualTime()->Iterations(3)
                ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Memcpy", benchimages::BM_Memcpy, &g_src)->UseManualTime()->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return speedGoal && accuracyGoal ? 0 : 1;
}
