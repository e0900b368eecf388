/*
 * Builds the input vector of one pixel, evaluates the four sigmoid layers and blends the outputs
 * into the destination. MP_NN_BuildInputs chains the block functions: each writes from the index
 * it is given and returns the next free one, so their order fixes which weight meets which value.
 * They read the current description, the reference means and the feature images, all of which must
 * be ready before sampling starts. MP_NN_CheckDescription ties the vector length to the first
 * matrix, and the strip functions divide the rows among bands. The curve table at the end is kept
 * per thread.
 */
#include "engine/nn/mp_nn_features.h"
#include "engine/nn/mp_nn_infer.h"

#include "engine/imaging/mp_samplers.h"
#include "engine/runtime/mp_vector_loop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Indexed like the bits of averages. Shared by all threads without a lock, so the means must be
// set before bands read them and left alone while they run.
float g_means[7] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};

inline int ClampI(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// Scales a 16-bit value to 0..1.
constexpr float kU = MP_INV65535;

}  // namespace

// ---- Input vector ------------------------------------------------------------------------

int MP_NN_AddPositionInputs(int index, float* inputs, int x, int y, int width, int height)
{
    const float fx = float(x) / float(width);
    const float fy = float(y) / float(height);
    const float ex = fx - 0.5f, ey = fy - 0.5f;
    inputs[index] = fx;
    inputs[index + 1] = fy;
    // Squared distance from the image centre, scaled so that it is 0 in the middle and 1 at the
    // top left corner: 2 * (0.25 + 0.25).
    inputs[index + 2] = 2.0f * (ey * ey + ex * ex);
    return index + 3;
}

// Appends 4 F (F + 1) values, where F is the fourier setting: each horizontal frequency gives 4
// plain terms and 4 products per vertical frequency, so F = 2 makes 24.
int MP_NN_AddFourierInputs(int index, float* inputs, int x, int y, int width, int height)
{
    const int F = g_NNNetwork.d.fourier;
    if (F <= 0)
        return index;
    const float pi = 3.1415927f;
    // Maps the column to an angle that starts at -pi on the left edge and is 0 at half the width.
    const float ax = (2.0f * (float(x) / float(width)) - 1.0f) * pi;
    const float ay = (2.0f * (float(y) / float(height)) - 1.0f) * pi;
    for (int l = 1; l <= F; ++l) {
        const float sx = std::sin(float(l) * ax), cx = std::cos(float(l) * ax);
        inputs[index++] = sx;
        inputs[index++] = cx;
        inputs[index++] = std::sin(float(l) * ay);
        inputs[index++] = std::cos(float(l) * ay);
        for (int m = 1; m <= F; ++m) {
            const float sy = std::sin(float(m) * ay), cy = std::cos(float(m) * ay);
            inputs[index++] = sy * sx;
            inputs[index++] = cy * sx;
            inputs[index++] = sy * cx;
            inputs[index++] = cy * cx;
        }
    }
    return index;
}

// Appends one value per cell of a G x G grid, row by row: half the squared distance from the
// sample to the cell's centre. With G = 2 the centres lie at 0.25 and 0.75, and the pixel (0, 0)
// gets 0.0625 for the first cell.
int MP_NN_AddGridInputs(int index, float* inputs, int x, int y, int width, int height)
{
    const int G = g_NNNetwork.d.gridsize;
    if (G <= 0)
        return index;
    const float fx = float(x) / float(width);
    const float fy = float(y) / float(height);
    for (int j = 0; j < G; ++j) {
        const float ey = fy - (float(j) + 0.5f) / float(G);
        for (int k = 0; k < G; ++k) {
            const float ex = fx - (float(k) + 0.5f) / float(G);
            inputs[index++] = (ex * ex + ey * ey) * 0.5f;
        }
    }
    return index;
}

int MP_NN_AddAverageInputs(int x, int y, int width, int index, float* inputs, const unsigned short* image)
{
    const int a = g_NNNetwork.d.averages;
    if ((a & 0x7F) == 0)
        return index;
    const unsigned short* p = image + (size_t(y) * size_t(width) + size_t(x)) * 3;
    const int c0 = p[0], c1 = p[1], c2 = p[2];
    // Entry b must describe the same quantity as g_means[b] and bit b of averages; reordering one
    // of them means reordering all three.
    const float q[7] = {float(c0 + c1 + c2) / 3.0f * kU,
                        float(c0) * kU,
                        float(c1) * kU,
                        float(c2) * kU,
                        float(c0 + c1) * 0.5f * kU,
                        float(c0 + c2) * 0.5f * kU,
                        float(c1 + c2) * 0.5f * kU};
    for (int b = 0; b < 7; ++b)
        if ((a >> b) & 1)
            inputs[index++] = (q[b] - g_means[b]) * 0.5f + 0.5f;
    return index;
}

int MP_NN_AddMeanDifferenceInputs(int x, int y, int width, int index, float* inputs, const unsigned short* image)
{
    return MP_NN_AddAverageInputs(x, y, width, index, inputs, image);
}

// Image slots are packed while the bits have gaps: bits 0..8 use slots 0..8, bits 12..15 the pairs
// 9..16, bits 20..23 slots 17..20, bits 32..35 slots 21..24 and bits 40..43 slots 25..28. Each
// selected image must already have been built, since its pointer is used directly.
int MP_NN_AddFeatureImageInputs(int x, int y, int width, int height, int index, float* inputs)
{
    const std::uint64_t bits = g_NNNetwork.d.convolutionblur;
    if (bits == 0)
        return index;
    const size_t pix = size_t(y) * size_t(width) + size_t(x);
    const bool grey = g_NNNetwork.d.convolutionblurchannel == 1;
    for (int b = 0; b <= 8; ++b) {
        if (!((bits >> b) & 1u))
            continue;
        const unsigned short* p = MP_NN_GetFeatureImage(b) + pix * 3;
        if (grey) {
            inputs[index++] = float(int(p[0]) + int(p[1]) + int(p[2])) / 3.0f * kU;
        } else {
            inputs[index++] = float(p[0]) * kU;
            inputs[index++] = float(p[1]) * kU;
            inputs[index++] = float(p[2]) * kU;
        }
    }
    for (int k = 0; k < 4; ++k) {
        if (!((bits >> (12 + k)) & 1u))
            continue;
        // These images hold one value per pixel, so the index is pix, not pix * 3. Bit 13 reads
        // slots 11 and 12.
        inputs[index++] = float(MP_NN_GetFeatureImage(9 + 2 * k)[pix]) * kU;
        inputs[index++] = float(MP_NN_GetFeatureImage(10 + 2 * k)[pix]) * kU;
    }
    for (int k = 0; k < 4; ++k) {
        if (!((bits >> (20 + k)) & 1u))
            continue;
        const unsigned short* p = MP_NN_GetFeatureImage(17 + k) + pix * 3;
        // Only channels 0 and 2 are taken, the two that MP_NN_CreateGradientImage writes.
        inputs[index++] = float(p[0]) * kU;
        inputs[index++] = float(p[2]) * kU;
    }
    for (int k = 0; k < 4; ++k) {
        if (!((bits >> (32 + k)) & 1u))
            continue;
        const unsigned short* p = MP_NN_GetFeatureImage(21 + k) + pix * 3;
        inputs[index++] = float(p[0]) * kU;
        inputs[index++] = float(p[1]) * kU;
        inputs[index++] = float(p[2]) * kU;
    }
    for (int k = 1; k <= 4; ++k) {
        if (!((bits >> (39 + k)) & 1u))
            continue;
        const int w = MP_NN_DownscaledSide(width, k), h = MP_NN_DownscaledSide(height, k);
        // The position is carried over as a fraction of the side, because the smaller side may
        // have been rounded down. For x = 100, width 400 and k = 2 the small width is 100 and X is
        // 25.
        const float X = float(x) / float(width) * float(w);
        const float Y = float(y) / float(height) * float(h);
        const unsigned short* img = MP_NN_GetFeatureImage(24 + k);
        // Four diagonal samples, one pixel of the small image away from the position in each
        // direction, give 12 values per selected bit.
        const float ox[4] = {-1.0f, 1.0f, -1.0f, 1.0f}, oy[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
        for (int s = 0; s < 4; ++s) {
            MP_BilinearRGB16ClampFloat3(X + ox[s], Y + oy[s], w, h, img, inputs + index, inputs + index + 1,
                                        inputs + index + 2);
            index += 3;
        }
    }
    return index;
}

int MP_NN_AddPatchInputs(int x, int y, int width, int height, int index, float* inputs, const unsigned short* image)
{
    const SNetworkDescription& d = g_NNNetwork.d;
    const int ch = d.sourcechannel;
    if (ch != 1 && ch != 3)
        return index;
    // The upper bounds are exclusive. A side of 2 covers offsets -1..0, a side of 3 covers -1..1
    // and a side of 1 only 0.
    const int r0 = -(d.sy / 2), r1 = d.sy / 2 + (d.sy & 1);
    const int k0 = -(d.sx / 2), k1 = d.sx / 2 + (d.sx & 1);
    for (int r = r0; r < r1; ++r) {
        // Offsets beyond the border repeat the edge row or column, so the patch has the same
        // number of values everywhere.
        const unsigned short* row = image + size_t(ClampI(y + r, 0, height - 1)) * size_t(width) * 3;
        for (int c = k0; c < k1; ++c) {
            const unsigned short* p = row + size_t(ClampI(x + c, 0, width - 1)) * 3;
            if (ch == 1) {
                inputs[index++] = float(int(p[0]) + int(p[1]) + int(p[2])) * 0.333333f * kU;
            } else {
                inputs[index++] = float(p[0]) * kU;
                inputs[index++] = float(p[1]) * kU;
                inputs[index++] = float(p[2]) * kU;
            }
        }
    }
    return index;
}

int MP_NN_BuildInputs(int x, int y, int width, int height, float* inputs, const unsigned short* image)
{
    const SNetworkDescription& d = g_NNNetwork.d;
    int i = 0;
    if (d.position > 0)
        i = MP_NN_AddPositionInputs(i, inputs, x, y, width, height);
    if (d.fourier > 0)
        i = MP_NN_AddFourierInputs(i, inputs, x, y, width, height);
    if (d.gridsize > 0)
        i = MP_NN_AddGridInputs(i, inputs, x, y, width, height);
    if (d.averages != 0)
        i = MP_NN_AddMeanDifferenceInputs(x, y, width, i, inputs, image);
    if (d.convolutionblur != 0)
        i = MP_NN_AddFeatureImageInputs(x, y, width, height, i, inputs);
    // The patch comes last, so each active switch moves its start: position alone places it at
    // index 3.
    return MP_NN_AddPatchInputs(x, y, width, height, i, inputs, image);
}

// ---- Reference means ------------------------------------------------------------------------

void MP_NN_CalcReferenceMeans(const unsigned short* image, int width, int height, int averages)
{
    if (averages & 1)
        g_means[0] = MP_NN_CalcMeanLuminance(image, width, height);
    // The means are refreshed by group: averages = 2 recomputes all three channel means but leaves
    // entry 0 and entries 4..6 as they were.
    if (averages & 0xE)
        MP_NN_CalcChannelMeans(image, width, height, &g_means[1], &g_means[2], &g_means[3]);
    if (averages & 0x70)
        MP_NN_CalcPairMeans(image, width, height, &g_means[4], &g_means[5], &g_means[6]);
}

void MP_NN_SetReferenceMeans(const float means[7])
{
    for (int i = 0; i < 7; ++i)
        g_means[i] = means[i];
}

float MP_NN_GetReferenceMean(int i)
{
    return i >= 0 && i < 7 ? g_means[i] : 0.0f;
}

int MP_NN_DownscaledSide(int side, int k)
{
    // The lower limit keeps tiny images usable: 5 >> 3 would be 0 and becomes 1.
    return std::max(1, side >> k);
}

// ---- Forward pass ----------------------------------------------------------------------------

void MP_NN_ForwardLayer(const float* w, const float* in, int nIn, float* out, int n)
{
    // out must not overlap in, because later neurons still read the inputs after the first results
    // are stored.
    const float* bias = w + size_t(n) * size_t(nIn);
    for (int j = 0; j < n; ++j) {
        const float* wj = w + size_t(j) * size_t(nIn);
        // Inputs in order, then the bias: the order of every forward pass here.
        float acc = 0.0f;
        for (int i = 0; i < nIn; ++i)
            acc += wj[i] * in[i];
        const float z = acc + bias[j];
        // The halved exponent flattens the curve: z = 0 gives 0.5 and z = 2 about 0.73.
        out[j] = 1.0f / (1.0f + std::exp(-0.5f * z));
    }
}

void MP_NN_Forward(const SNetworkDescription& d, const float* const w[4], float* const v[5])
{
    MP_NN_ForwardLayer(w[0], v[0], d.s1, v[1], d.s2);
    MP_NN_ForwardLayer(w[1], v[1], d.s2, v[2], d.s3);
    MP_NN_ForwardLayer(w[2], v[2], d.s3, v[3], d.s4);
    MP_NN_ForwardLayer(w[3], v[3], d.s4, v[4], d.se);
}

namespace {

// Sums of one layer for MP_NN_BLOCK samples side by side (lane = sample), in
// the order of MP_NN_ForwardLayer.
MP_VECTOR_LOOP void LayerSumsBlock(const float* w, const float* in, int nIn, float* z, int n)
{
    // The full 16 lanes are computed even when a block holds fewer samples, so the buffers must
    // have room for all of them.
    constexpr int B = MP_NN_BLOCK;
    const float* bias = w + size_t(n) * size_t(nIn);
    for (int j = 0; j < n; ++j) {
        const float* wj = w + size_t(j) * size_t(nIn);
        float acc[B];
        for (int p = 0; p < B; ++p)
            acc[p] = 0.0f;
        // The loops run over inputs outside and samples inside, yet each lane still adds its
        // products in input order, which keeps the rounding equal to that of the single-sample
        // pass.
        for (int i = 0; i < nIn; ++i) {
            const float a = wj[i];
            // Start of input i for all lanes: input 2 of sample 5 lies at 2 * 16 + 5 = 37.
            const float* x = in + size_t(i) * B;
            for (int p = 0; p < B; ++p)
                acc[p] += a * x[p];
        }
        float* zj = z + size_t(j) * B;
        for (int p = 0; p < B; ++p)
            zj[p] = acc[p] + bias[j];
    }
}

// Works in place on the raw sums. The expression must stay the same as in MP_NN_ForwardLayer for
// both passes to agree.
void ActivateBlock(float* z, int count)
{
    for (int i = 0; i < count; ++i)
        z[i] = 1.0f / (1.0f + std::exp(-0.5f * z[i]));
}

}  // namespace

void MP_NN_ForwardBlock(const SNetworkDescription& d, const float* const w[4], float* const v[5])
{
    const int sizes[5] = {d.s1, d.s2, d.s3, d.s4, d.se};
    for (int k = 0; k < 4; ++k) {
        // v[k + 1] holds plain sums until ActivateBlock has run; only then may the next layer read
        // it as input.
        LayerSumsBlock(w[k], v[k], sizes[k], v[k + 1], sizes[k + 1]);
        ActivateBlock(v[k + 1], sizes[k + 1] * MP_NN_BLOCK);
    }
}

// ---- Description checks and strips ---------------------------------------------------------

int MP_NN_CheckDescription(const SNetworkDescription& d, const float* const w[4], char* why, int whyBytes)
{
    char local[160];
    // Without a caller's buffer the text goes to a local one, so the refusals below can write
    // unconditionally.
    if (!why || whyBytes < 1) {
        why = local;
        whyBytes = int(sizeof(local));
    }
    // Leaves an empty text on success.
    why[0] = 0;
    const auto refuse = [&](const char* text) {
        std::snprintf(why, size_t(whyBytes), "%s", text);
        return MP_BADSIZE;
    };
    if (!w[0] || !w[1] || !w[2] || !w[3])
        return refuse("a weight matrix is missing");
    if (d.sourcechannel != 1 && d.sourcechannel != 3)
        return refuse("source channels must be 1 or 3");
    if (d.destchannel != 1 && d.destchannel != 3)
        return refuse("destination channels must be 1 or 3");
    if (d.convolutionblurchannel != 1 && d.convolutionblurchannel != 3)
        return refuse("feature channels must be 1 or 3");
    // With these limits a patch has at most 1024 * 1024 * 3 = 3145728 values.
    constexpr int kMaxPatch = 1024, kMaxLayer = 1 << 22;
    if (d.sx < 1 || d.sy < 1 || d.dx < 1 || d.dy < 1 || d.sx > kMaxPatch || d.sy > kMaxPatch ||
        d.dx > kMaxPatch || d.dy > kMaxPatch)
        return refuse("patch sides must be 1 to 1024");
    const int sizes[5] = {d.s1, d.s2, d.s3, d.s4, d.se};
    for (int s : sizes)
        if (s < 1 || s > kMaxLayer)
            return refuse("layer sizes must be 1 to 4194304");
    const std::int64_t sp =
        MP_NN_CalcFeatureCount(d.position, d.fourier, d.gridsize, d.averages, d.convolutionblur,
                               d.convolutionblurchannel);
    const std::int64_t inputs = sp + std::int64_t(d.sx) * d.sy * d.sourcechannel;
    // The count must match exactly, because s1 is the row length of the first matrix. A 2 x 2 RGB
    // patch with the position switch needs 12 + 3 = 15.
    if (inputs != d.s1) {
        std::snprintf(why, size_t(whyBytes), "%d inputs given, the switches and patch make %lld", d.s1,
                      static_cast<long long>(inputs));
        return MP_BADSIZE;
    }
    const std::int64_t outputs = std::int64_t(d.dx) * d.dy * d.destchannel;
    // Surplus outputs are accepted, but too few would let the writers read behind the output
    // vector.
    if (d.se < outputs) {
        std::snprintf(why, size_t(whyBytes), "%d outputs given, the destination patch needs %lld", d.se,
                      static_cast<long long>(outputs));
        return MP_BADSIZE;
    }
    return MP_SUCCESS;
}

std::int64_t MP_NN_CountWeights(const SNetworkDescription& d)
{
    // The + 1 counts each neuron's bias. Sizes 12, 3, 3, 3, 3 give 13 * 3 + 3 * (4 * 3) = 75. The
    // sum is 64-bit because two of the largest permitted layers exceed 32 bits.
    return (std::int64_t(d.s1) + 1) * d.s2 + (std::int64_t(d.s2) + 1) * d.s3 + (std::int64_t(d.s3) + 1) * d.s4 +
           (std::int64_t(d.s4) + 1) * d.se;
}

int MP_NN_CalcStrips(int width, int height, std::int64_t weights)
{
    // 5000 x 4000 pixels with 3000 weights give 2 * 1.5 = 3 strips. The limits are applied before
    // the integer conversion, so a huge product stays convertible.
    const float v = float(std::int64_t(width) * height) / 10000000.0f * float(weights) / 2000.0f;
    const float s = std::min(5.0f, std::max(1.0f, std::trunc(v)));
    return int(s);
}

int MP_NN_StripBandEnd(int j, int bands, int strip, int strips, int height)
{
    // The final band ends at height by definition, so rounding cannot leave the last rows out.
    if (strip >= strips - 1 && j >= bands)
        return height;
    // Rows inside the strip plus the strip's start: band 2 of 4 in strip 1 of 2 over 100 rows ends
    // at 25 + 50 = 75.
    const float e = float(j) * float(height) / (float(bands) * float(strips)) +
                    float(strip) / float(strips) * float(height);
    const float t = std::trunc(e);
    // Written as a negation so that a NaN, such as from 0 / 0, also yields height.
    if (!(t < float(height)))
        return height;
    return std::max(0, int(t));
}

// ---- Output writers ---------------------------------------------------------------------------

namespace {

inline float BlendFactor(const SNNWriteTarget& t, size_t pix)
{
    const unsigned short* s = t.src + pix * 3;
    // The integer average of three 16-bit values is at most 65535, which keeps the index inside
    // the curve.
    return t.strength * t.curve[(int(s[0]) + int(s[1]) + int(s[2])) / 3];
}

inline float Blend(float o, float f, unsigned short s)
{
    const float c = o < 0.0f ? 0.0f : (o > 1.0f ? 1.0f : o);
    // f = 1 takes the network's value and f = 0 keeps the source: o = 0.5, f = 0.25 and s = 1000
    // give 8191.875 + 750 = 8941.875.
    const float v = c * 65535.0f * f + float(s) * (1.0f - f);
    // A strength outside 0..1 must not wrap the 16-bit store.
    return v < 0.0f ? 0.0f : (v > 65535.0f ? 65535.0f : v);
}

// Adds the shares of an n x n patch (cells lo..lo + n - 1) divided by the
// covering-patch count of each cell.
template <int N>
inline void Accumulate(const float* o, int x, int y, const SNNWriteTarget& t)
{
    constexpr int lo = -1;
    const int ch = t.destchannel;
    for (int cy = 0; cy < N; ++cy) {
        const int ty = y + lo + cy;
        // Shares that land in another band's rows are dropped here, so that band must evaluate the
        // same sample to add them. This keeps two bands from updating one pixel.
        if (ty < t.y0 || ty >= t.y1)
            continue;
        for (int cx = 0; cx < N; ++cx) {
            const int tx = x + lo + cx;
            if (tx < 0 || tx >= t.width)
                continue;
            float m;
            if (N == 2) {
                // Cell offsets run from -1 to 0, so a pixel is covered by its own sample and those
                // to the right and below. The last column or row lacks one neighbour (2 patches),
                // the last corner has only its own.
                const bool lastCol = tx == t.width - 1, lastRow = ty == t.height - 1;
                m = lastCol && lastRow ? 1.0f : (lastCol || lastRow ? 2.0f : 4.0f);
            } else {
                // Nine patches cover an inner pixel; each border divides by 1.5, giving 6 at an
                // edge and 4 in a corner.
                m = 9.0f;
                if (tx == 0 || tx == t.width - 1)
                    m /= 1.5f;
                if (ty == 0 || ty == t.height - 1)
                    m /= 1.5f;
            }
            const size_t pix = size_t(ty) * size_t(t.width) + size_t(tx);
            const float f = BlendFactor(t, pix);
            const float* oc = o + (cy * N + cx) * ch;
            const unsigned short* s = t.src + pix * 3;
            unsigned short* d = t.dst + pix * 3;
            for (int c = 0; c < 3; ++c) {
                const float v = Blend(oc[ch == 3 ? c : 0], f, s[c]);
                // Adds to what is there, so dst must be zero before the first sample. Each share
                // is truncated separately: 100 split over nine patches adds 11 nine times and ends
                // at 99.
                d[c] = (unsigned short)(d[c] + (unsigned short)(int)(v / m));
            }
        }
    }
}

}  // namespace

void MP_NN_WriteOutput1x1(const float* o, int x, int y, const SNNWriteTarget& t)
{
    // Samples outside the band's rows or the image's columns are ignored.
    if (y < t.y0 || y >= t.y1 || x < 0 || x >= t.width)
        return;
    const size_t pix = size_t(y) * size_t(t.width) + size_t(x);
    const float f = BlendFactor(t, pix);
    const unsigned short* s = t.src + pix * 3;
    unsigned short* d = t.dst + pix * 3;
    // A single-channel network drives all three channels with output 0, each blended with its own
    // source value.
    for (int c = 0; c < 3; ++c)
        d[c] = (unsigned short)(int)Blend(o[t.destchannel == 3 ? c : 0], f, s[c]);
}

void MP_NN_AccumulateOutput2x2(const float* o, int x, int y, const SNNWriteTarget& t)
{
    Accumulate<2>(o, x, y, t);
}

void MP_NN_AccumulateOutput3x3(const float* o, int x, int y, const SNNWriteTarget& t)
{
    Accumulate<3>(o, x, y, t);
}

// ---- Shared curve table ------------------------------------------------------------------------

thread_local MP_SharedCurveTable g_SharedCurveTable;

// Allocates on first use, 256 KiB for each thread that asks. After a failed allocation the pointer
// stays null and the next call tries again.
std::int32_t* MP_SharedCurveTable::data()
{
    if (!m_table)
        m_table = static_cast<std::int32_t*>(std::calloc(65536, sizeof(std::int32_t)));
    return m_table;
}

MP_SharedCurveTable::~MP_SharedCurveTable()
{
    // Runs when the owning thread ends, so a pointer handed to bands is valid only while that
    // thread lives. A table that was never allocated is null, which free accepts.
    std::free(m_table);
}
