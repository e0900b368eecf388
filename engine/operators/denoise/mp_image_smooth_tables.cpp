/*
 * Fills one index range of the smoothing tables per band task; the runner must store the exponent
 * in the shared job first, since the tasks read it there.
 */
#include "engine/operators/denoise/mp_image_smooth_tables.h"

void MP_ImageSmoothTables(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    MP_FillMaskCurveRange(t.y0, t.y1, t.params->p[2]);
    MP_FillDifferenceTablesRange(t.y0, t.y1, job.exponent, MP_IMAGE_SMOOTH_RECIPROCAL_CONSTANT, true);
}

void MP_RunImageSmoothTables(float exponent, MP_Params* params, int ranges)
{
    g_OperatorJob.exponent = exponent;
    MP_RunTableTask(MP_ImageSmoothTables, params, ranges);
}
