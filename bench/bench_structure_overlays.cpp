// The structure module's toning, dust, structure light, firework, double
// exposure, film frame and projection on the benchmark photograph (24 MP
// RGB48) with drawn textures of their slots' sizes and formats, at their
// catalogue defaults, on 1 and 8 threads beside the single-threaded memcpy.
// Goals on 8 threads: film frame within 3x the memcpy; toning, double
// exposure and projection within 4x; the others are reported. Exits 1 when the
// data is missing or a goal is missed.
//
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py --width 6000 --height 4000
//       --only bracket --out /tmp/bench-data/tm24   (or TARVO_BENCH_DATA=<that folder>)
#include "bench/bench_images.h"
#include "bench/bench_tools.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Image = std::vector<unsigned short>;

Image g_src;
int g_w = 0, g_h = 0;

// A soft checker of w x h texels, 8-bit RGB or RGB48.
void PutOverlayBenchTexture(int slot, int w, int h, int bpp)
{
    const size_t n = size_t(w) * size_t(h) * 3;
    void* t = std::malloc(n * size_t(bpp / 3));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 3;
            const int v[3] = {(x * 7) & 255, (((x / 16) + (y / 16)) & 1) ? 250 : 60, (y * 5) & 255};
            for (int c = 0; c < 3; ++c) {
                if (bpp == 3)
                    static_cast<unsigned char*>(t)[i + c] = static_cast<unsigned char>(v[c]);
                else
                    static_cast<unsigned short*>(t)[i + c] = static_cast<unsigned short>(v[c] * 257);
            }
        }
    MP_UI_SetImageSlot(slot, w, h, t, bpp);
}

struct SOverlayBenchCase
{
    const char* name;
    const char* label;
    std::vector<float> sliders;
    int positionRow;  // -1: none; else (0.5, 0.5)
    int splineRow;    // -1: none; else a flat mask 1
    int comboRow;
    float goal;       // times the memcpy on 8 threads, 0: reported
};
const SOverlayBenchCase kOverlayCases[] = {
    {"MP_calcPixelStructureTone", "Tone", {0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.1f, 0.1f}, -1, 7, 8, 4.0f},
    {"MP_calcPixelStructureDust", "Dust", {0.0f, 0.4f, 0.25f, 0.9f, 0.5f}, 5, -1, 6, 0.0f},
    {"MP_calcPixelStructureLight", "Light", {0.0f, 0.5f, 0.5f, 0.5f}, 4, 5, 6, 0.0f},
    {"MP_calcPixelStructureFirework", "Firework", {0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, 7, -1, 8, 0.0f},
    {"MP_calcPixelStructureDouble", "Double", {0.0f, 0.5f, 0.5f, 0.5f}, 4, 5, 6, 4.0f},
    {"MP_calcPixelStructureFilmframe", "Filmframe", {0.0f, 0.7f}, -1, -1, 2, 3.0f},
    {"MP_calcPixelStructureProjection", "Projection", {0.0f, 0.498f, 0.7f, 1.0f}, -1, -1, 4, 4.0f},
};
constexpr int kOverlayCaseCount = int(sizeof kOverlayCases / sizeof kOverlayCases[0]);

double RunOverlayMs(int c, Image& dst)
{
    auto p = std::make_unique<MP_Params>();
    MP_InitParams(p.get(), g_w, g_h, g_w, g_h);
    const SOverlayBenchCase& s = kOverlayCases[c];
    for (size_t k = 0; k < s.sliders.size(); ++k)
        p->p[k][0] = s.sliders[k];
    if (s.positionRow >= 0) {
        p->p[s.positionRow][0] = 0.5f;
        p->p[s.positionRow][1] = 0.5f;
    }
    if (s.splineRow >= 0)
        for (int i = 0; i < 6; ++i) {
            p->p[s.splineRow][2 * i] = 0.2f * float(i);
            p->p[s.splineRow][2 * i + 1] = 1.0f;
        }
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

void BM_Overlay(benchmark::State& state)
{
    Image dst(g_src.size());
    for (auto _ : state)
        state.SetIterationTime(RunOverlayMs(int(state.range(0)), dst) / 1000.0);
    benchimages::CountNsPerSample(state, g_src.size());
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString input;
    if (!benchimages::StartPhotoBench(input, g_src, g_w, g_h))
        return 1;
    PutOverlayBenchTexture(140, 128, 128, 6);
    PutOverlayBenchTexture(61, 512, 512, 6);
    PutOverlayBenchTexture(110, 512, 512, 6);
    PutOverlayBenchTexture(720, 512, 512, 3);
    PutOverlayBenchTexture(280, 768, 768, 3);
    PutOverlayBenchTexture(300, 1024, 1024, 3);
    PutOverlayBenchTexture(340, 1024, 1024, 3);
    const int threads = MP_GetThreadCount();
    Image dst(g_src.size());
    const double copyMs = benchimages::PrintImageAndMemcpyFloor(g_src, g_w, g_h, dst);
    std::printf("%-12s %8s %10s %10s\n", "driver", "threads", "ms", "x memcpy");
    bool goal = true;
    for (int c = 0; c < kOverlayCaseCount; ++c) {
        if (!benchimages::BenchCaseSelected(kOverlayCases[c].label))
            continue;
        for (int t : {1, 8}) {
            MP_InitThreadCount(t);
            const double ms = benchimages::BestMs(t == 1 ? 2 : 3, [&] { return RunOverlayMs(c, dst); });
            std::printf("%-12s %8d %10.1f %10.2f\n", kOverlayCases[c].label, t, ms, ms / copyMs);
            if (t == 8 && kOverlayCases[c].goal > 0.0f)
                goal = goal && ms <= kOverlayCases[c].goal * copyMs;
        }
    }
    MP_InitThreadCount(threads);
    std::printf("\nGoals (8 threads: film frame within 3x the memcpy; toning, double exposure and projection "
                "within 4x): %s\n\n",
                goal ? "met" : "MISSED");
    for (int c = 0; c < kOverlayCaseCount; ++c)
        benchmark::RegisterBenchmark("BM_Overlay", BM_Overlay)->Arg(c)->UseManualTime()->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    MP_FreeAllImageSlots();
    return goal ? 0 : 1;
}
