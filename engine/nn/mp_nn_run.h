#pragma once
// Pieces shared by the two inference drivers (engine/nn/ only).

#include "engine/nn/mp_nn_infer.h"

#include <cstdint>

struct SNNRunJob
{
    const unsigned short* src;
    unsigned short* dst;
    int width, height;
    float strength;
    const float* w[4];
    const float* curve;          // blend factors (RGB) or null
    const std::int32_t* table;   // output table (grey-16) or null
    float* vectors;              // per-task working vectors
    std::uint64_t taskFloats;    // floats per task
    bool fast;                   // grey-16: the specialised loops may be used
};
extern SNNRunJob g_NNRunJob;

// Installs a description as the current network's and puts the previous one
// back when it goes out of scope.
class CNNDescriptionScope
{
public:
    explicit CNNDescriptionScope(const SNetworkDescription& d) : m_saved(g_NNNetwork.d) { g_NNNetwork.d = d; }
    ~CNNDescriptionScope() { g_NNNetwork.d = m_saved; }
    CNNDescriptionScope(const CNNDescriptionScope&) = delete;
    CNNDescriptionScope& operator=(const CNNDescriptionScope&) = delete;

private:
    SNetworkDescription m_saved;
};

// The run shared by both drivers after the description is installed:
// feature images, reference means, band vectors, optional zeroing of dst
// (zeroBytes), then strips x bands of func with progress after each strip.
// Returns MP_SUCCESS, MP_OUTOFMEMORY (dst untouched) or MP_CALCABORTED.
int MP_NN_RunStrips(TaskFunc func, std::uint64_t zeroBytes, int bandsPerStrip, int strips, int progressStep,
                    float progressOffset, float progressSpan);

// A band's working vectors: one input vector, the block vectors of the
// forward pass, and one output vector.
struct SNNBlock
{
    float* in;
    float* v[5];
    float* out;
};
// Floats per band for a description.
std::uint64_t MP_NN_BandFloats(const SNetworkDescription& d);
SNNBlock MP_NN_BandBlock(const SNNRunJob& j, int taskIndex);
// The network for the n (1..MP_NN_BLOCK) pixels x0.. of row y; output c of
// pixel p lands at b.v[4][c * MP_NN_BLOCK + p].
void MP_NN_RunBlock(const SNNRunJob& j, const SNNBlock& b, int x0, int n, int y);
// Output values of lane p into b.out.
inline void MP_NN_BlockOutputs(const SNNBlock& b, int se, int p)
{
    for (int c = 0; c < se; ++c)
        b.out[c] = b.v[4][c * MP_NN_BLOCK + p];
}
