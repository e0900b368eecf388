// The grey16 mask toolkit on 24 megapixels: what the chain adds after every
// operator once a mask has run (mask blend plus the copy of the working
// image), normalise, minimum, show and the box blur of a map, on 1, 2, 4 and
// 8 threads, against single-threaded memcpys of the same bytes in the same run.
#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_grey16_toolkit.h"
#include "engine/runtime/mp_settings.h"

#include <QCoreApplication>
#include <QThread>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kW = 6000, kH = 4000;  // 24 MP
constexpr double kMP = 24.0;

std::vector<unsigned short>& MaskBenchBuffer(int which, int channels)
{
    static std::vector<unsigned short> v[3][4];
    auto& b = v[which][channels];
    if (b.empty()) {
        b.resize(size_t(kW) * kH * size_t(channels));
        for (size_t i = 0; i < b.size(); ++i)
            b[i] = static_cast<unsigned short>((i * 2654435761u + unsigned(which) * 977u) >> 16);
    }
    return b;
}

void SetMaskBenchRate(benchmark::State& state)
{
    state.counters["MP/s"] = benchmark::Counter(kMP * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Memcpy_RGB48(benchmark::State& state)
{
    auto& a = MaskBenchBuffer(0, 3);
    auto& b = MaskBenchBuffer(1, 3);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * 2);
        benchmark::ClobberMemory();
    }
    SetMaskBenchRate(state);
}

void BM_Memcpy_Grey16(benchmark::State& state)
{
    auto& a = MaskBenchBuffer(0, 1);
    auto& b = MaskBenchBuffer(1, 1);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * 2);
        benchmark::ClobberMemory();
    }
    SetMaskBenchRate(state);
}

// Argument: threads.
void BM_ChainBlendAndCopy(benchmark::State& state)
{
    MP_InitThreadCount(int(state.range(0)));
    auto& pipe = MaskBenchBuffer(0, 3);
    auto& work = MaskBenchBuffer(1, 3);
    auto& mask = MaskBenchBuffer(0, 1);
    for (auto _ : state) {
        MP_MT_BlendRGB48ByGrey16Mask(kW, kH, pipe.data(), work.data(), mask.data());
        MP_MT_CopyRGB48(work.data(), pipe.data(), kW, kH);
        benchmark::ClobberMemory();
    }
    SetMaskBenchRate(state);
}

void BM_Normalize(benchmark::State& state)
{
    MP_InitThreadCount(int(state.range(0)));
    auto& map = MaskBenchBuffer(2, 1);
    for (auto _ : state) {
        MP_MT_NormalizeGrey16(map.data(), kW, kH, nullptr);
        benchmark::ClobberMemory();
    }
    SetMaskBenchRate(state);
}

void BM_CombineMin(benchmark::State& state)
{
    MP_InitThreadCount(int(state.range(0)));
    auto& acc = MaskBenchBuffer(2, 1);
    auto& map = MaskBenchBuffer(1, 1);
    for (auto _ : state) {
        MP_MT_CombineGrey16Min(acc.data(), map.data(), kW, kH, nullptr);
        benchmark::ClobberMemory();
    }
    SetMaskBenchRate(state);
}

void BM_Show(benchmark::State& state)
{
    MP_InitThreadCount(int(state.range(0)));
    auto& rgb = MaskBenchBuffer(2, 3);
    auto& mask = MaskBenchBuffer(1, 1);
    for (auto _ : state) {
        MP_MT_ShowGrey16MaskOnRGB48(rgb.data(), mask.data(), kW, kH, 4096, nullptr);
        benchmark::ClobberMemory();
    }
    SetMaskBenchRate(state);
}

// Arguments: threads, radius.
void BM_BlurGrey16(benchmark::State& state)
{
    MP_InitThreadCount(int(state.range(0)));
    auto& map = MaskBenchBuffer(2, 1);
    for (auto _ : state) {
        MP_MT_BlurGrey16(map.data(), kW, kH, float(state.range(1)));
        benchmark::ClobberMemory();
    }
    SetMaskBenchRate(state);
}

void MaskBenchThreads(benchmark::internal::Benchmark* b)
{
    for (int t : {1, 2, 4, 8})
        b->Arg(t);
}

void MaskBenchBlurArgs(benchmark::internal::Benchmark* b)
{
    for (int t : {1, 2, 4, 8})
        for (int r : {2, 10})
            b->Args({t, r});
}

} // namespace

BENCHMARK(BM_Memcpy_RGB48)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChainBlendAndCopy)->Apply(MaskBenchThreads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Memcpy_Grey16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Normalize)->Apply(MaskBenchThreads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CombineMin)->Apply(MaskBenchThreads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Show)->Apply(MaskBenchThreads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BlurGrey16)->Apply(MaskBenchBlurArgs)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    MP_InitSettings(QThread::idealThreadCount(), 0, 0);
    for (int which : {0, 1, 2}) {  // create and touch every buffer before timing
        MaskBenchBuffer(which, 1);
        MaskBenchBuffer(which, 3);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
