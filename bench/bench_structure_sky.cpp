// The sky and daylight operators of the scene module (time of day, season,
// lightning, starry sky, moon, rainbow, polar light) on the benchmark
// photograph (24 MP RGB48): each driver through the dispatcher at its
// catalogue defaults on 1 and 8 threads beside a single-threaded memcpy of
// the image in the same run. The season's own work (its copy of the
// temporary image and its finish) is its time less the three inner operators
// run alone on the same image. The lightning at "Teilung" 1 along a 6000-pixel
// line is timed with its streak count (the streaks are drawn on one thread,
// the aura blur apart).
// Goals on 8 threads: time of day and rainbow within 3x the memcpy, the
// season's own work within 1x. Exits 1 when the data is missing or a goal is
// missed. The moon texture (slot 1) is drawn here: a shaded ramp disc.
//
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py --width 6000 --height 4000
//       --only bracket --out /tmp/bench-data/tm24   (or TARVO_BENCH_DATA=<that folder>;
//       only source/reference.tif is read)
#include "bench/bench_images.h"
#include "engine/operators/mp_params.h"
#include "engine/operators/structure/mp_scene.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Image = std::vector<unsigned short>;

Image g_src;
int g_w = 0, g_h = 0;

struct SSkyDriver
{
    const char* name;
    const char* label;
    std::function<void(MP_Params&)> fill;  // catalogue defaults
    double goal;                           // x memcpy on 8 threads; 0: reported only
};

void Combo(MP_Params& p, int row)
{
    p.p[row][0] = 0.0f;
    p.p[row][1] = 100.0f;
}

const SSkyDriver kSkyDrivers[] = {
    {"MP_calcPixelDaytime", "Daytime",
     [](MP_Params& p) {
         p.p[0][0] = 0.65f;
         for (int i = 0; i < 6; ++i) {
             p.p[1][2 * i] = 0.2f * float(i);
             p.p[1][2 * i + 1] = 1.0f;
         }
         Combo(p, 2);
     },
     3.0},
    {"MP_calcPixelYeartime", "Yeartime", [](MP_Params& p) { p.p[0][0] = 0.5f; Combo(p, 1); }, 0.0},
    {"MP_calcPixelFlash", "Flash",
     [](MP_Params& p) {
         const float s[6] = {0.25f, 0.75f, 0.2f, 0.5f, 0.5f, 0.0f};
         for (int i = 0; i < 6; ++i)
             p.p[i][0] = s[i];
         p.p[6][0] = 0.5f;
         p.p[6][1] = 0.1f;
         p.p[6][2] = 0.5f;
         p.p[6][3] = 0.8f;
         p.p[7][2] = 0.31f;
         p.p[7][3] = 0.31f;
         p.p[7][4] = 0.35f;
         Combo(p, 8);
     },
     0.0},
    {"MP_calcPixelStars", "Stars",
     [](MP_Params& p) {
         p.p[0][0] = 0.15f;
         p.p[1][0] = 0.35f;
         p.p[2][0] = 0.5f;
         p.p[3][0] = p.p[3][1] = 0.5f;
         p.p[4][2] = 0.2f;
         p.p[4][3] = 0.3f;
         p.p[4][4] = 0.5f;
         Combo(p, 5);
     },
     0.0},
    {"MP_calcPixelMoon", "Moon",
     [](MP_Params& p) {
         const float s[5] = {0.2f, 0.5f, 0.8f, 0.25f, 0.2f};
         for (int i = 0; i < 5; ++i)
             p.p[i][0] = s[i];
         p.p[5][0] = 0.5f;
         p.p[5][1] = 0.2f;
         Combo(p, 6);
     },
     0.0},
    {"MP_calcPixelRegenbogen", "Rainbow",
     [](MP_Params& p) {
         const float s[5] = {0.5f, 0.5f, 0.5f, 0.0f, 1.0f};
         for (int i = 0; i < 5; ++i)
             p.p[i][0] = s[i];
         p.p[5][0] = 0.5f;
         p.p[5][1] = 0.5f;
         Combo(p, 6);
     },
     3.0},
    {"MP_calcPixelPolarLight", "PolarLight",
     [](MP_Params& p) {
         const float s[4] = {0.5f, 0.5f, 0.5f, 0.0f};
         for (int i = 0; i < 4; ++i)
             p.p[i][0] = s[i];
         p.p[4][0] = 0.1f;
         p.p[4][1] = 0.4f;
         p.p[4][2] = 0.9f;
         p.p[4][3] = 0.3f;
         p.p[5][2] = 0.3f;
         p.p[5][3] = 0.9f;
         p.p[5][4] = 0.5f;
         Combo(p, 6);
     },
     0.0},
};
constexpr int kSkyCount = int(sizeof kSkyDrivers / sizeof kSkyDrivers[0]);
constexpr int kYeartime = 1;

double RunMs(const char* name, MP_Params& p, const unsigned short* src, Image& dst)
{
    QElapsedTimer t;
    t.start();
    const int rc = MP_ExecuteKernelCPU(name, g_w, g_h, const_cast<unsigned short*>(src), dst.data(), 6, 6, &p, -1,
                                       0.0f, 1.0f);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (rc != MP_SUCCESS)
        std::printf("%s returned %d\n", name, rc);
    return ms;
}

double RunSkyMs(int d, Image& dst)
{
    auto p = std::make_unique<MP_Params>();
    MP_InitParams(p.get(), g_w, g_h, g_w, g_h);
    kSkyDrivers[d].fill(*p);
    return RunMs(kSkyDrivers[d].name, *p, g_src.data(), dst);
}

// The season's three inner operators alone, with the records the season
// gives them (the values of "Tag" 0.5), each on the image the one before left.
double SeasonInnerMs(Image& a, Image& b)
{
    auto base = std::make_unique<MP_Params>();
    MP_InitParams(base.get(), g_w, g_h, g_w, g_h);
    kSkyDrivers[kYeartime].fill(*base);
    const SYeartimeValues v = MP_SceneYeartimeValues(base.get());
    auto p = std::make_unique<MP_Params>(*base);
    for (int k = 0; k < 8; ++k)
        p->p[k][0] = v.palette[k];
    Combo(*p, 8);
    double ms = RunMs("MP_calcPixelColorPalette", *p, g_src.data(), a);
    p->p[0][0] = v.temperature;
    for (int i = 0; i < 6; ++i) {
        p->p[1][2 * i] = 0.2f * float(i);
        p->p[1][2 * i + 1] = 1.0f;
    }
    Combo(*p, 2);
    ms += RunMs("MP_calcPixelColorTemperature", *p, a.data(), a);
    p->p[0][0] = 1.0f;
    p->p[1][0] = 0.0f;
    p->p[2][0] = v.highlights;
    p->p[3][0] = 0.5f;
    Combo(*p, 4);
    ms += RunMs("MP_calcPixelLightShadow", *p, a.data(), b);
    return ms;
}

// Moon texture: a ramp disc with a few darker seas.
void PutMoonTexture()
{
    auto* t = static_cast<unsigned char*>(std::malloc(size_t(1000) * 1000 * 3));
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 1000; ++x) {
            const double dx = x - 499.5, dy = y - 499.5;
            double v = dx * dx + dy * dy < 490.0 * 490.0 ? 150.0 + x * 0.08 : 0.0;
            if (v > 0.0 && std::sin(x * 0.013) * std::cos(y * 0.017) > 0.6)
                v *= 0.7;
            unsigned char* px = t + (size_t(y) * 1000 + x) * 3;
            px[0] = px[1] = px[2] = static_cast<unsigned char>(v);
        }
    MP_UI_SetImageSlot(1, 1000, 1000, t, 3);
}

void BM_SkyDriver(benchmark::State& state)
{
    Image dst(g_src.size());
    for (auto _ : state)
        state.SetIterationTime(RunSkyMs(int(state.range(0)), dst) / 1000.0);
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
    PutMoonTexture();
    std::printf("%-12s %8s %10s %10s %10s\n", "driver", "threads", "ms", "x memcpy", "scaling");
    bool speedGoal = true;
    double seasonMs = 0.0;
    for (int d = 0; d < kSkyCount; ++d) {
        if (!benchimages::BenchCaseSelected(kSkyDrivers[d].label))
            continue;
        double oneMs = 0.0;
        for (int t : {1, 8}) {
            MP_InitThreadCount(t);
            const double ms = benchimages::BestMs(t == 1 ? 2 : 3, [&] { return RunSkyMs(d, dst); });
            if (t == 1)
                oneMs = ms;
            if (t == 8 && d == kYeartime)
                seasonMs = ms;
            std::printf("%-12s %8d %10.1f %10.2f %10.2f\n", kSkyDrivers[d].label, t, ms, ms / copyMs, oneMs / ms);
            if (t == 8 && kSkyDrivers[d].goal > 0.0 && ms > kSkyDrivers[d].goal * copyMs) {
                std::printf("  goal missed: %s above %.0fx the memcpy\n", kSkyDrivers[d].label, kSkyDrivers[d].goal);
                speedGoal = false;
            }
        }
    }
    MP_InitThreadCount(8);
    if (seasonMs > 0.0) {
        Image a(g_src.size()), b(g_src.size());
        const double inner = benchimages::BestMs(3, [&] { return SeasonInnerMs(a, b); });
        const double own = seasonMs - inner;
        std::printf("%-12s %8d %10.1f %10.2f  (season %.1f ms less its three operators %.1f ms, goal 1x)\n", "SeasonOwn",
                    8, own, own / copyMs, seasonMs, inner);
        if (own > copyMs) {
            std::printf("  goal missed: the season's own work above the memcpy\n");
            speedGoal = false;
        }
    }
    if (benchimages::BenchCaseSelected("FlashLine")) {
        // "Teilung" 1 along a 6000-pixel line (the photograph's long side).
        auto p = std::make_unique<MP_Params>();
        MP_InitParams(p.get(), g_w, g_h, g_w, g_h);
        kSkyDrivers[2].fill(*p);
        p->p[2][0] = 1.0f;
        p->p[6][0] = 1.0f / 52.0f;
        p->p[6][1] = 0.5f;
        p->p[6][2] = 51.0f / 52.0f;
        p->p[6][3] = 0.5f;
        for (int t : {1, 8}) {
            MP_InitThreadCount(t);
            const double ms = RunMs("MP_calcPixelFlash", *p, g_src.data(), dst);
            std::printf("%-12s %8d %10.1f %10.2f  (%lld streaks)\n", "FlashLine", t, ms, ms / copyMs,
                        MP_SceneFlashStreakCount());
        }
    }
    MP_InitThreadCount(threads);
    std::printf("\nGoals: %s\n\n", speedGoal ? "met" : "MISSED");

    for (int d = 0; d < kSkyCount; ++d)
        benchmark::RegisterBenchmark("BM_SkyDriver", BM_SkyDriver)->Arg(d)->UseManualTime()->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return speedGoal ? 0 : 1;
}
