// Local contrast (plain and masked), chroma balance, the edge enhancers (edge,
// hue-selective, artistic), local contour and colour contrast on the
// 24-megapixel photograph, in one run with OpenCV's bilateralFilter at the
// same spatial extent (float32, d = 2r + 1, sigmaSpace r, sigmaColor 10 % of
// full scale; from radius 50 on a crop, scaled by the pixel count, since the
// whole photograph takes many minutes there) and createCLAHE (16-bit grey,
// 8 x 8 tiles, for reference):
//  - each operator at its catalogue defaults and at radius 1, 10 and 100 on
//    every core, with ns per pixel;
//  - local contrast and the edge enhancer at radius 10 on 1, 2, 4 and 8
//    threads beside bilateralFilter at radius 10 on as many threads.
// Goals (judged at the defaults): each footprint operator at least as fast as
// bilateralFilter at its default radius; the step grid keeps the time per
// pixel near flat over the radius (radius 100 within 2x of radius 10).
// Exits 1 when the data or the peer is missing or a goal is missed.
//
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py --width 6000 --height 4000
//       --only bracket --out /tmp/bench-data/tm24   (or TARVO_BENCH_DATA=<that folder>)
// Peer: apt-get install python3-opencv.
#include "bench/bench_footprint.h"
#include "bench/bench_images.h"
#include "bench/bench_tools.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_operator_shared.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"
#include "pipeline/mp_kernel_traits.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

namespace {

using benchimages::Image;

struct SOperator
{
    const char* name;
    const char* label;
    int blendRow;
    int maskRow;        // -1 without a mask curve
    float sliders[7];   // catalogue defaults of rows 0..6 (radius first)
    bool footprint;     // radius slider and a footprint walk
};

const SOperator kOperators[] = {
    {"MP_calcPixelLocalContrast", "local contrast", 3, 2, {0.5f, 0.5f}, true},
    {"MP_calcPixelMaskLocalContrast", "local contrast (mask)", 8, 7, {0.5f, 0.5f, 0.5f, 0.2f, 0.5f, 0, 0}, true},
    {"MP_calcPixelEnhance", "edge enhancer", 4, 3, {0.7f, 0.6f, 0.1f}, true},
    {"MP_calcPixelColorEnhance", "hue edge enhancer", 4, -1, {0.7f, 0.5f, 0.2f}, true},
    {"MP_calcPixelArtworkEnhance", "artistic enhancer", 2, -1, {0.5f, 0.5f}, true},
    {"MP_calcPixelLocalContour", "local contour", 3, 2, {0.2f, 0.75f}, true},
    {"MP_calcPixelColorContrast", "colour contrast", 3, 2, {0.5f, 0.5f}, true},
    {"MP_calcPixelBalanceChroma", "chroma balance", 3, 2, {0.5f, 0.49f}, false},
};

// The record at the catalogue defaults, or at radius r (unit kernel multiplier 1).
MP_Params Record(const SOperator& op, int radius)
{
    MP_Params p = benchfootprint::Record(op.name, op.sliders, 7, op.blendRow, op.maskRow, 500.0f, radius);
    if (std::string(op.name) == "MP_calcPixelColorEnhance")
        p.p[3][2] = p.p[3][3] = p.p[3][4] = 1.0f;
    return p;
}

// Raw radius, radius and grid step the driver derives from the record.
void Footprint(const MP_Params& p, int& raw, int& radius, int& step)
{
    raw = int(p.p[0][0] * 500.0f * p.previewscalingfactor * p.unit_kernel_multiplier);
    step = std::max(1, MP_calcLoopstep(p.loopstep, raw, &p));
    radius = std::max(1, raw - raw % step);
}

double RunMs(const SOperator& op, const MP_Params& p, const Image& src, Image& dst, int w, int h)
{
    return benchfootprint::RunMs(op.name, p, src, dst, w, h);
}

// bilateralFilter on float32 at each radius (d = 2r + 1, sigmaSpace r,
// sigmaColor 0.1 of full scale; beyond radius 50 on a crop of about a million
// pixels, beyond 150 of a quarter of that, scaled by the pixel count) and
// createCLAHE on the 16-bit grey image; "threads" sets cv2's thread count.
const char* const kOpenCVScript = R"(
import sys, time, json, cv2, numpy as np
cv2.setNumThreads(int(sys.argv[2]))
src = cv2.imread(sys.argv[1], cv2.IMREAD_UNCHANGED)
f = src.astype(np.float32)
res = {}
for r in [int(v) for v in sys.argv[3:]]:
    img = f if r < 50 else (f[:800, :1200] if r < 150 else f[:400, :600])
    t = time.time()
    cv2.bilateralFilter(img, 2 * r + 1, 0.1 * 65535.0, float(r))
    res[str(r)] = (time.time() - t) * 1000 * f.size / img.size
grey = cv2.cvtColor(src, cv2.COLOR_BGR2GRAY)
t = time.time()
cv2.createCLAHE(clipLimit=2.0, tileGridSize=(8, 8)).apply(grey)
res['clahe'] = (time.time() - t) * 1000
print(json.dumps(res))
)";

QJsonObject RunOpenCV(const QString& python, const QString& script, const QString& input, int threads,
                      const std::set<int>& radii)
{
    QStringList args{input, QString::number(threads)};
    for (int r : radii)
        args << QString::number(r);
    return benchfootprint::RunPython(python, script, args, threads);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString input;
    Image img;
    int w = 0, h = 0;
    if (!benchimages::StartPhotoBench(input, img, w, h))
        return 1;
    const QString python = QFile::exists("/usr/bin/python3") ? QString("/usr/bin/python3") : QString();
    const int threads = MP_GetThreadCount();
    Image dst(img.size());
    benchimages::PrintImageAndMemcpyFloor(img, w, h, dst);
    const double pixels = double(w) * double(h);

    const QString work = QDir::tempPath() + "/tarvo_bench_enhance_bilateral";
    QDir().mkpath(work);
    const QString script = work + "/peer.py";
    if (!benchfootprint::WriteScript(script, kOpenCVScript))
        return 1;
    // The peer at every radius the table times, the defaults' radii included.
    std::set<int> radii{1, 10, 100};
    for (const SOperator& op : kOperators)
        if (op.footprint) {
            int raw = 0, r = 0, step = 0;
            Footprint(Record(op, 0), raw, r, step);
            radii.insert(std::max(1, raw));
        }
    std::printf("Input: %s\n", qPrintable(input));
    const QJsonObject peer = python.isEmpty() ? QJsonObject{} : RunOpenCV(python, script, input, threads, radii);
    if (peer.isEmpty()) {
        std::printf("OpenCV not available (apt-get install python3-opencv)\n");
        return 1;
    }
    std::printf("OpenCV (%d threads): createCLAHE %.0f ms; bilateralFilter (float32, d = 2r + 1):", threads,
                peer.value("clahe").toDouble());
    for (int r : radii)
        std::printf("  r %d: %.0f ms", r, peer.value(QString::number(r)).toDouble());
    std::printf("\n\n");

    bool ok = true;
    std::printf("%-22s %8s %5s %5s %10s %8s %12s\n", "operator", "radius", "r", "step", "ms", "ns/px", "x bilateral");
    for (const SOperator& op : kOperators) {
        if (!benchimages::BenchCaseSelected(op.label))
            continue;
        double at[3] = {};
        double defaultRatio = 0.0;
        for (int k = -1; k < (op.footprint ? 3 : 0); ++k) {
            const int radius = k < 0 ? 0 : (k == 0 ? 1 : (k == 1 ? 10 : 100));
            const MP_Params p = Record(op, radius);
            int raw = 0, r = 0, step = 0;
            if (op.footprint)
                Footprint(p, raw, r, step);
            const double ms = benchimages::BestMs(2, [&] { return RunMs(op, p, img, dst, w, h); });
            if (ms < 0.0) {
                std::printf("%s failed\n", op.name);
                return 1;
            }
            const double bil = op.footprint ? peer.value(QString::number(std::max(1, raw))).toDouble(-1.0) : -1.0;
            char ratio[32] = "";
            if (bil > 0.0)
                std::snprintf(ratio, sizeof ratio, "%.3f", ms / bil);
            std::printf("%-22s %8s %5d %5d %10.0f %8.2f %12s\n", op.label,
                        k < 0 ? "default" : qPrintable(QString::number(radius)), r, step, ms, ms * 1e6 / pixels, ratio);
            if (k < 0 && bil > 0.0)
                defaultRatio = ms / bil;
            if (k >= 0)
                at[k] = ms;
        }
        if (!op.footprint)
            continue;
        const bool flat = at[2] <= 2.0 * at[1];
        const bool fast = defaultRatio > 0.0 && defaultRatio <= 1.0;
        if (!flat)
            std::printf("  goal missed: radius 100 within 2x of radius 10\n");
        if (!fast)
            std::printf("  goal missed: at least as fast as bilateralFilter at the default radius\n");
        ok = ok && flat && fast;
    }

    // ---- Threads ----
    std::printf("\nThreads, radius 10 (ms)\n%-22s", "");
    const int counts[4] = {1, 2, 4, 8};
    for (int n : counts)
        std::printf(" %10d", n);
    std::printf("\n");
    for (int i : {0, 2}) {
        const SOperator& op = kOperators[i];
        std::printf("%-22s", op.label);
        for (int n : counts) {
            MP_InitThreadCount(n);
            const MP_Params p = Record(op, 10);
            std::printf(" %10.0f", RunMs(op, p, img, dst, w, h));
        }
        std::printf("\n");
    }
    MP_InitThreadCount(threads);
    std::printf("%-22s", "bilateralFilter");
    for (int n : counts) {
        const QJsonObject one = RunOpenCV(python, script, input, n, {10});
        std::printf(" %10.0f", one.value("10").toDouble(-1.0));
    }
    std::printf("\n\n%s\n", ok ? "All goals met." : "Some goals missed.");
    return ok ? 0 : 1;
}
