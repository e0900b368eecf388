/*
 * Holds numbered networks in a fixed static array and hands their values out by slot number.
 * Defining a slot releases what it held, checks the layer sizes, allocates four matrices that the
 * slot then owns, and raises the defined flag last. The getters read through Slot, which answers a
 * number outside the range with an all-zero slot, so they need no range check of their own. The
 * functions that change slots take the operator lock; the getters do not.
 */
#include "engine/nn/mp_nn_store.h"

#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_memory.h"

#include <climits>
#include <cstdio>
#include <cstring>

namespace {

SNetworkSlot g_slots[MP_NN_SLOTS];

bool InRange(int n)
{
    return n >= 0 && n < MP_NN_SLOTS;
}

// Floats in one matrix: out rows of in weights, then out biases. 3 inputs and 2 outputs make (3 +
// 1) * 2 = 8. A size below 1 or a result above INT_MAX gives -1.
std::int64_t Count(int in, int out)
{
    if (in < 1 || out < 1)
        return -1;
    // Widening before the + 1 keeps an input size of INT_MAX from overflowing; the 64-bit product
    // of two int sizes fits.
    const std::int64_t c = (std::int64_t(in) + 1) * std::int64_t(out);
    return c > INT_MAX ? -1 : c;
}

void FreeSlot(SNetworkSlot& s)
{
    for (float*& w : s.weights)
        MP_Free(w);
    std::memset(&s, 0, sizeof(s));
}

const SNetworkSlot kEmpty{};

const SNetworkSlot& Slot(int n)
{
    return InRange(n) ? g_slots[n] : kEmpty;
}

}  // namespace

void MP_NN_SetAIBuffer(int n, int sx, int sy, int sourcechannel, int dx, int dy, int destchannel, int s1, int s2,
                       int s3, int s4, int se, int position, int fourier, int gridsize, int averages, int extended,
                       std::uint64_t convolutionblur, int convolutionblurchannel)
{
    if (!InRange(n))
        return;
    MP_OperatorLock lock;
    SNetworkSlot& s = g_slots[n];
    // The old matrices go before the new sizes are checked, so a refused call leaves the slot
    // empty, not holding the previous network.
    FreeSlot(s);
    const int sizes[5] = {s1, s2, s3, s4, se};
    std::int64_t counts[4];
    for (int k = 0; k < 4; ++k) {
        counts[k] = Count(sizes[k], sizes[k + 1]);
        if (counts[k] < 0) {
            std::fprintf(stderr, "MP_NN_SetAIBuffer: slot %d: layer sizes %d, %d, %d, %d, %d refused\n", n, s1, s2,
                         s3, s4, se);
            return;
        }
    }
    for (int k = 0; k < 4; ++k) {
        s.weights[k] = static_cast<float*>(MP_Alloc(std::uint64_t(counts[k]) * sizeof(float)));
        if (!s.weights[k]) {
            std::fprintf(stderr, "MP_NN_SetAIBuffer: slot %d: out of memory for matrix %d\n", n, k + 1);
            // Releases the matrices allocated in earlier rounds as well, so no half-built slot
            // remains.
            FreeSlot(s);
            return;
        }
    }
    // Values are matched to members by position, so this order has to follow SNetworkDescription.
    s.d = SNetworkDescription{sx,       sy,      sourcechannel, dx,       dy,
                              destchannel, s1,   s2,            s3,       s4,
                              se,       position, fourier,      gridsize, averages,
                              extended, convolutionblur, convolutionblurchannel};
    s.defined = 1;
}

void MP_NN_FreeAIBuffer(int n)
{
    if (!InRange(n))
        return;
    MP_OperatorLock lock;
    FreeSlot(g_slots[n]);
}

void MP_NN_ClearAIBuffers()
{
    MP_OperatorLock lock;
    std::memset(g_slots, 0, sizeof(g_slots));
}

int MP_NN_IsAIBufferDefined(int n) { return Slot(n).defined; }
int MP_NN_GetAIBufferSX(int n) { return Slot(n).d.sx; }
int MP_NN_GetAIBufferSY(int n) { return Slot(n).d.sy; }
int MP_NN_GetAIBufferSourceChannel(int n) { return Slot(n).d.sourcechannel; }
int MP_NN_GetAIBufferDX(int n) { return Slot(n).d.dx; }
int MP_NN_GetAIBufferDY(int n) { return Slot(n).d.dy; }
int MP_NN_GetAIBufferDestChannel(int n) { return Slot(n).d.destchannel; }
int MP_NN_GetAIBufferS1(int n) { return Slot(n).d.s1; }
int MP_NN_GetAIBufferS2(int n) { return Slot(n).d.s2; }
int MP_NN_GetAIBufferS3(int n) { return Slot(n).d.s3; }
int MP_NN_GetAIBufferS4(int n) { return Slot(n).d.s4; }
int MP_NN_GetAIBufferSE(int n) { return Slot(n).d.se; }
int MP_NN_GetAIBufferPosition(int n) { return Slot(n).d.position; }
int MP_NN_GetAIBufferFourier(int n) { return Slot(n).d.fourier; }
int MP_NN_GetAIBufferGridsize(int n) { return Slot(n).d.gridsize; }
int MP_NN_GetAIBufferAverages(int n) { return Slot(n).d.averages; }
int MP_NN_GetAIBufferExtended(int n) { return Slot(n).d.extended; }
std::uint64_t MP_NN_GetAIBufferConvolutionBlur(int n) { return Slot(n).d.convolutionblur; }
int MP_NN_GetAIBufferConvolutionBlurChannel(int n) { return Slot(n).d.convolutionblurchannel; }
float* MP_NN_GetAIBufferWeights1(int n) { return Slot(n).weights[0]; }
float* MP_NN_GetAIBufferWeights2(int n) { return Slot(n).weights[1]; }
float* MP_NN_GetAIBufferWeights3(int n) { return Slot(n).weights[2]; }
float* MP_NN_GetAIBufferWeights4(int n) { return Slot(n).weights[3]; }

std::int64_t MP_NN_GetAIBufferWeightCount(int n, int k)
{
    const SNetworkSlot& s = Slot(n);
    // k counts from 1: k = 4 pairs sizes[3] with sizes[4], the step from s4 to se.
    if (!s.defined || k < 1 || k > 4)
        return 0;
    const int sizes[5] = {s.d.s1, s.d.s2, s.d.s3, s.d.s4, s.d.se};
    return Count(sizes[k - 1], sizes[k]);
}
