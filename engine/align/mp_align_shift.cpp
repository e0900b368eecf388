// Shift alignment: whole-pixel offset search on the threshold bitmaps.
#include "engine/align/mp_align.h"
#include "engine/align/mp_align_internal.h"
#include "engine/runtime/mp_vector_loop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace mp_align;

namespace {

struct ShiftSearch
{
    const uint8_t* master;  // both bitmaps regrouped (RegroupTask)
    const uint8_t* image;
    const int* offset;      // start of each column remainder in a regrouped row
    int w, h;
    int cs, rs;
    float best;  // best score so far (0 before the identity)
    int bestDx, bestDy;
};

// Each row's columns regrouped by their remainder modulo cs: the columns r,
// r + cs, r + 2cs, ... side by side from offset[r], so that samples cs apart
// lie next to each other.
struct RegroupJob
{
    const uint8_t* src;
    uint8_t* dst;
    const int* offset;
    int w, cs;
};

void RegroupTask(TaskFuncParams t)
{
    const RegroupJob* job = static_cast<const RegroupJob*>(t.job);
    const int w = job->w, cs = job->cs;
    for (int y = t.y0; y < t.y1; ++y) {
        const uint8_t* in = job->src + Pixels(w, y);
        uint8_t* out = job->dst + Pixels(w, y);
        for (int r = 0; r < cs; ++r) {
            uint8_t* o = out + job->offset[r];
            for (int x = r; x < w; x += cs)
                *o++ = in[x];
        }
    }
}

// Column x of a row regrouped by cs.
inline int RegroupedColumn(const int* offset, int cs, int x)
{
    return offset[x % cs] + x / cs;
}

// Equal bytes of a[0 .. n-1] and b[0 .. n-1].
MP_VECTOR_LOOP long long CountEqualBytes(const uint8_t* a, const uint8_t* b, int n)
{
    int equal = 0;
    for (int i = 0; i < n; ++i)
        equal += a[i] == b[i];
    return equal;
}

// Scores (dx, dy) against the best so far; true when it wins.
bool TryOffset(ShiftSearch& s, int dx, int dy)
{
    const int w = s.w, h = s.h;
    const int ax = dx < 0 ? -dx : dx;
    const int ay = dy < 0 ? -dy : dy;
    if (ax >= w || ay >= h)
        return false;
    const int yStart = dy < 0 ? -dy : 0;
    const int yEnd = h - (dy > 0 ? dy : 0);
    const int xStart = dx < 0 ? -dx : 0;
    const int xEnd = w - (dx > 0 ? dx : 0);
    const long long rows = (yEnd - yStart + s.rs - 1) / s.rs;
    const long long cols = (xEnd - xStart + s.cs - 1) / s.cs;
    const long long total = rows * cols;
    if (total <= 0)
        return false;
    const long long need = (long long)(float(total) * s.best);
    long long matches = 0;
    long long remaining = total;
    // the samples of a row, cs apart from xStart, side by side in the regrouped rows
    const int mx = RegroupedColumn(s.offset, s.cs, xStart), ix = RegroupedColumn(s.offset, s.cs, xStart + dx);
    for (int y = yStart; y < yEnd; y += s.rs) {
        matches += CountEqualBytes(s.master + Pixels(w, y) + mx, s.image + Pixels(w, y + dy) + ix, int(cols));
        remaining -= cols;
        if (matches + remaining < need)
            return false;
    }
    if (float(matches) > float(total) * s.best) {
        s.best = float(matches) / float(total);
        s.bestDx = dx;
        s.bestDy = dy;
        return true;
    }
    return false;
}

struct ShiftJob
{
    const uint16_t* src;
    uint16_t* dst;
    int dx, dy, w, h;
};

void ShiftTask(TaskFuncParams t)
{
    const ShiftJob* job = static_cast<const ShiftJob*>(t.job);
    MP_ShiftRGB48(job->dx, job->dy, job->w, job->h, t.y0, t.y1, job->dst, job->src);
}

// Offsets of phase p (0: {0}, 1: -1..-R, 2: +1..+R).
inline int PhaseLength(int phase, int R)
{
    return phase == 0 ? 1 : R;
}
inline int PhaseOffset(int phase, int k)
{
    return phase == 0 ? 0 : (phase == 1 ? -(k + 1) : k + 1);
}

void SearchShift(ShiftSearch& s, int R)
{
    const int patienceX = MP_align_scroll_patience_x / 2;
    const int patienceY = MP_align_scroll_patience_y / 2;
    const float done = MP_def_pic_percentil_for_equal;
    for (int py = 0; py < 3; ++py) {
        int flatY = 0;
        for (int ky = 0; ky < PhaseLength(py, R); ++ky) {
            // a row of offsets at a time
            if (PassCancelled())
                return;
            const int dy = PhaseOffset(py, ky);
            const float bestBeforeRow = s.best;
            for (int px = 0; px < 3; ++px) {
                int flatX = 0;
                for (int kx = 0; kx < PhaseLength(px, R); ++kx) {
                    const bool won = TryOffset(s, PhaseOffset(px, kx), dy);
                    if (s.best >= done)
                        return;
                    if (kx == 0)
                        continue;
                    flatX = won ? 0 : flatX + 1;
                    if (flatX >= patienceX)
                        break;
                }
            }
            if (ky == 0)
                continue;
            flatY = s.best != bestBeforeRow ? 0 : flatY + 1;
            if (flatY >= patienceY)
                break;
        }
    }
}

} // namespace

int MP_AlignScroll(int group, uint8_t* work, const uint16_t* masterRGB48, uint16_t* image, int w, int h,
                   float /*quality*/, float radius, float* before, float* after, int* x0, int* y0, int* x1, int* y1,
                   const uint8_t* masterBitmap)
{
    const double stamp = MP_GetTimestamp();
    if (!image || !masterRGB48)
        return MP_ALIGN_NULLPOINTER;
    // a radius that is not a number is refused; the reach never exceeds the image
    if (w <= 0 || h <= 0 || !before || !after || !x0 || !y0 || !x1 || !y1 || std::isnan(radius))
        return MP_BADSIZE;
    const float reach = float(w) + float(h);
    const int R = int(std::clamp(reach * 0.5f * MP_align_scroll_radius * radius, -reach, reach));
    *x0 = 0;
    *y0 = 0;
    *x1 = w;
    *y1 = h;

    PassBlocks blocks;
    int result = PassBegin(group, work, image, w, h, masterBitmap, true, blocks, before);
    if (result == MP_ALIGN_OK) {
        const int cs =
            MP_align_scroll_abtastrate > 0 && w / MP_align_scroll_abtastrate > 1 ? w / MP_align_scroll_abtastrate : 1;
        const int rs =
            MP_align_scroll_abtastrate > 0 && h / MP_align_scroll_abtastrate > 1 ? h / MP_align_scroll_abtastrate : 1;
        // both bitmaps regrouped into the working copy, free until the shift
        std::vector<int> offset(size_t(cs), 0);
        for (int r = 1; r < cs; ++r)
            offset[size_t(r)] = offset[size_t(r - 1)] + (w - (r - 1) + cs - 1) / cs;
        uint8_t* regrouped = reinterpret_cast<uint8_t*>(blocks.copy);
        const size_t n = Pixels(w, h);
        RegroupJob masterJob{masterBitmap, regrouped, offset.data(), w, cs};
        RegroupJob imageJob{blocks.bitmap, regrouped + n, offset.data(), w, cs};
        TaskFuncParams rt{};
        rt.job = &masterJob;
        RunRows(RegroupTask, rt, h, group);
        rt.job = &imageJob;
        RunRows(RegroupTask, rt, h, group);
        ShiftSearch s{regrouped, regrouped + n, offset.data(), w, h, cs, rs, 0.0f, 0, 0};
        SearchShift(s, R > 0 ? R : 0);
        if (PassCancelled()) {
            *after = *before;
            result = MP_ALIGN_CANCELLED;
        } else if (s.bestDx == 0 && s.bestDy == 0) {
            result = MP_ALIGN_NOIMPROVEMENT;
        } else {
            ShiftJob job{image, blocks.copy, s.bestDx, s.bestDy, w, h};
            TaskFuncParams t{};
            t.job = &job;
            RunRows(ShiftTask, t, h, group);
            result = PassFinish(group, image, w, h, masterBitmap, blocks, *before, after);
            if (result == MP_ALIGN_OK) {
                *x0 = -s.bestDx;
                *y0 = -s.bestDy;
                *x1 = w - s.bestDx;
                *y1 = h - s.bestDy;
            }
        }
    }
    blocks.Release();
    if (MP_GetDebugOutput() == 1)
        std::printf("AlignScroll %f -> %f | Time:%9.2f ms \r\n", double(*before), double(*after),
                    MP_GetElapsedMs(stamp));
    return result;
}
