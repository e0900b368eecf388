// Network inference on the benchmark photograph (24 MP RGB48), in one run:
//  - MPix/s of MP_NN_ApplyNetworkRGB with a 51-16-16-16-12 and a
//    51-51-51-51-12 network (4 x 4 RGB patch and position in, 2 x 2 RGB out)
//    at 1, 2, 4, 8 and all engine threads (a 1024 x 1024 crop; the whole
//    photograph at all threads);
//  - the same weights in FANN (sigmoid steepness 0.25, so its activation is
//    1 / (1 + e^(-z/2))): outputs compared on the engine's own input vectors,
//    and time per sample of fann_run against the engine's forward pass and
//    against the whole driver, one thread;
//  - multiply-adds per second of the driver against OpenBLAS sgemm over the
//    same layer shapes with the pixels as the batch, all threads;
//  - the grey-16 driver's specialised 12-input loop against its general loop;
//  - ms per feature bit, and the peak resident set.
// TARVO_BENCH_QUICK=1 times the crop at all threads only.
// Goals: FANN outputs within 1e-5; the block forward pass (the drivers'
// form) no slower per sample than fann_run (one thread); the driver's
// multiply-adds at least a third of sgemm's; the specialised grey-16 loop
// faster than the general one. Exits 1 when the data is missing or a goal is
// missed.
//
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py --width 6000 --height 4000
//       --only bracket --out /tmp/bench-data/tm24   (or TARVO_BENCH_DATA=<that folder>)
// Peers: apt-get install libfann-dev libopenblas-dev (scripts/bench-deps).
#include "bench/bench_images.h"
#include "engine/nn/mp_nn_features.h"
#include "engine/nn/mp_nn_infer.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <floatfann.h>
#include <sys/resource.h>

#include <cblas.h>  // OpenBLAS's (openblas_set_num_threads)

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using benchimages::Image;

Image g_src;
int g_w = 0, g_h = 0;

double TimeMs(const std::function<void()>& fn, int runs)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        fn();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

struct SNet
{
    SNetworkDescription d;
    std::vector<float> w[4];
    float* p(int k) { return w[k].data(); }
};

SNet MakeNet(int hidden)
{
    SNet n{};
    SNetworkDescription& d = n.d;
    d.sx = d.sy = 4, d.sourcechannel = 3, d.dx = d.dy = 2, d.destchannel = 3;
    d.position = 1, d.convolutionblurchannel = 1;
    d.s1 = 51, d.s2 = d.s3 = d.s4 = hidden, d.se = 12;
    const int sizes[5] = {d.s1, d.s2, d.s3, d.s4, d.se};
    std::uint32_t s = 99;
    for (int k = 0; k < 4; ++k) {
        n.w[k].resize(size_t(sizes[k] + 1) * sizes[k + 1]);
        for (float& v : n.w[k]) {
            s = s * 1664525u + 1013904223u;
            v = (float(s >> 8) / 16777216.0f * 2.0f - 1.0f) * 0.6f;
        }
    }
    return n;
}

const float kX[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
const float kY[6] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

int ApplyRGB(SNet& n, const Image& src, Image& dst, int w, int h)
{
    const SNetworkDescription& d = n.d;
    return MP_NN_ApplyNetworkRGB(src.data(), dst.data(), w, h, 1.0f, kX, kY, n.p(0), n.p(1), n.p(2), n.p(3), d.sx,
                                 d.sy, d.sourcechannel, d.dx, d.dy, d.destchannel, d.s1, d.s2, d.s3, d.s4, d.se,
                                 d.position, d.fourier, d.gridsize, d.averages, d.extended, d.convolutionblur,
                                 d.convolutionblurchannel, -1, 0.0f, 1.0f);
}

std::int64_t MacsPerPixel(const SNetworkDescription& d)
{
    return std::int64_t(d.s1) * d.s2 + std::int64_t(d.s2) * d.s3 + std::int64_t(d.s3) * d.s4 +
           std::int64_t(d.s4) * d.se;
}

// The FANN network with the same weights: FANN numbers the neurons layer by
// layer, each layer ending with its bias neuron.
struct fann* MakeFann(SNet& n)
{
    const SNetworkDescription& d = n.d;
    const unsigned int sizes[5] = {unsigned(d.s1), unsigned(d.s2), unsigned(d.s3), unsigned(d.s4), unsigned(d.se)};
    struct fann* ann = fann_create_standard_array(5, sizes);
    fann_set_activation_function_hidden(ann, FANN_SIGMOID);
    fann_set_activation_function_output(ann, FANN_SIGMOID);
    fann_set_activation_steepness_hidden(ann, 0.25f);
    fann_set_activation_steepness_output(ann, 0.25f);
    const unsigned int total = fann_get_total_connections(ann);
    std::vector<struct fann_connection> c(total);
    fann_get_connection_array(ann, c.data());
    unsigned int first[5];
    unsigned int at = 0;
    for (int l = 0; l < 5; ++l) {
        first[l] = at;
        at += sizes[l] + 1;
    }
    for (struct fann_connection& e : c) {
        int l = 4;
        while (l > 0 && e.to_neuron < first[l])
            --l;
        const unsigned int j = e.to_neuron - first[l];
        const unsigned int i = e.from_neuron - first[l - 1];
        const unsigned int nIn = sizes[l - 1];
        e.weight = i == nIn ? n.w[l - 1][size_t(sizes[l]) * nIn + j] : n.w[l - 1][size_t(j) * nIn + i];
    }
    fann_set_weight_array(ann, c.data(), total);
    return ann;
}

// sgemm over the four layers with `batch` pixels as columns, best ms.
double SgemmMs(const SNet& n, int batch, int runs)
{
    const SNetworkDescription& d = n.d;
    const int sizes[5] = {d.s1, d.s2, d.s3, d.s4, d.se};
    std::vector<float> a(size_t(d.s1) * batch, 0.5f), b(size_t(std::max(d.s2, d.se)) * batch);
    std::vector<float> c(b.size());
    return TimeMs(
        [&] {
            const float* in = a.data();
            for (int k = 0; k < 4; ++k) {
                float* out = (k % 2 == 0) ? b.data() : c.data();
                cblas_sgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, sizes[k + 1], batch, sizes[k], 1.0f,
                            n.w[k].data(), sizes[k], in, batch, 0.0f, out, batch);
                in = out;
            }
        },
        runs);
}

long PeakRssMb()
{
    struct rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString input;
    if (!benchimages::StartPhotoBench(input, g_src, g_w, g_h))
        return 1;
    const int all = MP_GetThreadCount();
    std::printf("image %d x %d, %d engine threads\n", g_w, g_h, all);

    // A central crop for the low thread counts.
    const int cw = std::min(1024, g_w), ch = std::min(1024, g_h);
    Image crop(size_t(cw) * ch * 3), cropDst(crop.size());
    for (int y = 0; y < ch; ++y)
        std::memcpy(crop.data() + size_t(y) * cw * 3,
                    g_src.data() + (size_t(y + (g_h - ch) / 2) * g_w + (g_w - cw) / 2) * 3, size_t(cw) * 6);
    Image dst(g_src.size());

    SNet nets[2] = {MakeNet(16), MakeNet(51)};
    const char* names[2] = {"51-16-16-16-12", "51-51-51-51-12"};
    double oneThreadNsPerPixel[2] = {0, 0};  // 0 in quick runs
    double allMacsPerS[2] = {0, 0};
    std::printf("\n%-18s %8s %10s\n", "network", "threads", "MPix/s");
    const bool quick = qEnvironmentVariableIsSet("TARVO_BENCH_QUICK");  // smaller timing runs
    for (int k = 0; k < 2; ++k) {
        for (int t : {1, 2, 4, 8, all}) {
            if (quick && t != all)
                continue;
            MP_InitThreadCount(t);
            const double ms = TimeMs([&] { ApplyRGB(nets[k], crop, cropDst, cw, ch); }, t == 1 ? 1 : 3);
            const double mpix = double(cw) * ch / 1e6 / (ms / 1e3);
            if (t == 1)
                oneThreadNsPerPixel[k] = ms * 1e6 / (double(cw) * ch);
            if (t == all)
                allMacsPerS[k] = double(cw) * ch * double(MacsPerPixel(nets[k].d)) / (ms / 1e3);
            std::printf("%-18s %8d %10.2f (crop %d x %d)\n", names[k], t, mpix, cw, ch);
        }
        MP_InitThreadCount(all);
        if (quick)
            continue;
        const double ms = TimeMs([&] { ApplyRGB(nets[k], g_src, dst, g_w, g_h); }, 1);
        const double px = double(g_w) * g_h;
        std::printf("%-18s %8d %10.2f (whole photograph, %.0f ms)\n", names[k], all, px / 1e6 / (ms / 1e3), ms);
    }

    // ---- FANN: the same function, time per sample on one thread ----
    MP_InitThreadCount(1);
    bool fannGoal = true, accuracyGoal = true;
    std::printf("\n%-18s %12s %12s %12s %12s %12s\n", "network", "max |diff|", "fann ns", "single ns", "block ns",
                "driver ns");
    for (int k = 0; k < 2; ++k) {
        SNet& n = nets[k];
        struct fann* ann = MakeFann(n);
        const SNetworkDescription saved = g_NNNetwork.d;
        g_NNNetwork.d = n.d;
        const int samples = 100000;
        std::vector<float> inputs(size_t(samples) * n.d.s1);
        for (int i = 0; i < samples; ++i) {
            const int x = int(std::int64_t(i) * 7919 % cw), y = int(std::int64_t(i) * 104729 / cw % ch);
            MP_NN_BuildInputs(x, y, cw, ch, inputs.data() + size_t(i) * n.d.s1, crop.data());
        }
        const int total = n.d.s1 + n.d.s2 + n.d.s3 + n.d.s4 + n.d.se;
        std::vector<float> work(static_cast<size_t>(total));
        float* const v[5] = {work.data(), work.data() + n.d.s1, work.data() + n.d.s1 + n.d.s2,
                             work.data() + n.d.s1 + n.d.s2 + n.d.s3, work.data() + total - n.d.se};
        const float* const w[4] = {n.p(0), n.p(1), n.p(2), n.p(3)};
        double maxDiff = 0.0;
        for (int i = 0; i < samples; i += 97) {
            std::memcpy(v[0], inputs.data() + size_t(i) * n.d.s1, size_t(n.d.s1) * sizeof(float));
            MP_NN_Forward(n.d, w, v);
            const float* o = fann_run(ann, inputs.data() + size_t(i) * n.d.s1);
            for (int c = 0; c < n.d.se; ++c)
                maxDiff = std::max(maxDiff, double(std::fabs(o[c] - v[4][c])));
        }
        float sink = 0.0f;
        const double fannMs = TimeMs(
            [&] {
                for (int i = 0; i < samples; ++i)
                    sink += fann_run(ann, inputs.data() + size_t(i) * n.d.s1)[0];
            },
            3);
        const double fwdMs = TimeMs(
            [&] {
                for (int i = 0; i < samples; ++i) {
                    std::memcpy(v[0], inputs.data() + size_t(i) * n.d.s1, size_t(n.d.s1) * sizeof(float));
                    MP_NN_Forward(n.d, w, v);
                    sink += v[4][0];
                }
            },
            3);
        // The drivers' form: blocks of MP_NN_BLOCK samples, inputs transposed.
        const int B = MP_NN_BLOCK;
        std::vector<float> blockWork(size_t(total) * B);
        float* const bv[5] = {blockWork.data(), blockWork.data() + size_t(n.d.s1) * B,
                              blockWork.data() + size_t(n.d.s1 + n.d.s2) * B,
                              blockWork.data() + size_t(n.d.s1 + n.d.s2 + n.d.s3) * B,
                              blockWork.data() + size_t(total - n.d.se) * B};
        const double blockMs = TimeMs(
            [&] {
                for (int i0 = 0; i0 + B <= samples; i0 += B) {
                    for (int p = 0; p < B; ++p)
                        for (int i = 0; i < n.d.s1; ++i)
                            bv[0][size_t(i) * B + p] = inputs[size_t(i0 + p) * n.d.s1 + i];
                    MP_NN_ForwardBlock(n.d, w, bv);
                    sink += bv[4][0];
                }
            },
            3);
        benchmark::DoNotOptimize(sink);
        g_NNNetwork.d = saved;
        fann_destroy(ann);
        const double fannNs = fannMs * 1e6 / samples, fwdNs = fwdMs * 1e6 / samples;
        const double blockNs = blockMs * 1e6 / (samples / B * B);
        std::printf("%-18s %12.2e %12.1f %12.1f %12.1f %12.1f\n", names[k], maxDiff, fannNs, fwdNs, blockNs,
                    oneThreadNsPerPixel[k]);
        accuracyGoal = accuracyGoal && maxDiff <= 1e-5;
        fannGoal = fannGoal && blockNs <= fannNs;
    }
    MP_InitThreadCount(all);

    // ---- OpenBLAS sgemm, same layer shapes, pixels as the batch ----
    openblas_set_num_threads(all);
    bool blasGoal = true;
    std::printf("\n%-18s %14s %14s %8s\n", "network", "driver GMAC/s", "sgemm GMAC/s", "ratio");
    for (int k = 0; k < 2; ++k) {
        const int batch = 1 << 20;
        const double ms = SgemmMs(nets[k], batch, 3);
        const double blas = double(batch) * double(MacsPerPixel(nets[k].d)) / (ms / 1e3);
        std::printf("%-18s %14.2f %14.2f %8.2f\n", names[k], allMacsPerS[k] / 1e9, blas / 1e9, allMacsPerS[k] / blas);
        blasGoal = blasGoal && allMacsPerS[k] * 3.0 >= blas;
    }

    // ---- Grey-16: specialised 12-input loop against the general loop ----
    SNetworkDescription g{};
    g.sx = g.sy = 2, g.sourcechannel = 3, g.dx = g.dy = 1, g.destchannel = 3, g.convolutionblurchannel = 1;
    g.s1 = 12, g.s2 = g.s3 = g.s4 = g.se = 3;
    std::vector<float> gw[4];
    const int gs[5] = {12, 3, 3, 3, 3};
    for (int k = 0; k < 4; ++k)
        gw[k].assign(size_t(gs[k] + 1) * gs[k + 1], 0.1f);
    std::int32_t* table = g_SharedCurveTable.data();
    for (int i = 0; i < 65536; ++i)
        table[i] = i;
    std::vector<std::uint16_t> grey(size_t(g_w) * g_h);
    auto runGrey = [&] {
        MP_NN_ApplyNetworkGrey16(g_src.data(), grey.data(), g_w, g_h, 1.0f, gw[0].data(), gw[1].data(),
                                 gw[2].data(), gw[3].data(), g.sx, g.sy, g.sourcechannel, g.dx, g.dy, g.destchannel,
                                 g.s1, g.s2, g.s3, g.s4, g.se, 0, 0, 0, 0, 0, 0, 1, -1, 0.0f, 1.0f, 2 * all, 1);
    };
    MP_NN_SetGrey16FastLoops(true);
    const double fastMs = TimeMs(runGrey, 3);
    MP_NN_SetGrey16FastLoops(false);
    const double generalMs = TimeMs(runGrey, 3);
    MP_NN_SetGrey16FastLoops(true);
    std::printf("\ngrey-16, 12-3-3-3-3: specialised %.1f ms, general %.1f ms (%.2fx)\n", fastMs, generalMs,
                generalMs / fastMs);
    const bool greyGoal = fastMs < generalMs;

    // ---- Feature images, one bit at a time ----
    for (int s = 0; s < 8; ++s) {
        MP_UI_AllocImageSlot(870 + s, 2048, 2048, 3, 0);
        auto* t = static_cast<unsigned char*>(MP_GetImageSlotData(870 + s));
        std::uint32_t r = 17u + s;
        for (size_t i = 0; t && i < size_t(2048) * 2048 * 3; ++i) {
            r = r * 1664525u + 1013904223u;
            t[i] = static_cast<unsigned char>(r >> 24);
        }
    }
    std::printf("\n%-8s %10s\n", "bit", "ms");
    const SNetworkDescription saved = g_NNNetwork.d;
    for (int b : {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 13, 14, 15, 20, 21, 22, 23, 32, 33, 34, 35, 40, 41, 42, 43}) {
        g_NNNetwork.d.convolutionblur = std::uint64_t(1) << b;
        g_NNNetwork.d.convolutionblurchannel = 3;
        int ok = 0;
        const double ms = TimeMs([&] { ok = MP_NN_CreateFeatureImages(g_src.data(), g_w, g_h); }, 1);
        std::printf("%-8d %10.1f%s\n", b, ms, ok ? "" : " (failed)");
    }
    g_NNNetwork.d = saved;
    MP_NN_FreeFeatureImages();
    std::printf("\npeak resident set: %ld MB\n", PeakRssMb());

    std::printf("\nGoal (FANN outputs within 1e-5): %s\n", accuracyGoal ? "met" : "MISSED");
    std::printf("Goal (block forward pass no slower per sample than fann_run, one thread): %s\n", fannGoal ? "met" : "MISSED");
    std::printf("Goal (driver multiply-adds at least a third of sgemm): %s\n", blasGoal ? "met" : "MISSED");
    std::printf("Goal (specialised grey-16 loop faster than the general one): %s\n\n", greyGoal ? "met" : "MISSED");

    benchmark::Initialize(&argc, argv);
    benchmark::Shutdown();
    return accuracyGoal && fannGoal && blasGoal && greyGoal ? 0 : 1;
}
