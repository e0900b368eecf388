#pragma once
// Entry and pass form of the pointwise colour drivers: entry check, operator
// lock, job with blend and shape rows, then the full worker when blending or
// shapes can change the result, else the plain one.

#include "engine/operators/color/mp_color.h"
#include "engine/operators/color/mp_operator_rows.h"
#include "engine/operators/frame/mp_frame.h"
#include "engine/runtime/mp_maths.h"

// Runs body(job) under the operator lock after the entry check; body returns
// 0 or a failure code, which the driver returns as it stands.
template <class Body>
inline int MP_ColorPointDriver(int width, int height, unsigned short* source, unsigned short* dest,
                               MP_Params* params, int blendRow, int geometryRow, Body body)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    MP_FrameBeginJob(width, height, source, dest, params, blendRow, geometryRow);
    const int result = body(g_OperatorJob);
    return result != 0 ? result : MP_FrameAbortCode();
}

// Band passes of the full or the plain worker, progress after every
// progressEvery-th pass.
inline void MP_RunFullOrPlain(TaskFunc full, TaskFunc plain, MP_Params* params, int height, int progressEvery)
{
    MP_RunOperatorMultiPass(MP_OperatorNeedsComposition(g_OperatorJob, params) ? full : plain, params, height,
                            progressEvery);
}
