// Shift alignment: whole-pixel offset search on the threshold bitmaps.
#include "engine/align/mp_align.h"
#include "engine/align/mp_align_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace mp_align;

namespace {

struct ShiftSearch
{
    const uint8_t* master;
    const uint8_t* image;
    int w, h;
    int cs, rs;
    float best;  // best score so far (0 before the identity)
    int bestDx, bestDy;
};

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
    for (int y = yStart; y < yEnd; y += s.rs) {
        const uint8_t* m = s.master + Pixels(w, y);
        const uint8_t* im = s.image + Pixels(w, y + dy);
        for (int x = xStart; x < xEnd; x += s.cs)
            matches += m[x] == im[x + dx];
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
        ShiftSearch s{masterBitmap, blocks.bitmap, w, h, 1, 1, 0.0f, 0, 0};
        s.cs = MP_align_scroll_abtastrate > 0 && w / MP_align_scroll_abtastrate > 1 ? w / MP_align_scroll_abtastrate : 1;
        s.rs = MP_align_scroll_abtastrate > 0 && h / MP_align_scroll_abtastrate > 1 ? h / MP_align_scroll_abtastrate : 1;
        SearchShift(s, R > 0 ? R : 0);
        if (s.bestDx == 0 && s.bestDy == 0) {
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
