#pragma once
// The engine's one current network: a fully connected net of an input layer,
// three hidden layers and an output layer, its description, training
// settings and training state, its four weight matrices and the training
// image pair.
//
// Matrix k joins layer k (n_in values) to layer k + 1 (n_out neurons) and
// holds (n_in + 1) * n_out floats: n_out rows of n_in weights (row i feeds
// neuron i, in input order), then the n_out biases. A neuron's output is
// 1 / (1 + exp(-(sum + bias) / 2)).
//
// Every call runs under the operator lock; nothing may change the record
// while a training or inference run reads it.

#include <cstddef>
#include <cstdint>

// The values that describe a network, always in this order.
struct SNetworkDescription
{
    int sx, sy;                 // source patch
    int sourcechannel;          // 3 (RGB) or 1 (grey) values per source pixel
    int dx, dy;                 // destination patch
    int destchannel;            // 3 or 1 values per destination pixel
    int s1, s2, s3, s4, se;     // layer sizes: input, hidden 1..3, output
    int position;               // > 0: three position inputs
    int fourier;                // order n: 4 n (n + 1) inputs
    int gridsize;               // g: g * g grid inputs
    int averages;               // bits 0..6: mean-difference inputs
    int extended;               // hidden-size scheme of creation
    std::uint64_t convolutionblur;  // feature-image bits
    int convolutionblurchannel;     // 3 or 1 values per feature pixel (bits 0..8)
};

struct SCurrentNetwork
{
    SNetworkDescription d;
    int sp;                      // extra (non-patch) inputs
    int step;                    // sampling density of the training evaluation
    int subdivide;               // weight-search stride, at least 1
    int traingridsizew, traingridsizeh;
    int permutation, contrast;   // 0 off, otherwise on
    std::uint32_t seed;          // low 16 bits repeated in both halves
    float error, error_overfit, error_overfit_last, error_overfit_last2;
    float eta;
    double time;                 // training time in ms
    int iter;
    float* weights[4];           // null when absent
    unsigned short* trainsource; // RGB48 training pair, null when none
    unsigned short* traintarget;
    int imagewidth, imageheight;
};

// The record. Training and inference read and write it directly.
extern SCurrentNetwork g_NNNetwork;

// Extra inputs of a description's switches (position, fourier, grid,
// averages and feature-image bits).
int MP_NN_CalcFeatureCount(int position, int fourier, int gridsize, int averages, std::uint64_t convolutionblur,
                           int convolutionblurchannel);

// Sets up the current network. Any previous network is released first. The
// explicit sizes count only when all five are > 0. All four matrices are
// allocated (contents undefined) or none: on a failed allocation, or layer
// sizes below 1 or too large, no network exists afterwards (neuron count 0).
// subdivide below 1 is stored as 1.
void MP_NN_CreateNetwork(int sx, int sy, int dx, int dy, int step, int subdivide, int sourcechannel,
                         int destchannel, int traingridsizew, int traingridsizeh, int position, int fourier,
                         int extended, int permutation, int contrast, int gridsize, int averages,
                         std::uint64_t convolutionblur, int convolutionblurchannel, int s1, int s2, int s3, int s4,
                         int se, std::uint32_t seed);
// Frees the matrices and returns to the state without a network; sp,
// contrast, the channels, the training grid, step, subdivide, seed and the
// training pair are kept.
void MP_NN_ReleaseNetwork();
void MP_NN_SetTrainingState(float error, float error_overfit, float error_overfit_last, float error_overfit_last2,
                            float eta, float time, int iter);
// Stores max(n, 1).
void MP_NN_SetSubdivide(int n);

// s2 + s3 + s4 + se: 0 means there is no network.
int MP_NN_GetNeuronCount();
int MP_NN_GetTotalWeightCount();
int MP_NN_GetWeights1Count();
int MP_NN_GetWeights2Count();
int MP_NN_GetWeights3Count();
int MP_NN_GetWeights4Count();

int MP_NN_GetSX();
int MP_NN_GetSY();
int MP_NN_GetDX();
int MP_NN_GetDY();
int MP_NN_GetSP();
int MP_NN_GetS1();
int MP_NN_GetS2();
int MP_NN_GetS3();
int MP_NN_GetS4();
int MP_NN_GetSE();
int MP_NN_GetSourceChannel();
int MP_NN_GetDestChannel();
int MP_NN_GetPosition();
int MP_NN_GetFourier();
int MP_NN_GetGridsize();
int MP_NN_GetAverages();
int MP_NN_GetExtended();
std::uint64_t MP_NN_GetConvolutionBlur();
int MP_NN_GetConvolutionBlurChannel();
int MP_NN_GetPermutation();
int MP_NN_GetContrast();
int MP_NN_GetTrainGridSizeW();
int MP_NN_GetTrainGridSizeH();
int MP_NN_GetStep();
int MP_NN_GetSubdivide();
float MP_NN_GetError();
float MP_NN_GetErrorOverfit();
float MP_NN_GetErrorOverfitLast();
float MP_NN_GetErrorOverfitLast2();
float MP_NN_GetEta();
double MP_NN_GetTime();
int MP_NN_GetIter();
float* MP_NN_GetWeights1();
float* MP_NN_GetWeights2();
float* MP_NN_GetWeights3();
float* MP_NN_GetWeights4();
// True when all four matrices are present (a network that may be trained or applied).
bool MP_NN_HasWeights();

// ---- Training image pair ---------------------------------------------------

// Replaces the pair by two zeroed width * height RGB48 images; on a failed
// allocation or a side below 1 there is no pair and the size is 0 x 0.
void MP_NN_AllocTrainingImages(int width, int height);
void MP_NN_ReleaseTrainingImages();
unsigned short* MP_NN_GetTrainingSourceImage();
unsigned short* MP_NN_GetTrainingTargetImage();
int MP_NN_GetTrainingImageWidth();
int MP_NN_GetTrainingImageHeight();

// Standardises the input weights of every neuron of the four matrices
// (biases untouched); nothing without a complete network.
void MP_NN_StandardizeWeights();
