// Image utilities on a 24-megapixel RGB48 buffer against a single-threaded
// memcpy of the same bytes, and the float bitmap reader (one powf per
// component) against the same memcpy.
#include "engine/imaging/mp_freeimage.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"

#include <QCoreApplication>
#include <QThread>
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// Rate() has 24.0 written out, so a new size here must change there too: 6000 x 4000 = 24,000,000
// pixels, or 144,000,000 bytes per RGB48 buffer.
constexpr int kW = 6000, kH = 4000;  // 24 MP

// Filled once, on the first call, from a fixed seed, so each run starts with the same pixels. The
// mirror and flip rows are handed this same buffer without a separate destination, so later rows
// must not count on the original pixel order.
std::vector<unsigned short>& Src()
{
    static std::vector<unsigned short> v = [] {
        std::vector<unsigned short> img(size_t(kW) * kH * 3);
        std::mt19937 rng(7);
        for (auto& x : img)
            x = static_cast<unsigned short>(rng() & 0xFFFF);
        return img;
    }();
    return v;
}
std::vector<unsigned short>& Dst()
{
    static std::vector<unsigned short> v(size_t(kW) * kH * 3, 0);
    return v;
}

// Call it after the timed loop, when iterations() holds the finished count. kIsRate divides by the
// elapsed time: 10 iterations in 0.5 s give 240 / 0.5 = 480 MP/s.
void Rate(benchmark::State& state)
{
    state.counters["MP/s"] = benchmark::Counter(24.0 * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_Memcpy24MP(benchmark::State& state)
{
    for (auto _ : state) {
        // size() counts 16-bit values, hence the factor 2 for bytes.
        std::memcpy(Dst().data(), Src().data(), Src().size() * 2);
        benchmark::ClobberMemory();
    }
    Rate(state);
}

void BM_Mirror24MP(benchmark::State& state)
{
    for (auto _ : state) {
        MP_MT_MirrorHorizontalRGB48(Src().data(), kW, kH);
        benchmark::ClobberMemory();
    }
    Rate(state);
}

void BM_Flip24MP(benchmark::State& state)
{
    for (auto _ : state) {
        MP_MT_FlipVerticalRGB48(Src().data(), kW, kH);
        benchmark::ClobberMemory();
    }
    Rate(state);
}

void BM_Copy24MP(benchmark::State& state)
{
    for (auto _ : state) {
        MP_MT_CopyRGB48(Src().data(), Dst().data(), kW, kH);
        benchmark::ClobberMemory();
    }
    Rate(state);
}

void BM_MeanLuminance24MP(benchmark::State& state)
{
    // The mean is not used otherwise; DoNotOptimize keeps the compiler from dropping its
    // computation.
    for (auto _ : state)
        benchmark::DoNotOptimize(MP_MT_CalcMeanLuminance(float(kW), float(kH), Src().data()));
    Rate(state);
}

void BM_MeanLuminanceSingle24MP(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(MP_CalcMeanLuminance(float(kW), float(kH), Src().data()));
    Rate(state);
}

void BM_LuminanceMinMax24MP(benchmark::State& state)
{
    float mn, mx;
    for (auto _ : state) {
        MP_MT_CalcLuminanceMinMax(float(kW), float(kH), Src().data(), &mn, &mx);
        benchmark::DoNotOptimize(mn);
        benchmark::DoNotOptimize(mx);
    }
    Rate(state);
}

// Building the float bitmap stays outside the timed loop. Its values run from 0 up to 4, so many
// lie above 1.0.
void BM_FloatReader24MP(benchmark::State& state)
{
    FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGBF, kW, kH);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> dist(0.0f, 4.0f);
    for (int s = 0; s < kH; ++s) {
        // Rows are fetched one by one because a bitmap row may be padded beyond its kW * 3 floats.
        float* line = reinterpret_cast<float*>(FreeImage_GetScanLine(bmp, s));
        for (int i = 0; i < kW * 3; ++i)
            line[i] = dist(rng);
    }
    // The pitch is in bytes, not in floats.
    const int pitch = int(FreeImage_GetPitch(bmp));
    std::fflush(stdout);
    for (auto _ : state) {
        MP_MT_ConvertFIBitmapRGBFToRGB48(kW, kH, bmp, pitch, Dst().data());
        benchmark::ClobberMemory();
    }
    FreeImage_Unload(bmp);
    Rate(state);
}

} // namespace

// Wall time is needed here: by default the library goes by the main thread's CPU time, which
// misses work done on other threads and would inflate the rate.
BENCHMARK(BM_Memcpy24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Mirror24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Flip24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Copy24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MeanLuminance24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MeanLuminanceSingle24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LuminanceMinMax24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
// A fixed count of 3 replaces the library's own search for an iteration count.
BENCHMARK(BM_FloatReader24MP)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Both set-up calls come before the first image function runs.
    MP_InitSettings(QThread::idealThreadCount(), 0, 0);
    MP_InitLuminanceWeights();
    // fill and touch both buffers outside the timed loops
    std::memcpy(Dst().data(), Src().data(), Src().size() * 2);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
