/*
 * Computes a brush stamp from the picture around a point and then uses it to raise, lower or
 * smooth a 16-bit mask. MP_UI_CalcBrushStamp copies a patch, blurs it, measures edges and then
 * spreads weight from the centre, either along rays or by a flood fill that edges hold back. The
 * stamp and its work buffers are globals, so calculating and applying each take MP_OperatorLock. A
 * stamp has to be calculated before it is applied, and it can be applied repeatedly until the next
 * calculation replaces it.
 */
#include "engine/editing/mp_mask_brush.h"

#include "engine/imaging/mp_blur.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int N = MP_BRUSH_STAMP_SIZE;
constexpr int C = MP_BRUSH_STAMP_CENTER;
constexpr size_t kCells = size_t(N) * N;
constexpr int kFrontierCap = 11311;

// Work buffers for the program's lifetime (zero pages until first touched).
unsigned short g_stamp[kCells];
unsigned short g_patch[kCells * 3];
unsigned short g_blurTemp[kCells * 3];
// Edge strength per stamp cell, written by EdgeRows and read by both brush types.
unsigned short g_edge[kCells];
// Used by the fill alone: 0 is free, 1 lies outside the brush circle, 2 has been reached.
unsigned char g_disc[kCells];
// The current and the next generation of the fill, as column and row pairs; FillBrush swaps the
// two.
unsigned short g_frontier[2][kFrontierCap * 2];
// Energy a ray loses at an edge, indexed by how far the edge exceeds the threshold. It is kept
// between calls, with the strength it was built for in the variable below.
unsigned short g_edgeCost[65536];
// Strengths lie in 0..1, so the negative start value forces a build on the first call.
float g_edgeCostExponent = -1.0f;  // none built yet

int BrushBands()
{
    return std::max(1, MP_GetThreadCount());
}

// Runs func over [first, end) and returns the column fields to it as zero; a task that needs a
// column range, such as CopyRows, sets up its own parameters.
void RunBrushRows(TaskFunc func, void* job, int first, int end)
{
    TaskFuncParams tmpl{};
    tmpl.job = job;
    MP_MT_RunRowRange(func, &tmpl, first, end, BrushBands());
}

// ---- stamp stages ----------------------------------------------------------

struct SStampJob
{
    const unsigned short* image;
    int x, y, width, height;
    int R, R2, Rd;
    float f;
    int T;
    int q;
};

// Here the rows are table indices. The table starts at 0 and rises to f * 65535, so at f = 1 the
// largest entry takes all the energy of a ray in one step.
void EdgeCostRows(TaskFuncParams t)
{
    const SStampJob& j = *static_cast<const SStampJob*>(t.job);
    const double expo = 1.0 - j.f / 4.0;
    for (int i = t.y0; i < t.y1; ++i) {
        const double v = std::pow(i / 65535.0, expo) * j.f * 65535.0;
        g_edgeCost[i] = (unsigned short)std::min(65535.0, std::floor(v));
    }
}

// Stamp cell (c, r) stands for picture pixel (x + c - C, y + r - C). Positions outside the picture
// repeat its border pixels, so the border itself does not show up as an edge. The sums are 64-bit
// so that a far-off x or y cannot overflow.
void PatchRows(TaskFuncParams t)
{
    const SStampJob& j = *static_cast<const SStampJob*>(t.job);
    for (int r = t.y0; r < t.y1; ++r) {
        const int64_t yy = std::clamp<int64_t>(int64_t(j.y) + r - C, 0, j.height - 1);
        const unsigned short* src = j.image + size_t(yy) * size_t(j.width) * 3;
        unsigned short* dst = g_patch + size_t(r) * N * 3;
        for (int c = 0; c < N; ++c) {
            const int64_t xx = std::clamp<int64_t>(int64_t(j.x) + c - C, 0, j.width - 1);
            const unsigned short* p = src + size_t(xx) * 3;
            dst[c * 3] = p[0];
            dst[c * 3 + 1] = p[1];
            dst[c * 3 + 2] = p[2];
        }
    }
}

void EdgeRows(TaskFuncParams t)
{
    const SStampJob& j = *static_cast<const SStampJob*>(t.job);
    // The twelve cells at most two steps away, counted along rows and columns, without the cell
    // itself.
    static const int kOffsets[12][2] = {{-2, 0}, {-1, -1}, {-1, 0}, {-1, 1}, {0, -2}, {0, -1},
                                        {0, 1},  {0, 2},   {1, -1}, {1, 0},  {1, 1},  {2, 0}};
    for (int r = t.y0; r < t.y1; ++r) {
        unsigned short* e = g_edge + size_t(r) * N;
        const int dy = std::abs(r - C);
        // Cells outside the circle get the highest edge value, which stops the fill whenever edge
        // detection is on.
        if (dy > j.Rd) {
            std::fill(e, e + N, (unsigned short)65535);
            continue;
        }
        // Half the width of the circle in this row, so the costly comparison runs on the inner
        // cells alone. At dy = Rd it is 0 and the whole row is filled with 65535.
        const int half = int(std::sqrt(double(j.Rd) * j.Rd - double(dy) * dy));
        const int ca = std::max(0, C - half), cb = std::min(N, C + half);
        std::fill(e, e + ca, (unsigned short)65535);
        std::fill(e + cb, e + N, (unsigned short)65535);
        for (int c = ca; c < cb; ++c) {
            const unsigned short* p = g_patch + (size_t(r) * N + c) * 3;
            int best = 0;
            for (const auto& o : kOffsets) {
                const int rr = std::clamp(r + o[0], 0, N - 1), cc = std::clamp(c + o[1], 0, N - 1);
                const unsigned short* n = g_patch + (size_t(rr) * N + cc) * 3;
                // The largest difference of a single channel counts, so a change in just one
                // colour is seen at full strength.
                best = std::max({best, std::abs(int(p[0]) - int(n[0])), std::abs(int(p[1]) - int(n[1])),
                                 std::abs(int(p[2]) - int(n[2]))});
            }
            e[c] = (unsigned short)best;
        }
    }
}

// Has to run before FillBrush, since it also wipes the marks of the previous fill.
void DiscRows(TaskFuncParams t)
{
    const SStampJob& j = *static_cast<const SStampJob*>(t.job);
    for (int r = t.y0; r < t.y1; ++r) {
        const int dr = r - C;
        unsigned char* f = g_disc + size_t(r) * N;
        for (int c = 0; c < N; ++c)
            f[c] = (c - C) * (c - C) > j.R2 - dr * dr ? 1 : 0;
    }
}

// Keeps the larger of the old and new value. Rays on different threads cross the same cells, and a
// maximum gives the same stamp in any order; relaxed ordering is enough because no other data
// hangs on these writes. A failed exchange reloads old, so the loop tests again.
inline void RaiseStamp(int c, int r, unsigned short v)
{
    if (c < 0 || c >= N || r < 0 || r >= N)
        return;
    std::atomic_ref<unsigned short> cell(g_stamp[size_t(r) * N + c]);
    unsigned short old = cell.load(std::memory_order_relaxed);
    while (old < v && !cell.compare_exchange_weak(old, v, std::memory_order_relaxed)) {
    }
}

void RayTasks(TaskFuncParams t)
{
    const SStampJob& j = *static_cast<const SStampJob*>(t.job);
    // Must match the ray count in MP_UI_CalcBrushStamp, or the rays would not go once round the
    // circle. A radius of 100 gives 628 rays.
    const float rays = float(int(float(j.R) * 6.2831855f));
    for (int i = t.y0; i < t.y1; ++i) {
        const float a = float(i) / rays * 3.14159265f * 2.0f;
        const int dx = -int(std::sin(a) * float(j.R));
        const int dy = -int(std::cos(a) * float(j.R));
        const float len = std::sqrt(float(dx * dx + dy * dy));
        // Position and step are 16.16 fixed point. These start values serve a ray of length 0,
        // which a radius of 1 can produce by truncation: the decrement exceeds the energy, so the
        // ray ends after marking the centre.
        int sx = 0, sy = 0, dec = 65536;
        if (len > 0.0f) {
            sx = int(float(dx) / len * 65536.0f);
            sy = int(float(dy) / len * 65536.0f);
            // Spreads the energy over the length of the ray: at length 100 the loss is 655 a step,
            // so without edges it runs out after 101 steps.
            dec = int(65536.0f / len);
        }
        int px = C << 16, py = C << 16;
        int I = 65535;
        do {
            const int cx = px >> 16, cy = py >> 16;
            // a ray whose truncated decrement outlasts the stamp stops at its border
            if (cx < 0 || cx >= N || cy < 0 || cy >= N)
                break;
            // Scales the energy by the 14-bit opacity; 65535 * 16384 still fits an int.
            const unsigned short v = (unsigned short)((I * j.q) >> 14);
            // Marks a cross of five cells, which closes gaps between neighbouring rays near the
            // rim.
            RaiseStamp(cx, cy, v);
            RaiseStamp(cx - 1, cy, v);
            RaiseStamp(cx + 1, cy, v);
            RaiseStamp(cx, cy - 1, v);
            RaiseStamp(cx, cy + 1, v);
            // The cost is taken after marking, so the edge cell keeps the energy the ray arrived
            // with and the cells behind it are weaker.
            const int e = g_edge[size_t(cy) * N + cx];
            if (e > j.T)
                I -= g_edgeCost[e - j.T];
            I -= dec;
            px += sx;
            py += sy;
        } while (I > 0);
    }
}

// Spreads from the centre over the four direct neighbours, one generation at a time, on the
// calling thread. EdgeRows and DiscRows must have run and the stamp must be cleared, because cells
// that are not reached keep their value.
void FillBrush(const SStampJob& j, float opacity)
{
    const float k = opacity * 65535.0f / float(j.R2);
    // Falls with the square of the distance: at opacity 1 and R = 100, a cell 50 away gets 7500 *
    // 6.5535, truncated to 49151, three quarters of the peak.
    auto weight = [&](int c, int r) {
        const float v = float(j.R2 - (c - C) * (c - C) - (r - C) * (r - C)) * k;
        return (unsigned short)std::clamp(int(v), 0, 65535);
    };
    // The centre is set without an edge test, so the fill starts even when the user points right
    // at an edge.
    g_disc[size_t(C) * N + C] = 2;
    g_stamp[size_t(C) * N + C] = (unsigned short)std::clamp(int(float(j.R2) * k), 0, 65535);
    unsigned short* cur = g_frontier[0];
    unsigned short* next = g_frontier[1];
    int curCount = 1;
    cur[0] = C;
    cur[1] = C;
    // A generation that goes on has reached at least one new cell, so the cell count bounds the
    // number of generations.
    const int64_t maxGenerations = int64_t(N) * N;
    for (int64_t g = 0; g < maxGenerations && curCount > 0; ++g) {
        int nextCount = 0;
        for (int i = 0; i < curCount; ++i) {
            const int c = cur[2 * i], r = cur[2 * i + 1];
            const int nb[4][2] = {{c, r - 1}, {c - 1, r}, {c + 1, r}, {c, r + 1}};
            for (const auto& p : nb) {
                if (p[0] < 0 || p[0] >= N || p[1] < 0 || p[1] >= N)
                    continue;
                const size_t at = size_t(p[1]) * N + p[0];
                // When the next list is full the cell stays 0 rather than being marked, so a later
                // generation can still reach it.
                if (g_disc[at] != 0 || g_edge[at] >= j.T || nextCount >= kFrontierCap)
                    continue;
                // Marked when it is queued, not when it is expanded, so two neighbours cannot
                // queue the same cell.
                g_disc[at] = 2;
                g_stamp[at] = weight(p[0], p[1]);
                next[2 * nextCount] = (unsigned short)p[0];
                next[2 * nextCount + 1] = (unsigned short)p[1];
                ++nextCount;
            }
        }
        std::swap(cur, next);
        curCount = nextCount;
    }
}

// ---- applying the stamp ------------------------------------------------------

struct SApplyJob
{
    unsigned short* mask;
    const unsigned short* copy;  // smoothing: the mask before the call
    int x, y, width, height;
    int c0, c1;
    int target;
    int direction;
    int d;  // smoothing half window
};

// Stamp rows [r0, r1) and columns [c0, c1) that fall on the mask.
bool ClipStamp(int x, int y, int width, int height, int* r0, int* r1, int* c0, int* c1)
{
    *r0 = int(std::clamp<int64_t>(int64_t(C) - y, 0, N));
    *r1 = int(std::clamp<int64_t>(int64_t(height) - y + C, 0, N));
    *c0 = int(std::clamp<int64_t>(int64_t(C) - x, 0, N));
    *c1 = int(std::clamp<int64_t>(int64_t(width) - x + C, 0, N));
    // A brush wholly off the mask clamps both ends of a range to the same value, and the callers
    // then leave the mask alone.
    return *r0 < *r1 && *c0 < *c1;
}

// Moves m towards target by w / 16384 and rounds down; w = 0 leaves m as it is. With w at most
// 16384 and 16-bit values the sum fits an int.
inline int BlendTowards(int m, int w, int target)
{
    return ((16384 - w) * m + w * target) >> 14;
}

// Each stamp row maps to a mask row of its own, so the bands never write the same cell.
void ApplyRows(TaskFuncParams t)
{
    const SApplyJob& j = *static_cast<const SApplyJob*>(t.job);
    for (int r = t.y0; r < t.y1; ++r) {
        const int64_t Y = int64_t(j.y) + r - C;
        const unsigned short* s = g_stamp + size_t(r) * N;
        unsigned short* m = j.mask + size_t(Y) * size_t(j.width);
        for (int c = j.c0; c < j.c1; ++c) {
            unsigned short& cell = m[size_t(int64_t(j.x) + c - C)];
            // A full stamp gives 8191, just under half, so one call covers about three quarters of
            // the way: 0 towards 65535 goes to 32763 and then to 49146.
            const int w = s[c] >> 3;
            int v = cell;
            // twice: the second blend starts where the first ended
            for (int k = 0; k < 2; ++k)
                if (j.direction > 0 ? v < j.target : v > j.target)
                    v = BlendTowards(v, w, j.target);
            cell = (unsigned short)v;
        }
    }
}

// The job holds the copy as const for the smoothing rows that read it later; this step is the one
// that writes it.
void CopyRows(TaskFuncParams t)
{
    const SApplyJob& j = *static_cast<const SApplyJob*>(t.job);
    const size_t first = size_t(t.x0), count = size_t(t.x1 - t.x0);
    for (int r = t.y0; r < t.y1; ++r) {
        const size_t at = size_t(r) * size_t(j.width) + first;
        std::memcpy(const_cast<unsigned short*>(j.copy) + at, j.mask + at, count * 2);
    }
}

// Blends mask cells towards the mean of a square window, read from the copy so that cells already
// smoothed here or by another band do not feed back. The column sums of the window rows go into a
// running total, which makes a window sum one subtraction.
void SmoothRows(TaskFuncParams t)
{
    const SApplyJob& j = *static_cast<const SApplyJob*>(t.job);
    const int W = j.width, H = j.height, d = j.d;
    const int64_t X0 = int64_t(j.x) - C;
    const int xa = int(std::clamp<int64_t>(X0 + j.c0 - d, 0, W - 1));
    const int xb = int(std::clamp<int64_t>(X0 + j.c1 - 1 + d, 0, W - 1));
    // One entry more than there are columns: entry 0 is the zero before the first column, so a
    // window starting at xa needs no special case.
    std::vector<uint64_t> prefix(size_t(xb - xa) + 2);
    for (int r = t.y0; r < t.y1; ++r) {
        const int Y = int(int64_t(j.y) + r - C);
        const int ya = std::clamp(Y - d, 0, H - 1), yb = std::clamp(Y + d, 0, H - 1);
        const uint64_t rows = uint64_t(yb - ya + 1);
        prefix[0] = 0;
        for (int X = xa; X <= xb; ++X) {
            uint64_t col = 0;
            for (int yy = ya; yy <= yb; ++yy)
                col += j.copy[size_t(yy) * size_t(W) + X];
            prefix[size_t(X - xa) + 1] = prefix[size_t(X - xa)] + col;
        }
        const unsigned short* s = g_stamp + size_t(r) * N;
        unsigned short* m = j.mask + size_t(Y) * size_t(W);
        for (int c = j.c0; c < j.c1; ++c) {
            const int w = s[c] >> 3;
            if (w <= 0)
                continue;
            const int X = int(X0 + c);
            // The window shrinks at the border and the divisor with it. With d = 4 an inner cell
            // averages 81 values and a corner cell 25.
            const int a = std::clamp(X - d, 0, W - 1), b = std::clamp(X + d, 0, W - 1);
            const uint64_t sum = prefix[size_t(b - xa) + 1] - prefix[size_t(a - xa)];
            const int mean = int(sum / (uint64_t(b - a + 1) * rows));
            m[X] = (unsigned short)BlendTowards(m[X], w, mean);
        }
    }
}

}  // namespace

void MP_UI_CalcBrushStamp(int brushType, int x, int y, int width, int height, const unsigned short* image,
                          float sizeRel, float opacity, float edgeDetect, float softness)
{
    // Returns before anything is cleared, so the previous stamp stays in place.
    if (!image || width <= 0 || height <= 0)
        return;
    MP_OperatorLock lock;
    // std::clamp would hand a NaN through, and turning that into an int is undefined, so NaN
    // becomes 0 first.
    auto finite01 = [](float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); };
    sizeRel = finite01(sizeRel);
    opacity = finite01(opacity);
    edgeDetect = finite01(edgeDetect);
    softness = std::isnan(softness) ? 0.0f : std::max(softness, 0.0f);

    SStampJob j{};
    j.image = image;
    j.x = x;
    j.y = y;
    j.width = width;
    j.height = height;
    // At least 1, so that FillBrush does not divide by zero; a size of 0.5 gives 352.
    j.R = std::max(1, int(sizeRel * 705.0f));
    j.R2 = std::max(1, j.R * j.R);
    j.Rd = std::max(1, int(sizeRel * 704.0f));
    const float e = edgeDetect < 0.001f ? 0.0f : edgeDetect;
    // The low power makes small settings count: 0.1 already gives about 0.68.
    j.f = std::pow(e, 0.166f);
    // Threshold an edge must pass. At full strength it is 20, at a setting of 0.1 about 5870. With
    // detection off it is 65536, above any 16-bit difference, so no edge has an effect.
    j.T = j.f < 0.001f ? 65536 : int((1.0f - j.f) * 16384.0f + (1.0f - 0.99f * j.f) * 2048.0f);
    j.q = int(opacity * 16384.0f);

    // The table depends on f alone, so strokes with the same edge setting reuse it.
    if (j.f != g_edgeCostExponent) {
        RunBrushRows(EdgeCostRows, &j, 0, 65536);
        g_edgeCostExponent = j.f;
    }
    RunBrushRows(PatchRows, &j, 0, N);
    // Limits the blur to the middle rows; a smaller brush skips more of them. The blur must come
    // between PatchRows and EdgeRows, as it evens out fine noise that would otherwise read as
    // edges.
    const int m = std::min(C, 709 - j.R);
    if (N - 2 * m > 0)
        MP_MT_BlurRGB48BufferWithTemp(4, 1, N, N - 2 * m, g_patch + size_t(m) * N * 3,
                                      g_patch + size_t(m) * N * 3, 6, 6, g_blurTemp);
    RunBrushRows(EdgeRows, &j, 0, N);

    // Both brush types need a zeroed stamp: rays can only raise a value, and the fill writes only
    // the cells it reaches.
    std::memset(g_stamp, 0, sizeof(g_stamp));
    if (brushType == 2) {
        RunBrushRows(DiscRows, &j, 0, N);
        FillBrush(j, opacity);
    } else if (brushType == 1) {
        const int rays = int(float(j.R) * 6.2831855f);
        RunBrushRows(RayTasks, &j, 0, rays);
    }
    // another type leaves the stamp empty

    const int s = int(std::pow(softness, 1.5f) * float(j.R) * 0.1f);
    // The blur grows with the radius: softness 1 at R = 100 gives 10. Below 1 the stamp stays
    // sharp.
    if (s == 1)
        MP_MT_BlurUnsignedShortBufferWithTemp(1, 1, N, N, g_stamp, g_stamp, 2, 2, g_blurTemp);
    else if (s >= 2)
        MP_MT_BlurUnsignedShortBufferWithTemp(s, 2, N, N, g_stamp, g_stamp, 2, 2, g_blurTemp);
}

// Hands out the shared buffer itself, so its contents change with the next MP_UI_CalcBrushStamp.
unsigned short* MP_UI_GetBrushStamp()
{
    return g_stamp;
}

void MP_UI_ApplyBrushToMask(int x, int y, int width, int height, unsigned short* mask, unsigned short target,
                            int direction)
{
    if (!mask || width <= 0 || height <= 0)
        return;
    MP_OperatorLock lock;
    int r0, r1, c0, c1;
    if (!ClipStamp(x, y, width, height, &r0, &r1, &c0, &c1))
        return;
    // A direction of 0 counts as adding. The direction decides which cells are touched: adding
    // skips those at or above the target, subtracting those at or below it.
    SApplyJob j{mask, nullptr, x, y, width, height, c0, c1, target, direction >= 0 ? 1 : -1, 0};
    RunBrushRows(ApplyRows, &j, r0, r1);
}

void MP_UI_AddBrushToMask(int x, int y, int width, int height, unsigned short* mask)
{
    MP_UI_ApplyBrushToMask(x, y, width, height, mask, 65535, 1);
}

// With a target of 30000, a cell at 40000 keeps its value, while lower cells rise towards 30000.
void MP_UI_AddBrushToMaskClip(int x, int y, int width, int height, unsigned short* mask, int target)
{
    MP_UI_ApplyBrushToMask(x, y, width, height, mask, (unsigned short)std::clamp(target, 0, 65535), 1);
}

void MP_UI_SubtractBrushFromMask(int x, int y, int width, int height, unsigned short* mask)
{
    MP_UI_ApplyBrushToMask(x, y, width, height, mask, 0, -1);
}

// Here the target is a floor: cells already at or below it are left alone.
void MP_UI_SubtractBrushFromMaskClip(int x, int y, int width, int height, unsigned short* mask, int target)
{
    MP_UI_ApplyBrushToMask(x, y, width, height, mask, (unsigned short)std::clamp(target, 0, 65535), -1);
}

// Half window by megapixels: 1920 x 1080 gives 4, 4000 x 3000 gives 5, and from 33 million pixels
// on it is 6.
int MP_CalcBrushSmoothRadius(int width, int height)
{
    const double p = double(width) * double(height) / 1000000.0;
    return p < 8.0 ? 4 : (p < 33.0 ? 5 : 6);
}

void MP_UI_SmoothMaskWithBrush(int x, int y, int width, int height, unsigned short* mask)
{
    if (!mask || width <= 0 || height <= 0)
        return;
    MP_OperatorLock lock;
    int r0, r1, c0, c1;
    if (!ClipStamp(x, y, width, height, &r0, &r1, &c0, &c1))
        return;
    // Sized for the whole mask, so that a position has the same index in both buffers. If it is
    // null the mask stays unchanged.
    unsigned short* copy = MP_GetBuffer(uint64_t(width) * uint64_t(height) * 2);
    if (!copy)
        return;
    const int d = MP_CalcBrushSmoothRadius(width, height);
    SApplyJob j{mask, copy, x, y, width, height, c0, c1, 0, 0, d};
    // the part of the mask the windows read, at the same positions
    const int ya = int(std::clamp<int64_t>(int64_t(y) - d - C, 0, height));
    const int yb = int(std::clamp<int64_t>(int64_t(y) + d + C, 0, height));
    const int xa = int(std::clamp<int64_t>(int64_t(x) - d - C, 0, width));
    const int xb = int(std::clamp<int64_t>(int64_t(x) + d + C, 0, width));
    if (xb > xa && yb > ya) {
        TaskFuncParams tmpl{};
        tmpl.job = &j;
        tmpl.x0 = xa;
        tmpl.x1 = xb;
        MP_MT_RunRowRange(CopyRows, &tmpl, ya, yb, BrushBands());
    }
    // Must follow the copy, since the windows read nothing but the copied values.
    RunBrushRows(SmoothRows, &j, r0, r1);
}
