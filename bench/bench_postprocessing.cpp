// The post-processing run's own work on the 24-megapixel photograph: filling
// the working image, a ten-operator chain whose operators leave the image as
// it is (what remains is the run's bookkeeping), and the copies the run makes
// for intensity blending and keep-input operators, each beside a
// single-threaded memcpy of the image.
//
// Every operator of the chain sits at the settings the run recognises as
// leaving the image unchanged (and skips): the chain must give the photograph
// back bit for bit, and each operator's driver run alone at those settings
// (prepared as the run prepares it) on a crop may differ from it by at most
// the one unit of its 16-bit to unit-scale round trip.
//
// Goal at default parameters (the engine's thread count): the bookkeeping of
// the ten-operator chain within 10 % of the memcpy. The copies are shown for
// comparison; the run's share against real operators (10 % of their time,
// OpenCL chaining on and off) is judged once enough operator families with
// OpenCL twins exist.
#include "bench/bench_images.h"
#include "bench/bench_pp_dock.h"

#include "engine/imaging/mp_spline.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_settings.h"
#include "model/postprocessing.h"
#include "model/postprocessing_dock.h"
#include "pipeline/mp_dispatch_cpu.h"
#include "pipeline/mp_kernel_traits.h"
#include "pipeline/opencl_manager.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace {

benchimages::Image g_src;
int g_w = 0, g_h = 0;

benchpp::BenchDock g_dock;

// Ten operators at their identity values: sharpen at 0, basic tools at 0.5
// in rows 0..2, local contrast at 0.25 in row 1, soft detail at 0.5 in row 1
// (every other row 0).
SPostProcessingOperator NeutralOperator(const char* kernel)
{
    SPostProcessingOperator op;
    op.strKernel = kernel;
    op.bActive = true;
    op.vecParameters.resize(6);
    if (op.strKernel == "MP_calcPixelBasicTools")
        for (int r = 0; r < 3; ++r)
            op.vecParameters[size_t(r)].pfValues[0] = 0.5f;
    else if (op.strKernel == "MP_calcPixelLocalContrast")
        op.vecParameters[1].pfValues[0] = 0.25f;
    else if (op.strKernel == "MP_calcPixelSoftDetail")
        op.vecParameters[1].pfValues[0] = 0.5f;
    return op;
}

const char* const kNeutralKernels[] = {"MP_calcPixelSharpen", "MP_calcPixelBasicTools", "MP_calcPixelLocalContrast",
                                       "MP_calcPixelSoftDetail"};

CPostProcessing Chain(bool keepInput)
{
    CPostProcessing pp;
    const char* kernels[] = {"MP_calcPixelSharpen", "MP_calcPixelBasicTools", "MP_calcPixelLocalContrast",
                             "MP_calcPixelSoftDetail", "MP_calcPixelSharpen", "MP_calcPixelBasicTools",
                             "MP_calcPixelLocalContrast", "MP_calcPixelSoftDetail", "MP_calcPixelSharpen",
                             keepInput ? "MP_calcPixelOriginalBlend" : "MP_calcPixelBasicTools"};
    for (const char* k : kernels)
        pp.m_vecOperators.push_back(NeutralOperator(k));
    return pp;
}

// The operator's driver on a crop of the photograph with the record the run
// builds (rows, spline coefficients, kernel shape), without the run's check of
// the settings: how many samples differ from the crop and by how much at most.
// A driver that takes the samples through the unit scale and back truncates
// some by one; the run itself never runs it at these settings.
void DriverOnCrop(const char* kernel, int& differing, int& largest)
{
    const int cw = std::min(g_w, 1200), ch = std::min(g_h, 800);
    benchimages::Image crop(size_t(cw) * size_t(ch) * 3), out(crop.size());
    for (int y = 0; y < ch; ++y)
        std::memcpy(&crop[size_t(y) * size_t(cw) * 3], &g_src[size_t(y) * size_t(g_w) * 3], size_t(cw) * 6);
    const SPostProcessingOperator op = NeutralOperator(kernel);
    auto p = std::make_unique<MP_Params>();
    MP_InitParams(p.get(), cw, ch, cw, ch);
    for (size_t r = 0; r < op.vecParameters.size(); ++r)
        std::memcpy(p->p[r], op.vecParameters[r].pfValues, sizeof(p->p[r]));
    if (const int row = MP_GetKernelSplineSet(kernel); row >= 0) {
        const float* s = p->p[row];
        MP_cubicSplineCoefficients(s[0], s[2], s[4], s[6], s[8], s[10], s[1], s[3], s[5], s[7], s[9], s[11], p.get());
    }
    p->width = cw;
    p->height = ch;
    p->unit_kernel_multiplier = MP_GetUnitKernelMultiplier();
    p->gpu_loopstep_mulitplier = p->cpu_loopstep_mulitplier =
        MP_GetKernelLoopstepFactor(kernel) * MP_GetSampleRate() * 17.5f;
    const int radius = std::max(1, MP_GetKernelRadius(kernel, p.get()));
    OpenCLManager::getInstance()->calcKernelShape(std::max(1, int(float(radius) * p->unit_kernel_multiplier)), p.get());
    const int rc = MP_ExecuteKernelCPU(kernel, cw, ch, crop.data(), out.data(), 6, 6, p.get(), -1, 0.0f, 1.0f);
    differing = 0;
    largest = rc == 0 ? 0 : 65535;
    for (size_t i = 0; i < crop.size(); ++i) {
        differing += crop[i] != out[i];
        largest = std::max(largest, std::abs(int(crop[i]) - int(out[i])));
    }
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
    const bool chainKeeps = std::memcmp(GetPostProcessingImage(), g_src.data(), g_src.size() * 2) == 0;
    const double blend = ChainMs(0.75f, false);
    const double kept = ChainMs(0.5f, true);
    std::printf("%s: %d x %d\n", qPrintable(input), g_w, g_h);
    std::printf("memcpy (1 thread)                      %9.3f ms\n", copyMs);
    std::printf("fill the working image                 %9.3f ms  %.2fx\n", fill, fill / copyMs);
    std::printf("ten-operator chain, bookkeeping        %9.3f ms  %.3fx\n", chain, chain / copyMs);
    std::printf("  with intensity copy and blend        %9.3f ms  %.2fx\n", blend, blend / copyMs);
    std::printf("  with the kept input                  %9.3f ms  %.2fx\n", kept, kept / copyMs);
    bool neutral = chainKeeps;
    std::printf("\nThe chain's result is the photograph bit for bit: %s\n", chainKeeps ? "yes" : "NO");
    for (const char* k : kNeutralKernels) {
        int differing = 0, largest = 0;
        DriverOnCrop(k, differing, largest);
        neutral = neutral && largest <= 1;
        std::printf("%-28s driver alone at the chain's settings on a 1200 x 800 crop: %d samples differ, "
                    "by at most %d\n", k, differing, largest);
    }
    const bool bookkeeping = chain <= 0.1 * copyMs;
    std::printf("\nGoal (chain bookkeeping within 10 %% of the memcpy): %s\n", bookkeeping ? "met" : "MISSED");
    if (!neutral)
        std::printf("The chain is not neutral: its time is no bookkeeping figure\n");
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
    return bookkeeping && neutral ? 0 : 1;
}
