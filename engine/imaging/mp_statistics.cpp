/*
 * Measures noise, sharpness, colour, brightness, contrast and detail of 16-bit RGB images, derives
 * luminance weights from them, and erodes grey maps. Most entry points build a job on their stack,
 * pass a task to MP_MT_RunBands and combine the results once it returns, so they rely on the bands
 * being finished by then. Measuring tasks sum into locals and store into the slot or block of
 * their task_index, while the erosion writes its own rows, so bands need no locks. Contrast and
 * the unbanded luminance weights run as plain loops instead. The timer is started on entry to the
 * estimates because the log lines read the elapsed time from it.
 */
#include "engine/imaging/mp_statistics.h"

#include "engine/imaging/mp_resample.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Size of the per-band result arrays. Callers whose tasks store by task_index into these arrays
// must keep their band count at or below it.
constexpr int kMaxSlots = 64;
// Slightly less than a third: a white pixel's sum of 196605 becomes about 65534.3, not 65535.
constexpr float kThird = 0.33333f;

// Stands in for a grey value without a division. The range is 0..196605, which leaves room in an
// int for the 3x3 masks below.
inline int ChannelSum(const unsigned short* p)
{
    return int(p[0]) + int(p[1]) + int(p[2]);
}

// For normally distributed values with zero mean, the mean absolute value times sqrt(pi / 2) is
// the standard deviation. LaplaceSigma uses this to turn summed absolute mask responses into a
// sigma.
inline float HalfPiRoot()
{
    return std::sqrt(1.5707964f);
}

bool LogEnabled()
{
    return MP_GetDebugOutput() != 0 && MP_GetRealtimePreview() != 1;
}

// First row >= from on the grid origin, origin + step, ...
inline int FirstGridRow(int from, int origin, int step)
{
    if (from <= origin)
        return origin;
    // Rounds up to the next grid row, so the sampled rows do not depend on where the bands are
    // cut. From row 5 with origin 1 and step 3 this is 1 + (6 / 3) * 3 = 7, the row after 4 on the
    // grid.
    return origin + ((from - origin + step - 1) / step) * step;
}

int EstimateBandCount()
{
    return std::max(1, std::min(kMaxSlots, MP_BAND_MULTIPLIER * MP_GetThreadCount()));
}

// Shared job of the grid estimates: integer sums per band slot.
struct GridJob
{
    const unsigned short* image;
    int width;
    int height;
    int step;
    int64_t isum[kMaxSlots];
    // Used by ColorTask, whose samples are ratios; the other grid tasks add up integers in isum.
    double fsum[kMaxSlots];
};

void RunGrid(TaskFunc func, GridJob* job, int bands)
{
    // The totals add up all 64 slots, so slots that no band writes must hold zero.
    std::fill(job->isum, job->isum + kMaxSlots, 0);
    std::fill(job->fsum, job->fsum + kMaxSlots, 0.0);
    TaskFuncParams tmpl{};
    tmpl.job = job;
    MP_MT_RunBands(func, &tmpl, job->height, bands);
}

int64_t TotalInt(const GridJob& job)
{
    int64_t s = 0;
    for (int i = 0; i < kMaxSlots; ++i)
        s += job.isum[i];
    return s;
}

// 3x3 masks on the channel sum, sampled on rows/columns 1, 1 + s, ...
void NoiseTask(TaskFuncParams t)
{
    GridJob* job = static_cast<GridJob*>(t.job);
    const int w = job->width, h = job->height, s = job->step;
    const size_t stride = size_t(w) * 3;
    int64_t sum = 0;
    // The mask reads the rows above and below, so the first and last image rows are never centres.
    // The column loop keeps the same margin of one pixel.
    const int end = std::min(t.y1, h - 1);
    for (int y = FirstGridRow(std::max(t.y0, 1), 1, s); y < end; y += s) {
        const unsigned short* u = job->image + stride * (y - 1);
        const unsigned short* m = u + stride;
        const unsigned short* d = m + stride;
        for (int x = 1; x < w - 1; x += s) {
            const int i = x * 3;
            // Weights 1 -2 1 / -2 4 -2 / 1 -2 1. Flat areas, even gradients and straight
            // horizontal or vertical edges cancel to 0, so that mostly noise and fine texture
            // remain. The response is at most 8 * 196605 = 1572840 and fits an int.
            const int k = 4 * ChannelSum(m + i) -
                          2 * (ChannelSum(m + i - 3) + ChannelSum(m + i + 3) + ChannelSum(u + i) +
                               ChannelSum(d + i)) +
                          ChannelSum(u + i - 3) + ChannelSum(u + i + 3) + ChannelSum(d + i - 3) +
                          ChannelSum(d + i + 3);
            sum += k < 0 ? -k : k;
        }
    }
    job->isum[t.task_index] = sum;
}

void SharpenTask(TaskFuncParams t)
{
    GridJob* job = static_cast<GridJob*>(t.job);
    const int w = job->width, h = job->height, s = job->step;
    const size_t stride = size_t(w) * 3;
    int64_t sum = 0;
    const int end = std::min(t.y1, h - 1);
    for (int y = FirstGridRow(std::max(t.y0, 1), 1, s); y < end; y += s) {
        const unsigned short* u = job->image + stride * (y - 1);
        const unsigned short* m = u + stride;
        const unsigned short* d = m + stride;
        for (int x = 1; x < w - 1; x += s) {
            const int i = x * 3;
            // Centre times 8 minus the eight neighbours. Unlike the mask in NoiseTask, this one
            // answers to straight edges: where only the right-hand column is brighter, by 300 in
            // the sum, it gives -900 and the noise mask gives 0.
            const int k = 8 * ChannelSum(m + i) -
                          (ChannelSum(m + i - 3) + ChannelSum(m + i + 3) + ChannelSum(u + i - 3) +
                           ChannelSum(u + i) + ChannelSum(u + i + 3) + ChannelSum(d + i - 3) +
                           ChannelSum(d + i) + ChannelSum(d + i + 3));
            sum += k < 0 ? -k : k;
        }
    }
    job->isum[t.task_index] = sum;
}

// Adds up how far the channels lie from their mean, relative to that mean, on every third row and
// column. Grey pixels give nearly 0; (60000, 30000, 0) has a mean near 30000 and a deviation of
// 60001, so it adds about 2.
void ColorTask(TaskFuncParams t)
{
    GridJob* job = static_cast<GridJob*>(t.job);
    const int w = job->width;
    const size_t stride = size_t(w) * 3;
    double sum = 0.0;
    for (int y = FirstGridRow(t.y0, 0, 3); y < t.y1; y += 3) {
        const unsigned short* row = job->image + stride * y;
        for (int x = 0; x < w; x += 3) {
            const unsigned short* p = row + x * 3;
            const float m = float(ChannelSum(p)) * kThird;
            const int l = int(m);
            const int dev = std::abs(l - int(p[0])) + std::abs(l - int(p[1])) + std::abs(l - int(p[2]));
            // The 0.001 keeps a black pixel from dividing by zero; it then adds 0.
            sum += double(float(dev) / (m + 0.001f));
        }
    }
    job->fsum[t.task_index] = sum;
}

void GammaTask(TaskFuncParams t)
{
    GridJob* job = static_cast<GridJob*>(t.job);
    const int w = job->width;
    const size_t stride = size_t(w) * 3;
    int64_t sum = 0;
    for (int y = FirstGridRow(t.y0, 0, 2); y < t.y1; y += 2) {
        const unsigned short* row = job->image + stride * y;
        for (int x = 0; x < w; x += 2)
            sum += ChannelSum(row + x * 3);
    }
    job->isum[t.task_index] = sum;
}

// sqrt(pi / 2) * (sum * 0.33333 / 65535) / divisor, 0 for a grid without samples.
float LaplaceSigma(int64_t sum, int64_t divisor)
{
    if (divisor <= 0)
        return 0.0f;
    // The sum is brought to a 0..1 grey scale before the division. Callers put both the sample
    // count and the factor 6 into the divisor.
    return HalfPiRoot() * (float(sum) * kThird * MP_INV65535) / float(divisor);
}

// ---- Displacement measure --------------------------------------------------------

struct CompareJob
{
    const unsigned short* image;
    int width;
    int height;
    int step;
    // Window radius: samples keep this distance from the image borders, and displacements run from
    // -e to e both ways.
    int e;
    int first;      // first row of the band range
    int64_t* sums;  // (band count) x (N x N) squared-difference sums
};

// Compares each sampled pixel with every pixel of the window around it and keeps one
// squared-difference sum per displacement. The entries follow dy, then dx, and the middle one
// stays 0 because it compares the pixel with itself.
void CompareTask(TaskFuncParams t)
{
    const CompareJob* job = static_cast<const CompareJob*>(t.job);
    const int w = job->width, e = job->e, s = job->step, n = 2 * e + 1;
    const size_t stride = size_t(w) * 3;
    // Each band owns a block of n * n sums, so the buffer must hold one block for every
    // task_index.
    int64_t* acc = job->sums + size_t(t.task_index) * n * n;
    // Bands are cut over the inner rows counted from 0; adding first turns them into image rows,
    // so y + dy stays inside the image.
    const int y0 = job->first + t.y0, y1 = job->first + t.y1;
    for (int y = FirstGridRow(y0, e, s); y < y1; y += s) {
        for (int x = e; x < w - e; x += s) {
            const int c = ChannelSum(job->image + stride * y + size_t(x) * 3);
            int64_t* a = acc;
            for (int dy = -e; dy <= e; ++dy) {
                const unsigned short* row = job->image + stride * (y + dy);
                for (int dx = -e; dx <= e; ++dx) {
                    // Held in 64 bits because a difference can reach 196605, whose square is far
                    // beyond a 32-bit int.
                    const int64_t d = ChannelSum(row + size_t(x + dx) * 3) - c;
                    *a++ += d * d;
                }
            }
        }
    }
}

// ---- Automatic luminance weights -----------------------------------------------------

struct LumJob
{
    const unsigned short* image;
    int width;
    int64_t w[kMaxSlots], r[kMaxSlots], g[kMaxSlots], b[kMaxSlots];
};

// Gathers weighted channel sums on every fourth row and column, in integers. Mid-tones count most,
// while near-black and near-white pixels count little or nothing.
void LumTask(TaskFuncParams t)
{
    LumJob* job = static_cast<LumJob*>(t.job);
    const int w = job->width;
    const size_t stride = size_t(w) * 3;
    int64_t sw = 0, sr = 0, sg = 0, sb = 0;
    for (int y = FirstGridRow(t.y0, 0, 4); y < t.y1; y += 4) {
        const unsigned short* row = job->image + stride * y;
        // A column is sampled only if the group of four that it starts is complete; the unbanded
        // loop has no such condition.
        for (int x = 0; x + 3 < w; x += 4) {
            const unsigned short* p = row + x * 3;
            const int S = ChannelSum(p);
            // A tent over the channel sum: 384 at S = 98304, falling to 0 at black and white. A
            // pixel with 32768 in each channel gets 384 and adds (384 * 32768) >> 8 = 49152 per
            // channel.
            const int om = (98304 - std::abs(S - 98304)) >> 8;
            sw += om;
            sr += (om * int(p[0])) >> 8;
            sg += (om * int(p[1])) >> 8;
            sb += (om * int(p[2])) >> 8;
        }
    }
    const int i = t.task_index;
    job->w[i] = sw;
    job->r[i] = sr;
    job->g[i] = sg;
    job->b[i] = sb;
}

void NormaliseWeights(float& r, float& g, float& b)
{
    float s = r + g + b;
    // Avoids a division by zero for black input. Three zero weights stay zero, so callers cannot
    // count on a sum of 1 afterwards.
    if (s <= 0.001f)
        s = 0.001f;
    r /= s;
    g /= s;
    b /= s;
}

// ---- Soft erosion ------------------------------------------------------------------

struct ErodeJob
{
    // Must not be the same buffer as dst, because neighbouring rows are still read after others
    // have been written.
    const unsigned short* src;
    unsigned short* dst;
    int width;
    int height;
};

// Replaces each value by the mean of itself and its strictly darker neighbours, so values can fall
// but never rise. With 100 in the centre, 40 and 70 among the neighbours and the rest at 100 or
// more, the result is (100 + 40 + 70) / 3 = 70. Without a darker neighbour the value is kept.
void ErodeTask(TaskFuncParams t)
{
    const ErodeJob* job = static_cast<const ErodeJob*>(t.job);
    const int w = job->width, h = job->height;
    for (int y = t.y0; y < t.y1; ++y) {
        // Rows and columns beyond the border repeat the nearest one, so edge pixels need no
        // separate case.
        const unsigned short* u = job->src + size_t(std::max(y - 1, 0)) * w;
        const unsigned short* m = job->src + size_t(y) * w;
        const unsigned short* d = job->src + size_t(std::min(y + 1, h - 1)) * w;
        unsigned short* o = job->dst + size_t(y) * w;
        for (int x = 0; x < w; ++x) {
            const int xl = x > 0 ? x - 1 : 0;
            const int xr = x < w - 1 ? x + 1 : w - 1;
            const int c = m[x];
            const int nb[8] = {u[xl], u[x], u[xr], m[xl], m[xr], d[xl], d[x], d[xr]};
            int sum = 0, count = 0;
            for (int k = 0; k < 8; ++k) {
                if (nb[k] < c) {
                    sum += nb[k];
                    ++count;
                }
            }
            o[x] = static_cast<unsigned short>((c + sum) / (1 + count));
        }
    }
}

// ---- Weighted detail ---------------------------------------------------------------

struct DetailJob
{
    const unsigned short* image;
    const unsigned short* weights;
    int width;
    int height;
    int step;
    double sum[kMaxSlots];
    int maxD[kMaxSlots];
    int64_t count[kMaxSlots];
};

// Flattens large differences strongly: 256 becomes 2, and 1 stays 1.
inline float EighthRoot(float v)
{
    return std::sqrt(std::sqrt(std::sqrt(v)));
}

void DetailTask(TaskFuncParams t)
{
    DetailJob* job = static_cast<DetailJob*>(t.job);
    const int w = job->width, h = job->height, q = job->step;
    const size_t stride = size_t(w) * 3;
    double sum = 0.0;
    int maxD = 0;
    int64_t count = 0;
    for (int y = FirstGridRow(t.y0, 0, q); y < t.y1; y += q) {
        const unsigned short* ru = job->image + stride * std::max(y - 1, 0);
        const unsigned short* ry = job->image + stride * y;
        const unsigned short* rd = job->image + stride * std::min(y + 1, h - 1);
        const unsigned short* wr = job->weights + size_t(w) * y;
        // Leaves out the first and last column so that the three-sample sums around k stay within
        // the row. Images narrower than 3 pixels therefore give no samples.
        for (int x = 1; x < w - 1; x += q) {
            // Index of the middle channel of pixel x, so T3(r, k) adds up that pixel's three
            // channels.
            const int k = 3 * x + 1;
            auto T3 = [](const unsigned short* r, int j) {
                return int(r[j - 1]) + int(r[j]) + int(r[j + 1]);
            };
            const int J = T3(ru, k);
            const int D = std::abs(T3(ry, k - 1) - J) + std::abs(T3(ry, k + 1) - J) +
                          std::abs(T3(ru, k - 1) - J) + std::abs(T3(ru, k + 1) - J) +
                          std::abs(T3(rd, k - 1) - J) + std::abs(T3(rd, k) - J) +
                          std::abs(T3(rd, k + 1) - J);
            sum += double(EighthRoot(float(D)) * float(wr[x]));
            // The maximum is kept as the raw D; MP_MT_CalcWeightedDetail takes its eighth root
            // once, after the bands are merged.
            maxD = std::max(maxD, D);
            ++count;
        }
    }
    job->sum[t.task_index] = sum;
    job->maxD[t.task_index] = maxD;
    job->count[t.task_index] = count;
}

} // namespace

// Runs the noise mask over a grid of the given step and returns ten times the resulting sigma,
// while the log shows the sigma itself. A step below 1 is taken as 1.
float MP_UI_EstimateDeNoise(int width, int height, const unsigned short* image, int step)
{
    MP_StartTimer();
    if (!image || width <= 0 || height <= 0)
        return 0.0f;
    const int s = std::max(step, 1);
    GridJob job{image, width, height, s, {}, {}};
    RunGrid(NoiseTask, &job, EstimateBandCount());
    // Samples per direction times 6, the root of the mask's summed squared weights (36). A width
    // of 302 with step 3 counts as 300 / 3 - 2 = 98 columns.
    const int64_t div = int64_t((width - 2) / s - 2) * int64_t((height - 2) / s - 2) * 6;
    // Both factors are tested separately because two negative ones would multiply to a positive
    // divisor.
    const float sigma = ((width - 2) / s - 2 > 0 && (height - 2) / s - 2 > 0)
                            ? LaplaceSigma(TotalInt(job), div)
                            : 0.0f;
    if (LogEnabled())
        std::printf("%11.4f ms Estimate DeNoise - %f\r\n", MP_GetTimerElapsedMs(), double(sigma));
    return sigma * 10.0f;
}

float MP_UI_EstimateColor(int width, int height, const unsigned short* image)
{
    MP_StartTimer();
    if (!image || width <= 0 || height <= 0)
        return 0.0f;
    GridJob job{image, width, height, 3, {}, {}};
    RunGrid(ColorTask, &job, EstimateBandCount());
    double sum = 0.0;
    for (int i = 0; i < kMaxSlots; ++i)
        sum += job.fsum[i];
    // One pixel in nine is sampled. Images of fewer than nine pixels give a divisor of 0 and a
    // result of 0.
    const int64_t div = int64_t(width) * height / 9;
    const float result = div > 0 ? float(sum) * kThird / float(div) : 0.0f;
    if (LogEnabled())
        std::printf("%11.4f ms Estimate Color - %f\r\n", MP_GetTimerElapsedMs(), double(result));
    return result;
}

// Returns the mean brightness on a 0..1 scale from every second row and column, not an exponent.
float MP_UI_EstimateGamma(int width, int height, const unsigned short* image)
{
    MP_StartTimer();
    if (!image || width <= 0 || height <= 0)
        return 0.0f;
    GridJob job{image, width, height, 2, {}, {}};
    RunGrid(GammaTask, &job, EstimateBandCount());
    const int64_t div = int64_t(width / 2) * height / 2;
    const float result =
        div > 0 ? float(TotalInt(job)) * kThird * MP_INV65535 / float(div) : 0.0f;
    if (LogEnabled())
        std::printf("%11.4f ms Estimate Gamma - %f\r\n", MP_GetTimerElapsedMs(), double(result));
    return result;
}

// The step decides how many pixels enter the sum but not the divisor, so results are on the
// intended scale with a step of 3.
float MP_UI_EstimateSharpen(int width, int height, int step, const unsigned short* image)
{
    MP_StartTimer();
    if (!image || width <= 0 || height <= 0)
        return 0.0f;
    const int s = std::max(step, 1);
    GridJob job{image, width, height, s, {}, {}};
    RunGrid(SharpenTask, &job, EstimateBandCount());
    // the divisor counts the samples of the callers' step 3
    const int64_t a = (width - 2) / 3 - 2, b = (height - 2) / 3 - 2;
    const float result = (a > 0 && b > 0) ? LaplaceSigma(TotalInt(job), a * b * 6) : 0.0f;
    if (LogEnabled())
        std::printf("%11.4f ms Estimate Sharpen - %f\r\n", MP_GetTimerElapsedMs(), double(result));
    return result;
}

// Measures how much the image differs from itself under small shifts: one root of summed squares
// per displacement, averaged over the window. A window of 1 compares each pixel only with itself
// and gives 0; an image that is too small for the window also gives 0.
float MP_UI_EstimateSharpenImageCompare(int width, int height, int step,
                                        const unsigned short* image, int windowSize)
{
    MP_StartTimer();
    float result = 0.0f;
    const int s = std::max(step, 1);
    const int e = windowSize / 2;
    const int N = windowSize;
    const int rows = height - 2 * e, cols = width - 2 * e;
    if (image && N >= 1 && rows > 0 && cols > 0) {
        // The exact number of sampled positions, rounded up per direction: 10 inner rows with step
        // 3 are 4 samples, at offsets 0, 3, 6 and 9.
        const int64_t n = int64_t((rows + s - 1) / s) * ((cols + s - 1) / s);
        // The sums are laid out by this span, as in CompareTask, and not by windowSize: an even
        // window of 4 has e = 2 and needs 5 x 5 entries.
        const int span = 2 * e + 1;
        const int bands = std::max(1, std::min(MP_GetThreadCount(), kMaxSlots));
        std::vector<int64_t> sums(size_t(bands) * span * span, 0);
        CompareJob job{image, width, height, s, e, e, sums.data()};
        TaskFuncParams tmpl{};
        tmpl.job = &job;
        MP_MT_RunBands(CompareTask, &tmpl, rows, bands);
        const double c = double(MP_INV65535 * 0.333333f);
        double total = 0.0;
        for (int d = 0; d < span * span; ++d) {
            int64_t acc = 0;
            for (int b = 0; b < bands; ++b)
                acc += sums[size_t(b) * span * span + d];
            // Bands are merged before the root is taken, since roots of partial sums do not add up
            // to the root of the whole.
            total += std::sqrt(double(acc) * c * c) / double(n);
        }
        result = float(total / (double(N) * double(N)) * 10000.0);
    }
    if (LogEnabled())
        std::printf("%11.4f ms Estimate Sharpen ImageCompare (NxN:%d) - %f\r\n",
                    MP_GetTimerElapsedMs(), windowSize, double(result));
    return result;
}

// Shrinks the image to the given pixel budget, then applies the mask of NoiseTask to each inner
// pixel of the copy. Working at a common size makes images of different resolution comparable.
float MP_UI_EstimateContrast(int width, int height, const unsigned short* image, float megapixels)
{
    MP_StartTimer();
    if (!image || width <= 0 || height <= 0)
        return 0.0f;
    const float budget = megapixels * 1000000.0f;
    float w = float(width), h = float(height);
    // stop once w * h underflows to 0: a budget of 0 or less would never be met
    while (budget < w * h && w * h > 0.0f) {
        // Shrinking both sides by 5 percent keeps the proportions. With a budget of 1 megapixel,
        // 6000 x 4000 takes 31 rounds and ends at 1223 x 815 after truncation.
        w = w * 0.95f;
        h = h * 0.95f;
    }
    const int sw = std::max(int(w), 1), sh = std::max(int(h), 1);
    // Six bytes per pixel: three 16-bit channels.
    unsigned short* small = MP_GetBuffer(uint64_t(sw) * uint64_t(sh) * 6);
    if (!small)
        return 0.01f;
    MP_MT_ResampleRegion(float(sw), float(sh), float(sw), float(width), float(height), 0.0f, 0.0f,
                         float(width), float(height), image, small);
    int64_t sum = 0;
    const size_t stride = size_t(sw) * 3;
    for (int y = 1; y < sh - 1; ++y) {
        const unsigned short* u = small + stride * (y - 1);
        const unsigned short* m = u + stride;
        const unsigned short* d = m + stride;
        for (int x = 1; x < sw - 1; ++x) {
            const int i = x * 3;
            const int k = 4 * ChannelSum(m + i) -
                          2 * (ChannelSum(m + i - 3) + ChannelSum(m + i + 3) + ChannelSum(u + i) +
                               ChannelSum(d + i)) +
                          ChannelSum(u + i - 3) + ChannelSum(u + i + 3) + ChannelSum(d + i - 3) +
                          ChannelSum(d + i + 3);
            sum += k < 0 ? -k : k;
        }
    }
    const float result =
        (sw > 4 && sh > 4) ? LaplaceSigma(sum, int64_t(sw - 4) * (sh - 4) * 6) : 0.0f;
    if (LogEnabled())
        std::printf("%11.4f ms Estimate Contrast (%f MP) - %f\r\n", MP_GetTimerElapsedMs(),
                    double(megapixels), double(result));
    return result;
}

float MP_UI_CalcAutoLuminanceWeights(const unsigned short* image, int width, int height,
                                     int banded)
{
    MP_StartTimer();
    const float equal = 0.33333334f;
    if (!image || width <= 0 || height <= 0) {
        MP_UI_SetLuminanceWeights(equal, equal, equal);
        return equal;
    }
    float ws = 0.0f, rs = 0.0f, gs = 0.0f, bs = 0.0f;
    if (banded) {
        const int T = MP_GetThreadCount();
        const int64_t P = int64_t(width) * height;
        // Small images get fewer bands; the call below also holds the number to 1..kMaxSlots.
        const int bands = P < 150000    ? std::min(T, 8)
                          : P < 500000  ? std::min(T, 16)
                          : P < 1000000 ? std::min(T, 32)
                                        : T;
        LumJob job{image, width, {}, {}, {}, {}};
        TaskFuncParams tmpl{};
        tmpl.job = &job;
        MP_MT_RunBands(LumTask, &tmpl, height, std::max(1, std::min(bands, kMaxSlots)));
        int64_t tw = 0, tr = 0, tg = 0, tb = 0;
        for (int i = 0; i < kMaxSlots; ++i) {
            tw += job.w[i];
            tr += job.r[i];
            tg += job.g[i];
            tb += job.b[i];
        }
        ws = float(double(tw) * 0.003921569);
        // The three channels share one factor, so the integer scaling drops out when the weights
        // are divided by their sum.
        rs = float(double(tr) * double(MP_INV65535));
        gs = float(double(tg) * double(MP_INV65535));
        bs = float(double(tb) * double(MP_INV65535));
    } else {
        const size_t stride = size_t(width) * 3;
        for (int y = 0; y < height; y += 4) {
            const unsigned short* row = image + stride * y;
            for (int x = 0; x < width; x += 4) {
                const unsigned short* p = row + size_t(x) * 3;
                const float r = float(p[0]) * MP_INV65535;
                const float g = float(p[1]) * MP_INV65535;
                const float b = float(p[2]) * MP_INV65535;
                // The float form of the tent in LumTask: 1.5 at a channel sum of 1.5, and 0 at
                // black.
                const float om = 1.5f - std::fabs(r + g + b - 1.5f);
                ws += om;
                rs += om * r;
                gs += om * g;
                bs += om * b;
            }
        }
    }
    float r = 0.0f, g = 0.0f, b = 0.0f;
    // For a black image the total weight is 0. The weights then stay 0 through the steps below and
    // the equal thirds are used.
    if (ws > 0.0f) {
        r = rs / ws;
        g = gs / ws;
        b = bs / ws;
    }
    NormaliseWeights(r, g, b);
    // Raising to 1.01 and rescaling widens the gaps between the weights a little each round, until
    // one reaches 0.2 or 100 rounds are done. Equal weights stay equal; 0.4, 0.3, 0.3 uses all
    // rounds and ends near 0.52, 0.24, 0.24.
    for (int i = 0; i < 100 && r > 0.2f && g > 0.2f && b > 0.2f; ++i) {
        r = powf(r, 1.01f);
        g = powf(g, 1.01f);
        b = powf(b, 1.01f);
        NormaliseWeights(r, g, b);
    }
    const float over = r + g + b;
    if (over > 1.0f) {
        r /= over;
        g /= over;
        b /= over;
    }
    const float s = r + g + b;
    if (s > 0.95f && s <= 1.0f) {
        MP_UI_SetLuminanceWeights(r / s, g / s, b / s);
        return s;
    }
    MP_UI_SetLuminanceWeights(equal, equal, equal);
    return equal;
}

// Runs the passes back and forth between map and a scratch buffer: even passes read map, odd ones
// read scratch. Each pass must be complete before the next starts, since it reads the rows of all
// bands.
int MP_MT_ErodeGrey16(int passes, int width, int height, unsigned short* map)
{
    if (!map)
        return MP_ZEROPOINTER;
    if (width <= 0 || height <= 0)
        return MP_NORESOLUTION;
    unsigned short* scratch = MP_GetBuffer(uint64_t(width) * uint64_t(height) * 2);
    if (!scratch)
        return MP_OUTOFMEMORY;
    for (int i = 0; i < passes; ++i) {
        ErodeJob job{(i & 1) ? scratch : map, (i & 1) ? map : scratch, width, height};
        TaskFuncParams tmpl{};
        tmpl.job = &job;
        // ErodeTask stores nothing per slot, so the band count needs no limit of kMaxSlots.
        MP_MT_RunBands(ErodeTask, &tmpl, height, MP_GetThreadCount());
    }
    // After an odd number of passes the newest result is in scratch: three passes go map, scratch,
    // map, scratch.
    if (passes > 0 && (passes & 1))
        std::memcpy(map, scratch, size_t(width) * height * 2);
    return MP_SUCCESS;
}

// Averages local detail times the weight map, with detail measured relative to the strongest
// difference found. The result therefore depends on the image's own maximum and lies between 0 and
// about 65535.
double MP_MT_CalcWeightedDetail(const unsigned short* image, const unsigned short* weights,
                                int width, int height)
{
    if (!image || !weights || width <= 0 || height <= 0)
        return 0.0;
    const int64_t P = int64_t(width) * height;
    // The step grows with the pixel count to limit the work: 12 million pixels use step 4, so
    // about one in sixteen is sampled.
    const int q = P < 1000000 ? 1 : P < 4000000 ? 2 : P < 9000000 ? 3 : P < 16000000 ? 4 : 5;
    DetailJob job{image, weights, width, height, q, {}, {}, {}};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(DetailTask, &tmpl, height, std::max(1, std::min(MP_GetThreadCount(), kMaxSlots)));
    double sum = 0.0;
    int maxD = 0;
    int64_t count = 0;
    for (int i = 0; i < kMaxSlots; ++i) {
        sum += job.sum[i];
        maxD = std::max(maxD, job.maxD[i]);
        count += job.count[i];
    }
    // Dividing by the root of the maximum brings each term's detail factor to 0..1: D = 1 against
    // a maximum of 256 counts as 0.5. The floor of 0.001 keeps a flat image from dividing by zero.
    const double norm = double(EighthRoot(std::max(float(maxD), 0.001f)));
    return (sum / norm) / double(count < 2 ? 1 : count);
}
