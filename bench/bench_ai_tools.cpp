// Networks inside other tools on the benchmark photograph (24 MP), on one
// thread and on all threads:
//  - the AI tone-mapping step and micro-detail sharpening (51-16-16-16-12
//    network, 4 x 4 RGB patches, 2 x 2 output patches), whole run beside the
//    network alone;
//  - the weight maps of a five-exposure fusion (the photograph at five
//    brightnesses) with the AI weights (a 12-6-6-6-3 grey network) beside the
//    classical entropy weights, in the same run;
//  - the depth map and sky mask, whole and network alone;
//  - the tools' own work: the weight table, the mask band pass and the tone
//    step's copies, each against a single-threaded memcpy of the 16-bit map
//    timed in the same run; goal (all threads): the weight table and the mask
//    band pass within 3x that memcpy (the copies are of the RGB48 image,
//    reported; the band pass reads three times the map's bytes, so one thread
//    is reported only).
// Exits 1 when the data is missing or a goal is missed.
//
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py --width 6000 --height 4000
//       --only bracket --out /tmp/bench-data/tm24   (or TARVO_BENCH_DATA=<that folder>)
#include "bench/bench_images.h"
#include "engine/nn/mp_nn_infer.h"
#include "engine/nn/mp_nn_store.h"
#include "engine/operators/ai/mp_ai_tools.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using benchimages::Image;

Image g_src;
int g_w = 0, g_h = 0;

void FillBenchWeights(int slot, float scale)
{
    float* w[4] = {MP_NN_GetAIBufferWeights1(slot), MP_NN_GetAIBufferWeights2(slot),
                   MP_NN_GetAIBufferWeights3(slot), MP_NN_GetAIBufferWeights4(slot)};
    for (int k = 0; k < 4; ++k) {
        const std::int64_t n = MP_NN_GetAIBufferWeightCount(slot, k + 1);
        for (std::int64_t i = 0; i < n; ++i)
            w[k][i] = scale * std::sin(float(i) * 0.37f + float(k));
    }
}

// The looks' bench network (RGB output).
void InstallRGBNetwork(int slot)
{
    MP_NN_SetAIBuffer(slot, 4, 4, 3, 2, 2, 3, 51, 16, 16, 16, 12, 1, 0, 0, 0, 0, 0, 3);
    FillBenchWeights(slot, 0.4f);
}

// A small grey network over 2 x 2 RGB patches (weights).
void InstallGreyNetwork(int slot)
{
    MP_NN_SetAIBuffer(slot, 2, 2, 3, 1, 1, 3, 12, 6, 6, 6, 3, 0, 0, 0, 0, 0, 0, 3);
    FillBenchWeights(slot, 0.6f);
}

double Ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

MP_Params BenchRecord()
{
    MP_Params p;
    MP_InitParams(&p, g_w, g_h, g_w, g_h);
    p.unit_kernel_multiplier = 1.0f;
    return p;
}

void FlatRow(MP_Params* p, int row, float v)
{
    for (int i = 0; i < 6; ++i) {
        p->p[row][2 * i] = 0.2f * float(i);
        p->p[row][2 * i + 1] = v;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString input;
    if (!benchimages::StartPhotoBench(input, g_src, g_w, g_h))
        return 1;
    InstallRGBNetwork(60);
    InstallRGBNetwork(53);
    InstallRGBNetwork(MP_AI_SLOT_DEPTHMAP);
    InstallRGBNetwork(MP_AI_SLOT_SKY);
    InstallGreyNetwork(MP_AI_SLOT_HDR_BALANCED);
    const std::size_t pixels = std::size_t(g_w) * std::size_t(g_h);
    Image dst(g_src.size()), work(g_src.size());
    std::vector<Image> exposures(5, Image(g_src.size()));
    const float gains[5] = {0.25f, 0.5f, 1.0f, 1.6f, 2.5f};
    for (int k = 0; k < 5; ++k)
        for (std::size_t i = 0; i < g_src.size(); ++i)
            exposures[size_t(k)][i] = std::uint16_t(std::min(65535.0f, float(g_src[i]) * gains[k]));
    std::vector<Image> maps(5, Image(pixels));
    Image mapCopy(pixels);
    std::printf("Image %d x %d (%.1f MP); five exposures for the weight maps\n\n", g_w, g_h,
                g_w * double(g_h) / 1e6);
    const int all = QThread::idealThreadCount();
    bool goals = true;
    for (int threads : {1, all}) {
        MP_InitThreadCount(threads);
        std::printf("%d thread(s)\n", threads);
        QElapsedTimer t;
        float cx[6], cy[6];
        MP_AIFlatCurve(cx, cy);

        // Tone step and sharpening.
        MP_Params p = BenchRecord();
        p.p[1][0] = 0.7f;
        p.p[2][0] = 0.6f;
        FlatRow(&p, 5, 0.5f);
        p.p[6][1] = 100.0f;
        t.start();
        int rc = MP_CalcAITMStep(g_w, g_h, g_src.data(), dst.data(), 6, 6, &p, 60);
        const double tone = Ms(t);
        t.restart();
        MP_AIModelCall(60, g_src.data(), work.data(), g_w, g_h, cx, cy, 0.0f, 0.0f);
        const double toneNet = Ms(t);
        t.restart();
        std::memcpy(work.data(), g_src.data(), g_src.size() * 2);
        std::memcpy(dst.data(), work.data(), g_src.size() * 2);
        const double toneCopies = Ms(t);
        std::printf("  tone step        %10.1f ms (network %.1f ms, its two image copies %.1f ms)%s\n", tone, toneNet,
                    toneCopies, rc == MP_SUCCESS ? "" : "  FAILED");
        MP_Params s = BenchRecord();
        s.p[0][0] = 1.0f;
        s.p[1][0] = 0.6f;
        FlatRow(&s, 2, 1.0f);
        s.p[3][1] = 100.0f;
        t.restart();
        rc = MP_ExecuteKernelCPU("MP_calcPixelAIMDSharpen", g_w, g_h, g_src.data(), dst.data(), 6, 6, &s, -1, 0.0f,
                                 1.0f);
        const double sharpen = Ms(t);
        t.restart();
        MP_AIModelCall(53, g_src.data(), work.data(), g_w, g_h, cx, cy, 0.0f, 0.0f);
        std::printf("  MD sharpening    %10.1f ms (network %.1f ms)%s\n", sharpen, Ms(t),
                    rc == MP_SUCCESS ? "" : "  FAILED");

        // Five weight maps, AI and classical.
        auto weigh = [&](const char* kernel) {
            QElapsedTimer w;
            w.start();
            for (int k = 0; k < 5; ++k) {
                MP_Params q = BenchRecord();
                q.p[0][0] = 0.3f;
                q.p[1][0] = 0.4f;
                q.p[2][0] = 0.25f + 0.15f * float(k);
                q.p[3][0] = 0.5f;
                q.p[4][0] = 0.2f;
                q.p[5][0] = 1.0f;
                const int r = MP_ExecuteKernelCPU(kernel, g_w, g_h, exposures[size_t(k)].data(), maps[size_t(k)].data(),
                                                  6, 2, &q, -1, 0.0f, 1.0f);
                if (r != MP_SUCCESS)
                    std::printf("  %s returned %d\n", kernel, r);
            }
            return Ms(w);
        };
        const double aiWeights = weigh("MP_calcPixelAIHDR01");
        const double classical = weigh("MP_calcPixelFastHDRentropy");
        std::printf("  5 weight maps    AI %.1f ms, classical entropy %.1f ms (%.2fx)\n", aiWeights, classical,
                    aiWeights / std::max(classical, 1e-9));

        // Masks.
        t.restart();
        MP_CalcAIDepthMap(0.4f, 0.5f, g_w, g_h, g_src.data(), maps[0].data(), nullptr, -1, 0.0f, 0.0f);
        const double depth = Ms(t);
        t.restart();
        MP_CalcAISkyMask(0.5f, g_w, g_h, g_src.data(), maps[1].data(), nullptr, -1, 0.0f, 0.0f);
        const double sky = Ms(t);
        t.restart();
        MP_AIModelCall(MP_AI_SLOT_SKY, g_src.data(), work.data(), g_w, g_h, cx, cy, 0.0f, 0.0f);
        std::printf("  depth map        %10.1f ms; sky mask %.1f ms (network %.1f ms)\n", depth, sky, Ms(t));

        // Own work against a memcpy of the map.
        std::int32_t* table = g_SharedCurveTable.data();
        SAIOperatorJob job{};
        job.width = g_w;
        job.height = g_h;
        job.weightgain = 0.4f;
        job.weightexponent = 0.5f;
        job.gammaexponent = 1.3f;
        job.table = table;
        job.network = work.data();
        job.dest = maps[2].data();
        TaskFuncParams tp{};
        tp.job = &job;
        const double tableMs = benchimages::BestMs(3, [&] {
            QElapsedTimer w;
            w.start();
            MP_MT_RunBands(MP_AIHDRWeightTable, &tp, 65536, MP_GetThreadCount());
            return Ms(w);
        });
        const double bandMs = benchimages::BestMs(3, [&] {
            QElapsedTimer w;
            w.start();
            MP_MT_RunBands(MP_AIMaskFromNetworkBand, &tp, g_h, MP_MT_GetBandCount());
            return Ms(w);
        });
        const double copy = benchimages::MemcpyMs(maps[3], mapCopy, 3);
        const bool met = tableMs <= 3.0 * copy && bandMs <= 3.0 * copy;
        if (threads == all)
            goals = goals && met;
        std::printf("  weight table %.3f ms, mask band pass %.1f ms, memcpy of the map %.1f ms: %s\n\n", tableMs,
                    bandMs, copy, threads != all ? "(reported)" : met ? "goal 3x met" : "goal 3x MISSED");
    }
    return goals ? 0 : 1;
}
