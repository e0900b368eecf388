// Detail and micro alignment: a grid of control points, each searching its
// local offset on the threshold bitmaps, smoothed and applied as a
// piecewise-affine warp (two triangles per grid cell).
#include "engine/align/mp_align.h"
#include "engine/align/mp_align_internal.h"
#include "engine/imaging/mp_samplers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace mp_align;

namespace {

// Upper limit of nodes per side; with kStride equal to it, node (r, m) lies at r * 101 + m
// whatever n is, so the arrays need no resizing for smaller grids.
constexpr int kMaxNodes = 101;
constexpr int kStride = 101;
constexpr int kMaxWindow = 64;
// Bounds a full square of samples, 33 * 33 = 1089; the diamond needs at most 545 of them (window
// 64).
constexpr int kMaxSamples = (kMaxWindow / 2 + 1) * (kMaxWindow / 2 + 1);  // every 4th row and column

struct Grid
{
    int n;
    float X[kStride * kMaxNodes], Y[kStride * kMaxNodes];    // regular positions
    float Xd[kStride * kMaxNodes], Yd[kStride * kMaxNodes];  // displaced positions
};

// The diamond sample set, thinned to every 4th row and column.
struct SampleSet
{
    int count;
    int rows;
    int rowK[2 * kMaxWindow + 1];      // k of each sample row
    int rowStart[2 * kMaxWindow + 2];  // first sample of each row
    int j[kMaxSamples];
};

// Rows and columns start at their own negative end, so the centre need not be sampled. W = 10
// gives rows -10, -6, -2, 2, 6, 10 with 1, 3, 5, 5, 3, 1 samples, 18 in all.
void BuildSampleSet(SampleSet& s, int W)
{
    s.count = 0;
    s.rows = 0;
    for (int k = -W; k <= W; k += 4) {
        const int span = W - (k < 0 ? -k : k);
        s.rowK[s.rows] = k;
        s.rowStart[s.rows] = s.count;
        for (int j = -span; j <= span; j += 4)
            s.j[s.count++] = j;
        ++s.rows;
    }
    // Closing entry, so that rowStart[row + 1] also ends the last row.
    s.rowStart[s.rows] = s.count;
}

// Shared by all bands of the search. Samples and bitmaps are only read, and each node writes only
// its own Xd/Yd entry, so the bands need no lock.
struct NodeSearchJob
{
    Grid* grid;
    const SampleSet* samples;
    const uint8_t* master;
    const uint8_t* image;
    int w, h;
    int D;
    float thr;
    int patience;
};

inline uint8_t At(const uint8_t* map, int w, int h, int x, int y)
{
    return map[Pixels(w, Clamp(y, 0, h - 1)) + size_t(Clamp(x, 0, w - 1))];
}

// Offset order 0, -1, +1, -2, +2, ...
inline int Alternate(int i)
{
    return (i & 1) ? -((i + 1) >> 1) : (i >> 1);
}

// Finds the whole-pixel offset at which the image's patch agrees best with the master's patch
// around the node. The node keeps its regular position if no offset beats the threshold count.
void SearchNode(const NodeSearchJob& job, int r, int m, uint8_t* patch)
{
    Grid& g = *job.grid;
    const int n = g.n;
    const int w = job.w, h = job.h;
    const int idx = r * kStride + m;
    const float X = g.Xd[idx], Y = g.Yd[idx];
    const int G = int(X), F = int(Y);
    const SampleSet& s = *job.samples;

    // The master's patch is the same for every offset, so it is gathered once, in sample order.
    for (int row = 0; row < s.rows; ++row) {
        const int k = s.rowK[row];
        for (int i = s.rowStart[row]; i < s.rowStart[row + 1]; ++i)
            patch[i] = At(job.master, w, h, G + s.j[i], F + k);
    }
    const int V = s.count;
    // The threshold acts as the score to beat: 18 samples at 0.9 start best at 16, so an offset
    // needs 17 or 18 matches.
    int best = int(float(V) * job.thr);
    // A quarter of the node spacing at most, so two neighbours moving towards each other still
    // keep over half their distance and the mesh does not fold. With w = 1000 and n = 11 the
    // spacing is 100 and xr at most 22.
    int xr = int(0.25f * float(w) / float(n));
    int yr = int(0.25f * float(h) / float(n));
    xr = xr < job.D ? xr : job.D;
    yr = yr < job.D ? yr : job.D;
    // Border nodes slide only along their edge and corners stay fixed, which keeps the mesh
    // outline on the image border. With n = 2 every node is a corner and nothing can move.
    if (r == 0 || r == n - 1)
        yr = 0;
    if (m == 0 || m == n - 1)
        xr = 0;

    // Centre and four points two pixels away; an offset must reproduce all five exactly before the
    // costlier patch comparison is made.
    const uint8_t c0 = At(job.master, w, h, G, F);
    const uint8_t cu = At(job.master, w, h, G, F - 2);
    const uint8_t cd = At(job.master, w, h, G, F + 2);
    const uint8_t cl = At(job.master, w, h, G - 2, F);
    const uint8_t cr = At(job.master, w, h, G + 2, F);

    int flat = 0;
    // Small offsets come first and only a strictly better count replaces the best, so on a tie the
    // earlier offset wins. A complete match (best == V) ends both loops.
    for (int iy = 0; iy <= 2 * yr && best < V; ++iy) {
        const int dy = Alternate(iy);
        const int I = F + dy;
        const int bestBefore = best;
        if (I >= 0 && I <= h - 1) {
            for (int ix = 0; ix <= 2 * xr && best < V; ++ix) {
                const int dx = Alternate(ix);
                const int C = G + dx;
                if (C < 0 || C > w - 1)
                    continue;
                const uint8_t* img = job.image;
                if (At(img, w, h, C, I) != c0 || At(img, w, h, C, I - 2) != cu || At(img, w, h, C, I + 2) != cd ||
                    At(img, w, h, C - 2, I) != cl || At(img, w, h, C + 2, I) != cr)
                    continue;
                // Fewer misses than this means more matches than best. The count is checked after
                // each sample row, so a hopeless offset is dropped early.
                const int maxMiss = V - best;
                int miss = 0;
                for (int row = 0; row < s.rows && miss < maxMiss; ++row) {
                    const uint8_t* line = img + Pixels(w, Clamp(I + s.rowK[row], 0, h - 1));
                    for (int i = s.rowStart[row]; i < s.rowStart[row + 1]; ++i)
                        miss += patch[i] != line[Clamp(C + s.j[i], 0, w - 1)];
                }
                if (miss >= maxMiss)
                    continue;
                const int matches = V - miss;
                if (matches > best) {
                    best = matches;
                    // Counted from the regular position, not the last accepted one, so a later hit
                    // replaces the earlier offset instead of adding to it.
                    g.Xd[idx] = g.X[idx] + float(dx);
                    g.Yd[idx] = g.Y[idx] + float(dy);
                }
            }
        }
        // Counts successive dy rows without a gain, including rows outside the image; any gain
        // starts the count again.
        flat = best == bestBefore ? flat + 1 : 0;
        if (flat > job.patience)
            break;
    }
}

// Grid rows t.y0..t.y1-1.
void NodeSearchTask(TaskFuncParams t)
{
    const NodeSearchJob* job = static_cast<const NodeSearchJob*>(t.job);
    uint8_t patch[kMaxSamples];
    // a grid row at a time: a cancelled pass leaves the rest unsearched
    for (int r = t.y0; r < t.y1 && !PassCancelled(); ++r)
        for (int m = 0; m < job->grid->n; ++m)
            SearchNode(*job, r, m, patch);
}

// Weighted 3 x 3 mean (weights sum to 20) of the inner nodes; border nodes keep their searched
// offset but count in their neighbours' means. A lone inner node moved by 5 ends at 8 * 5 / 20 =
// 2, an inner node beside it at 0.5. The means are taken from copies, so results do not depend on
// the order of nodes.
void SmoothDisplacements(Grid& g)
{
    const int n = g.n;
    static const float kWeights[3][3] = {{1, 2, 1}, {2, 8, 2}, {1, 2, 1}};
    // displacements as the search left them
    float dx[kStride * kMaxNodes], dy[kStride * kMaxNodes];
    for (int r = 0; r < n; ++r)
        for (int m = 0; m < n; ++m) {
            const int i = r * kStride + m;
            dx[i] = g.Xd[i] - g.X[i];
            dy[i] = g.Yd[i] - g.Y[i];
        }
    for (int r = 1; r < n - 1; ++r)
        for (int m = 1; m < n - 1; ++m) {
            float sx = 0.0f, sy = 0.0f;
            for (int a = -1; a <= 1; ++a)
                for (int b = -1; b <= 1; ++b) {
                    const int i = (r + a) * kStride + (m + b);
                    sx += kWeights[a + 1][b + 1] * dx[i];
                    sy += kWeights[a + 1][b + 1] * dy[i];
                }
            const int i = r * kStride + m;
            g.Xd[i] = g.X[i] + sx / 20.0f;
            g.Yd[i] = g.Y[i] + sy / 20.0f;
        }
}

struct MeshWarpJob
{
    const Grid* grid;
    const uint16_t* src;
    uint16_t* dst;
    int w, h;
    int curve;
    const uint8_t* moved;  // per cell: bit 0 upper-right triangle, bit 1 lower-left triangle
};

// Writes nothing when the source point lies outside the image; the pixel then keeps the value
// copied from the image before the warp.
inline void WritePixel(const MeshWarpJob& job, float sx, float sy, uint16_t* d)
{
    if (!(sx >= 0.0f && sx < float(job.w) && sy >= 0.0f && sy < float(job.h)))
        return;
    if (job.curve >= 1) {
        MP_RGB16Pixel p;
        MP_ZoomSampleRGB16(sx, sy, job.w, job.h, job.src, &p);
        d[0] = p.r;
        d[1] = p.g;
        d[2] = p.b;
    } else {
        // nearest pixel at the rounded position (14-bit fixed point)
        const int ix = (int(sx * 16384.0f) + 8192) >> 14;
        const int iy = (int(sy * 16384.0f) + 8192) >> 14;
        // Rounding can step past the edge: at width 10, sx = 9.7 becomes 10 and is clamped to 9.
        const uint16_t* s = job.src + (Pixels(job.w, Clamp(iy, 0, job.h - 1)) + size_t(Clamp(ix, 0, job.w - 1))) * 3;
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
    }
}

// Destination rows t.y0..t.y1-1: every pixel belongs to exactly one cell
// (X[m] <= x < X[m + 1], Y[r] <= y < Y[r + 1], the last row of cells also
// taking row h - 1) and, in it, to one of its two triangles.
void MeshWarpTask(TaskFuncParams t)
{
    const MeshWarpJob* job = static_cast<const MeshWarpJob*>(t.job);
    const Grid& g = *job->grid;
    const int n = g.n, w = job->w;
    int r = 0;
    for (int y = t.y0; y < t.y1; ++y) {
        const float fy = float(y);
        // Rows ascend within a band, so r only moves forward. Stopping at n - 2 keeps row h - 1,
        // which lies on the last node row, in the last row of cells.
        while (r < n - 2 && fy >= g.Y[(r + 1) * kStride])
            ++r;
        const float Y0 = g.Y[r * kStride], Y1 = g.Y[(r + 1) * kStride];
        // Cells without height occur when node rows are clamped to h - 1, as in an image one row
        // high; the division below needs Y1 > Y0.
        if (fy < Y0 || Y1 <= Y0)
            continue;
        const float v = (fy - Y0) / (Y1 - Y0);
        uint16_t* out = job->dst + Pixels(w, y) * 3;
        for (int m = 0; m < n - 1; ++m) {
            const uint8_t moved = job->moved[r * kStride + m];
            if (!moved)
                continue;
            const float X0 = g.X[r * kStride + m], X1 = g.X[r * kStride + m + 1];
            if (X1 <= X0)
                continue;
            const int a = r * kStride + m, b = a + 1, c = a + kStride + 1, d = a + kStride;
            // Both ends round up, so neighbouring cells neither overlap nor leave a gap: with X1 =
            // 33.3 this cell ends at pixel 33 and the next begins at 34.
            int xs = int(std::ceil(X0));
            int xe = int(std::ceil(X1));
            xs = xs < 0 ? 0 : xs;
            xe = xe > w ? w : xe;
            const float inv = 1.0f / (X1 - X0);
            for (int x = xs; x < xe; ++x) {
                const float u = (float(x) - X0) * inv;
                float sx, sy;
                // Corners run clockwise a, b, c, d from the top left. This triangle is a, b, c,
                // the other a, d, c; on the diagonal u = v both formulas give a + u * (c - a), so
                // the warp has no seam.
                if (u >= v) {
                    if (!(moved & 1))
                        continue;
                    sx = g.Xd[a] + u * (g.Xd[b] - g.Xd[a]) + v * (g.Xd[c] - g.Xd[b]);
                    sy = g.Yd[a] + u * (g.Yd[b] - g.Yd[a]) + v * (g.Yd[c] - g.Yd[b]);
                } else {
                    if (!(moved & 2))
                        continue;
                    sx = g.Xd[a] + v * (g.Xd[d] - g.Xd[a]) + u * (g.Xd[c] - g.Xd[d]);
                    sy = g.Yd[a] + v * (g.Yd[d] - g.Yd[a]) + u * (g.Yd[c] - g.Yd[d]);
                }
                WritePixel(*job, sx, sy, out + size_t(x) * 3);
            }
        }
    }
}

// Exact comparison is sound here: a node whose offset and neighbours' offsets are all zero gets
// precisely X and Y back from the smoothing.
inline bool Moved(const Grid& g, int i)
{
    return g.Xd[i] != g.X[i] || g.Yd[i] != g.Y[i];
}

} // namespace

// Searches the nodes, smooths their offsets and warps from image into blocks.copy, so no band
// reads a pixel already rewritten. PassFinish then measures and decides on the result. Each exit
// after PassBegin must release the blocks.
int MP_AlignDetail(int group, uint8_t* work, const uint16_t* masterRGB48, uint16_t* image, int w, int h, int curve,
                   float quality, float radius, int cellSize, float threshold, float* before, float* after,
                   const uint8_t* masterBitmap)
{
    if (!image || !masterRGB48)
        return MP_ALIGN_NULLPOINTER;
    if (w <= 0 || h <= 0 || !before || !after)
        return MP_BADSIZE;
    // Quality, radius and threshold that are not numbers are refused; past
    // their range they are clamped below.
    if (std::isnan(quality) || std::isnan(radius) || std::isnan(threshold))
        return MP_BADSIZE;

    PassBlocks blocks;
    int result = PassBegin(group, work, image, w, h, masterBitmap, false, blocks, before);
    if (result != MP_ALIGN_OK) {
        blocks.Release();
        return result;
    }

    // the search distance never exceeds the image, the window its maximum
    const float reach = float(w) + float(h);
    const int D = 4 + int(std::clamp(0.005f * reach * radius, -4.0f, reach));
    const int W = 10 + int(std::clamp(54.0f * quality, -10.0f, float(kMaxWindow - 10)));
    // Largest threshold below 1: the starting score then truncates to at most V - 1, so a complete
    // match can still be accepted.
    const float maxThr = 1.0f - 1.0f / 8388608.0f;
    const float thr = threshold < 0.8f ? 0.8f : (threshold > maxThr ? maxThr : threshold);
    const long long cell = cellSize > 1 ? (long long)cellSize * cellSize : 1;
    // Computed in 64 bits, as w * h can exceed int. A 1000 x 1000 image with cellSize 100 gives q
    // = 100 and n = 10.
    const long long q = (long long)w * h / cell;
    const int n = Clamp(int(std::sqrt(float(q + 1))), 2, kMaxNodes);

    static_assert(sizeof(Grid) < 200 * 1024, "grid block");
    Grid grid;
    grid.n = n;
    const float stepX = float(w) / float(n - 1);
    for (int r = 0; r < n; ++r) {
        float Y = float(r) * float(h) / float(n - 1);
        // Keeps the last node row on a real image row, while the last column lies at w so that its
        // cells also cover pixel w - 1.
        Y = Y > float(h - 1) ? float(h - 1) : Y;
        for (int m = 0; m < n; ++m) {
            const int i = r * kStride + m;
            grid.X[i] = float(m) * stepX;
            grid.Y[i] = Y;
            grid.Xd[i] = grid.X[i];
            grid.Yd[i] = Y;
        }
    }

    SampleSet samples;
    BuildSampleSet(samples, W);
    NodeSearchJob search{&grid, &samples, masterBitmap, blocks.bitmap, w, h, D, thr, MP_align_detail_patience};
    TaskFuncParams t{};
    t.job = &search;
    RunRows(NodeSearchTask, t, n, group);
    // Must precede smoothing and warp, since a cancelled search leaves some nodes unsearched.
    if (PassCancelled()) {
        blocks.Release();
        *after = *before;
        return MP_ALIGN_CANCELLED;
    }

    SmoothDisplacements(grid);

    uint8_t moved[kStride * kMaxNodes];
    bool any = false;
    for (int r = 0; r < n - 1; ++r)
        for (int m = 0; m < n - 1; ++m) {
            const int a = r * kStride + m, b = a + 1, c = a + kStride + 1, d = a + kStride;
            const bool ma = Moved(grid, a), mc = Moved(grid, c);
            // Nodes a and c belong to both triangles, b only to the upper right, d only to the
            // lower left: b alone moved gives 1, a alone gives 3.
            const uint8_t bits = uint8_t(((ma || Moved(grid, b) || mc) ? 1 : 0) | ((ma || Moved(grid, d) || mc) ? 2 : 0));
            moved[a] = bits;
            any = any || bits != 0;
        }

    // The warp skips unmoved triangles and points outside the image, so the copy must already hold
    // the whole image.
    MP_MT_CopyRGB48InGroup(MP_GetThreadCount(), group, w, h, image, blocks.copy);
    if (any) {
        MeshWarpJob warp{&grid, image, blocks.copy, w, h, curve, moved};
        TaskFuncParams wt{};
        wt.job = &warp;
        RunRows(MeshWarpTask, wt, h, group);
        result = PassFinish(group, image, w, h, masterBitmap, blocks, *before, after);
    } else {
        *after = *before;  // nothing moved: the copy equals the image
        result = MP_ALIGN_NOIMPROVEMENT;
    }
    blocks.Release();
    return result;
}

int MP_AlignMikro(int group, uint8_t* work, const uint16_t* masterRGB48, uint16_t* image, int w, int h, int curve,
                  float* before, float* after, const uint8_t* masterBitmap)
{
    // These values give a reach of at most 4 pixels, window 10 and 18 samples per node, of which
    // at least 17 must match.
    return MP_AlignDetail(group, work, masterRGB48, image, w, h, curve, 0.0f, 0.0f, 10, 0.9f, before, after,
                          masterBitmap);
}
