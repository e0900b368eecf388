#pragma once
// Layered band task of the paint operators, usable with any module's job
// record: orig from job.source, the effect from job.effect, layer method,
// opacity and the shapes of job.geometryrow, stored into job.dest. The effect
// image and the destination may be one buffer (each pixel is read before it
// is written).

#include "engine/runtime/mp_tasks.h"

void MP_calcPaintLayerBand(TaskFuncParams t);
