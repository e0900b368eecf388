/*
 * Blends one RGB image of 16-bit samples into another in place, the entry point handing a
 * stack-held job to a task that runs over row bands.
 */
#include "engine/imaging/mp_blend_intensity.h"

#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_tasks.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

struct BlendJob
{
    const unsigned short* copy;
    unsigned short* processed;
    int width;
    float factor;
};

void BlendTask(TaskFuncParams t)
{
    const BlendJob* job = static_cast<const BlendJob*>(t.job);
    const size_t row = size_t(job->width) * 3;
    const size_t first = row * size_t(t.y0), end = row * size_t(t.y1);
    const float f = job->factor;
    // The two buffers must not overlap: __restrict promises the compiler that.
    const unsigned short* __restrict copy = job->copy;
    unsigned short* __restrict out = job->processed;
    for (size_t i = first; i < end; ++i) {
        const float c = float(copy[i]);
        const float v = c + f * (float(out[i]) - c) + 0.5f;
        // Clamping comes before the casts, since a value past 65535 would wrap: c 1000, r 60000
        // and factor 2 give 119000, stored as 65535.
        out[i] = static_cast<unsigned short>(static_cast<int>(std::min(std::max(v, 0.0f), 65535.0f)));
    }
}

}  // namespace

void MP_MT_BlendIntensity(const unsigned short* copy, unsigned short* processed, int width, int height,
                          float factor)
{
    if (!copy || !processed || width <= 0 || height <= 0)
        return;
    BlendJob job{copy, processed, width, factor};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(BlendTask, &tmpl, height, MP_CalcCopyBandCount(int64_t(width) * height));
}
