#include "engine/imaging/mp_blend_intensity.h"

#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_tasks.h"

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
    for (size_t i = first; i < end; ++i) {
        const float c = float(job->copy[i]);
        const float v = c + f * (float(job->processed[i]) - c) + 0.5f;
        job->processed[i] = v <= 0.0f ? 0 : v >= 65535.0f ? 65535 : static_cast<unsigned short>(v);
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
