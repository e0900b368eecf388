#pragma once
// Mask-spline table of the operators that keep their "Maskierung" spline in
// parameter row 5 (structure light and double exposure).

#include "engine/runtime/mp_tasks.h"

// Entries [y0, y1) of the shared spline table from the spline of row 5 of the
// task's record (x values p[5][0], p[5][2], ..., y values p[5][1], ...). Reads
// only the band and the record, never a job block.
void MP_calcTMSplineTableBand(TaskFuncParams t);
