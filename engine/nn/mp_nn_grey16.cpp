/*
 * Runs a network over an RGB48 image and writes one 16-bit value per pixel.
 * MP_NN_ApplyNetworkGrey16 checks the arguments, installs the description, fills the shared run
 * job under the operator lock and starts the row bands. A band first asks FixedShape whether one
 * of two loops with compile-time sizes fits; otherwise it evaluates blocks of samples through the
 * general path. Both paths end in MapOutput, which turns the outputs into an index of the caller's
 * curve table.
 */
#include "engine/nn/mp_nn_features.h"
#include "engine/nn/mp_nn_run.h"

#include "engine/operators/mp_operator_tables.h"

#include <atomic>
#include <cmath>
#include <cstdio>

namespace {

// Copied into the job once per run, so a change during a run cannot make its bands take different
// loops.
std::atomic<bool> g_fastLoops{true};

// Clamping before the integer conversion keeps the index of finite outputs inside the table's
// 65536 entries.
inline unsigned short MapOutput(const float* o, int destchannel, const std::int32_t* table)
{
    int index;
    if (destchannel == 1) {
        const float c = o[0] < 0.0f ? 0.0f : (o[0] > 1.0f ? 1.0f : o[0]);
        index = int(c * 65535.0f);
    } else {
        const float s = o[0] + o[1] + o[2];
        const float c = s < 0.0f ? 0.0f : (s > 3.0f ? 3.0f : s);
        // Three outputs of 1 give index 65534, since 3 * 0.33333 * 65535 is about 65534.3 and the
        // conversion truncates; three outputs of 0.5 give 32767.
        index = int(c * 0.33333f * 65535.0f);
    }
    return (unsigned short)(table[index] & 0xFFFF);
}

// MP_NN_ForwardLayer with the sizes written out (the same order of operations).
template <int NIN, int N>
inline void LayerFixed(const float* w, const float* in, float* out)
{
    // The biases lie directly behind the weights: with 12 inputs and 3 neurons, weights fill 0..35
    // and biases 36..38.
    const float* bias = w + N * NIN;
    for (int j = 0; j < N; ++j) {
        const float* wj = w + j * NIN;
        float acc = 0.0f;
        for (int i = 0; i < NIN; ++i)
            acc += wj[i] * in[i];
        const float z = acc + bias[j];
        out[j] = 1.0f / (1.0f + std::exp(-0.5f * z));
    }
}

// 2 x 2 RGB patch (rows -1, 0; columns -1, 0) after `extra` leading inputs,
// three hidden layers of 3 and 3 outputs, output 1 x 1.
template <int EXTRA>
void FixedRows(const SNNRunJob& j, int y0, int y1)
{
    constexpr int NIN = EXTRA + 12;
    const int W = j.width, H = j.height;
    const float* w0 = j.w[0];
    const float* w1 = j.w[1];
    const float* w2 = j.w[2];
    const float* w3 = j.w[3];
    const unsigned short* feature = nullptr;
    // The lowest selected image supplies the single extra input. Without an extra input the
    // pointer stays null and is not read.
    if (EXTRA == 1)
        for (int b = 0; b <= 8 && !feature; ++b)
            if ((g_NNNetwork.d.convolutionblur >> b) & 1u)
                feature = MP_NN_GetFeatureImage(b);
    float in[NIN], h1[3], h2[3], h3[3], o[3];
    for (int y = y0; y < y1; ++y) {
        // Row 0 serves as its own upper neighbour, as column 0 does on the left, which is the edge
        // clamping of MP_NN_AddPatchInputs.
        const unsigned short* up = j.src + size_t(y > 0 ? y - 1 : 0) * size_t(W) * 3;
        const unsigned short* row = j.src + size_t(y) * size_t(W) * 3;
        unsigned short* out = j.dst + size_t(y) * size_t(W);
        for (int x = 0; x < W; ++x) {
            const size_t xl = size_t(x > 0 ? x - 1 : 0) * 3, xc = size_t(x) * 3;
            if (EXTRA == 1) {
                const unsigned short* p = feature + (size_t(y) * size_t(W) + size_t(x)) * 3;
                in[0] = float(int(p[0]) + int(p[1]) + int(p[2])) / 3.0f * MP_INV65535;
            }
            float* q = in + EXTRA;
            // Upper left, upper, left, centre: the order in which the general path appends the
            // patch, so the same weights apply.
            const unsigned short* cells[4] = {up + xl, up + xc, row + xl, row + xc};
            for (int c = 0; c < 4; ++c) {
                q[3 * c] = float(cells[c][0]) * MP_INV65535;
                q[3 * c + 1] = float(cells[c][1]) * MP_INV65535;
                q[3 * c + 2] = float(cells[c][2]) * MP_INV65535;
            }
            LayerFixed<NIN, 3>(w0, in, h1);
            LayerFixed<3, 3>(w1, h1, h2);
            LayerFixed<3, 3>(w2, h2, h3);
            LayerFixed<3, 3>(w3, h3, o);
            out[x] = MapOutput(o, 3, j.table);
        }
    }
    (void)H;
}

// Which specialised loop fits the current network: 12 or 13 inputs, else 0.
int FixedShape(const SNetworkDescription& d)
{
    // Everything the fixed loop hard-codes must hold here: no other input blocks, a 2 x 2 RGB
    // patch (12 values), a 1 x 1 output and 3 neurons per layer. A mismatch would read the
    // matrices with the wrong row length.
    if (d.position != 0 || d.fourier != 0 || d.gridsize != 0 || d.averages != 0 || d.sourcechannel != 3 ||
        d.destchannel != 3 || d.sx != 2 || d.sy != 2 || d.dx != 1 || d.dy != 1 || d.s2 != 3 || d.s3 != 3 ||
        d.s4 != 3 || d.se != 3)
        return 0;
    if (d.s1 == 12 && d.convolutionblur == 0)
        return 12;
    // One feature input: a single grey bit 0..8.
    if (d.s1 == 13 && d.convolutionblurchannel == 1 && (d.convolutionblur & ~std::uint64_t(0x1FF)) == 0)
        return 13;
    return 0;
}

}  // namespace

void MP_NN_SetGrey16FastLoops(bool on)
{
    g_fastLoops = on;
}

void MP_NN_ApplyNetworkGrey16Band(TaskFuncParams t)
{
    const SNNRunJob& j = *static_cast<const SNNRunJob*>(t.job);
    const SNetworkDescription& d = g_NNNetwork.d;
    // The shape is read from the installed description in each band, so the description must stay
    // in place until the last band has finished.
    const int shape = j.fast ? FixedShape(d) : 0;
    if (shape == 12) {
        FixedRows<0>(j, t.y0, t.y1);
        return;
    }
    if (shape == 13) {
        FixedRows<1>(j, t.y0, t.y1);
        return;
    }
    const SNNBlock blk = MP_NN_BandBlock(j, t.task_index);
    for (int y = t.y0; y < t.y1; ++y) {
        unsigned short* out = j.dst + size_t(y) * size_t(j.width);
        for (int x0 = 0; x0 < j.width; x0 += MP_NN_BLOCK) {
            // The last block of a row may be shorter: width 100 gives six blocks of 16 and one of
            // 4.
            const int n = j.width - x0 < MP_NN_BLOCK ? j.width - x0 : MP_NN_BLOCK;
            MP_NN_RunBlock(j, blk, x0, n, y);
            for (int p = 0; p < n; ++p) {
                // MapOutput reads at most three outputs, so no more are fetched; a network with a
                // single output supplies just that one.
                MP_NN_BlockOutputs(blk, d.se < 3 ? d.se : 3, p);
                out[x0 + p] = MapOutput(blk.out, d.destchannel, j.table);
            }
        }
    }
}

int MP_NN_ApplyNetworkGrey16(const unsigned short* src, unsigned short* dst, int width, int height, float strength,
                             const float* w1, const float* w2, const float* w3, const float* w4, int sx, int sy,
                             int sourcechannel, int dx, int dy, int destchannel, int s1, int s2, int s3, int s4,
                             int se, int position, int fourier, int gridsize, int averages, int extended,
                             std::uint64_t convolutionblur, int convolutionblurchannel, int progressStep,
                             float progressOffset, float progressSpan, int bandsPerStrip, int strips)
{
    (void)strength;
    if (!src || !dst)
        return MP_ZEROPOINTER;
    // The product is formed in 64 bits, so large sides cannot overflow before the comparison.
    if (width < 1 || height < 1 || std::int64_t(width) * height > MP_MAX_PIXELS || bandsPerStrip > 4096)
        return MP_BADSIZE;
    const SNetworkDescription d{sx,      sy,       sourcechannel, dx,       dy,              destchannel,
                                s1,      s2,       s3,            s4,       se,              position,
                                fourier, gridsize, averages,      extended, convolutionblur, convolutionblurchannel};
    const float* const w[4] = {w1, w2, w3, w4};
    char why[160];
    if (MP_NN_CheckDescription(d, w, why, int(sizeof(why))) != MP_SUCCESS) {
        std::fprintf(stderr, "MP_NN_ApplyNetworkGrey16: network refused: %s\n", why);
        return MP_BADSIZE;
    }
    // Fetched on the calling thread because the table is thread-local: a pool thread asking for it
    // would get its own table, not the one the operator filled.
    const std::int32_t* table = g_SharedCurveTable.data();
    if (!table)
        return MP_OUTOFMEMORY;
    MP_OperatorLock lock;
    // Declared after the lock and therefore destroyed before it, so the previous description is
    // back in place before another operator can enter.
    CNNDescriptionScope scope(d);
    SNNRunJob& j = g_NNRunJob;
    // Clears whatever an earlier run left in the shared job before the fields of this run are set.
    j = SNNRunJob{};
    j.src = src;
    j.dst = dst;
    j.width = width;
    j.height = height;
    j.strength = 1.0f;
    for (int k = 0; k < 4; ++k)
        j.w[k] = w[k];
    j.table = table;
    j.fast = g_fastLoops.load();
    // Bytes of dst to clear, two per pixel: 100 x 50 gives 10000. A 1 x 1 destination patch asks
    // for none, as each pixel is assigned outright.
    const std::uint64_t zero = (dx > 1 || dy > 1) ? std::uint64_t(width) * std::uint64_t(height) * 2 : 0;
    return MP_NN_RunStrips(MP_NN_ApplyNetworkGrey16Band, zero, bandsPerStrip, strips, progressStep, progressOffset,
                           progressSpan);
}
