// The AI looks on the benchmark photograph (24 MP) with a 51-16-16-16-12
// network (4 x 4 RGB patches, position inputs, 2 x 2 RGB output patches) in
// every slot the looks read, on one thread and on all threads:
//  - each look's whole run through the dispatcher;
//  - the network runs alone (the same calls the look makes, timed apart) and
//    the chained operators alone (each replayed with the record the look
//    handed it);
//  - the look's own work (copies, first passes and the final blend) replayed
//    on the photograph, beside a single-threaded memcpy of the image timed in
//    the same run; goal: within 3x the memcpy; the network's share of the
//    run, and what the parts leave of the whole (allocation, page faults).
// The artwork looks stop at the brush-stroke placeholder and are left out.
// Exits 1 when the data is missing or a goal is missed.
// TARVO_BENCH_ONLY=<kernel names without MP_calcPixel, comma-separated> times only those.
// TARVO_BENCH_OWN_ONLY=1 times only the looks' own passes (no network runs).
//
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py --width 6000 --height 4000
//       --only bracket --out /tmp/bench-data/tm24   (or TARVO_BENCH_DATA=<that folder>)
#include "bench/bench_images.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/nn/mp_nn_store.h"
#include "engine/operators/ai/mp_ai_looks.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using benchimages::Image;

Image g_src;
int g_w = 0, g_h = 0;

struct SBenchLook
{
    const char* kernel;
    int slot;
    int networkRuns;  // network calls the look makes
    int family;       // 0 single or composite, 1 landscape, 2 fairytale
};

const SBenchLook kLooks[] = {
    {"MP_calcPixelAIJpgArtifacts", 30, 1, 0},     {"MP_calcPixelAIDayToNight", 31, 1, 0},
    {"MP_calcPixelAIOptimize", 32, 1, 0},         {"MP_calcPixelAISunlight", 33, 1, 0},
    {"MP_calcPixelAICompress", 34, 1, 0},         {"MP_calcPixelAIMicrodetails", 35, 1, 0},
    {"MP_calcPixelAISharpen", 36, 1, 0},          {"MP_calcPixelAIDenoise", 37, 1, 0},
    {"MP_calcPixelAIGlamour", 38, 1, 0},          {"MP_calcPixelAIDetails", 39, 1, 0},
    {"MP_calcPixelAIColorBalance", 40, 1, 0},     {"MP_calcPixelAIColorAge", 41, 1, 0},
    {"MP_calcPixelAIBlueShadow", 42, 2, 0},       {"MP_calcPixelAIDeHaze", 43, 2, 0},
    {"MP_calcPixelAIHDRContrast", 44, 2, 0},      {"MP_calcPixelAILandscapeAutumn", 90, 1, 1},
    {"MP_calcPixelAILandscapeBW2Col", 91, 1, 1},  {"MP_calcPixelAILandscapeIRPurple", 92, 1, 1},
    {"MP_calcPixelAILandscapeSunset", 93, 1, 1},  {"MP_calcPixelAILandscapeWinter", 94, 1, 1},
    {"MP_calcPixelAIFairytale", 154, 1, 2},
};

// The 51-16-16-16-12 network in a slot, weights small and fixed.
void InstallBenchNetwork(int slot)
{
    MP_NN_SetAIBuffer(slot, 4, 4, 3, 2, 2, 3, 51, 16, 16, 16, 12, 1, 0, 0, 0, 0, 0, 3);
    float* w[4] = {MP_NN_GetAIBufferWeights1(slot), MP_NN_GetAIBufferWeights2(slot),
                   MP_NN_GetAIBufferWeights3(slot), MP_NN_GetAIBufferWeights4(slot)};
    for (int k = 0; k < 4; ++k) {
        const std::int64_t n = MP_NN_GetAIBufferWeightCount(slot, k + 1);
        for (std::int64_t i = 0; i < n; ++i)
            w[k][i] = 0.4f * std::sin(float(i) * 0.37f + float(k));
    }
}

MP_Params BenchParams(const SBenchLook& look)
{
    MP_Params p;
    MP_InitParams(&p, g_w, g_h, g_w, g_h);
    p.unit_kernel_multiplier = 1.0f;
    const float flat[6] = {1, 1, 1, 1, 1, 1};
    auto curve = [&](int row) {
        for (int i = 0; i < 6; ++i) {
            p.p[row][2 * i] = 0.2f * float(i);
            p.p[row][2 * i + 1] = flat[i];
        }
    };
    p.p[0][0] = 0.6f;
    if (look.family == 0) {
        curve(1);
        p.p[2][1] = 100.0f;
    } else if (look.family == 1) {
        p.p[1][0] = 0.55f, p.p[2][0] = 0.6f, p.p[3][0] = 0.6f;
        curve(4);
        p.p[5][1] = 100.0f;
    } else {
        p.p[1][0] = 0.6f, p.p[2][0] = 0.3f, p.p[3][0] = 0.6f;
        p.p[4][1] = 100.0f;
    }
    return p;
}

struct SStep
{
    std::string name;
    MP_Params params;
};
std::vector<SStep> g_steps;

void RecordStep(const char* step, const MP_Params* params, void*)
{
    g_steps.push_back({step, *params});
}

MP_KernelDriverFn* StepDriver(const std::string& name)
{
    if (name == "MP_calcPixelDynamicLuminance")
        return MP_calcPixelDynamicLuminance;
    if (name == "MP_calcPixelBasicTools")
        return MP_calcPixelBasicTools;
    if (name == "MP_calcPixelColorVibrance")
        return MP_calcPixelColorVibrance;
    if (name == "MP_calcPixelColorIntensity")
        return MP_calcPixelColorIntensity;
    if (name == "MP_calcPixelColorClouds")
        return MP_calcPixelColorClouds;
    if (name == "MP_calcPixelWeighedBW")
        return MP_calcPixelWeighedBW;
    return nullptr;
}

struct STimes
{
    double whole = 0, network = 0, chain = 0, own = 0;
};

// The look's own passes replayed on the photograph with a stand-in network
// output: the copies, first passes and the final blend the driver runs.
double TimeOwnPasses(const SBenchLook& look, Image& dst, Image& work)
{
    MP_Params p = BenchParams(look);
    p.geometry_needed = 0;
    const int layerRow = look.family == 0 ? 2 : (look.family == 1 ? 5 : 4);
    SAIOperatorJob job;
    const std::string k = look.kernel;
    QElapsedTimer timer;
    timer.start();
    if (k == "MP_calcPixelAIDeHaze")
        MP_MT_CopyRGB48(g_src.data(), dst.data(), g_w, g_h);
    if (k == "MP_calcPixelAILandscapeBW2Col")
        MP_AIGreyCopy(g_src.data(), dst.data(), g_w, g_h);
    TaskFunc first = nullptr, last = MP_AIBlendFullBand;
    if (k == "MP_calcPixelAIBlueShadow")
        first = MP_AIBlueShadowHueBand, last = MP_AIBlueShadowFullBand;
    else if (k == "MP_calcPixelAIDeHaze")
        first = MP_AIDeHazeLightnessBand, last = MP_AIDeHazeFullBand;
    else if (k == "MP_calcPixelAIHDRContrast")
        first = MP_AIHDRContrastCopyBand, last = MP_AIHDRContrastFullBand;
    else if (look.family == 1)
        last = MP_AILookFullBand;
    else if (look.family == 2)
        last = MP_AIFairytaleFullBand;
    if (first) {
        MP_AIBeginJob(&job, g_w, g_h, g_src.data(), dst.data(), work.data(), 0.6f, &p, layerRow);
        MP_AIRunPasses(first, &job, &p, g_h);
    }
    MP_AIBeginJob(&job, g_w, g_h, g_src.data(), dst.data(), work.data(), 0.6f, &p, layerRow);
    MP_AIRunPasses(last, &job, &p, g_h);
    return double(timer.nsecsElapsed()) / 1e6;
}

double Ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

STimes TimeLook(const SBenchLook& look, Image& dst, Image& work)
{
    STimes t;
    if (qEnvironmentVariableIntValue("TARVO_BENCH_OWN_ONLY") != 0) {
        t.own = TimeOwnPasses(look, dst, work);
        return t;
    }
    MP_Params p = BenchParams(look);
    g_steps.clear();
    MP_AISetChainObserver(RecordStep, nullptr);
    QElapsedTimer timer;
    timer.start();
    const int rc = MP_ExecuteKernelCPU(look.kernel, g_w, g_h, g_src.data(), dst.data(), 6, 6, &p, -1, 0.0f, 1.0f);
    t.whole = Ms(timer);
    MP_AISetChainObserver(nullptr, nullptr);
    if (rc != MP_SUCCESS)
        std::printf("%s returned %d\n", look.kernel, rc);

    float cx[6], cy[6];
    MP_AIFlatCurve(cx, cy);
    for (int k = 0; k < look.networkRuns; ++k) {
        timer.restart();
        MP_AIModelCall(look.slot, g_src.data(), work.data(), g_w, g_h, cx, cy, 0.0f, 0.0f);
        t.network += Ms(timer);
    }
    for (SStep& s : g_steps) {
        MP_KernelDriverFn* fn = StepDriver(s.name);
        if (!fn)
            continue;
        std::memcpy(work.data(), g_src.data(), g_src.size() * 2);
        timer.restart();
        fn(g_w, g_h, work.data(), work.data(), 6, 6, &s.params);
        t.chain += Ms(timer);
    }
    t.own = TimeOwnPasses(look, dst, work);
    return t;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString input;
    if (!benchimages::StartPhotoBench(input, g_src, g_w, g_h))
        return 1;
    for (const SBenchLook& look : kLooks)
        InstallBenchNetwork(look.slot);
    const int all = QThread::idealThreadCount();
    Image dst(g_src.size()), work(g_src.size());
    std::printf("Image %d x %d (%.1f MP), network 51-16-16-16-12 (2 x 2 output patches)\n\n", g_w, g_h,
                g_w * double(g_h) / 1e6);
    bool goals = true;
    for (int threads : {1, all}) {
        MP_InitThreadCount(threads);
        std::printf("%d thread(s)\n%-24s %10s %10s %10s %10s %10s %10s %9s %8s %8s\n", threads, "look", "whole ms",
                    "network ms", "chain ms", "own ms", "rest ms", "memcpy ms", "own/copy", "net %", "goal 3x");
        for (const SBenchLook& look : kLooks) {
            if (!benchimages::BenchCaseSelected(look.kernel + 12))
                continue;
            const STimes t = TimeLook(look, dst, work);
            const double copy = benchimages::MemcpyMs(g_src, work, 3);
            const double own = t.own;
            const bool met = own <= 3.0 * copy;
            goals = goals && met;
            std::printf("%-24s %10.1f %10.1f %10.1f %10.1f %10.1f %10.2f %9.2f %8.1f %8s\n", look.kernel + 12,
                        t.whole, t.network, t.chain, own, t.whole - t.network - t.chain - own, copy, own / copy, 100.0 * t.network / std::max(t.whole, 1e-9),
                        met ? "met" : "MISSED");
        }
        std::printf("\n");
    }
    return goals ? 0 : 1;
}
