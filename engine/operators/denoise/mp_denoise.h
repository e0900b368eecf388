#pragma once
// The 3 x 3 denoise operators: min-max, median, average with its light pass
// for the chain, and gap fill. Drivers are declared in mp_kernels.h; this
// header holds what other code reads of them.

#include "engine/runtime/mp_tasks.h"

// Blending worker of MP_calcPixelDeNoiseAverage (layer method, opacity and
// shapes of row 3): rows [y0, y1) from the job's source into its destination,
// with the difference table and mask curve filled by the driver.
void DeNoiseAverageBlendTask(TaskFuncParams t);

// Gap fill: iteration count (int)(9v + 0.1) + 1 of slider v (0..1).
int MP_DeNoiseGapfillIterations(float v);

// Min-max passes of the iterative denoise: the table task (mask curve of
// job.maskrow, gain reciprocals) and the plain workers at s = job.strength,
// the second for a mask curve at 1 everywhere (the same bytes).
void DeNoiseMinMaxTableTask(TaskFuncParams t);
void DeNoiseMinMaxTask(TaskFuncParams t);
void DeNoiseMinMaxFlatMaskTask(TaskFuncParams t);
