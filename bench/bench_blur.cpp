// Box-blur throughput on 24 megapixels for RGB48, grey16 and float images at
// per-pass radius 1, 10 and 100 with 1 and 4 passes, on all cores, against a
// single-threaded memcpy of the same bytes in the same run. The counter MP/s
// counts image megapixels per second (for 4 passes: whole 4-pass blurs).
#include "engine/imaging/mp_blur.h"
#include "engine/runtime/mp_settings.h"

#include <QCoreApplication>
#include <QThread>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kW = 6000, kH = 4000;  // 24 MP
// Has to be kept in step with kW * kH by hand: 6000 * 4000 is 24 million pixels.
constexpr double kMP = 24.0;

// Each combination of T and CH has its own two buffers, filled on first use and never resized
// again, so the returned reference stays valid. Buffer 0 is the image, buffer 1 only the memcpy
// target.
template <typename T, int CH>
std::vector<T>& Buffer(int which)
{
    static std::vector<T> v[2];
    if (v[which].empty()) {
        v[which].resize(size_t(kW) * kH * CH);
        // Takes bits 16 to 30 of the product, giving repeatable, scattered whole numbers from 0 to
        // 32767, for float too: index 1 gives 40503 & 0x7FFF = 7735, index 2 gives 15470.
        for (size_t i = 0; i < v[which].size(); ++i)
            v[which][i] = T((i * 2654435761u) >> 16 & 0x7FFF);
    }
    return v[which];
}

void SetRate(benchmark::State& state)
{
    state.counters["MP/s"] = benchmark::Counter(kMP * double(state.iterations()), benchmark::Counter::kIsRate);
}

template <typename T, int CH>
void Memcpy(benchmark::State& state)
{
    auto& a = Buffer<T, CH>(0);
    auto& b = Buffer<T, CH>(1);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * sizeof(T));
        benchmark::ClobberMemory();
    }
    SetRate(state);
}

void BM_Memcpy_RGB48(benchmark::State& s) { Memcpy<unsigned short, 3>(s); }
void BM_Memcpy_Grey16(benchmark::State& s) { Memcpy<unsigned short, 1>(s); }
void BM_Memcpy_Float(benchmark::State& s) { Memcpy<float, 1>(s); }

// Arguments: per-pass radius, passes.
void BM_Blur_RGB48(benchmark::State& state)
{
    const int r = int(state.range(0)), p = int(state.range(1));
    auto& img = Buffer<unsigned short, 3>(0);
    for (auto _ : state) {
        // The radius passed is the per-pass radius times the passes, so 10 with 4 passes is sent
        // as 40. Source and destination are the same buffer, so each iteration blurs the result of
        // the one before.
        MP_MT_BlurRGB48Buffer(r * p, p, kW, kH, img.data(), img.data(), 6, 6);
        benchmark::ClobberMemory();
    }
    SetRate(state);
}

void BM_Blur_Grey16(benchmark::State& state)
{
    const int r = int(state.range(0)), p = int(state.range(1));
    auto& img = Buffer<unsigned short, 1>(0);
    for (auto _ : state) {
        MP_MT_BlurUnsignedShortBufferKernelSize(r * p, p, kW, kH, img.data(), img.data(), 2, 2);
        benchmark::ClobberMemory();
    }
    SetRate(state);
}

void BM_Blur_Float(benchmark::State& state)
{
    const int r = int(state.range(0)), p = int(state.range(1));
    auto& img = Buffer<float, 1>(0);
    for (auto _ : state) {
        MP_BlurFloatBuffer(r * p, p, kW, kH, img.data(), img.data(), 4, 4);
        benchmark::ClobberMemory();
    }
    SetRate(state);
}

// The order {r, p} must match range(0) and range(1) in the blur functions. This yields six rows
// per format: the three radii with 1 pass, then with 4.
void Args(benchmark::internal::Benchmark* b)
{
    for (int p : {1, 4})
        for (int r : {1, 10, 100})
            b->Args({r, p});
    b->ArgNames({"r", "passes"});
}

} // namespace

// Wall time is used because the blurs run on all cores, where the calling thread's CPU time would
// miss the other threads' work; the memcpy uses the same clock to stay comparable.
BENCHMARK(BM_Memcpy_RGB48)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Blur_RGB48)->Apply(Args)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Memcpy_Grey16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Blur_Grey16)->Apply(Args)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Memcpy_Float)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Blur_Float)->Apply(Args)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    MP_InitSettings(QThread::idealThreadCount(), 0, 0);
    // Both buffers of the three formats together take 2 * (144 + 48 + 96) = 576 MB.
    for (int which : {0, 1}) {  // create and touch every buffer before timing
        Buffer<unsigned short, 3>(which);
        Buffer<unsigned short, 1>(which);
        Buffer<float, 1>(which);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
