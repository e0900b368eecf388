#include "engine/editing/mp_focus_peaking.h"

#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_tasks.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

struct OverlayJob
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
    const OverlayJob& job = *static_cast<const OverlayJob*>(t.job);
    const int w = job.width, h = job.height;
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* rows[3] = {job.grey + size_t(y > 0 ? y - 1 : y) * size_t(w),
                                         job.grey + size_t(y) * size_t(w),
                                         job.grey + size_t(y + 1 < h ? y + 1 : y) * size_t(w)};
        unsigned short* px = job.image + size_t(y) * size_t(w) * 3;
        for (int x = 0; x < w; ++x, px += 3) {
            const int xs[3] = {x > 0 ? x - 1 : x, x, x + 1 < w ? x + 1 : x};
            const int y0 = rows[1][x];
            int peak = 0, sum = 0;
            for (const unsigned short* row : rows)
                for (int xi : xs) {
                    const int d = std::abs(int(row[xi]) - y0);
                    peak = d > peak ? d : peak;
                    sum += d;
                }
            if (peak < job.threshold) {
                px[0] = px[1] = px[2] = static_cast<unsigned short>(y0);
                continue;
            }
            const int64_t k = int64_t(std::sqrt(float(sum) * 0.125f / 65536.0f) * 16383.0f);
            for (int c = 0; c < 3; ++c)
                px[c] = static_cast<unsigned short>((int64_t(job.colour[c]) * 256 * k + (16383 - k) * y0) >> 14);
        }
    }
}

}  // namespace

void MP_ApplyFocusPeakingOverlay(int width, int height, unsigned short* image, int r, int g, int b, int threshold)
{
    if (!image || width <= 0 || height <= 0)
        return;
    unsigned short* grey = MP_GetBuffer(uint64_t(MP_PixelCount(width, height)) * 2);
    if (!grey)
        return;
    MP_ConvertRGB48ToGrey16(image, grey, width, height);
    auto colour = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
    OverlayJob job{grey, image, width, height, {colour(r), colour(g), colour(b)}, threshold};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(OverlayTask, &tmpl, height);
}
