// Band pool throughput: an invert pass over a 24-megapixel RGB48 buffer on all
// cores against a single-threaded memcpy of the same bytes, and the cost of a
// pass that does no work.
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <QCoreApplication>
#include <QThread>
#include <benchmark/benchmark.h>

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

} // namespace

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
    return 0;
}
