// Glow module drivers (Kirlian glow, soft and fluid Kirlian flow smoothing,
// fire, smoke) at their catalogue defaults on 1, 2 and 8 threads, on a crop
// of the benchmark photograph and on a noise image of the same size (every
// pixel contrasts: the longest streaks), plus the cost of the lossless
// accumulation (64-bit fixed-point adds: plain into a task's own rows, atomic
// outside them) against unsynchronised float adds on one thread.
// Goals: 8 threads at least 4x faster than 1 on the photograph, the
// accumulation at most 1.5x the unsynchronised adds. Exits 1 when a goal is
// missed.
//
// The streak passes cost up to 5000 steps per pixel, so the default image is
// a 1024 x 768 crop; TARVO_GLOW_BENCH_FULL=1 takes the whole photograph.
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py --width 6000 --height 4000
//       --only bracket --out /tmp/bench-data/tm24   (or TARVO_BENCH_DATA=<that folder>);
//       without it a drawn image of the same size stands in.
#include "bench/bench_images.h"
#include "engine/operators/structure/mp_structure_glow.h"
#include "engine/runtime/mp_operator_shared.h"
#include "pipeline/mp_dispatch_cpu.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

using Image = benchimages::Image;

MP_Params GlowBenchRecord(int combo)
{
    MP_Params p;
    std::memset(&p, 0, sizeof p);
    MP_GetLuminanceWeights(&p.lumr, &p.lumg, &p.lumb);
    p.previewscalingfactor = 1.0f;
    p.unit_kernel_multiplier = 1.0f;
    p.loopstep = 1;
    p.kernel_exponent = 2.0f;
    p.cpu_loopstep_mulitplier = 8.0f;
    for (int r = 0; r < combo; ++r)
        p.p[r][0] = 0.5f;
    if (combo == 8) {
        p.p[7][2] = 1.0f;
        p.p[7][3] = 0.6f;
        p.p[7][4] = 0.2f;
    }
    p.p[combo][0] = 0.0f;
    p.p[combo][1] = 100.0f;
    MP_calcKernelWidths(MP_GlowRadius(&p), &p);
    return p;
}

struct GlowBenchDriver
{
    const char* name;
    const char* label;
    int combo;
};
const GlowBenchDriver kGlowDrivers[] = {{"MP_calcPixelKirlian", "Kirlian", 8},
                                        {"MP_calcPixelSoftKirlian", "SoftKirlian", 3},
                                        {"MP_calcPixelFluidKirlian", "FluidKirlian", 3},
                                        {"MP_calcPixelFire", "Fire", 8},
                                        {"MP_calcPixelSmoke", "Smoke", 8}};

double GlowProcessCpuMs()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Wall time of one run; *cpu gets the processor time of all its threads.
double GlowRunMs(const GlowBenchDriver& d, int w, int h, const Image& src, Image& dst, double* cpu)
{
    MP_Params p = GlowBenchRecord(d.combo);
    Image in = src;
    const double cpu0 = GlowProcessCpuMs();
    QElapsedTimer t;
    t.start();
    const int rc = MP_ExecuteKernelCPU(d.name, w, h, in.data(), dst.data(), 6, 6, &p, -1, 0.0f, 1.0f);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    *cpu = GlowProcessCpuMs() - cpu0;
    return rc == 0 ? ms : -1.0;
}

Image GlowCrop(const Image& img, int w, int x0, int y0, int cw, int ch)
{
    Image out(size_t(cw) * ch * 3);
    for (int y = 0; y < ch; ++y)
        std::memcpy(&out[size_t(y) * cw * 3], &img[(size_t(y0 + y) * w + x0) * 3], size_t(cw) * 6);
    return out;
}

Image GlowNoise(int w, int h)
{
    Image out(size_t(w) * h * 3);
    std::uint32_t s = 12345;
    for (auto& v : out) {
        s = s * 1664525u + 1013904223u;
        v = static_cast<unsigned short>(s >> 16);
    }
    return out;
}

Image GlowDrawnPhoto(int w, int h)
{
    Image out(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double a = std::sin(x * 0.013) * std::cos(y * 0.021), b = std::sin((x + y) * 0.004);
            unsigned short* px = &out[(size_t(y) * w + x) * 3];
            px[0] = static_cast<unsigned short>(32767 + 30000 * a);
            px[1] = static_cast<unsigned short>(32767 + 30000 * b);
            px[2] = static_cast<unsigned short>(32767 + 15000 * (a + b) * 0.5);
        }
    return out;
}

enum class GlowAcc
{
    Float,   // unsynchronised float adds
    Whole,   // fixed point, one task: the whole buffer is its own
    Window,  // fixed point into a task's window of the bottom 68 rows, atomic above
};

// ms of n streak-like adds (a walk up from the bottom row over random
// columns) into a 3-channel buffer.
double GlowAccumulationMs(GlowAcc mode, int w, int h, std::size_t n)
{
    const bool lossless = mode != GlowAcc::Float;
    std::vector<std::int64_t> acc(lossless ? size_t(w) * h * 3 : 0);
    std::vector<float> fl(lossless ? 0 : size_t(w) * h * 3);
    const int rows = std::min(h, 68);
    std::vector<std::uint64_t> cells(mode == GlowAcc::Window ? size_t(w) * rows * 3 : 0);
    MP_GlowAccWindow win = MP_GlowAccWhole(acc.data(), acc.size());
    if (mode == GlowAcc::Window)
        win = {cells.data(), acc.data(), size_t(h - rows) * w * 3, cells.size()};
    std::uint32_t s = 777;
    QElapsedTimer t;
    t.start();
    std::size_t done = 0;
    while (done < n) {
        s = s * 1664525u + 1013904223u;
        int x = int((s >> 8) % unsigned(w)), y = h - 1;
        float c = 0.5f, wgt = 0.013f;
        for (int k = 0; k < 200 && y >= 0 && done < n; ++k, ++done) {
            const size_t j = (size_t(y) * w + x) * 3;
            if (lossless)
                for (int ch = 0; ch < 3; ++ch)
                    MP_GlowAccPut(win, j + ch, c * wgt);
            else
                for (int ch = 0; ch < 3; ++ch)
                    fl[j + ch] += c * wgt;
            wgt *= 0.999f;
            y -= (k & 1);
        }
    }
    if (mode == GlowAcc::Window)
        MP_GlowAccMerge(win);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    double sum = 0;
    if (lossless)
        for (auto v : acc)
            sum += double(v);
    else
        for (float v : fl)
            sum += v;
    benchmark::DoNotOptimize(sum);
    return ms;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString input;
    Image photo;
    int pw = 0, ph = 0;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    MP_UI_Init(nullptr, QThread::idealThreadCount(), 0, 0);
    if (!benchimages::LoadBenchPhoto(photo, pw, ph, &input)) {
        pw = 6000;
        ph = 4000;
        photo = GlowDrawnPhoto(pw, ph);
        std::printf("(a drawn image stands in for the photograph)\n");
    }
    int w = pw, h = ph;
    Image img = photo;
    if (qEnvironmentVariable("TARVO_GLOW_BENCH_FULL") != "1" && pw > 1024 && ph > 768) {
        w = 1024;
        h = 768;
        img = GlowCrop(photo, pw, (pw - w) / 2, (ph - h) / 2, w, h);
    }
    const Image noise = GlowNoise(w, h);
    std::printf("Image %d x %d (%.2f MP) and a noise image of the same size\n\n", w, h, w * double(h) / 1e6);
    std::printf("%-14s %-6s %8s %10s %10s %10s\n", "driver", "image", "threads", "ms", "Mpx/s", "cpu ms");
    bool goals = true;
    Image dst(img.size());
    for (const GlowBenchDriver& d : kGlowDrivers) {
        if (!benchimages::BenchCaseSelected(d.label))
            continue;
        for (int which = 0; which < 2; ++which) {
            const Image& src = which == 0 ? img : noise;
            double one = 0;
            for (int t : {1, 2, 8}) {
                MP_InitThreadCount(t);
                double cpu = 0;
                const double ms = GlowRunMs(d, w, h, src, dst, &cpu);
                std::printf("%-14s %-6s %8d %10.1f %10.2f %10.1f\n", d.label, which == 0 ? "photo" : "noise", t, ms,
                            w * double(h) / 1e3 / ms, cpu);
                if (t == 1)
                    one = ms;
                if (which == 0 && t == 8 && one < 4.0 * ms) {
                    std::printf("  goal missed: 8 threads %.2fx faster than 1 (goal 4x)\n", one / ms);
                    goals = false;
                }
            }
        }
    }
    MP_InitThreadCount(QThread::idealThreadCount());
    const std::size_t adds = 50'000'000;
    const double plain = benchimages::BestMs(3, [&] { return GlowAccumulationMs(GlowAcc::Float, w, h, adds); });
    const double lossless = benchimages::BestMs(3, [&] { return GlowAccumulationMs(GlowAcc::Whole, w, h, adds); });
    const double window = benchimages::BestMs(3, [&] { return GlowAccumulationMs(GlowAcc::Window, w, h, adds); });
    std::printf("\naccumulation, %zu streak steps on one thread: float %.1f ms, fixed point %.1f ms (%.2fx)\n",
                adds, plain, lossless, lossless / plain);
    std::printf("  into a task's window of 68 rows (a third of the steps atomic above it): %.1f ms (%.2fx)\n",
                window, window / plain);
    if (lossless > 1.5 * plain) {
        std::printf("  goal missed: the lossless accumulation costs more than 1.5x\n");
        goals = false;
    }
    std::printf("\nGoals: %s\n", goals ? "met" : "MISSED");
    return goals ? 0 : 1;
}
