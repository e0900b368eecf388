/*
 * Converts RGB48 images, either into a FreeImage bitmap with an alpha channel or into a second
 * RGB48 buffer. The image converters check their arguments, pack them into a LayerJob and let Run
 * split the rows into bands; a task function then handles rows y0 up to, but not including, y1. A
 * band writes just its own rows and reads the job without changing it, so the tasks need no
 * locking. Job fields that a task does not use are left null, false or 0.
 */
#include "engine/imaging/mp_layer_export.h"

#include "engine/runtime/mp_tasks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

typedef unsigned short u16;

struct LayerJob
{
    FIBITMAP* bitmap;
    int width;
    int height;
    const u16* image;
    const u16* weight;
    // Signed, so painting can take weight away as well as add it.
    const short* painted;
    bool alpha;
    u16* dst;
    const u16* table;
    int channel;
};

inline unsigned LayerAlpha(const LayerJob& job, size_t i)
{
    if (!job.alpha)
        return 65535u;
    const int w = job.weight ? int(job.weight[i]) : 0;
    const int p = job.painted ? int(job.painted[i]) : 0;
    // The sum is formed in int and may leave the 16-bit range before the clamp: 65000 + 1000 gives
    // 65535, 1000 - 2000 gives 0.
    return unsigned(std::clamp(w + p, 0, 65535));
}

void Layer8Task(TaskFuncParams t)
{
    const LayerJob& job = *static_cast<const LayerJob*>(t.job);
    const size_t w = size_t(job.width);
    for (int r = t.y0; r < t.y1; ++r) {
        // FreeImage keeps the bottom row first: row 0 of a 100-row image goes to scanline 99.
        BYTE* line = FreeImage_GetScanLine(job.bitmap, job.height - 1 - r);
        const size_t row = w * size_t(r);
        const u16* px = job.image + row * 3;
        for (size_t x = 0; x < w; ++x, line += 4, px += 3) {
            // The FI_RGBA_ constants give the byte position of each channel, so no channel order
            // is assumed here.
            line[FI_RGBA_RED] = BYTE(px[0] >> 8);
            line[FI_RGBA_GREEN] = BYTE(px[1] >> 8);
            line[FI_RGBA_BLUE] = BYTE(px[2] >> 8);
            line[FI_RGBA_ALPHA] = BYTE(LayerAlpha(job, row + x) >> 8);
        }
    }
}

void Layer16Task(TaskFuncParams t)
{
    const LayerJob& job = *static_cast<const LayerJob*>(t.job);
    const size_t w = size_t(job.width);
    for (int r = t.y0; r < t.y1; ++r) {
        FIRGBA16* line = reinterpret_cast<FIRGBA16*>(FreeImage_GetScanLine(job.bitmap, job.height - 1 - r));
        const size_t row = w * size_t(r);
        const u16* px = job.image + row * 3;
        for (size_t x = 0; x < w; ++x, px += 3) {
            line[x].red = px[0];
            line[x].green = px[1];
            line[x].blue = px[2];
            line[x].alpha = u16(LayerAlpha(job, row + x));
        }
    }
}

void ChannelTask(TaskFuncParams t)
{
    const LayerJob& job = *static_cast<const LayerJob*>(t.job);
    const size_t first = size_t(job.width) * size_t(t.y0), end = size_t(job.width) * size_t(t.y1);
    for (size_t i = first; i < end; ++i) {
        // Read before the three writes, so the pixel may be overwritten in place.
        const u16 v = job.image[3 * i + size_t(job.channel)];
        job.dst[3 * i] = job.dst[3 * i + 1] = job.dst[3 * i + 2] = v;
    }
}

void TableTask(TaskFuncParams t)
{
    const LayerJob& job = *static_cast<const LayerJob*>(t.job);
    // The range counts samples, three per pixel. A 16-bit sample used as index cannot pass the end
    // of a 65536-entry table.
    const size_t first = size_t(job.width) * 3 * size_t(t.y0), end = size_t(job.width) * 3 * size_t(t.y1);
    for (size_t i = first; i < end; ++i)
        job.dst[i] = job.table[job.image[i]];
}

void Run(TaskFunc task, LayerJob* job)
{
    // The job lives on the converter's stack, so the bands must be finished when this call
    // returns.
    TaskFuncParams tmpl{};
    tmpl.job = job;
    MP_MT_RunBands(task, &tmpl, job->height);
}

} // namespace

bool MP_MT_ConvertRGB48ToFIBitmapRGBA(int width, int height, FIBITMAP* bitmap, const unsigned short* image,
                                      const unsigned short* weight, const short* painted, bool alpha)
{
    if (!bitmap || !image || width <= 0 || height <= 0 || FreeImage_GetWidth(bitmap) != unsigned(width) ||
        FreeImage_GetHeight(bitmap) != unsigned(height))
        return false;
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(bitmap);
    const bool eight = type == FIT_BITMAP && FreeImage_GetBPP(bitmap) == 32;
    if (!eight && type != FIT_RGBA16)
        return false;
    LayerJob job{bitmap, width, height, image, weight, painted, alpha, nullptr, nullptr, 0};
    Run(eight ? Layer8Task : Layer16Task, &job);
    return true;
}

void MP_MT_ChannelToRGB48(const unsigned short* src, unsigned short* dst, int width, int height, int channel)
{
    if (!src || !dst || width <= 0 || height <= 0 || channel < 0 || channel > 2)
        return;
    LayerJob job{nullptr, width, height, src, nullptr, nullptr, false, dst, nullptr, channel};
    Run(ChannelTask, &job);
}

void MP_CalcGammaTable16(float exponent, unsigned short* table)
{
    if (!table)
        return;
    for (int v = 0; v < 65536; ++v) {
        const float x = float(v) * 1.5259022e-05f;
        // The clamp comes before the cast because rounding can lift the top entry past 65535, and
        // a negative exponent makes entry 0 infinite. With exponent 2, v = 32768 gives 16384.25
        // and is stored as 16384.
        table[v] = u16(std::clamp(std::pow(x, exponent) * 65535.0f, 0.0f, 65535.0f));
    }
}

void MP_MT_ApplyTable16RGB48(const unsigned short* src, unsigned short* dst, int width, int height,
                             const unsigned short* table)
{
    if (!src || !dst || !table || width <= 0 || height <= 0)
        return;
    LayerJob job{nullptr, width, height, src, nullptr, nullptr, false, dst, table, 0};
    Run(TableTask, &job);
}
