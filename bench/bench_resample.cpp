// Resampling throughput: a 24-megapixel RGB48 image down to 1 megapixel (area
// average) and to half size, on all cores, against a single-threaded memcpy of
// the source bytes in the same run. MP/s counts source megapixels per second.
#include "engine/imaging/mp_resample.h"
#include "engine/runtime/mp_settings.h"

#include <QCoreApplication>
#include <QThread>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kW = 6000, kH = 4000;  // 24 MP

std::vector<unsigned short>& Src()
{
    static std::vector<unsigned short> v;
    if (v.empty()) {
        v.resize(size_t(kW) * kH * 3);
        for (size_t i = 0; i < v.size(); ++i)
            v[i] = static_cast<unsigned short>((i * 2654435761u) >> 16);
    }
    return v;
}

std::vector<unsigned short>& Dst()
{
    static std::vector<unsigned short> v(size_t(kW) * kH * 3, 0);
    return v;
}

void SetRate(benchmark::State& state)
{
    state.counters["MP/s"] = benchmark::Counter(24.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Memcpy_RGB48(benchmark::State& state)
{
    for (auto _ : state) {
        std::memcpy(Dst().data(), Src().data(), Src().size() * 2);
        benchmark::ClobberMemory();
    }
    SetRate(state);
}

// Arguments: target width and height.
void BM_Resample_RGB48(benchmark::State& state)
{
    const float W = float(state.range(0)), H = float(state.range(1));
    for (auto _ : state) {
        MP_MT_ResampleRegion(W, H, W, kW, kH, 0, 0, kW, kH, Src().data(), Dst().data());
        benchmark::ClobberMemory();
    }
    SetRate(state);
}

} // namespace

BENCHMARK(BM_Memcpy_RGB48)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Resample_RGB48)
    ->Args({1154, 769})    // about 1 MP
    ->Args({3000, 2000})   // half size
    ->Args({4000, 2667})   // factor 1.5: bilinear
    ->ArgNames({"W", "H"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    MP_InitSettings(QThread::idealThreadCount(), 0, 0);
    std::memcpy(Dst().data(), Src().data(), Src().size() * 2);  // touch both before timing
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
