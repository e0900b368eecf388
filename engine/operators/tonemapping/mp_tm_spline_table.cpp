/*
 * Fills one band of the shared spline table from the six points in parameter row 5 of the task's
 * record.
 */
#include "engine/operators/tonemapping/mp_tm_spline_table.h"

#include "engine/imaging/mp_spline.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/operators/mp_params.h"

void MP_calcTMSplineTableBand(TaskFuncParams t)
{
    const float* row = t.params->p[5];
    // Both ends are clipped to the table, and a band wholly outside it writes nothing.
    const int first = t.y0 > 0 ? t.y0 : 0;
    const int end = t.y1 < MP_CURVE_TABLE_SIZE ? t.y1 : MP_CURVE_TABLE_SIZE;
    if (end <= first)
        return;
    MP_cubicSplineFillTable(first, end, MP_SharedSplineTable, row[0], row[2], row[4], row[6], row[8], row[10], row[1],
                            row[3], row[5], row[7], row[9], row[11]);
}
