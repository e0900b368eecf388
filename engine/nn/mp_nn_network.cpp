/*
 * Keeps the single global network record and manages its four weight matrices and its training
 * image pair. Creation releases the old network, stores the description, takes or derives five
 * layer sizes and allocates the matrices. The layer sizes are written last, so after creation a
 * nonzero neuron count goes with a full set of matrices. Public functions that change the record
 * take the operator lock; the getters do not take it themselves. The image pair has its own
 * allocation and release and outlives the network.
 */
#include "engine/nn/mp_nn_network.h"

#include "engine/nn/mp_nn_features.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_memory.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr float kNoError = 1e9f;

// The empty braces zero the whole record first, so matrices, images and layer sizes start as null
// or 0: the program begins without a network.
SCurrentNetwork StartValues()
{
    SCurrentNetwork n{};
    n.d.sx = n.d.sy = 4;
    n.d.dx = n.d.dy = 2;
    n.d.sourcechannel = n.d.destchannel = 3;
    n.d.convolutionblurchannel = 1;
    n.traingridsizew = n.traingridsizeh = 1;
    n.subdivide = 1;
    n.seed = 0xFFFFFFFFu;
    n.error = n.error_overfit = n.error_overfit_last = n.error_overfit_last2 = kNoError;
    n.eta = 0.6f;
    return n;
}

// (in + 1) * out as an element count; -1 when a size is below 1 or the
// count does not fit an int.
std::int64_t MatrixCount(int in, int out)
{
    if (in < 1 || out < 1)
        return -1;
    // The extra 1 is the bias of each output neuron: 100 inputs and 50 neurons need 101 * 50 =
    // 5050 floats.
    const std::int64_t n = (std::int64_t(in) + 1) * std::int64_t(out);
    return n > INT_MAX ? -1 : n;
}

// Unlike MatrixCount this accepts zero sizes: without a network (0 + 1) * 0 gives 0 weights. A
// count outside the int range also reads as 0.
int Count(int in, int out)
{
    const std::int64_t n = (std::int64_t(in) + 1) * std::int64_t(out);
    return n > INT_MAX || n < INT_MIN ? 0 : int(n);
}

void ResetState(SCurrentNetwork& n)
{
    n.iter = 0;
    n.time = 0.0;
    n.error = n.error_overfit = n.error_overfit_last = n.error_overfit_last2 = kNoError;
}

void FreeMatrices(SCurrentNetwork& n)
{
    for (float*& w : n.weights) {
        MP_Free(w);
        w = nullptr;
    }
}

// a * b * c, exact up to 2^40 in magnitude and bounded there.
std::int64_t Product(int a, int b, int c)
{
    // Three ints can multiply to about 2^93, more than 64 bits hold, hence the detour through
    // double. The bound leaves Mix room for its largest factor, 200.
    constexpr double kBound = double(std::int64_t(1) << 40);
    return std::int64_t(std::clamp(double(a) * double(b) * double(c), -kBound, kBound));
}

// Hidden size (a B + b C) / 100 in 64 bits; clamped into int.
int Mix(std::int64_t a, std::int64_t B, std::int64_t b, std::int64_t C)
{
    const std::int64_t v = (a * B + b * C) / 100;
    return int(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

}  // namespace

SCurrentNetwork g_NNNetwork = StartValues();

// Adds up the inputs that come on top of the source patch. Example: position 1, order 2, grid 3,
// averages 5 and blur bits 0 and 12 with 3 channels give 3 + 24 + 9 + 2 + (3 + 2) = 43.
int MP_NN_CalcFeatureCount(int position, int fourier, int gridsize, int averages, std::uint64_t convolutionblur,
                           int convolutionblurchannel)
{
    // Orders beyond 2^20 give more inputs than an int holds either way.
    const std::int64_t f = std::min(fourier, 1 << 20), g = std::min(gridsize, 1 << 20);
    std::int64_t sp = position > 0 ? 3 : 0;
    if (f > 0)
        sp += 4 * f * (f + 1);
    if (g > 0)
        sp += g * g;
    for (int b = 0; b <= 6; ++b)
        sp += (averages >> b) & 1;
    // Bits in the gaps (9 to 11, 16 to 19, 24 to 31, 36 to 39 and 44 up) add no inputs.
    for (int b = 0; b <= 63; ++b) {
        if (!((convolutionblur >> b) & 1u))
            continue;
        if (b <= 8)
            sp += convolutionblurchannel;
        else if ((b >= 12 && b <= 15) || (b >= 20 && b <= 23))
            sp += 2;
        else if (b >= 32 && b <= 35)
            sp += 3;
        else if (b >= 40 && b <= 43)
            sp += 12;
    }
    return int(std::clamp<std::int64_t>(sp, INT_MIN, INT_MAX));
}

void MP_NN_CreateNetwork(int sx, int sy, int dx, int dy, int step, int subdivide, int sourcechannel,
                         int destchannel, int traingridsizew, int traingridsizeh, int position, int fourier,
                         int extended, int permutation, int contrast, int gridsize, int averages,
                         std::uint64_t convolutionblur, int convolutionblurchannel, int s1, int s2, int s3, int s4,
                         int se, std::uint32_t seed)
{
    // MP_NN_ReleaseNetwork takes the same lock again inside this call, so the lock has to be
    // re-entrant.
    MP_OperatorLock lock;
    SCurrentNetwork& n = g_NNNetwork;
    // Creation owns the matrices: whatever was there goes first.
    MP_NN_ReleaseNetwork();

    // The description must be stored after the release above, which resets position, fourier, the
    // patch sizes and others.
    n.traingridsizew = traingridsizew;
    n.traingridsizeh = traingridsizeh;
    n.permutation = permutation;
    n.contrast = contrast;
    n.d.sourcechannel = sourcechannel;
    n.d.destchannel = destchannel;
    n.d.position = position;
    n.d.fourier = fourier;
    n.d.extended = extended;
    n.d.gridsize = gridsize;
    n.d.averages = averages;
    n.d.convolutionblur = convolutionblur;
    n.d.convolutionblurchannel = convolutionblurchannel;
    // 65537 is 0x10001, so the product copies the low half into the high half: 0x1234 becomes
    // 0x12341234. The mask keeps it within 32 bits.
    n.seed = (seed & 0xFFFFu) * 65537u;
    n.sp = MP_NN_CalcFeatureCount(position, fourier, gridsize, averages, convolutionblur, convolutionblurchannel);
    n.d.sx = sx;
    n.d.sy = sy;
    n.d.dx = dx;
    n.d.dy = dy;

    // Sizes from a damaged file may be anything: products are bounded so the
    // arithmetic below cannot overflow (such sizes are refused further down).
    const std::int64_t B = std::int64_t(n.sp) + Product(sx, sy, sourcechannel);
    const std::int64_t C = Product(dx, dy, destchannel);
    int sizes[5];
    if (s1 > 0 && s2 > 0 && s3 > 0 && s4 > 0 && se > 0) {
        sizes[0] = s1, sizes[1] = s2, sizes[2] = s3, sizes[3] = s4, sizes[4] = se;
    } else {
        // Each row holds three percentage pairs (share of B, share of C), one per hidden layer. In
        // the rows for -1 to -5 each pair sums to 100, so the hidden sizes lie between B and C; in
        // the other rows the pairs sum to more and the sizes can exceed B.
        static const int kMix[][6] = {
            {108, 25, 116, 50, 125, 75},  // 1
            {120, 50, 145, 70, 170, 90},  // 2
            {56, 44, 25, 75, 6, 94},      // -1
            {42, 58, 12, 88, 1, 99},      // -2
            {75, 25, 50, 50, 25, 75},     // -3
            {10, 90, 10, 90, 10, 90},     // -4
            {5, 95, 5, 95, 5, 95},        // -5
            {150, 100, 180, 100, 200, 100},
        };
        // A width clamped to INT_MAX is still refused later: the added bias input alone pushes
        // MatrixCount past the int range.
        const int Bi = int(std::clamp<std::int64_t>(B, INT_MIN, INT_MAX));
        sizes[0] = Bi;
        sizes[4] = int(std::clamp<std::int64_t>(C, INT_MIN, INT_MAX));
        if (extended == 0) {
            sizes[1] = sizes[2] = sizes[3] = Bi;
        } else {
            int row = 7;
            switch (extended) {
            case 1: row = 0; break;
            case 2: row = 1; break;
            case -1: row = 2; break;
            case -2: row = 3; break;
            case -3: row = 4; break;
            case -4: row = 5; break;
            case -5: row = 6; break;
            default: break;
            }
            // With B = 75 and C = 12, extended 1 gives (108 * 75 + 25 * 12) / 100 = 84, then 93
            // and 102 (102.75 cut off); extended -3 gives 59, 43 and 27.
            for (int k = 0; k < 3; ++k)
                sizes[1 + k] = Mix(kMix[row][2 * k], B, kMix[row][2 * k + 1], C);
        }
    }
    const int Ci = int(std::clamp<std::int64_t>(C, INT_MIN, INT_MAX));
    // Raises hidden and output layers to at least C, explicit sizes included: se = 3 with C = 12
    // becomes 12. The input size at index 0 stays as given.
    for (int k = 1; k < 5; ++k)
        sizes[k] = std::max(sizes[k], Ci);

    n.step = step;
    n.subdivide = std::max(subdivide, 1);
    ResetState(n);
    n.eta = 0.75f;

    // All sizes are checked before the first allocation. The total must fit an int too, since
    // MP_NN_GetTotalWeightCount returns one.
    std::int64_t counts[4];
    bool sane = true;
    for (int k = 0; k < 4; ++k) {
        counts[k] = MatrixCount(sizes[k], sizes[k + 1]);
        sane = sane && counts[k] > 0;
    }
    if (sane)
        sane = counts[0] + counts[1] + counts[2] + counts[3] <= INT_MAX;
    if (!sane) {
        std::fprintf(stderr, "MP_NN_CreateNetwork: layer sizes %d, %d, %d, %d, %d refused\n", sizes[0], sizes[1],
                     sizes[2], sizes[3], sizes[4]);
        MP_NN_ReleaseNetwork();
        return;
    }
    for (int k = 0; k < 4; ++k) {
        n.weights[k] = static_cast<float*>(MP_Alloc(std::uint64_t(counts[k]) * sizeof(float)));
        if (!n.weights[k]) {
            std::fprintf(stderr, "MP_NN_CreateNetwork: out of memory for matrix %d\n", k + 1);
            // Frees the matrices of earlier rounds and clears the description; the entries from k
            // on are still null.
            MP_NN_ReleaseNetwork();
            return;
        }
    }
    // Written only now: MP_NN_GetNeuronCount sums these sizes, and until here they are still 0
    // from the release at the top.
    n.d.s1 = sizes[0];
    n.d.s2 = sizes[1];
    n.d.s3 = sizes[2];
    n.d.s4 = sizes[3];
    n.d.se = sizes[4];
}

void MP_NN_ReleaseNetwork()
{
    MP_OperatorLock lock;
    SCurrentNetwork& n = g_NNNetwork;
    n.d.convolutionblurchannel = 1;
    n.d.position = n.d.fourier = n.d.extended = n.d.gridsize = n.d.averages = 0;
    n.permutation = 0;
    n.d.convolutionblur = 0;
    n.d.sx = n.d.sy = n.d.dx = n.d.dy = 0;
    n.d.s1 = n.d.s2 = n.d.s3 = n.d.s4 = n.d.se = 0;
    FreeMatrices(n);
    ResetState(n);
    n.eta = 0.5f;
}

// Creation and release reset these values, so a saved state has to be restored after
// MP_NN_CreateNetwork. Nothing is checked or clamped.
void MP_NN_SetTrainingState(float error, float error_overfit, float error_overfit_last, float error_overfit_last2,
                            float eta, float time, int iter)
{
    MP_OperatorLock lock;
    SCurrentNetwork& n = g_NNNetwork;
    n.error = error;
    n.error_overfit = error_overfit;
    n.error_overfit_last = error_overfit_last;
    n.error_overfit_last2 = error_overfit_last2;
    n.eta = eta;
    n.time = double(time);
    n.iter = iter;
}

void MP_NN_SetSubdivide(int n)
{
    MP_OperatorLock lock;
    g_NNNetwork.subdivide = std::max(n, 1);
}

int MP_NN_GetNeuronCount()
{
    const SNetworkDescription& d = g_NNNetwork.d;
    return d.s2 + d.s3 + d.s4 + d.se;
}

int MP_NN_GetWeights1Count() { return Count(g_NNNetwork.d.s1, g_NNNetwork.d.s2); }
int MP_NN_GetWeights2Count() { return Count(g_NNNetwork.d.s2, g_NNNetwork.d.s3); }
int MP_NN_GetWeights3Count() { return Count(g_NNNetwork.d.s3, g_NNNetwork.d.s4); }
int MP_NN_GetWeights4Count() { return Count(g_NNNetwork.d.s4, g_NNNetwork.d.se); }

int MP_NN_GetTotalWeightCount()
{
    // The four counts are summed in 64 bits; a total beyond int reads as 0, the same as no
    // network.
    const std::int64_t t = std::int64_t(MP_NN_GetWeights1Count()) + MP_NN_GetWeights2Count() +
                           MP_NN_GetWeights3Count() + MP_NN_GetWeights4Count();
    return t > INT_MAX ? 0 : int(t);
}

int MP_NN_GetSX() { return g_NNNetwork.d.sx; }
int MP_NN_GetSY() { return g_NNNetwork.d.sy; }
int MP_NN_GetDX() { return g_NNNetwork.d.dx; }
int MP_NN_GetDY() { return g_NNNetwork.d.dy; }
int MP_NN_GetSP() { return g_NNNetwork.sp; }
int MP_NN_GetS1() { return g_NNNetwork.d.s1; }
int MP_NN_GetS2() { return g_NNNetwork.d.s2; }
int MP_NN_GetS3() { return g_NNNetwork.d.s3; }
int MP_NN_GetS4() { return g_NNNetwork.d.s4; }
int MP_NN_GetSE() { return g_NNNetwork.d.se; }
int MP_NN_GetSourceChannel() { return g_NNNetwork.d.sourcechannel; }
int MP_NN_GetDestChannel() { return g_NNNetwork.d.destchannel; }
int MP_NN_GetPosition() { return g_NNNetwork.d.position; }
int MP_NN_GetFourier() { return g_NNNetwork.d.fourier; }
int MP_NN_GetGridsize() { return g_NNNetwork.d.gridsize; }
int MP_NN_GetAverages() { return g_NNNetwork.d.averages; }
int MP_NN_GetExtended() { return g_NNNetwork.d.extended; }
std::uint64_t MP_NN_GetConvolutionBlur() { return g_NNNetwork.d.convolutionblur; }
int MP_NN_GetConvolutionBlurChannel() { return g_NNNetwork.d.convolutionblurchannel; }
int MP_NN_GetPermutation() { return g_NNNetwork.permutation; }
int MP_NN_GetContrast() { return g_NNNetwork.contrast; }
int MP_NN_GetTrainGridSizeW() { return g_NNNetwork.traingridsizew; }
int MP_NN_GetTrainGridSizeH() { return g_NNNetwork.traingridsizeh; }
int MP_NN_GetStep() { return g_NNNetwork.step; }
int MP_NN_GetSubdivide() { return g_NNNetwork.subdivide; }
float MP_NN_GetError() { return g_NNNetwork.error; }
float MP_NN_GetErrorOverfit() { return g_NNNetwork.error_overfit; }
float MP_NN_GetErrorOverfitLast() { return g_NNNetwork.error_overfit_last; }
float MP_NN_GetErrorOverfitLast2() { return g_NNNetwork.error_overfit_last2; }
float MP_NN_GetEta() { return g_NNNetwork.eta; }
double MP_NN_GetTime() { return g_NNNetwork.time; }
int MP_NN_GetIter() { return g_NNNetwork.iter; }
// The record keeps ownership of the matrices, so these pointers are dead after the next creation
// or release.
float* MP_NN_GetWeights1() { return g_NNNetwork.weights[0]; }
float* MP_NN_GetWeights2() { return g_NNNetwork.weights[1]; }
float* MP_NN_GetWeights3() { return g_NNNetwork.weights[2]; }
float* MP_NN_GetWeights4() { return g_NNNetwork.weights[3]; }

bool MP_NN_HasWeights()
{
    const SCurrentNetwork& n = g_NNNetwork;
    return n.weights[0] && n.weights[1] && n.weights[2] && n.weights[3] && MP_NN_GetNeuronCount() > 0;
}

// ---- Training image pair ---------------------------------------------------

void MP_NN_AllocTrainingImages(int width, int height)
{
    MP_OperatorLock lock;
    MP_NN_ReleaseTrainingImages();
    if (width < 1 || height < 1)
        return;
    // Three 16-bit values make 6 bytes per pixel, so 100 x 50 needs 30000 bytes per image.
    const std::uint64_t bytes = std::uint64_t(width) * std::uint64_t(height) * 6u;
    auto* src = static_cast<unsigned short*>(MP_Alloc(bytes));
    auto* dst = src ? static_cast<unsigned short*>(MP_Alloc(bytes)) : nullptr;
    if (!src || !dst) {
        MP_Free(src);
        std::fprintf(stderr, "MP_NN_AllocTrainingImages: out of memory for %d x %d\n", width, height);
        return;
    }
    std::memset(src, 0, size_t(bytes));
    std::memset(dst, 0, size_t(bytes));
    // The pair enters the record only when both images exist and are zeroed; until then the
    // release above leaves it null and 0 x 0.
    g_NNNetwork.trainsource = src;
    g_NNNetwork.traintarget = dst;
    g_NNNetwork.imagewidth = width;
    g_NNNetwork.imageheight = height;
}

void MP_NN_ReleaseTrainingImages()
{
    MP_OperatorLock lock;
    SCurrentNetwork& n = g_NNNetwork;
    n.imagewidth = n.imageheight = 0;
    MP_Free(n.trainsource);
    MP_Free(n.traintarget);
    n.trainsource = n.traintarget = nullptr;
}

unsigned short* MP_NN_GetTrainingSourceImage() { return g_NNNetwork.trainsource; }
unsigned short* MP_NN_GetTrainingTargetImage() { return g_NNNetwork.traintarget; }
int MP_NN_GetTrainingImageWidth() { return g_NNNetwork.imagewidth; }
int MP_NN_GetTrainingImageHeight() { return g_NNNetwork.imageheight; }

void MP_NN_StandardizeWeights()
{
    MP_OperatorLock lock;
    if (!MP_NN_HasWeights())
        return;
    const SNetworkDescription& d = g_NNNetwork.d;
    const int in[4] = {d.s1, d.s2, d.s3, d.s4};
    const int out[4] = {d.s2, d.s3, d.s4, d.se};
    // Row i of matrix k starts at i * in[k]: with 3 inputs and 2 neurons the rows begin at 0 and
    // 3, and the biases at 6 and 7 lie beyond the last row.
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < out[k]; ++i)
            MP_NN_Standardize(in[k], 1, g_NNNetwork.weights[k] + size_t(i) * size_t(in[k]));
}
