/*
 * Applies per-pixel and per-row operations to 16-bit maps and RGB48 images, in place and split
 * over bands of rows. A public function checks its arguments, fills a job block on its own stack
 * and passes it with a task function to RunToolkitStep, which queues the bands and waits for them.
 * That wait keeps the job block alive while tasks read it. Bands cover disjoint rows and a task
 * writes just its own rows, so the tasks need no locking among themselves.
 */
#include "engine/runtime/mp_grey16_toolkit.h"

#include "engine/runtime/mp_settings.h"

#include <algorithm>
#include <cstddef>

// The functions defined below neither read nor write this table, so they are not bound by its
// one-writer rule.
int g_aiSharedLUT[65536];

namespace {

// The job block of the toolkit's steps. Each call keeps its own on its stack,
// so chains on two threads (batch and preview) cannot overwrite each other's.
struct SGrey16ToolkitJob
{
    // Pixels per row, used as the row stride; the rows to process come from the task's y0 and y1.
    int width;
    unsigned short* map;           // map written in place (RGB48 image for show and blend)
    const unsigned short* other;   // second map (mask, minimum operand) or previous image
    const unsigned short* mask;    // blend mask
    // Read by MaskStrengthTask alone, as amount is by ShowMaskTask; the other steps pass 0.
    float strength;
    int amount;
};

void BlendByMaskTask(TaskFuncParams t)
{
    const SGrey16ToolkitJob& job = *static_cast<const SGrey16ToolkitJob*>(t.job);
    const std::size_t first = static_cast<std::size_t>(t.y0) * job.width;
    const std::size_t end = static_cast<std::size_t>(t.y1) * job.width;
    const unsigned short* previous = job.other;
    const unsigned short* m = job.mask;
    for (std::size_t i = first; i < end; ++i) {
        // The weight reaches 16383, not 16384, so a full mask still lets a trace of previous
        // through: 60000 over 20000 gives 59997. Mask values 0 to 3 keep previous exactly. The
        // weighted sum is at most 65535 * 16384, which fits in an int.
        const int w = m[i] >> 2;
        const unsigned short* p = previous + i * 3;
        unsigned short* q = job.map + i * 3;
        for (int c = 0; c < 3; ++c)
            q[c] = static_cast<unsigned short>((q[c] * w + p[c] * (16384 - w)) >> 14);
    }
}

void MaskStrengthTask(TaskFuncParams t)
{
    const SGrey16ToolkitJob& job = *static_cast<const SGrey16ToolkitJob*>(t.job);
    // The offset keeps 65535 fixed while darker values rise: with strength 0.25 a 0 becomes 49151
    // and 65535 stays. Strength 0 turns the whole map white.
    const float s = job.strength, white = (1.0f - s) * 65535.0f;
    unsigned short* p = job.map + static_cast<std::size_t>(t.y0) * job.width;
    unsigned short* e = job.map + static_cast<std::size_t>(t.y1) * job.width;
    for (; p < e; ++p)
        *p = static_cast<unsigned short>(static_cast<int>(static_cast<float>(*p) * s + white));
}

void SideBySideTask(TaskFuncParams t)
{
    const SGrey16ToolkitJob& job = *static_cast<const SGrey16ToolkitJob*>(t.job);
    const int w = job.width, h = w / 2;
    for (int y = t.y0; y < t.y1; ++y) {
        unsigned short* row = job.map + static_cast<std::size_t>(y) * w;
        // In place: entry i reads 2i and 2i + 1, never an entry already written.
        for (int i = 0; i < h; ++i)
            row[i] = static_cast<unsigned short>((row[2 * i] + row[2 * i + 1]) >> 1);
        // Reads the finished left half, so it must follow the averaging loop. With an odd width
        // the right half is one longer and repeats the last average: width 5 gives a, b, a, b, b,
        // and source column 4 is not used.
        for (int j = 0; j < w - h; ++j)
            row[h + j] = row[std::min(j, h - 1)];
    }
}

void ShowMaskTask(TaskFuncParams t)
{
    const SGrey16ToolkitJob& job = *static_cast<const SGrey16ToolkitJob*>(t.job);
    // The caller caps the amount at 16384, so keep cannot go negative. At 8192 a channel of 1000
    // under a mask of 3000 becomes 2000; at 16384 just the grey mask remains.
    const int a = job.amount, keep = 16384 - a;
    const float k = 65537.0f / 4294967296.0f;
    const std::size_t first = static_cast<std::size_t>(t.y0) * job.width;
    const std::size_t end = static_cast<std::size_t>(t.y1) * job.width;
    for (std::size_t i = first; i < end; ++i) {
        const int m = job.other[i];
        unsigned short* q = job.map + i * 3;
        for (int c = 0; c < 3; ++c) {
            const int v = (q[c] * keep + m * a) >> 14;
            // k is 65537 / 2^32, almost 1 / 65535, so the two factors nearly cancel; 65535 stays
            // 65535.
            q[c] = static_cast<unsigned short>(static_cast<int>(static_cast<float>(v) * k * 65535.0f));
        }
    }
}

void CombineMinTask(TaskFuncParams t)
{
    const SGrey16ToolkitJob& job = *static_cast<const SGrey16ToolkitJob*>(t.job);
    const std::size_t first = static_cast<std::size_t>(t.y0) * job.width;
    const std::size_t end = static_cast<std::size_t>(t.y1) * job.width;
    // The order in which maps are combined does not matter, and an accumulator filled with 65535
    // takes over the first map unchanged.
    for (std::size_t i = first; i < end; ++i)
        job.map[i] = std::min(job.map[i], job.other[i]);
}

// Runs a step of the job block in the given band count.
void RunToolkitStep(TaskFunc func, SGrey16ToolkitJob& job, int height, int bands, const MP_Params* params)
{
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    // The cast is there to fill a non-const field; none of the task functions above touches
    // params.
    tmpl.params = const_cast<MP_Params*>(params);
    MP_MT_RunGrey16Bands(func, &tmpl, height, bands);
}

int CappedThreadBands(int width, int height)
{
    return MP_MT_Grey16CappedBands(MP_MT_GetBandCount(), width, height);
}

} // namespace

int MP_MT_Grey16CappedBands(int capacity, int width, int height)
{
    // 64-bit product: a 32-bit one would overflow for very large maps.
    const long long n = static_cast<long long>(width) * height;
    // A capacity of 0 or less counts as one band.
    const int c = std::max(1, capacity);
    if (n < 250000)
        return std::min(c, 8);
    if (n < 500000)
        return std::min(c, 12);
    // The limits are exclusive: 1000 x 1000 is not below 1000000, so it falls to the next test and
    // may use 32 bands.
    if (n < 1000000)
        return std::min(c, 16);
    if (n < 1500000)
        return std::min(c, 32);
    return c;
}

void MP_MT_RunGrey16Bands(TaskFunc func, const TaskFuncParams* tmpl, int h, int n)
{
    if (h <= 0)
        return;
    n = std::max(1, n);
    TaskFuncParams t = *tmpl;
    t.task_count = n;
    int start = 0;
    for (int i = 1; i <= n; ++i) {
        // The last band always ends at h, also where float rounding falls short.
        const int end = i == n ? h
                               : std::min(h, static_cast<int>(static_cast<float>(i) * static_cast<float>(h) /
                                                              static_cast<float>(n)));
        // With more bands than rows some bands are empty. For h = 3 and n = 8 the tasks run with
        // indices 2, 5 and 7, one row each, so task_index can have gaps but stays below
        // task_count.
        if (end <= start)
            continue;
        t.y0 = start;
        t.y1 = end;
        t.task_index = i - 1;
        MP_MT_RunTask(func, &t);
        // Starting where the last queued band ended keeps the bands contiguous, with no row
        // skipped or done twice.
        start = end;
    }
    // Callers rely on this wait: their job block goes out of scope soon after the return.
    MP_MT_WaitForTasks();
}

void MP_MT_BlendRGB48ByGrey16Mask(int width, int height, const unsigned short* previous,
                                  unsigned short* processed, const unsigned short* mask)
{
    if (!previous || !processed || !mask || width <= 0 || height <= 0)
        return;
    // Filled by position: processed is the map written and previous the second operand. The fields
    // other and mask share a type, so swapping them in the struct would still compile and blend
    // with the wrong data.
    SGrey16ToolkitJob job{width, processed, previous, mask, 0.0f, 0};
    // Uses the full band count at any image size, unlike the steps below, which cap it by pixel
    // count.
    RunToolkitStep(BlendByMaskTask, job, height, MP_MT_GetBandCount(), nullptr);
}

void MP_MT_ScaleGrey16MaskStrength(unsigned short* map, int width, int height, float strength,
                                   const MP_Params* params)
{
    // NaN and negative strengths fail both tests and change nothing.
    if (!map || width <= 0 || height <= 0 || !(strength < 1.0f) || !(strength >= 0.0f))
        return;
    SGrey16ToolkitJob job{width, map, nullptr, nullptr, strength, 0};
    RunToolkitStep(MaskStrengthTask, job, height, CappedThreadBands(width, height), params);
}

void MP_MT_Grey16ToSideBySide(unsigned short* map, int width, int height, const MP_Params* params)
{
    // A row of one value has no half to squeeze into.
    if (!map || width < 2 || height <= 0)
        return;
    SGrey16ToolkitJob job{width, map, nullptr, nullptr, 0.0f, 0};
    RunToolkitStep(SideBySideTask, job, height, CappedThreadBands(width, height), params);
}

void MP_MT_ShowGrey16MaskOnRGB48(unsigned short* rgb, const unsigned short* mask, int width, int height, int amount,
                                 const MP_Params* params)
{
    if (!rgb || !mask || width <= 0 || height <= 0 || amount < 3)
        return;
    // Capping here is what keeps the 14-bit weights in ShowMaskTask within 0..16384.
    SGrey16ToolkitJob job{width, rgb, mask, nullptr, 0.0f, std::min(amount, 16384)};
    RunToolkitStep(ShowMaskTask, job, height, CappedThreadBands(width, height), params);
}

void MP_MT_CombineGrey16Min(unsigned short* accumulator, const unsigned short* map, int width, int height,
                            const MP_Params* params)
{
    if (!accumulator || !map || width <= 0 || height <= 0)
        return;
    SGrey16ToolkitJob job{width, accumulator, map, nullptr, 0.0f, 0};
    RunToolkitStep(CombineMinTask, job, height, CappedThreadBands(width, height), params);
}
