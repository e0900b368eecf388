// The structure, scene, light and grain operators on the benchmark photograph
// (24 MP RGB48): each driver through the dispatcher at its catalogue defaults,
// at 1 and 8 threads, beside a single-threaded memcpy of the image in the same
// run; ImageMagick's -vignette on the same 16-bit image beside the vignette
// and its "-attenuate 0.5 +noise Gaussian" beside the film grain (wall time of
// the convert call, reading and writing the file included).
// Goals: the hue, light and film grain drivers within 3x the memcpy on 8
// threads; film grain at least as fast as ImageMagick's noise; fractal grain
// at its defaults within 2x the same driver with a single level. The analog
// grain's two layer layouts (pixel-interleaved, planar) are timed on the same
// bytes and the faster one must be the driver's default. Exits 1 when the
// data is missing or a goal is missed. The grain textures (slots 900-917) are
// drawn here: seeded noise.
//
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py --width 6000 --height 4000
//       --only bracket --out /tmp/bench-data/tm24   (or TARVO_BENCH_DATA=<that folder>;
//       only source/reference.tif is read)
#include "bench/bench_images.h"
#include "engine/operators/mp_params.h"
#include "engine/operators/structure/mp_grain.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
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
    std::vector<float> sliders;  // rows 0.. at their catalogue defaults
    int positionRow;             // -1: none
    int colorRow;                // -1: none
    int comboRow;
    int curveRow;                // flat masking curve; -1: none
    bool memcpyGoal;             // within 3x the memcpy on 8 threads
};
const SDriver kDrivers[] = {
    {"MP_calcPixelHueShift", "HueShift", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, -1, -1, 6, -1, true},
    {"MP_calcPixelHueExpose", "HueExpose", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, -1, -1, 6, -1, true},
    {"MP_calcPixelVignette", "Vignette", {0.45f, 0.10f, 0.5f}, 3, 4, 5, -1, true},
    {"MP_calcPixelCenterLight", "CenterLight", {0.60f, 0.40f, 0.5f}, 3, -1, 4, -1, true},
    {"MP_calcPixelAddGrain", "FilmGrain", {0.5f, 0.1f}, -1, -1, 3, 2, true},
    {"MP_calcPixelFractalGrain", "Fractal", {0.125f, 0.5f, 0.5125f}, -1, -1, 4, 3, false},
    {"MP_calcPixelFractalHSVGrain", "FractalHSV", {0.125f, 0.5f, 0.5125f}, -1, -1, 4, 3, false},
    {"MP_calcPixelFractalHSLGrain", "FractalHSL", {0.125f, 0.5f, 0.5125f}, -1, -1, 4, 3, false},
    {"MP_calcPixelAnalogGrain", "Analog", {0.0f, 0.125f, 0.251f, 0.5f}, -1, 5, 6, 4, false},
    {"MP_calcPixelAnalogHSVGrain", "AnalogHSV", {0.0f, 0.125f, 0.251f, 0.5f}, -1, 5, 6, 4, false},
    {"MP_calcPixelAnalogHSLGrain", "AnalogHSL", {0.0f, 0.125f, 0.251f, 0.5f}, -1, 5, 6, 4, false},
};
constexpr int kVignette = 2, kFilmGrain = 4, kFractal = 5, kAnalog = 8;
constexpr int kDriverCount = int(sizeof kDrivers / sizeof kDrivers[0]);

std::unique_ptr<MP_Params> MakeParams(int d)
{
    auto p = std::make_unique<MP_Params>();
    MP_InitParams(p.get(), g_w, g_h, g_w, g_h);
    const SDriver& s = kDrivers[d];
    for (size_t k = 0; k < s.sliders.size(); ++k)
        p->p[k][0] = s.sliders[k];
    if (s.positionRow >= 0)
        p->p[s.positionRow][0] = p->p[s.positionRow][1] = 0.5f;
    if (s.colorRow >= 0)
        p->p[s.colorRow][2] = p->p[s.colorRow][3] = p->p[s.colorRow][4] = 1.0f;
    if (s.curveRow >= 0)
        for (int i = 0; i < 6; ++i) {
            p->p[s.curveRow][2 * i] = 0.2f * float(i);
            p->p[s.curveRow][2 * i + 1] = 1.0f;
        }
    p->p[s.comboRow][0] = 0.0f;
    p->p[s.comboRow][1] = 100.0f;
    return p;
}

// Driver d with row `row` (slider) set to v, in ms.
double RunMs(int d, Image& dst, int row = -1, float v = 0.0f)
{
    auto p = MakeParams(d);
    if (row >= 0)
        p->p[row][0] = v;
    QElapsedTimer t;
    t.start();
    const int rc = MP_ExecuteKernelCPU(kDrivers[d].name, g_w, g_h, g_src.data(), dst.data(), 6, 6, p.get(), -1,
                                       0.0f, 1.0f);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (rc != MP_SUCCESS)
        std::printf("%s returned %d\n", kDrivers[d].name, rc);
    return ms;
}

// ImageMagick's operation `op` on the photograph in ms (best of 2), or -1
// without convert.
double MagickMs(const QString& input, const QStringList& op)
{
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    QTemporaryDir dir;
    if (convert.isEmpty() || !dir.isValid())
        return -1.0;
    const QString out = dir.filePath(QStringLiteral("magick.tif"));
    double best = -1.0;
    for (int i = 0; i < 2; ++i) {
        QElapsedTimer t;
        t.start();
        const int rc =
            QProcess::execute(convert, QStringList{input, QStringLiteral("-depth"), QStringLiteral("16")} + op + QStringList{out});
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (rc != 0)
            return -1.0;
        best = best < 0.0 || ms < best ? ms : best;
    }
    return best;
}

// The eighteen grain textures: 64 x 64 RGB48 of seeded noise.
void PutBenchGrainTextures()
{
    for (int slot = 900; slot <= 917; ++slot) {
        auto* px = static_cast<unsigned short*>(std::malloc(64 * 64 * 6));
        unsigned s = unsigned(slot);
        for (int i = 0; i < 64 * 64 * 3; ++i) {
            s = s * 214013u + 2531011u;
            px[i] = static_cast<unsigned short>(s >> 16);
        }
        MP_UI_SetImageSlot(slot, 64, 64, px, 6);
    }
}

void BM_Driver(benchmark::State& state)
{
    Image dst(g_src.size());
    for (auto _ : state)
        state.SetIterationTime(RunMs(int(state.range(0)), dst) / 1000.0);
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
    PutBenchGrainTextures();
    std::printf("%-12s %8s %10s %10s\n", "driver", "threads", "ms", "x memcpy");
    bool speedGoal = true;
    double eightMs[kDriverCount] = {};
    for (int d = 0; d < kDriverCount; ++d) {
        if (!benchimages::BenchCaseSelected(kDrivers[d].label))
            continue;
        for (int t : {1, 8}) {
            MP_InitThreadCount(t);
            const double ms = benchimages::BestMs(t == 1 ? 2 : 3, [&] { return RunMs(d, dst); });
            std::printf("%-12s %8d %10.1f %10.2f\n", kDrivers[d].label, t, ms, ms / copyMs);
            if (t == 8) {
                eightMs[d] = ms;
                if (kDrivers[d].memcpyGoal && ms > 3.0 * copyMs) {
                    std::printf("  goal missed: %s above 3x the memcpy\n", kDrivers[d].label);
                    speedGoal = false;
                }
            }
        }
        MP_InitThreadCount(8);
        if (d == kVignette) {
            const double magick = MagickMs(input, {QStringLiteral("-vignette"), QStringLiteral("0x400")});
            if (magick > 0.0)
                std::printf("%-12s %8s %10.1f %10.2f  (ImageMagick -vignette 0x400, file in and out)\n", "magick",
                            "-", magick, magick / copyMs);
            else
                std::printf("ImageMagick convert not found: no peer for the vignette\n");
        }
        if (d == kFilmGrain) {
            const double magick = MagickMs(input, {QStringLiteral("-attenuate"), QStringLiteral("0.5"),
                                                   QStringLiteral("+noise"), QStringLiteral("Gaussian")});
            if (magick > 0.0) {
                std::printf("%-12s %8s %10.1f %10.2f  (ImageMagick -attenuate 0.5 +noise Gaussian, file in and out)\n",
                            "magick", "-", magick, magick / copyMs);
                if (eightMs[d] > magick) {
                    std::printf("  goal missed: film grain slower than ImageMagick\n");
                    speedGoal = false;
                }
            } else {
                std::printf("ImageMagick convert not found: no peer for the film grain (goal not judged)\n");
                speedGoal = false;
            }
        }
        if (d == kFractal) {
            // Iterationen 0: one full-size level.
            const double single = benchimages::BestMs(3, [&] { return RunMs(d, dst, 2, 0.0f); });
            std::printf("%-12s %8d %10.1f %10.2f  (one level; defaults at %.2fx of it, goal 2x)\n", "Fractal1", 8,
                        single, single / copyMs, eightMs[d] / single);
            if (eightMs[d] > 2.0 * single) {
                std::printf("  goal missed: fractal grain above 2x its single level\n");
                speedGoal = false;
            }
        }
        if (d == kAnalog) {
            const int kept = MP_GetAnalogGrainPlanar();
            double layoutMs[2];
            Image out[2] = {Image(g_src.size()), Image(g_src.size())};
            for (int planar : {0, 1}) {
                MP_SetAnalogGrainPlanar(planar);
                for (int t : {1, 8}) {
                    MP_InitThreadCount(t);
                    const double ms = benchimages::BestMs(t == 1 ? 2 : 3, [&] { return RunMs(d, out[planar]); });
                    std::printf("%-12s %8d %10.1f %10.2f  (layers %s)\n", "Analog", t, ms, ms / copyMs,
                                planar ? "planar" : "pixel-interleaved");
                    if (t == 8)
                        layoutMs[planar] = ms;
                }
            }
            MP_SetAnalogGrainPlanar(kept);
            MP_InitThreadCount(8);
            const bool same = out[0] == out[1];
            std::printf("  layouts give the same bytes: %s; kept: %s\n", same ? "yes" : "NO",
                        kept ? "planar" : "pixel-interleaved");
            // The kept layout may trail by timing noise only.
            if (!same || layoutMs[kept] > 1.05 * layoutMs[1 - kept]) {
                std::printf("  goal missed: the kept layout is not the faster one, or the bytes differ\n");
                speedGoal = false;
            }
        }
    }
    MP_InitThreadCount(threads);
    std::printf("\nGoals: %s\n\n", speedGoal ? "met" : "MISSED");

    for (int d = 0; d < kDriverCount; ++d)
        benchmark::RegisterBenchmark("BM_Driver", BM_Driver)->Arg(d)->UseManualTime()->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Memcpy", benchimages::BM_Memcpy, &g_src)->UseManualTime()->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return speedGoal ? 0 : 1;
}
