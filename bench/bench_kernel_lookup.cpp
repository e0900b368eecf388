// Cost of turning a kernel name into drivers and traits: one dispatcher walk
// (a name that matches no entry, so no driver time is measured) and the trait
// queries one operator run makes, against a memcpy of one 6000-pixel RGB48 row
// (the smallest unit of work any operator does).
#include "pipeline/mp_dispatch_cpu.h"
#include "pipeline/mp_kernel_traits.h"
#include "engine/operators/mp_params.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<MP_Params> Record()
{
    auto p = std::make_unique<MP_Params>();
    std::memset(p.get(), 0, sizeof(MP_Params));
    p->previewscalingfactor = 1.0f;
    p->unit_kernel_multiplier = 1.0f;
    p->kernel_exponent = 4.0f;
    p->p[0][0] = 0.5f;
    return p;
}

void BM_MemcpyRow(benchmark::State& state)
{
    std::vector<unsigned short> src(6000 * 3, 7), dst(6000 * 3, 1);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size() * 2);
        benchmark::ClobberMemory();
    }
}

void BM_DispatchWalk(benchmark::State& state)
{
    std::vector<unsigned short> img(16 * 3, 7);
    auto p = Record();
    for (auto _ : state)
        benchmark::DoNotOptimize(MP_ExecuteKernelCPU("MP_calcPixelAddOnNotInTable", 4, 4, img.data(), img.data(),
                                                     6, 6, p.get(), -1, 0.0f, 1.0f));
}

void BM_TraitsPerRun(benchmark::State& state)
{
    auto p = Record();
    const char* name = "MP_calcPixelTMfattal";
    for (auto _ : state) {
        int v = MP_IsKernelActive(name, p.get());
        v += MP_IsKernelCPUOnly(name);
        v += MP_IsKernelWholeImage(name);
        v += MP_GetKernelRadius(name, p.get());
        v += MP_GetKernelSplineSet(name) + MP_GetKernelGeometrySet(name);
        v += MP_GetKernelPackCount(name, p.get());
        benchmark::DoNotOptimize(v + MP_GetKernelLoopstepFactor(name));
    }
}

}  // namespace

BENCHMARK(BM_MemcpyRow);
BENCHMARK(BM_DispatchWalk);
BENCHMARK(BM_TraitsPerRun);
BENCHMARK_MAIN();
