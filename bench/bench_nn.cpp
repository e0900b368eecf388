// Network-engine services on the benchmark photograph (24 MP RGB48), in one run:
//  - the local deviation image, the gradient image (radius 1) and the three
//    image means beside a single-threaded memcpy of the image;
//  - the detail image at radius 1, 3, 5 and 7, and at radius 7 beside
//    OpenCV's filter2D with the same 15 x 15 window (weights dx^2 + dy^2) on
//    the 16-bit image, timed in its own process with the same thread count;
//  - each builder on one thread, for scale.
// Goals at default parameters (the engine's thread count): local deviation,
// gradient and means each within 3x the memcpy; the detail image at radius 7
// no slower than filter2D. Exits 1 when the data or the peer is missing or a
// goal is missed.
//
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py --width 6000 --height 4000
//       --only bracket --out /tmp/bench-data/tm24   (or TARVO_BENCH_DATA=<that folder>;
//       only source/reference.tif is read)
// Peer: apt-get install python3-opencv.
#include "bench/bench_images.h"
#include "bench/bench_tools.h"
#include "engine/nn/mp_nn_features.h"
#include "engine/runtime/mp_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

namespace {

using benchimages::Image;

Image g_src;
int g_w = 0, g_h = 0;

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

// OpenCV: filter2D of the 16-bit image with the detail window's weights,
// best of three, in ms.
const char* const kOpenCVScript = R"(
import sys, time, json, cv2, numpy as np
src, r, threads = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
cv2.setNumThreads(threads)
img = cv2.imread(src, cv2.IMREAD_UNCHANGED)
d = np.arange(-r, r + 1, dtype=np.float32)
k = (d[None, :] ** 2 + d[:, None] ** 2) / float(r * r)
k /= k.sum()
best = 1e30
for _ in range(3):
    t = time.perf_counter()
    out = cv2.filter2D(img, -1, k, borderType=cv2.BORDER_REPLICATE)
    best = min(best, (time.perf_counter() - t) * 1000.0)
print(json.dumps({"ms": best}))
)";

// Runs the detail image without its own log line in the table.
double DetailMs(Image& dst, int r, int runs)
{
    return BestMs([&] { MP_NN_CreateDetailRGBImage(g_src.data(), dst.data(), g_w, g_h, r); }, runs);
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
    Image grey(size_t(g_w) * g_h);
    const double copyMs = benchimages::PrintImageAndMemcpyFloor(g_src, g_w, g_h, dst);

    // ---- Against the memcpy ----
    const double devMs = BestMs([&] { MP_NN_CreateLocalDeviationImage(g_src.data(), grey.data(), g_w, g_h, 4095.0f); }, 5);
    const double gradMs = BestMs([&] { MP_NN_CreateGradientImage(g_src.data(), dst.data(), g_w, g_h, 1, 4.5f); }, 5);
    float m[7];
    const double meansMs = BestMs(
        [&] {
            m[0] = MP_NN_GetMeanGrey(g_src.data(), g_w, g_h);
            MP_NN_GetChannelMeans(g_src.data(), g_w, g_h, &m[1], &m[2], &m[3]);
            MP_NN_GetChannelPairMeans(g_src.data(), g_w, g_h, &m[4], &m[5], &m[6]);
        },
        5);
    MP_InitThreadCount(1);
    const double devOneMs = BestMs([&] { MP_NN_CreateLocalDeviationImage(g_src.data(), grey.data(), g_w, g_h, 4095.0f); }, 1);
    const double gradOneMs = BestMs([&] { MP_NN_CreateGradientImage(g_src.data(), dst.data(), g_w, g_h, 1, 4.5f); }, 1);
    const double meanOneMs = BestMs([&] { m[0] = MP_NN_GetMeanGrey(g_src.data(), g_w, g_h); }, 1);
    const double detailOneMs = DetailMs(dst, 7, 1);
    MP_InitThreadCount(threads);

    // ---- Detail image by radius ----
    double detailMs[4];
    const int radii[4] = {1, 3, 5, 7};
    for (int i = 0; i < 4; ++i)
        detailMs[i] = DetailMs(dst, radii[i], 3);

    std::printf("\n%-40s %10s %10s\n", "against the memcpy", "ms", "x memcpy");
    bool copyGoal = true;
    auto report = [&](const char* label, double ms) {
        copyGoal = copyGoal && ms <= 3.0 * copyMs;
        std::printf("%-40s %10.1f %10.2f\n", label, ms, ms / copyMs);
    };
    report("local deviation (scale 4095)", devMs);
    report("gradient, radius 1", gradMs);
    report("seven means (three calls)", meansMs);
    std::printf("%-40s %10.1f (one thread)\n", "local deviation", devOneMs);
    std::printf("%-40s %10.1f (one thread)\n", "gradient, radius 1", gradOneMs);
    std::printf("%-40s %10.1f (one thread)\n", "mean grey", meanOneMs);
    std::printf("means: grey %.6f, R %.6f, G %.6f, B %.6f, RG %.6f, RB %.6f, GB %.6f\n", m[0], m[1], m[2], m[3],
                m[4], m[5], m[6]);
    std::printf("\n%-40s %10s\n", "detail image", "ms");
    for (int i = 0; i < 4; ++i)
        std::printf("radius %-33d %10.1f\n", radii[i], detailMs[i]);
    std::printf("%-40s %10.1f (one thread)\n", "radius 7", detailOneMs);

    // ---- OpenCV filter2D, same window ----
    const QString python = QFileInfo::exists("/usr/bin/python3") ? QString("/usr/bin/python3") : QString();
    const QString work = QDir::tempPath() + "/tarvo-bench-nn";
    QDir().mkpath(work);
    {
        QFile f(work + "/filter2d.py");
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(kOpenCVScript);
    }
    QString out;
    if (python.isEmpty() || RunProgram(python, {work + "/filter2d.py", input, "7", QString::number(threads)},
                                       threads, &out) < 0.0) {
        std::printf("\n/usr/bin/python3 with OpenCV not found (apt-get install python3-opencv): no peer, goals not "
                    "judged\n");
        return 1;
    }
    const double cvMs =
        QJsonDocument::fromJson(out.trimmed().section('\n', -1).toUtf8()).object().value("ms").toDouble(-1.0);
    std::printf("%-40s %10.1f\n", "OpenCV filter2D 15 x 15, 16-bit", cvMs);
    const bool detailGoal = cvMs > 0.0 && detailMs[3] <= cvMs;

    std::printf("\nGoal (local deviation, gradient and means within 3x the memcpy): %s\n", copyGoal ? "met" : "MISSED");
    std::printf("Goal (detail image, radius 7, no slower than filter2D): %s (%.2fx)\n\n", detailGoal ? "met" : "MISSED",
                cvMs / detailMs[3]);

    benchmark::RegisterBenchmark("BM_Memcpy", benchimages::BM_Memcpy, &g_src)->UseManualTime()->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return copyGoal && detailGoal ? 0 : 1;
}
