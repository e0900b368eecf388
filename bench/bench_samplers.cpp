// Sampler throughput: a 0.5-pixel shift resample of a 24-megapixel RGB48 image
// through the band pool, per pixel with the clamped bilinear sampler and per
// row with the zoom-table row sampler, against a single-threaded memcpy of the
// same bytes.
#include "engine/imaging/mp_samplers.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <QCoreApplication>
#include <QThread>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// Rate() counts 24.0 megapixels per iteration as a literal, so it must change with this size: 6000
// x 4000 pixels, three 16-bit samples each, 144,000,000 bytes.
constexpr int kW = 6000, kH = 4000;  // 24 MP

struct ShiftJob
{
    const unsigned short* src;
    unsigned short* dst;
    int width;
    int height;
    float shift;
};

void BilinearShiftBand(TaskFuncParams t)
{
    const ShiftJob* job = static_cast<const ShiftJob*>(t.job);
    const size_t row = size_t(job->width) * 3;
    for (int y = t.y0; y < t.y1; ++y) {
        // row counts samples, not bytes: 6000 x 3 = 18000, so row 2 starts at sample 36000. Each
        // band writes only its own rows y0 to y1 - 1.
        unsigned short* d = job->dst + row * y;
        const float sy = float(y) + job->shift;
        // With a shift of 0.5 the last column samples at x = 5999.5, past the last pixel, so the
        // sampler has to clamp.
        for (int x = 0; x < job->width; ++x, d += 3)
            MP_BilinearRGB16ClampShort(float(x) + job->shift, sy, job->width, job->height, job->src, d, d + 1, d + 2);
    }
}

void ZoomRowShiftBand(TaskFuncParams t)
{
    const ShiftJob* job = static_cast<const ShiftJob*>(t.job);
    const size_t row = size_t(job->width) * 3;
    for (int y = t.y0; y < t.y1; ++y)
        MP_ZoomRowRGB16Clamp(job->shift, 1.0f, float(y) + job->shift, job->width, job->height, job->src,
                             job->dst + row * y);
}

std::vector<unsigned short>& Src()
{
    static std::vector<unsigned short> v = [] {
        std::vector<unsigned short> s(size_t(kW) * kH * 3);
        // Keeps bits 16 to 31 of the product as a repeatable, uneven pattern: i = 1 gives 40503, i
        // = 2 gives 15470.
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = static_cast<unsigned short>(i * 2654435761u >> 16);
        return s;
    }();
    return v;
}
std::vector<unsigned short>& Dst()
{
    static std::vector<unsigned short> v(size_t(kW) * kH * 3, 0);
    return v;
}

void Rate(benchmark::State& state)
{
    state.counters["MP/s"] = benchmark::Counter(24.0 * state.iterations(), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Src().size() * 2));
}

void BM_Memcpy24MP(benchmark::State& state)
{
    for (auto _ : state) {
        std::memcpy(Dst().data(), Src().data(), Src().size() * 2);
        // Makes the compiler treat the written pixels as observed, so it cannot drop the copy.
        benchmark::ClobberMemory();
    }
    Rate(state);
}

void RunShift(benchmark::State& state, TaskFunc func)
{
    // The bands reach this stack object through tmpl.job, so it must outlive every MP_MT_RunBands
    // call.
    ShiftJob job{Src().data(), Dst().data(), kW, kH, 0.5f};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    for (auto _ : state) {
        MP_MT_RunBands(func, &tmpl, kH);
        benchmark::ClobberMemory();
    }
    Rate(state);
}

void BM_BilinearShiftPooled24MP(benchmark::State& state)
{
    RunShift(state, BilinearShiftBand);
}

void BM_ZoomRowShiftPooled24MP(benchmark::State& state)
{
    // Fills the shared table with a linear ramp before the timed loop: entry 0 is 0, 128 truncates
    // to 8224, 255 is 16384.
    for (int i = 0; i < 256; ++i)
        MP_zoom_table[i] = int(float(i) / 255.0f * 16384.0f);
    RunShift(state, ZoomRowShiftBand);
}

} // namespace

BENCHMARK(BM_Memcpy24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
// Wall time is needed here, since the main thread's CPU time would leave out work done on pool
// threads.
BENCHMARK(BM_BilinearShiftPooled24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZoomRowShiftPooled24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    MP_InitSettings(QThread::idealThreadCount(), 0, 0);
    Src();  // build both images before timing
    Dst();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
