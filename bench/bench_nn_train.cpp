// Network training on a 1 MP pair (a 1024 x 1024 crop of the benchmark
// photograph, target: the colour-temperature operator's result), with a
// 51-51-51-51-12 network (4 x 4 RGB patch and position in, 2 x 2 RGB out:
// 8580 weights) at step 56:
//  - microseconds per training-error evaluation by stripe count (1 to half
//    the engine threads), and the dispatch overhead apart: the same number
//    of tasks on a pair too small for any sample, as a share of the
//    evaluation at the count the training's timing chooses;
//  - seconds per training iteration (MP_NN_TrainNetwork, one iteration);
//  - FANN's RPROP (fann_train_epoch) on the same training samples for the
//    same time, both errors reported as the mean squared error per output.
// Goal: dispatch overhead at most 20 % at the chosen stripe count. Exits 1
// when the data is missing or the goal is missed.
//
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py --width 6000 --height 4000
//       --only bracket --out /tmp/bench-data/tm24   (or TARVO_BENCH_DATA=<that folder>)
// Peers: apt-get install libfann-dev (scripts/bench-deps).
#include "bench/bench_images.h"
#include "engine/nn/mp_nn_features.h"
#include "engine/nn/mp_nn_infer.h"
#include "engine/nn/mp_nn_train.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <floatfann.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using benchimages::Image;

float Evaluate(const Image& src, const Image& tgt, int w, int h, int stripes, int mode)
{
    const SCurrentNetwork& n = g_NNNetwork;
    return MP_NN_EvaluateTrainingError(src.data(), tgt.data(), w, h, n.weights[0], n.weights[1], n.weights[2],
                                       n.weights[3], n.step, stripes, mode);
}

double BestUs(int runs, const std::function<void()>& fn)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        fn();
        best = std::min(best, double(t.nsecsElapsed()) / 1e3);
    }
    return best;
}

Image ColdTarget(const Image& src, int w, int h)
{
    auto p = std::make_unique<MP_Params>();
    std::memset(p.get(), 0, sizeof(MP_Params));
    p->lumr = 0.299f;
    p->lumg = 0.587f;
    p->lumb = 0.114f;
    for (auto& row : p->p)
        row[1] = 100.0f;
    p->p[0][0] = 0.2f;
    for (int k = 0; k < 6; ++k) {
        p->p[1][2 * k] = 0.2f * float(k);
        p->p[1][2 * k + 1] = 1.0f;
    }
    Image in = src, out(src.size());
    MP_calcPixelColorTemperature(w, h, in.data(), out.data(), 6, 6, p.get());
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString input;
    Image photo;
    int pw = 0, ph = 0;
    if (!benchimages::StartPhotoBench(input, photo, pw, ph))
        return 1;
    const int w = std::min(1024, pw), h = std::min(1024, ph);
    Image src(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        std::memcpy(src.data() + size_t(y) * w * 3, photo.data() + (size_t(y + (ph - h) / 2) * pw + (pw - w) / 2) * 3,
                    size_t(w) * 6);
    const Image tgt = ColdTarget(src, w, h);
    const int threads = MP_GetThreadCount();
    std::printf("pair %d x %d, %d engine threads\n", w, h, threads);

    MP_NN_CreateNetwork(4, 4, 2, 2, 56, 1, 3, 3, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 51, 51, 51, 51, 12, 7);
    MP_NN_InitWeights();
    std::printf("weights %lld, positions %d\n", static_cast<long long>(MP_NN_CountWeights(g_NNNetwork.d)),
                MP_NN_CountTrainingPositions(w, h, 56));
    MP_NN_CreateFeatureImages(src.data(), w, h);

    // A pair too small for any sample: what remains is the dispatch of the tasks.
    const Image tiny(3 * 3 * 3, 0);
    const int E = std::max(1, threads / 2), H = std::max(1, threads / 8);
    std::printf("\n%8s %14s %14s\n", "stripes", "us/evaluation", "dispatch us");
    std::vector<double> evalUs(size_t(E) + 1), dispatchUs(size_t(E) + 1);
    for (int s = 1; s <= E; ++s) {
        evalUs[size_t(s)] = BestUs(11, [&] { Evaluate(src, tgt, w, h, s, 0); });
        dispatchUs[size_t(s)] = BestUs(11, [&] { Evaluate(tiny, tiny, 3, 3, s, 0); });
        std::printf("%8d %14.1f %14.1f\n", s, evalUs[size_t(s)], dispatchUs[size_t(s)]);
    }
    // The training's choice: the fastest of H + 1 .. E stripes (1 when E is 1).
    int chosen = E == 1 ? 1 : H + 1;
    for (int s = H + 1; s <= E; ++s)
        if (evalUs[size_t(s)] < evalUs[size_t(chosen)])
            chosen = s;
    const double overhead = dispatchUs[size_t(chosen)] / evalUs[size_t(chosen)];
    std::printf("chosen %d stripes: dispatch overhead %.1f %% (goal <= 20 %%)\n", chosen, overhead * 100.0);

    // Seconds per iteration.
    MP_UI_SetDebugOutput(0);
    int slot = 0;
    QElapsedTimer t;
    t.start();
    const int iterations = 2;
    for (int i = 0; i < iterations; ++i)
        slot = MP_NN_TrainNetwork(0.95f, 0.05f, 20.0f, src.data(), tgt.data(), w, h, -1, 1, slot, i == 0, 0, 1);
    const double seconds = double(t.nsecsElapsed()) / 1e9;
    std::printf("\n%.2f s per iteration (%d iterations)\n", seconds / iterations, iterations);
    const double oursMse = 2.0 * double(Evaluate(src, tgt, w, h, chosen, 0));

    // FANN's RPROP on the samples the training scores, for the same time.
    const SNetworkDescription& d = g_NNNetwork.d;
    std::vector<std::pair<int, int>> positions;
    {
        const int cs = std::max(1, w / 56), rs = std::max(1, h / 56);
        int m = 0;
        for (int y = d.sy / 2; y < h - rs - 2; y += rs)
            for (int x = d.sx / 2; x < w - cs - 2; x += cs, ++m)
                if ((m & 1) == 0)
                    positions.emplace_back(x, y);
    }
    fann_train_data* data = fann_create_train(unsigned(positions.size()), unsigned(d.s1), unsigned(d.se));
    std::vector<float> dst(size_t(d.se));
    for (size_t i = 0; i < positions.size(); ++i) {
        MP_NN_BuildTrainingVariants(0, positions[i].first, positions[i].second, w, h, src.data(), tgt.data(),
                                    data->input[i], data->output[i], 1, 0);
    }
    fann* net = fann_create_standard(5, unsigned(d.s1), 51u, 51u, 51u, unsigned(d.se));
    fann_set_activation_function_hidden(net, FANN_SIGMOID);
    fann_set_activation_function_output(net, FANN_SIGMOID);
    fann_set_activation_steepness_hidden(net, 0.25f);
    fann_set_activation_steepness_output(net, 0.25f);
    fann_randomize_weights(net, -1.0f, 1.0f);
    fann_set_training_algorithm(net, FANN_TRAIN_RPROP);
    QElapsedTimer ft;
    ft.start();
    int epochs = 0;
    while (double(ft.nsecsElapsed()) / 1e9 < seconds) {
        fann_train_epoch(net, data);
        ++epochs;
    }
    fann_reset_MSE(net);
    const double fannMse = double(fann_test_data(net, data));
    std::printf("same time: ours MSE %.6f (%d iterations), FANN RPROP MSE %.6f (%d epochs)\n", oursMse, iterations,
                fannMse, epochs);
    fann_destroy(net);
    fann_destroy_train(data);
    MP_NN_ReleaseNetwork();
    return overhead <= 0.2 ? 0 : 1;
}
