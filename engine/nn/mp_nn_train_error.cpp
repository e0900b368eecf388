/*
 * Measures how far the network's outputs lie from the target patches over a grid of positions.
 * MP_NN_EvaluateTrainingError checks the layout, fills the one shared job block, starts a task per
 * stripe, waits, and adds up their partial sums. Each task numbers the same grid, takes the
 * positions of its stripe and mode, has MP_NN_BuildTrainingVariants write inputs and targets, and
 * runs the four layers on them. Samples lie side by side in lanes, value i of lane p at i * lanes
 * + p, from the writers through to the error sum. The job block and scratch are shared, so one
 * evaluation runs at a time under the operator lock.
 */
#include "engine/nn/mp_nn_train.h"

#include "engine/imaging/mp_samplers.h"
#include "engine/nn/mp_nn_features.h"
#include "engine/nn/mp_nn_infer.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_memory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

SNNTrainJob g_NNTrainJob;

namespace {

constexpr float kU = MP_INV65535;

inline int ClampI(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// How variant v of a kind changes the values: channel rotation, gamma and
// whether grey pixels weight the rotated channel double.
struct SVariantRule
{
    // Output channel ch reads source channel (ch + rot) % 3.
    int rot;
    float gamma;
    bool greyWeighted;
};

// Kind 3 joins the other two: variants 0 to 2 rotate, 3 and 4 apply gamma 0.8 and 1.25. The
// unchanged gamma variant is left out there because rotation 0 already covers colour values. An
// unknown kind behaves as plain.
SVariantRule Rule(int kind, int v)
{
    switch (kind) {
    case 1: return {v, 1.0f, true};
    case 2: return {0, v == 0 ? 1.0f : (v == 1 ? 0.8f : 1.25f), false};
    case 3:
        if (v < 3)
            return {v, 1.0f, true};
        return {0, v == 3 ? 0.8f : 1.25f, false};
    default: return {0, 1.0f, false};
    }
}

inline float Gamma(float q, float g)
{
    // The exact comparison works because Rule hands out the literal 1.0f; it spares the pow call
    // for unchanged variants.
    return g == 1.0f ? q : std::pow(q, g);
}

// Writes value i of every variant.
struct SLaneWriter
{
    // With 5 lanes and lane0 0, value 2 of variant 1 lands at base[11]. lane0 + V must not exceed
    // lanes, or a variant would run into the next value.
    float* base;
    int lanes, lane0, V;
    // Index of the next input value; each writer moves it on by the number of values written, so
    // the call order defines the input layout.
    int i = 0;
    // For values that depend on position alone, which neither a rotation nor a gamma changes.
    void All(float v)
    {
        float* p = base + size_t(i) * size_t(lanes) + size_t(lane0);
        for (int k = 0; k < V; ++k)
            p[k] = v;
        ++i;
    }
    // A single value: rotations keep it, gamma variants raise it.
    void Single(float q, const SVariantRule* r)
    {
        float* p = base + size_t(i) * size_t(lanes) + size_t(lane0);
        for (int k = 0; k < V; ++k)
            p[k] = Gamma(q, r[k].gamma);
        ++i;
    }
    // Three channel values; reverse rotates the other way (low-resolution samples).
    void Three(const float c[3], const SVariantRule* r, bool reverse)
    {
        float* p = base + size_t(i) * size_t(lanes) + size_t(lane0);
        for (int k = 0; k < V; ++k) {
            // Turns rotation 1 into 2 and 2 into 1; the outer modulo brings 3 back to 0 for the
            // unrotated variant.
            const int rot = reverse ? (3 - r[k].rot) % 3 : r[k].rot;
            for (int ch = 0; ch < 3; ++ch)
                p[size_t(ch) * size_t(lanes) + size_t(k)] = Gamma(c[(ch + rot) % 3], r[k].gamma);
        }
        i += 3;
    }
};

// The patch of image around (x, y): sw x sh pixels, clamped, grey or RGB.
void WritePatch(SLaneWriter& out, const SVariantRule* r, const unsigned short* image, int x, int y, int width,
                int height, int sw, int sh, int channels)
{
    // The ends are exclusive. A height of 5 covers offsets -2 to 2, a height of 4 covers -2 to 1,
    // so an even patch reaches one pixel further up and left.
    const int r0 = -(sh / 2), r1 = sh / 2 + (sh & 1);
    const int k0 = -(sw / 2), k1 = sw / 2 + (sw & 1);
    for (int dy = r0; dy < r1; ++dy) {
        // Clamping repeats the border pixels, so the patch has its full number of values at the
        // image edge too.
        const unsigned short* row = image + size_t(ClampI(y + dy, 0, height - 1)) * size_t(width) * 3;
        for (int dx = k0; dx < k1; ++dx) {
            const unsigned short* p = row + size_t(ClampI(x + dx, 0, width - 1)) * 3;
            const int c[3] = {p[0], p[1], p[2]};
            if (channels == 3) {
                const float f[3] = {float(c[0]) * kU, float(c[1]) * kU, float(c[2]) * kU};
                out.Three(f, r, false);
                continue;
            }
            float* v = out.base + size_t(out.i) * size_t(out.lanes) + size_t(out.lane0);
            for (int k = 0; k < out.V; ++k) {
                // A plain mean would be the same for every rotation. Counting the rotated channel
                // twice keeps the variants apart: (100, 200, 400) gives 200, 225 and 275 for
                // rotations 0, 1 and 2, before scaling.
                if (r[k].greyWeighted)
                    v[k] = float(c[0] + c[1] + c[2] + c[r[k].rot]) * 0.25f * kU;
                else
                    v[k] = Gamma(float(c[0] + c[1] + c[2]) * 0.333333f * kU, r[k].gamma);
            }
            ++out.i;
        }
    }
}

}  // namespace

// ---- Sampling grid -----------------------------------------------------------------------

namespace {

struct SGrid
{
    // Distances between positions, first position and exclusive ends, in pixels.
    int colstep, rowstep, x0, y0, xEnd, yEnd;
};

// step is the number of divisions per side, not a distance. Width 1000 with step 100 and sx 8
// gives colstep 10, x0 4 and xEnd 988, so x runs from 4 to 984 in 99 columns. A step above the
// width falls back to a distance of 1 pixel.
SGrid Grid(int width, int height, int step)
{
    const SNetworkDescription& d = g_NNNetwork.d;
    step = std::max(step, 1);
    SGrid g;
    g.colstep = std::min(width, std::max(1, width / step));
    g.rowstep = std::min(height, std::max(1, height / step));
    g.x0 = d.sx / 2;
    g.y0 = d.sy / 2;
    g.xEnd = width - g.colstep - 2;
    g.yEnd = height - g.rowstep - 2;
    return g;
}

// Walks with the same conditions as the loops in ErrorTask; the two must stay alike, since stripes
// are cut from this count and matched against the running number there.
int Count(const SGrid& g)
{
    int cols = 0, rows = 0;
    for (int x = g.x0; x < g.xEnd; x += g.colstep)
        ++cols;
    for (int y = g.y0; y < g.yEnd; y += g.rowstep)
        ++rows;
    // The product is formed in 64 bits and capped at the largest int.
    const long long n = (long long)cols * rows;
    return n > 0x7FFFFFFF ? 0x7FFFFFFF : int(n);
}

}  // namespace

int MP_NN_CountTrainingPositions(int width, int height, int step)
{
    return Count(Grid(width, height, step));
}

// The end of one stripe and the start of the next come from the same expression, so neighbours
// meet without gap or overlap. 10 positions in 3 stripes give 0-3, 3-6 and 6-10, ends exclusive.
void MP_NN_StripeRange(int k, int n, int N, int* first, int* end)
{
    *first = int(float(k) * float(N) / float(n));
    *end = int(float(k + 1) * float(N) / float(n));
}

// ---- Sample variants ------------------------------------------------------------------------

int MP_NN_TrainVariantCount(int kind)
{
    static const int kV[4] = {1, 3, 3, 5};
    return kind >= 0 && kind < 4 ? kV[kind] : 1;
}

int MP_NN_TrainKind()
{
    // Permutation is bit 0 and contrast bit 1, which makes the result an index into the task table
    // and the variant counts.
    return (g_NNNetwork.permutation != 0 ? 1 : 0) + (g_NNNetwork.contrast != 0 ? 2 : 0);
}

// The groups are written in a fixed order: position, fourier, grid, averages, feature images,
// source patch. Each weight of the first matrix belongs to one place in that order, so moving a
// group would feed trained weights the wrong inputs. The feature images and reference means must
// already have been made from src.
void MP_NN_BuildTrainingVariants(int kind, int x, int y, int width, int height, const unsigned short* src,
                                 const unsigned short* tgt, float* in, float* dst, int lanes, int lane0)
{
    const SCurrentNetwork& n = g_NNNetwork;
    const SNetworkDescription& d = n.d;
    const int V = std::min(MP_NN_TrainVariantCount(kind), 5);
    SVariantRule r[5];
    for (int v = 0; v < V; ++v)
        r[v] = Rule(kind, v);
    SLaneWriter out{in, lanes, lane0, V};

    // Coordinates within one training image of the mosaic.
    const float tw = float(std::max(1, n.traingridsizew)), th = float(std::max(1, n.traingridsizeh));
    // With 4 images across and width 1000, x 300 gives 1.2, and dropping the whole part leaves 0.2
    // within the second image.
    float fx = float(x) / float(width) * tw, fy = float(y) / float(height) * th;
    fx -= std::floor(fx);
    fy -= std::floor(fy);
    if (d.position > 0) {
        const float ex = fx - 0.5f, ey = fy - 0.5f;
        out.All(fx);
        out.All(fy);
        // Squared distance from the centre, scaled to 0 in the middle and 1 in a corner.
        out.All(2.0f * (ey * ey + ex * ex));
    }
    if (d.fourier > 0) {
        const float pi = 3.1415927f;
        // Maps 0..1 to -pi..pi. Order F yields 4F single waves and 4F * F products, so F 2 makes
        // 24 values.
        const float ax = (2.0f * fx - 1.0f) * pi, ay = (2.0f * fy - 1.0f) * pi;
        for (int l = 1; l <= d.fourier; ++l) {
            const float sx = std::sin(float(l) * ax), cx = std::cos(float(l) * ax);
            out.All(sx);
            out.All(cx);
            out.All(std::sin(float(l) * ay));
            out.All(std::cos(float(l) * ay));
            for (int m = 1; m <= d.fourier; ++m) {
                const float sy = std::sin(float(m) * ay), cy = std::cos(float(m) * ay);
                out.All(sy * sx);
                out.All(cy * sx);
                out.All(sy * cx);
                out.All(cy * cx);
            }
        }
    }
    if (d.gridsize > 0) {
        const int G = d.gridsize;
        for (int j = 0; j < G; ++j) {
            // Distance to the centres of a G x G grid; for G 2 they lie at 0.25 and 0.75. Each
            // centre gives one value, half the squared distance.
            const float ey = fy - (float(j) + 0.5f) / float(G);
            for (int k = 0; k < G; ++k) {
                const float ex = fx - (float(k) + 0.5f) / float(G);
                out.All((ex * ex + ey * ey) * 0.5f);
            }
        }
    }
    const size_t pix = size_t(y) * size_t(width) + size_t(x);
    if (d.averages & 0x7F) {
        const unsigned short* p = src + pix * 3;
        const int c0 = p[0], c1 = p[1], c2 = p[2];
        // In the order of the bits 0 to 6 of averages: the mean of three channels, each channel,
        // then the three pairs.
        const float q[7] = {float(c0 + c1 + c2) / 3.0f * kU,
                            float(c0) * kU,
                            float(c1) * kU,
                            float(c2) * kU,
                            float(c0 + c1) * 0.5f * kU,
                            float(c0 + c2) * 0.5f * kU,
                            float(c1 + c2) * 0.5f * kU};
        for (int b = 0; b < 7; ++b) {
            if (!((d.averages >> b) & 1))
                continue;
            const float mean = MP_NN_GetReferenceMean(b);
            float* o = in + size_t(out.i) * size_t(lanes) + size_t(lane0);
            // Gamma is applied to the value and the mean before they are subtracted, so a pixel
            // equal to the mean gives 0.5 in every variant. Rotations leave this group unchanged.
            for (int v = 0; v < V; ++v)
                o[v] = (Gamma(q[b], r[v].gamma) - Gamma(mean, r[v].gamma)) * 0.5f + 0.5f;
            ++out.i;
        }
    }
    // Each group of bits stands for its own images: bits 0-8 for images 0-8, 12-15 for pairs from
    // 9 to 16, 20-23 for 17-20, 32-35 for 21-24 and 40-43 for 25-28.
    const std::uint64_t bits = d.convolutionblur;
    if (bits != 0) {
        for (int b = 0; b <= 8; ++b) {
            if (!((bits >> b) & 1u))
                continue;
            const unsigned short* p = MP_NN_GetFeatureImage(b) + pix * 3;
            if (d.convolutionblurchannel == 1) {
                out.Single(float(int(p[0]) + int(p[1]) + int(p[2])) / 3.0f * kU, r);
            } else {
                const float c[3] = {float(p[0]) * kU, float(p[1]) * kU, float(p[2]) * kU};
                out.Three(c, r, false);
            }
        }
        for (int k = 0; k < 4; ++k) {
            if (!((bits >> (12 + k)) & 1u))
                continue;
            // These images hold one value per pixel, hence the index pix without the factor 3.
            out.Single(float(MP_NN_GetFeatureImage(9 + 2 * k)[pix]) * kU, r);
            out.Single(float(MP_NN_GetFeatureImage(10 + 2 * k)[pix]) * kU, r);
        }
        for (int k = 0; k < 4; ++k) {
            if (!((bits >> (20 + k)) & 1u))
                continue;
            const unsigned short* p = MP_NN_GetFeatureImage(17 + k) + pix * 3;
            // Channels 0 and 2 are taken and channel 1 is skipped, so an image adds two inputs.
            out.Single(float(p[0]) * kU, r);
            out.Single(float(p[2]) * kU, r);
        }
        for (int k = 0; k < 4; ++k) {
            if (!((bits >> (32 + k)) & 1u))
                continue;
            const unsigned short* p = MP_NN_GetFeatureImage(21 + k) + pix * 3;
            const float c[3] = {float(p[0]) * kU, float(p[1]) * kU, float(p[2]) * kU};
            out.Three(c, r, false);
        }
        for (int k = 1; k <= 4; ++k) {
            if (!((bits >> (39 + k)) & 1u))
                continue;
            const int w = MP_NN_DownscaledSide(width, k), h = MP_NN_DownscaledSide(height, k);
            // The position is carried over to the smaller image: x 400 of 1000 becomes 100 when w
            // is 250.
            const float X = float(x) / float(width) * float(w);
            const float Y = float(y) / float(height) * float(h);
            const unsigned short* img = MP_NN_GetFeatureImage(24 + k);
            // Four samples diagonally around the position, one small-image pixel away on each
            // axis; every level adds 12 inputs.
            const float ox[4] = {-1.0f, 1.0f, -1.0f, 1.0f}, oy[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
            for (int s = 0; s < 4; ++s) {
                float c[3];
                MP_BilinearRGB16ClampFloat3(X + ox[s], Y + oy[s], w, h, img, c, c + 1, c + 2);
                out.Three(c, r, true);
            }
        }
    }
    WritePatch(out, r, src, x, y, width, height, d.sx, d.sy, d.sourcechannel);

    // The target goes through the same rules as the source patch, so a rotated or gamma-changed
    // input is compared with a target changed the same way.
    SLaneWriter target{dst, lanes, lane0, V};
    WritePatch(target, r, tgt, x, y, width, height, d.dx, d.dy, d.destchannel);
}

// ---- Error tasks -------------------------------------------------------------------------------

namespace {

// One layer for a lanes active samples stored side by side (value i of lane
// p at i * L + p), in the order of MP_NN_ForwardLayer.
void LayerLanes(const float* w, const float* in, int nIn, float* out, int n, int L, int a)
{
    // The biases follow the n rows of weights.
    const float* bias = w + size_t(n) * size_t(nIn);
    for (int j = 0; j < n; ++j) {
        const float* wj = w + size_t(j) * size_t(nIn);
        // Sized for the widest case, so a must not exceed 5.
        float acc[5] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        int i = 0;
        // Pairs of inputs: each weight is loaded once for every lane.
        for (; i + 1 < nIn; i += 2) {
            const float a0 = wj[i], a1 = wj[i + 1];
            const float* x0 = in + size_t(i) * size_t(L);
            const float* x1 = x0 + L;
            for (int p = 0; p < a; ++p) {
                // Two separate additions keep the input order in each lane's sum; adding the pair
                // first could round differently.
                acc[p] += a0 * x0[p];
                acc[p] += a1 * x1[p];
            }
        }
        // Picks up the last input when nIn is odd.
        for (; i < nIn; ++i) {
            const float a0 = wj[i];
            const float* x0 = in + size_t(i) * size_t(L);
            for (int p = 0; p < a; ++p)
                acc[p] += a0 * x0[p];
        }
        // Sigmoid with half the usual slope: a sum of 0 gives 0.5 and a sum of 2 about 0.73.
        // Outputs stay within 0..1, the range of the scaled targets.
        float* o = out + size_t(j) * size_t(L);
        for (int p = 0; p < a; ++p)
            o[p] = 1.0f / (1.0f + std::exp(-0.5f * (acc[p] + bias[j])));
    }
}

// KIND fixes the number of variants and lanes at compile time; the steps are otherwise the same
// for the four tasks.
template <int KIND>
void ErrorTask(TaskFuncParams t)
{
    const SNNTrainJob& j = *static_cast<const SNNTrainJob*>(t.job);
    if (!j.scratch)
        return;
    const SNetworkDescription& d = g_NNNetwork.d;
    constexpr int V = KIND == 0 ? 1 : (KIND == 3 ? 5 : 3);
    // The plain task runs five positions side by side, the others the variants of one.
    constexpr int L = KIND == 0 ? 5 : V;
    // A task's region holds L * T floats: inputs s1, targets se, the three hidden layers and
    // outputs se, which add up to T per lane. Regions are spaced by task index, so tasks do not
    // write into each other's values.
    float* in = j.scratch + std::uint64_t(t.task_index) * std::uint64_t(L) * j.T;
    float* dst = in + size_t(d.s1) * L;
    float* h1 = dst + size_t(d.se) * L;
    float* h2 = h1 + size_t(d.s2) * L;
    float* h3 = h2 + size_t(d.s3) * L;
    float* out = h3 + size_t(d.s4) * L;

    const SGrid g = Grid(j.width, j.height, j.step);
    const int N = Count(g);
    int first = 0, end = 0;
    MP_NN_StripeRange(t.task_index, t.task_count, N, &first, &end);

    float S = 0.0f;
    // Runs and sums the first a lanes; the rest may still hold values of an earlier batch and must
    // not count.
    const auto run = [&](int a) {
        LayerLanes(j.w[0], in, d.s1, h1, d.s2, L, a);
        LayerLanes(j.w[1], h1, d.s2, h2, d.s3, L, a);
        LayerLanes(j.w[2], h2, d.s3, h3, d.s4, L, a);
        LayerLanes(j.w[3], h3, d.s4, out, d.se, L, a);
        for (int e = 0; e < d.se; ++e)
            for (int p = 0; p < a; ++p) {
                const float diff = dst[size_t(e) * L + p] - out[size_t(e) * L + p];
                S += diff * diff;
            }
    };

    int fill = 0;
    int m = 0;
    for (int y = g.y0; y < g.yEnd && m < end; y += g.rowstep) {
        for (int x = g.x0; x < g.xEnd; x += g.colstep, ++m) {
            // The number m counts every grid position, whichever stripe it falls in. Its parity
            // splits the grid: even positions train, odd ones are held out, so the two sets share
            // no position.
            if (m < first || m >= end || (m & 1) != j.mode)
                continue;
            if (KIND == 0) {
                MP_NN_BuildTrainingVariants(0, x, y, j.width, j.height, j.src, j.tgt, in, dst, L, fill);
                // Plain positions are collected until the five lanes are full, then run together.
                if (++fill == 5) {
                    run(5);
                    fill = 0;
                }
            } else {
                MP_NN_BuildTrainingVariants(KIND, x, y, j.width, j.height, j.src, j.tgt, in, dst, L, 0);
                run(V);
            }
        }
    }
    // Runs the last incomplete batch of the plain task; the other kinds leave fill at 0.
    if (fill > 0)
        run(fill);
    // Dividing by the count of the whole grid, not of the stripe, lets the caller simply add the
    // partial sums. An empty grid gives 0.
    j.partial[t.task_index] = S / float(std::max(1, V * N)) / float(d.se);
}

}  // namespace

void MP_NN_TrainErrorWorker(TaskFuncParams t)
{
    ErrorTask<0>(t);
}

void MP_NN_TrainErrorPermutedWorker(TaskFuncParams t)
{
    ErrorTask<1>(t);
}

void MP_NN_ErrorTaskContrast(TaskFuncParams t)
{
    ErrorTask<2>(t);
}

void MP_NN_ErrorTaskPermutedContrast(TaskFuncParams t)
{
    ErrorTask<3>(t);
}

// ---- Error evaluation ------------------------------------------------------------------------------

int MP_NN_CheckTrainingLayout(char* why, int whyBytes)
{
    const SCurrentNetwork& n = g_NNNetwork;
    const float* const w[4] = {n.weights[0], n.weights[1], n.weights[2], n.weights[3]};
    char local[160];
    // A caller without a buffer still gets the check; the reason then goes to local storage.
    if (!why || whyBytes < 1) {
        why = local;
        whyBytes = int(sizeof(local));
    }
    const int rc = MP_NN_CheckDescription(n.d, w, why, whyBytes);
    if (rc != MP_SUCCESS)
        return rc;
    // A 2 x 2 patch with 3 channels needs se 12. The target writer fills this many values in a
    // space of se per lane, so a larger patch would spill into the first hidden layer.
    const std::int64_t outputs = std::int64_t(n.d.dx) * n.d.dy * n.d.destchannel;
    if (n.d.se != outputs) {
        std::snprintf(why, size_t(whyBytes), "%d outputs given, the destination patch makes %lld", n.d.se,
                      static_cast<long long>(outputs));
        return MP_BADSIZE;
    }
    return MP_SUCCESS;
}

float MP_NN_EvaluateTrainingError(const unsigned short* src, const unsigned short* tgt, int width, int height,
                                  const float* w1, const float* w2, const float* w3, const float* w4, int step,
                                  int stripes, int mode)
{
    // Kept until the sums are added, since the job block and the scratch serve one evaluation at a
    // time.
    MP_OperatorLock lock;
    const SNetworkDescription& d = g_NNNetwork.d;
    char why[160];
    if (MP_NN_CheckTrainingLayout(why, int(sizeof(why))) != MP_SUCCESS) {
        std::fprintf(stderr, "MP_NN_EvaluateTrainingError: network refused: %s\n", why);
        return 1.0f;
    }
    if (!src || !tgt || !w1 || !w2 || !w3 || !w4 || width < 1 || height < 1) {
        std::fprintf(stderr, "MP_NN_EvaluateTrainingError: no training pair or matrices\n");
        return 1.0f;
    }
    stripes = std::clamp(stripes, 1, 4 * MP_MAX_THREADS);
    // Floats per lane, counting se twice for targets and outputs. The request below reserves five
    // lanes per stripe whatever the kind, which covers the widest task.
    const std::uint64_t T = std::uint64_t(d.s1) + std::uint64_t(d.s2) + std::uint64_t(d.s3) +
                            std::uint64_t(d.s4) + 2u * std::uint64_t(d.se);
    float* scratch = MP_NN_GetBuffer(std::uint64_t(stripes) * 5u * T * sizeof(float));
    if (!scratch)
        return 1.0f;
    auto* partial = static_cast<float*>(MP_Alloc(std::uint64_t(stripes) * sizeof(float)));
    if (!partial)
        return 1.0f;
    std::memset(partial, 0, size_t(stripes) * sizeof(float));

    SNNTrainJob& j = g_NNTrainJob;
    j.width = width;
    j.height = height;
    j.step = std::max(step, 1);
    // Reduced to 0 or 1, as the tasks compare it with the parity of the position number.
    j.mode = mode & 1;
    j.src = src;
    j.tgt = tgt;
    j.partial = partial;
    j.w[0] = w1;
    j.w[1] = w2;
    j.w[2] = w3;
    j.w[3] = w4;
    j.scratch = scratch;
    j.T = T;

    static const TaskFunc kTasks[4] = {MP_NN_TrainErrorWorker, MP_NN_TrainErrorPermutedWorker,
                                       MP_NN_ErrorTaskContrast, MP_NN_ErrorTaskPermutedContrast};
    const TaskFunc task = kTasks[MP_NN_TrainKind()];
    for (int X = 0; X < stripes; ++X) {
        TaskFuncParams t{};
        t.task_index = X;
        t.task_count = stripes;
        t.job = &j;
        MP_MT_RunTask(task, &t);
    }
    // The tasks write into partial and read the job block, so neither the sum nor the free may
    // come earlier.
    MP_MT_WaitForTasks();
    float sum = 0.0f;
    // Adding in stripe order makes the result independent of which task finishes first. A
    // different number of stripes can still round differently.
    for (int X = 0; X < stripes; ++X)
        sum += partial[X];
    MP_Free(partial);
    // The job block outlives this call, so it must not keep a pointer to freed memory.
    j.partial = nullptr;
    return sum;
}
