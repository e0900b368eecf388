#pragma once
// Network training: the training error of the current network on the
// training pair (four task kinds that walk a regular grid of sample
// positions in stripes), random initial weights and the gradient-free
// weight search that keeps a change of one weight only when the error falls.
//
// Everything runs on the calling thread except the error tasks, which run on
// the engine's task pool and write only their own scratch region and
// partial sum. Not reentrant: one current network, one training job block,
// one network scratch block.

#include "engine/nn/mp_nn_network.h"
#include "engine/runtime/mp_tasks.h"

#include <cstdint>

// The training job block, filled by MP_NN_EvaluateTrainingError.
struct SNNTrainJob
{
    int width, height;
    int step;
    int mode;                    // 0 training positions, 1 held-out positions
    const unsigned short* src;   // RGB48
    const unsigned short* tgt;   // RGB48
    float* partial;              // one sum per stripe
    const float* w[4];
    float* scratch;              // stripes * 5 * T floats
    std::uint64_t T;             // s1 + s2 + s3 + s4 + 2 se
};
extern SNNTrainJob g_NNTrainJob;

// ---- Sampling grid ------------------------------------------------------------------

// Number of grid positions of a width x height pair for the current
// network's patch sizes and step (0 when none fits).
int MP_NN_CountTrainingPositions(int width, int height, int step);
// First and end position of stripe k of n over N positions.
void MP_NN_StripeRange(int k, int n, int N, int* first, int* end);

// ---- Sample variants -------------------------------------------------------------
// Kind 0: plain (1 variant), 1: rotated channels (3), 2: gamma 0.8 and 1.25
// (3), 3: both (5).
int MP_NN_TrainVariantCount(int kind);
// The kind the current network's permutation and contrast switches select.
int MP_NN_TrainKind();
// Writes the input vectors (s1 values) and target vectors (dx dy destchannel
// values) of every variant of position (x, y): value i of variant v lands at
// in[i * lanes + lane0 + v] and dst[i * lanes + lane0 + v]. Reads the current
// network's description, the reference means and the feature images.
void MP_NN_BuildTrainingVariants(int kind, int x, int y, int width, int height, const unsigned short* src,
                                 const unsigned short* tgt, float* in, float* dst, int lanes, int lane0);

// ---- Error tasks ---------------------------------------------------------------------

void MP_NN_TrainErrorWorker(TaskFuncParams t);
void MP_NN_TrainErrorPermutedWorker(TaskFuncParams t);
void MP_NN_ErrorTaskContrast(TaskFuncParams t);
void MP_NN_ErrorTaskPermutedContrast(TaskFuncParams t);
inline void MP_NN_ErrorTask(TaskFuncParams t)
{
    MP_NN_TrainErrorWorker(t);
}
inline void MP_NN_ErrorTaskPermuted(TaskFuncParams t)
{
    MP_NN_TrainErrorPermutedWorker(t);
}

// ---- Error evaluation ------------------------------------------------------------------

// The error of the current network (with the matrices w1..w4) on the
// positions of mode (0 training, 1 held out), in `stripes` tasks. 1.0 when
// the scratch block or the partial-sum table cannot be had, and when the
// network does not fit its input layout (s1 or se differing from what the
// switches and patches make: a line on stderr, no task runs).
float MP_NN_EvaluateTrainingError(const unsigned short* src, const unsigned short* tgt, int width, int height,
                                  const float* w1, const float* w2, const float* w3, const float* w4, int step,
                                  int stripes, int mode);
inline float MP_NN_CalcTrainingError(const unsigned short* src, const unsigned short* tgt, int width, int height,
                                     const float* w1, const float* w2, const float* w3, const float* w4, int step,
                                     float /*eta*/, int n, int parity)
{
    return MP_NN_EvaluateTrainingError(src, tgt, width, height, w1, w2, w3, w4, step, n, parity);
}
// MP_SUCCESS when the current network may be trained and evaluated (four
// matrices, s1 and se matching the layout); else MP_BADSIZE with the reason
// in why when given.
int MP_NN_CheckTrainingLayout(char* why, int whyBytes);

// ---- Initial weights and training ------------------------------------------------------

// Seeds the engine generator with the network's seed and draws matrices 1..4
// neuron by neuron (weights, then the bias) uniformly in [-1, 1], then
// standardises the input weights of every neuron. Nothing without a network.
void MP_NN_InitWeights();

// Schedule values, replaced by every MP_NN_TrainNetwork call.
extern float EtaMul;
extern float SAmp;
extern float SLen;

// One step of the step-size schedule: decay when the error moved less than
// 1e-4, boost when less than 1e-6, then the periodic modulation.
float MP_NN_ScheduleEta(float eta, float errorChange, int subdivide, int iter, float etaMul, float sAmp,
                        float sLen);

// Failure codes of the training loop (stripe slots are >= 0).
#define MP_NN_TRAIN_NOFEATURES (-20)
#define MP_NN_TRAIN_NOTABLE (-21)
#define MP_NN_TRAIN_BADLAYOUT (-22)

// Runs `iterations` iterations of the weight search and returns the stripe
// slot to pass next time (0 while none is chosen), or a negative code with a
// line on stderr: MP_NN_TRAIN_NOFEATURES (feature images could not be
// built), MP_NN_TRAIN_NOTABLE (timing table), MP_NN_TRAIN_BADLAYOUT (the
// network does not fit its layout; weights untouched). Without four
// matrices nothing is trained and stripeSlot comes back.
int MP_NN_TrainLoop(const unsigned short* src, const unsigned short* tgt, int width, int height, int progressStep,
                    int iterations, int step, int stripeSlot, int rebuildFeatures, float progressOffset,
                    float progressScale);
int MP_NN_TrainNetwork(float etaMul, float sAmp, float sLen, const unsigned short* src, const unsigned short* tgt,
                       int width, int height, int progressStep, int iterations, int stripeSlot, int rebuildFeatures,
                       float progressOffset, float progressScale);

// ---- Hooks ----------------------------------------------------------------------------------
// For tests, and for runs that must give the same bytes every time
// (tarvo-train-models fixes the stripe count with a constant clock).

struct SNNTrainHooks
{
    int threads = 0;                 // > 0: replaces the engine thread count
    double (*clock)() = nullptr;     // milliseconds; null: the monotonic clock
    // Replaces the error evaluation; null: the real one.
    float (*evaluate)(int stripes, int mode) = nullptr;
    bool failFeatures = false;       // the feature images cannot be built
    bool failTable = false;          // the timing table cannot be allocated
};
// Installs hooks (null: none).
void MP_NN_SetTrainHooks(const SNNTrainHooks* hooks);
