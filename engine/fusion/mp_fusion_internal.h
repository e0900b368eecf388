#pragma once
// Helpers shared by the fusion sources only (weight members, focus stack,
// stack merge, 32-bit image). Not part of the engine's interface.

#include "engine/fusion/mp_fusion_weights.h"
#include "engine/fusion/mp_stack_merge.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_tasks.h"

#include <cstring>

namespace mpfusion {

// Task template whose job pointer leads to the driver's block.
inline TaskFuncParams TaskTemplate(void* job, MP_Params* params)
{
    TaskFuncParams t;
    std::memset(&t, 0, sizeof(t));
    t.params = params;
    t.job = job;
    return t;
}

// Arguments of a weight member: MP_ZEROPOINTER, MP_BADSIZE or MP_SUCCESS.
inline int CheckMemberArgs(int width, int height, const void* src, const void* dst,
                           const MP_Params* params)
{
    if (!src || !dst || !params)
        return MP_ZEROPOINTER;
    if (width <= 0 || height <= 0)
        return MP_BADSIZE;
    return MP_SUCCESS;
}

// Weight members report no progress of their own: the series reports per image.
inline void NoProgress(float, void*) {}

inline void RunWeightPasses(TaskFunc fn, const TaskFuncParams* tmpl, int h)
{
    MP_MT_RunOperatorPasses(fn, tmpl, h, NoProgress, nullptr);
}

// Weight of a slot corrected by its manual weight: B + 2 T[C + 32768].
inline int CorrectedWeight(unsigned short b, short c, const short* curve)
{
    return int(b) + 2 * int(curve[int(c) + 32768]);
}

// Start of a stripe over the complete slots (image, weight map and manual
// weight map set): checks the size, lists the slots in the calling thread's
// slot list and limits the rows to the image. Returns MP_BADSIZE, or
// MP_ZEROPOINTER when no slot is complete; MP_SUCCESS with *n = 0 when no row
// is left.
inline int BeginStackStripe(const SExposureStack* st, int* first, int* end, const int** slots,
                            int* n)
{
    static thread_local int list[MP_STACK_SLOTS];
    *n = 0;
    *slots = list;
    if (st->iWidth <= 0 || st->iHeight <= 0)
        return MP_BADSIZE;
    int count = 0;
    for (int i = 0; i < MP_STACK_SLOTS; ++i)
        if (st->apImages[i] && st->apWeightMaps[i] && st->apManualWeightMaps[i])
            list[count++] = i;
    if (count == 0)
        return MP_ZEROPOINTER;
    *first = MP_Max(*first, 0);
    *end = MP_Min(*end, st->iHeight);
    if (*first < *end)
        *n = count;
    return MP_SUCCESS;
}

} // namespace mpfusion
