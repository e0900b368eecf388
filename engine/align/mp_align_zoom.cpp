// Zoom alignment: scale and centre search on the threshold bitmaps, then a
// separable zoom warp.
#include "engine/align/mp_align.h"
#include "engine/align/mp_align_internal.h"
#include "engine/imaging/mp_samplers.h"
#include "engine/runtime/mp_vector_loop.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace mp_align;

namespace {

constexpr int kMaxTableColumns = 29999;
constexpr int kLargeSide = 30000;

struct ZoomEdges
{
    float x0, x1, y0, y1;  // source coordinates of the destination edges 0, w, 0, h
};

ZoomEdges Edges(int w, int h, float s, float cx, float cy)
{
    return ZoomEdges{(0.0f - cx) * s + cx, (float(w) - cx) * s + cx, (0.0f - cy) * s + cy,
                     (float(h) - cy) * s + cy};
}

Corners EdgeCorners(const ZoomEdges& e)
{
    return Corners{e.x0, e.y0, e.x1, e.y0, e.x0, e.y1, e.x1, e.y1};
}

// trunc(v) for v > -1, else -1 (outside on the low side either way).
// The measure takes the nearest sample, TruncIndex(v + 0.5): the warp
// interpolates at the exact point, so a truncated index would favour
// transforms half a pixel off.
inline int TruncIndex(float v)
{
    if (!(v > -1.0f))
        return -1;
    if (v >= 1073741824.0f)
        return 1073741824;
    return int(v);
}

struct ZoomJob
{
    int curve, w, h;
    ZoomEdges e;
    uint16_t* dst;
    const uint16_t* src;
    const MP_ZoomColumn* columns;
};

void ZoomTask(TaskFuncParams t)
{
    const ZoomJob* job = static_cast<const ZoomJob*>(t.job);
    const ZoomEdges& e = job->e;
    MP_ZoomRowsRGB48(job->curve, job->w, job->h, t.y0, t.y1, e.x0, e.y0, e.x1, e.y0, e.x0, e.y1, e.x1, e.y1, job->dst,
                     job->src, job->columns);
}

inline int Alternate(int i)
{
    return (i & 1) ? -((i + 1) >> 1) : (i >> 1);
}

// Order -1, +1, -2, +2, ... for i = 0, 1, 2, ...
inline int AlternateSigned(int i)
{
    const int v = i / 2 + 1;
    return (i & 1) ? v : -v;
}

// Sub-pixel fit of the scale about the zoom's centre: the offsets of best
// match in the left and right halves (along x) and the top and bottom halves
// (along y) differ by the scale still missing. Offsets are left to the shift
// and rotation passes.
float FitScale(const uint8_t* master, const uint8_t* image, int w, int h, float s, float cx, float cy, int rate)
{
    for (int round = 0; round < kFitRounds; ++round) {
        HalfOffsets o;
        if (!FitOffsets(master, image, w, h, EdgeCorners(Edges(w, h, s, cx, cy)), rate, o))
            break;
        s += float(((o.right[0] - o.left[0]) + (o.bottom[1] - o.top[1])) / (o.spanX + o.spanY));
    }
    return s;
}

// Byte-permute form (AVX-512 VBMI): runs of samples whose image columns
// and master offsets each lie within 128 bytes are picked from two 64-byte
// loads per side. The loads read only the bytes a run uses.
struct PermuteRun
{
    alignas(64) uint8_t imageIndex[64];
    alignas(64) uint8_t masterIndex[64];
    int imageBase, masterBase, sample;
    uint64_t valid, imageLow, imageHigh, masterLow, masterHigh;
};
constexpr int kMaxPermuteRuns = 64;

inline uint64_t LowBits(int n)
{
    return n >= 64 ? ~uint64_t(0) : n <= 0 ? 0 : (uint64_t(1) << n) - 1;
}

// The runs of one measure; 0 when they do not fit the table.
int BuildPermuteRuns(const int* columns, int count, int cs, PermuteRun* runs)
{
    int n = 0;
    for (int i = 0; i < count;) {
        if (n == kMaxPermuteRuns)
            return 0;
        PermuteRun& r = runs[n++];
        r.imageBase = columns[i];
        r.masterBase = i * cs;
        r.sample = i;
        int k = 0;
        int imageSpan = 0, masterSpan = 0;
        while (i + k < count && k < 64) {
            const int di = columns[i + k] - r.imageBase, dm = (i + k) * cs - r.masterBase;
            if (di < 0 || di > 127 || dm > 127)
                break;
            r.imageIndex[k] = uint8_t(di);
            r.masterIndex[k] = uint8_t(dm);
            imageSpan = std::max(imageSpan, di + 1);
            masterSpan = dm + 1;
            ++k;
        }
        for (int j = k; j < 64; ++j)
            r.imageIndex[j] = r.masterIndex[j] = 0;
        r.valid = LowBits(k);
        r.imageLow = LowBits(imageSpan);
        r.imageHigh = LowBits(imageSpan - 64);
        r.masterLow = LowBits(masterSpan);
        r.masterHigh = LowBits(masterSpan - 64);
        i += k;
    }
    return n;
}

#if defined(__x86_64__)
// The bytes of one run gathered from p by its index (two 64-byte loads, the
// lanes past each mask zero).
__attribute__((target("avx2,avx512f,avx512bw,avx512vbmi"))) inline __m512i GatherRun(const uint8_t* p,
                                                                                    const uint8_t* index,
                                                                                    uint64_t low, uint64_t high)
{
    return _mm512_permutex2var_epi8(_mm512_maskz_loadu_epi8(low, p), _mm512_load_si512(index),
                                    _mm512_maskz_loadu_epi8(high, p + 64));
}

__attribute__((target("avx2,avx512f,avx512bw,avx512vbmi"))) long long CountRowPermute(const uint8_t* m,
                                                                                     const uint8_t* im,
                                                                                     const PermuteRun* runs,
                                                                                     int runCount)
{
    long long n = 0;
    for (int j = 0; j < runCount; ++j) {
        const PermuteRun& r = runs[j];
        const __m512i ia = GatherRun(im + r.imageBase, r.imageIndex, r.imageLow, r.imageHigh);
        const __m512i mb = GatherRun(m + r.masterBase, r.masterIndex, r.masterLow, r.masterHigh);
        n += __builtin_popcountll(_mm512_mask_cmpeq_epi8_mask(r.valid, ia, mb));
    }
    return n;
}

// The same with the master's samples side by side (mc: the row's first
// sample in the sample grid).
__attribute__((target("avx2,avx512f,avx512bw,avx512vbmi"))) long long CountRowPermuteGrid(const uint8_t* mc,
                                                                                         const uint8_t* im,
                                                                                         const PermuteRun* runs,
                                                                                         int runCount)
{
    long long n = 0;
    for (int j = 0; j < runCount; ++j) {
        const PermuteRun& r = runs[j];
        const __m512i ia = GatherRun(im + r.imageBase, r.imageIndex, r.imageLow, r.imageHigh);
        const __m512i mb = _mm512_maskz_loadu_epi8(r.valid, mc + r.sample);
        n += __builtin_popcountll(_mm512_mask_cmpeq_epi8_mask(r.valid, ia, mb));
    }
    return n;
}
#endif

bool HasPermute()
{
#if defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
    static const bool vbmi = MP_CpuHasAVX512() && __builtin_cpu_supports("avx512vbmi");
    return vbmi;
#else
    return false;
#endif
}

// The master's samples at one sample rate side by side, row by row.
struct SampleGrid
{
    const uint8_t* samples;
    int cs, rs, stride;
};

// MP_CalcZoomedMTBCongruence, taking the master's samples from the grid when
// it was made at the measure's rate.
float ZoomedCongruence(int* columnTable, const uint8_t* master, const SampleGrid* grid, const uint8_t* image, int w,
                       int h, float s, float cx, float cy, float bound);

// Candidates of the zoom search in the sequential search's order, each
// measured against the best found before it. Bands measure runs of them at
// once, each against the best of its own run so far, which is never above
// the sequential best at that candidate; the measure only stops early below
// its bound and counts no more with a higher one, so a candidate whose
// value and bound both stay at or below the sequential best would not have
// won there either. The rest are measured again in order against the
// sequential best: the outcome is the sequential search's.
struct ZoomCandidates
{
    // the grid: centre (iy, ix) of (2k+1)^2, scale step I of allowed[]; or
    // the fine steps about one centre (k < 0)
    int k, n;
    float r, mcx, mcy, sc, cx, cy;
    int w, h;
    const int* steps;
    int stepCount;

    int Count() const { return k >= 0 ? (2 * k + 1) * (2 * k + 1) * stepCount : stepCount; }

    void At(int index, float& s, float& x, float& y) const
    {
        if (k < 0) {
            s = sc - r * float(steps[index]) / float(n * n);
            x = cx;
            y = cy;
            return;
        }
        const int centre = index / stepCount, iy = centre / (2 * k + 1), ix = centre % (2 * k + 1);
        y = mcy + float(Alternate(iy)) / float(k + 1) * float(h) * MP_align_zoom_centerspan / 2.0f;
        x = mcx + float(Alternate(ix)) / float(k + 1) * float(w) * MP_align_zoom_centerspan / 2.0f;
        s = 1.0f - r * float(steps[index % stepCount]) / float(n);
    }
};

struct ZoomSearchJob
{
    const ZoomCandidates* c;
    const uint8_t* master;
    const SampleGrid* grid;
    const uint8_t* image;
    float start;
    float* value;
    float* bound;
    int* columns;  // one table of `columnCount` ints per band
    int columnCount;
};

void ZoomSearchTask(TaskFuncParams t)
{
    const ZoomSearchJob* job = static_cast<const ZoomSearchJob*>(t.job);
    const ZoomCandidates& c = *job->c;
    int* columns = job->columns + size_t(t.task_index) * size_t(job->columnCount);
    float best = job->start;
    for (int i = t.y0; i < t.y1; ++i) {
        // Cancelled: the rest count as measured and lost (the pass gives up).
        if (PassCancelled()) {
            job->value[i] = job->bound[i] = 0.0f;
            continue;
        }
        float s, x, y;
        c.At(i, s, x, y);
        const float v = ZoomedCongruence(columns, job->master, job->grid, job->image, c.w, c.h, s, x, y, best);
        job->value[i] = v;
        job->bound[i] = best;
        if (v > best)
            best = v;
    }
}

// The sequential search over the candidates: best, and the winner's scale
// and centre, updated on every strictly better measure.
void SearchZoom(int group, const ZoomCandidates& c, const uint8_t* master, const SampleGrid* grid,
                const uint8_t* image, int* columns,
                float& best, float& bestS, float& bestCx, float& bestCy)
{
    const int count = c.Count();
    if (count <= 0)
        return;
    const int bands = DirectGroup(group) ? 1 : std::max(1, std::min(MP_GetThreadCount(), count));
    const int columnCount = std::min(c.w, kMaxTableColumns);
    // values, bounds and the bands' column tables (none: all measured in order here)
    void* block = bands > 1 ? std::malloc(sizeof(float) * 2 * size_t(count) +
                                          sizeof(int) * size_t(bands) * size_t(columnCount))
                            : nullptr;
    float* value = static_cast<float*>(block);
    float* bound = value ? value + count : nullptr;
    if (value) {
        ZoomSearchJob job{&c, master, grid, image, best, value, bound, reinterpret_cast<int*>(bound + count),
                          columnCount};
        TaskFuncParams t{};
        t.job = &job;
        MP_MT_RunBands(ZoomSearchTask, &t, count, bands, group);
    }
    for (int i = 0; i < count && !PassCancelled(); ++i) {
        if (value && bound[i] <= best && value[i] <= best)
            continue;
        float s, x, y;
        c.At(i, s, x, y);
        const float v = ZoomedCongruence(columns, master, grid, image, c.w, c.h, s, x, y, best);
        if (v > best) {
            best = v;
            bestS = s;
            bestCx = x;
            bestCy = y;
        }
    }
    std::free(block);
}

float ZoomedCongruence(int* columnTable, const uint8_t* master, const SampleGrid* grid, const uint8_t* image, int w,
                       int h, float s, float cx, float cy, float bound)
{
    if (!master || !image || w <= 0 || h <= 0)
        return 0.0f;
    const bool centred = MP_Abs(float(w) / 2.0f - cx) < 0.001f && MP_Abs(float(h) / 2.0f - cy) < 0.001f;
    const int rate = centred ? MP_align_zoom_centerabtastrate : MP_align_zoom_abtastrate;
    const int cs = rate > 0 && w / rate > 1 ? w / rate : 1;
    const int rs = rate > 0 && h / rate > 1 ? h / rate : 1;
    const ZoomEdges e = Edges(w, h, s, cx, cy);
    const float colStep = float(cs) * (e.x1 - e.x0) / float(w);

    if (w >= kLargeSide || h >= kLargeSide || !columnTable) {
        long long matches = 0, compared = 0;
        for (int y = 0; y < h; y += rs) {
            const int sy = TruncIndex(e.y0 + float(y) * (e.y1 - e.y0) / float(h) + 0.5f);
            if (sy < 0 || sy > h - 1)
                continue;
            const uint8_t* m = master + Pixels(w, y);
            const uint8_t* im = image + Pixels(w, sy);
            float sx = e.x0;
            for (int x = 0; x < w; x += cs, sx += colStep) {
                const int c = TruncIndex(sx + 0.5f);
                if (c < 0 || c > w - 1)
                    continue;
                matches += m[x] == im[c];
                ++compared;
            }
        }
        return compared > 0 ? float(matches) / float(compared) : 0.0f;
    }

    const int u = int(float(rate) * float(MP_align_zoom_border_percent) / 100.0f);
    const int bx = u * cs, by = u * rs;
    // sampled columns: from the first whose source column reaches bx, up to the
    // first whose source column reaches w - bx
    int first = -1, count = 0;
    {
        float sx = e.x0;
        for (int x = 0; x < w; x += cs, sx += colStep) {
            const int c = TruncIndex(sx + 0.5f);
            if (first < 0) {
                if (c < bx)
                    continue;
                first = x;
            }
            if (c >= w - bx)
                break;
            columnTable[count++] = c;
        }
    }
    long long rows = 0;
    for (int y = 0; y < h; y += rs) {
        const int sy = TruncIndex(e.y0 + float(y) * (e.y1 - e.y0) / float(h) + 0.5f);
        rows += sy >= by && sy <= h - by - 1;
    }
    const long long g = rows * count;
    if (g <= 0)
        return 0.0f;
    const long long limit = bound > 0.0f ? (long long)((1.0f - bound) * float(g)) : g;
    // runs of the byte-permute count (0: one sample at a time)
    PermuteRun runs[kMaxPermuteRuns];
    const int runCount = HasPermute() ? BuildPermuteRuns(columnTable, count, cs, runs) : 0;
    [[maybe_unused]] const bool useGrid = grid && grid->cs == cs && grid->rs == rs;
    long long matches = 0, misses = 0;
    for (int y = 0; y < h; y += rs) {
        const int sy = TruncIndex(e.y0 + float(y) * (e.y1 - e.y0) / float(h) + 0.5f);
        if (sy < by || sy > h - by - 1)
            continue;
        const uint8_t* m = master + Pixels(w, y) + first;
        const uint8_t* im = image + Pixels(w, sy);
        long long rowMatches = 0;
#if defined(__x86_64__)
        if (runCount > 0 && useGrid)
            rowMatches = CountRowPermuteGrid(grid->samples + size_t(y / rs) * size_t(grid->stride) + size_t(first / cs),
                                             im, runs, runCount);
        else if (runCount > 0)
            rowMatches = CountRowPermute(m, im, runs, runCount);
        else
#endif
            for (int i = 0; i < count; ++i)
                rowMatches += m[size_t(i) * size_t(cs)] == im[columnTable[i]];
        matches += rowMatches;
        misses += count - rowMatches;
        if (misses > limit)
            break;
    }
    return float(matches) / float(g);
}

} // namespace

float MP_CalcZoomedMTBCongruence(int* columnTable, const uint8_t* master, const uint8_t* image, int w, int h,
                                 float s, float cx, float cy, float bound)
{
    return ZoomedCongruence(columnTable, master, nullptr, image, w, h, s, cx, cy, bound);
}

void MP_ZoomRowsRGB48(int curve, int w, int h, int rowBegin, int rowEnd, float TLx, float TLy, float TRx,
                      float /*TRy*/, float /*BLx*/, float BLy, float /*BRx*/, float /*BRy*/, uint16_t* dst,
                      const uint16_t* src, const void* columns)
{
    if (!dst || !src || w <= 0 || h <= 0)
        return;
    rowBegin = Clamp(rowBegin, 0, h);
    rowEnd = Clamp(rowEnd, 0, h);
    const float step = (TRx - TLx) / float(w);
    // nearest pixels are taken at the rounded position
    const float bias = curve >= 1 ? 0.0f : 0.5f;
    const int cFirst = TruncIndex(TLx + bias);
    const int cLast = TruncIndex(TLx + float(w - 1) * step + bias);
    const bool inside = cFirst >= 0 && cFirst <= w - 1 && cLast >= 0 && cLast <= w - 1;
    const MP_ZoomColumn* table = static_cast<const MP_ZoomColumn*>(columns);
    for (int y = rowBegin; y < rowEnd; ++y) {
        const float t = float(y) / float(h);
        const float sy = TLy * (1.0f - t) + BLy * t;
        const int row = TruncIndex(sy + bias);
        if (row < 0 || row > h - 1)
            continue;
        uint16_t* out = dst + Pixels(w, y) * 3;
        if (curve >= 1) {
            if (table) {
                if (inside)
                    MP_ZoomRowRGB16TableClamp(TLx, step, sy, w, h, src, out, table);
                else
                    MP_ZoomRowRGB16TableSkip(TLx, step, sy, w, h, src, out, table);
            } else {
                if (inside)
                    MP_ZoomRowRGB16Clamp(TLx, step, sy, w, h, src, out);
                else
                    MP_ZoomRowRGB16Skip(TLx, step, sy, w, h, src, out);
            }
            continue;
        }
        const uint16_t* line = src + Pixels(w, row) * 3;
        float sx = TLx + bias;
        for (int x = 0; x < w; ++x, sx += step) {
            int c;
            if (inside) {
                c = Clamp(int(sx), 0, w - 1);  // float steps may drift past the end by a hair
            } else {
                c = TruncIndex(sx);
                if (c < 0 || c > w - 1)
                    continue;
            }
            const uint16_t* p = line + size_t(c) * 3;
            out[size_t(x) * 3] = p[0];
            out[size_t(x) * 3 + 1] = p[1];
            out[size_t(x) * 3 + 2] = p[2];
        }
    }
}

int MP_AlignZoom(int pass, int group, uint8_t* work, const uint16_t* masterRGB48, uint16_t* image, int w, int h,
                 int curve, float /*quality*/, float /*reservedA*/, float /*reservedB*/, float* before, float* after,
                 int* x0, int* y0, int* x1, int* y1, const uint8_t* masterBitmap)
{
    const double stamp = MP_GetTimestamp();
    if (!image || !masterRGB48)
        return MP_ALIGN_NULLPOINTER;
    if (w <= 0 || h <= 0 || !before || !after || !x0 || !y0 || !x1 || !y1)
        return MP_BADSIZE;

    PassBlocks blocks;
    int result = PassBegin(group, work, image, w, h, masterBitmap, false, blocks, before);
    if (result == MP_ALIGN_OK) {
        const uint8_t* img = blocks.bitmap;
        int columns[kMaxTableColumns];
        const float mcx = float(w) / 2.0f, mcy = float(h) / 2.0f;
        // the master's samples at the off-centre rate, shared by every measure
        const int gcs = MP_align_zoom_abtastrate > 0 && w / MP_align_zoom_abtastrate > 1 ? w / MP_align_zoom_abtastrate : 1;
        const int grs = MP_align_zoom_abtastrate > 0 && h / MP_align_zoom_abtastrate > 1 ? h / MP_align_zoom_abtastrate : 1;
        const int gw = (w + gcs - 1) / gcs, gh = (h + grs - 1) / grs;
        std::vector<uint8_t> samples(size_t(gw) * size_t(gh));
        for (int gy = 0; gy < gh; ++gy) {
            const uint8_t* row = masterBitmap + Pixels(w, gy * grs);
            uint8_t* out = samples.data() + size_t(gy) * size_t(gw);
            for (int gx = 0; gx < gw; ++gx)
                out[gx] = row[size_t(gx) * size_t(gcs)];
        }
        const SampleGrid grid{samples.data(), gcs, grs, gw};
        auto measure = [&](float s, float cx, float cy, float bound) {
            return ZoomedCongruence(columns, masterBitmap, &grid, img, w, h, s, cx, cy, bound);
        };
        float best = measure(1.0f, mcx, mcy, 0.0f);
        float bestS = 1.0f, bestCx = mcx, bestCy = mcy;

        int side = 0;  // -1 smaller scales only, +1 larger only, 0 both
        if (MP_align_zoom_predict_direction) {
            const float a = measure(0.99f, mcx, mcy, 0.0f) + measure(0.98f, mcx, mcy, 0.0f);
            const float b = measure(1.01f, mcx, mcy, 0.0f) + measure(1.02f, mcx, mcy, 0.0f);
            if (a > b && MP_Abs(a - b) >= 0.005f)
                side = -1;
            else if (b > a && MP_Abs(a - b) >= 0.005f)
                side = 1;
        }

        const int k = std::max(0, MP_align_zoom_centersteps);
        const int n = std::max(1, MP_align_zoom_steps);
        const float r = MP_align_zoom_percent * std::pow(MP_align_zoom_pass_factor, float(std::max(1, pass) - 1));
        // scale steps in the order tried: -1, +1, -2, +2, ... (one side when predicted)
        std::vector<int> steps;
        steps.reserve(size_t(2 * n));
        for (int j = 0; j < 2 * n; ++j) {
            const int I = AlternateSigned(j);
            if (!((side < 0 && I < 0) || (side > 0 && I > 0)))
                steps.push_back(I);
        }
        const ZoomCandidates centres{k, n, r, mcx, mcy, 0.0f, 0.0f, 0.0f, w, h, steps.data(), int(steps.size())};
        SearchZoom(group, centres, masterBitmap, &grid, img, columns, best, bestS, bestCx, bestCy);
        if (PassCancelled()) {
            blocks.Release();
            *after = *before;
            return MP_ALIGN_CANCELLED;
        }
        steps.clear();
        for (int j = 0; j < 2 * (n - 1); ++j)
            steps.push_back(AlternateSigned(j));
        const ZoomCandidates fine{-1, n, r, mcx, mcy, bestS, bestCx, bestCy, w, h, steps.data(), int(steps.size())};
        float fineCx = bestCx, fineCy = bestCy;
        SearchZoom(group, fine, masterBitmap, &grid, img, columns, best, bestS, fineCx, fineCy);
        if (PassCancelled()) {
            blocks.Release();
            *after = *before;
            return MP_ALIGN_CANCELLED;
        }

        // Sub-pixel fit of the best zoom; taken when it moves some corner by a
        // quarter pixel and the measure does not lose by it (as in the
        // rotation pass: the plain congruence after the warp pays for the
        // resampling's blur).
        const int rate = std::max(MP_align_zoom_centerabtastrate, MP_align_zoom_abtastrate);
        const float fitS = FitScale(masterBitmap, img, w, h, bestS, bestCx, bestCy, rate);
        const ZoomEdges e = Edges(w, h, fitS, bestCx, bestCy);
        const Corners still = EdgeCorners(Edges(w, h, 1.0f, mcx, mcy));
        if (CornerMove(still, EdgeCorners(e)) < kFitLeast) {
            result = MP_ALIGN_NOIMPROVEMENT;
        } else {
            const bool fitGain = CornerCongruence(masterBitmap, img, w, h, EdgeCorners(e), rate, 0.0f) +
                                     MP_align_minimum_improvement >=
                                 CornerCongruence(masterBitmap, img, w, h, still, rate, 0.0f);
            // destination pixels whose source lies outside keep the image's own
            const int firstRow = TruncIndex(e.y0), lastRow = TruncIndex(e.y0 + float(h - 1) * (e.y1 - e.y0) / float(h));
            const int firstColumn = TruncIndex(e.x0),
                      lastColumn = TruncIndex(e.x0 + float(w - 1) * (e.x1 - e.x0) / float(w));
            const bool outside = firstRow < 0 || lastRow > h - 1 || firstColumn < 0 || lastColumn > w - 1;
            if (fitS > 1.0f || outside)
                MP_MT_CopyRGB48InGroup(MP_GetThreadCount(), group, w, h, image, blocks.copy);
            MP_ZoomColumn* table = nullptr;
            if (curve >= 1) {
                table = static_cast<MP_ZoomColumn*>(std::malloc(sizeof(MP_ZoomColumn) * size_t(w)));
                if (table)
                    MP_ZoomPrepareColumns(e.x0, (e.x1 - e.x0) / float(w), w, table);
            }
            ZoomJob job{curve, w, h, e, blocks.copy, image, table};
            TaskFuncParams t{};
            t.job = &job;
            RunRows(ZoomTask, t, h, group);
            std::free(table);
            result = PassFinish(group, image, w, h, masterBitmap, blocks, *before, after, fitGain);
            if (result == MP_ALIGN_OK && (fitS > 1.0f || outside)) {
                // whole pixels of overhang rounded up: a column whose source
                // lies partly outside kept the image's own pixels
                *x0 = e.x0 < 0.0f ? int(std::ceil(-e.x0)) : 0;
                *x1 = e.x1 > float(w) ? w - int(std::ceil(e.x1 - float(w))) : w;
                *y0 = e.y0 < 0.0f ? int(std::ceil(-e.y0)) : 0;
                *y1 = e.y1 > float(h) ? h - int(std::ceil(e.y1 - float(h))) : h;
            }
        }
    }
    blocks.Release();
    if (MP_GetDebugOutput() == 1)
        std::printf("AlignZoom   %f -> %f | Time:%9.2f ms \r\n", double(*before), double(*after),
                    MP_GetElapsedMs(stamp));
    return result;
}
