// Retinex, iterative tone mapping and the second-stage tone operators on the
// benchmark photograph (24 MP), in one run:
//  - the recursive Gaussian of a full-size float plane at sigma 2 and 127;
//    goal: sigma 127 within 15 % of sigma 2 (cost independent of sigma);
//  - Retinex and luminance Retinex at five scales beside `vips gaussblur` at
//    sigma 127 on the same image with as many threads (vips' own format in
//    and out, less a `vips copy`); goals: three channel blurs at sigma 127 and
//    the whole five-scale Retinex each no slower than vips' blur;
//  - the weighted black/white point beside ImageMagick's
//    -contrast-stretch 0.005%x0.00125% and histogram equalisation beside
//    -equalize (their runs less a plain read and write); goals: at least as fast;
//  - every operator whose steps all exist at its defaults: its time, the time
//    of its steps and own passes, and the overhead over them; goal: within 10 %.
// Exits 1 when the data or a peer is missing or a goal is missed.
//
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py --width 6000 --height 4000
//       --only bracket --out /tmp/bench-data/tm24   (or TARVO_BENCH_DATA=<that folder>)
// Peers: apt-get install libvips-tools imagemagick.
#include "bench/bench_images.h"
#include "bench/bench_tools.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_params.h"
#include "engine/operators/tonemapping/mp_tm_retinex.h"
#include "engine/operators/tonemapping/mp_tm_second.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_operator_shared.h"
#include "engine/runtime/mp_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using benchimages::Image;

Image g_src;
int g_w = 0, g_h = 0;

void SetY(MP_Params* p, int row, const float y[6])
{
    for (int i = 0; i < 6; ++i) {
        p->p[row][2 * i] = 0.2f * float(i);
        p->p[row][2 * i + 1] = y[i];
    }
}

struct SOp
{
    const char* name;
    MP_KernelDriverFn* fn;
    int layerRow;
    std::vector<float> sliders;  // catalogue defaults
};

// Defaults of the catalogue; the iterative operators at radius 0.1.
const SOp kOps[] = {
    {"TMitercontrast", MP_calcPixelTMitercontrast, 6, {0.1f, 0.5f, 0.5f}},
    {"TMiterbrillance", MP_calcPixelTMiterbrillance, 6, {0.1f, 0.5f, 0.5f}},
    {"WeighedBW", MP_calcPixelWeighedBW, 1, {0.0f}},
    {"HistogramEqualize", MP_calcPixelHistogramEqualize, 1, {0.5f}},
    {"DynamicLuminance", MP_calcPixelDynamicLuminance, 2, {0.5f, 0.0f}},
    {"DoubleDynamicLuminance", MP_calcPixelDoubleDynamicLuminance, 2, {0.5f, 0.0f}},
    {"Polfilter", MP_calcPixelPolfilter, 3, {0.5f, 0.75f, 0.75f}},
    {"Pastell", MP_calcPixelPastell, 3, {0.75f, 0.5f, 0.5f}},
    {"ReduceFog", MP_calcPixelReduceFog, 1, {0.5f}},
    {"FlattenLuminance", MP_calcPixelFlattenLuminance, 4, {0.75f, 0.2f, 0.5f}},
    {"BWcorrection", MP_calcPixelBWcorrection, 8, {0.6f, 0.5f, 0.5f, 0.45f, 0.45f, 0.5f, 0.5f, 0.55f}},
    {"ToneCalibrate", MP_calcPixelToneCalibrate, 7, {0.6f, 0.5f, 0.5f, 0.55f, 0.5f, 0.0f}},
    {"AutoRGBTransform", MP_calcPixelAutoRGBTransform, 2, {0.15f, 0.5f}},
};

std::unique_ptr<MP_Params> MakeParams(const SOp& op)
{
    auto p = std::make_unique<MP_Params>();
    MP_InitParams(p.get(), g_w, g_h, g_w, g_h);
    p->unit_kernel_multiplier = 1.0f;
    p->cpu_loopstep_mulitplier = 17.5f;
    p->tmedgeprotectexp = 1.0f;
    for (size_t i = 0; i < op.sliders.size(); ++i)
        p->p[i][0] = op.sliders[i];
    p->p[op.layerRow][1] = 100.0f;
    const float ones[6] = {1, 1, 1, 1, 1, 1};
    if (op.layerRow == 6)
        SetY(p.get(), 5, ones);
    if (op.fn == MP_calcPixelFlattenLuminance)
        p->p[3][2] = p->p[3][3] = p->p[3][4] = 0.15f;
    if (op.fn == MP_calcPixelToneCalibrate)
        p->p[6][2] = p->p[6][3] = p->p[6][4] = 0.5f;
    const int r = int(p->p[0][0] * 500.0f);
    MP_calcKernelWidths(r < 1 ? 1 : r, p.get());
    return p;
}

// Best of `runs`: the operator's time and its steps' time (ms).
void RunOp(const SOp& op, Image& dst, int runs, double& ms, double& stepMs)
{
    ms = 1e30;
    for (int k = 0; k < runs; ++k) {
        auto p = MakeParams(op);
        MP_TMResetStepTime();
        QElapsedTimer t;
        t.start();
        const int rc = op.fn(g_w, g_h, g_src.data(), dst.data(), 6, 6, p.get());
        const double run = double(t.nsecsElapsed()) / 1e6;
        if (rc != MP_SUCCESS)
            std::printf("%s returned %d\n", op.name, rc);
        if (run < ms) {
            ms = run;
            stepMs = MP_TMGetStepTime();
        }
    }
}

double RetinexMs(MP_KernelDriverFn* fn, Image& dst, int runs)
{
    return benchimages::BestMs(runs, [&] {
        auto p = std::make_unique<MP_Params>();
        MP_InitParams(p.get(), g_w, g_h, g_w, g_h);
        p->p[0][0] = 1.0f;  // five scales
        p->p[1][0] = 1.0f;
        p->p[2][0] = 0.5f;
        const float ones[6] = {1, 1, 1, 1, 1, 1};
        SetY(p.get(), 5, ones);
        p->p[6][1] = 100.0f;
        QElapsedTimer t;
        t.start();
        fn(g_w, g_h, g_src.data(), dst.data(), 6, 6, p.get());
        return double(t.nsecsElapsed()) / 1e6;
    });
}

double PlaneBlurMs(std::vector<float>& plane, std::vector<float>& temp, float sigma, int runs)
{
    return benchimages::BestMs(runs, [&] {
        QElapsedTimer t;
        t.start();
        MP_GaussRecursivePlane(plane.data(), temp.data(), g_w, g_h, sigma);
        return double(t.nsecsElapsed()) / 1e6;
    });
}

QString FindProgram(const char* name)
{
    QString p = QStandardPaths::findExecutable(name, {"/usr/bin", "/usr/local/bin"});
    return p.isEmpty() ? QStandardPaths::findExecutable(name) : p;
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
    bool goals = true;
    const bool all = qEnvironmentVariableIsEmpty("TARVO_BENCH_ONLY");

    // ---- Recursive Gaussian and Retinex beside vips gaussblur ----
    double blur127 = 0.0, retinex = 0.0;
    if (all || benchimages::BenchCaseSelected("retinex")) {
        const size_t n = size_t(g_w) * g_h;
        std::vector<float> plane(n), temp(n);
        for (size_t i = 0; i < n; ++i)
            plane[i] = float(g_src[3 * i + 1]) / 256.0f + 1.0f;
        const double blur2 = PlaneBlurMs(plane, temp, 2.0f, 3);
        blur127 = PlaneBlurMs(plane, temp, 127.0f, 3);
        const bool flat = blur127 <= 1.15 * blur2;
        goals = goals && flat;
        std::printf("recursive Gaussian of one %d x %d float plane: sigma 2 %.1f ms, sigma 127 %.1f ms (%.2fx): "
                    "goal (within 15 %%) %s\n",
                    g_w, g_h, blur2, blur127, blur127 / blur2, flat ? "met" : "MISSED");
        retinex = RetinexMs(MP_calcPixelRetinex, dst, 3);
        const double lum = RetinexMs(MP_calcPixelLumRetinex, dst, 3);
        std::printf("Retinex, five scales: %.1f ms (%.1fx memcpy); luminance Retinex %.1f ms\n", retinex,
                    retinex / copyMs, lum);

        const QString vips = FindProgram("vips");
        if (vips.isEmpty()) {
            std::printf("vips not found (apt-get install libvips-tools): no peer, goal not judged\n");
            return 1;
        }
        const QString work = QDir::tempPath() + "/tarvo-bench-tm-second";
        QDir().mkpath(work);
        if (RunProgram(vips, {"copy", input, work + "/source.v"}, threads) < 0.0)
            return 1;
        const double vipsCopy = BestProgramMs(vips, {"copy", work + "/source.v", work + "/copy.v"}, threads, 3);
        const double vipsBlur =
            BestProgramMs(vips, {"gaussblur", work + "/source.v", work + "/blur.v", "127"}, threads, 3);
        if (vipsCopy < 0.0 || vipsBlur < 0.0)
            return 1;
        const double vipsCompute = std::max(1.0, vipsBlur - vipsCopy);
        const bool blurGoal = 3.0 * blur127 <= vipsCompute;
        const bool retinexGoal = retinex <= vipsCompute;
        goals = goals && blurGoal && retinexGoal;
        std::printf("vips gaussblur sigma 127: %.1f ms, less vips copy %.1f ms: %.1f ms (%d threads)\n", vipsBlur,
                    vipsCopy, vipsCompute, threads);
        std::printf("Goal (three channel blurs at sigma 127, %.1f ms, no slower than vips): %s (%.2fx)\n",
                    3.0 * blur127, blurGoal ? "met" : "MISSED", vipsCompute / (3.0 * blur127));
        std::printf("Goal (five-scale Retinex no slower than vips' one blur): %s (%.2fx)\n\n",
                    retinexGoal ? "met" : "MISSED", vipsCompute / retinex);
    }

    // ---- Weighted black/white point and equalisation beside ImageMagick ----
    if (all || benchimages::BenchCaseSelected("magick")) {
        const QString convert = FindProgram("convert");
        if (convert.isEmpty()) {
            std::printf("ImageMagick's convert not found (apt-get install imagemagick): goals not judged\n");
            return 1;
        }
        const QString work = QDir::tempPath() + "/tarvo-bench-tm-second";
        QDir().mkpath(work);
        auto magick = [&](const QStringList& ops) {
            QStringList args = QStringList{input} + ops + QStringList{"-compress", "none", "-depth", "16",
                                                                       work + "/magick.tif"};
            QFile::remove(work + "/magick.tif");
            return BestProgramMs(convert, args, threads, 3);
        };
        const double plain = magick({});
        struct SPeer
        {
            const SOp* op;
            QStringList args;
        } peers[] = {{&kOps[2], {"-contrast-stretch", "0.005%x0.00125%"}}, {&kOps[3], {"-equalize"}}};
        std::printf("%-22s %12s %14s %10s %8s\n", "operator", "ours ms", "convert ms", "ratio", "goal");
        for (const SPeer& peer : peers) {
            double ms = 0.0, steps = 0.0;
            RunOp(*peer.op, dst, 3, ms, steps);
            const double theirs = magick(peer.args);
            if (plain < 0.0 || theirs < 0.0)
                return 1;
            const double compute = std::max(1.0, theirs - plain);
            const bool met = ms <= compute;
            goals = goals && met;
            std::printf("%-22s %12.1f %14.1f %10.2f %8s\n", peer.op->name, ms, compute, compute / ms,
                        met ? "met" : "MISSED");
        }
        std::printf("(convert: its run less a plain read and write of %.0f ms, %d threads)\n\n", plain, threads);
    }

    // ---- Overhead over the steps ----
    if (all || benchimages::BenchCaseSelected("overhead")) {
        std::printf("%-24s %10s %10s %10s %10s %8s\n", "operator (defaults)", "ms", "steps ms", "overhead",
                    "x memcpy", "goal 10%");
        for (const SOp& op : kOps) {
            double ms = 0.0, steps = 0.0;
            RunOp(op, dst, 3, ms, steps);
            const double over = (ms - steps) / std::max(steps, 1e-3);
            const bool met = over <= 0.10;
            goals = goals && met;
            std::printf("%-24s %10.1f %10.1f %9.1f%% %10.1f %8s\n", op.name, ms, steps, 100.0 * over, ms / copyMs,
                        met ? "met" : "MISSED");
        }
    }
    std::printf("\nAll goals: %s\n", goals ? "met" : "MISSED");
    return goals ? 0 : 1;
}
