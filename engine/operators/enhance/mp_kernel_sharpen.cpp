// Shake reduction: kernel sharpen (luminance), the per-channel kernel sharpen,
// the sharpening of the fused focus-stack result and the local kernel
// sharpen. The multi-scale drivers estimate a blur kernel from the image's
// self-similarity under shifts, keep its strongest entries and push every
// pixel away from its kernel-weighted neighbourhood mean.
//
// The drivers share this file's job block and the noise-weight table, so they
// run under the operator lock.

#include "engine/operators/enhance/mp_kernel_sharpen.h"

#include "engine/imaging/mp_utilities.h"
#include "engine/operators/frame/mp_frame.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_init_neighbours.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_mask_services.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Stack and job arrays hold the largest kernel the engine allows.
constexpr int kKernelLimit = 50;
// 101 entries per side. It sizes the row-sum array in the job and the allocated kernel stores, and
// it equals the row stride Idx gets from K = 50, so these have to change together.
constexpr int kKernelSide = 2 * kKernelLimit + 1;

// One entry per 16-bit value. The detail planes index it directly, so an unsigned short index
// needs no range test. The contents belong to the n recorded in s_fNoiseValue.
float s_NoiseTable[65536];
// The n of the last build, whichever driver made it. The fused driver compares its own n with this
// to decide whether the table can be kept; the start value -1 stands for a table not built yet.
float s_fNoiseValue = -1.0f;
int s_iNoiseBuilds = 0;

struct SKernelSharpenJob
{
    int width;
    int height;
    int K;               // half-size of the kernel stores
    int w;               // half-size of the current kernel
    int step;            // sampling step of the estimate
    float strength;      // per-scale strength
    float noise;         // n of the noise-weight table
    float artefact;      // artefact damping A
    float typ;           // estimate mix: 0 plane, 1 detail
    int channel;         // plane channel of the per-channel drivers
    const unsigned short* input;  // pixels the gain multiplies
    unsigned short* output;
    const unsigned short* plane;  // Lp or the channel plane
    const unsigned short* detail; // Dp
    float* fk;           // float kernel, (2K + 1)^2
    int* ik;             // integer kernel
    int* left;           // per kernel row: first and last column with a weight
    int* right;
    // Derived from the integer kernel before each apply pass.
    int rowFirst, rowLast;       // rows with a weight (rowFirst > rowLast: none)
    int colMin, colMax;          // widest column span over those rows
    int rowSum[kKernelSide];     // weight sum of each row
    bool floatRows;              // total weight above 65535: rows added in float
    // Local kernel sharpen
    int radius;
};

// One instance for the drivers and their tasks, refilled by BeginKernelJob at the start of a run.
// This is why the operator lock has to be held before anything here is written.
SKernelSharpenJob s_Job;

inline int Idx(const SKernelSharpenJob& job, int dy, int dx)
{
    // The stride follows K, not the current half-size, so a small kernel sits in the middle of the
    // store. With K = 50 the centre (0, 0) is entry 50 * 101 + 50 = 5100, and dx may be negative
    // from there.
    return (dy + job.K) * (2 * job.K + 1) + dx + job.K;
}

inline float Pow16(float v)
{
    // Four squarings give the 16th power. The result is not negative even for a negative v; for
    // example 0.9 gives about 0.185, so small departures from 1 already count strongly.
    v *= v;
    v *= v;
    v *= v;
    return v * v;
}

// Layer method and opacity of a combo row, read safely.
inline int LayerMethod(const MP_Params* p, int row)
{
    // The value is bounded before the cast because converting an out-of-range float to int is
    // undefined. A negative value or a NaN fails the comparison and yields 0.
    const float m = p->p[row][0];
    return m > 0.0f ? static_cast<int>(m < 1000.0f ? m : 1000.0f) : 0;
}

inline float LayerOpacity(const MP_Params* p, int row)
{
    // Percent to fraction: 50 gives 0.5, values from 100 up give 1, and a negative value or a NaN
    // gives 0.
    const float a = p->p[row][1];
    return a > 0.0f ? (a < 100.0f ? a * 0.01f : 1.0f) : 0.0f;
}

int KernelLimit()
{
    // The setting is held to 1..50, since a larger half-size would index past the fixed kernel
    // stores and a half-size of 0 would divide by zero in ShapeKernel.
    return std::clamp(g_iKernelMaxRadius, 1, kKernelLimit);
}

// ---- Noise-weight table ---------------------------------------------------------------

void KernelSharpenNoiseTableTask(TaskFuncParams t)
{
    // Each entry is a mix of 1 and the square root of the detail value. With n = 0 all entries are
    // 1; with n = 1 index 16384 gives about 0.5, so flat areas are sharpened less than detailed
    // ones.
    const float n = s_Job.noise;
    for (int i = t.y0; i < t.y1; ++i)
        s_NoiseTable[i] = 1.0f - n + std::sqrt(static_cast<float>(i) * MP_INV65535) * n;
}

// Builds the table for n in the given number of index slices and records n.
void BuildNoiseTable(float n, int slices)
{
    // The tasks read n from s_Job, so it is stored before they start. BeginKernelJob clears the
    // whole job, so a driver that uses both has to call that first.
    s_Job.noise = n;
    TaskFuncParams t{};
    t.job = &s_Job;
    MP_MT_RunBands(KernelSharpenNoiseTableTask, &t, 65536, std::max(1, slices));
    s_fNoiseValue = n;
    ++s_iNoiseBuilds;
}

// ---- Kernel estimate and shaping ------------------------------------------------------

// Kernel rows dy in [y0, y1) of the current half-size w.
void KernelSharpenEstimateTask(TaskFuncParams t)
{
    const SKernelSharpenJob& job = *static_cast<const SKernelSharpenJob*>(t.job);
    const int W = job.width, w = job.w, s = job.step;
    // Sample positions start at w + 1 and end at or before height - w - 1, so every shift of up to
    // w stays inside the image. With height 100, w = 5 and step 10: fy = 44, ny = 9, rows 6 to 86,
    // shifted rows 1 to 91.
    const int fy = job.height / 2 - w - 1, fx = job.width / 2 - w - 1;
    const int ny = fy < 0 ? 0 : (2 * fy) / s + 1;
    const int nx = fx < 0 ? 0 : (2 * fx) / s + 1;
    // Number of sample pairs per shift. The floor keeps the later division defined if the grid is
    // empty.
    const float N = std::max(0.001f, static_cast<float>(nx) * static_cast<float>(ny));
    const float typ = job.typ;
    const unsigned short* L = job.plane;
    const unsigned short* D = job.detail;
    // Returns int so that the difference of two unsigned 16-bit pixels can go negative.
    auto at = [W](const unsigned short* p, int x, int y) {
        return static_cast<int>(p[static_cast<std::size_t>(y) * static_cast<std::size_t>(W) + x]);
    };
    for (int dy = t.y0; dy < t.y1; ++dy) {
        for (int dx = -w; dx <= w; ++dx) {
            float sum = 0.0f;
            // At either end of the mix just one plane is read, which saves the work on the other.
            // The general branch below would multiply that plane by almost zero.
            if (typ < 0.001f) {
                for (int j = 0; j < ny; ++j) {
                    const int Y = w + 1 + j * s;
                    for (int i = 0; i < nx; ++i) {
                        const int X = w + 1 + i * s;
                        const float d = static_cast<float>(at(L, X + dx, Y + dy) - at(L, X, Y)) * MP_INV65535;
                        sum += d * d;
                    }
                }
            } else if (typ > 0.999f) {
                // The detail form adds exact integers and scales once at the end. A single squared
                // difference can reach 65535 * 65535, about 4.29e9, which does not fit a signed
                // 32-bit value, hence the 64-bit sum.
                int64_t acc = 0;
                for (int j = 0; j < ny; ++j) {
                    const int Y = w + 1 + j * s;
                    for (int i = 0; i < nx; ++i) {
                        const int X = w + 1 + i * s;
                        const int64_t d = at(D, X + dx, Y + dy) - at(D, X, Y);
                        acc += d * d;
                    }
                }
                sum = static_cast<float>(acc) * MP_INV65535 * MP_INV65535;
            } else {
                for (int j = 0; j < ny; ++j) {
                    const int Y = w + 1 + j * s;
                    for (int i = 0; i < nx; ++i) {
                        const int X = w + 1 + i * s;
                        const float dl = static_cast<float>(at(L, X + dx, Y + dy) - at(L, X, Y)) * MP_INV65535;
                        const float dd = static_cast<float>(at(D, X + dx, Y + dy) - at(D, X, Y)) * MP_INV65535;
                        // The two differences are mixed before squaring, so opposite changes in
                        // the plane and its detail map can cancel each other.
                        const float v = (1.0f - typ) * dl + typ * dd;
                        sum += v * v;
                    }
                }
            }
            // One minus the root mean square difference on the 0..1 scale. A shift that reproduces
            // the image gives 1; a mean squared difference of 0.01 gives 0.9. A task writes just
            // its own rows, so the slices share the store without locking.
            job.fk[Idx(job, dy, dx)] = 1.0f - std::sqrt(sum / N);
        }
    }
    // The centre compares the image with itself and is set to exactly 1. Just the slice that holds
    // row 0 writes it.
    if (t.y0 <= 0 && 0 < t.y1)
        job.fk[Idx(job, 0, 0)] = 1.0f;
}

// Estimate pass over the kernel rows -w..w in thread-count slices.
void RunEstimate(SKernelSharpenJob& job, int threads)
{
    // Clears the full 101 x 101 store, not just the current half-size, so no entry of an earlier,
    // larger level stays behind.
    std::fill(job.fk, job.fk + kKernelSide * kKernelSide, 0.0f);
    const int w = job.w;
    TaskFuncParams t{};
    t.job = &job;
    // prev is the last row already handed out, and a slice whose end does not pass it is skipped.
    // With w = 2 and 4 threads the slices are rows -2..-1, 0, 1 and 2. With more threads than rows
    // some values of j start no task.
    int prev = -w - 1;
    for (int j = 1; j <= threads; ++j) {
        const int end = std::min(w, static_cast<int>(static_cast<float>(j) * static_cast<float>(2 * w + 1) /
                                                      static_cast<float>(threads)) - w);
        if (end > prev) {
            t.y0 = prev + 1;
            t.y1 = end + 1;
            t.task_index = j - 1;
            t.task_count = threads;
            MP_MT_RunTask(KernelSharpenEstimateTask, &t);
            prev = end;
        }
    }
    // ShapeKernel reads the whole estimate next, so all rows must be finished here.
    MP_MT_WaitForTasks();
}

// Normalise, window, threshold, cap and convert the estimated kernel; fills
// the row extents and the sums of the apply workers. The radial window of the
// luminance form divides by 2w^2, the per-channel forms multiply by its
// reciprocal (the two round differently). Returns the number of kept entries.
int ShapeKernel(SKernelSharpenJob& job, float gamma, float keep, bool windowByDivision)
{
    // Needs w >= 1, because the window divides by w squared; the drivers skip a level whose
    // half-size is 0. lo becomes the smallest positive entry and hi the largest, so entries at or
    // below 0 do not stretch the range.
    const int w = job.w;
    float lo = 1.0f, hi = 0.0f;
    for (int dy = -w; dy <= w; ++dy)
        for (int dx = -w; dx <= w; ++dx) {
            const float k = job.fk[Idx(job, dy, dx)];
            if (k > 0.0f && k < lo)
                lo = k;
            if (k > hi)
                hi = k;
        }
    // In a perfectly flat image all entries are 1 and the range is 0. Dividing by 1 instead turns
    // every entry into 0, so the kernel ends up empty and the apply pass leaves the pixels as they
    // are.
    float range = hi - lo;
    if (!(range > 0.0f))
        range = 1.0f;
    const float q = 1.0f / (2.0f * static_cast<float>(w) * static_cast<float>(w));
    for (int dy = -w; dy <= w; ++dy)
        for (int dx = -w; dx <= w; ++dx) {
            float& k = job.fk[Idx(job, dy, dx)];
            // An entry of 0 lies below lo: held at 0 instead of a negative base.
            const float v = (k - lo) / range;
            // Stretches the entry to 0..1 and bends it by gamma; a gamma above 1 pushes weak
            // similarities further down against strong ones.
            k = v > 0.0f ? std::pow(v, gamma) : 0.0f;
            const float d2 = static_cast<float>(dx * dx + dy * dy);
            // P is the squared distance relative to that of the corner, and the window is 1 - P *
            // P. The centre keeps its full weight, the middle of an edge (P = 0.5) keeps 0.75 and
            // a corner (P = 1) drops to 0.
            const float P = windowByDivision ? d2 / (2.0f * static_cast<float>(w * w)) : d2 * q;
            k *= 1.0f - P * P;
        }
    // Lowers the threshold F by 5 percent at a time until the share of entries at or above it
    // reaches keep. For w = 2 there are 25 entries, so keep = 0.25 needs 7 of them (6 / 25 = 0.24
    // is too few). The loop stops after 200 rounds, at F of about 3.5e-5, if too few entries are
    // that large.
    const float total = static_cast<float>((2 * w + 1) * (2 * w + 1));
    float F = 1.0f;
    int count = 0;
    for (int rep = 0; rep < 200; ++rep) {
        F *= 0.95f;
        count = 0;
        for (int dy = -w; dy <= w; ++dy)
            for (int dx = -w; dx <= w; ++dx)
                count += job.fk[Idx(job, dy, dx)] >= F ? 1 : 0;
        if (static_cast<float>(count) / total >= keep)
            break;
    }
    // Drops the entries below the threshold and finds the largest row weight gm on the 0..255
    // scale that the integer kernel will use.
    int kept = 0;
    float gm = 0.0f;
    for (int dy = -w; dy <= w; ++dy) {
        float rs = 0.0f;
        for (int dx = -w; dx <= w; ++dx) {
            float& k = job.fk[Idx(job, dy, dx)];
            if (k < F)
                k = 0.0f;
            else
                ++kept;
            rs += k * 255.0f;
        }
        gm = std::max(gm, rs);
    }
    // Limits a row's weight sum to 16 bits. KernelSums adds weight times pixel over a row in 32
    // bits, and 65535 * 65535 = 4294836225 is still below 2^32. Scaling the whole kernel by one
    // factor keeps the proportions between entries.
    const float cap = static_cast<float>(65535 - (2 * w - 1));
    if (gm > cap)
        for (int dy = -w; dy <= w; ++dy)
            for (int dx = -w; dx <= w; ++dx)
                job.fk[Idx(job, dy, dx)] *= cap / gm;
    // The extents start inverted. If no entry survives they stay that way, rowFirst > rowLast, and
    // the row loop of KernelSums does not run.
    job.rowFirst = w + 1;
    job.rowLast = -w - 1;
    job.colMin = w;
    job.colMax = -w;
    int64_t totalWeight = 0;
    for (int dy = -w; dy <= w; ++dy) {
        int l = w, r = -w, sum = 0;
        for (int dx = -w; dx <= w; ++dx) {
            // Truncates, so a kept entry below 1 / 255 gets the integer weight 0: 0.003 * 255 =
            // 0.765 becomes 0. The returned count is of float entries and can therefore exceed the
            // number of nonzero integer weights.
            const int v = static_cast<int>(job.fk[Idx(job, dy, dx)] * 255.0f);
            job.ik[Idx(job, dy, dx)] = v;
            if (v > 0) {
                l = std::min(l, dx);
                r = std::max(r, dx);
                sum += v;
            }
        }
        // An empty row is stored with left > right, which the apply pass tests. These two arrays
        // are offset by K and rowSum by kKernelLimit; the offsets agree because BeginKernelJob
        // sets K to 50.
        job.left[dy + job.K] = l;
        job.right[dy + job.K] = r;
        job.rowSum[dy + kKernelLimit] = sum;
        totalWeight += sum;
        if (l <= r) {
            job.rowFirst = std::min(job.rowFirst, dy);
            job.rowLast = std::max(job.rowLast, dy);
            job.colMin = std::min(job.colMin, l);
            job.colMax = std::max(job.colMax, r);
        }
    }
    // With a total weight up to 65535 the sum over the whole kernel still fits 32 unsigned bits.
    // Above that, only the single rows are sure to fit, and they are added up in float.
    job.floatRows = totalWeight > 65535;
    return kept;
}

// ---- Kernel application ---------------------------------------------------------------

// Weighted sum C and weight sum M of the plane under the kernel at (x, y).
inline void KernelSums(const SKernelSharpenJob& job, int x, int y, float& C, int& M)
{
    // Rows outside the image are cut off once for the whole kernel. The column test uses the
    // widest span of all rows, so if it passes, no single row needs clipping.
    const int W = job.width, H = job.height;
    const int r0 = std::max(job.rowFirst, -y), r1 = std::min(job.rowLast, H - 1 - y);
    const bool inside = x + job.colMin >= 0 && x + job.colMax < W;
    uint32_t cu = 0;
    float cf = 0.0f;
    int m = 0;
    for (int dy = r0; dy <= r1; ++dy) {
        int l = job.left[dy + job.K], r = job.right[dy + job.K];
        if (l > r)
            continue;
        // Points at the entry for dx = 0, as row points at the pixel's own column, so both can be
        // indexed with a negative dx.
        const int* k = job.ik + Idx(job, dy, 0);
        const unsigned short* row = job.plane + static_cast<std::size_t>(y + dy) * static_cast<std::size_t>(W) + x;
        uint32_t acc = 0;
        if (inside) {
            for (int dx = l; dx <= r; ++dx)
                acc += static_cast<uint32_t>(k[dx]) * row[dx];
            // With the full row in use its weight sum is already known from ShapeKernel; the
            // clipped case below has to add up the weights it really used.
            m += job.rowSum[dy + kKernelLimit];
        } else {
            // Near the left or right border just the columns inside the image count. Since m loses
            // the same weights, C / M remains the mean of the pixels that exist and the border
            // does not darken the result.
            l = std::max(l, -x);
            r = std::min(r, W - 1 - x);
            for (int dx = l; dx <= r; ++dx) {
                acc += static_cast<uint32_t>(k[dx]) * row[dx];
                m += k[dx];
            }
        }
        // The row total acc is exact in both modes; floatRows decides only how the rows are
        // combined.
        if (job.floatRows)
            cf += static_cast<float>(acc);
        else
            cu += acc;
    }
    C = job.floatRows ? cf : static_cast<float>(cu);
    M = m;
}

// Gain of a pixel of plane value V with kernel sums C, M; false where the
// kernel has no weight at the pixel (the pixel keeps its value).
inline bool KernelGain(const SKernelSharpenJob& job, int x, int y, float& gain)
{
    float C;
    int M;
    KernelSums(job, x, y, C, M);
    // Happens when the kernel is empty or when none of its weighted entries falls inside the
    // image. Returning here also keeps the next division from having a zero divisor.
    if (M <= 0)
        return false;
    const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(job.width) + x;
    const float V = static_cast<float>(job.plane[i]);
    // Noise weight of the pixel, from its detail value: 1 applies the full sharpening, 0 none.
    const float tau = s_NoiseTable[job.detail[i]];
    // Neighbourhood mean relative to the pixel; the + 1 keeps a black pixel from dividing by zero.
    // For V = 999 and a mean of 900 the ratio is 0.9. With strength 2 and tau = 1 that gives g =
    // 1.2, a brighter pixel; with tau = 0.5 it gives 1.1.
    const float ratio = C / (static_cast<float>(M) * (V + 1.0f));
    const float g = (1.0f - (ratio - 1.0f) * job.strength) * tau + (1.0f - tau);
    // d is the change the gain would cause on the 0..1 scale, and a pulls the gain back towards 1
    // as that change grows. With A = 1 and d = 0.1, a is about 0.185, so less than a fifth of the
    // change is left. With A = 0, a is 1 and nothing is damped.
    const float d = V * MP_INV65535 * (g - 1.0f);
    const float a = Pow16(1.0f - std::fabs(d)) * job.artefact + (1.0f - job.artefact);
    const float v = g * a + (1.0f - a);
    // A strong negative correction could turn the gain below zero. Scaled tests just the upper
    // end, so the lower end has to be settled here.
    gain = v > 0.0f ? v : 0.0f;
    return true;
}

// Truncates and saturates at 65535. Expects a gain of at least 0, as KernelGain delivers.
inline unsigned short Scaled(unsigned short v, float gain)
{
    const float r = static_cast<float>(v) * gain;
    return r < 65535.0f ? static_cast<unsigned short>(static_cast<int>(r)) : 65535;
}

// Luminance form: all three channels of the input by the pixel's gain.
inline void ApplyLumPixel(const SKernelSharpenJob& job, int x, int y)
{
    // One gain for all three channels keeps their proportions, apart from truncation and
    // saturation. The neighbours are read from the separate plane, so input and output may be the
    // same buffer while other tasks write to it.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(job.width) + x) * 3;
    const unsigned short* in = job.input + i;
    unsigned short* out = job.output + i;
    float gain;
    if (!KernelGain(job, x, y, gain)) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        return;
    }
    out[0] = Scaled(in[0], gain);
    out[1] = Scaled(in[1], gain);
    out[2] = Scaled(in[2], gain);
}

// Channel form: channel c of the input by the gain of the channel plane.
inline void ApplyChannelPixel(const SKernelSharpenJob& job, int x, int y)
{
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(job.width) + x) * 3 +
                          static_cast<std::size_t>(job.channel);
    // Zero times any gain is zero, so the kernel sums can be skipped. Otherwise the gain comes
    // from the channel plane and multiplies the input pixel.
    const unsigned short P = job.input[i];
    if (P == 0) {
        job.output[i] = 0;
        return;
    }
    float gain;
    job.output[i] = KernelGain(job, x, y, gain) ? Scaled(P, gain) : P;
}

// Columns in blocks of B starting at B * task index, stepping by B * task count.
template <int B, class Pixel>
inline void BlockColumns(const TaskFuncParams& t, Pixel pixel)
{
    // All tasks cover the same rows and differ in their columns. With B = 8 and 4 tasks, task 1
    // takes columns 8..15, 40..47 and so on. The blocks do not overlap, so no two tasks write the
    // same pixel.
    const SKernelSharpenJob& job = *static_cast<const SKernelSharpenJob*>(t.job);
    for (int y = t.y0; y < t.y1; ++y)
        for (int x0 = B * t.task_index; x0 < job.width; x0 += B * t.task_count) {
            const int x1 = std::min(job.width, x0 + B);
            for (int x = x0; x < x1; ++x)
                pixel(job, x, y);
        }
}

// Every task_count-th column, gated by the shapes of row `row`.
template <class Pixel, class Keep>
inline void ShapeColumns(const TaskFuncParams& t, int row, Pixel pixel, Keep keep)
{
    // The opacity is just a gate here: below 0.001 the pixel takes its input value, above that it
    // gets the full effect. A partial opacity is not mixed in at this point.
    const SKernelSharpenJob& job = *static_cast<const SKernelSharpenJob*>(t.job);
    for (int y = t.y0; y < t.y1; ++y)
        for (int x = t.task_index; x < job.width; x += t.task_count) {
            if (MP_calcGeometryMethodOpacity(x, y, job.width, job.height, row, t.params) < 0.001f)
                keep(job, x, y);
            else
                pixel(job, x, y);
        }
}

// Writes the input pixel explicitly, because out of place the destination may still hold the
// result of an earlier level.
void KeepLumPixel(const SKernelSharpenJob& job, int x, int y)
{
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(job.width) + x) * 3;
    job.output[i] = job.input[i];
    job.output[i + 1] = job.input[i + 1];
    job.output[i + 2] = job.input[i + 2];
}

void KeepChannelPixel(const SKernelSharpenJob& job, int x, int y)
{
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(job.width) + x) * 3 +
                          static_cast<std::size_t>(job.channel);
    job.output[i] = job.input[i];
}

void KernelSharpenApplyTask(TaskFuncParams t)
{
    BlockColumns<8>(t, ApplyLumPixel);
}

// Row 8 must be the geometry row that the drivers prepare with MP_calcGeometryPrepare before they
// start this pass.
void KernelSharpenApplyShapesTask(TaskFuncParams t)
{
    ShapeColumns(t, 8, ApplyLumPixel, KeepLumPixel);
}

void KernelRGBSharpenApplyTask(TaskFuncParams t)
{
    BlockColumns<8>(t, ApplyChannelPixel);
}

void KernelRGBSharpenApply16Task(TaskFuncParams t)
{
    BlockColumns<16>(t, ApplyChannelPixel);
}

void KernelRGBSharpenApplyShapesTask(TaskFuncParams t)
{
    ShapeColumns(t, 8, ApplyChannelPixel, KeepChannelPixel);
}

// Runs `tasks` tasks on the rows [y0, y1), each taking its share of columns.
void RunColumnShares(TaskFunc func, MP_Params* params, int y0, int y1, int tasks)
{
    // Every task gets the same rows and a different task_index, from which it derives its columns.
    // The final wait is needed because the next step may rebuild the planes and the kernel that
    // these tasks read.
    if (y1 <= y0)
        return;
    TaskFuncParams t{};
    t.job = &s_Job;
    t.params = params;
    t.y0 = y0;
    t.y1 = y1;
    t.task_count = tasks;
    for (int m = 0; m < tasks; ++m) {
        t.task_index = m;
        MP_MT_RunTask(func, &t);
    }
    MP_MT_WaitForTasks();
}

// ---- Planes ---------------------------------------------------------------------------

void KernelRGBSharpenChannelTask(TaskFuncParams t)
{
    const SKernelSharpenJob& job = *static_cast<const SKernelSharpenJob*>(t.job);
    const std::size_t w = static_cast<std::size_t>(job.width);
    for (int y = t.y0; y < t.y1; ++y) {
        // Takes the channel from the output, not the input, so from the second level on the
        // estimate sees what the earlier levels produced. KeepInput has filled the output before
        // the first level.
        const unsigned short* s = job.output + static_cast<std::size_t>(y) * w * 3 + job.channel;
        // The plane is const in the job because the estimate and apply tasks just read it; here it
        // is being filled, before those passes begin.
        unsigned short* d = const_cast<unsigned short*>(job.plane) + static_cast<std::size_t>(y) * w;
        for (std::size_t x = 0; x < w; ++x)
            d[x] = s[3 * x];
    }
}

struct SNeighbourJob
{
    const unsigned short* grey;
    unsigned short* detail;
    int width;
    int height;
};

void NeighbourDifferenceTask(TaskFuncParams t)
{
    const SNeighbourJob& job = *static_cast<const SNeighbourJob*>(t.job);
    const int w = job.width, h = job.height;
    for (int y = t.y0; y < t.y1; ++y) {
        // Rows and columns beyond the image are replaced by the nearest one inside, so border
        // pixels also get nine terms, some of them repeated.
        const unsigned short* rows[3] = {job.grey + static_cast<std::size_t>(y > 0 ? y - 1 : 0) * w,
                                         job.grey + static_cast<std::size_t>(y) * w,
                                         job.grey + static_cast<std::size_t>(y + 1 < h ? y + 1 : h - 1) * w};
        unsigned short* d = job.detail + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            const int cols[3] = {x > 0 ? x - 1 : 0, x, x + 1 < w ? x + 1 : w - 1};
            const int g0 = rows[1][x];
            // The centre adds 0, so the sum covers eight neighbours and the shift by 3 is their
            // mean. Three neighbours that differ by 800 give 2400 >> 3 = 300. The largest possible
            // index is 65535.
            int sum = 0;
            for (int k = 0; k < 3; ++k)
                for (int j = 0; j < 3; ++j)
                    sum += std::abs(static_cast<int>(rows[k][cols[j]]) - g0);
            d[x] = static_cast<unsigned short>(static_cast<int>(MP_sqrt_table[sum >> 3] * 65535.0f));
        }
    }
}

// ---- Final passes ---------------------------------------------------------------------

// Layer method, opacity and shapes of the operator against the kept copy
// (g_OperatorJob.source), the destination holding the effect.
void KernelSharpenBlendTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const std::size_t w = static_cast<std::size_t>(job.width);
    MP_FrameBlendRows(t, [&](int x, int y, const float*, float F[3]) {
        MP_UnitLoad(F, job.dest + (static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)) * 3);
        return 1.0f;
    });
}

// Progress callback for the final blend that reports nothing, so the value shown stays where the
// last level left it.
void NoProgress(float, void*) {}

// Restores the caller's record, prepares the shapes of geometryRow and runs
// the layer-effect pass when it is needed.
void RunFinalBlend(int width, int height, const unsigned short* kept, unsigned short* dest, MP_Params* params,
                   const MP_Params& saved, int layerRow, int geometryRow)
{
    *params = saved;
    MP_FrameBeginJob(width, height, kept, dest, params, layerRow, geometryRow);
    // Without a layer effect the destination already holds the finished image and the pass is left
    // out.
    if (!MP_OperatorNeedsComposition(g_OperatorJob, params))
        return;
    TaskFuncParams t{};
    t.job = &g_OperatorJob;
    t.params = params;
    MP_MT_RunOperatorPasses(KernelSharpenBlendTask, &t, height, NoProgress, nullptr);
}

// Detail mix of the fused result: (1 - t) kept + t sharpened, t = detail / 65535.
void MaskBlendTask(TaskFuncParams t)
{
    const SKernelSharpenJob& job = *static_cast<const SKernelSharpenJob*>(t.job);
    const std::size_t w = static_cast<std::size_t>(job.width);
    for (int y = t.y0; y < t.y1; ++y)
        for (std::size_t x = 0; x < w; ++x) {
            const std::size_t p = static_cast<std::size_t>(y) * w + x;
            const float k = static_cast<float>(job.detail[p]) * MP_INV65535;
            for (int c = 0; c < 3; ++c) {
                // Detail 0 returns the kept pixel and detail 65535 the sharpened one. A weighted
                // mean of two 16-bit values stays within their range, so no clamp comes before the
                // cast.
                const float v = (1.0f - k) * static_cast<float>(job.input[3 * p + c]) +
                                k * static_cast<float>(job.output[3 * p + c]);
                job.output[3 * p + c] = static_cast<unsigned short>(static_cast<int>(v));
            }
        }
}

struct SMaskBlendLayer
{
    int method;
    float opacity;
};
// Filled by MaskBlendFinal before the mixing tasks start; MaskBlendLayerTask just reads it.
SMaskBlendLayer s_MaskLayer;

void MaskBlendLayerTask(TaskFuncParams t)
{
    const SKernelSharpenJob& job = *static_cast<const SKernelSharpenJob*>(t.job);
    const int W = job.width, H = job.height;
    const bool shapes = t.params->geometry_needed != 0;
    for (int y = t.y0; y < t.y1; ++y)
        for (int x = 0; x < W; ++x) {
            const std::size_t p = static_cast<std::size_t>(y) * static_cast<std::size_t>(W) + x;
            float S[3], E[3], V[3];
            MP_UnitLoad(S, job.input + 3 * p);
            MP_UnitLoad(E, job.output + 3 * p);
            // Three mixes follow one another: the layer method of sharpened over kept, then the
            // shape opacity, and last the detail weight. Outside the shapes the kept pixel
            // replaces the first two.
            const float o = shapes ? MP_calcGeometryMethodOpacity(x, y, W, H, 8, t.params) : 1.0f;
            if (o <= 0.0f) {
                V[0] = S[0];
                V[1] = S[1];
                V[2] = S[2];
            } else {
                MP_calcLayerMethodOpacity(V, S, E, s_MaskLayer.method, s_MaskLayer.opacity);
                if (o < 1.0f)
                    MP_calcGeometryMethodBlend(V, S, V, o);
            }
            const float k = static_cast<float>(job.detail[p]) * MP_INV65535;
            for (int c = 0; c < 3; ++c)
                job.output[3 * p + c] = MP_UnitStore((1.0f - k) * S[c] + k * V[c]);
        }
}

// Integer "midtones dominate" at full opacity, mixed by the range-normalised detail.
void MaskBlendMidtoneTask(TaskFuncParams t)
{
    const SKernelSharpenJob& job = *static_cast<const SKernelSharpenJob*>(t.job);
    // Where the other two mixes read a detail plane that was normalised beforehand, this one looks
    // each detail value up in the shared table.
    const int* D = g_aiSharedLUT;
    const std::size_t w = static_cast<std::size_t>(job.width);
    for (int y = t.y0; y < t.y1; ++y)
        for (std::size_t x = 0; x < w; ++x) {
            const std::size_t p = static_cast<std::size_t>(y) * w + x;
            const unsigned short* s = job.input + 3 * p;
            unsigned short* d = job.output + 3 * p;
            const int mean = (s[0] + s[1] + s[2]) / 3;
            // Triangular weight: 32767 for a mean of 32767, falling to 0 at both ends of the
            // range. A mean of 16384 gives 32767 - 16383 = 16384.
            const int wt = 32767 - std::min(32767, std::abs(32767 - mean));
            // Combines the midtone weight with the halved detail value into one weight on the same
            // 15-bit scale, which then mixes sharpened and kept pixel in integers.
            const int64_t q = (static_cast<int64_t>(wt) * (D[job.detail[p]] >> 1)) >> 15;
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<unsigned short>((q * d[c] + (32767 - q) * s[c]) >> 15);
        }
}

// ---- Driver frame ---------------------------------------------------------------------

// Bands by image size: 8, 12, 16, 32 below the given pixel counts when the
// thread count is larger, else the thread count.
int SizedBands(int threads, int64_t pixels, const int64_t (&limits)[4])
{
    // The counts rise with the limits, so the first match is the smallest. With 24 threads, 400000
    // pixels and limits starting 300000, 600000, the value 8 is ruled out by the size and 12 is
    // returned. 16 threads or fewer can never select 16 or 32.
    const int counts[4] = {8, 12, 16, 32};
    for (int i = 0; i < 4; ++i)
        if (threads > counts[i] && pixels < limits[i])
            return counts[i];
    return threads;
}

// The scratch work block and the four kernel stores of one call.
struct SKernelStores
{
    unsigned short* work = nullptr;
    float* fk = nullptr;
    int* ik = nullptr;
    int* left = nullptr;
    int* right = nullptr;

    bool Take(int width, int height)
    {
        const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
        // Ten bytes per pixel: three 16-bit values for the kept copy, one for the plane and one
        // for the detail map, in that order.
        work = MP_GetBuffer(pixels * 10);
        if (!work)
            return false;
        // Each store is requested only if the one before succeeded, so testing the last pointer
        // covers all four. After a failure the remaining pointers are still null, and the
        // destructor runs with whatever was obtained.
        fk = static_cast<float*>(MP_Alloc(sizeof(float) * kKernelSide * kKernelSide));
        ik = fk ? static_cast<int*>(MP_Alloc(sizeof(int) * kKernelSide * kKernelSide)) : nullptr;
        left = ik ? static_cast<int*>(MP_Alloc(sizeof(int) * kKernelSide)) : nullptr;
        right = left ? static_cast<int*>(MP_Alloc(sizeof(int) * kKernelSide)) : nullptr;
        return right != nullptr;
    }
    // Covers every return path of a driver. The work block came from MP_GetBuffer and is not
    // released here.
    ~SKernelStores()
    {
        MP_Free(fk);
        MP_Free(ik);
        MP_Free(left);
        MP_Free(right);
    }
};

// Fills the job for a call; the kernel stores are indexed with K = 50.
void BeginKernelJob(const SKernelStores& st, int width, int height, const unsigned short* input,
                    unsigned short* output)
{
    // Resets everything, including strength, artefact, channel and noise, so the drivers set those
    // after this call. The plane starts behind the three-channel kept copy and the detail map
    // follows it.
    std::memset(static_cast<void*>(&s_Job), 0, sizeof s_Job);
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    s_Job.width = width;
    s_Job.height = height;
    s_Job.K = kKernelLimit;
    s_Job.input = input;
    s_Job.output = output;
    s_Job.plane = st.work + pixels * 3;
    s_Job.detail = st.work + pixels * 4;
    s_Job.fk = st.fk;
    s_Job.ik = st.ik;
    s_Job.left = st.left;
    s_Job.right = st.right;
}

// Half-size of the kernel for truncated radius d; 0 when the image is too
// small for any kernel (the level is then skipped).
int KernelHalfSize(int d, int width, int height, int kmax)
{
    // A kernel may span at most a quarter of the shorter side in each direction, which leaves room
    // for the sampling grid of the estimate. In a 20 x 12 image radius 7 becomes 3; with a side
    // below 4 pixels the result is 0.
    return std::min({std::max(d, 1), width / 4, height / 4, kmax});
}

// Settings shared by the three multi-scale drivers (rows 0..7).
struct SMultiScale
{
    MP_KernelSeries series;
    float strength;  // per scale
    float gamma;
    float keep;
    float typ;
    float artefact;
    float noise;
};

SMultiScale ReadMultiScale(const MP_Params* params, int kmax)
{
    SMultiScale m{};
    const float s0 = MP_SliderValue(params, 0), s1 = MP_SliderValue(params, 1), s2 = MP_SliderValue(params, 2);
    const float s3 = MP_SliderValue(params, 3), s4 = MP_SliderValue(params, 4);
    m.series = MP_calcKernelSeries(s0, s3, params->previewscalingfactor, kmax);
    // The strength is divided among the distinct levels, so adding scales does not add to the
    // overall setting: a slider value of 0.4 with 3 levels gives 2 per level.
    m.strength = 15.0f * s2 / static_cast<float>(std::max(1, m.series.distinct));
    // Slider 1 has two effects. It sets gamma, from 3 at slider 0 down to 1.5 at slider 1, and it
    // is also the mix between plane and detail map in the estimate.
    m.gamma = ((1.0f - s1) * 3.0f + 1.0f) * 0.5f + 1.0f;
    // Share of kernel entries to keep, from 0.05 at slider 0 to 0.25 at slider 1, rising with the
    // square of the slider.
    m.keep = s4 * s4 * 0.2f + 0.05f;
    m.typ = s1;
    m.artefact = MP_SliderValue(params, 5);
    m.noise = MP_SliderValue(params, 6);
    return m;
}

// Copies the source into the kept copy and, out of place, into the destination.
void KeepInput(unsigned short* kept, const unsigned short* source, unsigned short* dest, int width, int height)
{
    // Has to run before the first level, because an in-place run overwrites the source. Out of
    // place the destination is filled as well: the channel forms read it as their plane, and
    // skipped levels leave it untouched.
    MP_MT_CopyRGB48(source, kept, width, height);
    if (dest != source)
        MP_MT_CopyRGB48(source, dest, width, height);
    MP_ReportKernelProgress(0.0f);
}

// Estimates and shapes the kernel of half-size w from the job's planes.
int EstimateLevel(const SMultiScale& m, int w, int threads, bool windowByDivision)
{
    s_Job.w = w;
    // The step grows with the shorter side, so the number of samples stays limited on large
    // images. With a divisor of 100, a shorter side of 2000 is sampled every 20 pixels. The planes
    // of the job must already be filled for this level.
    s_Job.step = std::max(1, std::min(s_Job.width, s_Job.height) / std::max(1, g_iKernelSampleDivisor));
    s_Job.typ = m.typ;
    RunEstimate(s_Job, threads);
    return ShapeKernel(s_Job, m.gamma, m.keep, windowByDivision);
}

}  // namespace

// ---- Pure helpers ---------------------------------------------------------------------

MP_KernelSeries MP_calcKernelSeries(float s0, float s3, float previewScale, int kmax)
{
    MP_KernelSeries s{};
    // The comparisons send negative values and NaN to 0, so the radius starts at 1 or more.
    s0 = s0 > 0.0f ? std::min(s0, 1.0f) : 0.0f;
    s3 = s3 > 0.0f ? std::min(s3, 1.0f) : 0.0f;
    const float ps = previewScale > 0.0f ? std::min(previewScale, 64.0f) : 0.0f;
    // Shrink factor from one radius to the next, 0.2 to 0.8, so the radii fall steadily. With kmax
    // = 9, s0 = 1, s3 = 0.5 and scale 1 they are 9, 4.5 and 2.25; the next, 1.125, is below 1.4
    // and ends the series unless the array limit does so sooner.
    const float v = s3 * 0.6f + 0.2f;
    float u = static_cast<float>(std::max(kmax, 1) - 1) * s0 * ps + 1.0f;
    int prev = -1;
    while (s.count < MP_KERNEL_SERIES_MAX) {
        s.radius[s.count++] = u;
        // Counts the different whole radii. As the radii only fall, equal ones are adjacent and
        // comparing with the previous one is enough. A scale above 1 can push a radius beyond
        // kmax; KernelHalfSize limits it later.
        const int d = static_cast<int>(u);
        if (d >= 1 && d != prev)
            ++s.distinct;
        prev = d;
        u *= v;
        if (!(u >= 1.4f))
            break;
    }
    return s;
}

int MP_calcLocalKernelRadius(float s0, float previewScale)
{
    // The extra 0.05 keeps a product that rounds to just below a whole number from losing a step
    // in the truncation. A slider of 0.2 at scale 1 gives 4.05 and so 4. The upper bound 16 has to
    // match kLocalLimit, which sizes the weight array.
    const float v = std::min(127.0f, s0 * 15.0f * previewScale + 1.0f + 0.05f);
    return v >= 16.0f ? 16 : (v > 1.0f ? static_cast<int>(v) : 1);
}

// Points into the file's own table, whose contents change with the next build.
const float* MP_GetKernelNoiseTable()
{
    return s_NoiseTable;
}

float MP_GetKernelNoiseValue()
{
    return s_fNoiseValue;
}

int MP_GetKernelNoiseBuildCount()
{
    return s_iNoiseBuilds;
}

void MP_MT_CalcGrey16NeighbourDifference(int bands, int width, int height, const unsigned short* grey,
                                         unsigned short* detail)
{
    if (!grey || !detail || MP_PixelCount(width, height) == 0)
        return;
    SNeighbourJob job{grey, detail, width, height};
    TaskFuncParams t{};
    t.job = &job;
    MP_MT_RunBands(NeighbourDifferenceTask, &t, height, std::max(1, bands));
}

// ---- Kernel sharpen (luminance) ---------------------------------------------------------

int MP_calcPixelKernelSharpen(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                              MP_Params* params)
{
    // Invalid arguments leave before the lock is taken. Everything after the lock may use the
    // shared job and the noise table.
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const int kmax = KernelLimit();
    const SMultiScale m = ReadMultiScale(params, kmax);
    SKernelStores st;
    if (!st.Take(width, height))
        return -1;
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Optional colour map, three 16-bit values per pixel. If it is not wanted, or the allocation
    // fails, the pointer stays null and the luminance is computed without it.
    unsigned short* colmap = nullptr;
    if (MP_GetLuminancePerPixelFlags() > 0)
        colmap = static_cast<unsigned short*>(MP_Alloc(static_cast<std::uint64_t>(pixels) * 6));
    // Copy of the caller's record. The record is put back from it after each estimate and again
    // before the final blend, so changes made to it during a level do not carry over.
    const MP_Params saved = *params;
    const int threads = MP_GetThreadCount();
    unsigned short* kept = st.work;

    BeginKernelJob(st, width, height, source, dest);
    s_Job.strength = m.strength;
    s_Job.artefact = m.artefact;
    BuildNoiseTable(m.noise, threads);
    KeepInput(kept, source, dest, width, height);

    const float levels = static_cast<float>(std::max(1, m.series.distinct));
    int prev = -1, j = 0;
    for (int i = 0; i < m.series.count; ++i) {
        // Radii that truncate to the same whole number are handled once. j counts a level even if
        // the image is too small for it, in step with the count that divides the progress.
        const int r = static_cast<int>(m.series.radius[i]);
        if (r == prev)
            continue;
        prev = r;
        ++j;
        const int w = KernelHalfSize(r, width, height, kmax);
        if (w < 1)
            continue;
        // The colour map, luminance and detail map are rebuilt for every level, since in place the
        // source has been changed by the level before.
        if (colmap)
            MP_TMcalcColmap(MP_SliderValue(params, 0), source, colmap, width, height);
        MP_MT_CalcGrey16Luminance(source, colmap, const_cast<unsigned short*>(s_Job.plane), width, height, params);
        MP_MT_CalcGrey16DetailMap(0.5f, 0.0f, 1, 0, threads, width, height, s_Job.plane,
                                  const_cast<unsigned short*>(s_Job.detail), params);
        const int keptEntries = EstimateLevel(m, w, threads, true);
        *params = saved;
        MP_calcGeometryPrepare(width, height, 8, params);
        // In place there is nothing worth doing with a kernel of one entry or none. Out of place
        // the pass still runs and writes the destination.
        if (keptEntries <= 1 && dest == source)
            continue;
        const TaskFunc apply = params->geometry_needed ? KernelSharpenApplyShapesTask : KernelSharpenApplyTask;
        // Splits the height so that progress can be reported in between. For 4000 rows and 8
        // threads 4000 / 512 = 7 gives 14 passes. The end of one pass and the start of the next
        // come from the same expression, so no row is missed or done twice.
        const int passes = std::max(1, 2 * (height / (threads * 64)));
        for (int k = 0; k < passes; ++k) {
            const int y0 = std::min(height, static_cast<int>(static_cast<float>(k) / passes * height));
            const int y1 = std::min(height, static_cast<int>(static_cast<float>(k + 1) / passes * height));
            RunColumnShares(apply, params, y0, y1, threads * MP_BAND_MULTIPLIER);
            MP_ReportKernelProgress((static_cast<float>(j - 1) + static_cast<float>(y1) / height) / levels);
        }
    }
    // Layer settings come from row 7 and shapes from row 8. The kept copy is passed as the
    // original because in place the source no longer holds it.
    RunFinalBlend(width, height, kept, dest, params, saved, 7, 8);
    MP_Free(colmap);
    return MP_FrameAbortCode();
}

// ---- Kernel RGB sharpen and the fused-result sharpening -------------------------------

namespace {

// One channel's radius levels. fused: the fused-result form (levels of radius
// 1 skipped, size-dependent bands, the neighbour-difference detail map, one
// 16-column apply pass per level).
void RunChannelLevels(const SMultiScale& m, int c, int width, int height, unsigned short* source,
                      unsigned short* dest, MP_Params* params, const MP_Params& saved, int kmax, bool fused)
{
    const int threads = MP_GetThreadCount();
    const int64_t pixels = static_cast<int64_t>(width) * height;
    static const int64_t kChannelLimits[4] = {300000, 600000, 1200000, 2400000};
    static const int64_t kDetailLimits[4] = {250000, 500000, 1000000, 1500000};
    // Larger images are cut into more column shares per thread: four times as many from 5 million
    // pixels, twice as many from 2 million. The fused form does not use this value.
    int bands = threads * MP_BAND_MULTIPLIER;
    if (pixels >= 5000000)
        bands *= 4;
    else if (pixels >= 2000000)
        bands *= 2;
    // Each channel covers a third of the progress, shared among its levels. Channel 1, second of
    // two levels, starts at 1/3 + 1/6 = 0.5.
    const float n3 = 3.0f * static_cast<float>(std::max(1, m.series.distinct));
    s_Job.channel = c;
    s_Job.input = source;
    s_Job.output = dest;
    int prev = -1, k = 0;
    for (int i = 0; i < m.series.count; ++i) {
        const int d = static_cast<int>(m.series.radius[i]);
        if (d == prev || (fused && d <= 1))
            continue;
        prev = d;
        ++k;
        const int r = KernelHalfSize(d, width, height, kmax);
        if (r < 1)
            continue;
        TaskFuncParams t{};
        t.job = &s_Job;
        // The plane is taken again for every level because the previous level changed the output
        // it comes from.
        MP_MT_RunBands(KernelRGBSharpenChannelTask, &t, height,
                       fused ? SizedBands(threads, pixels, kChannelLimits) : threads);
        unsigned short* detail = const_cast<unsigned short*>(s_Job.detail);
        if (fused)
            MP_MT_CalcGrey16NeighbourDifference(SizedBands(threads, pixels, kDetailLimits), width, height,
                                                s_Job.plane, detail);
        else
            MP_MT_CalcGrey16DetailMap(0.5f, 0.0f, 1, 0, threads, width, height, s_Job.plane, detail, params);
        const int keptEntries = EstimateLevel(m, r, threads, false);
        *params = saved;
        MP_calcGeometryPrepare(width, height, 8, params);
        if (keptEntries <= 1 && dest == source)
            continue;
        const bool shapes = params->geometry_needed != 0;
        const float base = static_cast<float>(c) / 3.0f + static_cast<float>(k - 1) / n3;
        if (fused) {
            // The fused form covers the full height in one go and reports progress once per level.
            RunColumnShares(shapes ? KernelRGBSharpenApplyShapesTask : KernelRGBSharpenApply16Task, params, 0,
                            height, threads);
            MP_ReportKernelProgress(base + 1.0f / n3);
            continue;
        }
        const int passes = std::max(1, 2 * (height / (threads * 64)));
        for (int p = 0; p < passes; ++p) {
            const int y0 = std::min(height, static_cast<int>(static_cast<float>(p) / passes * height));
            const int y1 = std::min(height, static_cast<int>(static_cast<float>(p + 1) / passes * height));
            RunColumnShares(shapes ? KernelRGBSharpenApplyShapesTask : KernelRGBSharpenApplyTask, params, y0, y1,
                            bands);
            MP_ReportKernelProgress(base + static_cast<float>(y1) / height / n3);
        }
    }
}

void MaskBlendFinal(int width, int height, unsigned short* kept, unsigned short* dest, MP_Params* params,
                    const MP_Params& saved);

// The per-channel drivers: fused selects the fused-result form (noise table
// kept while its weight is unchanged, the detail mix at the end).
int RunChannelDriver(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params,
                     bool fused)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const int kmax = KernelLimit();
    const SMultiScale m = ReadMultiScale(params, kmax);
    const MP_Params saved = *params;
    SKernelStores st;
    if (!st.Take(width, height))
        return -1;
    BeginKernelJob(st, width, height, source, dest);
    s_Job.strength = m.strength;
    s_Job.artefact = m.artefact;
    const int threads = MP_GetThreadCount();
    // An unordered comparison (NaN record) counts as different.
    if (!fused)
        BuildNoiseTable(m.noise, threads);
    else if (!(m.noise == s_fNoiseValue))
        BuildNoiseTable(m.noise, std::min(16, threads));
    KeepInput(st.work, source, dest, width, height);
    // The channels run one after another because they share the plane, the detail map and the
    // kernel stores.
    for (int c = 0; c < 3; ++c)
        RunChannelLevels(m, c, width, height, source, dest, params, saved, kmax, fused);
    if (fused)
        MaskBlendFinal(width, height, st.work, dest, params, saved);
    else
        RunFinalBlend(width, height, st.work, dest, params, saved, 7, 8);
    return MP_FrameAbortCode();
}

// Final stage of the fused-result form: mix the sharpened image with the kept
// copy by the detail of the kept copy's luminance.
void MaskBlendFinal(int width, int height, unsigned short* kept, unsigned short* dest, MP_Params* params,
                    const MP_Params& saved)
{
    const int threads = MP_GetThreadCount();
    *params = saved;
    MP_calcGeometryPrepare(width, height, 8, params);
    s_MaskLayer.method = LayerMethod(params, 7);
    s_MaskLayer.opacity = LayerOpacity(params, 7);
    // With method 0, full opacity and no shapes the plain detail mix gives the result, and the
    // costlier layer path is not needed.
    const bool effect = s_MaskLayer.method > 0 || s_MaskLayer.opacity < 1.0f || params->geometry_needed != 0;
    // From here on the input is the kept copy, not the source, which an in-place run has already
    // overwritten. The detail map is also built from it, so the mix follows the detail of the
    // unsharpened image.
    s_Job.input = kept;
    s_Job.output = dest;
    unsigned short* plane = const_cast<unsigned short*>(s_Job.plane);
    unsigned short* detail = const_cast<unsigned short*>(s_Job.detail);
    MP_MT_CalcGrey16Luminance(kept, nullptr, plane, width, height, params);
    TaskFunc mix;
    // Layer method 33 at full opacity has its own integer mix, which goes with the range form of
    // the detail map. All other settings normalise the map first and then mix in float.
    if (s_MaskLayer.method == 33 && s_MaskLayer.opacity == 1.0f) {
        MP_MT_CalcGrey16DetailMapRange(0.99f, 0.0f, 1, 0, threads, width, height, plane, detail, params);
        mix = MaskBlendMidtoneTask;
    } else {
        MP_MT_CalcGrey16DetailMap(0.99f, 0.0f, 1, 0, threads, width, height, plane, detail, params);
        MP_MT_NormalizeGrey16(detail, width, height, params);
        mix = effect ? MaskBlendLayerTask : MaskBlendTask;
    }
    TaskFuncParams t{};
    t.job = &s_Job;
    t.params = params;
    MP_MT_RunBands(mix, &t, height, threads);
}

}  // namespace

int MP_calcPixelKernelRGBSharpen(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                 MP_Params* params)
{
    return RunChannelDriver(width, height, source, dest, params, false);
}

int MP_calcPixelKernelRGBSharpen_SR_maskblend(int width, int height, unsigned short* source, unsigned short* dest,
                                              int, int, MP_Params* params)
{
    return RunChannelDriver(width, height, source, dest, params, true);
}

// ---- Local kernel sharpen ---------------------------------------------------------------

namespace {

constexpr int kLocalLimit = 16;
constexpr int kLocalSide = 2 * kLocalLimit + 1;

struct SLocalJob
{
    int width;
    int height;
    int t;
    float strength;
    float artefact;
    // Neighbours and patches are read from this copy, so tasks can write the destination without
    // disturbing each other's input.
    const unsigned short* kept;
    unsigned short* dest;
    const unsigned short* detail;
};

SLocalJob s_Local;

// Weights of the block whose first pixel is (x, y): per offset and channel
// (1 - D / (2^47 / 32769) / c)^16 of the patch difference D over c pixels.
void LocalWeights(const SLocalJob& job, int x, int y, float (*wt)[kLocalSide][3])
{
    // The patch compared at each offset has the same radius as the neighbourhood, but at least 1.
    const int W = job.width, H = job.height, t = job.t, r = std::max(1, t);
    const unsigned short* I = job.kept;
    for (int dy = -t; dy <= t; ++dy)
        for (int dx = -t; dx <= t; ++dx) {
            float* out = wt[dy + kLocalLimit][dx + kLocalLimit];
            // Zero stays in place for the centre, which is not its own neighbour, and for offsets
            // that leave the image. LocalPixel can then add weights without testing for either
            // case.
            out[0] = out[1] = out[2] = 0.0f;
            const int nx = x + dx, ny = y + dy;
            if ((dx == 0 && dy == 0) || nx < 0 || nx >= W || ny < 0 || ny >= H)
                continue;
            // Patch offsets keeping both pixels inside the image.
            const int py0 = std::max({-r, -y, -ny}), py1 = std::min({r, H - 1 - y, H - 1 - ny});
            const int px0 = std::max({-r, -x, -nx}), px1 = std::min({r, W - 1 - x, W - 1 - nx});
            float D[3] = {0.0f, 0.0f, 0.0f};
            int cnt = 0;
            for (int py = py0; py <= py1; ++py) {
                const unsigned short* a = I + (static_cast<std::size_t>(y + py) * W + x + px0) * 3;
                const unsigned short* b = I + (static_cast<std::size_t>(ny + py) * W + nx + px0) * 3;
                for (int px = px0; px <= px1; ++px, a += 3, b += 3) {
                    for (int c = 0; c < 3; ++c) {
                        const float d = static_cast<float>(static_cast<int>(a[c]) - static_cast<int>(b[c]));
                        D[c] += d * d;
                    }
                    ++cnt;
                }
            }
            // (D * (32769 / 2^47)) / c in this order: the reciprocal of c rounds otherwise.
            const float count = static_cast<float>(std::max(1, cnt));
            // The factor is about 1 / 65535^2, so each channel's D becomes a mean squared
            // difference on the 0..1 scale. Identical patches weigh 1; a uniform difference of 0.1
            // gives 0.99^16, about 0.85.
            for (int c = 0; c < 3; ++c)
                out[c] = Pow16(1.0f - D[c] * 2.3283775e-10f / count);
        }
}

void LocalPixel(const SLocalJob& job, int x, int y, const float (*wt)[kLocalSide][3])
{
    const int W = job.width, H = job.height, t = job.t;
    const unsigned short* I = job.kept;
    float sum[3] = {0.0f, 0.0f, 0.0f}, wsum[3] = {0.0f, 0.0f, 0.0f};
    // The window is clipped for this pixel, while the weights belong to the first pixel of its
    // block. An offset that lies outside the image for that first pixel carries weight 0 here,
    // even if it is inside for this one.
    for (int dy = std::max(-t, -y); dy <= std::min(t, H - 1 - y); ++dy)
        for (int dx = std::max(-t, -x); dx <= std::min(t, W - 1 - x); ++dx) {
            if (dx == 0 && dy == 0)
                continue;
            const float* w = wt[dy + kLocalLimit][dx + kLocalLimit];
            const unsigned short* n = I + (static_cast<std::size_t>(y + dy) * W + x + dx) * 3;
            for (int c = 0; c < 3; ++c) {
                sum[c] += w[c] * static_cast<float>(n[c]);
                wsum[c] += w[c];
            }
        }
    const std::size_t p = static_cast<std::size_t>(y) * W + x;
    const float tau = s_NoiseTable[job.detail[p]];
    for (int c = 0; c < 3; ++c) {
        const float v = static_cast<float>(I[3 * p + c]);
        if (!(wsum[c] > 0.0f)) {
            // No weighted neighbour: nothing to sharpen against.
            job.dest[3 * p + c] = I[3 * p + c];
            continue;
        }
        // Same scheme as KernelGain, but per channel and with the + 1 on the weighted pixel value.
        // With v = 1000, a neighbour mean of 900, a weight sum of 4, strength 2 and tau = 1, the
        // gain is about 1.2 before damping.
        const float g = (1.0f - (sum[c] / (v * wsum[c] + 1.0f) - 1.0f) * job.strength) * tau + (1.0f - tau);
        const float d = (g - 1.0f) * v * MP_INV65535;
        const float a = Pow16(1.0f - std::fabs(d)) * job.artefact + (1.0f - job.artefact);
        const float o = (g * a + (1.0f - a)) * v;
        job.dest[3 * p + c] = o > 0.0f ? (o < 65535.0f ? static_cast<unsigned short>(static_cast<int>(o)) : 65535) : 0;
    }
}

// Columns [x0, x1) of rows [y0, y1) in pairs of rows; the weights of each
// 2 x 2 block come from its first pixel and are computed when the first of
// its pixels inside the shapes needs them.
void LocalKernelSharpenTask(TaskFuncParams t)
{
    const SLocalJob& job = *static_cast<const SLocalJob*>(t.job);
    const bool shapes = t.params->geometry_needed != 0;
    float wt[kLocalSide][kLocalSide][3];
    // The callers start y0 and x0 at even numbers, so a 2 x 2 block is not divided between tasks.
    // With an odd height the last row is handled alone.
    for (int y = t.y0; y < t.y1; y += 2) {
        const int by = y & ~1;
        const int rows = y + 1 < t.y1 ? 2 : 1;
        bool valid = false;
        for (int x = t.x0; x < t.x1; ++x) {
            // An even column starts a block; the odd one reuses its weights.
            if ((x & 1) == 0 || x == t.x0)
                valid = false;
            for (int k = 0; k < rows; ++k) {
                const int yy = y + k;
                if (shapes && !(MP_calcGeometryMethodOpacity(x, yy, job.width, job.height, 5, t.params) > 0.0f))
                    continue;
                // The weights cost far more than the pixels themselves, so a block entirely
                // outside the shapes skips them.
                if (!valid) {
                    LocalWeights(job, x & ~1, by, wt);
                    valid = true;
                }
                LocalPixel(job, x, yy, wt);
            }
        }
    }
}

int EvenDown(int v)
{
    return v & ~1;
}

}  // namespace

int MP_calcPixelLocalKernelSharpen(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                   MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const float ps = params->previewscalingfactor;
    const float s0 = MP_SliderValue(params, 0);
    const MP_Params saved = *params;
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    unsigned short* work = MP_GetBuffer(static_cast<std::uint64_t>(pixels) * 10);
    if (!work)
        return -1;
    const int threads = MP_GetThreadCount();
    s_Local = SLocalJob{width,  height,
                        MP_calcLocalKernelRadius(s0, ps), MP_SliderValue(params, 1),
                        MP_SliderValue(params, 2), work,
                        dest,   work + pixels * 4};
    unsigned short* plane = work + pixels * 3;
    unsigned short* detail = work + pixels * 4;
    KeepInput(work, source, dest, width, height);
    // Also records its n as the current table value, so a later fused run compares against the
    // table that is really there.
    BuildNoiseTable(MP_SliderValue(params, 3), std::min(16, threads));
    unsigned short* colmap = nullptr;
    if (MP_GetLuminancePerPixelFlags() > 0) {
        colmap = static_cast<unsigned short*>(MP_Alloc(static_cast<std::uint64_t>(pixels) * 6));
        if (colmap)
            MP_TMcalcColmap(s0, source, colmap, width, height);
    }
    MP_MT_CalcGrey16Luminance(source, colmap, plane, width, height, params);
    MP_MT_CalcGrey16DetailMap(0.5f, 0.0f, 1, 0, threads, width, height, plane, detail, params);
    MP_MT_NormalizeGrey16(detail, width, height, params);
    *params = saved;
    MP_calcGeometryPrepare(width, height, 5, params);

    // Passes grow with the square of the neighbourhood.
    const float v = std::min(127.0f, s0 * 15.0f * ps + 1.05f);
    static const float kLimits[9] = {1.1f, 2.1f, 3.1f, 4.1f, 5.1f, 6.1f, 7.1f, 8.1f, 9.1f};
    static const float kFactors[10] = {1.0f,         25.0f / 9.0f,  49.0f / 9.0f,  81.0f / 9.0f,  121.0f / 9.0f,
                                       169.0f / 9.0f, 225.0f / 9.0f, 289.0f / 9.0f, 361.0f / 9.0f, 441.0f / 9.0f};
    int f = 0;
    while (f < 9 && !(v <= kLimits[f]))
        ++f;
    const int passes = std::max(1, static_cast<int>(static_cast<float>(height) * (1.0f / 8192.0f) * kFactors[f]));
    const int C = 4 * threads * MP_BAND_MULTIPLIER;
    TaskFuncParams t{};
    t.job = &s_Local;
    t.params = params;
    t.task_count = C;
    for (int k = 0; k < passes; ++k) {
        // Borders are rounded down to even rows so that no block falls into two passes. The last
        // pass runs to the full height and picks up an odd final row; the column strips below work
        // the same way.
        const int y0 = EvenDown(std::min(height, static_cast<int>(static_cast<float>(k) / passes * height)));
        const int y1 = k + 1 == passes
                           ? height
                           : EvenDown(std::min(height, static_cast<int>(static_cast<float>(k + 1) / passes * height)));
        if (y1 > y0) {
            for (int m = 0; m < C; ++m) {
                t.x0 = EvenDown(std::min(width, static_cast<int>(static_cast<float>(m) / C * width)));
                t.x1 = m + 1 == C ? width
                                  : EvenDown(std::min(width, static_cast<int>(static_cast<float>(m + 1) / C * width)));
                // In a narrow image several strips round to the same border, and the empty ones
                // start no task.
                if (t.x1 <= t.x0)
                    continue;
                t.y0 = y0;
                t.y1 = y1;
                t.task_index = m;
                MP_MT_RunTask(LocalKernelSharpenTask, &t);
            }
            MP_MT_WaitForTasks();
        }
        MP_ReportKernelProgress(static_cast<float>(k + 1) / passes);
    }
    // This operator keeps its layer settings in row 4 and its shapes in row 5, the row the task
    // tests as well.
    RunFinalBlend(width, height, work, dest, params, saved, 4, 5);
    MP_Free(colmap);
    return MP_FrameAbortCode();
}
