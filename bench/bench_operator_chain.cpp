// A ten-operator chain of built operators through CPostProcessing::Process
// on the 24-megapixel photograph, split by the program's own debug timing:
// executeKernel's time for each operator pass against the whole run
// ("Process()"); the rest is the run's own work (working-image handling,
// copies, records, progress and stage bookkeeping). Three ways:
//  - CPU: every operator on the CPU;
//  - OpenCL chained: the two operators with OpenCL twins (colour space
//    conversion, synthetic exposure) next to each other on PoCL's CPU device,
//    so the image stays on the device between them;
//  - OpenCL unchained: the same twins apart, each uploading its input and
//    reading its output back.
// The intensity copy and blend (slider off its middle) is shown beside them.
//
// Goal at default parameters (the engine's thread count, intensity in the
// middle): in each way the run's own work within 10 % of the operators' time
// (median over the rounds). Exits 1 when the photograph or the OpenCL runtime
// is missing, a twin does not run on the device, or the goal is missed.
//
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py --width 6000 --height 4000
//       --only bracket --out /tmp/bench-data/tm24   (or TARVO_BENCH_DATA=<that folder>)
// Runtime: PoCL (apt-get install pocl-opencl-icd).
#include "bench/bench_images.h"
#include "bench/bench_pp_dock.h"

#include "engine/imaging/mp_utilities.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_settings.h"
#include "model/postprocessing.h"
#include "model/postprocessing_dock.h"
#include "pipeline/mp_kernel_traits.h"
#include "pipeline/opencl_manager.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

benchimages::Image g_src;
int g_w = 0, g_h = 0;

benchpp::BenchDock g_dock;

const char* const kColorSpace = "MP_calcPixelColorSpaceConversion";
const char* const kSynthetic = "MP_calcPixelSyntheticExposePicture";

// Blocks 0.. of an operator: first values of the sliders, then the rows that
// carry a flat mask curve of 1 and the normal layer at 100 %.
struct SOp
{
    const char* kernel;
    std::vector<float> sliders;
    int curveRow;  // -1: none
    int layerRow;  // -1: none
};

const SOp kOps[] = {
    {"MP_calcPixelBasicTools", {0.55f, 0.52f, 0.5f}, 3, 4},
    {"MP_calcPixelColorIntensity", {0.5625f}, 1, 2},
    {kColorSpace, {0.5f}, -1, -1},
    {kSynthetic, {0.6f}, -1, -1},
    {"MP_calcPixelReExposePicture", {0.5f, 0.6f}, -1, -1},
    {"MP_calcPixelColorTemperature", {0.4f}, 1, 2},
    {"MP_calcPixelHSL", {0.5f, 0.55f, 0.5f}, 3, 4},
    {"MP_calcPixelLightShadow", {1.0f, 0.2f, 0.5f, 0.5f}, -1, 4},
    {"MP_calcPixelColorVibrance", {0.6f}, 1, 2},
    {"MP_calcPixelSharpen", {0.5f}, 1, 2},
};

SPostProcessingOperator Operator(const SOp& s)
{
    SPostProcessingOperator op;
    op.strKernel = s.kernel;
    op.bActive = true;
    op.vecParameters.resize(10);
    for (size_t r = 0; r < s.sliders.size(); ++r)
        op.vecParameters[r].pfValues[0] = s.sliders[r];
    if (s.curveRow >= 0)
        for (int i = 0; i < 6; ++i) {
            op.vecParameters[size_t(s.curveRow)].pfValues[2 * i] = 0.2f * float(i);
            op.vecParameters[size_t(s.curveRow)].pfValues[2 * i + 1] = 1.0f;
        }
    if (s.layerRow >= 0)
        op.vecParameters[size_t(s.layerRow)].pfValues[1] = 100.0f;
    if (op.strKernel == kColorSpace) {
        // sRGB -> XYZ (D50) -> sRGB
        const float a[9] = {0.4360747f, 0.3850649f, 0.1430804f, 0.2225045f, 0.7168786f,
                            0.0606169f, 0.0139322f, 0.0971045f, 0.7141733f};
        const float b[9] = {3.133856f, -1.6168667f, -0.4906146f, -0.9787684f, 1.9161415f,
                            0.033454f,  0.0719453f, -0.2289914f, 1.4052427f};
        std::memcpy(op.vecParameters[3].pfValues, a, sizeof(a));
        std::memcpy(op.vecParameters[4].pfValues, b, sizeof(b));
    }
    return op;
}

// The ten operators; with chained, the two twins next to each other, else
// each between CPU operators.
CPostProcessing Chain(bool chained)
{
    std::vector<int> order = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    if (!chained)
        order = {0, 2, 1, 3, 4, 5, 6, 7, 8, 9};
    CPostProcessing pp;
    for (int i : order)
        pp.m_vecOperators.push_back(Operator(kOps[i]));
    return pp;
}

void Refill()
{
    MP_MT_CopyRGB48(g_src.data(), g_pPostProcessingImage.pPixels, g_w, g_h);
}

double RunMs(CPostProcessing& pp)
{
    Refill();
    QElapsedTimer t;
    t.start();
    pp.Process(g_w, g_h, false);
    return double(t.nsecsElapsed()) / 1e6;
}

// One run with the engine's debug output on, read back from stdout: the
// run's own time for the whole run ("Process()") and executeKernel's time
// for each operator pass, both measured by the program itself.
struct SSplit
{
    double run = 0.0, ops = 0.0;
    int onDevice = 0;
    double Own() const { return run - ops; }
};

SSplit RunSplit(CPostProcessing& pp)
{
    Refill();
    std::fflush(stdout);
    FILE* log = std::tmpfile();
    const int saved = dup(1);
    SSplit r;
    if (!log || saved < 0 || dup2(fileno(log), 1) < 0) {
        if (log)
            std::fclose(log);
        if (saved >= 0)
            close(saved);
        r.run = r.ops = -1.0;
        return r;
    }
    MP_UI_SetDebugOutput(1);
    pp.Process(g_w, g_h, false);
    MP_UI_SetDebugOutput(0);
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    std::rewind(log);
    char line[512];
    while (std::fgets(line, sizeof line, log)) {
        double ms = 0.0;
        char what[256] = {};
        if (std::sscanf(line, "%lf ms %255s", &ms, what) != 2)
            continue;
        if (std::strncmp(what, "MP_", 3) == 0) {
            r.ops += ms;
            r.onDevice += std::strstr(what, "/OCL_") != nullptr;
        } else if (std::strcmp(what, "Process()") == 0) {
            r.run = ms;
        }
    }
    std::fclose(log);
    return r;
}

struct SResult
{
    SSplit fastest;       // the round with the shortest run
    double medianShare;   // own / operators, median over the rounds
};

SResult Measure(bool chained, int rounds)
{
    CPostProcessing pp = Chain(chained);
    std::vector<SSplit> splits;
    for (int i = 0; i < rounds; ++i)
        splits.push_back(RunSplit(pp));
    SResult r{splits[0], 0.0};
    std::vector<double> shares;
    for (const SSplit& s : splits) {
        if (s.run < r.fastest.run)
            r.fastest = s;
        shares.push_back(s.ops > 0.0 ? s.Own() / s.ops : 1e30);
    }
    std::sort(shares.begin(), shares.end());
    r.medianShare = shares[shares.size() / 2];
    return r;
}

void SetOpenCL(bool on)
{
    for (int i = 0; i < MP_KERNEL_SPEED_FLAG_COUNT; ++i)
        MP_SetKernelSpeedFlagAt(i, on ? 0 : 1);
}

bool StartOpenCL()
{
    OpenCLManager* m = OpenCLManager::getInstance();
    return m->loadLibrary() && m->setMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU) == 0 &&
           m->init(MP_CALCMODE_OPENCL_CPU) == 0;
}

void BM_Chain(benchmark::State& state, int way)
{
    SetOpenCL(way > 0);
    CPostProcessing pp = Chain(way != 2);
    for (auto _ : state)
        state.SetIterationTime(RunMs(pp) / 1000.0);
    benchimages::CountNsPerSample(state, g_src.size());
}

}  // namespace

int main(int argc, char** argv)
{
    QString input;
    if (!benchimages::StartPhotoBench(input, g_src, g_w, g_h))
        return 1;
    MP_UI_SetDebugOutput(0);
    if (!StartOpenCL()) {
        std::printf("No OpenCL CPU device (PoCL): apt-get install pocl-opencl-icd.\n");
        return 1;
    }
    PostProcessingServices::SetDock(&g_dock);
    if (!SetPostProcessingImage(g_src.data(), g_w, g_h, 0, 0, false)) {
        std::printf("The working image could not be allocated.\n");
        return 1;
    }
    benchimages::Image dst(g_src.size());
    const double copyMs = benchimages::PrintImageAndMemcpyFloor(g_src, g_w, g_h, dst);
    std::printf("%s\n\n", qPrintable(input));

    struct SWay
    {
        const char* label;
        bool openCL;
        bool chained;
    };
    const SWay ways[] = {{"CPU", false, true}, {"OpenCL chained", true, true}, {"OpenCL unchained", true, false}};
    std::printf("%-18s %12s %12s %10s %8s %10s %8s\n", "ten operators", "Process ms", "operators ms", "own ms",
                "own %", "median %", "on dev.");
    bool met = true, device = true;
    auto print = [](const char* label, const SResult& r) {
        const SSplit& f = r.fastest;
        std::printf("%-18s %12.1f %12.1f %10.2f %7.2f%% %9.2f%% %8d\n", label, f.run, f.ops, f.Own(),
                    100.0 * f.Own() / f.ops, 100.0 * r.medianShare, f.onDevice);
    };
    for (const SWay& w : ways) {
        SetOpenCL(w.openCL);
        const SResult r = Measure(w.chained, w.openCL ? 3 : 7);
        print(w.label, r);
        met = met && r.fastest.run > 0.0 && r.medianShare <= 0.1;
        // Both twins on the device in the OpenCL ways.
        device = device && (!w.openCL || r.fastest.onDevice >= 2);
    }
    // For comparison: the intensity copy and blend the run adds off the middle.
    SetOpenCL(false);
    g_dock.intensity = 0.75f;
    print("CPU, blended 0.75", Measure(true, 3));
    g_dock.intensity = 0.5f;
    std::printf("memcpy (1 thread) %12.1f\n", copyMs);
    if (!device)
        std::printf("\nThe OpenCL twins did not run on the device.\n");
    std::printf("\nGoal (the run's own work within 10 %% of the operators' time, median of the rounds, each way): "
                "%s\n\n",
                met ? "met" : "MISSED");

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("BM_Memcpy", benchimages::BM_Memcpy, &g_src)->UseManualTime()->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ChainCPU", BM_Chain, 0)->UseManualTime()->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ChainOpenCLChained", BM_Chain, 1)->UseManualTime()->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ChainOpenCLUnchained", BM_Chain, 2)->UseManualTime()->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    ReleasePostProcessingImages();
    PostProcessingServices::SetDock(nullptr);
    OpenCLManager::releaseInstance();
    return met && device ? 0 : 1;
}
