// Frame stacking's per-pixel work on frames of the astro set's size: adding a
// 16-bit frame into the 32-bit sums beside a memcpy of the same bytes, and
// the average of the sums into the 16-bit and float masters.
//
// Goal: adding a frame takes at most twice the memcpy. Before the timings the
// program measures both (best of 20) and exits 1 when the goal misses.
//
// TARVO_BENCH_STACK_SIZE=WxH sets the frame size (default 2000x1500).
#include "engine/calibrate/mp_calibrate.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <QElapsedTimer>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

int g_w = 2000, g_h = 1500;

struct SFrames
{
    std::vector<unsigned short> frame, copy;
    std::vector<unsigned> sum;
    std::vector<unsigned short> out16;
    std::vector<float> outFloat;
};

SFrames& Frames()
{
    static SFrames f = [] {
        SFrames s;
        const size_t n = size_t(g_w) * size_t(g_h) * 3;
        s.frame.resize(n);
        uint32_t r = 12345;
        for (auto& v : s.frame) {
            r = r * 1664525u + 1013904223u;
            v = static_cast<unsigned short>(r >> 16);
        }
        s.copy.resize(n);
        s.sum.assign(n, 0);
        s.out16.resize(n);
        s.outFloat.resize(n);
        return s;
    }();
    return f;
}

double BestMs(void (*fn)())
{
    double best = 1e30;
    for (int k = 0; k < 20; ++k) {
        QElapsedTimer t;
        t.start();
        fn();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

void AddOnce()
{
    SFrames& f = Frames();
    MP_MT_AddToStack(g_w, g_h, f.sum.data(), f.frame.data());
}

void CopyOnce()
{
    SFrames& f = Frames();
    std::memcpy(f.copy.data(), f.frame.data(), f.frame.size() * sizeof(unsigned short));
}

void BM_AddToStack(benchmark::State& state)
{
    for (auto _ : state)
        AddOnce();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Frames().frame.size() * 2));
}
BENCHMARK(BM_AddToStack)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemcpyFrame(benchmark::State& state)
{
    for (auto _ : state)
        CopyOnce();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Frames().frame.size() * 2));
}
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AverageStack(benchmark::State& state)
{
    SFrames& f = Frames();
    for (auto _ : state)
        MP_MT_AverageStack(g_w, g_h, f.sum.data(), 20, f.out16.data(), f.outFloat.data());
}
BENCHMARK(BM_AverageStack)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (const char* size = std::getenv("TARVO_BENCH_STACK_SIZE"))
        std::sscanf(size, "%dx%d", &g_w, &g_h);
    MP_InitSettings(QThread::idealThreadCount(), 0, 0);
    Frames();
    AddOnce();   // pages touched once
    CopyOnce();
    const double add = BestMs(AddOnce), copy = BestMs(CopyOnce);
    std::printf("frame %dx%d, %d threads: add %.3f ms, memcpy %.3f ms, ratio %.2f (goal <= 2)\n", g_w, g_h,
                MP_GetThreadCount(), add, copy, add / std::max(copy, 1e-6));
    const bool met = add <= 2.0 * copy;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return met ? 0 : 1;
}
