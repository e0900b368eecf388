/*
 * Builds one 16-bit weight map per image by comparing all images of a stack at each pixel.
 * RunDetail checks its input, builds the compression table and splits the rows into bands. A
 * DetailBandTask slides a window down its rows by means of integer column sums, and DecidePixel
 * turns the windowed measures into map values. Members flagged in kMembers then go through
 * majority passes that swap between a map and one scratch buffer. The job block lives in
 * RunDetail's frame and is shared by the bands, so each scheduled pass waits for its tasks before
 * the next one starts.
 */
#include "engine/fusion/mp_detail_maps.h"

#include "engine/fusion/mp_stack_merge.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMaxImages = MP_STACK_SLOTS;
constexpr float kInv65535 = 1.0f / 65535.0f;

enum EMeasure { eL, eHSV, eHSL, eR, eG, eB, eSat };

// The values index kMembers, so a new member needs its row there at the same position.
// eMemberCount sizes both kMembers and kNames.
enum EMember
{
    eMedian, eHSVMedian, eHSLMedian, eRGBMedian, eMultiMedian, eCreateLUM, eCreateHSVLUM,
    eCreateHSLLUM, eLumBubble, eSigma, eCreateDistLUM, eSimpleMedian, eCreateDark, eCreateBright,
    eCreateSaturationMaximum, eMemberCount
};

// Holds what the driver and the band task need to know about a member apart from its decision
// rule, which sits in DecidePixel's switch. More measures mean more working memory per band; a
// higher passFactor gives more scheduling passes, hence smaller bands and finer progress steps.
struct SMemberInfo
{
    int measures[4];
    int measureCount;
    bool majority;
    int passFactor;
    float progressShare;   // share of the span reported by the map passes
};

const SMemberInfo kMembers[eMemberCount] = {
    {{eL}, 1, true, 1, 0.7f},                 // Median
    {{eHSV}, 1, true, 1, 0.7f},               // HSVMedian
    {{eHSL}, 1, true, 1, 0.7f},               // HSLMedian
    {{eL, eR, eG, eB}, 4, true, 1, 0.7f},     // RGBMedian
    {{eR, eG, eB}, 3, true, 2, 0.7f},         // MultiMedian
    {{eL}, 1, false, 1, 0.7f},                // CreateLUM
    {{eHSV}, 1, false, 1, 0.7f},              // CreateHSVLUM
    {{eHSL}, 1, false, 1, 1.0f},              // CreateHSLLUM
    {{eL}, 1, true, 2, 0.7f},                 // LumBubble
    {{eL}, 1, true, 1, 0.7f},                 // Sigma
    {{eL}, 1, false, 1, 1.0f},                // CreateDistLUM
    {{eL}, 1, true, 1, 0.7f},                 // SimpleMedian
    {{eL}, 1, true, 1, 0.7f},                 // CreateDark
    {{eL}, 1, true, 1, 0.7f},                 // CreateBright
    {{eSat}, 1, true, 1, 0.7f},               // CreateSaturationMaximum
};

// One block serves all bands at once. During a pass the bands write only failed and their own
// output rows; src and dst change between majority passes, after RunScheduled has waited.
struct SDetailJob
{
    const SExposureStack* stack;
    int member;
    int n;        // images
    int r;        // window radius U
    int v;        // run / vote steps V
    float p1;
    float s;      // compression strength
    int w, h;
    const int* curve;
    // majority stage
    const unsigned short* src;
    unsigned short* dst;
    // Atomic because several bands can set it at the same time. Nothing resets it, so a single
    // failed band decides the result of the call.
    std::atomic<int> failed{0};
};

struct SCurveJob
{
    float k;
    int* table;
};

inline int ClampI(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

inline int Measure(const unsigned short* p, int m)
{
    const int r = p[0], g = p[1], b = p[2];
    const int mx = r > g ? (r > b ? r : b) : (g > b ? g : b);
    const int mn = r < g ? (r < b ? r : b) : (g < b ? g : b);
    switch (m) {
    case eL: return r + g + b;
    case eHSV: return mx;
    case eHSL: return (mx + mn) / 2;
    case eR: return r;
    case eG: return g;
    case eB: return b;
    // The factor 16383 keeps the product inside int: 65535 * 16383 is about 1.07e9, while a factor
    // of 65535 would overflow. Black has no maximum to divide by and counts as 0.
    default: return mx == 0 ? 0 : (mx - mn) * 16383 / mx;
    }
}

// Number of samples behind a window sum, so that the quotient is a valid curve index. With r = 1
// the sum measure divides by 27: nine white pixels give 9 * 196605 / 27 = 65535.
inline int Divisor(int m, int r)
{
    const int side = 2 * r + 1;
    return (m == eL || m == eSat) ? 3 * side * side : side * side;
}

void CurveTask(TaskFuncParams t)
{
    // The task's row range is used here as a range of table indices, not image rows.
    const SCurveJob& j = *static_cast<const SCurveJob*>(t.job);
    const float pi = 3.14159265358979f;
    for (int i = t.y0; i < t.y1; ++i) {
        const float x = float(i) * kInv65535;
        const float s = 0.5f + 0.5f * std::sin((2.0f * x - 1.0f) * pi / 2.0f);
        // With k negative the sine part is subtracted, which steepens the curve at both ends and
        // flattens it in the middle. For S = 1 (k = -1.7) and x = 0.25, s is about 0.146 and the
        // result about 0.426. The curve still rises throughout for S in 0..1, so the order of
        // values survives.
        j.table[i] = int(65535.0f * MP_ClampF(j.k * s + (1.0f - j.k) * x, 0.0f, 1.0f));
    }
}

// ---- Consensus run ------------------------------------------------------------------

struct SRun
{
    // Positions in the sorted order, not image numbers; callers go through the index array to
    // reach the image.
    int start, length;
};

// Greedy runs over values sorted by channel 0 with thresholds k x 208 x V,
// k = 1..V: a run grows while the spread of every channel stays below the
// threshold, ties go to the smaller spread of channel 0, then to the lower run;
// the first step whose best run holds two values decides.
template <int C>
SRun ConsensusRun(const int* const* ch, int n, int V)
{
    for (int k = 1; k <= V; ++k) {
        // For V = 2 the thresholds are 416 and 832. Sorted values 1000, 1500, 1700, 3000 split at
        // 1500 (spread 500), then 1500 and 1700 form a run of spread 200, so the first step
        // returns start 1, length 2.
        const int thr = k * 208 * V;
        int bestLen = 1, bestStart = 0, bestSpread = 0;
        int start = 0, len = 1, mn[C], mx[C];
        for (int c = 0; c < C; ++c)
            mn[c] = mx[c] = ch[c][0];
        for (int j = 1; j < n; ++j) {
            bool inside = true;
            for (int c = 0; c < C; ++c) {
                mn[c] = ch[c][j] < mn[c] ? ch[c][j] : mn[c];
                mx[c] = ch[c][j] > mx[c] ? ch[c][j] : mx[c];
                inside = inside && mx[c] - mn[c] < thr;
            }
            if (inside) {
                ++len;
                const int spread = mx[0] - mn[0];
                if (len > bestLen || (len == bestLen && spread < bestSpread)) {
                    bestLen = len;
                    bestStart = start;
                    bestSpread = spread;
                }
            } else {
                // The spread already includes the value that broke the run, so minimum and maximum
                // must restart from entry j alone.
                start = j;
                len = 1;
                for (int c = 0; c < C; ++c)
                    mn[c] = mx[c] = ch[c][j];
            }
        }
        if (bestLen >= 2)
            return SRun{bestStart, bestLen};
    }
    // No two neighbours agree even at the widest threshold, or there is just one image: the lowest
    // value stands alone. Entry 0 is read in any case, so n must be at least 1.
    return SRun{0, 1};
}

SRun ConsensusRun(const int* s, int n, int V)
{
    return ConsensusRun<1>(&s, n, V);
}

// CreateLUM distance: ((v - edge) >> 4)^2 >> 8, at most 65535.
inline unsigned short RunDistance(int v, int lo, int hi)
{
    // Values inside the run keep distance 0. A value 1600 above the run gives d = 100 and 10000 >>
    // 8 = 39. Arithmetic shifts round down, so a value 65535 below gives -4096 and 65536, which is
    // where the cap is needed.
    int d = 0;
    if (v < lo)
        d = (v - lo) >> 4;
    else if (v > hi)
        d = (v - hi) >> 4;
    const int q = (d * d) >> 8;
    return static_cast<unsigned short>(q > 65535 ? 65535 : q);
}

// ---- Band task -----------------------------------------------------------------------------

// Working arrays of one band task, carved from one block.
struct SWork
{
    // colsum and values hold one plane of n x w entries per measure, image after image; the
    // remaining arrays have one entry per image and are reused for each pixel. Only block is
    // owned, the other pointers lead into it.
    int* colsum[4];
    int* values[4];
    int* keys;
    int* index;
    int* extra[3];
    int* counts;
    float* f;
    void* block;
};

std::atomic<unsigned long long> g_bandMemoryLimit{0};

// On failure only block is set, to null, and the other pointers must not be used. On success the
// caller frees block.
bool AllocWork(SWork* wk, int measures, int n, int w)
{
    const size_t plane = size_t(n) * size_t(w);
    // Two planes per measure plus six arrays of n ints: keys, index, three extras and counts. Four
    // measures, 10 images and width 1000 need 80060 ints, followed by 10 floats. The carving below
    // has to match this sum.
    const size_t ints = 2 * size_t(measures) * plane + 6 * size_t(n);
    const size_t bytes = ints * sizeof(int) + size_t(n) * sizeof(float);
    const unsigned long long limit = g_bandMemoryLimit.load();
    wk->block = limit != 0 && bytes > limit ? nullptr : std::malloc(bytes);
    if (!wk->block)
        return false;
    int* p = static_cast<int*>(wk->block);
    for (int m = 0; m < measures; ++m) {
        wk->colsum[m] = p;
        p += plane;
        wk->values[m] = p;
        p += plane;
    }
    wk->keys = p;
    wk->index = p + n;
    for (int c = 0; c < 3; ++c)
        wk->extra[c] = p + (2 + c) * size_t(n);
    wk->counts = p + 5 * size_t(n);
    wk->f = reinterpret_cast<float*>(p + 6 * size_t(n));
    return true;
}

// Maps have one value per pixel, and y is not clamped, so it must be a real row. Bands own
// separate rows, which is why they can write without locks.
inline unsigned short* MapRow(const SDetailJob& j, int n, int y)
{
    return j.stack->apWeightMaps[n] + size_t(y) * size_t(j.w);
}

// Clamping repeats the first and last row outside the image, so windows at the top and bottom edge
// keep their full sample count and Divisor stays right.
inline const unsigned short* ImageRow(const SDetailJob& j, int n, int y)
{
    return j.stack->apImages[n] + size_t(ClampI(y, 0, j.h - 1)) * size_t(j.w) * 3;
}

// Adds sign x the measure of image row y to the column sums of every image.
void AddRow(const SDetailJob& j, const SWork& wk, int m, int measure, int y, int sign)
{
    // Subtracting a row reads the same clamped pixels that were added earlier, and integer sums
    // take them out exactly, so no error builds up down the band.
    for (int n = 0; n < j.n; ++n) {
        const unsigned short* px = ImageRow(j, n, y);
        int* cs = wk.colsum[m] + size_t(n) * size_t(j.w);
        for (int x = 0; x < j.w; ++x)
            cs[x] += sign * Measure(px + size_t(x) * 3, measure);
    }
}

// Window values of the current row for every image, from the column sums.
void WindowRow(const SDetailJob& j, const SWork& wk, int m, int measure)
{
    const int r = j.r, w = j.w, d = Divisor(measure, r);
    for (int n = 0; n < j.n; ++n) {
        const int* cs = wk.colsum[m] + size_t(n) * size_t(w);
        int* out = wk.values[m] + size_t(n) * size_t(w);
        // The window of x = 0 covers columns -r..r. The r columns left of the image repeat column
        // 0, and the loop adds columns 0..r, clamped for images narrower than the radius.
        int sum = r * cs[0];
        for (int k = 0; k <= r; ++k)
            sum += cs[ClampI(k, 0, w - 1)];
        for (int x = 0; x < w; ++x) {
            out[x] = j.curve[sum / d];
            // Moves the window one pixel right: column x + r + 1 enters and x - r leaves, so the
            // cost per pixel does not depend on the radius.
            sum += cs[ClampI(x + r + 1, 0, w - 1)] - cs[ClampI(x - r, 0, w - 1)];
        }
    }
}

void SelectOne(const SDetailJob& j, int y, int x, int chosen)
{
    for (int n = 0; n < j.n; ++n)
        MapRow(j, n, y)[x] = n == chosen ? 65535 : 0;
}

// Writes the map value of every image at one pixel. It needs the window values of the current row
// from WindowRow and overwrites the per-image arrays of the work block.
void DecidePixel(const SDetailJob& j, const SWork& wk, int y, int x)
{
    const int N = j.n;
    const size_t w = size_t(j.w);
    auto value = [&](int m, int n) { return wk.values[m][size_t(n) * w + size_t(x)]; };
    int* keys = wk.keys;
    int* idx = wk.index;
    // Afterwards keys is ascending and idx[p] names the image at sorted position p. The sort works
    // on copies, so the window values stay readable by image number.
    auto sortedByMeasure = [&](int m) {
        for (int n = 0; n < N; ++n) {
            keys[n] = value(m, n);
            idx[n] = n;
        }
        int* comp[1] = {idx};
        MP_QuickSortByKey(keys, comp, 1, 0, N - 1);
    };
    switch (j.member) {
    case eMedian:
    case eHSVMedian:
    case eHSLMedian: {
        sortedByMeasure(0);
        const SRun run = ConsensusRun(keys, N, j.v);
        for (int n = 0; n < N; ++n)
            MapRow(j, n, y)[x] = 0;
        for (int p = run.start; p < run.start + run.length; ++p)
            MapRow(j, idx[p], y)[x] = 65535;
        break;
    }
    case eRGBMedian: {
        for (int n = 0; n < N; ++n) {
            keys[n] = value(0, n);
            idx[n] = n;
            for (int c = 0; c < 3; ++c)
                wk.extra[c][n] = value(1 + c, n);
        }
        int* comp[4] = {idx, wk.extra[0], wk.extra[1], wk.extra[2]};
        // The channels travel with the sum they belong to. The run is formed in order of the sum,
        // but it must stay tight in red, green and blue as well.
        MP_QuickSortByKey(keys, comp, 4, 0, N - 1);
        const int* channels[4] = {keys, wk.extra[0], wk.extra[1], wk.extra[2]};
        const SRun run = ConsensusRun<4>(channels, N, j.v);
        for (int n = 0; n < N; ++n)
            MapRow(j, n, y)[x] = 0;
        for (int p = run.start; p < run.start + run.length; ++p)
            MapRow(j, idx[p], y)[x] = 65535;
        break;
    }
    case eMultiMedian:
        for (int c = 0; c < 3; ++c) {
            sortedByMeasure(c);
            const SRun run = ConsensusRun(keys, N, j.v);
            // The maps serve as vote counters here, so old content has to go before the first
            // channel votes. DetailBandTask turns the counts into weights once the band is
            // finished.
            if (c == 0)
                for (int n = 0; n < N; ++n)
                    MapRow(j, n, y)[x] = 0;
            for (int p = run.start; p < run.start + run.length; ++p)
                ++MapRow(j, idx[p], y)[x];
        }
        break;
    case eCreateLUM:
    case eCreateHSVLUM:
    case eCreateHSLLUM: {
        sortedByMeasure(0);
        const SRun run = ConsensusRun(keys, N, j.v);
        // The keys are sorted, so the ends of the run are its smallest and largest value. Images
        // within these limits get 0, and the map value grows with the distance from them.
        const int lo = keys[run.start], hi = keys[run.start + run.length - 1];
        for (int n = 0; n < N; ++n)
            MapRow(j, n, y)[x] = RunDistance(value(0, n), lo, hi);
        break;
    }
    case eLumBubble: {
        // Counts for each image how many others lie closer than d. With V = 2, d is 208: values
        // 1000, 1100 and 1300 get 1, 2 and 1 neighbours, so only the middle image is selected.
        const int d = 104 * j.v;
        for (int n = 0; n < N; ++n)
            wk.counts[n] = 0;
        for (int a = 0; a < N; ++a)
            for (int b = a + 1; b < N; ++b) {
                const int diff = value(0, a) - value(0, b);
                if (diff < d && -diff < d) {
                    ++wk.counts[a];
                    ++wk.counts[b];
                }
            }
        int most = 0;
        for (int n = 0; n < N; ++n)
            most = wk.counts[n] > most ? wk.counts[n] : most;
        // Ties select all images with the top count. If no pair is close, the top count is 0 and
        // every image is selected.
        for (int n = 0; n < N; ++n)
            MapRow(j, n, y)[x] = wk.counts[n] == most ? 65535 : 0;
        break;
    }
    case eSigma:
    case eCreateDistLUM: {
        float sum = 0.0f;
        for (int n = 0; n < N; ++n) {
            // The extra division by 3 puts these values in 0..1/3, so a deviation from the mean
            // cannot exceed 1/3 and the products below fit 16 bits.
            wk.f[n] = float(value(0, n)) * kInv65535 / 3.0f;
            sum += wk.f[n];
        }
        const float mean = sum * (1.0f / float(N));
        if (j.member == eCreateDistLUM) {
            // The exponent runs from 1 at S = 0 to 1.4 at S = 1. As deviations are below 1, a
            // higher exponent shrinks them, small ones most.
            const float e = 1.0f + 0.4f * j.s;
            for (int n = 0; n < N; ++n) {
                const float u = float(std::fabs(double(wk.f[n]) - double(mean)));
                MapRow(j, n, y)[x] = static_cast<unsigned short>(MP_Pow(u, e) * 65535.0f);
            }
            break;
        }
        float var = 0.0f;
        for (int n = 0; n < N; ++n)
            var += (wk.f[n] - mean) * (wk.f[n] - mean);
        const float sigma = std::sqrt(var * (1.0f / float(N)));
        // p1 = 0.5 gives a band of exactly one sigma. The test below is strict, so with sigma 0 no
        // image is selected.
        const float band = sigma * (1.8f * j.p1 + 0.1f);
        for (int n = 0; n < N; ++n) {
            const float u = std::fabs(wk.f[n] - mean);
            // Selected images get a graded weight, larger the closer they are to the mean.
            // Majority passes, if the radius asks for them, turn these into 0 or 65535.
            MapRow(j, n, y)[x] = band > u ? static_cast<unsigned short>((1.0f - u) * 65535.0f) : 0;
        }
        break;
    }
    case eSimpleMedian:
        sortedByMeasure(0);
        // Five images take sorted position 2, the true middle; four also take position 2, the
        // upper of the two middle ones.
        SelectOne(j, y, x, idx[N / 2]);
        break;
    case eCreateDark:
    case eCreateBright:
    case eCreateSaturationMaximum: {
        const bool darkest = j.member == eCreateDark;
        // The comparison is strict, so among equal values the image with the lowest number wins.
        int best = 0;
        for (int n = 1; n < N; ++n) {
            const int v = value(0, n), c = value(0, best);
            if (darkest ? v < c : v > c)
                best = n;
        }
        SelectOne(j, y, x, best);
        break;
    }
    default:
        break;
    }
}

void ClearRows(const SDetailJob& j, int y0, int y1)
{
    for (int n = 0; n < j.n; ++n)
        std::memset(MapRow(j, n, y0), 0, size_t(y1 - y0) * size_t(j.w) * sizeof(unsigned short));
}

void DetailBandTask(TaskFuncParams t)
{
    SDetailJob& j = *static_cast<SDetailJob*>(t.job);
    const SMemberInfo& info = kMembers[j.member];
    SWork wk;
    if (!AllocWork(&wk, info.measureCount, j.n, j.w)) {
        // The rows get a defined content even without working memory; other bands carry on, and
        // RunDetail reports the failure at the end.
        ClearRows(j, t.y0, t.y1);
        j.failed.store(1);
        return;
    }
    const int r = j.r;
    for (int m = 0; m < info.measureCount; ++m) {
        std::memset(wk.colsum[m], 0, size_t(j.n) * size_t(j.w) * sizeof(int));
        // Each band sums its own starting window, rows y0 - r to y0 + r, so results do not depend
        // on where the bands are cut. The sums must be zeroed first because AddRow accumulates.
        for (int k = -r; k <= r; ++k)
            AddRow(j, wk, m, info.measures[m], t.y0 + k, 1);
    }
    for (int y = t.y0; y < t.y1; ++y) {
        for (int m = 0; m < info.measureCount; ++m)
            WindowRow(j, wk, m, info.measures[m]);
        for (int x = 0; x < j.w; ++x)
            DecidePixel(j, wk, y, x);
        // Slides the window to the next row. With r = 2 and y = 10 it covers rows 8..12; adding 13
        // and removing 8 gives 9..13. After the last row there is nothing left to prepare.
        if (y + 1 < t.y1)
            for (int m = 0; m < info.measureCount; ++m) {
                AddRow(j, wk, m, info.measures[m], y + r + 1, 1);
                AddRow(j, wk, m, info.measures[m], y - r, -1);
            }
    }
    if (j.member == eMultiMedian) {
        // votes 0..3: selected only when the image was in all three runs
        for (int n = 0; n < j.n; ++n)
            for (int y = t.y0; y < t.y1; ++y) {
                unsigned short* row = MapRow(j, n, y);
                for (int x = 0; x < j.w; ++x)
                    row[x] = row[x] == 3 ? 65535 : 0;
            }
    }
    std::free(wk.block);
}

// Passes of bands over the rows; band ends in single precision, the last one at h.
void RunScheduled(TaskFunc fn, SDetailJob* job, int passes, const SDetailJob* progressJob, int step,
                  float base, float span, float share)
{
    // The start row s runs on through all passes, so the bands join without gap or overlap. Each
    // task gets rows s up to but not including e.
    const int h = job->h;
    const int bands = MP_GetThreadCount() * MP_BAND_MULTIPLIER;
    TaskFuncParams t{};
    t.job = job;
    t.task_count = bands;
    int s = 0;
    for (int p = 0; p < passes; ++p) {
        for (int b = 1; b <= bands; ++b) {
            int e;
            if (p == passes - 1 && b == bands) {
                e = h;
            } else {
                // With h = 100, 4 bands and 2 passes the first pass ends its bands at 12, 25, 37
                // and 50, and the second starts with 62. Short images can give equal ends; such
                // empty bands are skipped.
                const float f = float(b) * float(h) / float(bands * passes) +
                                float(p) / float(passes) * float(h);
                e = f >= float(h) ? h : int(f);
            }
            if (e > s) {
                t.y0 = s;
                t.y1 = e;
                t.task_index = b - 1;
                MP_MT_RunTask(fn, &t);
                s = e;
            }
        }
        // Ends the pass. Majority passes read what the previous one wrote, and the job block
        // belongs to the caller's frame, so no task may outlast this point.
        MP_MT_WaitForTasks();
        if (progressJob)
            MP_ReportProgress(step, base + float(p + 1) / float(passes) * span * share);
    }
}

// About 64 rows per thread and pass, with at least two passes: 4000 rows on 8 threads give 4000 /
// 512 = 7 passes, or 15 with factor 2.
int PassCount(int h, int factor)
{
    const int passes = factor * h / (64 * MP_GetThreadCount());
    return passes > 2 ? passes : 2;
}

// Common driver of all members. All pointers are checked before any map is written, and N <= 0
// counts as success with nothing to do.
int RunDetail(int member, SExposureStack* stack, int V, float p1, int U, int N, float S, int step,
              float base, float span)
{
    if (!stack)
        return MP_ZEROPOINTER;
    if (stack->iWidth <= 0 || stack->iHeight <= 0)
        return MP_BADSIZE;
    if (N <= 0)
        return MP_SUCCESS;
    N = N > kMaxImages ? kMaxImages : N;
    for (int n = 0; n < N; ++n)
        if (!stack->apImages[n] || !stack->apWeightMaps[n])
            return MP_ZEROPOINTER;
    const SMemberInfo& info = kMembers[member];
    int* curve = static_cast<int*>(std::malloc(65536 * sizeof(int)));
    if (!curve)
        return MP_OUTOFMEMORY;
    MP_MT_CreateDetailCurveTable(S, curve);

    SDetailJob job;
    job.stack = stack;
    job.member = member;
    job.n = N;
    // The upper limit also keeps window sums inside int: 19 x 19 pixels of at most 196605 add up
    // to about 71 million.
    job.r = ClampI(U, 0, 9);
    // With V = 0 the consensus loop would not run at all and the neighbour distance would be 0.
    job.v = V < 1 ? 1 : V;
    job.p1 = p1;
    job.s = S;
    job.w = stack->iWidth;
    job.h = stack->iHeight;
    job.curve = curve;
    job.src = nullptr;
    job.dst = nullptr;
    if (member == eCreateDistLUM)
        std::printf("compression: %f \r\n", S);
    RunScheduled(DetailBandTask, &job, PassCount(job.h, info.passFactor), &job, step, base, span,
                 info.progressShare);
    // The tasks that read the curve have finished, and the majority passes do not use it.
    std::free(curve);

    const size_t pixels = size_t(job.w) * size_t(job.h);
    // Radius 0 needs no passes and therefore no buffer; a null scratch skips the whole stage.
    unsigned short* scratch =
        info.majority && job.r > 0 ? MP_GetBuffer(uint64_t(pixels) * sizeof(unsigned short)) : nullptr;
    if (scratch) {
        const int passes = PassCount(job.h, 1);
        for (int n = 0; n < N; ++n) {
            unsigned short* map = stack->apWeightMaps[n];
            for (int k = 0; k < job.r; ++k) {
                // Even passes go from map to scratch, odd ones back, so source and target always
                // differ. With r = 3 the last result lies in scratch and is copied to the map
                // below.
                job.src = (k & 1) ? scratch : map;
                job.dst = (k & 1) ? map : scratch;
                RunScheduled(MP_MT_DetailMajorityPass, &job, passes, nullptr, 0, 0.0f, 0.0f, 0.0f);
            }
            if (job.r & 1)
                std::memcpy(map, scratch, pixels * sizeof(unsigned short));
            // Progress continues at 0.7 because the members with a majority stage have a
            // progressShare of 0.7 in kMembers. Change both together.
            if (n % 8 == 0 || n == N - 1)
                MP_ReportProgress(step, base + span * 0.7f + float(n + 1) / float(N) * span * 0.3f);
        }
    }
    return job.failed.load() ? MP_OUTOFMEMORY : MP_SUCCESS;
}

struct SNamed
{
    const char* name;
    int member;
    // Tells whether the caller's p1 becomes the step count V or is handed on as a float.
    bool takesV;
};

// In the order the series tests the names.
const SNamed kNames[eMemberCount] = {
    {"MP_calcPixelDetailMultiMedian", eMultiMedian, true},
    {"MP_calcPixelDetailMedian", eMedian, true},
    {"MP_calcPixelDetailHSVMedian", eHSVMedian, true},
    {"MP_calcPixelDetailHSLMedian", eHSLMedian, true},
    {"MP_calcPixelDetailRGBMedian", eRGBMedian, true},
    {"MP_calcPixelDetailLumBubble", eLumBubble, true},
    {"MP_calcPixelDetailSimpleMedian", eSimpleMedian, false},
    {"MP_calcPixelDetailSigma", eSigma, false},
    {"MP_calcPixelDetailCreateLUM", eCreateLUM, true},
    {"MP_calcPixelDetailCreateHSVLUM", eCreateHSVLUM, true},
    {"MP_calcPixelDetailCreateHSLLUM", eCreateHSLLUM, true},
    {"MP_calcPixelDetailCreateDistLUM", eCreateDistLUM, false},
    {"MP_calcPixelDetailCreateDark", eCreateDark, false},
    {"MP_calcPixelDetailCreateBright", eCreateBright, false},
    {"MP_calcPixelDetailCreateSaturationMaximum", eCreateSaturationMaximum, false},
};

// Matches the whole name, case included. A null name is treated like an unknown one.
const SNamed* FindName(const char* name)
{
    if (!name)
        return nullptr;
    for (const SNamed& e : kNames)
        if (std::strcmp(e.name, name) == 0)
            return &e;
    return nullptr;
}

} // namespace

void MP_UI_SetDetailBandMemoryLimit(unsigned long long bytes)
{
    g_bandMemoryLimit.store(bytes);
}

void MP_MT_CreateDetailCurveTable(float S, int* table)
{
    if (!table)
        return;
    SCurveJob job{-1.7f * S, table};
    TaskFuncParams t{};
    t.job = &job;
    t.y0 = 0;
    t.y1 = 65536;
    t.task_count = 1;
    MP_MT_RunTask(CurveTask, &t);
    // The job block is local, so the task must be done before this function returns.
    MP_MT_WaitForTasks();
}

// Reads src and writes dst, which must be different buffers: neighbouring rows may belong to
// another band that is writing at the same time.
void MP_MT_DetailMajorityPass(TaskFuncParams t)
{
    const SDetailJob& j = *static_cast<const SDetailJob*>(t.job);
    const int w = j.w, h = j.h;
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* rows[3] = {j.src + size_t(ClampI(y - 1, 0, h - 1)) * size_t(w),
                                         j.src + size_t(y) * size_t(w),
                                         j.src + size_t(ClampI(y + 1, 0, h - 1)) * size_t(w)};
        unsigned short* out = j.dst + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            // Border pixels repeat outwards, so there are always nine samples; a corner pixel
            // counts four times in its own window.
            const int xl = x > 0 ? x - 1 : 0, xr = x + 1 < w ? x + 1 : w - 1;
            uint32_t sum = 0;
            for (const unsigned short* row : rows)
                sum += uint32_t(row[xl]) + row[x] + row[xr];
            // 327675 is 5 * 65535, so five of nine full weights set the pixel and four clear it.
            // Graded weights may need more: five of 60000 give 300000 and clear it, six give
            // 360000 and set it.
            out[x] = sum >= 327675u ? 65535 : 0;
        }
    }
}

// Entries with equal keys keep their order in ranges of up to 16; partitioning larger ranges can
// change it. An empty or single-entry range is left as it is.
void MP_QuickSortByKey(int* keys, int* const* companions, int companionCount, int first, int last)
{
    auto swapAt = [&](int a, int b) {
        int k = keys[a];
        keys[a] = keys[b];
        keys[b] = k;
        for (int c = 0; c < companionCount; ++c) {
            int* arr = companions[c];
            k = arr[a];
            arr[a] = arr[b];
            arr[b] = k;
        }
    };
    int lo = first, hi = last;
    while (hi - lo + 1 > 16) {
        // The pivot is kept as a value because its entry may be moved by the swaps.
        const int p = keys[lo + (hi - lo) / 2];
        int i = lo, j = hi;
        do {
            while (keys[i] < p)
                ++i;
            while (keys[j] > p)
                --j;
            if (i <= j) {
                swapAt(i, j);
                ++i;
                --j;
            }
        } while (i <= j);
        if (lo < j)
            MP_QuickSortByKey(keys, companions, companionCount, lo, j);
        if (i >= hi)
            return;
        // Only the left part recurses; the right part is handled by the next round of this loop.
        lo = i;
    }
    // insertion sort: each entry moves left past the strictly greater ones
    for (int i = lo + 1; i <= hi; ++i)
        for (int k = i; k > lo && keys[k - 1] > keys[k]; --k)
            swapAt(k - 1, k);
}

// Members with V do not read p1, so it is fixed at 0.
#define MP_DETAIL_INT(NAME, MEMBER)                                                                 \
    int NAME(SExposureStack* stack, int V, int U, int N, float S, int step, float base, float span) \
    {                                                                                               \
        return RunDetail(MEMBER, stack, V, 0.0f, U, N, S, step, base, span);                        \
    }
// These members do not read V; 1 is merely a valid value for the driver.
#define MP_DETAIL_FLOAT(NAME, MEMBER)                                                                 \
    int NAME(SExposureStack* stack, float p1, int U, int N, float S, int step, float base, float span) \
    {                                                                                                 \
        return RunDetail(MEMBER, stack, 1, p1, U, N, S, step, base, span);                            \
    }

MP_DETAIL_INT(MP_MT_CalcDetailMedian, eMedian)
MP_DETAIL_INT(MP_MT_CalcDetailHSVMedian, eHSVMedian)
MP_DETAIL_INT(MP_MT_CalcDetailHSLMedian, eHSLMedian)
MP_DETAIL_INT(MP_MT_CalcDetailRGBMedian, eRGBMedian)
MP_DETAIL_INT(MP_MT_CalcDetailMultiMedian, eMultiMedian)
MP_DETAIL_INT(MP_MT_CalcDetailCreateLUM, eCreateLUM)
MP_DETAIL_INT(MP_MT_CalcDetailCreateHSVLUM, eCreateHSVLUM)
MP_DETAIL_INT(MP_MT_CalcDetailCreateHSLLUM, eCreateHSLLUM)
MP_DETAIL_INT(MP_MT_CalcDetailLumBubble, eLumBubble)
MP_DETAIL_FLOAT(MP_MT_CalcDetailSigma, eSigma)
MP_DETAIL_FLOAT(MP_MT_CalcDetailCreateDistLUM, eCreateDistLUM)
MP_DETAIL_FLOAT(MP_MT_CalcDetailSimpleMedian, eSimpleMedian)
MP_DETAIL_FLOAT(MP_MT_CalcDetailCreateDark, eCreateDark)
MP_DETAIL_FLOAT(MP_MT_CalcDetailCreateBright, eCreateBright)
MP_DETAIL_FLOAT(MP_MT_CalcDetailCreateSaturationMaximum, eCreateSaturationMaximum)

int MP_IsDetailMapName(const char* name)
{
    return FindName(name) ? 1 : 0;
}

int MP_CalcDetailMapByName(const char* name, SExposureStack* stack, int N, float p0, float p1,
                           float p3, int step, float base, float span)
{
    const SNamed* e = FindName(name);
    if (!e)
        return MP_DETAIL_UNKNOWN;
    // The casts truncate: p0 = 0.5 gives 4.5 and a radius of 4, while p1 = 0.5 gives V = 9. For p1
    // in 0..1, V runs from 2 to 16.
    const int U = int(p0 * 9.0f);
    const int V = int(p1 * 14.0f + 2.0f);
    const float S = MP_Pow(p3, 0.62f);
    return RunDetail(e->member, stack, e->takesV ? V : 1, e->takesV ? 0.0f : p1, U, N, S, step, base,
                     span);
}
