// Coarse-to-fine best-match search of the stencil tool and its image pyramid.
//
// The full search scores every pixel of the image. Here the candidates are
// first scored on the pyramid level where the radius is 4 to 8 pixels; the
// best distinct ones (more than two pixels of their level apart) lead to
// windows of one and a half of their pixels on the level two below, and so
// on down to the full size, where the full search's pattern, mask, bounds
// and starting sum decide. Ties go to the upper, then the left position, and
// the band count is fixed, so the result does not depend on the threads.

#include "engine/stencil/mp_stencil.h"
#include "engine/stencil/mp_stencil_match.h"

#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

namespace {

typedef unsigned short pix16;
constexpr float kRingTwoPi = 6.28318530717958647692f;
constexpr float kCoarseRadius = 4.0f;     // smallest radius in pixels on the coarsest level
constexpr float kCoarseMinSpokes = 8.0f;  // spokes at least on the coarse levels
constexpr int kStageBands = 64;           // fixed, so the kept candidates do not depend on threads
constexpr int kKeepTop = 12;              // candidates kept on the coarsest level
constexpr int kKeepNext = 6;              // and on the levels between
constexpr int kKeepMax = 12;
constexpr int kKeptApart = 2;             // kept candidates differ by more than this (pixels of their level)

template <typename T> struct SFreeDeleter
{
    void operator()(T* p) const { std::free(p); }
};
template <typename T> using FreePtr = std::unique_ptr<T, SFreeDeleter<T>>;

template <typename T> FreePtr<T> AllocArray(size_t n, bool zero = false)
{
    if (n == 0)
        n = 1;
    return FreePtr<T>(static_cast<T*>(zero ? std::calloc(n, sizeof(T)) : std::malloc(n * sizeof(T))));
}

inline int RingExtent(float r, int width, int height)
{
    const float lim = 2.0f * float(MP_Max(width, height)) + 2.0f;
    return r >= lim ? int(lim) : (r > 0.0f ? int(r) : 0);
}

struct SLevelImage
{
    const pix16* pix = nullptr;
    int w = 0, h = 0;
};

// The sample ring around the destination: offsets of every spoke and circle
// (the full search's pattern), and the destination's samples.
struct SRing
{
    int spokes = 0, circles = 0;
    float o = 1.0f;                // spokes before truncation
    int reach = 0;                 // largest |offset| of any sample
    FreePtr<int> dx, dy;           // spokes x circles
    FreePtr<ptrdiff_t> offset;     // (dy * w + dx) * 3
    FreePtr<unsigned char> spokeOk; // circle 0 inside around the destination
    FreePtr<unsigned char> destOk;  // this sample inside around the destination
    FreePtr<pix16> destPix;         // 3 values per sample
    FreePtr<unsigned> destDir;      // colour direction per sample
};

// Builds the pattern for a radius of R pixels on the level, around the
// destination (cx, cy), with at least minSpokes spokes. False without memory.
bool BuildRing(SRing& ring, const SLevelImage& level, float R, int cx, int cy, float minSpokes)
{
    const int n = MP_Clamp(MP_stencil_circles, 2, MP_STENCIL_MAX_CIRCLES);
    const float o = MP_MaxF(MP_MaxF(1.0f, minSpokes), MP_stencil_spoke_density * kRingTwoPi * R);
    const int spokes = o >= 1e6f ? 1000000 : int(o);
    const size_t samples = size_t(spokes) * size_t(n);
    ring.spokes = spokes;
    ring.circles = n;
    ring.o = o;
    ring.dx = AllocArray<int>(samples);
    ring.dy = AllocArray<int>(samples);
    ring.offset = AllocArray<ptrdiff_t>(samples);
    ring.spokeOk = AllocArray<unsigned char>(size_t(spokes));
    ring.destOk = AllocArray<unsigned char>(samples);
    ring.destPix = AllocArray<pix16>(samples * 3);
    ring.destDir = AllocArray<unsigned>(samples);
    if (!ring.dx || !ring.dy || !ring.offset || !ring.spokeOk || !ring.destOk || !ring.destPix || !ring.destDir)
        return false;
    const int W = level.w, H = level.h;
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < W && y < H; };
    int reach = 0;
    for (int s = 0; s < spokes; ++s) {
        const float angle = float(s) * kRingTwoPi / o;
        for (int c = 0; c < n; ++c) {
            const float a = R * (MP_stencil_outer_ratio * float(n - 1 - c) + MP_stencil_inner_ratio * float(c)) /
                            float(n - 1);
            const size_t k = size_t(s) * size_t(n) + size_t(c);
            const int dx = int(a * std::sin(angle)), dy = int(a * std::cos(angle));
            ring.dx.get()[k] = dx;
            ring.dy.get()[k] = dy;
            ring.offset.get()[k] = (ptrdiff_t(dy) * W + dx) * 3;
            reach = MP_Max(reach, MP_Max(MP_Abs(dx), MP_Abs(dy)));
            const bool ok = inside(cx + dx, cy + dy);
            ring.destOk.get()[k] = ok ? 1 : 0;
            pix16* d = ring.destPix.get() + 3 * k;
            if (ok) {
                const pix16* p = level.pix + 3 * (size_t(cy + dy) * size_t(W) + size_t(cx + dx));
                d[0] = p[0];
                d[1] = p[1];
                d[2] = p[2];
                ring.destDir.get()[k] = MP_StencilDirection(p);
            } else {
                d[0] = d[1] = d[2] = 0;
                ring.destDir.get()[k] = 0;
            }
        }
        ring.spokeOk.get()[s] = ring.destOk.get()[size_t(s) * size_t(n)];
    }
    ring.reach = reach;
    return true;
}

// Sum of the sample errors of the candidate (x, y) as the full search forms
// it; false when it reaches bound (abandoned after a spoke) or has no sample.
bool ScoreCandidate(const SLevelImage& level, const SRing& ring, int x, int y, uint64_t bound, uint64_t* sumOut,
                    uint32_t* countOut)
{
    const int W = level.w, H = level.h, n = ring.circles;
    const bool whole = x - ring.reach >= 0 && y - ring.reach >= 0 && x + ring.reach < W && y + ring.reach < H;
    const pix16* centre = level.pix + 3 * (size_t(y) * size_t(W) + size_t(x));
    uint64_t e = 0;
    uint32_t count = 0;
    for (int s = 0; s < ring.spokes; ++s) {
        if (!ring.spokeOk.get()[s])
            continue;
        const size_t k0 = size_t(s) * size_t(n);
        if (!whole) {
            const int qx = x + ring.dx.get()[k0], qy = y + ring.dy.get()[k0];
            if (qx < 0 || qy < 0 || qx >= W || qy >= H)
                continue;
        }
        for (int c = 0; c < n; ++c) {
            const size_t k = k0 + size_t(c);
            if (!ring.destOk.get()[k])
                continue;
            if (!whole) {
                const int qx = x + ring.dx.get()[k], qy = y + ring.dy.get()[k];
                if (qx < 0 || qy < 0 || qx >= W || qy >= H)
                    continue;
            }
            const pix16* q = centre + ring.offset.get()[k];
            const pix16* p = ring.destPix.get() + 3 * k;
            e += uint64_t(std::abs(int(p[0]) - int(q[0])) + std::abs(int(p[1]) - int(q[1])) +
                          std::abs(int(p[2]) - int(q[2]))) +
                 256u * MP_StencilDirectionError(ring.destDir.get()[k], MP_StencilDirection(q));
            ++count;
        }
        if (e >= bound)
            return false;
    }
    if (count == 0 || e >= bound)
        return false;
    *sumOut = e;
    *countOut = count;
    return true;
}

// ---- pyramid ------------------------------------------------------------------------

struct SHalveJob
{
    const pix16* src;
    pix16* dst;
    int sw, dw;
};

void HalveRows(TaskFuncParams t)
{
    const SHalveJob* j = static_cast<const SHalveJob*>(t.job);
    for (int y = t.y0; y < t.y1; ++y) {
        const pix16* a = j->src + 3 * size_t(2 * y) * size_t(j->sw);
        const pix16* b = a + 3 * size_t(j->sw);
        pix16* d = j->dst + 3 * size_t(y) * size_t(j->dw);
        for (int x = 0; x < j->dw; ++x, a += 6, b += 6, d += 3)
            for (int c = 0; c < 3; ++c)
                d[c] = pix16((unsigned(a[c]) + a[c + 3] + b[c] + b[c + 3] + 2u) >> 2);
    }
}

size_t LevelOffset(int width, int height, int level)
{
    size_t off = 0;
    for (int k = 1; k < level; ++k)
        off += 3 * size_t(width >> k) * size_t(height >> k);
    return off;
}

// ---- one stage: the best distinct candidates in windows of one level ----------------

struct SKept
{
    uint64_t sum;
    uint32_t count;
    int x, y;
};

inline bool KeptBefore(const SKept& a, const SKept& b)
{
    if (a.sum != b.sum)
        return a.sum < b.sum;
    if (a.y != b.y)
        return a.y < b.y;
    return a.x < b.x;
}

inline bool KeptNear(const SKept& a, int x, int y)
{
    return MP_Abs(a.x - x) <= kKeptApart && MP_Abs(a.y - y) <= kKeptApart;
}

struct SWindow
{
    int x0, y0, w, h;
    size_t maskOffset;
    int firstRow;   // running row number over all windows
};

struct SStageJob
{
    SLevelImage level;
    const SRing* ring;
    const SWindow* windows;
    int windowCount;
    const unsigned char* masks;
    int keep;
    uint64_t bound;
    SKept kept[kStageBands][kKeepMax];
    int keptCount[kStageBands];
};

// One band of rows over all windows: the band's best `keep` candidates, no
// two within kKeptApart pixels of each other. A candidate next to a kept one
// must beat it; elsewhere it must beat the worst of a full list.
void StageBand(TaskFuncParams t)
{
    SStageJob* j = static_cast<SStageJob*>(t.job);
    SKept* kept = j->kept[t.task_index];
    int n = 0;
    int wi = 0;
    for (int row = t.y0; row < t.y1; ++row) {
        while (wi + 1 < j->windowCount && j->windows[wi + 1].firstRow <= row)
            ++wi;
        const SWindow& win = j->windows[wi];
        const int r = row - win.firstRow;
        const int y = win.y0 + r;
        const unsigned char* mrow = j->masks + win.maskOffset + size_t(r) * size_t(win.w);
        for (int i = 0; i < win.w; ++i) {
            if (mrow[i])
                continue;
            const int x = win.x0 + i;
            uint64_t bound = j->bound;
            bool nearOne = false;
            int worst = 0;
            for (int k = 0; k < n; ++k) {
                if (KeptNear(kept[k], x, y)) {
                    bound = nearOne ? std::min(bound, kept[k].sum) : kept[k].sum;
                    nearOne = true;
                }
                if (kept[k].sum > kept[worst].sum)
                    worst = k;
            }
            if (!nearOne && n == j->keep)
                bound = std::min(bound, kept[worst].sum);
            uint64_t sum = 0;
            uint32_t count = 0;
            if (!ScoreCandidate(j->level, *j->ring, x, y, bound, &sum, &count))
                continue;
            if (nearOne) {
                int m = 0;
                for (int k = 0; k < n; ++k)
                    if (!KeptNear(kept[k], x, y))
                        kept[m++] = kept[k];
                n = m;
            } else if (n == j->keep) {
                kept[worst] = kept[--n];
            }
            kept[n++] = {sum, count, x, y};
        }
    }
    j->keptCount[t.task_index] = n;
}

// Marks the pixels of a coarse level whose block centre lies inside the
// circle shrunk by half a block: a kept candidate may lie on the edge of a
// circle, the finer windows then find the free pixels beside it.
void MarkCoarseCirclePart(float x, float y, float radius, int width, int height, int level, const SWindow& win,
                          unsigned char* mask)
{
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(radius))
        return;
    const float rm = float(MP_Min(width, height)) * radius;
    const int e = RingExtent(rm, width, height);
    const float cxf = float(width) * x, cyf = float(height) * y;
    if (MP_Abs(cxf) > 4.0f * float(width) + float(e) || MP_Abs(cyf) > 4.0f * float(height) + float(e))
        return;
    const int cx = int(cxf), cy = int(cyf);
    const int f = 1 << level;
    const float r = rm - 0.5f * float(f);
    if (!(r > 0.0f))
        return;
    const float r2 = r * r, half = 0.5f * float(f - 1);
    const int x0 = MP_Max(win.x0, (cx - e) >> level), x1 = MP_Min(win.x0 + win.w - 1, (cx + e) >> level);
    const int y0 = MP_Max(win.y0, (cy - e) >> level), y1 = MP_Min(win.y0 + win.h - 1, (cy + e) >> level);
    for (int Y = y0; Y <= y1; ++Y) {
        const float dy = float(Y * f) + half - float(cy);
        unsigned char* row = mask + size_t(Y - win.y0) * size_t(win.w);
        for (int X = x0; X <= x1; ++X) {
            const float dx = float(X * f) + half - float(cx);
            if (dx * dx + dy * dy < r2)
                row[X - win.x0] = 1;
        }
    }
}

struct SSearch
{
    int count, index;
    const float *dstX, *dstY, *radius;
    int width, height;   // full size
    int cx, cy;          // destination at full size
    float R;             // radius in full-size pixels
};

// Searches the windows of one level; the best `keep` distinct candidates go
// to out (sorted, best first), their number to *outCount. False without memory.
bool SearchStage(const SSearch& s, const SLevelImage& level, int L, const SRing& ring, const SWindow* windowsIn,
                 int windowCount, int keep, SKept* out, int* outCount)
{
    *outCount = 0;
    FreePtr<SWindow> windows = AllocArray<SWindow>(size_t(windowCount));
    if (!windows)
        return false;
    size_t maskBytes = 0;
    int rows = 0;
    for (int i = 0; i < windowCount; ++i) {
        SWindow w = windowsIn[i];
        w.maskOffset = maskBytes;
        w.firstRow = rows;
        maskBytes += size_t(w.w) * size_t(w.h);
        rows += w.h;
        windows.get()[i] = w;
    }
    if (rows == 0)
        return true;
    FreePtr<unsigned char> masks = AllocArray<unsigned char>(maskBytes, true);
    auto job = std::unique_ptr<SStageJob>(new (std::nothrow) SStageJob());
    if (!masks || !job)
        return false;
    // The full search's circles: both radii and a pixel of the full size.
    const float pixel = 1.0f / float(MP_Min(s.width, s.height));
    for (int i = 0; i < windowCount; ++i) {
        const SWindow& w = windows.get()[i];
        unsigned char* m = masks.get() + w.maskOffset;
        for (int u = 0; u < s.count; ++u) {
            const float r = s.radius[u] + s.radius[s.index] + pixel;
            if (L == 0)
                MP_StencilMarkCirclePart(s.dstX[u], s.dstY[u], r, s.width, s.height, w.x0, w.y0, w.w, w.h, m);
            else
                MarkCoarseCirclePart(s.dstX[u], s.dstY[u], r, s.width, s.height, L, w, m);
        }
    }
    job->level = level;
    job->ring = &ring;
    job->windows = windows.get();
    job->windowCount = windowCount;
    job->masks = masks.get();
    job->keep = keep;
    // n x o x 3 x 65535, as the full search starts
    job->bound = uint64_t(double(ring.circles) * double(ring.o) * 3.0 * 65535.0);
    for (int k = 0; k < kStageBands; ++k)
        job->keptCount[k] = 0;
    TaskFuncParams tmpl{};
    tmpl.job = job.get();
    // A fixed band count: the kept candidates do not depend on the threads.
    MP_MT_RunBands(StageBand, &tmpl, rows, kStageBands);

    SKept all[kStageBands * kKeepMax];
    int n = 0;
    for (int k = 0; k < kStageBands; ++k)
        for (int i = 0; i < job->keptCount[k]; ++i)
            all[n++] = job->kept[k][i];
    std::sort(all, all + n, KeptBefore);
    int m = 0;
    for (int i = 0; i < n && m < keep; ++i) {
        bool apart = true;
        for (int k = 0; k < m && apart; ++k)
            apart = !KeptNear(out[k], all[i].x, all[i].y);
        if (apart)
            out[m++] = all[i];
    }
    *outCount = m;
    return true;
}

void SetNotFound(float* x, float* y)
{
    *x = -1.0f;
    *y = -1.0f;
}

}  // namespace

size_t MP_StencilPyramidValues(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    return LevelOffset(width, height, MP_STENCIL_PYRAMID_LEVELS + 1);
}

int MP_StencilBuildPyramid(int width, int height, const unsigned short* image, unsigned short* pyramid)
{
    if (!image || !pyramid || width <= 0 || height <= 0)
        return MP_ZEROPOINTER;
    const pix16* src = image;
    int sw = width;
    for (int k = 1; k <= MP_STENCIL_PYRAMID_LEVELS; ++k) {
        SHalveJob job{src, pyramid + LevelOffset(width, height, k), sw, width >> k};
        const int dh = height >> k;
        if (job.dw > 0 && dh > 0) {
            TaskFuncParams tmpl{};
            tmpl.job = &job;
            MP_MT_RunBands(HalveRows, &tmpl, dh);
        }
        src = job.dst;
        sw = job.dw;
    }
    return MP_SUCCESS;
}

int MP_StencilFindBestMatchCoarse(int count, int index, const float* dstX, const float* dstY,
                                  const float* radius, int width, int height,
                                  const unsigned short* image, const unsigned short* pyramid,
                                  float* srcXOut, float* srcYOut)
{
    if (!dstX || !dstY || !radius || !image || !srcXOut || !srcYOut)
        return MP_ZEROPOINTER;
    if (index < 0 || index >= count || width <= 0 || height <= 0 || !(dstX[index] >= 0.0f) ||
        !(dstX[index] <= 1.0f) || !(dstY[index] >= 0.0f) || !(dstY[index] <= 1.0f)) {
        SetNotFound(srcXOut, srcYOut);
        return -3;
    }
    const double stamp = MP_GetTimestamp();
    SSearch s{count, index, dstX, dstY, radius, width, height, 0, 0, 0.0f};
    s.R = radius[index] * float(MP_Min(width, height));
    const int e = RingExtent(s.R, width, height);
    if (!std::isfinite(s.R) || 2 * e >= MP_Min(width, height)) {
        SetNotFound(srcXOut, srcYOut);
        return -3;
    }
    s.cx = int(float(width) * dstX[index]);
    s.cy = int(float(height) * dstY[index]);

    // The coarsest level: the radius stays at least kCoarseRadius pixels and
    // the disc fits.
    int top = 0;
    while (top < MP_STENCIL_PYRAMID_LEVELS) {
        const float rc = s.R / float(2 << top);
        const int cw = width >> (top + 1), ch = height >> (top + 1);
        if (rc < kCoarseRadius || 2 * int(rc) + 1 >= MP_Min(cw, ch))
            break;
        ++top;
    }
    FreePtr<pix16> own;
    const pix16* levels = pyramid;
    if (top > 0 && !levels) {
        own = AllocArray<pix16>(MP_StencilPyramidValues(width, height));
        if (!own) {
            SetNotFound(srcXOut, srcYOut);
            return MP_OUTOFMEMORY;
        }
        MP_StencilBuildPyramid(width, height, image, own.get());
        levels = own.get();
    }
    auto levelImage = [&](int L) {
        return L == 0 ? SLevelImage{image, width, height}
                      : SLevelImage{levels + LevelOffset(width, height, L), width >> L, height >> L};
    };
    // The candidate window of a whole level: discs inside it.
    auto wholeLevel = [&](int L) {
        const SLevelImage im = levelImage(L);
        const int ec = L == 0 ? e : int(s.R / float(1 << L));
        return SWindow{ec, ec, im.w - 2 * ec, im.h - 2 * ec, 0, 0};
    };

    // Stages from the coarsest level down, two levels at a time; each keeps
    // the best distinct candidates for the windows of the next.
    SKept kept[kKeepMax];
    int keptCount = 0;
    int circles = MP_Clamp(MP_stencil_circles, 2, MP_STENCIL_MAX_CIRCLES);
    bool searched = true;
    for (int L = top, before = -1; L >= 0; before = L, L = L > 1 ? L - 2 : L - 1) {
        const SLevelImage im = levelImage(L);
        SRing ring;
        if (!BuildRing(ring, im, s.R / float(1 << L), s.cx >> L, s.cy >> L, L == 0 ? 0.0f : kCoarseMinSpokes)) {
            SetNotFound(srcXOut, srcYOut);
            return MP_OUTOFMEMORY;
        }
        SWindow windows[kKeepMax];
        int windowCount = 0;
        const SWindow bounds = wholeLevel(L);
        if (before < 0) {
            windows[windowCount++] = bounds;
        } else {
            // One and a half pixels of the level before around each candidate.
            const int g = 1 << (before - L), reach = g + g / 2;
            for (int k = 0; k < keptCount; ++k) {
                const int px = kept[k].x * g + g / 2, py = kept[k].y * g + g / 2;
                const int x0 = MP_Max(bounds.x0, px - reach), x1 = MP_Min(bounds.x0 + bounds.w - 1, px + reach);
                const int y0 = MP_Max(bounds.y0, py - reach), y1 = MP_Min(bounds.y0 + bounds.h - 1, py + reach);
                if (x0 <= x1 && y0 <= y1)
                    windows[windowCount++] = {x0, y0, x1 - x0 + 1, y1 - y0 + 1, 0, 0};
            }
        }
        const int keep = L == 0 ? 1 : (before < 0 ? kKeepTop : kKeepNext);
        const bool coarsest = before < 0;
        if (!SearchStage(s, im, L, ring, windows, windowCount, keep, kept, &keptCount)) {
            SetNotFound(srcXOut, srcYOut);
            return MP_OUTOFMEMORY;
        }
        if (L == 0)
            circles = ring.circles;
        if (keptCount == 0) {
            // Nothing free on the coarsest level: nothing is found. Lost on
            // the way down (rare): the whole image at full size.
            searched = coarsest;
            break;
        }
    }
    if (!searched) {
        const SLevelImage im = levelImage(0);
        SRing ring;
        const SWindow bounds = wholeLevel(0);
        if (!BuildRing(ring, im, s.R, s.cx, s.cy, 0.0f) ||
            !SearchStage(s, im, 0, ring, &bounds, 1, 1, kept, &keptCount)) {
            SetNotFound(srcXOut, srcYOut);
            return MP_OUTOFMEMORY;
        }
    }
    if (MP_GetDebugOutput())
        std::printf("%6.2f ms - MP_StencilFindBestMatch - r=%5.3f - ME: %8.6f - Circle: %d \n",
                    MP_GetElapsedMs(stamp), double(radius[index]),
                    keptCount > 0 ? double(kept[0].sum) * (1.0 / 65535.0) / 3.0 / double(kept[0].count) : -1.0,
                    circles);
    if (keptCount == 0) {
        SetNotFound(srcXOut, srcYOut);
        return -3;
    }
    *srcXOut = float((double(kept[0].x) + 0.5) / double(width));
    *srcYOut = float((double(kept[0].y) + 0.5) / double(height));
    return MP_SUCCESS;
}
