// Depth operators on the 24 MP photograph with a synthetic depth map (a
// ramp from far at the top to near at the bottom plus a dome in the middle,
// its slopes written by MP_calcPixel3duv as the series does), each on 1
// thread and on all, best of 3:
//  - depth display, anaglyph, focal length and fog against the single-
//    threaded memcpy floor (goal: within 3x on all threads);
//  - the anaglyph against ImageMagick `composite -stereo` on the same pair
//    (the photo and the photo shifted 12 pixels; the composite alone: the run
//    minus a plain composite of the two raw files), reported;
//  - ray tracing at "Precision" 0 and 1 on a 640 x 427 crop (the march costs
//    up to the picture's longer side per pixel), reported;
//  - 3D rotation with and without light, and as an anaglyph, reported;
//  - the slope encoding and the smoothing at their series and default radii,
//    reported;
//  - depth of field with a 64 x 64 disc kernel at "Präzision" 0 and 1 and a
//    255 x 255 disc (the largest kernel) at full blur, against the memcpy
//    floor, reported (no ImageMagick peer row yet);
//  - structure sprites at their defaults with the band through the dome, the
//    pyramid build timed apart (all sprites, all sizes) from the whole run;
//    snow cover at "Dichte" 1 with the serial fall timed apart; reported.
// Exits 1 when the photograph is missing or a goal is missed; the
// ImageMagick row is skipped with a note when `composite` is missing.
// TARVO_BENCH_ONLY=view,stereo,raytrace,rotation,maps,dof,sprites picks parts.
#include "bench/bench_images.h"
#include "bench/bench_tools.h"
#include "engine/operators/depth/mp_depth_structure.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_operator_shared.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using benchimages::Image;

// State that main fills once and hands to the parts by reference. src and map are inputs that must
// keep their contents between parts; out is scratch that a timed run overwrites. ok starts true,
// is written only by DepthBenchViews, and decides the exit code.
struct SDepthBench
{
    Image src, out, map;
    int w = 0, h = 0;
    bool ok = true;
};

// Zeroes the whole record first, so a slider row the caller leaves alone reads as 0. The record
// keeps a raw pointer into map: the image must outlive the record and must not be resized while it
// is in use, and w and h must be the map's own size.
MP_Params DepthBenchRecord(int comboRow, Image& map, int w, int h)
{
    MP_Params p;
    std::memset(&p, 0, sizeof p);
    p.loopstep = 1;
    p.lumr = 0.299f;
    p.lumg = 0.587f;
    p.lumb = 0.114f;
    p.previewscalingfactor = 1.0f;
    p.unit_kernel_multiplier = 1.0f;
    p.kernel_exponent = 2.0f;
    p.cpu_loopstep_mulitplier = 17.5f;
    // Column 1 of this row is the layer's 100 %; column 0 stays 0 from the memset. A comboRow of
    // -1 skips it, for operators that are set up without such a row.
    if (comboRow >= 0)
        p.p[comboRow][1] = 100.0f;
    p.depthmap = map.data();
    p.depthmapwidth = w;
    p.depthmapheight = h;
    return p;
}

// Ramp and dome, then the slopes as the series writes them.
void MakeDepthMap(SDepthBench& b)
{
    b.map.assign(b.src.size(), 0);
    // The dome's radius follows the shorter side so that it fits both ways: a 6000 x 4000 picture
    // gives centre (3000, 2000) and radius 1400.
    const float cx = 0.5f * float(b.w), cy = 0.5f * float(b.h), rad = 0.35f * float(std::min(b.w, b.h));
    for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < b.w; ++x) {
            float z = 0.6f * float(y) / float(b.h);
            // q is 1 at the dome's centre, 0 on its rim and negative outside, so the test below
            // also keeps sqrt away from negative values.
            const float dx = float(x) - cx, dy = float(y) - cy, q = 1.0f - (dx * dx + dy * dy) / (rad * rad);
            if (q > 0.0f)
                z += 0.4f * std::sqrt(q);
            // At the centre z is 0.3 from the ramp plus 0.4 from the dome, 0.7, stored as about
            // 45874. The sum peaks near 0.75 with these constants; the clamp matters if they are
            // raised, because a value above 65535 does not fit the cast.
            const unsigned short v = (unsigned short)(std::min(1.0f, z) * 65535.0f);
            unsigned short* px = &b.map[(size_t(y) * b.w + x) * 3];
            px[0] = px[1] = px[2] = v;
        }
    MP_Params p = DepthBenchRecord(-1, b.map, b.w, b.h);
    // The map is itself the picture being processed here, passed below as source and destination,
    // so the record carries no separate depth map.
    p.depthmap = nullptr;
    p.p[0][0] = 0.1f;
    // Runs after the slider is set and before the driver, as in DepthBenchMaps. Slider 0.1 and
    // radius 5 match the "uv radius 5" row there, so the parts read a map made with the settings
    // which that row times.
    MP_calcKernelWidths(5, &p);
    MP_calcPixel3duv(b.w, b.h, b.map.data(), b.map.data(), 6, 6, &p);
}

// Times one driver on whole RGB48 pictures; the two 6s are bytes per pixel, three channels of 2
// bytes. src is shared with later runs, and the const_cast merely fits the driver's signature, so
// fn must not write through it.
double RunMs(MP_KernelDriverFn* fn, int w, int h, const Image& src, Image& out, const MP_Params& params)
{
    return benchimages::BestMs(3, [&] {
        // A fresh copy for each run keeps whatever a driver changes in its record from reaching
        // the next run. It is made before the timer starts, so it costs no measured time.
        MP_Params p = params;
        QElapsedTimer t;
        t.start();
        fn(w, h, const_cast<unsigned short*>(src.data()), out.data(), 6, 6, &p);
        return double(t.nsecsElapsed()) / 1e6;
    });
}

// One table row for DepthBenchViews: rows[r] goes to column 0 of slider row r, and comboRow is the
// row that DepthBenchRecord sets to 100 %.
struct SViewCase
{
    const char* name;
    MP_KernelDriverFn* fn;
    int comboRow;
    std::vector<float> rows;
};

void DepthBenchViews(SDepthBench& b, double copyMs)
{
    const SViewCase cases[] = {
        {"showz", MP_calcPixel3dshowz, 1, {0.0f}},
        {"stereo", MP_calcPixel3dstereo, 4, {0.5f, 1.0f, 1.0f, 0.0f}},
        {"focallength", MP_calcPixel3dfocallength, 3, {0.3f, 1.0f}},
        {"depthfog", MP_calcPixel3ddepthfog, 3, {0.8f, 0.8f}},
    };
    std::printf("Depth display, anaglyph, focal length, fog against the memcpy floor (%.1f ms), best of 3\n", copyMs);
    std::printf("%-12s %-8s %10s %10s\n", "operator", "threads", "ms", "x memcpy");
    for (const SViewCase& c : cases) {
        MP_Params p = DepthBenchRecord(c.comboRow, b.map, b.w, b.h);
        for (size_t r = 0; r < c.rows.size(); ++r)
            p.p[r][0] = c.rows[r];
        p.p[2][0] = p.p[2][1] = 0.4f;                   // focal length pivot
        p.p[2][2] = p.p[2][3] = p.p[2][4] = 0.5f;       // fog colour
        for (int threads : {1, QThread::idealThreadCount()}) {
            MP_InitThreadCount(threads);
            const double ms = RunMs(c.fn, b.w, b.h, b.src, b.out, p);
            // On a machine with one core both passes have 1 thread, so both count as the
            // full-thread run and both are judged.
            const bool all = threads == QThread::idealThreadCount();
            // Runs below the full thread count are printed but cannot miss. With a memcpy of 10 ms
            // the limit is 30 ms: 28 ms passes and 31 ms is marked as missed.
            const bool goal = !all || ms <= 3.0 * copyMs;
            // The old value is part of the expression, so one miss stays recorded whatever the
            // later cases do.
            b.ok = b.ok && goal;
            std::printf("%-12s %-8d %10.1f %10.2f%s\n", c.name, threads, ms, ms / copyMs, goal ? "" : "  (missed)");
        }
    }
    std::printf("Goal (each within 3x of memcpy on all threads): %s\n\n", b.ok ? "met" : "MISSED");
}

// Times the anaglyph driver beside an external program working on raw files. Nothing here touches
// b.ok, so neither a slow result nor a skipped peer changes the exit code.
void DepthBenchStereoPeer(SDepthBench& b)
{
    const QString composite = "/usr/bin/composite";
    if (!QFileInfo::exists(composite)) {
        std::printf("ImageMagick composite not available (scripts/bench-deps): anaglyph peer skipped\n\n");
        return;
    }
    const QString dir = QDir::tempPath() + "/tarvo-bench-depth";
    QDir().mkpath(dir);
    // Right view: the photo shifted 12 pixels to the left.
    Image right(b.src.size());
    // The column index is clamped to the picture, so the right edge repeats the last column: at
    // width 6000, x = 5990 would read 6002 and reads 5999 instead.
    for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < b.w; ++x)
            std::memcpy(&right[(size_t(y) * b.w + x) * 3], &b.src[(size_t(y) * b.w + std::min(b.w - 1, x + 12)) * 3], 6);
    QFile l(dir + "/left.u16"), r(dir + "/right.u16");
    if (!l.open(QIODevice::WriteOnly) || !r.open(QIODevice::WriteOnly))
        return;
    l.write(reinterpret_cast<const char*>(b.src.data()), qint64(b.src.size() * 2));
    r.write(reinterpret_cast<const char*>(right.data()), qint64(right.size() * 2));
    // Closing flushes QFile's buffer; the external program has to find the complete pixels when it
    // opens the files.
    l.close();
    r.close();
    const QString size = QString("%1x%2").arg(b.w).arg(b.h);
    // The files are bare samples without a header, so size, depth and byte order must be given on
    // the command line, ahead of the file names they apply to.
    const QStringList io = {"-depth", "16", "-endian", "LSB", "-size", size};
    std::printf("Anaglyph against ImageMagick composite -stereo (composite alone), best of 3\n");
    std::printf("%-8s %10s %10s %8s\n", "threads", "ours ms", "IM ms", "ratio");
    MP_Params p = DepthBenchRecord(4, b.map, b.w, b.h);
    p.p[0][0] = 0.5f;
    p.p[1][0] = 1.0f;
    p.p[2][0] = 0.0f;
    for (int threads : {1, QThread::idealThreadCount()}) {
        MP_InitThreadCount(threads);
        const double ours = RunMs(MP_calcPixel3dstereo, b.w, b.h, b.src, b.out, p);
        const QStringList files = {"rgb:" + dir + "/left.u16", "rgb:" + dir + "/right.u16", "rgb:" + dir + "/out.u16"};
        // The same three files without the stereo step: this measures program start, reading,
        // plain mixing and writing, which is then taken off the stereo time.
        const double plain = BestProgramMs(composite, QStringList(io) << files, threads, 3);
        const double stereo = BestProgramMs(composite, QStringList(io) << "-stereo" << "+0+0" << files, threads, 3);
        if (plain < 0.0 || stereo < 0.0) {
            std::printf("ImageMagick composite failed: anaglyph peer skipped\n");
            // Leaves the loop rather than the function, so the temporary files below are still
            // removed.
            break;
        }
        // Two noisy timings can differ by zero or less; the floor of 1 ms keeps the divisor
        // positive. Example: 650 ms with stereo and 400 ms plain leave 250 ms, and 50 ms of ours
        // gives a ratio of 0.20, so below 1 means ours is faster.
        const double im = std::max(1.0, stereo - plain);
        std::printf("%-8d %10.1f %10.1f %8.2f\n", threads, ours, im, ours / im);
    }
    QFile::remove(dir + "/left.u16");
    QFile::remove(dir + "/right.u16");
    QFile::remove(dir + "/out.u16");
    std::printf("(reported: the peer mixes a given pair, ours also forms both views from the depth map)\n\n");
}

void DepthBenchRaytrace(SDepthBench& b)
{
    // The minimum keeps the row copies inside a photograph smaller than the crop.
    const int cw = std::min(640, b.w), ch = std::min(427, b.h);
    Image crop(size_t(cw) * ch * 3), cmap(crop.size()), out(crop.size());
    for (int y = 0; y < ch; ++y) {
        std::memcpy(&crop[size_t(y) * cw * 3], &b.src[size_t(y) * b.w * 3], size_t(cw) * 6);
        // The colours are cut from the top left corner at full scale, but the depth is sampled
        // across the whole map, so the small picture still contains the entire ramp and dome. At
        // 6000 x 4000, crop pixel (639, 426) takes its depth from (5990, 3990).
        const int my = y * b.h / ch;
        for (int x = 0; x < cw; ++x)
            std::memcpy(&cmap[(size_t(y) * cw + x) * 3], &b.map[(size_t(my) * b.w + size_t(x) * b.w / cw) * 3], 6);
    }
    std::printf("Ray trace on a %d x %d crop (defaults, light at the centre), best of 3\n", cw, ch);
    std::printf("%-10s %-8s %10s\n", "precision", "threads", "ms");
    for (float precision : {0.0f, 1.0f}) {
        MP_Params p = DepthBenchRecord(8, cmap, cw, ch);
        const float rows[] = {1.0f, 0.0f, 0.2f, precision, 0.5f, 0.5f};
        for (int r = 0; r < 6; ++r)
            p.p[r][0] = rows[r];
        p.p[6][0] = p.p[6][1] = 0.5f;
        p.p[7][2] = p.p[7][3] = p.p[7][4] = 1.0f;
        for (int threads : {1, QThread::idealThreadCount()}) {
            MP_InitThreadCount(threads);
            std::printf("%-10.0f %-8d %10.1f\n", precision, threads, RunMs(MP_calcPixel3draytrace, cw, ch, crop, out, p));
        }
    }
    std::printf("\n");
}

void DepthBenchRotation(SDepthBench& b, double copyMs)
{
    std::printf("3D rotation (defaults, turned 20 degrees about both axes), best of 3\n");
    std::printf("%-16s %-8s %10s %10s\n", "variant", "threads", "ms", "x memcpy");
    struct SCase
    {
        const char* name;
        float light, anaglyph;
    };
    // The anaglyph case keeps the light on, so its extra cost shows against "with light", not
    // against the first row.
    const SCase cases[] = {{"without light", 0.0f, 0.0f}, {"with light", 1.0f, 0.0f}, {"anaglyph", 1.0f, 1.0f}};
    for (const SCase& c : cases) {
        MP_Params p = DepthBenchRecord(8, b.map, b.w, b.h);
        // The angle sliders have no turn at 0.5 and move by 1/360 per degree: 20 degrees is 0.5 +
        // 0.0556 = 0.5556. Rows 5 and 7 are the switches that differ between the cases.
        const float rows[] = {0.5f + 20.0f / 360.0f, 0.5f + 20.0f / 360.0f, 0.5f, 0.5f, 0.5f, c.anaglyph, 0.0f, c.light};
        for (int r = 0; r < 8; ++r)
            p.p[r][0] = rows[r];
        for (int threads : {1, QThread::idealThreadCount()}) {
            MP_InitThreadCount(threads);
            const double ms = RunMs(MP_calcPixel3drotation, b.w, b.h, b.src, b.out, p);
            std::printf("%-16s %-8d %10.1f %10.2f\n", c.name, threads, ms, ms / copyMs);
        }
    }
    std::printf("\n");
}

void DepthBenchMaps(SDepthBench& b, double copyMs)
{
    std::printf("Slope encoding and smoothing, best of 3\n");
    std::printf("%-16s %-8s %10s %10s\n", "operator", "threads", "ms", "x memcpy");
    // Each operator gets its own record, because the kernel widths are computed for one slider
    // value and radius.
    MP_Params uv = DepthBenchRecord(-1, b.map, b.w, b.h);
    uv.p[0][0] = 0.1f;
    MP_calcKernelWidths(5, &uv);
    MP_Params smooth = DepthBenchRecord(2, b.map, b.w, b.h);
    smooth.p[0][0] = 0.02f;
    MP_calcKernelWidths(10, &smooth);
    for (int threads : {1, QThread::idealThreadCount()}) {
        MP_InitThreadCount(threads);
        // Unlike MakeDepthMap, this writes to b.out. Encoding in place would feed each run the
        // previous result and change the map for the parts that follow.
        double ms = RunMs(MP_calcPixel3duv, b.w, b.h, b.map, b.out, uv);
        std::printf("%-16s %-8d %10.1f %10.2f\n", "uv radius 5", threads, ms, ms / copyMs);
        ms = RunMs(MP_calcPixel3dsmooth, b.w, b.h, b.map, b.out, smooth);
        std::printf("%-16s %-8d %10.1f %10.2f\n", "smooth radius 10", threads, ms, ms / copyMs);
    }
    std::printf("\n");
}

// A white disc of radius 0.44 n on black, RGB48, into slot.
void PutDiscKernel(int slot, int n)
{
    unsigned short* k = static_cast<unsigned short*>(std::malloc(size_t(n) * size_t(n) * 6));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Measures from pixel centres so that the disc is symmetric for even sizes too: with n
            // = 64, columns 31 and 32 lie at -0.5 and +0.5.
            const float dx = float(x) + 0.5f - 0.5f * float(n), dy = float(y) + 0.5f - 0.5f * float(n);
            // 0.1936 is 0.44 squared, which avoids a square root. For n = 64 the radius is 28.16
            // and the limit on the squared distance about 793.
            const unsigned short v = dx * dx + dy * dy <= 0.1936f * float(n) * float(n) ? 65535 : 0;
            unsigned short* px = k + (size_t(y) * size_t(n) + size_t(x)) * 3;
            px[0] = px[1] = px[2] = v;
        }
    MP_UI_SetImageSlot(slot, n, n, k, 6);
}

void DepthBenchDof(SDepthBench& b, double copyMs)
{
    std::printf("Depth of field (sharp depth at the front), best of 3\n");
    std::printf("%-24s %-8s %10s %10s\n", "case", "threads", "ms", "x memcpy");
    // Both kernels must be in their slots before the first run. Row 0 of the record picks between
    // them: 0 goes with the 64 pixel disc and 1/31 with the 255 pixel one.
    PutDiscKernel(550, 64);
    PutDiscKernel(551, 255);
    struct SCase
    {
        const char* name;
        float typ, blur, precision;
    };
    const SCase cases[] = {{"kernel 64, precision 0", 0.0f, 0.5f, 0.0f},
                           {"kernel 64, precision 1", 0.0f, 0.5f, 1.0f},
                           {"kernel 255, full blur", 1.0f / 31.0f, 1.0f, 0.5f}};
    for (const SCase& c : cases) {
        MP_Params p = DepthBenchRecord(8, b.map, b.w, b.h);
        const float rows[] = {c.typ, 0.0f, 0.5f, c.blur, 0.5f, 0.25f, 0.5f, c.precision};
        for (int r = 0; r < 8; ++r)
            p.p[r][0] = rows[r];
        for (int threads : {1, QThread::idealThreadCount()}) {
            MP_InitThreadCount(threads);
            const double ms = RunMs(MP_calcPixel3ddof, b.w, b.h, b.src, b.out, p);
            std::printf("%-24s %-8d %10.1f %10.2f\n", c.name, threads, ms, ms / copyMs);
        }
    }
    // Released after the last run that reads them; slots are global, so they would otherwise stay
    // filled for the sprite part.
    MP_FreeImageSlot(550);
    MP_FreeImageSlot(551);
    std::printf("\n");
}

// 512 x 512 atlas of 16 discs (radius 48) on magenta into slot.
void PutDiscAtlas(int slot)
{
    unsigned short* a = static_cast<unsigned short*>(std::malloc(size_t(512) * 512 * 6));
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            // The remainder by 128 splits the atlas into 4 x 4 cells, and subtracting 64 puts the
            // origin in the middle of a cell. Pixel (200, 70) becomes (8, 6), squared distance
            // 100, well inside the limit of 2304.
            const int dx = x % 128 - 64, dy = y % 128 - 64;
            const bool in = dx * dx + dy * dy < 48 * 48;
            unsigned short* p = a + (size_t(y) * 512 + size_t(x)) * 3;
            p[0] = in ? 52000 : 65535;
            p[1] = in ? 60000 : 0;
            p[2] = in ? 48000 : 65535;
        }
    MP_UI_SetImageSlot(slot, 512, 512, a, 6);
}

void DepthBenchSprites(SDepthBench& b, double copyMs)
{
    std::printf("Structure sprites and snow cover, best of 3\n");
    std::printf("%-24s %-8s %10s %10s\n", "case", "threads", "ms", "x memcpy");
    PutDiscAtlas(180);
    PutDiscAtlas(194);
    std::vector<uint32_t> packed(size_t(512) * 512);
    // A plain stripe pattern for the pyramid timing, separate from the disc atlas: the left 64
    // columns of each 128 pixel cell are coloured and the right 64 magenta. Index 1000 is column
    // 488, cell column 104, hence magenta.
    for (size_t i = 0; i < packed.size(); ++i)
        packed[i] = (i % 512) % 128 < 64 ? 0xC0D0B0u : 0xFF00FFu;
    std::vector<uint32_t> pyramid(MP_SPRITE_PYRAMID_CELLS * 16);
    const double pyrMs = benchimages::BestMs(3, [&] {
        QElapsedTimer t;
        t.start();
        // Sizes start at 1 and include MP_SPRITE_SIZE. Each level goes to its own offset, and the
        // buffer has room for the levels of all 16 sprites.
        for (int sp = 0; sp < 16; ++sp)
            for (int s = 1; s <= MP_SPRITE_SIZE; ++s)
                MP_BuildSpriteLevel(packed.data(), 512, sp, s, pyramid.data() + MP_SpriteLevelOffset(sp, s));
        return double(t.nsecsElapsed()) / 1e6;
    });
    std::printf("%-24s %-8d %10.1f %10.2f\n", "sprite pyramid (serial)", 1, pyrMs, pyrMs / copyMs);
    MP_Params sp = DepthBenchRecord(6, b.map, b.w, b.h);
    const float srows[] = {0.0f, 0.3f, 0.2f, 0.5f, 0.5f, 0.9f};
    for (int r = 0; r < 6; ++r)
        sp.p[r][0] = srows[r];
    MP_Params snow = DepthBenchRecord(5, b.map, b.w, b.h);
    const float nrows[] = {1.0f, 1.0f, 0.25f, 0.5f, 0.25f};
    for (int r = 0; r < 5; ++r)
        snow.p[r][0] = nrows[r];
    for (int threads : {1, QThread::idealThreadCount()}) {
        MP_InitThreadCount(threads);
        double ms = RunMs(MP_calcPixel3dstructure, b.w, b.h, b.src, b.out, sp);
        std::printf("%-24s %-8d %10.1f %10.2f\n", "sprites", threads, ms, ms / copyMs);
        ms = RunMs(MP_calcPixel3dsnowcover, b.w, b.h, b.src, b.out, snow);
        std::printf("%-24s %-8d %10.1f %10.2f\n", "snow, Dichte 1", threads, ms, ms / copyMs);
    }
    // The fall alone, as the operator runs it (column-major depth).
    std::vector<unsigned short> zcol(size_t(b.w) * b.h);
    std::vector<int> col(b.w), row(b.h);
    for (int x = 0; x < b.w; ++x) {
        // Start of column x in zcol, so col[x] + row[y] is the index of a pixel: with height 4000,
        // pixel (2, 5) is at 8005. The fill below uses the same layout and takes the depth from
        // channel 1 of the map.
        col[x] = x * b.h;
        for (int y = 0; y < b.h; ++y)
            zcol[size_t(x) * b.h + y] = b.map[(size_t(y) * b.w + x) * 3 + 1];
    }
    for (int y = 0; y < b.h; ++y)
        row[y] = y;
    std::vector<unsigned char> grid(size_t(b.w) * b.h * 2);
    SDepthBox box[MP_DEPTH_BUCKETS];
    int settled = 0;
    const double fallMs = benchimages::BestMs(3, [&] {
        QElapsedTimer t;
        t.start();
        // settled is overwritten by each run, so the count printed is that of the last run, not
        // necessarily of the fastest.
        settled = MP_SnowFall(grid.data(), zcol.data(), col.data(), row.data(), b.w, b.h, 1000000, box, false);
        return double(t.nsecsElapsed()) / 1e6;
    });
    std::printf("%-24s %-8d %10.1f %10.2f  (%d settled)\n", "snow fall (serial)", 1, fallMs, fallMs / copyMs, settled);
    MP_FreeImageSlot(180);
    MP_FreeImageSlot(194);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    SDepthBench b;
    QString input;
    if (!benchimages::StartPhotoBench(input, b.src, b.w, b.h))
        return 1;
    // out needs its full size before the memcpy measurement, which receives it, and before the
    // drivers write through its bare pointer.
    b.out.assign(b.src.size(), 0);
    const double copyMs = benchimages::PrintImageAndMemcpyFloor(b.src, b.w, b.h, b.out);
    // Built even when a single part is selected, since all of them read the map. It has to follow
    // the loading of the photograph, which supplies the size.
    MakeDepthMap(b);
    if (benchimages::BenchCaseSelected("view"))
        DepthBenchViews(b, copyMs);
    if (benchimages::BenchCaseSelected("stereo"))
        DepthBenchStereoPeer(b);
    if (benchimages::BenchCaseSelected("raytrace"))
        DepthBenchRaytrace(b);
    if (benchimages::BenchCaseSelected("rotation"))
        DepthBenchRotation(b, copyMs);
    if (benchimages::BenchCaseSelected("maps"))
        DepthBenchMaps(b, copyMs);
    if (benchimages::BenchCaseSelected("dof"))
        DepthBenchDof(b, copyMs);
    if (benchimages::BenchCaseSelected("sprites"))
        DepthBenchSprites(b, copyMs);
    MP_InitThreadCount(QThread::idealThreadCount());
    std::printf("Goals: %s\n", b.ok ? "met" : "MISSED");
    // When "view" is not selected no goal is judged, ok keeps its initial true and the program
    // returns 0.
    return b.ok ? 0 : 1;
}
