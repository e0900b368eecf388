/*
 * Runs the network held in g_NNNetwork over an image: its description and the four weight arrays
 * are unpacked into the long argument list of MP_NN_ApplyNetworkRGB, which does the checking,
 * locking and banding.
 */
#include "engine/nn/mp_nn_infer.h"

void MP_NN_ApplyCurrentNetwork(const unsigned short* src, unsigned short* dst, int width, int height, float strength,
                               float x0, float x1, float x2, float x3, float x4, float x5, float y0, float y1,
                               float y2, float y3, float y4, float y5, int progressStep, float progressOffset,
                               float progressSpan)
{
    // Point k of the strength curve is (cx[k], cy[k]); the callee reads exactly six of each.
    const float cx[6] = {x0, x1, x2, x3, x4, x5};
    const float cy[6] = {y0, y1, y2, y3, y4, y5};
    const SNetworkDescription d = g_NNNetwork.d;
    MP_NN_ApplyNetworkRGB(src, dst, width, height, strength, cx, cy, MP_NN_GetWeights1(), MP_NN_GetWeights2(),
                          MP_NN_GetWeights3(), MP_NN_GetWeights4(), d.sx, d.sy, d.sourcechannel, d.dx, d.dy,
                          d.destchannel, d.s1, d.s2, d.s3, d.s4, d.se, d.position, d.fourier, d.gridsize,
                          d.averages, d.extended, d.convolutionblur, d.convolutionblurchannel, progressStep,
                          progressOffset, progressSpan);
}
