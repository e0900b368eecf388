/*
 * Mixes a processed RGB48 image with its previous state under a 16-bit mask, in place and in
 * parallel row bands.
 */
#include "engine/operators/masks/mp_mask_toolkit.h"

#include "engine/runtime/mp_tasks.h"

namespace {

struct SBlendJob
{
    int width;
    const unsigned short* previous;
    unsigned short* processed;
    const unsigned short* mask;
};

void BlendByMaskTask(TaskFuncParams t)
{
    const SBlendJob& job = *static_cast<const SBlendJob*>(t.job);
    // Widened before multiplying, as the pixel index can exceed int.
    const long long first = (long long)t.y0 * job.width, end = (long long)t.y1 * job.width;
    for (long long i = first; i < end; ++i) {
        // The weight runs from 0 to 16383, so a mask of 0 restores the previous pixel exactly. The
        // weighted sum stays within 65535 * 16384, which fits a 32-bit int.
        const int w = job.mask[i] >> 2;
        const unsigned short* p = job.previous + i * 3;
        unsigned short* q = job.processed + i * 3;
        for (int c = 0; c < 3; ++c)
            q[c] = (unsigned short)((q[c] * w + p[c] * (16384 - w)) >> 14);
    }
}

}  // namespace

void MP_MT_BlendRGB48ByGrey16Mask(int width, int height, const unsigned short* previous,
                                  unsigned short* processed, const unsigned short* mask)
{
    if (!previous || !processed || !mask || width <= 0 || height <= 0)
        return;
    SBlendJob job{width, previous, processed, mask};
    TaskFuncParams t{};
    t.job = &job;
    MP_MT_RunBands(BlendByMaskTask, &t, height);
}
