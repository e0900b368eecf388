/*
 * Draws starting weights and then improves them by trial: one weight at a time is moved by eta,
 * the whole training error is measured again, and the move stays if the error fell. The first
 * tries of a run also time different stripe counts, and the fastest is used from then on and
 * returned to the caller. Error, eta and iteration number live in g_NNNetwork, so a later call
 * continues where the last one stopped. Clock, thread count and evaluation pass through small
 * wrappers that the hooks can replace.
 */
#include "engine/nn/mp_nn_train.h"

#include "engine/nn/mp_nn_features.h"
#include "engine/nn/mp_nn_infer.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Values in force when MP_NN_TrainLoop is called directly; MP_NN_TrainNetwork overwrites them and
// they keep those values afterwards.
float EtaMul = 0.95f;
float SAmp = 0.05f;
float SLen = 20.0f;

namespace {

SNNTrainHooks g_hooks;

// Evaluations timed per stripe count.
constexpr int kTimedEvaluations = 11;

double Now()
{
    return g_hooks.clock ? g_hooks.clock() : MP_GetTimestamp();
}

// The stamp must come from Now under the same hooks, because the two clocks need not share a zero
// point.
double ElapsedMs(double stamp)
{
    return g_hooks.clock ? g_hooks.clock() - stamp : MP_GetElapsedMs(stamp);
}

int Threads()
{
    return g_hooks.threads > 0 ? g_hooks.threads : MP_GetThreadCount();
}

// With an evaluate hook the images and matrices are not touched, which is why the loop accepts a
// missing training pair in that case.
float Evaluate(const unsigned short* src, const unsigned short* tgt, int width, int height, int step, int stripes,
               int mode)
{
    if (g_hooks.evaluate)
        return g_hooks.evaluate(stripes, mode);
    const SCurrentNetwork& n = g_NNNetwork;
    return MP_NN_EvaluateTrainingError(src, tgt, width, height, n.weights[0], n.weights[1], n.weights[2],
                                       n.weights[3], step, stripes, mode);
}

// Last progress report of any training call.
double g_lastProgress = -1e18;

}  // namespace

void MP_NN_SetTrainHooks(const SNNTrainHooks* hooks)
{
    g_hooks = hooks ? *hooks : SNNTrainHooks{};
    // Stamps of the previous clock mean nothing to the new one; a stamp this far back makes the
    // next progress report due at once.
    g_lastProgress = -1e18;
}

// ---- Initial weights -----------------------------------------------------------------

void MP_NN_InitWeights()
{
    MP_OperatorLock lock;
    if (!MP_NN_HasWeights())
        return;
    const SNetworkDescription& d = g_NNNetwork.d;
    // Seeding here makes the draws repeatable, so the order of the loops below is part of the
    // result for a given seed.
    MP_SetRandomSeed(int(g_NNNetwork.seed));
    const int in[4] = {d.s1, d.s2, d.s3, d.s4};
    const int out[4] = {d.s2, d.s3, d.s4, d.se};
    for (int k = 0; k < 4; ++k) {
        float* w = g_NNNetwork.weights[k];
        const size_t rows = size_t(out[k]), inputs = size_t(in[k]);
        for (size_t n = 0; n < rows; ++n) {
            // A 15-bit draw is mapped to -1..1: 0 gives -1 and 32767 gives 1.
            for (size_t i = 0; i < inputs; ++i)
                w[n * inputs + i] = float(MP_Random() & 0x7FFF) * (1.0f / 32767.0f) * 2.0f - 1.0f;
            // Biases sit behind all the rows: with 3 inputs and 2 neurons they are entries 6 and
            // 7.
            w[rows * inputs + n] = float(MP_Random() & 0x7FFF) * (1.0f / 32767.0f) * 2.0f - 1.0f;
        }
    }
    MP_NN_StandardizeWeights();
}

// ---- Schedule ---------------------------------------------------------------------------

float MP_NN_ScheduleEta(float eta, float errorChange, int subdivide, int iter, float etaMul, float sAmp, float sLen)
{
    // Decay and boost are spread over K iterations, the number a full pass over the weights takes.
    // With etaMul 0.95 and K 10 one iteration multiplies by 0.995, and ten of them by about 0.951.
    const float K = float(std::max(subdivide, 1));
    if (errorChange < 1e-4f)
        eta = eta * (1.0f - (1.0f - etaMul) / K);
    // A change this small has also passed the decay above. The two balance at 2.5e-4 / (1 -
    // etaMul), 0.005 for 0.95, so eta does not fade to nothing when progress stalls.
    if (errorChange < 1e-6f)
        eta = eta + 2.5e-4f / K;
    // The wave lengthens with K: sLen 20 gives 20 iterations at K 1 and about 40 at K 8. It acts
    // on the exponent, so for eta 0.01 and sAmp 0.05 the result swings between about 0.0079 and
    // 0.0126.
    const double period = double(sLen) * std::pow(double(K), 0.333);
    const double e = 1.0 + double(sAmp) * std::sin(2.0 * 3.14159265358979323846 * double(iter) / period);
    return float(std::pow(double(eta), e));
}

// ---- Weight search ------------------------------------------------------------------------

int MP_NN_TrainLoop(const unsigned short* src, const unsigned short* tgt, int width, int height, int progressStep,
                    int iterations, int step, int stripeSlot, int rebuildFeatures, float progressOffset,
                    float progressScale)
{
    // Held for the whole run, while MP_NN_EvaluateTrainingError takes the same lock again on this
    // thread.
    MP_OperatorLock lock;
    SCurrentNetwork& n = g_NNNetwork;
    const int threads = Threads();
    // E ends and H starts the range of slots to time; slot l means l + 1 stripes. 16 threads give
    // E 8 and H 2, so 3 to 8 stripes are tried.
    const int E = std::max(1, int(std::trunc(double(threads) * 1.0 / 2.0)));
    const int H = std::max(1, threads / 8);

    // A network that does not fit its layout would be read out of bounds.
    if (MP_NN_HasWeights()) {
        char why[160];
        if (MP_NN_CheckTrainingLayout(why, int(sizeof(why))) != MP_SUCCESS) {
            std::fprintf(stderr, "MP_NN_TrainLoop: network refused: %s\n", why);
            return MP_NN_TRAIN_BADLAYOUT;
        }
        if (!g_hooks.evaluate && (!src || !tgt || width < 1 || height < 1)) {
            std::fprintf(stderr, "MP_NN_TrainLoop: no training pair\n");
            return MP_NN_TRAIN_BADLAYOUT;
        }
    }

    if (rebuildFeatures == 1) {
        const bool built = !g_hooks.failFeatures && src && MP_NN_CreateFeatureImages(src, width, height) != 0;
        if (!built) {
            std::fprintf(stderr, "MP_NN_TrainLoop: the feature images could not be built\n");
            return MP_NN_TRAIN_NOFEATURES;
        }
        MP_NN_CalcReferenceMeans(src, width, height, n.d.averages);
    }

    double* table = g_hooks.failTable ? nullptr : static_cast<double*>(MP_Alloc(sizeof(double) * size_t(E)));
    if (!table) {
        std::fprintf(stderr, "MP_NN_TrainLoop: out of memory for the timing table\n");
        return MP_NN_TRAIN_NOTABLE;
    }
    std::fill(table, table + E, 0.0);

    // Starting at E skips the timing, since the caller already brings a slot from an earlier run.
    int u = stripeSlot != 0 ? E : H;
    int c = stripeSlot;
    int timed = 0;

    if (!MP_NN_HasWeights()) {
        MP_Free(table);
        return stripeSlot;
    }

    const double start = Now();
    const std::int64_t T64 = MP_NN_CountWeights(n.d);
    const int T = int(T64);
    std::printf(" Neurons:  %d \r\n", T);

    float* const mats[4] = {n.weights[0], n.weights[1], n.weights[2], n.weights[3]};
    const int sizes[4] = {(n.d.s1 + 1) * n.d.s2, (n.d.s2 + 1) * n.d.s3, (n.d.s3 + 1) * n.d.s4,
                          (n.d.s4 + 1) * n.d.se};
    // Maps a running number over the four matrices to its entry: with sizes 8 and 6, index 10 is
    // entry 2 of the second matrix. The index must stay below the sum of the sizes, as nothing
    // else stops the loop.
    const auto weightAt = [&](int index) -> float& {
        int k = 0;
        while (index >= sizes[k]) {
            index -= sizes[k];
            ++k;
        }
        return mats[k][index];
    };

    int accepted = 0;
    bool aborted = false;
    for (int done = 0; done < iterations && !aborted; ) {
        const float L = n.error;
        float P = 1e9f;
        int imp = 0;
        // One iteration visits every subdivide-th weight, and the start moves on with iter. With
        // subdivide 4, iteration 6 tries 2, 6, 10 and so on, so four iterations in a row cover
        // every weight.
        for (int index = n.iter % std::max(1, n.subdivide); index < T && !aborted;
             index += std::max(1, n.subdivide)) {
            for (int k = 0; k < 2; ++k) {
                float dir = k == 0 ? -1.0f : 1.0f;
                // Odd iterations try the upward move first, so neither direction is favoured.
                if (n.iter & 1)
                    dir = -dir;
                float& w = weightAt(index);
                const float w0 = w;
                w = w0 + dir * n.eta;

                float U;
                // Timing uses real tries, so their gains count too. Each slot gets the same number
                // of evaluations, which makes the sums directly comparable.
                if (u < E) {
                    const double t0 = Now();
                    U = Evaluate(src, tgt, width, height, step, u + 1, 0);
                    table[u] += ElapsedMs(t0);
                    if (++timed == kTimedEvaluations) {
                        timed = 0;
                        ++u;
                    }
                } else {
                    // Slot 0 means not chosen yet. H is at least 1, so this search runs once; on
                    // equal times the lowest slot wins, which is what a constant clock leads to.
                    if (c == 0 && H < E) {
                        double best = 1e9;
                        for (int l = H; l < E; ++l) {
                            std::printf("T:%d - Sumtime: %f ", l, table[l]);
                            if (table[l] < best) {
                                best = table[l];
                                c = l;
                                std::printf(" *");
                            }
                            std::printf(" \r\n");
                        }
                    }
                    U = Evaluate(src, tgt, width, height, step, c + 1, 0);
                }
                if (MP_GetCalcAbort() != 0) {
                    // The try is dropped whatever U says, so the weights still belong to n.error.
                    w = w0;
                    aborted = true;
                    break;
                }
                P = std::min(P, U);
                // A gain ends the tries for this weight; the opposite direction is not measured.
                if (U < n.error) {
                    n.error = U;
                    ++imp;
                    if (accepted == 0)
                        std::printf(" Iter: %05d - Precision: %16.14f (%d) - Eta: %f \r\n", n.iter + 1,
                                    1.0 - std::sqrt(double(U)), index, double(n.eta));
                    // Wraps after 64, so one accepted change in 64 is printed.
                    accepted = (accepted + 1) & 63;
                    break;
                }
                w = w0;
            }
            if (!aborted && ElapsedMs(g_lastProgress) > 1000.0 && iterations > 0) {
                MP_ReportProgress(progressStep, progressOffset + progressScale *
                                                                     (float(done) + float(index) / float(T)) /
                                                                     float(iterations));
                g_lastProgress = Now();
            }
        }
        if (aborted)
            break;

        // Zero when no try was accepted, which triggers both the decay and the boost.
        const float D = std::fabs(n.error - L);
        n.eta = MP_NN_ScheduleEta(n.eta, D, n.subdivide, n.iter, EtaMul, SAmp, SLen);

        n.error_overfit_last2 = n.error_overfit_last;
        n.error_overfit_last = n.error_overfit;
        // The held-out error is recorded for reporting and does not steer the search.
        n.error_overfit = Evaluate(src, tgt, width, height, step, u + 1, 1);
        MP_ReportProgress(progressStep, progressOffset + progressScale * float(done + 1) / float(iterations));
        std::printf("Iter: %04d - Precision: %16.14f (%16.14f) - Eta: %f - Imp: %d - BestIterErr: %16.14f \r\n",
                    n.iter + 1, 1.0 - std::sqrt(double(n.error)), 1.0 - std::sqrt(double(n.error_overfit)),
                    double(n.eta), imp, 1.0 - std::sqrt(double(P)));
        if (MP_GetCalcAbort() != 0)
            break;
        ++n.iter;
        ++done;
    }

    const double elapsed = ElapsedMs(start);
    if (MP_GetDebugOutput())
        std::printf("%11.4f ms Neural Network \r\n", elapsed);
    n.time += elapsed;
    MP_Free(table);
    std::fflush(stdout);
    // Still 0 if the run ended before the timing was complete; the next call then times again from
    // the start.
    return c;
}

int MP_NN_TrainNetwork(float etaMul, float sAmp, float sLen, const unsigned short* src, const unsigned short* tgt,
                       int width, int height, int progressStep, int iterations, int stripeSlot, int rebuildFeatures,
                       float progressOffset, float progressScale)
{
    EtaMul = etaMul;
    SAmp = sAmp;
    SLen = sLen;
    return MP_NN_TrainLoop(src, tgt, width, height, progressStep, iterations, g_NNNetwork.step, stripeSlot,
                           rebuildFeatures, progressOffset, progressScale);
}
