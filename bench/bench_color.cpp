// Re-exposure, black and white points and colour space conversion on the
// benchmark photograph (24 MP RGB48), in one run:
//  - each driver through the dispatcher at 1, 2, 4 and 8 threads and at the
//    engine's thread count, beside a single-threaded memcpy of the image:
//    re-exposure 0.5 -> 0.75, black and white point at levels 0.1 .. 0.9, and
//    the colour space pair sRGB -> XYZ (D50) -> sRGB;
//  - `vips maplut` (the re-exposure table) and `vips recomb` (the matrix
//    product) on the same image in vips' own format beside them, with a
//    `vips copy` showing what of that time is reading and writing;
//  - accuracy against a double-precision reference: the point operators
//    within 1 code, the colour space pair within 150 codes of the source.
// Goals at default parameters (the engine's thread count): each driver
// within 3x the memcpy, every accuracy bound held. Exits 1 when the data or
// a peer is missing or a goal is missed.
//
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py --width 6000 --height 4000
//       --only bracket --out /tmp/bench-data/tm24   (or TARVO_BENCH_DATA=<that folder>;
//       only source/reference.tif is read)
// Peer: apt-get install libvips-tools.
#include "bench/bench_images.h"
#include "bench/bench_tools.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Image = std::vector<unsigned short>;

Image g_src;
int g_w = 0, g_h = 0;

const double kSrgbToXyz[9] = {0.4360747, 0.3850649, 0.1430804, 0.2225045, 0.7168786,
                              0.0606169, 0.0139322, 0.0971045, 0.7141733};
const double kXyzToSrgb[9] = {3.133856, -1.6168667, -0.4906146, -0.9787684, 1.9161415,
                              0.033454, 0.0719453, -0.2289914, 1.4052427};

struct SDriver
{
    const char* name;
    const char* label;
};
const SDriver kDrivers[] = {{"MP_calcPixelReExposePicture", "ReExpose"},
                            {"MP_calcPixelbwpoint", "BWPoint"},
                            {"MP_calcPixelColorSpaceConversion", "ColorSpace"}};

std::unique_ptr<MP_Params> MakeParams(int driver)
{
    auto p = std::make_unique<MP_Params>();
    MP_InitParams(p.get(), g_w, g_h, g_w, g_h);
    p->p[0][0] = 0.5f;
    p->p[1][0] = 0.75f;
    p->lummin = 0.1f;
    p->lummax = 0.9f;
    if (driver == 2) {
        for (int i = 0; i < 9; ++i) {
            p->p[3][i] = float(kSrgbToXyz[i]);
            p->p[4][i] = float(kXyzToSrgb[i]);
        }
    }
    return p;
}

double RunMs(int driver, Image& dst)
{
    auto p = MakeParams(driver);
    QElapsedTimer t;
    t.start();
    const int rc = MP_ExecuteKernelCPU(kDrivers[driver].name, g_w, g_h, g_src.data(), dst.data(), 6, 6, p.get(), -1,
                                       0.0f, 1.0f);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (rc != MP_SUCCESS)
        std::printf("%s returned %d\n", kDrivers[driver].name, rc);
    return ms;
}

double BestRunMs(int driver, Image& dst, int runs)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, RunMs(driver, dst));
    return best;
}

// Largest difference of the driver's result from the double reference of
// each value (point operators) or from the source (colour space pair).
int MaxError(int driver, const Image& out)
{
    const double x = std::pow((1.5 - 0.75) / (1.5 - 0.5), 1.3);
    int worst = 0;
    for (size_t i = 0; i < g_src.size(); ++i) {
        const double v = double(g_src[i]) / 65535.0;
        double ref;
        if (driver == 0)
            ref = 65535.0 * std::pow(v, x);
        else if (driver == 1)
            ref = 65535.0 * std::clamp((v - 0.1) / 0.8, 0.0, 1.0);
        else
            ref = double(g_src[i]);
        worst = std::max(worst, int(std::ceil(std::fabs(double(out[i]) - ref) - 1e-9)));
    }
    return worst;
}

// The re-exposure table as a 65536 x 1 16-bit grey TIFF for vips maplut.
bool SaveLut(const QString& path)
{
    const double x = std::pow((1.5 - 0.75) / (1.5 - 0.5), 1.3);
    FIBITMAP* bmp = FreeImage_AllocateT(FIT_UINT16, 65536, 1);
    if (!bmp)
        return false;
    auto* line = reinterpret_cast<unsigned short*>(FreeImage_GetScanLine(bmp, 0));
    for (int i = 0; i < 65536; ++i)
        line[i] = static_cast<unsigned short>(65535.0 * std::pow(i / 65535.0, x));
    const bool ok = FreeImage_Save(FIF_TIFF, bmp, QFile::encodeName(path).constData(), TIFF_NONE);
    FreeImage_Unload(bmp);
    return ok;
}

// The product of the two matrices as a vips matrix file.
bool SaveMatrix(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray text = "3 3\n";
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double m = 0.0;
            for (int k = 0; k < 3; ++k)
                m += kXyzToSrgb[3 * i + k] * kSrgbToXyz[3 * k + j];
            text += QByteArray::number(m, 'g', 9) + (j < 2 ? " " : "\n");
        }
    }
    return f.write(text) == text.size();
}

void BM_Driver(benchmark::State& state)
{
    const int d = int(state.range(0));
    Image dst(g_src.size());
    for (auto _ : state)
        state.SetIterationTime(RunMs(d, dst) / 1000.0);
    state.SetLabel(kDrivers[d].label);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString input;
    if (!benchimages::StartPhotoBench(input, g_src, g_w, g_h))
        return 1;
    const int threads = MP_GetThreadCount();

    // ---- Speed against the memcpy floor, accuracy ----
    Image dst(g_src.size());
    const double copyMs = benchimages::PrintImageAndMemcpyFloor(g_src, g_w, g_h, dst);
    std::printf("%-12s %8s %10s %10s\n", "driver", "threads", "ms", "x memcpy");
    double atDefault[3] = {0.0, 0.0, 0.0};
    int error[3] = {0, 0, 0};
    for (int d = 0; d < 3; ++d) {
        for (int t : {1, 2, 4, 8}) {
            MP_InitThreadCount(t);
            const double ms = BestRunMs(d, dst, 3);
            std::printf("%-12s %8d %10.1f %10.2f\n", kDrivers[d].label, t, ms, ms / copyMs);
        }
        MP_InitThreadCount(threads);
        atDefault[d] = BestRunMs(d, dst, 5);
        error[d] = MaxError(d, dst);
        std::printf("%-12s %8s %10.1f %10.2f\n", kDrivers[d].label, "default", atDefault[d], atDefault[d] / copyMs);
    }
    bool speedGoal = true;
    for (double ms : atDefault)
        speedGoal = speedGoal && ms <= 3.0 * copyMs;
    const bool accuracyGoal = error[0] <= 1 && error[1] <= 1 && error[2] <= 150;
    std::printf("\n%-44s %10s\n", "largest error against double precision", "codes");
    std::printf("%-44s %10d\n", "ReExpose 0.5 -> 0.75 (bound 1)", error[0]);
    std::printf("%-44s %10d\n", "BWPoint 0.1 .. 0.9 (bound 1)", error[1]);
    std::printf("%-44s %10d\n", "ColorSpace sRGB -> XYZ -> sRGB (bound 150)", error[2]);

    // ---- Peers ----
    const QString vips = QStandardPaths::findExecutable("vips");
    if (vips.isEmpty()) {
        std::printf("\nvips not found (apt-get install libvips-tools): no peer, goals not judged\n");
        return 1;
    }
    const QString work = QDir::tempPath() + "/tarvo-bench-color";
    QDir().mkpath(work);
    if (RunProgram(vips, {"copy", input, work + "/source.v"}, threads) < 0.0 || !SaveLut(work + "/lut.tif") ||
        RunProgram(vips, {"copy", work + "/lut.tif", work + "/lut.v"}, threads) < 0.0 ||
        !SaveMatrix(work + "/pair.mat"))
        return 1;
    const double maplutMs =
        BestProgramMs(vips, {"maplut", work + "/source.v", work + "/maplut.v", work + "/lut.v"}, threads, 3);
    const double recombMs =
        BestProgramMs(vips, {"recomb", work + "/source.v", work + "/recomb.v", work + "/pair.mat"}, threads, 3);
    const double vipsCopyMs = BestProgramMs(vips, {"copy", work + "/source.v", work + "/copy.v"}, threads, 3);
    if (maplutMs < 0.0 || recombMs < 0.0 || vipsCopyMs < 0.0)
        return 1;
    std::printf("\n%-44s %10s\n", "beside vips (default threads)", "ms");
    std::printf("%-44s %10.1f\n", "vips maplut .v -> .v", maplutMs);
    std::printf("%-44s %10.1f\n", "vips recomb .v -> .v (float out)", recombMs);
    std::printf("%-44s %10.1f\n", "vips copy .v -> .v (reading and writing)", vipsCopyMs);
    std::printf("%-44s %10.1f\n", "ReExpose (in memory)", atDefault[0]);
    std::printf("%-44s %10.1f\n", "ColorSpace (in memory)", atDefault[2]);

    std::printf("\nGoal (each driver within 3x the memcpy): %s (%.2fx, %.2fx, %.2fx)\n", speedGoal ? "met" : "MISSED",
                atDefault[0] / copyMs, atDefault[1] / copyMs, atDefault[2] / copyMs);
    std::printf("Goal (accuracy bounds): %s\n\n", accuracyGoal ? "met" : "MISSED");

    for (int d = 0; d < 3; ++d)
        benchmark::RegisterBenchmark("BM_Driver", BM_Driver)->Arg(d)->UseManualTime()->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Memcpy", benchimages::BM_Memcpy, &g_src)->UseManualTime()->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return speedGoal && accuracyGoal ? 0 : 1;
}
