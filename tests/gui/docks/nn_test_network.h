// A small network with distinct weights and a training pair, for the dock's
// network file and project tests.
#pragma once

#include "engine/nn/mp_nn_network.h"

#include <cmath>
#include <vector>

namespace TestSupport {

// 2 x 2 source, 1 x 1 target, weights from the seed, a 5 x 2 pair.
inline void MakeTestNetwork(float seed)
{
    MP_NN_CreateNetwork(2, 2, 1, 1, 56, 3, 3, 3, 1, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, -1, -1, -1, -1, -1, 65535);
    float* const w[4] = {MP_NN_GetWeights1(), MP_NN_GetWeights2(), MP_NN_GetWeights3(), MP_NN_GetWeights4()};
    const int counts[4] = {MP_NN_GetWeights1Count(), MP_NN_GetWeights2Count(), MP_NN_GetWeights3Count(),
                           MP_NN_GetWeights4Count()};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < counts[k]; ++i)
            w[k][i] = std::sin(seed + float(i * 3 + k)) * 0.7f + 1e-7f * float(i);
    MP_NN_SetTrainingState(0.0123f, 0.25f, 0.5f, 0.75f, 0.3125f, 12.5f, 33);
    MP_NN_AllocTrainingImages(5, 2);
    for (int i = 0; i < 30; ++i) {
        MP_NN_GetTrainingSourceImage()[i] = (unsigned short)(i * 2000 + 7);
        MP_NN_GetTrainingTargetImage()[i] = (unsigned short)(65535 - i * 1999);
    }
}

// The weights of layer k (0..3) of the current network; empty without one.
inline std::vector<float> TestNetworkWeights(int k)
{
    const float* const w[4] = {MP_NN_GetWeights1(), MP_NN_GetWeights2(), MP_NN_GetWeights3(), MP_NN_GetWeights4()};
    const int counts[4] = {MP_NN_GetWeights1Count(), MP_NN_GetWeights2Count(), MP_NN_GetWeights3Count(),
                           MP_NN_GetWeights4Count()};
    return w[k] ? std::vector<float>(w[k], w[k] + counts[k]) : std::vector<float>();
}

} // namespace TestSupport
