/*
 * Measures local contrast by comparing grey values with their eight neighbours, and shows it as an
 * overlay in the image, a grey map or a histogram. Each of the three first builds a grey plane in
 * the scratch buffer and then takes the sum of the differences (strength) or the largest one
 * (threshold, histogram) from it. Because the later steps read that plane and not the image, the
 * overlay can overwrite the image in place. The histogram works in global tables, so two histogram
 * calls must not overlap.
 */
#include "engine/editing/mp_focus_peaking.h"

#include "engine/display/mp_plots.h"
#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

int PeakingThreads()
{
    const int n = MP_GetThreadCount();
    return n < 1 ? 1 : n;
}

// The sum and the largest of the absolute differences of pixel x of the
// middle row to its eight neighbours (border pixels repeat).
inline void NeighbourDifferences(const unsigned short* const rows[3], int x, int w, int* sum, int* peak)
{
    // The centre compared with itself adds 0, so the nine visits yield eight differences and a sum
    // of at most 8 * 65535.
    const int xs[3] = {x > 0 ? x - 1 : x, x, x + 1 < w ? x + 1 : x};
    const int y0 = rows[1][x];
    int s = 0, p = 0;
    for (int r = 0; r < 3; ++r)
        for (int xi : xs) {
            const int d = std::abs(int(rows[r][xi]) - y0);
            p = d > p ? d : p;
            s += d;
        }
    *sum = s;
    *peak = p;
}

// At the top and bottom edge the middle row stands in for the missing one; an image of one row
// gets the same pointer three times.
inline void RowsAround(const unsigned short* grey, int y, int w, int h, const unsigned short* rows[3])
{
    rows[0] = grey + size_t(y > 0 ? y - 1 : y) * size_t(w);
    rows[1] = grey + size_t(y) * size_t(w);
    rows[2] = grey + size_t(y + 1 < h ? y + 1 : y) * size_t(w);
}

struct SGreyJob
{
    const unsigned short* image;
    unsigned short* grey;
    int width;
};

// Each band writes only the entries of its own rows, so bands need no locking. The mean of the
// three channels is rounded down.
void GreyPlaneTask(TaskFuncParams t)
{
    const SGreyJob& job = *static_cast<const SGreyJob*>(t.job);
    const size_t first = size_t(t.y0) * size_t(job.width), end = size_t(t.y1) * size_t(job.width);
    const unsigned short* px = job.image + first * 3;
    for (size_t i = first; i < end; ++i, px += 3)
        job.grey[i] = static_cast<unsigned short>((unsigned(px[0]) + px[1] + px[2]) / 3u);
}

struct SOverlayJob
{
    const unsigned short* grey;
    unsigned short* image;
    int width;
    int height;
    int colour[3];
    int threshold;
};

void OverlayTask(TaskFuncParams t)
{
    const SOverlayJob& job = *static_cast<const SOverlayJob*>(t.job);
    const int w = job.width, h = job.height;
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* rows[3];
        RowsAround(job.grey, y, w, h, rows);
        unsigned short* px = job.image + size_t(y) * size_t(w) * 3;
        for (int x = 0; x < w; ++x, px += 3) {
            const int y0 = rows[1][x];
            int sum, peak;
            NeighbourDifferences(rows, x, w, &sum, &peak);
            // The largest single difference decides, not the mean, so a thin line against a flat
            // area still passes. A threshold of 0 or less blends every pixel; one above 65535
            // leaves a plain grey image.
            if (peak < job.threshold) {
                px[0] = px[1] = px[2] = static_cast<unsigned short>(y0);
                continue;
            }
            // Blend weight 0..16383 from the root of the mean difference, which lifts weak edges.
            // With a mean of 16384 the root is 0.5 and k is 8191; colour 255 over grey 0 then
            // gives 65280 * 8191 >> 14 = 32636. The two weights add up to 16383, just under the
            // shift's 16384, so the result cannot exceed 16 bits.
            const int64_t k = int64_t(std::sqrt(float(sum) * 0.125f / 65536.0f) * 16383.0f);
            for (int c = 0; c < 3; ++c)
                px[c] = static_cast<unsigned short>((int64_t(job.colour[c]) * 256 * k + (16383 - k) * y0) >> 14);
        }
    }
}

// The grey plane of the image in the calling thread's scratch buffer, or null.
unsigned short* GreyPlaneInScratch(int width, int height, const unsigned short* image)
{
    unsigned short* grey = MP_GetBuffer(uint64_t(MP_PixelCount(width, height)) * 2);
    if (grey)
        MP_MT_CalcGreyPlane(width, height, image, grey);
    return grey;
}

inline int Colour8(int v)
{
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

inline unsigned int Opaque(int r, int g, int b)
{
    return 0xFF000000u | (unsigned(r & 255) << 16) | (unsigned(g & 255) << 8) | unsigned(b & 255);
}

constexpr int kBins = 65536;
int64_t g_peakingBins[kBins];
int64_t g_peakingSmooth[kBins];
int64_t g_peakingPrefix[kBins + 1];

// Every bin becomes the rounded-down mean of the 2o + 1 bins around it
// (indices clamped to the table).
void SmoothBins(const int64_t* in, int64_t* out, int o)
{
    // Entry i holds the total of the bins before i, so any window costs one subtraction whatever
    // its width. The input must not be the output: its first and last bin are still read after
    // output bins have been written.
    g_peakingPrefix[0] = 0;
    for (int i = 0; i < kBins; ++i)
        g_peakingPrefix[i + 1] = g_peakingPrefix[i] + in[i];
    const int64_t span = 2 * int64_t(o) + 1;
    for (int i = 0; i < kBins; ++i) {
        const int lo = i - o, hi = i + o;
        int64_t sum = g_peakingPrefix[std::min(hi, kBins - 1) + 1] - g_peakingPrefix[std::max(lo, 0)];
        // Window places beyond the table count as copies of the edge bin. At i = 0 with o = 256,
        // bins 0..256 come from the prefix table and 256 more copies of bin 0 complete the 513.
        if (lo < 0)
            sum += int64_t(-lo) * in[0];
        if (hi > kBins - 1)
            sum += int64_t(hi - (kBins - 1)) * in[kBins - 1];
        out[i] = sum / span;
    }
}

// Keeps the number of sampled pixels moderate. For 24 million pixels, k = 2 allows only 18 million
// and k = 3 allows 32 million, so every third row and column is read.
int SamplingStep(int64_t pixels)
{
    // Up to 2 (k + 1)^2 million pixels: every k-th row and column.
    for (int k = 1; k < 10; ++k)
        if (pixels <= 2 * int64_t(k + 1) * (k + 1) * 1000000)
            return k;
    return 10;
}

}  // namespace

// The two buffers must not overlap, since one band could overwrite pixels another has yet to read.
void MP_MT_CalcGreyPlane(int width, int height, const unsigned short* image, unsigned short* grey)
{
    if (!image || !grey || width <= 0 || height <= 0)
        return;
    SGreyJob job{image, grey, width};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(GreyPlaneTask, &tmpl, height, PeakingThreads());
}

// On a null image, an empty size or no scratch memory the image stays as it was.
void MP_ApplyFocusPeakingOverlay(int width, int height, unsigned short* image, int r, int g, int b, int threshold)
{
    if (!image || width <= 0 || height <= 0)
        return;
    const unsigned short* grey = GreyPlaneInScratch(width, height, image);
    if (!grey)
        return;
    SOverlayJob job{grey, image, width, height, {Colour8(r), Colour8(g), Colour8(b)}, threshold};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(OverlayTask, &tmpl, height, PeakingThreads());
}

int MP_CalcFocusPeakingMap(int width, int height, const unsigned short* image, unsigned short* out, int exponent)
{
    if (!image || !out)
        return -2;
    if (width <= 0 || height <= 0)
        return -7;
    const unsigned short* grey = GreyPlaneInScratch(width, height, image);
    if (!grey)
        return -1;
    // Exponent 0..65535 maps to a power of 0.5..1.5; a low one brightens weak edges. At 0, a mean
    // difference of 16384 gives 0.25^0.5 * 65535, stored as 32767.
    const float power = float(exponent) / 65535.0f + 0.5f;
    for (int y = 0; y < height; ++y) {
        const unsigned short* rows[3];
        RowsAround(grey, y, width, height, rows);
        unsigned short* px = out + size_t(y) * size_t(width) * 3;
        for (int x = 0; x < width; ++x, px += 3) {
            int sum, peak;
            NeighbourDifferences(rows, x, width, &sum, &peak);
            const float v = std::pow(float(sum) * 0.125f / 65536.0f, power) * 65535.0f;
            const unsigned short m = static_cast<unsigned short>(v < 0.0f ? 0.0f : v > 65535.0f ? 65535.0f : v);
            px[0] = px[1] = px[2] = m;
        }
    }
    return 0;
}

int MP_DrawFocusPeakingHistogram(unsigned int* area, int graphWidth, int graphHeight, int stride,
                                 const unsigned short* image, int width, int height, int r, int g, int b,
                                 int threshold)
{
    if (!area || !image)
        return -2;
    const int gw = graphWidth, gh = graphHeight;
    // Sides of at least 5 keep the grid steps at the end from becoming 0, which would loop
    // forever. The stride counts pixels, not bytes.
    if (gw < 5 || gh < 5 || stride < gw || width <= 0 || height <= 0)
        return -7;
    const unsigned short* grey = GreyPlaneInScratch(width, height, image);
    if (!grey)
        return -1;
    r = Colour8(r);
    g = Colour8(g);
    b = Colour8(b);

    // Largest neighbour difference of the sampled interior pixels.
    const int step = SamplingStep(int64_t(width) * height);
    std::fill(g_peakingBins, g_peakingBins + kBins, 0);
    // Border pixels are left out, so an image under 3 pixels in either direction samples nothing
    // and draws no bars.
    for (int y = 1; y < height - 1; y += step) {
        const unsigned short* rows[3];
        RowsAround(grey, y, width, height, rows);
        for (int x = 1; x < width - 1; x += step) {
            int sum, peak;
            NeighbourDifferences(rows, x, width, &sum, &peak);
            ++g_peakingBins[peak];
        }
    }
    // The smoothing radius is about one graph column; four box passes in a row come close to a
    // bell curve.
    const int o = std::max(1, kBins / gw);
    for (int pass = 0; pass < 4; ++pass) {
        SmoothBins(g_peakingBins, g_peakingSmooth, o);
        std::copy(g_peakingSmooth, g_peakingSmooth + kBins, g_peakingBins);
    }

    // Column sums; the first and last column do not set the scale.
    std::vector<int64_t> sums(static_cast<size_t>(gw), 0);
    // Column ranges meet without gaps or overlap: at width 300, column 0 takes bins 0..217 and
    // column 1 takes 218..435.
    for (int i = 0; i < gw; ++i) {
        const int from = int(std::min<int64_t>(kBins, int64_t(i) * kBins / gw));
        const int to = int(std::min<int64_t>(kBins, (int64_t(i) + 1) * kBins / gw));
        for (int k = from; k < to; ++k)
            sums[size_t(i)] += g_peakingBins[k];
    }
    // Starting at 1 avoids a division by zero when all the bins are empty.
    int64_t u = 1;
    for (int i = 1; i <= gw - 2; ++i)
        u = std::max(u, sums[size_t(i)]);
    std::vector<int> bars(static_cast<size_t>(gw));
    // The power flattens the scale so that small counts stay visible: an eighth of the maximum
    // reaches about half the height. The outer columns can exceed the graph height, hence the
    // clamp where bars are filled.
    for (int i = 0; i < gw; ++i)
        bars[size_t(i)] = int(std::pow(double(sums[size_t(i)]) / double(u), 0.33) * gh);

    for (int y = 0; y < gh; ++y)
        std::fill(area + size_t(y) * size_t(stride), area + size_t(y) * size_t(stride) + size_t(gw), Opaque(32, 32, 32));
    // First column drawn in the peaking colour: 0 colours all of them, 65535 none.
    const int c = int(int64_t(std::clamp(threshold, 0, 65535)) * gw / 65535);
    for (int i = 0; i < gw; ++i) {
        const int gt = 255 * i / gw, it = 3 * gt / 4 + 64;
        const unsigned int colour = i < c ? Opaque(it, it, it) : Opaque((r + it) / 2, (g + it) / 2, (b + it) / 2);
        const int top = std::max(0, gh - bars[size_t(i)]);
        for (int y = gh - 1; y >= top; --y)
            area[size_t(y) * size_t(stride) + size_t(i)] = colour;
    }
    // The outline joins neighbouring bar tops and skips the outer columns, whose bars may be
    // taller than the graph.
    for (int i = 2; i <= gw - 2; ++i) {
        const int gt = 255 * i / gw, light = (3 * gt / 4 + 256) / 2;
        const int lr = i < c ? light : (r + 255) / 2;
        const int lg = i < c ? light : (g + 255) / 2;
        const int lb = i < c ? light : (b + 255) / 2;
        MP_DrawLineARGB(area, stride, gw, gh, float(i - 1), float(gh - bars[size_t(i - 1)]), float(i),
                        float(gh - bars[size_t(i)]), lr, lg, lb);
    }
    // The dotted grid comes last so that it stays visible over the bars. Rows count up from the
    // bottom: a height of 100 puts them at 99, 79, 59, 39 and 19.
    const unsigned int dot = Opaque(96, 96, 96);
    const int rowStep = gh / 5, columnStep = gw / 5;
    for (int y = gh - 1; y >= 0; y -= rowStep)
        for (int x = 0; x < gw; x += 2)
            area[size_t(y) * size_t(stride) + size_t(x)] = dot;
    for (int x = 0; x < gw; x += columnStep)
        for (int y = 0; y < gh; y += 2)
            area[size_t(y) * size_t(stride) + size_t(x)] = dot;
    return 0;
}
