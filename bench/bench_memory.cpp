// Engine memory: the RGB48-to-grey16 conversion of a 24-megapixel image on
// the band pool against a memcpy of the same source bytes, and the cost of
// the calls a driver makes per run (scratch buffer reuse, slot lookup).
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <QCoreApplication>
#include <QThread>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// The rate counters below use a literal 24.0 for these 6000 x 4000 pixels, so a change of size has
// to change them too.
constexpr int kW = 6000, kH = 4000;  // 24 MP

std::vector<unsigned short>& Src()
{
    // Built on the first call and then shared by the memcpy and the conversion, so both read the
    // same 144,000,000 bytes.
    static std::vector<unsigned short> v(size_t(kW) * kH * 3, 1234);
    return v;
}
std::vector<unsigned short>& Copy()
{
    static std::vector<unsigned short> v(size_t(kW) * kH * 3, 1);
    return v;
}
std::vector<unsigned short>& Grey()
{
    static std::vector<unsigned short> v(size_t(kW) * kH, 1);
    return v;
}

void BM_MemcpySource24MP(benchmark::State& state)
{
    for (auto _ : state) {
        std::memcpy(Copy().data(), Src().data(), Src().size() * 2);
        benchmark::ClobberMemory();
    }
    // kIsRate divides by the elapsed time: 10 iterations in 0.2 s give 24 x 10 / 0.2 = 1200 MP/s.
    state.counters["MP/s"] = benchmark::Counter(24.0 * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_ConvertRGB48ToGrey16_24MP(benchmark::State& state)
{
    for (auto _ : state) {
        MP_ConvertRGB48ToGrey16(Src().data(), Grey().data(), kW, kH);
        benchmark::ClobberMemory();
    }
    state.counters["MP/s"] = benchmark::Counter(24.0 * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_GetBufferReuse(benchmark::State& state)
{
    // The larger request comes first, outside the loop, so the timed requests of half that size
    // measure reuse rather than growth.
    MP_GetBuffer(1 << 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(MP_GetBuffer(1 << 19));
}

void BM_ImageSlotLookup(benchmark::State& state)
{
    // Allocated once outside the loop; each iteration then makes two lookups, so the reported time
    // is for the pair.
    MP_UI_AllocImageSlot(10, 64, 64, 3, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(MP_GetImageSlotData(10));
        benchmark::DoNotOptimize(MP_GetImageSlotWidth(10));
    }
    MP_FreeImageSlot(10);
}

} // namespace

BENCHMARK(BM_MemcpySource24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
// Wall-clock time is used because CPU time of the calling thread would miss work done on the
// pool's threads.
BENCHMARK(BM_ConvertRGB48ToGrey16_24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GetBufferReuse);
BENCHMARK(BM_ImageSlotLookup);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    MP_InitSettings(QThread::idealThreadCount(), 0, 0);
    // These calls create and fill the buffers now, keeping allocation and first page touches out
    // of the timings.
    Src();
    Copy();
    Grey();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
