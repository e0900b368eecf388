#pragma once
// The AI model store: 256 numbered slots of pre-trained networks, each a
// description and four weight matrices in the layout of the current network
// (engine/nn/mp_nn_network.h). The store keeps the values exactly as given.
// Slot numbers outside 0..255 do nothing and read as 0 (no matrix).
//
// Define, free and clear run under the operator lock; a slot must not change
// while an operator or inference reads it.

#include "engine/nn/mp_nn_network.h"

#include <cstdint>

#define MP_NN_SLOTS 256

struct SNetworkSlot
{
    int defined;              // 1 once the slot holds a network
    SNetworkDescription d;
    float* weights[4];        // null when absent
};

// Stores the values, marks the slot defined and allocates its four matrices
// (contents undefined; the caller fills them through the weight getters).
// A slot defined before loses its old matrices first. Layer sizes below 1 or
// a matrix beyond INT_MAX floats are refused, as is a failed allocation:
// the slot is then undefined with every value 0.
void MP_NN_SetAIBuffer(int n, int sx, int sy, int sourcechannel, int dx, int dy, int destchannel, int s1, int s2,
                       int s3, int s4, int se, int position, int fourier, int gridsize, int averages, int extended,
                       std::uint64_t convolutionblur, int convolutionblurchannel);
// Frees the slot's matrices and sets every value to 0.
void MP_NN_FreeAIBuffer(int n);
// Forgets every slot without freeing (engine start-up only).
void MP_NN_ClearAIBuffers();

int MP_NN_IsAIBufferDefined(int n);
int MP_NN_GetAIBufferSX(int n);
int MP_NN_GetAIBufferSY(int n);
int MP_NN_GetAIBufferSourceChannel(int n);
int MP_NN_GetAIBufferDX(int n);
int MP_NN_GetAIBufferDY(int n);
int MP_NN_GetAIBufferDestChannel(int n);
int MP_NN_GetAIBufferS1(int n);
int MP_NN_GetAIBufferS2(int n);
int MP_NN_GetAIBufferS3(int n);
int MP_NN_GetAIBufferS4(int n);
int MP_NN_GetAIBufferSE(int n);
int MP_NN_GetAIBufferPosition(int n);
int MP_NN_GetAIBufferFourier(int n);
int MP_NN_GetAIBufferGridsize(int n);
int MP_NN_GetAIBufferAverages(int n);
int MP_NN_GetAIBufferExtended(int n);
std::uint64_t MP_NN_GetAIBufferConvolutionBlur(int n);
int MP_NN_GetAIBufferConvolutionBlurChannel(int n);
float* MP_NN_GetAIBufferWeights1(int n);
float* MP_NN_GetAIBufferWeights2(int n);
float* MP_NN_GetAIBufferWeights3(int n);
float* MP_NN_GetAIBufferWeights4(int n);
// Float count of matrix k (1..4) of slot n; 0 for an undefined slot.
std::int64_t MP_NN_GetAIBufferWeightCount(int n, int k);
