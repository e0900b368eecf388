/*
 * Holds the network's scratch buffer and the table of feature images, and computes image means,
 * standardisation and three kinds of derived images on several threads. The image builders follow
 * one path: check the arguments, take the operator lock, describe the work in the single global
 * job, split the rows into bands, wait, and free the scratch. Workers read the job and write just
 * the output rows of their own band, using a scratch slice picked by task index. As there is one
 * job for everybody, it may only be filled and run under the lock.
 */
#include "engine/nn/mp_nn_features.h"

#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_vector_loop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Shared by all builders and read by the workers, so it must not change between BeginJob() and the
// end of RunBands().
SNNJob g_NNJob;

namespace {

// Grows on demand and is replaced, not extended; g_bufferSize is 0 whenever this is null.
float* g_buffer = nullptr;
std::uint64_t g_bufferSize = 0;
// The table owns these blocks; readers get plain pointers that end with the next free or
// replacement.
unsigned short* g_featureImages[MP_NN_FEATURE_IMAGES] = {};

inline int Clamp(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// Queues one task per non-empty band of the job's rows and waits.
void RunBands(TaskFunc func, int height)
{
    const int bands = MP_GetThreadCount();
    int start = 0;
    for (int i = 1; i <= bands; ++i) {
        // With fewer rows than threads some bands are empty: height 2 in 4 bands ends at 0, 1, 1,
        // 2, so only tasks 1 and 3 are queued. The start moves on only with a queued band, so no
        // row is lost or done twice.
        const int end = MP_NN_BandEnd(i, height, bands);
        if (end <= start)
            continue;
        TaskFuncParams p{};
        p.y0 = start;
        p.y1 = end;
        // Stays below the band count, which is also the number of scratch slices, so running tasks
        // never share one.
        p.task_index = i - 1;
        p.task_count = bands;
        p.job = &g_NNJob;
        MP_MT_RunTask(func, &p);
        start = end;
    }
    MP_MT_WaitForTasks();
}

// Fills the job block and its per-task scratch; false when the scratch
// cannot be allocated.
bool BeginJob(const unsigned short* src, unsigned short* dst, int width, int height, int radius, float scale,
              std::uint64_t taskBytes)
{
    SNNJob& j = g_NNJob;
    j.width = width;
    j.height = height;
    j.src = src;
    j.dst = dst;
    j.radius = radius;
    j.scale = scale;
    // Rounded up to a multiple of 64, for example 100 to 128, so each slice starts at a multiple
    // of 64 bytes from the block's start.
    j.taskBytes = (taskBytes + 63) / 64 * 64;
    j.scratch = nullptr;
    // A job without scratch succeeds with a null pointer and needs no EndJob().
    if (taskBytes == 0)
        return true;
    j.scratch = static_cast<unsigned char*>(MP_Alloc(j.taskBytes * std::uint64_t(MP_GetThreadCount())));
    return j.scratch != nullptr;
}

void EndJob()
{
    // The pointer is cleared so that the global job does not keep a freed block.
    MP_Free(g_NNJob.scratch);
    g_NNJob.scratch = nullptr;
}

unsigned char* TaskScratch(const SNNJob& j, int taskIndex)
{
    return j.scratch + j.taskBytes * std::uint64_t(taskIndex);
}

// Writes *rc only when it returns true. The pixel count is formed in 64 bits because width *
// height could overflow an int.
bool BadImage(const unsigned short* src, const void* dst, int width, int height, int* rc)
{
    if (!src || !dst) {
        *rc = MP_ZEROPOINTER;
        return true;
    }
    if (width < 1 || height < 1 || std::int64_t(width) * height > MP_MAX_PIXELS) {
        *rc = MP_BADSIZE;
        return true;
    }
    return false;
}

// ---- Channel sums of the means ----

void SumTask(TaskFuncParams t)
{
    SNNJob& j = *static_cast<SNNJob*>(t.job);
    const int w = j.width;
    std::uint64_t total[3] = {0, 0, 0};
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* p = j.src + size_t(y) * size_t(w) * 3;
        // Eight pixels at a time into 24 lanes, emptied every 8192 steps
        // (below 2^32 per lane).
        int x = 0;
        while (x + 8 <= w) {
            std::uint32_t lane[24] = {};
            // For w = 100 this takes 12 steps, or 96 pixels, and the loop after it adds the last
            // 4. A full run of 8192 steps reaches at most 8192 * 65535 = 536862720 per lane.
            const int steps = std::min((w - x) / 8, 8192);
            for (int i = 0; i < steps; ++i, p += 24)
                for (int k = 0; k < 24; ++k)
                    lane[k] += p[k];
            x += 8 * steps;
            // Lanes hold interleaved R, G, B, so lane k belongs to channel k % 3.
            for (int k = 0; k < 24; ++k)
                total[k % 3] += lane[k];
        }
        for (; x < w; ++x, p += 3)
            for (int c = 0; c < 3; ++c)
                total[c] += p[c];
    }
    for (int c = 0; c < 3; ++c)
        j.sums[t.task_index][c] = total[c];
}

// Exact channel sums of the image; false for a bad image.
bool ChannelSums(const unsigned short* image, int width, int height, std::uint64_t sums[3])
{
    sums[0] = sums[1] = sums[2] = 0;
    int rc = 0;
    // The image stands in for the destination as well, since nothing is written and a null there
    // would be refused.
    if (BadImage(image, image, width, height, &rc))
        return false;
    MP_OperatorLock lock;
    BeginJob(image, nullptr, width, height, 0, 0.0f, 0);
    // Empty bands write no row, and all rows are added up below, so totals of an earlier job must
    // be cleared first.
    std::memset(g_NNJob.sums, 0, sizeof(g_NNJob.sums));
    RunBands(SumTask, height);
    for (int i = 0; i < MP_MAX_THREADS; ++i)
        for (int c = 0; c < 3; ++c)
            sums[c] += g_NNJob.sums[i][c];
    return true;
}

// ---- Local deviation ----

// Grey of one row, padded by one column on each side.
void GreyRow(const unsigned short* row, int w, float* g)
{
    // The result lies in 0..1 and pixel x sits at g[x + 1], so g needs w + 2 entries. The padding
    // repeats the edge pixels.
    for (int x = 0; x < w; ++x)
        g[x + 1] = float(int(row[3 * x]) + int(row[3 * x + 1]) + int(row[3 * x + 2])) / 3.0f * MP_INV65535;
    g[0] = g[1];
    g[w + 1] = g[w];
}

// ---- Detail image: window moments by running sums ----

// Columns of one tile of the detail worker.
constexpr int kDetailTile = 128;

// Running sums of a sequence f over the window d = -r..r: box b = sum f,
// first moment m = sum d f and second moment q = sum d^2 f; step() moves the
// window by one with the element leaving (at d = -r) and entering (at r + 1).
struct SMoments
{
    std::int64_t b, m, q;
    inline void Step(std::int64_t out, std::int64_t in, std::int64_t r)
    {
        // Shifting the window lowers every remaining d by 1, which turns m into m - b and q into q
        // - 2m + b. The order matters: m needs the new b, and q needs t and the new b. Example
        // with r = 1, window 1, 2, 3 and 4 entering: b = 6, m = 2, q = 4 become t = 11, b = 9, m =
        // 2, q = 6, the moments of 2, 3, 4.
        const std::int64_t t = m + r * out + (r + 1) * in;
        b += in - out;
        m = t - b;
        q += (r + 1) * (r + 1) * in - r * r * out - 2 * t + b;
    }
};

// Moves the six vertical moment rows (vb1, vm1, vq1, vb2, vm2, vq2, n each
// from v) down by one row: out leaves, in enters.
MP_VECTOR_LOOP void DetailMomentsDown(const unsigned short* po, const unsigned short* pi, size_t n, std::int64_t r,
                                      std::int64_t* v)
{
    // This layout must match the one in MP_NN_DetailRGBWorker, which passes only the first row's
    // pointer.
    std::int64_t* vb1 = v;
    std::int64_t* vm1 = vb1 + n;
    std::int64_t* vq1 = vm1 + n;
    std::int64_t* vb2 = vq1 + n;
    std::int64_t* vm2 = vb2 + n;
    std::int64_t* vq2 = vm2 + n;
    const std::int64_t r1 = r + 1, rr = r * r, r1r1 = r1 * r1;
    for (size_t e = 0; e < n; ++e) {
        const std::int64_t o = po[e], i = pi[e], o2 = o * o, i2 = i * i;
        // The same update as SMoments::Step, written out for whole rows so the loop can be
        // vectorised; once for the values and once for their squares.
        const std::int64_t t1 = vm1[e] + r * o + r1 * i;
        const std::int64_t b1 = vb1[e] + i - o;
        vb1[e] = b1;
        vm1[e] = t1 - b1;
        vq1[e] = vq1[e] + r1r1 * i - rr * o - 2 * t1 + b1;
        const std::int64_t t2 = vm2[e] + r * o2 + r1 * i2;
        const std::int64_t b2 = vb2[e] + i2 - o2;
        vb2[e] = b2;
        vm2[e] = t2 - b2;
        vq2[e] = vq2[e] + r1r1 * i2 - rr * o2 - 2 * t2 + b2;
    }
}

// out[i] = integer part of sqrt(acc[i] / weight) for n sums (never below 0).
MP_VECTOR_LOOP void DetailRoots(const std::int64_t* acc, size_t n, double weight, unsigned short* out)
{
    for (size_t i = 0; i < n; ++i) {
        const double a = double(acc[i]);
        // The fraction is cut off, so 10.9 becomes 10. The cap keeps the conversion to 16 bits in
        // range.
        const double v = std::sqrt((a > 0.0 ? a : 0.0) / weight);
        out[i] = (unsigned short)(v < 65535.0 ? v : 65535.0);
    }
}

}  // namespace

// ---- Network scratch block ------------------------------------------------------

float* MP_NN_GetBuffer(std::uint64_t bytes)
{
    MP_OperatorLock lock;
    // A block that is large enough is returned as it is, with its old contents. A larger request
    // frees it first, which invalidates pointers handed out earlier and loses the data. On failure
    // the result is null and the size 0, so the next call tries again.
    if (g_bufferSize >= bytes)
        return g_buffer;
    MP_Free(g_buffer);
    g_buffer = static_cast<float*>(MP_Alloc(bytes));
    g_bufferSize = g_buffer ? bytes : 0;
    return g_buffer;
}

std::uint64_t MP_NN_GetBufferSize()
{
    return g_bufferSize;
}

void MP_NN_ClearBuffer()
{
    MP_OperatorLock lock;
    // In this mode the block is kept, so a caller cannot count on the memory being released.
    if (MP_GetLivePreviewMode() == 1)
        return;
    MP_Free(g_buffer);
    g_buffer = nullptr;
    g_bufferSize = 0;
}

// ---- Standardisation ---------------------------------------------------------------

void MP_NN_Standardize(int n, int stride, float* v)
{
    // Works in place on n values that lie stride apart, so one channel of interleaved data can be
    // treated alone. The values end with mean 0 and deviation 1: 1 and 3 (mean 2, deviation 1)
    // become -1 and 1.
    if (n < 1 || stride < 1 || !v)
        return;
    float sum = 0.0f;
    for (int i = 0; i < n; ++i)
        sum += v[size_t(i) * size_t(stride)];
    const float mean = sum / float(n);
    float sq = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float d = v[size_t(i) * size_t(stride)] - mean;
        sq += d * d;
    }
    float dev = std::sqrt(sq / float(n));
    // The floor avoids a division by zero for constant input, which comes out as about 0. Inputs
    // with less spread than this are not stretched to deviation 1.
    if (dev < 0.001f)
        dev = 0.001f;
    for (int i = 0; i < n; ++i) {
        float& x = v[size_t(i) * size_t(stride)];
        x = (x - mean) / dev;
    }
}

// ---- Image means ---------------------------------------------------------------------

float MP_NN_GetMeanGrey(const unsigned short* image, int width, int height)
{
    // The three channels count equally, and white gives 1. Adding integers first keeps the result
    // independent of how the rows were split among threads.
    std::uint64_t s[3];
    if (!ChannelSums(image, width, height, s))
        return 0.0f;
    const double n = double(width) * double(height);
    return float(double(s[0] + s[1] + s[2]) / 3.0 / 65535.0 / n);
}

void MP_NN_GetChannelMeans(const unsigned short* image, int width, int height, float* red, float* green,
                           float* blue)
{
    std::uint64_t s[3];
    const bool ok = ChannelSums(image, width, height, s);
    // For a bad image the sums are zero and n is 1, so the outputs are set to 0 and not left
    // undefined. Null output pointers are skipped.
    const double n = ok ? double(width) * double(height) : 1.0;
    float* out[3] = {red, green, blue};
    for (int c = 0; c < 3; ++c)
        if (out[c])
            *out[c] = float(double(s[c]) / 65535.0 / n);
}

void MP_NN_GetChannelPairMeans(const unsigned short* image, int width, int height, float* redGreen,
                               float* redBlue, float* greenBlue)
{
    std::uint64_t s[3];
    const bool ok = ChannelSums(image, width, height, s);
    const double n = ok ? double(width) * double(height) : 1.0;
    // Each result is the average of two channel means: red 1.0 and green 0.5 give 0.75 for the
    // first pair.
    const std::uint64_t pair[3] = {s[0] + s[1], s[0] + s[2], s[1] + s[2]};
    float* out[3] = {redGreen, redBlue, greenBlue};
    for (int c = 0; c < 3; ++c)
        if (out[c])
            *out[c] = float(double(pair[c]) * 0.5 / 65535.0 / n);
}

// ---- Feature images -------------------------------------------------------------------

void MP_NN_FreeFeatureImages()
{
    MP_OperatorLock lock;
    // Entries are set to null after the free, so a repeated call does nothing.
    for (unsigned short*& img : g_featureImages) {
        std::free(img);
        img = nullptr;
    }
}

unsigned short* MP_NN_GetFeatureImage(int index)
{
    // The caller only borrows the pointer. An index out of range gives null, like an empty entry.
    return index >= 0 && index < MP_NN_FEATURE_IMAGES ? g_featureImages[index] : nullptr;
}

void MP_NN_SetFeatureImage(int index, unsigned short* image)
{
    MP_OperatorLock lock;
    // Ownership passes to this function in every case, so a block with a bad index is freed here
    // and the caller must not touch it again.
    if (index < 0 || index >= MP_NN_FEATURE_IMAGES) {
        std::free(image);
        return;
    }
    // Storing the pointer that is already there must not free it. Passing null just empties the
    // entry.
    if (g_featureImages[index] != image)
        std::free(g_featureImages[index]);
    g_featureImages[index] = image;
}

// ---- Builders ------------------------------------------------------------------------

int MP_NN_BandEnd(int i, int height, int bands)
{
    // The last band ends exactly at height whatever the float division rounds to, so the bottom
    // rows are covered. For height 10 and 4 bands the ends are 2, 5, 7 and 10.
    if (bands < 1 || i >= bands)
        return height;
    const int end = int(float(i) * float(height) / float(bands));
    return std::min(height, std::max(0, end));
}

void MP_NN_LocalDeviationWorker(TaskFuncParams t)
{
    const SNNJob& j = *static_cast<const SNNJob*>(t.job);
    const int w = j.width, h = j.height;
    // Three padded grey rows, above, current and below, are reused as the band moves down, so each
    // step converts just one new row. Rows beyond the image repeat the edge row, while rows of a
    // neighbouring band are read from the source directly.
    float* ring[3];
    float* base = reinterpret_cast<float*>(TaskScratch(j, t.task_index));
    for (int k = 0; k < 3; ++k)
        ring[k] = base + size_t(k) * size_t(w + 2);
    const auto row = [&](int y) { return j.src + size_t(Clamp(y, 0, h - 1)) * size_t(w) * 3; };
    GreyRow(row(t.y0 - 1), w, ring[0]);
    GreyRow(row(t.y0), w, ring[1]);
    const float scale = j.scale;
    for (int y = t.y0; y < t.y1; ++y) {
        GreyRow(row(y + 1), w, ring[2]);
        const float* a = ring[0];
        const float* b = ring[1];
        const float* c = ring[2];
        unsigned short* out = j.dst + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            const float g = b[x + 1];
            float s = 0.0f;
            for (int k = 0; k < 3; ++k) {
                const float da = a[x + k] - g, db = b[x + k] - g, dc = c[x + k] - g;
                s += da * da + db * db + dc * dc;
            }
            // Root mean square difference of the 3 x 3 window from its centre. The centre itself
            // adds 0, so with greys in 0..1 m stays below about 0.943 and the root below gets no
            // negative argument.
            const float m = std::sqrt(s / 9.0f);
            // Raises small deviations strongly and peaks at m = 0.5, where the factor of scale is
            // about 0.84; a flat area gives 0.
            const float v = scale * std::sqrt(std::sqrt(2.0f * m * (1.0f - m)));
            out[x] = (unsigned short)std::clamp(v, 0.0f, 65535.0f);
        }
        // The oldest row moves to the end, where the next step overwrites it.
        std::rotate(ring, ring + 1, ring + 3);
    }
}

int MP_NN_CreateLocalDeviationImage(const unsigned short* src, unsigned short* dst, int width, int height,
                                    float scale)
{
    // Workers read source rows outside their band while others write, so src and dst must not
    // overlap. This also holds for the gradient and detail builders.
    int rc = MP_SUCCESS;
    if (BadImage(src, dst, width, height, &rc))
        return rc;
    // A NaN would pass through the clamp in the worker and have no valid conversion to 16 bits.
    if (!std::isfinite(scale))
        return MP_BADSIZE;
    MP_OperatorLock lock;
    // Three rows of width + 2 floats per task, as the ring in the worker expects.
    if (!BeginJob(src, dst, width, height, 1, scale, 3 * (std::uint64_t(width) + 2) * sizeof(float)))
        return MP_OUTOFMEMORY;
    RunBands(MP_NN_LocalDeviationWorker, height);
    EndJob();
    return MP_SUCCESS;
}

void MP_NN_GradientWorker(TaskFuncParams t)
{
    const SNNJob& j = *static_cast<const SNNJob*>(t.job);
    const int w = j.width, h = j.height, r = j.radius;
    const int rows = 2 * r + 1, pw = w + 2 * r;
    // S rows (R + G + B) padded by r columns, their horizontal box sums, and
    // the vertical box sums of the window.
    int* srow = reinterpret_cast<int*>(TaskScratch(j, t.task_index));
    int* hbox = srow + size_t(rows) * size_t(pw);
    int* vbox = hbox + size_t(rows) * size_t(w);
    float norm = 0.0f;
    // Differences at distance d are weighted 1 / d. The norm makes a full black to white edge come
    // out at scale * 32767.5, before the clamp, for any radius; the 3 accounts for the summed
    // channels. At radius 1 the norm is 6 and k = scale / 18.
    for (int d = 1; d <= r; ++d)
        norm += 1.0f / float(d);
    norm *= 2.0f * float(rows);
    const float k = j.scale / norm / 3.0f;
    if (r == 1) {
        // The same sums from a ring of three S rows, each made once.
        int* ring[3] = {srow, srow + pw, srow + 2 * size_t(pw)};
        int* vcol = srow + 3 * size_t(pw);
        unsigned short* ox = reinterpret_cast<unsigned short*>(vcol + pw);
        unsigned short* oy = ox + w;
        const auto fill = [&](int y, int* s) {
            const unsigned short* p = j.src + size_t(Clamp(y, 0, h - 1)) * size_t(w) * 3;
            for (int x = 0; x < w; ++x)
                s[x + 1] = int(p[3 * x]) + int(p[3 * x + 1]) + int(p[3 * x + 2]);
            s[0] = s[1];
            s[w + 1] = s[w];
        };
        fill(t.y0 - 1, ring[0]);
        fill(t.y0, ring[1]);
        for (int y = t.y0; y < t.y1; ++y) {
            fill(y + 1, ring[2]);
            const int* a = ring[0];
            const int* b = ring[1];
            const int* c = ring[2];
            // Column sums, then both values of a row in plain arrays; the
            // interleaved store last.
            for (int x = 0; x < w + 2; ++x)
                vcol[x] = a[x] + b[x] + c[x];
            for (int x = 0; x < w; ++x) {
                // Pixel x is at x + 1 in the padded rows, so this is the right column minus the
                // left one.
                const int gx = vcol[x + 2] - vcol[x];
                const int gy = (c[x] + c[x + 1] + c[x + 2]) - (a[x] + a[x + 1] + a[x + 2]);
                // Maps -65535..65535 to 0..65535, so a flat area gives 32767. The middle channel
                // of the output is not written; the caller has to fill it.
                ox[x] = (unsigned short)(std::clamp(float(gx) * k, -65535.0f, 65535.0f) * 0.5f + 32767.5f);
                oy[x] = (unsigned short)(std::clamp(float(gy) * k, -65535.0f, 65535.0f) * 0.5f + 32767.5f);
            }
            unsigned short* out = j.dst + size_t(y) * size_t(w) * 3;
            for (int x = 0; x < w; ++x) {
                out[3 * x] = ox[x];
                out[3 * x + 2] = oy[x];
            }
            std::rotate(ring, ring + 1, ring + 3);
        }
        return;
    }
    for (int y = t.y0; y < t.y1; ++y) {
        // Here the whole window is rebuilt for every output row, so the time grows with the
        // radius. Row i = r is the current one.
        for (int i = 0; i < rows; ++i) {
            const unsigned short* p = j.src + size_t(Clamp(y - r + i, 0, h - 1)) * size_t(w) * 3;
            int* s = srow + size_t(i) * size_t(pw);
            for (int x = 0; x < pw; ++x) {
                const int sx = Clamp(x - r, 0, w - 1);
                s[x] = int(p[3 * sx]) + int(p[3 * sx + 1]) + int(p[3 * sx + 2]);
            }
            int* hb = hbox + size_t(i) * size_t(w);
            for (int x = 0; x < w; ++x) {
                int sum = 0;
                for (int d = 0; d < rows; ++d)
                    sum += s[x + d];
                hb[x] = sum;
            }
        }
        for (int x = 0; x < pw; ++x) {
            int sum = 0;
            for (int i = 0; i < rows; ++i)
                sum += srow[size_t(i) * size_t(pw) + size_t(x)];
            vbox[x] = sum;
        }
        unsigned short* out = j.dst + size_t(y) * size_t(w) * 3;
        for (int x = 0; x < w; ++x) {
            float gx = 0.0f, gy = 0.0f;
            // The d = 0 terms cancel by symmetry, so the sum starts at 1. The column index has r
            // added for the padding, and the row index r + d lies below the centre.
            for (int d = 1; d <= r; ++d) {
                gx += float(vbox[x + r + d] - vbox[x + r - d]) / float(d);
                gy += float(hbox[size_t(r + d) * size_t(w) + size_t(x)] - hbox[size_t(r - d) * size_t(w) + size_t(x)]) /
                      float(d);
            }
            out[3 * x] = (unsigned short)(std::clamp(gx * k, -65535.0f, 65535.0f) * 0.5f + 32767.5f);
            out[3 * x + 2] = (unsigned short)(std::clamp(gy * k, -65535.0f, 65535.0f) * 0.5f + 32767.5f);
        }
    }
}

int MP_NN_CreateGradientImage(const unsigned short* src, unsigned short* dst, int width, int height, int radius,
                              float scale)
{
    int rc = MP_SUCCESS;
    if (BadImage(src, dst, width, height, &rc))
        return rc;
    // The radius limit also keeps the box sums inside an int: at 1000 they reach 3 * 65535 * 2001
    // = 393406605.
    if (radius < 1 || radius > 1000 || !std::isfinite(scale)) {
        std::fprintf(stderr, "MP_NN_CreateGradientImage: radius %d, scale %g refused\n", radius, double(scale));
        return MP_BADSIZE;
    }
    MP_OperatorLock lock;
    const std::uint64_t rows = 2 * std::uint64_t(radius) + 1;
    // In order: the padded rows, their horizontal box sums, and one row of vertical box sums.
    const std::uint64_t ints = rows * (std::uint64_t(width) + 2 * radius) + rows * std::uint64_t(width) +
                               std::uint64_t(width) + 2 * radius;
    if (!BeginJob(src, dst, width, height, radius, scale, ints * sizeof(int)))
        return MP_OUTOFMEMORY;
    RunBands(MP_NN_GradientWorker, height);
    EndJob();
    return MP_SUCCESS;
}

// Computes the root of the weighted mean of (v - f)^2 around each centre value v, with weight dx^2
// + dy^2. Expanded, this is v^2 * window - 2 * v * s1 + s2, where s1 and s2 are the weighted sums
// of the values and of their squares. Both come from running moments, so the time per pixel hardly
// depends on the radius.
void MP_NN_DetailRGBWorker(TaskFuncParams t)
{
    const SNNJob& j = *static_cast<const SNNJob*>(t.job);
    const int w = j.width, h = j.height, r = j.radius;
    const std::int64_t R = r;
    // Sum of dx^2 + dy^2 over the window.
    const std::int64_t window = 2 * (2 * R + 1) * (R * (R + 1) * (2 * R + 1) / 3);
    const double weight = double(window);
    const auto row = [&](int y) { return j.src + size_t(Clamp(y, 0, h - 1)) * size_t(w) * 3; };
    // Column tiles keep the moments in cache; each tile's moments cover its
    // columns and the r columns the window reaches beyond them.
    for (int tx0 = 0; tx0 < w; tx0 += kDetailTile) {
        const int tx1 = std::min(w, tx0 + kDetailTile);
        // One column more than r on the right, because the step after the tile's last pixel
        // already reads it. With w = 1000, r = 3 and tx0 = 128 the columns are 125..259, 135 in
        // all.
        const int cx0 = std::max(0, tx0 - r), cx1 = std::min(w, tx1 + r + 1);
        const size_t n = size_t(cx1 - cx0) * 3, first = size_t(cx0) * 3;
        // Vertical moments of the values (1) and their squares (2) per column
        // and channel, moved down the band one row at a time.
        std::int64_t* vb1 = reinterpret_cast<std::int64_t*>(TaskScratch(j, t.task_index));
        std::int64_t* vm1 = vb1 + n;
        std::int64_t* vq1 = vm1 + n;
        std::int64_t* vb2 = vq1 + n;
        std::int64_t* vm2 = vb2 + n;
        std::int64_t* vq2 = vm2 + n;
        std::int64_t* accRow = vq2 + n;
        // The scratch still holds the moments of the previous tile, and the loop below only adds.
        std::memset(vb1, 0, 6 * n * sizeof(std::int64_t));
        for (int d = -r; d <= r; ++d) {
            // Clamped rows enter once per position, so at the image edge the edge row counts
            // several times.
            const unsigned short* p = row(t.y0 + d) + first;
            const std::int64_t d2 = std::int64_t(d) * d;
            for (size_t e = 0; e < n; ++e) {
                const std::int64_t v = p[e], v2 = v * v;
                vb1[e] += v;
                vm1[e] += d * v;
                vq1[e] += d2 * v;
                vb2[e] += v2;
                vm2[e] += d * v2;
                vq2[e] += d2 * v2;
            }
        }
        for (int y = t.y0; y < t.y1; ++y) {
            const unsigned short* centre = row(y);
            unsigned short* out = j.dst + size_t(y) * size_t(w) * 3;
            // Horizontal moments of the three channels side by side: of the
            // vertical boxes (dx^2 weights) and boxes of the vertical second
            // moments (dy^2 weights). Element index relative to the tile.
            SMoments b1[3], b2[3];
            std::int64_t q1[3], q2[3];
            for (int c = 0; c < 3; ++c) {
                // The horizontal sums start afresh in each row at the tile's left edge, which
                // makes the tiles independent of each other.
                b1[c] = b2[c] = SMoments{0, 0, 0};
                q1[c] = q2[c] = 0;
            }
            for (int d = -r; d <= r; ++d) {
                const size_t e = size_t(Clamp(tx0 + d, 0, w - 1) - cx0) * 3;
                const std::int64_t d2 = std::int64_t(d) * d;
                for (int c = 0; c < 3; ++c) {
                    b1[c].b += vb1[e + c];
                    b1[c].m += d * vb1[e + c];
                    b1[c].q += d2 * vb1[e + c];
                    b2[c].b += vb2[e + c];
                    b2[c].m += d * vb2[e + c];
                    b2[c].q += d2 * vb2[e + c];
                    q1[c] += vq1[e + c];
                    q2[c] += vq2[e + c];
                }
            }
            for (int x = tx0; x < tx1; ++x) {
                const size_t eo = size_t(Clamp(x - r, 0, w - 1) - cx0) * 3;
                const size_t ei = size_t(Clamp(x + r + 1, 0, w - 1) - cx0) * 3;
                for (int c = 0; c < 3; ++c) {
                    const std::int64_t v = centre[size_t(x) * 3 + size_t(c)];
                    // The dx^2 part comes from the horizontal second moment of the vertical boxes,
                    // the dy^2 part from the plain sum of the vertical second moments.
                    const std::int64_t s1 = b1[c].q + q1[c], s2 = b2[c].q + q2[c];
                    accRow[size_t(x - tx0) * 3 + size_t(c)] = v * v * window - 2 * v * s1 + s2;
                    // The window moves on only after the pixel was stored, because the sums still
                    // belong to x up to here.
                    b1[c].Step(vb1[eo + c], vb1[ei + c], R);
                    b2[c].Step(vb2[eo + c], vb2[ei + c], R);
                    q1[c] += vq1[ei + c] - vq1[eo + c];
                    q2[c] += vq2[ei + c] - vq2[eo + c];
                }
            }
            DetailRoots(accRow, size_t(tx1 - tx0) * 3, weight, out + size_t(tx0) * 3);
            // No row follows in this band, so the move would be wasted.
            if (y + 1 >= t.y1)
                break;
            // Row y - r leaves and row y + r + 1 enters, both clamped like the rows of the first
            // window; otherwise the subtraction would not cancel what was added.
            DetailMomentsDown(row(y - r) + first, row(y + r + 1) + first, n, R, vb1);
        }
    }
}

int MP_NN_CreateDetailRGBImage(const unsigned short* src, unsigned short* dst, int width, int height, int radius)
{
    // Taken before the lock, so the printed time includes any wait for it.
    const auto start = std::chrono::steady_clock::now();
    int rc = MP_SUCCESS;
    if (BadImage(src, dst, width, height, &rc))
        return rc;
    if (radius < 1 || radius > 150) {
        std::fprintf(stderr, "MP_NN_CreateDetailRGBImage: radius %d refused\n", radius);
        return MP_BADSIZE;
    }
    MP_OperatorLock lock;
    // The widest column range a tile can need; it has to agree with cx0 and cx1 in the worker. Six
    // moment rows of this width and one result row of a tile, three channels each, make up the
    // slice.
    const std::uint64_t columns = std::min<std::uint64_t>(width, kDetailTile + 2 * std::uint64_t(radius) + 1);
    if (!BeginJob(src, dst, width, height, radius, 0.0f, (6 * columns + kDetailTile) * 3 * sizeof(std::int64_t)))
        return MP_OUTOFMEMORY;
    RunBands(MP_NN_DetailRGBWorker, height);
    EndJob();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("MP_NN_CreateDetailRGBImage: %6.3f ms \r\n", ms);
    return MP_SUCCESS;
}
