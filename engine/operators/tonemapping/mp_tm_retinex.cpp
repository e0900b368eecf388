// Multi-scale Retinex with colour restoration and the recursive Gaussian of
// its surrounds.

#include "engine/operators/tonemapping/mp_tm_retinex.h"

#include "engine/imaging/mp_spline.h"
#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_shapes.h"
#include "engine/runtime/mp_vector_loop.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// ---- Recursive Gaussian ------------------------------------------------------------------

void MP_GaussRecursiveCoefficients(float* c, float sigma)
{
    // The recursion works on q, a fitted function of sigma. The middle branch stays below 2.5
    // because its square root would turn negative past about 3.72. The fixed 0.1147705 is what the
    // middle branch gives at sigma 0.5, so q does not jump there and any smaller sigma blurs as
    // 0.5 does.
    float q;
    if (sigma >= 2.5f)
        q = 0.98711f * sigma - 0.9633f;
    else if (sigma >= 0.5f)
        q = 3.97156f - 4.14554f * static_cast<float>(std::sqrt(1.0 - 0.26891 * static_cast<double>(sigma)));
    else
        q = 0.1147705f;
    const float q2 = q * q, q3 = q2 * q;
    const float b0 = 1.57825f + 2.44413f * q + 1.4281f * q2 + 0.422205f * q3;
    const float b1 = 2.44413f * q + 2.85619f * q2 + 1.26661f * q3;
    const float b2 = -(1.4281f * q2 + 1.26661f * q3);
    const float b3 = 0.422205f * q3;
    // B is chosen so that B + (b1 + b2 + b3) / b0 = 1, which lets a constant line pass unchanged.
    // For q = 1, b0 is 5.8726 and b1 + b2 + b3 is 4.2944, so B is about 0.2687. Changing one
    // coefficient without B would brighten or darken the blurred plane.
    c[0] = 1.0f - (b1 + b2 + b3) / b0;
    c[1] = b0;
    c[2] = b1;
    c[3] = b2;
    c[4] = b3;
}

void MP_GaussRecursiveLineStrided(const float* x, float* out, float* f, float* y, int n, int stride, const float* c)
{
    // An empty line must leave here, since the start values below read x[0].
    if (n <= 0)
        return;
    const float B = c[0], b0 = c[1], b1 = c[2], b2 = c[3], b3 = c[4];
    const std::ptrdiff_t s = stride;
    // The three values before the line repeat its first sample, as if the edge went on to the
    // left. With the unit gain of the coefficients a flat border therefore stays flat. Sample i
    // lands in f[i + 3], hence n + 3 floats.
    f[0] = f[1] = f[2] = x[0];
    for (int i = 0; i < n; ++i)
        f[i + 3] = B * x[i * s] + (b1 * f[i + 2] + b2 * f[i + 1] + b3 * f[i]) / b0;
    // The backward pass starts from the last forward value in the same way, using the three places
    // after y[n - 1].
    y[n] = y[n + 1] = y[n + 2] = f[n + 2];
    // The forward loop has read the whole of x by now, so out may be the same line as x.
    for (int i = n - 1; i >= 0; --i) {
        y[i] = B * f[i + 3] + (b1 * y[i + 1] + b2 * y[i + 2] + b3 * y[i + 3]) / b0;
        out[i * s] = y[i];
    }
}

void MP_GaussRecursiveLine(const float* x, float* out, float* f, float* y, int n, const float* c)
{
    MP_GaussRecursiveLineStrided(x, out, f, y, n, 1, c);
}

namespace {

// K lines filtered side by side, one per vector lane, in the operations of
// MP_GaussRecursiveLineStrided (so every lane gives its bytes). Element n of
// lane j is at n * stepN + j * stepJ; `lanes` (<= K) lanes are real. f holds
// (n + 3) vectors; the backward recursion keeps its three values in registers.
constexpr int kRowLanes = 8;
// Also the lane count that TakeLines sizes its blocks by, so it must not fall below kRowLanes.
// Neighbouring columns are adjacent in memory, which lets a full block load and store with one
// copy.
constexpr int kColumnLanes = 16;

// Left undefined on purpose of the two specialisations below: a lane count other than 8 or 16 does
// not compile.
template <int K>
struct SLanes;
template <>
struct SLanes<kRowLanes>
{
    using V = float __attribute__((vector_size(kRowLanes * 4)));
};
template <>
struct SLanes<kColumnLanes>
{
    using V = float __attribute__((vector_size(kColumnLanes * 4)));
};

// Runs the forward recursion into fbuf and the backward one straight into out. The forward loop
// finishes reading before the first write, so in and out may coincide. n must be at least 1,
// because load(0) is read unconditionally, and fbuf needs the alignment of V, because it is
// accessed as an array of V.
template <int K>
inline void GaussLanes(const float* in, float* out, float* fbuf, int n, std::ptrdiff_t stepN, std::ptrdiff_t stepJ,
                       int lanes, const float* c)
{
    using V = typename SLanes<K>::V;
    static_assert(sizeof(V) == K * sizeof(float));
    V* f = reinterpret_cast<V*>(fbuf);
    // Adding a scalar to a zero vector copies it into every lane.
    const V B = V{} + c[0], b0 = V{} + c[1], b1 = V{} + c[2], b2 = V{} + c[3], b3 = V{} + c[4];
    // One plain copy of K floats is right when the lanes are neighbours and none is missing. Row
    // passes have stepJ = width and so normally gather float by float.
    const bool contiguous = stepJ == 1 && lanes == K;
    auto load = [&](int i) {
        V v = V{};
        const float* p = in + i * stepN;
        if (contiguous) {
            std::memcpy(&v, p, sizeof v);
        } else {
            // Lanes beyond `lanes` stay zero instead of being read, so a narrow last block does
            // not reach past the edge of the plane. They run through the arithmetic as zeros and
            // are left out again on storing.
            float lane[K] = {};
            for (int j = 0; j < lanes; ++j)
                lane[j] = p[j * stepJ];
            std::memcpy(&v, lane, sizeof v);
        }
        return v;
    };
    f[0] = f[1] = f[2] = load(0);
    for (int i = 0; i < n; ++i)
        f[i + 3] = B * load(i) + (b1 * f[i + 2] + b2 * f[i + 1] + b3 * f[i]) / b0;
    V y1 = f[n + 2], y2 = f[n + 2], y3 = f[n + 2];
    for (int i = n - 1; i >= 0; --i) {
        const V y = B * f[i + 3] + (b1 * y1 + b2 * y2 + b3 * y3) / b0;
        // Shift the oldest value first; in another order one result would overwrite a value that
        // the next step still needs.
        y3 = y2;
        y2 = y1;
        y1 = y;
        float* p = out + i * stepN;
        if (contiguous) {
            std::memcpy(p, &y, sizeof y);
        } else {
            // Writes back the real lanes and nothing else, since the places after them may belong
            // to the next row or to another task.
            float lane[K] = {};
            std::memcpy(lane, &y, sizeof y);
            for (int j = 0; j < lanes; ++j)
                p[j * stepJ] = lane[j];
        }
    }
}

MP_VECTOR_LOOP void GaussRowLanes(const float* in, float* out, float* f, int n, std::ptrdiff_t stride, int lanes,
                                  const float* c)
{
    // Along a row the samples are 1 apart and the eight lines are `stride` floats apart;
    // GaussColumnLanes swaps the two steps.
    GaussLanes<kRowLanes>(in, out, f, n, 1, stride, lanes, c);
}

MP_VECTOR_LOOP void GaussColumnLanes(const float* in, float* out, float* f, int n, std::ptrdiff_t stride, int lanes,
                                     const float* c)
{
    GaussLanes<kColumnLanes>(in, out, f, n, stride, 1, lanes, c);
}

// ---- The cores --------------------------------------------------------------------------

struct SRetinexJob
{
    int width;
    int height;
    int channel;       // 0..2, or -1: luminance
    // Clamped by RunCore before use; RestoreTask divides by it, so it must equal the number of
    // logs summed.
    int scales;
    bool first;        // first scale: the log sum starts
    // True selects the weights of colmap, false the fixed ones; read only when channel is -1.
    bool perPixel;
    float weights[3];  // fixed luminance weights
    float coefficients[5];
    const unsigned short* source;
    const unsigned short* colmap;
    unsigned short* result;
    // Input and output of a blur: after BlurPlane the blurred image is here again and plane2 holds
    // the row pass.
    float* plane1;
    float* plane2;
    // Three floats per pixel, interleaved like the image. In luminance mode only the third one is
    // used.
    float* sum;
    float* lines[MP_MAX_THREADS];  // one lane block per task
    float contrast;
};

int TaskCount()
{
    // Limits the count to 1..MP_MAX_THREADS, the size of SRetinexJob::lines. RunPass asks again
    // for each pass, so the thread count must not rise between TakeLines and the last blur, or a
    // task would index a line block that was not taken.
    const int n = MP_GetThreadCount();
    return n < 1 ? 1 : (n > MP_MAX_THREADS ? MP_MAX_THREADS : n);
}

void RunPass(TaskFunc func, SRetinexJob& job, int length)
{
    // Splits 0..length into bands, which are rows for most passes and blocks of columns for
    // ColumnPassTask. Callers rely on the bands being finished on return, because the next pass
    // reads what this one wrote.
    TaskFuncParams t{};
    t.job = &job;
    MP_MT_RunBands(func, &t, length, TaskCount());
}

// plane1 = value / 256 + 1 of the channel (or the luminance).
void LoadPlaneTask(TaskFuncParams t)
{
    const SRetinexJob& job = *static_cast<const SRetinexJob*>(t.job);
    const std::size_t w = std::size_t(job.width);
    // Band limits as pixel indices, in size_t so that rows times width cannot overflow an int.
    const std::size_t first = std::size_t(t.y0) * w, end = std::size_t(t.y1) * w;
    const unsigned short* s = job.source;
    float* p = job.plane1;
    if (job.channel >= 0) {
        const int c = job.channel;
        // The + 1 keeps the unblurred value at 1 or more, so that a black pixel has logarithm 0
        // and not minus infinity. 0 becomes 1 and 65535 becomes about 257.
        for (std::size_t i = first; i < end; ++i)
            p[i] = static_cast<float>(s[3 * i + c]) / 256.0f + 1.0f;
    } else if (job.perPixel) {
        const unsigned short* m = job.colmap;
        for (std::size_t i = first; i < end; ++i) {
            // Weights of 16 bits per channel; a weight sum of 32767 counts as 1.
            const float Y = (static_cast<float>(s[3 * i]) * static_cast<float>(m[3 * i]) +
                             static_cast<float>(s[3 * i + 1]) * static_cast<float>(m[3 * i + 1]) +
                             static_cast<float>(s[3 * i + 2]) * static_cast<float>(m[3 * i + 2])) /
                            32767.0f;
            p[i] = Y / 256.0f + 1.0f;
        }
    } else {
        const float wr = job.weights[0], wg = job.weights[1], wb = job.weights[2];
        for (std::size_t i = first; i < end; ++i) {
            const float Y = static_cast<float>(s[3 * i]) * wr + static_cast<float>(s[3 * i + 1]) * wg +
                            static_cast<float>(s[3 * i + 2]) * wb;
            p[i] = Y / 256.0f + 1.0f;
        }
    }
}

// Rows of plane1 into plane2, eight rows at a time.
void RowPassTask(TaskFuncParams t)
{
    const SRetinexJob& job = *static_cast<const SRetinexJob*>(t.job);
    const int w = job.width;
    float* f = job.lines[t.task_index];
    for (int y = t.y0; y < t.y1; y += kRowLanes) {
        // A band need not be a multiple of eight rows. Rows 10 to 28 run as 8, 8 and 3 lanes;
        // since a lane's result does not depend on its neighbours, the banding does not change the
        // image.
        const int lanes = t.y1 - y < kRowLanes ? t.y1 - y : kRowLanes;
        const std::size_t at = std::size_t(y) * std::size_t(w);
        GaussRowLanes(job.plane1 + at, job.plane2 + at, f, w, w, lanes, job.coefficients);
    }
}

// Columns of plane2 into plane1, sixteen columns at a time (the bands count
// blocks of sixteen columns).
void ColumnPassTask(TaskFuncParams t)
{
    const SRetinexJob& job = *static_cast<const SRetinexJob*>(t.job);
    const int w = job.width;
    float* f = job.lines[t.task_index];
    for (int b = t.y0; b < t.y1; ++b) {
        // A width of 100 gives 7 blocks, the last one starting at column 96 with 4 lanes. Blocks
        // write separate columns, so tasks do not meet in plane1.
        const int x = b * kColumnLanes;
        const int lanes = w - x < kColumnLanes ? w - x : kColumnLanes;
        GaussColumnLanes(job.plane2 + x, job.plane1 + x, f, job.height, w, lanes, job.coefficients);
    }
}

// plane1 blurred at sigma through plane2 (rows, then columns).
void BlurPlane(SRetinexJob& job, float sigma)
{
    // The coefficients are shared by both passes and are set before either starts. The column pass
    // reads across all rows of plane2, so it cannot begin until the row pass is complete.
    MP_GaussRecursiveCoefficients(job.coefficients, sigma);
    RunPass(RowPassTask, job, job.height);
    RunPass(ColumnPassTask, job, (job.width + kColumnLanes - 1) / kColumnLanes);
}

// Line blocks of T tasks for lines up to `longest`; false (none kept) when
// one cannot be had.
bool TakeLines(SRetinexJob& job, int T, int longest)
{
    // Sixteen lanes of longest + 3 vectors also cover the eight-lane row pass. A longest side of
    // 1920 needs 16 * 1923 = 30768 floats per task.
    const std::uint64_t floats = std::uint64_t(kColumnLanes) * std::uint64_t(longest + 3);
    for (int i = 0; i < T; ++i) {
        job.lines[i] = static_cast<float*>(MP_Alloc(floats * sizeof(float)));
        if (!job.lines[i]) {
            // Gives back the blocks taken so far, so that after a false the caller must not call
            // FreeLines.
            for (int k = 0; k < i; ++k)
                MP_Free(job.lines[k]);
            return false;
        }
    }
    return true;
}

void FreeLines(SRetinexJob& job, int T)
{
    // T must be the count that TakeLines succeeded with.
    for (int i = 0; i < T; ++i)
        MP_Free(job.lines[i]);
}

// The log sum of the channel: sum[3i + c] = ln plane1 (first scale) or += it.
void LogSumTask(TaskFuncParams t)
{
    const SRetinexJob& job = *static_cast<const SRetinexJob*>(t.job);
    const std::size_t w = std::size_t(job.width);
    const std::size_t first = std::size_t(t.y0) * w, end = std::size_t(t.y1) * w;
    // Luminance mode keeps its one sum in the third slot, where RestoreTask looks for it.
    const int c = job.channel >= 0 ? job.channel : 2;
    float* sum = job.sum;
    const float* p = job.plane1;
    // The first scale assigns, because nothing clears sum beforehand; this also starts each
    // channel afresh.
    if (job.first) {
        for (std::size_t i = first; i < end; ++i)
            sum[3 * i + c] = std::log(p[i]);
    } else {
        for (std::size_t i = first; i < end; ++i)
            sum[3 * i + c] += std::log(p[i]);
    }
}

// Colour restoration times the Retinex term, then the 16-bit mapping.
void RestoreTask(TaskFuncParams t)
{
    const SRetinexJob& job = *static_cast<const SRetinexJob*>(t.job);
    const std::size_t w = std::size_t(job.width);
    const std::size_t first = std::size_t(t.y0) * w, end = std::size_t(t.y1) * w;
    const float nS = static_cast<float>(job.scales);
    const unsigned short* s = job.source;
    float* sum = job.sum;
    unsigned short* out = job.result;
    const bool lum = job.channel < 0;
    for (std::size_t i = first; i < end; ++i) {
        const float I[3] = {static_cast<float>(s[3 * i]), static_cast<float>(s[3 * i + 1]),
                            static_cast<float>(s[3 * i + 2])};
        // The + 3 makes this the logarithm of the sum of the three (I + 1), matching hc below, and
        // keeps it finite for black.
        const float lsum = std::log(I[0] + I[1] + I[2] + 3.0f);
        const float Ls = sum[3 * i + 2];
        for (int c = 0; c < 3; ++c) {
            float hc = I[c] + 1.0f;
            float L = sum[3 * i + c];
            if (lum) {
                // The floor holds the logarithm of dark values at 2.08 or more in luminance mode.
                // lsum is still taken from the unlimited values.
                hc = hc > 8.0f ? hc : 8.0f;
                L = Ls;
            }
            // The first factor is ln(128 * share of the channel in the pixel), the second the log
            // distance from the surround, with L / nS as the mean log over the scales. A flat grey
            // of 25599 gives ln(128 / 3) = 3.753 times 10.150 - 4.615 = 5.535, so v is about 20.8,
            // just above the middle of the output mapping.
            const float v = (std::log(128.0f * hc) - lsum) * (std::log(hc) - L / nS);
            out[3 * i + c] = MP_RetinexToOutput(v, job.contrast);
        }
    }
}

void Report(int step, float offset, float span, float fraction)
{
    // Maps a fraction of this run onto the part of the progress bar given by offset and span.
    MP_ReportProgress(step, offset + fraction * span);
}

int RunCore(SRetinexJob& job, int progressStep, float progressOffset, float progressSpan)
{
    // Takes the buffers, then per channel loads plane1, blurs it scale by scale and adds up the
    // logs, and at the end restores all three channels at once. result is first written by that
    // last pass, so running out of memory leaves it as it was.
    const int w = job.width, h = job.height;
    const int T = TaskCount();
    const std::uint64_t n = std::uint64_t(w) * std::uint64_t(h);
    // Each request depends on the one before it, so `lines` being true means that the whole chain
    // succeeded. sum comes from MP_GetBuffer and is not part of release(), which hands back the
    // MP_Alloc memory.
    job.sum = reinterpret_cast<float*>(MP_GetBuffer(n * 3 * sizeof(float)));
    job.plane1 = job.sum ? static_cast<float*>(MP_Alloc(n * sizeof(float))) : nullptr;
    job.plane2 = job.plane1 ? static_cast<float*>(MP_Alloc(n * sizeof(float))) : nullptr;
    const bool lines = job.plane2 && TakeLines(job, T, w > h ? w : h);
    auto release = [&]() {
        if (lines)
            FreeLines(job, T);
        MP_Free(job.plane1);
        MP_Free(job.plane2);
    };
    if (!lines) {
        release();
        return MP_OUTOFMEMORY;
    }

    // The limit protects sigma[], which has MP_RETINEX_MAX_SCALES entries, and goes back into the
    // job for the division in RestoreTask.
    const int nS = job.scales < 1 ? 1 : (job.scales > MP_RETINEX_MAX_SCALES ? MP_RETINEX_MAX_SCALES : job.scales);
    job.scales = nS;
    float sigma[MP_RETINEX_MAX_SCALES];
    // An image of 1000 x 600 has base 50, so three scales get sigma 2, 8.25 and 27.
    MP_RetinexScales(sigma, nS, MP_RetinexBase(w, h));

    const bool lum = job.channel < 0;
    const int channels = lum ? 1 : 3;
    int blurs = 0;
    for (int c = 0; c < channels; ++c) {
        job.channel = lum ? -1 : c;
        // The blurs overwrite plane1, so it is loaded anew for each channel.
        RunPass(LoadPlaneTask, job, h);
        for (int j = 0; j < nS; ++j) {
            // plane1 is not reloaded between scales: each blur works on the previous one's result.
            // Variances add up, so sigma 2 followed by 8.25 acts like about 8.5. The scales must
            // therefore run in this order.
            BlurPlane(job, sigma[j]);
            job.first = j == 0;
            RunPass(LogSumTask, job, h);
            ++blurs;
            // The blurs make up the first 70 percent. With three channels and three scales, the
            // first blur of the second channel reports 0.7 * 4 / 9 = 0.31.
            Report(progressStep, progressOffset, progressSpan,
                   lum ? 0.7f * float(j + 1) / float(nS) : 0.7f * float(blurs) / float(3 * nS));
        }
    }
    Report(progressStep, progressOffset, progressSpan, 0.7f);
    // RestoreTask looks just at the sign: negative means one shared surround.
    job.channel = lum ? -1 : 0;
    // Restoration and mapping in one pass: each value is read once.
    RunPass(RestoreTask, job, h);
    Report(progressStep, progressOffset, progressSpan, 0.8f);
    Report(progressStep, progressOffset, progressSpan, 0.9f);
    release();
    return MP_SUCCESS;
}

// ---- The operators ------------------------------------------------------------------------

struct SRetinexMixJob
{
    const float* strength;
    const unsigned short* retinex;
};
// Second input of the mix tasks, whose t.job is taken up by the frame's MP_OperatorJob. Set under
// the operator lock before the mix; retinex points at a buffer that lives until the end of
// RunRetinexOperator.
SRetinexMixJob g_RetinexMix;

void StrengthTableTask(TaskFuncParams t)
{
    const MP_Params* p = t.params;
    const float* c = p->p[5];
    float* table = g_afCurveTable2;
    // Row 5 stores six points as x, y pairs; the call wants the six x first, then the six y.
    MP_cubicSplineFillTable(t.y0, t.y1, table, c[0], c[2], c[4], c[6], c[8], c[10], c[1], c[3], c[5], c[7], c[9],
                            c[11]);
    const float a = *static_cast<const float*>(t.job);
    // Scales the entries this band has just filled, so the strength is already in the table when
    // the mix reads it.
    for (int i = t.y0; i < t.y1; ++i)
        table[i] *= a;
}

// A = table[(int)((R + G + B) * 0.33333) & 0xFFFF]; out = R' A + (1 - A) R.
void PlainMixTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const auto [first, end] = MP_BandValues(t, job.width);
    const float* table = g_RetinexMix.strength;
    const unsigned short* r = g_RetinexMix.retinex;
    for (std::size_t i = first; i < end; i += 3) {
        const unsigned short* s = job.source + i;
        const float sum = static_cast<float>(s[0]) + static_cast<float>(s[1]) + static_cast<float>(s[2]);
        // White gives 196605 * 0.33333 = 65534.3 and so entry 65534; the mask keeps the index
        // inside the table.
        const float A = table[static_cast<int>(sum * 0.33333f) & 0xFFFF];
        for (int c = 0; c < 3; ++c) {
            float v = static_cast<float>(r[i + c]) * A + (1.0f - A) * static_cast<float>(s[c]);
            // The curve may leave 0..1 and push the mix out of range, so limit it before the
            // conversion, which drops the fraction.
            v = v > 0.0f ? (v < 65535.0f ? v : 65535.0f) : 0.0f;
            job.dest[i + c] = static_cast<unsigned short>(v);
        }
    }
}

// e = table at the mean of the source; the frame mixes (1 - e) c0 + e cr,
// then the layer method, the opacity and the shapes.
void MaskedMixTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const float* table = g_RetinexMix.strength;
    const unsigned short* r = g_RetinexMix.retinex;
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        const std::size_t i = (std::size_t(y) * std::size_t(job.width) + std::size_t(x)) * 3;
        // F receives the Retinex pixel and the returned value is its weight. S is on the 0..1
        // scale here, hence the factor 65535 in the index.
        MP_UnitLoad(F, r + i);
        return table[static_cast<int>((S[0] + S[1] + S[2]) * 0.33333f * 65535.0f) & 0xFFFF];
    });
}

int RunRetinexOperator(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params,
                       bool lum)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    // Held to the end, because the progress globals, g_afCurveTable2, g_RetinexMix and
    // g_OperatorJob are shared by operators.
    MP_OperatorLock lock;
    const int step = g_iKernelProgressStep;
    const float offset = g_fKernelProgressOffset, span = g_fKernelProgressScale;
    const std::uint64_t n = std::uint64_t(width) * std::uint64_t(height);
    // RGB48 whatever the caller's pixel size says.
    auto* result = static_cast<unsigned short*>(MP_Alloc(n * 6));
    const bool perPixel = lum && MP_GetLuminancePerPixelFlags() > 0;
    auto* colmap = result && lum ? static_cast<unsigned short*>(MP_Alloc(n * 6)) : nullptr;
    // Reached with colmap null if result failed, so result is the one buffer that may need
    // freeing.
    if (!result || (lum && !colmap)) {
        MP_Free(result);
        Report(step, offset, span, 1.0f);
        return MP_OUTOFMEMORY;
    }
    if (perPixel)
        MP_TMcalcColmap(0.25f, source, colmap, width, height);

    float a = params->p[1][0];
    // Settings of 0..1 give a contrast of 1 to 2.5, or 1.25 to 3.5 for luminance. The power 0.8
    // lifts middle strengths there: 0.5 becomes 0.574.
    float kappa = params->p[2][0] * 1.5f + 1.0f;
    if (lum) {
        a = std::pow(a, 0.8f);
        kappa = params->p[2][0] * 2.25f + 1.25f;
    }
    TaskFuncParams t{};
    t.params = params;
    t.job = &a;
    MP_MT_RunBands(StrengthTableTask, &t, MP_CURVE_TABLE_SIZE, MP_GetThreadCount());

    // 0 gives one scale, 0.5 three and 1 five; fractions are dropped, so 0.9 gives four.
    const int scales = static_cast<int>(params->p[0][0] * 4.0f + 1.0f);
    int rc = lum ? MP_RetinexLum(source, result, width, height, 3, kappa, scales, step, offset, span, params,
                                 perPixel ? colmap : nullptr)
                 : MP_RetinexRGB(source, result, width, height, 3, kappa, scales, step, offset, span);
    if (rc == MP_SUCCESS) {
        // Must precede the choice of the task, which reads the layer type and opacity this call
        // sets from rows 6 and 7. dest is first written by the pass below, after the core has
        // finished with source.
        MP_FrameBeginJob(width, height, source, dest, params, 6, 7);
        g_RetinexMix.strength = g_afCurveTable2;
        g_RetinexMix.retinex = result;
        const MP_OperatorJob& fj = g_OperatorJob;
        // Shapes, a layer method or partial opacity need the frame's blending; otherwise the plain
        // mix does.
        const bool masked = params->geometry_needed != 0 || fj.layertype > 0 || fj.layeropa < 1.0f;
        MP_RunOperatorMultiPass(masked ? MaskedMixTask : PlainMixTask, params, height, 1);
        rc = MP_FrameAbortCode();
    }
    Report(step, offset, span, 1.0f);
    MP_Free(result);
    MP_Free(colmap);
    return rc;
}

}  // namespace

int MP_GaussRecursivePlane(float* plane, float* temp, int width, int height, float sigma)
{
    if (!plane || !temp)
        return MP_ZEROPOINTER;
    if (MP_PixelCount(width, height) == 0)
        return MP_BADSIZE;
    // The zeroed rest of the job is enough, since the blur passes use just the size, the planes,
    // the lines and the coefficients.
    SRetinexJob job{};
    job.width = width;
    job.height = height;
    job.plane1 = plane;
    job.plane2 = temp;
    const int T = TaskCount();
    if (!TakeLines(job, T, width > height ? width : height))
        return MP_OUTOFMEMORY;
    BlurPlane(job, sigma);
    FreeLines(job, T);
    return MP_SUCCESS;
}

int MP_RetinexBase(int width, int height)
{
    const int m = width > height ? width : height;
    // A longest side of 300 gives 15 and is raised to 20, 1000 gives 50, and 6000 gives 300 and is
    // cut to 250.
    const int base = static_cast<int>(static_cast<double>(m) / 20.0);
    return base < 20 ? 20 : (base > 250 ? 250 : base);
}

void MP_RetinexScales(float* table, int n, int base)
{
    // At least 1, so a single scale does not divide by zero and gets sigma 2.
    const float d = static_cast<float>(n - 1 > 1 ? n - 1 : 1);
    for (int j = 0; j < n; ++j) {
        // Squaring packs the scales towards the small end: base 250 with five scales gives 2, 9.8,
        // 33.3, 72.3 and 127.
        const float q = static_cast<float>(j) / d;
        table[j] = static_cast<float>(base) * 0.5f * (q * q) + 2.0f;
    }
}

namespace {

SRetinexJob CoreJob(const unsigned short* source, unsigned short* result, int width, int height, float contrast,
                    int scales, int channel)
{
    // Planes, sum and line blocks start out null; RunCore fills them in.
    SRetinexJob job{};
    job.width = width;
    job.height = height;
    job.channel = channel;
    job.scales = scales;
    job.source = source;
    job.result = result;
    job.contrast = contrast;
    return job;
}

}  // namespace

int MP_RetinexRGB(const unsigned short* source, unsigned short* result, int width, int height, int channels,
                  float contrast, int scales, int progressStep, float progressOffset, float progressSpan)
{
    if (!source || !result || channels != 3)
        return MP_ZEROPOINTER;
    // Any channel of 0 or more selects the per-channel mode; RunCore steps through 0 to 2 itself.
    SRetinexJob job = CoreJob(source, result, width, height, contrast, scales, 0);
    return RunCore(job, progressStep, progressOffset, progressSpan);
}

int MP_RetinexLum(const unsigned short* source, unsigned short* result, int width, int height, int channels,
                  float contrast, int scales, int progressStep, float progressOffset, float progressSpan,
                  const MP_Params* params, const unsigned short* colourWeights)
{
    if (!source || !result || !params || channels != 3)
        return MP_ZEROPOINTER;
    SRetinexJob job = CoreJob(source, result, width, height, contrast, scales, -1);
    // Without colourWeights the fixed weights apply, whatever the flags say, so LoadPlaneTask does
    // not read a null colmap.
    job.perPixel = colourWeights && MP_GetLuminancePerPixelFlags() > 0;
    job.weights[0] = params->lumr;
    job.weights[1] = params->lumg;
    job.weights[2] = params->lumb;
    job.colmap = colourWeights;
    return RunCore(job, progressStep, progressOffset, progressSpan);
}

int MP_calcPixelRetinex(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                        MP_Params* params)
{
    return RunRetinexOperator(width, height, source, dest, params, false);
}

int MP_calcPixelLumRetinex(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                           MP_Params* params)
{
    return RunRetinexOperator(width, height, source, dest, params, true);
}
