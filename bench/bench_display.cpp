// Display rendering throughput: RGB48 -> ARGB32 conversion of 24 megapixels
// and a 1920 x 1080 panorama frame, each next to a memcpy of the same bytes.
#include "engine/display/mp_render.h"
#include "engine/display/mp_views.h"
#include "engine/runtime/mp_settings.h"

#include <QCoreApplication>
#include <QThread>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// As RGB48 this is 144,000,000 bytes to read and as ARGB32 96,000,000 bytes to write, so the
// buffers lie far beyond usual cache sizes.
constexpr int kW = 6000, kH = 4000;         // 24 MP
constexpr int kViewW = 1920, kViewH = 1080;  // panorama frame
constexpr int kPanoW = 4096, kPanoH = 2048;

// Built on the first call and kept until exit. main calls this and the other buffer functions once
// beforehand, so that neither allocation nor filling falls into a timed loop.
std::vector<unsigned short>& Src()
{
    static std::vector<unsigned short> v = [] {
        std::vector<unsigned short> b(size_t(kW) * kH * 3);
        // Keeps bits 16 to 31 of the product, a repeatable pattern that varies from sample to
        // sample: i = 1 gives 40503 and i = 2 gives 15470.
        for (size_t i = 0; i < b.size(); ++i)
            b[i] = static_cast<unsigned short>(i * 2654435761u >> 16);
        return b;
    }();
    return v;
}
std::vector<unsigned int>& Argb()
{
    static std::vector<unsigned int> v(size_t(kW) * kH, 1);
    return v;
}
std::vector<unsigned short>& SrcCopy()
{
    static std::vector<unsigned short> v(size_t(kW) * kH * 3, 1);
    return v;
}
std::vector<unsigned short>& Pano()
{
    static std::vector<unsigned short> v = [] {
        std::vector<unsigned short> b(size_t(kPanoW) * kPanoH * 3);
        for (size_t i = 0; i < b.size(); ++i)
            b[i] = static_cast<unsigned short>(i * 40503u);
        return b;
    }();
    return v;
}
std::vector<unsigned int>& Frame()
{
    static std::vector<unsigned int> v(size_t(kViewW) * kViewH, 1);
    return v;
}
std::vector<unsigned int>& FrameCopy()
{
    static std::vector<unsigned int> v(size_t(kViewW) * kViewH, 2);
    return v;
}

// memcpy of the RGB48 source: the bytes the conversion reads.
void BM_Memcpy24MP(benchmark::State& state)
{
    for (auto _ : state) {
        std::memcpy(SrcCopy().data(), Src().data(), Src().size() * 2);
        // Makes the compiler treat the written memory as read, so the copy cannot be dropped as
        // unused.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Src().size()) * 2);
}

void BM_ConvertRGB48ToARGB32_24MP(benchmark::State& state)
{
    for (auto _ : state) {
        MP_MT_ConvertRGB48ToARGB32(kW, kH, Src().data(), Argb().data());
        benchmark::ClobberMemory();
    }
    // Counts the source bytes, as BM_Memcpy24MP does, so the two rates compare directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Src().size()) * 2);
}

// memcpy of one 1920 x 1080 display frame.
void BM_MemcpyFrame(benchmark::State& state)
{
    for (auto _ : state) {
        std::memcpy(FrameCopy().data(), Frame().data(), Frame().size() * 4);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Frame().size()) * 4);
}

void BM_PanoramaFrame(benchmark::State& state)
{
    // pitch 0 keeps most tiles on the fast path; pitch 1.2 looks near the pole
    const float pitch = state.range(0) / 100.0f;
    // Restarts at 0 on each call of the benchmark and advances per frame, so successive frames
    // look in different directions.
    float yaw = 0.0f;
    for (auto _ : state) {
        MP_UI_RenderPanoramaView(yaw, pitch, 1.0f, kViewW, kViewH, kViewW, kPanoW, kPanoH, Pano().data(),
                                 Frame().data());
        yaw += 0.01f;
        benchmark::ClobberMemory();
    }
    // Counts the bytes of the finished frame, 1920 x 1080 x 4 = 8,294,400, to match
    // BM_MemcpyFrame.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Frame().size()) * 4);
}

} // namespace

// Wall time is the measure here, because CPU time of the calling thread would leave out work done
// on other threads.
BENCHMARK(BM_Memcpy24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ConvertRGB48ToARGB32_24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
// The arguments are hundredths, since the benchmark takes integers: 120 becomes a pitch of 1.2.
BENCHMARK(BM_PanoramaFrame)->Arg(0)->Arg(120)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Sets the thread count before anything is rendered.
    MP_InitSettings(QThread::idealThreadCount(), 0, 0);
    Src();
    Argb();
    SrcCopy();
    Pano();
    Frame();
    FrameCopy();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
