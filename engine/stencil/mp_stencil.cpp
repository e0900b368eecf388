/*
 * Finds a source spot for each circular patch of a 16-bit RGB image, blends such patches into a
 * destination, and draws a view of local variation. The search compares rings of samples around
 * the destination with the same rings around each candidate centre, on a reduced copy when quality
 * is below 1. Its sampling density comes from the file's globals, which the quality preset sets.
 * Positions and radii arrive as fractions of the image, so results hold at any working size.
 * Applying many patches gives the image of applying them in order: patches that touch go into
 * successive waves, and each wave is waited for before the next.
 */
#include "engine/stencil/mp_stencil.h"
#include "engine/stencil/mp_stencil_match.h"

#include "engine/display/mp_colordirection.h"
#include "engine/imaging/mp_blur.h"
#include "engine/imaging/mp_resample.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_params.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

// Sampling density of the search. The defaults equal preset 1, and MP_StencilFindBestMatch reads
// all four while it sizes and builds its pattern.
int MP_stencil_circles = 5;
float MP_stencil_outer_ratio = 1.0f;
float MP_stencil_inner_ratio = 0.75f;
// Spokes per pixel of circumference at the working size: 0.25 with a radius of 20 pixels gives
// 31.4, hence 31 spokes.
float MP_stencil_spoke_density = 0.25f;

namespace {

typedef unsigned short u16;
constexpr float kTwoPi = 6.28318530717958647692f;
// Length of the per-task result arrays in SSearchJob; the task count is clamped to it before the
// search starts.
constexpr int kMaxTasks = 64;

inline bool InUnit(float v)
{
    return v >= 0.0f && v <= 1.0f;   // NaN fails
}

// Extent of a circle of radius r pixels, limited so that loops stay bounded.
inline int Extent(float r, int width, int height)
{
    // The cap is applied before the conversion because a float beyond the int range has no defined
    // int value. A 100 x 50 image caps at 202; a NaN radius fails both comparisons and gives 0.
    const float lim = 2.0f * float(MP_Max(width, height)) + 2.0f;
    return r >= lim ? int(lim) : (r > 0.0f ? int(r) : 0);
}

struct SSample
{
    int dx, dy;
};

// Everything the search tasks share. The inputs are read-only while tasks run, and task k writes
// only element k of the result arrays, so no lock is needed.
struct SSearchJob
{
    int width, height;      // working size
    const u16* image;
    const unsigned char* mask;
    const SSample* pattern; // spokes x circles
    int spokes, circles;
    int radius;             // trunc(R)
    int cx, cy;             // destination centre
    uint64_t bound;         // starting best sum
    int tasks;
    // per-task results
    int found[kMaxTasks];
    float bestX[kMaxTasks], bestY[kMaxTasks], bestErr[kMaxTasks];
};

// Scans every tasks-th column of all rows, starting from its own number, so the load spreads
// evenly across the image. The task number is the band's first row, which requires bands of
// exactly one row.
void SearchTask(TaskFuncParams t)
{
    SSearchJob* job = static_cast<SSearchJob*>(t.job);
    const int k = t.y0;
    const int W = job->width, H = job->height, R = job->radius;
    const int n = job->circles;
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < W && y < H; };
    // The running best is private to the task: it prunes this task's candidates only, and the
    // tasks' winners are compared after the wait.
    uint64_t best = job->bound;
    int bx = -1, by = -1;
    uint64_t bestN = 0;
    for (int y = R; y + R < H; ++y) {
        const unsigned char* mrow = job->mask + size_t(y) * size_t(W);
        int x = k;
        // Moves to the first column of this task's series where the circle fits. With R = 10, 4
        // tasks and k = 1, x becomes 1 + 3 * 4 = 13, still 1 modulo 4, so no two tasks visit the
        // same column.
        if (x < R)
            x += ((R - x + job->tasks - 1) / job->tasks) * job->tasks;
        for (; x + R < W; x += job->tasks) {
            // Marked pixels lie too close to some destination circle to serve as a source centre.
            if (mrow[x])
                continue;
            uint64_t e = 0, count = 0;
            bool abandoned = false;
            for (int s = 0; s < job->spokes; ++s) {
                const SSample* sp = job->pattern + size_t(s) * size_t(n);
                // Sample 0 is the outer end of the spoke under the preset ratios. If it falls
                // outside the image at either centre, the whole spoke is left out, and count
                // records only the samples really compared.
                if (!inside(job->cx + sp[0].dx, job->cy + sp[0].dy) ||
                    !inside(x + sp[0].dx, y + sp[0].dy))
                    continue;
                for (int c = 0; c < n; ++c) {
                    const int px = job->cx + sp[c].dx, py = job->cy + sp[c].dy;
                    const int qx = x + sp[c].dx, qy = y + sp[c].dy;
                    // Still tested per sample because the destination centre itself may lie
                    // outside: a coordinate of exactly 1.0 gives cx == W.
                    if (!inside(px, py) || !inside(qx, qy))
                        continue;
                    e += MP_StencilSampleError(job->image + 3 * (size_t(py) * W + size_t(px)),
                                     job->image + 3 * (size_t(qy) * W + size_t(qx)));
                    ++count;
                }
                // Tested once per spoke rather than per sample. Errors only add up, so a candidate
                // that has reached the best sum can't get below it again.
                if (e >= best) {
                    abandoned = true;
                    break;
                }
            }
            // A candidate with no comparable sample has a sum of 0 and would otherwise win; count
            // == 0 rejects it and also keeps the later division by bestN valid.
            if (abandoned || count == 0 || e >= best)
                continue;
            best = e;
            bx = x;
            by = y;
            bestN = count;
        }
    }
    job->found[k] = bx >= 0;
    if (bx >= 0) {
        job->bestX[k] = float(bx) / float(W);
        job->bestY[k] = float(by) / float(H);
        // Mean error per sample and channel, scaled by 65535, so that winners with different
        // sample counts can be compared.
        job->bestErr[k] = float(double(best) * (1.0 / 65535.0) / 3.0 / double(bestN));
    }
}

void SetNoMatch(float* x, float* y)
{
    *x = -1.0f;
    *y = -1.0f;
}

// ---- variation view -----------------------------------------------------------------

struct SVariationJob
{
    // Job block of the variation view. The grey plane and the table are finished before
    // VariationBand reads them, since each band driver waits for its bands.
    int width, height;
    const u16* src;
    u16* dst;
    u16* grey;
    float* table;
    float gammaExp;
    int blend;
};

void HalfLumBand(TaskFuncParams t)
{
    const SVariationJob* j = static_cast<const SVariationJob*>(t.job);
    const size_t w = size_t(j->width);
    for (size_t i = size_t(t.y0) * w; i < size_t(t.y1) * w; ++i) {
        const u16* p = j->src + 3 * i;
        // Green counts twice and the sum is divided by 8 instead of 4, so white (65535) becomes
        // 32767 and the plane uses half the 16-bit range.
        j->grey[i] = u16((unsigned(p[0]) + 2u * p[1] + p[2]) >> 3);
    }
}

// The rows here are table indices 0..65535, not image rows.
void GammaTableBand(TaskFuncParams t)
{
    const SVariationJob* j = static_cast<const SVariationJob*>(t.job);
    for (int i = t.y0; i < t.y1; ++i)
        j->table[i] = MP_Pow(float(i) / 65535.0f, j->gammaExp) * 65535.0f;
}

// Replaces most of each pixel by a grey value that grows with the differences between it and its
// eight neighbours. Neighbours are read from the grey plane and the source only at the pixel
// itself, so source and destination may be the same buffer.
void VariationBand(TaskFuncParams t)
{
    const SVariationJob* j = static_cast<const SVariationJob*>(t.job);
    const int W = j->width, H = j->height, b = j->blend;
    for (int y = t.y0; y < t.y1; ++y) {
        // Border rows and columns are repeated, so a missing neighbour counts as the nearest pixel
        // inside.
        const int ys[3] = {MP_Max(y - 1, 0), y, MP_Min(y + 1, H - 1)};
        for (int x = 0; x < W; ++x) {
            const int xs[3] = {MP_Max(x - 1, 0), x, MP_Min(x + 1, W - 1)};
            const float c = j->grey[size_t(y) * W + size_t(x)];
            float sum = 0.0f;
            for (int a = 0; a < 3; ++a)
                for (int d = 0; d < 3; ++d) {
                    const float v = float(j->grey[size_t(ys[a]) * W + size_t(xs[d])]) - c;
                    sum += v * v;
                }
            const float g = std::sqrt(sum * 1.1642243e-10f);
            // Eight neighbours each 1000 away from the centre give a sum of 8000000 and an index
            // of about 2000. The clamp keeps strong edges within the table.
            const int idx = MP_Clamp(int(g * 65535.0f), 0, 65535);
            const int v = int(j->table[idx]);
            const size_t o = 3 * (size_t(y) * W + size_t(x));
            for (int ch = 0; ch < 3; ++ch)
                j->dst[o + ch] = u16((int(j->src[o + ch]) * (256 - b) + v * b) >> 8);
        }
    }
}


// ---- patches ------------------------------------------------------------------------

constexpr int kMaxWaveUnits = 4096;

// One unit in pixels: the centres, the extent, the radius and the rows of
// the destination it changes.
struct SPatch
{
    int dx, dy, sx, sy, e;
    float r2;
    int y0, y1;             // destination rows written
    int x0, x1;             // destination columns written (inclusive bounds of the box)
    bool rowsIndependent;   // in place, no row reads another row this unit writes
};

// Turns fractions into pixels and clips the patch so that both the written and the read pixel of
// every offset lie inside the image. Returns false when nothing is left to change; PatchRows
// relies on this and does no bounds checks itself.
bool PreparePatch(float dstX, float dstY, float radius, float srcX, float srcY, int width, int height, SPatch* p)
{
    if (width <= 0 || height <= 0 || !std::isfinite(dstX) || !std::isfinite(dstY) || !std::isfinite(srcX) ||
        !std::isfinite(srcY) || !std::isfinite(radius))
        return false;
    float rp = float(MP_Min(width, height)) * radius;
    const int e = Extent(rp, width, height);
    // A zero or negative radius still changes one pixel: the extent is 0, and the centre's
    // distance 0 is below the tiny r2.
    if (!(rp > 0.0f))
        rp = 0.001f;
    // Bounds the centres before they become ints, so the conversions and the offset sums below
    // stay within range.
    const float lim = 4.0f * float(MP_Max(width, height));
    if (MP_Abs(dstX) * width > lim || MP_Abs(dstY) * height > lim || MP_Abs(srcX) * width > lim ||
        MP_Abs(srcY) * height > lim)
        return false;
    p->dx = int(float(width) * dstX);
    p->dy = int(float(height) * dstY);
    p->sx = int(float(width) * srcX);
    p->sy = int(float(height) * srcY);
    p->e = e;
    p->r2 = rp * rp;
    // Offsets with both pixels inside the image.
    const int kyFirst = MP_Max(-e, MP_Max(-p->dy, -p->sy)), kyLast = MP_Min(e, MP_Min(height - 1 - p->dy, height - 1 - p->sy));
    // The tighter of the two centres decides each side. For rows, with height 100, dy = 3, sy = 50
    // and e = 10, the offsets run from -3 to 10, so rows 0..13 are written.
    const int kxFirst = MP_Max(-e, MP_Max(-p->dx, -p->sx)), kxLast = MP_Min(e, MP_Min(width - 1 - p->dx, width - 1 - p->sx));
    if (kyFirst > kyLast || kxFirst > kxLast)
        return false;
    p->y0 = p->dy + kyFirst;
    p->y1 = p->dy + kyLast + 1;
    p->x0 = p->dx + kxFirst;
    p->x1 = p->dx + kxLast;
    // Rows may run side by side unless a row reads another written row.
    const int oy = p->sy - p->dy;
    // Same row offset: each row reads only itself. Otherwise the written and read boxes must be
    // apart in rows or in columns: a span of 20 needs an offset of at least 21, as 20 would still
    // share one row.
    p->rowsIndependent = oy == 0 || MP_Abs(oy) > kyLast - kyFirst || MP_Abs(p->sx - p->dx) > kxLast - kxFirst;
    return true;
}

// Rows y0..y1-1 of the destination, top to bottom and left to right. Per
// row the columns inside the circle are found first, their weights next,
// and the blend runs over the row's values in one plain loop.
void PatchRows(const SPatch& p, int y0, int y1, int width, u16* destination, const u16* source)
{
    const int kxFirst = p.x0 - p.dx, kxLast = p.x1 - p.dx;
    // A failed allocation is not an error; the rows then take the slower branch with the same
    // integer arithmetic.
    std::unique_ptr<int[]> weights(new (std::nothrow) int[3 * size_t(kxLast - kxFirst + 1)]);
    for (int y = y0; y < y1; ++y) {
        const int ky = y - p.dy;
        const float rest = p.r2 - float(ky * ky);
        if (!(float(ky * ky) < p.r2))
            continue;
        // The largest k with k^2 + ky^2 < r^2, as the float test decides.
        int k = int(std::sqrt(MP_MaxF(rest, 0.0f)));
        // The square root is only a first guess, corrected both ways by the same float test that
        // defines the circle. With r2 = 25 and ky = 3 the root gives 4, but 16 + 9 is not below
        // 25, so k drops to 3.
        while (float((k + 1) * (k + 1) + ky * ky) < p.r2)
            ++k;
        while (k > 0 && !(float(k * k + ky * ky) < p.r2))
            --k;
        // Clipping can leave nothing on this row, when the part inside the image lies wholly to
        // one side of the narrow chord.
        const int a = MP_Max(kxFirst, -k), b = MP_Min(kxLast, k);
        if (a > b)
            continue;
        u16* d = destination + 3 * (size_t(y) * size_t(width) + size_t(p.dx + a));
        const u16* s = source + 3 * (size_t(p.sy + ky) * size_t(width) + size_t(p.sx + a));
        if (!weights) {
            for (int kx = a; kx <= b; ++kx, d += 3, s += 3) {
                const float f = float(kx * kx + ky * ky) / p.r2;
                // f is the squared distance over the squared radius, so the weight stays near full
                // in the middle and falls to 0 at the rim: 4096 at the centre, 3840 at half the
                // radius. The blend peaks at 4096 * 65535, which fits an int.
                const int J = int((1.0f - f * f) * 4096.0f);
                for (int c = 0; c < 3; ++c)
                    d[c] = u16((J * int(s[c]) + (4096 - J) * int(d[c])) >> 12);
            }
            continue;
        }
        // Weights first in the upper third of the buffer, then spread to
        // three values each from the front (a value is read before written).
        int* w = weights.get();
        const int pixels = b - a + 1, values = 3 * pixels;
        int* j = w + 2 * pixels;
        const int ky2 = ky * ky;
        for (int i = 0; i < pixels; ++i) {
            const int kx = a + i;
            const float f = float(kx * kx + ky2) / p.r2;
            j[i] = int((1.0f - f * f) * 4096.0f);
        }
        for (int i = 0; i < pixels; ++i) {
            // With 3 pixels the weights sit in slots 6..8 and the writes go to 0..2, 3..5 and
            // 6..8, so slot 8 is overwritten only after its value is in J.
            const int J = j[i];
            w[3 * i] = J;
            w[3 * i + 1] = J;
            w[3 * i + 2] = J;
        }
        for (int i = 0; i < values; ++i)
            d[i] = u16((w[i] * int(s[i]) + (4096 - w[i]) * int(d[i])) >> 12);
    }
}

// All bounds are inclusive, which is why callers pass y1 - 1 for the rows.
inline bool BoxesMeet(int ax0, int ax1, int ay0, int ay1, int bx0, int bx1, int by0, int by1)
{
    return ax0 <= bx1 && bx0 <= ax1 && ay0 <= by1 && by0 <= ay1;
}

// Whether two units touch a pixel in common that one of them writes.
bool PatchesTouch(const SPatch& a, const SPatch& b, bool inPlace)
{
    // Two writes to one pixel must keep their order. Boxes stand in for circles, so patches that
    // meet only at the corners count as touching; that costs an extra wave but doesn't change the
    // image.
    if (BoxesMeet(a.x0, a.x1, a.y0, a.y1 - 1, b.x0, b.x1, b.y0, b.y1 - 1))
        return true;
    // With a separate source, reads never see a written pixel, so only the written boxes matter.
    if (!inPlace)
        return false;
    // The boxes read: the written ones moved to the source.
    const int ax = a.sx - a.dx, ay = a.sy - a.dy, bx = b.sx - b.dx, by = b.sy - b.dy;
    // Either patch reading what the other writes is enough to order them; two patches that merely
    // read the same pixels may run together.
    return BoxesMeet(a.x0 + ax, a.x1 + ax, a.y0 + ay, a.y1 - 1 + ay, b.x0, b.x1, b.y0, b.y1 - 1) ||
           BoxesMeet(b.x0 + bx, b.x1 + bx, b.y0 + by, b.y1 - 1 + by, a.x0, a.x1, a.y0, a.y1 - 1);
}

struct SApplyJob
{
    int width;
    u16* destination;
    const u16* source;
    const SPatch* patches;
    const int* order;   // the units of the wave
    int count;          // and their number
    int single;         // the unit whose rows run in bands
};

// Units of a wave run last first, and the bands of one unit bottom first:
// any order gives the same image, and this one shows a wrong plan at once
// even when the bands run one after the other.
void PatchUnitBand(TaskFuncParams t)
{
    const SApplyJob* j = static_cast<const SApplyJob*>(t.job);
    for (int k = t.y0; k < t.y1; ++k) {
        const SPatch& p = j->patches[size_t(j->order[j->count - 1 - k])];
        PatchRows(p, p.y0, p.y1, j->width, j->destination, j->source);
    }
}

void PatchRowBand(TaskFuncParams t)
{
    const SApplyJob* j = static_cast<const SApplyJob*>(t.job);
    const SPatch& p = j->patches[size_t(j->single)];
    // Mirrors the band within the patch's rows: for rows 10..19, the band [10, 13) becomes [17,
    // 20).
    PatchRows(p, p.y0 + p.y1 - t.y1, p.y0 + p.y1 - t.y0, j->width, j->destination, j->source);
}

}  // namespace

// Loads the search density for later calls of MP_StencilFindBestMatch. An unknown preset returns
// before any global is written, so the earlier setting stays.
void MP_UI_SetStencilQuality(int preset)
{
    struct SPreset
    {
        int circles;
        float outer, density;
    };
    SPreset p;
    if (preset <= 0 || preset == 100)
        p = {3, 1.0f, 0.2f};
    else if (preset == 1)
        p = {5, 1.0f, 0.25f};
    else if (preset == 2)
        p = {7, 1.0f, 0.3f};
    else if (preset == 3)
        p = {9, 1.1f, 0.35f};
    else if (preset == 4)
        p = {11, 1.2f, 0.4f};
    else if (preset == 99)
        p = {2, 1.0f, 0.1f};
    else
        return;
    MP_stencil_circles = p.circles;
    MP_stencil_outer_ratio = p.outer;
    MP_stencil_spoke_density = p.density;
    MP_stencil_inner_ratio = 0.75f;
}

int MP_StencilMarkCircle(float x, float y, float radius, int width, int height, unsigned char* mask)
{
    return MP_StencilMarkCirclePart(x, y, radius, width, height, 0, 0, width, height, mask);
}

// Marks the pixels of a circle in a mask covering the image part that starts at (x0, y0). Only
// ones are written, never zeros, so circles accumulate and the caller must clear the mask
// beforehand. Non-finite input or a circle outside the part marks nothing and still returns
// MP_SUCCESS.
int MP_StencilMarkCirclePart(float x, float y, float radius, int width, int height, int x0, int y0,
                             int maskWidth, int maskHeight, unsigned char* mask)
{
    if (!mask)
        return MP_ZEROPOINTER;
    if (width <= 0 || height <= 0 || maskWidth <= 0 || maskHeight <= 0 || !std::isfinite(x) ||
        !std::isfinite(y) || !std::isfinite(radius))
        return MP_SUCCESS;
    // Measured on the full image, not on the mask, so that a part gets the same pixels as the
    // whole mask would.
    float rm = float(MP_Min(width, height)) * radius;
    const int e = Extent(rm, width, height);
    if (!(rm > 0.0f))
        rm = 0.001f;
    const float cxf = float(width) * x, cyf = float(height) * y;
    // Centres far outside the image mark nothing.
    if (MP_Abs(cxf) > 4.0f * float(width) + float(e) || MP_Abs(cyf) > 4.0f * float(height) + float(e))
        return MP_SUCCESS;
    const int cx = int(cxf), cy = int(cyf);
    const float r2 = rm * rm;
    // Rows and columns inside the image and inside the part.
    const int yFirst = MP_Max(MP_Max(cy - e, 0), y0), yEnd = MP_Min(MP_Min(cy + e + 1, height), y0 + maskHeight);
    const int xFirst = MP_Max(MP_Max(cx - e, 0), x0), xEnd = MP_Min(MP_Min(cx + e + 1, width), x0 + maskWidth);
    for (int py = yFirst; py < yEnd; ++py) {
        const int ky = py - cy;
        unsigned char* row = mask + size_t(py - y0) * size_t(maskWidth);
        for (int px = xFirst; px < xEnd; ++px) {
            const int kx = px - cx;
            if (float(kx * kx + ky * ky) < r2)
                row[px - x0] = 1;
        }
    }
    return MP_SUCCESS;
}

// Searches a source centre for patch index and returns it as fractions of the image. The other
// patches matter only through the areas they forbid. When the input is out of range or no
// candidate is found, both outputs become -1 and the result is -3; null pointers return before the
// outputs are touched.
int MP_StencilFindBestMatch(float quality, int count, int index, const float* dstX,
                            const float* dstY, const float* radius, int width, int height,
                            const unsigned short* image, float* srcXOut, float* srcYOut)
{
    if (!dstX || !dstY || !radius || !image || !srcXOut || !srcYOut)
        return MP_ZEROPOINTER;
    if (index < 0 || index >= count || width <= 0 || height <= 0 || !InUnit(dstX[index]) ||
        !InUnit(dstY[index])) {
        SetNoMatch(srcXOut, srcYOut);
        return -3;
    }
    const double stamp = MP_GetTimestamp();

    // Working size: shrink by 1 % steps to the pixel budget of quality.
    int ww = width, wh = height;
    std::unique_ptr<u16, decltype(&std::free)> reduced(nullptr, &std::free);
    const u16* work = image;
    if (quality < 1.0f) {
        float fw = float(width), fh = float(height);
        // Quality 0 keeps 10 % of the pixels and 0.5 keeps 55 %. A 1000 x 1000 image at 0.5 takes
        // 30 steps and ends at 739 x 739.
        const float budget = (quality * 0.9f + 0.1f) * float(width) * float(height);
        while (fw * fh > budget && fw >= 1.0f && fh >= 1.0f) {
            fw *= 0.99f;
            fh *= 0.99f;
        }
        ww = MP_Max(1, int(fw));
        wh = MP_Max(1, int(fh));
        reduced.reset(static_cast<u16*>(std::malloc(size_t(ww) * size_t(wh) * 6)));
        if (!reduced) {
            SetNoMatch(srcXOut, srcYOut);
            return MP_OUTOFMEMORY;
        }
        MP_MT_ResampleRegion(float(ww), float(wh), float(ww), float(width), float(height), 0.0f,
                             0.0f, float(width), float(height), image, reduced.get());
        work = reduced.get();
    }

    // At least two circles, because the radii below are interpolated with a division by n - 1.
    const int n = MP_Clamp(MP_stencil_circles, 2, MP_STENCIL_MAX_CIRCLES);
    const float minSide = float(MP_Min(width, height));
    const float R = radius[index] * float(MP_Min(ww, wh));
    // No centre lets the circle fit: nothing to search (and no pattern to build).
    if (!std::isfinite(R) || 2 * Extent(R, ww, wh) >= MP_Min(ww, wh)) {
        SetNoMatch(srcXOut, srcYOut);
        return -3;
    }
    const float o = MP_MaxF(1.0f, MP_stencil_spoke_density * kTwoPi * R);
    // The cap bounds the pattern's memory and the int conversion; the angles still use the
    // uncapped float o.
    const int spokes = o >= 1e6f ? 1000000 : int(o);

    std::unique_ptr<unsigned char, decltype(&std::free)> mask(
        static_cast<unsigned char*>(std::calloc(size_t(ww) * size_t(wh), 1)), &std::free);
    std::unique_ptr<SSample, decltype(&std::free)> pattern(
        static_cast<SSample*>(std::malloc(size_t(spokes) * size_t(n) * sizeof(SSample))), &std::free);
    auto job = std::make_unique<SSearchJob>();
    if (!mask || !pattern || !job) {
        SetNoMatch(srcXOut, srcYOut);
        return MP_OUTOFMEMORY;
    }
    // Forbids every centre whose patch would overlap a destination circle, its own included, with
    // a margin of about one full-size pixel. Radii 0.05 and 0.03 on a shorter side of 1000 forbid
    // centres within 81 pixels.
    for (int i = 0; i < count; ++i)
        MP_StencilMarkCircle(dstX[i], dstY[i], radius[i] + radius[index] + 1.0f / minSide, ww, wh,
                             mask.get());
    for (int s = 0; s < spokes; ++s) {
        const float angle = float(s) * kTwoPi / o;
        for (int c = 0; c < n; ++c) {
            // Radii run evenly from the outer ratio at c = 0 to the inner one at n - 1: R = 40
            // with 5 circles, 1.0 and 0.75 gives 40, 37.5, 35, 32.5 and 30. SearchTask depends on
            // the outermost sample coming first.
            const float a = R * (MP_stencil_outer_ratio * float(n - 1 - c) +
                                 MP_stencil_inner_ratio * float(c)) /
                            float(n - 1);
            pattern.get()[size_t(s) * n + c] = {int(a * std::sin(angle)), int(a * std::cos(angle))};
        }
    }

    job->width = ww;
    job->height = wh;
    job->image = work;
    job->mask = mask.get();
    job->pattern = pattern.get();
    job->spokes = spokes;
    job->circles = n;
    job->radius = Extent(R, ww, wh);
    job->cx = int(float(ww) * dstX[index]);
    job->cy = int(float(wh) * dstY[index]);
    // n x o x 3 x 65535 in 64 bits
    job->bound = uint64_t(double(n) * double(o) * 3.0 * 65535.0);
    job->tasks = MP_Clamp(MP_GetThreadCount(), 1, kMaxTasks);
    TaskFuncParams tmpl{};
    tmpl.job = job.get();
    // As many bands as rows, so each task gets one row whose number is its index.
    MP_MT_RunBands(SearchTask, &tmpl, job->tasks, job->tasks);

    // The lowest mean error wins; on a tie the lower task number is kept.
    int best = -1;
    for (int k = 0; k < job->tasks; ++k)
        if (job->found[k] && (best < 0 || job->bestErr[k] < job->bestErr[best]))
            best = k;
    if (MP_GetDebugOutput())
        std::printf("%6.2f ms - MP_StencilFindBestMatch - r=%5.3f - ME: %8.6f - Circle: %d \n",
                    MP_GetElapsedMs(stamp), double(radius[index]),
                    best >= 0 ? double(job->bestErr[best]) : -1.0, n);
    if (best < 0) {
        SetNoMatch(srcXOut, srcYOut);
        return -3;
    }
    *srcXOut = job->bestX[best];
    *srcYOut = job->bestY[best];
    return MP_SUCCESS;
}

// Applies one patch on the calling thread. A patch that PreparePatch rejects leaves the
// destination unchanged and still gives MP_SUCCESS. Destination and source may be the same buffer;
// overlapping areas then read pixels already blended, in row order.
int MP_StencilApplyOne(float dstX, float dstY, float radius, float srcX, float srcY, int width,
                       int height, unsigned short* destination, const unsigned short* source)
{
    if (!destination || !source)
        return MP_ZEROPOINTER;
    SPatch p;
    if (PreparePatch(dstX, dstY, radius, srcX, srcY, width, height, &p))
        PatchRows(p, p.y0, p.y1, width, destination, source);
    return MP_SUCCESS;
}

void MP_StencilApplyAll(int count, const float* dstX, const float* dstY, const float* radius,
                        const float* srcX, const float* srcY, int width, int height,
                        unsigned short* destination, const unsigned short* source)
{
    if (!dstX || !dstY || !radius || !srcX || !srcY || !destination || !source || count <= 0)
        return;
    std::unique_ptr<SPatch[]> patches(new (std::nothrow) SPatch[size_t(count)]);
    std::unique_ptr<int[]> wave(new (std::nothrow) int[size_t(count)]);
    std::unique_ptr<int[]> order(new (std::nothrow) int[size_t(count)]);
    // Only equal pointers count as in place; the wave plan doesn't see buffers that overlap in
    // part.
    const bool inPlace = destination == source;
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (!InUnit(dstX[i]) || !InUnit(dstY[i]) || !InUnit(srcX[i]) || !InUnit(srcY[i]))
            continue;
        SPatch p;
        if (!PreparePatch(dstX[i], dstY[i], radius[i], srcX[i], srcY[i], width, height, &p))
            continue;
        // This condition is the same for every unit, so either all are applied here in order and n
        // stays 0, or all are collected. The limit bounds the pairwise planning below to about 8.4
        // million tests.
        if (!patches || !wave || !order || count > kMaxWaveUnits) {
            // One after the other.
            PatchRows(p, p.y0, p.y1, width, destination, source);
            continue;
        }
        patches[size_t(n++)] = p;
    }
    if (n == 0)
        return;
    // Waves of units that touch no pixel another one of the wave reads or
    // writes; a unit goes one wave after the last earlier unit it touches,
    // so the result is that of one unit after the other.
    int waves = 0;
    for (int j = 0; j < n; ++j) {
        // If B touches A, C touches only B and D touches only A, they get waves 0 for A, 1 for B
        // and D, and 2 for C.
        int w = 0;
        for (int i = 0; i < j; ++i)
            if (wave[size_t(i)] >= w && PatchesTouch(patches[size_t(i)], patches[size_t(j)], inPlace))
                w = wave[size_t(i)] + 1;
        wave[size_t(j)] = w;
        waves = MP_Max(waves, w + 1);
    }
    const int threads = MP_Max(1, MP_GetThreadCount());
    SApplyJob job{};
    job.width = width;
    job.destination = destination;
    job.source = source;
    job.patches = patches.get();
    job.order = order.get();
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    for (int w = 0; w < waves; ++w) {
        int m = 0;
        for (int j = 0; j < n; ++j)
            if (wave[size_t(j)] == w)
                order[size_t(m++)] = j;
        // No wave is empty: a unit reaches wave w only by touching one in wave w - 1, so order[0]
        // is set.
        const SPatch& first = patches[size_t(order[0])];
        if (m == 1 && (!inPlace || first.rowsIndependent)) {
            // A single unit: its rows in bands.
            job.single = order[0];
            // At most one band per row, and at least two bands requested when there are two rows
            // or more.
            MP_MT_RunRowRange(PatchRowBand, &tmpl, first.y0, first.y1, MP_Min(MP_Max(threads, 2), first.y1 - first.y0));
        } else if (m == 1) {
            // In place with rows that read other written rows, the result depends on going top to
            // bottom, so this patch stays on one thread.
            PatchRows(first, first.y0, first.y1, width, destination, source);
        } else {
            job.count = m;
            // Up to four bands per thread, since the patches of a wave can differ widely in size.
            MP_MT_RunBands(PatchUnitBand, &tmpl, m, MP_Min(m, 4 * threads));
        }
    }
}

// Draws where the image varies: half-range grey, blur, local differences through a gamma table,
// then a black and white point adjustment. The steps must run in this order, as each reads the
// finished result of the one before. If a buffer can't be allocated the destination is left
// untouched.
void MP_StencilShowVariation(float intensity, int width, int height, const unsigned short* source,
                             unsigned short* destination)
{
    if (!source || !destination || width <= 0 || height <= 0)
        return;
    const size_t pixels = size_t(width) * size_t(height);
    u16* grey = static_cast<u16*>(std::malloc(pixels * 2));
    float* table = static_cast<float*>(std::malloc(65536 * sizeof(float)));
    auto params = std::make_unique<MP_Params>();
    if (!grey || !table) {
        std::free(grey);
        std::free(table);
        return;
    }
    SVariationJob job{};
    job.width = width;
    job.height = height;
    job.src = source;
    job.dst = destination;
    job.grey = grey;
    job.table = table;
    // A higher intensity lowers the exponent, which lifts weak variation: 1.6 at intensity 0, 0.6
    // at 1.
    job.gammaExp = 2.0f * (0.8f - 0.5f * intensity);
    // Share of the variation value out of 256. Intensity 0 gives 245, leaving 11/256 of the source
    // visible.
    job.blend = int(256.0f * (0.96f + 0.04f * intensity));
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    const int threads = MP_Max(1, MP_GetThreadCount());
    MP_MT_RunBands(HalfLumBand, &tmpl, height, threads);

    std::memset(params.get(), 0, sizeof(MP_Params));
    params->p[0][0] = 6.0f;
    params->p[1][0] = 2.0f;
    // Blurs the grey plane in place, so VariationBand sees only the blurred values.
    MP_BlurGrey16Params(width, height, grey, grey, 2, 2, params.get());

    MP_MT_RunBands(GammaTableBand, &tmpl, 65536, threads);
    MP_MT_RunBands(VariationBand, &tmpl, height, threads);

    // Cleared again because the record is reused, and the blur's entries must not reach the next
    // operator.
    std::memset(params.get(), 0, sizeof(MP_Params));
    params->loopstep = MP_GetLoopstep();
    MP_GetLuminanceWeights(&params->lumr, &params->lumg, &params->lumb);
    params->kernel_exponent = MP_GetKernelExponent();
    params->previewscalingfactor = 1.0f;
    // Measured on the destination after the variation has been written, since the adjustment below
    // works on that image in place.
    MP_CalcLuminanceMinMax(float(width), float(height), destination, &params->lummin,
                           &params->lummax);
    params->p[0][0] = 0.0f;
    params->p[0][1] = 100.0f;
    MP_calcPixelautomaticbwpoint(width, height, destination, destination, 6, 6, params.get());
    std::free(grey);
    std::free(table);
}
