/*
 * Turns a 48-bit RGB image into a byte map of luminance levels, smooths such maps and measures how
 * far two of them agree. The builders count a luminance histogram in the calling thread, turn
 * percentiles of it into level boundaries, expand those into a lookup table and apply the table in
 * row bands. Counting and applying share one index formula and one set of weights, which keeps the
 * cuts at the intended percentiles. The blur passes through a caller-supplied temp map and ends in
 * the map it was given. The comparisons count equal bytes, so two maps are comparable when builder
 * and blur were the same.
 */
#include "engine/align/mp_mtb.h"

#include "engine/align/mp_align_internal.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <cstdlib>
#include <cstring>

using namespace mp_align;

namespace {

// Luminance is handled in 14 bits. The weight scale 16384, the shift by 16 and the factor 16383 in
// Threshold and Boundary all depend on this size and must change with it.
constexpr int kBins = 16384;

// Integer luminance weights, 16384 standing for 1.0. Fractions are cut off, so the three may add
// up to slightly less than the scale.
struct LuminanceKeys
{
    int kR, kG, kB;
};

LuminanceKeys GetLuminanceKeys()
{
    float r = 0.0f, g = 0.0f, b = 0.0f;
    MP_GetLuminanceWeights(&r, &g, &b);
    return LuminanceKeys{int(r * 16384.0f), int(g * 16384.0f), int(b * 16384.0f)};
}

inline int LuminanceIndex(const uint16_t* p, const LuminanceKeys& k)
{
    // With weights adding up to 16384, white gives 16384 * 65535 >> 16 = 16383, the last bin. The
    // limit below catches weights that add up to more.
    const unsigned v = (unsigned(k.kR) * p[0] + unsigned(k.kG) * p[1] + unsigned(k.kB) * p[2]) >> 16;
    return v > unsigned(kBins - 1) ? kBins - 1 : int(v);
}

// Histogram of the luminance index; returns the number of pixels counted.
long long BuildHistogram(const uint16_t* rgb, int w, int h, bool sampled, int* hist, const LuminanceKeys& k)
{
    std::memset(hist, 0, sizeof(int) * kBins);
    int rs = 1, cs = 1;
    // Sampling starts when either side reaches 800 and aims at about 400 steps per axis: 4000 x
    // 3000 is read at every 10th column and 7th row. Percentiles are taken from the returned
    // count, so they need no correction for skipped pixels.
    if (sampled && (w >= 800 || h >= 800)) {
        rs = h / 400 > 1 ? h / 400 : 1;
        cs = w / 400 > 1 ? w / 400 : 1;
    }
    long long n = 0;
    for (int y = 0; y < h; y += rs) {
        const uint16_t* row = rgb + Pixels(w, y) * 3;
        for (int x = 0; x < w; x += cs) {
            ++hist[LuminanceIndex(row + size_t(x) * 3, k)];
            ++n;
        }
    }
    return n;
}

// Percentile bins in ascending order, each search going on from the last.
void FindPercentiles(const int* hist, long long n, const int* percents, int count, int* bins)
{
    int bin = 0;
    long long below = 0;  // sum of the bins before `bin`
    for (int i = 0; i < count; ++i) {
        // The result is the first bin whose running count exceeds t. With 17 of 100 pixels in bin
        // 0 and the rest in bin 1, 17 % gives t = 17 and bin 1, leaving exactly those 17 pixels
        // below the cut. Since bin and below carry over, percents must ascend.
        const long long t = (long long)(double(n) * double(percents[i]) / 100.0);
        while (bin <= kBins - 2 && below + hist[bin] <= t) {
            below += hist[bin];
            ++bin;
        }
        bins[i] = bin <= kBins - 2 ? bin : kBins - 1;
    }
}

// Level table from ascending boundaries: level k from boundary k - 1 (level 0 from 0).
void FillLevelTable(uint8_t* table, const int* bounds, int count)
{
    int start = 0;
    // The last level runs to kBins, so the whole table gets written. Equal boundaries leave the
    // levels between them empty: bounds 1, 1, 1 give level 0 for index 0 and level 3 for all
    // others.
    for (int level = 0; level <= count; ++level) {
        const int end = level < count ? bounds[level] : kBins;
        for (int i = start; i < end; ++i)
            table[i] = uint8_t(level);
        if (end > start)
            start = end;
    }
}

// Maps bin 0 to 0.0 and bin 16383 to 1.0, the scale of the thresholds handed to callers.
inline float Threshold(int bin)
{
    return float(bin) * (1.0f / 16383.0f);
}

inline int Boundary(float t)
{
    return int(t * 16383.0f);
}

// Common body of the three builders. It takes at most 5 percents, the size of the local arrays;
// reported holds indices into percents that pick low, mid and high. Bad pointers or sizes return
// before anything is written, so the three outputs then keep their old values.
void BuildMTB(int group, const uint16_t* rgb, uint8_t* bitmap, int w, int h, const int* percents, int count,
              bool sampled, const int reported[3], float* low, float* mid, float* high)
{
    if (!rgb || !bitmap || w <= 0 || h <= 0)
        return;
    // Counts and table take about 80 KB of the caller's stack with 4-byte int. The bands read the
    // table by pointer, so it must stay alive until they are done.
    int hist[kBins];
    uint8_t table[kBins];
    const LuminanceKeys k = GetLuminanceKeys();
    const long long n = BuildHistogram(rgb, w, h, sampled, hist, k);
    int bins[5];
    FindPercentiles(hist, n, percents, count, bins);
    float t[5];
    int bounds[5];
    for (int i = 0; i < count; ++i) {
        t[i] = Threshold(bins[i]);
        // The cut is taken from the float threshold, not straight from the bin, so the table
        // follows the value that is reported.
        bounds[i] = Boundary(t[i]);
    }
    // A last percentile of 95 among three is the mark of the two-level builder. The other two are
    // still searched because they are reported.
    if (count == 3 && percents[2] == 95)
        FillLevelTable(table, bounds + 2, 1);  // two levels: only the 95 % cut
    else
        FillLevelTable(table, bounds, count);
    MP_MT_ApplyMTBLevels(group, rgb, bitmap, w, h, k.kR, k.kG, k.kB, table);
    if (low)
        *low = t[reported[0]];
    if (mid)
        *mid = t[reported[1]];
    if (high)
        *high = t[reported[2]];
}

// Read-only during the run; bands write separate rows of bitmap and so need no lock.
struct ApplyLevelsJob
{
    const uint16_t* rgb;
    uint8_t* bitmap;
    int w;
    LuminanceKeys k;
    const uint8_t* table;
};

void ApplyLevelsTask(TaskFuncParams t)
{
    const ApplyLevelsJob* job = static_cast<const ApplyLevelsJob*>(t.job);
    const int w = job->w;
    for (int y = t.y0; y < t.y1; ++y) {
        const uint16_t* src = job->rgb + Pixels(w, y) * 3;
        uint8_t* dst = job->bitmap + Pixels(w, y);
        for (int x = 0; x < w; ++x, src += 3)
            dst[x] = job->table[LuminanceIndex(src, job->k)];
    }
}

// Horizontal box pass of one row: out[x] = (sum of in[x - r + 1 .. x + r]) * scale >> 20.
void BlurRowH(const uint8_t* in, uint8_t* out, int w, int r, int scale)
{
    // The start window for x = 0 covers 2r samples, with indices outside the row clamped to its
    // ends. The product below cannot overflow: the sum is at most 2r * 255 and scale at most 2^20
    // / 2r, so it stays within 255 * 2^20.
    int s = 0;
    for (int i = -r + 1; i <= r; ++i)
        s += in[Clamp(i, 0, w - 1)];
    for (int x = 0; x < w; ++x) {
        out[x] = uint8_t((s * scale) >> 20);
        // Slides the window by one. The leaving sample is read from in after its place in out was
        // written, so the two rows must not overlap.
        s += in[Clamp(x + r + 1, 0, w - 1)] - in[Clamp(x - r + 1, 0, w - 1)];
    }
}

struct BlurH2Job
{
    const uint8_t* map;
    uint8_t* temp;
    int w;
};

// Gives the same bytes as BlurRowH with radius 2, where the scale 262144 >> 20 is exactly a
// division by 4. The first and the last two columns are written out so that the inner loop needs
// no clamping.
void BlurH2Task(TaskFuncParams t)
{
    const BlurH2Job* job = static_cast<const BlurH2Job*>(t.job);
    const int w = job->w;
    for (int y = t.y0; y < t.y1; ++y) {
        const uint8_t* in = job->map + Pixels(w, y);
        uint8_t* out = job->temp + Pixels(w, y);
        // window x - 1 .. x + 2, edges repeated (w > 4 here)
        out[0] = uint8_t((in[0] + in[0] + in[1] + in[2]) >> 2);
        for (int x = 1; x < w - 2; ++x)
            out[x] = uint8_t((in[x - 1] + in[x] + in[x + 1] + in[x + 2]) >> 2);
        out[w - 2] = uint8_t((in[w - 3] + in[w - 2] + in[w - 1] + in[w - 1]) >> 2);
        out[w - 1] = uint8_t((in[w - 2] + in[w - 1] + in[w - 1] + in[w - 1]) >> 2);
    }
}

// Copies byte by byte because rows start at any address when the width is no multiple of 4.
inline uint32_t LoadWord(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

struct Congruence180Job
{
    const uint8_t* a;
    const uint8_t* b;
    int w, h;
    // One slot per band, indexed by task_index, so bands add up without sharing a counter.
    long long same[MP_MAX_THREADS];
    long long turned[MP_MAX_THREADS];
};

void Congruence180Task(TaskFuncParams t)
{
    Congruence180Job* job = static_cast<Congruence180Job*>(t.job);
    const int w = job->w, h = job->h;
    long long same = 0, turned = 0;
    for (int y = t.y0; y < t.y1; ++y) {
        const uint8_t* a = job->a + Pixels(w, y);
        const uint8_t* b = job->b + Pixels(w, y);
        // Pixel (x, y) meets (w - 1 - x, h - 1 - y) of the turned map: in a 4 x 3 map (0, 0) is
        // compared with (3, 2).
        const uint8_t* bt = job->b + Pixels(w, h - 1 - y);
        for (int x = 0; x < w; ++x) {
            same += a[x] == b[x];
            turned += a[x] == bt[w - 1 - x];
        }
    }
    job->same[t.task_index] = same;
    job->turned[t.task_index] = turned;
}

} // namespace

// The table needs 16384 entries, since the index is limited to that range and not to a length
// given by the caller.
void MP_MT_ApplyMTBLevels(int group, const uint16_t* rgb48, uint8_t* bitmap, int w, int h, int kR, int kG, int kB,
                          const uint8_t* table)
{
    if (!rgb48 || !bitmap || !table || w <= 0 || h <= 0)
        return;
    ApplyLevelsJob job{rgb48, bitmap, w, LuminanceKeys{kR, kG, kB}, table};
    TaskFuncParams t{};
    t.job = &job;
    RunRows(ApplyLevelsTask, t, h, group);
}

void MP_CreateMTB2(int group, const uint16_t* rgb48, uint8_t* bitmap, int w, int h, float* low, float* mid,
                   float* high)
{
    // The 95 in last place makes BuildMTB use a single cut. This builder counts every pixel, while
    // the 4 and 6 level builders sample large images.
    static const int percents[3] = {17, 50, 95};
    static const int reported[3] = {0, 1, 2};
    BuildMTB(group, rgb48, bitmap, w, h, percents, 3, false, reported, low, mid, high);
}

void MP_CreateMTB4(int group, const uint16_t* rgb48, uint8_t* bitmap, int w, int h, float* low, float* mid,
                   float* high)
{
    static const int percents[3] = {17, 50, 83};
    static const int reported[3] = {0, 1, 2};
    BuildMTB(group, rgb48, bitmap, w, h, percents, 3, true, reported, low, mid, high);
}

void MP_CreateMTB6(int group, const uint16_t* rgb48, uint8_t* bitmap, int w, int h, float* low, float* mid,
                   float* high)
{
    static const int percents[5] = {17, 33, 50, 66, 83};
    // Picks 17, 50 and 83 out of the five percentiles, so low, mid and high mean the same as in
    // the four-level builder.
    static const int reported[3] = {0, 2, 4};
    BuildMTB(group, rgb48, bitmap, w, h, percents, 5, true, reported, low, mid, high);
}

void MP_CreateMTB(int group, const uint16_t* rgb48, uint8_t* bitmap, int w, int h, float* low, float* mid,
                  float* high)
{
    const int levels = MP_GetAlignMTBSize();
    if (levels == 2)
        MP_CreateMTB2(group, rgb48, bitmap, w, h, low, mid, high);
    else if (levels == 6)
        MP_CreateMTB6(group, rgb48, bitmap, w, h, low, mid, high);
    else
        MP_CreateMTB4(group, rgb48, bitmap, w, h, low, mid, high);
}

void MP_BlurByteMapBox(int radius, int w, int h, uint8_t* map, uint8_t* temp)
{
    if (!map || !temp || w <= 0 || h <= 0)
        return;
    // A map one pixel wide ends up with radius 0 and is left as it is. Height sets no limit,
    // because the vertical pass clamps its row numbers.
    if (radius > w - 1)
        radius = w - 1;
    if (radius < 1)
        return;
    int* sums = static_cast<int*>(std::malloc(sizeof(int) * size_t(w)));
    if (!sums)
        return;
    // Fixed-point reciprocal of the window size with 20 fraction bits; radius 2 gives 1048576 / 4
    // = 262144.
    const int scale = (1 << 20) / (2 * radius);
    for (int y = 0; y < h; ++y)
        BlurRowH(map + Pixels(w, y), temp + Pixels(w, y), w, radius, scale);
    // vertical: running column sums over rows y - r + 1 .. y + r
    std::memset(sums, 0, sizeof(int) * size_t(w));
    for (int i = -radius + 1; i <= radius; ++i) {
        const uint8_t* row = temp + Pixels(w, Clamp(i, 0, h - 1));
        for (int x = 0; x < w; ++x)
            sums[x] += row[x];
    }
    for (int y = 0; y < h; ++y) {
        uint8_t* out = map + Pixels(w, y);
        // Both rows come from temp, as the rows of map above y already hold final output.
        const uint8_t* add = temp + Pixels(w, Clamp(y + radius + 1, 0, h - 1));
        const uint8_t* sub = temp + Pixels(w, Clamp(y - radius + 1, 0, h - 1));
        for (int x = 0; x < w; ++x) {
            out[x] = uint8_t((sums[x] * scale) >> 20);
            sums[x] += add[x] - sub[x];
        }
    }
    std::free(sums);
}

void MP_MT_BlurByteMap2(int group, int w, int h, uint8_t* map, uint8_t* temp)
{
    // Narrow maps are left unblurred here; callers send them to MP_BlurByteMapBox.
    if (!map || !temp || w <= 4 || h <= 0)
        return;
    const int words = w / 4;
    // One block holds the word sums, a spare word and four ints for the leftover columns. If it
    // cannot be had, the map stays unblurred.
    uint32_t* sums = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * size_t(words + 1) + 4 * sizeof(int)));
    if (!sums)
        return;
    int* tail = reinterpret_cast<int*>(sums + words + 1);  // the last w % 4 columns
    BlurH2Job job{map, temp, w};
    TaskFuncParams t{};
    t.job = &job;
    // The horizontal pass must be complete before the sums below read temp, since they reach
    // across band borders.
    RunRows(BlurH2Task, t, h, group);

    // vertical: rows y - 1 .. y + 2; four column sums per word (at most 4 * 63 per byte
    // would carry, the levels stay far below)
    const int rest = w - words * 4;
    auto rowAt = [&](int y) { return temp + Pixels(w, Clamp(y, 0, h - 1)); };
    for (int i = 0; i < words; ++i)
        sums[i] = 0;
    for (int i = 0; i < rest; ++i)
        tail[i] = 0;
    for (int y = -1; y <= 2; ++y) {
        const uint8_t* row = rowAt(y);
        for (int i = 0; i < words; ++i)
            sums[i] += LoadWord(row + 4 * i);
        for (int i = 0; i < rest; ++i)
            tail[i] += row[words * 4 + i];
    }
    for (int y = 0; y < h; ++y) {
        uint8_t* out = map + Pixels(w, y);
        const uint8_t* add = rowAt(y + 3);
        const uint8_t* sub = rowAt(y - 1);
        for (int i = 0; i < words; ++i) {
            // The shift moves the two low bits of a byte into the top of its neighbour, and the
            // mask removes them. Column sums 5 and 7 form 0x0705, shifted 0x01C1, masked 0x0101,
            // which is 5 / 4 and 7 / 4.
            const uint32_t v = (sums[i] >> 2) & 0x3F3F3F3Fu;
            std::memcpy(out + 4 * i, &v, 4);
            // Adding first may carry between bytes for a moment, but the subtraction takes the
            // carry back, as the word arithmetic is exact modulo 2^32.
            sums[i] = sums[i] + LoadWord(add + 4 * i) - LoadWord(sub + 4 * i);
        }
        for (int i = 0; i < rest; ++i) {
            const int x = words * 4 + i;
            out[x] = uint8_t(tail[i] >> 2);
            tail[i] += add[x] - sub[x];
        }
    }
    std::free(sums);
}

void MP_BlurByteMap(int group, int radius, int w, int h, uint8_t* map, uint8_t* temp)
{
    if (radius == 2 && w > 4 && h > 4)
        MP_MT_BlurByteMap2(group, w, h, map, temp);
    else
        MP_BlurByteMapBox(radius, w, h, map, temp);
}

void MP_CreateBlurredMTB(int group, const uint16_t* rgb48, uint8_t* bitmap, uint8_t* temp, int w, int h,
                         float* low, float* mid, float* high)
{
    MP_CreateMTB(group, rgb48, bitmap, w, h, low, mid, high);
    // The same size test as in MP_BlurByteMap; without it small maps would come back unblurred
    // from MP_MT_BlurByteMap2.
    if (w < 5 || h < 5)
        MP_BlurByteMapBox(2, w, h, bitmap, temp);
    else
        MP_MT_BlurByteMap2(group, w, h, bitmap, temp);
}

float MP_CompareWithMTB(int group, const uint8_t* reference, uint8_t* scratch, uint8_t* work,
                        const uint16_t* rgb48, int w, int h)
{
    if (!reference || !scratch || !work || !rgb48 || w <= 0 || h <= 0)
        return 0.0f;
    // The reference is compared as it stands; just the image is built and blurred. work ends up
    // holding its blurred map and scratch the horizontal pass.
    MP_CreateBlurredMTB(group, rgb48, work, scratch, w, h, nullptr, nullptr, nullptr);
    const uint64_t n = Pixels(w, h);
    uint64_t equal = 0;
    for (uint64_t i = 0; i < n; ++i)
        equal += reference[i] == work[i];
    return float(double(equal) / double(n));
}

float MP_CalcMTBCongruence(const uint8_t* a, const uint8_t* b, int w, int h)
{
    if (!a || !b || w <= 0 || h <= 0)
        return 0.0f;
    // Position (0, 0) is always visited, so count is at least 1. A 10 x 10 map is judged by 9
    // pixels, rows and columns 0, 4 and 8.
    long long equal = 0, count = 0;
    for (int y = 0; y < h; y += 4) {
        const uint8_t* ra = a + Pixels(w, y);
        const uint8_t* rb = b + Pixels(w, y);
        for (int x = 0; x < w; x += 4) {
            equal += ra[x] == rb[x];
            ++count;
        }
    }
    return float(equal) / float(count);
}

float MP_CalcMTBCongruenceFull(const uint8_t* a, const uint8_t* b, int w, int h)
{
    if (!a || !b || w <= 0 || h <= 0)
        return 0.0f;
    const size_t n = Pixels(w, h);
    long long equal = 0;
    for (size_t i = 0; i < n; ++i)
        equal += a[i] == b[i];
    return float(equal) / float(n);
}

void MP_MT_CalcMTBCongruence180(const uint8_t* a, const uint8_t* b, int w, int h, float* same, float* turned)
{
    if (!a || !b || w <= 0 || h <= 0)
        return;
    // Zeroing matters: the sum below runs over all slots, including those of bands that were never
    // started.
    Congruence180Job job{};
    job.a = a;
    job.b = b;
    job.w = w;
    job.h = h;
    const int bands = MP_GetThreadCount();
    TaskFuncParams t{};
    t.job = &job;
    // The band count is capped because task_index selects a slot in arrays of MP_MAX_THREADS.
    MP_MT_RunBands(Congruence180Task, &t, h, bands < MP_MAX_THREADS ? bands : MP_MAX_THREADS, -1);
    long long s = 0, r = 0;
    for (int i = 0; i < MP_MAX_THREADS; ++i) {
        s += job.same[i];
        r += job.turned[i];
    }
    const float n = float(Pixels(w, h));
    if (same)
        *same = float(s) / n;
    if (turned)
        *turned = float(r) / n;
}

float MP_CalcMTBSimilarity(int group, const uint8_t* reference, uint8_t* temp, uint8_t* bitmap,
                           const uint16_t* rgb48, int w, int h)
{
    if (!reference || !temp || !bitmap || !rgb48 || w <= 0 || h <= 0)
        return 0.0f;
    MP_CreateBlurredMTB(group, rgb48, bitmap, temp, w, h, nullptr, nullptr, nullptr);
    return MP_CalcMTBCongruenceFull(reference, bitmap, w, h);
}
