#pragma once
// Network inference: the input vector of one sample, the feature images of
// the current network, the forward pass and the drivers that run a network
// over an RGB48 image (blended into an RGB48 result) or into a grey-16 map.
//
// The drivers install the given description as the current network's for
// the length of the call and restore all 18 values on every return. A
// description that does not fit its matrices is refused before anything is
// written. Work runs in row bands on the engine's task pool; each band
// writes only its own rows, so results do not depend on the thread count.

#include "engine/nn/mp_nn_network.h"
#include "engine/runtime/mp_init_neighbours.h"
#include "engine/runtime/mp_tasks.h"

#include <cstdint>

// ---- Input vector of one sample ----------------------------------------------------
// Each appends one block for the sample (x, y) of a W x H image at index and
// returns the index behind it. They read the current network's switches, the
// reference means and the feature images; they check nothing.

int MP_NN_AddPositionInputs(int index, float* inputs, int x, int y, int width, int height);
int MP_NN_AddFourierInputs(int index, float* inputs, int x, int y, int width, int height);
int MP_NN_AddGridInputs(int index, float* inputs, int x, int y, int width, int height);
int MP_NN_AddAverageInputs(int x, int y, int width, int index, float* inputs, const unsigned short* image);
int MP_NN_AddMeanDifferenceInputs(int x, int y, int width, int index, float* inputs, const unsigned short* image);
int MP_NN_AddFeatureImageInputs(int x, int y, int width, int height, int index, float* inputs);
// The source patch (sx x sy pixels, clamped at the edges, sourcechannel 1 or
// 3 values per pixel) of the current network.
int MP_NN_AddPatchInputs(int x, int y, int width, int height, int index, float* inputs, const unsigned short* image);
// The whole vector: the blocks of the switches, then the patch.
int MP_NN_BuildInputs(int x, int y, int width, int height, float* inputs, const unsigned short* image);

// Reference means of the mean-difference inputs (grey, R, G, B, (R+G)/2,
// (R+B)/2, (G+B)/2), fractions of 65535: computed from image for the set
// bits of averages (others untouched); Set replaces all seven.
void MP_NN_CalcReferenceMeans(const unsigned short* image, int width, int height, int averages);
void MP_NN_SetReferenceMeans(const float means[7]);
float MP_NN_GetReferenceMean(int i);

// ---- Feature images ------------------------------------------------------------------

// Width (or height) of the downscaled copy of bit 40 + k - 1 (k = 1..4): side >> k, at least 1.
int MP_NN_DownscaledSide(int side, int k);
// Builds exactly the images the current network's convolutionblur selects
// from image (RGB48, width x height, read only). 1 when every selected image
// was built; 0 (every feature image freed, a line on stderr) on a bad image,
// a failed allocation, a missing scratch buffer, a failed filter or an empty
// texture slot (870..877). The noise blend reseeds the global generator
// with 305419896 and leaves it seeded with the network's seed word.
int MP_NN_CreateFeatureImages(const unsigned short* image, int width, int height);

// ---- Forward pass ---------------------------------------------------------------------

// n outputs of a layer of nIn inputs: 1 / (1 + exp(-(w . in + bias) / 2)),
// weights row by row, then the n biases.
void MP_NN_ForwardLayer(const float* w, const float* in, int nIn, float* out, int n);
// Layers s1 -> s2 -> s3 -> s4 -> se; v[0] holds the input, v[1..4] receive
// the layer outputs (v[4] the network's output).
void MP_NN_Forward(const SNetworkDescription& d, const float* const w[4], float* const v[5]);
// The same for MP_NN_BLOCK samples at once, bit for bit: value i of sample p
// at v[k][i * MP_NN_BLOCK + p].
#define MP_NN_BLOCK 16
void MP_NN_ForwardBlock(const SNetworkDescription& d, const float* const w[4], float* const v[5]);

// ---- Description checks and strips ---------------------------------------------------

// MP_SUCCESS when the description fits the input layout and the output
// writers (s1 = sp + sx sy sourcechannel, se >= dx dy destchannel, channels
// 1 or 3, layers of at least one neuron, four matrices); else MP_BADSIZE
// with the reason in why (64 bytes at least) when given.
int MP_NN_CheckDescription(const SNetworkDescription& d, const float* const w[4], char* why, int whyBytes);
// Weights of all four layers.
std::int64_t MP_NN_CountWeights(const SNetworkDescription& d);
// Strips of an RGB run: min(5, max(1, trunc(width height / 1e7 x weights / 2000))).
int MP_NN_CalcStrips(int width, int height, std::int64_t weights);
// End row of band j (1..bands) of strip (0..strips-1) over height rows,
// at most height.
int MP_NN_StripBandEnd(int j, int bands, int strip, int strips, int height);

// ---- Output writers -------------------------------------------------------------------
// o holds the network's output for the sample (x, y); cells are written only
// inside rows [y0, y1) and the image. Blend factor f = strength x
// curve[(sR + sG + sB) / 3] of the source pixel at the target, value
// clamp(o, 0, 1) 65535 f + s (1 - f) per channel.

struct SNNWriteTarget
{
    const unsigned short* src;
    unsigned short* dst;
    int width, height;
    int y0, y1;
    int destchannel;
    float strength;
    const float* curve;  // 65536 blend factors
};
// Assigns trunc(value).
void MP_NN_WriteOutput1x1(const float* o, int x, int y, const SNNWriteTarget& t);
// Adds trunc(value / covering patches) to each cell of the 2 x 2 (cells -1..0)
// or 3 x 3 (cells -1..1) patch.
void MP_NN_AccumulateOutput2x2(const float* o, int x, int y, const SNNWriteTarget& t);
void MP_NN_AccumulateOutput3x3(const float* o, int x, int y, const SNNWriteTarget& t);

// ---- Drivers --------------------------------------------------------------------------
// MP_NN_ApplyNetworkRGB and MP_NN_ApplyCurrentNetwork: engine/runtime/mp_init_neighbours.h.
// MP_NN_ApplyNetworkRGB returns MP_SUCCESS; MP_ZEROPOINTER or MP_BADSIZE for
// a bad image or a refused description; MP_OUTOFMEMORY when the feature
// images or the band vectors cannot be had (dst untouched in all of these);
// MP_CALCABORTED when the abort flag stopped bands (dst then partly written).

// Band tasks of the drivers (rows from the job block's band record).
void MP_NN_ApplyNetworkRGBBand(TaskFuncParams t);
void MP_NN_ApplyNetworkGrey16Band(TaskFuncParams t);

// The calling thread's curve table of 65536 entries (zero until filled),
// which operators fill just before they use it; MP_NN_ApplyNetworkGrey16
// hands the caller's table to its bands.
struct MP_SharedCurveTable
{
    // Null only when the table cannot be allocated.
    std::int32_t* data();
    std::int32_t& operator[](int i) { return data()[i]; }
    ~MP_SharedCurveTable();
    std::int32_t* m_table = nullptr;
};
extern thread_local MP_SharedCurveTable g_SharedCurveTable;

// Runs a network over src (RGB48) into dst (grey-16, width x height):
// destchannel 1 maps o[0], destchannel 3 (o[0] + o[1] + o[2]) / 3 through
// the calling thread's g_SharedCurveTable (low 16 bits of the entry).
// strength has no effect. dst is zeroed first when dx or dy exceeds 1.
// Strips and bands per strip are the caller's (strips <= 0: nothing runs,
// no progress). Results as MP_NN_ApplyNetworkRGB.
int MP_NN_ApplyNetworkGrey16(const unsigned short* src, unsigned short* dst, int width, int height, float strength,
                             const float* w1, const float* w2, const float* w3, const float* w4, int sx, int sy,
                             int sourcechannel, int dx, int dy, int destchannel, int s1, int s2, int s3, int s4,
                             int se, int position, int fourier, int gridsize, int averages, int extended,
                             std::uint64_t convolutionblur, int convolutionblurchannel, int progressStep,
                             float progressOffset, float progressSpan, int bandsPerStrip, int strips);

// Test hook: false makes the grey-16 bands use the general loop for every network.
void MP_NN_SetGrey16FastLoops(bool on);
