// Band pool throughput: an invert pass over a 24-megapixel RGB48 buffer on all
// cores against a single-threaded memcpy of the same bytes, and the cost of a
// pass that does no work. BM_PoolVsMemcpy times all three interleaved in one
// run and reports the speed ratio and the empty pass's share explicitly.
// Goals: the pooled pass beats the memcpy and an empty pass costs under 1 %
// of it; the program exits non-zero when either misses.
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <QCoreApplication>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kW = 6000, kH = 4000;  // 24 MP

struct InvertJob
{
    const unsigned short* src;
    unsigned short* dst;
    int width;
};

void InvertBand(TaskFuncParams t)
{
    const InvertJob* job = static_cast<const InvertJob*>(t.job);
    const size_t row = size_t(job->width) * 3;
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* s = job->src + row * y;
        unsigned short* d = job->dst + row * y;
        for (size_t i = 0; i < row; ++i)
            d[i] = static_cast<unsigned short>(65535 - s[i]);
    }
}

void EmptyBand(TaskFuncParams) {}

std::vector<unsigned short>& Src()
{
    static std::vector<unsigned short> v(size_t(kW) * kH * 3, 1234);
    return v;
}
std::vector<unsigned short>& Dst()
{
    // filled so its pages are touched before any timing
    static std::vector<unsigned short> v(size_t(kW) * kH * 3, 1);
    return v;
}

void BM_Memcpy24MP(benchmark::State& state)
{
    for (auto _ : state) {
        std::memcpy(Dst().data(), Src().data(), Src().size() * 2);
        benchmark::ClobberMemory();
    }
    state.counters["MP/s"] = benchmark::Counter(24.0 * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_InvertPooled24MP(benchmark::State& state)
{
    InvertJob job{Src().data(), Dst().data(), kW};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    for (auto _ : state) {
        MP_MT_RunBands(InvertBand, &tmpl, kH);
        benchmark::ClobberMemory();
    }
    state.counters["MP/s"] = benchmark::Counter(24.0 * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_InvertOperatorPasses24MP(benchmark::State& state)
{
    InvertJob job{Src().data(), Dst().data(), kW};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    for (auto _ : state) {
        MP_MT_RunOperatorPasses(InvertBand, &tmpl, kH);
        benchmark::ClobberMemory();
    }
    state.counters["MP/s"] = benchmark::Counter(24.0 * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_EmptyPass(benchmark::State& state)
{
    TaskFuncParams tmpl{};
    for (auto _ : state)
        MP_MT_RunBands(EmptyBand, &tmpl, kH);
}

// Goal lines of the last BM_PoolVsMemcpy run; false until it ran.
bool g_poolFaster = false, g_emptyCheap = false;

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

double SecondsOf(void (*fn)(void*), void* ctx)
{
    const auto t0 = std::chrono::steady_clock::now();
    fn(ctx);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Memcpy, pooled invert and empty pass, interleaved per iteration so that a
// load change on the machine hits all three alike; medians are reported.
void BM_PoolVsMemcpy(benchmark::State& state)
{
    constexpr int kEmptyRepeat = 20;   // one empty pass is too short to time alone
    InvertJob job{Src().data(), Dst().data(), kW};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    std::vector<double> copyS, poolS, emptyS;
    for (auto _ : state) {
        copyS.push_back(SecondsOf([](void*) {
            std::memcpy(Dst().data(), Src().data(), Src().size() * 2);
            benchmark::ClobberMemory();
        }, nullptr));
        poolS.push_back(SecondsOf([](void* c) {
            MP_MT_RunBands(InvertBand, static_cast<TaskFuncParams*>(c), kH);
            benchmark::ClobberMemory();
        }, &tmpl));
        emptyS.push_back(SecondsOf([](void*) {
            TaskFuncParams none{};
            for (int i = 0; i < kEmptyRepeat; ++i)
                MP_MT_RunBands(EmptyBand, &none, kH);
        }, nullptr) / kEmptyRepeat);
    }
    const double copy = Median(copyS), pool = Median(poolS), empty = Median(emptyS);
    const double ratio = copy / pool;                 // > 1: the pooled pass beats memcpy
    const double emptyPct = 100.0 * empty / pool;     // must stay below 1 %
    state.counters["memcpy_MP/s"] = 24.0 / copy;
    state.counters["pooled_MP/s"] = 24.0 / pool;
    state.counters["pooled_vs_memcpy"] = ratio;
    state.counters["empty_us"] = empty * 1e6;
    state.counters["empty_share_%"] = emptyPct;
    g_poolFaster = ratio > 1.0;
    g_emptyCheap = emptyPct < 1.0;
    std::printf("pool vs memcpy (24 MP RGB48, %d threads, medians of %zu): memcpy %.1f MP/s, pooled invert "
                "%.1f MP/s, ratio %.2f (%s); empty pass %.1f us = %.3f %% of the pooled pass (%s)\n",
                MP_GetThreadCount(), poolS.size(), 24.0 / copy, 24.0 / pool, ratio,
                ratio > 1.0 ? "pooled faster" : "POOLED SLOWER", empty * 1e6, emptyPct,
                emptyPct < 1.0 ? "under 1 %" : "OVER 1 %");
}

} // namespace

BENCHMARK(BM_PoolVsMemcpy)->Iterations(21)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Memcpy24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InvertPooled24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InvertOperatorPasses24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EmptyPass)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    MP_InitSettings(QThread::idealThreadCount(), 0, 0);
    Src();
    Dst();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // a filter that leaves the pool-versus-memcpy run out judges nothing
    if (!g_poolFaster || !g_emptyCheap) {
        std::printf("goal missed or not run: pooled pass %s memcpy, empty pass %s 1 %% of it\n",
                    g_poolFaster ? "beats" : "does not beat", g_emptyCheap ? "under" : "not under");
        return 1;
    }
    return 0;
}
