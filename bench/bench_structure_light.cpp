// The light overlays on the benchmark photograph (24 MP RGB48) with drawn
// textures of their slot sizes: light border, bokeh glow, neon lights, light
// leaks, window light, structure glow, laser and spot at their defaults, at 1
// and 8 threads, beside the single-threaded memcpy, with the process's peak
// resident memory after each driver (three full images are held at once).
// The aura blur alone (four box passes of the glow layer at "Aura" 0.1 and 1)
// beside `vips gaussblur` of the same extent (sigma^2 = 4 k (k + 1) / 3 for
// passes of radius k; its compute share: the time minus a `vips copy`).
// Goals: light border within 6x the memcpy on 8 threads; the aura's time
// within 1.5x from "Aura" 0.1 to 1 and at most vips' compute time.
// Exits 1 when the data or vips is missing or a goal is missed.
//
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py --width 6000 --height 4000
//       --only bracket --out /tmp/bench-data/tm24   (or TARVO_BENCH_DATA=<that folder>)
// Peer: apt-get install libvips-tools.
#include "bench/bench_images.h"
#include "bench/bench_tools.h"
#include "engine/imaging/mp_blur.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Image = std::vector<unsigned short>;

Image g_src;
int g_w = 0, g_h = 0;

// Soft light spots on black, w x h 8-bit RGB.
void PutLightBenchTexture(int slot, int w, int h)
{
    unsigned char* t = static_cast<unsigned char*>(std::malloc(size_t(w) * size_t(h) * 3));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = (x - w * 0.5) / w, dy = (y - h * 0.5) / h, r = std::sqrt(dx * dx + dy * dy);
            const double v = std::max(0.0, 1.0 - std::fabs(r - 0.35) * 8.0);
            unsigned char* px = t + (size_t(y) * size_t(w) + size_t(x)) * 3;
            px[0] = static_cast<unsigned char>(255 * v);
            px[1] = static_cast<unsigned char>(200 * v);
            px[2] = static_cast<unsigned char>(120 * v * v);
        }
    MP_UI_SetImageSlot(slot, w, h, t, 3);
}

struct SLightBenchCase
{
    const char* name;
    const char* label;
    int slot, tw, th;
    std::vector<float> sliders;
    int splineRow, comboRow;
    int positionRow;
};
const SLightBenchCase kLightCases[] = {
    {"MP_calcPixelLightBorder", "LightBorder", 630, 1000, 1000, {0, 0, 0, 0.75f, 0.5f, 0.5f, 0.5f}, 7, 8, -1},
    {"MP_calcPixelBokehGlow", "BokehGlow", 1200, 1024, 1024, {0, 0, 0, 0.75f, 0.5f, 0.5f, 0.5f}, 7, 8, -1},
    {"MP_calcPixelNeonLights", "NeonLights", 1230, 1024, 1024, {0, 0, 0, 0.75f, 0.5f, 0.5f, 0.5f}, 7, 8, -1},
    {"MP_calcPixelFaultExposure", "LightLeaks", 680, 1024, 1024, {0, 0, 0, 0.4f, 0.1f, 0.5f, 0.5f}, 7, 8, -1},
    {"MP_calcPixelLightWindow", "WindowLight", 790, 1000, 1000, {0, 0, 0, 0.25f, 0.0f}, 5, 6, -1},
    {"MP_calcPixelStructureGlow", "Glow", 600, 1000, 1000, {0, 0.3f, 0.5f, 0.6f, 0.5f, 0.5f}, 7, 8, 6},
    {"MP_calcPixelStructureLaser", "Laser", 930, 1000, 1000, {0, 0, 0, 0.75f, 0.5f, 0.5f, 0.5f}, 7, 8, -1},
    {"MP_calcPixelStructureSpot", "Spot", 740, 600, 600, {0, 0.4f, 0.3f, 0.8f, 0.3f}, -1, 7, 5},
};
constexpr int kLightCaseCount = int(sizeof kLightCases / sizeof kLightCases[0]);

double LightRunMs(int c, Image& dst)
{
    auto p = std::make_unique<MP_Params>();
    MP_InitParams(p.get(), g_w, g_h, g_w, g_h);
    const SLightBenchCase& s = kLightCases[c];
    for (size_t k = 0; k < s.sliders.size(); ++k)
        p->p[k][0] = s.sliders[k];
    if (s.splineRow >= 0)
        for (int i = 0; i < 6; ++i) {
            p->p[s.splineRow][2 * i] = 0.2f * float(i);
            p->p[s.splineRow][2 * i + 1] = 1.0f;
        }
    if (s.positionRow >= 0) {
        p->p[s.positionRow][0] = 0.4f;
        p->p[s.positionRow][1] = 0.6f;
    }
    if (c == kLightCaseCount - 1)
        p->p[6][2] = p->p[6][3] = p->p[6][4] = 1.0f;
    p->p[s.comboRow][0] = 0.0f;
    p->p[s.comboRow][1] = 100.0f;
    QElapsedTimer t;
    t.start();
    const int rc = MP_ExecuteKernelCPU(s.name, g_w, g_h, g_src.data(), dst.data(), 6, 6, p.get(), -1, 0.0f, 1.0f);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (rc != MP_SUCCESS)
        std::printf("%s returned %d\n", s.name, rc);
    return ms;
}

double PeakMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// The light border's aura radius at "Aura" v: (int)(min side * 0.15 * 3 v).
int AuraRadius(float v)
{
    return int(float(std::min(g_w, g_h)) * 0.3f * 0.5f * (v * 3.0f));
}

double AuraMs(int radius, Image& glow, Image& work)
{
    QElapsedTimer t;
    t.start();
    MP_MT_BlurRGB48BufferWithTemp(radius, 4, g_w, g_h, glow.data(), glow.data(), 6, 6, work.data());
    return double(t.nsecsElapsed()) / 1e6;
}

void BM_LightCase(benchmark::State& state)
{
    Image dst(g_src.size());
    for (auto _ : state)
        state.SetIterationTime(LightRunMs(int(state.range(0)), dst) / 1000.0);
    benchimages::CountNsPerSample(state, g_src.size());
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString input;
    if (!benchimages::StartPhotoBench(input, g_src, g_w, g_h))
        return 1;
    for (const SLightBenchCase& c : kLightCases)
        PutLightBenchTexture(c.slot, c.tw, c.th);
    const int threads = MP_GetThreadCount();
    Image dst(g_src.size());
    const double copyMs = benchimages::PrintImageAndMemcpyFloor(g_src, g_w, g_h, dst);
    std::printf("%-12s %8s %10s %10s %12s\n", "driver", "threads", "ms", "x memcpy", "peak MB");
    bool goal = true;
    for (int c = 0; c < kLightCaseCount; ++c) {
        if (!benchimages::BenchCaseSelected(kLightCases[c].label))
            continue;
        for (int t : {1, 8}) {
            MP_InitThreadCount(t);
            const double ms = benchimages::BestMs(t == 1 ? 2 : 3, [&] { return LightRunMs(c, dst); });
            std::printf("%-12s %8d %10.1f %10.2f %12.0f\n", kLightCases[c].label, t, ms, ms / copyMs, PeakMb());
            if (t == 8 && c == 0)
                goal = goal && ms <= 6.0 * copyMs;
        }
    }
    MP_InitThreadCount(threads);

    // The aura blur alone, and vips gaussblur of the same extent.
    Image glow = g_src, work(g_src.size());
    std::printf("\n%-28s %8s %10s %10s\n", "aura blur (4 box passes)", "radius", "ms", "vips ms");
    const QString vips = QStandardPaths::findExecutable("vips");
    const QString dir = QDir::tempPath() + "/tarvo-bench-structure-light";
    QDir().mkpath(dir);
    const bool vipsReady = !vips.isEmpty() && RunProgram(vips, {"copy", input, dir + "/source.v"}, threads) >= 0.0;
    const double vipsCopyMs = vipsReady ? BestProgramMs(vips, {"copy", dir + "/source.v", dir + "/copy.v"}, threads, 3) : -1.0;
    double auraMs[2] = {0, 0};
    bool peer = vipsReady && vipsCopyMs >= 0.0;
    int i = 0;
    for (float v : {0.1f, 1.0f}) {
        const int r = AuraRadius(v), k = r / 4;
        auraMs[i] = benchimages::BestMs(3, [&] { return AuraMs(r, glow, work); });
        const double sigma = std::sqrt(4.0 * k * (k + 1) / 3.0);
        const double vipsMs =
            peer ? BestProgramMs(vips, {"gaussblur", dir + "/source.v", dir + "/blur.v", QString::number(sigma, 'f', 4)},
                                 threads, 3)
                 : -1.0;
        const double compute = vipsMs >= 0.0 ? vipsMs - vipsCopyMs : -1.0;
        std::printf("%-28s %8d %10.1f %10.1f\n", v == 0.1f ? "Aura 0.1" : "Aura 1", r, auraMs[i], compute);
        if (compute < 0.0)
            peer = false;
        else
            goal = goal && auraMs[i] <= compute;
        ++i;
    }
    goal = goal && auraMs[1] <= 1.5 * auraMs[0];
    if (!peer)
        std::printf("vips not found or failed (apt-get install libvips-tools): the aura goal is not judged\n");
    std::printf("\nGoals (light border within 6x the memcpy on 8 threads, aura independent of its radius and at "
                "most vips' compute): %s\n\n",
                goal && peer ? "met" : "MISSED");
    for (int c = 0; c < kLightCaseCount; ++c)
        benchmark::RegisterBenchmark("BM_LightCase", BM_LightCase)->Arg(c)->UseManualTime()->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    MP_FreeAllImageSlots();
    return goal && peer ? 0 : 1;
}
