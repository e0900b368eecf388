// The post-processing run's own work on the 24-megapixel photograph: filling
// the working image, a ten-operator chain whose operators leave the image as
// it is (what remains is the run's bookkeeping), and the copies the run makes
// for intensity blending and keep-input operators, each beside a
// single-threaded memcpy of the image.
//
// Goal at default parameters (the engine's thread count): the bookkeeping of
// the ten-operator chain within 10 % of the memcpy. The copies are shown for
// comparison; the run's share against real operators (10 % of their time,
// OpenCL chaining on and off) is judged once enough operator families with
// OpenCL twins exist.
#include "bench/bench_images.h"
#include "bench/bench_pp_dock.h"

#include "model/postprocessing.h"
#include "model/postprocessing_dock.h"

#include <QElapsedTimer>

#include <cstdio>
#include <functional>

namespace {

benchimages::Image g_src;
int g_w = 0, g_h = 0;

benchpp::BenchDock g_dock;

// Ten operators at their identity values.
CPostProcessing Chain(bool keepInput)
{
    CPostProcessing pp;
    const char* kernels[] = {"MP_calcPixelSharpen", "MP_calcPixelBasicTools", "MP_calcPixelLocalContrast",
                             "MP_calcPixelSoftDetail", "MP_calcPixelSharpen", "MP_calcPixelBasicTools",
                             "MP_calcPixelLocalContrast", "MP_calcPixelSoftDetail", "MP_calcPixelSharpen",
                             keepInput ? "MP_calcPixelOriginalBlend" : "MP_calcPixelBasicTools"};
    for (const char* k : kernels) {
        SPostProcessingOperator op;
        op.strKernel = k;
        op.bActive = true;
        op.vecParameters.resize(6);
        if (op.strKernel == "MP_calcPixelBasicTools")
            for (int r = 0; r < 3; ++r)
                op.vecParameters[size_t(r)].pfValues[0] = 0.5f;
        pp.m_vecOperators.push_back(op);
    }
    return pp;
}

double BestMs(int runs, const std::function<void()>& work)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

double FillMs()
{
    return BestMs(5, [] { SetPostProcessingImage(g_src.data(), g_w, g_h, 0, 0, false); });
}

double ChainMs(float intensity, bool keepInput)
{
    g_dock.intensity = intensity;
    CPostProcessing pp = Chain(keepInput);
    return BestMs(5, [&] { pp.Process(g_w, g_h, false); });
}

void BM_Run(benchmark::State& state, int variant)
{
    for (auto _ : state) {
        const double ms = variant == 0 ? FillMs() : variant == 1 ? ChainMs(0.5f, false) : ChainMs(0.75f, false);
        state.SetIterationTime(ms / 1000.0);
    }
    benchimages::CountNsPerSample(state, g_src.size());
}

}  // namespace

int main(int argc, char** argv)
{
    QString input;
    if (!benchimages::StartPhotoBench(input, g_src, g_w, g_h))
        return 1;
    PostProcessingServices::SetDock(&g_dock);
    benchimages::Image dst(g_src.size());
    const double copyMs = benchimages::MemcpyMs(g_src, dst, 5);
    const double fill = FillMs();
    const double chain = ChainMs(0.5f, false);
    const double blend = ChainMs(0.75f, false);
    const double kept = ChainMs(0.5f, true);
    std::printf("%s: %d x %d\n", qPrintable(input), g_w, g_h);
    std::printf("memcpy (1 thread)                      %9.3f ms\n", copyMs);
    std::printf("fill the working image                 %9.3f ms  %.2fx\n", fill, fill / copyMs);
    std::printf("ten-operator chain, bookkeeping        %9.3f ms  %.3fx\n", chain, chain / copyMs);
    std::printf("  with intensity copy and blend        %9.3f ms  %.2fx\n", blend, blend / copyMs);
    std::printf("  with the kept input                  %9.3f ms  %.2fx\n", kept, kept / copyMs);
    const bool bookkeeping = chain <= 0.1 * copyMs;
    std::printf("\nGoal (chain bookkeeping within 10 %% of the memcpy): %s\n", bookkeeping ? "met" : "MISSED");
    std::printf("\n");

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("BM_Memcpy", benchimages::BM_Memcpy, &g_src)->UseManualTime()->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_FillWorkingImage", BM_Run, 0)->UseManualTime()->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ChainBookkeeping", BM_Run, 1)->UseManualTime()->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ChainIntensityBlend", BM_Run, 2)->UseManualTime()->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    ReleasePostProcessingImages();
    PostProcessingServices::SetDock(nullptr);
    return bookkeeping ? 0 : 1;
}
