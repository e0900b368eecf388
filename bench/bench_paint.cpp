// Painting operators on the benchmark photograph (24 MP):
//  - Gemälde (oil paint) at its default radius (0.25: 125 px) and at 500,
//    Bleistift- and Buntstiftzeichnung, Lichtzeichnung and Comic-Stil at
//    their defaults and Comic at radius 50, previewscalingfactor 1 and 0.25,
//    on 1 thread and on all threads; ms and x memcpy;
//  - Polygonize at "Feinheit" 1 (200 cells) on all threads, with its serial
//    stages (corner placement, rasterisation, region merging) timed apart on
//    the driver's own stage functions;
//  - region painters, stampers, chalk and hatching (part "brush"):
//    Pinselzeichnung and Barock Gemälde at their defaults on the photograph, a
//    flat and a noisy image (their region filling runs serially: whole-run
//    pixels per second on 1 and all threads); Pinselstriche at "Schichten"
//    0.5 and 1, Pinselstriche (Aquarell), Kreidezeichnung and Schraffur at
//    their defaults on 1 and all threads against the memcpy floor; brush and
//    chalk paper drawn in code like the texture script's soft round brush;
//  - peers, for time only: ImageMagick -paint at the oil paint radius, and
//    OpenCV's pencilSketch and stylization (python3 with cv2) beside the
//    pencils and Comic; each peer's operation timed inside its own process.
// No goal lines: the figures are for comparison (the machine they ran on
// may be loaded). TARVO_BENCH_ONLY=oil,pencil,light,comic,polygonize,brush,peers
// chooses the parts. Exits 1 when the data is missing.
//
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py --width 6000 --height 4000
//       --only bracket --out /tmp/bench-data/tm24   (or TARVO_BENCH_DATA=<that folder>)
// Peers: apt-get install imagemagick python3-opencv.
#include "bench/bench_images.h"
#include "bench/bench_tools.h"
#include "engine/operators/creative/mp_polygonize.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_operator_shared.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

using benchimages::Image;

Image g_src;
int g_w = 0, g_h = 0;

std::unique_ptr<MP_Params> PaintParams(float psf)
{
    auto p = std::make_unique<MP_Params>();
    MP_InitParams(p.get(), g_w, g_h, g_w, g_h);
    p->unit_kernel_multiplier = 1.0f;
    p->previewscalingfactor = psf;
    return p;
}

double RunMs(const char* name, Image& dst, const MP_Params& record, int runs)
{
    return benchimages::BestMs(runs, [&] {
        MP_Params q = record;
        QElapsedTimer t;
        t.start();
        MP_ExecuteKernelCPU(name, g_w, g_h, g_src.data(), dst.data(), 6, 6, &q, -1, 0.0f, 1.0f);
        return double(t.nsecsElapsed()) / 1e6;
    });
}

struct SCase
{
    const char* part;
    const char* label;
    const char* name;
    void (*fill)(MP_Params*);
    float footprint;  // lx radius: p0 * footprint * psf, or footprint * psf when p0 is not read (negative)
};

void Spline(MP_Params* p, int row)
{
    for (int i = 0; i < 6; ++i) {
        p->p[row][2 * i] = 0.2f * float(i);
        p->p[row][2 * i + 1] = 1.0f;
    }
}

const SCase kCases[] = {
    {"oil", "Gemaelde r 0.25", "MP_calcPixelOilpaint", [](MP_Params* p) { p->p[0][0] = 0.25f, p->p[1][1] = 100; }, 500.0f},
    {"oil", "Gemaelde r 1.0 (500)", "MP_calcPixelOilpaint", [](MP_Params* p) { p->p[0][0] = 1.0f, p->p[1][1] = 100; }, 500.0f},
    {"pencil", "Bleistift", "MP_calcPixelPencilPaint",
     [](MP_Params* p) { p->p[0][0] = 0.75f, p->p[1][0] = 0.5f, Spline(p, 2), p->p[3][1] = 100; }, -25.0f},
    {"pencil", "Buntstift", "MP_calcPixelColorPencilPaint",
     [](MP_Params* p) { p->p[0][0] = 0.75f, p->p[1][0] = 0.5f, Spline(p, 2), p->p[3][1] = 100; }, -25.0f},
    {"light", "Lichtzeichnung", "MP_calcPixelLightPaint",
     [](MP_Params* p) {
         p->p[0][0] = 0.75f, p->p[1][0] = 0.25f, p->p[2][0] = 0.5f, p->p[3][0] = 0.223f, p->p[5][1] = 100;
     }, 0.0f},
    {"comic", "Comic r 0.5", "MP_calcPixelComicPaint",
     [](MP_Params* p) {
         p->p[0][0] = 0.5f, p->p[1][0] = 0.2f, p->p[2][0] = 0.15f, p->p[3][0] = 0.48f, p->p[5][1] = 100;
         p->p[4][2] = p->p[4][3] = p->p[4][4] = 0.01f;
     }, 50.0f},
    {"comic", "Comic r 1.0 (50)", "MP_calcPixelComicPaint",
     [](MP_Params* p) {
         p->p[0][0] = 1.0f, p->p[1][0] = 0.2f, p->p[2][0] = 0.15f, p->p[3][0] = 0.48f, p->p[5][1] = 100;
         p->p[4][2] = p->p[4][3] = p->p[4][4] = 0.01f;
     }, 50.0f},
};

void PolygonizeStages(int threads, Image& dst)
{
    auto p = PaintParams(1.0f);
    p->p[0][0] = 0.0f;
    p->p[1][0] = 1.0f;
    p->p[2][0] = 0.5f;
    p->p[3][0] = 1.0f;
    p->p[4][0] = 0.25f;
    p->p[7][2] = p->p[7][3] = p->p[7][4] = 0.1f;
    p->p[8][1] = 100.0f;
    MP_calcKernelWidths(1, p.get());
    MP_InitThreadCount(threads);
    std::printf("\n%-30s %8s %10s\n", "polygonize (Feinheit 1)", "threads", "ms");
    std::printf("%-30s %8d %10.1f\n", "whole operator", threads, RunMs("MP_calcPixelPolygonize", dst, *p, 1));
    p->p[6][0] = 0.5f;
    std::printf("%-30s %8d %10.1f\n", "whole, Aufloesen 0.5", threads, RunMs("MP_calcPixelPolygonize", dst, *p, 1));
    // Serial stages on an edge map of the photograph's size.
    const int N = MP_PolygonizeCells(1.0f);
    const float longer = float(std::max(g_w, g_h));
    const int gx = std::max(1, int(float(g_w) / longer * float(N))), gy = std::max(1, int(float(g_h) / longer * float(N)));
    std::vector<unsigned short> edges(size_t(g_w) * size_t(g_h));
    for (size_t i = 0; i < edges.size(); ++i)
        edges[i] = static_cast<unsigned short>(g_src[i * 3 + 1]);
    std::vector<float> corners(44000 * 2);
    QElapsedTimer t;
    t.start();
    const int n = MP_PolygonizeCorners(g_w, g_h, gx, gy, edges.data(), corners.data(), 44000);
    std::printf("%-30s %8d %10.1f\n", "stage: corners", 1, double(t.nsecsElapsed()) / 1e6);
    std::vector<int> triangles;
    for (int j = 0; j < gy; ++j)
        for (int k = 0; k < gx; ++k) {
            const int U = k + j * (gx + 1), V = k + (gx + 1) * (j + 1);
            triangles.insert(triangles.end(), {U, U + 1, V, U + 1, V + 1, V});
        }
    std::vector<int> regions(size_t(g_w) * size_t(g_h));
    t.restart();
    const int count = MP_PolygonizeRasterise(g_w, g_h, corners.data(), n, triangles.data(), int(triangles.size() / 3),
                                             4, regions.data());
    std::printf("%-30s %8d %10.1f\n", "stage: rasterisation", 1, double(t.nsecsElapsed()) / 1e6);
    std::vector<unsigned short> colours(size_t(count) * 3);
    std::mt19937 rng(1);
    for (auto& c : colours)
        c = static_cast<unsigned short>(rng() & 0xffff);
    std::vector<int> merge(static_cast<size_t>(count), 0);
    t.restart();
    MP_PolygonizeMerge(colours.data(), count, 2048, merge.data());
    std::printf("%-30s %8d %10.1f  (%d regions)\n", "stage: merging (D 2048)", 1, double(t.nsecsElapsed()) / 1e6,
                count);
}

// A soft round brush (16-bit coverage in green) and a noise chalk paper.
void InstallBrushAndPaper()
{
    const int n = 64;
    auto* brush = static_cast<unsigned short*>(std::malloc(size_t(n) * n * 6));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = (x + 0.5f) / n - 0.5f, dy = (y + 0.5f) / n - 0.5f;
            const float c = std::max(0.0f, 1.0f - 2.0f * std::sqrt(dx * dx + dy * dy));
            unsigned short* px = brush + (size_t(y) * n + x) * 3;
            px[0] = px[2] = 0;
            px[1] = static_cast<unsigned short>(c * 65535.0f);
        }
    auto* aqua = static_cast<unsigned short*>(std::malloc(size_t(n) * n * 6));
    std::memcpy(aqua, brush, size_t(n) * n * 6);
    MP_UI_SetImageSlot(440, n, n, brush, 6);
    MP_UI_SetImageSlot(770, n, n, aqua, 6);
    const int m = 256;
    auto* paper = static_cast<unsigned char*>(std::malloc(size_t(m) * m * 3));
    std::mt19937 rng(7);
    for (int i = 0; i < m * m * 3; ++i)
        paper[i] = static_cast<unsigned char>(96 + rng() % 160);
    MP_UI_SetImageSlot(510, m, m, paper, 3);
}

double RunOnMs(const char* name, Image& src, Image& dst, const MP_Params& record)
{
    MP_Params q = record;
    QElapsedTimer t;
    t.start();
    MP_ExecuteKernelCPU(name, g_w, g_h, src.data(), dst.data(), 6, 6, &q, -1, 0.0f, 1.0f);
    return double(t.nsecsElapsed()) / 1e6;
}

void BrushPainters(int threads, Image& dst, double copy)
{
    InstallBrushAndPaper();
    Image flat(g_src.size(), 30000), noisy(g_src.size());
    std::mt19937 rng(3);
    for (auto& v : noisy)
        v = static_cast<unsigned short>(rng() & 0xFFFF);
    std::printf("\n%-34s %8s %10s %12s\n", "region painters (serial fill)", "threads", "ms", "MP/s");
    struct SImage
    {
        const char* label;
        Image* img;
    };
    const SImage images[] = {{"photo", &g_src}, {"flat", &flat}, {"noisy", &noisy}};
    for (const SImage& im : images)
        for (int t : {1, threads}) {
            MP_InitThreadCount(t);
            auto p = PaintParams(1.0f);
            p->p[0][0] = 0.5f, p->p[1][0] = 0.5f, p->p[2][1] = 100.0f;
            double ms = RunOnMs("MP_calcPixelPainting", *im.img, dst, *p);
            std::printf("%-22s %-11s %8d %10.1f %12.2f\n", "Pinselzeichnung", im.label, t, ms, g_w * double(g_h) / ms / 1e3);
            p = PaintParams(1.0f);
            p->p[0][0] = 0.2f, p->p[1][0] = 0.5f, p->p[2][0] = 0.3f, p->p[3][0] = 0.2f, p->p[3][1] = 0.2f;
            p->p[4][1] = 100.0f;
            MP_calcKernelWidths(10, p.get());
            ms = RunOnMs("MP_calcPixelOelbild", *im.img, dst, *p);
            std::printf("%-22s %-11s %8d %10.1f %12.2f\n", "Barock Gemaelde", im.label, t, ms, g_w * double(g_h) / ms / 1e3);
        }
    std::printf("\n%-34s %8s %10s %10s\n", "stampers, chalk, hatching", "threads", "ms", "x memcpy");
    for (int t : {1, threads}) {
        MP_InitThreadCount(t);
        for (float layers : {0.5f, 1.0f}) {
            auto p = PaintParams(1.0f);
            p->p[1][0] = layers, p->p[2][0] = 0.4f, p->p[3][0] = 0.6f, p->p[4][0] = 0.5f, p->p[5][0] = 0.5f;
            p->p[6][0] = 0.6f, p->p[6][1] = 0.4f, p->p[7][1] = 100.0f;
            MP_calcKernelWidths(5, p.get());
            const double ms = RunOnMs("MP_calcPixelPaintbrush", g_src, dst, *p);
            std::printf("Pinselstriche Schichten %-10.1f %8d %10.1f %10.1f\n", layers, t, ms, ms / copy);
        }
        auto p = PaintParams(1.0f);
        p->p[1][0] = 0.5f, p->p[2][0] = 0.748f, p->p[3][0] = 0.75f, p->p[4][0] = 0.5f, p->p[5][0] = 0.25f;
        p->p[6][0] = 0.5f, p->p[7][1] = 100.0f;
        double ms = RunOnMs("MP_calcPixelAquaPaintbrush", g_src, dst, *p);
        std::printf("%-34s %8d %10.1f %10.1f\n", "Pinselstriche (Aquarell)", t, ms, ms / copy);
        p = PaintParams(1.0f);
        p->p[1][0] = 0.75f, p->p[2][0] = 0.5f, p->p[3][0] = 1.0f, p->p[6][1] = 100.0f;
        p->p[5][2] = 0.05f, p->p[5][3] = 0.25f, p->p[5][4] = 0.2f;
        ms = RunOnMs("MP_calcPixelChalkPaint", g_src, dst, *p);
        std::printf("%-34s %8d %10.1f %10.1f\n", "Kreidezeichnung", t, ms, ms / copy);
        p = PaintParams(1.0f);
        p->p[0][0] = 0.495f, p->p[1][0] = 0.7f, p->p[2][0] = 0.28f, p->p[3][0] = 0.5f, p->p[4][1] = 100.0f;
        ms = RunOnMs("MP_calcPixelHatching", g_src, dst, *p);
        std::printf("%-34s %8d %10.1f %10.1f  (stroke preparation serial)\n", "Schraffur", t, ms, ms / copy);
    }
    MP_InitThreadCount(threads);
}

// Runs a python3 snippet that prints its own operation time in ms.
void OpenCvRow(const char* label, const QString& input, const char* call, int threads)
{
    const QString python = benchimages::SystemPython();
    const QString script = QString("import cv2,time\ncv2.setNumThreads(%1)\n"
                                   "img=cv2.imread('%2',cv2.IMREAD_UNCHANGED)\nimg=(img>>8).astype('uint8')\n"
                                   "t=time.perf_counter()\n%3\nprint((time.perf_counter()-t)*1000)\n")
                               .arg(threads)
                               .arg(input)
                               .arg(call);
    QString out;
    if (python.isEmpty() || RunProgram(python, {"-c", script}, threads, &out) < 0.0) {
        std::printf("%-30s OpenCV (python3 cv2) not available: no peer timing.\n", label);
        return;
    }
    std::printf("%-30s %6s %8d %10.1f  (8-bit)\n", label, "-", threads, out.trimmed().toDouble());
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
    const double copy = benchimages::PrintImageAndMemcpyFloor(g_src, g_w, g_h, dst);
    std::printf("Figures are indicative only: one run on a possibly loaded machine.\n");
    std::printf("\n%-30s %6s %8s %10s %10s\n", "operator", "psf", "threads", "ms", "x memcpy");
    for (const SCase& c : kCases) {
        if (!benchimages::BenchCaseSelected(c.part))
            continue;
        for (float psf : {1.0f, 0.25f})
            for (int t : {1, threads}) {
                MP_InitThreadCount(t);
                auto p = PaintParams(psf);
                c.fill(p.get());
                // The footprint the pipeline builds before the call.
                const float r = c.footprint < 0.0f ? -c.footprint * psf : p->p[0][0] * c.footprint * psf;
                MP_calcKernelWidths(std::max(1, int(r)), p.get());
                const double ms = RunMs(c.name, dst, *p, 1);
                std::printf("%-30s %6.2f %8d %10.1f %10.1f\n", c.label, psf, t, ms, ms / copy);
            }
    }
    MP_InitThreadCount(threads);
    if (benchimages::BenchCaseSelected("polygonize"))
        PolygonizeStages(threads, dst);
    if (benchimages::BenchCaseSelected("brush"))
        BrushPainters(threads, dst, copy);
    if (!benchimages::BenchCaseSelected("peers"))
        return 0;
    std::printf("\n%-30s %6s %8s %10s\n", "peer", "", "threads", "ms");
    const QString magick = QStandardPaths::findExecutable("convert");
    if (!magick.isEmpty()) {
        const QString out = QDir::tempPath() + "/bench_paint_peer.tif";
        const double plain = BestProgramMs(magick, {input, out}, threads, 1);
        const double paint = BestProgramMs(magick, {input, "-paint", "125", out}, threads, 1);
        QFile::remove(out);
        if (plain > 0.0 && paint > 0.0)
            std::printf("%-30s %6s %8d %10.1f  (files to files %.1f ms)\n", "ImageMagick -paint 125", "-", threads,
                        paint - plain, paint);
    } else {
        std::printf("ImageMagick convert not found: no peer timing.\n");
    }
    OpenCvRow("OpenCV pencilSketch", input, "cv2.pencilSketch(img)", threads);
    OpenCvRow("OpenCV stylization", input, "cv2.stylization(img)", threads);
    return 0;
}
