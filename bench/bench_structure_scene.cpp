// The scene operators (lens flare and glow, rain, snow, reflection, fog) on
// the benchmark photograph (24 MP RGB48): each driver through the dispatcher
// at its catalogue defaults on 1, 4 and 8 threads beside a single-threaded
// memcpy of the image in the same run.
// Goals on 8 threads: reflection and fog within 3x the memcpy, flare and
// glow within 4x. Rain (at most four tasks at once) and snow (every task
// walks all flakes) are reported with their scaling only. Exits 1 when the
// data is missing or a goal is missed. The snow sheet (slot 32) and the fog
// texture (slot 520) are drawn here.
//
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py --width 6000 --height 4000
//       --only bracket --out /tmp/bench-data/tm24   (or TARVO_BENCH_DATA=<that folder>;
//       only source/reference.tif is read)
#include "bench/bench_images.h"
#include "engine/operators/mp_params.h"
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
#include <memory>
#include <vector>

namespace {

using Image = std::vector<unsigned short>;

Image g_src;
int g_w = 0, g_h = 0;

struct SSceneDriver
{
    const char* name;
    const char* label;
    std::vector<float> sliders;  // rows 0.. at their catalogue defaults
    int comboRow;
    double goal;  // x memcpy on 8 threads; 0: reported only
};
const SSceneDriver kSceneDrivers[] = {
    {"MP_calcPixelLensFlare", "LensFlare", {0.6f, 0.5f, 0.5f, 0.15f, 0.2f}, 7, 4.0},
    {"MP_calcPixelLensGlow", "LensGlow", {0.6f, 0.5f, 0.5f, 0.2f, 0.2f}, 7, 4.0},
    {"MP_calcPixelRain", "Rain", {0.5f, 0.5f, 0.6f, 0.3f}, 4, 0.0},
    {"MP_calcPixelSnow", "Snow", {0.5f, 0.5f, 0.5f}, 3, 0.0},
    {"MP_calcPixelReflection", "Reflection", {0.5f, 0.25f, 0.3f}, 4, 3.0},
    {"MP_calcPixelTiltFog", "Fog", {0.0f, 0.5f, 0.6f, 0.5f}, 6, 3.0},
};
constexpr int kSceneCount = int(sizeof kSceneDrivers / sizeof kSceneDrivers[0]);

std::unique_ptr<MP_Params> MakeSceneParams(int d)
{
    auto p = std::make_unique<MP_Params>();
    MP_InitParams(p.get(), g_w, g_h, g_w, g_h);
    const SSceneDriver& s = kSceneDrivers[d];
    for (size_t k = 0; k < s.sliders.size(); ++k)
        p->p[k][0] = s.sliders[k];
    // Positions, the fog's line and the colours.
    p->p[5][0] = 0.3f;
    p->p[5][1] = 0.35f;
    p->p[6][2] = p->p[6][3] = p->p[6][4] = 1.0f;
    if (d == 4) {
        p->p[3][0] = 0.5f;
        p->p[3][1] = 0.55f;
    }
    if (d == 5) {
        p->p[4][0] = 0.0f;
        p->p[4][1] = 0.6f;
        p->p[4][2] = 1.0f;
        p->p[4][3] = 0.5f;
        p->p[5][2] = p->p[5][3] = p->p[5][4] = 0.9f;
    }
    p->p[s.comboRow][0] = 0.0f;
    p->p[s.comboRow][1] = 100.0f;
    return p;
}

double RunSceneMs(int d, Image& dst)
{
    auto p = MakeSceneParams(d);
    QElapsedTimer t;
    t.start();
    const int rc = MP_ExecuteKernelCPU(kSceneDrivers[d].name, g_w, g_h, g_src.data(), dst.data(), 6, 6, p.get(), -1,
                                       0.0f, 1.0f);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (rc != MP_SUCCESS)
        std::printf("%s returned %d\n", kSceneDrivers[d].name, rc);
    return ms;
}

// Snow sheet: round flakes and masks; fog: soft seeded blobs.
void PutSceneTextures()
{
    auto* sheet = static_cast<unsigned short*>(std::malloc(size_t(576) * 640 * 6));
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 576; ++x) {
            const double dx = x % 64 - 31.5, dy = y % 64 - 31.5, r = x < 512 ? 30.0 - 3.0 * (y / 64) : 20.0;
            const double v = std::max(0.0, 1.0 - (dx * dx + dy * dy) / (r * r));
            unsigned short* px = sheet + (size_t(y) * 576 + x) * 3;
            px[0] = px[1] = px[2] = static_cast<unsigned short>(v * 65535.0);
        }
    MP_UI_SetImageSlot(32, 576, 640, sheet, 6);
    auto* fog = static_cast<unsigned char*>(std::malloc(size_t(512) * 512 * 3));
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            const double v = 0.5 + 0.25 * std::sin(x * 0.049) * std::cos(y * 0.037) + 0.2 * std::sin((x + y) * 0.011);
            unsigned char* px = fog + (size_t(y) * 512 + x) * 3;
            px[0] = px[1] = px[2] = static_cast<unsigned char>(std::min(255.0, std::max(0.0, v * 255.0)));
        }
    MP_UI_SetImageSlot(520, 512, 512, fog, 3);
}

void BM_SceneDriver(benchmark::State& state)
{
    Image dst(g_src.size());
    for (auto _ : state)
        state.SetIterationTime(RunSceneMs(int(state.range(0)), dst) / 1000.0);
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
    PutSceneTextures();
    std::printf("%-12s %8s %10s %10s %10s\n", "driver", "threads", "ms", "x memcpy", "scaling");
    bool speedGoal = true;
    for (int d = 0; d < kSceneCount; ++d) {
        if (!benchimages::BenchCaseSelected(kSceneDrivers[d].label))
            continue;
        double oneMs = 0.0;
        for (int t : {1, 4, 8}) {
            MP_InitThreadCount(t);
            const double ms = benchimages::BestMs(t == 1 ? 2 : 3, [&] { return RunSceneMs(d, dst); });
            if (t == 1)
                oneMs = ms;
            std::printf("%-12s %8d %10.1f %10.2f %10.2f\n", kSceneDrivers[d].label, t, ms, ms / copyMs, oneMs / ms);
            if (t == 8 && kSceneDrivers[d].goal > 0.0 && ms > kSceneDrivers[d].goal * copyMs) {
                std::printf("  goal missed: %s above %.0fx the memcpy\n", kSceneDrivers[d].label, kSceneDrivers[d].goal);
                speedGoal = false;
            }
        }
    }
    MP_InitThreadCount(threads);
    std::printf("\nGoals: %s\n\n", speedGoal ? "met" : "MISSED");

    for (int d = 0; d < kSceneCount; ++d)
        benchmark::RegisterBenchmark("BM_SceneDriver", BM_SceneDriver)->Arg(d)->UseManualTime()->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return speedGoal ? 0 : 1;
}
