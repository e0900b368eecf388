// Wax relief and the style looks on the benchmark photograph (24 MP):
//  - wax relief at its default radius (25) and at radius 50, on 1 thread and
//    on all threads, beside a single-threaded memcpy; samples per pixel of
//    the footprint; ImageMagick's -shade on the same TIFF beside it (its run
//    less a plain read and write);
//  - every look at its defaults on all threads: its total, the chained
//    operators run by hand with the records the looks hand them, and the
//    look's own work timed apart (W's copy into the destination, or the
//    blend pass with method 1 at 80 %); goal: each within 3x the memcpy.
//  - print effects: Posterize at its default on 1 and all threads against
//    the memcpy floor (goal: within 3x on all threads) and ImageMagick's
//    -posterize; Halftone at its default against ImageMagick's
//    -ordered-dither h8x8o (speed only; the dots are drawn serially);
//    Schwarz-Weiß at radius 50 and 500, previewscalingfactor 1 and 0.25, on a
//    1000 x 1000 crop of the photograph (ms per megapixel and samples per
//    pixel of the footprint walk; each pixel builds its own histogram).
//  - cells and water: Abstrakte Malerei at "Pinsel" 1 (50 iterations), Würfel,
//    C64 colours, under water, Bubble-Tea, air and soap bubbles at their
//    defaults on 1 and all threads against the memcpy floor (goal: under water
//    within 3x on all threads); the cube and bubble pictures are drawn in code
//    like those of make_operator_textures.py. C64 beside ImageMagick's
//    +dither -remap onto the same 16 colours: its time, and the share of
//    blocks whose colour both choose (ImageMagick remaps the block means).
//    The machine the figures come from may be loaded: they are indicative.
//  - art effects: Mandelbrot, Ornament, Foto Mosaik, Foto Themen-Mosaik and
//    Warp at their defaults and worst cases (Mandelbrot alias 10, warp
//    length 1, mosaic "Feinheit" 1 with 10 x 10 crops) on 1 and all threads
//    against the memcpy floor, with samples per pixel; ImageMagick `montage`
//    of 10 x 10 crops of the photograph beside the photo mosaic (time only).
//    No goals: figures on a busy machine are indicative only.
// TARVO_BENCH_ONLY=wax,looks,print,cells,art chooses the parts.
// Exits 1 when the data is missing or a goal is missed.
//
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py --width 6000 --height 4000
//       --only bracket --out /tmp/bench-data/tm24   (or TARVO_BENCH_DATA=<that folder>)
// Peer: apt-get install imagemagick.
#include "bench/bench_images.h"
#include "bench/bench_tools.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_params.h"
#include "engine/operators/styles/mp_styles.h"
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
#include <QThread>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using benchimages::Image;

Image g_src;
int g_w = 0, g_h = 0;

std::unique_ptr<MP_Params> CreativeParams()
{
    auto p = std::make_unique<MP_Params>();
    MP_InitParams(p.get(), g_w, g_h, g_w, g_h);
    p->unit_kernel_multiplier = 1.0f;
    return p;
}

double WaxMs(int radius, Image& dst, long* samples, int runs)
{
    auto p = CreativeParams();
    p->p[0][0] = float(radius) / 50.0f;
    p->p[1][0] = 0.5f;
    p->p[2][0] = p->p[2][1] = 0.4f;
    p->p[3][1] = 100.0f;
    MP_calcKernelWidths(radius, p.get());
    long n = 0;
    for (int ky = -radius; ky <= radius; ++ky)
        n += 2 * std::min<int>(p->lx[500 + ky], radius + 1) + 1;
    *samples = n;
    return benchimages::BestMs(runs, [&] {
        MP_Params q = *p;
        QElapsedTimer t;
        t.start();
        MP_calcPixelWaxPaint(g_w, g_h, g_src.data(), dst.data(), 6, 6, &q);
        return double(t.nsecsElapsed()) / 1e6;
    });
}

struct SCreativeStep
{
    std::string op;
    MP_Params params;
};

void RecordStep(const char* name, const MP_Params* params, void* ctx)
{
    static_cast<std::vector<SCreativeStep>*>(ctx)->push_back({name, *params});
}

MP_KernelDriverFn* CreativeDriver(const std::string& op)
{
    for (const SStyleDriverEntry& e : g_StyleDriverTable)
        if (op == e.name)
            return e.driver;
    return nullptr;
}

// Defaults of the looks' sliders (their catalogue values).
void LookDefaults(const char* name, MP_Params* p)
{
    const std::string n = name;
    const auto set = [&](std::initializer_list<float> v) {
        int row = 0;
        for (float x : v)
            p->p[row++][0] = x;
    };
    int combo = 4;
    if (n == "MP_calcPixelStyleButtercream") {
        set({0.5f, 0.5f, 0.1f});
        p->p[3][2] = 0.63f, p->p[3][3] = 0.4f, p->p[3][4] = 0.4f;
    } else if (n == "MP_calcPixelStyleHolga" || n == "MP_calcPixelStyleLomo") {
        set({n == "MP_calcPixelStyleHolga" ? 0.75f : 0.5f, 0.5f, n == "MP_calcPixelStyleHolga" ? 0.25f : 0.15f});
        p->p[3][0] = p->p[3][1] = 0.5f;
    } else if (n == "MP_calcPixelStyleOrton") {
        set({0.5f, 0.5f, 0.1f});
        combo = 3;
    } else if (n == "MP_calcPixelStyleInfrared") {
        set({0.6f, 0.5f, 0.0f});
        combo = 3;
    } else if (n == "MP_calcPixelStyleCross") {
        set({0.5f, 0.5f, 0.5f, 0.55f, 0.2f, 0.3f});
        combo = 6;
    } else if (n == "MP_calcPixelStyleDragan") {
        set({0.5f, 0.5f, 0.5f, 0.5f});
    } else if (n == "MP_calcPixelStyleLithPrint") {
        set({0.75f, 0.5f, 0.4f});
        p->p[3][2] = 0.98f, p->p[3][3] = 0.82f, p->p[3][4] = 0.63f;
    } else if (n == "MP_calcPixelStyleHighKey") {
        set({0.5f, 0.25f, 0.15f, 0.5f, 0.0f});
        combo = 5;
    } else if (n == "MP_calcPixelStyleLowKey") {
        set({0.5f, 0.25f, 0.4f, 0.5f});
    } else if (n == "MP_calcPixelStyleIndianSummer") {
        set({0.6f, 0.55f, 0.65f, 0.0f, 0.0f});
        combo = 5;
    }
    p->p[combo][0] = 0.0f;
    p->p[combo][1] = 100.0f;
}

double RunMs(const char* name, int w, int h, Image& src, Image& dst, const MP_Params& record, int runs)
{
    return benchimages::BestMs(runs, [&] {
        MP_Params q = record;
        QElapsedTimer t;
        t.start();
        MP_ExecuteKernelCPU(name, w, h, src.data(), dst.data(), 6, 6, &q, -1, 0.0f, 1.0f);
        return double(t.nsecsElapsed()) / 1e6;
    });
}

// Samples per pixel of the black-and-white footprint away from the borders.
long FootprintSamples(const MP_Params& p, int radius, int step)
{
    long n = 0;
    for (int ky = -radius; ky <= radius; ky += step)
        n += 2 * (p.lx[500 + ky] / step) + 1;
    return n;
}

// ImageMagick's run less a plain read and write of the same TIFF.
void MagickRow(const QString& input, const char* label, const QStringList& op, int threads)
{
    const QString magick = QStandardPaths::findExecutable("convert");
    if (magick.isEmpty()) {
        std::printf("ImageMagick convert not found: no peer timing for %s.\n", label);
        return;
    }
    const QString out = QDir::tempPath() + "/bench_creative_print.tif";
    const double plain = BestProgramMs(magick, {input, out}, threads, 2);
    const double run = BestProgramMs(magick, QStringList{input} + op + QStringList{out}, threads, 2);
    QFile::remove(out);
    if (plain > 0.0 && run > 0.0)
        std::printf("%-26s %8d %10.1f %10s  (files to files %.1f ms)\n", label, threads, run - plain, "-", run);
}

bool PrintEffects(const QString& input, double copy, int threads)
{
    bool goals = true;
    Image dst(g_src.size());
    std::printf("\n%-26s %8s %10s %10s %8s\n", "print effect", "threads", "ms", "x memcpy", "goal 3x");
    auto posterize = CreativeParams();
    posterize->p[0][0] = 0.48f;
    posterize->p[1][1] = 100.0f;
    for (int t : {1, threads}) {
        MP_InitThreadCount(t);
        const double ms = RunMs("MP_calcPixelPosterize", g_w, g_h, g_src, dst, *posterize, 3);
        const double floorNow = benchimages::MemcpyMs(g_src, dst, 3);
        const bool met = ms <= 3.0 * floorNow;
        if (t == threads)
            goals = goals && met;
        std::printf("%-26s %8d %10.1f %10.2f %8s\n", "MP_calcPixelPosterize", t, ms, ms / floorNow,
                    t == threads ? (met ? "met" : "MISSED") : "-");
    }
    MP_InitThreadCount(threads);
    MagickRow(input, "ImageMagick -posterize 6", {"-posterize", "6"}, threads);

    auto halftone = CreativeParams();
    halftone->p[0][0] = 0.49f;
    halftone->p[1][0] = 0.5f;
    halftone->p[2][0] = 0.5f;
    halftone->p[3][1] = 100.0f;
    for (int t : {1, threads}) {
        MP_InitThreadCount(t);
        const double ms = RunMs("MP_calcPixelHalftone", g_w, g_h, g_src, dst, *halftone, 2);
        std::printf("%-26s %8d %10.1f %10.2f %8s\n", "MP_calcPixelHalftone", t, ms, ms / copy, "-");
    }
    MP_InitThreadCount(threads);
    MagickRow(input, "ImageMagick h8x8o dither", {"-ordered-dither", "h8x8o"}, threads);

    // Schwarz-Weiß on a centre crop.
    const int cw = std::min(g_w, 1000), ch = std::min(g_h, 1000);
    Image crop(size_t(cw) * size_t(ch) * 3), cropOut(crop.size());
    const int x0 = (g_w - cw) / 2, y0 = (g_h - ch) / 2;
    for (int y = 0; y < ch; ++y)
        std::memcpy(&crop[size_t(y) * cw * 3], &g_src[(size_t(y0 + y) * g_w + x0) * 3], size_t(cw) * 6);
    const double cmp = cw * double(ch) / 1e6;
    std::printf("\n%-26s %7s %6s %8s %12s %10s %10s\n", "black and white (crop)", "radius", "psf", "threads",
                "samples/px", "ms", "ms per MP");
    for (int radius : {50, 500})
        for (float psf : {1.0f, 0.25f})
            for (int t : {1, threads}) {
                MP_InitThreadCount(t);
                auto p = CreativeParams();
                p->previewscalingfactor = psf;
                p->p[0][0] = float(radius) / 500.0f;
                p->p[1][0] = 0.5f;
                for (int i = 0; i < 6; ++i) {
                    p->p[2][2 * i] = 0.2f * float(i);
                    p->p[2][2 * i + 1] = 1.0f;
                }
                p->p[3][1] = 100.0f;
                // The sampling step of the options at sample rate 1: loopstep 1
                // plus the radius over 17.5.
                p->loopstep = 1;
                p->cpu_loopstep_mulitplier = 17.5f;
                const int r0 = int(float(radius) * psf);
                MP_calcKernelWidths(r0, p.get());
                const int step = std::max(1, MP_calcLoopstep(p->loopstep, r0, p.get()));
                const int r = std::max(1, r0 - r0 % step);
                const double ms = RunMs("MP_calcPixelBlackWhite", cw, ch, crop, cropOut, *p, 1);
                std::printf("%-26s %7d %6.2f %8d %12ld %10.1f %10.1f\n", "MP_calcPixelBlackWhite", radius, psf, t,
                            FootprintSamples(*p, r, step), ms, ms / cmp);
            }
    MP_InitThreadCount(threads);
    return goals;
}

// Cube strip of slot 3 (sizes 1..8 at 64-row pitch, red 0 outside each
// cube's disc) and six bubble pictures (a bright rim and a highlight).
void FillCellSlots()
{
    const int cw = 50, ch = 7 * 64 + 50;
    auto* cube = static_cast<unsigned short*>(std::malloc(size_t(cw) * ch * 6));
    std::memset(cube, 0, size_t(cw) * ch * 6);
    for (int f = 1; f <= 8; ++f) {
        const int g = 2 * f + 1 + 1, top = (f - 1) * 64;
        for (int y = 0; y < 2 * g + 8 && top + y < ch; ++y)
            for (int x = 0; x < cw; ++x) {
                const float dx = x + 0.5f - g, dy = y + 0.5f - g;
                const float d = std::sqrt(dx * dx + dy * dy) / float(g);
                if (d >= 1.0f)
                    continue;
                unsigned short* q = cube + (size_t(top + y) * cw + x) * 3;
                const unsigned short v = static_cast<unsigned short>(30000 + 20000 * (1.0f - d) - 6000 * dx / g);
                q[0] = q[1] = q[2] = v;
            }
    }
    MP_UI_SetImageSlot(3, cw, ch, cube, 6);
    const int bs = 64;
    for (int k = 0; k < 6; ++k) {
        auto* px = static_cast<unsigned short*>(std::malloc(size_t(bs) * bs * 6));
        for (int y = 0; y < bs; ++y)
            for (int x = 0; x < bs; ++x) {
                const float dx = (x + 0.5f) / bs * 2 - 1, dy = (y + 0.5f) / bs * 2 - 1;
                const float d = std::sqrt(dx * dx + dy * dy);
                const float rim = d < 1.0f ? std::pow(d, 6.0f + k) : 0.0f;
                const float spot = std::exp(-((dx + 0.4f) * (dx + 0.4f) + (dy + 0.4f) * (dy + 0.4f)) * 40.0f);
                const float v = std::min(1.0f, rim + spot);
                unsigned short* q = px + (size_t(y) * bs + x) * 3;
                q[0] = static_cast<unsigned short>(v * (60000 - 3000 * k));
                q[1] = static_cast<unsigned short>(v * 62000);
                q[2] = static_cast<unsigned short>(v * (50000 + 2500 * k));
            }
        MP_UI_SetImageSlot(40 + k, bs, bs, px, 6);
    }
}

// C64 against ImageMagick on the block means: the share of blocks both map
// to the same colour, and ImageMagick's remap of the whole photograph timed.
void C64Peer(const QString& input, const Image& ours, int threads)
{
    const QString magick = QStandardPaths::findExecutable("convert");
    if (magick.isEmpty()) {
        std::printf("ImageMagick convert not found: no C64 comparison.\n");
        return;
    }
    static const unsigned char pal[16][3] = {
        {0, 0, 0},       {255, 255, 255}, {104, 55, 43},   {112, 164, 178}, {111, 61, 134},  {88, 141, 67},
        {53, 40, 121},   {184, 199, 111}, {111, 79, 37},   {67, 57, 0},     {154, 103, 89},  {68, 68, 68},
        {108, 108, 108}, {154, 210, 132}, {108, 94, 181},  {149, 149, 149}};
    const QString palette = QDir::tempPath() + "/bench_c64_palette.ppm";
    const QString means = QDir::tempPath() + "/bench_c64_means.ppm";
    const QString mapped = QDir::tempPath() + "/bench_c64_mapped.ppm";
    {
        QFile f(palette);
        f.open(QIODevice::WriteOnly);
        f.write("P6\n16 1\n255\n");
        f.write(reinterpret_cast<const char*>(pal), 48);
    }
    // Default raster 0.2222: d = 3, blocks of 6 x 3.
    const int d = 3, bw = (g_w + 2 * d - 1) / (2 * d), bh = (g_h + d - 1) / d;
    QByteArray img = QByteArray("P6\n") + QByteArray::number(bw) + " " + QByteArray::number(bh) + "\n255\n";
    const int head = img.size();
    img.resize(head + bw * bh * 3);
    for (int by = 0; by < bh; ++by)
        for (int bx = 0; bx < bw; ++bx) {
            long long sum[3] = {0, 0, 0};
            const int x0 = bx * 2 * d, y0 = by * d, x1 = std::min(g_w, x0 + 2 * d), y1 = std::min(g_h, y0 + d);
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += g_src[(size_t(y) * g_w + x) * 3 + c];
            for (int c = 0; c < 3; ++c)
                img[head + (by * bw + bx) * 3 + c] = char((sum[c] / ((x1 - x0) * (y1 - y0))) >> 8);
        }
    {
        QFile f(means);
        f.open(QIODevice::WriteOnly);
        f.write(img);
    }
    BestProgramMs(magick, {means, "+dither", "-remap", palette, mapped}, threads, 1);
    QFile f(mapped);
    long same = 0;
    bool compared = false;
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray out = f.readAll();
        const QByteArray px = out.right(bw * bh * 3);
        compared = out.size() > bw * bh * 3;
        for (int by = 0; by < bh && compared; ++by)
            for (int bx = 0; bx < bw; ++bx) {
                const unsigned short* o = &ours[(size_t(by * d) * g_w + bx * 2 * d) * 3];
                bool eq = true;
                for (int c = 0; c < 3; ++c)
                    eq = eq && (unsigned char)px[(by * bw + bx) * 3 + c] == (o[c] >> 8);
                same += eq;
            }
    }
    if (compared)
        std::printf("%-26s %8s %10s  blocks of the same colour: %.2f %%\n", "ImageMagick +dither -remap", "-", "-",
                    100.0 * same / (double(bw) * bh));
    else
        std::printf("ImageMagick gave no remapped block means: no block comparison.\n");
    MagickRow(input, "ImageMagick -remap (photo)", {"+dither", "-remap", palette}, threads);
    QFile::remove(palette);
    QFile::remove(means);
    QFile::remove(mapped);
}

bool CellsAndWater(const QString& input, int threads)
{
    FillCellSlots();
    bool goals = true;
    Image dst(g_src.size());
    std::printf("\n%-26s %8s %10s %10s %8s\n", "cells and water", "threads", "ms", "x memcpy", "goal");
    struct SCase
    {
        const char* name;
        std::vector<std::pair<int, float>> sliders;
        int combo;
        bool goal;
    };
    const SCase cases[] = {
        {"MP_calcPixelPointilize", {{0, 1.0f}, {1, 0.0f}}, 2, false},
        {"MP_calcPixelCubify", {{0, 0.43f}, {1, 0.0f}, {2, 0.125f}}, 4, false},
        {"MP_calcPixelC64", {{0, 0.2222f}}, 1, false},
        {"MP_calcPixelUnderWater", {{0, 0.3f}}, 1, true},
        {"MP_calcPixelBubble", {{0, 0.25f}, {1, 0.5f}}, 3, false},
        {"MP_calcPixelAirBubbles", {{0, 0.495f}, {1, 0.495f}, {2, 0.5f}, {3, 0.25f}}, 5, false},
        {"MP_calcPixelSoapBubbles", {{0, 0.495f}, {1, 0.8f}, {2, 0.5f}, {3, 0.85f}}, 5, false},
    };
    for (const SCase& c : cases) {
        auto p = CreativeParams();
        for (auto [row, v] : c.sliders)
            p->p[row][0] = v;
        p->p[c.combo][1] = 100.0f;
        if (std::string(c.name) == "MP_calcPixelCubify")
            for (int i = 0; i < 6; ++i)
                p->p[3][2 * i] = 0.2f * i, p->p[3][2 * i + 1] = 1.0f;
        if (std::string(c.name) == "MP_calcPixelBubble")
            p->p[2][0] = 0.65f, p->p[2][1] = 0.35f;
        if (std::string(c.name).find("Bubbles") != std::string::npos)
            p->p[4][0] = p->p[4][1] = 0.5f;
        for (int t : {1, threads}) {
            MP_InitThreadCount(t);
            const double ms = RunMs(c.name, g_w, g_h, g_src, dst, *p, t == 1 ? 1 : 2);
            const double floorNow = benchimages::MemcpyMs(g_src, dst, 3);
            const bool met = ms <= 3.0 * floorNow;
            if (c.goal && t == threads)
                goals = goals && met;
            std::printf("%-26s %8d %10.1f %10.2f %8s\n", c.name, t, ms, ms / floorNow,
                        c.goal && t == threads ? (met ? "met 3x" : "MISSED") : "-");
        }
        if (std::string(c.name) == "MP_calcPixelC64") {
            MP_InitThreadCount(threads);
            C64Peer(input, dst, threads);
        }
    }
    MP_InitThreadCount(threads);
    MP_FreeImageSlot(3);
    for (int k = 40; k < 46; ++k)
        MP_FreeImageSlot(k);
    return goals;
}

// A theme of 6 x 6 photos of 200 x 150 pixels cut from the photograph.
void FillThemeSlot(int slot)
{
    const int pw = 200, ph = 150, tw = pw * 6, th = ph * 6;
    auto* px = static_cast<unsigned short*>(std::malloc(size_t(tw) * size_t(th) * 6));
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            const int sx = (x * 5) % g_w, sy = (y * 4) % g_h;
            std::memcpy(px + (size_t(y) * tw + x) * 3, g_src.data() + (size_t(sy) * g_w + sx) * 3, 6);
        }
    MP_UI_SetImageSlot(slot, tw, th, px, 6);
}

// Mean streak length of the warp over a grid of pixels.
double WarpSamples(float length, float cx, float cy)
{
    const int len = std::max(1, int((length * 500.0f + 1.0f) * 10.0f));
    const double diag = std::sqrt(double(g_w) * g_w + double(g_h) * g_h);
    double n = 0;
    int k = 0;
    for (int y = 0; y < g_h; y += 64)
        for (int x = 0; x < g_w; x += 64, ++k)
            n += std::max(1, int(len / diag * std::hypot(cx * g_w - x, cy * g_h - y)));
    return n / k;
}

void ArtEffects(int threads)
{
    FillThemeSlot(540);
    Image dst(g_src.size());
    struct SCase
    {
        const char* op;
        const char* label;
        std::unique_ptr<MP_Params> p;
        double samples;
    };
    std::vector<SCase> cases;
    auto add = [&](const char* op, const char* label, double samples) -> MP_Params& {
        cases.push_back({op, label, CreativeParams(), samples});
        return *cases.back().p;
    };
    {
        MP_Params& d = add("MP_calcPixelMandelbrot", "defaults (alias 1)", 1);
        d.p[0][0] = 0.0241f; d.p[2][0] = d.p[3][0] = 0.25f; d.p[4][0] = 0.5f;
        d.p[6][0] = d.p[6][1] = 0.5f; d.p[7][2] = 0.5f; d.p[7][3] = d.p[7][4] = 0.7f; d.p[8][1] = 100.0f;
        MP_Params& w = add("MP_calcPixelMandelbrot", "alias 10", 100);
        w = d;
        w.p[5][0] = 1.0f;
    }
    {
        MP_Params& d = add("MP_calcPixelOrnament", "defaults", 0);
        d.p[0][0] = 0.5f; d.p[1][0] = 0.4f; d.p[2][0] = 0.35f; d.p[3][0] = 0.75f; d.p[4][0] = 0.5f;
        d.p[5][0] = 0.5f; d.p[6][0] = 0.5f; d.p[7][2] = d.p[7][3] = d.p[7][4] = 1.0f; d.p[8][1] = 100.0f;
    }
    for (int worst = 0; worst < 2; ++worst) {
        MP_Params& m = add("MP_calcPixelFotoMosaik", worst ? "Feinheit 1, 10 x 10 crops" : "defaults",
                           worst ? 2000 : 20 * 36);
        m.p[0][0] = worst ? 1.0f : 0.75f;
        m.p[1][0] = worst ? 1.0f : 0.56f;
        m.p[2][0] = 0.5f;
        m.p[3][1] = 100.0f;
    }
    for (int worst = 0; worst < 2; ++worst) {
        MP_Params& m = add("MP_calcPixelThemeMosaik", worst ? "Feinheit 1" : "defaults", 180);
        m.p[1][0] = worst ? 1.0f : 0.75f;
        m.p[2][0] = 0.5f;
        m.p[3][1] = 100.0f;
    }
    for (int worst = 0; worst < 2; ++worst) {
        const float length = worst ? 1.0f : 0.5f;
        MP_Params& w = add("MP_calcPixelWarp", worst ? "length 1" : "defaults", WarpSamples(length, 0.5f, 0.5f));
        w.p[0][0] = length;
        w.p[1][0] = 0.8f;
        w.p[2][0] = w.p[2][1] = 0.5f;
        for (int i = 0; i < 6; ++i) {
            w.p[3][2 * i] = 0.2f * float(i);
            w.p[3][2 * i + 1] = 1.0f;
        }
        w.p[4][1] = 100.0f;
    }
    std::printf("\n%-24s %-26s %8s %12s %10s %10s\n", "art effect", "case", "threads", "samples/px", "ms",
                "x memcpy");
    for (SCase& c : cases)
        for (int t : {1, threads}) {
            MP_InitThreadCount(t);
            const double ms = RunMs(c.op, g_w, g_h, g_src, dst, *c.p, 1);
            const double floorNow = benchimages::MemcpyMs(g_src, dst, 3);
            std::printf("%-24s %-26s %8d %12.0f %10.1f %10.1f\n", c.op, c.label, t, c.samples, ms, ms / floorNow);
        }
    MP_InitThreadCount(threads);
    MP_FreeImageSlot(540);
}

// ImageMagick: 10 x 10 crops of the photograph put together again by montage.
void MontageRow(const QString& input, int threads)
{
    const QString sh = QStandardPaths::findExecutable("sh");
    if (QStandardPaths::findExecutable("montage").isEmpty() || sh.isEmpty()) {
        std::printf("ImageMagick montage not found: no peer timing for the mosaic.\n");
        return;
    }
    const QString out = QDir::tempPath() + "/bench_creative_montage.tif";
    const QString cmd = QString("convert '%1' -crop 10x10@ +repage miff:- | montage - -tile 10x10 -geometry +0+0 '%2'")
                            .arg(input, out);
    const double ms = BestProgramMs(sh, {"-c", cmd}, threads, 1);
    QFile::remove(out);
    if (ms > 0.0)
        std::printf("%-24s %-26s %8d %12s %10.1f %10s  (files to files)\n", "ImageMagick montage", "10 x 10 crops",
                    threads, "-", ms, "-");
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
    const double mp = g_w * double(g_h) / 1e6;
    bool goals = true;

    std::printf("%-22s %7s %8s %12s %10s %10s\n", "wax relief", "radius", "threads", "samples/px", "ms",
                "x memcpy");
    for (int radius : {25, 50})
        for (int t : {1, threads}) {
            if (!benchimages::BenchCaseSelected("wax"))
                break;
            MP_InitThreadCount(t);
            long samples = 0;
            const double ms = WaxMs(radius, dst, &samples, t == 1 ? 1 : 2);
            std::printf("%-22s %7d %8d %12ld %10.1f %10.1f\n", "MP_calcPixelWaxPaint", radius, t, samples, ms,
                        ms / copy);
        }
    MP_InitThreadCount(threads);

    // ImageMagick's shading of the same TIFF, less a plain read and write.
    const QString magick = QStandardPaths::findExecutable("convert");
    if (!magick.isEmpty()) {
        const QString out = QDir::tempPath() + "/bench_creative_shade.tif";
        const double plain = BestProgramMs(magick, {input, out}, threads, 2);
        const double shade = BestProgramMs(magick, {input, "-shade", "120x45", out}, threads, 2);
        QFile::remove(out);
        if (plain > 0.0 && shade > 0.0)
            std::printf("%-22s %7s %8d %12s %10.1f %10s  (files to files %.1f ms)\n", "ImageMagick -shade", "-",
                        threads, "3x3", shade - plain, "-", shade);
    } else {
        std::printf("ImageMagick convert not found: no peer timing.\n");
    }

    if (benchimages::BenchCaseSelected("print"))
        goals = PrintEffects(input, copy, threads) && goals;

    if (benchimages::BenchCaseSelected("cells"))
        goals = CellsAndWater(input, threads) && goals;

    if (benchimages::BenchCaseSelected("art")) {
        ArtEffects(threads);
        MontageRow(input, threads);
    }

    if (!benchimages::BenchCaseSelected("looks"))
        return goals ? 0 : 1;
    std::printf("\n%-16s %10s %12s %10s %10s %10s %10s %8s\n", "look (defaults)", "total ms", "chained ms", "copy ms",
                "blend ms", "memcpy ms", "x memcpy", "goal 3x");
    for (const char* name :
         {"MP_calcPixelStyleButtercream", "MP_calcPixelStyleHolga", "MP_calcPixelStyleOrton", "MP_calcPixelStyleLomo",
          "MP_calcPixelStyleInfrared", "MP_calcPixelStyleCross", "MP_calcPixelStyleDragan", "MP_calcPixelStyleLithPrint",
          "MP_calcPixelStyleHighKey", "MP_calcPixelStyleLowKey", "MP_calcPixelStyleIndianSummer"}) {
        auto p = CreativeParams();
        LookDefaults(name, p.get());
        std::vector<SCreativeStep> steps;
        MP_SetStyleStepObserver(RecordStep, &steps);
        MP_Params q = *p;
        QElapsedTimer t;
        t.start();
        const int rc = MP_ExecuteKernelCPU(name, g_w, g_h, g_src.data(), dst.data(), 6, 6, &q, -1, 0.0f, 1.0f);
        const double total = double(t.nsecsElapsed()) / 1e6;
        MP_SetStyleStepObserver(nullptr, nullptr);
        // The chain by hand: first step from the source, the rest in place.
        Image W(g_src.size());
        QElapsedTimer c;
        c.start();
        for (size_t i = 0; i < steps.size(); ++i) {
            MP_KernelDriverFn* fn = CreativeDriver(steps[i].op);
            if (fn)
                fn(g_w, g_h, i == 0 ? g_src.data() : W.data(), W.data(), 6, 6, &steps[i].params);
        }
        const double chained = double(c.nsecsElapsed()) / 1e6;
        // The look's own work timed apart: W's copy into the destination
        // (normal method, full opacity) and the blend pass (method 1 at 80 %).
        MP_Params copyRecord = *p;
        copyRecord.p[0][0] = 0.0f;
        copyRecord.p[0][1] = 100.0f;
        const double own = benchimages::BestMs(3, [&] {
            MP_Params r = copyRecord;
            QElapsedTimer o;
            o.start();
            MP_StyleFinish(g_w, g_h, g_src.data(), W.data(), dst.data(), 6, 0, 7, &r);
            return double(o.nsecsElapsed()) / 1e6;
        });
        MP_Params blendRecord = *p;
        blendRecord.p[0][0] = 1.0f;
        blendRecord.p[0][1] = 80.0f;
        const double blend = benchimages::BestMs(3, [&] {
            MP_Params r = blendRecord;
            QElapsedTimer o;
            o.start();
            MP_StyleFinish(g_w, g_h, g_src.data(), W.data(), dst.data(), 6, 0, 7, &r);
            return double(o.nsecsElapsed()) / 1e6;
        });
        // The floor again beside them: on a busy machine it moves.
        const double floorNow = benchimages::MemcpyMs(W, dst, 3);
        const bool met = own <= 3.0 * floorNow && blend <= 3.0 * floorNow;
        goals = goals && met && rc == 0;
        std::printf("%-16s %10.1f %12.1f %10.1f %10.1f %10.1f %10.2f %8s%s\n", name + 17, total, chained, own, blend,
                    floorNow, std::max(own, blend) / floorNow, met ? "met" : "MISSED", rc == 0 ? "" : "  (failed)");
    }
    std::printf("\n%.1f MP, memcpy floor %.1f ms\n", mp, copy);
    return goals ? 0 : 1;
}
