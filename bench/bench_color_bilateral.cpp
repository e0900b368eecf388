// The bilateral neighbourhood colour operators (local white balance, chromatic
// aberration, channel and edge-preserving smoothing, veiling glare) on the
// 24-megapixel photograph,
// in one run with OpenCV's bilateralFilter (32-bit float, diameter 2r + 1,
// sigmaSpace r, sigmaColor 10 % of full scale) on the same image (at radius
// 100 timed on a 1200 x 800 crop and scaled by the pixel count: the whole
// photograph takes longer than ten minutes):
//  - speed: each operator at its defaults and at radius 1, 10 and 100 (the
//    aberration, which visits every offset, at radius 1, 10, 20 and 30);
//  - quality: channel smoothing (equal amounts) and edge-preserving smoothing
//    (its sharpness slider at 0.25 and 1) on the photograph with seeded
//    Gaussian noise of sigma 5 %, PSNR and SSIM against the clean photograph
//    (metrics.py fidelity) beside bilateralFilter's best of three sigmaColor.
// Goals: the step grid bounds the samples per pixel, so radius 100 stays
// within 2x of radius 10 and radius 1 is no slower than radius 10; each of the
// step-grid operators at least as fast as bilateralFilter at radius 10 and 100.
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
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using benchimages::Image;

struct SOperator
{
    const char* name;
    const char* label;
    float radiusScale;  // px at slider 1
    int blendRow;
    int maskRow;        // -1 without a mask curve
    float sliders[4];   // catalogue defaults of rows 0..3 (radius first)
    int radii[3];       // radii timed beside the defaults
};

const SOperator kOperators[] = {
    {"MP_calcPixelLocalWhitebalance", "local white balance", 500.0f, 2, -1, {0.5f, 0.5f, 0, 0}, {1, 10, 100}},
    {"MP_calcPixelChromaticAberration", "chromatic aberration", 30.0f, 2, -1, {0.4f, 0.5f, 0, 0}, {1, 10, 30}},
    {"MP_calcPixelChannelSmooth", "channel smoothing", 500.0f, 4, -1, {0.5f, 0.5f, 0.5f, 0.5f}, {1, 10, 100}},
    {"MP_calcPixelVeilingGlare", "veiling glare", 500.0f, 3, 2, {0.75f, 0.6f, 0, 0}, {1, 10, 100}},
    {"MP_calcPixelImageSmooth", "edge-preserving smooth", 500.0f, 3, 2, {0.5f, 0.25f, 0, 0}, {1, 10, 100}},
};
constexpr int kChannelSmooth = 2;
constexpr int kImageSmooth = 4;

MP_Params Record(const SOperator& op, int radius)
{
    return benchfootprint::Record(op.name, op.sliders, 4, op.blendRow, op.maskRow, op.radiusScale, radius);
}

// Radius and step the driver derives from the record.
void Footprint(const SOperator& op, const MP_Params& p, int& radius, int& step)
{
    const int raw = int(p.p[0][0] * op.radiusScale * p.previewscalingfactor * p.unit_kernel_multiplier);
    if (op.radiusScale == 30.0f) {
        radius = std::max(1, raw);
        step = 1;
        return;
    }
    step = std::max(1, MP_calcLoopstep(p.loopstep, raw, &p));
    radius = std::max(1, raw - raw % step);
}

double RunMs(const SOperator& op, const MP_Params& p, const Image& src, Image& dst, int w, int h)
{
    return benchfootprint::RunMs(op.name, p, src, dst, w, h);
}

double BestMs(const SOperator& op, const MP_Params& p, const Image& src, Image& dst, int w, int h, int runs)
{
    return benchimages::BestMs(runs, [&] { return RunMs(op, p, src, dst, w, h); });
}

// bilateralFilter on float32 of the image at each radius (d = 2r + 1,
// sigmaSpace r, sigmaColor 0.1 of full scale): one JSON line of ms by radius.
// With a clean image and an output path, the best of three sigmaColor at
// radius 10 by PSNR is written there and its sigma printed too.
const char* const kOpenCVScript = R"(
import sys, time, json, cv2, numpy as np
src = cv2.imread(sys.argv[1], cv2.IMREAD_UNCHANGED).astype(np.float32)
res = {}
if sys.argv[2] == 'speed':
    for r in [int(v) for v in sys.argv[3:]]:
        # Beyond radius 50 on a 1200 x 800 crop, scaled by the pixel count.
        img = src if r < 50 else src[:800, :1200]
        t = time.time()
        cv2.bilateralFilter(img, 2 * r + 1, 0.1 * 65535.0, float(r))
        res[str(r)] = (time.time() - t) * 1000 * src.size / img.size
else:
    clean = cv2.imread(sys.argv[3], cv2.IMREAD_UNCHANGED).astype(np.float64)
    best = None
    for sc in (0.05, 0.1, 0.2):
        out = np.clip(np.rint(cv2.bilateralFilter(src, 21, sc * 65535.0, 10.0)), 0, 65535).astype(np.uint16)
        d = (out.astype(np.float64) - clean) / 65535.0
        p = 10 * np.log10(1.0 / max(np.mean(d * d), 1e-30))
        if best is None or p > best[0]:
            best = (p, sc, out)
    cv2.imwrite(sys.argv[4], best[2])
    res['sigma_color'] = best[1]
print(json.dumps(res))
)";

QJsonObject RunOpenCV(const QString& python, const QString& script, const QStringList& args, int threads)
{
    return benchfootprint::RunPython(python, script, args, threads);
}

Image AddGaussianNoise(const Image& clean, double sigma, unsigned seed)
{
    std::mt19937 rng(seed);
    std::normal_distribution<double> g(0.0, sigma * 65535.0);
    Image out(clean.size());
    for (size_t i = 0; i < clean.size(); ++i)
        out[i] = static_cast<unsigned short>(std::clamp(std::lround(double(clean[i]) + g(rng)), 0L, 65535L));
    return out;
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

    const QString work = QDir::tempPath() + "/tarvo_bench_bilateral";
    QDir().mkpath(work);
    const QString script = work + "/peer.py";
    if (!benchfootprint::WriteScript(script, kOpenCVScript))
        return 1;

    // ---- Peer speed ----
    const QJsonObject bil = python.isEmpty() ? QJsonObject{} : RunOpenCV(python, script, {input, "speed", "1", "10", "100"}, threads);
    if (bil.isEmpty()) {
        std::printf("OpenCV bilateralFilter not available (apt-get install python3-opencv)\n");
        return 1;
    }
    std::printf("OpenCV bilateralFilter (float32, d = 2r + 1, %d threads):", threads);
    for (const char* r : {"1", "10", "100"})
        std::printf("  r %s: %.0f ms", r, bil.value(r).toDouble());
    std::printf("\n\n");

    // ---- Operator speed ----
    bool ok = true;
    std::printf("%-22s %10s %6s %6s %10s %14s\n", "operator", "radius", "r", "step", "ms", "x bilateral");
    for (const SOperator& op : kOperators) {
        double at[3] = {};
        for (int k = -1; k < 3; ++k) {
            const int radius = k < 0 ? 0 : op.radii[k];
            const MP_Params p = Record(op, radius);
            int r = 0, step = 0;
            Footprint(op, p, r, step);
            const double ms = BestMs(op, p, img, dst, w, h, radius == 100 || k < 0 ? 2 : 3);
            if (ms < 0.0) {
                std::printf("%s failed\n", op.name);
                return 1;
            }
            const QString key = QString::number(radius);
            const double peer = bil.value(key).toDouble(-1.0);
            char ratio[32] = "";
            if (peer > 0.0)
                std::snprintf(ratio, sizeof ratio, "%.2f", ms / peer);
            std::printf("%-22s %10s %6d %6d %10.0f %14s\n", op.label, k < 0 ? "default" : qPrintable(key), r, step, ms,
                        ratio);
            if (k >= 0)
                at[k] = ms;
        }
        if (op.radiusScale == 30.0f)
            continue;  // every offset: time per radius reported, no goal
        const bool grid = at[2] <= 2.0 * at[1] && at[0] <= at[1] * 1.05;
        const bool peer = at[1] <= bil.value("10").toDouble() && at[2] <= bil.value("100").toDouble();
        if (!grid)
            std::printf("  goal missed: radius 100 within 2x of radius 10, radius 1 no slower\n");
        if (!peer)
            std::printf("  goal missed: at least as fast as bilateralFilter at radius 10 and 100\n");
        ok = ok && grid && peer;
    }

    // ---- Quality: channel smoothing on the noisy photograph ----
    const Image noisy = AddGaussianNoise(img, 0.05, 1);
    const QString truth = work + "/clean.tif", noisyPath = work + "/noisy.tif";
    if (!benchimages::SaveRGB48(truth, img, w, h) || !benchimages::SaveRGB48(noisyPath, noisy, w, h))
        return 1;
    std::printf("\nQuality: Gaussian noise sigma 5 %%, PSNR dB and SSIM against the clean photograph\n");
    auto score = [&](const char* label, const QString& path) {
        const SFidelity f = Fidelity(python, path, truth);
        std::printf("  %-46s %8.2f %8.4f\n", label, f.psnr, f.ssim);
    };
    score("noisy input", noisyPath);
    const SOperator& smooth = kOperators[kChannelSmooth];
    for (int radius : {0, 10}) {
        for (float amount : {0.5f, 1.0f}) {
            MP_Params p = Record(smooth, radius);
            p.p[1][0] = p.p[2][0] = p.p[3][0] = amount;
            if (RunMs(smooth, p, noisy, dst, w, h) < 0.0)
                return 1;
            const QString path = work + "/smooth.tif";
            benchimages::SaveRGB48(path, dst, w, h);
            char label[96];
            std::snprintf(label, sizeof label, "channel smoothing, %s, amounts %.1f",
                          radius ? "radius 10" : "default radius", amount);
            score(label, path);
        }
    }
    const SOperator& edge = kOperators[kImageSmooth];
    for (int radius : {0, 10}) {
        for (float sharpness : {0.25f, 1.0f}) {
            MP_Params p = Record(edge, radius);
            p.p[1][0] = sharpness;
            if (RunMs(edge, p, noisy, dst, w, h) < 0.0)
                return 1;
            const QString path = work + "/edge.tif";
            benchimages::SaveRGB48(path, dst, w, h);
            char label[96];
            std::snprintf(label, sizeof label, "edge-preserving smoothing, %s, sharpness %.2f",
                          radius ? "radius 10" : "default radius", sharpness);
            score(label, path);
        }
    }
    const QString bilPath = work + "/bilateral.tif";
    const QJsonObject best = RunOpenCV(python, script, {noisyPath, "quality", truth, bilPath}, threads);
    char label[96];
    std::snprintf(label, sizeof label, "OpenCV bilateral, d 21, best sigmaColor %.2f", best.value("sigma_color").toDouble());
    score(label, bilPath);

    std::printf("\n%s\n", ok ? "All goals met." : "Some goals missed.");
    return ok ? 0 : 1;
}
