// The stencil painter on the 24 MP photograph:
//  - one best-match search per edit at qualities 0..4, radii 0.009, 0.03 and
//    0.05, with 0, 50 and 200 other units in the table;
//  - the painter's recalculation of all sources over 100 units;
//  - MP_StencilApplyAll with 500 units beside a memcpy of the image
//    (goal: within 3x the memcpy);
//  - the quality inside synthetic dust discs: PSNR and SSIM of our
//    correction (search, then apply) beside OpenCV's inpaint (Telea) of the
//    same discs, same run (goal: PSNR at most 1 dB below OpenCV's).
// Exits 1 when the data is missing or a goal is missed.
//
// Data: the 24 MP photograph of the bench data (see bench_images.h).
// Peer: apt-get install python3-opencv (the quality line is left out without it).

#include "bench/bench_images.h"
#include "bench/bench_quiet.h"
#include "bench/bench_tools.h"
#include "engine/display/mp_colordirection.h"
#include "engine/stencil/mp_stencil.h"
#include "gui/tools/stencil/stencil_painter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Shared by the benchmarks and main: main loads the photograph and builds its pyramid before
// RunSpecifiedBenchmarks, and the benchmark bodies read both through these globals. Pixels are
// three interleaved 16-bit channels, so pixel p starts at value p * 3.
benchimages::Image g_Photo;
std::vector<unsigned short> g_Pyramid;
int g_W = 0, g_H = 0;

// n units spread over the image on a grid, radius r.
void StencilBenchUnits(int n, float r, std::vector<float>& x, std::vector<float>& y, std::vector<float>& radius)
{
    // The vectors are emptied first, so a caller can reuse the same three for another layout, as
    // main does; with n = 0 they stay empty.
    x.clear();
    y.clear();
    radius.clear();
    // Smallest square grid that holds n cells: 50 units give side 8, 500 give side 23. It is
    // filled row by row, so the last rows may stay short or empty. The lower bound of 1 covers n =
    // 0.
    const int side = std::max(1, int(std::ceil(std::sqrt(double(n)))));
    for (int i = 0; i < n; ++i) {
        // The half step puts each unit at the centre of its cell in relative coordinates, so none
        // lies on the image border: with side 23 the first is at 0.5 / 23 = 0.022.
        x.push_back((float(i % side) + 0.5f) / float(side));
        y.push_back((float(i / side) + 0.5f) / float(side));
        radius.push_back(r);
    }
}

void BM_StencilSearch(benchmark::State& state)
{
    const int quality = int(state.range(0));
    // Benchmark arguments are integers, so the radius travels in thousandths: 9 becomes 0.009.
    const float r = float(state.range(1)) / 1000.0f;
    const int others = int(state.range(2));
    std::vector<float> x, y, radius;
    StencilBenchUnits(others, 0.02f, x, y, radius);
    // The unit to search for goes in last, behind the others, so its index equals their count and
    // the total passed below is one more.
    x.push_back(0.37f);
    y.push_back(0.41f);
    radius.push_back(r);
    MP_UI_SetStencilQuality(quality);
    float sx = 0.0f, sy = 0.0f;
    for (auto _ : state) {
        // Built and destroyed inside the loop, so its cost is part of the measured time.
        CQuietStdout quiet;
        const int result =
            MP_StencilFindBestMatchCoarse(int(x.size()), others, x.data(), y.data(), radius.data(), g_W, g_H,
                                          g_Photo.data(), g_Pyramid.data(), &sx, &sy);
        benchmark::DoNotOptimize(result);
    }
}

// The full-size search of every pixel, for comparison (one row).
void BM_StencilSearchFull(benchmark::State& state)
{
    const float r = float(state.range(0)) / 1000.0f;
    // Same position as the searched unit in BM_StencilSearch, so this row compares directly with
    // the one at radius 9 and 0 other units. The scalars serve as arrays of length one.
    const float x = 0.37f, y = 0.41f;
    MP_UI_SetStencilQuality(0);
    float sx = 0.0f, sy = 0.0f;
    for (auto _ : state) {
        CQuietStdout quiet;
        const int result = MP_StencilFindBestMatch(1.0f, 1, 0, &x, &y, &r, g_W, g_H, g_Photo.data(), &sx, &sy);
        benchmark::DoNotOptimize(result);
    }
}

// The pyramid the painter makes once per image.
void BM_StencilPyramid(benchmark::State& state)
{
    // Writes to a buffer of its own, so g_Pyramid keeps its contents for the search rows.
    std::vector<unsigned short> pyramid(MP_StencilPyramidValues(g_W, g_H));
    for (auto _ : state) {
        MP_StencilBuildPyramid(g_W, g_H, g_Photo.data(), pyramid.data());
        benchmark::ClobberMemory();
    }
}

void BM_StencilApplyAll500(benchmark::State& state)
{
    std::vector<float> x, y, radius;
    StencilBenchUnits(500, 0.02f, x, y, radius);
    std::vector<float> sx(x.size()), sy(y.size());
    for (size_t i = 0; i < x.size(); ++i) {
        // Sources sit 0.021 to the right of their destinations, held within 0.05 to 0.95. In the
        // first column 0.022 + 0.021 = 0.043 is raised to 0.05; in the last, 0.978 + 0.021 is cut
        // to 0.95, which puts the source on the left.
        sx[i] = std::clamp(x[i] + 0.021f, 0.05f, 0.95f);
        sy[i] = y[i];
    }
    benchimages::Image dst(g_Photo.size());
    for (auto _ : state) {
        MP_StencilApplyAll(500, x.data(), y.data(), radius.data(), sx.data(), sy.data(), g_W, g_H, dst.data(),
                           g_Photo.data());
        benchmark::ClobberMemory();
    }
}

void BM_StencilRecalcAll100(benchmark::State& state)
{
    CStencilPainter painter(nullptr);
    // The image is handed over before the units are set, and EndImage closes it after the timed
    // loop, so neither step is measured.
    painter.BeginImage(g_Photo.data(), g_W, g_H);
    std::vector<float> x, y, radius;
    StencilBenchUnits(100, 0.015f, x, y, radius);
    for (int i = 0; i < 100; ++i) {
        SStencilData d;
        d.fRadiusRel = radius[size_t(i)];
        d.fPntDstPosRel = QPointF(x[size_t(i)], y[size_t(i)]);
        painter.SetStencil(unsigned(i), d);
    }
    for (auto _ : state) {
        CQuietStdout quiet;
        // The slot is looked up by name at run time, so the compiler won't notice if it is
        // renamed. The painter lives in this thread, so the call is direct and the slot has
        // returned before the iteration ends.
        QMetaObject::invokeMethod(&painter, "OnRecalcAll");
    }
    painter.EndImage();
}

// OpenCV inpaint (Telea) of the dust discs, and PSNR and SSIM inside the
// discs for it and for our result, against the clean photograph.
const char* const kStencilOpenCVScript = R"(
import sys, json, cv2, numpy as np
clean, dusty, mask, ours = (cv2.imread(p, cv2.IMREAD_UNCHANGED) for p in sys.argv[1:5])
m = mask > 0
theirs = cv2.inpaint((dusty >> 8).astype(np.uint8), mask, 5, cv2.INPAINT_TELEA).astype(np.float64) * 257.0
def psnr(a):
    d = (a.astype(np.float64)[m] - clean.astype(np.float64)[m]) / 65535.0
    return float(10.0 * np.log10(1.0 / max(np.mean(d * d), 1e-30)))
def ssim(a):
    x = cv2.cvtColor(a.astype(np.float32) / 65535.0, cv2.COLOR_BGR2GRAY)
    y = cv2.cvtColor(clean.astype(np.float32) / 65535.0, cv2.COLOR_BGR2GRAY)
    g = lambda z: cv2.GaussianBlur(z, (11, 11), 1.5)
    mx, my = g(x), g(y)
    sxx, syy, sxy = g(x * x) - mx * mx, g(y * y) - my * my, g(x * y) - mx * my
    c1, c2 = 0.01 ** 2, 0.03 ** 2
    s = ((2 * mx * my + c1) * (2 * sxy + c2)) / ((mx * mx + my * my + c1) * (sxx + syy + c2))
    return float(np.mean(s[m]))
print(json.dumps({"psnr_ours": psnr(ours), "psnr_opencv": psnr(theirs), "ssim_ours": ssim(ours), "ssim_opencv": ssim(theirs)}))
)";

} // namespace

// Loads the photograph, runs the registered benchmarks, then checks the two goals with
// measurements of its own. The exit code therefore doesn't depend on which rows a benchmark filter
// selects.
int main(int argc, char** argv)
{
    // Must come before the QApplication, which picks its platform plugin on construction;
    // offscreen lets this run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString input;
    if (!benchimages::StartPhotoBench(input, g_Photo, g_W, g_H))
        return 1;
    MP_InitColorDirectionTable();
    benchimages::Image copy(g_Photo.size());
    // The memcpy time kept here is the yardstick for the speed goal further down.
    const double copyMs = benchimages::PrintImageAndMemcpyFloor(g_Photo, g_W, g_H, copy);

    g_Pyramid.resize(MP_StencilPyramidValues(g_W, g_H));
    MP_StencilBuildPyramid(g_W, g_H, g_Photo.data(), g_Pyramid.data());
    benchmark::RegisterBenchmark("StencilPyramid", BM_StencilPyramid)->Unit(benchmark::kMillisecond);
    // Registering only stores the function and its arguments; nothing runs until
    // RunSpecifiedBenchmarks. A single iteration is fixed because a search of every pixel takes so
    // long.
    benchmark::RegisterBenchmark("StencilSearchFull", BM_StencilSearchFull)
        ->Arg(9)
        ->ArgName("radius_permille")
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    // 5 qualities x 3 radii x 3 unit counts make 45 rows, so each is held to one iteration.
    for (int q = 0; q <= 4; ++q)
        for (int r : {9, 30, 50})
            for (int n : {0, 50, 200})
                benchmark::RegisterBenchmark("StencilSearch", BM_StencilSearch)
                    ->Args({q, r, n})
                    ->ArgNames({"quality", "radius_permille", "units"})
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1);
    benchmark::RegisterBenchmark("StencilRecalcAll100", BM_StencilRecalcAll100)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("StencilApplyAll500", BM_StencilApplyAll500)->Unit(benchmark::kMillisecond);
    // With manual time the library reports the durations the function itself hands in, not the
    // time around the loop.
    benchmark::RegisterBenchmark("Memcpy", benchimages::BM_Memcpy, &g_Photo)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Goal 1: 500 units within 3x the memcpy.
    std::vector<float> x, y, radius;
    // Same layout and source shift as BM_StencilApplyAll500, so the goal judges the work that row
    // shows.
    StencilBenchUnits(500, 0.02f, x, y, radius);
    std::vector<float> sx(x), sy(y);
    for (float& v : sx)
        v = std::clamp(v + 0.021f, 0.05f, 0.95f);
    benchimages::Image dst(g_Photo.size());
    const double applyMs = benchimages::BestMs(5, [&] {
        QElapsedTimer t;
        t.start();
        MP_StencilApplyAll(500, x.data(), y.data(), radius.data(), sx.data(), sy.data(), g_W, g_H, dst.data(),
                           g_Photo.data());
        return double(t.nsecsElapsed()) / 1e6;
    });
    // For example, a 10 ms memcpy allows up to 30 ms for the 500 units.
    const bool speedOk = applyMs <= 3.0 * copyMs;
    std::printf("\nMP_StencilApplyAll, 500 units: %.1f ms; memcpy %.1f ms; goal (within 3x): %s (%.2fx)\n", applyMs,
                copyMs, speedOk ? "met" : "MISSED", applyMs / std::max(copyMs, 1e-9));

    // Quality: 40 dust discs of radius 0.004 of the shorter side, corrected by
    // units of radius 0.009 (the smallest) searched at the default quality.
    const int S = std::min(g_W, g_H);
    // Damage goes into a copy; g_Photo stays clean as the reference for both PSNR calculations.
    benchimages::Image dusty = g_Photo;
    std::vector<unsigned char> mask(size_t(g_W) * g_H, 0);
    StencilBenchUnits(40, 0.009f, x, y, radius);
    for (size_t k = 0; k < x.size(); ++k) {
        // Shifts of 0, 0.013 and 0.026 in turn break up the regular columns. The same centre then
        // serves both the disc and its unit, whose radius 0.009 covers the disc's 0.004 with a
        // margin.
        x[k] = std::clamp(x[k] + 0.013f * float(k % 3), 0.02f, 0.98f);
        MP_StencilMarkCircle(x[k], y[k], 0.004f, g_W, g_H, mask.data());
    }
    // Darkening waits until all discs are marked and goes by the mask, so a pixel is divided once
    // even where discs overlap: 40000 becomes 10000.
    for (size_t p = 0; p < mask.size(); ++p)
        if (mask[p])
            for (int c = 0; c < 3; ++c)
                dusty[p * 3 + c] = uint16_t(dusty[p * 3 + c] / 4);
    // The search benchmarks leave their own quality set, so it is chosen again here.
    MP_UI_SetStencilQuality(1);
    std::vector<float> fx(x.size()), fy(y.size());
    {
        CQuietStdout quiet;
        // This pyramid comes from the dusty image, not from g_Pyramid: the coarse search gets
        // image and pyramid together, and neither may show it the clean pixels under the dust.
        std::vector<unsigned short> pyramid(MP_StencilPyramidValues(g_W, g_H));
        MP_StencilBuildPyramid(g_W, g_H, dusty.data(), pyramid.data());
        // TARVO_BENCH_STENCIL_FULL=1: the full search of every pixel (minutes).
        const bool full = qEnvironmentVariableIntValue("TARVO_BENCH_STENCIL_FULL") == 1;
        for (size_t k = 0; k < x.size(); ++k)
            if (full)
                MP_StencilFindBestMatch(1.0f, int(x.size()), int(k), x.data(), y.data(), radius.data(), g_W, g_H,
                                        dusty.data(), &fx[k], &fy[k]);
            else
                MP_StencilFindBestMatchCoarse(int(x.size()), int(k), x.data(), y.data(), radius.data(), g_W, g_H,
                                              dusty.data(), pyramid.data(), &fx[k], &fy[k]);
    }
    // Starts as a full copy, so pixels outside the units hold the dusty image's values, while
    // dusty itself remains the unchanged source to read from.
    benchimages::Image ours = dusty;
    MP_StencilApplyAll(int(x.size()), x.data(), y.data(), radius.data(), fx.data(), fy.data(), g_W, g_H, ours.data(),
                       dusty.data());
    double sum = 0.0;
    size_t samples = 0;
    for (size_t p = 0; p < mask.size(); ++p)
        if (mask[p])
            for (int c = 0; c < 3; ++c) {
                const double d = (double(ours[p * 3 + c]) - double(g_Photo[p * 3 + c])) / 65535.0;
                sum += d * d;
                ++samples;
            }
    // PSNR is 10 * log10(1 / mean squared error) on values scaled to 0..1; an even error of 0.01
    // gives 40 dB. The lower bounds keep an empty mask or a perfect match from producing a zero in
    // the logarithm or the division.
    const double oursPsnr = 10.0 * std::log10(double(std::max<size_t>(samples, 1)) / std::max(sum, 1e-30));
    std::printf("\nDust discs: 40 of radius %.1f px, units of radius %.1f px\n", 0.004 * S, 0.009 * S);
    std::printf("%-36s %10.2f dB\n", "ours, PSNR inside the discs", oursPsnr);

    const QString python = benchimages::SystemPython();
    const QString work = QDir::tempPath() + "/tarvo-bench-stencil";
    QDir().mkpath(work);
    // Stays true when there is no peer result, so the exit code then rests on the speed goal
    // alone.
    bool qualityOk = true;
    QString out;
    bool peer = false;
    if (!python.isEmpty()) {
        QFile f(work + "/inpaint.py");
        if (f.open(QIODevice::WriteOnly)) {
            // The script inpaints an 8-bit version and multiplies by 257 to return to 16 bits (255
            // * 257 = 65535), then measures both results against the clean image.
            f.write(kStencilOpenCVScript);
            f.close();
        }
        QImage maskImage(g_W, g_H, QImage::Format_Grayscale8);
        // Copied row by row because QImage pads each scan line to a multiple of 4 bytes, while the
        // mask is packed.
        for (int yy = 0; yy < g_H; ++yy)
            std::memcpy(maskImage.scanLine(yy), mask.data() + size_t(yy) * g_W, size_t(g_W));
        for (uchar* p = maskImage.bits(); p < maskImage.bits() + maskImage.sizeInBytes(); ++p)
            *p = *p ? 255 : 0;
        // The chain stops at the first failed save, so the script runs only with all four images
        // written. The script reads its arguments by position: clean, dusty, mask, ours.
        peer = benchimages::SaveRGB48(work + "/clean.tif", g_Photo, g_W, g_H) &&
               benchimages::SaveRGB48(work + "/dusty.tif", dusty, g_W, g_H) &&
               benchimages::SaveRGB48(work + "/ours.tif", ours, g_W, g_H) && maskImage.save(work + "/mask.png") &&
               RunProgram(python,
                          {work + "/inpaint.py", work + "/clean.tif", work + "/dusty.tif", work + "/mask.png",
                           work + "/ours.tif"},
                          1, &out) >= 0.0;
    }
    // Only the last line is parsed, so anything printed before the JSON is ignored. Trimming comes
    // first, or the final newline would leave an empty last section. No output gives an empty
    // object, and the check below fails.
    const QJsonObject cv = QJsonDocument::fromJson(out.trimmed().section('\n', -1).toUtf8()).object();
    if (peer && cv.contains(QStringLiteral("psnr_opencv"))) {
        const double theirs = cv.value("psnr_opencv").toDouble();
        std::printf("%-36s %10.2f dB   SSIM %.4f\n", "ours (through the peer's reading)",
                    cv.value("psnr_ours").toDouble(), cv.value("ssim_ours").toDouble());
        std::printf("%-36s %10.2f dB   SSIM %.4f\n", "OpenCV inpaint (Telea, radius 5)", theirs,
                    cv.value("ssim_opencv").toDouble());
        // Both figures come from the script, so they share one reading of the files. With OpenCV
        // at 35.2 dB, ours passes from 34.2 dB.
        qualityOk = cv.value("psnr_ours").toDouble() >= theirs - 1.0;
        std::printf("Goal (PSNR at most 1 dB below OpenCV's): %s\n", qualityOk ? "met" : "MISSED");
    } else {
        std::printf("OpenCV not found (apt-get install python3-opencv): no quality comparison.\n");
    }
    return speedOk && qualityOk ? 0 : 1;
}
